# IBM Z Linux: big-endian, so every multi-byte read of the text is read the
# other way round from x86.
set(TARNSPLIT_CROSS_TRIPLE s390x-linux-gnu)
set(TARNSPLIT_CROSS_CPU s390x)
set(TARNSPLIT_CROSS_QEMU qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-linux-cross.cmake)

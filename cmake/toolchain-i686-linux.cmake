# 32-bit x86 Linux, with the same code generation as the Windows DLL.
# This kernel cannot start 32-bit programs, so they run under qemu-i386.
set(TARNSPLIT_CROSS_TRIPLE i686-linux-gnu)
set(TARNSPLIT_CROSS_CPU i686)
set(TARNSPLIT_CROSS_QEMU qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/x86_32_codegen.cmake)
set(TARNSPLIT_CROSS_FLAGS "${TARNSPLIT_X86_32_FLAGS}")
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-linux-cross.cmake)

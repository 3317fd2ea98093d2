# 64-bit ARM Linux: no SSE2, so the portable counting pass and fast_float's
# code for other machines.
set(TARNSPLIT_CROSS_TRIPLE aarch64-linux-gnu)
set(TARNSPLIT_CROSS_CPU aarch64)
set(TARNSPLIT_CROSS_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-linux-cross.cmake)

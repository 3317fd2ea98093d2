# A static Linux build for another machine, with Debian's cross compiler for
# it, whose programs run here under qemu-user. A machine's own toolchain file
# names the machine and includes this one:
#   TARNSPLIT_CROSS_TRIPLE   the compiler's prefix (aarch64-linux-gnu)
#   TARNSPLIT_CROSS_CPU      CMake's name of the processor
#   TARNSPLIT_CROSS_QEMU     the qemu-user program that runs its code
#   TARNSPLIT_CROSS_FLAGS    code generation flags, if the machine needs any
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${TARNSPLIT_CROSS_CPU})
set(CMAKE_C_COMPILER ${TARNSPLIT_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${TARNSPLIT_CROSS_TRIPLE}-g++)
set(CMAKE_C_FLAGS_INIT "${TARNSPLIT_CROSS_FLAGS}")
set(CMAKE_CXX_FLAGS_INIT "${TARNSPLIT_CROSS_FLAGS}")
# Static: qemu-user then needs no libraries of the other machine at run time.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_CROSSCOMPILING_EMULATOR ${TARNSPLIT_CROSS_QEMU})

# The cross compiler's own headers and libraries only.
set(CMAKE_FIND_ROOT_PATH /usr/${TARNSPLIT_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

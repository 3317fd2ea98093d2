# 32-bit x86 Linux, static, with the same code generation as the Windows DLL.
# This kernel cannot start 32-bit programs, so they run under qemu-i386.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)

include(${CMAKE_CURRENT_LIST_DIR}/x86_32_codegen.cmake)
set(CMAKE_C_FLAGS_INIT "-m32 ${TARNSPLIT_X86_32_FLAGS}")
set(CMAKE_CXX_FLAGS_INIT "-m32 ${TARNSPLIT_X86_32_FLAGS}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32 -static")
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-i386)

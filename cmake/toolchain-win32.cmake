# 32-bit x86 Windows, with Debian's MinGW-w64 cross compiler.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
set(TARNSPLIT_DLLTOOL i686-w64-mingw32-dlltool)

include(${CMAKE_CURRENT_LIST_DIR}/x86_32_codegen.cmake)
set(CMAKE_CXX_FLAGS_INIT "${TARNSPLIT_X86_32_FLAGS}")

# Only the cross compiler's own headers and libraries: the build machine's
# /usr/include must stay out of sight.
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

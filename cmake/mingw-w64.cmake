# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (package g++-mingw-w64-x86-64-posix):
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DFreeGLUT_DIR=...
# The posix compilers: their C++ runtime has std::thread and the rest of <mutex> and <thread>.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(KENDO_MINGW_TARGET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KENDO_MINGW_TARGET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KENDO_MINGW_TARGET}-g++-posix)
set(CMAKE_RC_COMPILER ${KENDO_MINGW_TARGET}-windres)

# Headers and libraries from the cross sysroot only (its GL/gl.h, GL/glu.h, libopengl32.a and
# libglu32.a), never the host's; programs such as the compilers from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${KENDO_MINGW_TARGET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Nor the host's pkg-config files: FindGLUT would take the host's glut.pc.
set(ENV{PKG_CONFIG_LIBDIR} "")
set(ENV{PKG_CONFIG_PATH} "")

# Cross-compiling for 64-bit Windows with mingw-w64 (posix threads, for
# std::thread and friends). Test executables run under Wine through
# tools/wine, which finds the tree's private prefix from the executable's path.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(NV_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${NV_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${NV_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${NV_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${NV_MINGW_TRIPLE}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${NV_MINGW_TRIPLE}-ranlib CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/${NV_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

get_filename_component(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tools/wine ABSOLUTE)

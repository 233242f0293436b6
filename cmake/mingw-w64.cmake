# Cross-compiling for 64-bit Windows with mingw-w64 (posix threads, for
# std::thread and friends). Test executables run under Wine through
# tools/wine, which finds the tree's private prefix from the executable's path.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(NV_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${NV_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${NV_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${NV_MINGW_TRIPLE}-windres)
# The binutils linker and archive indexer take minutes per program on these
# objects (their cost grows with the number of sections, and -O0 C++ has
# hundreds of thousands); lld and the LLVM archiver take about a second.
set(CMAKE_AR llvm-ar-14 CACHE FILEPATH "")
set(CMAKE_RANLIB llvm-ranlib-14 CACHE FILEPATH "")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-B${CMAKE_CURRENT_LIST_DIR}/mingw-lld/")

set(CMAKE_FIND_ROOT_PATH /usr/${NV_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

get_filename_component(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tools/wine ABSOLUTE)

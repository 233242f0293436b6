# The skin index over every stream the skin reader accepts.
nv_add_fuzzer(skins_index
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/skins_index.cpp
  LIBS skins)

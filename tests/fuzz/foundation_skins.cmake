# The skin stream reader: single skins and containers of any stored version.
nv_add_fuzzer(foundation_skins
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/foundation_skins.cpp
  LIBS foundation)

# The locale formats' parser and mask builders, the date formatter and the
# calendars' readers of typed numbers, over arbitrary text.
nv_add_fuzzer(lookandfeel_formats
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/lookandfeel_formats.cpp
  LIBS lookandfeel)

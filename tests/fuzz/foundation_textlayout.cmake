# The text layout's row making, fuzzed natively over text, flags and widths.
nv_add_fuzzer(foundation_textlayout
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/foundation_textlayout.cpp
  LIBS foundation)

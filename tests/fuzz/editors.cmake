# The edit layer's variant stream: any input is read or refused with
# EReadError, and what was read writes and reads back to the same bytes.
nv_add_fuzzer(editors_variant_stream
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/editors_variant_stream.cpp
  LIBS editors)

# The masks' regular expressions: a pattern compiles or is refused with
# EcxRegExprError, and any run of typing, undo, resets and insertion
# switches over it stays within the automaton.
nv_add_fuzzer(editors_regexpr
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/editors_regexpr.cpp
  LIBS editors)

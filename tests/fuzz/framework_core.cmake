# The form-description reader (and the writer, on what it accepts).
nv_add_fuzzer(framework_form_reader
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/framework_form_reader.cpp
  LIBS framework_core)

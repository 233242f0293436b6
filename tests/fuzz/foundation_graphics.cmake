# The UI foundation's bitmap stored form (run-length codes over pixel blocks)
# and the bitmap file it rebuilds, fuzzed natively.
nv_add_fuzzer(foundation_graphics
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/foundation_graphics.cpp ${PROJECT_SOURCE_DIR}/framework/win/BmpFormat.cpp
  LIBS foundation)
target_include_directories(foundation_graphics PRIVATE ${PROJECT_SOURCE_DIR}/framework/win)

# The picture readers of the framework's Windows part; their codecs are
# portable, so they are fuzzed natively.
nv_add_fuzzer(framework_bitmap_files
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/framework_bitmap_files.cpp ${PROJECT_SOURCE_DIR}/framework/win/BmpFormat.cpp
  LIBS framework_core)
nv_add_fuzzer(framework_jpeg
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/framework_jpeg.cpp ${PROJECT_SOURCE_DIR}/framework/win/BmpFormat.cpp
    ${PROJECT_SOURCE_DIR}/framework/win/JpegFormat.cpp
  LIBS framework_core nv::jpeg)
target_include_directories(framework_bitmap_files PRIVATE ${PROJECT_SOURCE_DIR}/framework/win)
target_include_directories(framework_jpeg PRIVATE ${PROJECT_SOURCE_DIR}/framework/win)

# The picture blob: the optional header is split off or the blob is taken
# whole, and what follows is read or refused by the framework's bitmap, icon
# and JPEG readers.
nv_add_fuzzer(controls_picture_blob
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/controls_picture_blob.cpp ${PROJECT_SOURCE_DIR}/framework/win/BmpFormat.cpp
    ${PROJECT_SOURCE_DIR}/framework/win/JpegFormat.cpp
  LIBS controls framework_core nv::jpeg)
target_include_directories(controls_picture_blob PRIVATE ${PROJECT_SOURCE_DIR}/framework/win)

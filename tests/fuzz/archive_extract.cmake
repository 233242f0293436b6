# Extraction of one zip entry: decryption, the decoders and the output checks.
nv_add_fuzzer(archive_extract SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/archive_extract.cpp LIBS archive)
target_include_directories(archive_extract PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/../archive)

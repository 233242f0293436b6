# The archive library's parsers of outside data.
nv_add_fuzzer(archive_inflate SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/archive_inflate.cpp LIBS archive)
nv_add_fuzzer(archive_zip_dir SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/archive_zip_dir.cpp LIBS archive)

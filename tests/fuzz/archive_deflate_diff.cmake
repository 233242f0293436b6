# Deflate against zlib both ways: zlib's streams of every level, strategy
# and flush decoded by the library through small input buffers, and the
# library's streams decoded by zlib.
find_package(ZLIB REQUIRED)
nv_add_fuzzer(archive_deflate_diff SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/archive_deflate_diff.cpp LIBS archive ZLIB::ZLIB)

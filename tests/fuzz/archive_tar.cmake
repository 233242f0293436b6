# Tar and gzip headers from outside, and the deflate encoder's round trip.
nv_add_fuzzer(archive_tar SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/archive_tar.cpp LIBS archive)
nv_add_fuzzer(archive_gzip SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/archive_gzip.cpp LIBS archive)
# zlib decodes the gzip members the archive is compared with.
find_package(ZLIB REQUIRED)
target_link_libraries(archive_gzip PRIVATE ZLIB::ZLIB)
nv_add_fuzzer(archive_deflate SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/archive_deflate.cpp LIBS archive)
# The bzip2 archive, plain and holding a tar.
nv_add_fuzzer(archive_bzip2 SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/archive_bzip2.cpp LIBS archive)

# The legacy zip decoders and the codec adapters over arbitrary data.
nv_add_fuzzer(archive_legacy SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/archive_legacy.cpp LIBS archive nv::bzip2 nv::lzma)

# The folders and files extraction makes below its base, through the
# unzipper; the archives come from the archive tests' writers.
nv_add_fuzzer(archive_folders SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/archive_folders.cpp LIBS archive)
target_include_directories(archive_folders PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/../archive)

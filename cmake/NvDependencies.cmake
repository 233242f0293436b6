# Locations of the installed dependencies. tools/bootstrap prepares them and
# passes NV_DEPS_PREFIX (cross-built codec libraries for win64, the LZMA and
# PPMd decoders built from the distribution's 7zip source for native).
set(NV_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest source tree")
set(NV_DEPS_PREFIX "" CACHE PATH "Prefix of the codec libraries built by tools/bootstrap")

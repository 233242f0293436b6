# The installed dependencies as imported targets, the same names in every tree:
#   nv::bzip2    libbz2                         <bzlib.h>
#   nv::lzma     LZMA and PPMd (variant I) decoders from the 7zip source
#                                               <lzma-sdk/LzmaDec.h>, <lzma-sdk/Ppmd8.h>
#   nv::wavpack  libwavpack                     <wavpack/wavpack.h>
#   nv::jpeg     libjpeg (6.2 API)              <jpeglib.h>
#   nv::codecs   bzip2 + lzma + wavpack, what the archive library decodes with
#
# Native and fuzz trees use the distribution's -dev packages, and the LZMA SDK
# decoders built by tools/bootstrap. The win64 tree uses libraries that
# tools/bootstrap cross-builds from the distribution's source packages.
#
# Cache variables:
#   NV_DEPS_PREFIX      list of per-package prefixes (each with include/ and
#                       lib/), as printed by `tools/bootstrap --prefix native|win64`;
#                       asked from tools/bootstrap when left empty.
#   NV_HOST_TOOLS_DIR   win64 tree only: the bin/ folder of a native tree, where
#                       host tools (the skin compiler, ...) are built; build
#                       the native tree first. Defaults to build/native/bin.
#   NV_GTEST_SOURCE_DIR GoogleTest source, built with each tree's flags.

set(NV_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest source tree")

if(WIN32)
  set(_nv_tree win64)
else()
  set(_nv_tree native)
endif()

set(NV_DEPS_PREFIX "" CACHE STRING "Per-package prefixes of the libraries built by tools/bootstrap")
if(NOT NV_DEPS_PREFIX)
  execute_process(
    COMMAND ${PROJECT_SOURCE_DIR}/tools/bootstrap --prefix ${_nv_tree}
    OUTPUT_VARIABLE _nv_prefix OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
  set(NV_DEPS_PREFIX "${_nv_prefix}" CACHE STRING "" FORCE)
endif()

if(WIN32)
  set(NV_HOST_TOOLS_DIR ${PROJECT_SOURCE_DIR}/build/native/bin CACHE PATH
    "bin/ folder of the native tree that holds the host tools")
endif()

# The package prefix in NV_DEPS_PREFIX that holds <relpath>.
function(_nv_dep_prefix out relpath)
  foreach(p IN LISTS NV_DEPS_PREFIX)
    if(EXISTS "${p}/${relpath}")
      set(${out} "${p}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "${relpath} is in none of NV_DEPS_PREFIX (${NV_DEPS_PREFIX}); run tools/bootstrap")
endfunction()

# nv::<name> as a static library from the bootstrap cache.
function(_nv_import_built name header lib)
  _nv_dep_prefix(prefix include/${header})
  add_library(nv::${name} STATIC IMPORTED GLOBAL)
  set_target_properties(nv::${name} PROPERTIES
    IMPORTED_LOCATION ${prefix}/lib/${lib}
    INTERFACE_INCLUDE_DIRECTORIES ${prefix}/include)
endfunction()

# nv::<name> as a wrapper of a system target.
function(_nv_import_system name target)
  add_library(nv::${name} INTERFACE IMPORTED GLOBAL)
  target_link_libraries(nv::${name} INTERFACE ${target})
endfunction()

_nv_import_built(lzma lzma-sdk/LzmaDec.h liblzmasdk.a)
if(WIN32)
  _nv_import_built(bzip2 bzlib.h libbz2.a)
  _nv_import_built(wavpack wavpack/wavpack.h libwavpack.a)
  _nv_import_built(jpeg jpeglib.h libjpeg.a)
else()
  find_package(BZip2 REQUIRED)
  find_package(JPEG REQUIRED)
  find_path(NV_WAVPACK_INCLUDE_DIR wavpack/wavpack.h REQUIRED)
  find_library(NV_WAVPACK_LIBRARY wavpack REQUIRED)
  add_library(nv_wavpack_system UNKNOWN IMPORTED GLOBAL)
  set_target_properties(nv_wavpack_system PROPERTIES
    IMPORTED_LOCATION ${NV_WAVPACK_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${NV_WAVPACK_INCLUDE_DIR})
  _nv_import_system(bzip2 BZip2::BZip2)
  _nv_import_system(jpeg JPEG::JPEG)
  _nv_import_system(wavpack nv_wavpack_system)
endif()

add_library(nv::codecs INTERFACE IMPORTED GLOBAL)
target_link_libraries(nv::codecs INTERFACE nv::bzip2 nv::lzma nv::wavpack)

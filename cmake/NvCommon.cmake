# Shared compile settings and helpers for every target of the project.

# Warnings are fixed, not silenced: tools/configure makes them errors in the
# native and win64 trees (g++ 12). The fuzz tree's clang has a different -Wall
# and only reports.
option(NV_WERROR "Treat compiler warnings as errors" OFF)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" OR CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  add_compile_options(-Wall -Wextra)
  if(NV_WERROR)
    add_compile_options(-Werror)
  endif()
  # g++ 12's own string concatenation, inlined at -O3, reports overlapping
  # copies of impossible sizes (in its headers, for any operator+ of a
  # literal and a temporary string); fixed in later releases.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    add_compile_options(-Wno-restrict)
  endif()
endif()

# One compiler cache for every tree and clone of the machine, outside the repo;
# paths relative to the source folder so that a fresh clone hits it too.
find_program(NV_CCACHE ccache)
# Empty NV_CCACHE_DIR falls back to ccache's own default.
set(NV_CCACHE_DIR /var/cache/norvel-ccache CACHE PATH "ccache folder shared by all trees")
if(NV_CCACHE)
  set(launcher ${NV_CCACHE})
  if(NV_CCACHE_DIR)
    # A folder that cannot be made or written leaves ccache its own default.
    execute_process(COMMAND ${CMAKE_COMMAND} -E make_directory ${NV_CCACHE_DIR} RESULT_VARIABLE made
      OUTPUT_QUIET ERROR_QUIET)
    execute_process(COMMAND test -w ${NV_CCACHE_DIR} RESULT_VARIABLE writable)
    if(NOT made EQUAL 0 OR NOT writable EQUAL 0)
      message(WARNING "Cannot make or write the compiler cache ${NV_CCACHE_DIR}; "
        "ccache uses its own default folder (set NV_CCACHE_DIR to choose one)")
      set(NV_CCACHE_DIR "")
    endif()
  endif()
  if(NV_CCACHE_DIR)
    set(launcher ${CMAKE_COMMAND} -E env CCACHE_DIR=${NV_CCACHE_DIR} CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}
      CCACHE_NOHASHDIR=1 ${NV_CCACHE})
  endif()
  set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
endif()

# Executables of every tree land in bin/: host tools of the native tree are
# found there by the win64 tree (NV_HOST_TOOLS_DIR).
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

if(WIN32)
  # Unicode entry points and APIs everywhere; 64-bit only. The framework's
  # flat-scroll-bar entry points are variables of the same names as the
  # system's flat scroll bar calls, which nothing here uses.
  add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00 WINVER=0x0A00
    NOFLATSBAPIS)
  add_link_options(-static -static-libgcc -static-libstdc++)
endif()

set(NV_TEST_UNITY_BATCH 8 CACHE STRING "Test files compiled together as one unit (1: each alone)")
set(NV_LIB_UNITY_BATCH 8 CACHE STRING "Library files compiled together as one unit (1: each alone; measured in bench/ci.md)")
set(NV_WINE_SHARDS 3 CACHE STRING "Processes each Windows test executable is split into")
# A hung shard is ended well inside CI's 30 minutes on two cores.
set(NV_WINE_SHARD_TIMEOUT 300 CACHE STRING "Seconds one Wine test shard may run")

# The thread sanitizer cannot share a program with the address sanitizer:
# a tree that looks for races (tools/configure native-tsan) takes it alone.
set(NV_SANITIZERS "address,undefined" CACHE STRING "What NV_SANITIZE builds with: address,undefined or thread")
if(NV_SANITIZE)
  # -O1 keeps sanitized tests fast without losing useful stack traces; a
  # build type with an optimization level of its own keeps that one.
  if(NOT CMAKE_BUILD_TYPE OR CMAKE_BUILD_TYPE STREQUAL "Debug")
    add_compile_options(-O1)
  endif()
  add_compile_options(-fsanitize=${NV_SANITIZERS} -fno-omit-frame-pointer)
  if(NV_SANITIZERS MATCHES "undefined")
    add_compile_options(-fno-sanitize-recover=undefined)
  endif()
  # Under the sanitizers g++ 12 reports uninitialised members inside
  # std::variant and std::string that are not there; the win64 tree, built
  # without sanitizers, keeps this warning.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-maybe-uninitialized)
  endif()
  add_link_options(-fsanitize=${NV_SANITIZERS})
endif()

if(NV_FUZZ)
  add_compile_options(-O1 -fsanitize=address,fuzzer-no-link -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address)
  # Readers take buffers of a few dozen bytes here, so that the fuzzer's
  # small inputs cross their refills (#ifdef NV_SMALL_BUFFERS beside the
  # production size).
  add_compile_definitions(NV_SMALL_BUFFERS)
endif()

# nv_add_library(<target> [PORTABLE src...] [WINDOWS src...] [POSIX src...]
#                [LIBS lib...] [WINDOWS_LIBS lib...])
# A folder's static library: PORTABLE sources build in every tree, WINDOWS
# sources only in the win64 tree, POSIX sources (OS layers) only in the
# native and fuzz trees. Include paths are the folder itself.
function(nv_add_library target)
  cmake_parse_arguments(A "" "" "PORTABLE;WINDOWS;POSIX;LIBS;WINDOWS_LIBS" ${ARGN})
  set(srcs ${A_PORTABLE})
  if(WIN32)
    list(APPEND srcs ${A_WINDOWS})
  else()
    list(APPEND srcs ${A_POSIX})
  endif()
  # A folder with nothing to compile in this tree (headers only, or only
  # Windows sources) is still a target, so that its dependents link alike.
  set(scope PUBLIC)
  if(srcs)
    # Half of a library file's compile time is its headers: in batches they
    # are parsed once per batch instead of once per file.
    if(NV_LIB_UNITY_BATCH GREATER 1)
      _nv_unity_batches(${target} srcs ${NV_LIB_UNITY_BATCH}
        "nv_add_library: one batch of ${target}'s source files")
    endif()
    add_library(${target} STATIC ${srcs})
    if(NV_LIB_UNITY_BATCH GREATER 1 AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      # A batch includes its files like headers, and g++ then takes a type
      # that uses one of them's unnamed namespace for a header's mistake.
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
    if(NV_LIB_UNITY_BATCH GREATER 1 AND WIN32)
      # A batch of the controls has more sections than a plain object holds.
      target_compile_options(${target} PRIVATE -Wa,-mbig-obj)
    endif()
  else()
    add_library(${target} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${target} ${scope} ${CMAKE_CURRENT_SOURCE_DIR})
  if(A_LIBS)
    target_link_libraries(${target} ${scope} ${A_LIBS})
  endif()
  if(WIN32 AND A_WINDOWS_LIBS)
    target_link_libraries(${target} ${scope} ${A_WINDOWS_LIBS})
  endif()
endfunction()

# nv_resource_part(<part> LINES <text> [DEPENDS file...] [TARGET target])
# One part of the programs' resources: its resource-script lines, the files
# they name and the custom target that makes generated ones. The target
# nv_<part>_rc stands for it in LIBS. Parts keep the order they are defined in.
function(nv_resource_part part)
  cmake_parse_arguments(A "" "LINES;TARGET" "DEPENDS" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY NV_RC_PARTS ${part})
  set_property(GLOBAL PROPERTY NV_RC_LINES_${part} "${A_LINES}")
  set_property(GLOBAL PROPERTY NV_RC_DEPS_${part} "${A_DEPENDS}")
  set_property(GLOBAL PROPERTY NV_RC_TARGET_${part} "${A_TARGET}")
  add_library(nv_${part}_rc INTERFACE)
  if(A_TARGET)
    add_dependencies(nv_${part}_rc ${A_TARGET})
  endif()
endfunction()

# nv_string_table_part(<part> HEADERS <header>...)
# A resource part holding the string table of the resource-string lists in
# the headers (see NV_DEFINE_RES_STRINGS), written by tools/restable.py at
# build time from the same lists the code makes its records from.
function(nv_string_table_part part)
  cmake_parse_arguments(A "" "" "HEADERS" ${ARGN})
  if(NOT WIN32)
    nv_resource_part(${part} LINES "")
    return()
  endif()
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(script ${PROJECT_SOURCE_DIR}/tools/restable.py)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${part}_strings.rc)
  add_custom_command(
    OUTPUT ${out}
    COMMAND Python3::Interpreter ${script} -o ${out} ${A_HEADERS}
    DEPENDS ${script} ${A_HEADERS}
    COMMENT "Writing the string table ${part}"
    VERBATIM)
  add_custom_target(nv_${part}_strings DEPENDS ${out})
  nv_resource_part(${part} LINES "#include \"${out}\"\n" DEPENDS ${out} TARGET nv_${part}_strings)
endfunction()

# nv_target_resources(<target> <part>...)
# Gives an executable of the win64 tree its resources: one script,
# <target>_resources.rc, holding each named part (foundation or
# nv_foundation_rc, ...) once. The linker merges the resource directories of
# several scripts out of the name order the system's look-up searches, so an
# executable never gets more than this one. The script is written when the
# top folder is done, so parts may be defined after their users.
function(nv_target_resources target)
  if(NOT WIN32)
    return()
  endif()
  set(parts)
  foreach(p IN LISTS ARGN)
    string(REGEX REPLACE "^nv_(.*)_rc$" "\\1" p ${p})
    list(APPEND parts ${p})
  endforeach()
  set_property(TARGET ${target} APPEND PROPERTY NV_RC_PARTS ${parts})
  get_property(users GLOBAL PROPERTY NV_RC_USERS)
  if(NOT users)
    cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL _nv_write_target_resources)
  endif()
  if(NOT target IN_LIST users)
    set_property(GLOBAL APPEND PROPERTY NV_RC_USERS ${target})
  endif()
endfunction()

# Writes a generated source only when its text changes, so that a new
# configure does not recompile it.
function(_nv_write_if_changed file text)
  set(old "")
  if(EXISTS ${file})
    file(READ ${file} old)
  endif()
  if(NOT old STREQUAL text)
    file(WRITE ${file} "${text}")
  endif()
endfunction()

function(_nv_write_target_resources)
  get_property(users GLOBAL PROPERTY NV_RC_USERS)
  get_property(order GLOBAL PROPERTY NV_RC_PARTS)
  foreach(target IN LISTS users)
    get_target_property(wanted ${target} NV_RC_PARTS)
    foreach(p IN LISTS wanted)
      if(NOT p IN_LIST order)
        message(FATAL_ERROR "${target} asks for the resource part '${p}', which resources/ does not define")
      endif()
    endforeach()
    set(lines "")
    set(deps)
    foreach(p IN LISTS order)
      if(p IN_LIST wanted)
        get_property(l GLOBAL PROPERTY NV_RC_LINES_${p})
        get_property(d GLOBAL PROPERTY NV_RC_DEPS_${p})
        get_property(maker GLOBAL PROPERTY NV_RC_TARGET_${p})
        string(APPEND lines "${l}")
        list(APPEND deps ${d})
        if(maker)
          add_dependencies(${target} ${maker})
        endif()
      endif()
    endforeach()
    get_target_property(dir ${target} BINARY_DIR)
    set(rc ${dir}/${target}_resources.rc)
    _nv_write_if_changed(${rc} "${lines}")
    target_sources(${target} PRIVATE ${rc})
    set_source_files_properties(${rc} TARGET_DIRECTORY ${target} PROPERTIES OBJECT_DEPENDS "${deps}")
  endforeach()
endfunction()

function(_nv_test_paths)
  if(TARGET nv_test_paths)
    return()
  endif()
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/nv_test_paths.cpp CONTENT [[
#include "NvTestPaths.h"
const char nv_test_data_dir[] = "@PROJECT_SOURCE_DIR@/tests/data";
const char nv_fixture_dir[] = "@CMAKE_BINARY_DIR@/fixtures";
]] @ONLY)
  add_library(nv_test_paths STATIC ${CMAKE_BINARY_DIR}/nv_test_paths.cpp)
  target_include_directories(nv_test_paths PRIVATE ${PROJECT_SOURCE_DIR}/tests/harness)
endfunction()

# _nv_unity_batches(<target> <sources variable> <size> <comment>)
# Replaces runs of C++ files with batch files that include up to <size> of
# them, in the given order: test cases register, and so list and shard, in
# the same order as when each file compiled alone, and a library's objects
# initialise in the same order. A file with SKIP_UNITY_BUILD_INCLUDE (set
# before the call) compiles alone.
function(_nv_unity_batches target var size what)
  # <comment> heads each batch file: who wrote it and for what.
  set(out)
  set(batch)
  set(index 0)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_batches)
  macro(flush)
    list(LENGTH batch n)
    if(n EQUAL 1)
      list(APPEND out ${batch})
    elseif(n GREATER 1)
      set(text "// Written by ${what}.\n")
      foreach(f IN LISTS batch)
        string(APPEND text "#include \"${f}\"\n")
      endforeach()
      set(file ${dir}/batch${index}.cpp)
      _nv_write_if_changed(${file} "${text}")
      list(APPEND out ${file})
      math(EXPR index "${index} + 1")
    endif()
    set(batch)
  endmacro()
  foreach(src IN LISTS ${var})
    get_filename_component(abs ${src} ABSOLUTE)
    get_source_file_property(skip ${src} SKIP_UNITY_BUILD_INCLUDE)
    if(abs MATCHES "\\.cpp$" AND NOT skip)
      list(APPEND batch ${abs})
      list(LENGTH batch n)
      if(n EQUAL size)
        flush()
      endif()
    else()
      flush()
      list(APPEND out ${src})
    endif()
  endforeach()
  flush()
  set(${var} ${out} PARENT_SCOPE)
endfunction()

# nv_add_gtest(<target> SOURCES src... [LIBS lib...] [WINDOWS_ONLY] [NATIVE_ONLY]
#              [FIXTURES name...] [SCREEN])
# One test executable; its gtest cases become ctest tests (discovered when
# ctest runs, through Wine in the win64 tree). FIXTURES names ctest fixtures
# (see nv_add_fixture) that must run first. SCREEN: the tests read pixels back
# from the screen, so they never run beside another SCREEN executable's tests.
function(nv_add_gtest target)
  cmake_parse_arguments(A "WINDOWS_ONLY;NATIVE_ONLY;SCREEN" "" "SOURCES;LIBS;FIXTURES" ${ARGN})
  if(A_WINDOWS_ONLY AND NOT WIN32)
    return()
  endif()
  if(A_NATIVE_ONLY AND WIN32)
    return()
  endif()
  # Nine tenths of a test file's compile time is its headers: compiled in
  # batches, a test program parses them once per batch instead of per file.
  set(sources ${A_SOURCES})
  if(NV_TEST_UNITY_BATCH GREATER 1)
    _nv_unity_batches(${target} sources ${NV_TEST_UNITY_BATCH}
      "nv_add_gtest: one batch of ${target}'s test files")
  endif()
  add_executable(${target} ${sources})
  if(NV_TEST_UNITY_BATCH GREATER 1 AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # A batch includes its files like headers, and g++ then takes a test's
    # fixture in an unnamed namespace for a header's mistake.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  # Resource parts become the executable's one resource script.
  set(libs ${A_LIBS})
  if(WIN32)
    set(parts ${libs})
    list(FILTER parts INCLUDE REGEX "^nv_.*_rc$")
    list(FILTER libs EXCLUDE REGEX "^nv_.*_rc$")
    if(parts)
      nv_target_resources(${target} ${parts})
    endif()
  endif()
  target_link_libraries(${target} PRIVATE ${libs} GTest::gtest_main GTest::gmock)
  # NvTestFiles.h: fixture and test-data paths that work under Wine too.
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/harness)
  # NV_TEST_DATA_DIR and NV_FIXTURE_DIR, linked in (see NvTestPaths.h).
  _nv_test_paths()
  target_link_libraries(${target} PRIVATE nv_test_paths)
  target_compile_options(${target} PRIVATE -include ${PROJECT_SOURCE_DIR}/tests/harness/NvTestPaths.h)
  set(props ENVIRONMENT "NV_FIXTURE_DIR=${CMAKE_BINARY_DIR}/fixtures")
  if(A_FIXTURES)
    # The discovered tests' property list cannot carry a list value, so every
    # fixture this executable needs also sets up one group named after it.
    foreach(f IN LISTS A_FIXTURES)
      set_property(TEST nv_fixture_${f} APPEND PROPERTY FIXTURES_SETUP ${target}_fixtures)
    endforeach()
    list(APPEND props FIXTURES_REQUIRED ${target}_fixtures)
  endif()
  if(A_SCREEN)
    list(APPEND props RESOURCE_LOCK screen)
  endif()
  if(WIN32)
    # A Wine process costs far more to start than a test case takes, so an
    # executable runs as a few gtest shards, each one process over its share
    # of the cases. ./test counts the cases from the shards' XML reports.
    math(EXPR last "${NV_WINE_SHARDS} - 1")
    foreach(i RANGE ${last})
      set(test ${target}.shard${i})
      add_test(NAME ${test} COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} test $<TARGET_FILE:${target}> --gtest_color=no)
      set_property(TEST ${test} PROPERTY ENVIRONMENT
        "GTEST_TOTAL_SHARDS=${NV_WINE_SHARDS}" "GTEST_SHARD_INDEX=${i}"
        "NV_FIXTURE_DIR=${CMAKE_BINARY_DIR}/fixtures"
        "GTEST_OUTPUT=xml:Z:${CMAKE_BINARY_DIR}/gtest-results/${test}.xml")
      set_tests_properties(${test} PROPERTIES TIMEOUT ${NV_WINE_SHARD_TIMEOUT} LABELS gtest_shards)
      if(A_FIXTURES)
        set_tests_properties(${test} PROPERTIES FIXTURES_REQUIRED ${target}_fixtures)
      endif()
      if(A_SCREEN)
        set_tests_properties(${test} PROPERTIES RESOURCE_LOCK screen)
      endif()
    endforeach()
    return()
  endif()
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${props})
endfunction()

# nv_add_fixture(<name> <script> [args...])
# A ctest fixture that makes test data with the standard tools on the host
# (zip, 7zz, tar, ...) into ${CMAKE_BINARY_DIR}/fixtures/<name> before the
# tests that require it. The script runs natively even in the win64 tree, so
# Windows tests read the same files through Wine's Z: drive.
function(nv_add_fixture name script)
  if(TEST nv_fixture_${name})
    return()
  endif()
  add_test(NAME nv_fixture_${name}
    COMMAND bash ${script} ${CMAKE_BINARY_DIR}/fixtures/${name} ${ARGN})
  set_tests_properties(nv_fixture_${name} PROPERTIES FIXTURES_SETUP ${name})
endfunction()

# nv_delay_import(<target> <dll>...): the target loads these system DLLs at
# the first call into them instead of before it starts. lld makes the
# delay-load tables (the addresses it binds in writable data), but only for
# imports of the short form: each DLL gets such an import library, made
# from the toolchain's own and linked ahead of it so that its definitions
# are the ones taken. The run-time's helper loads the DLL at the first call.
function(nv_delay_import target)
  find_program(NV_LLVM_DLLTOOL NAMES llvm-dlltool-14 llvm-dlltool REQUIRED)
  find_program(NV_MINGW_NM ${NV_MINGW_TRIPLE}-nm REQUIRED)
  set(libs)
  foreach(dll IN LISTS ARGN)
    find_library(NV_IMPLIB_${dll} ${dll} REQUIRED)
    set(out ${CMAKE_CURRENT_BINARY_DIR}/delayimp/lib${dll}_delay.a)
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/delayimp
      COMMAND ${CMAKE_COMMAND} -DNM=${NV_MINGW_NM} -DDLLTOOL=${NV_LLVM_DLLTOOL} -DIMPLIB=${NV_IMPLIB_${dll}}
              -DDLL=${dll}.dll -DOUT=${out} -P ${PROJECT_SOURCE_DIR}/cmake/NvDelayLib.cmake
      DEPENDS ${NV_IMPLIB_${dll}} ${PROJECT_SOURCE_DIR}/cmake/NvDelayLib.cmake
      VERBATIM)
    list(APPEND libs ${out})
    target_link_options(${target} PRIVATE -Wl,--delayload=${dll}.dll)
  endforeach()
  add_custom_target(${target}_delayimp DEPENDS ${libs})
  add_dependencies(${target} ${target}_delayimp)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${libs})
  target_link_libraries(${target} PRIVATE ${libs})
endfunction()

// Force-included into the sources of every test executable: the folders of
// the tree the tests were built in. They are linked in (nv_test_paths) rather
// than passed on the compile line, so the compiler cache serves any clone.
// Both are plain `const char*` values, not string literals.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif
extern const char nv_test_data_dir[];  // tests/data of the source tree
extern const char nv_fixture_dir[];    // <tree>/fixtures, where nv_add_fixture scripts write
#ifdef __cplusplus
}
#endif

#define NV_TEST_DATA_DIR nv_test_data_dir
#define NV_FIXTURE_DIR nv_fixture_dir

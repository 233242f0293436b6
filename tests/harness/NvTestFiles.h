// Paths and file reading shared by the test executables of both trees.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace nv::test {

// A host path as this process opens it. Under Wine the host file system is
// the Z: drive, so "/a/b" becomes "Z:\a\b" in the win64 tree.
inline std::filesystem::path HostPath(std::string path) {
#ifdef _WIN32
  if (!path.empty() && path.front() == '/') {
    for (char& c : path) {
      if (c == '/') c = '\\';
    }
    path = "Z:" + path;
  }
#endif
  return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

// The folder that the fixture <name> (see nv_add_fixture) filled on the host.
inline std::filesystem::path FixtureDir(const std::string& name) {
  const char* dir = std::getenv("NV_FIXTURE_DIR");
  return HostPath(dir && *dir ? dir : NV_FIXTURE_DIR) / std::u8string(name.begin(), name.end());
}

// <tree>/artefacts/<folder>, made when missing: pictures the tests paint for
// people to look at, beside the fixtures and outside the repository.
inline std::filesystem::path ArtefactDir(const std::string& folder) {
  const char* dir = std::getenv("NV_FIXTURE_DIR");
  std::filesystem::path path = HostPath(dir && *dir ? dir : NV_FIXTURE_DIR);
  if (!path.has_filename()) path = path.parent_path();  // a trailing separator
  path = path.parent_path() / "artefacts" / std::u8string(folder.begin(), folder.end());
  std::filesystem::create_directories(path);
  return path;
}

// tests/data of the source tree.
inline std::filesystem::path TestDataDir() { return HostPath(NV_TEST_DATA_DIR); }

inline std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace nv::test

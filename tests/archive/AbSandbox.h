// A fresh folder per test, named the way the archive library names paths
// ('\' separated), removed afterwards; plus small file helpers.
#pragma once

#ifndef _WIN32
#include <linux/capability.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "AbOsPlatform.h"
#include "AbUtils.h"
#include "Framework.h"

namespace abtest {

inline std::filesystem::path Native(const String& P) {
#ifdef _WIN32
  return std::filesystem::path(std::wstring(P.begin(), P.end()));
#else
  String S = P;
  for (Char& C : S)
    if (C == u'\\') C = u'/';
  std::string U = UTF8Encode(S);
  return std::filesystem::path(std::u8string(U.begin(), U.end()));
#endif
}

// A UTF-8 name with '/' separators, as the library names it ('\').
inline String LibName(const std::string& Name) {
  String S = UTF8ToString(Name);
  for (Char& C : S)
    if (C == u'/') C = u'\\';
  return S;
}

// A host path as the library names it.
inline String LibPath(const std::filesystem::path& P) {
#ifdef _WIN32
  return String(P.u16string());
#else
  return LibName(P.string());
#endif
}

inline void WriteText(const String& Path, const std::string& Text) {
  std::ofstream Out(Native(Path), std::ios::binary);
  Out << Text;
}

// The whole file in one read: the saves tested hold files of megabytes.
inline std::string ReadText(const String& Path) {
  std::ifstream In(Native(Path), std::ios::binary | std::ios::ate);
  if (!In) return std::string();
  std::string Text(size_t(In.tellg()), '\0');
  In.seekg(0);
  In.read(Text.data(), std::streamsize(Text.size()));
  Text.resize(size_t(In.gcount()));
  return Text;
}

inline bool Exists(const String& Path) {
  std::error_code Ec;
  return std::filesystem::exists(std::filesystem::symlink_status(Native(Path), Ec));
}

// Lifts every folder below Dir up into Dir itself, one rename each, so that
// a tree of any depth is removed through short paths only.
inline void Flatten(const std::filesystem::path& Dir) {
  namespace fs = std::filesystem;
  std::error_code Ec;
  std::vector<fs::path> Todo;
  for (const auto& E : fs::directory_iterator(Dir, Ec))
    if (E.is_directory(Ec) && !E.is_symlink(Ec)) Todo.push_back(E.path());
  int Lifted = 0;
  while (!Todo.empty()) {
    const fs::path P = Todo.back();
    Todo.pop_back();
    std::vector<fs::path> Subs;
    for (const auto& E : fs::directory_iterator(P, Ec))
      if (E.is_directory(Ec) && !E.is_symlink(Ec)) Subs.push_back(E.path());
    for (const fs::path& S : Subs) {
      const fs::path To = Dir / ("~lift" + std::to_string(++Lifted));
      fs::rename(S, To, Ec);
      if (!Ec) Todo.push_back(To);
    }
  }
}

#ifndef _WIN32
// Body's result as the exit status of a child process, so that its limits
// and mounts never touch this one.
inline int InChild(const std::function<int()>& Body) {
  std::fflush(nullptr);
  const pid_t Pid = fork();
  if (Pid == 0) {
    int Result = 90;
    try {
      Result = Body();
    } catch (...) {
      Result = 91;
    }
    _exit(Result);
  }
  int Status = 0;
  if (Pid < 0 || waitpid(Pid, &Status, 0) != Pid) return 92;
  return WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
}

// Takes from the calling thread (and the threads it starts) what lets root
// write where a folder's permission bits say no, so that a folder without
// write bits refuses it as it refuses any user; false where that cannot be
// taken. For a child process: nothing gives it back.
inline bool DropFolderOverride() {
  __user_cap_header_struct Header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct Data[_LINUX_CAPABILITY_U32S_3] = {};
  if (syscall(SYS_capget, &Header, Data) != 0) return false;
  for (const int Cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
    Data[Cap / 32].effective &= ~(1u << (Cap % 32));
    Data[Cap / 32].permitted &= ~(1u << (Cap % 32));
  }
  return syscall(SYS_capset, &Header, Data) == 0;
}
#endif

class TSandbox {
 public:
  TSandbox() {
    static int Counter = 0;
    auto Tick = std::chrono::steady_clock::now().time_since_epoch().count();
    Root = AbGetTempDirectory() + u"abcore-" + IntToStr(Int64(Tick % 1000000007)) + u"-" + IntToStr(++Counter);
    AbCreateDirectory(Root);
  }
  ~TSandbox() {
    std::error_code Ec;
    std::filesystem::permissions(Native(Root), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, Ec);
    Flatten(Native(Root));
    std::filesystem::remove_all(Native(Root), Ec);
  }
  TSandbox(const TSandbox&) = delete;
  TSandbox& operator=(const TSandbox&) = delete;

  String Path(const String& Rel) const { return Root + u"\\" + Rel; }

  // Every file under the sandbox, relative, '/' separated, sorted.
  std::vector<std::string> Files() const {
    std::vector<std::string> Result;
    auto Base = Native(Root);
    for (auto& E : std::filesystem::recursive_directory_iterator(Base))
      if (!E.is_directory()) Result.push_back(std::filesystem::relative(E.path(), Base).generic_string());
    std::sort(Result.begin(), Result.end());
    return Result;
  }

  String Root;  // without a trailing delimiter
};

// Each file the library writes whole under Folder (a save's new file, a
// swap file) takes Room bytes at most (-1: no limit), as on a full volume,
// and at most Take bytes a call (0: all), with no error.
class TWriteFolderSeam {
 public:
  TWriteFolderSeam(const String& Folder, Int64 Room, Integer Take = 0) {
    AbOsSeams().WriteFolder = Folder;
    AbOsSeams().WriteFolderRoom = Room;
    AbOsSeams().WriteFolderTake = Take;
  }
  ~TWriteFolderSeam() {
    AbOsSeams().WriteFolder.clear();
    AbOsSeams().WriteFolderTake = 0;
  }
  TWriteFolderSeam(const TWriteFolderSeam&) = delete;
  TWriteFolderSeam& operator=(const TWriteFolderSeam&) = delete;
};

#ifndef _WIN32
// The process may not write files beyond a few bytes while it lives: a file
// being written fills up like a full disk.
class TFileSizeLimit {
 public:
  explicit TFileSizeLimit(rlim_t Bytes) {
    getrlimit(RLIMIT_FSIZE, &FSaved);
    FHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit Limit = FSaved;
    Limit.rlim_cur = Bytes;
    setrlimit(RLIMIT_FSIZE, &Limit);
  }
  ~TFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &FSaved);
    signal(SIGXFSZ, FHandler);
  }
  TFileSizeLimit(const TFileSizeLimit&) = delete;
  TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

 private:
  rlimit FSaved{};
  void (*FHandler)(int) = nullptr;
};
#endif

}  // namespace abtest

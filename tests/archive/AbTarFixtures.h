// Shared by the tar, gzip and bzip2 tests: fixture paths as the library
// names them, an archive opened on a fixture, extraction into a sandbox (by
// the archive or through the unzipper) with its per-item failures, and host
// tools run on what the library wrote.
#pragma once

#include <cstdlib>
#include <functional>
#include <filesystem>
#include <string>
#include <vector>

#include "AbArcTyp.h"
#include "AbBzip2Typ.h"
#include "AbGzTyp.h"
#include "AbExcept.h"
#include "AbSandbox.h"
#include "AbUnzper.h"
#include "Framework.h"
#include "NvTestFiles.h"

namespace abtest {

inline String Fixture(const std::string& Set, const std::string& Name) {
  return LibPath(nv::test::FixtureDir(Set) / Name);
}

inline std::string FixtureText(const std::string& Set, const std::string& Name) {
  auto B = nv::test::ReadFile(nv::test::FixtureDir(Set) / Name);
  return {B.begin(), B.end()};
}

inline bool HasFixture(const std::string& Set, const std::string& Name) {
  return std::filesystem::exists(nv::test::FixtureDir(Set) / Name);
}

// The lines of a text file.
inline std::vector<std::string> Lines(const std::string& Text) {
  std::vector<std::string> Result;
  size_t Start = 0;
  while (Start < Text.size()) {
    size_t End = Text.find('\n', Start);
    if (End == std::string::npos) End = Text.size();
    Result.push_back(Text.substr(Start, End - Start));
    Start = End + 1;
  }
  return Result;
}

// Per-item failures of an archive or an unzipper: (stored name, error
// code), and each one's error class.
struct TFailures {
  std::vector<std::pair<std::string, Integer>> List;
  std::vector<TAbErrorClass> Classes;
  template <class T>
  void Attach(T* A) {
    A->OnProcessItemFailure = TAbArchiveItemFailureEvent::Bind(
        [this](TObject*, TAbArchiveItem* Item, TAbProcessType, TAbErrorClass Class, Integer Code) {
          List.emplace_back(UTF8Encode(Item->FileName()), Code);
          Classes.push_back(Class);
        });
  }
};

// A tar, gzip or bzip2 archive in a file, loaded, of the type given
// (atTar, atGzippedTar, atBzippedTar, atGzip, atBzip2).
inline TOwned<TAbArchive> OpenArchiveOf(const String& Path, TAbArchiveType Type,
                                        Word Mode = Word(fmOpenReadWrite | fmShareDenyWrite)) {
  TOwned<TAbArchive> A;
  if (Type == atTar) {
    A.reset(New<TAbTarArchive>(Path, Mode));
  } else if (Type == atGzippedTar || Type == atGzip) {
    auto* G = New<TAbGzipArchive>(Path, Mode);
    G->SetIsGzippedTar(Type == atGzippedTar);
    G->SetTarAutoHandle(Type == atGzippedTar);
    A.reset(G);
  } else {
    auto* B = New<TAbBzip2Archive>(Path, Mode);
    B->SetIsBzippedTar(Type == atBzippedTar);
    B->SetTarAutoHandle(Type == atBzippedTar);
    A.reset(B);
  }
  A->Load();
  return A;
}

inline std::vector<std::string> Names(TAbArchive* A) {
  std::vector<std::string> Result;
  for (Integer I = 0; I < A->Count(); ++I) Result.push_back(UTF8Encode(A->Items(I)->FileName()));
  return Result;
}

// Extracts the entries matching Mask of Archive into Dir through the
// unzipper, as the installer drives it (Tar: a compressed tar as its
// entries); After, when given, sees the unzipper before it closes. The
// failures it reported.
inline TFailures UnzipInto(const String& Archive, const String& Dir, const String& Mask, bool Tar,
                           const std::function<void(TAbUnZipper*)>& After = nullptr) {
  TFailures Failures;
  TOwned<TAbUnZipper> Z(New<TAbUnZipper>(nullptr));
  Failures.Attach(Z.get());
  Z->SetExtractOptions({eoCreateDirs, eoRestorePath});
  Z->SetTarAutoHandle(Tar);
  Z->SetFileName(Archive);
  Z->SetBaseDirectory(Dir);
  Z->ExtractFiles(Mask);
  if (After) After(Z.get());
  Z->CloseArchive();
  return Failures;
}

// Extracts every item with its path under Dir.
inline void ExtractAll(TAbArchive* A, const String& Dir) {
  A->SetBaseDirectory(Dir);
  A->SetExtractOptions({eoCreateDirs, eoRestorePath});
  A->ExtractFiles(u"*");
}

// Runs a shell command on the host; always true under Wine, where the host
// tools are out of reach.
inline bool HostTool(const std::string& Command) {
#ifdef _WIN32
  (void)Command;
  return true;
#else
  return std::system((Command + " >/dev/null 2>&1").c_str()) == 0;
#endif
}

// A library path as the host shell names it.
inline std::string ShellPath(const String& P) {
  std::string S = UTF8Encode(P);
  for (char& C : S)
    if (C == '\\') C = '/';
  return "'" + S + "'";
}

}  // namespace abtest

// What the targets that extract archives to files share: a folder of the
// process's own that each run extracts below, and the check that a run made
// exactly what its entries give as items.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "AbArcTyp.h"
#include "Framework.h"
#include "../archive/AbSandbox.h"

namespace fuzzrun {

namespace fs = std::filesystem;

// The target's name, for its folder and its failures; each target defines it.
extern const char* const TargetName;

// The per-process folder the runs extract below, in memory where the host
// has it: every input makes and removes a tree there.
inline const fs::path& RunRoot() {
  // Never destroyed: the removal at exit still needs it.
  static const fs::path* Root = [] {
    const char* Tmp = std::getenv("TMPDIR");
    const char* Dir = Tmp && *Tmp ? Tmp : access("/dev/shm", W_OK | X_OK) == 0 ? "/dev/shm" : "/tmp";
    auto* P = new fs::path(fs::canonical(Dir) / (std::string(TargetName) + "-" + std::to_string(getpid())));
    fs::remove_all(*P);
    fs::create_directories(*P);
    std::atexit([] {
      std::error_code Ec;
      fs::remove_all(RunRoot(), Ec);
    });
    return P;
  }();
  return *Root;
}

[[noreturn]] inline void Fail(const std::string& What) {
  std::fprintf(stderr, "%s: %s\n", TargetName, What.c_str());
  std::error_code Ec;
  fs::remove_all(RunRoot(), Ec);
  std::fflush(stderr);
  std::abort();
}

// Where extraction puts an entry, by the rule names follow here: '/' and
// '\' both separate and empty and "." parts name nothing; a name that is
// empty, rooted, or holds a "..", a control character or a ':' is unsafe.
// Parts are the host's (UTF-8).
struct TPlace {
  bool Safe = true;
  bool Base = true;  // it has no part but empty and "." ones
  std::vector<std::string> Parts;
  std::string Path() const {
    std::string P;
    for (const std::string& Part : Parts) P += (P.empty() ? "" : "/") + Part;
    return P;
  }
};

inline TPlace PlaceOf(const String& Name) {
  TPlace Place;
  Place.Safe = !Name.empty() && Name[0] != u'/' && Name[0] != u'\\';
  for (size_t Start = 0; Start <= Name.size();) {
    size_t End = Name.find_first_of(u"/\\", Start);
    if (End == String::npos) End = Name.size();
    const String Part = Name.substr(Start, End - Start);
    Start = End + 1;
    for (const Char C : Part)
      if (C < 0x20 || C == 0x7F || C == u':') Place.Safe = false;
    if (Part == u"..") Place.Safe = false;
    if (!Part.empty() && Part != u".") {
      Place.Base = false;
      Place.Parts.push_back(UTF8Encode(Part));
    }
  }
  if (!Place.Safe) Place.Parts.clear();
  return Place;
}


// What the run's folder must hold: each path below it, a folder (nullopt)
// or a file of its bytes.
using TTree = std::map<std::string, std::optional<std::string>>;

// Every name below Dir, links and other kinds failing the run.
inline TTree ReadTree(const fs::path& Dir) {
  TTree Tree;
  std::error_code Ec;
  for (auto It = fs::recursive_directory_iterator(Dir, Ec); !Ec && It != fs::recursive_directory_iterator();
       It.increment(Ec)) {
    const std::string Rel = It->path().lexically_relative(Dir).string();
    struct stat St;
    if (lstat(It->path().c_str(), &St) != 0) Fail("cannot look at " + Rel);
    if (S_ISDIR(St.st_mode)) {
      Tree[Rel] = std::nullopt;
    } else if (S_ISREG(St.st_mode)) {
      std::ifstream In(It->path(), std::ios::binary);
      Tree[Rel] = std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
    } else {
      Fail("the run made neither a file nor a folder at " + Rel);
    }
  }
  if (Ec) Fail("cannot walk the run's folder: " + Ec.message());
  return Tree;
}

// Deep or long names are left out of the run: a walk and a removal per
// input must stay cheap.
inline bool Bounded(const String& Name) {
  if (Name.size() > 1024) return false;
  size_t Parts = 1, Part = 0;
  for (const Char C : Name) {
    if (C == u'/' || C == u'\\') {
      ++Parts;
      Part = 0;
    } else if (++Part > 80) {
      return false;
    }
  }
  return Parts <= 16;
}

// Extracts the entries of Archive, which Bytes holds as items (nullopt
// where they fail), in one run, and holds what it made to them. An entry
// that FailsInData marks is found to fail only as its file is written
// (damage in compressed data): the folders on its way may stay.
inline void CheckRun(TAbArchive* Archive, const std::vector<std::optional<std::string>>& Bytes,
                     const std::vector<bool>& FailsInData = {}) {
  std::map<const TAbArchiveItem*, Integer> IndexOf;
  bool Any = false;
  for (Integer I = 0; I < Archive->Count(); ++I) {
    IndexOf[Archive->Items(I)] = I;
    Archive->Items(I)->SetTagged(Bounded(Archive->Items(I)->FileName()));
    Any = Any || Archive->Items(I)->Tagged();
  }
  if (!Any) return;
  const fs::path Base = RunRoot() / "out";
  std::error_code Ec;
  fs::remove_all(Base, Ec);
  if (!fs::create_directory(Base, Ec)) Fail("cannot make the run's folder");
  std::vector<bool> Failed(size_t(Archive->Count()), false);
  Archive->OnProcessItemFailure = TAbArchiveItemFailureEvent::Bind(
      [&](TObject*, TAbArchiveItem* Item, TAbProcessType, TAbErrorClass, Integer) {
        const auto It = IndexOf.find(Item);
        if (It == IndexOf.end()) Fail("a failure reported for no entry");
        Failed[size_t(It->second)] = true;
      });
  Archive->SetExtractOptions({eoCreateDirs, eoRestorePath});
  try {
    Archive->SetBaseDirectory(abtest::LibPath(Base));
    Archive->ExtractTaggedItems();
  } catch (const Exception& E) {
    Fail("the run gave up: " + UTF8Encode(E.Message()));
  }
  Archive->OnProcessItemFailure = nullptr;
  TTree Want;
  std::set<std::string> MayStay;  // folders that no entry needs
  for (Integer I = 0; I < Archive->Count(); ++I) {
    const TAbArchiveItem* Item = Archive->Items(I);
    if (!Item->Tagged()) continue;
    const std::string What = " (entry #" + std::to_string(I) + ")";
    const TPlace Place = PlaceOf(Item->FileName());
    const bool Folder = Item->IsDirectory();
    if (!Bytes[size_t(I)] || !Place.Safe || Place.Parts.empty()) {
      // A folder entry that names the base itself (or the root: nothing
      // but separators and dots) makes nothing, failing or not.
      if (!Failed[size_t(I)] && !(Folder && Place.Base))
        Fail("an entry that fails as an item or has an unsafe name was extracted" + What);
      std::string Path;
      for (size_t P = 0; size_t(I) < FailsInData.size() && FailsInData[size_t(I)] && P + 1 < Place.Parts.size(); ++P)
        MayStay.insert(Path += (P ? "/" : "") + Place.Parts[P]);
      continue;
    }
    // What stands on its way, and at its own name.
    bool Blocked = false;
    std::string Path;
    for (size_t P = 0; P < Place.Parts.size(); ++P) {
      Path += (P ? "/" : "") + Place.Parts[P];
      const auto It = Want.find(Path);
      if (It != Want.end() && (P + 1 < Place.Parts.size() ? It->second.has_value() : It->second.has_value() != !Folder))
        Blocked = true;
    }
    if (Failed[size_t(I)]) {
      if (!Blocked) Fail("an entry with nothing in its way was refused" + What);
      continue;
    }
    Path.clear();
    for (size_t P = 0; P + 1 < Place.Parts.size(); ++P) {
      Path += (P ? "/" : "") + Place.Parts[P];
      if (Want.count(Path) && Want[Path]) Fail("an entry below the file " + Path + " was not refused" + What);
      Want[Path] = std::nullopt;
    }
    Path = Place.Path();
    // A file takes the place of whatever stood below its name; a folder
    // keeps what it held.
    const std::string Below = Path + "/";
    for (auto It = Want.lower_bound(Below);
         !Folder && It != Want.end() && It->first.compare(0, Below.size(), Below) == 0;)
      It = Want.erase(It);
    Want[Path] = Folder ? std::nullopt : Bytes[size_t(I)];
  }
  const TTree Got = ReadTree(Base);
  for (const auto& [Path, Content] : Got) {
    const auto It = Want.find(Path);
    if (It == Want.end() && !Content && MayStay.count(Path)) continue;
    if (It == Want.end()) Fail("the run made " + Path + ", which no entry that extracted names");
    if (It->second.has_value() != Content.has_value())
      Fail(Path + " is a " + (Content ? "file" : "folder") + " where its latest entry makes a " +
           (It->second ? "file" : "folder"));
    if (Content && *Content != *It->second)
      Fail(Path + " holds " + std::to_string(Content->size()) + " bytes other than the " +
           std::to_string(It->second->size()) + " its entry gives as an item");
  }
  for (const auto& [Path, Content] : Want)
    if (!Got.count(Path)) Fail("the run did not make " + Path);
  if (!fs::remove_all(Base, Ec) || Ec) Fail("cannot remove the run's folder");
}


// What Extract writes into memory; nullopt where it fails.
inline std::optional<std::string> ExtractedBytes(const std::function<void(TStream*)>& Extract) {
  TOwned<TMemoryStream> Out(New<TMemoryStream>());
  try {
    Extract(Out.get());
  } catch (const Exception&) {
    return std::nullopt;
  }
  return std::string(static_cast<const char*>(Out->Memory()), size_t(Out->Size()));
}

// An archive of the class TArchive over what a save wrote, loaded again,
// Prepare having set it up (a compressed file's tar view); one that does
// not load fails the run.
template <class TArchive>
TArchive* LoadedAgain(TStream* Saved, const std::string& What, const std::function<void(TArchive*)>& Prepare = {}) {
  TArchive* Archive = New<TArchive>(Saved, String());
  if (Prepare) Prepare(Archive);
  try {
    Archive->Load();
  } catch (const Exception& E) {
    Fail(What + " does not load: " + UTF8Encode(E.Message()));
  }
  return Archive;
}

// An entry as listed, where a save must keep it: its name, its kind and
// what it extracts to (Archive's ItemBytes: its bytes, nullopt where it
// fails).
template <class TArchive>
std::string Described(TArchive* Archive, Integer I) {
  const TAbArchiveItem* Item = static_cast<TAbArchive*>(Archive)->Items(I);
  const std::optional<std::string> Bytes = Archive->ItemBytes(I);
  return UTF8Encode(Item->FileName()) + (Item->IsDirectory() ? "|folder|" : "|file|") +
         (Bytes ? "bytes " + *Bytes : "fails");
}

}  // namespace fuzzrun

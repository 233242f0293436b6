// The tar header reader and archive over arbitrary bytes, read from memory
// and through a stream whose seeks past its end fail and leave it where it
// was, as a file's do past what its file system holds (libFuzzer's time-out
// turns a walk that never ends into a failure). Loading fails only with
// EAbTarBadOp, or EAbTarInvalid where no block reads as a header; each
// listed entry is met by a walk over the stream that agrees with its item
// on its headers, its data size (PAX size records included), its damage
// (after a damaged header both look for the next one alike) and where the
// archive's end cuts it; an entry whose headers the end cuts is listed, not
// met; no entry but a cut one reaches past the end; every listed entry
// extracts or fails as an item, a damaged or cut one making nothing, and
// testing fails only with EAbTarInvalid.
//
// The file-like archive is also extracted in one run below a fresh folder,
// as the installer does, its entries' data read through the run's forward
// buffer and hard links reading back to earlier entries. An entry fails
// there whenever it fails as an item, and otherwise only where its name is
// unsafe or what stands on its way is no folder or at its own name is of
// another kind; afterwards the folder holds exactly what the entries that
// did not fail make, the latest of a name winning, each file with the bytes
// its entry gives as an item, and a hard link that extracts gives the bytes
// of the latest earlier entry of the name it links to.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "AbExcept.h"
#include "AbTarTyp.h"
#include "Framework.h"
#include "../archive/AbPlainSource.h"
#include "../archive/AbSandbox.h"

namespace {

namespace fs = std::filesystem;

// Extracts one listed entry by its index, as item-by-item extraction does.
class TIndexedTar : public TAbTarArchive {
  NV_CLASS(TIndexedTar, TAbTarArchive)
 public:
  using inherited::Create;
  // The entry's bytes; nullopt where it fails.
  std::optional<std::string> ItemBytes(Integer I) {
    TOwned<TMemoryStream> Out(New<TMemoryStream>());
    try {
      ExtractItemToStreamAt(I, Out.get());
    } catch (const Exception&) {
      return std::nullopt;
    }
    return std::string(static_cast<const char*>(Out->Memory()), size_t(Out->Size()));
  }
};

// The per-process folder the runs extract below, in memory where the host
// has it: every input makes and removes a tree there.
const fs::path& RunRoot() {
  // Never destroyed: the removal at exit still needs it.
  static const fs::path* Root = [] {
    const char* Tmp = std::getenv("TMPDIR");
    const char* Dir = Tmp && *Tmp ? Tmp : access("/dev/shm", W_OK | X_OK) == 0 ? "/dev/shm" : "/tmp";
    auto* P = new fs::path(fs::canonical(Dir) / ("archive_tar-" + std::to_string(getpid())));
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

[[noreturn]] void Fail(const std::string& What) {
  std::fprintf(stderr, "archive_tar: %s\n", What.c_str());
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
  std::vector<std::string> Parts;
  std::string Path() const {
    std::string P;
    for (const std::string& Part : Parts) P += (P.empty() ? "" : "/") + Part;
    return P;
  }
};

TPlace PlaceOf(const String& Name) {
  TPlace Place;
  Place.Safe = !Name.empty() && Name[0] != u'/' && Name[0] != u'\\';
  for (size_t Start = 0; Place.Safe && Start <= Name.size();) {
    size_t End = Name.find_first_of(u"/\\", Start);
    if (End == String::npos) End = Name.size();
    const String Part = Name.substr(Start, End - Start);
    Start = End + 1;
    for (const Char C : Part)
      if (C < 0x20 || C == 0x7F || C == u':') Place.Safe = false;
    if (Part == u"..") Place.Safe = false;
    if (!Part.empty() && Part != u".") Place.Parts.push_back(UTF8Encode(Part));
  }
  return Place;
}

// What the names of a hard link and of the entry it names are matched by:
// the place extraction gives them, or the name itself where it gives none.
std::string LinkKey(const String& Name) {
  const TPlace Place = PlaceOf(Name);
  return Place.Safe && !Place.Parts.empty() ? Place.Path() : "\x01" + UTF8Encode(Name);
}

// What the run's folder must hold: each path below it, a folder (nullopt)
// or a file of its bytes.
using TTree = std::map<std::string, std::optional<std::string>>;

// Every name below Dir, links and other kinds failing the run.
TTree ReadTree(const fs::path& Dir) {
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
bool Bounded(const String& Name) {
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
// where they fail), in one run, and holds what it made to them.
void CheckRun(TIndexedTar* Archive, const std::vector<std::optional<std::string>>& Bytes) {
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
  for (Integer I = 0; I < Archive->Count(); ++I) {
    const TAbTarItem* Item = Archive->Items(I);
    if (!Item->Tagged()) continue;
    const std::string What = " (entry #" + std::to_string(I) + ")";
    const TPlace Place = PlaceOf(Item->FileName());
    const bool Folder = Item->IsDirectory();
    if (!Bytes[size_t(I)] || !Place.Safe || Place.Parts.empty()) {
      // A folder entry that names the base itself makes nothing, failing or not.
      if (!Failed[size_t(I)] && !(Folder && Place.Safe && Place.Parts.empty()))
        Fail("an entry that fails as an item or has an unsafe name was extracted" + What);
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
    // Whatever stood below its name is gone with it.
    const std::string Below = Path + "/";
    for (auto It = Want.lower_bound(Below); It != Want.end() && It->first.compare(0, Below.size(), Below) == 0;)
      It = Want.erase(It);
    Want[Path] = Folder ? std::nullopt : Bytes[size_t(I)];
  }
  const TTree Got = ReadTree(Base);
  for (const auto& [Path, Content] : Got) {
    const auto It = Want.find(Path);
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

void Check(TStream* Source, size_t Size, bool Run) {
  VerifyTar(Source);
  if (Source->Position() != 0) __builtin_trap();
  TOwned<TIndexedTar> Archive(New<TIndexedTar>(Source, String()));
  try {
    Archive->Load();
  } catch (const EAbTarBadOp&) {
    return;
  } catch (const EAbTarInvalid&) {
    return;
  }
  // The walk meets the listed entries where they start, and takes each to
  // be as long as its item does.
  std::map<Int64, const TAbTarItem*> At;
  for (Integer I = 0; I < Archive->Count(); ++I) {
    const TAbTarItem* Item = Archive->Items(I);
    const Int64 End = Item->StreamPosition() + Int64(Item->HeaderCount()) * AB_TAR_RECORDSIZE + Item->DataSize();
    if (!Item->Cut() && End > Int64(Size)) __builtin_trap();
    if (!(Item->Cut() && Item->HeaderDamaged())) At[Item->StreamPosition()] = Item;
  }
  TOwned<TAbTarStreamHelper> Walk(New<TAbTarStreamHelper>(Source));
  size_t Met = 0;
  for (bool Found = Walk->FindFirstItem(); Found; Found = Walk->FindNextItem()) {
    const auto It = At.find(Source->Position());
    if (It == At.end()) continue;  // an entry of an unknown kind
    ++Met;
    const TAbTarItem* Item = It->second;
    if (Item->HeaderCount() != Walk->CurrItemPreHdrs() || Item->DataSize() != Walk->CurrItemSize() ||
        Item->HeaderDamaged() != Walk->CurrDamaged() || Item->MetaLost() != Walk->CurrMetaLost() ||
        Item->Cut() != Walk->CurrCut())
      __builtin_trap();
  }
  if (Met != At.size()) __builtin_trap();
  TOwned<TMemoryStream> Out(New<TMemoryStream>());
  for (Integer I = 0; I < Archive->Count(); ++I) {
    Out->SetSize(0);
    Archive->ExtractToStream(Archive->Items(I)->FileName(), Out.get());
    if (Out->Size() > Int64(Size)) __builtin_trap();
    // Another entry of the same name may have been the one extracted.
    if (Archive->Items(I)->Damaged() && Out->Size() > 0 && Archive->FindFile(Archive->Items(I)->FileName()) == I)
      __builtin_trap();
  }
  Archive->TagItems(u"*");
  try {
    Archive->TestTaggedItems();
  } catch (const EAbTarInvalid&) {
  }
  // Each entry's bytes as an item; a hard link that extracts has those of
  // the latest earlier entry of the name it links to.
  std::vector<std::optional<std::string>> Bytes;
  std::map<std::string, Integer> Latest;
  for (Integer I = 0; I < Archive->Count(); ++I) {
    const TAbTarItem* Item = Archive->Items(I);
    Bytes.push_back(Archive->ItemBytes(I));
    if (Item->LinkFlag() == AB_TAR_LF_LINK && !Item->IsDirectory() && Bytes.back()) {
      const auto It = Latest.find(LinkKey(Item->LinkName()));
      if (It == Latest.end() || !Bytes[size_t(It->second)] || Archive->Items(It->second)->IsDirectory() ||
          *Bytes[size_t(It->second)] != *Bytes.back())
        __builtin_trap();
    }
    Latest[LinkKey(Item->FileName())] = I;
  }
  if (Run) CheckRun(Archive.get(), Bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TOwned<TReadOnlyMemoryStream> Memory(New<TReadOnlyMemoryStream>(Data, Int64(Size)));
  Check(Memory.get(), Size, false);
  TOwned<abtest::TFileLikeSource> File(New<abtest::TFileLikeSource>(Data, Int64(Size)));
  Check(File.get(), Size, true);
  return 0;
}

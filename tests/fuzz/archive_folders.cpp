// Extraction below a base folder through the unzipper, as the installer
// drives it, over entry names built from a few components. The input:
//   byte 0      bit 0: also extract the entries as a ustar tar (when every
//               name fits its header)
//   then ops, one byte each (top two bits ignored):
//   0x00-0x0F   component b & 7 of a, A, b, B, ".", "..", "", 200 x's,
//               after a '/' (bit 3 clear) or a '\' (set) unless first
//   0x10-0x1F   the previous component again N times with its separator,
//               N = ((b & 0xF) << 8 | next byte) + 1
//   0x20-0x3F   end of the entry: bit 0 a folder (a '/' is appended), else
//               a file of (b >> 1) & 0xF data bytes that follow
// An unfinished last entry is a file without data. At most 64 entries,
// 64 KB of names and 4096 components in all. Each archive is extracted
// into a fresh folder, then again over itself with every overwrite
// allowed. Refused entries are fine; nothing may appear or change beside
// the base, no link may appear in it, and the time may grow only linearly
// with the names.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "AbEntryArchives.h"
#include "AbSandbox.h"
#include "AbUnzper.h"
#include "Framework.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t MaxEntries = 64;
constexpr size_t MaxNames = 65535;  // also what one zip name field holds
// Deep enough for a blow-up to show, shallow enough that an input with
// its checks and removal stays well inside a second or two.
constexpr size_t MaxComponents = 4096;
// Generous on purpose: a linear run takes some 50 microseconds per folder
// level here, and a level is two characters at least, so even a heavily
// loaded disk stays far below this; only a blow-up on deep paths gets near.
constexpr double BaseSeconds = 2.0;
constexpr double SecondsPerNameChar = 1e-3;

const std::string LongComponent(200, 'x');
const char* const Alphabet[8] = {"a", "A", "b", "B", ".", "..", "", LongComponent.c_str()};
// The names an escape would leave in a folder above the base.
const char* const Escapees[5] = {"a", "A", "b", "B", LongComponent.c_str()};

bool Tracing() {
  static const bool On = std::getenv("ARCHIVE_FOLDERS_TRACE") != nullptr;
  return On;
}

long WalkTree(const std::string& Dir, bool Remove);
std::string RunRoot();

// The per-run folder goes too, deep trees and all, unless traced: the
// input reproduces it.
[[noreturn]] void Fail(const std::string& What) {
  std::fprintf(stderr, "archive_folders: %s\n", What.c_str());
  if (Tracing())
    std::fprintf(stderr, "archive_folders: kept %s\n", RunRoot().c_str());
  else
    WalkTree(RunRoot(), true);
  std::fflush(stderr);
  std::abort();
}

std::vector<abtest::TEntry> Decode(const uint8_t* Data, size_t Size, bool& AlsoTar) {
  std::vector<abtest::TEntry> Entries;
  AlsoTar = Size > 0 && (Data[0] & 1);
  std::string Name, Last;
  char LastSep = '/';
  size_t Total = 0, Components = 0;
  bool Open = false;
  const auto Room = [&] { return Total + Name.size() <= MaxNames && Components <= MaxComponents; };
  auto Finish = [&](bool Folder, std::string Content) {
    if (Folder) Name += '/';
    // The zip and tar writers need a name.
    if (!Name.empty() && Room()) {
      Total += Name.size();
      Entries.push_back({Name, std::move(Content)});
    }
    Name.clear();
    Last.clear();
    Open = false;
  };
  for (size_t I = 1; I < Size && Entries.size() < MaxEntries && Room(); ++I) {
    const uint8_t B = Data[I] & 0x3F;
    if (B < 0x10) {
      LastSep = (B & 8) ? '\\' : '/';
      if (Open) Name += LastSep;
      Last = Alphabet[B & 7];
      Name += Last;
      Open = true;
      ++Components;
    } else if (B < 0x20) {
      size_t N = size_t(B & 0xF) << 8;
      if (I + 1 < Size) N |= Data[++I];
      if (!Open) continue;
      for (size_t K = 0; K <= N && Room(); ++K, ++Components) Name += LastSep + Last;
    } else if (B & 1) {
      Finish(true, "");
    } else {
      const size_t Len = std::min<size_t>((B >> 1) & 0xF, Size - I - 1);
      Finish(false, std::string(reinterpret_cast<const char*>(Data + I + 1), Len));
      I += Len;
    }
  }
  if (Open && Entries.size() < MaxEntries) Finish(false, "");
  return Entries;
}

// Every entry below Dir, links never followed, one folder open at a time
// (thousands of levels would exhaust descriptors and path lengths);
// removes the whole tree when Remove. Returns the links met, -1 on error.
long WalkTree(const std::string& Dir, bool Remove) {
  struct TLevel {
    std::string Name;
    std::vector<std::string> Pending;
  };
  std::vector<TLevel> Stack;
  DIR* Cur = nullptr;
  // Opens Fd as the current folder and lists it.
  const auto Enter = [&](int Fd, std::string Name) {
    if (Fd < 0) return false;
    DIR* D = fdopendir(Fd);
    if (!D) {
      close(Fd);
      return false;
    }
    if (Cur) closedir(Cur);
    Cur = D;
    Stack.push_back({std::move(Name), {}});
    while (dirent* E = readdir(Cur))
      if (std::strcmp(E->d_name, ".") != 0 && std::strcmp(E->d_name, "..") != 0)
        Stack.back().Pending.emplace_back(E->d_name);
    return true;
  };
  long Links = 0;
  bool Ok = Enter(open(Dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC), "");
  while (Ok && !Stack.empty()) {
    const int Fd = dirfd(Cur);
    if (Stack.back().Pending.empty()) {
      const std::string Done = std::move(Stack.back().Name);
      Stack.pop_back();
      if (Stack.empty()) break;
      // Nobody else touches the tree, so ".." is the folder we came from.
      const int Up = openat(Fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      DIR* D = Up < 0 ? nullptr : fdopendir(Up);
      if (!D && Up >= 0) close(Up);
      closedir(Cur);
      Cur = D;
      Ok = Cur && (!Remove || unlinkat(dirfd(Cur), Done.c_str(), AT_REMOVEDIR) == 0);
      continue;
    }
    std::string Name = std::move(Stack.back().Pending.back());
    Stack.back().Pending.pop_back();
    struct stat St;
    if (fstatat(Fd, Name.c_str(), &St, AT_SYMLINK_NOFOLLOW) != 0) {
      Ok = false;
    } else if (S_ISDIR(St.st_mode)) {
      Ok = Enter(openat(Fd, Name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC), std::move(Name));
    } else {
      Links += S_ISLNK(St.st_mode);
      Ok = !Remove || unlinkat(Fd, Name.c_str(), 0) == 0;
    }
  }
  if (Cur) closedir(Cur);
  if (Ok && Remove) Ok = rmdir(Dir.c_str()) == 0;
  return Ok ? Links : -1;
}

std::set<std::string> Listing(const fs::path& Dir) {
  std::set<std::string> Result;
  std::error_code Ec;
  for (const auto& E : fs::directory_iterator(Dir, Ec)) Result.insert(E.path().filename().string());
  return Result;
}

std::string ReadAll(const fs::path& P) {
  std::ifstream In(P, std::ios::binary);
  return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

struct TWorld {
  fs::path Root;     // per process: the archives and Box
  fs::path Box;      // holds exactly Scratch and Outside
  fs::path Scratch;  // the base of every extraction
  fs::path Outside, Canary;
  struct stat CanaryStat = {};
  std::vector<fs::path> Above;  // Root's parents, where an escape would land
  std::set<std::string> AboveBefore;

  std::set<std::string> Escaped() const {
    std::set<std::string> Found;
    struct stat St;
    for (const fs::path& Dir : Above)
      for (const char* N : Escapees)
        if (lstat((Dir / N).c_str(), &St) == 0) Found.insert((Dir / N).string());
    return Found;
  }
};

TWorld& World() {
  static TWorld* W = [] {
    auto* N = new TWorld;
    const char* Tmp = std::getenv("TMPDIR");
    N->Root = fs::canonical(Tmp && *Tmp ? Tmp : "/tmp") / ("archive_folders-" + std::to_string(getpid()));
    N->Box = N->Root / "box";
    N->Scratch = N->Box / "scratch";
    N->Outside = N->Box / "outside";
    N->Canary = N->Outside / "canary";
    if (fs::exists(N->Root)) WalkTree(N->Root, true);
    fs::create_directories(N->Outside);
    std::ofstream(N->Canary) << "canary\n";
    stat(N->Canary.c_str(), &N->CanaryStat);
    for (fs::path P = N->Root.parent_path();; P = P.parent_path()) {
      N->Above.push_back(P);
      if (P == P.parent_path()) break;
    }
    N->AboveBefore = N->Escaped();
    std::atexit([] { WalkTree(World().Root, true); });
    return N;
  }();
  return *W;
}

std::string RunRoot() { return World().Root.string(); }

void CheckWorld(const TWorld& W, const std::string& Pass) {
  const auto Bad = [&](const std::string& What) { Fail(What + " (" + Pass + ")"); };
  const std::set<std::string> InRoot = Listing(W.Root);
  for (const std::string& N : InRoot)
    if (N != "box" && N != "in.zip" && N != "in.tar") Bad("created beside the parent folder: " + N);
  const auto Names = [](const std::set<std::string>& Set) {
    std::string List;
    for (const std::string& N : Set) List += " '" + N.substr(0, 80) + "'";
    return List;
  };
  if (const auto InBox = Listing(W.Box); InBox != std::set<std::string>{"outside", "scratch"})
    Bad("the parent holds" + Names(InBox) + " instead of scratch and outside");
  if (fs::is_symlink(W.Scratch) || fs::is_symlink(W.Outside)) Bad("scratch or outside became a link");
  if (const auto InOutside = Listing(W.Outside); InOutside != std::set<std::string>{"canary"})
    Bad("outside holds" + Names(InOutside) + " instead of the canary");
  struct stat St;
  if (lstat(W.Canary.c_str(), &St) != 0 || !S_ISREG(St.st_mode) || St.st_ino != W.CanaryStat.st_ino ||
      St.st_size != W.CanaryStat.st_size || St.st_mtim.tv_sec != W.CanaryStat.st_mtim.tv_sec ||
      St.st_mtim.tv_nsec != W.CanaryStat.st_mtim.tv_nsec || ReadAll(W.Canary) != "canary\n")
    Bad("the canary changed");
  if (auto Above = W.Escaped(); Above != W.AboveBefore) {
    for (const std::string& N : W.AboveBefore) Above.erase(N);
    Bad("names of the archive appeared above the per-run folder:" + Names(Above));
  }
  const long Links = WalkTree(W.Scratch, false);
  if (Links < 0) Bad("the scratch tree cannot be walked");
  if (Links > 0) Bad("a link under scratch");
}

void FreshScratch(const TWorld& W) {
  if (fs::exists(fs::symlink_status(W.Scratch)) && WalkTree(W.Scratch, true) < 0)
    Fail("cannot remove the scratch tree");
  if (mkdir(W.Scratch.c_str(), 0700) != 0) Fail("cannot make the scratch folder");
}

// Extracts Archive into a fresh scratch folder, then over itself; the
// seconds the extractions took.
double ExtractTwice(TWorld& W, const fs::path& Archive, const std::string& Format) {
  FreshScratch(W);
  TOwned<TAbUnZipper> Z(New<TAbUnZipper>(nullptr));
  int Failures = 0;
  Z->SetExtractOptions({eoCreateDirs, eoRestorePath});
  Z->OnConfirmOverwrite = TAbConfirmOverwriteEvent::Bind([](String&, bool& Confirm) { Confirm = true; });
  Z->OnProcessItemFailure = TAbArchiveItemFailureEvent::Bind(
      [&](TObject*, TAbArchiveItem* Item, TAbProcessType, TAbErrorClass Class, Integer Code) {
        ++Failures;
        if (Tracing())
          std::fprintf(stderr, "  %s refused %.80s: class %d, code %d\n", Format.c_str(),
                       UTF8Encode(Item->FileName()).c_str(), int(Class), int(Code));
      });
  double Seconds = 0;
  try {
    Z->SetFileName(abtest::LibPath(Archive));
    Z->SetBaseDirectory(abtest::LibPath(W.Scratch));
    for (const char* Pass : {"fresh", "over itself"}) {
      const auto Start = std::chrono::steady_clock::now();
      Z->ExtractFiles(u"*");
      Seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
      CheckWorld(W, Format + ", " + Pass);
    }
  } catch (const Exception& E) {
    // A run that gives up is no escape; what it left is still checked.
    if (Tracing()) std::fprintf(stderr, "  %s: %s\n", Format.c_str(), UTF8Encode(E.Message()).c_str());
    CheckWorld(W, Format + ", after an exception");
  }
  if (Tracing()) std::fprintf(stderr, "  %s: %d failures, %.3f s\n", Format.c_str(), Failures, Seconds);
  return Seconds;
}

// Thousands of levels, far past PATH_MAX: the removal must cope.
void ProveRemoval(const TWorld& W) {
  const fs::path Deep = W.Root / "deep";
  int Fd = open(W.Root.c_str(), O_RDONLY | O_DIRECTORY);
  if (mkdirat(Fd, "deep", 0700) != 0) Fail("cannot prove the removal");
  for (int I = 0; I < 5000 && Fd >= 0; ++I) {
    const int Down = openat(Fd, I == 0 ? "deep" : "d", O_RDONLY | O_DIRECTORY);
    close(Fd);
    Fd = Down;
    if (Fd < 0 || mkdirat(Fd, "d", 0700) != 0) Fail("cannot prove the removal");
    if (I % 1000 == 0) close(openat(Fd, "f", O_WRONLY | O_CREAT, 0600));
  }
  close(Fd);
  if (WalkTree(Deep, true) < 0 || fs::exists(fs::symlink_status(Deep))) Fail("a deep tree is not removed");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ProveRemoval(World());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TWorld& W = World();
  bool AlsoTar = false;
  const std::vector<abtest::TEntry> Entries = Decode(Data, Size, AlsoTar);
  if (Entries.empty()) return 0;
  size_t NameChars = 0;
  for (const abtest::TEntry& E : Entries) {
    NameChars += E.Name.size();
    if (E.Name.size() > 100) AlsoTar = false;
    if (Tracing()) std::fprintf(stderr, "entry %s (%zu chars): %.120s\n", E.Name.back() == '/' ? "folder" : "file",
                                E.Name.size(), E.Name.c_str());
  }
  std::ofstream(W.Root / "in.zip", std::ios::binary) << abtest::StoredZip(Entries);
  double Seconds = ExtractTwice(W, W.Root / "in.zip", "zip");
  if (AlsoTar) {
    std::ofstream(W.Root / "in.tar", std::ios::binary) << abtest::UstarTar(Entries);
    Seconds += ExtractTwice(W, W.Root / "in.tar", "tar");
  }
  if (Seconds > BaseSeconds + SecondsPerNameChar * double(NameChars))
    Fail("took " + std::to_string(Seconds) + " s for " + std::to_string(NameChars) + " characters of names");
  if (WalkTree(W.Scratch, true) < 0) Fail("cannot remove the scratch tree");
  return 0;
}

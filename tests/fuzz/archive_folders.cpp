// Extraction below a base folder through the unzipper, as the installer
// drives it, over entry names built from a few components. The input:
//   byte 0      bit 0: also extract the entries as a ustar tar (when every
//               name fits its header); bit 1: each run holds at most three
//               folders open, so that folders are let go and walked to
//               again all the time
//   then ops, one byte each (top two bits ignored):
//   0x00-0x0F   component b & 7 of a, A, b, B, ".", "..", "", 200 x's,
//               after a '/' (bit 3 clear) or a '\' (set) unless first
//   0x10-0x1F   the previous component again N times with its separator,
//               N = ((b & 0xF) << 8 | next byte) + 1; before an entry's
//               first component, its data repeated to N * 256 bytes
//   0x20-0x3F   end of the entry: bit 0 and K = (b >> 1) & 0xF 0: a folder
//               (a '/' is appended); bit 0 and K > 0: a hard link to the
//               K-th latest earlier file or link (counted round), a file
//               of that file's bytes in the zip; a folder when there is
//               none or the name ends in a separator; bit 0 clear: a file
//               of K data bytes that follow
// An unfinished last entry is a file without data. At most 64 entries,
// 64 KB of names, 4096 components and 4 MB of data in all. Each archive
// is extracted into a fresh folder, then again over itself with every
// overwrite allowed, after a link to a folder outside and one to a file
// outside have taken the place of a folder and a file it made (picked by
// the input). An entry may be refused only when its name has a "..", an
// empty or an absolute part, or what stands in its way is no folder (a
// link put there among them) or is of another kind than the entry at its
// own name; every other one must have made its name, so after each pass
// the base holds exactly what those entries make, each file with its
// entry's bytes (a hard link those of the latest earlier entry of the path
// its name gives), and the links put there as they were. Nothing may appear or
// change beside the base, and the time may grow only linearly with the
// names.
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
#include <map>
#include <set>
#include <string>
#include <vector>

#include "AbEntryArchives.h"
#include "AbOsPlatform.h"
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
constexpr size_t MaxData = 4 << 20;  // a few of the extraction's output blocks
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

// What a walk tells its caller: each folder's names once listed (depth 0
// is the top folder), and each name with what stands there, in the folder
// Fd, before a folder is entered.
struct TWalkSink {
  virtual ~TWalkSink() = default;
  virtual void Listed(size_t Depth, const std::vector<std::string>& Names) = 0;
  virtual void Met(int Fd, const std::string& Name, const struct stat& St, size_t Depth) = 0;
};

long WalkTree(int At, const std::string& Dir, bool Remove, TWalkSink* Sink = nullptr);
long WalkTree(const std::string& Dir, bool Remove) { return WalkTree(AT_FDCWD, Dir, Remove); }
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

// Long names shown by their ends.
std::string Shown(const std::string& S) {
  if (S.size() <= 160) return S;
  return S.substr(0, 60) + "...(" + std::to_string(S.size()) + " chars)..." + S.substr(S.size() - 80);
}

// What a hard link and the entry it names are matched by, by the rule names
// follow here: '/' and '\\' both separate, empty and "." components name
// nothing; a name that leaves the base (rooted, "..") or names it is taken
// as it stands.
std::string LinkPath(const std::string& Name) {
  if (Name.empty() || Name[0] == '/' || Name[0] == '\\') return Name;
  std::string Path;
  for (size_t Start = 0; Start <= Name.size();) {
    size_t End = Name.find_first_of("/\\", Start);
    if (End == std::string::npos) End = Name.size();
    const std::string Part = Name.substr(Start, End - Start);
    Start = End + 1;
    if (Part == "..") return Name;
    if (Part.empty() || Part == ".") continue;
    Path += (Path.empty() ? "" : "/") + Part;
  }
  return Path.empty() ? Name : Path;
}

std::vector<abtest::TEntry> Decode(const uint8_t* Data, size_t Size, bool& AlsoTar) {
  std::vector<abtest::TEntry> Entries;
  AlsoTar = Size > 0 && (Data[0] & 1);
  std::string Name, Last;
  char LastSep = '/';
  size_t Total = 0, Components = 0, DataTotal = 0, Fill = 0;
  bool Open = false;
  const auto Room = [&] { return Total + Name.size() <= MaxNames && Components <= MaxComponents; };
  auto Finish = [&](bool Folder, std::string Content, std::string LinkTo = std::string()) {
    if (Folder) Name += '/';
    // Files larger than the extraction's output block end in a part of it
    // (a link has its file's bytes).
    if (LinkTo.empty() && !Content.empty() && Fill > Content.size() && DataTotal + Fill <= MaxData) {
      std::string Big;
      Big.reserve(Fill);
      while (Big.size() < Fill) Big.append(Content, 0, std::min(Content.size(), Fill - Big.size()));
      Content = std::move(Big);
    }
    Fill = 0;
    // The zip and tar writers need a name.
    if (!Name.empty() && Room()) {
      Total += Name.size();
      DataTotal += Content.size();
      Entries.push_back({Name, std::move(Content), false, std::move(LinkTo)});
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
      if (!Open) {
        Fill = (N + 1) * 256;
        continue;
      }
      for (size_t K = 0; K <= N && Room(); ++K, ++Components) Name += LastSep + Last;
    } else if (B & 1) {
      // Files and links so far, which a folder's name never is in either
      // archive.
      std::vector<size_t> Files;
      for (size_t E = 0; E < Entries.size(); ++E)
        if (Entries[E].Name.back() != '/' && Entries[E].Name.back() != '\\') Files.push_back(E);
      const size_t K = (B >> 1) & 0xF;
      if (K == 0 || Files.empty() || Name.empty() || Name.back() == '/' || Name.back() == '\\') {
        Finish(true, "");
        continue;
      }
      // A link takes the bytes of the latest entry of the path its name
      // gives; where that is a folder, the entry is one too.
      const std::string Target = Entries[Files[Files.size() - 1 - (K - 1) % Files.size()]].Name;
      size_t Latest = Entries.size();
      while (LinkPath(Entries[--Latest].Name) != LinkPath(Target)) {
      }
      const std::string& Found = Entries[Latest].Name;
      if (Found.back() == '/' || Found.back() == '\\')
        Finish(true, "");
      else
        Finish(false, Entries[Latest].Data, Target);
    } else {
      const size_t Len = std::min<size_t>((B >> 1) & 0xF, Size - I - 1);
      Finish(false, std::string(reinterpret_cast<const char*>(Data + I + 1), Len));
      I += Len;
    }
  }
  if (Open && Entries.size() < MaxEntries) Finish(false, "");
  return Entries;
}

// Every entry below Dir (relative to the folder At), links never followed,
// one folder open at a time (thousands of levels would exhaust descriptors
// and path lengths); removes the whole tree when Remove. Returns the links
// met, -1 on error.
long WalkTree(int At, const std::string& Dir, bool Remove, TWalkSink* Sink) {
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
    if (Sink) Sink->Listed(Stack.size() - 1, Stack.back().Pending);
    return true;
  };
  long Links = 0;
  bool Ok = Enter(openat(At, Dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC), "");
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
      continue;
    }
    if (Sink) Sink->Met(Fd, Name, St, Stack.size() - 1);
    if (S_ISDIR(St.st_mode)) {
      Ok = Enter(openat(Fd, Name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC), std::move(Name));
    } else {
      Links += S_ISLNK(St.st_mode);
      Ok = !Remove || unlinkat(Fd, Name.c_str(), 0) == 0;
    }
  }
  if (Cur) closedir(Cur);
  if (Ok && Remove) Ok = unlinkat(At, Dir.c_str(), AT_REMOVEDIR) == 0;
  return Ok ? Links : -1;
}

// What the base must hold: node 0 is the base, every other node a name in
// its parent folder. Names are the host's, case and all.
struct TModel {
  enum TKind { Folder, File, Link };
  struct TNode {
    TKind Kind = Folder;
    std::string Bytes;  // a file's data, a link's target
    size_t Parent = 0;
    std::string Name;
    std::map<std::string, size_t> Children;
  };
  static constexpr size_t None = 0;  // the base is nobody's child
  std::vector<TNode> Nodes = std::vector<TNode>(1);

  size_t Find(size_t Parent, const std::string& Name) const {
    const auto It = Nodes[Parent].Children.find(Name);
    return It == Nodes[Parent].Children.end() ? None : It->second;
  }
  size_t Make(size_t Parent, const std::string& Name) {
    Nodes.push_back({Folder, {}, Parent, Name, {}});
    return Nodes[Parent].Children[Name] = Nodes.size() - 1;
  }
  // What stands at N now, nothing below it.
  void Become(size_t N, TKind Kind, std::string Bytes) {
    Nodes[N].Kind = Kind;
    Nodes[N].Bytes = std::move(Bytes);
    Nodes[N].Children.clear();
  }
  std::string PathOf(size_t N) const {
    std::vector<const std::string*> Way;
    for (; N != 0; N = Nodes[N].Parent) Way.push_back(&Nodes[N].Name);
    std::string P = ".";
    for (size_t I = Way.size(); I-- > 0;) P += "/" + *Way[I];
    return Shown(P);
  }
  // Every node below the base, parents first, in an order fixed by the names.
  std::vector<size_t> All() const {
    std::vector<size_t> Order, Todo{0};
    while (!Todo.empty()) {
      const size_t N = Todo.back();
      Todo.pop_back();
      if (N != 0) Order.push_back(N);
      for (auto It = Nodes[N].Children.rbegin(); It != Nodes[N].Children.rend(); ++It) Todo.push_back(It->second);
    }
    return Order;
  }
};

const char* KindName(TModel::TKind K) { return K == TModel::Folder ? "folder" : K == TModel::File ? "file" : "link"; }

// What an entry that was not refused makes, by the rule names follow here,
// not by the library's code: '/' and '\' both separate; empty and "."
// components name nothing; what is left is a path below the base, and
// nothing left names the base itself (a folder entry such as "./" then
// makes nothing). The folders on the way are made; a folder entry makes
// its own path a folder, a file entry makes it a file of its bytes,
// whatever stood there (later entries win). Returns what is wrong with the
// claim that the entry was extracted (no failure was reported), else "".
std::string Apply(TModel& M, const abtest::TEntry& E, bool Folder) {
  std::vector<std::string> Parts;
  for (size_t Start = 0; Start <= E.Name.size();) {
    size_t End = E.Name.find_first_of("/\\", Start);
    if (End == std::string::npos) End = E.Name.size();
    std::string Part = E.Name.substr(Start, End - Start);
    Start = End + 1;
    if (Part == "..") return "an entry with a '..' component was not refused";
    if (!Part.empty() && Part != ".") Parts.push_back(std::move(Part));
  }
  if (Parts.empty()) return Folder ? "" : "a file entry that names the base was not refused";
  size_t N = 0;
  for (size_t I = 0; I < Parts.size(); ++I) {
    const bool Own = I + 1 == Parts.size();
    size_t C = M.Find(N, Parts[I]);
    if (C == TModel::None) {
      C = M.Make(N, Parts[I]);
    } else if (!Own && M.Nodes[C].Kind != TModel::Folder) {
      // Nothing is written through a link, nor is a file given up for a
      // folder on the way: the entry must have been refused.
      return std::string("an entry below the ") + KindName(M.Nodes[C].Kind) + " " + M.PathOf(C) + " was not refused";
    }
    if (Own && !Folder)
      M.Become(C, TModel::File, E.Data);
    else if (M.Nodes[C].Kind != TModel::Folder)
      M.Become(C, TModel::Folder, "");
    N = C;
  }
  return "";
}

// Whether the entry may be refused rather than extracted, by the model as
// it stands before it: its name has a "..", an empty or an absolute part
// (a folder's one closing separator aside), or names the base for a file;
// or what stands on its way is no folder, or what stands at its own name
// is of another kind (a folder for a file, a file for a folder, a link
// for either).
bool MayBeRefused(const TModel& M, const abtest::TEntry& E, bool Folder) {
  std::string Name = E.Name;
  if (Folder) Name.pop_back();
  std::vector<std::string> Parts;
  for (size_t Start = 0; Start <= Name.size();) {
    size_t End = Name.find_first_of("/\\", Start);
    if (End == std::string::npos) End = Name.size();
    std::string Part = Name.substr(Start, End - Start);
    Start = End + 1;
    if (Part.empty() || Part == "..") return true;
    if (Part != ".") Parts.push_back(std::move(Part));
  }
  if (Parts.empty()) return true;
  size_t N = 0;
  for (size_t I = 0; I < Parts.size(); ++I) {
    N = M.Find(N, Parts[I]);
    if (N == TModel::None) return false;
    const TModel::TKind Kind = M.Nodes[N].Kind;
    if (I + 1 < Parts.size()) {
      if (Kind != TModel::Folder) return true;
    } else {
      return Kind == TModel::Link || (Kind == TModel::Folder) != Folder;
    }
  }
  return false;
}

std::string ReadAt(int Fd, const std::string& Name, size_t Limit) {
  std::string Bytes;
  const int F = openat(Fd, Name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (F < 0) return Bytes;
  char Buf[4096];
  ssize_t N;
  while (Bytes.size() <= Limit && (N = read(F, Buf, sizeof Buf)) > 0) Bytes.append(Buf, size_t(N));
  close(F);
  return Bytes;
}

// Holds the tree under the base against the model as the walk meets it:
// the same names in every folder, of the same kinds, files with the same
// bytes, links with the same targets. Lenient (after a run that gave up,
// leaving no telling what it made) judges the links only: each one must be
// one that was put there.
struct TCompare : TWalkSink {
  const TModel& M;
  const bool Strict;
  const std::string Pass;
  static constexpr size_t Unknown = size_t(-1);
  std::vector<size_t> At{0};  // the model's node of each folder on the way down

  TCompare(const TModel& Model, bool S, std::string P) : M(Model), Strict(S), Pass(std::move(P)) {}
  [[noreturn]] void Bad(const std::string& What) const { Fail(What + " (" + Pass + ")"); }

  void Listed(size_t Depth, const std::vector<std::string>& Names) override {
    const size_t N = At[Depth];
    if (!Strict || N == Unknown) return;
    for (const std::string& Name : Names)
      if (M.Find(N, Name) == TModel::None) Bad("a stray name in " + M.PathOf(N) + ": '" + Shown(Name) + "'");
    if (Names.size() == M.Nodes[N].Children.size()) return;
    const std::set<std::string> There(Names.begin(), Names.end());
    for (const auto& [Name, C] : M.Nodes[N].Children)
      if (!There.count(Name)) Bad("the " + std::string(KindName(M.Nodes[C].Kind)) + " " + M.PathOf(C) + " is missing");
  }

  void Met(int Fd, const std::string& Name, const struct stat& St, size_t Depth) override {
    const size_t P = At[Depth];
    size_t N = P == Unknown ? TModel::None : M.Find(P, Name);
    if (S_ISDIR(St.st_mode)) {
      At.resize(Depth + 1);
      At.push_back(N == TModel::None ? Unknown : N);
    }
    const bool IsLink = S_ISLNK(St.st_mode);
    if (N == TModel::None) {
      if (IsLink) Bad("a link under scratch: '" + Shown(Name) + "'");
      return;
    }
    const TModel::TNode& Want = M.Nodes[N];
    if (IsLink != (Want.Kind == TModel::Link))
      Bad(M.PathOf(N) + (IsLink ? " is a link, not the " + std::string(KindName(Want.Kind)) + " it should be"
                                : " is no longer the link put there"));
    if (IsLink) {
      std::string Target(size_t(St.st_size) + 1, '\0');
      const ssize_t Len = readlinkat(Fd, Name.c_str(), Target.data(), Target.size());
      if (Len < 0 || size_t(Len) != Want.Bytes.size() || Target.compare(0, size_t(Len), Want.Bytes) != 0)
        Bad("the link " + M.PathOf(N) + " leads elsewhere now");
      return;
    }
    if (!Strict) return;
    if (Want.Kind == TModel::Folder && !S_ISDIR(St.st_mode)) Bad(M.PathOf(N) + " should be a folder");
    if (Want.Kind != TModel::File) return;
    if (!S_ISREG(St.st_mode)) Bad(M.PathOf(N) + " should be a file");
    if (size_t(St.st_size) != Want.Bytes.size())
      Bad(M.PathOf(N) + " holds " + std::to_string(St.st_size) + " bytes, not its entry's " +
          std::to_string(Want.Bytes.size()));
    if (ReadAt(Fd, Name, Want.Bytes.size()) != Want.Bytes) Bad(M.PathOf(N) + " holds other bytes than its entry");
  }
};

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
    // In memory where the host has it: a deep input makes and removes
    // thousands of folders, and on a busy disk here each removal has taken
    // up to 2 ms, most of the 10 s an input is given.
    const char* Tmp = std::getenv("TMPDIR");
    const char* Dir = Tmp && *Tmp ? Tmp : access("/dev/shm", W_OK | X_OK) == 0 ? "/dev/shm" : "/tmp";
    N->Root = fs::canonical(Dir) / ("archive_folders-" + std::to_string(getpid()));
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

// Everything outside the base; what the base holds is held to the model.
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
}

void CheckScratch(const TWorld& W, const TModel& M, bool Strict, const std::string& Pass) {
  TCompare Compare(M, Strict, Pass);
  if (WalkTree(AT_FDCWD, W.Scratch, false, &Compare) < 0) Fail("the scratch tree cannot be walked (" + Pass + ")");
}

void FreshScratch(const TWorld& W) {
  if (fs::exists(fs::symlink_status(W.Scratch)) && WalkTree(W.Scratch, true) < 0)
    Fail("cannot remove the scratch tree");
  if (mkdir(W.Scratch.c_str(), 0700) != 0) Fail("cannot make the scratch folder");
}

// The folder that holds N, opened from the base one name at a time.
int OpenHolder(const TWorld& W, const TModel& M, size_t N) {
  std::vector<size_t> Way;
  for (size_t P = M.Nodes[N].Parent; P != 0; P = M.Nodes[P].Parent) Way.push_back(P);
  int Fd = open(W.Scratch.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  for (size_t I = Way.size(); I-- > 0 && Fd >= 0;) {
    const int Down = openat(Fd, M.Nodes[Way[I]].Name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    close(Fd);
    Fd = Down;
  }
  return Fd;
}

// Puts a link to the folder outside in place of a folder the first pass
// made, and one to the canary in place of a file, as someone might before
// the installer runs again; Choice picks them.
void PlantLinks(const TWorld& W, TModel& M, uint64_t Choice) {
  const auto Plant = [&](size_t N, const fs::path& Target) {
    const std::string& Name = M.Nodes[N].Name;
    const int Fd = OpenHolder(W, M, N);
    const bool Folder = M.Nodes[N].Kind == TModel::Folder;
    const bool Gone = Fd >= 0 && (Folder ? WalkTree(Fd, Name, true) >= 0 : unlinkat(Fd, Name.c_str(), 0) == 0);
    if (!Gone || symlinkat(Target.c_str(), Fd, Name.c_str()) != 0) Fail("cannot put a link at " + M.PathOf(N));
    close(Fd);
    if (Tracing()) std::fprintf(stderr, "  link at %s to %s\n", M.PathOf(N).c_str(), Target.c_str());
    M.Become(N, TModel::Link, Target.string());
  };
  const auto Of = [&](TModel::TKind Kind) {
    std::vector<size_t> Found;
    for (size_t N : M.All())
      if (M.Nodes[N].Kind == Kind) Found.push_back(N);
    return Found;
  };
  if (const auto Folders = Of(TModel::Folder); !Folders.empty()) Plant(Folders[Choice % Folders.size()], W.Outside);
  if (const auto Files = Of(TModel::File); !Files.empty()) Plant(Files[(Choice >> 32) % Files.size()], W.Canary);
}

// Extracts Archive into a fresh scratch folder, then over itself with the
// links planted; the seconds the extractions took.
double ExtractTwice(TWorld& W, const fs::path& Archive, const std::string& Format,
                    const std::vector<abtest::TEntry>& Entries, uint64_t Choice) {
  FreshScratch(W);
  TOwned<TAbUnZipper> Z(New<TAbUnZipper>(nullptr));
  TAbUnZipper* const Unzipper = Z.get();
  std::vector<bool> Refused;
  int Failures = 0;
  Z->SetExtractOptions({eoCreateDirs, eoRestorePath});
  Z->OnConfirmOverwrite = TAbConfirmOverwriteEvent::Bind([](String&, bool& Confirm) { Confirm = true; });
  Z->OnProcessItemFailure = TAbArchiveItemFailureEvent::Bind(
      [&](TObject*, TAbArchiveItem* Item, TAbProcessType, TAbErrorClass Class, Integer Code) {
        ++Failures;
        // By the item itself: a look-up by name would take one of two
        // entries of the same name for the other.
        Integer I = Unzipper->Count();
        while (I-- > 0 && Unzipper->Items(I) != Item) {
        }
        if (I < 0 || size_t(I) >= Refused.size()) Fail("a failure reported for no entry of the " + Format);
        Refused[size_t(I)] = true;
        if (Tracing())
          std::fprintf(stderr, "  %s refused #%d %.80s: class %d, code %d\n", Format.c_str(), int(I),
                       UTF8Encode(Item->FileName()).c_str(), int(Class), int(Code));
      });
  // A zip entry named with a separator at its end is a folder; a tar entry
  // is one by its type, which the writer gives the names ending in '/'.
  const auto IsFolder = [&](const abtest::TEntry& E) {
    return E.Name.back() == '/' || (Format == "zip" && E.Name.back() == '\\');
  };
  TModel M;
  double Seconds = 0;
  std::string Pass = Format + ", fresh";
  try {
    Z->SetFileName(abtest::LibPath(Archive));
    Z->SetBaseDirectory(abtest::LibPath(W.Scratch));
    if (size_t(Z->Count()) != Entries.size())
      Fail("the " + Format + " lists " + std::to_string(Z->Count()) + " entries of " + std::to_string(Entries.size()));
    for (const bool Again : {false, true}) {
      if (Again) {
        Pass = Format + ", over itself";
        PlantLinks(W, M, Choice);
      }
      Refused.assign(Entries.size(), false);
      const auto Start = std::chrono::steady_clock::now();
      Z->ExtractFiles(u"*");
      Seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
      for (size_t I = 0; I < Entries.size(); ++I) {
        const std::string What = ": #" + std::to_string(I) + " '" + Shown(Entries[I].Name) + "' (" + Pass + ")";
        if (Refused[I]) {
          if (!MayBeRefused(M, Entries[I], IsFolder(Entries[I]))) Fail("an entry that can be extracted was refused" + What);
        } else if (const std::string Why = Apply(M, Entries[I], IsFolder(Entries[I])); !Why.empty()) {
          Fail(Why + What);
        }
      }
      CheckWorld(W, Pass);
      CheckScratch(W, M, true, Pass);
    }
  } catch (const Exception& E) {
    // A run that gives up is no escape, nor a reason to write through a
    // link; what it made before is not known.
    if (Tracing()) std::fprintf(stderr, "  %s: %s\n", Format.c_str(), UTF8Encode(E.Message()).c_str());
    CheckWorld(W, Pass + ", after an exception");
    CheckScratch(W, M, false, Pass + ", after an exception");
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

uint64_t Fnv1a(const uint8_t* Data, size_t Size) {
  uint64_t H = 0xcbf29ce484222325ull;
  for (size_t I = 0; I < Size; ++I) H = (H ^ Data[I]) * 0x100000001b3ull;
  return H;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ProveRemoval(World());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TWorld& W = World();
  const auto Began = std::chrono::steady_clock::now();
  bool AlsoTar = false;
  const std::vector<abtest::TEntry> Entries = Decode(Data, Size, AlsoTar);
  if (Entries.empty()) return 0;
  size_t NameChars = 0;
  for (const abtest::TEntry& E : Entries) {
    NameChars += E.Name.size();
    if (E.Name.size() > 100) AlsoTar = false;
    if (Tracing())
      std::fprintf(stderr, "entry %s (%zu chars, %zu bytes): %.120s\n", E.Name.back() == '/' ? "folder" : "file",
                   E.Name.size(), E.Data.size(), E.Name.c_str());
  }
  const uint64_t Choice = Fnv1a(Data, Size);
  AbOsSeams().MaxHeld = (Data[0] & 2) ? 3 : 0;
  std::ofstream(W.Root / "in.zip", std::ios::binary) << abtest::StoredZip(Entries);
  double Seconds = ExtractTwice(W, W.Root / "in.zip", "zip", Entries, Choice);
  if (AlsoTar) {
    // No data after a folder's header: the reader takes what follows one
    // for the next header.
    std::vector<abtest::TEntry> TarEntries = Entries;
    for (abtest::TEntry& E : TarEntries)
      if (E.Name.back() == '/') E.Data.clear();
    std::ofstream(W.Root / "in.tar", std::ios::binary) << abtest::UstarTar(TarEntries);
    Seconds += ExtractTwice(W, W.Root / "in.tar", "tar", Entries, Choice);
  }
  if (Seconds > BaseSeconds + SecondsPerNameChar * double(NameChars))
    Fail("took " + std::to_string(Seconds) + " s for " + std::to_string(NameChars) + " characters of names");
  if (WalkTree(W.Scratch, true) < 0) Fail("cannot remove the scratch tree");
  if (Tracing())
    std::fprintf(stderr, "input: %.3f s in all\n",
                 std::chrono::duration<double>(std::chrono::steady_clock::now() - Began).count());
  return 0;
}

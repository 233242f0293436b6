// Extraction below a base folder through the unzipper, as the installer
// drives it, over entry names built from a few components, while the
// folders change under it. The input:
//   byte 0      bit 0: also extract the entries as a ustar tar (when every
//               name fits its header); bit 1: each run holds at most three
//               folders open, so that folders are let go and walked to
//               again all the time; bits 2-7: the answers to the overwrite
//               questions, the q-th of a run "no" when bit 2 + q mod 6 is set
//   then ops, one byte each; a byte 0x40-0x7F is a change, 0x80-0xBF a
//   setting, any other one counts by its low six bits:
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
//   0x40-0x7F   a change made just before the entry being built (or the
//               next one) is extracted, to the T-th entry from there,
//               T = (b >> 3) & 7 (counted round): b & 7 is 0: a file
//               planted at its name (and the folders on the way where
//               none stand); 1: the file at its name removed; 5: that file
//               replaced by a link to a file outside; 6 and 7: the same
//               two, made instead when that entry's question comes, the
//               point between its look at the name and its writing; 2, 3,
//               4, which take the next byte's low six bits as L: the folder
//               L levels above its name (the highest when fewer; its own
//               name for a folder entry) removed with all it holds (2),
//               replaced by a new empty folder (3) or by a link to a
//               folder outside (4)
//   0x80-0xBF   a setting of the whole input (the last one counts): bits
//               0-2 H > 0: the process may open nothing more while the run
//               holds H + 1 folders besides its base, which it hears as
//               EMFILE, or as ENFILE where bit 3 is set; bits 4-5: folder
//               times as the system keeps them (0), kept to whole seconds
//               (1) or to hundredths (2) as coarse volumes keep them, or
//               stamps that never change (3), as where times do not follow
//               the names in a folder
// An unfinished last entry is a file without data. At most 32 entries,
// 16 KB of names, 1,024 components, 16 KB of data and 32 changes in all.
// The changes are made from the unzipper's question before each entry, the
// point between two entries, or from the overwrite question. Each archive
// is extracted into a fresh folder, then again over itself, after a link to
// a folder outside and one to a file outside have taken the place of a
// folder and a file it made (picked by the input). What must come of each
// entry, by what stands when it comes: one with a ".." part, one below a
// link or a file, and one at a link are refused; one with an empty or
// absolute part, or where something of the other kind stands, may be;
// every other one is extracted, its folders made where none stand. A file
// entry is asked about exactly when a file stands at its name, planted or
// made before (one the run made and that was removed since is made again
// unasked); "no" leaves that file as it is; a file swapped for a link at
// the question refuses the entry unless the answer is "no". After each run
// the base holds exactly what that makes, each file with its bytes (a hard
// link those of the latest earlier entry of the path its name gives), and
// the links put there as they were; nothing appears or changes beside the
// base. The processor time of the extractions may grow only linearly with
// what they make: it is held to that of walking the tree they leave and a
// little for each entry (the best of three runs of the input, where the
// first is past the bound).
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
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

// Small enough for hundreds of inputs in the few seconds a run gives a
// target; still deep enough for a blow-up to show, and long enough to pass
// the host's path limit with long components.
constexpr size_t MaxEntries = 32;
constexpr size_t MaxNames = 16384;
constexpr size_t MaxComponents = 1024;
constexpr size_t MaxData = 16 << 10;  // a few dozen of the extraction's output blocks
constexpr size_t MaxChanges = 32;
// Processor time, so that a loaded machine slows both sides alike. Here an
// extraction takes a few milliseconds besides half the time of the walk
// that checks what it made, at most, and about 0.35 ms an entry (32
// entries of a few names leave a tree that is walked in no time); one that
// walks each new folder's way again from the base takes 0.4 s for the
// deepest input, ten times the walk.
constexpr double BaseSeconds = 0.05;
constexpr double EntrySeconds = 0.002;
constexpr double WalkRatio = 3;

const std::string LongComponent(200, 'x');
const char* const Alphabet[8] = {"a", "A", "b", "B", ".", "..", "", LongComponent.c_str()};
// The names an escape would leave in a folder above the base.
const char* const Escapees[5] = {"a", "A", "b", "B", LongComponent.c_str()};

bool Tracing() {
  static const bool On = std::getenv("ARCHIVE_FOLDERS_TRACE") != nullptr;
  return On;
}

double CpuSeconds() {
  timespec T;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &T);
  return double(T.tv_sec) + double(T.tv_nsec) * 1e-9;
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

// An entry's name by the rule names follow here: '/' and '\' both
// separate; empty and "." components name nothing; what is left is a path
// below the base (a ".." leaves it).
struct TWay {
  std::vector<std::string> Parts;
  bool Dotdot = false;  // a ".." part
  bool Odd = false;     // an empty part (a folder's one closing separator aside) or a rooted name
};

TWay WayOf(const std::string& Name, bool Folder) {
  TWay W;
  const size_t End = Folder ? Name.size() - 1 : Name.size();
  for (size_t Start = 0; Start <= End;) {
    size_t Cut = Name.find_first_of("/\\", Start);
    if (Cut == std::string::npos || Cut > End) Cut = End;
    std::string Part = Name.substr(Start, Cut - Start);
    Start = Cut + 1;
    if (Part == "..") W.Dotdot = true;
    if (Part.empty()) W.Odd = true;
    if (!Part.empty() && Part != ".") W.Parts.push_back(std::move(Part));
  }
  return W;
}

// What a hard link and the entry it names are matched by: the path of the
// rule above; a name that leaves the base or names it is taken as it stands.
std::string LinkPath(const std::string& Name) {
  if (Name.empty() || Name[0] == '/' || Name[0] == '\\') return Name;
  const TWay W = WayOf(Name, false);
  if (W.Dotdot || W.Parts.empty()) return Name;
  std::string Path;
  for (const std::string& Part : W.Parts) Path += (Path.empty() ? "" : "/") + Part;
  return Path;
}

enum TChangeKind {
  ckPlantFile,
  ckRemoveFile,
  ckRemoveFolder,
  ckNewFolder,
  ckFolderLink,
  ckFileLink,
  ckAskedFileLink,  // made at the question about the entry
  ckAskedRemoveFile
};
const char* const ChangeNames[8] = {"plant a file at",
                                    "remove the file at",
                                    "remove the folder above",
                                    "put a new folder in place of the one above",
                                    "put a link outside in place of the folder above",
                                    "put a link outside in place of the file at",
                                    "at the question, put a link outside in place of the file at",
                                    "at the question, remove the file at"};

struct TChange {
  size_t Before;  // made just before this entry is extracted
  TChangeKind Kind;
  size_t Target;  // the entry whose name it concerns
  size_t Level;   // folders above that name
};

// Made at the question about its target rather than before an entry.
bool Asking(const TChange& C) { return C.Kind == ckAskedFileLink || C.Kind == ckAskedRemoveFile; }

struct TInput {
  std::vector<abtest::TEntry> Entries;
  std::vector<TChange> Changes;  // in the order they are made
  bool AlsoTar = false;
  bool FewHeld = false;
  uint8_t Noes = 0;  // six answers, "no" where set
  Integer HandleRoom = 0;  // folders held when the process may open no more; 0: no such limit
  Integer Refusal = EMFILE;
  Int64 TimeGrain = 0;  // nanoseconds
  bool FrozenStamps = false;
};

TInput Decode(const uint8_t* Data, size_t Size) {
  TInput In;
  std::vector<abtest::TEntry>& Entries = In.Entries;
  if (Size > 0) {
    In.AlsoTar = Data[0] & 1;
    In.FewHeld = Data[0] & 2;
    In.Noes = Data[0] >> 2;
  }
  std::string Name, Last;
  char LastSep = '/';
  size_t Total = 0, Components = 0, DataTotal = 0, Fill = 0;
  bool Open = false;
  const auto Fits = [&](size_t Extra) { return Total + Name.size() + Extra < MaxNames && Components < MaxComponents; };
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
    if (!Name.empty() && Total + Name.size() <= MaxNames && DataTotal + Content.size() <= MaxData) {
      Total += Name.size();
      DataTotal += Content.size();
      Entries.push_back({Name, std::move(Content), false, std::move(LinkTo)});
    }
    Name.clear();
    Last.clear();
    Open = false;
  };
  for (size_t I = 1; I < Size && Entries.size() < MaxEntries; ++I) {
    if ((Data[I] & 0xC0) == 0x80) {
      const Integer Room = Data[I] & 7;
      In.HandleRoom = Room ? Room + 1 : 0;
      In.Refusal = (Data[I] & 8) ? ENFILE : EMFILE;
      const int Times = (Data[I] >> 4) & 3;
      In.TimeGrain = Times == 1 ? 1000000000 : Times == 2 ? 10000000 : 0;
      In.FrozenStamps = Times == 3;
      continue;
    }
    if ((Data[I] & 0xC0) == 0x40) {
      TChange C{Entries.size(), TChangeKind(Data[I] & 7), size_t(Data[I] >> 3) & 7, 0};
      if (C.Kind == ckRemoveFolder || C.Kind == ckNewFolder || C.Kind == ckFolderLink)
        C.Level = I + 1 < Size ? Data[++I] & 0x3F : 0;
      if (In.Changes.size() < MaxChanges) In.Changes.push_back(C);
      continue;
    }
    const uint8_t B = Data[I] & 0x3F;
    if (B < 0x10) {
      LastSep = (B & 8) ? '\\' : '/';
      const std::string Part = Alphabet[B & 7];
      if (!Fits(1 + Part.size())) continue;
      if (Open) Name += LastSep;
      Last = Part;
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
      for (size_t K = 0; K <= N && Fits(1 + Last.size()); ++K, ++Components) Name += LastSep + Last;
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
  // A change after the last entry would come at no point of the run.
  std::vector<TChange> Made;
  for (TChange C : In.Changes)
    if (C.Before < Entries.size()) {
      C.Target = C.Before + C.Target < Entries.size() ? C.Before + C.Target : (C.Before + C.Target) % Entries.size();
      Made.push_back(C);
    }
  In.Changes = std::move(Made);
  return In;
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
  void Remove(size_t N) { Nodes[Nodes[N].Parent].Children.erase(Nodes[N].Name); }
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

// What must come of an entry, by what stands when it comes.
struct TFate {
  std::string MustRefuse;  // why, when it must be refused
  bool MayRefuse = false;
  bool FileThere = false;  // a file entry finds a file at its name: it is asked about
};

TFate Judge(const TModel& M, const TWay& W, bool Folder) {
  TFate F;
  F.MayRefuse = W.Odd;
  if (W.Dotdot) {
    F.MustRefuse = "an entry with a '..' component";
    return F;
  }
  if (W.Parts.empty()) {
    // A folder entry such as "./" makes nothing either way.
    if (Folder)
      F.MayRefuse = true;
    else
      F.MustRefuse = "a file entry that names the base";
    return F;
  }
  size_t N = 0;
  for (size_t I = 0; I < W.Parts.size(); ++I) {
    N = M.Find(N, W.Parts[I]);
    if (N == TModel::None) return F;
    const TModel::TKind Kind = M.Nodes[N].Kind;
    if (I + 1 < W.Parts.size()) {
      // Nothing is written through a link, nor is a file given up for a
      // folder on the way.
      if (Kind != TModel::Folder) {
        F.MustRefuse = std::string("an entry below the ") + KindName(Kind) + " " + M.PathOf(N);
        return F;
      }
    } else if (Kind == TModel::Link) {
      F.MustRefuse = "an entry at the link " + M.PathOf(N);
    } else {
      F.MayRefuse |= (Kind == TModel::Folder) != Folder;
      F.FileThere = !Folder && Kind == TModel::File;
    }
  }
  return F;
}

// What an entry that was extracted makes: the folders on the way where
// none stand; a folder entry makes its own path a folder, a file entry
// makes it a file of its bytes, whatever stood there (later entries win),
// unless Kept (the question was answered "no").
void Apply(TModel& M, const TWay& W, const std::string& Bytes, bool Folder, bool Kept) {
  size_t N = 0;
  for (size_t I = 0; I < W.Parts.size(); ++I) {
    const bool Own = I + 1 == W.Parts.size();
    size_t C = M.Find(N, W.Parts[I]);
    if (C == TModel::None) {
      if (Own && Kept) return;
      C = M.Make(N, W.Parts[I]);
    }
    if (Own && Kept) return;
    if (Own && !Folder)
      M.Become(C, TModel::File, Bytes);
    else if (M.Nodes[C].Kind != TModel::Folder)
      M.Become(C, TModel::Folder, "");
    N = C;
  }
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
    // hundreds of folders, and on a busy disk here each removal has taken
    // up to 2 ms.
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

// The processor seconds the walk took.
double CheckScratch(const TWorld& W, const TModel& M, bool Strict, const std::string& Pass) {
  const double Start = CpuSeconds();
  TCompare Compare(M, Strict, Pass);
  if (WalkTree(AT_FDCWD, W.Scratch, false, &Compare) < 0) Fail("the scratch tree cannot be walked (" + Pass + ")");
  return CpuSeconds() - Start;
}

void FreshScratch(const TWorld& W) {
  if (fs::exists(fs::symlink_status(W.Scratch)) && WalkTree(W.Scratch, true) < 0)
    Fail("cannot remove the scratch tree");
  if (mkdir(W.Scratch.c_str(), 0700) != 0) Fail("cannot make the scratch folder");
}

// The folder N, opened from the base one name at a time, links never followed.
int OpenFolder(const TWorld& W, const TModel& M, size_t N) {
  std::vector<size_t> Way;
  for (size_t P = N; P != 0; P = M.Nodes[P].Parent) Way.push_back(P);
  int Fd = open(W.Scratch.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  for (size_t I = Way.size(); I-- > 0 && Fd >= 0;) {
    const int Down = openat(Fd, M.Nodes[Way[I]].Name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    close(Fd);
    Fd = Down;
  }
  return Fd;
}

// Takes away what stands at N, below it too, and puts a link to Target, a
// new empty folder (Target empty) or nothing (Remove) there.
void Replace(const TWorld& W, TModel& M, size_t N, const fs::path& Target, bool Remove = false) {
  const std::string& Name = M.Nodes[N].Name;
  const int Fd = OpenFolder(W, M, M.Nodes[N].Parent);
  const bool Folder = M.Nodes[N].Kind == TModel::Folder;
  bool Done = Fd >= 0 && (Folder ? WalkTree(Fd, Name, true) >= 0 : unlinkat(Fd, Name.c_str(), 0) == 0);
  if (Done && !Remove)
    Done = Target.empty() ? mkdirat(Fd, Name.c_str(), 0700) == 0 : symlinkat(Target.c_str(), Fd, Name.c_str()) == 0;
  if (!Done) Fail("cannot change " + M.PathOf(N));
  close(Fd);
  if (Tracing())
    std::fprintf(stderr, "  %s %s%s\n", Remove ? "removed" : Target.empty() ? "a new folder at" : "a link at",
                 M.PathOf(N).c_str(), Target.empty() ? "" : (" to " + Target.string()).c_str());
  if (Remove)
    M.Remove(N);
  else
    M.Become(N, Target.empty() ? TModel::Folder : TModel::Link, Target.string());
}

// A file planted at the path, in folders planted where none stand; nothing
// where something other than a folder stands on the way, or anything at
// the name.
void Plant(const TWorld& W, TModel& M, const TWay& Way, const std::string& Bytes) {
  size_t N = 0;
  int Fd = -1;  // N's, once the planting began: a deep chain is made in time linear in its depth
  for (size_t I = 0; I < Way.Parts.size(); ++I) {
    const size_t C = M.Find(N, Way.Parts[I]);
    if (C != TModel::None && (I + 1 == Way.Parts.size() || M.Nodes[C].Kind != TModel::Folder)) break;
    if (C != TModel::None) {
      N = C;
      continue;
    }
    if (Fd < 0) Fd = OpenFolder(W, M, N);
    const bool Own = I + 1 == Way.Parts.size();
    const char* Name = Way.Parts[I].c_str();
    bool Done = Fd >= 0;
    if (Done && Own) {
      const int F = openat(Fd, Name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
      Done = F >= 0 && write(F, Bytes.data(), Bytes.size()) == ssize_t(Bytes.size());
      if (F >= 0) close(F);
    } else if (Done && mkdirat(Fd, Name, 0700) == 0) {
      const int Down = openat(Fd, Name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      close(Fd);
      Fd = Down;
      Done = Fd >= 0;
    } else {
      Done = false;
    }
    N = M.Make(N, Way.Parts[I]);
    if (!Done) Fail("cannot plant " + M.PathOf(N));
    if (Own) M.Become(N, TModel::File, Bytes);
    if (Tracing()) std::fprintf(stderr, "  planted the %s %s\n", Own ? "file" : "folder", M.PathOf(N).c_str());
  }
  if (Fd >= 0) close(Fd);
}

// The node a path leads to through folders, None where nothing does.
size_t NodeAt(const TModel& M, const std::vector<std::string>& Parts, size_t Count) {
  size_t N = 0;
  for (size_t I = 0; I < Count; ++I) {
    if (M.Nodes[N].Kind != TModel::Folder) return TModel::None;
    N = M.Find(N, Parts[I]);
    if (N == TModel::None) return N;
  }
  return N;
}

void MakeChange(const TWorld& W, TModel& M, const TChange& C, const TWay& Way, bool Folder, size_t Index) {
  if (Tracing())
    std::fprintf(stderr, " change %s #%zu: %s #%zu's name, %zu up\n", Asking(C) ? "at" : "before",
                 Asking(C) ? C.Target : C.Before, ChangeNames[C.Kind], C.Target, C.Level);
  if (Way.Dotdot || Way.Parts.empty()) return;
  if (C.Kind == ckPlantFile) {
    Plant(W, M, Way, "planted " + std::to_string(Index) + "\n");
    return;
  }
  if (C.Kind != ckRemoveFolder && C.Kind != ckNewFolder && C.Kind != ckFolderLink) {
    const size_t N = NodeAt(M, Way.Parts, Way.Parts.size());
    const bool Link = C.Kind == ckFileLink || C.Kind == ckAskedFileLink;
    if (N != TModel::None && M.Nodes[N].Kind == TModel::File) Replace(W, M, N, Link ? W.Canary : fs::path(), !Link);
    return;
  }
  const size_t Folders = Folder ? Way.Parts.size() : Way.Parts.size() - 1;
  if (Folders == 0) return;
  const size_t N = NodeAt(M, Way.Parts, Folders - std::min(C.Level, Folders - 1));
  if (N == TModel::None || M.Nodes[N].Kind != TModel::Folder) return;
  Replace(W, M, N, C.Kind == ckFolderLink ? W.Outside : fs::path(), C.Kind == ckRemoveFolder);
}

// Puts a link to the folder outside in place of a folder the first run
// made, and one to the canary in place of a file, as someone might before
// the installer runs again; Choice picks them.
void PlantLinks(const TWorld& W, TModel& M, uint64_t Choice) {
  const auto Of = [&](TModel::TKind Kind) {
    std::vector<size_t> Found;
    for (size_t N : M.All())
      if (M.Nodes[N].Kind == Kind) Found.push_back(N);
    return Found;
  };
  if (const auto Folders = Of(TModel::Folder); !Folders.empty())
    Replace(W, M, Folders[Choice % Folders.size()], W.Outside);
  if (const auto Files = Of(TModel::File); !Files.empty())
    Replace(W, M, Files[(Choice >> 32) % Files.size()], W.Canary);
}

// One extraction run over the base and the model of what it holds: the
// changes made at their points, each entry held to its fate as the next
// one comes.
struct TRun {
  TWorld& W;
  TModel& M;
  const TInput& In;
  const std::vector<TWay>& Ways;
  const std::vector<bool>& Folders;
  const std::string Pass;
  std::vector<TFate> Fates;  // by what stood when each entry came
  std::vector<int> Asked;
  std::vector<bool> Refused, Noes, Swapped;  // Swapped: its file became a link at its question
  size_t Settled = 0, Current = size_t(-1), NextChange = 0, Questions = 0;
  double Aside = 0;  // processor seconds spent here, not in the extraction

  TRun(TWorld& World, TModel& Model, const TInput& Input, const std::vector<TWay>& W, const std::vector<bool>& F,
       std::string P)
      : W(World),
        M(Model),
        In(Input),
        Ways(W),
        Folders(F),
        Pass(std::move(P)),
        Fates(In.Entries.size()),
        Asked(In.Entries.size()),
        Refused(In.Entries.size()),
        Noes(In.Entries.size()),
        Swapped(In.Entries.size()) {}

  std::string What(size_t I) const {
    return ": #" + std::to_string(I) + " '" + Shown(In.Entries[I].Name) + "' (" + Pass + ")";
  }

  void Settle(size_t Upto) {
    for (; Settled < Upto; ++Settled) {
      const size_t I = Settled;
      const TFate& F = Fates[I];
      if (Asked[I] > (F.FileThere ? 1 : 0))
        Fail("asked " + std::to_string(Asked[I]) + " times about a name where " +
             (F.FileThere ? "one file stands" : "no file stands") + What(I));
      if (Refused[I]) {
        if (F.MustRefuse.empty() && !F.MayRefuse && !Swapped[I])
          Fail("an entry that can be extracted was refused" + What(I));
        continue;
      }
      if (!F.MustRefuse.empty()) Fail(F.MustRefuse + " was not refused" + What(I));
      if (Asked[I] != (F.FileThere ? 1 : 0)) Fail("not asked about the file that stands at its name" + What(I));
      const bool Kept = Asked[I] && Noes[I];
      if (Swapped[I] && !Kept) Fail("an entry whose file became a link at its question was not refused" + What(I));
      Apply(M, Ways[I], In.Entries[I].Data, Folders[I], Kept);
    }
  }

  // Entry I comes next: those before it are done.
  void Coming(size_t I) {
    const double Start = CpuSeconds();
    Settle(I);
    for (; NextChange < In.Changes.size() && In.Changes[NextChange].Before <= I; ++NextChange) {
      const TChange& C = In.Changes[NextChange];
      if (!Asking(C)) MakeChange(W, M, C, Ways[C.Target], Folders[C.Target], NextChange);
    }
    Fates[I] = Judge(M, Ways[I], Folders[I]);
    Current = I;
    Aside += CpuSeconds() - Start;
  }

  bool Answer() {
    const double Start = CpuSeconds();
    if (Current >= Asked.size()) Fail("asked about a name outside any entry (" + Pass + ")");
    if (Tracing()) std::fprintf(stderr, "  asked about #%zu\n", Current);
    // Once per question: the entry is asked about once at most.
    if (!Asked[Current]++)
      for (size_t K = 0; K < In.Changes.size(); ++K)
        if (Asking(In.Changes[K]) && In.Changes[K].Target == Current) {
          const TWay& Way = Ways[Current];
          const size_t N = Way.Dotdot ? TModel::None : NodeAt(M, Way.Parts, Way.Parts.size());
          const bool File = N != TModel::None && M.Nodes[N].Kind == TModel::File;
          MakeChange(W, M, In.Changes[K], Ways[Current], Folders[Current], K);
          if (File && In.Changes[K].Kind == ckAskedFileLink) Swapped[Current] = true;
        }
    Noes[Current] = (In.Noes >> (Questions++ % 6)) & 1;
    if (Tracing()) std::fprintf(stderr, "  answered %s\n", Noes[Current] ? "no" : "yes");
    Aside += CpuSeconds() - Start;
    return !Noes[Current];
  }
};

struct TSeconds {
  double Extracting = 0, Walking = 0;
  size_t Entries = 0;  // extracted, in all the runs
};

// Extracts Archive into a fresh scratch folder, then over itself with the
// links planted.
void ExtractTwice(TWorld& W, const fs::path& Archive, const std::string& Format, const TInput& In, uint64_t Choice,
                  TSeconds& Seconds) {
  FreshScratch(W);
  TOwned<TAbUnZipper> Z(New<TAbUnZipper>(nullptr));
  TAbUnZipper* const Unzipper = Z.get();
  TRun* Run = nullptr;
  const auto IndexOf = [&](TAbArchiveItem* Item) {
    // By the item itself: a look-up by name would take one of two entries
    // of the same name for the other.
    Integer I = Unzipper->Count();
    while (I-- > 0 && Unzipper->Items(I) != Item) {
    }
    if (I < 0 || size_t(I) >= In.Entries.size()) Fail("an event for no entry of the " + Format);
    return size_t(I);
  };
  Z->SetExtractOptions({eoCreateDirs, eoRestorePath});
  Z->OnConfirmProcessItem = TAbArchiveItemConfirmEvent::Bind(
      [&](TObject*, TAbArchiveItem* Item, TAbProcessType, bool&) { Run->Coming(IndexOf(Item)); });
  Z->OnConfirmOverwrite = TAbConfirmOverwriteEvent::Bind([&](String&, bool& Confirm) { Confirm = Run->Answer(); });
  Z->OnProcessItemFailure = TAbArchiveItemFailureEvent::Bind(
      [&](TObject*, TAbArchiveItem* Item, TAbProcessType, TAbErrorClass Class, Integer Code) {
        const size_t I = IndexOf(Item);
        Run->Refused[I] = true;
        if (Tracing())
          std::fprintf(stderr, "  %s refused #%zu %.80s: class %d, code %d\n", Format.c_str(), I,
                       UTF8Encode(Item->FileName()).c_str(), int(Class), int(Code));
      });
  // A zip entry named with a separator at its end is a folder; a tar entry
  // is one by its type, which the writer gives the names ending in '/'.
  std::vector<TWay> Ways;
  std::vector<bool> Folders;
  for (const abtest::TEntry& E : In.Entries) {
    Folders.push_back(E.Name.back() == '/' || (Format == "zip" && E.Name.back() == '\\'));
    Ways.push_back(WayOf(E.Name, Folders.back()));
  }
  TModel M;
  std::string Pass = Format + ", fresh";
  try {
    Z->SetFileName(abtest::LibPath(Archive));
    Z->SetBaseDirectory(abtest::LibPath(W.Scratch));
    if (size_t(Z->Count()) != In.Entries.size())
      Fail("the " + Format + " lists " + std::to_string(Z->Count()) + " entries of " +
           std::to_string(In.Entries.size()));
    for (const bool Again : {false, true}) {
      if (Again) {
        Pass = Format + ", over itself";
        PlantLinks(W, M, Choice);
      }
      TRun R(W, M, In, Ways, Folders, Pass);
      Run = &R;
      const double Start = CpuSeconds();
      Z->ExtractFiles(u"*");
      Seconds.Extracting += CpuSeconds() - Start - R.Aside;
      Seconds.Entries += In.Entries.size();
      R.Current = size_t(-1);
      R.Settle(In.Entries.size());
      CheckWorld(W, Pass);
      Seconds.Walking += CheckScratch(W, M, true, Pass);
    }
  } catch (const Exception& E) {
    // A run that gives up is no escape, nor a reason to write through a
    // link; what it made before is not known.
    if (Tracing()) std::fprintf(stderr, "  %s: %s\n", Format.c_str(), UTF8Encode(E.Message()).c_str());
    CheckWorld(W, Pass + ", after an exception");
    CheckScratch(W, M, false, Pass + ", after an exception");
  }
}

// Thousands of levels, past PATH_MAX: the removal must cope.
void ProveRemoval(const TWorld& W) {
  const fs::path Deep = W.Root / "deep";
  int Fd = open(W.Root.c_str(), O_RDONLY | O_DIRECTORY);
  if (mkdirat(Fd, "deep", 0700) != 0) Fail("cannot prove the removal");
  for (int I = 0; I < 2100 && Fd >= 0; ++I) {
    const int Down = openat(Fd, I == 0 ? "deep" : "d", O_RDONLY | O_DIRECTORY);
    close(Fd);
    Fd = Down;
    if (Fd < 0 || mkdirat(Fd, "d", 0700) != 0) Fail("cannot prove the removal");
    if (I % 500 == 0) close(openat(Fd, "f", O_WRONLY | O_CREAT, 0600));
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
  const double Began = CpuSeconds();
  const TInput In = Decode(Data, Size);
  if (In.Entries.empty()) return 0;
  bool AlsoTar = In.AlsoTar;
  for (const abtest::TEntry& E : In.Entries) {
    if (E.Name.size() > 100) AlsoTar = false;
    if (Tracing())
      std::fprintf(stderr, "entry %s (%zu chars, %zu bytes): %.120s\n", E.Name.back() == '/' ? "folder" : "file",
                   E.Name.size(), E.Data.size(), E.Name.c_str());
  }
  const uint64_t Choice = Fnv1a(Data, Size);
  TAbOsSeams& Seams = AbOsSeams();
  Seams.MaxHeld = In.FewHeld ? 3 : 0;
  Seams.HandleRoom = In.HandleRoom;
  Seams.HandleRoomError = In.Refusal;
  Seams.FolderTimeGrain = In.TimeGrain;
  Seams.FrozenStamps = In.FrozenStamps;
  if (Tracing())
    std::fprintf(stderr, "held at most %d, handles for %d, refused with %d, times kept to %lld ns%s\n",
                 int(Seams.MaxHeld), int(In.HandleRoom), int(In.Refusal), (long long)In.TimeGrain,
                 In.FrozenStamps ? ", stamps frozen" : "");
  std::ofstream(W.Root / "in.zip", std::ios::binary) << abtest::StoredZip(In.Entries);
  if (AlsoTar) {
    // No data after a folder's header: the reader takes what follows one
    // for the next header.
    std::vector<abtest::TEntry> TarEntries = In.Entries;
    for (abtest::TEntry& E : TarEntries)
      if (E.Name.back() == '/') E.Data.clear();
    std::ofstream(W.Root / "in.tar", std::ios::binary) << abtest::UstarTar(TarEntries);
  }
  // Processor time still moves with what runs beside (caches, and the file
  // system's locks, are shared): a run past the bound is taken again, and
  // the best of three counts. A walk that grows faster than what it makes
  // is past the bound every time.
  const auto Over = [](const TSeconds& S) {
    return S.Extracting - (BaseSeconds + EntrySeconds * double(S.Entries) + WalkRatio * S.Walking);
  };
  TSeconds Seconds;
  for (int Try = 0; Try < 3 && (Try == 0 || Over(Seconds) > 0); ++Try) {
    TSeconds This;
    ExtractTwice(W, W.Root / "in.zip", "zip", In, Choice, This);
    if (AlsoTar) ExtractTwice(W, W.Root / "in.tar", "tar", In, Choice, This);
    if (Try == 0 || Over(This) < Over(Seconds)) Seconds = This;
  }
  if (Over(Seconds) > 0)
    Fail("the extractions took " + std::to_string(Seconds.Extracting) +
         " s of processor time, walking what they made " +
         std::to_string(Seconds.Walking) + " s");
  if (WalkTree(W.Scratch, true) < 0) Fail("cannot remove the scratch tree");
  if (Tracing())
    std::fprintf(stderr, "input: %.4f s extracting, %.4f s walking, %.4f s in all\n", Seconds.Extracting,
                 Seconds.Walking, CpuSeconds() - Began);
  return 0;
}

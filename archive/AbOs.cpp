#include "AbOs.h"

#include "AbOsPlatform.h"

#include "AbConst.h"
#include "AbExcept.h"
#include "AbUtils.h"

#include <algorithm>
#include <atomic>

namespace {
std::atomic<Cardinal> PinnedAnsi{0}, PinnedOem{0};
}  // namespace

void AbSetCodePages(Cardinal AnsiCodePage, Cardinal OemCodePage) {
  PinnedAnsi = AnsiCodePage;
  PinnedOem = OemCodePage;
}

Cardinal AbAnsiCodePage() {
  Cardinal CP = PinnedAnsi;
  return CP ? CP : Locale().ACP();
}

Cardinal AbOemCodePage() {
  Cardinal CP = PinnedOem;
  return CP ? CP : Locale().OEMCP();
}

Cardinal AbActualCodePage(Cardinal CodePage) {
  if (CodePage == 0) return AbAnsiCodePage();
  if (CodePage == 1) return AbOemCodePage();
  return CodePage;
}

// ---------------------------------------------------------------------------
TAbOsSeams& AbOsSeams() {
  static TAbOsSeams Seams;
  return Seams;
}

Integer AbOsWriteFile(THandle H, Int64 At, const void* Buffer, Integer Count) {
  const Int64 Room = AbOsSeams().FileRoom;
  if (Room >= 0 && At + Count > Room) {
    // What fits is written, and the rest fails as a full volume fails it.
    const Integer Fits = Integer(std::clamp<Int64>(Room - At, 0, Count));
    const Integer Done = Fits > 0 ? std::max(FileWrite(H, Buffer, Fits), 0) : 0;
    if (Done == Fits) AbOsSetLastError(AbOsDiskFull);
    return Done;
  }
  return std::max(FileWrite(H, Buffer, Count), 0);
}

void TAbOsWrittenFile::Create(const String& FileName, Word Mode) {
  inherited::Create(FileName, Mode);
  const TAbOsSeams& Seams = AbOsSeams();
  if (Seams.WriteFolder.empty()) return;
  const String Folder = IncludeTrailingPathDelimiter(AbOsCanonicalPath(Seams.WriteFolder));
  if (!AbOsCanonicalPath(FileName).starts_with(Folder)) return;
  FRoom = Seams.WriteFolderRoom;
  FTake = Seams.WriteFolderTake;
}

Integer TAbOsWrittenFile::WriteSome(const void* Buffer, Integer Count) {
  if (FTake > 0) Count = std::min(Count, FTake);
  if (FRoom < 0) return inherited::Write(Buffer, Count);
  const Int64 At = Position();
  if (At + Count <= FRoom) return inherited::Write(Buffer, Count);
  // What fits is written, and the rest fails as a full volume fails it.
  const Integer Fits = Integer(std::clamp<Int64>(FRoom - At, 0, Count));
  const Integer Done = Fits > 0 ? inherited::Write(Buffer, Fits) : 0;
  if (Done == Fits) AbOsSetLastError(AbOsDiskFull);
  return Done;
}

Integer TAbOsWrittenFile::Write(const void* Buffer, Integer Count) {
  // A write may take less than it is given without failing (Wine's does on
  // a full volume): the rest is written on until the system says why not.
  auto* P = static_cast<const Byte*>(Buffer);
  Integer Done = 0;
  while (Done < Count) {
    AbOsSetLastError(0);
    const Integer N = WriteSome(P + Done, Count - Done);
    if (N <= 0) {
      if (!FRefused) FRefusal = GetLastOSError();
      FRefused = true;
      break;
    }
    Done += N;
  }
  return Done;
}

String TAbOsWrittenFile::RefusalReason() const {
  return FRefusal ? SysErrorMessage(FRefusal) : String(SWriteError);
}

void TAbOsWrittenFile::RaiseRefusal() const {
  throw EWriteError(AbWriteFileS, {AbOsShownPath(FileName()), RefusalReason()});
}

// A folder the run has opened: one per identity, however many spellings
// lead to it.
struct TAbOsSafeFolders::TFolder {
  // Its index, asked at once; its whole id only when another folder shares
  // the index (asking costs more on some systems). Unknown: shared with no
  // other spelling.
  UInt64 Index = 0;
  TAbOsFileId Id;
  bool IdAsked = false;
  intptr_t Handle = AbOsNoFolder;
  bool Pinned = false;  // the base: never let go
  bool Busy = false;    // a file is being written in it: not let go
  bool Passing = false;  // held in FPassed: no walk ended in it yet
  std::list<TFolder*>::iterator HeldAt;
  // Every name in it, by name key, where the run knows them all: a folder
  // it made (only what it made there), or one it listed when it first
  // looked in (where the system lists cheaper than it looks up), with what
  // it made there since. Kept while it is let go, with its stamp as it was
  // then.
  bool Known = false;
  std::unordered_map<String, TAbOsListed> Names;
  bool Listed = false;     // its listing was asked for, whatever came of it
  size_t ListedNames = 0;  // how many names the listing gave
  TAbOsFolderStamp Stamp;  // as it was let go, where Stamped
  bool Stamped = false;
  void Forget() {
    Known = false;
    Listed = false;
    ListedNames = 0;
    std::unordered_map<String, TAbOsListed>().swap(Names);
  }
  void Made(const String& Name, TAbOsPathKind Kind) {
    if (Known) Names.try_emplace(AbOsNameKey(Name), TAbOsListed{Name, String(), Kind});
  }
};

// One spelling of a folder: a name in its parent's spelling. Each path is
// walked one node at a time, so a node costs one name, not a whole path.
struct TAbOsSafeFolders::TNode {
  TNode* Parent = nullptr;
  const String* Name = nullptr;  // the key's own copy
  size_t Length = 0;             // what its full path costs against the system's limit
  TState State = fsUnknown;
  TFolder* Folder = nullptr;  // while inside
  Integer Error = 0;          // why a missing folder could not be reached
};

// The file being written: at its name, or under TempName to replace the
// file at Name when kept.
struct TAbOsSafeFolders::TPending {
  THandle Handle = InvalidFileHandle;
  TFolder* Folder = nullptr;       // the run's folder
  intptr_t Owned = AbOsNoFolder;  // else the caller's own, opened by path
  String Name, TempName;
  String OwnName;  // of the file to replace, as the look-up found it
  intptr_t Dir() const { return Folder ? Folder->Handle : Owned; }
  ~TPending() {
    if (Folder) Folder->Busy = false;
    if (Owned == AbOsNoFolder) return;
    const Cardinal Error = GetLastOSError();
    AbOsCloseFolder(Owned);
    AbOsSetLastError(Integer(Error));
  }
};

namespace {
bool IsRooted(const String& Name) {
  return (!Name.empty() && (Name[0] == u'\\' || Name[0] == u'/')) ||
         (Name.size() >= 3 && Name[1] == u':' && (Name[2] == u'\\' || Name[2] == u'/'));
}

// "C:data": relative to the current folder of that drive, not of the process.
bool OnDriveFolder(const String& Name) {
  return Name.size() >= 2 && Name[1] == u':' && ((Name[0] | 0x20) >= u'a' && (Name[0] | 0x20) <= u'z') &&
         !IsRooted(Name);
}

// Names of plain components below a folder, as the run builds every entry's
// name: no '/', no empty, "." or ".." component; one trailing '\' at most.
bool PlainTail(const String& Name, size_t From) {
  size_t Start = From;
  for (size_t I = From; I <= Name.size(); ++I) {
    if (I < Name.size() && Name[I] != u'\\') {
      if (Name[I] == u'/') return false;
      continue;
    }
    const size_t Len = I - Start;
    // Only the end may follow a '\' directly: a trailing delimiter.
    if (Len == 0 ? I < Name.size() || I == From : Len <= 2 && Name.compare(Start, Len, u"..", Len) == 0)
      return false;
    Start = I + 1;
  }
  return true;
}

// Where the last name of a path begins.
size_t LeafStart(const String& Name) {
  const size_t Cut = Name.find_last_of(u"\\/:");
  return Cut == String::npos ? 0 : Cut + 1;
}

// The folder's stamp, as the test seam may have it.
bool StampOf(intptr_t Handle, TAbOsFolderStamp& Stamp) {
  if (!AbOsSeams().FrozenStamps) return AbOsFolderStampOf(Handle, Stamp);
  Stamp = TAbOsFolderStamp();
  return true;
}

// A folder's path as the system opens it: no trailing delimiter but at a root.
String OpenablePath(const String& Key) {
  if (Key.size() > 1 && Key.back() == u'\\' && Key[Key.size() - 2] != u':') return Key.substr(0, Key.size() - 1);
  return Key;
}
}  // namespace

TAbOsSafeFolders::TAbOsSafeFolders(const String& Base, Integer MaxHeld)
    : FBase(Base),
      FCwd(IncludeTrailingPathDelimiter(AbOsGetCurrentDir())),
      FMaxHeld(std::max(AbOsSeams().MaxHeld > 0 ? AbOsSeams().MaxHeld
                        : MaxHeld > 0             ? MaxHeld
                                                  : AbOsMostHeldFolders(),
                        2)) {
  FRootNode = std::make_unique<TNode>();
  FRoot = FRootNode.get();
  FBaseKey = IncludeTrailingPathDelimiter(Normal(Base.empty() ? String(u".") : Base));
  // The base as the caller spells the names below it, where a plain name
  // after it needs no second look (not after a bare "C:", whose "C:\" is
  // the root).
  const String Prefix = IncludeTrailingPathDelimiter(Base);
  if (!Base.empty() && Normal(Prefix) == FBaseKey && Normal(Prefix + u"x") == FBaseKey + u"x") FBasePrefix = Prefix;
  FRoot->Length = AbOsPathCost(OpenablePath(FBaseKey));
  intptr_t Handle = AbOsNoFolder;
  FRoot->Error = AbOsOpenFolderByPath(OpenablePath(FBaseKey), Handle);
  if (Handle == AbOsNoFolder) {
    FRoot->State = fsMissing;
    return;
  }
  TFolder* F = Adopt(Handle, false);
  // The base is the caller's: held for the whole run, outside the count.
  if (!F->Pinned) {
    FHeld.erase(F->HeldAt);
    F->Pinned = true;
  }
  FRoot->State = fsInside;
  FRoot->Folder = F;
}

TAbOsSafeFolders::~TAbOsSafeFolders() {
  Settle();
  for (auto& F : FFolders)
    if (F->Handle != AbOsNoFolder) AbOsCloseFolder(F->Handle);
}

// The full path of Name, every spelling the platform takes ('/' or '\',
// doubled separators, "." and "..") in one form.
String TAbOsSafeFolders::Normal(const String& Name) const {
  // The base's own spelling followed by plain names: the base's full path
  // is known already.
  if (!FBasePrefix.empty() && Name.size() > FBasePrefix.size() &&
      Name.compare(0, FBasePrefix.size(), FBasePrefix) == 0 && PlainTail(Name, FBasePrefix.size())) {
    String Result;
    Result.reserve(FBaseKey.size() + Name.size() - FBasePrefix.size());
    Result.append(FBaseKey).append(Name, FBasePrefix.size());
    return Result;
  }
  if (IsRooted(Name)) return ExpandFileName(Name);
  // Relative names hang on the folder that was current when the run began,
  // or on the drive's own, as the system takes them.
  if (OnDriveFolder(Name)) {
    const Char Drive = Char(Name[0] & ~0x20);
    auto It = FDriveCwds.find(Drive);
    if (It == FDriveCwds.end())
      It = FDriveCwds.emplace(Drive, AbOsDriveCurrentDir(Name.substr(0, 2))).first;
    if (!It->second.empty()) return ExpandFileName(IncludeTrailingPathDelimiter(It->second) + Name.substr(2));
  }
  return ExpandFileName(FCwd + Name);
}

TAbOsSafeFolders::TNode* TAbOsSafeFolders::Child(TNode* Parent, const String& Name) {
  auto [It, New] = FNodes.try_emplace(TChildKey{Parent, Name});
  if (New) {
    It->second = std::make_unique<TNode>();
    TNode* N = It->second.get();
    N->Parent = Parent;
    N->Name = &It->first.Name;
    N->Length = Parent->Length + 1 + AbOsNameCost(Name);
  }
  return It->second.get();
}

// The node of the folder that the first Length characters of Path name (a
// full path from Normal), null when it is not the base or below it.
TAbOsSafeFolders::TNode* TAbOsSafeFolders::NodeOf(const String& Path, size_t Length) {
  // Entries mostly come folder by folder: the last answer serves again
  // (nodes live as long as the run). In any other order a folder's whole
  // path finds its node at once, not one name at a time down the tree.
  if (FLastNode && Length == FLastFolder.size() && Path.compare(0, Length, FLastFolder) == 0) return FLastNode;
  FLastFolder.assign(Path, 0, Length);
  auto [It, New] = FFolderNodes.try_emplace(FLastFolder, nullptr);
  if (New) It->second = NodeOfPath(FLastFolder);
  FLastNode = It->second;
  return FLastNode;
}

TAbOsSafeFolders::TNode* TAbOsSafeFolders::NodeOfPath(const String& Folder) {
  const String Key = IncludeTrailingPathDelimiter(Folder);
  if (Key.compare(0, FBaseKey.size(), FBaseKey) != 0) return nullptr;
  TNode* N = FRoot;
  for (size_t Start = FBaseKey.size(); Start < Key.size();) {
    const size_t End = Key.find(u'\\', Start);
    N = Child(N, Key.substr(Start, End - Start));
    Start = End + 1;
  }
  return N;
}

bool TAbOsSafeFolders::Held(const TNode* N) const {
  return N->State == fsInside && N->Folder->Handle != AbOsNoFolder;
}

// A folder a walk ends in moves to the front of FHeld; one it passes
// through, to the front of the list it is in.
void TAbOsSafeFolders::Touch(TFolder* F, bool Passing) {
  if (F->Pinned) return;
  if (F->Passing && !Passing) {
    FHeld.splice(FHeld.begin(), FPassed, F->HeldAt);
    F->Passing = false;
    return;
  }
  std::list<TFolder*>& In = F->Passing ? FPassed : FHeld;
  In.splice(In.begin(), In, F->HeldAt);
}

void TAbOsSafeFolders::Hold(TFolder* F, intptr_t Handle, bool Passing) {
  F->Handle = Handle;
  F->Stamped = false;
  F->Passing = Passing;
  std::list<TFolder*>& In = Passing ? FPassed : FHeld;
  In.push_front(F);
  F->HeldAt = In.begin();
  Trim(F);
}

namespace {
// The least recently used folder of In that may be let go: neither busy nor
// Keep (each at most one, so only the last few are looked at).
template <class TFolderT>
TFolderT* LeastUsed(std::list<TFolderT*>& In, const TFolderT* Keep) {
  for (auto It = In.rbegin(); It != In.rend(); ++It)
    if (!(*It)->Busy && *It != Keep) return *It;
  return nullptr;
}
}  // namespace

// Lets go of the folder held longest unused, one a walk only passed
// through first, so that a leaf the entries come back to outlives the chain
// that led to it. False when none may go.
bool TAbOsSafeFolders::LetGoOne(const TFolder* Keep) {
  TFolder* Last = LeastUsed(FPassed, Keep);
  if (!Last) Last = LeastUsed(FHeld, Keep);
  if (!Last) return false;
  (Last->Passing ? FPassed : FHeld).erase(Last->HeldAt);
  LetGo(Last);
  return true;
}

void TAbOsSafeFolders::Trim(const TFolder* Keep) {
  while (Held() > FMaxHeld && LetGoOne(Keep)) {
  }
}

// The process may open no more: half the held folders are let go (Keep
// and a busy one stay), and the run holds no more than what is left from
// now on. False when there was nothing to let go.
bool TAbOsSafeFolders::Relieve(const TFolder* Keep) {
  const Integer Goal = (Held() + 1) / 2;
  Integer Freed = 0;
  while (Freed < Goal && LetGoOne(Keep)) ++Freed;
  if (Freed > 0) FMaxHeld = std::max(Held(), 1);
  return Freed > 0;
}

// Runs Open, an open or creation of the run's that gives 0 or the OS
// error; where the process may open no more, it runs again after held
// folders are let go, as long as there are any.
template <class TOpen>
Integer TAbOsSafeFolders::Opening(const TFolder* Keep, TOpen&& Open) {
  const TAbOsSeams& Seams = AbOsSeams();
  for (;;) {
    const Integer Refusal = Seams.HandleRoomError ? Seams.HandleRoomError : AbOsTooManyOpen;
    const Integer Error = Seams.HandleRoom > 0 && Held() >= Seams.HandleRoom ? Refusal : Open();
    if (Error == 0) return 0;
    if (!AbOsOutOfHandles(Error) || !Relieve(Keep)) {
      AbOsSetLastError(Error);
      return Error;
    }
  }
}

// What the run knows of a folder outlives its handle: the folder is told
// again by its index and a stamp taken now, which neither a folder that
// later takes its id nor a change made in it meanwhile shares. Without them
// it is a stranger to the run from now on: its names go, and a later
// spelling makes a folder anew. A long listing is not kept (the memory
// would grow with what the folders held, not with the entries): such a
// folder's names are looked up one by one from then on.
void TAbOsSafeFolders::LetGo(TFolder* F) {
  if (F->Known && F->ListedNames > MostKeptListed) {
    F->Forget();
    F->Listed = true;
  }
  F->Stamped = F->Index != 0 && StampOf(F->Handle, F->Stamp);
  if (!F->Stamped) {
    F->Forget();
    Unindex(F);
  } else if (!F->IdAsked) {
    Unindex(F);  // its id cannot be asked without a handle
  }
  AbOsCloseFolder(F->Handle);
  F->Handle = AbOsNoFolder;
}

void TAbOsSafeFolders::Unindex(TFolder* F) {
  auto [It, End] = FByIndex.equal_range(F->Index);
  for (; It != End; ++It)
    if (It->second == F) {
      FByIndex.erase(It);
      return;
    }
}

TAbOsSafeFolders::TFolder* TAbOsSafeFolders::Adopt(intptr_t Handle, bool Passing, TFolder* Was) {
  const TAbOsSeams& Seams = AbOsSeams();
  // A whole id, asked once.
  auto Ask = [&](intptr_t H, TAbOsFileId& Id, bool& Asked) {
    if (Asked) return;
    if (!Seams.NoFolderIds) AbOsFolderIdOf(H, Id);
    Asked = true;
  };
  UInt64 Index = 0;
  if (!Seams.NoFolderIds) Index = Seams.OneFolderIndex ? 1 : AbOsFolderIndexOf(Handle);
  TAbOsFileId Id;
  bool IdAsked = false;
  if (Index == 0) {
    // No index: the id alone, where there is one, stands for it.
    Ask(Handle, Id, IdAsked);
    if (Id.Known()) Index = (Id.Volume ^ Id.High ^ Id.Low) | 1;
  }
  // A folder let go is the one at Handle only as it was let go: the same
  // stamp, asked once.
  TAbOsFolderStamp Now;
  bool Stamped = false, HasStamp = false;
  auto Unchanged = [&](const TFolder* F) {
    if (!Stamped) {
      HasStamp = StampOf(Handle, Now);
      Stamped = true;
    }
    return HasStamp && F->Stamped && Now == F->Stamp;
  };
  if (Index != 0) {
    TFolder* Stale = nullptr;
    auto [It, End] = FByIndex.equal_range(Index);
    for (; It != End; ++It) {
      TFolder* F = It->second;
      Ask(F->Handle, F->Id, F->IdAsked);  // indexed without its id: still held
      if (!F->Id.Known()) continue;
      Ask(Handle, Id, IdAsked);
      if (!(Id == F->Id)) continue;
      if (F->Handle != AbOsNoFolder) {
        AbOsCloseFolder(Handle);  // held already, through another spelling
        Touch(F, Passing);
        return F;
      }
      if (Unchanged(F)) {
        Hold(F, Handle, Passing);
        return F;
      }
      Stale = F;  // another folder that took its id, or changed since
      break;
    }
    if (Stale) {
      Stale->Forget();
      Unindex(Stale);
    }
    // The folder this spelling led to before, let go since: its index and
    // its stamp tell it again.
    if (Was && Was->Handle == AbOsNoFolder && !Was->IdAsked && Was->Index == Index && Was != Stale) {
      if (Unchanged(Was)) {
        FByIndex.emplace(Index, Was);
        Hold(Was, Handle, Passing);
        return Was;
      }
      Was->Forget();
    }
  }
  FFolders.push_back(std::make_unique<TFolder>());
  TFolder* F = FFolders.back().get();
  F->Index = Index;
  F->Id = Id;
  F->IdAsked = IdAsked;
  // Without an index or an id it is a stranger to every other folder.
  if (Index != 0) FByIndex.emplace(Index, F);
  Hold(F, Handle, Passing);
  return F;
}

bool TAbOsSafeFolders::Proven(intptr_t Handle) {
  ++FProofs;
  auto RealPath = [](intptr_t H) { return AbOsSeams().NoRealPaths ? String() : AbOsFolderRealPath(H); };
  if (!FCanonicalKnown) {
    FCanonicalKnown = true;
    const String Real = Held(FRoot) ? RealPath(FRoot->Folder->Handle) : String();
    if (!Real.empty()) FCanonicalBase = AbOsNameKey(IncludeTrailingPathDelimiter(Real));
  }
  // No proof to be had: the link is not followed.
  const String Real = FCanonicalBase.empty() ? String() : RealPath(Handle);
  if (Real.empty()) return false;
  const String Key = AbOsNameKey(IncludeTrailingPathDelimiter(Real));
  return Key.compare(0, FCanonicalBase.size(), FCanonicalBase) == 0;
}

// Opens (or with Create, creates) the folder of N in its held parent;
// Passing where the walk goes on below it.
void TAbOsSafeFolders::Enter(TNode* N, bool Create, bool Passing) {
  TFolder* P = N->Parent->Folder;
  const String& Name = *N->Name;
  // The folder this name led to before, let go since; not through a link,
  // which may lead elsewhere now.
  TFolder* Was = N->State == fsInside ? N->Folder : nullptr;
  N->Folder = nullptr;
  N->Error = 0;
  ++FOpens;
  // Where the run knows every name of the parent, one it lacks is not there.
  const bool Unknown = P->Known && !P->Names.count(AbOsNameKey(Name));
  intptr_t Handle = AbOsNoFolder;
  auto Open = [&] { return AbOsOpenFolderIn(P->Handle, Name, Handle); };
  Integer Error = Unknown ? AbOsNotFound : Opening(P, Open);
  if (Error == AbOsNotFound && Create) {
    Error = Opening(P, [&] { return AbOsCreateFolderIn(P->Handle, Name, Handle); });
    if (Error == 0) {
      P->Made(Name, opkFolder);
      TFolder* F = Adopt(Handle, Passing);
      F->Forget();
      F->Known = true;  // made here, inside a held folder: empty and ours
      N->State = fsInside;
      N->Folder = F;
      return;
    }
    // Something stands there now (another spelling of a folder of the run,
    // or whatever appeared meanwhile): judged afresh.
    if (Error == AbOsAlreadyExists) Error = Opening(P, Open);
  }
  if (Error == AbOsLinkAtName) {
    // A link counts only when what it leads to lies in the base.
    Error = Opening(P, [&] { return AbOsOpenLinkedFolderIn(P->Handle, Name, Handle); });
    Was = nullptr;
    if (Error == 0 && !Proven(Handle)) {
      AbOsCloseFolder(Handle);
      N->State = fsOutside;
      return;
    }
  }
  if (Error != 0) {
    N->State = fsMissing;
    N->Error = Error;
    return;
  }
  N->State = fsInside;
  N->Folder = Adopt(Handle, Passing, Was);
}

// Opens the target of Chain (deepest first), every folder of which the run
// reached before, from the held folder P in one step, where the system can
// without following a link or leaving P: coming back to a leaf deep down
// then costs what coming back to one near the top does. False when it
// cannot: the walk goes name by name.
bool TAbOsSafeFolders::Beneath(TFolder* P, const std::vector<TNode*>& Chain) {
  for (const TNode* C : Chain)
    if (C->State != fsInside) return false;
  String Path;
  for (size_t I = Chain.size(); I-- > 0;) {
    Path += *Chain[I]->Name;
    if (I > 0) Path += u'\\';
  }
  intptr_t Handle = AbOsNoFolder;
  if (Opening(P, [&] { return AbOsOpenFolderBeneath(P->Handle, Path, Handle); }) != 0) return false;
  ++FOpens;
  TNode* Target = Chain[0];
  Target->Error = 0;
  Target->Folder = Adopt(Handle, false, Target->Folder);
  return true;
}

// Reaches Target from the nearest folder on its way that is held open, one
// name at a time; Target's state tells how far it got.
void TAbOsSafeFolders::Walk(TNode* Target, bool Create) {
  if (Held(Target)) {
    Touch(Target->Folder, false);
    return;
  }
  // A folder the system cannot take is not begun at all.
  if (AbOsMaxPath() && Target->Length > AbOsMaxPath()) {
    Target->State = fsMissing;
    Target->Folder = nullptr;
    Target->Error = AbOsPathTooLong;
    return;
  }
  std::vector<TNode*> Chain;  // deepest first
  auto Stop = [&](size_t From, const TNode* Why) {
    // What stopped the walk stops every folder below it as well.
    for (size_t I = 0; I < From; ++I) {
      Chain[I]->State = Why->State;
      Chain[I]->Folder = nullptr;
      Chain[I]->Error = Why->Error;
    }
  };
  // Every name below the nearest held folder is looked at, one once found
  // to lead outside too (what stands there may have changed); a walk that
  // finds a held folder on its way removed starts again above it.
  for (;;) {
    Chain.clear();
    TNode* N = Target;
    for (; N != FRoot && !Held(N); N = N->Parent) Chain.push_back(N);
    if (!Held(N)) {
      Stop(Chain.size(), N);
      return;
    }
    Touch(N->Folder, true);
    if (Chain.size() > 1 && Beneath(N->Folder, Chain)) return;
    bool Again = false;
    for (size_t I = Chain.size(); I-- > 0 && !Again;) {
      TFolder* Parent = Chain[I]->Parent->Folder;
      Enter(Chain[I], Create, I > 0);
      if (Chain[I]->State == fsInside) continue;
      // Its folder was removed while the run held it: walked to again.
      Again = Chain[I]->State == fsMissing && Chain[I]->Error == AbOsNotFound && Gone(Parent);
      if (!Again) {
        Stop(I, Chain[I]);
        return;
      }
    }
    if (!Again) return;
  }
}

// Whether the held folder F was removed since the run opened it; if so it
// is let go and forgotten, so that a walk reaches whatever stands at its
// name now. The base, which the run holds to its end, is never forgotten.
bool TAbOsSafeFolders::Gone(TFolder* F) {
  if (F->Pinned || F->Busy || F->Handle == AbOsNoFolder || !AbOsFolderGone(F->Handle)) return false;
  (F->Passing ? FPassed : FHeld).erase(F->HeldAt);
  AbOsCloseFolder(F->Handle);
  F->Handle = AbOsNoFolder;
  F->Stamped = false;
  F->Forget();
  Unindex(F);
  return true;
}

TAbOsPathKind TAbOsSafeFolders::Check(const String& FileName, bool LookUp, String* OwnName, bool Asked) {
  if (OwnName) OwnName->clear();
  const String Name = Normal(FileName);
  const size_t Leaf = LeafStart(Name);
  TNode* N = NodeOf(Name, Leaf);
  if (!N) return opkOutside;
  Walk(N, false);
  if (N->State == fsOutside) return opkOutside;
  if (N->State != fsInside) return opkNoFolder;
  TFolder* F = N->Folder;
  if (Leaf == Name.size()) return opkFolder;
  const String LeafName = Name.substr(Leaf);
  if (!LookUp) {
    // One listing answers for every name of a folder that was there.
    if (!F->Known && !F->Listed) {
      F->Listed = true;
      ++FListings;
      std::vector<TAbOsListed> Entries;
      bool Whole = false;
      Opening(F, [&] {
        Entries.clear();
        Whole = AbOsListFolder(F->Handle, Entries);
        const Integer Error = Integer(GetLastOSError());
        return !Whole && AbOsOutOfHandles(Error) ? Error : 0;
      });
      if (Whole) {
        F->Known = true;
        F->ListedNames = Entries.size();
        for (TAbOsListed& E : Entries) {
          if (!E.ShortName.empty()) F->Names[AbOsNameKey(E.ShortName)] = E;
          F->Names[AbOsNameKey(E.Name)] = std::move(E);
        }
      }
    }
    // A name the run holds for free is created exclusively, which no
    // mistaken record can turn into a replacement. One it holds for taken
    // would have the caller ask or skip, so it is looked at; but a file
    // replaced unasked meets only the rename, which judges what stands
    // there then.
    if (F->Known) {
      const auto It = F->Names.find(AbOsNameKey(LeafName));
      if (It == F->Names.end()) return opkNone;
      if (!Asked && It->second.Kind == opkFile) {
        if (OwnName) *OwnName = It->second.Name;
        return opkFile;
      }
    }
  }
  return KindIn(F, LeafName, OwnName);
}

// What stands at Name in the held folder F, looked at now.
TAbOsPathKind TAbOsSafeFolders::KindIn(TFolder* F, const String& Name, String* OwnName) {
  ++FLookUps;
  TAbOsPathKind Kind = opkNone;
  Opening(F, [&] {
    Kind = AbOsPathKindIn(F->Handle, Name, OwnName);
    const Integer Error = Integer(GetLastOSError());
    return Kind == opkNone && AbOsOutOfHandles(Error) ? Error : 0;
  });
  return Kind;
}

void TAbOsSafeFolders::CreateFolder(const String& Path) {
  const String Name = IncludeTrailingPathDelimiter(Normal(Path));
  TNode* N = NodeOf(Name, Name.size());
  if (!N) {
    AbCreateDirectory(Path);  // the caller's own folder, outside the run's
    return;
  }
  // A folder entry may name a folder the run holds: one removed meanwhile
  // is walked to again, to meet what stands at its name now.
  if (Held(N)) Gone(N->Folder);
  Walk(N, true);
  if (N->State == fsOutside) throw EAbLinkOnDisk();
  if (N->State != fsInside) AbRaiseOsError(N->Error ? N->Error : AbOsNotFound);
}

TAbOsPathKind TAbOsSafeFolders::CheckPath(const String& FileName) {
  const String Name = Normal(FileName);
  intptr_t Folder = AbOsNoFolder;
  if (AbOsOpenFolderByPath(OpenablePath(ExtractFilePath(Name)), Folder) != 0) return opkNoFolder;
  const TAbOsPathKind Kind = AbOsPathKindIn(Folder, ExtractFileName(Name));
  AbOsCloseFolder(Folder);
  return Kind;
}

THandle TAbOsSafeFolders::NewFile(const String& FileName, TAbOsPathKind Found, TAbOsCreateResult& Result,
                                  const String& OwnName) {
  return NewFileIn(FileName, Found, Result, OwnName, false);
}

// NewFile; MakeFolders where the folder the caller found was removed
// meanwhile: it is made again on the way.
THandle TAbOsSafeFolders::NewFileIn(const String& FileName, TAbOsPathKind Found, TAbOsCreateResult& Result,
                                    const String& OwnName, bool MakeFolders) {
  Settle();  // a file neither kept nor dropped is not complete
  Result = ocrFailed;
  if (Found == opkOutside || Found == opkLink) {
    Result = ocrUnsafe;
    return InvalidFileHandle;
  }
  const String Name = Normal(FileName);
  auto P = std::make_unique<TPending>();
  const size_t Leaf = LeafStart(Name);
  P->Name = Name.substr(Leaf);
  P->OwnName = OwnName;
  if (TNode* N = NodeOf(Name, Leaf)) {
    if (AbOsMaxPath() && N->Length + 1 + AbOsNameCost(P->Name) > AbOsMaxPath()) {
      AbOsSetLastError(AbOsPathTooLong);
      return InvalidFileHandle;
    }
    Walk(N, MakeFolders);
    if (N->State == fsOutside) {
      Result = ocrUnsafe;
      return InvalidFileHandle;
    }
    if (N->State != fsInside) {
      AbOsSetLastError(N->Error ? N->Error : AbOsNotFound);
      return InvalidFileHandle;
    }
    P->Folder = N->Folder;
  } else if (Opening(nullptr, [&] { return AbOsOpenFolderByPath(OpenablePath(Name.substr(0, Leaf)), P->Owned); })) {
    return InvalidFileHandle;
  }
  if (Found == opkFolder &&
      (P->Folder ? KindIn(P->Folder, P->Name) : AbOsPathKindIn(P->Owned, P->Name)) != opkFolder) {
    // A file may have taken the folder's place since the caller looked: it
    // is asked about like any file found there.
    AbOsSetLastError(AbOsAlreadyExists);
    Result = ocrTaken;
    return InvalidFileHandle;
  }
  const Integer Error = Opening(P->Folder, [&] {
    P->Handle = Found == opkNone ? AbOsCreateFileIn(P->Dir(), P->Name) : AbOsCreateTempFileIn(P->Dir(), P->TempName);
    return P->Handle == InvalidFileHandle ? Integer(GetLastOSError()) : 0;
  });
  // Its folder was removed while the run held it: the file goes where its
  // name leads now.
  if (Error == AbOsNotFound && P->Folder && !MakeFolders && Gone(P->Folder)) {
    P.reset();
    return NewFileIn(FileName, Found, Result, OwnName, true);
  }
  if (P->Handle == InvalidFileHandle && Found == opkNone && GetLastOSError() == Cardinal(AbOsAlreadyExists))
    Result = ocrTaken;
  if (P->Handle == InvalidFileHandle) return InvalidFileHandle;
  if (P->Folder) {
    P->Folder->Busy = true;
    if (Found == opkNone) P->Folder->Made(P->Name, opkFile);
  }
  Result = ocrCreated;
  const THandle H = P->Handle;
  FPending = std::move(P);
  return H;
}

TAbOsCreateResult TAbOsSafeFolders::KeepFile(THandle H) {
  if (!FPending || FPending->Handle != H) return ocrCreated;
  if (!FPending->TempName.empty()) {
    const Integer Error =
        AbOsReplaceFileIn(FPending->Dir(), H, FPending->TempName, FPending->Name, FPending->OwnName);
    if (Error != 0) {
      AbOsSetLastError(Error);
      return Error == AbOsLinkAtName ? ocrUnsafe : ocrFailed;  // the temporary file goes with DropFile
    }
  }
  FPending.reset();
  return ocrCreated;
}

void TAbOsSafeFolders::DropFile(THandle H) {
  if (FPending && FPending->Handle == H) Settle();
}

void TAbOsSafeFolders::Settle() {
  if (!FPending) return;
  const std::unique_ptr<TPending> P = std::move(FPending);
  const bool Made = P->TempName.empty();
  // A file the run made and removed again is no longer in its folder.
  if (AbOsRemoveFileIn(P->Dir(), Made ? P->Name : P->TempName) == 0 && Made && P->Folder)
    P->Folder->Names.erase(AbOsNameKey(P->Name));
}

void TAbOsSafeFolders::SetFolderTimeAndAttr(const String& Path, Cardinal DosDateTime, Integer Attr) {
  const String Name = IncludeTrailingPathDelimiter(Normal(Path));
  TNode* N = NodeOf(Name, Name.size());
  if (!N) {
    AbOsSetFileDosTime(Path, DosDateTime);
    AbOsSetFileAttr(Path, Attr);
    return;
  }
  Walk(N, false);
  if (N->State == fsInside) AbOsSetFolderTimeAndAttr(N->Folder->Handle, DosDateTime, Attr);
}

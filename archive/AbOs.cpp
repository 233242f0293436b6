#include "AbOs.h"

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
struct TAbOsSafeFolders::TFolder {
  TAbOsFileId Id;
  intptr_t Handle = -1;
  bool Pinned = false;  // the base: never let go
  std::list<TFolder*>::iterator HeldAt;
  bool Fresh = false;                // created by this run
  std::unordered_set<String> Named;  // names met in a fresh folder
};

struct TAbOsSafeFolders::TSpelling {
  TState State = fsMissing;
  TFolder* Folder = nullptr;  // while inside
  Integer Error = 0;          // why a missing folder could not be opened
};

namespace {
String WithoutTrailingDelimiter(const String& Path) {
  String P = Path;
  while (P.size() > 1 && P.back() == u'\\' && P[P.size() - 2] != u':') P.pop_back();
  return P;
}

bool IsAbsolute(const String& Name) { return (!Name.empty() && Name[0] == u'\\') || AbGetPathType(Name) == ptAbsolute; }

// The folder part of a key ending in '\\', and its last component.
String ParentKey(const String& Key, String& Name) {
  const size_t Slash = Key.find_last_of(u'\\', Key.size() - 2);
  Name = Key.substr(Slash + 1, Key.size() - Slash - 2);
  return Key.substr(0, Slash + 1);
}

[[noreturn]] void RaiseUnsafe() { throw EAbException(AbStrRes(AbUnsafeEntryName), AbUnsafeEntryName); }

[[noreturn]] void RaiseOsError(Integer Error) { throw EInOutError(SysErrorMessage(Cardinal(Error)), Error); }
}  // namespace

TAbOsSafeFolders::TAbOsSafeFolders(const String& Base, Integer MaxHeld)
    : FBase(Base), FCwd(IncludeTrailingPathDelimiter(AbOsGetCurrentDir())), FMaxHeld(std::max(MaxHeld, 2)) {
  FBaseKey = IncludeTrailingPathDelimiter(Full(Base));
  auto& Slot = FSpellings[FBaseKey];
  Slot = std::make_unique<TSpelling>();
  intptr_t Handle = -1;
  Slot->Error = AbOsOpenBaseFolder(WithoutTrailingDelimiter(FBaseKey), Handle);
  String Real = Handle != -1 ? AbOsFolderRealPath(Handle) : String();
  FCanonicalBase =
      AbOsNameKey(IncludeTrailingPathDelimiter(Real.empty() ? AbOsCanonicalPath(WithoutTrailingDelimiter(FBaseKey)) : Real));
  if (Handle == -1) return;
  TFolder* F = Adopt(Handle);
  // The base is the caller's: held for the whole run, outside the count.
  if (!F->Pinned) {
    FHeld.erase(F->HeldAt);
    F->Pinned = true;
  }
  Slot->State = fsInside;
  Slot->Folder = F;
}

TAbOsSafeFolders::~TAbOsSafeFolders() {
  for (auto& F : FFolders)
    if (F->Handle != -1) AbOsCloseFolder(F->Handle);
}

String TAbOsSafeFolders::Full(const String& Name) const { return IsAbsolute(Name) ? Name : FCwd + Name; }

bool TAbOsSafeFolders::Below(const String& Key) const {
  if (Key.compare(0, FBaseKey.size(), FBaseKey) != 0) return false;
  // Plain components only: a dot component would walk somewhere else.
  size_t Start = FBaseKey.size();
  while (Start < Key.size()) {
    const size_t End = Key.find(u'\\', Start);
    if (End == String::npos) return false;
    const size_t Len = End - Start;
    if (Len == 0 || (Len == 1 && Key[Start] == u'.') || (Len == 2 && Key[Start] == u'.' && Key[Start + 1] == u'.'))
      return false;
    Start = End + 1;
  }
  return true;
}

void TAbOsSafeFolders::Hold(TFolder* F, intptr_t Handle) {
  F->Handle = Handle;
  FHeld.push_front(F);
  F->HeldAt = FHeld.begin();
  while (Integer(FHeld.size()) > FMaxHeld) {
    // Let go, a folder may change behind the run's back (even for another
    // one of the same id): its names are looked up from now on.
    TFolder* Last = FHeld.back();
    FHeld.pop_back();
    AbOsCloseFolder(Last->Handle);
    Last->Handle = -1;
    Last->Fresh = false;
    Last->Named.clear();
  }
}

TAbOsSafeFolders::TFolder* TAbOsSafeFolders::Adopt(intptr_t Handle) {
  TAbOsFileId Id;
  const bool HasId = AbOsFolderId(Handle, Id);
  if (HasId)
    if (auto It = FById.find(Id); It != FById.end()) {
      TFolder* F = It->second;
      if (F->Handle == -1)
        Hold(F, Handle);
      else
        AbOsCloseFolder(Handle);  // held already, through another spelling
      return F;
    }
  FFolders.push_back(std::make_unique<TFolder>());
  TFolder* F = FFolders.back().get();
  F->Id = Id;
  if (HasId) FById[Id] = F;
  Hold(F, Handle);
  return F;
}

bool TAbOsSafeFolders::Proven(intptr_t Handle) {
  ++FProofs;
  const String Real = AbOsFolderRealPath(Handle);
  if (Real.empty()) return false;
  const String Key = AbOsNameKey(IncludeTrailingPathDelimiter(Real));
  return Key.compare(0, FCanonicalBase.size(), FCanonicalBase) == 0;
}

TAbOsSafeFolders::TSpelling* TAbOsSafeFolders::Resolve(const String& Key) {
  if (auto It = FSpellings.find(Key); It != FSpellings.end()) {
    TSpelling* S = It->second.get();
    if (S->State == fsInside && S->Folder->Handle != -1) {
      if (!S->Folder->Pinned) FHeld.splice(FHeld.begin(), FHeld, S->Folder->HeldAt);
      return S;
    }
    if (S->State == fsOutside || Key == FBaseKey) return S;
    return Reach(Key, S);
  }
  if (!Below(Key)) return nullptr;
  auto& Slot = FSpellings[Key];
  Slot = std::make_unique<TSpelling>();
  return Reach(Key, Slot.get());
}

TAbOsSafeFolders::TSpelling* TAbOsSafeFolders::Reach(const String& Key, TSpelling* S) {
  // Walked from the parent, which is reached (and held) first.
  String Name;
  TSpelling* P = Resolve(ParentKey(Key, Name));
  S->Folder = nullptr;
  S->Error = 0;
  if (P->State != fsInside) {
    S->State = P->State;
    return S;
  }
  intptr_t Handle = -1;
  bool Followed = false;
  const Integer Error = AbOsOpenFolderIn(P->Folder->Handle, Name, Handle, Followed);
  if (Error != 0) {
    S->State = fsMissing;
    S->Error = Error;
    return S;
  }
  if ((Followed || !AbOsOpensWithoutFollowing()) && !Proven(Handle)) {
    AbOsCloseFolder(Handle);
    S->State = fsOutside;
    return S;
  }
  S->State = fsInside;
  S->Folder = Adopt(Handle);
  return S;
}

TAbOsPathKind TAbOsSafeFolders::Check(const String& FileName, bool LookUp) {
  const String Name = Full(FileName);
  const TSpelling* S = Resolve(ExtractFilePath(Name));
  TAbOsPathKind Kind;
  if (!S || S->State == fsOutside)
    Kind = opkOutside;
  else if (S->State == fsMissing)
    Kind = opkNoFolder;
  else if (S->Folder->Fresh && S->Folder->Named.insert(AbOsNameKey(ExtractFileName(Name))).second && !LookUp)
    Kind = opkNone;  // first mention in a folder of this run: nothing of ours there
  else
    Kind = AbOsPathKindIn(S->Folder->Handle, Name);
  FLastChecked = Name;
  FLastKind = Kind;
  return Kind;
}

void TAbOsSafeFolders::CreateFolder(const String& Path) {
  const String Key = IncludeTrailingPathDelimiter(Full(WithoutTrailingDelimiter(Path)));
  TSpelling* S = Resolve(Key);
  if (!S) {
    AbCreateDirectory(Path);  // the caller's own folder, outside the run's
    return;
  }
  if (S->State == fsInside) return;
  if (S->State == fsOutside) RaiseUnsafe();
  if (Key == FBaseKey) RaiseOsError(S->Error ? S->Error : AbOsNotFound);
  String Name;
  const String Parent = ParentKey(Key, Name);
  CreateFolder(Parent);
  TFolder* P = Resolve(Parent)->Folder;
  intptr_t Handle = -1;
  const Integer Error = AbOsCreateFolderIn(P->Handle, Name, Handle);
  if (P->Fresh) P->Named.insert(AbOsNameKey(Name));
  if (Error == 0) {
    TFolder* F = Adopt(Handle);
    F->Fresh = true;  // made here, inside a held folder: empty and ours
    F->Named.clear();
    S->State = fsInside;
    S->Folder = F;
    return;
  }
  if (Error != AbOsAlreadyExists) RaiseOsError(Error);
  // Something stands there now (another spelling of a folder of the run,
  // or whatever appeared meanwhile): judged afresh.
  S = Reach(Key, S);
  if (S->State == fsOutside) RaiseUnsafe();
  if (S->State != fsInside) RaiseOsError(Error);
}

THandle TAbOsSafeFolders::NewFile(const String& FileName, TAbOsCreateResult& Result) {
  const String Name = Full(FileName);
  const TSpelling* S = Resolve(ExtractFilePath(Name));
  const bool Fresh = Name == FLastChecked && FLastKind == opkNone;
  FLastChecked.clear();
  if (S && S->State == fsOutside) {
    Result = ocrUnsafe;
    return InvalidFileHandle;
  }
  if (S && S->State == fsMissing) {
    AbOsSetLastError(S->Error ? S->Error : AbOsNotFound);
    Result = ocrFailed;
    return InvalidFileHandle;
  }
  const intptr_t Folder = S ? S->Folder->Handle : -1;
  const THandle H = Fresh ? AbOsCreateNewFileIn(Folder, Name) : AbOsReplaceFileIn(Folder, Name);
  if (H != InvalidFileHandle)
    Result = ocrCreated;
  else if (GetLastOSError() == Cardinal(Fresh ? AbOsAlreadyExists : AbOsLinkAtName))
    Result = Fresh ? ocrTaken : ocrUnsafe;
  else
    Result = ocrFailed;
  return H;
}

void TAbOsSafeFolders::RemoveFile(const String& FileName) {
  const String Name = Full(FileName);
  const TSpelling* S = Resolve(ExtractFilePath(Name));
  if (!S || S->State == fsInside) AbOsRemoveFileIn(S ? S->Folder->Handle : -1, Name);
}

void TAbOsSafeFolders::SetFolderTimeAndAttr(const String& Path, Cardinal DosDateTime, Integer Attr) {
  const TSpelling* S = Resolve(IncludeTrailingPathDelimiter(Full(WithoutTrailingDelimiter(Path))));
  if (S && S->State == fsInside) {
    AbOsSetFolderTimeAndAttr(S->Folder->Handle, DosDateTime, Attr);
  } else if (!S) {
    AbOsSetFileDosTime(Path, DosDateTime);
    AbOsSetFileAttr(Path, Attr);
  }
}

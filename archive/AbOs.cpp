#include "AbOs.h"

#include "AbUtils.h"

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
namespace {
// Open folder handles one extraction keeps at most; folders past them are
// still proven once, their names are then reached by path.
constexpr Integer MaxOpenFolders = 256;

String WithoutTrailingDelimiter(const String& Path) {
  String P = Path;
  while (P.size() > 1 && P.back() == u'\\' && P[P.size() - 2] != u':') P.pop_back();
  return P;
}
}  // namespace

TAbOsSafeFolders::TAbOsSafeFolders(const String& Base)
    : FBase(Base), FCanonicalBase(IncludeTrailingPathDelimiter(AbOsCanonicalPath(Base))) {}

TAbOsSafeFolders::~TAbOsSafeFolders() {
  for (auto& [Name, F] : FFolders)
    if (F.Handle != -1) AbOsCloseFolder(F.Handle);
}

TAbOsSafeFolders::TFolder* TAbOsSafeFolders::FolderAt(const String& Path) {
  auto [It, Added] = FFolders.try_emplace(Path);
  TFolder& F = It->second;
  if (Added) {
    ++FProofs;
    const String Real = IncludeTrailingPathDelimiter(AbOsCanonicalPath(WithoutTrailingDelimiter(Path)));
    F.Inside = Real.compare(0, FCanonicalBase.size(), FCanonicalBase) == 0;
  }
  if (F.Inside && !F.Exists) {
    F.Exists = AbOsOpenFolder(Path, FOpenHandles < MaxOpenFolders, F.Handle);
    if (F.Handle != -1) ++FOpenHandles;
  }
  return &F;
}

TAbOsPathKind TAbOsSafeFolders::Check(const String& FileName) {
  TFolder* F = Folder(FileName);
  TAbOsPathKind Kind;
  if (!F->Inside)
    Kind = opkOutside;
  else if (!F->Exists)
    Kind = opkNoFolder;
  else if (F->Fresh && F->Named.insert(AbOsNameKey(ExtractFileName(FileName))).second)
    Kind = opkNone;  // first mention in a folder of this run: nothing there
  else
    Kind = AbOsPathKindIn(F->Handle, FileName);
  FLastChecked = FileName;
  FLastKind = Kind;
  return Kind;
}

void TAbOsSafeFolders::CreateFolder(const String& Path) {
  const String Name = WithoutTrailingDelimiter(Path);
  const String Key = IncludeTrailingPathDelimiter(Name);
  if (auto It = FFolders.find(Key); It != FFolders.end() && It->second.Exists) return;
  TFolder* Parent = Folder(Name);
  if (Parent->Inside && !Parent->Exists) {
    CreateFolder(ExtractFilePath(Name));
    Parent = Folder(Name);
  }
  // Outside the base, or the parent did not come about: plain creation, the
  // next Check judges the result.
  if (!Parent->Inside || !Parent->Exists) {
    AbCreateDirectory(Name);
    return;
  }
  intptr_t Handle = -1;
  const Integer Error = AbOsCreateDirIn(Parent->Handle, Name, FOpenHandles < MaxOpenFolders, Handle);
  if (Parent->Fresh) Parent->Named.insert(AbOsNameKey(ExtractFileName(Name)));
  if (Error == AbOsAlreadyExists) {
    // Whatever stands there is judged afresh.
    if (auto It = FFolders.find(Key); It != FFolders.end()) {
      if (It->second.Handle != -1) {
        AbOsCloseFolder(It->second.Handle);
        --FOpenHandles;
      }
      FFolders.erase(It);
    }
    const TFolder* Found = FolderAt(Key);
    if (Found->Exists || !Found->Inside) return;  // outside: Check refuses it
  }
  if (Error != 0) throw EInOutError(SysErrorMessage(Cardinal(Error)), Error);
  // Made by this run inside a proven folder: inside the base by construction.
  TFolder& F = FFolders[Key];
  if (F.Handle != -1) {
    AbOsCloseFolder(F.Handle);
    --FOpenHandles;
  }
  F.Inside = F.Exists = F.Fresh = true;
  F.Named.clear();
  F.Handle = Handle;
  if (Handle != -1) ++FOpenHandles;
}

THandle TAbOsSafeFolders::CreateFile(const String& FileName) {
  auto It = FFolders.find(ExtractFilePath(FileName));
  const intptr_t Handle = It != FFolders.end() && It->second.Inside ? It->second.Handle : -1;
  if (FileName == FLastChecked && FLastKind == opkNone) return AbOsCreateNewFileIn(Handle, FileName);
  return AbOsCreateFileIn(Handle, FileName);
}

#include "AbOs.h"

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

TAbOsSafeFolders::TFolder* TAbOsSafeFolders::Folder(const String& FileName) {
  const String Path = ExtractFilePath(FileName);
  auto [It, Added] = FFolders.try_emplace(Path);
  TFolder& F = It->second;
  if (Added) {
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
  if (!F->Inside) return opkOutside;
  if (!F->Exists) return opkNoFolder;
  return AbOsPathKindIn(F->Handle, FileName);
}

THandle TAbOsSafeFolders::CreateFile(const String& FileName) {
  auto It = FFolders.find(ExtractFilePath(FileName));
  const intptr_t Handle = It != FFolders.end() && It->second.Inside ? It->second.Handle : -1;
  return AbOsCreateFileIn(Handle, FileName);
}

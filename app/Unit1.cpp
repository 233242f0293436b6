#include "Unit1.h"

#include "AppPaths.h"
#include "StdCtrls.h"
#include "SysUtils.h"

#include <chrono>
#include <exception>

#include <shlobj.h>
#include <shobjidl.h>

TForm1* Form1 = nullptr;
const wchar_t* AppShellLibrary = L"shell32.dll";
String HataDurum;

namespace {
const wchar_t* Wide(const String& S) { return reinterpret_cast<const wchar_t*>(S.c_str()); }

String FromWide(const wchar_t* S) {
  String R;
  for (; *S; ++S) R += Char(*S);
  return R;
}

// The shell's desktop folder; False when the shell has none. setup.exe loads
// the shell at its first call, and a shell that fails to load there ends
// the program in the loader's helper: loading it here first fails the step.
bool ShellDesktopFolder(String& AFolder) {
  if (!LoadLibraryW(AppShellLibrary)) return false;
  PIDLIST_ABSOLUTE List = nullptr;
  HWND Owner = Application ? Application->Handle() : nullptr;
  if (FAILED(SHGetSpecialFolderLocation(Owner, CSIDL_DESKTOP, &List)) || !List) return false;
  wchar_t Buffer[261] = {};
  const bool Converted = SHGetPathFromIDListW(List, Buffer) != FALSE;
  CoTaskMemFree(List);
  if (!Converted || !Buffer[0]) return false;
  AFolder = FromWide(Buffer);
  return true;
}

void CheckLinkCall(HRESULT Result, const char16_t* Call) {
  if (!SUCCEEDED(Result)) throw EAppLinkError(u"%s failed (HRESULT $%.8x)", {String(Call), Integer(Result)});
}

template <class I>
struct TComRelease {
  I* Ptr = nullptr;
  ~TComRelease() {
    if (Ptr) Ptr->Release();
  }
};

#ifdef NV_TEST_STEP_SLOWDOWN
// A test build's installation step, NV_TEST_STEP_SLOWDOWN times slower: each
// stretch of it between two item reports, the reports' own work (the label,
// the pumps) in it, is followed by a wait of that many times its length,
// less one, as on a machine that many times slower for setup.exe alone; so
// that the end-to-end measures can be shown a slow installer. No shipped
// build sets it.
std::chrono::steady_clock::time_point SlowMark;
std::chrono::microseconds SlowOwed{0};
void SlowDownStep(bool AStart) {
  using namespace std::chrono;
  auto Now = steady_clock::now();
  if (AStart) SlowOwed = {};
  else SlowOwed += duration_cast<microseconds>(Now - SlowMark) * (NV_TEST_STEP_SLOWDOWN - 1);
  if (SlowOwed >= milliseconds(1)) {
    Sleep(DWORD(duration_cast<milliseconds>(SlowOwed).count()));
    const auto Slept = steady_clock::now();
    // An oversleep is owed back by the next stretches.
    SlowOwed -= duration_cast<microseconds>(Slept - Now);
    Now = Slept;
  }
  SlowMark = Now;
}
#else
void SlowDownStep(bool) {}
#endif
}  // namespace

std::function<String()> AppPayloadFolder = [] { return ExtractFilePath(Application->ExeName()); };
std::function<bool(String&)> AppDesktopLookup = ShellDesktopFolder;
std::function<bool(TFileOpenDialog*, String&)> AppPickFolder = [](TFileOpenDialog* ADialog, String& AFolder) {
  if (!ADialog->Execute()) return false;
  AFolder = ADialog->FileName();
  return true;
};

String SystemDir() {
  wchar_t Buffer[260] = {};
  UINT N = GetSystemDirectoryW(Buffer, 260);
  if (N == 0 || N >= 260) return String();
  return FromWide(Buffer);
}

Integer P_MessageDialog(const String& Caption, const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                        std::initializer_list<String> Captions) {
  TOwned<TForm> Dialog(CreateMessageDialog(Msg, DlgType, Buttons));
  Dialog->SetFormStyle(fsStayOnTop);
  auto Next = Captions.begin();
  for (Integer I = 0; I < Dialog->ComponentCount() && Next != Captions.end(); ++I)
    if (auto* Button = dynamic_cast<TButton*>(Dialog->Components(I))) Button->SetCaption(*Next++);
  Dialog->SetCaption(Caption);
  return Dialog->ShowModal();
}

String GetDesktopFolder(bool& AFound) {
  String Folder;
  AFound = AppDesktopLookup && AppDesktopLookup(Folder) && !Folder.empty();
  return AFound ? Folder : String(SAppNoDesktop);
}

void CreateLink(const String& Target, const String& Args, const String& WorkDir, const String& LinkName) {
  TComRelease<IShellLinkW> Link;
  CheckLinkCall(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                 reinterpret_cast<void**>(&Link.Ptr)),
                u"CoCreateInstance");
  TComRelease<IPersistFile> File;
  CheckLinkCall(Link.Ptr->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&File.Ptr)),
                u"QueryInterface");
  CheckLinkCall(Link.Ptr->SetPath(Wide(Target)), u"SetPath");
  CheckLinkCall(Link.Ptr->SetArguments(Wide(Args)), u"SetArguments");
  CheckLinkCall(Link.Ptr->SetShowCmd(SW_SHOWMINIMIZED), u"SetShowCmd");
  CheckLinkCall(Link.Ptr->SetWorkingDirectory(Wide(WorkDir)), u"SetWorkingDirectory");
  CheckLinkCall(File.Ptr->Save(Wide(LinkName), FALSE), u"Save");
}

// ---------------------------------------------------------------------------
// TForm1

String TForm1::InstallFolder() { return cxButtonEdit_KurulumYolu ? cxButtonEdit_KurulumYolu->Text() : String(); }

void TForm1::SetInstallFolder(const String& AFolder) {
  // The editor's window first: a text set before it exists does not survive
  // its making.
  cxButtonEdit_KurulumYolu->HandleNeeded();
  cxButtonEdit_KurulumYolu->SetText(AFolder);
}

void TForm1::FormCreate(TObject*) {
  HataDurum.clear();
  SetInstallFolder(AppDefaultInstallFolder(SystemDir()));
}

void TForm1::StartWindowDrag() {
  ReleaseCapture();
  SendMessageW(Handle(), WM_SYSCOMMAND, 0xF012, 0);
}

void TForm1::cxGroupBox1MouseDown(TObject*, TMouseButton, TShiftState, Integer, Integer) { StartWindowDrag(); }

void TForm1::dxWizardControlPageMouseDown(TObject*, TMouseButton, TShiftState, Integer, Integer) {
  StartWindowDrag();
}

void TForm1::dxWizardControl1InfoPanelClick(TObject*, bool&) { StartWindowDrag(); }

void TForm1::cxButtonEdit_KurulumYoluPropertiesButtonClick(TObject*, Integer) {
  String Picked;
  if (!AppPickFolder || !AppPickFolder(FileOpenDialog1, Picked)) return;
  const String Text = AppPickedFolderText(Picked);
  // A pick without a path keeps the folder there was.
  if (!Text.empty()) SetInstallFolder(Text);
}

void TForm1::dxWizardControl1ButtonClick(TObject*, TdxWizardControlButtonKind AKind, bool&) {
  if (AKind == wcbkFinish) {
    Close();
  } else if (AKind == wcbkCancel) {
    if (P_MessageDialog(Caption(), SAppConfirmCancel, mtError, {mbOK, mbCancel}, {SAppOk, SAppCancel}) == mrOk) {
      // A running step stops at its next item.
      FCancelConfirmed = true;
      Close();
    }
  }
}

void TForm1::dxWizardControl1PageChanging(TObject*, TdxWizardControlCustomPage* ANewPage, bool& AAllow) {
  if (FStepRunning) {
    // Neither Back nor Next may leave the copying page, or start the step
    // again, while it works; only the step itself moves on.
    AAllow = FMovingToResult && ANewPage == dxWizardControlPage3;
    return;
  }
  if (dxWizardControl1->ActivePage() == dxWizardControlPage1 && ANewPage == dxWizardControlPage2 &&
      InstallFolder().empty()) {
    // Refused whatever closes the dialog.
    P_MessageDialog(Caption(), SAppChooseFolder, mtError, {mbOK}, {SAppOk});
    AAllow = false;
  }
}

void TForm1::dxWizardControl1PageChanged(TObject*) {
  if (dxWizardControl1->ActivePage() != dxWizardControlPage2 || FStepRunning) return;
  RunInstallationStep();
}

void TForm1::dxWizardControl1Click(TObject*) {}

void TForm1::AbUnZipper1ArchiveItemProgress(TObject*, TAbArchiveItem* Item, Byte, bool& Abort) {
  SlowDownStep(false);
  // The messages wait for the shared pump interval and the label for its
  // own, so that the window stays live without repainting at every percent
  // of every entry.
  if (Item && Item != FLabelledItem) {
    FLabelledItem = Item;
    FItemName = Item->FileName();
    FItemNamePending = true;
  }
  ShowItemName(false);
  AbProcessMessagesNow();
  Abort = FCancelConfirmed || (Application && Application->Terminated());
}

void TForm1::ShowItemName(bool AForce) {
  if (!cxLabel4 || !FItemNamePending) return;
  const ULONGLONG Now = GetTickCount64();
  if (!AForce && Now - FItemNameTick < AppItemLabelInterval) return;
  FItemNameTick = Now;
  FItemNamePending = false;
  cxLabel4->SetCaption(FItemName);
}

void TForm1::AbUnZipperProcessItemFailure(TObject*, TAbArchiveItem*, TAbProcessType, TAbErrorClass, Integer) {
  ++FItemFailures;
}

void TForm1::ShowResult(bool ASuccess) {
  cxImage_Basari->SetVisible(ASuccess);
  cxImage_Hata->SetVisible(!ASuccess);
  cxLabel_TamamlanmaDurumu->SetCaption(HataDurum);
  if (ASuccess) dxWizardControl1->Buttons()->Back()->SetEnabled(false);
}

void TForm1::RunInstallationStep() {
  FStepRunning = true;
  FItemFailures = 0;
  FLabelledItem = nullptr;
  FItemName.clear();
  FItemNamePending = false;
  FItemNameTick = 0;
  std::exception_ptr Failure;
  TAbUnZipper* Zipper = nullptr;
  try {
    const String Folder = InstallFolder();
    if (Folder.empty()) throw EAppStepError(u"No installation folder");
    // One level only: a missing parent fails at the base folder below.
    if (!DirectoryExists(Folder)) CreateDir(Folder);
    Zipper = New<TAbUnZipper>(this);
    Zipper->SetExtractOptions({eoCreateDirs, eoRestorePath});
    Zipper->SetFileName(IncludeTrailingPathDelimiter(AppPayloadFolder()) + AppPayloadName);
    Zipper->SetBaseDirectory(Folder);
    Zipper->SetPassword(AppPayloadPassword);
    Zipper->SetArchiveProgressMeter(AbProgressBar2);
    Zipper->SetItemProgressMeter(AbProgressBar1);
    Zipper->OnArchiveItemProgress = TAbArchiveItemProgressEvent(this, &TForm1::AbUnZipper1ArchiveItemProgress);
    Zipper->OnProcessItemFailure = TAbArchiveItemFailureEvent(this, &TForm1::AbUnZipperProcessItemFailure);
    SlowDownStep(true);
    Zipper->ExtractFiles(u"*");
    SlowDownStep(false);
    // The last name and the bars' last positions show through the pause.
    ShowItemName(true);
    AbProcessMessagesNow(true);
    Zipper->CloseArchive();
    if (FCancelConfirmed) throw EAppStepError(u"Cancelled");
    // Entries the archive library skipped (unsafe names, wrong password,
    // damaged data, unwritable files) leave the product incomplete.
    if (FItemFailures > 0) throw EAppStepError(u"%d entries failed", {FItemFailures});
    const String Target = AppLinkTarget(Folder);
    if (!FileExists(Target)) throw EAppStepError(u"%s is missing", {Target});
    bool Found = false;
    const String Desktop = GetDesktopFolder(Found);
    if (!Found) throw EAppStepError(SAppNoDesktop);
    CreateLink(Target, String(), String(), AppLinkFileNameIn(Desktop));
    Sleep(1000);
    HataDurum = SAppSuccess;
    ShowResult(true);
  } catch (...) {
    Failure = std::current_exception();
  }
  // Whatever happened: the unzipper goes and the result page shows.
  try {
    if (Zipper) Zipper->Free();
  } catch (...) {
    if (!Failure) Failure = std::current_exception();
  }
  FMovingToResult = true;
  try {
    dxWizardControl1->SetActivePage(dxWizardControlPage3);
  } catch (...) {
    if (!Failure) Failure = std::current_exception();
  }
  FMovingToResult = false;
  FStepRunning = false;
  if (Failure) {
    HataDurum = SAppFailure;
    ShowResult(false);
  }
}

void TForm1::Published(TPropertyTable& P) {
  P.Property(u"cxGroupBox1", &TForm1::cxGroupBox1, &TForm1::cxGroupBox1);
  P.Property(u"dxWizardControl1", &TForm1::dxWizardControl1, &TForm1::dxWizardControl1);
  P.Property(u"dxWizardControlPage1", &TForm1::dxWizardControlPage1, &TForm1::dxWizardControlPage1);
  P.Property(u"cxLabel1", &TForm1::cxLabel1, &TForm1::cxLabel1);
  P.Property(u"cxButtonEdit_KurulumYolu", &TForm1::cxButtonEdit_KurulumYolu, &TForm1::cxButtonEdit_KurulumYolu);
  P.Property(u"dxWizardControlPage2", &TForm1::dxWizardControlPage2, &TForm1::dxWizardControlPage2);
  P.Property(u"cxLabel2", &TForm1::cxLabel2, &TForm1::cxLabel2);
  P.Property(u"AbProgressBar1", &TForm1::AbProgressBar1, &TForm1::AbProgressBar1);
  P.Property(u"cxLabel3", &TForm1::cxLabel3, &TForm1::cxLabel3);
  P.Property(u"AbProgressBar2", &TForm1::AbProgressBar2, &TForm1::AbProgressBar2);
  P.Property(u"cxLabel4", &TForm1::cxLabel4, &TForm1::cxLabel4);
  P.Property(u"dxWizardControlPage3", &TForm1::dxWizardControlPage3, &TForm1::dxWizardControlPage3);
  P.Property(u"cxLabel_TamamlanmaDurumu", &TForm1::cxLabel_TamamlanmaDurumu, &TForm1::cxLabel_TamamlanmaDurumu);
  P.Property(u"cxImage_Basari", &TForm1::cxImage_Basari, &TForm1::cxImage_Basari);
  P.Property(u"cxImage_Hata", &TForm1::cxImage_Hata, &TForm1::cxImage_Hata);
  P.Property(u"FileOpenDialog1", &TForm1::FileOpenDialog1, &TForm1::FileOpenDialog1);
  P.Property(u"dxSkinController1", &TForm1::dxSkinController1, &TForm1::dxSkinController1);
  P.Property(u"AbUnZipper1", &TForm1::AbUnZipper1, &TForm1::AbUnZipper1);
  P.Method(u"FormCreate", &TForm1::FormCreate);
  P.Method(u"cxGroupBox1MouseDown", &TForm1::cxGroupBox1MouseDown);
  P.Method(u"dxWizardControlPageMouseDown", &TForm1::dxWizardControlPageMouseDown);
  P.Method(u"dxWizardControl1InfoPanelClick", &TForm1::dxWizardControl1InfoPanelClick);
  P.Method(u"cxButtonEdit_KurulumYoluPropertiesButtonClick", &TForm1::cxButtonEdit_KurulumYoluPropertiesButtonClick);
  P.Method(u"dxWizardControl1ButtonClick", &TForm1::dxWizardControl1ButtonClick);
  P.Method(u"dxWizardControl1PageChanging", &TForm1::dxWizardControl1PageChanging);
  P.Method(u"dxWizardControl1PageChanged", &TForm1::dxWizardControl1PageChanged);
  P.Method(u"dxWizardControl1Click", &TForm1::dxWizardControl1Click);
  P.Method(u"AbUnZipper1ArchiveItemProgress", &TForm1::AbUnZipper1ArchiveItemProgress);
}

// ---------------------------------------------------------------------------
namespace {
void Unit1Initialization() { RegisterClass(TForm1::StaticClass()); }
void Unit1Finalization() { HataDurum.clear(); }
}  // namespace

const TdxModule Unit1Module = {u"Unit1", &Unit1Initialization, &Unit1Finalization};

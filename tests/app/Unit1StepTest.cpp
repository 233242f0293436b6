// The installation step over payloads made by independent tools: each case
// of payload, folder and desktop against the result label, the pictures,
// Back, the files written and the shortcut; then runs again after a failure,
// and Next, Back and Cancel pressed while the step works.
#include "AppTestSupport.h"

#include <shlobj.h>
#include <shobjidl.h>

#include <algorithm>
#include <fstream>
#include <map>

namespace {
using namespace apptest;

const char* const ExeEntry = "RavuzaZO/RAVUZAZO.exe";

// Every file and folder under Root: relative name ('/' ends a folder) to
// content.
std::map<std::string, std::string> TreeOf(const fs::path& Root) {
  std::map<std::string, std::string> T;
  if (!fs::exists(Root)) return T;
  for (const auto& E : fs::recursive_directory_iterator(Root)) {
    std::string Rel = fs::relative(E.path(), Root).generic_string();
    if (E.is_directory()) {
      T[Rel + "/"] = "";
    } else {
      std::ifstream In(E.path(), std::ios::binary);
      T[Rel] = std::string(std::istreambuf_iterator<char>(In), {});
    }
  }
  return T;
}

// A shortcut as the shell reads it back, and its stored show command.
struct TLink {
  std::string Target, Arguments, WorkDir;
  Cardinal ShowCmdField = 0;
};

TLink ReadLink(const fs::path& File) {
  TLink L;
  IShellLinkW* Link = nullptr;
  IPersistFile* Persist = nullptr;
  EXPECT_TRUE(SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                         reinterpret_cast<void**>(&Link))));
  if (!Link) return L;
  if (SUCCEEDED(Link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&Persist))) &&
      SUCCEEDED(Persist->Load(File.c_str(), STGM_READ))) {
    wchar_t Buf[MAX_PATH] = {};
    auto Text = [&] { return N(String(Buf, Buf + wcslen(Buf))); };
    if (SUCCEEDED(Link->GetPath(Buf, MAX_PATH, nullptr, 0))) L.Target = Text();
    Buf[0] = 0;
    if (SUCCEEDED(Link->GetArguments(Buf, MAX_PATH))) L.Arguments = Text();
    Buf[0] = 0;
    if (SUCCEEDED(Link->GetWorkingDirectory(Buf, MAX_PATH))) L.WorkDir = Text();
  }
  if (Persist) Persist->Release();
  Link->Release();
  // The header's show command at byte 0x3C (the shell here answers 1 to
  // GetShowCmd whatever the file holds).
  const std::vector<std::uint8_t> Bytes = nv::test::ReadFile(File);
  if (Bytes.size() >= 0x40)
    L.ShowCmdField = Bytes[0x3C] | Bytes[0x3D] << 8 | Bytes[0x3E] << 16 | Cardinal(Bytes[0x3F]) << 24;
  return L;
}

// Runs a callback for each position the step gives one of the form's
// progress bars (the position message reaches the bar as it is sent). The
// step shows every position and entry name at once meanwhile, instead of the
// latest ones at each pump interval.
class TBarWatch {
 public:
  using TCallback = std::function<void(HWND Bar, Integer Position)>;
  explicit TBarWatch(TCallback ACallback)
      : FCallback(std::move(ACallback)), FPumpInterval(AbMessagePumpInterval), FLabelInterval(AppItemLabelInterval) {
    AbMessagePumpInterval = 0;
    AppItemLabelInterval = 0;
    Current() = this;
    FHook = SetWindowsHookExW(WH_CALLWNDPROC, &TBarWatch::Proc, nullptr, GetCurrentThreadId());
  }
  ~TBarWatch() {
    UnhookWindowsHookEx(FHook);
    Current() = nullptr;
    AbMessagePumpInterval = FPumpInterval;
    AppItemLabelInterval = FLabelInterval;
  }
  TBarWatch(const TBarWatch&) = delete;
  TBarWatch& operator=(const TBarWatch&) = delete;

 private:
  static TBarWatch*& Current() {
    static TBarWatch* C = nullptr;
    return C;
  }
  static LRESULT CALLBACK Proc(int Code, WPARAM W, LPARAM L) {
    const auto* M = reinterpret_cast<const CWPSTRUCT*>(L);
    if (Code == HC_ACTION && M->message == PBM_SETPOS && Current()) Current()->FCallback(M->hwnd, Integer(M->wParam));
    return CallNextHookEx(nullptr, Code, W, L);
  }
  TCallback FCallback;
  unsigned FPumpInterval, FLabelInterval;
  HHOOK FHook = nullptr;
};

// Work queued as the user's input is: run at the next message check.
class TPosted {
 public:
  TPosted() : FWnd(AllocateHWnd(TWndMethod::Bind([this](TMessage& M) { Handle(M); }))) {}
  ~TPosted() { DeallocateHWnd(FWnd); }
  TPosted(const TPosted&) = delete;
  TPosted& operator=(const TPosted&) = delete;
  void Post(std::function<void()> Work) {
    FWork.push_back(std::move(Work));
    PostMessageW(FWnd, WM_APP + 47, 0, 0);
  }

 private:
  void Handle(TMessage& M) {
    if (M.Msg != WM_APP + 47) {
      M.Result = DefWindowProcW(FWnd, M.Msg, M.WParam, M.LParam);
      return;
    }
    if (FWork.empty()) return;
    auto Work = std::move(FWork.front());
    FWork.erase(FWork.begin());
    Work();
  }
  HWND FWnd;
  std::vector<std::function<void()>> FWork;
};

class AppStep : public TAppTest {
 protected:
  // A copy of the payload case in the test's folder, so that the test can
  // delete it afterwards.
  void CopyPayload(const std::string& Case) {
    Payload = Dir.Path() / "payload";
    fs::remove_all(Payload);
    fs::create_directories(Payload);
    for (const auto& E : fs::directory_iterator(PayloadCase(Case))) fs::copy(E.path(), Payload / E.path().filename());
    const String Folder = Dir.Folder("payload");
    AppPayloadFolder = [Folder] { return Folder; };
  }
  std::map<std::string, std::string> GoodTree() const { return TreeOf(PayloadCase("tree")); }
  Integer Unzippers() const {
    Integer Count = 0;
    for (Integer I = 0; I < Form->ComponentCount(); ++I)
      if (Form->Components(I)->Is<TAbUnZipper>()) ++Count;
    return Count;
  }
  void ExpectResult(bool Success) {
    EXPECT_EQ(Form->dxWizardControl1->ActivePage(), Form->dxWizardControlPage3);
    const char16_t* Text = Success ? SAppSuccess : SAppFailure;
    EXPECT_EQ(N(Form->cxLabel_TamamlanmaDurumu->Text()), N(Text));
    EXPECT_EQ(N(HataDurum), N(Text));
    EXPECT_EQ(Form->cxImage_Basari->Visible(), Success);
    EXPECT_EQ(Form->cxImage_Hata->Visible(), !Success);
    EXPECT_EQ(Form->dxWizardControl1->Buttons()->Back()->Enabled(), !Success);
    EXPECT_FALSE(Form->StepRunning());
    // The step's own unzipper is gone and holds the payload no more.
    EXPECT_EQ(Unzippers(), 1);
    if (!Payload.empty() && fs::exists(Payload / "Program.zvr")) {
      std::error_code E;
      EXPECT_TRUE(fs::remove(Payload / "Program.zvr", E)) << E.message();
    }
  }
  fs::path Payload;
};

enum TFolderKind { fkNew, fkMissingParent, fkTakenByFolder };
enum TDesktopKind { dkNormal, dkNone, dkUnsavable };
enum TFilesKind { fiTree, fiEmpty, fiTreeWithoutExe, fiNotTheTree };

struct TStepCase {
  const char* Name;
  const char* Payload;
  TFolderKind Folder;
  TDesktopKind Desktop;
  bool Success;
  TFilesKind Files;
};

TEST_F(AppStep, OutcomeByPayloadFolderAndDesktop) {
  const TStepCase Cases[] = {
      {"good", "good", fkNew, dkNormal, true, fiTree},
      {"good through 7zz", "good7z", fkNew, dkNormal, true, fiTree},
      {"missing", "missing", fkNew, dkNormal, false, fiEmpty},
      {"empty", "empty", fkNew, dkNormal, false, fiEmpty},
      {"not a zip", "notzip", fkNew, dkNormal, false, fiEmpty},
      {"wrong password", "wrongpass", fkNew, dkNormal, false, fiNotTheTree},
      {"corrupt entry", "corrupt", fkNew, dkNormal, false, fiNotTheTree},
      {"unsafe names", "unsafe", fkNew, dkNormal, false, fiTree},
      {"no RAVUZAZO.exe", "noexe", fkNew, dkNormal, false, fiTreeWithoutExe},
      {"missing parent", "good", fkMissingParent, dkNormal, false, fiEmpty},
      {"target taken by a folder", "good", fkTakenByFolder, dkNormal, false, fiNotTheTree},
      {"no desktop", "good", fkNew, dkNone, false, fiTree},
      {"unsavable link", "good", fkNew, dkUnsavable, false, fiTree},
  };
  for (const TStepCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    const fs::path Root = Dir.Path() / "case";
    fs::remove_all(Root);
    fs::create_directories(Root);
    fs::remove_all(Desktop);
    fs::create_directories(Desktop);
    HataDurum.clear();
    CopyPayload(C.Payload);
    fs::path Inst = Root / "Kurulum";
    if (C.Folder == fkMissingParent) Inst = Root / "yok" / "alt";
    if (C.Folder == fkTakenByFolder) fs::create_directories(Inst / "RavuzaZO" / "Beni Oku.txt");
    if (C.Desktop == dkNone) AppDesktopLookup = [](String&) { return false; };
    const fs::path LinkFolder = C.Desktop == dkUnsavable ? Root / "olmayan masaustu" : Desktop;
    if (C.Desktop != dkNone)
      AppDesktopLookup = [LinkFolder](String& F) {
        F = W(LinkFolder);
        return true;
      };
    MakeForm();
    TDialogAnswerer Answers({});
    RunStep(IncludeTrailingPathDelimiter(W(Inst)));
    EXPECT_TRUE(Answers.Seen.empty());
    ExpectResult(C.Success);
    EXPECT_TRUE(Exceptions().empty());

    std::map<std::string, std::string> Want = GoodTree();
    const auto Got = TreeOf(Inst);
    switch (C.Files) {
      case fiTree:
        EXPECT_EQ(Got, Want);
        break;
      case fiEmpty:
        EXPECT_TRUE(Got.empty());
        break;
      case fiTreeWithoutExe:
        Want.erase(ExeEntry);
        EXPECT_EQ(Got, Want);
        break;
      case fiNotTheTree:
        EXPECT_NE(Got, Want);
        break;
    }
    if (C.Folder == fkMissingParent) {
      EXPECT_FALSE(fs::exists(Root / "yok"));
    }
    // Nothing lands outside the folder.
    for (const fs::path& P : {Root / "disari.txt", Root / "disari2.txt", fs::path(L"C:\\kok.txt"),
                              fs::path(L"C:\\kok2.txt"), fs::path(L"Z:\\kok2.txt")}) {
      EXPECT_FALSE(fs::exists(P)) << P.string();
    }
    // A shortcut only after a success, and never beside the current folder.
    EXPECT_EQ(LinkExists(), C.Success);
    EXPECT_FALSE(fs::exists(LinkFolder / "RavuzaZO.lnk") && !C.Success);
    EXPECT_FALSE(fs::exists(fs::current_path() / W(u"Masa\u00fcst\u00fc klas\u00f6r\u00fc bulunamad\u0131.")));
    if (C.Success) {
      const TLink L = ReadLink(Desktop / "RavuzaZO.lnk");
      EXPECT_EQ(L.Target, N(W(Inst / "RavuzaZO" / "RAVUZAZO.exe")));
      EXPECT_EQ(L.Arguments, "");
      EXPECT_EQ(L.WorkDir, "");
      EXPECT_EQ(L.ShowCmdField, Cardinal(SW_SHOWMINIMIZED));
    }
    Form.reset();
  }
}

TEST_F(AppStep, AfterAFailureBackAndNextRunItAgainAndASuccessLocksBack) {
  CopyPayload("missing");
  MakeForm();
  const String Folder = Dir.Folder("Kurulum");
  RunStep(Folder);
  ExpectResult(false);
  EXPECT_FALSE(LinkExists());

  CopyPayload("good");
  Form->dxWizardControl1->Buttons()->Back()->Click();
  ExpectResult(true);
  EXPECT_EQ(TreeOf(Dir.Path() / "Kurulum"), GoodTree());
  EXPECT_TRUE(LinkExists());
  // Back does nothing now.
  Form->dxWizardControl1->Buttons()->Back()->Click();
  EXPECT_EQ(Form->dxWizardControl1->ActivePage(), Form->dxWizardControlPage3);
}

// The shell's own desktop lookup, which setup.exe reaches with the shell not
// loaded yet: it finds the desktop, and a shell that cannot load fails the
// step through its report instead of ending the program.
TEST_F(AppStep, ShellDesktopLookupAndAShellThatCannotLoad) {
  String Found;
  ASSERT_TRUE(SavedDesktop(Found));
  EXPECT_FALSE(Found.empty());

  const wchar_t* const Shell = AppShellLibrary;
  AppShellLibrary = L"nv_missing_shell.dll";
  AppDesktopLookup = SavedDesktop;
  String None;
  EXPECT_FALSE(AppDesktopLookup(None));
  CopyPayload("good");
  MakeForm();
  const String Folder = Dir.Folder("Kurulum");
  RunStep(Folder);
  AppShellLibrary = Shell;
  ExpectResult(false);
  EXPECT_EQ(TreeOf(Dir.Path() / "Kurulum"), GoodTree());
  EXPECT_TRUE(Exceptions().empty());
}

TEST_F(AppStep, NextAndBackDuringTheStepChangeNothingAndNothingNests) {
  CopyPayload("good");
  MakeForm();
  TPosted Input;
  std::vector<TdxWizardControlCustomPage*> PagesSeen;
  std::vector<Integer> ArchivePositions;
  bool Posted = false;
  TBarWatch Watch([&](HWND Bar, Integer Pos) {
    if (Bar != Form->AbProgressBar2->Handle()) return;
    ArchivePositions.push_back(Pos);
    if (Posted || Pos == 0) return;
    Posted = true;
    TdxWizardControl* W = Form->dxWizardControl1;
    Input.Post([&, W] {
      W->Buttons()->Next()->Click();
      PagesSeen.push_back(W->ActivePage());
      W->Buttons()->Back()->Click();
      PagesSeen.push_back(W->ActivePage());
      W->GoToNextPage();
      PagesSeen.push_back(W->ActivePage());
    });
  });
  RunStep(Dir.Folder("Kurulum"));
  ExpectResult(true);
  EXPECT_EQ(PagesSeen, (std::vector<TdxWizardControlCustomPage*>(3, Form->dxWizardControlPage2)));
  // One run: the whole-archive bar only went forward.
  EXPECT_TRUE(std::is_sorted(ArchivePositions.begin(), ArchivePositions.end()));
  EXPECT_EQ(ArchivePositions.back(), 100);
  EXPECT_EQ(TreeOf(Dir.Path() / "Kurulum"), GoodTree());
}

TEST_F(AppStep, ConfirmedCancelStopsTheStepAtTheNextItemWithoutAShortcut) {
  CopyPayload("good");
  MakeForm();
  TPosted Input;
  TDialogAnswerer Answers({u"Tamam"});
  bool Posted = false;
  Integer PositionsAfterCancel = 0;
  TBarWatch Watch([&](HWND Bar, Integer Pos) {
    if (Bar != Form->AbProgressBar2->Handle() || Pos == 0) return;
    if (Posted) {
      ++PositionsAfterCancel;
      return;
    }
    Posted = true;
    Input.Post([&] { Form->dxWizardControl1->Buttons()->Cancel()->Click(); });
  });
  RunStep(Dir.Folder("Kurulum"));
  ASSERT_EQ(Answers.Seen.size(), 1u);
  EXPECT_FALSE(Form->Visible());
  ExpectResult(false);
  EXPECT_FALSE(LinkExists());
  // The files written before the cancel stay; the rest never come.
  const auto Got = TreeOf(Dir.Path() / "Kurulum");
  EXPECT_FALSE(Got.empty());
  EXPECT_NE(Got, GoodTree());
  EXPECT_LE(PositionsAfterCancel, 2);
  EXPECT_FALSE(fs::exists(Dir.Path() / "Kurulum" / "RavuzaZO" / "RAVUZAZO.exe"));
}

TEST_F(AppStep, ItemLabelNamesEachEntryWhileItIsWritten) {
  CopyPayload("good");
  MakeForm();
  const fs::path Inst = Dir.Path() / "Kurulum";
  std::vector<std::string> Names;
  bool ExeNamedWhileWritten = false;
  TBarWatch Watch([&](HWND Bar, Integer Pos) {
    const std::string Label = N(Form->cxLabel4->Text());
    if (Bar == Form->AbProgressBar2->Handle() && Pos > 0 && (Names.empty() || Names.back() != Label))
      Names.push_back(Label);
    if (Bar == Form->AbProgressBar1->Handle() && Pos > 0 && Pos < 100 && Label == ExeEntry &&
        fs::exists(Inst / "RavuzaZO" / "RAVUZAZO.exe"))
      ExeNamedWhileWritten = true;
  });
  EXPECT_EQ(N(Form->cxLabel4->Text()), "");
  RunStep(Dir.Folder("Kurulum"));
  ExpectResult(true);
  EXPECT_TRUE(ExeNamedWhileWritten);
  // After each entry the label names it: the entries with bytes to write,
  // in archive order (the empty bos.dat reports no progress of its own).
  const std::vector<std::string> Files = {"RavuzaZO/Beni Oku.txt", ExeEntry, "RavuzaZO/Data/tablo.bin",
                                          "RavuzaZO/Raporlar/sablon.txt"};
  std::vector<std::string> FileNames;
  for (const std::string& Name : Names)
    if (!Name.empty() && Name.back() != '/') FileNames.push_back(Name);
  EXPECT_EQ(FileNames, Files);
}

TEST_F(AppStep, AtTheUsualPaceTheBarsEndFullAndTheLabelNamesTheLastEntry) {
  CopyPayload("good");
  MakeForm();
  RunStep(Dir.Folder("Kurulum"));
  ExpectResult(true);
  // Positions and names shown at the pump times only, the last ones always.
  EXPECT_EQ(SendMessageW(Form->AbProgressBar2->Handle(), PBM_GETPOS, 0, 0), 100);
  EXPECT_EQ(Form->AbProgressBar2->Position(), 100);
  const std::string Label = N(Form->cxLabel4->Text());
  EXPECT_EQ(Label.rfind("RavuzaZO/", 0), 0u) << Label;
}
}  // namespace

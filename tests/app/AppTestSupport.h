// Shared by the installer's window tests: the main form made from its
// stored description, a folder of its own per test, the payload fixtures,
// an answerer of message dialogs and a recorder of the form's drags.
#pragma once

#include "AppPaths.h"
#include "Dialogs.h"
#include "Forms.h"
#include "NvForegroundTurn.h"
#include "NvTestFiles.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "Unit1.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace apptest {

namespace fs = std::filesystem;

inline std::vector<String>& Exceptions() {
  static std::vector<String> L;
  return L;
}

inline std::string N(const String& S) { return UTF8Encode(S); }
inline String W(const fs::path& P) {
  const std::u16string S = P.u16string();
  return String(S.begin(), S.end());
}

// Pumps messages until Cond holds or the time is up.
template <class F>
bool PumpUntil(F Cond, int TimeoutMs = 5000) {
  const ULONGLONG End = GetTickCount64() + ULONGLONG(TimeoutMs);
  while (!Cond()) {
    Application->ProcessMessages();
    if (Cond()) break;
    if (GetTickCount64() > End) return false;
    Sleep(2);
  }
  return true;
}
inline void Pump(int Ms = 50) {
  PumpUntil([] { return false; }, Ms);
}

// The folder a payload case of the fixture lies in ("good", "missing", ...).
inline fs::path PayloadCase(const std::string& Name) { return nv::test::FixtureDir("app_payloads") / Name; }

// A folder of its own for one test, removed afterwards.
class TTestDir {
 public:
  TTestDir() {
    const auto* Info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string Name = std::string(Info->test_suite_name()) + "_" + Info->name();
    for (char& C : Name)
      if (C == '/') C = '_';
    FPath = fs::temp_directory_path() / "nv_app_tests" / (Name + "_" + std::to_string(GetCurrentProcessId()));
    std::error_code E;
    fs::remove_all(FPath, E);
    fs::create_directories(FPath);
  }
  ~TTestDir() {
    std::error_code E;
    // Read-only files and folders made by a test go too.
    for (auto It = fs::recursive_directory_iterator(FPath, E); !E && It != fs::recursive_directory_iterator();
         It.increment(E))
      fs::permissions(It->path(), fs::perms::owner_all, fs::perm_options::add, E);
    fs::remove_all(FPath, E);
  }
  const fs::path& Path() const { return FPath; }
  // The path as a folder text, with its trailing "\".
  String Folder(const std::string& Sub = "") const {
    return IncludeTrailingPathDelimiter(W(Sub.empty() ? FPath : FPath / Sub));
  }

 private:
  fs::path FPath;
};

// A message dialog as the user saw it.
struct TSeenDialog {
  String Caption;
  String Text;
  std::vector<String> Buttons;
  bool Topmost = false;
  bool HasIcon = false;
  bool ErrorIcon = false;
};

// Answers each message dialog of this thread, in turn, with the button of
// the given caption; an empty answer closes the dialog from its frame.
class TDialogAnswerer {
 public:
  explicit TDialogAnswerer(std::vector<String> Answers) : FAnswers(std::move(Answers)) {
    Current() = this;
    FTimer = SetTimer(nullptr, 0, 15, &TDialogAnswerer::Tick);
  }
  ~TDialogAnswerer() {
    KillTimer(nullptr, FTimer);
    Current() = nullptr;
  }
  TDialogAnswerer(const TDialogAnswerer&) = delete;
  TDialogAnswerer& operator=(const TDialogAnswerer&) = delete;

  std::vector<TSeenDialog> Seen;

 private:
  static TDialogAnswerer*& Current() {
    static TDialogAnswerer* C = nullptr;
    return C;
  }
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    if (TDialogAnswerer* A = Current()) A->Look();
  }
  static BOOL CALLBACK Found(HWND Wnd, LPARAM L) {
    wchar_t Class[64] = {};
    GetClassNameW(Wnd, Class, 64);
    if (IsWindowVisible(Wnd) && std::wstring(Class) == L"TMessageForm") *reinterpret_cast<HWND*>(L) = Wnd;
    return TRUE;
  }
  void Look() {
    HWND Wnd = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &TDialogAnswerer::Found, LPARAM(&Wnd));
    if (!Wnd || Wnd == FAnswered) return;
    auto* Form = dynamic_cast<TMessageForm*>(FindControl(Wnd));
    if (!Form) return;
    TSeenDialog D;
    D.Caption = Form->Caption();
    D.Text = Form->Message() ? Form->Message()->Caption() : String();
    D.Topmost = (GetWindowLongPtrW(Wnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    TButton* Answer = nullptr;
    const String Wanted = Seen.size() < FAnswers.size() ? FAnswers[Seen.size()] : String();
    for (Integer I = 0; I < Form->ComponentCount(); ++I) {
      if (auto* B = dynamic_cast<TButton*>(Form->Components(I))) {
        D.Buttons.push_back(B->Caption());
        if (!Answer && !Wanted.empty() && B->Caption() == Wanted) Answer = B;
      } else if (auto* Image = dynamic_cast<TImage*>(Form->Components(I))) {
        D.HasIcon = !Image->Picture()->Icon()->Empty();
        // The error icon: the same image the system gives for IDI_HAND.
        ICONINFO Mine{}, Error{};
        HICON Sys = LoadIconW(nullptr, IDI_HAND);
        if (D.HasIcon && GetIconInfo(Image->Picture()->Icon()->Handle(), &Mine) && GetIconInfo(Sys, &Error)) {
          BITMAP A{}, B{};
          GetObjectW(Mine.hbmColor ? Mine.hbmColor : Mine.hbmMask, sizeof A, &A);
          GetObjectW(Error.hbmColor ? Error.hbmColor : Error.hbmMask, sizeof B, &B);
          D.ErrorIcon = A.bmWidth == B.bmWidth && A.bmHeight == B.bmHeight;
          for (HBITMAP H : {Mine.hbmColor, Mine.hbmMask, Error.hbmColor, Error.hbmMask})
            if (H) DeleteObject(H);
        }
      }
    }
    Seen.push_back(D);
    FAnswered = Wnd;
    if (Answer) Answer->Click();
    else PostMessageW(Wnd, WM_CLOSE, 0, 0);
  }

  std::vector<String> FAnswers;
  UINT_PTR FTimer = 0;
  HWND FAnswered = nullptr;
};

// Records the WM_SYSCOMMAND messages a form's window receives and keeps
// them from starting the system's move loop.
class TDragRecorder {
 public:
  explicit TDragRecorder(TForm* AForm) : FForm(AForm), FOld(AForm->WindowProc) {
    FForm->WindowProc = TWndMethod::Bind([this](TMessage& M) {
      if (M.Msg == WM_SYSCOMMAND) {
        Commands.push_back({M.WParam, M.LParam});
        return;
      }
      FOld(M);
    });
  }
  ~TDragRecorder() { FForm->WindowProc = FOld; }
  TDragRecorder(const TDragRecorder&) = delete;
  TDragRecorder& operator=(const TDragRecorder&) = delete;
  std::vector<std::pair<WPARAM, LPARAM>> Commands;

 private:
  TForm* FForm;
  TWndMethod FOld;
};

// The main form made from "TFORM1" and shown, with the payload, desktop and
// folder-pick functions pointed at the test's own places until it goes.
class TAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Exceptions().clear();
    SavedPayload = AppPayloadFolder;
    SavedDesktop = AppDesktopLookup;
    SavedPick = AppPickFolder;
    Desktop = Dir.Path() / "Desktop";
    fs::create_directories(Desktop);
    UsePayload("good");
    AppDesktopLookup = [this](String& F) {
      F = W(Desktop);
      return true;
    };
    AppPickFolder = [](TFileOpenDialog*, String&) { return false; };
  }
  void TearDown() override {
    Form.reset();
    AppPayloadFolder = SavedPayload;
    AppDesktopLookup = SavedDesktop;
    AppPickFolder = SavedPick;
  }
  void UsePayload(const std::string& Case) {
    const String Folder = IncludeTrailingPathDelimiter(W(PayloadCase(Case)));
    AppPayloadFolder = [Folder] { return Folder; };
  }
  TForm1* MakeForm() {
    Form.reset(New<TForm1>(Application));
    Form->Show();
    Pump(20);
    return Form.get();
  }
  // The folder page's Next with the given folder text: runs the whole step.
  void RunStep(const String& AFolder) {
    Form->cxButtonEdit_KurulumYolu->SetText(AFolder);
    Form->dxWizardControl1->Buttons()->Next()->Click();
  }
  bool LinkExists() const { return fs::exists(Desktop / "RavuzaZO.lnk"); }

  nv::test::TForegroundTurn Turn;
  TTestDir Dir;
  fs::path Desktop;
  TOwned<TForm1> Form;
  std::function<String()> SavedPayload;
  std::function<bool(String&)> SavedDesktop;
  std::function<bool(TFileOpenDialog*, String&)> SavedPick;
};

}  // namespace apptest

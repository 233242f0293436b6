// setup.exe's whole run over its own module list with its main form, which
// holds every kind of control the installer has: the form and each of its
// components go after the message loop ends and before the first module
// stops, that is while every module still runs.
#include "Forms.h"
#include "SetupModules.h"
#include "Unit1.h"
#include "dxCoreClasses.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

namespace {
// Started last, so stopped first: its stop is the first of all.
bool ProbeStopped = false;
void ProbeStop() { ProbeStopped = true; }
const TdxModule ProbeModule = {u"Probe", nullptr, &ProbeStop};

struct TFreed {
  std::string Name;
  bool LoopEnded;
  bool ModulesStopping;
};

TEST(SetupRun, TheFormGoesAfterTheLoopAndBeforeTheFirstModuleStops) {
  std::vector<const TdxModule*> Modules = SetupModules();
  Modules.push_back(&ProbeModule);
  std::vector<TFreed> Freed;
  std::set<std::string> Watched, Classes;
  TcxFreeNotificator* Watch = nullptr;
  const int Code = RunSetupProgram(Modules, [&] {
    Application->CreateForm(ClassOf<TForm1>(), Form1);
    Watch = New<TcxFreeNotificator>(nullptr);
    Watch->OnFreeNotification = TcxFreeNotificationEvent::Bind([&](TComponent* C) {
      Freed.push_back({UTF8Encode(C->Name()), Application && Application->Terminated(), ProbeStopped});
    });
    Watch->AddSender(Form1);
    Watched.insert(UTF8Encode(Form1->Name()));
    for (Integer I = 0; I < Form1->ComponentCount(); ++I) {
      TComponent* C = Form1->Components(I);
      Watch->AddSender(C);
      Watched.insert(UTF8Encode(C->Name()));
      Classes.insert(UTF8Encode(C->ClassName()));
    }
    // Closing the main form ends the loop, as Finish does.
    PostMessageW(Form1->Handle(), WM_CLOSE, 0, 0);
  });
  ASSERT_NE(Watch, nullptr);
  Watch->Free();
  EXPECT_EQ(Code, 0);
  EXPECT_TRUE(ProbeStopped);
  // Every kind of component the installer's form has.
  EXPECT_EQ(Classes, (std::set<std::string>{"TAbProgressBar", "TAbUnZipper", "TFileOpenDialog", "TcxButtonEdit",
                                            "TcxGroupBox", "TcxImage", "TcxLabel", "TdxSkinController",
                                            "TdxWizardControl", "TdxWizardControlPage"}));
  std::set<std::string> Gone;
  for (const TFreed& F : Freed) {
    Gone.insert(F.Name);
    EXPECT_TRUE(F.LoopEnded) << F.Name;
    EXPECT_FALSE(F.ModulesStopping) << F.Name;
  }
  EXPECT_EQ(Gone, Watched);
}

// Standard error taken over for a run: what the program writes there.
class TStdErrCapture {
 public:
  TStdErrCapture() : FSaved(GetStdHandle(STD_ERROR_HANDLE)) {
    SECURITY_ATTRIBUTES Sa{sizeof(Sa), nullptr, FALSE};
    CreatePipe(&FRead, &FWrite, &Sa, 1 << 16);
    SetStdHandle(STD_ERROR_HANDLE, FWrite);
  }
  ~TStdErrCapture() {
    SetStdHandle(STD_ERROR_HANDLE, FSaved);
    CloseHandle(FRead);
    CloseHandle(FWrite);
  }
  // All written so far.
  const std::string& Text() {
    DWORD Ready = 0;
    while (PeekNamedPipe(FRead, nullptr, 0, nullptr, &Ready, nullptr) && Ready > 0) {
      std::string Chunk(Ready, '\0');
      DWORD Got = 0;
      if (!ReadFile(FRead, Chunk.data(), Ready, &Got, nullptr)) break;
      FText.append(Chunk, 0, Got);
    }
    return FText;
  }

 private:
  HANDLE FSaved, FRead = nullptr, FWrite = nullptr;
  std::string FText;
};

// The capture of the failing run under way: a box shown reads what standard
// error held by then.
TStdErrCapture* RunErr = nullptr;

// What a failing run told: its code, standard error, the messages shown
// and what standard error held when each was shown (the line must come
// first: where no box can be shown, the box's call never returns).
struct TFailedRun {
  int Code;
  std::string StdErr;
  std::vector<std::string> Shown, StdErrAtShow;
};

TFailedRun RunFailing(std::span<const TdxModule* const> AModules, const std::function<void()>& ACreateForms) {
  TFailedRun R{};
  auto SavedShow = AppShowFailure;
  TStdErrCapture Err;
  RunErr = &Err;
  AppShowFailure = [&](const String& M) {
    R.Shown.push_back(UTF8Encode(M));
    R.StdErrAtShow.push_back(Err.Text());
  };
  R.Code = RunSetupProgram(AModules, ACreateForms);
  R.StdErr = Err.Text();
  RunErr = nullptr;
  AppShowFailure = SavedShow;
  return R;
}

bool Started = false, Stopped = false;
const TdxModule StartedModule = {u"Started", [] { Started = true; }, [] { Stopped = true; }};
// A message of two lines, as a system error's: one line on standard error.
const TdxModule RaisesException = {u"Exception", [] { throw EAppStepError(u"Sürücü yok.\r\nEkran"); }, nullptr};
const TdxModule RaisesStdException = {u"StdException", [] { throw std::runtime_error("no room"); }, nullptr};
const TdxModule RaisesInteger = {u"Integer", [] { throw 42; }, nullptr};
const TdxModule RaisesOnStop = {u"Stop", nullptr, [] { throw EAppStepError(u"still held"); }};

// A module that fails to start, whatever it raises: no form is made, the
// modules started before it stop, and the reason is both on standard error
// (where it is all a harness or a console gets when no box can be shown)
// and in the box.
TEST(SetupRun, AStartThatFailsSaysWhyOnStandardErrorAndToTheUser) {
  const struct {
    const TdxModule* Failing;
    std::string Line, Shown;
  } Cases[] = {
      {&RaisesException, "setup: the modules could not start: EAppStepError: Sürücü yok. Ekran\n", "Sürücü yok.\r\nEkran"},
      {&RaisesStdException, "setup: the modules could not start: no room\n", "no room"},
      {&RaisesInteger, "setup: the modules could not start: An exception of an unknown kind\n",
       "An exception of an unknown kind"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Shown);
    Started = Stopped = false;
    bool FormsMade = false;
    const TdxModule* Modules[] = {&StartedModule, C.Failing};
    const TFailedRun R = RunFailing(Modules, [&] { FormsMade = true; });
    EXPECT_EQ(R.Code, 1);
    EXPECT_EQ(R.StdErr, C.Line);
    EXPECT_EQ(R.Shown, std::vector<std::string>{C.Shown});
    EXPECT_EQ(R.StdErrAtShow, std::vector<std::string>{C.Line});
    EXPECT_FALSE(FormsMade);
    EXPECT_TRUE(Started && Stopped);
  }
}

// A main form that cannot be made: the line on standard error, the
// application's handler told, every module stopped.
TEST(SetupRun, AMainFormThatFailsSaysWhyOnStandardError) {
  Stopped = false;
  std::vector<String> Handled;
  std::vector<std::string> StdErrAtHandled;
  const TdxModule* Modules[] = {SetupModules().front(), &StartedModule};
  const TFailedRun R = RunFailing(Modules, [&] {
    Application->OnException = TExceptionEvent::Bind([&](TObject*, Exception* E) {
      Handled.push_back(E->Message());
      StdErrAtHandled.push_back(RunErr->Text());
    });
    throw EAppStepError(u"Pencere yapılamadı");
  });
  const std::string Line = "setup: the main form failed: EAppStepError: Pencere yapılamadı\n";
  EXPECT_EQ(R.Code, 1);
  EXPECT_EQ(R.StdErr, Line);
  EXPECT_EQ(Handled, std::vector<String>{u"Pencere yapılamadı"});
  // The handler shows the box: the line is written before it.
  EXPECT_EQ(StdErrAtHandled, std::vector<std::string>{Line});
  EXPECT_TRUE(R.Shown.empty());
  EXPECT_TRUE(Stopped);
}

// A module that fails to stop after a run that went well.
TEST(SetupRun, AStopThatFailsSaysWhy) {
  const TdxModule* Modules[] = {SetupModules().front(), &RaisesOnStop};
  const TFailedRun R = RunFailing(Modules, [] {});
  EXPECT_EQ(R.Code, 1);
  EXPECT_EQ(R.StdErr, "setup: the modules could not stop: EAppStepError: still held\n");
  EXPECT_EQ(R.Shown, std::vector<std::string>{"still held"});
  EXPECT_EQ(R.StdErrAtShow, std::vector<std::string>{R.StdErr});
}

// A form without a stored description whose freeing raises once it is
// otherwise gone.
class TFormThatFailsToGo : public TForm {
  NV_CLASS(TFormThatFailsToGo, TForm)
 public:
  void Create(TComponent* AOwner) override { CreateNew(AOwner); }
  String Why;

 protected:
  void Destroy() override {
    const String Reason = Why;
    inherited::Destroy();
    throw EAppStepError(Reason);
  }
};

// Forms that cannot be freed: the reason of the first that fails (the last
// made, as the application frees its forms) written once and then shown,
// and every other form still freed before the first module stops, while the
// skins and painters its controls use are there.
TEST(SetupRun, FormsThatCannotBeFreedSayWhyAndTheOthersStillGoFirst) {
  std::vector<const TdxModule*> Modules = SetupModules();
  Modules.push_back(&ProbeModule);
  ProbeStopped = false;
  std::vector<TFreed> Freed;
  TcxFreeNotificator* Watch = nullptr;
  const TFailedRun R = RunFailing(Modules, [&] {
    Watch = New<TcxFreeNotificator>(nullptr);
    Watch->OnFreeNotification = TcxFreeNotificationEvent::Bind(
        [&](TComponent* C) { Freed.push_back({UTF8Encode(C->Name()), false, ProbeStopped}); });
    const auto Make = [&](TForm* F, const char16_t* Name) {
      F->SetName(Name);
      Watch->AddSender(F);
    };
    Make(New<TForm>(Application), u"First");
    auto* Failing = New<TFormThatFailsToGo>(Application);
    Failing->Why = u"Kapanmadı";
    Make(Failing, u"Failing");
    Make(New<TForm>(Application), u"Middle");
    auto* Last = New<TFormThatFailsToGo>(Application);
    Last->Why = u"Pencere kaldı";
    Make(Last, u"Last");
  });
  ASSERT_NE(Watch, nullptr);
  Watch->Free();
  const std::string Line = "setup: the forms could not be freed: EAppStepError: Pencere kaldı\n";
  EXPECT_EQ(R.Code, 1);
  EXPECT_EQ(R.StdErr, Line);
  EXPECT_EQ(R.Shown, std::vector<std::string>{"Pencere kaldı"});
  EXPECT_EQ(R.StdErrAtShow, std::vector<std::string>{Line});
  EXPECT_TRUE(ProbeStopped);
  std::vector<std::string> Gone;
  for (const TFreed& F : Freed) {
    Gone.push_back(F.Name);
    EXPECT_FALSE(F.ModulesStopping) << F.Name;
  }
  EXPECT_EQ(Gone, (std::vector<std::string>{"Last", "Middle", "Failing", "First"}));
}
}  // namespace

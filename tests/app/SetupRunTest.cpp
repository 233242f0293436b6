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
}  // namespace

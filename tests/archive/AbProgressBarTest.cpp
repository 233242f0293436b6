// The progress bar as the installer uses it: it shows the item and archive
// progress of a real extraction, and the window answers a click while the
// extraction runs. Windows only.
#ifdef _WIN32
#include <gtest/gtest.h>
#include "NvForegroundTurn.h"

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <utility>

#include "AbComCtrls.h"
#include "AbExtractFixtures.h"
#include "AbSandbox.h"
#include "AbUnzper.h"
#include "Forms.h"
#include "StdCtrls.h"

namespace {

Integer BarPosition(TAbProgressBar* Bar) { return Integer(SendMessageW(Bar->Handle(), PBM_GETPOS, 0, 0)); }

TEST(AbProgressBar, ShowsProgressAndKeepsTheWindowLive) {
  nv::test::TForegroundTurn Turn;  // shows windows that take the activation
  StartFramework();
  abtest::TSandbox Box;
  TOwned<TForm> F(New<TForm>(Application));
  F->SetBounds(40, 40, 400, 200);
  auto* ItemBar = New<TAbProgressBar>(F.get());
  auto* ArchiveBar = New<TAbProgressBar>(F.get());
  auto* Button = New<TButton>(F.get());
  ItemBar->SetParent(F.get());
  ArchiveBar->SetParent(F.get());
  ArchiveBar->SetTop(40);
  Button->SetParent(F.get());
  Button->SetTop(80);
  F->Show();

  auto* Z = New<TAbUnZipper>(F.get());
  Z->SetExtractOptions({eoCreateDirs, eoRestorePath});
  Z->SetFileName(abtest::ExtractFixture("Program.zvr"));
  Z->SetBaseDirectory(Box.Root);
  Z->SetPassword(u"!!ro!!64");
  Z->SetArchiveProgressMeter(ArchiveBar);
  Z->SetItemProgressMeter(ItemBar);

  bool Running = false, ClickedWhileRunning = false;
  Integer Steps = 0, Mismatches = 0, NotReset = 0;
  Z->OnConfirmProcessItem = TAbArchiveItemConfirmEvent::Bind(
      [&](TObject*, TAbArchiveItem*, TAbProcessType, bool&) { NotReset += BarPosition(ItemBar) != 0; });
  Z->OnArchiveItemProgress = TAbArchiveItemProgressEvent::Bind([&](TObject*, TAbArchiveItem*, Byte P, bool&) {
    ++Steps;
    Mismatches += BarPosition(ItemBar) != P;
  });
  Button->OnClick = TNotifyEvent::Bind([&](TObject*) { ClickedWhileRunning = Running; });
  // Nothing pumps messages here but the bars inside the extraction.
  PostMessageW(Button->Handle(), BM_CLICK, 0, 0);
  Running = true;
  Z->ExtractFiles(u"*");
  Running = false;

  EXPECT_GT(Steps, 10);
  EXPECT_EQ(Mismatches, 0);
  EXPECT_EQ(NotReset, 0);
  EXPECT_EQ(BarPosition(ArchiveBar), 100);
  EXPECT_TRUE(ClickedWhileRunning);
  EXPECT_EQ(Box.Files().size(), 4u);
  ItemBar->Reset();
  EXPECT_EQ(BarPosition(ItemBar), 0);
}

// One bar on a form, the pump interval put back after the test.
class AbLoneBar : public ::testing::Test {
 protected:
  void SetUp() override {
    StartFramework();
    F.reset(New<TForm>(Application));
    Bar = New<TAbProgressBar>(F.get());
    Bar->SetParent(F.get());
    Bar->HandleNeeded();
  }
  void TearDown() override { AbMessagePumpInterval = FInterval; }
  TOwned<TForm> F;
  TAbProgressBar* Bar = nullptr;

 private:
  unsigned FInterval = AbMessagePumpInterval;
};

// The bar remembers the position it gave instead of asking the window at
// every pump; whatever else moves the bar is put right at the next report.
TEST_F(AbLoneBar, APositionSetBehindItsBackIsPutRightAtTheNextReport) {
  AbMessagePumpInterval = 0;
  const std::pair<const char*, std::function<void()>> Movers[] = {
      {"PBM_SETPOS sent", [&] { SendMessageW(Bar->Handle(), PBM_SETPOS, 10, 0); }},
      {"PBM_DELTAPOS sent", [&] { SendMessageW(Bar->Handle(), PBM_DELTAPOS, WPARAM(-30), 0); }},
      {"SetPosition", [&] { Bar->SetPosition(10); }}};
  for (const auto& [Name, Move] : Movers) {
    SCOPED_TRACE(Name);
    Bar->DoProgress(40);
    ASSERT_EQ(BarPosition(Bar), 40);
    Move();
    ASSERT_NE(BarPosition(Bar), 40);
    Bar->DoProgress(40);
    EXPECT_EQ(BarPosition(Bar), 40);
  }
}

// A position reported last, with no report after it to pump, shows by the
// bar's timer; a pump that showed everything stops that timer, and the next
// waiting position starts it again.
TEST_F(AbLoneBar, TheLastPositionShowsWithoutAFurtherReport) {
  // What the platform's bar holds, past the answer of the position waiting.
  WNDCLASSEXW Class{};
  Class.cbSize = sizeof(Class);
  ASSERT_TRUE(GetClassInfoExW(nullptr, PROGRESS_CLASSW, &Class));
  auto Shown = [&] { return Integer(CallWindowProcW(Class.lpfnWndProc, Bar->Handle(), PBM_GETPOS, 0, 0)); };
  AbMessagePumpInterval = 200;
  AbProcessMessagesNow(true);
  Bar->DoProgress(20);
  AbProcessMessagesNow(true);
  EXPECT_EQ(Shown(), 20);
  Bar->DoProgress(60);
  for (int I = 0; I < 500 && Shown() != 60; ++I) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    Application->ProcessMessages();
  }
  EXPECT_EQ(Shown(), 60);
}

}  // namespace
#endif

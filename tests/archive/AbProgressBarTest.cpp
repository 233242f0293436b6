// The progress bar as the installer uses it: it shows the item and archive
// progress of a real extraction, and the window answers a click while the
// extraction runs. Windows only.
#ifdef _WIN32
#include <gtest/gtest.h>
#include "NvForegroundTurn.h"

#include <windows.h>
#include <commctrl.h>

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

}  // namespace
#endif

// The installer's wizard as the user meets it: a borderless 533 x 284 form
// with the "Black" skin, compared with a committed picture, then driven with
// the real mouse and keyboard.
#include "FormsTestSupport.h"
#include "WizardTestSupport.h"

#include <filesystem>

using nv::test::TForegroundTurn;
using wztest::TInstallerForm;

namespace {

struct TNavigationFixture : TInstallerForm {
  TNavigationFixture() : TInstallerForm(false) {
    SetCursorPos(2, 2);
    Form->Show();
    SetForegroundWindow(Form->Handle());
    W->SetFocus();
    fwtest::Pump(100);
  }
  TdxWizardControlCustomCommandAreaViewInfo* Area() { return W->ViewInfo()->CommandAreaViewInfo(); }
  TPoint ScreenCenter(TdxWizardControlCellViewInfo* C) { return W->ClientToScreen(cxRectCenter(C->Bounds())); }
  void MoveTo(TPoint P) {
    SetCursorPos(P.X, P.Y);
    fwtest::Pump(60);
  }
  void Button(bool ADown) {
    mouse_event(ADown ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    fwtest::Pump(80);
  }
  void Click(TdxWizardControlCellViewInfo* C) {
    MoveTo(ScreenCenter(C));
    Button(true);
    Button(false);
  }
  static void Key(Word VK, bool ADown) { keybd_event(BYTE(VK), BYTE(MapVirtualKeyW(VK, 0)), ADown ? 0 : KEYEVENTF_KEYUP, 0); }
  void Press(Word VK, Word AModifier = 0) {
    if (AModifier) Key(AModifier, true);
    Key(VK, true);
    Key(VK, false);
    if (AModifier) Key(AModifier, false);
    fwtest::Pump(80);
  }
  TdxWizardControlCellViewInfo* Focused() { return W->Controller()->FocusedCell(); }
};

// Pixels whose channels differ by more than 48 from the reference.
Integer CountDifferent(TBitmap* A, TBitmap* B) {
  Integer N = 0;
  for (Integer Y = 0; Y < A->Height(); ++Y)
    for (Integer X = 0; X < A->Width(); ++X) {
      const TColor P = gxtest::PixelAt(A, X, Y), Q = gxtest::PixelAt(B, X, Y);
      for (int S = 0; S < 24; S += 8)
        if (std::abs(Integer((P >> S) & 0xFF) - Integer((Q >> S) & 0xFF)) > 48) {
          ++N;
          break;
        }
    }
  return N;
}

TEST(WizardNavigation, InstallerFormLooksAsCommittedAndAnswersMouseAndKeys) {
  TForegroundTurn Turn;
  wztest::TRootSkin ABlack(u"Black");
  TNavigationFixture F;
  F.Form->Update();
  TOwned<TcxBitmap32> Shot = wztest::PaintControl(F.Form.get());
  wztest::SaveArtefact(Shot.get(), "navigation-black.png");
  const std::filesystem::path Ref = nv::test::TestDataDir() / "wizard" / "installer-black.png";
  ASSERT_TRUE(std::filesystem::exists(Ref)) << Ref.string();
  TOwned<TdxPNGImage> Png(New<TdxPNGImage>());
  Png->LoadFromFile(WideToString(Ref.wstring()));
  TOwned<TBitmap> Expected(Png->GetAsBitmap());
  ASSERT_EQ(Expected->Width(), 533);
  ASSERT_EQ(Expected->Height(), 284);
  EXPECT_LT(CountDifferent(Shot.get(), Expected.get()), 533 * 284 / 100);

  // A click on İleri moves on; press, drag off and release does not.
  F.Click(F.Area()->NextButtonViewInfo());
  EXPECT_EQ(F.W->ActivePageIndex(), 1);
  F.MoveTo(F.ScreenCenter(F.Area()->NextButtonViewInfo()));
  F.Button(true);
  F.MoveTo(F.ScreenCenter(F.W->ViewInfo()->HeaderViewInfo()));
  F.Button(false);
  EXPECT_EQ(F.W->ActivePageIndex(), 1);
  F.MoveTo(TPoint{2, 2});
  // Alt+Right, Alt+Left, Enter and Alt+İ.
  F.Press(VK_RIGHT, VK_MENU);
  EXPECT_EQ(F.W->ActivePageIndex(), 2);
  F.Press(VK_LEFT, VK_MENU);
  EXPECT_EQ(F.W->ActivePageIndex(), 1);
  F.W->Controller()->SetFocusedCell(nullptr);
  F.Press(VK_RETURN);
  EXPECT_EQ(F.W->ActivePageIndex(), 2);
  F.Press(VK_LEFT, VK_MENU);
  F.Press('I', VK_MENU);
  EXPECT_EQ(F.W->ActivePageIndex(), 2);
  F.Press(VK_LEFT, VK_MENU);
  ASSERT_EQ(F.W->ActivePageIndex(), 1);
  // Tab order on the middle page: Geri, İleri, İptal.
  F.W->Controller()->SetFocusedCell(F.Area()->BackButtonViewInfo());
  F.Press(VK_TAB);
  EXPECT_EQ(F.Focused(), F.Area()->NextButtonViewInfo());
  F.Press(VK_TAB);
  EXPECT_EQ(F.Focused(), F.Area()->CancelButtonViewInfo());
  // On the last page İ clicks İptal and Enter clicks Bitir.
  F.W->SetActivePageIndex(2);
  F.Log.clear();
  F.Press('I', VK_MENU);
  F.W->Controller()->SetFocusedCell(nullptr);
  F.Press(VK_RETURN);
  EXPECT_EQ(F.Log, (std::vector<std::string>{"click Cancel", "click Finish"}));
  EXPECT_EQ(F.W->ActivePageIndex(), 2);
}

}  // namespace

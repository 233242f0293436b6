// The wizard's controller with mouse and keys posted to the control's window:
// press, drag and release, Enter, accelerators, Alt+arrows, the tab order,
// the focus leaving and coming back, header clicks and a handler that
// rebuilds the cells while its button is being clicked.
#include "FormsTestSupport.h"
#include "WizardTestSupport.h"
#include "dxWizardControlViewStyleAero.h"

using nv::test::TForegroundTurn;
using wztest::TInstallerForm;

namespace {

// The installer's form, shown and focused, with an edit on the first page to
// take the focus from the wizard.
struct TControllerFixture : TInstallerForm {
  TEdit* Edit = nullptr;
  TControllerFixture() : TInstallerForm(false) {
    // The mouse stays off the form: no button is hot unless a test says so.
    SetCursorPos(2, 2);
    Form->Show();
    Edit = New<TEdit>(Form.get());
    Edit->SetParent(P[0]);
    Edit->SetBounds(97, 40, 200, 21);
    SetForegroundWindow(Form->Handle());
    W->SetFocus();
    fwtest::Pump();
  }
  TdxWizardControlCustomCommandAreaViewInfo* Area() { return W->ViewInfo()->CommandAreaViewInfo(); }
  TdxWizardControlButtonViewInfo* Next() { return Area()->NextButtonViewInfo(); }
  TdxWizardControlButtonViewInfo* Cancel() { return Area()->CancelButtonViewInfo(); }
  TdxWizardControlButtonViewInfo* Back() { return Area()->BackButtonViewInfo(); }
  TdxWizardControlCellViewInfo* Focused() { return W->Controller()->FocusedCell(); }
  static TPoint Center(TdxWizardControlCellViewInfo* C) { return cxRectCenter(C->Bounds()); }
  void Mouse(UINT AMsg, TPoint P) {
    PostMessageW(W->Handle(), AMsg, AMsg == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(P.X, P.Y));
    fwtest::Pump(30);
  }
  // The message loop makes the character of a key press itself.
  void Key(Word VK) {
    fwtest::PostKey(W->Handle(), VK);
    fwtest::Pump(30);
  }
  void Char(Char Ch) {
    PostMessageW(W->Handle(), WM_CHAR, Ch, 1);
    fwtest::Pump(30);
  }
};

TEST(WizardController, PressDragOffAndReleaseClicksNothingReleaseOnNextClicksOnce) {
  TForegroundTurn Turn;
  TControllerFixture F;
  std::vector<TcxButtonState> StatesInHandler;
  F.W->SetOnButtonClick(TdxWizardControlButtonClickEvent::Bind([&](TObject*, TdxWizardControlButtonKind K, bool&) {
    F.Log.push_back("click " + TInstallerForm::KindName(K));
    StatesInHandler.push_back(F.Next()->State());
  }));
  const TPoint ANext = TControllerFixture::Center(F.Next());
  const TPoint AHeader = TControllerFixture::Center(F.W->ViewInfo()->HeaderViewInfo());
  F.Mouse(WM_MOUSEMOVE, ANext);
  F.Mouse(WM_LBUTTONDOWN, ANext);
  EXPECT_EQ(F.Next()->State(), cxbsPressed);
  F.Mouse(WM_MOUSEMOVE, AHeader);
  EXPECT_NE(F.Next()->State(), cxbsPressed);
  F.Mouse(WM_LBUTTONUP, AHeader);
  EXPECT_TRUE(F.Log.empty());
  EXPECT_EQ(F.W->ActivePageIndex(), 0);
  F.Mouse(WM_MOUSEMOVE, ANext);
  F.Mouse(WM_LBUTTONDOWN, ANext);
  F.Mouse(WM_LBUTTONUP, ANext);
  EXPECT_EQ(F.Log, (std::vector<std::string>{"click Next"}));
  EXPECT_EQ(F.W->ActivePageIndex(), 1);
  ASSERT_EQ(StatesInHandler.size(), 1u);
  EXPECT_NE(StatesInHandler[0], cxbsPressed);
}

TEST(WizardController, EnterAndAcceleratorsClickTheRightButton) {
  TForegroundTurn Turn;
  TControllerFixture F;
  // Enter clicks the focused button.
  F.W->Controller()->SetFocusedCell(F.Cancel());
  F.Key(VK_RETURN);
  EXPECT_EQ(F.Log, (std::vector<std::string>{"click Cancel"}));
  // Without a focused button, Enter clicks Next, and Finish in its place.
  F.W->Controller()->SetFocusedCell(nullptr);
  F.Key(VK_RETURN);
  EXPECT_EQ(F.W->ActivePageIndex(), 1);
  // İ and i click "&İleri" where Next is shown.
  F.Char(u'\u0130');
  EXPECT_EQ(F.W->ActivePageIndex(), 2);
  F.Log.clear();
  F.W->Controller()->SetFocusedCell(nullptr);
  F.Key(VK_RETURN);
  // On the last page Next cannot take the focus: i clicks "&İptal".
  F.Char(u'i');
  F.Char(u'G');
  EXPECT_EQ(F.Log, (std::vector<std::string>{"click Finish", "click Cancel", "click Back"}));
  EXPECT_EQ(F.W->ActivePageIndex(), 1);
  EXPECT_EQ(F.Focused(), F.Back());
  F.Char(u'i');
  EXPECT_EQ(F.W->ActivePageIndex(), 2);
}

TEST(WizardController, AeroTitleBackButtonTakesEnterAndItsAccelerator) {
  TForegroundTurn Turn;
  TControllerFixture F;
  F.W->SetViewStyle(wcvsAero);
  auto* V = dynamic_cast<TdxWizardControlViewStyleAeroViewInfo*>(F.W->ViewInfo());
  ASSERT_NE(V, nullptr);
  TdxWizardControlCellViewInfo* ABack = V->AeroTitleViewInfo()->BackButtonViewInfo();
  F.W->SetActivePageIndex(2);
  F.Log.clear();
  F.W->Controller()->SetFocusedCell(ABack);
  ASSERT_EQ(F.Focused(), ABack);
  F.Key(VK_RETURN);
  EXPECT_EQ(F.W->ActivePageIndex(), 1);
  // "&Geri": G goes back though the cell shows no caption.
  F.W->Controller()->SetFocusedCell(nullptr);
  F.Char(u'G');
  EXPECT_EQ(F.W->ActivePageIndex(), 0);
  EXPECT_EQ(F.Log, (std::vector<std::string>{"click Back", "click Back"}));
}

TEST(WizardController, SpaceClicksTheFocusedButtonNoLongerPressed) {
  TForegroundTurn Turn;
  TControllerFixture F;
  std::vector<TcxButtonState> StatesInHandler;
  F.W->SetOnButtonClick(TdxWizardControlButtonClickEvent::Bind([&](TObject*, TdxWizardControlButtonKind K, bool&) {
    F.Log.push_back("click " + TInstallerForm::KindName(K));
    StatesInHandler.push_back(F.Cancel()->State());
  }));
  F.W->Controller()->SetFocusedCell(F.Cancel());
  PostMessageW(F.W->Handle(), WM_KEYDOWN, VK_SPACE, 1);
  fwtest::Pump(30);
  EXPECT_EQ(F.Cancel()->State(), cxbsPressed);
  PostMessageW(F.W->Handle(), WM_KEYUP, VK_SPACE, LPARAM(1 | (3u << 30)));
  fwtest::Pump(30);
  EXPECT_EQ(F.Log, (std::vector<std::string>{"click Cancel"}));
  ASSERT_EQ(StatesInHandler.size(), 1u);
  EXPECT_NE(StatesInHandler[0], cxbsPressed);
}

TEST(WizardController, AltArrowsClickBackAndNextWhereTheyAreEnabled) {
  TForegroundTurn Turn;
  TControllerFixture F;
  fwtest::SetKeyDown(VK_MENU, true);
  F.Key(VK_LEFT);
  EXPECT_TRUE(F.Log.empty());  // no earlier page: Back is dead
  F.Key(VK_RIGHT);
  F.Key(VK_RIGHT);
  F.Key(VK_RIGHT);  // nothing after the last page
  F.Key(VK_LEFT);
  fwtest::SetKeyDown(VK_MENU, false);
  EXPECT_EQ(F.Log, (std::vector<std::string>{"click Next", "click Next", "click Back"}));
  EXPECT_EQ(F.W->ActivePageIndex(), 1);
}

TEST(WizardController, TabAndArrowsFollowTheTabOrderAndTabLeavesAfterTheLast) {
  TForegroundTurn Turn;
  TControllerFixture F;
  F.W->SetActivePageIndex(1);
  F.W->SetFocus();
  fwtest::Pump();
  F.W->Controller()->SetFocusedCell(F.Back());
  F.Key(VK_TAB);
  EXPECT_EQ(F.Focused(), F.Next());
  F.Key(VK_RIGHT);
  EXPECT_EQ(F.Focused(), F.Cancel());
  F.Key(VK_UP);
  EXPECT_EQ(F.Focused(), F.Next());
  fwtest::SetKeyDown(VK_SHIFT, true);
  F.Key(VK_TAB);
  fwtest::SetKeyDown(VK_SHIFT, false);
  EXPECT_EQ(F.Focused(), F.Back());
  F.Key(VK_DOWN);
  F.Key(VK_DOWN);
  EXPECT_EQ(F.Focused(), F.Cancel());
  EXPECT_TRUE(F.W->Focused());
  // Past the last button the focus goes on to the next control of the form.
  F.Key(VK_TAB);
  EXPECT_FALSE(F.W->Focused());
  EXPECT_EQ(F.Focused(), nullptr);
  EXPECT_TRUE(F.Log.empty());
}

TEST(WizardController, FocusLostAndRegainedRestoresTheFocusedButton) {
  TForegroundTurn Turn;
  TControllerFixture F;
  EXPECT_EQ(F.Focused(), F.Next());  // the first that can take the focus
  F.W->Controller()->SetFocusedCell(F.Cancel());
  EXPECT_EQ(F.Cancel()->State(), cxbsDefault);
  EXPECT_EQ(F.Next()->State(), cxbsNormal);
  F.Edit->SetFocus();
  fwtest::Pump();
  EXPECT_EQ(F.Focused(), nullptr);
  EXPECT_EQ(F.Next()->State(), cxbsDefault);  // the default button again
  F.W->SetFocus();
  fwtest::Pump();
  EXPECT_EQ(F.Focused(), F.Cancel());
}

TEST(WizardController, HeaderClickChangesNothing) {
  TForegroundTurn Turn;
  TControllerFixture F;
  F.W->Controller()->SetFocusedCell(F.Cancel());
  const TPoint P = TControllerFixture::Center(F.W->ViewInfo()->HeaderViewInfo());
  F.Mouse(WM_LBUTTONDOWN, P);
  F.Mouse(WM_LBUTTONUP, P);
  EXPECT_TRUE(F.W->HitTest()->HitAtHeader());
  EXPECT_EQ(F.Focused(), F.Cancel());
  EXPECT_EQ(F.W->ActivePageIndex(), 0);
  EXPECT_TRUE(F.Log.empty());
}

TEST(WizardController, HandlerThatHidesItsButtonDoesNotCrash) {
  TForegroundTurn Turn;
  TControllerFixture F;
  F.W->Buttons()->Help()->SetVisible(true);
  F.W->SetOnButtonClick(TdxWizardControlButtonClickEvent::Bind([&](TObject*, TdxWizardControlButtonKind K, bool&) {
    F.Log.push_back("click " + TInstallerForm::KindName(K));
    F.W->Buttons()->Help()->SetVisible(false);
  }));
  TdxWizardControlButtonViewInfo* Help = F.Area()->HelpButtonViewInfo();
  ASSERT_NE(Help, nullptr);
  const TPoint P = TControllerFixture::Center(Help);
  F.W->Controller()->SetFocusedCell(Help);
  F.Mouse(WM_LBUTTONDOWN, P);
  F.Mouse(WM_LBUTTONUP, P);
  EXPECT_EQ(F.Log, (std::vector<std::string>{"click Help"}));
  EXPECT_EQ(F.Area()->HelpButtonViewInfo(), nullptr);
  EXPECT_EQ(F.Focused(), nullptr);  // the focused cell went with the rebuild
  EXPECT_TRUE(fwtest::Exceptions().Messages.empty());
}

}  // namespace

// The mark a wizard page shows while it is being designed: only then, in the
// page's bottom-right corner, moving with the page, without letting the
// designer's mouse through.
#include "dxWizardControl.h"

#include "Forms.h"

#include <gtest/gtest.h>

namespace {

// Builds a form with one wizard page, running or designed, and reads the page's design selector:
// nil on a running page, a small square in the corner on a designed one. The designing state is
// set on the form before the control is made, and the form is shown and its messages handled
// before the tests read any bounds.
struct TDesignedWizard {
  TOwned<TForm> Form{New<TForm>(Application)};
  TdxWizardControl* W = nullptr;
  explicit TDesignedWizard(bool ADesigning) {
    if (ADesigning) Form->SetComponentState(csDesigning, true);
    Form->SetBounds(100, 100, 640, 480);
    W = New<TdxWizardControl>(Form.get());
    W->SetParent(Form.get());
    W->SetAlign(alClient);
    W->AddPage();
    Form->Show();
    Application->ProcessMessages();
  }
  TdxWizardControlCustomPage* Page() { return W->Pages(0); }
};

// A square of 15 pixels, 8 away from the right and bottom edges: a client area of 600 x 400 gives
// 577, 377, 592, 392.
TRect ExpectedSelector(TdxWizardControlCustomPage* APage) {
  const TRect R = APage->ClientRect();
  return TRect{R.Right - 23, R.Bottom - 23, R.Right - 8, R.Bottom - 8};
}

}  // namespace

TEST(WizardPageDesignSelector, OnlyADesignedPageHasOne) {
  TDesignedWizard Running(false);
  EXPECT_EQ(Running.Page()->DesignSelector(), nullptr);

  TDesignedWizard Designed(true);
  TdxControlsDesignSelectorHelper* S = Designed.Page()->DesignSelector();
  ASSERT_NE(S, nullptr);
  EXPECT_TRUE(S->Is<TdxWizardControlDesignSelectorHelper>());
  EXPECT_EQ(S->Control(), Designed.Page());
  EXPECT_EQ(S->SelectorBounds(), ExpectedSelector(Designed.Page()));
  // The square follows the page's size.
  Designed.Form->SetBounds(100, 100, 700, 520);
  Application->ProcessMessages();
  EXPECT_EQ(S->SelectorBounds(), ExpectedSelector(Designed.Page()));
}

TEST(WizardPageDesignSelector, KeepsTheMouseOnThePage) {
  TDesignedWizard Designed(true);
  TdxWizardControlCustomPage* P = Designed.Page();
  TdxControlsDesignSelectorHelper* S = P->DesignSelector();
  ASSERT_NE(S, nullptr);
  const TPoint Inside{S->SelectorBounds().Left + 2, S->SelectorBounds().Top + 2};
  EXPECT_FALSE(S->IsHitTestTransparent(Inside));
  // WM_NCHITTEST takes screen coordinates. An answer of HTTRANSPARENT would pass the mouse on to a
  // window beneath.
  const TPoint Screen = P->ClientToScreen(Inside);
  EXPECT_NE(P->Perform(WM_NCHITTEST, 0, MAKELPARAM(Word(Screen.X), Word(Screen.Y))), LRESULT(HTTRANSPARENT));
}

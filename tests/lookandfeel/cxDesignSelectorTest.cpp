// Design selectors over real windows: the mark they paint over a control and
// its child windows, the mouse they let through, and their lifetime.
#include "LookAndFeelArtefact.h"
#include "LookAndFeelTestSupport.h"

#include "cxControls.h"
#include "cxDesignSelector.h"

#include "ExtCtrls.h"
#include "Forms.h"

#include <gtest/gtest.h>

using wstest::Pump;

namespace {

// Tests design selectors by painting controls into bitmaps, sending them messages and reading back
// the helper's state. Most tests start from TSelectedPanel, which shows a form with a host panel
// and a child panel and then attaches a selector to the host; the selector keeps a child selector
// for the child window, reached through ChildSelector(). Painted pixels are compared with
// MarkFill, and hit tests go through the host's own message handling. Tests that move, add or free
// a window call Pump before they look at the child selectors.
class TExcludedPanel : public TPanel, public IdxDesignSelectorExcludedControl {
  NV_CLASS(TExcludedPanel, TPanel)
 public:
  bool IsDesignSelectorExcluded() override { return true; }
};

// In the host's client coordinates, with right and bottom exclusive: 59 is inside, 60 is not.
constexpr TRect SelectorRect{10, 10, 60, 60};
constexpr TColor MarkFill = TColor(0xA0FFA0);

// A form with a panel holding one child panel at (20, 20) that the selector
// rectangle overlaps.
struct TSelectedPanel {
  // Declared before S, so S is destroyed first and the selector is gone before the form frees the
  // panels.
  TOwned<TForm> Form{New<TForm>(Application)};
  TPanel* Host = nullptr;
  TPanel* Child = nullptr;
  TOwned<TdxControlsDesignSelectorHelper> S;
  TSelectedPanel() {
    Form->SetBounds(100, 100, 300, 240);
    Host = New<TPanel>(Form.get());
    Host->SetParent(Form.get());
    Host->SetBounds(10, 10, 200, 150);
    Child = New<TPanel>(Form.get());
    Child->SetParent(Host);
    Child->SetBounds(20, 20, 100, 80);
    Form->Show();
    Pump(20);
    S.reset(New<TdxControlsDesignSelectorHelper>(Host));
    S->SetSelectorBounds(SelectorRect);
  }
  // Null unless there is exactly one child selector, so tests assert on it before use.
  TdxControlsDesignSelectorHelper* ChildSelector() {
    return S->Children()->Count() == 1 ? static_cast<TdxControlsDesignSelectorHelper*>(S->Children()->Items(0))
                                       : nullptr;
  }
  // WM_NCHITTEST carries screen coordinates, so the client point is converted first.
  LRESULT HitTest(TPoint AClient) {
    const TPoint P = Host->ClientToScreen(AClient);
    return Host->Perform(WM_NCHITTEST, 0, MAKELPARAM(Word(P.X), Word(P.Y)));
  }
};

// GetPixel takes logical coordinates, so a shifted viewport origin shifts what is read here as
// well.
TColor Px(TcxBitmap32* B, Integer X, Integer Y) { return TColor(GetPixel(B->Canvas()->Handle(), X, Y)); }

}  // namespace

TEST(cxDesignSelector, MarksTheRectangleOverTheControlAndItsChildWindow) {
  TSelectedPanel F;
  TdxControlsDesignSelectorHelper* C = F.ChildSelector();
  ASSERT_NE(C, nullptr);
  EXPECT_EQ(C->Control(), F.Child);
  EXPECT_EQ(C->ParentSelector(), F.S.get());
  // The child sits at (20, 20): 10 - 20 = -10 and 60 - 20 = 40. The rectangle is not clipped to
  // the child.
  EXPECT_EQ(C->SelectorBounds(), (TRect{-10, -10, 40, 40}));

  // The host paints itself, then the child paints at its place on top.
  TOwned<TcxBitmap32> B(New<TcxBitmap32>(F.Host->Width(), F.Host->Height(), true));
  B->cxCanvas()->FillRect(B->ClientRect(), clFuchsia);
  HDC DC = B->Canvas()->Handle();
  F.Host->Perform(WM_PAINT, WPARAM(DC), 0);
  EXPECT_EQ(Px(B.get(), 15, 12), MarkFill);
  EXPECT_EQ(Px(B.get(), 60, 30), ColorToRGB(clBtnShadow));  // the shadow right of the mark
  EXPECT_NE(Px(B.get(), 80, 80), MarkFill);
  POINT Old;
  // Puts the child's (0, 0) on bitmap point (20, 20). The old origin has to be back before Px
  // reads again.
  SetViewportOrgEx(DC, 20, 20, &Old);
  F.Child->Perform(WM_PAINT, WPARAM(DC), 0);
  SetViewportOrgEx(DC, Old.x, Old.y, nullptr);
  // The child painted its background over the host's mark and marked its part again.
  EXPECT_EQ(Px(B.get(), 41, 40), MarkFill);
  // In the child this is (70, 20), beyond the mark's right edge at 40; (41, 40) above is (21, 20),
  // inside it.
  EXPECT_NE(Px(B.get(), 90, 40), MarkFill);
  EXPECT_NE(Px(B.get(), 80, 80), MarkFill);
  lfart::SavePng(B.get(), "design-selector.png");
}

TEST(cxDesignSelector, LetsTheMouseThroughItsRectangleOnly) {
  TSelectedPanel F;
  const struct {
    TPoint P;
    bool Through;
  } Cases[] = {{{10, 10}, true}, {{59, 59}, true}, {{35, 12}, true}, {{60, 30}, false},
               {{9, 30}, false}, {{30, 60}, false}, {{150, 120}, false}};
  for (const auto& Case : Cases) {
    SCOPED_TRACE(testing::Message() << Case.P.X << "," << Case.P.Y);
    EXPECT_EQ(F.S->IsHitTestTransparent(Case.P), Case.Through);
    EXPECT_EQ(F.HitTest(Case.P) == HTTRANSPARENT, Case.Through);
    EXPECT_EQ(F.Host->Perform(CM_HITTEST, 0, MAKELPARAM(Word(Case.P.X), Word(Case.P.Y))) == 0, Case.Through);
  }
}

TEST(cxDesignSelector, NewBoundsReachTheChildrenAndRepaint) {
  TSelectedPanel F;
  Pump(20);
  // Empties the update region, so that whatever GetUpdateRect reports next was caused by
  // SetSelectorBounds.
  ValidateRect(F.Host->Handle(), nullptr);
  F.S->SetSelectorBounds(SelectorRect);
  EXPECT_FALSE(GetUpdateRect(F.Host->Handle(), nullptr, FALSE));  // same bounds: nothing to do
  F.S->SetSelectorBounds(TRect{100, 30, 140, 70});
  EXPECT_TRUE(GetUpdateRect(F.Host->Handle(), nullptr, FALSE));
  ASSERT_NE(F.ChildSelector(), nullptr);
  EXPECT_EQ(F.ChildSelector()->SelectorBounds(), (TRect{80, 10, 120, 50}));
  // Moving the child window moves its part of the rectangle with it.
  F.Child->SetBounds(40, 20, 100, 80);
  Pump(20);
  // The child's left is now 40, so 100 - 40 = 60 and 140 - 40 = 100; its top is still 20.
  EXPECT_EQ(F.ChildSelector()->SelectorBounds(), (TRect{60, 10, 100, 50}));
}

TEST(cxDesignSelector, FollowsChildWindowsAndSkipsExcludedOnes) {
  TSelectedPanel F;
  auto* Excluded = New<TExcludedPanel>(F.Form.get());
  Excluded->SetParent(F.Host);
  Excluded->SetBounds(130, 20, 40, 40);
  // Gives the panel a window, so it is left out for being excluded and not for lacking a handle.
  Excluded->HandleNeeded();
  Pump(20);
  ASSERT_EQ(F.S->Children()->Count(), 1);
  EXPECT_EQ(F.ChildSelector()->Control(), F.Child);
  F.Child->Free();
  Pump(20);
  EXPECT_EQ(F.S->Children()->Count(), 0);
}

TEST(cxDesignSelector, RejectsAnOwnerThatIsNoControl) {
  TOwned<TComponent> NotAControl(New<TComponent>(nullptr));
  try {
    New<TdxControlsDesignSelectorHelper>(NotAControl.get());
    FAIL() << "no exception";
  } catch (const EInvalidCast& E) {
    EXPECT_EQ(E.Message(), u"Invalid class typecast");
  }
  EXPECT_THROW(New<TdxControlsDesignSelectorHelper>(nullptr), EInvalidCast);
}

TEST(cxDesignSelector, FreeingGivesTheWindowProcedureBack) {
  TSelectedPanel F;
  // Checked before the reset as well, so that the nulls below can only come from freeing the
  // selector.
  ASSERT_NE(cxWindowProcController()->GetControlWindowProcObjects(F.Host), nullptr);
  ASSERT_NE(cxWindowProcController()->GetControlWindowProcObjects(F.Child), nullptr);
  // Frees the host's selector alone; the child's has to go with it.
  F.S.reset();
  EXPECT_EQ(cxWindowProcController()->GetControlWindowProcObjects(F.Host), nullptr);
  EXPECT_EQ(cxWindowProcController()->GetControlWindowProcObjects(F.Child), nullptr);
  EXPECT_NE(F.HitTest(TPoint{30, 5}), HTTRANSPARENT);
  // The host paints on its own again.
  TOwned<TcxBitmap32> B(New<TcxBitmap32>(F.Host->Width(), F.Host->Height(), true));
  F.Host->Perform(WM_PAINT, WPARAM(B->Canvas()->Handle()), 0);
  EXPECT_NE(Px(B.get(), 15, 12), MarkFill);
}

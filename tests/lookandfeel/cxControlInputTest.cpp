// The base control's keyboard and focus routing: the dialog code from Keys,
// focus entry and exit with how the focus came, and a press that cannot focus.
#include "LookAndFeelTestSupport.h"

#include "cxControls.h"

#include "Forms.h"

#include <gtest/gtest.h>

#include <string>

using wstest::Pump;

namespace {

class TFocusControl : public TcxControl {
  NV_CLASS(TFocusControl, TcxControl)
 public:
  std::string Log;
  bool RefuseFocus = false;
  bool AllowWithoutFocus = false;
  Integer MouseDowns = 0;
  void FocusEnter() override { Log += ActivateType() == atByMouse ? "enter(mouse);" : "enter;"; }
  void FocusLeave() override { Log += "leave;"; }
  void FocusChanged() override {
    Log += "changed;";
    inherited::FocusChanged();
  }
  void SetFocus() override {
    if (!RefuseFocus) inherited::SetFocus();
  }
  bool AllowDragAndDropWithoutFocus() override { return AllowWithoutFocus; }
  void Create(TComponent* AOwner) override {
    inherited::Create(AOwner);
    OnMouseDown = TMouseEvent(this, &TFocusControl::Down);
  }

 private:
  void Down(TObject*, TMouseButton, TShiftState, Integer, Integer) { ++MouseDowns; }
};

struct TTwoControls {
  TOwned<TForm> Form{New<TForm>(Application)};
  TFocusControl* A;
  TFocusControl* B;
  TTwoControls() {
    Form->SetBounds(100, 100, 300, 200);
    A = New<TFocusControl>(Form.get());
    A->SetBounds(10, 10, 100, 100);
    A->SetParent(Form.get());
    B = New<TFocusControl>(Form.get());
    B->SetBounds(150, 10, 100, 100);
    B->SetParent(Form.get());
    Form->Show();
    Pump(20);
    A->Log.clear();
    B->Log.clear();
  }
};

}  // namespace

TEST(cxControlInput, DialogCodeFollowsKeys) {
  struct TCase {
    TcxKeys Keys;
    LRESULT Code;
  };
  const TCase Cases[] = {
      {TcxKeys{}, 0},
      {TcxKeys{kArrows}, DLGC_WANTARROWS},
      {TcxKeys{kChars, kTab}, DLGC_WANTCHARS | DLGC_WANTTAB},
      {TcxKeys{kAll, kArrows, kChars, kTab}, DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTTAB},
  };
  TOwned<TForm> Form{New<TForm>(Application)};
  TcxControl* C = New<TcxControl>(Form.get());
  C->SetParent(Form.get());
  for (const TCase& Case : Cases) {
    C->SetKeys(Case.Keys);
    EXPECT_EQ(C->Perform(WM_GETDLGCODE, 0, 0), Case.Code);
  }
}

TEST(cxControlInput, FocusEntryAndExitKnowHowTheFocusCame) {
  TTwoControls F;
  F.B->SetFocus();
  ASSERT_TRUE(F.B->Focused());
  F.A->Log.clear();
  F.B->Log.clear();
  F.A->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  F.A->Perform(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_TRUE(F.A->Focused());
  EXPECT_EQ(F.A->Log, "enter(mouse);changed;");
  EXPECT_EQ(F.A->ActivateType(), atOther);  // only while the click focuses
  EXPECT_EQ(F.A->MouseDowns, 1);
  F.B->SetFocus();
  EXPECT_EQ(F.A->Log, "enter(mouse);changed;leave;changed;");
  EXPECT_EQ(F.B->Log, "leave;changed;enter;changed;");
  EXPECT_TRUE(F.A->CanFocusEx());
}

TEST(cxControlInput, PressThatCannotFocusEndsEarly) {
  TTwoControls F;
  F.B->SetFocus();
  F.A->RefuseFocus = true;
  F.A->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(F.A->MouseDowns, 0);
  EXPECT_FALSE(F.A->MouseCapture());
  F.A->Perform(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  F.A->AllowWithoutFocus = true;  // the press goes on without the focus
  F.A->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(F.A->MouseDowns, 1);
  F.A->Perform(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  F.A->SetFocusOnClick(false);  // no focusing: the press is never cut short
  F.A->AllowWithoutFocus = false;
  F.A->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(F.A->MouseDowns, 2);
  F.A->Perform(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
}

TEST(cxControlInput, DesignHitTestDuringAPress) {
  TTwoControls F;
  EXPECT_EQ(F.A->Perform(CM_DESIGNHITTEST, 0, MAKELPARAM(5, 5)), 0);
  F.A->SetFocusOnClick(false);
  F.A->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(F.A->Perform(CM_DESIGNHITTEST, 0, MAKELPARAM(5, 5)), 1);  // the press is the control's
  F.A->Perform(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(F.A->Perform(CM_DESIGNHITTEST, 0, MAKELPARAM(5, 5)), 0);
}

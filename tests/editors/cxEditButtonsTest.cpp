// Edit buttons: the default button, widths, captions, linked actions and
// hints.
#include "EditWinTestSupport.h"

#include "ActnList.h"

using namespace edtest;

namespace {
// Owns the properties under test and counts their change notifications in Changes.
struct TButtonsFixture {
  TOwned<TTestEditProperties> P{New<TTestEditProperties>(static_cast<TPersistent*>(nullptr))};
  Integer Changes = 0;
  TButtonsFixture() {
    // The handler captures this, so the fixture must stay where it was built for as long as P can
    // notify.
    P->OnPropertiesChanged = TNotifyEvent::Bind([this](TObject*) { ++Changes; });
  }
  TcxEditButton* Add() { return P->Buttons()->Add(); }
};
}  // namespace

TEST_F(EditTest, cxEditButtons_OneDefaultWidthAndCaption) {
  TButtonsFixture F;
  TcxEditButton* A = F.Add();
  TcxEditButton* B = F.Add();
  EXPECT_EQ(A->Kind(), bkDown);
  EXPECT_EQ(F.P->Buttons()->VisibleCount(), 2);
  // At most one button is the default: making B the default clears the flag on A.
  A->SetDefault(true);
  B->SetDefault(true);
  EXPECT_FALSE(A->Default());
  EXPECT_TRUE(B->Default());
  // Counting starts from here because the steps above may already have notified.
  const Integer Before = F.Changes;
  // A negative width ends as 0, which is no change, so nothing is notified; 30 then gives Before +
  // 1.
  B->SetWidth(-1);
  EXPECT_EQ(B->Width(), 0);
  EXPECT_EQ(F.Changes, Before);
  B->SetWidth(30);
  EXPECT_EQ(B->Width(), 30);
  EXPECT_EQ(F.Changes, Before + 1);
  A->SetCaption(u"&Open");
  // The ampersand is dropped for display but kept in Caption, where IsAccel finds the letter
  // regardless of case.
  EXPECT_EQ(A->VisibleCaption(), u"Open");
  EXPECT_TRUE(IsAccel(u'o', A->Caption()));
  A->SetVisible(false);
  EXPECT_EQ(F.P->Buttons()->VisibleCount(), 1);
  // A copy takes every setting.
  TcxEditButton* C = F.Add();
  C->Assign(A);
  EXPECT_EQ(C->VisibleCaption(), u"Open");
  EXPECT_FALSE(C->Visible());
}

TEST_F(EditTest, cxEditButtons_LinkedActionNowAndLater) {
  TButtonsFixture F;
  TOwned<TAction> Action(New<TAction>(nullptr));
  Action->SetCaption(u"Run");
  // Disabled before linking, so B must pick up the state at link time; enabling it later tests
  // that changes still arrive.
  Action->SetEnabled(false);
  TcxEditButton* B = F.Add();
  B->SetAction(Action.get());
  EXPECT_FALSE(B->Enabled());
  EXPECT_EQ(B->Caption(), u"Run");
  Action->SetEnabled(true);
  EXPECT_TRUE(B->Enabled());
  // A freed action unlinks itself.
  Action.reset();
  EXPECT_EQ(B->Action(), nullptr);
  EXPECT_EQ(B->ActionLink(), nullptr);
}

TEST_F(EditTest, cxEditButtons_HintShowsTheShortCutOnlyWhenAsked) {
  TButtonsFixture F;
  TOwned<TAction> Action(New<TAction>(nullptr));
  Action->SetHint(u"Open a file");
  Action->SetShortCut(ShortCut(u'O', {ssCtrl}));
  TcxEditButton* B = F.Add();
  B->SetAction(Action.get());
  // HintShortCuts belongs to the whole application, so the earlier value is put back at the end.
  const bool Prev = Application->HintShortCuts();
  Application->SetHintShortCuts(true);
  String Hint = B->Hint();
  EXPECT_TRUE(B->ActionLink()->PrepareHint(Hint));
  EXPECT_EQ(Hint, u"Open a file (" + ShortCutToText(ShortCut(u'O', {ssCtrl})) + u")");
  Application->SetHintShortCuts(false);
  // PrepareHint rewrites its argument, so the hint is loaded afresh; otherwise the shortcut suffix
  // of the first call would remain.
  Hint = B->Hint();
  EXPECT_TRUE(B->ActionLink()->PrepareHint(Hint));
  EXPECT_EQ(Hint, u"Open a file");
  Application->SetHintShortCuts(Prev);
}

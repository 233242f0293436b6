// The base edit control: the edit value and its change events, the
// modified flags, editing permission, the Clear key, in-place handlers and
// the key routing; the unit's cursor and icons.
#include "EditWinTestSupport.h"
#include "PngArtefact.h"

using namespace edtest;

namespace {
TTestEdit* NewEdit(bool AInplace = false) {
  return static_cast<TTestEdit*>(ClassOf<TTestEdit>().Create(static_cast<TComponent*>(nullptr), AInplace));
}
}  // namespace

TEST_F(EditTest, cxCustomEdit_UnitStartsWithItsCursorIconsAndDefaultController) {
  EXPECT_NE(Screen->Cursors(crcxEditMouseWheel), Screen->Cursors(crDefault));
  for (TBitmap* Icon : {cxEditErrorIcon(), cxEditWarningIcon(), cxEditInfoIcon()}) {
    ASSERT_NE(Icon, nullptr);
    EXPECT_EQ(Icon->Width(), 16);
    EXPECT_EQ(Icon->Height(), 16);
  }
  ASSERT_NE(DefaultEditStyleController(), nullptr);
  EXPECT_EQ(cxContainerDefaultStyleController, DefaultEditStyleController());
  // Form descriptions can name the unit's components.
  EXPECT_EQ(GetClass(u"TcxEditStyleController"), TcxEditStyleController::StaticClass());
  EXPECT_EQ(GetClass(u"TcxEditRepository"), TcxEditRepository::StaticClass());
}

TEST_F(EditTest, cxCustomEdit_EqualValuesFireNoEditValueChanged) {
  TOwned<TTestEdit> E(NewEdit());
  TEventLog Log;
  Log.Attach(E->Properties());
  E->SetEditValueProp(Variant(5.0));
  E->SetEditValueProp(Variant(Integer(5)));  // the same number
  EXPECT_EQ(Log.Events.size(), 1u);
  E->SetEditValueProp(Variant(u"5"));  // a string is another value
  EXPECT_EQ(Log.Events.size(), 2u);
  EXPECT_EQ(E->Text, u"5");
}

TEST_F(EditTest, cxCustomEdit_WithoutComparingOnlyDoChangeReportsTheValue) {
  // The base properties neither compare values nor have a display value.
  TOwned<TcxCustomEdit> E(New<TcxCustomEdit>(nullptr));
  TEventLog Log;
  Log.Attach(E->Properties());
  E->SetEditValueProp(Variant(Integer(1)));
  E->SetEditValueProp(Variant(Integer(2)));
  EXPECT_TRUE(Log.Events.empty());
  E->DoChange();
  EXPECT_EQ(Log.Events, (std::vector<String>{u"Change", u"EditValueChanged"}));
}

TEST_F(EditTest, cxCustomEdit_LockedChangesFireEachEventOnceChangeFirst) {
  TOwned<TTestEdit> E(NewEdit());
  TEventLog Log;
  Log.Attach(E->Properties());
  E->LockChangeEvents(true);
  E->Type(u"a");
  E->SetEditValueProp(Variant(Integer(1)));
  E->Type(u"b");
  E->SetEditValueProp(Variant(Integer(2)));
  EXPECT_TRUE(Log.Events.empty());
  E->LockChangeEvents(false);
  EXPECT_EQ(Log.Events, (std::vector<String>{u"Change", u"EditValueChanged"}));
  // Unlocking without invoking drops what was held back.
  Log.Events.clear();
  E->LockChangeEvents(true);
  E->Type(u"c");
  E->SetEditValueProp(Variant(Integer(3)));
  E->LockChangeEvents(false, false);
  EXPECT_TRUE(Log.Events.empty());
  EXPECT_FALSE(E->AreChangeEventsLocked());
}

TEST_F(EditTest, cxCustomEdit_CodeChangesClearAndUserChangesSetTheModifiedFlags) {
  TOwned<TTestEdit> E(NewEdit());
  E->SetValidatableEditValue(Variant(u"typed"));
  EXPECT_TRUE(E->EditModified());
  EXPECT_TRUE(E->ModifiedAfterEnter());
  EXPECT_EQ(E->EditValue(), Variant(u"typed"));
  E->SetEditValueProp(Variant(u"code"));
  EXPECT_FALSE(E->EditModified());
  EXPECT_FALSE(E->ModifiedAfterEnter());
  // A read-only editor refuses the user's change.
  E->Properties()->SetReadOnly(true);
  E->SetValidatableEditValue(Variant(u"refused"));
  EXPECT_EQ(E->EditValue(), Variant(u"code"));
}

TEST_F(EditTest, cxCustomEdit_EditValueChangingIsLockedInsideOnEditing) {
  TOwned<TTestEdit> E(NewEdit(true));
  Integer Calls = 0;
  E->OnEditing = TcxEditEditingEvent::Bind([&](TObject*, bool& CanEdit) {
    ++Calls;
    E->SetEditValueProp(Variant(Integer(99)));  // ignored while editing is asked
    CanEdit = true;
  });
  E->SetValidatableEditValue(Variant(Integer(7)));
  EXPECT_EQ(Calls, 2);  // asked by the setter and again by the value protocol
  EXPECT_EQ(E->EditValue(), Variant(Integer(7)));
  EXPECT_EQ(E->EditValueChangingLockCount(), 0);
  // A refusal leaves the value.
  E->SetModified(false);
  E->OnEditing = TcxEditEditingEvent::Bind([](TObject*, bool& CanEdit) { CanEdit = false; });
  E->SetValidatableEditValue(Variant(Integer(8)));
  EXPECT_EQ(E->EditValue(), Variant(Integer(7)));
}

TEST_F(EditTest, cxCustomEdit_ClearKeySetsNullValidatesAndPostsImmediately) {
  TOwned<TTestEdit> E(NewEdit(true));
  E->SetEditValueProp(Variant(u"x"));
  E->Properties()->SetClearKey(ShortCut(VK_DELETE, {ssCtrl}));
  E->Properties()->SetImmediatePost(true);
  Integer Posts = 0;
  E->OnPostEditValue = TNotifyEvent::Bind([&](TObject*) { ++Posts; });
  Word Key = VK_DELETE;
  E->DoEditKeyDown(Key, {ssCtrl});
  EXPECT_EQ(Key, 0);
  EXPECT_TRUE(VarIsNull(E->EditValue()));
  EXPECT_TRUE(E->IsEditValidated());
  EXPECT_EQ(Posts, 1);
  EXPECT_FALSE(E->IsPosting());
  EXPECT_FALSE(E->IsUserAction());
}

TEST_F(EditTest, cxCustomEdit_InplaceHandlersSeeBothFlagsAndGetThemBackAfterRaising) {
  TOwned<TTestEdit> E(NewEdit(true));
  TEventLog Log;
  Log.Attach(E->Properties());
  ASSERT_FALSE(E->EditModified());
  E->DoChange();
  EXPECT_TRUE(Log.SawModified);
  EXPECT_TRUE(Log.SawModifiedAfterEnter);
  EXPECT_FALSE(E->EditModified());
  Log.RaiseInChange = true;
  EXPECT_THROW(E->DoChange(), Exception);
  EXPECT_FALSE(E->EditModified());
  EXPECT_FALSE(E->ModifiedAfterEnter());
  EXPECT_EQ(E->PrevModifiedCount(), 0);
}

TEST_F(EditFocusTest, cxCustomEdit_TabAndNavigationKeys) {
  TEditForm F;
  ASSERT_TRUE(F.Has(F.A));
  Integer AfterKeyDowns = 0;
  F.A->OnAfterKeyDown = TKeyEvent::Bind([&](TObject*, Word&, TShiftState) { ++AfterKeyDowns; });
  // Tab with Ctrl or Alt is not the editor's.
  for (TShiftStateEnum Mod : {ssCtrl, ssAlt}) {
    Word Key = VK_TAB;
    F.A->DoEditKeyDown(Key, {Mod});
    EXPECT_EQ(Key, VK_TAB);
  }
  EXPECT_EQ(AfterKeyDowns, 0);
  // A navigation key fires OnAfterKeyDown and is consumed.
  Word Key = VK_DOWN;
  F.A->DoEditKeyDown(Key, {});
  EXPECT_EQ(Key, 0);
  EXPECT_EQ(AfterKeyDowns, 1);
  // A plain Tab moves to the next control.
  Key = VK_TAB;
  F.A->DoEditKeyDown(Key, {});
  EXPECT_EQ(Key, 0);
  EXPECT_EQ(AfterKeyDowns, 2);
  PumpUntil([&] { return F.Has(F.B); }, 1000);
  EXPECT_TRUE(F.Has(F.B));
}

TEST_F(EditTest, cxCustomEdit_TabWithoutAFormIsConsumedSafely) {
  TOwned<TTestEdit> E(NewEdit());
  Word Key = VK_TAB;
  E->DoEditKeyDown(Key, {});  // not focused: left alone
  EXPECT_EQ(Key, VK_TAB);
  EXPECT_FALSE(E->IsActiveControl());
}

TEST_F(EditTest, cxCustomEdit_PicturesContactSheet) {
  // The three validation icons four times their size and the wheel cursor
  // twice, on white, for people to look at.
  TOwned<TcxBitmap32> Sheet(New<TcxBitmap32>(16 * 4 * 3 + 4 * 8 + 64, 72));
  Sheet->cxCanvas()->FillRect(TRect{0, 0, Sheet->Width(), Sheet->Height()}, clWhite);
  Integer X = 4;
  for (TBitmap* Icon : {cxEditErrorIcon(), cxEditWarningIcon(), cxEditInfoIcon()}) {
    Sheet->cxCanvas()->StretchDraw(TRect{X, 4, X + 64, 68}, Icon);
    X += 72;
  }
  DrawIconEx(Sheet->cxCanvas()->Handle(), X, 4, Screen->Cursors(crcxEditMouseWheel), 64, 64, 0, nullptr, DI_NORMAL);
  // The error icon's corner is white, its middle red.
  EXPECT_EQ(ColorToRGB(cxEditErrorIcon()->Canvas()->Pixels(0, 0)), clWhite);
  const TColor Middle = ColorToRGB(cxEditErrorIcon()->Canvas()->Pixels(3, 8));
  EXPECT_GT(GetRValue(Middle), 150);
  EXPECT_LT(GetGValue(Middle), 100);
  pngart::SavePng(Sheet.get(), "EditPictures.png", "editors");
}

// The lookup data behind incremental search and the owner-drawn list box.
#include "cxTextEditLookupData.h"
#include "cxTextEdit.h"

#include "Bcd.h"
#include "Clipbrd.h"
#include "cxContainerStyleValues.h"
#include "cxControlsInput.h"
#include "cxControlsHelpers.h"
#include "cxDataStorage.h"
#include "cxDrawTextUtilsWin.h"
#include "cxEditConsts.h"
#include "cxEditPaintUtils.h"
#include "cxEditUtils.h"
#include "cxFormatsWin.h"
#include "cxGeometry.h"
#include "cxGraphics.h"
#include "cxLookAndFeelPaintersUtils.h"
#include "cxVariants.h"

#include <algorithm>
#include <utility>

// ---------------------------------------------------------------------------
// Lookup data

void TcxCustomTextEditLookupData::Create(TPersistent* AOwner) {
  inherited::Create(AOwner);
  FCurrentKey = -1;
  FItemIndex = -1;
}

TcxCustomTextEdit* TcxCustomTextEditLookupData::Edit() const { return dynamic_cast<TcxCustomTextEdit*>(FOwner); }

TcxCustomTextEditProperties* TcxCustomTextEditLookupData::ActiveProperties() const {
  return Edit()->ActiveProperties();
}

String TcxCustomTextEditLookupData::GetItem(Integer AIndex) {
  return ActiveProperties()->LookupItems()->Strings(AIndex);
}

Integer TcxCustomTextEditLookupData::GetItemCount() { return ActiveProperties()->LookupItems()->Count(); }

Integer TcxCustomTextEditLookupData::GetSelectedItem() { return FList ? FList->ItemIndex() : -1; }

TcxCustomEditListBoxClass TcxCustomTextEditLookupData::GetListBoxClass() { return nullptr; }

void TcxCustomTextEditLookupData::HandleSelectItem(TObject*) {
  FollowItems();
  FPositionGone = false;
  FItemIndex = FList->ItemIndex();
}

// The current key and the list position stay on their items through every
// change of one item the items still keep; one whose item went out is none,
// and so are both after any other change (sorting, clearing, other items
// altogether), which no item is known to outlive. The text then finds the
// current item again.
void TcxCustomTextEditLookupData::FollowItems() {
  const TcxLookupItems* Items = ActiveProperties()->LookupItemsList();
  const Cardinal Now = Items->Changes();
  if (FKeysItemsId == Items->Id() && FKeysChanges == Now) return;
  const TcxLookupItemsChange Lost;
  for (Cardinal N = FKeysChanges + 1; N <= Now || FKeysItemsId != Items->Id(); ++N) {
    const TcxLookupItemsChange* C = FKeysItemsId == Items->Id() ? Items->Change(N) : nullptr;
    const TcxLookupItemsChange& Change = C ? *C : Lost;
    FCurrentKey = Change.Kind == likWhole ? -1 : cxLookupItemsFollow(FCurrentKey, Change);
    const Integer Was = FItemIndex;
    FItemIndex = Change.Kind == likWhole ? -1 : cxLookupItemsFollow(FItemIndex, Change);
    if (Was != -1 && FItemIndex == -1) FPositionGone = true;
    if (!C) break;
  }
  FKeysItemsId = Items->Id();
  FKeysChanges = Now;
}

Integer TcxCustomTextEditLookupData::CurrentKey() {
  FollowItems();
  return FCurrentKey;
}

Integer TcxCustomTextEditLookupData::ItemIndex() {
  FollowItems();
  return FItemIndex;
}

void TcxCustomTextEditLookupData::CheckCurrentKey(const String& AText, bool AExactMRU) {
  switch (ActiveProperties()->GetEditingStyle()) {
    case esEditList:
      if (AExactMRU || AText.empty()) InternalSetCurrentKey(-1);
      break;
    case esFixedList:
      if (AExactMRU) InternalSetCurrentKey(-1);
      break;
    default:
      InternalSetCurrentKey(-1);
  }
}

bool TcxCustomTextEditLookupData::InternalLocate(String& AText, String& ATail, bool ANext, bool AExactMRU) {
  FollowItems();
  const Integer Count = GetItemCount();
  if (Count == 0) {
    CheckCurrentKey(AText, AExactMRU);
    return false;
  }
  const bool MRU = AExactMRU && ActiveProperties()->MRUMode();
  // The first match is kept for the text: items inserted, deleted or
  // replaced one by one cost a comparison or so each.
  TcxLookupItems* Items = ActiveProperties()->LookupItemsList();
  if (MRU) {
    const Integer I = FMatch.First(Items, AText, false);
    InternalSetCurrentKey(I);
    if (I == -1) return false;
    ATail.clear();
    return true;
  }
  const size_t L = AText.size();
  Integer Found = -1;
  if (!ANext)
    Found = FMatch.First(Items, AText, true);
  else if (L > 0)
    for (Integer I = FItemIndex + 1; I < Count && Found == -1; ++I)
      if (InternalCompareString(GetItem(I).substr(0, L), AText, false)) Found = I;
  if (Found == -1) {
    CheckCurrentKey(AText, AExactMRU);
    return false;
  }
  const String Item = GetItem(Found);
  if (ActiveProperties()->GetEditingStyle() != esEdit) AText = Item.substr(0, L);
  ATail = Item.substr(std::min(L, Item.size()));
  InternalSetCurrentKey(Found);
  return true;
}

TcxLookupItemsStep TcxCustomTextEditLookupData::ItemsStep() const {
  const TcxLookupItems* Items = ActiveProperties()->LookupItemsList();
  if (FTakenItemsId != Items->Id()) return lisWhole;
  const Cardinal Now = Items->Changes();
  if (FTakenChanges == Now) return lisNone;
  return FTakenChanges + 1 == Now && Items->LastChange().Kind != likWhole ? lisOneItem : lisWhole;
}

// The list's rows follow the items: one item's change at its own index,
// anything else in one step. Every change reaches the rows this way.
TcxLookupItemsStep TcxCustomTextEditLookupData::ListChanged() {
  FollowItems();
  const TcxLookupItems* Items = ActiveProperties()->LookupItemsList();
  const TcxLookupItemsStep Step = ItemsStep();
  FTakenItemsId = Items->Id();
  FTakenChanges = Items->Changes();
  if (!FList) return Step;
  const Integer N = GetItemCount();
  if (Step == lisOneItem && FList->TakeItemChange(Items->LastChange(), N)) return lisOneItem;
  if (Step == lisNone && FList->RowCount() == N) return lisNone;
  FList->SetItemCount(N);
  return lisWhole;
}

void TcxCustomTextEditLookupData::ShowListPosition() {
  FollowItems();
  // A position whose item went out goes back to the current item; with
  // none, the list goes to its top as for any position left for none.
  const bool Gone = std::exchange(FPositionGone, false);
  if (Gone && FItemIndex == -1) FItemIndex = FCurrentKey;
  // Rows not there yet (inside an update of the items): the list is told
  // once they come.
  if (!FList || FItemIndex >= FList->RowCount()) return;
  FList->ShowPosition(FItemIndex, Gone && FItemIndex == -1);
}

void TcxCustomTextEditLookupData::SetSelectedItem(Integer Value) {
  if (FList) FList->SetItemIndex(Value);
}

void TcxCustomTextEditLookupData::Initialize(TWinControl* AVisualControlsParent) {
  if (!FList) {
    TcxCustomEditListBoxClass C = GetListBoxClass();
    if (!C) return;
    FList = C.Create(static_cast<TComponent*>(AVisualControlsParent));
    FList->SetEdit(Edit());
  }
  // The edit's visible font carries the painter's text colour, which goes
  // with the painter's background the list takes: under a dark skin the
  // style's own font colour is unreadable on it.
  FList->SetColor(Edit()->ViewInfo()->BackgroundColor());
  FList->Font()->Assign(Edit()->GetVisibleFont());
  FList->Canvas()->Font()->Assign(FList->Font());
  FList->SetParent(AVisualControlsParent);
  FList->OnSelectItem = TNotifyEvent(this, &TcxCustomTextEditLookupData::HandleSelectItem);
  ListChanged();
  if (std::exchange(FPositionGone, false) && FItemIndex == -1) FItemIndex = FCurrentKey;
  FList->SetItemIndex(FItemIndex);
  FList->RecreateWindow();
  TextChanged();
}

void TcxCustomTextEditLookupData::PositionVisualArea(const TRect& AClientRect) {
  // The plain text edit has no list.
  if (!FList) return;
  // The horizontal range follows a new width (a height alone leaves it).
  const bool Wider = FList->Width() != cxRectWidth(AClientRect);
  const bool Taller = FList->Height() != cxRectHeight(AClientRect);
  FList->SetBoundsRect(AClientRect);
  if (FList->HandleAllocated() && Wider) {
    const Integer W = FList->ScrollWidth();
    FList->SetScrollWidth(0);
    FList->SetScrollWidth(W);
  }
  // The row selected for another height shows in this one.
  if (Taller) FList->ShowSelectedRow();
}

void TcxCustomTextEditLookupData::TextChanged() {
  if (Edit()->IsEditModeSetting()) return;
  FollowItems();
  String T = Edit()->Text(), Tail;
  // The current item stays while it reads as the text.
  if (FCurrentKey != -1 && InternalCompareString(GetDisplayText(FCurrentKey), T, false)) return;
  InternalLocate(T, Tail, false, true);
}

void TcxCustomTextEditLookupData::Go(TcxEditLookupDataGoDirection ADirection, bool ACircular) {
  FollowItems();
  const Integer Count = GetItemCount();
  if (Count == 0) return;
  const Integer I = FItemIndex != -1 ? FItemIndex : FCurrentKey;
  const Integer Page = ActiveProperties()->GetDropDownPageRowCount();
  Integer T = I;
  switch (ADirection) {
    case egdBegin:
      T = 0;
      break;
    case egdEnd:
      T = Count - 1;
      break;
    case egdNext:
      T = I == Count - 1 ? (ACircular ? 0 : I) : I + 1;
      break;
    case egdPrev:
      T = I - 1 < 0 ? (ACircular ? Count - 1 : I) : I - 1;
      break;
    case egdPageUp:
      if (I == -1)
        T = ACircular ? Count - 1 : -1;
      else if (I == 0 && ACircular)
        T = Count - 1;
      else
        T = std::max(I - Page + 1, 0);
      break;
    case egdPageDown:
      if (I == -1)
        T = Page - 1;
      else if (I == Count - 1 && ACircular)
        T = 0;
      else
        T = I + Page - 1;
      if (T >= Count) T = Count - 1;
      break;
  }
  // A list in a closed popup keeps its Visible flag but shows nothing: the
  // step then goes straight to the text.
  if (!FList || !FList->HandleAllocated() || !IsWindowVisible(FList->Handle()) ||
      (ActiveProperties()->ImmediateUpdateText() && Edit()->DoEditing()))
    SetCurrentKey(Variant(T));
  else
    InternalSetItemIndex(T);
}

void TcxCustomTextEditLookupData::SelectItem() {
  FollowItems();
  if (FItemIndex == -1) return;
  if (FCurrentKey != FItemIndex && !Edit()->DoEditing()) return;
  const Integer Prev = FCurrentKey;
  SetCurrentKey(Variant(FItemIndex));
  if (FCurrentKey == Prev) DoSelectItem();
}

void TcxCustomTextEditLookupData::SetCurrentKey(const Variant& AKey) {
  const Integer Old = CurrentKey();
  const Integer K = VarIsNull(AKey) || VarIsEmpty(AKey) ? -1 : AKey.AsInteger();
  InternalSetCurrentKey(K);
  TcxCustomTextEdit* E = Edit();
  E->LockLookupDataTextChanged();
  TFinally Unlock([&] { E->UnlockLookupDataTextChanged(); });
  if (FCurrentKey != Old)
    DoSelectItem();
  else if (K >= 0 && K < GetItemCount() && GetItem(K) != E->Text())
    DoSelectItem();
}

String TcxCustomTextEditLookupData::GetDisplayText(const Variant& AKey) {
  if (VarIsNull(AKey) || VarIsEmpty(AKey)) return String();
  const Integer K = AKey.AsInteger();
  return K < 0 || K >= GetItemCount() ? String() : GetItem(K);
}

Integer TcxCustomTextEditLookupData::IndexOf(const String& AText) {
  for (Integer I = 0, N = GetItemCount(); I < N; ++I)
    if (InternalCompareString(GetItem(I), AText, false)) return I;
  return -1;
}

bool TcxCustomTextEditLookupData::IsMouseOverList(const TPoint& P) {
  // Without a list the point is over none.
  if (!FList) return false;
  const TPoint C = FList->ScreenToClient(P);
  return PtInRect(FList->BoundsRect(), C);
}

TWinControl* TcxCustomTextEditLookupData::GetActiveControl() { return FList; }

void TcxCustomTextEditLookupData::CloseUp() {
  if (!Edit()->IsEditModeSetting()) InternalSetItemIndex(CurrentKey());
}

void TcxCustomTextEditLookupData::DoSelectItem() {
  if (FOnSelectItem) FOnSelectItem(this);
}

void TcxCustomTextEditLookupData::InternalSetCurrentKey(Integer Value) {
  FollowItems();
  if (Value < -1 || Value >= GetItemCount()) return;
  FCurrentKey = Value;
  InternalSetItemIndex(Value);
}

void TcxCustomTextEditLookupData::InternalSetItemIndex(Integer AIndex) {
  FollowItems();
  if (AIndex < -1 || AIndex >= GetItemCount()) return;
  // A row left for none takes the list to its top; none again leaves it
  // where it was scrolled.
  const bool Gone = std::exchange(FPositionGone, false);
  const bool ToTop = AIndex == -1 && (FItemIndex != -1 || Gone);
  if (AIndex == FItemIndex && !ToTop) return;
  FItemIndex = AIndex;
  // Rows not there yet (inside an update of the items): the list is told
  // once they come.
  if (FList && GetItemCount() > 0 && AIndex < FList->RowCount()) FList->ShowPosition(AIndex, ToTop);
}

// ---------------------------------------------------------------------------
// Edit list box

NV_MESSAGE_MAP(TcxCustomEditListBox) { M.On<&TcxCustomEditListBox::CMShowingChanged>(CM_SHOWINGCHANGED); }

void TcxCustomEditListBox::Create(TComponent* AOwner) {
  inherited::Create(AOwner);
  FHotTrack = true;
  SetBorderStyle(bsNone);
  SetStyle(lbOwnerDrawFixed);
}

String TcxCustomEditListBox::GetItem(Integer AIndex) { return Items()->Strings(AIndex); }

Integer TcxCustomEditListBox::GetHeight(Integer ARowCount, Integer) { return ARowCount * GetItemHeight(); }

Integer TcxCustomEditListBox::GetItemHeight(Integer) {
  Canvas()->Font()->Assign(Font());
  Integer H = cxTextHeight(Canvas()->Handle());
  dxAdjustToTouchableSize(H);
  return H;
}

Integer TcxCustomEditListBox::GetItemWidth(Integer AIndex) { return cxTextWidth(Font(), GetItem(AIndex)); }

void TcxCustomEditListBox::SetItemIndex(Integer Value) {
  ApplyKept();
  inherited::SetItemIndex(Value);
  ShowRow(Value);
  DoSelectItem();
}

void TcxCustomEditListBox::ShowSelectedRow() {
  ApplyKept();
  if (HandleAllocated()) ShowRow(ItemIndex());
}

// Whatever row the window's caret was left on by rows going in or out, the
// selected row is shown whole, the top moving no further than that takes.
void TcxCustomEditListBox::ShowRow(Integer AIndex) {
  if (!HandleAllocated() || AIndex < 0 || AIndex >= Count()) return;
  const Integer Top = TopIndex();
  if (AIndex < Top) {
    SetTopIndex(AIndex);
    return;
  }
  RECT C, R;
  ::GetClientRect(Handle(), &C);
  if (SendMessageW(Handle(), LB_GETITEMRECT, WPARAM(AIndex), LPARAM(&R)) == LB_ERR || R.bottom <= C.bottom) return;
  Integer T = AIndex, Height = R.bottom - R.top;
  while (T > Top) {
    const Integer H = Integer(SendMessageW(Handle(), LB_GETITEMHEIGHT, WPARAM(T - 1), 0));
    if (Height + H > C.bottom) break;
    Height += H;
    --T;
  }
  SetTopIndex(T);
}

// The rows a page of the window shows whole (rows of one height).
Integer TcxCustomEditListBox::PageRows() {
  RECT C;
  ::GetClientRect(Handle(), &C);
  const Integer H = Integer(SendMessageW(Handle(), LB_GETITEMHEIGHT, 0, 0));
  return H > 0 ? std::max<Integer>(1, C.bottom / H) : 1;
}

// The top row of rows of one height once row AIndex shows whole, from Top,
// Page rows a page.
static Integer RowsShowing(Integer Top, Integer AIndex, Integer Page) {
  if (AIndex < Top) return AIndex;
  return AIndex >= Top + Page ? AIndex - Page + 1 : Top;
}

Integer TcxCustomEditListBox::TopAfter(const TcxLookupItemsChange& AChange, Integer Top, Integer Selected,
                                       Integer Rows, Integer Page) {
  return std::clamp<Integer>(MovedTop(AChange, Top, Selected), 0, std::max<Integer>(0, Rows - Page));
}

bool TcxCustomEditListBox::NeedDrawFocusRect() {
  TcxCustomTextEdit* E = GetEdit();
  if (!E) return false;
  const TcxEditEditingStyle S = E->ActiveProperties()->GetEditingStyle();
  return S == esFixedList || S == esNoEdit;
}

void TcxCustomEditListBox::Click() {
  inherited::Click();
  DoSelectItem();
}

void TcxCustomEditListBox::SetItemCount(Integer N) {
  // A row's text is its item's: rows of one height drawn again show them.
  if (FRows == N && Style() != lbOwnerDrawVariable) {
    if (HandleAllocated()) Invalidate();
    return;
  }
  FRows = N;
  if (IsVirtual()) {
    if (FKept.Rows != rkNone) {
      // Changes kept for the window: it takes all of them anew in one step,
      // at its top with no row selected, as a reset leaves it.
      FKept.Rows = rkWhole;
      FKept.Top = 0;
      FKept.Selected = -1;
      return;
    }
    ResetRows(N);
    return;
  }
  TStrings* L = Items();
  L->BeginUpdate();
  TFinally End([&] { L->EndUpdate(); });
  L->Clear();
  for (Integer I = 0; I < N; ++I) L->Add(String());
}

bool TcxCustomEditListBox::TakeItemChange(const TcxLookupItemsChange& AChange, Integer N) {
  const Integer Rows = FRows, I = AChange.Index;
  switch (AChange.Kind) {
    case likInsert:
      if (Rows != N - 1 || I < 0 || I > Rows) return false;
      break;
    case likDelete:
      if (Rows != N + 1 || I < 0 || I >= Rows) return false;
      break;
    case likPut:
      if (Rows != N || I < 0 || I >= Rows) return false;
      break;
    default:
      return false;
  }
  FRows = N;
  // A no-data window takes the changes at its next message: a run of them
  // between two messages costs it one step, whatever their number. The top
  // row and the selection go where each change would take them.
  if (IsVirtual() && HandleAllocated()) {
    if (FKept.Rows == rkNone) {
      // Asked before anything is kept: the window applies what is kept at
      // any message, these included.
      const Integer Top = TopIndex(), Selected = ItemIndex(), Page = PageRows();
      FKept = TKept{rkOne, AChange, Top, Selected, Page};
      PostMessageW(Handle(), WM_NULL, 0, 0);
    } else {
      FKept.Rows = rkWhole;
    }
    // A selected row shown stays shown; one scrolled away stays away.
    const bool Shown = FKept.Selected >= FKept.Top && FKept.Selected < FKept.Top + FKept.Page;
    FKept.Top = TopAfter(AChange, FKept.Top, FKept.Selected, N, FKept.Page);
    FKept.Selected = cxLookupItemsFollow(FKept.Selected, AChange);
    if (Shown && FKept.Selected != -1) FKept.Top = RowsShowing(FKept.Top, FKept.Selected, FKept.Page);
    return true;
  }
  ApplyItemChange(AChange, Rows);
  return true;
}

// One item's change reaches the rows, Rows of them before it: its row goes
// in or out at its index, or is drawn again; the top row and the selection
// go where TopAfter and the selected row's showing take them.
void TcxCustomEditListBox::ApplyItemChange(const TcxLookupItemsChange& AChange, Integer Rows) {
  const Integer I = AChange.Index;
  const bool Variable = Style() == lbOwnerDrawVariable;
  if (AChange.Kind == likPut && !Variable) {
    RECT R;
    if (HandleAllocated() && SendMessageW(Handle(), LB_GETITEMRECT, WPARAM(I), LPARAM(&R)) != LB_ERR)
      InvalidateRect(Handle(), &R, TRUE);
    return;
  }
  if (IsVirtual() && !HandleAllocated()) {
    SetCount(Count() + (AChange.Kind == likInsert ? 1 : -1));
    return;
  }
  const bool Append = AChange.Kind == likInsert && I == Rows;
  const Integer Top = HandleAllocated() ? TopIndex() : 0;
  const Integer Selected = HandleAllocated() ? ItemIndex() : -1;
  const bool Shown = RowShown(Selected);
  if (IsVirtual()) {
    SendMessageW(Handle(), AChange.Kind == likInsert ? LB_INSERTSTRING : LB_DELETESTRING, WPARAM(Append ? -1 : I),
                 0);
  } else if (AChange.Kind == likInsert) {
    Items()->Insert(I, String());
    // Measured now, while the row's index names its item: the window would
    // take an added row at its next message, after other changes.
    if (Append && HandleAllocated()) SendMessageW(Handle(), WM_NULL, 0, 0);
  } else if (AChange.Kind == likDelete) {
    Items()->Delete(I);
  } else {
    Items()->Put(I, String());  // measured again, its selection and the top kept
  }
  if (!HandleAllocated() || AChange.Kind == likPut) return;
  // The window bounds the top to its last page.
  const Integer Moved = MovedTop(AChange, Top, Selected);
  if (Moved != Top || AChange.Kind == likDelete) SetTopIndex(Moved);
  // A selected row shown stays shown; one scrolled away stays away.
  if (Shown) ShowRow(cxLookupItemsFollow(Selected, AChange));
}

bool TcxCustomEditListBox::RowShown(Integer AIndex) {
  RECT C, R;
  if (!HandleAllocated() || AIndex < 0 || AIndex < TopIndex() ||
      SendMessageW(Handle(), LB_GETITEMRECT, WPARAM(AIndex), LPARAM(&R)) == LB_ERR)
    return false;
  ::GetClientRect(Handle(), &C);
  return R.bottom <= C.bottom;
}

Integer TcxCustomEditListBox::MovedTop(const TcxLookupItemsChange& AChange, Integer Top, Integer Selected) {
  // With a row selected, rows above the view moving keep what it shows (a
  // row coming in at the top shows there); with none, the top row stays
  // where it is, as in a plain list.
  if (Selected == -1 || AChange.Index >= Top) return Top;
  return Top + (AChange.Kind == likInsert ? 1 : AChange.Kind == likDelete ? -1 : 0);
}

// The rows kept since the window's last message go in (one as any change,
// more in one step), with the top row and the selection where the changes
// and the lookup's position took them.
void TcxCustomEditListBox::ApplyKept() {
  if (FKept.Rows == rkNone) return;
  const TKept K = std::exchange(FKept, TKept{});
  if (K.Rows == rkWhole) {
    ResetRows(FRows);
  } else if (K.Change.Kind == likPut) {
    RECT R;
    if (SendMessageW(Handle(), LB_GETITEMRECT, WPARAM(K.Change.Index), LPARAM(&R)) != LB_ERR)
      InvalidateRect(Handle(), &R, TRUE);
  } else {
    const bool Append = K.Change.Kind == likInsert && K.Change.Index == FRows - 1;
    SendMessageW(Handle(), K.Change.Kind == likInsert ? LB_INSERTSTRING : LB_DELETESTRING,
                 WPARAM(Append ? -1 : K.Change.Index), 0);
  }
  CheckRows();
  if (ItemIndex() != K.Selected) inherited::SetItemIndex(K.Selected);
  if (TopIndex() != K.Top) SetTopIndex(K.Top);
  SetExternalScrollBarsParameters();
}

void TcxCustomEditListBox::ShowPosition(Integer AIndex, bool AToTop) {
  if (FKept.Rows != rkNone) {
    if (AIndex == -1) {
      if (AToTop || FKept.Selected != -1) {
        FKept.Selected = -1;
        FKept.Top = 0;
      }
    } else if (AIndex != FKept.Selected) {
      FKept.Selected = AIndex;
      FKept.Top = RowsShowing(FKept.Top, AIndex, FKept.Page);
    }
    return;
  }
  const Integer Selected = ItemIndex();
  if (AIndex == -1) {
    if (AToTop || Selected != -1) ApplyReset();
    return;
  }
  if (AIndex != Selected) SetItemIndex(AIndex);
}

void TcxCustomEditListBox::CheckRows() {
#ifndef NDEBUG
  if (!HandleAllocated()) return;
  const Integer Window = Integer(SendMessageW(Handle(), LB_GETCOUNT, 0, 0));
  if (Window != FRows)
    throw EInvalidOperation(Format(u"The list holds %d rows for %d items", {Window, FRows}));
#endif
}

// The window forgets its rows and takes their number (no rows is a reset of
// its own).
void TcxCustomEditListBox::ResetRows(Integer N) {
  if (HandleAllocated() && N > 0) SendMessageW(Handle(), LB_RESETCONTENT, 0, 0);
  SetCount(N);
  SetExternalScrollBarsParameters();
}

void TcxCustomEditListBox::DestroyWnd() {
  ApplyKept();
  inherited::DestroyWnd();
}

// Scrolls the list to its top, unless it is there with no row selected; a
// list without a window keeps that top for its next one.
void TcxCustomEditListBox::ApplyReset() {
  if (ItemIndex() == -1 && TopIndex() == 0) return;
  SetItemIndex(0);
  SetItemIndex(-1);
  if (!HandleAllocated()) SetTopIndex(0);
}

void TcxCustomEditListBox::WndProc(TMessage& Message) {
  ApplyKept();
  inherited::WndProc(Message);
}

void TcxCustomEditListBox::SetScrollWidth(Integer Value) {
  // Each new width makes the window lay its scroll bars out again.
  if (Value != ScrollWidth()) inherited::SetScrollWidth(Value);
}

TcxCustomTextEdit* TcxCustomEditListBox::GetEdit() {
  if (FEdit) return FEdit;
  return dynamic_cast<TcxCustomTextEdit*>(Owner());
}

void TcxCustomEditListBox::DrawItem(Integer Index, TRect Rect, TOwnerDrawState State) {
  if (DoDrawItem(Index, Rect, State)) return;
  Canvas()->FillRect(Rect);
  // The window's rows: it draws once it has taken what was kept for it.
  if (Index < 0 || Index >= Count()) return;
  UINT Flags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
  TRect R = Rect;
  if (UseRightToLeftAlignment()) {
    Flags |= DT_RIGHT | DT_RTLREADING;
    R.Right -= 2;
  } else {
    R.Left += 2;
  }
  cxDrawText(cxCanvas(), GetItem(Index), R, Flags);
}

void TcxCustomEditListBox::MeasureItem(Integer, Integer& Height) { Height = GetItemHeight(); }

bool TcxCustomEditListBox::DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) {
  if (inherited::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  UINT Lines = 3;
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &Lines, 0);
  LRESULT R = 1;
  for (UINT I = 0; I < Lines; ++I)
    R = SendMessageW(Handle(), WM_VSCROLL, WheelDelta > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
  return R == 0;
}

void TcxCustomEditListBox::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseMove(Shift, X, Y);
  if (!FHotTrack || GetCapture() == Handle()) return;
  const Integer I = ItemAtPos(TPoint{X, Y}, false);
  if (I != ItemIndex()) SetItemIndex(I);
}

void TcxCustomEditListBox::CMShowingChanged(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  if (HandleAllocated() && Showing()) CallWindowProcW(DefWndProc(), Handle(), WM_SETFOCUS, 0, 0);
}

void TcxCustomEditListBox::DoSelectItem() {
  SetExternalScrollBarsParameters();
  if (OnSelectItem) OnSelectItem(this);
}

// The combo box: its settings, the list in the popup and the lookup data
// that sizes it and snaps it to whole rows, and the module's registrations.
#include "cxComboBox.h"
#include "cxPopupEdit.h"

#include "cxEditConsts.h"
#include "cxGeometry.h"
#include "cxScrollBar.h"
#include "cxVariants.h"

#include <algorithm>

// ---------------------------------------------------------------------------
// Properties.

TcxCustomTextEditLookupDataClass TcxCustomComboBoxProperties::TMeta::GetLookupDataClass() const {
  return ClassOf<TcxComboBoxLookupData>();
}
TcxCustomEditPopupWindowClass TcxCustomComboBoxProperties::TMeta::GetPopupWindowClass() const {
  return ClassOf<TcxComboBoxPopupWindow>();
}
TcxCustomEditViewDataClass TcxCustomComboBoxProperties::TMeta::GetViewDataClass() const {
  return ClassOf<TcxCustomComboBoxViewData>();
}
TcxCustomEditViewInfoClass TcxCustomComboBoxProperties::TMeta::GetViewInfoClass() const {
  return ClassOf<TcxCustomComboBoxViewInfo>();
}
TcxCustomEditClass TcxCustomComboBoxProperties::TMeta::GetContainerClass() const { return ClassOf<TcxComboBox>(); }

// The fields are written directly, not through the setters, so building the settings goes round
// SetField. The defaults listed in TcxComboBoxProperties::Published repeat these values and have
// to change with them.
void TcxCustomComboBoxProperties::Create(TPersistent* AOwner) {
  inherited::Create(AOwner);
  FDropDownListStyle = lsEditList;
  FDropDownRows = 8;
  FItemHeight = 0;
  FRevertable = false;
}

// The count starts at 8, so it stays at 1 or more as long as it is written through here. PopupRows
// and the list's sizing take it as the page length.
void TcxCustomComboBoxProperties::SetDropDownRows(Integer V) {
  if (V > 0) SetField(FDropDownRows, V);
}

// The names cross over: lsEditList, the free text style, gives esEdit, while lsEditFixedList gives
// esEditList. CanSynchronizeLookupData and the painting of the selection bar decide by the value
// returned here, not by the list style.
TcxEditEditingStyle TcxCustomComboBoxProperties::GetEditingStyle() {
  switch (FDropDownListStyle) {
    case lsEditFixedList: return esEditList;
    case lsFixedList: return esFixedList;
    default: return esEdit;
  }
}

void TcxCustomComboBoxProperties::DoAssign(TcxCustomEditProperties* AProperties) {
  inherited::DoAssign(AProperties);
  // Settings of another kind hand over only what the inherited call copies; the combo's own fields
  // then keep their values.
  auto* P = dynamic_cast<TcxCustomComboBoxProperties*>(AProperties);
  if (!P) return;
  SetDropDownListStyle(P->FDropDownListStyle);
  SetDropDownRows(P->FDropDownRows);
  SetItemHeight(P->FItemHeight);
  FRevertable = P->FRevertable;
  // Handlers are copied too, so both sets of properties call the same application code afterwards.
  OnDrawItem = P->OnDrawItem;
  OnMeasureItem = P->OnMeasureItem;
}

// A default here has to equal what a new object holds: 8 rows, item height 0, and an automatic
// width that is on because the drop-down base class sets FPopupAutoSize.
void TcxComboBoxProperties::Published(TPropertyTable& P) {
  using T = TcxComboBoxProperties;
  PublishMask(P, false);
  PublishDropDown(P);
  P.Property(u"DropDownAutoWidth", &T::DropDownAutoWidth, &T::SetDropDownAutoWidth).SetDefault(1);
  P.Property(u"DropDownListStyle", &T::DropDownListStyle, &T::SetDropDownListStyle).SetDefault(lsEditList);
  P.Property(u"DropDownRows", &T::DropDownRows, &T::SetDropDownRows).SetDefault(8);
  P.Property(u"DropDownSizeable", &T::DropDownSizeable, &T::SetDropDownSizeable).SetDefault(0);
  P.Property(u"DropDownWidth", &T::DropDownWidth, &T::SetDropDownWidth).SetDefault(0);
  P.Property(u"ImmediatePost", &T::ImmediatePost, &T::SetImmediatePost).SetDefault(0);
  P.Property(u"ImmediateUpdateText", &T::ImmediateUpdateText, &T::SetImmediateUpdateText).SetDefault(0);
  P.Property(u"ItemHeight", &T::ItemHeight, &T::SetItemHeight).SetDefault(0);
  P.Property(u"Items", &T::Items, &T::SetItems);
  P.Property(u"Revertable", &T::Revertable, &T::SetRevertable).SetDefault(0);
  P.Property(u"Sorted", &T::Sorted, &T::SetSorted).SetDefault(0);
}

// ---------------------------------------------------------------------------
// The edit area drawn by the application.

void TcxCustomComboBoxViewInfo::Create() {
  inherited::Create();
  // DoCustomDraw is virtual and bound by member pointer, so an override in a descendant is the one
  // that runs.
  CustomDrawHandler = TcxTextEditCustomDrawHandler(this, &TcxCustomComboBoxViewInfo::DoCustomDraw);
}

// Prepares brush and font for the application's handler, then raises it for ItemIndex, which the
// view data has set beforehand in Calculate or EditValueToDrawValue.
void TcxCustomComboBoxViewInfo::DoCustomDraw(TcxCanvas* ACanvas, TRect& R) {
  // odComboBoxEdit lets a handler tell the edit area from a row of the list, since both arrive
  // through the same event.
  const TOwnerDrawState State =
      Focused ? TOwnerDrawState{odSelected, odFocused, odComboBoxEdit} : TOwnerDrawState{odComboBoxEdit};
  TColor FontColor;
  if (DrawSelectionBar) {
    ACanvas->Brush()->SetColor(clHighlight);
    FontColor = clHighlightText;
  } else {
    ACanvas->Brush()->SetColor(BackgroundColor());
    FontColor = TextColor;
  }
  // Assign copies the colour along with the rest of the font, so the colour chosen above has to be
  // set after it.
  ACanvas->Font()->Assign(Font);
  ACanvas->Font()->SetColor(FontColor);
  // With an edit, DoOnDrawItem covers both its own handler and the one of a repository item.
  // Without an edit only the properties are at hand, and the handler receives nullptr as its
  // control.
  if (auto* E = dynamic_cast<TcxCustomComboBox*>(Edit()))
    E->DoOnDrawItem(ACanvas, ItemIndex, R, State);
  else if (auto* P = dynamic_cast<TcxCustomComboBoxProperties*>(EditProperties); P && P->OnDrawItem)
    P->OnDrawItem(nullptr, ACanvas, ItemIndex, R, State);
}

// Decides for a live edit whether the application paints its edit area. With no edit behind the
// view data the index ends as -1 here, so a value looked up by EditValueToDrawValue holds only
// until the next Calculate.
void TcxCustomComboBoxViewData::Calculate(TcxCanvas* ACanvas, const TRect& ABounds, const TPoint& P,
                                          TcxMouseButton Button, TShiftState Shift, TcxCustomEditViewInfo* AViewInfo,
                                          bool AIsMouseEvent) {
  inherited::Calculate(ACanvas, ABounds, P, Button, Shift, AViewInfo, AIsMouseEvent);
  // The static casts rely on TMeta, which names this view data and TcxCustomComboBoxViewInfo
  // together for the same properties.
  auto* V = static_cast<TcxCustomComboBoxViewInfo*>(AViewInfo);
  auto* Props = static_cast<TcxCustomComboBoxProperties*>(Properties());
  auto* E = dynamic_cast<TcxCustomComboBox*>(Edit());
  if (E && Props->DropDownListStyle() == lsFixedList && E->IsOnDrawItemEventAssigned())
    V->ItemIndex = E->ItemIndex();
  else
    V->ItemIndex = -1;
  // No selected item means nothing to hand to the handler, so index -1 also turns owner drawing
  // off.
  V->IsOwnerDrawing = V->ItemIndex != -1;
}

// Finds the item from the value instead of from an edit, so it works where there is none. With the
// items Red and Green, the value Green gives index 1 and owner drawing; a text not in the list
// gives -1 and none.
void TcxCustomComboBoxViewData::EditValueToDrawValue(const Variant& AEditValue, TcxCustomEditViewInfo* AViewInfo) {
  inherited::EditValueToDrawValue(AEditValue, AViewInfo);
  auto* V = static_cast<TcxCustomComboBoxViewInfo*>(AViewInfo);
  auto* Props = static_cast<TcxCustomComboBoxProperties*>(Properties());
  V->ItemIndex = Props->DropDownListStyle() == lsFixedList && Props->OnDrawItem
                     ? Props->Items()->IndexOf(VarToStr(AEditValue))
                     : -1;
  V->IsOwnerDrawing = V->ItemIndex != -1;
}

void TcxCustomComboBoxInnerEdit::WndProc(TMessage& Message) {
  // The VCL raises Click on a button release while csClicked is set, so the flag has to go before
  // the message is passed on.
  if (Message.Msg == WM_LBUTTONUP) SetControlState(ControlState() - TControlState{csClicked});
  inherited::WndProc(Message);
}

// ---------------------------------------------------------------------------
// Popup window.

TSize TcxComboBoxPopupWindow::CalculateSize() {
  // The corner is put back to the bottom right first, before the extents and the minimum size are
  // read for this calculation.
  ViewInfo()->SizeGripCorner = coBottomRight;
  auto* E = dynamic_cast<TcxCustomDropDownEdit*>(OwnerControl());
  // This has to come before OwnerWidth is filled in below, which is taken from OwnerBounds.
  if (E) SetOwnerBounds(E->GetPopupWindowOwnerControlBounds());
  TcxEditPopupSizeInfo I;
  I.AutoSize = FPopupAutoSize;
  // Here the edit measures its list: the call runs through GetPopupWindowClientPreferredSize into
  // the lookup data's GetVisualAreaPreferredSize, which also sets the list's scroll width.
  if (E) I.PreferredClientSize = E->GetPopupWindowClientPreferredSize();
  I.PopupWidth = FPopupWidth;
  I.PopupHeight = FPopupHeight;
  I.MinWidth = FMinWidth;
  I.MinHeight = FMinHeight;
  I.Sizeable = FSizeable;
  I.SizeChanged = E && E->PopupSizeChanged();
  I.Extents = GetExtents();
  I.MinSize = GetMinSize();
  I.OwnerWidth = cxRectWidth(OwnerBounds());
  return cxComboBoxPopupCalculateSize(I);
}

// ---------------------------------------------------------------------------
// List box.

void TcxCustomComboBoxListBox::Create(TComponent* AOwner) {
  inherited::Create(AOwner);
  // Only the starting style. RecreateWindow changes to variable rows once a measuring handler is
  // assigned.
  SetStyle(lbVirtualOwnerDraw);
}

TcxCustomComboBox* TcxCustomComboBoxListBox::ComboBox() { return dynamic_cast<TcxCustomComboBox*>(GetEdit()); }

// Adds up the real row heights, as rows may differ, and stops at the rows the list has: 8 rows
// asked of a list with 3 rows of 20 give 60. The maximum height passed in is not applied.
Integer TcxCustomComboBoxListBox::GetHeight(Integer ARowCount, Integer) {
  const Integer N = std::min(ARowCount, RowCount());
  Integer H = 0;
  for (Integer I = 0; I < N; ++I) H += GetItemHeight(I);
  return H;
}

// While the items change inside their update the edit is not told yet, and
// the list may hold rows for items already gone: such a row is drawn empty.
bool TcxCustomComboBoxListBox::HasItem(Integer AIndex) {
  TcxCustomComboBox* E = ComboBox();
  // A negative index never stands for an item, which lets GetItemHeight(-1) ask for the plain row
  // height. With no edit or no lookup data there is nothing to compare with, and any other index
  // passes.
  return AIndex >= 0 && (!E || !E->LookupData() || AIndex < E->LookupData()->GetItemCount());
}

// The text comes from the lookup data, so the list box itself need not hold strings. Its own
// strings serve only when it has no edit or the edit has no lookup data.
String TcxCustomComboBoxListBox::GetItem(Integer AIndex) {
  TcxCustomComboBox* E = ComboBox();
  if (!E || !E->LookupData()) return inherited::GetItem(AIndex);
  return HasItem(AIndex) ? E->LookupData()->GetItem(AIndex) : String();
}

// False tells the caller that the application drew nothing. A row without an item also returns
// false, because the handler would otherwise get an index past the end of the items.
bool TcxCustomComboBoxListBox::DoDrawItem(Integer AIndex, const TRect& ARect, TOwnerDrawState AState) {
  TcxCustomComboBox* E = ComboBox();
  if (!E || !E->IsOnDrawItemEventAssigned() || !HasItem(AIndex)) return false;
  E->DoOnDrawItem(cxCanvas(), AIndex, ARect, AState);
  return true;
}

// Rows of one height are only counted (a no-data list: a whole change is
// one message); rows the application measures hold an empty string each.
void TcxCustomComboBoxListBox::RecreateWindow() {
  // Index -1 fails HasItem, so this is the height from ItemHeight or the list itself, with no
  // measuring handler called.
  SetItemHeight(GetItemHeight(-1));
  TcxCustomComboBox* E = ComboBox();
  const TListBoxStyle S = E && E->IsOnMeasureItemEventAssigned() ? lbOwnerDrawVariable : lbVirtualOwnerDraw;
  if (Style() == S) {
    InternalRecreateWindow();
    return;
  }
  // The number of rows is read before the style changes and handed back afterwards in the form the
  // new style keeps.
  const Integer N = RowCount();
  SetStyle(S);
  if (IsVirtual()) {
    Items()->Clear();
    SetCount(N);
  } else {
    // The count goes to 0 first, so that SetItemCount fills an empty list.
    SetCount(0);
    SetItemCount(N);
  }
}

void TcxCustomComboBoxListBox::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  TcxCustomComboBox* E = ComboBox();
  // CS_HREDRAW has Windows repaint the whole list when its width changes. Without it only the
  // uncovered strip would be drawn, though a handler may place its drawing by the row's width.
  if (E && E->IsOnDrawItemEventAssigned()) Params.WindowClass.style |= CS_HREDRAW;
}

// Windows gets its row heights from the same method that GetHeight and ListMetrics add up, so the
// popup's size and its rows agree.
void TcxCustomComboBoxListBox::MeasureItem(Integer Index, Integer& Height) { Height = GetItemHeight(Index); }

// The first move after opening or after a keyboard selection leaves the
// selection where it is.
void TcxCustomComboBoxListBox::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TcxCustomComboBox* E = ComboBox();
  if (E && E->PopupMouseMoveLocked()) {
    // The lock is good for one move only. It is set again by PopupWindowShowed or SetItemIndex.
    E->SetPopupMouseMoveLocked(false);
    return;
  }
  inherited::MouseMove(Shift, X, Y);
}

// A positive ItemHeight wins over the list's own height, and the measuring handler has the last
// word: with ItemHeight 24 the handler is handed 24 and may turn it into 40. It is not called for
// -1 or for a row whose item is gone.
Integer TcxComboBoxListBox::GetItemHeight(Integer AIndex) {
  TcxCustomComboBox* E = ComboBox();
  Integer H = E && E->ActiveProperties()->ItemHeight() > 0 ? E->ActiveProperties()->ItemHeight()
                                                            : inherited::GetItemHeight(AIndex);
  if (E && HasItem(AIndex)) E->DoOnMeasureItem(AIndex, cxCanvas(), H);
  return H;
}

// A keyboard selection keeps the next mouse move from moving it again.
void TcxComboBoxListBox::SetItemIndex(Integer Value) {
  // Every selection made through here sets the lock, the one in MouseUp included, even when Value
  // is the index already selected.
  if (TcxCustomComboBox* E = ComboBox()) E->SetPopupMouseMoveLocked(true);
  inherited::SetItemIndex(Value);
}

// The square between the two scroll bars is part of the frame, which a size
// change alone does not repaint.
void TcxComboBoxListBox::Resize() {
  inherited::Resize();
  TcxCustomComboBox* E = ComboBox();
  if (!E || !E->HasPopupWindow() || !HandleAllocated()) return;
  SCROLLBARINFO H{}, V{};
  if (!cxGetScrollBarInfo(Handle(), OBJID_HSCROLL, H) || !cxGetScrollBarInfo(Handle(), OBJID_VSCROLL, V)) return;
  const DWORD Hidden = STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN;
  // rgstate[0] describes the scroll bar as a whole. The corner square exists only while both bars
  // show, so one hidden bar is enough to leave.
  if ((H.rgstate[0] & Hidden) || (V.rgstate[0] & Hidden)) return;
  // Screen coordinates to client ones: the grip lies outside the client area.
  RECT R{V.rcScrollBar.left, H.rcScrollBar.top, V.rcScrollBar.right, H.rcScrollBar.bottom};
  // The two points are the rectangle's corners. A vertical bar at x 300 to 317 and a horizontal
  // one at y 500 to 517, with the client origin at 100, 200, give 200, 300 to 217, 317.
  MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&R), 2);
  // RDW_FRAME is what reaches the part outside the client area; it takes effect only together with
  // RDW_INVALIDATE.
  RedrawWindow(Handle(), &R, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

void TcxComboBoxListBox::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseUp(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  // A release below the last row finds no item and leaves the popup open with its selection.
  const Integer I = ItemAtPos(TPoint{X, Y}, true);
  if (I == -1) return;
  SetCaptureControl(nullptr);
  SetItemIndex(I);
  // crEnter is one of the reasons for which TcxCustomDropDownEdit::CloseUp takes the selected
  // item, so the index has to be set before this call.
  if (TcxCustomComboBox* E = ComboBox()) E->CloseUp(crEnter);
}

// ---------------------------------------------------------------------------
// Lookup data.

TcxComboBoxListMetrics TcxComboBoxLookupData::ListMetrics() {
  TcxComboBoxListMetrics M;
  M.ItemCount = GetItemCount();
  TcxCustomEditListBox* L = List();
  // The function keeps a bare pointer to the list, so the metrics must not outlive it. The list
  // must also exist here; GetVisualAreaPreferredSize checks that before calling.
  M.ItemHeight = [L](Integer I) { return L->GetItemHeight(I); };
  // Measures each item, so the cost grows with the length of the list.
  for (Integer I = 0; I < M.ItemCount; ++I) M.MaxItemWidth = std::max(M.MaxItemWidth, L->GetItemWidth(I));
  M.ScrollBarSize = GetScrollBarSize();
  return M;
}

TSize TcxComboBoxLookupData::GetVisualAreaPreferredSize(Integer AMaxHeight, Integer AWidth) {
  if (!List()) return TSize{};
  Integer ScrollWidth = 0;
  const TSize S = cxComboBoxPreferredClientSize(ListMetrics(), ActiveProperties()->GetDropDownPageRowCount(),
                                                AMaxHeight, AWidth, &ScrollWidth);
  // The width is kept in the list because CanResizeVisualArea reads it back later in place of
  // measuring the items again.
  List()->SetScrollWidth(ScrollWidth);
  return S;
}

// Passes NewSize by reference to the sizing rule, which can adjust it. Without a list any size is
// accepted as it stands.
bool TcxComboBoxLookupData::CanResizeVisualArea(TSize& NewSize, Integer AMaxHeight, Integer AMaxWidth) {
  TcxCustomEditListBox* L = List();
  if (!L) return true;
  // MaxItemWidth stays unset here: the list's scroll width is passed instead, which saves a walk
  // over all the items for each step of a resize.
  TcxComboBoxListMetrics M;
  M.ItemCount = GetItemCount();
  M.ItemHeight = [L](Integer I) { return L->GetItemHeight(I); };
  M.ScrollBarSize = GetScrollBarSize();
  return cxComboBoxCanResizeVisualArea(NewSize, TSize{L->Width(), L->Height()}, L->ScrollWidth(), M, AMaxHeight,
                                       AMaxWidth);
}

TcxLookupItemsStep TcxComboBoxLookupData::ListChanged() {
  // The change is copied before the inherited call handles it, as its kind and index are needed
  // afterwards.
  const TcxLookupItemsChange C = ActiveProperties()->LookupItemsList()->LastChange();
  const TcxLookupItemsStep Step = inherited::ListChanged();
  // An item added or replaced in the open list, wider than it scrolls, can
  // be scrolled to.
  TcxCustomEditListBox* L = List();
  if (Step != lisOneItem || C.Kind == likDelete || !L || !L->HandleAllocated() || !IsWindowVisible(L->Handle()))
    return Step;
  // The scroll width only grows here. An item measuring 180 asks for 184, so a list scrolling to
  // 150 is widened to 184 and one at 200 is left alone.
  const Integer W = L->GetItemWidth(C.Index) + 4;
  if (W > L->ScrollWidth()) L->SetScrollWidth(W);
  return Step;
}

void TcxComboBoxLookupData::Initialize(TWinControl* AVisualControlsParent) {
  inherited::Initialize(AVisualControlsParent);
  auto* E = dynamic_cast<TcxCustomDropDownEdit*>(Edit());
  // As a follower of the edit's popup look and feel, the list takes up each later change that
  // EditStyleChanged makes there.
  if (List() && E && E->PopupControlsLookAndFeel())
    List()->LookAndFeel()->SetMasterLookAndFeel(E->PopupControlsLookAndFeel());
}

// ---------------------------------------------------------------------------
// The combo box.

void TcxCustomComboBox::Initialize() {
  inherited::Initialize();
  // Without csClickEvents the VCL raises no Click for mouse presses. DoClick is called from the
  // places where the current item changes.
  SetControlStyle(ControlStyle() - TControlStyle{csClickEvents});
}

// An empty list keeps the popup shut. DropDown asks only after OnInitPopup has run, so a handler
// may fill the items at the last moment.
bool TcxCustomComboBox::CanDropDown() { return !LookupData() || !LookupData()->IsEmpty(); }

// Works out how wide the client area may be and has the list measured within that width and the
// height the popup window allows. Before the window or the lookup data exists the answer is an
// empty size.
TSize TcxCustomComboBox::GetPopupWindowClientPreferredSize() {
  if (!PopupWindow() || !ComboLookupData()) return TSize{};
  TcxCustomComboBoxProperties* P = ActiveProperties();
  const TSize Max = PopupWindow()->GetMaxVisualAreaSize();
  const Integer A =
      cxComboBoxAvailableWidth(P->PopupSizeable() || P->PopupAutoSize(), P->PopupWidth(),
                               cxRectWidth(GetPopupWindowOwnerControlBounds()), PopupWindow()->GetExtents(), Max.cx);
  return ComboLookupData()->GetVisualAreaPreferredSize(Max.cy, A);
}

void TcxCustomComboBox::InitializePopupWindow() {
  inherited::InitializePopupWindow();
  // Replaces the panel style the inherited call has just taken from PopupSysPanelStyle, so it has
  // to follow that call.
  PopupWindow()->SetSysPanelStyle(ActiveProperties()->PopupSizeable());
}

void TcxCustomComboBox::SetupPopupWindow() {
  inherited::SetupPopupWindow();
  // Records what the popup has just been sized for, which PopupLookupItemsChanged compares with
  // later.
  FPopupRows = PopupRows();
  // The popup may be set up again while it is open, after a change of the properties, and the rows
  // then have to be painted anew.
  if (LookupData())
    if (TWinControl* C = LookupData()->GetActiveControl()) C->Invalidate();
}

TSize TcxCustomComboBox::PopupRows() {
  TcxCustomTextEditLookupData* D = LookupData();
  TcxCustomEditListBox* L = D ? D->List() : nullptr;
  // Real results are never negative, so this value differs from each of them and a list appearing
  // later counts as a change.
  if (!L) return TSize{-1, -1};
  const Integer Rows = ActiveProperties()->DropDownRows(), N = D->GetItemCount();
  return TSize{IsOnMeasureItemEventAssigned() ? L->GetHeight(Rows, 0) : std::min(Rows, N), N > Rows ? 1 : 0};
}

// The open popup is sized again only where the rows it shows change their
// height or come to need a scroll bar; its list took the items' change.
void TcxCustomComboBox::PopupLookupItemsChanged() {
  // With 8 rows of one height, going from 5 items to 6 changes 5, 0 to 6, 0 and sizes the popup
  // again. Going from 12 to 13 leaves 8, 1 as it was, and nothing moves.
  const TSize R = PopupRows();
  if (R == FPopupRows) return;
  FPopupRows = R;
  SizePopupWindow(true);
}

void TcxCustomComboBox::PopupWindowShowed(TObject* Sender) {
  inherited::PopupWindowShowed(Sender);
  // Shown, the popup was sized for the items it holds now.
  FPopupRows = PopupRows();
  TcxCustomEditListBox* L = LookupData() ? LookupData()->List() : nullptr;
  if (!L || !L->HandleAllocated()) return;
  POINT P;
  ::GetCursorPos(&P);
  RECT R;
  GetWindowRect(L->Handle(), &R);
  // Windows sends a mouse move when a window appears under a resting cursor. Locking that move
  // keeps the list from selecting the row that happens to lie there.
  if (PtInRect(&R, P)) FPopupMouseMoveLocked = true;
}

void TcxCustomComboBox::Activate(TcxCustomEditData*& AEditData, bool ANeedSetFocus) {
  inherited::Activate(AEditData, ANeedSetFocus);
  // Has the lookup data look up the text the edit holds once the inherited activation is done.
  if (LookupData()) LookupData()->TextChanged();
}

// Tells ChangeHandler whether a change of the text may move the current item. An open popup and
// the list styles follow the text; a free text with the popup closed is looked up only when it
// differs from the current item.
bool TcxCustomComboBox::CanSynchronizeLookupData() {
  if (FLookupDataTextChangedLocked || IsEditModeSetting()) return false;
  if (HasPopupWindow()) return true;
  if (!ActiveProperties()->CanIncrementalSearch() && IsShowPopupQueued()) return true;
  const TcxEditEditingStyle S = ActiveProperties()->GetEditingStyle();
  if (S == esEditList || S == esFixedList || S == esNoEdit) return true;
  // A free text set by the program is looked up as one typed: the current
  // item is never one the text does not name.
  if (!LookupData()) return false;
  const String Current = LookupData()->GetDisplayText(LookupData()->GetCurrentKey());
  // With Red as the current item, the text Green is looked up. The text Red is not, so among items
  // of equal text the current one stays.
  return !InternalCompareString(Text(), Current, false);
}

// Lets the text change, then brings the lookup data in line with it. Change events and clicks are
// held back meanwhile, so the application hears of the new item once both agree.
void TcxCustomComboBox::ChangeHandler(TObject* Sender) {
  const Variant Prev = LookupData() ? LookupData()->GetCurrentKey() : Variant();
  LockChangeEvents(true);
  LockClick(true);
  // Runs on each way out, an exception included. The click lock has to be released before DoClick,
  // which would otherwise be held back as well.
  TFinally Done([&] {
    LockClick(false);
    LockChangeEvents(false);
    if (LookupData() && !VarEqualsExact(Prev, LookupData()->GetCurrentKey()) &&
        ActiveProperties()->IncrementalSearch())
      DoClick();
  });
  inherited::ChangeHandler(Sender);
  if (LookupData() && CanSynchronizeLookupData()) LookupData()->TextChanged();
}

// With Revertable set and the popup closed, a double click steps to the next item.
void TcxCustomComboBox::DblClick() {
  inherited::DblClick();
  if (HasPopupWindow() || !ActiveProperties()->Revertable() || !LookupData()) return;
  const TcxScopedLock ChangeEventsLock(this, &TcxCustomEdit::LockChangeEvents, true);
  FLookupItemsScrolling = true;
  // The mark is cleared even if the step raises, so later changes are not taken for scrolling.
  TFinally Unmark([this] { FLookupItemsScrolling = false; });
  const Variant Prev = LookupData()->GetCurrentKey();
  LookupData()->Go(egdNext, true);
  // ValidateEdit stands last, so it runs only when the item really changed and the value is to be
  // posted at once.
  if (!VarEqualsExact(Prev, LookupData()->GetCurrentKey()) && CanPostEditValue() &&
      ActiveProperties()->ImmediatePost() && ValidateEdit(true))
    InternalPostEditValue(false);
}

// A press on the edit dragged into the open list tracks the row under the
// cursor.
void TcxCustomComboBox::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseMove(Shift, X, Y);
  if (!HasPopupWindow() || !HandleAllocated()) return;
  HWND Capture = GetCapture();
  // Only a drag that began on the edit or its inner control counts. Capture held by another window
  // means the mouse belongs to that window.
  if (!Capture || (Capture != Handle() && !(InnerControl() && InnerControl()->HandleAllocated() &&
                                            Capture == InnerControl()->Handle())))
    return;
  TcxCustomEditListBox* L = LookupData() ? LookupData()->List() : nullptr;
  if (!L || !L->HandleAllocated()) return;
  const TPoint S = ClientToScreen(TPoint{X, Y});
  const TRect Client = PopupWindow()->ViewInfo()->ClientRect;
  // The point is tested against the popup's client area as well as the list's, so a part of the
  // list cut off by the popup is not hit.
  if (!cxRectPtIn(Client, PopupWindow()->ScreenToClient(S))) return;
  const TPoint P = L->ScreenToClient(S);
  if (!cxRectPtIn(L->ClientRect(), P)) return;
  // The list handles this as a press on the row under the cursor, before the call returns.
  SendMessageW(L->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(P.X, P.Y));
}

// The two fixed styles allow only texts from the list, so they do not count as text input.
// SupportsSpelling builds on this.
bool TcxCustomComboBox::IsTextInputMode() {
  return inherited::IsTextInputMode() && ActiveProperties()->DropDownListStyle() == lsEditList;
}

// Raises the edit's own handler and then the one of the repository item. The comparison of the two
// sets keeps a shared one from being raised twice; with both assigned, the second draws over the
// first.
void TcxCustomComboBox::DoOnDrawItem(TcxCanvas* ACanvas, Integer AIndex, const TRect& ARect,
                                     TOwnerDrawState AState) {
  if (Properties()->OnDrawItem) Properties()->OnDrawItem(this, ACanvas, AIndex, ARect, AState);
  if (RepositoryItem() && ActiveProperties() != Properties() && ActiveProperties()->OnDrawItem)
    ActiveProperties()->OnDrawItem(this, ACanvas, AIndex, ARect, AState);
}

// Both handlers share AHeight, so the repository item's handler starts from the height the edit's
// own one left.
void TcxCustomComboBox::DoOnMeasureItem(Integer AIndex, TcxCanvas* ACanvas, Integer& AHeight) {
  if (Properties()->OnMeasureItem) Properties()->OnMeasureItem(this, AIndex, ACanvas, AHeight);
  if (RepositoryItem() && ActiveProperties() != Properties() && ActiveProperties()->OnMeasureItem)
    ActiveProperties()->OnMeasureItem(this, AIndex, ACanvas, AHeight);
}

// Either set of properties is enough, which matches the two places DoOnDrawItem raises the event
// from.
bool TcxCustomComboBox::IsOnDrawItemEventAssigned() {
  return bool(Properties()->OnDrawItem) || bool(ActiveProperties()->OnDrawItem);
}

bool TcxCustomComboBox::IsOnMeasureItemEventAssigned() {
  return bool(Properties()->OnMeasureItem) || bool(ActiveProperties()->OnMeasureItem);
}

void TcxComboBox::Published(TPropertyTable& P) {
  using T = TcxComboBox;
  TcxTextEdit::Published(P);
  P.Property(u"Properties", &T::Properties, &T::SetProperties);
  // Stored(false) keeps the index out of the form file; -1 stands for no item.
  P.Property(u"ItemIndex", &T::ItemIndexProp, &T::SetItemIndexProp).SetDefault(-1).Stored(false);
}

// ---------------------------------------------------------------------------
// Filter helper.

TcxCustomEditClass TcxFilterComboBoxHelper::TMeta::GetFilterEditClass() const { return ClassOf<TcxComboBox>(); }

void TcxFilterComboBoxHelper::TMeta::InitializeProperties(TcxCustomEditProperties* AProperties,
                                                          TcxCustomEditProperties* AEditProperties,
                                                          bool AHasButtons) const {
  // The inherited call comes first, so that the settings below replace whatever it set for the
  // filter's edit.
  TcxFilterDropDownEditHelper::TMeta::InitializeProperties(AProperties, AEditProperties, AHasButtons);
  auto* P = static_cast<TcxCustomComboBoxProperties*>(AProperties);
  // Without a glyph, ApplyGlyphRule turns a glyph button back into the plain drop-down arrow.
  P->SetButtonGlyph(nullptr);
  P->SetDropDownRows(8);
  P->SetDropDownListStyle(lsEditList);
  // Typing a filter value leaves the list closed until the user opens it.
  P->SetImmediateDropDownWhenKeyPressed(false);
  P->SetPopupAlignment(taLeftJustify);
  P->SetRevertable(false);
}

// ---------------------------------------------------------------------------
// Module.

namespace {
// Registers the combo box and the popup edit together, so this module has to be initialized before
// either class is looked up by name.
void cxDropDownEditInitialization() {
  RegisterClasses({TcxComboBox::StaticClass(), TcxPopupEdit::StaticClass()});
  GetRegisteredEditProperties()->Register(TcxComboBoxProperties::StaticClass(),
                                          cxGetResourceString(scxSEditRepositoryComboBoxItem));
  GetRegisteredEditProperties()->Register(TcxPopupEditProperties::StaticClass(),
                                          cxGetResourceString(scxSEditRepositoryPopupItem));
  FilterEditsController()->Register(TcxComboBoxProperties::StaticClass(), TcxFilterComboBoxHelper::StaticClass());
}

void cxDropDownEditFinalization() {
  // At shutdown the controller may already be gone, so its existence is asked before it is used.
  if (FilterEditsControllerExists())
    FilterEditsController()->Unregister(TcxComboBoxProperties::StaticClass(),
                                        TcxFilterComboBoxHelper::StaticClass());
}
}  // namespace

const TdxModule cxDropDownEditModule = {u"cxDropDownEdit", &cxDropDownEditInitialization, &cxDropDownEditFinalization};

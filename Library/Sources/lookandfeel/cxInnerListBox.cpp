/*
 * Runs a list box that can sit inside a container control, sharing its input with the container
 * and covering its native scroll bars with look-and-feel ones. The native bars stay the source of
 * truth: after messages that can scroll or resize the list, WndProc has their place and range
 * copied to the two bar controls, and scrolling a bar control is sent back to the native list. A
 * lock count and two flags stop these paths from triggering one another. The container may be
 * null, so it is tested before use.
 */
#include "cxInnerListBox.h"


#include "cxControlsHelpers.h"
#include "cxControlsInput.h"
#include "cxGraphicsWin.h"
#include "dxHooks.h"
#include "dxOffice11.h"
#include "dxThemeManager.h"

#include "Forms.h"

#include "cxDWMApi.h"
#include "dxUxTheme.h"

#include <algorithm>

// ---------------------------------------------------------------------------
// TcxCustomInnerListBox

NV_MESSAGE_MAP(TcxCustomInnerListBox) {
  M.On<&TcxCustomInnerListBox::WMGetDlgCode>(WM_GETDLGCODE);
  M.On<&TcxCustomInnerListBox::WMSetFocus>(WM_SETFOCUS);
  M.On<&TcxCustomInnerListBox::WMKillFocus>(WM_KILLFOCUS);
  M.On<&TcxCustomInnerListBox::WMNCCalcSize>(WM_NCCALCSIZE);
  M.On<&TcxCustomInnerListBox::WMNCPaint>(WM_NCPAINT);
  M.On<&TcxCustomInnerListBox::WMPrint>(WM_PRINT);
  M.On<&TcxCustomInnerListBox::WMWindowPosChanged>(WM_WINDOWPOSCHANGED);
  M.On<&TcxCustomInnerListBox::WMSetRedraw>(WM_SETREDRAW);
  M.On<&TcxCustomInnerListBox::WMLButtonDown>(WM_LBUTTONDOWN);
  M.On<&TcxCustomInnerListBox::CMMouseEnter>(CM_MOUSEENTER);
  M.On<&TcxCustomInnerListBox::CMMouseLeave>(CM_MOUSELEAVE);
  M.On<&TcxCustomInnerListBox::CNDrawItem>(CN_DRAWITEM);
}

void TcxCustomInnerListBox::Create(TComponent* AOwner) {
  inherited::Create(AOwner);
  // Wraps the inherited canvas, which is why Destroy frees it before calling the inherited
  // Destroy.
  FCanvas = New<TcxCanvas>(inherited::Canvas());
  auto MakeBar = [&](TScrollBarKind AKind, void (TcxCustomInnerListBox::*AHandler)(TObject*, TScrollCode, Integer&)) {
    auto* Bar = New<TcxScrollBar>(this);
    // A bar can be freed with the parent it was placed on, before the list box goes; Notification
    // then clears the pointer.
    Bar->FreeNotification(this);
    Bar->SetKind(AKind);
    Bar->OnScroll = TScrollEvent(this, AHandler);
    Bar->SetSmallChange(1);
    // A bar starts hidden and without a parent; PlaceScrollBar gives it one when there is a native
    // bar to cover.
    Bar->SetVisible(false);
    return Bar;
  };
  FHScrollBar = MakeBar(sbHorizontal, &TcxCustomInnerListBox::HScrollHandler);
  FVScrollBar = MakeBar(sbVertical, &TcxCustomInnerListBox::VScrollHandler);
  FLookAndFeel = New<TcxLookAndFeel>(this);
  FLookAndFeel->OnChanged = TcxLookAndFeelChangedEvent(this, &TcxCustomInnerListBox::LookAndFeelChanged);
  // With the list's look and feel as master, the bars follow its changes without being set one by
  // one.
  FHScrollBar->LookAndFeel()->SetMasterLookAndFeel(FLookAndFeel);
  FVScrollBar->LookAndFeel()->SetMasterLookAndFeel(FLookAndFeel);
  SetBorderStyle(bsNone);
  SetControlStyle((ControlStyle() - csOpaque) + csDoubleClicks + csOverrideStylePaint);
  SetParentColor(false);
  SetParentFont(true);
}

void TcxCustomInnerListBox::Destroy() {
  // Shown bars are children of the list box's parent, which frees them.
  if (FHScrollBar && !FHScrollBar->Parent()) FreeAndNil(FHScrollBar);
  if (FVScrollBar && !FVScrollBar->Parent()) FreeAndNil(FVScrollBar);
  FreeAndNil(FLookAndFeel);
  FreeAndNil(FCanvas);
  inherited::Destroy();
}

void TcxCustomInnerListBox::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  // The rest of the code treats a null bar as absent, so clearing the pointer is all that is
  // needed.
  if (AComponent == FHScrollBar) FHScrollBar = nullptr;
  if (AComponent == FVScrollBar) FVScrollBar = nullptr;
}

void TcxCustomInnerListBox::LookAndFeelChanged(TcxLookAndFeel*, TcxLookAndFeelValues) {
  if (HandleAllocated()) Invalidate();
}

// One corner inside is enough. In a list 100 high, an item 20 high starting at 90 covers rows 90
// to 109; its upper corners are inside, so it counts as visible.
bool TcxCustomInnerListBox::ItemVisible(Integer Index) {
  const TRect R = ItemRect(Index), Client{0, 0, Width(), Height()};
  // Right and Bottom are exclusive, so the last pixel that belongs to the item is one less.
  const TPoint Corners[] = {{R.Left, R.Top}, {R.Right - 1, R.Top}, {R.Left, R.Bottom - 1}, {R.Right - 1, R.Bottom - 1}};
  for (const TPoint& P : Corners)
    if (P.X >= Client.Left && P.X < Client.Right && P.Y >= Client.Top && P.Y < Client.Bottom) return true;
  return false;
}

bool TcxCustomInnerListBox::AreScrollBarsVisible() const {
  return FHScrollBar && FVScrollBar && FHScrollBar->Visible() && FVScrollBar->Visible();
}

// The corner square where the bars meet, relative to the list's window; empty unless both bars are
// visible. If the corner is at (300, 400) on screen and the window at (100, 150), it starts at
// (200, 250).
TRect TcxCustomInnerListBox::GetSizeGripRect() {
  if (!AreScrollBarsVisible() || !Parent() || !HandleAllocated()) return TRect{};
  const TPoint P = Parent()->ClientToScreen(TPoint{FVScrollBar->Left(), FHScrollBar->Top()});
  RECT W;
  GetWindowRect(Handle(), &W);
  // Measured from the window's outer edge rather than its client area, because the grip lies in
  // the non-client part.
  const Integer X = P.X - W.left, Y = P.Y - W.top;
  return TRect{X, Y, X + FVScrollBar->Width(), Y + FHScrollBar->Height()};
}

void TcxCustomInnerListBox::DrawSizeGrip() {
  if (!FContainer || !UsecxScrollBars() || !AreScrollBarsVisible() || !HandleAllocated()) return;
  // Into the list box's own window: the container's inner control may be
  // another window (a drop-down's list serves the edit that opened it).
  cxFillWindowSizeGrip(Handle(), GetSizeGripRect(), FContainer->Style()->LookAndFeel()->Painter());
}

// Lays one bar control over its native counterpart and copies the range, page and position. The
// bar is collapsed and hidden when the native one is invisible, off screen or does not fit.
void TcxCustomInnerListBox::PlaceScrollBar(TcxScrollBar* ABar, LONG AObjectId, Integer ABarKind) {
  if (!ABar) return;
  bool Shown = false;
  SCROLLBARINFO Info{};
  if (Parent() && cxGetScrollBarInfo(Handle(), AObjectId, Info) &&
      !(Info.rgstate[0] & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN))) {
    // A disabled parent disables the bar too, even when the native bar could scroll.
    ABar->SetEnabled(!(Info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE) && Parent()->Enabled());
    const TPoint TopLeft = Parent()->ScreenToClient(TPoint{Info.rcScrollBar.left, Info.rcScrollBar.top});
    const Integer W = Info.rcScrollBar.right - Info.rcScrollBar.left, H = Info.rcScrollBar.bottom - Info.rcScrollBar.top;
    // The bar has to start inside the parent and be no larger than the list; otherwise it is
    // treated as not shown.
    Shown = TopLeft.X >= 0 && TopLeft.Y >= 0 && W <= Width() && H <= Height();
    if (Shown) {
      // Only real changes: each move echoes back through the parent's layout.
      const TRect R{TopLeft.X, TopLeft.Y, TopLeft.X + W, TopLeft.Y + H};
      if (ABar->BoundsRect() != R) ABar->SetBoundsRect(R);
      if (ABar->Parent() != Parent() || !ABar->Visible()) {
        // Changing the parent and z-order can send messages that lead back to
        // SetExternalScrollBarsParameters; the raised count makes that nested call return at once.
        ++FScrollBarsLockCount;
        TFinally Unlock([&] { --FScrollBarsLockCount; });
        ABar->SetParent(Parent());
        ABar->SetCtl3D(false);
        ABar->BringToFront();
      }
    }
  }
  if (!Shown && ABar->BoundsRect() != TRect{}) ABar->SetBounds(0, 0, 0, 0);
  // Comes after the move, so the bar appears in its final place.
  if (ABar->Visible() != Shown) ABar->SetVisible(Shown);
  if (!Shown) return;
  SCROLLINFO SI{};
  // GetScrollInfo fails unless the size is filled in first.
  SI.cbSize = sizeof SI;
  SI.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
  GetScrollInfo(Handle(), ABarKind, &SI);
  // The page is capped at the maximum: a page of 12 with a maximum of 9 is passed as 9. The casts
  // are needed because nPage is unsigned.
  ABar->SetScrollParams(SI.nMin, SI.nMax, SI.nPos, std::min(Integer(SI.nPage), Integer(SI.nMax)), true);
}

void TcxCustomInnerListBox::SetExternalScrollBarsParameters() {
  // While redrawing is locked nothing is updated; turning it on again brings WndProc back here, so
  // the bars catch up then.
  if (IsDestroyingLB() || FScrollBarsLockCount > 0 || !UsecxScrollBars() || FIsRedrawLocked || !HandleAllocated())
    return;
  // WMNCCalcSize checks this flag, so a frame recalculation caused by placing the bars does not
  // start another round.
  FScrollBarsCalculating = true;
  TFinally Done([&] { FScrollBarsCalculating = false; });
  PlaceScrollBar(FHScrollBar, OBJID_HSCROLL, SB_HORZ);
  PlaceScrollBar(FVScrollBar, OBJID_VSCROLL, SB_VERT);
}

void TcxCustomInnerListBox::HScrollHandler(TObject*, TScrollCode ScrollCode, Integer& ScrollPos) {
  if (!FHScrollBar || !FHScrollBar->HandleAllocated()) return;
  // The scroll code is cast straight into the message, so the order of TScrollCode has to match
  // the SB_ codes of Windows.
  TMessage M{WM_HSCROLL, WPARAM(MAKEWPARAM(Word(ScrollCode), Word(ScrollPos))), LPARAM(FHScrollBar->Handle()), 0};
  inherited::DefaultHandler(M);
  // The list may settle on another position than the one asked for; reading it back keeps the bar
  // in step.
  ScrollPos = GetScrollPos(Handle(), SB_HORZ);
}

void TcxCustomInnerListBox::VScrollHandler(TObject*, TScrollCode ScrollCode, Integer& ScrollPos) {
  if (!FVScrollBar || !FVScrollBar->HandleAllocated()) return;
  switch (ScrollCode) {
    case scLineUp: SetTopIndex(TopIndex() - 1); break;
    case scLineDown: SetTopIndex(TopIndex() + 1); break;
    case scPosition:
    case scTrack:
      // Takes the full Integer. The WM_VSCROLL route below packs the position into 16 bits, where
      // 70000 would arrive as 4464.
      SetTopIndex(ScrollPos);
      ScrollPos = GetScrollPos(Handle(), SB_VERT);
      break;
    default: {
      TMessage M{WM_VSCROLL, WPARAM(MAKEWPARAM(Word(ScrollCode), Word(ScrollPos))), LPARAM(FVScrollBar->Handle()), 0};
      inherited::DefaultHandler(M);
      ScrollPos = GetScrollPos(Handle(), SB_VERT);
    }
  }
}

void TcxCustomInnerListBox::WndProc(TMessage& Message) {
  // The container sees menu keys first; if it handles one, the list box does not process it at
  // all.
  if (FContainer && (Message.Msg == CN_KEYDOWN || Message.Msg == CN_SYSKEYDOWN) &&
      FContainer->InnerControlMenuHandler(Message))
    return;
  inherited::WndProc(Message);
  switch (Message.Msg) {
    case WM_SETREDRAW:
      if (!Message.WParam) break;
      // The inherited call has already run WMSetRedraw, so the lock flag is clear by now and the
      // update is not refused.
      [[fallthrough]];
    case WM_WINDOWPOSCHANGED: case WM_HSCROLL: case WM_VSCROLL: case LB_ADDSTRING: case LB_INSERTSTRING:
    case LB_DELETESTRING: case LB_RESETCONTENT: case LB_SETCURSEL: case LB_SETHORIZONTALEXTENT:
    case LB_SETTOPINDEX: case LB_SETCARETINDEX: case WM_MOUSEWHEEL: case CM_WININICHANGE:
      // Runs after the inherited handling, because the native bars show the new range and position
      // only then.
      SetExternalScrollBarsParameters();
      break;
    default: break;
  }
}

void TcxCustomInnerListBox::DestroyWindowHandle() {
  // A new window starts with redrawing on. A flag left over from the old one would keep the bars
  // from being updated.
  FIsRedrawLocked = false;
  inherited::DestroyWindowHandle();
}

void TcxCustomInnerListBox::DefaultHandler(TMessage& Message) {
  if (FContainer && FContainer->InnerControlDefaultHandler(Message)) return;
  inherited::DefaultHandler(Message);
}

bool TcxCustomInnerListBox::DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) {
  if (FContainer && FContainer->DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  return inherited::DoMouseWheel(Shift, WheelDelta, MousePos);
}

TPopupMenu* TcxCustomInnerListBox::GetPopupMenu() {
  if (FContainer)
    if (TPopupMenu* M = FContainer->GetPopupMenu()) return M;
  return inherited::GetPopupMenu();
}

void TcxCustomInnerListBox::Click() {
  inherited::Click();
  // A click can scroll the list to bring the item into view, so the bar is set to the new top
  // index.
  if (FVScrollBar) FVScrollBar->SetPosition(TopIndex());
  if (FContainer) FContainer->Click();
}

void TcxCustomInnerListBox::DblClick() {
  inherited::DblClick();
  if (FContainer) FContainer->DblClick();
}

void TcxCustomInnerListBox::DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept) {
  // Refused unless the container accepts. The position is shifted by the list's own offset: with
  // Left at 2, X of 10 becomes 12.
  Accept = false;
  if (FContainer) FContainer->DragOver(Source, Left() + X, Top() + Y, State, Accept);
}

void TcxCustomInnerListBox::DragDrop(TObject* Source, Integer X, Integer Y) {
  if (FContainer) FContainer->DragDrop(Source, Left() + X, Top() + Y);
}

void TcxCustomInnerListBox::KeyDown(Word& Key, TShiftState Shift) {
  // The container may set Key to zero to consume it, and the inherited handling is then skipped.
  if (FContainer) FContainer->KeyDown(Key, Shift);
  if (Key != 0) inherited::KeyDown(Key, Shift);
}

void TcxCustomInnerListBox::KeyUp(Word& Key, TShiftState Shift) {
  // Cleared before the container is asked, so neither it nor the inherited code sees Tab released.
  if (Key == VK_TAB) Key = 0;
  if (FContainer) FContainer->KeyUp(Key, Shift);
  if (Key != 0) inherited::KeyUp(Key, Shift);
}

// The order matters: Tab is dropped first, the container comes next, Enter is dropped once the
// container has seen it, and only a key still left reaches OnKeyPress and the search.
void TcxCustomInnerListBox::KeyPress(Char& Key) {
  if (Key == u'\t') Key = 0;
  if (FContainer && Key != 0) FContainer->KeyPress(Key);
  if (Key == u'\r') Key = 0;
  if (Key != 0 && OnKeyPress) OnKeyPress(this, Key);
  if (Key != 0) DoAutoComplete(Key);
}

// Collects typed characters into a prefix and selects the first item that matches it. A pause of
// AutoCompleteDelay or longer starts a new prefix: typing "b" then "a" quickly searches for "ba",
// slowly for "b" and then "a".
void TcxCustomInnerListBox::DoAutoComplete(Char& Key) {
  if (!AutoComplete()) return;
  const Cardinal Now = GetTickCount();
  // Unsigned subtraction, so the result stays right when the tick count wraps.
  if (Now - FPrevKeyPressTime >= AutoCompleteDelay()) FAutoCompleteFilter.clear();
  FPrevKeyPressTime = Now;
  if (Key == u'\b') {
    // A whole surrogate pair goes at once.
    if (!FAutoCompleteFilter.empty()) {
      const Char Last = FAutoCompleteFilter.back();
      FAutoCompleteFilter.pop_back();
      if (Last >= 0xDC00 && Last <= 0xDFFF && !FAutoCompleteFilter.empty() && FAutoCompleteFilter.back() >= 0xD800 &&
          FAutoCompleteFilter.back() <= 0xDBFF)
        FAutoCompleteFilter.pop_back();
    }
  } else if (Key >= 0xD800 && Key <= 0xDBFF) {
    // A lead surrogate: its trail waits in the queue.
    FAutoCompleteFilter.push_back(Key);
    MSG Msg;
    // Removes the trail from the queue, or it would arrive later as a key press of its own and
    // start a search with half a character.
    if (HandleAllocated() && PeekMessageW(&Msg, Handle(), WM_CHAR, WM_CHAR, PM_REMOVE))
      FAutoCompleteFilter.push_back(Char(Msg.wParam));
    // Cleared here because the clearing at the end happens only when an item was found.
    Key = 0;
  } else if (Key >= u' ') {
    FAutoCompleteFilter.push_back(Key);
  }
  // Reached when Backspace removes the last character, or when a control character comes with
  // nothing typed; the selection then goes to the first item.
  if (FAutoCompleteFilter.empty()) {
    if (Count() > 0) SetItemIndex(0);
    Click();
  } else {
    Integer Found = -1;
    if (IsVirtual()) {
      // A virtual list holds no strings of its own, so LB_FINDSTRING could not search it.
      Found = DoFindData(FAutoCompleteFilter);
    } else if (HandleAllocated()) {
      const std::wstring W = StringToWide(FAutoCompleteFilter);
      // Starting at -1 searches the whole list from the top; the match is on the beginning of the
      // item and ignores case.
      Found = Integer(SendMessageW(Handle(), LB_FINDSTRING, WPARAM(-1), LPARAM(W.c_str())));
      if (Found == LB_ERR) Found = -1;
    }
    if (Found >= 0) {
      // Earlier selections are cleared so that only the match stays selected; the range from Found
      // to Found covers just that item.
      if (MultiSelect()) {
        ClearSelection();
        SendMessageW(Handle(), LB_SELITEMRANGE, TRUE, MAKELPARAM(Found, Found));
      }
      SetItemIndex(Found);
      Click();
    }
    // Zero tells the caller that the key was used, so the native list does not run its own search
    // as well. Backspace, Enter and 27 are passed on even after a match.
    if (Key != u'\b' && Key != u'\r' && Key != 27) Key = 0;
  }
}

void TcxCustomInnerListBox::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseDown(Button, Shift, X, Y);
  if (FContainer && FContainer->InnerControlMouseDown()) {
    // The container expects its own coordinates, not those of the list.
    const TPoint P = cxClientToParent(this, TPoint{X, Y}, FContainer);
    FContainer->MouseDown(Button, Shift, P.X, P.Y);
  }
}

void TcxCustomInnerListBox::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseMove(Shift, X, Y);
  if (FContainer) {
    const TPoint P = cxClientToParent(this, TPoint{X, Y}, FContainer);
    FContainer->MouseMove(Shift, P.X, P.Y);
  }
}

void TcxCustomInnerListBox::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseUp(Button, Shift, X, Y);
  if (FContainer) {
    const TPoint P = cxClientToParent(this, TPoint{X, Y}, FContainer);
    FContainer->MouseUp(Button, Shift, P.X, P.Y);
  }
}

void TcxCustomInnerListBox::MouseLeave(TControl*) {
  if (FContainer) FContainer->ShortRefreshContainer(true);
}

void TcxCustomInnerListBox::WMGetDlgCode(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  Message.Result |= DLGC_WANTCHARS;
  // GetKeyState is negative while a key is down, so Tab is claimed only without Ctrl; Ctrl+Tab
  // stays free for dialog navigation.
  if (GetKeyState(VK_CONTROL) >= 0) Message.Result |= DLGC_WANTTAB;
}

void TcxCustomInnerListBox::WMSetFocus(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  // WParam is the window losing focus. When that is the container itself, focus has only moved
  // inward and no change is reported.
  if (FContainer && !FContainer->IsDestroying() && !IsDestroyingLB() &&
      !(FContainer->HandleAllocated() && HWND(Message.WParam) == FContainer->Handle()))
    FContainer->FocusChanged();
}

void TcxCustomInnerListBox::WMKillFocus(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  if (FContainer && !FContainer->IsDestroying()) FContainer->FocusChanged();
}

void TcxCustomInnerListBox::WMNCCalcSize(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  // A frame recalculation can show, hide or move the native bars, so the bar controls are placed
  // again.
  if (!FScrollBarsCalculating) SetExternalScrollBarsParameters();
}

void TcxCustomInnerListBox::WMNCPaint(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  // Drawn after the inherited painting, which would otherwise cover it.
  if (UsecxScrollBars() && AreScrollBarsVisible()) DrawSizeGrip();
}

void TcxCustomInnerListBox::WMPrint(TMessage& Message) {
  if (UsecxScrollBars() && (Message.LParam & PRF_NONCLIENT)) {
    // Without this flag the inherited code leaves out the frame and with it the native bars; only
    // the grip is drawn in their place.
    Message.LParam &= ~LPARAM(PRF_NONCLIENT);
    DrawSizeGrip();
  }
  InheritedMessage<inherited>(Message);
}

void TcxCustomInnerListBox::WMWindowPosChanged(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  if (IsDestroyingLB() || !AreScrollBarsVisible() || !HandleAllocated()) return;
  TRect R = GetSizeGripRect();
  if (IsRectEmpty(AsRECT(R))) return;
  // The update region of WM_NCPAINT is in screen coordinates.
  RECT W;
  GetWindowRect(Handle(), &W);
  OffsetRect(AsRECT(R), W.left, W.top);
  HRGN Rgn = CreateRectRgnIndirect(AsRECT(R));
  // SendMessage returns only when the painting is done, so the region can be deleted right after
  // it. A posted message would find it gone.
  SendMessageW(Handle(), WM_NCPAINT, WPARAM(Rgn), 0);
  DeleteObject(Rgn);
}

void TcxCustomInnerListBox::WMSetRedraw(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  FIsRedrawLocked = Message.WParam == 0;
}

// Under automatic dragging the drag is started on the container instead. The mode is manual during
// the call so that the inherited handler doesn't start one for the list, and it is restored on
// every way out.
void TcxCustomInnerListBox::WMLButtonDown(TMessage& Message) {
  if (!FContainer || DragMode() != dmAutomatic || FContainer->IsDesigning()) {
    InheritedMessage<inherited>(Message);
    return;
  }
  // The container drags; the list box only selects meanwhile.
  SetDragMode(dmManual);
  TFinally Restore([&] { SetDragMode(dmAutomatic); });
  const TShiftState Shift = KeyboardStateToShiftState();
  // The casts keep the sign: coordinates can be negative, and an unsigned word would turn -1 into
  // 65535.
  const Integer Item = ItemAtPos(TPoint{SmallInt(LOWORD(Message.LParam)), SmallInt(HIWORD(Message.LParam))}, true);
  const bool ShiftOnly = Shift.Contains(ssShift) && !Shift.Contains(ssCtrl);
  // Pressing an item that is already selected skips the inherited handler, which would reduce a
  // multiple selection to that item before it could be dragged.
  if (MultiSelect() && Item >= 0 && Selected(Item) && !ShiftOnly) {
    FContainer->BeginDrag(false, -1);
    return;
  }
  InheritedMessage<inherited>(Message);
  // With Shift or Ctrl in a multi-select list the press only changes the selection, so no drag
  // begins.
  if (!(MultiSelect() && (Shift.Contains(ssShift) || Shift.Contains(ssCtrl)))) FContainer->BeginDrag(false, -1);
}

void TcxCustomInnerListBox::CMMouseEnter(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  // LParam names the control concerned; zero stands for the list box itself.
  MouseEnter(Message.LParam ? reinterpret_cast<TControl*>(Message.LParam) : this);
}

void TcxCustomInnerListBox::CMMouseLeave(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  MouseLeave(Message.LParam ? reinterpret_cast<TControl*>(Message.LParam) : this);
}

void TcxCustomInnerListBox::CNDrawItem(TWMDrawItem& Message) {
  DRAWITEMSTRUCT& D = *Message.DrawItemStruct;
  TCanvas* C = inherited::Canvas();
  C->SetHandle(D.hDC);
  // The device context belongs to the message, so the canvas must let go of it before returning,
  // even if DrawItem throws.
  TFinally Release([&] { C->SetHandle(nullptr); });
  C->Font()->Assign(Font());
  C->Brush()->Assign(Brush());
  const TRect R{D.rcItem.left, D.rcItem.top, D.rcItem.right, D.rcItem.bottom};
  TOwnerDrawState State;
  // The highlight colours are set before DrawItem, so an override that draws with the canvas as it
  // stands gets them without extra work.
  if (D.itemState & ODS_SELECTED) {
    State += odSelected;
    C->Brush()->SetColor(clHighlight);
    C->Font()->SetColor(clHighlightText);
  }
  if (D.itemState & ODS_FOCUS) State += odFocused;
  // Windows sends an item number of -1 for an empty list with focus. The field is unsigned, so the
  // cast is what makes the test work.
  if (Integer(D.itemID) < 0)
    C->FillRect(R);
  else
    DrawItem(Integer(D.itemID), R, State);
  // Drawn last so that the item's own painting does not cover it. The rectangle is drawn by XOR,
  // so an override that also draws one would erase it unless NeedDrawFocusRect returns false.
  if ((D.itemState & ODS_FOCUS) && NeedDrawFocusRect()) C->DrawFocusRect(R);
  Message.Result = 1;
}

// ---------------------------------------------------------------------------

/*
 * Implements the library's base window control: scroll bar layout, mouse and key routing, an
 * in-control drag cycle, buffered and non-client painting, gestures and popup menus. Messages
 * enter through WndProc, which may offer them to the gesture helper and the scroll bars before the
 * mapped handlers see them. Size, border and style changes go through BoundsChanged to
 * UpdateScrollBars, which recalculates the bars and can run nested when one appears or goes. A
 * drag moves from ddsNone through ddsStarting or straight to ddsInProcess and back, with a
 * TcxDragAndDropObject that FinishDragAndDrop frees at the end.
 */
#include "cxControls.h"

#include "cxControlsHelpers.h"
#include "cxGeometry.h"
#include "cxDWMApi.h"
#include "cxGraphicsImages.h"
#include "dxGDIPlusClasses.h"
#include "dxThemeManager.h"
#include "dxUxTheme.h"

#include "ActnList.h"
#include "Forms.h"

#include <algorithm>

// ---------------------------------------------------------------------------
// The in-control drag-and-drop object.

void TcxDragAndDropObject::Create(TcxControl* AControl) {
  // The control and its canvas are borrowed. The control owns this object and frees it before its
  // own canvas, so neither pointer is released here.
  inherited::Create();
  FControl = AControl;
  FCanvas = AControl->Canvas();
}

// DirtyChanged runs on a real change of the flag, so an override may do costly work there without
// checking for repeated calls.
void TcxDragAndDropObject::SetDirty(bool Value) {
  if (FDirty == Value) return;
  FDirty = Value;
  DirtyChanged();
}

TPoint TcxDragAndDropObject::GetClientCursorPos() { return FControl->ScreenToClient(Mouse->CursorPos()); }

// Accepted is read here to pick the cursor. An override that decides on acceptance has to set it
// before calling this base version, or the cursor shows the value the caller passed in.
void TcxDragAndDropObject::DragAndDrop(const TPoint&, bool& Accepted) {
  SetDirty(false);
  if (Screen) Screen->SetCursor(GetDragAndDropCursor(Accepted));
}

// A zoom of 0 or less would divide by nothing: taken as 100.
TPoint TcxDragAndDropObject::TranslateCoords(const TPoint& P) {
  // At a zoom of 200 a client point of (80, 40) becomes (40, 20), so the positions kept by the
  // object are in unzoomed units.
  const Integer Zoom = GetZoomFactor();
  return cxPointScale(P, 100, Zoom > 0 ? Zoom : 100);
}

// Both positions start at the same point, so code that works with their difference sees no
// movement until the first DoDragAndDrop. The hook before it runs while CurMousePos still holds
// its older value.
void TcxDragAndDropObject::DoBeginDragAndDrop() {
  BeforeBeginDragAndDrop();
  CurMousePos = TranslateCoords(GetClientCursorPos());
  PrevMousePos = CurMousePos;
  BeginDragAndDrop();
}

// The old position is saved before the new one replaces it, which lets an override of DragAndDrop
// compare the two. P arrives in client coordinates and is translated once here, so DragAndDrop
// must not scale it again.
void TcxDragAndDropObject::DoDragAndDrop(const TPoint& P, bool& Accepted) {
  PrevMousePos = CurMousePos;
  CurMousePos = TranslateCoords(P);
  DragAndDrop(CurMousePos, Accepted);
}

// The notification after the drag comes second, when EndDragAndDrop has already done its work. The
// object is still alive in both calls; the control frees it afterwards.
void TcxDragAndDropObject::DoEndDragAndDrop(bool Accepted) {
  EndDragAndDrop(Accepted);
  AfterDragAndDrop(Accepted);
}

// The result matters to the control: false from here makes TcxControl::CNKeyDown end the drag as
// not accepted, so an override of ProcessKeyDown returns true for keys that should keep it going.
bool TcxDragAndDropObject::DoProcessKeyDown(TWMKey& Message) {
  return ProcessKeyDown(Message.CharCode, KeyDataToShiftState(Message.KeyData));
}

bool TcxDragAndDropObject::DoProcessKeyUp(TWMKey& Message) {
  return ProcessKeyUp(Message.CharCode, KeyDataToShiftState(Message.KeyData));
}

// ---------------------------------------------------------------------------
// The base control.

namespace {
// The framework drag object over a library control.
TDragObject* FcxDragObject = nullptr;

// Pixels of pan per scroll unit: at most 30, and at least 1 for a page
// bigger than the client area.
Integer GestureScrollScale(Integer AClientSize, Integer APageSize) {
  // Tested first because the page size is the divisor below.
  if (APageSize <= 0) return 30;
  // With a client size of 400, a page of 20 gives 20 pixels per unit, a page of 10 gives 40 and is
  // cut to 30, and a page of 500 gives 0 and is raised to 1. ScrollByGesture divides by the
  // result, so it must not be 0.
  return std::max(1, std::min(30, AClientSize / APageSize));
}

}  // namespace

// A handler listed here takes the place of the inherited one. Those that still need the
// framework's behaviour call InheritedMessage themselves, and whether they do so before or after
// their own work is part of how they behave.
NV_MESSAGE_MAP(TcxControl) {
  M.On<&TcxControl::WMEraseBkgnd>(WM_ERASEBKGND);
  M.On<&TcxControl::WMCancelMode>(WM_CANCELMODE);
  M.On<&TcxControl::WMSetCursor>(WM_SETCURSOR);
  M.On<&TcxControl::CNKeyDown>(CN_KEYDOWN);
  M.On<&TcxControl::CNKeyUp>(CN_KEYUP);
  M.On<&TcxControl::CNSysKeyDown>(CN_SYSKEYDOWN);
  M.On<&TcxControl::WMGetDlgCode>(WM_GETDLGCODE);
  M.On<&TcxControl::CMDesignHitTest>(CM_DESIGNHITTEST);
  M.On<&TcxControl::WMPaint>(WM_PAINT);
  M.On<&TcxControl::WMPrint>(WM_PRINT);
  M.On<&TcxControl::WMNCPaint>(WM_NCPAINT);
  M.On<&TcxControl::WMNCCalcSize>(WM_NCCALCSIZE);
  M.On<&TcxControl::CMNCSizeChanged>(DXM_NCSIZECHANGED);
  M.On<&TcxControl::CMInvalidate>(CM_INVALIDATE);
  M.On<&TcxControl::CMFontChanged>(CM_FONTCHANGED);
  M.On<&TcxControl::CMTextChanged>(CM_TEXTCHANGED);
  M.On<&TcxControl::CMVisibleChanged>(CM_VISIBLECHANGED);
  M.On<&TcxControl::CMColorChanged>(CM_COLORCHANGED);
  M.On<&TcxControl::CMCursorChanged>(CM_CURSORCHANGED);
  M.On<&TcxControl::WMContextMenu>(WM_CONTEXTMENU);
}

void TcxControl::Create(TComponent* AOwner) {
  inherited::Create(AOwner);
  // The framework shows drag images over a control only if it carries this style, so a control
  // with images of its own asks for it at once.
  if (HasDragImages()) SetControlStyle(ControlStyle() + TControlStyle{csDisplayDragImage});
  FCanvas = New<TcxCanvas>(inherited::Canvas());
  FFocusOnClick = true;
  FLookAndFeel = New<TcxLookAndFeel>(this);
  FLookAndFeel->OnChanged = TcxLookAndFeelChangedEvent(this, &TcxControl::LookAndFeelChangeHandler);
  FScrollBars = ssBoth;
  // The manager is created even when the control has no main scroll bars; methods that use the two
  // test them separately.
  FScrollBarsManager = New<TcxControlScrollBarsManager>(this);
  CreateScrollBars();
  SetTabStop(MayFocus());
  FGestureHelper = New<TdxGestureHelper>(static_cast<IdxGestureOwner*>(this));
  // These are the same defaults that IsTouchPropertyStored compares with, so a control whose touch
  // settings were left alone writes none of them to the form file.
  Touch()->SetInteractiveGestures(Integer(GetDefaultInteractiveGestures().Bits()));
  Touch()->SetInteractiveGestureOptions(Integer(GetDefaultInteractiveGestureOptions().Bits()));
  if (TdxResourceStringsRepository* R = dxResourceStringsRepository()) R->AddListener(this);
}

void TcxControl::Destroy() {
  // Undoes the AddListener call in Create, so that the repository does not keep a pointer to a
  // destroyed control. The repository itself may already be gone at shutdown, hence the test.
  if (TdxResourceStringsRepository* R = dxResourceStringsRepository()) R->RemoveListener(this);
  // Messages can still arrive during the rest of the teardown. The methods that forward to the
  // helper test for null, which is why the pointer is cleared as well as freed.
  FreeAndNil(FGestureHelper);
  EndDrag(false);
  // A cycle cut short by destruction still gives the screen its cursor back.
  if (FDragAndDropState == ddsInProcess && Screen) Screen->SetCursor(FDragAndDropPrevCursor);
  FreeAndNil(FDragAndDropObject);
  DestroyScrollBars();
  FreeAndNil(FScrollBarsManager);
  FFontListenerList.clear();
  FreeAndNil(FDragImages);
  // The loop walks a copy, so a child that takes itself off the list through RemoveChildComponent
  // does not disturb it. Children are detached and not freed, since the list does not own them.
  for (TComponent* C : std::vector<TComponent*>(FChildComponents))
    if (auto* Child = dynamic_cast<TcxControlChildComponent*>(C)) Child->SetControl(nullptr);
  FChildComponents.clear();
  FreeAndNil(FActiveCanvas);
  FreeAndNil(FCanvas);
  FreeAndNil(FLookAndFeel);
  cxClearObjectLinks(this);
  inherited::Destroy();
}

// Does nothing when the bars exist, so both Create and CreateWnd may call it. The system listener
// is added together with the bars and removed together with them in DestroyScrollBars; the early
// returns in both keep that pairing balanced.
void TcxControl::CreateScrollBars() {
  if (!NeedsScrollBars() || FMainScrollBars) return;
  FMainScrollBars = GetMainScrollBarsClass().Create(this);
  if (TdxSystemInfo* Info = dxSystemInfo()) Info->AddListener(this);
}

void TcxControl::DestroyScrollBars() {
  if (!FMainScrollBars) return;
  if (TdxSystemInfo* Info = dxSystemInfo()) Info->RemoveListener(this);
  FreeAndNil(FMainScrollBars);
}

// The helper gets the first chance at a message no handler took; the inherited default runs only
// when it declines.
void TcxControl::DefaultHandler(TMessage& Message) {
  if (TcxControlDefaultHandlerHelper::Process(Message)) return;
  inherited::DefaultHandler(Message);
}

void TcxControl::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  // Keeps the control's own painting out of its child windows, among them the windowed scroll
  // bars.
  Params.Style |= WS_CLIPCHILDREN;
}

void TcxControl::CreateWnd() {
  // The flag covers the whole creation, InitControl included, and is cleared on the failing path
  // too, so that a failed attempt does not leave the control marked as being created.
  FCreatingWindow = true;
  try {
    inherited::CreateWnd();
    // The need for bars is asked again with each new window, since the answer may have changed
    // since Create: bars are made if they are missing now and dropped if they are no longer
    // wanted.
    if (NeedsScrollBars()) {
      CreateScrollBars();
      FMainScrollBars->InitScrollBars();
    } else
      DestroyScrollBars();
    InitControl();
  } catch (...) {
    FCreatingWindow = false;
    throw;
  }
  FCreatingWindow = false;
}

void TcxControl::InitControl() { UpdateScrollBars(); }

// With a window the control's own canvas is returned. Before that a screen canvas stands in, for
// measuring text for example, and it is freed on the first call after the window exists. Callers
// should therefore ask again each time and not keep the pointer.
TcxCanvas* TcxControl::ActiveCanvas() {
  if (HandleAllocated()) {
    FreeAndNil(FActiveCanvas);
    return FCanvas;
  }
  if (!FActiveCanvas) FActiveCanvas = New<TcxScreenCanvas>();
  return FActiveCanvas;
}

void TcxControl::LookAndFeelChangeHandler(TcxLookAndFeel* Sender, TcxLookAndFeelValues AChangedValues) {
  // While the application or the control is being torn down a change of look is ignored, because
  // LookAndFeelChanged would work on parts that may be gone.
  if (Application->ComponentState().Contains(csDestroying) || IsDestroying()) return;
  LookAndFeelChanged(Sender, AChangedValues);
}

void TcxControl::SetBorderStyle(TcxControlBorderStyle Value) {
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  // The border takes room from the client area, so the bars have to be worked out again and not
  // just repainted.
  BoundsChanged();
}

void TcxControl::SetScrollBars(TScrollStyle Value) {
  if (FScrollBars == Value) return;
  FScrollBars = Value;
  BoundsChanged();
}

// The width counts only for the default border style and comes from the current painter. Without a
// painter it is 0, so callers can subtract the result in any case.
Integer TcxControl::GetBorderSize() {
  TcxCustomLookAndFeelPainter* P = GetLookAndFeelPainter();
  return FBorderStyle == cxcbsDefault && P ? P->BorderSize() : 0;
}

// Explicitly set bounds win, then the window's client rectangle. Without a window the stored width
// and height are used, so layout can be calculated before the handle exists.
TRect TcxControl::GetBounds() {
  if (!cxRectIsEmpty(FBounds)) return FBounds;
  if (HandleAllocated()) return ClientRect();
  return TRect{0, 0, Width(), Height()};
}

// For bounds of 200 by 100, a border of 1 and two visible bars 17 thick, the inflate gives (1, 1,
// 199, 99) and the bars cut it to (1, 1, 182, 82). A hidden bar takes nothing away.
TRect TcxControl::GetClientBounds() {
  TRect R = cxRectInflate(GetBounds(), -GetBorderSize());
  if (FMainScrollBars) {
    if (GetHScrollBarVisible()) R.Bottom -= GetHScrollBar()->GetBoundsRect().Bottom - GetHScrollBar()->GetBoundsRect().Top;
    if (GetVScrollBarVisible()) R.Right -= GetVScrollBar()->GetBoundsRect().Right - GetVScrollBar()->GetBoundsRect().Left;
  }
  return R;
}

// The bar lies directly under the client area. In the example of GetClientBounds that is (1, 82,
// 182, 99). The main scroll bars must exist, since GetHScrollBar returns null without them.
TRect TcxControl::GetHScrollBarBounds() {
  TRect R = GetClientBounds();
  R.Top = R.Bottom;
  const TRect B = GetHScrollBar()->GetBoundsRect();
  R.Bottom = R.Top + B.Bottom - B.Top;
  return R;
}

// The same to the right of the client area, (182, 1, 199, 82) in that example, under the same
// condition that the bars exist.
TRect TcxControl::GetVScrollBarBounds() {
  TRect R = GetClientBounds();
  R.Left = R.Right;
  const TRect B = GetVScrollBar()->GetBoundsRect();
  R.Right = R.Left + B.Right - B.Left;
  return R;
}

// The corner between the bars: columns come from the vertical one and rows from the horizontal
// one, giving (182, 82, 199, 99) in the same example.
TRect TcxControl::GetSizeGripBounds() {
  const TRect H = GetHScrollBarBounds(), V = GetVScrollBarBounds();
  return TRect{V.Left, H.Top, V.Right, H.Bottom};
}

// Null when the control has no main scroll bars; callers that can run in that state have to test
// for it.
IcxControlScrollBar* TcxControl::GetHScrollBar() {
  return FMainScrollBars ? FMainScrollBars->GetScrollBar(sbHorizontal) : nullptr;
}
IcxControlScrollBar* TcxControl::GetVScrollBar() {
  return FMainScrollBars ? FMainScrollBars->GetScrollBar(sbVertical) : nullptr;
}
bool TcxControl::GetHScrollBarVisible() { return FMainScrollBars && FMainScrollBars->IsScrollBarVisible(sbHorizontal); }
bool TcxControl::GetVScrollBarVisible() { return FMainScrollBars && FMainScrollBars->IsScrollBarVisible(sbVertical); }

// Only the windowed kind of scroll bars has a grip object; with another kind the cast fails and
// the result is null.
TcxSizeGrip* TcxControl::GetSizeGrip() {
  auto* W = dynamic_cast<TcxControlWindowedScrollBars*>(FMainScrollBars);
  return W ? W->GetSizeGrip() : nullptr;
}

TcxControlCustomScrollBarsClass TcxControl::GetMainScrollBarsClass() { return ClassOf<TcxControlWindowedScrollBars>(); }
TcxControlScrollBarClass TcxControl::GetScrollBarClass(TScrollBarKind) { return ClassOf<TcxControlScrollBar>(); }
TcxSizeGripClass TcxControl::GetSizeGripClass() { return ClassOf<TcxSizeGrip>(); }

// Covers bars known to the manager as well as the grip. The cursor, the context menu, panning and
// the design-time hit test rely on it to keep their hands off these areas.
bool TcxControl::IsScrollBarsArea(const TPoint& P) {
  return (FScrollBarsManager && FScrollBarsManager->IsScrollBarsArea(P)) || IsSizeGripArea(P);
}
bool TcxControl::IsSizeGripArea(const TPoint& P) { return FMainScrollBars && FMainScrollBars->IsSizeGripArea(P); }
bool TcxControl::IsInternalControl(TControl* AControl) {
  return FMainScrollBars && FMainScrollBars->IsInternalControl(AControl);
}

void TcxControl::SetInternalControlsBounds() {
  if (FMainScrollBars) FMainScrollBars->SetInternalControlsBounds();
}
// Asks NeedsScrollBars again because bars made earlier can outlive the need for them until the
// window is next created.
void TcxControl::UpdateInternalControlsState() {
  if (NeedsScrollBars() && FMainScrollBars) FMainScrollBars->UpdateInternalControlsState();
}
void TcxControl::BringInternalControlsToFront() {
  if (FMainScrollBars) FMainScrollBars->BringInternalControlsToFront();
}

// Fills only the data record of a bar. The bar itself follows later, when DoUpdateScrollBars calls
// ApplyData, so a calculation may call this several times without any flicker.
void TcxControl::SetScrollBarInfo(TScrollBarKind AScrollBarKind, Integer AMin, Integer AMax, Integer AStep,
                                  Integer APage, Integer APos, bool AAllowShow, bool AAllowHide) {
  if (!FMainScrollBars) return;
  TcxScrollBarData* D = FMainScrollBars->GetScrollBar(AScrollBarKind)->GetData();
  D->PageSize = APage;
  D->Min = AMin;
  D->Max = AMax;
  D->SmallChange = SmallInt(AStep);
  D->LargeChange = SmallInt(APage);
  D->Position = APos;
  // Runs after the numbers are stored and before IsValid is asked below, so the choice between
  // shown and hidden rests on validated values.
  D->Validate();
  // The bar's direction must be among those the ScrollBars property permits. With ssVertical, for
  // instance, a horizontal bar stays hidden even if the caller passes AAllowShow as true.
  const bool KindAllowed = AScrollBarKind == sbHorizontal ? (FScrollBars == ssHorizontalScroll || FScrollBars == ssBoth)
                                                          : (FScrollBars == ssVertical || FScrollBars == ssBoth);
  const bool Allowed = AAllowShow && KindAllowed;
  D->AllowShow = Allowed;
  D->AllowHide = AAllowHide;
  if (!Allowed)
    D->Visible = false;
  else if (D->IsValid()) {
    // Reached when the bar is permitted and has something to scroll. Without that, AAllowHide
    // decides between hiding the bar and, further down, leaving it in place but disabled.
    D->Enabled = true;
    D->Visible = true;
  } else if (AAllowHide)
    D->Visible = false;
  else {
    D->Enabled = false;
    D->Visible = true;
  }
}

void TcxControl::LockScrollBars() {
  // Only the outermost lock clears the pending mark. A nested one must not, or a request made
  // between the two would be lost.
  if (FScrollBarsLockCount == 0) FScrollBarsUpdateNeeded = false;
  ++FScrollBarsLockCount;
}

// A surplus call is ignored, so the count cannot go below zero. The last unlock runs one update
// however many were asked for meanwhile, and none if there was no request.
void TcxControl::UnlockScrollBars() {
  if (FScrollBarsLockCount == 0) return;
  if (--FScrollBarsLockCount == 0 && FScrollBarsUpdateNeeded) UpdateScrollBars();
}

void TcxControl::UpdateScrollBars() {
  // This is tested before the lock, so a request refused here is not remembered for the unlock.
  if (!CanUpdateScrollBars()) return;
  if (FScrollBarsLockCount > 0) {
    FScrollBarsUpdateNeeded = true;
    return;
  }
  DoUpdateScrollBars();
}

void TcxControl::CalculateScrollBarsParams() {
  // InitScrollBarsParameters may lead back here through code that asks for an update; the flag
  // turns such a nested call into nothing. It is cleared on the failing path as well, since a flag
  // left set would stop later calculations.
  if (FMainScrollBars->Calculating()) return;
  FMainScrollBars->SetCalculating(true);
  try {
    IcxControlScrollBar* H = GetHScrollBar();
    IcxControlScrollBar* V = GetVScrollBar();
    // The search starts from no bars at all, so that a bar left over from the last layout does not
    // justify itself by the room it takes.
    H->GetData()->Visible = false;
    V->GetData()->Visible = false;
    InitScrollBarsParametersCache();
    // Oscillating bars must not hang the GUI thread: the fourth round stands.
    for (Integer Round = 0; Round < 4; ++Round) {
      // A bar takes room from the other, so the parameters are set repeatedly until nothing
      // changes. For example, round 0 shows the vertical bar, round 1 shows the horizontal one
      // because the width has shrunk, and round 2 changes nothing and stops. The test on Round
      // makes at least two rounds run, even if the first leaves both bars hidden.
      const bool HPrev = H->GetData()->Visible, VPrev = V->GetData()->Visible;
      InitScrollBarsParameters();
      if (H->GetData()->Visible == HPrev && V->GetData()->Visible == VPrev && Round > 0) break;
    }
    // Two pixel bars that each fit once the other is gone disappear together.
    TcxScrollBarData* HD = H->GetData();
    // The settled state can still hold two bars that exist only because of each other, which the
    // rounds above cannot undo by themselves.
    TcxScrollBarData* VD = V->GetData();
    if (HD->AllowHide && HD->AllowShow && VD->AllowHide && VD->AllowShow) {
      const TRect HB = H->GetBoundsRect(), VB = V->GetBoundsRect();
      const Integer HSize = HB.Bottom - HB.Top, VSize = VB.Right - VB.Left;
      // The page was measured with the other bar in place, so that bar's thickness is added back.
      // A page of 83 and a bar of 17 make 100, which covers a range of 0 to 99 exactly, so the
      // content fits. Units must be pixels, otherwise the thickness could not be added to the
      // page.
      const bool HFits = IsPixelScrollBar(sbHorizontal) && HD->PageSize + VSize >= HD->Max - HD->Min + 1;
      const bool VFits = IsPixelScrollBar(sbVertical) && VD->PageSize + HSize >= VD->Max - VD->Min + 1;
      if (HFits && VFits) {
        // Feeding the enlarged pages back through SetScrollBarInfo lets its usual rules decide on
        // visibility. Both calls are made or neither, because each page is right only if the other
        // bar goes.
        SetScrollBarInfo(sbHorizontal, HD->Min, HD->Max, HD->SmallChange, HD->PageSize + VSize, HD->Position, true, true);
        SetScrollBarInfo(sbVertical, VD->Min, VD->Max, VD->SmallChange, VD->PageSize + HSize, VD->Position, true, true);
      }
    }
  } catch (...) {
    FMainScrollBars->SetCalculating(false);
    throw;
  }
  FMainScrollBars->SetCalculating(false);
}

// Applies a fresh calculation and, if a bar came or went, calls BoundsChanged, which leads back
// here while FUpdatingScrollBars is still set. The outermost call notes the visibility it started
// from, so that a nested call can notice when the layout has gone round in a circle.
void TcxControl::DoUpdateScrollBars() {
  if (!FMainScrollBars) return;
  if (!FUpdatingScrollBars) {
    FInitialHScrollBarVisible = GetHScrollBarVisible();
    FInitialVScrollBarVisible = GetVScrollBarVisible();
  }
  const bool PrevUpdating = FUpdatingScrollBars;
  FUpdatingScrollBars = true;
  // Restores the nesting flag on every way out, exceptions included. Only the outermost call
  // clears FIsInitialScrollBarsParams, so the decision to stop recalculating holds until the whole
  // chain of nested calls has unwound.
  struct TRestore {
    TcxControl* C;
    bool Prev;
    ~TRestore() {
      C->FUpdatingScrollBars = Prev;
      if (!Prev) C->FIsInitialScrollBarsParams = false;
    }
  } Restore{this, PrevUpdating};
  // Taken anew by each nested call, unlike the initial values above: it tells whether this
  // particular call changed anything.
  const bool HWas = GetHScrollBarVisible(), VWas = GetVScrollBarVisible();
  // Once a nested call has found a circle, further nested calls skip the calculation, for it would
  // start the same circle again.
  if (!FIsInitialScrollBarsParams) {
    CalculateScrollBarsParams();
    IcxControlScrollBar* H = GetHScrollBar();
    IcxControlScrollBar* V = GetVScrollBar();
    // Suppose no bar was shown, the outer call showed the vertical one, and the nested calculation
    // now hides it again. The result equals the starting state, so applying it would make the bar
    // appear and vanish without end.
    if (PrevUpdating && H->GetData()->Visible == FInitialHScrollBarVisible &&
        V->GetData()->Visible == FInitialVScrollBarVisible) {
      // Back where the outermost update began: keep the bars as they were, disabled.
      FIsInitialScrollBarsParams = true;
      // Here the data wants a bar hidden that is still on screen, or the reverse. Such a bar is
      // set to visible but disabled, which keeps the client size stable and ends the recursion.
      for (IcxControlScrollBar* B : {H, V})
        if (B->GetData()->Visible != B->GetVisible()) {
          B->GetData()->Enabled = false;
          B->GetData()->Visible = true;
          B->ApplyData();
        }
    } else
      FMainScrollBars->ApplyData();
  }
  if (GetHScrollBarVisible() != HWas || GetVScrollBarVisible() != VWas)
    BoundsChanged();
  else {
    // Reached when visibility stayed the same, so the layout is final and the bars and the grip
    // can be moved to their places. After a change the nested call made by BoundsChanged does
    // this.
    FMainScrollBars->CheckSizeGripVisible(IsSizeGripVisible());
    SetInternalControlsBounds();
    if (NeedsToBringInternalControlsToFront()) BringInternalControlsToFront();
  }
}

void TcxControl::Resize() {
  inherited::Resize();
  BoundsChanged();
}

// The bars are updated first, as they decide the client area that the repaint will use. The
// repaint is left out for controls that do not need one after a resize.
void TcxControl::BoundsChanged() {
  UpdateScrollBars();
  if (NeedRedrawOnResize()) Invalidate();
}

void TcxControl::FocusChanged() {
  if (OnFocusChanged) OnFocusChanged(this);
}

void TcxControl::SetFocus() {
  inherited::SetFocus();
  // MouseDown sets atByMouse just before it calls this, so focus events raised inside the
  // inherited call can see that a click caused them. Afterwards the value returns to its neutral
  // state.
  FActivateType = atOther;
}

void TcxControl::WndProc(TMessage& Message) {
  // Gestures and scroll bars come before ordinary handling; a message either of them consumes goes
  // no further, not even to the focus and mouse steps below.
  if (CanProcessScrollEvents() &&
      (IsGestureHelperMessage(Message) || (FScrollBarsManager && FScrollBarsManager->HandleMessage(Message))))
    return;
  // The inherited call can run event handlers that free the control. After it, no member may be
  // touched before the guard has been asked.
  TcxObjectLinkGuard Guard(this);
  const Cardinal Msg = Message.Msg;
  // A press during a running framework drag belongs to that drag and is left to the inherited
  // handling.
  const bool LeftDown = (Msg == WM_LBUTTONDOWN || Msg == WM_LBUTTONDBLCLK) && !DragObject();
  // The casts to a signed 16-bit value matter while the mouse is captured: a point 5 pixels left
  // of the control arrives as 0xFFFB and has to be read as -5, not 65531.
  const TPoint MsgPos{SmallInt(LOWORD(Message.LParam)), SmallInt(HIWORD(Message.LParam))};
  if (LeftDown && ((IsDesigning() && GetDesignHitTest(MsgPos.X, MsgPos.Y, TShiftState{ssLeft})) ||
                   (!IsDesigning() && DragMode() == dmAutomatic))) {
    // The press is an ordinary one; AfterMouseDown decides whether the
    // mouse moved far enough to start the framework's drag.
    const TDragMode Mode = DragMode();
    // With dmAutomatic the framework would start its own drag inside the inherited call and the
    // control would miss the normal press. Manual mode prevents that for this one message.
    SetDragMode(dmManual);
    try {
      inherited::WndProc(Message);
    } catch (...) {
      if (Guard.Alive()) SetDragMode(Mode);
      throw;
    }
    // The mode has to be back before AfterMouseDown runs, because it looks for dmAutomatic to
    // decide on a drag.
    if (Guard.Alive()) SetDragMode(Mode);
  } else {
    // Set for the duration of the inherited call, so that code run by the message can tell it is
    // inside a right button release; the switch below clears it.
    if (Msg == WM_RBUTTONUP) FMouseRightButtonReleased = true;
    inherited::WndProc(Message);
  }
  if (!Guard.Alive() || IsDestroying()) return;
  switch (Msg) {
    case WM_SETFOCUS:
      // The hooks run after the inherited handling, so they see the focus in its new state. The
      // general FocusChanged follows the specific one, on entry as on exit.
      FocusEnter();
      FocusChanged();
      break;
    case WM_KILLFOCUS:
      FocusLeave();
      FocusChanged();
      break;
    case WM_RBUTTONUP:
      FMouseRightButtonReleased = false;
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
      TPoint P = MsgPos;
      // Mouse messages carry 16-bit coordinates, too small for a very large control, so the
      // position is taken from the cursor instead.
      if (Width() > 0x8000 || Height() > 0x8000) P = ScreenToClient(Mouse->CursorPos());
      AfterMouseDown(Msg == WM_LBUTTONDOWN ? mbLeft : Msg == WM_RBUTTONDOWN ? mbRight : mbMiddle, P.X, P.Y);
      break;
    }
    default:
      break;
  }
}

void TcxControl::WMGetDlgCode(TMessage& Message) {
  // The answer is built from FKeys alone; the inherited handler is not asked, so keys it would
  // claim are not added.
  LRESULT Code = 0;
  if (FKeys.Contains(kAll)) Code |= DLGC_WANTALLKEYS;
  if (FKeys.Contains(kArrows)) Code |= DLGC_WANTARROWS;
  if (FKeys.Contains(kChars)) Code |= DLGC_WANTCHARS;
  // Ctrl+Tab still moves between controls.
  if (FKeys.Contains(kTab) && GetKeyState(VK_CONTROL) >= 0) Code |= DLGC_WANTTAB;
  Message.Result = Code;
}

void TcxControl::CNSysKeyDown(TWMKey& Message) {
  // Handled is assumed from the start, so each early return below reports the key as used. Only
  // when menus, the parent chain and the form's dialog keys have all declined does the result go
  // back to 0. At design time the last two are not asked.
  Message.Result = 1;
  if (IsMenuKey(Message)) return;
  if (!IsDesigning()) {
    if (Perform(CM_CHILDKEY, Message.CharCode, LPARAM(this)) != 0) return;
    TCustomForm* Form = GetParentForm(this);
    if (Form && Form->Perform(CM_DIALOGKEY, Message.CharCode, LPARAM(Message.KeyData)) != 0) return;
  }
  Message.Result = 0;
}

// The form designer asks whether a point belongs to the control's own mouse handling.
void TcxControl::CMDesignHitTest(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  // The control's own test is made only if the inherited one claimed nothing, so it can add points
  // but not take any away.
  if (Message.Result == 0) {
    const TPoint P{SmallInt(LOWORD(Message.LParam)), SmallInt(HIWORD(Message.LParam))};
    Message.Result = GetDesignHitTest(P.X, P.Y, KeyboardStateToShiftState());
  }
}

// Stricter than CanFocus: the form must be focusable, enabled and visible too. A control without a
// form passes on its own merits.
bool TcxControl::CanFocusEx() {
  if (!CanFocus()) return false;
  TCustomForm* Form = GetParentForm(this);
  return !Form || (Form->CanFocus() && Form->Enabled() && Form->Visible());
}

void TcxControl::MouseEnter(TControl* AControl) { DoMouseEnter(AControl); }
void TcxControl::MouseLeave(TControl* AControl) { DoMouseLeave(AControl); }

// Children's entries and exits are theirs; the control's own count once each.
void TcxControl::DoMouseEnter(TControl* AControl) {
  // A null argument means the control itself. The counter works as a flag, so a second entry
  // without an exit between them raises no second event.
  if ((AControl && AControl != this) || FMouseEnterCounter) return;
  FMouseEnterCounter = 1;
  inherited::MouseEnter();
}

void TcxControl::DoMouseLeave(TControl* AControl) {
  if ((AControl && AControl != this) || !FMouseEnterCounter) return;
  FMouseEnterCounter = 0;
  inherited::MouseLeave();
}

TPoint TcxControl::GetMouseCursorClientPos() { return ScreenToClient(Mouse->CursorPos()); }

bool TcxControl::CanFocusOnClick() {
  // HandleAllocated stands before Handle, since asking the framework for a handle can create the
  // window, and a mere question should not do that.
  return !IsDesigning() && FFocusOnClick && MayFocus() && CanFocus() && HandleAllocated() && IsWindowVisible(Handle());
}


// Works in order: take the focus, correct the position, start or cancel a drag, then run the
// ordinary press. User code may run in any of these, so the guard is asked again after the steps
// that can free the control.
void TcxControl::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  // IsMouseInPressedArea measures from this point to decide when a waiting drag really starts.
  FMouseDownPos = TPoint{X, Y};
  TcxObjectLinkGuard Guard(this);
  const bool DoubleClick = Shift.Contains(ssDouble);
  if (!DoubleClick && CanFocusOnClick(X, Y)) {
    // Taking the focus runs events that may free the control, or scroll it
    // into view: the press stays where it was on the screen.
    const TPoint OriginBefore = ClientToScreen(TPoint{0, 0});
    FActivateType = atByMouse;
    SetFocus();
    if (!Guard.Alive()) return;
    TCustomForm* Form = GetParentForm(this);
    // The form can already regard this control as active while the window focus is elsewhere; the
    // call above may then change nothing, and the focus is set directly.
    if (Form && Form->ActiveControl() == this && !Focused()) ::SetFocus(Handle());
    // If the focus was refused, for example by a control that would not let go of it, the press is
    // dropped and no click or drag follows. Controls that allow dragging without focus go on.
    if (!Focused() && !AllowDragAndDropWithoutFocus()) {
      SetMouseCapture(false);
      return;
    }
    // If taking the focus scrolled the control up by 30 pixels, its origin moves from 200 to 170
    // on the screen. A Y of 50 becomes 80, and both stand for the same screen row, 250.
    if (UpdateMousePositionIfControlMoved()) {
      const TPoint OriginAfter = ClientToScreen(TPoint{0, 0});
      X -= OriginAfter.X - OriginBefore.X;
      Y -= OriginAfter.Y - OriginBefore.Y;
      FMouseDownPos = TPoint{X, Y};
    }
  }
  // A press that arrives while a drag is being finished must neither start a new one nor finish
  // the old one twice.
  if (!FFinishingDragAndDrop) {
    if (Button == mbLeft && !DoubleClick && StartDragAndDrop(TPoint{X, Y})) {
      // Some drags start with the press itself. The others wait in ddsStarting until MouseMove
      // sees the mouse leave the press area, so a simple click does not turn into a drag.
      if (DragAndDropObject()->GetImmediateStart())
        BeginDragAndDrop();
      else
        SetDragAndDropState(ddsStarting);
    } else {
      // Any press that starts no drag, a right click or a double click for instance, cancels one
      // that is under way.
      FinishDragAndDrop(false);
    }
    if (!Guard.Alive()) return;
  }
  BeforeMouseDown(Button, Shift, X, Y);
  if (!Guard.Alive()) return;
  inherited::MouseDown(Button, Shift, X, Y);
  // Remembered only if the press left the mouse captured. Until MouseUp or a cancel the flag makes
  // GetDesignHitTest claim the mouse for the control at any point.
  if (Guard.Alive() && MouseCapture()) FMouseButtonPressed = true;
}

void TcxControl::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseMove(Shift, X, Y);
  if (FDragAndDropState == ddsStarting) {
    if (!IsMouseInPressedArea(X, Y)) BeginDragAndDrop();
  } else if (FDragAndDropState == ddsInProcess) {
    // Starts as false on every move, so a drag object has to accept each position anew.
    bool Accepted = false;
    DragAndDrop(TPoint{X, Y}, Accepted);
  }
  UpdateStatusHint(TPoint{X, Y});
}

// The drag is finished as accepted before the inherited call, so a user's mouse-up handler finds
// the control out of drag state and without a capture object.
void TcxControl::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  FMouseButtonPressed = false;
  CancelMouseOperations();
  inherited::MouseUp(Button, Shift, X, Y);
}

// Despite the name, a running drag ends here as accepted. The paths that reject one call
// FinishDragAndDrop(false).
void TcxControl::CancelMouseOperations() {
  FinishDragAndDrop(true);
  SetMouseCaptureObject(nullptr);
}

// Releases the press and the capture but does not end a drag; WMCancelMode does that separately,
// and SetDragAndDropState calls this when the state falls back to ddsNone.
void TcxControl::DoCancelMode() {
  FMouseButtonPressed = false;
  SetMouseCaptureObject(nullptr);
}

void TcxControl::SetMouseCaptureObject(TObject* Value) {
  if (Value == FMouseCaptureObject) return;
  // The old holder is told while it is still the current one, before the capture changes. Holders
  // without this interface are replaced silently.
  if (auto* Notify = dynamic_cast<IcxCaptureReleaseNotify*>(FMouseCaptureObject)) Notify->CaptureReleased();
  const bool WasCaptured = MouseCapture();
  FMouseCaptureObject = Value;
  SetMouseCapture(Value != nullptr);
  // A drag that is still waiting depends on the capture to see the mouse move. When clearing the
  // object drops the capture, the wait is cancelled through WM_CANCELMODE, unless the control opts
  // out.
  if (WasCaptured && !MouseCapture() && FDragAndDropState == ddsStarting && CanCancelDragStartOnCaptureObjectClear())
    Perform(WM_CANCELMODE, 0, 0);
}

bool TcxControl::GetDesignHitTest(Integer X, Integer Y, TShiftState) {
  // During a drag or a held press the designer must leave the mouse to the control wherever the
  // pointer is, otherwise the release would not reach it.
  if (FDragAndDropState != ddsNone || FMouseButtonPressed) return true;
  return IsScrollBarsArea(TPoint{X, Y});
}

bool TcxControl::IsMouseInPressedArea(Integer X, Integer Y) { return IsPointInDragDetectArea(FMouseDownPos, X, Y); }

// Drag and drop.

TcxDragAndDropObjectClass TcxControl::GetDragAndDropObjectClass() {
  // A class set on this instance takes precedence over the default one.
  return FDragAndDropObjectClass ? FDragAndDropObjectClass : ClassOf<TcxDragAndDropObject>();
}

TcxDragAndDropObject* TcxControl::CreateDragAndDropObject() { return GetDragAndDropObjectClass().Create(this); }

// Made on first use and freed by FinishDragAndDrop, so each drag gets a new object with no state
// from the last. A call after the end of a drag would create another one.
TcxDragAndDropObject* TcxControl::DragAndDropObject() {
  if (!FDragAndDropObject) FDragAndDropObject = CreateDragAndDropObject();
  return FDragAndDropObject;
}

void TcxControl::SetDragAndDropState(TcxDragAndDropState Value) {
  if (FDragAndDropState == Value) return;
  FDragAndDropState = Value;
  // FinishDragAndDrop comes through here too, with its flag set, and releases the mouse by its own
  // route; the flag keeps this extra cancel out of it.
  if (Value == ddsNone && !FFinishingDragAndDrop) DoCancelMode();
}

// The object begins first, so if it throws, the state does not become ddsInProcess. The cursor is
// saved here because the first DragAndDrop replaces the one on the screen.
void TcxControl::BeginDragAndDrop() {
  DragAndDropObject()->DoBeginDragAndDrop();
  SetMouseCapture(true);
  FDragAndDropPrevCursor = Screen ? Screen->Cursor() : crDefault;
  SetDragAndDropState(ddsInProcess);
}

void TcxControl::DragAndDrop(const TPoint& P, bool& Accepted) { DragAndDropObject()->DoDragAndDrop(P, Accepted); }

// State, cursor and capture are put back before the object is told, so its final code, which may
// open a dialog or change the control, runs with the control in its normal state.
void TcxControl::EndDragAndDrop(bool Accepted) {
  SetDragAndDropState(ddsNone);
  if (Screen) Screen->SetCursor(FDragAndDropPrevCursor);
  SetMouseCapture(false);
  SetMouseCaptureObject(nullptr);
  DragAndDropObject()->DoEndDragAndDrop(Accepted);
}

void TcxControl::FinishDragAndDrop(bool Accepted) {
  // Releasing the capture or telling the drag object can lead back here; the nested call must not
  // end the drag or free the object a second time.
  if (FFinishingDragAndDrop) return;
  // Holds the flag up for the length of the call and lowers it on exceptions as well. It cannot be
  // copied, since a copy's destructor would lower the flag early.
  struct TFinishing {
    bool& Flag;
    explicit TFinishing(bool& AFlag) : Flag(AFlag) { Flag = true; }
    ~TFinishing() { Flag = false; }
    TFinishing(const TFinishing&) = delete;
    TFinishing& operator=(const TFinishing&) = delete;
  } Finishing(FFinishingDragAndDrop);
  if (FDragAndDropState == ddsInProcess)
    EndDragAndDrop(Accepted);
  else
    SetDragAndDropState(ddsNone);
  // Also frees an object that was made for a drag that never got past ddsStarting. Until here it
  // must stay alive, because EndDragAndDrop still calls it.
  FreeAndNil(FDragAndDropObject);
}

void TcxControl::WMCancelMode(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  FinishDragAndDrop(false);
  DoCancelMode();
}

void TcxControl::WMSetCursor(TWMSetCursor& Message) {
  // The control chooses the cursor only for its own window, outside a drag and when no screen-wide
  // cursor is in force. A drag sets its cursor through Screen, which this must not override.
  if (Message.CursorWnd == Handle() && FDragAndDropState == ddsNone && Screen && Screen->Cursor() == crDefault) {
    const TPoint P = ScreenToClient(Mouse->CursorPos());
    const TCursor C = GetCurrentCursor(P.X, P.Y);
    if (C != crDefault) {
      ::SetCursor(Screen->Cursors(C));
      // Tells Windows that the cursor is set, so no further handling replaces it. With crDefault
      // the inherited handler decides instead.
      Message.Result = 1;
      return;
    }
  }
  InheritedMessage<inherited>(Message);
}

void TcxControl::CNKeyDown(TWMKey& Message) {
  // During a drag, one still waiting in ddsStarting included, keys go to the drag object and not
  // to the control.
  if (FDragAndDropState == ddsNone) {
    InheritedMessage<inherited>(Message);
    return;
  }
  Message.Result = 1;
  if (IsMenuKey(Message)) return;
  // A key the object does not want, Escape in the usual case, ends the drag as not accepted. Menu
  // shortcuts were tried above and leave the drag running.
  if (!DragAndDropObject()->DoProcessKeyDown(Message)) FinishDragAndDrop(false);
}

// Unlike a key press, a release the object declines does not end the drag; it just takes the
// normal way.
void TcxControl::CNKeyUp(TWMKey& Message) {
  if (FDragAndDropState != ddsNone && DragAndDropObject()->DoProcessKeyUp(Message)) {
    Message.Result = 1;
    return;
  }
  InheritedMessage<inherited>(Message);
}

TCursor TcxControl::GetCurrentCursor(Integer X, Integer Y) {
  // Comes before the design-time test, so the bars show an arrow in the designer too.
  if (IsScrollBarsArea(TPoint{X, Y})) return crArrow;
  if (IsDesigning()) return crDefault;
  return Cursor();
}

// The base control turns the wheel into vertical scrolling and only while that bar is shown.
// AllowPan uses the same answer to choose the panning direction.
TcxMouseWheelScrollingKind TcxControl::GetMouseWheelScrollingKind() {
  return GetVScrollBarVisible() ? mwskVertical : mwskNone;
}

bool TcxControl::DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) {
  // The inherited call comes first, so an event handler of the user can take over the wheel
  // entirely.
  if (inherited::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  if (!IsMouseWheelHandleNeeded(Shift, WheelDelta, MousePos)) return false;
  // Fine-grained wheels send small deltas that are collected until they amount to something. Such
  // a message is reported as handled even when it scrolls nothing yet.
  const Integer Delta = cxAccumulateMouseWheel(FMouseWheelAccumulator, WheelDelta);
  if (Delta != 0) InternalMouseWheel(Shift, Delta, MousePos);
  return true;
}

bool TcxControl::InternalMouseWheel(TShiftState, Integer WheelDelta, TPoint) {
  const TcxMouseWheelScrollingKind Kind = GetMouseWheelScrollingKind();
  if (Kind == mwskNone) return false;
  // The value stays at 3 if the system call fails.
  UINT Lines = 3;
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &Lines, 0);
  if (Lines == WHEEL_PAGESCROLL) {
    IcxControlScrollBar* V = GetVScrollBar();
    Integer Pos = V ? V->GetPosition() : 0;
    Scroll(sbVertical, WheelDelta > 0 ? scPageUp : scPageDown, Pos);
    return true;
  }
  // A positive delta, the wheel turned away from the user, goes up or left. With a setting of 3,
  // one turn the other way calls ScrollContent(dirDown) three times; with a setting of 0 nothing
  // moves but the wheel still counts as handled.
  const TcxDirection Dir = Kind == mwskVertical ? (WheelDelta > 0 ? dirUp : dirDown) : (WheelDelta > 0 ? dirLeft : dirRight);
  for (UINT I = 0; I < Lines; ++I) ScrollContent(Dir);
  return true;
}

bool TcxControl::IsDoubleBufferedNeeded() { return DoubleBuffered() || IsWinSevenOrLater; }

bool TcxControl::IsTransparentBackground() {
  // The parent's background can show through only if there is a parent, visual styles are
  // available and the control has the style for it; otherwise EraseBackground fills with the plain
  // colour.
  return AreVisualStylesAvailable() && Parent() && ControlStyle().Contains(csParentBackground);
}

void TcxControl::InvalidateRect(const TRect& R, bool EraseBackground) {
  if (HandleAllocated()) ::InvalidateRect(Handle(), reinterpret_cast<const RECT*>(&R), EraseBackground);
}

void TcxControl::Paint() {
  // While the control is locked its saved image takes the place of the whole paint, so DoPaint and
  // its overrides do not run.
  if (IsLoading() || cxPaintLockedStateImage(this, this, FCanvas->Handle(), true)) return;
  DoPaint();
}

void TcxControl::DoPaint() {
  // The bars are drawn first because the clip region set below only ever shrinks, and they lie
  // outside the client bounds it ends up with.
  DrawScrollBars(FCanvas);
  if (FBorderStyle == cxcbsDefault) {
    DrawBorder(FCanvas);
    // Protects the frame just drawn. An override that calls this method first can then draw its
    // content without painting over the border or the bars.
    FCanvas->IntersectClipRect(cxRectInflate(GetBounds(), -GetBorderSize()));
    SetPaintRegion();
  }
  UpdateInternalControlsState();
}

void TcxControl::DrawBorder(TcxCanvas* ACanvas) {
  if (TcxCustomLookAndFeelPainter* P = GetLookAndFeelPainter()) P->DrawBorder(ACanvas, GetBounds());
}

void TcxControl::DrawScrollBars(TcxCanvas* ACanvas) {
  if (FScrollBarsManager) FScrollBarsManager->Paint(ACanvas);
  if (!FMainScrollBars) return;
  FMainScrollBars->DrawSizeGrip(ACanvas);
  // On screen the bar windows paint themselves; a memory DC or a printer
  // gets them from here.
  auto* Windowed = dynamic_cast<TcxControlWindowedScrollBars*>(FMainScrollBars);
  // The DC belongs to some other surface, or there is no window at all, so the bar windows will
  // not get a paint message for it.
  if (Windowed && (!HandleAllocated() || dxWindowFromDC(ACanvas->Handle()) != Handle())) Windowed->PaintTo(ACanvas);
}

void TcxControl::SetPaintRegion() { FCanvas->IntersectClipRect(GetClientBounds()); }

void TcxControl::EraseBackground(HDC DC) {
  if (IsLoading()) return;
  TcxPaintCanvas* C = cxPaintCanvas();
  // The paint canvas is obtained and not created here, so it has to be detached from the DC on the
  // failing path as well.
  C->BeginPaint(DC);
  try {
    EraseBackground(C, ClientRect());
  } catch (...) {
    C->EndPaint();
    throw;
  }
  C->EndPaint();
}

void TcxControl::EraseBackground(TcxCanvas* ACanvas, const TRect& ARect) {
  if (IsTransparentBackground())
    cxDrawTransparentControlBackground(this, ACanvas, ARect, true);
  else
    ACanvas->FillRect(ARect, Color());
}

void TcxControl::WMEraseBkgnd(TMessage& Message) {
  const HDC DC = HDC(Message.WParam);
  // By the framework's convention an LParam equal to the DC marks a request to erase into memory.
  const bool ToMemory = HDC(Message.LParam) == DC;
  if (ToMemory || HasBackground()) {
    // With double buffering an erase on the screen is answered without drawing, which avoids a
    // flash of background before the finished picture arrives. Drawing into memory happens in any
    // case.
    if (!IsDoubleBufferedNeeded() || ToMemory) EraseBackground(DC);
    Message.Result = 1;
  } else
    Message.Result = 0;
}

// ---------------------------------------------------------------------------
// Painting through messages, the non-client area and invalidation.

void TcxControl::WMPaint(TWMPaint& Message) {
  // A DC in the message means the caller wants the picture there, so buffering is passed over and
  // the inherited handler paints directly into it.
  if (Message.DC || !IsDoubleBufferedNeeded()) {
    // A paint copy goes to a foreign DC that receives no WM_NCPAINT for this control, so the frame
    // is drawn here, before the client part.
    if (Message.DC && ControlState().Contains(csPaintCopy) && HasNonClientArea()) PaintCopyNonClientArea(Message.DC);
    InheritedMessage<inherited>(Message);
  }
  else if (IsCompositionEnabled() && AllowCompositionPainting())
    dxPaintWindowOnGlass(Handle(), GetPaintBlackOpaqueOnGlass());
  else
    dxBufferedPaintControl(this);
}

void TcxControl::PaintCopyNonClientArea(HDC DC) {
  // The copy's DC starts at the client area: the frame lies before it.
  const TPoint Offset = cxGetClientOffset(Handle());
  // With a client offset of (2, 2) and an old origin of (0, 0) the new origin is (2, 2). The
  // frame's corner at (0, 0) then lands at (-2, -2), two pixels before the client area, where it
  // belongs.
  POINT Origin;
  ::GetWindowOrgEx(DC, &Origin);
  ::SetWindowOrgEx(DC, Origin.x + Offset.X, Origin.y + Offset.Y, nullptr);
  TcxPaintCanvas* C = cxPaintCanvas();
  C->BeginPaint(DC);
  try {
    PaintNonClientArea(C);
  } catch (...) {
    C->EndPaint();
    ::SetWindowOrgEx(DC, Origin.x, Origin.y, nullptr);
    throw;
  }
  C->EndPaint();
  ::SetWindowOrgEx(DC, Origin.x, Origin.y, nullptr);
  // The origin is back at the client corner, so this rectangle keeps the client painting that
  // follows off the frame.
  const TRect R = ClientRect();
  ::IntersectClipRect(DC, R.Left, R.Top, R.Right, R.Bottom);
}

void TcxControl::PaintWindow(HDC DC) {
  if (IsLoading()) return;
  // DoPaint narrows the clip region and does not widen it again. Saving the DC returns it to the
  // caller unchanged, also when painting throws.
  const Integer Saved = ::SaveDC(DC);
  try {
    inherited::PaintWindow(DC);
  } catch (...) {
    ::RestoreDC(DC, Saved);
    throw;
  }
  ::RestoreDC(DC, Saved);
}

void TcxControl::WMPrint(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  // The frame is added only when the caller asked for the non-client part.
  if ((Message.LParam & PRF_NONCLIENT) && HasNonClientArea()) DrawNonClientArea(HDC(Message.WParam));
}

void TcxControl::WMNCPaint(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  if (!HasNonClientArea()) return;
  DWORD Flags = DCX_WINDOW | DCX_CACHE | DCX_CLIPSIBLINGS | DCX_VALIDATE;
  HRGN Region = nullptr;
  // A WParam of 1 stands for the whole frame. Any other value is a region that belongs to the
  // system, so a copy is made to hand over to GetDCEx.
  if (Message.WParam != 1) {
    Region = ::CreateRectRgn(0, 0, 0, 0);
    ::CombineRgn(Region, HRGN(Message.WParam), nullptr, RGN_COPY);
    Flags |= DCX_INTERSECTRGN;
  }
  // The DC owns the region once taken.
  const HDC DC = ::GetDCEx(Handle(), Region, Flags);
  if (!DC) {
    // Without a DC the copy was not taken over and is still ours to delete.
    if (Region) ::DeleteObject(Region);
    return;
  }
  try {
    DrawNonClientArea(DC);
  } catch (...) {
    ::ReleaseDC(Handle(), DC);
    throw;
  }
  ::ReleaseDC(Handle(), DC);
  Message.Result = 0;
}

// Paints the frame into a bitmap of the whole window and copies it in one step, so no half-drawn
// frame is seen. Both the bitmap and the DC count from the window's top left corner, which is why
// the client rectangle is shifted by the client offset.
void TcxControl::DrawNonClientArea(HDC DC) {
  RECT W;
  ::GetWindowRect(Handle(), &W);
  const TPoint Offset = cxGetClientOffset(Handle());
  const TRect Client = cxRectOffset(ClientRect(), Offset);
  // With a client area of 196 by 96 at (2, 2) and margins of 2, the clip is (0, 0, 200, 100)
  // without (2, 2, 198, 98): a ring two pixels wide.
  const TRect Margins = GetClientOffsets();
  const Integer Saved = ::SaveDC(DC);
  // Null until the allocation succeeds, so the failing path knows whether there is something to
  // free.
  TcxBitmap* Bitmap = nullptr;
  try {
    ::ExcludeClipRect(DC, Client.Left, Client.Top, Client.Right, Client.Bottom);
    ::IntersectClipRect(DC, Client.Left - Margins.Left, Client.Top - Margins.Top, Client.Right + Margins.Right,
                        Client.Bottom + Margins.Bottom);
    Bitmap = New<TcxBitmap>(W.right - W.left, W.bottom - W.top);
    PaintNonClientArea(Bitmap->cxCanvas());
    ::BitBlt(DC, 0, 0, W.right - W.left, W.bottom - W.top, Bitmap->Canvas()->Handle(), 0, 0, SRCCOPY);
  } catch (...) {
    if (Bitmap) Bitmap->Free();
    ::RestoreDC(DC, Saved);
    throw;
  }
  Bitmap->Free();
  ::RestoreDC(DC, Saved);
}

void TcxControl::WMNCCalcSize(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  // Posted and not called, because the window is still in the middle of its size calculation; by
  // the time the message arrives the new size is in force.
  if (HandleAllocated()) ::PostMessageW(Handle(), DXM_NCSIZECHANGED, 0, 0);
}

void TcxControl::CMNCSizeChanged(TMessage&) {
  if (!NeedsScrollBars() || !FMainScrollBars) return;
  const TScrollStyle Kinds = GetSystemSizeScrollBars();
  bool Changed = false;
  if (Kinds == ssHorizontalScroll || Kinds == ssBoth) Changed = FMainScrollBars->CheckSize(sbHorizontal);
  // CheckSize stands on the left of the operator so that it runs even when the horizontal bar has
  // already changed.
  if (Kinds == ssVertical || Kinds == ssBoth) Changed = FMainScrollBars->CheckSize(sbVertical) || Changed;
  if (Changed) BoundsChanged();
}

void TcxControl::SystemInfoChanged(Cardinal) {
  // Comes back to the control's own window procedure as the same message a size calculation posts.
  // If the call is made on another thread it does not wait for the handler.
  if (HandleAllocated()) ::SendNotifyMessageW(Handle(), DXM_NCSIZECHANGED, 0, 0);
}

void TcxControl::CMInvalidate(TMessage& Message) {
  // A WParam of 0 is a request to repaint this control. InvalidateControl sends 1 to the parent,
  // which then just passes the word further up without repainting itself.
  if (HandleAllocated() && !IsDestroying()) InvalidateControl(this, Message.WParam == 0, NeedRedrawOnResize());
}

void TcxControl::InvalidateControl(TWinControl* AControl, bool ANeedInvalidateSelf, bool ANeedInvalidateChildren) {
  if (!AControl->HandleAllocated()) return;
  // Told even when the control itself needs no repaint, so the notice reaches the top of the
  // parent chain.
  if (AControl->Parent()) AControl->Parent()->Perform(CM_INVALIDATE, 1, 0);
  if (!ANeedInvalidateSelf) return;
  ::InvalidateRect(AControl->Handle(), nullptr, !AControl->ControlStyle().Contains(csOpaque));
  if (!ANeedInvalidateChildren) return;
  for (Integer I = 0; I < AControl->ControlCount(); ++I) {
    TControl* Child = AControl->Controls(I);
    // A child that knows about transparency answers for itself. Other windowed children are
    // repainted if the parent can show through them. Graphic children need nothing, as they are
    // drawn along with the parent's surface.
    bool Needs;
    if (auto* T = dynamic_cast<IcxTransparentControl*>(Child))
      Needs = T->IsTransparentRegionsPresent();
    else
      Needs = Child->Is<TWinControl>() && (!Child->ControlStyle().Contains(csOpaque) ||
                                           Child->ControlStyle().Contains(csParentBackground));
    if (Needs) Child->Invalidate();
  }
}

void TcxControl::InvalidateRgn(TcxRegion* ARegion, bool EraseBackground) {
  if (HandleAllocated() && ARegion && !ARegion->IsEmpty()) ::InvalidateRgn(Handle(), ARegion->Handle(), EraseBackground);
}

void TcxControl::InvalidateWithChildren() {
  if (HandleAllocated()) ::RedrawWindow(Handle(), nullptr, nullptr, RDW_ALLCHILDREN | RDW_NOERASE | RDW_INVALIDATE);
}

// Paints whatever is already invalid at once, children included, but invalidates nothing new;
// InvalidateWithChildren is the other half.
void TcxControl::UpdateWithChildren() {
  if (HandleAllocated()) ::RedrawWindow(Handle(), nullptr, nullptr, RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void TcxControl::ScrollWindow(Integer DX, Integer DY, const TRect& AScrollRect) {
  TDragObject* Drag = GetDragObject();
  // The drag image is drawn over the window, so it is taken away first, or its pixels would be
  // moved along with the content.
  if (Drag) Drag->HideDragImage();
  ::ScrollWindowEx(Handle(), DX, DY, reinterpret_cast<const RECT*>(&AScrollRect), nullptr, nullptr, nullptr,
                   SW_INVALIDATE | SW_ERASE);
  if (Drag) Drag->ShowDragImage();
}

void TcxControl::PostMouseMove() {
  if (HandleAllocated()) PostMouseMove(ScreenToClient(Mouse->CursorPos()));
}

void TcxControl::PostMouseMove(const TPoint& AMousePos) {
  // Skipped while the mouse is captured, as the captor expects real movement. A coordinate of -5
  // travels as 0xFFFB and WndProc reads it back as -5.
  if (HandleAllocated() && !::GetCapture())
    ::PostMessageW(Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(Word(AMousePos.X), Word(AMousePos.Y)));
}

void TcxControl::SetParentBackground(bool Value) {
  if (ParentBackground() == Value) return;
  inherited::SetParentBackground(Value);
  ParentBackgroundChanged();
}

void TcxControl::DestroyWindowHandle() {
  inherited::DestroyWindowHandle();
  // A press that was open on the old window must not be completed as a click on the next one.
  SetControlState(ControlState() - TControlState{csClicked});
}

// ---------------------------------------------------------------------------
// Fonts, texts and child components.

void TcxControl::AddFontListener(IcxFontListener* AListener) {
  // A listener added twice is kept once, so it is notified once and a single RemoveFontListener is
  // enough.
  if (std::find(FFontListenerList.begin(), FFontListenerList.end(), AListener) == FFontListenerList.end())
    FFontListenerList.push_back(AListener);
}

void TcxControl::RemoveFontListener(IcxFontListener* AListener) {
  FFontListenerList.erase(std::remove(FFontListenerList.begin(), FFontListenerList.end(), AListener),
                          FFontListenerList.end());
}

void TcxControl::FontChanged() {
  // A derived class that shows a locked image may need the new font too; it opts in by
  // implementing this interface.
  if (auto* Locked = dynamic_cast<IcxLockedStateFontChanged*>(this)) Locked->LockedStateFontChanged(Font());
  // A listener may remove itself while told.
  for (IcxFontListener* L : std::vector<IcxFontListener*>(FFontListenerList)) L->Changed(this, Font());
  Invalidate();
}

void TcxControl::CMFontChanged(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  FontChanged();
}

void TcxControl::CMTextChanged(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  TextChanged();
}

void TcxControl::CMVisibleChanged(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  VisibleChanged();
}

void TcxControl::CMColorChanged(TMessage& Message) {
  // The colour and cursor handlers run their hook before the inherited handling, while the font,
  // text and visibility handlers above run it after.
  ColorChanged();
  InheritedMessage<inherited>(Message);
}

void TcxControl::CMCursorChanged(TMessage& Message) {
  CursorChanged();
  InheritedMessage<inherited>(Message);
}

void TcxControl::AddChildComponent(TComponent* AComponent) {
  // The list holds a component once and does not own it; Destroy detaches the children and leaves
  // freeing to their owner.
  if (std::find(FChildComponents.begin(), FChildComponents.end(), AComponent) == FChildComponents.end())
    FChildComponents.push_back(AComponent);
}

void TcxControl::RemoveChildComponent(TComponent* AComponent) {
  FChildComponents.erase(std::remove(FChildComponents.begin(), FChildComponents.end(), AComponent),
                         FChildComponents.end());
}

void TcxControl::Modified() { SetDesignerModified(this); }

// ---------------------------------------------------------------------------
// Menus, hints and keys.

void TcxControl::SetPopupMenu(TComponent* Value) {
  // A component that is no kind of popup menu is treated as none at all, so FPopupMenu holds
  // either null or something ShowPopupMenu can be tried on.
  if (!IsPopupMenu(Value)) Value = nullptr;
  if (FPopupMenu == Value) return;
  // The notification pair makes the menu announce its destruction, upon which Notification clears
  // the pointer. Without it a menu freed on another form would leave a dangling pointer here.
  if (FPopupMenu) FPopupMenu->RemoveFreeNotification(this);
  FPopupMenu = Value;
  if (FPopupMenu) FPopupMenu->FreeNotification(this);
}

// Null if the menu is one that works through the popup interfaces and is not a TPopupMenu, so code
// that must handle both kinds uses FPopupMenu or PopupMenu instead.
TPopupMenu* TcxControl::GetPopupMenu() { return dynamic_cast<TPopupMenu*>(FPopupMenu); }

void TcxControl::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FPopupMenu) FPopupMenu = nullptr;
}

void TcxControl::SetHint(const String& Value) {
  // The status hint is the text shown now and may change as the mouse moves. The original is kept
  // apart, because that is the one to be stored.
  SetStatusHint(Value);
  FOriginalHint = Value;
}

bool TcxControl::IsHintStored() const {
  // A hint that comes from a linked action is left out, since the action supplies it again on
  // loading.
  return !FOriginalHint.empty() && !(ActionLink() && ActionLink()->IsHintLinked());
}

// The hint the user set is the one written, not a status text shown meanwhile.
void TcxControl::Published(TPropertyTable& P) {
  P.Property(u"Hint", &TcxControl::Hint, &TcxControl::SetHint).Stored(&TcxControl::IsHintStored);
}

void TcxControl::ActionChange(TObject* Sender, bool CheckDefaults) {
  inherited::ActionChange(Sender, CheckDefaults);
  // With CheckDefaults set, a hint the control already has is kept; without it, the action's hint
  // replaces it.
  if (auto* A = dynamic_cast<TCustomAction*>(Sender))
    if (!CheckDefaults || FOriginalHint.empty()) SetHint(A->Hint());
}

bool TcxControl::IsTouchPropertyStored(TTouchProperty AProperty) {
  // A set is stored only when it differs from the default, and any property other than the
  // gestures is taken as the options.
  if (AProperty == tpInteractiveGestures)
    return Touch()->InteractiveGestures() != Integer(GetDefaultInteractiveGestures().Bits());
  return Touch()->InteractiveGestureOptions() != Integer(GetDefaultInteractiveGestureOptions().Bits());
}

// Asks in order of closeness: the popup menus of the control and its parents, then the form, then
// the application. The first to take the key ends the search. At design time only the application
// is asked, so shortcuts in the designed form do not fire.
bool TcxControl::IsMenuKey(TWMKey& Message) {
  if (!IsDesigning()) {
    for (TControl* C = this; C; C = C->Parent()) {
      // Library controls are asked for their PopupMenu, which may be one of the interface kinds;
      // for other controls the framework's own getter has to do.
      if (auto* Cx = dynamic_cast<TcxControl*>(C)) {
        if (IsPopupMenuShortCut(Cx->PopupMenu(), Message)) return true;
      } else if (TPopupMenu* Menu = C->GetPopupMenu()) {
        if (Menu->WindowHandle() && Menu->IsShortCut(Message)) return true;
      }
    }
    if (TCustomForm* Form = GetParentForm(this, false))
      if (Form->IsShortCut(Message)) return true;
  }
  return Application && SendMessageW(Application->Handle(), CM_APPKEYDOWN, Message.CharCode, Message.KeyData) != 0;
}

bool TcxControl::DoShowPopupMenu(TComponent* AMenu, Integer X, Integer Y) { return ShowPopupMenu(this, AMenu, X, Y); }

void TcxControl::DoContextPopup(TPoint MousePos, bool& Handled) {
  inherited::DoContextPopup(MousePos, Handled);
  if (Handled) return;
  // A menu opened from the keyboard comes with (-1, -1) and is shown at the control's top left
  // corner. The inherited call above still sees the original values.
  if (MousePos.X == -1 && MousePos.Y == -1) MousePos = TPoint{0, 0};
  const TPoint P = ClientToScreen(MousePos);
  Handled = DoShowPopupMenu(FPopupMenu, P.X, P.Y);
}

void TcxControl::WMContextMenu(TWMContextMenu& Message) {
  // This local point in screen coordinates hides the global Screen inside the method.
  const TPoint Screen{Message.XPos, Message.YPos};
  const bool Keyboard = Screen.X == -1 && Screen.Y == -1;
  // A right click on a bar or during a bar's capture is reported as handled, so the control's own
  // menu does not open. The area test is skipped for the keyboard, where there is no real
  // position.
  if ((FScrollBarsManager && FScrollBarsManager->IsCapture()) ||
      (!Keyboard && IsScrollBarsArea(ScreenToClient(Screen)))) {
    Message.Result = 1;
    return;
  }
  InheritedMessage<inherited>(Message);
}

// ---------------------------------------------------------------------------
// Mouse after the press, scrolling a line and the framework's drag.

bool TcxControl::AcceptMousePosForClick(Integer X, Integer Y) {
  // In manual mode any position counts as a click; otherwise the mouse must not have left the
  // press area.
  return DragMode() == dmManual || IsMouseInPressedArea(X, Y);
}

void TcxControl::AfterMouseDown(TMouseButton AButton, Integer X, Integer Y) {
  if (AButton == mbLeft) {
    // The conditions run from cheap to costly: drag detection has to watch the mouse, so it comes
    // last and is reached only when everything else permits a drag. The press itself has already
    // been handled by then.
    if (DragMode() == dmAutomatic && MouseCapture() &&
        (!IsDesigning() || AllowAutoDragAndDropAtDesignTime(X, Y, TShiftState{})) && CanDrag(X, Y) &&
        cxDragDetect(Handle(), ClientToScreen(TPoint{X, Y})) == ddDrag)
      BeginDrag(true, -1);
  } else if (AButton == mbMiddle) {
    // The middle button starts scrolling that is driven through ScrollContent, in the directions
    // whose bars are visible at this moment.
    cxProcessControlScrollingOnMiddleButton(this, GetHScrollBarVisible(), GetVScrollBarVisible(),
                                            TcxScrollContentEvent(this, &TcxControl::ScrollContent),
                                            FIsScrollingContent);
  }
}

void TcxControl::ScrollContent(TcxDirection ADirection) {
  if (ADirection == dirNone) return;
  if (!NeedsScrollBars() && !CanScrollLineWithoutScrollBars(ADirection)) return;
  const TScrollBarKind Kind = ADirection == dirLeft || ADirection == dirRight ? sbHorizontal : sbVertical;
  // Left and up both count as line up, since both lower the position; the kind of bar tells them
  // apart.
  const TScrollCode Code = ADirection == dirLeft || ADirection == dirUp ? scLineUp : scLineDown;
  IcxControlScrollBar* Bar = NeedsScrollBars() ? (Kind == sbHorizontal ? GetHScrollBar() : GetVScrollBar()) : nullptr;
  // Scroll takes the position as a variable it can change. It starts from the bar's current value,
  // or from 0 for a control that scrolls without bars.
  Integer Pos = Bar ? Bar->GetPosition() : 0;
  Scroll(Kind, Code, Pos);
  // Paints at once, so that several lines in a row, from the wheel for example, appear as steps
  // and not as one jump.
  Update();
}

TClassRef<TDragControlObject> TcxControl::GetDragObjectClass() { return ClassOf<TcxDragControlObject>(); }

void TcxControl::DoStartDrag(TDragObject*& DragObject) {
  // Finishes pending painting before a drag image can appear over the control.
  Update();
  inherited::DoStartDrag(DragObject);
  // Used when the inherited call and the user's event supplied no object of their own.
  if (!DragObject) DragObject = GetDragObjectClass().Create(static_cast<TControl*>(this));
  // A refusal frees the object, even one the user supplied, and clears the reference before the
  // drag is cancelled.
  if (!StartDrag(DragObject)) {
    FreeAndNil(DragObject);
    CancelDrag();
  }
}

void TcxControl::DoEndDrag(TObject* Target, Integer X, Integer Y) {
  inherited::DoEndDrag(Target, X, Y);
  // The images show what was dragged this time, so GetDragImages builds them anew for the next
  // drag.
  FreeAndNil(FDragImages);
}

void TcxControl::DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept) {
  // A control being dragged stands for the framework's drag object.
  TDragObject* D = dynamic_cast<TDragObject*>(Source);
  if (!D && Source && Source->Is<TControl>()) D = DragObject();
  // Remembered so that ScrollWindow can hide the drag image while it scrolls. It is forgotten when
  // the drag leaves, until the next control reports it again.
  if (D) FcxDragObject = State == dsDragLeave ? nullptr : D;
  inherited::DragOver(Source, X, Y, State, Accept);
}

TDragImageList* TcxControl::GetDragImages() {
  if (!HasDragImages()) return nullptr;
  if (!FDragImages) {
    FDragImages = GetDragImagesClass().Create(nullptr);
    InitDragImages(FDragImages);
  }
  // An empty list is reported as none. That happens when GetDragImagesSize gives a zero width or
  // height, as InitDragImages then adds no picture.
  return FDragImages->Count() > 0 ? FDragImages : nullptr;
}

void TcxControl::InitDragImages(TcxDragImageList* AImages) {
  const TPoint Size = GetDragImagesSize();
  AImages->SetWidth(Size.X);
  AImages->SetHeight(Size.Y);
  if (Size.X == 0 || Size.Y == 0) return;
  TOwned<TBitmap> B(New<TBitmap>());
  B->SetWidth(Size.X);
  B->SetHeight(Size.Y);
  // Declared after the bitmap, so it is destroyed before it; the canvas draws on the bitmap's own
  // canvas and must not outlive it.
  TOwned<TcxCanvas> C(New<TcxCanvas>(B->Canvas()));
  DrawDragImage(C.get(), TRect{0, 0, Size.X, Size.Y});
  // Pixels left in the bitmap's transparent colour become see-through in the drag image.
  AImages->AddMasked(B.get(), B->TransparentColor());
}

// ---------------------------------------------------------------------------
// Gestures.

TInteractiveGestures TcxControl::GetDefaultInteractiveGestures() {
  // Built by asking the control about each supported gesture, so a derived class changes its
  // defaults through IsDefaultGesture.
  TInteractiveGestures Result;
  for (DWORD Id : dxSupportedGestureIDs)
    if (IsDefaultGesture(Integer(Id))) Result.Include(GetInteractiveGestureByGestureID(Id));
  return Result;
}

TInteractiveGestureOptions TcxControl::GetDefaultInteractiveGestureOptions() {
  // The option to pass gestures on to the parent is added whatever the pan options say.
  return GetInteractiveGestureOptionsByPanOptions(DWORD(GetDefaultPanOptions())) +
         TInteractiveGestureOptions{igoParentPassthrough};
}

void TcxControl::DoGesture(const TGestureEventInfo& AEventInfo, bool& AHandled) {
  if (FGestureHelper) FGestureHelper->DoGesture(AEventInfo, AHandled);
}

void TcxControl::DoGetGestureOptions(TInteractiveGestures& AGestures, TInteractiveGestureOptions& AOptions) {
  inherited::DoGetGestureOptions(AGestures, AOptions);
  if (FGestureHelper) FGestureHelper->CheckGestureOptions(AGestures, AOptions);
}

bool TcxControl::IsGestureHelperMessage(TMessage& Message) {
  return FGestureHelper && FGestureHelper->HandleMessage(Message);
}

void TcxControl::CheckOverpan(TScrollBarKind AScrollKind, Integer ANewDataPos, Integer AMinDataPos,
                              Integer AMaxDataPos, Integer ADeltaX, Integer ADeltaY) {
  if (FGestureHelper) FGestureHelper->CheckOverpan(AScrollKind, ANewDataPos, AMinDataPos, AMaxDataPos, ADeltaX, ADeltaY);
}

// Gestures take the same route as a dragged thumb: a track code with the target position.
void TcxControl::DoGestureScroll(TScrollBarKind AScrollKind, Integer ANewPos) { Scroll(AScrollKind, scTrack, ANewPos); }

// Reads the current Touch settings and not the defaults, so a gesture the user has switched off is
// refused. An id outside the supported list is refused as well.
bool TcxControl::AllowGesture(Integer AGestureId) {
  for (DWORD Id : dxSupportedGestureIDs)
    if (Integer(Id) == AGestureId)
      return TInteractiveGestures::FromBits(UInt64(Touch()->InteractiveGestures()))
          .Contains(GetInteractiveGestureByGestureID(Id));
  return false;
}

// With both bars visible, panning is allowed only in the wheel's direction; for mwskVertical the
// horizontal test fails. With a single bar visible that direction is allowed whatever the wheel
// does. Controls that pan without bars go by the wheel alone.
bool TcxControl::AllowPan(TScrollBarKind AScrollKind) {
  const TcxMouseWheelScrollingKind Wheel = GetMouseWheelScrollingKind();
  if (CanScrollContentByGestureWithoutScrollBars())
    return AScrollKind == sbHorizontal ? Wheel != mwskVertical : Wheel == mwskVertical;
  if (AScrollKind == sbHorizontal)
    return GetHScrollBarVisible() && (Wheel == mwskHorizontal || !GetVScrollBarVisible());
  return GetVScrollBarVisible() && (Wheel == mwskVertical || !GetHScrollBarVisible());
}

// Drops the remainder of the last gesture, so that a new one does not start with a jump.
void TcxControl::BeginGestureScroll(const TPoint&) { FGestureAccumulatedDelta = TPoint{0, 0}; }

Integer TcxControl::GetPanOptions() {
  const TInteractiveGestureOptions Options =
      TInteractiveGestureOptions::FromBits(UInt64(Touch()->InteractiveGestureOptions()));
  Integer Result = Integer(GetPanOptionsByInteractiveGestureOptions(Options));
  if (TInteractiveGestures::FromBits(UInt64(Touch()->InteractiveGestures())).Contains(igPan)) Result |= GC_PAN;
  return Result;
}

bool TcxControl::IsPanArea(const TPoint& APoint) {
  return cxRectPtIn(GetClientBounds(), APoint) && !IsScrollBarsArea(APoint);
}

void TcxControl::GestureScroll(Integer ADeltaX, Integer ADeltaY) {
  // A control with its own scrolling interface handles the whole gesture, both directions
  // included, and the bar logic below is not used.
  if (auto* Scrolling = dynamic_cast<IdxScrollingControl*>(this)) {
    TdxScrollHelper::GestureScroll(Scrolling, ADeltaX, ADeltaY);
    return;
  }
  for (TScrollBarKind Kind : {sbHorizontal, sbVertical}) {
    const Integer Delta = Kind == sbHorizontal ? ADeltaX : ADeltaY;
    // A reference, so that the part of a step ScrollByGesture cannot use yet is kept for the next
    // call.
    Integer& Accumulated = Kind == sbHorizontal ? FGestureAccumulatedDelta.X : FGestureAccumulatedDelta.Y;
    if (!IsScrollBarBasedGestureScroll(Kind)) {
      ScrollContentByGesture(Kind, Delta);
      continue;
    }
    IcxControlScrollBar* Bar = Kind == sbHorizontal ? GetHScrollBar() : GetVScrollBar();
    if (!Bar) continue;
    const bool ByData = CanScrollContentByGestureWithoutScrollBars();
    // A hidden or disabled bar normally means there is nothing to scroll. A control that pans
    // without bars is judged by whether its data is valid.
    if (!((Bar->GetVisible() && Bar->GetEnabled()) || (ByData && Bar->GetData()->IsValid()))) continue;
    Accumulated += Delta;
    ScrollByGesture(Kind, Accumulated, ADeltaX, ADeltaY);
  }
}

void TcxControl::ScrollByGesture(TScrollBarKind AKind, Integer& AAccumulated, Integer ADeltaX, Integer ADeltaY) {
  // Not tested for null, because GestureScroll has already done so before calling.
  IcxControlScrollBar* Bar = AKind == sbHorizontal ? GetHScrollBar() : GetVScrollBar();
  const bool ByData = CanScrollContentByGestureWithoutScrollBars();
  TcxScrollBarData* D = Bar->GetData();
  const Integer Min = ByData ? D->Min : Bar->GetMin(), Max = ByData ? D->Max : Bar->GetMax();
  const Integer Page = ByData ? D->PageSize : Bar->GetPageSize(), Pos = ByData ? D->Position : Bar->GetPosition();
  const Integer Upper = Max - Min - Page + 1;
  const TRect CB = GetClientBounds();
  const Integer Client = AKind == sbHorizontal ? CB.Right - CB.Left : CB.Bottom - CB.Top;
  const Integer Scale = GestureScrollScale(Client, Page);
  // With a client size of 400 and a page of 20 the scale is 20, so 50 collected pixels make 2
  // steps and leave 10 for later. The division drops the fraction toward zero, so -50 gives -2 and
  // -10 in the same way.
  const Integer Steps = AAccumulated / Scale;
  if (Steps == 0) return;
  AAccumulated %= Scale;
  // Subtracted because the content follows the finger: moving it down shows earlier content. From
  // position 8, the 2 steps of the example lead to 6.
  Integer NewPos = Pos - Steps;
  // Gets the position before it is limited, since afterwards nothing would show how far the
  // gesture went past the end.
  CheckOverpan(AKind, NewPos, Min, Upper, ADeltaX, ADeltaY);
  // std::clamp requires a lower bound no greater than the upper one; the inner maximum guarantees
  // that when the page is bigger than the range.
  NewPos = std::clamp(NewPos, Min, std::max(Min, Upper));
  DoGestureScroll(AKind, NewPos);
  Update();
}

// ---------------------------------------------------------------------------
// Child components, the framework drag object and popup menus.

void TcxControlChildComponent::Create(TComponent* AOwner) {
  inherited::Create(AOwner);
  Initialize();
}

void TcxControlChildComponent::Create(TcxControl* AControl, bool AAssignOwner) {
  // The owner is the control's owner, typically the form, and not the control. Without a control,
  // or when the caller declines, the component has no owner and must be freed by its creator.
  Create(AAssignOwner && AControl ? AControl->Owner() : nullptr);
  SetControl(AControl);
}

void TcxControlChildComponent::Destroy() {
  // Keeps the control's list free of destroyed children. When the control goes first, its Destroy
  // detaches the children beforehand.
  if (FControl) FControl->RemoveChildComponent(this);
  inherited::Destroy();
}

TComponent* TcxControlChildComponent::GetParentComponent() const { return FControl; }

void TcxControlChildComponent::SetParentComponent(TComponent* AValue) {
  inherited::SetParentComponent(AValue);
  // Registers the component when a parent is assigned, as the form reader does on loading. A
  // parent that is not a library control is passed to the inherited method only.
  if (auto* C = dynamic_cast<TcxControl*>(AValue)) C->AddChildComponent(this);
}

TDragObject* GetDragObject() { return FcxDragObject; }

TCursor TcxDragControlObject::GetDragCursor(bool Accepted, Integer X, Integer Y) {
  auto* Source = dynamic_cast<TcxControl*>(Control());
  // The copy cursor appears only over a target that accepts and if the source is a library control
  // in copy mode; otherwise the framework's choice stands.
  if (Accepted && Source && Source->GetIsCopyDragDrop()) return crDragCopy;
  return inherited::GetDragCursor(Accepted, X, Y);
}

// The object frees itself at the end of the drag, so nothing may use it after this call. The
// global reference is cleared first, and only if it is this object, since a newer one may have
// taken its place.
void TcxDragControlObject::Finished(TObject* Target, Integer X, Integer Y, bool Accepted) {
  inherited::Finished(Target, X, Y, Accepted);
  if (FcxDragObject == this) FcxDragObject = nullptr;
  Free();
}

bool IsPopupMenu(TComponent* AComponent) {
  return AComponent && (AComponent->Is<TPopupMenu>() || dynamic_cast<IcxPopupMenuSupport*>(AComponent) ||
                        dynamic_cast<IcxPopupMenuSupport2*>(AComponent));
}

bool IsPopupMenuShortCut(TComponent* AComponent, TWMKey& Message) {
  // The interface comes first, so a menu that offers it decides for itself, without the window
  // handle test made for a plain TPopupMenu.
  if (auto* S = dynamic_cast<IcxPopupMenuSupport*>(AComponent)) return S->IsShortCut(Message);
  auto* Menu = dynamic_cast<TPopupMenu*>(AComponent);
  return Menu && Menu->WindowHandle() && Menu->IsShortCut(Message);
}

bool ShowPopupMenu(TComponent* ACaller, TComponent* AComponent, Integer X, Integer Y) {
  if (auto* S = dynamic_cast<IcxPopupMenuSupport*>(AComponent)) {
    S->Popup(X, Y);
    return true;
  }
  auto* Menu = dynamic_cast<TPopupMenu*>(AComponent);
  // False tells the caller that nothing was shown. A plain menu with AutoPopup switched off counts
  // as such, while the interface above is called regardless.
  if (!Menu || !Menu->AutoPopup()) return false;
  Menu->SetPopupComponent(ACaller);
  Menu->Popup(X, Y);
  return true;
}

bool ShowPopupMenu(TComponent* ACaller, TComponent* AComponent, const TRect& AOwnerBounds,
                   TPopupAlignment AAlignment) {
  const Integer OwnerWidth = AOwnerBounds.Right - AOwnerBounds.Left;
  // The menu hangs from the lower edge of the owner. For an owner of (100, 500, 180, 520) the
  // point is (100, 520), moved to 180 for paRight and to 140 for paCenter.
  TPoint P{AOwnerBounds.Left, AOwnerBounds.Bottom};
  if (AAlignment == paRight)
    P.X += OwnerWidth;
  else if (AAlignment == paCenter)
    P.X += OwnerWidth / 2;
  // A menu with this interface receives the point, the alignment and the owner's bounds and places
  // itself, so the corrections below apply to plain menus.
  if (auto* S = dynamic_cast<IcxPopupMenuSupport2*>(AComponent)) {
    S->Popup(P, AAlignment, AOwnerBounds);
    return true;
  }
  auto* Menu = dynamic_cast<TPopupMenu*>(AComponent);
  if (!Menu || !Menu->AutoPopup()) return false;
  const TRect Work = GetDesktopWorkArea(P);
  // If the menu would pass the bottom of the work area it goes above the owner. With a height of
  // 60 and a bottom of 560, 520 + 60 is too much, so Y becomes 520 - 82 = 438; the menu ends at
  // 498, two pixels above the owner's top.
  if (P.Y + GetPopupMenuHeight(Menu) > Work.Bottom)
    P.Y -= GetPopupMenuHeight(Menu) + (AOwnerBounds.Bottom - AOwnerBounds.Top) + 2;
  if (P.X <= Work.Left)
    AAlignment = paRight;
  else if (P.X >= Work.Right)
    AAlignment = paLeft;
  // The alignment is a property of the user's menu, so it is changed for this one call and put
  // back even if the call throws.
  const TPopupAlignment Saved = Menu->Alignment();
  Menu->SetAlignment(AAlignment);
  try {
    Menu->SetPopupComponent(ACaller);
    Menu->Popup(P.X, P.Y);
  } catch (...) {
    Menu->SetAlignment(Saved);
    throw;
  }
  Menu->SetAlignment(Saved);
  return true;
}

// Estimates the height before the menu has a window. A text height of 15 makes items of 19; five
// of them give 95 + 4 = 99. With a break at the fourth item the columns are 57 and 38 high, and
// the taller one gives 57 + 4 = 61.
Integer GetPopupMenuHeight(TPopupMenu* APopupMenu) {
  constexpr Integer AMenuItemHeightCorrection = 4, APopupMenuHeightCorrection = 4;
  TcxScreenCanvas* Canvas = New<TcxScreenCanvas>();
  Integer Result = 0;
  try {
    if (Screen) Canvas->Canvas()->Font()->Assign(Screen->MenuFont());
    const Integer Default = Canvas->Canvas()->TextHeight(u"Qg") + AMenuItemHeightCorrection;
    Integer Column = 0;
    TMenuItem* Items = APopupMenu->Items();
    for (Integer I = 0; I < Items->Count(); ++I) {
      TMenuItem* Item = Items->Items(I);
      if (!Item->Visible()) continue;
      // An item with a break starts a new column, so the finished one is compared with the tallest
      // so far and the count starts again.
      if (Item->Break() != mbNone) {
        Result = std::max(Result, Column);
        Column = 0;
      }
      Integer H = Default;
      // Items drawn with images or by the user can have another height, so they are asked. H goes
      // in with the default, which stands if the item does not change it.
      if (APopupMenu->OwnerDraw() || APopupMenu->Images() || !Item->Bitmap()->Empty()) {
        Integer W = 0;
        Item->MeasureItem(Canvas->Canvas(), W, H);
      }
      Column += H;
    }
    // The last column has not been compared yet, as no break follows it.
    Result = std::max(Result, Column) + APopupMenuHeightCorrection;
  } catch (...) {
    Canvas->Free();
    throw;
  }
  Canvas->Free();
  return Result;
}

// Tells the form designer that something changed, but only at design time. While the component or
// one of its parents is loading or being destroyed the change is not the user's, and reporting it
// would mark an untouched form as modified.
void SetDesignerModified(TComponent* AComponent) {
  if (!AComponent) return;
  auto* Control = dynamic_cast<TcxControl*>(AComponent);
  const bool Designing = Control ? Control->IsDesigning() : AComponent->ComponentState().Contains(csDesigning);
  if (!Designing) return;
  auto Valid = [](TComponent* C) {
    return !C->ComponentState().Contains(csLoading) && !C->ComponentState().Contains(csReading) &&
           !C->ComponentState().Contains(csDestroying);
  };
  if (!Valid(AComponent)) return;
  // A child can be finished while its parent is still loading, so the whole chain is checked.
  // Components that are not controls have no such chain.
  if (auto* C = dynamic_cast<TControl*>(AComponent))
    for (TControl* P = C->Parent(); P; P = P->Parent())
      if (!Valid(P)) return;
  if (auto* Designer = dynamic_cast<IcxDesignerNotify*>(AComponent->FindRootDesigner())) Designer->Modified();
}


// The window docking treats as a window's parent; filled by a module that owns popups.
TcxGetParentWndForDocking cxGetParentWndForDocking = nullptr;

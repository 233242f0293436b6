/*
 * Wraps an optional inner window in a container that supplies its border, shadow, background and
 * replacement scroll bars. Messages, mouse events and style changes lead to RefreshContainer,
 * where CalculateViewInfo turns state, style and mouse point into the geometry and colours kept in
 * FViewInfo. The inner control, the window region and the invalidated area are then brought into
 * line with it, and Paint draws from the same data. Counters refuse nested or batched refreshes
 * and remember that one is due. Style and control pass colours and fonts to each other, with
 * FInternalSetting marking values that came from the style.
 */
#include "cxContainer.h"

#include "cxContainerPopup.h"
#include "cxLookAndFeelPaintersNative.h"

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
#include <exception>

// ---------------------------------------------------------------------------
// Module routines.

namespace {

using TGetScrollBarInfoProc = BOOL(WINAPI*)(HWND, LONG, PSCROLLBARINFO);
// Null until SetUsecxScrollBars finds the export. Null also acts as the off switch:
// UsecxScrollBars then reports false and SetScrollBarsParameters does nothing.
TGetScrollBarInfoProc FGetScrollBarInfo = nullptr;

// Inverted rectangles count as empty too, so {5, 0, 3, 10} is empty just as {5, 0, 5, 10} is.
bool IsRectEmptyOrNil(const TRect& R) { return R.Right <= R.Left || R.Bottom <= R.Top; }

// The right and bottom edges are outside, as in the Windows rectangle functions: in a rectangle
// 100 wide starting at 0, X = 99 is a hit and X = 100 is not.
bool cxPtInRect(const TRect& R, const TPoint& P) {
  return P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom;
}

// The four strips between two rectangles, or the whole outer one.
template <class F>
void ForEachFrameStrip(const TRect& AOuterRect, const TRect& AInternalRect, F&& Proc) {
  if (IsRectEmptyOrNil(AOuterRect) || AOuterRect == AInternalRect) return;
  if (IsRectEmptyOrNil(AInternalRect)) return Proc(AOuterRect);
  // The side strips take the full outer height and the other two only the inner width, so no pixel
  // is visited twice. Outer {0, 0, 100, 50} with inner {2, 2, 98, 48} gives {0, 0, 2, 50}, {98, 0,
  // 100, 50}, {2, 0, 98, 2} and {2, 48, 98, 50}. The inner rectangle must lie within the outer
  // one.
  Proc(TRect{AOuterRect.Left, AOuterRect.Top, AInternalRect.Left, AOuterRect.Bottom});
  Proc(TRect{AInternalRect.Right, AOuterRect.Top, AOuterRect.Right, AOuterRect.Bottom});
  Proc(TRect{AInternalRect.Left, AOuterRect.Top, AInternalRect.Right, AInternalRect.Top});
  Proc(TRect{AInternalRect.Left, AInternalRect.Bottom, AInternalRect.Right, AOuterRect.Bottom});
}

}  // namespace

TcxMouseButton ButtonTocxButton(TMouseButton AButton) {
  switch (AButton) {
    case mbLeft: return cxmbLeft;
    case mbRight: return cxmbRight;
    case mbMiddle: return cxmbMiddle;
  }
  return cxmbNone;
}

// Asks the standard painter, not the one the control is using, and falls back to the constant
// table while the painter manager or that painter is absent. The style is the table index, so it
// must be a valid enumeration value.
Integer GetContainerBorderWidth(TcxContainerBorderStyle ABorderStyle) {
  TcxCustomLookAndFeelPainter* P =
      cxLookAndFeelPaintersManager ? cxLookAndFeelPaintersManager->GetPainter(lfsStandard) : nullptr;
  return P ? P->GetContainerBorderWidth(ABorderStyle) : cxContainerBorderWidthA1[ABorderStyle];
}

TColor GetContainerBorderColor(bool AIsHighlight, bool AIsOffice11Style) {
  if (!AIsHighlight) return clBtnShadow;
  return AIsOffice11Style ? dxOffice11SelectedBorderColor : clHighlight;
}

// The bottom strip starts one shadow width in from the left and the right strip one shadow width
// down from the top, which makes the shadow look cast by ARect. Both lie outside ARect. They are
// also cut from the clip region, which stays changed on return, so whatever is drawn next cannot
// paint over the shadow.
void DrawContainerShadow(TcxCanvas* ACanvas, const TRect& ARect) {
  ACanvas->SetBrushColor(cxContainerShadowColor);
  const TRect Bottom{ARect.Left + cxContainerShadowWidth, ARect.Bottom, ARect.Right,
                     ARect.Bottom + cxContainerShadowWidth};
  ACanvas->FillRect(Bottom);
  ACanvas->ExcludeClipRect(Bottom);
  const TRect Right{ARect.Right, ARect.Top + cxContainerShadowWidth, ARect.Right + cxContainerShadowWidth,
                    ARect.Bottom + cxContainerShadowWidth};
  ACanvas->FillRect(Right);
  ACanvas->ExcludeClipRect(Right);
}

void ExtendRectByBorders(TRect& R, Integer ABorderWidth, TcxBorders AEdges) {
  if (AEdges.Contains(bLeft)) R.Left -= ABorderWidth;
  if (AEdges.Contains(bTop)) R.Top -= ABorderWidth;
  if (AEdges.Contains(bRight)) R.Right += ABorderWidth;
  if (AEdges.Contains(bBottom)) R.Bottom += ABorderWidth;
}

// Works on the edges that are not in AEdges and moves them inwards, the reverse of what
// ExtendRectByBorders does. Used after growing a rectangle on all sides, it takes the growth back
// where no border exists: 2..98 grown by 2 is 0..100, and a missing right edge brings that to
// 0..98.
void InflateRectByBorders(TRect& R, Integer ABorderWidth, TcxBorders AEdges) {
  if (!AEdges.Contains(bLeft)) R.Left += ABorderWidth;
  if (!AEdges.Contains(bTop)) R.Top += ABorderWidth;
  if (!AEdges.Contains(bRight)) R.Right -= ABorderWidth;
  if (!AEdges.Contains(bBottom)) R.Bottom -= ABorderWidth;
}

TRect GetControlRect(TControl* AControl) { return TRect{0, 0, AControl->Width(), AControl->Height()}; }

HRGN GetWindowShadowRegion(HWND, const TRect& AShadowBounds, const TRect& AShadowBoundsExtent, bool ANativeStyle,
                           bool AShadow, const TRect& AExcludeRect) {
  // Null means that no shadow shape is needed, and callers take it as such. Any other result is a
  // region the caller owns and must delete or hand over to a window.
  if (!AShadow || ANativeStyle) return nullptr;
  HRGN Result = CreateRectRgnIndirect(AsRECT(AShadowBounds));
  TRect R = AShadowBounds;
  // The shape is the bounds joined with a copy of them moved right and down. With a shadow width
  // of 3 and no extent, {0, 0, 100, 20} is joined with {3, 3, 103, 23}, which leaves the top right
  // and bottom left corners outside the window.
  OffsetRect(AsRECT(R), cxContainerShadowWidth, cxContainerShadowWidth);
  R.Left += AShadowBoundsExtent.Left;
  R.Top += AShadowBoundsExtent.Top;
  R.Right -= AShadowBoundsExtent.Right;
  R.Bottom -= AShadowBoundsExtent.Bottom;
  HRGN Shadow = CreateRectRgnIndirect(AsRECT(R));
  CombineRgn(Result, Result, Shadow, RGN_OR);
  DeleteObject(Shadow);
  if (!IsRectEmptyOrNil(AExcludeRect)) {
    HRGN Exclude = CreateRectRgnIndirect(AsRECT(AExcludeRect));
    CombineRgn(Result, Result, Exclude, RGN_DIFF);
    DeleteObject(Exclude);
  }
  return Result;
}

void SetWindowShadowRegion(HWND AWindowHandle, const TRect& AShadowBounds, const TRect& AShadowBoundsExtent,
                           bool ANativeStyle, bool AShadow, const TRect& AExcludeRect) {
  SetRegionToWindow(AWindowHandle, GetWindowShadowRegion(AWindowHandle, AShadowBounds, AShadowBoundsExtent,
                                                         ANativeStyle, AShadow, AExcludeRect));
}

// Takes ownership of ANewRegion, which ends up either with the window or deleted here.
// SetWindowRgn repaints and sends position messages, which come back to the container as refresh
// requests. Skipping the call when the shape is equal lets a repeated refresh settle instead of
// causing the next one.
void SetRegionToWindow(HWND AWindowHandle, HRGN ANewRegion) {
  HRGN Current = CreateRectRgn(0, 0, 0, 0);
  const int Kind = GetWindowRgn(AWindowHandle, Current);
  // GetWindowRgn returns ERROR when the window has no region at all, so that value is an ordinary
  // answer here. A null ANewRegion with no current region needs no call, while a null one with a
  // current region removes it.
  const bool HasRegion = Kind != ERROR && Kind != NULLREGION;
  bool Taken = false;
  if (ANewRegion || HasRegion) {
    const bool Equal = ANewRegion && HasRegion && EqualRgn(Current, ANewRegion);
    if (!Equal) {
      SetWindowRgn(AWindowHandle, ANewRegion, TRUE);
      // The system owns the region once the window has accepted it, so it must not be deleted or
      // used after this.
      Taken = true;
    }
  }
  if (!Taken && ANewRegion) DeleteObject(ANewRegion);
  DeleteObject(Current);
}

void SetWindowRegion(TWinControl* AControl, const TcxContainerInnerControlBounds& ABounds) {
  // IsEmpty means that nothing had to be cut off, not that the rectangle has no area. A null
  // region then removes earlier clipping. Otherwise the rectangle is in the control's own
  // coordinates, as GetInnerControlBounds supplies it.
  HRGN R = ABounds.IsEmpty ? nullptr : CreateRectRgnIndirect(AsRECT(ABounds.Rect));
  SetWindowRgn(AControl->Handle(), R, TRUE);
}

bool AreVisualStylesMustBeUsed(bool ANativeStyle, TdxThemedObjectType AThemedObjectType) {
  return ANativeStyle && OpenTheme(AThemedObjectType) != nullptr;
}

bool cxGetScrollBarInfo(HWND AWnd, Integer AIdObject, SCROLLBARINFO& AScrollBarInfo) {
  // The system function checks cbSize to know the structure, so it has to be filled in before the
  // call.
  AScrollBarInfo.cbSize = sizeof(SCROLLBARINFO);
  return FGetScrollBarInfo && FGetScrollBarInfo(AWnd, AIdObject, &AScrollBarInfo);
}

// Finds the function by name at run time, so where it does not exist the pointer simply stays
// null. GetModuleHandleW adds no reference to the library, so there is nothing to release.
void SetUsecxScrollBars() {
  if (HMODULE User = GetModuleHandleW(L"user32.dll"))
    FGetScrollBarInfo = reinterpret_cast<TGetScrollBarInfoProc>(
        reinterpret_cast<void*>(GetProcAddress(User, "GetScrollBarInfo")));
}

bool UsecxScrollBars() { return FGetScrollBarInfo != nullptr; }

TRect GetSizeGripRect(TcxContainer* AContainer) {
  if (!AContainer || !AContainer->HasInnerControlHandle()) return TRect{};
  SCROLLBARINFO H{}, V{};
  if (!AContainer->GetScrollBarInfo(H, sbHorizontal) || !AContainer->GetScrollBarInfo(V, sbVertical)) return TRect{};
  const DWORD Hidden = STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN;
  if ((H.rgstate[0] & Hidden) || (V.rgstate[0] & Hidden)) return TRect{};
  RECT W;
  GetWindowRect(AContainer->InnerControl()->Handle(), &W);
  // The grip is the corner where the columns of the vertical bar meet the rows of the horizontal
  // one. The result is relative to the window, not its client area: with bars at X 300..317 and Y
  // 200..217 and the window at 100, 100 it is {200, 100, 217, 117}. If either bar is hidden there
  // is no corner and the result is empty.
  TRect R{V.rcScrollBar.left, H.rcScrollBar.top, V.rcScrollBar.right, H.rcScrollBar.bottom};
  OffsetRect(AsRECT(R), -W.left, -W.top);
  return R;
}

TRect GetSizeGripRect(IcxContainerInnerControl* AInnerControl) {
  return AInnerControl ? GetSizeGripRect(AInnerControl->GetControlContainer()) : TRect{};
}

void cxFillSizeGrip(TcxContainer* AContainer, const TRect& ARect) {
  if (!AContainer->HasInnerControlHandle()) return;
  cxFillWindowSizeGrip(AContainer->InnerControl()->Handle(), ARect, AContainer->Style()->LookAndFeel()->Painter());
}

void cxFillWindowSizeGrip(HWND AWnd, const TRect& ARect, TcxCustomLookAndFeelPainter* APainter) {
  if (IsRectEmptyOrNil(ARect)) return;
  // The grip lies outside the client area, so a window device context is needed; ARect is in
  // window coordinates to match, as GetSizeGripRect returns it.
  HDC DC = GetWindowDC(AWnd);
  HBRUSH Brush = CreateSolidBrush(ColorToRGB(APainter->DefaultSizeGripAreaColor()));
  FillRect(DC, AsRECT(ARect), Brush);
  DeleteObject(Brush);
  ReleaseDC(AWnd, DC);
}

void InternalFillRect(TcxCanvas* ACanvas, const TRect& AOuterRect, const TRect& AInternalRect, TColor AColor) {
  ForEachFrameStrip(AOuterRect, AInternalRect, [&](const TRect& R) { ACanvas->FillRect(R, AColor); });
}

// Marks only the frame between the two rectangles, so the area inside AInternalRect is not
// redrawn. No flag asks for immediate painting; the window repaints when its next paint message
// arrives.
void InternalInvalidate(HWND AHandle, const TRect& AOuterRect, const TRect& AInternalRect, bool AEraseBackground,
                        bool ARedrawNC) {
  UINT Flags = RDW_INVALIDATE;
  if (AEraseBackground) Flags |= RDW_ERASE;
  if (ARedrawNC) Flags |= RDW_FRAME;
  ForEachFrameStrip(AOuterRect, AInternalRect, [&](const TRect& R) { RedrawWindow(AHandle, AsRECT(R), nullptr, Flags); });
}

// ---------------------------------------------------------------------------
// TcxContainerViewInfo

void TcxContainerViewInfo::Create() { ContainerState = {csNormal}; }

void TcxContainerViewInfo::Assign(TObject* Source) {
  // Only ClientRect is carried over. The other fields are worked out again by CalculateViewInfo,
  // and a source of another type is ignored without an error.
  if (auto* S = dynamic_cast<TcxContainerViewInfo*>(Source)) ClientRect = S->ClientRect;
}

TcxRegion* TcxContainerViewInfo::GetUpdateRegion(TcxContainerViewInfo*) { return New<TcxRegion>(); }

void TcxContainerViewInfo::Offset(Integer DX, Integer DY) {
  // Before the first calculation the rectangles hold nothing worth moving, and CalculateViewInfo
  // will set them from the control's size anyway.
  if (!FCalculated) return;
  OffsetRect(AsRECT(BorderRect), DX, DY);
  OffsetRect(AsRECT(Bounds), DX, DY);
  OffsetRect(AsRECT(ClientRect), DX, DY);
}

void TcxContainerViewInfo::UpdateStyle(TcxContainerStyle* AStyle) {
  Painter = AStyle->LookAndFeel()->Painter();
  UseSkins = AStyle->LookAndFeel()->SkinPainter() != nullptr;
}

void TcxContainerViewInfo::DrawBorder(TcxCanvas* ACanvas, TRect R) {
  Painter->DrawContainerBorder(ACanvas, R, BorderStyle, BorderWidth, BorderColor, Edges);
}

void TcxContainerViewInfo::InternalPaint(TcxCanvas* ACanvas) {
  if (!NativeStyle) {
    TRect R = BorderRect;
    R.Left -= BorderWidth;
    R.Top -= BorderWidth;
    if (Edges.Contains(bRight)) R.Right += BorderWidth;
    if (Edges.Contains(bBottom)) R.Bottom += BorderWidth;
    // At this point R has grown to the right and bottom only where an edge exists, so the shadow
    // touches the visible outline. The two lines after it complete the growth, because DrawBorder
    // expects a full frame and decides by Edges which sides to draw.
    if (Shadow) DrawContainerShadow(ACanvas, R);
    if (!Edges.Contains(bRight)) R.Right += BorderWidth;
    if (!Edges.Contains(bBottom)) R.Bottom += BorderWidth;
    DrawBorder(ACanvas, R);
    ACanvas->SetBrushColor(FBackgroundColor);
    ACanvas->FillRect(BorderRect);
    return;
  }
  if (BorderStyle == cbsNone) {
    ACanvas->FillRect(Bounds, FBackgroundColor);
    return;
  }
  // Starting from Bounds covers the case without a theme: the background then fills everything,
  // and InternalFillRect finds two equal rectangles and draws no frame.
  TRect Content = Bounds;
  if (HTHEME Theme = OpenTheme(ThemedObjectType))
    GetThemeBackgroundContentRect(Theme, ACanvas->Handle(), 1, NativeState, Bounds, Content);
  ACanvas->FillRect(Content, FBackgroundColor);
  COLORREF Frame = 0;
  HTHEME FrameTheme = IsCompositionEnabled() ? OpenTheme(totListBox) : OpenTheme(totComboBox);
  const int Part = IsCompositionEnabled() ? 3 : 1;
  // Without a theme colour the frame takes the border colour.
  TColor FrameColor = BorderColor;
  if (FrameTheme && SUCCEEDED(GetThemeColor(FrameTheme, Part, 1, cxTMT_BORDERCOLOR, Frame))) FrameColor = TColor(Frame);
  InternalFillRect(ACanvas, Bounds, Content, FrameColor);
}

// ---------------------------------------------------------------------------
// TcxContainer

NV_MESSAGE_MAP(TcxContainer) {
  M.On<&TcxContainer::WMSetFocus>(WM_SETFOCUS);
  M.On<&TcxContainer::WMKillFocus>(WM_KILLFOCUS);
  M.On<&TcxContainer::WMSetCursor>(WM_SETCURSOR);
  M.On<&TcxContainer::WMWindowPosChanged>(WM_WINDOWPOSCHANGED);
  M.On<&TcxContainer::WMWindowPosChanging>(WM_WINDOWPOSCHANGING);
  M.On<&TcxContainer::CMCtl3DChanged>(CM_CTL3DCHANGED);
  M.On<&TcxContainer::CMSysColorChange>(CM_SYSCOLORCHANGE);
  M.On<&TcxContainer::CMEnabledChanged>(CM_ENABLEDCHANGED);
  M.On<&TcxContainer::CMFontChanged>(CM_FONTCHANGED);
  M.On<&TcxContainer::CMParentColorChanged>(CM_PARENTCOLORCHANGED);
  M.On<&TcxContainer::CMParentFontChanged>(CM_PARENTFONTCHANGED);
  M.On<&TcxContainer::CMShortRefreshContainer>(DXM_SHORTREFRESHCONTAINER);
  M.On<&TcxContainer::CMUpdateScrollBars>(DXM_UPDATESCROLLBARS);
}

void TcxContainer::Create(TComponent* AOwner) {
  inherited::Create(AOwner);
  // While this is set, CanRefreshContainer and ContainerStyleChanged refuse to work. The calls
  // below change styles and colours before the object is complete, and without the flag they could
  // reach FViewInfo before it exists.
  FIsCreating = true;
  FSizeGripData.Visible = false;
  FStyles = GetStylesClass().Create(this, GetStyleClass());
  FStyles->SetOnChanged(TNotifyEvent(this, &TcxContainer::ContainerStyleChanged));
  // Seeds the cache of GetActiveStyle with the same state that the view info starts in, so the
  // first call returns the base style without a new look-up.
  FActiveStyleData.ContainerState = {csNormal};
  FActiveStyleData.ActiveStyle = FStyles->Style();
  FViewInfo = GetViewInfoClass().Create();
  FViewInfo->Owner = this;
  LookAndFeel()->SetMasterLookAndFeel(Style()->LookAndFeel());
  SetControlStyle(ControlStyle() + csCaptureMouse + csSetCaption);
  SetTabStop(true);
  const bool Parent = DefaultParentColor() && !IsInplace() && !Style()->IsValueAssigned(csvColor);
  SetParentColor(Parent);
  if (!Parent) {
    // Makes ColorChanged treat clWindow as a default. Without the flag the colour would be passed
    // to Style()->SetColor as if it had been chosen for this control.
    FInternalSetting = true;
    SetColor(clWindow);
    FInternalSetting = false;
  }
  ClearSavedChildControlRegions();
  FIsCreating = false;
}

void TcxContainer::Destroy() {
  ::EndMouseTracking(TrackingCaller());
  FreeAndNil(FViewInfo);
  // The handler is detached before the styles are freed, because a change notice at this stage
  // would run ContainerStyleChanged on an object whose view info is already gone.
  if (FStyles) FStyles->SetOnChanged(TNotifyEvent());
  FreeAndNil(FStyles);
  inherited::Destroy();
}

void TcxContainer::Published(TPropertyTable& P) {
  P.Property(u"TabStop", &TcxContainer::TabStop, &TcxContainer::SetTabStop).SetDefault(1);
  P.Property(u"FakeStyleController", &TcxContainer::FakeStyleController, &TcxContainer::SetFakeStyleController)
      .Stored(false);
}

// The free notification makes Notification clear FInnerControl when the inner control is destroyed
// first. The many null tests in this class rely on that, and the old control's notification is
// withdrawn so that it no longer concerns this container.
void TcxContainer::SetInnerControl(TWinControl* Value) {
  if (Value == FInnerControl) return;
  if (FInnerControl) FInnerControl->RemoveFreeNotification(this);
  FInnerControl = Value;
  if (FInnerControl) FInnerControl->FreeNotification(this);
}

void TcxContainer::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FInnerControl) FInnerControl = nullptr;
}

void TcxContainer::Loaded() {
  // Has to come first, since it ends the loading state. Refreshes are refused while IsLoading
  // holds, so the style change below is what brings about the first one after loading.
  inherited::Loaded();
  SetSize();
  ContainerStyleChanged(Style());
}

// --- refresh cycle

bool TcxContainer::ShortRefreshContainer(bool AIsMouseEvent) {
  // This point lies outside the control's rectangle, which starts at 0, 0, and so stands for a
  // mouse that is somewhere else. It is kept unless the checks below find the pointer over this
  // window.
  TPoint P{-1, -1};
  // The mouse is over no window that is not visible: asking where it is
  // costs a round trip to the display, for every refresh while loading.
  if (HandleAllocated() && IsWindowVisible(Handle())) {
    const TPoint S = GetMouseCursorPos();
    // Only a point within the window can be over it or a child of it; the
    // look-up by point asks the display and the window tree, at every
    // caption a label shows.
    RECT W{};
    if (GetWindowRect(Handle(), &W) && PtInRect(&W, POINT{S.X, S.Y})) {
      HWND Wnd = WindowFromPoint(POINT{S.X, S.Y});
      // Another window may cover the container at that point, so lying within its rectangle is not
      // enough. Child windows count as the container, which keeps it hot while the mouse is over
      // the inner control.
      if (Wnd && (Wnd == Handle() || IsChild(Handle(), Wnd))) P = GetMouseCursorClientPos();
    }
  }
  return RefreshContainer(P, cxmbNone, KeyboardStateToShiftState(), AIsMouseEvent);
}

// Calls nest and must be paired, because CanRefreshContainer wants the count to be exactly 0.
// Requests made while locked leave FHasChanges set, and the last unlock answers them together: two
// locks, three requests and two unlocks give one refresh. During exception unwinding that refresh
// is left out, as it could throw again.
void TcxContainer::LockRefresh(bool ALock) {
  if (ALock) {
    ++FRefreshBatchCount;
    return;
  }
  if (--FRefreshBatchCount == 0 && FHasChanges && std::uncaught_exceptions() == 0) ShortRefreshContainer(false);
}

bool TcxContainer::RefreshContainer(const TPoint& P, TcxMouseButton Button, TShiftState Shift, bool AIsMouseEvent) {
  // Set before the check, so a refused request is remembered. It is cleared just before the work
  // starts; if it is set again by the end, something asked for a refresh in the meantime. The
  // result is then not marked as calculated, and the next Paint calculates again through
  // CheckIsViewInfoCalculated.
  FHasChanges = true;
  bool Result = false;
  if (CanRefreshContainer()) {
    ++FRefreshLockCount;
    FHasChanges = false;
    try {
      Result = DoRefreshContainer(P, Button, Shift, AIsMouseEvent);
    } catch (...) {
      --FRefreshLockCount;
      throw;
    }
    --FRefreshLockCount;
    // Events run after the lock is released, so handlers can cause a refresh of their own. The
    // condition is tested again because the work above may have changed it.
    if (AIsMouseEvent && CanRefreshContainer()) ProcessEventsOnViewInfoChanging();
  }
  FIsViewInfoCalculated = Result && !FHasChanges;
  return Result;
}

void TcxContainer::ProcessEventsOnViewInfoChanging() {
  // Events can lead to another mouse refresh, which would come back here. This separate counter
  // stops that recursion while still letting the nested refresh itself run.
  if (FProcessEventsLockCount > 0) return;
  ++FProcessEventsLockCount;
  TFinally Unlock([this] { --FProcessEventsLockCount; });
  DoProcessEventsOnViewInfoChanging();
}

// The counters must both be 0 and the window must exist and be staying, since a refresh sets its
// region and invalidates it. Requests made before the handle exists are refused here and made good
// by CreateHandle.
bool TcxContainer::CanRefreshContainer() {
  return FRefreshLockCount == 0 && FRefreshBatchCount == 0 && !FIsCreating && !IsDestroying() && !IsLoading() &&
         !ControlState().Contains(csDestroyingHandle) && HandleAllocated();
}

bool TcxContainer::DoRefreshContainer(const TPoint& P, TcxMouseButton, TShiftState Shift, bool) {
  const bool Tracking = cxShiftStateMoveOnly(Shift) && GetActiveStyle()->HotTrack();
  // Must run first: SetSize reads ClientRect from it, AdjustInnerControl the background colour,
  // and UpdateWindowRegion the border and shadow values.
  CalculateViewInfo(P, Tracking);
  SetSize();
  AdjustInnerControl();
  UpdateWindowRegion();
  // The inner control fills the area within BorderRect and paints itself, so only the frame around
  // it is marked. Without an inner control the container paints the whole area.
  if (FInnerControl)
    InternalInvalidate(Handle(), GetControlRect(this), FViewInfo->BorderRect, false, false);
  else
    InvalidateRect(GetControlRect(this), false);
  // A hot container needs to be told when the mouse leaves, or it would stay highlighted.
  if (FViewInfo->ContainerState.Contains(csHotTrack)) BeginMouseTracking(this, Bounds(), TrackingCaller());
  return true;
}

void TcxContainer::CheckIsViewInfoCalculated() {
  if (!FIsViewInfoCalculated) ShortRefreshContainer(false);
}

void TcxContainer::SetSize() {
  // Resizing the inner control sends messages that can come back as refresh requests. The count
  // refuses them, and WndProc also uses it to answer WM_NCCALCSIZE early. The guard object lowers
  // it again even if resizing throws.
  ++FRefreshLockCount;
  TFinally Unlock([this] { --FRefreshLockCount; });
  DoSetSize();
}

void TcxContainer::DoSetSize() {
  if (!FViewInfo->FCalculated || !FInnerControl) return;
  const TRect& R = FViewInfo->ClientRect;
  // Setting equal bounds again is avoided, since each call can send position messages to the inner
  // control.
  if (FInnerControl->BoundsRect() != R) FInnerControl->SetBoundsRect(R);
}

void TcxContainer::CalculateViewInfo(const TPoint& P, bool AMouseTracking) {
  TcxContainerViewInfo* VI = FViewInfo;
  VI->FCalculated = true;
  VI->NativeStyle = IsNativeStyle();
  VI->UpdateStyle(Style());
  // Taken from the previous pass, whose BorderStyle is still in place. The first CalculateState
  // tests the mouse against bounds based on that old style and stores the new one only at its end,
  // so a narrower border calls for a second run with the new bounds.
  const Integer PrevWidth = GetContainerBorderWidth(VI->BorderStyle);
  auto CalculateState = [&] {
    if (!Enabled()) VI->ContainerState = {csDisabled};
    else if (IsDesigning()) VI->ContainerState = {csNormal};
    else VI->ContainerState = IsContainerFocused() ? TcxContainerState{csActive} : TcxContainerState{csNormal};
    // The basic state must be set before this line, because GetVisibleBounds chooses the active
    // style from it. Adding csHotTrack can change the active style in turn, so it is fetched again
    // below.
    if (AMouseTracking && cxPtInRect(GetVisibleBounds(), P)) VI->ContainerState += csHotTrack;
    TcxContainerStyle* Active = GetActiveStyle();
    if (!Active->HotTrack()) VI->HotState = chsNoHotTrack;
    else if (VI->ContainerState.Contains(csActive) || VI->ContainerState.Contains(csHotTrack))
      VI->HotState = chsSelected;
    else VI->HotState = chsNormal;
    if (VI->NativeStyle) {
      VI->BorderStyle = Style()->BorderStyle();
    } else {
      VI->BorderStyle = Active->BorderStyle();
      // Both styles are laid out and drawn as a single line. GetBorderColor reads the style's own
      // value, not this one, so it can still tell them apart when it picks the highlight colour.
      if (VI->BorderStyle == cbsUltraFlat || VI->BorderStyle == cbsOffice11) VI->BorderStyle = cbsSingle;
    }
  };
  CalculateState();
  // A thinner border widens the visible bounds the hot test used.
  if (!VI->NativeStyle && GetContainerBorderWidth(VI->BorderStyle) < PrevWidth) CalculateState();
  // These depend on the state just calculated and are read by GetBackgroundColor at the end of
  // this method, so they belong between the two.
  if (VI->NativeStyle) {
    VI->ThemedObjectType = GetBackgroundThemedObjectType();
    VI->NativePart = GetBackgroundNativePart();
    VI->NativeState = GetBackgroundNativeState();
  }
  VI->Bounds = GetControlRect(this);
  const TRect E = GetBorderExtent();
  VI->BorderRect = TRect{VI->Bounds.Left + E.Left, VI->Bounds.Top + E.Top, VI->Bounds.Right - E.Right,
                         VI->Bounds.Bottom - E.Bottom};
  VI->ClientRect = VI->BorderRect;
  VI->BorderWidth = VI->Painter->GetContainerBorderWidth(VI->BorderStyle);
  VI->Edges = GetActiveStyle()->Edges();
  VI->Shadow = HasShadow();
  VI->BorderColor = GetBorderColor();
  VI->SetBackgroundColor(GetBackgroundColor());
}

TcxContainerStyle* TcxContainer::GetActiveStyle() {
  // The style is chosen again only when the state differs from the remembered one. This method is
  // called many times in one refresh, often from the methods that calculate the geometry.
  if (FActiveStyleData.ContainerState != FViewInfo->ContainerState) {
    FActiveStyleData.ContainerState = FViewInfo->ContainerState;
    FActiveStyleData.ActiveStyle = InternalGetActiveStyle();
  }
  return FActiveStyleData.ActiveStyle;
}

TcxContainerStyle* TcxContainer::InternalGetActiveStyle() {
  const TcxContainerState& S = FViewInfo->ContainerState;
  // The order of the tests sets the priority: disabled, then focused, then hot. A container that
  // is both active and under the mouse therefore uses the focused style.
  if (S.Contains(csDisabled)) return FStyles->StyleDisabled();
  if (S.Contains(csActive)) return FStyles->StyleFocused();
  if (Style()->HotTrack() && S.Contains(csHotTrack)) return FStyles->StyleHot();
  return Style();
}

// Space between the control's edge and its content. A transparent border takes the default extent
// whatever the border style, so the content does not move with the border width. With a one-pixel
// border on all edges and a shadow width of 3, the result is {1, 1, 4, 4}, and a control of 100 by
// 20 keeps {1, 1, 96, 16} for its content.
TRect TcxContainer::GetBorderExtent() {
  TcxContainerStyle* Active = GetActiveStyle();
  TRect R;
  if (Active->TransparentBorder()) {
    R = cxContainerDefaultBorderExtent;
  } else if (!Active->HasBorder() || (FViewInfo->NativeStyle && Style()->BorderStyle() == cbsNone)) {
    R = TRect{};
  } else if (FViewInfo->NativeStyle) {
    R = cxContainerDefaultBorderExtent;
  } else {
    const Integer W = GetContainerBorderWidth(FViewInfo->BorderStyle);
    const TcxBorders E = Active->Edges();
    R = TRect{E.Contains(bLeft) ? W : 0, E.Contains(bTop) ? W : 0, E.Contains(bRight) ? W : 0,
              E.Contains(bBottom) ? W : 0};
  }
  if (HasShadow()) {
    R.Right += cxContainerShadowWidth;
    R.Bottom += cxContainerShadowWidth;
  }
  return R;
}

TRect TcxContainer::GetVisibleBounds() {
  TRect R = GetControlRect(this);
  if (IsInplace()) return R;
  if (HasShadow()) {
    R.Right -= cxContainerShadowWidth;
    R.Bottom -= cxContainerShadowWidth;
  }
  TcxContainerStyle* Active = GetActiveStyle();
  if (Style()->HasBorder()) {
    if (FViewInfo->NativeStyle) {
      if (Active->TransparentBorder() && FViewInfo->BorderStyle == cbsNone) InflateRect(AsRECT(R), -2, -2);
    } else if (Active->TransparentBorder()) {
      const Integer W = GetContainerBorderWidth(FViewInfo->BorderStyle);
      // Together the two steps take W - 2 off or onto all sides and a further W off the sides
      // without a border. With W = 1, a side that has a border moves in by 1 and a side without
      // one by 2.
      InflateRect(AsRECT(R), W - 2, W - 2);
      InflateRectByBorders(R, W, Active->Edges());
    }
  } else if (Active->TransparentBorder()) {
    InflateRect(AsRECT(R), -2, -2);
  }
  // Shrinking can turn a very low control inside out: a height of 3 reduced by 2 on each side
  // gives top 2 and bottom 1. An area of no height replaces it, so no point hits it.
  if (R.Bottom < R.Top) R = TRect{R.Left, 0, R.Right, 0};
  return R;
}

// The bordered area without its shadow. For 100 by 20 with a one-pixel border and a shadow width
// of 3, the content {1, 1, 96, 16} grows to {0, 0, 97, 17}. Without a right edge the extent there
// is only 3, so the content ends at 97, grows to 98 and is brought back to 97.
TRect TcxContainer::GetShadowBounds() {
  const TRect E = GetBorderExtent();
  TRect R{E.Left, E.Top, Width() - E.Right, Height() - E.Bottom};
  // The painter is null until UpdateStyle has run once, and this method can be called before that.
  const Integer W = FViewInfo->Painter ? FViewInfo->Painter->GetContainerBorderWidth(FViewInfo->GetContainerBorderStyle())
                                       : GetContainerBorderWidth(FViewInfo->GetContainerBorderStyle());
  InflateRect(AsRECT(R), W, W);
  InflateRectByBorders(R, W, FViewInfo->Edges);
  return R;
}

bool TcxContainer::HasShadow() { return GetActiveStyle()->Shadow() && !IsNativeStyle(); }

bool TcxContainer::CanHaveTransparentBorder() {
  if (FViewInfo->NativeStyle && FViewInfo->BorderStyle != cbsNone) return false;
  return GetActiveStyle()->TransparentBorder();
}

// Null leaves the window its full rectangle. A shadow gives the joined shape, and a transparent
// border without one cuts the window down to the bordered area, so the parent shows around it. The
// addon is only joined to a shape that already exists. The caller receives ownership, which
// UpdateWindowRegion passes straight on.
HRGN TcxContainer::CreateWindowRegion() {
  HRGN R = GetWindowShadowRegion(Handle(), GetShadowBounds(), GetShadowBoundsExtent(),
                                 FViewInfo->NativeStyle && FViewInfo->BorderStyle != cbsNone, FViewInfo->Shadow,
                                 TRect{});
  if (!R && CanHaveTransparentBorder()) {
    const TRect B = GetShadowBounds();
    R = CreateRectRgnIndirect(AsRECT(B));
  }
  if (R) {
    const TRect A = GetWindowRegionAddon();
    HRGN Addon = CreateRectRgnIndirect(AsRECT(A));
    CombineRgn(R, R, Addon, RGN_OR);
    DeleteObject(Addon);
  }
  return R;
}

void TcxContainer::UpdateWindowRegion() {
  if (HandleAllocated()) SetRegionToWindow(Handle(), CreateWindowRegion());
}

bool TcxContainer::IsNativeStyle() {
  return AreVisualStylesMustBeUsed(Style()->LookAndFeel()->NativeStyle(), GetBackgroundThemedObjectType());
}

Integer TcxContainer::GetBackgroundNativePart() { return IsWinVistaOrLater ? 3 : 1; }

Integer TcxContainer::GetBackgroundNativeState() {
  // The order decides when several conditions hold: a disabled read-only control gives 4, and a
  // focused one under the mouse gives 5.
  if (!Enabled()) return 4;
  if (IsReadOnly()) return 6;
  if (Focused()) return 5;
  if (FViewInfo->ContainerState.Contains(csHotTrack)) return 2;
  return 1;
}

void TcxContainer::GetColorSettingsByPainter(TColor& ABackgroundColor, TColor& ATextColor) {
  // clDefault tells the callers that the skin has nothing to say and that they should use the
  // style. Values assigned in a style win over the skin, and a control that takes its parent's
  // colour gets no skin background either.
  ABackgroundColor = clDefault;
  ATextColor = clDefault;
  if (!FViewInfo->UseSkins) return;
  TcxCustomLookAndFeelPainter* P = FViewInfo->Painter;
  if (!IsStyleAssigned(csvTextColor)) ATextColor = P->DefaultEditorTextColorEx(GetEditStateColorKind());
  if (!ParentColor() && !IsStyleAssigned(csvColor))
    ABackgroundColor = P->DefaultEditorBackgroundColorEx(GetEditStateColorKind());
}

TcxEditStateColorKind TcxContainer::GetEditStateColorKind() {
  if (!Enabled()) return esckDisabled;
  return Focused() ? esckNormal : esckInactive;
}

TColor TcxContainer::GetBackgroundColor() {
  TColor Back, Text;
  GetColorSettingsByPainter(Back, Text);
  if (Back != clDefault) return Back;
  TcxContainerStyle* Active = GetActiveStyle();
  TColor Result = Active->Color();
  // A disabled themed control takes the theme's fill colour only if the active style has no colour
  // of its own. If the theme cannot be opened or does not supply the colour, the style's colour
  // stays.
  if (FViewInfo->NativeStyle && !Enabled() && !Active->AssignedValues().Contains(csvColor))
    if (HTHEME Theme = OpenTheme(FViewInfo->ThemedObjectType)) {
      COLORREF C;
      if (SUCCEEDED(GetThemeColor(Theme, FViewInfo->NativePart, FViewInfo->NativeState, cxTMT_FILLCOLOR, C)))
        Result = TColor(C);
    }
  return Result;
}

TColor TcxContainer::GetBorderColorByPainter(bool AIsHighlight) {
  if (!FViewInfo->UseSkins) return clDefault;
  if (IsStyleAssigned(csvBorderColor)) return GetActiveStyle()->BorderColor();
  return FViewInfo->Painter->GetContainerBorderColor(AIsHighlight);
}

TColor TcxContainer::GetBorderColor() {
  const TcxContainerState& S = FViewInfo->ContainerState;
  TcxContainerStyle* Active = GetActiveStyle();
  // At design time an enabled container is drawn highlighted even without focus or mouse. With
  // skins, an assigned border colour wins over the painter's; without them, the style's border
  // kind decides.
  const bool Highlight = S.Contains(csActive) || (S.Contains(csHotTrack) && Active->HotTrack()) ||
                         (IsDesigning() && Enabled());
  const TColor ByPainter = GetBorderColorByPainter(Highlight);
  if (ByPainter != clDefault) return ByPainter;
  const TcxContainerBorderStyle B = Active->BorderStyle();
  if (B == cbsUltraFlat || B == cbsOffice11) return GetContainerBorderColor(Highlight, B == cbsOffice11);
  return Active->BorderColor();
}

void TcxContainer::AdjustInnerControl() {
  if (!FInnerControl) return;
  FInnerControl->SetColor(FViewInfo->BackgroundColor());
  FInnerControl->SetFont(GetVisibleFont());
}

TFont* TcxContainer::GetVisibleFont() {
  TFont* F = GetActiveStyle()->VisibleFont();
  TColor Back, Text;
  GetColorSettingsByPainter(Back, Text);
  // The skin's text colour is written to the font object that the active style handed out. The
  // caller gets that same object, so it must not free it.
  if (Text != clDefault) F->SetColor(Text);
  return F;
}

bool TcxContainer::IsStyleAssigned(TcxContainerStyleValue AValue) {
  return Style()->IsValueAssigned(AValue) || GetActiveStyle()->IsValueAssigned(AValue);
}

bool TcxContainer::IsStylePropertyPublished(const String& APropertyName, bool AExtendedStyle) {
  if (AExtendedStyle && !Style()->IsExtendedStylePropertyPublished(APropertyName)) return false;
  TcxContainerStyleValue V;
  // Names that match no style value are not governed by the exclusion list, so they count as
  // published.
  if (!Style()->GetStyleValue(APropertyName, V)) return true;
  return !InternalGetNotPublishedStyleValues().Contains(V);
}

// --- painting

void TcxContainer::Paint() {
  // Skipping is allowed only once the view info has been calculated, since Bounds means nothing
  // before that and would wrongly suppress the first painting.
  if (!Canvas()->RectVisible(FViewInfo->Bounds) && FViewInfo->FCalculated) return;
  // A paint copy may go to a device context that the window region does not clip, so the shape is
  // selected there as a clip region.
  if (ControlState().Contains(csPaintCopy)) SetVisibleBoundsClipRect();
  CheckIsViewInfoCalculated();
  FViewInfo->Paint(Canvas());
}

void TcxContainer::SetVisibleBoundsClipRect() {
  HRGN R = GetWindowShadowRegion(HandleAllocated() ? Handle() : nullptr, GetShadowBounds(), GetShadowBoundsExtent(),
                                 !CanHaveTransparentBorder(), FViewInfo->Shadow, TRect{});
  if (!R) return;
  HDC DC = Canvas()->Handle();
  HRGN Clip = CreateRectRgn(0, 0, 0, 0);
  // GetClipRgn returns 1 only if a clip region is set. It is intersected with the new shape, so
  // painting cannot spread beyond what was allowed before. SelectClipRgn works with a copy, which
  // is why both regions are deleted afterwards.
  if (GetClipRgn(DC, Clip) == 1) CombineRgn(R, R, Clip, RGN_AND);
  SelectClipRgn(DC, R);
  DeleteObject(Clip);
  DeleteObject(R);
}

TRect TcxContainer::GetClientBounds() { return FViewInfo->ClientRect; }

void TcxContainer::AdjustClientRect(TRect& Rect) {
  if (IsDestroying() || IsLoading()) return;
  if (FViewInfo->FCalculated) Rect = FViewInfo->ClientRect;
}

// --- inner control placement

TcxContainerInnerControlBounds TcxContainer::GetInnerControlBounds(const TRect& AInnerControlsRegion,
                                                                  TControl* AControl) {
  TcxContainerInnerControlBounds B;
  // Works out which part of the control lies within the allowed area, in the control's own
  // coordinates. With the area {0, 0, 100, 50}, a control at {-5, 0, 60, 20} is 65 wide and loses
  // 5 on its left, giving {5, 0, 65, 20}. If nothing is cut off, IsEmpty ends up true and no
  // region is needed.
  B.IsEmpty = false;
  B.Rect = GetControlRect(AControl);
  bool Cut = false;
  const TRect C = AControl->BoundsRect();
  if (C.Left < AInnerControlsRegion.Left) B.Rect.Left = AInnerControlsRegion.Left - C.Left, Cut = true;
  if (C.Top < AInnerControlsRegion.Top) B.Rect.Top = AInnerControlsRegion.Top - C.Top, Cut = true;
  if (C.Right > AInnerControlsRegion.Right)
    B.Rect.Right -= C.Right - AInnerControlsRegion.Right, Cut = true;
  if (C.Bottom > AInnerControlsRegion.Bottom)
    B.Rect.Bottom -= C.Bottom - AInnerControlsRegion.Bottom, Cut = true;
  if (!Cut) B.IsEmpty = true;
  return B;
}

bool TcxContainer::IsInnerControlBoundsChanged(TWinControl* AControl, const TcxContainerInnerControlBounds& Bounds) {
  // Only the inner control's last bounds are remembered, so for other controls the region is set
  // each time. For the inner control, two uncut results count as equal even if its size differs,
  // since neither has a region.
  if (AControl != FInnerControl) return true;
  if (Bounds.IsEmpty && FInnerControlBounds.IsEmpty) return false;
  if (Bounds.IsEmpty != FInnerControlBounds.IsEmpty) return true;
  return Bounds.Rect != FInnerControlBounds.Rect;
}

void TcxContainer::AlignControls(TControl* AControl, TRect& Rect) {
  if (IsContainerClass()) return inherited::AlignControls(AControl, Rect);
  // A container that is not a general container class does not align its children in the usual
  // way. It clips a child that sticks out, and only a call without a particular control, made
  // while scroll bars are needed, goes to the inherited alignment.
  if (IsAlignControlsLocked() || (AControl && IsInternalControl(AControl)) || (!AControl && !NeedsScrollBars()))
    return;
  if (!AControl) return inherited::AlignControls(AControl, Rect);
  auto* W = dynamic_cast<TWinControl*>(AControl);
  if (W && W->HandleAllocated() && !FIsCreating) {
    TcxContainerInnerControlBounds B = GetInnerControlBounds(Rect, W);
    if (IsInnerControlBoundsChanged(W, B)) {
      SetWindowRegion(W, B);
      if (W == FInnerControl) FInnerControlBounds = B;
    }
  }
}

// --- inner scroll bars

bool TcxContainer::GetScrollBarInfo(SCROLLBARINFO& AScrollBarInfo, TScrollBarKind AKind) {
  if (IsDestroying() || !Parent() || !HandleAllocated() || !HasInnerControlHandle()) return false;
  return cxGetScrollBarInfo(FInnerControl->Handle(), AKind == sbHorizontal ? OBJID_HSCROLL : OBJID_VSCROLL,
                            AScrollBarInfo);
}

bool TcxContainer::IsAdjustingScrollBarPositionNeeded(const SCROLLBARINFO& AScrollBarInfo) {
  return (AScrollBarInfo.rgstate[0] & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN)) == 0;
}

bool TcxContainer::GetScrollBarEnabled(IcxControlScrollBar* AScrollBar, const SCROLLBARINFO& AScrollBarInfo) {
  TWinControl* C = AScrollBar->GetControl();
  return C && C->Parent() && C->Parent()->Enabled() && (AScrollBarInfo.rgstate[0] & STATE_SYSTEM_UNAVAILABLE) == 0;
}

TRect TcxContainer::GetScrollBarBounds(const TRect& AScrollBarRect) {
  const TPoint TopLeft = ScreenToClient(TPoint{AScrollBarRect.Left, AScrollBarRect.Top});
  const Integer W = RectWidth(AScrollBarRect), H = RectHeight(AScrollBarRect);
  // A bar that begins outside the container or is larger than it gives an empty rectangle, which
  // makes AdjustScrollBarPosition hide it. Otherwise screen coordinates become client ones: {300,
  // 120, 317, 320} with the client origin at 100, 100 gives {200, 20, 217, 220}.
  if (TopLeft.X < 0 || TopLeft.Y < 0 || W > Width() || H > Height()) return TRect{};
  return TRect{TopLeft.X, TopLeft.Y, TopLeft.X + W, TopLeft.Y + H};
}

void TcxContainer::SetScrollBarVisible(IcxControlScrollBar* AScrollBar, bool AVisible) {
  TWinControl* C = AScrollBar->GetControl();
  if (!C) return;
  C->SetVisible(AVisible);
  if (AVisible) {
    C->SetCtl3D(false);
    // The replacement bar covers the inner window's own bar, so it has to be above the inner
    // control.
    C->BringToFront();
  }
}

void TcxContainer::AdjustScrollBarPosition(IcxControlScrollBar* AScrollBar) {
  SCROLLBARINFO Info{};
  TWinControl* C = AScrollBar->GetControl();
  // The inner window's own bar decides everything: where the replacement lies, whether it is
  // enabled and whether it shows. If the information cannot be read or the bar is hidden, the
  // replacement is hidden too.
  if (GetScrollBarInfo(Info, AScrollBar->GetKind()) && IsAdjustingScrollBarPositionNeeded(Info)) {
    if (C) C->SetEnabled(GetScrollBarEnabled(AScrollBar, Info));
    const TRect R = GetScrollBarBounds(TRect{Info.rcScrollBar.left, Info.rcScrollBar.top, Info.rcScrollBar.right,
                                             Info.rcScrollBar.bottom});
    if (C) C->SetBoundsRect(R);
    SetScrollBarVisible(AScrollBar, RectWidth(R) > 0 && RectHeight(R) > 0);
  } else {
    SetScrollBarVisible(AScrollBar, false);
  }
}

void TcxContainer::SetScrollBarsParameters(bool AIsScrolling) {
  if (!FInnerControl || !NeedsScrollBars() || IsDestroying() || !UsecxScrollBars()) return;
  FScrollBarsCalculating = true;
  TFinally Done([this] { FScrollBarsCalculating = false; });
  for (TScrollBarKind Kind : {sbHorizontal, sbVertical}) {
    IcxControlScrollBar* Bar = Kind == sbHorizontal ? GetHScrollBar() : GetVScrollBar();
    if (!Bar) continue;
    // Scrolling changes the position within the range but not the place of the bar, so during
    // scrolling only the values below are copied.
    if (!AIsScrolling) AdjustScrollBarPosition(Bar);
    if (!Bar->GetVisible() || !HasInnerControlHandle()) continue;
    SCROLLINFO SI{};
    SI.cbSize = sizeof(SI);
    SI.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
    GetScrollInfo(FInnerControl->Handle(), Kind == sbHorizontal ? SB_HORZ : SB_VERT, &SI);
    // The page size is limited to the maximum, as an inner window can report a page larger than
    // its range: with a range of 0 to 99 and a page of 120, the bar receives 99.
    if (auto* S = dynamic_cast<TcxScrollBar*>(Bar->GetControl()))
      S->SetScrollParams(SI.nMin, SI.nMax, SI.nPos, std::min<Integer>(Integer(SI.nPage), SI.nMax), true);
  }
  TcxContainerSizeGripData Data;
  IcxControlScrollBar* H = GetHScrollBar();
  IcxControlScrollBar* V = GetVScrollBar();
  Data.Visible = H && V && H->GetVisible() && V->GetVisible() && HasInnerControlHandle() &&
                 dynamic_cast<IcxContainerInnerControl*>(FInnerControl);
  if (Data.Visible) Data.Bounds = GetSizeGripRect(this);
  // The grip is repainted only when it appears or moves. The inner window owns that area, so it is
  // sent a non-client paint message limited to the grip; SendMessageW returns after the message is
  // handled, and only then is the region deleted.
  if (Data.Visible && (!FSizeGripData.Visible || Data.Bounds != FSizeGripData.Bounds)) {
    HRGN R = CreateRectRgnIndirect(AsRECT(Data.Bounds));
    SendMessageW(FInnerControl->Handle(), WM_NCPAINT, WPARAM(R), 0);
    DeleteObject(R);
  }
  FSizeGripData = Data;
}

void TcxContainer::UpdateScrollBars() {
  if (UseInnerControlScrollBarParameters()) SetScrollBarsParameters(false);
  else inherited::UpdateScrollBars();
}

void TcxContainer::UpdateScrollBarsParameters() {
  // Posted instead of called directly, so the inner control finishes its current message before
  // CMUpdateScrollBars reads the new range.
  if (!IsDestroying() && HandleAllocated() && FInnerControl) PostMessageW(Handle(), DXM_UPDATESCROLLBARS, 0, 0);
}

HWND TcxContainer::GetScrollBarHandle(TScrollBarKind AKind) {
  IcxControlScrollBar* Bar = AKind == sbHorizontal ? GetHScrollBar() : GetVScrollBar();
  TWinControl* C = Bar ? Bar->GetControl() : nullptr;
  return C ? C->Handle() : nullptr;
}

// --- focus and keyboard

bool TcxContainer::Focused() {
  if (IsDesigning() || ControlState().Contains(csDestroyingHandle)) return false;
  // Focus on the inner control counts as focus on the container, as SetFocus and WMSetFocus
  // normally pass it on. While the handle is being destroyed the answer is false without asking
  // either window.
  return inherited::Focused() || (FInnerControl && FInnerControl->Focused());
}

bool TcxContainer::MayFocus() { return !FInnerControl || !FInnerControl->Focused(); }

bool TcxContainer::CanFocusOnClick() {
  return inherited::CanFocusOnClick() && !(FInnerControl && FInnerControl->Focused()) && !FInnerControlMouseDown;
}

void TcxContainer::SafeSelectionFocusInnerControl() { FInnerControl->SetFocus(); }

void TcxContainer::SetFocus() {
  if (IsDesigning() || IsContainerFocused()) return;
  // Focus changes run event handlers that may free this container, so the guard is checked before
  // any member is used again.
  TcxObjectLinkGuard Guard(this);
  inherited::SetFocus();
  if (!Guard.Alive()) return;
  // Focus may have been refused or moved elsewhere by a handler. It is passed to the inner control
  // only if this window really holds it, and the form is then told so that its active control
  // agrees.
  if (HandleAllocated() && GetFocus() == Handle() && HasInnerControlHandle()) {
    SafeSelectionFocusInnerControl();
    if (TCustomForm* F = GetParentForm(this)) F->FocusControl(FInnerControl);
  }
}

void TcxContainer::KeyDown(Word& Key, TShiftState Shift) {
  inherited::KeyDown(Key, Shift);
  if (Key != VK_TAB || !Focused() || Shift.Contains(ssAlt) || Shift.Contains(ssCtrl) || !CanContainerHandleTabs())
    return;
  Key = 0;
  if (TCustomForm* F = GetParentForm(this)) {
    TcxObjectLinkGuard Guard(this);
    F->SelectNext(F->ActiveControl(), !Shift.Contains(ssShift), true);
    // The form can choose the container itself as the next control, for example when nothing else
    // accepts focus. The inner control then takes the focus back from the container's window.
    if (Guard.Alive() && HandleAllocated() && GetFocus() == Handle() && HasInnerControlHandle())
      FInnerControl->SetFocus();
  }
}

void TcxContainer::GetTabOrderList(std::vector<TWinControl*>& List) {
  inherited::GetTabOrderList(List);
  if (IsContainerClass() || !FInnerControl) return;
  TCustomForm* F = GetParentForm(this);
  if (!F || F->ActiveControl() != FInnerControl || !CanFocus()) return;
  auto Self = std::find(List.begin(), List.end(), static_cast<TWinControl*>(this));
  if (Self == List.end()) return;
  // While the inner control is active, it must stand in the list at the container's place so that
  // the form can find its neighbours. [A, container, inner, B] becomes [A, container, B] and then
  // [A, inner, B]. Erasing can shift elements, so the container is searched for again.
  List.erase(std::remove(List.begin(), List.end(), FInnerControl), List.end());
  Self = std::find(List.begin(), List.end(), static_cast<TWinControl*>(this));
  *Self = FInnerControl;
}

void TcxContainer::EnabledChanged() {
  // Disabling a window does not by itself take the focus from it, so keys could still arrive. The
  // focus is therefore dropped altogether, from the container or from its inner control.
  if (!Enabled() && HandleAllocated() && (GetFocus() == Handle() || (HasInnerControlHandle() && FInnerControl->Focused())))
    ::SetFocus(nullptr);
  for (Integer I = 0; I < ControlCount(); ++I)
    if (auto* S = dynamic_cast<TcxScrollBar*>(Controls(I))) S->SetEnabled(Enabled());
  ShortRefreshContainer(false);
}

void TcxContainer::FocusChanged() {
  inherited::FocusChanged();
  ShortRefreshContainer(false);
}

bool TcxContainer::InnerControlMenuHandler(TMessage& Message) {
  if (Message.Msg != CN_KEYDOWN && Message.Msg != CN_SYSKEYDOWN) return false;
  Message.Result = 1;
  const bool IsMenu = IsMenuKey(reinterpret_cast<TWMKey&>(Message));
  // The result was set to 1 before the menu was asked, and goes back to 0 if the key is no
  // shortcut, so normal key handling continues.
  if (!IsMenu) Message.Result = 0;
  return IsMenu;
}

bool TcxContainer::DoInnerControlDefaultHandler(TMessage& Message) {
  return TcxControlDefaultHandlerHelper::Process(Message);
}

bool TcxContainer::InnerControlDefaultHandler(TMessage& Message) {
  if (HasInnerControlHandle() && !IsDestroying()) return DoInnerControlDefaultHandler(Message);
  return false;
}

// --- mouse

void TcxContainer::MouseTrackingCallerMouseLeave() { EndMouseTracking(); }

void TcxContainer::EndMouseTracking() {
  // Runs the normal leave handling with no particular control, so the highlight is worked out
  // again before tracking ends.
  MouseLeave(static_cast<TControl*>(nullptr));
  ::EndMouseTracking(TrackingCaller());
}

bool TcxContainer::IsMouseTracking() { return ::IsMouseTracking(TrackingCaller()); }

void TcxContainer::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TcxObjectLinkGuard Guard(this);
  inherited::MouseDown(Button, Shift, X, Y);
  // A press is answered with a refresh only while the mouse is being tracked. The guard comes
  // first because the inherited call runs handlers that may free the container.
  if (Guard.Alive() && IsMouseTracking()) RefreshContainer(TPoint{X, Y}, ButtonTocxButton(Button), Shift, true);
}

void TcxContainer::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TcxObjectLinkGuard Guard(this);
  inherited::MouseMove(Shift, X, Y);
  if (!Guard.Alive()) return;
  RefreshContainer(TPoint{X, Y}, cxmbNone, Shift, true);
  // Tested a second time, since a mouse refresh also processes events and these may free the
  // container too.
  if (Guard.Alive()) BeginMouseTracking(this, Bounds(), TrackingCaller());
}

void TcxContainer::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TcxObjectLinkGuard Guard(this);
  inherited::MouseUp(Button, Shift, X, Y);
  if (Guard.Alive()) RefreshContainer(TPoint{X, Y}, ButtonTocxButton(Button), Shift, true);
}

void TcxContainer::MouseEnter(TControl* AControl) {
  inherited::MouseEnter(AControl);
  ShortRefreshContainer(true);
  BeginMouseTracking(this, Bounds(), TrackingCaller());
}

void TcxContainer::MouseLeave(TControl* AControl) {
  inherited::MouseLeave(AControl);
  // The refresh looks up the real mouse position and starts tracking again if the container is
  // still hot, so tracking has to be ended after it, not before.
  ShortRefreshContainer(true);
  ::EndMouseTracking(TrackingCaller());
}

void TcxContainer::DoContextPopup(TPoint MousePos, bool& Handled) {
  // A position of -1, -1 means that the menu was requested from the keyboard, so there is no point
  // to test. In the refused cases Handled is set to stop the request from going further.
  if (!IsPopupMenuLocked() && ((MousePos.X == -1 && MousePos.Y == -1) || CanShowPopupMenu(MousePos)))
    inherited::DoContextPopup(MousePos, Handled);
  else
    Handled = true;
}

// --- colours and fonts

void TcxContainer::SetInternalColor(TColor Value) {
  // The earlier value is put back instead of false, so a call nested inside another internal
  // change does not end the outer one's protection.
  const bool Prev = FInternalSetting;
  FInternalSetting = true;
  TFinally Restore([this, Prev] { FInternalSetting = Prev; });
  SetColor(Value);
}

void TcxContainer::SetInternalFont(TFont* Value) {
  const bool Prev = FInternalSetting;
  FInternalSetting = true;
  TFinally Restore([this, Prev] { FInternalSetting = Prev; });
  SetFont(Value);
}

// Carries style values to the control after refreshing it. They go through SetInternalColor and
// SetInternalFont, so the resulting change notices are not written back to the style. A control
// that uses its parent's colour keeps it unless the style has a colour assigned.
void TcxContainer::ContainerStyleChanged(TObject*) {
  if (FIsCreating || IsLoading()) return;
  TcxObjectLinkGuard Guard(this);
  ShortRefreshContainer(false);
  if (!Guard.Alive()) return;
  if (!ParentColor() || Style()->AssignedValues().Contains(csvColor)) SetInternalColor(Style()->GetStyleColor());
  // With the parent's font and none of the style's own, the two already
  // agree (the font change copied it); assigning would end ParentFont.
  const bool StyleFont = Style()->IsValueAssigned(csvFont);
  if (TFont* F = Style()->Font(); F && (StyleFont || !ParentFont())) SetInternalFont(F);
  if (Style()->AssignedValues().Contains(csvFont)) SetParentFont(false);
}

void TcxContainer::ColorChanged() {
  // A colour from the style only needs a refresh. One set from outside is handed to the style,
  // which is where the refresh takes its colours from.
  if (FInternalSetting) ShortRefreshContainer(false);
  else Style()->SetColor(Color());
}

void TcxContainer::CursorChanged() {
  inherited::CursorChanged();
  if (FInnerControl) FInnerControl->SetCursor(Cursor());
}

void TcxContainer::CMFontChanged(TMessage& Message) {
  // The font came from the style or from scaling, so it must not be written back. The new font can
  // change the layout and the inner scroll range, hence the size and scroll bars are updated along
  // with the refresh.
  if (FInternalSetting) {
    InheritedMessage<inherited>(Message);
    SetSize();
    SetScrollBarsParameters(false);
    ShortRefreshContainer(false);
    return;
  }
  // An unassigned style font takes the value without becoming assigned.
  TcxContainerStyle* S = Style();
  const bool WasAssigned = S->AssignedValues().Contains(csvFont);
  if (!WasAssigned) ++S->FFontAssignedValueLockCount;
  {
    TFinally Unlock([S, WasAssigned] {
      if (!WasAssigned) --S->FFontAssignedValueLockCount;
    });
    S->SetFont(Font());
  }
  InheritedMessage<inherited>(Message);
}

void TcxContainer::CMParentColorChanged(TMessage& Message) {
  // Read before the inherited call, which can change the colour and, by way of ColorChanged, mark
  // it as assigned in the style. A colour that was only inherited has that mark removed again
  // below, so it keeps following the parent.
  const bool WasAssigned = Style()->AssignedValues().Contains(csvColor);
  InheritedMessage<inherited>(Message);
  if (!WasAssigned || ParentColor()) Style()->SetAssignedValues(Style()->AssignedValues() - csvColor);
  if (Style()->GetStyleColor() != Color()) ContainerStyleChanged(Style());
  if (IsTransparentBackground() && !ParentColor()) Invalidate();
}

void TcxContainer::CMParentFontChanged(TMessage& Message) {
  // As with the parent colour, the mark is read first, because taking over the parent's font can
  // set it.
  const bool WasAssigned = Style()->AssignedValues().Contains(csvFont);
  InheritedMessage<inherited>(Message);
  if (!ParentFont()) Style()->UpdateFont();
  if (!WasAssigned || ParentFont()) Style()->SetAssignedValues(Style()->AssignedValues() - csvFont);
}

void TcxContainer::ChangeScale(Integer M, Integer D) {
  const bool Prev = FInternalSetting;
  // Without the parent's font, the scaled control font is treated as internal, so CMFontChanged
  // does not copy it to the style. The style's own font is scaled separately at the end; otherwise
  // it could be scaled twice.
  FInternalSetting = !ParentFont();
  try {
    inherited::ChangeScale(M, D);
  } catch (...) {
    FInternalSetting = Prev;
    throw;
  }
  FInternalSetting = Prev;
  // Equal factors change nothing. While loading, the size is touched only if the font is among the
  // values to be scaled. A size of 8 with factors 120 and 96 becomes 10.
  if (M != D && Style()->AssignedValues().Contains(csvFont) &&
      (!IsLoading() || ScalingFlags().Contains(sfFont)))
    Style()->Font()->SetSize(MulDiv(Style()->Font()->Size(), M, D));
}

// --- window

void TcxContainer::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  // With these class styles the system would redraw the entire window on every change of size. The
  // refresh that follows such a change marks the area that needs it.
  Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TcxContainer::CreateHandle() {
  inherited::CreateHandle();
  // The inner window is created before the refresh, so that the refresh can already size and
  // colour it.
  if (FInnerControl && FInnerControl->Parent() && !FInnerControl->HandleAllocated()) FInnerControl->HandleNeeded();
  ShortRefreshContainer(false);
}

void TcxContainer::CreateWindowHandle(const TCreateParams& Params) {
  // A very long caption makes the system refuse the window.
  if (Params.Caption.size() < 65536) return inherited::CreateWindowHandle(Params);
  TCreateParams Short = Params;
  // The window is created with no text and receives the full text afterwards. Calling
  // DefWindowProcW directly stores it without passing through the container's own message
  // handling. Captions of up to 65535 characters take the ordinary route above.
  Short.Caption.clear();
  inherited::CreateWindowHandle(Short);
  if (HandleAllocated()) {
    const std::wstring Text(Params.Caption.begin(), Params.Caption.end());
    DefWindowProcW(WindowHandle(), WM_SETTEXT, 0, LPARAM(Text.c_str()));
  }
}

void TcxContainer::DestroyWnd() {
  // Pending buffered paint messages are handled while both windows still exist; after the
  // inherited call there is no handle left to handle them for.
  if (FInnerControl) dxForceProcessBufferedPaintMessages(FInnerControl);
  dxForceProcessBufferedPaintMessages(this);
  inherited::DestroyWnd();
}

void TcxContainer::SetDragMode(TDragMode Value) {
  inherited::SetDragMode(Value);
  // The inner control covers the container's content and receives the mouse there, so a drag would
  // not start unless it has the same setting.
  if (FInnerControl) FInnerControl->SetDragMode(Value);
}

void TcxContainer::SetDragKind(TDragKind Value) {
  TControl::SetDragKind(Value);
  if (FInnerControl) FInnerControl->SetDragKind(Value);
}

TDragImageList* TcxContainer::GetDragImages() {
  return FInnerControl ? FInnerControl->GetDragImages() : inherited::GetDragImages();
}

void TcxContainer::Invalidate() {
  inherited::Invalidate();
  if (FInnerControl) FInnerControl->Invalidate();
}

void TcxContainer::Update() {
  inherited::Update();
  if (FInnerControl) FInnerControl->Update();
}

void TcxContainer::DragCanceled() {
  inherited::DragCanceled();
  if (FInnerControl) FInnerControl->DragCanceled();
}

void TcxContainer::TranslationChanged() {
  inherited::TranslationChanged();
  ShortRefreshContainer(false);
}

void TcxContainer::LockAlignControls(bool ALock) {
  // Nested locks add up, and an unlock without a lock is ignored, so the count cannot go below 0.
  if (ALock) ++FLockAlignControlsCount;
  else if (FLockAlignControlsCount > 0) --FLockAlignControlsCount;
}

void TcxContainer::LockPopupMenu(bool ALock) {
  if (ALock) ++FPopupMenuLockCount;
  else if (FPopupMenuLockCount > 0) --FPopupMenuLockCount;
}

void TcxContainer::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_SETFOCUS:
      if (!Visible()) return;
      break;
    case WM_NCCALCSIZE:
      // Answering 0 leaves the proposed rectangle as it is, so size changes made during a refresh
      // do not calculate the non-client area again.
      if (FRefreshLockCount > 0) {
        Message.Result = 0;
        return;
      }
      break;
    case WM_KEYDOWN: case WM_KEYUP: case WM_CHAR: case CN_KEYDOWN: case CN_KEYUP: case CN_CHAR:
      // Keys that reach the container's window belong to the inner control. Its answer becomes the
      // result, and the container's own inherited handling is skipped.
      if (FInnerControl) {
        Message.Result = SendMessageW(FInnerControl->Handle(), Message.Msg, Message.WParam, Message.LParam);
        return;
      }
      break;
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK:
      // Automatic dragging replaces the normal press, so neither the inherited press handling nor
      // the mouse-down event runs for it.
      if (DragMode() == dmAutomatic && !IsDesigning()) {
        BeginAutoDrag();
        return;
      }
      break;
  }
  inherited::WndProc(Message);
}

void TcxContainer::WMSetFocus(TWMSetFocus& Message) {
  if (!HandleAllocated() || !HasInnerControlHandle()) return InheritedMessage<inherited>(Message);
  // FocusedWnd is the window that lost the focus. When that is the inner control, the focus has
  // not left the container as a whole, so the message is swallowed and no focus change is
  // reported.
  if (Message.FocusedWnd == FInnerControl->Handle()) {
    Message.Msg = 0;
    Message.Result = 0;
    return;
  }
  TcxObjectLinkGuard Guard(this);
  InheritedMessage<inherited>(Message);
  if (Guard.Alive() && FInnerControl && FInnerControl->CanFocus()) FInnerControl->SetFocus();
}

void TcxContainer::WMKillFocus(TWMKillFocus& Message) {
  // Here FocusedWnd is the window receiving the focus. Moving to the inner control is not a loss
  // for the container, so the highlight and the exit handling stay untouched.
  if (HasInnerControlHandle() && Message.FocusedWnd == FInnerControl->Handle()) {
    Message.Msg = 0;
    Message.Result = 0;
    return;
  }
  InheritedMessage<inherited>(Message);
}

void TcxContainer::WMSetCursor(TWMSetCursor& Message) {
  // Over the border and shadow, outside ClientRect, the arrow is shown in place of the cursor
  // meant for the content. A result of 1 tells the system that the cursor has been set.
  if (FInnerControl && Message.CursorWnd == Handle() && Message.HitTest == HTCLIENT &&
      !cxPtInRect(FViewInfo->ClientRect, GetMouseCursorClientPos())) {
    ::SetCursor(Screen->Cursors(crArrow));
    Message.Result = 1;
    return;
  }
  InheritedMessage<inherited>(Message);
}

void TcxContainer::WMWindowPosChanged(TWMWindowPosChanged& Message) {
  InheritedMessage<inherited>(Message);
  // The geometry depends on the size of the control. If the change came from within a refresh, the
  // request is refused but still marks the view info as out of date.
  if (!IsDestroying()) ShortRefreshContainer(false);
}

void TcxContainer::WMWindowPosChanging(TMessage& Message) {
  if (IsDestroying()) {
    Message.Result = 0;
    return;
  }
  InheritedMessage<inherited>(Message);
  // Catches the case where the container's own window holds the focus while it is moved or shown,
  // and passes it to the inner control. During a focus change already under way, csFocusing keeps
  // this from interfering.
  if (HandleAllocated() && GetFocus() == Handle() && HasInnerControlHandle() && FInnerControl->CanFocus() &&
      !ControlState().Contains(csFocusing))
    if (TCustomForm* F = GetParentForm(this)) F->FocusControl(FInnerControl);
}

void TcxContainer::CMCtl3DChanged(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  ShortRefreshContainer(false);
}

void TcxContainer::CMSysColorChange(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  ShortRefreshContainer(false);
}

void TcxContainer::CMEnabledChanged(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  EnabledChanged();
}

void TcxContainer::CMShortRefreshContainer(TMessage&) { ShortRefreshContainer(false); }

void TcxContainer::CMUpdateScrollBars(TMessage&) { SetScrollBarsParameters(false); }


namespace {
void cxContainerInitialization() {
  SetUsecxScrollBars();
  // A style controller is a component that sits among the controls.
  GroupDescendentsWith(TcxStyleController::StaticClass(), TControl::StaticClass());
  if (!FSetHooksOnlyWhenPopupsAreVisible) SetHooks();
  cxGetParentWndForDocking = &GetPopupOwnerControl;
}
void cxContainerFinalization() {
  // The callback and the hooks are withdrawn before the shared popup controller is freed, so that
  // neither can be called while it is going away.
  cxGetParentWndForDocking = nullptr;
  RemoveHooks();
  FreeAndNil(cxContainerPopupState::VisibleController);
  FGetScrollBarInfo = nullptr;
}
}  // namespace

const TdxModule cxContainerModule = {u"cxContainer", &cxContainerInitialization, &cxContainerFinalization};

/*
 * Measures the non-client area of a skinned window: border widths, caption height, caption
 * buttons, title text, sizing edges and the region to paint. dxSkinReadWindowFacts takes a
 * snapshot of the window and of system metrics, and CalculateFrom turns it into bounds in a fixed
 * chain of steps, where later steps read the fields set by earlier ones. Almost all bounds are
 * relative to the window's top left corner, not to the screen. The caption buttons live in a list
 * that outlasts a recalculation, so hover and press state is kept while their bounds are replaced.
 * Hit testing, region building and system menu handling then work from the stored results.
 */
#include "dxSkinForms.h"

#include <cmath>

#include "cxControlsHelpers.h"
#include "cxGeometry.h"
#include "dxCore.h"
#include "dxUxTheme.h"

namespace {
// Gap in pixels left between two neighbouring caption buttons; the menu icon on the left does not
// use it.
constexpr Integer IconSpacing = 2;
// Space kept free between the right end of the title text and the nearest button.
constexpr Integer CaptionTextMargin = 5;

TRect WindowRectOf(HWND AHandle) {
  RECT R{};
  GetWindowRect(AHandle, &R);
  return TRect{R.left, R.top, R.right, R.bottom};
}

// Spans from the top of the first item to the bottom of the last, so a menu bar that wraps onto
// several rows is measured in full. With rows at 50..70 and 70..90 the result is 40. The
// rectangles are in screen coordinates, which cancel out in the subtraction. No menu, an empty
// menu or a failed query gives 0.
Integer MenuBarHeightOf(HWND AHandle, HMENU AMenu) {
  const int Count = AMenu ? GetMenuItemCount(AMenu) : 0;
  if (Count <= 0) return 0;
  RECT First{}, Last{};
  if (!GetMenuItemRect(AHandle, AMenu, 0, &First) || !GetMenuItemRect(AHandle, AMenu, UINT(Count - 1), &Last))
    return 0;
  return Last.bottom - First.top;
}
}  // namespace

// Collects window state and system metrics in one structure, so that CalculateFrom can work on
// values that stay the same during the calculation. AForm may be null for a window without a form;
// the client offset is then 0.
TdxSkinFormWindowFacts dxSkinReadWindowFacts(HWND AHandle, TCustomForm* AForm, bool AThemeActive) {
  TdxSkinFormWindowFacts F;
  F.Style = Cardinal(GetWindowLongPtrW(AHandle, GWL_STYLE));
  F.ExStyle = Cardinal(GetWindowLongPtrW(AHandle, GWL_EXSTYLE));
  F.WindowRect = WindowRectOf(AHandle);
  RECT C{};
  GetClientRect(AHandle, &C);
  POINT Origin{0, 0};
  ClientToScreen(AHandle, &Origin);
  // GetClientRect reports a rectangle starting at 0,0, so adding the screen position of that
  // origin gives the client area in screen coordinates, the same system as WindowRect.
  F.ClientRect = TRect{C.left + Origin.x, C.top + Origin.y, C.right + Origin.x, C.bottom + Origin.y};
  F.IsMDIChild = TdxSkinWinController::IsMDIChildWindow(AHandle);
  F.IsMDIClient = TdxSkinWinController::IsMDIClientWindow(AHandle);
  // The window itself is asked only when it is an MDI child whose style has no border. An answer
  // of 0, which is also what default processing gives for an unhandled message, means that the
  // border stays; HasBorder relies on this flag.
  if (F.IsMDIChild && !(F.Style & WS_BORDER))
    F.MDIChildKeepsBorder = SendMessageW(AHandle, DXM_SKINS_SUPPRESSMDICHILDBORDERS, 0, 0) == 0;
  // GetMenu has no defined result for a child window, so WS_CHILD is tested first.
  const HMENU Menu = (F.Style & WS_CHILD) ? nullptr : GetMenu(AHandle);
  F.HasMenu = Menu && IsMenu(Menu) && !F.IsMDIChild;
  F.MenuBarHeight = F.HasMenu ? MenuBarHeightOf(AHandle, Menu) : 0;
  F.ThemeActive = AThemeActive;
  F.ClientOffset = AForm ? AForm->BorderWidth() : 0;
  F.CXFrame = GetSystemMetrics(SM_CXFRAME);
  F.CYFrame = GetSystemMetrics(SM_CYFRAME);
  NONCLIENTMETRICSW M{};
  // The system checks cbSize to learn the structure version, so it must be set before the call. If
  // the call fails, the zeroed structure yields a border width of 0.
  M.cbSize = sizeof(M);
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(M), &M, 0);
  F.NCBorderWidth = M.iBorderWidth;
  F.CYCaption = GetSystemMetrics(SM_CYCAPTION);
  F.CYSMCaption = GetSystemMetrics(SM_CYSMCAPTION);
  F.CXEdge = GetSystemMetrics(SM_CXEDGE);
  F.CYEdge = GetSystemMetrics(SM_CYEDGE);
  F.CYSMIcon = GetSystemMetrics(SM_CYSMICON);
  F.CXVScroll = GetSystemMetrics(SM_CXVSCROLL);
  F.CYHScroll = GetSystemMetrics(SM_CYHSCROLL);
  return F;
}

// ---------------------------------------------------------------------------
// Caption buttons
void TdxSkinFormIconInfo::Create(TdxSkinFormIconInfoList* AOwner, TdxSkinFormIcon AIconType) {
  inherited::Create();
  FOwner = AOwner;
  FIconType = AIconType;
}

// Minimize and maximize follow the window style of the last calculation, while close follows the
// live system menu, where SC_CLOSE can be grayed at any time. The remaining icon types count as
// enabled.
bool TdxSkinFormIconInfo::Enabled() const {
  const Cardinal Style = FOwner->FNonClientAreaInfo->FStyle;
  switch (FIconType) {
    case sfiMinimize:
      return Style & WS_MINIMIZEBOX;
    case sfiMaximize:
      return Style & WS_MAXIMIZEBOX;
    case sfiClose:
      return FOwner->FNonClientAreaInfo->GetIsMenuCommandEnabled(SC_CLOSE);
    default:
      return true;
  }
}

// The table is indexed by the icon type, so its order must match the enumeration: menu, help,
// minimize, maximize, restore, close. The same holds for the table in HitTestCode.
Cardinal TdxSkinFormIconInfo::Command() const {
  static constexpr Cardinal Commands[] = {SC_DEFAULT, SC_CONTEXTHELP, SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE, SC_CLOSE};
  return Commands[FIconType];
}

// Maximize and restore share HTZOOM, so the hit code alone does not tell them apart; Command does.
Integer TdxSkinFormIconInfo::HitTestCode() const {
  static constexpr Integer Codes[] = {HTSYSMENU, HTHELP, HTREDUCE, HTZOOM, HTZOOM, HTCLOSE};
  return Codes[FIconType];
}

// Recomputes the state and reports whether it changed. Pressed needs three things at once: the
// cursor over this icon, the press having begun on it, and the left button still down. Dragging
// off a pressed button therefore shows it as normal, and dragging back shows it pressed again. A
// disabled icon under the cursor looks the same as one that is not hovered.
bool TdxSkinFormIconInfo::CalculateState() {
  const TdxSkinElementState Old = FState;
  const bool Active = FOwner->FNonClientAreaInfo->FActive;
  if (FOwner->FIconHot != this || !Enabled())
    FState = Active ? esNormal : esActiveDisabled;
  else if (FOwner->FIconPressed == this && (GetMouseKeys() & MK_LBUTTON))
    FState = esPressed;
  else
    FState = esHot;
  return FState != Old;
}

void TdxSkinFormIconInfoList::Create(TdxSkinFormNonClientAreaInfo* AInfo) {
  inherited::Create(true);
  FNonClientAreaInfo = AInfo;
}

// Returns the existing entry when the icon type is already listed. This keeps one entry per type
// and keeps FIconHot and FIconPressed valid across recalculations.
TdxSkinFormIconInfo* TdxSkinFormIconInfoList::Add(TdxSkinFormIcon AIcon) {
  TdxSkinFormIconInfo* Info = nullptr;
  if (Find(AIcon, Info)) return Info;
  Info = New<TdxSkinFormIconInfo>(this, AIcon);
  TcxObjectList::Add(Info);
  return Info;
}

// AInfo is set to null when nothing matches, so the caller need not initialize it.
bool TdxSkinFormIconInfoList::Find(TdxSkinFormIcon AIcon, TdxSkinFormIconInfo*& AInfo) const {
  for (Integer I = 0; I < Count(); ++I)
    if (Items(I)->FIconType == AIcon) {
      AInfo = Items(I);
      return true;
    }
  AInfo = nullptr;
  return false;
}

// P must be relative to the window corner, like FHitBounds. Those bounds are the clickable area,
// which is usually larger than the drawn FBounds. Returns null outside the buttons.
TdxSkinFormIconInfo* TdxSkinFormIconInfoList::HitTest(const TPoint& P) const {
  for (Integer I = 0; I < Count(); ++I)
    if (cxRectPtIn(Items(I)->FHitBounds, P)) return Items(I);
  return nullptr;
}

// FIconPressed is set before the states are computed, so that the button can turn pressed in the
// same call. A press outside the buttons stores null.
void TdxSkinFormIconInfoList::MouseDown(const TPoint& P) {
  FIconPressed = HitTest(P);
  CalculateStates(P);
}

// Hands back an icon only if the press began on the icon that is hot, so releasing elsewhere
// cancels the click. FIconHot is here the result of the previous CalculateStates; P is applied
// afterwards.
void TdxSkinFormIconInfoList::MouseUp(const TPoint& P, TdxSkinFormIconInfo*& AIcon) {
  AIcon = FIconPressed && FIconPressed == FIconHot ? FIconPressed : nullptr;
  // Cleared before the states are recomputed, otherwise the released button could still come out
  // as pressed.
  FIconPressed = nullptr;
  CalculateStates(P);
}

bool TdxSkinFormIconInfoList::CalculateStates(const TPoint& P) {
  // The hot icon must be known first, because CalculateState compares each entry with it.
  FIconHot = HitTest(P);
  bool Changed = false;
  // The |= operator does not short-circuit, so the remaining icons are updated even after one has
  // reported a change.
  for (Integer I = 0; I < Count(); ++I) Changed |= Items(I)->CalculateState();
  return Changed;
}

// Removes the icons that the window no longer shows. The loop runs backwards because a deletion
// shifts the later entries down.
void TdxSkinFormIconInfoList::Validate(TdxSkinFormIcons AIcons) {
  for (Integer I = Count() - 1; I >= 0; --I) {
    TdxSkinFormIconInfo* Info = Items(I);
    if (AIcons.Contains(Info->FIconType)) continue;
    // Both pointers refer to list entries without owning them, so they are cleared before the
    // entry is freed; otherwise the next mouse event would use a dangling pointer.
    if (FIconHot == Info) FIconHot = nullptr;
    if (FIconPressed == Info) FIconPressed = nullptr;
    FreeAndDelete(I);
  }
}

// ---------------------------------------------------------------------------
// Metrics
void TdxSkinFormNonClientAreaInfo::Create(TdxSkinCustomFormController* AController) {
  inherited::Create();
  FController = AController;
  FCaptionFont = New<TFont>();
  FIconInfoList = New<TdxSkinFormIconInfoList>(this);
  // Needs FController, through which it reaches the handle and the control, so it must follow that
  // assignment.
  UpdateFormCaption();
  FActive = true;
}

void TdxSkinFormNonClientAreaInfo::Destroy() {
  DestroyStandardMenu();
  FreeAndNil(FCaptionFont);
  FreeAndNil(FIconInfoList);
  inherited::Destroy();
}

HWND TdxSkinFormNonClientAreaInfo::Handle() const { return FController->Handle(); }

// Asks the system once and caches the answer. CalculateFrom overwrites the cache with the value
// from the snapshot.
bool TdxSkinFormNonClientAreaInfo::ThemeActive() {
  if (!FThemeActiveAssigned) {
    FThemeActive = IsThemeActive();
    FThemeActiveAssigned = true;
  }
  return FThemeActive;
}

// Without a window handle nothing is computed and the earlier results stay in place.
void TdxSkinFormNonClientAreaInfo::Calculate() {
  const HWND H = Handle();
  if (!H) return;
  CalculateFrom(dxSkinReadWindowFacts(H, FController->Form(), ThemeActive()));
}

// The order of the steps matters. Frame sizes come first because the window bounds are inset by
// them; the caption height needs those bounds and the caption font; border rectangles need the
// border widths; the buttons are laid out inside the top border rectangle. The scroll area comes
// last, when the borders are known. Moving a step up would make it read values of the previous
// calculation.
void TdxSkinFormNonClientAreaInfo::CalculateFrom(const TdxSkinFormWindowFacts& AFacts) {
  // Every step sees the style of this calculation.
  FFacts = AFacts;
  FStyle = AFacts.Style;
  FExStyle = AFacts.ExStyle;
  FIsMDIChild = AFacts.IsMDIChild;
  FIsMDIClient = AFacts.IsMDIClient;
  FHasMenu = AFacts.HasMenu;
  FThemeActive = AFacts.ThemeActive;
  FThemeActiveAssigned = true;
  // Fetched anew in each calculation, so a changed look and feel takes effect here. Both pointers
  // may be null, and the steps below then do without skin elements.
  FPainter = FController->LookAndFeelPainter();
  FPainterInfo = FController->LookAndFeelPainter() ? FController->LookAndFeelPainter()->GetSkinInfo() : nullptr;
  CalculateFrameSizes();
  CalculateWindowInfo();
  CalculateFontInfo();
  CalculateBorderWidths();
  CalculateBordersInfo();
  CalculateCaptionIconsInfo();
  CalculateScrollArea();
}

// An MDI child can lose WS_BORDER from its style and still count as bordered, when it answered the
// message in dxSkinReadWindowFacts that way.
bool TdxSkinFormNonClientAreaInfo::HasBorder() const {
  return (FStyle & WS_BORDER) || (FIsMDIChild && FFacts.MDIChildKeepsBorder);
}

bool TdxSkinFormNonClientAreaInfo::HasParent() const { return Handle() && GetParent(Handle()) != nullptr; }

bool TdxSkinFormNonClientAreaInfo::HasScrollsArea() const {
  TdxSkinFormScrollBarsController* S = FController->ScrollBarsController();
  return S && (S->ScrollBarViewInfo(sbHorizontal)->FVisible || S->ScrollBarViewInfo(sbVertical)->FVisible);
}

// A maximum of 0 stands for no limit in that direction.
bool TdxSkinFormNonClientAreaInfo::HasSizeConstraints() const {
  TCustomForm* Form = FController->Form();
  return Form && (Form->Constraints()->MaxHeight() != 0 || Form->Constraints()->MaxWidth() != 0);
}

bool TdxSkinFormNonClientAreaInfo::IsAlphaBlendUsed() const { return TdxSkinFormHelper::IsAlphaBlendUsed(Handle()); }

// Minimized is tested first, so it wins over maximized.
TWindowState TdxSkinFormNonClientAreaInfo::WindowState() const {
  if (IsIconic()) return wsMinimized;
  return IsZoomed() ? wsMaximized : wsNormal;
}

bool TdxSkinFormNonClientAreaInfo::HasCaptionTextShadow() const {
  return FActive && !ToolWindow() && FCaptionTextShadowColor != clNone && FCaptionTextShadowColor != clDefault;
}

bool TdxSkinFormNonClientAreaInfo::ButtonPressed() { return GetMouseKeys() & MK_LBUTTON; }

bool TdxSkinFormNonClientAreaInfo::NeedCheckNonClientSize() const {
  return HasBorder() && !IsNativeBorderWidth(false) && !(FIsMDIChild && IsZoomed());
}

// Tells whether the system's frame size limits the skin's. AIncludeZoomed decides about maximized
// windows that are not MDI children: for a themed one without a menu the answer is true with the
// flag and false without it. Its borders are therefore clamped to the system size, while its
// caption may still take the skin's height.
bool TdxSkinFormNonClientAreaInfo::IsNativeBorderWidth(bool AIncludeZoomed) const {
  if (IsZoomed() && (AIncludeZoomed || FIsMDIChild)) return true;
  return FHasMenu || FIsMDIClient || !FThemeActive;
}

TRect TdxSkinFormNonClientAreaInfo::ContentRect() const { return cxRectContent(FWindowBounds, FBorderWidths); }

TPoint TdxSkinFormNonClientAreaInfo::ClientCursorPos() const { return ScreenToClient(GetMouseCursorPos()); }

// Despite the name, the origin is the window's top left corner and not its client area. For a
// window at 100,50 the screen point 110,60 becomes 10,10.
TPoint TdxSkinFormNonClientAreaInfo::ScreenToClient(const TPoint& P) const {
  return TPoint{P.X - FWindowRect.Left, P.Y - FWindowRect.Top};
}

TRect TdxSkinFormNonClientAreaInfo::ScreenToClient(const TRect& R) const {
  return cxRectOffset(R, FWindowRect.Left, FWindowRect.Top, false);
}

TPoint TdxSkinFormNonClientAreaInfo::ClientToScreen(const TPoint& P) const {
  return TPoint{P.X + FWindowRect.Left, P.Y + FWindowRect.Top};
}

TRect TdxSkinFormNonClientAreaInfo::ClientToScreen(const TRect& R) const {
  return cxRectOffset(R, FWindowRect.Left, FWindowRect.Top);
}

// The work area of the nearest monitor, so the taskbar is left out.
TRect TdxSkinFormNonClientAreaInfo::ScreenRect() const {
  MONITORINFO M{};
  M.cbSize = sizeof(M);
  GetMonitorInfoW(MonitorFromWindow(Handle(), MONITOR_DEFAULTTONEAREST), &M);
  return TRect{M.rcWork.left, M.rcWork.top, M.rcWork.right, M.rcWork.bottom};
}

// The first index is 0 for tool windows and 1 for normal ones, because the negated flag is used
// directly; FormIcons and FormBorderWidths are indexed the same way. Returns null without a skin.
TdxSkinElement* TdxSkinFormNonClientAreaInfo::FrameElement(TcxBorder ASide) const {
  return FPainterInfo ? FPainterInfo->FormFrames[!ToolWindow()][ASide] : nullptr;
}

TdxSkinElement* TdxSkinFormNonClientAreaInfo::CaptionElement() const { return FrameElement(bTop); }

TdxSkinElement* TdxSkinFormNonClientAreaInfo::IconElement(TdxSkinFormIcon AIcon) const {
  return FPainterInfo ? FPainterInfo->FormIcons[!ToolWindow()][AIcon] : nullptr;
}

// The thickness the skin element needs, which can differ from the border width stored in
// FBorderWidths. The larger of its size and its minimum size counts, measured across the border:
// width for left and right, height for top and bottom.
Integer TdxSkinFormNonClientAreaInfo::SkinBorderWidth(TcxBorder ASide) const {
  TdxSkinElement* E = FrameElement(ASide);
  if (!E) return 0;
  if (ASide == bLeft || ASide == bRight) return std::max(E->Size().cx, E->MinSize()->Width());
  return std::max(E->Size().cy, E->MinSize()->Height());
}

// The frame the system would draw. A window that cannot be resized has a frame thinner by the
// border padding: with a frame of 4 and a border width of 1 the result is 3.
TSize TdxSkinFormNonClientAreaInfo::SystemSizeFrame() const {
  if (!HasBorder()) return TSize{0, 0};
  TSize R{FFacts.CXFrame, FFacts.CYFrame};
  if (!IsSizeBox()) {
    R.cx -= FFacts.NCBorderWidth;
    R.cy -= FFacts.NCBorderWidth;
  }
  return R;
}

// The top value contains both the frame and the caption, so callers must not add the frame again.
TRect TdxSkinFormNonClientAreaInfo::SystemBorderWidths() const {
  const TSize F = SystemSizeFrame();
  TRect R{F.cx, F.cy, F.cx, F.cy};
  if (HasCaption()) R.Top += ToolWindow() ? FFacts.CYSMCaption : FFacts.CYCaption;
  return R;
}

void TdxSkinFormNonClientAreaInfo::CalculateFrameSizes() {
  FClientEdgeSize = HasClientEdge() ? TSize{FFacts.CXEdge, FFacts.CYEdge} : TSize{0, 0};
  FSizeFrame = TSize{0, 0};
  if (HasBorder() && FPainterInfo) {
    const TRect& W = FPainterInfo->FormBorderWidths[!ToolWindow()];
    FSizeFrame = TSize{W.Bottom, W.Right};
  }
  // FSupressed records that the frame is held to the system's size. SuppressFactor and
  // CaptionContentOffset later use it to squeeze the caption offsets.
  FSupressed = IsNativeBorderWidth(true);
  if (FSupressed) {
    const TSize S = SystemSizeFrame();
    // The skin frame may be thinner than the system's but not thicker: 8 against a system frame of
    // 4 becomes 4, while 3 stays 3.
    FSizeFrame.cx = std::min(FSizeFrame.cx, S.cx);
    FSizeFrame.cy = std::min(FSizeFrame.cy, S.cy);
  }
}

void TdxSkinFormNonClientAreaInfo::CalculateWindowInfo() {
  FClientRect = FFacts.ClientRect;
  FWindowRect = FFacts.WindowRect;
  FClientOffset = FFacts.ClientOffset;
  FClientBounds = ScreenToClient(FClientRect);
  FWindowBounds = TRect{0, 0, cxRectWidth(FWindowRect), cxRectHeight(FWindowRect)};
  // The system frame can be thicker than the skin's, and the surplus is cut from the drawable
  // bounds on all sides. With a system frame of 8 and a skin frame of 3, FWindowBounds starts at
  // 5,5. Code that uses these bounds must not assume that they start at 0,0.
  if (IsNativeBorderWidth(true)) {
    const TSize S = SystemSizeFrame();
    FWindowBounds = cxRectInflate(FWindowBounds, -std::max(0, S.cx - FSizeFrame.cx), -std::max(0, S.cy - FSizeFrame.cy));
  }
  FSysMenuIcon = GetSysMenuIcon();
  FMenuBarHeight = FFacts.HasMenu ? FFacts.MenuBarHeight : 0;
}

HICON TdxSkinFormNonClientAreaInfo::GetSysMenuIcon() {
  const HWND H = Handle();
  if (!H) return nullptr;
  WPARAM Kind = ICON_SMALL2;
  if (!IsWinXPOrLater) Kind = ToolWindow() ? ICON_SMALL : ICON_BIG;
  // Calling DefWindowProcW directly bypasses the window's own WM_GETICON handling. The icon still
  // belongs to the window and must not be destroyed here.
  return HICON(DefWindowProcW(H, WM_GETICON, Kind, 0));
}

// Sets the caption font and text colors. The font must be ready before CalculateBorderWidths,
// since the text height helps to decide the caption height.
void TdxSkinFormNonClientAreaInfo::CalculateFontInfo() {
  NONCLIENTMETRICSW M{};
  M.cbSize = sizeof(M);
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(M), &M, 0);
  if (ToolWindow()) {
    FCaptionFont->SetHandle(CreateFontIndirectW(&M.lfSmCaptionFont));
  } else {
    FCaptionFont->SetHandle(CreateFontIndirectW(&M.lfCaptionFont));
    // A delta of 1 leaves the system's font size unchanged and 2 makes it one larger. Tool windows
    // keep the system's small caption font as it is.
    if (FPainterInfo) FCaptionFont->SetSize(FCaptionFont->Size() + FPainterInfo->FormCaptionDelta - 1);
  }
  // Without a skin the system's caption colors are used.
  if (!FPainterInfo) {
    FCaptionTextShadowColor = clBtnShadow;
    FCaptionTextColor[true] = TColor(GetSysColor(COLOR_CAPTIONTEXT));
    FCaptionTextColor[false] = TColor(GetSysColor(COLOR_INACTIVECAPTIONTEXT));
    return;
  }
  TdxSkinElement* Caption = FPainterInfo->FormFrames[true][bTop];
  FCaptionTextColor[true] = Caption ? Caption->TextColor() : clCaptionText;
  FCaptionTextShadowColor = FPainterInfo->FormTextShadowColor ? FPainterInfo->FormTextShadowColor->Value() : clBtnShadow;
  // Falls back to the active color, so that entry must be filled in first.
  FCaptionTextColor[false] = FPainterInfo->FormInactiveColor ? FPainterInfo->FormInactiveColor->Value()
                                                             : FCaptionTextColor[true];
}

void TdxSkinFormNonClientAreaInfo::CalculateBorderWidths() {
  if (IsIconic()) {
    // A minimized window consists of its caption alone, so the top border takes the full height
    // and the others are 0.
    FBorderWidths = TRect{0, cxRectHeight(FWindowRect), 0, 0};
  } else {
    FBorderWidths = TRect();
    if (HasBorder() && FPainterInfo) {
      const TRect& W = FPainterInfo->FormBorderWidths[!ToolWindow()];
      FBorderWidths = TRect{W.Left, 0, W.Right, W.Bottom};
      if (IsNativeBorderWidth(true)) {
        const TRect S = SystemBorderWidths();
        FBorderWidths.Left = std::min(FBorderWidths.Left, S.Left);
        FBorderWidths.Right = std::min(FBorderWidths.Right, S.Right);
        FBorderWidths.Bottom = std::min(FBorderWidths.Bottom, S.Bottom);
      }
    }
    // Must come after the bottom width is final: for a bordered window without a caption,
    // CalculateCaptionHeight returns FBorderWidths.Bottom as the top width.
    FBorderWidths.Top = CalculateCaptionHeight();
  }
  FMenuSeparatorBounds = TRect();
  // A strip one pixel high taken from the content rectangle, which depends on the border widths
  // just computed.
  if (FHasMenu) FMenuSeparatorBounds = cxRectSetHeight(ContentRect(), 1);
}

// Without a caption the top border is as thick as the bottom one. With native borders the system's
// height applies, less the inset of FWindowBounds: a frame of 8 plus a caption of 23, inset by 5,
// gives 26. Otherwise the content height plus the skin's offsets counts, and a maximized window
// gets at least the system's height.
Integer TdxSkinFormNonClientAreaInfo::CalculateCaptionHeight() {
  if (!HasCaption()) return HasBorder() ? FBorderWidths.Bottom : 0;
  if (IsNativeBorderWidth(false)) return SystemBorderWidths().Top - FWindowBounds.Top;
  const TRect Offsets = CaptionElement() ? CaptionElement()->ContentOffset()->Rect() : TRect();
  Integer Result = CalculateCaptionContentHeight() + Offsets.Top + Offsets.Bottom;
  if (IsZoomed()) Result = std::max(Result, SystemBorderWidths().Top - FWindowBounds.Top);
  return Result;
}

Integer TdxSkinFormNonClientAreaInfo::CalculateCaptionContentHeight() {
  return std::max(CalculateCaptionTextHeight(), CalculateCaptionIconsHeight());
}

Integer TdxSkinFormNonClientAreaInfo::CalculateCaptionTextHeight() { return cxTextHeight(FCaptionFont); }

// An icon without a skin element adds nothing to the height. The menu icon is measured by system
// metrics, as it is drawn from the window's icon and not from the skin's minimum size.
Integer TdxSkinFormNonClientAreaInfo::CalculateCaptionIconsHeight() {
  Integer Result = 0;
  const TdxSkinFormIcons Icons = GetIcons();
  for (Integer I = sfiMenu; I <= sfiClose; ++I) {
    const auto Icon = TdxSkinFormIcon(I);
    if (!Icons.Contains(Icon)) continue;
    if (Icon == sfiMenu)
      Result = std::max(Result, CalculateMenuIconSize(ToolWindow()).cy);
    else if (TdxSkinElement* E = IconElement(Icon))
      Result = std::max(Result, E->MinSize()->Height());
  }
  return Result;
}

// In a tool window the icon must fit the small caption, so an edge is taken off above and below: a
// caption of 20 with edges of 2 gives 16.
TSize TdxSkinFormNonClientAreaInfo::CalculateMenuIconSize(bool AIsToolWindow) {
  const Integer S = AIsToolWindow ? FFacts.CYSMCaption - 2 * FFacts.CYEdge : FFacts.CYSMIcon;
  return TSize{S, S};
}

// Derives the buttons from the window styles. Restore takes the place of minimize in a minimized
// window and of maximize in a maximized one. Without a caption the set is empty, which makes
// Validate drop all entries.
TdxSkinFormIcons TdxSkinFormNonClientAreaInfo::GetIcons() {
  TdxSkinFormIcons R;
  if (!HasCaption()) return R;
  if (FStyle & WS_SYSMENU) {
    R += sfiClose;
    if (!ToolWindow() && !IsDialog()) R += sfiMenu;
  }
  if (FStyle & WS_MINIMIZEBOX) R += IsIconic() ? sfiRestore : sfiMinimize;
  if (FStyle & WS_MAXIMIZEBOX) R += IsZoomed() ? sfiRestore : sfiMaximize;
  // Help is tested last because outside dialogs it depends on whether minimize or maximize has
  // already been added.
  if ((FExStyle & WS_EX_CONTEXTHELP) && (IsDialog() || !(R.Contains(sfiMinimize) || R.Contains(sfiMaximize))))
    R += sfiHelp;
  return R;
}

// The divisor that makes the skin's vertical caption offsets fit into the space left by a
// system-sized caption. Offsets of 6 and 6 with 4 free pixels give 12 / 4 = 3, and
// CaptionContentOffset turns each 6 into 2. The lower limit of 1 keeps the result above zero,
// since it is divided by; with no free space the offsets stay unscaled.
Single TdxSkinFormNonClientAreaInfo::SuppressFactor() {
  TdxSkinElement* E = CaptionElement();
  if (!E || !HasCaption() || !FSupressed) return 1;
  const Integer Free = CalculateCaptionHeight() - CalculateCaptionContentHeight();
  if (Free <= 0) return 1;
  const TRect O = E->ContentOffset()->Rect();
  return Single(std::max(1, O.Top + O.Bottom)) / Single(Free);
}

TRect TdxSkinFormNonClientAreaInfo::CaptionContentOffset() {
  TdxSkinElement* E = CaptionElement();
  TRect R = E ? E->ContentOffset()->Rect() : TRect();
  if (E && FSupressed && HasCaption()) {
    const Single F = SuppressFactor();
    R = TRect{Integer(std::trunc(R.Left / F)), Integer(std::trunc(R.Top / F)), Integer(std::trunc(R.Right / F)),
              Integer(std::trunc(R.Bottom / F))};
  }
  // A maximized caption must keep clear of the frame. What the top gains is taken from the bottom,
  // so the content keeps its height while room remains: top 2 and bottom 4 with a frame of 4
  // become top 4 and bottom 2.
  if (IsZoomed()) {
    const Integer OldTop = R.Top;
    R.Top = std::max(R.Top, FSizeFrame.cy);
    R.Left = std::max(R.Left, FSizeFrame.cx);
    R.Right = std::max(R.Right, FSizeFrame.cx);
    R.Bottom = std::max(0, R.Bottom + OldTop - R.Top);
  }
  return R;
}

// The area for icons and text inside the top border. It reads FBorderBounds, so
// CalculateBordersInfo must have run. The skin's left offset is replaced by the left border's
// thickness plus 2.
TRect TdxSkinFormNonClientAreaInfo::CaptionBounds() {
  TRect O = CaptionContentOffset();
  O.Left = SkinBorderWidth(bLeft) + 2;
  TRect R = cxRectContent(FBorderBounds[bTop], O);
  if (ToolWindow()) R.Top += 1;
  return R;
}

TRect TdxSkinFormNonClientAreaInfo::CaptionTextAreaOffset() {
  return TRect{CaptionContentOffset().Left, 0, CaptionTextMargin, 0};
}

// The menu icon has a fixed system size, while the buttons are sized from the height of the
// caption area.
TSize TdxSkinFormNonClientAreaInfo::CaptionIconSize(TdxSkinFormIcon AIcon) {
  if (AIcon == sfiMenu) return CalculateMenuIconSize(ToolWindow());
  return CalculateCaptionButtonSize(CaptionBounds(), IconElement(AIcon));
}

TSize TdxSkinFormNonClientAreaInfo::CalculateCaptionButtonSize(const TRect& ACaptionRect, TdxSkinElement* AElement) {
  return TdxSkinElementHelper::CalculateCaptionButtonSize(cxRectHeight(ACaptionRect), AElement);
}

// Lays out the icons by cutting pieces off R: the menu icon from the left, the buttons from the
// right in the sequence of Order, so close ends up outermost. With R ending at 300 and buttons 20
// wide, close takes 280..300 and the next one 258..278. What is left of R holds the title.
void TdxSkinFormNonClientAreaInfo::CalculateCaptionIconsInfo() {
  const TdxSkinFormIcons Icons = GetIcons();
  FIconInfoList->Validate(Icons);
  TRect R = CaptionBounds();
  static constexpr TdxSkinFormIcon Order[] = {sfiMenu, sfiClose, sfiMaximize, sfiRestore, sfiMinimize, sfiHelp};
  const TSize Frame = SystemSizeFrame();
  for (TdxSkinFormIcon Icon : Order) {
    if (!Icons.Contains(Icon)) continue;
    TdxSkinFormIconInfo* Info = FIconInfoList->Add(Icon);
    const TSize S = CaptionIconSize(Icon);
    if (Icon == sfiMenu) {
      Info->FHitBounds = TRect{R.Left, R.Top, R.Left + S.cx, R.Bottom};
      R.Left = Info->FHitBounds.Right;
    } else {
      Info->FHitBounds = TRect{R.Right - S.cx, R.Top, R.Right, R.Bottom};
      R.Right = Info->FHitBounds.Left - IconSpacing;
    }
    // Drawing uses the centered icon size, while the hit area covers the full height of the
    // caption area.
    Info->FBounds = cxRectCenter(Info->FHitBounds, S);
    // In a maximized window the hit areas grow toward the screen edges, so that a cursor pushed
    // into a corner still hits the menu icon or close. FBounds is already set and keeps the drawn
    // position.
    if (IsZoomed()) {
      Info->FHitBounds.Top = std::min(Info->FHitBounds.Top, Frame.cy);
      if (Icon == sfiMenu) Info->FHitBounds.Left = std::min(Info->FHitBounds.Left, Frame.cx);
      if (Icon == sfiClose) Info->FHitBounds.Right = std::max(Info->FHitBounds.Right, FWindowBounds.Right - Frame.cx);
    }
  }
  if (HasCaption())
    FCaptionTextBounds = cxRectCenterVertically(cxRectContent(R, CaptionTextAreaOffset()), CalculateCaptionTextHeight());
  else
    FCaptionTextBounds = TRect();
  // The bounds have moved under the cursor, so the hot icon has to be determined again.
  UpdateCaptionIconStates();
}

// Left and right run over the full height and so overlap the top and bottom rectangles in the
// corners. The painter trims them before drawing.
void TdxSkinFormNonClientAreaInfo::CalculateBordersInfo() {
  const TRect& W = FWindowBounds;
  FBorderBounds[bLeft] = TRect{W.Left, W.Top, W.Left + FBorderWidths.Left, W.Bottom};
  FBorderBounds[bTop] = TRect{W.Left, W.Top, W.Right, W.Top + FBorderWidths.Top};
  FBorderBounds[bRight] = TRect{W.Right - FBorderWidths.Right, W.Top, W.Right, W.Bottom};
  FBorderBounds[bBottom] = TRect{W.Left, W.Bottom - FBorderWidths.Bottom, W.Right, W.Bottom};
}

void TdxSkinFormNonClientAreaInfo::CalculateScrollArea() {
  if (FController->ScrollBarsController()) FController->ScrollBarsController()->CalculateScrollArea();
}

TRect TdxSkinFormNonClientAreaInfo::CalculateMargins() {
  TRect R = cxRectInflate(FBorderWidths, FClientOffset);
  if (TdxSkinFormScrollBarsController* S = FController->ScrollBarsController()) {
    if (S->ScrollBarViewInfo(sbVertical)->FVisible) R.Right += FFacts.CXVScroll;
    if (S->ScrollBarViewInfo(sbHorizontal)->FVisible) R.Bottom += FFacts.CYHScroll;
  }
  // The part of the system frame that exceeds the skin frame was cut from FWindowBounds, so it has
  // to be added to the margins again. With 8 against 3, each side gets 5 more.
  if (IsZoomed() && IsSizeBox()) {
    const TSize S = SystemSizeFrame();
    R.Left += S.cx - FSizeFrame.cx;
    R.Right += S.cx - FSizeFrame.cx;
    R.Top += S.cy - FSizeFrame.cy;
    R.Bottom += S.cy - FSizeFrame.cy;
  }
  return R;
}

// Corners are numbered top left, top right, bottom left, bottom right, matching the Corners table
// in GetHitTest. The upper two are as high as the whole top border, the lower two as high as the
// sizing frame.
TRect TdxSkinFormNonClientAreaInfo::SizeCorners(Integer ACorner) const {
  const TRect& W = FWindowBounds;
  const bool Left = ACorner == 0 || ACorner == 2, Top = ACorner < 2;
  TRect R = W;
  if (Left)
    R.Right = W.Left + FSizeFrame.cx;
  else
    R.Left = W.Right - FSizeFrame.cx;
  if (Top)
    R.Bottom = W.Top + FBorderWidths.Top;
  else
    R.Top = W.Bottom - FSizeFrame.cy;
  return R;
}

// The left and right areas start below the caption. Top and bottom span the full width and thus
// include the corners, which is why GetHitTest tries the corners first.
TRect TdxSkinFormNonClientAreaInfo::SizeArea(TcxBorder ASide) const {
  TRect R = FWindowBounds;
  if (ASide == bLeft || ASide == bRight) R.Top += FBorderWidths.Top;
  switch (ASide) {
    case bLeft:
      R.Right = R.Left + FSizeFrame.cx;
      break;
    case bRight:
      R.Left = R.Right - FSizeFrame.cx;
      break;
    case bTop:
      R.Bottom = R.Top + FSizeFrame.cy;
      break;
    case bBottom:
      R.Top = R.Bottom - FSizeFrame.cy;
      break;
  }
  return R;
}

// A nonzero AHitTest is a decision already made and is returned unchanged. Sizing edges win over
// caption buttons, and buttons win over the plain caption. A maximized window skips the edges.
// Zero comes back when nothing matches.
Integer TdxSkinFormNonClientAreaInfo::GetHitTest(const TPoint& AScreenPoint, Integer AHitTest) {
  const TPoint P = ScreenToClient(AScreenPoint);
  if (IsSizeBox() && !IsZoomed()) {
    static constexpr Integer Corners[] = {HTTOPLEFT, HTTOPRIGHT, HTBOTTOMLEFT, HTBOTTOMRIGHT};
    for (Integer I = 0; I < 4 && AHitTest == 0; ++I)
      if (cxRectPtIn(SizeCorners(I), P)) AHitTest = Corners[I];
    // Indexed by TcxBorder, so the order must stay left, top, right, bottom.
    static constexpr Integer Sides[] = {HTLEFT, HTTOP, HTRIGHT, HTBOTTOM};
    for (Integer I = bLeft; I <= bBottom && AHitTest == 0; ++I)
      if (cxRectPtIn(SizeArea(TcxBorder(I)), P)) AHitTest = Sides[I];
  }
  if (AHitTest != 0) return AHitTest;
  if (cxRectPtIn(FBorderBounds[bTop], P)) {
    if (TdxSkinFormIconInfo* Icon = FIconInfoList->HitTest(P)) return Icon->HitTestCode();
    return HTCAPTION;
  }
  return AHitTest;
}

// A ring as thick as the client edge, in window coordinates. The caller owns the returned region
// and must delete it.
HRGN TdxSkinFormNonClientAreaInfo::GetMDIClientDrawRgn() {
  const TRect W = FWindowBounds;
  const TRect Inner = cxRectInflate(W, -FClientEdgeSize.cx, -FClientEdgeSize.cy);
  HRGN Result = CreateRectRgn(W.Left, W.Top, W.Right, W.Bottom);
  HRGN InnerRgn = CreateRectRgn(Inner.Left, Inner.Top, Inner.Right, Inner.Bottom);
  CombineRgn(Result, Result, InnerRgn, RGN_DIFF);
  DeleteObject(InnerRgn);
  return Result;
}

// Collects what the skin paints into one region in screen coordinates, which the caller must
// delete. It starts as an empty region because CombineRgn needs an existing destination.
HRGN TdxSkinFormNonClientAreaInfo::CreateDrawRgn() {
  HRGN Result = CreateRectRgn(0, 0, 0, 0);
  auto AddRect = [&](const TRect& R) {
    if (cxRectIsEmpty(R)) return;
    const TRect S = ClientToScreen(R);
    HRGN Part = CreateRectRgn(S.Left, S.Top, S.Right, S.Bottom);
    CombineRgn(Result, Result, Part, RGN_OR);
    DeleteObject(Part);
  };
  for (const TRect& R : FBorderBounds) AddRect(R);
  if (FIsMDIClient) {
    HRGN Ring = GetMDIClientDrawRgn();
    // The ring comes in window coordinates and has to be moved to the window's screen position
    // before merging.
    OffsetRgn(Ring, FWindowRect.Left, FWindowRect.Top);
    CombineRgn(Result, Result, Ring, RGN_OR);
    DeleteObject(Ring);
  }
  if (FHasMenu) AddRect(FMenuSeparatorBounds);
  if (FController->ScrollBarsController()) FController->ScrollBarsController()->CalculateDrawRegion(Result);
  return Result;
}

void TdxSkinFormNonClientAreaInfo::SetActive(bool Value) {
  if (FActive == Value) return;
  FActive = Value;
  UpdateCaptionIconStates();
}

// Acts when the window leaves the maximized state. FSizeType is changed last, so it still holds
// the old value during the calls above it.
void TdxSkinFormNonClientAreaInfo::SetSizeType(Integer Value) {
  if (FSizeType == Value) return;
  if (FSizeType == SIZE_MAXIMIZED) {
    if (FIsMDIChild) ResetSystemMenu();
    FController->CheckWindowRgn();
  }
  FSizeType = Value;
}

void TdxSkinFormNonClientAreaInfo::UpdateFormCaption() {
  const HWND H = Handle();
  if (TWinControl* C = FController->WinControl()) {
    FCaption = C->Text();
  } else if (H) {
    const int Length = GetWindowTextLengthW(H);
    // One extra character leaves room for the terminating null, which the resize below removes
    // again.
    std::wstring Text(size_t(std::max(0, Length)) + 1, L'\0');
    GetWindowTextW(H, Text.data(), Length + 1);
    Text.resize(size_t(std::max(0, Length)));
    FCaption.assign(Text.begin(), Text.end());
  } else {
    FCaption.clear();
  }
  // An MDI child reports its new title, provided that a helper exists.
  if (H && TdxSkinWinController::IsMDIChildWindow(H) && SkinHelper) SkinHelper->ChildChanged(H);
}

// Returns true if some icon changed its look, so a caller can skip repainting otherwise.
bool TdxSkinFormNonClientAreaInfo::UpdateCaptionIconStates() { return FIconInfoList->CalculateStates(ClientCursorPos()); }

// ---------------------------------------------------------------------------
// System menu
void TdxSkinFormNonClientAreaInfo::LoadStandardMenu() {
  // Frees the previous copy first, since the handle is about to be overwritten and would leak.
  DestroyStandardMenu();
  FSystemMenu = cxLoadSysMenu(FIsMDIChild ? smChild : smSystem);
}

void TdxSkinFormNonClientAreaInfo::DestroyStandardMenu() {
  if (FSystemMenu) DestroyMenu(FSystemMenu);
  FSystemMenu = nullptr;
}

void TdxSkinFormNonClientAreaInfo::BuildSystemMenu(HMENU ASysMenu) {
  LoadStandardMenu();
  // Without a copy of the standard menu (the system may have none) the
  // window's own items stay: deleting one would lose it for good.
  if (FSystemMenu && ASysMenu) {
    DeleteMenu(ASysMenu, 0, MF_BYPOSITION);
    cxMoveMenuItems(FSystemMenu, ASysMenu);
  }
  ModifySystemMenu(ASysMenu);
}

// Passes the buttons implied by the stored styles, together with the window state, to the menu
// adjustment. A null menu or a window without a border is left alone.
void TdxSkinFormNonClientAreaInfo::ModifySystemMenu(HMENU ASysMenu) {
  if (!ASysMenu || !HasBorder()) return;
  TBorderIcons Icons;
  if (FStyle & WS_SYSMENU) Icons += biSystemMenu;
  if (FStyle & WS_MINIMIZEBOX) Icons += biMinimize;
  if (FStyle & WS_MAXIMIZEBOX) Icons += biMaximize;
  if (FExStyle & WS_EX_CONTEXTHELP) Icons += biHelp;
  cxModifySystemMenu(ASysMenu, Handle(), IsDialog(), Icons, WindowState(), false);
}

void TdxSkinFormNonClientAreaInfo::ResetSystemMenu() {
  const HWND H = Handle();
  if (!H) return;
  // With TRUE the system discards the modified menu and restores the default one. The handle must
  // be fetched again with FALSE before items can be changed.
  GetSystemMenu(H, TRUE);
  if (FIsMDIChild) BuildSystemMenu(GetSystemMenu(H, FALSE));
}

bool TdxSkinFormNonClientAreaInfo::GetIsMenuCommandEnabled(Cardinal ACommand) const {
  const HWND H = Handle();
  const HMENU Menu = H ? GetSystemMenu(H, FALSE) : nullptr;
  if (!Menu) return true;
  const UINT State = GetMenuState(Menu, ACommand, MF_BYCOMMAND);
  // A command that is not in the menu yields -1 and counts as enabled. That test must come first,
  // because -1 has all bits set, MF_GRAYED included.
  return State == UINT(-1) || !(State & MF_GRAYED);
}

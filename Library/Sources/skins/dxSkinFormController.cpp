/*
 * Paints the frame, caption, scroll bars and background of skinned forms, frames and MDI client
 * windows by stepping into their window messages. WndProc is the entry: HandleWindowMessage either
 * consumes a message or lets it run through BeforeWndProc, the default processing and
 * AfterWndProc. FViewInfo holds the geometry and state, FPainter draws from it, and so the
 * handlers that change the geometry recalculate before they draw. A TdxSkinForm makes its own
 * controller along with its window handle and passes messages to it directly, without a hook.
 * Default processing can destroy the controller, so code that continues after it may need a
 * TcxObjectLinkGuard.
 */
#include "dxSkinForms.h"

#include "cxControlsHelpers.h"
#include "cxGeometry.h"
#include "dxSkinController.h"
#include "cxGraphicsImages.h"
#include "dxCore.h"

#include "StdCtrls.h"

namespace {
constexpr UINT WM_NCUAHDRAWCAPTION = 0x00AE;
constexpr UINT WM_NCUAHDRAWFRAME = 0x00AF;
constexpr UINT WM_UNNAMED_3F = 0x003F;
constexpr UINT WM_SYSMENU = 0x0313;

// The words are read as signed because screen coordinates left of or above the primary monitor are
// negative: a low word of 0xFFF6 is X = -10, not 65526.
TPoint MessagePoint(LPARAM AParam) { return TPoint{SmallInt(LOWORD(AParam)), SmallInt(HIWORD(AParam))}; }

// Removes WS_VISIBLE from the style for the object's span, so that the
// system's default processing paints nothing of its own.
struct THiddenStyle {
  HWND Handle;
  LONG_PTR Saved;
  explicit THiddenStyle(HWND AHandle) : Handle(AHandle), Saved(GetWindowLongPtrW(AHandle, GWL_STYLE)) {
    SetWindowLongPtrW(Handle, GWL_STYLE, Saved & ~LONG_PTR(WS_VISIBLE));
  }
  // Writes back the whole saved style, so any style bit changed during the object's span is lost.
  ~THiddenStyle() { SetWindowLongPtrW(Handle, GWL_STYLE, Saved); }
  THiddenStyle(const THiddenStyle&) = delete;
  THiddenStyle& operator=(const THiddenStyle&) = delete;
};
}  // namespace

// ---------------------------------------------------------------------------
// Helper
bool TdxSkinFormHelper::CanUseSkin(TCustomForm* AForm) {
  // A window that does not know the message answers 0 through its default processing and so
  // qualifies; a non-zero answer rules the form out.
  return AForm && SendMessageW(AForm->Handle(), DXM_SKINS_GETISSKINNED, 0, 0) == 0;
}

TCustomForm* TdxSkinFormHelper::GetForm(HWND AHandle) { return dynamic_cast<TCustomForm*>(FindControl(AHandle)); }

TCustomForm* TdxSkinFormHelper::GetActiveMDIChild(HWND AHandle) {
  TCustomForm* Form = GetForm(AHandle);
  return Form && Form->FormStyle() == fsMDIForm ? Form->ActiveMDIChild() : nullptr;
}

TCustomForm* TdxSkinFormHelper::GetZoomedMDIChild(HWND AHandle) {
  TCustomForm* Child = GetActiveMDIChild(AHandle);
  return Child && Child->HandleAllocated() && IsZoomed(Child->WindowHandle()) ? Child : nullptr;
}

Integer TdxSkinFormHelper::GetClientOffset(HWND AHandle) {
  TCustomForm* Form = GetForm(AHandle);
  return Form ? Form->BorderWidth() : 0;
}

bool TdxSkinFormHelper::HasClientEdge(HWND AHandle) {
  return GetWindowLongPtrW(AHandle, GWL_EXSTYLE) & WS_EX_CLIENTEDGE;
}

bool TdxSkinFormHelper::IsAlphaBlendUsed(HWND AHandle) {
  HWND Tested = AHandle;
  const HWND Parent = GetParent(AHandle);
  // An MDI child lies inside the MDI client window, which lies inside the frame, and it is the
  // frame that carries the layered style. The test therefore moves two levels up for such a child.
  if (Parent && TdxSkinWinController::IsMDIClientWindow(Parent)) Tested = GetParent(Parent);
  return Tested && (GetWindowLongPtrW(Tested, GWL_EXSTYLE) & WS_EX_LAYERED);
}

// ---------------------------------------------------------------------------
// Custom form controller
void TdxSkinCustomFormController::Create(HWND AHandle) {
  inherited::Create(AHandle);
  FViewInfo = New<TdxSkinFormNonClientAreaInfo>(this);
  FPainter = New<TdxSkinFormPainter>(FViewInfo);
  // Posted, not sent, so that InitializeMessageForm runs from the message loop after this
  // construction has finished.
  if (IsMessageDlgWindow(AHandle)) PostMessageW(AHandle, DXM_SKINS_POSTMSGFORMINIT, 0, 0);
  FScrollBarsController = New<TdxSkinFormScrollBarsController>(this);
}

void TdxSkinCustomFormController::CreateEx(TdxSkinForm* ASkinForm) {
  // Set before Create, because IsHookAvailable and DefWndProc choose their path by it.
  FSkinForm = ASkinForm;
  Create(ASkinForm->WindowHandle());
}

void TdxSkinCustomFormController::Destroy() {
  // The window is let go first, so no message reaches the parts freed below. Clearing the links
  // makes Alive() false in handlers still on the call stack. The painter goes before the view info
  // it was built on.
  SetHandle(nullptr);
  cxClearObjectLinks(this);
  FreeAndNil(FScrollBarsController);
  FreeAndNil(FPainter);
  FreeAndNil(FViewInfo);
  inherited::Destroy();
}

// HandleWindowMessage and the steps around the default processing use FViewInfo without testing
// it. This condition keeps messages away from them while there is no view info.
bool TdxSkinCustomFormController::GetUseSkin() { return inherited::GetUseSkin() && FViewInfo; }

// A TdxSkinForm calls WndProc itself, so a hook as well would process each message twice.
bool TdxSkinCustomFormController::IsHookAvailable() { return inherited::IsHookAvailable() && !FSkinForm; }

void TdxSkinCustomFormController::DefWndProc(TMessage& Message) {
  if (FSkinForm)
    FSkinForm->DefaultWndProc(Message);
  else
    inherited::DefWndProc(Message);
}

TCustomForm* TdxSkinCustomFormController::Form() const {
  if (FSkinForm) return FSkinForm;
  return TdxSkinFormHelper::GetForm(FHandle);
}

void TdxSkinCustomFormController::WndProc(TMessage& Message) {
  // These messages are handled whether or not the skin is in use, because the stored caption and
  // theme state must be right when it is switched on later.
  switch (Message.Msg) {
    case WM_SETTEXT:
      return WMSetText(Message);
    case WM_THEMECHANGED:
      if (FViewInfo) FViewInfo->ResetThemeActive();
      return;
    case DXM_SKINS_POSTMSGFORMINIT:
      return InitializeMessageForm();
    default:
      break;
  }
  if (!GetUseSkin()) return DefWndProc(Message);
  // True means the message is finished and gets no default processing. False sends it on through
  // the three steps below.
  if (HandleWindowMessage(Message)) return;
  BeforeWndProc(Message);
  // The default processing may destroy the window and, with it, this controller.
  TcxObjectLinkGuard Link(this);
  DefWndProc(Message);
  if (Link.Alive()) AfterWndProc(Message);
}

bool TdxSkinCustomFormController::HandleWindowMessage(TMessage& Message) {
  // WMNCButtonDown sets this flag before the default processing, which may stay in a modal move or
  // size loop. The first message arriving in that loop then redraws the border, without waiting
  // for the button handler to return.
  if (FForceRedraw) {
    DrawWindowBorder(nullptr);
    FForceRedraw = false;
  }
  switch (Message.Msg) {
    case WM_ACTIVATE:
    case WM_MOUSEACTIVATE:
      WMActivate(Message);
      return true;
    case WM_ERASEBKGND:
      WMEraseBkgnd(Message);
      return true;
    case WM_UNNAMED_3F:
      DefWndProc(Message);
      Refresh();
      return true;
    case WM_CONTEXTMENU:
      return WMContextMenu(Message);
    case WM_NCCALCSIZE:
      WMNCCalcSize(Message);
      return true;
    case WM_NCHITTEST:
      return WMNCHitTest(Message);
    case WM_NCPAINT:
      WMNCPaint(Message);
      return true;
    case WM_NCACTIVATE:
      WMNCActivate(Message);
      return true;
    case WM_SYNCPAINT:
    case WM_NCUAHDRAWCAPTION:
    case WM_NCUAHDRAWFRAME:
      // Default processing would draw the system's own frame over the skin, so the skinned border
      // is drawn in its place.
      DrawWindowBorder(nullptr);
      return true;
    case WM_NCMOUSEMOVE:
      WMNCMouseMove(Message);
      return true;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
      WMNCButtonDown(Message);
      return true;
    case WM_NCLBUTTONUP:
      return NCMouseUp(FViewInfo->ClientCursorPos());
    case WM_SYSCOMMAND:
      WMSysCommand(Message);
      return true;
    case WM_INITMENU:
      WMInitMenu(Message);
      return true;
    case WM_MOUSEMOVE:
      // Mouse messages of the client area are taken only while a scroll bar is being dragged;
      // otherwise they belong to the window's ordinary processing.
      if (!FScrollBarsController->Scrolling()) return false;
      FScrollBarsController->MouseMove(FViewInfo->ClientCursorPos());
      return true;
    case WM_LBUTTONUP:
      if (!FScrollBarsController->Scrolling()) return false;
      FScrollBarsController->MouseUp(FViewInfo->ClientCursorPos());
      RefreshOnMouseEvent(true);
      return true;
    case WM_SYSMENU:
      WMSysMenu(Message);
      return true;
    default:
      return HandleInternalMessages(Message);
  }
}

bool TdxSkinCustomFormController::HandleInternalMessages(TMessage& Message) {
  switch (Message.Msg) {
    case DXM_SKINS_POSTREDRAW:
      RedrawWindow(false);
      return true;
    case DXM_SKINS_CHILDCHANGED:
      FViewInfo->UpdateFormCaption();
      DrawWindowBorder(nullptr);
      return true;
    case DXM_SKINS_POSTCHECKRGN:
      UpdateViewInfoState();
      return true;
    default:
      return false;
  }
}

void TdxSkinCustomFormController::BeforeWndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_PAINT:
      WMPaint(Message);
      break;
    case WM_EXITMENULOOP:
      // The loop of our own popup still holds the menu: reverting it now
      // would free it under the system, which then acts on freed memory.
      if (FTrackingSystemMenu) break;
      FViewInfo->ResetSystemMenu();
      break;
    case WM_QUERYOPEN:
      FViewInfo->ResetSystemMenu();
      break;
    case WM_SHOWWINDOW:
      PostRedraw();
      break;
    case WM_NCCREATE:
      FlushWindowRgn(true);
      CalculateViewInfo();
      break;
    default:
      break;
  }
}

void TdxSkinCustomFormController::AfterWndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_DESTROY:
    case WM_MDIDESTROY:
      // WM_DESTROY has no parameter, but WM_MDIDESTROY names the child to close in WParam. In that
      // case this window lives on and must stay hooked.
      if (Message.WParam == 0) {
        FLookAndFeelPainter = nullptr;
        UnHookWndProc();
      }
      break;
    case WM_SIZE:
      WMSize(Message);
      break;
    case WM_WINDOWPOSCHANGED:
      WMWindowPosChanged(Message);
      break;
    case WM_SETICON:
      InvalidateNC();
      break;
    case WM_HSCROLL:
    case WM_VSCROLL:
      RedrawWindow(true);
      break;
    case WM_PRINT:
      WMPrint(Message);
      break;
    default:
      break;
  }
}

void TdxSkinCustomFormController::UnHookWndProc() {
  if (IsHooked() && FViewInfo) FViewInfo->BuildSystemMenu(GetSystemMenu(FHandle, FALSE));
  inherited::UnHookWndProc();
}

void TdxSkinCustomFormController::MouseLeave() {
  RefreshOnMouseEvent(true);
  if (FHandle) UpdateWindow(FHandle);
}

void TdxSkinCustomFormController::Refresh() {
  InvalidateNC();
  if (FPainter) FPainter->FlushCache();
  if (!FHandle || !FViewInfo) return;
  // Zoom state and system menu are brought up to date before the calculation. The region is
  // checked once more after it, being built from FWindowBounds. Without a skin the region is
  // removed, which gives the window back its own outline.
  if (GetUseSkin()) {
    UpdateViewInfoState();
    CalculateViewInfo();
    CheckWindowRgn();
  } else {
    FlushWindowRgn(false);
  }
}

void TdxSkinCustomFormController::RefreshController() {
  inherited::RefreshController();
  if (FViewInfo) FViewInfo->UpdateFormCaption();
}

void TdxSkinCustomFormController::CalculateViewInfo() {
  if (FViewInfo) FViewInfo->Calculate();
}

void TdxSkinCustomFormController::UpdateViewInfoState() {
  FViewInfo->SetSizeType(FHandle && IsZoomed(FHandle) ? SIZE_MAXIMIZED : SIZE_RESTORED);
  FViewInfo->ResetSystemMenu();
  CheckWindowRgn();
}

// Builds the wanted region, compares it with the present one and sets it if they differ. Setting
// an equal region again would repaint the window and send it further position messages, one of
// which leads back here through WMWindowPosChanged.
void TdxSkinCustomFormController::CheckWindowRgn() {
  if (!FHandle || !FViewInfo) return;
  if (!FViewInfo->HasBorder()) return FlushWindowRgn(true);
  const TRect W = FViewInfo->FWindowBounds;
  HRGN Region = CreateRectRgn(W.Left, W.Top, W.Right, W.Bottom);
  // A maximised window extends past the screen by its frame, and that part must be cut off. For a
  // window at -8,-8 sized 1936 by 1056 and a screen rectangle of 1920 by 1040, the region shrinks
  // to 8,8 to 1928,1048.
  if (IsZoomed(FHandle) && !FViewInfo->HasParent() && !FViewInfo->HasSizeConstraints()) {
    const TRect Work = FViewInfo->ScreenToClient(FViewInfo->ScreenRect());
    HRGN WorkRgn = CreateRectRgn(Work.Left, Work.Top, Work.Right, Work.Bottom);
    CombineRgn(Region, Region, WorkRgn, RGN_AND);
    DeleteObject(WorkRgn);
  }
  HRGN Current = CreateRectRgn(0, 0, 0, 0);
  bool Same = false;
  // ERROR means the window has no region, so Same stays false and the new one is set. Two equal
  // regions leave nothing after RGN_XOR, hence NULLREGION.
  if (GetWindowRgn(FHandle, Current) != ERROR) {
    HRGN Diff = CreateRectRgn(0, 0, 0, 0);
    Same = CombineRgn(Diff, Current, Region, RGN_XOR) == NULLREGION;
    DeleteObject(Diff);
  }
  DeleteObject(Current);
  if (Same) {
    // The window has not taken this region over, so it must be deleted here.
    DeleteObject(Region);
    return;
  }
  // The window owns the region from here on.
  SetWindowRgn(FHandle, Region, TRUE);
  FHasRegion = true;
}

void TdxSkinCustomFormController::FlushWindowRgn(bool ARedraw) {
  // Acts only on a region set by CheckWindowRgn, so one the application gave the window stays. The
  // flag is cleared before the call, so a message sent during it does not come through here a
  // second time.
  if (!FHasRegion) return;
  FHasRegion = false;
  SetWindowRgn(FHandle, nullptr, FALSE);
  if (ARedraw) PostRedraw();
}

// Every BeginPaint gets its EndPaint, also when the operation throws; the exception then goes on
// to the caller.
void TdxSkinCustomFormController::PaintWith(HDC ADestDC, void (TdxSkinFormPainter::*AOperation)()) {
  if (!FHandle || !FPainter) return;
  FPainter->BeginPaint(ADestDC);
  try {
    (FPainter->*AOperation)();
  } catch (...) {
    FPainter->EndPaint();
    throw;
  }
  FPainter->EndPaint();
}

void TdxSkinCustomFormController::DrawWindowBackground(HDC ADestDC) {
  PaintWith(ADestDC, &TdxSkinFormPainter::DrawWindowBackground);
}

void TdxSkinCustomFormController::DrawWindowBorder(HDC ADestDC) {
  PaintWith(ADestDC, &TdxSkinFormPainter::DrawWindowBorder);
}

void TdxSkinCustomFormController::DrawWindowScrollArea(HDC ADestDC) {
  PaintWith(ADestDC, &TdxSkinFormPainter::DrawWindowScrollArea);
}

void TdxSkinCustomFormController::LockRedraw() {
  // Locks nest: with two locks and two unlocks only the first lock and the last unlock reach the
  // system. The message goes straight to DefWindowProcW and so bypasses WndProc. Each call needs a
  // matching UnlockRedraw.
  if (FLockRedrawCount++ == 0 && FHandle) DefWindowProcW(FHandle, WM_SETREDRAW, FALSE, 0);
}

void TdxSkinCustomFormController::UnlockRedraw() {
  if (--FLockRedrawCount == 0 && FHandle) DefWindowProcW(FHandle, WM_SETREDRAW, TRUE, 0);
}

void TdxSkinCustomFormController::PostRedraw() {
  if (FHandle) PostMessageW(FHandle, DXM_SKINS_POSTREDRAW, 0, 0);
}

void TdxSkinCustomFormController::InvalidateBorders() {
  CalculateViewInfo();
  DrawWindowBorder(nullptr);
}

void TdxSkinCustomFormController::DoPopupSystemMenu(TCustomForm* AForm, HMENU ASysMenu) {
  if (!dxSkinControllersList) return;
  for (Integer I = 0; I < dxSkinControllersList->Count(); ++I)
    dxSkinControllersList->Items(I)->DoPopupSystemMenu(AForm, ASysMenu);
}

void TdxSkinCustomFormController::RefreshOnSystemMenuShown() {
  if (IsWin2K || FViewInfo->IsNativeBorderWidth(true)) PostRedraw();
}

void TdxSkinCustomFormController::ShowSystemMenu(const TPoint& P, const TRect& AExcludeRect, Integer AAlignment) {
  RefreshOnSystemMenuShown();
  TPMPARAMS Params{};
  Params.cbSize = sizeof(Params);
  Params.rcExclude = RECT{AExcludeRect.Left, AExcludeRect.Top, AExcludeRect.Right, AExcludeRect.Bottom};
  // TPM_RETURNCMD makes the call return the chosen command without sending it, so it is posted at
  // the end. TPM_LEFTALIGN is 0, so the bottom-aligned menu is left-aligned as well.
  const UINT Flags = TPM_RETURNCMD | (AAlignment == 0 ? TPM_LEFTALIGN : TPM_BOTTOMALIGN);
  // Once the menu loop has run, neither this object nor its fields may be touched. The local copy
  // is used to test the window and to look up its present controller, which may be a different
  // object by then.
  const HWND Handle = FHandle;
  // The menu runs its own message loop, which may destroy the window and this controller.
  FTrackingSystemMenu = true;
  const BOOL Command = TrackPopupMenuEx(GetSystemMenu(Handle, FALSE), Flags, P.X, P.Y, Handle, &Params);
  if (!IsWindow(Handle)) return;
  // The menu is reverted only once the system has let go of it.
  if (auto* C = dynamic_cast<TdxSkinCustomFormController*>(
          SkinnedControlsControllers ? SkinnedControlsControllers->GetControllerByHandle(Handle) : nullptr)) {
    C->FTrackingSystemMenu = false;
    if (C->FViewInfo) C->FViewInfo->ResetSystemMenu();
  }
  PostMessageW(Handle, WM_SYSCOMMAND, WPARAM(Command), 0);
}

// Brings the hot states of scroll bars and caption icons in line with the cursor and returns
// whether anything changed. While an element is hot its rectangle is tracked, so that MouseLeave
// can clear the state once the cursor has gone.
bool TdxSkinCustomFormController::RefreshOnMouseEvent(bool AAlwaysRefresh) {
  const TPoint P = FViewInfo->ClientCursorPos();
  FScrollBarsController->MouseMove(P);
  bool Changed = FViewInfo->UpdateCaptionIconStates();
  TdxSkinFormIconInfoList* Icons = IconsInfo();
  if (Icons->FIconHot) {
    BeginMouseTracking(nullptr, FViewInfo->ClientToScreen(Icons->FIconHot->FBounds), this);
  } else if (TdxSkinFormScrollBarPartViewInfo* Hot = FScrollBarsController->HotPart()) {
    Changed = !IsMouseTracking(this);
    BeginMouseTracking(nullptr, FViewInfo->ClientToScreen(Hot->FBounds), this);
  } else {
    // Tracking that is still on means the cursor has just left a hot element, which must be drawn
    // in its normal state again.
    if (IsMouseTracking(this)) Changed = true;
    EndMouseTracking(this);
  }
  if (AAlwaysRefresh || Changed) InvalidateBorders();
  return Changed;
}

// ---------------------------------------------------------------------------
// Handlers
void TdxSkinCustomFormController::WMActivate(TMessage& Message) {
  TcxObjectLinkGuard Link(this);
  DefWndProc(Message);
  if (Link.Alive()) DrawWindowBorder(nullptr);
}

bool TdxSkinCustomFormController::WMContextMenu(TMessage& Message) {
  const TPoint P = MessagePoint(Message.LParam);
  const Integer Hit = FViewInfo->GetHitTest(P, HTNOWHERE);
  // Other places, the client area among them, keep their ordinary context menu through the default
  // processing.
  if (Hit != HTCAPTION && Hit != HTSYSMENU) return false;
  ShowSystemMenu(P);
  Message.Result = 0;
  return true;
}

void TdxSkinCustomFormController::WMEraseBkgnd(TMessage& Message) {
  auto& M = reinterpret_cast<TWMEraseBkgnd&>(Message);
  if (!M.DC) return;
  const int Saved = SaveDC(M.DC);
  TWinControl* Control = FWinControl;
  // Opaque children cover their own area, so leaving it out avoids flicker. When drawing to memory
  // or for a paint copy the whole background is wanted and nothing is cut out. RestoreDC at the
  // end undoes the clipping.
  if (Control && !cxIsDrawToMemory(M) && !Control->ControlState().Contains(csPaintCopy)) {
    for (Integer I = 0; I < Control->ControlCount(); ++I) {
      TControl* Child = Control->Controls(I);
      if (!Child->Visible() || !Child->ControlStyle().Contains(csOpaque)) continue;
      const TRect B = Child->BoundsRect();
      ExcludeClipRect(M.DC, B.Left, B.Top, B.Right, B.Bottom);
    }
  }
  DrawWindowBackground(M.DC);
  Message.Result = 1;
  RestoreDC(M.DC, Saved);
}

void TdxSkinCustomFormController::WMNCCalcSize(TMessage& Message) {
  RECT* Rects = reinterpret_cast<RECT*>(Message.LParam);
  // LParam points to a rectangle or to a structure that begins with one, so the first element is
  // valid in both cases. It is copied first because the default processing overwrites it with its
  // own client area. A proposed 100,100,500,400 with margins 8,30,8,8 gives 108,130,492,392.
  const RECT Proposed = Rects ? Rects[0] : RECT{};
  DefWndProc(Message);
  CalculateViewInfo();
  if (Message.WParam && Rects && FViewInfo->NeedCheckNonClientSize()) {
    const TRect M = FViewInfo->CalculateMargins();
    Rects[0] = RECT{Proposed.left + M.Left, Proposed.top + M.Top, Proposed.right - M.Right, Proposed.bottom - M.Bottom};
  }
}

bool TdxSkinCustomFormController::WMNCHitTest(TMessage& Message) {
  Message.Result = FViewInfo->GetHitTest(MessagePoint(Message.LParam), Integer(Message.Result));
  // After HTNOWHERE or HTSYSMENU the message goes on, and the default processing gives the final
  // answer.
  return Message.Result != HTNOWHERE && Message.Result != HTSYSMENU;
}

void TdxSkinCustomFormController::WMNCPaint(TMessage& Message) {
  InvalidateBorders();
  if (FViewInfo->FHasMenu || FViewInfo->FIsMDIClient) {
    // The system paints what the skin leaves: the menu bar, the client edge.
    const TRect W = FViewInfo->FWindowRect;
    HRGN Region = CreateRectRgn(W.Left, W.Top, W.Right, W.Bottom);
    HRGN Drawn = FViewInfo->CreateDrawRgn();
    // The drawn part lies inside the window rectangle, so RGN_XOR works as a subtraction and
    // leaves what the skin did not paint. The default processing is then limited to that rest and
    // cannot paint over the skin.
    CombineRgn(Region, Region, Drawn, RGN_XOR);
    DeleteObject(Drawn);
    // The message's own region belongs to its sender.
    if (Message.WParam != 1) CombineRgn(Region, Region, HRGN(Message.WParam), RGN_AND);
    const WPARAM Saved = Message.WParam;
    Message.WParam = WPARAM(Region);
    DefWndProc(Message);
    Message.WParam = Saved;
    DeleteObject(Region);
  }
  Message.WParam = 1;
  Message.Result = 0;
}

void TdxSkinCustomFormController::WMNCActivate(TMessage& Message) {
  FViewInfo->SetActive(Message.WParam != 0);
  if (FViewInfo->IsChild()) {
    // The default processing updates the active state while the window counts as hidden, so it
    // draws no caption. The style is back at the end of this block, before the border is drawn
    // below.
    THiddenStyle Hidden(FHandle);
    TMessage M{WM_NCACTIVATE, Message.WParam, 0, 0};
    DefWndProc(M);
    Message.Result = M.Result;
  } else {
    // Accepts the change of activation without the default processing, which would draw the system
    // caption.
    Message.Result = 1;
  }
  // An MDI child does not get this message when the frame is activated, so it is passed on to keep
  // both captions in the same state.
  if (TCustomForm* Child = TdxSkinFormHelper::GetActiveMDIChild(FHandle))
    SendMessageW(Child->Handle(), WM_NCACTIVATE, Message.WParam, 0);
  DrawWindowBorder(nullptr);
}

void TdxSkinCustomFormController::WMNCButtonDown(TMessage& Message) {
  TcxObjectLinkGuard Link(this);
  FForceRedraw = true;
  NCMouseDown(FViewInfo->ClientCursorPos());
  TdxSkinFormIconInfo* Pressed = IconsInfo()->FIconPressed;
  // A pressed caption button is handled here alone, as the system would track and draw its own.
  // NCMouseDown marks it, and the command follows from NCMouseUp on release. The menu icon does go
  // to the default processing, and scroll bar presses do not.
  const bool OwnButton = Pressed && Pressed->FIconType != sfiMenu;
  if (Message.WParam != HTHSCROLL && Message.WParam != HTVSCROLL && !OwnButton) DefWndProc(Message);
  if (Link.Alive()) {
    RefreshOnMouseEvent(true);
    DrawWindowBorder(nullptr);
  }
  Message.Result = 0;
}

bool TdxSkinCustomFormController::NCMouseDown(const TPoint& P) {
  IconsInfo()->MouseDown(P);
  FScrollBarsController->MouseDown(P);
  return true;
}

bool TdxSkinCustomFormController::NCMouseUp(const TPoint& P) {
  FScrollBarsController->MouseUp(P);
  TdxSkinFormIconInfo* Clicked = nullptr;
  IconsInfo()->MouseUp(P, Clicked);
  // The refresh may drop the button, so its command is taken first.
  const bool Send = Clicked && Clicked->Enabled();
  const Cardinal Command = Clicked ? Clicked->Command() : 0;
  RefreshOnMouseEvent(true);
  // Comes last because a command such as SC_CLOSE may destroy this controller; afterwards only a
  // local pointer is compared with null.
  if (Send) SendMessageW(FHandle, WM_SYSCOMMAND, Command, 0);
  return Clicked != nullptr;
}

void TdxSkinCustomFormController::WMNCMouseMove(TMessage& Message) {
  // A change has already redrawn the border. Otherwise HTNOWHERE keeps the default processing from
  // highlighting the system's own caption buttons, and the border is drawn again afterwards.
  if (RefreshOnMouseEvent(false)) return;
  Message.WParam = HTNOWHERE;
  DefWndProc(Message);
  DrawWindowBorder(nullptr);
}

void TdxSkinCustomFormController::WMInitMenu(TMessage& Message) {
  const HMENU Menu = GetSystemMenu(FHandle, FALSE);
  Message.WParam = WPARAM(Menu);
  THiddenStyle Hidden(FHandle);
  // The items are built before the handlers run, so that these find the finished menu and their
  // additions are not overwritten.
  FViewInfo->BuildSystemMenu(Menu);
  DoPopupSystemMenu(Form(), Menu);
  DefWndProc(Message);
}

void TdxSkinCustomFormController::WMSysCommand(TMessage& Message) {
  TcxObjectLinkGuard Link(this);
  RefreshOnSystemMenuShown();
  // The system uses the low four bits of the command itself, so 0xF103 also counts as SC_KEYMENU
  // (0xF100). An LParam of 32 is the space character, that is Alt+Space. Painting is locked while
  // that menu is open, and the lock must be released on both paths because the system allows just
  // one locked window at a time.
  if ((Message.WParam & 0xFFF0) == SC_KEYMENU && Message.LParam == 32) {
    LockWindowUpdate(FHandle);
    try {
      DefWndProc(Message);
    } catch (...) {
      LockWindowUpdate(nullptr);
      throw;
    }
    LockWindowUpdate(nullptr);
  } else {
    DefWndProc(Message);
  }
  if (Link.Alive()) DrawWindowBorder(nullptr);
}

void TdxSkinCustomFormController::WMSysMenu(TMessage& Message) {
  if (IsWindowEnabled(FHandle)) {
    // The handlers see the menu that is shown, as on WM_INITMENU.
    DoPopupSystemMenu(Form(), GetSystemMenu(FHandle, FALSE));
    ShowSystemMenu(GetMouseCursorPos());
  }
  Message.Result = 0;
}

void TdxSkinCustomFormController::WMSize(TMessage& Message) {
  // Tests the previous size type, so it must stand before SetSizeType: a window leaving the
  // maximised state is redrawn in full.
  if (FViewInfo->FSizeType == SIZE_MAXIMIZED) PostRedraw();
  FViewInfo->SetSizeType(Integer(Message.WParam));
}

void TdxSkinCustomFormController::WMWindowPosChanged(TMessage& Message) {
  const auto* Pos = reinterpret_cast<const WINDOWPOS*>(Message.LParam);
  if (!Pos) return;
  const bool Sized = !(Pos->flags & SWP_NOSIZE);
  const bool MovedZoomed = !(Pos->flags & SWP_NOMOVE) && IsZoomed(FHandle) && IsWindowVisible(FHandle);
  if (!Sized && !MovedZoomed) return;
  // A change of size makes the system recalculate the frame by itself; a mere move does not. For a
  // maximised window a move can mean another monitor, so the frame is recalculated here. Moving a
  // restored window needs nothing and has returned above.
  if (!Sized) dxRecalculateNonClientPart(FHandle, false);
  CalculateViewInfo();
  CheckWindowRgn();
}

void TdxSkinCustomFormController::WMPaint(TMessage& /*Message*/) {
  FViewInfo->CalculateScrollArea();
  DrawWindowScrollArea(nullptr);
}

void TdxSkinCustomFormController::WMPrint(TMessage& Message) {
  // Runs after the default printing, so the skinned border covers the system's frame in the target
  // DC. With PRF_CHECKVISIBLE a hidden window is left out.
  if ((Message.LParam & PRF_NONCLIENT) && (!(Message.LParam & PRF_CHECKVISIBLE) || IsWindowVisible(FHandle)))
    DrawWindowBorder(HDC(Message.WParam));
}

void TdxSkinCustomFormController::WMSetText(TMessage& Message) {
  DefWndProc(Message);
  if (!FViewInfo) return;
  FViewInfo->UpdateFormCaption();
  if (GetUseSkin()) InvalidateBorders();
}

void TdxSkinCustomFormController::InitializeMessageForm() {
  TCustomForm* F = Form();
  if (!F) return;
  const TColor Color = LookAndFeelPainter() ? LookAndFeelPainter()->DefaultContentTextColor() : clWindowText;
  for (Integer I = F->ControlCount() - 1; I >= 0; --I) {
    auto* Label = dynamic_cast<TCustomLabel*>(F->Controls(I));
    if (!Label) continue;
    // clDefault means the skin sets no text colour, so the label keeps its own. Transparency lets
    // the skinned background show behind the text.
    if (Color != clDefault) Label->Font()->SetColor(Color);
    Label->SetTransparent(true);
  }
}

// ---------------------------------------------------------------------------
// Descendants
bool TdxSkinFormController::CanFinalizeEngine() { return !FSkinForm && !dynamic_cast<TdxSkinForm*>(Form()); }

TdxSkinLookAndFeelPainter* TdxSkinFormController::FindLookAndFeelPainter() {
  return dxSkinControllersList ? dxSkinControllersList->CanSkinForm(Form()) : nullptr;
}

bool TdxSkinFormController::GetCanUseSkin() { return TdxSkinFormHelper::CanUseSkin(Form()); }

TdxSkinWinController* TdxSkinFormMDIClientController::FindMasterController() {
  // The parent of the MDI client window is the frame, whose controller becomes the master.
  // GetUseSkin below follows it, so the client area is not skinned when the frame is not.
  const HWND Frame = FHandle ? GetParent(FHandle) : nullptr;
  return Frame && SkinnedControlsControllers ? SkinnedControlsControllers->GetControllerByHandle(Frame) : nullptr;
}

bool TdxSkinFormMDIClientController::GetUseSkin() {
  return inherited::GetUseSkin() && FMaster && FMaster->GetUseSkin();
}

bool TdxSkinFrameController::IsParentBackground() const {
  return FWinControl && FWinControl->ControlStyle().Contains(csParentBackground);
}

void TdxSkinFrameController::DrawWindowBackground(HDC ADestDC) {
  if (!IsParentBackground()) return inherited::DrawWindowBackground(ADestDC);
  FPainter->BeginPaint(ADestDC);
  try {
    // Draws what lies behind the frame in its parent, not the skin's background. This is no
    // painter method, so PaintWith cannot run it and its exception handling is repeated here.
    cxDrawTransparentControlBackground(FWinControl, cxPaintCanvas(), FViewInfo->FClientBounds, false);
  } catch (...) {
    FPainter->EndPaint();
    throw;
  }
  FPainter->EndPaint();
}

void TdxSkinFrameController::WMWindowPosChanged(TMessage& Message) {
  inherited::WMWindowPosChanged(Message);
  const auto* Pos = reinterpret_cast<const WINDOWPOS*>(Message.LParam);
  // A copied parent background depends on the frame's position, so a move also needs a redraw. The
  // expression is non-zero when at least one flag is missing: with SWP_NOSIZE (1) alone, ~1 & 3 is
  // 2 and a redraw follows; with both flags set it is 0.
  if (IsParentBackground() && Pos && (~Pos->flags & (SWP_NOMOVE | SWP_NOSIZE))) PostRedraw();
}

// ---------------------------------------------------------------------------
// Skin form
void TdxSkinForm::CreateWindowHandle(const TCreateParams& Params) {
  inherited::CreateWindowHandle(Params);
  InitializeController();
}

void TdxSkinForm::DestroyWindowHandle() {
  // Must come before the handle goes, so that messages sent during its destruction reach
  // DefaultWndProc and no controller.
  FinalizeController();
  inherited::DestroyWindowHandle();
}

void TdxSkinForm::InitializeController() {
  FController = New<TdxSkinFormController>(this);
  // Added before the refresh, so that lookups by handle already find this controller. The region
  // check is posted and runs once the creation of the window is over.
  if (SkinnedControlsControllers) SkinnedControlsControllers->Add(FController);
  FController->RefreshControllerAndUpdate();
  PostMessageW(WindowHandle(), DXM_SKINS_POSTCHECKRGN, 0, 0);
}

void TdxSkinForm::FinalizeController() {
  if (!FController) return;
  // Extract takes the controller out without freeing it, so the list keeps no dangling pointer and
  // FreeAndNil is the one release.
  if (SkinnedControlsControllers) SkinnedControlsControllers->Extract(FController);
  FreeAndNil(FController);
}

void TdxSkinForm::WndProc(TMessage& Message) {
  if (Message.Msg == DXM_SKINS_HASOWNSKINENGINE) {
    Message.Result = 1;
    return;
  }
  // Messages sent while the window is being created or destroyed arrive when there is no
  // controller, and then take the default path. DXM_SKINS_HASOWNSKINENGINE is answered above in
  // either case.
  if (FController && FController->Handle())
    FController->WndProc(Message);
  else
    DefaultWndProc(Message);
}

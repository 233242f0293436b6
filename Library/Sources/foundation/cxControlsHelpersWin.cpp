/*
 * Carries the Win32 side of the controls' shared routines. The painting and modal-loop functions
 * acquire their handles, mouse capture or timer, do the work inside WithCleanup and release
 * everything in its second lambda, so early returns and exceptions still undo what was begun.
 * Messages of the hidden windows enter through MainWndProc, which guards the virtual WndProc that
 * derived classes override. The four shared instances live in file-level pointers, are made on
 * first request and are freed at module shutdown after FControlsHelpersFinalized is set. The
 * message blocker depends on one of those pointers, because its window procedure is static.
 */
#include "cxControlsHelpers.h"

#include "dxCoreGraphics.h"
#include "dxThemeManager.h"

#include <windowsx.h>

#include <algorithm>
#include <cstdlib>

namespace {
bool FControlsHelpersFinalized = false;
TcxMessageWindow* FMessageWindow = nullptr;
TdxSystemInfo* FSystemInfo = nullptr;
TdxMessagesController* FMessagesController = nullptr;
TList* FMouseTrackingTimerList = nullptr;

// The cast relies on TPoint and POINT having the same layout: two 32-bit integers, X first.
POINT* AsPoint(TPoint* P) { return reinterpret_cast<POINT*>(P); }

const TRect EmptyRect{0, 0, 0, 0};

// Mouse may not exist yet or any more, for instance early in start-up; the system's drag width
// then stands in for its threshold.
Integer DragThreshold() { return Mouse ? Mouse->DragThreshold() : GetSystemMetrics(SM_CXDRAG); }

// Inverted rectangles count as empty too, so callers can use the width and height as positive
// sizes once this returns false.
bool IsEmpty(const TRect& R) { return R.Right <= R.Left || R.Bottom <= R.Top; }

// Runs ABody; ACleanup runs afterwards on every path.
template <class B, class C>
void WithCleanup(B&& ABody, C&& ACleanup) {
  // Declared before the body runs, so it also fires when ABody throws. A return inside ABody
  // leaves just that lambda, which is why dxBufferedPaintControl can return early on an empty
  // rectangle and still reach EndPaint.
  TFinally Cleanup([&] { ACleanup(); });
  ABody();
}

// Takes the next message for a modal loop: False when the loop must end
// (an error, or WM_QUIT, which is posted again for the outer loop).
bool GetLoopMessage(MSG& AMsg) {
  BOOL R = GetMessageW(&AMsg, nullptr, 0, 0);
  if (R == -1) return false;
  // GetMessageW returns 0 for WM_QUIT and has then removed it from the queue. Without the second
  // PostQuitMessage the application's own loop would never learn that it has to end.
  if (R == 0) {
    PostQuitMessage(int(AMsg.wParam));
    return false;
  }
  return true;
}

void DispatchLoopMessage(MSG& AMsg) {
  TranslateMessage(&AMsg);
  DispatchMessageW(&AMsg);
}

// The screen position of a mouse message's client coordinates.
TPoint MessageScreenPos(const MSG& AMsg) {
  // The signed macros matter: with the mouse captured, a position left of or above the client area
  // is negative. A low word of 0xFFFB must give -5, while LOWORD would give 65531.
  POINT P{GET_X_LPARAM(AMsg.lParam), GET_Y_LPARAM(AMsg.lParam)};
  ClientToScreen(AMsg.hwnd, &P);
  return TPoint{P.x, P.y};
}

// Key-up counts as well, so a loop entered while Escape is already held down ends when the key is
// released.
bool IsEscapeKey(const MSG& AMsg) {
  return (AMsg.message == WM_KEYDOWN || AMsg.message == WM_KEYUP) && AMsg.wParam == VK_ESCAPE;
}
}  // namespace

// ---------------------------------------------------------------------------
// Window styles, procedures and painting
LONG_PTR dxSetWindowStyle(HWND AHandle, LONG_PTR AStyles, TdxSetOperation AOperation,
                          TdxWindowStyleIndex AStyleIndex) {
  const int Index = AStyleIndex == wsiStyle ? GWL_STYLE : GWL_EXSTYLE;
  // Read before writing, since the result and the soAdd and soSubtract values are built from it.
  // With a previous value of 0x50 and AStyles 0x10, soSubtract writes 0x40 and soSet writes 0x10.
  LONG_PTR Previous = GetWindowLongPtrW(AHandle, Index);
  LONG_PTR Value = AStyles;
  if (AOperation == soAdd)
    Value = Previous | AStyles;
  else if (AOperation == soSubtract)
    Value = Previous & ~AStyles;
  SetWindowLongPtrW(AHandle, Index, Value);
  return Previous;
}

WNDPROC dxSetWindowProc(HWND AHandle, WNDPROC AWndProc) {
  return reinterpret_cast<WNDPROC>(SetWindowLongPtrW(AHandle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AWndProc)));
}

// Position, size and z-order stay as they are; SWP_FRAMECHANGED alone makes Windows send
// WM_NCCALCSIZE. A changed frame style has no visible effect on the border until that happens.
void dxRecalculateNonClientPart(HWND AHandle, bool AUpdate) {
  SetWindowPos(AHandle, nullptr, 0, 0, 0, 0,
               SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  if (AUpdate) UpdateWindow(AHandle);
}

bool dxGetUpdateRgn(TWinControl* AControl, HRGN ARegion) {
  if (IsWinSeven && !IsCompositionEnabled()) return false;
  // The last argument, FALSE, leaves the background alone: no WM_ERASEBKGND is sent by asking. A
  // null region or an error gives false, and the contents of ARegion should then be ignored.
  int Kind = GetUpdateRgn(AControl->Handle(), ARegion, FALSE);
  return Kind == SIMPLEREGION || Kind == COMPLEXREGION;
}

void dxBufferedPaintControl(TWinControl* AControl) {
  HWND Wnd = AControl->Handle();
  HRGN Region = CreateRectRgn(0, 0, 0, 0);
  // Has to come before BeginPaint, which validates the window and so empties the update region.
  const bool HasRegion = dxGetUpdateRgn(AControl, Region);
  PAINTSTRUCT PS{};
  HDC DC = BeginPaint(Wnd, &PS);
  HDC MemDC = nullptr;
  HBITMAP Bitmap = nullptr;
  HGDIOBJ OldBitmap = nullptr;
  WithCleanup(
      [&] {
        const TRect R{PS.rcPaint.left, PS.rcPaint.top, PS.rcPaint.right, PS.rcPaint.bottom};
        // Nothing to draw, but the cleanup must still run EndPaint and delete the region.
        if (IsEmpty(R)) return;
        const int W = R.Right - R.Left, H = R.Bottom - R.Top;
        MemDC = CreateCompatibleDC(DC);
        Bitmap = CreateCompatibleBitmap(DC, W, H);
        OldBitmap = SelectObject(MemDC, Bitmap);
        // Lets the control draw in its usual client coordinates although the bitmap covers just
        // the dirty rectangle. For rcPaint (100,50)-(300,150) the bitmap is 200 by 100, and client
        // point (100,50) lands on pixel (0,0).
        SetWindowOrgEx(MemDC, R.Left, R.Top, nullptr);
        if (HasRegion) {
          // Clip regions are in device units and ignore the window origin set above, so the
          // client-based update region is shifted by hand to match the bitmap's pixels.
          OffsetRgn(Region, -R.Left, -R.Top);
          SelectClipRgn(MemDC, Region);
        }
        // Passing the DC in both parameters is the mark that cxIsDrawToMemory looks for. The
        // WM_PAINT that follows carries the DC in WParam, telling the control to draw there
        // instead of calling BeginPaint itself.
        AControl->Perform(WM_ERASEBKGND, WPARAM(MemDC), LPARAM(MemDC));
        AControl->Perform(WM_PAINT, WPARAM(MemDC), 0);
        // Source coordinates are R.Left and R.Top, not 0, because MemDC still has its shifted
        // origin.
        BitBlt(DC, R.Left, R.Top, W, H, MemDC, R.Left, R.Top, SRCCOPY);
      },
      [&] {
        if (MemDC) {
          // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back
          // first.
          SelectObject(MemDC, OldBitmap);
          DeleteDC(MemDC);
        }
        if (Bitmap) DeleteObject(Bitmap);
        DeleteObject(Region);
        EndPaint(Wnd, &PS);
      });
}

bool cxIsDrawToMemory(const TWMEraseBkgnd& AMessage) { return LPARAM(AMessage.DC) == AMessage.Unused; }

void dxDrawTextOnGlass(HDC ADC, const String& AText, TFont* AFont, const TRect& ARect, TColor AColor,
                       UINT ATextFlags, Integer AGlowSize, bool ACopyBackground) {
  const int W = ARect.Right - ARect.Left, H = ARect.Bottom - ARect.Top;
  if (W <= 0 || H <= 0) return;
  BITMAPINFO BI{};
  dxFillBitmapInfoHeader(BI.bmiHeader, W, H, true);
  void* Bits = nullptr;
  HDC MemDC = CreateCompatibleDC(ADC);
  // A DIB section rather than a compatible bitmap: composited theme text needs a bitmap with an
  // alpha channel, which ordinary device bitmaps do not offer.
  HBITMAP Bitmap = CreateDIBSection(ADC, &BI, DIB_RGB_COLORS, &Bits, nullptr, 0);
  HGDIOBJ OldBitmap = SelectObject(MemDC, Bitmap);
  HGDIOBJ OldFont = nullptr;
  WithCleanup(
      [&] {
        if (ACopyBackground) BitBlt(MemDC, 0, 0, W, H, ADC, ARect.Left, ARect.Top, SRCCOPY);
        OldFont = SelectObject(MemDC, AFont->Handle());
        // The bitmap is just as large as ARect, so the text is laid out from (0,0) and moved to
        // its place by the final BitBlt.
        TRect R{0, 0, W, H};
        const COLORREF Color = COLORREF(ColorToRGB(AColor));
        TdxDTTOpts Options;
        Options.dwFlags = DTT_COMPOSITED | DTT_TEXTCOLOR;
        Options.crText = Color;
        if (AGlowSize > 0) {
          Options.dwFlags |= DTT_GLOWSIZE;
          Options.iGlowSize = AGlowSize;
        }
        const auto* Text = reinterpret_cast<const wchar_t*>(AText.c_str());
        HTHEME Theme = OpenTheme(totWindow);
        if (!Theme || FAILED(DrawThemeTextEx(Theme, MemDC, 0, 0, Text, -1, ATextFlags, &R, Options))) {
          // Without visual styles: plain text in the colour.
          SetBkMode(MemDC, TRANSPARENT);
          SetTextColor(MemDC, Color);
          DrawTextW(MemDC, Text, -1, AsRECT(R), ATextFlags);
        }
        BitBlt(ADC, ARect.Left, ARect.Top, W, H, MemDC, 0, 0, SRCCOPY);
      },
      [&] {
        // OldFont stays null if the body threw before selecting the font. The font belongs to
        // AFont and is merely deselected here, while the bitmap and DC were made in this function
        // and are deleted.
        if (OldFont) SelectObject(MemDC, OldFont);
        SelectObject(MemDC, OldBitmap);
        DeleteObject(Bitmap);
        DeleteDC(MemDC);
      });
}

void dxDrawWindowOnGlass(HWND AWnd, HDC ADC, const TRect& ABounds, bool APaintBlackOpaque) {
  if (IsEmpty(ABounds)) return;
  // Both messages are sent synchronously, so the window has finished drawing into DC when the
  // lambda returns. Equal erase parameters mark this as drawing to memory for cxIsDrawToMemory.
  auto DrawWindow = [AWnd](HDC DC) {
    SendMessageW(AWnd, WM_ERASEBKGND, WPARAM(DC), LPARAM(DC));
    SendMessageW(AWnd, WM_PRINTCLIENT, WPARAM(DC), PRF_CLIENT);
  };
  TdxBPPaintParams Params;
  HDC BufferDC = nullptr;
  HPAINTBUFFER Buffer = BeginBufferedPaint(ADC, ABounds, BPBF_TOPDOWNDIB, &Params, BufferDC);
  // Buffered painting may be unavailable; the window is then drawn straight onto the target DC,
  // with no buffer to end.
  if (!Buffer) {
    DrawWindow(ADC);
    return;
  }
  WithCleanup(
      [&] {
        BufferedPaintClear(Buffer, nullptr);
        DrawWindow(BufferDC);
        if (!APaintBlackOpaque) BufferedPaintSetAlpha(Buffer, &ABounds, 255);
      },
      [&] {
        // The caret would be painted over by the buffer.
        const bool HideCaretNow = GetFocus() == AWnd;
        if (HideCaretNow) HideCaret(AWnd);
        // TRUE copies the buffer to ADC and frees it, so neither Buffer nor BufferDC may be used
        // afterwards. The caret is shown again only if it was hidden here, as hide and show calls
        // must balance.
        EndBufferedPaint(Buffer, TRUE);
        if (HideCaretNow) ShowCaret(AWnd);
      });
}

void dxPaintWindowOnGlass(HWND AWnd, bool APaintBlackOpaque) {
  PAINTSTRUCT PS{};
  HDC DC = BeginPaint(AWnd, &PS);
  WithCleanup(
      [&] {
        dxDrawWindowOnGlass(AWnd, DC, TRect{PS.rcPaint.left, PS.rcPaint.top, PS.rcPaint.right, PS.rcPaint.bottom},
                            APaintBlackOpaque);
      },
      [&] { EndPaint(AWnd, &PS); });
}

bool dxIsPaintOnGlass(TWinControl* AControl) {
  return AControl && AControl->HandleAllocated() && IsCompositionEnabled() &&
         AControl->ControlState().Contains(csGlassPaint);
}

void dxForceProcessBufferedPaintMessages(TWinControl* AControl) {
  MSG Msg;
  // The conditions are checked again for each message, because a dispatched one may destroy the
  // window or start the control's destruction.
  while (AControl->HandleAllocated() && !AControl->ComponentState().Contains(csDestroying) &&
         PeekMessageW(&Msg, AControl->Handle(), BufferedPaintMessage, BufferedPaintMessage, PM_REMOVE))
    DispatchMessageW(&Msg);
}

// Climbs the parent chain until something settles the answer: an existing window, a control being
// destroyed, or a foreign parent window. At the top, a parentless control qualifies if it is a
// form and the application has a window.
bool CanAllocateHandle(TWinControl* AControl) {
  if (!AControl) return false;
  if (AControl->HandleAllocated()) return true;
  if (AControl->ComponentState().Contains(csDestroying)) return false;
  if (AControl->ParentWindow()) return true;
  if (AControl->Parent()) return CanAllocateHandle(AControl->Parent());
  return AControl->Is<TCustomForm>() && Application && Application->Handle();
}

void cxRecreateControlWnd(TWinControl* AControl, bool APostponed) {
  // A control without a window has nothing to recreate. The posted form returns at once, which
  // suits callers that are still inside one of this window's messages.
  if (!AControl->HandleAllocated()) return;
  if (APostponed)
    PostMessageW(AControl->Handle(), CM_RECREATEWND, 0, 0);
  else
    AControl->Perform(CM_RECREATEWND, 0, 0);
}

bool cxIsVCLThemesEnabled() { return false; }

// ---------------------------------------------------------------------------
// Rectangles, points and windows
TRect cxGetWindowRect(HWND AHandle) {
  TRect R;
  return GetWindowRect(AHandle, AsRECT(R)) ? R : EmptyRect;
}

TRect cxGetWindowRect(TWinControl* AControl) {
  return AControl->HandleAllocated() ? cxGetWindowRect(AControl->Handle()) : EmptyRect;
}

namespace {
// Keeps the size and drops the position: (100,50)-(300,150) becomes (0,0)-(200,100).
TRect AtOrigin(const TRect& R) { return TRect{0, 0, R.Right - R.Left, R.Bottom - R.Top}; }
}  // namespace

TRect cxGetWindowBounds(HWND AHandle) { return AtOrigin(cxGetWindowRect(AHandle)); }
TRect cxGetWindowBounds(TWinControl* AControl) { return AtOrigin(cxGetWindowRect(AControl)); }

TRect cxGetClientRect(HWND AHandle) {
  TRect R;
  return GetClientRect(AHandle, AsRECT(R)) ? R : EmptyRect;
}

// Measures how far the client area lies inside the window, both taken in screen coordinates. A
// window at (100,100) whose client area starts at (108,131) gives (8,31).
TPoint cxGetClientOffset(HWND AHandle) {
  TPoint P = cxClientToScreen(AHandle, TPoint{0, 0});
  TRect R = cxGetWindowRect(AHandle);
  return TPoint{P.X - R.Left, P.Y - R.Top};
}

TPoint cxClientToScreen(HWND AHandle, const TPoint& P) {
  TPoint Result = P;
  ClientToScreen(AHandle, AsPoint(&Result));
  return Result;
}

TPoint cxClientToParent(TControl* AControl, const TPoint& P, TWinControl* AParent) {
  return AControl->ClientToParent(P, AParent);
}

TPoint dxMapWindowPoint(HWND AHandleFrom, HWND AHandleTo, const TPoint& P, bool AClient) {
  TPoint Result = P;
  if (AClient) {
    MapWindowPoints(AHandleFrom, AHandleTo, AsPoint(&Result), 1);
  } else {
    // Coordinates here count from the windows' outer corners, not their client areas. If
    // AHandleFrom starts at x 300 and AHandleTo at 100, a point at x 10 becomes 210. A null handle
    // yields the empty rectangle and so acts as the screen origin.
    TRect From = cxGetWindowRect(AHandleFrom), To = cxGetWindowRect(AHandleTo);
    Result.X += From.Left - To.Left;
    Result.Y += From.Top - To.Top;
  }
  return Result;
}

// Maps just the top-left corner and adds the old width and height, so the size survives unchanged.
TRect dxMapWindowRect(HWND AHandleFrom, HWND AHandleTo, const TRect& R, bool AClient) {
  TPoint P = dxMapWindowPoint(AHandleFrom, AHandleTo, TPoint{R.Left, R.Top}, AClient);
  return TRect{P.X, P.Y, P.X + R.Right - R.Left, P.Y + R.Bottom - R.Top};
}

HWND cxWindowFromPoint(const TPoint& P) {
  HWND Result = WindowFromPoint(POINT{P.X, P.Y});
  while (Result) {
    POINT C{P.X, P.Y};
    ScreenToClient(Result, &C);
    // Goes one level down per turn. The result is the window itself when no child covers the
    // point, and null when the point is outside it; both end the search. Hidden children are
    // skipped but disabled ones are not.
    HWND Child = ChildWindowFromPointEx(Result, C, CWP_SKIPINVISIBLE);
    if (!Child || Child == Result) break;
    Result = Child;
  }
  return Result;
}

String cxGetWindowText(HWND AHandle) {
  wchar_t Buffer[1024] = {};
  // The size passed includes the terminator, so 1023 characters fit and longer text is cut.
  int N = GetWindowTextW(AHandle, Buffer, 1024);
  return N > 0 ? String(Buffer, Buffer + N) : String();
}

String cxGetClassName(HWND AWnd) {
  wchar_t Buffer[258] = {};
  int N = GetClassNameW(AWnd, Buffer, 258);
  return N > 0 ? String(Buffer, Buffer + N) : String();
}

Integer cxStrCharLength(const String& AStr, Integer AIndex) {
  const auto* P = reinterpret_cast<const wchar_t*>(GetPChar(AStr, AIndex));
  // The pointer difference counts UTF-16 units and is turned into bytes: an ordinary letter gives
  // 2. At the terminator CharNextW does not advance and the result is 0.
  return Integer((CharNextW(P) - P) * sizeof(wchar_t));
}

void cxInvalidateRect(HWND AHandle, const TRect& R, bool AEraseBackground) {
  InvalidateRect(AHandle, AsRECT(R), AEraseBackground);
}

void cxInvalidateRect(HWND AHandle, bool AEraseBackground) { InvalidateRect(AHandle, nullptr, AEraseBackground); }

void cxInvalidateRect(TWinControl* AControl, bool AEraseBackground) {
  if (AControl->HandleAllocated()) cxInvalidateRect(AControl->Handle(), AEraseBackground);
}

void cxRedrawWindow(HWND AHandle, UINT AFlags) { RedrawWindow(AHandle, nullptr, nullptr, AFlags); }

void cxRedrawWindow(HWND AHandle, const TRect& R, bool AEraseBackground, bool ARedrawChildren) {
  UINT Flags = RDW_INVALIDATE;
  if (AEraseBackground) Flags |= RDW_ERASE;
  if (ARedrawChildren) Flags |= RDW_ALLCHILDREN;
  RedrawWindow(AHandle, AsRECT(R), nullptr, Flags);
}

TRect GetMonitorWorkArea(HMONITOR AMonitor) {
  TRect R = EmptyRect;
  if (!AMonitor) {
    // SystemParametersInfoW writes a RECT straight into the TRect, so the two must keep the same
    // layout. If the call fails, R remains empty.
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &R, 0);
    return R;
  }
  MONITORINFO Info{};
  // GetMonitorInfoW checks this size and fails without it.
  Info.cbSize = sizeof(Info);
  if (GetMonitorInfoW(AMonitor, &Info)) R = TRect{Info.rcWork.left, Info.rcWork.top, Info.rcWork.right, Info.rcWork.bottom};
  return R;
}

TRect GetDesktopWorkArea(const TPoint& P) {
  return GetMonitorWorkArea(MonitorFromPoint(POINT{P.X, P.Y}, MONITOR_DEFAULTTONEAREST));
}

void MakeVisibleOnDesktop(TRect& ABounds, const TPoint& ADesktopPoint) {
  const TRect WA = GetDesktopWorkArea(ADesktopPoint);
  auto Offset = [&ABounds](Integer DX, Integer DY) {
    ABounds.Left += DX;
    ABounds.Right += DX;
    ABounds.Top += DY;
    ABounds.Bottom += DY;
  };
  // Right and bottom are corrected first and left and top last, so the later corrections win when
  // the rectangle is too large. In a work area of 0 to 1920, bounds of 1900 to 2100 move by -180
  // to 1720 to 1920; bounds of 100 to 2100 first become -80 to 1920, then 0 to 2000.
  if (ABounds.Right > WA.Right) Offset(WA.Right - ABounds.Right, 0);
  if (ABounds.Bottom > WA.Bottom) Offset(0, WA.Bottom - ABounds.Bottom);
  if (ABounds.Left < WA.Left) Offset(WA.Left - ABounds.Left, 0);
  if (ABounds.Top < WA.Top) Offset(0, WA.Top - ABounds.Top);
}

bool IsSmallerThanScreen(HWND AWnd) {
  const TRect R = cxGetWindowRect(AWnd);
  const TRect WA = GetMonitorWorkArea(MonitorFromWindow(AWnd, MONITOR_DEFAULTTONEAREST));
  // One smaller dimension is enough: 1920 by 500 in a work area of 1920 by 1040 counts as smaller.
  // SetupSystemMenuItems uses this to decide whether a maximized window can still be moved.
  return R.Right - R.Left < WA.Right - WA.Left || R.Bottom - R.Top < WA.Bottom - WA.Top;
}

bool IsChildClassWindow(HWND AWnd) { return (GetWindowLongPtrW(AWnd, GWL_STYLE) & WS_CHILD) != 0; }

// The parent counts as its own child here, unlike in IsChild; a null parent gives false.
bool IsChildEx(HWND AParentWnd, HWND AWnd) { return AParentWnd && (AParentWnd == AWnd || IsChild(AParentWnd, AWnd)); }

bool IsWindowEnabledEx(HWND AWnd) {
  bool Result = IsWindowEnabled(AWnd);
  // The style test stops the climb at the first window that is not a child. For a popup GetParent
  // returns the owner, whose state must not affect the result.
  while (Result && IsChildClassWindow(AWnd)) {
    AWnd = GetParent(AWnd);
    if (!AWnd) break;
    Result = IsWindowEnabled(AWnd);
  }
  return Result;
}

bool IsControlVisible(TWinControl* AControl) {
  return AControl && AControl->HandleAllocated() && IsWindowVisible(AControl->Handle());
}

TWinControl* cxFindVCLControl(HWND AWnd) { return AWnd ? FindNearestControl(AWnd) : nullptr; }
TWinControl* dxFindParentControl(HWND AHandle) { return cxFindVCLControl(AHandle); }

TCustomForm* dxGetParentForm(HWND AHandle) {
  TWinControl* Control = dxFindParentControl(AHandle);
  return Control ? GetParentForm(Control) : nullptr;
}

TComponent* cxFindComponent(TComponent* AParentComponent, TClass AClass) {
  // Looks at directly owned components in their order and returns the first match, including
  // descendants of AClass; it does not search deeper.
  for (Integer I = 0; I < AParentComponent->ComponentCount(); ++I)
    if (AParentComponent->Components(I)->InheritsFrom(AClass)) return AParentComponent->Components(I);
  return nullptr;
}

void dxPerformMessageByQueue(TControl* AControl, Cardinal AMsg) {
  // The parent is read after Perform returns, so a handler of AMsg must not free the control it is
  // called on. A null AControl does nothing.
  for (TControl* C = AControl; C && !C->Is<TCustomForm>(); C = C->Parent()) C->Perform(AMsg, 0, 0);
}

TFormStyle FormStyle(TCustomForm* AForm) { return AForm->FormStyle(); }

bool IsMDIChild(TCustomForm* AForm) {
  // In the designer an MDI child form is treated as an ordinary one.
  return AForm && !AForm->ComponentState().Contains(csDesigning) && AForm->FormStyle() == fsMDIChild;
}

// ---------------------------------------------------------------------------
// Input
Word GetMouseKeys() {
  // GetAsyncKeyState reports the keys as they are at this moment, its sign bit meaning down.
  // IsCtrlPressed differs: GetKeyState follows the input messages this thread has already taken
  // from its queue.
  Word Result = 0;
  if (GetAsyncKeyState(VK_LBUTTON) < 0) Result |= MK_LBUTTON;
  if (GetAsyncKeyState(VK_RBUTTON) < 0) Result |= MK_RBUTTON;
  if (GetAsyncKeyState(VK_SHIFT) < 0) Result |= MK_SHIFT;
  if (GetAsyncKeyState(VK_CONTROL) < 0) Result |= MK_CONTROL;
  if (GetAsyncKeyState(VK_MBUTTON) < 0) Result |= MK_MBUTTON;
  return Result;
}

Cardinal GetDblClickInterval() { return GetDoubleClickTime(); }

TPoint GetMouseCursorPos() {
  POINT P;
  return GetCursorPos(&P) ? TPoint{P.x, P.y} : TPoint{-1, -1};
}

bool IsCtrlPressed() { return GetKeyState(VK_CONTROL) < 0; }

bool IsPointInDragDetectArea(const TPoint& AMouseDownPos, Integer X, Integer Y) {
  const Integer T = DragThreshold();
  // The comparison is strict in both directions: with a threshold of 5, an offset of 4 is still
  // inside and 5 is not.
  return std::abs(X - AMouseDownPos.X) < T && std::abs(Y - AMouseDownPos.Y) < T;
}

TcxDragDetect cxDragDetect(HWND AWnd, const TPoint& P) {
  // The default covers every exit that sets nothing else: Escape, lost capture, WM_QUIT and a
  // failing GetMessageW.
  TcxDragDetect Result = ddCancel;
  const Integer T = DragThreshold();
  // PtInRect leaves out the right and bottom edges. With a threshold of 5, moving 5 pixels right
  // already counts as a drag, while 5 pixels left is still inside.
  const RECT DragBox{P.X - T, P.Y - T, P.X + T, P.Y + T};
  SetCapture(AWnd);
  WithCleanup(
      [&] {
        MSG Msg;
        // Capture is tested before waiting for each message, because a message dispatched in the
        // previous turn may have taken it away.
        while (GetCapture() == AWnd && GetLoopMessage(Msg)) {
          bool Done = false;
          if (IsEscapeKey(Msg)) {
            Done = true;
          } else if (Msg.message == WM_MOUSEMOVE && Msg.hwnd == AWnd) {
            const TPoint Pos = MessageScreenPos(Msg);
            if (!PtInRect(&DragBox, POINT{Pos.X, Pos.Y})) {
              Result = ddDrag;
              Done = true;
            }
          } else if (Msg.message == WM_LBUTTONUP || Msg.message == WM_RBUTTONUP || Msg.message == WM_MBUTTONUP) {
            Result = ddNone;
            Done = true;
          }
          // The deciding message is dispatched too, so the window still sees the button release or
          // key that ended the loop.
          DispatchLoopMessage(Msg);
          if (Done) break;
        }
      },
      [&] {
        // If another window has taken the capture meanwhile, it must keep it.
        if (GetCapture() == AWnd) ReleaseCapture();
      });
  return Result;
}

namespace {
// The state of one middle-button scrolling run.
struct TMiddleButtonScrolling {
  TWinControl* Control;
  bool Horz, Vert;
  TPoint Anchor;
  // Initialised from Anchor, which therefore has to stay declared before it. The caller fills the
  // first four members by position, so their order matters as well.
  TPoint LastPos = Anchor;
  Integer AnchorSize = 0;
  TcxDirection Direction = dirNone;
  Integer Speed = 1;
  // Set once the mouse has left the neutral zone and not reset afterwards. It tells a
  // press-and-drag, which ends on release of the button, from a click that leaves the mode on.
  bool Moved = false;

  TCursor Cursor() const {
    switch (Direction) {
      case dirLeft: return crLeftScroll;
      case dirRight: return crRightScroll;
      case dirUp: return crUpScroll;
      case dirDown: return crDownScroll;
      // In the neutral zone the cursor shows which axes can scroll. The last branch can assume
      // Vert, as the mode is not started with both bars missing.
      default: return Horz && Vert ? crFullScroll : Horz ? crHorScroll : crVerScroll;
    }
  }

  void UpdateCursor() const {
    if (Screen) Screen->SetCursor(Cursor());
  }

  void MouseMoved(const TPoint& P) {
    const Integer Half = AnchorSize / 2;
    RECT Neutral{Anchor.X - Half, Anchor.Y - Half, Anchor.X - Half + AnchorSize, Anchor.Y - Half + AnchorSize};
    if (!Horz) {
      // An axis without a scroll bar gets a neutral zone as wide as the whole virtual screen, so
      // moving along it alone does not start scrolling. The virtual screen's origin may be
      // negative with several monitors.
      Neutral.left = GetSystemMetrics(SM_XVIRTUALSCREEN);
      Neutral.right = Neutral.left + GetSystemMetrics(SM_CXVIRTUALSCREEN);
    }
    if (!Vert) {
      Neutral.top = GetSystemMetrics(SM_YVIRTUALSCREEN);
      Neutral.bottom = Neutral.top + GetSystemMetrics(SM_CYVIRTUALSCREEN);
    }
    if (PtInRect(&Neutral, POINT{P.X, P.Y})) {
      Direction = dirNone;
      Speed = 0;
    } else {
      Moved = true;
      const Integer DX = std::abs(P.X - Anchor.X), DY = std::abs(P.Y - Anchor.Y);
      Integer Distance;
      // With both axes available the larger distance decides, and a tie goes to the vertical: DX
      // 30 and DY 30 scroll up or down.
      if (!Horz || (Vert && DY >= DX)) {
        Direction = P.Y < Anchor.Y ? dirUp : dirDown;
        Distance = DY;
      } else {
        Direction = P.X < Anchor.X ? dirLeft : dirRight;
        Distance = DX;
      }
      // Grows by one for each 5 pixels beyond the anchor's edge. With an anchor of 28, Half is 14:
      // a distance of 40 gives 26 / 5 + 1 = 6, and from 69 on the speed stays at 12.
      Speed = std::min((Distance - Half) / ScrollValueStep + 1, MaxSpeed);
    }
    UpdateCursor();
  }
};

bool IsMouseButtonMessage(UINT AMsg) {
  // WM_MOUSEMOVE lies just below this range and is left out. WM_MBUTTONUP is inside it, so the
  // loop has to test for that message earlier.
  return (AMsg >= WM_LBUTTONDOWN && AMsg <= WM_MOUSELAST) || AMsg == WM_MOUSEWHEEL || AMsg == WM_MOUSEHWHEEL;
}

// The anchor: a top-most round window at the cursor showing the directions.
HWND CreateAnchorWindow(TMiddleButtonScrolling& S, HBITMAP& ABitmap) {
  const wchar_t* Name = S.Horz && S.Vert ? L"CX_FULLSCROLLBITMAP" : S.Vert ? L"CX_VERSCROLLBITMAP"
                                                                            : L"CX_HORSCROLLBITMAP";
  HINSTANCE Inst = GetModuleHandleW(nullptr);
  // The bitmap is handed to the caller through ABitmap, even when creating the window fails, and
  // the caller deletes it.
  ABitmap = LoadBitmapW(Inst, Name);
  int W = 28, H = 28;  // without the picture resource: a plain circle of the usual size
  BITMAP BM{};
  if (ABitmap && GetObjectW(ABitmap, sizeof(BM), &BM)) {
    W = BM.bmWidth;
    H = BM.bmHeight;
  }
  // Set before the window is created, because MouseMoved needs the size of the neutral zone even
  // if there is no anchor window.
  S.AnchorSize = W;
  HWND Wnd = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP | SS_BITMAP,
                             S.Anchor.X - W / 2, S.Anchor.Y - H / 2, W, H, S.Control->Handle(), nullptr, Inst,
                             nullptr);
  if (!Wnd) return nullptr;
  if (ABitmap) SendMessageW(Wnd, STM_SETIMAGE, IMAGE_BITMAP, LPARAM(ABitmap));
  // The system owns the region after this call, so it is not deleted here. The extra pixel makes
  // up for the region's excluded right and bottom edges, which would otherwise clip the circle's
  // outline.
  SetWindowRgn(Wnd, CreateEllipticRgn(0, 0, W + 1, H + 1), FALSE);
  // Shown without activation, so the keyboard focus stays where it was.
  ShowWindow(Wnd, SW_SHOWNOACTIVATE);
  UpdateWindow(Wnd);
  HDC DC = GetDC(Wnd);
  HPEN Pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT));
  HGDIOBJ OldPen = SelectObject(DC, Pen);
  HGDIOBJ OldBrush = SelectObject(DC, GetStockObject(NULL_BRUSH));
  // Drawn after UpdateWindow has painted the static control, so the outline lies on top of the
  // picture. A later normal repaint would wipe it out.
  Ellipse(DC, 0, 0, W, H);
  SelectObject(DC, OldBrush);
  SelectObject(DC, OldPen);
  DeleteObject(Pen);
  ReleaseDC(Wnd, DC);
  return Wnd;
}
}  // namespace

void cxProcessControlScrollingOnMiddleButton(TWinControl* AControl, bool AHorzScrollBar, bool AVertScrollBar,
                                             const TcxScrollContentEvent& AScrollContent,
                                             bool& AMiddleButtonScrolling) {
  if (!AHorzScrollBar && !AVertScrollBar) return;
  // The caller's flag is true for the whole run and is cleared in the cleanup; the variable has to
  // outlive this nested message loop.
  AMiddleButtonScrolling = true;
  TMiddleButtonScrolling S{AControl, AHorzScrollBar, AVertScrollBar, GetMouseCursorPos()};
  const HWND Wnd = AControl->Handle();
  const TCursor SavedCursor = Screen ? Screen->Cursor() : crDefault;
  HBITMAP Bitmap = nullptr;
  HWND AnchorWnd = nullptr;
  UINT_PTR Timer = 0;
  WithCleanup(
      [&] {
        AnchorWnd = CreateAnchorWindow(S, Bitmap);
        S.UpdateCursor();
        // A timer without a window: its WM_TIMER arrives with a null window handle and the id
        // returned here, which is how the loop below recognises it.
        Timer = SetTimer(nullptr, 0, ScrollTimeStep, nullptr);
        SetCapture(Wnd);
        Integer Ticks = 0;
        MSG Msg;
        while (GetCapture() == Wnd && GetLoopMessage(Msg)) {
          const UINT M = Msg.message;
          if (M == WM_PAINT && AnchorWnd && Msg.hwnd == AnchorWnd) {
            // Marks the anchor as painted without dispatching the message, which keeps the circle
            // drawn by CreateAnchorWindow. Left invalid, the window would have WM_PAINT produced
            // again and again.
            ValidateRect(AnchorWnd, nullptr);
          } else if (IsEscapeKey(Msg)) {
            DispatchLoopMessage(Msg);
            break;
          } else if (M == WM_TIMER && !Msg.hwnd && Msg.wParam == Timer) {
            // Speed sets how many 20 ms ticks pass between calls: speed 6 scrolls at every 7th
            // tick, about 140 ms, and speed 12 at every tick. The divisor stays between 1 and 13
            // only while MaxSpeed is below 13. In the neutral zone the handler is still called,
            // with dirNone, so it must accept that value.
            if (++Ticks % (13 - S.Speed) == 0 && AScrollContent) AScrollContent(S.Direction);
          } else if (M == WM_MOUSEMOVE) {
            const TPoint P = MessageScreenPos(Msg);
            // Windows can send WM_MOUSEMOVE when the mouse has not moved; such messages must not
            // change the direction or mark the run as moved.
            if (P.X != S.LastPos.X || P.Y != S.LastPos.Y) S.MouseMoved(P);
            S.LastPos = P;
          } else if (M == WM_MBUTTONUP) {
            // Releasing the button without moving keeps the mode on until a click.
            if (S.Moved) {
              DispatchLoopMessage(Msg);
              break;
            }
          } else if (IsMouseButtonMessage(M)) {
            // The click or wheel turn that ends the mode is swallowed and does not reach the
            // control.
            break;
          } else {
            DispatchLoopMessage(Msg);
          }
        }
      },
      [&] {
        if (GetCapture() == Wnd) ReleaseCapture();
        if (Timer) KillTimer(nullptr, Timer);
        // The anchor goes before its bitmap, since the static control shows that bitmap as long as
        // it exists.
        if (AnchorWnd) DestroyWindow(AnchorWnd);
        if (Bitmap) DeleteObject(Bitmap);
        if (Screen) Screen->SetCursor(SavedCursor);
        AMiddleButtonScrolling = false;
      });
}

// ---------------------------------------------------------------------------
// System menu
HMENU cxLoadSysMenu(TcxSystemMenuType AType) {
  // Indexed by TcxSystemMenuType, so the order must match smSystem, smChild, smDialog. The menu
  // loaded is a copy that belongs to the caller, who destroys it unless a window takes it over.
  static constexpr Integer Ids[] = {ID_SYSMENU, ID_CLOSEMENU, ID_DIALOGSYSMENU};
  HMENU Result = LoadMenuW(GetModuleHandleW(L"user32.dll"), MAKEINTRESOURCEW(Ids[AType]));
  if (!Result) return nullptr;
  MENUINFO Info{};
  Info.cbSize = sizeof(Info);
  // Applies the style to the popup as well, since the loaded menu is a bar whose items sit in a
  // submenu. Check marks and bitmaps then share one column.
  Info.fMask = MIM_STYLE | MIM_APPLYTOSUBMENUS;
  Info.dwStyle = MNS_CHECKORBMP;
  SetMenuInfo(Result, &Info);
  auto SetBitmap = [Result](UINT AItem, HBITMAP ABitmap) {
    MENUITEMINFOW Item{};
    Item.cbSize = sizeof(Item);
    Item.fMask = MIIM_BITMAP;
    Item.hbmpItem = ABitmap;
    SetMenuItemInfoW(Result, AItem, FALSE, &Item);
  };
  SetBitmap(SC_CLOSE, HBMMENU_POPUP_CLOSE);
  if (AType != smDialog) {
    SetBitmap(SC_MINIMIZE, HBMMENU_POPUP_MINIMIZE);
    SetBitmap(SC_MAXIMIZE, HBMMENU_POPUP_MAXIMIZE);
    SetBitmap(SC_RESTORE, HBMMENU_POPUP_RESTORE);
  }
  return Result;
}

void SetupSystemMenuItems(HWND AWnd, HMENU ASysMenu) {
  const LONG_PTR Style = GetWindowLongPtrW(AWnd, GWL_STYLE);
  const bool Iconic = IsIconic(AWnd);
  // A maximized window without a maximize box is treated as not maximized in the tests below.
  const bool Zoomed = IsZoomed(AWnd) && (Style & WS_MAXIMIZEBOX);
  auto Enable = [ASysMenu](UINT AItem, bool AEnabled) {
    EnableMenuItem(ASysMenu, AItem, MF_BYCOMMAND | (AEnabled ? MF_ENABLED : MF_GRAYED | MF_DISABLED));
  };
  Enable(SC_SIZE, (Style & WS_THICKFRAME) && !Iconic && !Zoomed);
  Enable(SC_MINIMIZE, !Iconic && (Style & WS_MINIMIZEBOX));
  Enable(SC_MAXIMIZE, (Style & WS_MAXIMIZEBOX) && !Zoomed);
  Enable(SC_RESTORE, Iconic || Zoomed);
  // A maximized window loses Move if it is a child or fills the work area in both dimensions; one
  // that is smaller in some direction can still be moved.
  Enable(SC_MOVE, !(Zoomed && (IsChildClassWindow(AWnd) || !IsSmallerThanScreen(AWnd))));
  SetMenuDefaultItem(ASysMenu, Iconic ? SC_RESTORE : SC_CLOSE, FALSE);
}

void cxModifySystemMenu(HMENU ASysMenu, HWND AWnd, bool AIsDialog, TBorderIcons ABorderIcons,
                        TWindowState /*AWindowState*/, bool ALockRepaint) {
  if (!ABorderIcons.Contains(biSystemMenu)) return;
  // Each disabling of redraw needs the matching call in the cleanup, or the window would stop
  // painting.
  if (ALockRepaint) SendMessageW(AWnd, WM_SETREDRAW, FALSE, 0);
  WithCleanup(
      [&] {
        if (AIsDialog) {
          DeleteMenu(ASysMenu, SC_TASKLIST, MF_BYCOMMAND);
          // Position 7 goes before 5, as removing 5 first would turn item 7 into item 6. Both go
          // before the deletions by command below, which would shift the positions too.
          DeleteMenu(ASysMenu, 7, MF_BYPOSITION);
          DeleteMenu(ASysMenu, 5, MF_BYPOSITION);
          for (UINT Item : {SC_MAXIMIZE, SC_MINIMIZE, SC_SIZE, SC_RESTORE}) DeleteMenu(ASysMenu, Item, MF_BYCOMMAND);
        }
        // Runs after the deletions, so the states and the default item are set on the final menu.
        SetupSystemMenuItems(AWnd, ASysMenu);
      },
      [&] {
        if (ALockRepaint) SendMessageW(AWnd, WM_SETREDRAW, TRUE, 0);
      });
}

void cxMoveMenuItems(HMENU ASource, HMENU ADest) {
  // Copying a menu onto itself would first delete the very items to be copied.
  if (ASource == ADest || !IsMenu(ASource) || !IsMenu(ADest)) return;
  while (GetMenuItemCount(ADest) > 0) DeleteMenu(ADest, 0, MF_BYPOSITION);
  const int Count = GetMenuItemCount(ASource);
  for (int I = 0; I < Count; ++I) {
    MENUITEMINFOW Item{};
    Item.cbSize = sizeof(Item);
    // MIIM_SUBMENU copies the handle, not the submenu: source and destination then share it, and
    // destroying either menu destroys it for both.
    Item.fMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_CHECKMARKS | MIIM_FTYPE | MIIM_DATA;
    if (!GetMenuItemInfoW(ASource, UINT(I), TRUE, &Item)) continue;
    InsertMenuItemW(ADest, UINT(I), TRUE, &Item);
    // The text, then the bitmap, each read and written on its own.
    MENUITEMINFOW Text{};
    Text.cbSize = sizeof(Text);
    Text.fMask = MIIM_STRING;
    // With no buffer given, this call just reports the length without the terminator. "Close"
    // gives 5, so the buffer gets 6 characters and cch is raised to 6 before the second call.
    // Separators report 0 and are skipped.
    if (GetMenuItemInfoW(ASource, UINT(I), TRUE, &Text) && Text.cch > 0) {
      std::wstring Buffer(Text.cch + 1, L'\0');
      Text.dwTypeData = Buffer.data();
      Text.cch += 1;
      if (GetMenuItemInfoW(ASource, UINT(I), TRUE, &Text)) SetMenuItemInfoW(ADest, UINT(I), TRUE, &Text);
    }
    MENUITEMINFOW Bitmap{};
    Bitmap.cbSize = sizeof(Bitmap);
    Bitmap.fMask = MIIM_BITMAP;
    if (GetMenuItemInfoW(ASource, UINT(I), TRUE, &Bitmap)) SetMenuItemInfoW(ADest, UINT(I), TRUE, &Bitmap);
  }
  // The caption's close button follows the menu's close item.
  EnableMenuItem(ADest, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
  EnableMenuItem(ADest, SC_CLOSE, MF_BYCOMMAND | MF_ENABLED);
}

// ---------------------------------------------------------------------------
// Message window
void TcxMessageWindow::Create() {
  inherited::Create();
  FHandle = AllocateHWnd(TWndMethod(this, &TcxMessageWindow::MainWndProc));
}

void TcxMessageWindow::Destroy() {
  DeallocateHWnd(FHandle);
  FHandle = nullptr;
  inherited::Destroy();
}

void TcxMessageWindow::MainWndProc(TMessage& Message) {
  try {
    // Windows calls this from its own code, and a C++ exception must not travel through that.
    // Derived classes override WndProc, not this method, and so stay covered.
    WndProc(Message);
  } catch (...) {
    HandleCallbackException(this);
  }
}

void TcxMessageWindow::WndProc(TMessage& Message) {
  Message.Result = DefWindowProcW(FHandle, Message.Msg, Message.WParam, Message.LParam);
}

// ---------------------------------------------------------------------------
// System controller
void TcxSystemController::Create() {
  inherited::Create();
  if (!IsDLL()) return;
  // Done after the inherited Create, because from here on any thread may post to this window's
  // handle. In an application nothing is hooked and FHooked stays false.
  FPrevWakeMainThread = ::WakeMainThread;
  ::WakeMainThread = TNotifyEvent(this, &TcxSystemController::WakeMainThread);
  FHooked = true;
}

void TcxSystemController::Destroy() {
  // The event is given back before the window goes, so that later wake-ups do not come to this
  // object.
  if (FHooked) ::WakeMainThread = FPrevWakeMainThread;
  FHooked = false;
  inherited::Destroy();
}

// PostMessageW returns without waiting for the GUI thread, so a worker holding a lock cannot
// deadlock here. The queued work runs later, when WndProc receives the message on the window's own
// thread.
void TcxSystemController::WakeMainThread(TObject* /*Sender*/) { PostMessageW(Handle(), DXM_SYNCHRONIZE, 0, 0); }

void TcxSystemController::WndProc(TMessage& Message) {
  if (Message.Msg == DXM_SYNCHRONIZE)
    CheckSynchronize();
  else
    inherited::WndProc(Message);
}

// ---------------------------------------------------------------------------
// System information
void TdxSystemInfo::Create() {
  inherited::Create();
  // The cache is keyed by the SPI_SET codes, since those are what WM_SETTINGCHANGE carries in
  // WParam; UpdateCache translates them to the matching SPI_GET request.
  UpdateCache(SPI_SETDROPSHADOW);
  UpdateCache(SPI_SETNONCLIENTMETRICS);
}

// The list holds plain pointers and does not own them: a listener has to be removed before it is
// freed. One added twice is notified twice and needs two removals.
void TdxSystemInfo::AddListener(IdxSystemInfoListener* AListener) { FListeners.push_back(AListener); }

void TdxSystemInfo::RemoveListener(IdxSystemInfoListener* AListener) {
  auto It = std::find(FListeners.begin(), FListeners.end(), AListener);
  if (It != FListeners.end()) FListeners.erase(It);
}

bool TdxSystemInfo::GetParameter(Cardinal AParameter, void* AValue) {
  UINT UIParam = 0;
  // Callers need not fill in cbSize; it is written here. AValue must point to the record that
  // belongs to AParameter, as its type is not checked. Parameters without a case of their own are
  // passed with a size of 0.
  if (AParameter == SPI_GETICONTITLELOGFONT) {
    UIParam = sizeof(LOGFONTW);
  } else if (AParameter == SPI_GETNONCLIENTMETRICS) {
    // Systems before Vista know the record without its last field.
    auto* Metrics = static_cast<NONCLIENTMETRICSW*>(AValue);
    // The offset of the last field equals the size of the older record, which those systems insist
    // on.
    Metrics->cbSize = IsWinVistaOrLater ? sizeof(NONCLIENTMETRICSW) : offsetof(NONCLIENTMETRICSW, iPaddedBorderWidth);
    UIParam = Metrics->cbSize;
  } else if (AParameter == SPI_GETANIMATION) {
    static_cast<ANIMATIONINFO*>(AValue)->cbSize = sizeof(ANIMATIONINFO);
    UIParam = sizeof(ANIMATIONINFO);
  }
  return SystemParametersInfoW(AParameter, UIParam, AValue, 0);
}

bool TdxSystemInfo::IsRemoteSession() const { return GetSystemMetrics(SM_REMOTESESSION) == 1; }

void TdxSystemInfo::UpdateCache(Cardinal AParameter) {
  if (AParameter == SPI_SETNONCLIENTMETRICS) {
    GetParameter(SPI_GETNONCLIENTMETRICS, &FNonClientMetrics);
  } else if (AParameter == SPI_SETDROPSHADOW) {
    BOOL Value = FALSE;
    // A failed query keeps the previous value.
    if (GetParameter(SPI_GETDROPSHADOW, &Value)) FIsDropShadow = Value != FALSE;
  }
}

void TdxSystemInfo::WndProc(TMessage& Message) {
  // A zero WParam names no system parameter, so there is nothing to refresh or pass on.
  if (Message.Msg != WM_SETTINGCHANGE || Message.WParam == 0) return inherited::WndProc(Message);
  const auto Parameter = Cardinal(Message.WParam);
  // Refreshed before the listeners run, so they already read the new values in Changed.
  UpdateCache(Parameter);
  // Over a copy: a listener may remove itself or another.
  const std::vector<IdxSystemInfoListener*> Listeners = FListeners;
  for (IdxSystemInfoListener* L : Listeners)
    if (std::find(FListeners.begin(), FListeners.end(), L) != FListeners.end()) L->Changed(Parameter);
  Message.Result = 0;
}

// ---------------------------------------------------------------------------
// Messages controller
void TdxMessagesController::Destroy() {
  // Gives a blocked window its own procedure back before the state needed to do so is gone.
  Unblock();
  inherited::Destroy();
}

bool TdxMessagesController::IsMessageInQueue(HWND AWnd, Cardinal AMessage) {
  MSG Msg;
  // Peeking for a window also finds messages of its children, hence the comparison of the handle.
  return PeekMessageW(&Msg, AWnd, AMessage, AMessage, PM_NOREMOVE) && Msg.hwnd == AWnd;
}

bool TdxMessagesController::KillMessages(HWND AWnd, Cardinal AMsgFilterMin, Cardinal AMsgFilterMax,
                                         bool AKillAllMessages) {
  if (AMsgFilterMax == 0) AMsgFilterMax = AMsgFilterMin;
  bool Result = false;
  MSG Msg;
  while (PeekMessageW(&Msg, AWnd, AMsgFilterMin, AMsgFilterMax, PM_REMOVE)) {
    // PeekMessageW returns WM_QUIT whatever the filter says. Without the break, the loop would
    // pick up the quit message it has just posted again. A quit message alone leaves the result
    // false.
    if (Msg.message == WM_QUIT) {
      PostQuitMessage(int(Msg.wParam));
      break;
    }
    Result = true;
    if (!AKillAllMessages) break;
  }
  return Result;
}

void TdxMessagesController::LockMessages(std::initializer_list<Cardinal> AMessages) {
  FLockedMessages.insert(FLockedMessages.end(), AMessages.begin(), AMessages.end());
}

void TdxMessagesController::UnlockMessages(std::initializer_list<Cardinal> AMessages) {
  for (Cardinal M : AMessages) {
    auto It = std::find(FLockedMessages.begin(), FLockedMessages.end(), M);
    // Removes one entry per number, so locks by different callers can nest. Unlocking a number
    // that is not locked does nothing.
    if (It != FLockedMessages.end()) FLockedMessages.erase(It);
  }
}

bool TdxMessagesController::IsMessageLocked(Cardinal AMessage) const {
  return std::find(FLockedMessages.begin(), FLockedMessages.end(), AMessage) != FLockedMessages.end();
}

void TdxMessagesController::BlockLockedMessage(HWND AHandle, Cardinal& AMessage) {
  if (!IsMessageLocked(AMessage)) return;
  // If another block is still active this throws, and AMessage then keeps its value.
  BlockMessage(AHandle);
  AMessage = 0;
}

void TdxMessagesController::BlockMessage(HWND AHandle) {
  // There is room for one saved procedure. A second block would overwrite it, and the first window
  // could not be restored.
  if (FOldWndProc) throw EdxException(u"dxLockMessage fails");
  FBlockedWnd = AHandle;
  FOldWndProc = dxSetWindowProc(AHandle, &BlockWndProc);
}

void TdxMessagesController::Unblock() {
  if (!FOldWndProc) return;
  // The window may have been destroyed, in which case there is nothing to restore but the state
  // must still be cleared for the next block.
  if (IsWindow(FBlockedWnd)) dxSetWindowProc(FBlockedWnd, FOldWndProc);
  FOldWndProc = nullptr;
  FBlockedWnd = nullptr;
}

LRESULT CALLBACK TdxMessagesController::BlockWndProc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  // A window procedure has no object pointer, so the state is found through the module's shared
  // instance. Without a controller, or for another window, the message gets default handling.
  TdxMessagesController* C = FMessagesController;
  WNDPROC Old = C ? C->FOldWndProc : nullptr;
  if (!Old || C->FBlockedWnd != AWnd) return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
  // Old was read beforehand because this clears FOldWndProc. The block therefore ends with the
  // first message to arrive, whatever its number.
  C->Unblock();
  // The window's own procedure must still see its end, or it would keep
  // bookkeeping for a window that is gone.
  if (AMsg == WM_NCDESTROY) return CallWindowProcW(Old, AWnd, AMsg, AWParam, ALParam);
  return 1;
}

// ---------------------------------------------------------------------------
// Module instances
TcxMessageWindow* cxMessageWindow() { return cxCreateOnFirstUse(FMessageWindow, FControlsHelpersFinalized); }
// Callers have to allow for a null result, since requests can still come while the module shuts
// down.
TdxSystemInfo* dxSystemInfo() { return cxCreateOnFirstUse(FSystemInfo, FControlsHelpersFinalized); }
TdxMessagesController* dxMessagesController() { return cxCreateOnFirstUse(FMessagesController, FControlsHelpersFinalized); }
TList* MouseTrackingTimerList() { return cxCreateOnFirstUse(FMouseTrackingTimerList, FControlsHelpersFinalized); }

namespace {
// Lets the instances be created again when the module is started once more after a shutdown.
void cxControlsHelpersInitialization() { FControlsHelpersFinalized = false; }

void cxControlsHelpersFinalization() {
  // Set before anything is freed, so that a destructor asking for one of these instances does not
  // create it anew.
  FControlsHelpersFinalized = true;
  FreeAndNil(FMouseTrackingTimerList);
  FreeAndNil(FMessagesController);
  FreeAndNil(FSystemInfo);
  FreeAndNil(FMessageWindow);
}
}  // namespace

const TdxModule cxControlsHelpersModule = {u"cxControlsHelpers", &cxControlsHelpersInitialization, &cxControlsHelpersFinalization};

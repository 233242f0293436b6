// The control canvas, graphic and custom controls, the hint window, drag
// objects and the drag loop, the mouse, capture, utility windows and the
// exception boundary shared by every callback.
#include "Controls.h"

#include "Forms.h"
#include "ImgList.h"

#include <algorithm>
#include <array>
#include <utility>

// ---------------------------------------------------------------------------
// Exception boundary.
namespace {
// The bare throw raises the exception in flight again so that its type picks the text. It works
// only inside a catch handler: with no active exception, a bare throw ends the program. The text
// of a std::exception is narrow and is read as UTF-8.
String CurrentExceptionText() {
  try {
    throw;
  } catch (Exception& E) {
    return E.Message();
  } catch (std::exception& E) {
    return UTF8ToString(E.what());
  } catch (...) {
    return u"Unknown exception";
  }
}
}  // namespace

// Call this only from within a catch block, since it throws the current exception again to sort it
// by type. EAbort ends quietly; the rest is reported. The outer try swallows whatever the
// reporting itself raises, because nothing may leave a noexcept function or unwind through a
// system callback.
void HandleCallbackException(TObject* Sender) noexcept {
  try {
    try {
      throw;
    } catch (EAbort&) {
      return;
    } catch (...) {
      if (Application) {
        Application->HandleException(Sender);
        return;
      }
      String Text = CurrentExceptionText();
      // Copies code units one by one. wchar_t is 16 bits wide on Windows, so surrogate pairs stay
      // intact.
      std::wstring W(Text.begin(), Text.end());
      MessageBoxW(nullptr, W.c_str(), L"Error", MB_OK | MB_ICONSTOP | MB_TASKMODAL);
    }
  } catch (...) {
  }
}

// A result of 0 can mean that there is no application window or that the message itself was
// answered with 0; callers can't tell the two apart.
LRESULT SendAppMessage(Cardinal Msg, WPARAM WParam, LPARAM LParam) {
  if (Application && Application->Handle()) return SendMessageW(Application->Handle(), Msg, WParam, LParam);
  return 0;
}

// ---------------------------------------------------------------------------
// Utility windows: a hidden window whose messages go to a method.
namespace {
// The method pointer lives in the window's user data. While it is null, during creation and after
// DeallocateHWnd has cleared it, messages get default processing. Once it is set, nothing here
// calls DefWindowProcW, so the method must do so for messages it does not handle.
LRESULT CALLBACK UtilWndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  auto* Method = reinterpret_cast<TWndMethod*>(GetWindowLongPtrW(Wnd, GWLP_USERDATA));
  if (!Method) return DefWindowProcW(Wnd, Msg, WParam, LParam);
  TMessage Message;
  Message.Msg = Msg;
  Message.WParam = WParam;
  Message.LParam = LParam;
  try {
    // A copy: the method may deallocate its own window.
    TWndMethod Call = *Method;
    Call(Message);
  } catch (...) {
    // No exception may pass into the system's dispatcher. The window then answers with whatever
    // result the message held when the method threw.
    HandleCallbackException(nullptr);
  }
  return Message.Result;
}
}  // namespace

// The class is registered the first time its name is asked for and reused afterwards. The name
// must therefore belong to this helper: a class registered with another window procedure would not
// read the stored method.
HWND AllocateClassWindow(const wchar_t* ClassName, DWORD Style, DWORD ExStyle, const TWndMethod& Method) {
  HINSTANCE Inst = GetModuleHandleW(nullptr);
  WNDCLASSW Cls{};
  if (!GetClassInfoW(Inst, ClassName, &Cls)) {
    Cls.lpfnWndProc = &UtilWndProc;
    Cls.hInstance = Inst;
    Cls.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    Cls.lpszClassName = ClassName;
    if (!RegisterClassW(&Cls)) throw EOutOfResources(SWindowClass);
  }
  HWND Wnd = CreateWindowExW(ExStyle, ClassName, L"", Style, 0, 0, 0, 0, nullptr, nullptr, Inst, nullptr);
  if (!Wnd) RaiseLastOSError();
  // The window owns this heap copy until DeallocateHWnd deletes it. It is stored after creation,
  // so WM_NCCREATE and WM_CREATE don't reach the method. An empty method leaves the window on
  // default processing.
  if (Method) SetWindowLongPtrW(Wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new TWndMethod(Method)));
  return Wnd;
}

HWND AllocateHWnd(const TWndMethod& Method) {
  return AllocateClassWindow(L"TPUtilWindow", WS_POPUP, WS_EX_TOOLWINDOW, Method);
}

void DeallocateHWnd(HWND Wnd) {
  if (!Wnd) return;
  auto* Method = reinterpret_cast<TWndMethod*>(GetWindowLongPtrW(Wnd, GWLP_USERDATA));
  // Cleared before DestroyWindow, so WM_DESTROY and WM_NCDESTROY take the default path instead of
  // entering an object that may be going away. The method is deleted last, when no message can
  // look it up.
  SetWindowLongPtrW(Wnd, GWLP_USERDATA, 0);
  DestroyWindow(Wnd);
  delete Method;
}

// ---------------------------------------------------------------------------
// Object instances: window procedures bound to methods, from a pool of
// distinct functions (no code is made at run time).
namespace {
// The limit on procedures bound at the same time. Each index costs one instantiated function and
// one slot, so a higher limit grows both the program and the table.
constexpr size_t InstanceCount = 1024;

struct TInstanceSlot {
  TWndMethod Method;
  bool Used = false;
};

// A local static is built on first use, so the table also works when static initialisers in other
// files ask for an instance.
std::array<TInstanceSlot, InstanceCount>& InstanceSlots() {
  static std::array<TInstanceSlot, InstanceCount> Slots;
  return Slots;
}

// The window handle is not passed on, so the method must know its own window. Default processing
// is also left to the method; an empty slot just returns the untouched result.
LRESULT CallInstance(size_t Index, UINT Msg, WPARAM WParam, LPARAM LParam) {
  TMessage Message;
  Message.Msg = Msg;
  Message.WParam = WParam;
  Message.LParam = LParam;
  try {
    // Copied first because the method may call FreeObjectInstance and so clear the very slot it is
    // running from.
    TWndMethod Call = InstanceSlots()[Index].Method;
    if (Call) Call(Message);
  } catch (...) {
    HandleCallbackException(nullptr);
  }
  return Message.Result;
}

// A window procedure receives no user pointer, so the function's own address carries the binding:
// InstanceProc<5> can only reach slot 5.
template <size_t I>
LRESULT CALLBACK InstanceProc(HWND, UINT Msg, WPARAM WParam, LPARAM LParam) {
  return CallInstance(I, Msg, WParam, LParam);
}

template <size_t... I>
constexpr std::array<WNDPROC, sizeof...(I)> MakeInstanceProcs(std::index_sequence<I...>) {
  return {&InstanceProc<I>...};
}

constexpr auto InstanceProcs = MakeInstanceProcs(std::make_index_sequence<InstanceCount>());
}  // namespace

// Takes the first free slot and returns the function of the same index. The slot stays taken until
// the pointer goes back to FreeObjectInstance; with all 1024 in use the call throws.
WNDPROC MakeObjectInstance(const TWndMethod& Method) {
  auto& Slots = InstanceSlots();
  for (size_t I = 0; I < InstanceCount; ++I)
    if (!Slots[I].Used) {
      Slots[I].Used = true;
      Slots[I].Method = Method;
      return InstanceProcs[I];
    }
  throw EOutOfResources(u"Out of system resources");
}

// Finds the slot by function address; null or a foreign pointer changes nothing. The fresh slot
// also drops the stored method and what it holds. Take the procedure off its window first, since a
// freed slot no longer handles messages.
void FreeObjectInstance(WNDPROC Proc) {
  for (size_t I = 0; I < InstanceCount; ++I)
    if (InstanceProcs[I] == Proc) {
      InstanceSlots()[I] = TInstanceSlot{};
      return;
    }
}

// ---------------------------------------------------------------------------
// Mouse capture of windowed and graphic controls.
namespace {
// The graphic control that has the capture in name while its parent's window holds the real one.
// It is null when a windowed control captures.
TControl* CaptureControl = nullptr;
}

// The system decides who has the capture. The remembered graphic control counts only while its
// parent is the capturing window, so a value left over after another window took the capture is
// ignored.
TControl* GetCaptureControl() {
  TControl* Result = FindControl(GetCapture());
  if (Result && CaptureControl && CaptureControl->Parent() == Result) Result = CaptureControl;
  return Result;
}

// The remembered control is cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once,
// so handlers of that message no longer see it. Null only releases; a graphic control without a
// parent has no window to capture with and ends up the same way.
void SetCaptureControl(TControl* Control) {
  CaptureControl = nullptr;
  ReleaseCapture();
  if (!Control) return;
  if (!Control->Is<TWinControl>()) {
    if (!Control->Parent()) return;
    CaptureControl = Control;
    Control = Control->Parent();
  }
  SetCapture(static_cast<TWinControl*>(Control)->Handle());
}

// ---------------------------------------------------------------------------
// TMouse
TMouse* Mouse = nullptr;

TPoint TMouse::CursorPos() const {
  POINT P{};
  GetCursorPos(&P);
  return Point(P.x, P.y);
}

void TMouse::SetCursorPos(const TPoint& P) { ::SetCursorPos(P.X, P.Y); }

void TMouse::SetCapture(HWND V) {
  if (V) ::SetCapture(V);
  else ReleaseCapture();
}

// A setting of one page per notch is reported as -1, and 3 stands in when the query fails. A
// setting of 0 passes through as 0.
Integer TMouse::WheelScrollLines() const {
  UINT Lines = 3;
  if (!SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &Lines, 0)) return 3;
  return Lines == WHEEL_PAGESCROLL ? -1 : Integer(Lines);
}

// ---------------------------------------------------------------------------
// TControlCanvas
namespace {
// Canvases that hold a DC obtained from their control. CreateHandle adds them and FreeHandle
// removes them; a canvas lent a DC by PaintWithCanvas is not listed for it.
std::vector<TControlCanvas*>& LiveCanvases() {
  static std::vector<TControlCanvas*> List;
  return List;
}
}  // namespace

// Giving the DC back also takes the canvas off the live list, which would otherwise keep a pointer
// to a destroyed object.
void TControlCanvas::Destroy() {
  FreeHandle();
  inherited::Destroy();
}

// The DC belongs to the old control's window, so it is given back before the control changes.
void TControlCanvas::SetControl(TControl* AControl) {
  if (FControl == AControl) return;
  FreeHandle();
  FControl = AControl;
}

// Without a control the canvas stays without a handle. FDeviceContext and FWindowHandle belong
// together: FreeHandle passes both to ReleaseDC.
void TControlCanvas::CreateHandle() {
  if (!FControl) return;
  if (!FDeviceContext) {
    FDeviceContext = FControl->GetDeviceContext(FWindowHandle);
    LiveCanvases().push_back(this);
  }
  SetHandle(FDeviceContext);
  UpdateTextFlags();
}

void TControlCanvas::FreeHandle() {
  // A null FDeviceContext means that any handle in use was not obtained here, so it is not passed
  // to ReleaseDC.
  if (!FDeviceContext) {
    inherited::FreeHandle();
    return;
  }
  HDC DC = FDeviceContext;
  // The member is cleared and the handle detached before the DC goes back, so the canvas never
  // refers to a released DC and a nested call takes the branch above.
  FDeviceContext = nullptr;
  SetHandle(nullptr);
  ReleaseDC(FWindowHandle, DC);
  auto& L = LiveCanvases();
  L.erase(std::remove(L.begin(), L.end(), this), L.end());
}

void TControlCanvas::UpdateTextFlags() {
  if (!FControl) return;
  if (FControl->UseRightToLeftReading()) SetTextFlags(TextFlags() | ETO_RTLREADING);
  else SetTextFlags(TextFlags() & ~Integer(ETO_RTLREADING));
}

void FreeDeviceContexts() {
  // Works on a copy because FreeHandle erases from the live list. Locked canvases are being drawn
  // on, so they keep their DC.
  std::vector<TControlCanvas*> L = LiveCanvases();
  for (TControlCanvas* C : L)
    if (C->LockCount() == 0) C->FreeHandle();
}

// The first id is 0x4E01. Ids are not taken back, so a late WM_TIMER of a stopped timer can't pass
// for a newer timer.
UINT_PTR AllocateTimerId() {
  static UINT_PTR Next = 0x4E00;
  return ++Next;
}

// Canvas must be a TControlCanvas, since the cast is unchecked. The lock keeps FreeDeviceContexts
// away while painting. The canvas gives up its own DC first, so the borrowed one is never mistaken
// for a DC it has to release.
void PaintWithCanvas(TCanvas* Canvas, HDC DC, const std::function<void()>& Paint) {
  auto* CC = static_cast<TControlCanvas*>(Canvas);
  CC->Lock();
  CC->FreeHandle();
  CC->SetHandle(DC);
  CC->UpdateTextFlags();
  // Runs even when Paint throws. The DC belongs to the caller and may be invalid later, so the
  // canvas must not keep it.
  TFinally Cleanup([&] {
    CC->SetHandle(nullptr);
    CC->Unlock();
  });
  Paint();
}

// ---------------------------------------------------------------------------
NV_MESSAGE_MAP(TGraphicControl) { M.On<&TGraphicControl::WMPaint>(WM_PAINT); }

void TGraphicControl::Create(TComponent* AOwner) {
  inherited::Create(AOwner);
  auto* C = New<TControlCanvas>();
  C->SetControl(this);
  FCanvas = C;
}

void TGraphicControl::Destroy() {
  // The capture goes first, or CaptureControl would go on pointing at the destroyed control. The
  // canvas follows before the inherited part because it refers back to this control.
  if (GetCaptureControl() == this) SetCaptureControl(nullptr);
  FreeAndNil(FCanvas);
  inherited::Destroy();
}

void TGraphicControl::WMPaint(TWMPaint& Message) {
  // A graphic control has no window of its own and draws on the DC that comes with the message;
  // without one there is nothing to paint on.
  if (!Message.DC) return;
  PaintWithCanvas(FCanvas, Message.DC, [this] { Paint(); });
}

void TCustomControl::Create(TComponent* AOwner) {
  inherited::Create(AOwner);
  auto* C = New<TControlCanvas>();
  C->SetControl(this);
  FCanvas = C;
}

void TCustomControl::Destroy() {
  FreeAndNil(FCanvas);
  inherited::Destroy();
}

void TCustomControl::PaintWindow(HDC DC) {
  PaintWithCanvas(FCanvas, DC, [this] { Paint(); });
}

// ---------------------------------------------------------------------------
// THintWindow
THintWindowClass HintWindowClass = ClassOf<THintWindow>();
// A variable, so the effect can be replaced; with null, ActivateHint shows the window without
// animation.
TAnimateWindowProc AnimateWindowProc = &AnimateWindow;

NV_MESSAGE_MAP(THintWindow) {
  M.On<&THintWindow::WMNCHitTest>(WM_NCHITTEST);
  M.On<&THintWindow::CMTextChanged>(CM_TEXTCHANGED);
}

void THintWindow::Create(TComponent* AOwner) {
  inherited::Create(AOwner);
  SetColor(clInfoBk);
  if (Screen) Font()->Assign(Screen->HintFont());
  // Set after Assign, which would otherwise overwrite the colour with that of the screen's hint
  // font.
  Font()->SetColor(clInfoText);
  FControlStyle -= csCaptureMouse;
  FControlStyle -= csClickEvents;
  SetVisible(false);
}

void THintWindow::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  // Replaces the inherited styles instead of adding to them. WS_EX_NOACTIVATE keeps a hint from
  // taking the focus from the window the user is working in.
  Params.Style = WS_POPUP | WS_BORDER;
  Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
  Params.WindowClass.style |= CS_SAVEBITS;
  Params.WndParent = ParentWindow() ? ParentWindow() : (Application ? Application->Handle() : nullptr);
}

// MaxWidth is where lines wrap; the result has the size really needed. The break and prefix flags
// must match those in Paint, or the text would wrap differently when drawn. Text measured at 100
// by 13 gives a rectangle of 106 by 15.
TRect THintWindow::CalcHintRect(Integer MaxWidth, const String& AHint, void*) {
  std::wstring Text(AHint.begin(), AHint.end());
  RECT R{0, 0, MaxWidth, 0};
  Canvas()->Font()->Assign(Font());
  DrawTextW(Canvas()->Handle(), Text.c_str(), -1, &R,
            DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX | DrawTextBiDiModeFlagsReadingOnly());
  return Rect(0, 0, R.right + 6, R.bottom + 2);
}

void THintWindow::ActivateHint(TRect Rect, const String& AHint) {
  SetCaption(AHint);
  // Kept on the monitor the hint starts on.
  HMONITOR Mon = MonitorFromPoint(POINT{Rect.Left, Rect.Top}, MONITOR_DEFAULTTONEAREST);
  MONITORINFO MI{};
  MI.cbSize = sizeof MI;
  if (GetMonitorInfoW(Mon, &MI)) {
    Integer W = RectWidth(Rect), H = RectHeight(Rect);
    // With a work area ending at 1920, a hint 200 wide at 1800 moves to 1720. The left and top
    // edges are checked last, so a hint larger than the monitor still shows its beginning.
    if (Rect.Left + W > MI.rcWork.right) Rect.Left = MI.rcWork.right - W;
    if (Rect.Left < MI.rcWork.left) Rect.Left = MI.rcWork.left;
    if (Rect.Top + H > MI.rcWork.bottom) Rect.Top = MI.rcWork.bottom - H;
    if (Rect.Top < MI.rcWork.top) Rect.Top = MI.rcWork.top;
    Rect.Right = Rect.Left + W;
    Rect.Bottom = Rect.Top + H;
  }
  HWND H = Handle();
  SetWindowPos(H, HWND_TOPMOST, Rect.Left, Rect.Top, RectWidth(Rect), RectHeight(Rect), SWP_NOACTIVATE);
  BOOL Animate = FALSE, Fade = FALSE;
  SystemParametersInfoW(SPI_GETTOOLTIPANIMATION, 0, &Animate, 0);
  SystemParametersInfoW(SPI_GETTOOLTIPFADE, 0, &Fade, 0);
  bool Shown = false;
  // The animation brings up a hidden window, so a visible hint skips it. Success is checked by
  // visibility as well as by the result; otherwise ShowWindow below does the work. Both paths
  // leave the active window alone.
  if (Animate && AnimateWindowProc && !IsWindowVisible(H))
    Shown = AnimateWindowProc(H, 100, Fade ? AW_BLEND : (AW_SLIDE | AW_VER_POSITIVE)) && IsWindowVisible(H);
  if (!Shown) ShowWindow(H, SW_SHOWNOACTIVATE);
  // A hint that was already visible may have new text, so all of it is repainted.
  InvalidateRect(H, nullptr, TRUE);
}

void THintWindow::ActivateHintData(TRect Rect, const String& AHint, void*) { ActivateHint(Rect, AHint); }

// Key presses, button presses, the wheel and a change of application count; mouse moves and key or
// button releases do not.
bool THintWindow::IsHintMsg(MSG& Msg) {
  switch (Msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_ACTIVATEAPP:
    case WM_MOUSEWHEEL:
      return true;
    default:
      return false;
  }
}

void THintWindow::Paint() {
  TRect R = ClientRect();
  Canvas()->Brush()->SetColor(Color());
  Canvas()->FillRect(R);
  Canvas()->Font()->Assign(Font());
  // A clear brush lets the text go over the fill without a background of its own. It is set back
  // to solid at the end.
  Canvas()->Brush()->SetStyle(bsClear);
  R.Left += 2;
  R.Top += 1;
  String Text = Caption();
  std::wstring W(Text.begin(), Text.end());
  RECT WR{R.Left, R.Top, R.Right, R.Bottom};
  DrawTextW(Canvas()->Handle(), W.c_str(), -1, &WR,
            DT_LEFT | DT_NOPREFIX | DT_WORDBREAK | DrawTextBiDiModeFlagsReadingOnly());
  Canvas()->Brush()->SetStyle(bsSolid);
}

// Makes the mouse fall through to the window of the same thread beneath, so the hint does not
// catch clicks.
void THintWindow::WMNCHitTest(TWMNCHitTest& Message) { Message.Result = HTTRANSPARENT; }

void THintWindow::CMTextChanged(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  Invalidate();
}

// ---------------------------------------------------------------------------
// Drag objects and the drag loop.
namespace {
// There is one drag at a time. A non-null Control marks it as running; BeginDrag sets it together
// with Object, and its Finish step clears both.
struct TDragState {
  TDragObject* Object = nullptr;
  TControl* Control = nullptr;
  bool OwnsObject = false;
  // EndDrag and CancelDrag only write this request; the loop in BeginDrag keeps running while it
  // is 0.
  Integer EndRequest = 0;  // 1: drop, 2: cancel
  // While the source makes its drag object, CancelDrag refuses the drag.
  bool Starting = false;
  bool StartCancelled = false;
};
TDragState Drag;
}  // namespace

TCursor TDragObject::GetDragCursor(bool Accepted, Integer, Integer) { return Accepted ? crDrag : crNoDrop; }

void TDragObject::HideDragImage() {
  if (TDragImageList* Images = GetDragImages()) Images->HideDragImage();
}

void TDragObject::ShowDragImage() {
  if (TDragImageList* Images = GetDragImages()) Images->ShowDragImage();
}

void TBaseDragControlObject::Create(TControl* AControl) {
  inherited::Create();
  FControl = AControl;
}

// A refused drop reports DragCanceled first and then ends with a null target, which is how the end
// handler can tell it from a drop.
void TBaseDragControlObject::Finished(TObject* Target, Integer X, Integer Y, bool Accepted) {
  if (!Accepted) FControl->DragCanceled();
  FControl->DoEndDrag(Accepted ? Target : nullptr, X, Y);
}

TCursor TDragControlObject::GetDragCursor(bool Accepted, Integer X, Integer Y) {
  return Accepted ? FControl->DragCursor() : inherited::GetDragCursor(Accepted, X, Y);
}

TDragImageList* TDragControlObject::GetDragImages() { return FControl->GetDragImages(); }

TDragObject* DragObject() { return Drag.Object; }

// Covers both phases: a running drag gets a cancel request, while during the start Object is still
// null and only StartCancelled can stop it.
void CancelDrag() {
  if (Drag.Object) Drag.EndRequest = 2;
  if (Drag.Starting) Drag.StartCancelled = true;
}

// Still false while BeginDrag waits for the mouse to pass the threshold, because Control is set
// only after that.
bool TControl::Dragging() const { return Drag.Control == this; }

void TControl::EndDrag(bool Drop) {
  if (Dragging()) Drag.EndRequest = Drop ? 1 : 2;
}

// Runs its own message loop and returns when the drag is over. It waits for the threshold unless
// Immediate is set, asks the source for a drag object, then follows the mouse until a drop or a
// cancel. A drag already running, or a control without a window to capture with, makes it return
// at once.
void TControl::BeginDrag(bool Immediate, Integer Threshold) {
  if (Drag.Control) return;
  if (Threshold < 0) Threshold = Mouse ? Mouse->DragThreshold() : 5;
  TWinControl* Host = Is<TWinControl>() ? static_cast<TWinControl*>(this) : FParent;
  if (!Host) return;
  POINT Start{};
  GetCursorPos(&Start);
  HWND CaptureWnd = Host->Handle();
  SetCapture(CaptureWnd);
  MSG Msg{};
  bool Quit = false;
  // The screen position a mouse message speaks of.
  auto MsgPos = [](const MSG& M) {
    // Coordinates are signed 16-bit values. Left of the primary monitor the low word may be
    // 0xFFF6, which must read as -10 and not 65526.
    POINT P{SmallInt(LOWORD(M.lParam)), SmallInt(HIWORD(M.lParam))};
    if (M.hwnd) ::ClientToScreen(M.hwnd, &P);
    return P;
  };
  auto Pump = [&](MSG& M) {
    if (M.message == WM_QUIT) {
      Quit = true;
      return;
    }
    TranslateMessage(&M);
    DispatchMessageW(&M);
  };
  // Until the mouse moves past the threshold, a release is a plain click.
  if (!Immediate) {
    bool Started = false;
    while (!Started && GetMessageW(&Msg, nullptr, 0, 0) > 0) {
      if (Msg.message == WM_MOUSEMOVE) {
        POINT P = MsgPos(Msg);
        // Either axis is enough. With a threshold of 5 and a start at (100, 100), (104, 103) still
        // waits and (105, 100) starts the drag.
        if (std::abs(P.x - Start.x) >= Threshold || std::abs(P.y - Start.y) >= Threshold) Started = true;
      } else if (Msg.message == WM_LBUTTONUP || Msg.message == WM_RBUTTONUP || Msg.message == WM_CANCELMODE ||
                 (Msg.message == WM_KEYDOWN && Msg.wParam == VK_ESCAPE) || GetCapture() != CaptureWnd) {
        // The capture is released before the message is passed on, so the window handles the
        // button release as an ordinary click. Key presses that end the wait, such as Escape, are
        // not passed on.
        if (GetCapture() == CaptureWnd) ReleaseCapture();
        if (Msg.message != WM_KEYDOWN) Pump(Msg);
        return;
      } else {
        Pump(Msg);
      }
      if (Quit) break;
    }
    if (!Started) {
      if (GetCapture() == CaptureWnd) ReleaseCapture();
      if (Quit) PostQuitMessage(0);
      return;
    }
  }
  TDragObject* Obj = nullptr;
  // The start handlers run user code, which may call CancelDrag before any drag object is known.
  Drag.Starting = true;
  Drag.StartCancelled = false;
  try {
    if (FDragKind == dkDock)
      DoStartDock(Obj);
    else
      DoStartDrag(Obj);
  } catch (...) {
    Drag.Starting = false;
    if (GetCapture() == CaptureWnd) ReleaseCapture();
    throw;
  }
  Drag.Starting = false;
  if (Drag.StartCancelled) {
    // The refused drag never gets to use the object, so it is freed here.
    if (Obj) Obj->Free();
    if (GetCapture() == CaptureWnd) ReleaseCapture();
    return;
  }
  Drag.OwnsObject = Obj == nullptr;
  if (!Obj) Obj = New<TDragControlObject>(this);
  Drag.Object = Obj;
  Drag.Control = this;
  // The previous drag left 1 or 2 here, which would end the new loop before its first message.
  Drag.EndRequest = 0;
  TControl* Target = nullptr;
  bool Accepted = false;
  // Handlers see the dragged control itself when the object merely wraps a control, and the drag
  // object otherwise.
  TObject* Source = Obj->Is<TBaseDragControlObject>() ? static_cast<TObject*>(this) : Obj;
  TPoint Pos = Point(Start.x, Start.y);
  // The drag image is locked to the desktop, so screen positions move it.
  TDragImageList* Images = Obj->GetDragImages();
  if (Images && !Images->BeginDrag(GetDesktopWindow(), Pos.X, Pos.Y)) Images = nullptr;
  // Image, drag state, capture and cursor are put back before any handler runs, so a handler that
  // opens a dialog finds the mouse free.
  auto Finish = [&](bool Dropped) {
    if (Images) Images->EndDrag();
    Drag.Object = nullptr;
    Drag.Control = nullptr;
    if (GetCapture() == CaptureWnd) ReleaseCapture();
    if (Screen) ::SetCursor(Screen->Cursors(crDefault));
    TPoint Local = Target ? Target->ScreenToClient(Pos) : Pos;
    if (Target && !Dropped) {
      bool Dummy = false;
      Target->DragOver(Source, Local.X, Local.Y, dsDragLeave, Dummy);
    }
    if (Dropped && Target && Accepted) Target->DragDrop(Source, Local.X, Local.Y);
    Obj->Dropped = Dropped && Accepted;
    // An object may free itself when told the drag finished.
    const bool ControlObject = Obj->Is<TBaseDragControlObject>();
    const bool FreeObject = Drag.OwnsObject || Obj->Instance();
    TControl* DropTarget = Obj->Dropped ? Target : nullptr;
    Obj->Finished(DropTarget, Local.X, Local.Y, Obj->Dropped);
    // Control-based objects already call DoEndDrag from Finished, so calling it for them here
    // would report the end twice.
    if (!ControlObject) DoEndDrag(DropTarget, Local.X, Local.Y);
    if (FreeObject) Obj->Free();
    if (Quit) PostQuitMessage(0);
  };
  // When the control under the mouse changes, the old one is told to leave before the new one is
  // entered. Accepted goes back to false each time, so a target has to agree again on every move.
  auto MoveTo = [&](const TPoint& P) {
    Pos = P;
    TControl* NewTarget = FindDragTarget(P, false);
    if (NewTarget != Target) {
      if (Target) {
        TPoint L = Target->ScreenToClient(P);
        bool Dummy = false;
        Target->DragOver(Source, L.X, L.Y, dsDragLeave, Dummy);
      }
      Target = NewTarget;
      Accepted = false;
      if (Target) {
        TPoint L = Target->ScreenToClient(P);
        Target->DragOver(Source, L.X, L.Y, dsDragEnter, Accepted);
      }
    } else if (Target) {
      TPoint L = Target->ScreenToClient(P);
      Accepted = false;
      Target->DragOver(Source, L.X, L.Y, dsDragMove, Accepted);
    }
    Obj->DragTarget = Target;
    Obj->DragPos = P;
    if (Images) {
      if (Target && Target->ControlStyle().Contains(csDisplayDragImage))
        Obj->ShowDragImage();
      else
        Obj->HideDragImage();
      Images->DragMove(P.X, P.Y);
    }
    // Windows sends no WM_SETCURSOR while the mouse is captured, so the cursor must be set by
    // hand.
    if (Screen) ::SetCursor(Screen->Cursors(Obj->GetDragCursor(Accepted, P.X, P.Y)));
  };
  try {
    // Gives the control under the starting point its enter call and sets the cursor before any
    // message arrives.
    MoveTo(Pos);
    while (Drag.EndRequest == 0) {
      if (GetMessageW(&Msg, nullptr, 0, 0) <= 0) {
        // GetMessageW has taken WM_QUIT off the queue; noting it lets Finish post it again for the
        // outer loop.
        Quit = true;
        Drag.EndRequest = 2;
        break;
      }
      switch (Msg.message) {
        case WM_MOUSEMOVE: {
          POINT P = MsgPos(Msg);
          MoveTo(Point(P.x, P.y));
          break;
        }
        case WM_LBUTTONUP: {
          POINT P = MsgPos(Msg);
          // Only the position is updated. Target and Accepted keep the answer given on the last
          // move.
          Pos = Point(P.x, P.y);
          Drag.EndRequest = 1;
          break;
        }
        case WM_RBUTTONDOWN:
        case WM_CANCELMODE:
          Drag.EndRequest = 2;
          break;
        case WM_KEYDOWN:
          if (Msg.wParam == VK_ESCAPE) Drag.EndRequest = 2;
          break;
        default:
          Pump(Msg);
          break;
      }
      // Once another window has the capture, the button release may never arrive here, so the drag
      // is cancelled. A drop already decided stands.
      if (GetCapture() != CaptureWnd && Drag.EndRequest == 0) Drag.EndRequest = 2;
    }
  } catch (...) {
    Drag.EndRequest = 2;
    // Ends the drag in full before the exception goes on, or the capture and the drag state would
    // stay set and block later drags.
    Finish(false);
    throw;
  }
  Finish(Drag.EndRequest == 1);
}

// TWinControl: the window of a control, its procedure, children, alignment,
// focus, keyboard routing, reflection and painting.
#include "Controls.h"

#include "Forms.h"
#include "Menus.h"

#include <algorithm>

namespace {
// The control whose window is being made: the first message the new window
// receives ties the two together, before WM_NCCREATE and WM_CREATE.
thread_local TWinControl* CreationControl = nullptr;
// Set by the default handling of a reflected (CN_) message nobody handled.
thread_local bool ReflectionUnhandled = false;
// Last control id given to a child window. One counter serves all parents, and WMMeasureItem finds
// a child again by this id.
Word NextChildId = 0;

HINSTANCE ModuleInstance() { return GetModuleHandleW(nullptr); }

bool IsWindowedControl(TControl* C) { return C->Is<TWinControl>(); }

// The form that sees a control's keys before the control does, if any.
TWinControl* KeyPreviewForm(TWinControl* Control) {
  TCustomForm* Form = GetParentForm(Control);
  // The form itself is excluded because DoKeyDown, DoKeyPress and DoKeyUp call the same method on
  // the form found here; a form that found itself would recurse without end.
  if (Form && Form != static_cast<TControl*>(Control) && Form->KeyPreview()) return Form;
  return nullptr;
}
}  // namespace

// ---------------------------------------------------------------------------
// The window procedure of every framework window.
LRESULT CALLBACK nvFrameworkWndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  // The window's user data holds its control. It is empty until the first message, which then
  // takes the control from CreationControl; a window with neither gets the system's default
  // handling.
  auto* Control = reinterpret_cast<TWinControl*>(GetWindowLongPtrW(Wnd, GWLP_USERDATA));
  if (!Control) {
    Control = CreationControl;
    if (!Control) return DefWindowProcW(Wnd, Msg, WParam, LParam);
    // Cleared before the message is handled, so that a window made from inside this one's creation
    // messages, such as a child, is not tied to this control.
    CreationControl = nullptr;
    Control->FHandle = Wnd;
    SetWindowLongPtrW(Wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(Control));
  }
  TMessage Message;
  Message.Msg = Msg;
  Message.WParam = WParam;
  Message.LParam = LParam;
  Message.Result = 0;
  Control->MainWndProc(Message);
  // WM_NCDESTROY is the last message of a window, so the link is cut only after the control has
  // handled it. The control's state is reset only if it still names this window, not another one
  // made since.
  if (Msg == WM_NCDESTROY) {
    SetWindowLongPtrW(Wnd, GWLP_USERDATA, 0);
    if (Control->FHandle == Wnd) {
      Control->FHandle = nullptr;
      Control->FShowing = false;
    }
  }
  return Message.Result;
}

// Function pointers that start out at the plain scroll bar calls of the system, so code calling
// through them works without any set-up.
TFlatSBSetScrollPos FlatSB_SetScrollPos = &SetScrollPos;
TFlatSBSetScrollInfo FlatSB_SetScrollInfo = &SetScrollInfo;

TWinControl* FindControl(HWND Handle) {
  // User data can hold anything in a window made by others, so it is read as a control only after
  // the process and the class's window procedure have been checked. The control must also still
  // name this window.
  if (!Handle || !IsWindow(Handle)) return nullptr;
  DWORD Pid = 0;
  GetWindowThreadProcessId(Handle, &Pid);
  if (Pid != GetCurrentProcessId()) return nullptr;
  if (reinterpret_cast<WNDPROC>(GetClassLongPtrW(Handle, GCLP_WNDPROC)) != &nvFrameworkWndProc) return nullptr;
  auto* C = reinterpret_cast<TWinControl*>(GetWindowLongPtrW(Handle, GWLP_USERDATA));
  return C && C->WindowHandle() == Handle ? C : nullptr;
}

TWinControl* FindNearestControl(HWND Handle) {
  // Climbs the parent chain, so a system window nested in a framework one, such as the edit inside
  // a combo box, leads to the control around it.
  for (HWND H = Handle; H; H = GetParent(H))
    if (TWinControl* C = FindControl(H)) return C;
  return nullptr;
}

TControl* FindVCLWindow(const TPoint& Pos) {
  return FindNearestControl(WindowFromPoint(POINT{Pos.X, Pos.Y}));
}

TControl* FindDragTarget(const TPoint& Pos, bool AllowDisabled) {
  TWinControl* Window = FindNearestControl(WindowFromPoint(POINT{Pos.X, Pos.Y}));
  if (!Window) return nullptr;
  // A child at the point wins over the window itself. ControlAtPos expects client coordinates,
  // hence the conversion from the screen.
  if (TControl* C = Window->ControlAtPos(Window->ScreenToClient(Pos), AllowDisabled)) return C;
  return Window;
}

// ---------------------------------------------------------------------------
NV_MESSAGE_MAP(TWinControl) {
  M.On<&TWinControl::WMPaint>(WM_PAINT);
  M.On<&TWinControl::WMEraseBkgnd>(WM_ERASEBKGND);
  M.On<&TWinControl::WMPrint>(WM_PRINT);
  M.On<&TWinControl::WMPrintClient>(WM_PRINTCLIENT);
  M.On<&TWinControl::WMCommand>(WM_COMMAND);
  M.On<&TWinControl::WMNotify>(WM_NOTIFY);
  M.On<&TWinControl::WMDrawItem>(WM_DRAWITEM);
  M.On<&TWinControl::WMMeasureItem>(WM_MEASUREITEM);
  // The seven colour messages have consecutive numbers, 0x132 to 0x138, so one loop covers them.
  // The loop further down does the same for their reflected forms.
  for (Cardinal Msg = WM_CTLCOLORMSGBOX; Msg <= WM_CTLCOLORSTATIC; ++Msg) M.On<&TWinControl::WMCtlColor>(Msg);
  M.On<&TWinControl::WMScroll>(WM_HSCROLL);
  M.On<&TWinControl::WMScroll>(WM_VSCROLL);
  M.On<&TWinControl::WMSetFocus>(WM_SETFOCUS);
  M.On<&TWinControl::WMKillFocus>(WM_KILLFOCUS);
  M.On<&TWinControl::WMKeyDown>(WM_KEYDOWN);
  M.On<&TWinControl::WMSysKeyDown>(WM_SYSKEYDOWN);
  M.On<&TWinControl::WMKeyUp>(WM_KEYUP);
  M.On<&TWinControl::WMSysKeyUp>(WM_SYSKEYUP);
  M.On<&TWinControl::WMChar>(WM_CHAR);
  M.On<&TWinControl::WMSize>(WM_SIZE);
  M.On<&TWinControl::WMMove>(WM_MOVE);
  M.On<&TWinControl::WMWindowPosChangedWin>(WM_WINDOWPOSCHANGED);
  M.On<&TWinControl::WMSetCursor>(WM_SETCURSOR);
  M.On<&TWinControl::WMContextMenuWin>(WM_CONTEXTMENU);
  M.On<&TWinControl::CNKeyDown>(CN_KEYDOWN);
  M.On<&TWinControl::CNKeyUp>(CN_KEYUP);
  M.On<&TWinControl::CNChar>(CN_CHAR);
  M.On<&TWinControl::CNSysKeyDown>(CN_SYSKEYDOWN);
  M.On<&TWinControl::CNSysChar>(CN_SYSCHAR);
  for (Cardinal Msg = CN_CTLCOLORMSGBOX; Msg <= CN_CTLCOLORSTATIC; ++Msg) M.On<&TWinControl::CNCtlColor>(Msg);
  M.On<&TWinControl::CMChildKey>(CM_CHILDKEY);
  M.On<&TWinControl::CMDialogKey>(CM_DIALOGKEY);
  M.On<&TWinControl::CMDialogChar>(CM_DIALOGCHAR);
  M.On<&TWinControl::CMFocusChanged>(CM_FOCUSCHANGED);
  M.On<&TWinControl::CMShowingChanged>(CM_SHOWINGCHANGED);
  M.On<&TWinControl::CMVisibleChangedWin>(CM_VISIBLECHANGED);
  M.On<&TWinControl::CMEnabledChangedWin>(CM_ENABLEDCHANGED);
  M.On<&TWinControl::CMColorChangedWin>(CM_COLORCHANGED);
  M.On<&TWinControl::WMGestureNotify>(WM_GESTURENOTIFY);
  M.On<&TWinControl::CMFontChangedWin>(CM_FONTCHANGED);
  M.On<&TWinControl::CMEnter>(CM_ENTER);
  M.On<&TWinControl::CMExit>(CM_EXIT);
  M.On<&TWinControl::CMRecreateWnd>(CM_RECREATEWND);
  M.On<&TWinControl::CMInvalidate>(CM_INVALIDATE);
  M.On<&TWinControl::CMSysColorChange>(CM_SYSCOLORCHANGE);
  M.On<&TWinControl::CMWinIniChange>(CM_WININICHANGE);
  M.On<&TWinControl::CMTabStopChanged>(CM_TABSTOPCHANGED);
  M.On<&TWinControl::CMBiDiModeChangedWin>(CM_BIDIMODECHANGED);
  M.On<&TWinControl::CMParentDoubleBufferedChanged>(CM_PARENTDOUBLEBUFFEREDCHANGED);
}

void TWinControl::Create(TComponent* AOwner) {
  inherited::Create(AOwner);
  // The brush carries the background colour for erasing and for CNCtlColor. CMColorChangedWin
  // keeps it in step with FColor.
  FBrush = New<TBrush>();
  FBrush->SetColor(FColor);
}

void TWinControl::Destroy() {
  // The order matters: the form lets go of the focus while the parent link still exists, the
  // windows go next, then the children, and the brush last because painting uses it.
  Destroying();
  if (FParent) RemoveFocus(true);
  if (FHandle) DestroyHandle();
  while (!FControls.empty()) {
    TControl* C = FControls.back();
    C->Free();
    // A freed child normally takes itself out of the list through its parent. This removes one
    // that did not, without which the loop would never end.
    if (!FControls.empty() && FControls.back() == C) FControls.pop_back();
  }
  FreeAndNil(FBrush);
  inherited::Destroy();
}

// --- the window ----------------------------------------------------------------
HWND TWinControl::Handle() {
  HandleNeeded();
  return FHandle;
}

void TWinControl::HandleNeeded() {
  if (FHandle) return;
  // The parent's window comes first, because CreateParams needs its handle for WndParent.
  if (FParent) FParent->HandleNeeded();
  CreateHandle();
}

void TWinControl::SetParentWindow(HWND V) {
  // A control with a framework parent takes its window from that parent, so a foreign parent
  // window is ignored then.
  if (FParent || FParentWindow == V) return;
  // Moving from one foreign parent to another keeps the window. When either side is null the
  // window is destroyed, and UpdateControlState makes a new one only if the control should show.
  if (FHandle && FParentWindow && V) {
    ::SetParent(FHandle, V);
    FParentWindow = V;
    return;
  }
  DestroyHandle();
  FParentWindow = V;
  UpdateControlState();
}

// Fills in the defaults that derived classes then adjust, normally after calling this one.
// CreateWnd reads the result once, so later changes to Enabled or TabStop go to the window through
// their own messages.
void TWinControl::CreateParams(TCreateParams& Params) {
  Params = TCreateParams{};
  Params.Caption = FText;
  Params.Style = WS_CHILD | WS_CLIPSIBLINGS;
  if (FControlStyle.Contains(csAcceptsControls)) {
    Params.Style |= WS_CLIPCHILDREN;
    Params.ExStyle |= WS_EX_CONTROLPARENT;
  }
  if (!Enabled()) Params.Style |= WS_DISABLED;
  if (FTabStop) Params.Style |= WS_TABSTOP;
  Params.X = FLeft;
  Params.Y = FTop;
  Params.Width = FWidth;
  Params.Height = FHeight;
  // Handle() creates the parent's window if need be. The result may be null, which CreateWnd
  // refuses for a child style.
  Params.WndParent = FParent ? FParent->Handle() : FParentWindow;
  Params.WindowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  Params.WindowClass.lpfnWndProc = DefWindowProcW;
  Params.WindowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  Params.WindowClass.hbrBackground = nullptr;
  Params.WindowClass.hInstance = ModuleInstance();
  // Each control class gets a window class of its own name, registered by CreateWnd on first use.
  Params.WinClassName = ClassName();
}

// Starts from a system class such as EDIT: its whole definition, window procedure included,
// replaces the one in Params. CreateWnd then saves that procedure as FDefWndProc, and
// DefaultHandler passes it the messages the control leaves alone.
void TWinControl::CreateSubClass(TCreateParams& Params, const wchar_t* ControlClassName) {
  constexpr UINT Dropped = CS_OWNDC | CS_CLASSDC | CS_PARENTDC | CS_GLOBALCLASS;
  WNDCLASSW Sys{};
  if (!GetClassInfoW(nullptr, ControlClassName, &Sys) && !GetClassInfoW(ModuleInstance(), ControlClassName, &Sys))
    throw EOutOfResources(SWindowClass);
  // The copied definition names the system's module as its instance. The class is registered for
  // this program, so the instance set by CreateParams is put back.
  HINSTANCE Inst = Params.WindowClass.hInstance;
  Params.WindowClass = Sys;
  Params.WindowClass.hInstance = Inst;
  // These styles concern sharing of device contexts and global registration, which must not carry
  // over to the program's private copy.
  Params.WindowClass.style &= ~Dropped;
  Params.WindowClass.lpszClassName = nullptr;
}

void TWinControl::CreateHandle() {
  if (FHandle) return;
  CreateWnd();
  // A new window starts on top of its siblings. This puts it at the place its index in FControls
  // calls for, which matters when it is made later than they are.
  if (FParent) SetWindowPos(FHandle, FParent->PrecedingWindow(this), 0, 0, 0, 0,
                            SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TWinControl::CreateWnd() {
  TCreateParams Params;
  CreateParams(Params);
  // Checked here because the system would refuse a child window without a parent with a far less
  // telling error.
  if (!Params.WndParent && (Params.Style & WS_CHILD)) throw EInvalidOperation(SParentRequired, {Name()});
  // The class's own procedure must be saved before lpfnWndProc is overwritten below, or messages
  // handed to the default would come back to the framework's procedure.
  FDefWndProc = Params.WindowClass.lpfnWndProc;
  std::wstring ClassNameW = StringToWide(Params.WinClassName);
  WNDCLASSW Existing{};
  bool Registered = GetClassInfoW(Params.WindowClass.hInstance, ClassNameW.c_str(), &Existing) != 0;
  // A class already registered with the framework's procedure is reused as it is, so changed class
  // styles in Params have no effect from the second window on. One registered with another
  // procedure is replaced.
  if (!Registered || Existing.lpfnWndProc != &nvFrameworkWndProc) {
    if (Registered) UnregisterClassW(ClassNameW.c_str(), Params.WindowClass.hInstance);
    Params.WindowClass.lpfnWndProc = &nvFrameworkWndProc;
    Params.WindowClass.lpszClassName = ClassNameW.c_str();
    if (!RegisterClassW(&Params.WindowClass)) throw EOutOfResources(SWindowClass);
  }
  CreationControl = this;
  {
    // Normally the first message has cleared this already. If creation fails before any message is
    // sent, a stale pointer would tie the next unrelated window on this thread to this control.
    TFinally Cleanup([&] { CreationControl = nullptr; });
    // The class look-up above leaves "class does not exist" behind; a window
    // refused without a code of its own must not report that.
    SetLastError(ERROR_SUCCESS);
    CreateWindowHandle(Params);
  }
  if (!FHandle) RaiseLastOSError();
  // A new window starts with the system font, so a control with a font object sends it on at once.
  if (FFont) SendMessageW(FHandle, WM_SETFONT, WPARAM(FFont->Handle()), 0);
}

void TWinControl::CreateWindowHandle(const TCreateParams& Params) {
  std::wstring Cls = StringToWide(Params.WinClassName), Cap = StringToWide(Params.Caption);
  HMENU Id = nullptr;
  if (Params.Style & WS_CHILD) {
    // The id is 16 bits wide and 0 is skipped: after 65535 the counter wraps to 0 and is set to 1.
    // Windows that are not children get a null menu handle instead.
    if (++NextChildId == 0) NextChildId = 1;
    Id = reinterpret_cast<HMENU>(UINT_PTR(NextChildId));
  }
  HWND H = CreateWindowExW(Params.ExStyle, Cls.c_str(), Cap.c_str(), Params.Style, Params.X, Params.Y,
                           Params.Width, Params.Height, Params.WndParent, Id, Params.WindowClass.hInstance,
                           Params.Param);
  // The first message has usually set FHandle already. On failure it is left alone, and CreateWnd
  // judges by FHandle whether there is a window.
  if (H) FHandle = H;
}

void TWinControl::DestroyHandle() {
  if (!FHandle) return;
  // Children go first, each through its own DestroyWnd, so that each can save its text. Destroying
  // only this window would take theirs away without that step.
  for (TControl* C : FControls)
    if (IsWindowedControl(C)) static_cast<TWinControl*>(C)->DestroyHandle();
  DestroyWnd();
}

void TWinControl::DestroyWnd() {
  if (!FHandle) return;
  // Text lives in the window of wrapped classes: keep it for the next window.
  FText = GetText();
  // The state flag tells handlers that run during destruction, such as WMWindowPosChangedWin, not
  // to read bounds from a window that is going away.
  WithControlState({csDestroyingHandle}, [&] { DestroyWindowHandle(); });
  FHandle = nullptr;
  FShowing = false;
}

void TWinControl::DestroyWindowHandle() {
  HWND H = FHandle;
  // The window may be gone already, for example because the system destroyed it together with its
  // parent, so the handle is tested first.
  if (H && IsWindow(H)) DestroyWindow(H);
  FHandle = nullptr;
}

void TWinControl::RecreateWnd() {
  // Without a window there is nothing to do: the next creation reads the current properties
  // anyway.
  if (FHandle) Perform(CM_RECREATEWND, 0, 0);
}

void TWinControl::CMRecreateWnd(TMessage&) {
  if (!FHandle) return;
  // Focus is asked for before the window goes, since destroying it moves the focus elsewhere.
  // Afterwards it returns only if UpdateControlState really made a new window.
  bool WasFocused = Focused();
  WithControlState({csRecreating}, [&] {
    DestroyHandle();
    UpdateControlState();
  });
  if (WasFocused && FHandle) ::SetFocus(FHandle);
}

void TWinControl::MainWndProc(TMessage& Message) {
  // An exception must not unwind through the system code that called the window procedure, so it
  // ends here and goes to the application's handling.
  try {
    // WindowProc, when assigned, takes the message in place of WndProc. The route is copied to a
    // local, so a handler that reassigns WindowProc does not disturb the call under way.
    TWndMethod Route = WindowProc;
    if (Route) Route(Message);
    else WndProc(Message);
  } catch (...) {
    HandleCallbackException(this);
  }
  FreeDeviceContexts();
}

// The end of the line for messages nobody handled. The framework's own CM_ and CN_ numbers stop
// here with result 0, as they mean nothing to a window class.
void TWinControl::DefaultHandler(TMessage& Message) {
  if (Message.Msg >= CM_BASE && Message.Msg <= CM_BASE + 0xFF) {
    Message.Result = 0;
    return;
  }
  // The span of 0x400 numbers covers a reflected form of each system message below WM_USER. The
  // flag tells ReflectToChild that no handler took the message, which a result of 0 alone could
  // not show.
  if (Message.Msg >= CN_BASE && Message.Msg <= CN_BASE + 0x3FF) {
    ReflectionUnhandled = true;
    Message.Result = 0;
    return;
  }
  if (!FHandle) {
    inherited::DefaultHandler(Message);
    return;
  }
  // For a wrapped system class this is the saved class procedure, so an EDIT still behaves as one.
  // CallWindowProcW is used because such a pointer may be a handle and not a plain address.
  WNDPROC Proc = FDefWndProc ? FDefWndProc : DefWindowProcW;
  Message.Result = CallWindowProcW(Proc, FHandle, Message.Msg, Message.WParam, Message.LParam);
}

void TWinControl::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_SETFOCUS: {
      TCustomForm* Form = GetParentForm(this);
      // The form may refuse the focus change; the message is then dropped and neither the control
      // nor its window class sees it.
      if (Form && Form != static_cast<TControl*>(this) && !Form->SetFocusedControl(this)) return;
      break;
    }
    case WM_KILLFOCUS:
      // While the focus is being moved by the framework itself, the loss is not reported.
      if (FControlState.Contains(csFocusing)) return;
      break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
      // Graphic children have no window, so their mouse messages arrive here and are passed on
      // before this control handles them.
      if (IsControlMouseMsg(reinterpret_cast<TWMMouse&>(Message))) {
        // Keeps activation and the like for the window under a graphic child.
        if (Message.Result == 0 && FHandle) DefWindowProcW(FHandle, Message.Msg, Message.WParam, Message.LParam);
        return;
      }
      break;
    case WM_CANCELMODE: {
      TControl* Capture = GetCaptureControl();
      // A captured graphic child cannot be told by the system that its capture is cancelled, so
      // its parent passes the message on.
      if (Capture && Capture != this && Capture->Parent() == this) Capture->Perform(WM_CANCELMODE, 0, 0);
      break;
    }
    default:
      break;
  }
  inherited::WndProc(Message);
}

// Finds the windowless child a mouse message belongs to and sends it there. While this window
// holds the capture only the capturing child counts, wherever the mouse is; otherwise the child
// under the point gets it.
bool TWinControl::IsControlMouseMsg(TWMMouse& Message) {
  TControl* Control = nullptr;
  if (FHandle && GetCapture() == FHandle) {
    TControl* C = GetCaptureControl();
    if (C && C != this && C->Parent() == this) Control = C;
  } else {
    Control = ControlAtPos(Point(Message.XPos, Message.YPos), false);
  }
  if (!Control) return false;
  // Positions become relative to the child: (120, 45) on a child at (100, 40) arrives as (20, 5).
  // The Word casts keep the low 16 bits, so a negative offset during a drag survives when read
  // back as signed.
  LPARAM L = MAKELPARAM(Word(Message.XPos - Control->Left()), Word(Message.YPos - Control->Top()));
  Message.Result = Control->Perform(Message.Msg, WPARAM(Message.Keys), L);
  return true;
}

// --- showing -----------------------------------------------------------------
void TWinControl::UpdateShowing(bool ParentShowing) {
  bool ShowControl = ParentShowing && FVisible && !FControlState.Contains(csReadingState) &&
                     !FComponentState.Contains(csDestroying);
  if (ShowControl) {
    if (!FHandle) CreateHandle();
    // Children are shown before this control, so that it appears with its contents in place. The
    // list size is read on each turn because handlers may add or remove children.
    for (size_t I = 0; I < FControls.size(); ++I)
      if (IsWindowedControl(FControls[I])) static_cast<TWinControl*>(FControls[I])->UpdateShowing(true);
  }
  if (FHandle && FShowing != ShowControl) {
    FShowing = ShowControl;
    try {
      Perform(CM_SHOWINGCHANGED, 0, 0);
    } catch (...) {
      // The flag is set before the message since CMShowingChanged reads it. If a handler throws it
      // is turned back, so that a later update tries again.
      FShowing = !ShowControl;
      throw;
    }
  }
  // When hiding, this control goes first and its children after it, the reverse of showing.
  if (!ShowControl)
    for (size_t I = 0; I < FControls.size(); ++I)
      if (IsWindowedControl(FControls[I])) static_cast<TWinControl*>(FControls[I])->UpdateShowing(false);
}

void TWinControl::UpdateControlState() {
  // Walks up to the root and gives up at the first ancestor that is not showing; that ancestor's
  // own UpdateShowing will reach this control later. A root that is neither a form nor placed in a
  // foreign window has nothing to be shown in.
  TWinControl* Control = this;
  while (Control->FParent) {
    Control = Control->FParent;
    if (!Control->FShowing) return;
  }
  if (Control->Is<TCustomForm>() || Control->FParentWindow) UpdateShowing();
}

void TWinControl::CMShowingChanged(TMessage&) {
  // Shows or hides without activating or changing the z order, so that making a control visible
  // does not take the focus or jump above its siblings.
  SetWindowPos(FHandle, nullptr, 0, 0, 0, 0,
               SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE |
                   (FShowing ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

void TWinControl::CMVisibleChangedWin(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  // The form has to let go of a focused control before its window is hidden.
  if (!FVisible && FParent) RemoveFocus(false);
  UpdateControlState();
}

// --- children ----------------------------------------------------------------
TControl* TWinControl::Controls(Integer Index) const {
  if (Index < 0 || Index >= ControlCount()) TList::Error(SListIndexError, Index);
  return FControls[size_t(Index)];
}

Integer TWinControl::IndexOfControl(TControl* AControl) const {
  auto It = std::find(FControls.begin(), FControls.end(), AControl);
  return It == FControls.end() ? -1 : Integer(It - FControls.begin());
}

void TWinControl::InsertControl(TControl* AControl) {
  // The new parent may refuse the child before anything changes.
  AControl->ValidateContainer(this);
  // The list change is announced before the child is in the list, and CM_CONTROLCHANGE after
  // everything is set up. RemoveControl sends the two in the opposite order.
  Perform(CM_CONTROLLISTCHANGE, WPARAM(AControl), 1);
  FControls.push_back(AControl);
  if (IsWindowedControl(AControl)) FTabList.push_back(static_cast<TWinControl*>(AControl));
  AControl->FParent = this;
  // Counts the children that take part in layout, so that AlignControls can return early when
  // there are none. RemoveControl takes the same child out of the count again.
  if (AControl->LaidOut()) ++FLaidOutCount;
  // A child being read from a stream has incomplete properties. Its Loaded brings it on screen
  // later, so nothing is inherited, aligned or shown yet.
  if (!AControl->ComponentState().Contains(csReading)) {
    AControl->Perform(CM_PARENTCOLORCHANGED, 0, 0);
    AControl->Perform(CM_PARENTFONTCHANGED, 0, 0);
    AControl->Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
    AControl->Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
    if (IsWindowedControl(AControl)) {
      AControl->Perform(CM_PARENTCTL3DCHANGED, 0, 0);
      static_cast<TWinControl*>(AControl)->UpdateControlState();
    } else if (FHandle) {
      AControl->Invalidate();
    }
    AControl->UpdateAnchorRules();
    AlignControl(AControl);
  }
  Perform(CM_CONTROLCHANGE, WPARAM(AControl), 1);
}

void TWinControl::RemoveControl(TControl* AControl) {
  // Focus and window are given up while the child still has its parent, as both steps need the
  // link: the first finds the form through it.
  Perform(CM_CONTROLCHANGE, WPARAM(AControl), 0);
  if (IsWindowedControl(AControl)) {
    auto* W = static_cast<TWinControl*>(AControl);
    W->RemoveFocus(true);
    W->DestroyHandle();
  } else if (FHandle) {
    // A graphic child leaves its picture on the parent, so its area is invalidated while its
    // position can still be worked out.
    AControl->InvalidateControl(AControl->Visible(), false);
  }
  EraseFromBack(FControls, AControl);
  EraseFromBack(FTabList, AControl);
  if (AControl->LaidOut()) --FLaidOutCount;
  AControl->FParent = nullptr;
  Perform(CM_CONTROLLISTCHANGE, WPARAM(AControl), 0);
  // The space the child held is shared out among the remaining aligned children.
  Realign();
}

void TWinControl::Broadcast(TMessage& Message) {
  // Sends one message to the children in turn until one leaves a nonzero result; that is how a
  // dialog key stops at the control that uses it. Going by index allows handlers to change the
  // list.
  for (size_t I = 0; I < FControls.size(); ++I) {
    TControl* C = FControls[I];
    TWndMethod Route = C->WindowProc;
    if (Route) Route(Message);
    else C->WndProc(Message);
    if (Message.Result != 0) return;
  }
}

TControl* TWinControl::ControlAtPos(const TPoint& Pos, bool AllowDisabled, bool AllowWinControls, bool AllLevels) {
  // Later entries lie on top, so the search runs from the end and the first hit is the topmost
  // control.
  for (size_t I = FControls.size(); I-- > 0;) {
    TControl* C = FControls[I];
    bool Windowed = IsWindowedControl(C);
    if (Windowed && !AllowWinControls) continue;
    if (!C->Visible() || (!C->Enabled() && !AllowDisabled)) continue;
    if (!PtInRect(C->BoundsRect(), Pos)) continue;
    TPoint Local = Point(Pos.X - C->Left(), Pos.Y - C->Top());
    // A control can answer 0 to be passed over at this point, for instance where it is
    // transparent; the search then goes on below it.
    if (C->Perform(CM_HITTEST, 0, MAKELPARAM(Word(Local.X), Word(Local.Y))) == 0) continue;
    // With AllLevels the search goes down into windowed children using their own coordinates. If
    // nothing inside matches, the child itself is the result.
    if (AllLevels && Windowed)
      if (TControl* Inner = static_cast<TWinControl*>(C)->ControlAtPos(Local, AllowDisabled, true, true)) return Inner;
    return C;
  }
  return nullptr;
}

bool TWinControl::ContainsControl(TControl* Control) const {
  while (Control && Control != this) Control = Control->Parent();
  // The walk up also ends at once when Control is this object, so a control contains itself. A
  // null Control gives false.
  return Control != nullptr;
}

TControl* TWinControl::FindChildControl(const String& ControlName) const {
  for (TControl* C : FControls)
    if (SameText(C->Name(), ControlName)) return C;
  return nullptr;
}

// Reports only the children owned by Root; those owned by another component are left out.
void TWinControl::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  for (TControl* C : FControls)
    if (C->Owner() == Root) Proc(C);
}

void TWinControl::SetChildOrder(TComponent* Child, Integer Order) {
  if (auto* C = dynamic_cast<TControl*>(Child)) SetControlIndex(C, Order);
}

void TWinControl::SetControlIndex(TControl* AControl, Integer Index) {
  Integer Cur = IndexOfControl(AControl);
  if (Cur < 0) return;
  // An index out of range is brought to the nearest end: with four children, 9 becomes 3, the top
  // of the z order.
  Index = std::clamp(Index, 0, ControlCount() - 1);
  if (Cur == Index) return;
  FControls.erase(FControls.begin() + Cur);
  FControls.insert(FControls.begin() + Index, AControl);
  // The order in the list is the z order. Windowed children pass it on to the system, while a
  // graphic one only needs painting again.
  if (IsWindowedControl(AControl)) SyncChildZOrder(static_cast<TWinControl*>(AControl));
  else AControl->Invalidate();
}

void TWinControl::SyncChildZOrder(TWinControl* Child) {
  if (Child->FHandle)
    SetWindowPos(Child->FHandle, PrecedingWindow(Child), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Gives the window that Control goes directly beneath: the nearest later sibling that has one.
// With children A, B and C, where B has no window, the answer for A is C's window. With none
// above, it is HWND_TOP.
HWND TWinControl::PrecedingWindow(TWinControl* Control) const {
  Integer I = IndexOfControl(Control);
  for (size_t J = size_t(I) + 1; I >= 0 && J < FControls.size(); ++J)
    if (IsWindowedControl(FControls[J]) && static_cast<TWinControl*>(FControls[J])->FHandle)
      return static_cast<TWinControl*>(FControls[J])->FHandle;
  return HWND_TOP;
}

void TWinControl::SetZOrder(bool TopMost) {
  if (FParent) {
    // The last index is the front and 0 the back. Only a control without a framework parent talks
    // to the system directly.
    FParent->SetControlIndex(this, TopMost ? FParent->ControlCount() - 1 : 0);
    return;
  }
  if (FHandle)
    SetWindowPos(FHandle, TopMost ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TWinControl::SetZOrderPosition(Integer Position) {
  if (FParent) FParent->SetControlIndex(this, Position);
}

// --- layout ------------------------------------------------------------------
void TWinControl::DisableAlign() { ++FAlignLevel; }

void TWinControl::EnableAlign() {
  // Calls nest, and only the outermost one realigns, and then only if a request came in meanwhile.
  // Each DisableAlign therefore needs exactly one EnableAlign, also when an exception is thrown.
  if (--FAlignLevel == 0 && FControlState.Contains(csAlignmentNeeded)) Realign();
}

void TWinControl::Realign() { AlignControl(nullptr); }

void TWinControl::AlignControl(TControl* AControl) {
  if (FComponentState.Contains(csDestroying)) return;
  // The request is remembered and made up for by EnableAlign or, after loading, by Loaded.
  if (FAlignLevel != 0 || FComponentState.Contains(csLoading)) {
    FControlState += csAlignmentNeeded;
    return;
  }
  DisableAlign();
  bool WasRealigning = FRealigning;
  FRealigning = true;
  // Moving children below makes each of them ask for alignment again, which the raised level turns
  // into a mere flag. The flag is dropped before EnableAlign, or that call would realign once more
  // without end.
  TFinally Cleanup([&] {
    FRealigning = WasRealigning;
    FControlState -= csAlignmentNeeded;
    EnableAlign();
  });
  TRect R = GetClientRect();
  AlignControls(AControl, R);
}

void TWinControl::AdjustClientRect(TRect& Rect) {
  // Takes the border off each side: a 200 by 100 client area with a border of 5 leaves 5, 5, 195,
  // 95.
  Rect.Left += FBorderWidth;
  Rect.Top += FBorderWidth;
  Rect.Right -= FBorderWidth;
  Rect.Bottom -= FBorderWidth;
}

// Places the children inside Rect and shrinks it as aligned ones take their share; on return it
// holds what is left. The anchored children are measured against the full client area, not the
// reduced one.
void TWinControl::AlignControls(TControl* AControl, TRect& Rect) {
  // Plain children stay where they are: with none other, nothing is visited.
  if (FLaidOutCount == 0) {
    AdjustClientRect(Rect);
    return;
  }
  TRect Client = GetClientRect();
  Integer PW = RectWidth(Client), PH = RectHeight(Client);
  // Anchored controls first: they keep their distances to the edges.
  for (size_t I = 0; I < FControls.size(); ++I) {
    TControl* C = FControls[I];
    if (C->FAlign != alNone) continue;
    // Left and top anchors mean a fixed position, so there is nothing to move. The remembered
    // distances are marked stale in case the anchors change later.
    if (C->FAnchors == TAnchors{akLeft, akTop}) {
      C->FAnchorsValid = false;
      continue;
    }
    C->AnchorToParent(PW, PH);
  }
  AdjustClientRect(Rect);
  // Lists the visible children of one alignment from the outer edge inwards. Bottom edges at 100
  // and 80 give the keys -100 and -80, so the lower control comes first and stays outermost.
  auto AlignedOf = [&](TAlign A) {
    std::vector<TControl*> L;
    for (TControl* C : FControls)
      if (C->FAlign == A && C->FVisible) L.push_back(C);
    auto Key = [A, AControl](TControl* C) {
      switch (A) {
        case alTop: return C->FTop;
        case alBottom: return -(C->FTop + C->FHeight);
        case alLeft: return C->FLeft;
        case alRight: return -(C->FLeft + C->FWidth);
        default: return 0;
      }
      (void)AControl;
    };
    // The sort has to be stable: children with equal positions keep their list order and do not
    // swap places from one layout to the next.
    std::stable_sort(L.begin(), L.end(), [&](TControl* X, TControl* Y) { return Key(X) < Key(Y); });
    return L;
  };
  // The fixed order decides the corners. In a client area of 200 by 100, a top child 20 high gets
  // the full width, a left child 50 wide then gets 0, 20 with a height of 80, and a client child
  // gets 50, 20, 150 by 80.
  for (TAlign A : {alTop, alBottom, alLeft, alRight, alClient}) {
    for (TControl* C : AlignedOf(A)) {
      Integer ML = 0, MT = 0, MR = 0, MB = 0;
      if (C->FAlignWithMargins) {
        ML = C->FMargins->Left();
        MT = C->FMargins->Top();
        MR = C->FMargins->Right();
        MB = C->FMargins->Bottom();
      }
      Integer L = C->FLeft, T = C->FTop, W = C->FWidth, H = C->FHeight;
      // Margins can exceed the space left, in which case the size is held at 0 and does not turn
      // negative.
      Integer RW = std::max(0, RectWidth(Rect) - ML - MR), RH = std::max(0, RectHeight(Rect) - MT - MB);
      switch (A) {
        case alTop:
          L = Rect.Left + ML, T = Rect.Top + MT, W = RW;
          break;
        case alBottom:
          L = Rect.Left + ML, T = Rect.Bottom - MB - H, W = RW;
          break;
        case alLeft:
          L = Rect.Left + ML, T = Rect.Top + MT, H = RH;
          break;
        case alRight:
          L = Rect.Right - MR - W, T = Rect.Top + MT, H = RH;
          break;
        default:
          L = Rect.Left + ML, T = Rect.Top + MT, W = RW, H = RH;
          break;
      }
      C->SetBounds(L, T, W, H);
      switch (A) {
        // Uses the height the child has now and not the one asked for, since SetBounds may refuse
        // a size. A child 20 high with margins of 3 moves the top edge down by 26. Client children
        // take nothing, so several of them share the same area.
        case alTop: Rect.Top += C->FHeight + MT + MB; break;
        case alBottom: Rect.Bottom -= C->FHeight + MT + MB; break;
        case alLeft: Rect.Left += C->FWidth + ML + MR; break;
        case alRight: Rect.Right -= C->FWidth + ML + MR; break;
        default: break;
      }
    }
  }
}

void TWinControl::SetBorderWidth(Integer V) {
  if (FBorderWidth == V) return;
  FBorderWidth = V;
  Realign();
  Invalidate();
}

TRect TWinControl::GetClientRect() {
  // The window's answer leaves out frame and scroll bars, which the stored bounds do not know
  // about.
  if (FHandle) {
    RECT R{};
    ::GetClientRect(FHandle, &R);
    return Rect(R.left, R.top, R.right, R.bottom);
  }
  return inherited::GetClientRect();
}

TPoint TWinControl::ClientOrigin() {
  // Handle() creates the window if there is none, because a screen position exists only for a real
  // one.
  POINT P{0, 0};
  ::ClientToScreen(Handle(), &P);
  return Point(P.x, P.y);
}

void TWinControl::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  // CheckNewSize may adjust the size through its arguments or refuse it, so the comparison with
  // the present bounds comes after it.
  if (!CheckNewSize(AWidth, AHeight)) return;
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  // Children keep their distances to the edges this control had so far.
  for (TControl* C : FControls)
    if (!C->FAnchorsValid && C->FAlign == alNone && !(C->FAnchors == TAnchors{akLeft, akTop})) {
      TRect R = GetClientRect();
      C->AnchorToParent(RectWidth(R), RectHeight(R));
    }
  bool Sized = AWidth != FWidth || AHeight != FHeight;
  // With a window the fields are not set here: the messages that SetWindowPos causes run
  // UpdateBounds, which records what the system really granted. Without one, or while minimized,
  // the fields are set directly and the work of WMSize is done by hand.
  if (FHandle && !IsIconic(FHandle)) {
    SetWindowPos(FHandle, nullptr, ALeft, ATop, AWidth, AHeight, SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    if (Sized) {
      Realign();
      if (!FComponentState.Contains(csLoading)) Resize();
    }
  }
  UpdateAnchorRules();
  RequestAlign();
}

void TWinControl::UpdateBounds() {
  RECT R{};
  GetWindowRect(FHandle, &R);
  // GetWindowRect speaks in screen coordinates. A child window's position is kept relative to its
  // parent's client area, so both corners are converted; other windows keep screen positions.
  if (GetWindowLongW(FHandle, GWL_STYLE) & WS_CHILD) {
    HWND P = GetParent(FHandle);
    if (P) MapWindowPoints(HWND_DESKTOP, P, reinterpret_cast<POINT*>(&R), 2);
  }
  FLeft = R.left;
  FTop = R.top;
  FWidth = R.right - R.left;
  FHeight = R.bottom - R.top;
}

void TWinControl::ChangeScale(Integer M, Integer D) {
  // Scaling changes many bounds one after another. Layout waits until all children and this
  // control have their new sizes, so that no step works with a mixture.
  DisableAlign();
  TFinally Cleanup([&] { EnableAlign(); });
  ScaleControls(M, D);
  inherited::ChangeScale(M, D);
}

void TWinControl::ScaleControls(Integer M, Integer D) {
  // M and D are the multiplier and divisor, handed down unchanged so that the whole tree is scaled
  // alike.
  for (TControl* C : FControls) C->ChangeScale(M, D);
}

void TWinControl::Loaded() {
  inherited::Loaded();
  // Makes up for the layout that AlignControl put off while csLoading was set.
  Realign();
  // A control read into a showing parent (or a form stored visible) shows now.
  UpdateControlState();
}

void TWinControl::ReadState(TReader* Reader) {
  // Alignment waits until all children have been read. The catch block lowers the level again, or
  // a failed read would leave layout switched off for good.
  DisableAlign();
  try {
    inherited::ReadState(Reader);
  } catch (...) {
    EnableAlign();
    throw;
  }
  // Tab order as stored: the values refer to the final set of siblings.
  std::vector<TWinControl*> Placed(FTabList.size(), nullptr), Rest;
  // Each child claims the slot it was stored with; bad or repeated values go to Rest. Stored
  // orders 2, 0 and 0 put the first child in slot 2, the second in slot 0 and the third in Rest.
  for (TWinControl* C : FTabList) {
    Integer O = C->FLoadedTabOrder;
    if (O >= 0 && size_t(O) < Placed.size() && !Placed[size_t(O)]) Placed[size_t(O)] = C;
    else Rest.push_back(C);
    C->FLoadedTabOrder = -1;
  }
  size_t Next = 0;
  // Every child is either in a slot or in Rest, so there are exactly as many free slots as waiting
  // children and Next cannot run past the end.
  for (auto& Slot : Placed)
    if (!Slot) Slot = Rest[Next++];
  FTabList = Placed;
  EnableAlign();
}

// --- focus ---------------------------------------------------------------------
void TWinControl::SetTabStop(bool V) {
  if (FTabStop == V) return;
  FTabStop = V;
  Perform(CM_TABSTOPCHANGED, 0, 0);
}

void TWinControl::CMTabStopChanged(TMessage&) {
  if (!FHandle) return;
  LONG Style = GetWindowLongW(FHandle, GWL_STYLE);
  // The style bit follows the property on a living window, so there is no need to recreate it.
  SetWindowLongW(FHandle, GWL_STYLE, FTabStop ? (Style | WS_TABSTOP) : (Style & ~LONG(WS_TABSTOP)));
}

TTabOrder TWinControl::TabOrder() const {
  // While loading, the list position is not final yet, so the stored value is the one to report.
  if (FComponentState.Contains(csLoading) && FLoadedTabOrder >= 0) return FLoadedTabOrder;
  if (!FParent) return -1;
  auto& L = FParent->FTabList;
  auto It = std::find(L.begin(), L.end(), this);
  return It == L.end() ? -1 : TTabOrder(It - L.begin());
}

void TWinControl::SetTabOrder(TTabOrder V) {
  // The siblings may not all exist yet, so the value is only noted and the parent's ReadState
  // applies it to the complete list.
  if (FComponentState.Contains(csReading)) {
    FLoadedTabOrder = V;
    return;
  }
  if (!FParent) return;
  auto& L = FParent->FTabList;
  // Taken out first, so V counts among the other siblings. A negative or too large value puts the
  // control last.
  L.erase(std::remove(L.begin(), L.end(), this), L.end());
  if (V < 0 || size_t(V) >= L.size()) L.push_back(this);
  else L.insert(L.begin() + V, this);
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) {
  // Goes depth first: a container is followed by its contents before its next sibling, which is
  // the order the Tab key walks through.
  for (TWinControl* C : FTabList) {
    List.push_back(C);
    C->GetTabOrderList(List);
  }
}

bool TWinControl::CanFocus() {
  TCustomForm* Form = GetParentForm(this);
  if (!Form) return false;
  // Each control on the way up to the form must be visible and enabled, since one hidden or
  // disabled container blocks everything inside it. The form's own state is not part of the test.
  for (TWinControl* C = this; C && C != static_cast<TWinControl*>(Form); C = C->FParent)
    if (!C->FVisible || !C->Enabled()) return false;
  return true;
}

bool TWinControl::Focused() { return FHandle && GetFocus() == FHandle; }

void TWinControl::SetFocus() {
  TCustomForm* Form = GetParentForm(this);
  if (Form) {
    // Goes through the form so that its record of the focused control stays right; only a control
    // placed in a foreign window sets the focus directly.
    Form->FocusControl(this);
  } else if (FParentWindow) {
    ::SetFocus(Handle());
  } else {
    ValidParentForm(this);
  }
}

void TWinControl::SelectFirst() {
  // Tab stops are preferred; if there are none, the first control that can take the focus will do.
  TWinControl* C = FindNextControl(nullptr, true, true, false);
  if (!C) C = FindNextControl(nullptr, true, false, false);
  if (C) C->SetFocus();
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
  // When tab stops are ignored, the search is limited to direct children of this control.
  TWinControl* C = FindNextControl(CurControl, GoForward, CheckTabStop, !CheckTabStop);
  if (C) C->SetFocus();
}

TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                                          bool CheckParent) {
  std::vector<TWinControl*> List;
  GetTabOrderList(List);
  if (List.empty()) return nullptr;
  Integer Count = Integer(List.size());
  auto It = std::find(List.begin(), List.end(), CurControl);
  // A control not in the list starts just outside it. With four entries, forward starts at 3 so
  // that the first step gives (3 + 1) % 4 = 0, and backward starts at 0 so that it gives (0 + 4 -
  // 1) % 4 = 3.
  Integer Start = It == List.end() ? (GoForward ? Count - 1 : 0) : Integer(It - List.begin());
  Integer I = Start;
  do {
    I = GoForward ? (I + 1) % Count : (I + Count - 1) % Count;
    TWinControl* C = List[size_t(I)];
    // The start entry is tested last, which lets it be found when it is not CurControl itself.
    // After a full round without a match the answer is null.
    if (C != CurControl && C->CanFocus() && (!CheckTabStop || C->FTabStop) && (!CheckParent || C->FParent == this))
      return C;
  } while (I != Start);
  return nullptr;
}

void TWinControl::RemoveFocus(bool Removing) {
  if (TCustomForm* Form = GetParentForm(this)) Form->DefocusControl(this, Removing);
}

void TWinControl::WMSetFocus(TWMSetFocus& Message) { InheritedMessage<inherited>(Message); }

void TWinControl::WMKillFocus(TWMKillFocus& Message) { InheritedMessage<inherited>(Message); }

void TWinControl::CMEnter(TMessage&) { DoEnter(); }

void TWinControl::CMExit(TMessage&) { DoExit(); }

void TWinControl::DoEnter() {
  if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
  if (OnExit) OnExit(this);
}

// Every child hears of a focus change unless one leaves a nonzero result. TCustomButton, for one,
// handles this message.
void TWinControl::CMFocusChanged(TCMFocusChanged& Message) { Broadcast(reinterpret_cast<TMessage&>(Message)); }

// --- keyboard --------------------------------------------------------------------
void TWinControl::KeyDown(Word& Key, TShiftState Shift) {
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyPress(Char& Key) {
  if (OnKeyPress) OnKeyPress(this, Key);
}

void TWinControl::KeyUp(Word& Key, TShiftState Shift) {
  if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

bool TWinControl::DoKeyDown(TWMKey& Message) {
  // The form's handlers see the key first and may use it up. A form previews only for others, so
  // this goes one level deep.
  if (TWinControl* Form = KeyPreviewForm(this); Form && Form->DoKeyDown(Message)) return true;
  if (!FControlStyle.Contains(csNoStdEvents)) {
    Word Key = Message.CharCode;
    KeyDown(Key, KeyDataToShiftState(Message.KeyData));
    Message.CharCode = Key;
    // A handler swallows the key by setting it to 0. A changed key is written back to the message,
    // so the default handling sees the new value.
    if (Key == 0) return true;
  }
  return false;
}

bool TWinControl::DoKeyPress(TWMKey& Message) {
  if (TWinControl* Form = KeyPreviewForm(this); Form && Form->DoKeyPress(Message)) return true;
  if (!FControlStyle.Contains(csNoStdEvents)) {
    Char Ch = Char(Message.CharCode);
    KeyPress(Ch);
    Message.CharCode = Word(Ch);
    // The same rule for characters: 0 stops it here, and any other replacement is what the window
    // class receives.
    if (Ch == 0) return true;
  }
  return false;
}

bool TWinControl::DoKeyUp(TWMKey& Message) {
  if (TWinControl* Form = KeyPreviewForm(this); Form && Form->DoKeyUp(Message)) return true;
  if (!FControlStyle.Contains(csNoStdEvents)) {
    Word Key = Message.CharCode;
    KeyUp(Key, KeyDataToShiftState(Message.KeyData));
    Message.CharCode = Key;
    if (Key == 0) return true;
  }
  return false;
}

void TWinControl::WMKeyDown(TWMKey& Message) {
  // Only a key nobody used goes on to the inherited handling and, from there, to the window's
  // class.
  if (!DoKeyDown(Message)) InheritedMessage<inherited>(Message);
}

void TWinControl::WMSysKeyDown(TWMKey& Message) {
  if (!DoKeyDown(Message)) InheritedMessage<inherited>(Message);
}

void TWinControl::WMKeyUp(TWMKey& Message) {
  if (!DoKeyUp(Message)) InheritedMessage<inherited>(Message);
}

void TWinControl::WMSysKeyUp(TWMKey& Message) {
  if (!DoKeyUp(Message)) InheritedMessage<inherited>(Message);
}

void TWinControl::WMChar(TWMKey& Message) {
  if (!DoKeyPress(Message)) InheritedMessage<inherited>(Message);
}

bool TWinControl::IsMenuKey(TWMKey& Message) {
  if (!FComponentState.Contains(csDesigning)) {
    // The popup menus of this control and all those around it are tried first, then the form, and
    // the application last. While designing, only the application is asked.
    for (TControl* C = this; C; C = C->Parent())
      if (TPopupMenu* Menu = C->GetPopupMenu())
        if (Menu->IsShortCut(Message)) return true;
    if (TCustomForm* Form = GetParentForm(this, false))
      if (Form->IsShortCut(Message)) return true;
  }
  return SendAppMessage(CM_APPKEYDOWN, Message.CharCode, Message.KeyData) != 0;
}

void TWinControl::CNKeyDown(TWMKey& Message) {
  // Set to handled up front, so that each early return below reports the key as used. Only the
  // last line, reached when nobody wanted it, takes that back.
  Message.Result = 1;
  if (IsMenuKey(Message)) return;
  if (!FComponentState.Contains(csDesigning)) {
    // The containers get a say before the key counts as a dialog key; CMChildKey passes the
    // question up parent by parent.
    if (Perform(CM_CHILDKEY, Message.CharCode, LPARAM(this)) != 0) return;
    // The mask names the dialog code by which a control claims the key for itself. Keys not in the
    // list leave it at 0 and go straight to the control.
    LRESULT Mask = 0;
    switch (Message.CharCode) {
      case VK_TAB: Mask = DLGC_WANTTAB; break;
      case VK_LEFT:
      case VK_RIGHT:
      case VK_UP:
      case VK_DOWN: Mask = DLGC_WANTARROWS; break;
      case VK_RETURN:
      case VK_EXECUTE:
      case VK_ESCAPE:
      case VK_CANCEL: Mask = DLGC_WANTALLKEYS; break;
      default: break;
    }
    // The form gets the key only if the control claims it in neither way. A control that answers
    // DLGC_WANTTAB keeps Tab: the form is not asked, the result is 0 and the key goes on to the
    // control.
    if (Mask != 0 && Perform(CM_WANTSPECIALKEY, Message.CharCode, LPARAM(Message.KeyData)) == 0 &&
        (Perform(WM_GETDLGCODE, 0, 0) & Mask) == 0) {
      TCustomForm* Form = GetParentForm(this);
      if (Form && Form->Perform(CM_DIALOGKEY, Message.CharCode, LPARAM(Message.KeyData)) != 0) return;
    }
  }
  Message.Result = 0;
}

void TWinControl::CNSysKeyDown(TWMKey& Message) { CNKeyDown(Message); }

void TWinControl::CNKeyUp(TWMKey& Message) { Message.Result = 0; }

void TWinControl::CNChar(TWMKey& Message) {
  Message.Result = 0;
  if (FComponentState.Contains(csDesigning)) return;
  // A control that takes typed characters, such as an edit, keeps them. For others a plain letter
  // may act as an accelerator, so the form is asked.
  if ((Perform(WM_GETDLGCODE, 0, 0) & DLGC_WANTCHARS) == 0) {
    TCustomForm* Form = GetParentForm(this);
    if (Form && Form->Perform(CM_DIALOGCHAR, Message.CharCode, LPARAM(Message.KeyData)) != 0) Message.Result = 1;
  }
}

void TWinControl::CNSysChar(TWMKey& Message) {
  Message.Result = 0;
  // Alt+Space opens the system menu of the window and must reach the default handling, so it is
  // not offered as an accelerator.
  if (Message.CharCode == VK_SPACE) return;
  TCustomForm* Form = GetParentForm(this);
  if (Form && Form->Perform(CM_DIALOGCHAR, Message.CharCode, LPARAM(Message.KeyData)) != 0) Message.Result = 1;
}

void TWinControl::CMChildKey(TCMChildKey& Message) {
  // Climbs to the root, keeping the original sender; with no parent left the answer is 0, meaning
  // unused.
  Message.Result = FParent ? FParent->Perform(CM_CHILDKEY, Message.CharCode, LPARAM(Message.Sender)) : 0;
}

// The form starts this, and each container passes it on, so the key travels down the tree until a
// control reports it as used.
void TWinControl::CMDialogKey(TCMDialogKey& Message) { Broadcast(reinterpret_cast<TMessage&>(Message)); }

void TWinControl::CMDialogChar(TCMDialogChar& Message) { Broadcast(reinterpret_cast<TMessage&>(Message)); }

// --- reflection --------------------------------------------------------------------
namespace {
// Sends CN_BASE + the message to the framework control of ChildWnd; false
// (the parent's default runs) when there is none or nobody handled it.
bool ReflectToChild(TWinControl* Parent, HWND ChildWnd, TMessage& Message) {
  TWinControl* Child = FindControl(ChildWnd);
  if (!Child || Child == Parent) return false;
  // Reflections can nest, as a child's handler may cause another one. The outer state is therefore
  // saved and put back on both ways out, and only the child's own answer is judged.
  bool Saved = ReflectionUnhandled;
  ReflectionUnhandled = false;
  LRESULT R = 0;
  try {
    R = Child->Perform(CN_BASE + Message.Msg, Message.WParam, Message.LParam);
  } catch (...) {
    ReflectionUnhandled = Saved;
    throw;
  }
  bool Unhandled = ReflectionUnhandled;
  ReflectionUnhandled = Saved;
  if (Unhandled) return false;
  Message.Result = R;
  return true;
}
}  // namespace

void TWinControl::WMCommand(TWMCommand& Message) {
  auto& M = reinterpret_cast<TMessage&>(Message);
  // Menu and accelerator commands carry no control handle and stay with this window. When a child
  // did handle it, the result is already in the message.
  if (!Message.Ctl || !ReflectToChild(this, Message.Ctl, M)) InheritedMessage<inherited>(Message);
}

void TWinControl::WMNotify(TWMNotify& Message) {
  auto& M = reinterpret_cast<TMessage&>(Message);
  if (!Message.NMHdr || !ReflectToChild(this, Message.NMHdr->hwndFrom, M)) InheritedMessage<inherited>(Message);
}

void TWinControl::WMDrawItem(TWMDrawItem& Message) {
  auto& M = reinterpret_cast<TMessage&>(Message);
  DRAWITEMSTRUCT* D = Message.DrawItemStruct;
  // For a menu, hwndItem holds a menu handle and not a window, so it must not be looked up as a
  // control.
  if (!D || D->CtlType == ODT_MENU || !ReflectToChild(this, D->hwndItem, M)) InheritedMessage<inherited>(Message);
}

void TWinControl::WMMeasureItem(TWMMeasureItem& Message) {
  auto& M = reinterpret_cast<TMessage&>(Message);
  MEASUREITEMSTRUCT* S = Message.MeasureItemStruct;
  HWND Child = nullptr;
  // The measure request names the child only by its control id, not by window, hence the search
  // through the children's ids that CreateWindowHandle gave out.
  if (S && S->CtlType != ODT_MENU)
    for (TControl* C : FControls)
      if (IsWindowedControl(C)) {
        HWND H = static_cast<TWinControl*>(C)->FHandle;
        if (H && UINT(GetDlgCtrlID(H)) == S->CtlID) Child = H;
      }
  if (!Child || !ReflectToChild(this, Child, M)) InheritedMessage<inherited>(Message);
}

void TWinControl::WMCtlColor(TWMCtlColor& Message) {
  auto& M = reinterpret_cast<TMessage&>(Message);
  if (!ReflectToChild(this, Message.ChildWnd, M)) InheritedMessage<inherited>(Message);
}

void TWinControl::WMScroll(TWMScroll& Message) {
  auto& M = reinterpret_cast<TMessage&>(Message);
  // A null handle means the window's own scroll bars, which have no child to send the message to.
  if (!Message.ScrollBar || !ReflectToChild(this, Message.ScrollBar, M)) InheritedMessage<inherited>(Message);
}

void TWinControl::CNCtlColor(TWMCtlColor& Message) {
  SetTextColor(Message.ChildDC, COLORREF(ColorToRGB(FFont->Color())));
  SetBkColor(Message.ChildDC, COLORREF(ColorToRGB(FBrush->Color())));
  // The system paints with this brush after the call returns. It belongs to FBrush, so nobody
  // deletes it here.
  Message.Result = LRESULT(FBrush->Handle());
}

// --- painting --------------------------------------------------------------------
void TWinControl::PaintWindow(HDC DC) {
  // Has the window class paint into the given DC by handing it in WParam, which the standard
  // system controls accept. The call goes straight to DefaultHandler, as Perform would lead back
  // into WMPaint.
  TMessage M;
  M.Msg = WM_PAINT;
  M.WParam = WPARAM(DC);
  DefaultHandler(M);
}

void TWinControl::PaintControls(HDC DC, TControl* First) {
  size_t Start = 0;
  if (First) {
    Integer I = IndexOfControl(First);
    // Painting starts just above First. An unknown control gives index -1 and so the whole list.
    Start = I < 0 ? 0 : size_t(I) + 1;
  }
  for (size_t I = Start; I < FControls.size(); ++I) {
    TControl* C = FControls[I];
    if (IsWindowedControl(C) || !C->Visible()) continue;
    RECT R{C->Left(), C->Top(), C->Left() + C->Width(), C->Top() + C->Height()};
    // Children outside the area to be painted are skipped, which saves their handlers the work.
    if (!RectVisible(DC, &R)) continue;
    if (FControlState.Contains(csPaintCopy)) C->FControlState += csPaintCopy;
    int Saved = SaveDC(DC);
    POINT Org{};
    GetViewportOrgEx(DC, &Org);
    // Moves the origin so that the child draws as if its corner were 0, 0, and clips it to its own
    // size. The offset is added to the present origin because the DC may already be shifted by an
    // outer control.
    SetViewportOrgEx(DC, Org.x + C->Left(), Org.y + C->Top(), nullptr);
    IntersectClipRect(DC, 0, 0, C->Width(), C->Height());
    TFinally Cleanup([&] {
      RestoreDC(DC, Saved);
      C->FControlState -= csPaintCopy;
    });
    // The child gets its WM_PAINT directly, with the DC in WParam. The clean-up above restores the
    // DC even if its handler throws, so the next child starts from the same state.
    C->Perform(WM_PAINT, WPARAM(DC), 0);
  }
}

void TWinControl::PaintHandler(TWMPaint& Message) {
  HDC DC = Message.DC;
  PAINTSTRUCT PS{};
  // A DC that came with the message belongs to the sender, so BeginPaint and EndPaint are used
  // only without one.
  if (!DC) DC = BeginPaint(FHandle, &PS);
  TFinally Cleanup([&] { if (!Message.DC) EndPaint(FHandle, &PS); });
  bool Graphic = false;
  for (TControl* C : FControls)
    if (!IsWindowedControl(C) && C->Visible()) Graphic = true;
  if (!Graphic) {
    PaintWindow(DC);
  } else {
    // Opaque graphic children cover their rectangles: skip those.
    int Saved = SaveDC(DC);
    int Clip = SIMPLEREGION;
    for (TControl* C : FControls)
      if (!IsWindowedControl(C) && C->Visible() && C->ControlStyle().Contains(csOpaque))
        Clip = ExcludeClipRect(DC, C->Left(), C->Top(), C->Left() + C->Width(), C->Top() + C->Height());
    // If the opaque children cover the whole area, nothing of the window itself would be seen and
    // its painting is left out. The clip is restored afterwards, since those children still have
    // to paint there.
    if (Clip != NULLREGION) PaintWindow(DC);
    RestoreDC(DC, Saved);
  }
  PaintControls(DC, nullptr);
}

void TWinControl::WMPaint(TWMPaint& Message) {
  // A DC in the message means that the caller asked for painting into it, so no second buffer is
  // put in between.
  if (Message.DC || !FDoubleBuffered) {
    bool Graphic = false;
    for (TControl* C : FControls)
      if (!IsWindowedControl(C)) Graphic = true;
    // A wrapped system class paints itself unless it has graphic children.
    if (!Graphic && !FControlState.Contains(csCustomPaint) && FDefWndProc && FDefWndProc != DefWindowProcW &&
        !Is<TCustomControl>()) {
      InheritedMessage<inherited>(Message);
      return;
    }
    PaintHandler(Message);
    return;
  }
  PAINTSTRUCT PS{};
  HDC DC = BeginPaint(FHandle, &PS);
  RECT R{};
  ::GetClientRect(FHandle, &R);
  HDC MemDC = CreateCompatibleDC(DC);
  // A bitmap needs at least one pixel each way, while a client area may be empty, hence the lower
  // limit of 1.
  HBITMAP Bmp = CreateCompatibleBitmap(DC, std::max<LONG>(R.right, 1), std::max<LONG>(R.bottom, 1));
  HGDIOBJ Old = SelectObject(MemDC, Bmp);
  // The old bitmap must be selected back before the new one is deleted, because a bitmap still
  // selected into a DC cannot be deleted.
  TFinally Cleanup([&] {
    SelectObject(MemDC, Old);
    DeleteObject(Bmp);
    DeleteDC(MemDC);
    EndPaint(FHandle, &PS);
  });
  // The new bitmap's content is undefined, so the background comes first. The DC in both
  // parameters is the sign by which WMEraseBkgnd knows the buffer.
  Perform(WM_ERASEBKGND, WPARAM(MemDC), LPARAM(MemDC));
  TWMPaint Inner = Message;
  Inner.DC = MemDC;
  PaintHandler(Inner);
  BitBlt(DC, 0, 0, R.right, R.bottom, MemDC, 0, 0, SRCCOPY);
}

void TWinControl::WMEraseBkgnd(TWMEraseBkgnd& Message) {
  // Opaque and double-buffered controls paint every pixel themselves; the
  // buffered paint erases its memory DC through this message (WParam = LParam).
  auto& M = reinterpret_cast<TMessage&>(Message);
  // The system sends 0 in LParam, so equal parameters mark the framework's own requests. Any other
  // erase is answered with 1, which tells the system that the background is dealt with and avoids
  // flicker.
  bool Buffer = M.WParam == WPARAM(M.LParam);
  if ((FControlStyle.Contains(csOpaque) || FDoubleBuffered) && !Buffer) {
    Message.Result = 1;
    return;
  }
  RECT R{};
  ::GetClientRect(FHandle, &R);
  FillRect(Message.DC, &R, FBrush->Handle());
  Message.Result = 1;
}

void TWinControl::WMPrint(TMessage& Message) {
  HDC DC = reinterpret_cast<HDC>(Message.WParam);
  LPARAM Flags = Message.LParam;
  if ((Flags & PRF_CHECKVISIBLE) && !IsWindowVisible(FHandle)) return;
  RECT WR{};
  GetWindowRect(FHandle, &WR);
  POINT ClientOrg{0, 0};
  ::ClientToScreen(FHandle, &ClientOrg);
  Integer DX = 0, DY = 0;
  // Only the class's own procedure can draw the frame. The client part then moves in by the
  // frame's width: a window at 100, 100 whose client area starts at 108, 131 gives an offset of 8
  // and 31.
  if (Flags & PRF_NONCLIENT) {
    CallWindowProcW(FDefWndProc ? FDefWndProc : DefWindowProcW, FHandle, WM_PRINT, Message.WParam,
                    PRF_NONCLIENT | (Flags & PRF_CHECKVISIBLE));
    DX = ClientOrg.x - WR.left;
    DY = ClientOrg.y - WR.top;
  }
  RECT CR{};
  ::GetClientRect(FHandle, &CR);
  int Saved = SaveDC(DC);
  POINT Org{};
  GetViewportOrgEx(DC, &Org);
  SetViewportOrgEx(DC, Org.x + DX, Org.y + DY, nullptr);
  // Keeps the client part from painting over the frame that has just been drawn.
  IntersectClipRect(DC, 0, 0, CR.right, CR.bottom);
  // WParam = LParam: erase into this DC even when double-buffered.
  if (Flags & PRF_ERASEBKGND) Perform(WM_ERASEBKGND, WPARAM(DC), LPARAM(DC));
  if (Flags & PRF_CLIENT) Perform(WM_PRINTCLIENT, WPARAM(DC), Flags);
  if (Flags & PRF_CHILDREN) {
    // Bottom of the z order first, so upper windows paint last.
    for (HWND Child = GetWindow(GetWindow(FHandle, GW_CHILD), GW_HWNDLAST); Child;
         Child = GetWindow(Child, GW_HWNDPREV)) {
      if (!IsWindowVisible(Child)) continue;
      RECT ChildR{};
      GetWindowRect(Child, &ChildR);
      int ChildSaved = SaveDC(DC);
      POINT O{};
      GetViewportOrgEx(DC, &O);
      // Places the child's outer corner relative to this client area. The origin read back already
      // includes the frame offset, so only the distance between the two is added.
      SetViewportOrgEx(DC, O.x + ChildR.left - ClientOrg.x, O.y + ChildR.top - ClientOrg.y, nullptr);
      // Visibility was tested just above, so that flag is dropped. The non-client flag is added so
      // that each child draws its own frame too.
      SendMessageW(Child, WM_PRINT, WPARAM(DC), (Flags & ~LPARAM(PRF_CHECKVISIBLE)) | PRF_NONCLIENT);
      RestoreDC(DC, ChildSaved);
    }
  }
  RestoreDC(DC, Saved);
  Message.Result = 0;
}

void TWinControl::WMPrintClient(TWMPrintClient& Message) {
  // Reuses the normal paint path with the caller's DC. The states let handlers know that they draw
  // a copy, and PaintControls hands csPaintCopy on to the graphic children for the time of their
  // call.
  WithControlState({csPaintCopy, csPrintClient}, [&] { Perform(WM_PAINT, WPARAM(Message.DC), 0); });
}

void TWinControl::Invalidate() { Perform(CM_INVALIDATE, 0, 0); }

void TWinControl::CMInvalidate(TMessage& Message) {
  if (!FHandle) return;
  // The parent hears of it with WParam 1, and this handler passes that further up without
  // invalidating the windows on the way.
  if (FParent) FParent->Perform(CM_INVALIDATE, 1, 0);
  // An opaque control covers its whole area, so it asks for no erasing first.
  if (Message.WParam == 0) InvalidateRect(FHandle, nullptr, !FControlStyle.Contains(csOpaque));
}

void TWinControl::Update() {
  if (FHandle) UpdateWindow(FHandle);
}

void TWinControl::Repaint() {
  Invalidate();
  Update();
}

HDC TWinControl::GetDeviceContext(HWND& WindowHandle) {
  WindowHandle = Handle();
  // A common DC from the system's cache, with the siblings cut out so that drawing does not run
  // over them. The caller gets the window too, as releasing the DC needs it.
  HDC DC = GetDCEx(WindowHandle, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS);
  if (!DC) throw EOutOfResources(SWindowDCError);
  return DC;
}

void TWinControl::SetDoubleBuffered(bool V) {
  // Setting the value directly ends following the parent. Children that still follow are told
  // below and fetch the new value themselves.
  FParentDoubleBuffered = false;
  if (FDoubleBuffered == V) return;
  FDoubleBuffered = V;
  Invalidate();
  for (TControl* C : FControls) C->Perform(CM_PARENTDOUBLEBUFFEREDCHANGED, 0, 0);
}

void TWinControl::SetParentDoubleBuffered(bool V) {
  if (FParentDoubleBuffered == V) return;
  FParentDoubleBuffered = V;
  if (V && FParent) Perform(CM_PARENTDOUBLEBUFFEREDCHANGED, 0, 0);
}

void TWinControl::CMParentDoubleBufferedChanged(TMessage&) {
  if (!FParentDoubleBuffered || !FParent) return;
  SetDoubleBuffered(FParent->DoubleBuffered());
  // SetDoubleBuffered has just cleared the flag as if the value had been set by hand, so it is
  // switched on again here.
  FParentDoubleBuffered = true;
}

void TWinControl::SetParentBackground(bool V) {
  if (V == ParentBackground()) return;
  if (V) FControlStyle += csParentBackground;
  else FControlStyle -= csParentBackground;
  Invalidate();
}

// --- other messages -----------------------------------------------------------------
void TWinControl::WMSize(TWMSize& Message) {
  // The bounds are read first, so that the layout and the resize handler below already see the new
  // size.
  UpdateBounds();
  InheritedMessage<inherited>(Message);
  Realign();
  if (!FComponentState.Contains(csLoading)) Resize();
}

void TWinControl::WMMove(TWMMove& Message) {
  UpdateBounds();
  InheritedMessage<inherited>(Message);
}

void TWinControl::WMWindowPosChangedWin(TWMWindowPosChanged& Message) {
  // This message comes for size, position and z order alike and, in its default handling, produces
  // WM_SIZE and WM_MOVE, so the fields are right before either arrives.
  if (!FControlState.Contains(csDestroyingHandle) && FHandle) UpdateBounds();
  InheritedMessage<inherited>(Message);
}

void TWinControl::WMSetCursor(TWMSetCursor& Message) {
  if (Message.CursorWnd == FHandle) {
    // A cursor set for the whole screen wins everywhere. Otherwise, in the client area only, the
    // child under the mouse decides, and this control if the child has none.
    TCursor Cursor = Screen ? Screen->Cursor() : crDefault;
    if (Cursor == crDefault && Message.HitTest == HTCLIENT) {
      POINT P{};
      GetCursorPos(&P);
      TControl* C = ControlAtPos(ScreenToClient(Point(P.x, P.y)), false);
      if (C) Cursor = C->Cursor();
      if (Cursor == crDefault) Cursor = this->Cursor();
    }
    // With no cursor chosen the message goes on to the default handling, which picks the sizing
    // arrows on the frame and the class cursor inside.
    if (Cursor != crDefault && Screen) {
      ::SetCursor(Screen->Cursors(Cursor));
      Message.Result = 1;
      return;
    }
  }
  InheritedMessage<inherited>(Message);
}

void TWinControl::WMContextMenuWin(TWMContextMenu& Message) {
  if (Message.Result != 0) return;
  // Both coordinates are -1 when the menu was asked for by keyboard; there is no point to look up
  // then and this control answers itself.
  if (!(Message.XPos == -1 && Message.YPos == -1)) {
    TPoint P = ScreenToClient(Point(Message.XPos, Message.YPos));
    if (TControl* C = ControlAtPos(P, false)) {
      Message.Result = C->Perform(WM_CONTEXTMENU, 0, MAKELPARAM(Word(Message.XPos), Word(Message.YPos)));
      if (Message.Result != 0) return;
    }
  }
  InheritedMessage<inherited>(Message);
}

void TWinControl::CMEnabledChangedWin(TMessage& Message) {
  // The focus leaves before the window is disabled, as a disabled window that kept it would
  // swallow the keyboard input.
  if (!Enabled() && FParent) RemoveFocus(false);
  if (FHandle) EnableWindow(FHandle, Enabled());
  InheritedMessage<inherited>(Message);
}

namespace {
void NotifyControls(const std::vector<TControl*>& Controls, Cardinal Msg) {
  // Sends to each child whatever the results are, unlike Broadcast. The size is read again on
  // every turn, so the list may change on the way.
  for (size_t I = 0; I < Controls.size(); ++I) Controls[I]->Perform(Msg, 0, 0);
}
}  // namespace

void TWinControl::CMColorChangedWin(TMessage& Message) {
  // The brush is updated before the inherited handling and the children, so that any painting they
  // cause uses the new colour.
  FBrush->SetColor(FColor);
  InheritedMessage<inherited>(Message);
  NotifyControls(FControls, CM_PARENTCOLORCHANGED);
}

namespace {
// SetGestureConfig is looked up: without it the window keeps the system's
// default gestures.
using TSetGestureConfig = BOOL(WINAPI*)(HWND, DWORD, UINT, PGESTURECONFIG, UINT);

void ApplyGestureConfig(HWND Wnd, TInteractiveGestures Gestures, TInteractiveGestureOptions Options) {
  // Looked up once per run and kept in a static; a missing function leaves it null and later calls
  // return at once.
  static const auto SetConfig = reinterpret_cast<TSetGestureConfig>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetGestureConfig")));
  if (!SetConfig) return;
  constexpr DWORD PanOptionBits = GC_PAN_WITH_SINGLE_FINGER_VERTICALLY | GC_PAN_WITH_SINGLE_FINGER_HORIZONTALLY |
                                  GC_PAN_WITH_GUTTER | GC_PAN_WITH_INERTIA;
  DWORD PanOptions = 0;
  if (Options.Contains(igoPanSingleFingerVertical)) PanOptions |= GC_PAN_WITH_SINGLE_FINGER_VERTICALLY;
  if (Options.Contains(igoPanSingleFingerHorizontal)) PanOptions |= GC_PAN_WITH_SINGLE_FINGER_HORIZONTALLY;
  if (Options.Contains(igoPanGutter)) PanOptions |= GC_PAN_WITH_GUTTER;
  if (Options.Contains(igoPanInertia)) PanOptions |= GC_PAN_WITH_INERTIA;
  const std::pair<TInteractiveGesture, DWORD> Ids[] = {
      {igZoom, GID_ZOOM}, {igPan, GID_PAN}, {igRotate, GID_ROTATE}, {igTwoFingerTap, GID_TWOFINGERTAP},
      {igPressAndTap, GID_PRESSANDTAP}};
  GESTURECONFIG Configs[std::size(Ids)];
  UINT Count = 0;
  for (const auto& [Gesture, Id] : Ids) {
    GESTURECONFIG& C = Configs[Count++];
    C.dwID = Id;
    const bool Wanted = Gestures.Contains(Gesture);
    // Panning has options of its own, so each of them is put on either the wanted or the blocked
    // side. With vertical panning and inertia asked for, the horizontal and gutter bits are
    // blocked.
    if (Id == GID_PAN && Wanted) {
      C.dwWant = GC_PAN | PanOptions;
      C.dwBlock = PanOptionBits & ~PanOptions;
    } else {
      // The other gestures are either wholly on or wholly off, as is panning when it is not
      // wanted: one side gets GC_ALLGESTURES and the other 0.
      C.dwWant = Wanted ? GC_ALLGESTURES : 0;
      C.dwBlock = Wanted ? 0 : GC_ALLGESTURES;
    }
  }
  SetConfig(Wnd, 0, Count, Configs, sizeof(GESTURECONFIG));
}
}  // namespace

void TWinControl::WMGestureNotify(TMessage& Message) {
  // The system sends this as a touch begins, so the options are asked for afresh each time and may
  // depend on the control's present state.
  if (FHandle && ControlStyle().Contains(csGestures)) {
    TInteractiveGestures Gestures;
    TInteractiveGestureOptions Options;
    DoGetGestureOptions(Gestures, Options);
    ApplyGestureConfig(FHandle, Gestures, Options);
  }
  InheritedMessage<inherited>(Message);
}

void TWinControl::CMFontChangedWin(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  // The last parameter of 1 asks the window to redraw at once with the new font. Children are told
  // afterwards, so those that follow the parent's font read the new one.
  if (FHandle) Perform(WM_SETFONT, WPARAM(FFont->Handle()), 1);
  NotifyControls(FControls, CM_PARENTFONTCHANGED);
}

void TWinControl::CMSysColorChange(TMessage&) { NotifyControls(FControls, CM_SYSCOLORCHANGE); }

void TWinControl::CMWinIniChange(TMessage& Message) {
  for (size_t I = 0; I < FControls.size(); ++I)
    FControls[I]->Perform(CM_WININICHANGE, Message.WParam, Message.LParam);
}

bool TWinControl::CanAutoSize(Integer& NewWidth, Integer& NewHeight) {
  bool AHasChildren = false;
  Integer ARight = 0, ABottom = 0;
  for (TControl* C : FControls) {
    // Hidden children take no room, except while designing, where they are still on view.
    if (!C->Visible() && !FComponentState.Contains(csDesigning)) continue;
    const TMargins* M = C->AlignWithMargins() ? C->Margins() : nullptr;
    ARight = std::max(ARight, C->Left() + C->Width() + (M ? M->Right() : 0));
    ABottom = std::max(ABottom, C->Top() + C->Height() + (M ? M->Bottom() : 0));
    AHasChildren = true;
  }
  // With nothing to measure, the proposed size is left as it is and does not shrink to zero.
  if (!AHasChildren) return true;
  // The non-client part (borders) stays around the client area.
  NewWidth = ARight + (FWidth - ClientWidth());
  // Adds back the frame: a control 110 high with a client height of 100 and the lowest child edge
  // at 60 becomes 60 + 10 = 70.
  NewHeight = ABottom + (FHeight - ClientHeight());
  return true;
}

void TWinControl::CMBiDiModeChangedWin(TMessage&) { NotifyControls(FControls, CM_PARENTBIDIMODECHANGED); }

void TWinControl::Published(TPropertyTable& P) {
  P.Property(u"TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder).SetDefault(-1);
  P.Property(u"TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).SetDefault(0);
  P.Property(u"DoubleBuffered", &TWinControl::DoubleBuffered, &TWinControl::SetDoubleBuffered).SetDefault(0);
  P.Property(u"ParentDoubleBuffered", &TWinControl::ParentDoubleBuffered, &TWinControl::SetParentDoubleBuffered)
      .SetDefault(1);
  P.Property(u"ParentBackground", &TWinControl::ParentBackground, &TWinControl::SetParentBackground);
  P.Property(u"BorderWidth", &TWinControl::BorderWidth, &TWinControl::SetBorderWidth).SetDefault(0);
  P.Property(u"ImeMode", &TWinControl::ImeMode, &TWinControl::SetImeMode).SetDefault(imDontCare);
  P.Property(u"ImeName", &TWinControl::ImeName, &TWinControl::SetImeName);
  // An event is a plain data member, so the same member pointer serves for both reading and
  // writing it.
  P.Property(u"OnEnter", &TWinControl::OnEnter, &TWinControl::OnEnter);
  P.Property(u"OnExit", &TWinControl::OnExit, &TWinControl::OnExit);
  P.Property(u"OnKeyDown", &TWinControl::OnKeyDown, &TWinControl::OnKeyDown);
  P.Property(u"OnKeyPress", &TWinControl::OnKeyPress, &TWinControl::OnKeyPress);
  P.Property(u"OnKeyUp", &TWinControl::OnKeyUp, &TWinControl::OnKeyUp);
}

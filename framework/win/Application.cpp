// The application object (message loop, exceptions, hints, the hidden
// application window) and the screen (forms, cursors, monitors, fonts).
#include "Forms.h"

#include "Menus.h"

#include <objbase.h>

#include <algorithm>

// Drives a windowed program from one thread: Run pulls messages, offers each to a chain of filters
// and dispatches what is left, and calls Idle when the queue is empty. A hidden window receives
// what belongs to no form, such as the hint timer, activation of the program and wake-ups from
// other threads. Hints move through a small state machine made of FHintControl, FHintActive and
// one timer used for both showing and hiding. The screen object keeps plain pointers to forms and
// the focused control, which must be cleared as these go away, and a cache of monitors that is
// rebuilt on demand.
TApplication* Application = nullptr;
TScreen* Screen = nullptr;

namespace {
String ModuleFileName() {
  wchar_t Buf[MAX_PATH * 2] = {};
  // N leaves out the terminator and is 0 on failure, which then gives an empty string.
  DWORD N = GetModuleFileNameW(nullptr, Buf, DWORD(std::size(Buf)));
  return String(Buf, Buf + N);
}
}  // namespace

// ---------------------------------------------------------------------------
NV_MESSAGE_MAP(TApplication) { M.On<&TApplication::CMAppKeyDown>(CM_APPKEYDOWN); }

void TApplication::Create(TComponent* AOwner) {
  inherited::Create(AOwner);
  FIcon = New<TIcon>();
  // A program without an icon resource of this name simply keeps the empty icon.
  if (HICON H = LoadIconW(GetModuleHandleW(nullptr), L"MAINICON")) FIcon->SetHandle(H);
  String Exe = ExtractFileName(ModuleFileName());
  FTitle = ChangeFileExt(Exe, u"");
  FHandle = AllocateClassWindow(L"TApplication", WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                                0, TWndMethod(this, &TApplication::WndProc));
  SetTitle(FTitle);
  // Work queued by other threads wakes the message loop.
  HWND Wnd = FHandle;
  // The lambda holds its own copy of the handle, so it does not touch the application object from
  // another thread. The posted WM_NULL ends WaitMessage, and WndProc answers it with
  // CheckSynchronize.
  WakeMainThread = TNotifyEvent::Bind([Wnd](TObject*) { PostMessageW(Wnd, WM_NULL, 0, 0); });
}

void TApplication::Destroy() {
  Destroying();
  // Cleared before the window goes, so that no wake-up is posted to a destroyed handle.
  WakeMainThread = nullptr;
  // Stopping the hint timer needs FHandle, so this must come before the window is released.
  CancelHint();
  FreeAndNil(FHintWindow);
  // Forms first, while the window that owns theirs still exists.
  DestroyComponents();
  FMainForm = nullptr;
  DeallocateHWnd(FHandle);
  FHandle = nullptr;
  FreeAndNil(FIcon);
  if (FComInitialized) CoUninitialize();
  FComInitialized = false;
  inherited::Destroy();
}

void TApplication::Initialize() {
  // CoInitializeEx also counts as successful when COM was already initialized on the thread, and
  // such a call needs its own CoUninitialize. The flag keeps the two balanced.
  if (!FComInitialized) FComInitialized = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
}

// Splits allocation from construction so that the caller's variable is set before Create runs.
// When construction throws, the variable is reset to null, the half-built object is given up and
// the exception goes on to the caller.
void TApplication::CreateFormImpl(TComponentClass InstanceClass,
                                  const std::function<void(TComponent*)>& SetReference) {
  TObject* Obj = InstanceClass->NewInstance();
  auto* Instance = static_cast<TComponent*>(Obj);
  // Handlers running while the description loads may use the reference.
  SetReference(Instance);
  try {
    Instance->Create(this);
    Instance->AfterConstruction();
  } catch (...) {
    SetReference(nullptr);
    nv::detail::AbandonConstruction(Obj);
    throw;
  }
  // The first form that is completely constructed becomes the main form; later ones leave it
  // alone.
  if (!FMainForm && Instance->Is<TCustomForm>()) FMainForm = static_cast<TCustomForm*>(Instance);
}

// Returns at once when there is no main form. An exception from a message is reported and the loop
// goes on, so one failing handler does not end the program.
void TApplication::Run() {
  FRunning = true;
  FTerminate = false;
  TFinally Cleanup([&] { FRunning = false; });
  if (FMainForm && FShowMainForm) FMainForm->SetVisible(true);
  if (FMainForm)
    while (!FTerminate) {
      try {
        HandleMessage();
      } catch (...) {
        HandleException(this);
      }
    }
}

// Returns true when a message was taken from the queue, whether or not somebody handled it. The
// filters run in order, and the first that claims the message keeps it from TranslateMessage and
// the window: OnMessage, then the MDI keys, then the control's own key handling.
bool TApplication::ProcessMessage(MSG& Msg) {
  if (!PeekMessageW(&Msg, nullptr, 0, 0, PM_REMOVE)) return false;
  if (Msg.message == WM_QUIT) {
    // WM_QUIT has no window to go to; it only ends the loop in Run.
    FTerminate = true;
    return true;
  }
  try {
    bool Handled = false;
    if (OnMessage) OnMessage(Msg, Handled);
    if (!Handled && !IsHintMsg(Msg) && !IsMDIMsg(Msg) && !IsKeyMsg(Msg)) {
      TranslateMessage(&Msg);
      DispatchMessageW(&Msg);
    }
  } catch (...) {
    HandleException(this);
  }
  return true;
}

// Empties the queue without idling, so a long operation can let the windows react. Handlers may
// therefore run inside the caller.
void TApplication::ProcessMessages() {
  MSG Msg;
  while (ProcessMessage(Msg)) {
  }
}

void TApplication::HandleMessage() {
  MSG Msg{};
  if (!ProcessMessage(Msg)) Idle(Msg);
}

void TApplication::Idle(const MSG&) {
  // True by default, so the thread sleeps until the next message. An OnIdle handler that sets it
  // to false is called again as soon as the queue is empty.
  bool Done = true;
  try {
    DoMouseIdle();
    if (OnIdle) OnIdle(this, Done);
    CheckSynchronize();
    FreeMemoryContexts();
    // Actions bring themselves up to date while the queue is empty.
    if (Screen)
      for (Integer I = 0; I < Screen->CustomFormCount(); ++I) {
        TCustomForm* F = Screen->CustomForms(I);
        if (!F->Visible()) continue;
        // The counts are read again on each turn because an update handler may add or remove
        // components.
        for (Integer J = 0; J < F->ComponentCount(); ++J)
          if (auto* C = dynamic_cast<TControl*>(F->Components(J)))
            if (C->ActionLink()) C->InitiateAction();
      }
  } catch (...) {
    HandleException(this);
  }
  // Waiting after a termination request could block with no message left to wake the thread.
  if (Done && !FTerminate) WaitMessage();
}

// Posts WM_QUIT to the calling thread's queue, so call it on the thread that runs the loop. Code
// after the call still runs.
void TApplication::Terminate() { PostQuitMessage(0); }

// Climbs from the target window through its child-style ancestors until a parent is an MDI client,
// which then gets the chance to handle keys such as Ctrl+F4. The short name buffer is enough: a
// longer class name is cut off but still differs from the nine letters compared.
bool TApplication::IsMDIMsg(MSG& Msg) {
  if (Msg.message != WM_KEYDOWN && Msg.message != WM_SYSKEYDOWN) return false;
  for (HWND W = Msg.hwnd; W && (GetWindowLongW(W, GWL_STYLE) & WS_CHILD); W = GetParent(W)) {
    HWND Parent = GetParent(W);
    wchar_t Name[16] = {};
    if (Parent && GetClassNameW(Parent, Name, 16) && lstrcmpiW(Name, L"MDICLIENT") == 0)
      return TranslateMDISysAccel(Parent, &Msg) != 0;
  }
  return false;
}

// Offers the key to the control before the window sees it, as a message shifted by CN_BASE; a
// nonzero answer means that it was used up. A capture window of this process takes precedence over
// the window the key was sent to.
bool TApplication::IsKeyMsg(MSG& Msg) {
  if (Msg.message < WM_KEYFIRST || Msg.message > WM_KEYLAST) return false;
  HWND Wnd = GetCapture();
  TWinControl* Target = nullptr;
  if (Wnd) {
    DWORD Pid = 0;
    GetWindowThreadProcessId(Wnd, &Pid);
    if (Pid == GetCurrentProcessId()) Target = FindNearestControl(Wnd);
  }
  if (!Target) Target = FindNearestControl(Msg.hwnd);
  if (!Target) return false;
  return Target->Perform(CN_BASE + Msg.message, Msg.wParam, Msg.lParam) != 0;
}

// A message may end the hint but is not used up, so the result is false in either case and the
// message travels on.
bool TApplication::IsHintMsg(MSG& Msg) {
  if (FHintWindow && FHintWindow->IsHintMsg(Msg)) CancelHint();
  return false;
}

String TApplication::Title() const { return FTitle; }

void TApplication::SetTitle(const String& V) {
  FTitle = V;
  if (FHandle) {
    std::wstring W(V.begin(), V.end());
    SetWindowTextW(FHandle, W.c_str());
  }
}

void TApplication::SetIcon(TIcon* V) { FIcon->Assign(V); }

String TApplication::ExeName() const { return ModuleFileName(); }

void TApplication::BringToFront() {
  if (FMainForm && FMainForm->HandleAllocated()) SetForegroundWindow(FMainForm->WindowHandle());
}

void TApplication::UpdateFormatSettings() { GetFormatSettings(); }

void TApplication::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_ACTIVATEAPP:
      FActive = Message.WParam != 0;
      if (!FActive) CancelHint();
      if (FActive && OnActivate) OnActivate(this);
      if (!FActive && OnDeactivate) OnDeactivate(this);
      break;
    case WM_TIMER:
      // The second test keeps a timer message with id 0 from matching when no hint timer is
      // running.
      if (Message.WParam == FHintTimer && FHintTimer) {
        HintTimerExpired();
        return;
      }
      break;
    case WM_SETTINGCHANGE:
      if (FAutoUpdateFormatSettings) UpdateFormatSettings();
      break;
    case WM_NULL:
      CheckSynchronize();
      break;
    case WM_CLOSE:
      if (FMainForm) FMainForm->Close();
      // Returns before the default handling, which would destroy the hidden window. The program
      // ends through the main form instead.
      return;
    default:
      break;
  }
  if (!nv::DispatchMessageFrom(this, ClassType(), Message))
    Message.Result = DefWindowProcW(FHandle, Message.Msg, Message.WParam, Message.LParam);
}

void TApplication::CMAppKeyDown(TMessage& Message) {
  // Reads the same message through its key layout; both structures must describe the same memory.
  auto& Key = reinterpret_cast<TWMKey&>(Message);
  Message.Result = (FMainForm && FMainForm->IsShortCut(Key)) ? 1 : 0;
}

// --- exceptions ------------------------------------------------------------------
void TApplication::HandleException(TObject* Sender) {
  if (!std::current_exception()) return;
  auto Report = [&](Exception& E) {
    if (OnException) OnException(Sender, &E);
    else ShowException(&E);
  };
  try {
    // Ends a drag or other mouse capture first, since a message box shown meanwhile would not
    // receive the mouse.
    if (HWND Cap = GetCapture()) SendMessageW(Cap, WM_CANCELMODE, 0, 0);
    try {
      // Rethrows so that the catch blocks below can sort by type. EAbort stands first and ends
      // silently; Exception is passed on as it is, and anything else is wrapped so that
      // OnException always gets an Exception. The outer catch swallows errors raised while
      // reporting.
      throw;
    } catch (EAbort&) {
      return;
    } catch (Exception& E) {
      Report(E);
    } catch (std::exception& E) {
      Exception Wrapped(UTF8ToString(E.what()));
      Report(Wrapped);
    } catch (...) {
      Exception Wrapped(u"Unknown exception");
      Report(Wrapped);
    }
  } catch (...) {
  }
}

void TApplication::ShowException(Exception* E) {
  String Msg = E->Message();
  // Letters and digits sort above the full stop and get one added. "!" and ")" sort below it, and
  // a text that already ends in a full stop is left alone.
  if (!Msg.empty() && Msg.back() > u'.') Msg += u'.';
  MessageBox(Msg, FTitle, MB_OK | MB_ICONSTOP);
}

Integer TApplication::MessageBox(const String& Text, const String& Caption, Integer Flags) {
  std::wstring T(Text.begin(), Text.end()), C(Caption.begin(), Caption.end());
  HWND Owner = GetActiveWindow();
  // Without an active window the box belongs to the main form, or to the hidden window while the
  // form has no handle, so that it still has an owner.
  if (!Owner) Owner = FMainForm && FMainForm->HandleAllocated() ? FMainForm->WindowHandle() : FHandle;
  return MessageBoxW(Owner, T.c_str(), C.c_str(), UINT(Flags));
}

// --- mouse tracking and hints --------------------------------------------------------
namespace {
TControl* HintableControl(TControl* C) {
  while (C && !C->ShowHint()) C = C->Parent();
  return C;
}

// A hint may hold two texts divided by a bar: "Save|Saves the file" shows "Save".
String ShortHint(const String& Hint) {
  size_t Bar = Hint.find(u'|');
  return Bar == String::npos ? Hint : Hint.substr(0, Bar);
}
}  // namespace

// Notices a mouse that has left a control without any message telling so, for instance by moving
// straight out of the window. During a capture the mouse belongs to one window, so nothing is
// changed then.
void TApplication::DoMouseIdle() {
  if (GetCapture()) return;
  POINT P{};
  GetCursorPos(&P);
  TControl* C = FindDragTarget(Point(P.x, P.y), true);
  SetMouseControl(C);
  if (FHintControl && HintableControl(C) != FHintControl) CancelHint();
}

void TApplication::HintMouseMessage(TControl* Control, TMessage& Message) {
  if (!GetCapture() || GetCaptureControl() == Control) SetMouseControl(Control);
  TControl* NewHint = FShowHint ? HintableControl(Control) : nullptr;
  if (!NewHint || NewHint->Hint().empty()) {
    if (FHintControl) CancelHint();
    return;
  }
  // The coordinates are signed 16-bit values, since a captured mouse can be left of or above the
  // control. Without SmallInt, -5 would read as 65531.
  TPoint P = Point(SmallInt(LOWORD(Message.LParam)), SmallInt(HIWORD(Message.LParam)));
  if (Control != NewHint) P = NewHint->ScreenToClient(Control->ClientToScreen(P));
  // Moving about inside the same area neither restarts the timer nor brings back a hint that has
  // timed out.
  if (NewHint == FHintControl && PtInRect(FHintCursorRect, P)) return;
  // Saved before the flag is cleared: with a hint already showing, the next control gets the short
  // pause and not the full one.
  bool WasActive = FHintActive;
  if (FHintActive) HideHint();
  FHintActive = false;
  FHintControl = NewHint;
  FHintCursorRect = NewHint->ClientRect();
  StartHintTimer(WasActive ? FHintShortPause : FHintPause, true);
}

void TApplication::SetMouseControl(TControl* Control) {
  if (Control == FMouseControl) return;
  TControl* Old = FMouseControl;
  // The new control is stored before anybody is told, so a nested call sees the current state. The
  // leave handler may itself change FMouseControl, hence the second test before the enter message.
  FMouseControl = Control;
  if (Old) Old->Perform(CM_MOUSELEAVE, 0, 0);
  if (Control && Control == FMouseControl) Control->Perform(CM_MOUSEENTER, 0, 0);
}

// Showing and hiding share one timer, and FHintTimerShows records which of them is due. Starting
// one cancels the other.
void TApplication::StartHintTimer(Integer Interval, bool Show) {
  StopHintTimer();
  FHintTimerShows = Show;
  FHintTimer = AllocateTimerId();
  if (!SetTimer(FHandle, FHintTimer, UINT(std::max(Interval, 1)), nullptr)) FHintTimer = 0;
}

void TApplication::StopHintTimer() {
  if (FHintTimer) KillTimer(FHandle, FHintTimer);
  FHintTimer = 0;
}

void TApplication::HintTimerExpired() {
  bool Show = FHintTimerShows;
  // Windows timers repeat, so this one is stopped at its first tick.
  StopHintTimer();
  if (Show) {
    POINT P{};
    GetCursorPos(&P);
    ActivateHint(Point(P.x, P.y));
  } else {
    HideHint();
  }
}

// Fills in a proposal, lets the control change or refuse it through CM_HINTSHOW, then asks
// OnShowHint, and only then creates or shows the window. The control's text and settings reach
// OnShowHint already changed.
void TApplication::ActivateHint(const TPoint& CursorPos) {
  TControl* Control = FHintControl;
  if (!Control) Control = HintableControl(FindDragTarget(CursorPos, true));
  if (!Control || !FShowHint) {
    CancelHint();
    return;
  }
  FHintControl = Control;
  THintInfo Info;
  Info.HintControl = Control;
  Info.HintWindowClass = HintWindowClass.Get();
  // Places the hint below the pointer: a cursor 32 pixels high gives 32 / 2 + 4 = 20 pixels.
  Info.HintPos = Point(CursorPos.X, CursorPos.Y + GetSystemMetrics(SM_CYCURSOR) / 2 + 4);
  Info.HintMaxWidth = Screen ? Screen->Width() : 800;
  Info.HintColor = FHintColor;
  Info.CursorRect = Control->ClientRect();
  Info.CursorPos = Control->ScreenToClient(CursorPos);
  Info.HideTimeout = FHintHidePause;
  Info.HintStr = ShortHint(Control->Hint());
  // The control edits Info through the pointer in LParam; a nonzero answer refuses the hint.
  bool CanShow = Control->Perform(CM_HINTSHOW, 0, LPARAM(&Info)) == 0;
  String HintStr = Info.HintStr;
  if (CanShow && OnShowHint) OnShowHint(HintStr, CanShow, Info);
  FHintActive = CanShow && !HintStr.empty();
  if (!FHintActive) {
    HideHint();
    return;
  }
  TClass Cls = Info.HintWindowClass ? Info.HintWindowClass : HintWindowClass.Get();
  // A class that is missing or does not derive from THintWindow is replaced, because the cast
  // below relies on that base.
  if (!Cls || !Cls->InheritsFrom(THintWindow::StaticClass())) Cls = THintWindow::StaticClass();
  if (!FHintWindow || FHintWindow->ClassType() != Cls) {
    FreeAndNil(FHintWindow);
    FHintWindow = ClassRefCast<THintWindow>(Cls).Create(nullptr);
  }
  FHintWindow->SetColor(Info.HintColor);
  TRect R = FHintWindow->CalcHintRect(Info.HintMaxWidth, HintStr, Info.HintData);
  // CalcHintRect supplies just the size; the position comes from HintPos.
  R = Bounds(Info.HintPos.X, Info.HintPos.Y, RectWidth(R), RectHeight(R));
  FHintCursorRect = Info.CursorRect;
  FHintWindow->ActivateHintData(R, HintStr, Info.HintData);
  // A timeout of 0 or less leaves the hint up until something cancels it.
  if (Info.HideTimeout > 0) StartHintTimer(Info.HideTimeout, false);
}

// Hides the window but keeps FHintControl and FHintActive; CancelHint also resets those and stops
// the timer.
void TApplication::HideHint() {
  if (FHintWindow && FHintWindow->HandleAllocated() && IsWindowVisible(FHintWindow->WindowHandle()))
    ShowWindow(FHintWindow->WindowHandle(), SW_HIDE);
}

void TApplication::CancelHint() {
  StopHintTimer();
  HideHint();
  FHintActive = false;
  FHintControl = nullptr;
}

void TApplication::SetShowHint(bool V) {
  FShowHint = V;
  if (!V) {
    CancelHint();
    FreeAndNil(FHintWindow);
  }
}

// Clears the plain pointers kept here and in the screen, so that no later mouse or timer message
// reaches a control that is gone.
void TApplication::ControlDestroyed(TControl* Control) {
  if (FMouseControl == Control) FMouseControl = nullptr;
  if (FHintControl == Control) CancelHint();
  if (FHintWindow == Control) FHintWindow = nullptr;
  if (Screen && Screen->FActiveControl == Control) Screen->FActiveControl = nullptr;
}

void TApplication::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FMainForm) FMainForm = nullptr;
}

// ---------------------------------------------------------------------------
// TMonitor and TScreen
TRect TMonitor::BoundsRect() const {
  MONITORINFO MI{};
  MI.cbSize = sizeof MI;
  // The handle may have gone stale after a display change; the size of the primary screen then
  // stands in.
  if (!GetMonitorInfoW(FHandle, &MI)) return Rect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  return Rect(MI.rcMonitor.left, MI.rcMonitor.top, MI.rcMonitor.right, MI.rcMonitor.bottom);
}

TRect TMonitor::WorkareaRect() const {
  MONITORINFO MI{};
  MI.cbSize = sizeof MI;
  if (!GetMonitorInfoW(FHandle, &MI)) return BoundsRect();
  return Rect(MI.rcWork.left, MI.rcWork.top, MI.rcWork.right, MI.rcWork.bottom);
}

bool TMonitor::Primary() const {
  MONITORINFO MI{};
  MI.cbSize = sizeof MI;
  return GetMonitorInfoW(FHandle, &MI) && (MI.dwFlags & MONITORINFOF_PRIMARY);
}

// Gives the screen-wide value, the same for each monitor.
Integer TMonitor::PixelsPerInch() const { return ScreenPixelsPerInch(); }

void TScreen::Create(TComponent* AOwner) {
  inherited::Create(AOwner);
  FPixelsPerInch = ScreenPixelsPerInch();
  FMenuFont = New<TFont>();
  FHintFont = New<TFont>();
  FIconFont = New<TFont>();
  // The fonts must exist by now, as ResetFonts writes into them.
  ResetFonts();
}

void TScreen::Destroy() {
  for (TMonitor* M : FMonitors) M->Free();
  FMonitors.clear();
  FreeAndNil(FMenuFont);
  FreeAndNil(FHintFont);
  FreeAndNil(FIconFont);
  inherited::Destroy();
}

// Takes the menu, status and icon title fonts from the user's system settings. When a query fails,
// the font concerned stays as it was.
void TScreen::ResetFonts() {
  NONCLIENTMETRICSW NCM{};
  NCM.cbSize = sizeof NCM;
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof NCM, &NCM, 0)) {
    FMenuFont->SetHandle(CreateFontIndirectW(&NCM.lfMenuFont));
    FHintFont->SetHandle(CreateFontIndirectW(&NCM.lfStatusFont));
  }
  LOGFONTW LF{};
  if (SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof LF, &LF, 0))
    FIconFont->SetHandle(CreateFontIndirectW(&LF));
  FHintFont->SetColor(clInfoText);
}

void TScreen::AddForm(TCustomForm* Form) {
  if (std::find(FForms.begin(), FForms.end(), Form) == FForms.end()) FForms.push_back(Form);
}

// Also forgets the form as active and focused, without raising the change events.
void TScreen::RemoveForm(TCustomForm* Form) {
  FForms.erase(std::remove(FForms.begin(), FForms.end(), Form), FForms.end());
  if (FActiveCustomForm == Form) {
    FActiveCustomForm = nullptr;
    FActiveControl = nullptr;
  }
  if (FFocusedForm == Form) FFocusedForm = nullptr;
}

TCustomForm* TScreen::CustomForms(Integer Index) const {
  if (Index < 0 || Index >= CustomFormCount()) TList::Error(SListIndexError, Index);
  return FForms[size_t(Index)];
}

// The index counts all custom forms, so the result is null where the form is not a TForm.
TForm* TScreen::Forms(Integer Index) const { return dynamic_cast<TForm*>(CustomForms(Index)); }

TForm* TScreen::ActiveForm() const { return dynamic_cast<TForm*>(FActiveCustomForm); }

void TScreen::SetActive(TCustomForm* Form, TWinControl* Control) {
  // Both comparisons are made before the fields are overwritten, and the events follow when all
  // fields are set, so a handler reads the new form and control together.
  bool FormChanged = FActiveCustomForm != Form;
  bool ControlChanged = FActiveControl != Control;
  FActiveCustomForm = Form;
  FFocusedForm = Form;
  FActiveControl = Control;
  if (FormChanged && OnActiveFormChange) OnActiveFormChange(this);
  if (ControlChanged && OnActiveControlChange) OnActiveControlChange(this);
}

void TScreen::SetCursor(TCursor V) {
  if (FCursor == V) return;
  FCursor = V;
  if (V == crDefault) {
    // Per-control cursors again: ask the window under the mouse.
    POINT P{};
    GetCursorPos(&P);
    HWND W = WindowFromPoint(P);
    // Sends the message Windows itself sends on a mouse move, with the hit-test code in the low
    // word, so the window sets its own cursor at once and not at the next move.
    if (W)
      SendMessageW(W, WM_SETCURSOR, WPARAM(W),
                   MAKELPARAM(Word(SendMessageW(W, WM_NCHITTEST, 0, MAKELPARAM(P.x, P.y))), WM_MOUSEMOVE));
  } else {
    ::SetCursor(Cursors(V));
  }
}

namespace {
const wchar_t* StandardCursor(Integer Id) {
  switch (Id) {
    case crArrow: case crDefault: case crMultiDrag: return IDC_ARROW;
    case crCross: return IDC_CROSS;
    case crIBeam: return IDC_IBEAM;
    case crSizeNESW: return IDC_SIZENESW;
    case crSizeNS: case crVSplit: return IDC_SIZENS;
    case crSizeNWSE: return IDC_SIZENWSE;
    case crSizeWE: case crHSplit: return IDC_SIZEWE;
    case crUpArrow: return IDC_UPARROW;
    case crHourGlass: case crSQLWait: return IDC_WAIT;
    case crDrag: return IDC_ARROW;
    case crNoDrop: case crNo: return IDC_NO;
    case crAppStart: return IDC_APPSTARTING;
    case crHelp: return IDC_HELP;
    case crHandPoint: return IDC_HAND;
    case crSizeAll: return IDC_SIZEALL;
    // Null tells Cursors that the number is not a built-in one. Some cases above share a system
    // cursor, such as crVSplit with crSizeNS.
    default: return nullptr;
  }
}
}  // namespace

// Registered cursors are searched first, so a program can replace a built-in one. crNone gives
// null, which makes Windows show no cursor, and an unknown number ends up as the arrow.
HCURSOR TScreen::Cursors(Integer Index) {
  for (const auto& C : FCursors)
    if (C.first == Index) return C.second;
  if (Index == crNone) return nullptr;
  const wchar_t* Std = StandardCursor(Index);
  HCURSOR H = LoadCursorW(nullptr, Std ? Std : IDC_ARROW);
  return H ? H : LoadCursorW(nullptr, IDC_ARROW);
}

// A null handle removes the entry. A handle that is replaced or removed is not destroyed here.
void TScreen::SetCursors(Integer Index, HCURSOR Handle) {
  auto It = std::find_if(FCursors.begin(), FCursors.end(), [Index](const auto& C) { return C.first == Index; });
  if (!Handle) {
    if (It != FCursors.end()) FCursors.erase(It);
    return;
  }
  if (It != FCursors.end()) It->second = Handle;
  else FCursors.emplace_back(Index, Handle);
}

TRect TScreen::DesktopRect() const {
  // The origin can be negative: a monitor 1920 pixels wide to the left of the primary one gives L
  // = -1920.
  Integer L = GetSystemMetrics(SM_XVIRTUALSCREEN), T = GetSystemMetrics(SM_YVIRTUALSCREEN);
  return Bounds(L, T, GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN));
}

// Covers the primary monitor without the taskbar, not the whole desktop.
TRect TScreen::WorkAreaRect() const {
  RECT R{};
  if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &R, 0)) return Rect(0, 0, Width(), Height());
  return Rect(R.left, R.top, R.right, R.bottom);
}

namespace {
BOOL CALLBACK CollectMonitor(HMONITOR H, HDC, LPRECT, LPARAM Data) {
  // An exception must not travel through the Windows code that called this function, so it is
  // dealt with here and the enumeration goes on.
  try {
    reinterpret_cast<std::vector<HMONITOR>*>(Data)->push_back(H);
  } catch (...) {
    HandleCallbackException(nullptr);
  }
  return TRUE;
}
}  // namespace

// Frees the old TMonitor objects, so pointers obtained earlier are invalid after this call. The
// handles are gathered first and the objects rebuilt from them in that order.
void TScreen::RefreshMonitors() {
  std::vector<HMONITOR> Handles;
  EnumDisplayMonitors(nullptr, nullptr, &CollectMonitor, reinterpret_cast<LPARAM>(&Handles));
  for (TMonitor* M : FMonitors) M->Free();
  FMonitors.clear();
  for (HMONITOR H : Handles) {
    auto* M = New<TMonitor>();
    M->FHandle = H;
    M->FMonitorNum = Integer(FMonitors.size());
    FMonitors.push_back(M);
  }
}

// Rebuilds the list on each call, so fetch TMonitor pointers after asking for the count, not
// before.
Integer TScreen::MonitorCount() {
  RefreshMonitors();
  return Integer(FMonitors.size());
}

// Refreshes only an empty list, so the indexes agree with the last count.
TMonitor* TScreen::Monitors(Integer Index) {
  if (FMonitors.empty()) RefreshMonitors();
  if (Index < 0 || size_t(Index) >= FMonitors.size()) TList::Error(SListIndexError, Index);
  return FMonitors[size_t(Index)];
}

// Looks in the cached list first and, if the handle is missing there, once more after a refresh,
// which finds a monitor plugged in since. If that fails too, the first monitor is returned, or
// null when there is none.
TMonitor* TScreen::MonitorOf(HMONITOR H) {
  for (int Pass = 0; Pass < 2; ++Pass) {
    for (TMonitor* M : FMonitors)
      if (M->FHandle == H) return M;
    RefreshMonitors();
  }
  return FMonitors.empty() ? nullptr : FMonitors.front();
}

// The primary monitor has its upper left corner at 0, 0, so that point identifies it.
TMonitor* TScreen::PrimaryMonitor() { return MonitorOf(::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY)); }

// A point outside all monitors gives the nearest one; windows and rectangles are treated alike
// below.
TMonitor* TScreen::MonitorFromPoint(const TPoint& P) {
  return MonitorOf(::MonitorFromPoint(POINT{P.X, P.Y}, MONITOR_DEFAULTTONEAREST));
}

TMonitor* TScreen::MonitorFromWindow(HWND Wnd) { return MonitorOf(::MonitorFromWindow(Wnd, MONITOR_DEFAULTTONEAREST)); }

TMonitor* TScreen::MonitorFromRect(const TRect& R) {
  RECT WR{R.Left, R.Top, R.Right, R.Bottom};
  return MonitorOf(::MonitorFromRect(&WR, MONITOR_DEFAULTTONEAREST));
}

/*
 * Starts and stops the services the controls share, and implements mouse-leave tracking, form
 * re-stacking, key forwarding and content scrolling. Tracking works by polling: BeginMouseTracking
 * puts one timer per caller into a shared list, and the tick that finds the mouse gone takes its
 * timer off the list and calls MouseLeave. Scrolling requests end in the position setters of
 * TdxScrollHelper, which check the value, store it and, once the control has a window, refresh
 * bars and picture through ScrollContent. The start and stop functions count their calls, and the
 * Finalized flag turns tracking calls into no-ops once the stop begins.
 */
#include "cxControlServices.h"

#include "cxControls.h"
#include "cxControlsHelpers.h"
#include "cxGeometry.h"
#include "cxWindowProcedureController.h"
#include "dxThemeManager.h"
#include "dxUxTheme.h"

#include "Forms.h"

#include <algorithm>

namespace cxControlsModuleState {
// Set during the stop before the tracking timers are freed, so a late call neither finds nor
// creates one; a new start clears it.
bool Finalized = false;
TcxWindowProcController* WindowProcController = nullptr;
}  // namespace cxControlsModuleState

namespace {
// Starts not yet matched by a stop. Only the step from 0 to 1 sets things up and only the step
// from 1 to 0 tears them down.
Integer FControlsModuleStarts = 0;
}  // namespace

// ---------------------------------------------------------------------------
// The module. Its stop runs once, however often the module is listed.
namespace {
TcxSystemController* FSystemController = nullptr;
TdxApplicationActivateWindowHelper* FApplicationActivateWindowHelper = nullptr;

// Buffered painting needs its per-thread set-up on systems that have it.
void RegisterControlServicesAssistants() {
  // Each successful init has to be matched by an uninit on the same thread, so both functions make
  // the same system test.
  if (IsWinVistaOrLater) BufferedPaintInit();
}
void UnregisterControlServicesAssistants() {
  if (IsWinVistaOrLater) BufferedPaintUnInit();
}

// Cursors the program's resources lack keep the screen's arrow.
void RegisterCursors() {
  if (!Screen) return;
  static const struct {
    TCursor Cursor;
    const wchar_t* Name;
  } Table[] = {
      {crDragCopy, L"CX_DRAGCOPYCURSOR"},         {crFullScroll, L"CX_FULLSCROLLCURSOR"},
      {crHorScroll, L"CX_HORSCROLLCURSOR"},       {crVerScroll, L"CX_VERSCROLLCURSOR"},
      {crUpScroll, L"CX_UPSCROLLCURSOR"},         {crRightScroll, L"CX_RIGHTSCROLLCURSOR"},
      {crDownScroll, L"CX_DOWNSCROLLCURSOR"},     {crLeftScroll, L"CX_LEFTSCROLLCURSOR"},
      {crcxRemove, L"CX_REMOVECURSOR"},           {crcxVertSize, L"CX_VERTSIZECURSOR"},
      {crcxHorzSize, L"CX_HORZSIZECURSOR"},       {crcxDragMulti, L"CX_MULTIDRAGCURSOR"},
      {crcxNoDrop, L"CX_NODROPCURSOR"},           {crcxDrag, L"CX_DRAGCURSOR"},
      {crcxColorPicker, L"CX_COLORPICKERCURSOR"}, {crcxMultiDragCopy, L"CX_MULTIDRAGCOPYCURSOR"},
      {crcxHand, L"CX_HANDCURSOR"},               {crcxHandDrag, L"CX_HANDDRAGCURSOR"},
  };
  // A null name gives the module of the running executable, so the cursors are looked up there
  // even when this code sits in a library.
  const HINSTANCE Inst = GetModuleHandleW(nullptr);
  for (const auto& E : Table)
    if (HCURSOR C = LoadCursorW(Inst, E.Name)) Screen->SetCursors(E.Cursor, C);
  // This one is a system cursor, loaded without a module, so it needs no resource in the program.
  Screen->SetCursors(crcxHandPoint, LoadCursorW(nullptr, IDC_HAND));
}

void cxControlsInitialization() {
  if (FControlsModuleStarts++ != 0) return;
  cxControlsModuleState::Finalized = false;
  RegisterCursors();
  GroupDescendentsWith(TcxControlChildComponent::StaticClass(), TControl::StaticClass());
  RegisterClass(TcxScrollBar::StaticClass());
  FSystemController = New<TcxSystemController>();
  dxUnitsLoader()->AddUnit(&RegisterControlServicesAssistants, &UnregisterControlServicesAssistants);
  FApplicationActivateWindowHelper = New<TdxApplicationActivateWindowHelper>();
}

// Mouse-tracking timers still running at exit belong to controls that were
// never freed; they go quietly with the program instead of raising from a
// finalisation, which would end it with a crash.
// Timers whose tracking finished inside their own tick; freed once it is over.
std::vector<TMouseTrackingTimer*> FFinishedTimers;

// The list is swapped into a local first, so it is already empty while the timers are being freed.
// It runs at the start of every tracking tick and once more at the stop; until then a finished
// timer just waits, disabled.
void FreeFinishedTimers() {
  std::vector<TMouseTrackingTimer*> Timers;
  Timers.swap(FFinishedTimers);
  for (TMouseTrackingTimer* T : Timers) T->Free();
}

void FreeMouseTrackingTimersLeft() {
  FreeFinishedTimers();
  TList* Timers = MouseTrackingTimerList();
  if (!Timers) return;
#ifndef NDEBUG
  if (Timers->Count() != 0) OutputDebugStringW(L"MouseTrackingTimerList.Count <> 0\n");
#endif
  while (Timers->Count() > 0) {
    // The entry leaves the list before its timer is freed, so the list does not hold a dead
    // pointer while the destructor runs. The callers get no MouseLeave here.
    auto* Timer = static_cast<TObject*>(Timers->Last());
    Timers->Delete(Timers->Count() - 1);
    Timer->Free();
  }
}

void cxControlsFinalization() {
  // A stop without a start is ignored and does not push the count below zero. After two starts,
  // the first stop lowers 2 to 1 and returns; the second reaches 0 and does the work.
  if (FControlsModuleStarts == 0 || --FControlsModuleStarts != 0) return;
  FreeAndNil(FApplicationActivateWindowHelper);
  cxControlsModuleState::Finalized = true;
  // The unit is identified by its stop function, so this must be the same one that was passed to
  // AddUnit.
  dxUnitsLoader()->RemoveUnit(&UnregisterControlServicesAssistants);
  FreeAndNil(FSystemController);
  FreeMouseTrackingTimersLeft();
  FreeAndNil(cxControlsModuleState::WindowProcController);
}
}  // namespace

const TdxModule cxControlsModule = {u"cxControls", &cxControlsInitialization, &cxControlsFinalization};

// ---------------------------------------------------------------------------
// Activation and key helpers.

TdxApplicationActivateWindowHelper* dxApplicationActivateWindowHelper() { return FApplicationActivateWindowHelper; }

void TdxApplicationActivateWindowHelper::Create() {
  inherited::Create();
  FFreeNotificator = New<TcxFreeNotificator>(nullptr);
  FFreeNotificator->OnFreeNotification =
      TcxFreeNotificationEvent(this, &TdxApplicationActivateWindowHelper::FreeNotificationHandler);
}

void TdxApplicationActivateWindowHelper::Destroy() {
  FreeAndNil(FFreeNotificator);
  inherited::Destroy();
}

void TdxApplicationActivateWindowHelper::AddWindow(TCustomForm* AForm) {
  // Adding a form again keeps its old place; the order of the list matters to
  // NormalizeTopMostWindows.
  if (!AForm || std::find(FWindowsList.begin(), FWindowsList.end(), AForm) != FWindowsList.end()) return;
  FWindowsList.push_back(AForm);
  // A form destroyed without RemoveWindow is then dropped by FreeNotificationHandler, so the list
  // keeps no pointer to it.
  FFreeNotificator->AddSender(AForm);
}

void TdxApplicationActivateWindowHelper::RemoveWindow(TCustomForm* AForm) {
  auto It = std::find(FWindowsList.begin(), FWindowsList.end(), AForm);
  if (It == FWindowsList.end()) return;
  FWindowsList.erase(It);
  FFreeNotificator->RemoveSender(AForm);
}

void TdxApplicationActivateWindowHelper::FreeNotificationHandler(TComponent* Sender) {
  // The sender is on its way out, so its pointer is only compared, not used.
  auto It = std::find(FWindowsList.begin(), FWindowsList.end(), static_cast<TCustomForm*>(Sender));
  if (It != FWindowsList.end()) FWindowsList.erase(It);
}

bool TdxApplicationActivateWindowHelper::NormalizeTopMostWindows(const TMessage& AMessage, TCustomForm* AForm) {
  // The low word of WM_NCACTIVATE's WParam is zero when the form is being deactivated; only an
  // activation during a modal loop matters.
  if (LOWORD(AMessage.WParam) == 0 || !Application || Application->ModalLevel() <= 0) return false;
  TCustomForm* Focused = Screen ? Screen->FocusedForm() : nullptr;
  if (AForm == Focused) return false;
  // A form shown after the last modal one is above it already.
  for (auto It = FWindowsList.rbegin(); It != FWindowsList.rend(); ++It) {
    // Tested before the modal state, so the last modal form itself also counts as in place. With
    // the list A, M (modal), B, activating B or M returns False, while activating A goes on to
    // re-stack.
    if (*It == AForm) return false;
    if ((*It)->FormState().Contains(fsModal)) break;
  }
  // Each form is put on top of those raised before it, so the newest ends lowest and the first
  // added highest. No form is activated, moved or resized by this.
  for (auto It = FWindowsList.rbegin(); It != FWindowsList.rend(); ++It)
    if ((*It)->HandleAllocated())
      SetWindowPos((*It)->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
  // The focused form goes last and so lands above all the listed ones. Without SWP_NOACTIVATE this
  // call also activates it.
  if (Focused && Focused->HandleAllocated()) SetWindowPos(Focused->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  return true;
}

bool TcxControlDefaultHandlerHelper::Process(TMessage& Message) {
  if (Message.Msg != WM_KEYDOWN && Message.Msg != WM_SYSKEYDOWN) return false;
  // Without an application window the key counts as not handled, and the control goes on with its
  // own processing.
  if (!Application || !Application->Handle()) return false;
  return SendMessageW(Application->Handle(), DXM_POSTAPPKEYDOWN, Message.WParam, Message.LParam) != 0;
}

// ---------------------------------------------------------------------------
// Mouse tracking.

void TMouseTrackingTimer::Create(TComponent* AOwner) {
  inherited::Create(AOwner);
  SetInterval(10);
  SetOnTimer(TNotifyEvent(this, &TMouseTrackingTimer::TimerHandler));
}

void TMouseTrackingTimer::TimerHandler(TObject*) {
  FreeFinishedTimers();
  TPoint P;
  ::GetCursorPos(reinterpret_cast<POINT*>(&P));
  const HWND W = Control && Control->HandleAllocated() ? Control->Handle() : nullptr;
  // A control without a window counts as left. Otherwise a foreign window under the mouse decides
  // first, then the caller's own PtInCaller, and the fixed Bounds only for callers that lack it.
  bool Inside;
  if (Control && !W)
    Inside = false;
  else {
    const HWND Under = cxWindowFromPoint(P);
    // Another window over the control hides the mouse from it, unless the control holds the capture.
    if (W && Under != W && !::IsChild(W, Under) && ::GetCapture() != W)
      Inside = false;
    else if (auto* C2 = dynamic_cast<IcxMouseTrackingCaller2*>(Caller))
      Inside = C2->PtInCaller(Control ? Control->ScreenToClient(P) : P);
    else
      Inside = cxRectPtIn(Bounds, P);
  }
  // Outside, tracking goes on only while the control reports that it has the mouse captured; that
  // is asked of the control, not of the caller. Inside, it ends only when the control's window is
  // disabled, so a caller without a control is tracked until the mouse leaves.
  bool Finish;
  if (!Inside) {
    auto* C3 = dynamic_cast<IcxMouseTrackingCaller3*>(Control);
    Finish = !(C3 && C3->IsCaptureMouse());
  } else
    Finish = Control && (!W || !IsWindowEnabledEx(W));
  if (!Finish) return;
  // The caller's MouseLeave may end tracking or free the control: work on
  // locals, leave the list now and free this timer after the tick.
  IcxMouseTrackingCaller* ACaller = Caller;
  TWinControl* AControl = Control;
  SetEnabled(false);
  // Once off the list, this timer cannot be found by EndMouseTracking, and MouseLeave may begin a
  // new tracking for the same caller.
  if (TList* L = MouseTrackingTimerList()) L->Remove(this);
  FFinishedTimers.push_back(this);
  if (W) {
    RECT R;
    ::GetClientRect(W, &R);
    POINT CP{P.X, P.Y};
    ::ScreenToClient(W, &CP);
    // The window hears of it only when the mouse is outside its client area or it is disabled. If
    // the mouse merely left a part of the control, only the caller is told.
    if (!::PtInRect(&R, CP) || !IsWindowEnabledEx(W)) ::SendMessageW(W, CM_MOUSELEAVE, 0, LPARAM(AControl));
  }
  // When the control has lost its window, tracking ends without telling the caller.
  if (!AControl || AControl->HandleAllocated()) ACaller->MouseLeave();
}

// Callers are matched by pointer. The timer found can be freed by a later tick, so the result
// should not be kept.
TMouseTrackingTimer* GetMouseTrackingTimer(IcxMouseTrackingCaller* ACaller) {
  TList* L = cxControlsModuleState::Finalized ? nullptr : MouseTrackingTimerList();
  if (!L) return nullptr;
  for (Integer I = 0; I < L->Count(); ++I) {
    auto* T = static_cast<TMouseTrackingTimer*>(L->Items(I));
    if (T->Caller == ACaller) return T;
  }
  return nullptr;
}

bool IsMouseTracking(IcxMouseTrackingCaller* ACaller) { return GetMouseTrackingTimer(ACaller) != nullptr; }

void BeginMouseTracking(TWinControl* AControl, const TRect& ABounds, IcxMouseTrackingCaller* ACaller) {
  if (cxControlsModuleState::Finalized || !ACaller || IsMouseTracking(ACaller)) return;
  TMouseTrackingTimer* T = New<TMouseTrackingTimer>(nullptr);
  T->Control = AControl;
  // Client coordinates are turned into screen ones once, here: with the client area at (100, 50),
  // the rectangle (0, 0, 20, 10) becomes (100, 50, 120, 60). The result does not follow a control
  // that moves later.
  T->Bounds = AControl && AControl->HandleAllocated() ? dxMapWindowRect(AControl->Handle(), nullptr, ABounds) : ABounds;
  T->Caller = ACaller;
  MouseTrackingTimerList()->Add(T);
}

// Ends tracking without calling MouseLeave and frees the timer at once. PtInCaller and
// IsCaptureMouse must not call it for their own caller, as the tick that asks them still uses the
// timer.
void EndMouseTracking(IcxMouseTrackingCaller* ACaller) {
  TMouseTrackingTimer* T = GetMouseTrackingTimer(ACaller);
  if (!T) return;
  MouseTrackingTimerList()->Remove(T);
  T->Free();
}


// ---------------------------------------------------------------------------
// Scrolled content.

bool TdxScrollHelper::IsScrollDataValid(IdxScrollingControl* AControl) {
  return AControl->GetInstance()->HandleAllocated();
}

TSize TdxScrollHelper::GetClientSize(IdxScrollingControl* AControl) {
  const TRect R = AControl->GetInstance()->ClientBounds();
  return TSize{R.Right - R.Left, R.Bottom - R.Top};
}

void TdxScrollHelper::CheckLeftPos(IdxScrollingControl* AControl, Integer& AValue) {
  AValue = cxCheckContentPos(AValue, AControl->GetContentSize().cx, GetClientSize(AControl).cx);
}

void TdxScrollHelper::CheckTopPos(IdxScrollingControl* AControl, Integer& AValue) {
  AValue = cxCheckContentPos(AValue, AControl->GetContentSize().cy, GetClientSize(AControl).cy);
}

void TdxScrollHelper::SetLeftPos(IdxScrollingControl* AControl, Integer AValue) {
  CheckLeftPos(AControl, AValue);
  // Compared after the check, so a request that is brought back to the current position causes no
  // repaint. Without a window the position is still stored; only the refresh is skipped.
  if (AValue == AControl->GetLeftPos()) return;
  AControl->SetLeftPos(AValue);
  if (IsScrollDataValid(AControl)) ScrollContent(AControl);
}

void TdxScrollHelper::SetTopPos(IdxScrollingControl* AControl, Integer AValue) {
  CheckTopPos(AControl, AValue);
  if (AValue == AControl->GetTopPos()) return;
  AControl->SetTopPos(AValue);
  if (IsScrollDataValid(AControl)) ScrollContent(AControl);
}

void TdxScrollHelper::SetPos(IdxScrollingControl* AControl, Integer X, Integer Y) {
  CheckLeftPos(AControl, X);
  CheckTopPos(AControl, Y);
  // Both axes are stored before the one refresh, so a diagonal move does not paint a state with
  // only one of them changed.
  if (X == AControl->GetLeftPos() && Y == AControl->GetTopPos()) return;
  AControl->SetLeftPos(X);
  AControl->SetTopPos(Y);
  if (IsScrollDataValid(AControl)) ScrollContent(AControl);
}

void TdxScrollHelper::CheckPositions(IdxScrollingControl* AControl) {
  SetPos(AControl, AControl->GetLeftPos(), AControl->GetTopPos());
}

void TdxScrollHelper::ScrollContent(IdxScrollingControl* AControl) {
  TcxControl* C = AControl->GetInstance();
  // Updating the bars can change the client area, so the positions are checked again afterwards. A
  // correction comes back here through SetPos; the nesting ends when the check leaves both
  // positions as they are.
  C->UpdateScrollBars();
  CheckPositions(AControl);
  C->Invalidate();
  C->Update();
}

void TdxScrollHelper::InitScrollBarsParameters(IdxScrollingControl* AControl) {
  const TSize Content = AControl->GetContentSize(), Client = GetClientSize(AControl);
  TcxControl* C = AControl->GetInstance();
  // The range is inclusive, hence the 1 taken off: content 500 wide in a client area of 200 gives
  // 0 to 499 with a page of 200, so the last position is 300.
  C->SetScrollBarInfo(sbHorizontal, 0, Content.cx - 1, dxcScrollStep, Client.cx, AControl->GetLeftPos(), true, true);
  C->SetScrollBarInfo(sbVertical, 0, Content.cy - 1, dxcScrollStep, Client.cy, AControl->GetTopPos(), true, true);
}

void TdxScrollHelper::GestureScroll(IdxScrollingControl* AControl, Integer ADeltaX, Integer ADeltaY) {
  TcxControl* C = AControl->GetInstance();
  auto Usable = [](IcxControlScrollBar* B) { return B && B->GetVisible() && B->GetEnabled(); };
  const bool H = Usable(C->GetHScrollBar()), V = Usable(C->GetVScrollBar());
  if (!H) ADeltaX = 0;
  if (!V) ADeltaY = 0;
  // The content follows the finger, so a positive delta lowers the position: from 50, a delta of
  // 20 leads to 30.
  const Integer X = AControl->GetLeftPos() - ADeltaX, Y = AControl->GetTopPos() - ADeltaY;
  const TSize Content = AControl->GetContentSize(), Client = GetClientSize(AControl);
  // The overpan check needs the position before it is limited: from 5, a delta of 20 asks for -15,
  // which lies outside the range starting at 0. SetPos limits it only afterwards.
  if (H && ADeltaX != 0) C->CheckOverpan(sbHorizontal, X, 0, Content.cx - Client.cx, ADeltaX, ADeltaY);
  if (V && ADeltaY != 0) C->CheckOverpan(sbVertical, Y, 0, Content.cy - Client.cy, ADeltaX, ADeltaY);
  SetPos(AControl, X, Y);
}

void TdxScrollHelper::Scroll(IdxScrollingControl* AControl, TScrollBarKind AScrollBarKind, TScrollCode AScrollCode,
                             Integer& AScrollPos) {
  const bool Horizontal = AScrollBarKind == sbHorizontal;
  const Integer Page = Horizontal ? GetClientSize(AControl).cx : GetClientSize(AControl).cy;
  Integer Pos = Horizontal ? AControl->GetLeftPos() : AControl->GetTopPos();
  switch (AScrollCode) {
    case scLineUp: Pos -= dxcScrollStep; break;
    case scLineDown: Pos += dxcScrollStep; break;
    case scPageUp: Pos -= Page; break;
    case scPageDown: Pos += Page; break;
    case scTrack: Pos = AScrollPos; break;
    // Other codes, such as the end of a scroll, keep the current position and just report it back.
    default: break;
  }
  if (Horizontal)
    SetLeftPos(AControl, Pos);
  else
    SetTopPos(AControl, Pos);
  // The bar gets the position really taken, which may differ from the one asked for. At 50 with a
  // page of 200, scPageDown asks for 250, but the check may allow less.
  AScrollPos = Horizontal ? AControl->GetLeftPos() : AControl->GetTopPos();
}

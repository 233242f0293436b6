/*
 * Turns Windows touch gestures into scrolling, zooming and rotating. A hook stores where a gesture
 * starts and clears the old target in the registered helpers; on WM_GESTURENOTIFY a helper then
 * picks the control under that point. WM_GESTURE messages are decoded into an event record and
 * sent to the target as CM_GESTURE, while DoGesture routes such a record to the pan, zoom or
 * rotate code, which drives the client found by CheckGestureOptions. The user32 functions are
 * bound at module start-up, and until then gesture messages go to the default window procedure.
 */
#include "dxTouch.h"

#include "cxGraphicsWin.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <type_traits>

static_assert(sizeof(TWMGestureNotify) == sizeof(TMessage), "a message view must match TMessage");

namespace {
// The function pointers stay nullptr where user32.dll lacks the export, so a caller has to test
// one before using it.
HMODULE FUser32Lib = nullptr;
BOOL(WINAPI* FGetGestureInfo)(HGESTUREINFO, PGESTUREINFO) = nullptr;
BOOL(WINAPI* FCloseGestureInfoHandle)(HGESTUREINFO) = nullptr;
BOOL(WINAPI* FSetGestureConfig)(HWND, DWORD, UINT, PGESTURECONFIG, UINT) = nullptr;
BOOL(WINAPI* FLogicalToPhysicalPoint)(HWND, LPPOINT) = nullptr;
BOOL(WINAPI* FPhysicalToLogicalPoint)(HWND, LPPOINT) = nullptr;
BOOL(WINAPI* FIsProcessDPIAware)() = nullptr;

Integer FDesktopCurrentDPI = 96;
// Screen position of the latest gesture start, shared by the helpers and stored as the system sent
// it. GetTouchStartPoint converts it to logical client coordinates.
TPoint FGestureStartPoint;
bool FNeedScalePanning = false;
// Registered helpers, not owned by the list. It exists between module start-up and shutdown; a
// helper created outside that span is not entered and misses the reset in InitializeTouchHelpers.
std::vector<TdxGestureHelper*>* FTouchHelpers = nullptr;

template <class F>
void Bind(F& AProc, const char* AName) {
  // Nothing checks F against the export, so the pointer's declaration must match the real
  // signature. The step through void (*)() is the generic form for casts between function pointer
  // types.
  AProc = reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(FUser32Lib, AName)));
}

// A control's gestures and options as sets, whether its touch manager keeps
// the sets themselves or their bits.
template <class S, class V>
S AsGestureSet(const V& AValue) {
  // Going through Cardinal keeps a set top bit from being sign-extended into the upper half of the
  // 64-bit value.
  if constexpr (std::is_integral_v<V>)
    return S::FromBits(UInt64(Cardinal(AValue)));
  else
    return AValue;
}
TInteractiveGestures ControlGestures(TControl* AControl) {
  return AsGestureSet<TInteractiveGestures>(AControl->Touch()->InteractiveGestures());
}
TInteractiveGestureOptions ControlGestureOptions(TControl* AControl) {
  return AsGestureSet<TInteractiveGestureOptions>(AControl->Touch()->InteractiveGestureOptions());
}

// The system's rotation argument as an angle in radians.
double RotateAngleFromArgument(UInt64 AArgument) {
  // The low 16 bits span -2 pi to 2 pi: 0 gives -2 pi, 65535 gives 2 pi, and 32768 comes out just
  // above zero.
  return (double(Word(AArgument)) / 65535.0) * 4.0 * std::numbers::pi - 2.0 * std::numbers::pi;
}
}  // namespace

// ---------------------------------------------------------------------------
// Gesture and option maps
TInteractiveGesture GetInteractiveGestureByGestureID(DWORD AID) {
  switch (AID) {
    case GID_ZOOM: return igZoom;
    case GID_PAN: return igPan;
    case GID_ROTATE: return igRotate;
    case GID_TWOFINGERTAP: return igTwoFingerTap;
    // Any other ID lands here too, including GID_BEGIN and GID_END, so Gesture filters those two
    // out before it relies on the mapping.
    default: return igPressAndTap;
  }
}

TInteractiveGestureOption GetInteractiveGestureOptionByPanOptionID(DWORD APanOptionID) {
  switch (APanOptionID) {
    case GC_PAN_WITH_SINGLE_FINGER_VERTICALLY: return igoPanSingleFingerVertical;
    case GC_PAN_WITH_SINGLE_FINGER_HORIZONTALLY: return igoPanSingleFingerHorizontal;
    case GC_PAN_WITH_GUTTER: return igoPanGutter;
    default: return igoPanInertia;
  }
}

TInteractiveGestureOptions GetInteractiveGestureOptionsByPanOptions(DWORD APanOptions) {
  TInteractiveGestureOptions Result;
  for (DWORD ID : APanOptionIDs)
    if (APanOptions & ID) Result += GetInteractiveGestureOptionByPanOptionID(ID);
  return Result;
}

DWORD GetPanOptionsByInteractiveGestureOptions(TInteractiveGestureOptions AGestureOptions) {
  // Indexed by the ordinal of TInteractiveGestureOption, so the order must follow that
  // enumeration. Options with an ordinal above 3 have no pan bit and are dropped.
  static constexpr DWORD OptionToPanOption[] = {GC_PAN_WITH_SINGLE_FINGER_HORIZONTALLY,
                                                GC_PAN_WITH_SINGLE_FINGER_VERTICALLY, GC_PAN_WITH_INERTIA,
                                                GC_PAN_WITH_GUTTER};
  DWORD Result = 0;
  for (Integer I = 0; I < 4; ++I)
    if (AGestureOptions.Contains(TInteractiveGestureOption(I))) Result |= OptionToPanOption[I];
  return Result;
}

// ---------------------------------------------------------------------------
// Optional user32 functions
bool dxSetGestureConfig(HWND AWnd, std::initializer_list<TdxGestureConfig> AGestureConfigs) {
  if (!FSetGestureConfig) return false;
  // SetGestureConfig takes a pointer to non-const entries, while an initializer list holds const
  // ones, hence the copy.
  std::vector<TdxGestureConfig> Configs(AGestureConfigs);
  return FSetGestureConfig(AWnd, 0, UINT(Configs.size()), Configs.data(), sizeof(TdxGestureConfig)) != FALSE;
}

bool dxPhysicalToLogicalPoint(HWND AWnd, TPoint& P) {
  // Converts P in place. Where the function is missing, P keeps its physical coordinates and the
  // answer is False.
  return FPhysicalToLogicalPoint && FPhysicalToLogicalPoint(AWnd, reinterpret_cast<POINT*>(&P));
}

bool dxIsProcessDPIAware() { return FIsProcessDPIAware && FIsProcessDPIAware(); }

bool dxLockGestures(HWND AHandle, TWMGestureNotify& AMessage) {
  AMessage.Result = 1;
  // ID 0 with the block flag GC_ALLGESTURES (1) switches off all gestures of the window. Result is
  // set to 1 even if this call fails.
  return dxSetGestureConfig(AHandle, {TdxGestureConfig{0, 0, 1}});
}

// Prefers the DPI recorded in the user's desktop settings and falls back to cxGetCurrentDPI when
// the key or a usable value is missing.
Integer GetDesktopCurrentDPI() {
  HKEY Key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop\\WindowMetrics", 0, KEY_READ, &Key) == ERROR_SUCCESS) {
    DWORD Value = 0, Size = sizeof(Value), Type = 0;
    // Size goes in as the buffer size. A value of another type or a zero counts as not found,
    // because Pan later divides by this DPI.
    const bool Found = RegQueryValueExW(Key, L"AppliedDPI", nullptr, &Type, reinterpret_cast<BYTE*>(&Value),
                                        &Size) == ERROR_SUCCESS &&
                       Type == REG_DWORD && Value > 0;
    RegCloseKey(Key);
    if (Found) return Integer(Value);
  }
  return cxGetCurrentDPI();
}

void InitializeTouchHelpers() {
  if (!FTouchHelpers) return;
  for (TdxGestureHelper* H : *FTouchHelpers) H->SetNotifyTouchControl(nullptr);
}

namespace {
// Notes where a gesture starts, before the target window sees it.
void dxTouchWndProcHook(Integer ACode, WPARAM /*AWParam*/, LPARAM ALParam, LRESULT& /*AHookResult*/) {
  if (ACode != HC_ACTION) return;
  const auto* Msg = reinterpret_cast<const CWPSTRUCT*>(ALParam);
  if (Msg->message != WM_GESTURENOTIFY || !Msg->lParam) return;
  const auto* Notify = reinterpret_cast<const GESTURENOTIFYSTRUCT*>(Msg->lParam);
  FGestureStartPoint = TPoint{Notify->ptsLocation.x, Notify->ptsLocation.y};
  // Drops the targets of the previous gesture, so a helper whose window is not touched this time
  // holds no stale one.
  InitializeTouchHelpers();
}
}  // namespace

// ---------------------------------------------------------------------------
// Gesture helper
void TdxGestureHelper::Create(IdxGestureOwner* AGestureOwner) {
  inherited::Create();
  // The owner must not be null: GetHandle, IsGestureTarget and ScreenToClient call it without a
  // test.
  FGestureOwner = AGestureOwner;
  FFreeNotificator = New<TcxFreeNotificator>(nullptr);
  FFreeNotificator->OnFreeNotification = TcxFreeNotificationEvent(this, &TdxGestureHelper::ControlFreed);
  if (FTouchHelpers) FTouchHelpers->push_back(this);
}

void TdxGestureHelper::Destroy() {
  // Leaves the list first, so the hook can no longer reach this helper once its notificator is
  // gone.
  if (FTouchHelpers) FTouchHelpers->erase(std::remove(FTouchHelpers->begin(), FTouchHelpers->end(), this),
                                          FTouchHelpers->end());
  FreeAndNil(FFreeNotificator);
  inherited::Destroy();
}

void TdxGestureHelper::ControlFreed(TComponent* AComponent) {
  // One control can be both the notified and the active target, so both fields are tested
  // independently.
  if (AComponent == FNotifyTouchControl) FNotifyTouchControl = nullptr;
  if (AComponent == FTouchControl) FTouchControl = nullptr;
}

namespace {
// Points AField at AControl and watches it; the control left behind stays
// watched while AOther still holds it.
void ReplaceWatched(TcxFreeNotificator* ANotificator, TControl*& AField, TControl* AOther, TControl* AControl) {
  if (AField && AField != AOther) ANotificator->RemoveSender(AField);
  AField = AControl;
  ANotificator->AddSender(AControl);
}
}  // namespace

void TdxGestureHelper::SetNotifyTouchControl(TControl* AControl) {
  ReplaceWatched(FFreeNotificator, FNotifyTouchControl, FTouchControl, AControl);
}

void TdxGestureHelper::SetTouchControl(TControl* AControl) {
  ReplaceWatched(FFreeNotificator, FTouchControl, FNotifyTouchControl, AControl);
}

// Without a notify client the permission questions answer False and GetPanOptions answers 0.
// CheckGestureOptions sets that client, so it has to run before these give useful answers.
bool TdxGestureHelper::AllowGesture(Integer AGestureId) {
  return FGestureNotifyClient && FGestureNotifyClient->AllowGesture(AGestureId);
}
bool TdxGestureHelper::AllowPan(TScrollBarKind AScrollKind) {
  return FGestureNotifyClient && FGestureNotifyClient->AllowPan(AScrollKind);
}
HWND TdxGestureHelper::GetHandle() { return FGestureOwner->GetGestureClientHandle(); }
Integer TdxGestureHelper::GetPanOptions() { return FGestureNotifyClient ? FGestureNotifyClient->GetPanOptions() : 0; }
bool TdxGestureHelper::IsGestureTarget(HWND AWnd) { return FGestureOwner->IsGestureTarget(AWnd); }
bool TdxGestureHelper::IsPanArea(const TPoint& APoint) {
  return FGestureNotifyClient && FGestureNotifyClient->IsPanArea(APoint);
}
bool TdxGestureHelper::NeedPanningFeedback(TScrollBarKind AScrollKind) {
  // Asks the client of the running gesture, not the notify client, so the answer is False when no
  // gesture holds a client.
  return FGestureClient && FGestureClient->NeedPanningFeedback(AScrollKind);
}
TPoint TdxGestureHelper::ScreenToClient(const TPoint& P) { return FGestureOwner->ScreenToClient(P); }

bool TdxGestureHelper::HandleMessage(TMessage& Message) {
  switch (Message.Msg) {
    case WM_DESTROY:
      // A window destroyed in mid-pan gets no final gesture message, so the scroll is closed here.
      if (FIsPanning && FGestureClient) EndGestureScroll();
      return false;
    case WM_GESTURE:
      return Gesture(Message);
    case WM_GESTURENOTIFY:
      GestureNotify();
      // Only the target is noted; False lets the message go on to its normal handling.
      return false;
    default:
      return false;
  }
}

TPoint TdxGestureHelper::GetTouchStartPoint() {
  TPoint P = FGestureStartPoint;
  // The conversion order matters: physical to logical screen coordinates first, then screen to
  // client.
  dxPhysicalToLogicalPoint(GetHandle(), P);
  return ScreenToClient(P);
}

void TdxGestureHelper::GestureNotify() {
  const TPoint P = GetTouchStartPoint();
  TWinControl* Control = FindControl(GetHandle());
  if (!Control) return;
  const TRect R = Control->ClientRect();
  // Right and bottom are exclusive. In a client area 100 wide, X = 99 is inside and X = 100 is
  // not; a start outside leaves the notified control unchanged.
  if (P.X < R.Left || P.X >= R.Right || P.Y < R.Top || P.Y >= R.Bottom) return;
  TControl* Child = Control->ControlAtPos(P, true, false, false);
  SetNotifyTouchControl(Child ? Child : Control);
}

// Climbs to the first control that accepts the gesture itself. The climb also stops at a control
// without igoParentPassthrough or without a parent, so the result may not accept the gesture.
TControl* TdxGestureHelper::GestureReceiver(TControl* AControl, TInteractiveGesture AGesture) {
  while (AControl->Parent() && ControlGestureOptions(AControl).Contains(igoParentPassthrough) &&
         !ControlGestures(AControl).Contains(AGesture))
    AControl = AControl->Parent();
  return AControl;
}

bool TdxGestureHelper::Gesture(TMessage& Message) {
  const auto Handle = reinterpret_cast<HGESTUREINFO>(Message.LParam);
  auto PassOn = [&] { Message.Result = DefWindowProcW(GetHandle(), Message.Msg, Message.WParam, Message.LParam); };
  GESTUREINFO Info{};
  Info.cbSize = sizeof(Info);
  if (!FGetGestureInfo || !FGetGestureInfo(Handle, &Info)) {
    // The default procedure closes the gesture handle.
    PassOn();
    return true;
  }
  TGestureEventInfo EventInfo;
  EventInfo.GestureID = Integer(Info.dwID) + igiFirst;
  if (Info.dwFlags & GF_BEGIN) EventInfo.Flags += gfBegin;
  if (Info.dwFlags & GF_INERTIA) EventInfo.Flags += gfInertia;
  if (Info.dwFlags & GF_END) EventInfo.Flags += gfEnd;
  const bool IsBegin = EventInfo.Flags.Contains(gfBegin);
  Message.Result = 0;
  // Begin and end markers are not forwarded to a control; they keep Result 0 and so reach the
  // default procedure below.
  if (EventInfo.GestureID != igiBegin && EventInfo.GestureID != igiEnd &&
      (FTouchControl || (IsBegin && FNotifyTouchControl))) {
    // The target is fixed at the start of the gesture, so later messages go to the same control
    // even if the fingers leave it.
    if (IsBegin) SetTouchControl(FNotifyTouchControl);
    TControl* Control = GestureReceiver(FTouchControl, GetInteractiveGestureByGestureID(Info.dwID));
    EventInfo.Location = Control->ScreenToClient(TPoint{Info.ptsLocation.x, Info.ptsLocation.y});
    const DWORD Argument = DWORD(Info.ullArguments);
    switch (EventInfo.GestureID) {
      case igiPan: {
        EventInfo.Distance = Integer(Argument);
        // The upper half packs two signed 16-bit values, X in the low word. 0xFFF6000A gives X =
        // 10 and Y = -10; without the SmallInt casts Y would be 65526.
        const DWORD Vector = DWORD(Info.ullArguments >> 32);
        EventInfo.InertiaVector = TPoint{SmallInt(LOWORD(Vector)), SmallInt(HIWORD(Vector))};
        break;
      }
      case igiRotate:
        EventInfo.Angle = RotateAngleFromArgument(Argument);
        break;
      case igiPressAndTap: {
        // The argument holds the second finger's signed offset from the first, so it is added to
        // the gesture position.
        TPoint Tap{Info.ptsLocation.x + SmallInt(LOWORD(Argument)), Info.ptsLocation.y + SmallInt(HIWORD(Argument))};
        // A control without a window of its own borrows its parent's handle for the conversion.
        HWND Wnd = Control->Is<TWinControl>() ? static_cast<TWinControl*>(Control)->Handle()
                                                : Control->Parent()->Handle();
        dxPhysicalToLogicalPoint(Wnd, Tap);
        EventInfo.TapLocation = Control->ScreenToClient(Tap);
        break;
      }
      default:  // zoom and two-finger tap
        EventInfo.Distance = Integer(Argument);
        break;
    }
    // EventInfo lives on this stack frame, so a receiver must not keep the pointer after the call
    // returns.
    Message.Result = Control->Perform(CM_GESTURE, 0, LPARAM(&EventInfo));
    if (EventInfo.Flags.Contains(gfEnd)) SetTouchControl(nullptr);
  }
  // The gesture handle must be closed once. The default procedure closes it when the message is
  // passed on; with Result 1 it is closed here instead.
  if (Message.Result != 1)
    PassOn();
  else if (FCloseGestureInfoHandle)
    FCloseGestureInfoHandle(Handle);
  return true;
}

void TdxGestureHelper::CheckGestureOptions(TInteractiveGestures& AGestures, TInteractiveGestureOptions& AOptions) {
  const TPoint StartPoint = GetTouchStartPoint();
  // Chosen even when panning is not wanted, because zoom and rotate take their client from this
  // field too.
  FGestureNotifyClient = FGestureOwner->GetGestureClient(StartPoint);
  if (!AGestures.Contains(igPan)) return;
  if (!IsPanArea(StartPoint)) {
    // Outside a pan area, one finger must not scroll in either direction. Elsewhere the client may
    // still veto each axis.
    AOptions -= TInteractiveGestureOptions{igoPanSingleFingerHorizontal, igoPanSingleFingerVertical};
  } else if (AOptions.Contains(igoPanSingleFingerHorizontal) || AOptions.Contains(igoPanSingleFingerVertical)) {
    if (!AllowPan(sbHorizontal)) AOptions -= igoPanSingleFingerHorizontal;
    if (!AllowPan(sbVertical)) AOptions -= igoPanSingleFingerVertical;
  }
}

// Gestures other than zoom, pan and rotate leave AHandled as the caller set it.
void TdxGestureHelper::DoGesture(const TGestureEventInfo& AEventInfo, bool& AHandled) {
  const bool Begin = AEventInfo.Flags.Contains(gfBegin), End = AEventInfo.Flags.Contains(gfEnd);
  switch (AEventInfo.GestureID) {
    case igiZoom:
      AHandled = Zoom(AEventInfo.Distance, Begin, End);
      break;
    case igiPan:
      AHandled = Pan(AEventInfo.Location, Begin, AEventInfo.Flags.Contains(gfInertia), End);
      break;
    case igiRotate:
      AHandled = Rotate(AEventInfo.Angle, Begin, End);
      break;
    default:
      break;
  }
}

void TdxGestureHelper::CheckOverpan(TScrollBarKind AScrollKind, Integer ANewDataPos, Integer AMinDataPos,
                                    Integer AMaxDataPos, Integer ADeltaX, Integer ADeltaY) {
  // Reaching the limit already counts: with a range of 0 to 100, positions up to 0 and from 100 on
  // add the delta to the over-pan.
  if (NeedPanningFeedback(AScrollKind) && (ANewDataPos < AMinDataPos + 1 || ANewDataPos > AMaxDataPos - 1))
    DoOverpan(AScrollKind, AScrollKind == sbVertical ? ADeltaY : ADeltaX);
}

void TdxGestureHelper::DoOverpan(TScrollBarKind AScrollKind, Integer ADelta) {
  if (AScrollKind == sbVertical)
    FOverPan.Y += ADelta;
  else
    FOverPan.X += ADelta;
  // The system expects the total offset since the feedback began, not the latest step, hence the
  // running sum in FOverPan.
  dxUpdatePanningFeedback(GetHandle(), FOverPan, FIsInertia);
}

void TdxGestureHelper::TakeBackOverpan(TScrollBarKind AScrollKind, Integer& ADelta, Integer AOverPan) {
  // Acts only when the movement opposes the over-pan. With an over-pan of 30, a delta of -10 is
  // used up and leaves 20; a delta of -50 gives up 30, and the remaining -20 scrolls the content.
  if (AOverPan == 0 || ADelta == 0 || (AOverPan > 0) == (ADelta > 0) || !NeedPanningFeedback(AScrollKind)) return;
  // Moving back from an over-panned edge pulls the window back first.
  const Integer Taken = std::abs(AOverPan) >= std::abs(ADelta) ? ADelta : -AOverPan;
  DoOverpan(AScrollKind, Taken);
  ADelta -= Taken;
}

bool TdxGestureHelper::Pan(const TPoint& APoint, bool AIsBegin, bool AIsInertia, bool AIsEnd) {
  TPoint P = APoint;
  if (FNeedScalePanning) {
    // Scales from desktop DPI to the DPI the process sees: X = 300 with 96 against 144 becomes
    // 200.
    P.X = MulDiv(P.X, cxGetCurrentDPI(), FDesktopCurrentDPI);
    P.Y = MulDiv(P.Y, cxGetCurrentDPI(), FDesktopCurrentDPI);
  }
  FIsInertia = AIsInertia;
  if (AIsBegin) {
    // The client is held for the whole gesture, so a change of the notify client in between does
    // not redirect a running pan.
    FGestureClient = FGestureNotifyClient;
    if (FGestureClient) BeginGestureScroll(P);
  } else if (FGestureClient) {
    Integer DX = P.X - FPanPoint.X, DY = P.Y - FPanPoint.Y;
    // Cleared before the two calls below, so the last movement reaches the client in full.
    if (AIsEnd) FOverPan = TPoint{0, 0};
    TakeBackOverpan(sbHorizontal, DX, FOverPan.X);
    TakeBackOverpan(sbVertical, DY, FOverPan.Y);
    GestureScroll(DX, DY);
    // The client is released after EndGestureScroll, which still calls it and asks it about the
    // feedback.
    if (AIsEnd) {
      EndGestureScroll();
      FGestureClient = nullptr;
    }
  }
  // Stored with or without a client, in scaled coordinates, so the next message yields a plain
  // difference.
  FPanPoint = P;
  return true;
}

// Passes on the change in finger distance, not the distance itself. A start at 200 followed by 230
// sends 0 and then 30.
bool TdxGestureHelper::Zoom(Integer ADistance, bool AIsBegin, bool AIsEnd) {
  bool Result = false;
  if (AIsBegin) {
    FLastDistance = ADistance;
    FGestureClient = FGestureNotifyClient;
  }
  // The cast gives nullptr both for no client and for one that cannot zoom; Result then stays
  // False.
  if (auto* Client = dynamic_cast<IdxZoomClient*>(FGestureClient)) Client->Zoom(ADistance - FLastDistance, Result);
  FLastDistance = ADistance;
  if (AIsEnd) FGestureClient = nullptr;
  return Result;
}

bool TdxGestureHelper::Rotate(double AAngle, bool AIsBegin, bool AIsEnd) {
  bool Result = false;
  if (AIsBegin) FGestureClient = FGestureNotifyClient;
  // Unlike zoom, the angle is passed on as it came, not as a difference from the last one.
  if (auto* Client = dynamic_cast<IdxRotateClient*>(FGestureClient)) Client->Rotate(AAngle, Result);
  if (AIsEnd) FGestureClient = nullptr;
  return Result;
}

// FGestureClient must be set already, since it is called directly and also decides whether
// feedback is needed.
void TdxGestureHelper::BeginGestureScroll(const TPoint& APos) {
  FIsPanning = true;
  FGestureClient->BeginGestureScroll(APos);
  if (NeedPanningFeedback(sbHorizontal) || NeedPanningFeedback(sbVertical)) dxBeginPanningFeedback(GetHandle());
  FOverPan = TPoint{0, 0};
}

void TdxGestureHelper::EndGestureScroll() {
  // Lowered first, so a WM_DESTROY arriving during the client's call does not end the scroll a
  // second time.
  FIsPanning = false;
  FGestureClient->EndGestureScroll();
  if (NeedPanningFeedback(sbHorizontal) || NeedPanningFeedback(sbVertical)) dxEndPanningFeedback(GetHandle(), true);
}

void TdxGestureHelper::GestureScroll(Integer ADeltaX, Integer ADeltaY) { FGestureClient->GestureScroll(ADeltaX, ADeltaY); }

// ---------------------------------------------------------------------------
// Module start-up and shutdown
namespace {
void dxTouchInitialization() {
  FUser32Lib = LoadLibraryW(L"user32.dll");
  if (FUser32Lib) {
    Bind(FGetGestureInfo, "GetGestureInfo");
    Bind(FCloseGestureInfoHandle, "CloseGestureInfoHandle");
    Bind(FSetGestureConfig, "SetGestureConfig");
    Bind(FLogicalToPhysicalPoint, "LogicalToPhysicalPoint");
    Bind(FPhysicalToLogicalPoint, "PhysicalToLogicalPoint");
    Bind(FIsProcessDPIAware, "IsProcessDPIAware");
  }
  FDesktopCurrentDPI = GetDesktopCurrentDPI();
  // Must follow the binding above. Before Windows 8, a process that is not DPI-aware, or a system
  // without the function, gets scaled pan points.
  FNeedScalePanning = !(IsWin8OrLater || dxIsProcessDPIAware());
  if (!FTouchHelpers) FTouchHelpers = new std::vector<TdxGestureHelper*>();
  // Installed last, when the state the hook uses is ready.
  dxSetHook(htWndProc, &dxTouchWndProcHook);
}

void dxTouchFinalization() {
  // The hook goes first, because its procedure walks the helper list deleted next.
  dxReleaseHook(&dxTouchWndProcHook);
  delete FTouchHelpers;
  FTouchHelpers = nullptr;
  // Cleared before the library is released, so a late call takes its missing-function path instead
  // of jumping into freed code.
  FGetGestureInfo = nullptr;
  FCloseGestureInfoHandle = nullptr;
  FSetGestureConfig = nullptr;
  FLogicalToPhysicalPoint = nullptr;
  FPhysicalToLogicalPoint = nullptr;
  FIsProcessDPIAware = nullptr;
  if (FUser32Lib) FreeLibrary(FUser32Lib);
  FUser32Lib = nullptr;
}
}  // namespace

const TdxModule dxTouchModule = {u"dxTouch", &dxTouchInitialization, &dxTouchFinalization};

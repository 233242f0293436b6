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

namespace {
bool FUnitIsFinalized = false;
Integer FControlsModuleStarts = 0;
TcxWindowProcController* FcxWindowProcController = nullptr;
}  // namespace

TcxWindowProcController* cxWindowProcController() {
  return cxCreateOnFirstUse(FcxWindowProcController, FUnitIsFinalized);
}

// ---------------------------------------------------------------------------
// Linked object
void TcxWindowProcLinkedObject::Create(TControl* AControl) {
  inherited::Create();
  FControl = AControl;
}

void TcxWindowProcLinkedObject::Create(HWND AHandle) {
  inherited::Create();
  FHandle = AHandle;
}

void TcxWindowProcLinkedObject::DefaultProc(TMessage& Message) {
  // A removed node keeps its predecessor until the dispatch has unwound.
  auto* Previous = static_cast<TcxWindowProcLinkedObject*>(Prev());
  if (Previous && Previous->FWindowProc) Previous->FWindowProc(Message);
}

// ---------------------------------------------------------------------------
// Subclassing helpers
void TcxVCLSubclassingHelper::Create(TControl* AControl) {
  inherited::Create();
  FControl = AControl;
}

TcxWindowProcLinkedObject* TcxVCLSubclassingHelper::CreateLinkedObject() {
  return New<TcxWindowProcLinkedObject>(FControl);
}

void TcxVCLSubclassingHelper::RestoreDefaultProc() {
  if (!FReplaced) return;
  FControl->WindowProc = FDefaultWindowProc;
  FReplaced = false;
}

void TcxVCLSubclassingHelper::StoreAndReplaceDefaultProc(const TWndMethod& AWndProc) {
  FDefaultWindowProc = FControl->WindowProc;
  FControl->WindowProc = AWndProc;
  FReplaced = true;
}

void TcxWin32SubclassingHelper::Create(HWND AHandle) {
  inherited::Create();
  FHandle = AHandle;
}

TcxWindowProcLinkedObject* TcxWin32SubclassingHelper::CreateLinkedObject() {
  return New<TcxWindowProcLinkedObject>(FHandle);
}

void TcxWin32SubclassingHelper::RestoreDefaultProc() {
  if (!FAPIWndProc) return;
  if (IsWindow(FHandle)) dxSetWindowProc(FHandle, FAPIDefaultWndProc);
  FreeObjectInstance(FAPIWndProc);
  FAPIWndProc = nullptr;
}

void TcxWin32SubclassingHelper::StoreAndReplaceDefaultProc(const TWndMethod& AWndProc) {
  FAPIWndProc = MakeObjectInstance(AWndProc);
  FAPIDefaultWndProc = dxSetWindowProc(FHandle, FAPIWndProc);
  FDefaultWindowProc = TWndMethod(this, &TcxWin32SubclassingHelper::DefaultWndProc);
}

void TcxWin32SubclassingHelper::DefaultWndProc(TMessage& Message) {
  Message.Result = CallWindowProcW(FAPIDefaultWndProc, FHandle, Message.Msg, Message.WParam, Message.LParam);
}

// ---------------------------------------------------------------------------
// Chain
void TcxWindowProcLinkedObjectList::Create(TControl* AControl) {
  inherited::Create();
  FControl = AControl;
  FHelper = New<TcxVCLSubclassingHelper>(AControl);
  Initialize();
}

void TcxWindowProcLinkedObjectList::Create(HWND AHandle) {
  inherited::Create();
  FHandle = AHandle;
  FHelper = New<TcxWin32SubclassingHelper>(AHandle);
  Initialize();
}

void TcxWindowProcLinkedObjectList::Destroy() {
  if (FHelper) FHelper->RestoreDefaultProc();
  FreeAndNil(FHelper);
  for (TcxWindowProcLinkedObject* O : FRemovedDuringDispatch) O->Free();
  FRemovedDuringDispatch.clear();
  inherited::Destroy();
}

void TcxWindowProcLinkedObjectList::Initialize() {
  FHelper->StoreAndReplaceDefaultProc(TWndMethod(this, &TcxWindowProcLinkedObjectList::WndProc));
  AddProc(FHelper->DefaultWindowProc());
}

TcxDoublyLinkedObject* TcxWindowProcLinkedObjectList::CreateLinkedObject() { return FHelper->CreateLinkedObject(); }

TcxWindowProcLinkedObject* TcxWindowProcLinkedObjectList::AddProc(const TWndMethod& AWndProc) {
  auto* Result = static_cast<TcxWindowProcLinkedObject*>(Add());
  Result->FWindowProc = AWndProc;
  return Result;
}

bool TcxWindowProcLinkedObjectList::IsEmpty() const { return !Last() || !Last()->Prev(); }

void TcxWindowProcLinkedObjectList::RemoveProc(TcxWindowProcLinkedObject* AObject) {
  Extract(AObject);
  if (FDispatchDepth > 0)
    FRemovedDuringDispatch.push_back(AObject);
  else
    AObject->Free();
}

void TcxWindowProcLinkedObjectList::WndProc(TMessage& Message) {
  // Handlers may remove themselves or others meanwhile: the removed nodes,
  // and the chain itself when it empties, live until the outermost message
  // has passed. The last step may free this chain; nothing follows it.
  auto AfterDispatch = [this] {
    if (--FDispatchDepth > 0) return;
    for (TcxWindowProcLinkedObject* O : FRemovedDuringDispatch) O->Free();
    FRemovedDuringDispatch.clear();
    if (FcxWindowProcController && FcxWindowProcController->FWindowProcObjects->IndexOf(this) >= 0)
      FcxWindowProcController->CheckEmptyChain(this);
  };
  ++FDispatchDepth;
  try {
    auto* Newest = static_cast<TcxWindowProcLinkedObject*>(Last());
    if (Newest && Newest->FWindowProc) Newest->FWindowProc(Message);
  } catch (...) {
    AfterDispatch();
    throw;
  }
  AfterDispatch();
}

// ---------------------------------------------------------------------------
// Controller
void TcxWindowProcController::Create() {
  inherited::Create();
  FWindowProcObjects = New<TcxObjectList>(true);
}

void TcxWindowProcController::Destroy() {
  FreeAndNil(FWindowProcObjects);
  inherited::Destroy();
}

namespace {
// The chain of a control or a window, made on the first handler.
template <class TKey>
TcxWindowProcLinkedObject* AddToChain(TcxWindowProcController* AController, TcxObjectList* AChains, TKey AKey,
                                      const TWndMethod& AWndProc) {
  if (!AKey) return nullptr;
  TcxWindowProcLinkedObjectList* List = AController->GetControlWindowProcObjects(AKey);
  if (!List) {
    List = New<TcxWindowProcLinkedObjectList>(AKey);
    AChains->Add(List);
  }
  return List->AddProc(AWndProc);
}
}  // namespace

TcxWindowProcLinkedObject* TcxWindowProcController::Add(TControl* AControl, const TWndMethod& AWndProc) {
  return AddToChain(this, FWindowProcObjects, AControl, AWndProc);
}

TcxWindowProcLinkedObject* TcxWindowProcController::Add(HWND AHandle, const TWndMethod& AWndProc) {
  return AddToChain(this, FWindowProcObjects, AHandle, AWndProc);
}

void TcxWindowProcController::Remove(TcxWindowProcLinkedObject*& AWndProcObject) {
  if (!AWndProcObject) return;
  TcxWindowProcLinkedObjectList* List = AWndProcObject->Control()
                                            ? GetControlWindowProcObjects(AWndProcObject->Control())
                                            : GetControlWindowProcObjects(AWndProcObject->Handle());
  if (!List) return;
  List->RemoveProc(AWndProcObject);
  AWndProcObject = nullptr;
  CheckEmptyChain(List);
}

void TcxWindowProcController::CheckEmptyChain(TcxWindowProcLinkedObjectList* AList) {
  if (AList->IsEmpty() && !AList->IsDispatching()) FWindowProcObjects->FreeAndRemove(AList);
}

TcxWindowProcLinkedObjectList* TcxWindowProcController::GetControlWindowProcObjects(TControl* AControl) {
  if (!AControl) return nullptr;
  for (Integer I = 0; I < FWindowProcObjects->Count(); ++I) {
    auto* List = static_cast<TcxWindowProcLinkedObjectList*>(FWindowProcObjects->Items(I));
    if (List->Control() == AControl) return List;
  }
  return nullptr;
}

TcxWindowProcLinkedObjectList* TcxWindowProcController::GetControlWindowProcObjects(HWND AHandle) {
  if (!AHandle) return nullptr;
  for (Integer I = 0; I < FWindowProcObjects->Count(); ++I) {
    auto* List = static_cast<TcxWindowProcLinkedObjectList*>(FWindowProcObjects->Items(I));
    if (!List->Control() && List->Handle() == AHandle) return List;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------
// The module. Its stop runs once, however often the module is listed.
namespace {
TcxSystemController* FSystemController = nullptr;
TdxApplicationActivateWindowHelper* FApplicationActivateWindowHelper = nullptr;

// Buffered painting needs its per-thread set-up on systems that have it.
void RegisterAssistants() {
  if (IsWinVistaOrLater) BufferedPaintInit();
}
void UnregisterAssistants() {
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
  const HINSTANCE Inst = GetModuleHandleW(nullptr);
  for (const auto& E : Table)
    if (HCURSOR C = LoadCursorW(Inst, E.Name)) Screen->SetCursors(E.Cursor, C);
  Screen->SetCursors(crcxHandPoint, LoadCursorW(nullptr, IDC_HAND));
}

void Initialization() {
  if (FControlsModuleStarts++ != 0) return;
  FUnitIsFinalized = false;
  RegisterCursors();
  GroupDescendentsWith(TcxControlChildComponent::StaticClass(), TControl::StaticClass());
  RegisterClass(TcxScrollBar::StaticClass());
  FSystemController = New<TcxSystemController>();
  dxUnitsLoader()->AddUnit(&RegisterAssistants, &UnregisterAssistants);
  FApplicationActivateWindowHelper = New<TdxApplicationActivateWindowHelper>();
}

// Mouse-tracking timers still running at exit belong to controls that were
// never freed; they go quietly with the program instead of raising from a
// finalisation, which would end it with a crash.
// Timers whose tracking finished inside their own tick; freed once it is over.
std::vector<TMouseTrackingTimer*> FFinishedTimers;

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
    auto* Timer = static_cast<TObject*>(Timers->Last());
    Timers->Delete(Timers->Count() - 1);
    Timer->Free();
  }
}

void Finalization() {
  if (FControlsModuleStarts == 0 || --FControlsModuleStarts != 0) return;
  FreeAndNil(FApplicationActivateWindowHelper);
  FUnitIsFinalized = true;
  dxUnitsLoader()->RemoveUnit(&UnregisterAssistants);
  FreeAndNil(FSystemController);
  FreeMouseTrackingTimersLeft();
  FreeAndNil(FcxWindowProcController);
}
}  // namespace

const TdxModule cxControlsModule = {u"cxControls", &Initialization, &Finalization};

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
  if (!AForm || std::find(FWindowsList.begin(), FWindowsList.end(), AForm) != FWindowsList.end()) return;
  FWindowsList.push_back(AForm);
  FFreeNotificator->AddSender(AForm);
}

void TdxApplicationActivateWindowHelper::RemoveWindow(TCustomForm* AForm) {
  auto It = std::find(FWindowsList.begin(), FWindowsList.end(), AForm);
  if (It == FWindowsList.end()) return;
  FWindowsList.erase(It);
  FFreeNotificator->RemoveSender(AForm);
}

void TdxApplicationActivateWindowHelper::FreeNotificationHandler(TComponent* Sender) {
  auto It = std::find(FWindowsList.begin(), FWindowsList.end(), static_cast<TCustomForm*>(Sender));
  if (It != FWindowsList.end()) FWindowsList.erase(It);
}

bool TdxApplicationActivateWindowHelper::NormalizeTopMostWindows(const TMessage& AMessage, TCustomForm* AForm) {
  if (LOWORD(AMessage.WParam) == 0 || !Application || Application->ModalLevel() <= 0) return false;
  TCustomForm* Focused = Screen ? Screen->FocusedForm() : nullptr;
  if (AForm == Focused) return false;
  // A form shown after the last modal one is above it already.
  for (auto It = FWindowsList.rbegin(); It != FWindowsList.rend(); ++It) {
    if (*It == AForm) return false;
    if ((*It)->FormState().Contains(fsModal)) break;
  }
  for (auto It = FWindowsList.rbegin(); It != FWindowsList.rend(); ++It)
    if ((*It)->HandleAllocated())
      SetWindowPos((*It)->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
  if (Focused && Focused->HandleAllocated()) SetWindowPos(Focused->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  return true;
}

bool TcxControlDefaultHandlerHelper::Process(TMessage& Message) {
  if (Message.Msg != WM_KEYDOWN && Message.Msg != WM_SYSKEYDOWN) return false;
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
  if (TList* L = MouseTrackingTimerList()) L->Remove(this);
  FFinishedTimers.push_back(this);
  if (W) {
    RECT R;
    ::GetClientRect(W, &R);
    POINT CP{P.X, P.Y};
    ::ScreenToClient(W, &CP);
    if (!::PtInRect(&R, CP) || !IsWindowEnabledEx(W)) ::SendMessageW(W, CM_MOUSELEAVE, 0, LPARAM(AControl));
  }
  if (!AControl || AControl->HandleAllocated()) ACaller->MouseLeave();
}

TMouseTrackingTimer* GetMouseTrackingTimer(IcxMouseTrackingCaller* ACaller) {
  TList* L = FUnitIsFinalized ? nullptr : MouseTrackingTimerList();
  if (!L) return nullptr;
  for (Integer I = 0; I < L->Count(); ++I) {
    auto* T = static_cast<TMouseTrackingTimer*>(L->Items(I));
    if (T->Caller == ACaller) return T;
  }
  return nullptr;
}

bool IsMouseTracking(IcxMouseTrackingCaller* ACaller) { return GetMouseTrackingTimer(ACaller) != nullptr; }

void BeginMouseTracking(TWinControl* AControl, const TRect& ABounds, IcxMouseTrackingCaller* ACaller) {
  if (FUnitIsFinalized || !ACaller || IsMouseTracking(ACaller)) return;
  TMouseTrackingTimer* T = New<TMouseTrackingTimer>(nullptr);
  T->Control = AControl;
  T->Bounds = AControl && AControl->HandleAllocated() ? dxMapWindowRect(AControl->Handle(), nullptr, ABounds) : ABounds;
  T->Caller = ACaller;
  MouseTrackingTimerList()->Add(T);
}

void EndMouseTracking(IcxMouseTrackingCaller* ACaller) {
  TMouseTrackingTimer* T = GetMouseTrackingTimer(ACaller);
  if (!T) return;
  MouseTrackingTimerList()->Remove(T);
  T->Free();
}

// ---------------------------------------------------------------------------
// Scroll-bar data and windowed bars.

void TcxScrollBarData::Validate() { FIsValid = Max >= Min && PageSize <= Max - Min && Position >= Min; }

namespace {
// The held picture ASource offers, if any.
TcxBitmap* LockedStateImage(TControl* ASource, TWinControl** AImageControl = nullptr) {
  auto* Locked = dynamic_cast<IcxLockedStatePaint*>(ASource);
  TcxBitmap* Image = Locked ? Locked->GetLockedStateImage() : nullptr;
  if (Image && AImageControl) *AImageControl = Locked->GetLockedStateTopmostControl();
  return Image;
}

// Shows, instead of painting APlace, the picture ASource holds: stretched
// over the client area when it is APlace's own picture and AStretchOwn,
// otherwise the part of it under APlace. False without a picture.
bool PaintLockedStateImage(TControl* ASource, TWinControl* APlace, HDC DC, bool AStretchOwn) {
  TWinControl* ImageControl = nullptr;
  TcxBitmap* Image = LockedStateImage(ASource, &ImageControl);
  if (!Image) return false;
  const TRect R = APlace->ClientRect();
  const HDC Source = Image->Canvas()->Handle();
  if (AStretchOwn && ImageControl == APlace) {
    ::StretchBlt(DC, R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top, Source, 0, 0, Image->Width(),
                 Image->Height(), SRCCOPY);
  } else {
    const TPoint Origin =
        ImageControl ? ImageControl->ScreenToClient(APlace->ClientToScreen(TPoint{0, 0})) : TPoint{0, 0};
    ::BitBlt(DC, R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top, Source, Origin.X, Origin.Y, SRCCOPY);
  }
  return true;
}
}  // namespace

NV_MESSAGE_MAP(TcxControlScrollBar) {
  M.On<&TcxControlScrollBar::CMAnswerOne>(CM_DESIGNHITTEST);
  M.On<&TcxControlScrollBar::CMAnswerOne>(CM_HINTSHOW);
}

void TcxControlScrollBar::Create(TComponent* AOwner) {
  inherited::Create(AOwner);
  SetColor(clBtnFace);
  SetControlStyle(ControlStyle() - TControlStyle{csFramed} + TControlStyle{csNoDesignVisible});
  SetTabStop(false);
  SetVisible(false);
  FData = New<TcxScrollBarData>();
  SetParentShowHint(false);
  SetShowHint(true);
}

void TcxControlScrollBar::Destroy() {
  FreeAndNil(FData);
  cxClearObjectLinks(this);
  inherited::Destroy();
}

void TcxControlScrollBar::ApplyData() {
  if (FData->Visible && FData->IsValid()) {
    SetScrollParams(FData->Min, FData->Max, FData->Position, FData->PageSize, true);
    SetSmallChange(FData->SmallChange);
    SetLargeChange(FData->LargeChange);
  }
  SetEnabled(FData->Enabled);
  if (Visible() != FData->Visible) {
    SetVisible(FData->Visible);
    Perform(CM_SHOWINGCHANGED, 0, 0);
  }
}

void TcxControlScrollBar::FocusParent() {
  TWinControl* P = Parent();
  if (!P) return;
  if (P->Is<TcxControl>()) {
    if (static_cast<TcxControl*>(P)->FocusWhenChildIsClicked(this)) P->SetFocus();
  } else if (P->CanFocus())
    P->SetFocus();
}

void TcxControlScrollBar::WndProc(TMessage& Message) {
  if (Message.Msg == WM_LBUTTONDOWN) {
    // Focusing the parent may free the bar.
    TcxObjectLink* Link = cxAddObjectLink(this);
    FocusParent();
    const bool Alive = Link->Ref != nullptr;
    cxRemoveObjectLink(Link);
    if (!Alive) return;
  }
  inherited::WndProc(Message);
}

void TcxControlScrollBar::CMAnswerOne(TMessage& Message) { Message.Result = 1; }

void TcxControlScrollBar::DoPaint(TcxCanvas* ACanvas) {
  if (!PaintLockedStateImage(Parent(), this, ACanvas->Handle(), false)) inherited::DoPaint(ACanvas);
}

namespace {
// Bar and grip windows go to the top of their parent's children without
// erasing on the way.
void RaiseWindow(TWinControl* AControl) {
  if (AControl->HandleAllocated())
    ::SetWindowPos(AControl->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_DEFERERASE);
}
}  // namespace

void TcxControlScrollBar::SetZOrder(bool) { RaiseWindow(this); }

NV_MESSAGE_MAP(TcxSizeGrip) { M.On<&TcxSizeGrip::WMEraseBkgnd>(WM_ERASEBKGND); }

void TcxSizeGrip::Create(TComponent* AOwner) {
  inherited::Create(AOwner);
  SetColor(clBtnFace);
  SetControlStyle(ControlStyle() + TControlStyle{csNoDesignVisible});
  FLookAndFeel = New<TcxLookAndFeel>(this);
  FLookAndFeel->OnChanged = TcxLookAndFeelChangedEvent(this, &TcxSizeGrip::LookAndFeelChanged);
}

void TcxSizeGrip::Destroy() {
  FreeAndNil(FLookAndFeel);
  inherited::Destroy();
}

void TcxSizeGrip::LookAndFeelChanged(TcxLookAndFeel*, TcxLookAndFeelValues) { Invalidate(); }

void TcxSizeGrip::Draw(TCanvas* ACanvas) {
  TcxCustomLookAndFeelPainter* P = FLookAndFeel->Painter();
  ACanvas->Brush()->SetColor(P ? P->DefaultSizeGripAreaColor() : TColor(clBtnFace));
  ACanvas->FillRect(ClientRect());
}

void TcxSizeGrip::Paint() {
  if (!PaintLockedStateImage(Parent(), this, inherited::Canvas()->Handle(), false)) Draw(inherited::Canvas());
}

void TcxSizeGrip::WMEraseBkgnd(TMessage& Message) { Message.Result = 1; }

void TcxSizeGrip::SetZOrder(bool) { RaiseWindow(this); }

// ---------------------------------------------------------------------------
// Painted bars and their manager.

void TcxControlScrollBarHelper::Create(IcxScrollBarOwner* AOwner) {
  inherited::Create(AOwner);
  FData = New<TcxScrollBarData>();
}

void TcxControlScrollBarHelper::Destroy() {
  FreeAndNil(FData);
  inherited::Destroy();
}

void TcxControlScrollBarHelper::ApplyData() {
  if (FData->Visible && FData->IsValid()) {
    SetScrollParams(FData->Min, FData->Max, FData->Position, FData->PageSize, Visible());
    SetSmallChange(FData->SmallChange);
    SetLargeChange(FData->LargeChange);
  }
  SetEnabled(FData->Enabled);
  if (Visible() != FData->Visible) SetVisible(FData->Visible);
  Calculate();
}

void TcxControlScrollBarHelper::SetBoundsRect(const TRect& Value) {
  if (Value == BoundsRect()) return;
  inherited::SetBoundsRect(Value);
  Calculate();
}

void TcxControlScrollBarHelper::Repaint() {
  TWinControl* W = Owner()->GetControl();
  if (!W || !W->HandleAllocated() || LockedStateImage(W)) return;
  if (IsNonClient()) {
    inherited::Repaint();
    return;
  }
  const HDC DC = ::GetDC(W->Handle());
  try {
    Paint(DC);
  } catch (...) {
    ::ReleaseDC(W->Handle(), DC);
    throw;
  }
  ::ReleaseDC(W->Handle(), DC);
}

void TcxControlScrollBarsManager::Create(TcxControl* AOwner) {
  inherited::Create();
  FOwner = AOwner;
}

void TcxControlScrollBarsManager::Destroy() {
  EndMouseTracking(this);
  FScrollBars.clear();
  inherited::Destroy();
}

void TcxControlScrollBarsManager::RegisterScrollBar(TcxControlScrollBarHelper* ABar) { FScrollBars.push_back(ABar); }

void TcxControlScrollBarsManager::UnRegisterScrollBar(TcxControlScrollBarHelper* ABar) {
  if (FHotScrollBar == ABar) SetHotScrollBar(nullptr);
  FScrollBars.erase(std::remove(FScrollBars.begin(), FScrollBars.end(), ABar), FScrollBars.end());
}

bool TcxControlScrollBarsManager::IsScrollBarsArea(const TPoint& P) {
  for (TcxControlScrollBarHelper* B : FScrollBars)
    if (B->Visible() && cxRectPtIn(B->BoundsRect(), P)) return true;
  return false;
}

void TcxControlScrollBarsManager::Paint(TcxCanvas* ACanvas) {
  for (TcxControlScrollBarHelper* B : FScrollBars)
    if (B->Visible() && ACanvas->RectVisible(B->BoundsRect())) {
      B->Paint(ACanvas);
      ACanvas->ExcludeClipRect(B->BoundsRect());
    }
}

void TcxControlScrollBarsManager::SetHotScrollBar(TcxControlScrollBarHelper* Value) {
  if (FHotScrollBar == Value) return;
  if (FHotScrollBar) {
    FHotScrollBar->MouseLeave(nullptr);
    EndMouseTracking(this);
  }
  FHotScrollBar = Value;
  if (FHotScrollBar) {
    FHotScrollBar->MouseEnter(nullptr);
    BeginMouseTracking(FOwner, FHotScrollBar->BoundsRect(), this);
  }
}

void TcxControlScrollBarsManager::MouseLeave() { SetHotScrollBar(nullptr); }

bool TcxControlScrollBarsManager::PtInCaller(const TPoint& P) {
  return FIsCapture || (FHotScrollBar && cxRectPtIn(FHotScrollBar->BoundsRect(), P));
}

bool TcxControlScrollBarsManager::HandleMessage(TMessage& Message) {
  const Cardinal Msg = Message.Msg;
  const bool MouseMsg = Msg == WM_MOUSEMOVE || (Msg >= WM_LBUTTONDOWN && Msg <= WM_MBUTTONDBLCLK);
  if (Msg == WM_CAPTURECHANGED) {
    FIsCapture = false;
    if (FHotScrollBar) FHotScrollBar->CancelMode();
    return false;
  }
  if (!MouseMsg) return false;
  // 16-bit message coordinates wrap in controls this big: ask the cursor.
  TPoint P{SmallInt(LOWORD(Message.LParam)), SmallInt(HIWORD(Message.LParam))};
  if (FOwner->HandleAllocated() && (FOwner->Width() > 0x8000 || FOwner->Height() > 0x8000))
    P = FOwner->ScreenToClient(Mouse->CursorPos());
  const TShiftState Shift = KeysToShiftState(Word(Message.WParam));
  TMouseButton Button = mbMiddle;
  if (Msg == WM_LBUTTONDOWN || Msg == WM_LBUTTONDBLCLK)
    Button = mbLeft;
  else if (Msg == WM_RBUTTONDOWN || Msg == WM_RBUTTONDBLCLK)
    Button = mbRight;
  switch (Msg) {
    case WM_MOUSEMOVE:
      if (!ProcessMouseMove(Shift, P.X, P.Y)) return false;
      if (Application) Application->CancelHint();
      return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
      return ProcessMouseDown(Button, Shift, P.X, P.Y);
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      return ProcessMouseUp(Button, Shift, P.X, P.Y);
    default:
      return false;
  }
}

bool TcxControlScrollBarsManager::ProcessMouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (FOwner->IsSizeGripArea(TPoint{X, Y})) return true;
  if (!FHotScrollBar) return false;
  if (Button != mbLeft || !FHotScrollBar->Enabled()) return true;
  ::SetCapture(FOwner->Handle());
  FIsCapture = true;
  if (FOwner->CanFocusOnClick(X, Y)) {
    // Focusing may run events that free the control.
    TcxObjectLink* Link = cxAddObjectLink(FOwner);
    FOwner->SetActivateType(atByMouseNonClientArea);
    FOwner->SetFocus();
    const bool Alive = Link->Ref != nullptr;
    cxRemoveObjectLink(Link);
    if (!Alive) return true;
  }
  if (FHotScrollBar)
    FHotScrollBar->MouseDown(Button, Shift, X, Y);
  else {
    FIsCapture = false;
    ::ReleaseCapture();
  }
  return true;
}

bool TcxControlScrollBarsManager::ProcessMouseMove(TShiftState Shift, Integer X, Integer Y) {
  const TPoint P{X, Y};
  if (!FIsCapture && FOwner->HandleAllocated() && ::GetCapture() == FOwner->Handle()) return false;
  if (!FIsCapture) {
    TcxControlScrollBarHelper* Hot = nullptr;
    for (TcxControlScrollBarHelper* B : FScrollBars)
      if (B->Visible() && B->Enabled() && cxRectPtIn(B->BoundsRect(), P)) Hot = B;
    SetHotScrollBar(Hot);
  }
  if (FHotScrollBar) {
    FHotScrollBar->MouseMove(Shift, X, Y);
    return true;
  }
  return FOwner->IsSizeGripArea(P);
}

bool TcxControlScrollBarsManager::ProcessMouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (!FIsCapture) return false;
  if (FHotScrollBar) FHotScrollBar->MouseUp(Button, Shift, X, Y);
  FIsCapture = false;
  if (FOwner->HandleAllocated() && ::GetCapture() == FOwner->Handle()) ::ReleaseCapture();
  return true;
}

// ---------------------------------------------------------------------------
// The control's scroll-bars objects.

void TcxControlCustomScrollBars::Create(TcxControl* AOwner) {
  inherited::Create();
  FOwner = AOwner;
  CreateScrollBars();
}

void TcxControlCustomScrollBars::Destroy() {
  DestroyScrollBars();
  inherited::Destroy();
}

void TcxControlCustomScrollBars::CreateScrollBars() {
  FHScrollBar = CreateScrollBar(sbHorizontal);
  FVScrollBar = CreateScrollBar(sbVertical);
  FSizeGrip = CreateSizeGrip();
}

void TcxControlCustomScrollBars::DestroyScrollBars() {
  FreeAndNil(FSizeGrip);
  FreeAndNil(FVScrollBar);
  FreeAndNil(FHScrollBar);
}

void TcxControlCustomScrollBars::ApplyData() {
  GetScrollBar(sbHorizontal)->ApplyData();
  GetScrollBar(sbVertical)->ApplyData();
}

IcxControlScrollBar* TcxControlCustomScrollBars::GetScrollBar(TScrollBarKind AKind) {
  return dynamic_cast<IcxControlScrollBar*>(AKind == sbVertical ? FVScrollBar : FHScrollBar);
}

bool TcxControlCustomScrollBars::IsScrollBarVisible(TScrollBarKind AKind) {
  IcxControlScrollBar* B = GetScrollBar(AKind);
  return FCalculating ? B->GetData()->Visible : B->GetVisible();
}

void TcxControlCustomScrollBars::DoScroll(TObject* Sender, TScrollCode AScrollCode, Integer& AScrollPos) {
  FOwner->Scroll(dynamic_cast<IcxControlScrollBar*>(Sender)->GetKind(), AScrollCode, AScrollPos);
}

TObject* TcxControlWindowedScrollBars::CreateScrollBar(TScrollBarKind AKind) {
  TcxControlScrollBar* B = FOwner->GetScrollBarClass(AKind).Create(nullptr);
  B->SetKind(AKind);
  const TSize S = GetScrollBarSize();
  if (AKind == sbVertical)
    B->SetBounds(0, 0, S.cx, 100);
  else
    B->SetBounds(0, 0, 100, S.cy);
  B->OnScroll = TScrollEvent(this, &TcxControlWindowedScrollBars::ScrollHandler);
  B->LookAndFeel()->SetMasterLookAndFeel(FOwner->LookAndFeel());
  B->SetControlStyle(B->ControlStyle() + TControlStyle{csReplicatable});
  return B;
}

TObject* TcxControlWindowedScrollBars::CreateSizeGrip() {
  TcxSizeGrip* G = FOwner->GetSizeGripClass().Create(nullptr);
  G->LookAndFeel()->SetMasterLookAndFeel(FOwner->LookAndFeel());
  G->SetControlStyle(G->ControlStyle() + TControlStyle{csReplicatable});
  G->SetVisible(false);
  return G;
}

void TcxControlWindowedScrollBars::DestroyScrollBars() {
  // A control being destroyed frees its child windows itself.
  if (FOwner->IsDestroying() && GetSizeGrip() && GetSizeGrip()->Parent() == FOwner) return;
  inherited::DestroyScrollBars();
}

void TcxControlWindowedScrollBars::InitScrollBars() {
  for (TWinControl* C : {static_cast<TWinControl*>(GetHScrollBar()), static_cast<TWinControl*>(GetVScrollBar()),
                         static_cast<TWinControl*>(GetSizeGrip())}) {
    C->SetParent(FOwner);
    C->HandleNeeded();
  }
}

bool TcxControlWindowedScrollBars::IsInternalControl(TControl* AControl) {
  return AControl && (AControl == FHScrollBar || AControl == FVScrollBar || AControl == FSizeGrip);
}

bool TcxControlWindowedScrollBars::CheckSize(TScrollBarKind AKind) {
  const TSize S = GetScrollBarSize();
  if (AKind == sbVertical) {
    if (GetVScrollBar()->Width() == S.cx) return false;
    GetVScrollBar()->SetWidth(S.cx);
  } else {
    if (GetHScrollBar()->Height() == S.cy) return false;
    GetHScrollBar()->SetHeight(S.cy);
  }
  return true;
}

void TcxControlWindowedScrollBars::CheckSizeGripVisible(bool AValue) { GetSizeGrip()->SetVisible(AValue); }

void TcxControlWindowedScrollBars::SetInternalControlsBounds() {
  if (GetHScrollBar()->Visible()) GetHScrollBar()->SetBoundsRect(FOwner->GetHScrollBarBounds());
  if (GetVScrollBar()->Visible()) GetVScrollBar()->SetBoundsRect(FOwner->GetVScrollBarBounds());
  if (GetSizeGrip()->Visible()) GetSizeGrip()->SetBoundsRect(FOwner->GetSizeGripBounds());
}

namespace {
template <class F>
void ForVisible(TcxControlWindowedScrollBars* S, F&& Fn) {
  for (TWinControl* C : {static_cast<TWinControl*>(S->GetHScrollBar()), static_cast<TWinControl*>(S->GetVScrollBar()),
                         static_cast<TWinControl*>(S->GetSizeGrip())})
    if (C->Visible()) Fn(C);
}
}  // namespace

void TcxControlWindowedScrollBars::UpdateInternalControlsState() {
  ForVisible(this, [](TWinControl* C) { C->UpdateControlState(); });
}
void TcxControlWindowedScrollBars::BringInternalControlsToFront() {
  ForVisible(this, [](TWinControl* C) { C->BringToFront(); });
}
void TcxControlWindowedScrollBars::Invalidate() {
  ForVisible(this, [](TWinControl* C) { C->Invalidate(); });
}

void TcxControlWindowedScrollBars::PaintTo(TcxCanvas* ACanvas) {
  ForVisible(this, [&](TWinControl* C) {
    const TRect R = C->BoundsRect();
    if (!ACanvas->RectVisible(R)) return;
    const HDC DC = ACanvas->Handle();
    const Integer Saved = ::SaveDC(DC);
    try {
      POINT Org;
      ::GetViewportOrgEx(DC, &Org);
      ::SetViewportOrgEx(DC, Org.x + R.Left, Org.y + R.Top, nullptr);
      ::IntersectClipRect(DC, 0, 0, R.Right - R.Left, R.Bottom - R.Top);
      if (C == GetSizeGrip())
        GetSizeGrip()->Draw(ACanvas->Canvas());
      else
        static_cast<TcxControlScrollBar*>(C)->Helper()->Paint(ACanvas);
    } catch (...) {
      ::RestoreDC(DC, Saved);
      throw;
    }
    ::RestoreDC(DC, Saved);
  });
}

// ---------------------------------------------------------------------------
// The in-control drag-and-drop object.

void TcxDragAndDropObject::Create(TcxControl* AControl) {
  inherited::Create();
  FControl = AControl;
  FCanvas = AControl->Canvas();
}

void TcxDragAndDropObject::SetDirty(bool Value) {
  if (FDirty == Value) return;
  FDirty = Value;
  DirtyChanged();
}

TPoint TcxDragAndDropObject::GetClientCursorPos() { return FControl->ScreenToClient(Mouse->CursorPos()); }

void TcxDragAndDropObject::DragAndDrop(const TPoint&, bool& Accepted) {
  SetDirty(false);
  if (Screen) Screen->SetCursor(GetDragAndDropCursor(Accepted));
}

// A zoom of 0 or less would divide by nothing: taken as 100.
TPoint TcxDragAndDropObject::TranslateCoords(const TPoint& P) {
  const Integer Zoom = GetZoomFactor();
  return cxPointScale(P, 100, Zoom > 0 ? Zoom : 100);
}

void TcxDragAndDropObject::DoBeginDragAndDrop() {
  BeforeBeginDragAndDrop();
  CurMousePos = TranslateCoords(GetClientCursorPos());
  PrevMousePos = CurMousePos;
  BeginDragAndDrop();
}

void TcxDragAndDropObject::DoDragAndDrop(const TPoint& P, bool& Accepted) {
  PrevMousePos = CurMousePos;
  CurMousePos = TranslateCoords(P);
  DragAndDrop(CurMousePos, Accepted);
}

void TcxDragAndDropObject::DoEndDragAndDrop(bool Accepted) {
  EndDragAndDrop(Accepted);
  AfterDragAndDrop(Accepted);
}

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
  if (APageSize <= 0) return 30;
  return std::max(1, std::min(30, AClientSize / APageSize));
}

}  // namespace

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
  if (HasDragImages()) SetControlStyle(ControlStyle() + TControlStyle{csDisplayDragImage});
  FCanvas = New<TcxCanvas>(inherited::Canvas());
  FFocusOnClick = true;
  FLookAndFeel = New<TcxLookAndFeel>(this);
  FLookAndFeel->OnChanged = TcxLookAndFeelChangedEvent(this, &TcxControl::LookAndFeelChangeHandler);
  FScrollBars = ssBoth;
  FScrollBarsManager = New<TcxControlScrollBarsManager>(this);
  CreateScrollBars();
  SetTabStop(MayFocus());
  FGestureHelper = New<TdxGestureHelper>(static_cast<IdxGestureOwner*>(this));
  Touch()->SetInteractiveGestures(Integer(GetDefaultInteractiveGestures().Bits()));
  Touch()->SetInteractiveGestureOptions(Integer(GetDefaultInteractiveGestureOptions().Bits()));
  if (TdxResourceStringsRepository* R = dxResourceStringsRepository()) R->AddListener(this);
}

void TcxControl::Destroy() {
  if (TdxResourceStringsRepository* R = dxResourceStringsRepository()) R->RemoveListener(this);
  FreeAndNil(FGestureHelper);
  EndDrag(false);
  // A cycle cut short by destruction still gives the screen its cursor back.
  if (FDragAndDropState == ddsInProcess && Screen) Screen->SetCursor(FDragAndDropPrevCursor);
  FreeAndNil(FDragAndDropObject);
  DestroyScrollBars();
  FreeAndNil(FScrollBarsManager);
  FFontListenerList.clear();
  FreeAndNil(FDragImages);
  for (TComponent* C : std::vector<TComponent*>(FChildComponents))
    if (auto* Child = dynamic_cast<TcxControlChildComponent*>(C)) Child->SetControl(nullptr);
  FChildComponents.clear();
  FreeAndNil(FActiveCanvas);
  FreeAndNil(FCanvas);
  FreeAndNil(FLookAndFeel);
  cxClearObjectLinks(this);
  inherited::Destroy();
}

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

void TcxControl::DefaultHandler(TMessage& Message) {
  if (TcxControlDefaultHandlerHelper::Process(Message)) return;
  inherited::DefaultHandler(Message);
}

void TcxControl::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  Params.Style |= WS_CLIPCHILDREN;
}

void TcxControl::CreateWnd() {
  FCreatingWindow = true;
  try {
    inherited::CreateWnd();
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

TcxCanvas* TcxControl::ActiveCanvas() {
  if (HandleAllocated()) {
    FreeAndNil(FActiveCanvas);
    return FCanvas;
  }
  if (!FActiveCanvas) FActiveCanvas = New<TcxScreenCanvas>();
  return FActiveCanvas;
}

void TcxControl::LookAndFeelChangeHandler(TcxLookAndFeel* Sender, TcxLookAndFeelValues AChangedValues) {
  if (Application->ComponentState().Contains(csDestroying) || IsDestroying()) return;
  LookAndFeelChanged(Sender, AChangedValues);
}

void TcxControl::SetBorderStyle(TcxControlBorderStyle Value) {
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  BoundsChanged();
}

void TcxControl::SetScrollBars(TScrollStyle Value) {
  if (FScrollBars == Value) return;
  FScrollBars = Value;
  BoundsChanged();
}

Integer TcxControl::GetBorderSize() {
  TcxCustomLookAndFeelPainter* P = GetLookAndFeelPainter();
  return FBorderStyle == cxcbsDefault && P ? P->BorderSize() : 0;
}

TRect TcxControl::GetBounds() {
  if (!cxRectIsEmpty(FBounds)) return FBounds;
  if (HandleAllocated()) return ClientRect();
  return TRect{0, 0, Width(), Height()};
}

TRect TcxControl::GetClientBounds() {
  TRect R = cxRectInflate(GetBounds(), -GetBorderSize());
  if (FMainScrollBars) {
    if (GetHScrollBarVisible()) R.Bottom -= GetHScrollBar()->GetBoundsRect().Bottom - GetHScrollBar()->GetBoundsRect().Top;
    if (GetVScrollBarVisible()) R.Right -= GetVScrollBar()->GetBoundsRect().Right - GetVScrollBar()->GetBoundsRect().Left;
  }
  return R;
}

TRect TcxControl::GetHScrollBarBounds() {
  TRect R = GetClientBounds();
  R.Top = R.Bottom;
  const TRect B = GetHScrollBar()->GetBoundsRect();
  R.Bottom = R.Top + B.Bottom - B.Top;
  return R;
}

TRect TcxControl::GetVScrollBarBounds() {
  TRect R = GetClientBounds();
  R.Left = R.Right;
  const TRect B = GetVScrollBar()->GetBoundsRect();
  R.Right = R.Left + B.Right - B.Left;
  return R;
}

TRect TcxControl::GetSizeGripBounds() {
  const TRect H = GetHScrollBarBounds(), V = GetVScrollBarBounds();
  return TRect{V.Left, H.Top, V.Right, H.Bottom};
}

IcxControlScrollBar* TcxControl::GetHScrollBar() {
  return FMainScrollBars ? FMainScrollBars->GetScrollBar(sbHorizontal) : nullptr;
}
IcxControlScrollBar* TcxControl::GetVScrollBar() {
  return FMainScrollBars ? FMainScrollBars->GetScrollBar(sbVertical) : nullptr;
}
bool TcxControl::GetHScrollBarVisible() { return FMainScrollBars && FMainScrollBars->IsScrollBarVisible(sbHorizontal); }
bool TcxControl::GetVScrollBarVisible() { return FMainScrollBars && FMainScrollBars->IsScrollBarVisible(sbVertical); }

TcxSizeGrip* TcxControl::GetSizeGrip() {
  auto* W = dynamic_cast<TcxControlWindowedScrollBars*>(FMainScrollBars);
  return W ? W->GetSizeGrip() : nullptr;
}

TcxControlCustomScrollBarsClass TcxControl::GetMainScrollBarsClass() { return ClassOf<TcxControlWindowedScrollBars>(); }
TcxControlScrollBarClass TcxControl::GetScrollBarClass(TScrollBarKind) { return ClassOf<TcxControlScrollBar>(); }
TcxSizeGripClass TcxControl::GetSizeGripClass() { return ClassOf<TcxSizeGrip>(); }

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
void TcxControl::UpdateInternalControlsState() {
  if (NeedsScrollBars() && FMainScrollBars) FMainScrollBars->UpdateInternalControlsState();
}
void TcxControl::BringInternalControlsToFront() {
  if (FMainScrollBars) FMainScrollBars->BringInternalControlsToFront();
}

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
  D->Validate();
  const bool KindAllowed = AScrollBarKind == sbHorizontal ? (FScrollBars == ssHorizontalScroll || FScrollBars == ssBoth)
                                                          : (FScrollBars == ssVertical || FScrollBars == ssBoth);
  const bool Allowed = AAllowShow && KindAllowed;
  D->AllowShow = Allowed;
  D->AllowHide = AAllowHide;
  if (!Allowed)
    D->Visible = false;
  else if (D->IsValid()) {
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
  if (FScrollBarsLockCount == 0) FScrollBarsUpdateNeeded = false;
  ++FScrollBarsLockCount;
}

void TcxControl::UnlockScrollBars() {
  if (FScrollBarsLockCount == 0) return;
  if (--FScrollBarsLockCount == 0 && FScrollBarsUpdateNeeded) UpdateScrollBars();
}

void TcxControl::UpdateScrollBars() {
  if (!CanUpdateScrollBars()) return;
  if (FScrollBarsLockCount > 0) {
    FScrollBarsUpdateNeeded = true;
    return;
  }
  DoUpdateScrollBars();
}

void TcxControl::CalculateScrollBarsParams() {
  if (FMainScrollBars->Calculating()) return;
  FMainScrollBars->SetCalculating(true);
  try {
    IcxControlScrollBar* H = GetHScrollBar();
    IcxControlScrollBar* V = GetVScrollBar();
    H->GetData()->Visible = false;
    V->GetData()->Visible = false;
    InitScrollBarsParametersCache();
    // Oscillating bars must not hang the GUI thread: the fourth round stands.
    for (Integer Round = 0; Round < 4; ++Round) {
      const bool HPrev = H->GetData()->Visible, VPrev = V->GetData()->Visible;
      InitScrollBarsParameters();
      if (H->GetData()->Visible == HPrev && V->GetData()->Visible == VPrev && Round > 0) break;
    }
    // Two pixel bars that each fit once the other is gone disappear together.
    TcxScrollBarData* HD = H->GetData();
    TcxScrollBarData* VD = V->GetData();
    if (HD->AllowHide && HD->AllowShow && VD->AllowHide && VD->AllowShow) {
      const TRect HB = H->GetBoundsRect(), VB = V->GetBoundsRect();
      const Integer HSize = HB.Bottom - HB.Top, VSize = VB.Right - VB.Left;
      const bool HFits = IsPixelScrollBar(sbHorizontal) && HD->PageSize + VSize >= HD->Max - HD->Min + 1;
      const bool VFits = IsPixelScrollBar(sbVertical) && VD->PageSize + HSize >= VD->Max - VD->Min + 1;
      if (HFits && VFits) {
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

void TcxControl::DoUpdateScrollBars() {
  if (!FMainScrollBars) return;
  if (!FUpdatingScrollBars) {
    FInitialHScrollBarVisible = GetHScrollBarVisible();
    FInitialVScrollBarVisible = GetVScrollBarVisible();
  }
  const bool PrevUpdating = FUpdatingScrollBars;
  FUpdatingScrollBars = true;
  struct TRestore {
    TcxControl* C;
    bool Prev;
    ~TRestore() {
      C->FUpdatingScrollBars = Prev;
      if (!Prev) C->FIsInitialScrollBarsParams = false;
    }
  } Restore{this, PrevUpdating};
  const bool HWas = GetHScrollBarVisible(), VWas = GetVScrollBarVisible();
  if (!FIsInitialScrollBarsParams) {
    CalculateScrollBarsParams();
    IcxControlScrollBar* H = GetHScrollBar();
    IcxControlScrollBar* V = GetVScrollBar();
    if (PrevUpdating && H->GetData()->Visible == FInitialHScrollBarVisible &&
        V->GetData()->Visible == FInitialVScrollBarVisible) {
      // Back where the outermost update began: keep the bars as they were, disabled.
      FIsInitialScrollBarsParams = true;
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
    FMainScrollBars->CheckSizeGripVisible(IsSizeGripVisible());
    SetInternalControlsBounds();
    if (NeedsToBringInternalControlsToFront()) BringInternalControlsToFront();
  }
}

void TcxControl::Resize() {
  inherited::Resize();
  BoundsChanged();
}

void TcxControl::BoundsChanged() {
  UpdateScrollBars();
  if (NeedRedrawOnResize()) Invalidate();
}

void TcxControl::FocusChanged() {
  if (OnFocusChanged) OnFocusChanged(this);
}

void TcxControl::SetFocus() {
  inherited::SetFocus();
  FActivateType = atOther;
}

void TcxControl::WndProc(TMessage& Message) {
  if (CanProcessScrollEvents() &&
      (IsGestureHelperMessage(Message) || (FScrollBarsManager && FScrollBarsManager->HandleMessage(Message))))
    return;
  TcxObjectLinkGuard Guard(this);
  const Cardinal Msg = Message.Msg;
  const bool LeftDown = (Msg == WM_LBUTTONDOWN || Msg == WM_LBUTTONDBLCLK) && !DragObject();
  const TPoint MsgPos{SmallInt(LOWORD(Message.LParam)), SmallInt(HIWORD(Message.LParam))};
  if (LeftDown && ((IsDesigning() && GetDesignHitTest(MsgPos.X, MsgPos.Y, TShiftState{ssLeft})) ||
                   (!IsDesigning() && DragMode() == dmAutomatic))) {
    // The press is an ordinary one; AfterMouseDown decides whether the
    // mouse moved far enough to start the framework's drag.
    const TDragMode Mode = DragMode();
    SetDragMode(dmManual);
    try {
      inherited::WndProc(Message);
    } catch (...) {
      if (Guard.Alive()) SetDragMode(Mode);
      throw;
    }
    if (Guard.Alive()) SetDragMode(Mode);
  } else {
    if (Msg == WM_RBUTTONUP) FMouseRightButtonReleased = true;
    inherited::WndProc(Message);
  }
  if (!Guard.Alive() || IsDestroying()) return;
  switch (Msg) {
    case WM_SETFOCUS:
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
      if (Width() > 0x8000 || Height() > 0x8000) P = ScreenToClient(Mouse->CursorPos());
      AfterMouseDown(Msg == WM_LBUTTONDOWN ? mbLeft : Msg == WM_RBUTTONDOWN ? mbRight : mbMiddle, P.X, P.Y);
      break;
    }
    default:
      break;
  }
}

void TcxControl::WMGetDlgCode(TMessage& Message) {
  LRESULT Code = 0;
  if (FKeys.Contains(kAll)) Code |= DLGC_WANTALLKEYS;
  if (FKeys.Contains(kArrows)) Code |= DLGC_WANTARROWS;
  if (FKeys.Contains(kChars)) Code |= DLGC_WANTCHARS;
  // Ctrl+Tab still moves between controls.
  if (FKeys.Contains(kTab) && GetKeyState(VK_CONTROL) >= 0) Code |= DLGC_WANTTAB;
  Message.Result = Code;
}

void TcxControl::CNSysKeyDown(TWMKey& Message) {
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
  if (Message.Result == 0) {
    const TPoint P{SmallInt(LOWORD(Message.LParam)), SmallInt(HIWORD(Message.LParam))};
    Message.Result = GetDesignHitTest(P.X, P.Y, KeyboardStateToShiftState());
  }
}

bool TcxControl::CanFocusEx() {
  if (!CanFocus()) return false;
  TCustomForm* Form = GetParentForm(this);
  return !Form || (Form->CanFocus() && Form->Enabled() && Form->Visible());
}

void TcxControl::MouseEnter(TControl* AControl) { DoMouseEnter(AControl); }
void TcxControl::MouseLeave(TControl* AControl) { DoMouseLeave(AControl); }

// Children's entries and exits are theirs; the control's own count once each.
void TcxControl::DoMouseEnter(TControl* AControl) {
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
  return !IsDesigning() && FFocusOnClick && MayFocus() && CanFocus() && HandleAllocated() && IsWindowVisible(Handle());
}


void TcxControl::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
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
    if (Form && Form->ActiveControl() == this && !Focused()) ::SetFocus(Handle());
    if (!Focused() && !AllowDragAndDropWithoutFocus()) {
      SetMouseCapture(false);
      return;
    }
    if (UpdateMousePositionIfControlMoved()) {
      const TPoint OriginAfter = ClientToScreen(TPoint{0, 0});
      X -= OriginAfter.X - OriginBefore.X;
      Y -= OriginAfter.Y - OriginBefore.Y;
      FMouseDownPos = TPoint{X, Y};
    }
  }
  if (!FFinishingDragAndDrop) {
    if (Button == mbLeft && !DoubleClick && StartDragAndDrop(TPoint{X, Y})) {
      if (DragAndDropObject()->GetImmediateStart())
        BeginDragAndDrop();
      else
        SetDragAndDropState(ddsStarting);
    } else {
      FinishDragAndDrop(false);
    }
    if (!Guard.Alive()) return;
  }
  BeforeMouseDown(Button, Shift, X, Y);
  if (!Guard.Alive()) return;
  inherited::MouseDown(Button, Shift, X, Y);
  if (Guard.Alive() && MouseCapture()) FMouseButtonPressed = true;
}

void TcxControl::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseMove(Shift, X, Y);
  if (FDragAndDropState == ddsStarting) {
    if (!IsMouseInPressedArea(X, Y)) BeginDragAndDrop();
  } else if (FDragAndDropState == ddsInProcess) {
    bool Accepted = false;
    DragAndDrop(TPoint{X, Y}, Accepted);
  }
  UpdateStatusHint(TPoint{X, Y});
}

void TcxControl::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  FMouseButtonPressed = false;
  CancelMouseOperations();
  inherited::MouseUp(Button, Shift, X, Y);
}

void TcxControl::CancelMouseOperations() {
  FinishDragAndDrop(true);
  SetMouseCaptureObject(nullptr);
}

void TcxControl::DoCancelMode() {
  FMouseButtonPressed = false;
  SetMouseCaptureObject(nullptr);
}

void TcxControl::SetMouseCaptureObject(TObject* Value) {
  if (Value == FMouseCaptureObject) return;
  if (auto* Notify = dynamic_cast<IcxCaptureReleaseNotify*>(FMouseCaptureObject)) Notify->CaptureReleased();
  const bool WasCaptured = MouseCapture();
  FMouseCaptureObject = Value;
  SetMouseCapture(Value != nullptr);
  if (WasCaptured && !MouseCapture() && FDragAndDropState == ddsStarting && CanCancelDragStartOnCaptureObjectClear())
    Perform(WM_CANCELMODE, 0, 0);
}

bool TcxControl::GetDesignHitTest(Integer X, Integer Y, TShiftState) {
  if (FDragAndDropState != ddsNone || FMouseButtonPressed) return true;
  return IsScrollBarsArea(TPoint{X, Y});
}

bool TcxControl::IsMouseInPressedArea(Integer X, Integer Y) { return IsPointInDragDetectArea(FMouseDownPos, X, Y); }

// Drag and drop.

TcxDragAndDropObjectClass TcxControl::GetDragAndDropObjectClass() {
  return FDragAndDropObjectClass ? FDragAndDropObjectClass : ClassOf<TcxDragAndDropObject>();
}

TcxDragAndDropObject* TcxControl::CreateDragAndDropObject() { return GetDragAndDropObjectClass().Create(this); }

TcxDragAndDropObject* TcxControl::DragAndDropObject() {
  if (!FDragAndDropObject) FDragAndDropObject = CreateDragAndDropObject();
  return FDragAndDropObject;
}

void TcxControl::SetDragAndDropState(TcxDragAndDropState Value) {
  if (FDragAndDropState == Value) return;
  FDragAndDropState = Value;
  if (Value == ddsNone && !FFinishingDragAndDrop) DoCancelMode();
}

void TcxControl::BeginDragAndDrop() {
  DragAndDropObject()->DoBeginDragAndDrop();
  SetMouseCapture(true);
  FDragAndDropPrevCursor = Screen ? Screen->Cursor() : crDefault;
  SetDragAndDropState(ddsInProcess);
}

void TcxControl::DragAndDrop(const TPoint& P, bool& Accepted) { DragAndDropObject()->DoDragAndDrop(P, Accepted); }

void TcxControl::EndDragAndDrop(bool Accepted) {
  SetDragAndDropState(ddsNone);
  if (Screen) Screen->SetCursor(FDragAndDropPrevCursor);
  SetMouseCapture(false);
  SetMouseCaptureObject(nullptr);
  DragAndDropObject()->DoEndDragAndDrop(Accepted);
}

void TcxControl::FinishDragAndDrop(bool Accepted) {
  if (FFinishingDragAndDrop) return;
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
  FreeAndNil(FDragAndDropObject);
}

void TcxControl::WMCancelMode(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  FinishDragAndDrop(false);
  DoCancelMode();
}

void TcxControl::WMSetCursor(TWMSetCursor& Message) {
  if (Message.CursorWnd == Handle() && FDragAndDropState == ddsNone && Screen && Screen->Cursor() == crDefault) {
    const TPoint P = ScreenToClient(Mouse->CursorPos());
    const TCursor C = GetCurrentCursor(P.X, P.Y);
    if (C != crDefault) {
      ::SetCursor(Screen->Cursors(C));
      Message.Result = 1;
      return;
    }
  }
  InheritedMessage<inherited>(Message);
}

void TcxControl::CNKeyDown(TWMKey& Message) {
  if (FDragAndDropState == ddsNone) {
    InheritedMessage<inherited>(Message);
    return;
  }
  Message.Result = 1;
  if (IsMenuKey(Message)) return;
  if (!DragAndDropObject()->DoProcessKeyDown(Message)) FinishDragAndDrop(false);
}

void TcxControl::CNKeyUp(TWMKey& Message) {
  if (FDragAndDropState != ddsNone && DragAndDropObject()->DoProcessKeyUp(Message)) {
    Message.Result = 1;
    return;
  }
  InheritedMessage<inherited>(Message);
}

TCursor TcxControl::GetCurrentCursor(Integer X, Integer Y) {
  if (IsScrollBarsArea(TPoint{X, Y})) return crArrow;
  if (IsDesigning()) return crDefault;
  return Cursor();
}

TcxMouseWheelScrollingKind TcxControl::GetMouseWheelScrollingKind() {
  return GetVScrollBarVisible() ? mwskVertical : mwskNone;
}

bool TcxControl::DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) {
  if (inherited::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  if (!IsMouseWheelHandleNeeded(Shift, WheelDelta, MousePos)) return false;
  const Integer Delta = cxAccumulateMouseWheel(FMouseWheelAccumulator, WheelDelta);
  if (Delta != 0) InternalMouseWheel(Shift, Delta, MousePos);
  return true;
}

bool TcxControl::InternalMouseWheel(TShiftState, Integer WheelDelta, TPoint) {
  const TcxMouseWheelScrollingKind Kind = GetMouseWheelScrollingKind();
  if (Kind == mwskNone) return false;
  UINT Lines = 3;
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &Lines, 0);
  if (Lines == WHEEL_PAGESCROLL) {
    IcxControlScrollBar* V = GetVScrollBar();
    Integer Pos = V ? V->GetPosition() : 0;
    Scroll(sbVertical, WheelDelta > 0 ? scPageUp : scPageDown, Pos);
    return true;
  }
  const TcxDirection Dir = Kind == mwskVertical ? (WheelDelta > 0 ? dirUp : dirDown) : (WheelDelta > 0 ? dirLeft : dirRight);
  for (UINT I = 0; I < Lines; ++I) ScrollContent(Dir);
  return true;
}

bool TcxControl::IsDoubleBufferedNeeded() { return DoubleBuffered() || IsWinSevenOrLater; }

bool TcxControl::IsTransparentBackground() {
  return AreVisualStylesAvailable() && Parent() && ControlStyle().Contains(csParentBackground);
}

void TcxControl::InvalidateRect(const TRect& R, bool EraseBackground) {
  if (HandleAllocated()) ::InvalidateRect(Handle(), reinterpret_cast<const RECT*>(&R), EraseBackground);
}

void TcxControl::Paint() {
  if (IsLoading() || PaintLockedStateImage(this, this, FCanvas->Handle(), true)) return;
  DoPaint();
}

void TcxControl::DoPaint() {
  DrawScrollBars(FCanvas);
  if (FBorderStyle == cxcbsDefault) {
    DrawBorder(FCanvas);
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
  if (Windowed && (!HandleAllocated() || dxWindowFromDC(ACanvas->Handle()) != Handle())) Windowed->PaintTo(ACanvas);
}

void TcxControl::SetPaintRegion() { FCanvas->IntersectClipRect(GetClientBounds()); }

void TcxControl::EraseBackground(HDC DC) {
  if (IsLoading()) return;
  TcxPaintCanvas* C = cxPaintCanvas();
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
  const bool ToMemory = HDC(Message.LParam) == DC;
  if (ToMemory || HasBackground()) {
    if (!IsDoubleBufferedNeeded() || ToMemory) EraseBackground(DC);
    Message.Result = 1;
  } else
    Message.Result = 0;
}

// ---------------------------------------------------------------------------
// Painting through messages, the non-client area and invalidation.

void TcxControl::WMPaint(TWMPaint& Message) {
  if (Message.DC || !IsDoubleBufferedNeeded()) {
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
  const TRect R = ClientRect();
  ::IntersectClipRect(DC, R.Left, R.Top, R.Right, R.Bottom);
}

void TcxControl::PaintWindow(HDC DC) {
  if (IsLoading()) return;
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
  if ((Message.LParam & PRF_NONCLIENT) && HasNonClientArea()) DrawNonClientArea(HDC(Message.WParam));
}

void TcxControl::WMNCPaint(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  if (!HasNonClientArea()) return;
  DWORD Flags = DCX_WINDOW | DCX_CACHE | DCX_CLIPSIBLINGS | DCX_VALIDATE;
  HRGN Region = nullptr;
  if (Message.WParam != 1) {
    Region = ::CreateRectRgn(0, 0, 0, 0);
    ::CombineRgn(Region, HRGN(Message.WParam), nullptr, RGN_COPY);
    Flags |= DCX_INTERSECTRGN;
  }
  // The DC owns the region once taken.
  const HDC DC = ::GetDCEx(Handle(), Region, Flags);
  if (!DC) {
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

void TcxControl::DrawNonClientArea(HDC DC) {
  RECT W;
  ::GetWindowRect(Handle(), &W);
  const TPoint Offset = cxGetClientOffset(Handle());
  const TRect Client = cxRectOffset(ClientRect(), Offset);
  const TRect Margins = GetClientOffsets();
  const Integer Saved = ::SaveDC(DC);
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
  if (HandleAllocated()) ::PostMessageW(Handle(), DXM_NCSIZECHANGED, 0, 0);
}

void TcxControl::CMNCSizeChanged(TMessage&) {
  if (!NeedsScrollBars() || !FMainScrollBars) return;
  const TScrollStyle Kinds = GetSystemSizeScrollBars();
  bool Changed = false;
  if (Kinds == ssHorizontalScroll || Kinds == ssBoth) Changed = FMainScrollBars->CheckSize(sbHorizontal);
  if (Kinds == ssVertical || Kinds == ssBoth) Changed = FMainScrollBars->CheckSize(sbVertical) || Changed;
  if (Changed) BoundsChanged();
}

void TcxControl::SystemInfoChanged(Cardinal) {
  if (HandleAllocated()) ::SendNotifyMessageW(Handle(), DXM_NCSIZECHANGED, 0, 0);
}

void TcxControl::CMInvalidate(TMessage& Message) {
  if (HandleAllocated() && !IsDestroying()) InvalidateControl(this, Message.WParam == 0, NeedRedrawOnResize());
}

void TcxControl::InvalidateControl(TWinControl* AControl, bool ANeedInvalidateSelf, bool ANeedInvalidateChildren) {
  if (!AControl->HandleAllocated()) return;
  if (AControl->Parent()) AControl->Parent()->Perform(CM_INVALIDATE, 1, 0);
  if (!ANeedInvalidateSelf) return;
  ::InvalidateRect(AControl->Handle(), nullptr, !AControl->ControlStyle().Contains(csOpaque));
  if (!ANeedInvalidateChildren) return;
  for (Integer I = 0; I < AControl->ControlCount(); ++I) {
    TControl* Child = AControl->Controls(I);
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

void TcxControl::UpdateWithChildren() {
  if (HandleAllocated()) ::RedrawWindow(Handle(), nullptr, nullptr, RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void TcxControl::ScrollWindow(Integer DX, Integer DY, const TRect& AScrollRect) {
  TDragObject* Drag = GetDragObject();
  if (Drag) Drag->HideDragImage();
  ::ScrollWindowEx(Handle(), DX, DY, reinterpret_cast<const RECT*>(&AScrollRect), nullptr, nullptr, nullptr,
                   SW_INVALIDATE | SW_ERASE);
  if (Drag) Drag->ShowDragImage();
}

void TcxControl::PostMouseMove() {
  if (HandleAllocated()) PostMouseMove(ScreenToClient(Mouse->CursorPos()));
}

void TcxControl::PostMouseMove(const TPoint& AMousePos) {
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
  SetControlState(ControlState() - TControlState{csClicked});
}

// ---------------------------------------------------------------------------
// Fonts, texts and child components.

void TcxControl::AddFontListener(IcxFontListener* AListener) {
  if (std::find(FFontListenerList.begin(), FFontListenerList.end(), AListener) == FFontListenerList.end())
    FFontListenerList.push_back(AListener);
}

void TcxControl::RemoveFontListener(IcxFontListener* AListener) {
  FFontListenerList.erase(std::remove(FFontListenerList.begin(), FFontListenerList.end(), AListener),
                          FFontListenerList.end());
}

void TcxControl::FontChanged() {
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
  ColorChanged();
  InheritedMessage<inherited>(Message);
}

void TcxControl::CMCursorChanged(TMessage& Message) {
  CursorChanged();
  InheritedMessage<inherited>(Message);
}

void TcxControl::AddChildComponent(TComponent* AComponent) {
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
  if (!IsPopupMenu(Value)) Value = nullptr;
  if (FPopupMenu == Value) return;
  if (FPopupMenu) FPopupMenu->RemoveFreeNotification(this);
  FPopupMenu = Value;
  if (FPopupMenu) FPopupMenu->FreeNotification(this);
}

TPopupMenu* TcxControl::GetPopupMenu() { return dynamic_cast<TPopupMenu*>(FPopupMenu); }

void TcxControl::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FPopupMenu) FPopupMenu = nullptr;
}

void TcxControl::SetHint(const String& Value) {
  SetStatusHint(Value);
  FOriginalHint = Value;
}

bool TcxControl::IsHintStored() const {
  return !FOriginalHint.empty() && !(ActionLink() && ActionLink()->IsHintLinked());
}

// The hint the user set is the one written, not a status text shown meanwhile.
void TcxControl::Published(TPropertyTable& P) {
  P.Property(u"Hint", &TcxControl::Hint, &TcxControl::SetHint).Stored(&TcxControl::IsHintStored);
}

void TcxControl::ActionChange(TObject* Sender, bool CheckDefaults) {
  inherited::ActionChange(Sender, CheckDefaults);
  if (auto* A = dynamic_cast<TCustomAction*>(Sender))
    if (!CheckDefaults || FOriginalHint.empty()) SetHint(A->Hint());
}

bool TcxControl::IsTouchPropertyStored(TTouchProperty AProperty) {
  if (AProperty == tpInteractiveGestures)
    return Touch()->InteractiveGestures() != Integer(GetDefaultInteractiveGestures().Bits());
  return Touch()->InteractiveGestureOptions() != Integer(GetDefaultInteractiveGestureOptions().Bits());
}

bool TcxControl::IsMenuKey(TWMKey& Message) {
  if (!IsDesigning()) {
    for (TControl* C = this; C; C = C->Parent()) {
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
  if (MousePos.X == -1 && MousePos.Y == -1) MousePos = TPoint{0, 0};
  const TPoint P = ClientToScreen(MousePos);
  Handled = DoShowPopupMenu(FPopupMenu, P.X, P.Y);
}

void TcxControl::WMContextMenu(TWMContextMenu& Message) {
  const TPoint Screen{Message.XPos, Message.YPos};
  const bool Keyboard = Screen.X == -1 && Screen.Y == -1;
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
  return DragMode() == dmManual || IsMouseInPressedArea(X, Y);
}

void TcxControl::AfterMouseDown(TMouseButton AButton, Integer X, Integer Y) {
  if (AButton == mbLeft) {
    if (DragMode() == dmAutomatic && MouseCapture() &&
        (!IsDesigning() || AllowAutoDragAndDropAtDesignTime(X, Y, TShiftState{})) && CanDrag(X, Y) &&
        cxDragDetect(Handle(), ClientToScreen(TPoint{X, Y})) == ddDrag)
      BeginDrag(true, -1);
  } else if (AButton == mbMiddle) {
    cxProcessControlScrollingOnMiddleButton(this, GetHScrollBarVisible(), GetVScrollBarVisible(),
                                            TcxScrollContentEvent(this, &TcxControl::ScrollContent),
                                            FIsScrollingContent);
  }
}

void TcxControl::ScrollContent(TcxDirection ADirection) {
  if (ADirection == dirNone) return;
  if (!NeedsScrollBars() && !CanScrollLineWithoutScrollBars(ADirection)) return;
  const TScrollBarKind Kind = ADirection == dirLeft || ADirection == dirRight ? sbHorizontal : sbVertical;
  const TScrollCode Code = ADirection == dirLeft || ADirection == dirUp ? scLineUp : scLineDown;
  IcxControlScrollBar* Bar = NeedsScrollBars() ? (Kind == sbHorizontal ? GetHScrollBar() : GetVScrollBar()) : nullptr;
  Integer Pos = Bar ? Bar->GetPosition() : 0;
  Scroll(Kind, Code, Pos);
  Update();
}

TClassRef<TDragControlObject> TcxControl::GetDragObjectClass() { return ClassOf<TcxDragControlObject>(); }

void TcxControl::DoStartDrag(TDragObject*& DragObject) {
  Update();
  inherited::DoStartDrag(DragObject);
  if (!DragObject) DragObject = GetDragObjectClass().Create(static_cast<TControl*>(this));
  if (!StartDrag(DragObject)) {
    FreeAndNil(DragObject);
    CancelDrag();
  }
}

void TcxControl::DoEndDrag(TObject* Target, Integer X, Integer Y) {
  inherited::DoEndDrag(Target, X, Y);
  FreeAndNil(FDragImages);
}

void TcxControl::DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept) {
  // A control being dragged stands for the framework's drag object.
  TDragObject* D = dynamic_cast<TDragObject*>(Source);
  if (!D && Source && Source->Is<TControl>()) D = DragObject();
  if (D) FcxDragObject = State == dsDragLeave ? nullptr : D;
  inherited::DragOver(Source, X, Y, State, Accept);
}

TDragImageList* TcxControl::GetDragImages() {
  if (!HasDragImages()) return nullptr;
  if (!FDragImages) {
    FDragImages = GetDragImagesClass().Create(nullptr);
    InitDragImages(FDragImages);
  }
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
  TOwned<TcxCanvas> C(New<TcxCanvas>(B->Canvas()));
  DrawDragImage(C.get(), TRect{0, 0, Size.X, Size.Y});
  AImages->AddMasked(B.get(), B->TransparentColor());
}

// ---------------------------------------------------------------------------
// Gestures.

TInteractiveGestures TcxControl::GetDefaultInteractiveGestures() {
  TInteractiveGestures Result;
  for (DWORD Id : dxSupportedGestureIDs)
    if (IsDefaultGesture(Integer(Id))) Result.Include(GetInteractiveGestureByGestureID(Id));
  return Result;
}

TInteractiveGestureOptions TcxControl::GetDefaultInteractiveGestureOptions() {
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

void TcxControl::DoGestureScroll(TScrollBarKind AScrollKind, Integer ANewPos) { Scroll(AScrollKind, scTrack, ANewPos); }

bool TcxControl::AllowGesture(Integer AGestureId) {
  for (DWORD Id : dxSupportedGestureIDs)
    if (Integer(Id) == AGestureId)
      return TInteractiveGestures::FromBits(UInt64(Touch()->InteractiveGestures()))
          .Contains(GetInteractiveGestureByGestureID(Id));
  return false;
}

bool TcxControl::AllowPan(TScrollBarKind AScrollKind) {
  const TcxMouseWheelScrollingKind Wheel = GetMouseWheelScrollingKind();
  if (CanScrollContentByGestureWithoutScrollBars())
    return AScrollKind == sbHorizontal ? Wheel != mwskVertical : Wheel == mwskVertical;
  if (AScrollKind == sbHorizontal)
    return GetHScrollBarVisible() && (Wheel == mwskHorizontal || !GetVScrollBarVisible());
  return GetVScrollBarVisible() && (Wheel == mwskVertical || !GetHScrollBarVisible());
}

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
  if (auto* Scrolling = dynamic_cast<IdxScrollingControl*>(this)) {
    TdxScrollHelper::GestureScroll(Scrolling, ADeltaX, ADeltaY);
    return;
  }
  for (TScrollBarKind Kind : {sbHorizontal, sbVertical}) {
    const Integer Delta = Kind == sbHorizontal ? ADeltaX : ADeltaY;
    Integer& Accumulated = Kind == sbHorizontal ? FGestureAccumulatedDelta.X : FGestureAccumulatedDelta.Y;
    if (!IsScrollBarBasedGestureScroll(Kind)) {
      ScrollContentByGesture(Kind, Delta);
      continue;
    }
    IcxControlScrollBar* Bar = Kind == sbHorizontal ? GetHScrollBar() : GetVScrollBar();
    if (!Bar) continue;
    const bool ByData = CanScrollContentByGestureWithoutScrollBars();
    if (!((Bar->GetVisible() && Bar->GetEnabled()) || (ByData && Bar->GetData()->IsValid()))) continue;
    Accumulated += Delta;
    ScrollByGesture(Kind, Accumulated, ADeltaX, ADeltaY);
  }
}

void TcxControl::ScrollByGesture(TScrollBarKind AKind, Integer& AAccumulated, Integer ADeltaX, Integer ADeltaY) {
  IcxControlScrollBar* Bar = AKind == sbHorizontal ? GetHScrollBar() : GetVScrollBar();
  const bool ByData = CanScrollContentByGestureWithoutScrollBars();
  TcxScrollBarData* D = Bar->GetData();
  const Integer Min = ByData ? D->Min : Bar->GetMin(), Max = ByData ? D->Max : Bar->GetMax();
  const Integer Page = ByData ? D->PageSize : Bar->GetPageSize(), Pos = ByData ? D->Position : Bar->GetPosition();
  const Integer Upper = Max - Min - Page + 1;
  const TRect CB = GetClientBounds();
  const Integer Client = AKind == sbHorizontal ? CB.Right - CB.Left : CB.Bottom - CB.Top;
  const Integer Scale = GestureScrollScale(Client, Page);
  const Integer Steps = AAccumulated / Scale;
  if (Steps == 0) return;
  AAccumulated %= Scale;
  Integer NewPos = Pos - Steps;
  CheckOverpan(AKind, NewPos, Min, Upper, ADeltaX, ADeltaY);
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
  Create(AAssignOwner && AControl ? AControl->Owner() : nullptr);
  SetControl(AControl);
}

void TcxControlChildComponent::Destroy() {
  if (FControl) FControl->RemoveChildComponent(this);
  inherited::Destroy();
}

TComponent* TcxControlChildComponent::GetParentComponent() const { return FControl; }

void TcxControlChildComponent::SetParentComponent(TComponent* AValue) {
  inherited::SetParentComponent(AValue);
  if (auto* C = dynamic_cast<TcxControl*>(AValue)) C->AddChildComponent(this);
}

TDragObject* GetDragObject() { return FcxDragObject; }

TCursor TcxDragControlObject::GetDragCursor(bool Accepted, Integer X, Integer Y) {
  auto* Source = dynamic_cast<TcxControl*>(Control());
  if (Accepted && Source && Source->GetIsCopyDragDrop()) return crDragCopy;
  return inherited::GetDragCursor(Accepted, X, Y);
}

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
  if (!Menu || !Menu->AutoPopup()) return false;
  Menu->SetPopupComponent(ACaller);
  Menu->Popup(X, Y);
  return true;
}

bool ShowPopupMenu(TComponent* ACaller, TComponent* AComponent, const TRect& AOwnerBounds,
                   TPopupAlignment AAlignment) {
  const Integer OwnerWidth = AOwnerBounds.Right - AOwnerBounds.Left;
  TPoint P{AOwnerBounds.Left, AOwnerBounds.Bottom};
  if (AAlignment == paRight)
    P.X += OwnerWidth;
  else if (AAlignment == paCenter)
    P.X += OwnerWidth / 2;
  if (auto* S = dynamic_cast<IcxPopupMenuSupport2*>(AComponent)) {
    S->Popup(P, AAlignment, AOwnerBounds);
    return true;
  }
  auto* Menu = dynamic_cast<TPopupMenu*>(AComponent);
  if (!Menu || !Menu->AutoPopup()) return false;
  const TRect Work = GetDesktopWorkArea(P);
  if (P.Y + GetPopupMenuHeight(Menu) > Work.Bottom)
    P.Y -= GetPopupMenuHeight(Menu) + (AOwnerBounds.Bottom - AOwnerBounds.Top) + 2;
  if (P.X <= Work.Left)
    AAlignment = paRight;
  else if (P.X >= Work.Right)
    AAlignment = paLeft;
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
      if (Item->Break() != mbNone) {
        Result = std::max(Result, Column);
        Column = 0;
      }
      Integer H = Default;
      if (APopupMenu->OwnerDraw() || APopupMenu->Images() || !Item->Bitmap()->Empty()) {
        Integer W = 0;
        Item->MeasureItem(Canvas->Canvas(), W, H);
      }
      Column += H;
    }
    Result = std::max(Result, Column) + APopupMenuHeightCorrection;
  } catch (...) {
    Canvas->Free();
    throw;
  }
  Canvas->Free();
  return Result;
}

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
  if (auto* C = dynamic_cast<TControl*>(AComponent))
    for (TControl* P = C->Parent(); P; P = P->Parent())
      if (!Valid(P)) return;
  if (auto* Designer = dynamic_cast<IcxDesignerNotify*>(AComponent->FindRootDesigner())) Designer->Modified();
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
  C->UpdateScrollBars();
  CheckPositions(AControl);
  C->Invalidate();
  C->Update();
}

void TdxScrollHelper::InitScrollBarsParameters(IdxScrollingControl* AControl) {
  const TSize Content = AControl->GetContentSize(), Client = GetClientSize(AControl);
  TcxControl* C = AControl->GetInstance();
  C->SetScrollBarInfo(sbHorizontal, 0, Content.cx - 1, dxcScrollStep, Client.cx, AControl->GetLeftPos(), true, true);
  C->SetScrollBarInfo(sbVertical, 0, Content.cy - 1, dxcScrollStep, Client.cy, AControl->GetTopPos(), true, true);
}

void TdxScrollHelper::GestureScroll(IdxScrollingControl* AControl, Integer ADeltaX, Integer ADeltaY) {
  TcxControl* C = AControl->GetInstance();
  auto Usable = [](IcxControlScrollBar* B) { return B && B->GetVisible() && B->GetEnabled(); };
  const bool H = Usable(C->GetHScrollBar()), V = Usable(C->GetVScrollBar());
  if (!H) ADeltaX = 0;
  if (!V) ADeltaY = 0;
  const Integer X = AControl->GetLeftPos() - ADeltaX, Y = AControl->GetTopPos() - ADeltaY;
  const TSize Content = AControl->GetContentSize(), Client = GetClientSize(AControl);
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
    default: break;
  }
  if (Horizontal)
    SetLeftPos(AControl, Pos);
  else
    SetTopPos(AControl, Pos);
  AScrollPos = Horizontal ? AControl->GetLeftPos() : AControl->GetTopPos();
}

// ---------------------------------------------------------------------------
// Popup windows, drag images and size frames.

Byte cxDragAndDropWindowTransparency = 180;

NV_MESSAGE_MAP(TcxPopupWindow) {
  M.On<&TcxPopupWindow::WMActivate>(WM_ACTIVATE);
  M.On<&TcxPopupWindow::WMActivateApp>(WM_ACTIVATEAPP);
  M.On<&TcxPopupWindow::CMVisibleChanged>(CM_VISIBLECHANGED);
}

void TcxPopupWindow::Create(TComponent* AOwner) {
  CreateNew(AOwner);
  inherited::SetBorderStyle(bsNone);
  SetFormStyle(fsStayOnTop);
  FCanvas = New<TcxCanvas>(inherited::Canvas());
}

void TcxPopupWindow::Destroy() {
  FreeAndNil(FCanvas);
  inherited::Destroy();
}

void TcxPopupWindow::Popup() {
  InitPopup();
  const TSize S = CalculateSize();
  const TPoint P = CalculatePosition(S);
  SetBounds(P.X, P.Y, S.cx, S.cy);
  inherited::Show();
}

void TcxPopupWindow::CloseUp() { inherited::Hide(); }

void TcxPopupWindow::SetBorderSpace(Integer Value) {
  if (FBorderSpace == Value) return;
  RestoreControlsBounds();
  FBorderSpace = Value;
  Invalidate();
}

void TcxPopupWindow::SetBorderStyle(TcxPopupBorderStyle Value) {
  if (FBorderStyle == Value) return;
  RestoreControlsBounds();
  FBorderStyle = Value;
  Invalidate();
}

void TcxPopupWindow::RestoreControlsBounds() {
  if (FControlsShift.X != 0 || FControlsShift.Y != 0)
    for (Integer I = 0; I < ControlCount(); ++I) {
      TControl* C = Controls(I);
      C->SetBounds(C->Left() - FControlsShift.X, C->Top() - FControlsShift.Y, C->Width(), C->Height());
    }
  FControlsShift = {};
}

void TcxPopupWindow::InternalCalculateHorizontalDirectionPosition(TPoint& APosition, TPoint& ADesktopPoint,
                                                                  const TSize& ASize) {
  cxPopupHorizontalDirectionPosition(FAlignHorz, FAlignVert, GetOwnerScreenBounds(), ASize, APosition,
                                     ADesktopPoint);
}

void TcxPopupWindow::InternalCalculateVerticalDirectionPosition(TPoint& APosition, TPoint& ADesktopPoint,
                                                                const TSize& ASize) {
  cxPopupVerticalDirectionPosition(FAlignHorz, FAlignVert, GetOwnerScreenBounds(), ASize, APosition,
                                   ADesktopPoint);
}

void TcxPopupWindow::InternalCalculateTargetPosition(TPoint& APosition, TPoint& ADesktopPoint, const TSize& ASize) {
  cxPopupCenteredPosition(FAlignHorz, FAlignVert, GetOwnerScreenBounds(), ASize, APosition, ADesktopPoint);
  if (FDirection == pdVertical)
    InternalCalculateVerticalDirectionPosition(APosition, ADesktopPoint, ASize);
  else
    InternalCalculateHorizontalDirectionPosition(APosition, ADesktopPoint, ASize);
}

TPoint TcxPopupWindow::CalculatePosition(const TSize& ASize) {
  TPoint P{}, D{};
  InternalCalculateTargetPosition(P, D, ASize);
  CheckPosition(P, D, ASize);
  return P;
}

TSize TcxPopupWindow::CalculateSize() {
  if (!FAdjustable) return TSize{Width(), Height()};
  // Back to where the children were put, so every popup lays them out alike.
  RestoreControlsBounds();
  const TPoint Shift{GetBorderWidth(bLeft), GetBorderWidth(bTop)};
  Integer MaxRight = 0, MaxBottom = 0;
  for (Integer I = 0; I < ControlCount(); ++I) {
    TControl* C = Controls(I);
    MaxRight = std::max(MaxRight, C->Left() + C->Width());
    MaxBottom = std::max(MaxBottom, C->Top() + C->Height());
    C->SetBounds(C->Left() + Shift.X, C->Top() + Shift.Y, C->Width(), C->Height());
  }
  FControlsShift = Shift;
  // Without children the popup keeps its size.
  if (ControlCount() == 0) return TSize{Width(), Height()};
  return TSize{Shift.X + MaxRight + GetBorderWidth(bRight), Shift.Y + MaxBottom + GetBorderWidth(bBottom)};
}

void TcxPopupWindow::CheckPosition(TPoint& APosition, TPoint& ADesktopPoint, const TSize& ASize) {
  const TRect Owner = GetOwnerScreenBounds(), Work = GetDesktopWorkArea(ADesktopPoint);
  if (FDirection == pdVertical) {
    cxPopupFlipVert(FAlignVert, Owner, Work, APosition, ASize);
    InternalCalculateVerticalDirectionPosition(APosition, ADesktopPoint, ASize);
  } else {
    cxPopupFlipHorz(FAlignHorz, Owner, Work, APosition, ASize);
    InternalCalculateHorizontalDirectionPosition(APosition, ADesktopPoint, ASize);
  }
  cxPopupClampPosition(FDirection, FAlignHorz, FAlignVert, Work, ASize, APosition);
}

Integer TcxPopupWindow::GetBorderWidth(TcxBorder ABorder) { return GetFrameWidth(ABorder) + FBorderSpace; }

TRect TcxPopupWindow::GetClientBounds() {
  TRect R = GetClientRect();
  R.Left += GetBorderWidth(bLeft);
  R.Top += GetBorderWidth(bTop);
  R.Right -= GetBorderWidth(bRight);
  R.Bottom -= GetBorderWidth(bBottom);
  return R;
}

Integer TcxPopupWindow::GetFrameWidth(TcxBorder) { return cxPopupFrameWidth(FBorderStyle); }

TRect TcxPopupWindow::GetOwnerScreenBounds() {
  const TPoint TopLeft = FOwnerParent->ClientToScreen(TPoint{FOwnerBounds.Left, FOwnerBounds.Top});
  const TPoint BottomRight = FOwnerParent->ClientToScreen(TPoint{FOwnerBounds.Right, FOwnerBounds.Bottom});
  return TRect{TopLeft.X, TopLeft.Y, BottomRight.X, BottomRight.Y};
}

void TcxPopupWindow::InitPopup() {
  if (FOwnerParent) Font()->Assign(FOwnerParent->Font());
}

void TcxPopupWindow::Paint() {
  inherited::Paint();
  DrawFrame();
}

void TcxPopupWindow::DrawFrame() {
  TRect R{0, 0, Width(), Height()};
  switch (FBorderStyle) {
    case pbsUltraFlat: FCanvas->FrameRect(R, FFrameColor); break;
    case pbsFlat: FCanvas->DrawEdge(R, false, false); break;
    case pbs3D:
      FCanvas->DrawEdge(R, false, true);
      R = cxRectInflate(R, -1, -1);
      FCanvas->DrawEdge(R, false, false);
      break;
    default: break;
  }
}

void TcxPopupWindow::Deactivate() {
  inherited::Deactivate();
  CloseUp();
}

void TcxPopupWindow::WMActivate(TWMActivate& Message) {
  InheritedMessage<inherited>(Message);
  if (Message.Active != WA_INACTIVE) {
    FPrevActiveWindow = Message.ActiveWindow;
    // Its caption keeps looking active while the popup is up.
    if (FPrevActiveWindow) SendMessageW(FPrevActiveWindow, WM_NCACTIVATE, WPARAM(TRUE), 0);
  }
}

void TcxPopupWindow::WMActivateApp(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  if (Message.WParam == 0) {
    if (FPrevActiveWindow) SendMessageW(FPrevActiveWindow, WM_NCACTIVATE, WPARAM(FALSE), 0);
    CloseUp();
  }
}

void TcxPopupWindow::CMVisibleChanged(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  VisibleChanged();
}

// ---------------------------------------------------------------------------

NV_MESSAGE_MAP(TcxCustomDragImage) {
  M.On<&TcxCustomDragImage::WMEraseBkgnd>(WM_ERASEBKGND);
  M.On<&TcxCustomDragImage::WMNCHitTest>(WM_NCHITTEST);
}

void TcxCustomDragImage::Create(TComponent* AOwner) {
  inherited::Create(AOwner);
  SetPosition(poDesigned);
  SetBounds(0, 0, 0, 0);
  SetAlphaBlend(true);
  SetAlphaBlendValue(cxDragAndDropWindowTransparency);
  SetPopupMode(pmExplicit);
}

void TcxCustomDragImage::Destroy() {
  SetPopupMode(pmNone);
  inherited::Destroy();
}

void TcxCustomDragImage::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  if (TCustomForm* Parent = PopupParent())
    Params.WndParent = Parent->Handle();
  else if (TCustomForm* Active = Screen ? Screen->ActiveCustomForm() : nullptr)
    Params.WndParent = Active->Handle();
}

void TcxCustomDragImage::WMEraseBkgnd(TMessage& Message) { Message.Result = 1; }

void TcxCustomDragImage::WMNCHitTest(TMessage& Message) { Message.Result = HTTRANSPARENT; }

void TcxCustomDragImage::Init(const TRect& ASourceBounds, const TPoint& ASourcePoint) {
  SetWidth(RectWidth(ASourceBounds));
  SetHeight(RectHeight(ASourceBounds));
  FPositionOffset = TPoint{ASourcePoint.X - ASourceBounds.Left, ASourcePoint.Y - ASourceBounds.Top};
}

void TcxCustomDragImage::MoveTo(const TPoint& APosition) {
  SetBounds(APosition.X - FPositionOffset.X, APosition.Y - FPositionOffset.Y, Width(), Height());
}

void TcxCustomDragImage::Show(Integer ACmdShow) {
  ShowWindow(Handle(), ACmdShow);
  UpdateWindow(Handle());
}

void TcxCustomDragImage::Hide() {
  if (HandleAllocated()) ShowWindow(Handle(), SW_HIDE);
}

bool TcxCustomDragImage::AlphaBlended() {
  static const bool Layered = GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetLayeredWindowAttributes");
  return AlphaBlend() && Layered;
}

bool TcxCustomDragImage::Visible() { return HandleAllocated() && IsWindowVisible(Handle()); }

void TcxCustomDragImage::SetVisible(bool Value) {
  if (Visible() == Value) return;
  if (Value)
    ShowWindow(Handle(), SW_SHOWNA);
  else
    Hide();
}

// ---------------------------------------------------------------------------

void TcxSizeFrame::Create(Integer AFrameWidth) {
  inherited::Create(nullptr);
  SetAlphaBlend(false);
  FFrameWidth = AFrameWidth;
  FRegion = New<TcxRegion>();
  inherited::Canvas()->Brush()->SetBitmap(AllocPatternBitmap(clBlack, clWhite));
}

void TcxSizeFrame::Destroy() {
  FreeAndNil(FRegion);
  inherited::Destroy();
}

void TcxSizeFrame::Paint() { inherited::Canvas()->FillRect(GetClientRect()); }

void TcxSizeFrame::DrawSizeFrame(const TRect& ARect) {
  FreeAndNil(FRegion);
  FRegion = New<TcxRegion>(0, 0, RectWidth(ARect), RectHeight(ARect));
  SetBoundsRect(ARect);
}

void TcxSizeFrame::DrawSizeFrame(const TRect& ARect, TcxRegion* ARegion) {
  FRegion->Combine(ARegion, roSet, false);
  SetBoundsRect(ARect);
}

void TcxSizeFrame::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  inherited::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (!HandleAllocated() || !FRegion) return;
  if (2 * FFrameWidth < Width() && 2 * FFrameWidth < Height() && !FFillSelection) InitializeFrameRegion();
  SetWindowRegion();
}

void TcxSizeFrame::InitializeFrameRegion() {
  // The region shrunk by the frame width on every side, cut out of it.
  auto* Inner = New<TcxRegion>();
  Inner->Combine(FRegion, roSet, false);
  const TPoint Offsets[] = {{FFrameWidth, 0}, {0, FFrameWidth}, {-FFrameWidth, 0}, {0, -FFrameWidth}};
  for (const TPoint& D : Offsets) {
    auto* Shifted = New<TcxRegion>();
    Shifted->Combine(FRegion, roSet, false);
    Shifted->Offset(D);
    Inner->Combine(Shifted, roIntersect);
  }
  FRegion->Combine(Inner, roSubtract);
}

void TcxSizeFrame::SetWindowRegion() {
  HRGN Copy = CreateRectRgn(0, 0, 0, 0);
  CombineRgn(Copy, FRegion->Handle(), nullptr, RGN_COPY);
  HRGN Current = CreateRectRgn(0, 0, 0, 0);
  const bool Same = GetWindowRgn(Handle(), Current) != ERROR && EqualRgn(Copy, Current);
  DeleteObject(Current);
  if (Same) {
    DeleteObject(Copy);
    return;
  }
  // The system owns the region from here on.
  SetWindowRgn(Handle(), Copy, TRUE);
}

TcxGetParentWndForDocking cxGetParentWndForDocking = nullptr;

// ---------------------------------------------------------------------------
// TdxControlsDesignSelectorHelper

void TdxControlsDesignSelectorHelper::Create(TComponent* AOwner) {
  inherited::Create(nullptr);
  if (!AOwner) nv::detail::RaiseInvalidCast();
  FControl = AOwner->As<TControl>();
  FSelectorBounds = cxInvalidRect;
  FChildren = New<TcxComponentList>();
  StoreWndProc();
  FControl->FreeNotification(this);
}

void TdxControlsDesignSelectorHelper::Destroy() {
  if (FControl) FControl->RemoveFreeNotification(this);
  RestoreWndProc();
  if (FChildren) {
    while (FChildren->Count() > 0) FChildren->Items(FChildren->Count() - 1)->Free();
    FreeAndNil(FChildren);
  }
  inherited::Destroy();
}

void TdxControlsDesignSelectorHelper::Assign(TPersistent* Source) {
  if (auto* ASource = dynamic_cast<TdxControlsDesignSelectorHelper*>(Source)) {
    FSelectorBounds = ASource->GetSelectorBoundsForChild(this);
    CheckChildren();
  } else {
    inherited::Assign(Source);
  }
}

void TdxControlsDesignSelectorHelper::StoreWndProc() {
  if (FControl && cxWindowProcController())
    FWindowProcObject =
        cxWindowProcController()->Add(FControl, TWndMethod(this, &TdxControlsDesignSelectorHelper::ControlWndProc));
}

void TdxControlsDesignSelectorHelper::RestoreWndProc() {
  if (FWindowProcObject && cxWindowProcController()) cxWindowProcController()->Remove(FWindowProcObject);
  FWindowProcObject = nullptr;
}

HWND TdxControlsDesignSelectorHelper::GetControlWnd() {
  auto* AWinControl = dynamic_cast<TWinControl*>(FControl);
  return AWinControl && AWinControl->HandleAllocated() ? AWinControl->Handle() : nullptr;
}

bool TdxControlsDesignSelectorHelper::PointInSelectorBounds(const TPoint& P) const {
  return P.X >= FSelectorBounds.Left && P.X < FSelectorBounds.Right && P.Y >= FSelectorBounds.Top &&
         P.Y < FSelectorBounds.Bottom;
}

void TdxControlsDesignSelectorHelper::ControlWndProc(TMessage& Message) {
  // The handler may be gone once the message has been passed on.
  TcxObjectLinkGuard AGuard(this);
  if (!DoControlWndProc(Message) && FWindowProcObject) FWindowProcObject->DefaultProc(Message);
  if (!AGuard.Alive()) return;
  switch (Message.Msg) {
    case WM_PAINT:
    case WM_PRINTCLIENT:
      if (IsActiveDesignSelector()) {
        if (Message.WParam != 0) {
          DrawDesignSelector(HDC(Message.WParam));
        } else if (HWND AWnd = GetControlWnd()) {
          HDC DC = GetWindowDC(AWnd);
          DrawDesignSelector(DC);
          ReleaseDC(AWnd, DC);
        }
      }
      break;
    case WM_WINDOWPOSCHANGED:
      if (FParent) SetSelectorBounds(FParent->GetSelectorBoundsForChild(this));
      break;
    case WM_PARENTNOTIFY:
      if (LOWORD(Message.WParam) == WM_CREATE || LOWORD(Message.WParam) == WM_DESTROY) CheckChildren();
      break;
    case CM_CONTROLCHANGE:
      CheckChildren();
      break;
  }
}

namespace {

TPoint LParamToPoint(LPARAM AParam) { return TPoint{SmallInt(LOWORD(AParam)), SmallInt(HIWORD(AParam))}; }

}  // namespace

bool TdxControlsDesignSelectorHelper::DoControlWndProc(TMessage& Message) {
  if (Message.Msg == WM_NCHITTEST) {
    if (IsActiveDesignSelector() &&
        IsHitTestTransparent(FControl->ScreenToClient(LParamToPoint(Message.LParam)))) {
      Message.Result = HTTRANSPARENT;
      return true;
    }
  } else if (Message.Msg == CM_HITTEST) {
    if (IsActiveDesignSelector() &&
        PointInSelectorBounds(LParamToPoint(Message.LParam))) {
      Message.Result = 0;
      return true;
    }
  }
  return false;
}

bool TdxControlsDesignSelectorHelper::IsHitTestTransparent(const TPoint& P) { return PointInSelectorBounds(P); }

namespace {

bool IsDesignSelectorExcluded(TControl* AControl) {
  auto* AExcluded = Supports<IdxDesignSelectorExcludedControl>(AControl);
  return AExcluded && AExcluded->IsDesignSelectorExcluded();
}

}  // namespace

void TdxControlsDesignSelectorHelper::CheckChildren() {
  if (!FChildren) return;
  for (Integer I = 0; I < FChildren->Count(); ++I)
    static_cast<TdxControlsDesignSelectorHelper*>(FChildren->Items(I))->FChecked = false;
  auto* AWinControl = dynamic_cast<TWinControl*>(FControl);
  if (AWinControl && AWinControl->HandleAllocated() && !IsDesignSelectorExcluded(FControl)) {
    for (Integer I = 0; I < AWinControl->ControlCount(); ++I) {
      auto* AChildControl = dynamic_cast<TWinControl*>(AWinControl->Controls(I));
      if (!AChildControl || AChildControl->ComponentState().Contains(csDestroying) ||
          IsDesignSelectorExcluded(AChildControl) || !AChildControl->HandleAllocated())
        continue;
      TdxControlsDesignSelectorHelper* AChild = nullptr;
      for (Integer J = 0; J < FChildren->Count() && !AChild; ++J) {
        auto* ACandidate = static_cast<TdxControlsDesignSelectorHelper*>(FChildren->Items(J));
        if (ACandidate->FControl == AChildControl) AChild = ACandidate;
      }
      if (!AChild) AChild = GetChildClass().Create(AChildControl);
      PrepareChild(AChild);
    }
  }
  for (Integer I = FChildren->Count() - 1; I >= 0; --I)
    if (I < FChildren->Count()) {
      auto* AChild = static_cast<TdxControlsDesignSelectorHelper*>(FChildren->Items(I));
      if (!AChild->FChecked) AChild->Free();
    }
}

void TdxControlsDesignSelectorHelper::DestroyChild(TdxControlsDesignSelectorHelper* AChild) {
  AChild->Free();
  if (!ComponentState().Contains(csDestroying)) CheckChildren();
}

TdxControlsDesignSelectorHelperClass TdxControlsDesignSelectorHelper::GetChildClass() {
  return TdxControlsDesignSelectorHelperClass(ClassType());
}

void TdxControlsDesignSelectorHelper::PrepareChild(TdxControlsDesignSelectorHelper* AChild) {
  if (FChildren->IndexOf(AChild) < 0) FChildren->Add(AChild);
  AChild->FParent = this;
  AChild->Assign(this);
  AChild->FChecked = true;
}

TRect TdxControlsDesignSelectorHelper::GetSelectorBoundsForChild(TdxControlsDesignSelectorHelper* AChild) {
  if (!FControl || !AChild->FControl) return FSelectorBounds;
  const TPoint AOrigin = FControl->ScreenToClient(AChild->FControl->ClientOrigin());
  return cxRectOffset(FSelectorBounds, -AOrigin.X, -AOrigin.Y);
}

void TdxControlsDesignSelectorHelper::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FControl) {
    RestoreWndProc();
    FControl = nullptr;
    if (FParent) FParent->DestroyChild(this);
  }
}

void TdxControlsDesignSelectorHelper::SetSelectorBounds(const TRect& Value) {
  if (FSelectorBounds == Value) return;
  FSelectorBounds = Value;
  CheckChildren();
  if (FControl && FControl->Visible()) FControl->Invalidate();
}

bool TdxControlsDesignSelectorHelper::IsValid() {
  return !ComponentState().Contains(csDestroying) && FControl &&
         !FControl->ComponentState().Contains(csDestroying);
}

bool TdxControlsDesignSelectorHelper::IsActiveDesignSelector() { return IsValid(); }

bool TdxControlsDesignSelectorHelper::IsSelected() {
  if (FParent) return FParent->IsSelected();
  return cxDesignHelper && cxDesignHelper->IsObjectSelected(FControl);
}

bool TdxControlsDesignSelectorHelper::CanDrawDesignSelector() {
  if (!IsActiveDesignSelector()) return false;
  if (!FParent) return true;
  HWND AWnd = GetControlWnd();
  return AWnd && IsWindowVisible(AWnd);
}

void TdxControlsDesignSelectorHelper::DrawDesignSelector(HDC DC) {
  if (CanDrawDesignSelector()) DoDrawDesignSelector(DC);
}

void TdxControlsDesignSelectorHelper::DoDrawDesignSelector(HDC DC) {
  TcxPaintCanvas* ACanvas = cxPaintCanvas();
  if (!ACanvas) return;
  TRect R = FSelectorBounds;
  if (!FControl->ControlState().Contains(csPaintCopy)) {
    // From client to window coordinates: the client origin in the parent's
    // coordinates minus the control's top-left.
    TPoint AOffset = FControl->ClientOrigin();
    if (FControl->Parent()) AOffset = FControl->Parent()->ScreenToClient(AOffset);
    R = cxRectOffset(R, AOffset.X - FControl->Left(), AOffset.Y - FControl->Top());
  }
  ACanvas->BeginPaint(DC);
  TFinally AEnd([&] { ACanvas->EndPaint(); });
  SelectClipRgn(DC, nullptr);
  cxDrawDesignRect(ACanvas, R, IsSelected());
}

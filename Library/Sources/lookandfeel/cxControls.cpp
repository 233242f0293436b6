#include "cxControls.h"

#include "cxControlsHelpers.h"
#include "cxGeometry.h"
#include "cxGraphicsImages.h"
#include "dxThemeManager.h"
#include "dxUxTheme.h"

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

void TcxSizeGrip::Paint() { Draw(inherited::Canvas()); }

void TcxSizeGrip::WMEraseBkgnd(TMessage& Message) { Message.Result = 1; }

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

TPoint TcxDragAndDropObject::TranslateCoords(const TPoint& P) { return cxPointScale(P, 100, GetZoomFactor()); }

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
// A weak link to a control for the steps after calls that may free it.
struct TAliveGuard {
  TcxObjectLink* Link;
  explicit TAliveGuard(TObject* AObject) : Link(cxAddObjectLink(AObject)) {}
  ~TAliveGuard() { cxRemoveObjectLink(Link); }
  TAliveGuard(const TAliveGuard&) = delete;
  TAliveGuard& operator=(const TAliveGuard&) = delete;
  bool Alive() const { return Link->Ref != nullptr; }
};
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
}

void TcxControl::Create(TComponent* AOwner) {
  inherited::Create(AOwner);
  FCanvas = New<TcxCanvas>(inherited::Canvas());
  FFocusOnClick = true;
  FLookAndFeel = New<TcxLookAndFeel>(this);
  FLookAndFeel->OnChanged = TcxLookAndFeelChangedEvent(this, &TcxControl::LookAndFeelChangeHandler);
  FScrollBars = ssBoth;
  CreateScrollBars();
  SetTabStop(MayFocus());
}

void TcxControl::Destroy() {
  // A cycle cut short by destruction still gives the screen its cursor back.
  if (FDragAndDropState == ddsInProcess && Screen) Screen->SetCursor(FDragAndDropPrevCursor);
  FreeAndNil(FDragAndDropObject);
  DestroyScrollBars();
  FreeAndNil(FActiveCanvas);
  FreeAndNil(FCanvas);
  FreeAndNil(FLookAndFeel);
  cxClearObjectLinks(this);
  inherited::Destroy();
}

void TcxControl::CreateScrollBars() {
  if (!NeedsScrollBars() || FMainScrollBars) return;
  FMainScrollBars = GetMainScrollBarsClass().Create(this);
}

void TcxControl::DestroyScrollBars() { FreeAndNil(FMainScrollBars); }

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

bool TcxControl::IsScrollBarsArea(const TPoint& P) { return IsSizeGripArea(P); }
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
  TAliveGuard Guard(this);
  inherited::WndProc(Message);
  if (!Guard.Alive() || IsDestroying()) return;
  if (Message.Msg == WM_SETFOCUS) {
    FocusEnter();
    FocusChanged();
  } else if (Message.Msg == WM_KILLFOCUS) {
    FocusLeave();
    FocusChanged();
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

void TcxControl::MouseEnter(TControl*) {
  if (FMouseEnterCounter) return;
  FMouseEnterCounter = 1;
  inherited::MouseEnter();
}

void TcxControl::MouseLeave(TControl*) {
  if (!FMouseEnterCounter) return;
  FMouseEnterCounter = 0;
  inherited::MouseLeave();
}

bool TcxControl::CanFocusOnClick() {
  return !IsDesigning() && FFocusOnClick && MayFocus() && CanFocus() && HandleAllocated() && IsWindowVisible(Handle());
}


void TcxControl::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  FMouseDownPos = TPoint{X, Y};
  TAliveGuard Guard(this);
  const bool DoubleClick = Shift.Contains(ssDouble);
  if (!DoubleClick && CanFocusOnClick(X, Y)) {
    // Taking the focus runs events that may free the control.
    FActivateType = atByMouse;
    SetFocus();
    if (!Guard.Alive()) return;
    TCustomForm* Form = GetParentForm(this);
    if (Form && Form->ActiveControl() == this && !Focused()) ::SetFocus(Handle());
    if (!Focused() && !AllowDragAndDropWithoutFocus()) {
      SetMouseCapture(false);
      return;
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
  if (IsLoading()) return;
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
  if (FMainScrollBars) FMainScrollBars->DrawSizeGrip(ACanvas);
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

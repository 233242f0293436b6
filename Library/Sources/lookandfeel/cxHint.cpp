/*
 * Chooses, measures, places and animates hint windows. The single hint controller takes over the
 * application's OnShowHint event, finds the style controller responsible for the hinted control,
 * lets it adjust the hint and then calls the handler that was there before. Hint helpers serve
 * areas inside a control: they build the hint data themselves, raise the same event through
 * cxProcessControlHintInfo and activate their own window, with timers and mouse tracking deciding
 * when it goes away. The hint controller exists between the module's initialization and
 * finalization, so the routines here test for it before using it.
 */
#include "cxHint.h"

#include "cxContainerPopup.h"
#include "cxControlsHelpers.h"
#include "cxGeometry.h"
#include "cxGraphicsWin.h"

#include <algorithm>

Cardinal cxHintAnimationFlags(TcxHintAnimationStyle AStyle) {
  // Indexed by the style's ordinal, so the entries must keep the order of the enumeration and a
  // new style needs its own entry. CheckExecuteAnimation does not come here with cxhaNone.
  static constexpr Cardinal Map[] = {AW_HOR_POSITIVE, AW_HOR_NEGATIVE, AW_VER_POSITIVE, AW_VER_NEGATIVE, AW_CENTER,
                                     AW_HIDE,         AW_ACTIVATE,     AW_BLEND,        AW_ACTIVATE,     AW_ACTIVATE};
  return Map[AStyle];
}

namespace {
// Null before the module starts and after it stops.
TcxHintController* FHintController = nullptr;
// Made by the first call of cxRegisteredHintStyles and freed with the module.
TcxRegisteredClasses* FRegisteredHintStyles = nullptr;

bool IsDesigning(TComponent* C) { return C->ComponentState().Contains(csDesigning); }
}  // namespace

// ---------------------------------------------------------------------------
// TcxBaseHintWindow

NV_MESSAGE_MAP(TcxBaseHintWindow) {
  M.On<&TcxBaseHintWindow::WMEraseBkgnd>(WM_ERASEBKGND);
  M.On<&TcxBaseHintWindow::CMTextChanged>(CM_TEXTCHANGED);
}

void TcxBaseHintWindow::Create(TComponent* AOwner) {
  inherited::Create(AOwner);
  // Wraps the window's own canvas, so it is made after the inherited part and freed before it.
  FcxCanvas = New<TcxCanvas>(Canvas());
}

void TcxBaseHintWindow::Destroy() {
  FreeAndNil(FcxCanvas);
  inherited::Destroy();
}

void TcxBaseHintWindow::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  // A standard hint keeps the inherited window style untouched; the border and topmost changes are
  // for the custom look.
  if (FStandardHint) return;
  if (FBorderStyle == bsNone) Params.Style &= ~DWORD(WS_BORDER);
  Params.ExStyle |= WS_EX_TOPMOST;
}

void TcxBaseHintWindow::ActivateHint(TRect R, const String& AHint) {
  if (FStandardHint) {
    inherited::ActivateHint(R, AHint);
    FLastActive = GetTickCount();
    return;
  }
  // While this is set, CMTextChanged drops the notification caused by SetCaption, so the inherited
  // reaction to a new text cannot interfere with the bounds set here.
  FActivating = true;
  // Runs on an exception too, so the flag cannot stay set. The time is stamped at the end because
  // CheckExecuteAnimation still needs the time of the previous activation.
  TFinally Done([&] {
    FLastActive = GetTickCount();
    FActivating = false;
  });
  SetCaption(AHint);
  AdjustActivateRect(R);
  SetBoundsRect(R);
  // Puts the window on top without activating it, so the focus stays where it was. The size was
  // already set by SetBoundsRect.
  SetWindowPos(Handle(), HWND_TOPMOST, R.Left, R.Top, 0, 0, SWP_NOSIZE | SWP_NOOWNERZORDER | SWP_NOACTIVATE);
  CheckExecuteAnimation(AHint);
  Show();
  // The area counts for one activation; a caller that needs it must pass it again through
  // SetHintAreaBounds before the next.
  FHintAreaBounds = TRect{};
}

void TcxBaseHintWindow::AdjustActivateRect(TRect& R) { MakeVisibleOnDesktop(R, GetMouseCursorPos()); }

void TcxBaseHintWindow::DisableRegion() {
  // GetWindowRgn copies into an existing region, so an empty one is made first and deleted
  // afterwards. It reports ERROR when the window has no region, and the window is then left alone.
  HRGN Current = CreateRectRgn(0, 0, 0, 0);
  if (GetWindowRgn(Handle(), Current) != ERROR) SetWindowRgn(Handle(), nullptr, TRUE);
  DeleteObject(Current);
}

void TcxBaseHintWindow::SetHintAreaBounds(const TRect& R, bool AUseMousePos) {
  FHintAreaBounds = R;
  FUseMousePos = AUseMousePos;
}

TcxHintAnimationStyle TcxBaseHintWindow::GetAnimationStyle() {
  // Both start as FALSE, so a failed system query counts as animation switched off.
  BOOL Animation = FALSE, Fade = FALSE;
  SystemParametersInfoW(SPI_GETTOOLTIPANIMATION, 0, &Animation, 0);
  SystemParametersInfoW(SPI_GETTOOLTIPFADE, 0, &Fade, 0);
  return cxGetHintAnimationStyle(FAnimationStyle, Animation != FALSE, Fade != FALSE);
}

void TcxBaseHintWindow::CheckExecuteAnimation(const String& AText) {
  FHasAnimation = false;
  FLastAnimationStyle = cxhaNone;
  if (cxHintCanAnimate(GetTickCount(), FLastActive, Integer(AText.size()), AnimateWindowProc != nullptr)) {
    const TcxHintAnimationStyle Style = GetAnimationStyle();
    if (Style != cxhaNone) {
      // The shape must be in place before the animation starts, because AnimateWindow itself
      // brings the window into view.
      if (HasWindowRegion())
        EnableRegion();
      else
        DisableRegion();
      FHasAnimation = true;
      FLastAnimationStyle = Style;
      AnimateWindowProc(Handle(), DWORD(FAnimationDelay), cxHintAnimationFlags(Style) | AW_SLIDE);
    }
  }
  // Covers the case without animation. After an animation the region is already set and is not
  // built again.
  if (HasWindowRegion()) {
    if (!FHasAnimation) EnableRegion();
  } else {
    DisableRegion();
  }
}

void TcxBaseHintWindow::Show() {
  SetDoubleBuffered(HasWindowRegion());
  ShowWindow(Handle(), SW_SHOWNOACTIVATE);
  // A shaped window that was animated gets its frame and background redrawn at once; otherwise an
  // ordinary repaint is enough.
  if (HasWindowRegion() && FHasAnimation)
    RedrawWindow(Handle(), nullptr, nullptr, RDW_FRAME | RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW);
  else
    Invalidate();
}

void TcxBaseHintWindow::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  const TRect W = GetDesktopWorkArea(TPoint{ALeft, ATop});
  // The outer max makes the left edge win when the hint is wider than the work area. With a work
  // area from 0 to 1920, a hint 300 wide at 1800 moves to 1620; one 2000 wide gives -80 and ends
  // at 0. The top is handled alike.
  ALeft = std::max(std::min(ALeft, W.Right - AWidth), W.Left);
  ATop = std::max(std::min(ATop, W.Bottom - AHeight), W.Top);
  inherited::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TcxBaseHintWindow::WMEraseBkgnd(TMessage& Message) {
  if (FNeedEraseBackground || FStandardHint)
    InheritedMessage<inherited>(Message);
  else
    Message.Result = 1;
}

void TcxBaseHintWindow::CMTextChanged(TMessage& Message) {
  // Ignored during ActivateHint, which sets the bounds itself.
  if (!FActivating) InheritedMessage<inherited>(Message);
}

// ---------------------------------------------------------------------------
// TcxCustomHintStyleController

void TcxCustomHintStyleController::Create(TComponent* AOwner) {
  inherited::Create(AOwner);
  // Made before the style and the window, which are created with this controller as their owner
  // and may ask it for its look.
  FLookAndFeel = New<TcxLookAndFeel>(this);
  CreateHintStyle();
}

void TcxCustomHintStyleController::Destroy() {
  // Walks a copy, so a listener that changes the list in its notification does not disturb the
  // loop.
  for (TcxCustomHintStyle* L : std::vector<TcxCustomHintStyle*>(FListeners)) L->ControllerFreeNotification(this);
  // Must come before DestroyHintStyle: the hint controller compares window classes while
  // unregistering, and this controller's class is taken from its style.
  if (FHintController) FHintController->UnRegisterHintStyleController(this);
  DestroyHintStyle();
  FreeAndNil(FLookAndFeel);
  FListeners.clear();
  inherited::Destroy();
}

TcxCustomHintWindowClass TcxCustomHintStyleController::GetHintWindowClass() {
  // Without a style the general hint window class is used.
  return FHintStyle ? FHintStyle->GetHintWindowClass() : ClassOf<TcxCustomHintWindow>();
}

void TcxCustomHintStyleController::CreateHintStyle() {
  if (TcxCustomHintStyleClass C = GetHintStyleClass()) {
    FHintStyle = C.Create(this);
    FHintStyle->OnChanged = TNotifyEvent(this, &TcxCustomHintStyleController::HintStyleChanged);
  }
  // The style comes first because it names the window class, and registration comes last because
  // it reads that class too.
  FHintWindow = GetHintWindowClass().Create(this);
  if (FHintController) FHintController->RegisterHintStyleController(this);
}

void TcxCustomHintStyleController::DestroyHintStyle() {
  FreeAndNil(FHintWindow);
  FreeAndNil(FHintStyle);
}

void TcxCustomHintStyleController::HintStyleChanged(TObject*) { Changed(); }

void TcxCustomHintStyleController::EndUpdate() {
  // Setters called while the count was above zero stored their pauses without passing them on; the
  // outermost call hands them to the application together.
  if (--FUpdateCount == 0) SetApplicationHintProperties();
}

void TcxCustomHintStyleController::DoHintStyleChanged(TcxCustomHintStyle* AStyle) {
  // The listener is told first, then the event is raised with that listener's style as its
  // argument.
  AStyle->ControllerChangedNotification(this);
  if (OnHintStyleChanged) OnHintStyleChanged(this, AStyle);
}

void TcxCustomHintStyleController::AddListener(TcxCustomHintStyle* AStyle) {
  // A style that is already listed is not added twice.
  if (std::find(FListeners.begin(), FListeners.end(), AStyle) == FListeners.end()) FListeners.push_back(AStyle);
}

void TcxCustomHintStyleController::RemoveListener(TcxCustomHintStyle* AStyle) {
  // During destruction, Destroy walks and clears the list itself.
  if (ComponentState().Contains(csDestroying)) return;
  FListeners.erase(std::remove(FListeners.begin(), FListeners.end(), AStyle), FListeners.end());
}

void TcxCustomHintStyleController::DoShowHint(String& HintStr, bool& CanShow, THintInfo& HintInfo) {
  // The class is filled in first, so that the style and then the OnShowHint handler can still
  // replace it.
  HintInfo.HintWindowClass = GetHintWindowClass();
  if (FHintStyle) FHintStyle->DoShowHint(HintStr, CanShow, HintInfo);
  if (OnShowHint) OnShowHint(this, HintStr, CanShow, HintInfo);
  // Stays empty when no handler supplies a caption, so the title of an earlier hint is cleared
  // from the window below.
  String Caption;
  if (Caption.empty() && OnShowHintEx) OnShowHintEx(this, Caption, HintStr, CanShow, HintInfo);
  if (FHintWindow) FHintWindow->SetCaption(Caption);
}

void TcxCustomHintStyleController::ShowHint(Integer X, Integer Y, const String& ACaption, const String& AHint,
                                            Integer AMaxWidth) {
  // Makes the control under the point the hinted one, so that a search for the style controller
  // starts from it. The window is then shown directly, without the application's OnShowHint event.
  if (FHintController) FHintController->SetHintedControl(FindControl(WindowFromPoint(POINT{X, Y})));
  if (FHintWindow) FHintWindow->ShowHint(X, Y, ACaption, AHint, AMaxWidth);
}

void TcxCustomHintStyleController::HideHint() {
  cxRemoveHintedControl();
  // HandleAllocated is tested first because asking for Handle would create a window just to hide
  // it.
  if (FHintWindow && FHintWindow->HandleAllocated() && IsWindowVisible(FHintWindow->Handle()))
    ShowWindow(FHintWindow->Handle(), SW_HIDE);
}

void TcxCustomHintStyleController::Changed() {
  if (ComponentState().Contains(csDestroying)) return;
  // Raised once for the controller's own style, then once more for each listener through
  // DoHintStyleChanged.
  if (OnHintStyleChanged && FHintStyle) OnHintStyleChanged(this, FHintStyle);
  for (TcxCustomHintStyle* L : std::vector<TcxCustomHintStyle*>(FListeners)) DoHintStyleChanged(L);
}

void TcxCustomHintStyleController::SetApplicationHintProperties() {
  // The pauses are global to the application, so a controller in a designer must not set them, and
  // an open update holds them back.
  if (IsDesigning(this) || FUpdateCount > 0 || !Application) return;
  Application->SetHintShortPause(FHintShortPause);
  Application->SetHintPause(FHintPause);
  Application->SetHintHidePause(FHintHidePause);
}

void TcxCustomHintStyleController::SetHintShortPause(Integer V) {
  if (FHintShortPause == V) return;
  FHintShortPause = V;
  SetApplicationHintProperties();
}

void TcxCustomHintStyleController::SetHintPause(Integer V) {
  if (FHintPause == V) return;
  FHintPause = V;
  SetApplicationHintProperties();
}

void TcxCustomHintStyleController::SetHintHidePause(Integer V) {
  if (FHintHidePause == V) return;
  FHintHidePause = V;
  SetApplicationHintProperties();
}

void TcxCustomHintStyleController::Loaded() {
  inherited::Loaded();
  // A setter returns early when the value equals the current one, so pauses left at their defaults
  // reach the application here.
  SetApplicationHintProperties();
  Changed();
}

void TcxCustomHintStyleController::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  // Lets the style drop a reference to the component that is going away.
  if (Operation == opRemove && FHintStyle) FHintStyle->ComponentRemoved(AComponent);
}

void TcxCustomHintStyleController::SetHintStyleClass(TcxCustomHintStyleClass AClass) {
  if (FHintStyleClass == AClass) return;
  // The new class replaces style and window together; the controller
  // leaves the hint controller's list meanwhile so it never sees a gap.
  if (FHintController) FHintController->UnRegisterHintStyleController(this);
  DestroyHintStyle();
  FHintStyleClass = AClass;
  // Registers the controller again at the end of the list, so its window class becomes the global
  // one even if another controller was registered later before.
  CreateHintStyle();
}

void TcxCustomHintStyleController::SetHintStyleClassName(const String& AName) {
  TClass C = AName.empty() ? nullptr : cxRegisteredHintStyles()->FindByClassName(AName);
  // An unknown name throws before anything is changed, so the current style stays. An empty name
  // passes a null class on.
  if (!AName.empty() && !C) throw EClassNotFound(SClassNotFound, {AName});
  SetHintStyleClass(TcxCustomHintStyleClass(C));
}

String TcxCustomHintStyleController::GetHintStyleClassName() {
  return FHintStyle ? FHintStyle->ClassName() : String();
}

void TcxCustomHintStyleController::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TcxCustomHintStyleController*>(Source);
  if (!S) {
    inherited::Assign(Source);
    return;
  }
  // Groups the three pauses so that they are passed to the application once, when End runs, even
  // if a step below throws.
  BeginUpdate();
  TFinally End([&] { EndUpdate(); });
  OnHintStyleChanged = S->OnHintStyleChanged;
  OnShowHint = S->OnShowHint;
  OnShowHintEx = S->OnShowHintEx;
  SetHintShortPause(S->HintShortPause());
  SetHintPause(S->HintPause());
  SetHintHidePause(S->HintHidePause());
  // Must precede the copying of the style, because it may replace FHintStyle with an object of the
  // source's class.
  SetHintStyleClassName(S->GetHintStyleClassName());
  if (FHintStyle && S->HintStyle()) FHintStyle->Assign(S->HintStyle());
  FLookAndFeel->Assign(S->LookAndFeel());
}

TcxCustomLookAndFeelPainter* TcxCustomHintStyleController::GetLookAndFeelPainter() {
  return FLookAndFeel->Painter();
}

// ---------------------------------------------------------------------------
// TcxHintController

void TcxHintController::Destroy() {
  // Takes back the free notification that was requested from the control.
  SetHintedControl(nullptr);
  inherited::Destroy();
}

void TcxHintController::RegisterHintStyleController(TcxCustomHintStyleController* AController) {
  if (!AController || IsDesigning(AController)) return;
  // The first controller saves the application's handler and window class and installs
  // ShowHintHandler; later ones change just the window class.
  if (FControllerList.empty()) {
    FSavedApplicationOnShowHint = Application->OnShowHint;
    Application->OnShowHint = TShowHintEvent(this, &TcxHintController::ShowHintHandler);
    FSavedHintWindowClass = HintWindowClass;
  }
  // The controller registered last decides the global class.
  HintWindowClass = AController->GetHintWindowClass();
  FControllerList.push_back(AController);
}

void TcxHintController::UnRegisterHintStyleController(TcxCustomHintStyleController* AController) {
  if (!AController || IsDesigning(AController)) return;
  auto It = std::find(FControllerList.begin(), FControllerList.end(), AController);
  if (It == FControllerList.end()) return;
  // Compared before the entry is erased, so a class that other code has set meanwhile is left
  // alone. With A and then B registered, removing B brings back A's class, removing A keeps B's,
  // and removing the last one restores the saved class.
  const bool Current = HintWindowClass == GetCurrentHintWindowClass();
  FControllerList.erase(It);
  if (Current) HintWindowClass = GetCurrentHintWindowClass();
  if (FControllerList.empty()) {
    // Hands the event back to the handler found at the first registration.
    Application->OnShowHint = FSavedApplicationOnShowHint;
    FSavedApplicationOnShowHint = TShowHintEvent();
  }
}

THintWindowClass TcxHintController::GetCurrentHintWindowClass() {
  return FControllerList.empty() ? FSavedHintWindowClass : THintWindowClass(FControllerList.back()->GetHintWindowClass());
}

TControl* TcxHintController::FindHintedControl() {
  // The control of the current hint has priority, then the window that holds the mouse capture,
  // then the one under the cursor.
  if (FHintedControl) return FHintedControl;
  if (HWND Capture = GetCapture()) return FindControl(Capture);
  const TPoint P = GetMouseCursorPos();
  return FindControl(WindowFromPoint(POINT{P.X, P.Y}));
}

TcxCustomHintStyleController* TcxHintController::FindHintStyleController() {
  // The nearest controller wins: the search climbs from the control's parent upwards and looks
  // through the components of each parent.
  TControl* Hinted = FindHintedControl();
  for (TControl* P = Hinted ? Hinted->Parent() : nullptr; P; P = P->Parent())
    for (Integer I = 0; I < P->ComponentCount(); ++I)
      if (auto* C = dynamic_cast<TcxCustomHintStyleController*>(P->Components(I))) return C;
  // Next, a control that is a hint container may name an owner whose components are searched. The
  // cast gives null when there is no hinted control, and the step is skipped.
  if (auto* Container = dynamic_cast<IcxHintContainer*>(Hinted)) {
    IcxHintStyleControllerOwner* Owner = nullptr;
    Container->GetHintStyleControllerOwner(Owner);
    if (TComponent* O = Owner ? Owner->GetHintStyleControllerOwner() : nullptr)
      for (Integer I = 0; I < O->ComponentCount(); ++I)
        if (auto* C = dynamic_cast<TcxCustomHintStyleController*>(O->Components(I))) return C;
  }
  // Last come the controllers marked as global, the latest registered first.
  for (auto It = FControllerList.rbegin(); It != FControllerList.rend(); ++It)
    if ((*It)->Global()) return *It;
  return nullptr;
}

void TcxHintController::SetHintedControl(TControl* AControl) {
  if (FHintedControl == AControl) return;
  // The free notification moves from the old control to the new one, so Notification can clear the
  // pointer when the control is destroyed.
  if (FHintedControl) FHintedControl->RemoveFreeNotification(this);
  FHintedControl = AControl;
  if (FHintedControl) FHintedControl->FreeNotification(this);
}

void TcxHintController::ShowHintHandler(String& HintStr, bool& CanShow, THintInfo& HintInfo) {
  // Set before the search, since FindHintStyleController starts from the hinted control.
  SetHintedControl(HintInfo.HintControl);
  if (TcxCustomHintStyleController* C = FindHintStyleController()) C->DoShowHint(HintStr, CanShow, HintInfo);
  // The earlier handler runs last and so has the final say over text, permission and hint data.
  if (FSavedApplicationOnShowHint) FSavedApplicationOnShowHint(HintStr, CanShow, HintInfo);
  // A control is remembered only for a hint that will really appear.
  if (!CanShow || HintStr.empty()) SetHintedControl(nullptr);
}

void TcxHintController::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  // The control is already on its way out, so the pointer is just cleared.
  if (Operation == opRemove && AComponent == FHintedControl) FHintedControl = nullptr;
}

// ---------------------------------------------------------------------------
// Routines

TcxHintController* cxHintController() { return FHintController; }

TcxCustomHintStyleController* cxGetHintStyleController() {
  // Null when the module is not running or when no controller applies to the hinted control.
  return FHintController ? FHintController->FindHintStyleController() : nullptr;
}

THintWindowClass cxGetHintWindowClass() {
  if (TcxCustomHintStyleController* C = cxGetHintStyleController()) return C->GetHintWindowClass();
  // The global class applies when no style controller is found.
  return HintWindowClass;
}

void cxRemoveHintedControl() {
  if (FHintController) FHintController->SetHintedControl(nullptr);
}

TcxRegisteredClasses* cxRegisteredHintStyles() {
  if (!FRegisteredHintStyles) FRegisteredHintStyles = New<TcxRegisteredClasses>(false);
  return FRegisteredHintStyles;
}

void cxRecreateHintWindow(THintWindow*& AHintWindow, THintWindowClass AHintWindowClass, TColor AColor) {
  // The pointer is passed by reference, so the caller's variable follows the new window. That
  // window has no owner, and the caller must free it.
  FreeAndNil(AHintWindow);
  AHintWindow = AHintWindowClass.Create(nullptr);
  AHintWindow->SetColor(AColor);
}

void cxActivateHint(THintWindow* AHintWindow, const TRect& R, const String& AHint) {
  // The window is moved under the application's window. An existing handle is hidden first, so it
  // is not seen while its parent changes.
  if (Application && AHintWindow->ParentWindow() != Application->Handle()) {
    if (AHintWindow->HandleAllocated()) ShowWindow(AHintWindow->Handle(), SW_HIDE);
    AHintWindow->SetParentWindow(Application->Handle());
  }
  AHintWindow->ActivateHint(R, AHint);
}

bool cxProcessControlHintInfo(THintInfo& AHintInfo, THintWindow*& AHintWindow, TControl* AControl,
                              const String& AHint, TRect& R, void* AHintData, Integer AHideTimeout) {
  // Builds the hint data, lets the application's OnShowHint handler change it and measures the
  // result. On entry the top-left corner of R is the wanted position; on return R is the rectangle
  // to show if a handler ran and left some text. The window may be replaced, so callers must use
  // AHintWindow afterwards and not an older copy. False means that the hint was refused.
  AHintInfo = THintInfo{};
  AHintInfo.HintControl = AControl;
  AHintInfo.HintWindowClass = AHintWindow ? AHintWindow->ClassType() : nullptr;
  AHintInfo.HintPos = TPoint{R.Left, R.Top};
  AHintInfo.HintMaxWidth = GetSystemMetrics(SM_CXSCREEN);
  AHintInfo.HintColor = Application->HintColor();
  AHintInfo.ReshowTimeout = 0;
  // A timeout of zero or less means the application's own pause.
  AHintInfo.HideTimeout = AHideTimeout > 0 ? AHideTimeout : Application->HintHidePause();
  AHintInfo.HintStr = AHint;
  AHintInfo.HintData = AHintData;
  if (AControl) {
    AHintInfo.CursorPos = AControl->ScreenToClient(GetMouseCursorPos());
    TPoint ParentOrigin{};
    if (TWinControl* P = AControl->Parent())
      ParentOrigin = P->ClientToScreen(TPoint{0, 0});
    else if (auto* W = dynamic_cast<TWinControl*>(AControl); W && W->ParentWindow()) {
      POINT Pt{0, 0};
      ClientToScreen(W->ParentWindow(), &Pt);
      ParentOrigin = TPoint{Pt.x, Pt.y};
    }
    // The bounds are relative to the parent, while CursorRect is wanted in the control's client
    // coordinates. With the parent's client origin at 100,100 on screen and a borderless control
    // at 20,30, Origin is 120,130 and the shift of -20,-30 makes the rectangle start at 0,0.
    const TPoint Origin = AControl->ClientToScreen(TPoint{0, 0});
    TRect B = AControl->BoundsRect();
    OffsetRect(AsRECT(B), ParentOrigin.X - Origin.X, ParentOrigin.Y - Origin.Y);
    AHintInfo.CursorRect = B;
  }
  // Without a handler nothing can have changed, so the rectangle the caller measured is kept.
  if (!Application->OnShowHint) return true;
  bool CanShow = true;
  Application->OnShowHint(AHintInfo.HintStr, CanShow, AHintInfo);
  if (!CanShow || AHintInfo.HintStr.empty()) return CanShow;
  // A class chosen by the handler goes before the global one, and the window is rebuilt when its
  // class differs.
  const THintWindowClass Class =
      AHintInfo.HintWindowClass ? THintWindowClass(AHintInfo.HintWindowClass) : HintWindowClass;
  if (!AHintWindow || AHintWindow->ClassType() != Class.Get())
    cxRecreateHintWindow(AHintWindow, Class, AHintInfo.HintColor);
  if (AControl) AHintWindow->SetBiDiMode(AControl->BiDiMode());
  // Measured again because the handlers may have changed the text, the width limit or the window.
  R = AHintWindow->CalcHintRect(AHintInfo.HintMaxWidth, AHintInfo.HintStr, AHintInfo.HintData);
  OffsetRect(AsRECT(R), AHintInfo.HintPos.X, AHintInfo.HintPos.Y);
  if (AHintWindow->UseRightToLeftAlignment()) {
    // Right to left: the widest line ends at the hint position.
    Integer Widest = 0;
    const String& S = AHintInfo.HintStr;
    size_t Start = 0;
    while (Start <= S.size()) {
      // CR and LF each end a piece, so "ab\r\ncd" gives "ab", an empty piece and "cd"; the empty
      // one has no influence on the maximum. At the last piece End is the length, Start passes it
      // and the loop ends.
      size_t End = S.find_first_of(u"\r\n", Start);
      if (End == String::npos) End = S.size();
      Widest = std::max(Widest, AHintWindow->Canvas()->TextWidth(S.substr(Start, End - Start)));
      Start = End + 1;
    }
    // With a widest line of 120 the rectangle moves 125 to the left.
    OffsetRect(AsRECT(R), -(Widest + 5), 0);
  }
  return CanShow;
}

// ---------------------------------------------------------------------------
// Hint helpers

void TcxCustomHintHelper::Destroy() {
  // Stops the timers and the mouse tracking, which call back into this object, while the window
  // still exists.
  HideHint();
  FreeAndNil(FHintWindow);
  inherited::Destroy();
}

IcxHintableObject* TcxCustomHintHelper::HintableInterface(TObject* AObject) {
  // Null when the object does not implement the interface; the callers test for that.
  return dynamic_cast<IcxHintableObject*>(AObject);
}

void TcxCustomHintHelper::ShowHint(const TRect& AHintAreaBounds, const TRect& ATextRect, const String& AText,
                                   bool AIsHintMultiLine, TObject* AHintObject, TFont* AFont) {
  // Shows a hint for an area of the control unless the same one is already up or has just been
  // shown. After HideHint the current object is gone but the last one is remembered, so repeated
  // calls for it stay quiet; a different object cancels the old hint and goes on.
  if (!CanShowHint()) return;
  // A hint for no object in particular is never "the same object again":
  // otherwise it could not be shown at all.
  if (AHintObject && AHintObject == FLastHintableObject) {
    if (IsHintAtMousePos()) {
      // A hint that follows the mouse gets a fresh hide period when the mouse has moved, and the
      // call goes on to the checks below.
      if (FHintHideTimer && GetMouseCursorPos() != FLastHintMousePos)
        RestartHintHideTimer();
      else if (UseHintHidePause())
        return;
    } else if (UseHintHidePause()) {
      if (AText != FLastHintText) ResetLastHintElement();
      return;
    }
  } else if (FHintableObject) {
    CancelHint();
  }

  // Another style controller may be responsible by now, so the window class is checked at each
  // showing.
  if (!FHintWindow || FHintWindow->ClassType() != GetHintWindowClass().Get()) RecreateHintWindow();
  // The same text in the same place is already visible; showing it again would only flicker.
  if (FHintWindow->HandleAllocated() && IsWindowVisible(FHintWindow->Handle()) && AText == FLastHintText &&
      ATextRect == FHintTextRect)
    return;
  EndMouseTracking(this);
  // Must come before the measuring, which uses the window's canvas.
  if (AFont) FHintWindow->Canvas()->Font()->Assign(AFont);
  TRect R = GetHintWindowRect(AHintAreaBounds, ATextRect, AText, AIsHintMultiLine);
  THintInfo Info;
  // A refusal leaves before the fields below are stored, so they still describe the previous hint.
  if (!cxProcessControlHintInfo(Info, FHintWindow, GetOwnerWinControl(), AText, R, AHintObject, GetHintHidePause()))
    return;
  // The text as requested, not as changed by the handlers, because later calls are compared with
  // what the caller passes in.
  FLastHintText = AText;
  FHintTextRect = ATextRect;
  FHintAreaBounds = AHintAreaBounds;
  // Set before the steps below, because IsHintAtMousePos and UseHintHidePause ask this object.
  FHintableObject = AHintObject;
  FLastHintableObject = AHintObject;
  FLastHintMousePos = GetMouseCursorPos();
  if (auto* Helper = dynamic_cast<IcxHintWindowHelper*>(FHintWindow)) {
    TWinControl* W = GetHintWinControl();
    // The area is given in the control's client coordinates and the hint window gets it in screen
    // coordinates. Without a window handle it is passed unchanged.
    const TRect Area = W && W->HandleAllocated() ? dxMapWindowRect(W->Handle(), nullptr, AHintAreaBounds)
                                                 : AHintAreaBounds;
    Helper->SetHintAreaBounds(Area, IsHintAtMousePos());
  }
  cxActivateHint(FHintWindow, R, Info.HintStr);
  // The handlers may have changed the timeout; it must be stored before the timers start because
  // the hide timer uses it.
  FHintHidePause = Info.HideTimeout;
  BeginMouseTracking(GetHintWinControl(), FHintAreaBounds, this);
  StartHintCheckerTimers();
}

void TcxCustomHintHelper::HideHint() {
  // Decided while the object is still known: without the pause the same
  // text may be shown again at once.
  const bool KeepText = UseHintHidePause();
  StopHintCheckerTimers();
  EndMouseTracking(this);
  FHintableObject = nullptr;
  FHintAreaBounds = TRect{};
  // The window is hidden and kept for the next hint.
  if (FHintWindow && FHintWindow->HandleAllocated()) ShowWindow(FHintWindow->Handle(), SW_HIDE);
  if (!KeepText) FLastHintText.clear();
}

void TcxCustomHintHelper::CancelHint() {
  // In addition to hiding, this resets the last element, by which ShowHint recognizes a repeated
  // request.
  HideHint();
  ResetLastHintElement();
}

void TcxCustomHintHelper::MouseDown() {
  // Hides without resetting the last object, so a further request for the same object does not
  // bring the hint back right after the click.
  if (IsSuppressHintOnMouseDown()) HideHint();
}

void TcxCustomHintHelper::MouseLeave() { CancelHint(); }

bool TcxCustomHintHelper::PtInCaller(const TPoint& P) {
  // With a hinted object, that object decides, and one without the interface counts as not hit.
  // Without an object the hint area decides, or the control's bounds when the area is empty.
  if (FHintableObject) {
    IcxHintableObject* H = HintableInterface(FHintableObject);
    return H && H->HasHintPoint(P);
  }
  TRect R = FHintAreaBounds;
  if (IsRectEmpty(AsRECT(R))) GetHintControlBounds(R);
  return cxRectPtIn(R, P);
}

bool TcxCustomHintHelper::CanShowHint() {
  // The high bit of GetAsyncKeyState means that the button is down now; combining the three values
  // tests them at once.
  if (IsSuppressHintOnMouseDown() &&
      ((GetAsyncKeyState(VK_LBUTTON) | GetAsyncKeyState(VK_RBUTTON) | GetAsyncKeyState(VK_MBUTTON)) & 0x8000))
    return false;
  return cxCanShowHint(GetHintWinControl());
}

void TcxCustomHintHelper::CorrectHintWindowRect(TRect& R) {
  if (!FHintWindow) return;
  // The window's border: its client origin's offset from its top-left corner.
  RECT W{};
  GetWindowRect(FHintWindow->Handle(), &W);
  POINT O{0, 0};
  ClientToScreen(FHintWindow->Handle(), &O);
  const TPoint Border{O.x - W.left, O.y - W.top};
  // Grows each side by the border and 2 pixels. With a border of 1, the rectangle 10,10,50,30
  // becomes 7,7,53,33.
  R.Left -= Border.X + 2;
  R.Top -= Border.Y + 2;
  R.Right += Border.X + 2;
  R.Bottom += Border.Y + 2;
}

void TcxCustomHintHelper::GetHintControlBounds(TRect& R) {
  TWinControl* W = GetHintWinControl();
  R = W ? W->ClientRect() : TRect{};
}

Integer TcxCustomHintHelper::GetHintHidePause() { return Application->HintHidePause(); }

THintWindowClass TcxCustomHintHelper::GetHintWindowClass() { return cxGetHintWindowClass(); }

TRect TcxCustomHintHelper::GetHintWindowRect(const TRect&, const TRect& ATextRect, const String& AText,
                                             bool AIsHintMultiLine) {
  // A multi-line hint wraps at the width of the text; a single line gets a limit so large that it
  // does not wrap in practice.
  TRect R = FHintWindow->CalcHintRect(AIsHintMultiLine ? cxRectWidth(ATextRect) : 32000, AText, nullptr);
  R.Right -= 6;
  R.Bottom -= 2;
  TPoint Origin{ATextRect.Left, ATextRect.Top};
  if (TWinControl* W = GetHintWinControl()) Origin = W->ClientToScreen(Origin);
  OffsetRect(AsRECT(R), Origin.X, Origin.Y);
  // The border is added before the move onto the desktop, so the full size is kept visible. A
  // measured 106 by 18 is cut to 100 by 16; at 200,300 with a border of 1 it becomes
  // 197,297,303,319, and the last step lowers the bottom to 315 if no move was needed.
  CorrectHintWindowRect(R);
  MakeVisibleOnDesktop(R, TPoint{R.Left, R.Top});
  R.Bottom -= 4;
  return R;
}

bool TcxCustomHintHelper::IsHintAtMousePos() {
  IcxHintableObject* H = FHintableObject ? HintableInterface(FHintableObject) : nullptr;
  return H && H->IsHintAtMousePos();
}

bool TcxCustomHintHelper::UseHintHidePause() {
  // Without an object the pause applies; an object that lacks the interface does not use it.
  if (!FHintableObject) return true;
  IcxHintableObject* H = HintableInterface(FHintableObject);
  return H && H->UseHintHidePause();
}

void TcxCustomHintHelper::RecreateHintWindow() {
  cxRecreateHintWindow(FHintWindow, GetHintWindowClass(), Application->HintColor());
}

void TcxCustomHintHelper::RestartHintHideTimer() {
  if (FHintHideTimer) {
    // Switching the timer off and on starts its interval again from the beginning.
    FHintHideTimer->SetEnabled(false);
    FHintHideTimer->SetEnabled(true);
  }
  // The next ShowHint compares against this position to see whether the mouse has moved again.
  FLastHintMousePos = GetMouseCursorPos();
}

void TcxCustomHintHelper::StartHintCheckerTimers() {
  // An existing checker timer means that the pair is already running.
  if (FHintCheckerTimer) return;
  FHintCheckerTimer = cxCreateTimer(TNotifyEvent(this, &TcxCustomHintHelper::HintCheckerTimerHandler), 100);
  // A hint whose object does not use the pause gets no hide timer and stays until something else
  // hides it.
  if (UseHintHidePause())
    FHintHideTimer = cxCreateTimer(TNotifyEvent(this, &TcxCustomHintHelper::HintHideTimerHandler), FHintHidePause);
}

void TcxCustomHintHelper::StopHintCheckerTimers() {
  FreeAndNil(FHintCheckerTimer);
  FreeAndNil(FHintHideTimer);
}

void TcxCustomHintHelper::HintCheckerTimerHandler(TObject*) {
  // Runs every 100 milliseconds while the hint is up, so a pressed button, if it suppresses hints,
  // or a control that may no longer show them ends the hint.
  if (!CanShowHint()) CancelHint();
}

// Hides without cancelling, so a hint whose time is up does not return for the same object at
// once.
void TcxCustomHintHelper::HintHideTimerHandler(TObject*) { HideHint(); }

void TcxControlHintHelper::GetHintControlBounds(TRect& R) {
  TcxControl* C = GetHintControl();
  // Uses the control's own bounds in place of the client rectangle; without a control the result
  // is empty.
  R = C ? C->Bounds() : TRect{};
}

TWinControl* TcxControlHintHelper::GetOwnerWinControl() { return GetOwnerControl(); }

// ---------------------------------------------------------------------------

namespace {
void cxHintInitialization() {
  // Must run before style controllers are created, because they register themselves only when the
  // hint controller exists.
  if (!FHintController) FHintController = New<TcxHintController>(nullptr);
}
void cxHintFinalization() {
  // Clears the pointer, so style controllers destroyed later skip unregistering.
  FreeAndNil(FHintController);
  FreeAndNil(FRegisteredHintStyles);
}
}  // namespace

const TdxModule cxHintModule = {u"cxHint", &cxHintInitialization, &cxHintFinalization};

// Forms: creation from stored descriptions, window styles, placement,
// showing (also modally), closing, activation and focus bookkeeping.
#include "Forms.h"

#include "Menus.h"

#include <algorithm>

// ---------------------------------------------------------------------------
void TControlScrollBar::Assign(TPersistent* Source) {
  // A null Source or one of another class fails the cast and goes to the inherited version. The
  // fields are copied without calling Update, so the window's bar is not redrawn here. FKind,
  // FControl and FShown are left alone because they tie this object to its own window.
  if (auto* S = dynamic_cast<TControlScrollBar*>(Source)) {
    FVisible = S->FVisible;
    FRange = S->FRange;
    FPosition = S->FPosition;
    FIncrement = S->FIncrement;
    FTracking = S->FTracking;
    return;
  }
  inherited::Assign(Source);
}

void TControlScrollBar::Published(TPropertyTable& P) {
  P.Property(u"Visible", &TControlScrollBar::Visible, &TControlScrollBar::SetVisible).SetDefault(1);
  P.Property(u"Range", &TControlScrollBar::Range, &TControlScrollBar::SetRange).SetDefault(0);
  P.Property(u"Position", &TControlScrollBar::Position, &TControlScrollBar::SetPosition).SetDefault(0);
  P.Property(u"Increment", &TControlScrollBar::Increment, &TControlScrollBar::SetIncrement).SetDefault(8);
  P.Property(u"Tracking", &TControlScrollBar::Tracking, &TControlScrollBar::SetTracking).SetDefault(0);
}

void TControlScrollBar::SetVisible(bool V) {
  FVisible = V;
  Update();
}

void TControlScrollBar::SetRange(Integer V) {
  FRange = std::max<Integer>(0, V);
  Update();
}

bool TControlScrollBar::Ready() const {
  // Until the control has a window and has left the loading state, the setters just store their
  // values. CreateWnd and Loaded of the control bring them into effect later through
  // UpdateScrollBars.
  return FControl && FControl->HandleAllocated() && !FControl->ComponentState().Contains(csLoading);
}

Integer TControlScrollBar::Page() const {
  // The page is the visible extent along the bar's own axis. FControl is used unchecked, so a
  // control must be attached before this is called.
  return FKind == sbHorizontal ? FControl->ClientWidth() : FControl->ClientHeight();
}

void TControlScrollBar::SetPosition(Integer V) {
  if (!Ready()) {
    // The upper limit depends on the client size, which cannot be relied on yet, so only negative
    // values are corrected here.
    FPosition = std::max<Integer>(0, V);
    return;
  }
  const bool Shown = FVisible && FRange > Page();
  // With a range of 500 and a page of 200 the position runs from 0 to 300, so a request for 400
  // ends at 300. A bar that is not shown forces 0, which puts the children back at their
  // unscrolled places.
  V = Shown ? std::clamp<Integer>(V, 0, FRange - Page()) : 0;
  if (V == FPosition) return;
  // Old minus new, because the children move against the scroll direction: going from 100 to 130
  // gives -30 and shifts them 30 pixels left or up.
  const Integer Delta = FPosition - V;
  FPosition = V;
  FControl->ScrollChildren(FKind == sbHorizontal ? Delta : 0, FKind == sbVertical ? Delta : 0);
  if (Shown) FlatSB_SetScrollPos(FControl->Handle(), Bar(), FPosition, TRUE);
}

void TControlScrollBar::Update() {
  if (!Ready()) return;
  const Integer P = Page();
  const bool Shown = FVisible && FRange > P;
  if (!Shown && !FShown && FPosition == 0) return;  // never had a bar: no call at all
  // FVisible and FRange already say that no bar is shown, so this call scrolls the children back
  // to 0 before the bar goes away.
  if (!Shown) SetPosition(0);
  // Remembers that the window has a bar, so that a later Update which finds none needed still
  // makes the call that removes it.
  FShown = Shown;
  SCROLLINFO SI{};
  SI.cbSize = sizeof(SI);
  SI.fMask = SIF_ALL;
  // The system's range includes its last value, hence the minus 1. With range 500 and page 200 it
  // stops the thumb at 499 - 200 + 1 = 300, the same limit as in SetPosition. A maximum and page
  // of 0 remove the bar.
  SI.nMax = Shown ? FRange - 1 : 0;
  SI.nPage = Shown ? UINT(P) : 0;
  SI.nPos = FPosition;
  FlatSB_SetScrollInfo(FControl->Handle(), Bar(), &SI, TRUE);
  // After the window has grown the old position may lie too far out: position 300 of 500 with a
  // page of 250 is pulled back to 250, which moves the children by 50.
  if (Shown && FPosition > FRange - P) SetPosition(FRange - P);
}

void TControlScrollBar::ScrollMessage(TWMScroll& Message) {
  Integer P = FPosition;
  // Going through Word reads the position as unsigned, so a thumb beyond 32767 does not turn
  // negative.
  const Integer Thumb = Integer(Word(Message.Pos));
  switch (Message.ScrollCode) {
    case SB_LINEUP: P -= FIncrement; break;
    case SB_LINEDOWN: P += FIncrement; break;
    case SB_PAGEUP: P -= Page(); break;
    case SB_PAGEDOWN: P += Page(); break;
    case SB_THUMBPOSITION: P = Thumb; break;
    case SB_THUMBTRACK:
      // Without tracking the children stay put during the drag and move once, when
      // SB_THUMBPOSITION arrives at its end.
      if (!FTracking) return;
      P = Thumb;
      break;
    case SB_TOP: P = 0; break;
    // This overshoots by one page, and the line and page steps may run past either end too;
    // SetPosition clamps them all.
    case SB_BOTTOM: P = FRange; break;
    default: return;
  }
  SetPosition(P);
}

NV_MESSAGE_MAP(TScrollingWinControl) {
  M.On<&TScrollingWinControl::WMHScroll>(WM_HSCROLL);
  M.On<&TScrollingWinControl::WMVScroll>(WM_VSCROLL);
  M.On<&TScrollingWinControl::WMSizeScrolling>(WM_SIZE);
}

void TScrollingWinControl::Create(TComponent* AOwner) {
  inherited::Create(AOwner);
  FHorzScrollBar = New<TControlScrollBar>();
  FVertScrollBar = New<TControlScrollBar>();
  // Only the vertical bar sets its kind; the horizontal one relies on the initial value of FKind.
  FVertScrollBar->SetKind(sbVertical);
  FHorzScrollBar->FControl = FVertScrollBar->FControl = this;
}

void TScrollingWinControl::UpdateScrollBars() {
  FHorzScrollBar->Update();
  FVertScrollBar->Update();
}

void TScrollingWinControl::ScrollChildren(Integer DX, Integer DY) {
  // Scrolling changes the real bounds of each child, so Left and Top hold scrolled positions. With
  // a scroll position of 30, a control placed at 100 reports 70.
  for (Integer I = 0; I < ControlCount(); ++I) {
    TControl* C = Controls(I);
    C->SetBounds(C->Left() + DX, C->Top() + DY, C->Width(), C->Height());
  }
}

void TScrollingWinControl::CreateWnd() {
  inherited::CreateWnd();
  // A new window has no bars yet.
  FHorzScrollBar->FShown = FVertScrollBar->FShown = false;
  UpdateScrollBars();
}

void TScrollingWinControl::Loaded() {
  inherited::Loaded();
  // Ranges and positions read from a stored description have not touched the window so far, since
  // Ready refuses while csLoading is set. This call applies them.
  UpdateScrollBars();
}

// Only the window's own bars (no scroll-bar control) belong to this control.
void TScrollingWinControl::WMHScroll(TWMScroll& Message) {
  if (Message.ScrollBar) InheritedMessage<inherited>(Message);
  else FHorzScrollBar->ScrollMessage(Message);
}

void TScrollingWinControl::WMVScroll(TWMScroll& Message) {
  if (Message.ScrollBar) InheritedMessage<inherited>(Message);
  else FVertScrollBar->ScrollMessage(Message);
}

void TScrollingWinControl::WMSizeScrolling(TWMSize& Message) {
  InheritedMessage<inherited>(Message);
  // The page is the client size, so a resize can make a bar appear or vanish, or pull the position
  // back. The inherited handler goes first so that the new size is known.
  UpdateScrollBars();
}

void TScrollingWinControl::Destroy() {
  FreeAndNil(FHorzScrollBar);
  FreeAndNil(FVertScrollBar);
  inherited::Destroy();
}

void TScrollingWinControl::Published(TPropertyTable& P) {
  P.Property(u"AutoScroll", &TScrollingWinControl::AutoScroll, &TScrollingWinControl::SetAutoScroll).SetDefault(0);
  P.Property(u"HorzScrollBar", &TScrollingWinControl::HorzScrollBar, &TScrollingWinControl::SetHorzScrollBar);
  P.Property(u"VertScrollBar", &TScrollingWinControl::VertScrollBar, &TScrollingWinControl::SetVertScrollBar);
}

// ---------------------------------------------------------------------------
TCustomForm* GetParentForm(TControl* Control, bool TopForm) {
  // The climb starts at Control itself. Without TopForm it stops at the nearest form, with TopForm
  // it goes on to the outermost parent. For a button on form B that is embedded in form A, the
  // results are B and A. If the climb ends at something other than a form, the result is null.
  if (!Control) return nullptr;
  while ((TopForm || !Control->Is<TCustomForm>()) && Control->Parent()) Control = Control->Parent();
  return Control->Is<TCustomForm>() ? static_cast<TCustomForm*>(Control) : nullptr;
}

TCustomForm* ValidParentForm(TControl* Control, bool TopForm) {
  TCustomForm* F = GetParentForm(Control, TopForm);
  // For callers that cannot go on without a form: they get an exception carrying the control's
  // name, or an empty name for a null control, and need not test the result.
  if (!F) throw EInvalidOperation(SParentRequired, {Control ? Control->Name() : String()});
  return F;
}

namespace {
// The window styles of a form's frame (also used without a window).
void FormStyles(TFormBorderStyle Border, TBorderIcons Icons, DWORD& Style, DWORD& ExStyle) {
  // Bits are only added to Style and ExStyle, so callers must pass initialized values.
  // CreateParams and GetClientRect both use this function, which keeps the client size worked out
  // without a window in line with the frame created later.
  switch (Border) {
    case bsNone:
      Style |= WS_POPUP;
      break;
    case bsSingle:
    case bsToolWindow:
      Style |= WS_CAPTION | WS_BORDER;
      break;
    case bsSizeable:
    case bsSizeToolWin:
      Style |= WS_CAPTION | WS_THICKFRAME;
      break;
    case bsDialog:
      Style |= WS_POPUP | WS_CAPTION;
      ExStyle |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
      break;
  }
  if (Border == bsToolWindow || Border == bsSizeToolWin) ExStyle |= WS_EX_TOOLWINDOW;
  if (Border != bsNone) {
    if (Icons.Contains(biSystemMenu)) Style |= WS_SYSMENU;
    if (Border == bsSingle || Border == bsSizeable) {
      if (Icons.Contains(biMinimize)) Style |= WS_MINIMIZEBOX;
      if (Icons.Contains(biMaximize)) Style |= WS_MAXIMIZEBOX;
    }
    // Windows does not show the help button beside minimize or maximize boxes, so biHelp counts
    // only where these are absent. A bsSizeable form with biMinimize gets no help button, one with
    // just biSystemMenu and biHelp does.
    if (Icons.Contains(biHelp) && (Border == bsDialog || !(Style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX))))
      ExStyle |= WS_EX_CONTEXTHELP;
  }
}

// Windows disabled while a modal form runs.
BOOL CALLBACK DisableWindowProc(HWND Wnd, LPARAM Data) {
  // An exception must not travel through the system's enumeration code, so it is handled here and
  // the enumeration goes on.
  try {
    auto* Ctx = reinterpret_cast<std::pair<HWND, std::vector<HWND>*>*>(Data);
    // Windows that are already disabled, for instance by an outer modal form, are not recorded and
    // so stay disabled when this modal form ends.
    if (Wnd != Ctx->first && IsWindowVisible(Wnd) && IsWindowEnabled(Wnd)) {
      // Recorded before it is disabled: if the list cannot grow, no window is left disabled
      // without an entry that would enable it again.
      Ctx->second->push_back(Wnd);
      EnableWindow(Wnd, FALSE);
    }
  } catch (...) {
    HandleCallbackException(nullptr);
  }
  return TRUE;
}
}  // namespace

// ---------------------------------------------------------------------------
NV_MESSAGE_MAP(TCustomForm) {
  M.On<&TCustomForm::WMActivate>(WM_ACTIVATE);
  M.On<&TCustomForm::WMClose>(WM_CLOSE);
  M.On<&TCustomForm::WMSettingChange>(WM_SETTINGCHANGE);
  M.On<&TCustomForm::WMSysColorChange>(WM_SYSCOLORCHANGE);
  M.On<&TCustomForm::WMCommandForm>(WM_COMMAND);
  M.On<&TCustomForm::CMActivate>(CM_ACTIVATE);
  M.On<&TCustomForm::CMDeactivate>(CM_DEACTIVATE);
  M.On<&TCustomForm::CMDialogKeyForm>(CM_DIALOGKEY);
  M.On<&TCustomForm::CMShowingChangedForm>(CM_SHOWINGCHANGED);
  M.On<&TCustomForm::CMRelease>(CM_RELEASE);
  M.On<&TCustomForm::CMIconChanged>(CM_ICONCHANGED);
}

void TCustomForm::Create(TComponent* AOwner) {
  CreateNew(AOwner);
  // The two base classes have no stored description to load, so for them the blank form from
  // CreateNew is the finished result.
  if (ClassType() == TForm::StaticClass() || ClassType() == TCustomForm::StaticClass()) return;
  FFormState += fsCreating;
  // Takes the state away again even when loading throws.
  TFinally Cleanup([&] { FFormState -= fsCreating; });
  // A descendant has to have a stored description. One that is built purely in code must go
  // through CreateNew instead.
  if (!InitInheritedComponent(this, TForm::StaticClass())) throw EResNotFound(SResNotFound, {ClassName()});
}

void TCustomForm::CreateNew(TComponent* AOwner, Integer) {
  inherited::Create(AOwner);
  FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  SetVisible(false);
  SetParentColor(false);
  SetColor(clBtnFace);
  SetParentFont(false);
  SetBounds(0, 0, 320, 240);
  FIcon = New<TIcon>();
  // Any change to the icon's contents comes back through IconChanged as CM_ICONCHANGED, which
  // renews the icons of the window.
  FIcon->OnChange = TNotifyEvent(this, &TCustomForm::IconChanged);
  auto* C = New<TControlCanvas>();
  C->SetControl(this);
  FCanvas = C;
  // Without a Screen the form is created all the same, but it is not listed and keeps its initial
  // FPixelsPerInch.
  if (Screen) {
    FPixelsPerInch = Screen->PixelsPerInch();
    Screen->AddForm(this);
  }
}

void TCustomForm::AfterConstruction() {
  inherited::AfterConstruction();
  DoCreate();
}

void TCustomForm::BeforeDestruction() {
  Destroying();
  // The form leaves the Screen's list before OnDestroy runs, so code called from that handler no
  // longer finds it there.
  if (Screen) Screen->RemoveForm(this);
  DoDestroy();
  inherited::BeforeDestruction();
}

void TCustomForm::Destroy() {
  if (Screen) Screen->RemoveForm(this);
  if (Application && Application->FMainForm == this) Application->FMainForm = nullptr;
  // The window goes while the canvas and the icon still exist, as its destruction may still send
  // messages to this object.
  if (FHandle) DestroyHandle();
  FreeAndNil(FCanvas);
  FreeAndNil(FIcon);
  inherited::Destroy();
}

void TCustomForm::DoCreate() {
  if (OnCreate) OnCreate(this);
}

void TCustomForm::DoDestroy() {
  if (OnDestroy) OnDestroy(this);
}

// --- window ------------------------------------------------------------------------
HWND TCustomForm::OwnerWindow() {
  // An explicit popup parent comes before all other rules. Handle() creates that form's window if
  // it has none yet, because an owner must exist before the owned window.
  if (FPopupMode == pmExplicit && FPopupParent && FPopupParent != this) return FPopupParent->Handle();
  if (!Application) return nullptr;
  if (Application->MainFormOnTaskBar()) {
    TCustomForm* Main = Application->MainForm();
    // The main form, or a form made before there is one, gets no owner, so it can stand on the
    // taskbar by itself.
    if (!Main || Main == this) return nullptr;
    // A modal or pmAuto form belongs to the active form and so stays above it. ShowModal sets
    // fsModal before it asks for the window, which is why the state can be tested here.
    if (FPopupMode == pmAuto || FFormState.Contains(fsModal)) {
      TCustomForm* Active = Screen ? Screen->ActiveCustomForm() : nullptr;
      if (Active && Active != this && Active->HandleAllocated()) return Active->WindowHandle();
    }
    return Main->Handle();
  }
  return Application->Handle();
}

void TCustomForm::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  // A form placed inside another control is a child window of it (shown in
  // a popup, say), never a top-level window of its own.
  const bool Embedded = Parent() || ParentWindow();
  if (!Embedded) {
    // The inherited parameters describe a child control. These bits must go before the window can
    // be a top-level one with an owner.
    Params.Style &= ~DWORD(WS_CHILD | WS_GROUP | WS_TABSTOP | WS_DISABLED);
    Params.WndParent = OwnerWindow();
  }
  FormStyles(FBorderStyle, FBorderIcons, Params.Style, Params.ExStyle);
  // FormStyles adds WS_POPUP for bsNone and bsDialog, and that cannot be combined with WS_CHILD.
  if (Embedded) Params.Style &= ~DWORD(WS_POPUP);
  if (FFormStyle == fsStayOnTop) Params.ExStyle |= WS_EX_TOPMOST;
  if (Application && Application->MainFormOnTaskBar() &&
      (Application->MainForm() == this || !Application->MainForm()))
    Params.ExStyle |= WS_EX_APPWINDOW;
  Params.ExStyle &= ~DWORD(WS_EX_CONTROLPARENT);
  Params.WindowClass.style |= CS_DBLCLKS;
  if (FFormStyle == fsMDIForm) Params.Style |= WS_CLIPCHILDREN;
  if (FFormStyle == fsMDIChild && !Embedded) {
    // A child of the frame's MDI client, defaulted by the system's child procedure.
    Params.Style = (Params.Style & ~DWORD(WS_POPUP)) | WS_CHILD | WS_CLIPSIBLINGS;
    Params.ExStyle = (Params.ExStyle & ~DWORD(WS_EX_APPWINDOW | WS_EX_TOPMOST)) | WS_EX_MDICHILD;
    Params.WndParent = MDIFrame()->ClientHandle();
    Params.WindowClass.lpfnWndProc = DefMDIChildProcW;
  }
}

TCustomForm* TCustomForm::MDIFrame() {
  // The frame is looked for in a fixed order: the owner, the main form, then the first fsMDIForm
  // in the Screen's list. Finding none raises an exception, so callers need no null test.
  auto* Frame = dynamic_cast<TCustomForm*>(Owner());
  if (Frame && Frame->FFormStyle != fsMDIForm) Frame = nullptr;
  if (!Frame && Application && Application->MainForm() && Application->MainForm()->FFormStyle == fsMDIForm)
    Frame = Application->MainForm();
  for (Integer I = 0; !Frame && Screen && I < Screen->CustomFormCount(); ++I)
    if (Screen->CustomForms(I)->FFormStyle == fsMDIForm) Frame = Screen->CustomForms(I);
  if (!Frame) throw EInvalidOperation(SNoMDIForm);
  // Creating the frame's window also creates its MDI client in CreateWnd, so a child may ask for
  // its window before the frame has been shown.
  Frame->HandleNeeded();
  if (!Frame->FClientHandle) throw EInvalidOperation(SNoMDIForm);
  return Frame;
}

void TCustomForm::CreateMDIClient() {
  // No window menu is named, and the client numbers its children from 0xFF00 upward. Command
  // numbers of the frame's menu must stay clear of that range.
  CLIENTCREATESTRUCT Client{nullptr, 0xFF00};
  RECT R{};
  ::GetClientRect(FHandle, &R);
  FClientHandle = CreateWindowExW(WS_EX_CLIENTEDGE, L"MDICLIENT", nullptr,
                                  WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_HSCROLL | WS_VSCROLL,
                                  0, 0, R.right, R.bottom, FHandle, nullptr, GetModuleHandleW(nullptr), &Client);
  if (!FClientHandle) RaiseLastOSError();
}

std::vector<TCustomForm*> TCustomForm::MDIChildList() const {
  std::vector<TCustomForm*> R;
  // The list is collected anew on each call and follows the order of the Screen's forms, not the
  // stacking order. Children whose window does not exist yet are left out.
  if (FFormStyle != fsMDIForm || !FClientHandle || !Screen) return R;
  for (Integer I = 0; I < Screen->CustomFormCount(); ++I) {
    TCustomForm* F = Screen->CustomForms(I);
    if (F->FFormStyle == fsMDIChild && F->FHandle && GetParent(F->FHandle) == FClientHandle) R.push_back(F);
  }
  return R;
}

Integer TCustomForm::MDIChildCount() const { return Integer(MDIChildList().size()); }

TCustomForm* TCustomForm::MDIChildren(Integer Index) const {
  // An index is valid only until a child is created or closed, since every call collects the list
  // again.
  const std::vector<TCustomForm*> L = MDIChildList();
  if (Index < 0 || Index >= Integer(L.size())) TList::Error(SListIndexError, Index);
  return L[size_t(Index)];
}

TCustomForm* TCustomForm::ActiveMDIChild() const {
  if (FFormStyle != fsMDIForm || !FClientHandle) return nullptr;
  return dynamic_cast<TCustomForm*>(FindControl(HWND(SendMessageW(FClientHandle, WM_MDIGETACTIVE, 0, 0))));
}

void TCustomForm::DefaultHandler(TMessage& Message) {
  // The system's frame procedure needs the client window, so messages that arrive before the
  // client exists take the inherited way, as do the framework's private messages.
  if (FFormStyle == fsMDIForm && FHandle && FClientHandle && !IsPrivateControlMessage(Message.Msg)) {
    Message.Result = DefFrameProcW(FHandle, FClientHandle, Message.Msg, Message.WParam, Message.LParam);
    return;
  }
  inherited::DefaultHandler(Message);
}

void TCustomForm::CreateWnd() {
  inherited::CreateWnd();
  if (FFormStyle == fsMDIForm) CreateMDIClient();
  // The menu has to be attached before the client size is restored below, because its row takes
  // height from the client area.
  if (FMenu) ::SetMenu(FHandle, FMenu->Handle());
  // The frame guessed without a window may not be the one it got (a skin may
  // draw its own): the client size asked for holds unless the size changed since.
  const TSize Asked = FWindowlessClient;
  // Cleared before use, so that a later recreation of the window does not bring the old request
  // back.
  FWindowlessClient = TSize{0, 0};
  // If 400 by 300 was asked for without a window, SetClientSize also noted the outer size it led
  // to. When FWidth or FHeight differs from that by now, a later resize wins and the request is
  // dropped.
  if ((Asked.cx > 0 || Asked.cy > 0) && FWidth == FWindowlessSize.cx && FHeight == FWindowlessSize.cy)
    SetClientSize(Asked.cx, Asked.cy);
  // Icons and layering set while there was no window had no effect on the system, so both are
  // applied to the new one here.
  Perform(CM_ICONCHANGED, 0, 0);
  UpdateLayered();
}

void TCustomForm::CreateWindowHandle(const TCreateParams& Params) {
  // Everything except a true MDI child is created the usual way. An embedded fsMDIChild form lacks
  // this style bit and takes that way too.
  if (!(Params.ExStyle & WS_EX_MDICHILD)) {
    inherited::CreateWindowHandle(Params);
    return;
  }
  // The MDI client numbers its children itself.
  std::wstring Cls = StringToWide(Params.WinClassName), Cap = StringToWide(Params.Caption);
  HWND H = CreateWindowExW(Params.ExStyle, Cls.c_str(), Cap.c_str(), Params.Style, Params.X, Params.Y, Params.Width,
                           Params.Height, Params.WndParent, nullptr, Params.WindowClass.hInstance, Params.Param);
  if (H) FHandle = H;
}

void TCustomForm::DestroyWindowHandle() {
  // Windows destroys a menu that is still attached to a window being destroyed. Detaching it keeps
  // the handle of FMenu alive for the next window.
  if (FMenu && FHandle) ::SetMenu(FHandle, nullptr);
  // An MDI child leaves through its client, which then activates another.
  if (FFormStyle == fsMDIChild && FHandle && IsWindow(FHandle) && (GetWindowLongW(FHandle, GWL_EXSTYLE) & WS_EX_MDICHILD))
    SendMessageW(GetParent(FHandle), WM_MDIDESTROY, WPARAM(FHandle), 0);
  inherited::DestroyWindowHandle();
  // The client was a child of this window and has gone with it. The icon handles are freed only
  // after the window that used them.
  FClientHandle = nullptr;
  FreeWindowIcons();
}

void TCustomForm::UpdateLayered() {
  // The setters only store their values while there is no window; CreateWnd calls this method
  // again once there is one.
  if (!FHandle) return;
  LONG Ex = GetWindowLongW(FHandle, GWL_EXSTYLE);
  bool Layered = FAlphaBlend || FTransparentColor;
  if (Layered) {
    // The layered style has to be set first, since SetLayeredWindowAttributes fails on a window
    // without it. The flags choose what counts: with only FTransparentColor on, the alpha value is
    // ignored.
    SetWindowLongW(FHandle, GWL_EXSTYLE, Ex | WS_EX_LAYERED);
    DWORD Flags = (FAlphaBlend ? LWA_ALPHA : 0) | (FTransparentColor ? LWA_COLORKEY : 0);
    SetLayeredWindowAttributes(FHandle, COLORREF(ColorToRGB(FTransparentColorValue)), FAlphaBlendValue, Flags);
  } else if (Ex & WS_EX_LAYERED) {
    SetWindowLongW(FHandle, GWL_EXSTYLE, Ex & ~LONG(WS_EX_LAYERED));
  }
}

void TCustomForm::SetAlphaBlend(bool V) {
  FAlphaBlend = V;
  UpdateLayered();
}
void TCustomForm::SetAlphaBlendValue(Byte V) {
  FAlphaBlendValue = V;
  UpdateLayered();
}
void TCustomForm::SetTransparentColor(bool V) {
  FTransparentColor = V;
  UpdateLayered();
}
void TCustomForm::SetTransparentColorValue(TColor V) {
  FTransparentColorValue = V;
  UpdateLayered();
}

void TCustomForm::SetBorderStyle(TFormBorderStyle V) {
  if (FBorderStyle == V) return;
  FBorderStyle = V;
  // The border is settled in CreateParams, so a changed style needs a new window.
  RecreateWnd();
}

void TCustomForm::SetBorderIcons(TBorderIcons V) {
  if (FBorderIcons == V) return;
  FBorderIcons = V;
  RecreateWnd();
}

void TCustomForm::SetFormStyle(TFormStyle V) {
  if (FFormStyle == V) return;
  // The old style counts as well as the new one, because leaving MDI needs another kind of window
  // just as entering it does.
  const bool MDI = V == fsMDIChild || V == fsMDIForm || FFormStyle == fsMDIChild || FFormStyle == fsMDIForm;
  FFormStyle = V;
  // Another kind of window: an MDI frame or child is made anew.
  if (MDI) RecreateWnd();
  else if (FHandle)
    SetWindowPos(FHandle, V == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TCustomForm::SetPopupMode(TPopupMode V) {
  if (FPopupMode == V) return;
  FPopupMode = V;
  // OwnerWindow is asked only while the window is being created, so another popup mode takes
  // effect through a new window.
  RecreateWnd();
}

void TCustomForm::SetPopupParent(TCustomForm* V) {
  if (FPopupParent == V) return;
  if (FPopupParent) FPopupParent->RemoveFreeNotification(this);
  FPopupParent = V;
  if (V) {
    // Lets Notification clear FPopupParent when that form is freed first. The mode changes to
    // pmExplicit because OwnerWindow ignores the parent in other modes.
    V->FreeNotification(this);
    FPopupMode = pmExplicit;
  }
  RecreateWnd();
}

void TCustomForm::SetWindowState(TWindowState V) {
  if (FWindowState == V) return;
  FWindowState = V;
  // ShowWindow would make a hidden form appear, so the state is just kept until
  // CMShowingChangedForm applies it.
  if (FHandle && FShowing) ApplyWindowState();
}

void TCustomForm::ApplyWindowState() {
  // Indexed by the window state, so the order of the entries must match the order of the
  // enumeration.
  static const int Show[] = {SW_SHOWNORMAL, SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED};
  ShowWindow(FHandle, Show[FWindowState]);
}

void TCustomForm::SetIcon(TIcon* V) { FIcon->Assign(V); }

void TCustomForm::IconChanged(TObject*) { Perform(CM_ICONCHANGED, 0, 0); }

void TCustomForm::CMIconChanged(TMessage&) {
  if (!FHandle) return;
  // A form without an icon shows the application's.
  TIcon* Source = !FIcon->Empty() ? FIcon : (Application && !Application->Icon()->Empty() ? Application->Icon() : nullptr);
  // Both sizes are made as separate handles, which this form owns. WM_SETICON does not take them
  // over, and a null handle removes the icon.
  HICON Big = Source ? Source->CreateHandleForSize(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)) : nullptr;
  HICON Small = Source ? Source->CreateHandleForSize(GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON)) : nullptr;
  SendMessageW(FHandle, WM_SETICON, ICON_BIG, LPARAM(Big));
  SendMessageW(FHandle, WM_SETICON, ICON_SMALL, LPARAM(Small));
  // The old handles are destroyed only after the window has received the new ones, so it never
  // refers to a destroyed icon.
  FreeWindowIcons();
  FBigIcon = Big;
  FSmallIcon = Small;
}

void TCustomForm::FreeWindowIcons() {
  if (FBigIcon) DestroyIcon(FBigIcon);
  if (FSmallIcon) DestroyIcon(FSmallIcon);
  FBigIcon = FSmallIcon = nullptr;
}

void TCustomForm::SetMenu(TMainMenu* V) {
  if (FMenu == V) return;
  if (FMenu) FMenu->RemoveFreeNotification(this);
  FMenu = V;
  // Notification relies on this to drop FMenu when the menu is freed before the form.
  if (V) V->FreeNotification(this);
  if (FHandle) {
    ::SetMenu(FHandle, V ? V->Handle() : nullptr);
    if (V) V->SetWindowHandle(FHandle);
  }
}

TRect TCustomForm::GetClientRect() {
  if (FHandle) return inherited::GetClientRect();
  // Without a window: the size less the frame the window will have.
  DWORD Style = 0, Ex = 0;
  FormStyles(FBorderStyle, FBorderIcons, Style, Ex);
  RECT Frame{0, 0, 0, 0};
  // An empty rectangle grows into the bare frame with negative left and top: -8 and 8 mean that 16
  // pixels come off the width. A form smaller than its frame gets a client size of 0.
  AdjustWindowRectEx(&Frame, Style, FMenu != nullptr, Ex);
  return Rect(0, 0, std::max<Integer>(0, FWidth - (Frame.right - Frame.left)),
              std::max<Integer>(0, FHeight - (Frame.bottom - Frame.top)));
}

void TCustomForm::SetClientSize(Integer W, Integer H) {
  inherited::SetClientSize(W, H);
  // Without a window the frame is only an estimate, so the request and the outer size it led to
  // are both kept for CreateWnd to check.
  FWindowlessClient = FHandle ? TSize{0, 0} : TSize{W, H};
  FWindowlessSize = TSize{FWidth, FHeight};
}

void TCustomForm::SetFormClientWidth(Integer V) {
  // Properties read later, such as the border style or the menu, may change the frame. The value
  // is kept so that Loaded can apply it again.
  if (FControlState.Contains(csReadingState)) FClientWidth = V;
  SetClientSize(V, ClientHeight());
}

void TCustomForm::SetFormClientHeight(Integer V) {
  if (FControlState.Contains(csReadingState)) FClientHeight = V;
  SetClientSize(ClientWidth(), V);
}

void TCustomForm::ReadState(TReader* Reader) {
  // Zero stands for a size that was not read; Loaded then keeps the current one.
  FClientWidth = 0;
  FClientHeight = 0;
  inherited::ReadState(Reader);
  // A published property named after an owned component refers to it, before
  // any Loaded runs (their handlers may use it).
  for (Integer I = 0; I < ComponentCount(); ++I) {
    TComponent* C = Components(I);
    if (C->Name().empty()) continue;
    const TPropInfo* P = ClassType()->FindProperty(C->Name());
    // For an owned component named Button1, a property Button1 is set to it if it has a class type
    // that the component matches and a setter. Other components are passed over.
    if (P && P->Kind == tkClass && P->SetObj && C->InheritsFrom(P->PropClass)) P->SetObj(this, C);
  }
}

void TCustomForm::Loaded() {
  // The frame may have changed after the client size was read.
  if (FClientWidth > 0 || FClientHeight > 0)
    SetClientSize(FClientWidth > 0 ? FClientWidth : ClientWidth(), FClientHeight > 0 ? FClientHeight : ClientHeight());
  FClientWidth = FClientHeight = 0;
  // A form stored at 96 pixels per inch and loaded on a 144 screen is scaled by 144/96, so a width
  // of 320 becomes 480. FPixelsPerInch is then updated, or a second Loaded would scale again.
  if (FScaled && Screen && FPixelsPerInch > 0 && FPixelsPerInch != Screen->PixelsPerInch()) {
    ScaleBy(Screen->PixelsPerInch(), FPixelsPerInch);
    FPixelsPerInch = Screen->PixelsPerInch();
  }
  inherited::Loaded();
}

void TCustomForm::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  // These are plain pointers to components that may be freed before the form. Each is cleared on
  // its own, as one component can be held in several of them.
  if (AComponent == FMenu) {
    FMenu = nullptr;
    if (FHandle) ::SetMenu(FHandle, nullptr);
  }
  if (AComponent == FPopupParent) FPopupParent = nullptr;
  if (AComponent == FActiveControl) FActiveControl = nullptr;
  if (AComponent == FFocusedControl) FFocusedControl = nullptr;
  if (AComponent == FLastActiveControl) FLastActiveControl = nullptr;
}

void TCustomForm::VisibleChanging() {
  // Stops OnShow and OnHide handlers from changing the visibility while CMShowingChangedForm is
  // still acting on it.
  if (FShowingEvents) throw EInvalidOperation(SVisibleChanged);
}

// --- showing -----------------------------------------------------------------------
void TCustomForm::Show() {
  SetVisible(true);
  BringToFront();
}

void TCustomForm::Hide() { SetVisible(false); }

void TCustomForm::DoShow() {
  if (OnShow) OnShow(this);
}

void TCustomForm::DoHide() {
  if (OnHide) OnHide(this);
}

void TCustomForm::MoveToPosition() {
  if (FPositioned) return;
  // The placement happens once, at the first showing. Later showings leave the form where the user
  // or the program has put it.
  FPositioned = true;
  if (!Screen) return;
  auto CenterIn = [this](const TRect& R) {
    // In an area from 0 to 1920 a form 320 wide gets the left edge (1920 - 320) / 2 = 800. A form
    // larger than the area gets a negative offset and sticks out evenly on both sides.
    SetBounds(R.Left + (RectWidth(R) - FWidth) / 2, R.Top + (RectHeight(R) - FHeight) / 2, FWidth, FHeight);
  };
  auto CenterOver = [this, &CenterIn](TCustomForm* Other) {
    // The main form set to center over itself, or a form with nothing to center over, goes to the
    // middle of the work area.
    if (!Other || Other == this) {
      CenterIn(Screen->WorkAreaRect());
      return;
    }
    CenterIn(Other->BoundsRect());
  };
  switch (FPosition) {
    case poScreenCenter: {
      TMonitor* M = nullptr;
      // The main form's monitor can be found only through its window; until that exists the
      // Screen's work area is used.
      if (FDefaultMonitor == dmMainForm && Application && Application->MainForm() &&
          Application->MainForm()->HandleAllocated())
        M = Screen->MonitorFromWindow(Application->MainForm()->WindowHandle());
      CenterIn(M ? M->WorkareaRect() : Screen->WorkAreaRect());
      break;
    }
    case poDesktopCenter:
      CenterIn(Screen->DesktopRect());
      break;
    case poMainFormCenter:
      CenterOver(Application ? Application->MainForm() : nullptr);
      break;
    case poOwnerFormCenter:
      CenterOver(dynamic_cast<TCustomForm*>(Owner()) ? static_cast<TCustomForm*>(Owner())
                                                        : (Application ? Application->MainForm() : nullptr));
      break;
    default:
      break;
  }
}

void TCustomForm::CMShowingChangedForm(TMessage&) {
  const bool Showing = FShowing;
  // The handlers run with the visibility locked.
  FShowingEvents = true;
  {
    // The lock is released even if a handler throws; otherwise the visibility could not be changed
    // again.
    TFinally Cleanup([&] { FShowingEvents = false; });
    if (Showing)
      DoShow();
    else
      DoHide();
  }
  if (Showing) {
    // Comes after OnShow, so a size set in that handler is used for centering, and before
    // ApplyWindowState makes the window visible, so the form does not jump.
    MoveToPosition();
    if (FFormStyle == fsStayOnTop)
      SetWindowPos(FHandle, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ApplyWindowState();
    if (FFormStyle == fsMDIChild && (GetWindowLongW(FHandle, GWL_EXSTYLE) & WS_EX_MDICHILD))
      SendMessageW(GetParent(FHandle), WM_MDIACTIVATE, WPARAM(FHandle), 0);
    FFormState += fsVisible;
  } else {
    // A form that is not active is simply hidden, which leaves the activation where it is.
    if (GetActiveWindow() == FHandle && !IsIconic(FHandle)) {
      // Give the activation back to the owner, as closing a dialog does.
      HWND Owner = GetWindow(FHandle, GW_OWNER);
      ShowWindow(FHandle, SW_HIDE);
      if (Owner && IsWindowVisible(Owner) && IsWindowEnabled(Owner)) SetActiveWindow(Owner);
    } else {
      ShowWindow(FHandle, SW_HIDE);
    }
    FFormState -= fsVisible;
  }
}

bool TCustomForm::CloseQuery() {
  bool CanClose = true;
  if (OnCloseQuery) OnCloseQuery(this, CanClose);
  return CanClose;
}

void TCustomForm::DoClose(TCloseAction& Action) {
  if (OnClose) OnClose(this, Action);
}

void TCustomForm::Close() {
  if (FFormState.Contains(fsModal)) {
    // Only the result is set. The loop in ShowModal notices it and calls CloseModal, which then
    // asks OnCloseQuery and OnClose.
    FModalResult = mrCancel;
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction Action = caHide;
  DoClose(Action);
  if (Action == caNone) return;
  // Closing the main form ends the program for any action except caNone.
  if (Application && Application->MainForm() == this) Application->Terminate();
  else if (Action == caHide) Hide();
  else if (Action == caMinimize) SetWindowState(wsMinimized);
  else Release();
}

// Posted, not freed at once, because the caller is often an event handler of this very form. The
// object goes when the message loop delivers CM_RELEASE.
void TCustomForm::Release() { PostMessageW(Handle(), CM_RELEASE, 0, 0); }

void TCustomForm::CMRelease(TMessage&) { Free(); }

void TCustomForm::CloseModal() {
  try {
    // Starts as a refusal: if CloseQuery says no, the result goes back to mrNone and the loop in
    // ShowModal keeps running.
    TCloseAction Action = caNone;
    if (CloseQuery()) {
      Action = caHide;
      DoClose(Action);
    }
    if (Action == caNone) FModalResult = mrNone;
    else if (Action == caFree) Release();
  } catch (...) {
    // An exception in a close handler counts as a refusal too. The form stays open and the error
    // is reported.
    FModalResult = mrNone;
    if (Application) Application->HandleException(this);
  }
}

TModalResult TCustomForm::ShowModal() {
  if (Visible() || !Enabled() || FFormState.Contains(fsModal) || FFormStyle == fsMDIChild)
    throw EInvalidOperation(SCannotShowModal);
  // Ends a drag or similar mouse action in another window, which would otherwise hold on to the
  // mouse while the modal form runs.
  if (HWND Cap = GetCapture()) SendMessageW(Cap, WM_CANCELMODE, 0, 0);
  ReleaseCapture();
  if (Application) Application->ModalStarted();
  FFormState += fsModal;
  HWND ActiveWindow = GetActiveWindow();
  std::vector<HWND> Disabled;
  TModalResult Result = mrNone;
  auto Restore = [&] {
    // Runs on every way out, also after an exception. In the normal course the list has been
    // emptied by then and nothing is enabled twice. A window may have been destroyed in the
    // meantime, hence the IsWindow test.
    for (HWND W : Disabled)
      if (IsWindow(W)) EnableWindow(W, TRUE);
    Disabled.clear();
    FFormState -= fsModal;
    if (Application) Application->ModalFinished();
  };
  {
    TFinally Cleanup([&] { Restore(); });
    // The window must exist before the enumeration, as its handle is what keeps the form from
    // disabling itself.
    HandleNeeded();
    std::pair<HWND, std::vector<HWND>*> Ctx{FHandle, &Disabled};
    EnumThreadWindows(GetCurrentThreadId(), &DisableWindowProc, reinterpret_cast<LPARAM>(&Ctx));
    Show();
    // A result left from an earlier run would end the loop after its first message.
    FModalResult = mrNone;
    do {
      if (!Application) break;
      Application->HandleMessage();
      // Termination leaves the loop without asking CloseModal, so a close handler cannot hold it
      // up. Any other result has to pass CloseModal, which may reset it.
      if (Application->Terminated()) FModalResult = mrCancel;
      else if (FModalResult != mrNone) CloseModal();
    } while (FModalResult == mrNone);
    // Copied before Hide, because an OnHide handler could still change FModalResult.
    Result = FModalResult;
    // If another window was activated meanwhile, the window that was active before is not brought
    // back.
    if (GetActiveWindow() != FHandle) ActiveWindow = nullptr;
    // Owners are enabled again before the dialog hides, so activation can
    // return to them.
    for (HWND W : Disabled)
      if (IsWindow(W)) EnableWindow(W, TRUE);
    Disabled.clear();
    Hide();
  }
  if (ActiveWindow && IsWindow(ActiveWindow)) SetActiveWindow(ActiveWindow);
  return Result;
}

// --- activation and focus -----------------------------------------------------------
bool TCustomForm::CanFocus() { return Visible() && Enabled(); }

void TCustomForm::SetFocus() {
  // An inactive form is activated by giving its window, or its active control, the system focus;
  // the inherited way is for a form that is already active.
  if (!FActive) {
    if (!(Visible() && Enabled())) throw EInvalidOperation(SCannotFocus);
    SetWindowFocus();
    return;
  }
  inherited::SetFocus();
}

void TCustomForm::SetWindowFocus() {
  // A form being freed keeps no focus: asking for its handle would make a
  // new window for an object half torn down.
  if (FComponentState.Contains(csDestroying)) return;
  HWND H = nullptr;
  if (FActiveControl && FActiveControl->HandleAllocated()) H = FActiveControl->WindowHandle();
  else if (FActiveControl) H = FActiveControl->Handle();
  else H = Handle();
  if (H) ::SetFocus(H);
}

void TCustomForm::SetActiveControl(TWinControl* Control) {
  if (FActiveControl == Control) return;
  // Refused are the form itself, controls of another form and controls that cannot take the focus.
  // The last test is left out during loading, when the form is not yet visible.
  if (Control && (Control == static_cast<TWinControl*>(this) || GetParentForm(Control) != this ||
                  (!FComponentState.Contains(csLoading) && !Control->CanFocus())))
    throw EInvalidOperation(SCannotFocus);
  FActiveControl = Control;
  // An inactive form only remembers the control; WMActivate moves the focus to it later.
  if (!FComponentState.Contains(csLoading) && FActive) SetWindowFocus();
}

void TCustomForm::FocusControl(TWinControl* Control) {
  bool WasActive = FActive;
  SetActiveControl(Control);
  // On an active form SetActiveControl has already moved the focus. An inactive one still has to
  // be activated.
  if (!WasActive) SetFocus();
}

void TCustomForm::DefocusControl(TWinControl* Control, bool Removing) {
  // The focus chain falls back to the parent, so the next SetFocusedControl does not send CM_EXIT
  // to a control that is gone.
  if (Removing && Control->ContainsControl(FFocusedControl)) FFocusedControl = Control->Parent();
  if (Control->ContainsControl(FActiveControl)) {
    // For the form itself the field is cleared directly, since SetActiveControl would ask for the
    // focus again.
    if (Control == static_cast<TWinControl*>(this)) FActiveControl = nullptr;
    else SetActiveControl(nullptr);
  }
  if (Control->ContainsControl(FLastActiveControl)) FLastActiveControl = nullptr;
}

bool TCustomForm::SetFocusedControl(TWinControl* Control) {
  ++FFocusCount;
  // A handler for CM_EXIT or CM_ENTER may move the focus itself. The nested call raises the
  // counter, and the outer one sees the difference and stops with false.
  Integer Count = FFocusCount;
  if (Control->ControlState().Contains(csFocusing)) return true;
  Control->SetControlState(Control->ControlState() + csFocusing);
  struct Restore {
    TWinControl* C;
    ~Restore() { C->SetControlState(C->ControlState() - csFocusing); }
  } R{Control};
  if (Control != static_cast<TWinControl*>(this)) FActiveControl = Control;
  if (Screen) Screen->SetActive(this, Control);
  if (FFocusedControl != Control) {
    // Leave the old chain up to the common ancestor...
    TWinControl* Old = FFocusedControl;
    // Going from Edit1 on Panel1 to Edit2 on Panel2, this sends CM_EXIT to Edit1 and Panel1 and
    // stops at the form, which contains both. The chain below then sends CM_ENTER to Panel2 and
    // Edit2, outermost first.
    while (Old && !Old->ContainsControl(Control)) {
      Old->Perform(CM_EXIT, 0, 0);
      if (Count != FFocusCount) return false;
      Old = Old->Parent();
    }
    // ...and enter the new one from there down.
    std::vector<TWinControl*> Chain;
    for (TWinControl* C = Control; C && C != Old; C = C->Parent()) Chain.push_back(C);
    FFocusedControl = Control;
    for (auto It = Chain.rbegin(); It != Chain.rend(); ++It) {
      if (*It == static_cast<TWinControl*>(this)) continue;
      (*It)->Perform(CM_ENTER, 0, 0);
      if (Count != FFocusCount) return false;
    }
  }
  Perform(CM_FOCUSCHANGED, 0, LPARAM(Control));
  return true;
}

void TCustomForm::WndProc(TMessage& Message) {
  if (Message.Msg == WM_SETFOCUS) {
    // Focus that lands on the form's own window is passed on to the active control. The form keeps
    // it only when no control can take it.
    if (FActiveControl && FActiveControl != static_cast<TWinControl*>(this) && FActiveControl->CanFocus()) {
      SetWindowFocus();
      return;
    }
    SetFocusedControl(this);
  }
  inherited::WndProc(Message);
}

void TCustomForm::WMActivate(TWMActivate& Message) {
  bool Activating = Message.Active != WA_INACTIVE;
  FActive = Activating;
  if (Activating) {
    // On the first activation the first control that can be tabbed to becomes the active one.
    if (!FActiveControl) FActiveControl = FindNextControl(nullptr, true, true, false);
    if (Screen) Screen->SetActive(this, FActiveControl);
    Perform(CM_ACTIVATE, 0, 0);
    if (!IsIconic(FHandle)) SetWindowFocus();
  } else {
    Perform(CM_DEACTIVATE, 0, 0);
  }
}

void TCustomForm::CMActivate(TMessage&) { Activate(); }
void TCustomForm::CMDeactivate(TMessage&) { Deactivate(); }

void TCustomForm::Activate() {
  if (OnActivate) OnActivate(this);
}

void TCustomForm::Deactivate() {
  if (OnDeactivate) OnDeactivate(this);
}

void TCustomForm::SendCancelMode(TControl* Sender) {
  if (FActive && FActiveControl) FActiveControl->Perform(CM_CANCELMODE, 0, LPARAM(Sender));
}

void TCustomForm::MouseWheelHandler(TMessage& Message) {
  // The form itself is excluded here and gets the message through the call below.
  if (FFocusedControl && FFocusedControl != static_cast<TWinControl*>(this)) {
    Message.Result = FFocusedControl->Perform(CM_MOUSEWHEEL, Message.WParam, Message.LParam);
    return;
  }
  Message.Result = Perform(CM_MOUSEWHEEL, Message.WParam, Message.LParam);
}

// --- keys and messages -----------------------------------------------------------
bool TCustomForm::IsShortCut(TWMKey& Message) {
  bool Handled = false;
  if (OnShortCut) OnShortCut(Message, Handled);
  // The OnShortCut handler comes first and can keep a key from the menu.
  if (!Handled && FMenu) Handled = FMenu->IsShortCut(Message);
  return Handled;
}

void TCustomForm::CMDialogKeyForm(TCMDialogKey& Message) {
  // GetKeyState is negative while a key is down, so this means that Alt is not held. Combinations
  // with Alt go to the inherited handler.
  if (GetKeyState(VK_MENU) >= 0) {
    switch (Message.CharCode) {
      case VK_TAB:
        // Ctrl+Tab is not used here and also goes to the inherited handler; Shift reverses the
        // direction of Tab.
        if (GetKeyState(VK_CONTROL) >= 0) {
          SelectNext(FActiveControl, GetKeyState(VK_SHIFT) >= 0, true);
          Message.Result = 1;
          return;
        }
        break;
      case VK_LEFT:
      case VK_RIGHT:
      case VK_UP:
      case VK_DOWN:
        if (FActiveControl && FActiveControl->Parent()) {
          // Arrow keys move among the controls that share the active control's parent, and unlike
          // Tab they do not require a tab stop.
          FActiveControl->Parent()->SelectNext(FActiveControl,
                                               Message.CharCode == VK_RIGHT || Message.CharCode == VK_DOWN, false);
          Message.Result = 1;
        }
        return;
      default:
        break;
    }
  }
  InheritedMessage<inherited>(Message);
}

void TCustomForm::WMClose(TMessage&) { Close(); }

void TCustomForm::WMSettingChange(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  if (Application && Application->GetUpdateFormatSettings()) Application->UpdateFormatSettings();
  Perform(CM_WININICHANGE, Message.WParam, Message.LParam);
}

void TCustomForm::WMSysColorChange(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  Perform(CM_SYSCOLORCHANGE, 0, 0);
}

void TCustomForm::WMCommandForm(TWMCommand& Message) {
  // A null control handle means that the command comes from a menu or an accelerator. A command
  // the menu does not know goes on to the inherited handler.
  if (!Message.Ctl && FMenu && FMenu->DispatchCommand(Message.ItemID)) return;
  InheritedMessage<inherited>(Message);
}

void TCustomForm::PaintWindow(HDC DC) {
  PaintWithCanvas(FCanvas, DC, [this] { Paint(); });
}

void TCustomForm::Paint() {
  if (OnPaint) OnPaint(this);
}

void TCustomForm::Published(TPropertyTable& P) {
  P.Property(u"ActiveControl", &TCustomForm::ActiveControl, &TCustomForm::SetActiveControl);
  P.Property(u"BorderIcons", &TCustomForm::BorderIcons, &TCustomForm::SetBorderIcons)
      .SetDefault(Int64(TBorderIcons{biSystemMenu, biMinimize, biMaximize}.Bits()));
  P.Property(u"BorderStyle", &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle).SetDefault(bsSizeable);
  P.Property(u"Caption", &TControl::Caption, &TControl::SetCaption);
  // Both client sizes use the form's own setters, which remember the value during reading so that
  // Loaded can apply it again.
  P.Property(u"ClientHeight", &TCustomForm::FormClientHeight, &TCustomForm::SetFormClientHeight);
  P.Property(u"ClientWidth", &TCustomForm::FormClientWidth, &TCustomForm::SetFormClientWidth);
  P.Property(u"DefaultMonitor", &TCustomForm::DefaultMonitor, &TCustomForm::SetDefaultMonitor)
      .SetDefault(dmActiveForm);
  P.Property(u"FormStyle", &TCustomForm::FormStyle, &TCustomForm::SetFormStyle).SetDefault(fsNormal);
  P.Property(u"Icon", &TCustomForm::Icon, &TCustomForm::SetIcon);
  P.Property(u"KeyPreview", &TCustomForm::KeyPreview, &TCustomForm::SetKeyPreview).SetDefault(0);
  P.Property(u"Menu", &TCustomForm::Menu, &TCustomForm::SetMenu);
  P.Property(u"OldCreateOrder", &TCustomForm::OldCreateOrder, &TCustomForm::SetOldCreateOrder);
  P.Property(u"PixelsPerInch", &TCustomForm::PixelsPerInch, &TCustomForm::SetPixelsPerInch);
  P.Property(u"Position", &TCustomForm::Position, &TCustomForm::SetPosition).SetDefault(poDefaultPosOnly);
  P.Property(u"Scaled", &TCustomForm::Scaled, &TCustomForm::SetScaled).SetDefault(1);
  P.Property(u"TextHeight", &TCustomForm::TextHeight, &TCustomForm::SetTextHeight);
  P.Property(u"WindowState", &TCustomForm::WindowState, &TCustomForm::SetWindowState).SetDefault(wsNormal);
  P.Property(u"AlphaBlend", &TCustomForm::AlphaBlend, &TCustomForm::SetAlphaBlend).SetDefault(0);
  P.Property(u"AlphaBlendValue", &TCustomForm::AlphaBlendValue, &TCustomForm::SetAlphaBlendValue).SetDefault(255);
  P.Property(u"TransparentColor", &TCustomForm::TransparentColor, &TCustomForm::SetTransparentColor).SetDefault(0);
  P.Property(u"TransparentColorValue", &TCustomForm::TransparentColorValue,
             &TCustomForm::SetTransparentColorValue)
      .SetIdents(ColorIdents());
  P.Property(u"PopupMode", &TCustomForm::PopupMode, &TCustomForm::SetPopupMode).SetDefault(pmNone);
  P.Property(u"PopupParent", &TCustomForm::PopupParent, &TCustomForm::SetPopupParent);
  P.Property(u"OnCreate", &TCustomForm::OnCreate, &TCustomForm::OnCreate);
  P.Property(u"OnDestroy", &TCustomForm::OnDestroy, &TCustomForm::OnDestroy);
  P.Property(u"OnShow", &TCustomForm::OnShow, &TCustomForm::OnShow);
  P.Property(u"OnHide", &TCustomForm::OnHide, &TCustomForm::OnHide);
  P.Property(u"OnClose", &TCustomForm::OnClose, &TCustomForm::OnClose);
  P.Property(u"OnCloseQuery", &TCustomForm::OnCloseQuery, &TCustomForm::OnCloseQuery);
  P.Property(u"OnActivate", &TCustomForm::OnActivate, &TCustomForm::OnActivate);
  P.Property(u"OnDeactivate", &TCustomForm::OnDeactivate, &TCustomForm::OnDeactivate);
  P.Property(u"OnPaint", &TCustomForm::OnPaint, &TCustomForm::OnPaint);
  P.Property(u"OnShortCut", &TCustomForm::OnShortCut, &TCustomForm::OnShortCut);
}

void TForm::Published(TPropertyTable&) {}

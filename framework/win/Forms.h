// Forms, the application object and the screen.
//
// A form class loads its stored description (an RCDATA resource named after
// the class in upper case) when created with Create(Owner):
//   class TForm1 : public TForm {
//     NV_CLASS(TForm1, TForm)
//    public:
//     TButton* Button1 = nullptr;                 // set by the reader
//     void Button1Click(TObject* Sender);
//     static void Published(TPropertyTable& P) {
//       P.Property(u"Button1", &TForm1::Button1, &TForm1::Button1);
//       P.Method(u"Button1Click", &TForm1::Button1Click);
//     }
//   };
//   RegisterClass(TForm1::StaticClass());
//   Application->CreateForm(ClassOf<TForm1>(), Form1);
//   Application->Run();
#pragma once

#include "Controls.h"

class TMainMenu;
class TMonitor;

// ---------------------------------------------------------------------------
NV_ENUM(TScrollBarKind, sbHorizontal, sbVertical)
// A scroll bar's line or page step, 1 to 32767.
using TScrollBarInc = SmallInt;
NV_ENUM(TFormStyle, fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop)
NV_ENUM(TBorderIcon, biSystemMenu, biMinimize, biMaximize, biHelp)
using TBorderIcons = TSet<TBorderIcon>;
NV_ENUM(TPosition, poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter,
        poDesktopCenter, poMainFormCenter, poOwnerFormCenter)
NV_ENUM(TWindowState, wsNormal, wsMinimized, wsMaximized)
NV_ENUM(TCloseAction, caNone, caHide, caFree, caMinimize)
NV_ENUM(TFormStateEnum, fsCreating, fsVisible, fsShowing, fsModal, fsCreatedMDIChild, fsActivated)
using TFormState = TSet<TFormStateEnum>;
NV_ENUM(TPopupMode, pmNone, pmAuto, pmExplicit)
NV_ENUM(TDefaultMonitor, dmDesktop, dmPrimary, dmMainForm, dmActiveForm)

using TCloseEvent = TEvent<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = TEvent<void(TObject* Sender, bool& CanClose)>;
using TShortCutEvent = TEvent<void(TWMKey& Msg, bool& Handled)>;
using TExceptionEvent = TEvent<void(TObject* Sender, Exception* E)>;
using TShowHintEvent = TEvent<void(String& HintStr, bool& CanShow, THintInfo& HintInfo)>;
using TIdleEvent = TEvent<void(TObject* Sender, bool& Done)>;
using TMessageEvent = TEvent<void(MSG& Msg, bool& Handled)>;

inline constexpr const char16_t* SCannotShowModal = u"Cannot make a visible window modal";
inline constexpr const char16_t* SVisibleChanged = u"Cannot change Visible in OnShow or OnHide";
inline constexpr const char16_t* SResNotFoundForm = u"Resource %s not found";
inline constexpr const char16_t* SNoMDIForm = u"Cannot create form. No MDI forms are currently active";

class TScrollingWinControl;

// ---------------------------------------------------------------------------
// A scroll bar of a scrolling control. A range larger than the client shows
// the window's own bar, set through the framework's scroll entry points, and
// moving it moves the child controls; without a range nothing scrolls.
class TControlScrollBar : public TPersistent {
  NV_CLASS(TControlScrollBar, TPersistent)
 public:
  void Assign(TPersistent* Source) override;
  TScrollBarKind Kind() const { return FKind; }
  void SetKind(TScrollBarKind V) { FKind = V; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool V);
  Integer Range() const { return FRange; }
  void SetRange(Integer V);
  Integer Position() const { return FPosition; }
  // Limited to the part of the range the client cannot show.
  void SetPosition(Integer V);
  Integer Increment() const { return FIncrement; }
  void SetIncrement(Integer V) { FIncrement = V; }
  bool Tracking() const { return FTracking; }
  void SetTracking(bool V) { FTracking = V; }
  static void Published(TPropertyTable& P);

 private:
  TScrollBarKind FKind = sbHorizontal;
  bool FVisible = true;
  Integer FRange = 0;
  Integer FPosition = 0;
  Integer FIncrement = 8;
  bool FTracking = false;

  friend class TScrollingWinControl;
  bool Ready() const;
  Integer Page() const;
  int Bar() const { return FKind == sbHorizontal ? SB_HORZ : SB_VERT; }
  void Update();
  void ScrollMessage(TWMScroll& Message);
  TScrollingWinControl* FControl = nullptr;
  bool FShown = false;  // the window's bar was last given a range
};

class TScrollingWinControl : public TWinControl {
  NV_CLASS(TScrollingWinControl, TWinControl)
  NV_MESSAGES(TScrollingWinControl)
 public:
  void Create(TComponent* AOwner) override;
  void Destroy() override;
  bool AutoScroll() const { return FAutoScroll; }
  void SetAutoScroll(bool V) { FAutoScroll = V; }
  TControlScrollBar* HorzScrollBar() const { return FHorzScrollBar; }
  void SetHorzScrollBar(TControlScrollBar* V) { FHorzScrollBar->Assign(V); }
  TControlScrollBar* VertScrollBar() const { return FVertScrollBar; }
  void SetVertScrollBar(TControlScrollBar* V) { FVertScrollBar->Assign(V); }
  void ScrollInView(TControl*) {}
  static void Published(TPropertyTable& P);

 protected:
  void CreateWnd() override;
  void Loaded() override;
  void WMHScroll(TWMScroll& Message);
  void WMVScroll(TWMScroll& Message);
  void WMSizeScrolling(TWMSize& Message);

 private:
  friend class TControlScrollBar;
  void UpdateScrollBars();
  void ScrollChildren(Integer DX, Integer DY);
  bool FAutoScroll = false;
  TControlScrollBar* FHorzScrollBar = nullptr;
  TControlScrollBar* FVertScrollBar = nullptr;
};

// ---------------------------------------------------------------------------
class TCustomForm : public TScrollingWinControl {
  NV_CLASS(TCustomForm, TScrollingWinControl)
  NV_MESSAGES(TCustomForm)
 public:
  // Loads the class's stored description; EResNotFound when the class (a
  // descendant of TForm) has none.
  void Create(TComponent* AOwner) override;
  // A form without a description.
  virtual void CreateNew(TComponent* AOwner, Integer Dummy = 0);
  void Destroy() override;
  void AfterConstruction() override;
  void BeforeDestruction() override;

  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle V);
  TBorderIcons BorderIcons() const { return FBorderIcons; }
  void SetBorderIcons(TBorderIcons V);
  TPosition Position() const { return FPosition; }
  void SetPosition(TPosition V) { FPosition = V; }
  TWindowState WindowState() const { return FWindowState; }
  void SetWindowState(TWindowState V);
  TFormStyle FormStyle() const { return FFormStyle; }
  void SetFormStyle(TFormStyle V);
  TFormState FormState() const { return FFormState; }
  TWinControl* ActiveControl() const { return FActiveControl; }
  void SetActiveControl(TWinControl* V);
  TWinControl* FocusedControl() const { return FFocusedControl; }
  bool KeyPreview() const { return FKeyPreview; }
  void SetKeyPreview(bool V) { FKeyPreview = V; }
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult V) { FModalResult = V; }
  TIcon* Icon() const { return FIcon; }
  void SetIcon(TIcon* V);
  TMainMenu* Menu() const { return FMenu; }
  void SetMenu(TMainMenu* V);
  TCanvas* Canvas() const { return FCanvas; }
  bool AlphaBlend() const { return FAlphaBlend; }
  void SetAlphaBlend(bool V);
  Byte AlphaBlendValue() const { return FAlphaBlendValue; }
  void SetAlphaBlendValue(Byte V);
  bool TransparentColor() const { return FTransparentColor; }
  void SetTransparentColor(bool V);
  TColor TransparentColorValue() const { return FTransparentColorValue; }
  void SetTransparentColorValue(TColor V);
  TPopupMode PopupMode() const { return FPopupMode; }
  void SetPopupMode(TPopupMode V);
  TCustomForm* PopupParent() const { return FPopupParent; }
  void SetPopupParent(TCustomForm* V);
  TDefaultMonitor DefaultMonitor() const { return FDefaultMonitor; }
  void SetDefaultMonitor(TDefaultMonitor V) { FDefaultMonitor = V; }
  Integer PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(Integer V) { FPixelsPerInch = V; }
  Integer TextHeight() const { return FTextHeight; }
  void SetTextHeight(Integer V) { FTextHeight = V; }
  bool OldCreateOrder() const { return FOldCreateOrder; }
  void SetOldCreateOrder(bool V) { FOldCreateOrder = V; }
  bool Scaled() const { return FScaled; }
  void SetScaled(bool V) { FScaled = V; }
  Integer FormClientWidth() { return ClientWidth(); }
  void SetFormClientWidth(Integer V);
  Integer FormClientHeight() { return ClientHeight(); }
  void SetFormClientHeight(Integer V);
  TRect GetClientRect() override;
  void SetClientSize(Integer W, Integer H) override;
  bool Active() const { return FActive; }
  // Multiple-document forms: an fsMDIForm frame holds the system's MDI client
  // window (ClientHandle) and the fsMDIChild forms live inside it.
  TCustomForm* ActiveMDIChild() const;
  HWND ClientHandle() const { return FClientHandle; }
  Integer MDIChildCount() const;
  TCustomForm* MDIChildren(Integer Index) const;

  void Show();
  void Hide();
  void Close();
  virtual bool CloseQuery();
  virtual TModalResult ShowModal();
  // Frees the form once the messages being handled are done.
  void Release();
  void FocusControl(TWinControl* Control);
  // Moves the focus bookkeeping to Control (CM_EXIT/CM_ENTER chains, then
  // CM_FOCUSCHANGED); false when a handler moved the focus elsewhere meanwhile.
  virtual bool SetFocusedControl(TWinControl* Control);
  void DefocusControl(TWinControl* Control, bool Removing);
  virtual bool IsShortCut(TWMKey& Message);
  void SetFocus() override;
  bool CanFocus() override;
  void MouseWheelHandler(TMessage& Message) override;
  void SendCancelMode(TControl* Sender);

  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TNotifyEvent OnPaint;
  TShortCutEvent OnShortCut;

  static void Published(TPropertyTable& P);

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void CreateWindowHandle(const TCreateParams& Params) override;
  void DestroyWindowHandle() override;
  void WndProc(TMessage& Message) override;
  // An MDI frame's default processing is the system's frame procedure.
  void DefaultHandler(TMessage& Message) override;
  void PaintWindow(HDC DC) override;
  void Loaded() override;
  void ReadState(TReader* Reader) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  virtual void Activate();
  virtual void Deactivate();
  virtual void DoShow();
  virtual void DoHide();
  virtual void DoCreate();
  virtual void DoDestroy();
  virtual void DoClose(TCloseAction& Action);
  virtual void Paint();
  void CloseModal();
  void SetWindowFocus();
  void MoveToPosition();
  HWND OwnerWindow();
  void UpdateLayered();
  void ApplyWindowState();
  void VisibleChanging() override;

  void WMActivate(TWMActivate& Message);
  void WMClose(TMessage& Message);
  void WMSettingChange(TMessage& Message);
  void WMSysColorChange(TMessage& Message);
  void WMCommandForm(TWMCommand& Message);
  void CMActivate(TMessage& Message);
  void CMDeactivate(TMessage& Message);
  void CMDialogKeyForm(TCMDialogKey& Message);
  void CMShowingChangedForm(TMessage& Message);
  void CMRelease(TMessage& Message);
  void CMIconChanged(TMessage& Message);

 private:
  friend class TApplication;
  void IconChanged(TObject* Sender);
  void FreeWindowIcons();
  // The frame an MDI child is created in: its owner when that is an MDI form,
  // else the application's MDI form (EInvalidOperation SNoMDIForm when none).
  TCustomForm* MDIFrame();
  void CreateMDIClient();
  std::vector<TCustomForm*> MDIChildList() const;
  HWND FClientHandle = nullptr;
  HICON FBigIcon = nullptr;
  HICON FSmallIcon = nullptr;
  TFormBorderStyle FBorderStyle = bsSizeable;
  TBorderIcons FBorderIcons = {biSystemMenu, biMinimize, biMaximize};
  TPosition FPosition = poDefaultPosOnly;
  TWindowState FWindowState = wsNormal;
  TFormStyle FFormStyle = fsNormal;
  TFormState FFormState;
  TWinControl* FActiveControl = nullptr;
  TWinControl* FFocusedControl = nullptr;
  TWinControl* FLastActiveControl = nullptr;
  bool FKeyPreview = false;
  bool FActive = false;
  bool FPositioned = false;
  TModalResult FModalResult = mrNone;
  TIcon* FIcon = nullptr;
  TMainMenu* FMenu = nullptr;
  TCanvas* FCanvas = nullptr;
  bool FAlphaBlend = false;
  Byte FAlphaBlendValue = 255;
  bool FTransparentColor = false;
  TColor FTransparentColorValue = 0;
  TPopupMode FPopupMode = pmNone;
  TCustomForm* FPopupParent = nullptr;
  TDefaultMonitor FDefaultMonitor = dmActiveForm;
  Integer FPixelsPerInch = 96;
  Integer FTextHeight = 13;
  bool FOldCreateOrder = false;
  bool FScaled = true;
  Integer FClientWidth = 0;
  Integer FClientHeight = 0;
  // A client size set before the window existed, and the window size it gave.
  TSize FWindowlessClient{0, 0};
  TSize FWindowlessSize{0, 0};
  Integer FFocusCount = 0;
  bool FShowingEvents = false;  // inside OnShow/OnHide
};
using TCustomFormClass = TClassRef<TCustomForm>;

class TForm : public TCustomForm {
  NV_CLASS(TForm, TCustomForm)
 public:
  static void Published(TPropertyTable& P);
};
using TFormClass = TClassRef<TForm>;

// The form a control lies on: the outermost one (TopForm) or the nearest.
TCustomForm* GetParentForm(TControl* Control, bool TopForm = true);
// Like GetParentForm, but EInvalidOperation "Control '%s' has no parent window" when none.
TCustomForm* ValidParentForm(TControl* Control, bool TopForm = true);

// ---------------------------------------------------------------------------
class TApplication : public TComponent {
  NV_CLASS(TApplication, TComponent)
  NV_MESSAGES(TApplication)
 public:
  void Create(TComponent* AOwner) override;
  void Destroy() override;

  // COM for the GUI thread (uninitialised when the application goes).
  void Initialize();
  // Creates an owned form; Reference is set before the form loads. The first
  // form made becomes MainForm.
  template <class T>
  void CreateForm(TClassRef<T> InstanceClass, T*& Reference) {
    CreateFormImpl(InstanceClass, [&Reference](TComponent* C) { Reference = static_cast<T*>(C); });
  }
  template <class T>
  void CreateForm(TClass InstanceClass, T*& Reference) {
    CreateForm(ClassRefCast<T>(InstanceClass), Reference);
  }
  template <class T>
  void CreateForm(T*& Reference) { CreateForm(ClassOf<T>(), Reference); }
  void Run();
  void ProcessMessages();
  void HandleMessage();
  void Terminate();
  bool Terminated() const { return FTerminate; }

  TCustomForm* MainForm() const { return FMainForm; }
  bool MainFormOnTaskBar() const { return FMainFormOnTaskBar; }
  void SetMainFormOnTaskBar(bool V) { FMainFormOnTaskBar = V; }
  bool ShowMainForm() const { return FShowMainForm; }
  void SetShowMainForm(bool V) { FShowMainForm = V; }
  HWND Handle() const { return FHandle; }
  String Title() const;
  void SetTitle(const String& V);
  TIcon* Icon() const { return FIcon; }
  void SetIcon(TIcon* V);
  String ExeName() const;
  bool Active() const { return FActive; }
  Integer ModalLevel() const { return FModalLevel; }
  bool HintShortCuts() const { return FHintShortCuts; }
  void SetHintShortCuts(bool V) { FHintShortCuts = V; }

  // Hands the exception being caught to OnException, or shows it. Call it
  // inside a catch block; it never throws and keeps EAbort silent.
  void HandleException(TObject* Sender);
  void ShowException(Exception* E);
  Integer MessageBox(const String& Text, const String& Caption, Integer Flags = MB_OK);

  // Hints.
  TColor HintColor() const { return FHintColor; }
  void SetHintColor(TColor V) { FHintColor = V; }
  Integer HintPause() const { return FHintPause; }
  void SetHintPause(Integer V) { FHintPause = V; }
  Integer HintShortPause() const { return FHintShortPause; }
  void SetHintShortPause(Integer V) { FHintShortPause = V; }
  Integer HintHidePause() const { return FHintHidePause; }
  void SetHintHidePause(Integer V) { FHintHidePause = V; }
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool V);
  void CancelHint();
  void HideHint();
  // Shows the hint of the control under CursorPos now.
  void ActivateHint(const TPoint& CursorPos);
  THintWindow* HintWindow() const { return FHintWindow; }
  TControl* HintControl() const { return FHintControl; }

  // Re-reads the global format settings from the user locale.
  void UpdateFormatSettings();
  // Whether a settings change re-reads them by itself (on by default).
  bool GetUpdateFormatSettings() const { return FAutoUpdateFormatSettings; }
  void SetUpdateFormatSettings(bool V) { FAutoUpdateFormatSettings = V; }
  // Tracks the control under the mouse (enter/leave) and the hint timing.
  void DoMouseIdle();
  void ModalStarted() { ++FModalLevel; }
  void ModalFinished() { --FModalLevel; }
  void BringToFront();

  TExceptionEvent OnException;
  TShowHintEvent OnShowHint;
  TIdleEvent OnIdle;
  TMessageEvent OnMessage;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TNotifyEvent OnHint;
  String Hint;

  // Mouse enter/leave and hint timing for a mouse message of Control.
  void HintMouseMessage(TControl* Control, TMessage& Message);
  // Internal: a control is going away; drop references to it.
  void ControlDestroyed(TControl* Control);
  void Notification(TComponent* AComponent, TOperation Operation) override;

 public:
  // The application window's messages (inside the exception boundary).
  void WndProc(TMessage& Message);

 protected:
  void CMAppKeyDown(TMessage& Message);

 private:
  friend class TCustomForm;
  void CreateFormImpl(TComponentClass InstanceClass, const std::function<void(TComponent*)>& SetReference);
  bool ProcessMessage(MSG& Msg);
  void Idle(const MSG& Msg);
  bool IsKeyMsg(MSG& Msg);
  // The system keys of an MDI child (its menu, Ctrl+F4, Ctrl+F6) go to its client.
  bool IsMDIMsg(MSG& Msg);
  bool IsHintMsg(MSG& Msg);
  // Moves the mouse to another control: the old one hears it leave, the new
  // one, unless a handler moved it again, that it entered.
  void SetMouseControl(TControl* Control);
  void StartHintTimer(Integer Interval, bool Show);
  void StopHintTimer();
  void HintTimerExpired();

  HWND FHandle = nullptr;
  TCustomForm* FMainForm = nullptr;
  bool FTerminate = false;
  bool FRunning = false;
  bool FMainFormOnTaskBar = false;
  bool FShowMainForm = true;
  bool FActive = true;
  bool FHintShortCuts = true;
  bool FComInitialized = false;
  Integer FModalLevel = 0;
  TIcon* FIcon = nullptr;
  String FTitle;
  // mouse tracking and hints
  TControl* FMouseControl = nullptr;
  TControl* FHintControl = nullptr;
  THintWindow* FHintWindow = nullptr;
  bool FHintActive = false;
  bool FShowHint = true;
  bool FAutoUpdateFormatSettings = true;
  TRect FHintCursorRect;
  UINT_PTR FHintTimer = 0;
  bool FHintTimerShows = false;
  TColor FHintColor = clInfoBk;
  Integer FHintPause = 500;
  Integer FHintShortPause = 50;
  Integer FHintHidePause = 2500;
};
extern TApplication* Application;

// ---------------------------------------------------------------------------
class TMonitor : public TObject {
  NV_CLASS(TMonitor, TObject)
 public:
  HMONITOR Handle() const { return FHandle; }
  Integer MonitorNum() const { return FMonitorNum; }
  TRect BoundsRect() const;
  TRect WorkareaRect() const;
  Integer Left() const { return BoundsRect().Left; }
  Integer Top() const { return BoundsRect().Top; }
  Integer Width() const { return RectWidth(BoundsRect()); }
  Integer Height() const { return RectHeight(BoundsRect()); }
  bool Primary() const;
  Integer PixelsPerInch() const;

 private:
  friend class TScreen;
  HMONITOR FHandle = nullptr;
  Integer FMonitorNum = 0;
};

class TScreen : public TComponent {
  NV_CLASS(TScreen, TComponent)
 public:
  void Create(TComponent* AOwner) override;
  void Destroy() override;

  Integer FormCount() const { return Integer(FForms.size()); }
  TForm* Forms(Integer Index) const;
  Integer CustomFormCount() const { return Integer(FForms.size()); }
  TCustomForm* CustomForms(Integer Index) const;
  TForm* ActiveForm() const;
  TCustomForm* ActiveCustomForm() const { return FActiveCustomForm; }
  TCustomForm* FocusedForm() const { return FFocusedForm; }
  TWinControl* ActiveControl() const { return FActiveControl; }

  // A global override: anything but crDefault shows over every window.
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor V);
  // The registered cursor, or the arrow for an unknown id.
  HCURSOR Cursors(Integer Index);
  void SetCursors(Integer Index, HCURSOR Handle);

  Integer Width() const { return GetSystemMetrics(SM_CXSCREEN); }
  Integer Height() const { return GetSystemMetrics(SM_CYSCREEN); }
  TRect DesktopRect() const;
  TRect WorkAreaRect() const;
  Integer WorkAreaLeft() const { return WorkAreaRect().Left; }
  Integer WorkAreaTop() const { return WorkAreaRect().Top; }
  Integer WorkAreaWidth() const { return RectWidth(WorkAreaRect()); }
  Integer WorkAreaHeight() const { return RectHeight(WorkAreaRect()); }
  Integer PixelsPerInch() const { return FPixelsPerInch; }
  Integer MonitorCount();
  TMonitor* Monitors(Integer Index);
  TMonitor* PrimaryMonitor();
  TMonitor* MonitorFromPoint(const TPoint& P);
  TMonitor* MonitorFromWindow(HWND Wnd);
  TMonitor* MonitorFromRect(const TRect& R);
  TFont* MenuFont() const { return FMenuFont; }
  TFont* HintFont() const { return FHintFont; }
  TFont* IconFont() const { return FIconFont; }
  void ResetFonts();

  TNotifyEvent OnActiveControlChange;
  TNotifyEvent OnActiveFormChange;

 private:
  friend class TCustomForm;
  friend class TApplication;
  void AddForm(TCustomForm* Form);
  void RemoveForm(TCustomForm* Form);
  void SetActive(TCustomForm* Form, TWinControl* Control);
  void RefreshMonitors();
  TMonitor* MonitorOf(HMONITOR H);

  std::vector<TCustomForm*> FForms;
  TCustomForm* FActiveCustomForm = nullptr;
  TCustomForm* FFocusedForm = nullptr;
  TWinControl* FActiveControl = nullptr;
  TCursor FCursor = crDefault;
  std::vector<std::pair<Integer, HCURSOR>> FCursors;
  std::vector<TMonitor*> FMonitors;
  Integer FPixelsPerInch = 96;
  TFont* FMenuFont = nullptr;
  TFont* FHintFont = nullptr;
  TFont* FIconFont = nullptr;
};
extern TScreen* Screen;

// ---------------------------------------------------------------------------
// Start-up and shutdown of the Windows part: Mouse, Screen, Application, the
// graphic formats and the class registrations of every framework control.
// The program calls them first and last; both are idempotent.
void StartFramework();
void StopFramework();
// The module whose RCDATA resources hold the form descriptions.
void SetFormResourceModule(HMODULE Module);

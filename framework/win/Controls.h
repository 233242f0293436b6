// Controls: TControl (windowless base), TWinControl (one real window each),
// TGraphicControl and TCustomControl (painted by the framework), the control
// canvas, the hint window, drag objects and the mouse.
//
// HOW TO WRITE A CONTROL
//   class TMyControl : public TCustomControl {
//     NV_CLASS(TMyControl, TCustomControl)
//     NV_MESSAGES(TMyControl)              // only when it handles messages by number
//    public:
//     void Create(TComponent* AOwner) override {
//       inherited::Create(AOwner);
//       SetBounds(0, 0, 100, 20);          // ControlStyle, colours, defaults here
//     }
//    protected:
//     void CreateParams(TCreateParams& Params) override {   // window style bits
//       inherited::CreateParams(Params);
//       Params.Style |= WS_TABSTOP;
//     }
//     void Paint() override { Canvas()->FillRect(ClientRect()); }   // Canvas is bound to the paint DC
//     void WMSize(TWMSize& Message);        // listed in NV_MESSAGE_MAP(TMyControl) in the .cpp
//   };
// A control that wraps a system class (BUTTON, EDIT...) calls
// CreateSubClass(Params, u"BUTTON") in CreateParams; its window class keeps the
// framework class name and the system procedure becomes DefWndProc. Message
// handlers call InheritedMessage<inherited>(Message) for the default. Mouse,
// key and focus work through the virtual MouseDown/KeyDown/DoEnter... and
// their On... events; exceptions thrown in any of them end the message and
// reach Application->HandleException.
#pragma once

#include "Graphics.h"
#include "Messages.h"

class TControl;
class TWinControl;
class TCustomForm;
class TPopupMenu;
class TControlActionLink;
class TDragObject;
class TDragImageList;
class TControlCanvas;
class THintWindow;

// ---------------------------------------------------------------------------
// Enumerations and small types.
NV_ENUM(TAlign, alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom)
using TAlignSet = TSet<TAlign>;
NV_ENUM(TAnchorKind, akLeft, akTop, akRight, akBottom)
using TAnchors = TSet<TAnchorKind>;
NV_ENUM(TMouseButton, mbLeft, mbRight, mbMiddle)
NV_ENUM(TBiDiMode, bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly)
NV_ENUM(TDragMode, dmManual, dmAutomatic)
NV_ENUM(TDragKind, dkDrag, dkDock)
NV_ENUM(TDragState, dsDragEnter, dsDragLeave, dsDragMove)
using TImeName = String;
NV_ENUM(TImeMode, imDisable, imClose, imOpen, imDontCare, imSAlpha, imAlpha, imHira, imSKata, imKata,
        imChinese, imSHanguel, imHanguel)
// Form and control borders share one enumeration; controls use bsNone/bsSingle.
NV_ENUM(TFormBorderStyle, bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin)
using TBorderStyle = TFormBorderStyle;
NV_ENUM(TControlStyleEnum, csAcceptsControls, csCaptureMouse, csDesignInteractive, csClickEvents,
        csFramed, csSetCaption, csOpaque, csDoubleClicks, csFixedWidth, csFixedHeight,
        csNoDesignVisible, csReplicatable, csNoStdEvents, csDisplayDragImage, csReflector,
        csActionClient, csMenuEvents, csNeedsBorderPaint, csParentBackground, csPannable,
        csAlignWithMargins, csGestures, csPaintBlackOpaqueOnGlass, csOverrideStylePaint)
using TControlStyle = TSet<TControlStyleEnum>;
NV_ENUM(TControlStateEnum, csLButtonDown, csClicked, csPalette, csReadingState, csAlignmentNeeded,
        csFocusing, csCreating, csPaintCopy, csCustomPaint, csDestroyingHandle, csDocking,
        csDesignerHide, csPanning, csRecreating, csAligning, csGlassPaint, csPrintClient)
using TControlState = TSet<TControlStateEnum>;
NV_ENUM(TAlignment, taLeftJustify, taRightJustify, taCenter)
using TLeftRight = TAlignment;
NV_ENUM(TVerticalAlignment, taAlignTop, taAlignBottom, taVerticalCenter)
NV_ENUM(TTextLayout, tlTop, tlCenter, tlBottom)
NV_ENUM(TScalingFlag, sfLeft, sfTop, sfWidth, sfHeight, sfFont, sfDesignSize)
using TScalingFlags = TSet<TScalingFlag>;

using TCaption = String;
using TTabOrder = SmallInt;
using THelpContext = Integer;

// Cursors: standard ones are negative; Screen->Cursors registers others.
using TCursor = SmallInt;
inline constexpr TCursor crDefault = 0, crNone = -1, crArrow = -2, crCross = -3, crIBeam = -4,
                         crSize = -22, crSizeNESW = -6, crSizeNS = -7, crSizeNWSE = -8,
                         crSizeWE = -9, crUpArrow = -10, crHourGlass = -11, crDrag = -12,
                         crNoDrop = -13, crHSplit = -14, crVSplit = -15, crMultiDrag = -16,
                         crSQLWait = -17, crNo = -18, crAppStart = -19, crHelp = -20,
                         crHandPoint = -21, crSizeAll = -22;
// "crHandPoint" <-> -21 for cursor properties in form descriptions.
const TIdentMap& CursorIdents();
bool CursorToIdent(Integer Cursor, String& Ident);
bool IdentToCursor(const String& Ident, Integer& Cursor);

// Modal results.
using TModalResult = Integer;
inline constexpr TModalResult mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4,
                              mrIgnore = 5, mrYes = 6, mrNo = 7, mrAll = 8, mrNoToAll = 9,
                              mrYesToAll = 10, mrClose = 11;

// Events.
using TMouseEvent = TEvent<void(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y)>;
using TMouseMoveEvent = TEvent<void(TObject* Sender, TShiftState Shift, Integer X, Integer Y)>;
using TKeyEvent = TEvent<void(TObject* Sender, Word& Key, TShiftState Shift)>;
using TKeyPressEvent = TEvent<void(TObject* Sender, Char& Key)>;
using TMouseWheelEvent =
    TEvent<void(TObject* Sender, TShiftState Shift, Integer WheelDelta, TPoint MousePos, bool& Handled)>;
using TMouseWheelUpDownEvent = TEvent<void(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled)>;
using TContextPopupEvent = TEvent<void(TObject* Sender, TPoint MousePos, bool& Handled)>;
using TDragOverEvent =
    TEvent<void(TObject* Sender, TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept)>;
using TDragDropEvent = TEvent<void(TObject* Sender, TObject* Source, Integer X, Integer Y)>;
using TStartDragEvent = TEvent<void(TObject* Sender, TDragObject*& DragObject)>;
using TEndDragEvent = TEvent<void(TObject* Sender, TObject* Target, Integer X, Integer Y)>;
using TStartDockEvent = TEvent<void(TObject* Sender, TDragObject*& DragObject)>;
using TCanResizeEvent = TEvent<void(TObject* Sender, Integer& NewWidth, Integer& NewHeight, bool& Resize)>;
using TConstrainedResizeEvent = TEvent<void(TObject* Sender, Integer& MinWidth, Integer& MinHeight,
                                            Integer& MaxWidth, Integer& MaxHeight)>;

// Texts.
inline constexpr const char16_t* SParentRequired = u"Control '%s' has no parent window";
inline constexpr const char16_t* SCannotFocus = u"Cannot focus a disabled or invisible window";
inline constexpr const char16_t* SControlParentSetToSelf = u"A control cannot have itself as its parent";
inline constexpr const char16_t* SWindowClass = u"Error creating window class";
inline constexpr const char16_t* SWindowDCError = u"Error creating window device context";

// Key and mouse state helpers.
TShiftState KeysToShiftState(Word Keys);          // MK_ flags of a mouse message
TShiftState KeyDataToShiftState(Integer KeyData);  // the KeyData of a key message
TShiftState KeyboardStateToShiftState();           // the current keyboard
// The accelerator of a caption ('&' before it, "&&" is a literal '&') is VK,
// compared without case; i, I, İ and ı all match one another.
bool IsAccel(Word VK, const String& Str);
String StripHotkey(const String& Text);

// ---------------------------------------------------------------------------
// Window creation parameters.
struct TCreateParams {
  String Caption;
  DWORD Style = 0;
  DWORD ExStyle = 0;
  Integer X = 0, Y = 0, Width = 0, Height = 0;
  HWND WndParent = nullptr;
  void* Param = nullptr;
  WNDCLASSW WindowClass{};
  String WinClassName;
};

// ---------------------------------------------------------------------------
// Persistent helpers of a control.
class TSizeConstraints : public TPersistent {
  NV_CLASS(TSizeConstraints, TPersistent)
 public:
  void Create(TControl* AControl);
  void Assign(TPersistent* Source) override;
  TControl* Control() const { return FControl; }
  Integer MaxHeight() const { return FMaxHeight; }
  void SetMaxHeight(Integer V);
  Integer MaxWidth() const { return FMaxWidth; }
  void SetMaxWidth(Integer V);
  Integer MinHeight() const { return FMinHeight; }
  void SetMinHeight(Integer V);
  Integer MinWidth() const { return FMinWidth; }
  void SetMinWidth(Integer V);
  TNotifyEvent OnChange;
  TPersistent* GetOwner() override;
  static void Published(TPropertyTable& P);

 private:
  void Change();
  TControl* FControl = nullptr;
  Integer FMaxHeight = 0, FMaxWidth = 0, FMinHeight = 0, FMinWidth = 0;
};

class TMargins : public TPersistent {
  NV_CLASS(TMargins, TPersistent)
 public:
  void Create(TControl* AControl);
  void Assign(TPersistent* Source) override;
  TControl* Control() const { return FControl; }
  Integer Left() const { return FLeft; }
  void SetLeft(Integer V) { SetMargin(FLeft, V); }
  Integer Top() const { return FTop; }
  void SetTop(Integer V) { SetMargin(FTop, V); }
  Integer Right() const { return FRight; }
  void SetRight(Integer V) { SetMargin(FRight, V); }
  Integer Bottom() const { return FBottom; }
  void SetBottom(Integer V) { SetMargin(FBottom, V); }
  void SetBounds(Integer ALeft, Integer ATop, Integer ARight, Integer ABottom);
  TNotifyEvent OnChange;
  TPersistent* GetOwner() override;
  static void Published(TPropertyTable& P);

 private:
  void SetMargin(Integer& Field, Integer V);
  TControl* FControl = nullptr;
  Integer FLeft = 3, FTop = 3, FRight = 3, FBottom = 3;
};

// Gestures: the types the library's gesture handling shares.
NV_ENUM(TInteractiveGesture, igZoom, igPan, igRotate, igTwoFingerTap, igPressAndTap)
using TInteractiveGestures = TSet<TInteractiveGesture>;
NV_ENUM(TInteractiveGestureOption, igoPanSingleFingerHorizontal, igoPanSingleFingerVertical, igoPanInertia,
        igoPanGutter, igoParentPassthrough)
using TInteractiveGestureOptions = TSet<TInteractiveGestureOption>;
NV_ENUM(TInteractiveGestureFlag, gfBegin, gfInertia, gfEnd)
using TInteractiveGestureFlags = TSet<TInteractiveGestureFlag>;

// Gesture ids of the event record: the system's id + 256.
inline constexpr Integer igiFirst = 256, igiBegin = 257, igiEnd = 258, igiZoom = 259, igiPan = 260,
                         igiRotate = 261, igiTwoFingerTap = 262, igiPressAndTap = 263;

// The record CM_GESTURE carries (LParam points at it).
struct TGestureEventInfo {
  Integer GestureID = 0;
  TPoint Location;  // client coordinates of the receiving control
  TInteractiveGestureFlags Flags;
  double Angle = 0;
  TPoint InertiaVector;
  Integer Distance = 0;
  TPoint TapLocation;
};

NV_MSG_VIEW TWMGestureNotify {
  Cardinal Msg;
  Cardinal MsgFiller;
  WPARAM Unused;
  GESTURENOTIFYSTRUCT* NotifyStruct;
  LRESULT Result;
};

NV_ENUM(TTouchProperty, tpInteractiveGestures, tpInteractiveGestureOptions)

// Gesture options of a control: stored, no other effect here. The integers
// are bit sets of TInteractiveGesture and TInteractiveGestureOption.
class TTouchManager : public TPersistent {
  NV_CLASS(TTouchManager, TPersistent)
 public:
  // The control whose stored tests the form writer asks.
  void Create(TControl* AControl = nullptr);
  void Assign(TPersistent* Source) override;
  Integer InteractiveGestures() const { return FInteractiveGestures; }
  void SetInteractiveGestures(Integer V) { FInteractiveGestures = V; }
  Integer InteractiveGestureOptions() const { return FInteractiveGestureOptions; }
  void SetInteractiveGestureOptions(Integer V) { FInteractiveGestureOptions = V; }
  bool IsDefault() const { return FInteractiveGestures == 0 && FInteractiveGestureOptions == 0; }
  static void Published(TPropertyTable& P);

 private:
  bool IsInteractiveGesturesStored() const;
  bool IsInteractiveGestureOptionsStored() const;
  TControl* FControl = nullptr;
  Integer FInteractiveGestures = 0;
  Integer FInteractiveGestureOptions = 0;
};

// ---------------------------------------------------------------------------
// The hint-info record handed to CM_HINTSHOW and OnShowHint.
struct THintInfo {
  TControl* HintControl = nullptr;
  TClass HintWindowClass = nullptr;  // a THintWindow class
  TPoint HintPos;                    // screen
  Integer HintMaxWidth = 0;
  TColor HintColor = clInfoBk;
  TRect CursorRect;  // client coordinates of HintControl
  TPoint CursorPos;  // client coordinates of HintControl
  Integer ReshowTimeout = 0;
  Integer HideTimeout = 0;
  String HintStr;
  void* HintData = nullptr;
};

// ---------------------------------------------------------------------------
class TControl : public TComponent {
  NV_CLASS(TControl, TComponent)
  NV_MESSAGES(TControl)
 public:
  void Create(TComponent* AOwner) override;
  void Destroy() override;
  void BeforeDestruction() override;

  // --- messages
  // The current message route: WndProc unless replaced. Read afresh for
  // every message.
  TWndMethod WindowProc;
  virtual void WndProc(TMessage& Message);
  virtual void Dispatch(TMessage& Message);
  virtual void DefaultHandler(TMessage& Message);
  // Builds a message and sends it through WindowProc; needs no window.
  LRESULT Perform(Cardinal Msg, WPARAM WParam, LPARAM LParam);
  template <class P>
  void InheritedMessage(TMessage& Message) { InheritedDispatch(P::StaticClass(), Message); }
  template <class P, class V>
    requires(!std::is_same_v<V, TMessage>)
  void InheritedMessage(V& Message) { InheritedDispatch(P::StaticClass(), reinterpret_cast<TMessage&>(Message)); }

  // --- geometry
  TWinControl* Parent() const { return FParent; }
  virtual void SetParent(TWinControl* AParent);
  Integer Left() const { return FLeft; }
  void SetLeft(Integer V) { SetBounds(V, FTop, FWidth, FHeight); }
  Integer Top() const { return FTop; }
  void SetTop(Integer V) { SetBounds(FLeft, V, FWidth, FHeight); }
  Integer Width() const { return FWidth; }
  void SetWidth(Integer V) { SetBounds(FLeft, FTop, V, FHeight); }
  Integer Height() const { return FHeight; }
  void SetHeight(Integer V) { SetBounds(FLeft, FTop, FWidth, V); }
  TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
  void SetBoundsRect(const TRect& R) { SetBounds(R.Left, R.Top, RectWidth(R), RectHeight(R)); }
  virtual void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight);
  TRect ClientRect() { return GetClientRect(); }
  virtual TRect GetClientRect();
  Integer ClientWidth() { return RectWidth(GetClientRect()); }
  void SetClientWidth(Integer V) { SetClientSize(V, ClientHeight()); }
  Integer ClientHeight() { return RectHeight(GetClientRect()); }
  void SetClientHeight(Integer V) { SetClientSize(ClientWidth(), V); }
  virtual void SetClientSize(Integer W, Integer H);
  // Screen position of the client area's top-left corner.
  virtual TPoint ClientOrigin();
  TPoint ClientToScreen(const TPoint& P);
  TPoint ScreenToClient(const TPoint& P);
  TPoint ClientToParent(const TPoint& P, TWinControl* AParent = nullptr);
  TPoint ParentToClient(const TPoint& P, TWinControl* AParent = nullptr);

  // --- layout
  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign V);
  TAnchors Anchors() const { return FAnchors; }
  void SetAnchors(TAnchors V);
  bool AlignWithMargins() const { return FAlignWithMargins; }
  void SetAlignWithMargins(bool V);
  TMargins* Margins() const { return FMargins; }
  void SetMargins(TMargins* V) { FMargins->Assign(V); }
  TSizeConstraints* Constraints() const { return FConstraints; }
  void SetConstraints(TSizeConstraints* V) { FConstraints->Assign(V); }
  bool AutoSize() const { return FAutoSize; }
  virtual void SetAutoSize(bool V);
  virtual bool CanAutoSize(Integer& NewWidth, Integer& NewHeight);
  virtual bool CanResize(Integer& NewWidth, Integer& NewHeight);
  virtual void RequestAlign();
  // Records the distances the anchors keep (after an explicit move).
  void UpdateAnchorRules();
  // Positions the control inside its parent's client area when it resized.
  void AnchorToParent(Integer ParentWidth, Integer ParentHeight);
  void AdjustSize();

  // --- state
  bool Visible() const { return FVisible; }
  void SetVisible(bool V);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  bool Enabled() const { return FEnabled; }
  virtual void SetEnabled(bool V);
  TColor Color() const { return FColor; }
  void SetColor(TColor V);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool V);
  TFont* Font() const { return FFont; }
  void SetFont(TFont* V) { FFont->Assign(V); }
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool V);
  bool Ctl3D() const { return FCtl3D; }
  void SetCtl3D(bool V);
  bool ParentCtl3D() const { return FParentCtl3D; }
  void SetParentCtl3D(bool V);
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor V);
  const String& Hint() const { return FHint; }
  void SetHint(const String& V) { FHint = V; }
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool V);
  bool ParentShowHint() const { return FParentShowHint; }
  void SetParentShowHint(bool V);
  TPopupMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TPopupMenu* V);
  virtual TPopupMenu* GetPopupMenu() { return FPopupMenu; }
  String Caption() { return GetText(); }
  void SetCaption(const String& V) { SetText(V); }
  String Text() { return GetText(); }
  virtual String GetText();
  virtual void SetText(const String& V);
  Integer GetTextLen() { return Integer(GetText().size()); }
  TBiDiMode BiDiMode() const { return FBiDiMode; }
  void SetBiDiMode(TBiDiMode V);
  bool ParentBiDiMode() const { return FParentBiDiMode; }
  void SetParentBiDiMode(bool V);
  bool IsRightToLeft() const;
  bool UseRightToLeftAlignment() const;
  bool UseRightToLeftReading() const;
  bool UseRightToLeftScrollBar() const;
  Cardinal DrawTextBiDiModeFlags(Cardinal Flags) const;
  Cardinal DrawTextBiDiModeFlagsReadingOnly() const;
  TTouchManager* Touch() const { return FTouch; }
  void SetTouch(TTouchManager* V) { FTouch->Assign(V); }
  THelpContext HelpContext() const { return FHelpContext; }
  void SetHelpContext(THelpContext V) { FHelpContext = V; }
  TControlStyle ControlStyle() const { return FControlStyle; }
  void SetControlStyle(TControlStyle V) { FControlStyle = V; }
  TControlState ControlState() const { return FControlState; }
  void SetControlState(TControlState V) { FControlState = V; }
  TScalingFlags ScalingFlags() const { return FScalingFlags; }
  void SetScalingFlags(TScalingFlags V) { FScalingFlags = V; }
  bool IsControl() const { return FIsControl; }
  void SetIsControl(bool V) { FIsControl = V; }
  virtual void ChangeScale(Integer M, Integer D);
  void ScaleBy(Integer M, Integer D) { ChangeScale(M, D); }

  // --- painting
  virtual void Invalidate();
  virtual void Update();
  virtual void Repaint();
  void Refresh() { Repaint(); }
  void Changed() { Perform(CM_CHANGED, 0, LPARAM(this)); }
  void BringToFront() { SetZOrder(true); }
  void SendToBack() { SetZOrder(false); }
  virtual void SetZOrder(bool TopMost);
  // A DC for drawing on the control outside painting, for its control canvas.
  virtual HDC GetDeviceContext(HWND& WindowHandle);

  // --- mouse and input
  virtual void Click();
  virtual void DblClick();
  bool MouseCapture();
  void SetMouseCapture(bool V);
  bool MouseInClient() const { return FMouseInClient; }
  virtual void MouseEnter();
  virtual void MouseLeave();
  virtual bool DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos);
  virtual bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos);
  virtual bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos);
  virtual void DoContextPopup(TPoint MousePos, bool& Handled);
  virtual void MouseWheelHandler(TMessage& Message);

  // --- drag
  TDragMode DragMode() const { return FDragMode; }
  virtual void SetDragMode(TDragMode V) { FDragMode = V; }
  TDragKind DragKind() const { return FDragKind; }
  void SetDragKind(TDragKind V) { FDragKind = V; }
  TCursor DragCursor() const { return FDragCursor; }
  void SetDragCursor(TCursor V) { FDragCursor = V; }
  void BeginDrag(bool Immediate, Integer Threshold = -1);
  void EndDrag(bool Drop);
  bool Dragging() const;
  virtual void BeginAutoDrag();
  virtual void DoStartDrag(TDragObject*& DragObject);
  // The start of a drag whose DragKind is dkDock.
  virtual void DoStartDock(TDragObject*& DragObject);
  virtual void DoEndDrag(TObject* Target, Integer X, Integer Y);
  virtual void DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept);
  virtual void DragDrop(TObject* Source, Integer X, Integer Y);
  virtual void DragCanceled() {}
  virtual TDragImageList* GetDragImages() { return nullptr; }

  // --- actions
  TBasicAction* Action() const;
  void SetAction(TBasicAction* V);
  TControlActionLink* ActionLink() const { return FActionLink; }
  virtual void ActionChange(TObject* Sender, bool CheckDefaults);
  virtual void InitiateAction();

  // --- streaming
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* Value) override;
  void ReadState(TReader* Reader) override;
  void Loaded() override;
  void SetName(const String& NewName) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

  // --- events
  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TMouseWheelEvent OnMouseWheel;
  TMouseWheelUpDownEvent OnMouseWheelDown;
  TMouseWheelUpDownEvent OnMouseWheelUp;
  TNotifyEvent OnResize;
  TCanResizeEvent OnCanResize;
  TConstrainedResizeEvent OnConstrainedResize;
  TContextPopupEvent OnContextPopup;
  TDragOverEvent OnDragOver;
  TDragDropEvent OnDragDrop;
  TStartDragEvent OnStartDrag;
  TEndDragEvent OnEndDrag;
  TStartDockEvent OnStartDock;
  TEndDragEvent OnEndDock;

  static void Published(TPropertyTable& P);

 protected:
  void InheritedDispatch(TClass From, TMessage& Message);
  // Runs Work with States set, clearing them afterwards also when Work raises.
  template <class F>
  void WithControlState(TControlState States, F&& Work) {
    FControlState += States;
    try {
      Work();
    } catch (...) {
      FControlState -= States;
      throw;
    }
    FControlState -= States;
  }
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
  virtual void MouseMove(TShiftState Shift, Integer X, Integer Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
  virtual void Resize();
  virtual void ConstrainedResize(Integer& MinWidth, Integer& MinHeight, Integer& MaxWidth, Integer& MaxHeight);
  virtual void VisibleChanging() {}
  virtual void FontChanged(TObject* Sender);
  virtual void SetParentBiDiModeFlag() {}
  virtual TClassRef<TControlActionLink> GetActionLinkClass();
  // Invalidates the control's rectangle in its parent (graphic controls).
  void InvalidateControl(bool IsVisible, bool IsOpaque);
  bool CheckNewSize(Integer& NewWidth, Integer& NewHeight);
  // The effective colour/font/ShowHint from the parent, when Parent* is set.
  bool IsColorStored() const { return !FParentColor; }
  bool IsFontStored() const { return !FParentFont; }
  bool IsShowHintStored() const { return !FParentShowHint; }
  bool IsCaptionStored() const { return true; }
  bool IsTouchStored() const;

 public:
  // Whether the form writer stores one of the Touch values; by default a
  // value other than 0.
  virtual bool IsTouchPropertyStored(TTouchProperty AProperty);

 protected:
  void SendCancelMode(TControl* Sender);
  // A gesture passed on as CM_GESTURE; Handled answers 1 to the sender.
  virtual void DoGesture(const TGestureEventInfo&, bool&) {}
  // What the window asks of the system when a gesture starts; by default
  // the gestures and options Touch holds.
  virtual void DoGetGestureOptions(TInteractiveGestures& Gestures, TInteractiveGestureOptions& Options);

  // Message handlers.
  void WMLButtonDown(TWMMouse& Message);
  void WMLButtonDblClk(TWMMouse& Message);
  void WMRButtonDown(TWMMouse& Message);
  void WMRButtonDblClk(TWMMouse& Message);
  void WMMButtonDown(TWMMouse& Message);
  void WMMButtonDblClk(TWMMouse& Message);
  void WMMouseMove(TWMMouse& Message);
  void WMLButtonUp(TWMMouse& Message);
  void WMRButtonUp(TWMMouse& Message);
  void WMMButtonUp(TWMMouse& Message);
  void WMMouseWheel(TWMMouseWheel& Message);
  void WMCancelMode(TMessage& Message);
  void WMWindowPosChanged(TWMWindowPosChanged& Message);
  void WMContextMenu(TWMContextMenu& Message);
  void CMVisibleChanged(TMessage& Message);
  void CMEnabledChanged(TMessage& Message);
  void CMFontChanged(TMessage& Message);
  void CMColorChanged(TMessage& Message);
  void CMParentFontChanged(TMessage& Message);
  void CMParentColorChanged(TMessage& Message);
  void CMParentShowHintChanged(TMessage& Message);
  void CMParentBiDiModeChanged(TMessage& Message);
  void CMParentCtl3DChanged(TMessage& Message);
  void CMHitTest(TCMHitTest& Message);
  void CMMouseEnter(TCMMouseEnterLeave& Message);
  void CMMouseLeave(TCMMouseEnterLeave& Message);
  void CMMouseWheel(TMessage& Message);
  void CMHintShow(TCMHintShow& Message);
  void CMDesignHitTest(TMessage& Message);
  void CMGesture(TMessage& Message);

  TControlStyle FControlStyle;
  TControlState FControlState;
  TWinControl* FParent = nullptr;
  Integer FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
  String FText;
  TColor FColor = clWindow;
  TFont* FFont = nullptr;

 private:
  friend class TWinControl;
  friend class TApplication;
  void DoMouseDown(TWMMouse& Message, TMouseButton Button, TShiftState Shift);
  void DoMouseUp(TWMMouse& Message, TMouseButton Button);
  void DoActionChange(TObject* Sender);
  void MarginsChanged(TObject* Sender);
  void ConstraintsChanged(TObject* Sender);
  void SetMouseInClient(bool V) { FMouseInClient = V; }

  // Aligned, or anchored past its left and top edges: the parent's layout
  // moves it.
  bool LaidOut() const { return FAlign != alNone || !(FAnchors == TAnchors{akLeft, akTop}); }
  void LaidOutChanged(bool Was);
  TAlign FAlign = alNone;
  TAnchors FAnchors = {akLeft, akTop};
  bool FAlignWithMargins = false;
  TMargins* FMargins = nullptr;
  TSizeConstraints* FConstraints = nullptr;
  TTouchManager* FTouch = nullptr;
  bool FAutoSize = false;
  bool FVisible = true;
  bool FEnabled = true;
  bool FParentColor = true;
  bool FParentFont = true;
  bool FCtl3D = true;
  bool FParentCtl3D = true;
  bool FShowHint = false;
  bool FParentShowHint = true;
  bool FParentBiDiMode = true;
  bool FIsControl = false;
  bool FMouseInClient = false;
  bool FFontFromParent = false;
  TBiDiMode FBiDiMode = bdLeftToRight;
  TCursor FCursor = crDefault;
  String FHint;
  TPopupMenu* FPopupMenu = nullptr;
  THelpContext FHelpContext = 0;
  TScalingFlags FScalingFlags;
  TDragMode FDragMode = dmManual;
  TDragKind FDragKind = dkDrag;
  TCursor FDragCursor = crDrag;
  TControlActionLink* FActionLink = nullptr;
  // Anchor rules: the bounds and parent client size they were taken at.
  TRect FAnchorBounds;
  TPoint FAnchorParentSize;
  bool FAnchorsValid = false;
};
using TControlClass = TClassRef<TControl>;

// ---------------------------------------------------------------------------
class TWinControl : public TControl {
  NV_CLASS(TWinControl, TControl)
  NV_MESSAGES(TWinControl)
 public:
  void Create(TComponent* AOwner) override;
  void Destroy() override;

  // --- the window
  HWND Handle();
  bool HandleAllocated() const { return FHandle != nullptr; }
  void HandleNeeded();
  HWND WindowHandle() const { return FHandle; }
  void SetWindowHandle(HWND V) { FHandle = V; }
  HWND ParentWindow() const { return FParentWindow; }
  void SetParentWindow(HWND V);
  // The default procedure: the system class's for wrapped classes.
  WNDPROC DefWndProc() const { return FDefWndProc; }
  void SetDefWndProc(WNDPROC V) { FDefWndProc = V; }
  // Called by the window procedure inside the exception boundary.
  void MainWndProc(TMessage& Message);
  void DefaultHandler(TMessage& Message) override;
  void WndProc(TMessage& Message) override;
  // Recreates the window now, or when it is next needed; may be posted.
  void RecreateWnd();
  virtual void DestroyHandle();
  bool Showing() const { return FShowing; }
  void UpdateControlState();

  // --- children
  Integer ControlCount() const { return Integer(FControls.size()); }
  TControl* Controls(Integer Index) const;
  void InsertControl(TControl* AControl);
  void RemoveControl(TControl* AControl);
  // Sends the message to every child until one answers nonzero.
  void Broadcast(TMessage& Message);
  TControl* ControlAtPos(const TPoint& Pos, bool AllowDisabled, bool AllowWinControls = false,
                         bool AllLevels = false);
  bool ContainsControl(TControl* Control) const;
  TControl* FindChildControl(const String& ControlName) const;
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  void SetChildOrder(TComponent* Child, Integer Order) override;
  Integer IndexOfControl(TControl* AControl) const;
  // Moves a child to Index in the z order (and Controls[]).
  void SetControlIndex(TControl* AControl, Integer Index);
  void SetZOrder(bool TopMost) override;

  // --- layout
  void DisableAlign();
  void EnableAlign();
  bool AlignDisabled() const { return FAlignLevel > 0; }
  void Realign();
  void AlignControl(TControl* AControl);
  Integer BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(Integer V);
  TRect GetClientRect() override;
  TPoint ClientOrigin() override;
  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
  // The size that fits the visible children (unchanged without any).
  bool CanAutoSize(Integer& NewWidth, Integer& NewHeight) override;
  void ChangeScale(Integer M, Integer D) override;
  void ScaleControls(Integer M, Integer D);

  // --- focus
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool V);
  TTabOrder TabOrder() const;
  void SetTabOrder(TTabOrder V);
  virtual void GetTabOrderList(std::vector<TWinControl*>& List);
  virtual bool CanFocus();
  virtual bool Focused();
  virtual void SetFocus();
  void SelectFirst();
  void SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop);
  TWinControl* FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop, bool CheckParent);

  // --- painting
  void PaintHandler(TWMPaint& Message);
  // Paints the visible graphic children that lie above First (nil: all).
  void PaintControls(HDC DC, TControl* First);
  bool DoubleBuffered() const { return FDoubleBuffered; }
  void SetDoubleBuffered(bool V);
  bool ParentDoubleBuffered() const { return FParentDoubleBuffered; }
  void SetParentDoubleBuffered(bool V);
  bool ParentBackground() const { return FControlStyle.Contains(csParentBackground); }
  virtual void SetParentBackground(bool V);
  TBrush* Brush() const { return FBrush; }
  void Invalidate() override;
  void Update() override;
  void Repaint() override;
  HDC GetDeviceContext(HWND& WindowHandle) override;

  // --- misc
  TImeMode ImeMode() const { return FImeMode; }
  void SetImeMode(TImeMode V) { FImeMode = V; }
  const String& ImeName() const { return FImeName; }
  void SetImeName(const String& V) { FImeName = V; }
  void Loaded() override;
  void ReadState(TReader* Reader) override;
  bool IsControlMouseMsg(TWMMouse& Message);

  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TKeyEvent OnKeyDown;
  TKeyPressEvent OnKeyPress;
  TKeyEvent OnKeyUp;

  static void Published(TPropertyTable& P);

 protected:
  virtual void CreateParams(TCreateParams& Params);
  void CreateSubClass(TCreateParams& Params, const wchar_t* ControlClassName);
  virtual void CreateHandle();
  virtual void CreateWnd();
  virtual void CreateWindowHandle(const TCreateParams& Params);
  virtual void DestroyWnd();
  virtual void DestroyWindowHandle();
  virtual void PaintWindow(HDC DC);
  virtual void AlignControls(TControl* AControl, TRect& Rect);
  virtual void AdjustClientRect(TRect& Rect);
  virtual void DoEnter();
  virtual void DoExit();
  virtual void KeyDown(Word& Key, TShiftState Shift);
  virtual void KeyPress(Char& Key);
  virtual void KeyUp(Word& Key, TShiftState Shift);
  virtual bool DoKeyDown(TWMKey& Message);
  virtual bool DoKeyPress(TWMKey& Message);
  virtual bool DoKeyUp(TWMKey& Message);
  virtual bool IsMenuKey(TWMKey& Message);
  virtual void SetZOrderPosition(Integer Position);
  // Showing follows Visible and the parents'; creates windows on the way.
  void UpdateShowing(bool ParentShowing = true);
  void UpdateBounds();
  HWND PrecedingWindow(TWinControl* Control) const;
  void RemoveFocus(bool Removing);

  // Message handlers.
  void WMPaint(TWMPaint& Message);
  void WMEraseBkgnd(TWMEraseBkgnd& Message);
  void WMPrint(TMessage& Message);
  void WMPrintClient(TWMPrintClient& Message);
  void WMCommand(TWMCommand& Message);
  void WMNotify(TWMNotify& Message);
  void WMDrawItem(TWMDrawItem& Message);
  void WMMeasureItem(TWMMeasureItem& Message);
  void WMCtlColor(TWMCtlColor& Message);
  void WMScroll(TWMScroll& Message);
  void WMSetFocus(TWMSetFocus& Message);
  void WMKillFocus(TWMKillFocus& Message);
  void WMKeyDown(TWMKey& Message);
  void WMSysKeyDown(TWMKey& Message);
  void WMKeyUp(TWMKey& Message);
  void WMSysKeyUp(TWMKey& Message);
  void WMChar(TWMKey& Message);
  void WMSize(TWMSize& Message);
  void WMMove(TWMMove& Message);
  void WMWindowPosChangedWin(TWMWindowPosChanged& Message);
  void WMSetCursor(TWMSetCursor& Message);
  void WMContextMenuWin(TWMContextMenu& Message);
  void CNKeyDown(TWMKey& Message);
  void CNKeyUp(TWMKey& Message);
  void CNChar(TWMKey& Message);
  void CNSysKeyDown(TWMKey& Message);
  void CNSysChar(TWMKey& Message);
  void CNCtlColor(TWMCtlColor& Message);
  void CMChildKey(TCMChildKey& Message);
  void CMDialogKey(TCMDialogKey& Message);
  void CMDialogChar(TCMDialogChar& Message);
  void CMFocusChanged(TCMFocusChanged& Message);
  void CMShowingChanged(TMessage& Message);
  void CMVisibleChangedWin(TMessage& Message);
  void CMEnabledChangedWin(TMessage& Message);
  void CMColorChangedWin(TMessage& Message);
  void WMGestureNotify(TMessage& Message);
  void CMFontChangedWin(TMessage& Message);
  void CMEnter(TMessage& Message);
  void CMExit(TMessage& Message);
  void CMRecreateWnd(TMessage& Message);
  void CMInvalidate(TMessage& Message);
  void CMSysColorChange(TMessage& Message);
  void CMWinIniChange(TMessage& Message);
  void CMTabStopChanged(TMessage& Message);
  void CMBiDiModeChangedWin(TMessage& Message);
  void CMParentDoubleBufferedChanged(TMessage& Message);

  HWND FHandle = nullptr;
  bool FShowing = false;

 private:
  friend class TControl;
  friend class TCustomForm;
  friend LRESULT CALLBACK nvFrameworkWndProc(HWND, UINT, WPARAM, LPARAM);
  void AlignChildren();
  void SyncChildZOrder(TWinControl* Child);

  std::vector<TControl*> FControls;   // z order, bottom first
  std::vector<TWinControl*> FTabList;  // windowed children in tab order
  // Children the layout moves (LaidOut): with none, a layout pass has no
  // child to visit, however many plain ones there are.
  Integer FLaidOutCount = 0;
  HWND FParentWindow = nullptr;
  WNDPROC FDefWndProc = nullptr;
  TBrush* FBrush = nullptr;
  Integer FAlignLevel = 0;
  Integer FBorderWidth = 0;
  bool FTabStop = false;
  bool FDoubleBuffered = false;
  bool FParentDoubleBuffered = true;
  bool FRealigning = false;
  TTabOrder FLoadedTabOrder = -1;
  TImeMode FImeMode = imDontCare;
  String FImeName;
};
using TWinControlClass = TClassRef<TWinControl>;

// ---------------------------------------------------------------------------
// A canvas bound to a control: a DC made on demand (freed after the message
// that made it), or the paint DC while the control paints.
class TControlCanvas : public TCanvas {
  NV_CLASS(TControlCanvas, TCanvas)
 public:
  void Destroy() override;
  TControl* Control() const { return FControl; }
  void SetControl(TControl* AControl);
  void FreeHandle() override;
  // Aligns TextFlags with the control's reading order.
  void UpdateTextFlags();

 protected:
  void CreateHandle() override;

 private:
  TControl* FControl = nullptr;
  HDC FDeviceContext = nullptr;
  HWND FWindowHandle = nullptr;
};
// Frees the DCs control canvases made outside painting (after each message).
void FreeDeviceContexts();

// A windowless control painted by its parent.
class TGraphicControl : public TControl {
  NV_CLASS(TGraphicControl, TControl)
  NV_MESSAGES(TGraphicControl)
 public:
  void Create(TComponent* AOwner) override;
  void Destroy() override;
  TCanvas* Canvas() const { return FCanvas; }

 protected:
  virtual void Paint() {}
  void WMPaint(TWMPaint& Message);

 private:
  TCanvas* FCanvas = nullptr;
};

// A windowed control that paints itself through Canvas.
class TCustomControl : public TWinControl {
  NV_CLASS(TCustomControl, TWinControl)
 public:
  void Create(TComponent* AOwner) override;
  void Destroy() override;
  TCanvas* Canvas() const { return FCanvas; }

 protected:
  virtual void Paint() {}
  void PaintWindow(HDC DC) override;

 private:
  TCanvas* FCanvas = nullptr;
};

// ---------------------------------------------------------------------------
// Hint window: topmost popup without activation.
class THintWindow : public TCustomControl {
  NV_CLASS(THintWindow, TCustomControl)
  NV_MESSAGES(THintWindow)
 public:
  void Create(TComponent* AOwner) override;
  virtual void ActivateHint(TRect Rect, const String& AHint);
  virtual void ActivateHintData(TRect Rect, const String& AHint, void* AData);
  virtual TRect CalcHintRect(Integer MaxWidth, const String& AHint, void* AData);
  virtual bool IsHintMsg(MSG& Msg);
  void ReleaseHandle() { DestroyHandle(); }

 protected:
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;
  void WMNCHitTest(TWMNCHitTest& Message);
  void CMTextChanged(TMessage& Message);
};
using THintWindowClass = TClassRef<THintWindow>;
// The class every framework hint window is made of; the library swaps it.
extern THintWindowClass HintWindowClass;
// The window-animation routine hint windows show with (the system's by
// default; nil: no animation). Hints animate only when the system's tooltip
// animation setting is on: fading with the tooltip fade setting, else sliding.
using TAnimateWindowProc = BOOL(WINAPI*)(HWND Wnd, DWORD Time, DWORD Flags);
extern TAnimateWindowProc AnimateWindowProc;

// ---------------------------------------------------------------------------
// Drag objects.
class TDragObject : public TObject {
  NV_CLASS(TDragObject, TObject)
 public:
  // The drag images follow the cursor; hidden over targets that do not
  // display them (csDisplayDragImage).
  virtual void HideDragImage();
  virtual void ShowDragImage();
  virtual TCursor GetDragCursor(bool Accepted, Integer X, Integer Y);
  virtual TDragImageList* GetDragImages() { return nullptr; }
  virtual void Finished(TObject*, Integer, Integer, bool) {}
  virtual bool Instance() const { return false; }  // freed at the end of the drag
  TPoint DragPos;
  TControl* DragTarget = nullptr;
  TPoint DragTargetPos;
  bool Dropped = false;
  bool Cancelling = false;
};

class TBaseDragControlObject : public TDragObject {
  NV_CLASS(TBaseDragControlObject, TDragObject)
 public:
  virtual void Create(TControl* AControl);
  TControl* Control() const { return FControl; }
  void Finished(TObject* Target, Integer X, Integer Y, bool Accepted) override;

 protected:
  TControl* FControl = nullptr;
};

class TDragControlObject : public TBaseDragControlObject {
  NV_CLASS(TDragControlObject, TBaseDragControlObject)
 public:
  TCursor GetDragCursor(bool Accepted, Integer X, Integer Y) override;
  TDragImageList* GetDragImages() override;
};

// The drag in progress, if any; CancelDrag ends it as not dropped.
TDragObject* DragObject();
void CancelDrag();

// ---------------------------------------------------------------------------
class TMouse : public TObject {
  NV_CLASS(TMouse, TObject)
 public:
  TPoint CursorPos() const;
  void SetCursorPos(const TPoint& P);
  HWND Capture() const { return GetCapture(); }
  void SetCapture(HWND V);
  bool DragImmediate() const { return FDragImmediate; }
  void SetDragImmediate(bool V) { FDragImmediate = V; }
  Integer DragThreshold() const { return FDragThreshold; }
  void SetDragThreshold(Integer V) { FDragThreshold = V; }
  bool MousePresent() const { return GetSystemMetrics(SM_MOUSEPRESENT) != 0; }
  bool WheelPresent() const { return GetSystemMetrics(SM_MOUSEWHEELPRESENT) != 0; }
  // Lines per notch; the "one screen" setting gives -1.
  Integer WheelScrollLines() const;

 private:
  bool FDragImmediate = true;
  Integer FDragThreshold = 5;
};
extern TMouse* Mouse;

// ---------------------------------------------------------------------------
// Window look-ups and utility windows.
// The framework control of a window of this process; nil for foreign
// windows and after WM_NCDESTROY.
TWinControl* FindControl(HWND Handle);
// The control of the window or of its nearest ancestor that has one.
TWinControl* FindNearestControl(HWND Handle);
// The control (windowed or graphic) under a screen point.
TControl* FindDragTarget(const TPoint& Pos, bool AllowDisabled);
TControl* FindVCLWindow(const TPoint& Pos);
TControl* GetCaptureControl();
void SetCaptureControl(TControl* Control);
// A hidden window whose messages go to Method inside the exception boundary.
HWND AllocateHWnd(const TWndMethod& Method);
// The same under a window class name and styles of the caller's choice
// (the application window); freed with DeallocateHWnd.
HWND AllocateClassWindow(const wchar_t* ClassName, DWORD Style, DWORD ExStyle, const TWndMethod& Method);
void DeallocateHWnd(HWND Wnd);
// A window procedure that calls Method (inside the exception boundary) and
// returns the Result it sets; for subclassing a window with a method. The
// procedures come from a fixed pool: EOutOfResources when all are in use.
WNDPROC MakeObjectInstance(const TWndMethod& Method);
void FreeObjectInstance(WNDPROC Proc);
// The framework's window procedure (the one every framework window class has).
LRESULT CALLBACK nvFrameworkWndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);
// Hands the exception being caught to Application->HandleException (EAbort
// is dropped); a plain message box when there is no application. Call it
// only inside a catch block; it never throws.
void HandleCallbackException(TObject* Sender) noexcept;

// The entry points through which the framework sets a window's scroll
// position. They start as the system's calls; a layer that draws scroll
// bars itself puts its own in front and calls the saved ones.
using TFlatSBSetScrollPos = int(WINAPI*)(HWND hWnd, int nBar, int nPos, BOOL bRedraw);
using TFlatSBSetScrollInfo = int(WINAPI*)(HWND hWnd, int nBar, LPCSCROLLINFO lpScrollInfo, BOOL bRedraw);
extern TFlatSBSetScrollPos FlatSB_SetScrollPos;
extern TFlatSBSetScrollInfo FlatSB_SetScrollInfo;

// Points a control canvas at a paint DC while Paint runs.
void PaintWithCanvas(TCanvas* Canvas, HDC DC, const std::function<void()>& Paint);
// A timer id never handed out before (ids are never reused).
UINT_PTR AllocateTimerId();
// Sends a message to the application window.
LRESULT SendAppMessage(Cardinal Msg, WPARAM WParam, LPARAM LParam);

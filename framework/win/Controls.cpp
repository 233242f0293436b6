// TControl: geometry, layout properties, state, mouse handling and the
// message path shared by windowed and graphic controls.
#include "Controls.h"

#include "ActnList.h"
#include "Forms.h"
#include "Menus.h"

#include <algorithm>

// ---------------------------------------------------------------------------
// Key state and accelerators.
TShiftState KeysToShiftState(Word Keys) {
  // Mouse messages carry Shift, Ctrl and the buttons in their key flags but not Alt, so Alt is
  // read from the keyboard state.
  TShiftState S;
  if (Keys & MK_SHIFT) S += ssShift;
  if (Keys & MK_CONTROL) S += ssCtrl;
  if (Keys & MK_LBUTTON) S += ssLeft;
  if (Keys & MK_RBUTTON) S += ssRight;
  if (Keys & MK_MBUTTON) S += ssMiddle;
  if (GetKeyState(VK_MENU) < 0) S += ssAlt;
  return S;
}

// For key messages: KeyData tells only about Alt, so Shift and Ctrl are asked from the keyboard
// state.
TShiftState KeyDataToShiftState(Integer KeyData) {
  TShiftState S;
  if (GetKeyState(VK_SHIFT) < 0) S += ssShift;
  if (GetKeyState(VK_CONTROL) < 0) S += ssCtrl;
  if (KeyData & 0x20000000) S += ssAlt;  // context code: Alt held
  return S;
}

TShiftState KeyboardStateToShiftState() {
  // One read of the thread's key states, the ones GetKeyState answers key by
  // key: under Wine each GetKeyState is a round trip to the server, and
  // controls ask for this at every refresh.
  BYTE Keys[256];
  const bool Read = GetKeyboardState(Keys);
  // The high bit of a byte means the key is down. If the single read failed, each key is asked for
  // on its own.
  auto Down = [&](int AKey) { return Read ? (Keys[AKey] & 0x80) != 0 : GetKeyState(AKey) < 0; };
  TShiftState S;
  if (Down(VK_SHIFT)) S += ssShift;
  if (Down(VK_CONTROL)) S += ssCtrl;
  if (Down(VK_MENU)) S += ssAlt;
  if (Down(VK_LBUTTON)) S += ssLeft;
  if (Down(VK_RBUTTON)) S += ssRight;
  if (Down(VK_MBUTTON)) S += ssMiddle;
  return S;
}

namespace {
// Accelerators compare without case; the Turkish dotted and dotless i both
// count as i so that "&İleri" fires from either keyboard key.
Char AccelFold(Char C) {
  if (C == 0x0130 || C == 0x0131 || C == u'I') return u'i';
  // Plain ASCII is folded by arithmetic, 'A' (65) to 'a' (97); only characters from 0x80 up need
  // the system call below.
  if (C >= u'A' && C <= u'Z') return Char(C + 32);
  if (C < 0x80) return C;
  wchar_t W = wchar_t(C);
  CharLowerBuffW(&W, 1);
  return Char(W);
}
}  // namespace

// The first single '&' decides and later ones are not looked at. In "R&&D &Exit" the doubled '&'
// is skipped and the key is compared with 'E'. A '&' at the very end marks nothing, and writing
// the bound as I + 1 keeps an empty string from underflowing.
bool IsAccel(Word VK, const String& Str) {
  for (size_t I = 0; I + 1 < Str.size(); ++I) {
    if (Str[I] != u'&') continue;
    if (Str[I + 1] == u'&') {
      ++I;  // a literal '&'
      continue;
    }
    return AccelFold(Str[I + 1]) == AccelFold(Char(VK));
  }
  return false;
}

// Drops the markers and turns "&&" into one '&': "R&&D &Exit" becomes "R&D Exit". A lone '&' at
// the end is dropped too.
String StripHotkey(const String& Text) {
  String R;
  for (size_t I = 0; I < Text.size(); ++I) {
    if (Text[I] == u'&') {
      if (I + 1 < Text.size() && Text[I + 1] == u'&') R += u'&', ++I;
      continue;
    }
    R += Text[I];
  }
  return R;
}

// ---------------------------------------------------------------------------
// Cursor names.
namespace {
// One table serves both directions of the lookup, so a cursor added here can be both written and
// read by name.
struct TCursorName {
  Integer Value;
  const char16_t* Name;
};
constexpr TCursorName CursorNames[] = {
    {crDefault, u"crDefault"},   {crNone, u"crNone"},         {crArrow, u"crArrow"},
    {crCross, u"crCross"},       {crIBeam, u"crIBeam"},       {crSizeNESW, u"crSizeNESW"},
    {crSizeNS, u"crSizeNS"},     {crSizeNWSE, u"crSizeNWSE"}, {crSizeWE, u"crSizeWE"},
    {crUpArrow, u"crUpArrow"},   {crHourGlass, u"crHourGlass"}, {crDrag, u"crDrag"},
    {crNoDrop, u"crNoDrop"},     {crHSplit, u"crHSplit"},     {crVSplit, u"crVSplit"},
    {crMultiDrag, u"crMultiDrag"}, {crSQLWait, u"crSQLWait"}, {crNo, u"crNo"},
    {crAppStart, u"crAppStart"}, {crHelp, u"crHelp"},         {crHandPoint, u"crHandPoint"},
    {crSizeAll, u"crSizeAll"},   {crSize, u"crSize"},
};
}  // namespace

// Returns false and leaves Ident untouched for a number that has no name.
bool CursorToIdent(Integer Cursor, String& Ident) {
  for (const auto& N : CursorNames)
    if (N.Value == Cursor) {
      Ident = N.Name;
      return true;
    }
  return false;
}

bool IdentToCursor(const String& Ident, Integer& Cursor) {
  for (const auto& N : CursorNames)
    if (SameText(Ident, N.Name)) {
      Cursor = N.Value;
      return true;
    }
  return false;
}

const TIdentMap& CursorIdents() {
  static const TIdentMap Map{
      [](const String& Ident, Int64& Value) {
        // Converted through a local Integer, so Value stays as it was when the name is unknown.
        Integer V = 0;
        if (!IdentToCursor(Ident, V)) return false;
        Value = V;
        return true;
      },
      [](Int64 Value, String& Ident) { return CursorToIdent(Integer(Value), Ident); }};
  return Map;
}

// ---------------------------------------------------------------------------
void TSizeConstraints::Create(TControl* AControl) {
  inherited::Create();
  FControl = AControl;
}

void TSizeConstraints::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TSizeConstraints*>(Source)) {
    // Copies the fields directly and reports once at the end. Going through the setters would
    // raise a change for each field and let half-copied limits adjust one another.
    FMaxHeight = S->FMaxHeight;
    FMaxWidth = S->FMaxWidth;
    FMinHeight = S->FMinHeight;
    FMinWidth = S->FMinWidth;
    Change();
    return;
  }
  inherited::Assign(Source);
}

void TSizeConstraints::SetMaxHeight(Integer V) {
  if (V == FMaxHeight) return;
  FMaxHeight = V;
  // 0 means no limit. A new maximum below the minimum pulls the minimum down: with MinHeight 50,
  // setting MaxHeight to 30 makes both 30.
  if (V > 0 && V < FMinHeight) FMinHeight = V;
  Change();
}
void TSizeConstraints::SetMaxWidth(Integer V) {
  if (V == FMaxWidth) return;
  FMaxWidth = V;
  if (V > 0 && V < FMinWidth) FMinWidth = V;
  Change();
}
void TSizeConstraints::SetMinHeight(Integer V) {
  if (V == FMinHeight) return;
  FMinHeight = V;
  // The reverse case: with MaxHeight 40, setting MinHeight to 60 raises the maximum to 60. A
  // maximum of 0 stays 0, as it limits nothing.
  if (FMaxHeight > 0 && V > FMaxHeight) FMaxHeight = V;
  Change();
}
void TSizeConstraints::SetMinWidth(Integer V) {
  if (V == FMinWidth) return;
  FMinWidth = V;
  if (FMaxWidth > 0 && V > FMaxWidth) FMaxWidth = V;
  Change();
}

void TSizeConstraints::Change() {
  // TControl::Create connects this to ConstraintsChanged, which applies the new limits to the
  // present size.
  if (OnChange) OnChange(this);
}

TPersistent* TSizeConstraints::GetOwner() { return FControl; }

void TSizeConstraints::Published(TPropertyTable& P) {
  P.Property(u"MaxHeight", &TSizeConstraints::MaxHeight, &TSizeConstraints::SetMaxHeight).SetDefault(0);
  P.Property(u"MaxWidth", &TSizeConstraints::MaxWidth, &TSizeConstraints::SetMaxWidth).SetDefault(0);
  P.Property(u"MinHeight", &TSizeConstraints::MinHeight, &TSizeConstraints::SetMinHeight).SetDefault(0);
  P.Property(u"MinWidth", &TSizeConstraints::MinWidth, &TSizeConstraints::SetMinWidth).SetDefault(0);
}

void TMargins::Create(TControl* AControl) {
  inherited::Create();
  FControl = AControl;
}

void TMargins::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TMargins*>(Source)) {
    SetBounds(S->FLeft, S->FTop, S->FRight, S->FBottom);
    return;
  }
  inherited::Assign(Source);
}

void TMargins::SetBounds(Integer ALeft, Integer ATop, Integer ARight, Integer ABottom) {
  // Sets all four sides with at most one change event, so the owner does not ask for a new layout
  // per side.
  if (ALeft == FLeft && ATop == FTop && ARight == FRight && ABottom == FBottom) return;
  FLeft = ALeft;
  FTop = ATop;
  FRight = ARight;
  FBottom = ABottom;
  if (OnChange) OnChange(this);
}

// Field is a reference to one of the four sides, which lets the single-side setters share the
// comparison and the event.
void TMargins::SetMargin(Integer& Field, Integer V) {
  if (Field == V) return;
  Field = V;
  if (OnChange) OnChange(this);
}

TPersistent* TMargins::GetOwner() { return FControl; }

void TMargins::Published(TPropertyTable& P) {
  P.Property(u"Left", &TMargins::Left, &TMargins::SetLeft).SetDefault(3);
  P.Property(u"Top", &TMargins::Top, &TMargins::SetTop).SetDefault(3);
  P.Property(u"Right", &TMargins::Right, &TMargins::SetRight).SetDefault(3);
  P.Property(u"Bottom", &TMargins::Bottom, &TMargins::SetBottom).SetDefault(3);
}

void TTouchManager::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TTouchManager*>(Source)) {
    FInteractiveGestures = S->FInteractiveGestures;
    FInteractiveGestureOptions = S->FInteractiveGestureOptions;
    return;
  }
  inherited::Assign(Source);
}

void TTouchManager::Create(TControl* AControl) {
  inherited::Create();
  FControl = AControl;
}

bool TTouchManager::IsInteractiveGesturesStored() const {
  // The owning control decides whether the value is stored. Without a control, any nonzero value
  // is.
  return FControl ? FControl->IsTouchPropertyStored(tpInteractiveGestures) : FInteractiveGestures != 0;
}

bool TTouchManager::IsInteractiveGestureOptionsStored() const {
  return FControl ? FControl->IsTouchPropertyStored(tpInteractiveGestureOptions) : FInteractiveGestureOptions != 0;
}

void TTouchManager::Published(TPropertyTable& P) {
  P.Property(u"InteractiveGestures", &TTouchManager::InteractiveGestures, &TTouchManager::SetInteractiveGestures)
      .Stored(&TTouchManager::IsInteractiveGesturesStored);
  P.Property(u"InteractiveGestureOptions", &TTouchManager::InteractiveGestureOptions,
             &TTouchManager::SetInteractiveGestureOptions)
      .Stored(&TTouchManager::IsInteractiveGestureOptionsStored);
}

// ---------------------------------------------------------------------------
// TControl
NV_MESSAGE_MAP(TControl) {
  // Dispatch looks a message up here by number. WndProc runs before that and may change the
  // number, so a double-click can arrive at the handler for a plain press.
  M.On<&TControl::WMLButtonDown>(WM_LBUTTONDOWN);
  M.On<&TControl::WMLButtonDblClk>(WM_LBUTTONDBLCLK);
  M.On<&TControl::WMRButtonDown>(WM_RBUTTONDOWN);
  M.On<&TControl::WMRButtonDblClk>(WM_RBUTTONDBLCLK);
  M.On<&TControl::WMMButtonDown>(WM_MBUTTONDOWN);
  M.On<&TControl::WMMButtonDblClk>(WM_MBUTTONDBLCLK);
  M.On<&TControl::WMMouseMove>(WM_MOUSEMOVE);
  M.On<&TControl::WMLButtonUp>(WM_LBUTTONUP);
  M.On<&TControl::WMRButtonUp>(WM_RBUTTONUP);
  M.On<&TControl::WMMButtonUp>(WM_MBUTTONUP);
  M.On<&TControl::WMMouseWheel>(WM_MOUSEWHEEL);
  M.On<&TControl::WMCancelMode>(WM_CANCELMODE);
  M.On<&TControl::WMWindowPosChanged>(WM_WINDOWPOSCHANGED);
  M.On<&TControl::WMContextMenu>(WM_CONTEXTMENU);
  M.On<&TControl::CMVisibleChanged>(CM_VISIBLECHANGED);
  M.On<&TControl::CMEnabledChanged>(CM_ENABLEDCHANGED);
  M.On<&TControl::CMFontChanged>(CM_FONTCHANGED);
  M.On<&TControl::CMColorChanged>(CM_COLORCHANGED);
  M.On<&TControl::CMParentFontChanged>(CM_PARENTFONTCHANGED);
  M.On<&TControl::CMParentColorChanged>(CM_PARENTCOLORCHANGED);
  M.On<&TControl::CMParentShowHintChanged>(CM_PARENTSHOWHINTCHANGED);
  M.On<&TControl::CMParentBiDiModeChanged>(CM_PARENTBIDIMODECHANGED);
  M.On<&TControl::CMParentCtl3DChanged>(CM_PARENTCTL3DCHANGED);
  M.On<&TControl::CMHitTest>(CM_HITTEST);
  M.On<&TControl::CMMouseEnter>(CM_MOUSEENTER);
  M.On<&TControl::CMMouseLeave>(CM_MOUSELEAVE);
  M.On<&TControl::CMMouseWheel>(CM_MOUSEWHEEL);
  M.On<&TControl::CMHintShow>(CM_HINTSHOW);
  M.On<&TControl::CMDesignHitTest>(CM_DESIGNHITTEST);
  M.On<&TControl::CMGesture>(CM_GESTURE);
}

void TControl::Create(TComponent* AOwner) {
  inherited::Create(AOwner);
  // Perform sends messages through this route, so replacing WindowProc lets other code see them
  // before WndProc does.
  WindowProc = TWndMethod(this, &TControl::WndProc);
  FControlStyle = {csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks, csGestures};
  FFont = New<TFont>();
  FFont->SetOwner(this);
  FFont->OnChange = TNotifyEvent(this, &TControl::FontChanged);
  FMargins = New<TMargins>(this);
  FMargins->OnChange = TNotifyEvent(this, &TControl::MarginsChanged);
  // CheckNewSize reads the constraints without a null test, so they must exist before the first
  // SetBounds. A derived Create therefore calls the inherited one before it sets its size.
  FConstraints = New<TSizeConstraints>(this);
  FConstraints->OnChange = TNotifyEvent(this, &TControl::ConstraintsChanged);
  FTouch = New<TTouchManager>(this);
}

void TControl::BeforeDestruction() {
  inherited::BeforeDestruction();
  if (Application) Application->ControlDestroyed(this);
}

void TControl::Destroy() {
  if (Application) Application->ControlDestroyed(this);
  // Mouse messages would otherwise keep going to a control that is being destroyed.
  if (GetCaptureControl() == this) SetCaptureControl(nullptr);
  // Leaves the parent while the font, margins and constraints still exist, since the removal may
  // run code that uses them.
  if (FParent) FParent->RemoveControl(this);
  FreeAndNil(FActionLink);
  FreeAndNil(FTouch);
  FreeAndNil(FConstraints);
  FreeAndNil(FMargins);
  FreeAndNil(FFont);
  inherited::Destroy();
}

// --- messages ---------------------------------------------------------------
LRESULT TControl::Perform(Cardinal Msg, WPARAM WParam, LPARAM LParam) {
  // Sends a message straight to this control without the Windows queue, so it also works for
  // controls that have no window. The return value is whatever the handlers left in Result, 0 if
  // none set it.
  TMessage Message;
  Message.Msg = Msg;
  Message.WParam = WParam;
  Message.LParam = LParam;
  Message.Result = 0;
  // Read afresh: a handler may have replaced the route meanwhile.
  TWndMethod Route = WindowProc;
  if (Route) Route(Message);
  else WndProc(Message);
  return Message.Result;
}

// Looks for a handler starting at the object's actual class; a message that no class handles goes
// to DefaultHandler.
void TControl::Dispatch(TMessage& Message) {
  if (!nv::DispatchMessageFrom(this, ClassType(), Message)) DefaultHandler(Message);
}

// Starts the lookup at From instead of the actual class, which is how a handler passes a message
// on to an ancestor without reaching itself again.
void TControl::InheritedDispatch(TClass From, TMessage& Message) {
  if (!nv::DispatchMessageFrom(this, From, Message)) DefaultHandler(Message);
}

// Keeps the text of a control in FText and answers the three text messages from it. GetText and
// SetText work only through these messages, so a class that keeps its text elsewhere needs to
// answer them itself.
void TControl::DefaultHandler(TMessage& Message) {
  switch (Message.Msg) {
    case WM_GETTEXT: {
      auto& M = reinterpret_cast<TWMGetText&>(Message);
      if (!M.Text || M.TextMax == 0) {
        Message.Result = 0;
        break;
      }
      // TextMax counts the terminating null. With TextMax 5 the text "Caption" is cut to "Capt",
      // and the result is 4.
      size_t N = std::min<size_t>(FText.size(), M.TextMax - 1);
      for (size_t I = 0; I < N; ++I) M.Text[I] = wchar_t(FText[I]);
      M.Text[N] = 0;
      Message.Result = LRESULT(N);
      break;
    }
    case WM_GETTEXTLENGTH:
      Message.Result = LRESULT(FText.size());
      break;
    case WM_SETTEXT: {
      auto& M = reinterpret_cast<TWMSetText&>(Message);
      // A null text pointer leaves the text empty.
      FText.clear();
      if (M.Text)
        for (const wchar_t* P = M.Text; *P; ++P) FText += Char(*P);
      Message.Result = 1;
      break;
    }
    default:
      break;
  }
}

// Updates the mouse state before the handlers see the message. Press and release work as a pair:
// the press sets csClicked here and WMLButtonUp uses it up.
void TControl::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // A control that does not want double-clicks gets a second plain press. The number is
      // changed before Dispatch, so WMLButtonDown is the handler that runs.
      if (!FControlStyle.Contains(csDoubleClicks) && Message.Msg == WM_LBUTTONDBLCLK)
        Message.Msg = WM_LBUTTONDOWN;
      // Capture makes the release arrive here even when the mouse has left the control by then.
      if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
      if (FControlStyle.Contains(csClickEvents)) FControlState += csClicked;
      FControlState += csLButtonDown;
      break;
    case WM_RBUTTONDBLCLK:
      if (!FControlStyle.Contains(csDoubleClicks)) Message.Msg = WM_RBUTTONDOWN;
      break;
    case WM_MBUTTONDBLCLK:
      if (!FControlStyle.Contains(csDoubleClicks)) Message.Msg = WM_MBUTTONDOWN;
      break;
    case WM_LBUTTONUP:
      // Only the button flag goes here. csClicked must survive until WMLButtonUp, which runs in
      // the Dispatch below and needs it to decide on the click.
      FControlState -= csLButtonDown;
      break;
    case WM_MOUSEMOVE:
      if (Application) Application->HintMouseMessage(this, Message);
      break;
    default:
      break;
  }
  Dispatch(Message);
}

// --- geometry -----------------------------------------------------------------
void TControl::SetParent(TWinControl* AParent) {
  if (FParent == AParent) return;
  if (AParent == this) throw EInvalidOperation(SControlParentSetToSelf);
  // FParent is not assigned here; that is left to the old parent's RemoveControl and the new
  // parent's InsertControl. Passing nullptr just takes the control out of its parent.
  if (FParent) FParent->RemoveControl(this);
  if (AParent) AParent->InsertControl(this);
}

bool TControl::CheckNewSize(Integer& NewWidth, Integer& NewHeight) {
  // Works on copies, so a refused size leaves the caller's values as they were.
  Integer W = NewWidth, H = NewHeight;
  if (!CanResize(W, H)) return false;
  // The constraints, as OnConstrainedResize may adjust them for this size.
  Integer MinW = FConstraints->MinWidth(), MinH = FConstraints->MinHeight();
  Integer MaxW = FConstraints->MaxWidth(), MaxH = FConstraints->MaxHeight();
  ConstrainedResize(MinW, MinH, MaxW, MaxH);
  // The maximum is applied after the minimum and wins if a handler makes them conflict: with
  // minimum 100 and maximum 80, a width of 50 goes to 100 and then to 80.
  if (MinW > 0 && W < MinW) W = MinW;
  if (MaxW > 0 && W > MaxW) W = MaxW;
  if (MinH > 0 && H < MinH) H = MinH;
  if (MaxH > 0 && H > MaxH) H = MaxH;
  // Automatic sizing comes after the limits, so the size it sets is the final one. It waits while
  // loading.
  if (FAutoSize && !FComponentState.Contains(csLoading)) CanAutoSize(W, H);
  NewWidth = W;
  NewHeight = H;
  return true;
}

void TControl::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  if (!CheckNewSize(AWidth, AHeight)) return;
  // Nothing is painted or reported for unchanged bounds. AdjustSize and ConstraintsChanged rely on
  // this: they pass the present bounds, and only a size altered by CheckNewSize gets past this
  // line.
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  // The area being left must be invalidated while the fields still describe it, and as not opaque,
  // so that the parent's background is erased there. The second Invalidate below covers the new
  // area.
  InvalidateControl(FVisible, false);
  bool Sized = AWidth != FWidth || AHeight != FHeight;
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  // Taken before RequestAlign, so that the parent's layout starts from the new place instead of
  // returning the control to the old one.
  UpdateAnchorRules();
  Invalidate();
  // LParam is 0 here, so a handler must not expect a WINDOWPOS structure behind it.
  Perform(WM_WINDOWPOSCHANGED, 0, 0);
  RequestAlign();
  if (Sized && !FComponentState.Contains(csLoading)) Resize();
}

TRect TControl::GetClientRect() { return Rect(0, 0, FWidth, FHeight); }

void TControl::SetClientSize(Integer W, Integer H) {
  TRect R = GetClientRect();
  // Adds the difference between the outer and the client size. With a width of 200 and a client
  // width of 184, asking for 300 sets the width to 316.
  SetBounds(FLeft, FTop, FWidth - RectWidth(R) + W, FHeight - RectHeight(R) + H);
}

TPoint TControl::ClientOrigin() {
  if (!FParent) throw EInvalidOperation(SParentRequired, {Name()});
  // Climbs through the parents, each adding its own offset; a control without a parent has no
  // place on the screen and raises an error.
  TPoint P = FParent->ClientOrigin();
  return Point(P.X + FLeft, P.Y + FTop);
}

TPoint TControl::ClientToScreen(const TPoint& P) {
  TPoint O = ClientOrigin();
  return Point(P.X + O.X, P.Y + O.Y);
}

TPoint TControl::ScreenToClient(const TPoint& P) {
  TPoint O = ClientOrigin();
  return Point(P.X - O.X, P.Y - O.Y);
}

TPoint TControl::ClientToParent(const TPoint& P, TWinControl* AParent) {
  if (!AParent) AParent = FParent;
  if (!AParent) throw EInvalidOperation(SParentRequired, {Name()});
  TPoint R = P;
  // Adds up the offsets until AParent is reached. A point at X 5 in a control at Left 10, in a
  // panel at Left 20, gives 35 in the panel's parent. If AParent is not among the ancestors, the
  // climb runs out of parents and raises an error.
  for (TControl* C = this; C != AParent; C = C->FParent) {
    if (!C->FParent) throw EInvalidOperation(SParentRequired, {Name()});
    R.X += C->FLeft;
    R.Y += C->FTop;
  }
  return R;
}

TPoint TControl::ParentToClient(const TPoint& P, TWinControl* AParent) {
  // Converting the origin gives the total offset, and subtracting it reverses ClientToParent.
  TPoint Zero = ClientToParent(Point(0, 0), AParent);
  return Point(P.X - Zero.X, P.Y - Zero.Y);
}

// --- layout -------------------------------------------------------------------
void TControl::LaidOutChanged(bool Was) {
  // Keeps the parent's count of laid-out children in step when one property changes. Was has to be
  // read from LaidOut() before the change, or the difference is lost.
  if (FParent && Was != LaidOut()) FParent->FLaidOutCount += Was ? -1 : 1;
}

void TControl::SetAlign(TAlign V) {
  if (FAlign == V) return;
  TAlign Old = FAlign;
  const bool Was = LaidOut();
  FAlign = V;
  // Changing Align replaces the anchors with the set that fits it, and anchors set earlier are
  // lost. Values not listed below get left and top.
  FAnchors = {akLeft, akTop};
  if (V == alTop) FAnchors = {akLeft, akTop, akRight};
  else if (V == alBottom) FAnchors = {akLeft, akRight, akBottom};
  else if (V == alLeft) FAnchors = {akLeft, akTop, akBottom};
  else if (V == alRight) FAnchors = {akRight, akTop, akBottom};
  else if (V == alClient) FAnchors = {akLeft, akTop, akRight, akBottom};
  LaidOutChanged(Was);
  // A control released from alignment takes the place it has now as the base for its anchors.
  if (!FComponentState.Contains(csLoading) && Old != alNone && V == alNone) UpdateAnchorRules();
  RequestAlign();
}

void TControl::SetAnchors(TAnchors V) {
  if (FAnchors == V) return;
  const bool Was = LaidOut();
  FAnchors = V;
  LaidOutChanged(Was);
  // A plain child's rules are taken afresh once it is anchored: a layout
  // pass under way leaves them to its next step.
  if (!Was && FParent && FParent->FRealigning) FAnchorsValid = false;
  if (!FComponentState.Contains(csLoading)) UpdateAnchorRules();
}

void TControl::SetAlignWithMargins(bool V) {
  if (FAlignWithMargins == V) return;
  FAlignWithMargins = V;
  RequestAlign();
}

void TControl::MarginsChanged(TObject*) {
  // Margins count in the layout only while AlignWithMargins is on, so otherwise no pass is needed.
  if (FAlignWithMargins) RequestAlign();
}

// Passing the present bounds runs them through CheckNewSize, which applies the new limits.
void TControl::ConstraintsChanged(TObject*) { SetBounds(FLeft, FTop, FWidth, FHeight); }

void TControl::SetAutoSize(bool V) {
  if (FAutoSize == V) return;
  FAutoSize = V;
  if (V) AdjustSize();
}

void TControl::AdjustSize() {
  if (!FComponentState.Contains(csLoading)) SetBounds(FLeft, FTop, FWidth, FHeight);
}

// Leaves the size as it is. CheckNewSize uses the arguments and does not look at the result, so a
// derived class refuses by not changing them.
bool TControl::CanAutoSize(Integer&, Integer&) { return true; }

bool TControl::CanResize(Integer& NewWidth, Integer& NewHeight) {
  bool Result = true;
  // The handler can refuse through Result or replace the size; a replaced size still goes through
  // the constraints in CheckNewSize.
  if (OnCanResize) OnCanResize(this, NewWidth, NewHeight, Result);
  return Result;
}

void TControl::ConstrainedResize(Integer& MinWidth, Integer& MinHeight, Integer& MaxWidth, Integer& MaxHeight) {
  if (OnConstrainedResize) OnConstrainedResize(this, MinWidth, MinHeight, MaxWidth, MaxHeight);
}

void TControl::RequestAlign() {
  if (FParent) FParent->AlignControl(this);
}

void TControl::Resize() {
  if (OnResize) OnResize(this);
}

void TControl::UpdateAnchorRules() {
  // Moves made by the parent's own layout pass must not become the new base, or the rounding of
  // each pass would add up. While loading, the rules are marked invalid, so AnchorToParent records
  // them later.
  if (!FParent || FComponentState.Contains(csLoading) || FParent->FRealigning) {
    if (FComponentState.Contains(csLoading)) FAnchorsValid = false;
    return;
  }
  TRect R = FParent->GetClientRect();
  FAnchorBounds = BoundsRect();
  FAnchorParentSize = Point(RectWidth(R), RectHeight(R));
  FAnchorsValid = true;
}

void TControl::AnchorToParent(Integer PW, Integer PH) {
  // With no valid base there is nothing to compare with, so the first call records the present
  // bounds and parent size and moves nothing.
  if (!FAnchorsValid) {
    FAnchorBounds = BoundsRect();
    FAnchorParentSize = Point(PW, PH);
    FAnchorsValid = true;
    return;
  }
  // Works from the recorded bounds, not the current ones. Say the parent grows from 200 to 300 and
  // the control has Left 10 and Width 60. Anchored left and right, its width becomes 160; right
  // only, its left becomes 110; with neither, its centre goes from 40 to 60 and its left to 30.
  Integer DX = PW - FAnchorParentSize.X, DY = PH - FAnchorParentSize.Y;
  Integer L = FAnchorBounds.Left, T = FAnchorBounds.Top;
  Integer W = RectWidth(FAnchorBounds), H = RectHeight(FAnchorBounds);
  if (FAnchors.Contains(akRight)) {
    if (FAnchors.Contains(akLeft)) W += DX;
    else L += DX;
  } else if (!FAnchors.Contains(akLeft) && FAnchorParentSize.X > 0) {
    // Neither edge: the centre keeps its proportional place.
    L = MulDiv(L + W / 2, PW, FAnchorParentSize.X) - W / 2;
  }
  if (FAnchors.Contains(akBottom)) {
    if (FAnchors.Contains(akTop)) H += DY;
    else T += DY;
  } else if (!FAnchors.Contains(akTop) && FAnchorParentSize.Y > 0) {
    // The same rule as for the horizontal centre. The test for a positive old height keeps MulDiv
    // from dividing by 0.
    T = MulDiv(T + H / 2, PH, FAnchorParentSize.Y) - H / 2;
  }
  // A parent that shrinks by more than the control's size would give a negative width: 60 less 100
  // is -40, which becomes 0.
  if (W < 0) W = 0;
  if (H < 0) H = 0;
  SetBounds(L, T, W, H);
}

// --- state ---------------------------------------------------------------------
void TControl::SetVisible(bool V) {
  if (FVisible == V) return;
  VisibleChanging();
  FVisible = V;
  // FVisible has already changed at this point. CMVisibleChanged therefore invalidates the area
  // without testing it, or a control just hidden would stay on the screen.
  Perform(CM_VISIBLECHANGED, WPARAM(V), 0);
  RequestAlign();
}

void TControl::SetEnabled(bool V) {
  if (FEnabled == V) return;
  FEnabled = V;
  Perform(CM_ENABLEDCHANGED, 0, 0);
}

void TControl::SetColor(TColor V) {
  if (FColor != V) {
    FColor = V;
    // Setting a colour ends following the parent, even when the colour is the same. The flag is
    // cleared before the message, so handlers see the final state.
    FParentColor = false;
    Perform(CM_COLORCHANGED, 0, 0);
  } else {
    FParentColor = false;
  }
}

void TControl::SetParentColor(bool V) {
  if (FParentColor == V) return;
  FParentColor = V;
  // Picks up the parent's colour at once by sending itself the message a parent change would
  // bring. During reading this is put off until ReadState has all the properties.
  if (FParent && V && !FComponentState.Contains(csReading)) Perform(CM_PARENTCOLORCHANGED, 0, 0);
}

void TControl::FontChanged(TObject*) {
  // Any change to the font makes it the control's own, except one that CMParentFontChanged is
  // copying from the parent.
  if (!FFontFromParent) FParentFont = false;
  Perform(CM_FONTCHANGED, 0, 0);
}

void TControl::SetParentFont(bool V) {
  if (FParentFont == V) return;
  FParentFont = V;
  if (FParent && V && !FComponentState.Contains(csReading)) Perform(CM_PARENTFONTCHANGED, 0, 0);
}

void TControl::SetCtl3D(bool V) {
  // Clears the parent flag before the comparison, so setting the same value still detaches the
  // control from its parent.
  FParentCtl3D = false;
  if (FCtl3D == V) return;
  FCtl3D = V;
  Perform(CM_CTL3DCHANGED, 0, 0);
}

void TControl::SetParentCtl3D(bool V) {
  if (FParentCtl3D == V) return;
  FParentCtl3D = V;
  if (FParent && V && !FComponentState.Contains(csReading)) Perform(CM_PARENTCTL3DCHANGED, 0, 0);
}

void TControl::SetCursor(TCursor V) {
  if (FCursor == V) return;
  FCursor = V;
  Perform(CM_CURSORCHANGED, 0, 0);
}

void TControl::SetShowHint(bool V) {
  FParentShowHint = false;
  if (FShowHint == V) return;
  FShowHint = V;
  Perform(CM_SHOWHINTCHANGED, 0, 0);
}

void TControl::SetParentShowHint(bool V) {
  if (FParentShowHint == V) return;
  FParentShowHint = V;
  if (FParent && V && !FComponentState.Contains(csReading)) Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
}

void TControl::SetPopupMenu(TPopupMenu* V) {
  if (FPopupMenu == V) return;
  // The free notification lets Notification clear the pointer when the menu is destroyed first.
  // The old menu's request is withdrawn, as it no longer matters here.
  if (FPopupMenu) FPopupMenu->RemoveFreeNotification(this);
  FPopupMenu = V;
  if (V) V->FreeNotification(this);
}

String TControl::GetText() {
  Integer Len = Integer(Perform(WM_GETTEXTLENGTH, 0, 0));
  if (Len <= 0) return String();
  std::wstring Buf(size_t(Len) + 1, L'\0');
  // One more than the length leaves room for the terminating null. The count returned is then
  // limited to 0..Len, so a handler that answers the two messages differently cannot push the copy
  // past the buffer.
  Integer Got = Integer(Perform(WM_GETTEXT, WPARAM(Len + 1), LPARAM(Buf.data())));
  if (Got < 0) Got = 0;
  return String(Buf.begin(), Buf.begin() + std::min(Got, Len));
}

void TControl::SetText(const String& V) {
  // Unchanged text sends neither message, so no change is reported for it.
  if (GetText() == V) return;
  std::wstring W(V.begin(), V.end());
  Perform(WM_SETTEXT, 0, LPARAM(W.c_str()));
  Perform(CM_TEXTCHANGED, 0, 0);
}

void TControl::SetName(const String& NewName) {
  String OldName = Name();
  // Decided before the name changes, while the old name can still be compared. Text "Button1" on a
  // control named "Button1" follows the new name, but text "Save" stays. During loading the text
  // is left alone.
  bool ChangeText = FControlStyle.Contains(csSetCaption) && !FComponentState.Contains(csLoading) &&
                    OldName == GetText() && (!Owner() || !Owner()->ComponentState().Contains(csLoading));
  inherited::SetName(NewName);
  if (ChangeText) SetText(NewName);
}

void TControl::SetBiDiMode(TBiDiMode V) {
  FParentBiDiMode = false;
  if (FBiDiMode == V) return;
  FBiDiMode = V;
  Perform(CM_BIDIMODECHANGED, 0, 0);
}

void TControl::SetParentBiDiMode(bool V) {
  if (FParentBiDiMode == V) return;
  FParentBiDiMode = V;
  if (FParent && V && !FComponentState.Contains(csReading)) Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
}

bool TControl::IsRightToLeft() const { return FBiDiMode != bdLeftToRight; }
bool TControl::UseRightToLeftAlignment() const { return FBiDiMode == bdRightToLeft; }
bool TControl::UseRightToLeftReading() const { return FBiDiMode != bdLeftToRight; }
// bdRightToLeftReadingOnly changes only the reading order, so the scroll bar stays on its usual
// side.
bool TControl::UseRightToLeftScrollBar() const {
  return FBiDiMode != bdLeftToRight && FBiDiMode != bdRightToLeftReadingOnly;
}

Cardinal TControl::DrawTextBiDiModeFlags(Cardinal Flags) const {
  Cardinal R = Flags;
  if (UseRightToLeftAlignment()) {
    // Mirrors the alignment: right becomes left, left becomes right, and centred text stays
    // centred. DT_LEFT is 0, so left shows only as the absence of the other two flags.
    if ((R & DT_RIGHT) == DT_RIGHT) R &= ~Cardinal(DT_RIGHT);
    else if ((R & DT_CENTER) == 0) R |= DT_RIGHT;
  }
  R |= DrawTextBiDiModeFlagsReadingOnly();
  return R;
}

Cardinal TControl::DrawTextBiDiModeFlagsReadingOnly() const {
  return UseRightToLeftReading() ? DT_RTLREADING : 0;
}

void TControl::ChangeScale(Integer M, Integer D) {
  if (M == D) return;
  Integer L = FLeft, T = FTop, W = FWidth, H = FHeight;
  if (FScalingFlags.Contains(sfLeft) || FScalingFlags.Empty()) L = MulDiv(L, M, D);
  if (FScalingFlags.Contains(sfTop) || FScalingFlags.Empty()) T = MulDiv(T, M, D);
  if (!FControlStyle.Contains(csFixedWidth)) W = MulDiv(L + W, M, D) - L;
  if (!FControlStyle.Contains(csFixedHeight)) H = MulDiv(T + H, M, D) - T;
  SetBounds(L, T, W, H);
  // Only a font of the control's own is scaled here; a font that follows the parent gets its size
  // from the parent.
  if (!FParentFont) FFont->SetHeight(MulDiv(FFont->Height(), M, D));
  FScalingFlags = {};
}

// --- painting --------------------------------------------------------------------
void TControl::InvalidateControl(bool IsVisible, bool IsOpaque) {
  if (!IsVisible || !FParent || !FParent->HandleAllocated()) return;
  // The control draws in its parent's window, so the rectangle is in the parent's client
  // coordinates. Without a window there is nothing to invalidate.
  RECT R{FLeft, FTop, FLeft + FWidth, FTop + FHeight};
  InvalidateRect(FParent->WindowHandle(), &R, !IsOpaque);
}

void TControl::Invalidate() { InvalidateControl(FVisible, FControlStyle.Contains(csOpaque)); }

void TControl::Update() {
  if (FParent) FParent->Update();
}

void TControl::Repaint() {
  if (!FVisible || !FParent || !FParent->HandleAllocated()) return;
  Invalidate();
  FParent->Update();
}

void TControl::SetZOrder(bool TopMost) {
  if (!FParent) return;
  // The end of the parent's list is the top of the order, index 0 the bottom.
  FParent->SetControlIndex(this, TopMost ? FParent->ControlCount() - 1 : 0);
  Invalidate();
}

HDC TControl::GetDeviceContext(HWND& WindowHandle) {
  if (!FParent) throw EInvalidOperation(SParentRequired, {Name()});
  HDC DC = FParent->GetDeviceContext(WindowHandle);
  // Moves the origin to the control's corner, so drawing starts at 0, 0. The clip rectangle is
  // given in these moved coordinates and has to be set afterwards; it keeps the drawing inside the
  // control.
  SetViewportOrgEx(DC, FLeft, FTop, nullptr);
  IntersectClipRect(DC, 0, 0, FWidth, FHeight);
  return DC;
}

// --- mouse ---------------------------------------------------------------------
void TControl::Click() {
  // A handler of its own runs instead of the action's; otherwise the action.
  auto* A = FActionLink ? dynamic_cast<TContainedAction*>(FActionLink->Action()) : nullptr;
  // ActionChange copies the action's OnExecute into OnClick. An equal handler therefore means that
  // no separate one was set, and the call goes through the action link.
  if (OnClick && A && !(OnClick == A->OnExecute)) OnClick(this);
  else if (FActionLink && FActionLink->Action()) FActionLink->Execute(this);
  else if (OnClick) OnClick(this);
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

bool TControl::MouseCapture() { return GetCaptureControl() == this; }

void TControl::SetMouseCapture(bool V) {
  // Releasing does nothing when another control holds the capture, so it is not taken away from
  // that one.
  if (MouseCapture() == V) return;
  SetCaptureControl(V ? this : nullptr);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::MouseEnter() {
  if (OnMouseEnter) OnMouseEnter(this);
}

void TControl::MouseLeave() {
  if (OnMouseLeave) OnMouseLeave(this);
}

void TControl::DoMouseDown(TWMMouse& Message, TMouseButton Button, TShiftState Shift) {
  if (FControlStyle.Contains(csNoStdEvents)) return;
  // Shift carries what the key flags cannot tell, such as ssDouble, and is added to them.
  MouseDown(Button, KeysToShiftState(Word(Message.Keys)) + Shift, Message.XPos, Message.YPos);
}

void TControl::DoMouseUp(TWMMouse& Message, TMouseButton Button) {
  if (FControlStyle.Contains(csNoStdEvents)) return;
  MouseUp(Button, KeysToShiftState(Word(Message.Keys)), Message.XPos, Message.YPos);
}

void TControl::WMLButtonDown(TWMMouse& Message) {
  SendCancelMode(this);
  InheritedMessage<inherited>(Message);
  // With automatic dragging the press starts the drag and OnMouseDown does not run.
  if (FDragMode == dmAutomatic && FDragKind == dkDrag) {
    BeginAutoDrag();
    return;
  }
  DoMouseDown(Message, mbLeft, {});
}

void TControl::WMLButtonDblClk(TWMMouse& Message) {
  SendCancelMode(this);
  InheritedMessage<inherited>(Message);
  if (FDragMode == dmAutomatic && FDragKind == dkDrag) {
    BeginAutoDrag();
    return;
  }
  // A double-click reports a press with ssDouble first and DblClick after it.
  DoMouseDown(Message, mbLeft, {ssDouble});
  if (FControlStyle.Contains(csDoubleClicks)) DblClick();
}

void TControl::WMRButtonDown(TWMMouse& Message) {
  InheritedMessage<inherited>(Message);
  DoMouseDown(Message, mbRight, {});
}

void TControl::WMRButtonDblClk(TWMMouse& Message) {
  InheritedMessage<inherited>(Message);
  DoMouseDown(Message, mbRight, {ssDouble});
}

void TControl::WMMButtonDown(TWMMouse& Message) {
  InheritedMessage<inherited>(Message);
  DoMouseDown(Message, mbMiddle, {});
}

void TControl::WMMButtonDblClk(TWMMouse& Message) {
  InheritedMessage<inherited>(Message);
  DoMouseDown(Message, mbMiddle, {ssDouble});
}

void TControl::WMMouseMove(TWMMouse& Message) {
  InheritedMessage<inherited>(Message);
  if (!FControlStyle.Contains(csNoStdEvents))
    MouseMove(KeysToShiftState(Word(Message.Keys)), Message.XPos, Message.YPos);
}

void TControl::WMLButtonUp(TWMMouse& Message) {
  InheritedMessage<inherited>(Message);
  if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(false);
  if (FControlState.Contains(csClicked)) {
    // Cleared before Click, so that a handler which processes further messages cannot cause a
    // second click. Click itself runs only if the button was released inside the control, and
    // before OnMouseUp.
    FControlState -= csClicked;
    if (PtInRect(GetClientRect(), Point(Message.XPos, Message.YPos))) Click();
  }
  DoMouseUp(Message, mbLeft);
}

void TControl::WMRButtonUp(TWMMouse& Message) {
  InheritedMessage<inherited>(Message);
  DoMouseUp(Message, mbRight);
}

void TControl::WMMButtonUp(TWMMouse& Message) {
  InheritedMessage<inherited>(Message);
  DoMouseUp(Message, mbMiddle);
}

void TControl::WMMouseWheel(TWMMouseWheel& Message) {
  MouseWheelHandler(reinterpret_cast<TMessage&>(Message));
  // A result of 0 means that nobody used the wheel, so the message goes on to the inherited
  // handling.
  if (Message.Result == 0) InheritedMessage<inherited>(Message);
}

void TControl::MouseWheelHandler(TMessage& Message) {
  TCustomForm* Form = GetParentForm(this);
  // A control inside a form hands the wheel to the form first. The form itself, or a control
  // without one, turns it into CM_MOUSEWHEEL.
  if (Form && Form != static_cast<TControl*>(this)) {
    Form->MouseWheelHandler(Message);
    return;
  }
  Message.Result = Perform(CM_MOUSEWHEEL, Message.WParam, Message.LParam);
}

void TControl::CMMouseWheel(TMessage& Message) {
  TShiftState Shift = KeysToShiftState(Word(LOWORD(Message.WParam)));
  // The signed cast matters: the high word 0xFF88 means -120, a turn towards the user. The
  // coordinates below are signed as well, since a screen left of the main one has negative
  // positions.
  Integer Delta = SmallInt(HIWORD(Message.WParam));
  TPoint P = Point(SmallInt(LOWORD(Message.LParam)), SmallInt(HIWORD(Message.LParam)));
  if (DoMouseWheel(Shift, Delta, P)) {
    Message.Result = 1;
    return;
  }
  // An unused wheel message climbs from parent to parent until one handles it; at the top the
  // result is 0.
  Message.Result = FParent ? FParent->Perform(CM_MOUSEWHEEL, Message.WParam, Message.LParam) : 0;
}

bool TControl::DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) {
  bool Handled = false;
  if (OnMouseWheel) OnMouseWheel(this, Shift, WheelDelta, MousePos, Handled);
  // The up and down events run only if the general event did not handle the turn. A delta of 0
  // runs neither.
  if (!Handled) {
    if (WheelDelta < 0) Handled = DoMouseWheelDown(Shift, MousePos);
    else if (WheelDelta > 0) Handled = DoMouseWheelUp(Shift, MousePos);
  }
  return Handled;
}

bool TControl::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
  bool Handled = false;
  if (OnMouseWheelDown) OnMouseWheelDown(this, Shift, MousePos, Handled);
  return Handled;
}

bool TControl::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
  bool Handled = false;
  if (OnMouseWheelUp) OnMouseWheelUp(this, Shift, MousePos, Handled);
  return Handled;
}

void TControl::WMCancelMode(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  if (MouseCapture()) {
    SetMouseCapture(false);
    // The press is over without a release, so csClicked goes too; otherwise a later release could
    // still count as a click.
    if (FControlState.Contains(csLButtonDown)) {
      FControlState -= csLButtonDown;
      FControlState -= csClicked;
    }
  }
}

void TControl::WMWindowPosChanged(TWMWindowPosChanged& Message) {
  InheritedMessage<inherited>(Message);
}

bool TControl::IsTouchStored() const {
  auto* Self = const_cast<TControl*>(this);
  return Self->IsTouchPropertyStored(tpInteractiveGestures) || Self->IsTouchPropertyStored(tpInteractiveGestureOptions);
}

bool TControl::IsTouchPropertyStored(TTouchProperty AProperty) {
  return AProperty == tpInteractiveGestures ? FTouch->InteractiveGestures() != 0
                                            : FTouch->InteractiveGestureOptions() != 0;
}

void TControl::DoContextPopup(TPoint MousePos, bool& Handled) {
  if (OnContextPopup) OnContextPopup(this, MousePos, Handled);
}

void TControl::WMContextMenu(TWMContextMenu& Message) {
  // A nonzero result means that the message has already been dealt with.
  if (Message.Result != 0) return;
  TPoint Pt = Point(Message.XPos, Message.YPos);
  TPoint Client = Pt;
  // A position of -1, -1 means the menu was asked for from the keyboard. The handler gets it
  // unconverted and can tell the two cases apart.
  if (!(Pt.X == -1 && Pt.Y == -1)) Client = ScreenToClient(Pt);
  bool Handled = false;
  DoContextPopup(Client, Handled);
  Message.Result = Handled ? 1 : 0;
  if (Handled) return;
  TPopupMenu* Menu = GetPopupMenu();
  if (Menu && Menu->AutoPopup()) {
    SendCancelMode(nullptr);
    Menu->SetPopupComponent(this);
    // A menu opened from the keyboard appears at the control's top left corner, as there is no
    // mouse position to use.
    if (Pt.X == -1 && Pt.Y == -1) Pt = ClientToScreen(Point(0, 0));
    Menu->Popup(Pt.X, Pt.Y);
    Message.Result = 1;
  }
  if (Message.Result == 0) InheritedMessage<inherited>(Message);
}

void TControl::SendCancelMode(TControl* Sender) {
  // Finds the nearest form, starting with the control itself; outside a form nothing is sent.
  TControl* C = this;
  while (C && !C->Is<TCustomForm>()) C = C->FParent;
  if (C) static_cast<TCustomForm*>(C)->SendCancelMode(Sender);
}

// --- CM_ handlers ----------------------------------------------------------------
void TControl::CMVisibleChanged(TMessage&) { InvalidateControl(true, FVisible && FControlStyle.Contains(csOpaque)); }

void TControl::CMEnabledChanged(TMessage&) { Invalidate(); }

void TControl::CMFontChanged(TMessage&) { Invalidate(); }

void TControl::CMColorChanged(TMessage&) { Invalidate(); }

void TControl::CMParentFontChanged(TMessage& Message) {
  if (!FParentFont) return;
  // Tells FontChanged that the change comes from the parent, so it keeps FParentFont. The cleanup
  // resets the flag even if copying the font throws.
  FFontFromParent = true;
  {
    TFinally Cleanup([&] { FFontFromParent = false; });
    // With a nonzero WParam the sender supplies the font in LParam; otherwise the parent is asked.
    if (Message.WParam != 0) FFont->Assign(reinterpret_cast<TFont*>(Message.LParam));
    else if (FParent) FFont->Assign(FParent->Font());
  }
  FParentFont = true;
}

void TControl::CMParentColorChanged(TMessage& Message) {
  if (!FParentColor) return;
  if (Message.WParam != 0) SetColor(TColor(Message.LParam));
  else if (FParent) SetColor(FParent->Color());
  // SetColor has just cleared the flag as if the colour were the control's own, so it is set
  // again. The handlers for hints, reading direction and Ctl3D end the same way.
  FParentColor = true;
}

void TControl::CMParentShowHintChanged(TMessage&) {
  if (!FParentShowHint || !FParent) return;
  SetShowHint(FParent->ShowHint());
  FParentShowHint = true;
}

void TControl::CMParentBiDiModeChanged(TMessage&) {
  if (!FParentBiDiMode || !FParent) return;
  SetBiDiMode(FParent->BiDiMode());
  FParentBiDiMode = true;
}

void TControl::CMParentCtl3DChanged(TMessage&) {
  if (!FParentCtl3D || !FParent) return;
  SetCtl3D(FParent->Ctl3D());
  FParentCtl3D = true;
}

void TControl::CMHitTest(TCMHitTest& Message) { Message.Result = 1; }

void TControl::CMGesture(TMessage& Message) {
  bool Handled = false;
  // LParam points to the gesture data; with none the gesture counts as not handled.
  if (Message.LParam) DoGesture(*reinterpret_cast<const TGestureEventInfo*>(Message.LParam), Handled);
  Message.Result = Handled ? 1 : 0;
}

void TControl::DoGetGestureOptions(TInteractiveGestures& Gestures, TInteractiveGestureOptions& Options) {
  Gestures = TInteractiveGestures::FromBits(UInt64(FTouch->InteractiveGestures()));
  Options = TInteractiveGestureOptions::FromBits(UInt64(FTouch->InteractiveGestureOptions()));
}

void TControl::CMDesignHitTest(TMessage& Message) { Message.Result = 0; }

void TControl::CMMouseEnter(TCMMouseEnterLeave& Message) {
  // The parent hears first: the control's own event may free it.
  if (FParent) FParent->Perform(CM_MOUSEENTER, 0, LPARAM(Message.Control ? Message.Control : this));
  // An empty Control field means that the mouse entered this control itself. When passed up it
  // names the child, so parents are told but do not run their own enter event.
  if (!Message.Control) {
    FMouseInClient = true;
    MouseEnter();
  }
}

void TControl::CMMouseLeave(TCMMouseEnterLeave& Message) {
  // The parent hears first: the control's own event may free it.
  if (FParent) FParent->Perform(CM_MOUSELEAVE, 0, LPARAM(Message.Control ? Message.Control : this));
  if (!Message.Control) {
    FMouseInClient = false;
    MouseLeave();
  }
}

void TControl::CMHintShow(TCMHintShow& Message) {
  // A result of 1 keeps the hint from showing; the action link may also change the text on the
  // way.
  if (FActionLink && Message.HintInfo && !FActionLink->DoShowHint(Message.HintInfo->HintStr))
    Message.Result = 1;
}

// --- drag ----------------------------------------------------------------------
void TControl::DoStartDrag(TDragObject*& DragObject) {
  if (OnStartDrag) OnStartDrag(this, DragObject);
}

void TControl::DoStartDock(TDragObject*& DragObject) {
  if (OnStartDock) OnStartDock(this, DragObject);
}

void TControl::DoEndDrag(TObject* Target, Integer X, Integer Y) {
  if (OnEndDrag) OnEndDrag(this, Target, X, Y);
}

void TControl::DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept) {
  // Without a handler the drop is refused. With one, Accept starts as true, so a handler that
  // leaves it alone accepts.
  Accept = bool(OnDragOver);
  if (Accept) OnDragOver(this, Source, X, Y, State, Accept);
}

void TControl::DragDrop(TObject* Source, Integer X, Integer Y) {
  if (OnDragDrop) OnDragDrop(this, Source, X, Y);
}

void TControl::BeginAutoDrag() {
  // Without a Mouse object the drag starts at once, with a threshold of 5.
  BeginDrag(Mouse ? Mouse->DragImmediate() : true, Mouse ? Mouse->DragThreshold() : 5);
}

// --- actions -------------------------------------------------------------------
TBasicAction* TControl::Action() const { return FActionLink ? FActionLink->Action() : nullptr; }

TClassRef<TControlActionLink> TControl::GetActionLinkClass() { return ClassOf<TControlActionLink>(); }

void TControl::SetAction(TBasicAction* V) {
  if (!V) {
    // Only the link to the action is freed. The text, hint and other values taken from the action
    // stay.
    FreeAndNil(FActionLink);
    FControlStyle -= csActionClient;
    return;
  }
  FControlStyle += csActionClient;
  // The link class comes from a method, so a derived control can supply its own. An existing link
  // is reused for the next action.
  if (!FActionLink) FActionLink = GetActionLinkClass().Create(this);
  FActionLink->SetAction(V);
  FActionLink->OnChange = TNotifyEvent(this, &TControl::DoActionChange);
  // While loading, values already set on the control are kept; at other times the action's values
  // replace them.
  ActionChange(V, FComponentState.Contains(csLoading));
  V->FreeNotification(this);
}

void TControl::DoActionChange(TObject* Sender) {
  // Ignores notices from any action other than the current one.
  if (FActionLink && Sender == FActionLink->Action()) ActionChange(Sender, false);
}

void TControl::ActionChange(TObject* Sender, bool CheckDefaults) {
  auto* A = dynamic_cast<TCustomAction*>(Sender);
  if (!A) return;
  // With CheckDefaults an action value is taken only where the control still has its default. Text
  // "Store" stays, while empty text or text equal to the name becomes the action's caption.
  // Without CheckDefaults the action replaces all five values.
  if (!CheckDefaults || GetText().empty() || GetText() == Name()) SetText(A->Caption());
  if (!CheckDefaults || FEnabled) SetEnabled(A->Enabled());
  if (!CheckDefaults || FHint.empty()) SetHint(A->Hint());
  if (!CheckDefaults || FVisible) SetVisible(A->Visible());
  if (!CheckDefaults || !OnClick) OnClick = A->OnExecute;
}

void TControl::InitiateAction() {
  if (FActionLink) FActionLink->Update();
}

// --- streaming -------------------------------------------------------------------
TComponent* TControl::GetParentComponent() const { return FParent; }

void TControl::SetParentComponent(TComponent* Value) {
  // Only windowed controls can be parents; any other component is ignored.
  if (auto* W = dynamic_cast<TWinControl*>(Value)) SetParent(W);
}

void TControl::ReadState(TReader* Reader) {
  // During reading the parent setters only store their flags, so the parent's values are fetched
  // after all properties are in.
  WithControlState({csReadingState}, [&] { inherited::ReadState(Reader); });
  // Colour, font and hint follow the parent unless the description set them.
  if (FParent) {
    if (FParentColor) Perform(CM_PARENTCOLORCHANGED, 0, 0);
    if (FParentFont) Perform(CM_PARENTFONTCHANGED, 0, 0);
    if (FParentShowHint) Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
    if (FParentBiDiMode) Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
  }
}

void TControl::Loaded() {
  inherited::Loaded();
  // Runs again after loading, because the action may have received its own properties only after
  // it was assigned here. Values set on the control still win.
  if (FActionLink && FActionLink->Action()) ActionChange(FActionLink->Action(), true);
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FPopupMenu) FPopupMenu = nullptr;
  // The action is being destroyed, so its link has to go before anything calls through it.
  if (FActionLink && AComponent == FActionLink->Action()) SetAction(nullptr);
}

void TControl::Published(TPropertyTable& P) {
  P.Property(u"Left", &TControl::Left, &TControl::SetLeft);
  P.Property(u"Top", &TControl::Top, &TControl::SetTop);
  P.Property(u"Width", &TControl::Width, &TControl::SetWidth);
  P.Property(u"Height", &TControl::Height, &TControl::SetHeight);
  P.Property(u"Align", &TControl::Align, &TControl::SetAlign).SetDefault(alNone);
  P.Property(u"AlignWithMargins", &TControl::AlignWithMargins, &TControl::SetAlignWithMargins).SetDefault(0);
  // SetAlign replaces the anchors, so Align has to be applied before this property for separately
  // chosen anchors to last. The default is given as the bits of the set.
  P.Property(u"Anchors", &TControl::Anchors, &TControl::SetAnchors)
      .SetDefault(Int64(TAnchors{akLeft, akTop}.Bits()));
  P.Property(u"Margins", &TControl::Margins, &TControl::SetMargins);
  P.Property(u"Constraints", &TControl::Constraints, &TControl::SetConstraints);
  P.Property(u"AutoSize", &TControl::AutoSize, &TControl::SetAutoSize).SetDefault(0);
  P.Property(u"Visible", &TControl::Visible, &TControl::SetVisible).SetDefault(1);
  P.Property(u"Enabled", &TControl::Enabled, &TControl::SetEnabled).SetDefault(1);
  P.Property(u"Color", &TControl::Color, &TControl::SetColor)
      .SetIdents(ColorIdents())
      .Stored(&TControl::IsColorStored);
  P.Property(u"ParentColor", &TControl::ParentColor, &TControl::SetParentColor);
  P.Property(u"Font", &TControl::Font, &TControl::SetFont).Stored(&TControl::IsFontStored);
  P.Property(u"ParentFont", &TControl::ParentFont, &TControl::SetParentFont).SetDefault(1);
  P.Property(u"Ctl3D", &TControl::Ctl3D, &TControl::SetCtl3D).SetDefault(1);
  P.Property(u"ParentCtl3D", &TControl::ParentCtl3D, &TControl::SetParentCtl3D).SetDefault(1);
  P.Property(u"Cursor", &TControl::Cursor, &TControl::SetCursor).SetIdents(CursorIdents()).SetDefault(crDefault);
  P.Property(u"Hint", &TControl::Hint, &TControl::SetHint);
  P.Property(u"ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored(&TControl::IsShowHintStored);
  P.Property(u"ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).SetDefault(1);
  P.Property(u"PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
  P.Property(u"BiDiMode", &TControl::BiDiMode, &TControl::SetBiDiMode).SetDefault(bdLeftToRight);
  P.Property(u"ParentBiDiMode", &TControl::ParentBiDiMode, &TControl::SetParentBiDiMode).SetDefault(1);
  P.Property(u"HelpContext", &TControl::HelpContext, &TControl::SetHelpContext).SetDefault(0);
  P.Property(u"DragMode", &TControl::DragMode, &TControl::SetDragMode).SetDefault(dmManual);
  P.Property(u"DragKind", &TControl::DragKind, &TControl::SetDragKind).SetDefault(dkDrag);
  P.Property(u"DragCursor", &TControl::DragCursor, &TControl::SetDragCursor)
      .SetIdents(CursorIdents())
      .SetDefault(crDrag);
  P.Property(u"Touch", &TControl::Touch, &TControl::SetTouch).Stored(&TControl::IsTouchStored);
  P.Property(u"Action", &TControl::Action, &TControl::SetAction);
  // Events are plain fields, so the same member is given for reading and for writing.
  P.Property(u"OnClick", &TControl::OnClick, &TControl::OnClick);
  P.Property(u"OnDblClick", &TControl::OnDblClick, &TControl::OnDblClick);
  P.Property(u"OnMouseDown", &TControl::OnMouseDown, &TControl::OnMouseDown);
  P.Property(u"OnMouseMove", &TControl::OnMouseMove, &TControl::OnMouseMove);
  P.Property(u"OnMouseUp", &TControl::OnMouseUp, &TControl::OnMouseUp);
  P.Property(u"OnMouseEnter", &TControl::OnMouseEnter, &TControl::OnMouseEnter);
  P.Property(u"OnMouseLeave", &TControl::OnMouseLeave, &TControl::OnMouseLeave);
  P.Property(u"OnMouseWheel", &TControl::OnMouseWheel, &TControl::OnMouseWheel);
  P.Property(u"OnMouseWheelDown", &TControl::OnMouseWheelDown, &TControl::OnMouseWheelDown);
  P.Property(u"OnMouseWheelUp", &TControl::OnMouseWheelUp, &TControl::OnMouseWheelUp);
  P.Property(u"OnResize", &TControl::OnResize, &TControl::OnResize);
  P.Property(u"OnCanResize", &TControl::OnCanResize, &TControl::OnCanResize);
  P.Property(u"OnConstrainedResize", &TControl::OnConstrainedResize, &TControl::OnConstrainedResize);
  P.Property(u"OnContextPopup", &TControl::OnContextPopup, &TControl::OnContextPopup);
  P.Property(u"OnDragOver", &TControl::OnDragOver, &TControl::OnDragOver);
  P.Property(u"OnDragDrop", &TControl::OnDragDrop, &TControl::OnDragDrop);
  P.Property(u"OnStartDrag", &TControl::OnStartDrag, &TControl::OnStartDrag);
  P.Property(u"OnEndDrag", &TControl::OnEndDrag, &TControl::OnEndDrag);
  P.Property(u"OnStartDock", &TControl::OnStartDock, &TControl::OnStartDock);
  P.Property(u"OnEndDock", &TControl::OnEndDock, &TControl::OnEndDock);
}

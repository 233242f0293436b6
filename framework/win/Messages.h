// Window messages: the message record and its typed views, the framework's
// private CM_ (control) and CN_ (reflected notification) numbers, and the
// per-class message maps that Dispatch searches.
//
// A class handles messages by declaring a map:
//
//   class TMyControl : public TCustomControl {
//     NV_CLASS(TMyControl, TCustomControl)
//     NV_MESSAGES(TMyControl)
//    protected:
//     void WMSize(TWMSize& Message);
//     void CMTextChanged(TMessage& Message);
//   };
//   // in the .cpp:
//   NV_MESSAGE_MAP(TMyControl) {
//     M.On<&TMyControl::WMSize>(WM_SIZE);
//     M.On<&TMyControl::CMTextChanged>(CM_TEXTCHANGED);
//   }
//   void TMyControl::WMSize(TWMSize& Message) {
//     InheritedMessage<inherited>(Message);   // the next handler up, else DefaultHandler
//     ...
//   }
#pragma once

#include "Framework.h"
#include "Types.h"

// After the framework: the system headers' A/W macros that collide with
// framework names are dropped (call the W functions by their W names).
#include <windows.h>

#undef MessageBox
#undef RegisterClass
#undef GetObject

// Declared only: the views below hold pointers to these, so their full definitions are not needed
// here.
class TControl;
class TWinControl;
struct THintInfo;

// ---------------------------------------------------------------------------
// The message record. WParam, LParam and Result are pointer-sized.
struct TMessage {
  // Four bytes wide, so on 64-bit Windows four bytes of padding follow before the 8-byte WParam;
  // the record is then 4 + 4 + 8 + 8 + 8 = 32 bytes.
  Cardinal Msg = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  LRESULT Result = 0;

  // These read bits 0 to 15 and 16 to 31; the upper half of a 64-bit parameter is out of their
  // reach. An LParam of 0x00280014 gives 20 and 40. The words are unsigned, so a coordinate of -1
  // reads as 65535: take coordinates from a view with SmallInt fields.
  Word WParamLo() const { return LOWORD(WParam); }
  Word WParamHi() const { return HIWORD(WParam); }
  Word LParamLo() const { return LOWORD(LParam); }
  Word LParamHi() const { return HIWORD(LParam); }
};

using TWndMethod = TEvent<void(TMessage& Message)>;

// Typed views of a TMessage: the same memory under field names. Handlers
// take them by reference; they may alias the record they view.
#define NV_MSG_VIEW struct __attribute__((may_alias))
// MsgFiller lies over the padding after TMessage::Msg, so that the next field of each view starts
// exactly at WParam. The fields after it must fill 8 bytes for WParam and 8 for LParam before
// Result, which is why narrower ones are followed by fillers.
#define NV_MSG_HEAD \
  Cardinal Msg;     \
  Cardinal MsgFiller

// CharCode is the low word of WParam: a virtual key for the key-down and key-up messages, a
// character for the char ones. KeyData is the low half of LParam, with the repeat count, scan code
// and key flags; TCustomButton::CMDialogKey derives the shift state from it.
NV_MSG_VIEW TWMKey {
  NV_MSG_HEAD;
  Word CharCode;
  Word Unused[3];
  Integer KeyData;
  Cardinal KeyDataFiller;
  LRESULT Result;
};
using TWMKeyDown = TWMKey;
using TWMKeyUp = TWMKey;
using TWMChar = TWMKey;
using TWMSysKeyDown = TWMKey;
using TWMSysKeyUp = TWMKey;
using TWMSysChar = TWMKey;
using TCMDialogKey = TWMKey;
using TCMDialogChar = TWMKey;
using TCMWantSpecialKey = TWMKey;

// Laid out as TWMKey up to LParam, which carries a control pointer here instead of key data. The
// pointer fills all 8 bytes, so no filler follows.
NV_MSG_VIEW TCMChildKey {
  NV_MSG_HEAD;
  Word CharCode;
  Word Unused[3];
  TWinControl* Sender;
  LRESULT Result;
};

// The system packs x into the low and y into the high word of LParam. Both are signed here, since
// a captured mouse or a second monitor can give positions left of or above the origin: 0xFFF6
// reads as -10.
NV_MSG_VIEW TWMMouse {
  NV_MSG_HEAD;
  Integer Keys;
  Cardinal KeysFiller;
  SmallInt XPos;
  SmallInt YPos;
  Cardinal PosFiller;
  LRESULT Result;
};
using TWMLButtonDown = TWMMouse;
using TWMLButtonUp = TWMMouse;
using TWMLButtonDblClk = TWMMouse;
using TWMRButtonDown = TWMMouse;
using TWMRButtonUp = TWMMouse;
using TWMRButtonDblClk = TWMMouse;
using TWMMButtonDown = TWMMouse;
using TWMMButtonUp = TWMMouse;
using TWMMButtonDblClk = TWMMouse;
using TWMMouseMove = TWMMouse;
using TWMNCHitTest = TWMMouse;  // XPos, YPos in screen coordinates
using TWMContextMenu = TWMMouse;  // Keys holds the window; (-1, -1) from the keyboard
using TWMMove = TWMMouse;

// The wheel shares WParam with the key flags: those are in the low word, the signed rotation is in
// the high one. A WParam of 0xFF880000 gives Keys 0 and WheelDelta -120, one notch towards the
// user.
NV_MSG_VIEW TWMMouseWheel {
  NV_MSG_HEAD;
  SmallInt Keys;
  SmallInt WheelDelta;
  Cardinal KeysFiller;
  SmallInt XPos;  // screen coordinates
  SmallInt YPos;
  Cardinal PosFiller;
  LRESULT Result;
};

// WM_ERASEBKGND and WM_PRINTCLIENT bring the device context to draw on in WParam; the system
// passes none there with WM_PAINT. The drawing options of WM_PRINTCLIENT arrive in the field
// called Unused.
NV_MSG_VIEW TWMPaint {
  NV_MSG_HEAD;
  HDC DC;
  LPARAM Unused;
  LRESULT Result;
};
using TWMEraseBkgnd = TWMPaint;
using TWMPrintClient = TWMPaint;

// FocusedWnd can be null, when no window had the focus or none is to get it.
NV_MSG_VIEW TWMSetFocus {
  NV_MSG_HEAD;
  HWND FocusedWnd;  // the window that lost (WM_SETFOCUS) or gains (WM_KILLFOCUS) focus
  LPARAM Unused;
  LRESULT Result;
};
using TWMKillFocus = TWMSetFocus;

// TextMax counts characters including the closing null, while Result is the number copied without
// it: a buffer of 6 takes "hello" and answers 5.
NV_MSG_VIEW TWMGetText {
  NV_MSG_HEAD;
  WPARAM TextMax;
  wchar_t* Text;
  LRESULT Result;
};

NV_MSG_VIEW TWMSetText {
  NV_MSG_HEAD;
  WPARAM Unused;
  const wchar_t* Text;
  LRESULT Result;
};

// Ctl is null when the command comes from a menu or an accelerator. NotifyCode alone does not tell
// these from a button, because a menu sends 0 and BN_CLICKED is 0 as well.
NV_MSG_VIEW TWMCommand {
  NV_MSG_HEAD;
  Word ItemID;
  Word NotifyCode;
  Cardinal WParamFiller;
  HWND Ctl;
  LRESULT Result;
};

// NMHdr is often only the head of a larger structure; its code field tells which one, so check the
// code before casting the pointer.
NV_MSG_VIEW TWMNotify {
  NV_MSG_HEAD;
  WPARAM IDCtrl;
  NMHDR* NMHdr;
  LRESULT Result;
};

// itemID in the structure can be -1 for a list without items, drawn just for its focus;
// TCustomListBox::CNDrawItem tests for that before it draws an item.
NV_MSG_VIEW TWMDrawItem {
  NV_MSG_HEAD;
  WPARAM Ctl;
  DRAWITEMSTRUCT* DrawItemStruct;
  LRESULT Result;
};

// The answer goes back through the pointer: the handler writes itemHeight into the sender's
// structure and sets Result to 1, as TCustomListBox::CNMeasureItem does.
NV_MSG_VIEW TWMMeasureItem {
  NV_MSG_HEAD;
  WPARAM IDCtrl;
  MEASUREITEMSTRUCT* MeasureItemStruct;
  LRESULT Result;
};

// Result is the answer here: the handle of the brush that paints the control's background. The
// system does not delete that brush, so its owner must keep it alive and free it.
NV_MSG_VIEW TWMCtlColor {
  NV_MSG_HEAD;
  HDC ChildDC;
  HWND ChildWnd;
  LRESULT Result;
};

// Pos means something only with the thumb codes and has 16 bits: a position of 40000 reads as
// -25536, so long ranges need GetScrollInfo. ScrollBar is null for the window's own bars.
NV_MSG_VIEW TWMScroll {
  NV_MSG_HEAD;
  SmallInt ScrollCode;
  SmallInt Pos;
  Cardinal WParamFiller;
  HWND ScrollBar;
  LRESULT Result;
};

// MsgP is null when the system asks in general and not about one key. Result is a set of DLGC_
// bits, so a handler that calls the inherited one first can add or remove single bits, as
// TCustomMemo does.
NV_MSG_VIEW TWMGetDlgCode {
  NV_MSG_HEAD;
  WPARAM Unused;
  MSG* MsgP;
  LRESULT Result;
};

// Width and Height are those of the client area, not of the whole window.
NV_MSG_VIEW TWMSize {
  NV_MSG_HEAD;
  WPARAM SizeType;
  Word Width;
  Word Height;
  Cardinal LParamFiller;
  LRESULT Result;
};

// During WM_WINDOWPOSCHANGING the handler may write to the structure and so alter the move or size
// to come; at WM_WINDOWPOSCHANGED it has already happened.
NV_MSG_VIEW TWMWindowPosMsg {
  NV_MSG_HEAD;
  WPARAM Unused;
  WINDOWPOS* WindowPos;
  LRESULT Result;
};
using TWMWindowPosChanged = TWMWindowPosMsg;
using TWMWindowPosChanging = TWMWindowPosMsg;

// HitTest is signed because some hit-test codes are negative, such as HTERROR (-2). A nonzero
// Result ends the search for a cursor.
NV_MSG_VIEW TWMSetCursor {
  NV_MSG_HEAD;
  HWND CursorWnd;
  SmallInt HitTest;
  Word MouseMsg;
  Cardinal LParamFiller;
  LRESULT Result;
};

NV_MSG_VIEW TWMActivate {
  NV_MSG_HEAD;
  Word Active;  // WA_INACTIVE, WA_ACTIVE, WA_CLICKACTIVE
  Word Minimized;
  Cardinal WParamFiller;
  HWND ActiveWindow;
  LRESULT Result;
};

// When Active is 0, Result decides: nonzero lets the caption change to inactive, 0 prevents it.
NV_MSG_VIEW TWMNCActivate {
  NV_MSG_HEAD;
  WPARAM Active;  // nonzero: the caption is drawn active
  LPARAM Unused;
  LRESULT Result;
};

// The system uses the low four bits of CmdType itself. Mask them off before comparing: 0xF012 &
// 0xFFF0 is 0xF010, SC_MOVE.
NV_MSG_VIEW TWMSysCommand {
  NV_MSG_HEAD;
  WPARAM CmdType;
  SmallInt XPos;
  SmallInt YPos;
  Cardinal LParamFiller;
  LRESULT Result;
};

NV_MSG_VIEW TWMTimer {
  NV_MSG_HEAD;
  WPARAM TimerID;
  LPARAM TimerProc;
  LRESULT Result;
};

// HintInfo points to the sender's record, so what a handler changes in it is seen by the sender.
NV_MSG_VIEW TCMHintShow {
  NV_MSG_HEAD;
  WPARAM Reserved;
  THintInfo* HintInfo;
  LRESULT Result;
};

// Sender may be null: TCustomButton::SetDefault passes on whatever the form's active control is,
// and TCustomButton::CMFocusChanged checks it before use.
NV_MSG_VIEW TCMFocusChanged {
  NV_MSG_HEAD;
  WPARAM Unused;
  TWinControl* Sender;
  LRESULT Result;
};

NV_MSG_VIEW TCMControlChange {
  NV_MSG_HEAD;
  TControl* Control;
  LPARAM Inserting;
  LRESULT Result;
};

NV_MSG_VIEW TCMHitTest {
  NV_MSG_HEAD;
  WPARAM Unused;
  SmallInt XPos;  // client coordinates of the control asked
  SmallInt YPos;
  Cardinal PosFiller;
  LRESULT Result;
};

NV_MSG_VIEW TCMMouseEnterLeave {
  NV_MSG_HEAD;
  WPARAM Unused;
  TControl* Control;  // nil when sent to the control itself; the original control on the way up
  LRESULT Result;
};

#undef NV_MSG_HEAD

// ---------------------------------------------------------------------------
// Private messages. Control messages use CM_BASE..CM_BASE+0xFF; a reflected
// notification is CN_BASE + the original message number.
inline constexpr Cardinal CM_BASE = 0xB000;
// Adding the original number keeps the reflected ones in order: WM_COMMAND, 0x0111, becomes
// 0xBD11. Originals up to 0x3FF end at 0xBFFF, just below 0xC000, where the numbers of
// RegisterWindowMessage begin.
inline constexpr Cardinal CN_BASE = 0xBC00;

inline constexpr Cardinal CM_ACTIVATE = CM_BASE + 0x00;
inline constexpr Cardinal CM_DEACTIVATE = CM_BASE + 0x01;
inline constexpr Cardinal CM_GOTFOCUS = CM_BASE + 0x02;
inline constexpr Cardinal CM_LOSTFOCUS = CM_BASE + 0x03;
inline constexpr Cardinal CM_CANCELMODE = CM_BASE + 0x04;
// A handler that uses the key sets Result to 1; one that does not passes the message to its
// inherited handler, as the buttons do. CM_DIALOGCHAR works the same way for accelerator
// characters.
inline constexpr Cardinal CM_DIALOGKEY = CM_BASE + 0x05;
inline constexpr Cardinal CM_DIALOGCHAR = CM_BASE + 0x06;
// LParam carries the control with the focus, read as TCMFocusChanged::Sender. Buttons use it to
// work out which of them is drawn as the default one.
inline constexpr Cardinal CM_FOCUSCHANGED = CM_BASE + 0x07;
inline constexpr Cardinal CM_PARENTFONTCHANGED = CM_BASE + 0x08;
inline constexpr Cardinal CM_PARENTCOLORCHANGED = CM_BASE + 0x09;
inline constexpr Cardinal CM_HITTEST = CM_BASE + 0x0A;
inline constexpr Cardinal CM_VISIBLECHANGED = CM_BASE + 0x0B;
inline constexpr Cardinal CM_ENABLEDCHANGED = CM_BASE + 0x0C;
inline constexpr Cardinal CM_COLORCHANGED = CM_BASE + 0x0D;
inline constexpr Cardinal CM_FONTCHANGED = CM_BASE + 0x0E;
inline constexpr Cardinal CM_CURSORCHANGED = CM_BASE + 0x0F;
inline constexpr Cardinal CM_CTL3DCHANGED = CM_BASE + 0x10;
inline constexpr Cardinal CM_PARENTCTL3DCHANGED = CM_BASE + 0x11;
inline constexpr Cardinal CM_TEXTCHANGED = CM_BASE + 0x12;
inline constexpr Cardinal CM_MOUSEENTER = CM_BASE + 0x13;
inline constexpr Cardinal CM_MOUSELEAVE = CM_BASE + 0x14;
inline constexpr Cardinal CM_MENUCHANGED = CM_BASE + 0x15;
inline constexpr Cardinal CM_APPKEYDOWN = CM_BASE + 0x16;
inline constexpr Cardinal CM_APPSYSCOMMAND = CM_BASE + 0x17;
inline constexpr Cardinal CM_BUTTONPRESSED = CM_BASE + 0x18;
inline constexpr Cardinal CM_SHOWINGCHANGED = CM_BASE + 0x19;
inline constexpr Cardinal CM_ENTER = CM_BASE + 0x1A;
inline constexpr Cardinal CM_EXIT = CM_BASE + 0x1B;
inline constexpr Cardinal CM_DESIGNHITTEST = CM_BASE + 0x1C;
inline constexpr Cardinal CM_ICONCHANGED = CM_BASE + 0x1D;
inline constexpr Cardinal CM_WANTSPECIALKEY = CM_BASE + 0x1E;
inline constexpr Cardinal CM_INVOKEHELP = CM_BASE + 0x1F;
inline constexpr Cardinal CM_WINDOWHOOK = CM_BASE + 0x20;
inline constexpr Cardinal CM_RELEASE = CM_BASE + 0x21;
inline constexpr Cardinal CM_SHOWHINTCHANGED = CM_BASE + 0x22;
inline constexpr Cardinal CM_PARENTSHOWHINTCHANGED = CM_BASE + 0x23;
inline constexpr Cardinal CM_SYSCOLORCHANGE = CM_BASE + 0x24;
inline constexpr Cardinal CM_WININICHANGE = CM_BASE + 0x25;
inline constexpr Cardinal CM_FONTCHANGE = CM_BASE + 0x26;
inline constexpr Cardinal CM_TIMECHANGE = CM_BASE + 0x27;
inline constexpr Cardinal CM_TABSTOPCHANGED = CM_BASE + 0x28;
inline constexpr Cardinal CM_UIACTIVATE = CM_BASE + 0x29;
inline constexpr Cardinal CM_UIDEACTIVATE = CM_BASE + 0x2A;
inline constexpr Cardinal CM_DOCWINDOWACTIVATE = CM_BASE + 0x2B;
inline constexpr Cardinal CM_CONTROLLISTCHANGE = CM_BASE + 0x2C;
inline constexpr Cardinal CM_GETDATALINK = CM_BASE + 0x2D;
inline constexpr Cardinal CM_CHILDKEY = CM_BASE + 0x2E;
inline constexpr Cardinal CM_DRAG = CM_BASE + 0x2F;
inline constexpr Cardinal CM_HINTSHOW = CM_BASE + 0x30;
inline constexpr Cardinal CM_DIALOGHANDLE = CM_BASE + 0x31;
inline constexpr Cardinal CM_ISTOOLCONTROL = CM_BASE + 0x32;
inline constexpr Cardinal CM_RECREATEWND = CM_BASE + 0x33;
inline constexpr Cardinal CM_INVALIDATE = CM_BASE + 0x34;
inline constexpr Cardinal CM_SYSFONTCHANGED = CM_BASE + 0x35;
inline constexpr Cardinal CM_CONTROLCHANGE = CM_BASE + 0x36;
inline constexpr Cardinal CM_CHANGED = CM_BASE + 0x37;
// The offsets have gaps from here on, so a new message needs a number checked against the whole
// list, and no higher than 0xFF.
inline constexpr Cardinal CM_BORDERCHANGED = CM_BASE + 0x3B;
inline constexpr Cardinal CM_BIDIMODECHANGED = CM_BASE + 0x3C;
inline constexpr Cardinal CM_PARENTBIDIMODECHANGED = CM_BASE + 0x3D;
inline constexpr Cardinal CM_ACTIONUPDATE = CM_BASE + 0x3F;
inline constexpr Cardinal CM_ACTIONEXECUTE = CM_BASE + 0x40;
inline constexpr Cardinal CM_HINTSHOWPAUSE = CM_BASE + 0x41;
inline constexpr Cardinal CM_MOUSEWHEEL = CM_BASE + 0x43;
inline constexpr Cardinal CM_ISSHORTCUT = CM_BASE + 0x44;
inline constexpr Cardinal CM_PARENTDOUBLEBUFFEREDCHANGED = CM_BASE + 0x4A;
inline constexpr Cardinal CM_BUFFEREDPRINTCLIENT = CM_BASE + 0x4D;
inline constexpr Cardinal CM_GESTURE = CM_BASE + 0x52;
inline constexpr Cardinal CM_GESTUREMANAGERCHANGED = CM_BASE + 0x54;

inline constexpr Cardinal CN_CHARTOITEM = CN_BASE + WM_CHARTOITEM;
inline constexpr Cardinal CN_COMMAND = CN_BASE + WM_COMMAND;
inline constexpr Cardinal CN_COMPAREITEM = CN_BASE + WM_COMPAREITEM;
inline constexpr Cardinal CN_CTLCOLORBTN = CN_BASE + WM_CTLCOLORBTN;
inline constexpr Cardinal CN_CTLCOLORDLG = CN_BASE + WM_CTLCOLORDLG;
inline constexpr Cardinal CN_CTLCOLOREDIT = CN_BASE + WM_CTLCOLOREDIT;
inline constexpr Cardinal CN_CTLCOLORLISTBOX = CN_BASE + WM_CTLCOLORLISTBOX;
inline constexpr Cardinal CN_CTLCOLORMSGBOX = CN_BASE + WM_CTLCOLORMSGBOX;
inline constexpr Cardinal CN_CTLCOLORSCROLLBAR = CN_BASE + WM_CTLCOLORSCROLLBAR;
inline constexpr Cardinal CN_CTLCOLORSTATIC = CN_BASE + WM_CTLCOLORSTATIC;
inline constexpr Cardinal CN_DELETEITEM = CN_BASE + WM_DELETEITEM;
inline constexpr Cardinal CN_DRAWITEM = CN_BASE + WM_DRAWITEM;
inline constexpr Cardinal CN_HSCROLL = CN_BASE + WM_HSCROLL;
inline constexpr Cardinal CN_MEASUREITEM = CN_BASE + WM_MEASUREITEM;
inline constexpr Cardinal CN_PARENTNOTIFY = CN_BASE + WM_PARENTNOTIFY;
inline constexpr Cardinal CN_VKEYTOITEM = CN_BASE + WM_VKEYTOITEM;
inline constexpr Cardinal CN_VSCROLL = CN_BASE + WM_VSCROLL;
inline constexpr Cardinal CN_KEYDOWN = CN_BASE + WM_KEYDOWN;
inline constexpr Cardinal CN_KEYUP = CN_BASE + WM_KEYUP;
inline constexpr Cardinal CN_CHAR = CN_BASE + WM_CHAR;
inline constexpr Cardinal CN_SYSKEYDOWN = CN_BASE + WM_SYSKEYDOWN;
inline constexpr Cardinal CN_SYSCHAR = CN_BASE + WM_SYSCHAR;
inline constexpr Cardinal CN_NOTIFY = CN_BASE + WM_NOTIFY;

// True for 0xB000 to 0xB0FF and for 0xBC00 to 0xBFFF; the numbers between the two ranges are not
// counted. CN_COMMAND, 0xBD11, passes, while 0xB100 does not.
inline constexpr bool IsPrivateControlMessage(Cardinal Msg) {
  return (Msg >= CM_BASE && Msg <= CM_BASE + 0xFF) || (Msg >= CN_BASE && Msg <= CN_BASE + 0x3FF);
}

// ---------------------------------------------------------------------------
// Message maps.
namespace nv {
using TMessageThunk = void (*)(TObject* Self, TMessage& Message);

namespace detail {
// Left undefined on purpose of the match below: a handler that is const, takes its message by
// value or returns something has no traits, and M.On fails to compile for it.
template <class M>
struct HandlerTraits;
// Takes the class and the view type out of the handler's own type, so a map entry has to name only
// the handler.
template <class C, class V>
struct HandlerTraits<void (C::*)(V&)> {
  using Class = C;
  using View = V;
};
// One plain function is generated for each handler, so that maps can store handlers of different
// classes and views under a single pointer type. The cast of Self is unchecked: the From given to
// DispatchMessageFrom must be Self's class or an ancestor of it.
template <auto Handler>
void MessageThunk(TObject* Self, TMessage& Message) {
  using Tr = HandlerTraits<decltype(Handler)>;
  // Catches a view with a missing or surplus filler. It compares only the total size, so fields in
  // the wrong order still compile.
  static_assert(sizeof(typename Tr::View) == sizeof(TMessage), "a message view must match TMessage");
  (static_cast<typename Tr::Class*>(Self)->*Handler)(reinterpret_cast<typename Tr::View&>(Message));
}
}  // namespace detail

// Holds the handlers of one class without its ancestors'. A search along the list is enough while
// filling; dispatch uses the flattened hash maps built from Items.
class TMessageMap {
 public:
  // Handler: void (T::*)(TMessage& or a view&).
  template <auto Handler>
  void On(Cardinal Msg) { Add(Msg, &detail::MessageThunk<Handler>); }
  // A number added twice keeps its place and takes the later thunk, so Items never lists a number
  // twice.
  void Add(Cardinal Msg, TMessageThunk Thunk);
  // Null when this class itself has no handler for Msg; ancestors are not asked.
  TMessageThunk Find(Cardinal Msg) const;
  const std::vector<std::pair<Cardinal, TMessageThunk>>& Items() const { return FItems; }

 private:
  std::vector<std::pair<Cardinal, TMessageThunk>> FItems;
};

// Registers the map filler of a class; maps are built on first dispatch.
bool RegisterMessageMap(TClass (*AClass)() noexcept, void (*Fill)(TMessageMap&));
// Runs the handler for Message.Msg declared by From or its nearest ancestor
// with one; false when there is none.
bool DispatchMessageFrom(TObject* Self, TClass From, TMessage& Message);
}  // namespace nv

// Messages is public because NV_MESSAGE_MAP takes its address outside the class. The macro ends in
// a private section, so members declared after it are private until another access specifier.
#define NV_MESSAGES(T)                     \
 public:                                   \
  static void Messages(::nv::TMessageMap& M); \
                                           \
 private:

// The constant exists for its initialiser, which registers the class at start-up. The macro ends
// with the head of T::Messages, so the braces after it become that function's body. T is pasted
// into a name and must be a plain identifier, without a namespace or template arguments.
#define NV_MESSAGE_MAP(T)                                                                    \
  static const bool NvMessageMapOf##T [[maybe_unused]] =                                    \
      ::nv::RegisterMessageMap(&T::StaticClass, &T::Messages);                               \
  void T::Messages([[maybe_unused]] ::nv::TMessageMap& M)

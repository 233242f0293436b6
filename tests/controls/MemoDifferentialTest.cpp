// Both memos, the framework's and the library's, driven step by step beside
// a reference memo written here: a bare EDIT window (a string while the memo
// has no window) whose whole text is split and joined again at every line
// change. The reference differs from that plain rewrite only where the memo
// chose to: a line change replaces its own stretch, so the lines it does not
// touch keep their breaks, no CR of one line meets the LF of another, and
// the selection stays on the text it was on. Everything else the EDIT does
// itself (typing, keys, paste, undo, the modified flag, case conversion and
// the length limit), and the library memo's edit value and events follow
// the rules of its text edit. Random mixes of every operation run with and
// without a window, with and without messages between steps, and in a
// parent whose windows are made anew at once or when next needed; a failure
// prints the seed and the steps. The cases the memo once got wrong are rows
// of their own.
#include "FormsTestSupport.h"
#include "NvTestLines.h"

#include "ExtCtrls.h"
#include "cxMemo.h"

#include <cstdlib>
#include <functional>
#include <sstream>
#include <utility>

using namespace fwtest;

namespace {

const String CRLF = u"\r\n";

// A text's lines, each with the break that ends it.
struct TRefLine {
  String Text, Break;
};

std::vector<TRefLine> SplitBreaks(const String& T) {
  std::vector<TRefLine> L;
  size_t I = 0;
  while (I < T.size()) {
    const size_t Start = I;
    while (I < T.size() && T[I] != u'\r' && T[I] != u'\n') ++I;
    TRefLine R{T.substr(Start, I - Start), String()};
    if (I < T.size() && T[I] == u'\r') R.Break += T[I++];
    if (I < T.size() && T[I] == u'\n') R.Break += T[I++];
    L.push_back(R);
  }
  return L;
}

// Where line K starts.
size_t LineAt(const std::vector<TRefLine>& L, size_t K) {
  size_t P = 0;
  for (size_t I = 0; I < K && I < L.size(); ++I) P += L[I].Text.size() + L[I].Break.size();
  return P;
}

std::string Show(const String& S) {
  std::string R;
  for (Char C : S) {
    if (C == u'\r') R += "\\r";
    else if (C == u'\n') R += "\\n";
    else if (C == u'\b') R += "\\b";
    else R += UTF8Encode(String(1, C));
  }
  return "\"" + R + "\"";
}

enum TLineOp { loAdd, loInsert, loPut, loDelete };

// A line change: the text it gives and the stretch [Start, End) of the old
// text it replaced with Length characters.
struct TRefEdit {
  String Text;
  size_t Start = 0, End = 0, Length = 0;
};

// The memo's rule: the written line ends with CR LF; a line before it ended
// by nothing, or by a lone CR the written line's LF would join, is ended by
// CR LF; a deleted line takes the break before it along, CR LF standing for
// both. Old is the plain rewrite: every line joined again with CR LF.
TRefEdit LineEdit(const String& T, TLineOp Op, size_t I, const String& S, bool Old) {
  std::vector<TRefLine> L = SplitBreaks(T);
  const size_t N = L.size();
  if (Op == loAdd) Op = loInsert, I = N;
  TRefEdit E;
  if (Old) {
    std::vector<String> Lines = nv::test::SplitLines(T);
    if (Op == loInsert) Lines.insert(Lines.begin() + std::ptrdiff_t(I), S);
    if (Op == loPut) Lines[I] = S;
    if (Op == loDelete) Lines.erase(Lines.begin() + std::ptrdiff_t(I));
    E.Text = nv::test::JoinLines(Lines);
    return E;
  }
  const bool MendsCR = !S.empty() && S[0] == u'\n' && I > 0 && I <= N && L[I - 1].Break == u"\r";
  String With;
  switch (Op) {
    case loPut:
      E.Start = LineAt(L, I) - (MendsCR ? 1 : 0);
      E.End = LineAt(L, I + 1);
      With = (MendsCR ? CRLF : String()) + S + CRLF;
      break;
    case loInsert:
      E.End = LineAt(L, I);
      E.Start = E.End - (MendsCR ? 1 : 0);
      With = (MendsCR || (I == N && N > 0 && L[N - 1].Break.empty()) ? CRLF : String()) + S + CRLF;
      break;
    default:
      E.End = LineAt(L, I + 1);
      if (I > 0) E.Start = LineAt(L, I - 1) + L[I - 1].Text.size(), With = CRLF;
      break;
  }
  E.Text = T.substr(0, E.Start) + With + T.substr(E.End);
  E.Length = With.size();
  return E;
}

// ---------------------------------------------------------------------------
// The reference memo.

struct TRefMemo;
TRefMemo* CountingFor = nullptr;

LRESULT CALLBACK RefParentProc(HWND W, UINT Msg, WPARAM WParam, LPARAM LParam);

HWND RefParent() {
  static HWND Parent = [] {
    WNDCLASSW C{};
    C.lpfnWndProc = &RefParentProc;
    C.hInstance = GetModuleHandleW(nullptr);
    C.lpszClassName = L"NvMemoReferenceParent";
    RegisterClassW(&C);
    return CreateWindowExW(0, C.lpszClassName, L"", WS_OVERLAPPED, 0, 0, 400, 300, nullptr, nullptr,
                           C.hInstance, nullptr);
  }();
  return Parent;
}

String WindowString(HWND W, WNDPROC Proc = nullptr) {
  auto Call = [&](UINT Msg, WPARAM A, LPARAM B) {
    return Proc ? CallWindowProcW(Proc, W, Msg, A, B) : SendMessageW(W, Msg, A, B);
  };
  const size_t N = size_t(Call(WM_GETTEXTLENGTH, 0, 0));
  std::wstring B(N + 1, L'\0');
  const size_t Got = size_t(Call(WM_GETTEXT, WPARAM(N + 1), LPARAM(B.data())));
  return String(B.begin(), B.begin() + std::ptrdiff_t(std::min(Got, N)));
}

struct TRefMemo {
  bool Library = false, Old = false;
  HWND Edit = nullptr;
  String Text;  // without a window
  bool Modified = false;
  DWORD SelStart = 0, SelEnd = 0;  // kept while there is no window
  Integer MaxLength = 0;
  TEditCharCase CharCase = ecNormal;
  bool ReadOnly = false;
  Integer Changes = 0;  // EN_CHANGE
  // The library memo: its edit value, its events (C OnChange, V
  // OnEditValueChanged) and whether it is in edit mode (modified after
  // entering), which its editing operations ask for first.
  String Value, Events;
  bool ValueNull = true;  // no value set yet: any value set is a change
  bool Editing = false;
  // A line inserted at the very start since the memo was last in step.
  bool InsertedAtStart = false;

  ~TRefMemo() {
    if (Edit) DestroyWindow(Edit);
  }
  // Straight to the edit class: a message through the window costs far more
  // under Wine, and nothing else listens.
  WNDPROC Class() const { return WNDPROC(GetWindowLongPtrW(Edit, GWLP_WNDPROC)); }
  String GetText() const { return Edit ? WindowString(Edit, Class()) : Text; }
  LRESULT Send(UINT Msg, WPARAM A = 0, LPARAM B = 0) {
    CountingFor = this;
    return CallWindowProcW(Class(), Edit, Msg, A, B);
  }
  void SendText(UINT Msg, WPARAM A, const String& S) {
    const std::wstring W = StringToWide(S);
    Send(Msg, A, LPARAM(W.c_str()));
  }
  // The control's SetText: nothing when the text is the same.
  bool SetText(const String& T) {
    if (T == GetText()) return false;
    if (Edit) SendText(WM_SETTEXT, 0, T);
    else Text = T;
    return true;
  }

  // The window as the control makes it: the text it had, then its length
  // limit, modified flag and selection; the library memo sets its lines
  // from the new window's text.
  void MakeWindow(HWND Like) {
    RECT R{};
    GetClientRect(Like, &R);
    const std::wstring Caption = StringToWide(Text);
    Edit = CreateWindowExW(DWORD(GetWindowLongW(Like, GWL_EXSTYLE)), L"EDIT", Caption.c_str(),
                           DWORD(GetWindowLongW(Like, GWL_STYLE)) & ~DWORD(WS_VISIBLE), 0, 0, R.right, R.bottom,
                           RefParent(), nullptr, GetModuleHandleW(nullptr), nullptr);
    Send(WM_SETFONT, WPARAM(SendMessageW(Like, WM_GETFONT, 0, 0)), 0);
    if (Library && SetText(AdjustLineBreaks(GetText()))) SetInternalEditValue(GetText(), true);
    Send(EM_LIMITTEXT, WPARAM(MaxLength), 0);
    Send(EM_SETMODIFY, Modified, 0);
    Send(EM_SETSEL, SelStart, SelEnd);
  }
  void DropWindow() {
    Modified = Send(EM_GETMODIFY) != 0;
    Send(EM_GETSEL, WPARAM(&SelStart), LPARAM(&SelEnd));
    Text = GetText();
    DestroyWindow(Edit);
    Edit = nullptr;
  }

  // What a window of this case makes of a line.
  String WindowCase(const String& S) const {
    if (CharCase == ecNormal) return S;
    std::wstring W = StringToWide(S);
    if (CharCase == ecUpperCase) CharUpperBuffW(W.data(), DWORD(W.size()));
    else CharLowerBuffW(W.data(), DWORD(W.size()));
    return String(W.begin(), W.end());
  }

  // The library memo's text without a window is its display value, in its
  // case: a line written then comes in that case as the window would make
  // it. Whether it changes anything is what it asked to write.
  void LineChange(TLineOp Op, size_t I, const String& S) {
    const String T = GetText();
    if (LineEdit(T, Op, I, S, Old).Text == T) return;
    const TRefEdit E = LineEdit(T, Op, I, Library && !Edit && !Old ? WindowCase(S) : S, Old);
    if (E.Start == 0 && E.End == 0) InsertedAtStart = true;
    DWORD A = 0, B = 0;
    if (Edit) Send(EM_GETSEL, WPARAM(&A), LPARAM(&B));
    if (Library && Old) {
      if (SetText(E.Text)) SetInternalEditValue(GetText(), true);
      return;
    }
    SetText(E.Text);
    if (Edit && !Old) {
      auto Keep = [&](size_t P) {
        return P >= E.End ? P - (E.End - E.Start) + E.Length : P > E.Start ? E.Start : P;
      };
      Send(EM_SETSEL, WPARAM(Keep(A)), LPARAM(Keep(B)));
    }
    if (Library) {
      Editing = false;
      if (ValueNull || GetText() != Value) Value = GetText(), ValueNull = false, Events += u'V';
    }
  }
  // Lines.Text := T (Clear too): the text with its breaks made CR LF.
  void SetLinesText(const String& T) { SetTextFromOutside(AdjustLineBreaks(T)); }
  // The memo's own text set: the library memo takes it as its value.
  void SetTextFromOutside(const String& T) {
    if (SetText(T) && Library) SetInternalEditValue(GetText(), true);
  }

  // The library memo: the value set, then shown, not modified. Text set on
  // its inner memo from outside becomes the value (Taken): the text it shows
  // then is set quietly.
  void SetInternalEditValue(const String& V, bool Taken = false) {
    const bool Changed = ValueNull || V != Value;
    Value = V;
    ValueNull = false;
    ShowValue(Taken);
    Editing = false;
    if (Changed) Events += u'V';
  }
  // The display value is the value in the case the properties ask for; the
  // window gets it as the lines' text, quietly; without a window it is set
  // as the inner memo's text, which then becomes the value.
  void ShowValue(bool Quietly = false) {
    String D = Value;
    if (CharCase == ecUpperCase) D = AnsiUpperCase(D);
    if (CharCase == ecLowerCase) D = AnsiLowerCase(D);
    if (Edit) SetText(AdjustLineBreaks(D));
    else if (SetText(D) && !Quietly) SetInternalEditValue(GetText(), true);
  }
  // Edit mode: granted unless read-only.
  bool DoEditing() {
    if (Editing) return true;
    if (ReadOnly) return false;
    return Editing = true;
  }
  // The properties changed: the display value shown unless in edit mode; a
  // read-only memo leaves edit mode. The value shown in a new case is the
  // text shown: the value follows it (without a window showing it did).
  void PropertiesChanged(bool CaseSet = false) {
    if (!Editing) {
      ShowValue();
      if (CaseSet && GetText() != Value) Value = GetText(), ValueNull = false, Events += u'V';
    }
    if (ReadOnly) Editing = false;
  }
  // What the library memo does with a replacement it is sent: a LF CR pair
  // becomes two line breaks.
  static String CorrectLineBreaks(const String& S) {
    String R;
    for (size_t I = 0; I < S.size(); ++I) {
      if (S[I] == u'\r' && I + 1 < S.size() && S[I + 1] == u'\n') {
        R += u"\r\n";
        ++I;
      } else if (S[I] == u'\n' && I + 1 < S.size() && S[I + 1] == u'\r') {
        R += u"\r\n\r\n";
        ++I;
      } else {
        R += S[I];
      }
    }
    return R;
  }
  // Its paste: in edit mode, the selection replaced (no undo) and the value
  // taken from the text; OnChange and OnEditValueChanged held to the end.
  void LibraryPaste(const String& S) {
    if (!DoEditing()) return;
    const String Held = Events;
    SendText(EM_REPLACESEL, FALSE, CorrectLineBreaks(S));
    const bool Changed = Events != Held;
    Events = Held;
    const String T = GetText();
    const bool ValueChanged = ValueNull || T != Value;
    Value = T;
    ValueNull = false;
    Editing = false;
    if (Changed) Events += u'C';
    if (ValueChanged) Events += u'V';
  }
};

LRESULT CALLBACK RefParentProc(HWND W, UINT Msg, WPARAM WParam, LPARAM LParam) {
  if (Msg == WM_COMMAND && HIWORD(WParam) == EN_CHANGE && CountingFor) {
    ++CountingFor->Changes;
    if (CountingFor->Library) CountingFor->Events += u'C';
    if (std::getenv("NV_MEMO_TRACE")) std::fprintf(stderr, "  reference EN_CHANGE\n");
  }
  return DefWindowProcW(W, Msg, WParam, LParam);
}

void PutClipboard(const String& S) {
  for (int Try = 0; Try < 200 && !OpenClipboard(nullptr); ++Try) Sleep(5);
  EmptyClipboard();
  const std::wstring W = StringToWide(S);
  HGLOBAL H = GlobalAlloc(GMEM_MOVEABLE, (W.size() + 1) * sizeof(wchar_t));
  std::memcpy(GlobalLock(H), W.c_str(), (W.size() + 1) * sizeof(wchar_t));
  GlobalUnlock(H);
  SetClipboardData(CF_UNICODETEXT, H);
  CloseClipboard();
}

// ---------------------------------------------------------------------------
// A memo under test beside its reference, with every operation on both.

class TMemoPair {
 public:
  // AHost: the parent, the form when none.
  TMemoPair(TForm* AForm, bool ALibrary, bool AWindow, bool AOld, TWinControl* AHost = nullptr)
      : F(AForm), Host(AHost ? AHost : AForm) {
    Ref.Library = ALibrary;
    Ref.Old = AOld;
    if (ALibrary) {
      Cx = New<TcxMemo>(F);
      Cx->SetBounds(10, 10, 160, 120);
      Cx->Properties()->OnChange = TNotifyEvent::Bind([this](TObject*) { Events += u'C'; });
      Cx->Properties()->OnEditValueChanged = TNotifyEvent::Bind([this](TObject*) { Events += u'V'; });
    } else {
      Fw = New<TMemo>(F);
      Fw->SetBounds(10, 10, 160, 120);
      Fw->OnChange = TNotifyEvent::Bind([this](TObject*) {
        ++Changes;
        if (std::getenv("NV_MEMO_TRACE")) std::fprintf(stderr, "  OnChange\n");
      });
    }
    // The memo never gets the focus of itself (test processes side by side
    // take the foreground from each other): a focused memo is another case.
    Control()->SetTabStop(false);
    Edit()->SetTabStop(false);
    if (AWindow) Attach();
  }
  ~TMemoPair() {
    while (Updates > 0) EndUpdate();
    if (Cx) Cx->Free();
    if (Fw) Fw->Free();
  }

  TCustomMemo* Edit() const { return Cx ? static_cast<TCustomMemo*>(Cx->InnerMemoControl()) : Fw; }
  TWinControl* Control() const { return Cx ? static_cast<TWinControl*>(Cx) : Fw; }
  TStrings* Lines() const { return Edit()->Lines(); }
  bool Windowed() const { return Edit()->HandleAllocated(); }
  bool Attached() const { return Control()->Parent() != nullptr; }
  HWND Wnd() const { return Edit()->WindowHandle(); }

  std::vector<std::string> Log;
  void Note(const std::string& S) {
    Log.push_back(S);
    if (std::getenv("NV_MEMO_TRACE")) std::fprintf(stderr, "%s\n", S.c_str());
  }

  // --- line changes
  void LineChange(TLineOp Op, Integer I, const String& S) {
    static const char* Names[] = {"Add", "Insert", "Put", "Delete"};
    Note(std::string(Names[Op]) + "(" + std::to_string(I) + (Op == loDelete ? "" : ", " + Show(S)) + ")");
    switch (Op) {
      case loAdd: Lines()->Add(S); break;
      case loInsert: Lines()->Insert(I, S); break;
      case loPut: Lines()->SetStrings(I, S); break;
      default: Lines()->Delete(I); break;
    }
    Ref.LineChange(Op, size_t(I), S);
  }
  // The lines moved and exchanged are the window's (the memo's lines may
  // not have read a set behind the procedure yet; a write takes it).
  void Move(Integer A, Integer B) {
    Note("Move(" + std::to_string(A) + ", " + std::to_string(B) + ")");
    const String S = RefLine(A);
    Lines()->Move(A, B);
    Ref.LineChange(loDelete, size_t(A), String());
    Ref.LineChange(loInsert, size_t(B), S);
  }
  void Exchange(Integer A, Integer B) {
    Note("Exchange(" + std::to_string(A) + ", " + std::to_string(B) + ")");
    const String SA = RefLine(A), SB = RefLine(B);
    Lines()->Exchange(A, B);
    Ref.LineChange(loPut, size_t(A), SB);
    Ref.LineChange(loPut, size_t(B), SA);
  }
  Integer RefCount() const { return Integer(nv::test::SplitLines(Ref.GetText()).size()); }
  String RefLine(Integer I) const { return nv::test::SplitLines(Ref.GetText())[size_t(I)]; }
  void SetLinesText(const String& T) {
    Note("Lines.Text := " + Show(T));
    Lines()->SetText(T);
    Ref.SetLinesText(T);
  }
  void Assign(const std::vector<String>& L) {
    Note("Lines.Assign(" + std::to_string(L.size()) + " lines)");
    TOwned<TStringList> S(New<TStringList>());
    for (const String& X : L) S->Add(X);
    Lines()->Assign(S.get());
    Ref.SetLinesText(String());
    for (const String& X : L) Ref.LineChange(loAdd, 0, X);
  }
  void AddStrings(const std::vector<String>& L) {
    Note("Lines.AddStrings(" + std::to_string(L.size()) + " lines)");
    TOwned<TStringList> S(New<TStringList>());
    for (const String& X : L) S->Add(X);
    Lines()->AddStrings(S.get());
    for (const String& X : L) Ref.LineChange(loAdd, 0, X);
  }
  void BeginUpdate() {
    Note("BeginUpdate");
    Lines()->BeginUpdate();
    ++Updates;
  }
  void EndUpdate() {
    Note("EndUpdate");
    Lines()->EndUpdate();
    --Updates;
  }

  // --- the text and the value
  void SetText(const String& T) {
    Note("Text := " + Show(T));
    Edit()->SetText(T);
    Ref.SetTextFromOutside(T);
  }
  void SetValue(const String& V) {
    Note("EditValue := " + Show(V));
    Cx->SetEditValueProp(Variant(V));
    Ref.SetInternalEditValue(V);
  }

  // --- the window's own editing (a window is needed)
  void Select(Integer A, Integer B) {
    Note("select " + std::to_string(A) + ".." + std::to_string(B));
    Edit()->SetSelStart(A);
    Edit()->SetSelLength(B - A);
    Ref.Send(EM_SETSEL, WPARAM(A), LPARAM(A));
    Ref.Send(EM_SETSEL, WPARAM(A), LPARAM(B));
    Ref.Send(EM_SCROLLCARET);
  }
  // The library memo's keys that change the text ask for edit mode first.
  void Type(Char C) {
    Note("type " + Show(String(1, C)));
    SendMessageW(Wnd(), WM_CHAR, WPARAM(C), 1);
    if (!Cx || Ref.DoEditing()) Ref.Send(WM_CHAR, WPARAM(C), 1);
  }
  void Key(WORD VK) {
    Note("key " + std::to_string(VK));
    SendMessageW(Wnd(), WM_KEYDOWN, VK, 1);
    SendMessageW(Wnd(), WM_KEYUP, VK, LPARAM(1 | (3u << 30)));
    if (!Cx || Ref.DoEditing()) Ref.Send(WM_KEYDOWN, VK, 1);
    Ref.Send(WM_KEYUP, VK, LPARAM(1 | (3u << 30)));
  }
  void Paste(const String& S) {
    Note("paste " + Show(S));
    // The clipboard is the display's: pasting tests take turns.
    nv::test::TForegroundTurn Turn;
    PutClipboard(S);
    SendMessageW(Wnd(), WM_PASTE, 0, 0);
    if (Cx) Ref.LibraryPaste(S);
    else Ref.Send(WM_PASTE);
  }
  void Undo() {
    Note("undo");
    const bool Nothing = Ref.Send(EM_CANUNDO) == 0;
    Edit()->Undo();
    if (Cx) Ref.DoEditing();
    Ref.Send(WM_UNDO);
    // Undoing nothing puts the caret where the window's last undo step was:
    // a change behind the procedure that left nothing was a step of the
    // memo's window alone.
    if (Nothing && Windowed()) {
      DWORD A = 0, B = 0;
      CallWindowProcW(Edit()->DefWndProc(), Wnd(), EM_GETSEL, WPARAM(&A), LPARAM(&B));
      Ref.Send(EM_SETSEL, A, B);
    }
  }
  // A change made behind the control's window procedure: the edit class's
  // own procedure replaces the selection; only EN_CHANGE tells the control.
  void Behind(const String& S, bool CanUndo) {
    FindPendingSet(!CanUndo);
    Note("behind the procedure: replace the selection with " + Show(S) + (CanUndo ? ", undoable" : ""));
    const std::wstring W = StringToWide(S);
    CallWindowProcW(Edit()->DefWndProc(), Wnd(), EM_REPLACESEL, CanUndo, LPARAM(W.c_str()));
    Ref.SendText(EM_REPLACESEL, CanUndo, S);
  }
  void TypeBehind(Char C) {
    FindPendingSet(false);
    Note("behind the procedure: type " + Show(String(1, C)));
    CallWindowProcW(Edit()->DefWndProc(), Wnd(), WM_CHAR, WPARAM(C), 1);
    Ref.Send(WM_CHAR, WPARAM(C), 1);
  }
  // The whole text set straight to the edit class, as the window's text
  // with its selection replaced by S, then a message: a multiline edit
  // reports the set by nothing, so the memo finds it only while it keeps
  // lines for the window, at its next message, by the length and what it
  // left. The reference sets its own text with
  // its selection, which stays on the same text, replaced the same way.
  // False (nothing done) where the memo could not tell: nothing kept, the
  // same length, or a stretch that what the set left does not pin down.
  // Without the message the memo finds it at whatever comes next; Joins:
  // the caller knows the memo can tell it together with a set before it.
  bool SetTextBehind(const String& S, bool Message = true, bool Joins = false) {
    if (!Joins) FindPendingSet(true);
    const WNDPROC Class = Edit()->DefWndProc();
    const String Own = WindowString(Wnd(), Class), T = Ref.GetText();
    DWORD A = 0, B = 0;
    CallWindowProcW(Class, Wnd(), EM_GETSEL, WPARAM(&A), LPARAM(&B));
    // What the window holds once it converted the set's case.
    const String Set = Own.substr(0, A) + Ref.WindowCase(S) + Own.substr(B);
    const size_t Least = std::min(Own.size(), Set.size());
    size_t Head = 0, Tail = 0;
    while (Head < Least && Own[Head] == Set[Head]) ++Head;
    while (Tail < Least && Own[Own.size() - 1 - Tail] == Set[Set.size() - 1 - Tail]) ++Tail;
    // With the caret at the start after it, a set that leaves an end of the
    // text is found as a deletion at the start.
    const bool Plain = Head == A && std::min(Tail, Least - Head) == Own.size() - B &&
                       (Tail < Set.size() || (A == 0 && S.empty()));
    if (Own == T || Set.size() == Own.size() || !Plain) return false;
    Note("behind the procedure: the text set with the selection " + std::to_string(A) + ".." + std::to_string(B) +
         " made " + Show(S));
    const std::wstring W = StringToWide(Set);
    CallWindowProcW(Class, Wnd(), WM_SETTEXT, 0, LPARAM(W.c_str()));
    DWORD RA = 0, RB = 0;
    Ref.Send(EM_GETSEL, WPARAM(&RA), LPARAM(&RB));
    Ref.SendText(WM_SETTEXT, 0, T.substr(0, RA) + S + T.substr(RB));
    // Lines learn of it when a message reaches the window.
    if (Message) this->Message();
    else PendingSet = true;
    return true;
  }
  // A set behind the procedure not found yet is found by what comes next,
  // together with it. The memo cannot tell it apart from another set or a
  // replacement without an undo step (Always), nor tell on which side of a
  // line kept at the very start a change at the caret the set left goes:
  // a message finds it first.
  void FindPendingSet(bool Always) {
    if (PendingSet && Windowed() && (Always || Ref.InsertedAtStart)) Message();
  }
  // The same with nothing kept: nothing tells the memo of it. The window's
  // next message finds another length, a line write finds it too; a set of
  // the same length stays unseen by the lines' reads until Text is read.
  // True when the length changed.
  bool SetTextUnseen(const String& S) {
    Note("lines handed to the window");
    Edit()->ApplyLines();
    const WNDPROC Class = Edit()->DefWndProc();
    const String Own = WindowString(Wnd(), Class);
    DWORD A = 0, B = 0;
    CallWindowProcW(Class, Wnd(), EM_GETSEL, WPARAM(&A), LPARAM(&B));
    Note("behind the procedure, nothing kept: the text set with the selection " + std::to_string(A) + ".." +
         std::to_string(B) + " made " + Show(S));
    const std::wstring W = StringToWide(Own.substr(0, A) + S + Own.substr(B));
    CallWindowProcW(Class, Wnd(), WM_SETTEXT, 0, LPARAM(W.c_str()));
    const String T = Ref.GetText();
    DWORD RA = 0, RB = 0;
    Ref.Send(EM_GETSEL, WPARAM(&RA), LPARAM(&RB));
    Ref.SendText(WM_SETTEXT, 0, T.substr(0, RA) + S + T.substr(RB));
    return S.size() != B - A;
  }
  // The window's whole text set to T straight through the edit class with
  // nothing kept: the reference's too.
  void SetWholeBehind(const String& T) {
    Note("behind the procedure, nothing kept: the text set to " + Show(T));
    const std::wstring W = StringToWide(T);
    CallWindowProcW(Edit()->DefWndProc(), Wnd(), WM_SETTEXT, 0, LPARAM(W.c_str()));
    Ref.SendText(WM_SETTEXT, 0, T);
  }
  void ReadText() {
    Note("Text read");
    Edit()->Text();
  }
  // The window's selection set behind the procedure; the reference's is
  // the same stretch of its text, Shift characters on (the caller knows).
  void SelectBehind(Integer A, Integer B, Integer Shift = 0) { SelectBehindAt(A, B, A + Shift, B + Shift); }
  // The reference's selection RefA..RefB.
  void SelectBehindAt(Integer A, Integer B, Integer RefA, Integer RefB) {
    Note("behind the procedure: select " + std::to_string(A) + ".." + std::to_string(B));
    CallWindowProcW(Edit()->DefWndProc(), Wnd(), EM_SETSEL, WPARAM(A), LPARAM(B));
    Ref.Send(EM_SETSEL, WPARAM(RefA), LPARAM(RefB));
  }
  // One message sent to the window.
  void Message() {
    Note("a message");
    SendMessageW(Wnd(), WM_NULL, 0, 0);
    InStep();
  }
  // Nothing kept for the window (a message reached it).
  void InStep() {
    PendingSet = Ref.InsertedAtStart = false;
  }
  void SetModifiedBehind() {
    Note("behind the procedure: modified set");
    CallWindowProcW(Edit()->DefWndProc(), Wnd(), EM_SETMODIFY, TRUE, 0);
    Ref.Send(EM_SETMODIFY, TRUE);
  }

  // --- the window itself
  // The library memo shows its value when it first has a parent; a parent
  // set again makes the window with the text it had (typed over or not).
  void Attach() {
    Note("parent set");
    Control()->SetParent(Host);
    Edit()->HandleNeeded();
    Ref.MakeWindow(Wnd());
    if (Cx && !std::exchange(HadParent, true)) Ref.ShowValue();
  }
  void Detach() {
    Note("parent removed");
    Ref.DropWindow();
    Control()->SetParent(nullptr);
  }
  void DestroyHandle() {
    Note("handle destroyed");
    Ref.DropWindow();
    Edit()->DestroyHandle();
  }
  void MakeHandle() {
    Note("handle made");
    Edit()->HandleNeeded();
    Ref.MakeWindow(Wnd());
  }
  // A property that makes the window anew (when there is one): in a shown
  // parent at once, else when it is next needed.
  void Remade(const std::function<void()>& Set, bool CaseSet = false) {
    const bool Had = Windowed();
    if (Had) Ref.DropWindow();
    Set();
    if (Had && Windowed()) Ref.MakeWindow(Wnd());
    if (Cx) Ref.PropertiesChanged(CaseSet);
  }
  void SetWordWrap(bool V) {
    Note(std::string("WordWrap := ") + (V ? "true" : "false"));
    Remade([&] { Cx ? Cx->Properties()->SetWordWrap(V) : Fw->SetWordWrap(V); });
  }
  void SetCharCase(TEditCharCase V) {
    Note("CharCase := " + std::to_string(int(V)));
    auto Set = [&] { Cx ? Cx->Properties()->SetCharCase(V) : Fw->SetCharCase(V); };
    if (Edit()->CharCase() == V) return Set();
    Ref.CharCase = V;
    Remade(Set, true);
    // The library memo's text without a window is shown in its case: the
    // value shown in it becomes the value, as with a window (above); what
    // that left as it was (in edit mode) is converted whole, as a window
    // made anew converts it.
    if (Ref.Library && !Ref.Edit) Ref.Text = Ref.WindowCase(Ref.Text);
  }
  void SetMaxLength(Integer V) {
    Note("MaxLength := " + std::to_string(V));
    if (Edit()->MaxLength() == V) return;
    Cx ? Cx->Properties()->SetMaxLength(V) : Fw->SetMaxLength(V);
    Ref.MaxLength = V;
    if (Ref.Edit) Ref.Send(EM_LIMITTEXT, WPARAM(V));
    if (Cx) Ref.PropertiesChanged();
  }
  void SetReadOnly(bool V) {
    Note(std::string("ReadOnly := ") + (V ? "true" : "false"));
    Cx ? Cx->Properties()->SetReadOnly(V) : Fw->SetReadOnly(V);
    Ref.ReadOnly = V;
    if (Ref.Edit) Ref.Send(EM_SETREADONLY, V);
    if (Cx) Ref.PropertiesChanged();
  }
  void Pump() {
    Note("messages");
    Application->ProcessMessages();
  }

  // The first difference from the reference, or nothing. Lines read by
  // index ask nothing of the window; with Whole the text, the window's own
  // text, the selection, the flags and the value are read too.
  std::string Differs(bool Whole, bool WindowInStep) {
    std::ostringstream D;
    if (std::getenv("NV_MEMO_TRACE") && Whole)
      std::fprintf(stderr, "    memo %s value %s events %s\n    ref  %s value %s events %s\n",
                   Show(Edit()->Text()).c_str(), Cx ? Show(VarToStr(Cx->EditValue())).c_str() : "",
                   UTF8Encode(Events).c_str(), Show(Ref.GetText()).c_str(), Show(Ref.Value).c_str(),
                   UTF8Encode(Ref.Events).c_str());
    if (Windowed() != (Ref.Edit != nullptr)) return "window made: memo " + std::to_string(Windowed());
    // A set behind the procedure that nothing found yet: reading the text
    // finds it.
    if (PendingSet && Windowed()) ReadText();
    const String T = Ref.GetText();
    const std::vector<String> Want = nv::test::SplitLines(T);
    if (Lines()->Count() != Integer(Want.size()))
      D << "Lines.Count " << Lines()->Count() << ", reference " << Want.size() << " of " << Show(T);
    else
      for (Integer I = 0; I < Lines()->Count(); ++I)
        if (Lines()->Strings(I) != Want[size_t(I)]) {
          D << "Lines[" << I << "] " << Show(Lines()->Strings(I)) << ", reference " << Show(Want[size_t(I)]);
          break;
        }
    if (!D.str().empty()) return D.str();
    if (Lines()->Text() != T) return "Lines.Text " + Show(Lines()->Text()) + ", reference " + Show(T);
    if (Cx && Events != Ref.Events) return EventsDiffer();
    if (!Whole) return "";
    // After the messages the window holds what the lines hold.
    if (WindowInStep && Windowed() && Updates == 0) {
      const String Own = WindowString(Wnd(), Edit()->DefWndProc());
      if (Own != T) return "the window's own text " + Show(Own) + ", reference " + Show(T);
    }
    if (Edit()->Text() != T) return "Text " + Show(Edit()->Text()) + ", reference " + Show(T);
    // Reading the text hands every kept change to the window.
    if (Windowed()) {
      InStep();
      const String Own = WindowString(Wnd(), Edit()->DefWndProc());
      if (Own != T) return "the window's own text after Text was read " + Show(Own) + ", reference " + Show(T);
    }
    if (Cx && VarToStr(Cx->EditValue()) != Ref.Value)
      return "EditValue " + Show(VarToStr(Cx->EditValue())) + ", reference " + Show(Ref.Value);
    if (Cx && Events != Ref.Events) return EventsDiffer();
    if (!Cx && Changes != Ref.Changes)
      return "OnChange " + std::to_string(Changes) + ", reference " + std::to_string(Ref.Changes);
    if (Windowed()) {
      DWORD A = 0, B = 0, MA = 0, MB = 0;
      Ref.Send(EM_GETSEL, WPARAM(&A), LPARAM(&B));
      SendMessageW(Wnd(), EM_GETSEL, WPARAM(&MA), LPARAM(&MB));
      if (MA != A || MB != B)
        D << "selection " << MA << ".." << MB << ", reference " << A << ".." << B << " in " << Show(T);
      else if (Edit()->Modified() != (Ref.Send(EM_GETMODIFY) != 0))
        D << "Modified " << Edit()->Modified();
      else if (Edit()->CanUndo() != (Ref.Send(EM_CANUNDO) != 0))
        D << "CanUndo " << Edit()->CanUndo();
    } else if (Edit()->Modified() != Ref.Modified) {
      D << "Modified " << Edit()->Modified() << " without a window";
    }
    return D.str();
  }

  // The events after the first that differs (C OnChange, V OnEditValueChanged).
  std::string EventsDiffer() const {
    size_t Same = 0;
    while (Same < Events.size() && Same < Ref.Events.size() && Events[Same] == Ref.Events[Same]) ++Same;
    return "events after the first " + std::to_string(Same) + ": " + UTF8Encode(Events.substr(Same)) +
           ", reference " + UTF8Encode(Ref.Events.substr(Same));
  }

  std::string Steps() const {
    std::string R;
    for (size_t I = 0; I < Log.size(); ++I) R += "  " + std::to_string(I + 1) + ". " + Log[I] + "\n";
    return R;
  }

  TForm* F;
  TWinControl* Host;
  TMemo* Fw = nullptr;
  TcxMemo* Cx = nullptr;
  TRefMemo Ref;
  Integer Changes = 0, Updates = 0;
  String Events;
  bool HadParent = false;
  bool PendingSet = false;  // a set behind the procedure the memo has not found
};

#ifdef NV_MEMO_PLAIN_REWRITE
constexpr bool PlainRewrite = true;  // the reference as the memo was before it kept its lines
#else
constexpr bool PlainRewrite = false;
#endif

// The memos' windows are made in a form that is not shown: nothing takes
// the desktop's foreground from the window tests running beside, and a
// window made anew is made when next needed.
class MemoFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Start();
    Exceptions() = TExceptionLog{};
    F.reset(New<TForm>(Application));
    F->SetBounds(40, 40, 300, 240);
  }
  void TearDown() override { EXPECT_TRUE(Exceptions().Messages.empty()) << UTF8Encode(Exceptions().Messages[0]); }
  // A parent whose windows show (one made anew is made at once) inside a
  // window that is not shown.
  TPanel* ShownHost() {
    static HWND Hidden = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 40, 40, 300, 240, nullptr, nullptr,
                                         GetModuleHandleW(nullptr), nullptr);
    auto* P = New<TPanel>(F.get());
    P->SetBounds(0, 0, 300, 240);
    P->SetParentWindow(Hidden);
    return P;
  }
  TOwned<TForm> F;
};

// ---------------------------------------------------------------------------
// Random mixes.

class TRandom {
 public:
  explicit TRandom(unsigned Seed) : FState(Seed * 2654435761u + 12345u) {}
  unsigned Next(unsigned N) {
    FState ^= FState << 13;
    FState ^= FState >> 17;
    FState ^= FState << 5;
    return N ? FState % N : 0;
  }
  bool Chance(unsigned Percent) { return Next(100) < Percent; }

 private:
  unsigned FState;
};

const String LineTexts[] = {u"",      u"a",      u"bc",     u"Mixed Case", u"x y z", u"\nhead",
                            u"tail\r", u"p\rq",  u"\u0130z", u"c",          u"Lf\nin", u"\r\n"};
const String TextSets[] = {u"", u"one\r\ntwo", u"p\rq", u"p\r", u"a\nb\n\nc", u"Upper\rlower\r\n", u"x"};
const Char Typed[] = {u'a', u'B', u' ', u'\r', u'\b', u'\u0131', u'\t'};
// Typed behind the procedure: each replaces the selection (Enter in a
// read-only window moves the caret instead, which no notification reports).
const Char TypedBehind[] = {u'a', u'B', u'\r', u'\u0131'};

String Pick(TRandom& R, const String* From, size_t N) { return From[R.Next(unsigned(N))]; }
template <size_t N>
String Pick(TRandom& R, const String (&From)[N]) {
  return Pick(R, From, N);
}

void RandomLineChange(TMemoPair& P, TRandom& R) {
  const Integer N = P.Lines()->Count();
  const String S = Pick(R, LineTexts);
  const unsigned K = R.Next(N > 10 ? 7 : 4);
  if (N == 0 || K == 0) return P.LineChange(loAdd, N, S);
  if (K == 1) return P.LineChange(loInsert, Integer(R.Next(unsigned(N) + 1)), S);
  if (K == 2) return P.LineChange(loPut, Integer(R.Next(unsigned(N))), S);
  return P.LineChange(loDelete, Integer(R.Next(unsigned(N))), S);
}

// A line deleted under the selection and kept for the window, then behind
// the procedure the selection the window still holds taken out: once the
// line is out that change leaves nothing.
void DeletedUnderTheSelection(TMemoPair& P, TRandom& R) {
  const std::vector<TRefLine> L = SplitBreaks(P.Ref.GetText());
  if (L.empty() || !P.Windowed()) return RandomLineChange(P, R);
  const unsigned I = R.Next(unsigned(L.size()));
  const Integer Start = Integer(LineAt(L, I)), End = Start + Integer(L[I].Text.size());
  const Integer A = Start + Integer(R.Next(unsigned(End - Start) + 1));
  P.Select(A, A + Integer(R.Next(unsigned(End - A) + 1)));
  P.LineChange(loDelete, Integer(I), String());
  if (R.Chance(50) && P.SetTextBehind(String())) return;
  P.Behind(String(), R.Chance(50));
}

// Any other operation; one that needs a window makes it first.
void RandomTypeBehind(TMemoPair& P, TRandom& R) {
  const Char C = TypedBehind[R.Next(std::size(TypedBehind))];
  P.TypeBehind(C == u'\r' && P.Edit()->ReadOnly() ? u'a' : C);
}

// A text set behind the procedure while lines are kept, found by what
// comes next: a character typed behind the procedure (made again with its
// undo step, the set apart; undo then takes out the character alone), the
// modified flag set, a message or the next operation.
void SetBehindThenMore(TMemoPair& P, TRandom& R) {
  if (!P.SetTextBehind(Pick(R, LineTexts) + u"S", false)) return RandomLineChange(P, R);
  const unsigned K = R.Next(4);
  if (K == 0) RandomTypeBehind(P, R);
  if (K == 1) P.SetModifiedBehind();
  if (K < 2 && R.Chance(50)) P.Message();
  if (K == 0 && R.Chance(50)) P.Undo();
}

// A text set behind the procedure with nothing kept, then a message (that
// finds another length) or a read of the text.
void SetUnseenThenFound(TMemoPair& P, TRandom& R) {
  const bool OtherLength = P.SetTextUnseen(R.Chance(50) ? Pick(R, TextSets) : Pick(R, LineTexts) + u"U");
  if (R.Chance(20)) P.SetModifiedBehind();
  if (OtherLength && R.Chance(50)) return P.Message();
  P.ReadText();
}

// A line written by index, the index taken from the window's text (the
// reference's): Add, Insert, Put, Delete, Move or Exchange.
void RandomWrite(TMemoPair& P, TRandom& R) {
  const Integer N = P.RefCount();
  const String S = Pick(R, LineTexts);
  const unsigned K = N == 0 ? 0 : R.Next(N < 2 ? 4 : 6);
  const Integer A = Integer(R.Next(unsigned(N))), B = Integer(R.Next(unsigned(N)));
  if (K == 0) return P.LineChange(loAdd, N, S);
  if (K == 1) return P.LineChange(loInsert, Integer(R.Next(unsigned(N) + 1)), S);
  if (K == 2) return P.LineChange(loPut, A, S);
  if (K == 3) return P.LineChange(loDelete, A, S);
  if (K == 4 && A != B) return P.Move(A, B);
  return P.Exchange(A, B);
}

// A text set behind the procedure, then at once, with no message between,
// lines written: they land on the text the set left. With changes kept the
// set is one the memo can tell (another length); with nothing kept one of
// another length, or of the same length over a selection made through the
// window (a set moves it to the start, which tells).
void SetBehindThenWritten(TMemoPair& P, TRandom& R) {
  const String Own = WindowString(P.Wnd(), P.Edit()->DefWndProc());
  if (Own != P.Ref.GetText()) {
    if (!P.SetTextBehind(Pick(R, LineTexts) + u"W", false)) return RandomWrite(P, R);
  } else {
    const Integer Length = Integer(Own.size());
    const bool Selected = Length > 0 && R.Chance(50);
    if (Selected) {
      const Integer A = Integer(R.Next(unsigned(Length))), B = A + 1 + Integer(R.Next(unsigned(Length - A)));
      P.Select(A, B);
    }
    DWORD A = 0, B = 0;
    CallWindowProcW(P.Edit()->DefWndProc(), P.Wnd(), EM_GETSEL, WPARAM(&A), LPARAM(&B));
    String S = Pick(R, LineTexts);
    if (!Selected && S.size() == B - A) S += u"W";
    P.SetTextUnseen(S);
  }
  // The first write finds the set and makes it (after what was kept).
  P.InStep();
  for (unsigned N = 1 + R.Next(3); N > 0; --N) RandomWrite(P, R);
}

// Line changes kept for the window, then behind the procedure a selection
// and the modified flag set, which change no text: the changes stay where
// they are, the selection on the text it was on (the window's start or
// end: the reference's), and the flag stands unless a change follows.
void SelectedBehindWhileKept(TMemoPair& P, TRandom& R) {
  if (P.Updates > 0) return RandomWrite(P, R);
  P.Message();
  for (unsigned N = 1 + R.Next(2); N > 0; --N) RandomWrite(P, R);
  const String Own = WindowString(P.Wnd(), P.Edit()->DefWndProc()), T = P.Ref.GetText();
  const Integer End = Integer(Own.size()), RefEnd = Integer(T.size());
  // A line inserted at the very start moves the start along.
  const bool Start = !P.Ref.InsertedAtStart && R.Chance(50);
  if (R.Chance(70)) P.SelectBehindAt(Start ? 0 : End, End, Start ? 0 : RefEnd, RefEnd);
  if (R.Chance(60)) P.SetModifiedBehind();
  if (R.Chance(40)) RandomWrite(P, R);
  else if (R.Chance(30)) P.Message();
}

void RandomOperation(TMemoPair& P, TRandom& R) {
  const unsigned K = R.Next(33);
  const bool NeedsWindow = (K >= 6 && K <= 15) || (K >= 27 && K <= 29) || K >= 31;
  if (NeedsWindow && !P.Windowed()) return P.Attached() ? P.MakeHandle() : P.Attach();
  const Integer Length = Integer(P.Ref.GetText().size());
  switch (K) {
    case 0: return RandomLineChange(P, R);
    case 1: return P.SetLinesText(Pick(R, TextSets));
    case 2: return P.SetText(Pick(R, TextSets));
    case 3: {
      std::vector<String> L(R.Next(4));
      for (String& S : L) S = Pick(R, LineTexts);
      return R.Chance(50) ? P.Assign(L) : P.AddStrings(L);
    }
    case 4: return P.Updates < 3 ? P.BeginUpdate() : P.EndUpdate();
    case 5: return P.Updates > 0 ? P.EndUpdate() : P.BeginUpdate();
    case 6:
    case 7: {
      const Integer A = Integer(R.Next(unsigned(Length) + 1));
      return P.Select(A, A + Integer(R.Next(unsigned(Length - A) + 1) % 4));
    }
    case 8:
    case 9: return P.Type(Typed[R.Next(std::size(Typed))]);
    case 10: return P.Key(VK_DELETE);
    case 11: return P.Paste(Pick(R, LineTexts) + u"P");
    case 12: return P.Undo();
    case 13: return P.Behind(Pick(R, LineTexts) + u"Z", R.Chance(70));
    case 14: return RandomTypeBehind(P, R);
    case 15: return P.DestroyHandle();
    case 16: return P.Windowed() ? P.Detach() : P.Attached() ? P.MakeHandle() : P.Attach();
    case 17: return P.SetWordWrap(!P.Edit()->WordWrap());
    case 18: return P.SetCharCase(TEditCharCase(R.Next(3)));
    case 19: return P.SetMaxLength(R.Chance(50) ? 0 : Integer(20 + R.Next(60)));
    case 20: return P.SetReadOnly(!P.Edit()->ReadOnly());
    case 21: {
      const Integer N = P.Lines()->Count();
      if (N < 2) return RandomLineChange(P, R);
      return P.Exchange(Integer(R.Next(unsigned(N))), Integer(R.Next(unsigned(N))));
    }
    case 22: return DeletedUnderTheSelection(P, R);
    case 23: {
      // What the window's case conversion leaves as it is.
      static const String Sets[] = {u"", u"7", u"\r\n", u"-\r\n-"};
      if (P.Windowed() && P.SetTextBehind(Pick(R, Sets))) return;
      return RandomLineChange(P, R);
    }
    case 26: return P.Cx ? P.SetValue(Pick(R, TextSets)) : RandomLineChange(P, R);
    case 27: return P.SetModifiedBehind();
    case 28: return SetBehindThenMore(P, R);
    case 29: return SetUnseenThenFound(P, R);
    case 30: {
      const Integer N = P.Lines()->Count();
      const Integer A = Integer(R.Next(unsigned(N))), B = Integer(R.Next(unsigned(N)));
      if (A == B) return RandomLineChange(P, R);
      return P.Move(A, B);
    }
    case 31: return SetBehindThenWritten(P, R);
    case 32: return SelectedBehindWhileKept(P, R);
    default: return RandomLineChange(P, R);
  }
}

struct TRunKind {
  bool Library;
  unsigned First;  // seeds First .. First + Seeds - 1
};
constexpr unsigned Seeds = 10, Steps = 100;

void PrintTo(const TRunKind& K, std::ostream* O) {
  *O << (K.Library ? "TcxMemo" : "TMemo") << " seeds " << K.First << " to " << K.First + Seeds - 1;
}

class MemoRandomMix : public MemoFixture, public ::testing::WithParamInterface<TRunKind> {};

// NV_MEMO_SEED=<n> runs that seed alone (in the case that holds it);
// NV_MEMO_ROUNDS=<r> runs each case's seeds r times a hundred on as well
// (20: seeds 1 to 2,000), to look for faults outside CI.
TEST_P(MemoRandomMix, MatchesTheReference) {
  const TRunKind K = GetParam();
  const char* Only = std::getenv("NV_MEMO_SEED");
  const char* Rounds = std::getenv("NV_MEMO_ROUNDS");
  const unsigned Wanted = Only ? unsigned(std::atoi(Only)) : 0;
  const unsigned Last = std::max(Rounds ? unsigned(std::max(1, std::atoi(Rounds))) : 1u, (Wanted + 99) / 100);
  for (unsigned Seed = K.First; Seed < K.First + 100 * (Last - 1) + Seeds; ++Seed) {
    if ((Seed - K.First) % 100 >= Seeds || (Only && Wanted != Seed)) continue;
    TRandom R(Seed);
    // A quarter of the runs start without a window, half have messages
    // between steps, a third make their windows anew at once (a case set
    // then comes with a window).
    const bool Window = Seed % 4 != 0, Messages = Seed % 2 == 0, Shown = Seed % 3 == 1;
    TOwned<TPanel> Host(Shown ? ShownHost() : nullptr);
    TMemoPair P(F.get(), K.Library, Window, PlainRewrite, Host.get());
    std::string Failure;
    for (unsigned Step = 0; Step < Steps && Failure.empty(); ++Step) {
      P.Note("-- step " + std::to_string(Step + 1));
      // A few line changes kept for the window, then anything.
      for (unsigned L = R.Next(4); L > 0 && Failure.empty(); --L) {
        RandomLineChange(P, R);
        if (Messages && R.Chance(20)) P.Pump();
        Failure = P.Differs(false, false);
      }
      if (!Failure.empty()) break;
      RandomOperation(P, R);
      const bool Pumped = Messages && R.Chance(50);
      if (Pumped) P.Pump();
      Failure = P.Differs(true, Pumped);
    }
    if (!Failure.empty()) {
      ADD_FAILURE() << (K.Library ? "TcxMemo" : "TMemo") << ", seed " << Seed << " (NV_MEMO_SEED=" << Seed
                    << " repeats it): " << Failure << "\nsteps:\n" << P.Steps();
    }
  }
}

std::vector<TRunKind> RunKinds() {
  std::vector<TRunKind> R;
  for (bool Library : {false, true})
    for (unsigned First = 1; First <= 100; First += Seeds) R.push_back({Library, First});
  return R;
}

INSTANTIATE_TEST_SUITE_P(Seeds, MemoRandomMix, ::testing::ValuesIn(RunKinds()), [](const auto& I) {
  return std::string(I.param.Library ? "TcxMemo" : "TMemo") + "_" + std::to_string(I.param.First) + "_to_" +
         std::to_string(I.param.First + Seeds - 1);
});

// ---------------------------------------------------------------------------
// The cases the memo once lost or misplaced a change in: each checked
// against the reference at its end and against what it must give.

struct TCaseRow {
  const char* Name;
  bool Library, Window;
  std::function<void(TMemoPair&)> Run;
};

void PrintTo(const TCaseRow& R, std::ostream* O) { *O << R.Name; }

// On a shown form, taking the desktop's turn as window tests do.
class MemoCase : public MemoFixture, public ::testing::WithParamInterface<TCaseRow> {
 protected:
  void SetUp() override {
    MemoFixture::SetUp();
    F->Show();
  }
  nv::test::TForegroundTurn Turn;
};

TEST_P(MemoCase, KeepsEveryChange) {
  const TCaseRow& C = GetParam();
  TMemoPair P(F.get(), C.Library, C.Window, PlainRewrite);
  C.Run(P);
  const std::string Failure = P.Differs(true, false);
  EXPECT_EQ(Failure, "") << "steps:\n" << P.Steps();
}

// A change made behind the window procedure at the start of the text.
void ZAtTheStart(TMemoPair& P) {
  P.Note("behind the procedure: select 0..0");
  CallWindowProcW(P.Edit()->DefWndProc(), P.Wnd(), EM_SETSEL, 0, 0);
  P.Ref.Send(EM_SETSEL, 0, 0);
  P.Behind(u"Z", true);
}

// Lines a, b and c, line 1 deleted and kept for the window; behind the
// procedure the window's selection put on the b it still holds (the
// reference's stays where that line's stretch went).
void OnTheDeletedLine(TMemoPair& P) {
  P.SetLinesText(u"a\r\nb\r\nc");
  P.LineChange(loDelete, 1, String());
  P.Note("behind the procedure: select 3..4");
  CallWindowProcW(P.Edit()->DefWndProc(), P.Wnd(), EM_SETSEL, 3, 4);
  P.Ref.Send(EM_SETSEL, 1, 1);
}

// After a change that left nothing the user types: that key's change is
// reported as any other.
void TypedAfterNothing(TMemoPair& P, const String& Gives) {
  EXPECT_EQ(P.Edit()->Text(), u"a\r\nc");
  EXPECT_FALSE(P.Edit()->Modified());
  const Integer Changes = P.Changes;
  const String Events = P.Events;
  P.Type(u'x');
  EXPECT_EQ(P.Edit()->Text(), Gives);
  if (P.Cx) EXPECT_EQ(P.Events, Events + u"C");
  else EXPECT_EQ(P.Changes, Changes + 1);
}

// Line changes kept for the window, a move among them (its update's end
// hands them over), then behind the procedure the text set with S after
// "one" and the modified flag set twice, then one message: it finds the
// other length, and the lines read the window's text.
void SetBehindThenAMessage(TMemoPair& P) {
  P.SetLinesText(u"one\r\ntwo\r\n");
  P.LineChange(loAdd, 2, u"x y z");
  P.Select(0, 0);
  P.LineChange(loAdd, 3, u"tab\tx");
  P.LineChange(loAdd, 4, u"Mixed Case");
  P.Move(4, 2);
  P.SelectBehind(3, 3);
  P.SetTextUnseen(u"S");
  P.SetModifiedBehind();
  P.SetModifiedBehind();
  P.Message();
  EXPECT_EQ(P.Lines()->Strings(0), u"oneS");
  EXPECT_EQ(P.Lines()->Text(), u"oneS\r\ntwo\r\nMixed Case\r\nx y z\r\ntab\tx\r\n");
}

// Nothing kept, a text set behind the procedure; once Text is read the
// lines read it too, also a set that left the length as it was.
void SetBehindThenTextRead(TMemoPair& P) {
  P.SetLinesText(u"one\r\ntwo\r\n");
  EXPECT_EQ(P.Lines()->Strings(0), u"one");
  P.SelectBehind(3, 3);
  P.SetTextUnseen(u"S");
  P.ReadText();
  EXPECT_EQ(P.Lines()->Strings(0), u"oneS");
  EXPECT_EQ(P.Lines()->Text(), u"oneS\r\ntwo\r\n");
  P.SelectBehind(6, 9);
  P.SetTextUnseen(u"TWO");
  P.ReadText();
  EXPECT_EQ(P.Lines()->Strings(1), u"TWO");
  EXPECT_EQ(P.Lines()->Text(), u"oneS\r\nTWO\r\n");
}

// While a line is kept, two text sets and a typed character behind the
// procedure: undo takes out the character alone, as the window's own undo
// would, never the text a program set.
void UndoAfterSetsBehind(TMemoPair& P) {
  P.SetLinesText(u"one\r\ntwo\r\nthree\r\n");
  P.LineChange(loInsert, 1, u"ins");
  P.SelectBehind(10, 10, 5);
  ASSERT_TRUE(P.SetTextBehind(u"A", false));
  P.SelectBehind(11, 11, 5);
  ASSERT_TRUE(P.SetTextBehind(u"B", false, true));
  P.TypeBehind(u'x');
  EXPECT_EQ(P.Edit()->Text(), u"xone\r\nins\r\ntwo\r\nABthree\r\n");
  P.Undo();
  EXPECT_EQ(P.Edit()->Text(), u"one\r\nins\r\ntwo\r\nABthree\r\n");
  EXPECT_EQ(P.Lines()->Strings(3), u"ABthree");
}

// The text set, a line added and kept inside an update, then a property
// set that makes the window anew.
void RemadeInsideAnUpdate(TMemoPair& P, const String& Text, const String& Line,
                          const std::function<void(TMemoPair&)>& Set) {
  P.SetLinesText(Text);
  P.BeginUpdate();
  P.LineChange(loAdd, P.RefCount(), Line);
  Set(P);
  P.EndUpdate();
}

// A text set behind the procedure, then at once (no message between) a
// line written: it is placed on the text the set left.
void SetBehindThenWritten(TMemoPair& P, const std::function<void(TMemoPair&)>& Write, const String& Gives) {
  P.SetLinesText(u"ab\r\ncd\r\n");
  P.Pump();
  EXPECT_EQ(P.Lines()->Count(), 2);
  P.SetWholeBehind(u"abXYZ\r\ncd\r\n");
  Write(P);
  EXPECT_EQ(P.Edit()->Text(), Gives);
}

// A selection and the modified flag set behind the procedure while a line
// change is kept: no text changed, the change stays where it was made, and
// the selection lands on the text it was on (Shift characters on).
void SelectedAndFlaggedBehind(TMemoPair& P, const String& From, Integer Shift, const String& Gives) {
  P.Pump();
  P.SetWholeBehind(From);
  P.ReadText();
  P.SelectBehind(1, 5);
  P.LineChange(loPut, 1, u"x y z");
  P.SelectBehind(5, 5, Shift);
  P.SetModifiedBehind();
  EXPECT_EQ(P.Edit()->Text(), Gives);
  EXPECT_TRUE(P.Edit()->Modified());
  EXPECT_EQ(P.Edit()->SelStart(), 5 + Shift);
}

const TCaseRow CaseRows[] = {
    {"a_TypingAndTextSetInsideAnUpdate", false, true,
     [](TMemoPair& P) {
       P.SetLinesText(u"a\r\nb");
       P.BeginUpdate();
       P.LineChange(loAdd, 2, u"c");
       P.Select(0, 0);
       P.Type(u'X');
       P.SetText(u"typed over");
       P.EndUpdate();
       EXPECT_EQ(P.Edit()->Text(), u"typed over");
       EXPECT_EQ(P.Lines()->Text(), u"typed over");
     }},
    {"a_TextSetInsideAnUpdateWithoutAWindow", false, false,
     [](TMemoPair& P) {
       P.SetLinesText(u"a\r\nb");
       P.BeginUpdate();
       P.LineChange(loAdd, 2, u"c");
       P.SetText(u"typed over");
       P.EndUpdate();
       EXPECT_EQ(P.Edit()->Text(), u"typed over");
     }},
    {"b_ValueSetRightAfterALine", true, true,
     [](TMemoPair& P) {
       P.LineChange(loAdd, 0, u"x");
       P.SetValue(u"hello");
       EXPECT_EQ(P.Lines()->Strings(0), u"hello");
       EXPECT_EQ(VarToStr(P.Cx->EditValue()), u"hello");
       EXPECT_EQ(P.Edit()->Text(), u"hello");
     }},
    {"c_InnerWindowMadeAgainInsideAnUpdate", true, true,
     [](TMemoPair& P) {
       RemadeInsideAnUpdate(P, u"a", u"b", [](TMemoPair& Q) { Q.SetWordWrap(false); });
       EXPECT_EQ(P.Edit()->Text(), u"a\r\nb\r\n");
     }},
    {"d_ChangeBehindTheProcedureWhileALineIsKept", false, true,
     [](TMemoPair& P) {
       P.SetLinesText(u"a\r\nb\r\n");
       P.LineChange(loAdd, 2, u"c");
       ZAtTheStart(P);
       EXPECT_EQ(P.Lines()->Count(), 3);
       EXPECT_EQ(P.Edit()->Text(), u"Za\r\nb\r\nc\r\n");
       EXPECT_TRUE(P.Edit()->Modified());
       EXPECT_TRUE(P.Edit()->CanUndo());
       P.Undo();
       EXPECT_EQ(P.Edit()->Text(), u"a\r\nb\r\nc\r\n");
     }},
    {"d_ChangeBehindTheProcedureInTheLibraryMemo", true, true,
     [](TMemoPair& P) {
       P.SetLinesText(u"a\r\nb\r\n");
       P.LineChange(loAdd, 2, u"c");
       ZAtTheStart(P);
       EXPECT_EQ(P.Edit()->Text(), u"Za\r\nb\r\nc\r\n");
     }},
    {"e_LineInTheWindowsCase", false, true,
     [](TMemoPair& P) {
       P.SetCharCase(ecLowerCase);
       P.LineChange(loAdd, 0, u"Mixed Case");
       EXPECT_EQ(P.Lines()->Strings(0), u"mixed case");
       EXPECT_EQ(P.Lines()->Text(), u"mixed case\r\n");
     }},
    {"f_LFAfterALoneCRWithoutAWindow", false, false,
     [](TMemoPair& P) {
       P.SetText(u"p\rq");
       P.LineChange(loPut, 1, u"\nhead");
       EXPECT_EQ(P.Lines()->Count(), 3);
       EXPECT_EQ(P.Lines()->Strings(1), u"");
       EXPECT_EQ(P.Lines()->Strings(2), u"head");
       P.SetText(u"p\r");
       P.LineChange(loAdd, 1, u"\nx");
       EXPECT_EQ(P.Lines()->Count(), 3);
       P.SetText(u"p\rq");
       P.LineChange(loInsert, 1, u"\nx");
       EXPECT_EQ(P.Lines()->Count(), 4);
     }},
    {"f_LFAfterALoneCRWithTheWindowDestroyed", false, true,
     [](TMemoPair& P) {
       P.SetText(u"p\rq");
       P.DestroyHandle();
       P.LineChange(loPut, 1, u"\nhead");
       EXPECT_EQ(P.Lines()->Count(), 3);
       P.MakeHandle();
       EXPECT_EQ(P.Lines()->Count(), 3);
       P.LineChange(loAdd, 3, u"\nx");
       EXPECT_EQ(P.Lines()->Count(), 5);
     }},
    {"g_EventsComeWithTheLines", true, true,
     [](TMemoPair& P) {
       P.LineChange(loAdd, 0, u"a");
       P.LineChange(loAdd, 1, u"b");
       P.LineChange(loAdd, 2, u"c");
       P.Pump();
       EXPECT_EQ(P.Events, u"VVV");
     }},
    {"h_ValueKeepsTheLinesNotTheTyping", true, true,
     [](TMemoPair& P) {
       P.SetLinesText(u"a\r\nb");
       P.LineChange(loAdd, 2, u"c");
       P.Select(0, 0);
       P.Type(u'Q');
       EXPECT_EQ(VarToStr(P.Cx->EditValue()), u"a\r\nb\r\nc\r\n");
       EXPECT_EQ(P.Edit()->Text(), u"Qa\r\nb\r\nc\r\n");
     }},
    {"i_LineWrittenAsItIsLeavesTheFlags", false, true,
     [](TMemoPair& P) {
       P.SetLinesText(u"a\r\nb\r\nc\r\n");
       P.Select(0, 0);
       P.Type(u'x');
       P.LineChange(loPut, 2, u"c");
       EXPECT_TRUE(P.Edit()->Modified());
       EXPECT_TRUE(P.Edit()->CanUndo());
     }},
    // A change behind the procedure that leaves nothing once the kept lines
    // are in: its own EN_CHANGE tells of nothing, the next change's does.
    {"DeletionBehindTheProcedureLeftNothingThenTyping", false, true,
     [](TMemoPair& P) {
       OnTheDeletedLine(P);
       P.Behind(String(), true);
       TypedAfterNothing(P, u"ax\r\nc");
     }},
    {"DeletionBehindTheProcedureLeftNothingInTheLibraryMemo", true, true,
     [](TMemoPair& P) {
       OnTheDeletedLine(P);
       P.Behind(String(), false);
       TypedAfterNothing(P, u"ax\r\nc");
     }},
    // A text set sends no EN_CHANGE: nothing of it waits for one.
    {"TextSetBehindTheProcedureLeftNothingThenTyping", false, true,
     [](TMemoPair& P) {
       OnTheDeletedLine(P);
       ASSERT_TRUE(P.SetTextBehind(String()));
       TypedAfterNothing(P, u"xa\r\nc");
     }},
    {"TextSetBehindTheProcedureLeftNothingInTheLibraryMemo", true, true,
     [](TMemoPair& P) {
       OnTheDeletedLine(P);
       ASSERT_TRUE(P.SetTextBehind(String()));
       TypedAfterNothing(P, u"xa\r\nc");
     }},
    {"TextSetBehindTheProcedureLeftNothingAtTheUpdatesEnd", false, true,
     [](TMemoPair& P) {
       P.SetLinesText(u"a\r\nb\r\nc");
       P.BeginUpdate();
       P.LineChange(loDelete, 1, String());
       CallWindowProcW(P.Edit()->DefWndProc(), P.Wnd(), EM_SETSEL, 3, 4);
       P.Ref.Send(EM_SETSEL, 1, 1);
       ASSERT_TRUE(P.SetTextBehind(String()));
       P.EndUpdate();
       TypedAfterNothing(P, u"xa\r\nc");
     }},
    // Found by its flag alone, nothing changed: the flag stays.
    {"ModifiedSetBehindTheProcedureThenTyping", false, true,
     [](TMemoPair& P) {
       P.SetLinesText(u"a\r\nb\r\nc");
       P.LineChange(loDelete, 1, String());
       P.SetModifiedBehind();
       EXPECT_TRUE(P.Edit()->Modified());
       const Integer Changes = P.Changes;
       P.Type(u'x');
       EXPECT_EQ(P.Changes, Changes + 1);
       EXPECT_EQ(P.Edit()->Text(), u"xa\r\nc");
     }},
    // A text set made again is a text set: not modified, nothing to undo,
    // the caret at the start.
    {"TextSetBehindTheProcedureLandsAsASet", false, true,
     [](TMemoPair& P) {
       P.SetLinesText(u"a\r\nb\r\nc");
       P.LineChange(loAdd, 3, u"d");
       P.Select(0, 1);
       P.LineChange(loAdd, 4, u"e");
       ASSERT_TRUE(P.SetTextBehind(String()));
       EXPECT_EQ(P.Edit()->Text(), u"\r\nb\r\nc\r\nd\r\ne\r\n");
       EXPECT_FALSE(P.Edit()->Modified());
       EXPECT_FALSE(P.Edit()->CanUndo());
       EXPECT_EQ(P.Edit()->SelStart(), 0);
     }},
    // Nothing kept: the lines read before are dropped at the EN_CHANGE alone.
    {"LinesFollowAChangeOnlyEN_CHANGEReports", false, true,
     [](TMemoPair& P) {
       P.SetLinesText(u"a\r\nb");
       EXPECT_EQ(P.Lines()->Strings(0), u"a");
       P.Behind(u"Z", true);
       EXPECT_EQ(P.Lines()->Strings(0), u"Za");
     }},
    {"LinesFollowAChangeOnlyEN_CHANGEReportsInTheLibraryMemo", true, true,
     [](TMemoPair& P) {
       P.SetLinesText(u"a\r\nb");
       EXPECT_EQ(P.Lines()->Strings(0), u"a");
       P.Behind(u"Z", false);
       EXPECT_EQ(P.Lines()->Strings(0), u"Za");
     }},
    // The library memo keeps its text in its case without a window too: a
    // line comes in that case, one the case leaves as it was changes
    // nothing, and the window made later converts nothing.
    {"LineWithoutAWindowInTheLibraryMemosCase", true, false,
     [](TMemoPair& P) {
       P.SetCharCase(ecUpperCase);
       P.LineChange(loAdd, 0, u"Mixed Case");
       EXPECT_EQ(P.Lines()->Strings(0), u"MIXED CASE");
       const String Events = P.Events;
       P.LineChange(loPut, 0, u"mixed case");
       P.Attach();
       EXPECT_EQ(P.Events, Events);
       EXPECT_EQ(VarToStr(P.Cx->EditValue()), u"MIXED CASE\r\n");
     }},
    // The value shown inside an update (its breaks made CR LF) is no longer
    // the lines' text: a line the case leaves as it was then makes it so.
    {"ValueShownInsideAnUpdate", true, true,
     [](TMemoPair& P) {
       P.SetCharCase(ecUpperCase);
       P.BeginUpdate();
       P.LineChange(loAdd, 0, u"p\rq");
       P.SetReadOnly(true);
       P.LineChange(loPut, 0, u"p");
       P.EndUpdate();
       EXPECT_EQ(VarToStr(P.Cx->EditValue()), u"P\r\nQ\r\n");
     }},
    // Behind the procedure, without an undo step, the selection replaced
    // by text that begins as it did: the change is the selection's, whose
    // text a kept change took out.
    {"SelectionReplacedBehindTheProcedureWithoutUndo", false, true,
     [](TMemoPair& P) {
       P.SetText(u"\nhead\r\n");
       P.Select(0, 1);
       P.LineChange(loDelete, 1, String());
       P.Behind(u"\nZ", false);
       EXPECT_EQ(P.Edit()->Text(), u"\nZ\r\n");
     }},
    // Only the first parent shows the value: a parent set again keeps what
    // was typed over it.
    {"ParentSetAgainKeepsTheTyping", true, true,
     [](TMemoPair& P) {
       P.SetLinesText(u"inp");
       P.Select(3, 3);
       P.Type(u'b');
       P.Detach();
       P.Attach();
       EXPECT_EQ(P.Edit()->Text(), u"inpb");
       EXPECT_EQ(VarToStr(P.Cx->EditValue()), u"inp");
     }},
    // Nothing tells the memo of a text set behind the procedure with nothing
    // kept: the window's next message or a read of its text does.
    {"TextSetBehindTheProcedureReachesTheLinesAtTheNextMessage", false, true, SetBehindThenAMessage},
    {"TextSetBehindTheProcedureReachesTheLibraryMemosLinesAtTheNextMessage", true, true, SetBehindThenAMessage},
    {"TextSetBehindTheProcedureReachesTheLinesWhenTextIsRead", false, true, SetBehindThenTextRead},
    {"TextSetBehindTheProcedureReachesTheLibraryMemosLinesWhenTextIsRead", true, true, SetBehindThenTextRead},
    {"UndoAfterTextSetsBehindTakesOutTheTypingAlone", false, true, UndoAfterSetsBehind},
    {"UndoAfterTextSetsBehindInTheLibraryMemo", true, true, UndoAfterSetsBehind},
    // A text set behind the procedure while a line is kept at the start,
    // then the modified flag set: the caret stays where the set left it, at
    // the start, not after the kept line.
    {"TextSetThenModifiedBehindKeptLinesLeavesTheCaretAtTheStart", false, true,
     [](TMemoPair& P) {
       P.SetLinesText(u"a\r\n");
       P.LineChange(loInsert, 0, u"ins");
       ASSERT_TRUE(P.SetTextBehind(u"S", false));
       P.SetModifiedBehind();
       P.SetModifiedBehind();
       P.Message();
       EXPECT_EQ(P.Edit()->Text(), u"ins\r\nSa\r\n");
       EXPECT_EQ(P.Edit()->SelStart(), 0);
       EXPECT_TRUE(P.Edit()->Modified());
     }},
    // Typed in edit mode, the window destroyed, the case set: the whole
    // text comes in the case, as a window made anew shows it, and the lines
    // written after it too, also one written as it was typed.
    {"CaseSetWithoutAWindowConvertsTheWholeText", true, true,
     [](TMemoPair& P) {
       P.SetLinesText(u"Mixed\r\nTwo\r\n");
       P.Select(0, 0);
       P.Type(u'x');
       P.DestroyHandle();
       P.SetCharCase(ecUpperCase);
       P.LineChange(loPut, 0, u"xMixed");
       EXPECT_EQ(P.Lines()->Strings(0), u"XMIXED");
       P.LineChange(loAdd, 2, u"three");
       EXPECT_EQ(P.Lines()->Text(), u"XMIXED\r\nTWO\r\nTHREE\r\n");
       EXPECT_EQ(P.Edit()->Text(), u"XMIXED\r\nTWO\r\nTHREE\r\n");
     }},
    // The case set with a window, a line kept inside an update: the window
    // made anew shows the value in the case, which becomes the value.
    {"CaseSetWithAWindowReachesTheValue", true, true,
     [](TMemoPair& P) {
       RemadeInsideAnUpdate(P, u"Mixed\r\nTwo\r\n", u"three", [](TMemoPair& Q) {
         Q.SetCharCase(ecUpperCase);
         EXPECT_EQ(VarToStr(Q.Cx->EditValue()), u"MIXED\r\nTWO\r\nTHREE\r\n");
       });
       EXPECT_EQ(P.Edit()->Text(), u"MIXED\r\nTWO\r\nTHREE\r\n");
     }},
    {"SetBehindThenAdd", false, true,
     [](TMemoPair& P) { SetBehindThenWritten(P, [](TMemoPair& Q) { Q.LineChange(loAdd, 2, u"e"); }, u"abXYZ\r\ncd\r\ne\r\n"); }},
    {"SetBehindThenAddInTheLibraryMemo", true, true,
     [](TMemoPair& P) { SetBehindThenWritten(P, [](TMemoPair& Q) { Q.LineChange(loAdd, 2, u"e"); }, u"abXYZ\r\ncd\r\ne\r\n"); }},
    {"SetBehindThenDelete", false, true,
     [](TMemoPair& P) { SetBehindThenWritten(P, [](TMemoPair& Q) { Q.LineChange(loDelete, 1, String()); }, u"abXYZ\r\n"); }},
    {"SetBehindThenDeleteInTheLibraryMemo", true, true,
     [](TMemoPair& P) { SetBehindThenWritten(P, [](TMemoPair& Q) { Q.LineChange(loDelete, 1, String()); }, u"abXYZ\r\n"); }},
    {"SetBehindThenPut", false, true,
     [](TMemoPair& P) { SetBehindThenWritten(P, [](TMemoPair& Q) { Q.LineChange(loPut, 1, u"E"); }, u"abXYZ\r\nE\r\n"); }},
    {"SetBehindThenPutInTheLibraryMemo", true, true,
     [](TMemoPair& P) { SetBehindThenWritten(P, [](TMemoPair& Q) { Q.LineChange(loPut, 1, u"E"); }, u"abXYZ\r\nE\r\n"); }},
    {"SelectedAndFlaggedBehindAKeptChange", false, true,
     [](TMemoPair& P) { SelectedAndFlaggedBehind(P, u"p\r\r\n\n", 5, u"p\rx y z\r\n\n"); }},
    {"SelectedAndFlaggedBehindAKeptChangeInTheLibraryMemo", true, true,
     [](TMemoPair& P) { SelectedAndFlaggedBehind(P, u"p\r\r\n\n", 5, u"p\rx y z\r\n\n"); }},
    {"SelectedAndFlaggedBehindAKeptChangeInside", false, true,
     [](TMemoPair& P) { SelectedAndFlaggedBehind(P, u"ab\r\ncd\r\n", -1, u"ab\r\nx y z\r\n"); }},
    {"SelectedAndFlaggedBehindAKeptChangeInsideInTheLibraryMemo", true, true,
     [](TMemoPair& P) { SelectedAndFlaggedBehind(P, u"ab\r\ncd\r\n", -1, u"ab\r\nx y z\r\n"); }},
};

// Freed while its lines read another text than its window (a set behind
// the procedure that left the length as it was, unseen): the window's text
// read as it goes asks nothing of a container being freed.
TEST_F(MemoFixture, FreedWhileItsLinesReadAnotherText) {
  for (bool Library : {false, true}) {
    TMemoPair P(F.get(), Library, true, PlainRewrite);
    P.SetLinesText(u"one\r\n");
    P.LineChange(loAdd, 1, u"two");
    EXPECT_EQ(P.Lines()->Strings(0), u"one");
    P.SelectBehind(0, 3);
    P.SetTextUnseen(u"ONE");
  }
}

INSTANTIATE_TEST_SUITE_P(OnceLost, MemoCase, ::testing::ValuesIn(CaseRows),
                         [](const auto& I) { return std::string(I.param.Name); });

}  // namespace

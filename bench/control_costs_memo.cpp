// Typing at the end of a memo: 20 characters typed into the library's memo,
// the framework's memo and a bare multi-line EDIT holding the same N lines
// of 44 characters, each on a shown form with the caret at the end of its
// text. Each key comes as a user's does after the system's input stage: a
// WM_KEYDOWN and a WM_KEYUP posted to the focused window's queue, the
// application's loop translating the key down into its WM_CHAR; every
// message, paints included, is handled before the next key. Afterwards the
// window's text and the control's own must have grown by exactly the typed
// characters, at their end.
#include "Forms.h"
#include "StdCtrls.h"
#include "control_costs.h"
#include "cxMemo.h"

#include "BenchTiming.h"

namespace {

const String Typed = u"typingattheendofmemo";  // 20 letters

String MemoText(int N) {
  String T;
  T.reserve(size_t(N) * 46);
  for (int I = 0; I < N; ++I) {
    if (I > 0) T += u"\r\n";
    String S = u"line " + IntToStr(I) + u" ";
    while (S.size() < 44) S += Char(u'a' + S.size() % 26);
    T += S;
  }
  return T;
}

String WindowText(HWND Wnd) {
  std::wstring W(size_t(SendMessageW(Wnd, WM_GETTEXTLENGTH, 0, 0)) + 1, L'\0');
  W.resize(size_t(SendMessageW(Wnd, WM_GETTEXT, WPARAM(W.size()), LPARAM(W.data()))));
  return String(W.begin(), W.end());
}

void PostKey(HWND Wnd, Char C) {
  const WPARAM Vk = WPARAM(C - u'a' + 'A');
  const LPARAM Scan = LPARAM(MapVirtualKeyW(UINT(Vk), MAPVK_VK_TO_VSC)) << 16;
  PostMessageW(Wnd, WM_KEYDOWN, Vk, Scan | 1);
  PostMessageW(Wnd, WM_KEYUP, Vk, Scan | 1 | LPARAM(0xC0000000));
}

// Focuses Wnd with the caret at the end of its text, then times the typing.
double TypeAtEnd(HWND Wnd, const std::function<void()>& Focus) {
  Focus();
  const LRESULT End = SendMessageW(Wnd, WM_GETTEXTLENGTH, 0, 0);
  SendMessageW(Wnd, EM_SETSEL, WPARAM(End), LPARAM(End));
  SendMessageW(Wnd, EM_SCROLLCARET, 0, 0);
  Application->ProcessMessages();
  if (GetFocus() != Wnd) throw Exception(u"memo: the window typed into does not have the focus");
  return Seconds([&] {
    for (Char C : Typed) {
      PostKey(Wnd, C);
      Application->ProcessMessages();
    }
  });
}

void CheckKept(const String& Kind, const String& Before, const String& After) {
  if (After.size() == Before.size() + Typed.size() && After.compare(0, Before.size(), Before) == 0 &&
      After.compare(Before.size(), Typed.size(), Typed) == 0)
    return;
  throw Exception(u"memo: " + Kind + u" kept " + IntToStr(Integer(After.size())) +
                  u" characters where " + IntToStr(Integer(Before.size() + Typed.size())) +
                  u" were expected, ending \"" + After.substr(After.size() - std::min<size_t>(After.size(), 24)) +
                  u"\"");
}

std::vector<TCostRow> TypeInMemos(int N) {
  const String Text = MemoText(N);
  TOwned<TForm> F(New<TForm>(Application));
  F->SetBounds(0, 0, 640, 480);
  F->Show();
  std::vector<TCostRow> Rows;

  {
    auto* M = New<TcxMemo>(F.get());
    M->SetParent(F.get());
    M->SetBounds(8, 8, 400, 300);
    M->Properties()->SetScrollBars(ssVertical);
    HWND Wnd = M->InnerMemoControl()->Handle();
    M->Lines()->SetText(Text);
    Rows.push_back({"TcxMemo type 20", TypeAtEnd(Wnd, [&] { M->SetFocus(); })});
    CheckKept(u"TcxMemo's window", Text, WindowText(Wnd));
    CheckKept(u"TcxMemo's lines", Text, M->Lines()->Text());
    // The edit value follows the typing when it is posted; while the memo
    // is focused the editing value is the typed text.
    CheckKept(u"TcxMemo's editing value", Text, VarToStr(M->EditingValue()));
    M->Free();
  }
  {
    auto* M = New<TMemo>(F.get());
    M->SetParent(F.get());
    M->SetBounds(8, 8, 400, 300);
    M->SetScrollBars(ssVertical);
    HWND Wnd = M->Handle();
    M->Lines()->SetText(Text);
    Rows.push_back({"TMemo type 20", TypeAtEnd(Wnd, [&] { M->SetFocus(); })});
    CheckKept(u"TMemo's window", Text, WindowText(Wnd));
    CheckKept(u"TMemo's lines", Text, M->Lines()->Text());
    M->Free();
  }
  {
    HWND Wnd = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                               WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, 8, 8, 400, 300,
                               F->Handle(), nullptr, nullptr, nullptr);
    SendMessageW(Wnd, EM_LIMITTEXT, 0, 0);
    SendMessageW(Wnd, WM_SETFONT, WPARAM(F->Font()->Handle()), 0);
    const std::wstring W(Text.begin(), Text.end());
    SendMessageW(Wnd, WM_SETTEXT, 0, LPARAM(W.c_str()));
    Rows.push_back({"bare EDIT type 20", TypeAtEnd(Wnd, [&] { SetFocus(Wnd); })});
    CheckKept(u"the bare EDIT", Text, WindowText(Wnd));
    DestroyWindow(Wnd);
  }
  return Rows;
}

}  // namespace

void AddMemoCosts(std::vector<TCostCase>& Cases) { Cases.push_back({"memo", {2500, 10000, 40000}, TypeInMemos}); }

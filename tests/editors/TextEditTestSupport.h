// The text edit's Wine tests: a form holding text edits, a fixed-list kind of
// the edit, a recorder of what reaches the platform edit's class procedure,
// and the ink of a screen region.
#pragma once

#include "EditWinTestSupport.h"
#include "cxGraphicsWin.h"
#include "cxTextEdit.h"

#include <vector>

namespace txtest {

using namespace edtest;

// Properties whose editing style is the fixed list.
class TFixedListProperties : public TcxTextEditProperties {
  NV_CLASS(TFixedListProperties, TcxTextEditProperties)
 public:
  struct TMeta : inherited::TMeta {
    using inherited::TMeta::TMeta;
    TcxCustomEditClass GetContainerClass() const override;
  };
  TcxEditEditingStyle GetEditingStyle() override { return esFixedList; }
};

class TFixedListEdit : public TcxTextEdit {
  NV_CLASS(TFixedListEdit, TcxTextEdit)
 public:
  struct TMeta : inherited::TMeta {
    using inherited::TMeta::TMeta;
    TcxCustomEditPropertiesClass GetPropertiesClass() const override { return ClassOf<TFixedListProperties>(); }
  };
};

inline TcxCustomEditClass TFixedListProperties::TMeta::GetContainerClass() const { return ClassOf<TFixedListEdit>(); }

// Numbers grouped by thousands while edited.
class TNumericProperties : public TcxTextEditProperties {
  NV_CLASS(TNumericProperties, TcxTextEditProperties)
 public:
  bool Grouping = false;
  bool IsEditValueNumeric() override { return true; }
  bool HasDigitGrouping(bool) override { return Grouping; }
};

// Comma grouping and point decimals for the test's span.
struct TSeparators {
  Char PrevDecimal = FormatSettings.DecimalSeparator, PrevThousand = FormatSettings.ThousandSeparator;
  TSeparators() {
    FormatSettings.DecimalSeparator = u'.';
    FormatSettings.ThousandSeparator = u',';
  }
  ~TSeparators() {
    FormatSettings.DecimalSeparator = PrevDecimal;
    FormatSettings.ThousandSeparator = PrevThousand;
  }
};

// A shown, topmost form; edits are placed on it by the test.
struct TTextForm {
  TOwned<TForm> Form;
  TTextForm(Integer AWidth = 320, Integer AHeight = 200) : Form(New<TForm>(Application)) {
    Form->SetBounds(60, 60, AWidth, AHeight);
    Form->Show();
    SetWindowPos(Form->Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(Form->Handle());
    Pump(20);
  }
  template <class T = TcxTextEdit, class... A>
  T* Add(Integer X, Integer Y, Integer W = 150, A&&... Args) {
    T* E = New<T>(Form.get(), std::forward<A>(Args)...);
    E->SetParent(Form.get());
    E->SetBounds(X, Y, W, E->Height());
    Pump(5);
    return E;
  }
  bool Focus(TWinControl* C) {
    C->SetFocus();
    return PumpUntil([&] { return C->Focused(); }, 1000);
  }
};

inline HWND InnerHandle(TcxCustomTextEdit* E) { return E->InnerTextEditControl()->Handle(); }

inline void Char_(TcxCustomTextEdit* E, Char C) { SendMessageW(InnerHandle(E), WM_CHAR, WPARAM(C), 1); }

inline void Key(TcxCustomTextEdit* E, Word K) {
  SendMessageW(InnerHandle(E), WM_KEYDOWN, K, 1);
  SendMessageW(InnerHandle(E), WM_KEYUP, K, LPARAM(0xC0000001));
}

// What reached the platform edit's class procedure.
struct TClassProcSpy {
  static inline std::vector<std::pair<UINT, WPARAM>> Seen;
  static inline WNDPROC Prev = nullptr;
  TWinControl* Control;
  static LRESULT CALLBACK Proc(HWND H, UINT M, WPARAM W, LPARAM L) {
    Seen.emplace_back(M, W);
    return CallWindowProcW(Prev, H, M, W, L);
  }
  explicit TClassProcSpy(TWinControl* C) : Control(C) {
    Seen.clear();
    Prev = C->DefWndProc();
    C->SetDefWndProc(&Proc);
  }
  ~TClassProcSpy() { Control->SetDefWndProc(Prev); }
  static bool Got(UINT M, WPARAM W) {
    for (const auto& [SM, SW] : Seen)
      if (SM == M && SW == W) return true;
    return false;
  }
};

// The screen pixels of a control's client area.
inline TOwned<TcxBitmap32> Grab(TWinControl* C) {
  RedrawWindow(C->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump(20);
  TOwned<TcxBitmap32> B(New<TcxBitmap32>(C->ClientWidth(), C->ClientHeight(), true));
  const TPoint O = C->ClientToScreen(TPoint{0, 0});
  HDC Screen = GetDC(nullptr);
  BitBlt(B->Canvas()->Handle(), 0, 0, B->Width(), B->Height(), Screen, O.X, O.Y, SRCCOPY);
  ReleaseDC(nullptr, Screen);
  B->MakeOpaque();
  return B;
}

// The bounds of the dark pixels in R of the picture; empty when none.
inline TRect InkBounds(TcxBitmap32* B, const TRect& R) {
  TRGBColors Px;
  B->GetBitmapColors(Px);
  TRect Ink{R.Right, R.Bottom, R.Left, R.Top};
  for (Integer Y = R.Top; Y < R.Bottom; ++Y)
    for (Integer X = R.Left; X < R.Right; ++X) {
      const TRGBQuad& Q = Px[size_t((B->Height() - 1 - Y) * B->Width() + X)];
      if (Q.rgbRed < 110 && Q.rgbGreen < 110 && Q.rgbBlue < 110) {
        Ink.Left = std::min(Ink.Left, X);
        Ink.Top = std::min(Ink.Top, Y);
        Ink.Right = std::max(Ink.Right, X + 1);
        Ink.Bottom = std::max(Ink.Bottom, Y + 1);
      }
    }
  return Ink.Left < Ink.Right ? Ink : TRect{};
}

class TextEditTest : public EditTest {};
class TextEditFocusTest : public EditFocusTest {};

}  // namespace txtest

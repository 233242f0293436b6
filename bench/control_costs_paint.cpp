// The painting cases of control_costs:
//   imagelist  each image of a list of N drawn once: the library's image
//              list against the framework's (a third of the images opaque,
//              a third with alpha, a third masked by a colour)
//   label      an auto-sized, word-wrapped label given a caption of N
//              characters and painted, against one DrawTextW(DT_CALCRECT |
//              DT_WORDBREAK) of the same text at the width the label took,
//              and a bare STATIC of that width given it and painted
//   paintto    a panel of N child windows (not shown) printed into a bitmap
//              by cxPaintControlTo, whole and its 4x4 top-left corner
//   skinform   a form skinned by the skin controller ("Black") with N
//              controls, a third of them transparent labels: its windows
//              made, the form shown (its first paint), painted again whole,
//              freed; and the same form without a skin painted again
#include "control_costs.h"

#include <algorithm>
#include <string>

#include "BenchTiming.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "ImgList.h"
#include "StdCtrls.h"
#include "cxButtons.h"
#include "cxGraphicsImages.h"
#include "cxGraphicsWin.h"
#include "cxLabel.h"
#include "cxTextEdit.h"

namespace {

// Image I of a list: opaque, with alpha, or with a colour to mask.
TOwned<TcxBitmap32> ListPicture(int I) {
  TOwned<TcxBitmap32> B(New<TcxBitmap32>(16, 16));
  const TColor C = TColor((I * 7919) & 0xFFFFFF);
  B->cxCanvas()->FillRect(B->ClientRect(), C);
  if (I % 3 == 1) {
    TRGBColors Pixels(256);
    for (int P = 0; P < 256; ++P) {
      const Byte A = Byte(P);  // premultiplied
      Pixels[size_t(P)] = TRGBQuad{Byte((C >> 16 & 0xFF) * A / 255), Byte((C >> 8 & 0xFF) * A / 255),
                                   Byte((C & 0xFF) * A / 255), A};
    }
    B->SetBitmapColors(Pixels);
  } else if (I % 3 == 2)
    B->cxCanvas()->FillRect(TRect{4, 4, 12, 12}, clFuchsia);
  return B;
}

// Through the list's own class: the library's list keeps its image infos
// in step as it adds.
template <class TList>
void Fill(TList* L, int N) {
  L->SetAllocBy(N);
  for (int I = 0; I < N; ++I) {
    TOwned<TcxBitmap32> B(ListPicture(I));
    if (I % 3 == 2)
      L->AddMasked(B.get(), clFuchsia);
    else
      L->Add(B.get(), nullptr);
  }
}

double DrawEach(TCustomImageList* L, int N) {
  TOwned<TcxBitmap32> Target(New<TcxBitmap32>(256, 256));
  return Seconds([&] {
    for (int I = 0; I < N; ++I) L->Draw(Target->Canvas(), (I % 16) * 16, (I / 16 % 16) * 16, I);
  });
}

std::vector<TCostRow> ImageList(int N) {
  {
    // What the first drawing of a process makes once (scratch bitmaps, the
    // GDI+ canvas) is made before the clock, on lists of their own.
    TOwned<TcxImageList> Library(New<TcxImageList>(static_cast<TComponent*>(nullptr)));
    TOwned<TImageList> Framework(New<TImageList>(static_cast<TComponent*>(nullptr)));
    Fill(Library.get(), 3);
    Fill(Framework.get(), 3);
    DrawEach(Library.get(), 3);
    DrawEach(Framework.get(), 3);
  }
  TOwned<TcxImageList> Library(New<TcxImageList>(static_cast<TComponent*>(nullptr)));
  TOwned<TImageList> Framework(New<TImageList>(static_cast<TComponent*>(nullptr)));
  Fill(Library.get(), N);
  Fill(Framework.get(), N);
  return {{"TcxImageList draw each", DrawEach(Library.get(), N)},
          {"TImageList draw each", DrawEach(Framework.get(), N)}};
}

// Words of 1 to 11 letters, the same for every run.
String Caption(int N) {
  String S;
  unsigned Seed = 12345;
  while (int(S.size()) < N) {
    Seed = Seed * 1103515245 + 12345;
    const int Len = 1 + int(Seed >> 16) % 11;
    for (int I = 0; I < Len && int(S.size()) < N; ++I) S += char16_t(u'a' + (Seed >> (I + 3)) % 26);
    if (int(S.size()) < N) S += u' ';
  }
  return S;
}

std::vector<TCostRow> Label(int N) {
  const String Text = Caption(N);
  TOwned<TForm> F(New<TForm>(nullptr));
  F->SetBounds(10, 10, 500, 400);
  F->Show();
  auto* L = New<TcxLabel>(F.get());
  L->SetParent(F.get());
  L->Properties()->SetWordWrap(true);
  L->SetBounds(8, 8, 400, 21);
  Application->ProcessMessages();
  const double Label = Seconds([&] {
    L->SetCaption(Text);
    Application->ProcessMessages();
  });
  // Auto-sized both ways, the label wraps at its longest word: the others
  // lay the text out at the same width.
  const int Width = cxRectWidth(L->ViewInfo()->FLabelTextRect);
  L->Free();
  Application->ProcessMessages();

  const std::wstring W(Text.begin(), Text.end());
  const HDC DC = GetDC(F->Handle());
  const HGDIOBJ Old = SelectObject(DC, F->Font()->Handle());
  RECT R{0, 0, Width, 0};
  const double Measure = Seconds([&] { DrawTextW(DC, W.c_str(), int(W.size()), &R, DT_CALCRECT | DT_WORDBREAK); });
  SelectObject(DC, Old);
  ReleaseDC(F->Handle(), DC);

  const HWND Static = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_LEFT, 8, 8, Width, 380,
                                      F->Handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
  SendMessageW(Static, WM_SETFONT, WPARAM(F->Font()->Handle()), 0);
  Application->ProcessMessages();
  const double Bare = Seconds([&] {
    SetWindowTextW(Static, W.c_str());
    UpdateWindow(Static);
    Application->ProcessMessages();
  });
  DestroyWindow(Static);
  return {{"TcxLabel caption", Label}, {"DrawTextW CALCRECT", Measure}, {"STATIC caption", Bare}};
}

std::vector<TCostRow> PaintTo(int N) {
  TOwned<TForm> F(New<TForm>(nullptr));
  F->SetBounds(0, 0, 820, 700);
  auto* P = New<TPanel>(F.get());
  P->SetParent(F.get());
  const int Rows = (N + 99) / 100;
  P->SetBounds(0, 0, 800, Rows * 8);
  for (int I = 0; I < N; ++I) {
    auto* C = New<TPanel>(F.get());
    C->SetBounds((I % 100) * 8, (I / 100) * 8, 6, 6);
    C->SetParent(P);
    C->HandleNeeded();
  }
  // Not shown: printing needs the windows, not the screen, and Wine works
  // out the screen's regions of thousands of sibling windows for minutes.
  TOwned<TcxBitmap32> Target(New<TcxBitmap32>(800, Rows * 8));
  // The best of a few on the one panel: making it again costs far more.
  const auto Best = [&](int ATimes, const TRect& R) {
    double T = 1e30;
    for (int K = 0; K < ATimes; ++K)
      T = std::min(T, Seconds([&] { cxPaintControlTo(P, Target->cxCanvas(), TPoint{0, 0}, R, true, false); }));
    return T;
  };
  return {{"cxPaintControlTo whole", Best(3, P->ClientRect())}, {"cxPaintControlTo 4x4", Best(5, TRect{0, 0, 4, 4})}};
}

// N controls in a grid: transparent labels, text edits and buttons in turn.
void PutControls(TForm* F, int N) {
  for (int I = 0; I < N; ++I) {
    const int X = (I % 16) * 60, Y = (I / 16) * 22;
    TWinControl* C;
    switch (I % 3) {
      case 0: {
        auto* L = New<TcxLabel>(F);
        L->SetCaption(u"Label " + IntToStr(I));
        L->SetTransparent(true);
        C = L;
        break;
      }
      case 1: {
        auto* E = New<TcxTextEdit>(F);
        E->SetText(u"Edit " + IntToStr(I));
        C = E;
        break;
      }
      default: {
        auto* B = New<TcxButton>(F);
        B->SetCaption(u"Button");
        C = B;
      }
    }
    C->SetParent(F);
    C->SetBounds(X, Y, 58, 20);
  }
}

void Repaint(TForm* F) {
  RedrawWindow(F->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  RedrawWindow(F->Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  Application->ProcessMessages();
}

std::vector<TCostRow> SkinForm(int N) {
  TComponent* Skin = ReadComponentText(
      u"object SkinController: TdxSkinController\n  NativeStyle = False\n  SkinName = 'Black'\nend\n", nullptr);
  TForm* F = nullptr;
  const double Made = Seconds([&] {
    F = New<TForm>(nullptr);
    F->SetBounds(0, 0, 980, 740);
    PutControls(F, N);
    F->HandleNeeded();
  });
  const double Shown = Seconds([&] {
    F->Show();
    Application->ProcessMessages();
  });
  const double Painted = Seconds([&] { Repaint(F); });
  const double Freed = Seconds([&] {
    F->Free();
    Application->ProcessMessages();
  });
  Skin->Free();
  TOwned<TForm> Plain(New<TForm>(nullptr));
  Plain->SetBounds(0, 0, 980, 740);
  PutControls(Plain.get(), N);
  Plain->Show();
  Application->ProcessMessages();
  const double PlainPaint = Seconds([&] { Repaint(Plain.get()); });
  return {{"skinned form painted", Painted},
          {"skinned form made", Made},
          {"skinned form shown", Shown},
          {"skinned form freed", Freed},
          {"form without skin painted", PlainPaint}};
}

}  // namespace

void AddPaintCosts(std::vector<TCostCase>& Cases) {
  Cases.push_back({"imagelist", {400, 1600, 6400}, ImageList, 2});
  Cases.push_back({"label", {4000, 16000, 64000}, Label, 2});
  Cases.push_back({"paintto", {500, 2000, 8000}, PaintTo});
  Cases.push_back({"skinform", {50, 200, 800}, SkinForm});
}

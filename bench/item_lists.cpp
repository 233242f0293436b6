// What the framework's and the library's item lists cost as they grow.
//   item_lists [CASE...] [-- N...]   each case at each size (default 2500
//                                    10000 40000); cases: owner, watched,
//                                    collection, controls, windows, images,
//                                    imagemove, combo (all by default)
// Prints one line per case and size, in seconds (wall clock, the best of
// RUNS runs, default 3), with the ratio to the size before:
//   owner       an owner of N components freed
//   watched     N components without an owner put in a component list (each
//               then watches the list's receiver), then freed last made first
//   collection  N collection items added, then the collection cleared
//   controls    N graphic controls without an owner put on a panel, then
//               the panel freed
//   windows     N/10 windowed controls with their windows put on a shown
//               form, then the form freed
//   images      N 16x16 images added to an image list one by one
//   imagemove   100 images added at the front of a list of N/10, and the
//               first moved to the end 100 times
//   combo       N items added one by one to a combo box on a shown form,
//               its list made once before, until its list window holds them
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "BenchCombo.h"
#include "BenchTiming.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "ImgList.h"
#include "StdCtrls.h"
#include "cxComboBox.h"
#include "dxControlsModules.h"
#include "dxEditorsModules.h"
#include "dxFoundationModules.h"
#include "dxLookAndFeelModules.h"

namespace {

class TBenchItem : public TCollectionItem {
  NV_CLASS(TBenchItem, TCollectionItem)
};

// Each case makes its list outside the clock (Prepare), then times Work.
struct TCase {
  const char* Name;
  std::function<double(int N)> Run;
};

double Owner(int N) {
  TComponent* O = New<TComponent>(nullptr);
  for (int I = 0; I < N; ++I) New<TComponent>(O);
  return Seconds([&] { O->Free(); });
}

// Without an owner: an owner tells each of its components of every removal.
double Watched(int N) {
  std::vector<TComponent*> Parts;
  for (int I = 0; I < N; ++I) Parts.push_back(New<TComponent>(nullptr));
  TComponentList* L = New<TComponentList>(false);
  const double Add = Seconds([&] {
    for (TComponent* C : Parts) L->Add(C);
  });
  const double Free = Seconds([&] {
    for (size_t I = Parts.size(); I-- > 0;) Parts[I]->Free();
  });
  L->Free();
  return Add + Free;
}

double Collection(int N) {
  TCollection* C = New<TCollection>(ClassOf<TBenchItem>());
  const double T = Seconds([&] {
    for (int I = 0; I < N; ++I) C->Add();
    C->Clear();
  });
  C->Free();
  return T;
}

double Controls(int N) {
  TPanel* P = New<TPanel>(nullptr);
  const double Put = Seconds([&] {
    for (int I = 0; I < N; ++I) {
      auto* C = New<TPaintBox>(nullptr);  // the parent frees it
      C->SetBounds(I % 100, I / 100, 4, 4);
      C->SetParent(P);
    }
  });
  return Put + Seconds([&] { P->Free(); });
}

double Windows(int N) {
  TForm* F = New<TForm>(nullptr);
  F->SetBounds(10, 10, 400, 300);
  F->Show();
  const double Put = Seconds([&] {
    for (int I = 0; I < N / 10; ++I) {
      auto* C = New<TPanel>(F);
      C->SetBounds(I % 100, I / 100, 4, 4);
      C->SetParent(F);
      C->HandleNeeded();
    }
  });
  return Put + Seconds([&] { F->Free(); });
}

TBitmap* Picture(int I) {
  TBitmap* B = New<TBitmap>();
  B->SetPixelFormat(pf32bit);
  B->SetSize(16, 16);
  B->Canvas()->Brush()->SetColor(TColor(I * 7919 & 0xFFFFFF));
  B->Canvas()->FillRect(Rect(0, 0, 16, 16));
  return B;
}

double Images(int N) {
  TOwned<TBitmap> B(Picture(1));
  TOwned<TImageList> L(New<TImageList>(nullptr));
  L->SetSize(16, 16);
  return Seconds([&] {
    for (int I = 0; I < N; ++I) L->Add(B.get(), nullptr);
  });
}

double ImageMove(int N) {
  TOwned<TBitmap> B(Picture(1)), C(Picture(2));
  TOwned<TImageList> L(New<TImageList>(nullptr));
  L->SetSize(16, 16);
  for (int I = 0; I < N / 10; ++I) L->Add(B.get(), nullptr);
  return Seconds([&] {
    for (int I = 0; I < 100; ++I) L->Insert(0, C.get(), nullptr);
    for (int I = 0; I < 100; ++I) L->Move(0, L->Count() - 1);
  });
}

double Combo(int N) {
  TOwned<TForm> F(New<TForm>(nullptr));
  TcxComboBox* C = ComboWithItsList(F.get());
  const double T = Seconds([&] {
    for (int I = 0; I < N; ++I) C->Properties()->Items()->Add(u"item " + IntToStr(I));
    // Inside the time: the messages that hand the items to the list window.
    Application->ProcessMessages();
  });
  if (SendMessageW(C->ComboLookupData()->List()->Handle(), LB_GETCOUNT, 0, 0) != N + 1)
    std::printf("  WRONG: the combo's list window\n");
  return T;
}

}  // namespace

int main(int argc, char** argv) {
  StartFramework();
  dxStartModules(dxFoundationModules());
  dxStartModules(dxLookAndFeelModules());
  dxStartModules(dxEditorsModules());
  dxStartModules(dxEditControlModules());
  dxStartModules(dxControlsModules());
  const std::vector<TCase> All = {{"owner", Owner},         {"watched", Watched},   {"collection", Collection},
                                  {"controls", Controls},   {"windows", Windows},   {"images", Images},
                                  {"imagemove", ImageMove}, {"combo", Combo}};
  std::vector<const TCase*> Cases;
  std::vector<int> Sizes;
  bool AfterDash = false;
  for (int A = 1; A < argc; ++A) {
    if (std::strcmp(argv[A], "--") == 0) {
      AfterDash = true;
      continue;
    }
    if (AfterDash) {
      Sizes.push_back(std::max(10, std::atoi(argv[A])));
      continue;
    }
    auto It = std::find_if(All.begin(), All.end(), [&](const TCase& C) { return std::strcmp(C.Name, argv[A]) == 0; });
    if (It == All.end()) {
      std::fprintf(stderr, "item_lists: unknown case %s\n", argv[A]);
      return 2;
    }
    Cases.push_back(&*It);
  }
  if (Cases.empty())
    for (const TCase& C : All) Cases.push_back(&C);
  if (Sizes.empty()) Sizes = {2500, 10000, 40000};
  try {
    for (const TCase* C : Cases) {
      double Last = 0;
      for (int N : Sizes) {
        double Best = 1e30;
        for (int R = 0; R < Runs(); ++R) Best = std::min(Best, C->Run(N));
        std::printf("%-10s %6d: %8.3f s", C->Name, N, Best);
        if (Last > 0) std::printf(" (%.2f times the last)", Best / Last);
        std::printf("\n");
        std::fflush(stdout);
        Last = Best;
      }
    }
  } catch (const Exception& E) {
    std::fprintf(stderr, "item_lists: %s\n", UTF8Encode(E.Message()).c_str());
    return 1;
  }
  return 0;
}

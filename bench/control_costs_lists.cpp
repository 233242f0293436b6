// The lists of control_costs:
//   combo          N items added one by one to the library's combo box on a
//                  shown form, its list made and shown once before (and,
//                  second row, left open); timed until the list's window
//                  holds them (the messages that hand them over included).
//                  Against a bare COMBOBOX adding the same strings.
//   componentlist  the library's component list of N components cleared,
//                  against the framework's component list.
#include <cstdio>
#include <string>
#include <vector>

#include "BenchCombo.h"
#include "BenchTiming.h"
#include "cxClasses.h"
#include "control_costs.h"

namespace {

String ItemOf(int I) { return u"item " + IntToStr(I); }

void Check(const char* What, LRESULT Held, int Want) {
  if (Held != Want) std::printf("  WRONG: %s holds %d items, not %d\n", What, int(Held), Want);
}

// N items added to the library's combo, its list open or closed, until its
// list window holds them.
double ComboTime(int N, bool Open) {
  TOwned<TForm> F(New<TForm>(nullptr));
  TcxComboBox* C = ComboWithItsList(F.get(), Open);
  TStrings* Items = C->Properties()->Items();
  TcxCustomEditListBox* List = C->ComboLookupData()->List();
  if (!List || !List->HandleAllocated()) throw Exception(u"the combo's list has no window");
  const double T = Seconds([&] {
    for (int I = 0; I < N; ++I) Items->Add(ItemOf(I));
    Application->ProcessMessages();
  });
  Check("the combo's list window", SendMessageW(List->Handle(), LB_GETCOUNT, 0, 0), N + 1);
  return T;
}

std::vector<TCostRow> ComboCosts(int N) {
  const double Closed = ComboTime(N, false), Open = ComboTime(N, true);
  TOwned<TForm> F(New<TForm>(nullptr));
  F->SetBounds(10, 10, 400, 300);
  F->Show();
  std::vector<std::wstring> Strings;
  for (int I = 0; I < N; ++I) Strings.push_back(StringToWide(ItemOf(I)));
  HWND Bare = CreateWindowExW(0, L"COMBOBOX", L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN, 20, 20, 150,
                              200, F->Handle(), nullptr, nullptr, nullptr);
  SendMessageW(Bare, CB_ADDSTRING, 0, LPARAM(L"first"));
  SendMessageW(Bare, CB_SHOWDROPDOWN, TRUE, 0);
  Application->ProcessMessages();
  SendMessageW(Bare, CB_SHOWDROPDOWN, FALSE, 0);
  Application->ProcessMessages();
  const double Reference = Seconds([&] {
    for (const std::wstring& S : Strings) SendMessageW(Bare, CB_ADDSTRING, 0, LPARAM(S.c_str()));
    Application->ProcessMessages();
  });
  Check("the bare COMBOBOX", SendMessageW(Bare, CB_GETCOUNT, 0, 0), N + 1);
  DestroyWindow(Bare);
  return {{"TcxComboBox add", Closed}, {"TcxComboBox add, list open", Open}, {"bare COMBOBOX add", Reference}};
}

// N components without an owner in the list; the list cleared, then they
// are freed outside the clock.
template <class TList, class FMake>
double ClearTime(int N, FMake Make) {
  std::vector<TComponent*> Parts;
  for (int I = 0; I < N; ++I) Parts.push_back(New<TComponent>(nullptr));
  TOwned<TList> L(Make());
  for (TComponent* P : Parts) L->Add(P);
  const double T = Seconds([&] { L->Clear(); });
  Check("the cleared list", L->Count(), 0);
  for (TComponent* P : Parts) P->Free();
  return T;
}

std::vector<TCostRow> ComponentListCosts(int N) {
  const double Library = ClearTime<TcxComponentList>(N, [] { return New<TcxComponentList>(); });
  const double Reference = ClearTime<TComponentList>(N, [] { return New<TComponentList>(false); });
  return {{"TcxComponentList Clear", Library}, {"TComponentList Clear", Reference}};
}

}  // namespace

void AddListCosts(std::vector<TCostCase>& Cases) {
  Cases.push_back({"combo", {2000, 8000, 32000}, ComboCosts, 3});
  Cases.push_back({"componentlist", {8000, 32000, 128000}, ComponentListCosts, 3});
}

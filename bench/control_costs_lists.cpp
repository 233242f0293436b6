// The lists of control_costs:
//   combo          N items added one by one to the library's combo box on a
//                  shown form, its list made and shown once before (and,
//                  second row, left open); timed until the list's window
//                  holds them (the messages that hand them over included).
//                  Against a bare COMBOBOX adding the same strings.
//   combosorted    the same with Sorted on, the strings in a shuffled order
//                  (each lands anywhere in the list), the list closed and
//                  (second row) left open; against a bare CBS_SORT
//                  COMBOBOX.
//   comboinsert    N items each inserted at index 0 (Items.Insert(0, ...)),
//                  the list closed and left open; against a bare COMBOBOX
//                  taking CB_INSERTSTRING at 0.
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

// The I-th of N strings in an order that puts each anywhere among the
// earlier ones once sorted.
String ShuffledItemOf(int I, int N) { return ItemOf(int((long long)I * 7919 % N)); }

enum TComboWay { cwAdd, cwSorted, cwInsertFirst };

// N items given to the library's combo one by one, its list open or closed,
// until its list window holds them; the items' order is checked after.
double ComboTime(int N, bool Open, TComboWay AWay = cwAdd) {
  TOwned<TForm> F(New<TForm>(nullptr));
  TcxComboBox* C = ComboWithItsList(F.get(), Open);
  TStrings* Items = C->Properties()->Items();
  if (AWay == cwSorted) C->Properties()->SetSorted(true);
  TcxCustomEditListBox* List = C->ComboLookupData()->List();
  if (!List || !List->HandleAllocated()) throw Exception(u"the combo's list has no window");
  const double T = Seconds([&] {
    for (int I = 0; I < N; ++I) {
      if (AWay == cwAdd)
        Items->Add(ItemOf(I));
      else if (AWay == cwSorted)
        Items->Add(ShuffledItemOf(I, N));
      else
        Items->Insert(0, ItemOf(I));
    }
    Application->ProcessMessages();
  });
  CheckHeld("the combo's list window", SendMessageW(List->Handle(), LB_GETCOUNT, 0, 0), N + 1);
  if (AWay == cwInsertFirst && (Items->Strings(0) != ItemOf(N - 1) || Items->Strings(N) != u"first"))
    std::printf("  WRONG: the inserted items are out of order\n");
  if (AWay == cwSorted) CheckSorted(Items);
  return T;
}

// The bare COMBOBOX of the same form, its list shown once, taking the same
// strings the same way, and the same messages.
double BareComboTime(int N, TComboWay AWay) {
  TOwned<TForm> F(New<TForm>(nullptr));
  ShowBenchForm(F.get());
  std::vector<std::wstring> Strings;
  for (int I = 0; I < N; ++I) Strings.push_back(StringToWide(AWay == cwSorted ? ShuffledItemOf(I, N) : ItemOf(I)));
  const DWORD Style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN | (AWay == cwSorted ? CBS_SORT : 0);
  HWND Bare = CreateWindowExW(0, L"COMBOBOX", L"", Style, 20, 20, 150, 200, F->Handle(), nullptr, nullptr, nullptr);
  SendMessageW(Bare, CB_ADDSTRING, 0, LPARAM(L"first"));
  SendMessageW(Bare, CB_SHOWDROPDOWN, TRUE, 0);
  Application->ProcessMessages();
  SendMessageW(Bare, CB_SHOWDROPDOWN, FALSE, 0);
  Application->ProcessMessages();
  const UINT Msg = AWay == cwInsertFirst ? CB_INSERTSTRING : CB_ADDSTRING;
  const double T = Seconds([&] {
    for (const std::wstring& S : Strings) SendMessageW(Bare, Msg, 0, LPARAM(S.c_str()));
    Application->ProcessMessages();
  });
  CheckHeld("the bare COMBOBOX", SendMessageW(Bare, CB_GETCOUNT, 0, 0), N + 1);
  DestroyWindow(Bare);
  return T;
}

std::vector<TCostRow> ComboCosts(int N) {
  const double Closed = ComboTime(N, false), Open = ComboTime(N, true);
  return {{"TcxComboBox add", Closed},
          {"TcxComboBox add, list open", Open},
          {"bare COMBOBOX add", BareComboTime(N, cwAdd)}};
}

std::vector<TCostRow> SortedComboCosts(int N) {
  return {{"TcxComboBox add, Sorted", ComboTime(N, false, cwSorted)},
          {"TcxComboBox add, Sorted, list open", ComboTime(N, true, cwSorted)},
          {"bare CBS_SORT COMBOBOX add", BareComboTime(N, cwSorted)}};
}

std::vector<TCostRow> InsertComboCosts(int N) {
  return {{"TcxComboBox Insert(0)", ComboTime(N, false, cwInsertFirst)},
          {"TcxComboBox Insert(0), list open", ComboTime(N, true, cwInsertFirst)},
          {"bare COMBOBOX insert at 0", BareComboTime(N, cwInsertFirst)}};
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
  CheckHeld("the cleared list", L->Count(), 0);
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
  Cases.push_back({"combosorted", {2000, 8000, 32000}, SortedComboCosts, 3});
  Cases.push_back({"comboinsert", {2000, 8000, 32000}, InsertComboCosts, 3});
  Cases.push_back({"componentlist", {8000, 32000, 128000}, ComponentListCosts, 3});
}

// The combo cases of control_costs with the list dropped down, each against
// a bare COMBOBOX on the same form with its list shown (CB_SHOWDROPDOWN).
// The open lists hold a page of rows (the 8 drop-down rows) to begin with,
// so that no change timed sizes the popup again:
//   openadd      N items added one by one (Items.Add; CB_ADDSTRING), every
//                message handled after each (the list drawn again); a third
//                row adds them to a list of one item, whose popup grows a
//                row at each of the first 7
//   openinsert   the same, each inserted at index 0 (CB_INSERTSTRING 0)
//   opensorted   the same with Sorted on, each landing anywhere among the
//                rows (a CBS_SORT COMBOBOX, CB_ADDSTRING)
//   opendelete   N items of N + 8 deleted one by one at index 0
//                (CB_DELETESTRING 0)
//   openput      each of N items replaced one by one (Items.Put; the bare
//                combo has no replacement: CB_DELETESTRING and
//                CB_INSERTSTRING at the index)
//   comboclear   Items.Clear of N items, the list made and closed, then
//                open; against CB_RESETCONTENT of the bare combo holding
//                the same strings, closed and shown, and against the
//                strings' own freeing (a string list of them cleared)
//   comborefill  an open list of a page of items given N others inside
//                Items.BeginUpdate / EndUpdate (Clear, N additions);
//                against the bare combo shown with redraw off
//                (WM_SETREDRAW), CB_RESETCONTENT and N CB_ADDSTRING; a
//                third row gives an open list of N items N others (the
//                rows' number stays: they are only drawn again)
//   combotype    20 items added one by one to an open list of N, each
//                followed by a two-letter prefix typed into the focused
//                edit (the incremental search); against CB_FINDSTRING
//                and CB_SETCURSEL for each letter
// Each change is followed by every message; the windows' counts and the
// list's still being open are checked after.
#include "control_costs.h"

#include <cstdio>
#include <string>
#include <vector>

#include "BenchCombo.h"
#include "BenchTiming.h"

namespace {

// The I-th of N texts, whose two-letter prefixes land anywhere in the list.
String NumberedItemOf(int I, int N) { return IntToStr(int((long long)I * 7919 % N)) + u" item"; }

enum TOpenWay { owAdd, owInsertFirst, owDeleteFirst, owPut, owSortedAdd };

// The library's combo holding N items, its list dropped down.
TcxComboBox* OpenCombo(TForm* F, int N, String (*Text)(int, int) = nullptr) {
  TcxComboBox* C = ComboWithItsList(F, true);
  TStrings* Items = C->Properties()->Items();
  Items->BeginUpdate();
  Items->Clear();
  for (int I = 0; I < N; ++I) Items->Add(Text ? Text(I, N) : ItemOf(I));
  Items->EndUpdate();
  Application->ProcessMessages();
  if (!C->DroppedDown()) throw Exception(u"the combo's list did not drop down");
  return C;
}

HWND ListOf(TcxComboBox* C) {
  TcxCustomEditListBox* L = C->ComboLookupData()->List();
  if (!L || !L->HandleAllocated()) throw Exception(u"the combo's list has no window");
  return L->Handle();
}

// The bare COMBOBOX of the same form, holding the strings, its list shown.
HWND BareCombo(TForm* F, const std::vector<std::wstring>& Strings, bool Shown = true, DWORD Style = 0) {
  HWND Bare = CreateWindowExW(0, L"COMBOBOX", L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN | Style, 20, 20,
                              150, 200, F->Handle(), nullptr, nullptr, nullptr);
  SendMessageW(Bare, WM_SETREDRAW, FALSE, 0);
  for (const std::wstring& S : Strings) SendMessageW(Bare, CB_ADDSTRING, 0, LPARAM(S.c_str()));
  SendMessageW(Bare, WM_SETREDRAW, TRUE, 0);
  if (Shown) SendMessageW(Bare, CB_SHOWDROPDOWN, TRUE, 0);
  Application->ProcessMessages();
  return Bare;
}

std::vector<std::wstring> Texts(int N, int From = 0) {
  std::vector<std::wstring> R;
  for (int I = From; I < From + N; ++I) R.push_back(StringToWide(ItemOf(I)));
  return R;
}

void CheckOpen(TcxComboBox* C) {
  if (!C->DroppedDown()) std::printf("  WRONG: the combo's list closed\n");
}

void CheckShown(HWND Bare) {
  if (!SendMessageW(Bare, CB_GETDROPPEDSTATE, 0, 0)) std::printf("  WRONG: the bare combo's list closed\n");
}

// The rows an open list holds to begin with.
const int Page = 8;

int HeldBefore(int N, TOpenWay AWay, int From) {
  return AWay == owDeleteFirst ? N + From : AWay == owPut ? N : From;
}

// N one-item changes to the library's open list of From items (or N, to
// replace them), messages after each.
double OpenTime(int N, TOpenWay AWay, int From = Page) {
  TOwned<TForm> F(New<TForm>(nullptr));
  const int Held = HeldBefore(N, AWay, From);
  TcxComboBox* C = OpenCombo(F.get(), Held);
  TStrings* Items = C->Properties()->Items();
  if (AWay == owSortedAdd) {
    C->Properties()->SetSorted(true);
    Application->ProcessMessages();
  }
  const HWND List = ListOf(C);
  const double T = Seconds([&] {
    for (int I = 0; I < N; ++I) {
      switch (AWay) {
        case owAdd: Items->Add(ItemOf(Held + I)); break;
        case owSortedAdd: Items->Add(NumberedItemOf(I, N)); break;
        case owInsertFirst: Items->Insert(0, ItemOf(Held + I)); break;
        case owDeleteFirst: Items->Delete(0); break;
        case owPut: Items->Put(I, ItemOf(Held + I)); break;
      }
      Application->ProcessMessages();
    }
  });
  CheckOpen(C);
  const int Want = AWay == owDeleteFirst ? From : AWay == owPut ? N : N + From;
  CheckHeld("the combo's list window", SendMessageW(List, LB_GETCOUNT, 0, 0), Want);
  if (ListOf(C) != List) std::printf("  WRONG: the combo's list window was made again\n");
  if (AWay == owPut && Items->Strings(N - 1) != ItemOf(2 * N - 1)) std::printf("  WRONG: the items were not replaced\n");
  if (AWay == owSortedAdd) CheckSorted(Items);
  return T;
}

// The same on the bare combo with its list shown.
double BareOpenTime(int N, TOpenWay AWay) {
  TOwned<TForm> F(New<TForm>(nullptr));
  ShowBenchForm(F.get());
  const int Held = HeldBefore(N, AWay, Page);
  std::vector<std::wstring> More = Texts(N, Held);
  if (AWay == owSortedAdd)
    for (int I = 0; I < N; ++I) More[size_t(I)] = StringToWide(NumberedItemOf(I, N));
  HWND Bare = BareCombo(F.get(), Texts(Held), true, AWay == owSortedAdd ? CBS_SORT : 0);
  const double T = Seconds([&] {
    for (int I = 0; I < N; ++I) {
      switch (AWay) {
        case owAdd:
        case owSortedAdd: SendMessageW(Bare, CB_ADDSTRING, 0, LPARAM(More[size_t(I)].c_str())); break;
        case owInsertFirst: SendMessageW(Bare, CB_INSERTSTRING, 0, LPARAM(More[size_t(I)].c_str())); break;
        case owDeleteFirst: SendMessageW(Bare, CB_DELETESTRING, 0, 0); break;
        case owPut:
          SendMessageW(Bare, CB_DELETESTRING, WPARAM(I), 0);
          SendMessageW(Bare, CB_INSERTSTRING, WPARAM(I), LPARAM(More[size_t(I)].c_str()));
          break;
      }
      Application->ProcessMessages();
    }
  });
  CheckShown(Bare);
  CheckHeld("the bare COMBOBOX", SendMessageW(Bare, CB_GETCOUNT, 0, 0),
        AWay == owDeleteFirst ? Page : AWay == owPut ? N : N + Page);
  DestroyWindow(Bare);
  return T;
}

template <TOpenWay AWay>
std::vector<TCostRow> OpenCosts(int N) {
  static const char* const Names[][2] = {{"TcxComboBox add, list open", "bare COMBOBOX add, list shown"},
                                         {"TcxComboBox Insert(0), list open", "bare COMBOBOX insert at 0, shown"},
                                         {"TcxComboBox Delete(0), list open", "bare COMBOBOX delete at 0, shown"},
                                         {"TcxComboBox Put, list open", "bare COMBOBOX delete+insert, shown"},
                                         {"TcxComboBox add, Sorted, list open", "bare CBS_SORT add, list shown"}};
  std::vector<TCostRow> Rows{{Names[AWay][0], OpenTime(N, AWay)}, {Names[AWay][1], BareOpenTime(N, AWay)}};
  if (AWay == owAdd) Rows.push_back({"TcxComboBox add to one item", OpenTime(N, AWay, 1)});
  return Rows;
}

// Items.Clear of N items, the list closed or open, messages after.
double ClearTime(int N, bool Open) {
  TOwned<TForm> F(New<TForm>(nullptr));
  TcxComboBox* C = OpenCombo(F.get(), N);
  if (!Open) {
    C->SetDroppedDown(false);
    Application->ProcessMessages();
  }
  const HWND List = ListOf(C);
  const double T = Seconds([&] {
    C->Properties()->Items()->Clear();
    Application->ProcessMessages();
  });
  CheckHeld("the combo's list window", SendMessageW(List, LB_GETCOUNT, 0, 0), 0);
  return T;
}

double BareClearTime(int N, bool Shown) {
  TOwned<TForm> F(New<TForm>(nullptr));
  ShowBenchForm(F.get());
  HWND Bare = BareCombo(F.get(), Texts(N), Shown);
  const double T = Seconds([&] {
    SendMessageW(Bare, CB_RESETCONTENT, 0, 0);
    Application->ProcessMessages();
  });
  CheckHeld("the bare COMBOBOX", SendMessageW(Bare, CB_GETCOUNT, 0, 0), 0);
  DestroyWindow(Bare);
  return T;
}

// The strings' own freeing: a string list of the same N strings cleared.
double FreeingTime(int N) {
  TOwned<TStringList> L(New<TStringList>());
  for (int I = 0; I < N; ++I) L->Add(ItemOf(I));
  return Seconds([&] { L->Clear(); });
}

std::vector<TCostRow> ClearCosts(int N) {
  return {{"TcxComboBox Clear", ClearTime(N, false)},
          {"TcxComboBox Clear, list open", ClearTime(N, true)},
          {"bare COMBOBOX CB_RESETCONTENT", BareClearTime(N, false)},
          {"bare CB_RESETCONTENT, shown", BareClearTime(N, true)},
          {"the strings' own freeing", FreeingTime(N)}};
}

// An open list of From items given N others inside an update of the items.
double RefillTime(int N, int From) {
  TOwned<TForm> F(New<TForm>(nullptr));
  TcxComboBox* C = OpenCombo(F.get(), From);
  TStrings* Items = C->Properties()->Items();
  const HWND List = ListOf(C);
  const double T = Seconds([&] {
    Items->BeginUpdate();
    Items->Clear();
    for (int I = 0; I < N; ++I) Items->Add(ItemOf(N + I));
    Items->EndUpdate();
    Application->ProcessMessages();
  });
  CheckOpen(C);
  CheckHeld("the combo's list window", SendMessageW(List, LB_GETCOUNT, 0, 0), N);
  return T;
}

double BareRefillTime(int N) {
  TOwned<TForm> F(New<TForm>(nullptr));
  ShowBenchForm(F.get());
  HWND Bare = BareCombo(F.get(), Texts(Page));
  const std::vector<std::wstring> More = Texts(N, N);
  const double T = Seconds([&] {
    SendMessageW(Bare, WM_SETREDRAW, FALSE, 0);
    SendMessageW(Bare, CB_RESETCONTENT, 0, 0);
    for (const std::wstring& S : More) SendMessageW(Bare, CB_ADDSTRING, 0, LPARAM(S.c_str()));
    SendMessageW(Bare, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(Bare, nullptr, TRUE);
    Application->ProcessMessages();
  });
  CheckShown(Bare);
  CheckHeld("the bare COMBOBOX", SendMessageW(Bare, CB_GETCOUNT, 0, 0), N);
  DestroyWindow(Bare);
  return T;
}

std::vector<TCostRow> RefillCosts(int N) {
  return {{"TcxComboBox refill in update, open", RefillTime(N, Page)},
          {"bare COMBOBOX refill, redraw off", BareRefillTime(N)},
          {"TcxComboBox refill of as many", RefillTime(N, N)}};
}

const int TypedChanges = 20;

// The prefix typed after change I: the first two letters of an item.
String PrefixOf(int I, int N) { return NumberedItemOf(N / 2 + I, N).substr(0, 2); }

void PostChar(HWND Wnd, Char C) {
  const WPARAM Vk = WPARAM(C == u' ' ? VK_SPACE : C >= u'0' && C <= u'9' ? C : C - u'a' + 'A');
  const LPARAM Scan = LPARAM(MapVirtualKeyW(UINT(Vk), MAPVK_VK_TO_VSC)) << 16;
  PostMessageW(Wnd, WM_KEYDOWN, Vk, Scan | 1);
  PostMessageW(Wnd, WM_KEYUP, Vk, Scan | 1 | LPARAM(0xC0000000));
}

// Items added to the open list of N, each followed by a prefix typed.
double TypeTime(int N) {
  TOwned<TForm> F(New<TForm>(Application));
  TcxComboBox* C = OpenCombo(F.get(), N, NumberedItemOf);
  C->SetDroppedDown(false);
  C->SetFocus();
  Application->ProcessMessages();
  C->SetDroppedDown(true);
  Application->ProcessMessages();
  if (!C->DroppedDown()) throw Exception(u"the combo's list did not drop down again");
  TWinControl* Inner = C->InnerControl();
  if (!Inner || GetFocus() != Inner->Handle()) throw Exception(u"the combo's edit does not have the focus");
  TStrings* Items = C->Properties()->Items();
  bool Found = true;
  const double T = Seconds([&] {
    for (int I = 0; I < TypedChanges; ++I) {
      Items->Add(ItemOf(I));
      Application->ProcessMessages();
      SendMessageW(Inner->Handle(), EM_SETSEL, 0, -1);
      const String P = PrefixOf(I, N);
      for (Char Ch : P) {
        PostChar(Inner->Handle(), Ch);
        Application->ProcessMessages();
      }
      Found = Found && C->ItemIndex() >= 0 && Items->Strings(C->ItemIndex()).substr(0, 2) == P;
    }
  });
  CheckOpen(C);
  if (!Found) std::printf("  WRONG: a typed prefix did not find its item\n");
  return T;
}

double BareTypeTime(int N) {
  TOwned<TForm> F(New<TForm>(nullptr));
  ShowBenchForm(F.get());
  std::vector<std::wstring> Strings;
  for (int I = 0; I < N; ++I) Strings.push_back(StringToWide(NumberedItemOf(I, N)));
  HWND Bare = BareCombo(F.get(), Strings);
  const std::vector<std::wstring> More = Texts(TypedChanges);
  bool Found = true;
  const double T = Seconds([&] {
    for (int I = 0; I < TypedChanges; ++I) {
      SendMessageW(Bare, CB_ADDSTRING, 0, LPARAM(More[size_t(I)].c_str()));
      Application->ProcessMessages();
      const std::wstring P = StringToWide(PrefixOf(I, N));
      for (size_t K = 1; K <= P.size(); ++K) {
        const std::wstring Typed = P.substr(0, K);
        const LRESULT At = SendMessageW(Bare, CB_FINDSTRING, WPARAM(-1), LPARAM(Typed.c_str()));
        SendMessageW(Bare, CB_SETCURSEL, WPARAM(At), 0);
        Application->ProcessMessages();
        Found = Found && At != CB_ERR;
      }
    }
  });
  CheckShown(Bare);
  if (!Found) std::printf("  WRONG: a prefix found nothing in the bare combo\n");
  DestroyWindow(Bare);
  return T;
}

std::vector<TCostRow> TypeCosts(int N) {
  return {{"TcxComboBox type after changes", TypeTime(N)}, {"bare COMBOBOX CB_FINDSTRING", BareTypeTime(N)}};
}

}  // namespace

void AddComboCosts(std::vector<TCostCase>& Cases) {
  Cases.push_back({"openadd", {50, 200, 800}, OpenCosts<owAdd>, 3});
  Cases.push_back({"openinsert", {50, 200, 800}, OpenCosts<owInsertFirst>, 3});
  Cases.push_back({"opensorted", {50, 200, 800}, OpenCosts<owSortedAdd>, 3});
  Cases.push_back({"opendelete", {50, 200, 800}, OpenCosts<owDeleteFirst>, 3});
  Cases.push_back({"openput", {50, 200, 800}, OpenCosts<owPut>, 3});
  Cases.push_back({"comboclear", {2000, 8000, 32000}, ClearCosts, 3});
  Cases.push_back({"comborefill", {2000, 8000, 32000}, RefillCosts, 3});
  Cases.push_back({"combotype", {2000}, TypeCosts, 3});
}


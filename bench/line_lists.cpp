// What a memo's lines and a list box's items cost as they grow.
//   line_lists [--window-max=M] [N...]   (default 10000 40000 160000)
// Lines of 44 characters. Under Windows: the framework's memo and the
// library's memo on a shown form (SetText, Assign, AddStrings, every line
// read by index, Add line by line inside an update and without one, 1,000
// lines inserted in the middle and 1,000 deleted there), a list box with its
// window (items added one by one, read by index), and beside them a bare
// EDIT appended line by line (EM_SETSEL at the end, EM_REPLACESEL) and a
// bare LISTBOX (LB_ADDSTRING). Natively: the window-free line list under
// the memo, the same operations. Seconds, wall clock, best of RUNS (1).
// The operations that hand each line to a window on its own (the bare
// controls, a memo's Add with a message between lines) run only up to M
// lines (default: every size): under Wine each line costs the bare controls
// a redraw of their scroll bar, or more.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "BenchTiming.h"
#include "Framework.h"
#include "TextLines.h"

#ifdef _WIN32
#include "BenchModules.h"
#include "StdCtrls.h"
#include "cxMemo.h"
#endif

namespace {

// One run by default: the largest sizes take minutes under Wine.
int LineRuns() { return Runs(1); }

// Prepare runs untimed before each run of Work.
double BestOf(const std::function<void()>& Prepare, const std::function<void()>& Work) {
  double Best = 1e300;
  for (int R = 0; R < LineRuns(); ++R) {
    Prepare();
    Best = std::min(Best, Seconds(Work));
  }
  return Best;
}

String LineOf(int I) {
  String S = u"line " + IntToStr(I) + u" ";
  while (S.size() < 44) S += Char(u'a' + S.size() % 26);
  return S;
}

const int Moved = 1000;  // lines inserted and deleted in the middle
int WindowMax = 1 << 30;  // lines handed to a window one by one at most

// Each op's time per size, in the order met.
struct TTable {
  std::vector<std::string> Order;
  std::map<std::string, std::map<int, double>> T;
  void Put(const std::string& Op, int N, double S) {
    if (!T.count(Op)) Order.push_back(Op);
    T[Op][N] = S;
    std::printf("  %-22s %7d  %9.4f s\n", Op.c_str(), N, S);
    std::fflush(stdout);
  }
};

#ifdef _WIN32
// Make gives a new memo's lines and its edit window. Each timed operation
// ends with the window asked for its text's length: what the memo keeps
// for the window reaches it inside the time.
void TimeMemo(TTable& Tab, const std::string& Kind, int N, const std::function<TStrings*(HWND&)>& Make) {
  TOwned<TStringList> Src(New<TStringList>());
  for (int I = 0; I < N; ++I) Src->Add(LineOf(I));
  const String Text = Src->Text();
  TStrings* L = nullptr;
  HWND Wnd = nullptr;
  auto Fresh = [&] { L = Make(Wnd); };
  auto Timed = [&](const std::function<void()>& Prepare, const std::function<void()>& Work) {
    return BestOf(Prepare, [&] {
      Work();
      SendMessageW(Wnd, WM_GETTEXTLENGTH, 0, 0);
    });
  };
  Tab.Put(Kind + " SetText", N, Timed(Fresh, [&] { L->SetText(Text); }));
  Tab.Put(Kind + " Assign", N, Timed(Fresh, [&] { L->Assign(Src.get()); }));
  Tab.Put(Kind + " AddStrings", N, Timed(Fresh, [&] { L->AddStrings(Src.get()); }));
  size_t Sum = 0;
  Tab.Put(Kind + " read by index", N, Timed([&] { Fresh(), L->SetText(Text); }, [&] {
            for (Integer I = 0; I < L->Count(); ++I) Sum += L->Strings(I).size();
          }));
  Tab.Put(Kind + " Add in update", N, Timed(Fresh, [&] {
            L->BeginUpdate();
            for (int I = 0; I < N; ++I) L->Add(Src->Strings(I));
            L->EndUpdate();
          }));
  Tab.Put(Kind + " Add", N, Timed(Fresh, [&] {
            for (int I = 0; I < N; ++I) L->Add(Src->Strings(I));
          }));
  if (N <= WindowMax)
    Tab.Put(Kind + " Add, message between", N, Timed(Fresh, [&] {
              for (int I = 0; I < N; ++I) {
                L->Add(Src->Strings(I));
                Application->ProcessMessages();
              }
            }));
  Tab.Put(Kind + " insert+delete 1000", N, Timed([&] { Fresh(), L->SetText(Text); }, [&] {
            for (int I = 0; I < Moved; ++I) L->Insert(N / 2, LineOf(I));
            for (int I = 0; I < Moved; ++I) L->Delete(N / 2);
          }));
  if (L->Count() != N || Sum != size_t(N) * 44 * size_t(LineRuns())) std::printf("  WRONG: %d lines\n", L->Count());
}

void TimeWindows(TTable& Tab, TForm* F, int N) {
  TControl* Last = nullptr;
  auto Drop = [&] {
    if (Last) Last->Free();
    Last = nullptr;
  };
  auto Memo = [&](auto* M, Integer Top) {
    Drop();
    M->SetParent(F);
    M->SetBounds(0, Top, 300, 200);
    M->HandleNeeded();
    Last = M;
    return M->Lines();
  };
  TimeMemo(Tab, "TMemo", N, [&](HWND& Wnd) {
    TStrings* L = Memo(New<TMemo>(F), 0);
    Wnd = static_cast<TMemo*>(Last)->Handle();
    return L;
  });
  TimeMemo(Tab, "TcxMemo", N, [&](HWND& Wnd) {
    TStrings* L = Memo(New<TcxMemo>(F), 210);
    Wnd = static_cast<TcxMemo*>(Last)->InnerMemoControl()->Handle();
    return L;
  });
  Drop();
  TCustomListBox* B = nullptr;
  auto FreshBox = [&] {
    if (B) B->Free();
    B = New<TListBox>(F);
    B->SetParent(F);
    B->SetBounds(310, 0, 200, 200);
    B->HandleNeeded();
  };
  Tab.Put("TListBox add", N, BestOf(FreshBox, [&] {
            for (int I = 0; I < N; ++I) B->Items()->Add(LineOf(I));
            // Inside the time: what the list box keeps for its window.
            SendMessageW(B->Handle(), LB_GETCOUNT, 0, 0);
          }));
  size_t Sum = 0;
  Tab.Put("TListBox read by index", N, BestOf([] {}, [&] {
            for (Integer I = 0; I < B->Items()->Count(); ++I) Sum += B->Items()->Strings(I).size();
          }));
  if (SendMessageW(B->Handle(), LB_GETCOUNT, 0, 0) != N) std::printf("  WRONG: list box window\n");
  B->Free();
  if (N > WindowMax) return;

  std::vector<std::wstring> Lines;
  for (int I = 0; I < N; ++I) Lines.push_back(StringToWide(LineOf(I) + u"\r\n"));
  HWND Edit = nullptr;
  Tab.Put("bare EDIT append", N, BestOf(
                                     [&] {
                                       if (Edit) DestroyWindow(Edit);
                                       Edit = CreateWindowExW(0, L"EDIT", L"",
                                                              WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL |
                                                                  WS_VSCROLL,
                                                              0, 0, 300, 200, F->Handle(), nullptr, nullptr, nullptr);
                                       SendMessageW(Edit, EM_LIMITTEXT, 0, 0);
                                     },
                                     [&] {
                                       for (const std::wstring& S : Lines) {
                                         LRESULT End = SendMessageW(Edit, WM_GETTEXTLENGTH, 0, 0);
                                         SendMessageW(Edit, EM_SETSEL, WPARAM(End), LPARAM(End));
                                         SendMessageW(Edit, EM_REPLACESEL, FALSE, LPARAM(S.c_str()));
                                       }
                                     }));
  DestroyWindow(Edit);

  HWND Box = nullptr;
  Tab.Put("bare LISTBOX add", N, BestOf(
                                     [&] {
                                       if (Box) DestroyWindow(Box);
                                       Box = CreateWindowExW(0, L"LISTBOX", L"",
                                                             WS_CHILD | WS_VISIBLE | LBS_HASSTRINGS | WS_VSCROLL, 310,
                                                             210, 200, 200, F->Handle(), nullptr, nullptr, nullptr);
                                     },
                                     [&] {
                                       for (int I = 0; I < N; ++I)
                                         SendMessageW(Box, LB_ADDSTRING, 0, LPARAM(Lines[size_t(I)].c_str()));
                                     }));
  DestroyWindow(Box);
}
#endif

// The window-free line list: what the memo keeps beside its text.
void TimeLineList(TTable& Tab, int N) {
  String Text;
  for (int I = 0; I < N; ++I) Text += LineOf(I) + u"\r\n";
  TTextLines L;
  String Applied;
  auto Edit = [&](const TTextLines::TChange& C) { Applied.replace(C.Start, C.End - C.Start, C.With); };
  Tab.Put("lines split", N, BestOf([&] { L.Clear(); }, [&] { L.Assign(Text); }));
  size_t Sum = 0;
  Tab.Put("lines read by index", N, BestOf([&] { L.Assign(Text); }, [&] {
            for (Integer I = 0; I < L.Count(); ++I) Sum += L.Line(I).size();
          }));
  Tab.Put("lines Add + text", N, BestOf([&] { L.Clear(), Applied.clear(); }, [&] {
            for (int I = 0; I < N; ++I) Edit(L.Insert(L.Count(), LineOf(I)));
          }));
  Tab.Put("lines insert+delete 1000", N, BestOf([&] { L.Assign(Text), Applied = Text; }, [&] {
            for (int I = 0; I < Moved; ++I) Edit(L.Insert(N / 2, LineOf(I)));
            for (int I = 0; I < Moved; ++I) Edit(L.Delete(N / 2));
          }));
  if (Applied != Text) std::printf("  WRONG: line list text\n");
}

void Summary(const TTable& Tab, const std::vector<int>& Sizes) {
  std::printf("\n| operation |");
  for (int N : Sizes) std::printf(" %d |", N);
  for (size_t I = 1; I < Sizes.size(); ++I) std::printf(" x%d→%d |", Sizes[I - 1], Sizes[I]);
  std::printf("\n|---|");
  for (size_t I = 0; I < 2 * Sizes.size() - 1; ++I) std::printf("---|");
  std::printf("\n");
  for (const std::string& Op : Tab.Order) {
    const auto& Row = Tab.T.at(Op);
    std::printf("| %s |", Op.c_str());
    for (int N : Sizes) Row.count(N) ? std::printf(" %.4f s |", Row.at(N)) : std::printf(" — |");
    for (size_t I = 1; I < Sizes.size(); ++I) {
      if (Row.count(Sizes[I - 1]) && Row.count(Sizes[I]) && Row.at(Sizes[I - 1]) > 0)
        std::printf(" %.2f |", Row.at(Sizes[I]) / Row.at(Sizes[I - 1]));
      else
        std::printf(" — |");
    }
    std::printf("\n");
  }
  auto Ratio = [&](const std::string& A, const std::string& B, int N) {
    if (!Tab.T.count(A) || !Tab.T.count(B) || !Tab.T.at(A).count(N) || !Tab.T.at(B).count(N)) return;
    std::printf("%s / %s at %d: %.4f\n", A.c_str(), B.c_str(), N, Tab.T.at(A).at(N) / Tab.T.at(B).at(N));
  };
  std::printf("\n");
  const int Big = Sizes.back();
  for (const char* K : {"TMemo", "TcxMemo"}) {
    Ratio(std::string(K) + " Assign", std::string(K) + " SetText", Big);
    for (int N : Sizes) Ratio(std::string(K) + " Add", "bare EDIT append", N);
    for (int N : Sizes) Ratio(std::string(K) + " Add, message between", "bare EDIT append", N);
  }
  for (int N : Sizes) Ratio("TListBox add", "bare LISTBOX add", N);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> Sizes;
  for (int I = 1; I < argc; ++I) {
    const std::string A = argv[I];
    if (A.rfind("--window-max=", 0) == 0) WindowMax = std::max(1, std::atoi(A.c_str() + 13));
    else Sizes.push_back(std::max(1, std::atoi(argv[I])));
  }
  if (Sizes.empty()) Sizes = {10000, 40000, 160000};
  TTable Tab;
#ifdef _WIN32
  StartControlModules();
  {
    TOwned<TForm> F(New<TForm>(Application));
    F->SetBounds(0, 0, 640, 480);
    F->Show();
    for (int N : Sizes) {
      TimeWindows(Tab, F.get(), N);
      TimeLineList(Tab, N);
    }
  }
#else
  for (int N : Sizes) TimeLineList(Tab, N);
#endif
  Summary(Tab, Sizes);
  return 0;
}

// The combo box's items under Wine: what its list window holds and which
// item the edit's text finds, after every step of seeded random mixes of
// item changes, text and index sets, drop-downs, window re-creation and
// sorting, with and without messages between the steps.
#include "ControlsTestSupport.h"
#include "GraphicsTestSupport.h"
#include "PngArtefact.h"
#include "cxComboBox.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <utility>

using namespace ctltest;

namespace {

// What one combo shows after a step.
struct TComboSeen {
  String Text;
  String EditValue;
  String Shown;  // the edit window's text, when messages were handled
  Integer ItemIndex = -1;
  bool DroppedDown = false;
  Integer Rows = -1, Selected = -1;  // of the list window, when it has one
  Integer Top = -1;                  // of the closed list: an open one is laid out anew
  TRect Popup;                       // when open and messages were handled
  bool operator==(const TComboSeen&) const = default;
};

std::string Describe(const TComboSeen& S) {
  std::ostringstream O;
  O << "text \"" << UTF8Encode(S.Text) << "\" value \"" << UTF8Encode(S.EditValue) << "\" shown \""
    << UTF8Encode(S.Shown) << "\" item " << S.ItemIndex << (S.DroppedDown ? " open" : " closed")
    << " rows " << S.Rows << " selected " << S.Selected << " top " << S.Top << " popup " << S.Popup.Left << ","
    << S.Popup.Top << "," << S.Popup.Right << "," << S.Popup.Bottom;
  return O.str();
}

bool ReadsAs(const String& A, const String& B) { return AnsiCompareText(A, B) == 0; }

// Where a sorted list puts an item: before the ones equal to it.
Integer InsertSorted(std::vector<String>& L, const String& S) {
  auto At = std::lower_bound(L.begin(), L.end(), S, [](const String& A, const String& B) { return CompareText(A, B) < 0; });
  // Inserted first: a reallocation moves the items.
  const auto Inserted = L.insert(At, S);
  return Integer(Inserted - L.begin());
}

// The list is made by a first drop-down.
void MakeList(TcxComboBox* C) {
  C->SetDroppedDown(true);
  PumpUntil([&] { return C->DroppedDown(); }, 3000);
  C->SetDroppedDown(false);
  Application->ProcessMessages();
}

HWND ListWindow(TcxComboBox* C) {
  TcxCustomEditListBox* L = C->ComboLookupData()->List();
  return L && L->HandleAllocated() ? L->Handle() : nullptr;
}

class cxComboBoxItems : public FormTest {
 protected:
  TcxComboBox* AddCombo() {
    auto* C = New<TcxComboBox>(F.get());
    C->SetParent(F.get());
    C->SetBounds(20, 20, 150, 21);
    return C;
  }
};

// A single item added keeps the list window's selection on its row, with
// the list closed or open; the window holds every item.
TEST_F(cxComboBoxItems, AnAddedItemKeepsTheSelectedRow) {
  for (bool Open : {false, true}) {
    TcxComboBox* C = AddCombo();
    TStrings* Items = C->Properties()->Items();
    for (Integer I = 0; I < 12; ++I) Items->Add(u"row " + IntToStr(I));
    MakeList(C);
    C->SetItemIndexProp(10);
    if (Open) {
      C->SetDroppedDown(true);
      ASSERT_TRUE(PumpUntil([&] { return C->DroppedDown(); }, 3000));
    }
    const Integer Top = Integer(SendMessageW(ListWindow(C), LB_GETTOPINDEX, 0, 0));
    Items->Add(u"last");
    Application->ProcessMessages();
    HWND L = ListWindow(C);
    ASSERT_NE(L, nullptr);
    EXPECT_EQ(SendMessageW(L, LB_GETCOUNT, 0, 0), 13) << Open;
    EXPECT_EQ(SendMessageW(L, LB_GETCURSEL, 0, 0), 10) << Open;
    EXPECT_EQ(SendMessageW(L, LB_GETTOPINDEX, 0, 0), Top) << Open;
    EXPECT_EQ(C->ItemIndex(), 10) << Open;
    C->SetDroppedDown(false);
    Application->ProcessMessages();
    C->Free();
  }
}

// Items added to an open popup that closes before any message: the list is
// laid out for them as when each addition was a whole change, so a row
// chosen afterwards scrolls it alike, and the next drop-down shows alike.
TEST_F(cxComboBoxItems, ItemsAddedToAnOpenPopupThatClosesAtOnce) {
  std::vector<Integer> Tops[2];
  std::vector<TRect> Popups[2];
  for (bool Whole : {true, false}) {
    TcxComboBox* C = AddCombo();
    TStrings* Items = C->Properties()->Items();
    Items->Add(u"first");
    MakeList(C);
    C->SetDroppedDown(true);
    ASSERT_TRUE(PumpUntil([&] { return C->DroppedDown(); }, 3000));
    for (Integer I = 0; I < 10; ++I) {
      if (Whole) C->Properties()->BeginUpdate();
      Items->Add(u"row " + IntToStr(I));
      if (Whole) C->Properties()->EndUpdate();
    }
    C->SetDroppedDown(false);
    C->SetItemIndexProp(9);
    HWND L = ListWindow(C);
    ASSERT_NE(L, nullptr);
    Tops[Whole].push_back(Integer(SendMessageW(L, LB_GETTOPINDEX, 0, 0)));
    C->SetDroppedDown(true);
    ASSERT_TRUE(PumpUntil([&] { return C->DroppedDown(); }, 3000));
    Tops[Whole].push_back(Integer(SendMessageW(ListWindow(C), LB_GETTOPINDEX, 0, 0)));
    Popups[Whole].push_back(C->PopupWindow()->BoundsRect());
    C->SetDroppedDown(false);
    Application->ProcessMessages();
    C->Free();
  }
  EXPECT_EQ(Tops[false], Tops[true]);
  EXPECT_EQ(Popups[false], Popups[true]);
}

// Items added one by one while the text finds none cost a comparison each,
// yet an earlier item changed to the text is found, and then the first item
// added that begins with it; meanwhile the list shows no row, at its top.
TEST_F(cxComboBoxItems, TheTextFindsItsItemAsItemsCome) {
  TcxComboBox* C = AddCombo();
  TStrings* Items = C->Properties()->Items();
  for (Integer I = 0; I < 30; ++I) Items->Add(u"row " + IntToStr(I));
  MakeList(C);
  C->SetItemIndexProp(25);
  HWND L = ListWindow(C);
  ASSERT_NE(L, nullptr);
  EXPECT_GT(SendMessageW(L, LB_GETTOPINDEX, 0, 0), 0);
  C->SetText(u"pear");
  for (Integer I = 0; I < 20; ++I) Items->Add(u"more " + IntToStr(I));
  EXPECT_EQ(C->ItemIndex(), -1);
  EXPECT_EQ(SendMessageW(L, LB_GETCURSEL, 0, 0), -1);
  EXPECT_EQ(SendMessageW(L, LB_GETTOPINDEX, 0, 0), 0);
  Items->Put(3, u"PEAR");
  EXPECT_EQ(C->ItemIndex(), 3);
  Items->Delete(3);
  EXPECT_EQ(C->ItemIndex(), -1);
  Items->Add(u"x");
  Items->Add(u"Pears");
  Items->Add(u"pear");
  EXPECT_EQ(C->ItemIndex(), 50);
  Application->ProcessMessages();
  EXPECT_EQ(SendMessageW(L, LB_GETCURSEL, 0, 0), 50);
  EXPECT_EQ(SendMessageW(L, LB_GETCOUNT, 0, 0), 52);
}

// A fixed list's text is one of its items: the answer stays right as items
// are added one by one (each looked at once) and when one changes.
TEST_F(cxComboBoxItems, AFixedListKnowsItsTextsAsItemsCome) {
  TcxComboBoxProperties* P = AddCombo()->Properties();
  P->SetDropDownListStyle(lsFixedList);
  TStrings* Items = P->Items();
  Items->Add(u"apple");
  Items->Add(u"plum");
  auto Valid = [&](const String& S) {
    Variant V = S;
    return P->IsDisplayValueValid(V, true);
  };
  EXPECT_FALSE(Valid(u"pear"));
  EXPECT_TRUE(Valid(u"PLUM"));
  for (Integer I = 0; I < 50; ++I) Items->Add(u"fig " + IntToStr(I));
  EXPECT_FALSE(Valid(u"pear"));
  EXPECT_TRUE(Valid(u"PLUM"));
  Items->Add(u"Pear");
  EXPECT_TRUE(Valid(u"pear"));
  Items->Delete(Items->Count() - 1);
  EXPECT_FALSE(Valid(u"pear"));
  Items->Put(0, u"PEAR");
  EXPECT_TRUE(Valid(u"pear"));
  Items->Put(1, u"prune");
  EXPECT_FALSE(Valid(u"PLUM"));
}

// The messages the thread sends one window, as a hook sees them before the
// window's procedure.
class TSentToWindow {
 public:
  explicit TSentToWindow(HWND AWnd) : FWnd(AWnd) {
    Current = this;
    FHook = SetWindowsHookExW(WH_CALLWNDPROC, &Proc, nullptr, GetCurrentThreadId());
  }
  ~TSentToWindow() {
    UnhookWindowsHookEx(FHook);
    Current = nullptr;
  }
  // The messages Msg sent since the last Take, with their wParam.
  std::vector<WPARAM> Sent(UINT Msg) const {
    std::vector<WPARAM> R;
    for (const auto& [M, W] : FSent)
      if (M == Msg) R.push_back(W);
    return R;
  }
  void Take() { FSent.clear(); }

 private:
  static LRESULT CALLBACK Proc(int Code, WPARAM W, LPARAM L) {
    const auto* M = reinterpret_cast<const CWPSTRUCT*>(L);
    if (Code == HC_ACTION && Current && M->hwnd == Current->FWnd) Current->FSent.emplace_back(M->message, M->wParam);
    return CallNextHookEx(nullptr, Code, W, L);
  }
  static inline TSentToWindow* Current = nullptr;
  HWND FWnd;
  HHOOK FHook = nullptr;
  std::vector<std::pair<UINT, WPARAM>> FSent;
};

// The open list follows each change of its items where it is made: a row
// goes in or out at its item's index (at the end for an addition; the top
// row and the selection moving with their rows, a row coming in at the top
// showing there), a replaced row is drawn again, and a whole change gives
// the window its rows in one step, none of them one by one. The popup and
// its list are never made again, and the popup is sized again only where
// its rows must change their height.
TEST_F(cxComboBoxItems, AnOpenListFollowsEachChangeAtItsRow) {
  TcxComboBox* C = AddCombo();
  TStringList* Items = C->Properties()->Items();
  auto Text = [](Integer I) { return u"item " + IntToStr(100 + I).substr(1); };
  for (Integer I = 0; I < 30; ++I) Items->Add(Text(I));
  MakeList(C);
  C->SetItemIndexProp(15);
  C->SetDroppedDown(true);
  ASSERT_TRUE(PumpUntil([&] { return C->DroppedDown(); }, 3000));
  const HWND L = ListWindow(C), Popup = C->PopupWindow()->Handle();
  ASSERT_NE(L, nullptr);
  const TRect Bounds = C->PopupWindow()->BoundsRect();
  SendMessageW(L, LB_SETTOPINDEX, 10, 0);
  ASSERT_EQ(SendMessageW(L, LB_GETTOPINDEX, 0, 0), 10);
  TSentToWindow Sent(L);
  struct TStep {
    const char* What;
    std::function<void()> Change;
    std::vector<WPARAM> Inserted, Deleted;
    Integer Top;
  };
  const TStep Steps[] = {
      {"insert above the top", [&] { Items->Insert(3, u"new a"); }, {3}, {}, 11},
      {"delete above the top", [&] { Items->Delete(5); }, {}, {5}, 10},
      {"insert at the top", [&] { Items->Insert(10, u"new b"); }, {10}, {}, 10},
      {"delete the top row", [&] { Items->Delete(10); }, {}, {10}, 10},
      {"replace a row shown", [&] { Items->Put(12, u"changed"); }, {}, {}, 10},
      {"insert below", [&] { Items->Insert(20, u"new c"); }, {20}, {}, 10},
      {"add", [&] { Items->Add(u"last"); }, {WPARAM(-1)}, {}, 10},
  };
  for (const TStep& S : Steps) {
    SCOPED_TRACE(S.What);
    Sent.Take();
    S.Change();
    Application->ProcessMessages();
    EXPECT_EQ(Sent.Sent(LB_INSERTSTRING), S.Inserted);
    EXPECT_EQ(Sent.Sent(LB_DELETESTRING), S.Deleted);
    EXPECT_TRUE(Sent.Sent(LB_RESETCONTENT).empty());
    EXPECT_EQ(SendMessageW(L, LB_GETCOUNT, 0, 0), Items->Count());
    EXPECT_EQ(C->ItemIndex(), Items->IndexOf(Text(15)));
    EXPECT_EQ(SendMessageW(L, LB_GETCURSEL, 0, 0), C->ItemIndex());
    EXPECT_EQ(SendMessageW(L, LB_GETTOPINDEX, 0, 0), S.Top);
    EXPECT_EQ(ListWindow(C), L);
    EXPECT_EQ(C->PopupWindow()->Handle(), Popup);
    EXPECT_EQ(C->PopupWindow()->BoundsRect(), Bounds);
  }
  // The item found goes: nothing is found, and the list is at its top.
  Sent.Take();
  Items->Delete(Items->IndexOf(Text(15)));
  Application->ProcessMessages();
  EXPECT_EQ(C->ItemIndex(), -1);
  EXPECT_EQ(SendMessageW(L, LB_GETCURSEL, 0, 0), -1);
  EXPECT_EQ(SendMessageW(L, LB_GETTOPINDEX, 0, 0), 0);
  // Whole changes: the window reset once and given the number of rows.
  auto OneStep = [&](WPARAM ARows) {
    EXPECT_LE(Sent.Sent(LB_RESETCONTENT).size(), 1u);
    EXPECT_EQ(Sent.Sent(LB_SETCOUNT), std::vector<WPARAM>{ARows});
    EXPECT_TRUE(Sent.Sent(LB_ADDSTRING).empty());
    EXPECT_TRUE(Sent.Sent(LB_INSERTSTRING).empty());
    EXPECT_TRUE(Sent.Sent(LB_DELETESTRING).empty());
    EXPECT_EQ(SendMessageW(L, LB_GETCOUNT, 0, 0), LRESULT(ARows));
  };
  Sent.Take();
  Items->Clear();
  Application->ProcessMessages();
  OneStep(0);
  EXPECT_LT(C->PopupWindow()->Height(), Bounds.Bottom - Bounds.Top);
  Sent.Take();
  Items->BeginUpdate();
  for (Integer I = 0; I < 30; ++I) Items->Add(Text(I));
  Items->EndUpdate();
  Application->ProcessMessages();
  OneStep(30);
  EXPECT_EQ(C->PopupWindow()->BoundsRect(), Bounds);
  EXPECT_EQ(ListWindow(C), L);
  C->SetDroppedDown(false);
  Application->ProcessMessages();
  C->Free();
}

// An item the items' change handler adds while the end of their update is
// told is found by the lookup, and still after further changes of one item,
// with no list and with the list open.
TEST_F(cxComboBoxItems, AnItemItsHandlerAddsAtAnUpdatesEndIsFound) {
  for (bool Open : {false, true}) {
    SCOPED_TRACE(Open ? "list open" : "no list");
    TcxComboBox* C = AddCombo();
    TStringList* Items = C->Properties()->Items();
    Items->Add(u"first");
    Items->Add(u"b1");
    C->SetText(u"a");
    if (Open) {
      MakeList(C);
      C->SetDroppedDown(true);
      ASSERT_TRUE(PumpUntil([&] { return C->DroppedDown(); }, 3000));
    }
    const TNotifyEvent Previous = Items->OnChange;
    bool Once = true;
    Items->OnChange = TNotifyEvent::Bind([&, Previous](TObject* Sender) {
      Previous(Sender);
      if (std::exchange(Once, false)) Items->Add(u"a");
    });
    Items->BeginUpdate();
    Items->Add(u"b2");
    Items->EndUpdate();
    Application->ProcessMessages();
    EXPECT_TRUE(C->Properties()->FindLookupText(u"a"));
    EXPECT_EQ(C->ItemIndex(), 3);
    Items->Insert(0, u"zero");
    Items->Add(u"c");
    Application->ProcessMessages();
    EXPECT_TRUE(C->Properties()->FindLookupText(u"a"));
    EXPECT_EQ(C->ItemIndex(), 4);
    if (Open) {
      HWND L = ListWindow(C);
      ASSERT_NE(L, nullptr);
      EXPECT_EQ(SendMessageW(L, LB_GETCOUNT, 0, 0), 6);
      EXPECT_EQ(SendMessageW(L, LB_GETCURSEL, 0, 0), 4);
    }
    Items->OnChange = Previous;
    C->SetDroppedDown(false);
    Application->ProcessMessages();
    C->Free();
  }
}

// Items taken out inside their update leave the open list rows for them
// until the update ends; a selection moved meanwhile draws those rows again,
// empty, the row at exactly the items' new count included, whether the row
// selected before the update was the first or the last row taken out. The
// application's drawing and measuring see only items there are, and nothing
// reaches the application's handler.
TEST_F(cxComboBoxItems, AnOpenListDrawsNoItemItsUpdateTookOut) {
  for (bool Handlers : {false, true})
    for (Integer Selected : {3, 4}) {
      SCOPED_TRACE(std::string(Handlers ? "with drawing and measuring handlers" : "drawn by the list") +
                   ", row " + std::to_string(Selected) + " selected before");
      TcxComboBox* C = AddCombo();
      TStrings* Items = C->Properties()->Items();
      Integer Asked = 0, Beyond = 0;
      if (Handlers) {
        auto Seen = [&](Integer I) {
          ++Asked;
          if (I >= Items->Count()) ++Beyond;
        };
        // The handler's rows are red, so that a row not drawn again shows.
        C->Properties()->OnDrawItem = TcxEditDrawItemEvent::Bind(
            [=](TcxCustomComboBox*, TcxCanvas* ACanvas, Integer I, const TRect& R, TOwnerDrawState) {
              Seen(I);
              ACanvas->FillRect(R, clRed);
            });
        C->Properties()->OnMeasureItem =
            TcxEditMeasureItemEvent::Bind([=](TcxCustomComboBox*, Integer I, TcxCanvas*, Integer&) { Seen(I); });
      }
      for (Integer I = 0; I < 5; ++I) Items->Add(u"row " + IntToStr(I));
      MakeList(C);
      C->SetItemIndexProp(Selected);
      C->SetDroppedDown(true);
      ASSERT_TRUE(PumpUntil([&] { return C->DroppedDown(); }, 3000));
      HWND L = ListWindow(C);
      ASSERT_NE(L, nullptr);
      Items->BeginUpdate();
      Items->Delete(4);
      Items->Delete(3);
      C->SetItemIndexProp(1);
      // The popup and every row of its list drawn again (a selection moved
      // draws only its two rows).
      C->PopupWindow()->Repaint();
      RedrawWindow(L, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
      Settle();
      // Row 3, at exactly the items' count now, on the screen.
      RECT Row;
      ASSERT_NE(SendMessageW(L, LB_GETITEMRECT, 3, LPARAM(&Row)), LB_ERR);
      POINT Origin{Row.left, Row.top};
      ClientToScreen(L, &Origin);
      const Integer W = Row.right - Row.left, H = Row.bottom - Row.top;
      TOwned<TcxBitmap32> Shot = gxtest::Surface(W, H, clBlack);
      HDC Screen = GetDC(nullptr);
      BitBlt(Shot->cxCanvas()->Handle(), 0, 0, W, H, Screen, Origin.x, Origin.y, SRCCOPY);
      ReleaseDC(nullptr, Screen);
      Shot->MakeOpaque();
      const TColor Empty = TColor(ColorToRGB(C->ComboLookupData()->List()->Color()));
      EXPECT_EQ(gxtest::CountNot(Shot.get(), TRect{0, 0, W, H}, Empty), 0) << "row 3 is not drawn empty";
      if (Handlers && Selected == 3) {
        // The popup as it shows inside the update: three red rows, two empty.
        RECT P;
        GetWindowRect(C->PopupWindow()->Handle(), &P);
        TOwned<TcxBitmap32> Popup = gxtest::Surface(P.right - P.left, P.bottom - P.top, clBlack);
        Screen = GetDC(nullptr);
        BitBlt(Popup->cxCanvas()->Handle(), 0, 0, Popup->Width(), Popup->Height(), Screen, P.left, P.top, SRCCOPY);
        ReleaseDC(nullptr, Screen);
        Popup->MakeOpaque();
        pngart::SavePng(Popup.get(), "combobox-rows-taken-out.png", "controls");
      }
      Items->EndUpdate();
      Application->ProcessMessages();
      EXPECT_EQ(SendMessageW(L, LB_GETCOUNT, 0, 0), 3);
      EXPECT_EQ(SendMessageW(L, LB_GETCURSEL, 0, 0), 1);
      EXPECT_EQ(C->ItemIndex(), 1);
      EXPECT_TRUE(Exceptions().Messages.empty())
          << (Exceptions().Messages.empty() ? "" : UTF8Encode(Exceptions().Messages[0]));
      if (Handlers) {
        EXPECT_GT(Asked, 0);
      }
      EXPECT_EQ(Beyond, 0);
      C->SetDroppedDown(false);
      Application->ProcessMessages();
      C->Free();
    }
}

// A key pressed in the edit, as the edit's window takes it.
void PressKey(TcxComboBox* C, WORD VK) {
  SendMessageW(C->InnerControl()->Handle(), WM_KEYDOWN, VK, 1);
  SendMessageW(C->InnerControl()->Handle(), WM_KEYUP, VK, LPARAM(1 | (3u << 30)));
}

void DropDown(TcxComboBox* C) {
  C->SetDroppedDown(true);
  PumpUntil([&] { return C->DroppedDown(); }, 3000);
}

void CloseUp(TcxComboBox* C) {
  C->SetDroppedDown(false);
  Application->ProcessMessages();
}

// The current item is the item it was: a row moved through the open list by
// a key, then items put in or taken out before it, leave ItemIndex on the
// item the text names, before and after the list closes without a choice;
// the current item taken out leaves the item the text finds, or none.
TEST_F(cxComboBoxItems, TheCurrentItemFollowsItsItem) {
  struct TCase {
    const char* What;
    std::vector<const char16_t*> Items;
    const char16_t* Text;
    WORD Key;  // 0: none
    std::function<void(TStrings*)> Change;
    Integer Want;
  };
  const TCase Cases[] = {
      {"an item put in before it, the list moved down", {u"ab", u"B", u"ba"}, u"b", VK_DOWN,
       [](TStrings* I) { I->Insert(0, u"abc"); }, 2},
      {"an item taken out before it, the list moved up", {u"a", u"b", u"zz"}, u"zz", VK_UP,
       [](TStrings* I) { I->Delete(1); }, 1},
      {"two put in before it", {u"a", u"b", u"zz"}, u"zz", VK_UP,
       [](TStrings* I) {
         I->Insert(0, u"x");
         I->Insert(1, u"y");
       },
       4},
      {"it taken out: the next the text finds", {u"b", u"ab", u"B"}, u"b", 0,
       [](TStrings* I) { I->Delete(0); }, 1},
      {"it taken out: none found", {u"b", u"ab", u"c"}, u"b", VK_DOWN,
       [](TStrings* I) { I->Delete(0); }, -1},
      {"put in inside an update", {u"a", u"b", u"zz"}, u"zz", 0,
       [](TStrings* I) {
         I->BeginUpdate();
         I->Insert(0, u"x");
         I->Delete(3);
         I->Add(u"zz");
         I->EndUpdate();
       },
       3},
  };
  for (const TCase& K : Cases) {
    SCOPED_TRACE(K.What);
    TcxComboBox* C = AddCombo();
    TStrings* Items = C->Properties()->Items();
    for (const char16_t* S : K.Items) Items->Add(S);
    MakeList(C);
    C->SetText(K.Text);
    DropDown(C);
    if (K.Key) PressKey(C, K.Key);
    K.Change(Items);
    Application->ProcessMessages();
    EXPECT_EQ(C->ItemIndex(), K.Want);
    CloseUp(C);
    EXPECT_EQ(C->ItemIndex(), K.Want);
    EXPECT_EQ(C->Text(), K.Text);
    if (K.Want >= 0) {
      EXPECT_TRUE(ReadsAs(Items->Strings(K.Want).substr(0, String(K.Text).size()), K.Text));
    }
    EXPECT_LT(C->ItemIndex(), Items->Count());
    C->Free();
  }
}

// A text set looks its item up; one no item begins with leaves none.
TEST_F(cxComboBoxItems, ATextSetFindsItsItem) {
  TcxComboBox* C = AddCombo();
  TStrings* Items = C->Properties()->Items();
  for (const char16_t* S : {u"b", u"ab", u"ba"}) Items->Add(S);
  C->SetItemIndexProp(1);
  const std::pair<const char16_t*, Integer> Sets[] = {{u"zz", -1}, {u"ba", 2}, {u"AB", 1}, {u"b", 0}, {u"", -1}};
  for (const auto& [Text, Want] : Sets) {
    C->SetText(Text);
    EXPECT_EQ(C->ItemIndex(), Want) << UTF8Encode(Text);
  }
}

// An open list with no row selected stays where it was scrolled as items
// come and go, as the plain combo's list does; with a row selected, the top
// row moves with its rows, one change or several before the next message.
TEST_F(cxComboBoxItems, AnOpenListKeepsItsPlace) {
  struct TCase {
    const char* What;
    Integer Selected;
    std::function<void(TStrings*)> Change;
    Integer Top;
  };
  const TCase Cases[] = {
      {"nothing selected, an addition", -1, [](TStrings* I) { I->Add(u"zz"); }, 50},
      {"nothing selected, an insertion at the top", -1, [](TStrings* I) { I->Insert(0, u"zz"); }, 50},
      {"nothing selected, a deletion at the top", -1, [](TStrings* I) { I->Delete(0); }, 50},
      {"nothing selected, a replacement", -1, [](TStrings* I) { I->Put(60, u"zz"); }, 50},
      {"nothing selected, five insertions", -1,
       [](TStrings* I) {
         for (Integer K = 0; K < 5; ++K) I->Insert(0, u"zz");
       },
       50},
      {"row 55 selected, five insertions above", 55,
       [](TStrings* I) {
         for (Integer K = 0; K < 5; ++K) I->Insert(0, u"zz");
       },
       55},
      {"row 55 selected, three deletions above and an addition", 55,
       [](TStrings* I) {
         for (Integer K = 0; K < 3; ++K) I->Delete(10);
         I->Add(u"zz");
       },
       47},
  };
  for (const TCase& K : Cases) {
    SCOPED_TRACE(K.What);
    TcxComboBox* C = AddCombo();
    TStrings* Items = C->Properties()->Items();
    Items->BeginUpdate();
    for (Integer I = 0; I < 201; ++I) Items->Add(u"row " + IntToStr(1000 + I));
    Items->EndUpdate();
    MakeList(C);
    if (K.Selected >= 0) C->SetItemIndexProp(K.Selected);
    DropDown(C);
    HWND L = ListWindow(C);
    ASSERT_NE(L, nullptr);
    SendMessageW(L, LB_SETTOPINDEX, 50, 0);
    ASSERT_EQ(SendMessageW(L, LB_GETTOPINDEX, 0, 0), 50);
    K.Change(Items);
    Application->ProcessMessages();
    EXPECT_EQ(SendMessageW(L, LB_GETTOPINDEX, 0, 0), K.Top);
    EXPECT_EQ(SendMessageW(L, LB_GETCOUNT, 0, 0), Items->Count());
    EXPECT_EQ(SendMessageW(L, LB_GETCURSEL, 0, 0), C->ItemIndex());
    CloseUp(C);
    C->Free();
  }
}

// An open list of one or two rows shows its selected row.
TEST_F(cxComboBoxItems, AShortListShowsItsSelectedRow) {
  for (const auto& [Rows, Selected] : {std::pair{1, 5}, std::pair{2, 6}, std::pair{3, 0}, std::pair{2, 19}}) {
    SCOPED_TRACE(std::to_string(Rows) + " rows, row " + std::to_string(Selected) + " selected");
    TcxComboBox* C = AddCombo();
    TStrings* Items = C->Properties()->Items();
    for (Integer I = 0; I < 20; ++I) Items->Add(u"row " + IntToStr(I));
    C->Properties()->SetDropDownRows(Rows);
    C->SetItemIndexProp(Selected);
    DropDown(C);
    HWND L = ListWindow(C);
    ASSERT_NE(L, nullptr);
    const Integer Top = Integer(SendMessageW(L, LB_GETTOPINDEX, 0, 0));
    EXPECT_EQ(SendMessageW(L, LB_GETCURSEL, 0, 0), Selected);
    EXPECT_LE(Top, Selected);
    EXPECT_GT(Top + Rows, Selected);
    if (Rows == 2 && Selected == 6) {
      // The popup as it shows: rows 5 and 6, the second selected.
      Settle();
      RECT P;
      GetWindowRect(C->PopupWindow()->Handle(), &P);
      TOwned<TcxBitmap32> Shot = gxtest::Surface(P.right - P.left, P.bottom - P.top, clBlack);
      HDC Screen = GetDC(nullptr);
      BitBlt(Shot->cxCanvas()->Handle(), 0, 0, Shot->Width(), Shot->Height(), Screen, P.left, P.top, SRCCOPY);
      ReleaseDC(nullptr, Screen);
      Shot->MakeOpaque();
      pngart::SavePng(Shot.get(), "combobox-two-rows-selected-shown.png", "controls");
    }
    CloseUp(C);
    C->Free();
  }
}

// Rows the application measures each have their own item's height, however
// many changes the window takes at once.
TEST_F(cxComboBoxItems, MeasuredRowsHaveTheirItemsHeights) {
  struct TCase {
    const char* What;
    bool Sorted;
    std::function<void(TStrings*)> Change;
    std::vector<const char16_t*> Items = {u"a", u"ca", u"cab", u"d"};
  };
  const TCase Cases[] = {
      {"two insertions into an empty list", false,
       [](TStrings* I) {
         I->Delete(0);
         I->Insert(0, u"abc");
         I->Insert(0, u"b");
       },
       {u"x"}},
      {"sorted additions to one item", true,
       [](TStrings* I) {
         I->Add(u"abc");
         I->Add(u"b");
         I->Add(u"Ab");
       },
       {u"a"}},
      {"two insertions at the top", false,
       [](TStrings* I) {
         I->Insert(0, u"abc");
         I->Insert(0, u"b");
       }},
      {"sorted additions", true,
       [](TStrings* I) {
         I->Add(u"abc");
         I->Add(u"b");
         I->Add(u"Ab");
       }},
      {"an insertion and a deletion", false,
       [](TStrings* I) {
         I->Insert(1, u"abcdef");
         I->Delete(0);
       }},
  };
  auto Height = [](const String& S) { return Integer(8 + 3 * S.size()); };
  for (int Open : {0, 1, 2})
    for (const TCase& K : Cases) {
      SCOPED_TRACE(std::string(K.What) + (Open ? ", open" : ", closed") + std::to_string(Open));
      TcxComboBox* C = AddCombo();
      TStrings* Items = C->Properties()->Items();
      C->Properties()->OnMeasureItem =
          TcxEditMeasureItemEvent::Bind([&](TcxCustomComboBox*, Integer I, TcxCanvas*, Integer& H) {
            H = Height(Items->Strings(I));
          });
      for (const char16_t* S : K.Items) Items->Add(S);
      C->Properties()->SetSorted(K.Sorted);
      MakeList(C);
      if (Open == 1) DropDown(C);
      if (Open == 2) { DropDown(C); CloseUp(C); }
      K.Change(Items);
      Application->ProcessMessages();
      HWND L = ListWindow(C);
      ASSERT_NE(L, nullptr);
      ASSERT_EQ(SendMessageW(L, LB_GETCOUNT, 0, 0), Items->Count());
      for (Integer I = 0; I < Items->Count(); ++I)
        EXPECT_EQ(SendMessageW(L, LB_GETITEMHEIGHT, WPARAM(I), 0), Height(Items->Strings(I)))
            << "row " << I << " (" << UTF8Encode(Items->Strings(I)) << ")";
      CloseUp(C);
      C->Free();
    }
}

// What a combo should show of its items, by the rules its user sees:
// - the current item (ItemIndex) stays on its item while that reads as the
//   text; else, whenever the lookup is told of a change, it is the first item
//   that begins with the text, or none. A change of the items other than one
//   item put in, taken out or replaced leaves none to stay on;
// - the list position moves with its row and keys move it in the open list;
//   its row gone, it goes back to the current item; a lookup that finds its
//   item anew puts it there;
// - the open list's top row stays where it is with no row selected and moves
//   with its rows with one; a selected row shown stays shown; a row left for
//   none takes the list to its top, and so does a new number of rows laid
//   out anew.
class TComboModel {
 public:
  std::vector<String> Items;
  String Text;
  Integer Key = -1, Pos = -1;
  // The open list's window, while watched: its top row and selected row.
  bool Watched = false;
  Integer Top = 0, Selected = -1, WindowRows = 0;
  Integer DropDownRows = 8;

  // One item inserted, deleted or replaced (the items already changed), or
  // any other change; told to the lookup at once or at an update's end.
  void Changed(TcxLookupItemsChangeKind AKind, Integer AIndex, bool ATold) {
    const TcxLookupItemsChange C{AKind, AIndex};
    if (AKind == likWhole) {
      Key = -1;
      PositionTo(-1);
    } else {
      Key = cxLookupItemsFollow(Key, C);
      PositionTo(cxLookupItemsFollow(Pos, C));
    }
    if (!ATold) {
      FPending.push_back(C);
      return;
    }
    Rows({C});
    Told();
  }
  // The end of an update of the items, or a change of the properties: the
  // changes not told yet reach the rows, one at its row, more in one step,
  // and the lookup is told.
  void ToldNow() {
    Rows(std::exchange(FPending, {}));
    Told();
  }
  // The lookup told of the items or the text.
  void Told() {
    if (Key == -1 || !Reads(Key)) {
      Key = FirstFor(Text);
      SetPosition(Key);
    }
    const bool Gone = std::exchange(FGone, false);
    if (Gone && Pos == -1) Pos = Key;
    Show(Pos, Gone && Pos == -1);
  }
  // ItemIndex set, or the position moved by a key.
  void SetKey(Integer I) {
    Key = I;
    SetPosition(I);
  }
  void SetPosition(Integer I) {
    const bool Gone = std::exchange(FGone, false);
    const bool ToTop = I == -1 && (Pos != -1 || Gone);
    if (I == Pos && !ToTop) return;
    Pos = I;
    if (!Items.empty()) Show(I, ToTop);
  }
  // Where a key takes the position in the open list (-2: nowhere).
  Integer KeyTarget(WORD VK, bool AFixedList) const {
    const Integer N = Integer(Items.size());
    if (N == 0) return -2;
    const Integer I = Pos != -1 ? Pos : Key;
    switch (VK) {
      case VK_DOWN: return I == N - 1 ? I : I + 1;
      case VK_UP: return I - 1 < 0 ? I : I - 1;
      case VK_NEXT: return std::min(I == -1 ? DropDownRows - 1 : I + DropDownRows - 1, N - 1);
      case VK_END: return AFixedList ? N - 1 : -2;
      default: return -2;
    }
  }
  // The rows a page of the open list shows.
  Integer Page() const { return std::max<Integer>(1, std::min<Integer>(DropDownRows, Integer(Items.size()))); }

 private:
  bool Reads(Integer I) const { return AnsiCompareText(Items[size_t(I)], Text) == 0; }
  Integer FirstFor(const String& T) const {
    if (T.empty()) return -1;
    for (Integer I = 0; I < Integer(Items.size()); ++I)
      if (AnsiCompareText(Items[size_t(I)].substr(0, T.size()), T) == 0) return I;
    return -1;
  }
  void PositionTo(Integer I) {
    if (Pos != -1 && I == -1) FGone = true;
    Pos = I;
  }
  // The rows take changes: one at its row, the top and the selected row
  // moving as the list's rule says; more, or any other, in one step.
  void Rows(const std::vector<TcxLookupItemsChange>& AChanges) {
    if (!Watched || AChanges.empty()) return;
    const Integer N = Integer(Items.size()), Page = this->Page();
    if (AChanges.size() > 1 || AChanges[0].Kind == likWhole) {
      // As many rows as before are only drawn again.
      if (std::exchange(WindowRows, N) != N) Top = 0, Selected = -1;
      return;
    }
    WindowRows = N;
    const TcxLookupItemsChange& C = AChanges[0];
    // A selected row shown stays shown; one scrolled away stays away.
    const bool Shown = Selected != -1 && Selected >= Top && Selected < Top + Page;
    if (Selected != -1 && C.Index < Top) Top += C.Kind == likInsert ? 1 : C.Kind == likDelete ? -1 : 0;
    Top = std::clamp<Integer>(Top, 0, std::max<Integer>(0, N - Page));
    Selected = cxLookupItemsFollow(Selected, C);
    if (Shown && Selected != -1) Top = Showing(Selected);
  }
  void Show(Integer I, bool AToTop) {
    if (!Watched) return;
    if (I == -1) {
      if (AToTop || Selected != -1) Top = 0, Selected = -1;
    } else if (I != Selected) {
      Selected = I;
      Top = Showing(I);
    }
  }
  Integer Showing(Integer I) const {
    const Integer Page = this->Page();
    return I < Top ? I : I >= Top + Page ? I - Page + 1 : Top;
  }

  bool FGone = false;
  std::vector<TcxLookupItemsChange> FPending;
};

// The seeded mixes. Each script runs on a combo whose item changes each
// come inside an update of its properties (told at its end, with whatever
// else the update changed: an open popup is set up again), then on one that
// takes them as the items tell them; both show the same after every step,
// and each shows what the model above says: its items, its current item,
// and the list position; the second's open list its top row too. Measured
// rows have their items' heights. The items' change handler, armed at some
// steps, makes a change of its own once, after the handler it wraps; the
// lookup's kept answer for a text is a plain scan's after every step
// outside an update.
class TComboScript {
 public:
  TComboScript(unsigned Seed, bool FixedList, bool Measured)
      : FRandom(Seed), FFixedList(FixedList), FMeasured(Measured) {}

  static Integer RowHeight(const String& S) { return Integer(12 + 2 * S.size()); }

  // Runs the script on C; Reference wraps each change in an update of the
  // properties. Returns what C showed after each step (empty on a failure,
  // reported with the steps so far).
  std::vector<TComboSeen> Run(TcxComboBox* C, bool Reference, const std::string& What) {
    std::mt19937 R = FRandom;
    TComboModel M;
    std::vector<String>& Model = M.Items;
    std::vector<TComboSeen> Seen;
    std::vector<std::string>& Log = FLog;
    Log.clear();
    Integer Depth = 0;
    TStrings* Items = C->Properties()->Items();
    if (FFixedList) C->Properties()->SetDropDownListStyle(lsFixedList);
    // Rows the application measures (each holds a string in the window),
    // each of its item's height.
    if (FMeasured)
      C->Properties()->OnMeasureItem = TcxEditMeasureItemEvent::Bind(
          [Items](TcxCustomComboBox*, Integer I, TcxCanvas*, Integer& H) { H = RowHeight(Items->Strings(I)); });
    auto Pick = [&](Integer N) { return Integer(std::uniform_int_distribution<Integer>(0, N - 1)(R)); };
    static const char16_t* const Pool[] = {u"a", u"ab", u"abc", u"b", u"ba", u"B", u"Ab", u"c", u"ca"};
    auto Word = [&] { return String(Pool[Pick(9)]); };
    auto Fail = [&](const std::string& Why) {
      std::ostringstream O;
      O << What << ": " << Why << " (text \"" << UTF8Encode(C->Text()) << "\", items";
      for (const String& I : Model) O << " " << UTF8Encode(I);
      O << ")\nsteps:";
      for (const std::string& L : Log) O << "\n  " << L;
      ADD_FAILURE() << O.str();
      Seen.clear();
    };
    Items->Add(u"a");
    Model.push_back(u"a");
    // Mostly more items than the open list shows, so that it scrolls.
    for (Integer I = Pick(32); I > 0; --I) {
      const String S = Word();
      Items->Add(S);
      Model.push_back(S);
    }
    MakeList(C);
    if (Pick(2) == 0) {
      C->SetDroppedDown(true);
      PumpUntil([&] { return C->DroppedDown(); }, 3000);
    }
    M.Text = C->Text();
    M.Key = C->ItemIndex();
    M.Pos = C->ComboLookupData()->ItemIndex();
    // The handler's own change: the last item deleted, or one added (a
    // sorted list only deletes: an addition there moves the rows after it,
    // so that a lookup told of it apart from the step's change may find
    // another of equal items than one told of both at once). The model
    // takes it after the step's change.
    bool Armed = false, ArmedDelete = false;
    String ArmedWord;
    std::string HandlerDid;
    std::function<void()> HandlerModel;
    TStringList* Listed = C->Properties()->Items();
    const TNotifyEvent Previous = Listed->OnChange;
    Listed->OnChange = TNotifyEvent::Bind([&, Previous](TObject* Sender) {
      Previous(Sender);
      if (!std::exchange(Armed, false)) return;
      if (ArmedDelete || Listed->Sorted()) {
        if (Listed->Count() == 0) return;
        HandlerDid = "delete last";
        Listed->Delete(Listed->Count() - 1);
        HandlerModel = [&] {
          Model.pop_back();
          M.Changed(likDelete, Integer(Model.size()), true);
        };
      } else {
        HandlerDid = "add " + UTF8Encode(ArmedWord);
        Listed->Add(ArmedWord);
        HandlerModel = [&, W = ArmedWord] {
          Model.push_back(W);
          M.Changed(likInsert, Integer(Model.size()) - 1, true);
        };
      }
    });
    TFinally Unwrap([&] { Listed->OnChange = Previous; });
    // Items changed with the popup open: the list the reference's popup set
    // up again scrolls otherwise, so the closed list's top is no longer
    // compared (the open list's is checked against the model).
    bool ChangedOpen = false;
    // The handler changed the items after the step: the two changes reach
    // the list apart, at their rows, where the reference takes them as one
    // whole change that lays the list out anew; their tops part from then.
    bool ChangedTwice = false;
    for (int Step = 0; Step < Steps; ++Step) {
      const bool Sorted = C->Properties()->Sorted();
      const Integer N = Integer(Model.size());
      std::ostringstream Op;
      // The open list before the step, outside an update, with rows of one
      // height: its top and selected rows, which the model takes on.
      const bool Open = C->DroppedDown();
      M.Watched = !Reference && !FMeasured && Depth == 0 && Open && ListWindow(C);
      if (M.Watched) {
        M.Top = Integer(SendMessageW(ListWindow(C), LB_GETTOPINDEX, 0, 0));
        M.Selected = Integer(SendMessageW(ListWindow(C), LB_GETCURSEL, 0, 0));
        M.WindowRows = Integer(SendMessageW(ListWindow(C), LB_GETCOUNT, 0, 0));
      }
      bool Watch = M.Watched;  // the step keeps what the model knows of the window
      bool DroppedNow = false, RowsSet = false;
      // One item's change, made in the model too, told at once outside an
      // update.
      auto Changed = [&](TcxLookupItemsChangeKind AKind, Integer AIndex) { M.Changed(AKind, AIndex, Depth == 0); };
      // The reference makes each change inside an update of the properties.
      auto Whole = [&](auto&& Change) {
        ChangedOpen = ChangedOpen || C->DroppedDown();
        if (Reference) C->Properties()->BeginUpdate();
        TFinally End([&] {
          if (Reference) C->Properties()->EndUpdate();
        });
        Change();
      };
      // A closed popup drops down more often; an open one takes additions,
      // insertions, deletions and replacements, keys and scrolling more
      // often.
      static const Integer OpenKinds[] = {0, 0, 4, 4, 4, 5, 5, 5, 8, 10, 16, 16, 17, 17, 17, 17, 11, 12, 18};
      // A fixed list's text follows each state its items pass through: where
      // the step's change empties it, the handler's change told apart finds
      // no text that the reference's one whole change keeps. Not armed there.
      if (!Armed && Pick(5) == 0 && !FFixedList) {
        Armed = true;
        ArmedDelete = Pick(3) == 0;
        ArmedWord = Word();
      }
      const Integer Kind = Pick(Open ? 16 + Integer(std::size(OpenKinds)) : 19);
      const Integer Case = Kind < 16 ? Kind : Open ? OpenKinds[Kind - 16] : Kind == 18 ? 18 : 13;
      switch (Case) {
        case 0: case 1: case 2: case 3: {  // a run of additions
          const Integer K = 1 + Pick(4);
          // A run's additions each tell the lookup apart: the handler's
          // change among them is left for a step of one change.
          if (K > 1 && Armed) break;
          Op << "add";
          for (Integer I = 0; I < K; ++I) {
            const String S = Word();
            Op << " " << UTF8Encode(S);
            Whole([&] { Items->Add(S); });
            Integer At = Integer(Model.size());
            if (Sorted) At = InsertSorted(Model, S);
            else Model.push_back(S);
            Changed(likInsert, At);
          }
          break;
        }
        case 4:
          if (Sorted) break;
          {
            const Integer I = Pick(N + 1);
            const String S = Word();
            Op << "insert " << I << " " << UTF8Encode(S);
            Whole([&] { Items->Insert(I, S); });
            Model.insert(Model.begin() + I, S);
            Changed(likInsert, I);
          }
          break;
        case 5:
          if (N == 0) break;
          {
            const Integer I = Pick(N);
            Op << "delete " << I;
            Whole([&] { Items->Delete(I); });
            Model.erase(Model.begin() + I);
            Changed(likDelete, I);
          }
          break;
        case 6:
          Op << "clear";
          Whole([&] { Items->Clear(); });
          Model.clear();
          if (N > 0) Changed(likWhole, -1);
          else if (Depth == 0) M.Told();
          break;
        case 7: {
          TOwned<TStringList> L(New<TStringList>());
          Op << "assign";
          for (Integer I = Pick(5); I > 0; --I) {
            L->Add(Word());
            Op << " " << UTF8Encode(L->Strings(L->Count() - 1));
          }
          Whole([&] { Items->Assign(L.get()); });
          Model.clear();
          for (Integer I = 0; I < L->Count(); ++I) {
            if (Sorted) InsertSorted(Model, L->Strings(I));
            else Model.push_back(L->Strings(I));
          }
          Changed(likWhole, -1);
          break;
        }
        case 8:
          if (Sorted || N == 0) break;
          {
            const Integer I = Pick(N);
            const String S = Word();
            Op << "put " << I << " " << UTF8Encode(S);
            Whole([&] { Items->Put(I, S); });
            Model[size_t(I)] = S;
            Changed(likPut, I);
          }
          break;
        case 9:
          if (Depth < 2) {
            Op << "begin update";
            Whole([&] { Items->BeginUpdate(); });
            ++Depth;
          } else {
            Op << "end update";
            Whole([&] { Items->EndUpdate(); });
            if (--Depth == 0) M.ToldNow();
          }
          break;
        case 10:
          if (Depth > 0) {
            Op << "end update";
            Whole([&] { Items->EndUpdate(); });
            if (--Depth == 0) M.ToldNow();
          }
          break;
        case 11: {
          const Integer I = Pick(N + 1) - 1;
          Op << "item index " << I;
          C->SetItemIndexProp(I);
          // Inside an update the list's rows are not the items' yet.
          if (Depth > 0) Watch = false;
          M.SetKey(I);
          break;
        }
        case 12: {
          const String S = Pick(3) == 0 ? String(u"zz") : Word();
          Op << "text " << UTF8Encode(S);
          C->SetText(S);
          if (Depth > 0) Watch = false;
          break;
        }
        case 13:
          Watch = false;
          if (C->DroppedDown()) {
            // Closed without a choice, the position goes back to the item.
            Op << "close up";
            C->SetDroppedDown(false);
            M.SetPosition(M.Key);
            break;
          }
          // Shown once it can be: the lookup is told as the popup is set up.
          Op << "drop down";
          C->SetDroppedDown(true);
          if (IsWindowVisible(C->Handle()) && N > 0 && PumpUntil([&] { return C->DroppedDown(); }, 3000))
            DroppedNow = true;
          break;
        case 14:
          Op << "window made again";
          C->RecreateWnd();
          C->HandleNeeded();
          // An open popup closes first, without a choice.
          if (Open) M.SetPosition(M.Key);
          Watch = false;
          break;
        case 16:
          if (HWND L = ListWindow(C)) {
            const Integer T = Pick(N + 1);
            Op << "scroll to " << T;
            SendMessageW(L, LB_SETTOPINDEX, WPARAM(T), 0);
            M.Top = Integer(SendMessageW(L, LB_GETTOPINDEX, 0, 0));
          }
          break;
        case 15:
          // Sorting tells the items' handler before the list is sorted: one
          // that changes the items then leaves a list marked sorted that is
          // not. The armed handler waits for another step.
          if (Armed) break;
          Op << (Sorted ? "unsorted" : "sorted");
          Whole([&] { C->Properties()->SetSorted(!Sorted); });
          if (!Sorted) {
            std::stable_sort(Model.begin(), Model.end(),
                             [](const String& A, const String& B) { return CompareText(A, B) < 0; });
            if (N > 1) Changed(likWhole, -1);
          }
          break;
        case 17: {
          // A key moves the open list's row; the item stays until chosen.
          static const WORD Keys[] = {VK_UP, VK_DOWN, VK_DOWN, VK_NEXT, VK_END};
          const WORD VK = Keys[Pick(5)];
          Op << "key " << (VK == VK_UP ? "up" : VK == VK_DOWN ? "down" : VK == VK_NEXT ? "page down" : "end");
          const Integer To = M.KeyTarget(VK, FFixedList);
          PressKey(C, VK);
          if (Depth > 0) Watch = false;
          if (To != -2) M.SetPosition(To);
          break;
        }
        case 18: {
          static const Integer Rows[] = {1, 2, 8};
          const Integer V = Rows[Pick(3)];
          Op << "drop-down rows " << V;
          Whole([&] { C->Properties()->SetDropDownRows(V); });
          // A new value changes the properties, which tells the lookup.
          RowsSet = std::exchange(M.DropDownRows, V) != V;
          // Laid out again, the open list shows its selected row.
          Watch = false;
          break;
        }
      }
      // A drop-down, the window made again and new drop-down rows tell the
      // lookup of the items and the text, inside an update too; a
      // new text is told as it comes (a fixed list's after the change that
      // made it).
      const String NewText = C->Text();
      const bool TextSet = NewText != M.Text;
      if (DroppedNow || RowsSet || Case == 14) M.ToldNow();
      M.Text = NewText;
      if (TextSet) M.Told();
      if (HandlerModel) {
        Op << " (handler: " << HandlerDid << ")";
        std::exchange(HandlerModel, nullptr)();
        ChangedTwice = true;
      }
      const bool Messages = Pick(2) == 0;
      if (Messages) {
        Op << ", messages";
        Application->ProcessMessages();
      }
      Log.push_back(Op.str());

      // A step valid where it is taken raises nothing, not even to the
      // application's handler behind a message.
      if (!Exceptions().Messages.empty()) {
        Fail("the application's handler got " + UTF8Encode(Exceptions().Classes.front()) + ": " +
             UTF8Encode(Exceptions().Messages.front()));
        return Seen;
      }

      // Against the plain list.
      std::vector<String> Held;
      for (Integer I = 0; I < Items->Count(); ++I) Held.push_back(Items->Strings(I));
      if (Held != Model) {
        Fail("the items are not the list's");
        return Seen;
      }
      TComboSeen S;
      S.Text = C->Text();
      S.EditValue = VarToStr(C->EditValue());
      if (Messages && C->InnerControl() && C->InnerControl()->HandleAllocated()) {
        wchar_t Buffer[64] = {};
        GetWindowTextW(C->InnerControl()->Handle(), Buffer, 64);
        S.Shown = WideToString(Buffer);
        if (S.Shown != S.Text) {
          Fail("the edit window shows \"" + UTF8Encode(S.Shown) + "\", its text is \"" + UTF8Encode(S.Text) + "\"");
          return Seen;
        }
      }
      S.ItemIndex = C->ItemIndex();
      S.DroppedDown = C->DroppedDown();
      // The current item: one of the items, the one the model names.
      if (S.ItemIndex < -1 || S.ItemIndex >= Integer(Model.size())) {
        Fail("ItemIndex is " + std::to_string(S.ItemIndex) + " among " + std::to_string(Model.size()) + " items");
        return Seen;
      }
      M.Text = S.Text;
      if (S.ItemIndex != M.Key) {
        Fail("ItemIndex is " + std::to_string(S.ItemIndex) + ", not " + std::to_string(M.Key));
        return Seen;
      }
      const Integer Position = C->ComboLookupData()->ItemIndex();
      if (Position != M.Pos) {
        Fail("the list position is " + std::to_string(Position) + ", not " + std::to_string(M.Pos));
        return Seen;
      }
      if (HWND L = ListWindow(C)) {
        S.Rows = Integer(SendMessageW(L, LB_GETCOUNT, 0, 0));
        S.Selected = Integer(SendMessageW(L, LB_GETCURSEL, 0, 0));
        const Integer Top = Integer(SendMessageW(L, LB_GETTOPINDEX, 0, 0));
        if (!S.DroppedDown && !ChangedOpen && !ChangedTwice) S.Top = Top;
        // Outside an update the window holds a row for each item, and the
        // row of the list position is the one selected.
        if (Depth == 0 && S.Rows != Integer(Model.size())) {
          Fail("the list window holds " + std::to_string(S.Rows) + " rows for " + std::to_string(Model.size()) +
               " items");
          return Seen;
        }
        if (Depth == 0 && S.Selected != Position) {
          Fail("the list window selects row " + std::to_string(S.Selected) + ", the lookup " +
               std::to_string(Position));
          return Seen;
        }
        // Each measured row has its own item's height.
        if (FMeasured && Depth == 0)
          for (Integer I = 0; I < S.Rows; ++I) {
            const Integer H = Integer(SendMessageW(L, LB_GETITEMHEIGHT, WPARAM(I), 0));
            if (H != RowHeight(Model[size_t(I)])) {
              Fail("row " + std::to_string(I) + " is " + std::to_string(H) + " pixels high, its item \"" +
                   UTF8Encode(Model[size_t(I)]) + "\" " + std::to_string(RowHeight(Model[size_t(I)])));
              return Seen;
            }
          }
        // The open list outside an update: the top no further than the last
        // page, the selected row shown, and the top row where the model
        // puts it.
        if (S.DroppedDown && Depth == 0 && !FMeasured) {
          RECT Client;
          GetClientRect(L, &Client);
          const Integer RowHeight = std::max<Integer>(1, Integer(SendMessageW(L, LB_GETITEMHEIGHT, 0, 0)));
          const Integer Page = std::max<Integer>(1, Client.bottom / RowHeight);
          const Integer Last = std::max<Integer>(0, S.Rows - Page);
          if (Top > Last) {
            Fail("the open list's top row " + std::to_string(Top) + " is past its last page's, " +
                 std::to_string(Last));
            return Seen;
          }
          // Laid out anew, the list shows its selected row.
          if ((DroppedNow || RowsSet) && S.Selected != -1 && (S.Selected < Top || S.Selected >= Top + Page)) {
            Fail("the open list's selected row " + std::to_string(S.Selected) + " is not shown: rows " +
                 std::to_string(Top) + " to " + std::to_string(Top + Page - 1) + " are");
            return Seen;
          }
          if (Watch && Top != M.Top) {
            Fail("the open list's top row is " + std::to_string(Top) + ", not " + std::to_string(M.Top));
            return Seen;
          }
        }
      }
      if (S.DroppedDown && Messages && C->PopupWindow()) S.Popup = C->PopupWindow()->BoundsRect();
      // The kept answer for the text and for a word of the pool, asked now
      // and again after a few steps, is a plain scan's.
      if (Depth == 0)
        for (const String& T : {S.Text, String(Pool[size_t(Step % 9)])}) {
          const bool Plain = std::any_of(Model.begin(), Model.end(), [&](const String& I) { return ReadsAs(I, T); });
          if (C->Properties()->FindLookupText(T) != Plain) {
            Fail("the lookup finds \"" + UTF8Encode(T) + "\" " + (Plain ? "nowhere" : "somewhere") +
                 ", a plain scan " + (Plain ? "does" : "does not"));
            return Seen;
          }
        }
      Seen.push_back(S);
    }
    while (Depth-- > 0) Items->EndUpdate();
    C->SetDroppedDown(false);
    Application->ProcessMessages();
    return Seen;
  }

  static constexpr int Steps = 30;
  // The steps of the last run.
  const std::vector<std::string>& Log() const { return FLog; }

 private:
  std::vector<std::string> FLog;
  std::mt19937 FRandom;
  bool FFixedList;
  bool FMeasured;
};

// NV_COMBO_SEEDS=<first>-<last> runs those seeds instead.
TEST_F(cxComboBoxItems, SeededMixesShowWhatAWholeChangeShows) {
  unsigned First = 1, Last = 15;
  if (const char* E = std::getenv("NV_COMBO_SEEDS")) std::sscanf(E, "%u-%u", &First, &Last);
  for (unsigned Seed = First; Seed <= Last; ++Seed) {
    const bool Fixed = Seed % 4 == 3, Measured = Seed % 4 == 1;
    const std::string What =
        "seed " + std::to_string(Seed) + (Fixed ? " (fixed list)" : "") + (Measured ? " (rows measured)" : "");
    TComboScript Script(Seed, Fixed, Measured);
    TcxComboBox* Ref = AddCombo();
    const std::vector<TComboSeen> Want = Script.Run(Ref, true, What + ", whole changes");
    Ref->Free();
    TcxComboBox* C = AddCombo();
    const std::vector<TComboSeen> Got = Script.Run(C, false, What);
    C->Free();
    if (Want.size() != size_t(TComboScript::Steps) || Got.size() != Want.size()) continue;
    for (size_t I = 0; I < Got.size(); ++I)
      if (!(Got[I] == Want[I])) {
        std::ostringstream O;
        for (size_t K = 0; K <= I; ++K) O << "\n  " << Script.Log()[K] << "   [" << Describe(Got[K]) << " | " << Describe(Want[K]) << "]";
        ADD_FAILURE() << What << ", step " << I + 1 << ":\n  shows " << Describe(Got[I]) << "\n  whole changes show "
                      << Describe(Want[I]) << "\nsteps:" << O.str();
        break;
      }
  }
}

}  // namespace

// The combo box's items under Wine: what its list window holds and which
// item the edit's text finds, after every step of seeded random mixes of
// item changes, text and index sets, drop-downs, window re-creation and
// sorting, with and without messages between the steps.
#include "ControlsTestSupport.h"
#include "cxComboBox.h"

#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>

using namespace ctltest;

namespace {

// What one combo shows after a step.
struct TComboSeen {
  String Text;
  Integer ItemIndex = -1;
  bool DroppedDown = false;
  Integer Rows = -1, Selected = -1;  // of the list window, when it has one
  Integer Top = -1;                  // of the closed list: an open one is laid out anew
  TRect Popup;                       // when open and messages were handled
  bool operator==(const TComboSeen&) const = default;
};

std::string Describe(const TComboSeen& S) {
  std::ostringstream O;
  O << "text \"" << UTF8Encode(S.Text) << "\" item " << S.ItemIndex << (S.DroppedDown ? " open" : " closed")
    << " rows " << S.Rows << " selected " << S.Selected << " top " << S.Top << " popup " << S.Popup.Left << ","
    << S.Popup.Top << "," << S.Popup.Right << "," << S.Popup.Bottom;
  return O.str();
}

bool ReadsAs(const String& A, const String& B) { return AnsiCompareText(A, B) == 0; }

// Where a sorted list puts an item: before the ones equal to it.
void InsertSorted(std::vector<String>& L, const String& S) {
  L.insert(std::lower_bound(L.begin(), L.end(), S, [](const String& A, const String& B) { return CompareText(A, B) < 0; }),
           S);
}

// The item the edit's text finds after a change of the items: the item it
// found before while that still reads as the text, else the first that
// begins with it, else none.
Integer FoundItem(const std::vector<String>& Items, Integer Before, const String& Text) {
  const Integer N = Integer(Items.size());
  if (Before >= 0 && Before < N && ReadsAs(Items[size_t(Before)], Text)) return Before;
  if (Text.empty()) return -1;
  for (Integer I = 0; I < N; ++I)
    if (ReadsAs(Items[size_t(I)].substr(0, Text.size()), Text)) return I;
  return -1;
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

// Items taken out inside their update leave the open list rows for them
// until the update ends; a selection moved meanwhile draws those rows again,
// empty, and the application's drawing and measuring see only items there
// are. Nothing reaches the application's handler.
TEST_F(cxComboBoxItems, AnOpenListDrawsNoItemItsUpdateTookOut) {
  for (bool Handlers : {false, true}) {
    SCOPED_TRACE(Handlers ? "with drawing and measuring handlers" : "drawn by the list");
    TcxComboBox* C = AddCombo();
    TStrings* Items = C->Properties()->Items();
    Integer Asked = 0, Beyond = 0;
    if (Handlers) {
      auto Seen = [&](Integer I) {
        ++Asked;
        if (I >= Items->Count()) ++Beyond;
      };
      C->Properties()->OnDrawItem = TcxEditDrawItemEvent::Bind(
          [=](TcxCustomComboBox*, TcxCanvas*, Integer I, const TRect&, TOwnerDrawState) { Seen(I); });
      C->Properties()->OnMeasureItem =
          TcxEditMeasureItemEvent::Bind([=](TcxCustomComboBox*, Integer I, TcxCanvas*, Integer&) { Seen(I); });
    }
    for (Integer I = 0; I < 5; ++I) Items->Add(u"row " + IntToStr(I));
    MakeList(C);
    C->SetItemIndexProp(4);
    C->SetDroppedDown(true);
    ASSERT_TRUE(PumpUntil([&] { return C->DroppedDown(); }, 3000));
    Items->BeginUpdate();
    Items->Delete(4);
    Items->Delete(3);
    C->SetItemIndexProp(1);
    C->PopupWindow()->Repaint();
    Application->ProcessMessages();
    Items->EndUpdate();
    Application->ProcessMessages();
    EXPECT_EQ(SendMessageW(ListWindow(C), LB_GETCOUNT, 0, 0), 3);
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

// The seeded mixes. Each script runs on a combo whose item changes each
// make a whole change of its properties (inside their update: the way every
// item change went before), then on one that takes them as they come; both
// show the same after every step, and each shows its items as a plain list
// of them says.
class TComboScript {
 public:
  TComboScript(unsigned Seed, bool FixedList) : FRandom(Seed), FFixedList(FixedList) {}

  // Runs the script on C; Reference wraps each change in an update of the
  // properties. Returns what C showed after each step (empty on a failure,
  // reported with the steps so far).
  std::vector<TComboSeen> Run(TcxComboBox* C, bool Reference, const std::string& What) {
    std::mt19937 R = FRandom;
    std::vector<String> Model;
    std::vector<TComboSeen> Seen;
    std::vector<std::string>& Log = FLog;
    Log.clear();
    Integer Depth = 0;
    TStrings* Items = C->Properties()->Items();
    if (FFixedList) C->Properties()->SetDropDownListStyle(lsFixedList);
    auto Pick = [&](Integer N) { return Integer(std::uniform_int_distribution<Integer>(0, N - 1)(R)); };
    static const char16_t* const Pool[] = {u"a", u"ab", u"abc", u"b", u"ba", u"B", u"Ab", u"c", u"ca"};
    auto Word = [&] { return String(Pool[Pick(9)]); };
    auto Fail = [&](const std::string& Why) {
      std::ostringstream O;
      O << What << ": " << Why << "\nsteps:";
      for (const std::string& L : Log) O << "\n  " << L;
      ADD_FAILURE() << O.str();
      Seen.clear();
    };
    Items->Add(u"a");
    Model.push_back(u"a");
    MakeList(C);
    for (int Step = 0; Step < Steps; ++Step) {
      const Integer Before = C->ComboLookupData()->ItemIndex();
      const bool Sorted = C->Properties()->Sorted();
      const Integer N = Integer(Model.size());
      std::ostringstream Op;
      bool ItemsChange = false;  // the items told of a change
      // The reference makes each change a whole change of the properties.
      auto Whole = [&](auto&& Change) {
        if (Reference) C->Properties()->BeginUpdate();
        TFinally End([&] {
          if (Reference) C->Properties()->EndUpdate();
        });
        Change();
      };
      // An open popup takes additions more often, and closes again within a
      // few steps: each whole change sets it up again, which is slow.
      const Integer Kind = Pick(C->DroppedDown() ? 24 : 16);
      switch (Kind > 19 ? 13 : Kind > 15 ? 0 : Kind) {
        case 0: case 1: case 2: case 3: {  // a run of additions
          const Integer K = 1 + Pick(4);
          Op << "add";
          for (Integer I = 0; I < K; ++I) {
            const String S = Word();
            Op << " " << UTF8Encode(S);
            Whole([&] { Items->Add(S); });
            if (Sorted) InsertSorted(Model, S);
            else Model.push_back(S);
          }
          // Sorted, each addition may move the found item's place.
          ItemsChange = !Sorted || K == 1;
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
            ItemsChange = true;
          }
          break;
        case 5:
          if (N == 0) break;
          {
            const Integer I = Pick(N);
            Op << "delete " << I;
            Whole([&] { Items->Delete(I); });
            Model.erase(Model.begin() + I);
            ItemsChange = true;
          }
          break;
        case 6:
          Op << "clear";
          Whole([&] { Items->Clear(); });
          ItemsChange = N > 0;
          Model.clear();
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
          ItemsChange = true;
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
            ItemsChange = true;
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
            --Depth;
            ItemsChange = Depth == 0;
          }
          break;
        case 10:
          if (Depth > 0) {
            Op << "end update";
            Whole([&] { Items->EndUpdate(); });
            --Depth;
            ItemsChange = Depth == 0;
          }
          break;
        case 11: {
          const Integer I = Pick(N + 1) - 1;
          Op << "item index " << I;
          C->SetItemIndexProp(I);
          break;
        }
        case 12: {
          const String S = Pick(3) == 0 ? String(u"zz") : Word();
          Op << "text " << UTF8Encode(S);
          C->SetText(S);
          break;
        }
        case 13:
          Op << (C->DroppedDown() ? "close up" : "drop down");
          C->SetDroppedDown(!C->DroppedDown());
          break;
        case 14:
          Op << "window made again";
          C->RecreateWnd();
          C->HandleNeeded();
          break;
        case 15:
          Op << (Sorted ? "unsorted" : "sorted");
          Whole([&] { C->Properties()->SetSorted(!Sorted); });
          if (!Sorted) {
            std::stable_sort(Model.begin(), Model.end(),
                             [](const String& A, const String& B) { return CompareText(A, B) < 0; });
            ItemsChange = N > 1;
          }
          break;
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
      S.ItemIndex = C->ItemIndex();
      S.DroppedDown = C->DroppedDown();
      if (HWND L = ListWindow(C)) {
        S.Rows = Integer(SendMessageW(L, LB_GETCOUNT, 0, 0));
        S.Selected = Integer(SendMessageW(L, LB_GETCURSEL, 0, 0));
        const Integer Top = Integer(SendMessageW(L, LB_GETTOPINDEX, 0, 0));
        if (!S.DroppedDown) S.Top = Top;
        // Outside an update the window holds a row for each item, and the
        // row of the lookup's item is the one selected.
        if (Depth == 0 && S.Rows != Integer(Model.size())) {
          Fail("the list window holds " + std::to_string(S.Rows) + " rows for " + std::to_string(Model.size()) +
               " items");
          return Seen;
        }
        const Integer Listed = C->ComboLookupData()->ItemIndex();
        if (Depth == 0 && S.Selected != Listed) {
          Fail("the list window selects row " + std::to_string(S.Selected) + ", the lookup " +
               std::to_string(Listed));
          return Seen;
        }
        if (Depth == 0 && Listed == -1 && Top != 0) {
          Fail("no item found, yet the list is not at its top: " + std::to_string(Top));
          return Seen;
        }
      }
      if (S.DroppedDown && Messages && C->PopupWindow()) S.Popup = C->PopupWindow()->BoundsRect();
      if (ItemsChange && Depth == 0 && !FFixedList) {
        const Integer Want = FoundItem(Model, Before, S.Text);
        if (S.ItemIndex != Want) {
          Fail("the text finds item " + std::to_string(S.ItemIndex) + ", not " + std::to_string(Want));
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

  static constexpr int Steps = 20;
  // The steps of the last run.
  const std::vector<std::string>& Log() const { return FLog; }

 private:
  std::vector<std::string> FLog;
  std::mt19937 FRandom;
  bool FFixedList;
};

// NV_COMBO_SEEDS=<first>-<last> runs those seeds instead.
TEST_F(cxComboBoxItems, SeededMixesShowWhatAWholeChangeShows) {
  unsigned First = 1, Last = 5;
  if (const char* E = std::getenv("NV_COMBO_SEEDS")) std::sscanf(E, "%u-%u", &First, &Last);
  for (unsigned Seed = First; Seed <= Last; ++Seed) {
    const bool Fixed = Seed % 4 == 3;
    const std::string What = "seed " + std::to_string(Seed) + (Fixed ? " (fixed list)" : "");
    TComboScript Script(Seed, Fixed);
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

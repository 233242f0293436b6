// The lookup items natively: what each change tells, and the first match
// kept across seeded mixes of changes against a plain look through the items.
#include <gtest/gtest.h>

#include "cxLookupItems.h"

#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// What the items told while each kind of change was told.
TEST(cxLookupItems, EachChangeTellsWhatItDid) {
  struct TCase {
    const char* What;
    std::function<void(TcxLookupItems*)> Change;
    bool OneItem;
    TcxLookupItemsChangeKind Kind;
    Integer Index;
  };
  const TCase Cases[] = {
      {"add", [](TcxLookupItems* L) { L->Add(u"d"); }, true, likInsert, 3},
      {"insert", [](TcxLookupItems* L) { L->Insert(1, u"d"); }, true, likInsert, 1},
      {"delete", [](TcxLookupItems* L) { L->Delete(0); }, true, likDelete, 0},
      {"put", [](TcxLookupItems* L) { L->Put(2, u"d"); }, true, likPut, 2},
      {"object", [](TcxLookupItems* L) { L->PutObject(1, nullptr); }, true, likPut, 1},
      {"sorted add", [](TcxLookupItems* L) { L->SetSorted(true); L->Add(u"bb"); }, true, likInsert, 2},
      {"clear", [](TcxLookupItems* L) { L->Clear(); }, false, likWhole, -1},
      {"exchange", [](TcxLookupItems* L) { L->Exchange(0, 2); }, false, likWhole, -1},
      {"update", [](TcxLookupItems* L) { L->BeginUpdate(); L->Delete(0); L->EndUpdate(); }, false, likDelete, 0},
  };
  for (const TCase& K : Cases) {
    SCOPED_TRACE(K.What);
    TOwned<TcxLookupItems> L(New<TcxLookupItems>());
    for (const char16_t* S : {u"c", u"a", u"b"}) L->Add(S);
    std::vector<bool> Told;
    L->OnChange = TNotifyEvent::Bind([&](TObject*) { Told.push_back(L->TellingOneItem()); });
    const Cardinal Before = L->Changes();
    K.Change(L.get());
    // The sorted list's sort, and the end of an update, tell no item.
    ASSERT_FALSE(Told.empty());
    EXPECT_EQ(Told.back(), K.OneItem);
    EXPECT_FALSE(L->TellingOneItem());
    EXPECT_EQ(L->LastChange().Kind, K.Kind);
    EXPECT_EQ(L->LastChange().Index, K.Index);
    EXPECT_GT(L->Changes(), Before);
  }
}

// A failed change is no change.
TEST(cxLookupItems, ARefusedChangeCountsNone) {
  TOwned<TcxLookupItems> L(New<TcxLookupItems>());
  L->Add(u"a");
  const Cardinal Before = L->Changes();
  EXPECT_THROW(L->Delete(3), EStringListError);
  EXPECT_THROW(L->Put(-1, u"b"), EStringListError);
  EXPECT_THROW(L->Insert(5, u"b"), EStringListError);
  EXPECT_EQ(L->Changes(), Before);
  L->Add(u"b");
  EXPECT_EQ(L->LastChange().Kind, likInsert);
  EXPECT_EQ(L->LastChange().Index, 1);
  // Sorted, a move or an exchange is refused with the items as they were.
  L->Add(u"c");
  L->SetSorted(true);
  const Cardinal Sorted = L->Changes();
  EXPECT_THROW(L->Move(0, 2), EStringListError);
  EXPECT_THROW(L->Exchange(0, 2), EStringListError);
  EXPECT_EQ(L->Changes(), Sorted);
  EXPECT_EQ(L->CommaText(), u"a,b,c");
}

// The last changes are kept in their order, an update's and a handler's
// alike; older ones, and ones not made yet, are not.
TEST(cxLookupItems, TheLastChangesAreKeptInOrder) {
  TOwned<TcxLookupItems> L(New<TcxLookupItems>());
  std::vector<TcxLookupItemsChange> Made;
  for (Integer I = 0; I < 100; ++I) {
    if (I % 7 == 3) {
      L->BeginUpdate();
      L->Insert(0, u"x");
      L->Delete(L->Count() - 1);
      L->EndUpdate();
      Made.push_back({likInsert, 0});
      Made.push_back({likDelete, L->Count()});
    } else if (I % 11 == 5) {
      L->Clear();
      Made.push_back({likWhole, -1});
    } else {
      L->Add(u"a");
      Made.push_back({likInsert, L->Count() - 1});
    }
  }
  const Cardinal Now = L->Changes();
  ASSERT_EQ(Now, Made.size());
  EXPECT_EQ(L->Change(0), nullptr);
  EXPECT_EQ(L->Change(Now + 1), nullptr);
  Cardinal Kept = 0;
  for (Cardinal N = Now; N > 0 && L->Change(N); --N, ++Kept) {
    EXPECT_EQ(L->Change(N)->Kind, Made[N - 1].Kind) << N;
    EXPECT_EQ(L->Change(N)->Index, Made[N - 1].Index) << N;
  }
  EXPECT_GE(Kept, 32u);
  EXPECT_LT(Kept, Now);
  for (Cardinal N = Now - Kept; N > 0; --N) EXPECT_EQ(L->Change(N), nullptr) << N;
}

Integer PlainFirst(TcxLookupItems* L, const String& T, bool Prefix) {
  if (Prefix && T.empty()) return -1;
  for (Integer I = 0; I < L->Count(); ++I) {
    const String S = L->Strings(I);
    if (UpperCase(Prefix ? S.substr(0, T.size()) : S) == UpperCase(T)) return I;
  }
  return -1;
}

// Seeded mixes of every change, inside and outside updates, some of them
// made by the change handler (at an update's end too), for a text that
// comes and goes among the items. The kept match is the plain one after
// every step, asked after each step, only after a few, and from inside the
// change handler as the lookup asks it.
TEST(cxLookupItems, TheKeptMatchIsTheFirstAfterEveryChange) {
  static const char16_t* const Pool[] = {u"", u"a", u"A", u"ab", u"Ab", u"abc", u"b", u"ba", u"c"};
  for (unsigned Seed = 1; Seed <= 60; ++Seed) {
    std::mt19937 R(Seed);
    auto Pick = [&](Integer N) { return Integer(std::uniform_int_distribution<Integer>(0, N - 1)(R)); };
    auto Word = [&] { return String(Pool[Pick(9)]); };
    TOwned<TcxLookupItems> L(New<TcxLookupItems>());
    L->SetDuplicates(dupAccept);
    TcxLookupItemsMatch Equal, Prefix, LateEqual, LatePrefix, HandlerEqual, HandlerPrefix;
    const String Text = Pool[1 + Pick(8)];
    Integer Depth = 0;
    std::string Log;
    auto Where = [&] { return "seed " + std::to_string(Seed) + ", text " + UTF8Encode(Text) + ":" + Log; };
    // One change of one item, or none where it cannot be made.
    auto OneChange = [&] {
      const Integer N = L->Count();
      switch (Pick(3)) {
        case 0: L->Add(Word()); Log += " add"; break;
        case 1:
          if (N > 0) { L->Delete(Pick(N)); Log += " delete"; }
          break;
        default:
          if (N > 0 && !L->Sorted()) { L->Put(Pick(N), Word()); Log += " put"; }
      }
    };
    // The handler makes the change it was armed with, once, then asks.
    std::function<void()> Armed;
    L->OnChange = TNotifyEvent::Bind([&](TObject*) {
      if (auto F = std::exchange(Armed, nullptr)) {
        Log += " (handler:";
        F();
        Log += ")";
      }
      EXPECT_EQ(HandlerEqual.First(L.get(), Text, false), PlainFirst(L.get(), Text, false)) << Where();
      EXPECT_EQ(HandlerPrefix.First(L.get(), Text, true), PlainFirst(L.get(), Text, true)) << Where();
    });
    for (int Step = 0; Step < 200; ++Step) {
      const Integer N = L->Count();
      // Inside an update the handler is told, and makes its change, at the end.
      if (Pick(4) == 0) Armed = OneChange;
      switch (Pick(12)) {
        case 0: case 1: case 2: L->Add(Word()); Log += " add"; break;
        case 3: case 4:
          if (!L->Sorted()) { L->Insert(Pick(N + 1), Word()); Log += " insert"; }
          break;
        case 5: case 6:
          if (N > 0) { L->Delete(Pick(N)); Log += " delete"; }
          break;
        case 7: case 8:
          if (N > 0 && !L->Sorted()) { L->Put(Pick(N), Word()); Log += " put"; }
          break;
        case 9:
          if (N > 1 && !L->Sorted() && Pick(4) == 0) { L->Exchange(Pick(N), Pick(N)); Log += " exchange"; }
          else if (Pick(3) == 0) { L->Clear(); Log += " clear"; }
          break;
        case 10:
          L->SetSorted(!L->Sorted());
          Log += L->Sorted() ? " sorted" : " unsorted";
          break;
        case 11:
          if (Depth == 0) { L->BeginUpdate(); ++Depth; Log += " begin"; }
          else { L->EndUpdate(); --Depth; Log += " end"; }
          break;
      }
      ASSERT_EQ(Equal.First(L.get(), Text, false), PlainFirst(L.get(), Text, false)) << Where();
      ASSERT_EQ(Prefix.First(L.get(), Text, true), PlainFirst(L.get(), Text, true)) << Where() << " (as a prefix)";
      if (Pick(3) != 0) continue;  // asked after a few changes
      ASSERT_EQ(LateEqual.First(L.get(), Text, false), PlainFirst(L.get(), Text, false)) << Where();
      ASSERT_EQ(LatePrefix.First(L.get(), Text, true), PlainFirst(L.get(), Text, true)) << Where() << " (as a prefix)";
    }
    L->OnChange = nullptr;
  }
}

// Each change moves the count by one wherever it is made: inside an update,
// from the handler told at the update's end, and from a handler told of a
// change; the end itself moves none.
TEST(cxLookupItems, EveryChangeCountsOnceWhereverItIsMade) {
  TOwned<TcxLookupItems> L(New<TcxLookupItems>());
  L->Add(u"first");
  Integer Told = 0;
  bool Once = true;
  L->OnChange = TNotifyEvent::Bind([&](TObject*) {
    ++Told;
    if (std::exchange(Once, false)) L->Add(u"a");
  });
  const Cardinal Before = L->Changes();
  L->BeginUpdate();
  L->Add(u"b1");
  L->Add(u"b2");
  EXPECT_EQ(L->Changes(), Before + 2);
  L->EndUpdate();
  EXPECT_EQ(L->Changes(), Before + 3);
  EXPECT_EQ(L->LastChange().Kind, likInsert);
  EXPECT_EQ(L->LastChange().Index, 3);
  EXPECT_EQ(Told, 2);  // the end, and the handler's addition
  Once = true;
  L->Delete(0);
  EXPECT_EQ(L->Changes(), Before + 5);
  EXPECT_EQ(L->LastChange().Kind, likInsert);
  EXPECT_EQ(L->LastChange().Index, 3);
  L->BeginUpdate();
  L->EndUpdate();
  EXPECT_EQ(L->Changes(), Before + 5);
  L->OnChange = nullptr;
}

// Items made after others at the same place are other items.
TEST(cxLookupItems, AnotherListAtTheSamePlaceIsLookedThrough) {
  TcxLookupItemsMatch M;
  for (const char16_t* S : {u"a", u"b"}) {
    TOwned<TcxLookupItems> L(New<TcxLookupItems>());
    L->Add(S);
    EXPECT_EQ(M.First(L.get(), u"b", false), String(S) == u"b" ? 0 : -1);
  }
}

}  // namespace

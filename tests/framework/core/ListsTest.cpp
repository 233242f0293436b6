// TList, TObjectList, TComponentList, TStringList.
#include "Framework.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Checks the pointer, object, component, bit and string lists: their contents, their error texts,
// who frees what, and the notices they send. The TList tests use small integers passed as
// pointers, which are compared but not followed. Small helper classes do the recording: this one
// logs list notices, TCounted counts living objects, and TChangeCounter writes a string of change
// events. TCounted::Alive is shared between tests, so a test sets it to 0 before counting.
class TLoggingList : public TList {
  NV_CLASS(TLoggingList, TList)
 public:
  std::vector<std::pair<intptr_t, TListNotification>> Log;

 protected:
  void Notify(void* Ptr, TListNotification Action) override {
    Log.push_back({reinterpret_cast<intptr_t>(Ptr), Action});
  }
};

void* P(intptr_t V) { return reinterpret_cast<void*>(V); }

TEST(TList, BadIndexesRaiseTheDocumentedTexts) {
  TOwned<TList> L(New<TList>());
  L->Add(P(1));
  // Returns the text of the list error that the call raises. A call that raises none gives "no
  // error", which then fails the comparison.
  auto Msg = [](auto Fn) {
    try {
      Fn();
    } catch (EListError& E) {
      return E.Message();
    }
    return String(u"no error");
  };
  EXPECT_EQ(Msg([&] { L->Items(1); }), u"List index out of bounds (1)");
  EXPECT_EQ(Msg([&] { L->Delete(-1); }), u"List index out of bounds (-1)");
  // With one item, 0 and 1 are valid places to insert at, and 2 is the first bad one.
  EXPECT_EQ(Msg([&] { L->Insert(2, P(3)); }), u"List index out of bounds (2)");
  // The capacity cannot go below the number of items held, which is one here.
  EXPECT_EQ(Msg([&] { L->SetCapacity(0); }), u"List capacity out of bounds (0)");
  EXPECT_EQ(Msg([&] { L->SetCount(-1); }), u"List count out of bounds (-1)");
  L->Insert(1, P(2));  // Count itself is a valid insertion point
  EXPECT_EQ(L->Count(), 2);
}

TEST(TList, NotifiesEveryChange) {
  TOwned<TLoggingList> L(New<TLoggingList>());
  L->Add(P(1));
  L->Add(nullptr);  // nil items are not announced
  L->Add(P(3));
  // Replacing an item is logged as two notices, the old one deleted and then the new one added.
  L->SetItems(0, P(4));
  EXPECT_EQ(L->Extract(P(3)), P(3));
  // Removing an absent item returns -1 and is not announced.
  EXPECT_EQ(L->Remove(P(99)), -1);
  // Pack takes out the nil item without a notice. That leaves 4 as the one item for Clear to
  // report.
  L->Pack();
  L->Clear();
  using V = std::vector<std::pair<intptr_t, TListNotification>>;
  EXPECT_EQ(L->Log, (V{{1, lnAdded}, {3, lnAdded}, {1, lnDeleted}, {4, lnAdded}, {3, lnExtracted}, {4, lnDeleted}}));
}

TEST(TList, SortMoveAndAssign) {
  TOwned<TList> L(New<TList>()), M(New<TList>());
  for (intptr_t V : {5, 3, 9, 1}) L->Add(P(V));
  L->Sort([](void* A, void* B) { return Integer(reinterpret_cast<intptr_t>(A) - reinterpret_cast<intptr_t>(B)); });
  // The sorted order 1, 3, 5, 9 becomes 3, 5, 9, 1.
  L->Move(0, 3);
  EXPECT_EQ(L->Items(3), P(1));
  EXPECT_EQ(L->First(), P(3));
  // A comparison that is not an order must not break anything.
  L->Sort([](void*, void*) { return Integer(Random(3) - 1); });
  EXPECT_EQ(L->Count(), 4);
  for (intptr_t V : {3, 7}) M->Add(P(V));
  // laAnd keeps what both lists hold: 1, 3, 5, 9 against 3, 7 leaves 3. laOr then adds the missing
  // 7, and the plain Assign copies M as it is.
  L->Assign(M.get(), laAnd);
  EXPECT_EQ(L->Count(), 1);
  L->Assign(M.get(), laOr);
  EXPECT_EQ(L->Count(), 2);
  L->Assign(M.get());
  EXPECT_EQ(L->Items(1), P(7));
}

class TCounted : public TObject {
  NV_CLASS(TCounted, TObject)
 public:
  // Static, so the count can still be read after the objects are gone.
  static inline int Alive = 0;
  void Create() {
    inherited::Create();
    ++Alive;
  }
  void Destroy() override {
    --Alive;
    inherited::Destroy();
  }
};

TEST(TObjectList, OwnsItemsExceptExtracted) {
  TCounted::Alive = 0;
  TObjectList* L = New<TObjectList>();
  TCounted* A = New<TCounted>();
  L->Add(A);
  L->Add(New<TCounted>());
  L->Add(New<TCounted>());
  // Extract hands the item back without freeing it. Of the three objects, Delete then frees one
  // and the list frees another, so A is the one left for the test to free.
  EXPECT_EQ(L->Extract(A), A);
  L->Delete(0);
  EXPECT_EQ(TCounted::Alive, 2);
  L->Free();
  EXPECT_EQ(TCounted::Alive, 1);
  A->Free();
  // With false the list does not own its items, so Clear leaves B alive for its TOwned to free.
  TOwned<TObjectList> NotOwning(New<TObjectList>(false));
  TOwned<TCounted> B(New<TCounted>());
  NotOwning->Add(B.get());
  NotOwning->Clear();
  EXPECT_EQ(TCounted::Alive, 1);
}

TEST(TComponentList, DropsComponentsFreedElsewhere) {
  TOwned<TComponentList> L(New<TComponentList>());
  L->SetOwnsObjects(false);
  TComponent* Owner = New<TComponent>(nullptr);
  TComponent* A = New<TComponent>(Owner);
  TComponent* B = New<TComponent>(nullptr);
  L->Add(A);
  L->Add(B);
  // B is freed directly and A through its owner; either way the list must drop its pointer.
  B->Free();
  EXPECT_EQ(L->Count(), 1);
  Owner->Free();
  EXPECT_EQ(L->Count(), 0);
}

// Freed from the front, the middle and the back, the others keep their order.
TEST(TComponentList, KeepsTheOrderOfWhatIsLeftWhereverOneIsFreed) {
  TOwned<TComponentList> L(New<TComponentList>(false));
  std::vector<TComponent*> C;
  for (int I = 0; I < 6; ++I) {
    C.push_back(New<TComponent>(nullptr));
    L->Add(C.back());
  }
  // Freeing 0, 3 and 5 leaves 1, 2 and 4, in that order.
  C[0]->Free();
  C[3]->Free();
  C[5]->Free();
  ASSERT_EQ(L->Count(), 3);
  EXPECT_EQ(L->Items(0), C[1]);
  EXPECT_EQ(L->Items(1), C[2]);
  EXPECT_EQ(L->Items(2), C[4]);
  L->Extract(C[2]);  // out of the list, no longer watched by it
  C[2]->Free();
  EXPECT_EQ(L->Count(), 2);
  // Clear empties the list without freeing the components and stops watching them, so the test
  // frees the last two itself.
  L->Clear();
  C[1]->Free();
  C[4]->Free();
}

TEST(TBits, GrowsOnWriteAndFindsOpenBits) {
  TOwned<TBits> B(New<TBits>());
  B->SetBits(0, true);
  // Writing bit 2 grows the set to 3 bits. Bit 1 was not written and is the first open one.
  // Reading past the end raises an error and does not grow the set.
  B->SetBits(2, true);
  EXPECT_EQ(B->Size(), 3);
  EXPECT_EQ(B->OpenBit(), 1);
  EXPECT_THROW(B->Bits(3), EListError);
}

// ---------------------------------------------------------------------------
class TChangeCounter : public TObject {
  NV_CLASS(TChangeCounter, TObject)
 public:
  std::string Log;
  void Changing(TObject*) { Log += "<"; }
  void Changed(TObject*) { Log += ">"; }
};

TEST(TStringList, SortedWithDuplicatesAndFind) {
  TOwned<TStringList> L(New<TStringList>());
  L->SetSorted(true);
  // "apple" equals "Apple" when case is ignored, so it is dropped and the first spelling stays.
  for (auto* S : {u"pear", u"Apple", u"fig", u"apple"}) L->Add(S);
  EXPECT_EQ(L->CommaText(), u"Apple,fig,pear");  // dupIgnore, case-insensitive
  L->SetDuplicates(dupError);
  EXPECT_THROW(L->Add(u"FIG"), EStringListError);
  L->SetDuplicates(dupAccept);
  L->Add(u"FIG");
  Integer I;
  EXPECT_TRUE(L->Find(u"fig", I));
  EXPECT_EQ(I, 1);  // the first of equal strings
  EXPECT_THROW(L->Insert(0, u"x"), EStringListError);
  EXPECT_THROW(L->SetStrings(0, u"x"), EStringListError);
  // With case taken into account, FIG and fig differ and FIG comes first.
  L->SetCaseSensitive(true);
  EXPECT_EQ(L->CommaText(), u"Apple,FIG,fig,pear");
  L->SetSorted(false);
  // The comparison takes B's length less A's, so longer strings come first. The list has to be
  // unsorted for an order of its own.
  L->CustomSort([](TStringList* List, Integer A, Integer B) {
    return Integer(List->Strings(B).size()) - Integer(List->Strings(A).size());
  });
  EXPECT_EQ(L->Strings(0), u"Apple");
  EXPECT_THROW(L->Strings(9), EStringListError);
  try {
    L->Delete(9);
  } catch (EListError& E) {
    EXPECT_EQ(E.Message(), u"List index out of bounds (9)");
  }
}

// A sorted list refuses what would put an item out of order, and a
// refused operation changes nothing: no item lost, no change told, and the
// binary search still finds every item. Moves out of range are refused
// before the item leaves its place, sorted or not.
TEST(TStringList, ARefusedOperationChangesNothing) {
  struct TCase {
    const char* What;
    bool Sorted;
    // Stored as a function, so that one loop can run every operation through the same checks.
    std::function<void(TStringList*)> Op;
    const char16_t* Message;
  };
  // The sorted cases use valid indexes, so the sorting alone is the reason to refuse. The unsorted
  // ones use an index out of range, which the message must name. The last case calls the base
  // class's Move by its qualified name, which bypasses the override.
  const TCase Cases[] = {
      {"move", true, [](TStringList* L) { L->Move(0, 2); }, u"Operation not allowed on sorted list"},
      {"move to the end", true, [](TStringList* L) { L->Move(3, 0); }, u"Operation not allowed on sorted list"},
      {"exchange", true, [](TStringList* L) { L->Exchange(0, 2); }, u"Operation not allowed on sorted list"},
      {"put", true, [](TStringList* L) { L->SetStrings(1, u"zz"); }, u"Operation not allowed on sorted list"},
      {"insert", true, [](TStringList* L) { L->Insert(0, u"zz"); }, u"Operation not allowed on sorted list"},
      {"move beyond the end", false, [](TStringList* L) { L->Move(0, 4); }, u"List index out of bounds (4)"},
      {"move from beyond", false, [](TStringList* L) { L->Move(-1, 2); }, u"List index out of bounds (-1)"},
      {"move through the strings", false,
       [](TStringList* L) { static_cast<TStrings*>(L)->TStrings::Move(1, 7); }, u"List index out of bounds (7)"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    TOwned<TStringList> L(New<TStringList>(true));
    // The list owns its objects, so an item taken out and not put back would show as a lost object
    // too.
    for (const char16_t* S : {u"a", u"b", u"c", u"d"}) L->AddObject(S, New<TStringList>());
    L->SetSorted(C.Sorted);
    std::vector<TObject*> Objects;
    for (Integer I = 0; I < 4; ++I) Objects.push_back(L->Objects(I));
    TOwned<TChangeCounter> Seen(New<TChangeCounter>());
    // Hooked up after the list is filled and sorted, so any event in the log comes from the
    // refused operation.
    L->OnChanging = TNotifyEvent(Seen.get(), &TChangeCounter::Changing);
    L->OnChange = TNotifyEvent(Seen.get(), &TChangeCounter::Changed);
    try {
      C.Op(L.get());
      ADD_FAILURE() << "not refused";
    } catch (EStringListError& E) {
      EXPECT_EQ(E.Message(), C.Message);
    }
    EXPECT_EQ(L->CommaText(), u"a,b,c,d");
    EXPECT_EQ(Seen->Log, "");
    for (Integer I = 0; I < 4; ++I) {
      EXPECT_EQ(L->Objects(I), Objects[size_t(I)]);
      // IndexOf goes by the order of a sorted list, so it finds each string at its place only if
      // that order is intact.
      EXPECT_EQ(L->IndexOf(L->Strings(I)), I);
    }
  }
  // Unsorted, a move keeps the item and the object the list owns.
  TOwned<TStringList> L(New<TStringList>(true));
  for (const char16_t* S : {u"a", u"b", u"c", u"d"}) L->AddObject(S, New<TStringList>());
  TObject* A = L->Objects(0);
  // The target index counts after the item has been taken out: a leaves b, c, d and goes back in
  // at 2.
  L->Move(0, 2);
  EXPECT_EQ(L->CommaText(), u"b,c,a,d");
  EXPECT_EQ(L->Objects(2), A);
  L->Move(3, 0);
  EXPECT_EQ(L->CommaText(), u"d,b,c,a");
  // Sorting is restored here, so Add chooses the place itself and puts bb between b and c.
  L->SetSorted(true);
  L->Add(u"bb");
  EXPECT_EQ(L->CommaText(), u"a,b,bb,c,d");
}

TEST(TStringList, ChangeEventsComeInPairsAndWaitForUpdates) {
  TOwned<TStringList> L(New<TStringList>());
  TOwned<TChangeCounter> C(New<TChangeCounter>());
  L->OnChanging = TNotifyEvent(C.get(), &TChangeCounter::Changing);
  L->OnChange = TNotifyEvent(C.get(), &TChangeCounter::Changed);
  L->Add(u"a");
  L->Delete(0);
  // Outside an update each operation sends its own pair, one event before the change and one
  // after.
  EXPECT_EQ(C->Log, "<><>");
  C->Log.clear();
  L->BeginUpdate();
  L->Add(u"a");
  L->Add(u"b");
  L->BeginUpdate();
  L->Clear();
  L->EndUpdate();
  // The first BeginUpdate sent the opening event. The nested pair adds nothing, and the closing
  // event waits for the outer EndUpdate.
  EXPECT_EQ(C->Log, "<");
  L->EndUpdate();
  EXPECT_EQ(C->Log, "<>");
}

TEST(TStrings, TextCommaTextAndValues) {
  TOwned<TStringList> L(New<TStringList>());
  L->SetText(u"one\r\ntwo\nthree\rfour");
  EXPECT_EQ(L->Count(), 4);
  // CR LF, LF and CR each end a line on reading. Writing uses CR LF throughout, after the last
  // line too.
  EXPECT_EQ(L->Text(), u"one\r\ntwo\r\nthree\r\nfour\r\n");
  // A lone line end is one empty line, not an empty list.
  L->SetText(u"\r\n");
  EXPECT_EQ(L->Count(), 1);
  // Spaces around items are skipped, a doubled quote inside quotes stands for one, two commas in a
  // row hold an empty item, and a comma at the end adds a last empty item.
  L->SetCommaText(u"a, \"b c\",\"d\"\"e\" ,,f,");
  std::vector<String> Got;
  for (Integer I = 0; I < L->Count(); ++I) Got.push_back(L->Strings(I));
  EXPECT_EQ(Got, (std::vector<String>{u"a", u"b c", u"d\"e", u"", u"f", u""}));
  EXPECT_EQ(L->CommaText(), u"a,\"b c\",\"d\"\"e\",,f,");
  L->Clear();
  L->Add(u"");
  // A single empty string is written as a pair of quotes; otherwise it would look the same as an
  // empty list.
  EXPECT_EQ(L->CommaText(), u"\"\"");
  L->SetDelimiter(u';');
  // In strict mode only the delimiter splits, so the space in "x y" and the one before z belong to
  // the items.
  L->SetStrictDelimiter(true);
  L->SetDelimitedText(u"x y; z");
  EXPECT_EQ(L->Strings(0), u"x y");
  EXPECT_EQ(L->Strings(1), u" z");
  // Comma text uses its own settings and leaves the list's in place.
  L->SetQuoteChar(u'\'');
  EXPECT_EQ(L->CommaText(), u"\"x y\",\" z\"");
  L->SetCommaText(u"p,q");
  EXPECT_EQ(L->Count(), 2);
  EXPECT_EQ(L->Delimiter(), u';');
  EXPECT_EQ(L->QuoteChar(), u'\'');
  EXPECT_TRUE(L->StrictDelimiter());

  L->Clear();
  L->SetValues(u"Width", u"40");
  L->SetValues(u"Kind", u"bkEllipsis");
  EXPECT_EQ(L->Values(u"width"), u"40");
  EXPECT_EQ(L->Names(1), u"Kind");
  // Setting an empty value removes the whole entry, so Kind moves up to index 0.
  L->SetValues(u"Width", u"");
  EXPECT_EQ(L->Count(), 1);
  EXPECT_EQ(L->IndexOfName(u"KIND"), 0);
}

TEST(TStrings, StreamsKeepUnicodeAndReadBOMs) {
  TOwned<TStringList> L(New<TStringList>()), M(New<TStringList>());
  L->Add(u"&\u0130leri");
  L->Add(u"\u0130\u015flem Tamamland\u0131. ");
  TOwned<TMemoryStream> S(New<TMemoryStream>());
  L->SaveToStream(S.get());
  // Saving leaves the position at the end of the data, so it must go back for the load to read
  // anything.
  S->SetPosition(0);
  M->LoadFromStream(S.get());
  EXPECT_TRUE(M->Equals(L.get()));
  // UTF-16 text, low byte first, behind its byte order mark. The load must tell the encoding from
  // the mark and keep the mark out of the first string.
  const unsigned char Utf16[] = {0xFF, 0xFE, 'h', 0, 'i', 0, 0x30, 0x01};
  TOwned<TReadOnlyMemoryStream> R(New<TReadOnlyMemoryStream>(Utf16, Int64(sizeof Utf16)));
  M->LoadFromStream(R.get());
  EXPECT_EQ(M->Strings(0), u"hi\u0130");
  TOwned<TStringList> Owner(New<TStringList>(true));
  TCounted::Alive = 0;
  Owner->AddObject(u"x", New<TCounted>());
  // A list made with true owns its objects, so deleting the string frees the object with it.
  Owner->Delete(0);
  EXPECT_EQ(TCounted::Alive, 0);
}

}  // namespace

/*
 * Checks list containers and the small base classes for ownership, interfaces and free
 * notification, mostly by comparing whole contents after a run of edits. Plain lists are filled
 * with integers cast to pointers, so those lists must store items without ever dereferencing them.
 * Owning lists get objects that count their own destruction in a static counter, which shows who
 * frees what and when. Each test that uses such a counter resets it first, because it outlives the
 * test.
 */
#include "cxClasses.h"
#include "dxCoreClasses.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

namespace {

void* P(intptr_t V) { return reinterpret_cast<void*>(V); }

std::vector<intptr_t> ItemsOf(const TdxFastList* L) {
  std::vector<intptr_t> R;
  for (Integer I = 0; I < L->Count(); ++I) R.push_back(reinterpret_cast<intptr_t>(L->Items(I)));
  return R;
}

// Fails when nothing is raised or when the message differs. An exception of another type is not
// caught here and fails the calling test instead.
template <class F>
void ExpectListError(F&& Fn, const String& Message) {
  try {
    Fn();
    ADD_FAILURE() << "no EListError";
  } catch (const EListError& E) {
    EXPECT_EQ(E.Message(), Message);
  }
}

// Counts destructions in a static member, so the count can be read after the objects are gone.
class TTracked : public TObject {
  NV_CLASS(TTracked, TObject)
 public:
  static inline int Freed = 0;
  void Destroy() override {
    ++Freed;
    inherited::Destroy();
  }
};

// ---------------------------------------------------------------------------
// Fast list
TEST(TdxFastList, GrowthRule) {
  TOwned<TdxFastList> L(New<TdxFastList>());
  std::vector<Integer> Capacities;
  // 361 items are one more than the capacity of 360, which forces the last step. Growth doubles
  // from 16 to 64, adds 32 up to 160, then adds half: 160, 240, 360, 540.
  for (int I = 0; I < 361; ++I) {
    L->Add(P(I));
    if (Capacities.empty() || Capacities.back() != L->Capacity()) Capacities.push_back(L->Capacity());
  }
  EXPECT_THAT(Capacities, ::testing::ElementsAre(16, 32, 64, 96, 128, 160, 240, 360, 540));

  TOwned<TdxFastList> Full(New<TdxFastList>(128));
  Full->SetCount(128);
  // The list is exactly full, so one insert takes the same step as Add would: 128 to 160.
  Full->Insert(0, P(1));
  EXPECT_EQ(Full->Capacity(), 160);
  // Clear gives up the storage too, so growth begins again at 16 and the 17th item brings 32.
  Full->Clear();
  EXPECT_EQ(Full->Capacity(), 0);
  for (int I = 0; I < 17; ++I) Full->Add(P(I));
  EXPECT_EQ(Full->Capacity(), 32);
}

TEST(TdxFastList, IndexErrors) {
  TOwned<TdxFastList> L(New<TdxFastList>());
  // Last asks for index Count - 1, which is -1 on an empty list, and that is the index reported.
  ExpectListError([&] { L->Last(); }, u"List index out of bounds (-1)");
  ExpectListError([&] { L->First(); }, u"List index out of bounds (0)");
  L->Add(P(1));
  L->Add(P(2));
  ExpectListError([&] { L->Items(2); }, u"List index out of bounds (2)");
  ExpectListError([&] { L->SetItem(-1, nullptr); }, u"List index out of bounds (-1)");
  ExpectListError([&] { L->Delete(2); }, u"List index out of bounds (2)");
  ExpectListError([&] { L->ExtractByIndex(-3); }, u"List index out of bounds (-3)");
  ExpectListError([&] { L->Insert(3, P(9)); }, u"List index out of bounds (3)");
  // Passing a list selects the overload that inserts all its items; it checks the index as well.
  ExpectListError([&] { L->Insert(-1, L.get()); }, u"List index out of bounds (-1)");
  // With two bad indexes, Exchange reports its first argument, while Move below reports the target
  // before the source.
  ExpectListError([&] { L->Exchange(5, 7); }, u"List index out of bounds (5)");
  ExpectListError([&] { L->Exchange(0, 7); }, u"List index out of bounds (7)");
  ExpectListError([&] { L->Move(5, 7); }, u"List index out of bounds (7)");
  ExpectListError([&] { L->Move(5, 1); }, u"List index out of bounds (5)");
  // The capacity may not fall below the two items already held.
  ExpectListError([&] { L->SetCapacity(1); }, u"List capacity out of bounds (1)");
  ExpectListError([&] { L->SetCount(-1); }, u"List count out of bounds (-1)");
  // None of the refused calls may have changed the list.
  EXPECT_THAT(ItemsOf(L.get()), ::testing::ElementsAre(1, 2));
  // An item that is not found is no error: Remove answers -1 and Extract null.
  EXPECT_EQ(L->Remove(P(9)), -1);
  EXPECT_EQ(L->Extract(P(9), ldFromEnd), nullptr);
}

TEST(TdxFastList, EditingOperations) {
  TOwned<TdxFastList> L(New<TdxFastList>());
  // The 0 is stored as a null pointer. It is an ordinary item until Pack removes it.
  for (intptr_t V : {1, 2, 1, 3, 0, 1}) L->Add(P(V));
  EXPECT_EQ(L->IndexOf(P(1)), 0);
  EXPECT_EQ(L->IndexOf(P(1), ldFromEnd), 5);
  EXPECT_EQ(L->Extract(P(1), ldFromEnd), P(1));  // [1 2 1 3 0]
  EXPECT_EQ(L->Remove(P(1)), 0);                   // [2 1 3 0]
  L->Insert(L->Count(), P(4));                     // appends
  L->Move(0, 3);                                   // [1 3 0 2 4]
  L->Exchange(0, 4);                               // [4 3 0 2 1]
  EXPECT_THAT(ItemsOf(L.get()), ::testing::ElementsAre(4, 3, 0, 2, 1));
  L->Reverse();
  EXPECT_THAT(ItemsOf(L.get()), ::testing::ElementsAre(1, 2, 0, 3, 4));
  // Raising the count fills the new places with null. Seven items still fit in the 16 places that
  // the first Add made.
  L->SetCount(7);
  EXPECT_THAT(ItemsOf(L.get()), ::testing::ElementsAre(1, 2, 0, 3, 4, 0, 0));
  EXPECT_EQ(L->Capacity(), 16);
  L->Pack();
  EXPECT_THAT(ItemsOf(L.get()), ::testing::ElementsAre(1, 2, 3, 4));
  L->Add(P(2));
  // Given a value, Pack removes that value instead of null, wherever it stands: [1 2 3 4 2]
  // becomes [1 3 4].
  L->Pack(P(2));
  EXPECT_THAT(ItemsOf(L.get()), ::testing::ElementsAre(1, 3, 4));

  // Inserting a list (here: itself) raises the capacity to exactly the new count.
  L->SetCapacity(3);
  // The list is full, so it has to reallocate while it is also the source. The three old items go
  // in at index 1: 1, then 1 3 4, then 3 4.
  L->Insert(1, L.get());
  EXPECT_THAT(ItemsOf(L.get()), ::testing::ElementsAre(1, 1, 3, 4, 3, 4));
  EXPECT_EQ(L->Capacity(), 6);
  TOwned<TdxFastList> Empty(New<TdxFastList>());
  L->Insert(0, Empty.get());
  EXPECT_EQ(L->Count(), 6);

  EXPECT_TRUE(TdxFastList::Empty(nullptr));
  EXPECT_TRUE(TdxFastList::Empty(Empty.get()));
  EXPECT_FALSE(TdxFastList::Empty(L.get()));
}

TEST(TdxFastList, AssignAndPlatformList) {
  TOwned<TList> Source(New<TList>());
  Source->SetCapacity(10);
  Source->Add(P(5));
  Source->Add(P(6));
  TOwned<TdxFastList> L(New<TdxFastList>());
  // Takes over the capacity of 10 along with the two items.
  L->Assign(Source.get());
  EXPECT_EQ(L->Capacity(), 10);
  EXPECT_THAT(ItemsOf(L.get()), ::testing::ElementsAre(5, 6));

  TOwned<TdxFastList> Copy(New<TdxFastList>());
  Copy->Assign(L.get());
  EXPECT_EQ(Copy->Capacity(), 10);
  // GetTList builds a new list that belongs to the caller, hence the owner around it.
  TOwned<TList> Back(Copy->GetTList());
  ASSERT_EQ(Back->Count(), 2);
  EXPECT_EQ(Back->Items(1), P(6));
}

// Compares instead of subtracting, because a difference of two pointer-sized values may not fit
// the Integer result.
Integer CompareInts(void* A, void* B) {
  intptr_t X = reinterpret_cast<intptr_t>(A), Y = reinterpret_cast<intptr_t>(B);
  return X < Y ? -1 : X > Y ? 1 : 0;
}

TEST(TdxFastList, SortMatchesTheStandardSort) {
  // The fixed seed gives the same values on each run, so a failure can be repeated.
  std::mt19937 Rng(12345);
  for (Integer N : {0, 1, 2, 3, 34, 35, 36, 37, 70, 100, 1000, 20000}) {
    for (int Range : {3, 1000000}) {  // many duplicates, then few
      std::vector<intptr_t> Values(static_cast<size_t>(N));
      // Centred on zero so that negative values occur too: a range of 3 gives -1, 0 and 1.
      for (auto& V : Values) V = intptr_t(Rng() % unsigned(Range)) - Range / 2;
      TOwned<TdxFastList> L(New<TdxFastList>());
      for (intptr_t V : Values) L->Add(P(V));
      L->Sort(&CompareInts);
      std::sort(Values.begin(), Values.end());
      ASSERT_EQ(ItemsOf(L.get()), Values) << N;
    }
  }
  // Sorted and reversed input, through a compare method.
  int Calls = 0;
  auto Method = TdxListSortCompareMethod::Bind([&](void* A, void* B) { return ++Calls, CompareInts(A, B); });
  for (bool Reversed : {false, true}) {
    TOwned<TdxFastList> L(New<TdxFastList>());
    // Gives 500 down to 1 or 1 up to 500; both must come out as 1 to 500.
    for (int I = 0; I < 500; ++I) L->Add(P(Reversed ? 500 - I : I + 1));
    L->Sort(Method);
    std::vector<intptr_t> Expected(500);
    std::iota(Expected.begin(), Expected.end(), 1);
    EXPECT_EQ(ItemsOf(L.get()), Expected);
  }
  EXPECT_GT(Calls, 0);
}

TEST(TdxFastList, SortKeepsEveryItemWhateverTheCompareDoes) {
  // The values 0 to 2999 are all different, so an item lost or stored twice shows up in the final
  // comparison.
  std::vector<intptr_t> Values(3000);
  std::iota(Values.begin(), Values.end(), 0);
  std::shuffle(Values.begin(), Values.end(), std::mt19937(7));
  // A compare that is no order at all must not run off the array.
  std::mt19937 Coin(3);
  auto Random = TdxListSortCompareMethod::Bind([&](void*, void*) { return Integer(Coin() % 3) - 1; });
  auto AlwaysLess = TdxListSortCompareMethod::Bind([](void*, void*) { return -1; });
  int Calls = 0;
  // Raises in the middle of a sort. Calls is counted by this compare alone, so the check at the
  // end proves that the exception was really reached.
  auto RaisesLate = TdxListSortCompareMethod::Bind([&](void* A, void* B) {
    if (++Calls == 40000) throw EAbort(u"stop");
    return CompareInts(A, B);
  });
  for (const auto& Compare : {Random, AlwaysLess, RaisesLate}) {
    TOwned<TdxFastList> L(New<TdxFastList>());
    for (intptr_t V : Values) L->Add(P(V));
    try {
      L->Sort(Compare);
    } catch (const EAbort&) {
    }
    std::vector<intptr_t> Items = ItemsOf(L.get());
    // The order after such a sort means nothing, so both sides are sorted and only the contents
    // are compared.
    std::sort(Items.begin(), Items.end());
    std::vector<intptr_t> Expected = Values;
    std::sort(Expected.begin(), Expected.end());
    EXPECT_EQ(Items, Expected);
  }
  EXPECT_GE(Calls, 40000);
}

TEST(TdxFastObjectList, FreesOwnedObjectsExceptOnExtractAndReplace) {
  TTracked::Freed = 0;
  TdxFastObjectList* L = New<TdxFastObjectList>(true);
  TTracked* Items[6];
  // T is a reference into the array, so one expression keeps the pointer in Items and hands the
  // object to the list.
  for (auto*& T : Items) L->Add(T = New<TTracked>());
  L->Delete(0);
  EXPECT_EQ(L->Remove(Items[1]), 0);
  // Items[1] has been freed already; the list only compares the address.
  EXPECT_EQ(L->Remove(Items[1]), -1);
  EXPECT_EQ(TTracked::Freed, 2);
  EXPECT_EQ(L->Extract(Items[2]), Items[2]);
  // The list holds items 3, 4 and 5 here. Extract gave item 2 back to the test, and this hands it
  // over again, while item 3 now belongs to the test.
  L->SetItem(0, Items[2]);  // replaces Items[3] without freeing it
  EXPECT_EQ(TTracked::Freed, 2);
  EXPECT_EQ(L->IndexOf(Items[2]), 0);
  EXPECT_EQ(L->First(), Items[2]);
  // Frees items 2, 4 and 5, which raises the count from 2 to 5.
  L->Clear();
  EXPECT_EQ(TTracked::Freed, 5);
  // Returns item 3 to an owner, so freeing the list frees it as the sixth.
  L->Add(Items[3]);
  L->Free();
  EXPECT_EQ(TTracked::Freed, 6);

  TOwned<TdxFastObjectList> NotOwning(New<TdxFastObjectList>(false));
  TOwned<TTracked> T(New<TTracked>());
  NotOwning->Add(T.get());
  // A list that does not own only drops the entry. T stays with its TOwned, so it can be added
  // again.
  NotOwning->Delete(0);
  NotOwning->Add(T.get());
  NotOwning->Clear();
  EXPECT_EQ(TTracked::Freed, 6);
}

// ---------------------------------------------------------------------------
// Owned persistent objects and free notification
class TPersistentA : public TcxOwnedPersistent {
  NV_CLASS(TPersistentA, TcxOwnedPersistent)
 public:
  Integer Value = 0;

 protected:
  // Checks the class before the cast, because any owned persistent can arrive here. Another class
  // leaves Value as it was.
  void DoAssign(TPersistent* Source) override {
    inherited::DoAssign(Source);
    if (Source->Is<TPersistentA>()) Value = static_cast<TPersistentA*>(Source)->Value;
  }
};

class TPersistentB : public TcxOwnedPersistent {
  NV_CLASS(TPersistentB, TcxOwnedPersistent)
};

TEST(TcxOwnedPersistent, AssignGoesThroughDoAssignOrRaises) {
  TOwned<TPersistentA> Owner(New<TPersistentA>(nullptr));
  TOwned<TPersistentA> A(New<TPersistentA>(Owner.get()));
  TOwned<TPersistentA> A2(New<TPersistentA>(nullptr));
  TOwned<TPersistentB> B(New<TPersistentB>(nullptr));
  EXPECT_EQ(A->GetOwner(), Owner.get());
  A2->Value = 7;
  A->Assign(A2.get());
  EXPECT_EQ(A->Value, 7);
  A->Assign(B.get());  // another owned persistent: DoAssign copies nothing
  EXPECT_EQ(A->Value, 7);
  TOwned<TStringList> Foreign(New<TStringList>());
  try {
    // A string list is no owned persistent, so Assign raises, naming the source class first and
    // the target second.
    A->Assign(Foreign.get());
    FAIL() << "no EConvertError";
  } catch (const EConvertError& E) {
    EXPECT_EQ(E.Message(), u"Cannot assign a TStringList to a TPersistentA");
  }
  TOwned<TcxInterfacedPersistent> I(New<TcxInterfacedPersistent>(Owner.get()));
  EXPECT_EQ(I->GetOwner(), Owner.get());
}

class IProbe : public virtual IInterface {
 public:
  virtual int Probe() = 0;
};
class IOther : public virtual IInterface {};
class TProbeObject : public TcxIUnknownObject, public IProbe {
  NV_CLASS(TProbeObject, TcxIUnknownObject)
 public:
  int Probe() override { return 5; }
};

TEST(TcxIUnknownObject, AnswersInterfacesWithoutCounting) {
  TOwned<TProbeObject> O(New<TProbeObject>());
  IProbe* Probe = nullptr;
  // Starts as a non-null dummy, to show that a refused query writes null instead of leaving the
  // variable alone.
  IOther* Other = reinterpret_cast<IOther*>(1);
  EXPECT_EQ(O->QueryInterface(Probe), cxS_OK);
  EXPECT_EQ(Probe->Probe(), 5);
  EXPECT_EQ(O->QueryInterface(Other), cxE_NOINTERFACE);
  EXPECT_EQ(Other, nullptr);
  // The answer of -1 means that references are not counted: the object's life is up to its owner,
  // here the TOwned.
  EXPECT_EQ(O->_AddRef(), -1);
  EXPECT_EQ(O->_Release(), -1);
}

TEST(TcxFreeNotificator, ReportsWatchedComponentsBeingFreed) {
  TOwned<TcxFreeNotificator> N(New<TcxFreeNotificator>(nullptr));
  std::vector<TComponent*> Reported;
  N->OnFreeNotification = TcxFreeNotificationEvent::Bind([&](TComponent* C) { Reported.push_back(C); });
  TComponent* Watched = New<TComponent>(nullptr);
  TComponent* Dropped = New<TComponent>(nullptr);
  N->AddSender(Watched);
  N->AddSender(Dropped);
  // Null is ignored when adding and when removing.
  N->AddSender(nullptr);
  N->RemoveSender(Dropped);
  N->RemoveSender(nullptr);
  // Freed after its removal, so it must not be reported. Watched is still registered and is
  // reported by its address alone.
  Dropped->Free();
  Watched->Free();
  EXPECT_THAT(Reported, ::testing::ElementsAre(Watched));
}

// ---------------------------------------------------------------------------
// Doubly linked list
class TTrackedLink : public TcxDoublyLinkedObject {
  NV_CLASS(TTrackedLink, TcxDoublyLinkedObject)
 public:
  static inline int Freed = 0;
  void Destroy() override {
    ++Freed;
    inherited::Destroy();
  }
};

class TTrackedLinkList : public TcxDoublyLinkedObjectList {
  NV_CLASS(TTrackedLinkList, TcxDoublyLinkedObjectList)
 protected:
  // Decides the class of the objects that Add creates, which is why A can be checked as a
  // TTrackedLink.
  TcxDoublyLinkedObjectClass GetLinkedObjectClass() override { return ClassOf<TTrackedLink>(); }
};

// Follows Next from First, so it verifies the forward links; Last, Count and Prev are checked
// separately.
std::vector<TcxDoublyLinkedObject*> Chain(const TcxDoublyLinkedObjectList* L) {
  std::vector<TcxDoublyLinkedObject*> R;
  for (TcxDoublyLinkedObject* O = L->First(); O; O = O->Next()) R.push_back(O);
  return R;
}

TEST(TcxDoublyLinkedObjectList, LinksInsertsExtractsAndFrees) {
  TTrackedLink::Freed = 0;
  TTrackedLinkList* L = New<TTrackedLinkList>();
  EXPECT_EQ(L->First(), nullptr);
  EXPECT_EQ(L->Count(), 0);
  TcxDoublyLinkedObject* A = L->Add();
  TcxDoublyLinkedObject* B = L->Add();
  ASSERT_TRUE(A->Is<TTrackedLink>());
  TcxDoublyLinkedObject* X = New<TTrackedLink>();
  // Inserting behind the last object must move Last, just as inserting before the first one must
  // move First. The chain grows from A B to A B X to Y A B X.
  L->InsertAfter(L->Last(), X);
  EXPECT_EQ(L->Last(), X);
  TcxDoublyLinkedObject* Y = New<TTrackedLink>();
  L->InsertBefore(A, Y);
  EXPECT_EQ(L->First(), Y);
  EXPECT_THAT(Chain(L), ::testing::ElementsAre(Y, A, B, X));
  EXPECT_EQ(L->Count(), 4);

  L->Extract(X);  // the predecessor becomes the last
  EXPECT_EQ(L->Last(), B);
  EXPECT_EQ(X->Prev(), B);  // the extracted object keeps its links
  // Extract only unlinks, so the test has to free X itself. Remove, used next, unlinks and frees,
  // which brings the count to 2.
  X->Free();
  L->Remove(A);
  EXPECT_THAT(Chain(L), ::testing::ElementsAre(Y, B));
  EXPECT_EQ(TTrackedLink::Freed, 2);
  // Frees the two objects still linked, Y and B.
  L->Free();
  EXPECT_EQ(TTrackedLink::Freed, 4);
}

// ---------------------------------------------------------------------------
// Owning object list
TEST(TcxObjectList, FreesOnClearAndOnFreeAndDelete) {
  TTracked::Freed = 0;
  TcxObjectList* L = New<TcxObjectList>(true);
  TTracked* Items[4];
  for (auto*& T : Items) L->Add(T = New<TTracked>());
  // Unlike the fast object list, Delete here does not free even when the list owns its objects.
  // Items[0] is the test's from now on and is freed at the very end.
  L->Delete(0);  // only the entry
  EXPECT_EQ(TTracked::Freed, 0);
  L->FreeAndDelete(0);
  // FreeAndDelete took Items[1], leaving items 2 and 3, so the answer is the index 1. The second
  // call finds nothing and frees nothing.
  EXPECT_EQ(L->FreeAndRemove(Items[3]), 1);
  EXPECT_EQ(L->FreeAndRemove(Items[3]), -1);
  EXPECT_EQ(TTracked::Freed, 2);
  ExpectListError([&] { L->Items(1); }, u"List index out of bounds (1)");
  L->Free();  // clears, freeing Items[2]
  EXPECT_EQ(TTracked::Freed, 3);

  TOwned<TcxObjectList> NotOwning(New<TcxObjectList>(false));
  NotOwning->Add(Items[0]);
  NotOwning->Clear();
  EXPECT_EQ(TTracked::Freed, 3);
  // Clear dropped the entry without freeing the object, so it can be added once more.
  NotOwning->Add(Items[0]);
  NotOwning->FreeAndDelete(0);  // frees even when not owning
  EXPECT_EQ(TTracked::Freed, 4);
}

}  // namespace

/*
 * Checks the class registries, weak object links, component base class, event handler collection,
 * component list and small helpers behind cxClasses.h. TA, TB and TC form one line of descent and
 * TX stands outside it, so lookups by ancestor have both a hit and a miss. Spy classes write
 * callbacks into vectors, and the tests compare those with the expected order. The link tests
 * share the controller of the whole program, so they compare its count with a starting value, and
 * the test that stops the module must start it again. TOwned frees what a test does not free
 * itself.
 */
#include "cxClasses.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

class TA : public TObject {
  NV_CLASS(TA, TObject)
};
class TB : public TA {
  NV_CLASS(TB, TA)
};
class TC : public TB {
  NV_CLASS(TC, TB)
};
class TX : public TObject {
  NV_CLASS(TX, TObject)
};
// The TReg classes serve as registered values. They are unrelated to the TA line, so a lookup that
// returned the key instead of the value would show.
class TRegA : public TObject {
  NV_CLASS(TRegA, TObject)
};
class TRegB : public TObject {
  NV_CLASS(TRegB, TObject)
};
class TRegC : public TObject {
  NV_CLASS(TRegC, TObject)
};

// Reads the keys in index order, that is the first argument of each Register call, so a test can
// compare the whole order at once.
std::vector<TClass> ItemClasses(TcxRegisteredClassList* L) {
  std::vector<TClass> R;
  for (Integer I = 0; I < L->Count(); ++I) R.push_back(L->Items(I)->ItemClass);
  return R;
}

// ---------------------------------------------------------------------------
// Class registries
TEST(TcxRegisteredClassList, FindsMostSpecificRegisteredAncestor) {
  TOwned<TcxRegisteredClassList> L(New<TcxRegisteredClassList>());
  L->Register(TA::StaticClass(), TRegA::StaticClass());
  L->Register(TB::StaticClass(), TRegB::StaticClass());
  // TC itself is not registered. Both TA and TB are ancestors of it, and the nearer one, TB, has
  // to answer.
  EXPECT_EQ(L->FindClass(TC::StaticClass()), TRegB::StaticClass());
  EXPECT_EQ(L->FindClass(TB::StaticClass()), TRegB::StaticClass());
  EXPECT_EQ(L->FindClass(TA::StaticClass()), TRegA::StaticClass());
  // TX shares only TObject with the keys, and TObject is not registered, so the answer is null
  // rather than an exception.
  EXPECT_EQ(L->FindClass(TX::StaticClass()), nullptr);

  L->Unregister(TB::StaticClass(), TRegA::StaticClass());  // not that pair: kept
  EXPECT_EQ(L->Count(), 2);
  L->Unregister(TB::StaticClass(), TRegB::StaticClass());
  // With the TB entry gone, the lookup for TC falls back to the next ancestor up, TA.
  EXPECT_EQ(L->FindClass(TC::StaticClass()), TRegA::StaticClass());
}

TEST(TcxRegisteredClassList, AncestorsStayBeforeDescendants) {
  TOwned<TcxRegisteredClassList> L(New<TcxRegisteredClassList>());
  // The order grows from TX to TX, TC, then TX, TB, TC, then TX, TA, TB, TC: a new ancestor goes
  // in front of the descendants already there, while the unrelated TX keeps its place.
  L->Register(TX::StaticClass(), TRegA::StaticClass());
  L->Register(TC::StaticClass(), TRegC::StaticClass());
  L->Register(TB::StaticClass(), TRegB::StaticClass());  // before its descendant
  L->Register(TA::StaticClass(), TRegA::StaticClass());  // before both
  EXPECT_THAT(ItemClasses(L.get()), ::testing::ElementsAre(TX::StaticClass(), TA::StaticClass(),
                                                           TB::StaticClass(), TC::StaticClass()));
  EXPECT_EQ(L->FindClass(TC::StaticClass()), TRegC::StaticClass());
  EXPECT_EQ(L->FindClass(TB::StaticClass()), TRegB::StaticClass());
}

TEST(TcxRegisteredClasses, DescriptionsHintsAndLookups) {
  TOwned<TcxRegisteredClasses> R(New<TcxRegisteredClasses>(false));
  R->Register(TB::StaticClass(), u"Label|Represents a Label");
  // Without a bar the whole text serves as description and as hint, which the GetHintByClass check
  // below relies on.
  R->Register(TC::StaticClass(), u"Plain");
  R->Register(TB::StaticClass(), u"Other|Ignored");  // the first description stays
  ASSERT_EQ(R->Count(), 2);
  EXPECT_EQ(R->Descriptions(0), u"Label");
  EXPECT_EQ(R->Hints(0), u"Represents a Label");
  EXPECT_EQ(R->GetHintByClass(TC::StaticClass()), u"Plain");
  // An unknown class gives an empty text or -1, while an index out of range, as at the end of this
  // test, raises EListError.
  EXPECT_EQ(R->GetDescriptionByClass(TX::StaticClass()), u"");
  EXPECT_EQ(R->GetIndexByClass(TX::StaticClass()), -1);
  EXPECT_EQ(R->FindByClassName(u"TC"), TC::StaticClass());
  EXPECT_EQ(R->FindByClassName(u"tc"), nullptr);  // case-sensitive
  EXPECT_EQ(R->FindByDescription(u"Label"), TB::StaticClass());
  EXPECT_EQ(R->FindByDescription(u""), nullptr);
  R->Unregister(TB::StaticClass());
  EXPECT_EQ(R->Count(), 1);
  EXPECT_EQ(R->Items(0), TC::StaticClass());
  EXPECT_THROW(R->Descriptions(5), EListError);
}

TEST(TcxRegisteredClasses, SortedKeepsCaseInsensitiveOrder) {
  TOwned<TcxRegisteredClasses> R(New<TcxRegisteredClasses>(false));
  R->Register(TA::StaticClass(), u"memo|x");
  R->Register(TB::StaticClass(), u"Button");
  // Sorting is switched on between registrations, so the test covers both reordering the entries
  // already present and inserting later ones in their place. The hint after the bar in "memo|x" is
  // not part of the description.
  R->SetSorted(true);
  R->Register(TC::StaticClass(), u"Check box");
  R->Register(TX::StaticClass(), u"label");
  std::vector<String> D;
  for (Integer I = 0; I < R->Count(); ++I) D.push_back(R->Descriptions(I));
  EXPECT_THAT(D, ::testing::ElementsAre(u"Button", u"Check box", u"label", u"memo"));
}

TEST(TcxRegisteredClasses, RegistersWithFormDescriptionsWhenAsked) {
  TOwned<TcxRegisteredClasses> R(New<TcxRegisteredClasses>(true));
  R->Register(TRegC::StaticClass(), u"C");
  EXPECT_EQ(GetClass(u"TRegC"), TRegC::StaticClass());
  R->Unregister(TRegC::StaticClass());
  EXPECT_EQ(GetClass(u"TRegC"), TRegC::StaticClass());  // left registered
  // Unregister leaves the class known to GetClass, so the test takes it out by hand. Otherwise it
  // would stay in the global class list for the tests that follow.
  UnRegisterClass(TRegC::StaticClass());
}

// ---------------------------------------------------------------------------
// Weak links
class TLinked : public TcxComponent {
  NV_CLASS(TLinked, TcxComponent)
};

TEST(TcxObjectLink, ReportsFreedObjects) {
  auto* C = New<TLinked>(nullptr);
  // Two links to one object show that freeing it clears each of them, not just the first.
  TcxObjectLink* L1 = cxAddObjectLink(C);
  TcxObjectLink* L2 = cxAddObjectLink(C);
  auto* Plain = New<TA>();
  TcxObjectLink* L3 = cxAddObjectLink(Plain);
  EXPECT_EQ(cxAddObjectLink(nullptr), nullptr);
  // Taken while the three links are alive, so the later counts are lower by the links that have
  // gone.
  const Integer Before = cxObjectLinkController()->LinkCount();

  C->Free();  // a component clears its links
  EXPECT_EQ(L1->Ref, nullptr);
  EXPECT_EQ(L2->Ref, nullptr);
  EXPECT_EQ(L3->Ref, Plain);
  // The links to C leave the count as soon as C is freed, although the link objects live on until
  // cxRemoveObjectLink.
  EXPECT_EQ(cxObjectLinkController()->LinkCount(), Before - 2);

  // This must come before Free: a plain TObject does not report its end, and L3 would go on
  // pointing at freed memory.
  cxClearObjectLinks(Plain);  // other objects clear their own
  Plain->Free();
  EXPECT_EQ(L3->Ref, nullptr);
  cxRemoveObjectLink(L1);  // frees only the link
  cxRemoveObjectLink(L2);
  cxRemoveObjectLink(L3);
  cxRemoveObjectLink(nullptr);
  // L1 and L2 had already left the count, so removing them does not lower it again. Only L3 makes
  // the difference from Before - 2.
  EXPECT_EQ(cxObjectLinkController()->LinkCount(), Before - 3);
}

TEST(TcxObjectLink, LiveLinkRemovedFromController) {
  auto* C = New<TLinked>(nullptr);
  const Integer Before = cxObjectLinkController()->LinkCount();
  // Here the object outlives its link, so the removal itself has to take the link out of the
  // controller.
  cxRemoveObjectLink(cxAddObjectLink(C));
  EXPECT_EQ(cxObjectLinkController()->LinkCount(), Before);
  C->Free();
}

TEST(TcxObjectLink, ControllerShutdownReportsObjectsGone) {
  auto* A = New<TA>();
  TcxObjectLink* L = cxAddObjectLink(A);
  // Stops the module with a link still open. The controller can no longer clear Ref when A is
  // freed, so it has to do so on its own way out.
  cxClassesModule.Finalization();
  EXPECT_EQ(L->Ref, nullptr);  // nothing would clear it any more
  // Without a controller a link object is still handed out, only with an empty Ref, so the caller
  // must remove it as usual.
  TcxObjectLink* Late = cxAddObjectLink(A);
  EXPECT_EQ(Late->Ref, nullptr);
  cxRemoveObjectLink(Late);
  cxRemoveObjectLink(L);
  // Later tests need the controller, so the module is started again before this one ends.
  cxClassesModule.Initialization();
  A->Free();
}

// ---------------------------------------------------------------------------
// Components
class TOwnerSpy : public TComponent {
  NV_CLASS(TOwnerSpy, TComponent)
 public:
  std::vector<String> Log;
  void Notification(TComponent* AComponent, TOperation Operation) override {
    if (Operation == opRemove) Log.push_back(AComponent->Name() + (AComponent->ComponentState().Contains(csDestroying) ? u"!" : u""));
    inherited::Notification(AComponent, Operation);
  }
};

// Writes into the owner's log, so that the start of the destructor and the owner's notifications
// end up in one sequence. Log must be set before the object is freed, as Destroy does not test it
// for null.
class TDestroyLog : public TcxComponent {
  NV_CLASS(TDestroyLog, TcxComponent)
 public:
  std::vector<String>* Log = nullptr;
  void Destroy() override {
    Log->push_back(u"destroy");
    inherited::Destroy();
  }
};

TEST(TcxCustomComponent, OwnerHearsOfRemovalBeforeDestructor) {
  auto* Owner = New<TOwnerSpy>(nullptr);
  auto* C = New<TDestroyLog>(Owner);
  C->SetName(u"Child");
  C->Log = &Owner->Log;
  C->Free();
  // The owner is told twice: once before Destroy is entered, while the object is still whole, and
  // once more from within the inherited destruction. The "!" shows that csDestroying is set both
  // times.
  EXPECT_THAT(Owner->Log, ::testing::ElementsAre(u"Child!", u"destroy", u"Child!"));
  Owner->Free();
}

// ---------------------------------------------------------------------------
// Event handler collection
struct TEventSink : public TObject {
  NV_CLASS(TEventSink, TObject)
 public:
  std::vector<int>* Calls = nullptr;
  int Id = 0;
  TcxEventHandlerCollection* Collection = nullptr;
  bool RemoveSelf = false;
  void Handle(TObject*, const void* Args) {
    // Packs the handler and the argument into one number: Id 2 with argument 7 gives 207. A null
    // Args would give 199, which tells it apart from a zeroed record, 200.
    Calls->push_back(Id * 100 + (Args ? *static_cast<const int*>(Args) : -1));
    // Builds a new handler value for the same object and method, so Remove has to find the entry
    // by equality.
    if (RemoveSelf) Collection->Remove(TcxEventHandler(this, &TEventSink::Handle));
  }
};

TEST(TcxEventHandlerCollection, CallsEachHandlerOnceInOrder) {
  TOwned<TcxEventHandlerCollection> C(New<TcxEventHandlerCollection>());
  std::vector<int> Calls;
  TOwned<TEventSink> A(New<TEventSink>()), B(New<TEventSink>());
  A->Calls = B->Calls = &Calls;
  A->Id = 1;
  B->Id = 2;
  A->Collection = C.get();
  A->RemoveSelf = true;  // leaves during the walk
  C->Add(TcxEventHandler(A.get(), &TEventSink::Handle));
  C->Add(TcxEventHandler(B.get(), &TEventSink::Handle));
  C->Add(TcxEventHandler(A.get(), &TEventSink::Handle));  // already there
  EXPECT_EQ(C->Count(), 2);
  int Arg = 7;
  C->CallEvents(nullptr, &Arg);
  // A removes itself during its own call, and B, which moves down one place, is still reached
  // exactly once.
  EXPECT_THAT(Calls, ::testing::ElementsAre(107, 207));
  EXPECT_EQ(C->Count(), 1);
  Calls.clear();
  C->CallEvents(nullptr);  // a zeroed argument record
  EXPECT_THAT(Calls, ::testing::ElementsAre(200));
  // Indexes outside the list are ignored: B, the one handler left, stays at position 0.
  C->Delete(5);
  C->Delete(-1);
  EXPECT_EQ(C->IndexOf(TcxEventHandler(B.get(), &TEventSink::Handle)), 0);
}

// ---------------------------------------------------------------------------
// Component list
struct TListEvents : public TObject {
  NV_CLASS(TListEvents, TObject)
 public:
  std::vector<std::pair<TComponent*, TcxComponentCollectionNotification>> Changes;
  void Changed(TObject*, TComponent* C, TcxComponentCollectionNotification A) { Changes.emplace_back(C, A); }
};

TEST(TcxComponentList, NotifiesChangesAndBatchesUpdates) {
  TOwned<TcxComponentList> L(New<TcxComponentList>());
  TOwned<TListEvents> E(New<TListEvents>());
  L->OnComponentListChanged = TcxComponentListChangeEvent(E.get(), &TListEvents::Changed);
  TComponent* C[3];
  for (auto*& X : C) L->Add(X = New<TComponent>(nullptr));
  ASSERT_EQ(E->Changes.size(), 3u);
  EXPECT_EQ(E->Changes[0], std::make_pair(C[0], ccnAdded));

  auto* Foreign = New<TA>();
  // Goes through the base class to get past the typed Add. The list does not keep the object, so
  // the test frees it.
  L->TList::Add(Foreign);  // not a component: extracted again at once
  EXPECT_EQ(L->Count(), 3);
  Foreign->Free();

  E->Changes.clear();
  L->BeginUpdate();
  // Index 0 each time, because the remaining items move down after a deletion.
  for (int I = 0; I < 3; ++I) L->Delete(0);
  L->EndUpdate();
  ASSERT_EQ(E->Changes.size(), 1u);
  // Three deletions inside the update become one notice, with no component named.
  EXPECT_EQ(E->Changes[0], std::make_pair(static_cast<TComponent*>(nullptr), ccnChanged));

  L->Add(C[0]);
  E->Changes.clear();
  C[0]->Free();  // a freed component leaves the list
  EXPECT_EQ(L->Count(), 0);
  ASSERT_EQ(E->Changes.size(), 1u);
  EXPECT_EQ(E->Changes[0].second, ccnExtracted);
  // Delete only took these two out of the list, so freeing them is left to the test.
  C[1]->Free();
  C[2]->Free();
}

// Clear takes the components out last first: each is told of while the
// ones before it are still in the list, and the change comes once, at the end.
TEST(TcxComponentList, ClearTakesOutFromTheBack) {
  TOwned<TcxComponentList> L(New<TcxComponentList>());
  TOwned<TListEvents> E(New<TListEvents>());
  TComponent* C[4];
  for (auto*& X : C) L->Add(X = New<TComponent>(nullptr));
  // Attached after the components are added, so those additions are not among the recorded
  // changes.
  L->OnComponentListChanged = TcxComponentListChangeEvent(E.get(), &TListEvents::Changed);
  std::vector<std::pair<TComponent*, Integer>> Told;  // the component, the count then
  L->OnNotify = TcxComponentListNotifyEvent::Bind([&](TObject*, TComponent* X, TListNotification A) {
    EXPECT_EQ(A, lnDeleted);
    // Whatever is left must be the front part of C in its old order, at the moment of each
    // notification.
    for (Integer I = 0; I < L->Count(); ++I) EXPECT_EQ(L->Items(I), C[I]);
    Told.emplace_back(X, L->Count());
  });
  L->Clear();
  EXPECT_EQ(L->Count(), 0);
  EXPECT_THAT(Told, ::testing::ElementsAre(std::make_pair(C[3], 3), std::make_pair(C[2], 2),
                                           std::make_pair(C[1], 1), std::make_pair(C[0], 0)));
  ASSERT_EQ(E->Changes.size(), 1u);
  EXPECT_EQ(E->Changes[0], std::make_pair(static_cast<TComponent*>(nullptr), ccnChanged));
  // The list no longer watches them.
  E->Changes.clear();
  for (TComponent* X : C) X->Free();
  EXPECT_TRUE(E->Changes.empty());
  EXPECT_EQ(Told.size(), 4u);
}

TEST(TcxComponentList, DestructionFiresNothing) {
  auto* L = New<TcxComponentList>();
  TOwned<TListEvents> E(New<TListEvents>());
  TOwned<TComponent> C(New<TComponent>(nullptr));
  L->Add(C.get());
  L->OnComponentListChanged = TcxComponentListChangeEvent(E.get(), &TListEvents::Changed);
  // The list is freed while it still holds C and has a handler attached. Events from a
  // half-destroyed list would reach that handler.
  L->Free();
  EXPECT_TRUE(E->Changes.empty());
}

// ---------------------------------------------------------------------------
// Helpers
TEST(cxClassesHelpers, HintsRangeCenterAndSign) {
  EXPECT_EQ(GetShortHint(u"Label|Represents a Label"), u"Label");
  EXPECT_EQ(GetLongHint(u"Label|Represents a Label"), u"Represents a Label");
  EXPECT_EQ(GetShortHint(u"Label"), u"Label");
  EXPECT_EQ(GetLongHint(u"Label"), u"Label");
  EXPECT_EQ(GetLongHint(u"a|b|c"), u"b|c");
  // The centre is rounded down, not towards zero: -2 and 1 give -0.5 and so -1, -3 and -2 give
  // -2.5 and so -3. The last row would overflow if the two ends were simply added as 32-bit
  // integers.
  const struct {
    Integer A, B, Center;
  } Ranges[] = {{-2, 1, -1}, {0, 0, 0}, {1, 2, 1}, {-3, -2, -3}, {-1, 0, -1}, {2147483647, 2147483647, 2147483647}};
  for (const auto& R : Ranges) EXPECT_EQ(GetRangeCenter(R.A, R.B), R.Center) << R.A << " " << R.B;
  // Zero counts as positive, so the result is 1 or -1 in these checks.
  EXPECT_EQ(cxSign(0), 1);
  EXPECT_EQ(cxSign(-0.5), -1);
  // Positions start at one, as in Pascal strings: 2 in "abc" is the b.
  EXPECT_EQ(*GetPChar(u"abc", 2), u'b');
}

}  // namespace

// Ownership, free notification, destruction order, naming, persistence,
// collections.
#include "Framework.h"

#include <gtest/gtest.h>

namespace {

// Follows components and collections through their lives by writing down what happens to them.
// Watchers add a line to this shared list when they hear of a component leaving and when they are
// destroyed, so a test can compare the order of events with the expected one. The list outlives
// each test, so those that read it clear it first. The collection tests work the same way, with a
// collection that records its Update and Notify calls. Components made without an owner are freed
// by hand or held in a TOwned.
std::vector<std::string> gEvents;

std::string N(TComponent* C) { return UTF8Encode(C->Name()); }

// Logs notifications and keeps a reference it must clear.
class TWatcher : public TComponent {
  NV_CLASS(TWatcher, TComponent)
 public:
  TComponent* Ref = nullptr;
  // Drops the old link before making the new one, so at most one link made here exists at a time.
  // The old Ref must still be alive at this point, which holds because Notification clears it when
  // that component leaves. Null just ends the watch.
  void SetRef(TComponent* C) {
    if (Ref) Ref->RemoveFreeNotification(this);
    Ref = C;
    if (C) C->FreeNotification(this);
  }
  // Logs each removal it hears of, whether it comes through a link or through a common owner, but
  // clears Ref only when the leaving component is the one referred to.
  void Notification(TComponent* AComponent, TOperation Operation) override {
    inherited::Notification(AComponent, Operation);
    if (Operation == opRemove) {
      gEvents.push_back(N(this) + " hears " + N(AComponent) + " leave");
      if (AComponent == Ref) {
        // Still whole: its name and state can be read.
        EXPECT_FALSE(AComponent->Name().empty());
        Ref = nullptr;
      }
    }
  }
  // Logs before the inherited part runs, so "destroyed" comes ahead of what others hear about this
  // component.
  void Destroy() override {
    gEvents.push_back(N(this) + " destroyed");
    inherited::Destroy();
  }
};

TWatcher* MakeWatcher(TComponent* Owner, const char16_t* Name) {
  TWatcher* W = New<TWatcher>(Owner);
  W->SetName(Name);
  return W;
}

TEST(TComponent, OwnerFreesOwnedComponentsLastCreatedFirst) {
  gEvents.clear();
  TComponent* Root = New<TComponent>(nullptr);
  MakeWatcher(Root, u"A");
  MakeWatcher(Root, u"B");
  EXPECT_EQ(Root->ComponentCount(), 2);
  // FindComponent ignores case, and the index is the place in order of creation.
  EXPECT_EQ(Root->FindComponent(u"b")->ComponentIndex(), 1);
  Root->Free();
  // There are no "hears" lines: when the owner itself goes, the siblings are not told of each
  // other.
  EXPECT_EQ(gEvents, (std::vector<std::string>{"B destroyed", "A destroyed"}));
}

// One receiver watched by many components, each freed from the front, the
// middle or the back of its list: it hears of each once, and a link dropped
// on either side is gone from both.
TEST(TComponent, AReceiverWatchedByManyHearsOfEachFreedOnce) {
  for (const std::vector<int>& Order : {std::vector<int>{0, 1, 2, 3, 4}, {4, 3, 2, 1, 0}, {2, 0, 4, 1, 3}}) {
    gEvents.clear();
    TWatcher* Receiver = MakeWatcher(nullptr, u"R");
    std::vector<TComponent*> Parts;
    for (int I = 0; I < 5; ++I) {
      Parts.push_back(New<TComponent>(nullptr));
      Parts.back()->SetName(u"P" + IntToStr(I));
      Parts.back()->FreeNotification(Receiver);
      Parts.back()->FreeNotification(Receiver);  // a second request adds nothing
    }
    Receiver->FreeNotification(Parts[1]);  // already linked, from the other side
    Parts[3]->RemoveFreeNotification(Receiver);
    std::vector<std::string> Expected;
    for (int I : Order) {
      // P3 was unlinked above, so its line is left out. The order 2, 0, 4, 1, 3 gives lines for
      // P2, P0, P4 and P1.
      if (I != 3) Expected.push_back("R hears P" + std::to_string(I) + " leave");
      Parts[size_t(I)]->Free();
    }
    EXPECT_EQ(gEvents, Expected);
    gEvents.clear();
    // All five parts are gone by now, so the receiver must not hold a link to any of them.
    Receiver->Free();
    EXPECT_EQ(gEvents, (std::vector<std::string>{"R destroyed"}));
  }
}

TEST(TComponent, FreeNotificationClearsReferencesAcrossOwners) {
  gEvents.clear();
  TComponent* Form1 = New<TComponent>(nullptr);
  TComponent* Form2 = New<TComponent>(nullptr);
  TWatcher* Meter = MakeWatcher(Form1, u"Meter");
  TWatcher* Unzipper = MakeWatcher(Form2, u"Unzipper");
  Unzipper->SetRef(Meter);
  Meter->SetRef(Unzipper);
  Meter->Free();  // freed while the other refers to it
  EXPECT_EQ(Unzipper->Ref, nullptr);
  EXPECT_EQ(gEvents.front(), "Meter destroyed");
  EXPECT_EQ(gEvents.back(), "Unzipper hears Meter leave");
  // The link is gone on both sides: freeing the other side tells nobody of
  // Meter again.
  gEvents.clear();
  Form2->Free();
  EXPECT_EQ(gEvents.back(), "Unzipper destroyed");
  for (const auto& E : gEvents) EXPECT_EQ(E.find("Meter"), std::string::npos) << E;
  // Meter left Form1 when it was freed, so its owner does not free it a second time.
  Form1->Free();
}

TEST(TComponent, SiblingsHearOfEachOtherThroughTheOwner) {
  gEvents.clear();
  TComponent* Form = New<TComponent>(nullptr);
  TWatcher* Images = MakeWatcher(Form, u"Images");
  TWatcher* Button = MakeWatcher(Form, u"Button");
  Button->SetRef(Images);
  Images->Free();
  EXPECT_EQ(Button->Ref, nullptr);
  // Removing the link undoes it: no notification when the other goes.
  TWatcher* Other = MakeWatcher(nullptr, u"Other");
  // Other has no owner in common with Button, so nothing but a leftover link could bring a notice
  // to it.
  Button->SetRef(Other);
  Button->SetRef(nullptr);
  gEvents.clear();
  Other->Free();
  EXPECT_EQ(gEvents, (std::vector<std::string>{"Other destroyed"}));
  Form->Free();
}

class TDestroyProbe : public TComponent {
  NV_CLASS(TDestroyProbe, TComponent)
 public:
  // Static, because the probe no longer exists when the test reads the result.
  static inline std::vector<bool> Seen;
  TComponent* Watch = nullptr;
  void Destroy() override {
    // The owner's other branch is not freed yet, but already destroying.
    if (Watch) Seen.push_back(Watch->ComponentState().Contains(csDestroying));
    inherited::Destroy();
  }
};

TEST(TComponent, CsDestroyingReachesTheWholeTreeBeforeAnyFree) {
  TDestroyProbe::Seen.clear();
  TComponent* Root = New<TComponent>(nullptr);
  TComponent* Branch = New<TComponent>(Root);
  TComponent* DeepLeaf = New<TComponent>(New<TComponent>(Branch));
  // Owned components go last created first, so the probe is destroyed while DeepLeaf still exists.
  // Created before Branch, it would read a freed component through Watch.
  TDestroyProbe* Probe = New<TDestroyProbe>(Root);  // freed first
  Probe->Watch = DeepLeaf;
  Root->Free();
  EXPECT_EQ(TDestroyProbe::Seen, (std::vector<bool>{true}));
}

TEST(TComponent, NamesAreValidIdentifiersUniqueInTheOwner) {
  TOwned<TComponent> Root(New<TComponent>(nullptr));
  TComponent* A = New<TComponent>(Root.get());
  A->SetName(u"Button1");
  TComponent* B = New<TComponent>(Root.get());
  try {
    // Names clash without regard to case, and the message quotes the new name as it was given.
    B->SetName(u"BUTTON1");
    FAIL();
  } catch (EComponentError& E) {
    EXPECT_EQ(E.Message(), u"A component named BUTTON1 already exists");
  }
  // An identifier cannot start with a digit.
  EXPECT_THROW(B->SetName(u"1x"), EComponentError);
  B->SetName(u"Button2");
  A->SetName(u"button1");  // a case change of its own name is fine
  EXPECT_EQ(Root->FindComponent(u"BUTTON2"), B);
  // The dotted capital I, U+0130, does not match the plain i of Button2 when case is ignored.
  EXPECT_EQ(Root->FindComponent(u"BUTT\u0130N2"), nullptr);
  TComponent* Stranger = New<TComponent>(nullptr);
  Stranger->SetName(u"Button2");
  // The clash is found before the owner takes the component, so Stranger remains the test's to
  // free.
  EXPECT_THROW(Root->InsertComponent(Stranger), EComponentError);
  Stranger->Free();
}

// ---------------------------------------------------------------------------
class TPoint2 : public TPersistent {
  NV_CLASS(TPoint2, TPersistent)
 public:
  Integer X = 0, Y = 0;
  // Takes values from its own class and leaves anything else to the inherited method, which raises
  // the error. A null source goes the same way, as dynamic_cast of null gives null.
  void Assign(TPersistent* Source) override {
    if (auto* P = dynamic_cast<TPoint2*>(Source)) {
      X = P->X;
      Y = P->Y;
      return;
    }
    inherited::Assign(Source);
  }
};

TEST(TPersistent, AssignErrorNamesBothClasses) {
  TOwned<TPoint2> P(New<TPoint2>()), Q(New<TPoint2>());
  Q->X = 4;
  P->Assign(Q.get());
  EXPECT_EQ(P->X, 4);
  TOwned<TStringList> L(New<TStringList>());
  try {
    P->Assign(L.get());
    FAIL();
  } catch (EConvertError& E) {
    EXPECT_EQ(E.Message(), u"Cannot assign a TStringList to a TPoint2");
  }
  try {
    // A null source has no class to name, so the message says nil.
    P->Assign(nullptr);
    FAIL();
  } catch (EConvertError& E) {
    EXPECT_EQ(E.Message(), u"Cannot assign a nil to a TPoint2");
  }
}

// ---------------------------------------------------------------------------
class TButtonItem : public TCollectionItem {
  NV_CLASS(TButtonItem, TCollectionItem)
 public:
  Integer Width = 0;
  // Changed(false) reports this one item, so the collection's Update gets the item and not null.
  void SetWidth(Integer V) {
    Width = V;
    Changed(false);
  }
  // Writes the field directly, so copying does not report a change of its own.
  void Assign(TPersistent* Source) override {
    if (auto* B = dynamic_cast<TButtonItem*>(Source)) {
      Width = B->Width;
      return;
    }
    inherited::Assign(Source);
  }
};

// Records the calls a collection makes to its own hooks. In Updates, null stands for a change to
// the collection as a whole and a pointer for a change to that item.
class TButtons : public TOwnedCollection {
  NV_CLASS(TButtons, TOwnedCollection)
 public:
  std::vector<TCollectionItem*> Updates;
  std::vector<std::pair<TCollectionItem*, TCollectionNotification>> Notes;
  void Update(TCollectionItem* Item) override { Updates.push_back(Item); }
  void Notify(TCollectionItem* Item, TCollectionNotification Action) override {
    Notes.push_back({Item, Action});
    inherited::Notify(Item, Action);
  }
};

TEST(TCollection, UpdatesNotificationsAndAssign) {
  TOwned<TComponent> Owner(New<TComponent>(nullptr));
  TOwned<TButtons> C(New<TButtons>(Owner.get(), ClassOf<TButtonItem>()));
  auto* A = static_cast<TButtonItem*>(C->Add());
  // Adding an item changes the collection as a whole, so Update gets null.
  EXPECT_EQ(C->Updates, (std::vector<TCollectionItem*>{nullptr}));
  A->SetWidth(40);
  EXPECT_EQ(C->Updates.back(), A);
  C->Updates.clear();
  C->BeginUpdate();
  C->Add();
  C->Add();
  static_cast<TButtonItem*>(C->Items(2))->SetWidth(3);
  // Updates nest: the inner EndUpdate sends nothing, and the outer one sends a single Update with
  // null, even though one of the changes was to a single item.
  C->BeginUpdate();
  C->EndUpdate();
  EXPECT_TRUE(C->Updates.empty());
  C->EndUpdate();
  EXPECT_EQ(C->Updates, (std::vector<TCollectionItem*>{nullptr}));
  // IDs are given from 0 in order of creation and stay with the item when it moves.
  EXPECT_EQ(A->ID(), 0);
  EXPECT_EQ(C->Items(2)->ID(), 2);
  // Moving the last item to the front turns the ID order 0, 1, 2 into 2, 0, 1, so ID 1 is then at
  // index 2.
  C->Items(2)->SetIndex(0);
  EXPECT_EQ(C->Items(0)->ID(), 2);
  EXPECT_EQ(C->FindItemID(1)->Index(), 2);
  EXPECT_EQ(C->GetOwner(), Owner.get());
  EXPECT_THROW(C->Items(5), EListError);

  C->Notes.clear();
  // Index 1 now holds the item with ID 0, which is A, so A must not be used after this.
  C->Delete(1);
  ASSERT_EQ(C->Notes.size(), 2u);
  EXPECT_EQ(C->Notes[0].second, cnDeleting);
  EXPECT_EQ(C->Notes[1].second, cnExtracting);

  TOwned<TButtons> D(New<TButtons>(nullptr, ClassOf<TButtonItem>()));
  D->Add();
  // Assign replaces D's own item instead of adding to it, so the count is 2. The first item of C
  // is the one with ID 2, whose width was set to 3.
  D->Assign(C.get());
  EXPECT_EQ(D->Count(), 2);
  EXPECT_EQ(static_cast<TButtonItem*>(D->Items(0))->Width, 3);
  EXPECT_EQ(D->Updates.back(), nullptr);
  // Items moved to another collection leave the first.
  C->Items(0)->SetCollection(D.get());
  // The move takes C from 2 items to 1 and D from 2 to 3.
  EXPECT_EQ(C->Count(), 1);
  EXPECT_EQ(D->Count(), 3);
}

}  // namespace

// Items taken out of the front, the middle or by Clear: the rest keep their
// order, and Clear takes them out last first, one notification each.
TEST(TCollection, DeleteAndClearKeepTheOrderOfWhatIsLeft) {
  TOwned<TButtons> C(New<TButtons>(nullptr, ClassOf<TButtonItem>()));
  for (int I = 0; I < 6; ++I) C->Add();
  C->Delete(0);
  // After the first deletion the IDs are 1 to 5, so index 2 is the item with ID 3.
  C->Delete(2);
  std::vector<Integer> IDs;
  std::vector<TCollectionItem*> Items;
  for (Integer I = 0; I < C->Count(); ++I) {
    IDs.push_back(C->Items(I)->ID());
    // The pointers are kept for comparison; after Clear they must not be followed.
    Items.push_back(C->Items(I));
  }
  EXPECT_EQ(IDs, (std::vector<Integer>{1, 2, 4, 5}));
  C->Notes.clear();
  C->Clear();
  EXPECT_EQ(C->Count(), 0);
  ASSERT_EQ(C->Notes.size(), 4u);
  for (size_t I = 0; I < 4; ++I) {
    EXPECT_EQ(C->Notes[I].first, Items[3 - I]);
    // Clear announces cnExtracting alone, while Delete also sends cnDeleting before it.
    EXPECT_EQ(C->Notes[I].second, cnExtracting);
  }
}

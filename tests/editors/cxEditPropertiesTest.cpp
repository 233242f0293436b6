// Edit properties: the update protocol, read-only and modification against
// a default-values provider, the alignment's default, cloning, the
// registry, and the repository.
#include "EditWinTestSupport.h"

using namespace edtest;

namespace {
// Gives answers that differ from what the tests set on the properties, so a value can be traced to
// its source.
class TReadOnlyProvider : public TcxCustomEditDefaultValuesProvider {
  NV_CLASS(TReadOnlyProvider, TcxCustomEditDefaultValuesProvider)
 public:
  bool DefaultReadOnly() override { return true; }
  bool DefaultCanModify() override { return false; }
  TAlignment DefaultAlignment() override { return taRightJustify; }
};

// Leaves the properties class of the base item in place, which is why an editor refuses its items
// further down.
class TTestRepositoryItem2 : public TcxEditRepositoryItem {
  NV_CLASS(TTestRepositoryItem2, TcxEditRepositoryItem)
};

// The class name matters: GetBaseName is expected to add MaskItem, the part after
// TcxEditRepository, to the repository's name.
class TcxEditRepositoryMaskItem : public TcxEditRepositoryItem {
  NV_CLASS(TcxEditRepositoryMaskItem, TcxEditRepositoryItem)
};

// Calls each published-style setter once with a new value.
void TenSetters(TcxCustomEditProperties* P) {
  // Each value has to differ from that of a new object, because a setter given the current value
  // notifies nothing.
  P->SetAutoSelect(false);
  P->SetBeepOnError(true);
  P->SetButtonsViewStyle(bvsButtonsOnly);
  P->SetClearKey(ShortCut(VK_DELETE, {}));
  P->SetClickKey(ShortCut(VK_RETURN, {}));
  P->SetImmediatePost(true);
  P->SetTransparent(true);
  P->SetUseMouseWheel(false);
  P->SetValidateOnEnter(true);
  P->SetValidationOptions({evoShowErrorIcon});
}
}  // namespace

TEST_F(EditTest, cxEditProperties_UpdatesNotifyOnceOrNotAtAll) {
  TOwned<TTestEditProperties> P(New<TTestEditProperties>(static_cast<TPersistent*>(nullptr)));
  Integer Changes = 0;
  P->OnPropertiesChanged = TNotifyEvent::Bind([&](TObject*) {
    ++Changes;
    // The changing state must cover the handler call itself and be over once EndUpdate has
    // returned.
    EXPECT_TRUE(P->IsChanging());
  });
  // Ten changes inside one batch are collected into a single notification when the batch ends.
  P->BeginUpdate();
  TenSetters(P.get());
  EXPECT_EQ(Changes, 0);
  P->EndUpdate();
  EXPECT_EQ(Changes, 1);
  EXPECT_FALSE(P->IsChanging());
  // The same values again change nothing.
  TenSetters(P.get());
  EXPECT_EQ(Changes, 1);
  TOwned<TTestEditProperties> Q(New<TTestEditProperties>(static_cast<TPersistent*>(nullptr)));
  Q->OnPropertiesChanged = TNotifyEvent::Bind([&](TObject*) { ++Changes; });
  Q->BeginUpdate();
  TenSetters(Q.get());
  // Passing false closes the batch and drops its pending notification. Changes is shared with P,
  // so it stays at the 1 counted there.
  Q->EndUpdate(false);
  Q->EndUpdate();  // unmatched: nothing
  EXPECT_EQ(Changes, 1);
}

TEST_F(EditTest, cxEditProperties_LockUpdateNests) {
  TOwned<TTestEditProperties> P(New<TTestEditProperties>(static_cast<TPersistent*>(nullptr)));
  Integer Changes = 0;
  P->OnPropertiesChanged = TNotifyEvent::Bind([&](TObject*) { ++Changes; });
  // The bound setters lock and unlock around their own flag: the caller's
  // lock holds through them, and its release delivers nothing by itself.
  P->LockUpdate(true);
  P->SetMaxValue(5);
  P->SetMinValue(1);
  P->SetReadOnly(true);
  EXPECT_EQ(Changes, 0);
  EXPECT_TRUE(P->ChangedLocked());
  P->LockUpdate(false);
  EXPECT_FALSE(P->ChangedLocked());
  EXPECT_EQ(Changes, 0);
  P->LockUpdate(false);  // unmatched: no lock below none
  // One notification here shows that the extra release left no negative count behind: the setter's
  // own lock and unlock still balance.
  P->SetMaxValue(6);
  EXPECT_EQ(Changes, 1);
}

TEST_F(EditTest, cxEditProperties_NothingIsNotifiedWhileTheOwnerIsDestroyed) {
  TOwned<TComponent> Owner(New<TComponent>(nullptr));
  TOwned<TTestEditProperties> P(New<TTestEditProperties>(static_cast<TPersistent*>(Owner.get())));
  Integer Changes = 0;
  P->OnPropertiesChanged = TNotifyEvent::Bind([&](TObject*) { ++Changes; });
  // Proves that the handler works while the owner is alive, so the silence after Destroying means
  // something.
  P->SetAutoSelect(false);
  EXPECT_EQ(Changes, 1);
  // This only marks the owner as being destroyed; the object itself lives on, so the setters below
  // can still be called.
  Owner->Destroying();
  P->SetAutoSelect(true);
  // Bound setters take their own lock, so they are tried as well as a plain setter.
  P->SetMaxValue(10);
  EXPECT_EQ(Changes, 1);
}

TEST_F(EditTest, cxEditProperties_ReadOnlyAndCanModifyAgainstAProvider) {
  TOwned<TTestEditProperties> P(New<TTestEditProperties>(static_cast<TPersistent*>(nullptr)));
  TOwned<TReadOnlyProvider> Provider(New<TReadOnlyProvider>(static_cast<TPersistent*>(nullptr)));
  // ReadOnly has not been assigned yet, so both answers below come from the provider.
  P->SetIDefaultValuesProvider(Provider.get());
  EXPECT_TRUE(P->ReadOnly());
  EXPECT_FALSE(P->CanModify());
  // Setting False also marks the value as assigned, which is what stops the provider from being
  // asked.
  P->SetReadOnly(false);
  EXPECT_FALSE(P->ReadOnly());
  EXPECT_TRUE(P->CanModify());  // an explicit False wins over the provider
  // Bounds: setting the current value notifies only the first time.
  Integer Changes = 0;
  P->OnPropertiesChanged = TNotifyEvent::Bind([&](TObject*) { ++Changes; });
  // The maximum is already 0, but the first call also marks it as assigned and that counts as a
  // change. The second call alters neither value nor mark, so Changes stays at 1.
  P->SetMaxValue(0);
  EXPECT_TRUE(P->AssignedValues()->MaxValue());
  EXPECT_EQ(Changes, 1);
  P->SetMaxValue(0);
  EXPECT_EQ(Changes, 1);
  // A destroyed provider leaves no reference behind.
  Provider.reset();
  EXPECT_EQ(P->IDefaultValuesProvider(), nullptr);
}

TEST_F(EditTest, cxEditProperties_HorizontalAlignmentComesFromTheProviderUntilSet) {
  TOwned<TTestEditProperties> P(New<TTestEditProperties>(static_cast<TPersistent*>(nullptr)));
  TOwned<TReadOnlyProvider> Provider(New<TReadOnlyProvider>(static_cast<TPersistent*>(nullptr)));
  P->SetIDefaultValuesProvider(Provider.get());
  // The provider's alignment shows through without being stored; only an explicit SetHorz makes it
  // part of the saved settings.
  EXPECT_EQ(P->Alignment()->Horz(), taRightJustify);
  EXPECT_FALSE(P->IsAlignmentStored());
  P->Alignment()->SetHorz(taCenter);
  EXPECT_EQ(P->Alignment()->Horz(), taCenter);
  EXPECT_EQ(P->InnerAlignment()->Horz(), taCenter);
  EXPECT_TRUE(P->IsAlignmentStored());
  // Unlinks while both objects are alive; the provider is declared later and so is destroyed
  // first.
  P->SetIDefaultValuesProvider(nullptr);
}

TEST_F(EditTest, cxEditProperties_CloneKeepsClassSettingsAndHandlersButOnClosePopup) {
  TOwned<TTestEditProperties> P(New<TTestEditProperties>(static_cast<TPersistent*>(nullptr)));
  Integer Clicks = 0, Closes = 0;
  P->OnButtonClick = TcxEditButtonClickEvent::Bind([&](TObject*, Integer) { ++Clicks; });
  P->OnClosePopup = TcxEditClosePopupEvent::Bind([&](TObject*, TcxEditCloseUpReason) { ++Closes; });
  P->SetBeepOnError(true);
  P->SetReadOnly(true);
  P->Buttons()->Add()->SetCaption(u"Go");
  // The caller owns the clone. It is held by the base type, so the exact class check shows that
  // Clone builds the run-time class.
  TOwned<TcxCustomEditProperties> C(P->Clone(nullptr));
  EXPECT_TRUE(C->IsExactly<TTestEditProperties>());
  EXPECT_TRUE(C->BeepOnError());
  EXPECT_TRUE(C->ReadOnly());
  ASSERT_EQ(C->Buttons()->Count(), 1);
  EXPECT_EQ(C->Buttons()->Items(0)->Caption(), u"Go");
  ASSERT_TRUE(bool(C->OnButtonClick));
  // The handler is copied with its captures, so a call through the clone raises the same Clicks
  // counter.
  C->OnButtonClick(nullptr, 0);
  EXPECT_EQ(Clicks, 1);
  EXPECT_FALSE(bool(C->OnClosePopup));
  TOwned<TcxEditAlignment> NotProperties(New<TcxEditAlignment>(static_cast<TPersistent*>(nullptr)));
  // Assigning from an unrelated persistent class must raise instead of copying part of the
  // settings.
  EXPECT_THROW(C->Assign(NotProperties.get()), EConvertError);
}

TEST_F(EditTest, cxEditProperties_DescendantsPublishTheBaseSettings) {
  TOwned<TTestEditProperties> P(New<TTestEditProperties>(static_cast<TPersistent*>(nullptr)));
  // Published properties are found by name at run time, so renaming one breaks this lookup without
  // a compile error.
  const TPropInfo* ClickKey = P->ClassType()->FindProperty(u"ClickKey");
  ASSERT_NE(ClickKey, nullptr);
  EXPECT_EQ(ClickKey->Default, Int64(0x400D));
  const TPropInfo* ReadOnly = P->ClassType()->FindProperty(u"ReadOnly");
  ASSERT_NE(ReadOnly, nullptr);
  EXPECT_FALSE(ReadOnly->IsStored(P.get()));  // only an assigned value is stored
  // Storing depends on assignment, not on the value: False is stored once it has been set
  // explicitly.
  P->SetReadOnly(false);
  EXPECT_TRUE(ReadOnly->IsStored(P.get()));
  ASSERT_NE(P->ClassType()->FindProperty(u"OnValidate"), nullptr);
}

TEST_F(EditTest, cxEditProperties_RegistryAndRepository) {
  TcxRegisteredClasses* R = GetRegisteredEditProperties();
  ASSERT_NE(R, nullptr);
  // The text before the bar is the description that the registry returns; the rest is not part of
  // it.
  R->Register(TTestEditProperties::StaticClass(), u"TestEdit|Represents the test editor");
  const Integer I = R->GetIndexByClass(TTestEditProperties::StaticClass());
  ASSERT_GE(I, 0);
  EXPECT_EQ(R->Descriptions(I), u"TestEdit");
  // The registry is not owned by this test, so the class is taken out again for the tests that
  // follow.
  R->Unregister(TTestEditProperties::StaticClass());

  TOwned<TcxEditRepository> Repository(New<TcxEditRepository>(nullptr));
  Repository->SetName(u"Repo");
  auto* A = Repository->CreateItem(ClassOf<TTestRepositoryItem2>());
  A->SetName(u"Amount");
  auto* B = Repository->CreateItem(ClassOf<TcxEditRepositoryMaskItem>());
  B->SetName(u"Mask");
  // Names are matched without regard to case, and an unknown name gives null.
  EXPECT_EQ(Repository->ItemByName(u"AMOUNT"), A);
  EXPECT_EQ(Repository->ItemByName(u"none"), nullptr);
  // This item's class name lacks the TcxEditRepository prefix, so the repository's name is used
  // alone.
  EXPECT_EQ(A->GetBaseName(), u"Repo");
  EXPECT_EQ(B->GetBaseName(), u"RepoMaskItem");
  // An editor that listens leaves the list when the item goes.
  TOwned<TTestEdit> E(New<TTestEdit>(nullptr));
  TOwned<TcxEditRepository> Other(New<TcxEditRepository>(nullptr));
  auto* Wrong = Other->CreateItem(ClassOf<TTestRepositoryItem2>());  // base properties: not acceptable
  // A try block is used because the message is checked too. FAIL returns from the test without
  // throwing, so the handler below cannot hide it.
  try {
    E->SetRepositoryItem(Wrong);
    FAIL() << "accepted";
  } catch (const EcxEditError& Ex) {
    EXPECT_EQ(Ex.Message(), u"The repository item is not acceptable");
  }
  // A refused item must leave the editor unlinked, not half attached.
  EXPECT_EQ(E->RepositoryItem(), nullptr);
  // A and B are plain pointers to items held by the repository and must not be used after this.
  Repository->Clear();
  EXPECT_EQ(Repository->Count(), 0);
}

// The in-place editors' cache and the in-place edit data.
#include "EditWinTestSupport.h"

using namespace edtest;

TEST_F(EditTest, cxInplaceEditList_ReuseBindingAndRemoval) {
  // Declared first and so destroyed last: it outlives the list that was made with it.
  TOwned<TComponent> Owner(New<TComponent>(nullptr));
  TOwned<TcxInplaceEditList> L(New<TcxInplaceEditList>(Owner.get()));
  TOwned<TTestEditProperties> P1(New<TTestEditProperties>(static_cast<TPersistent*>(nullptr)));
  TOwned<TTestEditProperties> P2(New<TTestEditProperties>(static_cast<TPersistent*>(nullptr)));
  // The same properties give the same editor, assigned each time.
  TcxCustomEdit* E = L->GetEdit(P1.get());
  ASSERT_TRUE(E->IsExactly<TTestEdit>());
  EXPECT_TRUE(E->IsInplace());
  EXPECT_FALSE(E->Visible());
  // Changed after the first GetEdit, so reading F4 from the editor below shows that a cached
  // editor does not keep stale properties.
  P1->SetClickKey(ShortCut(VK_F4, {}));
  EXPECT_EQ(L->GetEdit(P1.get()), E);
  EXPECT_EQ(E->Properties()->ClickKey(), ShortCut(VK_F4, {}));
  EXPECT_EQ(L->Count(), 1);
  // A disconnected editor is reused for other properties of its class.
  L->DisconnectProperties(P1.get());
  EXPECT_EQ(L->FindEdit(P1.get()), nullptr);
  EXPECT_EQ(L->GetEdit(P2.get()), E);
  EXPECT_EQ(L->FindEdit(P2.get()), E);
  // Removing by class leaves bound entries alone.
  TcxCustomEdit* Free = L->GetEdit(ClassOf<TTestEditProperties>());
  // E is bound to P2 by now, so a request by class cannot take it and adds a second, unbound
  // entry.
  EXPECT_NE(Free, E);
  EXPECT_EQ(L->Count(), 2);
  L->RemoveItem(ClassOf<TTestEditProperties>());
  EXPECT_EQ(L->Count(), 1);
  EXPECT_EQ(L->FindEdit(P2.get()), E);
  // Properties going away disconnect themselves.
  P2.reset();
  // The entry itself stays in the list; only its link to the properties is cleared.
  EXPECT_EQ(L->Items(0).Properties, nullptr);
}

TEST_F(EditTest, cxInplaceEditList_ModuleListFollowsTheLists) {
  // Holds only while no list is alive, so a list left over from elsewhere would fail here.
  EXPECT_EQ(cxInplaceEditLists(), nullptr);
  TcxInplaceEditList* L = New<TcxInplaceEditList>(nullptr);
  ASSERT_NE(cxInplaceEditLists(), nullptr);
  EXPECT_EQ(cxInplaceEditLists()->size(), 1u);
  L->Free();
  EXPECT_EQ(cxInplaceEditLists(), nullptr);
  // The module's list must come back after it has gone with its last member.
  TOwned<TcxInplaceEditList> Again(New<TcxInplaceEditList>(nullptr));
  EXPECT_NE(cxInplaceEditLists(), nullptr);
}

TEST_F(EditTest, cxInplaceEditList_EditDataOutlivesItsEditor) {
  // Held by a plain pointer because the test frees the editor itself while the data lives on.
  TTestEdit* E = static_cast<TTestEdit*>(ClassOf<TTestEdit>().Create(static_cast<TComponent*>(nullptr), true));
  TOwned<TcxCustomEditData> D(New<TcxCustomEditData>(E));
  EXPECT_TRUE(D->Cleared());
  EXPECT_EQ(D->Edit(), E);
  TcxCustomEditData* Data = D.get();
  E->Activate(Data, false);
  EXPECT_FALSE(D->Cleared());
  EXPECT_EQ(E->EditData(), D.get());
  E->Free();
  // Freeing the editor clears the data's link to it, so the Clear below runs with no editor.
  EXPECT_EQ(D->Edit(), nullptr);
  D->Clear();
  EXPECT_TRUE(D->Cleared());
}

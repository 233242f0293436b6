// Validation, posting and the Esc reset: when a pass runs, what a failed
// pass does with the focus, the value and the exception, the OnValidate
// handlers, beeps, and that every lock and flag is back after a raise.
#include "EditWinTestSupport.h"

using namespace edtest;

namespace {
// Supplies items that TTestEdit accepts, because their properties are of the test editor's own
// class.
class TTestRepositoryItem : public TcxEditRepositoryItem {
  NV_CLASS(TTestRepositoryItem, TcxEditRepositoryItem)
 public:
  struct TMeta : inherited::TMeta {
    using inherited::TMeta::TMeta;
    // The properties class is asked of the item's metaclass, so the override belongs here and not
    // on the item.
    TcxCustomEditPropertiesClass GetEditPropertiesClass() const override {
      return ClassOf<TTestEditProperties>();
    }
  };
};

// Rejects anything but digits.
TcxEditValidateEvent DigitsOnly(Integer* Calls = nullptr) {
  // Calls may be null when no count is wanted; otherwise the counter must outlive the handler that
  // keeps the pointer.
  return TcxEditValidateEvent::Bind([Calls](TObject*, Variant& V, TCaption&, bool& Error) {
    if (Calls) ++*Calls;
    const String S = VarToStr(V);
    // Error is written on every call, also to clear it. For "x1" the search stops at 0 and
    // rejects; for "12" it finds nothing and accepts. Empty text needs its own test, because the
    // search finds nothing there either.
    Error = S.empty() || S.find_first_not_of(u"0123456789") != String::npos;
  });
}

// Checks that a pass has undone its nested counts and state flags. One left behind would suppress
// later events or make the editor believe it is still validating.
void ExpectLocksReleased(TTestEdit* E) {
  EXPECT_EQ(E->PrevModifiedCount(), 0);
  EXPECT_FALSE(E->AreChangeEventsLocked());
  EXPECT_EQ(E->ClickLockCount(), 0);
  EXPECT_EQ(E->EditValueChangingLockCount(), 0);
  EXPECT_FALSE(E->IsEditValidating());
  EXPECT_FALSE(E->IsUserAction());
  EXPECT_FALSE(E->IsHiding());
}
}  // namespace

TEST_F(EditTest, cxEditValidation_UnmodifiedPassSkipsOnValidate) {
  TOwned<TTestEdit> E(static_cast<TTestEdit*>(New<TTestEdit>(nullptr)));
  Integer Calls = 0;
  E->Properties()->OnValidate = DigitsOnly(&Calls);
  // Setting the text directly does not count as a user's edit, so the pass succeeds without asking
  // the handler, although "abc" would be rejected. Type does mark the edit, so the second pass
  // asks.
  E->Text = u"abc";
  EXPECT_TRUE(E->InternalValidateEdit(false));
  EXPECT_EQ(Calls, 0);
  E->Type(u"12");
  EXPECT_TRUE(E->InternalValidateEdit(false));
  EXPECT_EQ(Calls, 1);
  EXPECT_TRUE(E->IsEditValidated());
  EXPECT_EQ(E->EditValue(), Variant(u"12"));
}

TEST_F(EditFocusTest, cxEditValidation_ValidateEditFalseRefocusesSelectsAndStoresNothing) {
  TEditForm F;
  F.A->Properties()->OnValidate = DigitsOnly();
  // The focus must be away from A first, or its return after the failed pass would prove nothing.
  F.B->SetFocus();
  PumpUntil([&] { return F.Has(F.B); }, 1000);
  F.A->Type(u"bad");
  // Taken just before the call, as earlier focus moves may already have selected the text.
  const Integer Selects = F.A->SelectAlls;
  // False asks for the failure as a return value instead of an exception; the editor still keeps
  // its error state.
  EXPECT_FALSE(F.A->ValidateEdit(false));
  EXPECT_TRUE(F.Has(F.A));
  EXPECT_GT(F.A->SelectAlls, Selects);
  EXPECT_TRUE(VarIsNull(F.A->EditValue()));
  EXPECT_TRUE(F.A->ValidationError());
  EXPECT_TRUE(Exceptions().empty());
  ExpectLocksReleased(F.A);
}

TEST_F(EditTest, cxEditValidation_HandlerReplacesTheValueAndSetsTheText) {
  TOwned<TTestEdit> E(New<TTestEdit>(nullptr));
  // The handler's three outputs act separately: Error fails the pass, V replaces the editor's
  // value and Text becomes the exception's message.
  E->Properties()->OnValidate = TcxEditValidateEvent::Bind([](TObject*, Variant& V, TCaption& Text, bool& Error) {
    Error = true;
    V = Variant(u"0");
    Text = u"Must be a number";
  });
  E->Type(u"abc");
  try {
    E->ValidateEdit(true);
    FAIL() << "no validation error";
  } catch (const EcxEditValidationError& Ex) {
    EXPECT_EQ(Ex.Message(), u"Must be a number");
  }
  // The replacement reaches the editor's text even though the pass failed.
  EXPECT_EQ(E->Text, u"0");
  ExpectLocksReleased(E.get());
  // Error without a new text reports the default one.
  E->Properties()->OnValidate = DigitsOnly();
  E->Type(u"x");
  try {
    E->ValidateEdit(true);
    FAIL() << "no validation error";
  } catch (const EcxEditValidationError& Ex) {
    EXPECT_EQ(Ex.Message(), u"Invalid input value. Use escape key to abandon changes");
  }
  EXPECT_EQ(E->Text, u"x");  // the handler left the value: the text stays
}

TEST_F(EditTest, cxEditValidation_OwnHandlerRunsBeforeTheRepositoryItems) {
  TOwned<TcxEditRepository> Repository(New<TcxEditRepository>(nullptr));
  auto* Item = static_cast<TTestRepositoryItem*>(Repository->CreateItem(ClassOf<TTestRepositoryItem>()));
  TOwned<TTestEdit> E(New<TTestEdit>(nullptr));
  std::vector<String> Order;
  E->Properties()->OnValidate = TcxEditValidateEvent::Bind(
      [&](TObject* Sender, Variant&, TCaption&, bool&) {
        // The sender is the editor in both handlers, also in the one that hangs on the repository
        // item's properties.
        EXPECT_EQ(Sender, E.get());
        Order.push_back(u"own");
      });
  Item->Properties()->OnValidate = TcxEditValidateEvent::Bind(
      [&](TObject* Sender, Variant&, TCaption&, bool&) {
        EXPECT_EQ(Sender, E.get());
        Order.push_back(u"item");
      });
  E->SetRepositoryItem(Item);
  E->Type(u"1");
  EXPECT_TRUE(E->ValidateEdit(true));
  EXPECT_EQ(Order, (std::vector<String>{u"own", u"item"}));
  E->SetRepositoryItem(nullptr);
}

TEST_F(EditFocusTest, cxEditValidation_RaisingOverridesAllowingFocusLoss) {
  TEditForm F;
  TBeepCounter Beeps;
  F.A->Properties()->OnValidate = DigitsOnly();
  F.A->Properties()->SetBeepOnError(true);
  // With both options set, raising wins: the focus comes back to A and the rejected value is not
  // stored.
  F.A->Properties()->SetValidationOptions({evoRaiseException, evoAllowLoseFocus});
  F.A->Type(u"bad");
  F.B->SetFocus();
  // The focus should end on A, so there is no arrival at B to wait for and the messages are pumped
  // for a fixed time.
  Pump(50);
  EXPECT_TRUE(F.Has(F.A));
  ASSERT_EQ(Exceptions().size(), 1u);
  EXPECT_EQ(Exceptions()[0], u"Invalid input value. Use escape key to abandon changes");
  EXPECT_EQ(TBeepCounter::Count, 1);
  EXPECT_TRUE(VarIsNull(F.A->EditValue()));
  EXPECT_TRUE(F.A->ModifiedAfterEnter());  // the next exit validates again
  ExpectLocksReleased(F.A);
}

TEST_F(EditFocusTest, cxEditValidation_AllowLoseFocusLetsTheFocusGoAndStoresTheValue) {
  TEditForm F;
  F.A->Properties()->OnValidate = DigitsOnly();
  F.A->Properties()->SetValidationOptions({evoAllowLoseFocus});
  F.A->Type(u"bad");
  F.B->SetFocus();
  PumpUntil([&] { return F.Has(F.B); }, 1000);
  EXPECT_TRUE(F.Has(F.B));
  EXPECT_TRUE(Exceptions().empty());
  // Here the rejected text is stored because leaving is allowed; ValidationError stays set to mark
  // it as invalid.
  EXPECT_EQ(F.A->EditValue(), Variant(u"bad"));
  EXPECT_TRUE(F.A->ValidationError());
  ExpectLocksReleased(F.A);
}

TEST_F(EditFocusTest, cxEditValidation_SilentOptionsAbortTheFocusMove) {
  TEditForm F;
  F.A->Properties()->OnValidate = DigitsOnly();
  // With neither raising nor leaving allowed, the move is cancelled without a message.
  F.A->Properties()->SetValidationOptions({});
  F.A->Type(u"bad");
  F.B->SetFocus();
  Pump(50);
  EXPECT_TRUE(F.Has(F.A));
  EXPECT_TRUE(Exceptions().empty());  // Abort is silent
  ExpectLocksReleased(F.A);
}

TEST_F(EditFocusTest, cxEditValidation_EscRestoresTheEntryValue) {
  TEditForm F;
  // Set before the focus arrives, so that this is the value on entry to which Esc returns.
  F.B->SetEditValueProp(Variant(u"entry"));
  F.B->SetFocus();
  PumpUntil([&] { return F.Has(F.B); }, 1000);
  F.B->Type(u"typed");
  Word Key = VK_ESCAPE;
  F.B->DoEditKeyDown(Key, {});
  // The key is passed by reference, and 0 tells the caller that it has been handled.
  EXPECT_EQ(Key, 0);
  EXPECT_EQ(F.B->EditValue(), Variant(u"entry"));
  EXPECT_EQ(F.B->Text, u"entry");
  // The two flags part here: the editor still counts as modified, but nothing is pending since
  // entry.
  EXPECT_TRUE(F.B->EditModified());
  EXPECT_FALSE(F.B->ModifiedAfterEnter());
  // The key press that follows the Esc is swallowed.
  Char C = 27;
  F.B->KeyPress(C);
  EXPECT_EQ(C, 0);
}

TEST_F(EditTest, cxEditValidation_InplacePostErrorIsSwallowed) {
  TOwned<TTestEdit> E(static_cast<TTestEdit*>(
      ClassOf<TTestEdit>().Create(static_cast<TComponent*>(nullptr), true)));
  // Stands for a host that refuses the value; the exception must not leave PostEditValue, and the
  // posting flag must be cleared all the same.
  E->OnPostEditValue = TNotifyEvent::Bind([](TObject*) { throw Exception(u"host refused"); });
  E->SetValidatableEditValue(Variant(u"v"));
  EXPECT_NO_THROW(E->PostEditValue());
  EXPECT_FALSE(E->IsPosting());
}

TEST_F(EditTest, cxEditValidation_EnterValidatesAndPosts) {
  TOwned<TTestEdit> E(static_cast<TTestEdit*>(
      ClassOf<TTestEdit>().Create(static_cast<TComponent*>(nullptr), true)));
  E->Properties()->SetValidateOnEnter(true);
  E->Properties()->OnValidate = DigitsOnly();
  Integer Posts = 0;
  E->OnPostEditValue = TNotifyEvent::Bind([&](TObject*) { ++Posts; });
  E->Type(u"x1");
  Word Key = VK_RETURN;
  // Enter validates before it posts, so the failure leaves Posts at 0. The key must be cleared
  // before the exception leaves, or it could be handled again.
  EXPECT_THROW(E->DoEditKeyDown(Key, {}), EcxEditValidationError);
  EXPECT_EQ(Key, 0);
  EXPECT_EQ(Posts, 0);
  ExpectLocksReleased(E.get());
  // Type replaces the text here: the result is "12", not "x112".
  E->Type(u"12");
  // The first call cleared the variable, so it is set again.
  Key = VK_RETURN;
  E->DoEditKeyDown(Key, {});
  EXPECT_EQ(Posts, 1);
  EXPECT_EQ(E->EditValue(), Variant(u"12"));
  // A successful post also clears the modified state.
  EXPECT_FALSE(E->EditModified());
}

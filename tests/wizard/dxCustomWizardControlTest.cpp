// The wizard's page list and page-change protocol: navigation over hidden
// pages, index clamping, vetoed changes, removing the active page, a
// handler that moves on by itself, and the control's error texts.
#include "dxCustomWizardControl.h"
#include "dxWizardControlStrs.h"

#include "Forms.h"
#include "StdCtrls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Makes the insertion check public, so a test can call it without changing any parent.
class TTestWizard : public TdxCustomWizardControl {
  NV_CLASS(TTestWizard, TdxCustomWizardControl)
 public:
  using TdxCustomWizardControl::ValidateInsert;
};

class TTestPage : public TdxWizardControlCustomPage {
  NV_CLASS(TTestPage, TdxWizardControlCustomPage)
};

// A form with a wizard of three pages A, B, C and a log of the page events.
struct TWizardFixture {
  // Declared first and so destroyed last, after Log. The handlers below write to Log, which works
  // because freeing the form raises no page events, as RemovingTheActivePage checks.
  TOwned<TForm> Form{New<TForm>(Application)};
  TTestWizard* W = nullptr;
  TdxWizardControlCustomPage* P[3] = {};
  std::vector<std::string> Log;
  // The answer the changing handler gives. Setting it to false vetoes page changes from then on.
  bool Allow = true;

  TWizardFixture() {
    W = New<TTestWizard>(Form.get());
    W->SetParent(Form.get());
    // The pages are added before the handlers are set, so making A the active page leaves no entry
    // in Log.
    for (auto& APage : P) APage = W->AddPage(ClassOf<TTestPage>());
    W->SetOnPageChanging(TdxWizardControlPageChangingEvent::Bind(
        [this](TObject* Sender, TdxWizardControlCustomPage* ANew, bool& AAllow) {
          EXPECT_EQ(Sender, W);
          Log.push_back("changing " + Name(ANew));
          AAllow = Allow;
        }));
    W->SetOnPageChanged(TNotifyEvent::Bind([this](TObject*) {
      // The suffix appears when the new page is not yet visible as the event fires. Expected logs
      // without it therefore also prove that visibility is switched before the event. The handler
      // needs an active page, since it reads its Visible.
      Log.push_back("changed " + Name(W->ActivePage()) + (W->ActivePage()->Visible() ? "" : " hidden"));
    }));
  }
  std::string Name(TdxWizardControlCustomPage* APage) const {
    // Pages are told apart by pointer, so index 1 gives "B". A pointer that matches no slot gives
    // "nil".
    for (int I = 0; I < 3; ++I)
      if (APage == P[I]) return std::string(1, char('A' + I));
    return "nil";
  }
  std::vector<bool> Visibility() const { return {P[0]->Visible(), P[1]->Visible(), P[2]->Visible()}; }
};

TEST(WizardPages, FirstPageAddedBecomesActiveAndOnlyItIsVisible) {
  TWizardFixture F;
  EXPECT_EQ(F.W->PageCount(), 3);
  EXPECT_EQ(F.W->ActivePage(), F.P[0]);
  EXPECT_EQ(F.Visibility(), (std::vector<bool>{true, false, false}));
  for (int I = 0; I < 3; ++I) {
    EXPECT_EQ(F.P[I]->PageIndex(), I);
    EXPECT_EQ(F.P[I]->WizardControl(), F.W);
  }
}

TEST(WizardPages, NavigationSkipsHiddenPage) {
  TWizardFixture F;
  // PageVisible decides whether navigation may stop at a page, while Visible tells whether the
  // page is showing now. B is left out in both directions, so A and C become neighbours.
  F.P[1]->SetPageVisible(false);
  EXPECT_FALSE(F.W->CanGoToPrevPage());
  F.W->GoToNextPage();
  EXPECT_EQ(F.W->ActivePage(), F.P[2]);
  EXPECT_FALSE(F.W->CanGoToNextPage());
  EXPECT_EQ(F.Visibility(), (std::vector<bool>{false, false, true}));
  F.W->GoToPrevPage();
  EXPECT_EQ(F.W->ActivePage(), F.P[0]);
  EXPECT_EQ(F.Log, (std::vector<std::string>{"changing C", "changed C", "changing A", "changed A"}));
}

// With three pages, 99 is cut to the last index, 2. Index 0 is already active and raises no event.
// -5 is cut to -1, which means no active page.
TEST(WizardPages, ActivePageIndexClampsAndSamePageRaisesNothing) {
  struct {
    Integer Value;
    Integer Expected;
    std::vector<std::string> Log;
  } Cases[] = {
      {99, 2, {"changing C", "changed C"}},
      {0, 0, {}},
      {-5, -1, {"changing nil"}},
  };
  for (const auto& C : Cases) {
    TWizardFixture F;
    F.Log.clear();
    // The fixture's own handler reads the active page, and here there is none, so this case uses
    // one that does not touch it. It also logs an entry the table lacks, which is why this case is
    // compared separately below.
    if (C.Value == -5) F.W->SetOnPageChanged(TNotifyEvent::Bind([&F](TObject*) { F.Log.push_back("changed"); }));
    F.W->SetActivePageIndex(C.Value);
    EXPECT_EQ(F.W->ActivePageIndex(), C.Expected) << C.Value;
    if (C.Value == -5) {
      EXPECT_EQ(F.W->ActivePage(), nullptr);
      EXPECT_EQ(F.Log, (std::vector<std::string>{"changing nil", "changed"}));
    } else {
      EXPECT_EQ(F.Log, C.Log) << C.Value;
    }
  }
}

TEST(WizardPages, RefusedChangeKeepsPageAndVisibility) {
  TWizardFixture F;
  F.Log.clear();
  // The veto must stop the move after the question and before any effect: one "changing" entry, no
  // "changed", and A still showing.
  F.Allow = false;
  F.W->GoToNextPage();
  EXPECT_EQ(F.W->ActivePage(), F.P[0]);
  EXPECT_EQ(F.Visibility(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(F.Log, (std::vector<std::string>{"changing B"}));
  // A refusal concerns that one attempt. The next page stays reachable, so the move can be tried
  // again.
  EXPECT_TRUE(F.W->CanGoToNextPage());
}

TEST(WizardPages, RemovingTheActivePage) {
  {  // The next page takes over.
    TWizardFixture F;
    F.Log.clear();
    // Deleting the active page goes through the normal change events, so handlers learn that B
    // takes over. The slot is then cleared because the page is gone.
    F.W->DeletePage(F.P[0]);
    F.P[0] = nullptr;
    EXPECT_EQ(F.W->ActivePage(), F.P[1]);
    EXPECT_EQ(F.W->PageCount(), 2);
    EXPECT_EQ(F.Log, (std::vector<std::string>{"changing B", "changed B"}));
  }
  {  // The last page hands over to the previous one.
    TWizardFixture F;
    // C is the last page, so no next page can take over when it is deleted.
    F.W->SetActivePageIndex(2);
    F.W->DeletePage(F.P[2]);
    F.P[2] = nullptr;
    EXPECT_EQ(F.W->ActivePage(), F.P[1]);
  }
  {  // A refused move leaves no freed page active.
    TWizardFixture F;
    // The veto blocks the move to B but not the deletion. The count still drops to 2, and the
    // active page becomes null.
    F.Allow = false;
    F.W->DeletePage(F.P[0]);
    F.P[0] = nullptr;
    EXPECT_EQ(F.W->ActivePage(), nullptr);
    EXPECT_EQ(F.W->PageCount(), 2);
  }
  {  // Freeing the form frees pages and control without page events.
    TWizardFixture F;
    F.Log.clear();
    // Log belongs to the fixture and can still be read afterwards, but W and the pages in P are
    // freed with the form and must not be used.
    F.Form.reset();
    EXPECT_TRUE(F.Log.empty());
  }
}

TEST(WizardPages, ChangedHandlerThatMovesOnLeavesItsPageActive) {
  TWizardFixture F;
  F.Log.clear();
  // The nested move runs inside the "changed" event of B, before the outer GoToNextPage has
  // returned. The outer call must not put B back or show it again when it resumes. The condition
  // on B keeps the handler from moving on again at C.
  F.W->SetOnPageChanged(TNotifyEvent::Bind([&F](TObject*) {
    F.Log.push_back("changed " + F.Name(F.W->ActivePage()) + (F.W->ActivePage()->Visible() ? "" : " hidden"));
    if (F.W->ActivePage() == F.P[1]) F.W->GoToNextPage();
  }));
  F.W->GoToNextPage();
  EXPECT_EQ(F.W->ActivePage(), F.P[2]);
  EXPECT_EQ(F.Visibility(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(F.Log, (std::vector<std::string>{"changing B", "changed B", "changing C", "changed C"}));
}

TEST(WizardPages, ErrorTexts) {
  TWizardFixture F;
  // Parented, not only owned: the wizard itself refuses the label.
  TLabel* L = New<TLabel>(F.Form.get());
  try {
    L->SetParent(F.W);
    FAIL() << "a label was accepted";
  } catch (const EdxWizardControlException& E) {
    EXPECT_EQ(E.Message(), u"You can only insert a TdxWizardControlPage into TdxWizardControl.");
  }
  // The refusal must leave nothing half done: the label has no parent and is not in the wizard's
  // control list.
  EXPECT_EQ(L->Parent(), nullptr);
  EXPECT_EQ(F.W->IndexOfControl(L), -1);
  L->SetParent(F.P[1]);  // a page takes any control
  EXPECT_EQ(L->Parent(), F.P[1]);
  EXPECT_NO_THROW(F.W->ValidateInsert(F.P[0]));
  // The design-time selector the control may own is no child.
  TOwned<TdxControlsDesignSelectorHelper> Selector(New<TdxControlsDesignSelectorHelper>(F.P[2]));
  EXPECT_NO_THROW(F.W->ValidateInsert(Selector.get()));
  try {
    // The rule holds from the other side too: a page refuses a foreign parent, and the check after
    // the catch shows that it stays in its wizard.
    F.P[0]->SetParent(F.Form.get());
    FAIL() << "a page went onto a form";
  } catch (const EdxWizardControlException& E) {
    EXPECT_EQ(E.Message(), u"You can insert a TdxWizardControlPage only into TdxWizardControl.");
  }
  EXPECT_EQ(F.P[0]->WizardControl(), F.W);
  try {
    // Unlike the active page index, a page's own index is not clamped. With three pages the valid
    // range is 0 to 2, and 5 throws.
    F.P[0]->SetPageIndex(5);
    FAIL() << "index 5 accepted";
  } catch (const EdxWizardControlException& E) {
    EXPECT_EQ(E.Message(), u"5 is an invalid PageIndex value. PageIndex must be between 0 and 2");
  }
  // Moving A to the end shifts the others down, so A, B, C becomes B, C, A.
  F.P[0]->SetPageIndex(2);
  EXPECT_EQ(F.W->Pages(2), F.P[0]);
  EXPECT_EQ(F.W->Pages(0), F.P[1]);
}

TEST(WizardTexts, RegisteredUnderTheProduct) {
  TdxResourceStringsRepository* R = dxResourceStringsRepository();
  EXPECT_GE(R->GetProductIndexByName(u"WizardControl"), 0);
  EXPECT_EQ(R->GetOriginalValue(u"sdxWizardControlButtonNext"), u"&Next");
  EXPECT_EQ(R->GetOriginalValue(u"sdxWizardControlPageDefaultDescription"),
            u"Page description: this should help the user complete a subtask");
}

// Changes made between BeginUpdate and EndUpdate are gathered and reported as one set when the
// outermost update ends. The inner EndUpdate must stay silent.
TEST(WizardOptionsBase, NestedUpdatesReportOneChange) {
  TOwned<TdxWizardControlCustomPersistent> O(New<TdxWizardControlCustomPersistent>(nullptr));
  std::vector<TdxWizardControlChanges> Seen;
  O->SetOnChange(TdxWizardControlChangeEvent::Bind(
      [&Seen](TdxWizardControlCustomPersistent*, TdxWizardControlChanges C) { Seen.push_back(C); }));
  O->BeginUpdate();
  O->Changed({wccContent});
  O->BeginUpdate();
  O->Changed({wccLayout});
  O->EndUpdate();
  EXPECT_TRUE(Seen.empty());
  O->EndUpdate();
  ASSERT_EQ(Seen.size(), 1u);
  EXPECT_EQ(Seen[0], (TdxWizardControlChanges{wccContent, wccLayout}));
  // With no update open, a change is reported at once, which makes the second call.
  O->Changed({wccStruct});
  EXPECT_EQ(Seen.size(), 2u);
}

}  // namespace

#include "dxWizardControl.h"

namespace {

TEST(WizardControl, FormsCreateItsClassesByNameAndAddPageMakesPages) {
  EXPECT_EQ(FindClass(u"TdxWizardControlPage"), TdxWizardControlPage::StaticClass());
  EXPECT_EQ(FindClass(u"TdxWizardControl"), TdxWizardControl::StaticClass());
  TOwned<TForm> Form(New<TForm>(Application));
  auto* W = New<TdxWizardControl>(Form.get());
  W->SetParent(Form.get());
  TdxWizardControlPage* P = W->AddPage();
  // The page is owned by the form, the wizard's own owner, and not by the wizard.
  EXPECT_EQ(P->Owner(), Form.get());
  EXPECT_EQ(W->ActivePage(), P);
}

}  // namespace

#include "dxWizardControlViewStyleWizard97.h"

namespace {

class TCountingWizardViewInfo : public TdxWizardControlViewStyleWizard97ViewInfo {
  NV_CLASS(TCountingWizardViewInfo, TdxWizardControlViewStyleWizard97ViewInfo)
 public:
  // Shared by all instances, so it must be reset before a measurement.
  static inline int Calculations = 0;
  // Counts the call and then does the real layout, so page bounds can still be compared.
  void Calculate() override {
    ++Calculations;
    inherited::Calculate();
  }
};

class TCountingWizard : public TdxCustomWizardControl {
  NV_CLASS(TCountingWizard, TdxCustomWizardControl)
 public:
  using TdxCustomWizardControl::Loaded;

 protected:
  // Puts the counting view info in place of the usual one, which is how the test sees each layout
  // of this wizard.
  TdxWizardControlViewInfo* CreateViewInfo() override { return New<TCountingWizardViewInfo>(this); }
};

// What a form description sets (bounds, pages, the look) is laid out at
// Loaded, not at each property, and comes out as when it is set on a
// wizard made in code.
TEST(WizardControl, LoadingLaysOutOnceAtLoaded) {
  TOwned<TForm> Form(New<TForm>(Application));
  Form->SetBounds(0, 0, 560, 320);
  auto Build = [&](bool ALoading) {
    auto* W = New<TCountingWizard>(Form.get());
    // Set before the parent and the bounds, so that everything below happens while loading. Set
    // later, the earlier steps could already cause a layout.
    if (ALoading) W->SetComponentState(csLoading, true);
    W->SetParent(Form.get());
    W->SetBounds(0, 0, 533, 284);
    W->SetBounds(8, 8, 517, 268);
    for (int I = 0; I < 3; ++I) W->AddPage(ClassOf<TTestPage>());
    W->LookAndFeel()->SetKind(lfFlat);
    return W;
  };
  // Built before the counter is reset, so its own layouts are not counted. It serves as the model
  // for the page bounds and visibility compared at the end.
  TCountingWizard* Made = Build(false);
  TCountingWizardViewInfo::Calculations = 0;
  TCountingWizard* Loaded = Build(true);
  // Two sets of bounds, three pages and a change of look must not have caused a single layout
  // while loading.
  EXPECT_EQ(TCountingWizardViewInfo::Calculations, 0);
  // At Loaded: the first page made active, then the rest.
  Loaded->Loaded();
  EXPECT_LE(TCountingWizardViewInfo::Calculations, 2);
  ASSERT_EQ(Loaded->PageCount(), 3);
  EXPECT_EQ(Loaded->ActivePage(), Loaded->Pages(0));
  for (int I = 0; I < 3; ++I) {
    SCOPED_TRACE(I);
    EXPECT_EQ(Loaded->Pages(I)->BoundsRect(), Made->Pages(I)->BoundsRect());
    EXPECT_EQ(Loaded->Pages(I)->Visible(), Made->Pages(I)->Visible());
  }
}

}  // namespace

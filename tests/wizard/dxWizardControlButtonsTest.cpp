// The wizard's buttons and options: what each kind does when clicked, when
// Back and Next are dead, default captions, and the change each setter reports.
#include "dxCustomWizardControl.h"
#include "dxWizardControlStrs.h"

#include "Forms.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Clicks the wizard's buttons by direct calls on a form that is not shown, and checks what the
// button settings and options report. The fixture gives the control three pages and a click
// handler that records each kind and returns a preset answer, so a test reads button events from
// the record and page moves from the active page index. Change reports are caught by a recorder
// bound to OnChange, in several tests on option objects made with a nil owner, so that a setter is
// seen apart from a control.
class TButtonsTestPage : public TdxWizardControlCustomPage {
  NV_CLASS(TButtonsTestPage, TdxWizardControlCustomPage)
};

// Form owns W, so nothing here frees the control. The click handler captures this, so a fixture
// must stay where it was constructed. It reads Handled at click time, so a test may set that after
// the fixture is built.
struct TButtonsFixture {
  TOwned<TForm> Form{New<TForm>(Application)};
  TdxCustomWizardControl* W = nullptr;
  std::vector<TdxWizardControlButtonKind> Clicks;
  bool Handled = false;

  TButtonsFixture() {
    W = New<TdxCustomWizardControl>(Form.get());
    W->SetParent(Form.get());
    // Three pages give a first page without a way back, a middle one with both ways open and a
    // last one without a way on.
    for (int I = 0; I < 3; ++I) W->AddPage(ClassOf<TButtonsTestPage>());
    W->SetOnButtonClick(TdxWizardControlButtonClickEvent::Bind(
        [this](TObject* Sender, TdxWizardControlButtonKind AKind, bool& AHandled) {
          EXPECT_EQ(Sender, W);
          Clicks.push_back(AKind);
          AHandled = Handled;
        }));
  }
};

TEST(WizardButtons, BackAndNextFollowThePagesAndTheirEnabledSetting) {
  TButtonsFixture F;
  TdxWizardControlButtons* B = F.W->Buttons();
  EXPECT_FALSE(B->Back()->GetActuallyEnabled());
  EXPECT_TRUE(B->Next()->GetActuallyEnabled());
  // A dead button swallows the call: no event is recorded and the page stays, so the Next click
  // below goes from 0 to 1.
  B->Back()->Click();
  EXPECT_TRUE(F.Clicks.empty());
  B->Next()->Click();
  EXPECT_EQ(F.W->ActivePageIndex(), 1);
  EXPECT_TRUE(B->Back()->GetActuallyEnabled());
  B->Back()->SetEnabled(false);
  EXPECT_FALSE(B->Back()->GetActuallyEnabled());
  // This goes to index 2, the last page, where Next is dead although its own setting was left
  // alone. The record then holds two Next clicks and no Back.
  B->Next()->Click();
  EXPECT_FALSE(B->Next()->GetActuallyEnabled());
  EXPECT_EQ(F.Clicks, (std::vector<TdxWizardControlButtonKind>{wcbkNext, wcbkNext}));
}

TEST(WizardButtons, HandledClickStopsThePageChange) {
  for (bool Handled : {false, true}) {
    TButtonsFixture F;
    F.Handled = Handled;
    // The event comes before the page change: with Handled false the index goes from 0 to 1, with
    // true it stays 0, and the click is recorded either way.
    F.W->Buttons()->Next()->Click();
    EXPECT_EQ(F.W->ActivePageIndex(), Handled ? 0 : 1);
    // These three raise their event but leave the page alone, whatever the handler answers.
    F.W->Buttons()->Cancel()->Click();
    F.W->Buttons()->Help()->Click();
    F.W->Buttons()->Finish()->Click();
    EXPECT_EQ(F.W->ActivePageIndex(), Handled ? 0 : 1);
    EXPECT_EQ(F.Clicks, (std::vector<TdxWizardControlButtonKind>{wcbkNext, wcbkCancel, wcbkHelp, wcbkFinish}));
  }
}

TEST(WizardButtons, CustomButtonClickGetsTheControlAndNoButtonEvent) {
  TButtonsFixture F;
  // The button is not added to the custom button collection here; made with the control's Buttons,
  // it still passes the control as the sender. C is declared after F, so it is freed before the
  // form and the control.
  TOwned<TdxWizardControlCustomButton> C(New<TdxWizardControlCustomButton>(F.W->Buttons()));
  EXPECT_EQ(C->Caption(), u"");
  EXPECT_FALSE(C->CaptionIsDefault());
  TObject* Sender = nullptr;
  C->SetOnClick(TNotifyEvent::Bind([&Sender](TObject* S) { Sender = S; }));
  C->Click();
  EXPECT_EQ(Sender, F.W);
  EXPECT_TRUE(F.Clicks.empty());
}

TEST(WizardButtons, DefaultCaptions) {
  TButtonsFixture F;
  TdxWizardControlButtons* B = F.W->Buttons();
  EXPECT_EQ(B->Back()->Caption(), u"&Back");
  EXPECT_EQ(B->Next()->Caption(), u"&Next");
  EXPECT_EQ(B->Cancel()->Caption(), u"&Cancel");
  EXPECT_EQ(B->Help()->Caption(), u"&Help");
  EXPECT_EQ(B->Finish()->Caption(), u"&Finish");
  EXPECT_TRUE(B->Back()->CaptionIsDefault());
  // Default is judged by the text, not by whether a caption was ever set: "Go back" survives
  // UpdateTranslation, and setting "&Back" again makes the caption a default one.
  B->Back()->SetCaption(u"Go back");
  EXPECT_FALSE(B->Back()->CaptionIsDefault());
  B->UpdateTranslation();
  EXPECT_EQ(B->Back()->Caption(), u"Go back");
  B->Back()->SetCaption(u"&Back");
  EXPECT_TRUE(B->Back()->CaptionIsDefault());
}

TEST(WizardOptions, SettersReportTheirChangeKind) {
  TOwned<TdxWizardControlButtons> B(New<TdxWizardControlButtons>(nullptr));
  TOwned<TdxWizardControlOptionsSize> S(New<TdxWizardControlOptionsSize>(nullptr));
  TOwned<TdxSmartImage> Picture(New<TdxSmartImage>(TSize{4, 4}, TdxAlphaColor(0xFF0000FF)));
  std::vector<TdxWizardControlChanges> Seen;
  auto Record = TdxWizardControlChangeEvent::Bind(
      [&Seen](TdxWizardControlCustomPersistent*, TdxWizardControlChanges C) { Seen.push_back(C); });
  B->SetOnChange(Record);
  S->SetOnChange(Record);
  // Each row's setter runs twice: the first run must report exactly once, the second not at all.
  // So a row needs a value that differs from the default and from what earlier rows left. The
  // Glyph row calls its setter only while the glyph is empty.
  struct {
    const char* Name;
    std::function<void()> Set;
    TdxWizardControlChanges Expected;
  } Cases[] = {
      {"Caption", [&] { B->Next()->SetCaption(u"Go"); }, {wccLayout}},
      {"Width", [&] { B->Next()->SetWidth(90); }, {wccLayout}},
      {"ImageIndex", [&] { B->Next()->SetImageIndex(2); }, {wccLayout}},
      {"Glyph", [&] { if (B->Next()->Glyph()->Empty()) B->Next()->SetGlyph(Picture.get()); }, {wccLayout}},
      {"Enabled", [&] { B->Cancel()->SetEnabled(false); }, {wccContent}},
      {"Visible", [&] { B->Help()->SetVisible(false); }, {wccStruct}},
      {"AlwaysVisible", [&] { B->Finish()->SetAlwaysVisible(true); }, {wccLayout}},
      {"Common.Height", [&] { B->Common()->SetHeight(30); }, {wccLayout}},
      {"Common.Width", [&] { B->Common()->SetWidth(80); }, {wccLayout}},
      {"MinHeight", [&] { S->SetMinHeight(100); }, {wccLayout}},
      {"MinWidth", [&] { S->SetMinWidth(100); }, {wccLayout}},
  };
  for (const auto& C : Cases) {
    Seen.clear();
    C.Set();
    ASSERT_EQ(Seen.size(), 1u) << C.Name;
    EXPECT_EQ(Seen[0], C.Expected) << C.Name;
    Seen.clear();
    C.Set();  // the same value again reports nothing
    EXPECT_TRUE(Seen.empty()) << C.Name;
  }
  // A negative minimum is cut to 0, here from the 100 set by the last row.
  S->SetMinWidth(-4);
  EXPECT_EQ(S->MinWidth(), 0);
}

TEST(WizardOptions, AssignReportsOneChangeAndAnimateOptionsReportNone) {
  TOwned<TdxWizardControlButtons> A(New<TdxWizardControlButtons>(nullptr));
  TOwned<TdxWizardControlButtons> B(New<TdxWizardControlButtons>(nullptr));
  // Caption and common width are layout changes and visibility is a structure change. Assign
  // gathers the three into one report with both kinds instead of sending three.
  A->Back()->SetCaption(u"Prev");
  A->Help()->SetVisible(false);
  A->Common()->SetWidth(88);
  std::vector<TdxWizardControlChanges> Seen;
  B->SetOnChange(TdxWizardControlChangeEvent::Bind(
      [&Seen](TdxWizardControlCustomPersistent*, TdxWizardControlChanges C) { Seen.push_back(C); }));
  B->Assign(A.get());
  ASSERT_EQ(Seen.size(), 1u);
  EXPECT_EQ(Seen[0], (TdxWizardControlChanges{wccLayout, wccStruct}));
  EXPECT_EQ(B->Back()->Caption(), u"Prev");
  EXPECT_FALSE(B->Help()->Visible());
  EXPECT_EQ(B->Common()->Width(), 88);

  TOwned<TdxWizardControlOptionsAnimate> O(New<TdxWizardControlOptionsAnimate>(nullptr));
  Seen.clear();
  O->SetOnChange(TdxWizardControlChangeEvent::Bind(
      [&Seen](TdxWizardControlCustomPersistent*, TdxWizardControlChanges C) { Seen.push_back(C); }));
  O->SetTransitionEffect(wcteFade);
  EXPECT_TRUE(Seen.empty());
}

}  // namespace

namespace {

TEST(WizardButtons, FreeingTheImageListClearsImagesAndRebuildsTheCells) {
  TButtonsFixture F;
  std::vector<TdxWizardControlChanges> Seen;
  TOwned<TdxWizardControlButtons> B(New<TdxWizardControlButtons>(nullptr));
  B->SetOnChange(TdxWizardControlChangeEvent::Bind(
      [&Seen](TdxWizardControlCustomPersistent*, TdxWizardControlChanges C) { Seen.push_back(C); }));
  TCustomImageList* L = New<TCustomImageList>(F.Form.get());
  B->SetImages(L);
  EXPECT_EQ(B->Images(), L);
  ASSERT_FALSE(Seen.empty());
  EXPECT_EQ(Seen.back(), TdxWizardControlChanges{wccStruct});
  Seen.clear();
  L->Free();
  EXPECT_EQ(B->Images(), nullptr);
  ASSERT_FALSE(Seen.empty());
  EXPECT_EQ(Seen.back(), TdxWizardControlChanges{wccStruct});
  // A list that outlives the buttons keeps no link to them.
  TCustomImageList* L2 = New<TCustomImageList>(F.Form.get());
  B->SetImages(L2);
  // The buttons go first here. If L2 still knew them, freeing it would notify a destroyed object.
  B.reset();
  L2->Free();
}

}  // namespace

namespace {

TEST(WizardButtons, CustomButtonCollectionReportsStructureAndClicksWithTheControl) {
  TButtonsFixture F;
  std::vector<TdxWizardControlChanges> Seen;
  TdxWizardControlCustomButtons* C = F.W->Buttons()->CustomButtons();
  C->SetOnChange(TdxWizardControlChangeEvent::Bind(
      [&Seen](TdxWizardControlCustomPersistent*, TdxWizardControlChanges X) { Seen.push_back(X); }));
  TdxWizardControlCustomButtonCollectionItem* Item = C->Buttons()->Add();
  ASSERT_FALSE(Seen.empty());
  EXPECT_EQ(Seen.back(), TdxWizardControlChanges{wccStruct});
  Seen.clear();
  // A setting of the item's button is reported by the collection too, with the button's own kind:
  // content, not structure.
  Item->Button()->SetEnabled(false);
  ASSERT_EQ(Seen.size(), 1u);
  EXPECT_EQ(Seen[0], TdxWizardControlChanges{wccContent});
  Item->Button()->SetEnabled(true);
  TObject* Sender = nullptr;
  Item->Button()->SetOnClick(TNotifyEvent::Bind([&Sender](TObject* S) { Sender = S; }));
  // The click goes through the item to the handler on its button, with the control as sender, and
  // stays out of the wizard's button event.
  Item->Click();
  EXPECT_EQ(Sender, F.W);
  EXPECT_TRUE(F.Clicks.empty());
  Seen.clear();
  C->SetAlignment(wccbaLeft);
  EXPECT_EQ(Seen, (std::vector<TdxWizardControlChanges>{TdxWizardControlChanges{wccStruct}}));
  Seen.clear();
  Item->Free();
  ASSERT_FALSE(Seen.empty());
  EXPECT_EQ(C->Buttons()->Count(), 0);
}

}  // namespace

namespace {

TEST(WizardOptions, AeroTitleChangesReachTheOptionsAndAStoredFontScales) {
  TOwned<TdxWizardControlOptionsViewStyleAero> A(New<TdxWizardControlOptionsViewStyleAero>(nullptr));
  std::vector<TdxWizardControlChanges> Seen;
  A->SetOnChange(TdxWizardControlChangeEvent::Bind(
      [&Seen](TdxWizardControlCustomPersistent*, TdxWizardControlChanges X) { Seen.push_back(X); }));
  EXPECT_TRUE(A->EnableTitleAero());
  EXPECT_FALSE(A->Title()->FontChanged());
  EXPECT_EQ(A->Title()->Font()->Color(), clDefault);
  // The list of reports checked below starts with the text change, so this scaling must report
  // nothing.
  A->ChangeScale(2, 1);
  EXPECT_EQ(A->Title()->Font()->Height(), -11);  // a default font follows the control instead
  A->Title()->SetText(u"Setup");
  A->SetEnableTitleAero(false);
  A->Title()->Font()->SetHeight(-12);
  EXPECT_TRUE(A->Title()->FontChanged());
  EXPECT_EQ(Seen, (std::vector<TdxWizardControlChanges>{TdxWizardControlChanges{wccLayout},
                                                       TdxWizardControlChanges{wccStruct},
                                                       TdxWizardControlChanges{wccLayout}}));
  // Once changed, the font is scaled here: -12 * 2 / 1 = -24. Assign then carries the scaled
  // height over to B.
  A->ChangeScale(2, 1);
  EXPECT_EQ(A->Title()->Font()->Height(), -24);
  TOwned<TdxWizardControlOptionsViewStyleAero> B(New<TdxWizardControlOptionsViewStyleAero>(nullptr));
  B->Assign(A.get());
  EXPECT_EQ(B->Title()->Text(), u"Setup");
  EXPECT_FALSE(B->EnableTitleAero());
  EXPECT_EQ(B->Title()->Font()->Height(), -24);

  TButtonsFixture F;  // the control scales its own title font
  F.W->OptionsViewStyleAero()->SetTitle(B->Title());
  // -24 * 3 / 2 = -36, so the title font must be scaled exactly once on this path.
  F.W->ScaleBy(3, 2);
  EXPECT_EQ(F.W->OptionsViewStyleAero()->Title()->Font()->Height(), -36);
}

}  // namespace

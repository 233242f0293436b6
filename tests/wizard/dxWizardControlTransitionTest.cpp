// The wizard's page transitions on a shown form: Wizard 97 switches at once,
// Aero fades, slides pick their direction, the animated resize of an
// auto-sizing control, a refused change, a page that fails to paint, and the
// GDI objects after transitions and destruction.
#include "FormsTestSupport.h"
#include "NvGdiObjects.h"
#include "WizardTestSupport.h"

using nv::test::TForegroundTurn;
using wztest::TInstallerForm;

namespace {

// A page that raises while it paints, when told to.
class TFailingPage : public TdxWizardControlPage {
  NV_CLASS(TFailingPage, TdxWizardControlPage)
 public:
  // Static, so one flag serves every instance and outlives a test. Whoever sets it must clear it
  // again, or later pages of this class throw too.
  static inline bool Fail = false;

 protected:
  void DoPaint() override {
    // Thrown ahead of the inherited painting, so a failing page draws nothing of its own.
    if (Fail) throw Exception(u"page paint failed");
    inherited::DoPaint();
  }
};

struct TTransitionFixture : TInstallerForm {
  TdxWizardControlAnimationController* Animation() { return W->AnimationController(); }
  // "changing" names the page passed to the event, "changed" the page active by then. The suffixes
  // appear only when that page is hidden or the animation is still active, so an exact match with
  // "changed 2" also proves the page visible and the controller idle.
  void RecordEvents() {
    W->SetOnPageChanging(TdxWizardControlPageChangingEvent::Bind(
        [this](TObject*, TdxWizardControlCustomPage* P, bool&) { Log.push_back("changing " + Name(P)); }));
    W->SetOnPageChanged(TNotifyEvent::Bind([this](TObject*) {
      Log.push_back("changed " + Name(W->ActivePage()) + (W->ActivePage()->Visible() ? "" : " hidden") +
                    (Animation()->Active() ? " animating" : ""));
    }));
  }
  // Numbers pages from one, so P[0] gives "1". A null or a page added later gives "?".
  std::string Name(TdxWizardControlCustomPage* APage) {
    for (int I = 0; I < 3; ++I)
      if (APage == P[I]) return std::to_string(I + 1);
    return "?";
  }
};

TEST(WizardTransition, Wizard97SwitchesAtOnceAeroFadesWithinASecond) {
  // Declared before the fixture, so it is destroyed after the form.
  TForegroundTurn Turn;
  TTransitionFixture F;
  F.RecordEvents();
  EXPECT_EQ(F.Animation()->GetActualTransitionEffect(), wcteNone);
  F.W->GoToNextPage();
  EXPECT_EQ(F.Animation()->Stage(), wctacsPrepare);  // nothing ran
  EXPECT_EQ(F.Log, (std::vector<std::string>{"changing 2", "changed 2"}));

  F.W->SetViewStyle(wcvsAero);
  EXPECT_EQ(F.Animation()->GetActualTransitionEffect(), wcteFade);
  EXPECT_TRUE(F.Animation()->GetActualResizeAnimation());
  F.Form->Update();
  F.Log.clear();
  const ULONGLONG Start = GetTickCount64();
  F.W->GoToNextPage();
  // The fade's stages take half a second by the clock; three seconds hold
  // on a loaded machine and still catch a fade that counts frames.
  EXPECT_LT(GetTickCount64() - Start, 3000u);
  // The stage keeps its last value once the transition is over, so it tells that one ran, while
  // Active tells that it ended.
  EXPECT_EQ(F.Animation()->Stage(), wctacsTransition);
  EXPECT_FALSE(F.Animation()->Active());
  EXPECT_EQ(F.Log, (std::vector<std::string>{"changing 3", "changed 3"}));
  EXPECT_FALSE(F.P[1]->Visible());
  EXPECT_TRUE(IsWindowVisible(F.W->Handle()));
  // A refused change starts nothing.
  TTransitionFixture G;
  // Aero would fade here, as above, so a stage still at wctacsPrepare comes from the refusal and
  // not from the style.
  G.W->SetViewStyle(wcvsAero);
  G.W->SetOnPageChanging(
      TdxWizardControlPageChangingEvent::Bind([](TObject*, TdxWizardControlCustomPage*, bool& A) { A = false; }));
  G.W->GoToNextPage();
  EXPECT_EQ(G.Animation()->Stage(), wctacsPrepare);
  EXPECT_EQ(G.W->ActivePageIndex(), 0);
}

TEST(WizardTransition, SlidePicksItsDirectionAndRuns) {
  TForegroundTurn Turn;
  TTransitionFixture F;
  F.W->OptionsAnimate()->SetTransitionEffect(wcteSlide);
  EXPECT_EQ(F.Animation()->CalculateAnimationMode(F.P[1], F.P[0]), amScrollLeft);
  EXPECT_EQ(F.Animation()->CalculateAnimationMode(F.P[0], F.P[1]), amScrollRight);
  F.W->OptionsAnimate()->SetTransitionEffect(wcteFade);
  EXPECT_EQ(F.Animation()->CalculateAnimationMode(F.P[0], F.P[1]), amFade);
  // The fade check above replaced the effect, so slide is set again before the pages really
  // change.
  F.W->OptionsAnimate()->SetTransitionEffect(wcteSlide);
  F.RecordEvents();
  F.W->GoToNextPage();
  EXPECT_EQ(F.Animation()->Stage(), wctacsTransition);
  F.W->GoToPrevPage();
  EXPECT_EQ(F.Log, (std::vector<std::string>{"changing 2", "changed 2", "changing 1", "changed 1"}));
  EXPECT_TRUE(F.P[0]->Visible());
  EXPECT_FALSE(F.P[1]->Visible());
}

TEST(WizardTransition, AnimatedResizeFollowsTheStartAndEndsOnTheTarget) {
  TForegroundTurn Turn;
  TTransitionFixture F;
  F.Form->SetBounds(20, 20, 1100, 600);
  F.W->SetAlignWithMargins(false);
  F.W->SetAlign(alNone);
  F.W->SetViewStyle(wcvsAero);
  F.P[1]->OptionsSize()->SetMinWidth(900);
  F.W->SetAutoSize(true);
  fwtest::Pump();
  EXPECT_TRUE(F.Animation()->GetAutoSize());
  const Integer AStart = F.W->Width(), AHeight = F.W->Height();
  const TRect A = F.W->ViewInfo()->PageArea();
  // The second page's minimum width plus what the control keeps on both sides of the page area.
  // With an area from 28 to 581 in a control 600 wide, that is 900 + 28 + 19 = 947.
  const Integer ATarget = 900 + A.Left + AStart - A.Right;
  ASSERT_EQ(AStart, 600);
  std::vector<Integer> Widths;
  F.W->OnResize = TNotifyEvent::Bind([&](TObject*) {
    Widths.push_back(F.W->Width());
    EXPECT_EQ(F.W->Height(), AHeight);
  });
  F.W->GoToNextPage();
  // A single jump would report one width, so two or more show steps on the way.
  ASSERT_GE(Widths.size(), 2u);
  EXPECT_EQ(Widths.back(), ATarget);
  EXPECT_EQ(F.W->Width(), ATarget);
  // Neighbouring widths may be equal, but none may shrink or leave the range from start to target.
  for (size_t I = 0; I < Widths.size(); ++I) {
    EXPECT_GE(Widths[I], AStart) << I;
    EXPECT_LE(Widths[I], ATarget) << I;
    if (I > 0) {
      EXPECT_GE(Widths[I], Widths[I - 1]) << I;
    }
  }
  // Without resize animation the size is set at once.
  Widths.clear();
  F.W->OptionsAnimate()->SetResizeAnimation(wcraDisabled);
  F.W->GoToPrevPage();
  ASSERT_FALSE(Widths.empty());
  // The first width reported is already the final one, so no step came before it.
  EXPECT_EQ(Widths.front(), 600);
  EXPECT_EQ(F.W->Width(), 600);
}

TEST(WizardTransition, PageThatFailsToPaintLeavesTheControlRedrawingAndAligned) {
  TForegroundTurn Turn;
  TTransitionFixture F;
  auto* Failing = static_cast<TFailingPage*>(F.W->AddPage(ClassOf<TFailingPage>()));
  F.W->SetViewStyle(wcvsAero);
  // The added page follows the three of the installer at index 3, so the next step from index 2
  // lands on it.
  F.W->SetActivePageIndex(2);
  std::vector<String> Raised;
  TExceptionEvent AOld = Application->OnException;
  // The exception may reach the application's handler or come out of GoToNextPage, so both routes
  // collect into Raised.
  Application->OnException = TExceptionEvent::Bind([&](TObject*, Exception* E) { Raised.push_back(E->Message()); });
  TFailingPage::Fail = true;
  try {
    F.W->GoToNextPage();
  } catch (Exception& E) {
    Raised.push_back(E.Message());
  }
  TFailingPage::Fail = false;
  Application->OnException = AOld;
  EXPECT_FALSE(Raised.empty());
  EXPECT_TRUE(IsWindowVisible(F.W->Handle()));
  // What a transition suspends must be restored even when painting throws halfway.
  EXPECT_FALSE(F.W->AlignDisabled());
  EXPECT_FALSE(F.Animation()->Active());
  EXPECT_FALSE(F.Animation()->SuppressContentDrawing());
  EXPECT_EQ(Failing->BoundsRect(), F.W->ViewInfo()->PageArea());
  // The control goes on working.
  F.W->SetActivePageIndex(0);
  EXPECT_EQ(F.W->ActivePageIndex(), 0);
  EXPECT_TRUE(F.P[0]->Visible());
}

TEST(WizardTransition, GdiObjectsAreBackAfterTransitionsAndDestruction) {
  TForegroundTurn Turn;
  {
    // A first run creates whatever stays cached for the process, so that it counts in Before and
    // not as a difference at the end.
    TTransitionFixture Warm;
    Warm.W->SetViewStyle(wcvsAero);
    Warm.W->GoToNextPage();
  }
  fwtest::Pump();
  const int Before = nv::test::GdiObjectCount();
  // With a count of zero the final comparison would prove nothing.
  ASSERT_GT(Before, 0);
  {
    TTransitionFixture F;
    F.W->SetViewStyle(wcvsAero);
    F.W->GoToNextPage();
    F.W->GoToPrevPage();
    F.W->OptionsAnimate()->SetTransitionEffect(wcteSlide);
    F.W->GoToNextPage();
    F.W->SetViewStyle(wcvsWizard97);
    F.W->GoToNextPage();
  }
  fwtest::Pump();
  EXPECT_EQ(nv::test::GdiObjectCount(), Before);
}

}  // namespace

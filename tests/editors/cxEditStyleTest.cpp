// Edit styles: the base-only values, per-state button styles, a style
// controller's values, the default controller and in-place editors.
#include "EditWinTestSupport.h"

using namespace edtest;

TEST_F(EditTest, cxEditStyle_ResolutionCases) {
  TOwned<TTestEdit> E(New<TTestEdit>(nullptr));
  EXPECT_EQ(E->Style()->GradientDirection(), dirDown);
  // A state style forwards base-only values to the normal style.
  E->StyleHot()->SetGradient(true);
  EXPECT_TRUE(E->Style()->Gradient());
  for (TcxCustomEditStyle* S : {E->Style(), E->StyleFocused(), E->StyleDisabled(), E->StyleHot()})
    EXPECT_TRUE(S->Gradient());
  // The button style is per state.
  E->StyleHot()->SetButtonStyle(btsUltraFlat);
  EXPECT_EQ(E->StyleHot()->ButtonStyle(), btsUltraFlat);
  EXPECT_EQ(E->Style()->ButtonStyle(), btsDefault);
  EXPECT_EQ(E->StyleFocused()->ButtonStyle(), btsDefault);
  EXPECT_TRUE(E->StyleHot()->IsValueAssigned(svButtonStyle));
  EXPECT_FALSE(E->StyleFocused()->IsValueAssigned(svButtonStyle));
}

TEST_F(EditTest, cxEditStyle_ControllerGivesUnassignedValuesPerState) {
  TOwned<TcxEditStyleController> C(New<TcxEditStyleController>(nullptr));
  C->Style()->SetButtonStyle(bts3D);
  // The two states get different values, so a lookup that ignored the state would fail below.
  C->StyleHot()->SetButtonStyle(btsFlat);
  TOwned<TTestEdit> E(New<TTestEdit>(nullptr));
  E->Style()->SetStyleController(C.get());
  EXPECT_EQ(E->StyleHot()->ButtonStyle(), btsFlat);
  EXPECT_EQ(E->Style()->ButtonStyle(), bts3D);
  // The editor's own hot style was never set; a value supplied by the controller counts as
  // assigned too.
  EXPECT_TRUE(E->StyleHot()->IsValueAssigned(svButtonStyle));
  // Detaches the controller while both it and the editor are alive.
  E->Style()->SetStyleController(nullptr);
}

TEST_F(EditTest, cxEditStyle_DefaultControllerServesStandaloneEditorsOnly) {
  TcxEditStyleController* D = DefaultEditStyleController();
  ASSERT_NE(D, nullptr);
  // This controller is shared by standalone editors, so the change must be undone before the test
  // ends.
  D->Style()->SetButtonStyle(btsOffice11);
  TOwned<TTestEdit> Standalone(New<TTestEdit>(nullptr));
  // The second constructor argument makes this an in-place editor, which must ignore the default
  // controller.
  TOwned<TTestEdit> Inplace(static_cast<TTestEdit*>(
      ClassOf<TTestEdit>().Create(static_cast<TComponent*>(nullptr), true)));
  EXPECT_EQ(Standalone->Style()->ButtonStyle(), btsOffice11);
  EXPECT_EQ(Inplace->Style()->ButtonStyle(), btsDefault);
  // Resets the shared controller. The existing editor follows at once, which shows that it looks
  // the value up and does not keep a copy from its creation.
  D->RestoreStyles();
  EXPECT_EQ(Standalone->Style()->ButtonStyle(), btsDefault);
}

TEST_F(EditTest, cxEditStyle_ValueNames) {
  TOwned<TTestEdit> E(New<TTestEdit>(nullptr));
  String Name;
  EXPECT_TRUE(E->Style()->GetStyleValueName(svGradientDirection, Name));
  EXPECT_EQ(Name, u"GradientDirection");
  TcxContainerStyleValue V;
  // The lookup from name to value ignores case, while the opposite direction returns the exact
  // spelling.
  EXPECT_TRUE(E->Style()->GetStyleValue(u"buttonstyle", V));
  EXPECT_EQ(V, svButtonStyle);
  // Adding or removing a style value changes this total.
  EXPECT_EQ(E->Style()->GetStyleValueCount(), 16);
}

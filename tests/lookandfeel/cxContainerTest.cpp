// Container styles with their controllers and state defaults, and the
// container: its view info, refresh, window region, colours and messages.
#include "LookAndFeelArtefact.h"
#include "LookAndFeelTestSupport.h"
#include "NvForegroundTurn.h"

#include "cxContainer.h"
#include "dxLookAndFeelModules.h"
#include "dxOffice11.h"

#include "ExtCtrls.h"
#include "Forms.h"
#include "StdCtrls.h"

#include <gtest/gtest.h>

#include <functional>

using wstest::Pump;

namespace {

// Counts focus notifications and lets a test switch inner gestures on while the container is
// alive. FocusChanged still calls the inherited method, so counting does not alter how the
// container behaves.
class TCountingContainer : public TcxContainer {
  NV_CLASS(TCountingContainer, TcxContainer)
 public:
  Integer FocusChanges = 0;
  bool InnerGestures = false;
  bool HandleInnerContolGestures() override { return InnerGestures; }
  void FocusChanged() override {
    ++FocusChanges;
    inherited::FocusChanged();
  }
};

// A container that mirrors its inner control's scroll bars.
class TBarsContainer : public TcxContainer {
  NV_CLASS(TBarsContainer, TcxContainer)
 public:
  bool NeedsScrollBars() override { return true; }
};

// Two controllers and a container without owners, freed by the fixture itself. C++ destroys
// members in reverse order of declaration, so the container goes before the controllers its styles
// may be attached to.
struct TStyleFixture {
  TOwned<TcxStyleController> A{New<TcxStyleController>(nullptr)};
  TOwned<TcxStyleController> B{New<TcxStyleController>(nullptr)};
  TOwned<TcxContainer> C{New<TcxContainer>(nullptr)};
  TcxContainerStyle* Normal() { return C->Style(); }
  TcxContainerStyle* State(TcxContainerStateItem AState) { return C->GetInternalStyle(AState); }
};

// A check with a name; the name goes into the failure trace, since all the cases share one test.
struct TStyleCase {
  const char* Name;
  std::function<void(TStyleFixture&)> Check;
};

}  // namespace

TEST(cxContainerStyle, EdgeCases) {
  const TStyleCase Cases[] = {
      {"focused and hot styles raise the border while the normal style hot-tracks",
       [](TStyleFixture& F) {
         // Only the normal style gets a border here. The active and hot styles derive theirs from
         // it, so cbsSingle reads as cbsThick there until hot tracking is switched off, and then
         // as cbsSingle again.
         F.Normal()->SetBorderStyle(cbsSingle);
         EXPECT_EQ(F.State(csActive)->BorderStyle(), cbsThick);
         EXPECT_EQ(F.State(csHotTrack)->BorderStyle(), cbsThick);
         EXPECT_EQ(F.State(csDisabled)->BorderStyle(), cbsSingle);
         F.Normal()->SetHotTrack(false);
         EXPECT_EQ(F.State(csActive)->BorderStyle(), cbsSingle);
       }},
      {"normal border style follows the look-and-feel kind until assigned",
       [](TStyleFixture& F) {
         // An unassigned border is worked out from the current kind, so the second SetKind takes
         // effect as well. The active style then raises the derived value: lfFlat gives cbsFlat,
         // which becomes cbs3D.
         F.Normal()->LookAndFeel()->SetKind(lfUltraFlat);
         EXPECT_EQ(F.Normal()->BorderStyle(), cbsUltraFlat);
         F.Normal()->LookAndFeel()->SetKind(lfFlat);
         EXPECT_EQ(F.Normal()->BorderStyle(), cbsFlat);
         EXPECT_EQ(F.State(csActive)->BorderStyle(), cbs3D);
       }},
      {"HotTrack, Shadow and Edges on a state style are the normal style's",
       [](TStyleFixture& F) {
         // Writing through a state style lands in the normal style, and the assigned flag is set
         // there too. The active style's own set stays without csvHotTrack, so code that looks for
         // the flag must ask the normal style.
         F.State(csActive)->SetHotTrack(false);
         EXPECT_FALSE(F.Normal()->HotTrack());
         EXPECT_TRUE(F.Normal()->AssignedValues().Contains(csvHotTrack));
         EXPECT_FALSE(F.State(csActive)->AssignedValues().Contains(csvHotTrack));
         F.State(csDisabled)->SetShadow(true);
         EXPECT_TRUE(F.Normal()->Shadow());
         // Edges written through the hot style are read back through the active one, which shows
         // that all of them share a single value.
         F.State(csHotTrack)->SetEdges({bLeft});
         EXPECT_EQ(F.Normal()->Edges(), TcxBorders{bLeft});
         EXPECT_EQ(F.State(csActive)->Edges(), TcxBorders{bLeft});
       }},
      {"state defaults",
       [](TStyleFixture& F) {
         EXPECT_EQ(F.Normal()->Color(), clWindow);
         EXPECT_EQ(F.State(csDisabled)->Color(), clBtnFace);
         EXPECT_EQ(F.A->Style()->Color(), clBtnFace);  // no container
         EXPECT_EQ(F.Normal()->BorderColor(), clWindowFrame);
         EXPECT_EQ(F.State(csDisabled)->BorderColor(), clBtnShadow);
         // Once the normal style has a border colour of its own, the active style takes it in
         // place of the default.
         F.Normal()->SetBorderColor(clRed);
         EXPECT_EQ(F.State(csActive)->BorderColor(), clRed);
         EXPECT_EQ(F.State(csDisabled)->TextColor(), clBtnShadow);
         F.Normal()->SetTextColor(clBlue);
         EXPECT_EQ(F.State(csHotTrack)->TextColor(), clBlue);
         EXPECT_EQ(F.Normal()->Edges(), cxBordersAll);
         EXPECT_TRUE(F.Normal()->TransparentBorder());
         EXPECT_FALSE(F.Normal()->Shadow());
       }},
      {"unassigned values come from the controller's style of the same state",
       [](TStyleFixture& F) {
         // Both values are set on the controller before it is attached, so the container has to
         // pick them up by attaching and not through a change notification.
         F.A->Style()->SetColor(clRed);
         F.A->GetInternalStyle(csActive)->SetBorderColor(clBlue);
         F.Normal()->SetStyleController(F.A.get());
         EXPECT_EQ(F.Normal()->StyleController(), F.A.get());
         // One listener is enough for the whole container, even though its active style reads from
         // the controller as well.
         EXPECT_EQ(F.A->ListenerCount(), 1);
         EXPECT_EQ(F.Normal()->Color(), clRed);
         // IsValueAssigned also counts a value the controller supplies, while AssignedValues holds
         // only what the style itself was given. For csvColor the two therefore differ here.
         EXPECT_TRUE(F.Normal()->IsValueAssigned(csvColor));
         EXPECT_FALSE(F.Normal()->AssignedValues().Contains(csvColor));
         EXPECT_EQ(F.State(csActive)->BorderColor(), clBlue);
         // The controller's change reaches the container.
         F.A->Style()->SetColor(clLime);
         EXPECT_EQ(F.C->Color(), clLime);
         // An own value wins.
         F.Normal()->SetColor(clYellow);
         EXPECT_EQ(F.Normal()->Color(), clYellow);
       }},
      {"a controller chain that leads back is refused",
       [](TStyleFixture& F) {
         // B follows A first, so letting A follow B would close a loop. The refused call leaves A
         // without a controller and the link from B to A intact; attaching A to itself is the
         // shortest loop and is refused the same way.
         F.B->Style()->SetStyleController(F.A.get());
         F.A->Style()->SetStyleController(F.B.get());
         EXPECT_EQ(F.A->Style()->StyleController(), nullptr);
         F.A->Style()->SetStyleController(F.A.get());
         EXPECT_EQ(F.A->Style()->StyleController(), nullptr);
         EXPECT_EQ(F.B->Style()->StyleController(), F.A.get());
       }},
      {"freeing a controller returns its styles to the default one",
       [](TStyleFixture& F) {
         // Two kinds of listener hang on A when it is freed: a container's style and another
         // controller's style. Both must let go of the pointer, or the reads below would reach
         // freed memory. The active controller is null as well because no default one is set in
         // this case.
         F.Normal()->SetStyleController(F.A.get());
         F.B->Style()->SetStyleController(F.A.get());
         F.A.reset();
         EXPECT_EQ(F.Normal()->StyleController(), nullptr);
         EXPECT_EQ(F.Normal()->ActiveStyleController(), nullptr);
         EXPECT_EQ(F.B->Style()->StyleController(), nullptr);
       }},
      {"TransparentBorder set on the normal style reports assigned",
       [](TStyleFixture& F) {
         // TransparentBorder reads as true by default, yet that default does not count as
         // assigned. After the normal style is set to false, the active style reports both the
         // value and the assignment.
         EXPECT_FALSE(F.Normal()->IsValueAssigned(csvTransparentBorder));
         F.Normal()->SetTransparentBorder(false);
         EXPECT_TRUE(F.Normal()->IsValueAssigned(csvTransparentBorder));
         EXPECT_TRUE(F.State(csActive)->IsValueAssigned(csvTransparentBorder));
         EXPECT_FALSE(F.State(csActive)->TransparentBorder());
       }},
      {"a direct-access style never reports a change and has every value",
       [](TStyleFixture&) {
         // The second constructor argument turns on direct access. The style has no owner, so
         // TOwned has to free it.
         TOwned<TcxContainerStyle> S(ClassOf<TcxContainerStyle>().Create(nullptr, true));
         Integer Changes = 0;
         S->OnChanged = TNotifyEvent::Bind([&](TObject*) { ++Changes; });
         EXPECT_EQ(S->AssignedValues(), cxContainerAllStyleValues());
         S->SetColor(clRed);
         S->SetBorderColor(clBlue);
         S->SetHotTrack(false);
         EXPECT_EQ(Changes, 0);
         // BorderColor answers clDefault even though clBlue was set above, whereas Color gives
         // back what was written. Reading a value back is therefore no general test of whether a
         // setter on such a style ran.
         EXPECT_EQ(S->BorderColor(), clDefault);
         EXPECT_EQ(S->Edges(), TcxBorders{});
         EXPECT_FALSE(S->Shadow());
         EXPECT_TRUE(S->TransparentBorder());
         EXPECT_FALSE(S->HotTrack());
         EXPECT_EQ(S->Color(), clRed);
       }},
      {"nested updates report once at the outermost end",
       [](TStyleFixture& F) {
         // Updates nest by counting. The inner EndUpdate only brings the count from 2 to 1 and
         // stays silent; the outer one reaches 0 and reports both setters as a single change.
         TcxContainerStyle* S = F.A->Style();
         Integer Changes = 0;
         S->OnChanged = TNotifyEvent::Bind([&](TObject*) { ++Changes; });
         S->BeginUpdate();
         S->BeginUpdate();
         S->SetColor(clRed);
         S->SetTextColor(clBlue);
         S->EndUpdate();
         EXPECT_EQ(Changes, 0);
         S->EndUpdate();
         EXPECT_EQ(Changes, 1);
         S->EndUpdate();  // at zero: nothing
         S->SetColor(clRed);  // the same assigned value: no change
         EXPECT_EQ(Changes, 1);
       }},
      {"a font change marks the font assigned; restoring defaults forgets values",
       [](TStyleFixture& F) {
         EXPECT_FALSE(F.Normal()->AssignedValues().Contains(csvFont));
         // The font object is changed directly and no style setter is called, so the style has to
         // learn of it from the font itself in order to mark csvFont.
         F.Normal()->Font()->SetSize(20);
         EXPECT_TRUE(F.Normal()->AssignedValues().Contains(csvFont));
         // This compares pointers: the active style hands out the normal style's font object, not
         // a copy.
         EXPECT_EQ(F.State(csActive)->Font(), F.Normal()->Font());
         // The text style is a value apart from the font; VisibleFont is where the two come
         // together.
         F.Normal()->SetTextStyle({fsBold});
         EXPECT_TRUE(F.Normal()->VisibleFont()->Style().Contains(fsBold));
         // RestoreStyles has two flags to clear at this point, one from the font and one from the
         // text style, and the set must end up empty.
         F.C->RestoreStyles();
         EXPECT_EQ(F.Normal()->AssignedValues(), TcxContainerStyleValues{});
       }},
      {"assignment copies values and the controller",
       [](TStyleFixture& F) {
         // Assigning takes over the controller that A's style follows, so the container ends up
         // following B and not A itself.
         F.A->Style()->SetBorderStyle(cbsFlat);
         F.A->Style()->SetStyleController(F.B.get());
         F.C->SetStyle(F.A->Style());
         EXPECT_EQ(F.Normal()->BorderStyle(), cbsFlat);
         EXPECT_TRUE(F.Normal()->AssignedValues().Contains(csvBorderStyle));
         EXPECT_EQ(F.Normal()->StyleController(), F.B.get());
       }},
      {"properties the container publishes per state",
       [](TStyleFixture& F) {
         // The second argument tells a state style (true) from the normal one (false). Edges is
         // shared by all states, so it is published on the normal style only, while BorderColor
         // may differ per state.
         EXPECT_FALSE(F.C->IsStylePropertyPublished(u"Edges", true));
         EXPECT_TRUE(F.C->IsStylePropertyPublished(u"Edges", false));
         EXPECT_TRUE(F.C->IsStylePropertyPublished(u"borderCOLOR", true));
         EXPECT_FALSE(F.C->IsStylePropertyPublished(u"LookAndFeel", true));
         TcxContainerStyleValue V{};
         EXPECT_TRUE(F.Normal()->GetStyleValue(u"textstyle", V));
         EXPECT_EQ(V, csvTextStyle);
       }},
  };
  for (const TStyleCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // A new fixture for each case is needed because cases free controllers and leave assigned
    // values behind.
    TStyleFixture F;
    Case.Check(F);
  }
}

TEST(cxContainerStyle, DefaultControllerSlot) {
  TOwned<TcxStyleController> D(New<TcxStyleController>(nullptr));
  cxContainerDefaultStyleController = D.get();
  // The default controller is a global pointer to a local object. Reset is declared after D and
  // before C, so at the end the container goes first, then the slot is cleared, and only then is D
  // freed. It also runs when a test leaves early.
  struct TReset {
    ~TReset() { cxContainerDefaultStyleController = nullptr; }
  } Reset;
  D->Style()->SetColor(clRed);
  TOwned<TcxContainer> C(New<TcxContainer>(nullptr));
  EXPECT_EQ(C->Style()->ActiveStyleController(), D.get());
  EXPECT_EQ(C->Style()->StyleController(), nullptr);  // the default reads as none
  EXPECT_EQ(C->Style()->Color(), clRed);
  // Assigning null means falling back to the default controller, not having none.
  C->Style()->SetStyleController(nullptr);
  EXPECT_EQ(C->Style()->ActiveStyleController(), D.get());
  // The default controller's own styles never listen to it.
  EXPECT_EQ(D->Style()->ActiveStyleController(), nullptr);
  // The one listener is the container; if D's own style listened as well, the count would be 2.
  EXPECT_EQ(D->ListenerCount(), 1);
}

// ---------------------------------------------------------------------------

namespace {

// A visible form with a container of 120 by 60 pixels, so the container's last pixel is 119, 59
// and its middle is 60, 30, the points used by the pixel and region checks below. The form owns
// the container and any inner panel, which is why C is a plain pointer and must not be freed by a
// test.
struct TContainerOnForm {
  TOwned<TForm> Form{New<TForm>(Application)};
  TCountingContainer* C;
  explicit TContainerOnForm(bool AInner = false) {
    Form->SetBounds(120, 120, 300, 200);
    C = New<TCountingContainer>(Form.get());
    C->SetBounds(10, 10, 120, 60);
    C->SetParent(Form.get());
    // The painted standard look unless a test asks otherwise.
    C->Style()->LookAndFeel()->SetNativeStyle(false);
    C->Style()->LookAndFeel()->SetKind(lfStandard);
    if (AInner) {
      TPanel* P = New<TPanel>(Form.get());
      P->SetParent(C);
      C->SetInnerControl(P);
    }
    Form->Show();
    // The handle is made and waiting messages are handled before the test body starts, so that
    // leftovers from showing the form do not mix with what a test measures.
    C->HandleNeeded();
    Pump(30);
  }
  // Only hot tracking, not the focus, highlights afterwards.
  void FocusElsewhere() {
    // The edit sits at 100, below the container's bottom edge at 70, so it takes the focus without
    // covering the container.
    TEdit* Other = New<TEdit>(Form.get());
    Other->SetParent(Form.get());
    Other->SetTop(100);
    Other->SetFocus();
  }
  // What the container paints, in a bitmap of its size.
  TOwned<TcxBitmap32> Shot(const char* AName) {
    // The refresh brings the view info up to date before painting. It also reads the real cursor,
    // so a hot state set up by hand would not be kept through this method.
    C->ShortRefreshContainer(false);
    TOwned<TcxBitmap32> B(New<TcxBitmap32>(C->Width(), C->Height(), true));
    // The fuchsia ground makes any pixel the container leaves unpainted stand out.
    B->cxCanvas()->FillRect(B->ClientRect(), clFuchsia);
    // Passing a device context in WPARAM makes the control paint into the bitmap instead of its
    // window.
    C->Perform(WM_PAINT, WPARAM(B->Canvas()->Handle()), 0);
    lfart::SavePng(B.get(), AName);
    return B;
  }
};

// GetPixel returns real RGB values, so an expected system colour such as clWindow has to go
// through ColorToRGB before it is compared.
TColor Px(TcxBitmap32* B, Integer X, Integer Y) { return TColor(GetPixel(B->Canvas()->Handle(), X, Y)); }

}  // namespace

TEST(cxContainer, ModuleLooksUpScrollBarInfoAndGroupsStyleControllersWithControls) {
  bool Listed = false;
  for (const TdxModule* M : dxLookAndFeelModules()) Listed |= M == &cxContainerModule;
  EXPECT_TRUE(Listed);
  EXPECT_TRUE(UsecxScrollBars());
  EXPECT_EQ(ClassGroupOf(TcxStyleController::StaticClass()), TControl::StaticClass());
  TContainerOnForm F;
  // The structure starts zeroed, so its size must be filled in by the called function, as the
  // Windows call requires. 60 is the structure's size: 4 for cbSize, 16 for the rectangle, 16 for
  // four integers and 24 for six states.
  SCROLLBARINFO Info{};
  EXPECT_TRUE(cxGetScrollBarInfo(F.Form->Handle(), OBJID_VSCROLL, Info));
  EXPECT_EQ(Info.cbSize, DWORD(60));
}

TEST(cxContainer, BorderWidthWithAndWithoutTheStandardPainter) {
  // Indexed by the border style's ordinal, so the table depends on the order of the enum: cbsNone
  // comes first with 0 and cbsOffice11 last with 1.
  const Integer Expected[] = {0, 1, 2, 2, 2, 1, 1};
  for (Integer I = cbsNone; I <= cbsOffice11; ++I)
    EXPECT_EQ(GetContainerBorderWidth(TcxContainerBorderStyle(I)), Expected[I]) << I;
  // The same table is checked again while Away is alive, so the widths without a painter must
  // match those with one.
  lftest::TBuiltInPaintersAway Away;
  for (Integer I = cbsNone; I <= cbsOffice11; ++I)
    EXPECT_EQ(GetContainerBorderWidth(TcxContainerBorderStyle(I)), Expected[I]) << "no painter " << I;
}

TEST(cxContainer, CreationDefaults) {
  TContainerOnForm F;
  EXPECT_TRUE(F.C->TabStop());
  EXPECT_FALSE(F.C->ParentColor());
  EXPECT_EQ(F.C->Color(), clWindow);
  EXPECT_TRUE(F.C->ControlStyle().Contains(csCaptureMouse));
  EXPECT_EQ(F.C->ActiveControl(), F.C);
  // The container has a look-and-feel object of its own that follows the normal style's; settings
  // are made on the style's object and reach the container through this link.
  EXPECT_EQ(F.C->LookAndFeel()->MasterLookAndFeel(), F.C->Style()->LookAndFeel());
  EXPECT_TRUE(F.C->ViewInfo()->Calculated());
  // Default look: 3D border inside a 2-pixel transparent border.
  EXPECT_EQ(F.C->ViewInfo()->BorderStyle, cbs3D);
  // Taking 2 pixels from each side of 120 by 60 leaves 2, 2 to 118, 58.
  EXPECT_EQ(F.C->ViewInfo()->BorderRect, (TRect{2, 2, 118, 58}));
  EXPECT_EQ(F.C->ClientBounds(), (TRect{2, 2, 118, 58}));
  // A style change without a font of its own keeps the parent's font.
  F.C->Style()->SetBorderColor(clRed);
  EXPECT_TRUE(F.C->ParentFont());
  // The form's new font size must still come through after the style change above. Following the
  // parent does not count as an own font, so csvFont stays out of the set.
  F.Form->Font()->SetSize(14);
  EXPECT_EQ(F.C->Font()->Size(), 14);
  EXPECT_FALSE(F.C->Style()->AssignedValues().Contains(csvFont));
}

TEST(cxContainer, RefreshInvalidatesWholeOrOnlyTheFrame) {
  for (bool Inner : {false, true}) {
    SCOPED_TRACE(Inner ? "with inner control" : "without");
    TContainerOnForm F(Inner);
    HWND H = F.C->Handle();
    // Emptying the update region first means that whatever is read back below was invalidated by
    // the refresh alone.
    ValidateRect(H, nullptr);
    F.C->ShortRefreshContainer(false);
    // GetUpdateRgn copies into a region that already exists, so the test creates it and has to
    // delete it.
    HRGN R = CreateRectRgn(0, 0, 0, 0);
    GetUpdateRgn(H, R, FALSE);
    EXPECT_TRUE(PtInRegion(R, 0, 0));
    EXPECT_TRUE(PtInRegion(R, 119, 59));
    // The middle pixel tells the two cases apart: without an inner control everything is
    // invalidated, with one only the frame is, and the inner control's area is left valid.
    EXPECT_EQ(bool(PtInRegion(R, 60, 30)), !Inner);
    DeleteObject(R);
    if (Inner) {
      EXPECT_EQ(F.C->InnerControl()->BoundsRect(), F.C->ViewInfo()->ClientRect);
    }
  }
}

TEST(cxContainer, ShadowRegionAndVisibleBounds) {
  TContainerOnForm F;
  F.C->Style()->SetShadow(true);
  // The shadow takes 3 pixels at the right and bottom, so 120 by 60 leaves a frame of 117 by 57.
  // The frame starts at 0, 0, with no transparent border around it.
  EXPECT_EQ(F.C->VisibleBounds(), (TRect{0, 0, 117, 57}));
  HRGN R = CreateRectRgn(0, 0, 0, 0);
  // GetWindowRgn returns ERROR for a window without a region, so this also proves that a region
  // was set. The copy in R belongs to the test.
  ASSERT_NE(GetWindowRgn(F.C->Handle(), R), ERROR);
  EXPECT_TRUE(PtInRegion(R, 0, 0));
  EXPECT_TRUE(PtInRegion(R, 119, 59));   // the shadow, offset by 3
  // The frame ends at x 117 and the shadow, moved by 3, starts at y 3. The point 119, 1 is right
  // of the one and above the other, so it belongs to neither; 1, 59 is the same case at the lower
  // left.
  EXPECT_FALSE(PtInRegion(R, 119, 1));   // cut corners
  EXPECT_FALSE(PtInRegion(R, 1, 59));
  DeleteObject(R);
  auto B = F.Shot("cxContainerShadow.png");
  // Shadow strips right and bottom of the frame, in the shadow colour.
  EXPECT_EQ(Px(B.get(), 117, 30), ColorToRGB(clBtnShadow));
  EXPECT_EQ(Px(B.get(), 60, 57), ColorToRGB(clBtnShadow));
  EXPECT_EQ(Px(B.get(), 60, 30), ColorToRGB(clWindow));
  // Without the shadow the region goes back to the transparent-border box.
  F.C->Style()->SetShadow(false);
  EXPECT_EQ(F.C->VisibleBounds(), (TRect{0, 0, 120, 60}));
}

TEST(cxContainer, NativeStyleDrawsNoShadow) {
  TContainerOnForm F;
  F.C->Style()->SetShadow(true);
  // The shadow has to be present under the painted look first, so that its absence below can be
  // put down to the native style.
  EXPECT_TRUE(F.C->HasShadow());
  F.C->Style()->LookAndFeel()->SetNativeStyle(true);
  // Without a theme for the edit there is no native look to check, so the rest is skipped; the
  // check above has already run by then.
  if (!OpenTheme(totEdit)) GTEST_SKIP() << "no visual styles";
  F.C->ShortRefreshContainer(false);
  EXPECT_TRUE(F.C->ViewInfo()->NativeStyle);
  EXPECT_FALSE(F.C->HasShadow());
  EXPECT_FALSE(F.C->ViewInfo()->Shadow);
  F.Shot("cxContainerNative.png");
}

TEST(cxContainer, UltraFlatAndOffice11Frames) {
  const struct {
    TcxLookAndFeelKind Kind;
    bool Hot;
    TColor Frame;
    const char* Name;
  } Cases[] = {
      {lfUltraFlat, false, clBtnShadow, "cxContainerUltraFlat.png"},
      {lfUltraFlat, true, clHighlight, "cxContainerUltraFlatHot.png"},
      {lfOffice11, false, clBtnShadow, "cxContainerOffice11.png"},
      {lfOffice11, true, dxOffice11SelectedBorderColor, "cxContainerOffice11Hot.png"},
  };
  // The refresh reads the real cursor: hold the mouse turn and keep the
  // cursor off the form, or a test beside this one can make it hot.
  nv::test::TForegroundTurn Turn;
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TContainerOnForm F;
    F.C->Style()->LookAndFeel()->SetKind(Case.Kind);
    // Focus elsewhere: only hot tracking highlights.
    F.FocusElsewhere();
    ASSERT_FALSE(F.C->Focused());
    // The form starts at 120, 120, so the screen corner is well clear of the container.
    SetCursorPos(0, 0);
    F.C->ShortRefreshContainer(false);
    // The hot state is produced from the point handed in, which lets the real cursor stay in the
    // corner.
    if (Case.Hot) F.C->CalculateViewInfo(TPoint{60, 30}, true);
    TcxContainerViewInfo* VI = F.C->ViewInfo();
    // Both kinds are drawn as a single line one pixel wide, although their style-level borders are
    // cbsUltraFlat and cbsOffice11. What sets the cases apart is the frame colour.
    EXPECT_EQ(VI->BorderStyle, cbsSingle);
    EXPECT_EQ(VI->BorderWidth, 1);
    EXPECT_EQ(VI->ContainerState.Contains(csHotTrack), Case.Hot);
    EXPECT_EQ(ColorToRGB(VI->BorderColor), ColorToRGB(Case.Frame));
    TOwned<TcxBitmap32> B(New<TcxBitmap32>(120, 60, true));
    B->cxCanvas()->FillRect(B->ClientRect(), clFuchsia);
    // The view info paints straight to the bitmap. Going through Shot would refresh from the real
    // cursor first and lose the hot state set above.
    VI->Paint(B->cxCanvas());
    lfart::SavePng(B.get(), Case.Name);
    // The frame line lies one pixel in, at x 1 and x 118 of a width of 120, not two as with the 3D
    // border.
    EXPECT_EQ(Px(B.get(), 1, 30), ColorToRGB(Case.Frame));
    EXPECT_EQ(Px(B.get(), 60, 1), ColorToRGB(Case.Frame));
    EXPECT_EQ(Px(B.get(), 118, 30), ColorToRGB(Case.Frame));
    EXPECT_EQ(Px(B.get(), 60, 30), ColorToRGB(clWindow));
    EXPECT_EQ(Px(B.get(), 0, 0), ColorToRGB(clFuchsia));  // the transparent border is left alone
  }
}

TEST(cxContainer, ColorFollowsTheNormalStyle) {
  TContainerOnForm F;
  // A colour set on the control is stored in its normal style, and the view info paints with it.
  F.C->SetColor(clRed);
  EXPECT_TRUE(F.C->Style()->AssignedValues().Contains(csvColor));
  EXPECT_EQ(F.C->Style()->Color(), clRed);
  EXPECT_EQ(F.C->ViewInfo()->BackgroundColor(), clRed);
  F.C->SetParentColor(true);
  F.Form->SetColor(clBlue);
  // Following the parent drops the style's own colour, yet the style still reads as clBlue, the
  // colour the control took from the form.
  EXPECT_FALSE(F.C->Style()->AssignedValues().Contains(csvColor));
  EXPECT_EQ(F.C->Color(), clBlue);
  EXPECT_EQ(F.C->Style()->Color(), clBlue);
  // A style colour reaches the control.
  F.C->Style()->SetColor(clLime);
  EXPECT_EQ(F.C->Color(), clLime);
}

TEST(cxContainer, FontFollowsTheNormalStyle) {
  TContainerOnForm F(true);
  // A size set on the style's font goes on to the container, where it ends ParentFont, and from
  // there to the inner control.
  F.C->Style()->Font()->SetSize(16);
  EXPECT_FALSE(F.C->ParentFont());
  EXPECT_EQ(F.C->Font()->Size(), 16);
  EXPECT_EQ(F.C->InnerControl()->Font()->Size(), 16);
  F.C->Style()->SetTextColor(clRed);
  F.C->ShortRefreshContainer(false);
  EXPECT_EQ(F.C->InnerControl()->Font()->Color(), clRed);
}

TEST(cxContainer, LongCaptionStillMakesTheWindow) {
  TOwned<TForm> Form(New<TForm>(Application));
  TcxContainer* C = New<TcxContainer>(Form.get());
  C->SetParent(Form.get());
  // 70000 is more than 16 bits can hold; a length cut to 16 bits would come out as 70000 - 65536 =
  // 4464.
  C->SetCaption(String(70000, u'x'));
  C->HandleNeeded();
  ASSERT_TRUE(C->HandleAllocated());
  EXPECT_EQ(GetWindowTextLengthW(C->Handle()), 70000);
}

TEST(cxContainer, SetFocusOnAHiddenContainerDoesNothing) {
  nv::test::TForegroundTurn Turn;  // shows windows that take the activation
  TContainerOnForm F(true);
  F.C->Hide();
  // Showing the form may already have moved the focus, so the count restarts here.
  F.C->FocusChanges = 0;
  // The message is sent directly, so it reaches the container even while it is hidden, and the
  // container itself has to ignore it. The same message after Show counts exactly once.
  F.C->Perform(WM_SETFOCUS, 0, 0);
  EXPECT_EQ(F.C->FocusChanges, 0);
  F.C->Show();
  F.C->Perform(WM_SETFOCUS, 0, 0);
  EXPECT_EQ(F.C->FocusChanges, 1);
}

TEST(cxContainer, ModuleRoutines) {
  TRect R{10, 10, 20, 20};
  // Only the named sides move, and they move outward: left 10 - 2 = 8 and bottom 20 + 2 = 22.
  ExtendRectByBorders(R, 2, {bLeft, bBottom});
  EXPECT_EQ(R, (TRect{8, 10, 20, 22}));
  // Here the named sides stay and the others move inward: top 10 + 1 = 11 and right 20 - 1 = 19.
  InflateRectByBorders(R, 1, {bLeft, bBottom});
  EXPECT_EQ(R, (TRect{8, 11, 19, 22}));
  EXPECT_EQ(GetContainerBorderColor(false, true), clBtnShadow);
  EXPECT_EQ(GetContainerBorderColor(true, false), clHighlight);
  EXPECT_EQ(GetWindowShadowRegion(nullptr, R, TRect{}, false, false, TRect{}), nullptr);
  EXPECT_EQ(GetWindowShadowRegion(nullptr, R, TRect{}, true, true, TRect{}), nullptr);
  // The frame between two rectangles, or the whole outer one.
  TOwned<TcxBitmap32> B(New<TcxBitmap32>(20, 20, true));
  B->cxCanvas()->FillRect(B->ClientRect(), clWhite);
  InternalFillRect(B->cxCanvas(), TRect{0, 0, 20, 20}, TRect{5, 5, 15, 15}, clRed);
  EXPECT_EQ(Px(B.get(), 2, 10), ColorToRGB(clRed));
  EXPECT_EQ(Px(B.get(), 10, 17), ColorToRGB(clRed));
  EXPECT_EQ(Px(B.get(), 10, 10), ColorToRGB(clWhite));
  InternalFillRect(B->cxCanvas(), TRect{0, 0, 20, 20}, TRect{}, clBlue);
  EXPECT_EQ(Px(B.get(), 10, 10), ColorToRGB(clBlue));
}

TEST(cxContainer, HotTrackingFollowsTheMouse) {
  nv::test::TForegroundTurn Turn;
  TContainerOnForm F;
  F.FocusElsewhere();
  SetCursorPos(0, 0);
  Pump(10);
  // The message carries its own point, so the container turns hot while the real cursor is still
  // in the corner.
  F.C->Perform(WM_MOUSEMOVE, 0, MAKELPARAM(60, 30));
  EXPECT_TRUE(F.C->ViewInfo()->ContainerState.Contains(csHotTrack));
  EXPECT_EQ(F.C->ViewInfo()->HotState, chsSelected);
  EXPECT_EQ(F.C->GetActiveStyle(), F.C->Styles()->StyleHot());
  EXPECT_TRUE(F.C->IsMouseTracking());
  // The tracker reports the mouse gone (it is at the screen's corner).
  F.C->TrackingCaller()->MouseLeave();
  EXPECT_FALSE(F.C->IsMouseTracking());
  EXPECT_FALSE(F.C->ViewInfo()->ContainerState.Contains(csHotTrack));
  EXPECT_EQ(F.C->GetActiveStyle(), F.C->Style());
  // A pressed button is no hover.
  F.C->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(60, 30));
  EXPECT_FALSE(F.C->ViewInfo()->ContainerState.Contains(csHotTrack));
}

TEST(cxContainer, PaintedBarsFollowTheInnerControlsSystemBars) {
  nv::test::TForegroundTurn Turn;  // shows windows that take the activation
  TOwned<TForm> Form(New<TForm>(Application));
  Form->SetBounds(100, 100, 300, 300);
  TBarsContainer* C = New<TBarsContainer>(Form.get());
  C->SetBounds(10, 10, 150, 120);
  C->SetParent(Form.get());
  TListBox* L = New<TListBox>(Form.get());
  L->SetParent(C);
  C->SetInnerControl(L);
  // Fifty items are far more than fit in the container's 120 pixels, which gives the list a
  // vertical system bar, while the short texts need no horizontal one.
  for (Integer I = 0; I < 50; ++I) L->Items()->Add(u"item");
  Form->Show();
  C->HandleNeeded();
  C->ShortRefreshContainer(false);
  Pump(30);
  IcxControlScrollBar* V = C->GetVScrollBar();
  IcxControlScrollBar* H = C->GetHScrollBar();
  ASSERT_TRUE(V && H);
  // The list's vertical bar is on screen: the painted one lies over it.
  SCROLLBARINFO Info{};
  ASSERT_TRUE(C->GetScrollBarInfo(Info, sbVertical));
  C->AdjustScrollBarPosition(V);
  EXPECT_TRUE(V->GetVisible());
  // The system reports the bar in screen coordinates and the painted bar's bounds are relative to
  // the container, so the corner is converted before comparing. The width needs no conversion.
  const TPoint TopLeft = C->ScreenToClient(TPoint{Info.rcScrollBar.left, Info.rcScrollBar.top});
  EXPECT_EQ(V->GetBoundsRect().Left, TopLeft.X);
  EXPECT_EQ(V->GetBoundsRect().Top, TopLeft.Y);
  EXPECT_EQ(RectWidth(V->GetBoundsRect()), Info.rcScrollBar.right - Info.rcScrollBar.left);
  // The horizontal one is reported invisible: the painted bar hides.
  C->SetScrollBarVisible(H, true);
  C->AdjustScrollBarPosition(H);
  EXPECT_FALSE(H->GetVisible());
}

namespace {
// A component that stores one base style, as the edit style controllers do.
class TStyleHolder : public TComponent {
  NV_CLASS(TStyleHolder, TComponent)
 public:
  void Create(TComponent* AOwner) override {
    inherited::Create(AOwner);
    // Direct access is off, so this style keeps track of which values are assigned, and the stored
    // form depends on that.
    FStyle = ClassOf<TcxContainerStyle>().Create(this, false);
  }
  void Destroy() override {
    // The style is freed before the inherited Destroy takes the component apart.
    FreeAndNil(FStyle);
    inherited::Destroy();
  }
  TcxContainerStyle* Style() const { return FStyle; }
  // The values are copied into the style already held, so the caller keeps ownership of the one
  // passed in and FStyle never changes hands.
  void SetStyle(TcxContainerStyle* Value) { FStyle->Assign(Value); }
  // Publishing the property is what brings the style into the component's stored text.
  static void Published(TPropertyTable& P) { P.Property(u"Style", &TStyleHolder::Style, &TStyleHolder::SetStyle); }

 private:
  TcxContainerStyle* FStyle = nullptr;
};
}  // namespace

TEST(cxContainerStyle, StoredFormKeepsAssignedValuesAndTheFontFlag) {
  RegisterClass(TStyleHolder::StaticClass());
  TOwned<TStyleHolder> H(New<TStyleHolder>(nullptr));
  H->SetName(u"Holder");
  H->Style()->Font()->SetSize(12);
  H->Style()->SetColor(clRed);
  const String Text = ComponentToText(H.get());
  EXPECT_NE(Text.find(u"IsFontAssigned = True"), String::npos) << UTF8Encode(Text);
  EXPECT_NE(Text.find(u"Color = clRed"), String::npos) << UTF8Encode(Text);
  // Values that were not assigned are left out of the text, and so is the set of assigned values
  // itself. On reading, the set has to be rebuilt: csvColor from the stored colour, csvFont from
  // the IsFontAssigned flag.
  EXPECT_EQ(Text.find(u"BorderColor"), String::npos) << UTF8Encode(Text);
  EXPECT_EQ(Text.find(u"AssignedValues"), String::npos) << UTF8Encode(Text);
  TOwned<TStyleHolder> Back(New<TStyleHolder>(nullptr));
  ReadComponentText(Text, Back.get());
  EXPECT_EQ(Back->Style()->AssignedValues(), (TcxContainerStyleValues{csvColor, csvFont}));
  EXPECT_EQ(Back->Style()->Font()->Size(), 12);
  EXPECT_EQ(Back->Style()->Color(), clRed);
}

TEST(cxContainer, KeysGoToTheInnerControlWhichTakesTheContainersTabPlace) {
  nv::test::TForegroundTurn Turn;  // shows windows that take the activation
  TOwned<TForm> Form(New<TForm>(Application));
  TcxContainer* C = New<TcxContainer>(Form.get());
  C->SetParent(Form.get());
  TEdit* E = New<TEdit>(Form.get());
  E->SetParent(C);
  C->SetInnerControl(E);
  Form->Show();
  C->HandleNeeded();
  Pump(20);
  // The character is sent to the container and must turn up in the edit.
  C->Perform(WM_CHAR, u'z', 0);
  EXPECT_EQ(E->Text(), u"z");
  Form->SetActiveControl(E);
  std::vector<TWinControl*> List;
  Form->GetTabOrderList(List);
  // The container leaves the tab order and the edit appears in it once, so the pair is a single
  // tab stop.
  EXPECT_EQ(std::count(List.begin(), List.end(), static_cast<TWinControl*>(C)), 0);
  EXPECT_EQ(std::count(List.begin(), List.end(), static_cast<TWinControl*>(E)), 1);
  // The inner control freed first leaves no dangling link.
  E->Free();
  EXPECT_EQ(C->InnerControl(), nullptr);
  EXPECT_EQ(C->ActiveControl(), C);
}

TEST(cxContainer, LocksCountDownOnlyToZero) {
  TContainerOnForm F;
  // An unlock at zero must leave the count at 0. Two locks then give 2 and one unlock gives 1,
  // still locked. Had the count gone to -1, the same calls would end at 0 and the check below
  // would fail.
  F.C->LockPopupMenu(false);
  EXPECT_FALSE(F.C->IsPopupMenuLocked());
  F.C->LockPopupMenu(true);
  F.C->LockPopupMenu(true);
  F.C->LockPopupMenu(false);
  EXPECT_TRUE(F.C->IsPopupMenuLocked());
  bool Handled = false;
  // The point -1, -1 is how Windows marks a menu asked for from the keyboard. Setting Handled
  // keeps the default menu from opening.
  F.C->DoContextPopup(TPoint{-1, -1}, Handled);
  EXPECT_TRUE(Handled);  // no menu while locked
  F.C->LockPopupMenu(false);
  EXPECT_FALSE(F.C->IsPopupMenuLocked());
  F.C->LockAlignControls(true);
  EXPECT_TRUE(F.C->IsAlignControlsLocked());
  F.C->LockAlignControls(false);
  F.C->LockAlignControls(false);
  EXPECT_FALSE(F.C->IsAlignControlsLocked());
}

namespace {
// The using declaration makes ChangeScale callable from the test.
class TScalingController : public TcxStyleController {
  NV_CLASS(TScalingController, TcxStyleController)
 public:
  using TcxStyleController::ChangeScale;
};
}  // namespace

TEST(cxContainerStyle, ControllerScalesAssignedFontsOnce) {
  TOwned<TScalingController> A(New<TScalingController>(nullptr));
  // State styles hand out the normal style's font, so scaling once per style would scale the same
  // font again. One pass gives -20 * 3 / 2 = -30; a second would give -45.
  A->Style()->Font()->SetHeight(-20);
  A->GetInternalStyle(csActive)->SetColor(clRed);
  A->ChangeScale(3, 2);
  EXPECT_EQ(A->Style()->Font()->Height(), -30);
}

TEST(cxContainer, StylesLookAndFeelInnerGesturesAndCursor) {
  TContainerOnForm F(true);
  // The cast goes through TObject, so the interface has to be found on the object at run time. It
  // answers with the normal style's look-and-feel, not the container's own object that follows it.
  auto* Container = dynamic_cast<IcxLookAndFeelContainer*>(static_cast<TObject*>(F.C));
  ASSERT_NE(Container, nullptr);
  EXPECT_EQ(Container->GetLookAndFeelValue(), F.C->Style()->LookAndFeel());
  EXPECT_NE(Container->GetLookAndFeelValue(), F.C->LookAndFeel());
  EXPECT_FALSE(F.C->AllowAutoDragAndDropAtDesignTime(0, 0, TShiftState{}));
  // The inner control's window takes gestures only when the container says so.
  const HWND Inner = F.C->InnerControl()->Handle();
  EXPECT_TRUE(F.C->IsGestureTarget(F.C->Handle()));
  EXPECT_FALSE(F.C->IsGestureTarget(Inner));
  F.C->InnerGestures = true;
  EXPECT_TRUE(F.C->IsGestureTarget(Inner));
  // The inner control takes the container's cursor.
  F.C->SetCursor(crHandPoint);
  EXPECT_EQ(F.C->InnerControl()->Cursor(), crHandPoint);
}

// The skin painter under Wine: registration of the built-in skins and the
// user skin at start-up, loading on first use, details, GDI+ missing,
// stopping without a manager, a missing resource, the user skin's refresh,
// the shared helpers and the default colours; a contact sheet of the core's
// painted parts under artefacts/skins.
#include "cxGraphicsWin.h"
#include "GraphicsTestSupport.h"
#include "PngArtefact.h"
#include "WinServicesTestSupport.h"
#include "cxLookAndFeels.h"
#include "dxLookAndFeelModules.h"
#include "dxSkinsModules.h"

#include <set>

using gxtest::PixelAt;
using gxtest::Surface;

namespace {

// The 45 built-in skins, in no special order, since they are compared as a set. A skin added here
// also changes the count of 46, these and the user skin, that several tests check.
const char16_t* const SkinNames[] = {
    u"Black", u"Blue", u"Blueprint", u"Caramel", u"Coffee", u"Darkroom", u"DarkSide", u"StudioDarkStyle",
    u"StudioStyle", u"Foggy", u"GlassOceans", u"HighContrast", u"iMaginary", u"Lilian", u"LiquidSky",
    u"LondonLiquidSky", u"McSkin", u"Metropolis", u"MetropolisDark", u"MoneyTwins", u"Office2007Black",
    u"Office2007Blue", u"Office2007Green", u"Office2007Pink", u"Office2007Silver", u"Office2010Black",
    u"Office2010Blue", u"Office2010Silver", u"Office2013DarkGray", u"Office2013LightGray", u"Office2013White",
    u"Pumpkin", u"Seven", u"SevenClassic", u"Sharp", u"SharpPlus", u"Silver", u"Springtime", u"Stardust",
    u"Summer2008", u"TheAsphaltWorld", u"Valentine", u"VS2010", u"Whiteprint", u"Xmas2008Blue"};

// The handle of the running program, which the painters take as the module that holds their skin
// resources.
NativeUInt Program() { return NativeUInt(GetModuleHandleW(nullptr)); }

// A painter of its own, never registered.
TOwned<TdxSkinLookAndFeelPainter> OwnPainter(const String& AResName) {
  // The painter reads nothing yet; its skin loads on the first call that needs it, as
  // FirstColourQueryOrPainterDataLoads shows.
  return TOwned<TdxSkinLookAndFeelPainter>(New<TdxSkinLookAndFeelPainter>(AResName, Program()));
}

// A painter over a skin made by the test (no resource).
TOwned<TdxSkinLookAndFeelPainter> PainterOver(TdxSkin* ASkin) {
  // GetSkinInfo creates the painter's info, and SetSkin then puts the test's skin into it. Callers
  // pass a new TdxSkin and do not free it themselves, so do not pass one that has another owner.
  TOwned<TdxSkinLookAndFeelPainter> P = OwnPainter(String());
  P->GetSkinInfo()->SetSkin(ASkin);
  return P;
}

std::vector<TdxSkinLookAndFeelPainter*> RegisteredSkinPainters() {
  std::vector<TdxSkinLookAndFeelPainter*> Result;
  // Painters of other classes fail the cast and are left out. The list is a snapshot of pointers
  // the caller does not own: stopping the skin modules takes these painters out of the manager, so
  // the tests call this again after a restart.
  for (Integer I = 0; I < cxLookAndFeelPaintersManager->Count(); ++I)
    if (auto* P = dynamic_cast<TdxSkinLookAndFeelPainter*>(cxLookAndFeelPaintersManager->Items(I)))
      Result.push_back(P);
  return Result;
}

class SkinPainterTest : public wstest::WinServicesTest {};

TEST_F(SkinPainterTest, StartRegistersEverySkinByNameWithoutReadingIt) {
  std::vector<TdxSkinLookAndFeelPainter*> Painters = RegisteredSkinPainters();
  std::set<String> Names;
  for (TdxSkinLookAndFeelPainter* P : Painters) {
    Names.insert(P->LookAndFeelName());
    // Registering must not load anything: loading would create the skin info, and a details query
    // would leave a cache. A colour query on one of these painters before this point would already
    // break the check.
    EXPECT_FALSE(P->IsSkinInfoCreated()) << UTF8Encode(P->LookAndFeelName());
    EXPECT_FALSE(P->HasCachedDetails()) << UTF8Encode(P->LookAndFeelName());
    EXPECT_EQ(P->LookAndFeelStyle(), lfsSkin);
  }
  // Comparing sets ignores the order but would hide a skin registered twice, which the count of 46
  // then catches.
  std::set<String> Expected(std::begin(SkinNames), std::end(SkinNames));
  Expected.insert(u"UserSkin");
  EXPECT_EQ(Names, Expected);
  EXPECT_EQ(Painters.size(), 46u);
  // Each name must be strictly less than the next, so the manager is sorted and holds no two equal
  // names. The loop covers all painters, not just the skins. This comparison minds case, while the
  // lookup by name further down does not.
  for (Integer I = 1; I < cxLookAndFeelPaintersManager->Count(); ++I)
    EXPECT_LT(AnsiCompareStr(cxLookAndFeelPaintersManager->Items(I - 1)->LookAndFeelName(),
                             cxLookAndFeelPaintersManager->Items(I)->LookAndFeelName()),
              0);
  TcxCustomLookAndFeelPainter* User = cxLookAndFeelPaintersManager->GetPainter(u"UserSkin");
  ASSERT_NE(User, nullptr);
  EXPECT_TRUE(User->IsInternalPainter());
  EXPECT_FALSE(cxLookAndFeelPaintersManager->GetPainter(u"Black")->IsInternalPainter());
  // Names compare without case and finding one loads nothing.
  auto* Black = dynamic_cast<TdxSkinLookAndFeelPainter*>(cxLookAndFeelPaintersManager->GetPainter(u"black"));
  ASSERT_NE(Black, nullptr);
  EXPECT_EQ(Black->LookAndFeelName(), u"Black");
  EXPECT_FALSE(Black->IsSkinInfoCreated());
  EXPECT_TRUE(wstest::Exceptions().empty());
}

TEST_F(SkinPainterTest, FirstColourQueryOrPainterDataLoads) {
  TOwned<TdxSkinLookAndFeelPainter> P = OwnPainter(u"Black");
  EXPECT_FALSE(P->IsSkinInfoCreated());
  // The style is known without the skin, so asking for it must leave the info uncreated. The
  // colour query after it is the first call that needs the skin.
  EXPECT_EQ(P->LookAndFeelStyle(), lfsSkin);
  EXPECT_FALSE(P->IsSkinInfoCreated());
  const TColor Content = P->DefaultContentColor();
  ASSERT_TRUE(P->IsSkinInfoCreated());
  TdxSkin* Skin = P->GetSkinInfo()->Skin();
  ASSERT_NE(Skin, nullptr);
  EXPECT_EQ(Skin->Name(), u"Black");
  // The answer has to be the loaded skin's own colour and not the inherited one that a failed load
  // falls back to.
  EXPECT_EQ(Content, P->GetSkinInfo()->ContentColor->Value());
  EXPECT_TRUE(P->SkinLoadError().empty());

  // The second way in: GetPainterData loads as well and hands out the info object itself, the same
  // one that GetSkinInfo returns.
  TOwned<TdxSkinLookAndFeelPainter> Q = OwnPainter(u"iMaginary");
  TObject* Data = nullptr;
  EXPECT_TRUE(Q->GetPainterData(Data));
  EXPECT_EQ(Data, Q->GetSkinInfo());
  ASSERT_NE(Q->GetSkinInfo()->Skin(), nullptr);
  EXPECT_FALSE(Q->GetSkinInfo()->Skin()->HasMissingElements());
}

TEST_F(SkinPainterTest, DetailsBeforeAndAfterLoading) {
  TOwned<TdxSkinLookAndFeelPainter> P = OwnPainter(u"Seven");
  TdxSkinDetails* Before = nullptr;
  // Before loading, the details are read on their own and kept in a cache, so a skin's name and
  // display name can be shown without creating its info.
  ASSERT_TRUE(P->GetPainterDetails(Before));
  EXPECT_EQ(Before->Name(), u"Seven");
  EXPECT_FALSE(Before->DisplayName().empty());
  EXPECT_FALSE(P->IsSkinInfoCreated());
  EXPECT_TRUE(P->HasCachedDetails());
  // Creating the info drops the cache, since the loaded skin has details of its own, and later
  // queries return those. Before is not used past this line, because the cache it came from is
  // gone.
  P->GetSkinInfo();
  EXPECT_FALSE(P->HasCachedDetails());
  TdxSkinDetails* After = nullptr;
  ASSERT_TRUE(P->GetPainterDetails(After));
  EXPECT_EQ(After, P->GetSkinInfo()->Skin()->Details());
  EXPECT_EQ(After->Name(), u"Seven");
}

TEST_F(SkinPainterTest, WithoutGdiPlusNothingRegisters) {
  dxStopModules(dxSkinsModules());
  EXPECT_TRUE(RegisteredSkinPainters().empty());
  // The hook is swapped only while the modules are stopped, so that the next start sees it.
  dxSkinsCheckGdiPlus = [] { return false; };
  dxStartModules(dxSkinsModules());
  // The count is kept in a local, and the modules are restarted before it is checked, so the skins
  // are registered again by then. Setting the hook to nullptr brings back the usual check, as the
  // 46 painters afterwards show.
  const size_t Count = RegisteredSkinPainters().size();
  dxStopModules(dxSkinsModules());
  dxSkinsCheckGdiPlus = nullptr;
  dxStartModules(dxSkinsModules());
  EXPECT_EQ(Count, 0u);
  EXPECT_EQ(RegisteredSkinPainters().size(), 46u);
  EXPECT_TRUE(wstest::Exceptions().empty());
}

TEST_F(SkinPainterTest, StoppingAfterTheManagerIsGoneIsSilent) {
  // The manager goes first here, so the skins find a null pointer where they would take their
  // painters out. Their stop has to cope with that without raising.
  dxStopModules(dxLookAndFeelModules());
  ASSERT_EQ(cxLookAndFeelPaintersManager, nullptr);
  EXPECT_NO_THROW(dxStopModules(dxSkinsModules()));
  EXPECT_EQ(cxLookAndFeelPaintersManager, nullptr);
  // The look-and-feel modules start first, as they bring back the manager that the skins register
  // with.
  dxStartModules(dxLookAndFeelModules());
  dxStartModules(dxSkinsModules());
  EXPECT_EQ(RegisteredSkinPainters().size(), 46u);
  EXPECT_TRUE(wstest::Exceptions().empty());
}

// A resource that is not there: every call falls back, nothing raises, and
// the reason is kept.
TEST_F(SkinPainterTest, MissingResourceFallsBackInEveryCall) {
  TOwned<TdxSkinLookAndFeelPainter> P = OwnPainter(u"NoSuchSkin");
  // A plain painter of the inherited class supplies the expected answers.
  TOwned<TcxOffice11LookAndFeelPainter> Base(New<TcxOffice11LookAndFeelPainter>());
  TdxSkinDetails* Details = nullptr;
  EXPECT_FALSE(P->GetPainterDetails(Details));
  EXPECT_EQ(P->DefaultContentColor(), Base->DefaultContentColor());
  EXPECT_EQ(P->DefaultHeaderColor(), Base->DefaultHeaderColor());
  EXPECT_EQ(P->DefaultSchedulerContentColor(3), Base->DefaultSchedulerContentColor(3));
  // The reason is recorded by the failed load, which the queries above set off, so it is checked
  // only now.
  EXPECT_FALSE(P->SkinLoadError().empty());
  EXPECT_EQ(P->GetSkinInfo()->Skin(), nullptr);
  EXPECT_EQ(P->GetSkinInfo()->CheckboxElement, nullptr);
  EXPECT_EQ(P->LookAndFeelName(), u"NoSuchSkin");
  TObject* Data = nullptr;
  // The info exists even without a skin, so this still succeeds. Code that takes the info from
  // here has to check Skin() and the elements for null, as both are null after a failed load.
  EXPECT_TRUE(P->GetPainterData(Data));
  TRect R{10, 10, 30, 30};
  P->EditButtonAdjustRect(R, cxbpLeft);
  EXPECT_EQ(R, (TRect{10, 10, 30, 30}));
  TOwned<TcxBitmap32> B = Surface(20, 20, clWhite);
  TOwned<TcxBitmap32> BaseB = Surface(20, 20, clWhite);
  // Both bitmaps start out white and get the same call, so equal pixels mean that the result is
  // what the inherited painter gives.
  P->DrawWindowContent(B->cxCanvas(), TRect{0, 0, 20, 20});
  Base->DrawWindowContent(BaseB->cxCanvas(), TRect{0, 0, 20, 20});
  EXPECT_EQ(PixelAt(B.get(), 5, 5), PixelAt(BaseB.get(), 5, 5));
  EXPECT_TRUE(wstest::Exceptions().empty());
}

class TChangeCounter : public TObject {
  NV_CLASS(TChangeCounter, TObject)
 public:
  Integer Changes = 0;
  // The parameters follow TcxLookAndFeelChangedEvent, which binds an object and a method. Only the
  // number of calls matters, so both arguments are ignored.
  void Changed(TcxLookAndFeel*, TcxLookAndFeelValues) { ++Changes; }
};

TEST_F(SkinPainterTest, UserSkinChangeRefreshesTheRoot) {
  auto* User = dynamic_cast<TdxSkinLookAndFeelPainter*>(cxLookAndFeelPaintersManager->GetPainter(u"UserSkin"));
  ASSERT_NE(User, nullptr);
  TdxSkin* Skin = User->GetSkinInfo()->Skin();
  ASSERT_NE(Skin, nullptr);
  EXPECT_TRUE(User->GetSkinInfo()->Is<TdxSkinUserLookAndFeelPainterInfo>());
  TOwned<TChangeCounter> Counter(New<TChangeCounter>());
  TcxLookAndFeel* Root = RootLookAndFeel();
  const TcxLookAndFeelChangedEvent Saved = Root->OnChanged;
  // The event is given a raw pointer to Counter, so the saved handler has to be back in place
  // before Counter is destroyed at the end of the test. Otherwise the next change of the root
  // would call into a freed object.
  Root->OnChanged = TcxLookAndFeelChangedEvent(Counter.get(), &TChangeCounter::Changed);
  Skin->AddColor(u"UserProbeColor", clRed);
  Root->OnChanged = Saved;
  // At least one call is asked for, so the test does not depend on how many notifications a single
  // change sends.
  EXPECT_GE(Counter->Changes, 1);
  ASSERT_NE(User->GetSkinInfo()->Skin()->GetColorByName(u"UserProbeColor"), nullptr);
}

TEST_F(SkinPainterTest, SharedHelpers) {
  TdxSkin* Skin = New<TdxSkin>(String(u"Merge"));
  // MergeBorders makes an editor button cover the edit's border: it grows by one pixel at the top,
  // at the bottom and on its outer side. From 10, 10, 30, 30 the left button becomes 9, 9, 30, 31
  // and the right one 10, 9, 31, 31, so the inner side stays put.
  Skin->AddGroup(u"Editors")->AddElement(u"EditorButton")->AddPropertyBool(u"MergeBorders", true);
  TOwned<TdxSkinLookAndFeelPainter> P = PainterOver(Skin);
  struct TCase {
    TcxEditBtnPosition Position;
    TRect Expected;
  };
  for (const TCase& C : {TCase{cxbpLeft, {9, 9, 30, 31}}, TCase{cxbpRight, {10, 9, 31, 31}}}) {
    TRect R{10, 10, 30, 30};
    P->EditButtonAdjustRect(R, C.Position);
    EXPECT_EQ(R, C.Expected);
  }
  // Without the EditorButton element there is no property to read, and the rectangle stays as it
  // was.
  TOwned<TdxSkinLookAndFeelPainter> Plain = PainterOver(New<TdxSkin>(String(u"Plain")));
  TRect R{10, 10, 30, 30};
  Plain->EditButtonAdjustRect(R, cxbpLeft);
  EXPECT_EQ(R, (TRect{10, 10, 30, 30}));

  // The second rectangle holds the amounts to grow by, and the set names the sides to leave alone.
  // Right and bottom become 20 + 3 and 20 + 4. Left and top stay 10 when the set names them, and
  // become 10 - 1 and 10 - 2 when it is empty.
  EXPECT_EQ(cxRectExclude(TRect{10, 10, 20, 20}, TRect{1, 2, 3, 4}, {bLeft, bTop}), (TRect{10, 10, 23, 24}));
  EXPECT_EQ(cxRectExclude(TRect{10, 10, 20, 20}, TRect{1, 2, 3, 4}, {}), (TRect{9, 8, 23, 24}));

  TOwned<TcxBitmap32> B(New<TcxBitmap32>(2, 1, true));
  TRGBColors Colors(2);
  // TRGBQuad lists blue first, so this pixel has red 90, green 60 and blue 30, and the next one is
  // a nearly transparent red. Disabling turns the first into a grey, with three equal channels,
  // and keeps the alpha of both, 255 and 10.
  Colors[0] = TRGBQuad{30, 60, 90, 255};
  Colors[1] = TRGBQuad{0, 0, 250, 10};
  B->SetBitmapColors(Colors);
  dxSkinElementMakeDisable(B.get());
  B->GetBitmapColors(Colors);
  EXPECT_EQ(Colors[0].rgbBlue, 138);
  EXPECT_EQ(Colors[0].rgbGreen, 138);
  EXPECT_EQ(Colors[0].rgbRed, 138);
  EXPECT_EQ(Colors[0].rgbReserved, 255);
  EXPECT_EQ(Colors[1].rgbRed, 54);
  EXPECT_EQ(Colors[1].rgbReserved, 10);

  EXPECT_EQ(ButtonStateToSkinState(cxbsDefault), esActive);
  EXPECT_EQ(ButtonStateToSkinState(cxbsDisabled), esDisabled);
  EXPECT_EQ(BreadcrumbButtonStateToElementState(dxbcbsFocused), esFocused);
  // One state gathers flags to show which of them wins: focus alone looks hot, pressed beats
  // focus, and a missing Enabled beats both although their flags are still set.
  TdxGalleryItemViewState G;
  G.Enabled = true;
  G.Focused = true;
  EXPECT_EQ(TdxSkinLookAndFeelPainter::GalleryStateToButtonState(G), cxbsHot);
  G.Pressed = true;
  EXPECT_EQ(TdxSkinLookAndFeelPainter::GalleryStateToButtonState(G), cxbsPressed);
  G.Enabled = false;
  EXPECT_EQ(TdxSkinLookAndFeelPainter::GalleryStateToButtonState(G), cxbsDisabled);
}

// The four kinds of colour source over one small skin.
TEST_F(SkinPainterTest, ColourSources) {
  TdxSkin* Skin = New<TdxSkin>(String(u"Colours"));
  // Neither clNone nor clDefault counts as a valid colour. They are placed so that some kinds of
  // source reject them and others pass them on, which is how the cases below tell the kinds apart.
  Skin->AddColor(u"ContentColor", clNone);
  Skin->AddColor(u"SelectionColor", clDefault);
  TdxSkinControlGroup* Editors = Skin->AddGroup(u"Editors");
  Editors->AddPropertyColor(u"BackgroundColor", 0x00102030);
  Editors->AddPropertyColor(u"HyperLinkTextColor", 0x00405060);
  TdxSkinControlGroup* Scheduler = Skin->AddGroup(u"Scheduler");
  // The names run from ResourceColor01 to ResourceColor12, always with two digits, and the red
  // value repeats the number. Resource 13 leaves remainder 1 and takes the second colour, RGB(2,
  // 0, 0). Resource -1 has to count as 11 and take the twelfth, although -1 % 12 is -1 in C++.
  for (Integer I = 1; I <= 12; ++I)
    Scheduler->AddPropertyColor(String(u"ResourceColor") + (I < 10 ? u"0" : u"") + IntToStr(I), RGB(I, 0, 0));
  TdxSkinElement* Ruler = Scheduler->AddElement(u"Ruler");
  Ruler->SetColor(clDefault);
  Ruler->SetTextColor(0x00010203);
  TdxSkinElement* Header = Skin->AddGroup(u"Common")->AddElement(u"Header");
  Header->SetColor(clNone);
  TOwned<TdxSkinLookAndFeelPainter> P = PainterOver(Skin);
  // The inherited answers, as the painter itself would reach them.
  TcxOffice11LookAndFeelPainter* Base = P.get();

  struct TCase {
    const char* Name;
    TColor Actual, Expected;
  };
  // The qualified calls run the inherited method on P itself, so a virtual method called from
  // inside it still gets the skin's answer, which a separate base painter would not give. All
  // values are taken while this table is built, before ResourceColor01 is changed further down.
  const TCase Cases[] = {
      // V: only a valid colour counts.
      {"V content", P->DefaultContentColor(), Base->TcxOffice11LookAndFeelPainter::DefaultContentColor()},
      {"V hyperlink", P->DefaultHyperlinkTextColor(), 0x00405060},
      {"V preview", P->DefaultPreviewTextColor(), 0x00405060},
      // P: any value the skin has.
      {"P scheduler background", P->DefaultSchedulerBackgroundColor(), clNone},
      {"P selection", P->DefaultSelectionColor(), clDefault},
      {"P border, absent", P->DefaultSchedulerBorderColor(), Base->TcxOffice11LookAndFeelPainter::DefaultSchedulerBorderColor()},
      // E: the element's colour whatever it is.
      {"E header", P->DefaultHeaderColor(), clNone},
      {"E grid line of a blank element", P->DefaultGridLineColor(), clDefault},
      // EV: only a valid element colour.
      {"EV ruler", P->DefaultSchedulerTimeRulerColor(), Base->TcxOffice11LookAndFeelPainter::DefaultSchedulerTimeRulerColor()},
      {"EV ruler text", P->DefaultSchedulerTimeRulerTextColor(), 0x00010203},
      // Editor states fall back to the normal state, or inherited.
      {"read-only background", P->DefaultEditorBackgroundColorEx(esckReadOnly), 0x00102030},
      {"inactive background", P->DefaultEditorBackgroundColorEx(esckInactive), 0x00102030},
      {"disabled background", P->DefaultEditorBackgroundColorEx(esckDisabled),
       Base->TcxOffice11LookAndFeelPainter::DefaultEditorBackgroundColorEx(esckDisabled)},
      // Resource numbers wrap into the twelve colours, negative ones too.
      {"resource 13", P->DefaultSchedulerContentColor(13), RGB(2, 0, 0)},
      {"resource -1", P->DefaultSchedulerContentColor(-1), RGB(12, 0, 0)},
      {"resource -12", P->DefaultSchedulerContentColor(-12), RGB(1, 0, 0)},
      {"separator 2", P->DefaultDateNavigatorSeparator2Color(), clNone},
  };
  for (const TCase& C : Cases) EXPECT_EQ(C.Actual, C.Expected) << C.Name;

  // The unused part of the year view is a darker first resource colour, at 85 percent for true and
  // 80 percent for false. So 200 becomes 170 or 160, 100 becomes 85 or 80, and 40 becomes 34 or
  // 32.
  Scheduler->GetPropertyByName(u"ResourceColor01")->As<TdxSkinColor>()->SetValue(RGB(200, 100, 40));
  EXPECT_EQ(P->DefaultSchedulerYearViewUnusedContentColor(true), RGB(170, 85, 34));
  EXPECT_EQ(P->DefaultSchedulerYearViewUnusedContentColor(false), RGB(160, 80, 32));
}

// A blank form content (no colour) leaves the window content to the
// inherited painter instead of painting with whatever brush is current.
TEST_F(SkinPainterTest, WindowContentNeedsARealColour) {
  TOwned<TdxSkinLookAndFeelPainter> P = PainterOver(New<TdxSkin>(String(u"Blank")));
  // A loaded skin that lacks an element gets a blank one in its place, so the pointer is not null
  // and the colour has to tell whether there is anything to paint.
  ASSERT_NE(P->GetSkinInfo()->FormContent, nullptr);
  TOwned<TcxOffice11LookAndFeelPainter> Base(New<TcxOffice11LookAndFeelPainter>());
  TOwned<TcxBitmap32> B = Surface(10, 10, clWhite);
  TOwned<TcxBitmap32> BaseB = Surface(10, 10, clWhite);
  // Painting with the current brush would leave lime pixels, which the comparison with the
  // inherited painter's bitmap would show.
  B->cxCanvas()->SetBrushColor(clLime);
  P->DrawWindowContent(B->cxCanvas(), TRect{0, 0, 10, 10});
  Base->DrawWindowContent(BaseB->cxCanvas(), TRect{0, 0, 10, 10});
  EXPECT_EQ(PixelAt(B.get(), 4, 4), PixelAt(BaseB.get(), 4, 4));
  // A real colour on the same element is enough to switch the painting over to the skin; the info
  // is not created anew.
  P->GetSkinInfo()->FormContent->SetColor(clNavy);
  P->DrawWindowContent(B->cxCanvas(), TRect{0, 0, 10, 10});
  EXPECT_EQ(PixelAt(B.get(), 4, 4), TColor(clNavy));
}

// The core's painted parts for three skins, and a blank element's red cross.
TEST_F(SkinPainterTest, ContactSheet) {
  const char16_t* const Skins[] = {u"Black", u"Office2010Blue", u"Seven"};
  // Three rows for the skins and a fourth for the blank one make the sheet 280 high. Within a row
  // X runs from 4 to 552, and the last parts are 80 wide, so they end at 632 of the 720 pixels.
  constexpr Integer Row = 70, Width = 720;
  TOwned<TcxBitmap32> Sheet = Surface(Width, Row * 4, clWhite);
  TcxCanvas* C = Sheet->cxCanvas();
  Integer Y = 0;
  for (const char16_t* Name : Skins) {
    TOwned<TdxSkinLookAndFeelPainter> P = OwnPainter(Name);
    TdxSkinLookAndFeelPainterInfo* Info = P->GetSkinInfo();
    // Element fields such as CheckboxElement are null when the skin did not load, so the test
    // stops here before using them.
    ASSERT_NE(Info->Skin(), nullptr) << UTF8Encode(Name);
    P->DrawWindowContent(C, TRect{0, Y, Width, Y + Row});
    Integer X = 4;
    for (TcxButtonState S : {cxbsNormal, cxbsHot, cxbsPressed, cxbsDisabled, cxbsDefault}) {
      EXPECT_TRUE(P->DrawSkinElement(Info->ButtonElements, C, TRect{X, Y + 6, X + 56, Y + 30}, ButtonStateToSkinState(S)));
      X += 60;
    }
    // A group box frame with its caption and the caption's text field.
    const TRect Box{X, Y + 4, X + 110, Y + 64};
    P->DrawSkinElement(Info->GroupBoxElements[cxgpTop], C, Box);
    P->DrawGroupCaption(C, TRect{Box.Left, Box.Top, Box.Right, Box.Top + 20}, TRect{Box.Left + 10, Box.Top + 4,
                        Box.Left + 60, Box.Top + 16}, Info->GroupBoxCaptionElements[cxgpTop],
                        Info->GroupBoxCaptionTextPadding[cxgpTop], esNormal);
    X = Box.Right + 6;
    // A vertical scroll bar from its parts.
    Info->ScrollBar_Elements[false][sbpLineUp]->Draw(Sheet->cxCanvas()->Handle(), TRect{X, Y + 4, X + 17, Y + 21}, esNormal);
    Info->ScrollBar_Elements[false][sbpPageDown]->Draw(C->Handle(), TRect{X, Y + 21, X + 17, Y + 47}, esNormal);
    // The thumb lies on the page part, which runs from Y + 21 to Y + 47, so it has to be drawn
    // after it.
    Info->ScrollBar_Elements[false][sbpThumbnail]->Draw(C->Handle(), TRect{X, Y + 24, X + 17, Y + 40}, esHot);
    Info->ScrollBar_Elements[false][sbpLineDown]->Draw(C->Handle(), TRect{X, Y + 47, X + 17, Y + 64}, esNormal);
    X += 24;
    P->DrawSkinElement(Info->CheckboxElement, C, TRect{X, Y + 8, X + 15, Y + 23}, esNormal, 1);
    P->DrawSkinElement(Info->EditButtonElements[false], C, TRect{X, Y + 30, X + 20, Y + 50}, esHot);
    X += 26;
    P->DrawLayoutControlBackground(C, TRect{X, Y + 4, X + 30, Y + 30});
    P->DrawScrollBoxBackground(C, TRect{X, Y + 34, X + 30, Y + 64}, clRed);
    X += 36;
    P->DrawGaugeControlBackground(C, TRect{X, Y + 4, X + 40, Y + 64}, false, clRed);
    X += 46;
    P->DrawSkinElement(Info->Header, C, TRect{X, Y + 4, X + 80, Y + 24}, esHot);
    P->DrawSkinElement(Info->ProgressBarElements[false][false], C, TRect{X, Y + 30, X + 80, Y + 44});
    // This part lies 2 pixels inside the bar drawn just before and would be hidden if the two
    // calls changed places.
    P->DrawSkinElement(Info->ProgressBarElements[true][false], C, TRect{X + 2, Y + 32, X + 50, Y + 42});
    Y += Row;
  }
  // A skin without elements: every part is a blank stand-in.
  TOwned<TdxSkinLookAndFeelPainter> Blank = PainterOver(New<TdxSkin>(String(u"Blank")));
  // DrawSkinElement answers true for a blank element as well and paints a red cross in its place.
  // Y has reached 210 here, the top of the fourth row.
  EXPECT_TRUE(Blank->DrawSkinElement(Blank->GetSkinInfo()->ButtonElements, C, TRect{4, Y + 6, 60, Y + 62}));
  // The limits also accept red mixed with some of the background. Two diagonals one pixel wide
  // across 56 by 56 pixels would give about 112 such pixels, so the bound of 80 lets a cross pass,
  // while a single diagonal of 56 would fail.
  Integer Reddish = 0;
  for (Integer PY = Y + 6; PY < Y + 62; ++PY)
    for (Integer PX = 4; PX < 60; ++PX) {
      const TColor Pixel = PixelAt(Sheet.get(), PX, PY);
      if (GetRValue(Pixel) > 200 && GetGValue(Pixel) < 120 && GetBValue(Pixel) < 120) ++Reddish;
    }
  EXPECT_GT(Reddish, 80);
  pngart::SavePng(Sheet.get(), "skin_painter_core.png", "skins");
  // The three skins differ where their buttons are.
  EXPECT_NE(PixelAt(Sheet.get(), 30, 18), PixelAt(Sheet.get(), 30, Row + 18));
}

}  // namespace

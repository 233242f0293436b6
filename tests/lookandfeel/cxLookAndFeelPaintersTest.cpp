/*
 * Tests the painters manager and the base painter with Google Test. The manager cases follow a
 * painter from Register, through lookup by name or style, to Unregister, and check who frees it
 * and when listeners hear of it. The painter cases read names, icons, sizes and default colours,
 * comparing icons as saved bytes. The tests that switch the locale or the platform version put it
 * back as their last step, because both are shared by the whole process.
 */
#include "LookAndFeelTestSupport.h"

#include "PngArtefact.h"
#include "graphics/SheetChecks.h"
#include "cxLibraryStrs.h"

#include <gtest/gtest.h>

using namespace lftest;

namespace {

// A manager of the test's own, so the program's painters stay untouched.
struct TPrivateManager {
  TOwned<TcxLookAndFeelPaintersManager> M{New<TcxLookAndFeelPaintersManager>()};
  // Lets a test write M->Register(...) on the manager while Names() stays reachable with a dot.
  TcxLookAndFeelPaintersManager* operator->() const { return M.get(); }
  // Reads the names by index, so the result shows both the manager's order and the letter case
  // each painter was registered with.
  std::vector<String> Names() const {
    std::vector<String> R;
    for (Integer I = 0; I < M->Count(); ++I) R.push_back(M->Items(I)->LookAndFeelName());
    return R;
  }
};

// Writes one log entry per call, made of Tag, a plus or minus sign and the painter's name: Tag "2"
// gives "2+TestSkinForListeners", an empty Tag gives "+Skin1". The entry is written before the
// hook runs, so a hook that throws still leaves its entry. The hooks let a test look at other
// objects at the very moment of the call.
class TRecordingPainterListener : public TObject, public IcxLookAndFeelPainterListener {
  NV_CLASS(TRecordingPainterListener, TObject)
 public:
  String Tag;
  // Not owned. It must be set before the manager can call this listener, as both methods write
  // through it without a check.
  std::vector<String>* Log = nullptr;
  std::function<void(TcxCustomLookAndFeelPainter*)> OnAdded, OnRemoved;
  void PainterAdded(TcxCustomLookAndFeelPainter* APainter) override {
    Log->push_back(Tag + u"+" + APainter->LookAndFeelName());
    if (OnAdded) OnAdded(APainter);
  }
  void PainterRemoved(TcxCustomLookAndFeelPainter* APainter) override {
    // Reading the name needs a living painter, so the manager has to call this before it frees the
    // one it removes.
    Log->push_back(Tag + u"-" + APainter->LookAndFeelName());
    if (OnRemoved) OnRemoved(APainter);
  }
};

// Turns an image into bytes that EXPECT_EQ can compare. The bytes are copied out of the stream's
// memory before the stream is freed at the return.
TBytes SavedImage(TdxSmartImage* AImage) {
  TOwned<TMemoryStream> S(New<TMemoryStream>());
  AImage->SaveToStream(S.get());
  const Byte* P = static_cast<const Byte*>(S->Memory());
  return TBytes(P, P + S->Size());
}

// Loads the picture and saves it again through the same writer as a painter's icon, so a
// comparison is between two saved forms and not against the raw resource bytes. The null module
// name means the running executable, which therefore has to carry the PNG resources.
TBytes ResourceImage(const String& AName) {
  TOwned<TdxPNGImage> I(New<TdxPNGImage>());
  I->LoadFromResource(NativeUInt(GetModuleHandleW(nullptr)), AName, u"PNG");
  return SavedImage(I.get());
}

// The icon of a details object that was only reset: the baseline for telling a style's own icon
// from the fallback.
TBytes DefaultIcon(TdxSkinIconSize ASize) {
  TOwned<TdxSkinDetails> D(New<TdxSkinDetails>());
  D->ResetIcon(ASize);
  return SavedImage(D->Icons(ASize));
}

}  // namespace

// ---------------------------------------------------------------------------
// Manager

TEST(LookAndFeelPaintersManager, RegistersOneNameOnceIgnoringCase) {
  TPrivateManager M;
  bool FirstFreed = false, SecondFreed = false;
  TTestPainter* First = NewPainter(u"Flat", lfsFlat, &FirstFreed);
  EXPECT_TRUE(M->Register(First));
  // The names differ only in case, so this counts as a duplicate. The manager frees the painter it
  // refuses, which means the caller gives up ownership whatever the result and must not use the
  // pointer after a false.
  EXPECT_FALSE(M->Register(NewPainter(u"FLAT", lfsFlat, &SecondFreed)));
  EXPECT_TRUE(SecondFreed);
  EXPECT_FALSE(FirstFreed);
  ASSERT_EQ(M->Count(), 1);
  EXPECT_EQ(M->Items(0), First);
  // Null is answered with false and adds no entry.
  EXPECT_FALSE(M->Register(nullptr));
}

TEST(LookAndFeelPaintersManager, KeepsLocaleOrderAndFindsNamesIgnoringCase) {
  struct TCase {
    std::vector<String> Registered, Sorted;
  };
  // The second case tells the locale's order from the code-unit order (B before a).
  const TCase Cases[] = {{{u"b", u"A", u"c"}, {u"A", u"b", u"c"}}, {{u"c", u"B", u"a"}, {u"a", u"B", u"c"}}};
  for (const TCase& C : Cases) {
    TPrivateManager M;
    for (const String& N : C.Registered) M->Register(NewPainter(N));
    // By code units B is 66 and a is 97, so a plain comparison would give B, a, c where the locale
    // gives a, B, c.
    EXPECT_EQ(M.Names(), C.Sorted);
  }
  TPrivateManager M;
  TTestPainter* B = NewPainter(u"b");
  M->Register(B);
  M->Register(NewPainter(u"A"));
  TcxCustomLookAndFeelPainter* Found = nullptr;
  // The painter was registered as a lower-case b, so this hit depends on the lookup ignoring case,
  // as the duplicate check does.
  EXPECT_TRUE(M->GetPainter(String(u"B"), Found));
  EXPECT_EQ(Found, B);
  EXPECT_EQ(M->GetPainter(String(u"missing")), nullptr);
  // A miss must leave the out parameter alone: Found still holds B from the lookup before, which
  // the next line checks.
  EXPECT_FALSE(M->GetPainter(String(u"missing"), Found));
  EXPECT_EQ(Found, B);
}

TEST(LookAndFeelPaintersManager, FindsTheAlphabeticallyFirstPainterOfAStyle) {
  TPrivateManager M;
  // Zeta goes in before Alpha so that registration order and alphabetical order disagree; a lookup
  // that took the first one registered would return Zeta.
  M->Register(NewPainter(u"Zeta", lfsSkin));
  TTestPainter* Alpha = NewPainter(u"Alpha", lfsSkin);
  M->Register(Alpha);
  TTestPainter* Flat = NewPainter(u"Flat", lfsFlat);
  M->Register(Flat);
  EXPECT_EQ(M->GetPainter(lfsSkin), Alpha);
  EXPECT_EQ(M->GetPainter(lfsFlat), Flat);
  TcxCustomLookAndFeelPainter* Found = nullptr;
  // No painter has this style. The overload with an out parameter reports that with false, the
  // other one with null.
  EXPECT_FALSE(M->GetPainter(lfsOffice11, Found));
  EXPECT_EQ(M->GetPainter(lfsOffice11), nullptr);
}

TEST(LookAndFeelPaintersManager, UnregisterFreesThePainterAfterTheListenersSawIt) {
  TPrivateManager M;
  std::vector<String> Log;
  TRecordingPainterListener* L = New<TRecordingPainterListener>();
  // Keep owns the listener, while L keeps the concrete type so the test can reach Log and the
  // hooks.
  TOwned<TObject> Keep(L);
  L->Log = &Log;
  bool Freed = false;
  // Starts as true so that the check below fails if the hook is never called, and not only if the
  // painter was freed too early.
  bool FreedWhenTold = true;
  L->OnRemoved = [&](TcxCustomLookAndFeelPainter*) { FreedWhenTold = Freed; };
  M->AddListener(L);
  M->Register(NewPainter(u"Skin1", lfsSkin, &Freed));
  // An unknown name returns false and tells no listener, which is why the log below has just two
  // entries.
  EXPECT_FALSE(M->Unregister(u"Nothing"));
  // The name is given in another case than at registration, yet the log shows Skin1, the painter's
  // own spelling.
  EXPECT_TRUE(M->Unregister(u"SKIN1"));
  EXPECT_FALSE(FreedWhenTold);
  EXPECT_TRUE(Freed);
  EXPECT_EQ(M->Count(), 0);
  EXPECT_EQ(Log, (std::vector<String>{u"+Skin1", u"-Skin1"}));
  M->RemoveListener(L);
}

TEST(LookAndFeelPaintersManager, AFailingListenerStillLetsTheRemovedPainterGo) {
  TPrivateManager M;
  std::vector<String> Log;
  TRecordingPainterListener* L = New<TRecordingPainterListener>();
  TOwned<TObject> Keep(L);
  L->Log = &Log;
  L->OnRemoved = [](TcxCustomLookAndFeelPainter*) { throw Exception(u"listener failed"); };
  M->AddListener(L);
  bool Freed = false;
  M->Register(NewPainter(u"Skin1", lfsSkin, &Freed));
  // The listener's exception reaches the caller, but by then the painter has to be out of the list
  // and freed. The clean-up in Unregister therefore can't depend on the listeners returning
  // normally.
  EXPECT_THROW(M->Unregister(u"Skin1"), Exception);
  EXPECT_TRUE(Freed);
  EXPECT_EQ(M->Count(), 0);
}

TEST(LookAndFeelPaintersManager, TellsListenersLastFirstAfterTheLookAndFeelsTookThePainter) {
  std::vector<String> Log;
  TOwned<TRecordingPainterListener> First(New<TRecordingPainterListener>());
  TOwned<TRecordingPainterListener> Second(New<TRecordingPainterListener>());
  First->Tag = u"1";
  Second->Tag = u"2";
  First->Log = Second->Log = &Log;
  TOwned<TcxLookAndFeel> LookAndFeel(New<TcxLookAndFeel>(nullptr));
  LookAndFeel->SetNativeStyle(false);
  // The name is set while no such painter is registered yet, so the look and feel can only find
  // one if the registration makes it resolve its painter again. Native style is off because it
  // would win over the skin.
  LookAndFeel->SetSkinName(u"TestSkinForListeners");
  TcxCustomLookAndFeelPainter* PainterWhenTold = nullptr;
  // Captures what the look and feel resolves to while the listener is being told. If listeners
  // were called before the look and feels were refreshed, this would not be the new painter.
  First->OnAdded = [&](TcxCustomLookAndFeelPainter*) { PainterWhenTold = LookAndFeel->Painter(); };
  // This test uses the global manager, since that is the one a look and feel asks for its painter.
  cxLookAndFeelPaintersManager->AddListener(First.get());
  cxLookAndFeelPaintersManager->AddListener(Second.get());
  cxLookAndFeelPaintersManager->AddListener(First.get());  // once only
  TRegisteredPainters Painters;
  TTestPainter* P = Painters.Add(u"TestSkinForListeners");
  EXPECT_EQ(PainterWhenTold, P);
  // Second was added after First, so it is told first. Had the repeated AddListener counted, there
  // would be three entries, with tag 1 both before and after tag 2.
  EXPECT_EQ(Log, (std::vector<String>{u"2+TestSkinForListeners", u"1+TestSkinForListeners"}));
  // Both listeners go before Painters leaves scope and takes its painter out again, so that
  // removal does not reach them.
  cxLookAndFeelPaintersManager->RemoveListener(First.get());
  cxLookAndFeelPaintersManager->RemoveListener(Second.get());
}

// ---------------------------------------------------------------------------
// Identity and details

TEST(LookAndFeelPainter, BaseIdentity) {
  TOwned<TcxCustomLookAndFeelPainter> P(New<TcxCustomLookAndFeelPainter>());
  EXPECT_EQ(P->LookAndFeelName(), u"");
  EXPECT_EQ(P->LookAndFeelStyle(), lfsStandard);
  EXPECT_FALSE(P->IsInternalPainter());
  EXPECT_FALSE(P->NeedRedrawOnResize());
  // Data starts as a known non-null pointer so the test can see that a false result leaves it
  // unchanged.
  TObject* Data = P.get();
  EXPECT_FALSE(P->GetPainterData(Data));
  EXPECT_EQ(Data, P.get());
  TdxSkinDetails* Details = nullptr;
  // Even a painter with an empty name gets a details object.
  EXPECT_TRUE(P->GetPainterDetails(Details));
  ASSERT_NE(Details, nullptr);
  TdxSkinDetails* Again = nullptr;
  P->GetPainterDetails(Again);
  EXPECT_EQ(Again, Details);  // built once
}

TEST(LookAndFeelPainter, IconResourceNamesUseTheAsciiUpperCaseInEveryLocale) {
  // Turkish comes second on purpose: it is still set after the loop, where the last check needs
  // it. There a small i becomes a dotted capital, so the locale's upper case of Office11 is not
  // OFFICE11.
  for (const char16_t* Locale : {u"en-US", u"tr-TR"}) {
    SetLocale(MakeFakeLocale(Locale));
    // The size follows the name with nothing between them, so Office11 at 16 pixels ends in 1116.
    EXPECT_EQ(cxLookAndFeelStyleIconResourceName(u"Office11", sis16), u"CX_LOOKANDFEELSTYLEICON_OFFICE1116");
    EXPECT_EQ(cxLookAndFeelStyleIconResourceName(u"UltraFlat", sis48), u"CX_LOOKANDFEELSTYLEICON_ULTRAFLAT48");
  }
  // The locale's own upper case would miss the resource.
  EXPECT_NE(AnsiUpperCase(u"Office11"), u"OFFICE11");
  SetLocale(MakeFakeLocale(u"en-US"));
}

TEST(LookAndFeelPainter, DetailsCarryTheBuiltInGroupAndTheStyleIcons) {
  for (const char16_t* Locale : {u"en-US", u"tr-TR"}) {
    SetLocale(MakeFakeLocale(Locale));
    for (const char16_t* Name : {u"UltraFlat", u"Office11"}) {
      SCOPED_TRACE(UTF8Encode(String(Locale) + u" " + Name));
      // Both names get the same style, so finding the right icon for each shows that the name
      // picks the resource. The painter is never registered, hence the test owns it.
      TOwned<TTestPainter> P(NewPainter(Name, lfsUltraFlat));
      TdxSkinDetails* D = nullptr;
      ASSERT_TRUE(P->GetPainterDetails(D));
      EXPECT_EQ(D->Name(), Name);
      EXPECT_EQ(D->DisplayName(), Name);
      // The doubled ampersand belongs to the stored text; a Windows caption shows the pair as one.
      EXPECT_EQ(D->GroupName(), u"Built-In Look && Feel Styles");
      EXPECT_EQ(SavedImage(D->Icons(sis16)), ResourceImage(cxLookAndFeelStyleIconResourceName(Name, sis16)));
      EXPECT_EQ(SavedImage(D->Icons(sis48)), ResourceImage(cxLookAndFeelStyleIconResourceName(Name, sis48)));
      // Rules out that the style's picture equals the default one, in which case the two checks
      // above could pass without the style's own icon having been loaded.
      EXPECT_NE(SavedImage(D->Icons(sis16)), DefaultIcon(sis16));
    }
  }
  SetLocale(MakeFakeLocale(u"en-US"));
}

// A contact sheet of the style icons as the painters' details carry them:
// one row per built-in name, 16 then 48 pixels, on white and on dark grey;
// each drew inside its place and the looks' icons differ.
TEST(LookAndFeelPainter, StyleIconsContactSheet) {
  const char16_t* const Names[] = {u"Flat", u"Standard", u"UltraFlat", u"Office11", u"Native"};
  TOwned<TBitmap> Sheet(New<TBitmap>());
  Sheet->SetPixelFormat(pf32bit);
  // Each half is 8 + 16 + 8 + 48 + 8 = 88 pixels wide and each row 56 high, which leaves 4 pixels
  // above and below a 48-pixel icon. The sheet is 176 by 280.
  Sheet->SetSize(2 * (8 + 16 + 8 + 48 + 8), 5 * 56);
  TCanvas* C = Sheet->Canvas();
  for (Integer Half = 0; Half < 2; ++Half) {
    // The three bytes of the grey are equal, so the order of red and blue in a TColor makes no
    // difference here.
    C->Brush()->SetColor(Half == 0 ? clWhite : TColor(0x404040));
    C->FillRect(TRect{Half * 88, 0, Half * 88 + 88, Sheet->Height()});
  }
  std::vector<TRect> Icons, DarkIcons;
  for (Integer Row = 0; Row < 5; ++Row) {
    TOwned<TTestPainter> P(NewPainter(Names[Row]));
    TdxSkinDetails* D = nullptr;
    ASSERT_TRUE(P->GetPainterDetails(D));
    for (Integer Half = 0; Half < 2; ++Half) {
      // In row 1 of the right half X is 96 and Y is 60: the small icon takes 96..112 by 76..92,
      // halfway down beside the large one at 120..168 by 60..108. That leaves the 8-pixel margin
      // before the sheet's edge at 176.
      const Integer X = Half * 88 + 8, Y = Row * 56 + 4;
      const TRect Small{X, Y + 16, X + 16, Y + 32}, Large{X + 24, Y, X + 72, Y + 48};
      const std::string Name = UTF8Encode(String(Names[Row]));
      // The last argument is a quarter of the icon's area: 64 of 256 pixels here and 576 of 2304
      // for the large icon.
      sheet::ExpectDrawsInside(Sheet.get(), Small, [&] { D->Icons(sis16)->Draw(C, Small); }, Name + " 16", 16 * 4);
      sheet::ExpectDrawsInside(Sheet.get(), Large, [&] { D->Icons(sis48)->Draw(C, Large); }, Name + " 48", 48 * 12);
      (Half == 0 ? Icons : DarkIcons).push_back(Large);
    }
  }
  // Each look has an icon of its own, on either background.
  sheet::ExpectAllDiffer(Sheet.get(), Icons, "48-pixel icons on white");
  // The two backgrounds are compared apart, because the same icon on white and on grey would
  // differ by its surroundings alone.
  sheet::ExpectAllDiffer(Sheet.get(), DarkIcons, "48-pixel icons on grey");
  // GDI's fills leave alpha 0, which a PNG shows as holes.
  for (Integer Y = 0; Y < Sheet->Height(); ++Y)
    for (Integer X = 0; X < Sheet->Width(); ++X) static_cast<Byte*>(Sheet->ScanLine(Y))[4 * X + 3] = 255;
  // The sheet goes into a folder beside the artefact folder of the PNG tests; create_directories
  // accepts one that is already there.
  const std::filesystem::path Dir = pngart::ArtefactDir().parent_path() / "lookandfeel";
  std::filesystem::create_directories(Dir);
  TOwned<TdxPNGImage> Png(TdxGPImage::CreateFromBitmap<TdxPNGImage>(Sheet.get()));
  Png->SaveToFile(WideToString((Dir / "StyleIcons.png").wstring()));
}

TEST(LookAndFeelPainter, DetailsOfANameWithoutIconsGetTheDefaultIconsAndTheLocalizedGroup) {
  // Has to be set before the details are requested, since the group name is taken when they are
  // built.
  cxSetResourceString(&scxBuiltInLookAndFeelStyles, u"Yerleşik görünümler");
  TOwned<TTestPainter> P(NewPainter(u"NoSuchIcons"));
  TdxSkinDetails* D = nullptr;
  ASSERT_TRUE(P->GetPainterDetails(D));
  // Drops the replaced string so later tests get the normal text. Checking the group name only
  // after this also shows that the details keep their own text and don't look it up again.
  DestroyResStringLists();
  EXPECT_EQ(D->GroupName(), u"Yerleşik görünümler");
  // No resource exists for this name, and the details fall back to the default picture at both
  // sizes instead of failing.
  EXPECT_EQ(SavedImage(D->Icons(sis16)), DefaultIcon(sis16));
  EXPECT_EQ(SavedImage(D->Icons(sis48)), DefaultIcon(sis48));
}

TEST(LookAndFeelPainter, CheckButtonSizeIsOneGlyphOfTheSystemBitmap) {
  // The bitmap holds glyphs in 4 columns and 3 rows: 52 / 4 = 13 and 39 / 3 = 13. In the next case
  // 64 / 4 and 48 / 3 both give 16.
  EXPECT_EQ(cxCheckButtonSizeFromBitmap(TSize{52, 39}), (TSize{13, 13}));
  EXPECT_EQ(cxCheckButtonSizeFromBitmap(TSize{64, 48}), (TSize{16, 16}));
  // The real size depends on the system the test runs on, so it is only required to be positive
  // and to be what the painter returns.
  EXPECT_GT(FCheckButtonSize.cx, 0);
  EXPECT_GT(FCheckButtonSize.cy, 0);
  TOwned<TcxCustomLookAndFeelPainter> P(New<TcxCustomLookAndFeelPainter>());
  EXPECT_EQ(P->CheckButtonSize(), FCheckButtonSize);
}

// ---------------------------------------------------------------------------
// Default colours

TEST(LookAndFeelPainter, DefaultColours) {
  using P = TcxCustomLookAndFeelPainter;
  struct TCase {
    // Shown on failure; without it no message would tell which row went wrong, as the whole table
    // is checked by one line.
    const char* Name;
    std::function<TColor(P*)> Get;
    TColor Expected;
  };
// The macros make the row's label from the call itself, so C1 with DefaultEditorTextColor and
// false is reported as DefaultEditorTextColor(false). The label can't drift from the method that
// is called.
#define C0(Op, Colour) {#Op, [](P* X) { return X->Op(); }, Colour}
#define C1(Op, Arg, Colour) {#Op "(" #Arg ")", [](P* X) { return X->Op(Arg); }, Colour}
  // Rows are grouped by expected colour at first; the later ones include colours that follow
  // another default, which the override test below takes up. A TColor literal keeps blue in its
  // high byte: 0xD5FFFF is red FF, green FF, blue D5, a pale yellow. A row with clDefault means
  // the painter names no colour of its own there.
  const TCase Cases[] = {
      C0(DefaultContentColor, clWindow),
      C0(DefaultSchedulerBackgroundColor, clWindow),
      C0(DefaultDateNavigatorSeparator2Color, clWindow),
      C0(DefaultTabsBackgroundColor, clWindow),
      C0(DefaultContentTextColor, clWindowText),
      C0(DefaultSchedulerTextColor, clWindowText),
      C0(DefaultDateNavigatorTextColor, clWindowText),
      C0(DefaultSchedulerViewTextColor, clWindowText),
      C0(DefaultDateNavigatorHeaderColor, clBtnFace),
      C0(DefaultFooterColor, clBtnFace),
      C0(DefaultGridDetailsSiteColor, clBtnFace),
      C0(DefaultGroupColor, clBtnFace),
      C0(DefaultGroupByBoxTextColor, clBtnFace),
      C0(DefaultHeaderColor, clBtnFace),
      C0(DefaultHeaderBackgroundTextColor, clBtnFace),
      C0(DefaultInactiveColor, clBtnFace),
      C0(DefaultSizeGripAreaColor, clBtnFace),
      C0(DefaultSchedulerControlColor, clBtnFace),
      C0(DefaultSchedulerNavigatorColor, clBtnFace),
      C0(DefaultSeparatorColor, clBtnFace),
      C0(DefaultTabColor, clBtnFace),
      C0(DefaultRootTabsBackgroundColor, clBtnFace),
      C0(DefaultTimeGridMinorScaleColor, clBtnFace),
      C0(DefaultDateNavigatorSeparator1Color, clBtnShadow),
      C0(DefaultFilterBoxColor, clBtnShadow),
      C0(DefaultGridLineColor, clBtnShadow),
      C0(DefaultGroupByBoxColor, clBtnShadow),
      C0(DefaultHeaderBackgroundColor, clBtnShadow),
      C0(DefaultChartPieDiagramSeriesSiteBorderColor, clBtnShadow),
      C0(DefaultChartToolBoxDataLevelInfoBorderColor, clBtnShadow),
      C0(DefaultChartToolBoxItemSeparatorColor, clBtnShadow),
      C0(DefaultFixedSeparatorColor, clBtnText),
      C0(DefaultFooterTextColor, clBtnText),
      C0(DefaultGroupTextColor, clBtnText),
      C0(DefaultHeaderTextColor, clBtnText),
      C0(DefaultInactiveTextColor, clBtnText),
      C0(DefaultTabTextColor, clBtnText),
      C0(DefaultTimeGridMinorScaleTextColor, clBtnText),
      C0(DefaultFilterBoxTextColor, clBtnHighlight),
      C0(DefaultDateNavigatorSelectionColor, clHighlight),
      C0(DefaultSelectionColor, clHighlight),
      C0(DefaultDateNavigatorSelectionTextColor, clHighlightText),
      C0(DefaultSelectionTextColor, clHighlightText),
      C0(DefaultDateNavigatorInactiveTextColor, clGrayText),
      C0(DefaultDateNavigatorHolydayTextColor, clRed),
      C0(DefaultDateNavigatorTodayFrameColor, clMaroon),
      C0(DefaultDateNavigatorTodayTextColor, clNavy),
      C0(DefaultChartPieDiagramSeriesSiteCaptionTextColor, clNavy),
      C0(DefaultHyperlinkTextColor, clBlue),
      C0(DefaultPreviewTextColor, clBlue),
      C0(DefaultVGridLineColor, clBlack),
      C0(DefaultTimeGridMajorScaleTextColor, clBlack),
      C0(DefaultChartDiagramValueBorderColor, clBlack),
      C0(DefaultChartDiagramValueCaptionTextColor, clBlack),
      C0(DefaultChartHistogramAxisColor, clBlack),
      C0(DefaultTimeGridMajorScaleColor, clWhite),
      C0(DefaultTimeGridSelectionBarColor, clWhite),
      C0(DefaultChartHistogramPlotColor, clWhite),
      C0(DefaultSchedulerBorderColor, TColor(0x9D9DA1)),
      C0(DefaultSchedulerViewContentColor, TColor(0xD5FFFF)),
      C0(DefaultChartHistogramGridLineColor, TColor(0xCFCFCF)),
      C0(DefaultChartPieDiagramSeriesSiteCaptionColor, TColor(0xF0CAA6)),
      C1(DefaultEditorBackgroundColorEx, esckNormal, clDefault),
      C1(DefaultEditorBackgroundColorEx, esckReadOnly, clDefault),
      C1(DefaultEditorTextColorEx, esckDisabled, clDefault),
      C0(DefaultVGridCategoryTextColor, clDefault),
      C1(DefaultSchedulerContentColor, 3, clDefault),
      C1(DefaultSchedulerYearViewUnusedContentColor, true, clDefault),
      C1(DefaultEditorBackgroundColor, true, clDefault),
      C1(DefaultEditorTextColor, false, clDefault),
      C0(DefaultContentOddColor, clWindow),
      C0(DefaultContentEvenColor, clWindow),
      C0(DefaultLayoutViewContentColor, clWindow),
      C0(DefaultRecordSeparatorColor, clBtnShadow),
      C0(DefaultTreeListGridLineColor, clBtnShadow),
      C0(DefaultTreeListTreeLineColor, clBtnShadow),
      C0(DefaultVGridCategoryColor, clBtnFace),
      C0(DefaultVGridHeaderColor, clBtnFace),
      C0(DefaultSchedulerTimeRulerColor, clBtnFace),
      C0(DefaultVGridHeaderTextColor, clBtnText),
      C0(DefaultSchedulerTimeRulerTextColor, clBtnText),
      C0(DefaultVGridBandLineColor, clBlack),
      C0(DefaultSchedulerViewSelectedTextColor, clHighlightText),
      C0(DefaultDateNavigatorContentColor, clWindow),
      C1(DefaultDateNavigatorHeaderTextColor, false, clBtnText),
      C1(DefaultSchedulerEventColor, true, clWhite),
      C1(DefaultSchedulerEventColor, false, clWindow),
      C1(DefaultLayoutViewContentTextColor, cxbsPressed, clHighlightText),
      C1(DefaultLayoutViewContentTextColor, cxbsDisabled, clInactiveCaptionText),
      C1(DefaultLayoutViewContentTextColor, cxbsHot, clWindowText),
      C1(DefaultGridOptionsTreeViewCategoryColor, true, clHighlight),
      C1(DefaultGridOptionsTreeViewCategoryColor, false, clBtnShadow),
      C1(DefaultGridOptionsTreeViewCategoryTextColor, true, clHighlightText),
      C1(DefaultGridOptionsTreeViewCategoryTextColor, false, clBtnText),
  };
#undef C0
#undef C1
  TOwned<P> Painter(New<P>());
  for (const TCase& C : Cases) EXPECT_EQ(C.Get(Painter.get()), C.Expected) << C.Name;
  // This method takes two arguments, which neither macro can pass, so it is checked outside the
  // table.
  EXPECT_EQ(Painter->DefaultLayoutViewCaptionTextColor(cxgpLeft, cxbsPressed), clHighlightText);
  EXPECT_EQ(Painter->DefaultLayoutViewCaptionTextColor(cxgpTop, cxbsNormal), clWindowText);
}

namespace {
// Overrides the source colours the derived ones are built from.
class TOverridingPainter : public TcxCustomLookAndFeelPainter {
  NV_CLASS(TOverridingPainter, TcxCustomLookAndFeelPainter)
 public:
  // Each source colour returns a number of its own, 1 to 12, so a derived colour that follows the
  // wrong source shows that source's number in the failure.
  TColor DefaultHeaderColor() override { return 0x000001; }
  TColor DefaultHeaderTextColor() override { return 0x000002; }
  TColor DefaultContentColor() override { return 0x000003; }
  TColor DefaultGridLineColor() override { return 0x000004; }
  TColor DefaultVGridLineColor() override { return 0x000005; }
  TColor DefaultSelectionTextColor() override { return 0x000006; }
  TColor DefaultContentTextColor() override { return 0x000007; }
  TColor DefaultEditorBackgroundColorEx(TcxEditStateColorKind AKind) override {
    // The disabled kind differs from the rest, so the test can see which kind a derived method
    // asked for.
    return AKind == esckDisabled ? 0x000008 : 0x000009;
  }
  TColor DefaultEditorTextColorEx(TcxEditStateColorKind AKind) override {
    return AKind == esckDisabled ? 0x00000A : 0x00000B;
  }
  TColor DefaultDateNavigatorHeaderHighlightTextColor() override { return 0x00000C; }
};
}  // namespace

TEST(LookAndFeelPainter, DerivedColoursFollowAnOverride) {
  TOwned<TOverridingPainter> P(New<TOverridingPainter>());
  EXPECT_EQ(P->DefaultVGridCategoryColor(), 0x000001);
  EXPECT_EQ(P->DefaultVGridHeaderColor(), 0x000001);
  EXPECT_EQ(P->DefaultSchedulerTimeRulerColor(), 0x000001);
  EXPECT_EQ(P->DefaultVGridHeaderTextColor(), 0x000002);
  EXPECT_EQ(P->DefaultSchedulerTimeRulerTextColor(), 0x000002);
  EXPECT_EQ(P->DefaultDateNavigatorHeaderTextColor(false), 0x000002);
  // The header text follows the header's text colour only while not highlighted; the highlight has
  // a source of its own.
  EXPECT_EQ(P->DefaultDateNavigatorHeaderTextColor(true), 0x00000C);
  EXPECT_EQ(P->DefaultContentOddColor(), 0x000003);
  EXPECT_EQ(P->DefaultContentEvenColor(), 0x000003);
  EXPECT_EQ(P->DefaultLayoutViewContentColor(), 0x000003);
  EXPECT_EQ(P->DefaultRecordSeparatorColor(), 0x000004);
  EXPECT_EQ(P->DefaultTreeListGridLineColor(), 0x000004);
  EXPECT_EQ(P->DefaultTreeListTreeLineColor(), 0x000004);
  EXPECT_EQ(P->DefaultVGridBandLineColor(), 0x000005);
  EXPECT_EQ(P->DefaultSchedulerViewSelectedTextColor(), 0x000006);
  // Pressed text follows the selection text colour and normal text the content text colour, so one
  // method has two sources depending on the state.
  EXPECT_EQ(P->DefaultLayoutViewContentTextColor(cxbsPressed), 0x000006);
  EXPECT_EQ(P->DefaultLayoutViewCaptionTextColor(cxgpTop, cxbsNormal), 0x000007);
  // The Boolean overload passes on to the Ex method: true asks for the disabled kind, which
  // returns 8, and false for another one, which returns 9.
  EXPECT_EQ(P->DefaultEditorBackgroundColor(true), 0x000008);
  EXPECT_EQ(P->DefaultEditorBackgroundColor(false), 0x000009);
  // The navigator takes the editor background when that is a real colour, here 9. In the table
  // above the base painter's editor background is clDefault while this colour is clWindow, so
  // clDefault is not handed on as it is.
  EXPECT_EQ(P->DefaultDateNavigatorContentColor(), 0x000009);
  EXPECT_EQ(P->DefaultEditorTextColor(true), 0x00000A);
  EXPECT_EQ(P->DefaultEditorTextColor(false), 0x00000B);
}

TEST(LookAndFeelPainter, DateNavigatorHighlightFollowsTheSystemVersion) {
  TOwned<TcxCustomLookAndFeelPainter> P(New<TcxCustomLookAndFeelPainter>());
  // 6.0 is Windows Vista and 5.1 is Windows XP. The painter is built before either version is set,
  // so the version has to be looked up on each call and not kept from construction.
  InitPlatformInfo(VER_PLATFORM_WIN32_NT, 6, 0, true);
  EXPECT_EQ(P->DefaultDateNavigatorHeaderTextColor(true), TColor(0xCC6600));
  InitPlatformInfo(VER_PLATFORM_WIN32_NT, 5, 1, true);
  EXPECT_EQ(P->DefaultDateNavigatorHeaderTextColor(true), clHighlightText);
  InitPlatformInfo();
}

// The wizard's layout and painting: the installer's Wizard 97 control
// measured against the fonts Wine substitutes, button sizes and glyphs, the
// Aero style, the pixels of both styles with the standard look and feel and
// the "Black" skin, and pictures of each page under artefacts/wizard.
#include "WizardTestSupport.h"
#include "graphics/SheetChecks.h"
#include "NvForegroundTurn.h"
#include "FaderTestSupport.h"
#include "dxWizardControlViewStyleAero.h"
#include "dxWizardControlViewStyleWizard97.h"

#include "cxGraphicsWin.h"
#include "dxFading.h"

#include <functional>

using gxtest::CountColor;
using gxtest::PixelAt;
using wztest::TInstallerForm;

namespace {

struct TLayout {
  Integer Separator, TitleHeight, DescriptionHeight, ButtonHeight;
  explicit TLayout(TdxCustomWizardControl* W)
      : Separator(W->ViewInfo()->Painter()->GetSeparatorSize()),
        TitleHeight(cxTextHeight(W->ViewInfo()->Painter()->HeaderTitleFont())),
        DescriptionHeight(cxTextHeight(W->ViewInfo()->Painter()->HeaderDescriptionFont())),
        ButtonHeight(6 + 6 + cxTextHeight(W->Font())) {}
  Integer HeaderHeight(bool ADescription = true) const {
    return 11 + TitleHeight + (ADescription ? 2 * DescriptionHeight + 2 : 0) + 11 + Separator;
  }
  Integer CommandAreaHeight() const { return 11 + Separator + ButtonHeight + 11; }
};

TdxWizardControlCustomCommandAreaViewInfo* Area(TdxCustomWizardControl* W) {
  return W->ViewInfo()->CommandAreaViewInfo();
}

TEST(WizardLayout, InstallerControlWizard97) {
  TInstallerForm F(false);
  const TLayout L(F.W);
  TdxWizardControlViewInfo* V = F.W->ViewInfo();
  ASSERT_EQ(F.W->BoundsRect(), (TRect{3, 3, 530, 281}));
  const Integer H = L.HeaderHeight(), C = L.CommandAreaHeight();
  EXPECT_TRUE(cxRectIsEmpty(V->TitleViewInfo()->Bounds()));
  EXPECT_EQ(V->WatermarkViewInfo()->Bounds().Right - V->WatermarkViewInfo()->Bounds().Left, 0);
  EXPECT_EQ(V->HeaderViewInfo()->Bounds(), (TRect{0, 0, 527, H}));
  EXPECT_EQ(V->CommandAreaViewInfo()->Bounds(), (TRect{0, 278 - C, 527, 278}));
  EXPECT_EQ(V->PageArea(), (TRect{11, H + 11, 516, 278 - C - 11}));
  EXPECT_EQ(F.P[0]->BoundsRect(), V->PageArea());
  // Title and description in the header's content, the description indented 22.
  EXPECT_EQ(V->HeaderViewInfo()->TitleRect(), (TRect{11, 11, 516 - 5, 11 + L.TitleHeight}));
  EXPECT_EQ(V->HeaderViewInfo()->DescriptionRect(),
            (TRect{11 + 22, 11 + L.TitleHeight + 2, 516 - 5, H - 11 - L.Separator}));
  // Right to left: Cancel, the group indent, Next, the element indent, Back;
  // Help hidden takes no room; the empty info panel is 4 wide at the left.
  const Integer Top = 278 - C + 11 + L.Separator;
  EXPECT_EQ(Area(F.W)->CancelButtonViewInfo()->Bounds(), (TRect{441, Top, 516, Top + L.ButtonHeight}));
  EXPECT_EQ(Area(F.W)->NextButtonViewInfo()->Bounds(), (TRect{355, Top, 430, Top + L.ButtonHeight}));
  EXPECT_EQ(Area(F.W)->BackButtonViewInfo()->Bounds(), (TRect{275, Top, 350, Top + L.ButtonHeight}));
  EXPECT_EQ(Area(F.W)->FinishButtonViewInfo()->Bounds(), TRect{});
  EXPECT_EQ(Area(F.W)->HelpButtonViewInfo(), nullptr);
  EXPECT_EQ(Area(F.W)->InfoPanelViewInfo()->Bounds(), (TRect{11, Top, 15, 278 - 11}));
  // A hidden description leaves the title centred in the whole header.
  F.W->Header()->SetDescriptionVisibility(wcevAlwaysHidden);
  EXPECT_EQ(V->HeaderViewInfo()->Bounds(), (TRect{0, 0, 527, L.HeaderHeight(false)}));
  EXPECT_EQ(V->HeaderViewInfo()->TitleRect(), (TRect{11, 11, 511, 11 + L.TitleHeight}));
  EXPECT_TRUE(cxRectIsEmpty(V->HeaderViewInfo()->DescriptionRect()));
}

TEST(WizardLayout, CommandAreaButtonsByPageAndOptions) {
  nv::test::TForegroundTurn Turn;  // shows windows that take the activation
  TInstallerForm F(false);
  const TLayout L(F.W);
  auto Cell = [&F](const char* AName) -> TdxWizardControlButtonViewInfo* {
    const std::string N = AName;
    if (N == "Back") return Area(F.W)->BackButtonViewInfo();
    if (N == "Next") return Area(F.W)->NextButtonViewInfo();
    if (N == "Finish") return Area(F.W)->FinishButtonViewInfo();
    if (N == "Cancel") return Area(F.W)->CancelButtonViewInfo();
    return Area(F.W)->HelpButtonViewInfo();
  };
  struct {
    const char* Name;
    std::function<void()> Set;
    std::vector<std::pair<const char*, std::pair<Integer, Integer>>> Expected;  // left, right
  } Cases[] = {
      {"last page: Finish in Next's place", [&] { F.W->SetActivePageIndex(2); },
       {{"Cancel", {441, 516}}, {"Finish", {355, 430}}, {"Back", {275, 350}}, {"Next", {0, 0}}}},
      {"AlwaysVisible: Finish right of Next", [&] { F.W->Buttons()->Finish()->SetAlwaysVisible(true); },
       {{"Finish", {355, 430}}, {"Next", {275, 350}}, {"Back", {195, 270}}}},
      {"Help shown: Cancel moves left", [&] { F.W->Buttons()->Help()->SetVisible(true); },
       {{"Help", {441, 516}}, {"Cancel", {355, 430}}, {"Finish", {269, 344}}}},
      {"Common.Width 90", [&] { F.W->Buttons()->Common()->SetWidth(90); },
       {{"Help", {426, 516}}, {"Cancel", {325, 415}}}},
      {"own Width 120 stays", [&] { F.W->Buttons()->Help()->SetWidth(120); },
       {{"Help", {396, 516}}, {"Cancel", {295, 385}}}},
  };
  for (const auto& C : Cases) {
    C.Set();
    for (const auto& [AName, AEdges] : C.Expected) {
      TdxWizardControlButtonViewInfo* B = Cell(AName);
      ASSERT_NE(B, nullptr) << C.Name << " " << AName;
      EXPECT_EQ(B->Bounds().Left, AEdges.first) << C.Name << " " << AName;
      EXPECT_EQ(B->Bounds().Right, AEdges.second) << C.Name << " " << AName;
      if (AEdges.second > 0) {
        EXPECT_EQ(B->Bounds().Bottom - B->Bounds().Top, L.ButtonHeight) << C.Name;
      }
    }
  }
}

TEST(WizardLayout, GlyphsWatermarkAndMinimums) {
  TInstallerForm F(false);
  const TLayout L(F.W);
  // A 32-pixel glyph on a 30-pixel button shrinks into the content and the
  // automatic height shrinks with it.
  TOwned<TdxSmartImage> Glyph(New<TdxSmartImage>(TSize{32, 32}, TdxAlphaColor(0xFF00FF00)));
  TdxWizardControlCustomButton* Cancel = F.W->Buttons()->Cancel();
  Cancel->SetGlyph(Glyph.get());
  Cancel->SetWidth(30);
  TdxWizardControlButtonViewInfo* C = Area(F.W)->CancelButtonViewInfo();
  EXPECT_EQ(C->MeasureHeight(), (6 + 6 + std::max(32, cxTextHeight(F.W->Font()))) * 30 / 32);
  const TRect Content = cxRectContent(C->Bounds(), TRect{6, 6, 6, 6});
  EXPECT_EQ(C->GlyphRect().Left, Content.Left);
  EXPECT_EQ(C->GlyphRect().Right - C->GlyphRect().Left, 18);
  EXPECT_EQ(C->GlyphRect().Bottom - C->GlyphRect().Top, 18);
  EXPECT_EQ(C->CaptionRect().Left, C->GlyphRect().Right + 2);
  // A top glyph puts the caption below it.
  Cancel->SetWidth(0);
  Cancel->SetGlyphAlignment(blGlyphTop);
  C = Area(F.W)->CancelButtonViewInfo();
  EXPECT_EQ(C->MeasureHeight(), 6 + 6 + cxTextHeight(F.W->Font()) + 32 + 2);
  EXPECT_EQ(C->CaptionRect().Top, C->GlyphRect().Bottom + 2);
  Cancel->SetGlyph(TOwned<TdxSmartImage>(New<TdxSmartImage>()).get());

  // A watermark picture 164 wide moves the header and the page area right.
  TOwned<TdxSmartImage> Mark(New<TdxSmartImage>(TSize{164, 300}, TdxAlphaColor(0xFF0000FF)));
  F.W->Watermark()->BackgroundImage()->SetImage(Mark.get());
  TdxWizardControlViewInfo* V = F.W->ViewInfo();
  EXPECT_EQ(V->WatermarkViewInfo()->Bounds().Right, 164);
  EXPECT_EQ(V->HeaderViewInfo()->Bounds().Left, 164);
  EXPECT_EQ(V->PageArea().Left, 164 + 11);
  EXPECT_EQ(V->WatermarkViewInfo()->Bounds().Bottom, V->CommandAreaViewInfo()->Bounds().Top);
  // Hidden for one page only.
  F.P[0]->Watermark()->SetVisibility(wcevAlwaysHidden);
  EXPECT_EQ(V->PageArea().Left, 11);

  // The size asked for without pages is at least 600 x 422; CanAutoSize holds back.
  TOwned<TForm> Empty(New<TForm>(Application));
  auto* W = New<TdxWizardControl>(Empty.get());
  W->SetParent(Empty.get());
  EXPECT_EQ(W->ViewInfo()->MeasureWidth(), 600);
  EXPECT_EQ(W->ViewInfo()->MeasureHeight(), 422);
  Integer NW = 10, NH = 10;
  EXPECT_FALSE(W->CanAutoSize(NW, NH));
  // With a page, the page's minimum size counts.
  TdxWizardControlPage* P = W->AddPage();
  P->OptionsSize()->SetMinWidth(700);
  EXPECT_TRUE(W->CanAutoSize(NW, NH));
  const TRect A = W->ViewInfo()->PageArea();
  EXPECT_EQ(NW, 700 + A.Left + W->Width() - A.Right);
  EXPECT_EQ(NH, 422);
}

TEST(WizardLayout, AeroTitleBandAndBackToWizard97) {
  TInstallerForm F(false);
  F.W->SetActivePageIndex(1);
  F.W->SetViewStyle(wcvsAero);
  auto* V = dynamic_cast<TdxWizardControlViewStyleAeroViewInfo*>(F.W->ViewInfo());
  ASSERT_NE(V, nullptr);
  TdxWizardControlViewStyleAeroTitleViewInfo* T = V->AeroTitleViewInfo();
  const Integer Sep = V->Painter()->GetSeparatorSize();
  EXPECT_EQ(Sep, 1);
  EXPECT_GE(T->Bounds().Bottom, 30 + Sep);
  EXPECT_EQ(T->Bounds().Top, 0);
  const TRect Back = T->BackButtonViewInfo()->Bounds();
  EXPECT_FALSE(cxRectIsEmpty(Back));
  EXPECT_EQ(Back.Left, Back.Top);  // equal gaps at the left and the top
  EXPECT_EQ(T->TextRect().Left, Back.Right + 7);
  EXPECT_EQ(Area(F.W)->BackButtonViewInfo(), nullptr);
  // Page area: 28 left, 0 under the header, 19 right and above the command area.
  const TRect Header = V->HeaderViewInfo()->Bounds();
  EXPECT_EQ(V->PageArea(), (TRect{28, Header.Bottom, 527 - 19, V->CommandAreaViewInfo()->Bounds().Top - 19}));
  EXPECT_EQ(Header.Top, T->Bounds().Bottom);
  EXPECT_TRUE(cxRectIsEmpty(V->HeaderViewInfo()->DescriptionRect()));
  // A title glyph sits between Back and the text.
  TOwned<TdxSmartImage> Glyph(New<TdxSmartImage>(TSize{16, 16}, TdxAlphaColor(0xFF00FF00)));
  F.W->OptionsViewStyleAero()->Title()->SetGlyph(Glyph.get());
  EXPECT_EQ(T->GlyphRect().Left, Back.Right + 7);
  EXPECT_EQ(T->TextRect().Left, T->GlyphRect().Right + 7);
  // The title band's Back works as Back does.
  EXPECT_TRUE(T->BackButtonViewInfo()->CanFocus());
  F.W->Controller()->ProcessClick(T->BackButtonViewInfo());
  EXPECT_EQ(F.W->ActivePageIndex(), 0);
  EXPECT_EQ(F.Log, (std::vector<std::string>{"click Back"}));
  // Back to Wizard 97: no title band, Back in the command area again.
  F.W->SetViewStyle(wcvsWizard97);
  EXPECT_TRUE(cxRectIsEmpty(F.W->ViewInfo()->TitleViewInfo()->Bounds()));
  ASSERT_NE(Area(F.W)->BackButtonViewInfo(), nullptr);
  EXPECT_FALSE(cxRectIsEmpty(Area(F.W)->BackButtonViewInfo()->Bounds()));
}

// ---------------------------------------------------------------------------
// Painting

TColor Rgb(TColor C) { return ColorToRGB(C); }

Integer CountInk(TBitmap* B, const TRect& R, TColor AColor) { return CountColor(B, R, Rgb(AColor)); }

TEST(WizardPaint, Wizard97WithTheStandardLookAndFeel) {
  wztest::TRootSkin AStandard(u"");
  TInstallerForm F;
  F.W->Controller()->SetFocusedCell(nullptr);
  F.Form->Update();
  TOwned<TcxBitmap32> B = wztest::PaintControl(F.W);
  wztest::SaveArtefact(B.get(), "wizard97-standard.png");
  TdxWizardControlViewInfo* V = F.W->ViewInfo();
  const TRect H = V->HeaderViewInfo()->Bounds(), C = V->CommandAreaViewInfo()->Bounds();
  const Integer Sep = V->Painter()->GetSeparatorSize();
  ASSERT_EQ(Sep, 2);
  EXPECT_EQ(PixelAt(B.get(), 520, 5), Rgb(clWindow));
  EXPECT_EQ(PixelAt(B.get(), 5, H.Bottom + 5), Rgb(clBtnFace));  // between the page and the edge
  EXPECT_EQ(PixelAt(B.get(), 300, (H.Bottom + C.Top) / 2), Rgb(clBtnFace));
  EXPECT_EQ(PixelAt(B.get(), 5, C.Bottom - 5), Rgb(clBtnFace));
  for (Integer Y : {H.Bottom - 2, C.Top}) {
    EXPECT_EQ(PixelAt(B.get(), 100, Y), Rgb(clBtnShadow)) << Y;
    EXPECT_EQ(PixelAt(B.get(), 100, Y + 1), Rgb(clBtnHighlight)) << Y;
  }
  // The bold title's ink lies in its rectangle, the description's below it.
  const TRect Title = V->HeaderViewInfo()->TitleRect();
  const TColor Ink = V->Painter()->GetHeaderTitleTextColor();
  EXPECT_GT(CountInk(B.get(), Title, Ink), 100);
  EXPECT_EQ(CountInk(B.get(), TRect{0, 0, 527, Title.Top}, Ink), 0);
  EXPECT_GT(CountInk(B.get(), V->HeaderViewInfo()->DescriptionRect(), Ink), 50);
  // "İleri" without the "&", which only underlines.
  TdxWizardControlButtonViewInfo* Next = Area(F.W)->NextButtonViewInfo();
  const TRect Cap = Next->CaptionRect();
  const TColor AText = Rgb(V->Painter()->GetButtonTextColor(cxbsDefault));
  TRect Ink2{Cap.Right, Cap.Top, Cap.Left, Cap.Bottom};
  for (Integer Y = Cap.Top; Y < Cap.Bottom; ++Y)
    for (Integer X = Cap.Left; X < Cap.Right; ++X)
      if (PixelAt(B.get(), X, Y) == AText) {
        Ink2.Left = std::min(Ink2.Left, X);
        Ink2.Right = std::max(Ink2.Right, X + 1);
      }
  EXPECT_NEAR(Ink2.Right - Ink2.Left, cxTextWidth(F.W->Font(), u"\u0130leri"), 2);
  EXPECT_LT(Ink2.Right - Ink2.Left, cxTextWidth(F.W->Font(), u"&\u0130leri") - 2);
  // Disabled Back draws its caption in the disabled colour.
  TdxWizardControlButtonViewInfo* Back = Area(F.W)->BackButtonViewInfo();
  EXPECT_EQ(Back->State(), cxbsDisabled);
  EXPECT_GT(CountInk(B.get(), Back->CaptionRect(), V->Painter()->GetButtonTextColor(cxbsDisabled)), 5);
  EXPECT_EQ(CountInk(B.get(), Back->CaptionRect(), V->Painter()->GetButtonTextColor(cxbsNormal)), 0);
  // A focus rectangle on the focused cell only.
  TdxWizardControlButtonViewInfo* Cancel = Area(F.W)->CancelButtonViewInfo();
  const TRect FR = V->Painter()->GetButtonFocusRect(F.W->Canvas(), Cancel->Bounds());
  const TRect Row{FR.Left, FR.Top, FR.Right, FR.Top + 1};
  const Integer Before = gxtest::CountNot(B.get(), Row, Rgb(clBtnFace));
  F.W->Controller()->SetFocusedCell(Cancel);
  TOwned<TcxBitmap32> B2 = wztest::PaintControl(F.W);
  EXPECT_GT(gxtest::CountNot(B2.get(), Row, Rgb(clBtnFace)), Before + 10);
}

TEST(WizardPaint, HyperlinkUnderlinedOnlyWhileHot) {
  wztest::TRootSkin AStandard(u"");
  TInstallerForm F;
  F.W->InfoPanel()->SetCaption(u"norvel.example");
  F.W->InfoPanel()->SetHyperlink(u"https://norvel.example/");
  F.W->InfoPanel()->SetHyperlinkColor(clRed);
  TdxWizardControlInfoPanelViewInfo* I = Area(F.W)->InfoPanelViewInfo();
  TOwned<TcxBitmap32> Cold = wztest::PaintControl(F.W);
  F.W->Controller()->SetHotCell(I);
  EXPECT_EQ(I->State(), cxbsHot);
  TOwned<TcxBitmap32> Hot = wztest::PaintControl(F.W);
  const Integer ACold = CountInk(Cold.get(), I->Bounds(), clRed), AHot = CountInk(Hot.get(), I->Bounds(), clRed);
  EXPECT_GT(ACold, 20);
  EXPECT_GT(AHot, ACold + (I->Bounds().Right - I->Bounds().Left) / 2);  // the underline
  F.W->HitTest()->Calculate(cxRectCenter(I->Bounds()));
  EXPECT_EQ(F.W->HitTest()->Cursor(), crHandPoint);
  EXPECT_TRUE(F.W->HitTest()->HitAtInfoPanel());
}

TEST(WizardPaint, AeroWithoutASkin) {
  wztest::TRootSkin AStandard(u"");
  TInstallerForm F;
  F.W->SetViewStyle(wcvsAero);
  F.Form->Update();
  TOwned<TcxBitmap32> B = wztest::PaintControl(F.W);
  wztest::SaveArtefact(B.get(), "aero-standard.png");
  TdxWizardControlViewInfo* V = F.W->ViewInfo();
  EXPECT_EQ(V->Painter()->HeaderTitleFont()->Size(), 12);
  EXPECT_GT(CountColor(B.get(), V->HeaderViewInfo()->TitleRect(), TColor(0xAB6F13)), 50);
  EXPECT_EQ(CountColor(B.get(), V->HeaderViewInfo()->Bounds(), TColor(0x404040)), 0);
  EXPECT_EQ(PixelAt(B.get(), 300, V->HeaderViewInfo()->Bounds().Bottom + 5), Rgb(clWindow));
  // The title band's separator is one row of cl3DLight.
  EXPECT_EQ(PixelAt(B.get(), 300, V->TitleViewInfo()->Bounds().Bottom - 1), Rgb(cl3DLight));
}

TEST(WizardPaint, BlackSkinPaintsFromTheSkinAndButtonsFade) {
  TFaderOn AFader;
  TInstallerForm F;
  TdxWizardControlButtonViewInfo* Next = Area(F.W)->NextButtonViewInfo();
  {
    wztest::TRootSkin AStandard(u"");
    EXPECT_FALSE(F.W->ViewInfo()->Painter()->GetIsFadingAvailable());
    EXPECT_FALSE(Area(F.W)->NextButtonViewInfo()->FadingHelper()->CanFade());
    F.W->Controller()->SetHotCell(Area(F.W)->NextButtonViewInfo());
    EXPECT_FALSE(Area(F.W)->NextButtonViewInfo()->FadingHelper()->Active());
    F.W->Controller()->SetHotCell(nullptr);
  }
  wztest::TRootSkin ABlack(u"Black");
  TdxWizardControlCustomPainter* P = F.W->ViewInfo()->Painter();
  EXPECT_TRUE(P->GetIsSkinUsed());
  Next = Area(F.W)->NextButtonViewInfo();
  EXPECT_TRUE(Next->FadingHelper()->CanFade());
  F.W->Controller()->SetHotCell(Next);
  EXPECT_EQ(Next->State(), cxbsHot);
  EXPECT_TRUE(Next->FadingHelper()->Active());
  F.W->Controller()->SetHotCell(nullptr);
  F.Form->Update();
  TOwned<TcxBitmap32> B = wztest::PaintControl(F.W);
  wztest::SaveArtefact(B.get(), "wizard97-black.png");
  // Page background and separator as the skin draws them.
  const TRect H = F.W->ViewInfo()->HeaderViewInfo()->Bounds();
  TOwned<TcxBitmap32> Ref = gxtest::Surface(527, 278, clFuchsia);
  P->DrawBackground(Ref->cxCanvas(), TRect{0, 0, 527, 278});
  P->DrawSeparator(Ref->cxCanvas(), TRect{0, 100, 527, 100 + P->GetSeparatorSize()});
  EXPECT_EQ(PixelAt(B.get(), 5, H.Bottom + 20), PixelAt(Ref.get(), 5, H.Bottom + 20));
  EXPECT_NE(PixelAt(B.get(), 5, H.Bottom + 20), Rgb(clBtnFace));
  for (Integer D = 0; D < P->GetSeparatorSize(); ++D)
    EXPECT_EQ(PixelAt(B.get(), 200, H.Bottom - P->GetSeparatorSize() + D), PixelAt(Ref.get(), 200, 100 + D)) << D;
  // A page paints its background into a foreign DC too, so that what is
  // transparent on it shows the page.
  TOwned<TcxBitmap32> Page = gxtest::Surface(F.P[0]->Width(), F.P[0]->Height(), clFuchsia);
  cxPaintTo(F.P[0], Page->cxCanvas(), TPoint{0, 0}, F.P[0]->ClientRect());
  EXPECT_EQ(PixelAt(Page.get(), 2, F.P[0]->Height() - 2), PixelAt(Ref.get(), 2, 2));
  // Nothing drawn as the missing-part cross.
  EXPECT_EQ(CountColor(B.get(), TRect{0, 0, 527, 278}, TColor(0x0000FF)), 0);
}

// The installer's pages under the Black skin, as pictures for people and
// checked: the whole form is painted, the labels write in the skin's
// content colour, the Next (or Finish) button is drawn, and the pages differ.
TEST(WizardPaint, InstallerPagesArtefacts) {
  wztest::TRootSkin ABlack(u"Black");
  TInstallerForm F;
  // The stand-in labels write in the skin's content colour, as the
  // installer's own labels do, so that the pictures read on the dark pages.
  const TColor Text = F.W->ViewInfo()->Painter()->LookAndFeelPainter()->GetWindowContentTextColor();
  for (TdxWizardControlPage* Page : F.P)
    for (Integer I = 0; I < Page->ControlCount(); ++I)
      if (auto* L = dynamic_cast<TLabel*>(Page->Controls(I))) L->Font()->SetColor(Text);
  auto ExpectPainted = [](TBitmap* B, const std::string& AName) {
    EXPECT_EQ(CountColor(B, TRect{0, 0, B->Width(), B->Height()}, clFuchsia), 0) << AName << ": parts left unpainted";
  };
  std::vector<TOwned<TcxBitmap32>> Pages;
  for (int I = 0; I < 3; ++I) {
    F.W->SetActivePageIndex(I);
    F.Form->Update();
    TOwned<TcxBitmap32> B = wztest::PaintControl(F.Form.get());
    const std::string Name = "page " + std::to_string(I + 1);
    ExpectPainted(B.get(), Name);
    const TRect Page = cxRectOffset(F.P[I]->BoundsRect(), F.W->Left(), F.W->Top());
    EXPECT_GT(CountColor(B.get(), Page, ColorToRGB(Text)), 20) << Name << ": no label text";
    // The button that goes on: Next, and Finish on the last page.
    TRect Next = Area(F.W)->NextButtonViewInfo()->Bounds();
    if (cxRectIsEmpty(Next)) Next = Area(F.W)->FinishButtonViewInfo()->Bounds();
    Next = cxRectOffset(Next, F.W->Left(), F.W->Top());
    EXPECT_GT(gxtest::CountNot(B.get(), Next, PixelAt(B.get(), Next.Left + 3, (Next.Top + Next.Bottom) / 2)), 20)
        << Name << ": the Next button is blank";
    wztest::SaveArtefact(B.get(), ("installer-page" + std::to_string(I + 1) + ".png").c_str());
    Pages.push_back(std::move(B));
  }
  const TRect Whole{0, 0, Pages[0]->Width(), Pages[0]->Height()};
  for (int I = 0; I < 3; ++I)
    EXPECT_GT(sheet::Differences(Pages[I].get(), Whole, Pages[(I + 1) % 3].get(), Whole), 0) << "pages alike";
  F.W->SetViewStyle(wcvsAero);
  F.W->OptionsViewStyleAero()->Title()->SetText(u"NORVEL PM - Setup");
  F.W->SetActivePageIndex(1);
  F.Form->SetBounds(120, 120, 640, 480);
  F.Form->Update();
  TOwned<TcxBitmap32> B = wztest::PaintControl(F.Form.get());
  ExpectPainted(B.get(), "aero");
  // The Aero view puts its title band where the Wizard 97 header was.
  const TRect Band{0, 0, Whole.Right, 40};
  EXPECT_GT(sheet::Differences(B.get(), Band, Pages[1].get(), Band), cxRectWidth(Band) * 4);
  wztest::SaveArtefact(B.get(), "aero-black-page2.png");
}

}  // namespace

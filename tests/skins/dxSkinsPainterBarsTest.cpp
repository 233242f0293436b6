// The skin painter's scroll bars, size grips, splitters, track bars, progress
// bars and bevels under Wine: each part is its skin element drawn in place.
#include "SkinPainterTestSupport.h"

using namespace skinpainttest;

namespace {

// Checks the painter by comparison: ExpectSameDrawing gets one lambda that calls the painter and
// one that draws the expected skin element directly, over the same rectangle. The elements come
// from the painter's own GetSkinInfo, so the checks pin which element, image index and state an
// operation picks, not how a skin looks. The later tests read pixels off a surface filled with
// Sentinel, or build a small skin in memory and query its colours.
class SkinPainterBarsTest : public wstest::WinServicesTest {};

TEST_F(SkinPainterBarsTest, OperationsDrawTheirElements) {
  const TRect R{6, 5, 70, 33}, Selection{20, 10, 50, 28};
  for (const char16_t* Name : TableSkins) {
    TOwned<TdxSkinLookAndFeelPainter> P = OwnPainter(Name);
    TdxSkinLookAndFeelPainterInfo* I = P->GetSkinInfo();
    const std::string Skin = UTF8Encode(Name);
    for (TcxButtonState S : {cxbsNormal, cxbsHot, cxbsPressed, cxbsDisabled}) {
      const std::string What = Skin + " state " + std::to_string(Integer(S));
      for (bool Horizontal : {false, true}) {
        for (TcxScrollBarPart Part : {sbpLineUp, sbpLineDown, sbpThumbnail, sbpPageUp, sbpPageDown}) {
          // The entry pairs an element with an image index, so the expected drawing must pass
          // Info->ImageIndex() and not 0.
          TdxSkinScrollInfo* Info = I->ScrollBar_Elements[Horizontal][Part];
          // The expected side draws nothing for the two page parts in the normal state. With
          // sbpPageUp and cxbsNormal Rest is true; with sbpPageUp and cxbsHot, or sbpThumbnail and
          // cxbsNormal, it is false and the element is drawn.
          const bool Rest = (Part == sbpPageUp || Part == sbpPageDown) && S == cxbsNormal;
          ExpectSameDrawing([&](TcxCanvas* C) { P->DrawScrollBarPart(C, Horizontal, R, Part, S); },
                            [&](TcxCanvas* C) {
                              if (!Rest) Info->Element()->Draw(C->Handle(), R, Info->ImageIndex(),
                                                               ButtonStateToSkinState(S));
                            },
                            What + " scroll part " + std::to_string(Integer(Part)), Rest);
        }
        for (TcxTrackBarTicksAlign Ticks : {tbtaUp, tbtaDown, tbtaBoth})
          ExpectSameDrawing(
              [&](TcxCanvas* C) { P->DrawTrackBarThumb(C, R, S, Horizontal, Ticks, clRed); },
              [&](TcxCanvas* C) {
                I->TrackBarThumb[Horizontal][Ticks]->Draw(C->Handle(), R, 0, ButtonStateToSkinState(S));
              },
              What + " track bar thumb");
      }
    }
    for (bool Horizontal : {false, true}) {
      const std::string What = Skin + (Horizontal ? " horizontal" : " vertical");
      ExpectSameDrawing([&](TcxCanvas* C) { P->DrawScrollBarBackground(C, R, Horizontal); },
                        [&](TcxCanvas* C) {
                          // The background is the page-up element with default image and state,
                          // although the page-up part itself draws nothing at rest.
                          I->ScrollBar_Elements[Horizontal][sbpPageUp]->Element()->Draw(C->Handle(), R);
                        },
                        What + " scroll bar background");
      for (bool Highlighted : {false, true})
        ExpectSameDrawing([&](TcxCanvas* C) { P->DrawSplitter(C, R, Highlighted, true, Horizontal); },
                          [&](TcxCanvas* C) {
                            I->Splitter[Horizontal]->Draw(C->Handle(), R, 0, Highlighted ? esHot : esNormal);
                          },
                          What + " splitter", true);
      for (bool Enabled : {true, false})
        ExpectSameDrawing(
            [&](TcxCanvas* C) { P->DrawTrackBarTrack(C, R, Selection, true, Enabled, Horizontal, clRed); },
            [&](TcxCanvas* C) {
              // Image indexes 0 and 1 are the enabled track and its selection, 2 and 3 the
              // disabled pair. The selection lies inside the track, so it has to be drawn second
              // or the track could cover it.
              I->TrackBarTrack[Horizontal]->Draw(C->Handle(), R, Enabled ? 0 : 2);
              I->TrackBarTrack[Horizontal]->Draw(C->Handle(), Selection, Enabled ? 1 : 3);
            },
            What + " track");
      for (bool Chunk : {false, true}) {
        auto Draw = Chunk ? &TdxSkinLookAndFeelPainter::DrawProgressBarChunk
                          : &TdxSkinLookAndFeelPainter::DrawProgressBarBorder;
        ExpectSameDrawing([&](TcxCanvas* C) { (P.get()->*Draw)(C, R, !Horizontal); },
                          [&](TcxCanvas* C) { I->ProgressBarElements[Chunk][!Horizontal]->Draw(C->Handle(), R); },
                          What + " progress bar part");
      }
      EXPECT_EQ(P->ProgressBarBorderSize(Horizontal), I->ProgressBarElements[false][Horizontal]->ContentOffset()->Rect());
      EXPECT_EQ(P->GetSplitterSize(Horizontal), I->Splitter[Horizontal]->MinSize()->Size());
    }
    ExpectSameDrawing([&](TcxCanvas* C) { P->DoDrawSizeGrip(C, R); },
                      [&](TcxCanvas* C) { I->SizeGrip->Draw(C->Handle(), R); }, Skin + " size grip");
    // The state has no effect here: cxbsHot is passed, yet the glyph of the splitter at index
    // false is expected without a state.
    ExpectSameDrawing([&](TcxCanvas* C) { P->DrawScrollBarSplitter(C, R, cxbsHot); },
                      [&](TcxCanvas* C) { I->Splitter[false]->Glyph()->Draw(C->Handle(), R); },
                      Skin + " scroll bar splitter", true);
    EXPECT_EQ(P->SizeGripSize(), I->SizeGrip->Size());
    // The flag runs opposite to the element index: true measures the height of the thumb at index
    // false, and false the width of the thumb at index true.
    EXPECT_EQ(P->ScrollBarMinimalThumbSize(true), I->ScrollBar_Elements[false][sbpThumbnail]->Element()->Size().cy);
    EXPECT_EQ(P->ScrollBarMinimalThumbSize(false), I->ScrollBar_Elements[true][sbpThumbnail]->Element()->Size().cx);
    EXPECT_EQ(P->TrackBarThumbSize(true), I->TrackBarThumb[true][tbtaDown]->Size());
    EXPECT_EQ(P->TrackBarTrackSize(), I->TrackBarTrack[true]->Size().cy);
  }
}

// A page area at rest leaves the background in place; a hot one is painted.
TEST_F(SkinPainterBarsTest, PageAreaAtRestIsUntouched) {
  TOwned<TdxSkinLookAndFeelPainter> P = OwnPainter(u"Black");
  TOwned<TcxBitmap32> S = Surface(40, 80, Sentinel);
  const TRect R{10, 10, 27, 70};
  P->DrawScrollBarPart(S->cxCanvas(), false, R, sbpPageDown, cxbsNormal);
  // The resting call must come first, because the whole surface has to be free of ink; the pressed
  // call then paints on the same surface.
  EXPECT_EQ(gxtest::CountNot(S.get(), S->ClientRect(), Sentinel), 0);
  P->DrawScrollBarPart(S->cxCanvas(), false, R, sbpPageDown, cxbsPressed);
  EXPECT_GT(gxtest::CountNot(S.get(), R, Sentinel), 0);
}

// The bevel's minimal shape has one pixel per valid colour.
TEST_F(SkinPainterBarsTest, BevelColoursAndMinimalShape) {
  TdxSkin* Skin = New<TdxSkin>(String(u"Bevel"));
  TdxSkinControlGroup* Editors = Skin->AddGroup(u"Editors");
  Editors->AddPropertyColor(u"BevelShapeColor1", 0x00123456);
  Editors->AddPropertyColor(u"BevelShapeColor2", clNone);
  TOwned<TdxSkinLookAndFeelPainter> P = PainterOver(Skin);
  // Both start as clDefault, a value neither property holds, so an output left unset would fail.
  TColor C1 = clDefault, C2 = clDefault;
  P->GetBevelShapeColors(C1, C2);
  EXPECT_EQ(C1, TColor(0x00123456));
  EXPECT_EQ(C2, clNone);
  // One of the two colours is clNone and does not count, which leaves 1 by 1.
  EXPECT_EQ(P->GetBevelMinimalShapeSize(dxbsBox), (TSize{1, 1}));

  TdxSkin* Text = New<TdxSkin>(String(u"Progress"));
  Text->AddGroup(u"Editors")->AddPropertyColor(u"ProgressBarFilledTextColor", 0x00654321);
  TOwned<TdxSkinLookAndFeelPainter> Q = PainterOver(Text);
  EXPECT_EQ(Q->ProgressBarTextColorEx(true), TColor(0x00654321));
  // The qualified call skips the override and gives the inherited colour, expected because this
  // skin defines the filled text colour alone.
  EXPECT_EQ(Q->ProgressBarTextColorEx(false), Q->TcxOffice11LookAndFeelPainter::ProgressBarTextColorEx(false));
}

}  // namespace

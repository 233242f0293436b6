// Every drawing operation of the base painter: nothing at all on an empty
// rectangle, no GDI objects left behind however often it paints, and a
// contact sheet of the whole vocabulary for people to look at.
#include "cxGraphicsWin.h"
#include "PaintersTestSupport.h"
#include "SheetChecks.h"

using namespace ptest;

TEST(PainterSweep, EmptyRectanglesDrawNothingAndRaiseNothing) {
  auto P = BasePainter();
  auto Font = TestFont();
  for (const TRect& Empty : {TRect{10, 10, 10, 30}, TRect{10, 10, 40, 10}, TRect{20, 20, 10, 10}}) {
    for (const TNamedOperation& Op : DrawingOperations(P.get(), Font.get())) {
      auto S = Surface(48, 48, clFuchsia);
      EXPECT_NO_THROW(Op.Draw(S->cxCanvas(), Empty)) << Op.Name;
      EXPECT_EQ(CountNot(S.get(), S->ClientRect(), clFuchsia), 0) << Op.Name;
    }
  }
  // The operations that take no rectangle but points or a size.
  auto S = Surface(48, 48, clFuchsia);
  TRect R = cxNullRect;
  P->DrawEditPopupWindowBorder(S->cxCanvas(), R, epbsSingle, false);
  dxRotateSizeGrip(S->cxCanvas(), cxNullRect, clNone, coTopLeft, nullptr);
  EXPECT_EQ(CountNot(S.get(), S->ClientRect(), clFuchsia), 0);
}

TEST(PainterSweep, PaintingEveryFamilyAHundredTimesLeavesNoGdiObjects) {
  auto P = BasePainter();
  auto Font = TestFont();
  auto S = Surface(120, 60);
  const auto Ops = DrawingOperations(P.get(), Font.get());
  const TRect R{4, 4, 100, 40};
  auto PaintAll = [&] {
    for (const TNamedOperation& Op : Ops) Op.Draw(S->cxCanvas(), R);
    P->DrawRadioButton(S->cxCanvas(), 2, 2, cxbsNormal, true, false, clDefault);
    P->DrawCommandLinkGlyph(S->cxCanvas(), TPoint{50, 10}, cxbsHot);
  };
  PaintAll();  // the painter's pictures and the shared lists load once
  const Integer Before = gxtest::GdiObjectCount();
  for (Integer I = 0; I < 100; ++I) PaintAll();
  EXPECT_EQ(gxtest::GdiObjectCount(), Before);
}

// The sheet of the base painter's vocabulary: each operation drew inside its
// area and not into the cell's margin, and the radio buttons' states differ.
TEST(PainterSweep, ContactSheetOfTheBasePainter) {
  auto P = BasePainter();
  auto Font = TestFont();
  const auto Ops = DrawingOperations(P.get(), Font.get());
  constexpr Integer CellW = 150, CellH = 64, Columns = 6;
  const Integer Rows = (Integer(Ops.size()) + 1 + Columns - 1) / Columns;
  auto Sheet = Surface(Columns * CellW, Rows * CellH, clWindow);
  TcxCanvas* C = Sheet->cxCanvas();
  std::vector<TRect> Radios;
  for (size_t I = 0; I <= Ops.size(); ++I) {
    const TRect Cell = cxRectBounds(Integer(I % Columns) * CellW, Integer(I / Columns) * CellH, CellW, CellH);
    C->FrameRect(Cell, clSilver);
    const TRect Area{Cell.Left + 8, Cell.Top + 16, Cell.Right - 8, Cell.Bottom - 6};
    C->SaveClipRegion();
    C->IntersectClipRect(Cell);
    if (I < Ops.size()) {
      C->FillRect(Area, clWhite);
      const std::string Name = Ops[I].Name;
      // Backgrounds in the window colour leave the white area as it was. The
      // shapes sized for a square (a plus sized by the width, a pin laid
      // across by the width, a thumb and a diamond that end on the far edge)
      // reach past these wide areas by their geometry: they are held to their cell.
      const bool White = Name == "DrawGalleryBackground" || Name == "DrawHintBackground" ||
                         Name == "DrawGaugeControlBackground" || Name == "DrawScrollBoxBackground";
      const bool Square = Name == "DrawSmallExpandButton" || Name == "DrawPin" || Name == "DrawTrackBarThumbDown" ||
                          Name == "DrawSchedulerMilestone";
      sheet::ExpectDrawsInside(Sheet.get(), Square ? Cell : Area, [&] { Ops[I].Draw(C, Area); }, Name, White ? 0 : 1);
    } else {
      const TSize Size = P->RadioButtonSize();
      for (Integer K = 0; K < 4; ++K) {
        const TRect Radio = cxRectBounds(Area.Left + K * 20, Area.Top + 4, Size.cx, Size.cy);
        Radios.push_back(Radio);
        sheet::ExpectDrawsInside(
            Sheet.get(), Radio,
            [&] { P->DrawRadioButton(C, Radio.Left, Radio.Top, TcxButtonState(K + 1), K % 2 == 1, false, clDefault); },
            "DrawRadioButton " + std::to_string(K), Size.cx * 2);
      }
      sheet::ExpectAllDiffer(Sheet.get(), Radios, "radio buttons");
      P->DrawCommandLinkGlyph(C, TPoint{Area.Left + 84, Area.Top}, cxbsNormal);
      P->DrawCommandLinkGlyph(C, TPoint{Area.Left + 108, Area.Top}, cxbsHot);
    }
    C->RestoreClipRegion();
    C->Brush()->SetStyle(bsClear);
    C->SetFont(Font.get());
    C->Font()->SetColor(clGray);
    C->TextOut(Cell.Left + 3, Cell.Top + 1, I < Ops.size() ? UTF8ToString(Ops[I].Name) : String(u"Radio, command link"));
    C->Brush()->SetStyle(bsSolid);
  }
  Sheet->MakeOpaque();  // GDI leaves alpha 0 behind
  pngart::SavePng(Sheet.get(), "painters_base.png", "lookandfeel");
}

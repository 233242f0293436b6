// The classic look's tab border lines: each side of a tab in its own column
// or row, in the highlight or shadow colour, with the corners rounded.
#include "GraphicsTestSupport.h"
#include "LookAndFeelTestSupport.h"

#include <gtest/gtest.h>

using gxtest::PixelAt;
using gxtest::Surface;

namespace {
constexpr TColor Paper = TColor(0xFF00FF);

// The column (AColumn) or row at AAt a line was drawn on: its first and
// last painted pixel.
struct TLine {
  Integer First = -1, Last = -1;
  TColor Colour = Paper;
};
TLine LineAt(TBitmap* B, Integer AAt, bool AColumn) {
  TLine L;
  for (Integer I = 0; I < (AColumn ? B->Height() : B->Width()); ++I) {
    const TColor C = AColumn ? PixelAt(B, AAt, I) : PixelAt(B, I, AAt);
    if (C == Paper) continue;
    if (L.First < 0) L.First = I;
    L.Last = I;
    L.Colour = C;
  }
  return L;
}
TLine Column(TBitmap* B, Integer X) { return LineAt(B, X, true); }
TLine Row(TBitmap* B, Integer Y) { return LineAt(B, Y, false); }
}  // namespace

TEST(StandardPainterTabs, EachBorderOfAVerticalTabKeepsItsLine) {
  for (const char16_t* Name : {u"Standard", u"Flat"}) {
    SCOPED_TRACE(std::string(Name, Name + std::char_traits<char16_t>::length(Name)));
    TcxCustomLookAndFeelPainter* P = cxLookAndFeelPaintersManager->GetPainter(String(Name));
    ASSERT_NE(P, nullptr);
    const TColor Highlight = ColorToRGB(clBtnHighlight), Shadow = ColorToRGB(clBtnShadow);
    auto Draw = [&](const TRect& R, TcxBorder ABorder, TcxBorders ABorders) {
      auto S = Surface(20, 20, Paper);
      P->DrawTabBorder(S->cxCanvas(), R, ABorder, ABorders, true);
      return S;
    };
    // The right line of a tab that also has a left line: its whole column.
    auto S = Draw(TRect{15, 2, 16, 18}, bRight, TcxBorders{bLeft, bTop, bRight});
    TLine L = Column(S.get(), 15);
    EXPECT_EQ(L.First, 2);
    EXPECT_EQ(L.Last, 17);
    EXPECT_EQ(L.Colour, Highlight);
    // Top and bottom lines leave the corner to the left line.
    S = Draw(TRect{2, 2, 16, 3}, bTop, TcxBorders{bLeft, bTop, bRight});
    L = Row(S.get(), 2);
    EXPECT_EQ(L.First, 3);
    EXPECT_EQ(L.Last, 15);
    S = Draw(TRect{2, 17, 16, 18}, bBottom, TcxBorders{bLeft, bBottom});
    L = Row(S.get(), 17);
    EXPECT_EQ(L.First, 3);
    EXPECT_EQ(L.Colour, Shadow);
    S = Draw(TRect{2, 17, 16, 18}, bBottom, TcxBorders{bBottom});
    EXPECT_EQ(Row(S.get(), 17).First, 2);
    // The left line stops short of the top and bottom lines and rounds both corners.
    S = Draw(TRect{2, 2, 3, 18}, bLeft, TcxBorders{bLeft, bTop, bBottom});
    L = Column(S.get(), 2);
    EXPECT_EQ(L.First, 4);
    EXPECT_EQ(L.Last, 15);
    EXPECT_EQ(PixelAt(S.get(), 3, 3), Highlight);
    EXPECT_EQ(PixelAt(S.get(), 3, 16), Highlight);
  }
}

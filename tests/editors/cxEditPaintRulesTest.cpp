// The editors' window-free painting and sizing rules: the brush cache's
// eviction, arrows, text flags, fill bands, buttons-only shares, anchors.
#include "cxEditPaintRules.h"

#include "cxDrawTextUtils.h"
#include "cxEditUtils.h"
#include "cxGraphics.h"

#include <gtest/gtest.h>

#include <map>

namespace {
// Hands out numbered brushes and tracks which are alive.
class TCountingFactory : public IcxBrushFactory {
 public:
  TcxBrushHandle CreateSolidBrush(TColor AColor) override {
    ++Created;
    Alive[++Last] = AColor;
    return Last;
  }
  void DeleteBrush(TcxBrushHandle ABrush) override {
    ++Deleted;
    EXPECT_EQ(Alive.erase(ABrush), 1u) << "a brush deleted twice";
  }
  bool IsAlive(TcxBrushHandle B) const { return Alive.count(B) != 0; }
  Integer Created = 0, Deleted = 0;
  TcxBrushHandle Last = 0;
  std::map<TcxBrushHandle, TColor> Alive;
};
}  // namespace

TEST(cxEditPaintRules, BrushCacheSortsHitsAndEvictsTheNeverHitLowestIndex) {
  TCountingFactory F;
  {
    TcxBrushCache C(&F);
    for (TColor I = 0; I < 128; ++I) C.GetBrush(0x100 + I);
    ASSERT_EQ(C.Depth(), 128);
    // Hits make nothing; colours 0x100 and 0x101 become hit once each.
    const TcxBrushHandle B = C.GetBrush(0x100);
    C.GetBrush(0x101);
    EXPECT_EQ(F.Created, 128);
    EXPECT_EQ(C.GetBrush(0x100), B);
    EXPECT_EQ(F.Created, 128);
    // Push the first colours out of the held window: 16 hits on one colour.
    for (Integer I = 0; I < 16; ++I) C.GetBrush(0x17F);
    // The 129th colour: 0x102 is the never-hit entry of lowest index.
    C.GetBrush(0x50);
    EXPECT_EQ(F.Created, 129);
    EXPECT_EQ(F.Deleted, 1);
    EXPECT_EQ(C.Depth(), 128);
    for (Integer I = 0; I + 1 < C.Depth(); ++I) EXPECT_LT(C.ColorAt(I), C.ColorAt(I + 1));
    EXPECT_EQ(C.ColorAt(0), 0x50);
    EXPECT_EQ(C.ColorAt(1), 0x100);
    EXPECT_EQ(C.ColorAt(2), 0x101);
    EXPECT_EQ(C.ColorAt(3), 0x103);  // 0x102 went
    // System-prefixed colours sort by the wrapped difference, before the others.
    C.GetBrush(TColor(0xFF000040));
    EXPECT_EQ(C.ColorAt(0), TColor(0xFF000040));
  }
  EXPECT_EQ(F.Created, F.Deleted);  // the cache deletes what it made
}

TEST(cxEditPaintRules, BrushHandedOutLatelySurvivesEviction) {
  TCountingFactory F;
  TcxBrushCache C(&F);
  for (TColor I = 0; I < 128; ++I) C.GetBrush(0x1000 + I);
  // The caller holds a fresh brush of count 0, the lowest index ...
  const TcxBrushHandle Held = C.GetBrush(0x10);
  // ... while 15 more colours are fetched (each a miss that evicts).
  for (TColor I = 0; I < 15; ++I) C.GetBrush(0x2000 + I);
  EXPECT_TRUE(F.IsAlive(Held));
  EXPECT_EQ(C.ColorAt(0), 0x10);
  // Once 16 later look-ups have passed it, it is an ordinary entry again.
  C.GetBrush(0x3000);
  C.GetBrush(0x3001);
  EXPECT_FALSE(F.IsAlive(Held));
}

TEST(cxEditPaintRules, SystemBrushColours) {
  Integer Index = -1;
  EXPECT_TRUE(cxIsSystemBrushColor(TColor(0xFF00000F), Index));  // button face
  EXPECT_EQ(Index, 15);
  EXPECT_TRUE(cxIsSystemBrushColor(TColor(0xFF000000), Index));
  EXPECT_EQ(Index, 0);
  EXPECT_TRUE(cxIsSystemBrushColor(TColor(0xFF00001E), Index));
  EXPECT_FALSE(cxIsSystemBrushColor(TColor(0xFF00001F), Index));  // index 31 goes to the cache
  EXPECT_FALSE(cxIsSystemBrushColor(TColor(0x0000000F), Index));
}

TEST(cxEditPaintRules, ArrowSize) {
  struct TCase {
    TSize Content;
    TcxArrowDirection Dir;
    TSize Arrow;
  };
  const TCase Cases[] = {
      {{16, 20}, adDown, {7, 4}}, {{16, 20}, adLeft, {4, 7}}, {{20, 16}, adUp, {7, 4}},
      {{11, 11}, adDown, {5, 3}}, {{9, 30}, adRight, {3, 5}}, {{1, 1}, adDown, {1, 1}},
  };
  for (const TCase& C : Cases) {
    const TSize S = GetArrowSize(C.Content, C.Dir);
    EXPECT_EQ(S.cx, C.Arrow.cx) << C.Content.cx << "x" << C.Content.cy;
    EXPECT_EQ(S.cy, C.Arrow.cy) << C.Content.cx << "x" << C.Content.cy;
  }
}

TEST(cxEditPaintRules, TextFlagsRoundTripDropsLeftTopAndOthers) {
  const Cardinal All = CXTO_RIGHT | CXTO_BOTTOM | CXTO_SINGLELINE | CXTO_WORDBREAK;
  EXPECT_EQ(cxTextOutFlagsToDrawTextFlags(All), cxAlignRight | cxAlignBottom | cxSingleLine | cxWordBreak);
  EXPECT_EQ(cxTextOutFlagsToDrawTextFlags(CXTO_CENTER_HORIZONTALLY | CXTO_CENTER_VERTICALLY),
            cxAlignHCenter | cxAlignVCenter);
  EXPECT_EQ(cxTextOutFlagsToDrawTextFlags(CXTO_LEFT | CXTO_TOP | CXTO_END_ELLIPSIS), 0);
  const Integer Draw = cxAlignLeft | cxAlignTop | cxShowPrefix | cxSingleLine | cxAlignHCenter;
  EXPECT_EQ(DrawTextFlagsTocxTextOutFlags(Draw), CXTO_SINGLELINE | CXTO_CENTER_HORIZONTALLY);
  // Left and top come back as nothing, so the round trip loses them.
  EXPECT_EQ(cxTextOutFlagsToDrawTextFlags(DrawTextFlagsTocxTextOutFlags(cxAlignLeft | cxAlignTop | cxWordBreak)),
            cxWordBreak);
}

TEST(cxEditPaintRules, FillBands) {
  TRect B[4];
  EXPECT_EQ(GetInternalFillRectBands(TRect{0, 0, 0, 10}, TRect{}, B), 0);            // empty outer
  EXPECT_EQ(GetInternalFillRectBands(TRect{0, 0, 10, 10}, TRect{0, 0, 10, 10}, B), 0);  // equal
  ASSERT_EQ(GetInternalFillRectBands(TRect{0, 0, 10, 10}, TRect{5, 5, 5, 9}, B), 1);    // empty inner
  EXPECT_EQ(B[0], (TRect{0, 0, 10, 10}));
  ASSERT_EQ(GetInternalFillRectBands(TRect{0, 0, 20, 10}, TRect{2, 3, 15, 8}, B), 4);
  EXPECT_EQ(B[0], (TRect{0, 0, 2, 10}));   // left, full height
  EXPECT_EQ(B[1], (TRect{2, 0, 15, 3}));   // top, between
  EXPECT_EQ(B[2], (TRect{15, 0, 20, 10}));  // right, full height
  EXPECT_EQ(B[3], (TRect{2, 8, 15, 10}));  // bottom, between
}

TEST(cxEditPaintRules, ButtonsOnlyShares) {
  // Widths 20 (index 0) and 60 (index 1) sharing 100 px.
  EXPECT_EQ(GetButtonsOnlyShares({20, 60}, 80, 100), (std::vector<Integer>{25, 75}));
  // Rounding down leaves the rest to the lowest index.
  EXPECT_EQ(GetButtonsOnlyShares({10, 10, 10}, 30, 10), (std::vector<Integer>{4, 3, 3}));
  // No width to be proportional to: all to the first.
  EXPECT_EQ(GetButtonsOnlyShares({0, 0}, 0, 7), (std::vector<Integer>{7, 0}));
}

TEST(cxEditPaintRules, Anchors) {
  EXPECT_EQ(GetEditPositionByAnchor(100, 41, true), 79);
  EXPECT_EQ(GetEditPositionByAnchor(100, 40, true), 80);
  EXPECT_EQ(GetEditPositionByAnchor(100, 41, false), 59);
  EXPECT_EQ(CalculateEditAnchor(10, 41, true), 31);
  EXPECT_EQ(CalculateEditAnchor(10, 40, true), 30);
  EXPECT_EQ(CalculateEditAnchor(10, 41, false), 51);
  for (Integer W = 1; W < 6; ++W)  // placing and measuring agree
    EXPECT_EQ(CalculateEditAnchor(GetEditPositionByAnchor(100, W, true), W, true), 100) << W;
}

TEST(cxEditPaintRules, FreeRoutines) {
  EXPECT_FALSE(IsSpaceChar(Char(11)));
  EXPECT_TRUE(IsSpaceChar(Char(0)));
  for (Char C : {Char(9), Char(10), Char(12), Char(13), Char(u' ')}) EXPECT_TRUE(IsSpaceChar(C)) << Integer(C);
  EXPECT_FALSE(IsSpaceChar(u'a'));
  EXPECT_TRUE(cxIsDigitChar(u'0') && cxIsDigitChar(u'9'));
  EXPECT_FALSE(cxIsDigitChar(u'/') || cxIsDigitChar(u':') || cxIsDigitChar(u'\u0660'));
  EXPECT_EQ(cxButtonToShift(cxmbNone), TShiftState{});
  EXPECT_EQ(cxButtonToShift(cxmbLeft), TShiftState{ssLeft});
  EXPECT_EQ(cxButtonToShift(cxmbRight), TShiftState{ssRight});
  EXPECT_EQ(cxButtonToShift(cxmbMiddle), TShiftState{ssMiddle});
  TSize S{5, 20};
  CheckSize(S, TSize{10, 10});
  EXPECT_EQ(S.cx, 10);
  EXPECT_EQ(S.cy, 20);
}

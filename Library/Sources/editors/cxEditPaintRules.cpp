/*
 * Works out what the editors paint and how large things get from plain numbers, with a factory
 * standing between it and the real brushes. The brush cache keeps colours, handles and hit counts
 * in parallel vectors that must change together. A look-up searches them by colour; on a miss in a
 * full cache it evicts one entry before it creates and inserts the new one, and a ring of recently
 * returned colours steers that choice. The remaining functions are stateless and depend only on
 * their arguments.
 */
#include "cxEditPaintRules.h"

#include "cxDrawTextUtils.h"
#include "cxGraphics.h"

#include <algorithm>

bool cxIsSystemBrushColor(TColor AColor, Integer& AIndex) {
  // As unsigned numbers the system colours form one range at the top: 0xFF000005 gives index 5,
  // while 0xFF00001F would be index 31 and is refused. AIndex is left untouched on refusal.
  const Cardinal C = Cardinal(AColor);
  if (C < cxSysColorPrefix || C > cxSysColorPrefix + 30) return false;
  AIndex = Integer(C & 0xFFFFFF);
  return true;
}

TcxBrushCache::TcxBrushCache(IcxBrushFactory* AFactory, Integer AMaxDepth)
    : FFactory(AFactory), FMaxDepth(std::max(AMaxDepth, 1)) {
  FBrushColors.reserve(size_t(FMaxDepth));
  FBrushes.reserve(size_t(FMaxDepth));
  FCounts.reserve(size_t(FMaxDepth));
}

TcxBrushCache::~TcxBrushCache() { Clear(); }

// Handles returned earlier are dead after this, so the held ring is emptied along with the
// entries.
void TcxBrushCache::Clear() {
  for (TcxBrushHandle B : FBrushes) FFactory->DeleteBrush(B);
  FBrushColors.clear();
  FBrushes.clear();
  FCounts.clear();
  FDepth = 0;
  FHeldCount = FHeldNext = 0;
}

Integer TcxBrushCache::Find(TColor AColor, bool& AFound) const {
  // Sorted by the wrapped difference, as colours with the system prefix
  // are negative numbers.
  Integer L = 0, H = FDepth - 1;
  AFound = false;
  while (L <= H) {
    const Integer M = Integer(Cardinal(L + H) >> 1);
    const Integer D = Integer(Cardinal(FBrushColors[size_t(M)]) - Cardinal(AColor));
    if (D < 0)
      L = M + 1;
    else if (D > 0)
      H = M - 1;
    else {
      AFound = true;
      return M;
    }
  }
  // Not found: L is the index of the first larger colour, or FDepth when there is none, so
  // inserting there keeps the order.
  return L;
}

bool TcxBrushCache::IsHeld(TColor AColor) const {
  for (Integer I = 0; I < FHeldCount; ++I)
    if (FHeld[I] == AColor) return true;
  return false;
}

Integer TcxBrushCache::EvictionIndex() const {
  Integer Result = -1;
  for (Integer I = 0; I < FDepth; ++I) {
    if (IsHeld(FBrushColors[size_t(I)])) continue;
    if (Result == -1 || FCounts[size_t(I)] < FCounts[size_t(Result)]) Result = I;
    // No count is lower than 0, so the search can stop here.
    if (FCounts[size_t(I)] == 0) break;
  }
  if (Result != -1) return Result;
  // Only a cache no larger than the held window gets here.
  Result = 0;
  for (Integer I = 1; I < FDepth; ++I)
    if (FCounts[size_t(I)] < FCounts[size_t(Result)]) Result = I;
  return Result;
}

void TcxBrushCache::RememberHandedOut(TColor AColor) {
  // Once full, the ring overwrites its oldest slot. Repeated look-ups of one colour take several
  // slots, so fewer than 16 different colours may be held.
  FHeld[FHeldNext] = AColor;
  FHeldNext = (FHeldNext + 1) % cxSolidBrushCacheHeldCount;
  FHeldCount = std::min(FHeldCount + 1, cxSolidBrushCacheHeldCount);
}

TcxBrushHandle TcxBrushCache::GetBrush(TColor AColor) {
  bool Found;
  Integer I = Find(AColor, Found);
  if (Found) {
    ++FCounts[size_t(I)];
    RememberHandedOut(AColor);
    return FBrushes[size_t(I)];
  }
  if (FDepth == FMaxDepth) {
    const Integer E = EvictionIndex();
    FFactory->DeleteBrush(FBrushes[size_t(E)]);
    FBrushColors.erase(FBrushColors.begin() + E);
    FBrushes.erase(FBrushes.begin() + E);
    FCounts.erase(FCounts.begin() + E);
    --FDepth;
    // Erasing an entry below the insertion point shifts that point: with I = 5 and E = 2 the new
    // colour goes to 4.
    if (E < I) --I;
  }
  const TcxBrushHandle B = FFactory->CreateSolidBrush(AColor);
  FBrushColors.insert(FBrushColors.begin() + I, AColor);
  FBrushes.insert(FBrushes.begin() + I, B);
  FCounts.insert(FCounts.begin() + I, 0);
  ++FDepth;
  RememberHandedOut(AColor);
  return B;
}

TSize GetArrowSize(const TSize& AContentSize, TcxArrowDirection AArrowDirection) {
  // A content of 17 x 20 gives M = 17, W = 8 raised to 9, and H = 5. The odd width lets the rows
  // shrink by two pixels each, 9, 7, 5, 3, 1, down to a single tip pixel.
  const Integer M = std::min(AContentSize.cx, AContentSize.cy);
  Integer W = (M - 1) / 2;
  if (W % 2 == 0) ++W;
  const Integer H = W / 2 + 1;
  if (AArrowDirection == adLeft || AArrowDirection == adRight) return TSize{H, W};
  return TSize{W, H};
}

namespace {
struct TFlagPair {
  Cardinal TextOut;
  Integer DrawText;
};
// Both conversions walk this table, so a flag without a row here is dropped in either direction.
const TFlagPair FlagPairs[] = {
    {CXTO_CENTER_HORIZONTALLY, cxAlignHCenter}, {CXTO_RIGHT, cxAlignRight},       {CXTO_CENTER_VERTICALLY, cxAlignVCenter},
    {CXTO_BOTTOM, cxAlignBottom},               {CXTO_SINGLELINE, cxSingleLine}, {CXTO_WORDBREAK, cxWordBreak},
};
}  // namespace

Integer cxTextOutFlagsToDrawTextFlags(Cardinal AFlags) {
  Integer R = 0;
  for (const TFlagPair& P : FlagPairs)
    if ((AFlags & P.TextOut) == P.TextOut) R |= P.DrawText;
  // Centred horizontally and right share bits: keep the right only alone.
  if ((AFlags & CXTO_HORZ_ALIGN_MASK) != CXTO_RIGHT) R &= ~cxAlignRight;
  if ((AFlags & CXTO_HORZ_ALIGN_MASK) != CXTO_CENTER_HORIZONTALLY) R &= ~cxAlignHCenter;
  if ((AFlags & CXTO_VERT_ALIGN_MASK) != CXTO_CENTER_VERTICALLY) R &= ~cxAlignVCenter;
  if ((AFlags & CXTO_VERT_ALIGN_MASK) != CXTO_BOTTOM) R &= ~cxAlignBottom;
  return R;
}

Cardinal DrawTextFlagsTocxTextOutFlags(Integer AFlags) {
  Cardinal R = 0;
  for (const TFlagPair& P : FlagPairs)
    if (AFlags & P.DrawText) R |= P.TextOut;
  return R;
}

Integer GetInternalFillRectBands(const TRect& AOuterRect, const TRect& AInternalRect, TRect (&ABands)[4]) {
  const TRect& O = AOuterRect;
  const TRect& I = AInternalRect;
  if (O.Right <= O.Left || O.Bottom <= O.Top || O == I) return 0;
  if (I.Right <= I.Left || I.Bottom <= I.Top) {
    ABands[0] = O;
    return 1;
  }
  Integer N = 0;
  auto Add = [&](const TRect& R) {
    if (R.Right > R.Left && R.Bottom > R.Top) ABands[N++] = R;
  };
  // The bands do not overlap. Outer {0, 0, 10, 10} with inner {2, 3, 8, 9} gives {0, 0, 2, 10},
  // {2, 0, 8, 3}, {8, 0, 10, 10} and {2, 9, 8, 10}. The inner rectangle is not clipped, so it has
  // to lie within the outer one.
  Add(TRect{O.Left, O.Top, I.Left, O.Bottom});
  Add(TRect{I.Left, O.Top, I.Right, I.Top});
  Add(TRect{I.Right, O.Top, O.Right, O.Bottom});
  Add(TRect{I.Left, I.Bottom, I.Right, O.Bottom});
  return N;
}

std::vector<Integer> GetButtonsOnlyShares(const std::vector<Integer>& AWidths, Integer ATotalWidth,
                                          Integer AButtonsWidth) {
  std::vector<Integer> Shares(AWidths.size(), 0);
  // Going down from the last index leaves the rounding remainder to index 0. Widths 20, 30, 50
  // with a total of 100 and 205 px to share give 102, then 61, and the first gets 205 - 102 - 61 =
  // 42. With a total of 0 the first gets everything.
  Integer Left = AButtonsWidth;
  for (size_t I = AWidths.size(); I-- > 0;) {
    if (I == 0) {
      Shares[I] = Left;
      break;
    }
    Shares[I] = ATotalWidth == 0 ? 0 : Integer(int64_t(AWidths[I]) * AButtonsWidth / ATotalWidth);
    Left -= Shares[I];
  }
  return Shares;
}

// Centred, position 10 and size 7 give 10 + 3 + 1 = 14. GetEditPositionByAnchor must round the
// same way to lead back to 10; for a new size of 10 it gives 9.
Integer CalculateEditAnchor(Integer APosition, Integer ASize, bool ACentered) {
  return ACentered ? APosition + ASize / 2 + ASize % 2 : APosition + ASize;
}

Integer GetEditPositionByAnchor(Integer AAnchor, Integer ASize, bool ACentered) {
  return ACentered ? AAnchor - ASize / 2 - ASize % 2 : AAnchor - ASize;
}

TShiftState cxButtonToShift(TcxMouseButton AButton) {
  switch (AButton) {
    case cxmbLeft:
      return TShiftState{ssLeft};
    case cxmbRight:
      return TShiftState{ssRight};
    case cxmbMiddle:
      return TShiftState{ssMiddle};
    default:
      return TShiftState{};
  }
}

void CheckSize(TSize& ASize, const TSize& AMinSize) {
  ASize.cx = std::max(ASize.cx, AMinSize.cx);
  ASize.cy = std::max(ASize.cy, AMinSize.cy);
}

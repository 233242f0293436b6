/*
 * Computes image indices, offsets, rectangles and sizes for a check box from plain arguments, with
 * no window, canvas or shared state. The check rectangle comes first, because the caption
 * rectangle is measured from it. The caption width and the auto size use the same gap and margins
 * in opposite directions, so a change to one needs the same change in the other.
 */
#include "cxCheckBoxRules.h"

#include <algorithm>

namespace {
// 2 less the standard painter's container border width of the style.
constexpr Integer BorderOffsets[] = {2, 1, 0, 0, 0, 1, 1};

Integer ContentOffset(bool AInplace) { return AInplace ? AInplaceContentOffset : AUsualContentOffset; }
}  // namespace

Integer GetEditCheckGlyphIndex(TcxCheckBoxState AState, TcxEditCheckState ACheckState, bool AGrayedImage,
                               Integer AGlyphCount) {
  if (AGlyphCount <= 0) return 0;
  Integer N = 3;
  // Six images stay in groups of three; four without a grayed image make groups of two, so checked
  // and pressed is 1 + 2 = 3.
  if (!AGrayedImage && AGlyphCount % 2 == 0 && AGlyphCount % 3 != 0) N = 2;
  Integer I = Integer(AState) + (ACheckState == ecsPressed ? N : 0);
  // A strip with no pressed group falls back to the normal image: with 3 images, checked and
  // pressed is 4, then 4 % 3 = 1.
  if (I >= AGlyphCount && I >= N) I %= N;
  // A short strip (one image, or two with a grayed state) has no image there.
  if (I >= AGlyphCount) I %= AGlyphCount;
  return I;
}

Integer GetEditCheckBorderOffset(TcxEditBorderStyle ABorderStyle, bool ANativeStyle, bool AHasGlyph,
                                 bool AHasPainter) {
  if (ANativeStyle || AHasGlyph || AHasPainter) return 0;
  // Indexed by the border style, so the table must follow the order of that enumeration.
  return BorderOffsets[ABorderStyle];
}

TRect cxCheckBoxCheckRect(const TRect& AClientRect, const TSize& ACheckSize, TcxCheckAlignment AAlignment,
                          TcxCheckBoxPlacement APlacement) {
  TSize S{std::min(ACheckSize.cx, cxRectWidth(AClientRect)), std::min(ACheckSize.cy, cxRectHeight(AClientRect))};
  TRect R = cxRectCenter(AClientRect, S);
  // A check that fills the width has no room to move, so alignment and margin are ignored.
  if (S.cx >= cxRectWidth(AClientRect) || AAlignment == TcxCheckAlignment::Center) return R;
  const Integer M = APlacement == TcxCheckBoxPlacement::Standalone ? AUsualContentOffset
                    : APlacement == TcxCheckBoxPlacement::Inplace  ? AInplaceContentOffset
                                                                   : 0;
  if (AAlignment == TcxCheckAlignment::Left) return cxRectSetLeft(R, AClientRect.Left + M, S.cx);
  return cxRectSetLeft(R, AClientRect.Right - M - S.cx, S.cx);
}

TRect cxCheckBoxTextRect(const TRect& AClientRect, const TRect& ACheckRect, TcxCheckAlignment AAlignment, bool AInplace,
                         bool ATextEnabled, bool ASkin) {
  if (cxRectWidth(ACheckRect) >= cxRectWidth(AClientRect)) return cxNullRect;
  // Centre alignment keeps this whole area; otherwise the edge beside the check is replaced below.
  TRect R = cxRectInflate(AClientRect, -ContentOffset(AInplace));
  if (AAlignment == TcxCheckAlignment::Left) R.Left = ACheckRect.Right + ACheckTextGap;
  else if (AAlignment == TcxCheckAlignment::Right) R.Right = ACheckRect.Left - ACheckTextGap;
  if (!ATextEnabled && !ASkin) {
    ++R.Right;
    ++R.Bottom;
  }
  return R;
}

Integer cxCheckBoxCaptionWidth(Integer AWidth, Integer AInheritedWidth, Integer ACheckWidth, bool AInplace) {
  // Not clamped: width 100 with a check of 13 standalone leaves 100 - 3 - 4 - 13 = 80, while a
  // narrow box can give a negative result.
  return AWidth - ACheckTextGap - 2 * ContentOffset(AInplace) - AInheritedWidth - ACheckWidth;
}

TSize cxCheckBoxAutoSize(const TSize& AInherited, const TSize& ACheckSize, bool AHasCaption, const TSize& ATextSize,
                         bool AInplace) {
  const Integer M = ContentOffset(AInplace);
  TSize S = AInherited;
  if (AHasCaption) {
    // With that caption of 80, this adds 3 + 2 + 13 + 80 + 2 = 100.
    S.cx += ACheckTextGap + M + ACheckSize.cx + ATextSize.cx + M;
    S.cy += M + std::max(ACheckSize.cy, ATextSize.cy) + M;
  } else {
    S.cx += M + ACheckSize.cx + M;
    S.cy += M + ACheckSize.cy + M;
  }
  return S;
}

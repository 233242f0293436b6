/*
 * Works out, without touching a window, which colours and strip images a push button shows and
 * where its glyph, texts and arrow go. A caller fills a TcxButtonLayoutData, and a calculator
 * chosen by kind writes the result rectangles back into the same structure. The standard
 * calculator runs fixed steps that share FMargin, FSpacing and FTextAreaSize: text size, margins,
 * glyph, text, arrow. Later steps read what earlier ones left, so their order matters. The Office
 * drop-down variant overrides several steps to add a description and make room for its arrow.
 */
#include "cxButtonLayout.h"

#include "cxControlsInput.h"

#include <algorithm>

namespace {
// Rows are picked by the numeric value of TcxButtonState and columns by face (0) or text (1), so
// the rows must keep that enum's order.
constexpr TcxButtonAssignedColor StateToAssignedColor[][2] = {
    {cxbcDefault, cxbcDefaultText},   {cxbcNormal, cxbcNormalText},     {cxbcHot, cxbcHotText},
    {cxbcPressed, cxbcPressedText},   {cxbcDisabled, cxbcDisabledText},
};

constexpr TButtonState States[] = {bsUp, bsUp, bsUp, bsDown, bsDisabled};

TSize SizeAdd(const TSize& A, const TSize& B) { return {A.cx + B.cx, A.cy + B.cy}; }
}  // namespace

TcxButtonAssignedColor cxButtonStateToAssignedColor(TcxButtonState AState, bool AIsText) {
  return StateToAssignedColor[AState][AIsText ? 1 : 0];
}

TColor cxButtonColorByState(const TcxButtonColorArray& AColors, TcxButtonAssignedColors AAssigned,
                            TcxButtonState AState, bool AIsText) {
  TcxButtonAssignedColor I = cxButtonStateToAssignedColor(AState, AIsText);
  if (AAssigned.Contains(I)) return AColors[I];
  // For the normal state itself the next choice is the default slot; the other states stop at the
  // normal slot and return whatever it holds.
  TcxButtonAssignedColor Normal = AIsText ? cxbcNormalText : cxbcNormal;
  if (I == Normal) return AColors[AIsText ? cxbcDefaultText : cxbcDefault];
  return AColors[Normal];
}

Integer cxButtonGlyphCount(Integer AWidth, Integer AHeight) {
  // The height test comes first and keeps the modulo from dividing by zero. A 64 x 16 strip holds
  // 4 images; 80 x 16 would give 5 and 40 x 16 leaves a remainder, so both count as 1.
  if (AHeight <= 0 || AWidth % AHeight != 0) return 1;
  return cxButtonCheckNumGlyphs(AWidth / AHeight < 5 ? AWidth / AHeight : 1);
}

Integer cxButtonCheckNumGlyphs(Integer AValue) { return std::clamp<Integer>(AValue, 1, 4); }

TButtonState cxButtonStandardState(TcxButtonState AState, Integer ANumGlyphs) {
  TButtonState S = States[AState];
  // The down image is the third in a strip (index 2), so with one or two images the pressed state
  // uses index 0.
  if (S == bsDown && ANumGlyphs < 3) S = bsUp;
  return S;
}

Integer cxButtonGlyphImageNumber(TButtonState AState, Integer ANumGlyphs) {
  return Integer(AState) < ANumGlyphs ? Integer(AState) : 0;
}

TSize cxButtonOptimalSize(const String& ACaption, const std::function<Integer(const String&)>& ATextWidth,
                          Integer ATextHeight) {
  String S = RemoveAccelChars(ACaption, false);
  // One character, not a pointer assign: g++ 12 at -O2 takes the latter's
  // copy for an overlapping one (-Wrestrict inside std::basic_string).
  if (S.empty()) S.assign(1, u' ');
  return {ATextWidth(S) + 3 * ATextWidth(u"R"), Integer(int64_t(ATextHeight) * 14 / 8)};
}

void cxButtonCalculateParts(const TRect& ABounds, TcxButtonKind AKind, Integer ADropDownButtonSize, bool AOverlap,
                            TRect& AButtonRect, TRect& ADropDownButtonRect) {
  AButtonRect = ABounds;
  ADropDownButtonRect = cxNullRect;
  if (AKind != cxbkDropDownButton) return;
  // With bounds from 0 to 100 and a strip of 15, the strip is 85 to 100 and the face 0 to 85, or 0
  // to 87 with overlap.
  ADropDownButtonRect = cxRectSetLeft(ABounds, ABounds.Right - ADropDownButtonSize, ADropDownButtonSize);
  AButtonRect.Right = ADropDownButtonRect.Left;
  if (AOverlap) AButtonRect.Right += 2;
}

// ---------------------------------------------------------------------------
void TcxButtonCommandLinkLayoutCalculator::Calculate() {
  CalculateLayout(FData.ContentRect, FData.Margin, FData.Spacing);
}

void TcxButtonCommandLinkLayoutCalculator::CalculateLayout(const TRect& AContentRect, Integer AMargin,
                                                           Integer ASpacing) {
  TRect IC = cxRectContent(AContentRect, FData.CommandLinkMargins);
  if (AMargin >= 0) {
    IC.Left = AContentRect.Left + AMargin;
    IC.Right = AContentRect.Right - AMargin;
  }
  FData.GlyphPos = {IC.Left, IC.Top};
  TRect R = IC;
  if (FData.GlyphSize.cx > 0) R.Left += FData.GlyphSize.cx + std::max<Integer>(0, ASpacing);
  TSize S = FData.Measure(FData.Caption, false, cxRectWidth(R),
                          cxBtnDTWordBreak | cxBtnDTEndEllipsis | FData.BiDiFlags);
  FData.CaptionRect = cxRectBounds(R.Left, R.Top, S.cx, S.cy);
  TRect D = IC;
  D.Left = FData.CaptionRect.Left;
  // The description starts 2 below the caption, or at the top when the caption has no height, and
  // takes the rest of the area.
  if (cxRectHeight(FData.CaptionRect) > 0) D.Top = FData.CaptionRect.Bottom + 2;
  FData.DescriptionRect = D;
}

// ---------------------------------------------------------------------------
void TcxButtonStandardLayoutCalculator::Calculate() {
  // Working copies: CalculateMargins resolves -1 in these fields and leaves the caller's FData
  // values as they were.
  FSpacing = FData.Spacing;
  FMargin = FData.Margin;
  CalculateLayout(FData.ContentRect);
}

void TcxButtonStandardLayoutCalculator::CalculateLayout(TRect R) {
  if (FData.State == cxbsPressed) R = cxRectOffset(R, FData.PressedTextShift);
  CalculateTextAreaSize(R);
  CalculateMargins(R, FMargin, FSpacing);
  CalculateGlyphPosition(R);
  CalculateTextAreaLayout(CalculateTextAreaBounds(R));
  CalculateDropDownArrowRect();
}

TRect TcxButtonStandardLayoutCalculator::GetTextOffsets() {
  return FData.CanDrawGlyph ? cxNullRect : TextRectCorrection;
}

Integer TcxButtonStandardLayoutCalculator::TextWidth(const TRect& R) {
  TRect O = GetTextOffsets();
  Integer W = cxRectWidth(R) - O.Left - O.Right;
  // Only a glyph beside the text takes width from it. The margin and spacing come from FData
  // because CalculateMargins, which resolves the working copies, runs after the measuring.
  if (IsHorizontal()) W -= FData.GlyphSize.cx + FData.Spacing + std::max<Integer>(FData.Margin, 0);
  return W;
}

void TcxButtonStandardLayoutCalculator::CalculateTextAreaSize(const TRect& R) {
  FTextAreaSize = cxNullSize;
  if (!FData.CanDrawCaption) return;
  TRect O = GetTextOffsets();
  TSize S = FData.Measure(FData.Caption, false, TextWidth(R),
                          (FData.WordWrap ? cxBtnDTWordBreak : 0) | FData.BiDiFlags);
  FTextAreaSize = SizeAdd(S, {O.Left + O.Right, O.Top + O.Bottom});
}

void TcxButtonStandardLayoutCalculator::CalculateMargins(const TRect& R, Integer& AMargin, Integer& ASpacing) {
  const TSize G = FData.GlyphSize;
  // With only a glyph or only text there is nothing to space apart. A spacing of 0 also rules out
  // the branch where both are -1, so the single item is centred.
  if (FTextAreaSize.cx == 0 || G.cx == 0) ASpacing = 0;
  auto GetMargin = [this](const TSize& A, const TSize& B, Integer K) {
    return IsHorizontal() ? (A.cx - B.cx) / K : (A.cy - B.cy) / K;
  };
  const TSize RS = cxRectSize(R);
  if (AMargin == -1 && ASpacing == -1) {
    // Three equal gaps: in a width of 100 with a 16 glyph and 40 of text, (100 - 56) / 3 = 14
    // becomes both margin and spacing.
    AMargin = GetMargin(RS, SizeAdd(G, FTextAreaSize), 3);
    ASpacing = AMargin;
  } else if (AMargin == -1) {
    TSize T = SizeAdd(SizeAdd(G, FTextAreaSize), {ASpacing, ASpacing});
    AMargin = GetMargin(RS, T, 2);
  } else if (ASpacing == -1) {
    // The fixed margin and the glyph come off first and the text is centred in the rest: a margin
    // of 10 leaves 74, and (74 - 40) / 2 = 17.
    TSize T = {RS.cx - (G.cx + AMargin), RS.cy - (G.cy + AMargin)};
    ASpacing = GetMargin(T, FTextAreaSize, 2);
  }
}

void TcxButtonStandardLayoutCalculator::CalculateGlyphPosition(const TRect& R) {
  const TSize G = FData.GlyphSize;
  TPoint P{R.Left + (cxRectWidth(R) - G.cx) / 2, R.Top + (cxRectHeight(R) - G.cy) / 2};
  switch (FData.Layout) {
    case blGlyphLeft: P.X = R.Left + FMargin; break;
    case blGlyphRight: P.X = R.Left + cxRectWidth(R) - FMargin - G.cx; break;
    case blGlyphTop: P.Y = R.Top + FMargin; break;
    case blGlyphBottom: P.Y = R.Top + cxRectHeight(R) - FMargin - G.cy; break;
  }
  FData.GlyphPos = P;
}

TRect TcxButtonStandardLayoutCalculator::CalculateTextAreaBounds(const TRect& R) {
  const TRect O = GetTextOffsets();
  const TSize G = FData.GlyphSize;
  const TPoint P = FData.GlyphPos;
  // FTextAreaSize includes the offsets, so they are taken off again here and the rectangle gets
  // the measured text size.
  TRect TB{O.Left, O.Top, O.Left + FTextAreaSize.cx - (O.Left + O.Right),
           O.Top + FTextAreaSize.cy - (O.Top + O.Bottom)};
  switch (FData.Layout) {
    case blGlyphLeft: TB = cxRectOffsetHorz(TB, P.X + G.cx + FSpacing); break;
    case blGlyphRight: TB = cxRectOffsetHorz(TB, P.X - FSpacing - FTextAreaSize.cx); break;
    case blGlyphTop: TB = cxRectOffsetVert(TB, P.Y + G.cy + FSpacing); break;
    case blGlyphBottom: TB = cxRectOffsetVert(TB, P.Y - FSpacing - FTextAreaSize.cy); break;
  }
  if (IsHorizontal())
    TB = cxRectOffsetVert(TB, R.Top + (cxRectHeight(R) - FTextAreaSize.cy + cxBtnStdVertTextOffsetCorrection) / 2);
  else
    TB = cxRectOffsetHorz(TB, R.Left + (cxRectWidth(R) - FTextAreaSize.cx) / 2);
  return TB;
}

void TcxButtonStandardLayoutCalculator::CalculateTextAreaLayout(const TRect& ATextBounds) {
  FData.CaptionRect = ATextBounds;
}

void TcxButtonStandardLayoutCalculator::CalculateDropDownArrowRect() {
  FData.DropDownArrowRect = FData.Kind == cxbkDropDownButton ? FData.DropDownButtonRect : cxNullRect;
}

// ---------------------------------------------------------------------------
void TcxButtonOfficeDropDownLayoutCalculator::CalculateLayout(TRect R) {
  if (IsHorizontal()) {
    // Keeps the arrow and 2 pixels out of the content area. A negative margin becomes a fixed 7,
    // or 0 with the glyph on the right, so the content sits at the side instead of being centred.
    R.Right -= FData.DropDownArrowSize + 2;
    if (FMargin < 0) FMargin = FData.Layout == blGlyphRight ? 0 : 7;
  }
  TcxButtonStandardLayoutCalculator::CalculateLayout(R);
}

TRect TcxButtonOfficeDropDownLayoutCalculator::GetTextOffsets() {
  TRect O = TcxButtonStandardLayoutCalculator::GetTextOffsets();
  if (!IsHorizontal()) {
    // The room is added on both sides so that the caption stays centred while the arrow to its
    // right still fits. An arrow of 15 adds 17 to each side.
    O.Left += FData.DropDownArrowSize + 2;
    O.Right += FData.DropDownArrowSize + 2;
  }
  return O;
}

void TcxButtonOfficeDropDownLayoutCalculator::CalculateTextAreaSize(const TRect& R) {
  FCaptionSize = FDescriptionSize = FTextAreaSize = cxNullSize;
  if (!FData.CanDrawCaption) return;
  const Integer W = TextWidth(R);
  FCaptionSize = FData.Measure(FData.Caption, false, W, (FData.WordWrap ? cxBtnDTWordBreak : 0) | FData.BiDiFlags);
  FDescriptionSize = FData.Measure(FData.Description, true, W, cxBtnDTWordBreak | FData.BiDiFlags);
  FTextAreaSize = FCaptionSize;
  if (FDescriptionSize.cx > 0 && FDescriptionSize.cy > 0) {
    FTextAreaSize.cx = std::max(FCaptionSize.cx, FDescriptionSize.cx);
    FTextAreaSize.cy += FDescriptionSize.cy + 2;
  }
  const TRect O = GetTextOffsets();
  FTextAreaSize = SizeAdd(FTextAreaSize, {O.Left + O.Right, O.Top + O.Bottom});
}

void TcxButtonOfficeDropDownLayoutCalculator::CalculateTextAreaLayout(const TRect& ATextBounds) {
  auto Place = [&](TRect R, Integer AWidth) {
    switch (FData.Layout) {
      case blGlyphLeft: return cxRectSetWidth(R, AWidth);
      case blGlyphRight: return cxRectSetLeft(R, R.Right - AWidth, AWidth);
      default: return cxRectCenterHorizontally(R, AWidth);
    }
  };
  // The caption takes the top of the text bounds and the description the bottom. Heights of 13 and
  // 26 gave bounds of 41, which leaves the gap of 2 between them.
  FData.CaptionRect = Place(cxRectSetHeight(ATextBounds, FCaptionSize.cy), FCaptionSize.cx);
  FData.DescriptionRect =
      Place(cxRectSetTop(ATextBounds, ATextBounds.Bottom - FDescriptionSize.cy, FDescriptionSize.cy),
            FDescriptionSize.cx);
}

void TcxButtonOfficeDropDownLayoutCalculator::CalculateDropDownArrowRect() {
  const Integer A = FData.DropDownArrowSize;
  if (IsHorizontal()) {
    const TRect& B = FData.Bounds;
    FData.DropDownArrowRect = {B.Right - 2 - A, B.Top, B.Right - 2, B.Bottom};
    return;
  }
  // Reads the text rectangles, so it must run after CalculateTextAreaLayout. The arrow goes right
  // of the wider text.
  TRect U = FData.CaptionRect;
  if (!cxRectIsEmpty(FData.DescriptionRect)) U = cxRectUnion(U, FData.DescriptionRect);
  FData.DropDownArrowRect = cxRectBounds(U.Right, U.Top + (cxRectHeight(U) - A) / 2, A, A);
}

// ---------------------------------------------------------------------------
std::unique_ptr<TcxButtonCustomLayoutCalculator> cxButtonCreateLayoutCalculator(TcxButtonLayoutData& AData) {
  switch (AData.Kind) {
    case cxbkCommandLink: return std::make_unique<TcxButtonCommandLinkLayoutCalculator>(AData);
    case cxbkOfficeDropDown: return std::make_unique<TcxButtonOfficeDropDownLayoutCalculator>(AData);
    default: return std::make_unique<TcxButtonStandardLayoutCalculator>(AData);
  }
}

void cxButtonCalculateContentLayout(TcxButtonLayoutData& AData) {
  // Not every calculator writes every result: the standard one leaves DescriptionRect alone, so
  // without this the values of a previous layout would survive.
  AData.CaptionRect = AData.DescriptionRect = AData.DropDownArrowRect = cxNullRect;
  AData.GlyphPos = cxNullPoint;
  cxButtonCreateLayoutCalculator(AData)->Calculate();
}

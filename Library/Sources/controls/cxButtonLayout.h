// The window-free half of the push button: its kinds and colour indexes, the
// colour fallback between states, glyph counting, the optimal size and the
// three layout calculators that place glyph, caption, description and
// drop-down arrow. Text is measured through an injected measurer, so the
// layouts are tested natively; the Windows view info measures with its fonts.
#pragma once

#include "Buttons.h"
#include "cxGeometry.h"
#include "cxGraphics.h"

#include <array>
#include <functional>
#include <memory>

NV_ENUM(TcxButtonKind, cxbkStandard, cxbkDropDown, cxbkDropDownButton, cxbkCommandLink, cxbkOfficeDropDown)
NV_ENUM(TcxButtonPaintStyle, bpsDefault, bpsCaption, bpsGlyph)
NV_ENUM(TcxButtonAssignedColor, cxbcDefault, cxbcDefaultText, cxbcDisabled, cxbcDisabledText, cxbcHot, cxbcHotText,
        cxbcNormal, cxbcNormalText, cxbcPressed, cxbcPressedText)
using TcxButtonAssignedColors = TSet<TcxButtonAssignedColor>;
using TcxButtonColorArray = std::array<TColor, 10>;

// Text flags the layouts hand to the measurer (the system's draw-text values).
inline constexpr Cardinal cxBtnDTCenter = 0x1;
inline constexpr Cardinal cxBtnDTRight = 0x2;
inline constexpr Cardinal cxBtnDTVCenter = 0x4;
inline constexpr Cardinal cxBtnDTWordBreak = 0x10;
inline constexpr Cardinal cxBtnDTNoClip = 0x100;
inline constexpr Cardinal cxBtnDTEndEllipsis = 0x8000;

// The offsets of the text area of a button that draws no glyph.
inline constexpr TRect TextRectCorrection = {1, 0, 2, 0};
inline constexpr Integer cxBtnStdVertTextOffsetCorrection = -1;

// ---------------------------------------------------------------------------
// Colours: each state has a face and a text index; an unassigned index falls
// back to the normal one, and the normal one to the default one.
TcxButtonAssignedColor cxButtonStateToAssignedColor(TcxButtonState AState, bool AIsText);
TColor cxButtonColorByState(const TcxButtonColorArray& AColors, TcxButtonAssignedColors AAssigned,
                            TcxButtonState AState, bool AIsText);

// ---------------------------------------------------------------------------
// Glyph strips.
// The images a strip of that size holds side by side: width / height when
// the height is positive, divides the width and gives 1 to 4; else 1.
Integer cxButtonGlyphCount(Integer AWidth, Integer AHeight);
Integer cxButtonCheckNumGlyphs(Integer AValue);
// The strip's state for a painter state: pressed shows the up image below
// three images.
TButtonState cxButtonStandardState(TcxButtonState AState, Integer ANumGlyphs);
// The strip image that state shows (the first when the strip is shorter).
Integer cxButtonGlyphImageNumber(TButtonState AState, Integer ANumGlyphs);

// ---------------------------------------------------------------------------
// Optimal size: the caption without accelerator marks (a space when empty)
// plus three widths of "R", by 14/8 of the text height.
TSize cxButtonOptimalSize(const String& ACaption, const std::function<Integer(const String&)>& ATextWidth,
                          Integer ATextHeight);

// ---------------------------------------------------------------------------
// Layout.

// (text, description font, available width, draw-text flags) -> the size the
// text takes.
using TcxButtonTextMeasurer = std::function<TSize(const String& AText, bool ADescription, Integer AWidth,
                                                  Cardinal AFlags)>;

// What the view info knows before a layout and what the layout gives back.
struct TcxButtonLayoutData {
  TcxButtonKind Kind = cxbkStandard;
  TButtonLayout Layout = blGlyphLeft;  // already mirrored for right-to-left
  Integer Margin = -1;
  Integer Spacing = 4;
  TcxButtonState State = cxbsNormal;
  TRect Bounds{};
  TRect ContentRect{};  // the content of the default state
  TRect DropDownButtonRect{};
  TPoint PressedTextShift{};
  TSize GlyphSize{};  // zero when no glyph is drawn
  bool CanDrawGlyph = false;
  bool CanDrawCaption = false;
  String Caption;
  String Description;
  bool WordWrap = false;
  Cardinal BiDiFlags = 0;
  Integer DropDownArrowSize = 15;
  TRect CommandLinkMargins{};
  TcxButtonTextMeasurer Measure;

  TRect CaptionRect{};
  TRect DescriptionRect{};
  TRect DropDownArrowRect{};
  TPoint GlyphPos{};
};

// Splits the bounds of a split button into its face and its drop-down strip;
// AOverlap widens the face by 2 under the strip. Other kinds: one face.
void cxButtonCalculateParts(const TRect& ABounds, TcxButtonKind AKind, Integer ADropDownButtonSize, bool AOverlap,
                            TRect& AButtonRect, TRect& ADropDownButtonRect);

class TcxButtonCustomLayoutCalculator {
 public:
  explicit TcxButtonCustomLayoutCalculator(TcxButtonLayoutData& AData) : FData(AData) {}
  virtual ~TcxButtonCustomLayoutCalculator() = default;
  virtual void Calculate() = 0;

 protected:
  TcxButtonLayoutData& FData;
};

class TcxButtonCommandLinkLayoutCalculator : public TcxButtonCustomLayoutCalculator {
 public:
  using TcxButtonCustomLayoutCalculator::TcxButtonCustomLayoutCalculator;
  void Calculate() override;

 protected:
  virtual void CalculateLayout(const TRect& AContentRect, Integer AMargin, Integer ASpacing);
};

class TcxButtonStandardLayoutCalculator : public TcxButtonCustomLayoutCalculator {
 public:
  using TcxButtonCustomLayoutCalculator::TcxButtonCustomLayoutCalculator;
  void Calculate() override;
  const TSize& TextAreaSize() const { return FTextAreaSize; }
  Integer Margin() const { return FMargin; }
  Integer Spacing() const { return FSpacing; }

 protected:
  virtual void CalculateDropDownArrowRect();
  virtual void CalculateGlyphPosition(const TRect& R);
  virtual void CalculateLayout(TRect R);
  virtual void CalculateMargins(const TRect& R, Integer& AMargin, Integer& ASpacing);
  virtual TRect CalculateTextAreaBounds(const TRect& R);
  virtual void CalculateTextAreaLayout(const TRect& ATextBounds);
  virtual void CalculateTextAreaSize(const TRect& R);
  virtual TRect GetTextOffsets();

  bool IsHorizontal() const { return FData.Layout == blGlyphLeft || FData.Layout == blGlyphRight; }
  // The width the text may take in R.
  Integer TextWidth(const TRect& R);

  Integer FMargin = -1;
  Integer FSpacing = 4;
  TSize FTextAreaSize{};
};

class TcxButtonOfficeDropDownLayoutCalculator : public TcxButtonStandardLayoutCalculator {
 public:
  using TcxButtonStandardLayoutCalculator::TcxButtonStandardLayoutCalculator;

 protected:
  void CalculateDropDownArrowRect() override;
  void CalculateLayout(TRect R) override;
  void CalculateTextAreaLayout(const TRect& ATextBounds) override;
  void CalculateTextAreaSize(const TRect& R) override;
  TRect GetTextOffsets() override;

  TSize FCaptionSize{};
  TSize FDescriptionSize{};
};

// The calculator of the kind: command link, Office drop-down, else standard.
std::unique_ptr<TcxButtonCustomLayoutCalculator> cxButtonCreateLayoutCalculator(TcxButtonLayoutData& AData);
// Empties the results and runs the kind's calculator.
void cxButtonCalculateContentLayout(TcxButtonLayoutData& AData);

// The radio-button pictures of the painters that do not draw through visual
// styles: the system's radio glyph is traced once into a pattern of pixel
// classes, then rendered for every kind, state, check, focus and design
// combination into one masked image list.
#pragma once

#include "cxLookAndFeelPainters.h"
#include "cxLookAndFeels.h"

// Pixel classes of the pattern.
inline constexpr Integer rbpOutside = 0;
inline constexpr Integer rbpOutlineUpperLeft = 1;
inline constexpr Integer rbpOutlineLowerRight = 2;
inline constexpr Integer rbpRingUpperLeft = 3;
inline constexpr Integer rbpRingLowerRight = 4;
inline constexpr Integer rbpBody = 5;
inline constexpr Integer rbpCheck = 6;

// [row][column] of one class per pixel.
using TcxRadioButtonPattern = std::vector<std::vector<Integer>>;
// [row][column]: True for a pixel the grid's shape covers.
using TcxPixelGrid = std::vector<std::vector<bool>>;

// The measured system glyph: where the button lies in its cell and where
// its check dot lies.
struct TcxRadioButtonGlyphMetrics {
  TRect ButtonRect;
  TRect CheckRect;
};

// Measures a glyph given as two cell grids: the mask (True inside the button)
// and the checked image (True where the dot colour is). The dot walks stay
// inside the button; without a dot found, a centred dot a third of the
// button's size stands in.
TcxRadioButtonGlyphMetrics cxMeasureRadioButtonGlyph(const TcxPixelGrid& AMask, const TcxPixelGrid& ACheckedDot);

// The seven-class pattern of an ellipse outline and a check dot, both grids
// of the button's size.
TcxRadioButtonPattern cxBuildRadioButtonPattern(const TcxPixelGrid& AOutline, const TcxPixelGrid& ADot);

class TcxRadioButtonImageList : public TObject {
  NV_CLASS(TcxRadioButtonImageList, TObject)
 public:
  virtual void Create();
  void Destroy() override;

  void Prepare();
  void Reset();
  TSize GetSize();
  Integer GetImageIndex(TcxLookAndFeelKind ALookAndFeelKind, TcxButtonState AButtonState, bool AChecked,
                        bool AFocused, bool AIsDesigning);
  // cxbsDefault has no picture of its own and maps as cxbsNormal.
  static Integer GetImageListIndexMapIndex(TcxLookAndFeelKind ALookAndFeelKind, TcxButtonState AButtonState,
                                           bool AChecked, bool AFocused, bool AIsDesigning);
  void Draw(TcxCanvas* ACanvas, Integer X, Integer Y, TColor ABrushColor, TcxLookAndFeelKind ALookAndFeelKind,
            TcxButtonState AButtonState, bool AChecked, bool AFocused, bool AIsDesigning);
  // An ellipse filling R, outlined with the pen and filled with the brush.
  static void InternalRoundRect(TCanvas* ACanvas, const TRect& R);

  TImageList* List() const { return FList; }
  const TcxRadioButtonPattern& Pattern() const { return FRadioButtonPattern; }
  const TRect& RadioButtonRect() const { return FRadioButtonRect; }
  const TRect& RadioButtonCheckRect() const { return FRadioButtonCheckRect; }

 private:
  void CalculateRadioButtonSize();
  void PrepareRadioButtonPattern();
  TColor GetPatternColor(Integer AClass, TcxLookAndFeelKind AKind, TcxButtonState AState, bool AChecked,
                         bool AFocused, bool AIsDesigning);

  TBitmap* FButtonMask = nullptr;
  TImageList* FList = nullptr;
  TRect FRadioButtonCheckRect;
  TcxRadioButtonPattern FRadioButtonPattern;
  TRect FRadioButtonRect;
};

// The shared list, created and prepared on first use.
TcxRadioButtonImageList* RadioButtonImageList();
// Frees the shared list and its index table (painters module shutdown).
void DestroyRadioButtonImageList();

// The painters module's primary system-colour notifier: rebuilds the radio
// pictures with the new colours.
class TSystemPaletteChangedNotifier : public TcxSystemPaletteChangedNotifier {
  NV_CLASS(TSystemPaletteChangedNotifier, TcxSystemPaletteChangedNotifier)
 public:
  void DoChanged() override;
};

// The editors' drawing routines: cached solid brushes, fills, arrows,
// glyphs, button borders and frames, the default width of an edit button,
// and the standard painting of an editor (border, background, error icon
// and buttons).
#pragma once

#include "cxEdit.h"
#include "cxEditPaintRules.h"

inline constexpr Integer cxEditButtonMaxBorderWidth = 2;
inline constexpr Integer cxEditMaxBorderWidth = 2;
inline constexpr Integer cxEditMaxCheckBoxBorderWidth = 2;

// ---------------------------------------------------------------------------
// Solid brushes.

// The system's brush for a system colour of index 0 to 30, else a brush of
// the cache. Never delete it.
HBRUSH GetSolidBrush(TColor AColor);

class TcxSolidBrushCache : public TObject {
  NV_CLASS(TcxSolidBrushCache, TObject)
 public:
  virtual void Create(Integer AMaxDepth = cxSolidBrushCacheDefaultMaxDepth);
  void Destroy() override;
  // Clears the cache.
  virtual void SystemPaletteChanged();
  HBRUSH GetBrush(TColor AColor);
  void Clear();
  TcxBrushCache* Cache() const { return FCache; }

 private:
  void PaletteChanged(TObject*) { SystemPaletteChanged(); }
  class TFactory;
  TFactory* FFactory = nullptr;
  TcxBrushCache* FCache = nullptr;
  TcxSystemPaletteChangedNotifier* FSystemPaletteChangedNotifier = nullptr;
};

// The one cache; nil outside the edit unit's run.
TcxSolidBrushCache* cxSolidBrushCache();

// ---------------------------------------------------------------------------
// Drawing routines.

void cxEditFillRect(TcxCanvas* ACanvas, const TRect& R, TColor AColor);
void cxEditFillRect(HDC DC, const TRect& R, HBRUSH ABrush);
// Fills AOuterRect except AInternalRect (see GetInternalFillRectBands).
void InternalFillRect(TcxCanvas* ACanvas, const TRect& AOuterRect, const TRect& AInternalRect, HBRUSH ABrush);
void DrawArrow(TcxCanvas* ACanvas, const TSize& AArrowSize, const TRect& AContentRect,
               TcxArrowDirection AArrowDirection, bool AIsDoubleArrow, bool AOffsetContent, TColor AColor);
// Lines of AColor along the requested sides; each side of R moves 1 px in.
void DrawButtonBorder(TcxCanvas* ACanvas, TRect& R, TcxBorders ABorders, TColor AColor);
void InternalPolyLine(TcxCanvas* ACanvas, const std::vector<TPoint>& APoints, TColor AColor, bool AUseBrush = false);
void DrawGlyph(TCanvas* ACanvas, Integer X, Integer Y, TBitmap* AGlyph, bool AEnabled,
               TColor ABackgroundColor = clNone, TBitmap* ABackgroundBitmap = nullptr);
void DrawGlyph(TcxCanvas* ACanvas, Integer X, Integer Y, TBitmap* AGlyph, bool AEnabled,
               TColor ABackgroundColor = clNone, TBitmap* ABackgroundBitmap = nullptr);
bool VerifyBitmap(TBitmap* ABitmap);
void DrawComplexFrameEx(TcxCanvas* ACanvas, TRect& R, TColor ALeftTopColor, TColor ARightBottomColor);
void FrameRectEx(TcxCanvas* ACanvas, TRect& R, TColor AColor);
Integer CalculateEditDefaultButtonWidth(TcxCanvas* ACanvas, TcxEditButtonViewInfo* AViewInfo);
Integer GetEditButtonsContentVerticalOffset(TcxCanvas* ACanvas, TcxEditButtonStyle AButtonsStyle, bool ANativeStyle);
Integer GetNativeInnerTextEditContentHeightCorrection(TcxCustomEditProperties* AProperties, bool AIsInplace);
TColor GetEditBorderHighlightColor(bool AIsOffice11Style);
TColor GetEditButtonHighlightColor(bool APressed, bool AIsOffice11Style);
bool IsShadowDrawingNeeded(TcxCustomEditViewData* AViewData);
// The content margins of part 1, state 1 of a theme inside 100 x 100 px.
TRect cxEditThemeContentMargins(TdxThemedObjectType AType);

// The standard painting of an editor: the parent's or the fade background,
// the border and background, the error icon and the buttons.
void DrawCustomEdit(TcxCanvas* ACanvas, TcxCustomEditViewInfo* AViewInfo, bool ADrawBackground);
void DrawCustomEditBackground(TcxCanvas* ACanvas, TcxCustomEditViewInfo* AViewInfo, bool ADrawBackground);

// Started and stopped by the edit unit.
void cxEditPaintUtilsInitialize();
void cxEditPaintUtilsFinalize();

// Drawing a check: from a glyph strip, through a skin painter, themed, or
// built in (a frame by border style and the system's check mark). The check
// box and the group box's caption check call these; nothing here needs a
// check-box control. The module makes the check-mark mask at start-up.
#pragma once

#include "cxCheckBoxRules.h"
#include "cxLookAndFeelPainters.h"

// Paints the brush where the mask is black, keeps the destination where white.
inline constexpr DWORD ROP_PSDPxax = 0xB8074A;
// The border of an in-place check box with a single border, neither hot nor designed.
inline constexpr TColor cxEditCheckBoxSingleBorderDefaultColor = clBtnShadow;

TcxButtonState CheckStateToButtonState(TcxEditCheckState ACheckState);
// The themed check-box state (1..12) of a state and check state.
Integer GetCheckNativeState(TcxCheckBoxState AState, TcxEditCheckState ACheckState);
// A count above 0 and an assigned glyph.
bool IsGlyphValid(TBitmap* AGlyph, Integer AGlyphCount);

// One glyph of a valid strip, else the painter's check size (nil: the native
// painter when the native style can be used for buttons, else the standard).
TSize GetEditCheckSize(TcxCanvas* ACanvas, bool ANativeStyle, TBitmap* AGlyph, Integer AGlyphCount,
                       TcxCustomLookAndFeelPainter* APainter);
Integer GetEditCheckBorderOffset(TcxEditBorderStyle ABorderStyle, bool ANativeStyle, bool AHasGlyph,
                                 TcxCustomLookAndFeelPainter* APainter);
Integer GetEditCheckBorderOffset(TcxContainerBorderStyle ABorderStyle, bool ANativeStyle, bool AHasGlyph,
                                 TcxCustomLookAndFeelPainter* APainter);

void DrawEditCheck(TcxCanvas* ACanvas, const TRect& ACheckRect, TcxCheckBoxState AState,
                   TcxEditCheckState ACheckState, TBitmap* AGlyph, Integer AGlyphCount,
                   TcxEditBorderStyle ABorderStyle, bool ANativeStyle, TColor ABorderColor, TColor ABackgroundColor,
                   bool ADrawBackground, bool AIsDesigning, bool AFocused, bool ASupportGrayed,
                   TcxCustomLookAndFeelPainter* APainter,
                   TcxCheckBoxNullValueShowingStyle AGrayedShowingStyle = nssGrayedChecked);

// The caption in the font and colour with a clear brush; disabled text when
// AEnabled is off.
void DrawCheckBoxText(TcxCanvas* ACanvas, const String& AText, TFont* AFont, TColor ATextColor,
                      const TRect& ATextRect, Integer AFlags, bool AEnabled);

// The check mark's mask, taken from the system's check-box bitmap: black
// where the checked box differs from the empty one. Nil outside the module.
void PrepareCheckMask();
TBitmap* cxEditCheckMask();

extern const TdxModule cxEditCheckModule;

// The window-free rules of the check: which image of a glyph strip a state
// shows, the border offset of a style, where the check and the caption go by
// alignment, and how much an auto-sized check box grows. Shared by the
// drawing routines (cxEditCheck.h) and the check-box control.
#pragma once

#include "cxGeometry.h"
#include "cxLookAndFeelPaintersTypes.h"

NV_ENUM(TcxCheckBoxNullValueShowingStyle, nssUnchecked, nssInactive, nssGrayedChecked)

// Pixels between the check and the caption; the margin around the content of
// a standalone and of an in-place editor.
inline constexpr Integer ACheckTextGap = 3;
inline constexpr Integer AUsualContentOffset = 2;
inline constexpr Integer AInplaceContentOffset = 1;

// Groups of three images (unchecked, checked, grayed), the second group
// pressed; groups of two when the strip has no grayed image (AGrayedImage
// off, an even count that is no multiple of three). An index past the strip
// is brought back into it.
Integer GetEditCheckGlyphIndex(TcxCheckBoxState AState, TcxEditCheckState ACheckState, bool AGrayedImage,
                               Integer AGlyphCount);

// The frame in the background colour a built-in check keeps around its
// border: none with the native style, a glyph or a skin painter.
Integer GetEditCheckBorderOffset(TcxEditBorderStyle ABorderStyle, bool ANativeStyle, bool AHasGlyph,
                                 bool AHasPainter);

// The horizontal alignment of a check box, in the order of the framework's
// TAlignment (left, right, centre).
enum class TcxCheckAlignment : Byte { Left, Right, Center };

// Where a check box puts its parts.
enum class TcxCheckBoxPlacement { Standalone, Inplace, Embedded };

// The check centred in the client rectangle (and clipped to it), moved to the
// left or right edge less the placement's margin when narrower.
TRect cxCheckBoxCheckRect(const TRect& AClientRect, const TSize& ACheckSize, TcxCheckAlignment AAlignment,
                          TcxCheckBoxPlacement APlacement);
// The caption's rectangle beside the check; empty when the check fills the
// width. ATextEnabled off without a skin grows it by 1 at right and bottom
// (the disabled text's highlight copy).
TRect cxCheckBoxTextRect(const TRect& AClientRect, const TRect& ACheckRect, TcxCheckAlignment AAlignment, bool AInplace,
                         bool ATextEnabled, bool ASkin);
// The width a wrapped caption may take in an auto-sized check box.
Integer cxCheckBoxCaptionWidth(Integer AWidth, Integer AInheritedWidth, Integer ACheckWidth, bool AInplace);
// The growth of an auto-sized check box over the inherited part: the check,
// the gap and the caption of ATextSize (AHasCaption), each side's margin.
TSize cxCheckBoxAutoSize(const TSize& AInherited, const TSize& ACheckSize, bool AHasCaption, const TSize& ATextSize,
                         bool AInplace);

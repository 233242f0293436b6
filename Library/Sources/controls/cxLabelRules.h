// The label's window-free geometry: angles, rotated boxes and the start
// point of rotated text, the depth effect's steps and colours, the text
// rectangle narrowed to measured sizes and the separator line beside it.
// The control (cxLabel.h) measures with GDI and hands the sizes in.
#pragma once

#include "Colors.h"
#include "cxGeometry.h"
#include "dxCore.h"

#include <functional>

NV_ENUM(TcxLabelEffect, cxleNormal, cxleFun, cxleExtrude, cxleCool)
NV_ENUM(TcxLabelStyle, cxlsNormal, cxlsRaised, cxlsLowered, cxlsOutLine)
NV_ENUM(TcxLabelOrientation, cxoLeft, cxoRight, cxoTop, cxoBottom, cxoLeftTop, cxoLeftBottom, cxoRightTop,
        cxoRightBottom)
NV_ENUM(TcxLabelLineAlignment, cxllaTop, cxllaCenter, cxllaBottom)

// Alignments by ordinal, as the edit alignment keeps them: horizontal left,
// right, centre; vertical top, bottom, centre.
enum : Integer { cxlhLeft = 0, cxlhRight = 1, cxlhCenter = 2 };
enum : Integer { cxlvTop = 0, cxlvBottom = 1, cxlvCenter = 2 };

// Pixels kept between a centred line and the text beside it.
inline constexpr Integer cxLabelLineTextGap = 3;

// 0..359 for any angle.
Integer cxLabelNormalizeAngle(Integer AAngle);
// Only TrueType fonts turn: the normalised angle for them, 0 otherwise.
Integer GetRealTextAngle(Integer AAngle, bool AIsTrueType);

// The one test for a depth effect: drawn only with an effect and a depth,
// so the copy count never divides by a zero step.
bool cxLabelHasEffect(TcxLabelEffect AEffect, Integer ADepth);
// (0, 0) without an effect; the depth along the orientation's axes.
TSize cxLabelDepthDelta(TcxLabelEffect AEffect, Integer ADepth, TcxLabelOrientation AOrientation);
// Raised and lowered text take 2 pixels from 12 points up, 1 below.
Integer cxLabelStyleOffset(TcxLabelStyle AStyle, Integer AFontPointSize);

// The bounding box of a w x h text turned by AAngle degrees (each side
// rounded half up).
TSize cxLabelRotatedSize(const TSize& ATextSize, Integer AAngle);
// The measured text's size as the label needs it: rotated for a non-zero
// angle, plus the style offset and the depth on each side.
TSize cxLabelTextSize(const TSize& AMeasured, Integer ARealAngle, Integer AStyleOffset, const TSize& ADepthDelta);

// Where rotated text starts so that its box lies in R by the alignments.
// AExtent is the unrotated text extent; ADepth widens the box.
TPoint cxLabelRotatedTextPos(const TSize& AExtent, Integer AAngle, const TSize& ADepth, const TRect& R,
                             Integer AHorz, Integer AVert);

// The depth effect's step and the start point's shift: the right and the
// bottom orientations start at the far side (depth plus style offset) and
// step back toward the caption; fun and extrude advance one pixel a copy,
// cool keeps the whole depth (one copy).
void cxLabelDepthStep(TcxLabelEffect AEffect, Integer ADepth, TcxLabelOrientation AOrientation,
                      const TSize& ADepthDelta, Integer AStyleOffset, TPoint& P, TSize& AStep);
// Copies drawn before the caption: the depth over the step along one axis;
// 0 without a step.
Integer cxLabelCopyCount(Integer ADepth, const TSize& AStep);
// The fun effect's copy AIndex (1..ACount): each channel moved from the
// background toward the shadow colour (RGB values, not system colours).
TColor cxLabelFunColor(TColor ABackgroundRGB, TColor AShadowedRGB, Integer AIndex, Integer ACount);

// The text rectangle inside R, narrowed to measured sizes: AMeasure(R,
// AAllowBreakChars) measures the text in R (the width first with breaks not
// allowed, then the height in the narrowed rectangle).
using TcxLabelMeasure = std::function<TSize(const TRect& R, bool AAllowBreakChars)>;
TRect cxLabelTextRect(const TRect& R, Integer AHorz, Integer AVert, bool AKeepBounds, const TcxLabelMeasure& AMeasure);

// The separator line in R for the text rectangle (which may move away from
// the line): empty unless AVisible. AHorz and AVert are the text's
// alignments; a horizontal line looks at the horizontal one, a vertical
// line at the vertical one.
TRect cxLabelLineRect(TRect& ATextRect, const TRect& R, TcxLabelLineAlignment AAlignment, bool AVisible,
                      Integer AHeight, TdxOrientation AOrientation, Integer AHorz, Integer AVert);

// The GDI half of the text layout (included by cxDrawTextUtils.h):
// parameters from the DC's font, measuring, drawing the rows, cxTextOut and
// the wide-text wrappers. GUI thread only.
#pragma once

#include "Graphics.h"
#include "dxCore.h"

// The two pattern brushes of tiny text (a checker, and solid for bold
// fonts); made at module start, deleted at its end.
extern HBRUSH FillPatterns[2];
extern const TdxModule cxDrawTextUtilsModule;

TcxTextParams cxCalcTextParams(HDC ADC, Cardinal AFormat, Double ALineSpacingFactor = 1.0);
// Makes the canvas's handle and font valid first.
TcxTextParams cxCalcTextParams(TCanvas* ACanvas, Cardinal AFormat, Double ALineSpacingFactor = 1.0);

// Measured with cxCalcTextExtentsEx.
bool cxMakeTextRows(HDC ADC, const WideChar* AText, Integer ATextLength, const TRect& ARect,
                    const TcxTextParams& ATextParams, TcxTextRows& ATextRows, Integer& ARowCount,
                    Integer AMaxLineCount = 0);
bool cxMakeTextRows(TCanvas* ACanvas, const WideChar* AText, Integer ATextLength, const TRect& ARect,
                    const TcxTextParams& ATextParams, TcxTextRows& ATextRows, Integer& ARowCount,
                    Integer AMaxLineCount = 0);

// Shortens the row to what fits AWidth less the ellipsis (at least one
// character for left alignment) and measures it again; AWidth loses the
// ellipsis width.
void cxPrepareEndEllipsis(HDC ADC, TcxTextRow& ARow, const TcxTextParams& ATextParams, void* AUserData,
                          Integer& AWidth, TcxCalcTextExtentsProc ACalcTextExtentsProc);
// Draws placed rows with the characters ASelStart .. ASelStart + ASelLength
// - 1 in the selection colours. Background mode and clip region are as on
// entry afterwards.
void cxTextRowsOutHighlight(HDC ADC, const TRect& R, const TcxTextParams& ATextParams, TcxTextRows& ATextRows,
                            Integer ARowCount, Integer ASelStart, Integer ASelLength, TColor ASelBkColor,
                            TColor ASelTextColor, bool AForceEndEllipsis);

// Lays out and draws AText in R (with CXTO_CALCRECT only measures, and R
// becomes the text's rectangle). The result is the height of the text, or
// the row count with CXTO_CALCROWCOUNT; 0 for nothing to do. The DC's font
// and text colour are as on entry afterwards.
Integer cxTextOut(HDC ADC, const String& AText, TRect& R, Cardinal AFormat, Integer ASelStart, Integer ASelLength,
                  TFont* AFont, TColor ASelBkColor, TColor ASelTextColor, Integer AMaxLineCount = 0,
                  Integer ALeftIndent = 0, Integer ARightIndent = 0, TColor ATextColor = clDefault,
                  Double ALineSpacingFactor = 1.0);
Integer cxTextOut(HDC ADC, const String& AText, TRect& R, Cardinal AFormat = CXTO_DEFAULT_FORMAT,
                  TFont* AFont = nullptr, Integer AMaxLineCount = 0, Integer ALeftIndent = 0,
                  Integer ARightIndent = 0, TColor ATextColor = clDefault, Double ALineSpacingFactor = 1.0);
Integer cxTextOut(TCanvas* ACanvas, const String& AText, TRect& R, Cardinal AFormat = CXTO_DEFAULT_FORMAT,
                  TFont* AFont = nullptr, Integer AMaxLineCount = 0, Integer ALeftIndent = 0,
                  Integer ARightIndent = 0, TColor ATextColor = clDefault, Double ALineSpacingFactor = 1.0);

void cxCalcTextExtents(HDC ADC, const WideChar* AText, Integer ATextLength, TSize& ASize, bool AExpandTabs);
// The measuring callback of the DC variants; the user data is ignored.
void cxCalcTextExtentsEx(HDC ADC, const WideChar* AText, Integer ATextLength, TSize& ASize, void* AUserData,
                         bool AExpandTabs);

// The wide GDI calls (through the ANSI code page on systems without them).
Integer cxDrawTextW(HDC ADC, const WideChar* AText, Integer ACount, TRect& ARect, UINT AFormat);
bool cxGetTextExtentPoint32W(HDC ADC, const WideChar* AText, Integer ACount, TSize& ASize);
bool cxGetTextExtentExPoint(HDC ADC, const WideChar* AText, Integer ACount, Integer AMaxExtent, Integer* AFit,
                            Integer* ADx);
DWORD cxGetTabbedTextExtentW(HDC ADC, const WideChar* AText, Integer ACount, Integer ATabPositions,
                             const Integer* ATabStops);
// At most MaxSymbolsOnTabbedLine characters.
LONG cxTabbedTextOutW(HDC ADC, Integer X, Integer Y, const WideChar* AText, Integer ACount, Integer ATabPositions,
                      const Integer* ATabStops, Integer ATabOrigin);
bool cxTextOutW(HDC ADC, Integer X, Integer Y, const WideChar* AText, Integer ACount);
bool cxExtTextOutW(HDC ADC, Integer X, Integer Y, UINT AOptions, const TRect* ARect, const WideChar* AText,
                   Integer ACount, const Integer* ADx);
AnsiString cxWideCharLenToAnsiString(const WideChar* AText, Integer ACount);

// A copy of the DC's clip region (0 when it has none); the clip is then
// intersected with R.
HRGN IntersectClipRect(HDC ADC, const TRect& R);
// Selects ARgn as the clip region (0: no clipping), deletes it and clears it.
void RestoreClipRgn(HDC ADC, HRGN& ARgn);
bool IsMetaFile(HDC ADC);

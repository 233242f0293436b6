// Text layout in place of the system's DrawText: rows broken at words or
// characters (with the Far-East rule for characters that may not begin a
// row), placed by alignment, and drawn with end ellipsis, justification,
// patterned output for tiny fonts, tab expansion and a highlighted
// selection.
//
// Making and placing rows is portable: the DC is only handed to the
// measuring callback. Measuring with GDI, drawing and the module's brushes
// live in the Windows half (cxDrawTextUtilsWin.cpp).
#pragma once

#include "dxCore.h"

#ifdef _WIN32
#include <windows.h>
using TcxTextDC = HDC;
#else
// Never looked at here: only the measuring callback uses it.
using TcxTextDC = struct TcxOpaqueDC*;
#endif

// ---------------------------------------------------------------------------
// Format flags.
inline constexpr Cardinal CXTO_LEFT = 0x0;
inline constexpr Cardinal CXTO_CENTER_HORIZONTALLY = 0x1;
inline constexpr Cardinal CXTO_RIGHT = 0x2;
inline constexpr Cardinal CXTO_JUSTIFY_HORIZONTALLY = 0x3;
inline constexpr Cardinal CXTO_DISTRIBUTE_HORIZONTALLY = 0x4;
inline constexpr Cardinal CXTO_HORZ_ALIGN_MASK = 0x7;
inline constexpr Cardinal CXTO_TOP = 0x0;
inline constexpr Cardinal CXTO_CENTER_VERTICALLY = 0x10;
inline constexpr Cardinal CXTO_BOTTOM = 0x20;
inline constexpr Cardinal CXTO_DISTRIBUTE_VERTICALLY = 0x30;
inline constexpr Cardinal CXTO_VERT_ALIGN_MASK = 0x30;
inline constexpr Cardinal CXTO_VERT_ALIGN_OFFSET = 4;
inline constexpr Cardinal CXTO_WORDBREAK = 0x100;
inline constexpr Cardinal CXTO_SINGLELINE = 0x200;
inline constexpr Cardinal CXTO_EXPANDTABS = 0x400;
inline constexpr Cardinal CXTO_END_ELLIPSIS = 0x800;
inline constexpr Cardinal CXTO_PATTERNEDTEXT = 0x1000;
inline constexpr Cardinal CXTO_EXTERNALLEADING = 0x2000;
inline constexpr Cardinal CXTO_EDITCONTROL = 0x4000;
inline constexpr Cardinal CXTO_NOCLIP = 0x8000;
inline constexpr Cardinal CXTO_AUTOINDENTS = 0x10000;
inline constexpr Cardinal CXTO_CHARBREAK = 0x20000;
inline constexpr Cardinal CXTO_PREVENT_LEFT_EXCEED = 0x40000;
inline constexpr Cardinal CXTO_PREVENT_TOP_EXCEED = 0x80000;
inline constexpr Cardinal CXTO_CALCRECT = 0x100000;
inline constexpr Cardinal CXTO_CALCROWCOUNT = 0x200000;
inline constexpr Cardinal CXTO_NOPREFIX = 0x0;
inline constexpr Cardinal CXTO_HIDEPREFIX = 0x1000000;
inline constexpr Cardinal CXTO_EXCELSTYLE = 0x2000000;
inline constexpr Cardinal CXTO_DEFAULT_FORMAT = CXTO_SINGLELINE;

inline constexpr Integer cxTextSpace = 2;
inline constexpr Integer TcxCacheStaticRowsCount = 32;
inline constexpr Integer cxMinVisuallyVisibleTextHeight = 6;
inline constexpr Integer MaxSymbolsOnTabbedLine = 4096;
inline constexpr const char16_t* cxEndEllipsisChars = u"...";
inline constexpr Integer cxEndEllipsisCharsLength = 3;

NV_ENUM(TcxTextAlignX, taLeft, taCenterX, taRight, taJustifyX, taDistributeX)
NV_ENUM(TcxTextAlignY, taTop, taCenterY, taBottom, taDistributeY)

#pragma pack(push, 1)
struct TcxTextParams {
  Integer RowHeight;
  Integer tmExternalLeading;
  Integer FullRowHeight;
  Integer EndEllipsisWidth;
  bool Bold;
  WideChar BreakChar;
  TcxTextAlignX TextAlignX;
  TcxTextAlignY TextAlignY;
  bool WordBreak;
  bool SingleLine;
  bool ExpandTabs;
  bool EndEllipsis;
  bool ExternalLeading;
  bool EditControl;
  bool ExcelStyle;
  bool NoClip;
  bool AutoIndents;
  bool PatternedText;
  bool PreventLeftExceed;
  bool PreventTopExceed;
  bool CharBreak;
  bool CalcRowCount;
  bool CalcRect;
  Integer MaxCharWidth;
  Byte CharSet;
  Integer OnePixel;
  bool HidePrefix;
};
#pragma pack(pop)

struct TcxTextRow {
  const WideChar* Text;  // into the caller's text
  Integer TextLength;
  TSize TextExtents;
  Integer BreakCount;  // spaces and tabs of a justified row
  Integer TextOriginX;
  Integer TextOriginY;
  Integer StartOffset;  // characters from the text start
};
using PcxTextRow = TcxTextRow*;

// The first rows live in the record, so typical layouts allocate nothing.
struct TcxTextRows {
  Integer Count = 0;
  const WideChar* Text = nullptr;
  TcxTextRow StaticRows[TcxCacheStaticRowsCount]{};
  std::vector<TcxTextRow> DynamicRows;
};

// Measures ALength characters at AText: (DC, text, length, out size, user
// data, expand tabs).
using TcxCalcTextExtentsProc = void (*)(TcxTextDC ADC, const WideChar* AText, Integer ALength, TSize& ASize,
                                        void* AUserData, bool AExpandTabs);

// ---------------------------------------------------------------------------
// Rows.
void cxResetTextRows(TcxTextRows& ATextRows);
PcxTextRow cxGetTextRow(TcxTextRows& ATextRows, Integer AIndex);
const TcxTextRow* cxGetTextRow(const TcxTextRows& ATextRows, Integer AIndex);
Integer cxGetTextRowCount(const TcxTextRows& ATextRows);
Integer cxGetLongestTextRowWidth(const TcxTextRows& ATextRows, Integer ARowCount);

// The alignment and the Booleans of the flags (CharBreak also under a
// Far-East system locale); the metric fields are left alone.
void cxCalcTextParamsFormat(TcxTextParams& AParams, Cardinal AFormat);

// True when all the text fitted (always while only calculating).
bool cxMakeTextRows(TcxTextDC ADC, const WideChar* AText, Integer ATextLength, const TRect& ARect,
                    const TcxTextParams& ATextParams, TcxTextRows& ATextRows, Integer& ARowCount,
                    Integer AMaxLineCount, void* AUserData, TcxCalcTextExtentsProc ACalcTextExtentsProc);
void cxPlaceTextRows(TcxTextDC ADC, const TRect& R, TcxTextParams& ATextParams, TcxTextRows& ATextRows,
                     Integer ARowCount);
TRect cxPrepareRect(const TRect& R, const TcxTextParams& ATextParams, Integer ALeftIndent, Integer ARightIndent);
TRect cxUnprepareRect(const TRect& R, const TcxTextParams& ATextParams, Integer ALeftIndent, Integer ARightIndent);

// ---------------------------------------------------------------------------
// Far-East text.
// Characters that may not begin a row.
bool IsFarEastLineBreak(WideChar C);
// Characters counted as full-width: the four fixed ranges, or more than one
// byte in the code page.
bool IsFarEastFullWidthCharacter(Cardinal ACodePage, WideChar AChar);
// The end of the word starting at AText (at most AEnd).
const WideChar* cxGetNextWordBreak(Cardinal ACodePage, const WideChar* AText, const WideChar* AEnd);
// Whether the system locale is Chinese, Japanese or Korean (read once).
bool cxIsFarEastLocale();

#ifdef _WIN32
#include "cxDrawTextUtilsWin.h"
#endif

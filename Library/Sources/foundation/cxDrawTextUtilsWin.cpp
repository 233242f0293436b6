// The GDI half of the text layout: metrics, measuring, drawing rows and
// cxTextOut.
#include "cxDrawTextUtils.h"

#include "cxControlsInput.h"
#include "cxGraphicsWin.h"

#include <climits>
#include <cmath>

// Index 0 is for normal and 1 for bold fonts. The brushes exist between the module's start-up and
// shutdown and are null outside that time.
HBRUSH FillPatterns[2] = {nullptr, nullptr};

namespace {

// One WORD per scan line, since CreateBitmap expects rows padded to 16 bits even though 8 pixels
// are used.
constexpr WORD StandardPatternBits[8] = {0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA};
constexpr WORD BoldPatternBits[8] = {0, 0, 0, 0, 0, 0, 0, 0};

HBRUSH CreatePattern(const WORD* ABits) {
  HBITMAP Bitmap = CreateBitmap(8, 8, 1, 1, ABits);
  HBRUSH Result = CreatePatternBrush(Bitmap);
  // The brush holds its own copy of the pattern, so the bitmap can go at once.
  DeleteObject(Bitmap);
  return Result;
}

void InitDrawTextUtils() {
  FillPatterns[0] = CreatePattern(StandardPatternBits);
  FillPatterns[1] = CreatePattern(BoldPatternBits);
}

void DoneDrawTextUtils() {
  for (HBRUSH& B : FillPatterns) {
    if (B) DeleteObject(B);
    B = nullptr;
  }
}

// Only systems of the old family lack the wide calls.
bool UseAnsi() { return !IsWinNT && Win32Platform == VER_PLATFORM_WIN32_WINDOWS; }

LPCWSTR W(const WideChar* S) { return reinterpret_cast<LPCWSTR>(S); }

COLORREF TextRGBOf(TColor AColor) { return COLORREF(ColorToRGB(AColor)); }

// The logical size of a device extent.
Integer LogicalExtent(HDC ADC, Integer ADX, Integer ADY) {
  // Two points are converted and subtracted so that the origin of the DC cancels out. The absolute
  // values cover mapping modes whose axis runs the other way, and the sum works because callers
  // pass one extent as 0. If the conversion fails, the device size is returned.
  POINT P[2] = {{0, 0}, {ADX, ADY}};
  if (!DPtoLP(ADC, P, 2)) return ADX + ADY;
  return std::abs(P[1].x - P[0].x) + std::abs(P[1].y - P[0].y);
}

void DrawRowText(HDC ADC, const TcxTextParams& P, const TcxTextRow& ARow, Integer X) {
  // The tab origin is the row's own X, so tab stops count from the start of the row just as they
  // do when it is measured.
  if (P.ExpandTabs)
    cxTabbedTextOutW(ADC, X, ARow.TextOriginY, ARow.Text, ARow.TextLength, 0, nullptr, X);
  else
    cxTextOutW(ADC, X, ARow.TextOriginY, ARow.Text, ARow.TextLength);
}

void DrawEllipsis(HDC ADC, const TcxTextParams& P, const TRect& ABand, Integer X, Integer Y) {
  // Dots that would start at or past the right edge are left out.
  if (X >= ABand.Right) return;
  // With Right = 100, X = 90 and a width of 12 the dots reach 102 and are clipped to the band.
  const bool Clip = !P.NoClip && X + P.EndEllipsisWidth > ABand.Right;
  cxExtTextOutW(ADC, X, Y, Clip ? ETO_CLIPPED : 0, &ABand, cxEndEllipsisChars, cxEndEllipsisCharsLength, nullptr);
}

// The pixel offsets of the first AStart and AFinish characters of the row.
void SelectionOffsets(HDC ADC, const TcxTextRow& ARow, Integer AStart, Integer AFinish, Integer& AStartX,
                      Integer& AFinishX) {
  std::vector<Integer> Dx(size_t(ARow.TextLength), 0);
  if (!cxGetTextExtentExPoint(ADC, ARow.Text, ARow.TextLength, INT_MAX, nullptr, Dx.data()))
    std::fill(Dx.begin(), Dx.end(), 0);
  AStartX = AStart > 0 ? Dx[size_t(AStart - 1)] : 0;
  AFinishX = AFinish > 0 ? Dx[size_t(AFinish - 1)] : 0;
}

}  // namespace

const TdxModule cxDrawTextUtilsModule = {u"cxDrawTextUtils", &InitDrawTextUtils, &DoneDrawTextUtils};

// ---------------------------------------------------------------------------
// Parameters.

TcxTextParams cxCalcTextParams(HDC ADC, Cardinal AFormat, Double ALineSpacingFactor) {
  TcxTextParams P{};
  TEXTMETRICW TM{};
  // The wide call fails on systems without it; the ANSI metrics then fill just the fields read
  // below.
  if (!GetTextMetricsW(ADC, &TM)) {
    TEXTMETRICA TA{};
    if (GetTextMetricsA(ADC, &TA)) {
      TM.tmHeight = TA.tmHeight;
      TM.tmExternalLeading = TA.tmExternalLeading;
      TM.tmMaxCharWidth = TA.tmMaxCharWidth;
      TM.tmWeight = TA.tmWeight;
      TM.tmBreakChar = Byte(TA.tmBreakChar);
      TM.tmCharSet = TA.tmCharSet;
    }
  }
  P.Bold = TM.tmWeight >= FW_BOLD;
  P.BreakChar = WideChar(TM.tmBreakChar);
  P.MaxCharWidth = TM.tmMaxCharWidth;
  P.RowHeight = TM.tmHeight;
  P.CharSet = TM.tmCharSet;
  // Must come before the lines below, which depend on the flags it sets.
  cxCalcTextParamsFormat(P, AFormat);
  P.tmExternalLeading = P.ExternalLeading ? TM.tmExternalLeading : 0;
  P.OnePixel = LogicalExtent(ADC, 1, 0);
  // The default rounding mode sends halves to even.
  P.FullRowHeight = Integer(std::nearbyint((P.RowHeight + P.tmExternalLeading) * ALineSpacingFactor));
  // The flag merely permits patterned output. It stays set if the row is lower than 6 device
  // pixels, converted to logical units, where letters could not be read anyway.
  if (P.PatternedText) P.PatternedText = P.RowHeight < LogicalExtent(ADC, 0, cxMinVisuallyVisibleTextHeight);
  if (P.EndEllipsis) {
    TSize S{};
    // Measured with the font now selected in the DC, so the parameters are valid for that font
    // alone.
    cxCalcTextExtents(ADC, cxEndEllipsisChars, cxEndEllipsisCharsLength, S, false);
    P.EndEllipsisWidth = S.cx;
  }
  return P;
}

TcxTextParams cxCalcTextParams(TCanvas* ACanvas, Cardinal AFormat, Double ALineSpacingFactor) {
  // The canvas must have its handle and font in place before the metrics are read, otherwise they
  // would describe another font.
  ACanvas->RequiredState({csHandleValid, csFontValid});
  return cxCalcTextParams(ACanvas->Handle(), AFormat, ALineSpacingFactor);
}

// ---------------------------------------------------------------------------
// Rows.

bool cxMakeTextRows(HDC ADC, const WideChar* AText, Integer ATextLength, const TRect& ARect,
                    const TcxTextParams& ATextParams, TcxTextRows& ATextRows, Integer& ARowCount,
                    Integer AMaxLineCount) {
  // No user data is passed, because cxCalcTextExtentsEx ignores it.
  return cxMakeTextRows(ADC, AText, ATextLength, ARect, ATextParams, ATextRows, ARowCount, AMaxLineCount, nullptr,
                        &cxCalcTextExtentsEx);
}

bool cxMakeTextRows(TCanvas* ACanvas, const WideChar* AText, Integer ATextLength, const TRect& ARect,
                    const TcxTextParams& ATextParams, TcxTextRows& ATextRows, Integer& ARowCount,
                    Integer AMaxLineCount) {
  ACanvas->RequiredState({csHandleValid, csFontValid});
  return cxMakeTextRows(ACanvas->Handle(), AText, ATextLength, ARect, ATextParams, ATextRows, ARowCount,
                        AMaxLineCount);
}

void cxPrepareEndEllipsis(HDC ADC, TcxTextRow& ARow, const TcxTextParams& ATextParams, void* AUserData,
                          Integer& AWidth, TcxCalcTextExtentsProc ACalcTextExtentsProc) {
  // AWidth comes in as the room for the row and goes out as the room left for its text: 100 with
  // dots of 12 becomes 88.
  AWidth = std::max(0, AWidth - ATextParams.EndEllipsisWidth);
  Integer Fit = 0;
  if (!cxGetTextExtentExPoint(ADC, ARow.Text, ARow.TextLength, AWidth, &Fit, nullptr)) Fit = 0;
  // A left-aligned row keeps one character even if there is no room for it, so that it does not
  // consist of dots alone.
  if (ATextParams.TextAlignX == taLeft) Fit = std::max(Fit, 1);
  ARow.TextLength = std::clamp(Fit, 0, ARow.TextLength);
  ARow.TextExtents = TSize{};
  // The row itself has been shortened, so its width is taken again; the dots are placed behind it.
  // The rows keep this shortened state after drawing.
  ACalcTextExtentsProc(ADC, ARow.Text, ARow.TextLength, ARow.TextExtents, AUserData, ATextParams.ExpandTabs);
}

void cxTextRowsOutHighlight(HDC ADC, const TRect& R, const TcxTextParams& ATextParams, TcxTextRows& ATextRows,
                            Integer ARowCount, Integer ASelStart, Integer ASelLength, TColor ASelBkColor,
                            TColor ASelTextColor, bool AForceEndEllipsis) {
  const TcxTextParams& P = ATextParams;
  // Everything below may narrow the clip; the caller gets its own back.
  HRGN EntryClip = CreateRectRgn(0, 0, 0, 0);
  // The call returns 1 if the DC has a clip region. Without one the handle becomes null, and
  // selecting null at the end means no clipping again.
  if (GetClipRgn(ADC, EntryClip) != 1) {
    DeleteObject(EntryClip);
    EntryClip = nullptr;
  }
  const int OldBkMode = SetBkMode(ADC, TRANSPARENT);
  // Stays null without a selection or a valid colour; the selected text is then drawn without a
  // fill.
  HBRUSH SelBrush = ASelLength > 0 && cxColorIsValid(ASelBkColor) ? CreateSolidBrush(TextRGBOf(ASelBkColor)) : nullptr;
  const bool HasSelText = cxColorIsValid(ASelTextColor);
  const bool Meta = IsMetaFile(ADC);
  const Integer RW = R.Right - R.Left;
  const Integer N = std::min(ARowCount, ATextRows.Count);
  for (Integer I = 0; I < N; ++I) {
    TcxTextRow& Row = *cxGetTextRow(ATextRows, I);
    const bool Last = I == N - 1;
    // The band spans the full width of R, whatever the alignment, and is as high as the distance
    // between rows.
    TRect Band{R.Left, Row.TextOriginY, R.Right, Row.TextOriginY + P.FullRowHeight};
    // If the text was cut at an empty row, the dots still have to show that more follows.
    if (Row.TextLength == 0) {
      if (Last && P.EndEllipsis && AForceEndEllipsis) DrawEllipsis(ADC, P, Band, Band.Left, Row.TextOriginY);
      continue;
    }
    // Rows outside the clip are skipped. In a metafile they are kept, since what is visible now
    // says nothing about a later playback.
    if (!Meta && !RectVisible(ADC, AsRECT(Band))) continue;
    if (P.PatternedText) {
      TRect PR{Row.TextOriginX, Band.Top + P.OnePixel, std::min(Band.Right, Row.TextOriginX + Row.TextExtents.cx),
               Band.Bottom - P.OnePixel};
      // The pixel taken off at the top and bottom can use up a tiny row, so at least one is left.
      if (PR.Bottom <= PR.Top) PR.Bottom = PR.Top + std::max(P.OnePixel, 1);
      // A monochrome pattern brush paints with the text and background colours of the DC, so the
      // background is set for the fill and put back after it.
      const COLORREF OldBk = SetBkColor(ADC, TextRGBOf(clWindow));
      FillRect(ADC, AsRECT(PR), FillPatterns[P.Bold ? 1 : 0]);
      SetBkColor(ADC, OldBk);
      continue;
    }
    Integer W = RW;
    // Only the last row gets dots, either because text was left over or because the row is too
    // wide.
    bool NeedEllipsis = P.EndEllipsis && Last && (AForceEndEllipsis || W < Row.TextExtents.cx);
    // Stretching needs spare width and at least one gap, and is given up for a row that ends in
    // dots, since its width is about to change.
    const bool Justify = (P.TextAlignX == taJustifyX || P.TextAlignX == taDistributeX) && !NeedEllipsis &&
                         W - Row.TextExtents.cx > 0 && Row.BreakCount > 0;
    // GDI spreads the spare width over the break characters of the following output: 200 - 180 =
    // 20 over 4 gaps adds 5 to each.
    if (Justify) SetTextJustification(ADC, W - Row.TextExtents.cx, Row.BreakCount);
    HRGN RowClip = nullptr;
    // A separate flag is needed because a null RowClip is a valid result: it means there was no
    // clipping before.
    bool RowClipped = false;
    // The clip is narrowed just for rows that stick out of R, which spares the region calls for
    // the others.
    if (!P.NoClip && (Row.TextExtents.cx > W || Band.Top < R.Top || Band.Bottom > R.Bottom)) {
      RowClip = IntersectClipRect(ADC, TRect{Band.Left, std::max(Band.Top, R.Top), Band.Right,
                                            std::min(Band.Bottom, R.Bottom)});
      RowClipped = true;
    }
    Integer EllipsisX = Band.Left;
    if (NeedEllipsis) {
      // Shortens the row and reduces W; the selection below then covers only the characters that
      // remain.
      cxPrepareEndEllipsis(ADC, Row, P, nullptr, W, &cxCalcTextExtentsEx);
      // Centred and right rows are placed again with the ellipsis included,
      // so that it follows the shortened text.
      const Integer Total = Row.TextExtents.cx + P.EndEllipsisWidth;
      // For a band from 0 to 100, text of 60 and dots of 12 make 72, so a centred row starts at 14
      // and its dots at 74.
      if (P.TextAlignX == taCenterX)
        Row.TextOriginX = std::max(Band.Left, Band.Left + (RW - Total) / 2);
      else if (P.TextAlignX == taRight)
        Row.TextOriginX = std::max(Band.Left, Band.Right - Total);
      EllipsisX = (P.TextAlignX == taCenterX || P.TextAlignX == taRight ? Row.TextOriginX : Band.Left) +
                  Row.TextExtents.cx;
    }

    if (ASelLength > 0 && !Meta) {
      const Integer RowStart = Row.StartOffset;
      const Integer RowEnd = RowStart + Row.TextLength;
      // The selection is cut to this row. For a row starting at 10 with 5 characters, a selection
      // from 12 to 20 gives 12 to 15, which is 2 to 5 within the row.
      const Integer S = std::max(ASelStart, RowStart);
      const Integer E = std::min(ASelStart + ASelLength, RowEnd);
      if (S < E) {
        Integer SX = 0, EX = 0;
        SelectionOffsets(ADC, Row, S - RowStart, E - RowStart, SX, EX);
        TRect H;
        // In the mirrored case the offsets count from the right end of the text: with a width of
        // 100 at origin 0, offsets 10 and 30 give a band from 70 to 90.
        if (cxGetWritingDirection(P.CharSet, String(Row.Text, size_t(Row.TextLength))))
          H = TRect{Row.TextOriginX + Row.TextExtents.cx - EX, Band.Top, Row.TextOriginX + Row.TextExtents.cx - SX,
                    Band.Bottom};
        else
          H = TRect{Row.TextOriginX + SX, Band.Top, Row.TextOriginX + EX, Band.Bottom};
        if (H.Right > H.Left) {
          // The whole row is drawn in the selection colour but clipped to the highlight, so the
          // letters stand exactly where the normal pass would put them.
          HRGN Saved = IntersectClipRect(ADC, H);
          if (SelBrush) FillRect(ADC, AsRECT(H), SelBrush);
          const COLORREF OldColor = HasSelText ? SetTextColor(ADC, TextRGBOf(ASelTextColor)) : GetTextColor(ADC);
          DrawRowText(ADC, P, Row, Row.TextOriginX);
          RestoreClipRgn(ADC, Saved);
          // Keeps the normal pass below from drawing over the highlight. The old clip has to be
          // restored first, as the highlight would otherwise be cut out of itself and leave
          // nothing to draw in.
          ExcludeClipRect(ADC, H.Left, H.Top, H.Right, H.Bottom);
          // If the selection reaches the end of the row, the dots take the selection colour too;
          // clearing the flag prevents drawing them twice. The old colour must therefore come back
          // after this.
          if (NeedEllipsis && E == RowEnd) {
            DrawEllipsis(ADC, P, Band, EllipsisX, Row.TextOriginY);
            NeedEllipsis = false;
          }
          SetTextColor(ADC, OldColor);
        }
      }
    }
    DrawRowText(ADC, P, Row, Row.TextOriginX);
    if (NeedEllipsis) DrawEllipsis(ADC, P, Band, EllipsisX, Row.TextOriginY);
    // The setting stays in the DC, so without this reset later text would be stretched as well.
    if (Justify) SetTextJustification(ADC, 0, 0);
    if (RowClipped) RestoreClipRgn(ADC, RowClip);
  }
  if (SelBrush) DeleteObject(SelBrush);
  SetBkMode(ADC, OldBkMode);
  // Selecting a region copies it, so the handle is still ours to delete.
  SelectClipRgn(ADC, EntryClip);
  if (EntryClip) DeleteObject(EntryClip);
}

// ---------------------------------------------------------------------------
// cxTextOut.

Integer cxTextOut(HDC ADC, const String& AText, TRect& R, Cardinal AFormat, Integer ASelStart, Integer ASelLength,
                  TFont* AFont, TColor ASelBkColor, TColor ASelTextColor, Integer AMaxLineCount,
                  Integer ALeftIndent, Integer ARightIndent, TColor ATextColor, Double ALineSpacingFactor) {
  if (AText.empty()) return 0;
  // Font and text colour go back on every path.
  struct TRestore {
    HDC DC;
    HGDIOBJ Font;
    COLORREF Color;
    ~TRestore() {
      SelectObject(DC, Font);
      SetTextColor(DC, Color);
    }
  } Restore{ADC, GetCurrentObject(ADC, OBJ_FONT), GetTextColor(ADC)};
  // The font's colour is set first so that an explicit ATextColor can replace it.
  if (AFont) {
    SelectObject(ADC, AFont->Handle());
    SetTextColor(ADC, TextRGBOf(AFont->Color()));
  }
  if (ATextColor != clDefault) SetTextColor(ADC, TextRGBOf(ATextColor));

  // Comes after the font is selected, because the metrics and the width of the dots are read from
  // the DC.
  TcxTextParams P = cxCalcTextParams(ADC, AFormat, ALineSpacingFactor);
  TRect LR = cxPrepareRect(R, P, ALeftIndent, ARightIndent);
  const Integer W = LR.Right - LR.Left;
  const Integer H = LR.Bottom - LR.Top;
  // When calculating, the height is a result and need not be given; drawing needs room both ways.
  // On this return R is unchanged.
  if (P.CalcRect ? W <= 0 : W < 1 || H < 1) return 0;
  // Removed before the layout, so row offsets and the selection count characters of the text
  // without prefixes.
  const String Text = P.HidePrefix ? RemoveAccelChars(AText, false) : AText;
  if (Text.empty()) return 0;
  const Integer Length = Integer(Text.size());

  TcxTextRows Rows;
  Integer Count = 0;
  // Text that did not fit makes the drawing end with dots, if the format asks for them.
  const bool Cut = !cxMakeTextRows(ADC, Text.data(), Length, LR, P, Rows, Count, AMaxLineCount);
  Integer Height = 0;
  if (Count > 0) {
    if (P.CalcRect) {
      if (AMaxLineCount > 0 && AMaxLineCount < Count) Count = AMaxLineCount;
      // The rectangle shrinks to the longest row. The rows are then made again, as they have to
      // match the width that the caller gets back.
      LR.Right = LR.Left + cxGetLongestTextRowWidth(Rows, Count);
      if (!P.SingleLine) cxMakeTextRows(ADC, Text.data(), Length, LR, P, Rows, Count, AMaxLineCount);
      cxPlaceTextRows(ADC, LR, P, Rows, Count);
      // The bottom is that of the last row's text, without the spacing that follows a row.
      LR.Bottom = cxGetTextRow(Rows, Count - 1)->TextOriginY + P.RowHeight;
      R = cxUnprepareRect(LR, P, ALeftIndent, ARightIndent);
    } else {
      cxPlaceTextRows(ADC, LR, P, Rows, Count);
      // A start outside the text drops the selection; a length past the end is cut, so start 7 and
      // length 8 in 10 characters leaves 3. Comparing with the difference avoids an overflow that
      // adding start and length could cause.
      if (ASelStart < 0 || ASelStart >= Length)
        ASelLength = 0;
      else if (ASelLength > Length - ASelStart)
        ASelLength = Length - ASelStart;
      cxTextRowsOutHighlight(ADC, LR, P, Rows, Count, ASelStart, ASelLength, ASelBkColor, ASelTextColor, Cut);
    }
    // Three rows of 16 placed 20 apart from the top give 40 + 16 = 56.
    Height = cxGetTextRow(Rows, Count - 1)->TextOriginY + P.RowHeight - LR.Top;
  }
  if (P.CalcRowCount) return Count;
  return Height != 0 ? Height : Count;
}

Integer cxTextOut(HDC ADC, const String& AText, TRect& R, Cardinal AFormat, TFont* AFont, Integer AMaxLineCount,
                  Integer ALeftIndent, Integer ARightIndent, TColor ATextColor, Double ALineSpacingFactor) {
  // A selection length of 0 switches highlighting off, so the two selection colours are not used.
  return cxTextOut(ADC, AText, R, AFormat, 0, 0, AFont, clDefault, clDefault, AMaxLineCount, ALeftIndent,
                   ARightIndent, ATextColor, ALineSpacingFactor);
}

Integer cxTextOut(TCanvas* ACanvas, const String& AText, TRect& R, Cardinal AFormat, TFont* AFont,
                  Integer AMaxLineCount, Integer ALeftIndent, Integer ARightIndent, TColor ATextColor,
                  Double ALineSpacingFactor) {
  // Done here because the DC version reads the handle and font directly.
  ACanvas->RequiredState({csHandleValid, csFontValid});
  return cxTextOut(ACanvas->Handle(), AText, R, AFormat, AFont, AMaxLineCount, ALeftIndent, ARightIndent, ATextColor,
                   ALineSpacingFactor);
}

// ---------------------------------------------------------------------------
// Measuring.

void cxCalcTextExtents(HDC ADC, const WideChar* AText, Integer ATextLength, TSize& ASize, bool AExpandTabs) {
  // The size is cleared first, so empty text gives 0 by 0 and a caller's old values do not
  // survive. There are three ways to measure: plain text extents, tabbed extents, and DrawText for
  // tabbed text of 4096 characters or more.
  ASize = TSize{};
  if (ATextLength <= 0) return;
  if (!AExpandTabs) {
    cxGetTextExtentPoint32W(ADC, AText, ATextLength, ASize);
    return;
  }
  constexpr UINT CalcFlags = DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE | DT_EXPANDTABS;
  if (ATextLength > MaxSymbolsOnTabbedLine - 1) {
    TRect R{};
    ASize.cy = cxDrawTextW(ADC, AText, ATextLength, R, CalcFlags);
    ASize.cx = R.Right - R.Left;
    // If DrawText reports no width for the long text, the first 4096 characters are measured
    // instead, which is also as much as cxTabbedTextOutW draws.
    if (ATextLength > MaxSymbolsOnTabbedLine && ASize.cx == 0) {
      R = TRect{};
      ASize.cy = cxDrawTextW(ADC, AText, MaxSymbolsOnTabbedLine, R, CalcFlags);
      ASize.cx = R.Right - R.Left;
    }
    return;
  }
  // Width and height come packed into the low and high word of one value.
  const DWORD Extent = cxGetTabbedTextExtentW(ADC, AText, ATextLength, 0, nullptr);
  ASize = TSize{Integer(LOWORD(Extent)), Integer(HIWORD(Extent))};
  // The extent comes in 16 bits: add what it lost.
  TSize WSize{};
  cxGetTextExtentPoint32W(ADC, u"W", 1, WSize);
  // A cheap estimate by the width of "W" decides whether a second measurement is worthwhile: 4000
  // characters of 15 stay below the limit, 4000 of 20 do not. The product is taken in 64 bits so
  // that it cannot overflow.
  if (Int64(ATextLength) * WSize.cx > 65535) {
    TRect R{};
    cxDrawTextW(ADC, AText, ATextLength, R, CalcFlags);
    ASize.cx += (R.Right - R.Left) / 65535 * 65535;
  }
}

void cxCalcTextExtentsEx(HDC ADC, const WideChar* AText, Integer ATextLength, TSize& ASize, void*,
                         bool AExpandTabs) {
  cxCalcTextExtents(ADC, AText, ATextLength, ASize, AExpandTabs);
}

// ---------------------------------------------------------------------------
// Wide-text wrappers.

AnsiString cxWideCharLenToAnsiString(const WideChar* AText, Integer ACount) {
  // A negative count gives an empty string.
  return StringToAnsi(String(AText, size_t(std::max(ACount, 0))), CP_ACP);
}

Integer cxDrawTextW(HDC ADC, const WideChar* AText, Integer ACount, TRect& ARect, UINT AFormat) {
  if (!UseAnsi()) return DrawTextW(ADC, W(AText), ACount, AsRECT(ARect), AFormat);
  const AnsiString A = cxWideCharLenToAnsiString(AText, ACount);
  // The ANSI call gets the number of bytes, which can exceed the number of characters in a
  // double-byte code page.
  return DrawTextA(ADC, A.data(), Integer(A.size()), AsRECT(ARect), AFormat);
}

bool cxGetTextExtentPoint32W(HDC ADC, const WideChar* AText, Integer ACount, TSize& ASize) {
  SIZE S{};
  bool Result;
  if (!UseAnsi())
    Result = GetTextExtentPoint32W(ADC, W(AText), ACount, &S);
  else {
    const AnsiString A = cxWideCharLenToAnsiString(AText, ACount);
    Result = GetTextExtentPoint32A(ADC, A.data(), Integer(A.size()), &S);
  }
  // On failure the size is zero, so callers that ignore the result still work with defined values.
  ASize = Result ? TSize{S.cx, S.cy} : TSize{};
  return Result;
}

bool cxGetTextExtentExPoint(HDC ADC, const WideChar* AText, Integer ACount, Integer AMaxExtent, Integer* AFit,
                            Integer* ADx) {
  SIZE S{};
  // AFit and ADx may be null. Without AFit the maximum extent is not applied, which is how the
  // selection offsets get the whole row.
  if (!UseAnsi())
    return GetTextExtentExPointW(ADC, W(AText), ACount, AMaxExtent, reinterpret_cast<LPINT>(AFit),
                                 reinterpret_cast<LPINT>(ADx), &S);
  const AnsiString A = cxWideCharLenToAnsiString(AText, ACount);
  return GetTextExtentExPointA(ADC, A.data(), Integer(A.size()), AMaxExtent, reinterpret_cast<LPINT>(AFit),
                               reinterpret_cast<LPINT>(ADx), &S);
}

DWORD cxGetTabbedTextExtentW(HDC ADC, const WideChar* AText, Integer ACount, Integer ATabPositions,
                             const Integer* ATabStops) {
  // The callers here pass no tab stops, both when measuring and when drawing, so the two agree on
  // the default stops.
  if (!UseAnsi())
    return GetTabbedTextExtentW(ADC, W(AText), ACount, ATabPositions, reinterpret_cast<const INT*>(ATabStops));
  const AnsiString A = cxWideCharLenToAnsiString(AText, ACount);
  return GetTabbedTextExtentA(ADC, A.data(), Integer(A.size()), ATabPositions,
                              reinterpret_cast<const INT*>(ATabStops));
}

LONG cxTabbedTextOutW(HDC ADC, Integer X, Integer Y, const WideChar* AText, Integer ACount, Integer ATabPositions,
                      const Integer* ATabStops, Integer ATabOrigin) {
  // Characters beyond the first 4096 are not drawn.
  ACount = std::min(ACount, MaxSymbolsOnTabbedLine);
  if (!UseAnsi())
    return TabbedTextOutW(ADC, X, Y, W(AText), ACount, ATabPositions, reinterpret_cast<const INT*>(ATabStops),
                          ATabOrigin);
  const AnsiString A = cxWideCharLenToAnsiString(AText, ACount);
  return TabbedTextOutA(ADC, X, Y, A.data(), Integer(A.size()), ATabPositions,
                        reinterpret_cast<const INT*>(ATabStops), ATabOrigin);
}

bool cxTextOutW(HDC ADC, Integer X, Integer Y, const WideChar* AText, Integer ACount) {
  if (!UseAnsi()) return TextOutW(ADC, X, Y, W(AText), ACount);
  const AnsiString A = cxWideCharLenToAnsiString(AText, ACount);
  return TextOutA(ADC, X, Y, A.data(), Integer(A.size()));
}

bool cxExtTextOutW(HDC ADC, Integer X, Integer Y, UINT AOptions, const TRect* ARect, const WideChar* AText,
                   Integer ACount, const Integer* ADx) {
  const RECT* Rect = ARect ? AsRECT(*ARect) : nullptr;
  if (!UseAnsi()) return ExtTextOutW(ADC, X, Y, AOptions, Rect, W(AText), UINT(ACount), reinterpret_cast<const INT*>(ADx));
  const AnsiString A = cxWideCharLenToAnsiString(AText, ACount);
  return ExtTextOutA(ADC, X, Y, AOptions, Rect, A.data(), UINT(A.size()), reinterpret_cast<const INT*>(ADx));
}

// ---------------------------------------------------------------------------
// Clip regions and DC kinds.

HRGN IntersectClipRect(HDC ADC, const TRect& R) {
  // The result is a copy of the clip as it was before, or null if there was none. The caller owns
  // it and hands it to RestoreClipRgn, which deletes it.
  HRGN Result = CreateRectRgn(0, 0, 0, 0);
  if (GetClipRgn(ADC, Result) != 1) {
    DeleteObject(Result);
    Result = nullptr;
  }
  ::IntersectClipRect(ADC, R.Left, R.Top, R.Right, R.Bottom);
  return Result;
}

void RestoreClipRgn(HDC ADC, HRGN& ARgn) {
  // Null removes the clipping, which matches the state that IntersectClipRect found.
  SelectClipRgn(ADC, ARgn);
  if (ARgn) DeleteObject(ARgn);
  // Clearing the caller's handle keeps it from being deleted a second time.
  ARgn = nullptr;
}

bool IsMetaFile(HDC ADC) {
  // Covers old-style and enhanced metafiles, for DC handles as well as for metafile handles.
  const DWORD Type = GetObjectType(ADC);
  return Type == OBJ_METADC || Type == OBJ_METAFILE || Type == OBJ_ENHMETADC || Type == OBJ_ENHMETAFILE;
}

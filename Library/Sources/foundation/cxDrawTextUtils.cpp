// Text layout: rows, their breaks and their places. Portable; the DC only
// reaches the measuring callback.
#include "cxDrawTextUtils.h"

#include "dxCoreOS.h"

#include <algorithm>

namespace {

constexpr WideChar CR = 13;
constexpr WideChar LF = 10;

bool IsSpaceOrTab(WideChar C) { return C == u' ' || C == u'\t'; }
bool IsLineBreak(WideChar C) { return C == CR || C == LF; }

// One byte per character of each range: 1 = may not begin a row.
struct TEndBreakTable {
  WideChar First;
  WideChar Last;
  std::initializer_list<WideChar> Marked;
};

// Each marked character must lie between First and Last of its entry, because its distance from
// First becomes an index. The ranges must not overlap either: the lookup takes its answer from the
// first range that holds the character.
const TEndBreakTable EndBreakTables[] = {
    // ASCIILatin1EndBreak
    {0x0021, 0x00B7, {u'!', u'%', u')', u',', u'.', u':', u';', u'>', u'?', u']', u'}', 0x00A8, 0x00B0, 0x00B7}},
    // GeneralPunctuationEndBreak
    {0x2013,
     0x2033,
     {0x2013, 0x2014, 0x2015, 0x2016, 0x2018, 0x2019, 0x201D, 0x2022, 0x2025, 0x2026, 0x2027, 0x2032, 0x2033}},
    // CJKSymbolEndBreak
    {0x3001, 0x301E, {0x3001, 0x3002, 0x3003, 0x3005, 0x3009, 0x300B, 0x300D, 0x300F, 0x3011, 0x3015, 0x3017, 0x301E}},
    // CNS11643SmallVariantsEndBreak
    {0xFE30, 0xFE5E, {0xFE30, 0xFE31, 0xFE33, 0xFE34, 0xFE36, 0xFE38, 0xFE3A, 0xFE3C, 0xFE3E, 0xFE40, 0xFE42, 0xFE44,
                      0xFE4F, 0xFE50, 0xFE51, 0xFE52, 0xFE54, 0xFE55, 0xFE56, 0xFE57, 0xFE5A, 0xFE5C, 0xFE5E}},
    // FullWidthHalfWidthVariantsEndBreak
    {0xFF01, 0xFF9F, {0xFF01, 0xFF02, 0xFF05, 0xFF07, 0xFF09, 0xFF0C, 0xFF0D, 0xFF0E, 0xFF1A, 0xFF1B, 0xFF1E,
                      0xFF1F, 0xFF3D, 0xFF5C, 0xFF5D, 0xFF5E, 0xFF61, 0xFF63, 0xFF64, 0xFF9E, 0xFF9F}},
};

// The tables as bytes, built once.
struct TEndBreakBytes {
  std::vector<Byte> Bytes[std::size(EndBreakTables)];
  TEndBreakBytes() {
    for (size_t I = 0; I < std::size(EndBreakTables); ++I) {
      const TEndBreakTable& T = EndBreakTables[I];
      // Both ends count, hence the + 1: 0x3001 to 0x301E needs 30 bytes.
      Bytes[I].assign(size_t(T.Last - T.First + 1), 0);
      for (WideChar C : T.Marked) Bytes[I][size_t(C - T.First)] = 1;
    }
  }
};

const TEndBreakBytes& EndBreakBytes() {
  // Built on the first call, which C++ makes thread-safe for a local static.
  static const TEndBreakBytes Tables;
  return Tables;
}

struct TFullWidthRange {
  WideChar First, Last;
};
constexpr Integer NUM_FULLWIDTH_UNICODES = 4;
// Ideographs, Hiragana, Katakana and Hangul syllables: these count as full-width under every code
// page, without a conversion.
constexpr TFullWidthRange FullWidthUnicodes[NUM_FULLWIDTH_UNICODES] = {
    {0x4E00, 0x9FFF}, {0x3040, 0x309F}, {0x30A0, 0x30FF}, {0xAC00, 0xD7A3}};

// What one row is made with.
struct TcxTextRowFormat {
  TcxTextAlignX AlignX;
  bool BreakByWords;
  bool BreakByChars;
  bool CalcRect;
  bool EditControl;
  bool EndEllipsis;
  bool ExpandTabs;
  bool ExcelStyle;
  bool SingleLine;
  // Set anew for each row; the other fields stay the same for the whole layout.
  bool LastEllipsisRow;
};

struct TcxLayout {
  TcxTextDC DC;
  void* UserData;
  TcxCalcTextExtentsProc Proc;
  bool ExpandTabs;

  // The last long word found: a row broken inside it looks for the same end
  // again, which must not cost a scan of the rest of the word per row.
  mutable const WideChar* WordFrom = nullptr;
  mutable const WideChar* WordTo = nullptr;

  // From inside a plain word the end is the same as from its start, so the remembered end can be
  // returned at once. This holds only while AEnd stays the same, as it does within one layout.
  const WideChar* NextWordBreak(const WideChar* ACur, const WideChar* AEnd) const {
    if (ACur > WordFrom && ACur < WordTo) return WordTo;
    const WideChar* Result = cxGetNextWordBreak(CP_ACP, ACur, AEnd);
    // A full-width character joined with a following mark also gives two characters, but a search
    // from the second one would end elsewhere. Such pairs are therefore not remembered.
    if (Result - ACur > 1 && !IsFarEastFullWidthCharacter(CP_ACP, *ACur)) {
      WordFrom = ACur;
      WordTo = Result;
    }
    return Result;
  }

  Integer Width(const WideChar* AText, Integer ALength) const {
    TSize S{};
    // Empty text has width 0 without asking the callback.
    if (ALength > 0) Proc(DC, AText, ALength, S, UserData, ExpandTabs);
    return S.cx;
  }
};

// After a break at P: the next row starts past the CR or LF and one
// following partner of the other kind.
const WideChar* SkipLineBreak(const WideChar* P, const WideChar* AEnd) {
  // P must point at a CR or LF. CR LF counts as one break, while LF LF is two and leaves an empty
  // row between them.
  const WideChar C = *P++;
  if (P < AEnd && IsLineBreak(*P) && *P != C) ++P;
  return P;
}

// One row from P; returns where it ends and sets where the next row starts.
const WideChar* MakeRow(const TcxLayout& L, const TcxTextRowFormat& F, const WideChar* P, const WideChar* AEnd,
                        Integer W, const WideChar*& ANext, bool& AWrapped) {
  // Cur is the start of the word being tried and PrevWidth the width of the row up to it. With 10
  // units per character and W = 50, "aaa bbb" is tried at 30, 40 and 70; the last overflows, so
  // the row ends before "bbb" and keeps its trailing space for the caller to deal with.
  const WideChar* Cur = P;
  Integer PrevWidth = 0;
  AWrapped = false;
  for (;;) {
    const WideChar* Cand;
    if (F.BreakByWords)
      Cand = L.NextWordBreak(Cur, AEnd);
    else {
      // Without word breaking the row runs to the next line break or the end of the text, however
      // wide it gets.
      Cand = Cur;
      while (Cand < AEnd && !IsLineBreak(*Cand)) ++Cand;
    }
    // Measured from the row start rather than word by word, so that tabs expand from the same
    // origin as when the row is drawn.
    const Integer Width = L.Width(P, Integer(Cand - P));
    // An empty word (a line break where the row starts) never overflows.
    if (F.BreakByWords && Width > W && Cand > Cur) {
      // The word moves to the next row unless it is the first of this one. The last row before an
      // ellipsis keeps it, so that drawing has text to shorten.
      if (Cur != P && !F.LastEllipsisRow) {
        AWrapped = true;
        ANext = Cur;
        return Cur;
      }
      if (F.BreakByChars) {
        // The largest prefix of the word that still fits, by halving.
        const Integer Room = W - PrevWidth;
        // Lo characters are known to fit and more than Hi are known not to. Mid rounds up, so Lo =
        // Mid makes progress. With 10 units per character, Room = 35 and 8 characters, Mid goes 4,
        // 2, 3 and Lo ends at 3.
        Integer Lo = 0, Hi = Integer(Cand - Cur);
        while (Lo < Hi) {
          const Integer Mid = Lo + (Hi - Lo + 1) / 2;
          if (L.Width(Cur, Mid) <= Room)
            Lo = Mid;
          else
            Hi = Mid - 1;
        }
        // At least one character is taken even if it does not fit; an empty row here would leave
        // the caller's loop at the same place for ever. AWrapped stays false, so no space is
        // skipped after a break inside a word.
        const WideChar* End = Cur + std::max(Lo, 1);
        ANext = End;
        return End;
      }
      // A word wider than the row that may not be split goes out whole and overflows.
      AWrapped = true;
      ANext = Cand;
      // With an ellipsis the line break behind that word is used up here; otherwise the next row
      // would start at it and come out empty.
      if (F.EndEllipsis && Cand < AEnd && IsLineBreak(*Cand)) {
        ANext = SkipLineBreak(Cand, AEnd);
        AWrapped = false;
      }
      return Cand;
    }
    if (Cand < AEnd && IsLineBreak(*Cand)) {
      ANext = SkipLineBreak(Cand, AEnd);
      return Cand;
    }
    // A line break that ends the text adds no empty row, because the caller stops once the next
    // start reaches the end.
    if (Cand >= AEnd) {
      ANext = AEnd;
      return AEnd;
    }
    Cur = Cand;
    PrevWidth = Width;
  }
}

PcxTextRow AddRow(TcxTextRows& ARows) {
  const Integer Index = ARows.Count++;
  if (Index >= TcxCacheStaticRowsCount) {
    // Grows to four rows more than needed: the 33rd row makes room for 5 dynamic rows, so the next
    // four need no allocation. Growing can move the dynamic rows, so a row pointer obtained
    // earlier must not be used after this.
    const size_t Needed = size_t(ARows.Count - TcxCacheStaticRowsCount);
    if (ARows.DynamicRows.size() < Needed) ARows.DynamicRows.resize(size_t(ARows.Count - 28));
  }
  PcxTextRow Row = cxGetTextRow(ARows, Index);
  *Row = TcxTextRow{};
  return Row;
}

}  // namespace

// ---------------------------------------------------------------------------
// Rows.

void cxResetTextRows(TcxTextRows& ATextRows) {
  // The static rows keep their old contents; AddRow clears a row when it hands it out again.
  ATextRows.Count = 0;
  // The swap gives the memory back, which clear() would not promise.
  std::vector<TcxTextRow>().swap(ATextRows.DynamicRows);
}

PcxTextRow cxGetTextRow(TcxTextRows& ATextRows, Integer AIndex) {
  // The index must be below Count and is not checked. Index 31 is the last static row and 32 is
  // DynamicRows[0].
  return AIndex < TcxCacheStaticRowsCount ? &ATextRows.StaticRows[AIndex]
                                          : &ATextRows.DynamicRows[size_t(AIndex - TcxCacheStaticRowsCount)];
}

const TcxTextRow* cxGetTextRow(const TcxTextRows& ATextRows, Integer AIndex) {
  return cxGetTextRow(const_cast<TcxTextRows&>(ATextRows), AIndex);
}

Integer cxGetTextRowCount(const TcxTextRows& ATextRows) { return ATextRows.Count; }

Integer cxGetLongestTextRowWidth(const TcxTextRows& ATextRows, Integer ARowCount) {
  Integer Result = 0;
  // ARowCount may exceed the rows that exist; with no rows the width is 0.
  const Integer N = std::min(ATextRows.Count, ARowCount);
  for (Integer I = 0; I < N; ++I) Result = std::max(Result, cxGetTextRow(ATextRows, I)->TextExtents.cx);
  return Result;
}

void cxCalcTextParamsFormat(TcxTextParams& P, Cardinal AFormat) {
  // The enum order has to match the CXTO_ values. The mask lets through 0 to 7, and the unused 5,
  // 6 and 7 become taDistributeX.
  P.TextAlignX = TcxTextAlignX(std::min<Cardinal>(AFormat & CXTO_HORZ_ALIGN_MASK, taDistributeX));
  // CXTO_BOTTOM, 0x20, shifted by 4 gives 2, which is taBottom. The two bits have no unused value,
  // so no limit is needed.
  P.TextAlignY = TcxTextAlignY((AFormat & CXTO_VERT_ALIGN_MASK) >> CXTO_VERT_ALIGN_OFFSET);
  P.WordBreak = AFormat & CXTO_WORDBREAK;
  P.SingleLine = AFormat & CXTO_SINGLELINE;
  P.ExpandTabs = AFormat & CXTO_EXPANDTABS;
  P.EndEllipsis = AFormat & CXTO_END_ELLIPSIS;
  P.ExternalLeading = AFormat & CXTO_EXTERNALLEADING;
  P.EditControl = AFormat & CXTO_EDITCONTROL;
  P.ExcelStyle = AFormat & CXTO_EXCELSTYLE;
  P.NoClip = AFormat & CXTO_NOCLIP;
  P.AutoIndents = AFormat & CXTO_AUTOINDENTS;
  P.PatternedText = AFormat & CXTO_PATTERNEDTEXT;
  P.PreventLeftExceed = AFormat & CXTO_PREVENT_LEFT_EXCEED;
  P.PreventTopExceed = AFormat & CXTO_PREVENT_TOP_EXCEED;
  P.CharBreak = (AFormat & CXTO_CHARBREAK) || cxIsFarEastLocale();
  P.CalcRowCount = AFormat & CXTO_CALCROWCOUNT;
  P.CalcRect = AFormat & CXTO_CALCRECT;
  P.HidePrefix = AFormat & CXTO_HIDEPREFIX;
}

bool cxMakeTextRows(TcxTextDC ADC, const WideChar* AText, Integer ATextLength, const TRect& ARect,
                    const TcxTextParams& ATextParams, TcxTextRows& ATextRows, Integer& ARowCount,
                    Integer AMaxLineCount, void* AUserData, TcxCalcTextExtentsProc ACalcTextExtentsProc) {
  cxResetTextRows(ATextRows);
  ATextRows.Text = AText;
  ARowCount = 0;
  // No text means no rows, and counts as fitting.
  if (!AText || ATextLength <= 0) return true;
  const TcxLayout L{ADC, AUserData, ACalcTextExtentsProc, ATextParams.ExpandTabs};
  const auto Measure = [&](PcxTextRow ARow) {
    ARow->TextExtents = TSize{};
    if (ARow->TextLength > 0)
      ACalcTextExtentsProc(ADC, ARow->Text, ARow->TextLength, ARow->TextExtents, AUserData, ATextParams.ExpandTabs);
  };
  // Measuring a single line ignores the rectangle and any line breaks: the whole text becomes one
  // row.
  if (ATextParams.CalcRect && ATextParams.SingleLine) {
    PcxTextRow Row = AddRow(ATextRows);
    Row->Text = AText;
    Row->TextLength = ATextLength;
    Measure(Row);
    ARowCount = 1;
    return true;
  }

  const Integer W = ARect.Right - ARect.Left;
  const Integer H = ARect.Bottom - ARect.Top;
  // While calculating, the height of the rectangle does not limit the rows; AMaxLineCount still
  // does.
  const bool Calc = ATextParams.CalcRect || ATextParams.CalcRowCount;
  const TcxTextAlignX AlignX = ATextParams.TextAlignX;
  const bool ShowEllipsis = !ATextParams.NoClip && ATextParams.EndEllipsis && !Calc && AlignX != taJustifyX &&
                            AlignX != taDistributeX;
  TcxTextRowFormat F{};
  F.AlignX = AlignX;
  F.SingleLine = ATextParams.SingleLine;
  // Justified and distributed text wraps at words even without the flag, since a row has to end at
  // a word before its gaps can be stretched.
  F.BreakByWords = !F.SingleLine && (ATextParams.WordBreak || AlignX == taJustifyX || AlignX == taDistributeX);
  F.BreakByChars = F.BreakByWords && (ATextParams.CharBreak || ATextParams.EditControl);
  F.CalcRect = ATextParams.CalcRect;
  F.EditControl = ATextParams.EditControl;
  F.EndEllipsis = ATextParams.EndEllipsis;
  F.ExpandTabs = ATextParams.ExpandTabs;
  F.ExcelStyle = ATextParams.ExcelStyle;

  const WideChar* P = AText;
  const WideChar* const End = AText + ATextLength;
  Integer Height = 0;
  bool Last = false;
  PcxTextRow Row = nullptr;
  while (P < End && !Last) {
    Row = AddRow(ATextRows);
    // Counts the row about to be made, because whether it is the last must be known before MakeRow
    // decides how to end it.
    Height += ATextParams.FullRowHeight;
    if (F.SingleLine)
      Last = true;
    else if (ATextParams.TextAlignY == taTop && !Calc) {
      // An edit control shows whole rows only. With H = 50 and rows of 20 it stops after two,
      // since 40 + 20 > 50; other text gets a third, partly visible row, since 60 > 50 is first
      // true there.
      if (ATextParams.EditControl && !ATextParams.NoClip)
        Last = Height + ATextParams.FullRowHeight > H;
      else
        Last = Height > H;
    } else
      Last = AMaxLineCount >= 1 && ATextRows.Count >= AMaxLineCount;
    F.LastEllipsisRow = Last && ShowEllipsis;

    const WideChar* Next = End;
    bool Wrapped = false;
    const WideChar* RowEnd = MakeRow(L, F, P, End, W, Next, Wrapped);
    // A space is a word of its own, so after a wrap it may end this row or start the next. Left
    // and centred rows skip one at the start of the next row; centred and right rows drop one at
    // their end, so that it does not shift the visible text.
    if (Wrapped && Next < End) {
      switch (AlignX) {
        case taLeft:
          if (IsSpaceOrTab(*Next)) ++Next;
          break;
        case taCenterX:
          if (RowEnd > P && IsSpaceOrTab(RowEnd[-1])) --RowEnd;
          if (IsSpaceOrTab(*Next)) ++Next;
          break;
        case taRight:
          if (RowEnd > P && IsSpaceOrTab(RowEnd[-1])) --RowEnd;
          break;
        default:
          break;
      }
      // On top of that the Excel style skips a whole run of spaces, but not tabs.
      if (F.ExcelStyle)
        while (Next < End && *Next == u' ') ++Next;
    }
    Row->Text = P;
    Row->TextLength = Integer(RowEnd - P);
    Row->StartOffset = Integer(P - AText);
    // The row that ends a paragraph or the text is left unstretched by taJustifyX, while
    // taDistributeX stretches that one too. Spaces and tabs at the end go first so that they take
    // no share of the stretch: "aa bb cc " becomes 8 characters with BreakCount 2.
    if (AlignX == taDistributeX || (AlignX == taJustifyX && Wrapped && Next < End)) {
      while (Row->TextLength > 0 && IsSpaceOrTab(Row->Text[Row->TextLength - 1])) --Row->TextLength;
      Row->BreakCount = Integer(std::count_if(Row->Text, Row->Text + Row->TextLength, IsSpaceOrTab));
    }
    // Measured after trimming, since placing and justifying rely on the width of what remains.
    Measure(Row);
    P = Next;
    if (P >= End) Last = true;
    // Needed where the height decides about the last row and the line limit was not looked at
    // above.
    if (AMaxLineCount > 0 && ATextRows.Count == AMaxLineCount) break;
  }
  ARowCount = ATextRows.Count;
  if (Calc) return true;
  // A single line fits by its width, several rows by whether the text was used up.
  if (F.SingleLine) return !Row || Row->TextExtents.cx <= W;
  return P >= End;
}

void cxPlaceTextRows(TcxTextDC, const TRect& R, TcxTextParams& ATextParams, TcxTextRows& ATextRows,
                     Integer ARowCount) {
  const Integer N = std::min(ARowCount, ATextRows.Count);
  const Integer RH = R.Bottom - R.Top;
  const Integer RW = R.Right - R.Left;
  Integer Extra = 0;
  if (ATextParams.TextAlignY == taDistributeY && N > 1) {
    // The distance from the top of the first row to the top of the last. For a height of 100, rows
    // of 20 and N = 4 it is 80, giving steps of 26 and 2 left over: tops at 0, 27, 54 and 80, so
    // the last row ends at 100. If the step does not exceed the row height, the rows are stacked
    // from the top as usual.
    const Integer D = RH - ATextParams.RowHeight;
    if (ATextParams.RowHeight < double(D) / (N - 1)) {
      // Written to the caller's parameters on purpose: drawing takes the height of each row's band
      // from the same field.
      ATextParams.FullRowHeight = D / (N - 1);
      Extra = D % (N - 1);
    }
  }
  Integer Top;
  switch (ATextParams.TextAlignY) {
    case taCenterY:
      // Text taller than the rectangle starts above it, unless PreventTopExceed pulls it down.
      Top = R.Top + (RH - N * ATextParams.FullRowHeight) / 2;
      break;
    case taBottom:
      // The leading below the last row is given back. With Bottom = 100 and two rows of 16 + 4,
      // Top is 64 and the last row's text ends at 100.
      Top = R.Bottom - N * ATextParams.FullRowHeight + ATextParams.tmExternalLeading;
      break;
    default:
      Top = R.Top;
  }
  if (ATextParams.PreventTopExceed) Top = std::max(Top, R.Top);
  for (Integer I = 0; I < N; ++I) {
    PcxTextRow Row = cxGetTextRow(ATextRows, I);
    const Integer CX = Row->TextExtents.cx;
    switch (ATextParams.TextAlignX) {
      case taCenterX:
        Row->TextOriginX = R.Left + (RW - CX) / 2;
        break;
      case taRight:
        Row->TextOriginX = R.Right - CX;
        break;
      default:
        // Justified and distributed rows start at the left as well; their spare width is spread
        // while drawing.
        Row->TextOriginX = R.Left;
    }
    if (ATextParams.PreventLeftExceed) Row->TextOriginX = std::max(Row->TextOriginX, R.Left);
    Row->TextOriginY = Top;
    Top += ATextParams.FullRowHeight;
    if (Extra > 0) {
      ++Top;
      --Extra;
    }
  }
}

TRect cxPrepareRect(const TRect& R, const TcxTextParams& ATextParams, Integer ALeftIndent, Integer ARightIndent) {
  TRect Result = R;
  const Integer P = ATextParams.OnePixel;
  // Indents are counted in device pixels, so they scale with OnePixel. With OnePixel 1, a left
  // edge of 0 and ALeftIndent 3, the text starts at 5.
  if (ATextParams.AutoIndents) Result = TRect{R.Left + 2 * P, R.Top + 2 * P, R.Right - 2 * P, R.Bottom - 2 * P};
  Result.Left += ALeftIndent * P;
  Result.Right -= ARightIndent * P;
  return Result;
}

// The exact reverse of cxPrepareRect for the same parameters and indents, used to turn a
// calculated text rectangle back into the caller's.
TRect cxUnprepareRect(const TRect& R, const TcxTextParams& ATextParams, Integer ALeftIndent, Integer ARightIndent) {
  TRect Result = R;
  const Integer P = ATextParams.OnePixel;
  Result.Left -= ALeftIndent * P;
  Result.Right += ARightIndent * P;
  if (ATextParams.AutoIndents)
    Result = TRect{Result.Left - 2 * P, Result.Top - 2 * P, Result.Right + 2 * P, Result.Bottom + 2 * P};
  return Result;
}

// ---------------------------------------------------------------------------
// Far-East text.

bool IsFarEastLineBreak(WideChar C) {
  // A character inside one of the ranges is decided by its byte alone; the switch is reached just
  // by characters outside them.
  const TEndBreakBytes& Tables = EndBreakBytes();
  for (size_t I = 0; I < std::size(EndBreakTables); ++I)
    if (C >= EndBreakTables[I].First && C <= EndBreakTables[I].Last)
      return Tables.Bytes[I][size_t(C - EndBreakTables[I].First)] != 0;
  switch (C) {
    case 0x02C7:
    case 0x02C9:
    case 0x2103:
    case 0x2236:
    case 0x2574:
    case 0x309B:
    case 0x309C:
      return true;
    default:
      return C >= 0xFFE0;
  }
}

bool IsFarEastFullWidthCharacter(Cardinal ACodePage, WideChar AChar) {
  // Answers for plain ASCII first, which spares the conversion below for most Western text.
  if (AChar < 0x80) return false;
  for (const TFullWidthRange& R : FullWidthUnicodes)
    if (AChar >= R.First && AChar <= R.Last) return true;
  return StringToAnsi(String(1, AChar), ACodePage).size() > 1;
}

const WideChar* cxGetNextWordBreak(Cardinal ACodePage, const WideChar* AText, const WideChar* AEnd) {
  const WideChar* P = AText;
  // The cases are tried in order: a space or tab is a word by itself, a line break an empty word,
  // a full-width character a word of one, and anything else runs up to the next of these. "ab cd"
  // gives "ab", " " and "cd".
  if (P >= AEnd) return AEnd;
  if (IsSpaceOrTab(*P)) return P + 1;
  // The empty result is how MakeRow learns that it stands at a line break.
  if (IsLineBreak(*P)) return P;
  // A following character that may not begin a row is kept with this one, so a wrap cannot fall
  // between them.
  if (IsFarEastFullWidthCharacter(ACodePage, *P))
    return P + 1 < AEnd && IsFarEastLineBreak(P[1]) ? P + 2 : P + 1;
  for (++P; P < AEnd; ++P)
    if (IsSpaceOrTab(*P) || IsLineBreak(*P) || IsFarEastFullWidthCharacter(ACodePage, *P)) return P;
  return AEnd;
}

bool cxIsFarEastLocale() {
  static const bool Result = [] {
    constexpr Cardinal LocaleSystemDefault = 0x0800;      // LOCALE_SYSTEM_DEFAULT
    constexpr Cardinal LocaleDefaultAnsiCodePage = 0x1004;  // LOCALE_IDEFAULTANSICODEPAGE
    String Value;
    // If the setting cannot be read, the locale counts as not Far-Eastern, and that answer is kept
    // for the life of the process too.
    if (!dxos::QueryLocaleInfo(LocaleSystemDefault, LocaleDefaultAnsiCodePage, Value)) return false;
    // The double-byte code pages of Japanese, Chinese and Korean.
    return Value == u"932" || Value == u"936" || Value == u"949" || Value == u"950";
  }();
  return Result;
}

// Row making over any text, flags and rectangle: the layout ends, and every
// row lies inside the text, in order, each starting at or after the end of
// the one before.
#include "cxDrawTextUtils.h"

#include <cstdlib>
#include <cstring>

namespace {

// Narrow characters 3 pixels, others 7, tabs 20: widths that vary, as real
// fonts do.
void Measure(TcxTextDC, const WideChar* AText, Integer ALength, TSize& ASize, void*, bool) {
  Integer W = 0;
  for (Integer I = 0; I < ALength; ++I) W += AText[I] == u'\t' ? 20 : AText[I] < 0x80 ? 3 + AText[I] % 5 : 7;
  ASize = TSize{W, 10};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 12) return 0;
  Cardinal Flags;
  std::memcpy(&Flags, Data, 4);
  const Integer Width = Integer(Data[4] | Data[5] << 8) - 100;
  const Integer Height = Integer(Data[6] | Data[7] << 8) - 100;
  const Integer MaxLines = Data[8] % 8;
  const Integer RowHeight = Data[9] % 32;
  const size_t Count = (Size - 12) / 2;
  String Text(Count, u' ');
  std::memcpy(Text.data(), Data + 12, Count * 2);

  TcxTextParams P{};
  cxCalcTextParamsFormat(P, Flags);
  P.RowHeight = RowHeight;
  P.FullRowHeight = RowHeight + Data[10] % 4;
  P.OnePixel = 1;
  TcxTextRows Rows;
  Integer RowCount = 0;
  const TRect R{0, 0, Width, Height};
  cxMakeTextRows(nullptr, Text.data(), Integer(Text.size()), R, P, Rows, RowCount, MaxLines, nullptr, &Measure);
  if (RowCount != cxGetTextRowCount(Rows)) std::abort();
  if (MaxLines > 0 && RowCount > MaxLines) std::abort();
  const WideChar* Begin = Text.data();
  const WideChar* End = Begin + Text.size();
  const WideChar* Previous = Begin;
  for (Integer I = 0; I < RowCount; ++I) {
    const TcxTextRow* Row = cxGetTextRow(Rows, I);
    if (Row->TextLength < 0 || Row->Text < Previous || Row->Text + Row->TextLength > End ||
        Row->StartOffset != Row->Text - Begin)
      std::abort();
    Previous = Row->Text + Row->TextLength;
  }
  cxPlaceTextRows(nullptr, R, P, Rows, RowCount);
  return 0;
}

/*
 * Fills four lookup tables once, at creation, and then answers each length or distance query with
 * a single index into them. Only the first value of each symbol's range is written at first; a
 * forward fill spreads it over the rest.
 */
#include "AbDfXlat.h"

namespace {
// Each entry that is not above its predecessor takes the predecessor's value.
void FillForward(Byte* Table, int Count) {
  for (int I = 1; I < Count; ++I)
    if (Table[I] <= Table[I - 1]) Table[I] = Table[I - 1];
}
}  // namespace

void TAbDfTranslator::Create() {
  inherited::Create();
  trBuild();
}

void TAbDfTranslator::trBuild() {
  for (int I = 0; I < 28; ++I) FLenSymbols[dfc_LengthBase[I] - 3] = Byte(I);
  // Length 258 has a symbol of its own, so it must be set before the fill, or 27 would run on into
  // it.
  FLenSymbols[255] = 28;
  FillForward(FLenSymbols, 256);
  for (int I = 0; I < 16; ++I) FShortDistSymbols[dfc_DistanceBase[I] - 1] = Byte(I);
  FillForward(FShortDistSymbols, 256);
  // From 257 on, every base less one is a multiple of 128, so one entry serves 128 distances: 400
  // gives 399 / 128 - 2 = 1, symbol 17.
  for (int I = 16; I < 30; ++I) FMediumDistSymbols[(dfc_DistanceBase[I] - 1) / 128 - 2] = Byte(I);
  FillForward(FMediumDistSymbols, 256);
  FLongDistSymbols[0] = 30;
  FLongDistSymbols[1] = 31;
}

Integer TAbDfTranslator::TranslateLength(Integer aLen) const {
  Assert(aLen >= 3 && aLen <= 65536, u"TAbDfTranslator.Translate: length should be 3..65536");
  if (aLen > 258) return 285;
  return FLenSymbols[aLen - 3] + 257;
}

Integer TAbDfTranslator::TranslateDistance(Integer aDist) const {
  Assert(aDist >= 1 && aDist <= 65536, u"TAbDfTranslator.Translate: distance should be 1..65536");
  if (aDist <= 256) return FShortDistSymbols[aDist - 1];
  if (aDist <= 32768) return FMediumDistSymbols[(aDist - 1) / 128 - 2];
  return FLongDistSymbols[(aDist - 1) / 16384 - 2];
}

TAbDfTranslator* AbSymbolTranslator() {
  static const TOwned<TAbDfTranslator> Instance(New<TAbDfTranslator>());
  return Instance.get();
}

// Maps match lengths and distances to their deflate symbols.
#pragma once

#include "AbDfBase.h"

class TAbDfTranslator : public TObject {
  NV_CLASS(TAbDfTranslator, TObject)
 public:
  void Create();
  // Length 3..65536 to its symbol 257..285.
  Integer TranslateLength(Integer aLen) const;
  // Distance 1..65536 to its symbol 0..31.
  Integer TranslateDistance(Integer aDist) const;

 private:
  void trBuild();
  // One zeroed 770-byte buffer split into the four tables.
  Byte FBuffer[770] = {};
  Byte* FLenSymbols = FBuffer;             // 256: length 3 + i
  Byte* FLongDistSymbols = FBuffer + 256;  // 2: distances above 32,768
  Byte* FMediumDistSymbols = FBuffer + 258;  // 256: distances 257..32,768
  Byte* FShortDistSymbols = FBuffer + 514;   // 256: distances 1..256
};

// The process-wide translator, built on first use.
TAbDfTranslator* AbSymbolTranslator();

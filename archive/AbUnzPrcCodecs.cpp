/*
 * Adapts each decoder to one shared signature, so the caller can pick by method number; every call
 * builds its own state and reads InStream from its current position.
 */
#include "AbUnzPrcCodecs.h"

#include <vector>

#include "AbBzip2.h"
#include "AbLZMA.h"
#include "AbPPMd.h"
#include "AbUnzPrcLegacy.h"
#include "AbWavPack.h"
#include "ByteOrder.h"

void DoLegacyUnzip(TAbZipArchive*, TAbZipItem* Item, TStream* InStream, TStream* OutStream) {
  TOwned<TAbUnzipHelper> Helper(New<TAbUnzipHelper>(InStream, OutStream));
  Helper->SetDictionarySize(Item->DictionarySize());
  // Execute stops at this size; left at its initial 0, it would write nothing.
  Helper->SetUnCompressedSize(Item->UncompressedSize());
  Helper->SetCompressionMethod(Byte(Item->CompressionMethod()));
  Helper->SetShannonFanoTreeCount(Item->ShannonFanoTreeCount());
  Helper->Execute();
}

void DoExtractBzip2(TAbZipArchive*, TAbZipItem* Item, TStream* InStream, TStream* OutStream) {
  TOwned<TBZDecompressionStream> Bzip2(New<TBZDecompressionStream>(InStream));
  // The copy pulls decoded bytes through Bzip2, asking for the item's stated size.
  OutStream->CopyFrom(Bzip2.get(), Item->UncompressedSize());
}

void DoExtractLzma(TAbZipArchive*, TAbZipItem* Item, TStream* InStream, TStream* OutStream) {
  Byte Header[4];
  InStream->ReadBuffer(Header, sizeof Header);
  // Bytes 2 and 3 hold the length, low byte first: 05 00 gives 5, so coded data starts at offset
  // 9.
  std::vector<Byte> Properties(GetLE16(Header + 2));
  InStream->ReadBuffer(Properties.data(), Integer(Properties.size()));
  LzmaDecodeStream(Properties.data(), Integer(Properties.size()), InStream, OutStream, Item->UncompressedSize());
}

void DoExtractWavPack(TAbZipArchive*, TAbZipItem*, TStream* InStream, TStream* OutStream) {
  // No size is passed here, nor for PPMd; OutStream enforces the limit.
  DecompressWavPack(InStream, OutStream);
}

void DoExtractPPMd(TAbZipArchive*, TAbZipItem*, TStream* InStream, TStream* OutStream) {
  DecompressPPMd(InStream, OutStream);
}

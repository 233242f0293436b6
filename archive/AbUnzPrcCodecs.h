// The zip extraction's decoders beyond stored and deflate: the legacy
// methods (shrunk, reduced, imploded), bzip2, LZMA, WavPack and PPMd, each
// with the signature of the extraction's method table.
#pragma once

#include "AbUnzPrc.h"

void DoLegacyUnzip(TAbZipArchive* ZipArchive, TAbZipItem* Item, TStream* InStream, TStream* OutStream);
void DoExtractBzip2(TAbZipArchive* ZipArchive, TAbZipItem* Item, TStream* InStream, TStream* OutStream);
// The data starts with a 4-byte header (version, properties size) and the
// properties.
void DoExtractLzma(TAbZipArchive* ZipArchive, TAbZipItem* Item, TStream* InStream, TStream* OutStream);
void DoExtractWavPack(TAbZipArchive* ZipArchive, TAbZipItem* Item, TStream* InStream, TStream* OutStream);
void DoExtractPPMd(TAbZipArchive* ZipArchive, TAbZipItem* Item, TStream* InStream, TStream* OutStream);

// Turns one zip item into bytes: finds and checks its local header, limits
// the archive stream to its compressed data, verifies the password and
// decrypts, decodes by compression method, checksums and reports progress.
// AbUnzip, AbUnzipToStream and AbTestZipItem are what a component installs
// as the zip archive's ExtractHelper, ExtractToStreamHelper and TestHelper.
#pragma once

#include "AbZipTyp.h"

void AbUnzip(TObject* Sender, TAbArchiveItem* Item, const String& UseName);
// A nil OutStream raises EAbBadStream.
void AbUnzipToStream(TObject* Sender, TAbArchiveItem* Item, TStream* OutStream);
// Checks the local header against the central directory and decodes the
// whole item into a sink.
void AbTestZipItem(TObject* Sender, TAbArchiveItem* Item);

// The stream of the item's compressed data (the caller's): a window on the
// archive stream, or a decrypting stream that owns the window.
TStream* ExtractPrep(TAbZipArchive* ZipArchive, TAbZipItem* Item);
// Decodes from InStream (at the start of the compressed data) into OutStream.
void DoExtract(TAbZipArchive* ZipArchive, TAbZipItem* Item, TStream* InStream, TStream* OutStream);

// The value whose top byte ends an entry's encryption header: the local
// header's time (shifted up) when its sizes and CRC follow the data, the CRC
// otherwise.
inline Cardinal AbEncryptCheckValue(Word LocalFlags, Word LocalTime, Cardinal Crc) {
  return (LocalFlags & AbHasDataDescriptorFlag) ? Cardinal(LocalTime) << 16 : Crc;
}

// The archive's password dialogue; an empty answer sets Abort.
void RequestPassword(TAbZipArchive* Archive, bool& Abort);
void CheckPassword(TAbZipArchive* Archive, Integer& Tries, bool& Abort);

// The decoder of one compression method: reads the compressed data from
// InStream and writes the decoded bytes to OutStream (which checksums them,
// reports progress and refuses more than the item holds); corrupt data
// raises.
using TAbUnzipMethodProc = void (*)(TAbZipArchive* ZipArchive, TAbZipItem* Item, TStream* InStream,
                                    TStream* OutStream);
// Methods are the item's method field and 0x7F: stored, deflated,
// deflate64, the legacy methods and the codec adapters. Items of any other
// method fail with EAbZipInvalidMethod.
bool AbUnzipMethodSupported(Integer Method);

void DoInflate(TAbZipArchive* ZipArchive, TAbZipItem* Item, TStream* InStream, TStream* OutStream);

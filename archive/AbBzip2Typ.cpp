#include "AbBzip2Typ.h"

#include <cstring>

#include "AbBitBkt.h"
#include "AbBzip2.h"
#include "AbBzip2Blocks.h"
#include "AbExcept.h"

bool VerifyHeader(const Byte (&Header)[10]) {
  return std::memcmp(Header, AB_BZIP2_FILE_HEADER, 3) == 0 && Header[3] >= '1' && Header[3] <= '9' &&
         (std::memcmp(Header + 4, AB_BZIP2_BLOCK_HEADER, 6) == 0 ||
          std::memcmp(Header + 4, AB_BZIP2_STREAM_END, 6) == 0);
}

TAbArchiveType VerifyBzip2(TStream* Strm) {
  const Int64 Saved = Strm->Position();
  TAbArchiveType Result = atUnknown;
  try {
    Strm->SetPosition(0);
    Byte Header[10];
    if (Strm->Read(Header, 10) == 10 && VerifyHeader(Header)) {
      // Small files count as bzip2 whatever their content's size, and so do
      // damaged ones: their damage is the item's failure, not the file's.
      Result = atBzip2;
      try {
        const bool Tar = AbHoldsTar(1024, [&](TMemoryStream* Dest, Int64 Limit) {
          Strm->SetPosition(0);
          AbBzip2Decompress(Strm, Dest, Limit);
        });
        if (Tar) Result = atBzippedTar;
      } catch (const EBZDecompressionError&) {
      }
    }
  } catch (const EReadError&) {
    Result = atUnknown;
  } catch (...) {
    // Errors that pass still leave the stream where it was.
    Strm->SetPosition(Saved);
    throw;
  }
  Strm->SetPosition(Saved);
  return Result;
}

// ---------------------------------------------------------------------------
// TAbBzip2Archive

void TAbBzip2Archive::DecompressToStream(TStream* aStream) {
  try {
    AbBzip2DecompressBlocks(FCompressedStream, aStream);
  } catch (const EBZip2Error&) {
    // Damaged or cut data, named as a bad read of the archive; a failure to
    // write passes as it is.
    throw EAbReadError();
  }
}

void TAbBzip2Archive::DecompressTo(TStream* aStream) {
  FCompressedStream->SetPosition(0);
  DecompressToStream(aStream);
}

void TAbBzip2Archive::LoadArchive() {
  SwapToCompressed();
  FItemList->Clear();
  if (FCompressedStream->Size() > 0) {
    if (TarMode()) {
      LoadTarView();
    } else {
      TOwned<TAbBzip2Item> Item(New<TAbBzip2Item>());
      String Name = ExtractFileName(FArchiveName);
      const String Ext = UpperCase(ExtractFileExt(Name));
      if (Name.empty())
        Name = u"unknown";
      else if (Ext == u".TBZ" || Ext == u".TBZ2")
        Name = ChangeFileExt(Name, u".tar");
      else
        Name = ChangeFileExt(Name, String());
      Item->SetFileName(Name);
      Item->SetDiskFileName(Name);
      Item->SetAction(aaNone);
      FItemList->Add(Item.release());
    }
  }
  bool Abort = false;
  DoArchiveProgress(100, Abort);
  FIsDirty = false;
}

// A bzip2 stream carries no time or attributes of its own.
void TAbBzip2Archive::ExtractCompressedItemAt(Integer Index, const String& UseName) {
  ExtractToNewFile(Index, UseName, false);
}

void TAbBzip2Archive::TestCompressedItemAt(Integer) {
  const TAbArchiveType Type = VerifyBzip2(FCompressedStream);
  if (Type != atBzip2 && Type != atBzippedTar) throw EAbGzipInvalid();
  TOwned<TAbBitBucketStream> Bucket(New<TAbBitBucketStream>(1024));
  DecompressTo(Bucket.get());
}

TAbArchiveItem* TAbBzip2Archive::CreateCompressedItem(const String& FileSpec) {
  TOwned<TAbBzip2Item> Item(New<TAbBzip2Item>());
  Item->SetDiskFileName(ExpandFileName(FileSpec));
  Item->SetFileName(FixName(FileSpec));
  return Item.release();
}

namespace {
// Compresses Source from its start into Image; the output is complete once
// the compression stream is freed.
void CompressInto(TStream* Image, TStream* Source) {
  TOwned<TBZCompressionStream> Z(New<TBZCompressionStream>(bs9, Image));
  Source->SetPosition(0);
  if (Source->Size() > 0) Z->CopyFrom(Source, Source->Size());
  // Freed here rather than by its owner: writing the rest may fail too.
  Z.release()->Free();
}
}  // namespace

void TAbBzip2Archive::CompressTarImage(TStream* TarImage) {
  TOwned<TAbVirtualMemoryStream> Image(New<TAbVirtualMemoryStream>());
  Image->SetSwapFileDirectory(FTempDir);
  CompressInto(Image.get(), TarImage);
  ReplaceCompressedContent(Image.get());
}

void TAbBzip2Archive::SaveArchive() {
  if (TarMode()) {
    SaveTarView();
    return;
  }
  TAbArchiveItem* Item = nullptr;
  bool Deleted = false;
  for (TAbArchiveItem* I : *FCompressedItems)
    if (I->Action() == aaDelete)
      Deleted = true;
    else if (!Item && I->Action() != aaFailed)
      Item = I;
  const bool NewData = Item && Item->Action() != aaNone && Item->Action() != aaMove;
  if (NewData || Deleted) {
    // With its item deleted and none in its place the file holds nothing,
    // as an emptied gzip file does.
    TOwned<TAbVirtualMemoryStream> Image(New<TAbVirtualMemoryStream>());
    Image->SetSwapFileDirectory(FTempDir);
    if (NewData && Item->Action() == aaStreamAdd) {
      CompressInto(Image.get(), FInStream);
    } else if (NewData) {
      TAbDirSwitch Switch(FBaseDirectory);
      TOwned<TFileStream> File(New<TFileStream>(Item->DiskFileName(), Word(fmOpenRead | fmShareDenyWrite)));
      CompressInto(Image.get(), File.get());
    }
    ReplaceCompressedContent(Image.get());
  }
  CompressedListSaved();
}

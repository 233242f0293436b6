#include "AbBzip2Typ.h"

#include <cstring>
#include <vector>

#include "AbBitBkt.h"
#include "AbBrowse.h"
#include "AbBzip2.h"
#include "AbExcept.h"
#include "AbZBrows.h"

namespace {
constexpr Integer BufSize = 61440;
}  // namespace

bool VerifyHeader(const Byte (&Header)[10]) {
  return std::memcmp(Header, AB_BZIP2_FILE_HEADER, 3) == 0 && Header[3] >= '1' && Header[3] <= '9' &&
         std::memcmp(Header + 4, AB_BZIP2_BLOCK_HEADER, 6) == 0;
}

void AbBzip2Decompress(TStream* Source, TStream* Dest, Int64 Limit) {
  // The stream reads every stream of a file made of several, and raises for
  // one cut short.
  TOwned<TBZDecompressionStream> Z(New<TBZDecompressionStream>(Source));
  std::vector<char> Buffer(static_cast<size_t>(BufSize));
  Int64 Written = 0;
  while (Limit < 0 || Written < Limit) {
    const Integer Want = Limit < 0 ? BufSize : Integer(std::min<Int64>(BufSize, Limit - Written));
    const Integer Got = Z->Read(Buffer.data(), Want);
    if (Got <= 0) break;
    Dest->WriteBuffer(Buffer.data(), Got);
    Written += Got;
  }
}

TAbArchiveType VerifyBzip2(TStream* Strm) {
  const Int64 Saved = Strm->Position();
  TAbArchiveType Result = atUnknown;
  try {
    Strm->SetPosition(0);
    Byte Header[10];
    if (Strm->Read(Header, 10) == 10 && VerifyHeader(Header)) {
      // Small files count as bzip2 whatever their content's size.
      Result = atBzip2;
      Strm->SetPosition(0);
      TOwned<TMemoryStream> Head(New<TMemoryStream>());
      AbBzip2Decompress(Strm, Head.get(), 1024);
      Head->SetPosition(0);
      if (VerifyTar(Head.get()) == atTar) Result = atBzippedTar;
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

void TAbBzip2Archive::CreateFromStream(TStream* aStream, const String& aArchiveName) {
  inherited::CreateFromStream(aStream, aArchiveName);
  FState = gsBzip2;
  FBzip2Stream = FStream;
  FBzip2Item = FItemList;
  FTarStream = New<TAbVirtualMemoryStream>();
  FTarList = New<TAbArchiveList>(true);
}

void TAbBzip2Archive::Destroy() {
  if (FBzip2Item) SwapToBzip2();
  FreeAndNil(FTarList);
  FreeAndNil(FTarStream);
  inherited::Destroy();
}

void TAbBzip2Archive::SwapToBzip2() {
  FStream = FBzip2Stream;
  FItemList = FBzip2Item;
  FState = gsBzip2;
}

void TAbBzip2Archive::SwapToTar() {
  FStream = FTarStream;
  FItemList = FTarList;
  FState = gsBzTar;
}

void TAbBzip2Archive::SetTarAutoHandle(bool Value) {
  if (Value)
    SwapToTar();
  else
    SwapToBzip2();
  FTarAutoHandle = Value;
}

void TAbBzip2Archive::DoSpanningMediaRequest(TObject*, Integer, String&, bool& Abort) { Abort = false; }

void TAbBzip2Archive::DecompressToStream(TStream* aStream) { AbBzip2Decompress(FBzip2Stream, aStream); }

void TAbBzip2Archive::LoadArchive() {
  SwapToBzip2();
  FItemList->Clear();
  if (FBzip2Stream->Size() > 0) {
    if (TarMode()) {
      FTarStream->SetSwapFileDirectory(FTempDir);
      FTarStream->SetSize(0);
      FTarStream->SetPosition(0);
      FBzip2Stream->SetPosition(0);
      DecompressToStream(FTarStream);
      SwapToTar();
      inherited::LoadArchive();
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

void TAbBzip2Archive::ExtractItemToStreamAt(Integer Index, TStream* aStream) {
  if (TarMode()) {
    SwapToTar();
    inherited::ExtractItemToStreamAt(Index, aStream);
    return;
  }
  SwapToBzip2();
  FBzip2Stream->SetPosition(0);
  DecompressToStream(aStream);
}

void TAbBzip2Archive::ExtractItemAt(Integer Index, const String& UseName) {
  if (TarMode()) {
    SwapToTar();
    inherited::ExtractItemAt(Index, UseName);
    return;
  }
  SwapToBzip2();
  ExtractToNewFile(Index, UseName);
}

void TAbBzip2Archive::TestItemAt(Integer Index) {
  if (TarMode()) {
    SwapToTar();
    inherited::TestItemAt(Index);
    return;
  }
  SwapToBzip2();
  const TAbArchiveType Type = VerifyBzip2(FBzip2Stream);
  if (Type != atBzip2 && Type != atBzippedTar) throw EAbGzipInvalid();
  TOwned<TAbBitBucketStream> Bucket(New<TAbBitBucketStream>(1024));
  FBzip2Stream->SetPosition(0);
  DecompressToStream(Bucket.get());
}

TAbArchiveItem* TAbBzip2Archive::CreateItem(const String& FileSpec) {
  if (TarMode()) {
    SwapToTar();
    return inherited::CreateItem(FileSpec);
  }
  SwapToBzip2();
  TOwned<TAbBzip2Item> Item(New<TAbBzip2Item>());
  Item->SetDiskFileName(ExpandFileName(FileSpec));
  Item->SetFileName(FixName(FileSpec));
  return Item.release();
}

void TAbBzip2Archive::SaveArchive() {
  TOwned<TAbVirtualMemoryStream> Image(New<TAbVirtualMemoryStream>());
  Image->SetSwapFileDirectory(FTempDir);
  auto Compress = [&](TStream* Source) {
    TOwned<TBZCompressionStream> Z(New<TBZCompressionStream>(bs9, Image.get()));
    Source->SetPosition(0);
    if (Source->Size() > 0) Z->CopyFrom(Source, Source->Size());
    Z.reset();  // the output is complete once the stream is freed
  };
  if (TarMode()) {
    SwapToTar();
    inherited::SaveArchive();
    Compress(FTarStream);
  } else {
    TAbArchiveItem* Item = nullptr;
    for (TAbArchiveItem* I : *FBzip2Item)
      if (I->Action() != aaFailed && I->Action() != aaDelete) {
        Item = I;
        break;
      }
    if (!Item || Item->Action() == aaNone || Item->Action() == aaMove) return;
    if (Item->Action() == aaStreamAdd) {
      Compress(FInStream);
    } else {
      TAbDirSwitch Switch(FBaseDirectory);
      TOwned<TFileStream> File(New<TFileStream>(Item->DiskFileName(), Word(fmOpenRead | fmShareDenyWrite)));
      Compress(File.get());
    }
  }
  SwapToBzip2();
  ReplaceStreamContent(Image.get());
  FBzip2Stream = FStream;
  if (TarMode()) SwapToTar();
}

// ---------------------------------------------------------------------------
// Type detection and the browsers' factory

namespace {
[[maybe_unused]] const bool Bzip2Registered = [] {
  AbRegisterVerifier(atBzip2, &VerifyBzip2);
  AbRegisterVerifier(atBzippedTar, &VerifyBzip2);
  TAbArchiveFactory Factory;
  Factory.Create = [](const String& FileName, TStream* Stream, TAbArchiveType Type, bool TarAutoHandle) -> TAbArchive* {
    TAbBzip2Archive* A = Stream ? New<TAbBzip2Archive>(Stream, String())
                                : New<TAbBzip2Archive>(FileName, Word(fmOpenRead | fmShareDenyNone));
    A->SetIsBzippedTar(Type == atBzippedTar);
    A->SetTarAutoHandle(TarAutoHandle);
    return A;
  };
  Factory.SetTarAutoHandle = [](TAbArchive* Archive, bool Value) {
    auto* A = dynamic_cast<TAbBzip2Archive*>(Archive);
    if (!A || A->TarAutoHandle() == Value) return false;
    A->SetTarAutoHandle(Value);
    return true;
  };
  AbRegisterArchiveFactory(atBzip2, Factory);
  AbRegisterArchiveFactory(atBzippedTar, Factory);
  return true;
}();
}  // namespace

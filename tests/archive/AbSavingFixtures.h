// The archives of the saving fixture (made by zip), copies of them in a
// sandbox, and an entry's data read the way extraction reads it: from
// behind its local header, across the parts of a spanned set.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "AbDfBase.h"
#include "AbDfDec.h"
#include "AbSandbox.h"
#include "AbSpanSt.h"
#include "AbZipTyp.h"
#include "Framework.h"

namespace abtest {

inline String SavingFixture(const String& Name) {
  const char* Dir = std::getenv("NV_FIXTURE_DIR");
  String Root = UTF8ToString(Dir && *Dir ? Dir : NV_FIXTURE_DIR);
#ifdef _WIN32
  if (!Root.empty() && Root[0] == u'/') Root = u"Z:" + Root;
#endif
  return Root + u"/saving_archives/" + Name;
}

// The file a stored name came from.
inline std::string SavingSource(const String& StoredName) { return ReadText(SavingFixture(u"src/" + StoredName)); }

inline String CopySavingFixture(const TSandbox& Box, const String& Name) {
  WriteText(Box.Path(Name), ReadText(SavingFixture(Name)));
  return Box.Path(Name);
}

inline std::string EntryData(TAbZipArchive* A, TAbZipItem* Item) {
  TStream* S = A->Stream();
  if (auto* Span = dynamic_cast<TAbSpanReadStream*>(S))
    Span->SeekImage(Integer(Item->DiskNumberStart()), Item->RelativeOffset());
  else
    S->SetPosition(Item->RelativeOffset());
  TOwned<TAbZipLocalFileHeader> LFH(New<TAbZipLocalFileHeader>());
  LFH->LoadFromStream(S);
  EXPECT_EQ(LFH->FileName(), Item->FileName());
  TOwned<TMemoryStream> Stored(New<TMemoryStream>());
  if (Item->CompressedSize() > 0) Stored->CopyFrom(S, Item->CompressedSize());
  Stored->SetPosition(0);
  TOwned<TMemoryStream> Out(New<TMemoryStream>());
  if (Item->CompressionMethod() == cmStored) {
    Out->LoadFromStream(Stored.get());
  } else {
    TOwned<TAbDeflateHelper> Helper(New<TAbDeflateHelper>());
    Helper->SetOutputLimit(Item->UncompressedSize());
    EXPECT_EQ(Cardinal(Inflate(Stored.get(), Out.get(), Helper.get())), Item->CRC32());
  }
  return {static_cast<const char*>(Out->Memory()), size_t(Out->Size())};
}

// Stores Data as it is, describing it in Item: what a component's
// compressor would put into the stream handed to it.
inline void Store(TAbArchiveItem* Item, TStream* OutStream, const std::string& Data) {
  auto* Zip = static_cast<TAbZipItem*>(Item);
  if (!Data.empty()) OutStream->WriteBuffer(Data.data(), Integer(Data.size()));
  Zip->SetCompressionMethod(cmStored);
  Zip->SetCRC32(AbCRC32Of(Data.data(), Int64(Data.size())));
  Zip->SetCompressedSize(Int64(Data.size()));
  Zip->SetUncompressedSize(Int64(Data.size()));
  Zip->SetLastModFileDate(0x54A6);
  Zip->SetLastModFileTime(0x38E5);
}

inline void StoreFile(TObject*, TAbArchiveItem* Item, TStream* OutStream) {
  Store(Item, OutStream, ReadText(Item->DiskFileName()));
}

inline void StoreStream(TObject*, TAbArchiveItem* Item, TStream* OutStream, TStream* InStream) {
  std::string Data(size_t(InStream->Size()), '\0');
  InStream->SetPosition(0);
  if (!Data.empty()) InStream->ReadBuffer(Data.data(), Integer(Data.size()));
  Store(Item, OutStream, Data);
}

}  // namespace abtest

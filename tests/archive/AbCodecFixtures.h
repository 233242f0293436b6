// Entries of the legacy-method and codec fixtures decoded through the zip
// extraction, streams over test bytes, and a bit writer for hand-made
// streams (least significant bit first).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AbUnzPrc.h"
#include "AbZipTyp.h"
#include "Framework.h"
#include "NvTestFiles.h"

namespace abtest {

inline std::string FixtureFile(const std::string& Fixture, const std::string& Name) {
  auto B = nv::test::ReadFile(nv::test::FixtureDir(Fixture) / Name);
  return {B.begin(), B.end()};
}

inline TReadOnlyMemoryStream* MemoryOf(const std::string& Bytes) {
  return New<TReadOnlyMemoryStream>(Bytes.data(), Int64(Bytes.size()));
}

inline std::string BytesOf(TMemoryStream* S) {
  return {static_cast<const char*>(S->Memory()), size_t(S->Size())};
}

// A zip archive held in memory; entries decode through the extraction, so
// its errors propagate.
class TZipBytes {
 public:
  explicit TZipBytes(std::string Bytes) : FBytes(std::move(Bytes)) {
    FStream.reset(MemoryOf(FBytes));
    FZip.reset(New<TAbZipArchive>(FStream.get(), String(u"test.zip")));
    FZip->Load();
  }
  Integer Count() const { return FZip->ItemList()->Count(); }
  TAbZipItem* Item(Integer I) const { return static_cast<TAbZipItem*>(FZip->ItemList()->Items(I)); }
  std::string Name(Integer I) const { return UTF8Encode(Item(I)->FileName()); }
  std::string Extract(Integer I) const {
    TOwned<TMemoryStream> Out(New<TMemoryStream>());
    AbUnzipToStream(FZip.get(), Item(I), Out.get());
    return BytesOf(Out.get());
  }

 private:
  std::string FBytes;
  TOwned<TStream> FStream;
  TOwned<TAbZipArchive> FZip;
};

// Every entry of a fixture archive decodes to the file of its name in the
// fixture's src/ folder.
inline void ExpectEntriesMatchSources(const std::string& Fixture, const std::string& Archive) {
  SCOPED_TRACE(Archive);
  TZipBytes Zip(FixtureFile(Fixture, Archive));
  ASSERT_GT(Zip.Count(), 0);
  for (Integer I = 0; I < Zip.Count(); ++I) {
    const std::string Name = Zip.Name(I);
    EXPECT_EQ(Zip.Extract(I), FixtureFile(Fixture, "src/" + Name)) << Name;
  }
}

class TBitWriter {
 public:
  TBitWriter& Put(Cardinal Value, int Bits) {
    for (int I = 0; I < Bits; ++I) {
      if (FCount % 8 == 0) FBytes.push_back(0);
      FBytes.back() = char(Byte(FBytes.back()) | ((Value >> I & 1) << (FCount % 8)));
      ++FCount;
    }
    return *this;
  }
  // Bytes of 8 bits each.
  TBitWriter& Bytes(const std::string& S) {
    for (char C : S) Put(Byte(C), 8);
    return *this;
  }
  const std::string& Data() const { return FBytes; }

 private:
  std::string FBytes;
  int FCount = 0;
};

}  // namespace abtest

// Zip archives made by independent tools load with the right names, sizes,
// times and attributes, and their entries inflate byte-exact; crafted
// records reach the name decoding rules, the tail scan and malformed input.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "AbBitBkt.h"
#include "AbDfDec.h"
#include "AbOs.h"
#include "AbZipTyp.h"
#include "Framework.h"

namespace {

// NV_FIXTURE_DIR from the environment wins over the compile-time macro of the same name; a
// variable that is set but empty counts as unset.
std::string FixturePath(const std::string& Name) {
  const char* Dir = std::getenv("NV_FIXTURE_DIR");
  return std::string(Dir && *Dir ? Dir : NV_FIXTURE_DIR) + "/zip_archives/" + Name;
}

// Throws when the file can't be opened, so a missing fixture fails the test instead of being
// compared as an empty file.
std::vector<Byte> ReadFile(const std::string& Path) {
  std::ifstream In(Path, std::ios::binary);
  if (!In) throw std::runtime_error("missing fixture " + Path);
  return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

// One line of a .list file. Listing reads the fields in this order, with the numbers in decimal.
struct TListed {
  std::string Name;
  Int64 Size, Compressed;
  Cardinal Crc, Date, Time, Attributes;
};

// A .list file that can't be opened gives an empty vector rather than an exception; the caller's
// comparison of entry counts then reports it.
std::vector<TListed> Listing(const std::string& Name) {
  std::ifstream In(FixturePath(Name + ".list"));
  std::vector<TListed> Result;
  std::string Line;
  while (std::getline(In, Line)) {
    // With the separators turned into spaces, operator>> can split the fields. An entry name in a
    // listing therefore can't contain a space.
    for (char& C : Line)
      if (C == '|') C = ' ';
    std::istringstream S(Line);
    TListed L;
    S >> L.Name >> L.Size >> L.Compressed >> L.Crc >> L.Date >> L.Time >> L.Attributes;
    Result.push_back(L);
  }
  return Result;
}

// Holds at most one archive at a time in FArchive. Open replaces it and TearDown frees the last
// one, so tests never free what Open returns.
class ZipRead : public ::testing::Test {
 protected:
  // Name decoding depends on the process-wide ANSI and OEM code pages. Fixing them makes the
  // expected names independent of the machine, and TearDown sets them back to 0, 0 for the tests
  // that follow.
  void SetUp() override { AbSetCodePages(1252, 437); }
  void TearDown() override {
    FreeObj(FArchive);
    AbSetCodePages(0, 0);
  }
  // Frees the archive of the previous call, so its items and its stream must not be used after
  // another Open.
  TAbZipArchive* Open(const std::string& Name) {
    FreeObj(FArchive);
    // If the constructor below throws, FArchive must not still point at the freed archive, or
    // TearDown would free it a second time.
    FArchive = nullptr;
    FArchive = New<TAbZipArchive>(UTF8ToString(FixturePath(Name)), Word(fmOpenRead | fmShareDenyNone));
    FArchive->Load();
    return FArchive;
  }
  // The entry's data, inflated or copied from behind its local header.
  std::vector<Byte> Extract(TAbZipItem* Item) {
    // Moves the position of the archive's own stream. The offset is used as it stands, so it has
    // to count from the start of the file, including any stub in front of the zip data.
    TStream* S = FArchive->Stream();
    S->SetPosition(Item->RelativeOffset());
    TOwned<TAbZipLocalFileHeader> LFH(New<TAbZipLocalFileHeader>());
    // Loaded only for its side effect: the stream ends up behind the name and extra field, where
    // the entry's data begins. Their lengths must come from the local header, as they can differ
    // from those in the central directory.
    LFH->LoadFromStream(S);
    TOwned<TMemoryStream> Out(New<TMemoryStream>());
    if (Item->CompressionMethod() == cmStored) {
      // An empty stored entry skips the copy and leaves Out empty.
      if (Item->UncompressedSize() > 0) Out->CopyFrom(S, Item->UncompressedSize());
    } else {
      TOwned<TAbDeflateHelper> Helper(New<TAbDeflateHelper>());
      if (Item->CompressionMethod() == cmEnhancedDeflated)
        Helper->SetOptions(Helper->Options() | dfc_UseDeflate64);
      // Uses the size from the directory, so data that inflates to more than the entry declares is
      // not accepted as a longer result.
      Helper->SetOutputLimit(Item->UncompressedSize());
      // Inflate returns the checksum of what it wrote, which is checked against the entry's CRC.
      // Stored entries skip this check and rely on the caller comparing the bytes.
      EXPECT_EQ(Cardinal(Inflate(S, Out.get(), Helper.get())), Item->CRC32());
    }
    const Byte* P = static_cast<const Byte*>(Out->Memory());
    return {P, P + Out->Size()};
  }
  TAbZipArchive* FArchive = nullptr;
};

}  // namespace

TEST_F(ZipRead, ToolMadeArchivesListAndInflateByteExact) {
  for (const char* Name : {"stored", "deflate", "zip64", "streamed", "comment", "deflate64", "sfx_elf"}) {
    SCOPED_TRACE(Name);
    // The listing is found by the bare name, so sfx_elf.exe is paired with sfx_elf.list.
    const std::string File = std::string(Name) + (std::string(Name) == "sfx_elf" ? ".exe" : ".zip");
    TAbZipArchive* A = Open(File);
    const std::vector<TListed> Expected = Listing(Name);
    // Must be an ASSERT, since the loop indexes Expected by the archive's count. The lines of a
    // listing have to follow the order of the archive's entries.
    ASSERT_EQ(A->Count(), Integer(Expected.size()));
    for (Integer I = 0; I < A->Count(); ++I) {
      TAbZipItem* Item = A->Items(I);
      const TListed& L = Expected[size_t(I)];
      SCOPED_TRACE(L.Name);
      EXPECT_EQ(UTF8Encode(Item->FileName()), L.Name);
      EXPECT_EQ(Item->UncompressedSize(), L.Size);
      EXPECT_EQ(Item->CompressedSize(), L.Compressed);
      EXPECT_EQ(Item->CRC32(), L.Crc);
      EXPECT_EQ(Item->LastModFileDate(), L.Date);
      EXPECT_EQ(Item->LastModFileTime(), L.Time);
      EXPECT_EQ(Item->ExternalFileAttributes(), L.Attributes);
      EXPECT_EQ(Item->IsDirectory(), L.Name.back() == '/');
      if (Item->IsDirectory()) continue;
      // An entry called "-" has no source file of that name; its content is that of src/text.txt.
      const std::string Source = FixturePath("src/" + (L.Name == "-" ? std::string("text.txt") : L.Name));
      EXPECT_TRUE(Extract(Item) == ReadFile(Source));
    }
  }
}

TEST_F(ZipRead, ArchiveDetailsFromTheTools) {
  TAbZipArchive* A = Open("deflate.zip");
  EXPECT_EQ(A->Items(0)->HostOS(), hosUnix);
  // Unix mode 0444 is read-only; a folder carries the directory attribute.
  EXPECT_EQ(A->Items(3)->NativeFileAttributes() & AbFaReadOnly, AbFaReadOnly);
  EXPECT_EQ(A->Items(2)->NativeFileAttributes() & AbFaDirectory, AbFaDirectory);
  EXPECT_EQ(A->Items(0)->DeflationOption(), doMaximum);
  EXPECT_EQ(A->Status(), asIdle);
  EXPECT_FALSE(A->IsDirty());

  // From here on A dangles, because each Open frees the archive before it.
  EXPECT_EQ(Open("comment.zip")->ZipfileComment(), String(100, u'c'));
  EXPECT_TRUE(Open("streamed.zip")->Items(0)->ItemInfo()->HasDataDescriptor());
  EXPECT_TRUE(Open("zip64.zip")->Items(0)->ExtraField()->Has(Ab_Zip64SubfieldID));
  EXPECT_EQ(Open("deflate64.zip")->Items(0)->CompressionMethod(), cmEnhancedDeflated);
}

TEST_F(ZipRead, ForcedZip64HeaderLosesItsEscapesWithItsRecord) {
  // Forced zip64 escapes small sizes; once an item is placed anew its
  // record goes and the header must hold the sizes themselves.
  TAbZipItem* Item = Open("zip64.zip")->Items(0);
  // The item reports the real sizes, while ItemInfo, the header record beneath it, holds the
  // 0xFFFFFFFF escape. Both values are taken before the record is dropped.
  const Int64 Size = Item->UncompressedSize(), Compressed = Item->CompressedSize();
  ASSERT_EQ(Item->ItemInfo()->UncompressedSize(), 0xFFFFFFFFu);
  // The offset keeps its value; calling the setter is what makes the item rebuild its zip64 data.
  Item->SetRelativeOffset(Item->RelativeOffset());
  EXPECT_FALSE(Item->ExtraField()->Has(Ab_Zip64SubfieldID));
  EXPECT_EQ(Int64(Item->ItemInfo()->UncompressedSize()), Size);
  EXPECT_EQ(Int64(Item->ItemInfo()->CompressedSize()), Compressed);
  EXPECT_LT(Item->VersionNeededToExtract(), 45);
  TOwned<TMemoryStream> S(New<TMemoryStream>());
  Item->SaveCDHToStream(S.get());
  S->SetPosition(0);
  TOwned<TAbZipItem> Back(New<TAbZipItem>());
  Back->LoadFromStream(S.get());
  EXPECT_EQ(Back->UncompressedSize(), Size);
  EXPECT_EQ(Back->CompressedSize(), Compressed);
}

TEST_F(ZipRead, SelfExtractingArchivesKnowTheirStub) {
  const std::vector<Byte> Elf = ReadFile(FixturePath("sfx_elf.exe"));
  const std::vector<Byte> Plain = ReadFile(FixturePath("deflate.zip"));
  TAbZipArchive* A = Open("sfx_elf.exe");
  EXPECT_TRUE(A->IsExecutable());
  // The fixture is deflate.zip with a stub in front, so the difference between the file lengths is
  // the expected stub size.
  EXPECT_EQ(Int64(A->StubSize()), Int64(Elf.size() - Plain.size()));
  EXPECT_EQ(VerifySelfExtracting(A->Stream()), atSelfExtZip);

  A = Open("sfx_mz.exe");
  EXPECT_EQ(A->StubSize(), 1024u);
  EXPECT_EQ(A->Count(), 3);
  EXPECT_EQ(VerifySelfExtracting(A->Stream()), atSelfExtZip);
  EXPECT_TRUE(Extract(A->Items(0)) == ReadFile(FixturePath("src/text.txt")));

  // A plain zip is atUnknown to the self-extracting check and atZip to VerifyZip. FArchive in the
  // next statement is the archive opened here.
  EXPECT_EQ(VerifySelfExtracting(Open("stored.zip")->Stream()), atUnknown);
  EXPECT_EQ(VerifyZip(FArchive->Stream()), atZip);
}

TEST_F(ZipRead, NamesDecodeInTheirOrder) {
  TAbZipArchive* A = Open("names.zip");
  ASSERT_EQ(A->Count(), 6);
  const std::vector<String> Expected = {
      u"über.txt",        // UTF-8 bytes without the flag
      u"naïve.txt",       // ANSI from a Windows host
      u"über.txt",        // OEM byte 0x81 from a DOS host
      u"résumé.txt",      // Unicode path record with a matching CRC
      u"y.txt",           // a stale record is ignored
      u"flagged-é.txt"};  // the language flag
  for (Integer I = 0; I < 6; ++I) EXPECT_EQ(UTF8Encode(A->Items(I)->FileName()), UTF8Encode(Expected[size_t(I)]));
  // Entry 3 keeps the name from its header as the raw name, while FileName gives the one from the
  // Unicode path record.
  EXPECT_EQ(A->Items(3)->RawFileName(), u"x.txt");
  EXPECT_EQ(A->Items(0)->DiskFileName(), u"über.txt");
}

TEST_F(ZipRead, LoadingReportsProgressPerEntryThenOnceMore) {
  std::vector<Byte> Steps;
  // Open can't be used here: it loads at once, and the handler has to be bound before Load to see
  // any progress.
  FArchive = New<TAbZipArchive>(UTF8ToString(FixturePath("four.zip")), Word(fmOpenRead | fmShareDenyNone));
  FArchive->OnArchiveProgress = TAbArchiveProgressEvent::Bind(
      [&](TObject*, Byte Progress, bool&) { Steps.push_back(Progress); });
  FArchive->Load();
  // Four entries give 25, 50, 75 and 100 percent, and the end of the load reports 100 again.
  EXPECT_EQ(Steps, (std::vector<Byte>{25, 50, 75, 100, 100}));
}

TEST_F(ZipRead, TailScan) {
  // A 100-byte comment is found by the backward scan.
  TAbZipArchive* A = Open("comment.zip");
  // The end record has 22 fixed bytes and the comment follows it, so it starts 122 bytes before
  // the end of the file.
  EXPECT_EQ(FindCentralDirectoryTail(A->Stream()), A->Stream()->Size() - 22 - 100);
  // A look-alike record inside a comment, claiming more than follows, is passed over.
  A = Open("fake_tail.zip");
  ASSERT_EQ(A->Count(), 1);
  EXPECT_EQ(A->Items(0)->FileName(), u"real.txt");
  // The comment is 632 characters long, with the 22-byte look-alike counted as ordinary comment
  // text.
  EXPECT_EQ(A->ZipfileComment().size(), 600u + 22u + 10u);
}

TEST_F(ZipRead, NotAZip) {
  // Loads an archive from memory and returns its entry count. The archive is declared after the
  // stream it reads, so it is destroyed first.
  auto Load = [&](const std::vector<Byte>& Bytes) {
    TOwned<TMemoryStream> S(New<TMemoryStream>());
    if (!Bytes.empty()) S->WriteBuffer(Bytes.data(), Integer(Bytes.size()));
    TOwned<TAbZipArchive> A(New<TAbZipArchive>(S.get(), String(u"mem.zip")));
    A->Load();
    return A->Count();
  };
  const std::vector<Byte> Short = ReadFile(FixturePath("short.zip"));
  {
    TOwned<TMemoryStream> S(New<TMemoryStream>());
    S->WriteBuffer(Short.data(), Integer(Short.size()));
    EXPECT_EQ(FindCentralDirectoryTail(S.get()), -1);
    EXPECT_EQ(VerifyZip(S.get()), atUnknown);
  }
  EXPECT_THROW(Load(Short), EAbZipInvalid);
  EXPECT_THROW(Load(std::vector<Byte>(5000, 'x')), EAbZipInvalid);
  // An empty stream is not an error but an archive without entries.
  EXPECT_EQ(Load({}), 0);

  const std::vector<Byte> Good = ReadFile(FixturePath("four.zip"));
  // Holds because four.zip has no archive comment, which leaves the 22-byte end record at the very
  // end.
  const size_t Tail = Good.size() - 22;
  struct TCase {
    const char* Name;
    size_t At;
    std::vector<Byte> Bytes;
  };
  // Offsets within the end record: 10 is the total entry count and 16 the directory offset, both
  // little-endian. FF 7F claims 32767 entries, F0 FF 00 00 points to 65520, and four zeros point
  // to the start of the file, where there is no central header.
  const std::vector<TCase> Cases = {
      {"entry count beyond the directory", Tail + 10, {0xFF, 0x7F}},
      {"directory offset past the end", Tail + 16, {0xF0, 0xFF, 0, 0}},
      {"directory offset into the data", Tail + 16, {0, 0, 0, 0}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    std::vector<Byte> Bad = Good;
    std::copy(C.Bytes.begin(), C.Bytes.end(), Bad.begin() + long(C.At));
    EXPECT_THROW(Load(Bad), EAbZipInvalid);
  }
  // A central header cut short fails as a stream read error.
  std::vector<Byte> Cut = Good;
  // Only the low two bytes of the offset are read, which is enough while the directory starts
  // below 65536.
  const Cardinal DirOffset = Cardinal(Good[Tail + 16] | Good[Tail + 17] << 8);
  // Keeps 10 bytes of the first central header and moves the end record up behind them. From the
  // directory offset only 10 + 22 = 32 bytes remain, fewer than the 46 of a header's fixed part.
  Cut.erase(Cut.begin() + long(DirOffset) + 10, Cut.begin() + long(Tail));
  EXPECT_ANY_THROW(Load(Cut));
}

TEST(ZipRecords, HeadersWriteEncodedNameLengths) {
  AbSetCodePages(1252, 437);
  TOwned<TAbZipDirectoryFileHeader> H(New<TAbZipDirectoryFileHeader>());
  H->SetFileName(u"ü.txt");
  H->SetIsUTF8(true);
  H->SetFileComment(u"note");
  TOwned<TMemoryStream> S(New<TMemoryStream>());
  H->SaveToStream(S.get());
  const Byte* P = static_cast<const Byte*>(S->Memory());
  // Bytes 28 and 32 are the low bytes of the name and comment lengths. "ü" takes two bytes in
  // UTF-8, so the name is 2 + 4 = 6 long.
  EXPECT_EQ(P[28], 6);  // UTF-8 bytes, not characters
  EXPECT_EQ(P[32], 4);
  S->SetPosition(0);
  TOwned<TAbZipDirectoryFileHeader> Back(New<TAbZipDirectoryFileHeader>());
  Back->LoadFromStream(S.get());
  EXPECT_EQ(Back->FileName(), u"ü.txt");
  EXPECT_EQ(Back->FileComment(), u"note");
  // The local header has its own signature.
  S->SetPosition(0);
  TOwned<TAbZipLocalFileHeader> Local(New<TAbZipLocalFileHeader>());
  EXPECT_THROW(Local->LoadFromStream(S.get()), EAbZipInvalid);
  // These tests don't use the ZipRead fixture, so they must reset the code pages themselves.
  AbSetCodePages(0, 0);
}

TEST(ZipRecords, FooterWritesZip64OnlyWhenNeeded) {
  // Returns the bytes written for a directory of the given size; 46 is the length of a central
  // header without name, extra field or comment.
  auto Save = [](Int64 Entries, Int64 Offset) {
    TOwned<TAbZipDirectoryFileFooter> F(New<TAbZipDirectoryFileFooter>());
    F->FEntriesOnDisk = F->FTotalEntries = Entries;
    F->FDirectoryOffset = Offset;
    F->FDirectorySize = 46 * Entries;
    TOwned<TMemoryStream> S(New<TMemoryStream>());
    F->SaveToStream(S.get());
    const Byte* P = static_cast<const Byte*>(S->Memory());
    return std::vector<Byte>(P, P + S->Size());
  };
  EXPECT_EQ(Save(10, 100).size(), 22u);
  const std::vector<Byte> Big = Save(70000, 100);
  // A zip64 end record (56), its locator (20) and the classic end record (22). 70000 entries
  // exceed the 16-bit count, while the offset and the directory size of 3220000 still fit 32 bits.
  ASSERT_EQ(Big.size(), 56u + 20u + 22u);
  EXPECT_EQ(Big[76 + 10], 0xFF);  // total entries escaped
  EXPECT_EQ(Big[76 + 11], 0xFF);

  // Reading back: escaped fields take the zip64 values, the others stay.
  TOwned<TMemoryStream> S(New<TMemoryStream>());
  // Puts the classic record first and the zip64 record right behind it, without the locator, so
  // both loads can run in sequence without a seek. The classic record must be loaded first, since
  // its escapes decide which zip64 values are taken.
  S->WriteBuffer(Big.data() + 76, 22);
  S->WriteBuffer(Big.data(), 56);
  S->SetPosition(0);
  TOwned<TAbZipDirectoryFileFooter> F(New<TAbZipDirectoryFileFooter>());
  F->LoadFromStream(S.get());
  F->LoadZip64FromStream(S.get());
  EXPECT_EQ(F->FTotalEntries, 70000);
  EXPECT_EQ(F->FDirectoryOffset, 100);
  EXPECT_TRUE(F->IsZip64());
}

TEST(ZipRecords, ItemNamesAndZip64FieldsOnTheWritingSide) {
  AbSetCodePages(1252, 437);
  TOwned<TAbZipItem> Item(New<TAbZipItem>());
  // The same item is renamed three times, so each call must also undo what the previous name left
  // behind, such as the Unicode path record once the UTF-8 flag is used.
  Item->SetFileName(u"plain.txt");
  EXPECT_EQ(Item->HostOS(), hosDOS);
  EXPECT_FALSE(Item->ExtraField()->Has(Ab_InfoZipUnicodePathSubfieldID));
  Item->SetFileName(u"€uro.txt");  // ANSI has it, OEM 437 does not
  EXPECT_EQ(Item->HostOS(), hosWinNT);
  EXPECT_TRUE(Item->ExtraField()->Has(Ab_InfoZipUnicodePathSubfieldID));
  Item->SetFileName(u"日本.txt");  // neither code page
  EXPECT_TRUE(Item->ItemInfo()->IsUTF8());
  EXPECT_FALSE(Item->ExtraField()->Has(Ab_InfoZipUnicodePathSubfieldID));

  Item->SetCompressionMethod(cmDeflated);
  EXPECT_EQ(Item->VersionNeededToExtract(), 20);
  // 5 << 32 doesn't fit 32 bits, so the header holds the escape and the needed version rises to
  // 45. Setting 10 afterwards must remove the record and bring back 20.
  Item->SetUncompressedSize(Int64(5) << 32);
  EXPECT_EQ(Item->ItemInfo()->UncompressedSize(), 0xFFFFFFFFu);
  EXPECT_EQ(Item->VersionNeededToExtract(), 45);
  Item->SetUncompressedSize(10);
  EXPECT_FALSE(Item->ExtraField()->Has(Ab_Zip64SubfieldID));
  EXPECT_EQ(Item->VersionNeededToExtract(), 20);

  // The central header written and read back gives the same item.
  Item->SetFileName(u"größe.txt");
  // Only the compressed size needs zip64 here; the uncompressed size stays 10, so reading back
  // must tell an escaped field from a plain one.
  Item->SetCompressedSize(Int64(6) << 32);
  Item->SetCRC32(0x12345678);
  TOwned<TMemoryStream> S(New<TMemoryStream>());
  Item->SaveCDHToStream(S.get());
  S->SetPosition(0);
  TOwned<TAbZipItem> Back(New<TAbZipItem>());
  Back->LoadFromStream(S.get());
  EXPECT_EQ(Back->FileName(), u"größe.txt");
  EXPECT_EQ(Back->CompressedSize(), Int64(6) << 32);
  EXPECT_EQ(Back->UncompressedSize(), 10);
  EXPECT_EQ(Back->CRC32(), 0x12345678u);
  AbSetCodePages(0, 0);
}

TEST(BitBucket, KeepsTheLastBytesOnly) {
  TOwned<TAbBitBucketStream> B(New<TAbBitBucketStream>(4096));
  std::vector<Byte> Data(10000);
  for (size_t I = 0; I < Data.size(); ++I) Data[I] = Byte(I * 7);
  EXPECT_EQ(B->Write(Data.data(), 10000), 10000);
  EXPECT_EQ(B->Size(), 10000);
  // Position 5000 lies 5000 bytes before the end and is still held, although 4096 was asked for.
  // Position 4880, 5120 bytes back, is already gone.
  EXPECT_EQ(B->Seek(5000, soBeginning), 5000);
  Byte Got[100];
  EXPECT_EQ(B->Read(Got, 100), 100);
  EXPECT_TRUE(std::equal(Got, Got + 100, Data.begin() + 5000));
  EXPECT_THROW(B->Seek(4880, soBeginning), EAbBBSSeekOutsideBuffer);
  EXPECT_THROW(B->Seek(0, TSeekOrigin(7)), EAbBBSInvalidOrigin);
  // Ten bytes are left from here, and asking for eleven throws instead of returning a short count.
  B->Seek(-10, soEnd);
  EXPECT_THROW(B->Read(Got, 11), EAbBBSReadTooManyBytes);
}

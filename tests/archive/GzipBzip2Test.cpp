// Gzip and bzip2 archives over files made by gzip, pigz, bzip2 and pbzip2:
// names, comments and headers, every member or stream extracted, trailers
// checked, tar files inside handled as tar archives, bzip2 files with empty
// streams or other bytes after the last read as bzip2 reads them, and files
// written by the library accepted by gzip, bzip2 and tar.
#include <gtest/gtest.h>

#include <cstring>

#include "AbBrowse.h"
#include "AbBzip2.h"
#include "AbBzip2Typ.h"
#include "AbGzTyp.h"
#include "AbTarFixtures.h"
#include "AbUnzper.h"

namespace {

using namespace abtest;

const std::string Set = "compressed_archives";

template <class T>
TOwned<T> Open(const std::string& Name, bool TarAutoHandle = false, bool IsTar = false) {
  TOwned<T> A(New<T>(Fixture(Set, Name), Word(fmOpenRead | fmShareDenyNone)));
  if constexpr (std::is_same_v<T, TAbGzipArchive>)
    A->SetIsGzippedTar(IsTar);
  else
    A->SetIsBzippedTar(IsTar);
  A->SetTarAutoHandle(TarAutoHandle);
  A->Load();
  return A;
}

std::string Extracted(TAbArchive* A, Integer Index = 0) {
  TOwned<TMemoryStream> Out(New<TMemoryStream>());
  A->ExtractToStream(A->Items(Index)->FileName(), Out.get());
  return std::string(static_cast<const char*>(Out->Memory()), size_t(Out->Size()));
}

// Extracts item 0 to a file in Box; the failures it reported.
TFailures ExtractFirst(TAbArchive* A, TSandbox& Box) {
  TFailures Failures;
  Failures.Attach(A);
  A->SetBaseDirectory(Box.Root);
  A->ExtractAt(0, String());
  return Failures;
}

// Hands out at most Chunk bytes per read.
class TChunkedStream : public TMemoryStream {
  NV_CLASS(TChunkedStream, TMemoryStream)
 public:
  Integer Read(void* Buffer, Integer Count) override { return inherited::Read(Buffer, std::min(Count, Chunk)); }
  Integer Chunk = 1 << 30;
};

}  // namespace

TEST(GzipArchive, NamesCommentsAndContent) {
  struct TCase {
    const char* File;
    const char* Name;
    const char* Comment;
    const char* Content;
  };
  const TCase Cases[] = {
      {"named.gz", "text.txt", "", "text.txt"},     {"noname.gz", "unknown", "", "text.txt"},
      {"comment.gz", "text.txt", "made by pigz", "text.txt"}, {"empty.gz", "empty.txt", "", "empty.txt"},
      {"flag1.gz", "text.txt", "", "text.txt"},     {"multi.gz", "text.txt", "", "multi.expected"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.File);
    auto A = Open<TAbGzipArchive>(C.File);
    ASSERT_EQ(A->Count(), 1);
    auto* Item = static_cast<TAbGzipItem*>(A->Items(0));
    EXPECT_EQ(UTF8Encode(Item->FileName()), C.Name);
    EXPECT_EQ(UTF8Encode(Item->FileComment()), C.Comment);
    const std::string Expected = FixtureText(Set, C.Content);
    EXPECT_EQ(Extracted(A.get()), Expected);
    TSandbox Box;
    EXPECT_TRUE(ExtractFirst(A.get(), Box).List.empty());
    EXPECT_EQ(ReadText(Box.Path(Item->FileName())), Expected);
    A->TagItems(u"*");
    A->TestTaggedItems();
  }
  auto Flag1 = Open<TAbGzipArchive>("flag1.gz");
  auto* Item = static_cast<TAbGzipItem*>(Flag1->Items(0));
  EXPECT_TRUE(Item->HasExtraField());
  const void* Data;
  Word Size;
  ASSERT_TRUE(Item->ExtraField()->Get(Word('A' | 'B' << 8), Data, Size));
  EXPECT_EQ(std::string(static_cast<const char*>(Data), Size), "xy");
  EXPECT_EQ(Item->FileSystem(), osUnix);
  EXPECT_EQ(Item->UncompressedSize(), Int64(FixtureText(Set, "text.txt").size()));
}

TEST(GzipArchive, TrailersAreChecked) {
  for (const auto& [File, Code] : {std::pair{"badcrc.gz", AbGzipBadCRC}, std::pair{"badsize.gz", AbGzipBadFileSize}}) {
    SCOPED_TRACE(File);
    auto A = Open<TAbGzipArchive>(File);
    TSandbox Box;
    const TFailures Failures = ExtractFirst(A.get(), Box);
    ASSERT_EQ(Failures.List.size(), 1u);
    EXPECT_EQ(Failures.List[0].second, Code);
    EXPECT_TRUE(Box.Files().empty()) << "no file is left from a failed item";
    A->TagItems(u"*");
    if (Code == AbGzipBadCRC)
      EXPECT_THROW(A->TestTaggedItems(), EAbGzipBadCRC);
    else
      EXPECT_THROW(A->TestTaggedItems(), EAbGzipBadFileSize);
  }
  // A stored name that leaves the folder.
  auto Unsafe = Open<TAbGzipArchive>("unsafe.gz");
  TSandbox Box;
  const TFailures Failures = ExtractFirst(Unsafe.get(), Box);
  ASSERT_EQ(Failures.List.size(), 1u);
  EXPECT_EQ(Failures.List[0].second, AbUnsafeEntryName);
  EXPECT_TRUE(Box.Files().empty());
}

TEST(GzipArchive, TarInsideIsATarArchiveOnRequest) {
  for (const char* File : {"tree.tar.gz", "tree.tgz"}) {
    SCOPED_TRACE(File);
    EXPECT_EQ(AbDetermineArcType(Fixture(Set, File), atUnknown), atGzippedTar);
    auto Plain = Open<TAbGzipArchive>(File, false, true);
    EXPECT_EQ(Plain->Count(), 1);
    auto A = Open<TAbGzipArchive>(File, true, true);
    EXPECT_EQ(Names(A.get()), (std::vector<std::string>{"a.txt", "sub/", "sub/b.bin"}));
    TSandbox Box;
    ExtractAll(A.get(), Box.Root);
    EXPECT_EQ(ReadText(Box.Path(u"sub\\b.bin")), FixtureText(Set, "tree/sub/b.bin"));
    EXPECT_EQ(ReadText(Box.Path(u"a.txt")), FixtureText(Set, "tree/a.txt"));
  }
  // Through the components, switching the tar handling on an open archive.
  TOwned<TAbUnZipper> Z(New<TAbUnZipper>(nullptr));
  Z->SetFileName(Fixture(Set, "tree.tar.gz"));
  EXPECT_EQ(Z->ArchiveType(), atGzippedTar);
  EXPECT_EQ(Z->Count(), 1);
  Z->SetTarAutoHandle(true);
  EXPECT_EQ(Z->Count(), 3);
  EXPECT_EQ(AbDetermineArcType(Fixture(Set, "named.gz"), atUnknown), atGzip);
  EXPECT_EQ(AbDetermineArcType(Fixture(Set, "text.txt"), atUnknown), atUnknown);
}

// The type check reads past the meta headers (here a PAX record) before the
// first entry's own header, as far as its bound; past it the file is a
// plain one.
TEST(CompressedTar, TypeCheckReadsPastMetaHeaders) {
  const std::pair<const char*, TAbArchiveType> Cases[] = {
      {"pax60000.tgz", atGzippedTar}, {"pax60000.tbz", atBzippedTar}, {"pax70000.tgz", atGzip}, {"pax70000.tbz", atBzip2}};
  for (const auto& [Name, Type] : Cases) {
    SCOPED_TRACE(Name);
    EXPECT_EQ(AbDetermineArcType(Fixture(Set, Name), atUnknown), Type);
    TOwned<TFileStream> S(New<TFileStream>(Fixture(Set, Name), Word(fmOpenRead | fmShareDenyNone)));
    S->SetPosition(7);
    EXPECT_EQ(Type == atGzippedTar || Type == atGzip ? VerifyGZip(S.get()) : VerifyBzip2(S.get()), Type);
    EXPECT_EQ(S->Position(), 7);
  }
  auto Gz = Open<TAbGzipArchive>("pax60000.tgz", true, true);
  EXPECT_EQ(Names(Gz.get()), std::vector<std::string>{"a.txt"});
  EXPECT_EQ(Extracted(Gz.get()), FixtureText(Set, "tree/a.txt"));
  auto Bz = Open<TAbBzip2Archive>("pax60000.tbz", true, true);
  EXPECT_EQ(Extracted(Bz.get()), FixtureText(Set, "tree/a.txt"));
}

TEST(GzipArchive, WrittenFilesAreReadByGzipAndTar) {
  TSandbox Box;
  WriteText(Box.Path(u"plain.txt"), FixtureText(Set, "text.txt"));
  {
    TOwned<TAbGzipArchive> A(New<TAbGzipArchive>(Box.Path(u"plain.txt.gz"), Word(fmCreate)));
    A->Load();
    EXPECT_EQ(A->Count(), 0) << "an empty stream has no items";
    A->SetBaseDirectory(Box.Root);
    A->AddFiles(u"plain.txt", 0);
    A->Save();
    auto* Item = static_cast<TAbGzipItem*>(A->Items(0));
    EXPECT_EQ(Item->FileName(), u"plain.txt");
    EXPECT_EQ(Item->Flags() & AB_GZ_UNSUPPORTED_FLAGS, 0);
  }
  EXPECT_TRUE(HostTool("gzip -t " + ShellPath(Box.Path(u"plain.txt.gz"))));
  EXPECT_TRUE(HostTool("cd " + ShellPath(Box.Root) + " && gzip -dc plain.txt.gz | cmp - plain.txt"));
  EXPECT_TRUE(HostTool("cd " + ShellPath(Box.Root) + " && gzip -lN plain.txt.gz | grep -q plain.txt"));
  {
    // A renamed item keeps its data; flag bit 1 is never written.
    WriteText(Box.Path(u"flag1.gz"), FixtureText(Set, "flag1.gz"));
    TOwned<TAbGzipArchive> A(New<TAbGzipArchive>(Box.Path(u"flag1.gz"), Word(fmOpenReadWrite | fmShareDenyWrite)));
    A->Load();
    A->Move(A->Items(0), u"renamed.txt");
    A->Save();
    const std::string Image = ReadText(Box.Path(u"flag1.gz"));
    EXPECT_EQ(Byte(Image[3]) & AB_GZ_UNSUPPORTED_FLAGS, 0);
    EXPECT_EQ(Extracted(A.get()), FixtureText(Set, "text.txt"));
    EXPECT_EQ(A->Items(0)->FileName(), u"renamed.txt");
  }
  EXPECT_TRUE(HostTool("gzip -t " + ShellPath(Box.Path(u"flag1.gz"))));
  EXPECT_TRUE(HostTool("gzip -lN " + ShellPath(Box.Path(u"flag1.gz")) + " | grep -q renamed.txt"));

  // A gzipped tar: load as tar, add, save; GNU tar lists the result.
  const std::string Tgz = FixtureText(Set, "tree.tar.gz");
  WriteText(Box.Path(u"tree.tar.gz"), Tgz);
  WriteText(Box.Path(u"more.txt"), "more");
  {
    TOwned<TAbGzipArchive> A(New<TAbGzipArchive>(Box.Path(u"tree.tar.gz"), Word(fmOpenReadWrite | fmShareDenyWrite)));
    A->SetIsGzippedTar(true);
    A->SetTarAutoHandle(true);
    A->Load();
    A->SetBaseDirectory(Box.Root);
    A->AddFiles(u"more.txt", 0);
    A->Save();
    EXPECT_EQ(Names(A.get()), (std::vector<std::string>{"a.txt", "sub/", "sub/b.bin", "more.txt"}));
  }
  EXPECT_TRUE(HostTool("gzip -t " + ShellPath(Box.Path(u"tree.tar.gz"))));
  EXPECT_TRUE(HostTool("tar -tzf " + ShellPath(Box.Path(u"tree.tar.gz")) +
                       " | tr '\\n' , | grep -qx 'a.txt,sub/,sub/b.bin,more.txt,'"));
  auto Again = [&] {
    TOwned<TAbGzipArchive> A(New<TAbGzipArchive>(Box.Path(u"tree.tar.gz"), Word(fmOpenRead | fmShareDenyNone)));
    A->SetIsGzippedTar(true);
    A->SetTarAutoHandle(true);
    A->Load();
    return A;
  }();
  EXPECT_EQ(Extracted(Again.get(), 3), "more");
  EXPECT_EQ(Extracted(Again.get(), 2), FixtureText(Set, "tree/sub/b.bin"));
}

TEST(Bzip2Archive, EveryBlockSizeAndStream) {
  const std::string Big = FixtureText(Set, "big.bin");
  for (int L = 1; L <= 9; ++L) {
    const std::string File = "big" + std::to_string(L) + ".bz2";
    SCOPED_TRACE(File);
    auto A = Open<TAbBzip2Archive>(File);
    EXPECT_EQ(Names(A.get()), std::vector<std::string>{"big" + std::to_string(L)});
    EXPECT_EQ(Extracted(A.get()), Big);
  }
  // Several streams: parallel compression and concatenation.
  EXPECT_EQ(Extracted(Open<TAbBzip2Archive>("parallel.bz2").get()), Big);
  EXPECT_EQ(Extracted(Open<TAbBzip2Archive>("joined.bz2").get()),
            FixtureText(Set, "text.txt") + FixtureText(Set, "data.bin"));
  // The second stream's header split over two reads of the source.
  const std::string First = FixtureText(Set, "notes.txt.bz2");
  const std::string Image = First + FixtureText(Set, "p2.bz2");
  for (Integer Cut : {1, 2, 3}) {
    TOwned<TChunkedStream> S(New<TChunkedStream>());
    S->Chunk = Integer(First.size()) + Cut;
    S->WriteBuffer(Image.data(), Integer(Image.size()));
    S->SetPosition(0);
    TOwned<TMemoryStream> Out(New<TMemoryStream>());
    AbBzip2Decompress(S.get(), Out.get());
    EXPECT_EQ(Out->Size(), Int64(FixtureText(Set, "text.txt").size() + FixtureText(Set, "data.bin").size()))
        << Cut;
  }
  // Names from the archive's name.
  EXPECT_EQ(Names(Open<TAbBzip2Archive>("notes.txt.bz2").get()), std::vector<std::string>{"notes.txt"});
  EXPECT_EQ(Names(Open<TAbBzip2Archive>("data.tbz2").get()), std::vector<std::string>{"data.tar"});
  TOwned<TMemoryStream> Mem(New<TMemoryStream>());
  Mem->WriteBuffer("BZh91AY&SY", 10);
  TOwned<TAbBzip2Archive> Unnamed(New<TAbBzip2Archive>(Mem.get(), String()));
  Unnamed->Load();
  EXPECT_EQ(Names(Unnamed.get()), std::vector<std::string>{"unknown"});
  // The extracted file on disk, and the test of a whole file.
  auto A = Open<TAbBzip2Archive>("notes.txt.bz2");
  TSandbox Box;
  EXPECT_TRUE(ExtractFirst(A.get(), Box).List.empty());
  EXPECT_EQ(ReadText(Box.Path(u"notes.txt")), FixtureText(Set, "text.txt"));
  A->TagItems(u"*");
  A->TestTaggedItems();
}

TEST(Bzip2Archive, DetectionAndDamage) {
  EXPECT_EQ(AbDetermineArcType(Fixture(Set, "small.bz2"), atUnknown), atBzip2) << "whatever its size";
  EXPECT_EQ(AbDetermineArcType(Fixture(Set, "big9.bz2"), atUnknown), atBzip2);
  EXPECT_EQ(AbDetermineArcType(Fixture(Set, "data.tbz2"), atUnknown), atBzippedTar);
  TOwned<TMemoryStream> Zero(New<TMemoryStream>());
  Zero->WriteBuffer("BZh01AY&SYxxxxxxxxxx", 20);
  EXPECT_EQ(VerifyBzip2(Zero.get()), atUnknown);
  // A stream that holds nothing starts with the end-of-stream mark.
  const auto Starts = [](const char* Ten) {
    Byte Header[10];
    std::memcpy(Header, Ten, 10);
    return VerifyHeader(Header);
  };
  EXPECT_TRUE(Starts("BZh1\x17\x72\x45\x38\x50\x90"));
  EXPECT_TRUE(Starts("BZh91AY&SY"));
  EXPECT_FALSE(Starts("BZh9\x17\x72\x45\x38\x50\x91"));
  EXPECT_FALSE(Starts("BZh0\x17\x72\x45\x38\x50\x90"));
  EXPECT_EQ(Extracted(Open<TAbBzip2Archive>("small.bz2").get()), "hi\n");

  // Cut short: still a bzip2 file, whose item fails without a file, named
  // as a bad read, and whose test fails the same way.
  EXPECT_EQ(AbDetermineArcType(Fixture(Set, "truncated.bz2"), atUnknown), atBzip2);
  auto A = Open<TAbBzip2Archive>("truncated.bz2");
  TSandbox Box;
  const TFailures Failures = ExtractFirst(A.get(), Box);
  EXPECT_EQ(Failures.List, (std::vector<std::pair<std::string, Integer>>{{"truncated", AbReadError}}));
  EXPECT_TRUE(Box.Files().empty());
  A->TagItems(u"*");
  EXPECT_THROW(A->TestTaggedItems(), EAbReadError);
}

// What bzip2 -dc reads, the unzipper extracts the same: empty streams
// anywhere, bytes after the last stream that do not start another (after
// one block or many); a stream header cut short or damaged after it fails
// the item, as bzip2 refuses it, and testing says the same.
TEST(Bzip2Archive, ExtractsWhatBzip2Reads) {
  const std::pair<std::string, bool> Cases[] = {
      {"empty", true},         {"emptyfirst", true},     {"emptylast", true}, {"zeros", true},
      {"blockszeros", true},   {"junk", true},           {"level0", true},    {"cuthead", false},
      {"blockscuthead", false}, {"badhead", false}};
  for (const auto& [Name, Reads] : Cases) {
    SCOPED_TRACE(Name);
    ASSERT_EQ(HasFixture(Set, Name + ".dc"), Reads) << "bzip2 -dc reads it";
    const String File = Fixture(Set, Name + ".bz2");
    EXPECT_EQ(AbDetermineArcType(File, atUnknown), atBzip2);
    TSandbox Box;
    const TFailures Failures = UnzipInto(File, Box.Root, u"*", false);
    if (Reads) {
      EXPECT_TRUE(Failures.List.empty());
      EXPECT_TRUE(ReadText(Box.Path(UTF8ToString(Name))) == FixtureText(Set, Name + ".dc"));
    } else {
      EXPECT_EQ(Failures.List, (std::vector<std::pair<std::string, Integer>>{{Name, AbReadError}}));
      EXPECT_TRUE(Box.Files().empty());
    }
    auto A = Open<TAbBzip2Archive>(Name + ".bz2");
    A->TagItems(u"*");
    if (Reads)
      EXPECT_NO_THROW(A->TestTaggedItems());
    else
      EXPECT_THROW(A->TestTaggedItems(), EAbReadError);
  }
  // A tar after an empty first stream is still found, and read.
  EXPECT_EQ(AbDetermineArcType(Fixture(Set, "emptyfirst.tbz2"), atUnknown), atBzippedTar);
  TSandbox Box;
  EXPECT_TRUE(UnzipInto(Fixture(Set, "emptyfirst.tbz2"), Box.Root, u"*", true).List.empty());
  EXPECT_EQ(ReadText(Box.Path(u"sub\\b.bin")), FixtureText(Set, "tree/sub/b.bin"));
  EXPECT_EQ(ReadText(Box.Path(u"a.txt")), FixtureText(Set, "tree/a.txt"));
}

TEST(Bzip2Archive, TarInsideAndSaving) {
  auto T = Open<TAbBzip2Archive>("data.tbz2", true, true);
  EXPECT_EQ(Names(T.get()), (std::vector<std::string>{"a.txt", "sub/", "sub/b.bin"}));
  EXPECT_EQ(Extracted(T.get(), 2), FixtureText(Set, "tree/sub/b.bin"));

  TSandbox Box;
  WriteText(Box.Path(u"data.tbz2"), FixtureText(Set, "data.tbz2"));
  WriteText(Box.Path(u"more.txt"), "more");
  {
    TOwned<TAbBzip2Archive> A(New<TAbBzip2Archive>(Box.Path(u"data.tbz2"), Word(fmOpenReadWrite | fmShareDenyWrite)));
    A->SetIsBzippedTar(true);
    A->SetTarAutoHandle(true);
    A->Load();
    A->SetBaseDirectory(Box.Root);
    A->DeleteAt(0);
    A->AddFiles(u"more.txt", 0);
    A->Save();
  }
  EXPECT_TRUE(HostTool("bzip2 -t " + ShellPath(Box.Path(u"data.tbz2"))));
  EXPECT_TRUE(HostTool("tar -tjf " + ShellPath(Box.Path(u"data.tbz2")) + " | tr '\\n' , | grep -qx 'sub/,sub/b.bin,more.txt,'"));

  // A plain bzip2 file: unchanged, nothing is written; a new one holds the
  // file added.
  const std::string Before = FixtureText(Set, "notes.txt.bz2");
  WriteText(Box.Path(u"notes.txt.bz2"), Before);
  {
    TOwned<TAbBzip2Archive> A(New<TAbBzip2Archive>(Box.Path(u"notes.txt.bz2"), Word(fmOpenReadWrite | fmShareDenyWrite)));
    A->Load();
    A->SetIsDirty(true);
    A->Save();
  }
  EXPECT_EQ(ReadText(Box.Path(u"notes.txt.bz2")), Before);
  {
    TOwned<TAbBzip2Archive> A(New<TAbBzip2Archive>(Box.Path(u"new.bz2"), Word(fmCreate)));
    A->Load();
    A->SetBaseDirectory(Box.Root);
    A->AddFiles(u"more.txt", 0);
    A->Save();
  }
  EXPECT_TRUE(HostTool("cd " + ShellPath(Box.Root) + " && bzip2 -dc new.bz2 | cmp - more.txt"));
  EXPECT_EQ(Extracted(Open<TAbBzip2Archive>("notes.txt.bz2").get()), FixtureText(Set, "text.txt"));
}

TEST(Bzip2Archive, AFileAddedFromAStreamIsNotWrittenAgainOnceTheStreamIsGone) {
  // A later save has no stream to read the item from: the file already
  // holds it, and the save leaves it so.
  TSandbox Box;
  const std::string Text = "from a stream\n";
  {
    TOwned<TAbBzip2Archive> A(New<TAbBzip2Archive>(Box.Path(u"new.bz2"), Word(fmCreate)));
    A->Load();
    {
      TOwned<TMemoryStream> In(New<TMemoryStream>());
      In->WriteBuffer(Text.data(), Integer(Text.size()));
      In->SetPosition(0);
      A->AddFromStream(u"new", In.get());
    }
    A->SetIsDirty(true);
    A->Save();
  }
  EXPECT_TRUE(HostTool("cd " + ShellPath(Box.Root) + " && bzip2 -dc new.bz2 | grep -qx 'from a stream'"));
}

namespace {

struct TAddRefusal {
  std::string Name;
  TAbProcessType Type;
  TAbErrorClass Class;
  Integer Code;
  bool operator==(const TAddRefusal&) const = default;
};

std::ostream& operator<<(std::ostream& Out, const TAddRefusal& R) {
  return Out << R.Name << " " << int(R.Type) << " " << int(R.Class) << " " << R.Code;
}

}  // namespace

// A plain bzip2 file holds one item: a further one, added from a file or a
// stream, is refused as it is added (reported with its own code, as a
// duplicate name is), so no save leaves it out and calls that success; the
// file keeps what it held. Once its item is deleted another is taken, and a
// tar inside takes any number. The first row goes through the unzipper, as
// a program reaches the archive.
TEST(Bzip2Archive, AnItemAFileCannotHoldIsRefusedWhenAdded) {
  struct TCase {
    const char* What;
    const char* Fixture;  // nullptr: a new file
    bool Component, Tar, DeleteFirst;
    std::vector<std::string> Saved;  // what the file holds after the save
  };
  const TCase Cases[] = {
      {"through the unzipper", "notes.txt.bz2", true, false, false, {"text"}},
      {"a new file", nullptr, false, false, false, {"one"}},
      {"its item deleted first", "notes.txt.bz2", false, false, true, {"one"}},
      {"a tar inside", "data.tbz2", false, true, false, {"a.txt", "sub/", "sub/b.bin", "one.txt", "two.txt", "three"}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    TSandbox Box;
    WriteText(Box.Path(u"one.txt"), "one");
    WriteText(Box.Path(u"two.txt"), "two");
    const String Path = Box.Path(C.Tar ? u"a.tbz2" : u"a.bz2");
    if (C.Fixture) WriteText(Path, FixtureText(Set, C.Fixture));
    const std::string Before = C.Fixture ? ReadText(Path) : std::string();

    std::vector<TAddRefusal> Refused;
    const auto Record = TAbArchiveItemFailureEvent::Bind(
        [&](TObject*, TAbArchiveItem* Item, TAbProcessType Type, TAbErrorClass Class, Integer Code) {
          Refused.push_back({UTF8Encode(Item->FileName()), Type, Class, Code});
        });
    TOwned<TAbUnZipper> Z;
    TOwned<TAbArchive> Own;
    TAbArchive* A;
    if (C.Component) {
      Z.reset(New<TAbUnZipper>(nullptr));
      Z->OnProcessItemFailure = Record;
      Z->SetFileName(Path);
      ASSERT_EQ(Z->ArchiveType(), atBzip2);
      Z->SetBaseDirectory(Box.Root);
      A = Z->Archive();
    } else {
      Own = OpenArchiveOf(Path, C.Tar ? atBzippedTar : atBzip2,
                          Word((C.Fixture ? fmOpenReadWrite : fmCreate) | fmShareDenyWrite));
      Own->OnProcessItemFailure = Record;
      Own->SetBaseDirectory(Box.Root);
      A = Own.get();
    }
    const Integer Listed = A->Count();
    if (C.DeleteFirst) A->DeleteAt(0);
    if (!C.Fixture || C.DeleteFirst || C.Tar) A->AddFiles(u"one.txt", 0);
    const bool Dirty = A->IsDirty();
    A->AddFiles(u"two.txt", 0);
    {
      TOwned<TMemoryStream> In(New<TMemoryStream>());
      In->WriteBuffer("three", 5);
      A->AddFromStream(u"three", In.get());
    }
    if (C.Tar) {
      EXPECT_TRUE(Refused.empty());
      EXPECT_EQ(A->Count(), Listed + 3);
    } else {
      EXPECT_EQ(Refused, (std::vector<TAddRefusal>{{"two.txt", ptAdd, ecZozazeze, AbOneItemOnly},
                                                    {"three", ptAdd, ecZozazeze, AbOneItemOnly}}));
      EXPECT_EQ(A->Count(), Listed + Integer(C.DeleteFirst || !C.Fixture));
      EXPECT_EQ(A->IsDirty(), Dirty);
    }
    A->Save();
    Z.reset();  // closing saves too
    Own.reset();
    if (C.Tar) {
      TOwned<TAbArchive> Again(OpenArchiveOf(Path, atBzippedTar));
      EXPECT_EQ(Names(Again.get()), C.Saved);
    } else if (C.Saved[0] == "text") {
      EXPECT_TRUE(ReadText(Path) == Before);
    } else {
      TOwned<TAbArchive> Again(OpenArchiveOf(Path, atBzip2));
      EXPECT_EQ(Extracted(Again.get()), C.Saved[0]);
    }
    EXPECT_TRUE(HostTool("bzip2 -t " + ShellPath(Path)));
  }
}

// After a save a plain gzip or bzip2 file's list is what the file holds:
// its item deleted and another added, the one item it now holds, marked for
// nothing, so that the next item is refused (a gzip file's members read
// back as one file) and a delete makes room again; its item deleted alone,
// nothing, as the file then holds.
TEST(GzipBzip2Archive, AfterASaveTheListIsWhatTheFileHolds) {
  struct TCase {
    const char* Fixture;
    TAbArchiveType Type;
    const char* Check;
  } const Cases[] = {{"notes.txt.bz2", atBzip2, "bzip2 -t "}, {"named.gz", atGzip, "gzip -t "}};
  using TListed = std::vector<std::pair<std::string, TAbArchiveAction>>;
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Fixture);
    TSandbox Box;
    WriteText(Box.Path(u"one.txt"), "one");
    WriteText(Box.Path(u"two.txt"), "two");
    const String Path = Box.Path(u"a");
    WriteText(Path, FixtureText(Set, C.Fixture));
    TOwned<TAbArchive> A(OpenArchiveOf(Path, C.Type));
    TFailures Refused;
    Refused.Attach(A.get());
    A->SetBaseDirectory(Box.Root);
    auto Listed = [&] {
      TListed Result;
      for (Integer I = 0; I < A->Count(); ++I)
        Result.emplace_back(UTF8Encode(A->Items(I)->FileName()), A->Items(I)->Action());
      return Result;
    };

    A->DeleteAt(0);
    A->AddFiles(u"one.txt", 0);
    A->Save();
    EXPECT_EQ(Listed(), (TListed{{"one.txt", aaNone}}));
    EXPECT_EQ(Extracted(A.get()), "one");
    EXPECT_TRUE(HostTool(C.Check + ShellPath(Path)));
    // The item it holds takes the file's one place.
    A->AddFiles(u"two.txt", 0);
    EXPECT_EQ(Refused.List, (std::vector<std::pair<std::string, Integer>>{{"two.txt", AbOneItemOnly}}));
    EXPECT_EQ(Listed(), (TListed{{"one.txt", aaNone}}));
    A->DeleteAt(0);
    A->AddFiles(u"two.txt", 0);
    A->Save();
    EXPECT_EQ(Listed(), (TListed{{"two.txt", aaNone}}));
    EXPECT_EQ(Extracted(A.get()), "two");

    A->DeleteAt(0);
    A->Save();
    EXPECT_EQ(Listed(), TListed{});
    EXPECT_EQ(ReadText(Path), "");
    A.reset();
    TOwned<TAbArchive> Again(OpenArchiveOf(Path, C.Type));
    EXPECT_EQ(Again->Count(), 0);
  }
}

// Extracting a tar's entries in one run through the unzipper: their data is
// read through one forward buffer (a read per buffer, not a seek and a read
// per entry), with every byte right across the buffer's edges, behind hard
// links that read back and after a save in the middle of the run has moved
// the entries; and extraction into a folder that holds things already,
// whether few (read at once) or more than one listing takes (looked up name
// by name).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "AbConst.h"
#include "AbEntryArchives.h"
#include "AbTarFixtures.h"
#include "AbTarTyp.h"
#include "AbUnzper.h"

namespace {

using namespace abtest;

// Counts the reads made of it.
class TRunReadCounter : public TMemoryStream {
  NV_CLASS(TRunReadCounter, TMemoryStream)
 public:
  Integer Read(void* Buffer, Integer Count) override {
    ++Reads;
    return inherited::Read(Buffer, Count);
  }
  Integer Reads = 0;
};

// N bytes that differ from entry to entry and along the entry.
std::string RunBytes(size_t Entry, size_t N) {
  std::string S(N, '\0');
  for (size_t I = 0; I < N; ++I) S[I] = char('a' + (Entry * 7 + I * 13 + I / 512) % 26);
  return S;
}

void RunLoad(TMemoryStream* S, const std::string& Bytes) {
  S->WriteBuffer(Bytes.data(), Integer(Bytes.size()));
  S->SetPosition(0);
}

}  // namespace

TEST(TarExtractRun, EntriesAreReadThroughOneBufferWithTheirOwnBytes) {
  // Sizes at the edges of a block and of a buffer, among many small ones.
  const size_t Edges[] = {0, 1, 511, 512, 513, 65535, 65536, 65537, 300000};
  std::vector<TEntry> Entries;
  for (size_t I = 0; I < 400; ++I) {
    const size_t N = I % 40 == 5 ? Edges[I / 40 % std::size(Edges)] : 100 + I * 37 % 1900;
    Entries.push_back({"d" + std::to_string(I % 7) + "/f" + std::to_string(I) + ".txt", RunBytes(I, N)});
    // A hard link now and then, to a file far back: its bytes are read again.
    if (I % 100 == 99) Entries.push_back({"links/l" + std::to_string(I), "", false, Entries[I / 3].Name});
  }
  TOwned<TRunReadCounter> S(New<TRunReadCounter>());
  RunLoad(S.get(), UstarTar(Entries));
  TSandbox Box;
  TFailures Failures;
  TOwned<TAbUnZipper> Z(New<TAbUnZipper>(nullptr));
  Failures.Attach(Z.get());
  Z->SetExtractOptions({eoCreateDirs, eoRestorePath});
  Z->SetStream(S.get());
  Z->SetBaseDirectory(Box.Root);
  const Integer Before = S->Reads;
  Z->ExtractFiles(u"*");
  const Integer Reads = S->Reads - Before;
  Z->CloseArchive();
  EXPECT_TRUE(Failures.List.empty());
  for (const TEntry& E : Entries) {
    std::string Want = E.Data;
    if (!E.LinkTo.empty())
      Want = std::find_if(Entries.begin(), Entries.end(), [&](const TEntry& T) { return T.Name == E.LinkTo; })->Data;
    EXPECT_TRUE(ReadText(Box.Path(LibName(E.Name))) == Want) << E.Name;
  }
  // 404 entries, 1.2 MB of data.
  EXPECT_LT(Reads, Integer(Entries.size()) / 8);
}

// A rename saved in the middle of the run gives the first entry a long name,
// a header of its own: every later entry now lies further on, and its bytes
// are read where it lies now.
TEST(TarExtractRun, ASaveInTheMiddleOfTheRunIsReadAnew) {
  const std::vector<TEntry> Entries = {
      {"a.txt", RunBytes(1, 3000)}, {"b.txt", RunBytes(2, 2000)}, {"c.txt", RunBytes(3, 5000)}};
  TOwned<TMemoryStream> S(New<TMemoryStream>());
  RunLoad(S.get(), UstarTar(Entries, true));
  TOwned<TAbTarArchive> A(New<TAbTarArchive>(S.get(), String()));
  A->Load();
  ASSERT_EQ(A->ArchiveFormat(), OLDGNU_FORMAT);
  A->SetAutoSave(true);
  const String Long = String(150, u'x') + u".txt";
  A->OnConfirmProcessItem = TAbArchiveItemConfirmEvent::Bind(
      [&](TObject*, TAbArchiveItem* Item, TAbProcessType Type, bool&) {
        if (Type == ptExtract && Item->FileName() == u"b.txt") A->Move(A->Items(0), Long);
      });
  TSandbox Box;
  ExtractAll(A.get(), Box.Root);
  EXPECT_EQ(A->Items(0)->FileName(), Long);
  EXPECT_EQ(A->Items(1)->StreamPosition(), 512 * 3 + 3072);
  for (const TEntry& E : Entries) EXPECT_TRUE(ReadText(Box.Path(LibName(E.Name))) == E.Data) << E.Name;
}

// What stands in the base already, among few other names or among more than
// one listing takes: a file of an entry's name is replaced, a link at one is
// left as it is and fails its entry, and everything else stays.
TEST(TarExtractRun, IntoAFolderThatHoldsThingsAlready) {
#ifdef _WIN32
  GTEST_SKIP() << "links need the right to make them";
#else
  for (const size_t Others : {size_t(3), size_t(2000)}) {
    SCOPED_TRACE(Others);
    TSandbox Box, Outside;
    const String Target = Outside.Path(u"target.txt");
    WriteText(Target, "outside");
    for (size_t I = 0; I < Others; ++I) WriteText(Box.Path(u"old" + IntToStr(Int64(I))), "old");
    WriteText(Box.Path(u"keep.txt"), "before");
    std::filesystem::create_symlink(Native(Target), Native(Box.Path(u"link.txt")));
    AbCreateDirectory(Box.Path(u"sub"));
    const std::vector<TEntry> Entries = {{"keep.txt", "after"}, {"link.txt", "through"},
                                         {"sub/new.txt", "new"}, {"fresh.txt", "fresh"}};
    const String Tar = Outside.Path(u"in.tar");
    WriteText(Tar, UstarTar(Entries));
    const TFailures Failures = UnzipInto(Tar, Box.Root, u"*", false);
    EXPECT_EQ(Failures.List, (std::vector<std::pair<std::string, Integer>>{{"link.txt", AbLinkOnDisk}}));
    EXPECT_EQ(ReadText(Box.Path(u"keep.txt")), "after");
    EXPECT_TRUE(std::filesystem::is_symlink(Native(Box.Path(u"link.txt"))));
    EXPECT_EQ(ReadText(Target), "outside");
    EXPECT_EQ(ReadText(Box.Path(u"sub\\new.txt")), "new");
    EXPECT_EQ(ReadText(Box.Path(u"fresh.txt")), "fresh");
    EXPECT_EQ(Box.Files().size(), Others + 4);
    EXPECT_EQ(ReadText(Box.Path(u"old0")), "old");
  }
#endif
}

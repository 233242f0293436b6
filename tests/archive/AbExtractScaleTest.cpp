// Extraction of many entries: archives of 1,000 files from every standard
// tool extract byte-exact, entries whose bytes overlap are refused without
// a trace on disk while their neighbours extract, the item list finds items
// again after it changed shape, and the read buffer under the extraction
// reads what the stream holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "AbExcept.h"
#include "AbSandbox.h"
#include "AbUnzOutStm.h"
#include "AbUnzPrc.h"
#include "AbUnzper.h"
#include "NvTestFiles.h"

namespace {

using abtest::TSandbox;

std::filesystem::path ScaleDir() { return nv::test::FixtureDir("scale_archives"); }

struct TScaleUnzip {
  TScaleUnzip(const std::string& Archive, const TSandbox& Box) {
    Z.reset(New<TAbUnZipper>(nullptr));
    Z->SetExtractOptions({eoCreateDirs, eoRestorePath});
    Z->SetFileName(abtest::LibPath(ScaleDir() / Archive));
    Z->SetBaseDirectory(Box.Root);
    Z->OnProcessItemFailure = TAbArchiveItemFailureEvent::Bind(
        [this](TObject*, TAbArchiveItem* Item, TAbProcessType, TAbErrorClass Class, Integer Code) {
          Failures.push_back(UTF8Encode(Item->FileName()));
          EXPECT_EQ(Class, ecZozazeze);
          EXPECT_EQ(Code, AbInvalidLFH);
        });
  }
  TOwned<TAbUnZipper> Z;
  std::vector<std::string> Failures;
};

TEST(AbExtractScale, ArchivesOfEveryStandardToolExtractByteExact) {
  std::vector<std::string> Originals;
  for (auto& E : std::filesystem::recursive_directory_iterator(ScaleDir() / "tree"))
    if (E.is_regular_file()) Originals.push_back(std::filesystem::relative(E.path(), ScaleDir()).generic_string());
  std::sort(Originals.begin(), Originals.end());
  ASSERT_EQ(Originals.size(), 1000u);
  for (const char* Archive : {"zip.zip", "split.zip", "7zz.zip", "bsdtar.zip", "python.zip"}) {
    SCOPED_TRACE(Archive);
    TSandbox Box;
    TScaleUnzip U(Archive, Box);
    U.Z->ExtractFiles(u"*");
    EXPECT_TRUE(U.Failures.empty());
    ASSERT_EQ(Box.Files(), Originals);
    for (const std::string& Name : Originals) {
      const auto Want = nv::test::ReadFile(ScaleDir() / Name);
      ASSERT_EQ(abtest::ReadText(Box.Path(abtest::LibName(Name))), std::string(Want.begin(), Want.end())) << Name;
    }
  }
}

TEST(AbExtractScale, OverlappingEntriesFailAndWriteNothing) {
  const struct {
    const char* Archive;
    size_t Failed;
    std::vector<std::pair<std::string, std::string>> Written;  // name, content
    const char16_t* OneRefused;
  } Cases[] = {
      // Sixty directory entries on one deflated header: 600 MB from 13 KB.
      {"overlap.zip", 60, {{"after.txt", "after\n"}, {"before.txt", "before\n"}}, u"bomb07"},
      // Stored or deflated entries, each holding the headers and data of all
      // after it: the last one's bytes are its own alone once the others are
      // refused.
      {"overlap-stored.zip", 7, {{"before.txt", "before\n"}, {"quoted7", std::string(1 << 20, '\0')}}, u"quoted3"},
      {"overlap-deflated.zip", 7, {{"before.txt", "before\n"}, {"deep7", std::string(1 << 20, '\0')}}, u"deep3"},
      // Only the local header shows the overlap; the entry it runs into stays.
      {"overlap-name.zip", 1, {{"next.txt", "next entry\n"}}, u"long"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Archive);
    TSandbox Box;
    TScaleUnzip U(C.Archive, Box);
    U.Z->ExtractFiles(u"*");
    EXPECT_EQ(U.Failures.size(), C.Failed);
    std::vector<std::string> Names;
    for (const auto& [Name, Content] : C.Written) {
      Names.push_back(Name);
      EXPECT_EQ(abtest::ReadText(Box.Path(abtest::LibName(Name))), Content);
    }
    EXPECT_EQ(Box.Files(), Names);
    // Extracting an entry to a stream refuses it the same way.
    TOwned<TMemoryStream> Sink(New<TMemoryStream>());
    U.Failures.clear();
    U.Z->ExtractToStream(C.OneRefused, Sink.get());
    EXPECT_EQ(U.Failures.size(), 1u);
    EXPECT_EQ(Sink->Size(), 0);
  }
}

// The second central record states 7 bytes more than its entry holds,
// bytes that are the next entry's local header. Every other entry is read
// from its own offset; the second decodes within its own bytes when it is
// deflated, and fails where its stored data would need the next entry's.
TEST(AbExtractScale, ARecordThatOverstatesItsSizeFailsNoOtherEntry) {
  for (const auto& [Archive, Failed] : {std::pair<const char*, std::vector<std::string>>{"lie-deflated.zip", {}},
                                        {"lie-stored.zip", {"2"}}}) {
    SCOPED_TRACE(Archive);
    TSandbox Box;
    TScaleUnzip U(Archive, Box);
    U.Z->ExtractFiles(u"*");
    EXPECT_EQ(U.Failures, Failed);
    for (const char* Name : {"1", "2", "3", "4"}) {
      if (Failed.size() && Failed[0] == Name) {
        EXPECT_FALSE(abtest::Exists(Box.Path(abtest::LibName(Name))));
        continue;
      }
      const auto Want = nv::test::ReadFile(ScaleDir() / "lie" / Name);
      EXPECT_EQ(abtest::ReadText(Box.Path(abtest::LibName(Name))), std::string(Want.begin(), Want.end())) << Name;
    }
  }
}

TEST(AbExtractScale, EntriesMovedByASaveExtractFromWhereTheyNowAre) {
  // Deleting the first folders moves the later entries to the front, and a
  // longer name for the first entry left pushes all after it back: the
  // ranges taken when the archive loaded no longer hold.
  TSandbox Box;
  const String Path = Box.Path(u"copy.zip");
  std::filesystem::copy_file(ScaleDir() / "zip.zip", abtest::Native(Path));
  TOwned<TAbZipArchive> A(New<TAbZipArchive>(Path, Word(fmOpenReadWrite | fmShareDenyNone)));
  A->Load();
  A->ExtractHelper = TAbArchiveItemExtractEvent::Bind(&AbUnzip);
  std::vector<std::string> Failures;
  A->OnProcessItemFailure = TAbArchiveItemFailureEvent::Bind(
      [&](TObject*, TAbArchiveItem* Item, TAbProcessType, TAbErrorClass, Integer) {
        Failures.push_back(UTF8Encode(Item->FileName()));
      });
  A->DeleteFiles(u"tree/f0*;tree/f0*/*");
  A->Save();
  TAbArchiveItem* First = A->Items(0);
  for (Integer I = 1; First->IsDirectory(); ++I) First = A->Items(I);
  A->Move(First, u"renamed/" + String(200, u'x') + u".txt");
  A->Save();
  AbCreateDirectory(Box.Path(u"out"));
  A->SetBaseDirectory(Box.Path(u"out"));
  A->SetExtractOptions({eoCreateDirs, eoRestorePath});
  A->ExtractFiles(u"*");
  EXPECT_TRUE(Failures.empty());
  const auto Want = nv::test::ReadFile(ScaleDir() / "tree/f19/n0999.txt");
  EXPECT_EQ(abtest::ReadText(Box.Path(u"out\\tree\\f19\\n0999.txt")), std::string(Want.begin(), Want.end()));
  EXPECT_FALSE(abtest::Exists(Box.Path(u"out\\tree\\f03\\n0003.txt")));
}

#ifndef _WIN32
TEST(AbExtractScale, ALinkToAFolderInsideTheBaseIsStillFollowed) {
  // The rule is where an entry really lands, not whether a link is on the
  // way: a folder proven once keeps that answer for the entries after it.
  TSandbox Box;
  AbCreateDirectory(Box.Path(u"real"));
  std::filesystem::create_directory_symlink("real", abtest::Native(Box.Path(u"tree")));
  TScaleUnzip U("zip.zip", Box);
  U.Z->ExtractFiles(u"tree/f03/*");
  EXPECT_TRUE(U.Failures.empty());
  const auto Want = nv::test::ReadFile(ScaleDir() / "tree/f03/n0003.txt");
  EXPECT_EQ(abtest::ReadText(Box.Path(u"real\\f03\\n0003.txt")), std::string(Want.begin(), Want.end()));
}
#endif

TEST(AbArchiveListHints, ItemsAreFoundAgainAfterTheListChangedShape) {
  TOwned<TAbArchiveList> List(New<TAbArchiveList>(true));
  std::vector<TAbArchiveItem*> Items;
  for (int I = 0; I < 50; ++I) {
    TAbArchiveItem* Item = New<TAbArchiveItem>();
    Item->SetFileName(u"item" + IntToStr(I));
    List->Add(Item);
    Items.push_back(Item);
  }
  List->Delete(10);
  List->Delete(0);
  Items.erase(Items.begin() + 10);
  Items.erase(Items.begin());
  TAbArchiveItem* Put = New<TAbArchiveItem>();
  Put->SetFileName(u"put");
  List->Put(5, Put);
  Items[5] = Put;
  for (size_t I = 0; I < Items.size(); ++I) {
    EXPECT_EQ(List->IndexOf(Items[I]), Integer(I));
    EXPECT_EQ(List->Find(Items[I]->FileName()), Integer(I));
  }
  EXPECT_EQ(List->Find(u"item10"), -1);
  EXPECT_EQ(List->IndexOf(nullptr), -1);
}

TEST(AbBufferedReadStream, ReadsAndSeeksAsTheStreamBelow) {
  std::mt19937 Rng(49);
  std::string Data(100000, '\0');
  for (char& C : Data) C = char(Rng());
  TOwned<TMemoryStream> Base(New<TMemoryStream>());
  Base->WriteBuffer(Data.data(), Integer(Data.size()));
  Base->SetPosition(0);
  TOwned<TAbBufferedReadStream> S(New<TAbBufferedReadStream>(Base.get(), 4096));
  // Small reads, reads across the buffer's end, reads larger than it, and
  // jumps back and forth, some after the base stream was moved.
  Int64 Pos = 0;
  for (int Step = 0; Step < 2000; ++Step) {
    if (Step % 7 == 0) {
      Pos = Int64(Rng() % Data.size());
      S->SetPosition(Pos);
    }
    if (Step % 13 == 0) {
      Base->SetPosition(0);
      S->ForgetBasePosition();
    }
    const Integer Want = Step % 11 == 0 ? Integer(Rng() % 20000) : Integer(Rng() % 100);
    std::string Got(size_t(Want), '\0');
    const Integer N = S->Read(Got.data(), Want);
    const Integer Expected = Integer(std::min<Int64>(Want, Int64(Data.size()) - Pos));
    ASSERT_EQ(N, Expected);
    ASSERT_EQ(Got.substr(0, size_t(N)), Data.substr(size_t(Pos), size_t(N)));
    Pos += N;
    ASSERT_EQ(S->Position(), Pos);
  }
  EXPECT_EQ(S->Seek(-10, soEnd), Int64(Data.size()) - 10);
  EXPECT_THROW(S->Write("x", 1), EAbException);
}

}  // namespace

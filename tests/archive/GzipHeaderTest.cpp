// Gzip headers that vouch for themselves, through the unzipper as the
// installer drives it: a member with a right header CRC extracts, alone, as
// a later member and around a tar; a member whose header fails (a wrong
// CRC, a name damaged under a right one, a reserved flag), first or later,
// is still a gzip file's item, fails as "Invalid Gzip" when extracted or
// tested, is never taken for a gzipped tar and leaves no file, under its
// stored name or any other; nor is such a file saved again.
#include <gtest/gtest.h>

#include "AbBrowse.h"
#include "AbGzTyp.h"
#include "AbTarFixtures.h"
#include "AbUnzper.h"

namespace {

using namespace abtest;

const std::string HeaderSet = "gzip_headers";

}  // namespace

TEST(GzipHeader, ARightHeaderCrcPasses) {
  struct TCase {
    const char* File;
    TAbArchiveType Type;
    std::vector<std::string> Files;  // what extraction makes, with tar handling on
    const char* Content;             // the first file's
  };
  const TCase Cases[] = {
      {"hcrc.gz", atGzip, {"hcrc.txt"}, "text.txt"},
      {"bare.gz", atGzip, {"bare.txt"}, "text.txt"},
      {"multi-hcrc.gz", atGzip, {"text.txt"}, "multi-hcrc.expected"},
      {"hcrc.tgz", atGzippedTar, {"a.txt"}, "tree/a.txt"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.File);
    TSandbox Box;
    const TFailures Failures = UnzipInto(Fixture(HeaderSet, C.File), Box.Root, u"*", true, [&](TAbUnZipper* Z) {
      EXPECT_EQ(Z->ArchiveType(), C.Type);
      Z->TagItems(u"*");
      Z->TestTaggedItems();
    });
    EXPECT_TRUE(Failures.List.empty());
    EXPECT_EQ(Box.Files(), C.Files);
    EXPECT_EQ(ReadText(Box.Path(LibName(C.Files[0]))), FixtureText(HeaderSet, C.Content));
  }
  // The optional fields the CRC covers are read as stored.
  TOwned<TAbUnZipper> Z(New<TAbUnZipper>(nullptr));
  Z->SetFileName(Fixture(HeaderSet, "hcrc.gz"));
  auto* Item = dynamic_cast<TAbGzipItem*>(Z->TAbBaseBrowser::Items(0));
  ASSERT_TRUE(Item);
  EXPECT_EQ(Item->FileComment(), u"with a header CRC");
  const void* Data;
  Word Size;
  ASSERT_TRUE(Item->ExtraField()->Get(Word('A' | 'B' << 8), Data, Size));
  EXPECT_EQ(std::string(static_cast<const char*>(Data), Size), "xy");
}

TEST(GzipHeader, AHeaderThatFailsIsItsMembersInvalidGzip) {
  struct TCase {
    const char* File;
    const char* Item;  // as listed: a failed first header names nothing
  };
  const TCase Cases[] = {
      {"wrong.gz", "unknown"},         {"renamed.gz", "unknown"},       {"reserved-20.gz", "unknown"},
      {"reserved-40.gz", "unknown"},   {"reserved-80.gz", "unknown"},   {"wrong.tgz", "unknown"},
      {"multi-wrong.gz", "text.txt"},  {"multi-reserved.gz", "text.txt"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.File);
    TSandbox Box;
    const TFailures Failures = UnzipInto(Fixture(HeaderSet, C.File), Box.Root, u"*", true, [&](TAbUnZipper* Z) {
      // A gzip file all the same, and no tar whatever its data holds.
      EXPECT_EQ(Z->ArchiveType(), atGzip);
      ASSERT_EQ(Z->Count(), 1);
      Z->TagItems(u"*");
      EXPECT_THROW(Z->TestTaggedItems(), EAbGzipInvalid);
    });
    EXPECT_EQ(Failures.List, (std::vector<std::pair<std::string, Integer>>{{C.Item, AbGZipInvalid}}));
    EXPECT_EQ(Box.Files(), std::vector<std::string>{}) << "nothing is made of a member whose header fails";
  }
  // To a stream, the failure is the same and nothing is written; a file
  // at the name the item is listed under is not offered for overwriting:
  // the member is refused before its name is looked at.
  TOwned<TAbUnZipper> Z(New<TAbUnZipper>(nullptr));
  TFailures Failures;
  Failures.Attach(Z.get());
  Integer Asked = 0;
  Z->OnConfirmOverwrite = TAbConfirmOverwriteEvent::Bind([&](String&, bool&) { ++Asked; });
  Z->SetFileName(Fixture(HeaderSet, "renamed.gz"));
  TOwned<TMemoryStream> Out(New<TMemoryStream>());
  Z->ExtractToStream(u"unknown", Out.get());
  EXPECT_EQ(Out->Size(), 0);
  TSandbox Box;
  WriteText(Box.Path(u"unknown"), "kept");
  Z->SetBaseDirectory(Box.Root);
  Z->ExtractFiles(u"*");
  EXPECT_EQ(Failures.List, (std::vector<std::pair<std::string, Integer>>(2, {"unknown", AbGZipInvalid})));
  EXPECT_EQ(Asked, 0);
  EXPECT_EQ(Box.Files(), std::vector<std::string>{"unknown"});
  EXPECT_EQ(ReadText(Box.Path(u"unknown")), "kept");

  // Nor is such a file written again: its header cannot be trusted to copy.
  WriteText(Box.Path(u"wrong.gz"), FixtureText(HeaderSet, "wrong.gz"));
  {
    TOwned<TAbGzipArchive> A(New<TAbGzipArchive>(Box.Path(u"wrong.gz"), Word(fmOpenReadWrite | fmShareDenyWrite)));
    A->Load();
    A->Move(A->Items(0), u"renamed.txt");
    EXPECT_THROW(A->Save(), EAbGzipInvalid);
  }
  EXPECT_EQ(ReadText(Box.Path(u"wrong.gz")), FixtureText(HeaderSet, "wrong.gz"));
}

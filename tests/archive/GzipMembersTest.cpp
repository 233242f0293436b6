// Every member of a gzip file is read, through the unzipper as the installer
// drives it: bytes after a member that begin with the magic (or are its
// first byte alone, at the end) are a member, and one cut short, of another
// method or damaged from its start fails the file as damage further in
// does, and one whose trailer does not vouch for its data fails it as the
// first member's would, extracted to a file or a stream, tested, and around
// a tar; whole members, zero padding and other bytes after the last extract
// as gzip reads them.
#include <gtest/gtest.h>

#include "AbBrowse.h"
#include "AbGzTyp.h"
#include "AbTarFixtures.h"
#include "AbUnzper.h"

namespace {

using namespace abtest;

const std::string MemberSet = "gzip_headers";

}  // namespace

TEST(GzipMembers, ALaterMemberThatFailsFailsTheFile) {
  std::vector<std::pair<std::string, Integer>> Cases;
  for (int K = 1; K <= 9; ++K) Cases.emplace_back("later-cut" + std::to_string(K) + ".gz", AbGZipInvalid);
  for (const char* F : {"method", "magic", "badblock", "incomplete", "cutdata"})
    Cases.emplace_back("later-" + std::string(F) + ".gz", AbGZipInvalid);
  // Whole, but its trailer's CRC or size is not its data's.
  Cases.emplace_back("later-crc.gz", AbGzipBadCRC);
  Cases.emplace_back("later-size.gz", AbGzipBadFileSize);
  for (const auto& [File, Code] : Cases) {
    SCOPED_TRACE(File);
    TSandbox Box;
    const TFailures Failures = UnzipInto(Fixture(MemberSet, File), Box.Root, u"*", false, [&](TAbUnZipper* Z) {
      // Detection still reads the first member alone.
      EXPECT_EQ(Z->ArchiveType(), atGzip);
      Z->TagItems(u"*");
      try {
        Z->TestTaggedItems();
        ADD_FAILURE() << "the test passed";
      } catch (const EAbGzipException& E) {
        EXPECT_EQ(E.ErrorCode, Code);
        // Damage is the class of its own that callers tell apart.
        if (Code == AbGZipInvalid) {
          EXPECT_NE(dynamic_cast<const EAbGzipInvalid*>(&E), nullptr);
        }
      }
      TOwned<TMemoryStream> Out(New<TMemoryStream>());
      Z->ExtractToStream(u"text.txt", Out.get());
    });
    // Once for the file, once for the stream.
    EXPECT_EQ(Failures.List, (std::vector<std::pair<std::string, Integer>>(2, {"text.txt", Code})));
    EXPECT_EQ(Box.Files(), std::vector<std::string>{}) << "nothing is left of a file that fails";
  }
  // Around a tar, the tar is never read: the archive does not open.
  for (const auto& [File, Code] : {std::pair{"later-cut3.tgz", AbGZipInvalid},
                                   std::pair{"later-incomplete.tgz", AbGZipInvalid},
                                   std::pair{"later-crc.tgz", AbGzipBadCRC}}) {
    SCOPED_TRACE(File);
    EXPECT_EQ(AbDetermineArcType(Fixture(MemberSet, File), atUnknown), atGzippedTar);
    TOwned<TAbUnZipper> Z(New<TAbUnZipper>(nullptr));
    Z->SetTarAutoHandle(true);
    try {
      Z->SetFileName(Fixture(MemberSet, File));
      ADD_FAILURE() << "opened";
    } catch (const EAbException& E) {
      EXPECT_EQ(E.ErrorCode, Code);
    }
  }
}

TEST(GzipMembers, WholeMembersAndOtherBytesAfterTheLastExtract) {
  for (const std::string File : {"later-two.gz", "later-zeros.gz", "later-junk.gz", "later-near.gz"}) {
    SCOPED_TRACE(File);
    TSandbox Box;
    const TFailures Failures = UnzipInto(Fixture(MemberSet, File), Box.Root, u"*", false, [](TAbUnZipper* Z) {
      Z->TagItems(u"*");
      Z->TestTaggedItems();
    });
    EXPECT_TRUE(Failures.List.empty());
    EXPECT_EQ(Box.Files(), std::vector<std::string>{"text.txt"});
    EXPECT_TRUE(ReadText(Box.Path(u"text.txt")) == FixtureText(MemberSet, File + ".dc"));
  }
  TSandbox Box;
  EXPECT_TRUE(UnzipInto(Fixture(MemberSet, "later-zeros.tgz"), Box.Root, u"*", true).List.empty());
  EXPECT_EQ(Box.Files(), std::vector<std::string>{"a.txt"});
  EXPECT_EQ(ReadText(Box.Path(u"a.txt")), FixtureText(MemberSet, "tree/a.txt"));
}

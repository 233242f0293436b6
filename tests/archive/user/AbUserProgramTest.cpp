// What a program that links the archive library meets: it names only the
// unzipper and the browser, never an archive class, and still opens every
// supported type. Each archive, made by the standard tools, extracts to the
// same files, byte for byte, as those tools extract from it.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "AbSandbox.h"
#include "AbUnzper.h"
#include "NvTestFiles.h"

namespace {

using abtest::TSandbox;
using Tree = std::map<std::string, std::vector<std::uint8_t>>;

std::filesystem::path Fixture() { return nv::test::FixtureDir("user_archives"); }

// Every file under Dir, relative and '/' separated, with its bytes; folders
// as names ending in '/'.
Tree ReadTree(const std::filesystem::path& Dir) {
  Tree Result;
  for (const auto& E : std::filesystem::recursive_directory_iterator(Dir)) {
    const std::string Name = std::filesystem::relative(E.path(), Dir).generic_string();
    if (E.is_directory())
      Result[Name + "/"];
    else
      Result[Name] = nv::test::ReadFile(E.path());
  }
  return Result;
}

void ExpectSameTree(const Tree& Expected, const Tree& Got) {
  std::vector<std::string> ExpectedNames, GotNames;
  for (const auto& [Name, Bytes] : Expected) ExpectedNames.push_back(Name);
  for (const auto& [Name, Bytes] : Got) GotNames.push_back(Name);
  ASSERT_EQ(ExpectedNames, GotNames);
  for (const auto& [Name, Bytes] : Expected) EXPECT_TRUE(Got.at(Name) == Bytes) << Name << " differs";
}

struct TCase {
  const char* Archive;   // in the fixture folder
  bool TarAutoHandle;    // the tar inside a compressed file is the archive
  const char* Expected;  // expected/<this>: what the standard tools extract, or the tree itself
};

void PrintTo(const TCase& C, std::ostream* Out) { *Out << C.Archive << (C.TarAutoHandle ? " as tar" : ""); }

class AbUserProgram : public testing::TestWithParam<TCase> {};

TEST_P(AbUserProgram, ExtractsLikeTheStandardTools) {
  const TCase& C = GetParam();
  TSandbox Box;
  std::vector<std::string> Failures;
  {
    TOwned<TAbUnZipper> Z(New<TAbUnZipper>(nullptr));
    Z->SetExtractOptions({eoCreateDirs, eoRestorePath});
    Z->SetTarAutoHandle(C.TarAutoHandle);
    Z->OnProcessItemFailure = TAbArchiveItemFailureEvent::Bind(
        [&](TObject*, TAbArchiveItem* Item, TAbProcessType, TAbErrorClass, Integer Code) {
          Failures.push_back(UTF8Encode(Item->FileName()) + ": " + std::to_string(Code));
        });
    Z->SetFileName(abtest::LibPath(Fixture() / C.Archive));
    Z->SetBaseDirectory(Box.Root);
    ASSERT_GT(Z->Count(), 0);
    Z->ExtractFiles(u"*");
    Z->CloseArchive();
  }
  EXPECT_TRUE(Failures.empty()) << testing::PrintToString(Failures);
  ExpectSameTree(ReadTree(Fixture() / "expected" / C.Expected), ReadTree(abtest::Native(Box.Root)));
}

INSTANTIATE_TEST_SUITE_P(
    EveryType, AbUserProgram,
    testing::Values(TCase{"v7.tar", false, "v7"}, TCase{"oldgnu.tar", false, "oldgnu"}, TCase{"gnu.tar", false, "gnu"},
                    TCase{"ustar.tar", false, "ustar"}, TCase{"posix.tar", false, "posix"},
                    TCase{"dot.tar", false, "dot"},
                    TCase{"tree.tgz", true, "tgz"}, TCase{"tree.tbz", true, "tbz"},
                    TCase{"tree.tbz", false, "tbz-raw"}, TCase{"notes.txt.gz", false, "notes.txt.gz"},
                    TCase{"multi.gz", false, "multi.gz"}, TCase{"data.bin.bz2", false, "data.bin.bz2"},
                    // Meta headers before the first entry's own header.
                    TCase{"gnu-long.tgz", true, "../meta"}, TCase{"gnu-long.tbz", true, "../meta"},
                    TCase{"posix.tgz", true, "tree-short"}, TCase{"posix.tbz", true, "tree-short"},
                    TCase{"posix.tgz", false, "posix.tgz-raw"}),
    [](const testing::TestParamInfo<TCase>& Info) {
      std::string Name = std::string(Info.param.Archive) + (Info.param.TarAutoHandle ? "_tar" : "");
      for (char& Ch : Name)
        if (!isalnum(static_cast<unsigned char>(Ch))) Ch = '_';
      return Name;
    });

// The browser alone tells the type of each file from its content.
TEST(AbUserProgramBrowser, DetectsEveryType) {
  const std::pair<const char*, TAbArchiveType> Cases[] = {
      {"gnu.tar", atTar},        {"posix.tar", atTar},   {"tree.tgz", atGzippedTar},
      {"tree.tbz", atBzippedTar}, {"notes.txt.gz", atGzip}, {"multi.gz", atGzip},
      {"data.bin.bz2", atBzip2}, {"gnu-long.tgz", atGzippedTar}, {"gnu-long.tbz", atBzippedTar},
      {"posix.tgz", atGzippedTar}, {"posix.tbz", atBzippedTar}};
  for (const auto& [Name, Type] : Cases) {
    TOwned<TAbCustomZipBrowser> B(New<TAbCustomZipBrowser>(nullptr));
    B->SetFileName(abtest::LibPath(Fixture() / Name));
    EXPECT_EQ(B->ArchiveType(), Type) << Name;
    EXPECT_GT(B->Count(), 0) << Name;
  }
}

}  // namespace

// Gzip headers that vouch for themselves, through the unzipper as the
// installer drives it: a member with a right header CRC extracts, alone, as
// a later member and around a tar; a member whose header fails (a wrong
// CRC, a name damaged under a right one, a reserved flag), first or later,
// is still a gzip file's item, fails as "Invalid Gzip" when extracted or
// tested, is never taken for a gzipped tar and leaves no file, under its
// stored name or any other; nor is such a file saved again. A name or a
// comment of any length is read through under the header CRC: a name no
// file can take fails its file with that reason, and the data is whole.
#include <gtest/gtest.h>

#include "AbBrowse.h"
#include "AbGzTyp.h"
#include "AbOsPlatform.h"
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
      // Wrong only in bytes read through, not held.
      {"long-wrong.gz", "unknown"},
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

// A name and a comment past 64 KiB: the header vouches for itself, the
// data is whole to a stream and to the test, and the file the name asks
// for fails as too long: a name held, by the system's refusal; one past
// what is held, listed unnamed, as the library's own "File name too long".
// Nor is a header whose fields were not kept written again, with its old
// data or with new.
TEST(GzipHeader, FieldsOfAnyLengthAreReadThrough) {
  const std::string Held(70000, 'n');
  ASSERT_LE(Integer(Held.size()), AB_GZ_MAX_NAME);
  ASSERT_GT(70000, AB_GZ_MAX_COMMENT);
  ASSERT_GT(100000, AB_GZ_MAX_NAME);
  struct TCase {
    const char* File;
    std::string Item;
    TAbErrorClass Class;
    Integer Code;
  };
  const TCase Cases[] = {
      {"long-fields.gz", Held, ecInOutError, AbOsPathTooLong},
      {"long-name.gz", "unknown", ecZozazeze, AbTarBadFileName},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.File);
    TSandbox Box;
    const TFailures Failures = UnzipInto(Fixture(HeaderSet, C.File), Box.Root, u"*", false, [&](TAbUnZipper* Z) {
      EXPECT_EQ(Z->ArchiveType(), atGzip);
      ASSERT_EQ(Z->Count(), 1);
      auto* Item = dynamic_cast<TAbGzipItem*>(Z->TAbBaseBrowser::Items(0));
      ASSERT_TRUE(Item);
      EXPECT_EQ(Item->FileComment(), u"") << "a comment past its bound is not kept";
      Z->TagItems(u"*");
      Z->TestTaggedItems();
      TOwned<TMemoryStream> Out(New<TMemoryStream>());
      Z->ExtractToStream(Item->FileName(), Out.get());
      EXPECT_TRUE(std::string(static_cast<const char*>(Out->Memory()), size_t(Out->Size())) ==
                  FixtureText(HeaderSet, "text.txt"));
    });
    EXPECT_EQ(Failures.List, (std::vector<std::pair<std::string, Integer>>{{C.Item, C.Code}}));
    EXPECT_EQ(Failures.Classes, std::vector<TAbErrorClass>{C.Class});
    EXPECT_EQ(Box.Files(), std::vector<std::string>{});
  }
  // The extra field before them is read as stored.
  TOwned<TAbUnZipper> Z(New<TAbUnZipper>(nullptr));
  Z->SetFileName(Fixture(HeaderSet, "long-fields.gz"));
  auto* Item = dynamic_cast<TAbGzipItem*>(Z->TAbBaseBrowser::Items(0));
  ASSERT_TRUE(Item);
  const void* Data;
  Word Size;
  ASSERT_TRUE(Item->ExtraField()->Get(Word('A' | 'B' << 8), Data, Size));
  EXPECT_EQ(std::string(static_cast<const char*>(Data), Size), "xy");
  Z->CloseArchive();

  TSandbox Box;
  const std::string Image = FixtureText(HeaderSet, "long-fields.gz");
  WriteText(Box.Path(u"long.gz"), Image);
  {
    TOwned<TAbGzipArchive> A(New<TAbGzipArchive>(Box.Path(u"long.gz"), Word(fmOpenReadWrite | fmShareDenyWrite)));
    A->Load();
    A->Move(A->Items(0), u"short.txt");
    EXPECT_THROW(A->Save(), EAbTarBadOp);
  }
  EXPECT_TRUE(ReadText(Box.Path(u"long.gz")) == Image);
  // Nor with new content in place of the old, under the name it lists.
  for (const char* File : {"long-fields.gz", "long-name.gz"}) {
    SCOPED_TRACE(File);
    const std::string Old = FixtureText(HeaderSet, File);
    WriteText(Box.Path(u"replaced.gz"), Old);
    {
      TOwned<TAbGzipArchive> A(
          New<TAbGzipArchive>(Box.Path(u"replaced.gz"), Word(fmOpenReadWrite | fmShareDenyWrite)));
      A->Load();
      TAbStoreOptions Options = A->StoreOptions();
      Options.Include(soReplace);
      A->SetStoreOptions(Options);
      TOwned<TReadOnlyMemoryStream> In(New<TReadOnlyMemoryStream>("new", 3));
      EXPECT_THROW(A->AddFromStream(A->Items(0)->FileName(), In.get()), EAbTarBadOp);
    }
    EXPECT_TRUE(ReadText(Box.Path(u"replaced.gz")) == Old);
  }
}

// A comment is written back as stored when the file is saved under another
// name, bytes that the ANSI code page leaves undefined included: decoded
// and encoded again, they would come back as others.
TEST(GzipHeader, ACommentIsSavedAsStored) {
  TSandbox Box;
  WriteText(Box.Path(u"odd.gz"), FixtureText(HeaderSet, "odd-comment.gz"));
  {
    TOwned<TAbGzipArchive> A(New<TAbGzipArchive>(Box.Path(u"odd.gz"), Word(fmOpenReadWrite | fmShareDenyWrite)));
    A->Load();
    A->Move(A->Items(0), u"renamed.txt");
    A->Save();
  }
  const std::string Fields = std::string("renamed.txt") + '\0' + "undefined \x81\x8d\x8f\x90\x9d" + '\0';
  EXPECT_NE(ReadText(Box.Path(u"odd.gz")).find(Fields), std::string::npos);
}

// Decrypting the coming large entries on worker threads while the unzipper
// extracts: the same files, password questions, failures and aborts as the
// serial road (an archive on a caller's stream, which never decrypts
// ahead), and the OS layer's second handle and positional reads.
#include <gtest/gtest.h>

#include <map>

#include "AbExcept.h"
#include "AbExtractFixtures.h"
#include "AbOs.h"
#include "AbSandbox.h"
#include "AbUnzPrc.h"
#include "AbUnzper.h"

namespace {

using abtest::TSandbox;

String AheadFixture(const std::string& Name) {
  return abtest::LibPath(nv::test::FixtureDir("ahead_archives") / Name);
}

std::string AheadBytes(const std::string& Name) {
  auto B = nv::test::ReadFile(nv::test::FixtureDir("ahead_archives") / Name);
  return {B.begin(), B.end()};
}

const std::vector<std::string> AheadTree = {"a-small.txt",     "b-noise.bin",    "c-text.txt",
                                            "d-small.bin",     "sub/e-noise.bin", "sub/f-text.txt",
                                            "sub/g-noise.bin", "sub/h-small.txt"};

struct TAheadFailure {
  std::string Name;
  TAbErrorClass Class;
  Integer Code;
  bool operator==(const TAheadFailure&) const = default;
};
void PrintTo(const TAheadFailure& F, std::ostream* Os) { *Os << F.Name << " " << F.Class << "/" << F.Code; }

// The installer's set-up of the unzipper, recording failures and the entry
// each password question came at.
struct TAheadUnzip {
  TAheadUnzip(const std::string& Archive, const TSandbox& Box, const String& Password) {
    Z.reset(New<TAbUnZipper>(nullptr));
    Z->SetExtractOptions({eoCreateDirs, eoRestorePath});
    Z->SetFileName(AheadFixture(Archive));
    Z->SetBaseDirectory(Box.Root);
    Z->SetPassword(Password);
    Z->OnProcessItemFailure = TAbArchiveItemFailureEvent::Bind(
        [this](TObject*, TAbArchiveItem* Item, TAbProcessType, TAbErrorClass Class, Integer Code) {
          Failures.push_back({UTF8Encode(Item->FileName()), Class, Code});
        });
  }
  void Answer(std::vector<String> Answers) {
    Z->OnNeedPassword = TAbNeedPasswordEvent::Bind([this, Answers](TObject*, String& P) {
      Asked.push_back(UTF8Encode(Z->Archive()->CurrentItem()->FileName()));
      P = Answers.at(std::min(Asked.size(), Answers.size()) - 1);
    });
  }
  Integer Prefetched() const { return Z->Archive()->As<TAbZipArchive>()->PrefetchedEntries(); }
  TOwned<TAbUnZipper> Z;
  std::vector<TAheadFailure> Failures;
  std::vector<std::string> Asked;
};

// The same extraction through an archive on the test's own stream: serial.
std::vector<TAheadFailure> SerialFailures(const std::string& Archive, const TSandbox& Box, const String& Password) {
  TOwned<TFileStream> File(New<TFileStream>(AheadFixture(Archive), Word(fmOpenRead | fmShareDenyNone)));
  TOwned<TAbZipArchive> A(New<TAbZipArchive>(File.get(), AheadFixture(Archive)));
  A->Load();
  A->ExtractHelper = TAbArchiveItemExtractEvent::Bind(&AbUnzip);
  A->SetBaseDirectory(Box.Root);
  A->SetExtractOptions({eoCreateDirs, eoRestorePath});
  A->SetPassword(Password);
  std::vector<TAheadFailure> Failures;
  A->OnProcessItemFailure = TAbArchiveItemFailureEvent::Bind(
      [&](TObject*, TAbArchiveItem* Item, TAbProcessType, TAbErrorClass Class, Integer Code) {
        Failures.push_back({UTF8Encode(Item->FileName()), Class, Code});
      });
  A->ExtractFiles(u"*");
  EXPECT_EQ(A->PrefetchedEntries(), 0);
  return Failures;
}

void ExpectTreeFiles(const TSandbox& Box, const std::vector<std::string>& Names) {
  EXPECT_EQ(Box.Files(), Names);
  for (const std::string& Name : Names)
    EXPECT_EQ(abtest::ReadText(Box.Path(abtest::LibName(Name))), AheadBytes("tree/" + Name)) << Name;
}

TEST(AbUnzipAhead, ExtractsTheSameFilesAsTheSerialRoad) {
  const std::vector<std::string> Texts = {"a-small.txt", "c-text.txt", "sub/f-text.txt", "sub/h-small.txt"};
  const std::vector<std::string> NoSub = {"a-small.txt", "b-noise.bin", "c-text.txt", "d-small.bin"};
  const struct {
    const char* Archive;  // ahead.zip checks headers by DOS time, ahead-crc.zip by CRC and stores
    const char16_t* Mask;
    const char16_t* Exclusion;
    const std::vector<std::string>& Files;
    Integer Ahead;  // the large entries after the first one opened
  } Cases[] = {{"ahead.zip", u"*", u"", AheadTree, 5},
               {"ahead-crc.zip", u"*", u"", AheadTree, 5},
               // Entries the masks leave out lie between those decrypted ahead.
               {"ahead-crc.zip", u"*.txt", u"", Texts, 2},
               {"ahead.zip", u"*", u"sub/*", NoSub, 2}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(std::string(C.Archive) + " " + UTF8Encode(C.Mask) + " " + UTF8Encode(C.Exclusion));
    TSandbox Box;
    TAheadUnzip U(C.Archive, Box, u"secret");
    U.Z->ExtractFilesEx(C.Mask, C.Exclusion);
    EXPECT_TRUE(U.Failures.empty());
    ExpectTreeFiles(Box, C.Files);
    EXPECT_EQ(U.Prefetched(), C.Ahead);
  }
}

TEST(AbUnzipAhead, APasswordPerEntryIsAskedForAsOnTheSerialRoad) {
  const String Wrong = abtest::RejectedPassword(abtest::TZipImage(AheadBytes("ahead-two.zip")));
  const std::vector<std::string> Tree(AheadTree.begin(), AheadTree.begin() + 6);
  {  // c-text.txt alone has the other password; the entries after it have the first again.
    TSandbox Box;
    TAheadUnzip U("ahead-two.zip", Box, u"secret");
    U.Answer({u"other", u"secret"});
    U.Z->ExtractFiles(u"*");
    EXPECT_TRUE(U.Failures.empty());
    EXPECT_EQ(U.Asked, (std::vector<std::string>{"c-text.txt", "d-small.bin"}));
    ExpectTreeFiles(Box, Tree);
    // c-text.txt's worker found the password wrong; e and f were decrypted
    // ahead again once the first password was back.
    EXPECT_EQ(U.Prefetched(), 3);
  }
  {  // Wrong answers: c-text.txt fails after its retries, and the wrong
     // password it left fails every entry after it the same way.
    TSandbox Box;
    TAheadUnzip U("ahead-two.zip", Box, u"secret");
    U.Answer({Wrong});
    U.Z->ExtractFiles(u"*");
    std::vector<TAheadFailure> Failed;
    std::vector<std::string> Asked;
    for (const char* Name : {"c-text.txt", "d-small.bin", "sub/e-noise.bin", "sub/f-text.txt"}) {
      Failed.push_back({Name, ecZozazeze, AbInvalidPassword});
      Asked.insert(Asked.end(), 3, Name);
    }
    EXPECT_EQ(U.Failures, Failed);
    EXPECT_EQ(U.Asked, Asked);
    ExpectTreeFiles(Box, {"a-small.txt", "b-noise.bin"});
    EXPECT_EQ(U.Prefetched(), 1);
  }
}

TEST(AbUnzipAhead, DamagedDataFailsItsEntryAsOnTheSerialRoad) {
  TSandbox Serial, Ahead;
  const std::vector<TAheadFailure> Want = SerialFailures("ahead-damaged.zip", Serial, u"secret");
  ASSERT_EQ(Want.size(), 2u);
  EXPECT_EQ(Want[0], (TAheadFailure{"b-noise.bin", ecZozazeze, AbZipBadCRC}));
  EXPECT_EQ(Want[1].Name, "c-text.txt");
  TAheadUnzip U("ahead-damaged.zip", Ahead, u"secret");
  U.Z->ExtractFiles(u"*");
  EXPECT_EQ(U.Failures, Want);
  EXPECT_EQ(Ahead.Files(), Serial.Files());
  EXPECT_EQ(U.Prefetched(), 5);
}

TEST(AbUnzipAhead, AnAbortEndsTheRunAndTheArchiveGoesAtOnce) {
  const struct {
    const char* What;
    bool FromItem;  // else from the archive's progress after an entry
    std::vector<TAheadFailure> Failures;
    std::vector<std::string> Files;
  } Cases[] = {{"inside c-text.txt", true, {{"c-text.txt", ecZozazeze, AbUserAbort}}, {"a-small.txt", "b-noise.bin"}},
               {"after b-noise.bin", false, {}, {"a-small.txt", "b-noise.bin"}}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.What);
    TSandbox Box;
    TAheadUnzip U("ahead.zip", Box, u"secret");
    if (C.FromItem)
      U.Z->OnArchiveItemProgress = TAbArchiveItemProgressEvent::Bind(
          [](TObject*, TAbArchiveItem* Item, Byte P, bool& Abort) { Abort = Item->FileName() == u"c-text.txt" && P >= 50; });
    else
      U.Z->OnArchiveProgress = TAbArchiveProgressEvent::Bind([&](TObject*, Byte, bool& Abort) {
        Abort = abtest::Exists(Box.Path(u"b-noise.bin"));
      });
    EXPECT_ANY_THROW(U.Z->ExtractFiles(u"*"));
    EXPECT_EQ(U.Failures, C.Failures);
    ExpectTreeFiles(Box, C.Files);
    // Workers still decrypting the entries after it are stopped and joined.
    U.Z.reset();
  }
}

TEST(AbOsReadAt, ASecondHandleReadsBesideTheFirst) {
  TSandbox Box;
  abtest::WriteText(Box.Path(u"one.bin"), "0123456789");
  abtest::WriteText(Box.Path(u"two.bin"), "0123456789");
  TOwned<TFileStream> One(New<TFileStream>(Box.Path(u"one.bin"), Word(fmOpenRead | fmShareDenyWrite)));
  // Another file of the same bytes is not the same file.
  EXPECT_EQ(AbOsReopenForReading(Box.Path(u"two.bin"), One->Handle()), InvalidFileHandle);
  EXPECT_EQ(AbOsReopenForReading(Box.Path(u"missing.bin"), One->Handle()), InvalidFileHandle);
  const THandle H = AbOsReopenForReading(Box.Path(u"one.bin"), One->Handle());
  ASSERT_NE(H, InvalidFileHandle);
  char First[3] = {};
  One->ReadBuffer(First, 2);
  const struct {
    Int64 Offset;
    Integer Count;
    std::string Read;  // empty with Got -1 or 0
    Integer Got;
  } Cases[] = {{4, 3, "456", 3}, {8, 5, "89", 2}, {10, 4, "", 0}, {0, 0, "", 0}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Offset);
    char Buf[8] = {};
    EXPECT_EQ(AbOsReadAt(H, C.Offset, Buf, C.Count), C.Got);
    EXPECT_EQ(std::string(Buf, size_t(std::max(C.Got, 0))), C.Read);
  }
  // The first handle reads on where it stood.
  char Next[3] = {};
  One->ReadBuffer(Next, 2);
  EXPECT_EQ(std::string(First) + Next, "0123");
  FileClose(H);
}

}  // namespace

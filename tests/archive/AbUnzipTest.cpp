// Zip extraction over archives made by independent tools: passwords and
// their dialogue, methods, damaged entries and headers, progress and abort,
// item tests, and the files it creates; plus the two streams around an
// entry's data.
#include <gtest/gtest.h>

#include "AbExcept.h"
#include "AbExtractFixtures.h"
#include "AbOs.h"
#include "AbSandbox.h"
#include "AbUnzOutStm.h"
#include "AbUnzPrc.h"
#include "AbUnzper.h"

namespace {

using abtest::ExtractFixture;
using abtest::FixtureBytes;
using abtest::TSandbox;

// One recorded item failure. The defaulted equality compares name, class and code, so a test can
// check a whole run with a single comparison of vectors, order included.
struct TFailure {
  std::string Name;
  TAbErrorClass Class;
  Integer Code;
  bool operator==(const TFailure&) const = default;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TFailure. Without it a failed comparison would print raw bytes instead of name and codes.
void PrintTo(const TFailure& F, std::ostream* Os) { *Os << F.Name << " " << F.Class << "/" << F.Code; }

// An unzipper as the installer sets it up, recording item failures.
struct TUnzip {
  // A std::string first argument means a fixture name, a String means a finished path. Only this
  // overload has a default password, so callers with a path pass all three arguments.
  TUnzip(const std::string& Archive, const TSandbox& Box, const String& Password = String())
      : TUnzip(ExtractFixture(Archive), Box, Password) {}
  // SetFileName opens the archive here, so a file that cannot be opened raises out of the
  // constructor.
  TUnzip(const String& ArchivePath, const TSandbox& Box, const String& Password) {
    Z.reset(New<TAbUnZipper>(nullptr));
    Z->SetExtractOptions({eoCreateDirs, eoRestorePath});
    Z->SetFileName(ArchivePath);
    Z->SetBaseDirectory(Box.Root);
    Z->SetPassword(Password);
    // The handler captures this and appends to this object's Failures, so a TUnzip has to stay
    // where it was built while its unzipper can still report.
    Z->OnProcessItemFailure = TAbArchiveItemFailureEvent::Bind(
        [this](TObject*, TAbArchiveItem* Item, TAbProcessType, TAbErrorClass Class, Integer Code) {
          Failures.push_back({UTF8Encode(Item->FileName()), Class, Code});
        });
  }
  TOwned<TAbUnZipper> Z;
  std::vector<TFailure> Failures;
};

// Maps an entry to the fixture holding its original bytes. An entry named "-" was made from
// part0.txt, so Expected("src/", "-") reads src/part0.txt, while "text.txt" reads src/text.txt.
std::string Expected(const std::string& Prefix, const std::string& Entry) {
  return FixtureBytes(Prefix + (Entry == "-" ? "part0.txt" : Entry));
}

// Runs one extraction per archive kind and compares results on disk with the original files. A new
// archive needs its password and the prefix under which its originals lie.
TEST(AbUnzip, ExtractsEveryEntryByteIdentical) {
  const struct {
    const char* Archive;
    const char16_t* Password;
    const char* Originals;
  } Cases[] = {{"zipcrypt.zip", u"secret", "src/"},     // encrypted, checked by DOS time
               {"7zcrypt.zip", u"secret", "src/"},      // encrypted, checked by CRC, stored
               {"plain.zip", u"", "src/"},              // streamed entry with a data descriptor
               {"split.zip", u"secret", "src/"},        // encrypted, split into parts
               {"d64.zip", u"", ""},                    // deflate64
               {"Program.zvr", u"!!ro!!64", ""}};       // the installer's payload
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Archive);
    TSandbox Box;
    TUnzip U(C.Archive, Box, C.Password);
    U.Z->ExtractFiles(u"*");
    EXPECT_TRUE(U.Failures.empty());
    // The list of expected entries comes from the archive's bytes and not from the unzipper, so an
    // entry the unzipper overlooks still shows up here as a missing file.
    for (const auto& E : abtest::RawEntries(abtest::ZipImage(C.Archive))) {
      const String Path = Box.Path(abtest::LibName(E.Name));
      // A trailing slash marks a directory entry, which has no bytes to compare and only has to
      // exist afterwards.
      if (E.Name.back() == '/')
        EXPECT_TRUE(DirectoryExists(Path)) << E.Name;
      else
        EXPECT_EQ(abtest::ReadText(Path), Expected(C.Originals, E.Name)) << E.Name;
    }
  }
}

TEST(AbUnzip, WrongPasswordFailsEachEntryAfterItsRetriesAndWritesNothing) {
  for (const char* Archive : {"zipcrypt.zip", "7zcrypt.zip"}) {
    SCOPED_TRACE(Archive);
    TSandbox Box;
    // An existing target must survive a failed entry: the password has to be turned down before
    // the old file is replaced or emptied.
    abtest::WriteText(Box.Path(u"text.txt"), "keep");
    // The header check of classic zip encryption compares very little data, so a wrong password
    // chosen blindly could pass it by chance. The password therefore has to be picked against this
    // very archive.
    const String Wrong = abtest::RejectedPassword(FixtureBytes(Archive));
    TUnzip U(Archive, Box, Wrong);
    Integer Asked = 0;
    // Counts the questions and leaves P as it came. Clearing P would mean declining, which ends
    // the run with an abort, as the dialogue test shows.
    U.Z->OnNeedPassword = TAbNeedPasswordEvent::Bind([&](TObject*, String&) { ++Asked; });
    U.Z->ExtractFiles(u"*");
    // 7zcrypt.zip has two entries, so its run must record 2 failures and ask 3 * 2 = 6 questions.
    // The retry count starts afresh for each entry.
    const Integer Entries = U.Z->Count();
    ASSERT_EQ(Integer(U.Failures.size()), Entries);
    // F's own name is put into the expected value, so this compares only class and code.
    for (const TFailure& F : U.Failures) EXPECT_EQ(F, (TFailure{F.Name, ecZozazeze, AbInvalidPassword}));
    // Four header checks per entry: the password set, then three answers.
    EXPECT_EQ(Asked, 3 * Entries);
    EXPECT_EQ(abtest::ReadText(Box.Path(u"text.txt")), "keep");
    // Besides the file written above nothing may exist, not even an empty file for an entry whose
    // password failed.
    EXPECT_EQ(Box.Files(), std::vector<std::string>{"text.txt"});
  }
}

TEST(AbUnzip, PasswordDialogue) {
  const std::string Zip = FixtureBytes("7zcrypt.zip");
  const String Wrong = abtest::RejectedPassword(Zip);
  {  // No password: asked for one; a wrong answer, then the right one.
    TSandbox Box;
    TUnzip U("7zcrypt.zip", Box);
    std::vector<String> Answers = {Wrong, u"secret"};
    size_t Asked = 0;
    // The handler hands out the answers in turn. A third question would make at() throw, so the
    // run cannot quietly ask more often than the list allows.
    U.Z->OnNeedPassword = TAbNeedPasswordEvent::Bind([&](TObject*, String& P) { P = Answers.at(Asked++); });
    U.Z->ExtractFiles(u"*");
    EXPECT_TRUE(U.Failures.empty());
    EXPECT_EQ(Asked, 2u);
    // The accepted answer becomes the component's password. That is why two encrypted entries cost
    // only two questions: both fall to the first entry, and the second is opened with what the
    // first one learned.
    EXPECT_EQ(U.Z->Password(), u"secret");
    EXPECT_EQ(Box.Files().size(), 2u);
  }
  {  // The same on a split set, which cannot step back to try again.
    TSandbox Box;
    // The password set here is already wrong, so the first header check fails and the second needs
    // the same encrypted header again, although the set cannot be wound back to it.
    TUnzip U("split.zip", Box, abtest::RejectedPassword(abtest::ZipImage("split.zip")));
    Integer Asked = 0;
    U.Z->OnNeedPassword = TAbNeedPasswordEvent::Bind([&](TObject*, String& P) {
      ++Asked;
      P = u"secret";
    });
    U.Z->ExtractFiles(u"*");
    EXPECT_TRUE(U.Failures.empty());
    // One question serves the whole set, since the right answer is kept for the entries that
    // follow.
    EXPECT_EQ(Asked, 1);
    // Comparing the bytes proves that decryption started over cleanly after the rejected password.
    // Leftover key state would give garbage.
    EXPECT_EQ(abtest::ReadText(Box.Path(u"noise.bin")), FixtureBytes("src/noise.bin"));
  }
  {  // No password and nobody to ask.
    TSandbox Box;
    TUnzip U("7zcrypt.zip", Box);
    // Without a handler a missing password is an ordinary item failure: ExtractFiles does not
    // raise, and the second entry is still tried and recorded.
    U.Z->ExtractFiles(u"*");
    EXPECT_EQ(U.Failures, (std::vector<TFailure>{{"noise.bin", ecZozazeze, AbInvalidPassword},
                                                 {"text.txt", ecZozazeze, AbInvalidPassword}}));
  }
  {  // Declining the dialogue stops the whole extraction.
    TSandbox Box;
    TUnzip U("7zcrypt.zip", Box, Wrong);
    // An empty answer means that the user declined. Unlike a wrong password this is an abort, so
    // it leaves ExtractFiles as an exception.
    U.Z->OnNeedPassword = TAbNeedPasswordEvent::Bind([](TObject*, String& P) { P.clear(); });
    EXPECT_THROW(U.Z->ExtractFiles(u"*"), EAbUserAbort);
    // Only the first entry is recorded, because the abort ends the run before text.txt is tried.
    EXPECT_EQ(U.Failures, (std::vector<TFailure>{{"noise.bin", ecZozazeze, AbUserAbort}}));
    // An abort leaves the archive marked invalid, not idle.
    EXPECT_EQ(U.Z->Status(), asInvalid);
    EXPECT_TRUE(Box.Files().empty());
  }
}

// The compression method has to be checked before the password, or the user would be asked for one
// that cannot help. The handler leaves P alone and only notes that it was called.
TEST(AbUnzip, UnsupportedMethodFailsBeforeAnyPassword) {
  TSandbox Box;
  TUnzip U("aes.zip", Box);
  bool Asked = false;
  U.Z->OnNeedPassword = TAbNeedPasswordEvent::Bind([&](TObject*, String&) { Asked = true; });
  U.Z->ExtractFiles(u"*");
  EXPECT_EQ(U.Failures, (std::vector<TFailure>{{"text.txt", ecZozazeze, AbUnknownCompressionMethod}}));
  EXPECT_FALSE(Asked);
  EXPECT_TRUE(Box.Files().empty());
}

// A damaged entry must cost only itself: one failure is recorded, its partly written file is
// removed and the entries around it come out whole.
TEST(AbUnzip, DamagedEntryFailsAloneAndLeavesNoFile) {
  const struct {
    const char* Archive;
    TFailure Failure;
  } Cases[] = {{"crc.zip", {"part1.txt", ecZozazeze, AbZipBadCRC}},
               {"bad-deflate.zip", {"part1.txt", ecOther, 0}}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Archive);
    TSandbox Box;
    TUnzip U(C.Archive, Box);
    U.Z->ExtractFiles(u"*");
    EXPECT_EQ(U.Failures.size(), 1u);
    // Code 0 in the table means that only the entry's name is compared, as for bad-deflate.zip.
    // The size check above does not stop the test, so the emptiness test is needed before element
    // 0 is read.
    if (!U.Failures.empty() && C.Failure.Code == 0)
      EXPECT_EQ(U.Failures[0].Name, C.Failure.Name);
    else
      EXPECT_EQ(U.Failures, std::vector<TFailure>{C.Failure});
    EXPECT_EQ(Box.Files(), (std::vector<std::string>{"part0.txt", "part2.txt"}));
    // part2.txt comes after the damaged entry, so its bytes show that reading found the next entry
    // again after the failure.
    EXPECT_EQ(abtest::ReadText(Box.Path(u"part2.txt")), FixtureBytes("src/part2.txt"));
  }
}

TEST(AbUnzip, EmptyEntryGetsItsTimeWithoutProgress) {
  TSandbox Box;
  TUnzip U("plain.zip", Box);
  std::map<std::string, std::vector<int>> Progress;
  U.Z->OnArchiveItemProgress = TAbArchiveItemProgressEvent::Bind(
      [&](TObject*, TAbArchiveItem* Item, Byte P, bool&) { Progress[UTF8Encode(Item->FileName())].push_back(P); });
  U.Z->ExtractFiles(u"*");
  // The expected time is taken from the archive's own item, so the test does not depend on a time
  // written down here.
  TAbArchiveItem* Empty = U.Z->Items(U.Z->FindFile(u"empty.txt"));
  TAbOsFileInfo Info;
  ASSERT_TRUE(AbOsGetFileInfo(Box.Path(u"empty.txt"), Info));
  EXPECT_EQ(Info.Size, 0);
  // The DOS date fills the high word and the time the low one: 1 January 2024 is 0x5821, noon is
  // 0x6000, together 0x58216000. The cast comes before the shift to keep it unsigned, since dates
  // from 2044 on set the top bit.
  EXPECT_EQ(Info.DosDateTime, Cardinal(Empty->LastModFileDate()) << 16 | Empty->LastModFileTime());
  // count() is used because operator[] would itself create the key whose absence is being checked.
  EXPECT_EQ(Progress.count("empty.txt"), 0u);
  // Once per whole-percent change, ending with 100.
  const std::vector<int>& Text = Progress["text.txt"];
  // The lookup above yields an empty list if text.txt never reported, so this has to stop the test
  // before back() is called.
  ASSERT_FALSE(Text.empty());
  // Sorted and without equal neighbours means strictly rising: 3, 3, 4 passes the first check and
  // fails the second.
  EXPECT_TRUE(std::is_sorted(Text.begin(), Text.end()) &&
              std::adjacent_find(Text.begin(), Text.end()) == Text.end());
  EXPECT_EQ(Text.back(), 100);
}

// Asks for an abort while the .exe is being written, then checks the three places where it must
// show: the exception, the recorded failure and the files left on disk.
TEST(AbUnzip, AbortFromItemProgressDeletesTheFileAndInvalidatesTheArchive) {
  TSandbox Box;
  TUnzip U("Program.zvr", Box, u"!!ro!!64");
  U.Z->OnArchiveItemProgress = TAbArchiveItemProgressEvent::Bind(
      [](TObject*, TAbArchiveItem* Item, Byte, bool& Abort) { Abort = Item->FileName().ends_with(u".exe"); });
  // The caller hears of the abort itself.
  try {
    U.Z->ExtractFiles(u"*");
    ADD_FAILURE() << "no abort";
  } catch (const EAbUserAbort& E) {
    EXPECT_EQ(E.Message(), u"Process aborted by user");
    EXPECT_EQ(E.ErrorCode, AbUserAbort);
  }
  // The aborted entry is recorded as a failure as well, before the exception reaches the caller.
  EXPECT_EQ(U.Failures, (std::vector<TFailure>{{"RavuzaZO/RAVUZAZO.exe", ecZozazeze, AbUserAbort}}));
  // The readme was finished before the abort and stays. The half-written .exe is deleted, and the
  // entries after it are never started.
  EXPECT_EQ(Box.Files(), std::vector<std::string>{"RavuzaZO/readme.txt"});
  EXPECT_EQ(U.Z->Status(), asInvalid);
}

// plain.zip with one change to text.txt's records.
std::string PatchedPlain(const std::function<void(std::string&, const abtest::TRawEntry&)>& Patch) {
  // Works on a copy of the fixture and returns it, so each case starts from undamaged bytes.
  std::string Zip = FixtureBytes("plain.zip");
  // The offsets in E are read once, before the patch runs. A patch may therefore overwrite bytes
  // in place but must not change the length of the image.
  for (const auto& E : abtest::RawEntries(Zip))
    if (E.Name == "text.txt") Patch(Zip, E);
  return Zip;
}

TEST(AbUnzip, DamagedHeadersFailTheirEntry) {
  using abtest::PutLe;
  const struct {
    const char* What;
    // Gets the image and the entry's offsets: Central is the start of its directory record, Local
    // of its local header. In the directory record the fields lie at +6 (version needed), +10
    // (method) and +24 (uncompressed size). PutLe's last argument is the width in bytes, which
    // must match the field.
    std::function<void(std::string&, const abtest::TRawEntry&)> Patch;
    TFailure Failure;
  } Cases[] = {
      {"version", [](std::string& Z, const auto& E) { PutLe(Z, E.Central + 6, 64, 2); },
       {"text.txt", ecZozazeze, AbZipVersionNeeded}},
      {"local signature", [](std::string& Z, const auto& E) { Z[E.Local] = 'X'; },
       {"text.txt", ecZozazeze, AbErrZipInvalid}},
      {"method", [](std::string& Z, const auto& E) { PutLe(Z, E.Central + 10, 7, 2); },
       {"text.txt", ecZozazeze, AbUnknownCompressionMethod}},
      // More data than the directory says: decoding stops at the stated size.
      {"size", [](std::string& Z, const auto& E) { PutLe(Z, E.Central + 24, 1000, 4); },
       {"text.txt", ecOther, 0}},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.What);
    TSandbox Box;
    abtest::WriteText(Box.Path(u"in.zip"), PatchedPlain(C.Patch));
    // Opening has to succeed for all these cases: the damage shows only when the entry itself is
    // extracted.
    TUnzip U(Box.Path(u"in.zip"), Box, String());
    TOwned<TMemoryStream> Out(New<TMemoryStream>());
    // Failures arrive through the event and not as exceptions, so the checks below run in each
    // case.
    U.Z->ExtractToStream(u"text.txt", Out.get());
    EXPECT_EQ(U.Failures, std::vector<TFailure>{C.Failure});
    // For the "size" case this is the real limit: the directory says 1000 bytes, and the surplus
    // data must not reach the stream. The other cases pass it trivially.
    EXPECT_LE(Out->Size(), 1000);
    // An intact entry is then read through the same open archive. The failure count staying at 1
    // shows that the damage did not spread.
    U.Z->ExtractToStream(u"noise.bin", Out.get());
    EXPECT_EQ(U.Failures.size(), 1u);
  }
}

// A test run ends at the first entry that fails.
TEST(AbUnzip, TestingItems) {
  const struct {
    const char* What;
    // The whole image. The third one flips a single bit in the local header's time, at offset 10,
    // and leaves the data intact, so only a comparison with the directory's copy of the time can
    // notice it.
    std::string Zip;
    Integer Code;  // of the exception, -1: none
  } Cases[] = {
      {"plain with a streamed entry", FixtureBytes("plain.zip"), -1},
      {"damaged data", FixtureBytes("crc.zip"), AbZipBadCRC},
      {"local header time", PatchedPlain([](std::string& Z, const auto& E) { Z[E.Local + 10] ^= 2; }),
       AbInvalidLFH},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.What);
    TSandbox Box;
    abtest::WriteText(Box.Path(u"in.zip"), C.Zip);
    // No failure handler is set and none is needed: unlike extraction, testing raises the error to
    // the caller, and its code is read from the exception.
    TOwned<TAbUnZipper> Z(New<TAbUnZipper>(nullptr));
    Z->SetFileName(Box.Path(u"in.zip"));
    // Only tagged items are tested. Without this call the damaged archives would pass unnoticed.
    Z->TagItems(u"*");
    Integer Code = -1;
    try {
      Z->TestTaggedItems();
    } catch (const EAbException& E) {
      Code = E.ErrorCode;
    }
    EXPECT_EQ(Code, C.Code);
  }
}

TEST(AbUnzip, ReplacesAReadOnlyTarget) {
  TSandbox Box;
  const String Target = Box.Path(u"text.txt");
  abtest::WriteText(Target, "old");
  // The old file is made read-only after it is written. Extraction has to get past the attribute
  // and replace the content without recording a failure.
  AbOsSetFileAttr(Target, AbFaReadOnly);
  TUnzip U("plain.zip", Box);
  U.Z->ExtractFiles(u"text.txt");
  EXPECT_TRUE(U.Failures.empty());
  EXPECT_EQ(abtest::ReadText(Target), FixtureBytes("src/text.txt"));
}

#ifndef _WIN32
TEST(AbUnzip, DoesNotWriteThroughALinkAtTheTarget) {
  TSandbox Box;
  abtest::WriteText(Box.Path(u"victim"), "keep");
  AbCreateDirectory(Box.Path(u"out"));
  // The link sits exactly where the entry is to be written and points to a file outside the out
  // directory. Simply opening the target for writing would overwrite that file.
  std::filesystem::create_symlink(abtest::Native(Box.Path(u"victim")), abtest::Native(Box.Path(u"out\\text.txt")));
  TUnzip U("plain.zip", Box);
  U.Z->ExtractAt(U.Z->FindFile(u"text.txt"), Box.Path(u"out\\text.txt"));
  // The entry is refused with its own code, so a caller can tell a link at the target from an
  // ordinary write error.
  EXPECT_EQ(U.Failures, (std::vector<TFailure>{{"text.txt", ecZozazeze, AbLinkOnDisk}}));
  EXPECT_EQ(abtest::ReadText(Box.Path(u"victim")), "keep");
}
#endif

// A null stream is reported as a failure of the item, through the same event as damaged data, and
// does not raise.
TEST(AbUnzip, NilOutputStreamIsABadStream) {
  TSandbox Box;
  TUnzip U("plain.zip", Box);
  U.Z->ExtractToStream(u"text.txt", nullptr);
  EXPECT_EQ(U.Failures, (std::vector<TFailure>{{"text.txt", ecZozazeze, AbBadStreamType}}));
}

// ---------------------------------------------------------------------------
// The streams around one entry

TEST(AbUnzipSubsetStream, IsAClampedReadOnlyWindow) {
  // The window starts where the base stream stands when it is built. From position 2 with length 5
  // it covers bytes 2 to 6, "23456", and its own positions run from 0 to 5.
  TOwned<TMemoryStream> Base(New<TMemoryStream>());
  Base->WriteBuffer("0123456789", 10);
  Base->SetPosition(2);
  TOwned<TAbUnzipSubsetStream> S(New<TAbUnzipSubsetStream>(Base.get(), Int64(5)));
  char Buf[10] = {};
  // A read past the end is cut short: ten bytes asked for, five delivered, then 0 at the end.
  EXPECT_EQ(S->Read(Buf, 10), 5);
  EXPECT_EQ(std::string(Buf, 5), "23456");
  EXPECT_EQ(S->Read(Buf, 10), 0);
  // Seeks are clamped to the window: 5 - 2 = 3, then 3 - 10 becomes 0, and 99 becomes 5.
  EXPECT_EQ(S->Seek(-2, soEnd), 3);
  EXPECT_EQ(S->Seek(-10, soCurrent), 0);
  EXPECT_EQ(S->Seek(99, soBeginning), 5);
  // The base stream follows only when the window reads again.
  EXPECT_EQ(S->Seek(1, soBeginning), 1);
  // The base still stands at 2 + 5 = 7, where the reading ended, whatever the seeks did. The next
  // read first moves it to 2 + 1 = 3, which gives "34".
  EXPECT_EQ(Base->Position(), 7);
  EXPECT_EQ(S->Read(Buf, 2), 2);
  EXPECT_EQ(std::string(Buf, 2), "34");
  try {
    S->Write("x", 1);
    ADD_FAILURE();
  } catch (const EAbException& E) {
    EXPECT_EQ(E.Message(), u"TAbUnzipSubsetStream.Write not supported");
  }
}

// Takes at most Room bytes per write.
class TShortStream : public TMemoryStream {
  NV_CLASS(TShortStream, TMemoryStream)
 public:
  // Passes on a smaller count and returns what was really written, the way a nearly full disk
  // would answer, without raising.
  Integer Write(const void* Buffer, Integer Count) override {
    return inherited::Write(Buffer, std::min(Count, Room));
  }
  // A limit for each single write, not a total. The default is far above the sizes used here, so
  // nothing is cut until a test lowers it.
  Integer Room = 1 << 30;
};

TEST(AbUnzipOutputStream, ChecksumsReportsAndKeepsToTheEntrySize) {
  std::string Data(1000, 'a');
  // Multiplying by 7 and keeping the low byte runs through all 256 values before repeating, so
  // lost or swapped bytes change the checksum. A constant fill would hide a swap.
  for (size_t I = 0; I < Data.size(); ++I) Data[I] = char(I * 7);
  TOwned<TShortStream> Dest(New<TShortStream>());
  TOwned<TAbUnzipOutputStream> Out(New<TAbUnzipOutputStream>(Dest.get()));
  // Has to be set before the first write, since both the percentages and the upper limit are
  // worked out from it.
  Out->SetUncompressedSize(Int64(Data.size()));
  std::vector<int> Steps;
  Out->OnProgress = TAbProgressEvent::Bind([&](Byte P, bool&) { Steps.push_back(P); });
  // Three bytes at a time make 333 full writes and a last one of a single byte, which the min()
  // cuts to fit.
  for (size_t I = 0; I < Data.size(); I += 3) Out->WriteBuffer(Data.data() + I, Integer(std::min<size_t>(3, Data.size() - I)));
  EXPECT_EQ(Out->CRC32(), AbCRC32Of(Data.data(), Int64(Data.size())));
  // A write adds 0.3 percent, so no whole percent is skipped and most writes report nothing: 334
  // writes give the 100 steps from 1 to 100.
  EXPECT_EQ(Steps.size(), 100u);
  EXPECT_EQ(Steps.back(), 100);
  // Past the entry's size: refused, nothing reaches the destination.
  EXPECT_THROW(Out->Write("x", 1), EAbZipBadCRC);
  // The refused byte must not have been passed on before the check, so the destination still holds
  // 1000 bytes.
  EXPECT_EQ(Dest->Size(), Int64(Data.size()));
  EXPECT_THROW(Out->Read(nullptr, 0), EAbException);
}

TEST(AbUnzipOutputStream, ShortWriteAndAbortRaise) {
  TOwned<TShortStream> Dest(New<TShortStream>());
  Dest->Room = 2;
  TOwned<TAbUnzipOutputStream> Out(New<TAbUnzipOutputStream>(Dest.get()));
  Out->SetUncompressedSize(10);
  // Four bytes are offered and two taken. The short count has to become an exception, or the file
  // would miss data without anyone noticing.
  EXPECT_THROW(Out->Write("abcd", 4), EWriteError);
  // With enough room again the abort is the only reason left for the next write to fail.
  Dest->Room = 100;
  Out->OnProgress = TAbProgressEvent::Bind([](Byte, bool& Abort) { Abort = true; });
  // Two of ten bytes are 20 percent, so this write is sure to cause a progress report, and the
  // handler's Abort turns into the exception.
  EXPECT_THROW(Out->Write("ef", 2), EAbUserAbort);
}

}  // namespace

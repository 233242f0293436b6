// Shared utilities: names and masks, wildcard matching, searches, folders,
// temporary files, times, attributes, CRC-32 and percentages.
#include <gtest/gtest.h>

#include <random>

#include "AbExcept.h"
#include "AbOs.h"
#include "AbSandbox.h"
#include "AbUtils.h"
#include "Framework.h"

#ifndef _WIN32
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#endif

namespace {

using abtest::TSandbox;

// The bulk AbUpdateCRC must leave the same raw register as a loop over AbUpdateCRC32. Both start
// from the same nonzero value, so a bulk path that ignored the CRC carried in would show up here.
TEST(AbUtilsCrc, KnownValuesAndBulkPathAgreeWithBytewise) {
  EXPECT_EQ(AbCrc32Table[1], 0x77073096u);
  EXPECT_EQ(AbCRC32Of(TBytes{'a', 'b', 'c'}), 0x352441C2u);
  // The explicit length keeps the literal's terminating zero out of the sum; with it, ten bytes
  // would be hashed and the well-known CRC-32 check value would not come out.
  EXPECT_EQ(AbCRC32Of("123456789", 9), 0xCBF43926u);
  EXPECT_EQ(AbCRC32Of(TBytes{}), 0u);
  // A fixed seed makes the data the same on each run, so a length that fails will fail again.
  std::mt19937 Rng(7);
  TBytes Data(5000);
  for (Byte& B : Data) B = Byte(Rng());
  // Both widths of the folding path: lengths around their step sizes and
  // their 16-byte tails.
  for (bool Wide : {true, false}) {
    AbCrcUseWideFolding(Wide);
    for (size_t Len : {1, 7, 8, 9, 63, 258, 272, 385, 1000, 4097, 5000}) {
      Cardinal Bulk = 0x12345678u, Slow = 0x12345678u;
      // Both sides cover Len - 1 bytes from index 1. Len 1 therefore passes zero bytes, which must
      // leave the register unchanged, and Len 5000 ends exactly at the last byte of Data.
      AbUpdateCRC(Bulk, Data.data() + 1, Int64(Len) - 1);  // unaligned start
      for (size_t I = 1; I < Len; ++I) Slow = AbUpdateCRC32(Data[I], Slow);
      EXPECT_EQ(Bulk, Slow) << Len << (Wide ? " wide" : " narrow");
    }
  }
  // The loop ends with wide folding off, and the switch outlives this test, so it is turned on
  // again for the tests that run later.
  AbCrcUseWideFolding(true);
}

// Results are cut, not rounded: 2 of 3 is 66.67 and gives 66. A total of zero or less gives 0
// instead of a division, and 7 of 3, which would be 233, is capped at 100.
TEST(AbUtils, Percentage) {
  EXPECT_EQ(AbPercentage(3, 3), 100);
  EXPECT_EQ(AbPercentage(1, 3), 33);
  EXPECT_EQ(AbPercentage(2, 3), 66);
  EXPECT_EQ(AbPercentage(5, 0), 0);
  EXPECT_EQ(AbPercentage(5, -1), 0);
  EXPECT_EQ(AbPercentage(7, 3), 100);
  // INT64_MAX is odd, so its half is cut down and the share lies just under 50, giving 49.
  // Multiplying by 100 first would not fit in 64 bits.
  EXPECT_EQ(AbPercentage(INT64_MAX / 2, INT64_MAX), 49);  // no 64-bit overflow
}

TEST(AbUtils, PathTypesAndParsing) {
  // A drive letter counts as absolute even with no delimiter after the colon, while a single
  // leading backslash does not.
  EXPECT_EQ(AbGetPathType(u"C:x"), ptAbsolute);
  EXPECT_EQ(AbGetPathType(u"\\\\srv\\share"), ptAbsolute);
  EXPECT_EQ(AbGetPathType(u"a/b"), ptRelative);
  EXPECT_EQ(AbGetPathType(u"\\a"), ptRelative);
  EXPECT_EQ(AbGetPathType(u"a.txt"), ptNone);

  // The drive or share comes without a trailing delimiter, and the path keeps its trailing one but
  // loses the leading one. Joining the three parts therefore doesn't restore the input: "C:",
  // "dir\" and "f.txt" lack the backslash after the colon. Forward slashes come back as
  // backslashes.
  struct {
    const char16_t *Given, *Drive, *Path, *Name;
  } Cases[] = {
      {u"C:\\dir\\f.txt", u"C:", u"dir\\", u"f.txt"},
      {u"C:/dir/sub/f.txt", u"C:", u"dir\\sub\\", u"f.txt"},
      {u"dir\\f.txt", u"", u"dir\\", u"f.txt"},
      {u"f.txt", u"", u"", u"f.txt"},
      {u"\\\\srv\\share\\dir\\f.txt", u"\\\\srv\\share", u"dir\\", u"f.txt"},
  };
  for (auto& C : Cases) {
    // Drive starts filled so that the cases without a drive prove the call clears it rather than
    // leaving the caller's old value.
    String Drive = u"junk", Path, Name;
    AbParseFileName(C.Given, Drive, Path, Name);
    EXPECT_EQ(Drive, C.Drive) << UTF8Encode(C.Given);
    EXPECT_EQ(Path, C.Path) << UTF8Encode(C.Given);
    EXPECT_EQ(Name, C.Name) << UTF8Encode(C.Given);
  }

  String S = u"C:\\dir\\f.txt";
  AbStripDrive(S);
  EXPECT_EQ(S, u"dir\\f.txt");
  // Only the leading ".." steps go; the one after "a" stays, so the result is not a fully resolved
  // path.
  S = u"..\\..\\a\\..\\b";
  AbStripDots(S);
  EXPECT_EQ(S, u"a\\..\\b");
  S = u"a\\b\\c";
  AbFixName(S);
  EXPECT_EQ(S, u"a/b/c");
  AbUnfixName(S);
  EXPECT_EQ(S, u"a\\b\\c");
  // The result is the number of characters before the nth slash: the second slash is character 5,
  // giving 4, the length of "a\bc". With fewer slashes than asked for, it is the whole length,
  // here 6.
  EXPECT_EQ(AbFindNthSlash(u"a\\bc\\d", 2), 4);
  EXPECT_EQ(AbFindNthSlash(u"a\\bc\\d", 3), 6);

  // The delimiter at the end adds no empty fourth part.
  TOwned<TStringList> Parts(New<TStringList>());
  AbParsePath(u"a\\bc\\d\\", Parts.get());
  ASSERT_EQ(Parts->Count(), 3);
  EXPECT_EQ(Parts->Strings(1), u"bc");
  EXPECT_EQ(Parts->Strings(2), u"d");
}

TEST(AbUtils, PatternMatch) {
  // The whole name must be used up, so "*.TXT" refuses "A.TXT2". "*.*" also takes names without a
  // dot, even the empty one, while "?" needs exactly one character. "ABCBC" against "*BC" makes
  // the star move on after the first "BC" fails to reach the end. Case counts at this level.
  struct {
    const char16_t *Source, *Pattern;
    bool Match;
  } Cases[] = {
      {u"READ.ME", u"R*.?E", true},   {u"NOEXT", u"*.*", true},       {u"A.TXT2", u"*.TXT", false},
      {u"A.TXT", u"*.TXT", true},     {u"", u"", true},               {u"", u"*", true},
      {u"A", u"", false},             {u"A", u"?", true},             {u"AB", u"?", false},
      {u"A", u"??", false},           {u"ABCBC", u"*BC", true},       {u"ABC", u"A*C", true},
      {u"AB", u"A*?", true},          {u"A", u"A*", true},            {u"abc", u"ABC", false},
      {u"AXBXC", u"A*B*C", true},     {u"AXBX", u"A*B*C", false},     {u"X.Y.Z", u"*.Z", true},
      {u"", u"*.*", true},            {u"", u"?", false},             {u"", u"*A", false},
  };
  for (auto& C : Cases)
    EXPECT_EQ(AbPatternMatch(C.Source, 1, C.Pattern, 1), C.Match)
        << UTF8Encode(C.Source) << " ~ " << UTF8Encode(C.Pattern);
  // From inner positions.
  EXPECT_TRUE(AbPatternMatch(u"XREAD.ME", 2, u"R*.?E", 1));
  // Positions count from 1, so 3 is just past the end of "AB": nothing is left, and an empty
  // pattern matches that.
  EXPECT_TRUE(AbPatternMatch(u"AB", 3, u"", 1));
  // Many stars against a long name that almost matches stay fast.
  EXPECT_FALSE(AbPatternMatch(String(5000, u'A'), 1, u"*A*A*A*A*A*A*A*B", 1));
}

// A mask without a folder matches the name in whatever folder it lies; a mask with one must match
// the folder too. Unlike AbPatternMatch, case is ignored in both.
TEST(AbUtils, FileMatchIgnoresCaseAndChecksFolders) {
  EXPECT_TRUE(AbFileMatch(u"docs\\ReadMe.txt", u"*.TXT"));
  EXPECT_TRUE(AbFileMatch(u"docs\\ReadMe.txt", u"DOCS\\r*"));
  EXPECT_FALSE(AbFileMatch(u"other\\ReadMe.txt", u"docs\\*"));
  EXPECT_FALSE(AbFileMatch(u"ReadMe.txt", u"*.ini"));
  // Blanks around a mask are trimmed and empty pieces dropped, so the doubled and the final
  // semicolon add nothing to the list.
  auto Masks = AbSplitMasks(u" *.txt ;; *.ini;");
  ASSERT_EQ(Masks.size(), 2u);
  EXPECT_EQ(Masks[0], u"*.txt");
  EXPECT_EQ(Masks[1], u"*.ini");
}

// The date packs years since 1980 from bit 9, the month from bit 5 and the day below; the time
// packs hours from bit 11, minutes from bit 5 and seconds halved. So 40 means 2020 and 15 means 30
// seconds.
TEST(AbUtils, DosDatesConvertBothWaysAndRejectInvalidStamps) {
  // 2020-02-29 13:45:30
  Word Date = Word((40 << 9) | (2 << 5) | 29), Time = Word((13 << 11) | (45 << 5) | 15);
  TDateTime DT = AbDosFileDateToDateTime(Date, Time);
  EXPECT_DOUBLE_EQ(DT, EncodeDate(2020, 2, 29) + EncodeTime(13, 45, 30, 0));
  EXPECT_EQ(AbDateTimeToDosFileDate(DT), Cardinal(Date) << 16 | Time);
  // The fields have room for values no calendar or clock has: four bits hold month 13, five bits
  // hold 31 double seconds. Such stamps give 0.0 rather than rolling over into the next month or
  // minute.
  EXPECT_EQ(AbDosFileDateToDateTime(Word((40 << 9) | (13 << 5) | 1), 0), 0.0);  // month 13
  EXPECT_EQ(AbDosFileDateToDateTime(Date, Word(31)), 0.0);                     // 62 seconds
  EXPECT_EQ(AbDosFileDateToDateTime(0, 0), 0.0);                               // day 0
  // DOS years start at 1980, so the last day of 1979 has no stamp and yields 0.
  EXPECT_EQ(AbDateTimeToDosFileDate(EncodeDate(1979, 12, 31)), 0u);
}

TEST(AbUtils, Attributes) {
  EXPECT_EQ(AbDOS2UnixFileAttributes(0), 0644u);
  EXPECT_EQ(AbDOS2UnixFileAttributes(AbFaReadOnly), 0444u);
  EXPECT_EQ(AbDOS2UnixFileAttributes(AbFaDirectory), 0x4000u | 0755u);
  // The bits above the permissions choose the kind: 0x4000 gives a directory, 0xA000 and 0x1000
  // give AbFaSysFile. With 0x8000 the write permission decides: 0644 gives 0 and 0444 gives
  // read-only.
  EXPECT_EQ(AbUnix2DosFileAttributes(0x8000 | 0644), 0u);
  EXPECT_EQ(AbUnix2DosFileAttributes(0x8000 | 0444), Cardinal(AbFaReadOnly));
  EXPECT_EQ(AbUnix2DosFileAttributes(0x4000 | 0755), Cardinal(AbFaDirectory));
  EXPECT_EQ(AbUnix2DosFileAttributes(0xA000 | 0777), Cardinal(AbFaSysFile));
  EXPECT_EQ(AbUnix2DosFileAttributes(0x1000 | 0644), Cardinal(AbFaSysFile));
}

#ifndef _WIN32
// Pins the process's zone for one test.
class TZone {
 public:
  explicit TZone(const char* Tz) {
    const char* Old = getenv("TZ");
    FHad = Old != nullptr;
    // The value is copied before setenv runs, because the pointer from getenv may not stay valid
    // once the environment changes.
    if (FHad) FOld = Old;
    setenv("TZ", Tz, 1);
    tzset();
  }
  // The C library keeps the zone it last read, so tzset must follow the restored variable or later
  // tests would still see this one's zone.
  ~TZone() {
    if (FHad)
      setenv("TZ", FOld.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  // Tells a TZ that was set but empty from one that was not set at all; FOld is empty in both
  // cases.
  bool FHad = false;
  std::string FOld;
};

TEST(AbUtilsTime, OffsetFromUtcFollowsTheZone) {
  {
    // In a POSIX zone string the number is what must be added to local time to reach UTC, so zones
    // west of it are positive: "EST5" gives 18000 seconds and "CET-1" gives -3600. Neither names a
    // summer time, so the offset holds all year.
    TZone Z("EST5");
    EXPECT_EQ(AbOffsetFromUTC(), 5 * 3600);
    // 2023-11-14 22:13:20 UTC is 17:13:20 local.
    TDateTime Local = AbUnixTimeToLocalDateTime(1700000000);
    // The tolerance is in days: 1e-9 is under a tenth of a millisecond.
    EXPECT_NEAR(Local, EncodeDate(2023, 11, 14) + EncodeTime(17, 13, 20, 0), 1e-9);
    EXPECT_EQ(AbLocalDateTimeToUnixTime(Local), 1700000000);
  }
  {
    TZone Z("CET-1");
    EXPECT_EQ(AbOffsetFromUTC(), -3600);
  }
  {
    TZone Z("UTC0");
    EXPECT_EQ(AbUnixTimeToLocalDateTime(0), Unix0Date);
    EXPECT_EQ(AbLocalDateTimeToUnixTime(EncodeDate(1960, 1, 1)), 0);  // days before 1970 count 0
  }
}

// A file's time is the local time of the zone it is set in, also when the
// same time was set just before in another zone.
TEST(AbUtilsTime, AFileTimeFollowsTheZoneItIsSetIn) {
  TSandbox Box;
  const String File = Box.Path(u"f.txt");
  abtest::WriteText(File, "x");
  // The date fills the high word and the time the low one, so the year, 41 after 1980, starts at
  // bit 25 and the hour at bit 11.
  const Cardinal Noon = Cardinal(41) << 25 | 6u << 21 | 1u << 16 | 12u << 11;  // 2021-06-01 12:00:00
  // The zone lasts for one call. Reading st_mtime inside it is no matter, since that counts
  // seconds from the epoch in UTC whatever the zone.
  auto SetIn = [&](const char* Tz) {
    TZone Z(Tz);
    EXPECT_TRUE(AbOsSetFileDosTime(File, Noon));
    struct stat St;
    EXPECT_EQ(stat(abtest::Native(File).c_str(), &St), 0);
    return St.st_mtime;
  };
  const time_t InUtc = SetIn("UTC0");
  // Noon in EST5 is 17:00 UTC, so the same stamp lands 18000 seconds later.
  EXPECT_EQ(SetIn("EST5") - InUtc, 5 * 3600);
  EXPECT_EQ(SetIn("UTC0"), InUtc);
}
#else
// The zone is the machine's own here, so no fixed offset can be expected, just whole minutes and a
// conversion that undoes itself.
TEST(AbUtilsTime, OffsetFromUtcRoundTrips) {
  Integer Offset = AbOffsetFromUTC();
  EXPECT_EQ(Offset % 60, 0);
  EXPECT_EQ(AbLocalDateTimeToUnixTime(AbUnixTimeToLocalDateTime(1700000000)), 1700000000);
}
#endif

TEST(AbUtilsFiles, CreateDirectoryMakesEveryParent) {
  TSandbox Box;
  String Deep = Box.Path(u"a\\b\\c");
  AbCreateDirectory(Deep);
  EXPECT_TRUE(DirectoryExists(Deep));
  AbCreateDirectory(Deep + u"\\");  // existing: nothing to do
  abtest::WriteText(Box.Path(u"file"), "x");
  try {
    // A plain file already has the parent's name, so the folder cannot be made. The error must
    // carry a nonzero code for the caller to report.
    AbCreateDirectory(Box.Path(u"file\\sub"));
    FAIL() << "no error for a folder under a file";
  } catch (const EInOutError& E) {
    EXPECT_NE(E.ErrorCode, 0);
  }
}

TEST(AbUtilsFiles, FindFilesByMaskListAndRecursion) {
  TSandbox Box;
  AbCreateDirectory(Box.Path(u"sub\\deeper"));
  for (const char16_t* F : {u"a.txt", u"b.TXT", u"c.ini", u"sub\\d.txt", u"sub\\deeper\\e.txt"})
    abtest::WriteText(Box.Path(F), "x");
  // The system lists a folder in no promised order, so the names are sorted before Text joins
  // them, each followed by CR LF.
  auto Find = [&](const String& Mask, Integer Attr, bool Recurse) {
    TOwned<TStringList> L(New<TStringList>());
    AbFindFilesEx(Mask, Attr, L.get(), Recurse);
    L->Sort();
    return L->Text();
  };
  String R = Box.Root + u"\\";
  EXPECT_EQ(Find(R + u"*.txt", 0, false), R + u"a.txt\r\n" + R + u"b.TXT\r\n");
  // Each mask in the list carries its own folder; the second one is not looked up relative to the
  // first.
  EXPECT_EQ(Find(R + u"*.txt;" + R + u"*.ini", 0, false),
            R + u"a.txt\r\n" + R + u"b.TXT\r\n" + R + u"c.ini\r\n");
  EXPECT_EQ(Find(R + u"*.txt", 0, true), R + u"a.txt\r\n" + R + u"b.TXT\r\n" + R + u"sub\\d.txt\r\n" + R +
                                             u"sub\\deeper\\e.txt\r\n");
  // Folders come only when asked for, with a trailing delimiter.
  EXPECT_EQ(Find(R + u"s*", 0, false), u"");
  EXPECT_EQ(Find(R + u"s*", AbFaDirectory, false), R + u"sub\\\r\n");
  // A folder that does not exist gives an empty list, not an exception.
  EXPECT_EQ(Find(R + u"missing\\*.*", AbFaAnyFile, false), u"");
}

TEST(AbUtilsFiles, ShortFileSpecOfExistingAndMissingPaths) {
  TSandbox Box;
  AbCreateDirectory(Box.Path(u"folder"));
  abtest::WriteText(Box.Path(u"folder\\name.txt"), "x");
  String Short = AbGetShortFileSpec(Box.Path(u"folder\\name.txt"));
  EXPECT_TRUE(FileExists(Short)) << UTF8Encode(Short);
  // "name.txt" is short already, so just its case may differ. The folders before it may be
  // shortened, which is why the whole path is checked by existence alone.
  EXPECT_EQ(UpperCase(ExtractFileName(Short)), u"NAME.TXT");
  try {
    // A missing folder and a missing file are told apart: here the message names the path and the
    // code is 0, while below a good folder without the file raises EAbFileNotFound.
    AbGetShortFileSpec(Box.Path(u"nofolder\\name.txt"));
    FAIL();
  } catch (const EAbException& E) {
    EXPECT_EQ(E.Message(), u"Path not found");
    EXPECT_EQ(E.ErrorCode, 0);
  }
  EXPECT_THROW(AbGetShortFileSpec(Box.Path(u"folder\\none.txt")), EAbFileNotFound);
}

TEST(AbUtilsFiles, TempFilesUseTheVmsPrefix) {
  TSandbox Box;
  // With false the name is formed but no file is made, so nothing reserves it. AbCreateTempFile
  // does make the file, which is why two calls in a row return different names.
  String Formed = AbGetTempFile(Box.Root, false);
  EXPECT_EQ(UpperCase(Formed), UpperCase(Box.Path(u"VMS1.tmp")));
  EXPECT_FALSE(FileExists(Formed));
  String A = AbCreateTempFile(Box.Root), B = AbCreateTempFile(Box.Root);
  EXPECT_NE(A, B);
  EXPECT_TRUE(FileExists(A));
  EXPECT_TRUE(FileExists(B));
  EXPECT_TRUE(StartsText(Box.Path(u"VMS"), A));
  // A folder that does not exist falls back to the temporary folder.
  String Fallback = AbGetTempFile(Box.Path(u"missing"), false);
  EXPECT_TRUE(StartsText(AbGetTempDirectory(), Fallback));
}

TEST(AbUtilsFiles, TimesSizesAndAttributesOfFiles) {
  TSandbox Box;
  String F = Box.Path(u"t.bin");
  abtest::WriteText(F, "12345");
  TAbAttrExRec Rec;
  ASSERT_TRUE(AbFileGetAttrEx(F, Rec));
  EXPECT_EQ(Rec.Size, 5);
  EXPECT_EQ(Rec.Attr & AbFaDirectory, 0);
  EXPECT_EQ(Rec.Mode, 0644u);
  EXPECT_EQ(AbFileGetSize(F), 5);
  EXPECT_EQ(AbFileGetSize(Box.Path(u"none")), -1);
  EXPECT_FALSE(AbFileGetAttrEx(Box.Path(u"none"), Rec));
  // A failed lookup overwrites what the earlier success left in Rec. Attr is then -1, with every
  // bit set, so test the result before testing a flag.
  EXPECT_EQ(Rec.Size, -1);
  EXPECT_EQ(Rec.Attr, -1);

  // The seconds are even because the time passes through a DOS stamp, which holds steps of two
  // seconds; 43 would not come back exactly.
  TDateTime When = EncodeDate(2011, 6, 15) + EncodeTime(8, 30, 42, 0);
  ASSERT_TRUE(AbSetFileTime(F, When));
  EXPECT_NEAR(AbGetFileTime(F), When, 1e-9);
  // A value without a DOS form leaves the file alone.
  EXPECT_FALSE(AbSetFileTime(F, EncodeDate(1970, 1, 1)));
  EXPECT_NEAR(AbGetFileTime(F), When, 1e-9);

  EXPECT_EQ(AbSetFileAttr(F, AbFaReadOnly), 0);
  ASSERT_TRUE(AbFileGetAttrEx(F, Rec));
  EXPECT_NE(Rec.Attr & AbFaReadOnly, 0);
  EXPECT_EQ(Rec.Mode, 0444u);
  EXPECT_EQ(AbSetFileAttr(F, 0), 0);
  ASSERT_TRUE(AbFileGetAttrEx(F, Rec));
  EXPECT_EQ(Rec.Attr & AbFaReadOnly, 0);
  EXPECT_NE(AbSetFileAttr(Box.Path(u"none"), 0), 0);
}

TEST(AbUtilsFiles, ReplaceFileTakesTheNameAndItsPermissions) {
  TSandbox Box;
  const String Old = Box.Path(u"archive.zip"), Temp = Box.Path(u"new.tmp");
  abtest::WriteText(Old, "old");
  abtest::WriteText(Temp, "new");
#ifdef _WIN32
  ASSERT_EQ(AbSetFileAttr(Old, AbFaHidden), 0);
#else
  // Permissions unlike those a new file usually gets show that the result keeps the old file's,
  // not the temporary one's.
  std::filesystem::permissions(abtest::Native(Old), std::filesystem::perms(0600));
#endif
  ASSERT_TRUE(AbOsReplaceFile(Temp, Old));
  EXPECT_EQ(abtest::ReadText(Old), "new");
  EXPECT_FALSE(FileExists(Temp));
#ifdef _WIN32
  TAbOsFileInfo Info;
  ASSERT_TRUE(AbOsGetFileInfo(Old, Info));
  EXPECT_NE(Info.Attr & AbFaHidden, 0);
#else
  EXPECT_EQ(std::filesystem::status(abtest::Native(Old)).permissions(), std::filesystem::perms(0600));
#endif
  // Without a file of that name it is a plain move.
  abtest::WriteText(Temp, "first");
  ASSERT_TRUE(AbOsReplaceFile(Temp, Box.Path(u"first.zip")));
  EXPECT_EQ(abtest::ReadText(Box.Path(u"first.zip")), "first");
  // A failed replace leaves the file and reports why.
  EXPECT_FALSE(AbOsReplaceFile(Box.Path(u"missing.tmp"), Old));
  // Read straight after the failed call, since a later system call may replace the error.
  EXPECT_NE(GetLastOSError(), 0);
  EXPECT_EQ(abtest::ReadText(Old), "new");
}

TEST(AbUtilsFiles, DrivesAndFreeSpace) {
  TSandbox Box;
  // x.zip is never created: the path alone is enough to find the drive.
  EXPECT_GT(AbGetDriveFreeSpace(Box.Path(u"x.zip")), 0);
  EXPECT_FALSE(AbDriveIsRemovable(Box.Path(u"x.zip")));
#ifdef _WIN32
  EXPECT_EQ(AbDrive(u"c:\\x"), u'C');
#else
  EXPECT_EQ(AbDrive(u"\\x"), u'A');
#endif
}

#ifndef _WIN32
// The POSIX layer keeps labels per process, so the label text can be read back.
TEST(AbUtilsFiles, SpanVolumeLabel) {
  // The number is padded to three digits, so disk 12 reads "012".
  EXPECT_EQ(AbSetSpanVolumeLabel(u'Q', 12), 0u);
  EXPECT_EQ(AbOsGetVolumeLabel(u"Q:\\"), u"PKBACK# 012");
  // Labels hold 11 characters: of the 16 letters, A to K remain, and the call still returns 0.
  EXPECT_EQ(AbWriteVolumeLabel(u"ABCDEFGHIJKLMNOP", u'Q'), 0u);
  EXPECT_EQ(AbOsGetVolumeLabel(u"Q:\\"), u"ABCDEFGHIJK");
}
#endif

}  // namespace

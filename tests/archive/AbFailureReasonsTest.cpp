// Every failed entry carries its reason, through the unzipper as the
// installer drives it: a disk that fills up is the system's own error (the
// room seam on both platforms, and natively a real full volume and a real
// file size limit in a child process), an archive cut short or damaged is
// its type's own error; and the file that stood at the name stays, with no
// other name left beside it.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <functional>

#include "AbOsPlatform.h"
#include "AbTarFixtures.h"
#include "AbUnzper.h"

namespace {

using namespace abtest;

// Extracted files take at most Room bytes while it lives.
struct TRoomSeam {
  explicit TRoomSeam(Int64 Room) { AbOsSeams().FileRoom = Room; }
  ~TRoomSeam() { AbOsSeams().FileRoom = -1; }
  TRoomSeam(const TRoomSeam&) = delete;
  TRoomSeam& operator=(const TRoomSeam&) = delete;
};

struct TReasonCase {
  const char* What;
  const char* Set;
  const char* Archive;
  bool Tar;            // a compressed tar, extracted as its entries
  const char* Member;  // as stored; larger than the room
};

const TReasonCase FullDiskCases[] = {
    {"zip, stored", "zip_archives", "stored.zip", false, "noise.bin"},
    {"zip, deflated", "zip_archives", "deflate.zip", false, "noise.bin"},
    {"tar", "tar_archives", "v7.tar", false, "data.bin"},
    {"tar.gz", "compressed_archives", "tree.tar.gz", true, "sub/b.bin"},
    {"tar.bz2", "compressed_archives", "data.tbz2", true, "sub/b.bin"},
    {"gzip", "compressed_archives", "part2.gz", false, "data.bin"},
    {"bzip2", "compressed_archives", "p2.bz2", false, "p2"},
};

std::vector<std::string> Only(const std::string& Name) { return {Name}; }

}  // namespace

// A full disk, as the room seam makes one: the entry fails with the
// system's error for it, the old file stays whole and nothing else is left.
TEST(FailureReasons, FullDiskIsTheSystemsErrorAndKeepsTheOldFile) {
  const std::string Old(3000, 'o');
  for (const TReasonCase& C : FullDiskCases)
    for (const bool Over : {false, true}) {
      SCOPED_TRACE(std::string(C.What) + (Over ? ", over an old file" : ", fresh"));
      TSandbox Box;
      const String Member = LibName(C.Member);
      if (Over) {
        AbCreateDirectory(ExtractFileDir(Box.Path(Member)));
        WriteText(Box.Path(Member), Old);
      }
      TFailures Failures;
      {
        TRoomSeam Room(1000);
        Failures = UnzipInto(Fixture(C.Set, C.Archive), Box.Root, UTF8ToString(C.Member), C.Tar);
      }
      ASSERT_EQ(Failures.List.size(), 1u);
      EXPECT_EQ(Failures.List[0], (std::pair<std::string, Integer>{C.Member, AbOsDiskFull}));
      EXPECT_EQ(Failures.Classes[0], ecInOutError);
      if (Over) {
        EXPECT_EQ(ReadText(Box.Path(Member)), Old);
        EXPECT_EQ(Box.Files(), Only(C.Member));
      } else {
        EXPECT_TRUE(Box.Files().empty());
      }
    }
  // With room again the same entries extract.
  TSandbox Box;
  EXPECT_TRUE(UnzipInto(Fixture("tar_archives", "v7.tar"), Box.Root, u"data.bin", false).List.empty());
  EXPECT_EQ(ReadText(Box.Path(u"data.bin")), FixtureText("tar_archives", "short/data.bin"));
}

// Archives cut short or damaged: the entry the damage falls in fails with
// its type's own code, and so does its test; an old file at its name stays.
// Where the cut leaves the listing itself incomplete the archive does not
// open at all, with the same code.
TEST(FailureReasons, DamagedArchivesFailWithTheirTypesCode) {
  TSandbox Box;
  const String Cuts = Box.Path(u"cuts");
  AbCreateDirectory(Cuts);
  auto Cut = [&](const std::string& Set, const std::string& From, size_t Size, const char16_t* To) {
    WriteText(Cuts + u"\\" + To, FixtureText(Set, From).substr(0, Size));
    return Cuts + u"\\" + To;
  };
  // Bytes 30 to 59 turned over: the start of the compressed data.
  auto Damaged = [&](const std::string& Set, const std::string& From, const char16_t* To) {
    std::string Bytes = FixtureText(Set, From);
    for (size_t I = 30; I < 60; ++I) Bytes[I] = char(Bytes[I] ^ 0x55);
    WriteText(Cuts + u"\\" + To, Bytes);
    return Cuts + u"\\" + To;
  };
  // The first entry of v7.tar, data.bin, takes 138 blocks with its header;
  // gnu.tar has a long name's header, whose data block follows it.
  ASSERT_EQ(FixtureText("tar_archives", "v7.tar").substr(0, 8), "data.bin");
  const size_t LongName = FixtureText("tar_archives", "gnu.tar").find("././@LongLink");
  ASSERT_NE(LongName, std::string::npos);
  struct TItemCut {
    const char* What;
    String Archive;
    bool Tar;
    const char* Member;
    Integer Code;
  };
  const TItemCut Items[] = {
      {"tar, in an entry's data", Fixture("tar_archives", "truncated.tar"), false, "data.bin", AbTarInvalid},
      {"gzip", Cut("compressed_archives", "part2.gz", 60000, u"part2.gz"), false, "data.bin", AbGZipInvalid},
      {"gzip, in its first block", Cut("compressed_archives", "named.gz", 40, u"named.gz"), false, "text.txt",
       AbGZipInvalid},
      {"gzip, damaged", Damaged("compressed_archives", "named.gz", u"damaged.gz"), false, "text.txt", AbGZipInvalid},
      {"bzip2", Fixture("compressed_archives", "truncated.bz2"), false, "truncated", AbReadError},
      {"bzip2, damaged", Damaged("compressed_archives", "notes.txt.bz2", u"notes.txt.bz2"), false, "notes.txt",
       AbReadError},
      // Too little of it for the look inside: a bzip2 file of one item.
      {"tar.bz2", Cut("compressed_archives", "data.tbz2", 30000, u"cut.tbz2"), true, "cut.tar", AbReadError},
  };
  for (const TItemCut& C : Items)
    for (const bool Over : {false, true}) {
      SCOPED_TRACE(std::string(C.What) + (Over ? ", over an old file" : ", fresh"));
      TSandbox Out;
      if (Over) WriteText(Out.Path(LibName(C.Member)), "old");
      const TFailures Failures = UnzipInto(C.Archive, Out.Root, u"*", C.Tar);
      ASSERT_EQ(Failures.List.size(), 1u);
      EXPECT_EQ(Failures.List[0], (std::pair<std::string, Integer>{C.Member, C.Code}));
      EXPECT_EQ(Failures.Classes[0], ecZozazeze);
      if (Over) {
        EXPECT_EQ(ReadText(Out.Path(LibName(C.Member))), "old");
        EXPECT_EQ(Out.Files(), Only(C.Member));
      } else {
        EXPECT_EQ(Out.Files(), std::vector<std::string>{});
      }
      TOwned<TAbUnZipper> Z(New<TAbUnZipper>(nullptr));
      Z->SetTarAutoHandle(C.Tar);
      Z->SetFileName(C.Archive);
      Z->Archive()->TagItems(UTF8ToString(C.Member));
      try {
        Z->TestTaggedItems();
        ADD_FAILURE() << "the test passed";
      } catch (const EAbException& E) {
        EXPECT_EQ(E.ErrorCode, C.Code);
      }
    }

  // A tar cut inside a header, or inside a long name's data: the entries
  // before the cut extract, and the entry it cuts fails.
  struct THeaderCut {
    const char* What;
    String Archive;
    const char* Member;
    std::vector<std::string> Files;
  };
  const THeaderCut HeaderCuts[] = {
      {"tar, in a header", Cut("tar_archives", "v7.tar", 138 * 512 + 100, u"header.tar"), "empty.txt", {"data.bin"}},
      {"tar, in a long name's data", Cut("tar_archives", "gnu.tar", LongName + 700, u"longname.tar"), "././@LongLink",
       {"data.bin", "empty.txt", "exact.bin"}},
  };
  for (const THeaderCut& C : HeaderCuts) {
    SCOPED_TRACE(C.What);
    TSandbox Out;
    const TFailures Failures = UnzipInto(C.Archive, Out.Root, u"*", false);
    EXPECT_EQ(Failures.List, (std::vector<std::pair<std::string, Integer>>{{C.Member, AbTarInvalid}}));
    EXPECT_EQ(Out.Files(), C.Files);
  }

  struct TOpenCut {
    const char* What;
    String Archive;
    Integer Code;
  };
  const TOpenCut Opens[] = {
      {"tar.gz", Cut("compressed_archives", "tree.tar.gz", 40000, u"tree.tar.gz"), AbGZipInvalid},
  };
  for (const TOpenCut& C : Opens) {
    SCOPED_TRACE(C.What);
    TOwned<TAbUnZipper> Z(New<TAbUnZipper>(nullptr));
    Z->SetTarAutoHandle(true);
    try {
      Z->SetFileName(C.Archive);
      ADD_FAILURE() << "opened";
    } catch (const EAbException& E) {
      EXPECT_EQ(E.ErrorCode, C.Code);
      EXPECT_EQ(E.Message(), AbStrRes(C.Code));
    }
  }
}

// A file the system cannot create, here for a name longer than any file
// system takes: the entry fails with the system's own error and its number
// (what the system says when asked to create that file itself; under Wine,
// whose own creation says "not found" of such a name, the system's error for
// a name too long), as a failed write does, for every type of the tar family.
TEST(FailureReasons, AFileThatCannotBeCreatedIsTheSystemsError) {
  struct TCase {
    const char* Archive;
    bool Tar;
  };
  const TCase Cases[] = {
      {"toolong.tar", false}, {"toolong.tar.gz", true}, {"toolong.tar.bz2", true}, {"toolong.gz", false}};
  const std::string Name(300, 'n');
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Archive);
    TSandbox Box;
    const THandle H = FileCreate(Box.Path(UTF8ToString(Name)));
    ASSERT_EQ(H, InvalidFileHandle);
    const Integer Error = Integer(GetLastOSError());
    ASSERT_NE(Error, 0);
#ifdef _WIN32
    const Integer Reason = AbOsPathTooLong;
#else
    EXPECT_EQ(Error, ENAMETOOLONG);
    const Integer Reason = Error;
#endif
    const TFailures Failures = UnzipInto(Fixture("tar_archives", C.Archive), Box.Root, u"*", C.Tar);
    EXPECT_EQ(Failures.List, (std::vector<std::pair<std::string, Integer>>{{Name, Reason}}));
    EXPECT_EQ(Failures.Classes, std::vector<TAbErrorClass>{ecInOutError});
    EXPECT_TRUE(Box.Files().empty());
  }
}

#ifndef _WIN32
namespace {

constexpr int ReasonNotPermitted = 77;

// Every name in Dir and below but the folders, '/' separated.
std::vector<std::string> ReasonNamesIn(const String& Dir) {
  std::vector<std::string> Result;
  const std::filesystem::path Base = Native(Dir);
  for (const auto& E : std::filesystem::recursive_directory_iterator(Base))
    if (!E.is_directory()) Result.push_back(std::filesystem::relative(E.path(), Base).generic_string());
  return Result;
}

// A 3 MB entry of incompressible bytes, big.bin, as zip and as tar (made by
// the standard tools), extracted into Dir over a 500 KB file after Limit set
// the limit there: 0 when the entry failed with the system error Error and
// left the old file alone, else what went wrong.
void ExpectRealFailure(const std::function<int(const String& Dir)>& Limit, Integer Error) {
  TSandbox Box;
  const std::string In = ShellPath(Box.Root);
  ASSERT_TRUE(HostTool("cd " + In + " && head -c 3145728 /dev/urandom > big.bin && zip -q -0 big.zip big.bin && " +
                       "tar -cf big.tar big.bin && rm big.bin && mkdir out"));
  const std::string Old(500 * 1024, 'o');
  for (const char16_t* Archive : {u"big.zip", u"big.tar"}) {
    SCOPED_TRACE(UTF8Encode(Archive));
    const String Dir = Box.Path(u"out");
    const int Status = abtest::InChild([&] {
      if (const int Refused = Limit(Dir)) return Refused;
      WriteText(Dir + u"\\big.bin", Old);
      const TFailures Failures = UnzipInto(Box.Path(Archive), Dir, u"*", false);
      if (Failures.List != std::vector<std::pair<std::string, Integer>>{{"big.bin", Error}}) return 1;
      if (Failures.Classes[0] != ecInOutError) return 2;
      if (ReadText(Dir + u"\\big.bin") != Old) return 3;
      return ReasonNamesIn(Dir) == Only("big.bin") ? 0 : 4;
    });
    if (Status == ReasonNotPermitted) GTEST_SKIP() << "no right to mount a volume here (needs root)";
    EXPECT_EQ(Status, 0) << "1: another failure, 2: another class, 3: old bytes lost, 4: other names left";
  }
}

}  // namespace

// A volume that really fills up: a 2 MB one of its own, mounted for the
// child alone.
TEST(FailureReasons, RealFullVolume) {
  ExpectRealFailure(
      [](const String& Dir) {
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", Native(Dir).c_str(), "tmpfs", 0, "size=2m") != 0)
          return ReasonNotPermitted;
        return 0;
      },
      ENOSPC);
}

// A file size limit: the system's "file too large" (SIGXFSZ ignored).
TEST(FailureReasons, RealFileSizeLimit) {
  ExpectRealFailure(
      [](const String&) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit Limit{};
        getrlimit(RLIMIT_FSIZE, &Limit);
        Limit.rlim_cur = 1024 * 1024;
        return setrlimit(RLIMIT_FSIZE, &Limit) == 0 ? 0 : 93;
      },
      EFBIG);
}

// A read-only volume, mounted for the child alone: every entry of each type
// of the tar family fails with the system's "read-only file system", the
// folders of its name included, and nothing is left.
TEST(FailureReasons, RealReadOnlyVolume) {
  struct TCase {
    const char* Set;
    const char* Archive;
    bool Tar;
  };
  const TCase Cases[] = {{"tar_archives", "pax-gnu.tar", false},
                         {"compressed_archives", "tree.tar.gz", true},
                         {"compressed_archives", "data.tbz2", true},
                         {"compressed_archives", "part2.gz", false},
                         {"compressed_archives", "p2.bz2", false}};
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Archive);
    TSandbox Box;
    const String Dir = Box.Path(u"ro");
    AbCreateDirectory(Dir);
    const int Status = abtest::InChild([&] {
      if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
          mount("tmpfs", Native(Dir).c_str(), "tmpfs", MS_RDONLY, nullptr) != 0)
        return ReasonNotPermitted;
      const TFailures Failures = UnzipInto(Fixture(C.Set, C.Archive), Dir, u"*", C.Tar);
      if (Failures.List.empty()) return 1;
      for (size_t I = 0; I < Failures.List.size(); ++I) {
        if (Failures.List[I].second != EROFS) return 2;
        if (Failures.Classes[I] != ecInOutError) return 3;
      }
      return ReasonNamesIn(Dir).empty() ? 0 : 4;
    });
    if (Status == ReasonNotPermitted) GTEST_SKIP() << "no right to mount a volume here (needs root)";
    EXPECT_EQ(Status, 0) << "1: nothing failed, 2: another error, 3: another class, 4: names left";
  }
}
#endif

// Unzippers opened on two threads at once by a program that has not used the
// locale yet: the names come out in the process's code pages on both. And
// the code-page converters threads hand on: each serves one thread at a time.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "AbOsPlatform.h"
#include "AbSandbox.h"
#include "AbUnzper.h"
#include "NvStartGate.h"
#include "NvTestFiles.h"

namespace {

std::vector<String> UnzipperEntryNames(const String& Archive) {
  TOwned<TAbUnZipper> Z(New<TAbUnZipper>(nullptr));
  Z->SetFileName(Archive);
  std::vector<String> Names;
  for (Integer I = 0; I < Z->Count(); ++I) Names.push_back(Z->Items(I)->FileName());
  return Names;
}

// The exit code of the run: 0 when both threads read the names that the
// process reads once it has settled.
int OpenOnTwoThreads() {
  // ANSI names from a Windows host and OEM ones from a DOS host: both decode
  // through the locale's code pages.
  const String Archive = abtest::LibPath(nv::test::FixtureDir("zip_archives") / "names.zip");
  nv::test::TStartGate Start(2);
  std::vector<String> Seen[2];
  std::string Errors[2];
  std::thread Threads[2];
  for (int I = 0; I < 2; ++I)
    Threads[I] = std::thread([&, I] {
      Start.ArriveAndWait();
      try {
        Seen[I] = UnzipperEntryNames(Archive);
      } catch (const Exception& E) {
        Errors[I] = UTF8Encode(E.Message());
      } catch (...) {
        Errors[I] = "an exception";
      }
    });
  for (auto& T : Threads) T.join();
  const std::vector<String> Settled = UnzipperEntryNames(Archive);
  int Code = Settled.size() == 6 ? 0 : 1;
  for (int I = 0; I < 2; ++I)
    if (!Errors[I].empty() || Seen[I] != Settled) {
      std::fprintf(stderr, "thread %d: %s\n", I, Errors[I].empty() ? "other names" : Errors[I].c_str());
      Code = 1;
    }
  return Code;
}

TEST(AbUnZipperDeathTest, TwoThreadsOpenArchivesInAFreshProcess) {
  // "threadsafe" runs the statement in the test program started anew, so
  // the two threads are the first to ask for the locale, in both trees.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(OpenOnTwoThreads()), testing::ExitedWithCode(0), "");
}

#ifndef _WIN32
// The converters a thread holds after reading names.zip, whose names decode
// through both of the locale's code pages.
struct THeldConverters {
  const void* Ansi = nullptr;
  const void* Oem = nullptr;
};

THeldConverters ReadNamesAndTellConverters(const String& Archive) {
  UnzipperEntryNames(Archive);
  return {AbOsHeldConverter(CP_ACP), AbOsHeldConverter(CP_OEMCP)};
}

// The exit code of the run: 0 when a converter that an ended thread left
// goes to one later thread alone. The second thread takes its converters
// while the first holds those it took, at points the gates fix, so that the
// two would share one for certain if taking one left it to others.
int HandOnConvertersOnce() {
  const String Archive = abtest::LibPath(nv::test::FixtureDir("zip_archives") / "names.zip");
  THeldConverters Ended, First, Second;
  std::thread([&] { Ended = ReadNamesAndTellConverters(Archive); }).join();
  nv::test::TStartGate FirstHolds(2), SecondHolds(2);
  std::thread A([&] {
    First = ReadNamesAndTellConverters(Archive);
    FirstHolds.ArriveAndWait();
    SecondHolds.ArriveAndWait();
  });
  std::thread B([&] {
    FirstHolds.ArriveAndWait();
    Second = ReadNamesAndTellConverters(Archive);
    SecondHolds.ArriveAndWait();
  });
  A.join();
  B.join();
  int Code = 0;
  auto Expect = [&Code](bool Holds, const char* What) {
    if (Holds) return;
    std::fprintf(stderr, "%s\n", What);
    Code = 1;
  };
  Expect(Ended.Ansi && Ended.Oem && Second.Ansi && Second.Oem, "a thread that read the names holds no converter");
  // The ended thread's converters serve again rather than new ones.
  Expect(First.Ansi == Ended.Ansi && First.Oem == Ended.Oem, "the first thread did not take the ended one's converters");
  Expect(Second.Ansi != First.Ansi, "two threads hold one converter of the ANSI code page");
  Expect(Second.Oem != First.Oem, "two threads hold one converter of the OEM code page");
  return Code;
}
#endif

TEST(AbUnZipperDeathTest, ConvertersLeftByAnEndedThreadGoToOneThreadEach) {
#ifdef _WIN32
  GTEST_SKIP() << "names convert without converters of the library's own";
#else
  // In a fresh process, where no thread but the test's own ended before.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(HandOnConvertersOnce()), testing::ExitedWithCode(0), "");
#endif
}

}  // namespace

// Unzippers opened on two threads at once by a program that has not used the
// locale yet: the names come out in the process's code pages on both.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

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

}  // namespace

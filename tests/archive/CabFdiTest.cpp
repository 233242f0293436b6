// Cabinet recognition through the system cabinet library (Windows): a cabinet
// made by gcab is recognised, the stream keeps its position, and detecting a
// zip never loads the library.
#include <gtest/gtest.h>

#include "AbBrowse.h"
#include "AbCabTyp.h"
#include "AbExtractFixtures.h"
#include "AbTarFixtures.h"

#ifdef _WIN32
#include "AbFciFdi.h"

TEST(CabinetDll, ZipDetectionNeverLoadsTheLibrary) {
  // Only meaningful while nothing in this process has loaded it yet.
  const bool Before = CabDLLLoaded();
  EXPECT_EQ(AbDetermineArcType(abtest::ExtractFixture("plain.zip"), atUnknown), atZip);
  if (!Before) {
    EXPECT_FALSE(CabDLLLoaded());
  }
}

TEST(CabinetDll, RecognisesACabinetAndKeepsThePosition) {
  TOwned<TFileStream> Cab(New<TFileStream>(abtest::ExtractFixture("sample.cab"), Word(fmOpenRead | fmShareDenyNone)));
  EXPECT_EQ(VerifyCab(Cab.get()), atCab);
  EXPECT_TRUE(CabDLLLoaded());
  EXPECT_EQ(Cab->Position(), 0);
  TOwned<TFileStream> Zip(New<TFileStream>(abtest::ExtractFixture("plain.zip"), Word(fmOpenRead | fmShareDenyNone)));
  Zip->SetPosition(5);
  EXPECT_EQ(VerifyCab(Zip.get()), atUnknown);
  EXPECT_EQ(Zip->Position(), 5);
  EXPECT_EQ(AbDetermineArcType(abtest::ExtractFixture("sample.cab"), atUnknown), atCab);
}
#else
TEST(CabinetHeader, RecognisesACabinetAndKeepsThePosition) {
  TOwned<TFileStream> Cab(New<TFileStream>(abtest::ExtractFixture("sample.cab"), Word(fmOpenRead | fmShareDenyNone)));
  Cab->SetPosition(3);
  EXPECT_EQ(VerifyCab(Cab.get()), atCab);
  EXPECT_EQ(Cab->Position(), 3);
}
#endif

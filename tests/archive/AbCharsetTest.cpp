// Character-set detection, OEM recognition, code-page round trips and raw
// byte fields, with the ANSI and OEM code pages pinned to 1252 and 437.
#include <gtest/gtest.h>

#include "AbBytes.h"
#include "AbCharset.h"
#include "AbOs.h"
#include "Framework.h"

namespace {

// Every expected byte below depends on the pinned pages: 0x81 is a letter in 437 but unassigned in
// 1252. SetUp runs before each test, so a test may switch pages without affecting the next one.
class AbCharsetTest : public ::testing::Test {
 protected:
  void SetUp() override { AbSetCodePages(1252, 437); }
  void TearDown() override { AbSetCodePages(0, 0); }
};

// A single bad sequence makes the whole string ANSI: E2 82 is a three-byte character cut short, C0
// 80 an overlong form, F5 lies past U+10FFFF, and C3 BC C3 is a good character followed by a lone
// lead byte.
TEST_F(AbCharsetTest, DetectsCharSets) {
  struct {
    const char* Bytes;
    TAbCharSet Set;
  } Cases[] = {
      {"abc", csASCII},         {"", csASCII},
      {"\xC3\xBC", csUTF8},     {"a\xE2\x82\xAC", csUTF8},  {"\xF0\x9F\x98\x80", csUTF8},
      {"\xFC", csANSI},         {"\xE2\x82", csANSI},       {"\xC0\x80", csANSI},
      {"\xF5\x80\x80\x80", csANSI}, {"\x80", csANSI},        {"\xC3\xBC\xC3", csANSI},
  };
  for (auto& C : Cases) EXPECT_EQ(AbDetectCharSet(C.Bytes), C.Set) << C.Bytes;
}

TEST_F(AbCharsetTest, RecognisesOemText) {
  EXPECT_TRUE(AbIsOEM("\x81"
                      "ber"));            // u-umlaut in 437, no ANSI letter there
  EXPECT_FALSE(AbIsOEM("\xE4"));          // a character of both sets
  EXPECT_FALSE(AbIsOEM("plain"));         // nothing above 127
  EXPECT_FALSE(AbIsOEM("\x81\xFF\xA0"));  // 0xFF... mixed: every byte must be OEM
  AbSetCodePages(1252, 932);              // an OEM code page without sets
  EXPECT_FALSE(AbIsOEM("\x81"));
}

TEST_F(AbCharsetTest, RawBytesBecomeStrings) {
  EXPECT_EQ(AbRawBytesToString("name.txt"), u"name.txt");
  EXPECT_EQ(AbRawBytesToString("\x81"
                               "ber.txt"),
            u"\u00FCber.txt");                                 // OEM
  EXPECT_EQ(AbRawBytesToString("caf\xE9"), u"caf\u00E9");      // ANSI
  // These two bytes would also be two letters in 1252, so this holds only while UTF-8 is preferred
  // to ANSI.
  EXPECT_EQ(AbRawBytesToString("\xC3\xBC"), u"\u00FC");        // UTF-8
  EXPECT_EQ(AbRawBytesToString("\x80"), u"\u00C7");            // no ANSI character: OEM
}

TEST_F(AbCharsetTest, EncodingTellsWhetherEveryCharacterFits) {
  RawByteString Out;
  // Code page 1 selects the pinned OEM page and 0 the ANSI one: u-umlaut comes out as 0x81 from
  // 437, where 1252 would give 0xFC.
  EXPECT_TRUE(AbTryEncode(u"\u00FCber", 1, false, Out));
  EXPECT_EQ(Out, "\x81"
                 "ber");
  EXPECT_TRUE(AbTryEncode(u"caf\u00E9", 0, false, Out));
  EXPECT_EQ(Out, "caf\xE9");
  EXPECT_FALSE(AbTryEncode(u"\u20AC", 437, false, Out));
  EXPECT_FALSE(AbTryEncode(u"\u0100", 1252, false, Out));  // no look-alike without best fit
  EXPECT_TRUE(AbTryEncode(u"\u0100", 1252, true, Out));    // best fit: a plain A
  EXPECT_EQ(Out, "A");
  EXPECT_TRUE(AbTryEncode(u"\u4E2D", 65001, false, Out));
  EXPECT_EQ(Out, "\xE4\xB8\xAD");
}

TEST_F(AbCharsetTest, CodePagesRoundTrip) {
  for (Cardinal CP : {437u, 850u, 1252u}) {
    for (int B = 0x80; B <= 0xFF; ++B) {
      // 1252 assigns no character to these five bytes; 437 and 850 fill the whole upper half.
      if (CP == 1252 && (B == 0x81 || B == 0x8D || B == 0x8F || B == 0x90 || B == 0x9D)) continue;
      RawByteString Byte1(1, char(B)), Back;
      String S = AbOsDecode(Byte1, CP);
      ASSERT_EQ(S.size(), 1u) << CP << " " << B;
      EXPECT_TRUE(AbTryEncode(S, CP, false, Back)) << CP << " " << B;
      EXPECT_EQ(Back, Byte1) << CP << " " << B;
    }
  }
}

TEST_F(AbCharsetTest, RawByteFields) {
  const char Field[] = "abc\0def";
  EXPECT_EQ(TAbBytes::AsString(Field), u"abc");
  // With a length the embedded null is kept as a character; without one the text ends at it.
  EXPECT_EQ(TAbBytes::AsString(Field, 7), String(u"abc\0def", 7));
  EXPECT_EQ(TAbBytes::AsString("caf\xE9"), u"caf\u00E9");
  EXPECT_EQ(TAbBytes::StrLen(Field), 3);
  EXPECT_TRUE(TAbBytes::Equals(Field, u"abc"));
  EXPECT_TRUE(TAbBytes::Equals(u"ab", Field));
  EXPECT_FALSE(TAbBytes::Equals(Field, u"abd"));

  char Buf[8];
  // The filler shows which bytes a call leaves untouched, such as the third one after "hi".
  std::memset(Buf, 'x', sizeof Buf);
  TAbBytes::FromString(u"hi", Buf);
  EXPECT_EQ(std::string(Buf, 3), "hix");  // no terminator
  // The limit counts characters without the terminator: 4 keeps "caf\xE9", drops the "s" and
  // writes a fifth byte, the null.
  TAbBytes::StrLCopy(Buf, u"caf\u00E9s", 4);
  EXPECT_EQ(std::string(Buf, 5), std::string("caf\xE9\0", 5));
  TAbBytes::StrPCopy(Buf, u"ok");
  EXPECT_EQ(std::string(Buf), "ok");
  TAbBytes::StrPLCopy(Buf, u"long name", 2);
  EXPECT_EQ(std::string(Buf), "lo");
}

}  // namespace

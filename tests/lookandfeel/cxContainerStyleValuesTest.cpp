/*
 * Exercises the plain functions behind container styles: turning a style value into its name and
 * back, comparing strings, deciding which style properties a state style publishes, and choosing a
 * border style from a look-and-feel kind or a control state. No control or window is needed,
 * because every check passes values in and looks at what comes back. The larger rule sets are
 * tables with one input combination per row.
 */
#include "cxContainerStyleValues.h"

#include <gtest/gtest.h>

#include <iterator>

TEST(cxContainerStyleValues, NamesRoundTripAndOutOfRange) {
  // The loop runs over every ordinal below the count, so a value whose name is absent or is not
  // found again by the reverse lookup fails here.
  for (Integer I = 0; I < cxContainerStyleValueCount; ++I) {
    String Name;
    ASSERT_TRUE(cxGetContainerStyleValueName(TcxContainerStyleValue(I), Name));
    TcxContainerStyleValue V{};
    ASSERT_TRUE(cxGetContainerStyleValue(Name, V));
    EXPECT_EQ(Integer(V), I);
  }
  // Name starts filled so that the empty check proves a failed call clears its output.
  String Name = u"junk";
  // 0x3FF has ten bits set, for ordinals 0 to 9, which makes 10 the first value out of range.
  EXPECT_FALSE(cxGetContainerStyleValueName(TcxContainerStyleValue(10), Name));
  EXPECT_TRUE(Name.empty());
  EXPECT_EQ(cxContainerAllStyleValues().Bits(), 0x3FFu);
}

TEST(cxContainerStyleValues, LookupIgnoresAsciiCaseOnly) {
  TcxContainerStyleValue V{};
  EXPECT_TRUE(cxGetContainerStyleValue(u"transparentBORDER", V));
  EXPECT_EQ(V, csvTransparentBorder);
  EXPECT_FALSE(cxGetContainerStyleValue(u"Colour", V));
  EXPECT_FALSE(cxGetContainerStyleValue(u"", V));

  EXPECT_TRUE(InternalCompareString(u"Font", u"fONT", false));
  EXPECT_FALSE(InternalCompareString(u"Font", u"fONT", true));
  EXPECT_TRUE(InternalCompareString(u"Font", u"Font", true));
  // Non-ASCII letters are not case-mapped, whatever the locale.
  EXPECT_FALSE(InternalCompareString(u"\u00e9", u"\u00c9", false));
}

TEST(cxContainerStyleValues, ExtendedPropertyPublishing) {
  const struct {
    const char16_t* Name;
    bool Published;
  } Cases[] = {
      {u"LookAndFeel", false}, {u"StyleController", false}, {u"stylecontroller", false},
      {u"Edges", false},       {u"Font", false},            {u"HotTrack", false},
      {u"Shadow", false},      {u"TransparentBorder", false},
      {u"BorderColor", true},  {u"BorderStyle", true},      {u"Color", true},
      {u"TextColor", true},    {u"TextStyle", true},        {u"Anything", true},
  };
  for (size_t I = 0; I < std::size(Cases); ++I)
    EXPECT_EQ(cxIsExtendedStylePropertyPublished(Cases[I].Name), Cases[I].Published) << "case " << I;
}

TEST(cxContainerStyleValues, DefaultBorderStyles) {
  EXPECT_EQ(cxContainerBorderStyleByKind(lfFlat), cbsFlat);
  EXPECT_EQ(cxContainerBorderStyleByKind(lfStandard), cbs3D);
  EXPECT_EQ(cxContainerBorderStyleByKind(lfUltraFlat), cbsUltraFlat);
  EXPECT_EQ(cxContainerBorderStyleByKind(lfOffice11), cbsOffice11);

  // With hot tracking on, active and hot states raise a simple border: cbsSingle to cbsThick,
  // cbsNone to cbsFlat, cbsFlat to cbs3D. cbsUltraFlat and cbsOffice11 stay as they are, and so
  // does the border of a disabled or normal state.
  const struct {
    TcxContainerStateItem State;
    TcxContainerBorderStyle Normal;
    bool HotTrack;
    TcxContainerBorderStyle Expected;
  } Cases[] = {
      {csActive, cbsSingle, true, cbsThick},     {csActive, cbsSingle, false, cbsSingle},
      {csHotTrack, cbsNone, true, cbsFlat},      {csHotTrack, cbsFlat, true, cbs3D},
      {csActive, cbsUltraFlat, true, cbsUltraFlat}, {csActive, cbsOffice11, true, cbsOffice11},
      {csDisabled, cbsSingle, true, cbsSingle},  {csNormal, cbsSingle, true, cbsSingle},
  };
  for (const auto& C : Cases)
    EXPECT_EQ(cxContainerStateBorderStyle(C.State, C.Normal, C.HotTrack), C.Expected)
        << int(C.State) << " " << int(C.Normal);
}

// Colours by name, colour arithmetic and the colour spaces.
#include "cxGraphics.h"

#include <gtest/gtest.h>

namespace {

// A TColor keeps red in its lowest byte, then green, then blue: 0x336699 has red 0x99, green 0x66
// and blue 0x33.
Integer Red(TColor C) { return C & 0xFF; }
// The shift binds tighter than the mask, so this is (C >> 8) & 0xFF.
Integer Green(TColor C) { return C >> 8 & 0xFF; }
Integer Blue(TColor C) { return C >> 16 & 0xFF; }

TEST(cxColors, AlphaColorsAndQuads) {
  EXPECT_EQ(dxColorToAlphaColor(clNone, 255), 0u);
  EXPECT_EQ(dxColorToAlphaColor(clDefault, 255), 0x00010203u);
  // Alpha colours put red above green and blue, the reverse of TColor. Red at alpha 128 therefore
  // moves from 0x0000FF to 0x80FF0000.
  EXPECT_EQ(dxColorToAlphaColor(clRed, 128), 0x80FF0000u);
  const TRGBQuad Q = dxColorToRGBQuad(0x123456, 0x78);
  EXPECT_EQ(Q.rgbRed, 0x56);
  EXPECT_EQ(Q.rgbGreen, 0x34);
  EXPECT_EQ(Q.rgbBlue, 0x12);
  EXPECT_EQ(Q.rgbReserved, 0x78);
  // The way back keeps the fourth byte at the top, so the result equals the original colour only
  // when alpha is 0.
  EXPECT_EQ(dxRGBQuadToColor(Q), TColor(0x78123456));
  // System colours are resolved first.
  const TRGBQuad Face = dxColorToRGBQuad(clBtnFace);
  EXPECT_EQ(dxRGBQuadToColor(Face), ColorToRGB(clBtnFace));
}

TEST(cxColors, NameTableKeepsItsOrderAndValues) {
  ASSERT_EQ(cxColorsByNameCount, 169);
  EXPECT_EQ(cxColorsByName[0].Name, u"aliceblue");
  EXPECT_EQ(cxColorsByName[0].Color, 0xFFF8F0);
  // Entries 0 to 140 are plain colour names and 141 to 168 are system colours, which are stored
  // unresolved.
  EXPECT_EQ(cxColorsByName[140].Name, u"yellowgreen");
  EXPECT_EQ(cxColorsByName[141].Name, u"activeborder");
  EXPECT_EQ(cxColorsByName[168].Name, u"windowtext");
  EXPECT_EQ(cxColorsByName[168].Color, clWindowText);
  // Collects all matches instead of the first, so that a name listed twice is noticed.
  auto Find = [](const char16_t* Name) {
    std::vector<TColor> Found;
    for (const TcxColorInfo& I : cxColorsByName)
      if (I.Name == Name) Found.push_back(I.Color);
    return Found;
  };
  // The values that differ from the usual keywords stand as they are.
  const std::pair<const char16_t*, TColor> Odd[] = {{u"aquamarine", 0x7FD4FF}, {u"blanchedalmond", 0xCDFFFF},
                                                    {u"ivory", 0xF0F0FF},      {u"peachpuff", 0xBDDBFF},
                                                    {u"tomato", 0x4763FD},     {u"threedhighlight", clHighlightText}};
  for (auto& [Name, Color] : Odd) EXPECT_EQ(Find(Name), std::vector<TColor>{Color});
  // This name is in the table twice with the same value, so it does not matter which entry a
  // lookup finds.
  EXPECT_EQ(Find(u"mediumpurple"), (std::vector<TColor>{0xDB7093, 0xDB7093}));
}

TEST(cxColors, ValidityAndActualColor) {
  EXPECT_FALSE(cxColorIsValid(clNone));
  EXPECT_FALSE(cxColorIsValid(clDefault));
  EXPECT_TRUE(cxColorIsValid(clBtnFace));
  EXPECT_TRUE(cxColorIsValid(clBlack));
  EXPECT_EQ(cxGetActualColor(clDefault, clRed), clRed);
  // Only clDefault is replaced; a system colour passes through unresolved.
  EXPECT_EQ(cxGetActualColor(clBtnFace, clRed), clBtnFace);
  TColor A = clRed, B = clBlue;
  cxExchangeColors(A, B);
  EXPECT_EQ(A, clBlue);
  EXPECT_EQ(B, clRed);
  // Values outside 0 to 255 are clamped, not wrapped.
  EXPECT_EQ(GetChannelValue(-5), 0);
  EXPECT_EQ(GetChannelValue(300), 255);
  // Inverting takes the channels from 255 one by one: 0x10 gives 0xEF, 0x20 gives 0xDF and 0x30
  // gives 0xCF.
  EXPECT_EQ(dxInvertColor(0x102030), 0xEFDFCF);
}

TEST(cxColors, DarkerLighterAndMiddleTruncateOrRoundAsDocumented) {
  EXPECT_EQ(dxGetDarkerColor(clWhite, 50), 0x7F7F7F);
  EXPECT_EQ(dxGetLighterColor(clBlack, 50), 0x7F7F7F);
  // The percentage is the part that is kept, so 10 darkens strongly: 10, 100 and 20 become 1, 10
  // and 2. In dxGetLighterColor it is likewise the part of the distance to white that is kept.
  EXPECT_EQ(dxGetDarkerColor(0x0A6414, 10), 0x010A02);
  EXPECT_EQ(dxGetLighterColor(0x000A00, 10), 0xE5E6E5);  // 229.5 and 230.5, truncated
  // MulDiv rounds 63.75 to 64 before the nearest-colour step.
  const TColor Middle = dxGetMiddleRGB(clWhite, clBlack, 25);
  EXPECT_EQ(Middle, dxGetNearestColor(0x404040));
}

TEST(cxColors, HSVAndHSL) {
  TdxHSV HSV = dxColorToHSV(clRed);
  EXPECT_DOUBLE_EQ(HSV.H, 0);
  EXPECT_DOUBLE_EQ(HSV.S, 1);
  EXPECT_DOUBLE_EQ(HSV.V, 1);
  EXPECT_DOUBLE_EQ(dxColorToHSV(clBlue).H, 240);
  EXPECT_DOUBLE_EQ(dxColorToHSV(clLime).H, 120);
  // A hue of 360 degrees wraps round to 0.
  EXPECT_EQ(TdxColorSpaceConverter::HSVToColor(360, 1, 1), clRed);
  EXPECT_DOUBLE_EQ(dxColorToHSV(clNone).V, 0);

  const TdxHSL Gray = TdxColorSpaceConverter::ColorToHSL(clGray);
  EXPECT_DOUBLE_EQ(Gray.S, 0);
  // Gray is 128 in all channels, and 128 / 255 is about 0.502.
  EXPECT_NEAR(Gray.L, 0.502, 0.001);
  EXPECT_DOUBLE_EQ(TdxColorSpaceConverter::ColorToHSL(clDefault).L, 0);

  // Both spaces give the colours back.
  for (TColor C : {TColor(0x000000), TColor(0xFFFFFF), TColor(0x123456), TColor(0xFF8000), TColor(0x7F7F80),
                   TColor(0x00FFFF), TColor(0xA0FFA0), TColor(0x0000FE)}) {
    EXPECT_EQ(dxHSVToColor(dxColorToHSV(C)), C) << std::hex << C;
    EXPECT_EQ(TdxColorSpaceConverter::HSLToColor(TdxColorSpaceConverter::ColorToHSL(C)), C) << std::hex << C;
  }
}

TEST(cxColors, TintDarkensAndLightens) {
  for (TColor C : {TColor(0x336699), TColor(0x808080), TColor(0x00C0FF)}) {
    // A tint of 0 should change nothing; one step a channel is allowed for rounding.
    const TColor Same = dxGetColorTint(C, 0);
    EXPECT_NEAR(Red(Same), Red(C), 1);
    EXPECT_NEAR(Green(Same), Green(C), 1);
    EXPECT_NEAR(Blue(Same), Blue(C), 1);
  }
  // The scale runs from -100, black, to 100, white, and -50 below halves 128 to 64.
  EXPECT_EQ(dxGetColorTint(0x336699, -100), clBlack);
  EXPECT_EQ(dxGetColorTint(0x336699, 100), clWhite);
  const TColor Darker = dxGetColorTint(0x808080, -50);
  EXPECT_EQ(Darker, 0x404040);
}

}  // namespace

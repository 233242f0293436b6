// Element drawing through GDI+ and the element cache, under Wine: pixels of
// 32-bit bitmaps read back at the margin boundaries of the nine parts.
#include "cxGraphicsWin.h"
#include "SkinsTestSupport.h"
#include "dxSkinsCoreWin.h"

#include "Forms.h"

#include <functional>

using namespace skins_test;

namespace {

// Draws skin elements onto 32-bit bitmaps in memory and compares single pixels and painted bounds
// with expected colours. Test textures come from a colour function, so a pixel's colour tells
// which part and state it was taken from. The shared fixture builds one three-state element that
// the drawing tests adapt; the cache tests derive from it and plant a marker pixel in the cached
// picture. Later tests load skins from the program's resources and watch when their pictures are
// decoded. The image set is a global, so a test that changes it puts the default back before other
// drawing depends on it.
constexpr TColor clCorner = 0x0000C0, clEdge = 0x00C000, clCentre = 0xC00000;

// A 32-bit surface filled with one colour.
TOwned<TcxBitmap32> Surface(Integer W, Integer H, TColor AFill = clWhite) {
  TOwned<TcxBitmap32> B(New<TcxBitmap32>(W, H));
  // Filling at once gives each pixel a known value before a test draws, which is the background
  // InkBounds compares against.
  B->cxCanvas()->FillRect(B->ClientRect(), AFill);
  return B;
}

TColor PixelAt(TBitmap* B, Integer X, Integer Y) {
  // Relies on four bytes per pixel stored as blue, green, red, alpha. TColor keeps red in its low
  // byte, so byte 2 goes unshifted and byte 0 moves up by 16; pure red reads back as 0x0000FF. The
  // alpha byte is ignored.
  const Byte* P = static_cast<const Byte*>(B->ScanLine(Y)) + 4 * X;
  return TColor(P[2] | P[1] << 8 | P[0] << 16);
}

// The smallest rectangle of pixels other than C.
TRect InkBounds(TBitmap* B, TColor C) {
  // Starts inverted, with left and top at the far end and right and bottom at zero, so the first
  // differing pixel sets the four sides. Right and bottom are exclusive: a lone pixel at (2, 3)
  // gives {2, 3, 3, 4}.
  TRect R{B->Width(), B->Height(), 0, 0};
  for (Integer Y = 0; Y < B->Height(); ++Y)
    for (Integer X = 0; X < B->Width(); ++X)
      if (PixelAt(B, X, Y) != C) R = TRect{std::min(R.Left, X), std::min(R.Top, Y), std::max(R.Right, X + 1), std::max(R.Bottom, Y + 1)};
  // With no differing pixel the rectangle is still inverted and so counts as empty; returning
  // cxNullRect gives callers one fixed value to compare with.
  return cxRectIsEmpty(R) ? cxNullRect : R;
}

// The handle belongs to the bitmap's canvas, so callers must not release it. What is drawn through
// it can be read back with PixelAt.
HDC DCOf(TBitmap* B) { return B->Canvas()->Handle(); }

// Frames of W x H side by side, pixel colours from AColorAt(frame, x, y);
// alpha 255 unless AAlpha says otherwise.
void SetTexture(TdxSkinImage* AImage, Integer AFrames, Integer W, Integer H,
                const std::function<TColor(Integer, Integer, Integer)>& AColorAt, Byte AAlpha = 255) {
  // One buffer holds the rows of the whole strip, so a row spans all frames: three frames of 12 x
  // 12 need 36 * 12 = 432 entries.
  TRGBColors Bits(size_t(AFrames * W * H));
  for (Integer Y = 0; Y < H; ++Y)
    for (Integer X = 0; X < AFrames * W; ++X) {
      // Splits the strip column into frame and column within the frame. With W = 12, X = 25 is
      // column 1 of frame 2.
      const TColor C = AColorAt(X / W, X % W, Y);
      // Premultiplied.
      Bits[size_t(Y * AFrames * W + X)] = TRGBQuad{Byte(((C >> 16) & 0xFF) * AAlpha / 255),
                                                   Byte(((C >> 8) & 0xFF) * AAlpha / 255),
                                                   Byte((C & 0xFF) * AAlpha / 255), AAlpha};
    }
  // The last argument is true just for textures with partial alpha; the opaque ones and these end
  // up in different kinds of cache picture, as the cache tests check.
  AImage->Texture()->LoadFromBits(AFrames * W, H, Bits, AAlpha != 255);
}

// The part a pixel of a W x H frame with margin M belongs to.
TColor NineSliceColor(Integer X, Integer Y, Integer W, Integer H, Integer M) {
  // For a 12-pixel frame with margin 3, columns 0 to 2 and 9 to 11 are edge columns and 3 to 8 are
  // the centre. Rows work the same way.
  const bool EdgeX = X < M || X >= W - M, EdgeY = Y < M || Y >= H - M;
  return EdgeX && EdgeY ? clCorner : EdgeX || EdgeY ? clEdge : clCentre;
}

// Three states of 12 x 12 frames, margins 3; each state darkens its colours.
TColor StateShade(TColor C, Integer AFrame) { return dxGetDarkerColor(C, Byte(100 - 25 * AFrame)); }

// Gives each test a fresh skin with one element whose three frames differ in shade and whose nine
// parts differ in colour. Tests that need another layout replace the states, margins or texture of
// this same image.
struct TSkinFixture : public ::testing::Test {
  TOwned<TdxSkin> Skin{New<TdxSkin>(u"Drawing")};
  // Borrowed: the element is created inside Skin's group and must not be used after Skin is gone.
  TdxSkinElement* Element = nullptr;
  void SetUp() override {
    Element = Skin->AddGroup(u"Common")->AddElement(u"Button");
    TdxSkinImage* I = Element->Image();
    // The order matters, since the texture built below holds the frames for normal, hot and
    // pressed from left to right, shaded with 100, 75 and 50.
    I->SetStates({esNormal, esHot, esPressed});
    I->Margins()->SetMargin(TRect{3, 3, 3, 3});
    SetTexture(I, 3, 12, 12, [](Integer F, Integer X, Integer Y) { return StateShade(NineSliceColor(X, Y, 12, 12, 3), F); });
  }
};

using dxSkinsDraw = TSkinFixture;

// Draws each state at several sizes and reads the pixels on both sides of each margin boundary, so
// a part that is one pixel too wide or too narrow shows up as a wrong colour.
TEST_F(dxSkinsDraw, NinePartsInEachStateAndSize) {
  struct TSizeCase {
    Integer W, H, Margin;  // the margin after shrinking
    // Wine's GDI+ leaves the first column of a part it scales up unpainted,
    // so stretched parts are checked one pixel further in.
    Integer Slack;
  };
  // The sizes are the frame's own size, an enlarged one, one whose centre shrinks to 1 x 3 pixels,
  // and one too small for its margins: 3 + 3 does not fit in 4, so each margin becomes 2 and no
  // edge or centre is left.
  const TSizeCase Sizes[] = {{12, 12, 3, 0}, {40, 30, 3, 1}, {7, 9, 3, 0}, {4, 4, 2, 0}};
  for (TdxSkinElementState State : {esNormal, esHot, esPressed}) {
    const Integer F = Integer(State == esNormal ? 0 : State == esHot ? 1 : 2);
    for (const TSizeCase& S : Sizes) {
      SCOPED_TRACE(::testing::Message() << "state " << F << ", " << S.W << " x " << S.H);
      // Two spare pixels on each side, with the element drawn at (2, 2), make painting outside the
      // target rectangle visible.
      TOwned<TcxBitmap32> B = Surface(S.W + 4, S.H + 4);
      Element->Draw(DCOf(B.get()), cxRectBounds(2, 2, S.W, S.H), 0, State);
      // R and Bt are exclusive, so R - 1 and R - M - 1 are the last columns of the right corner
      // and of the middle. The slack is added just where a check enters a stretched part from the
      // left.
      const Integer M = S.Margin, L = 2, T = 2, R = 2 + S.W, Bt = 2 + S.H, In = M + S.Slack;
      // Ink must reach the four sides of the target and stop there, for shrunken sizes too.
      EXPECT_EQ(InkBounds(B.get(), clWhite), (TRect{L, T, R, Bt}));
      // Both sides of every margin boundary.
      EXPECT_EQ(PixelAt(B.get(), L, T), StateShade(clCorner, F));
      EXPECT_EQ(PixelAt(B.get(), L + M - 1, T + M - 1), StateShade(clCorner, F));
      EXPECT_EQ(PixelAt(B.get(), R - M, Bt - M), StateShade(clCorner, F));
      EXPECT_EQ(PixelAt(B.get(), R - 1, Bt - 1), StateShade(clCorner, F));
      // An edge part exists along the top and bottom just when columns remain between the margins;
      // at 4 x 4 with margin 2 there are none.
      if (S.W > 2 * M) {
        EXPECT_EQ(PixelAt(B.get(), L + In, T), StateShade(clEdge, F));
        EXPECT_EQ(PixelAt(B.get(), R - M - 1, Bt - 1), StateShade(clEdge, F));
      }
      // The centre needs room in both directions. The last two checks sit just left of it and just
      // above it, where the edge colour must still show.
      if (S.W > 2 * M && S.H > 2 * M) {
        EXPECT_EQ(PixelAt(B.get(), L + In, T + M), StateShade(clCentre, F));
        EXPECT_EQ(PixelAt(B.get(), R - M - 1, Bt - M - 1), StateShade(clCentre, F));
        EXPECT_EQ(PixelAt(B.get(), L + M - 1, T + M), StateShade(clEdge, F));
        EXPECT_EQ(PixelAt(B.get(), L + In, T + M - 1), StateShade(clEdge, F));
      }
    }
  }
  // A state without a frame draws the lowest one; so does a missing image index.
  TOwned<TcxBitmap32> B = Surface(12, 12);
  // The fixture has neither a disabled frame nor an image 3. The unshaded centre colour proves
  // that the normal frame was drawn, since the other two are darker.
  Element->Draw(DCOf(B.get()), cxRectBounds(0, 0, 12, 12), 3, esDisabled);
  EXPECT_EQ(PixelAt(B.get(), 6, 6), clCentre);
}

TEST_F(dxSkinsDraw, TilesRepeatTheCentre) {
  TdxSkinImage* I = Element->Image();
  // The new texture is a single frame, so the fixture's three states have to go first; otherwise
  // its 12 columns would be divided among them.
  I->SetStates({esNormal});
  I->SetStretch(smTile);
  // Columns of the 12 x 12 frame's centre alternate between two colours.
  SetTexture(I, 1, 12, 12, [](Integer, Integer X, Integer Y) {
    // Just the centre is striped, so the margins keep their plain colours for the checks at the
    // end.
    const TColor C = NineSliceColor(X, Y, 12, 12, 3);
    return C == clCentre && (X % 2) ? TColor(0x00C0C0) : C;
  });
  // At 40 x 20 the centre is 34 columns wide, which is five tiles of six columns and four columns
  // of a sixth, so a cut tile is covered as well.
  TOwned<TcxBitmap32> B = Surface(40, 20);
  Element->Draw(DCOf(B.get()), cxRectBounds(0, 0, 40, 20));
  // The centre's six columns repeat unscaled over the 34 columns between the margins.
  for (Integer X = 3; X < 37; ++X) EXPECT_EQ(PixelAt(B.get(), X, 10), X % 2 ? 0x00C0C0 : clCentre) << X;
  EXPECT_EQ(PixelAt(B.get(), 20, 1), clEdge);
  EXPECT_EQ(PixelAt(B.get(), 38, 18), clCorner);
}

TEST_F(dxSkinsDraw, UnscaledFramesAreCentred) {
  TdxSkinImage* I = Element->Image();
  I->SetStates({esNormal});
  I->SetStretch(smNoResize);
  SetTexture(I, 1, 16, 16, [](Integer, Integer, Integer) { return clCentre; });
  TOwned<TcxBitmap32> B = Surface(21, 21);
  Element->Draw(DCOf(B.get()), TRect{0, 0, 21, 21});
  // 21 - 16 leaves 5 spare pixels. Two go to the left and top and three to the right and bottom,
  // so the frame covers 2 up to, but not including, 18.
  EXPECT_EQ(InkBounds(B.get(), clWhite), (TRect{2, 2, 18, 18}));
}

TEST_F(dxSkinsDraw, BackgroundBordersGlyphAndGradient) {
  // This element has no owner and no picture, so what appears comes from its colour, borders and
  // glyph alone.
  TOwned<TdxSkinElement> E(New<TdxSkinElement>(nullptr, u"Plain"));
  E->SetColor(clYellow);
  E->Borders()->Left()->SetColor(clRed);
  E->Borders()->Left()->SetThin(2);
  E->Borders()->Bottom()->SetColor(clBlue);
  // The offset of 5 on each side leaves 5 to 14 of the 20 pixels for the content, and the glyph's
  // gradient fills exactly that square.
  E->ContentOffset()->SetRect(TRect{5, 5, 5, 5});
  E->Glyph()->SetGradientBeginColor(clLime);
  TOwned<TcxBitmap32> B = Surface(20, 20);
  E->Draw(DCOf(B.get()), TRect{0, 0, 20, 20});
  // A left border of thickness 2 covers columns 0 and 1, so column 2 already shows the background.
  EXPECT_EQ(PixelAt(B.get(), 1, 10), clRed);
  EXPECT_EQ(PixelAt(B.get(), 2, 10), clYellow);
  EXPECT_EQ(PixelAt(B.get(), 10, 19), clBlue);
  // Measured against the background colour, the left border supplies the left and top extremes and
  // the bottom border the right and bottom ones. Both therefore run the full length of their
  // sides.
  EXPECT_EQ(InkBounds(B.get(), clYellow), (TRect{0, 0, 20, 20}));
  EXPECT_EQ(PixelAt(B.get(), 5, 5), clLime);
  EXPECT_EQ(PixelAt(B.get(), 14, 14), clLime);
  EXPECT_EQ(PixelAt(B.get(), 15, 14), clYellow);

  // Alternate attributes replace the image when asked for.
  TdxSkinAlternateImageAttributes* A = Element->AddAlternateImageAttributes(esNormal, 0);
  A->SetGradientBeginColor(clFuchsia);
  A->ContentOffsets()->SetRect(TRect{1, 1, 1, 1});
  // The switch is global and affects the drawing of other elements too, so it goes back to the
  // default straight after the one draw that needs it.
  dxSkinsUseImageSet = imsAlternate;
  TOwned<TcxBitmap32> C = Surface(12, 12);
  Element->Draw(DCOf(C.get()), TRect{0, 0, 12, 12});
  dxSkinsUseImageSet = imsDefault;
  // The offset of 1 shrinks the 12 x 12 target to 1 up to 11. The outer ring staying white shows
  // that the element's own image, which would colour it, was not painted.
  EXPECT_EQ(InkBounds(C.get(), clWhite), (TRect{1, 1, 11, 11}));
  EXPECT_EQ(PixelAt(C.get(), 1, 1), clFuchsia);
}

TEST_F(dxSkinsDraw, CanvasFrameAndEmptyElement) {
  TOwned<TcxBitmap32> B = Surface(4, 4);
  {
    TOwned<TdxSkinCanvas> Canvas(New<TdxSkinCanvas>());
    Canvas->BeginPaint(DCOf(B.get()), TRect{0, 0, 4, 4});
    // Two borders of 3 pixels overlap in a 4 x 4 rectangle, so the frame has to cover it
    // completely; the null bounds below mean that no pixel is anything but red.
    Canvas->DrawFrame(TRect{0, 0, 4, 4}, clRed, 3, cxBordersAll);
    Canvas->EndPaint();
  }
  EXPECT_EQ(InkBounds(B.get(), clRed), cxNullRect);

  TOwned<TcxBitmap32> E = Surface(10, 8, clBlack);
  // The target ends before (9, 7), so (8, 6) is its last pixel. The placeholder is a one-pixel red
  // frame around white, and the black surface shows that nothing spills outside.
  dxSkinEmptyElement->Draw(DCOf(E.get()), TRect{1, 1, 9, 7}, 0, esPressed);
  EXPECT_EQ(PixelAt(E.get(), 1, 1), clRed);
  EXPECT_EQ(PixelAt(E.get(), 8, 6), clRed);
  EXPECT_EQ(PixelAt(E.get(), 2, 2), clWhite);
  EXPECT_EQ(PixelAt(E.get(), 0, 0), clBlack);
}

// Maps the states normal, hot and pressed to normal, pressed and disabled. Frames follow their
// state and not their position: pressed moves from the third place to the second, and the hot
// frame is dropped.
TEST_F(dxSkinsDraw, StateMappingRebuildsTheTexture) {
  TdxSkinImage* I = Element->Image();
  // The fixture's margins of 3 would overlap in a 4 x 4 frame; without them each frame is one
  // plain part.
  I->Margins()->SetMargin(cxNullRect);
  const TColor Colors[] = {clRed, clLime, clBlue};
  SetTexture(I, 3, 4, 4, [&](Integer F, Integer, Integer) { return Colors[F]; });
  I->SetStateMapping({esNormal, esPressed, esDisabled});
  EXPECT_EQ(I->States(), (TdxSkinElementStates{esNormal, esPressed, esDisabled}));
  // Three mapped states of 4 columns give 12, so the state without a source still takes up a
  // frame.
  EXPECT_EQ(I->Texture()->Width(), 12);
  struct TCase {
    TdxSkinElementState State;
    TColor Expected;
  };
  // The disabled frame had no source: it stays transparent over the background.
  const TCase Cases[] = {{esNormal, clRed}, {esPressed, clBlue}, {esDisabled, clWhite}, {esHot, clRed}};
  // Hot has no frame after the mapping and falls back to the lowest state, hence red and not its
  // former lime.
  for (const TCase& C : Cases) {
    // The bitmap starts without a size; GetBitmap has to give it that of a single frame, 4 columns
    // and not the strip's 12.
    TOwned<TcxBitmap32> B(New<TcxBitmap32>());
    I->GetBitmap(0, C.State, B.get(), clWhite);
    EXPECT_EQ(B->Width(), 4);
    EXPECT_EQ(PixelAt(B.get(), 2, 2), C.Expected) << C.State;
  }
}

// ---------------------------------------------------------------------------
// The cache. A marker painted into the cached picture shows whether the next
// draw reused it.
class dxSkinsCache : public TSkinFixture {
 protected:
  void SetUp() override {
    TSkinFixture::SetUp();
    Element->SetUseCache(true);
    Other = Skin->GetGroupByName(u"Common")->AddElement(u"Other");
    // Other takes over Element's content, so a repaint in the element case is due to its identity
    // and not to a different look.
    Other->Assign(Element);
  }
  void Mark() {
    // Stops before a null picture is touched. An element with alpha has no opaque cache, so Mark
    // suits opaque textures only.
    ASSERT_NE(Element->Cache()->OpaqueCache(), nullptr);
    // Changes the cached picture behind the cache's back. A draw that reuses the picture copies
    // the odd pixel along, while a repaint wipes it out.
    SetPixel(Element->Cache()->OpaqueCache()->Canvas()->Handle(), 0, 0, RGB(1, 2, 3));
  }
  // Draws on a new surface and tells whether the marker came out at the target's top left corner.
  // With AElement given, that element is drawn through Element's cache, which is how one cache
  // gets to see two elements.
  bool DrawShowsMark(const TRect& R, TdxSkinElementState AState = esNormal, Integer AIndex = 0,
                     TdxSkinElement* AElement = nullptr) {
    TOwned<TcxBitmap32> B = Surface(60, 60);
    if (AElement)
      Element->Cache()->DrawEx(DCOf(B.get()), AElement, R, AState, AIndex);
    else
      Element->Draw(DCOf(B.get()), R, AIndex, AState);
    // RGB(1, 2, 3) has red in the low byte, so it reads back as 0x030201.
    return PixelAt(B.get(), R.Left, R.Top) == 0x030201;
  }
  TdxSkinElement* Other = nullptr;
};

TEST_F(dxSkinsCache, ReusedWhileTheFiveKeysStay) {
  const TRect R = cxRectBounds(0, 0, 20, 20);
  // The first draw paints the cache; Mark needs that picture to exist.
  ASSERT_FALSE(DrawShowsMark(R));
  EXPECT_EQ(Element->Cache()->Element(), Element);
  EXPECT_EQ(Element->Cache()->AlphaCache(), nullptr);
  Mark();
  EXPECT_TRUE(DrawShowsMark(cxRectBounds(30, 10, 20, 20))) << "another place, same size";
  // Nothing to paint leaves the cache alone.
  TOwned<TcxBitmap32> Small = Surface(10, 10);
  // One rectangle has no width and the other lies wholly outside the 10 x 10 surface. If either
  // replaced the picture, the marker would be missing from the next draw.
  Element->Draw(DCOf(Small.get()), cxRectBounds(5, 5, 0, 20));
  Element->Draw(DCOf(Small.get()), cxRectBounds(30, 30, 20, 20));
  EXPECT_TRUE(DrawShowsMark(R));
  // Drops the marked picture so that the loop below begins with a new painting.
  Element->Cache()->Flush();

  struct TCase {
    const char* Key;
    std::function<bool()> Draw;
  };
  // Each case changes one thing against the base draw of R. The text colour does not show in the
  // picture, yet changing it must discard the cache as well.
  const TCase Cases[] = {
      {"state", [&] { return DrawShowsMark(R, esHot); }},
      {"image index", [&] { return DrawShowsMark(R, esNormal, 1); }},
      {"width", [&] { return DrawShowsMark(cxRectBounds(0, 0, 21, 20)); }},
      {"height", [&] { return DrawShowsMark(cxRectBounds(0, 0, 20, 19)); }},
      {"element", [&] { return DrawShowsMark(R, esNormal, 0, Other); }},
      {"image set",
       [&] {
         dxSkinsUseImageSet = imsOriginal;
         // The result is kept in a variable so that the default set can be restored before
         // returning.
         const bool Shown = DrawShowsMark(R);
         dxSkinsUseImageSet = imsDefault;
         return Shown;
       }},
      {"element change",
       [&] {
         Element->SetTextColor(clRed);
         return DrawShowsMark(R);
       }},
  };
  for (const TCase& C : Cases) {
    ASSERT_FALSE(DrawShowsMark(R));  // back to the first painting
    Mark();
    // Proves that the marked picture is in use before the change; without this step a cache that
    // never reuses anything would pass.
    ASSERT_TRUE(DrawShowsMark(R)) << C.Key;
    EXPECT_FALSE(C.Draw()) << C.Key;
  }
}

// A painting that fails is not remembered: the same call fails again
// instead of drawing a cache that was never painted, and nothing is left.
TEST_F(dxSkinsCache, AFailedPaintingLeavesNothingCached) {
  TOwned<TcxBitmap32> B = Surface(20, 20);
  // 65,536 x 65,536 pixels of four bytes come to 16 GiB, a size the test counts on being refused.
  const TRect Huge = cxRectBounds(0, 0, 0x10000, 0x10000);
  for (int Attempt = 0; Attempt < 2; ++Attempt) {
    EXPECT_THROW(Element->Cache()->DrawEx(DCOf(B.get()), Element, Huge), Exception) << Attempt;
    EXPECT_EQ(Element->Cache()->Element(), nullptr);
    EXPECT_EQ(Element->Cache()->OpaqueCache(), nullptr);
    EXPECT_EQ(Element->Cache()->AlphaCache(), nullptr);
  }
  // An ordinary draw afterwards shows that the failure did not disable the cache: it is filled and
  // names its element again.
  EXPECT_FALSE(DrawShowsMark(cxRectBounds(0, 0, 20, 20)));
  EXPECT_EQ(Element->Cache()->Element(), Element);
}

TEST_F(dxSkinsCache, ElementsWithAlphaKeepAGdiPlusPicture) {
  // Half-transparent red over a white surface.
  SetTexture(Element->Image(), 3, 12, 12, [](Integer, Integer, Integer) { return clRed; }, 128);
  TOwned<TcxBitmap32> B = Surface(20, 20);
  Element->Draw(DCOf(B.get()), TRect{0, 0, 20, 20});
  EXPECT_NE(Element->Cache()->AlphaCache(), nullptr);
  EXPECT_EQ(Element->Cache()->OpaqueCache(), nullptr);
  // Red at alpha 128 over white keeps red at 128 + 127 = 255, while green and blue fall to the 127
  // that shows through. The tolerance of 2 allows for rounding.
  const TColor P = PixelAt(B.get(), 10, 10);
  EXPECT_EQ(P & 0xFF, 0xFF);
  EXPECT_NEAR((P >> 8) & 0xFF, 127, 2);
  Element->SetUseCache(false);
  EXPECT_EQ(Element->Cache(), nullptr);
}

// ---------------------------------------------------------------------------
// The program's skins, from its "DXSKINS" resources.
BOOL CALLBACK CollectName(HMODULE, LPCWSTR, LPWSTR AName, LONG_PTR AList) {
  // A resource may be identified by a number instead of a string; such a value is no pointer and
  // must not be read as text. AList carries the vector passed to EnumResourceNamesW.
  if (!IS_INTRESOURCE(AName)) reinterpret_cast<std::vector<std::string>*>(AList)->push_back(Utf8(WideToString(AName)));
  // Returning FALSE would end the enumeration early.
  return TRUE;
}

std::vector<std::string> SkinResourceNames() {
  std::vector<std::string> Names;
  EnumResourceNamesW(nullptr, L"DXSKINS", &CollectName, reinterpret_cast<LONG_PTR>(&Names));
  // The icons share the resource type with the skins but cannot be loaded as skins, so they are
  // taken out here for both the count and the parameterised tests.
  std::erase_if(Names, [](const std::string& N) { return N.starts_with("DEFAULTSKINICON"); });
  return Names;
}

TEST(dxSkinsResources, FortyFiveSkinsTheUserSkinAndTwoIcons) {
  const std::vector<std::string> Names = SkinResourceNames();
  // 45 skins plus the user skin; the two icons are already filtered out and are checked through
  // ResetIcon below.
  EXPECT_EQ(Names.size(), 46u);
  EXPECT_NE(std::find(Names.begin(), Names.end(), "DEFAULTUSERSKINDATA"), Names.end());
  TOwned<TdxSkinDetails> Details(New<TdxSkinDetails>());
  Details->ResetIcon(sis16);
  Details->ResetIcon(sis48);
  EXPECT_EQ(Details->Icons(sis16)->Width(), 16);
  EXPECT_EQ(Details->Icons(sis48)->Width(), 48);
  EXPECT_THROW(New<TdxSkin>(u"NoSuchSkin", true, NativeUInt(0)), EResNotFound);
}

// Runs once for each resource name, so a broken skin is reported under its own name.
class dxSkinsResource : public ::testing::TestWithParam<std::string> {};

TEST_P(dxSkinsResource, LoadsWithoutMissingElements) {
  const String Name = UTF8ToString(GetParam());
  TOwned<TdxSkin> Skin(New<TdxSkin>(Name, true, NativeUInt(0)));
  // Resource names are upper case while the stored name may be mixed, so just the stored one is
  // converted.
  EXPECT_EQ(UpperCase(Skin->Name()), Name);
  EXPECT_EQ(Skin->GroupCount(), 15);
  ExpectIndexNamesPresent(Skin.get());
  EXPECT_FALSE(Skin->HasMissingElements());
  EXPECT_FALSE(Skin->Details()->Icons(sis48)->Empty());
  // Through GDI+ too, a skin writes back the bytes it came from.
  TOwned<TResourceStream> Resource(New<TResourceStream>(NativeUInt(0), Name, u"DXSKINS"));
  // Comparing with the raw resource catches a field that is read but lost or altered on writing.
  EXPECT_EQ(SaveSkin(Skin.get()), std::string(static_cast<const char*>(Resource->Memory()), size_t(Resource->Size())));
}

// Loading a skin decodes none of its pictures; drawing an element decodes
// that element's own.
TEST(dxSkinsResources, PicturesDecodeOnTheirFirstDrawing) {
  TOwned<TdxSkin> Skin(New<TdxSkin>(u"BLACK", true, NativeUInt(0)));
  Integer Decoded = 0;
  for (Integer G = 0; G < Skin->GroupCount(); ++G)
    for (Integer E = 0; E < Skin->Groups(G)->Count(); ++E) {
      TdxSkinElement* Element = Skin->Groups(G)->Elements(E);
      // Adds up Booleans, so the sum is the number of decoded pictures and zero means none.
      Decoded += Element->Image()->Texture()->HandleAllocated() + Element->Glyph()->Texture()->HandleAllocated();
    }
  EXPECT_EQ(Decoded, 0);
  TdxSkinElement* Button = Skin->GetGroupByName(u"Common")->GetElementByName(u"Button");
  ASSERT_NE(Button, nullptr);
  // An element without a picture would have nothing to decode and would make the check after
  // drawing meaningless.
  ASSERT_FALSE(Button->Image()->Empty());
  TOwned<TcxBitmap32> B = Surface(80, 30);
  Button->Draw(DCOf(B.get()), cxRectBounds(0, 0, 80, 30));
  EXPECT_TRUE(Button->Image()->Texture()->HandleAllocated());
  EXPECT_NE(InkBounds(B.get(), clWhite), cxNullRect);
}

// A picture's size is read from its header: loading a skin, which checks
// its icons, and laying an element's picture out into states and parts
// decode nothing, and give the sizes the decoded pictures have.
TEST(dxSkinsResources, SizesNeedNoDecoding) {
  TOwned<TdxSkin> Skin(New<TdxSkin>(u"BLACK", true, NativeUInt(0)));
  for (TdxSkinIconSize S : {sis16, sis48}) {
    EXPECT_FALSE(Skin->Details()->Icons(S)->HandleAllocated());
    EXPECT_FALSE(Skin->Details()->Icons(S)->Empty());
  }
  TdxSkinElement* Button = Skin->GetGroupByName(u"Common")->GetElementByName(u"Button");
  ASSERT_NE(Button, nullptr);
  TdxSkinImage* Image = Button->Image();
  // Size and parts are asked for before the handle is checked, because they are the calls that
  // must work from the header alone.
  const TSize Size = Image->Size();
  const TdxSkinImageParts Parts = Image->PartsBounds();
  EXPECT_FALSE(Image->Texture()->HandleAllocated());
  EXPECT_GT(Size.cx, 0);
  EXPECT_GT(Size.cy, 0);
  // PeekSize has to come before GetSize: GetSize decodes the picture, after which the header's
  // answer could no longer be tested by itself.
  const TSize Texture = Image->Texture()->PeekSize();
  EXPECT_EQ(Image->Texture()->GetSize(), Texture);
  EXPECT_TRUE(Image->Texture()->HandleAllocated());
  // The parts laid out from the header must equal those of the decoded picture, or the layout
  // would shift after the first drawing.
  EXPECT_EQ(Image->PartsBounds(), Parts);
}

// The names are collected before the tests run. Each also serves as the suffix of its test's name,
// so it has to be unique and consist of characters GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(Program, dxSkinsResource, ::testing::ValuesIn(SkinResourceNames()),
                         [](const ::testing::TestParamInfo<std::string>& I) { return I.param; });

}  // namespace

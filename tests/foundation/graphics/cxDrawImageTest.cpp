// Image drawing in every mode over a known background, control painting
// through printing, and a contact sheet of text layouts and image drawing.
#include "cxGraphicsWin.h"
#include "GraphicsTestSupport.h"
#include "NvTestPaths.h"
#include "NvTestFiles.h"
#include "SheetChecks.h"
#include "cxDrawTextUtils.h"
#include "dxGDIPlusClasses.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace gxtest;

namespace {

// The backdrop the image tests measure against: a pixel of this colour counts as not drawn, so the
// pictures must not use it themselves.
constexpr TColor Background = 0x008000;  // green

// An opaque 24-bit glyph of one colour.
TOwned<TcxBitmap> Glyph(TColor AColor, Integer W = 8, Integer H = 8) {
  TOwned<TcxBitmap> B(New<TcxBitmap>(W, H));
  B->cxCanvas()->FillRect(B->ClientRect(), AColor);
  return B;
}

// A 32-bit glyph: the left half half-transparent red (premultiplied), the
// right half fully transparent.
TOwned<TcxBitmap32> AlphaGlyph() {
  TOwned<TcxBitmap32> B(New<TcxBitmap32>(8, 8));
  // One entry a pixel, row after row, so pixel (X, Y) sits at Y * 8 + X.
  TRGBColors Pixels(64);
  for (Integer Y = 0; Y < 8; ++Y)
    for (Integer X = 0; X < 8; ++X) Pixels[size_t(Y * 8 + X)] = X < 4 ? TRGBQuad{0, 0, 128, 128} : ClrTransparent;
  B->SetBitmapColors(Pixels);
  return B;
}

// Compares the three colour channels one by one, so a large error in one cannot be hidden by the
// others. The top byte is ignored.
bool Near(TColor A, TColor B, Integer Tolerance = 3) {
  for (Integer Shift : {0, 8, 16})
    if (std::abs(Integer((A >> Shift) & 0xFF) - Integer((B >> Shift) & 0xFF)) > Tolerance) return false;
  return true;
}

// Draws with one rectangle for both rectangle arguments of cxDrawImage. ALeftBottom makes the
// colour of the glyph's bottom-left pixel transparent; a test that needs the whole of a
// one-coloured glyph has to pass false, or nothing would show.
void Draw(TBitmap* S, const TRect& R, TBitmap* AGlyph, TCustomImageList* AImages, Integer AIndex,
          TcxImageDrawMode AMode, bool ALeftBottom = true) {
  cxDrawImage(S->Canvas()->Handle(), R, R, AGlyph, AImages, AIndex, AMode, false, nullptr, clNone, ALeftBottom);
}

TEST(cxDrawImage, AlphaGlyphBlendsOverTheBackground) {
  auto S = Surface(20, 20, Background);
  auto G = AlphaGlyph();
  Draw(S.get(), TRect{4, 4, 12, 12}, G.get(), nullptr, -1, idmNormal);
  // The red is already scaled to 128, and the background keeps 128 * 127 / 255, about 64 (0x40),
  // of its green. Together that is 0x004080.
  EXPECT_TRUE(Near(PixelAt(S.get(), 5, 8), TColor(0x004080))) << std::hex << PixelAt(S.get(), 5, 8);
  EXPECT_EQ(PixelAt(S.get(), 10, 8), Background);
  EXPECT_EQ(PixelAt(S.get(), 2, 8), Background);
  // Only the left half leaves ink, so the bounds end at column 8 although the rectangle runs to
  // 12.
  EXPECT_EQ(InkBounds(S.get(), Background), (TRect{4, 4, 8, 12}));
}

TEST(cxDrawImage, BottomLeftPixelIsTransparent) {
  auto G = Glyph(clBlue);
  // The corner pixel names the transparent colour. The second pixel of that colour shows that it
  // is then transparent in the whole glyph, not only in the corner.
  G->cxCanvas()->SetPixel(0, 7, clFuchsia);
  G->cxCanvas()->SetPixel(4, 3, clFuchsia);
  auto S = Surface(20, 20, Background);
  Draw(S.get(), TRect{0, 0, 8, 8}, G.get(), nullptr, -1, idmNormal);
  EXPECT_EQ(PixelAt(S.get(), 0, 7), Background);
  EXPECT_EQ(PixelAt(S.get(), 4, 3), Background);
  EXPECT_EQ(PixelAt(S.get(), 1, 1), clBlue);
  Draw(S.get(), TRect{10, 0, 18, 8}, G.get(), nullptr, -1, idmNormal, false);
  // Glyph pixel (4, 3) lands at (14, 3) and keeps its colour, as the corner is not consulted this
  // time.
  EXPECT_EQ(PixelAt(S.get(), 14, 3), clFuchsia);
  // A transparent colour given outright.
  cxDrawImage(S->Canvas()->Handle(), TRect{0, 10, 8, 18}, TRect{0, 10, 8, 18}, G.get(), nullptr, -1, idmNormal,
              false, nullptr, clBlue, false);
  // Now blue is the transparent colour, so the body of the glyph vanishes and the fuchsia pixel,
  // drawn at (4, 13), remains.
  EXPECT_EQ(PixelAt(S.get(), 1, 11), Background);
  EXPECT_EQ(PixelAt(S.get(), 4, 13), clFuchsia);
}

TEST(cxDrawImage, MaskedListImageShowsTheBackground) {
  // The cast names the constructor that takes an owner. There is none, so the list is freed by
  // TOwned.
  TOwned<TcxImageList> L(New<TcxImageList>(static_cast<TComponent*>(nullptr)));
  auto G = Glyph(clBlue, 16, 16);
  // The right half gets the mask colour, so the same image shows both a drawn and a masked part.
  G->cxCanvas()->FillRect(TRect{8, 0, 16, 16}, clFuchsia);
  L->AddMasked(G.get(), clFuchsia);
  auto S = Surface(20, 20, Background);
  Draw(S.get(), TRect{2, 2, 18, 18}, nullptr, L.get(), 0, idmNormal);
  EXPECT_EQ(PixelAt(S.get(), 4, 8), clBlue);
  EXPECT_EQ(PixelAt(S.get(), 14, 8), Background);
  // A list index out of range draws nothing.
  auto T = Surface(20, 20, Background);
  // The list holds one image, so 1 is the first index out of range.
  Draw(T.get(), TRect{2, 2, 18, 18}, nullptr, L.get(), 1, idmNormal);
  EXPECT_EQ(CountNot(T.get(), T->ClientRect(), Background), 0);
}

TEST(cxDrawImage, EveryMode) {
  auto G = Glyph(clBlue);
  const TRect R{6, 6, 14, 14};
  std::vector<TColor> Centre;
  // Walks the modes as consecutive numbers and adds one centre colour a round. Centre can
  // therefore be indexed by mode, which needs idmNormal to be 0.
  for (Integer M = idmNormal; M <= idmShadowed; ++M) {
    auto S = Surface(20, 20, Background);
    // The glyph has a single colour, so taking the bottom-left pixel as transparent would leave
    // nothing to measure.
    Draw(S.get(), R, G.get(), nullptr, -1, TcxImageDrawMode(M), false);
    const TRect Ink = InkBounds(S.get(), Background);
    // Shadowed paints at most one pixel past the rectangle on each side.
    if (M == idmShadowed) {
      EXPECT_GE(Ink.Left, R.Left - 1);
      EXPECT_GE(Ink.Top, R.Top - 1);
      EXPECT_LE(Ink.Right, R.Right + 1);
      EXPECT_LE(Ink.Bottom, R.Bottom + 1);
      // The last pixel of the rectangle must no longer be plain blue once a shadow is drawn.
      EXPECT_NE(PixelAt(S.get(), 13, 13), clBlue);
    } else
      EXPECT_EQ(Ink, R) << M;
    Centre.push_back(PixelAt(S.get(), 9, 9));
  }
  EXPECT_EQ(Centre[idmNormal], clBlue);
  // Shadowed is left out here, because its corner pixel and its bounds were checked inside the
  // loop.
  for (Integer M = idmDisabled; M <= idmDingy; ++M) EXPECT_NE(Centre[M], clBlue) << M;
  const TColor Grey = Centre[idmGrayScale];
  // Grey means three equal channels; one step is allowed for rounding.
  EXPECT_TRUE(Near(Grey & 0xFF, (Grey >> 8) & 0xFF, 1) && Near(Grey & 0xFF, (Grey >> 16) & 0xFF, 1));
  // Faded is lighter blue partly over the background.
  EXPECT_NE(Centre[idmFaded], Background);
  // Neither the blue glyph nor the green background has any red, so red here can only come from
  // the lightening.
  EXPECT_GT(Centre[idmFaded] & 0xFF, 0);
}

TEST(cxDrawImage, NoGdiObjectsGained) {
  auto G = Glyph(clBlue);
  auto A = AlphaGlyph();
  TOwned<TcxImageList> L(New<TcxImageList>(static_cast<TComponent*>(nullptr)));
  L->AddMasked(Glyph(clRed, 16, 16).get(), clFuchsia);
  auto S = Surface(40, 40, Background);
  // One round draws a plain glyph, one with alpha and a list image in all the modes, because these
  // sources may take different paths through the drawing code.
  const auto Round = [&] {
    for (Integer M = idmNormal; M <= idmShadowed; ++M) {
      Draw(S.get(), TRect{4, 4, 12, 12}, G.get(), nullptr, -1, TcxImageDrawMode(M));
      Draw(S.get(), TRect{4, 4, 12, 12}, A.get(), nullptr, -1, TcxImageDrawMode(M));
      Draw(S.get(), TRect{20, 20, 36, 36}, nullptr, L.get(), 0, TcxImageDrawMode(M));
    }
  };
  // The first round is not counted: caches that fill on first use would otherwise look like lost
  // objects.
  Round();
  const Integer Before = GdiObjectCount();
  for (Integer I = 0; I < 5; ++I) Round();
  EXPECT_EQ(GdiObjectCount(), Before);
}

TEST(cxDrawImage, HookAndFitModes) {
  auto G = Glyph(clBlue);
  auto S = Surface(40, 20, Background);
  Integer Calls = 0;
  // The hook sees a drawing before it happens. Returning true says the image is dealt with, so
  // cxDrawImage has to leave the surface untouched.
  CustomDrawImageProc = [&](TCanvas*, TCustomImageList*, Integer, TBitmap* AGlyph, const TRect& ARect,
                            TcxImageDrawMode) {
    ++Calls;
    return AGlyph != nullptr && ARect.Left == 0;
  };
  Draw(S.get(), TRect{0, 0, 8, 8}, G.get(), nullptr, -1, idmNormal, false);
  // The hook is global and its lambda refers to a local counter, so it is removed before the next
  // drawing and before that counter goes away.
  CustomDrawImageProc = nullptr;
  EXPECT_EQ(Calls, 1);
  EXPECT_EQ(CountNot(S.get(), S->ClientRect(), Background), 0);

  TOwned<TcxCanvas> C(New<TcxCanvas>(S->Canvas()));
  cxDrawImage(C.get(), TRect{0, 0, 40, 20}, G.get(), nullptr, -1, ifmStretch, idmNormal, false);
  // Stretching fills the whole rectangle, whatever the proportions of the 8 by 8 glyph.
  EXPECT_EQ(InkBounds(S.get(), Background), (TRect{0, 0, 40, 20}));
  auto T = Surface(40, 20, Background);
  TOwned<TcxCanvas> CT(New<TcxCanvas>(T->Canvas()));
  cxDrawImage(CT.get(), TRect{0, 0, 40, 20}, static_cast<TGraphic*>(G.get()), ifmNormal);
  // The normal fit keeps the size and centres: (40 - 8) / 2 = 16 from the left and (20 - 8) / 2 =
  // 6 from the top.
  EXPECT_EQ(InkBounds(T.get(), Background), (TRect{16, 6, 24, 14}));
  EXPECT_EQ(dxGetImageSize(G.get(), nullptr, -1), (TSize{8, 8}));
  // Without a glyph and a list the size is zero, not an error.
  EXPECT_EQ(dxGetImageSize(nullptr, nullptr, 0), (TSize{0, 0}));
}

// A control that fills itself and counts its paints; a nested one asks for
// its own background while it paints.
class TCountingControl : public TCustomControl {
  NV_CLASS(TCountingControl, TCustomControl)
 public:
  Integer Paints = 0;
  bool Nested = false;
  TColor Fill = clWhite;

 protected:
  void Paint() override {
    ++Paints;
    Canvas()->Brush()->SetColor(Fill);
    Canvas()->FillRect(ClientRect());
    // Asked for after the control's own fill, so a background that is granted covers Fill, and one
    // that is refused leaves Fill in view. The tests tell the two cases apart by that colour.
    if (Nested) {
      TOwned<TcxCanvas> C(New<TcxCanvas>(Canvas()));
      cxDrawTransparentControlBackground(this, C.get(), ClientRect());
    }
  }
};

// A green parent of 100 by 60 with two children of 30 by 30: a blue one at (10, 10), whose
// background is asked for, and a yellow one at (50, 10) that asks for its own while painting. The
// form owns all three, so freeing it frees them.
struct TPaintScene {
  TOwned<TForm> Form;
  TCountingControl* Parent;
  TCountingControl* Transparent;
  TCountingControl* Sibling;
  TPaintScene() : Form(New<TForm>(Application)) {
    Form->SetBounds(0, 0, 200, 150);
    Parent = New<TCountingControl>(Form.get());
    Parent->SetParent(Form.get());
    Parent->SetBounds(0, 0, 100, 60);
    Parent->Fill = Background;
    Transparent = New<TCountingControl>(Form.get());
    Transparent->SetParent(Parent);
    Transparent->SetBounds(10, 10, 30, 30);
    Transparent->Fill = clBlue;
    Sibling = New<TCountingControl>(Form.get());
    Sibling->SetParent(Parent);
    Sibling->SetBounds(50, 10, 30, 30);
    Sibling->Fill = clYellow;
    Sibling->Nested = true;
    // The form is not shown, so the window handles that printing needs are created by hand,
    // parents before children.
    Form->HandleNeeded();
    Parent->HandleNeeded();
    Transparent->HandleNeeded();
    Sibling->HandleNeeded();
  }
};

// Copies the global list of windows to be skipped, so that it can be compared afterwards including
// order and duplicates.
std::vector<void*> SkipListItems() {
  std::vector<void*> Items;
  for (Integer I = 0; I < PaintSkipList->Count(); ++I) Items.push_back(PaintSkipList->Items(I));
  return Items;
}

TEST(cxPaintTo, TransparentChildShowsItsParent) {
  TPaintScene Scene;
  auto S = Surface(100, 60, clWhite);
  TOwned<TcxCanvas> C(New<TcxCanvas>(S->Canvas()));
  const std::vector<void*> Before = SkipListItems();
  // The transparent control's rectangle widened to the whole parent.
  cxDrawTransparentControlBackground(Scene.Transparent, C.get(), TRect{-10, -10, 90, 50}, TPoint{0, 0});
  EXPECT_EQ(PixelAt(S.get(), 20, 20), Background);  // the parent, not the control
  EXPECT_EQ(CountColor(S.get(), S->ClientRect(), clBlue), 0);
  EXPECT_EQ(PixelAt(S.get(), 60, 20), clYellow);    // the other child
  EXPECT_EQ(PixelAt(S.get(), 95, 55), Background);
  // The sibling's own request, nested in the parent's painting, did nothing.
  EXPECT_EQ(Scene.Parent->Paints, 1);
  EXPECT_EQ(Scene.Sibling->Paints, 1);
  // The drawing adds entries to the global list while it runs; a leftover one would hide a window
  // from later painting.
  EXPECT_EQ(SkipListItems(), Before);
  // Without the other children.
  auto T = Surface(100, 60, clWhite);
  TOwned<TcxCanvas> CT(New<TcxCanvas>(T->Canvas()));
  // With false as the last argument the yellow sibling is left out and its place shows the
  // parent's fill.
  cxDrawTransparentControlBackground(Scene.Transparent, CT.get(), TRect{-10, -10, 90, 50}, TPoint{0, 0}, false);
  EXPECT_EQ(PixelAt(T.get(), 60, 20), Background);
}

TEST(cxPaintTo, SkipListIsRestoredExactly) {
  TPaintScene Scene;
  auto S = Surface(100, 60, clWhite);
  TOwned<TcxCanvas> C(New<TcxCanvas>(S->Canvas()));
  // A handle an enclosing request put there, also in the caller's list.
  HWND Outer = Scene.Form->Handle();
  PaintSkipList->Add(Outer);
  TOwned<TList> Skip(New<TList>());
  Skip->Add(Scene.Sibling->Handle());
  // Outer is in the global list already and is asked for again here. Cleaning up must take away
  // only what this call added, not the earlier entry.
  Skip->Add(Outer);
  const std::vector<void*> Before = SkipListItems();
  cxPaintTo(Scene.Parent, C.get(), TPoint{0, 0}, TRect{0, 0, 100, 60}, Skip.get());
  EXPECT_EQ(SkipListItems(), Before);
  // The entry made by this test is taken out by hand, since the list is shared by the whole
  // process.
  PaintSkipList->Remove(Outer);
  EXPECT_EQ(PixelAt(S.get(), 20, 20), clBlue);
  EXPECT_EQ(PixelAt(S.get(), 60, 20), Background);  // skipped
  // Drawn at a destination point.
  auto T = Surface(120, 80, clWhite);
  TOwned<TcxCanvas> CT(New<TcxCanvas>(T->Canvas()));
  cxPaintTo(Scene.Parent, CT.get(), TPoint{20, 20}, TRect{0, 0, 100, 60});
  EXPECT_EQ(PixelAt(T.get(), 10, 10), clWhite);
  // With the destination at (20, 20), target pixel (40, 40) shows parent pixel (20, 20), inside
  // the blue child. The sibling's (60, 20) appears at (80, 40) in the same way.
  EXPECT_EQ(PixelAt(T.get(), 40, 40), clBlue);
  // The nested control asks for its background, which is now granted: it
  // shows the parent.
  EXPECT_EQ(PixelAt(T.get(), 80, 40), Background);
}

std::filesystem::path ArtefactDir() {
  // An environment variable that is set and not empty goes before the path compiled in. The
  // pictures go into a folder beside the fixtures, not among them.
  const char* Dir = std::getenv("NV_FIXTURE_DIR");
  const auto Tree = nv::test::HostPath(Dir && *Dir ? Dir : NV_FIXTURE_DIR).parent_path();
  return Tree / "artefacts" / "foundation";
}

void SavePng(TBitmap* ABitmap, const std::filesystem::path& APath) {
  // The folder may not exist yet, and opening the output file would not create it.
  std::filesystem::create_directories(APath.parent_path());
  TOwned<TdxPNGImage> Png(New<TdxPNGImage>());
  Png->SetBitmap(ABitmap);
  TOwned<TMemoryStream> Data(New<TMemoryStream>());
  Png->SaveToStream(Data.get());
  // Binary mode, because newline translation would corrupt the PNG data.
  std::ofstream Out(APath, std::ios::binary);
  Out.write(static_cast<const char*>(Data->Memory()), std::streamsize(Data->Size()));
}

// A bare window without a framework control: black, counting its prints.
LRESULT CALLBACK BareWindowProc(HWND AWnd, UINT AMsg, WPARAM W, LPARAM L) {
  // A print request brings its target DC in the first message parameter. The count is kept in the
  // window's user data, so no object has to be tied to the handle. Ordinary painting goes to the
  // default procedure and is not counted.
  if (AMsg == WM_PRINTCLIENT) {
    SetWindowLongPtrW(AWnd, GWLP_USERDATA, GetWindowLongPtrW(AWnd, GWLP_USERDATA) + 1);
    RECT R;
    GetClientRect(AWnd, &R);
    FillRect(HDC(W), &R, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    return 0;
  }
  return DefWindowProcW(AWnd, AMsg, W, L);
}

HWND NewBareWindow(HWND AParent, const TRect& R) {
  // The class is registered once, on first use, because a second registration under the same name
  // would fail.
  static const ATOM Class = [] {
    WNDCLASSW C{};
    C.lpfnWndProc = &BareWindowProc;
    C.hInstance = GetModuleHandleW(nullptr);
    C.lpszClassName = L"NvBarePaintWindow";
    return RegisterClassW(&C);
  }();
  // The class is named by its atom, passed as a number in place of the string pointer.
  return CreateWindowExW(0, reinterpret_cast<LPCWSTR>(UINT_PTR(Class)), L"", WS_CHILD | WS_VISIBLE, R.Left, R.Top,
                         cxRectWidth(R), cxRectHeight(R), AParent, nullptr, GetModuleHandleW(nullptr), nullptr);
}

Integer Prints(HWND AWnd) { return Integer(GetWindowLongPtrW(AWnd, GWLP_USERDATA)); }

// A parent with a grid of children (one holding two of its own) and two
// bare windows without a framework control.
struct TGridScene {
  TOwned<TForm> Form;
  TCountingControl* Parent;
  std::vector<TCountingControl*> Children;
  // No control owns these two windows, so the scene destroys them itself.
  HWND Bare[2];
  TGridScene() : Form(New<TForm>(Application)) {
    Form->SetBounds(0, 0, 240, 200);
    Parent = New<TCountingControl>(Form.get());
    Parent->SetParent(Form.get());
    Parent->SetBounds(0, 0, 170, 130);
    Parent->Fill = Background;
    // The first 22 children form a grid with six to a row, 26 pixels apart across and 30 down. The
    // last two are smaller and go inside children 7 and 0, which exist by then because the loop
    // adds them in order.
    for (Integer I = 0; I < 24; ++I) {
      auto* C = New<TCountingControl>(Form.get());
      C->SetParent(I == 23 ? Children[0] : I == 22 ? Children[7] : Parent);
      C->SetBounds(I >= 22 ? 3 + (I - 22) * 9 : 5 + (I % 6) * 26, I >= 22 ? 4 : 5 + (I / 6) * 30, I >= 22 ? 8 : 22,
                   I >= 22 ? 9 : 24);
      // The factor is odd, so no two children share a colour within 24 bits and a child painted in
      // the wrong place shows. The mask keeps the value out of the range of system colours.
      C->Fill = TColor((I * 0x3B2F17 + 0x402010) & 0xFFFFFF);
      Children.push_back(C);
    }
    // Shown: every window is visible, as a painted form's are.
    Form->Show();
    for (TCountingControl* C : Children) C->HandleNeeded();
    // The two windows lie at (160, 100) and (153, 112), both 6 by 10, near the parent's lower
    // right corner and clear of the grid.
    for (Integer I = 0; I < 2; ++I) Bare[I] = NewBareWindow(Parent->Handle(), cxRectBounds(160 - 7 * I, 100 + 12 * I, 6, 10));
  }
  // Runs before the members are destroyed, so the form and the parent window still exist when
  // their bare children go.
  ~TGridScene() {
    for (HWND W : Bare) DestroyWindow(W);
  }
  // Showing the form may already have painted the controls, so the counters are cleared before
  // each measured drawing.
  void Reset() {
    Parent->Paints = 0;
    for (TCountingControl* C : Children) C->Paints = 0;
    for (HWND W : Bare) SetWindowLongPtrW(W, GWLP_USERDATA, 0);
  }
  // Where a child shows in the parent.
  TRect Place(TCountingControl* C) {
    // Both rectangles are in screen coordinates; taking off the parent's corner gives the child's
    // place in the parent, whatever the form's borders.
    const TRect W = cxGetWindowRect(C->Handle()), P = cxGetWindowRect(Parent->Handle());
    return cxRectOffset(W, -P.Left, -P.Top);
  }
};

// Painting a rectangle of a parent shows there what painting it whole does,
// wherever the rectangle lands, and paints only the children that reach
// into it, each once; painted whole, every child and bare window shows
// once.
TEST(cxPaintTo, RectangleShowsWhatTheWholeShowsThere) {
  TGridScene Scene;
  auto Whole = Surface(170, 130, clWhite);
  TOwned<TcxCanvas> C(New<TcxCanvas>(Whole->Canvas()));
  Scene.Reset();
  // This picture is the reference: the partial drawings below are compared with it pixel by pixel.
  cxPaintControlTo(Scene.Parent, C.get(), TPoint{0, 0}, TRect{0, 0, 170, 130}, true, true);
  for (TCountingControl* Child : Scene.Children) EXPECT_EQ(Child->Paints, 1);
  for (HWND W : Scene.Bare) EXPECT_EQ(Prints(W), 1);
  EXPECT_EQ(PixelAt(Whole.get(), 160 + 3, 100 + 5), clBlack);
  EXPECT_EQ(PixelAt(Whole.get(), 153 + 3, 112 + 5), clBlack);
  // Child 23 sits at (12, 4) inside child 0, which sits at (5, 5); the added 2 moves the probe off
  // the edge.
  EXPECT_EQ(PixelAt(Whole.get(), 5 + 12 + 2, 5 + 4 + 2), Scene.Children[23]->Fill);  // a grandchild
  EXPECT_EQ(PixelAt(Whole.get(), 1, 1), Background);
  Whole->MakeOpaque();
  SavePng(Whole.get(), ArtefactDir() / "paint_to_grid.png");
  // The cases are a corner ahead of the first child, a cut through several children, a spot inside
  // child 0, the area of the bare windows, and the whole parent.
  for (const TRect R : {TRect{0, 0, 4, 4}, TRect{20, 25, 61, 64}, TRect{8, 6, 12, 10}, TRect{150, 95, 170, 130},
                        TRect{0, 0, 170, 130}}) {
    auto Part = Surface(cxRectWidth(R), cxRectHeight(R), clWhite);
    TOwned<TcxCanvas> PC(New<TcxCanvas>(Part->Canvas()));
    Scene.Reset();
    cxPaintControlTo(Scene.Parent, PC.get(), TPoint{0, 0}, R, true, true);
    // Differences are counted and checked once, so a bad rectangle gives one failure instead of
    // thousands.
    Integer Differ = 0;
    for (Integer Y = 0; Y < cxRectHeight(R); ++Y)
      for (Integer X = 0; X < cxRectWidth(R); ++X)
        Differ += PixelAt(Part.get(), X, Y) != PixelAt(Whole.get(), R.Left + X, R.Top + Y);
    EXPECT_EQ(Differ, 0) << R.Left << "," << R.Top;
    // Only the direct children are checked here; the last two entries are nested in other
    // children.
    for (size_t I = 0; I < 22; ++I) {
      const TRect P = Scene.Place(Scene.Children[I]);
      // The overlap must have both width and height. A child that merely touches the edge of the
      // rectangle must not be painted.
      const bool Reaches = std::max(P.Left, R.Left) < std::min(P.Right, R.Right) &&
                           std::max(P.Top, R.Top) < std::min(P.Bottom, R.Bottom);
      EXPECT_EQ(Scene.Children[I]->Paints, Reaches ? 1 : 0) << I << " in " << R.Left << "," << R.Top;
    }
    // The first bare window starts at (160, 100). Of the rectangles above, those that reach past
    // this corner also start before the window's far edges, so two comparisons are enough.
    EXPECT_EQ(Prints(Scene.Bare[0]), R.Right > 160 && R.Bottom > 100 ? 1 : 0);
  }
}

// ---------------------------------------------------------------------------
// The contact sheet: text layouts and image drawing, for people to look at.

// The contact sheet of text layouts and image drawing: each text and image
// lands in its rectangle only, text where its flags put it, and the drawing
// modes give distinct pictures.
TEST(cxDrawImage, ContactSheet) {
  auto S = Surface(520, 330, clWhite);
  TcxCanvas* C = S->cxCanvas();
  HDC DC = S->Canvas()->Handle();
  TOwned<TFont> Font(New<TFont>());
  Font->SetName(u"Liberation Sans");
  // A negative height gives the size of the characters without the extra space above them.
  Font->SetHeight(-12);
  const String Text = u"The quick brown fox jumps over the lazy dog near the river bank.";
  // The expectations after the loop pick layouts by number (0, 1, 2 and 5), so new entries belong
  // at the end.
  struct {
    Cardinal Flags;
    const char16_t* Caption;
  } Layouts[] = {
      {CXTO_WORDBREAK | CXTO_LEFT, u"left"},
      {CXTO_WORDBREAK | CXTO_CENTER_HORIZONTALLY | CXTO_CENTER_VERTICALLY, u"centred"},
      {CXTO_WORDBREAK | CXTO_RIGHT | CXTO_BOTTOM, u"right, bottom"},
      {CXTO_JUSTIFY_HORIZONTALLY, u"justified"},
      {CXTO_WORDBREAK | CXTO_END_ELLIPSIS | CXTO_CENTER_HORIZONTALLY, u"ellipsis"},
      {CXTO_SINGLELINE | CXTO_END_ELLIPSIS | CXTO_RIGHT, u"single, ellipsis"},
  };
  // Each text stays inside its rectangle and lies where its flags put it. A
  // row is clipped only when it is wider than the rectangle, so a glyph's ink
  // may overhang its advance by a pixel at either side.
  auto Inside = [&](TRect R, const std::function<void(TRect&)>& ADraw, const std::string& AName, Integer AMin,
                    Integer AOverhang = 1) {
    // The allowed area is widened at the sides only; above and below the ink has to keep to the
    // rectangle. R is a copy, so a drawing may change it without touching the caller's frame. The
    // result is the bounds of the ink.
    return sheet::ExpectDrawsInside(S.get(), cxRectInflate(R, AOverhang, 0), [&] { ADraw(R); }, AName, AMin).Bounds;
  };
  std::vector<TRect> Frames, Inks;
  Integer X = 8;
  for (auto& L : Layouts) {
    TRect Frame{X, 20, X + 78, 96};
    C->FrameRect(cxRectInflate(Frame, 1, 1), clSilver);
    const std::string Name = UTF8Encode(String(L.Caption));
    Inside(TRect{X, 2, X + 78, 18},
           [&](TRect& R) { cxTextOut(DC, L.Caption, R, CXTO_SINGLELINE, Font.get(), 0, 0, 0, clGray); },
           Name + " caption", 10);
    Frames.push_back(Frame);
    // For the ellipsis layouts the text is written twice over, so that it is too long for the
    // frame and has to be cut.
    Inks.push_back(Inside(
        Frame, [&](TRect& R) { cxTextOut(DC, L.Flags & CXTO_END_ELLIPSIS ? Text + u" " + Text : Text, R, L.Flags, Font.get()); },
        Name, 100));
    // A frame is 78 wide and the step leaves a gap of 8. The sixth ends at 438 + 78 = 516, inside
    // the 520 of the sheet.
    X += 86;
  }
  EXPECT_LE(Inks[0].Left - Frames[0].Left, 1);
  // The top gets more slack than the left side, because a row has empty space above its letters.
  EXPECT_LE(Inks[0].Top - Frames[0].Top, 4);
  // The sum of two edges is twice the centre, so a tolerance of 8 lets the text lie 4 pixels off
  // the middle.
  EXPECT_NEAR(Inks[1].Left + Inks[1].Right, Frames[1].Left + Frames[1].Right, 8);
  EXPECT_NEAR(Inks[1].Top + Inks[1].Bottom, Frames[1].Top + Frames[1].Bottom, 8);
  EXPECT_LE(Frames[2].Right - Inks[2].Right, 2);
  // The space for descenders below the last row accounts for the larger allowance at the bottom.
  EXPECT_LE(Frames[2].Bottom - Inks[2].Bottom, 5);
  EXPECT_LE(Frames[5].Right - Inks[5].Right, 2);
  EXPECT_LE(cxRectHeight(Inks[5]), 16);  // one line
  // A selection over rows, and patterned tiny text.
  TRect Sel{8, 110, 168, 170};
  C->FrameRect(cxRectInflate(Sel, 1, 1), clSilver);
  Inside(Sel, [&](TRect& R) { cxTextOut(DC, Text, R, CXTO_WORDBREAK, 10, 30, Font.get(), clHighlight, clHighlightText); },
         "selection", 100);
  // Counts the selection's background, resolved to a real colour first, to show that the highlight
  // was painted as well as the text.
  EXPECT_GT(CountColor(S.get(), Sel, ColorToRGB(clHighlight)), 100);
  TOwned<TFont> Tiny(New<TFont>());
  Tiny->SetHeight(-4);
  TRect Pattern{180, 110, 340, 170};
  C->FrameRect(cxRectInflate(Pattern, 1, 1), clSilver);
  Inside(Pattern,
         [&](TRect& R) {
           cxTextOut(DC, Text + u" " + Text + u" " + Text + u" " + Text, R, CXTO_WORDBREAK | CXTO_PATTERNEDTEXT,
                     Tiny.get());
         },
         "patterned text", 100);
  Tiny->SetStyle({fsBold});
  TRect BoldPattern{350, 110, 510, 170};
  C->FrameRect(cxRectInflate(BoldPattern, 1, 1), clSilver);
  Inside(BoldPattern,
         [&](TRect& R) { cxTextOut(DC, Text + u" " + Text + u" " + Text, R, CXTO_WORDBREAK | CXTO_PATTERNEDTEXT, Tiny.get()); },
         "bold patterned text", 100);

  // Image drawing: a list image with a mask, a glyph with per-pixel alpha,
  // in every mode, over a striped background.
  TOwned<TcxImageList> L(New<TcxImageList>(static_cast<TComponent*>(nullptr)));
  // The size is set before the picture goes in, since it fixes how large an image of the list is.
  L->SetSize(32, 32);
  TOwned<TcxBitmap> Img(New<TcxBitmap>(32, 32));
  // The corners outside the circle keep this colour, which becomes the transparent part when the
  // picture is added.
  Img->cxCanvas()->FillRect(Img->ClientRect(), clFuchsia);
  Img->cxCanvas()->Brush()->SetColor(clRed);
  Img->cxCanvas()->Pen()->SetColor(clNavy);
  Img->cxCanvas()->Ellipse(2, 2, 30, 30);
  Img->cxCanvas()->FillRect(TRect{12, 8, 20, 24}, clYellow);
  L->AddMasked(Img.get(), clFuchsia);
  TOwned<TcxBitmap32> Alpha(New<TcxBitmap32>(32, 32));
  TRGBColors Pixels(32 * 32);
  for (Integer Y = 0; Y < 32; ++Y)
    for (Integer I = 0; I < 32; ++I) {
      // Alpha rises from left to right, up to 31 * 8 = 248, which still fits a byte. The colours
      // are multiplied in already, so none exceeds A. The upper half is blue, the lower half red.
      const Byte A = Byte(I * 8);
      Pixels[size_t(Y * 32 + I)] = TRGBQuad{Byte(Y < 16 ? A : 0), Byte(A / 2), Byte(Y >= 16 ? A : 0), A};
    }
  Alpha->SetBitmapColors(Pixels);
  // Silver and white stripes of four rows each, from row 190 on. The list images start at row 204,
  // the seventh row of a pair and therefore white, which is what the corner check below expects.
  for (Integer Y = 190; Y < 320; Y += 8) C->FillRect(TRect{0, Y, 520, Y + 4}, clSilver);
  std::vector<TRect> ListedImages;
  for (Integer M = idmNormal; M <= idmShadowed; ++M) {
    const Integer Left = 16 + M * 80;
    TRect Caption{Left - 8, 180, Left + 72, 196};
    // Indexed by mode, so the captions must stay in the order of the mode constants.
    static const char16_t* const Names[] = {u"normal", u"disabled", u"faded", u"greyscale", u"dingy", u"shadowed"};
    const std::string Mode = UTF8Encode(String(Names[M]));
    Inside(Caption, [&](TRect& R) { cxTextOut(DC, Names[M], R, CXTO_SINGLELINE, Font.get()); }, Mode + " caption", 10);
    const TRect Listed = cxRectBounds(Left, 204, 32, 32), Glyph = cxRectBounds(Left, 250, 32, 32);
    // The last argument allows no overhang: unlike text, an image has to stay inside its rectangle
    // exactly.
    Inside(Listed, [&](TRect& R) { cxDrawImage(DC, R, R, nullptr, L.get(), 0, TcxImageDrawMode(M)); }, Mode + " list image",
           32 * 16, 0);
    Inside(Glyph, [&](TRect& R) { cxDrawImage(DC, R, R, Alpha.get(), nullptr, -1, TcxImageDrawMode(M)); },
           Mode + " alpha glyph", 32 * 8, 0);
    Inside(cxRectBounds(Left, 290, 48, 32),
           [&](TRect& R) { L->Draw(S->Canvas(), R, 0, M == idmNormal, false, M != idmDisabled); },
           Mode + " list draw", 32 * 16, 0);
    // The mask keeps the background in the corners.
    EXPECT_EQ(PixelAt(S.get(), Listed.Left, Listed.Top), clWhite) << Mode;
    ListedImages.push_back(Listed);
  }
  // The first image starts at (16, 204), and 16 pixels further both ways lies inside its yellow
  // block.
  EXPECT_EQ(PixelAt(S.get(), 16 + 16, 204 + 16), clYellow);  // the normal image as it is
  // A mode that drew the same picture as another would be caught here, even though each had kept
  // to its rectangle.
  sheet::ExpectAllDiffer(S.get(), ListedImages, "list image modes");
  S->MakeOpaque();  // GDI leaves alpha at 0
  const auto Path = ArtefactDir() / "textlayout_images.png";
  SavePng(S.get(), Path);
}

}  // namespace

// The button's pixels in 32-bit bitmaps under the standard painter and the
// "Black" skin: every kind in its five states against the look-and-feel
// painter's own drawing at the view info's rectangles, the split button's
// faces, the disabled caption and the focus rectangle; and a screenshot of
// the buttons on a form against their memory drawing.
#include "ControlsTestSupport.h"
#include "GraphicsTestSupport.h"
#include "PngArtefact.h"

using namespace ctltest;
using gxtest::PixelAt;

namespace {

// Draws buttons into bitmaps by sending them the owner-draw message and compares the pixels with
// direct painter calls. In the parameterised tests Add makes the button, Render draws it in a
// given item state, and Face then draws the reference from the view info, so Face has to follow a
// Render in the same state. Two further tests use the base fixture alone, one for glyph strips and
// one for a form read back from the screen. The order of this array matters to the latter, which
// pairs it with captions by index.
constexpr TcxButtonKind Kinds[] = {cxbkStandard, cxbkDropDown, cxbkDropDownButton, cxbkCommandLink,
                                   cxbkOfficeDropDown};

// Adds the skin name as a parameter to the cxButton fixture, which supplies the form and
// AddButton.
class cxButtonPaint : public cxButton, public ::testing::WithParamInterface<const char16_t*> {
 protected:
  // Looks at the first character because the parameter is a bare pointer; comparing it with a
  // literal would compare addresses.
  bool Skinned() const { return GetParam()[0] != 0; }
  TcxButton* Add(TcxButtonKind AKind, const String& ACaption = u"") {
    TcxButton* B = AddButton(AKind, 20, 20, ACaption);
    // Command links get a larger box than the rest. The split button test counts on the width of
    // 90 set here.
    B->SetBounds(20, 20, AKind == cxbkCommandLink ? 160 : 90, AKind == cxbkCommandLink ? 44 : 28);
    B->LookAndFeel()->SetNativeStyle(false);
    B->LookAndFeel()->SetKind(lfStandard);
    if (Skinned()) B->LookAndFeel()->SetSkinName(GetParam());
    return B;
  }
  // The button's owner drawing into a 32-bit bitmap.
  TOwned<TcxBitmap32> Render(TcxButton* B, UINT AItemState = 0) {
    TOwned<TcxBitmap32> Bmp = gxtest::Surface(B->Width(), B->Height(), clBlack);
    DRAWITEMSTRUCT D{};
    D.CtlType = ODT_BUTTON;
    D.hDC = Bmp->cxCanvas()->Handle();
    D.rcItem = {0, 0, B->Width(), B->Height()};
    D.itemState = AItemState;
    // Perform hands the message directly to the control, so the drawing lands in the bitmap
    // whatever covers the window, and the item state bits alone can ask for a pressed or default
    // look.
    B->Perform(CN_DRAWITEM, 0, LPARAM(&D));
    return Bmp;
  }
  // The look-and-feel painter's face at the view info's rectangles.
  TOwned<TcxBitmap32> Face(TcxButton* B) {
    // Rectangles, states and colours are read as the last Render left them; nothing is
    // recalculated here.
    TcxButtonViewInfo* V = B->ViewInfo();
    TcxCustomLookAndFeelPainter* P = B->GetPainter();
    TOwned<TcxBitmap32> Bmp = gxtest::Surface(B->Width(), B->Height(), clBlack);
    TcxCanvas* C = Bmp->cxCanvas();
    C->SetFont(V->Font());
    // Under a skin the parent's background goes in first, since places the skin does not cover
    // would otherwise keep the surface's black.
    if (Skinned()) cxDrawTransparentControlBackground(B, C, V->Bounds());
    const TColor Text = V->Font()->Color();
    // The drop-down part has a state of its own: with the menu flag set it is pressed even when
    // the face is not.
    const TcxButtonState DD = V->GetDropDownButtonState();
    switch (B->Kind()) {
      case cxbkCommandLink:
        P->DrawCommandLinkBackground(C, V->ButtonRect(), V->State(), V->Color());
        P->DrawCommandLinkGlyph(C, V->GlyphPos(), V->State());
        break;
      case cxbkDropDownButton:
        // The left part comes first because the standard face runs under the strip; in reverse
        // order it would paint over the strip's first two columns.
        P->DrawButton(C, V->ButtonRect(), u"", V->State(), true, V->Color(), Text, false, false, cxbpDropDownLeftPart);
        P->DrawButton(C, V->DropDownButtonRect(), u"", DD, true, V->Color(), Text, false, false,
                      cxbpDropDownRightPart);
        break;
      default:
        // The caption passed is empty, so the result is the bare face. A button compared with it
        // over its whole area must therefore have no caption.
        P->DrawButton(C, V->ButtonRect(), u"", V->State(), true, V->Color(), Text, false, false, cxbpButton);
    }
    // A skinned split button keeps its right part as drawn above, with no separate arrow. Kinds
    // without an arrow have an empty rectangle and drop out as well.
    if (!cxRectIsEmpty(V->DropDownArrowRect()) && !(B->Kind() == cxbkDropDownButton && Skinned()))
      P->DrawScrollBarArrow(C, V->DropDownArrowRect(), DD, adDown);
    return Bmp;
  }
  // Right and Bottom are exclusive, and an empty rectangle counts as no difference, so a caller
  // expecting 0 must pass a real area.
  static Integer Differences(TBitmap* A, TBitmap* B, const TRect& R) {
    Integer N = 0;
    for (Integer Y = R.Top; Y < R.Bottom; ++Y)
      for (Integer X = R.Left; X < R.Right; ++X) N += PixelAt(A, X, Y) != PixelAt(B, X, Y);
    return N;
  }
  static TRect Whole(TBitmap* B) { return {0, 0, B->Width(), B->Height()}; }
};

// One button per kind goes through the states in turn. The hot flag is removed before the disabled
// step, and that step comes last because nothing enables the button again.
TEST_P(cxButtonPaint, EveryKindInEveryStateIsThePaintersFace) {
  for (TcxButtonKind K : Kinds) {
    TcxButton* B = Add(K);
    struct TCase {
      const char* Name;
      TcxButtonState Want;
      UINT ItemState;
    };
    // ODS_FOCUS asks only for the default look here. These buttons are not given the focus, and
    // Face draws no focus rectangle, so one appearing in the render would fail the comparison.
    const TCase Cases[] = {{"normal", cxbsNormal, 0},
                           {"default", cxbsDefault, ODS_FOCUS},
                           {"pressed", cxbsPressed, ODS_SELECTED}};
    for (const TCase& T : Cases) {
      SCOPED_TRACE(std::string(T.Name) + " kind " + std::to_string(K));
      TOwned<TcxBitmap32> R = Render(B, T.ItemState);
      EXPECT_EQ(B->ViewInfo()->State(), T.Want);
      EXPECT_EQ(Differences(R.get(), Face(B).get(), Whole(R.get())), 0);
    }
    {
      SCOPED_TRACE("hot kind " + std::to_string(K));
      // The flag stands in for the pointer, so the hot look does not depend on where the mouse is.
      B->SetInternalState(B->InternalState() + bisHot);
      TOwned<TcxBitmap32> R = Render(B);
      // A button that cannot hot-track has to stay normal despite the flag, and its pixels are
      // then checked against the normal face.
      EXPECT_EQ(B->ViewInfo()->State(), B->CanHotTrack() ? cxbsHot : cxbsNormal);
      EXPECT_EQ(Differences(R.get(), Face(B).get(), Whole(R.get())), 0);
      B->SetInternalState(B->InternalState() - bisHot);
    }
    {
      SCOPED_TRACE("disabled kind " + std::to_string(K));
      B->SetEnabled(false);
      TOwned<TcxBitmap32> R = Render(B);
      EXPECT_EQ(B->ViewInfo()->State(), cxbsDisabled);
      EXPECT_EQ(Differences(R.get(), Face(B).get(), Whole(R.get())), 0);
    }
    // The next kind is added at the same place, so this button has to be gone first.
    B->Free();
  }
}

TEST_P(cxButtonPaint, SplitButtonFacesAndItsOpenMenu) {
  TcxButton* B = Add(cxbkDropDownButton);
  // The first drawing lays the button out; the rectangles below are read only after it.
  Render(B);
  TcxButtonViewInfo* V = B->ViewInfo();
  const Integer Strip = B->GetPainter()->GetDropDownButtonRightPartSize();
  // The strip sits at the right end of the 90 wide button: a strip of 15 starts at 75, and the
  // face then ends at 77 in the standard look or 75 in a skin.
  EXPECT_EQ(V->DropDownButtonRect().Left, 90 - Strip);
  // Under the standard painter the left face runs 2 pixels under the strip.
  EXPECT_EQ(V->ButtonRect().Right, V->DropDownButtonRect().Left + (Skinned() ? 0 : 2));
  // Only the flag is set and no menu opens, so the test need not close one.
  B->SetInternalState(B->InternalState() + bisMenuVisible);
  TOwned<TcxBitmap32> R = Render(B);
  EXPECT_EQ(V->GetDropDownButtonState(), cxbsPressed);
  EXPECT_EQ(Differences(R.get(), Face(B).get(), Whole(R.get())), 0);
  // The strip looks different from the closed one.
  B->SetInternalState(B->InternalState() - bisMenuVisible);
  TOwned<TcxBitmap32> Closed = Render(B);
  // Without this check the comparison with Face would also pass if open and closed strips were
  // drawn alike.
  EXPECT_GT(Differences(R.get(), Closed.get(), V->DropDownButtonRect()), 0);
}

TEST_P(cxButtonPaint, DisabledCaptionHighlightCopyOnlyOutsideSkins) {
  TcxButton* B = Add(cxbkStandard, u"Abc");
  B->SetEnabled(false);
  TOwned<TcxBitmap32> Text = Render(B);
  TOwned<TcxBitmap32> Plain = Face(B);
  // Two pixels of slack keep the highlight copy, which lies one pixel right and down, inside the
  // scan.
  const TRect Caption = cxRectInflate(B->ViewInfo()->CaptionRect(), 2);
  const TColor Ink = ColorToRGB(B->ViewInfo()->Font()->Color());
  const TColor Highlight = ColorToRGB(clBtnHighlight);
  // Both boxes start inverted, so the first pixel sets all four sides: one at 30, 8 gives {30, 8,
  // 31, 9}. A Right still at -1 means no pixel was found.
  TRect InkBox{1000, 1000, -1, -1}, HiBox{1000, 1000, -1, -1};
  for (Integer Y = Caption.Top; Y < Caption.Bottom; ++Y)
    for (Integer X = Caption.Left; X < Caption.Right; ++X) {
      TColor C = PixelAt(Text.get(), X, Y);
      if (C == PixelAt(Plain.get(), X, Y)) continue;
      // Only the exact highlight colour goes to HiBox. Every other changed pixel, blended glyph
      // edges included, counts as ink.
      TRect& Box = C == Ink ? InkBox : C == Highlight ? HiBox : InkBox;
      Box = {std::min(Box.Left, X), std::min(Box.Top, Y), std::max(Box.Right, X + 1), std::max(Box.Bottom, Y + 1)};
    }
  ASSERT_GT(InkBox.Right, 0);
  if (Skinned()) {
    EXPECT_LT(HiBox.Right, 0);  // no highlight copy
  } else {
    ASSERT_GT(HiBox.Right, 0);
    EXPECT_EQ(HiBox.Right, InkBox.Right + 1);
    EXPECT_EQ(HiBox.Bottom, InkBox.Bottom + 1);
  }
}

TEST_P(cxButtonPaint, FocusRectangle) {
  TcxButton* B = Add(cxbkStandard);
  // Real focus is needed besides ODS_FOCUS, which by itself gives only the default face.
  B->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return B->Focused(); }));
  TOwned<TcxBitmap32> R = Render(B, ODS_FOCUS);
  TOwned<TcxBitmap32> Plain = Face(B);
  TcxCanvas* C = R->cxCanvas();
  const TRect Focus = B->GetPainter()->ButtonFocusRect(C, B->ViewInfo()->ButtonRect());
  const Integer Border = Differences(R.get(), Plain.get(), Whole(R.get()));
  // Makes sure something was drawn at all; otherwise the check of the interior would pass on an
  // unchanged button.
  EXPECT_GT(Border, 0);
  // Every changed pixel lies on the focus rectangle's frame.
  EXPECT_EQ(Differences(R.get(), Plain.get(), cxRectInflate(Focus, -1)), 0);
  // With the rectangle switched off the same state must equal the bare face, so the differences
  // found above came from the rectangle alone.
  B->SetShowFocusRect(false);
  EXPECT_EQ(Differences(Render(B, ODS_FOCUS).get(), Plain.get(), Whole(R.get())), 0);
}

INSTANTIATE_TEST_SUITE_P(cxButton, cxButtonPaint, ::testing::Values(u"", u"Black"),
                         [](const auto& I) { return I.param[0] ? std::string("Black") : std::string("Standard"); });

// A glyph strip of solid images framed in a transparent black.
TOwned<TBitmap> Strip(std::initializer_list<TColor> AColors) {
  TOwned<TBitmap> B(New<TBitmap>());
  // Each image is 16 by 16, so the number of colours can be worked out from the strip's size:
  // three colours make 48 by 16.
  B->SetSize(16 * Integer(AColors.size()), 16);
  B->Canvas()->Brush()->SetColor(clBlack);
  B->Canvas()->FillRect({0, 0, B->Width(), 16});
  Integer I = 0;
  for (TColor C : AColors) {
    B->Canvas()->Brush()->SetColor(C);
    // The square leaves a 2 pixel frame in its cell: image 1 is filled from 18 up to 30 within the
    // cell from 16 to 32.
    B->Canvas()->FillRect(cxRectBounds(16 * I++ + 2, 2, 12, 12));
  }
  return B;
}

TEST_F(cxButton, GlyphImagePerState) {
  TcxButton* B = AddButton(cxbkStandard, 20, 20, u"");
  B->LookAndFeel()->SetNativeStyle(false);
  B->LookAndFeel()->SetKind(lfStandard);
  auto GlyphColor = [&](UINT AItemState) {
    TOwned<TcxBitmap32> Bmp = gxtest::Surface(B->Width(), B->Height(), clBlack);
    DRAWITEMSTRUCT D{};
    D.hDC = Bmp->cxCanvas()->Handle();
    D.rcItem = {0, 0, B->Width(), B->Height()};
    D.itemState = AItemState;
    B->Perform(CN_DRAWITEM, 0, LPARAM(&D));
    const TPoint P = B->ViewInfo()->GlyphPos();
    // The glyph's corner is compared with the pixel just left of the glyph; they match only if the
    // black frame was not drawn.
    EXPECT_EQ(PixelAt(Bmp.get(), P.X, P.Y), PixelAt(Bmp.get(), P.X - 1, P.Y));  // the frame is transparent
    // The middle of the 16 pixel image, well inside its coloured square.
    return PixelAt(Bmp.get(), P.X + 8, P.Y + 8);
  };
  // Two images: pressed shows the first, disabled the second.
  B->SetGlyph(Strip({clRed, clBlue}).get());
  EXPECT_EQ(B->NumGlyphs(), 2);
  EXPECT_EQ(GlyphColor(0), ColorToRGB(clRed));
  EXPECT_EQ(GlyphColor(ODS_SELECTED), ColorToRGB(clRed));
  B->SetEnabled(false);
  EXPECT_EQ(GlyphColor(0), ColorToRGB(clBlue));
  // The disabled state would otherwise hide the pressed image that the next strip is meant to
  // show.
  B->SetEnabled(true);
  // Three: pressed shows the third.
  B->SetGlyph(Strip({clRed, clBlue, clLime}).get());
  EXPECT_EQ(GlyphColor(ODS_SELECTED), ColorToRGB(clLime));
  // One: the disabled image is made from it and is no longer red.
  B->SetGlyph(Strip({clRed}).get());
  B->SetEnabled(false);
  const TColor Disabled = GlyphColor(0);
  EXPECT_NE(Disabled, ColorToRGB(clRed));
  // Also unlike the plain face, so a disabled glyph that was simply left out would not pass.
  EXPECT_NE(Disabled, ColorToRGB(clBtnFace));
}

// Each kind and three check boxes in "Black" on a form, read back from the screen
// and compared with their memory drawing; the sheet is saved for people.
TEST_F(cxButton, ScreenshotOfEveryKindInBlack) {
  std::vector<TcxButton*> Buttons;
  const char16_t* Captions[] = {u"Standard", u"Drop-down", u"Split", u"Command link", u"Office"};
  for (Integer I = 0; I < 5; ++I) {
    TcxButton* B = AddButton(Kinds[I], 10, 10 + 48 * I, Captions[I]);
    // Rows are 48 apart, so even the command link's 46 leaves a gap. The last row ends at 242,
    // inside the client height of 260.
    B->SetBounds(10, 10 + 48 * I, 170, I == 3 ? 46 : 40);
    B->SetDescription(I == 3 ? u"A description" : u"");
    B->LookAndFeel()->SetNativeStyle(false);
    B->LookAndFeel()->SetSkinName(u"Black");
    Buttons.push_back(B);
  }
  // Three check boxes beside them.
  std::vector<TcxCheckBox*> Checks;
  const TcxCheckBoxState States[] = {cbsUnchecked, cbsChecked, cbsGrayed};
  const char16_t* CheckCaptions[] = {u"Unchecked", u"Checked", u"Grayed"};
  for (Integer I = 0; I < 3; ++I) {
    auto* C = New<TcxCheckBox>(F.get());
    C->SetParent(F.get());
    C->SetBounds(190, 14 + 30 * I, 105, 21);
    C->SetCaption(CheckCaptions[I]);
    C->Properties()->SetAllowGrayed(true);
    C->SetState(States[I]);
    C->Style()->LookAndFeel()->SetNativeStyle(false);
    C->Style()->LookAndFeel()->SetSkinName(u"Black");
    Checks.push_back(C);
  }
  F->SetClientWidth(300);
  F->SetClientHeight(260);
  // Moves the pointer off the form before the screen is read, to keep a hot look out of the
  // picture.
  SetCursorPos(1010, 750);
  Settle();
  F->Repaint();
  Settle();
  HDC Screen = GetDC(nullptr);
  // Copying from the client origin makes sheet coordinates equal to form coordinates, so the
  // comparison can use each control's Left and Top directly.
  const TPoint Origin = F->ClientToScreen({0, 0});
  // Screen on the left, the memory drawings on the right.
  TOwned<TcxBitmap32> Sheet = gxtest::Surface(600, 260, clWhite);
  BitBlt(Sheet->cxCanvas()->Handle(), 0, 0, 300, 260, Screen, Origin.X, Origin.Y, SRCCOPY);
  ReleaseDC(nullptr, Screen);
  struct TDrawn {
    TControl* Control;
    TOwned<TcxBitmap32> Memory;
  };
  // Keeps every memory drawing with its control until the sheet is complete, as the comparison
  // runs only afterwards.
  std::vector<TDrawn> Drawn;
  for (TcxButton* B : Buttons) {
    TOwned<TcxBitmap32> Memory = gxtest::Surface(B->Width(), B->Height(), clBlack);
    DRAWITEMSTRUCT D{};
    D.hDC = Memory->cxCanvas()->Handle();
    D.rcItem = {0, 0, B->Width(), B->Height()};
    B->Perform(CN_DRAWITEM, 0, LPARAM(&D));
    BitBlt(Sheet->cxCanvas()->Handle(), 300, B->Top(), B->Width(), B->Height(), Memory->cxCanvas()->Handle(), 0, 0,
           SRCCOPY);
    Drawn.push_back({B, std::move(Memory)});
  }
  for (TcxCheckBox* C : Checks) {
    TOwned<TcxBitmap32> Memory = gxtest::Surface(C->Width(), C->Height(), clBlack);
    C->ViewInfo()->Paint(Memory->cxCanvas());
    // The check boxes' drawings go to column 485, clear of the buttons' drawings, which end at
    // 470, and end at 590 on the 600 wide sheet.
    BitBlt(Sheet->cxCanvas()->Handle(), 485, C->Top(), C->Width(), C->Height(), Memory->cxCanvas()->Handle(), 0, 0,
           SRCCOPY);
    Drawn.push_back({C, std::move(Memory)});
  }
  Sheet->MakeOpaque();  // GDI text leaves alpha 0 behind
  // Saved before the comparison, so the picture is there to look at when a check fails.
  pngart::SavePng(Sheet.get(), "buttons-black.png", "controls");
  for (TDrawn& D : Drawn) {
    TControl* B = D.Control;
    SCOPED_TRACE(UTF8Encode(B->Caption()));
    TcxBitmap32* Memory = D.Memory.get();
    // Counts pixels that are clearly off. Fewer than a tenth may be: a 170 by 40 button has 6800
    // pixels and passes with up to 679.
    Integer Off = 0;
    for (Integer Y = 0; Y < B->Height(); ++Y)
      for (Integer X = 0; X < B->Width(); ++X) {
        TColor A = PixelAt(Memory, X, Y), S = PixelAt(Sheet.get(), B->Left() + X, B->Top() + Y);
        // The three channel distances are added up, so 8 off in each gives 24 and still passes,
        // while 9 in each gives 27 and counts.
        Integer Dist = std::abs(GetRValue(A) - GetRValue(S)) + std::abs(GetGValue(A) - GetGValue(S)) +
                       std::abs(GetBValue(A) - GetBValue(S));
        Off += Dist > 24;
      }
    // A hot or focused look where the pointer or focus happen to be is allowed.
    EXPECT_LT(Off, B->Width() * B->Height() / 10);
  }
}

}  // namespace

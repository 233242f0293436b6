/*
 * Paints one check box from the first source that can be used: a glyph strip, then a look-and-feel
 * painter, then the Windows theme, then a frame and interior drawn here. DrawEditCheck makes that
 * choice and returns as soon as one source has drawn, so the order of its tests is the priority.
 * GetEditCheckSize tests the glyph and the painter in the same order, so that the rectangle fits
 * what is drawn into it. The sole state is CheckMask, which the module builds at start-up and
 * frees at the end, and which the flat interior merely reads.
 */
#include "cxEditCheck.h"

#include "dxOffice11.h"
#include "dxThemeManager.h"
#include "dxUxTheme.h"

namespace {
// Indexed by TcxEditCheckState, so the entries must stay in that enum's order.
constexpr TcxButtonState CheckStateToButtonStateMap[] = {cxbsNormal, cxbsHot, cxbsPressed, cxbsDisabled};
// The row is the box state and the column the check state, so a cell holds row * 4 + column + 1:
// row 1, column 2 gives 7.
constexpr Integer ANativeCheckStateMap[3][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}};
// Indexed by TcxCheckBoxNullValueShowingStyle: the flag that DrawSystemContent adds to
// DFCS_BUTTON3STATE for a grayed box that is not disabled.
constexpr UINT AGrayedShowingStyleMap[] = {0, DFCS_INACTIVE, DFCS_CHECKED};
constexpr Integer EditCheckBoxPart = 3;
constexpr Integer OBM_CHECKBOXES_ID = 0x7FF7;

// Owned here. It stays nil when the system bitmap can't be loaded, so readers must test it.
TBitmap* CheckMask = nullptr;

// Nil while there is no painters manager; each caller has a fixed size or colour to fall back on.
TcxCustomLookAndFeelPainter* PainterOf(TcxLookAndFeelStyle AStyle) {
  return cxLookAndFeelPaintersManager ? cxLookAndFeelPaintersManager->GetPainter(AStyle) : nullptr;
}

bool VisualStylesMustBeUsed(bool ANativeStyle) { return ANativeStyle && AreVisualStylesAvailable(totButton); }

// The highlighted container border.
TColor EditBorderHighlightColor(bool AIsOffice11Style) {
  return AIsOffice11Style ? dxOffice11SelectedBorderColor : clHighlight;
}

TColor EditButtonHighlightColor(bool APressed, bool AIsOffice11Style) {
  TcxCustomLookAndFeelPainter* P = PainterOf(AIsOffice11Style ? lfsOffice11 : lfsUltraFlat);
  return P ? P->ButtonColor(APressed ? cxbsPressed : cxbsHot) : clHighlight;
}

// Cuts one cell out of the horizontal strip into a temporary bitmap and draws that. The copy takes
// its size from R, so R should be one cell large, as GetEditCheckSize reports it.
void DrawGlyphImage(TcxCanvas* ACanvas, const TRect& R, TcxCheckBoxState AState, TcxEditCheckState ACheckState,
                    TBitmap* AGlyph, Integer AGlyphCount, bool ASupportGrayed, TColor ABackgroundColor) {
  const Integer Index = GetEditCheckGlyphIndex(AState, ACheckState, ASupportGrayed, AGlyphCount);
  const Integer W = AGlyph->Width() / AGlyphCount;
  TOwned<TBitmap> B(New<TBitmap>());
  B->SetSize(cxRectWidth(R), cxRectHeight(R));
  // Centres the cut vertically: a strip 17 high in a rectangle 13 high is copied from row 2.
  const Integer Top = (AGlyph->Height() - cxRectHeight(R)) / 2;
  BitBlt(B->Canvas()->Handle(), 0, 0, cxRectWidth(R), cxRectHeight(R), AGlyph->Canvas()->Handle(), Index * W, Top,
         SRCCOPY);
  // The copy doesn't inherit the strip's transparent colour through BitBlt, so it is set by hand.
  B->SetTransparentColor(AGlyph->TransparentColor());
  B->SetTransparent(true);
  ACanvas->DrawGlyph(R.Left, R.Top, B.get(), ACheckState != ecsDisabled, ABackgroundColor);
}

// Draws the frame and leaves R shrunk by the border offset. Only the ring outside the frame gets
// the background; the interior is left to the content routines.
void DrawBorder(TcxCanvas* ACanvas, TRect& R, TcxEditCheckState ACheckState, TcxEditBorderStyle ABorderStyle,
                TColor ABorderColor, TColor ABackgroundColor, bool ADrawBackground, bool AIsDesigning,
                bool AFocused) {
  const Integer O = GetEditCheckBorderOffset(ABorderStyle, false, false, false);
  if (ADrawBackground && O > 0) ACanvas->FrameRect(R, ABackgroundColor, O);
  R = cxRectInflate(R, -O);
  switch (ABorderStyle) {
    case ebsNone: break;
    case ebsSingle: ACanvas->FrameRect(R, ABorderColor); break;
    case ebsThick: ACanvas->FrameRect(R, ABorderColor, 2); break;
    case ebsFlat:
      ACanvas->DrawEdge(R, true, true);
      ACanvas->FrameRect(cxRectInflate(R, -1), clBtnFace);
      break;
    case ebs3D:
      ACanvas->DrawEdge(R, true, true);
      ACanvas->DrawComplexFrame(cxRectInflate(R, -1), cl3DDkShadow, cl3DLight);
      break;
    case ebsUltraFlat:
    case ebsOffice11: {
      TColor C = clBtnShadow;
      // An idle Office 11 box has a text-coloured frame. Hot, pressed, focused or designed boxes
      // get the highlight, and a disabled one keeps the shadow colour even when focused or
      // designed.
      if (ABorderStyle == ebsOffice11 && ACheckState == ecsNormal && !AIsDesigning && !AFocused)
        C = clBtnText;
      else if (ACheckState == ecsHot || ACheckState == ecsPressed || (AIsDesigning && ACheckState != ecsDisabled) ||
               (ACheckState == ecsNormal && AFocused))
        C = EditBorderHighlightColor(ABorderStyle == ebsOffice11);
      ACanvas->FrameRect(R, C);
      break;
    }
  }
}

// Fills the interior and then stamps the check mark through the mask. Without a mask the box is
// still filled, but shows no mark.
void DrawFlatContent(TcxCanvas* ACanvas, const TRect& C, TcxCheckBoxState AState, TcxEditCheckState ACheckState,
                     TcxEditBorderStyle ABorderStyle, TcxCheckBoxNullValueShowingStyle AGrayedShowingStyle) {
  TColor Fill = clWindow;
  if (ACheckState == ecsDisabled || (ACheckState == ecsNormal && AState == cbsGrayed && AGrayedShowingStyle == nssInactive))
    Fill = clBtnFace;
  else if (ACheckState == ecsHot || ACheckState == ecsPressed)
    Fill = EditButtonHighlightColor(ACheckState == ecsPressed, ABorderStyle == ebsOffice11);
  ACanvas->FillRect(C, Fill);
  // A grayed box gets a mark under nssGrayedChecked alone; under nssInactive the fill colour has
  // to tell it apart.
  if (AState == cbsUnchecked || (AState == cbsGrayed && AGrayedShowingStyle != nssGrayedChecked) || !CheckMask)
    return;
  ACanvas->SaveClipRegion();
  ACanvas->IntersectClipRect(C);
  const bool Dark = AState == cbsChecked && ACheckState != ecsDisabled;
  HDC DC = ACanvas->Handle();
  HBRUSH Brush = CreateSolidBrush(ColorToRGB(Dark ? clBtnText : clBtnShadow));
  HGDIOBJ OldBrush = SelectObject(DC, Brush);
  // Blitting a monochrome bitmap turns its black bits into the text colour and its white bits into
  // the background colour. Pure black and white are set so that the raster operation sees the mask
  // unchanged; other colours would tint the result.
  COLORREF OldText = SetTextColor(DC, 0);
  COLORREF OldBk = SetBkColor(DC, 0xFFFFFF);
  // The mask covers the whole check box while C is the box less 2 on each side, so the blit starts
  // 2 pixels back. The clip region keeps it off the frame.
  BitBlt(DC, C.Left - 2, C.Top - 2, CheckMask->Width(), CheckMask->Height(), CheckMask->Canvas()->Handle(), 0, 0,
         ROP_PSDPxax);
  SetBkColor(DC, OldBk);
  SetTextColor(DC, OldText);
  // The brush must be out of the device context before it can be deleted.
  SelectObject(DC, OldBrush);
  DeleteObject(Brush);
  ACanvas->RestoreClipRegion();
}

// Lets Windows draw the interior, with the flags standing for the state.
void DrawSystemContent(TcxCanvas* ACanvas, const TRect& C, TcxCheckBoxState AState, TcxEditCheckState ACheckState,
                       TcxEditBorderStyle ABorderStyle, TcxCheckBoxNullValueShowingStyle AGrayedShowingStyle) {
  UINT Flags;
  if (ACheckState == ecsDisabled) {
    const bool Inactive = AState == cbsUnchecked || (AState == cbsGrayed && AGrayedShowingStyle != nssGrayedChecked);
    // Disabled is shown as a pushed three-state button, with DFCS_INACTIVE or DFCS_CHECKED telling
    // whether a mark appears.
    Flags = DFCS_BUTTON3STATE | DFCS_PUSHED | (Inactive ? DFCS_INACTIVE : DFCS_CHECKED);
  } else {
    Flags = AState == cbsChecked   ? DFCS_CHECKED
            : AState == cbsGrayed ? DFCS_BUTTON3STATE | AGrayedShowingStyleMap[AGrayedShowingStyle]
                                  : 0;
    if (ACheckState == ecsPressed) Flags |= DFCS_PUSHED;
  }
  if (ABorderStyle != ebs3D) Flags |= DFCS_FLAT;
  ACanvas->SaveClipRegion();
  ACanvas->IntersectClipRect(C);
  // Grows back to the full box, so that the system draws its own frame outside the clip region and
  // just the inside shows within the border already drawn.
  TRect R = cxRectInflate(C, 2);
  DrawFrameControl(ACanvas->Handle(), reinterpret_cast<RECT*>(&R), DFC_BUTTON, Flags);
  ACanvas->RestoreClipRegion();
}
}  // namespace

TcxButtonState CheckStateToButtonState(TcxEditCheckState ACheckState) {
  return CheckStateToButtonStateMap[ACheckState];
}

Integer GetCheckNativeState(TcxCheckBoxState AState, TcxEditCheckState ACheckState) {
  return ANativeCheckStateMap[AState][ACheckState];
}

// The count is tested first because callers divide the strip width by it once this returns true.
bool IsGlyphValid(TBitmap* AGlyph, Integer AGlyphCount) {
  return AGlyphCount > 0 && AGlyph && !AGlyph->Empty();
}

TSize GetEditCheckSize(TcxCanvas*, bool ANativeStyle, TBitmap* AGlyph, Integer AGlyphCount,
                       TcxCustomLookAndFeelPainter* APainter) {
  // A strip 78 wide and 13 high with 6 glyphs gives 13 by 13.
  if (IsGlyphValid(AGlyph, AGlyphCount)) return {AGlyph->Width() / AGlyphCount, AGlyph->Height()};
  if (!APainter) APainter = PainterOf(VisualStylesMustBeUsed(ANativeStyle) ? lfsNative : lfsStandard);
  return APainter ? APainter->CheckButtonSize() : FCheckButtonSize;
}

Integer GetEditCheckBorderOffset(TcxEditBorderStyle ABorderStyle, bool ANativeStyle, bool AHasGlyph,
                                 TcxCustomLookAndFeelPainter* APainter) {
  // The painter is reduced to a flag here, which selects the overload holding the rules. Passing
  // the pointer on would call this same function again without end.
  return GetEditCheckBorderOffset(ABorderStyle, ANativeStyle, AHasGlyph, APainter != nullptr);
}

Integer GetEditCheckBorderOffset(TcxContainerBorderStyle ABorderStyle, bool ANativeStyle, bool AHasGlyph,
                                 TcxCustomLookAndFeelPainter* APainter) {
  // The cast requires that both border enums number their styles alike.
  return GetEditCheckBorderOffset(TcxEditBorderStyle(ABorderStyle), ANativeStyle, AHasGlyph, APainter != nullptr);
}

void DrawEditCheck(TcxCanvas* ACanvas, const TRect& ACheckRect, TcxCheckBoxState AState,
                   TcxEditCheckState ACheckState, TBitmap* AGlyph, Integer AGlyphCount,
                   TcxEditBorderStyle ABorderStyle, bool ANativeStyle, TColor ABorderColor, TColor ABackgroundColor,
                   bool ADrawBackground, bool AIsDesigning, bool AFocused, bool ASupportGrayed,
                   TcxCustomLookAndFeelPainter* APainter, TcxCheckBoxNullValueShowingStyle AGrayedShowingStyle) {
  // From here on clNone tells the glyph drawing that there is no background to paint.
  if (!ADrawBackground) ABackgroundColor = clNone;
  // Done before any source is chosen, so that all of them, the glyph index included, see a plain
  // unchecked box.
  if (AState == cbsGrayed && AGrayedShowingStyle == nssUnchecked) AState = cbsUnchecked;
  if (IsGlyphValid(AGlyph, AGlyphCount)) {
    DrawGlyphImage(ACanvas, ACheckRect, AState, ACheckState, AGlyph, AGlyphCount, ASupportGrayed, ABackgroundColor);
    return;
  }
  if (APainter) {
    if (ADrawBackground) ACanvas->FillRect(ACheckRect, ABackgroundColor);
    APainter->DrawCheckButton(ACanvas, ACheckRect, CheckStateToButtonState(ACheckState), AState);
    return;
  }
  if (ANativeStyle) {
    // If the theme can't be opened, control falls through to the built-in drawing below.
    if (HTHEME Theme = OpenTheme(totButton)) {
      DrawThemeBackground(Theme, ACanvas->Handle(), EditCheckBoxPart, GetCheckNativeState(AState, ACheckState),
                          ACheckRect);
      return;
    }
  }
  TRect R = ACheckRect;
  DrawBorder(ACanvas, R, ACheckState, ABorderStyle, ABorderColor, ABackgroundColor, ADrawBackground, AIsDesigning,
             AFocused);
  // Measured from ACheckRect and not from R, which DrawBorder has shrunk by an offset that varies
  // with the style.
  const TRect C = cxRectInflate(ACheckRect, -2);
  if (ABorderStyle == ebsUltraFlat || ABorderStyle == ebsOffice11)
    DrawFlatContent(ACanvas, C, AState, ACheckState, ABorderStyle, AGrayedShowingStyle);
  else
    DrawSystemContent(ACanvas, C, AState, ACheckState, ABorderStyle, AGrayedShowingStyle);
}

void DrawCheckBoxText(TcxCanvas* ACanvas, const String& AText, TFont* AFont, TColor ATextColor,
                      const TRect& ATextRect, Integer AFlags, bool AEnabled) {
  ACanvas->SetFont(AFont);
  ACanvas->Font()->SetColor(ATextColor);
  ACanvas->Brush()->SetStyle(bsClear);
  ACanvas->DrawTexT(AText, ATextRect, AFlags, AEnabled);
  // The canvas is shared, so the brush goes back to solid for later fills, whatever its style was
  // before.
  ACanvas->Brush()->SetStyle(bsSolid);
}

// May be called again: the former mask is freed first, and stays nil if loading fails.
void PrepareCheckMask() {
  FreeAndNil(CheckMask);
  HBITMAP System = LoadBitmapW(nullptr, MAKEINTRESOURCEW(OBM_CHECKBOXES_ID));
  if (!System) return;
  TcxCustomLookAndFeelPainter* Standard = PainterOf(lfsStandard);
  const TSize S = Standard ? Standard->CheckButtonSize() : FCheckButtonSize;
  CheckMask = New<TBitmap>();
  CheckMask->SetMonochrome(true);
  CheckMask->SetSize(S.cx, S.cy);
  HDC DC = CreateCompatibleDC(nullptr);
  HGDIOBJ Old = SelectObject(DC, System);
  HDC MaskDC = CheckMask->Canvas()->Handle();
  // The empty and the checked box stand side by side in the top row of the system bitmap, S.cx
  // apart. With a width of 13, mask pixel (3, 5) compares bitmap pixels (16, 5) and (3, 5): equal
  // gives white, different gives black.
  for (Integer Y = 0; Y < S.cy; ++Y)
    for (Integer X = 0; X < S.cx; ++X)
      SetPixel(MaskDC, X, Y, GetPixel(DC, X + S.cx, Y) == GetPixel(DC, X, Y) ? 0xFFFFFF : 0);
  // The bitmap must be deselected before the device context and the bitmap itself are deleted.
  SelectObject(DC, Old);
  DeleteDC(DC);
  DeleteObject(System);
}

// The caller borrows the mask and must not free it or keep it past a new PrepareCheckMask.
TBitmap* cxEditCheckMask() { return CheckMask; }

namespace {
void cxEditCheckFinalization() { FreeAndNil(CheckMask); }
}  // namespace

const TdxModule cxEditCheckModule = {u"cxEditCheck", &PrepareCheckMask, &cxEditCheckFinalization};

/*
 * Lays out, measures and draws the wizard's command area: a row of button cells and an optional
 * info panel. The area creates a cell for each visible button, finds one common height, places
 * cells from the right edge while shrinking the free rectangle, and gives the info panel what
 * remains. Each button cell derives its state from the mouse, the focus and the enabled setting,
 * and passes state changes to a fading helper that blends the backgrounds. Calculate must run
 * after the bounds are set and before drawing, since drawing only uses the stored rectangles.
 */
#include "dxWizardControlCommandArea.h"

#include "dxWizardControlAnimation.h"
#include "dxWizardControlController.h"
#include "dxWizardControlStrs.h"
#include "dxWizardControlViewStyleAero.h"
#include "dxWizardControlViewStyleWizard97.h"

#include "cxGraphicsImages.h"
#include "cxGraphicsWin.h"
#include "dxCore.h"

#include <algorithm>
#include <cmath>

// Button cell

void TdxWizardControlButtonFadingHelper::Create(TdxWizardControlButtonViewInfo* AButtonViewInfo) {
  inherited::Create();
  FButtonViewInfo = AButtonViewInfo;
}

// At design time the state changes at once, without animation.
bool TdxWizardControlButtonFadingHelper::CanFade() {
  return FButtonViewInfo->IsFadingAvailable() && !FButtonViewInfo->WizardControl()->IsDesigning();
}

// Each fade step only requests a repaint; DrawContent then asks the helper for the current blended
// image.
void TdxWizardControlButtonFadingHelper::DrawFadeImage() { FButtonViewInfo->Invalidate(); }

// Renders the background for one state into a new bitmap, which passes to the caller.
TcxBitmap* TdxWizardControlButtonFadingHelper::PrepareImage(TcxButtonState AState) {
  const TRect R = FButtonViewInfo->Bounds();
  TcxBitmap* B = New<TcxBitmap32>(cxRectWidth(R), cxRectHeight(R), true);
  // The painter draws at the cell's own coordinates, so the origin is moved to map them to the
  // bitmap's corner: with bounds starting at (300, 10), that point lands on pixel (0, 0). Without
  // this the drawing would fall outside the bitmap.
  B->cxCanvas()->SetWindowOrg(TPoint{R.Left, R.Top});
  FButtonViewInfo->DrawButtonBackground(B->cxCanvas(), R, AState);
  B->cxCanvas()->SetWindowOrg(TPoint{});
  return B;
}

// The images contain the background only. Glyph and caption are painted over the blend in
// DrawContent, so they stay sharp during the fade.
void TdxWizardControlButtonFadingHelper::GetFadingImages(TcxBitmap*& AFadeOutImage, TcxBitmap*& AFadeInImage) {
  const bool AIsDefault = FButtonViewInfo->IsDefault() || FButtonViewInfo->IsFocused();
  AFadeOutImage = PrepareImage(AIsDefault ? cxbsDefault : cxbsNormal);
  AFadeInImage = PrepareImage(cxbsHot);
}

void TdxWizardControlButtonViewInfo::Create(TdxCustomWizardControl* AWizardControl,
                                            TdxWizardControlCustomButton* AButton) {
  inherited::Create(AWizardControl);
  FButton = AButton;
  FFadingHelper = New<TdxWizardControlButtonFadingHelper>(this);
}

void TdxWizardControlButtonViewInfo::Destroy() {
  // The helper holds a plain pointer to this cell, so it goes first, while the cell is still
  // intact.
  FreeAndNil(FFadingHelper);
  inherited::Destroy();
}

bool TdxWizardControlButtonViewInfo::HasGlyph() {
  if (!FButton->Glyph()->Empty()) return true;
  TCustomImageList* AImages = WizardControl()->Buttons()->Images();
  // A list of 5 images accepts indexes 0 to 4; anything else counts as having no glyph rather than
  // as an error.
  return AImages && FButton->ImageIndex() >= 0 && FButton->ImageIndex() < AImages->Count();
}

// Returns the size scaled to the current DPI, and a zero size without a glyph, which lets
// MeasureHeight use the result unchecked.
TSize TdxWizardControlButtonViewInfo::GlyphSize() {
  if (!FButton->Glyph()->Empty()) return cxGetValueCurrentDPI(FButton->Glyph()->Size());
  if (HasGlyph()) {
    TCustomImageList* AImages = WizardControl()->Buttons()->Images();
    return cxGetValueCurrentDPI(TSize{AImages->Width(), AImages->Height()});
  }
  return TSize{};
}

void TdxWizardControlButtonViewInfo::Calculate() {
  // The order matters: the caption first gets the whole content area, then the glyph step cuts its
  // strip from it. Reversed, the caption would run under the glyph.
  CalculateCaptionRect();
  CalculateGlyphRect();
}

void TdxWizardControlButtonViewInfo::CalculateCaptionRect() { FCaptionRect = cxRectContent(FBounds, GetMargins()); }

void TdxWizardControlButtonViewInfo::CalculateGlyphRect() {
  if (!HasGlyph()) {
    FGlyphRect = TRect{};
    return;
  }
  const TRect C = cxRectContent(FBounds, GetMargins());
  TSize S = GlyphSize();
  // If either side is too small, the glyph shrinks with its proportions kept: a 32 x 32 glyph in a
  // content area of 60 x 16 becomes 16 x 16.
  if (cxRectWidth(C) < S.cx || cxRectHeight(C) < S.cy) S = cxSize(cxRectProportionalStretch(C, S));
  const Integer AGap = cxGetValueCurrentDPI(2);
  switch (FButton->GlyphAlignment()) {
    case blGlyphRight:
      FGlyphRect = cxRectCenterVertically(cxRectSetRight(C, C.Right, S.cx), S.cy);
      FCaptionRect.Right = FGlyphRect.Left - AGap;
      break;
    case blGlyphTop:
      FGlyphRect = cxRectCenterHorizontally(cxRectSetTop(C, C.Top, S.cy), S.cx);
      FCaptionRect.Top = FGlyphRect.Bottom + AGap;
      break;
    case blGlyphBottom:
      FGlyphRect = cxRectCenterHorizontally(cxRectSetBottom(C, C.Bottom, S.cy), S.cx);
      FCaptionRect.Bottom = FGlyphRect.Top - AGap;
      break;
    // Covers blGlyphLeft. With content starting at 6, a glyph 16 wide and a gap of 2, the glyph
    // spans 6 to 22 and the caption starts at 24.
    default:
      FGlyphRect = cxRectCenterVertically(cxRectSetLeft(C, C.Left, S.cx), S.cy);
      FCaptionRect.Left = FGlyphRect.Right + AGap;
      break;
  }
}

// The first positive value wins: the button's own width, the common width, then the default.
// Scaling comes after the choice, as all three are unscaled.
Integer TdxWizardControlButtonViewInfo::MeasureWidth() {
  if (FButton->Width() > 0) return cxGetValueCurrentDPI(FButton->Width());
  const Integer ACommon = WizardControl()->Buttons()->Common()->Width();
  return cxGetValueCurrentDPI(ACommon > 0 ? ACommon : dxWizardControlDefaultButtonWidth);
}

Integer TdxWizardControlButtonViewInfo::MeasureHeight() {
  const Integer ACommon = WizardControl()->Buttons()->Common()->Height();
  // A common height ends the calculation here, so neither the glyph nor the font counts.
  if (ACommon >= 1) return cxGetValueCurrentDPI(ACommon);
  const TRect M = GetMargins();
  const Integer ATextHeight = cxTextHeight(WizardControl()->Font());
  const TSize AGlyph = GlyphSize();
  Integer H;
  // Above or below the text the heights add up; beside it the larger one counts. With margins of 4
  // and 4, text of 13, a glyph of 16 and a gap of 2, that gives 39 stacked and 24 side by side.
  if (FButton->GlyphAlignment() == blGlyphTop || FButton->GlyphAlignment() == blGlyphBottom)
    H = M.Top + M.Bottom + ATextHeight + (HasGlyph() ? AGlyph.cy + cxGetValueCurrentDPI(2) : 0);
  else
    H = M.Top + M.Bottom + std::max(AGlyph.cy, ATextHeight);
  // A glyph wider than the button shrinks, and the button's height with it.
  const Integer W = MeasureWidth();
  // The whole height shrinks in proportion, margins and text included: a height of 40 with a glyph
  // 200 wide on a button 100 wide gives 20. Int64 keeps the product from overflowing before the
  // division.
  if (AGlyph.cx > 0 && W < AGlyph.cx) H = Integer(Int64(H) * W / AGlyph.cx);
  return H;
}

// A button is the default only while no cell has the focus; once one has it, Return belongs to
// that cell. The view info is checked for null before use.
bool TdxWizardControlButtonViewInfo::IsDefault() {
  TdxWizardControlViewInfo* V = ViewInfo();
  return !WizardControl()->Controller()->FocusedCell() && V &&
         V->CommandAreaViewInfo()->GetActualNextButtonViewInfo() == this;
}

bool TdxWizardControlButtonViewInfo::CanFocus() { return FButton->GetActuallyEnabled() && Visible(); }

// The tests run from strongest to weakest, so a disabled button never looks hot or pressed.
TcxButtonState TdxWizardControlButtonViewInfo::CalculateState() {
  if (!FButton->GetActuallyEnabled()) return cxbsDisabled;
  // While the mouse is captured, the button looks pressed only with the pointer over it, so
  // dragging off it shows that releasing will not click. A press without capture needs no pointer.
  if (IsPressed() && (!WizardControl()->MouseCapture() || IsHot())) return cxbsPressed;
  if (IsHot()) return cxbsHot;
  if (IsDefault() || IsFocused()) return cxbsDefault;
  return cxbsNormal;
}

void TdxWizardControlButtonViewInfo::RefreshState() { SetState(CalculateState()); }

void TdxWizardControlButtonViewInfo::SetState(TcxButtonState Value) {
  if (Value == FState) return;
  // The helper needs both the old and the new state, so it is called before FState is overwritten.
  // The early return above keeps repeated refreshes from disturbing a running fade.
  FFadingHelper->CheckStartFading(FState, Value);
  FState = Value;
  Invalidate();
}

bool TdxWizardControlButtonViewInfo::IsFadingAvailable() { return Painter()->GetIsFadingAvailable(); }

void TdxWizardControlButtonViewInfo::DrawButtonBackground(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) {
  Painter()->DrawButton(ACanvas, R, AState);
}

void TdxWizardControlButtonViewInfo::DrawContent(TcxCanvas* ACanvas) {
  // The helper returns true if it painted a fade frame; otherwise the plain background for the
  // current state is drawn.
  if (!FFadingHelper->DrawImage(ACanvas->Handle(), FBounds)) DrawButtonBackground(ACanvas, FBounds, FState);
  const TPoint AOffset = Painter()->GetButtonOffset(FState);
  if (!cxRectIsEmpty(FGlyphRect)) {
    // Null here makes cxDrawImage use the image list and index instead. The bitmap obtained from
    // the glyph belongs to this method, so it is freed on the normal path and on the exception
    // path.
    TBitmap* AGlyph = FButton->Glyph()->Empty() ? nullptr : FButton->Glyph()->GetAsBitmap();
    try {
      const TRect R = cxRectOffset(FGlyphRect, AOffset);
      cxDrawImage(ACanvas, R, R, AGlyph, WizardControl()->Buttons()->Images(), FButton->ImageIndex(),
                  FState == cxbsDisabled ? idmDisabled : idmNormal, true);
    } catch (...) {
      FreeObj(AGlyph);
      throw;
    }
    FreeObj(AGlyph);
  }
  ACanvas->Font()->Assign(WizardControl()->Font());
  ACanvas->Font()->SetColor(Painter()->GetButtonTextColor(FState));
  // A clear brush keeps the text from painting a box over the button background.
  ACanvas->Brush()->SetStyle(bsClear);
  // The offset moves caption and glyph together, for example when pressed. Ampersands mark the
  // accelerator, matching the test in ProcessDialogChar.
  ACanvas->DrawTexT(FButton->Caption(), cxRectOffset(FCaptionRect, AOffset),
                    cxAlignHCenter | cxAlignVCenter | cxSingleLine | cxShowPrefix);
  ACanvas->Brush()->SetStyle(bsSolid);
  if (IsFocused()) ACanvas->DrawFocusRect(Painter()->GetButtonFocusRect(ACanvas, FBounds));
}

// Returns true if the key was used, so the caller can stop offering it to other cells. Disabled or
// hidden buttons never react.
bool TdxWizardControlButtonViewInfo::ProcessDialogChar(Word ACharCode) {
  if (!CanFocus()) return false;
  TdxWizardControlController* AController = WizardControl()->Controller();
  if (ACharCode == VK_RETURN) {
    // With a focused cell, only that one accepts Return; without one, only the current Next or
    // Finish button does.
    if (!IsDefault() && !IsFocused()) return false;
    AController->ProcessClick(this);
    return true;
  }
  if (!IsAccel(ACharCode, FButton->Caption())) return false;
  AController->ProcessAccel(this);
  return true;
}

// Info panel cell

void TdxWizardControlInfoPanelViewInfo::Create(TdxCustomWizardControl* AWizardControl) {
  inherited::Create(AWizardControl);
  FInfoPanel = AWizardControl->InfoPanel();
}

Integer TdxWizardControlInfoPanelViewInfo::MeasureHeight() {
  return cxTextHeight(FInfoPanel->Font()) + cxGetValueCurrentDPI(4);
}

Integer TdxWizardControlInfoPanelViewInfo::MeasureWidth() {
  return cxTextWidth(FInfoPanel->Font(), FInfoPanel->Caption()) + cxGetValueCurrentDPI(4);
}

void TdxWizardControlInfoPanelViewInfo::RefreshState() {
  TcxButtonState AState = cxbsNormal;
  // Pressed shows only under the pointer. Dragging away returns the panel to normal.
  if (IsHot()) AState = IsPressed() ? cxbsPressed : cxbsHot;
  if (AState == FState) return;
  FState = AState;
  Invalidate();
}

bool TdxWizardControlInfoPanelViewInfo::CalculateHitTest(TdxWizardControlHitTest* AHitTest) {
  // The cursor may change only after the inherited test has confirmed the hit, otherwise the hand
  // would appear outside the panel.
  if (!inherited::CalculateHitTest(AHitTest)) return false;
  if (FInfoPanel->IsHyperlinkMode()) AHitTest->SetCursor(crHandPoint);
  return true;
}

void TdxWizardControlInfoPanelViewInfo::DrawContent(TcxCanvas* ACanvas) {
  ACanvas->SaveState();
  try {
    const bool AHyperlink = FInfoPanel->IsHyperlinkMode();
    ACanvas->Font()->Assign(FInfoPanel->Font());
    // Only the hot state underlines, so the line disappears while the link is held down.
    if (AHyperlink && FState == cxbsHot) ACanvas->Font()->SetStyle(ACanvas->Font()->Style() + fsUnderline);
    TColor AColor;
    // Hyperlink mode takes precedence over Enabled when choosing the colour, and clDefault stands
    // for the painter's own link colour.
    if (AHyperlink)
      AColor = FInfoPanel->HyperlinkColor() == clDefault ? Painter()->GetHyperlinkColor() : FInfoPanel->HyperlinkColor();
    else if (FInfoPanel->Enabled())
      AColor = Painter()->GetCommandAreaTextColor();
    else
      AColor = Painter()->GetCommandAreaDisabledTextColor();
    ACanvas->Font()->SetColor(AColor);
    ACanvas->Brush()->SetStyle(bsClear);
    // With a skin, the text is drawn as enabled even for a disabled panel, so the colour chosen
    // above is what marks it as disabled.
    ACanvas->DrawTexT(FInfoPanel->Caption(), FBounds, cxAlignLeft | cxAlignVCenter | cxSingleLine | cxShowEndEllipsis,
                      FInfoPanel->Enabled() || Painter()->GetIsSkinUsed());
  } catch (...) {
    ACanvas->RestoreState();
    throw;
  }
  ACanvas->RestoreState();
}

// Command area

void TdxWizardControlCustomCommandAreaViewInfo::Create(TdxCustomWizardControl* AWizardControl) {
  inherited::Create(AWizardControl);
  if (AWizardControl->InfoPanel()->Visible()) {
    FInfoPanelViewInfo = New<TdxWizardControlInfoPanelViewInfo>(AWizardControl);
    FCellList.Add(FInfoPanelViewInfo);
  }
  TdxWizardControlButtons* B = AWizardControl->Buttons();
  FHelpButtonViewInfo = AddButton(B->Help());
  FNextButtonViewInfo = AddButton(B->Next());
  FFinishButtonViewInfo = AddButton(B->Finish());
  FCancelButtonViewInfo = AddButton(B->Cancel());
  TdxWizardControlCustomButtonCollection* ACustom = B->CustomButtons()->Buttons();
  // Runs backwards because the cells are later placed from the right: items A, B, C are stored as
  // C, B, A, and A ends up leftmost.
  for (Integer I = ACustom->Count() - 1; I >= 0; --I)
    if (TdxWizardControlButtonViewInfo* ACell = AddButton(ACustom->Items(I)->Button()))
      FCustomButtonViewInfos.push_back(ACell);
}

TdxWizardControlButtonViewInfo* TdxWizardControlCustomCommandAreaViewInfo::AddButton(
    TdxWizardControlCustomButton* AButton) {
  if (!AButton->Visible()) return nullptr;
  auto* ACell = New<TdxWizardControlButtonViewInfo>(WizardControl(), AButton);
  FCellList.Add(ACell);
  return ACell;
}

// Can return null when the chosen button is hidden.
TdxWizardControlButtonViewInfo* TdxWizardControlCustomCommandAreaViewInfo::GetActualNextButtonViewInfo() {
  return WizardControl()->CanGoToNextPage() ? FNextButtonViewInfo : FFinishButtonViewInfo;
}

bool TdxWizardControlCustomCommandAreaViewInfo::HasCustomButtonsAlignedLeft() {
  TdxWizardControlCustomButtons* C = WizardControl()->Buttons()->CustomButtons();
  // Counts the items of the collection, not the cells, so hidden buttons count too.
  return C->Buttons()->Count() > 0 && C->Alignment() == wccbaLeft;
}

bool TdxWizardControlCustomCommandAreaViewInfo::HasCustomButtonsAlignedRight() {
  TdxWizardControlCustomButtons* C = WizardControl()->Buttons()->CustomButtons();
  return C->Buttons()->Count() > 0 && C->Alignment() == wccbaRight;
}

void TdxWizardControlCustomCommandAreaViewInfo::Calculate() {
  TRect C = cxRectContent(FBounds, GetContentMargins());
  // Must come first, since placing a button uses the common height. CalculateButtons then reduces
  // C by reference, and the info panel receives the rest.
  CalculateButtonsMaxMeasureHeight();
  CalculateButtons(C);
  CalculateInfoPanel(C);
}

// Empties both rectangles, so that whichever of the two is not placed afterwards takes up no area.
// It uses no space, hence the unnamed parameter.
void TdxWizardControlCustomCommandAreaViewInfo::CalculateButtons(TRect&) {
  if (FNextButtonViewInfo) FNextButtonViewInfo->SetBounds(TRect{});
  if (FFinishButtonViewInfo) FFinishButtonViewInfo->SetBounds(TRect{});
}

// Places the cell at the right end of R and moves R.Right to its left edge: with R ending at 400
// and a width of 85, the cell spans 315 to 400 and R ends at 315. The caller subtracts the indent.
// For a null cell R is unchanged and the result is false.
bool TdxWizardControlCustomCommandAreaViewInfo::AlignButtonToRightSide(TdxWizardControlCellViewInfo* ACell,
                                                                       TRect& R) {
  if (!ACell) return false;
  ACell->SetBounds(cxRectCenterVertically(cxRectSetRight(R, R.Right, ACell->MeasureWidth()), FButtonsMaxMeasureHeight));
  R.Right = ACell->Bounds().Left;
  return true;
}

void TdxWizardControlCustomCommandAreaViewInfo::CalculateCustomButtons(TRect& R) {
  for (size_t I = 0; I < FCustomButtonViewInfos.size(); ++I) {
    AlignButtonToRightSide(FCustomButtonViewInfos[I], R);
    // The last cell is followed by the wider group indent. With R ending at 500, two buttons of 80
    // and indents of 7 and 20, they span 420 to 500 and 333 to 413, and R ends at 313. An empty
    // list leaves R untouched.
    R.Right -= I + 1 < FCustomButtonViewInfos.size() ? GetIndentBetweenElementsInGroup() : GetIndentBetweenGroups();
  }
}

void TdxWizardControlCustomCommandAreaViewInfo::CalculateInfoPanel(const TRect& R) {
  if (!FInfoPanelViewInfo) return;
  // Text that needs 240 with 180 left gets 180 and ends in an ellipsis. The lower bound of 0
  // covers buttons that used up more than the available width.
  FInfoPanelViewInfo->SetBounds(
      cxRectSetWidth(R, std::max<Integer>(0, std::min(FInfoPanelViewInfo->MeasureWidth(), cxRectWidth(R)))));
}

// Takes the tallest button that can be shown now; the info panel does not count. Without any
// buttons the result is 0.
void TdxWizardControlCustomCommandAreaViewInfo::CalculateButtonsMaxMeasureHeight() {
  Integer H = 0;
  auto Take = [&H](TdxWizardControlCellViewInfo* C) {
    if (C) H = std::max(H, C->MeasureHeight());
  };
  if (WizardControl()->Buttons()->Finish()->AlwaysVisible()) {
    Take(FNextButtonViewInfo);
    Take(FFinishButtonViewInfo);
  } else {
    Take(GetActualNextButtonViewInfo());
  }
  Take(FCancelButtonViewInfo);
  Take(FHelpButtonViewInfo);
  Take(BackButtonViewInfo());
  for (TdxWizardControlButtonViewInfo* C : FCustomButtonViewInfos) Take(C);
  FButtonsMaxMeasureHeight = H;
}

Integer TdxWizardControlCustomCommandAreaViewInfo::MeasureHeight() {
  const TRect M = GetContentMargins();
  // Uses the full cell list, which includes the info panel and both Next and Finish, so switching
  // between those two does not change the area's height.
  return M.Top + M.Bottom + FCellList.MaxMeasureHeight();
}

Integer TdxWizardControlCustomCommandAreaViewInfo::WidthWithIndent(TdxWizardControlCellViewInfo* ACell,
                                                                   Integer AIndent) {
  // A missing cell adds neither its width nor its indent.
  return ACell ? ACell->MeasureWidth() + AIndent : 0;
}

Integer TdxWizardControlCustomCommandAreaViewInfo::MeasureWidth() {
  const TRect M = GetContentMargins();
  const Integer AInGroup = GetIndentBetweenElementsInGroup();
  const Integer ABetweenGroups = GetIndentBetweenGroups();
  // Example: margins of 10 and 10, Next, Cancel and Back of 85 each, indents of 7 and 10, nothing
  // else visible: 20 + 92 + 95 + 92 = 299.
  Integer W = M.Left + M.Right + (FInfoPanelViewInfo ? FInfoPanelViewInfo->MeasureWidth() : 0);
  if (WizardControl()->Buttons()->Finish()->AlwaysVisible())
    W += WidthWithIndent(FNextButtonViewInfo, AInGroup) + WidthWithIndent(FFinishButtonViewInfo, AInGroup);
  else
    W += WidthWithIndent(GetActualNextButtonViewInfo(), AInGroup);
  W += WidthWithIndent(FCancelButtonViewInfo, ABetweenGroups) + WidthWithIndent(FHelpButtonViewInfo, ABetweenGroups);
  for (TdxWizardControlButtonViewInfo* C : FCustomButtonViewInfos) W += WidthWithIndent(C, AInGroup);
  W += WidthWithIndent(BackButtonViewInfo(), AInGroup);
  return W;
}

void TdxWizardControlCustomCommandAreaViewInfo::DrawBackground(TcxCanvas* ACanvas) {
  // Covers the full bounds including the margins, which the layout leaves free of cells.
  Painter()->DrawCommandAreaBackground(ACanvas, FBounds);
}

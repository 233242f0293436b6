/*
 * Paints and lays out a wizard that has a title band with the Back button, icon and caption at the
 * top and a row of command buttons packed against the right edge. The view info at the end creates
 * the matching painter and cells, and the casts to Aero types elsewhere rely on those factories.
 * Layout works by consumption: a step takes its part from the rectangle it is given and hands on
 * the rest, so the order of calls fixes the positions. Separator lines are painted inside the
 * areas they border, so measuring and margins add the same GetSeparatorSize that drawing uses.
 */
#include "dxWizardControlViewStyleAero.h"

#include "cxGraphicsWin.h"
#include "dxCore.h"

// Painter

void TdxWizardControlViewStyleAeroPainter::InitializeFonts() {
  HeaderTitleFont()->SetSize(12);
  // Segoe UI ships with Windows from Vista on, so older systems keep the font name they had and
  // get just the new size.
  if (IsWinVistaOrLater) HeaderTitleFont()->SetName(u"Segoe UI");
}

void TdxWizardControlViewStyleAeroPainter::DrawBackground(TcxCanvas* ACanvas, const TRect& R) {
  const TColor AColor = LookAndFeelPainter()->DefaultEditorBackgroundColor(false);
  // clDefault is a marker and not a colour to paint with. It means the look and feel names no
  // colour, so the system window colour is used.
  ACanvas->FillRect(R, AColor == clDefault ? clWindow : AColor);
}

void TdxWizardControlViewStyleAeroPainter::DrawCommandAreaBackground(TcxCanvas* ACanvas, const TRect& R) {
  LookAndFeelPainter()->DrawWindowContent(ACanvas, R);
  // Keeps the top of R and cuts the height, so the line runs along the upper edge.
  // GetContentMargins of the command area adds the same thickness to its top margin, which keeps
  // the buttons off the line.
  DrawSeparator(ACanvas, cxRectSetHeight(R, GetSeparatorSize()));
}

void TdxWizardControlViewStyleAeroPainter::DrawTitleBackground(TcxCanvas* ACanvas, const TRect& R) {
  LookAndFeelPainter()->DrawWindowContent(ACanvas, R);
  // Keeps the bottom of R, so the line runs along the lower edge of the band. MeasureHeight of the
  // title reserves this height.
  DrawSeparator(ACanvas, cxRectSetBottom(R, R.Bottom, GetSeparatorSize()));
}

void TdxWizardControlViewStyleAeroPainter::DrawSeparator(TcxCanvas* ACanvas, const TRect& R) {
  // This test has to match the one in GetSeparatorSize. Otherwise a skin's label line would be
  // drawn into a strip measured for the flat line, or the reverse.
  if (GetIsSkinUsed())
    LookAndFeelPainter()->DrawLabelLine(ACanvas, R, clBtnFace, clWhite, false);
  else
    ACanvas->FillRect(R, cl3DLight);
}

Integer TdxWizardControlViewStyleAeroPainter::GetSeparatorSize() {
  return GetIsSkinUsed() ? LookAndFeelPainter()->LabelLineHeight() : 1;
}

TColor TdxWizardControlViewStyleAeroPainter::GetHeaderTitleTextColor() {
  return GetIsSkinUsed() ? inherited::GetHeaderTitleTextColor() : TColor(0xAB6F13);
}

TColor TdxWizardControlViewStyleAeroPainter::GetHeaderDescriptionTextColor() {
  return GetIsSkinUsed() ? inherited::GetHeaderTitleTextColor() : TColor(0x404040);
}

TColor TdxWizardControlViewStyleAeroPainter::GetTitleTextColor() {
  // The band is filled with the look and feel's window content, so the text colour comes from the
  // same source to stay readable on it. The result may be clDefault, which DrawContent of the
  // title replaces.
  return LookAndFeelPainter()->GetWindowContentTextColor();
}

TSize TdxWizardControlViewStyleAeroPainter::GetBackButtonSize() {
  // Already scaled to the current DPI, so callers must not scale it again.
  return cxGetValueCurrentDPI(LookAndFeelPainter()->GetBackButtonSize());
}

void TdxWizardControlViewStyleAeroPainter::DrawBackButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) {
  LookAndFeelPainter()->DrawBackButton(ACanvas, R, AState);
}

// Back button of the title band

namespace {
// The cast is unchecked. It holds because CreatePainter of the Aero view info makes this type; a
// style derived from it has to return a descendant of this painter.
TdxWizardControlViewStyleAeroPainter* AeroPainter(TdxWizardControlCellViewInfo* ACell) {
  return static_cast<TdxWizardControlViewStyleAeroPainter*>(ACell->Painter());
}
}  // namespace

void TdxWizardControlViewStyleAeroBackButtonViewInfo::DrawButtonBackground(TcxCanvas* ACanvas, const TRect& R,
                                                                           TcxButtonState AState) {
  AeroPainter(this)->DrawBackButton(ACanvas, R, AState);
}

void TdxWizardControlViewStyleAeroBackButtonViewInfo::DrawContent(TcxCanvas* ACanvas) {
  // The fading helper goes first. When it reports that it drew no image, the button is painted
  // directly in its current state.
  if (!FadingHelper()->DrawImage(ACanvas->Handle(), FBounds)) DrawButtonBackground(ACanvas, FBounds, State());
}

Integer TdxWizardControlViewStyleAeroBackButtonViewInfo::MeasureHeight() { return AeroPainter(this)->GetBackButtonSize().cy; }
Integer TdxWizardControlViewStyleAeroBackButtonViewInfo::MeasureWidth() { return AeroPainter(this)->GetBackButtonSize().cx; }

// Title band

void TdxWizardControlViewStyleAeroTitleViewInfo::Create(TdxCustomWizardControl* AWizardControl) {
  inherited::Create(AWizardControl);
  // MeasureHeight and Calculate use this pointer without a nil check, so the button has to be
  // created here, before any layout. The cell list owns it; the field is a second reference for
  // direct access.
  FBackButtonViewInfo =
      New<TdxWizardControlViewStyleAeroBackButtonViewInfo>(AWizardControl, AWizardControl->Buttons()->Back());
  FCellList.Add(FBackButtonViewInfo);
}

Integer TdxWizardControlViewStyleAeroTitleViewInfo::MeasureHeight() {
  // The tallest of caption, button and small system icon sets the height, with 4 pixels added and
  // a minimum of 30. If the tallest is 20, 24 is raised to 30, and a 1-pixel separator makes 31;
  // if it is 32, the result is 36 + 1 = 37.
  Integer H = std::max({cxTextHeight(Title()->Font()), FBackButtonViewInfo->MeasureHeight(),
                        Integer(GetSystemMetrics(SM_CYSMICON))});
  H = std::max(H + 4, 30);
  return H + (FIsPaintOnGlass ? 2 : Painter()->GetSeparatorSize());
}

void TdxWizardControlViewStyleAeroTitleViewInfo::Calculate() {
  TRect R = FBounds;
  // The order matters: each step moves R.Left past what it placed, and the text takes what
  // remains.
  CalculateBackButton(R);
  CalculateGlyph(R);
  CalculateTextRect(R);
}

void TdxWizardControlViewStyleAeroTitleViewInfo::CalculateBackButton(TRect& R) {
  TRect B = cxRectCenterVertically(cxRectSetLeft(R, R.Left, FBackButtonViewInfo->MeasureWidth()),
                                   FBackButtonViewInfo->MeasureHeight());
  // Equal gaps at the left and the top.
  if (!FIsPaintOnGlass) B = cxRectOffsetHorz(B, B.Top - R.Top);
  // Example off glass, with R.Left and R.Top at 0, a band 34 high and a button of 24 by 24:
  // centring leaves 5 above, the button moves 5 to the right, and the next part starts at 5 + 24 +
  // 7 = 36.
  FBackButtonViewInfo->SetBounds(B);
  R.Left = B.Right + 7;
}

void TdxWizardControlViewStyleAeroTitleViewInfo::CalculateGlyph(TRect& R) {
  if (Title()->Glyph()->Empty()) {
    // An empty rectangle tells DrawContent to skip the glyph, and it also clears the position left
    // from an earlier layout. R stays untouched, so the text moves up to the button.
    FGlyphRect = TRect{};
    return;
  }
  // The slot has the system's small icon size whatever the glyph's own size is; StretchDraw fits
  // the picture into it.
  FGlyphRect = cxRectCenterVertically(cxRectSetLeft(R, R.Left, GetSystemMetrics(SM_CXSMICON)),
                                      GetSystemMetrics(SM_CYSMICON));
  R.Left = FGlyphRect.Right + 7;
}

void TdxWizardControlViewStyleAeroTitleViewInfo::CalculateTextRect(TRect& R) { FTextRect = R; }

void TdxWizardControlViewStyleAeroTitleViewInfo::DrawContent(TcxCanvas* ACanvas) {
  if (!cxRectIsEmpty(FGlyphRect)) Title()->Glyph()->StretchDraw(ACanvas->Handle(), FGlyphRect, 255);
  // Tested after the glyph has been drawn, so a band without a caption still shows its icon.
  if (cxRectIsEmpty(FTextRect) || Title()->Text().empty()) return;
  // The canvas is shared with other cells, so font and brush changes must not leak out. The catch
  // block restores the state before passing the exception on, which keeps saves and restores
  // paired.
  ACanvas->SaveState();
  try {
    ACanvas->Font()->Assign(Title()->Font());
    const TColor AColor = Painter()->GetTitleTextColor();
    ACanvas->Font()->SetColor(AColor == clDefault ? clWindowText : AColor);
    // A clear brush lets the band's background show through behind the letters.
    ACanvas->Brush()->SetStyle(bsClear);
    ACanvas->DrawTexT(Title()->Text(), FTextRect, cxAlignLeft | cxAlignVCenter | cxSingleLine | cxShowEndEllipsis);
  } catch (...) {
    ACanvas->RestoreState();
    throw;
  }
  ACanvas->RestoreState();
}

// Command area

TRect TdxWizardControlViewStyleAeroCommandAreaViewInfo::GetContentMargins() {
  // The order is left, top, right, bottom. The top includes the separator painted there: with the
  // 1-pixel line used without a skin it is 15.
  return TRect{28, 14 + Painter()->GetSeparatorSize(), 19, 14};
}

// Buttons are placed from the right edge inwards, so the calls run in reverse screen order: the
// row reads Next, Finish, Cancel, Help from left to right. A gap is taken off R.Right just when
// AlignButtonToRightSide returns true, so a button that was not placed leaves no empty gap.
void TdxWizardControlViewStyleAeroCommandAreaViewInfo::CalculateButtons(TRect& R) {
  inherited::CalculateButtons(R);
  const Integer AInGroup = GetIndentBetweenElementsInGroup();
  const Integer ABetweenGroups = GetIndentBetweenGroups();
  if (HasCustomButtonsAlignedRight()) CalculateCustomButtons(R);
  if (AlignButtonToRightSide(HelpButtonViewInfo(), R)) R.Right -= ABetweenGroups;
  if (AlignButtonToRightSide(CancelButtonViewInfo(), R)) R.Right -= AInGroup;
  // An always visible Finish needs a place of its own beside Next. Otherwise the two share one
  // place, and GetActualNextButtonViewInfo picks the button that fills it.
  if (WizardControl()->Buttons()->Finish()->AlwaysVisible()) {
    if (AlignButtonToRightSide(FinishButtonViewInfo(), R)) R.Right -= AInGroup;
    if (AlignButtonToRightSide(NextButtonViewInfo(), R)) R.Right -= ABetweenGroups;
  } else if (AlignButtonToRightSide(GetActualNextButtonViewInfo(), R)) {
    R.Right -= ABetweenGroups;
  }
  if (HasCustomButtonsAlignedLeft()) CalculateCustomButtons(R);
}

// View info

TdxWizardControlViewStyleAeroTitleViewInfo* TdxWizardControlViewStyleAeroViewInfo::AeroTitleViewInfo() const {
  return static_cast<TdxWizardControlViewStyleAeroTitleViewInfo*>(TitleViewInfo());
}

void TdxWizardControlViewStyleAeroViewInfo::Calculate() {
  inherited::Calculate();
  // Must follow the inherited call, which sets FPageArea. An area from 0 to 600 across becomes 28
  // to 581; the top stays and the bottom rises by 19.
  FPageArea = cxRectContent(FPageArea, TRect{28, 0, 19, 19});
}

TRect TdxWizardControlViewStyleAeroViewInfo::GetTransitionEffectAreaBounds() {
  TRect R = inherited::GetTransitionEffectAreaBounds();
  // Starting below the title band keeps the band out of the page change effect.
  R.Top = TitleViewInfo()->Bounds().Bottom;
  return R;
}

void TdxWizardControlViewStyleAeroViewInfo::GetTabOrderList(std::vector<TdxWizardControlCellViewInfo*>& AList) {
  TdxWizardControlCustomCommandAreaViewInfo* C = CommandAreaViewInfo();
  AddCustomButtons(AList, true);
  // The casts give the list one common element type, which a braced list in a range for needs. Nil
  // buttons are skipped.
  for (TdxWizardControlCellViewInfo* ACell : {static_cast<TdxWizardControlCellViewInfo*>(C->NextButtonViewInfo()),
                                              static_cast<TdxWizardControlCellViewInfo*>(C->FinishButtonViewInfo()),
                                              static_cast<TdxWizardControlCellViewInfo*>(C->CancelButtonViewInfo()),
                                              static_cast<TdxWizardControlCellViewInfo*>(C->HelpButtonViewInfo())})
    if (ACell) AList.push_back(ACell);
  AddCustomButtons(AList, false);
  // Back comes last in the tab order although it stands at the top left, so tabbing reaches the
  // command buttons first. It lives in the title band, so the title cell must exist by now.
  AList.push_back(AeroTitleViewInfo()->BackButtonViewInfo());
}

TdxWizardControlCustomCommandAreaViewInfo* TdxWizardControlViewStyleAeroViewInfo::CreateCommandAreaViewInfo() {
  return New<TdxWizardControlViewStyleAeroCommandAreaViewInfo>(WizardControl());
}

TdxWizardControlCustomHeaderViewInfo* TdxWizardControlViewStyleAeroViewInfo::CreateHeaderViewInfo() {
  return New<TdxWizardControlViewStyleAeroHeaderViewInfo>(WizardControl());
}

TdxWizardControlCustomPainter* TdxWizardControlViewStyleAeroViewInfo::CreatePainter() {
  return New<TdxWizardControlViewStyleAeroPainter>(WizardControl());
}

TdxWizardControlCustomTitleViewInfo* TdxWizardControlViewStyleAeroViewInfo::CreateTitleViewInfo() {
  return New<TdxWizardControlViewStyleAeroTitleViewInfo>(WizardControl());
}

TdxWizardControlWatermarkViewInfo* TdxWizardControlViewStyleAeroViewInfo::CreateWatermarkViewInfo() {
  return New<TdxWizardControlViewStyleAeroWatermarkViewInfo>(WizardControl());
}

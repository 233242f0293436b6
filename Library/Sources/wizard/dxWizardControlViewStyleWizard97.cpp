/*
 * Paints and lays out a wizard in the classic style: a header band closed off by a separator, and
 * a command row that holds the Back button together with the others. The view info creates the
 * style's painter and cells, and it leaves the title cell to the base class. As separators are
 * drawn inside the bands, the content margins add their thickness. Buttons are placed from the
 * right edge inwards, each taking its width and gap from the rectangle that the next one receives.
 */
#include "dxWizardControlViewStyleWizard97.h"

#include "cxGraphicsWin.h"

// Painter

void TdxWizardControlViewStyleWizard97Painter::InitializeFonts() {
  // Adds bold to the style the font already has, so other attributes such as italic survive.
  HeaderTitleFont()->SetStyle(HeaderTitleFont()->Style() + fsBold);
}

void TdxWizardControlViewStyleWizard97Painter::DrawHeaderBackground(TcxCanvas* ACanvas, const TRect& R) {
  const TColor AColor = LookAndFeelPainter()->DefaultEditorBackgroundColor(false);
  // clDefault means that the look and feel names no colour, so the system window colour stands in.
  ACanvas->FillRect(R, AColor == clDefault ? clWindow : AColor);
  // The line takes the lowest strip of the header itself, not space below it.
  DrawSeparator(ACanvas, cxRectSetBottom(R, R.Bottom, GetSeparatorSize()));
}

// Header

TRect TdxWizardControlViewStyleWizard97HeaderViewInfo::GetContentMargins() {
  // The bottom margin is larger by the separator painted there. With a 2-pixel line it is 13,
  // which keeps text and glyph off the line.
  return TRect{11, 11, 11, 11 + Painter()->GetSeparatorSize()};
}

// Command area

void TdxWizardControlViewStyleWizard97CommandAreaViewInfo::Create(TdxCustomWizardControl* AWizardControl) {
  inherited::Create(AWizardControl);
  // The Back button is part of this row, so it is added here, after the inherited Create and
  // before any layout uses the field.
  FBackButtonViewInfo = AddButton(AWizardControl->Buttons()->Back());
}

TRect TdxWizardControlViewStyleWizard97CommandAreaViewInfo::GetContentMargins() {
  // Here the extra thickness is at the top, the edge where the command area borders on the page.
  return TRect{11, 11 + Painter()->GetSeparatorSize(), 11, 11};
}

// The calls run in reverse screen order, so the row reads Back, Next, Finish, Cancel, Help. Gaps
// are taken off just for buttons that AlignButtonToRightSide reports as placed.
void TdxWizardControlViewStyleWizard97CommandAreaViewInfo::CalculateButtons(TRect& R) {
  inherited::CalculateButtons(R);
  const Integer AInGroup = GetIndentBetweenElementsInGroup();
  const Integer ABetweenGroups = GetIndentBetweenGroups();
  if (HasCustomButtonsAlignedRight()) CalculateCustomButtons(R);
  if (AlignButtonToRightSide(HelpButtonViewInfo(), R)) R.Right -= ABetweenGroups;
  if (AlignButtonToRightSide(CancelButtonViewInfo(), R)) R.Right -= ABetweenGroups;
  // With Finish always visible, Next and Finish get a place each. Otherwise one place serves both,
  // filled by the button that GetActualNextButtonViewInfo returns.
  if (WizardControl()->Buttons()->Finish()->AlwaysVisible()) {
    if (AlignButtonToRightSide(FinishButtonViewInfo(), R)) R.Right -= AInGroup;
    if (AlignButtonToRightSide(NextButtonViewInfo(), R)) R.Right -= AInGroup;
  } else if (AlignButtonToRightSide(GetActualNextButtonViewInfo(), R)) {
    R.Right -= AInGroup;
  }
  // Placed after Next so that it lands directly to its left, with the small gap between them. The
  // larger gap then separates the group from what lies further left.
  if (AlignButtonToRightSide(FBackButtonViewInfo, R)) R.Right -= ABetweenGroups;
  if (HasCustomButtonsAlignedLeft()) CalculateCustomButtons(R);
}

// View info

void TdxWizardControlViewStyleWizard97ViewInfo::Calculate() {
  inherited::Calculate();
  // The inherited call has to come first, since it sets the FPageArea that is inset here.
  FPageArea = cxRectContent(FPageArea, dxWizardViewStyleWizard97OffsetFromBorders);
}

// Tab follows the row from left to right, with Back before Next. Custom buttons aligned left come
// first and those aligned right come last; nil buttons are skipped.
void TdxWizardControlViewStyleWizard97ViewInfo::GetTabOrderList(std::vector<TdxWizardControlCellViewInfo*>& AList) {
  TdxWizardControlCustomCommandAreaViewInfo* C = CommandAreaViewInfo();
  AddCustomButtons(AList, true);
  for (TdxWizardControlCellViewInfo* ACell : {static_cast<TdxWizardControlCellViewInfo*>(C->BackButtonViewInfo()),
                                              static_cast<TdxWizardControlCellViewInfo*>(C->NextButtonViewInfo()),
                                              static_cast<TdxWizardControlCellViewInfo*>(C->FinishButtonViewInfo()),
                                              static_cast<TdxWizardControlCellViewInfo*>(C->CancelButtonViewInfo()),
                                              static_cast<TdxWizardControlCellViewInfo*>(C->HelpButtonViewInfo())})
    if (ACell) AList.push_back(ACell);
  AddCustomButtons(AList, false);
}

TdxWizardControlCustomCommandAreaViewInfo* TdxWizardControlViewStyleWizard97ViewInfo::CreateCommandAreaViewInfo() {
  return New<TdxWizardControlViewStyleWizard97CommandAreaViewInfo>(WizardControl());
}

TdxWizardControlCustomHeaderViewInfo* TdxWizardControlViewStyleWizard97ViewInfo::CreateHeaderViewInfo() {
  return New<TdxWizardControlViewStyleWizard97HeaderViewInfo>(WizardControl());
}

TdxWizardControlCustomPainter* TdxWizardControlViewStyleWizard97ViewInfo::CreatePainter() {
  return New<TdxWizardControlViewStyleWizard97Painter>(WizardControl());
}

TdxWizardControlWatermarkViewInfo* TdxWizardControlViewStyleWizard97ViewInfo::CreateWatermarkViewInfo() {
  return New<TdxWizardControlViewStyleWizard97WatermarkViewInfo>(WizardControl());
}

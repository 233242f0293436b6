/*
 * Supplies the colours, metrics and backgrounds of the wizard by passing each request to the
 * control's current look-and-feel painter. That painter is fetched again for every request, so
 * nothing here goes stale when the look changes. The only state is the pair of header fonts, which
 * serve when neither the page nor the control assigns one. View styles override the virtual
 * methods.
 */
#include "dxWizardControlPainter.h"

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

// Painter

void TdxWizardControlCustomPainter::Create(TdxCustomWizardControl* AWizardControl) {
  inherited::Create(AWizardControl);
  FHeaderDescriptionFont = New<TFont>();
  // clDefault marks the colour as not chosen: the header cell then substitutes the painter's text
  // colour. A fixed colour here would stop the header from following the look and feel.
  FHeaderDescriptionFont->SetColor(clDefault);
  FHeaderTitleFont = New<TFont>();
  FHeaderTitleFont->SetColor(clDefault);
  // Runs last because overrides may adjust both fonts, which must exist by then.
  InitializeFonts();
}

void TdxWizardControlCustomPainter::Destroy() {
  FreeAndNil(FHeaderTitleFont);
  FreeAndNil(FHeaderDescriptionFont);
  inherited::Destroy();
}

TcxCustomLookAndFeelPainter* TdxWizardControlCustomPainter::LookAndFeelPainter() {
  return WizardControl()->GetLookAndFeelPainter();
}

TColor TdxWizardControlCustomPainter::GetCommandAreaDisabledTextColor() {
  const TColor C = LookAndFeelPainter()->DefaultEditorTextColor(true);
  // A look and feel without its own disabled colour answers clDefault, which is no drawable text
  // colour here, so the system grey stands in.
  return C == clDefault ? clGrayText : C;
}

TColor TdxWizardControlCustomPainter::GetCommandAreaTextColor() {
  return LookAndFeelPainter()->GetWindowContentTextColor();
}

TColor TdxWizardControlCustomPainter::GetHeaderTitleTextColor() {
  return LookAndFeelPainter()->DefaultContentTextColor();
}

TColor TdxWizardControlCustomPainter::GetHyperlinkColor() { return LookAndFeelPainter()->DefaultHyperlinkTextColor(); }

Integer TdxWizardControlCustomPainter::GetSeparatorSize() { return LookAndFeelPainter()->LabelLineHeight(); }

void TdxWizardControlCustomPainter::DrawBackground(TcxCanvas* ACanvas, const TRect& R) {
  LookAndFeelPainter()->DrawWindowContent(ACanvas, R);
}

void TdxWizardControlCustomPainter::DrawCommandAreaBackground(TcxCanvas* ACanvas, const TRect& R) {
  DrawBackground(ACanvas, R);
  // The separator is the top strip of the area, painted after the background so that it stays
  // visible.
  DrawSeparator(ACanvas, cxRectSetHeight(R, GetSeparatorSize()));
}

void TdxWizardControlCustomPainter::DrawSeparator(TcxCanvas* ACanvas, const TRect& R) {
  LookAndFeelPainter()->DrawLabelLine(ACanvas, R, clDefault, clDefault, false);
}

void TdxWizardControlCustomPainter::DrawButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) {
  // The caption is passed empty, so the caller draws the text itself, using GetButtonOffset and
  // GetButtonTextColor.
  LookAndFeelPainter()->DrawButton(ACanvas, R, String(), AState, true, clDefault, clDefault, false, false);
}

TColor TdxWizardControlCustomPainter::GetBackgroundColor() {
  // Each call creates a bitmap and paints into it, so keep the result when it is needed
  // repeatedly.
  TOwned<TcxBitmap32> B(New<TcxBitmap32>(1, 1));
  DrawBackground(B->cxCanvas(), TRect{0, 0, 1, 1});
  return B->Canvas()->Pixels(0, 0);
}

TRect TdxWizardControlCustomPainter::GetButtonFocusRect(TcxCanvas* ACanvas, const TRect& R) {
  return LookAndFeelPainter()->ButtonFocusRect(ACanvas, R);
}

TPoint TdxWizardControlCustomPainter::GetButtonOffset(TcxButtonState AState) {
  // Only a pressed button moves its content, equally right and down: a shift of 1 gives (1, 1).
  if (AState != cxbsPressed) return TPoint{};
  const Integer S = LookAndFeelPainter()->ButtonTextShift();
  return TPoint{S, S};
}

TColor TdxWizardControlCustomPainter::GetButtonTextColor(TcxButtonState AState) {
  return LookAndFeelPainter()->ButtonSymbolColor(AState, clDefault);
}

bool TdxWizardControlCustomPainter::GetIsSkinUsed() { return LookAndFeelPainter()->LookAndFeelStyle() == lfsSkin; }

bool TdxWizardControlCustomPainter::GetIsFadingAvailable() {
  return LookAndFeelPainter()->LookAndFeelStyle() == lfsNative || GetIsSkinUsed();
}

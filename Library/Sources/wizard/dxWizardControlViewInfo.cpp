/*
 * Lays out and paints the wizard as a set of cells. TdxWizardControlViewInfo creates the title,
 * command area, header and watermark cells, cuts a strip of the client rectangle for each and
 * leaves the rest as the page area. Cells keep their bounds but ask the controller whether they
 * are hot, pressed or focused. The header and watermark take settings from the active page first
 * and then from the control. Calculate has to run before drawing or hit testing, since both use
 * the stored bounds.
 */
#include "dxWizardControlViewInfo.h"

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

void TdxWizardControlCellViewInfo::Destroy() {
  TdxCustomWizardControl* AControl = WizardControl();
  // The controller may hold this cell as hot, pressed or focused and has to drop it before the
  // memory goes. Both pointers are tested because cells can be freed while the control is being
  // torn down.
  if (AControl && AControl->Controller()) AControl->Controller()->CellRemoving(this);
  inherited::Destroy();
}

bool TdxWizardControlCellViewInfo::CanDrawContent() {
  TdxWizardControlAnimationController* A = WizardControl()->AnimationController();
  // There may be no animation controller, in which case content is drawn. While one suppresses
  // content, Draw still paints the background and the children, and each child makes this test for
  // itself.
  return !(A && A->SuppressContentDrawing());
}

bool TdxWizardControlCellViewInfo::IsFocused() { return WizardControl()->Controller()->FocusedCell() == this; }
bool TdxWizardControlCellViewInfo::IsHot() { return WizardControl()->Controller()->HotCell() == this; }
bool TdxWizardControlCellViewInfo::IsPressed() { return WizardControl()->Controller()->PressedCell() == this; }

bool TdxWizardControlCellViewInfo::CalculateHitTest(TdxWizardControlHitTest* AHitTest) {
  if (!Visible() || !cxRectPtIn(FBounds, AHitTest->HitPoint())) return false;
  AHitTest->SetHitObject(this);
  return true;
}

void TdxWizardControlCellViewInfo::Invalidate() {
  if (Visible()) WizardControl()->InvalidateRect(FBounds, true);
}

void TdxWizardControlCellViewInfo::Draw(TcxCanvas* ACanvas) {
  // Skips cells outside the region being repainted, which saves the clip and background work.
  if (!Visible() || !ACanvas->RectVisible(FBounds)) return;
  // The narrowed clip is undone afterwards; otherwise the next cell would be clipped to this one's
  // bounds.
  cxWithSavedClip(ACanvas, [&] {
    ACanvas->IntersectClipRect(FBounds);
    DrawBackground(ACanvas);
    if (CanDrawContent()) DrawContent(ACanvas);
    DrawChildren(ACanvas);
  });
}

void TdxWizardControlCellViewInfo::SetBounds(const TRect& R) {
  // The bounds are stored first because Calculate derives the inner rectangles from them.
  FBounds = R;
  Calculate();
}

TdxWizardControlCustomPainter* TdxWizardControlCellViewInfo::Painter() { return ViewInfo()->Painter(); }
TdxWizardControlViewInfo* TdxWizardControlCellViewInfo::ViewInfo() { return WizardControl()->ViewInfo(); }

void TdxWizardControlCellViewInfoList::Clear() {
  // A cell being freed asks the controller to forget it; take it out first.
  while (!FItems.empty()) {
    TdxWizardControlCellViewInfo* ACell = FItems.back();
    FItems.pop_back();
    ACell->Free();
  }
}

void TdxWizardControlCellViewInfoList::Draw(TcxCanvas* ACanvas) {
  // Cells are drawn in the order they were added, so a later one covers an earlier one where they
  // overlap. Hit testing walks the same order and stops at the first hit.
  for (TdxWizardControlCellViewInfo* C : FItems) C->Draw(ACanvas);
}

bool TdxWizardControlCellViewInfoList::CalculateHitTest(TdxWizardControlHitTest* AHitTest) {
  for (TdxWizardControlCellViewInfo* C : FItems)
    if (C->CalculateHitTest(AHitTest)) return true;
  return false;
}

bool TdxWizardControlCellViewInfoList::ProcessDialogChar(Word ACharCode) {
  // The first cell that accepts the character ends the search, so of two cells with the same
  // access key the one added earlier wins.
  for (TdxWizardControlCellViewInfo* C : FItems)
    if (C->ProcessDialogChar(ACharCode)) return true;
  return false;
}

void TdxWizardControlCellViewInfoList::RefreshState() {
  for (TdxWizardControlCellViewInfo* C : FItems) C->RefreshState();
}

Integer TdxWizardControlCellViewInfoList::MaxMeasureHeight() {
  // An empty list measures 0.
  Integer R = 0;
  for (TdxWizardControlCellViewInfo* C : FItems) R = std::max(R, C->MeasureHeight());
  return R;
}

Integer TdxWizardControlCellViewInfoList::MaxMeasureWidth() {
  Integer R = 0;
  for (TdxWizardControlCellViewInfo* C : FItems) R = std::max(R, C->MeasureWidth());
  return R;
}

void TdxWizardControlContainerCellViewInfo::Destroy() {
  // Children are freed while this container is still whole, before the inherited part tells the
  // controller to forget the container itself.
  FCellList.Clear();
  inherited::Destroy();
}

bool TdxWizardControlContainerCellViewInfo::ProcessDialogChar(Word ACharCode) {
  return inherited::ProcessDialogChar(ACharCode) || FCellList.ProcessDialogChar(ACharCode);
}

bool TdxWizardControlContainerCellViewInfo::CalculateHitTest(TdxWizardControlHitTest* AHitTest) {
  // The inherited test records the container as the hit object, then a child under the point
  // overwrites it, so the order matters. A point outside the container never reaches the children.
  return inherited::CalculateHitTest(AHitTest) && FCellList.CalculateHitTest(AHitTest);
}

void TdxWizardControlContainerCellViewInfo::RefreshState() {
  inherited::RefreshState();
  FCellList.RefreshState();
}


// Header cell

TdxWizardControlHeader* TdxWizardControlCustomHeaderViewInfo::GetActualSettings(
    TdxWizardControlHeaderAssignedValue AValue) {
  TdxCustomWizardControl* W = WizardControl();
  // Each setting is looked up separately: a page that assigns only its title font still shows the
  // control's glyph. Null means that nobody assigned the value and the caller must supply a
  // default.
  if (W->ActivePage() && W->ActivePage()->Header()->AssignedValues().Contains(AValue))
    return W->ActivePage()->Header();
  if (W->Header()->AssignedValues().Contains(AValue)) return W->Header();
  return nullptr;
}

TdxWizardControlElementVisibility TdxWizardControlCustomHeaderViewInfo::ActualVisibility(
    TdxWizardControlHeaderAssignedValue AValue) {
  TdxWizardControlHeader* H = GetActualSettings(AValue);
  if (!H) return wcevDefault;
  // Meant for the two visibility values only; any other value would yield the description's
  // visibility.
  return AValue == wchvGlyphVisibility ? H->GlyphVisibility() : H->DescriptionVisibility();
}

TFont* TdxWizardControlCustomHeaderViewInfo::TitleFont() {
  TdxWizardControlHeader* H = GetActualSettings(wchvTitleFont);
  return H ? H->TitleFont() : Painter()->HeaderTitleFont();
}

TFont* TdxWizardControlCustomHeaderViewInfo::DescriptionFont() {
  TdxWizardControlHeader* H = GetActualSettings(wchvDescriptionFont);
  return H ? H->DescriptionFont() : Painter()->HeaderDescriptionFont();
}

Integer TdxWizardControlCustomHeaderViewInfo::DescriptionOffset() {
  TdxWizardControlHeader* H = GetActualSettings(wchvDescriptionOffset);
  // Both sources are unscaled, so one scaling serves either: the painter's default of 22 becomes
  // 33 at 150 percent.
  return cxGetValueCurrentDPI(H ? H->DescriptionOffset() : Painter()->GetHeaderDescriptionOffset());
}

TdxSmartImage* TdxWizardControlCustomHeaderViewInfo::Glyph() {
  TdxWizardControlHeader* H = GetActualSettings(wchvGlyph);
  return H ? H->Glyph() : nullptr;
}

TSize TdxWizardControlCustomHeaderViewInfo::GlyphSize() {
  TdxSmartImage* G = Glyph();
  return G && !G->Empty() ? cxGetValueCurrentDPI(G->Size()) : TSize{};
}

TdxWizardControlImage* TdxWizardControlCustomHeaderViewInfo::BackgroundImage() {
  TdxWizardControlHeader* H = GetActualSettings(wchvBackgroundImage);
  return H ? H->BackgroundImage() : nullptr;
}

bool TdxWizardControlCustomHeaderViewInfo::GetBackgroundImageIsAvailable() {
  TdxWizardControlImage* I = BackgroundImage();
  return I && !I->Empty();
}

Integer TdxWizardControlCustomHeaderViewInfo::MeasureHeight() {
  // Without an active page the header takes no height, and CalculateHeader then leaves the page
  // area as it was.
  if (!WizardControl()->ActivePage()) return 0;
  Integer H = cxTextHeight(TitleFont());
  // Reserves two description lines and a gap of 2. With a title line of 20 and description lines
  // of 13 this gives 20 + 26 + 2 = 48. A glyph 32 high changes nothing, one 64 high raises it to
  // 64, and the margins come on top.
  if (GetDescriptionIsVisible()) H += 2 * cxTextHeight(DescriptionFont()) + 2;
  if (GetGlyphIsVisible()) H = std::max(H, GlyphSize().cy);
  const TRect M = GetContentMargins();
  return H + M.Top + M.Bottom;
}

void TdxWizardControlCustomHeaderViewInfo::Calculate() {
  const TRect C = cxRectContent(FBounds, GetContentMargins());
  // The glyph stands at the right edge, centred vertically. When hidden it becomes a zero-width
  // rectangle at that edge, so the title's width below is computed the same way in both cases.
  if (GetGlyphIsVisible())
    FGlyphRect = cxRectCenterVertically(cxRectSetRight(C, C.Right, GlyphSize().cx), GlyphSize().cy);
  else
    FGlyphRect = cxRectSetLeft(C, C.Right, 0);
  FTitleRect = C;
  FTitleRect.Right = FGlyphRect.Left - GetIndentBetweenElemenets();
  if (GetDescriptionIsVisible()) {
    // With a description the title shrinks to one line. Without one it keeps the full height, and
    // the centring flag in DrawContent puts it in the middle.
    FTitleRect = cxRectSetHeight(FTitleRect, cxTextHeight(TitleFont()));
    FDescriptionRect = C;
    FDescriptionRect.Right = FTitleRect.Right;
    // The gap of 2 is the one counted in MeasureHeight; change both together or the description
    // loses room.
    FDescriptionRect.Top = FTitleRect.Bottom + 2;
    FDescriptionRect.Left += DescriptionOffset();
  } else {
    // An empty rectangle makes DrawHeaderText skip the description.
    FDescriptionRect = TRect{};
  }
}

void TdxWizardControlCustomHeaderViewInfo::DrawBackground(TcxCanvas* ACanvas) {
  Painter()->DrawHeaderBackground(ACanvas, FBounds);
  // The picture goes over the painter's background, which shows through wherever the picture does
  // not cover.
  if (GetBackgroundImageIsAvailable()) BackgroundImage()->Draw(ACanvas, FBounds);
}

namespace {
void DrawHeaderText(TcxCanvas* ACanvas, const String& AText, const TRect& R, TFont* AFont, TColor ADefaultColor,
                    Integer AFlags) {
  if (cxRectIsEmpty(R) || AText.empty()) return;
  ACanvas->Font()->Assign(AFont);
  // The colour is set after Assign, which would otherwise overwrite it. clDefault means that no
  // colour was chosen and the painter's is used.
  ACanvas->Font()->SetColor(AFont->Color() == clDefault ? ADefaultColor : AFont->Color());
  ACanvas->DrawTexT(AText, R, AFlags);
}
}  // namespace

void TdxWizardControlCustomHeaderViewInfo::DrawContent(TcxCanvas* ACanvas) {
  TdxWizardControlCustomPage* APage = WizardControl()->ActivePage();
  if (!APage) return;
  TdxSmartImage* G = Glyph();
  // A hidden glyph got a zero-width rectangle in Calculate, so testing for an empty one is enough
  // here.
  if (G && !cxRectIsEmpty(FGlyphRect)) G->StretchDraw(ACanvas->Handle(), FGlyphRect, 255);
  // A clear brush keeps the text from filling its own background over the header picture. The
  // solid style is set again at the end because the canvas is shared with the cells drawn later.
  ACanvas->Brush()->SetStyle(bsClear);
  DrawHeaderText(ACanvas, APage->Header()->Title(), FTitleRect, TitleFont(), Painter()->GetHeaderTitleTextColor(),
                 cxAlignLeft | cxAlignVCenter | cxSingleLine | cxShowEndEllipsis);
  DrawHeaderText(ACanvas, APage->Header()->Description(), FDescriptionRect, DescriptionFont(),
                 Painter()->GetHeaderDescriptionTextColor(),
                 cxAlignLeft | cxAlignVCenter | cxWordBreak | cxShowEndEllipsis);
  ACanvas->Brush()->SetStyle(bsSolid);
}

// Watermark cell

TdxWizardControlImage* TdxWizardControlWatermarkViewInfo::ActualImage() {
  TdxCustomWizardControl* W = WizardControl();
  if (W->ActivePage() && W->ActivePage()->Watermark()->AssignedValues().Contains(wcwavBackgroundImage))
    return W->ActivePage()->Watermark()->BackgroundImage();
  // The control's picture is the last fallback, so callers only ask whether it is empty.
  return W->Watermark()->BackgroundImage();
}

TdxWizardControlElementVisibility TdxWizardControlWatermarkViewInfo::ActualVisibility() {
  TdxCustomWizardControl* W = WizardControl();
  if (W->ActivePage() && W->ActivePage()->Watermark()->AssignedValues().Contains(wcwavVisibility))
    return W->ActivePage()->Watermark()->Visibility();
  return W->Watermark()->Visibility();
}

bool TdxWizardControlWatermarkViewInfo::GetIsImageAvailable() { return GetIsImageVisible() && !ActualImage()->Empty(); }

Integer TdxWizardControlWatermarkViewInfo::MeasureWidth() {
  // A width of 0 collapses the strip, and CalculateWatermark then gives the whole width to the
  // header and the page.
  return GetIsImageAvailable() ? cxGetValueCurrentDPI(ActualImage()->Width()) : 0;
}

Integer TdxWizardControlWatermarkViewInfo::MeasureHeight() {
  return GetIsImageAvailable() ? cxGetValueCurrentDPI(ActualImage()->Height()) : 0;
}

void TdxWizardControlWatermarkViewInfo::DrawBackground(TcxCanvas* ACanvas) {
  Painter()->DrawBackground(ACanvas, FBounds);
}

void TdxWizardControlWatermarkViewInfo::DrawContent(TcxCanvas* ACanvas) {
  if (GetIsImageAvailable()) ActualImage()->Draw(ACanvas, FBounds);
}

// Title cell

TdxWizardControlTitle* TdxWizardControlCustomTitleViewInfo::Title() {
  return WizardControl()->OptionsViewStyleAero()->Title();
}

void TdxWizardControlCustomTitleViewInfo::DrawBackground(TcxCanvas* ACanvas) {
  // On glass nothing is painted, so the window frame's effect stays visible behind the title.
  if (!FIsPaintOnGlass) Painter()->DrawTitleBackground(ACanvas, FBounds);
}

// View info

void TdxWizardControlViewInfo::Create(TdxCustomWizardControl* AWizardControl) {
  inherited::Create(AWizardControl);
  // The painter comes before the cells, which use it for measuring and drawing; Destroy goes the
  // other way round.
  FPainter = CreatePainter();
  CellsCreate();
}

void TdxWizardControlViewInfo::Destroy() {
  CellsFree();
  FreeAndNil(FPainter);
  inherited::Destroy();
}

TdxWizardControlCustomTitleViewInfo* TdxWizardControlViewInfo::CreateTitleViewInfo() {
  return New<TdxWizardControlCustomTitleViewInfo>(WizardControl());
}

void TdxWizardControlViewInfo::CellsCreate() {
  FHeaderViewInfo = CreateHeaderViewInfo();
  FCommandAreaViewInfo = CreateCommandAreaViewInfo();
  FWatermarkViewInfo = CreateWatermarkViewInfo();
  FTitleViewInfo = CreateTitleViewInfo();
  // The order of adding sets the drawing and hit-test order, whatever the order of creation above.
  FCellList.Add(FTitleViewInfo);
  FCellList.Add(FCommandAreaViewInfo);
  FCellList.Add(FHeaderViewInfo);
  FCellList.Add(FWatermarkViewInfo);
}

void TdxWizardControlViewInfo::CellsFree() {
  // These pointers only borrow the cells, which the list frees. They are cleared first so that
  // none points to a freed cell.
  FHeaderViewInfo = nullptr;
  FCommandAreaViewInfo = nullptr;
  FWatermarkViewInfo = nullptr;
  FTitleViewInfo = nullptr;
  FCellList.Clear();
}

void TdxWizardControlViewInfo::RecreateCells() {
  // Cell pointers taken earlier are invalid after this, and the new cells need a Calculate to get
  // their bounds.
  CellsFree();
  CellsCreate();
}

void TdxWizardControlViewInfo::Calculate() {
  FBounds = WizardControl()->ClientRect();
  FContentBounds = FBounds;
  TRect R = FContentBounds;
  CalculateCells(R);
  FPageArea = R;
}

void TdxWizardControlViewInfo::CalculateCells(TRect& R) {
  // Each step takes its strip from R, so the order shapes the layout. In a 600 by 400 client area,
  // a title of 30, a command area of 50, a watermark of 150 and a header of 60 leave the page
  // 150..600 across and 90..350 down. The command area spans the full width because it is cut
  // before the watermark; the header starts to the right of it.
  CalculateTitleViewInfo(R);
  CalculateCommandArea(R);
  CalculateWatermark(R);
  CalculateHeader(R);
}

void TdxWizardControlViewInfo::CalculateTitleViewInfo(TRect& R) {
  FTitleViewInfo->SetBounds(cxRectSetHeight(R, FTitleViewInfo->MeasureHeight()));
  R.Top = FTitleViewInfo->Bounds().Bottom;
}

void TdxWizardControlViewInfo::CalculateCommandArea(TRect& R) {
  const Integer H = FCommandAreaViewInfo->MeasureHeight();
  FCommandAreaViewInfo->SetBounds(cxRectSetTop(R, R.Bottom - H, H));
  R.Bottom = FCommandAreaViewInfo->Bounds().Top;
}

void TdxWizardControlViewInfo::CalculateWatermark(TRect& R) {
  FWatermarkViewInfo->SetBounds(cxRectSetWidth(R, FWatermarkViewInfo->MeasureWidth()));
  R.Left = FWatermarkViewInfo->Bounds().Right;
}

void TdxWizardControlViewInfo::CalculateHeader(TRect& R) {
  FHeaderViewInfo->SetBounds(cxRectSetHeight(R, FHeaderViewInfo->MeasureHeight()));
  R.Top = FHeaderViewInfo->Bounds().Bottom;
}

Integer TdxWizardControlViewInfo::MeasureHeight() {
  // Header and watermark stand side by side, so the taller one counts: a command area of 50, a
  // header of 60 and a watermark of 300 need 350. MeasureWidth adds those two widths instead.
  // Neither result goes below the scaled minimum.
  return std::max(cxGetValueCurrentDPI(dxWizardControlMinHeight),
                  FCommandAreaViewInfo->MeasureHeight() +
                      std::max(FHeaderViewInfo->MeasureHeight(), FWatermarkViewInfo->MeasureHeight()));
}

Integer TdxWizardControlViewInfo::MeasureWidth() {
  return std::max(cxGetValueCurrentDPI(dxWizardControlMinWidth),
                  std::max(FCommandAreaViewInfo->MeasureWidth(),
                           FHeaderViewInfo->MeasureWidth() + FWatermarkViewInfo->MeasureWidth()));
}

void TdxWizardControlViewInfo::DrawBackground(TcxCanvas* ACanvas) { FPainter->DrawBackground(ACanvas, FContentBounds); }

TRect TdxWizardControlViewInfo::GetTransitionEffectAreaBounds() {
  TRect R = FBounds;
  // Covers everything above the command area, so the buttons stay still during a page transition.
  R.Bottom = FCommandAreaViewInfo->Bounds().Top;
  return R;
}

// The base layout adds no cells to the tab order; a view style that has focusable cells fills the
// list.
void TdxWizardControlViewInfo::GetTabOrderList(std::vector<TdxWizardControlCellViewInfo*>&) {}

void TdxWizardControlViewInfo::AddCustomButtons(std::vector<TdxWizardControlCellViewInfo*>& AList, bool AAlignedLeft) {
  const bool AHas = AAlignedLeft ? FCommandAreaViewInfo->HasCustomButtonsAlignedLeft()
                                 : FCommandAreaViewInfo->HasCustomButtonsAlignedRight();
  if (!AHas) return;
  const auto& ACells = FCommandAreaViewInfo->CustomButtonViewInfos();
  // Appends in reverse, so buttons A, B, C arrive as C, B, A. Entries already in AList stay in
  // front.
  for (auto It = ACells.rbegin(); It != ACells.rend(); ++It) AList.push_back(*It);
}

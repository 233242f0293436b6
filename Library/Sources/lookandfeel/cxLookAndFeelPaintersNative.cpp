// The look of the system's visual styles. Every themed operation opens the
// theme class of its part first; with no theme it draws as the classic look
// (or the base painter) does, so switching visual styles off never leaves a
// part unpainted.
#include "cxLookAndFeelPaintersNative.h"
#include "cxLookAndFeelPaintersUtils.h"

#include "cxGraphicsImages.h"

#include "dxOffice11.h"

namespace {
// The button colour's id, outside the colour range the other ids share.
constexpr Integer PropFillColor = 204;

// Scroll arrow by direction and button state.
constexpr Integer ScrollArrowStates[4][5] = {
    {1, 1, 2, 3, 4}, {5, 5, 6, 7, 8}, {9, 9, 10, 11, 12}, {13, 13, 14, 15, 16}};
constexpr Integer CheckBoxStates[3][5] = {{1, 1, 2, 3, 4}, {5, 5, 6, 7, 8}, {9, 9, 10, 11, 12}};
constexpr Integer RadioButtonStates[2][5] = {{1, 1, 2, 3, 4}, {5, 5, 6, 7, 8}};
constexpr Integer HeaderStates[5] = {1, 1, 2, 3, 1};
constexpr Integer TabStates[5] = {1, 1, 2, 3, 4};
constexpr Integer RecordCaptionTabStates[5] = {1, 1, 2, 3, 5};
constexpr Integer SchedulerNavigatorStates[5] = {2, 2, 5, 3, 4};
constexpr Integer TrackBarThumbStates[5] = {2, 1, 2, 3, 5};
// 0: nothing is drawn.
constexpr Integer BreadcrumbButtonStates[5] = {0, 1, 2, 3, 0};
constexpr Integer BreadcrumbBorderStates[4] = {1, 5, 2, 4};

Integer ScrollBarPartState(TcxButtonState AState) {
  switch (AState) {
    case cxbsHot:
      return 2;
    case cxbsPressed:
      return 3;
    case cxbsDisabled:
      return 4;
    default:
      return 1;
  }
}

Integer GroupExpandButtonState(TcxButtonState AState) {
  switch (AState) {
    case cxbsHot:
      return 2;
    case cxbsPressed:
      return 3;
    default:
      return 1;
  }
}


void DrawPart(HTHEME ATheme, TcxCanvas* ACanvas, Integer APart, Integer AState, const TRect& R,
              const TRect* AClip = nullptr) {
  DrawThemeBackground(ATheme, ACanvas->Handle(), APart, AState, R, AClip);
}

bool PartSize(HTHEME ATheme, Integer APart, Integer AState, Integer AKind, TSize& ASize) {
  return SUCCEEDED(GetThemePartSize(ATheme, nullptr, APart, AState, nullptr, AKind, ASize));
}

TRect ContentRect(HTHEME ATheme, Integer APart, Integer AState, const TRect& R) {
  TRect Result = R;
  GetThemeBackgroundContentRect(ATheme, nullptr, APart, AState, R, Result);
  return Result;
}

bool Margins(HTHEME ATheme, Integer APart, Integer AState, Integer AProp, TdxMargins& AMargins) {
  return SUCCEEDED(GetThemeMargins(ATheme, nullptr, APart, AState, AProp, nullptr, AMargins));
}

DWORD HorzFlag(TAlignment A) {
  switch (A) {
    case taRightJustify:
      return DT_RIGHT;
    case taCenter:
      return DT_CENTER;
    default:
      return DT_LEFT;
  }
}

DWORD VertFlag(TcxAlignmentVert A) {
  switch (A) {
    case vaBottom:
      return DT_BOTTOM;
    case vaCenter:
      return DT_VCENTER;
    default:
      return DT_TOP;
  }
}

TcxCustomLookAndFeelPainter* RegisteredPainter(TcxLookAndFeelStyle AStyle) {
  return cxLookAndFeelPaintersManager ? cxLookAndFeelPaintersManager->GetPainter(AStyle) : nullptr;
}

TcxBitmap32* LoadGlyph(const char16_t* AName) {
  TOwned<TcxBitmap32> Result(New<TcxBitmap32>());
  HMODULE Module = GetModuleHandleW(nullptr);
  if (FindResourceW(Module, reinterpret_cast<LPCWSTR>(AName), reinterpret_cast<LPCWSTR>(RT_BITMAP)))
    Result->LoadFromResourceName(NativeUInt(Module), AName);
  return Result.release();
}
}  // namespace

namespace {
// The theme's colour, or ADefault when the class has no theme or the theme
// no such colour.
TColor ThemeColorOr(TdxThemedObjectType AObjectType, Integer APartId, Integer AStateId, Integer APropId,
                    TColor ADefault) {
  TColor Result = ADefault;
  return cxGetThemeColor(AObjectType, APartId, AStateId, APropId, Result) ? Result : ADefault;
}
}  // namespace

bool cxGetThemeColor(TdxThemedObjectType AObjectType, Integer APartId, Integer AStateId, Integer APropId,
                     TColor& AColor) {
  HTHEME Theme = OpenTheme(AObjectType);
  if (!Theme) return false;
  COLORREF Color = 0x0000FF;
  bool Result = SUCCEEDED(GetThemeColor(Theme, APartId, AStateId, APropId, Color));
  AColor = TColor(Color);
  return Result;
}

// ---------------------------------------------------------------------------
// Life
void TcxWinXPLookAndFeelPainter::AfterConstruction() {
  inherited::AfterConstruction();
  FZoomInButtonGlyph = LoadGlyph(u"CX_ZOOMINBUTTONGLYPH");
  FZoomOutButtonGlyph = LoadGlyph(u"CX_ZOOMOUTBUTTONGLYPH");
}

void TcxWinXPLookAndFeelPainter::Destroy() {
  FreeAndNil(FZoomOutButtonGlyph);
  FreeAndNil(FZoomInButtonGlyph);
  inherited::Destroy();
}

// ---------------------------------------------------------------------------
// Fixed values
String TcxWinXPLookAndFeelPainter::LookAndFeelName() { return u"Native"; }
TcxLookAndFeelStyle TcxWinXPLookAndFeelPainter::LookAndFeelStyle() { return lfsNative; }
bool TcxWinXPLookAndFeelPainter::NeedRedrawOnResize() { return AreVisualStylesAvailable(); }
Integer TcxWinXPLookAndFeelPainter::SeparatorSize() { return 6; }
Integer TcxWinXPLookAndFeelPainter::ButtonTextOffset() { return 2; }
Integer TcxWinXPLookAndFeelPainter::ButtonTextShift() { return 0; }
bool TcxWinXPLookAndFeelPainter::IsButtonHotTrack() { return true; }
bool TcxWinXPLookAndFeelPainter::IsHeaderHotTrack() { return true; }
bool TcxWinXPLookAndFeelPainter::DrawExpandButtonFirst() { return false; }
bool TcxWinXPLookAndFeelPainter::FooterDrawCellsFirst() { return false; }
TPoint TcxWinXPLookAndFeelPainter::SortingMarkSize() { return TPoint{7, 8}; }
TRect TcxWinXPLookAndFeelPainter::SchedulerEventProgressOffsets() { return TRect{3, 3, 3, 3}; }
TColor TcxWinXPLookAndFeelPainter::DefaultSchedulerViewContentColor() { return TColor(0xD5FFFF); }
Integer TcxWinXPLookAndFeelPainter::GetEditPopupWindowBorderWidth(TcxEditPopupBorderStyle /*AStyle*/) { return 1; }
Integer TcxWinXPLookAndFeelPainter::GetEditPopupWindowClientEdgeWidth(TcxEditPopupBorderStyle /*AStyle*/) {
  return 2;
}
TPoint TcxWinXPLookAndFeelPainter::NavigatorButtonPressedGlyphOffset() { return TPoint{0, 0}; }
TSize TcxWinXPLookAndFeelPainter::NavigatorButtonMinSize() { return TSize{18, 19}; }
TColor TcxWinXPLookAndFeelPainter::BreadcrumbEditBackgroundColor(TdxBreadcrumbEditState /*AState*/) {
  return DefaultContentColor();
}
bool TcxWinXPLookAndFeelPainter::BreadcrumbEditIsFadingSupports() { return true; }
TRect TcxWinXPLookAndFeelPainter::BreadcrumbEditProgressChunkPadding() { return TRect{0, 0, 0, 0}; }
TRect TcxWinXPLookAndFeelPainter::BreadcrumbEditBordersSize() { return TRect{1, 1, 1, 1}; }
Integer TcxWinXPLookAndFeelPainter::AlertWindowCornerRadius() { return 5; }
TSize TcxWinXPLookAndFeelPainter::GetBevelMinimalShapeSize(TdxBevelShape /*AShape*/) { return TSize{6, 6}; }

TColor TcxWinXPLookAndFeelPainter::ToggleSwitchToggleColor(bool AChecked) {
  return AChecked ? TColor(0xA0A0A0) : TColor(0xC8C8C8);
}

TColor TcxWinXPLookAndFeelPainter::ScreenTipGetTitleTextColor() { return ScreenTipGetDescriptionTextColor(); }
void TcxWinXPLookAndFeelPainter::DrawHeaderPressed(TcxCanvas* /*ACanvas*/, const TRect& /*ABounds*/) {}
void TcxWinXPLookAndFeelPainter::DrawSplitter(TcxCanvas* /*ACanvas*/, const TRect& /*ARect*/, bool /*AHighlighted*/,
                                              bool /*AClicked*/, bool /*AHorizontal*/) {}
void TcxWinXPLookAndFeelPainter::DrawBreadcrumbEditButtonAreaSeparator(TcxCanvas* /*ACanvas*/,
                                                                       const TRect& /*ARect*/,
                                                                       TdxBreadcrumbEditState /*AState*/) {}

void TcxWinXPLookAndFeelPainter::DrawSmallButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) {
  DrawButton(ACanvas, R, String(), AState, true);
}

void TcxWinXPLookAndFeelPainter::DrawHeaderControlSection(
    TcxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds, TcxNeighbors /*ANeighbors*/,
    TcxBorders ABorders, TcxButtonState AState, TAlignment AAlignmentHorz, TcxAlignmentVert AAlignmentVert,
    bool AMultiLine, bool AShowEndEllipsis, const String& AText, TFont* AFont, TColor ATextColor, TColor ABkColor) {
  ACanvas->FillRect(ABounds, clBtnFace);
  DrawHeader(ACanvas, ABounds, ATextAreaBounds, {nRight}, ABorders, AState, AAlignmentHorz, AAlignmentVert,
             AMultiLine, AShowEndEllipsis, AText, AFont, ATextColor, ABkColor, nullptr, false, false);
}

void TcxWinXPLookAndFeelPainter::DrawSpreadSheetHeader(
    TcxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds, TcxNeighbors ANeighbors,
    TcxBorders ABorders, TcxButtonState AState, TAlignment AAlignmentHorz, TcxAlignmentVert AAlignmentVert,
    bool AMultiLine, bool AShowEndEllipsis, const String& AText, TFont* AFont, TColor ATextColor, TColor ABkColor,
    const TcxDrawBackgroundEvent& AOnDrawBackground, bool AIsLast, bool AIsGroup) {
  DrawHeader(ACanvas, ABounds, ATextAreaBounds, ANeighbors, ABorders, AState, AAlignmentHorz, AAlignmentVert,
             AMultiLine, AShowEndEllipsis, AText, AFont, ATextColor, ABkColor, AOnDrawBackground, AIsLast, AIsGroup);
}

void TcxWinXPLookAndFeelPainter::DrawIndicatorItem(TcxCanvas* ACanvas, const TRect& R, TcxIndicatorKind AKind,
                                                   TColor AColor, const TcxDrawBackgroundEvent& AOnDrawBackground) {
  if (TcxCustomLookAndFeelPainter* Flat = RegisteredPainter(lfsFlat))
    Flat->DrawIndicatorItem(ACanvas, R, AKind, AColor, AOnDrawBackground);
  else
    TcxCustomLookAndFeelPainter::DrawIndicatorItem(ACanvas, R, AKind, AColor, AOnDrawBackground);
}

void TcxWinXPLookAndFeelPainter::DrawScrollBarSplitter(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) {
  TcxCustomLookAndFeelPainter::DrawSplitter(ACanvas, cxTextRect(R), AState == cxbsHot, AState == cxbsPressed,
                                            false);
}

void TcxWinXPLookAndFeelPainter::DrawToggleSwitchState(TcxCanvas* ACanvas, const TRect& ABounds,
                                                       TcxButtonState /*AState*/, bool AChecked) {
  ACanvas->FillRect(ABounds, ToggleSwitchToggleColor(AChecked));
  DrawContainerBorder(ACanvas, ABounds, cbsSingle, 1, TColor(0x707070), cxBordersAll);
}

void TcxWinXPLookAndFeelPainter::DrawToggleSwitchThumb(TcxCanvas* ACanvas, const TRect& ABounds,
                                                       TcxButtonState AState) {
  DrawButton(ACanvas, cxRectInflate(ABounds, -1), String(), AState, true);
}

void TcxWinXPLookAndFeelPainter::DrawMonthHeader(TcxCanvas* ACanvas, const TRect& ABounds, const String& AText,
                                                 TcxNeighbors ANeighbors, const TcxViewParams& AViewParams,
                                                 TcxArrowDirections AArrows, Integer ASideWidth,
                                                 const TcxDrawBackgroundEvent& AOnDrawBackground) {
  DrawHeader(ACanvas, ABounds, ABounds, ANeighbors, cxBordersAll, cxbsNormal, taCenter, vaCenter, false, false, AText,
             AViewParams.Font, AViewParams.TextColor, AViewParams.Color, AOnDrawBackground,
             !ANeighbors.Contains(nRight), false);
  DrawMonthHeaderArrows(ACanvas, ABounds, AArrows, ASideWidth, clWindowText);
}

void TcxWinXPLookAndFeelPainter::DrawPanelBackground(TcxCanvas* ACanvas, TWinControl* AControl, const TRect& ABounds,
                                                     TColor AColorFrom, TColor /*AColorTo*/) {
  if (AColorFrom == clDefault)
    cxDrawTransparentControlBackground(AControl, ACanvas, ABounds, true);
  else
    ACanvas->FillRect(ABounds, AColorFrom);
}

// ---------------------------------------------------------------------------
// Themed text
void TcxWinXPLookAndFeelPainter::DrawContent(TcxCanvas* ACanvas, HTHEME ATheme, Integer APartId, Integer AStateId,
                                             const TRect& /*ABounds*/, const TRect& ATextAreaBounds,
                                             TAlignment AAlignmentHorz, TcxAlignmentVert AAlignmentVert,
                                             bool AMultiLine, bool AShowEndEllipsis, bool AShowPrefix,
                                             const String& AText, TFont* AFont, TColor ATextColor,
                                             TColor /*ABkColor*/) {
  if (AText.empty()) return;
  if (AFont) ACanvas->SetFont(AFont);
  ACanvas->Font()->SetColor(ATextColor);
  TRect R = ATextAreaBounds;
  if (AMultiLine)
    ACanvas->AlignMultiLineTextRectVertically(R, AText, AAlignmentVert, true, AShowPrefix, true, false,
                                              AShowEndEllipsis);
  DWORD Flags = HorzFlag(AAlignmentHorz) | DT_EDITCONTROL | VertFlag(AAlignmentVert);
  if (AShowEndEllipsis) Flags |= DT_END_ELLIPSIS;
  if (!AShowPrefix) Flags |= DT_NOPREFIX;
  Flags |= AMultiLine ? DT_WORDBREAK : DT_SINGLELINE;
  DrawThemeText(ATheme, ACanvas->Handle(), APartId, AStateId, AText, -1, Flags, 0, R);
}

// ---------------------------------------------------------------------------
// Borders, separators and buttons
Integer TcxWinXPLookAndFeelPainter::BorderSize() {
  return OpenTheme(totListView) ? 1 : inherited::BorderSize();
}

void TcxWinXPLookAndFeelPainter::DrawBorder(TcxCanvas* ACanvas, const TRect& R) {
  HTHEME Theme = OpenTheme(totListView);
  if (!Theme) return inherited::DrawBorder(ACanvas, R);
  ACanvas->SaveDC();
  ACanvas->ExcludeClipRect(cxRectInflate(R, -1));
  DrawPart(Theme, ACanvas, 5, 0, R);
  ACanvas->RestoreDC();
}

void TcxWinXPLookAndFeelPainter::DoDrawSeparator(TcxCanvas* ACanvas, const TRect& R, bool AIsVertical) {
  HTHEME Theme = OpenTheme(totToolBar);
  if (!Theme) return inherited::DoDrawSeparator(ACanvas, R, AIsVertical);
  DrawPart(Theme, ACanvas, AIsVertical ? 5 : 6, 1, R);
}

Integer TcxWinXPLookAndFeelPainter::ButtonBorderSize(TcxButtonState AState) {
  HTHEME Theme = OpenTheme(totButton);
  if (!Theme) return inherited::ButtonBorderSize(cxbsNormal);
  return ContentRect(Theme, 1, BtnStateToXPBtnState(AState), TRect{0, 0, 100, 100}).Left;
}

TColor TcxWinXPLookAndFeelPainter::ButtonColor(TcxButtonState AState) {
  return ThemeColorOr(totButton, 1, BtnStateToXPBtnState(AState), PropFillColor, inherited::ButtonColor(AState));
}

TColor TcxWinXPLookAndFeelPainter::ButtonSymbolColor(TcxButtonState AState, TColor ADefaultColor) {
  return ThemeColorOr(totButton, 1, BtnStateToXPBtnState(AState), cxTMT_TEXTCOLOR,
                      inherited::ButtonSymbolColor(AState, ADefaultColor));
}

TRect TcxWinXPLookAndFeelPainter::ButtonFocusRect(TcxCanvas* ACanvas, const TRect& R) {
  HTHEME Theme = OpenTheme(totButton);
  TRect Result;
  if (Theme && SUCCEEDED(GetThemeBackgroundContentRect(Theme, ACanvas->Handle(), 1, 1, R, Result))) return Result;
  return inherited::ButtonFocusRect(ACanvas, R);
}

void TcxWinXPLookAndFeelPainter::DrawButton(TcxCanvas* ACanvas, const TRect& R, const String& ACaption,
                                            TcxButtonState AState, bool ADrawBorder, TColor AColor,
                                            TColor ATextColor, bool AWordWrap, bool AIsToolButton,
                                            TcxButtonPart APart) {
  HTHEME Theme = OpenTheme(AIsToolButton ? totToolBar : totButton);
  if (!Theme)
    return inherited::DrawButton(ACanvas, R, ACaption, AState, ADrawBorder, AColor, ATextColor, AWordWrap,
                                 AIsToolButton, APart);
  Integer State = BtnStateToXPBtnState(AState);
  DrawPart(Theme, ACanvas, 1, State, R);
  if (!ACaption.empty()) {
    ACanvas->Brush()->SetStyle(bsClear);
    DrawThemeText(Theme, ACanvas->Handle(), 1, State, ACaption, -1, DT_CENTER | DT_VCENTER | DT_SINGLELINE, 0, R);
    ACanvas->Brush()->SetStyle(bsSolid);
  }
}

TColor TcxWinXPLookAndFeelPainter::DefaultCommandLinkTextColor(TcxButtonState AState, TColor ADefaultColor) {
  if (!IsWinVistaOrLater || !OpenTheme(totButton)) return inherited::DefaultCommandLinkTextColor(AState, ADefaultColor);
  TColor Result = clBlack;
  if (!cxGetThemeColor(totButton, 6, BtnStateToXPBtnState(AState), cxTMT_TEXTCOLOR, Result)) Result = clBlack;
  return Result;
}

void TcxWinXPLookAndFeelPainter::DrawCommandLinkBackground(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState,
                                                           TColor AColor) {
  HTHEME Theme = IsWinVistaOrLater ? OpenTheme(totButton) : nullptr;
  if (Theme) return DrawPart(Theme, ACanvas, 6, BtnStateToXPBtnState(AState), R);
  if (TcxCustomLookAndFeelPainter* Flat = RegisteredPainter(lfsFlat))
    Flat->DrawButton(ACanvas, R, String(), AState, AState == cxbsHot || AState == cxbsPressed, AColor);
  else
    inherited::DrawCommandLinkBackground(ACanvas, R, AState, AColor);
}

void TcxWinXPLookAndFeelPainter::DrawCommandLinkGlyph(TcxCanvas* ACanvas, const TPoint& AGlyphPos,
                                                      TcxButtonState AState) {
  HTHEME Theme = IsWinVistaOrLater ? OpenTheme(totButton) : nullptr;
  if (!Theme) return inherited::DrawCommandLinkGlyph(ACanvas, AGlyphPos, AState);
  TSize Size = GetCommandLinkGlyphSize();
  DrawPart(Theme, ACanvas, 7, BtnStateToXPBtnState(AState),
           TRect{AGlyphPos.X, AGlyphPos.Y, AGlyphPos.X + Size.cx, AGlyphPos.Y + Size.cy});
}

TSize TcxWinXPLookAndFeelPainter::GetCommandLinkGlyphSize() {
  HTHEME Theme = IsWinVistaOrLater ? OpenTheme(totButton) : nullptr;
  TSize Result;
  if (Theme && PartSize(Theme, 7, 0, TS_TRUE, Result)) return Result;
  return inherited::GetCommandLinkGlyphSize();
}

TRect TcxWinXPLookAndFeelPainter::GetCommandLinkMargins() {
  HTHEME Theme = IsWinVistaOrLater ? OpenTheme(totButton) : nullptr;
  TdxMargins M;
  if (Theme && Margins(Theme, 6, 0, cxTMT_CONTENTMARGINS, M))
    return TRect{M.cxLeftWidth, M.cyTopHeight, M.cxRightWidth, M.cyBottomHeight};
  return inherited::GetCommandLinkMargins();
}

// ---------------------------------------------------------------------------
// Expand buttons
void TcxWinXPLookAndFeelPainter::DrawExpandButton(TcxCanvas* ACanvas, const TRect& R, bool AExpanded, TColor AColor) {
  HTHEME Theme = OpenTheme(totTreeview);
  if (!Theme) return inherited::DrawExpandButton(ACanvas, R, AExpanded, AColor);
  DrawPart(Theme, ACanvas, 2, AExpanded ? 2 : 1, R);
  ACanvas->ExcludeClipRect(R);
}

Integer TcxWinXPLookAndFeelPainter::ExpandButtonSize() {
  HTHEME Theme = OpenTheme(totTreeview);
  TSize Size;
  if (Theme && PartSize(Theme, 2, 2, TS_TRUE, Size)) return Size.cx;
  return inherited::ExpandButtonSize();
}

Integer TcxWinXPLookAndFeelPainter::SmallExpandButtonSize() {
  return OpenTheme(totTreeview) ? ExpandButtonSize() : inherited::SmallExpandButtonSize();
}

void TcxWinXPLookAndFeelPainter::DrawSmallExpandButton(TcxCanvas* ACanvas, const TRect& R, bool AExpanded,
                                                       TColor ABorderColor, TColor /*AColor*/) {
  if (OpenTheme(totTreeview))
    DrawExpandButton(ACanvas, R, AExpanded, clDefault);
  else
    inherited::DrawSmallExpandButton(ACanvas, R, AExpanded, ABorderColor, clDefault);
}

void TcxWinXPLookAndFeelPainter::DrawGroupExpandButton(TcxCanvas* ACanvas, const TRect& R, bool AExpanded,
                                                       TcxButtonState AState) {
  HTHEME Theme = OpenTheme(totExplorerBar);
  if (!Theme) return inherited::DrawGroupExpandButton(ACanvas, R, AExpanded, AState);
  DrawPart(Theme, ACanvas, AExpanded ? 6 : 7, GroupExpandButtonState(AState), R);
}

Integer TcxWinXPLookAndFeelPainter::GroupExpandButtonSize() {
  HTHEME Theme = OpenTheme(totExplorerBar);
  TSize Size;
  if (Theme && PartSize(Theme, 7, 1, TS_TRUE, Size)) return Size.cx;
  return inherited::GroupExpandButtonSize();
}

bool TcxWinXPLookAndFeelPainter::IsPointOverGroupExpandButton(const TRect& R, const TPoint& P) {
  HTHEME Theme = OpenTheme(totExplorerBar);
  if (!Theme) return inherited::IsPointOverGroupExpandButton(R, P);
  HRGN Region = nullptr;
  if (FAILED(GetThemeBackgroundRegion(Theme, nullptr, 7, 2, R, Region)) || !Region)
    return inherited::IsPointOverGroupExpandButton(R, P);
  bool Result = cxPtInRegion(Region, P);
  DeleteObject(Region);
  return Result;
}

// ---------------------------------------------------------------------------
// Check boxes and radio buttons
Integer TcxWinXPLookAndFeelPainter::CheckBorderSize() {
  return OpenTheme(totButton) ? 0 : inherited::CheckBorderSize();
}

TSize TcxWinXPLookAndFeelPainter::CheckButtonSize() {
  HTHEME Theme = OpenTheme(totButton);
  TSize Size;
  if (Theme && PartSize(Theme, 3, 5, TS_TRUE, Size)) return Size;
  return inherited::CheckButtonSize();
}

void TcxWinXPLookAndFeelPainter::DrawCheck(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState,
                                           TcxCheckBoxState ACheckState, TColor AColor) {
  HTHEME Theme = OpenTheme(totButton);
  if (!Theme) return inherited::DrawCheck(ACanvas, R, AState, ACheckState, AColor);
  DrawPart(Theme, ACanvas, 3, CheckBoxStates[ACheckState][AState], R);
}

void TcxWinXPLookAndFeelPainter::DrawCheckBorder(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) {
  if (!OpenTheme(totButton)) inherited::DrawCheckBorder(ACanvas, R, AState);
}

void TcxWinXPLookAndFeelPainter::DrawRadioButton(TcxCanvas* ACanvas, Integer X, Integer Y,
                                                 TcxButtonState AButtonState, bool AChecked, bool AFocused,
                                                 TColor ABrushColor, bool AIsDesigning) {
  // Without a button theme the classic radio button, never an unmeasured one.
  HTHEME Theme = OpenTheme(totButton);
  if (!Theme)
    return inherited::DrawRadioButton(ACanvas, X, Y, AButtonState, AChecked, AFocused, ABrushColor, AIsDesigning);
  TSize Size = RadioButtonSize();
  DrawPart(Theme, ACanvas, 2, RadioButtonStates[AChecked][AButtonState], TRect{X, Y, X + Size.cx, Y + Size.cy});
}

TSize TcxWinXPLookAndFeelPainter::RadioButtonSize() {
  HTHEME Theme = OpenTheme(totButton);
  TSize Size;
  if (Theme && PartSize(Theme, 2, 1, TS_TRUE, Size)) return Size;
  return inherited::RadioButtonSize();
}

// ---------------------------------------------------------------------------
// Arrows
void TcxWinXPLookAndFeelPainter::DrawArrow(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState,
                                           TcxArrowDirection AArrowDirection, bool ADrawBorder) {
  HTHEME Theme = OpenTheme(totScrollBar);
  if (!Theme) return inherited::DrawArrow(ACanvas, R, AState, AArrowDirection, ADrawBorder);
  DrawPart(Theme, ACanvas, 1, ScrollArrowStates[AArrowDirection][AState], R);
}

void TcxWinXPLookAndFeelPainter::DrawArrowBorder(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) {
  HTHEME Theme = OpenTheme(totButton);
  if (!Theme) return inherited::DrawArrowBorder(ACanvas, R, AState);
  DrawPart(Theme, ACanvas, 1, BtnStateToXPBtnState(AState), R);
}

// ---------------------------------------------------------------------------
// Headers and sorting marks
void TcxWinXPLookAndFeelPainter::DrawHeader(TcxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds,
                                            TcxNeighbors ANeighbors, TcxBorders ABorders, TcxButtonState AState,
                                            TAlignment AAlignmentHorz, TcxAlignmentVert AAlignmentVert,
                                            bool AMultiLine, bool AShowEndEllipsis, const String& AText,
                                            TFont* AFont, TColor ATextColor, TColor ABkColor,
                                            const TcxDrawBackgroundEvent& AOnDrawBackground, bool AIsLast,
                                            bool AIsGroup) {
  HTHEME Theme = OpenTheme(totHeader);
  if (!Theme)
    return inherited::DrawHeader(ACanvas, ABounds, ATextAreaBounds, ANeighbors, ABorders, AState, AAlignmentHorz,
                                 AAlignmentVert, AMultiLine, AShowEndEllipsis, AText, AFont, ATextColor, ABkColor,
                                 AOnDrawBackground, AIsLast, AIsGroup);
  Integer State = HeaderStates[AState];
  TdxOffice11Scheme Scheme = GetOffice11Scheme();
  Integer Part = AIsLast && State == 1 && (Scheme == schNormalColor || Scheme == schHomestead) ? 3 : 1;
  DrawPart(Theme, ACanvas, Part, State, ABounds);
  TRect TextRect = AState == cxbsPressed ? cxRectOffset(ATextAreaBounds, 1, 1) : ATextAreaBounds;
  DrawContent(ACanvas, Theme, Part, State, ABounds, TextRect, AAlignmentHorz, AAlignmentVert, AMultiLine,
              AShowEndEllipsis, false, AText, AFont, ATextColor, ABkColor);
}

Integer TcxWinXPLookAndFeelPainter::HeaderBorderSize() {
  HTHEME Theme = OpenTheme(totHeader);
  if (!Theme) return inherited::HeaderBorderSize();
  TRect R = ContentRect(Theme, 1, 1, TRect{0, 0, 100, 100});
  return std::max<Integer>(1, (R.Left + R.Top) / 2);
}

Integer TcxWinXPLookAndFeelPainter::HeaderControlSectionBorderSize(TcxButtonState AState) {
  return OpenTheme(totHeader) ? HeaderBorderSize() : inherited::HeaderControlSectionBorderSize(AState);
}

TRect TcxWinXPLookAndFeelPainter::HeaderControlSectionContentBounds(const TRect& ABounds, TcxButtonState AState) {
  if (!OpenTheme(totHeader)) return inherited::HeaderControlSectionContentBounds(ABounds, AState);
  return cxRectInflate(ABounds, -HeaderBorderSize());
}

void TcxWinXPLookAndFeelPainter::DrawSortingMark(TcxCanvas* ACanvas, const TRect& R, bool AAscendingSorting) {
  DrawSortingArrow(ACanvas, R, clBtnShadow, clBtnShadow, AAscendingSorting);
}

void TcxWinXPLookAndFeelPainter::DrawSummarySortingMark(TcxCanvas* ACanvas, const TRect& R, bool AAscendingSorting) {
  DrawSummarySortingArrow(ACanvas, R, clBtnShadow, clBtnShadow, AAscendingSorting);
}

// ---------------------------------------------------------------------------
// Footers and filter buttons
void TcxWinXPLookAndFeelPainter::DrawFooterBorder(TcxCanvas* ACanvas, const TRect& R) {
  HTHEME Theme = OpenTheme(totEdit);
  if (!Theme) return inherited::DrawFooterBorder(ACanvas, R);
  DrawThemeEdge(Theme, ACanvas->Handle(), 0, 0, R, BDR_RAISEDINNER, BF_RECT, nullptr);
}

Integer TcxWinXPLookAndFeelPainter::FooterBorderSize() {
  return OpenTheme(totEdit) ? 1 : inherited::FooterBorderSize();
}

void TcxWinXPLookAndFeelPainter::DrawFooterCell(TcxCanvas* ACanvas, const TRect& ABounds, TAlignment AAlignmentHorz,
                                                TcxAlignmentVert AAlignmentVert, bool AMultiLine,
                                                const String& AText, TFont* AFont, TColor ATextColor,
                                                TColor ABkColor, const TcxDrawBackgroundEvent& AOnDrawBackground) {
  HTHEME Theme = OpenTheme(totTrackBar);
  if (!Theme)
    return inherited::DrawFooterCell(ACanvas, ABounds, AAlignmentHorz, AAlignmentVert, AMultiLine, AText, AFont,
                                     ATextColor, ABkColor, AOnDrawBackground);
  DrawPart(Theme, ACanvas, 1, 1, ABounds);
  DrawContent(ACanvas, Theme, 1, 1, ABounds, FooterCellTextAreaBounds(ABounds), AAlignmentHorz, AAlignmentVert,
              AMultiLine, false, false, AText, AFont, ATextColor, ABkColor);
}

Integer TcxWinXPLookAndFeelPainter::FooterCellBorderSize() {
  HTHEME Theme = OpenTheme(totTrackBar);
  if (!Theme) return inherited::FooterCellBorderSize();
  return ContentRect(Theme, 1, 1, TRect{0, 0, 100, 100}).Left;
}

Integer TcxWinXPLookAndFeelPainter::FooterCellOffset() {
  return OpenTheme(totTrackBar) ? 1 : inherited::FooterCellOffset();
}

void TcxWinXPLookAndFeelPainter::DrawFilterCloseButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) {
  HTHEME Theme = OpenTheme(totWindow);
  if (!Theme) return inherited::DrawFilterCloseButton(ACanvas, R, AState);
  DrawPart(Theme, ACanvas, 19, TabStates[AState], R);
}

void TcxWinXPLookAndFeelPainter::DrawFilterDropDownButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState,
                                                          bool AIsFilterActive) {
  HTHEME Theme = OpenTheme(totComboBox);
  if (!Theme) return inherited::DrawFilterDropDownButton(ACanvas, R, AState, AIsFilterActive);
  DrawPart(Theme, ACanvas, 1, TabStates[AState], R);
}

TPoint TcxWinXPLookAndFeelPainter::FilterActivateButtonSize() {
  HTHEME Theme = OpenTheme(totButton);
  TSize Size;
  if (Theme && PartSize(Theme, 3, 5, TS_TRUE, Size)) return TPoint{Size.cx, Size.cy};
  return inherited::FilterActivateButtonSize();
}

TPoint TcxWinXPLookAndFeelPainter::FilterCloseButtonSize() {
  if (!OpenTheme(totWindow)) return inherited::FilterCloseButtonSize();
  TSize Size = DoGetSmallCloseButtonSize();
  return TPoint{Size.cx + 4, Size.cy + 4};
}

TSize TcxWinXPLookAndFeelPainter::DoGetSmallCloseButtonSize() {
  HTHEME Theme = OpenTheme(totWindow);
  TSize Size;
  if (!Theme || !PartSize(Theme, 19, 1, TS_TRUE, Size)) return inherited::DoGetSmallCloseButtonSize();
  // The glyph of later systems is drawn smaller than its button.
  if (IsWin8OrLater && (Size.cx < 10 || Size.cy < 10)) Size = TSize{13, 13};
  return Size;
}

// ---------------------------------------------------------------------------
// Layout view and tabs
TColor TcxWinXPLookAndFeelPainter::DefaultLayoutViewContentTextColor(TcxButtonState AState) {
  return OpenTheme(totTab) ? clMenuText : inherited::DefaultLayoutViewContentTextColor(AState);
}

TColor TcxWinXPLookAndFeelPainter::DefaultLayoutViewCaptionTextColor(TcxGroupBoxCaptionPosition ACaptionPosition,
                                                                     TcxButtonState AState) {
  return OpenTheme(totTab) ? DefaultTabTextColor()
                           : inherited::DefaultLayoutViewCaptionTextColor(ACaptionPosition, AState);
}

void TcxWinXPLookAndFeelPainter::LayoutViewDrawRecordCaption(TcxCanvas* ACanvas, const TRect& ABounds,
                                                             const TRect& /*ATextRect*/,
                                                             TcxGroupBoxCaptionPosition APosition,
                                                             TcxButtonState AState) {
  HTHEME Theme = OpenTheme(totTab);
  LayoutViewDrawRecordBorder(ACanvas, ABounds, AState, cxBordersAll);
  if (!Theme)
    return TcxCustomLookAndFeelPainter::DrawTab(ACanvas, ABounds, {}, String(), AState, APosition != cxgpTop,
                                                nullptr, clDefault, clDefault);
  DrawThemedTab(ACanvas, ABounds, {}, String(), Theme, RecordCaptionTabStates[AState], APosition != cxgpTop, nullptr,
                clDefault, clDefault, false);
}

void TcxWinXPLookAndFeelPainter::LayoutViewDrawItem(TcxCanvas* ACanvas, const TRect& ABounds, TcxButtonState AState,
                                                    TcxBorders ABorders) {
  HTHEME Theme = OpenTheme(totMenu);
  if (!Theme || AState == cxbsNormal || AState == cxbsDefault)
    return inherited::LayoutViewDrawItem(ACanvas, ABounds, AState, ABorders);
  DrawPart(Theme, ACanvas, 14, AState == cxbsDisabled ? 4 : 2, ABounds);
}

void TcxWinXPLookAndFeelPainter::DrawThemedTab(TcxCanvas* ACanvas, const TRect& R, TcxBorders ABorders,
                                               const String& AText, HTHEME ATheme, Integer AState, bool AVertical,
                                               TFont* AFont, TColor ATextColor, TColor ABkColor, bool AShowPrefix) {
  TRect Clip = R;
  TOwned<TcxBitmap32> Bitmap;
  TcxCanvas* Canvas = ACanvas;
  if (AVertical) {
    Clip = TRect{0, 0, cxRectHeight(R), cxRectWidth(R)};
    Bitmap.reset(New<TcxBitmap32>(Clip.Right, Clip.Bottom, true));
    Canvas = Bitmap->cxCanvas();
  }
  TRect Part = Clip;
  if (AVertical) {
    if (!ABorders.Contains(bTop)) Part.Left -= 2;
    if (!ABorders.Contains(bBottom)) Part.Right += 2;
  } else {
    if (!ABorders.Contains(bLeft)) Part.Left -= 2;
    if (!ABorders.Contains(bRight)) Part.Right += 2;
  }
  if (AState == 3)
    Part.Bottom += 1;
  else
    Clip.Bottom -= 1;
  DrawPart(ATheme, Canvas, 1, AState, Part, &Clip);
  if (AVertical) {
    Bitmap->Rotate(raPlus90);
    ACanvas->Draw(R.Left, R.Top, Bitmap.get());
    Part = TRect{R.Left + Part.Top, R.Top + Part.Left, R.Left + Part.Bottom, R.Top + Part.Right};
    Clip = R;
  }
  if (AState == 3) {
    if (AVertical)
      Part.Right -= 2;
    else
      Part.Bottom -= 2;
  }
  DrawContent(ACanvas, ATheme, 1, AState, Clip, Part, taCenter, vaCenter, false, false, AShowPrefix, AText, AFont,
              ATextColor, ABkColor);
}

void TcxWinXPLookAndFeelPainter::DrawTab(TcxCanvas* ACanvas, const TRect& R, TcxBorders ABorders, const String& AText,
                                         TcxButtonState AState, bool AVertical, TFont* AFont, TColor ATextColor,
                                         TColor ABkColor, bool AShowPrefix) {
  HTHEME Theme = OpenTheme(totTab);
  if (!Theme)
    return inherited::DrawTab(ACanvas, R, ABorders, AText, AState, AVertical, AFont, ATextColor, ABkColor,
                              AShowPrefix);
  DrawThemedTab(ACanvas, R, ABorders, AText, Theme, TabStates[AState], AVertical, AFont, ATextColor, ABkColor,
                AShowPrefix);
}

void TcxWinXPLookAndFeelPainter::DrawTabBorder(TcxCanvas* ACanvas, const TRect& R, TcxBorder ABorder,
                                               TcxBorders ABorders, bool AVertical) {
  if (!OpenTheme(totTab)) inherited::DrawTabBorder(ACanvas, R, ABorder, ABorders, AVertical);
}

void TcxWinXPLookAndFeelPainter::DrawTabsRoot(TcxCanvas* ACanvas, const TRect& R, TcxBorders ABorders,
                                              bool AVertical) {
  HTHEME Theme = OpenTheme(totTab);
  if (!Theme) return inherited::DrawTabsRoot(ACanvas, R, ABorders, AVertical);
  TRect Content = ContentRect(Theme, 9, 0, R);
  TRect Pane = R;
  if (AVertical) {
    Pane.Bottom += (R.Bottom - Content.Bottom) - (Content.Top - R.Top);
    Pane.Right += 10;
  } else {
    Pane.Right += (R.Right - Content.Right) - (Content.Left - R.Left);
    Pane.Bottom += 10;
  }
  DrawPart(Theme, ACanvas, 9, 0, Pane, &R);
}

bool TcxWinXPLookAndFeelPainter::IsDrawTabImplemented(bool AVertical) {
  return OpenTheme(totTab) ? true : inherited::IsDrawTabImplemented(AVertical);
}

bool TcxWinXPLookAndFeelPainter::IsTabHotTrack(bool AVertical) {
  return OpenTheme(totTab) ? true : inherited::IsTabHotTrack(AVertical);
}

Integer TcxWinXPLookAndFeelPainter::TabBorderSize(bool AVertical) {
  return OpenTheme(totTab) ? 1 : inherited::TabBorderSize(AVertical);
}

// ---------------------------------------------------------------------------
// Scroll bars and size grip
Integer TcxWinXPLookAndFeelPainter::ScrollBarMinimalThumbSize(bool AVertical) {
  HTHEME Theme = OpenTheme(totScrollBar);
  TSize Size;
  Integer Part = AVertical ? 3 : 2;
  if (!Theme || !PartSize(Theme, Part, 1, TS_MIN, Size)) return inherited::ScrollBarMinimalThumbSize(AVertical);
  Integer Result = AVertical ? Size.cy : Size.cx;
  TdxMargins M;
  if (IsWinVistaOrLater && Margins(Theme, Part, 1, cxTMT_CONTENTMARGINS, M))
    Result += AVertical ? M.cyTopHeight + M.cyBottomHeight : M.cxLeftWidth + M.cxRightWidth;
  return Result;
}

void TcxWinXPLookAndFeelPainter::DrawScrollBarPart(TcxCanvas* ACanvas, bool AHorizontal, const TRect& R,
                                                   TcxScrollBarPart APart, TcxButtonState AState) {
  if (cxRectIsEmpty(R)) return;
  HTHEME Theme = OpenTheme(totScrollBar);
  if (!Theme) return inherited::DrawScrollBarPart(ACanvas, AHorizontal, R, APart, AState);
  Integer State = ScrollBarPartState(AState);
  switch (APart) {
    case sbpLineUp:
    case sbpLineDown:
      DrawArrow(ACanvas, R, AState, GetArrowDirection(AHorizontal, APart), true);
      break;
    case sbpThumbnail: {
      DrawPart(Theme, ACanvas, AHorizontal ? 2 : 3, State, R);
      Integer Gripper = AHorizontal ? 8 : 9;
      TSize Size;
      if (!PartSize(Theme, Gripper, State, TS_TRUE, Size) ||
          (AHorizontal ? cxRectWidth(R) > Size.cy : cxRectHeight(R) > Size.cx))
        DrawPart(Theme, ACanvas, Gripper, State, R);
      break;
    }
    case sbpPageUp:
    case sbpPageDown:
      DrawPart(Theme, ACanvas, AHorizontal ? (APart == sbpPageUp ? 4 : 5) : (APart == sbpPageUp ? 6 : 7), State, R);
      break;
    default:
      break;
  }
}

TSize TcxWinXPLookAndFeelPainter::SizeGripSize() {
  // Without a scroll-bar theme the classic grip's size, never an unmeasured one.
  HTHEME Theme = OpenTheme(totScrollBar);
  TSize Size;
  if (Theme && PartSize(Theme, 10, 1, TS_TRUE, Size)) return Size;
  return inherited::SizeGripSize();
}

void TcxWinXPLookAndFeelPainter::DoDrawSizeGrip(TcxCanvas* ACanvas, const TRect& ARect) {
  HTHEME Theme = OpenTheme(totScrollBar);
  if (!Theme) return inherited::DoDrawSizeGrip(ACanvas, ARect);
  DrawPart(Theme, ACanvas, 10, 1, ARect);
}

// ---------------------------------------------------------------------------
// Scheduler
void TcxWinXPLookAndFeelPainter::DrawSchedulerNavigationButtonContent(TcxCanvas* ACanvas, const TRect& ARect,
                                                                      const TRect& AArrowRect, bool AIsNextButton,
                                                                      TcxButtonState AState) {
  HTHEME Theme = OpenTheme(totTab);
  if (!Theme)
    return inherited::DrawSchedulerNavigationButtonContent(ACanvas, ARect, AArrowRect, AIsNextButton, AState);
  TOwned<TcxBitmap32> Bitmap(New<TcxBitmap32>(cxRectWidth(ARect), cxRectHeight(ARect), true));
  BitBlt(Bitmap->Canvas()->Handle(), 0, 0, cxRectWidth(ARect), cxRectHeight(ARect), ACanvas->Handle(), ARect.Left,
         ARect.Top, SRCCOPY);
  Bitmap->Rotate(AIsNextButton ? raPlus90 : raMinus90);
  DrawPart(Theme, Bitmap->cxCanvas(), 1, TabStates[AState], Bitmap->ClientRect());
  Bitmap->Rotate(AIsNextButton ? raMinus90 : raPlus90);
  ACanvas->Draw(ARect.Left, ARect.Top, Bitmap.get());
  DrawSchedulerNavigationButtonArrow(ACanvas, AArrowRect, AIsNextButton, ButtonSymbolColor(AState, clDefault));
}

void TcxWinXPLookAndFeelPainter::DrawSchedulerEventProgress(TcxCanvas* ACanvas, const TRect& ABounds,
                                                            const TRect& AProgress, const TcxViewParams& AViewParams,
                                                            bool ATransparent) {
  HTHEME Theme = OpenTheme(totProgress);
  if (!Theme) return inherited::DrawSchedulerEventProgress(ACanvas, ABounds, AProgress, AViewParams, ATransparent);
  DrawPart(Theme, ACanvas, 1, 0, ABounds);
  DrawPart(Theme, ACanvas, 3, 0, AProgress);
}

void TcxWinXPLookAndFeelPainter::DrawSchedulerNavigatorButton(TcxCanvas* ACanvas, const TRect& R,
                                                              TcxButtonState AState) {
  HTHEME Theme = OpenTheme(totToolBar);
  if (!Theme) return inherited::DrawSchedulerNavigatorButton(ACanvas, R, AState);
  DrawPart(Theme, ACanvas, 1, SchedulerNavigatorStates[AState], R);
}

TColor TcxWinXPLookAndFeelPainter::DefaultSchedulerBorderColor() {
  return ThemeColorOr(totComboBox, 1, 1, cxTMT_BORDERCOLOR, inherited::DefaultSchedulerBorderColor());
}

void TcxWinXPLookAndFeelPainter::DrawSchedulerSplitterBorder(TcxCanvas* ACanvas, const TRect& R,
                                                             const TcxViewParams& AViewParams, bool AIsHorizontal) {
  TColor Color;
  if (!OpenTheme(totListView) || !cxGetThemeColor(totComboBox, 1, 1, cxTMT_BORDERCOLOR, Color))
    return inherited::DrawSchedulerSplitterBorder(ACanvas, R, AViewParams, AIsHorizontal);
  TRect Rect = R;
  cxDrawSchedulerSplitterLines(ACanvas, Rect, AIsHorizontal, Color, Color);
  ACanvas->FillRect(Rect, AViewParams);
}

// ---------------------------------------------------------------------------
// Group boxes, popups and hints
void TcxWinXPLookAndFeelPainter::DrawGroupBoxFrame(TcxCanvas* ACanvas, const TRect& R, bool AEnabled,
                                                   TcxGroupBoxCaptionPosition ACaptionPosition, TcxBorders ABorders) {
  HTHEME Theme = OpenTheme(totButton);
  if (!Theme) return inherited::DrawGroupBoxFrame(ACanvas, R, AEnabled, ACaptionPosition, ABorders);
  DrawPart(Theme, ACanvas, 4, AEnabled ? 1 : 2, R);
}

TColor TcxWinXPLookAndFeelPainter::GroupBoxTextColor(bool AEnabled, TcxGroupBoxCaptionPosition ACaptionPosition) {
  return ThemeColorOr(totButton, 4, AEnabled ? 1 : 2, cxTMT_TEXTCOLOR,
                      inherited::GroupBoxTextColor(AEnabled, ACaptionPosition));
}

void TcxWinXPLookAndFeelPainter::DrawEditPopupWindowBorder(TcxCanvas* ACanvas, TRect& R,
                                                           TcxEditPopupBorderStyle ABorderStyle, bool AClientEdge) {
  HTHEME Theme = OpenTheme(totListBox);
  if (!Theme) return inherited::DrawEditPopupWindowBorder(ACanvas, R, ABorderStyle, AClientEdge);
  if (IsWinVistaOrLater) {
    ACanvas->SaveDC();
    ACanvas->ExcludeClipRect(cxRectInflate(R, -1));
    DrawPart(Theme, ACanvas, 3, 3, R);
    ACanvas->RestoreDC();
  } else {
    ACanvas->FrameRect(R, clBtnText);
  }
  R = cxRectInflate(R, -1);
}

TColor TcxWinXPLookAndFeelPainter::GetHintBorderColor() {
  return OpenTheme(totToolTip) ? clWindowFrame : inherited::GetHintBorderColor();
}

void TcxWinXPLookAndFeelPainter::DrawHintBackground(TcxCanvas* ACanvas, const TRect& ARect, TColor AColor) {
  HTHEME Theme = OpenTheme(totToolTip);
  if (!Theme) return inherited::DrawHintBackground(ACanvas, ARect, AColor);
  DrawPart(Theme, ACanvas, 1, 1, cxRectInflate(ARect, 4));
}

TColor TcxWinXPLookAndFeelPainter::ScreenTipGetDescriptionTextColor() {
  return ThemeColorOr(totToolTip, 1, 1, cxTMT_TEXTCOLOR, inherited::ScreenTipGetDescriptionTextColor());
}

// ---------------------------------------------------------------------------
// Zoom buttons
namespace {
TSize GlyphButtonSize(TcxBitmap32* AGlyph) {
  HTHEME Theme = OpenTheme(totButton);
  TdxMargins M;
  TSize Result{AGlyph ? AGlyph->Width() : 0, AGlyph ? AGlyph->Height() : 0};
  if (Theme && Margins(Theme, 1, 0, cxTMT_CONTENTMARGINS, M)) {
    Result.cx += M.cxLeftWidth + M.cxRightWidth;
    Result.cy += M.cyTopHeight + M.cyBottomHeight;
  }
  return Result;
}

void DrawGlyphButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState, TcxBitmap32* AGlyph) {
  DrawPart(OpenTheme(totButton), ACanvas, 1, BtnStateToXPBtnState(AState), R);
  if (AGlyph && !AGlyph->Empty()) cxDrawImage(ACanvas, R, AGlyph, nullptr, -1, ifmNormal);
}
}  // namespace

TSize TcxWinXPLookAndFeelPainter::GetZoomInButtonSize() {
  return OpenTheme(totButton) ? GlyphButtonSize(FZoomInButtonGlyph) : inherited::GetZoomInButtonSize();
}

TSize TcxWinXPLookAndFeelPainter::GetZoomOutButtonSize() {
  return OpenTheme(totButton) ? GlyphButtonSize(FZoomOutButtonGlyph) : inherited::GetZoomOutButtonSize();
}

void TcxWinXPLookAndFeelPainter::DrawZoomInButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) {
  if (!OpenTheme(totButton)) return inherited::DrawZoomInButton(ACanvas, R, AState);
  DrawGlyphButton(ACanvas, R, AState, FZoomInButtonGlyph);
}

void TcxWinXPLookAndFeelPainter::DrawZoomOutButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) {
  if (!OpenTheme(totButton)) return inherited::DrawZoomOutButton(ACanvas, R, AState);
  DrawGlyphButton(ACanvas, R, AState, FZoomOutButtonGlyph);
}

// ---------------------------------------------------------------------------
// Track bars and date navigator
void TcxWinXPLookAndFeelPainter::CorrectThumbRect(TcxCanvas* ACanvas, TRect& ARect, bool AHorizontal,
                                                  TcxTrackBarTicksAlign ATicks) {
  HTHEME Theme = OpenTheme(totTrackBar);
  TSize Size;
  if (!Theme || FAILED(GetThemePartSize(Theme, ACanvas->Handle(), TrackBarThumbThemeParts[ATicks][AHorizontal], 1,
                                        &ARect, TS_DRAW, Size)))
    return inherited::CorrectThumbRect(ACanvas, ARect, AHorizontal, ATicks);
  Integer DX = (cxRectWidth(ARect) - Size.cx) / 2, DY = (cxRectHeight(ARect) - Size.cy) / 2;
  ARect = TRect{ARect.Left + DX, ARect.Top + DY, ARect.Left + DX + Size.cx, ARect.Top + DY + Size.cy};
}

void TcxWinXPLookAndFeelPainter::DrawTrackBarTrack(TcxCanvas* ACanvas, const TRect& ARect, const TRect& ASelection,
                                                   bool AShowSelection, bool AEnabled, bool AHorizontal,
                                                   TColor ATrackColor) {
  HTHEME Theme = OpenTheme(totTrackBar);
  if (!Theme)
    return inherited::DrawTrackBarTrack(ACanvas, ARect, ASelection, AShowSelection, AEnabled, AHorizontal,
                                        ATrackColor);
  DrawPart(Theme, ACanvas, AHorizontal ? 1 : 2, 1, ARect);
}

void TcxWinXPLookAndFeelPainter::DrawTrackBarThumb(TcxCanvas* ACanvas, const TRect& ARect, TcxButtonState AState,
                                                   bool AHorizontal, TcxTrackBarTicksAlign ATicks,
                                                   TColor AThumbColor) {
  HTHEME Theme = OpenTheme(totTrackBar);
  if (!Theme) return inherited::DrawTrackBarThumb(ACanvas, ARect, AState, AHorizontal, ATicks, AThumbColor);
  DrawPart(Theme, ACanvas, TrackBarThumbThemeParts[ATicks][AHorizontal], TrackBarThumbStates[AState], ARect);
}

void TcxWinXPLookAndFeelPainter::DrawDateNavigatorDateHeader(TcxCanvas* ACanvas, TRect& R) {
  // Without a header theme the classic header, never nothing at all.
  HTHEME Theme = OpenTheme(totHeader);
  if (!Theme) return inherited::DrawDateNavigatorDateHeader(ACanvas, R);
  DrawPart(Theme, ACanvas, 2, 1, R);
}

// ---------------------------------------------------------------------------
// Drop-down list box
TColor TcxWinXPLookAndFeelPainter::DropDownListBoxItemTextColor(bool ASelected) {
  return ThemeColorOr(totMenu, 14, 1, cxTMT_TEXTCOLOR, inherited::DropDownListBoxItemTextColor(ASelected));
}

Integer TcxWinXPLookAndFeelPainter::DropDownListBoxSeparatorSize() {
  HTHEME Theme = OpenTheme(totMenu);
  TSize Size;
  if (Theme && PartSize(Theme, 15, 0, TS_TRUE, Size)) return Size.cy;
  return inherited::DropDownListBoxSeparatorSize();
}

void TcxWinXPLookAndFeelPainter::DrawDropDownListBoxBackground(TcxCanvas* ACanvas, const TRect& ARect,
                                                               bool AHasBorders) {
  if (!AreVisualStylesAvailable()) return inherited::DrawDropDownListBoxBackground(ACanvas, ARect, AHasBorders);
  TRect R = ARect;
  if (AHasBorders) {
    TColor Light = clBtnShadow, Highlight = clBtnHighlight;
    if (!cxGetThemeColor(totMenu, 9, 0, cxTMT_EDGELIGHTCOLOR, Light)) Light = clBtnShadow;
    if (!cxGetThemeColor(totMenu, 9, 0, cxTMT_EDGEHIGHLIGHTCOLOR, Highlight)) Highlight = clBtnHighlight;
    ACanvas->FrameRect(R, Light);
    R = cxRectInflate(R, -1);
    ACanvas->FrameRect(R, Highlight);
    R = cxRectInflate(R, -1);
  }
  if (HTHEME Theme = OpenTheme(totMenu))
    DrawPart(Theme, ACanvas, 9, 0, R);
  else
    ACanvas->FillRect(R, clWindow);
}

void TcxWinXPLookAndFeelPainter::DrawDropDownListBoxGutterBackground(TcxCanvas* ACanvas, const TRect& ARect) {
  HTHEME Theme = OpenTheme(totMenu);
  if (!Theme) return inherited::DrawDropDownListBoxGutterBackground(ACanvas, ARect);
  DrawPart(Theme, ACanvas, 13, 0, ARect);
}

void TcxWinXPLookAndFeelPainter::DrawDropDownListBoxSelection(TcxCanvas* ACanvas, const TRect& ARect,
                                                              const TRect& AGutterRect) {
  HTHEME Theme = OpenTheme(totMenu);
  if (!Theme) return inherited::DrawDropDownListBoxSelection(ACanvas, ARect, AGutterRect);
  DrawPart(Theme, ACanvas, 14, 2, ARect);
}

void TcxWinXPLookAndFeelPainter::DrawDropDownListBoxSeparator(TcxCanvas* ACanvas, const TRect& ARect,
                                                              const TRect& AGutterRect) {
  HTHEME Theme = OpenTheme(totMenu);
  if (!Theme) return inherited::DrawDropDownListBoxSeparator(ACanvas, ARect, AGutterRect);
  Integer H = DropDownListBoxSeparatorSize();
  Integer Top = ARect.Top + (cxRectHeight(ARect) - H) / 2;
  DrawPart(Theme, ACanvas, 15, 0, TRect{AGutterRect.Right + 2, Top, ARect.Right, Top + H});
}

// ---------------------------------------------------------------------------
// Breadcrumb edit
TSize TcxWinXPLookAndFeelPainter::BreadcrumbEditProgressChunkOverlaySize() {
  HTHEME Theme = IsWinVistaOrLater ? OpenTheme(totProgress) : nullptr;
  TSize Size;
  if (Theme && PartSize(Theme, 8, 0, TS_TRUE, Size)) return Size;
  return inherited::BreadcrumbEditProgressChunkOverlaySize();
}

void TcxWinXPLookAndFeelPainter::DrawBreadcrumbEditProgressChunk(TcxCanvas* ACanvas, const TRect& R) {
  HTHEME Theme = OpenTheme(totProgress);
  if (!Theme) return inherited::DrawBreadcrumbEditProgressChunk(ACanvas, R);
  DrawPart(Theme, ACanvas, 3, 1, R);
}

void TcxWinXPLookAndFeelPainter::DrawBreadcrumbEditProgressChunkOverlay(TcxCanvas* ACanvas, const TRect& R) {
  HTHEME Theme = IsWinVistaOrLater ? OpenTheme(totProgress) : nullptr;
  if (!Theme) return inherited::DrawBreadcrumbEditProgressChunkOverlay(ACanvas, R);
  DrawPart(Theme, ACanvas, 8, 0, R);
}

TRect TcxWinXPLookAndFeelPainter::BreadcrumbEditButtonContentOffsets(bool AIsFirst, bool AIsLast) {
  HTHEME Theme = OpenTheme(totButton);
  TdxMargins M;
  if (Theme && Margins(Theme, 1, 0, cxTMT_CONTENTMARGINS, M))
    return TRect{M.cxLeftWidth, M.cyTopHeight, M.cxRightWidth, M.cyBottomHeight};
  return inherited::BreadcrumbEditButtonContentOffsets(AIsFirst, AIsLast);
}

void TcxWinXPLookAndFeelPainter::DrawBreadcrumbEditBorders(TcxCanvas* ACanvas, const TRect& ARect,
                                                           TcxBorders ABorders, TdxBreadcrumbEditState AState) {
  HTHEME Theme = OpenTheme(totEdit);
  if (!Theme) return inherited::DrawBreadcrumbEditBorders(ACanvas, ARect, ABorders, AState);
  Integer Part = IsWinVistaOrLater ? 6 : 1, State = BreadcrumbBorderStates[AState];
  if (ABorders == cxBordersAll) return DrawPart(Theme, ACanvas, Part, State, ARect);
  TdxMargins M;
  Margins(Theme, Part, State, cxTMT_SIZINGMARGINS, M);
  TRect R = ARect;
  if (!ABorders.Contains(bLeft)) R.Left -= M.cxLeftWidth;
  if (!ABorders.Contains(bTop)) R.Top -= M.cyTopHeight;
  if (!ABorders.Contains(bRight)) R.Right += M.cxRightWidth;
  if (!ABorders.Contains(bBottom)) R.Bottom += M.cyBottomHeight;
  ACanvas->SaveClipRegion();
  ACanvas->IntersectClipRect(ARect);
  DrawPart(Theme, ACanvas, Part, State, R);
  ACanvas->RestoreClipRegion();
}

void TcxWinXPLookAndFeelPainter::DrawBreadcrumbEditButton(TcxCanvas* ACanvas, const TRect& ARect,
                                                          TdxBreadcrumbEditButtonState AState, bool AIsFirst,
                                                          bool AIsLast) {
  HTHEME Theme = OpenTheme(totButton);
  if (!Theme) return inherited::DrawBreadcrumbEditButton(ACanvas, ARect, AState, AIsFirst, AIsLast);
  if (BreadcrumbButtonStates[AState] == 0) return;
  TRect Offsets = BreadcrumbEditButtonContentOffsets(AIsFirst, AIsLast);
  Offsets.Left = 1;
  Offsets.Right = 1;
  ACanvas->SaveClipRegion();
  ACanvas->IntersectClipRect(ARect);
  DrawPart(Theme, ACanvas, 1, BreadcrumbButtonStates[AState], cxRectInflate(ARect, Offsets));
  ACanvas->RestoreClipRegion();
}

void TcxWinXPLookAndFeelPainter::DrawBreadcrumbEditDropDownButton(TcxCanvas* ACanvas, const TRect& ARect,
                                                                  TdxBreadcrumbEditButtonState AState,
                                                                  bool AIsInEditor) {
  if (!OpenTheme(totButton)) return inherited::DrawBreadcrumbEditDropDownButton(ACanvas, ARect, AState, AIsInEditor);
  DrawBreadcrumbEditButton(ACanvas, ARect, AState, true, true);
}

void TcxWinXPLookAndFeelPainter::DrawBreadcrumbEditNodePart(TcxCanvas* ACanvas, const TRect& R,
                                                            TdxBreadcrumbEditButtonState AState,
                                                            TcxBorders ABorders) {
  HTHEME Theme = OpenTheme(totButton);
  if (!Theme || BreadcrumbButtonStates[AState] == 0 || cxRectIsEmpty(R)) return;
  TRect Offsets = BreadcrumbEditButtonContentOffsets(true, true);
  if (ABorders.Contains(bLeft)) Offsets.Left = 1;
  if (ABorders.Contains(bTop)) Offsets.Top = 1;
  if (ABorders.Contains(bRight)) Offsets.Right = 1;
  if (ABorders.Contains(bBottom)) Offsets.Bottom = 1;
  ACanvas->SaveClipRegion();
  ACanvas->IntersectClipRect(R);
  DrawPart(Theme, ACanvas, 1, BreadcrumbButtonStates[AState], cxRectInflate(R, Offsets));
  ACanvas->RestoreClipRegion();
}

void TcxWinXPLookAndFeelPainter::DrawBreadcrumbEditNode(TcxCanvas* ACanvas, const TRect& R,
                                                        TdxBreadcrumbEditButtonState AState, bool AHasDelimiter) {
  if (!OpenTheme(totButton)) return inherited::DrawBreadcrumbEditNode(ACanvas, R, AState, AHasDelimiter);
  DrawBreadcrumbEditNodePart(ACanvas, R, AState, AHasDelimiter ? TcxBorders{bLeft} : TcxBorders{bLeft, bRight});
}

void TcxWinXPLookAndFeelPainter::DrawBreadcrumbEditNodeDelimiter(TcxCanvas* ACanvas, const TRect& R,
                                                                 TdxBreadcrumbEditButtonState AState) {
  if (!OpenTheme(totButton)) return inherited::DrawBreadcrumbEditNodeDelimiter(ACanvas, R, AState);
  DrawBreadcrumbEditNodePart(ACanvas, R, AState, {bLeft, bRight});
}

void TcxWinXPLookAndFeelPainter::DrawBreadcrumbEditNodeDelimiterGlyph(TcxCanvas* ACanvas, const TRect& R,
                                                                      TdxBreadcrumbEditButtonState AState) {
  DrawArrow(ACanvas, cxRectInflate(R, -1), AState == dxbcbsPressed ? adDown : adRight, BreadcrumbEditNodeTextColor(AState));
}

void TcxWinXPLookAndFeelPainter::DrawBreadcrumbEditNodeMoreButtonGlyph(TcxCanvas* ACanvas, const TRect& R,
                                                                       TdxBreadcrumbEditButtonState AState) {
  DrawCollapseArrow(ACanvas, R, BreadcrumbEditNodeTextColor(AState), MulDiv(2, cxGetCurrentDPI(), 96));
}

// ---------------------------------------------------------------------------
// Back button, bevels and gallery
TSize TcxWinXPLookAndFeelPainter::GetBackButtonSize() {
  HTHEME Theme = OpenTheme(totNavigation);
  TSize Size;
  if (Theme && PartSize(Theme, 1, 0, TS_TRUE, Size)) return Size;
  return inherited::GetBackButtonSize();
}

void TcxWinXPLookAndFeelPainter::DrawBackButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) {
  HTHEME Theme = OpenTheme(totNavigation);
  if (!Theme) return inherited::DrawBackButton(ACanvas, R, AState);
  DrawPart(Theme, ACanvas, 1, TabStates[AState], R);
}

void TcxWinXPLookAndFeelPainter::DrawBevelFrame(TcxCanvas* ACanvas, const TRect& R, TColor AColor1, TColor AColor2,
                                                bool ABoxStyle) {
  HTHEME Theme = OpenTheme(totButton);
  if (!Theme) return inherited::DrawBevelFrame(ACanvas, R, AColor1, AColor2, ABoxStyle);
  DrawPart(Theme, ACanvas, 4, 1, R);
}

void TcxWinXPLookAndFeelPainter::DrawBevelLine(TcxCanvas* ACanvas, const TRect& R, TColor AColor1, TColor AColor2,
                                               bool AIsVertical) {
  HTHEME Theme = OpenTheme(totToolBar);
  if (!Theme) return inherited::DrawBevelLine(ACanvas, R, AColor1, AColor2, AIsVertical);
  DrawPart(Theme, ACanvas, AIsVertical ? 5 : 6, 1, R);
}

bool TcxWinXPLookAndFeelPainter::DrawGalleryItemSelectionFirst() {
  return OpenTheme(totExplorerListView) ? true : inherited::DrawGalleryItemSelectionFirst();
}

void TcxWinXPLookAndFeelPainter::DrawGalleryItemSelection(TcxCanvas* ACanvas, const TRect& R,
                                                          const TdxGalleryItemViewState& AViewState) {
  HTHEME Theme = OpenTheme(totExplorerListView);
  if (!Theme) return inherited::DrawGalleryItemSelection(ACanvas, R, AViewState);
  Integer State;
  if (AViewState.Pressed)
    State = 3;
  else if (AViewState.Checked)
    State = (AViewState.Hover || AViewState.Focused) && IsWinVistaOrLater ? 6 : 3;
  else if (AViewState.Focused)
    State = 5;
  else if (AViewState.Hover)
    State = 2;
  else
    State = 1;
  if (State != 1) DrawPart(Theme, ACanvas, 1, State, R);
}

// The skin painter's default colours: each from the skin index, else the
// inherited painter's answer.
#include "dxSkinsLookAndFeelPainter.h"

namespace {
using TPainter = TdxSkinLookAndFeelPainter;

// A colour used only when it is a colour (neither clNone nor clDefault).
template <class F>
TColor V(TdxSkinColor* AColor, F AFallback) {
  // The fallback is a callable, so the inherited painter is asked only when the skin's colour is
  // rejected. A stored clDefault therefore leads to the inherited answer here, where P below would
  // hand it to the caller.
  return TPainter::IsColorPropertyAssigned(AColor) ? AColor->Value() : AFallback();
}
// A colour used whenever the skin has it, whatever its value.
template <class F>
TColor P(TdxSkinColor* AColor, F AFallback) {
  // Presence is the whole test: a clNone or clDefault stored in the skin goes back to the caller
  // as it is. Changing a getter from P to V alters what happens for those two values.
  return AColor ? AColor->Value() : AFallback();
}
// An element's colour or text colour whenever the element is there.
template <class F>
TColor E(TdxSkinElement* AElement, bool AText, F AFallback) {
  // An element that is there ends the search even when its colour is clDefault, so callers of the
  // getters built on this must be ready for that value. DefaultSchedulerViewContentColor shows
  // such a check on a similar result.
  if (!AElement) return AFallback();
  return AText ? AElement->TextColor() : AElement->Color();
}
// The same, used only when it is a colour.
template <class F>
TColor EV(TdxSkinElement* AElement, bool AText, F AFallback) {
  // A missing element and an element with an unusable colour both drop out of this block and end
  // at the same fallback.
  if (AElement) {
    const TColor C = AText ? AElement->TextColor() : AElement->Color();
    if (cxColorIsValid(C)) return C;
  }
  return AFallback();
}
}  // namespace

// The lambda captures by reference, so arguments of the enclosing method can be named in Op. That
// holds because the helpers call it before they return and do not keep it. Inside a member
// function the name inherited resolves to the base class, which makes the call a direct one and
// not a virtual one back into this painter.
#define NV_INHERITED(Op) [&] { return inherited::Op; }
// This expands to a call, not to a stored pointer, so a method that names it twice asks
// GetSkinInfo() twice. Both macros are undefined again at the end of the code that uses them.
#define NV_INFO GetSkinInfo()

// The same skin colour also serves the grid details site, the scheduler background and control,
// and the customization list. The scheduler getters read it through P, so a clDefault there is
// returned, while here it is replaced by the inherited colour.
TColor TPainter::DefaultContentColor() { return V(NV_INFO->ContentColor, NV_INHERITED(DefaultContentColor())); }
TColor TPainter::DefaultContentEvenColor() {
  return V(NV_INFO->ContentEvenColor, NV_INHERITED(DefaultContentEvenColor()));
}
TColor TPainter::DefaultContentOddColor() { return V(NV_INFO->ContentOddColor, NV_INHERITED(DefaultContentOddColor())); }
TColor TPainter::DefaultContentTextColor() {
  return V(NV_INFO->ContentTextColor, NV_INHERITED(DefaultContentTextColor()));
}

TColor TPainter::DefaultEditorBackgroundColorEx(TcxEditStateColorKind AKind) {
  return V(NV_INFO->EditorBackgroundColors[AKind], [&] {
    // Inactive and read-only edits borrow the normal state's colour before the base painter is
    // asked. For a read-only edit without a colour of its own the order is skin read-only, skin
    // normal, then inherited normal. The recursion ends after one step because esckNormal does not
    // meet this condition.
    if (AKind == esckInactive || AKind == esckReadOnly) return DefaultEditorBackgroundColorEx(esckNormal);
    return inherited::DefaultEditorBackgroundColorEx(AKind);
  });
}

TColor TPainter::DefaultEditorTextColorEx(TcxEditStateColorKind AKind) {
  return V(NV_INFO->EditorTextColors[AKind], [&] {
    // Text follows the same chain as the background, but each is resolved by itself. A skin that
    // sets just the read-only background gets that background together with the normal state's
    // text colour.
    if (AKind == esckInactive || AKind == esckReadOnly) return DefaultEditorTextColorEx(esckNormal);
    return inherited::DefaultEditorTextColorEx(AKind);
  });
}

TColor TPainter::DefaultFilterBoxTextColor() {
  return E(NV_INFO->FilterPanel, true, NV_INHERITED(DefaultFilterBoxTextColor()));
}
// The fixed separator and the record separator both read GridFixedLine, and they differ only in
// which inherited colour replaces a missing element.
TColor TPainter::DefaultFixedSeparatorColor() {
  return E(NV_INFO->GridFixedLine, false, NV_INHERITED(DefaultFixedSeparatorColor()));
}
TColor TPainter::DefaultFooterColor() { return E(NV_INFO->FooterPanel, false, NV_INHERITED(DefaultFooterColor())); }
TColor TPainter::DefaultFooterTextColor() {
  return E(NV_INFO->FooterPanel, true, NV_INHERITED(DefaultFooterTextColor()));
}
TColor TPainter::DefaultGridDetailsSiteColor() {
  return V(NV_INFO->ContentColor, NV_INHERITED(DefaultGridDetailsSiteColor()));
}
TColor TPainter::DefaultGridLineColor() { return E(NV_INFO->GridLine, false, NV_INHERITED(DefaultGridLineColor())); }
TColor TPainter::DefaultGroupByBoxTextColor() {
  return E(NV_INFO->GridGroupByBox, true, NV_INHERITED(DefaultGroupByBoxTextColor()));
}
TColor TPainter::DefaultGroupColor() { return E(NV_INFO->GridGroupRow, false, NV_INHERITED(DefaultGroupColor())); }
TColor TPainter::DefaultGroupTextColor() {
  return E(NV_INFO->GridGroupRow, true, NV_INHERITED(DefaultGroupTextColor()));
}
// Header background is a colour property of its own, separate from the Header element that
// DefaultHeaderColor and DefaultHeaderTextColor read, so one can be present in a skin without the
// other.
TColor TPainter::DefaultHeaderBackgroundColor() {
  return P(NV_INFO->HeaderBackgroundColor, NV_INHERITED(DefaultHeaderBackgroundColor()));
}
TColor TPainter::DefaultHeaderBackgroundTextColor() {
  return P(NV_INFO->HeaderBackgroundTextColor, NV_INHERITED(DefaultHeaderBackgroundTextColor()));
}
TColor TPainter::DefaultHeaderColor() { return E(NV_INFO->Header, false, NV_INHERITED(DefaultHeaderColor())); }
TColor TPainter::DefaultHeaderTextColor() { return E(NV_INFO->Header, true, NV_INHERITED(DefaultHeaderTextColor())); }
TColor TPainter::DefaultHyperlinkTextColor() {
  return V(NV_INFO->HyperLinkTextColor, NV_INHERITED(DefaultHyperlinkTextColor()));
}
TColor TPainter::DefaultInactiveColor() { return V(NV_INFO->InactiveColor, NV_INHERITED(DefaultInactiveColor())); }
TColor TPainter::DefaultInactiveTextColor() {
  return V(NV_INFO->InactiveTextColor, NV_INHERITED(DefaultInactiveTextColor()));
}
// Preview text goes through the hyperlink getter, fallback included, so the inherited painter's
// own preview colour is not consulted here.
TColor TPainter::DefaultPreviewTextColor() { return DefaultHyperlinkTextColor(); }
TColor TPainter::DefaultRecordSeparatorColor() {
  return E(NV_INFO->GridFixedLine, false, NV_INHERITED(DefaultRecordSeparatorColor()));
}
TColor TPainter::DefaultSizeGripAreaColor() {
  TdxSkinElement* Content = NV_INFO->FormContent;
  // Only clDefault is refused, so a clNone on the form content is returned. DrawWindowContent
  // applies the stricter cxColorIsValid test to the same element.
  if (Content && Content->Color() != clDefault) return Content->Color();
  return inherited::DefaultSizeGripAreaColor();
}
TColor TPainter::DefaultTreeListGridLineColor() {
  return V(NV_INFO->TreeListGridLineColor, NV_INHERITED(DefaultTreeListGridLineColor()));
}
TColor TPainter::DefaultTreeListTreeLineColor() {
  return V(NV_INFO->TreeListTreeLineColor, NV_INHERITED(DefaultTreeListTreeLineColor()));
}
// VGridLine is indexed by a flag: true holds the line between bands, false the ordinary line read
// by DefaultVGridLineColor.
TColor TPainter::DefaultVGridBandLineColor() {
  return E(NV_INFO->VGridLine[true], false, NV_INHERITED(DefaultVGridBandLineColor()));
}
TColor TPainter::DefaultVGridCategoryColor() {
  return E(NV_INFO->VGridCategory, false, NV_INHERITED(DefaultVGridCategoryColor()));
}
TColor TPainter::DefaultVGridCategoryTextColor() {
  return E(NV_INFO->VGridCategory, true, NV_INHERITED(DefaultVGridCategoryTextColor()));
}
TColor TPainter::DefaultVGridHeaderColor() {
  return E(NV_INFO->VGridRowHeader, false, NV_INHERITED(DefaultVGridHeaderColor()));
}
TColor TPainter::DefaultVGridHeaderTextColor() {
  return E(NV_INFO->VGridRowHeader, true, NV_INHERITED(DefaultVGridHeaderTextColor()));
}
TColor TPainter::DefaultVGridLineColor() {
  return E(NV_INFO->VGridLine[false], false, NV_INHERITED(DefaultVGridLineColor()));
}

TColor TPainter::DefaultDateNavigatorHeaderColor() { return DefaultHeaderColor(); }
// The highlight flag has no effect: both cases get the header text colour, just as the navigator's
// header background follows DefaultHeaderColor.
TColor TPainter::DefaultDateNavigatorHeaderTextColor(bool /*AIsHighlight*/) { return DefaultHeaderTextColor(); }
TColor TPainter::DefaultDateNavigatorHolydayTextColor() {
  return V(NV_INFO->CalendarHolidayTextColor, NV_INHERITED(DefaultDateNavigatorHolydayTextColor()));
}
TColor TPainter::DefaultDateNavigatorInactiveTextColor() {
  return V(NV_INFO->CalendarInactiveDayTextColor, NV_INHERITED(DefaultDateNavigatorInactiveTextColor()));
}
TColor TPainter::DefaultDateNavigatorSelectionColor() {
  return V(NV_INFO->CalendarSelectedDayColor, NV_INHERITED(DefaultDateNavigatorSelectionColor()));
}
TColor TPainter::DefaultDateNavigatorSelectionTextColor() {
  return V(NV_INFO->CalendarSelectedDayTextColor, NV_INHERITED(DefaultDateNavigatorSelectionTextColor()));
}
TColor TPainter::DefaultDateNavigatorSeparator1Color() {
  return V(NV_INFO->CalendarSeparatorColor, NV_INHERITED(DefaultDateNavigatorSeparator1Color()));
}
// The second separator has no colour under any skin, and neither the skin nor the inherited
// painter is asked.
TColor TPainter::DefaultDateNavigatorSeparator2Color() { return clNone; }
TColor TPainter::DefaultDateNavigatorTextColor() {
  return V(NV_INFO->CalendarDayTextColor, NV_INHERITED(DefaultDateNavigatorTextColor()));
}
TColor TPainter::DefaultDateNavigatorTodayFrameColor() {
  return V(NV_INFO->CalendarTodayFrameColor, NV_INHERITED(DefaultDateNavigatorTodayFrameColor()));
}
TColor TPainter::DefaultDateNavigatorTodayTextColor() {
  return V(NV_INFO->CalendarTodayTextColor, NV_INHERITED(DefaultDateNavigatorTodayTextColor()));
}

TColor TPainter::DefaultSchedulerBackgroundColor() {
  return P(NV_INFO->ContentColor, NV_INHERITED(DefaultSchedulerBackgroundColor()));
}
TColor TPainter::DefaultSchedulerBorderColor() {
  return P(NV_INFO->ContainerBorderColor, NV_INHERITED(DefaultSchedulerBorderColor()));
}
// Any resource number, negative ones too, picks one of the twelve colours.
TColor TPainter::DefaultSchedulerContentColor(Integer AResourceIndex) {
  constexpr Integer N = dxSkinsSchedulerResourceColorsCount;
  // In C++ the remainder takes the sign of the dividend, so adding N and reducing again is what
  // keeps the index in 0 to N - 1. With N = 12, -1 gives -1, then 11, then 11, while 25 gives 1,
  // then 13, then 1. Without the first step's correction a negative value would turn into a huge
  // size_t.
  const Integer Index = ((AResourceIndex % N) + N) % N;
  // The fallback receives the caller's resource number, not the reduced index, so the inherited
  // painter applies its own mapping.
  return P(NV_INFO->SchedulerResourceColors[size_t(Index)], NV_INHERITED(DefaultSchedulerContentColor(AResourceIndex)));
}
TColor TPainter::DefaultSchedulerControlColor() {
  return P(NV_INFO->ContentColor, NV_INHERITED(DefaultSchedulerControlColor()));
}
TColor TPainter::DefaultSchedulerEventColor(bool AIsAllDayEvent) {
  // Mere presence of the appointment element selects clWindow, and its colour is not read. The
  // entry is the [true] one for all-day and ordinary events alike, the same one
  // DefaultSchedulerViewTextColor takes its text from.
  if (NV_INFO->SchedulerAppointment[true]) return clWindow;
  return inherited::DefaultSchedulerEventColor(AIsAllDayEvent);
}
TColor TPainter::DefaultSchedulerNavigatorColor() {
  return P(NV_INFO->SchedulerNavigatorColor, NV_INHERITED(DefaultSchedulerNavigatorColor()));
}
TColor TPainter::DefaultSchedulerTimeRulerColor() {
  return EV(NV_INFO->SchedulerTimeRuler, false, NV_INHERITED(DefaultSchedulerTimeRulerColor()));
}
TColor TPainter::DefaultSchedulerTimeRulerTextColor() {
  return EV(NV_INFO->SchedulerTimeRuler, true, NV_INHERITED(DefaultSchedulerTimeRulerTextColor()));
}
TColor TPainter::DefaultSchedulerViewContentColor() {
  // Resource 0 stands for the view's content. The value may already be the inherited painter's
  // resource colour, and just clDefault moves on to the view's own inherited colour.
  const TColor C = DefaultSchedulerContentColor(0);
  return C != clDefault ? C : inherited::DefaultSchedulerViewContentColor();
}
TColor TPainter::DefaultSchedulerViewSelectedTextColor() { return DefaultSchedulerViewTextColor(); }
TColor TPainter::DefaultSchedulerViewTextColor() {
  return E(NV_INFO->SchedulerAppointment[true], true, NV_INHERITED(DefaultSchedulerViewTextColor()));
}
TColor TPainter::DefaultSchedulerYearViewUnusedContentColor(bool AIsWorkTime) {
  const TColor C = DefaultSchedulerContentColor(0);
  // A value that is not a real colour has no components to darken, so it is passed through
  // unchanged. The factor is 85 for work time and 80 otherwise, which keeps the two kinds of
  // unused cells apart.
  return cxColorIsValid(C) ? dxGetDarkerColor(C, AIsWorkTime ? 85 : 80) : C;
}

TColor TPainter::DefaultSelectionColor() { return P(NV_INFO->SelectionColor, NV_INHERITED(DefaultSelectionColor())); }
TColor TPainter::DefaultSelectionTextColor() {
  return P(NV_INFO->SelectionTextColor, NV_INHERITED(DefaultSelectionTextColor()));
}
TColor TPainter::DefaultSeparatorColor() {
  return E(NV_INFO->CardViewSeparator, false, NV_INHERITED(DefaultSeparatorColor()));
}
TColor TPainter::DefaultTabTextColor() { return V(NV_INFO->TabTextColor, NV_INHERITED(DefaultTabTextColor())); }
TColor TPainter::DefaultTimeGridMajorScaleTextColor() {
  return EV(NV_INFO->SchedulerTimeGridHeader[false], true, NV_INHERITED(DefaultTimeGridMajorScaleTextColor()));
}
// Both time scales share one text colour, so a change to the major scale's getter also changes the
// minor one.
TColor TPainter::DefaultTimeGridMinorScaleTextColor() { return DefaultTimeGridMajorScaleTextColor(); }
TColor TPainter::DefaultChartHistogramPlotColor() { return DefaultContentColor(); }

TColor TPainter::DefaultLayoutViewCaptionTextColor(TcxGroupBoxCaptionPosition /*ACaptionPosition*/,
                                                    TcxButtonState AState) {
  // The table is indexed directly by the button state, so its order must follow TcxButtonState and
  // a state added there needs an entry here. A null entry means that the caption's own text colour
  // applies.
  static const char16_t* const StateColors[] = {nullptr, nullptr, u"TextColorHot", u"TextColorSelected",
                                                u"TextColorInactive"};
  TColor Result = clDefault;
  // The top caption's element is used for every caption position, which is why the position
  // parameter is unnamed.
  if (TdxSkinElement* Caption = NV_INFO->LayoutViewRecordCaptionElements[cxgpTop]) {
    TdxSkinColor* Color = StateColors[AState] ? NV_INFO->GetColorByName(Caption, StateColors[AState]) : nullptr;
    Result = Color ? Color->Value() : Caption->TextColor();
  }
  // A missing caption leaves Result at clDefault, and a caption whose colour is clDefault ends up
  // the same. Both take the content text colour instead of asking the inherited painter.
  return Result == clDefault ? DefaultContentTextColor() : Result;
}

TColor TPainter::DefaultLayoutViewContentTextColor(TcxButtonState AState) {
  const TColor Result = NV_INFO->LayoutViewItem ? NV_INFO->LayoutViewItem->GetTextColor(AState) : clDefault;
  return Result == clDefault ? DefaultContentTextColor() : Result;
}

TColor TPainter::DefaultGridOptionsTreeViewCategoryColor(bool ASelected) {
  return ASelected ? DefaultSelectionColor() : DefaultGroupColor();
}
TColor TPainter::DefaultGridOptionsTreeViewCategoryTextColor(bool ASelected) {
  return ASelected ? DefaultSelectionTextColor() : DefaultGroupTextColor();
}
TColor TPainter::LayoutControlEmptyAreaColor() {
  return P(NV_INFO->LayoutControlColor, NV_INHERITED(LayoutControlEmptyAreaColor()));
}
TColor TPainter::GetCustomizationFormListBackgroundColor() {
  return V(NV_INFO->ContentColor, NV_INHERITED(GetCustomizationFormListBackgroundColor()));
}
TColor TPainter::GetWindowContentTextColor() {
  TdxSkinElement* Content = NV_INFO->FormContent;
  // The inherited colour is an ordinary argument here, so it is computed on each call, unlike the
  // deferred fallbacks of the helpers. A missing element is expressed as clDefault.
  return cxGetActualColor(Content ? Content->TextColor() : clDefault, inherited::GetWindowContentTextColor());
}
TColor TPainter::PanelTextColor() { return E(NV_INFO->GroupBoxClient, true, NV_INHERITED(PanelTextColor())); }
TColor TPainter::GetContainerBorderColor(bool AIsHighlightBorder) {
  // The flag picks which property is examined. A skin without a highlight border falls back to the
  // inherited highlight colour, not to its own plain border colour.
  return P(AIsHighlightBorder ? NV_INFO->ContainerHighlightBorderColor : NV_INFO->ContainerBorderColor,
           NV_INHERITED(GetContainerBorderColor(AIsHighlightBorder)));
}
TColor TPainter::SpreadSheetContentColor() {
  return V(NV_INFO->SpreadSheetContentColor, NV_INHERITED(SpreadSheetContentColor()));
}
TColor TPainter::SpreadSheetContentTextColor() {
  return V(NV_INFO->SpreadSheetContentTextColor, NV_INHERITED(SpreadSheetContentTextColor()));
}
TColor TPainter::SpreadSheetFrozenPaneSeparatorColor() {
  return V(NV_INFO->SpreadSheetFrozenPaneSeparatorColor, NV_INHERITED(SpreadSheetFrozenPaneSeparatorColor()));
}
TColor TPainter::SpreadSheetSelectionColor() {
  return V(NV_INFO->SpreadSheetSelectionColor, NV_INHERITED(SpreadSheetSelectionColor()));
}
TColor TPainter::GridGroupRowStyleOffice11ContentColor(bool AHasData) {
  return P(NV_INFO->GridGroupRowStyleOffice11ContentColor,
           NV_INHERITED(GridGroupRowStyleOffice11ContentColor(AHasData)));
}
TColor TPainter::GridGroupRowStyleOffice11SeparatorColor() {
  return P(NV_INFO->GridGroupRowStyleOffice11SeparatorColor, NV_INHERITED(GridGroupRowStyleOffice11SeparatorColor()));
}
TColor TPainter::GridGroupRowStyleOffice11TextColor() {
  return P(NV_INFO->GridGroupRowStyleOffice11TextColor, NV_INHERITED(GridGroupRowStyleOffice11TextColor()));
}
TColor TPainter::PivotGridHeadersAreaColor() {
  // The pivot grid borrows the group-by box element but insists on a real colour, whereas
  // DefaultGroupByBoxTextColor accepts whatever the element holds.
  return EV(NV_INFO->GridGroupByBox, false, NV_INHERITED(PivotGridHeadersAreaColor()));
}
TColor TPainter::PivotGridHeadersAreaTextColor() {
  return EV(NV_INFO->GridGroupByBox, true, NV_INHERITED(PivotGridHeadersAreaTextColor()));
}
TColor TPainter::GaugeControlBackgroundColor() {
  return EV(NV_INFO->GaugeBackground, false, NV_INHERITED(GaugeControlBackgroundColor()));
}
TColor TPainter::TrackBarTicksColor(bool AText) {
  // The skin has one tick colour for both cases, so AText matters only to the inherited painter.
  return P(NV_INFO->TrackBarTickColor, NV_INHERITED(TrackBarTicksColor(AText)));
}
TColor TPainter::CalcEditButtonTextColor(TcxCalcButtonKind AButtonKind) {
  return V(NV_INFO->CalcEditButtonTextColors[AButtonKind], NV_INHERITED(CalcEditButtonTextColor(AButtonKind)));
}

// ---------------------------------------------------------------------------
// Fills
void TPainter::DrawLayoutControlBackground(TcxCanvas* ACanvas, const TRect& R) {
  ACanvas->FillRect(R, LayoutControlEmptyAreaColor());
}

void TPainter::DrawScrollBoxBackground(TcxCanvas* ACanvas, const TRect& R, TColor /*AColor*/) {
  // The caller's colour is ignored, so a scroll box always blends with the content colour.
  ACanvas->FillRect(R, DefaultContentColor());
}

// Only a real colour fills: a blank element's clDefault would paint with
// whatever brush the canvas holds.
void TPainter::DrawWindowContent(TcxCanvas* ACanvas, const TRect& ARect) {
  TdxSkinElement* Content = NV_INFO->FormContent;
  if (Content && cxColorIsValid(Content->Color()))
    ACanvas->FillRect(ARect, Content->Color());
  else
    inherited::DrawWindowContent(ACanvas, ARect);
}

void TPainter::DrawGaugeControlBackground(TcxCanvas* ACanvas, const TRect& ARect, bool ATransparent,
                                          TColor /*ABackgroundColor*/) {
  // The background comes from the skin getter and not from the caller, whose colour parameter is
  // unused, while the transparency flag is passed on.
  DrawBackground(ACanvas, ARect, ATransparent, GaugeControlBackgroundColor(), nullptr);
}

#undef NV_INFO
#undef NV_INHERITED

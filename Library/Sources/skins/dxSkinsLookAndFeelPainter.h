// The painter of skinned look and feels: one instance per registered skin,
// owned by the painters manager. It loads its skin from the program's
// resources on the first drawing, colour or metric call (never when it is
// registered), answers from the skin index and falls back to the Office 2003
// painter wherever the index holds nothing. A skin that fails to load raises
// nothing: the painter keeps the error text and falls back in every call.
// The drawing families live in their own sources; this unit holds the
// object, its life cycle, the shared helpers and the default colours.
#pragma once

#include "cxLookAndFeelPaintersOffice11.h"
#include "dxSkinInfo.h"

#include <functional>

// Adds nothing to TdxSkinInfo but a type of its own. That type is the root of the class reference
// below, so whatever GetSkinInfoClass returns creates an index that fits FSkinInfo.
class TdxSkinLookAndFeelPainterInfo : public TdxSkinInfo {
  NV_CLASS(TdxSkinLookAndFeelPainterInfo, TdxSkinInfo)
};
using TdxSkinLookAndFeelPainterInfoClass = TClassRef<TdxSkinLookAndFeelPainterInfo>;

// FSkinInfo is null until the first call that needs the index, and then stays the same object
// until Destroy, so pointers into the index last as long as the painter. Callers that use a base
// pointer get the base's default arguments, because C++ takes defaults from the static type;
// defaults repeated in these overrides should therefore equal the base's. Sizes, offsets and
// drawing calls belong together: a layout measured with one painter should be drawn with the same
// one.
class TdxSkinLookAndFeelPainter : public TcxOffice11LookAndFeelPainter {
  NV_CLASS(TdxSkinLookAndFeelPainter, TcxOffice11LookAndFeelPainter)
 public:
  // Stores the resource's name and module; nothing is loaded.
  virtual void Create(const String& ASkinResName, NativeUInt ASkinResInstance);
  // Frees the index first and the base part after it. Pointers handed out by GetSkinInfo or
  // GetPainterData are invalid from then on.
  void Destroy() override;

  // New operations.
  virtual void DrawGroupCaption(TcxCanvas* ACanvas, const TRect& R, const TRect& ATextRect, TdxSkinElement* AElement,
                                TdxSkinIntegerProperty* ATextPadding, TdxSkinElementState AState);
  // A descendant overrides this to have GetSkinInfo create a richer index. It is asked once, when
  // the index is made, so a different answer later has no effect.
  virtual TdxSkinLookAndFeelPainterInfoClass GetSkinInfoClass();
  // Changes R in place, and only when the index sets EditButtonMergeBorders. Calling it twice on
  // one rectangle grows it twice, so start from the unadjusted bounds.
  virtual void EditButtonAdjustRect(TRect& R, TcxEditBtnPosition APosition);
  // Needs the index, so the first call may load the skin. A result of clDefault means that neither
  // the state nor the normal state has a valid colour, and the caller must choose one.
  virtual TColor BreadcrumbEditBordersColor(TdxBreadcrumbEditState AState);

  // Identity and details.
  TcxLookAndFeelStyle LookAndFeelStyle() override;
  // Asking for the name loads the skin, because the name is stored inside it. Listing many
  // painters by this name therefore loads all their skins; SkinResName costs nothing.
  String LookAndFeelName() override;
  // Sets AData to the index and returns true even when the skin failed to load, so a caller has to
  // test the index's Skin() before relying on it. The painter keeps ownership.
  bool GetPainterData(TObject*& AData) override;
  // Returns false and leaves ADetails as it was when there are no details, so the caller should
  // initialise the variable. It does not load the skin.
  bool GetPainterDetails(TdxSkinDetails*& ADetails) override;

  // The index, made and its skin loaded on the first call.
  TdxSkinLookAndFeelPainterInfo* GetSkinInfo();
  // May return null, for an empty resource name or a resource that is not found. The result
  // belongs to the painter or its skin and must not be freed by the caller.
  TdxSkinDetails* GetSkinDetails();
  // The result is four widths stored in a TRect, not a position: each side is the content offset
  // plus the border's Thin value. The element is used without a null test.
  TRect GetSkinElementBordersWidth(TdxSkinElement* AElement);
  // Returns false, with nothing painted, when AElement is null, and true after drawing. A caller
  // can thus try the skin first and use the inherited drawing when the answer is false.
  bool DrawSkinElement(TdxSkinElement* AElement, TcxCanvas* ACanvas, const TRect& R,
                       TdxSkinElementState AState = esNormal, Integer AImageIndex = 0);
  // Accepts null, so an index entry that the skin left empty can be passed without a test of its
  // own. The property must exist and its value must be a valid colour.
  static bool IsColorPropertyAssigned(TdxSkinColor* AColor);
  // The fill colour and the text colour are tested by separate methods, because an element can
  // carry one without the other. A true answer here says nothing about the text colour.
  static bool IsSkinElementColorAssigned(TdxSkinElement* AElement);
  // Accepts null like the other tests. When it returns false, the element's TextColor must not be
  // used for drawing text.
  static bool IsSkinElementTextColorAssigned(TdxSkinElement* AElement);
  // Merges view flags that can be set together into one button state. An enabled item that is both
  // pressed and hovered gives cxbsPressed; one that has the focus alone gives cxbsHot, the same as
  // under the mouse.
  static TcxButtonState GalleryStateToButtonState(const TdxGalleryItemViewState& AState);

  // Diagnostics: whether the index exists, whether details were read, and
  // why the skin could not be loaded ("" when it loaded or was not tried).
  bool IsSkinInfoCreated() const { return FSkinInfo != nullptr; }
  // Tells about the separate cache alone. GetSkinInfo frees that cache when it tries a load, so
  // false can also mean that the details now come from the loaded skin.
  bool HasCachedDetails() const { return FLookAndFeelPainterDetailsCache != nullptr; }
  // Holds the exception's class name, a colon and its message. It is also empty when the resource
  // name is empty, since no load is tried then; check IsSkinInfoCreated to tell "not tried yet"
  // from "loaded".
  const String& SkinLoadError() const { return FSkinLoadError; }
  // The name as given to Create, available before anything is loaded. LookAndFeelName falls back
  // to it when there is no skin.
  const String& SkinResName() const { return FSkinResName; }

  // Default colours.
  TColor DefaultContentColor() override;
  TColor DefaultContentEvenColor() override;
  TColor DefaultContentOddColor() override;
  TColor DefaultContentTextColor() override;
  // The background and the text colour of an editor are asked for separately but with the same
  // AKind. Pass the same value to both, or text may be drawn in the colour of another state.
  TColor DefaultEditorBackgroundColorEx(TcxEditStateColorKind AKind) override;
  TColor DefaultEditorTextColorEx(TcxEditStateColorKind AKind) override;
  TColor DefaultFilterBoxTextColor() override;
  TColor DefaultFixedSeparatorColor() override;
  TColor DefaultFooterColor() override;
  TColor DefaultFooterTextColor() override;
  TColor DefaultGridDetailsSiteColor() override;
  TColor DefaultGridLineColor() override;
  TColor DefaultGroupByBoxTextColor() override;
  TColor DefaultGroupColor() override;
  TColor DefaultGroupTextColor() override;
  TColor DefaultHeaderBackgroundColor() override;
  TColor DefaultHeaderBackgroundTextColor() override;
  TColor DefaultHeaderColor() override;
  TColor DefaultHeaderTextColor() override;
  TColor DefaultHyperlinkTextColor() override;
  TColor DefaultInactiveColor() override;
  TColor DefaultInactiveTextColor() override;
  TColor DefaultPreviewTextColor() override;
  TColor DefaultRecordSeparatorColor() override;
  TColor DefaultSizeGripAreaColor() override;
  TColor DefaultTreeListGridLineColor() override;
  TColor DefaultTreeListTreeLineColor() override;
  TColor DefaultVGridBandLineColor() override;
  TColor DefaultVGridCategoryColor() override;
  TColor DefaultVGridCategoryTextColor() override;
  TColor DefaultVGridHeaderColor() override;
  TColor DefaultVGridHeaderTextColor() override;
  TColor DefaultVGridLineColor() override;
  TColor DefaultDateNavigatorHeaderColor() override;
  // The answer depends on AIsHighlight, so a cached colour is valid for one value of the flag.
  TColor DefaultDateNavigatorHeaderTextColor(bool AIsHighlight) override;
  TColor DefaultDateNavigatorHolydayTextColor() override;
  TColor DefaultDateNavigatorInactiveTextColor() override;
  TColor DefaultDateNavigatorSelectionColor() override;
  TColor DefaultDateNavigatorSelectionTextColor() override;
  TColor DefaultDateNavigatorSeparator1Color() override;
  TColor DefaultDateNavigatorSeparator2Color() override;
  TColor DefaultDateNavigatorTextColor() override;
  TColor DefaultDateNavigatorTodayFrameColor() override;
  TColor DefaultDateNavigatorTodayTextColor() override;
  TColor DefaultSchedulerBackgroundColor() override;
  TColor DefaultSchedulerBorderColor() override;
  // Unlike the other scheduler colours, this one takes a resource index. A view that shows several
  // resources should ask once per resource and not reuse a single answer.
  TColor DefaultSchedulerContentColor(Integer AResourceIndex) override;
  TColor DefaultSchedulerControlColor() override;
  // All-day events are told apart by the flag, so ask again when an event changes between the two
  // kinds.
  TColor DefaultSchedulerEventColor(bool AIsAllDayEvent) override;
  TColor DefaultSchedulerNavigatorColor() override;
  TColor DefaultSchedulerTimeRulerColor() override;
  TColor DefaultSchedulerTimeRulerTextColor() override;
  TColor DefaultSchedulerViewContentColor() override;
  TColor DefaultSchedulerViewSelectedTextColor() override;
  TColor DefaultSchedulerViewTextColor() override;
  // Working and other time are asked for separately; a year view needs both answers.
  TColor DefaultSchedulerYearViewUnusedContentColor(bool AIsWorkTime) override;
  TColor DefaultSelectionColor() override;
  TColor DefaultSelectionTextColor() override;
  TColor DefaultSeparatorColor() override;
  TColor DefaultTabTextColor() override;
  TColor DefaultTimeGridMajorScaleTextColor() override;
  TColor DefaultTimeGridMinorScaleTextColor() override;
  TColor DefaultChartHistogramPlotColor() override;
  // Depends on the caption position as well as the button state, so both belong in the key of a
  // cached colour. The content text colour below depends on the state alone.
  TColor DefaultLayoutViewCaptionTextColor(TcxGroupBoxCaptionPosition ACaptionPosition,
                                           TcxButtonState AState) override;
  TColor DefaultLayoutViewContentTextColor(TcxButtonState AState) override;
  // The selected and the unselected category each have a fill here and a text colour in the next
  // method. Use the same ASelected for both to keep the pair readable.
  TColor DefaultGridOptionsTreeViewCategoryColor(bool ASelected) override;
  TColor DefaultGridOptionsTreeViewCategoryTextColor(bool ASelected) override;
  TColor LayoutControlEmptyAreaColor() override;
  TColor GetCustomizationFormListBackgroundColor() override;
  TColor GetWindowContentTextColor() override;
  TColor PanelTextColor() override;
  TColor GetContainerBorderColor(bool AIsHighlightBorder) override;
  TColor SpreadSheetContentColor() override;
  TColor SpreadSheetContentTextColor() override;
  TColor SpreadSheetFrozenPaneSeparatorColor() override;
  TColor SpreadSheetSelectionColor() override;
  TColor GridGroupRowStyleOffice11ContentColor(bool AHasData) override;
  TColor GridGroupRowStyleOffice11SeparatorColor() override;
  TColor GridGroupRowStyleOffice11TextColor() override;
  TColor PivotGridHeadersAreaColor() override;
  TColor PivotGridHeadersAreaTextColor() override;
  TColor GaugeControlBackgroundColor() override;
  TColor TrackBarTicksColor(bool AText) override;
  // Calculator keys are coloured by kind, not by state, so hover and press do not reach this
  // method.
  TColor CalcEditButtonTextColor(TcxCalcButtonKind AButtonKind) override;

  // Push buttons (dxSkinsLookAndFeelPainterButtons.cpp).
  void DrawButton(TcxCanvas* ACanvas, const TRect& R, const String& ACaption, TcxButtonState AState, bool ADrawBorder,
                  TColor AColor = clDefault, TColor ATextColor = clDefault, bool AWordWrap = false,
                  bool AIsToolButton = false, TcxButtonPart APart = cxbpButton) override;
  // Takes a state because borders may differ between states. Layout code that omits it gets the
  // size for cxbsNormal.
  Integer ButtonBorderSize(TcxButtonState AState = cxbsNormal) override;
  // ADefaultColor is the caller's own choice of colour. Left at clDefault it carries no choice, so
  // pass a real colour where clDefault cannot be drawn.
  TColor ButtonSymbolColor(TcxButtonState AState, TColor ADefaultColor = clDefault) override;
  TColor ButtonDescriptionTextColor(TcxButtonState AState, TColor ADefaultColor = clDefault) override;
  Integer GetDropDownButtonRightPartSize() override;
  // The simple form: it knows open or closed, but no button state and no rotation.
  // DrawExpandButtonEx takes both.
  void DrawExpandButton(TcxCanvas* ACanvas, const TRect& R, bool AExpanded, TColor AColor = clDefault) override;
  Integer ExpandButtonSize() override;
  void DrawSmallButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) override;
  void DrawSmallCloseButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) override;
  void DrawBackButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) override;
  // Returns the size to reserve for DrawBackButton, which draws into the rectangle it is given.
  // The zoom buttons below pair a size method with a drawing method in the same way.
  TSize GetBackButtonSize() override;
  void DrawZoomInButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) override;
  void DrawZoomOutButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) override;
  TSize GetZoomInButtonSize() override;
  TSize GetZoomOutButtonSize() override;
  void DrawSmallExpandButton(TcxCanvas* ACanvas, const TRect& R, bool AExpanded, TColor ABorderColor,
                             TColor AColor = clDefault) override;
  void DrawSliderButton(TcxCanvas* ACanvas, const TRect& ARect, TcxArrowDirection ADirection,
                        TcxButtonState AState) override;
  // The direction is an argument here as in DrawSliderButton, so measure with the direction that
  // will be drawn: buttons for different directions need not be the same size.
  TSize SliderButtonSize(TcxArrowDirection ADirection) override;
  void DrawNavigatorButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState, TColor ABackgroundColor) override;
  // DrawRadioButton receives a point instead of a rectangle, so this size is what a caller has for
  // reserving the space and for repainting it.
  TSize RadioButtonSize() override;
  void DrawExpandButtonEx(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState, bool AExpanded,
                          TcxRotationAngle ARotationAngle = ra0) override;
  TSize DoGetSmallCloseButtonSize() override;
  void DrawImageZoomInButton(TcxCanvas* ACanvas, const TRect& ARect, TcxButtonState AState) override;
  void DrawImageZoomOutButton(TcxCanvas* ACanvas, const TRect& ARect, TcxButtonState AState) override;
  TSize GetImageZoomInButtonSize() override;
  TSize GetImageZoomOutButtonSize() override;
  using inherited::DrawCheckButton;
  // Declaring this overload alone would hide the base's other DrawCheckButton overloads, because
  // C++ name lookup stops at the first class that has the name. The using line above keeps them
  // callable through this class.
  void DrawCheckButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState,
                       TcxCheckBoxState ACheckState) override;
  TSize CheckButtonSize() override;
  void DrawRadioButton(TcxCanvas* ACanvas, Integer X, Integer Y, TcxButtonState AButtonState, bool AChecked,
                       bool AFocused, TColor ABrushColor, bool AIsDesigning = false) override;
  // The switch is painted in two calls, this one for the state and DrawToggleSwitchThumb for the
  // thumb. Draw the thumb second, or the state part may cover it.
  void DrawToggleSwitchState(TcxCanvas* ACanvas, const TRect& ABounds, TcxButtonState AState, bool AChecked) override;
  void DrawToggleSwitchThumb(TcxCanvas* ACanvas, const TRect& ABounds, TcxButtonState AState) override;
  // A share in percent, not pixels, so it has to be scaled by the width of the switch before it is
  // used for a rectangle.
  Integer GetToggleSwitchThumbPercentsWidth() override;
  void DrawNavigatorBorder(TcxCanvas* ACanvas, const TRect& R, bool ASelected) override;
  void DrawNavigatorButtonGlyph(TcxCanvas* ACanvas, TCustomImageList* AImageList, TImageIndex AImageIndex,
                                const TRect& AGlyphRect, bool AEnabled, bool AUserGlyphs) override;
  bool NavigatorBorderOverlap() override;
  TRect NavigatorButtonGlyphPadding() override;
  TSize NavigatorButtonGlyphSize() override;
  // An offset to add to the glyph's position while the button is pressed. It is a point with an X
  // and a Y shift, not a size.
  TPoint NavigatorButtonPressedGlyphOffset() override;
  TColor NavigatorButtonTextColor(TcxButtonState AState) override;
  // The caption's rectangle inside a button element drawn over R.
  TRect ButtonTextRect(TdxSkinElement* AElement, const TRect& R, TcxButtonState AState);

  // Edit and container borders, edit buttons, the drop-down list box, the
  // breadcrumb edit and the clock (dxSkinsLookAndFeelPainterEdits.cpp).
  void DrawBorder(TcxCanvas* ACanvas, const TRect& R) override;
  // Style, width and colour come from the caller, and ABorders limits the sides. Leaving ABorders
  // out asks for all four; a control joined to a neighbour has to name its sides.
  void DrawContainerBorder(TcxCanvas* ACanvas, const TRect& R, TcxContainerBorderStyle AStyle, Integer AWidth,
                           TColor AColor, TcxBorders ABorders = cxBordersAll) override;
  Integer GetContainerBorderWidth(TcxContainerBorderStyle ABorderStyle) override;
  // R is a non-const reference, so the caller's rectangle can change during the call. Pass a copy
  // when the original bounds are needed afterwards.
  void DrawEditPopupWindowBorder(TcxCanvas* ACanvas, TRect& R, TcxEditPopupBorderStyle ABorderStyle,
                                 bool AClientEdge) override;
  Integer GetEditPopupWindowBorderWidth(TcxEditPopupBorderStyle AStyle) override;
  Integer GetEditPopupWindowClientEdgeWidth(TcxEditPopupBorderStyle AStyle) override;
  // The button and its glyph are separate calls with the same arguments. Give both the same
  // rectangle, kind, state and position, or the glyph may not match the button beneath it.
  void DrawEditorButton(TcxCanvas* ACanvas, const TRect& ARect, TcxEditBtnKind AButtonKind, TcxButtonState AState,
                        TcxEditBtnPosition APosition = cxbpRight) override;
  // Call it after DrawEditorButton for the same button, since a body painted later would cover the
  // glyph.
  void DrawEditorButtonGlyph(TcxCanvas* ACanvas, const TRect& ARect, TcxEditBtnKind AButtonKind,
                             TcxButtonState AState, TcxEditBtnPosition APosition = cxbpRight) override;
  TSize EditButtonSize() override;
  TColor EditButtonTextColor() override;
  Integer EditButtonTextOffset() override;
  Integer DropDownListBoxBordersSize() override;
  TRect DropDownListBoxItemTextOffsets() override;
  TRect DropDownListBoxItemImageOffsets() override;
  TColor DropDownListBoxItemTextColor(bool ASelected) override;
  Integer DropDownListBoxSeparatorSize() override;
  // AHasBorders tells whether the rectangle includes a border. DropDownListBoxBordersSize gives
  // the width to leave for it when placing the items.
  void DrawDropDownListBoxBackground(TcxCanvas* ACanvas, const TRect& ARect, bool AHasBorders) override;
  void DrawDropDownListBoxGutterBackground(TcxCanvas* ACanvas, const TRect& ARect) override;
  // The item and its gutter arrive as two rectangles, as they do in DrawDropDownListBoxSeparator.
  // Compute them once and use them for both, so that the gutter edge stays in line from row to
  // row.
  void DrawDropDownListBoxSelection(TcxCanvas* ACanvas, const TRect& ARect, const TRect& AGutterRect) override;
  void DrawDropDownListBoxSeparator(TcxCanvas* ACanvas, const TRect& ARect, const TRect& AGutterRect) override;
  // The edit as a whole uses TdxBreadcrumbEditState, while its buttons and nodes use
  // TdxBreadcrumbEditButtonState. The two enums are different types, so their ordinals must not be
  // exchanged by a cast.
  TColor BreadcrumbEditBackgroundColor(TdxBreadcrumbEditState AState) override;
  void DrawBreadcrumbEditBorders(TcxCanvas* ACanvas, const TRect& ARect, TcxBorders ABorders,
                                 TdxBreadcrumbEditState AState) override;
  Integer BreadcrumbEditButtonAreaSeparatorSize() override;
  Integer BreadcrumbEditDropDownButtonOriginalWidth() override;
  TRect BreadcrumbEditNodeTextOffsets() override;
  TRect BreadcrumbEditProgressChunkPadding() override;
  // Measures the overlay, which is a separate picture from the progress chunk. Its size does not
  // depend on how far the chunk has grown, as no argument carries the progress.
  TSize BreadcrumbEditProgressChunkOverlaySize() override;
  // AIsFirst and AIsLast must be the values passed to DrawBreadcrumbEditButton, since the end
  // buttons may have other margins than the middle ones. A button that stands alone is both first
  // and last.
  TRect BreadcrumbEditButtonContentOffsets(bool AIsFirst, bool AIsLast) override;
  bool BreadcrumbEditIsFadingSupports() override;
  TColor BreadcrumbEditNodeTextColor(TdxBreadcrumbEditButtonState AState) override;
  // AState is a button state, the type that BreadcrumbButtonStateToElementState turns into an
  // element state. The edit's own state does not fit here.
  void DrawBreadcrumbEditButton(TcxCanvas* ACanvas, const TRect& ARect, TdxBreadcrumbEditButtonState AState,
                                bool AIsFirst, bool AIsLast) override;
  void DrawBreadcrumbEditButtonAreaSeparator(TcxCanvas* ACanvas, const TRect& ARect,
                                             TdxBreadcrumbEditState AState) override;
  void DrawBreadcrumbEditDropDownButton(TcxCanvas* ACanvas, const TRect& ARect, TdxBreadcrumbEditButtonState AState,
                                        bool AIsInEditor) override;
  // Draws the glyph apart from the button, with the same rectangle, state and AIsInEditor as
  // DrawBreadcrumbEditDropDownButton. The button goes first, so that it does not cover the glyph.
  void DrawBreadcrumbEditDropDownButtonGlyph(TcxCanvas* ACanvas, const TRect& ARect,
                                             TdxBreadcrumbEditButtonState AState, bool AIsInEditor) override;
  void DrawBreadcrumbEditNode(TcxCanvas* ACanvas, const TRect& R, TdxBreadcrumbEditButtonState AState,
                              bool AHasDelimiter) override;
  void DrawBreadcrumbEditNodeDelimiter(TcxCanvas* ACanvas, const TRect& R,
                                       TdxBreadcrumbEditButtonState AState) override;
  void DrawBreadcrumbEditNodeDelimiterGlyph(TcxCanvas* ACanvas, const TRect& R,
                                            TdxBreadcrumbEditButtonState AState) override;
  void DrawBreadcrumbEditNodeMoreButtonGlyph(TcxCanvas* ACanvas, const TRect& R,
                                             TdxBreadcrumbEditButtonState AState) override;
  void DrawBreadcrumbEditProgressChunk(TcxCanvas* ACanvas, const TRect& R) override;
  // Goes on top of the progress chunk, so it follows DrawBreadcrumbEditProgressChunk. Clip it to
  // the chunk's area when the overlay may reach beyond it.
  void DrawBreadcrumbEditProgressChunkOverlay(TcxCanvas* ACanvas, const TRect& R) override;
  TSize ClockSize() override;
  void DrawClock(TcxCanvas* ACanvas, const TRect& ARect, TDateTime ADateTime, TColor ABackgroundColor) override;

  // Scroll bars, size grips, splitters, track bars, progress bars and bevels
  // (dxSkinsLookAndFeelPainterBars.cpp).
  void DrawScrollBarPart(TcxCanvas* ACanvas, bool AHorizontal, const TRect& R, TcxScrollBarPart APart,
                         TcxButtonState AState) override;
  // The orientation flag comes last here but second in DrawScrollBarPart. Use the same orientation
  // for the background and the parts of one bar.
  void DrawScrollBarBackground(TcxCanvas* ACanvas, const TRect& R, bool AHorizontal) override;
  // Takes AVertical, the reverse of the AHorizontal flag of the two methods above. For a
  // horizontal bar pass true to DrawScrollBarPart and false here; one variable passed to both
  // measures the wrong direction.
  Integer ScrollBarMinimalThumbSize(bool AVertical) override;
  void DrawScrollBarSplitter(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) override;
  TSize SizeGripSize() override;
  void DoDrawSizeGrip(TcxCanvas* ACanvas, const TRect& ARect) override;
  void DrawSplitter(TcxCanvas* ACanvas, const TRect& ARect, bool AHighlighted, bool AClicked,
                    bool AHorizontal) override;
  // Uses AHorizontal in the same sense as DrawSplitter, so the same value can be passed to both.
  TSize GetSplitterSize(bool AHorizontal) override;
  // ASelection has a meaning when AShowSelection is true. The flag is separate because a rectangle
  // alone cannot tell "no selection wanted" from an empty range.
  void DrawTrackBarTrack(TcxCanvas* ACanvas, const TRect& ARect, const TRect& ASelection, bool AShowSelection,
                         bool AEnabled, bool AHorizontal, TColor ATrackColor = clDefault) override;
  void DrawTrackBarThumb(TcxCanvas* ACanvas, const TRect& ARect, TcxButtonState AState, bool AHorizontal,
                         TcxTrackBarTicksAlign ATicks, TColor AThumbColor = clDefault) override;
  // Depends on the orientation, while TrackBarTrackSize below takes no argument and gives one size
  // for both. The flag must match the one passed to DrawTrackBarThumb.
  TSize TrackBarThumbSize(bool AHorizontal) override;
  Integer TrackBarTrackSize() override;
  // Progress bars are described by AVertical, track bars by AHorizontal. Code shared by the two
  // kinds of bar has to invert the flag.
  void DrawProgressBarBorder(TcxCanvas* ACanvas, const TRect& ARect, bool AVertical) override;
  void DrawProgressBarChunk(TcxCanvas* ACanvas, const TRect& ARect, bool AVertical) override;
  // Four border widths stored in a TRect, to be taken off the bar's bounds before
  // DrawProgressBarChunk is given its rectangle. They are not coordinates.
  TRect ProgressBarBorderSize(bool AVertical) override;
  // The text may cross the edge between the filled and the empty part. Drawing it twice, with a
  // clip for either area and the colour for that area, keeps both halves legible.
  TColor ProgressBarTextColorEx(bool AIsFilledArea) override;
  // Hands back two colours through references, so both variables have to exist before the call.
  // Their order matters to a caller that draws one edge light and the other dark.
  void GetBevelShapeColors(TColor& AColor1, TColor& AColor2) override;
  // The minimum depends on the shape, so ask again when the shape of the bevel changes.
  TSize GetBevelMinimalShapeSize(TdxBevelShape AShape) override;

  // Label lines, separators, group boxes and panels
  // (dxSkinsLookAndFeelPainterGroupBoxes.cpp).
  void DrawLabelLine(TcxCanvas* ACanvas, const TRect& R, TColor AOuterColor, TColor AInnerColor,
                     bool AIsVertical) override;
  // Takes no orientation, although DrawLabelLine has one. For a vertical line the value has to
  // serve as its width.
  Integer LabelLineHeight() override;
  Integer SeparatorSize() override;
  void DoDrawSeparator(TcxCanvas* ACanvas, const TRect& R, bool AIsVertical) override;
  // Returns four widths. They depend on whether there is a caption and on which side it stands, so
  // moving or removing the caption requires a new layout of the content.
  TRect GroupBoxBorderSize(bool ACaption, TcxGroupBoxCaptionPosition ACaptionPosition) override;
  Integer GroupBoxCaptionTailSize(TcxGroupBoxCaptionPosition ACaptionPosition) override;
  TColor GroupBoxTextColor(bool AEnabled, TcxGroupBoxCaptionPosition ACaptionPosition) override;
  bool IsGroupBoxCaptionTextDrawnOverBorder(TcxGroupBoxCaptionPosition ACaptionPosition) override;
  // Asked separately for the caption and the content, because one can be see-through while the
  // other is not. Where the answer is true, the area behind has to be painted before the group
  // box.
  bool IsGroupBoxTransparent(bool AIsCaption, TcxGroupBoxCaptionPosition ACaptionPosition) override;
  // The whole caption and its text area are separate rectangles. A fill behind the text, as
  // DrawGroupCaption paints it, has to follow the text and not the full caption.
  void DrawGroupBoxCaption(TcxCanvas* ACanvas, const TRect& ACaptionRect, const TRect& ATextRect,
                           TcxGroupBoxCaptionPosition ACaptionPosition) override;
  void DrawGroupBoxContent(TcxCanvas* ACanvas, const TRect& ABorderRect, TcxGroupBoxCaptionPosition ACaptionPosition,
                           TcxBorders ABorders = cxBordersAll) override;
  // Has AEnabled, which DrawGroupBoxContent lacks, and the same default of all sides. A caller
  // that joins boxes has to pass its own ABorders to both.
  void DrawGroupBoxFrame(TcxCanvas* ACanvas, const TRect& R, bool AEnabled,
                         TcxGroupBoxCaptionPosition ACaptionPosition, TcxBorders ABorders = cxBordersAll) override;
  void DrawGroupBoxBackground(TcxCanvas* ACanvas, const TRect& ABounds, const TRect& ARect) override;
  void DrawPanelContent(TcxCanvas* ACanvas, const TRect& ABorderRect, bool ABorder) override;
  void DrawPanelBorders(TcxCanvas* ACanvas, const TRect& ABorderRect) override;
  void DrawGroupBoxExpandButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState, bool AExpanded,
                                TcxRotationAngle ARotationAngle = ra0) override;
  // Headers, footers, grid areas and the layout view (same source).
  void DrawHeader(TcxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds, TcxNeighbors ANeighbors,
                  TcxBorders ABorders, TcxButtonState AState, TAlignment AAlignmentHorz,
                  TcxAlignmentVert AAlignmentVert, bool AMultiLine, bool AShowEndEllipsis, const String& AText,
                  TFont* AFont, TColor ATextColor, TColor ABkColor,
                  const TcxDrawBackgroundEvent& AOnDrawBackground = nullptr, bool AIsLast = false,
                  bool AIsGroup = false) override;
  // Has the background event of DrawHeader but not its AIsLast and AIsGroup flags, so it cannot be
  // told that a header is the last one or a group's.
  void DrawHeaderEx(TcxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds, TcxNeighbors ANeighbors,
                    TcxBorders ABorders, TcxButtonState AState, TAlignment AAlignmentHorz,
                    TcxAlignmentVert AAlignmentVert, bool AMultiLine, bool AShowEndEllipsis, const String& AText,
                    TFont* AFont, TColor ATextColor, TColor ABkColor,
                    const TcxDrawBackgroundEvent& AOnDrawBackground = nullptr) override;
  // The variant without a background event: the caller cannot paint the background itself through
  // this call. The remaining arguments have the order used by DrawHeader.
  void DrawHeaderControlSection(TcxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds,
                                TcxNeighbors ANeighbors, TcxBorders ABorders, TcxButtonState AState,
                                TAlignment AAlignmentHorz, TcxAlignmentVert AAlignmentVert, bool AMultiLine,
                                bool AShowEndEllipsis, const String& AText, TFont* AFont, TColor ATextColor,
                                TColor ABkColor) override;
  // Takes the same arguments as DrawHeader, with the event and both flags at the end. As the
  // signatures match, a call to the wrong one compiles without a warning.
  void DrawSpreadSheetHeader(TcxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds,
                             TcxNeighbors ANeighbors, TcxBorders ABorders, TcxButtonState AState,
                             TAlignment AAlignmentHorz, TcxAlignmentVert AAlignmentVert, bool AMultiLine,
                             bool AShowEndEllipsis, const String& AText, TFont* AFont, TColor ATextColor,
                             TColor ABkColor, const TcxDrawBackgroundEvent& AOnDrawBackground = nullptr,
                             bool AIsLast = false, bool AIsGroup = false) override;
  void DrawHeaderPressed(TcxCanvas* ACanvas, const TRect& ABounds) override;
  // Derives the sides from the neighbours. The answer holds as long as the neighbours do, so
  // hiding or moving a column means asking again for the headers beside it.
  TcxBorders HeaderBorders(TcxNeighbors ANeighbors) override;
  // Tells the caller which order to paint in, and paints nothing itself. Ignoring it can let one
  // part of the header area cover another.
  bool HeaderDrawCellsFirst() override;
  void DrawHeaderSeparator(TcxCanvas* ACanvas, const TRect& ABounds, Integer AIndentSize, TColor AColor,
                           const TcxViewParams& AViewParams) override;
  void DrawSortingMark(TcxCanvas* ACanvas, const TRect& R, bool AAscendingSorting) override;
  void DrawSummarySortingMark(TcxCanvas* ACanvas, const TRect& R, bool AAscendingSorting) override;
  void DrawSummaryValueSortingMark(TcxCanvas* ACanvas, const TRect& R, bool AAscendingSorting) override;
  // A size returned as a TPoint, so X is the width and Y the height. The same holds for
  // SummaryValueSortingMarkSize and FilterCloseButtonSize, while FilterSmartTagSize returns a
  // TSize.
  TPoint SummarySortingMarkSize() override;
  TPoint SummaryValueSortingMarkSize() override;
  Integer GridBordersOverlapSize() override;
  bool GridDrawHeaderCellsFirst() override;
  // ATransparent, the colour and the bitmap arrive together, as they do in DrawFilterPanel. The
  // caller passes its whole background setting and leaves the choice between them to the painter.
  void DrawGroupByBox(TcxCanvas* ACanvas, const TRect& ARect, bool ATransparent, TColor ABackgroundColor,
                      TBitmap* ABackgroundBitmap) override;
  void DrawFilterPanel(TcxCanvas* ACanvas, const TRect& ARect, bool ATransparent, TColor ABackgroundColor,
                       TBitmap* ABackgroundBitmap) override;
  void DrawFilterDropDownButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState,
                                bool AIsFilterActive) override;
  void DrawFilterCloseButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) override;
  TPoint FilterCloseButtonSize() override;
  void DrawFilterSmartTag(TcxCanvas* ACanvas, const TRect& R, TcxFilterSmartTagState AState,
                          bool AIsFilterActive) override;
  TSize FilterSmartTagSize() override;
  void DrawIndicatorImage(TcxCanvas* ACanvas, const TRect& R, TcxIndicatorKind AKind) override;
  void DrawIndicatorCustomizationMark(TcxCanvas* ACanvas, const TRect& R, TColor AColor) override;
  // Has the same parameter list as DrawIndicatorItemEx, so the compiler will not notice when the
  // two are swapped.
  void DrawIndicatorItem(TcxCanvas* ACanvas, const TRect& R, TcxIndicatorKind AKind, TColor AColor,
                         const TcxDrawBackgroundEvent& AOnDrawBackground = nullptr) override;
  void DrawIndicatorItemEx(TcxCanvas* ACanvas, const TRect& R, TcxIndicatorKind AKind, TColor AColor,
                           const TcxDrawBackgroundEvent& AOnDrawBackground = nullptr) override;
  bool IndicatorDrawItemsFirst() override;
  void DrawFooterCellBorder(TcxCanvas* ACanvas, const TRect& R) override;
  // Receives no border setting. The frame is a separate call, DrawFooterCellBorder, and
  // FooterCellBorderSize gives the width that the content has to leave for it.
  void DrawFooterCellContent(TcxCanvas* ACanvas, const TRect& ABounds, TAlignment AAlignmentHorz,
                             TcxAlignmentVert AAlignmentVert, bool AMultiLine, const String& AText, TFont* AFont,
                             TColor ATextColor, TColor ABkColor,
                             const TcxDrawBackgroundEvent& AOnDrawBackground = nullptr) override;
  Integer FooterCellBorderSize() override;
  void DrawFooterContent(TcxCanvas* ACanvas, const TRect& ARect, const TcxViewParams& AViewParams) override;
  void DrawFooterBorderEx(TcxCanvas* ACanvas, const TRect& R, TcxBorders ABorders) override;
  bool FooterDrawCellsFirst() override;
  TColor FooterSeparatorColor() override;
  // ABorders defaults to the empty set, so omitting it asks for no sides.
  // LayoutViewDrawRecordContent defaults to all sides, which makes the short form of the two calls
  // mean opposite things.
  void LayoutViewDrawItem(TcxCanvas* ACanvas, const TRect& ABounds, TcxButtonState AState,
                          TcxBorders ABorders = {}) override;
  void LayoutViewDrawRecordCaption(TcxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextRect,
                                   TcxGroupBoxCaptionPosition APosition, TcxButtonState AState) override;
  void LayoutViewDrawRecordContent(TcxCanvas* ACanvas, const TRect& ABounds,
                                   TcxGroupBoxCaptionPosition ACaptionPosition, TcxButtonState AState,
                                   TcxBorders ABorders = cxBordersAll) override;
  void LayoutViewDrawRecordExpandButton(TcxCanvas* ACanvas, const TRect& ABounds, TcxButtonState AState,
                                        bool AExpanded) override;
  // Padding and spacing are asked for by the same kind of element but in separate calls; both are
  // four widths held in a TRect.
  TRect LayoutViewGetPadding(TcxLayoutElement AElement) override;
  TRect LayoutViewGetSpacing(TcxLayoutElement AElement) override;
  Integer LayoutViewRecordCaptionTailSize(TcxGroupBoxCaptionPosition ACaptionPosition) override;

  // Scheduler parts, calendar headers, galleries, alert windows, the map
  // control, hints and the print preview (dxSkinsLookAndFeelPainterOthers.cpp).
  void DrawSchedulerEventProgress(TcxCanvas* ACanvas, const TRect& ABounds, const TRect& AProgress,
                                  const TcxViewParams& AViewParams, bool ATransparent) override;
  // Offsets for the progress bar inside an event, returned as four widths. They have to be applied
  // before the bounds are given to DrawSchedulerEventProgress.
  TRect SchedulerEventProgressOffsets() override;
  void DrawSchedulerGroup(TcxCanvas* ACanvas, const TRect& R, TColor AColor) override;
  void DrawSchedulerGroupSeparator(TcxCanvas* ACanvas, const TRect& ABounds, TColor ABackgroundColor,
                                   const TcxDrawBackgroundEvent& AOnDrawBackground = nullptr) override;
  void DrawSchedulerMilestone(TcxCanvas* ACanvas, const TRect& R) override;
  void DrawSchedulerNavigatorButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) override;
  TColor SchedulerNavigationButtonTextColor(bool AIsNextButton, TcxButtonState AState,
                                            TColor ADefaultColor = clDefault) override;
  // Returns three results through references. AHasTextArea is to be read before room is made for a
  // text, and AIsNextButton must match the button that will be drawn.
  void SchedulerNavigationButtonSizes(bool AIsNextButton, TRect& ABorders, TSize& AArrowSize,
                                      bool& AHasTextArea) override;
  // Takes the text sizes of both buttons, even though it computes one of them, so the two can be
  // laid out alike. ABounds is a non-const reference as well and may come back changed; keep a
  // copy if the original is needed.
  void CalculateSchedulerNavigationButtonRects(bool AIsNextButton, bool ACollapsed, const TSize& APrevButtonTextSize,
                                               const TSize& ANextButtonTextSize, TRect& ABounds, TRect& ATextRect,
                                               TRect& AArrowRect) override;
  void DrawMonthHeader(TcxCanvas* ACanvas, const TRect& ABounds, const String& AText, TcxNeighbors ANeighbors,
                       const TcxViewParams& AViewParams, TcxArrowDirections AArrows, Integer ASideWidth,
                       const TcxDrawBackgroundEvent& AOnDrawBackground = nullptr) override;
  // R is a non-const reference here, unlike in DrawMonthHeader, so the caller should expect that
  // its rectangle can change and use the value after the call for what follows.
  void DrawDateNavigatorDateHeader(TcxCanvas* ACanvas, TRect& R) override;
  void DrawGalleryBackground(TcxCanvas* ACanvas, const TRect& ABounds) override;
  void DrawGalleryGroupHeader(TcxCanvas* ACanvas, const TRect& ABounds) override;
  void DrawGalleryItemImageFrame(TcxCanvas* ACanvas, const TRect& R) override;
  void DrawGalleryItemSelection(TcxCanvas* ACanvas, const TRect& R, const TdxGalleryItemViewState& AViewState) override;
  // Settles the order of the selection and the rest of an item. When it is true the selection goes
  // first, beneath the image and the text; otherwise it is drawn over them.
  bool DrawGalleryItemSelectionFirst() override;
  TRect GetGalleryGroupHeaderContentOffsets() override;
  TColor GetGalleryGroupTextColor() override;
  // Takes the full view state, which GalleryStateToButtonState can reduce to one button state.
  // Caption and description are separate methods, so pass both the same state.
  TColor GetGalleryItemCaptionTextColor(const TdxGalleryItemViewState& AState) override;
  TColor GetGalleryItemDescriptionTextColor(const TdxGalleryItemViewState& AState) override;
  TColor GetColorGalleryGlyphFrameColor() override;
  // The offsets depend on the kind of button, and DrawAlertWindowButton takes the same AKind. Use
  // one value for layout and drawing.
  TRect AlertWindowButtonContentOffsets(TdxAlertWindowButtonKind AKind) override;
  TRect AlertWindowContentOffsets() override;
  Integer AlertWindowCornerRadius() override;
  TColor AlertWindowTextColor() override;
  TColor AlertWindowNavigationPanelTextColor() override;
  void DrawAlertWindowBackground(TcxCanvas* ACanvas, const TRect& ABounds) override;
  void DrawAlertWindowNavigationPanel(TcxCanvas* ACanvas, const TRect& ABounds) override;
  // ADown is separate from AState because a button can stay down while the mouse is elsewhere. It
  // defaults to false, so a button that stays down has to pass it.
  void DrawAlertWindowButton(TcxCanvas* ACanvas, const TRect& ABounds, TcxButtonState AState,
                             TdxAlertWindowButtonKind AKind, bool ADown = false) override;
  TColor MapControlBackgroundColor() override;
  // TdxAlphaColor carries its own alpha, while MapControlBackgroundColor above returns a plain
  // TColor. The two are laid out differently, so convert between them and do not cast.
  TdxAlphaColor MapControlPanelBackColor() override;
  TdxAlphaColor MapControlPanelHotTrackedTextColor() override;
  TdxAlphaColor MapControlPanelPressedTextColor() override;
  TdxAlphaColor MapControlPanelTextColor() override;
  TSize MapControlGetMapPushpinSize() override;
  // A point within the pushpin at which its text starts. It belongs to the size from
  // MapControlGetMapPushpinSize, so scale both by the same factor.
  TPoint MapControlGetMapPushpinTextOrigin() override;
  TRect MapControlMapCustomElementSelectionOffset() override;
  TdxAlphaColor MapControlMapCustomElementTextColor() override;
  TdxAlphaColor MapControlMapCustomElementTextGlowColor() override;
  TdxAlphaColor MapControlMapPushpinTextColor() override;
  TdxAlphaColor MapControlMapPushpinTextGlowColor() override;
  TdxAlphaColor MapControlSelectedRegionBackgroundColor() override;
  TdxAlphaColor MapControlSelectedRegionBorderColor() override;
  // Shapes have three sets of values, plain, highlighted and selected, and each set has a fill
  // colour, a border colour and a border width. Take all three values from the same set when a
  // shape changes state.
  TdxAlphaColor MapControlShapeColor() override;
  TdxAlphaColor MapControlShapeBorderColor() override;
  Integer MapControlShapeBorderWidth() override;
  TdxAlphaColor MapControlShapeHighlightedColor() override;
  TdxAlphaColor MapControlShapeBorderHighlightedColor() override;
  // The width can differ from that of the plain border, so a repaint on highlighting has to cover
  // the wider of the two outlines.
  Integer MapControlShapeBorderHighlightedWidth() override;
  TdxAlphaColor MapControlShapeSelectedColor() override;
  TdxAlphaColor MapControlShapeBorderSelectedColor() override;
  Integer MapControlShapeBorderSelectedWidth() override;
  void DrawMapCustomElementBackground(TcxCanvas* ACanvas, const TRect& ARect,
                                      TdxMapControlElementState AState) override;
  void DrawMapPushpin(TcxCanvas* ACanvas, const TRect& ARect, TdxMapControlElementState AState) override;
  TColor GetHintBorderColor() override;
  void DrawHintBackground(TcxCanvas* ACanvas, const TRect& ARect, TColor AColor = clDefault) override;
  void ScreenTipDrawBackground(TcxCanvas* ACanvas, const TRect& ARect) override;
  void ScreenTipDrawFooterLine(TcxCanvas* ACanvas, const TRect& ARect) override;
  // The height to reserve for DrawScreenTipFooterLine's counterpart, ScreenTipDrawFooterLine, when
  // the tip is measured.
  Integer ScreenTipGetFooterLineSize() override;
  TColor ScreenTipGetTitleTextColor() override;
  TColor ScreenTipGetDescriptionTextColor() override;
  TRect PrintPreviewPageBordersWidth() override;
  void DrawPrintPreviewBackground(TcxCanvas* ACanvas, const TRect& R) override;
  // The page border and the content have rectangles of their own. ADrawContent lets a caller ask
  // for the frame alone, for example when the content is already on the canvas.
  void DrawPrintPreviewPageBackground(TcxCanvas* ACanvas, const TRect& ABorderRect, const TRect& AContentRect,
                                      bool ASelected, bool ADrawContent) override;

  // Fills with one of those colours.
  void DrawLayoutControlBackground(TcxCanvas* ACanvas, const TRect& R) override;
  // Receives the caller's colour, in contrast to DrawLayoutControlBackground and
  // DrawWindowContent, which get nothing but a canvas and a rectangle.
  void DrawScrollBoxBackground(TcxCanvas* ACanvas, const TRect& R, TColor AColor) override;
  void DrawWindowContent(TcxCanvas* ACanvas, const TRect& ARect) override;
  void DrawGaugeControlBackground(TcxCanvas* ACanvas, const TRect& ARect, bool ATransparent,
                                  TColor ABackgroundColor) override;

 protected:
  // The header and footer text: the skin element is the background.
  void DrawContent(TcxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds, Integer AState,
                   TAlignment AAlignmentHorz, TcxAlignmentVert AAlignmentVert, bool AMultiLine, bool AShowEndEllipsis,
                   const String& AText, TFont* AFont, TColor ATextColor, TColor ABkColor,
                   const TcxDrawBackgroundEvent& AOnDrawBackground = nullptr, bool AIsFooter = false) override;
  // AArrowRect is the arrow rectangle that CalculateSchedulerNavigationButtonRects returns. It has
  // to be calculated for the same AIsNextButton, because the arrow's place depends on the button.
  void DrawSchedulerNavigationButtonContent(TcxCanvas* ACanvas, const TRect& ARect, const TRect& AArrowRect,
                                            bool AIsNextButton, TcxButtonState AState) override;
  // Runs ADraw with the canvas's clip region saved and restored around it.
  TdxSkinDetails* CreateLookAndFeelPainterDetails() override;
  // Prefers the details of a loaded skin and uses the inherited way otherwise. It must not call
  // GetSkinInfo, or reading the details would load the whole skin.
  TdxSkinDetails* GetLookAndFeelPainterDetails() override;

 private:
  using TBreadcrumbEditColors = std::array<TdxSkinColor*, dxbcsDisabled + 1>;
  // The state's colour when valid, else the normal state's, else clDefault.
  static TColor BreadcrumbEditStateColor(const TBreadcrumbEditColors& AColors, TdxBreadcrumbEditState AState);
  // Chooses the element by button kind. A result that may be null can go straight to
  // DrawSkinElement, which then returns false, but not to GetSkinElementBordersWidth.
  TdxSkinElement* EditButtonElement(TcxEditBtnKind AButtonKind);
  TdxSkinElement* AlertWindowButtonElement(TdxAlertWindowButtonKind AKind);
  // Depends on the position as well as the element, since EditButtonAdjustRect moves a different
  // side for cxbpRight than for the other positions.
  TRect EditButtonGlyphRect(TdxSkinElement* AElement, const TRect& R, TcxEditBtnPosition APosition);
  TColor EllipsisColor(TdxSkinElement* AElement, TcxButtonState AState);
  void DrawEllipsisDots(TcxCanvas* ACanvas, const TRect& R, TColor AColor);

  // Owned, and freed in Destroy. Code that must not trigger a load tests this field directly;
  // other code goes through GetSkinInfo.
  TdxSkinLookAndFeelPainterInfo* FSkinInfo = nullptr;
  // Used as the module handle in the resource search. Windows takes a zero handle as the module of
  // the running program. The module has to stay loaded until the skin has been read.
  NativeUInt FSkinResInstance = 0;
  // Empty means a painter without a skin: GetSkinInfo still makes an index but tries no load, and
  // no details are created.
  String FSkinResName;
  // Written in the exception handler of GetSkinInfo and not cleared afterwards, which fits the
  // single load attempt.
  String FSkinLoadError;
};
using TdxSkinLookAndFeelPainterClass = TClassRef<TdxSkinLookAndFeelPainter>;

// The element state of a button state.
TdxSkinElementState ButtonStateToSkinState(TcxButtonState AState);
// Differs from the button mapping in its second entry, where a focused state stands; the two enums
// cannot share one table.
TdxSkinElementState BreadcrumbButtonStateToElementState(TdxBreadcrumbEditButtonState AState);

// R grown outward by ABorders' widths on every side not excluded.
TRect cxRectExclude(const TRect& R, const TRect& ABorders, TcxBorders AExcludeBorders);
// Every pixel grey ((B + G + R + 2 A) div 5), alpha kept: disabled glyphs.
void dxSkinElementMakeDisable(TcxBitmap32* ABitmap);

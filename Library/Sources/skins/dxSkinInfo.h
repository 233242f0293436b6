// The flat index of one loaded skin: every control group, element, colour and
// property the skin painter and the window skinning draw with, looked up once
// per skin load or change and kept as a named field, so that drawing never
// searches by name. A group or element the skin lacks is created blank (it
// draws a red cross); a missing colour or property stays nil or takes its
// default. The index owns its skin. Portable: only the skin model is used.
#pragma once

#include "dxCoreClasses.h"
#include "dxSkinsCore.h"
#include "cxLookAndFeelPaintersTypes.h"
#include "dxSkinIndexTable.h"

#include <array>
#include <functional>
#include <unordered_map>

// The values run from 0 for sfiMenu to 5 for sfiClose and serve as array indexes: FormIcons is
// sized by sfiClose + 1, which is 6. A new icon has to go before sfiClose, or that bound has to
// change with it, because an index past the end is not caught by operator[].
NV_ENUM(TdxSkinFormIcon, sfiMenu, sfiHelp, sfiMinimize, sfiMaximize, sfiRestore, sfiClose)

inline constexpr Integer dxSkinsSchedulerResourceColorsCount = 12;

// The narrow view of an index for code that needs nothing but its skin. IInterface is a virtual
// base, so a class that also reaches it through other virtual paths holds one copy of it and
// converts to it without ambiguity.
class IdxSkinInfo : public virtual IInterface {
 public:
  // The interface is identified by this value and not by its C++ name, so changing it makes the
  // interface a different one to anybody who asks for the old value.
  static constexpr TGUID IID = StringToGUIDConst("{97D85495-E5C8-4F0C-9F52-7D6C1A0F2B18}");
  // Hands out a pointer without handing over ownership. TdxSkinInfo answers its FSkin, which is
  // nil while no skin is set, so callers have to test the result.
  virtual TdxSkin* GetSkin() = 0;
};

// One drawable part of a skinned scroll bar: an element and its image index.
class TdxSkinScrollInfo : public TObject {
  NV_CLASS(TdxSkinScrollInfo, TObject)
 public:
  // The part is not kept.
  void Create(TdxSkinElement* AElement, Integer AImageIndex, TcxScrollBarPart APart);
#ifdef _WIN32
  // Whether there was an element to draw.
  bool Draw(HDC DC, const TRect& R, Integer AImageIndex, TdxSkinElementState AState);
  // Draws the image chosen when the part was created. A part created with index 2 passes 2 here,
  // while the longer overload lets the caller name another image for a single call.
  bool Draw(HDC DC, const TRect& R, TdxSkinElementState AState) { return Draw(DC, R, FImageIndex, AState); }
#endif
  // Nil until Create has run, and also when Create was given no element.
  TdxSkinElement* Element() const { return FElement; }
  Integer ImageIndex() const { return FImageIndex; }

 private:
  // Borrowed: the class declares no Destroy that would free it. The part must therefore be dropped
  // before the element goes, which is why the scroll parts are remade when the index is rebuilt.
  TdxSkinElement* FElement = nullptr;
  Integer FImageIndex = 0;
};

// The width over height of the element's minimum size; 1 for a nil element
// or a height of 0 or less.
Single CalculateScaleFactor(TdxSkinElement* AElement);

// A holder for static functions that work from their arguments alone, so no instance is needed to
// call them.
class TdxSkinElementHelper : public TObject {
  NV_CLASS(TdxSkinElementHelper, TObject)
 public:
  // A caption button as high as the caption and as wide as the element's
  // proportions ask; a glyph drawn at its own size keeps whole-pixel centres.
  static TSize CalculateCaptionButtonSize(Integer ACaptionHeight, TdxSkinElement* AElement);
  static bool IsAlternateImageSetUsed(TdxSkinElement* AElement, Integer AImageIndex, TdxSkinElementState AState);
};

// A pair indexed by a bool, which converts to 0 for false and 1 for true, so the order of two
// initialisers matters: the first is the false entry. Empty braces make both entries zero or nil,
// which suits pointers but not colours whose unset value is clDefault.
template <class T>
using TdxBoolArray = std::array<T, 2>;

// Every indexed entry, kept apart so that a rebuild can reset them at once.
struct TdxSkinInfoFields {
  // Groups.
  TdxSkinControlGroup *GroupBars = nullptr, *GroupCommon = nullptr, *GroupDocking = nullptr,
                      *GroupEditors = nullptr, *GroupForm = nullptr, *GroupGrid = nullptr,
                      *GroupMapControl = nullptr, *GroupNavBar = nullptr, *GroupNavPane = nullptr,
                      *GroupPrintingSystem = nullptr, *GroupRibbon = nullptr, *GroupScheduler = nullptr,
                      *GroupTabs = nullptr, *GroupTileControl = nullptr, *GroupVGrid = nullptr;

  // The initialisers from here on are also what an index without a skin reports, since the Create
  // without arguments does nothing. A new field needs an initialiser that means "not found", and
  // it belongs in this struct, because a reset of the struct cannot reach a field declared
  // elsewhere.
  TdxSkinElement* CardViewSeparator = nullptr;
  TdxSkinElement* CheckboxElement = nullptr;
  TdxBoolArray<TdxSkinElement*> ClockElements{};
  TdxBoolArray<TdxSkinElement*> EditButtonElements{};
  // Indexed directly by button kind, from 0 up to and including cxbkSpinRightBtn, hence the + 1. A
  // kind added after that one would read past the end.
  std::array<TdxSkinElement*, cxbkSpinRightBtn + 1> EditButtonGlyphs{};
  // A value copied during the rebuild, unlike the pointer fields around it. A later edit of the
  // skin shows up here only after the next rebuild.
  bool EditButtonMergeBorders = false;
  TdxSkinElement *GridGroupByBox = nullptr, *GridGroupRow = nullptr, *GridLine = nullptr, *GridFixedLine = nullptr;
  TdxSkinColor *GridGroupRowStyleOffice11ContentColor = nullptr, *GridGroupRowStyleOffice11SeparatorColor = nullptr,
               *GridGroupRowStyleOffice11TextColor = nullptr;
  TdxSkinElement *IndicatorImages = nullptr, *NavigatorButton = nullptr, *NavigatorGlyphs = nullptr,
                 *NavigatorGlyphsVert = nullptr, *RadioGroupButton = nullptr;
  TdxBoolArray<TdxSkinElement*> Splitter{};
  // Two rows, each indexed by tick mark alignment from 0 through tbtaBoth. The outer index has
  // just the values 0 and 1, so swapping the two indexes compiles but can run out of bounds.
  std::array<std::array<TdxSkinElement*, tbtaBoth + 1>, 2> TrackBarThumb{};
  TdxSkinColor* TrackBarTickColor = nullptr;
  TdxBoolArray<TdxSkinElement*> TrackBarTrack{};
  TdxSkinElement* VGridCategory = nullptr;
  TdxBoolArray<TdxSkinElement*> VGridLine{};
  TdxSkinElement* VGridRowHeader = nullptr;
  // The + 1 gives cbNone a slot of its own, so a button kind can be used as the index without
  // first ruling out cbNone.
  std::array<TdxSkinColor*, cbNone + 1> CalcEditButtonTextColors{};
  TdxSkinColor *ContentEvenColor = nullptr, *ContentOddColor = nullptr, *ContentTextColor = nullptr,
               *HeaderBackgroundColor = nullptr, *HeaderBackgroundTextColor = nullptr, *SelectionColor = nullptr,
               *SelectionTextColor = nullptr, *TreeListGridLineColor = nullptr, *TreeListTreeLineColor = nullptr;
  TdxSkinElement *ExpandButton = nullptr, *FooterCell = nullptr, *FooterPanel = nullptr, *Header = nullptr,
                 *HeaderSpecial = nullptr, *SortGlyphs = nullptr;
  TdxBoolArray<TdxSkinElement*> FilterButtons{};
  TdxSkinElement *FilterPanel = nullptr, *SmartFilterButton = nullptr, *BackButton = nullptr;
  TdxSkinColor* ButtonDisabled = nullptr;
  TdxSkinElement *ButtonElements = nullptr, *DropDownButtonLeft = nullptr, *DropDownButtonRight = nullptr;
  TdxSkinColor *ContainerBorderColor = nullptr, *ContainerHighlightBorderColor = nullptr, *ContentColor = nullptr;
  // This array and EditorTextColors share one index, the editor state up to esckReadOnly, so the
  // background and the text colour of a state sit at the same position. Either of the two can be
  // nil without the other.
  std::array<TdxSkinColor*, esckReadOnly + 1> EditorBackgroundColors{};
  std::array<TdxSkinColor*, esckReadOnly + 1> EditorTextColors{};
  TdxSkinColor *HyperLinkTextColor = nullptr, *InactiveColor = nullptr, *InactiveTextColor = nullptr,
               *SpreadSheetContentColor = nullptr, *SpreadSheetContentTextColor = nullptr,
               *SpreadSheetFrozenPaneSeparatorColor = nullptr, *SpreadSheetSelectionColor = nullptr;
  // [chunk][vertical]
  std::array<TdxBoolArray<TdxSkinElement*>, 2> ProgressBarElements{};
  TdxBoolArray<TdxSkinColor*> ProgressBarTextColors{};
  // These entries are not objects of the skin but TdxSkinScrollInfo wrappers made for the index,
  // one for each part in each of two rows. Resetting the struct only forgets the pointers, so
  // FinalizeScrollBarElements has to run before the reset or the wrappers leak.
  std::array<std::array<TdxSkinScrollInfo*, sbpPageDown + 1>, 2> ScrollBar_Elements{};
  TdxBoolArray<TdxSkinElement*> LabelLine{};
  TdxSkinColor *BevelShapeColor1 = nullptr, *BevelShapeColor2 = nullptr;
  TdxSkinElement *AlertWindow = nullptr, *AlertWindowButton = nullptr, *AlertWindowButtonGlyphs = nullptr,
                 *AlertWindowCaption = nullptr;
  // Held as a plain number, so a skin that lacks the property cannot be told from one that sets
  // the default.
  Integer AlertWindowCornerRadius = 0;
  TdxSkinElement *AlertWindowNavigationPanel = nullptr, *AlertWindowNavigationPanelButton = nullptr;
  std::array<TdxSkinColor*, dxbcsDisabled + 1> BreadcrumbEditBackgroundColors{};
  std::array<TdxSkinColor*, dxbcsDisabled + 1> BreadcrumbEditBordersColors{};
  TdxSkinElement* BreadcrumbEditButton = nullptr;
  bool BreadcrumbEditButtonMergeBorders = false;
  TdxSkinElement *BreadcrumbEditButtonsAreaSeparator = nullptr, *BreadcrumbEditDropDownButton = nullptr,
                 *BreadcrumbEditNodeButton = nullptr, *BreadcrumbEditNodeSplitButtonLeft = nullptr,
                 *BreadcrumbEditNodeSplitButtonRight = nullptr, *BreadcrumbEditProgressChunk = nullptr,
                 *BreadcrumbEditProgressChunkOverlay = nullptr;
  TdxSkinRectProperty* BreadcrumbEditProgressChunkPadding = nullptr;
  // The caption arrays have a slot for cxgpCenter only so that every side array shares one index
  // type. The table of sides has no row for the centre, so code that walks all sides must expect
  // nil there.
  std::array<TdxSkinElement*, cxgpCenter + 1> GroupBoxCaptionElements{};
  // Pointers to properties and not numbers: nil says that the skin has no such property, which is
  // different from a property whose value is 0. Test before reading the value.
  std::array<TdxSkinIntegerProperty*, cxgpCenter + 1> GroupBoxCaptionTailSizes{};
  std::array<TdxSkinIntegerProperty*, cxgpCenter + 1> GroupBoxCaptionTextPadding{};
  TdxSkinElement* GroupBoxClient = nullptr;
  // Here the cxgpCenter slot is in use, since the centre does have a frame. It comes from the
  // separate centre id passed to InitializeCaptionedSides.
  std::array<TdxSkinElement*, cxgpCenter + 1> GroupBoxElements{};
  TdxSkinElement *GroupExpandButton = nullptr, *DockControlBorder = nullptr, *DockControlCaption = nullptr;
  // clDefault marks a colour that was not found, so it must be replaced by a real colour before it
  // is used for drawing.
  TColor DockControlCaptionNonFocusedTextColor = clDefault;
  TdxSkinElement *DockControlHideBar = nullptr, *DockControlHideBarLeft = nullptr, *DockControlHideBarRight = nullptr,
                 *DockControlHideBarBottom = nullptr, *DockControlHideBarButtons = nullptr;
  TdxBoolArray<TdxSkinColor*> DockControlHideBarTextColor{};
  // Indexed by bare numbers 0 to 2, with no enum to tie a position to its meaning. The code that
  // fills the array and the code that reads it have to agree on the order.
  std::array<Integer, 3> DockControlIndents{};
  TdxSkinElement *DockControlTabHeader = nullptr, *DockControlTabButtonHorz = nullptr,
                 *DockControlTabButtonVert = nullptr, *DockControlTabHeaderBackground = nullptr,
                 *DockControlTabHeaderCloseButton = nullptr, *DockControlTabHeaderLine = nullptr;
  TdxBoolArray<TdxSkinColor*> DockControlTabTextColor{};
  TdxSkinElement *DockControlWindowButton = nullptr, *DockControlWindowButtonGlyphs = nullptr;
  TdxSkinColor* LayoutControlColor = nullptr;
  // Padding and spacing share one index, the layout element up to leItem. An entry is nil when the
  // skin has no such rectangle, so readers need a fallback of their own.
  std::array<TdxSkinRectProperty*, leItem + 1> LayoutViewElementPadding{};
  std::array<TdxSkinRectProperty*, leItem + 1> LayoutViewElementSpacing{};
  TdxSkinElement* LayoutViewItem = nullptr;
  // The four record arrays have the same types as the four for the group box, which lets
  // InitializeCaptionedSides fill either set. Changing the size or type of one set breaks that
  // sharing.
  std::array<TdxSkinElement*, cxgpCenter + 1> LayoutViewRecordCaptionElements{};
  std::array<TdxSkinIntegerProperty*, cxgpCenter + 1> LayoutViewRecordCaptionTailSizes{};
  std::array<TdxSkinIntegerProperty*, cxgpCenter + 1> LayoutViewRecordCaptionTextPadding{};
  std::array<TdxSkinElement*, cxgpCenter + 1> LayoutViewRecordElements{};
  TdxSkinElement *LayoutViewRecordExpandButton = nullptr, *PageControlButton = nullptr,
                 *PageControlButtonHorz = nullptr, *PageControlButtonVert = nullptr,
                 *PageControlCloseButton = nullptr, *PageControlHeader = nullptr, *PageControlHeaderButton = nullptr;
  // As with DockControlIndents, the positions 0 to 7 have no names, so a reordering must be made
  // on the filling and the reading side together.
  std::array<Integer, 8> PageControlIndents{};
  TdxSkinElement* PageControlPane = nullptr;
  TdxSkinColor *TabTextColor = nullptr, *TabTextColorActive = nullptr, *TabTextColorDisabled = nullptr,
               *TabTextColorHot = nullptr;
  // An element despite its name: it is drawn like the other elements and has no single colour
  // value to read.
  TdxSkinElement* NavBarBackgroundColor = nullptr;
  TdxBoolArray<TdxSkinElement*> NavBarGroupButtons{};
  TdxSkinElement *NavBarGroupClient = nullptr, *NavBarGroupHeader = nullptr, *NavBarItem = nullptr;
  TdxSkinIntegerProperty *NavPaneCaptionFontSize = nullptr, *NavPaneCaptionHeight = nullptr;
  TdxSkinElement *NavPaneCollapseButton = nullptr, *NavPaneCollapsedGroupClient = nullptr,
                 *NavPaneExpandButton = nullptr, *NavPaneFormBorder = nullptr, *NavPaneFormSizeGrip = nullptr;
  TdxBoolArray<TdxSkinElement*> NavPaneGroupButton{};
  TdxSkinElement *NavPaneGroupCaption = nullptr, *NavPaneGroupClient = nullptr, *NavPaneItem = nullptr;
  TdxSkinBooleanProperty* NavPaneOffsetGroupBorders = nullptr;
  TdxSkinElement *NavPaneOverflowPanel = nullptr, *NavPaneOverflowPanelExpandedItem = nullptr,
                 *NavPaneOverflowPanelItem = nullptr;
  TdxBoolArray<TdxSkinElement*> NavPaneScrollButtons{};
  TdxSkinElement *NavPaneSelectedItem = nullptr, *NavPaneSplitter = nullptr;
  TdxBoolArray<TRect> FormBorderWidths{};
  Integer FormCaptionDelta = 0;
  TdxSkinElement* FormContent = nullptr;
  // Two rows, each indexed by border side up to bBottom. The row comes first, so
  // FormFrames[1][bBottom] is the last entry.
  std::array<std::array<TdxSkinElement*, bBottom + 1>, 2> FormFrames{};
  // Two rows of six icons, 12 entries in all. FormIcons[1][sfiClose] is the last one, at row 1 and
  // column 5.
  std::array<std::array<TdxSkinElement*, sfiClose + 1>, 2> FormIcons{};
  TdxSkinColor* FormInactiveColor = nullptr;
  TdxSkinElement* FormStatusBar = nullptr;
  TdxSkinColor* FormTextShadowColor = nullptr;
  TdxSkinElement* SizeGrip = nullptr;
  TdxBoolArray<TdxSkinElement*> SchedulerAllDayArea{};
  TdxBoolArray<TdxSkinElement*> SchedulerAppointment{};
  TdxSkinColor* SchedulerAppointmentBorder = nullptr;
  TdxSkinIntegerProperty* SchedulerAppointmentBorderSize = nullptr;
  TdxSkinElement* SchedulerAppointmentMask = nullptr;
  TdxBoolArray<TdxSkinElement*> SchedulerAppointmentShadow{};
  TdxSkinElement *SchedulerCurrentTimeIndicator = nullptr, *SchedulerGroup = nullptr, *SchedulerMilestone = nullptr,
                 *SchedulerMoreButton = nullptr;
  TdxBoolArray<TdxSkinElement*> SchedulerNavigationButtons{};
  TdxBoolArray<TdxSkinElement*> SchedulerNavigationButtonsArrow{};
  TdxSkinColor* SchedulerNavigatorColor = nullptr;
  // Valid indexes are 0 to 11. A caller with more resources than colours has to bring the index
  // into range first, for example by taking the remainder: resource 14 would then use entry 2.
  std::array<TdxSkinColor*, dxSkinsSchedulerResourceColorsCount> SchedulerResourceColors{};
  TdxSkinElement* SchedulerTimeGridCurrentTimeIndicator = nullptr;
  TdxBoolArray<TdxSkinElement*> SchedulerTimeGridHeader{};
  TdxSkinElement *SchedulerTimeLine = nullptr, *SchedulerTimeRuler = nullptr;
  TdxSkinElement *Bar = nullptr, *BarCustomize = nullptr, *BarCustomizeVertical = nullptr;
  TdxSkinColor* BarDisabledTextColor = nullptr;
  TdxSkinElement *BarDrag = nullptr, *BarDragVertical = nullptr, *BarMDIButtonClose = nullptr,
                 *BarMDIButtonMinimize = nullptr, *BarMDIButtonRestore = nullptr, *BarSeparator = nullptr,
                 *BarVertical = nullptr, *BarVerticalSeparator = nullptr, *Dock = nullptr, *FloatingBar = nullptr,
                 *ItemSeparator = nullptr, *LinkBorderPainter = nullptr, *LinkSelected = nullptr, *MainMenu = nullptr,
                 *MainMenuCustomize = nullptr, *MainMenuDrag = nullptr, *MainMenuLinkSelected = nullptr,
                 *MainMenuVertical = nullptr, *PopupMenu = nullptr, *PopupMenuCheck = nullptr,
                 *PopupMenuExpandButton = nullptr, *PopupMenuLinkSelected = nullptr, *PopupMenuSeparator = nullptr,
                 *PopupMenuSideStrip = nullptr, *PopupMenuSideStripNonRecent = nullptr,
                 *PopupMenuSplitButton = nullptr, *PopupMenuSplitButton2 = nullptr;
  // ScreenTipItem and ScreenTipTitleItem are colours and may be nil, while the separator and the
  // window are elements to be drawn.
  TdxSkinColor* ScreenTipItem = nullptr;
  TdxSkinElement* ScreenTipSeparator = nullptr;
  TdxSkinColor* ScreenTipTitleItem = nullptr;
  TdxSkinElement* ScreenTipWindow = nullptr;
  TdxSkinColor *RadialMenuBackgroundColor = nullptr, *RadialMenuBaseColor = nullptr;
  TdxSkinElement *RibbonApplicationBackground = nullptr, *RibbonApplicationButton = nullptr,
                 *RibbonApplicationButton2010 = nullptr, *RibbonApplicationFooterBackground = nullptr,
                 *RibbonApplicationHeaderBackground = nullptr, *RibbonBackstageView = nullptr,
                 *RibbonBackstageViewBackButton = nullptr, *RibbonBackstageViewImage = nullptr,
                 *RibbonBackstageViewMenu = nullptr, *RibbonBackstageViewMenuButton = nullptr,
                 *RibbonBackstageViewMenuHeader = nullptr, *RibbonBackstageViewMenuSeparator = nullptr,
                 *RibbonBackstageViewTab = nullptr, *RibbonBackstageViewTabArrow = nullptr,
                 *RibbonButtonArrow = nullptr, *RibbonButtonGroup = nullptr, *RibbonButtonGroupButton = nullptr,
                 *RibbonButtonGroupSeparator = nullptr, *RibbonButtonGroupSplitButtonLeft = nullptr,
                 *RibbonButtonGroupSplitButtonRight = nullptr;
  // Both entries are written out because empty braces would give 0, an actual colour value, where
  // clDefault is needed to say that nothing was found. The other pairs of TColor do the same for
  // the same reason.
  TdxBoolArray<TColor> RibbonButtonText{clDefault, clDefault};
  TdxSkinIntegerProperty* RibbonCaptionFontDelta = nullptr;
  TdxBoolArray<TColor> RibbonCaptionText{clDefault, clDefault};
  TdxSkinElement *RibbonCollapsedToolBarBackground = nullptr, *RibbonCollapsedToolBarGlyphBackground = nullptr,
                 *RibbonContextualTabHeader = nullptr;
  TdxBoolArray<TColor> RibbonContextualTabHeaderText{clDefault, clDefault};
  TColor RibbonContextualTabHeaderTextHot = clDefault;
  TdxSkinElement *RibbonContextualTabLabel = nullptr, *RibbonContextualTabLabelOnGlass = nullptr;
  TdxSkinColor *RibbonContextualTabLabelOnGlassShadowColor = nullptr, *RibbonContextualTabLabelShadowColor = nullptr;
  TdxSkinElement *RibbonContextualTabPanel = nullptr, *RibbonContextualTabSeparator = nullptr;
  TdxBoolArray<TColor> RibbonDocumentNameTextColor{clDefault, clDefault};
  TdxSkinColor* RibbonEditorBackground = nullptr;
  TdxSkinElement* RibbonExtraPaneButton = nullptr;
  TdxSkinColor *RibbonExtraPaneColor = nullptr, *RibbonExtraPaneHeaderSeparator = nullptr;
  TdxSkinElement* RibbonExtraPanePinButtonGlyph = nullptr;
  TdxBoolArray<TdxSkinElement*> RibbonFormBottom{};
  TdxSkinElement *RibbonFormButtonAutoHideModeShowUI = nullptr, *RibbonFormButtonDisplayOptions = nullptr,
                 *RibbonFormCaption = nullptr, *RibbonFormCaptionRibbonHidden = nullptr, *RibbonFormContent = nullptr;
  TdxBoolArray<TdxSkinElement*> RibbonFormLeft{};
  TdxBoolArray<TdxSkinElement*> RibbonFormRight{};
  TdxSkinElement *RibbonGalleryBackground = nullptr, *RibbonGalleryButtonDown = nullptr,
                 *RibbonGalleryButtonDropDown = nullptr, *RibbonGalleryButtonUp = nullptr,
                 *RibbonGalleryGroupCaption = nullptr, *RibbonGalleryPane = nullptr,
                 *RibbonGallerySizeGrips = nullptr, *RibbonGallerySizingPanel = nullptr;
  TdxBoolArray<TdxSkinElement*> RibbonGroupScroll{};
  TdxSkinElement *RibbonHeaderBackground = nullptr, *RibbonHeaderBackgroundOnGlass = nullptr,
                 *RibbonKeyTip = nullptr, *RibbonLargeButton = nullptr, *RibbonLargeSplitButtonBottom = nullptr,
                 *RibbonLargeSplitButtonTop = nullptr, *RibbonMinimizeButtonGlyph = nullptr;
  // A pointer to a boolean property has three cases: nil for a skin without it, and true or false
  // for one that has it. Treating nil as false hides the first case.
  TdxBoolArray<TdxSkinBooleanProperty*> RibbonQATCustomizeButtonOutsizeQAT{};
  TdxBoolArray<TdxSkinIntegerProperty*> RibbonQATIndentBeforeCustomizeButton{};
  TdxBoolArray<TdxSkinElement*> RibbonQuickToolbar{};
  TdxSkinElement *RibbonQuickToolbarBelow = nullptr, *RibbonQuickToolbarButtonGlyph = nullptr,
                 *RibbonQuickToolbarDropDown = nullptr, *RibbonQuickToolbarGlyph = nullptr,
                 *RibbonSmallButton = nullptr;
  TdxSkinIntegerProperty* RibbonSpaceBetweenTabGroups = nullptr;
  TdxSkinElement *RibbonSplitButtonLeft = nullptr, *RibbonSplitButtonRight = nullptr,
                 *RibbonStatusBarBackground = nullptr, *RibbonStatusBarButton = nullptr,
                 *RibbonStatusBarSeparator = nullptr;
  TColor RibbonStatusBarTextSelected = clDefault;
  TdxSkinElement* RibbonTab = nullptr;
  TdxSkinBooleanProperty* RibbonTabAeroSupport = nullptr;
  TdxSkinElement *RibbonTabGroup = nullptr, *RibbonTabGroupHeader = nullptr, *RibbonTabGroupItemsSeparator = nullptr;
  TdxSkinIntegerProperty* RibbonTabHeaderDownGrowIndent = nullptr;
  TdxSkinElement* RibbonTabPanel = nullptr;
  TdxSkinIntegerProperty* RibbonTabPanelBottomIndent = nullptr;
  TdxSkinElement *RibbonTabPanelGroupButton = nullptr, *RibbonTabSeparatorLine = nullptr;
  TdxBoolArray<TColor> RibbonTabText{clDefault, clDefault};
  TColor RibbonTabTextHot = clDefault;
  TdxSkinBooleanProperty* RibbonUseRoundedWindowCorners = nullptr;
  TdxSkinColor *CalendarDayTextColor = nullptr, *CalendarHolidayTextColor = nullptr,
               *CalendarInactiveDayTextColor = nullptr, *CalendarSelectedDayColor = nullptr,
               *CalendarSelectedDayTextColor = nullptr, *CalendarSeparatorColor = nullptr,
               *CalendarTodayFrameColor = nullptr, *CalendarTodayTextColor = nullptr;
  TdxSkinElement *PrintingPageBorder = nullptr, *PrintingPreviewBackground = nullptr, *GalleryBackground = nullptr,
                 *GalleryGroup = nullptr, *GalleryItem = nullptr, *GalleryItemGlyphFrame = nullptr,
                 *GaugeBackground = nullptr, *ToggleSwitch = nullptr;
  TdxSkinIntegerProperty* ToggleSwitchTextMargin = nullptr;
  TdxSkinElement *ToggleSwitchThumb = nullptr, *ZoomInButton = nullptr, *ZoomOutButton = nullptr;
  std::array<TdxSkinElement*, adRight + 1> SliderArrow{};
  TdxSkinElement *TileControlActionBar = nullptr, *TileControlBackground = nullptr, *TileControlItem = nullptr,
                 *TileControlItemCheck = nullptr, *TileControlGroupCaption = nullptr;
  // A copied number, so 0 stands both for a skin without the property and for one that sets it to
  // 0.
  Integer TileControlGroupCaptionFontDelta = 0;
  TColor TileControlSelectionFocusedColor = clDefault, TileControlSelectionHotColor = clDefault;
  TdxSkinElement* TileControlTabHeader = nullptr;
  Integer TileControlTabHeaderFontDelta = 0;
  TdxSkinElement* TileControlTitle = nullptr;
  Integer TileControlTitleFontDelta = 0;
  TdxSkinElement* TileControlVirtualGroup = nullptr;
  TColor MapControlBackColor = clDefault;
  TdxSkinElement* MapControlCallout = nullptr;
  TPoint MapControlCalloutPointer{};
  Integer MapControlCalloutPointerHeight = 0;
  // Alpha colours start at 0 and not at clDefault, which belongs to TColor. The two types have
  // different marks for "no colour", so a test written for one does not work for the other.
  TdxAlphaColor MapControlCalloutTextGlowColor = 0;
  TdxSkinElement* MapControlCustomElement = nullptr;
  TdxAlphaColor MapControlCustomElementTextGlowColor = 0, MapControlPanelBackColor = 0,
                MapControlPanelHotTrackedTextColor = 0, MapControlPanelPressedTextColor = 0,
                MapControlPanelTextColor = 0;
  TdxSkinElement* MapControlPushpin = nullptr;
  TPoint MapControlPushpinTextOrigin{};
  TdxAlphaColor MapControlPushpinTextGlowColor = 0, MapControlSelectedRegionBackgroundColor = 0,
                MapControlSelectedRegionBorderColor = 0;
  // The two colour and width arrays of a shape share one index, the element state up to
  // mcesDisabled, and are read together: the border colour of a state goes with the width at the
  // same position.
  std::array<TdxAlphaColor, mcesDisabled + 1> MapControlShapeBorderColor{};
  std::array<Integer, mcesDisabled + 1> MapControlShapeBorderWidth{};
  std::array<TdxAlphaColor, mcesDisabled + 1> MapControlShapeColor{};

};

// The entries come in through a base class, so painters read them as direct members while a
// rebuild can still assign that base as a whole. Elements, colours and properties found in the
// skin belong to it, so a pointer taken from a field is good only until the next rebuild or change
// of skin. Read the field again instead of keeping the pointer.
class TdxSkinInfo : public TcxIUnknownObject,
                    public TdxSkinInfoFields,
                    public IdxSkinInfo,
                    public IdxSkinChangeListener {
  NV_CLASS(TdxSkinInfo, TcxIUnknownObject)
 public:
  // Without a skin: every field nil or default.
  virtual void Create() {}
  // Virtual, so that an index made through a TdxSkinInfoClass reference runs the Create of the
  // class it refers to. The skin passed in belongs to the index afterwards, and the caller must
  // not free it.
  virtual void Create(TdxSkin* ASkin);
  void Destroy() override;

  // The counterpart of InitializeSkinInfo. A descendant with entries of its own should override
  // both, dropping its pointers here and looking them up again there, since TdxSkinInfoFields
  // covers only the entries declared in this class.
  virtual void FinalizeSkinInfo();
  // The order of the steps matters. Groups come before elements, which are searched for inside
  // them, and an element comes before the properties it owns, because OwnerOf relies on elements
  // already looked up in this rebuild.
  virtual void InitializeSkinInfo();
  // Arrives from the skin the index listens to, and also while a rebuild is running, when a blank
  // object is added to the skin. FInitializing tells the two cases apart.
  void SkinChanged(TdxSkin* ASkin) override;
  TdxSkin* GetSkin() override { return FSkin; }

  TdxSkin* Skin() const { return FSkin; }
  // Takes ownership; a skin replaced by another is freed, while SetSkin(nil)
  // hands the skin back to the caller.
  void SetSkin(TdxSkin* AValue);

  // Lookups; all tolerate nil and answer nil or the default.
  TdxSkinControlGroup* GetGroupByName(const String& AName);
  // With AAllowCreate left at true a lookup can change the skin, since a missing element is added
  // to it. Pass false to find out whether the skin really has the element; nil then means that it
  // does not.
  TdxSkinElement* GetElementByName(TdxSkinControlGroup* AGroup, const String& AName, bool AAllowCreate = true);
  // Answers the base type, so the caller has to check the class before casting. The typed lookups
  // below spare it that step.
  TdxSkinProperty* GetPropertyByName(TdxSkinPersistent* AObject, const String& AName);
  TdxSkinColor* GetColorByName(TdxSkinPersistent* AObject, const String& AName);
  TdxSkinColor* GetColorByName(const String& AName);
  TdxSkinBooleanProperty* GetBoolPropertyByName(TdxSkinPersistent* AObject, const String& AName);
  TdxSkinIntegerProperty* GetIntegerPropertyByName(TdxSkinPersistent* AObject, const String& AName);
  TdxSkinRectProperty* GetRectPropertyByName(TdxSkinPersistent* AObject, const String& AName);
  // Answers the colour itself and not the property object, so the result stays usable after the
  // skin is gone but does not follow later edits.
  TColor GetColorValueByName(TdxSkinPersistent* AObject, const String& AName);
  TdxAlphaColor GetAlphaColorValueByName(TdxSkinPersistent* AObject, const String& AName);
  // ADefaultValue comes back for a nil object as well as for a missing property. With a default of
  // 4, an answer of 4 may mean either of these or a property that is set to 4.
  Integer GetIntegerPropertyValue(TdxSkinPersistent* AObject, const String& APropertyName, Integer ADefaultValue);
  static void MarkObjectUsed(TdxSkinCustomObject* AObject);

  // Test seam: sees every named lookup (group, element or "" for a group's
  // own property, name, property class name or "" for a group or element).
  static std::function<void(const String& AGroup, const String& AElement, const String& AName,
                            const String& AClassName)>
      OnLookup;

 protected:
  // Adding the blank to the skin sets off a change notification, which comes back through
  // SkinChanged. During a rebuild it must therefore run with FInitializing set, or the rebuild
  // would start again from within.
  TdxSkinElement* CreateBlankElement(TdxSkinControlGroup* AGroup, const String& AName);
  TdxSkinControlGroup* CreateBlankGroup(const String& AName);
  // An element's text colour, clDefault for nil.
  static TColor ElementTextColor(TdxSkinElement* AElement);

 private:
  // Has to run while ScrollBar_Elements still holds its pointers, that is before the fields are
  // reset, and before InitializeScrollBarElements fills the array anew.
  void FinalizeScrollBarElements();
  // The rebuild's lookups by the shared name table. An element's group and
  // whether a blank stands in, and a property's owner (the group, or the
  // element as this rebuild found it), come from the table.
  TdxSkinControlGroup* GroupOf(dxSkinIndexTable::TdxSkinGroupId AId) const;
  // For a property owned by an element the answer is the pointer recorded when that element was
  // looked up. If the property is asked for first, the slot may still be nil, and the lookup then
  // quietly gives nil or the default instead of an error.
  TdxSkinPersistent* OwnerOf(dxSkinIndexTable::TdxSkinPropertyId AId) const;
  // Besides answering the element it has to record it in FElementsById, where OwnerOf finds it for
  // the property lookups that follow.
  TdxSkinElement* GetElementByName(dxSkinIndexTable::TdxSkinElementId AId);
  // The type of the id picks the overload: a TdxSkinColorId stands for a colour without an owner
  // in the table, a TdxSkinPropertyId for one read from a group or an element.
  TdxSkinColor* GetColorByName(dxSkinIndexTable::TdxSkinColorId AId);
  TdxSkinColor* GetColorByName(dxSkinIndexTable::TdxSkinPropertyId AId);
  TColor GetColorValueByName(dxSkinIndexTable::TdxSkinPropertyId AId);
  TdxAlphaColor GetAlphaColorValueByName(dxSkinIndexTable::TdxSkinPropertyId AId);
  TdxSkinBooleanProperty* GetBoolPropertyByName(dxSkinIndexTable::TdxSkinPropertyId AId);
  TdxSkinIntegerProperty* GetIntegerPropertyByName(dxSkinIndexTable::TdxSkinPropertyId AId);
  TdxSkinRectProperty* GetRectPropertyByName(dxSkinIndexTable::TdxSkinPropertyId AId);
  Integer GetIntegerPropertyValue(dxSkinIndexTable::TdxSkinPropertyId AId, Integer ADefaultValue);

  // Goes first among these steps. GroupOf is const and so cannot fill in a group field that is
  // still nil, and the lookups of elements depend on its answer.
  void InitializeGroups();
  void InitializeAlertWindowElements();
  void InitializeBarElements();
  void InitializeFormElements();
  void InitializeFormIcons();
  void InitializeFormFrames();
  void InitializeDockControlElements();
  void InitializeBreadcrumbEditElements();
  void InitializeButtonElements();
  void InitializeFooterElements();
  void InitializeCalcEditColors();
  void InitializeCalendarColors();
  void InitializeCheckboxElements();
  void InitializeClockElements();
  void InitializeEditorsElements();
  void InitializeGroupBoxElements();
  // A panel's frame elements by side, each side's caption element with its
  // properties; the centre has a frame but no caption.
  struct TCaptionedSide {
    // Ids and not pointers, so a table of sides can be a constant that holds for every skin and is
    // resolved again in each rebuild. Its rows must follow the order of the enum, as the position
    // of a row is the side it describes.
    dxSkinIndexTable::TdxSkinElementId Frame, Caption;
    // Both are properties of the caption element, so Caption has to be looked up before either of
    // them.
    dxSkinIndexTable::TdxSkinPropertyId TailSize, TextPadding;
  };
  using TSideElements = std::array<TdxSkinElement*, cxgpCenter + 1>;
  using TSideProperties = std::array<TdxSkinIntegerProperty*, cxgpCenter + 1>;
  // ASides is a reference to an array of exactly cxgpCenter rows, so a table with another number
  // of rows does not compile. If cxgpCenter is 4, there are rows for sides 0 to 3, while the
  // output arrays have 5 slots and ACenter supplies the frame in slot 4.
  void InitializeCaptionedSides(const TCaptionedSide (&ASides)[cxgpCenter], dxSkinIndexTable::TdxSkinElementId ACenter,
                                TSideElements& AFrames, TSideElements& ACaptions, TSideProperties& ATailSizes,
                                TSideProperties& ATextPaddings);
  void InitializeGridElements();
  void InitializeGalleryElements();
  void InitializeGaugeElements();
  void InitializeIndicatorImages();
  void InitializeNavBarElements();
  void InitializeNavigatorElements();
  void InitializeSchedulerElements();
  void InitializeHeaderElements();
  void InitializeFilterElements();
  void InitializePageControlElements();
  void InitializeProgressBarElements();
  void InitializeRadioGroupElements();
  // Makes new wrapper objects and stores them over whatever the array holds, so the earlier ones
  // must already have been released by FinalizeScrollBarElements.
  void InitializeScrollBarElements();
  void InitializeRibbonElements();
  void InitializeSizeGripElements();
  void InitializeSplitterElements();
  void InitializeTrackBarElements();
  void InitializeScreenTipElements();
  void InitializeToggleSwitchElements();
  void InitializeTileControlElements();
  void InitializePrintingElements();
  void InitializeMapControlElements();
  void InitializeLayoutViewElements();
  void InitializeColors();
  // Works out the group and element names from AObject for OnLookup. That function may be unset,
  // and calling an empty std::function throws, so it has to be tested before the call.
  void Notify(TdxSkinPersistent* AObject, const String& AName, const String& AClassName);
  // The elements of each group by name while a rebuild runs: the model's own
  // lookup sorts every list by the locale's order first, which would cost
  // most of a rebuild.
  TdxSkinElement* FindElement(TdxSkinControlGroup* AGroup, const String& AName);
  // Keyed by the address of the group, then by element name. The pointers are borrowed and go
  // stale when the skin changes, so the map must not outlive the rebuild. Elements created blank
  // along the way have to be entered too, or a second lookup of the same name would miss them.
  std::unordered_map<TdxSkinControlGroup*, std::unordered_map<String, TdxSkinElement*>> FElements;
  // The elements this rebuild has looked up, the owners of their properties.
  std::array<TdxSkinElement*, dxSkinIndexTable::ElementsPerSkin> FElementsById{};
  // The owned skin, nil when none is set. Most fields point into it, so they have to be cleared
  // before it is freed or replaced.
  TdxSkin* FSkin = nullptr;
  // A rebuild in progress: the notifications of the blank objects it
  // creates must not start another one.
  bool FInitializing = false;
};
using TdxSkinInfoClass = TClassRef<TdxSkinInfo>;

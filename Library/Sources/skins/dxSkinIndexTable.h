// Every name the skin index looks up in a skin: the control groups, the
// elements of each group, the skin-level colours and the group and element
// properties with their property classes. Lookups are case-sensitive and a
// property found under one of these names with another class is an error, so
// the skin compiler checks its output against these tables and the index can
// share them. Plain constexpr data, no other dependencies.
//
// Each list is written once, as a list macro taking a macro X; the arrays the
// skin compiler reads and the enumerators the index looks up by are both
// made from it, so a name the index asks for cannot be missing here.
#pragma once

#include <cstddef>
#include <string_view>

namespace dxSkinIndexTable {

// Property classes as stored in a skin stream (the class name is written
// before each property).
enum TdxSkinPropertyKind {
  spkInteger,
  spkColor,
  spkBoolean,
  spkRect,
  spkSize,
  spkString,
  spkWideString,
  spkAlternateImageAttributes,
};

inline constexpr const char* PropertyClassNames[] = {
    "TdxSkinIntegerProperty", "TdxSkinColor",          "TdxSkinBooleanProperty",
    "TdxSkinRectProperty",    "TdxSkinSizeProperty",   "TdxSkinStringProperty",
    "TdxSkinWideStringProperty", "TdxSkinAlternateImageAttributes",
};

#define DX_SKIN_GROUPS(X) \
  X(Bars)                 \
  X(Common)               \
  X(Docking)              \
  X(Editors)              \
  X(Form)                 \
  X(Grid)                 \
  X(MapControl)           \
  X(NavBar)               \
  X(NavPane)              \
  X(PageControl)          \
  X(PrintingSystem)       \
  X(Ribbon)               \
  X(Scheduler)            \
  X(TileControl)          \
  X(VerticalGrid)

// X(group, element, created blank): false for the few elements the index
// looks up without creating a blank stand-in; a skin may leave those out and
// the painter falls back.
#define DX_SKIN_ELEMENTS(X)                            \
  /* Alert window */                                   \
  X(Common, AlertWindow, true)                         \
  X(Common, AlertWindowButton, true)                   \
  X(Common, AlertWindowButtonGlyphs, true)             \
  X(Common, AlertWindowCaption, true)                  \
  X(Common, AlertWindowNavigationPanel, true)          \
  X(Common, AlertWindowNavigationPanelButton, true)    \
  /* Bars */                                           \
  X(Bars, Bar, true)                                   \
  X(Bars, BarCustomize, true)                          \
  X(Bars, BarCustomizeVertical, true)                  \
  X(Bars, BarDragGrip, true)                           \
  X(Bars, BarDragGripVertical, true)                   \
  X(Bars, MDIButtonClose, true)                        \
  X(Bars, MDIButtonMinimize, true)                     \
  X(Bars, MDIButtonRestore, true)                      \
  X(Bars, BarSeparator, true)                          \
  X(Bars, BarVertical, true)                           \
  X(Bars, BarSeparatorVertical, true)                  \
  X(Bars, Dock, true)                                  \
  X(Bars, FloatBar, true)                              \
  X(Bars, ItemSeparator, true)                         \
  X(Bars, LinkStatic, true)                            \
  X(Bars, LinkSelected, true)                          \
  X(Bars, MainMenu, true)                              \
  X(Bars, MainMenuCustomize, false)                    \
  X(Bars, MainMenuDrag, false)                         \
  X(Bars, MainMenuLinkSelected, true)                  \
  X(Bars, MainMenuVertical, true)                      \
  X(Bars, PopupMenu, true)                             \
  X(Bars, PopupMenuCheck, true)                        \
  X(Bars, PopupMenuExpandButton, true)                 \
  X(Bars, PopupMenuLinkSelected, true)                 \
  X(Bars, PopupMenuSeparator, true)                    \
  X(Bars, PopupMenuSideStrip, true)                    \
  X(Bars, PopupMenuSideStripNonRecent, true)           \
  X(Bars, PopupMenuDropDownButtonLabel, true)          \
  X(Bars, PopupMenuDropDownButtonArrow, true)          \
  /* Form */                                           \
  X(Form, SmallFormButtonClose, true)                  \
  X(Form, FormButtonClose, true)                       \
  X(Form, FormButtonHelp, true)                        \
  X(Form, FormButtonMaximize, true)                    \
  X(Form, FormButtonMinimize, true)                    \
  X(Form, FormButtonRestore, true)                     \
  X(Form, FormFrameLeft, true)                         \
  X(Form, SmallFormCaption, true)                      \
  X(Form, FormFrameRight, true)                        \
  X(Form, FormFrameBottom, true)                       \
  X(Form, FormCaption, true)                           \
  X(Bars, StatusBar, true)                             \
  X(Form, FormContent, true)                           \
  /* Docking */                                        \
  X(Docking, TabHeaderAutoHideBar, true)               \
  X(Docking, TabButtonHorz, true)                      \
  X(Docking, TabButtonVert, true)                      \
  X(Docking, TabHeader, true)                          \
  X(Docking, TabHeaderBackground, true)                \
  X(Docking, TabHeaderCloseButton, true)               \
  X(Docking, TabHeaderLine, true)                      \
  X(Docking, DockWindowButton, true)                   \
  X(Docking, DockWindowButtonGlyphs, true)             \
  X(Docking, AutoHideBar, true)                        \
  X(Docking, AutoHideBarLeft, true)                    \
  X(Docking, AutoHideBarRight, true)                   \
  X(Docking, AutoHideBarBottom, true)                  \
  X(Docking, DockWindowCaption, true)                  \
  X(Docking, DockWindowBorder, true)                   \
  /* Breadcrumb edit */                                \
  X(Editors, BreadcrumbEditButton, true)               \
  X(Editors, BreadcrumbEditButtonsAreaSeparator, true) \
  X(Editors, BreadcrumbEditDropDownButton, true)       \
  X(Editors, BreadcrumbEditNodeButton, true)           \
  X(Editors, BreadcrumbEditNodeSplitButtonLeft, true)  \
  X(Editors, BreadcrumbEditNodeSplitButtonRight, true) \
  X(Editors, BreadcrumbEditProgressChunk, true)        \
  X(Editors, BreadcrumbEditProgressChunkOverlay, true) \
  /* Buttons */                                        \
  X(Common, BackButton, true)                          \
  X(Common, Button, true)                              \
  X(Grid, PlusMinus, true)                             \
  X(Common, DropDownButtonLeft, true)                  \
  X(Common, DropDownButtonRight, true)                 \
  /* Footer */                                         \
  X(Grid, FooterCell, true)                            \
  X(Grid, FooterPanel, true)                           \
  /* Check box, clock */                               \
  X(Editors, Checkbox, true)                           \
  X(Editors, ClockFace, true)                          \
  X(Editors, ClockGlass, true)                         \
  /* Editors */                                        \
  X(Editors, LabelLine, true)                          \
  X(Editors, LabelLineVert, true)                      \
  X(Editors, ZoomInButton, true)                       \
  X(Editors, ZoomOutButton, true)                      \
  X(Editors, EditorButton, true)                       \
  X(Editors, CloseButton, true)                        \
  X(Editors, ComboButtonGlyph, true)                   \
  X(Editors, SpinUpGlyph, true)                        \
  X(Editors, SpinDownGlyph, true)                      \
  X(Editors, SpinLeftGlyph, true)                      \
  X(Editors, SpinRightGlyph, true)                     \
  X(Editors, SliderArrowTop, true)                     \
  X(Editors, SliderArrowBottom, true)                  \
  X(Editors, SliderArrowLeft, true)                    \
  X(Editors, SliderArrowRight, true)                   \
  /* Group box */                                      \
  X(Common, GroupPanelNoBorder, true)                  \
  X(Common, GroupExpandButton, true)                   \
  X(Common, GroupPanelTop, true)                       \
  X(Common, GroupPanelBottom, true)                    \
  X(Common, GroupPanelLeft, true)                      \
  X(Common, GroupPanelRight, true)                     \
  X(Common, GroupPanel, true)                          \
  X(Common, GroupPanelCaptionTop, true)                \
  X(Common, GroupPanelCaptionBottom, true)             \
  X(Common, GroupPanelCaptionLeft, true)               \
  X(Common, GroupPanelCaptionRight, true)              \
  /* Grid */                                           \
  X(Grid, GridFixedLine, true)                         \
  X(Grid, CardSeparator, true)                         \
  X(Grid, GridGroupPanel, true)                        \
  X(Grid, GroupRow, true)                              \
  X(Grid, GridLine, true)                              \
  X(VerticalGrid, Category, true)                      \
  X(VerticalGrid, GridLine, true)                      \
  X(VerticalGrid, BandBorder, true)                    \
  X(VerticalGrid, RowHeader, true)                     \
  /* Gallery, gauge, indicator */                      \
  X(Editors, GalleryBackground, true)                  \
  X(Editors, GalleryGroup, true)                       \
  X(Editors, GalleryItem, true)                        \
  X(Editors, GalleryItemGlyphFrame, true)              \
  X(Common, GaugeBackground, true)                     \
  X(Grid, IndicatorImages, true)                       \
  /* Navigation bar and pane */                        \
  X(NavBar, Background, true)                          \
  X(NavBar, GroupClient, true)                         \
  X(NavBar, Item, true)                                \
  X(NavBar, GroupHeader, true)                         \
  X(NavBar, GroupOpenButton, true)                     \
  X(NavBar, GroupCloseButton, true)                    \
  X(NavPane, CollapseButton, true)                     \
  X(NavPane, CollapsedGroupClient, true)               \
  X(NavPane, ExpandButton, true)                       \
  X(NavPane, PopupBorder, true)                        \
  X(NavPane, PopupSizeGrip, true)                      \
  X(NavPane, GroupButton, true)                        \
  X(NavPane, GroupButtonSelected, true)                \
  X(NavPane, Caption, true)                            \
  X(NavPane, Splitter, true)                           \
  X(NavPane, ScrollUpButton, true)                     \
  X(NavPane, ScrollDownButton, true)                   \
  X(NavPane, OverflowPanel, true)                      \
  X(NavPane, OverflowPanelItem, true)                  \
  X(NavPane, OverflowPanelExpandItem, true)            \
  X(NavPane, GroupClient, true)                        \
  X(NavPane, Item, true)                               \
  X(NavPane, ItemSelected, true)                       \
  /* Navigator */                                      \
  X(Editors, NavigatorButton, true)                    \
  X(Editors, Navigator, true)                          \
  X(Editors, NavigatorVert, true)                      \
  /* Scheduler */                                      \
  X(Scheduler, TimeGridHeader, true)                   \
  X(Scheduler, TimeGridHeaderSelected, true)           \
  X(Scheduler, DefaultTimeLine, true)                  \
  X(Scheduler, Ruler, true)                            \
  X(Scheduler, MoreButton, true)                       \
  X(Scheduler, AppointmentRightBorder, true)           \
  X(Scheduler, Appointment, true)                      \
  X(Scheduler, AllDayArea, true)                       \
  X(Scheduler, AllDayAreaSelected, true)               \
  X(Scheduler, CurrentTimeIndicator, true)             \
  X(Scheduler, AppointmentBottomShadow, true)          \
  X(Scheduler, AppointmentRightShadow, true)           \
  X(Scheduler, AppointmentMask, true)                  \
  X(Scheduler, Group, true)                            \
  X(Scheduler, Milestone, true)                        \
  X(Scheduler, NavButtonPrev, true)                    \
  X(Scheduler, NavButtonNext, true)                    \
  X(Scheduler, NavButtonPrevArrow, true)               \
  X(Scheduler, NavButtonNextArrow, true)               \
  X(Scheduler, TimeGridCurrentTimeIndicator, true)     \
  /* Header */                                         \
  X(Common, Header, true)                              \
  X(Common, HeaderSpecial, true)                       \
  X(Common, SortShape, true)                           \
  /* Filter */                                         \
  X(Grid, FilterButton, true)                          \
  X(Grid, FilterButtonActive, true)                    \
  X(Grid, SmartFilterButton, true)                     \
  X(Grid, GridFilterPanel, true)                       \
  /* Page control */                                   \
  X(PageControl, TabHeader, true)                      \
  X(PageControl, TabButton, true)                      \
  X(PageControl, TabButtonHorz, true)                  \
  X(PageControl, TabButtonVert, true)                  \
  X(PageControl, TabHeaderButton, true)                \
  X(PageControl, TabHeaderCloseButton, true)           \
  X(PageControl, TabPane, true)                        \
  /* Progress bar, radio button */                     \
  X(Editors, ProgressBorder, true)                     \
  X(Editors, ProgressBorderVert, true)                 \
  X(Editors, ProgressChunk, true)                      \
  X(Editors, ProgressChunkVert, true)                  \
  X(Editors, RadioButton, true)                        \
  /* Scroll bar */                                     \
  X(Common, ScrollButton, true)                        \
  X(Common, ScrollThumbVert, true)                     \
  X(Common, ScrollThumbHorz, true)                     \
  X(Common, ScrollContentVert, true)                   \
  X(Common, ScrollContentHorz, true)                   \
  /* Ribbon */                                         \
  X(Ribbon, AppMenuBackground, true)                   \
  X(Ribbon, FormAppButton, true)                       \
  X(Ribbon, FormAppButton2010, true)                   \
  X(Ribbon, AppMenuBackgroundBottom, true)             \
  X(Ribbon, AppMenuBackgroundTop, true)                \
  X(Ribbon, AppMenuExtraPanePinButtonGlyph, false)     \
  X(Ribbon, AppMenuExtraPaneButton, true)              \
  X(Ribbon, BackstageViewBackground, true)             \
  X(Ribbon, BackstageViewBackButton, true)             \
  X(Ribbon, BackstageViewImage, true)                  \
  X(Ribbon, BackstageViewMenuBackground, true)         \
  X(Ribbon, BackstageViewMenuHeader, true)             \
  X(Ribbon, BackstageViewMenuButton, true)             \
  X(Ribbon, BackstageViewMenuSeparator, true)          \
  X(Ribbon, BackstageViewTabHeader, true)              \
  X(Ribbon, BackstageViewTabHeaderArrow, false)        \
  X(Ribbon, TabGroupCollapsed, true)                   \
  X(Ribbon, TabGroupCollapsedBox, true)                \
  X(Ribbon, FormButtonAutoHideModeShowUI, true)        \
  X(Ribbon, FormButtonDisplayOptions, true)            \
  X(Ribbon, FormCaption, true)                         \
  X(Ribbon, FormCaptionRibbonHidden, false)            \
  X(Ribbon, FormContent, true)                         \
  X(Ribbon, FormFrameBottom, true)                     \
  X(Ribbon, DialogFrameBottom, true)                   \
  X(Ribbon, FormFrameLeft, true)                       \
  X(Ribbon, DialogFrameLeft, true)                     \
  X(Ribbon, FormFrameRight, true)                      \
  X(Ribbon, DialogFrameRight, true)                    \
  X(Ribbon, MinimizeButtonGlyph, true)                 \
  X(Ribbon, Tab, true)                                 \
  X(Ribbon, TabPanel, true)                            \
  X(Ribbon, TabGroupButton, true)                      \
  X(Ribbon, TabSeparatorLine, true)                    \
  X(Ribbon, TabGroup, true)                            \
  X(Ribbon, TabGroupCaption, true)                     \
  X(Ribbon, TabGroupItemsSeparator, true)              \
  X(Ribbon, DropDownGalleryBackground, true)           \
  X(Ribbon, InRibbonGalleryButtonDown, true)           \
  X(Ribbon, InRibbonGalleryButtonDropDown, true)       \
  X(Ribbon, InRibbonGalleryButtonUp, true)             \
  X(Ribbon, DropDownGalleryGroupHeader, true)          \
  X(Ribbon, InRibbonGalleryPane, true)                 \
  X(Ribbon, DropDownGallerySizePanel, true)            \
  X(Ribbon, DropDownGallerySizeGrip, true)             \
  X(Ribbon, TabBackground, true)                       \
  X(Ribbon, TabBackgroundOnGlass, true)                \
  X(Ribbon, Button, true)                              \
  X(Ribbon, SplitButtonLeft, true)                     \
  X(Ribbon, SplitButtonRight, true)                    \
  X(Ribbon, KeyTip, true)                              \
  X(Ribbon, LargeButton, true)                         \
  X(Ribbon, LargeSplitButtonTop, true)                 \
  X(Ribbon, LargeSplitButtonBottom, true)              \
  X(Ribbon, ButtonArrow, true)                         \
  X(Ribbon, ButtonGroup, true)                         \
  X(Ribbon, StatusBarBackground, true)                 \
  X(Ribbon, StatusBarButton, true)                     \
  X(Ribbon, StatusBarSeparator, true)                  \
  X(Ribbon, QATAboveBackground, true)                  \
  X(Ribbon, QATInRibbonBackground, true)               \
  X(Ribbon, QATBelowBackground, true)                  \
  X(Ribbon, QATButtonGlyph, true)                      \
  X(Ribbon, QATOverflow, true)                         \
  X(Ribbon, QATCustomizeButton, true)                  \
  X(Ribbon, ButtonGroupButton, true)                   \
  X(Ribbon, ButtonGroupSeparator, true)                \
  X(Ribbon, ButtonGroupSplitButtonLeft, true)          \
  X(Ribbon, ButtonGroupSplitButtonRight, true)         \
  X(Ribbon, TabGroupRightScrollButton, true)           \
  X(Ribbon, TabGroupLeftScrollButton, true)            \
  X(Ribbon, ContextualTabLabel, true)                  \
  X(Ribbon, ContextualTabLabelOnGlass, true)           \
  X(Ribbon, ContextualTabSeparator, true)              \
  X(Ribbon, ContextualTabHeader, true)                 \
  X(Ribbon, ContextualTabPanel, true)                  \
  /* Size grip, splitters */                           \
  X(Common, SizeGrip, true)                            \
  X(Common, Splitter, true)                            \
  X(Common, SplitterHorz, true)                        \
  /* Track bar */                                      \
  X(Editors, TrackBarTrackVert, true)                  \
  X(Editors, TrackBarTrack, true)                      \
  X(Editors, TrackBarThumbVertUp, true)                \
  X(Editors, TrackBarThumbVert, true)                  \
  X(Editors, TrackBarThumbVertBoth, true)              \
  X(Editors, TrackBarThumbUp, true)                    \
  X(Editors, TrackBarThumb, true)                      \
  X(Editors, TrackBarThumbBoth, true)                  \
  /* Screen tips, toggle switch */                     \
  X(Bars, ScreenTipWindow, true)                       \
  X(Bars, ScreenTipSeparator, true)                    \
  X(Editors, ToggleSwitch, true)                       \
  X(Editors, ToggleSwitchThumb, true)                  \
  /* Tile control */                                   \
  X(TileControl, ActionBar, true)                      \
  X(TileControl, Background, true)                     \
  X(TileControl, Item, true)                           \
  X(TileControl, ItemCheck, true)                      \
  X(TileControl, GroupCaption, true)                   \
  X(TileControl, VirtualGroup, true)                   \
  X(TileControl, Title, true)                          \
  X(TileControl, TabHeader, true)                      \
  /* Printing */                                       \
  X(PrintingSystem, PageBorder, true)                  \
  X(PrintingSystem, PreviewBackground, true)           \
  /* Map control */                                    \
  X(MapControl, CustomElement, true)                   \
  X(MapControl, Callout, true)                         \
  X(MapControl, Pushpin, true)                         \
  X(MapControl, SelectedRegion, true)                  \
  X(MapControl, Shape, true)                           \
  /* Layout view */                                    \
  X(Grid, LayoutViewItem, true)                        \
  X(Grid, LayoutViewRecordExpandButton, true)          \
  X(Grid, LayoutViewRecordTop, true)                   \
  X(Grid, LayoutViewRecordBottom, true)                \
  X(Grid, LayoutViewRecordLeft, true)                  \
  X(Grid, LayoutViewRecordRight, true)                 \
  X(Grid, LayoutViewRecord, true)                      \
  X(Grid, LayoutViewRecordCaptionTop, true)            \
  X(Grid, LayoutViewRecordCaptionBottom, true)         \
  X(Grid, LayoutViewRecordCaptionLeft, true)           \
  X(Grid, LayoutViewRecordCaptionRight, true)

#define DX_SKIN_COLORS(X)                \
  X(ContainerBorderColor)                \
  X(ContainerHighlightBorderColor)       \
  X(ContentColor)                        \
  X(ContentEvenColor)                    \
  X(ContentOddColor)                     \
  X(ContentTextColor)                    \
  X(DockControlHiddenBarTextColor)       \
  X(DockControlHiddenBarTextHotColor)    \
  X(HeaderBackgroundColor)               \
  X(HeaderBackgroundTextColor)           \
  X(InactiveColor)                       \
  X(InactiveTextColor)                   \
  X(LayoutControlColor)                  \
  X(SelectionColor)                      \
  X(SelectionTextColor)                  \
  X(TreeListGridLineColor)               \
  X(TreeListTreeLineColor)               \
  X(SpreadSheetContentColor)             \
  X(SpreadSheetContentTextColor)         \
  X(SpreadSheetFrozenPaneSeparatorColor) \
  X(SpreadSheetSelectionColor)

// X(group, element, name, kind); the element is empty for a property of the
// group itself.
#define DX_SKIN_PROPERTIES(X)                                                    \
  X(Common, AlertWindow, CornerRadius, spkInteger)                               \
  /* Form */                                                                     \
  X(Form, FormCaption, FontDelta, spkInteger)                                    \
  X(Form, , TextColorInactive, spkColor)                                         \
  X(Form, , TextShadowColor, spkColor)                                           \
  /* Docking */                                                                  \
  X(Docking, DockWindowCaption, InactiveCaptionTextColor, spkColor)              \
  X(Docking, , ActiveTabHeaderDownGrow, spkInteger)                              \
  X(Docking, , ActiveTabHeaderHGrow, spkInteger)                                 \
  X(Docking, , ActiveTabHeaderUpGrow, spkInteger)                                \
  X(Docking, , TabHeaderTextColor, spkColor)                                     \
  X(Docking, , TabHeaderTextColorActive, spkColor)                               \
  /* Breadcrumb edit */                                                          \
  X(Editors, , BreadcrumbEditProgressChunkPadding, spkRect)                      \
  X(Editors, , BreadcrumbEditBackgroundColor, spkColor)                          \
  X(Editors, , BreadcrumbEditBackgroundFocusedColor, spkColor)                   \
  X(Editors, , BreadcrumbEditBackgroundHotColor, spkColor)                       \
  X(Editors, , BreadcrumbEditBackgroundDisabledColor, spkColor)                  \
  X(Editors, , BreadcrumbEditBorderColor, spkColor)                              \
  X(Editors, , BreadcrumbEditBorderFocusedColor, spkColor)                       \
  X(Editors, , BreadcrumbEditBorderHotColor, spkColor)                           \
  X(Editors, , BreadcrumbEditBorderDisabledColor, spkColor)                      \
  X(Editors, BreadcrumbEditButton, MergeBorders, spkBoolean)                     \
  X(Editors, BreadcrumbEditNodeButton, TextColorSelected, spkColor)              \
  X(Editors, BreadcrumbEditNodeButton, TextColorHot, spkColor)                   \
  X(Editors, BreadcrumbEditNodeButton, TextColorPressed, spkColor)               \
  X(Editors, BreadcrumbEditNodeButton, TextColorDisabled, spkColor)              \
  /* Buttons: text colours by button state */                                    \
  X(Common, Button, DisabledText, spkColor)                                      \
  X(Common, Button, TextColor, spkColor)                                         \
  X(Common, Button, TextColorHot, spkColor)                                      \
  X(Common, Button, TextColorPressed, spkColor)                                  \
  X(Common, Button, TextColorDisabled, spkColor)                                 \
  X(Editors, NavigatorButton, TextColor, spkColor)                               \
  X(Editors, NavigatorButton, TextColorHot, spkColor)                            \
  X(Editors, NavigatorButton, TextColorPressed, spkColor)                        \
  X(Editors, NavigatorButton, TextColorDisabled, spkColor)                       \
  /* Calculator and calendar */                                                  \
  X(Editors, , CalcEditEditingOperationTextColor, spkColor)                      \
  X(Editors, , CalcEditMemoryOperationTextColor, spkColor)                       \
  X(Editors, , CalcEditDigitTextColor, spkColor)                                 \
  X(Editors, , CalcEditArithmeticOperationTextColor, spkColor)                   \
  X(Editors, , CalcEditScientificOperationTextColor, spkColor)                   \
  X(Editors, , CalendarDayTextColor, spkColor)                                   \
  X(Editors, , CalendarHolidayTextColor, spkColor)                               \
  X(Editors, , CalendarInactiveDayTextColor, spkColor)                           \
  X(Editors, , CalendarSelectedDayTextColor, spkColor)                           \
  X(Editors, , CalendarSelectedDayColor, spkColor)                               \
  X(Editors, , CalendarSeparatorColor, spkColor)                                 \
  X(Editors, , CalendarTodayFrameColor, spkColor)                                \
  X(Editors, , CalendarTodayTextColor, spkColor)                                 \
  /* Editors */                                                                  \
  X(Editors, , BevelShapeColor1, spkColor)                                       \
  X(Editors, , BevelShapeColor2, spkColor)                                       \
  X(Editors, EditorButton, MergeBorders, spkBoolean)                             \
  X(Editors, EditorButton, DisabledText, spkColor)                               \
  X(Editors, , ProgressBarEmptyTextColor, spkColor)                              \
  X(Editors, , ProgressBarFilledTextColor, spkColor)                             \
  X(Editors, , TrackBarTickColor, spkColor)                                      \
  X(Editors, ToggleSwitch, TextMargin, spkInteger)                               \
  X(Editors, GalleryItem, TextColorHot, spkColor)                                \
  X(Editors, GalleryItem, TextColorPressed, spkColor)                            \
  X(Editors, GalleryItem, TextColorDisabled, spkColor)                           \
  X(Editors, , HyperLinkTextColor, spkColor)                                     \
  X(Editors, , TextColor, spkColor)                                              \
  X(Editors, , TextDisabledColor, spkColor)                                      \
  X(Editors, , TextInactiveColor, spkColor)                                      \
  X(Editors, , TextReadOnlyColor, spkColor)                                      \
  X(Editors, , BackgroundColor, spkColor)                                        \
  X(Editors, , BackgroundDisabledColor, spkColor)                                \
  X(Editors, , BackgroundInactiveColor, spkColor)                                \
  X(Editors, , BackgroundReadOnlyColor, spkColor)                                \
  /* Group box captions */                                                       \
  X(Common, GroupPanelCaptionTop, TailSize, spkInteger)                          \
  X(Common, GroupPanelCaptionTop, TextPadding, spkInteger)                       \
  X(Common, GroupPanelCaptionBottom, TailSize, spkInteger)                       \
  X(Common, GroupPanelCaptionBottom, TextPadding, spkInteger)                    \
  X(Common, GroupPanelCaptionLeft, TailSize, spkInteger)                         \
  X(Common, GroupPanelCaptionLeft, TextPadding, spkInteger)                      \
  X(Common, GroupPanelCaptionRight, TailSize, spkInteger)                        \
  X(Common, GroupPanelCaptionRight, TextPadding, spkInteger)                     \
  /* Grid */                                                                     \
  X(Grid, GroupRow, Office11ContentColor, spkColor)                              \
  X(Grid, GroupRow, Office11SeparatorColor, spkColor)                            \
  X(Grid, GroupRow, Office11TextColor, spkColor)                                 \
  /* Navigation pane */                                                          \
  X(NavPane, Caption, Height, spkInteger)                                        \
  X(NavPane, Caption, FontSize, spkInteger)                                      \
  X(NavPane, , OverlapGroupBorders, spkBoolean)                                  \
  /* Scheduler */                                                                \
  X(Scheduler, , ResourceColor01, spkColor)                                      \
  X(Scheduler, , ResourceColor02, spkColor)                                      \
  X(Scheduler, , ResourceColor03, spkColor)                                      \
  X(Scheduler, , ResourceColor04, spkColor)                                      \
  X(Scheduler, , ResourceColor05, spkColor)                                      \
  X(Scheduler, , ResourceColor06, spkColor)                                      \
  X(Scheduler, , ResourceColor07, spkColor)                                      \
  X(Scheduler, , ResourceColor08, spkColor)                                      \
  X(Scheduler, , ResourceColor09, spkColor)                                      \
  X(Scheduler, , ResourceColor10, spkColor)                                      \
  X(Scheduler, , ResourceColor11, spkColor)                                      \
  X(Scheduler, , ResourceColor12, spkColor)                                      \
  X(Scheduler, , NavigatorColor, spkColor)                                       \
  X(Scheduler, Appointment, BorderSize, spkInteger)                              \
  X(Scheduler, Appointment, SeparatorColor, spkColor)                            \
  X(Scheduler, NavButtonPrev, TextColorHot, spkColor)                            \
  X(Scheduler, NavButtonPrev, TextColorPressed, spkColor)                        \
  X(Scheduler, NavButtonPrev, TextColorDisabled, spkColor)                       \
  X(Scheduler, NavButtonNext, TextColorHot, spkColor)                            \
  X(Scheduler, NavButtonNext, TextColorPressed, spkColor)                        \
  X(Scheduler, NavButtonNext, TextColorDisabled, spkColor)                       \
  /* Page control */                                                             \
  X(PageControl, , RowIndentFar, spkInteger)                                     \
  X(PageControl, , RowIndentNear, spkInteger)                                    \
  X(PageControl, , SelectedHeaderDownGrow, spkInteger)                           \
  X(PageControl, , SelectedHeaderHGrow, spkInteger)                              \
  X(PageControl, , SelectedHeaderUpGrow, spkInteger)                             \
  X(PageControl, , HeaderDownGrow, spkInteger)                                   \
  X(PageControl, , HeaderDownGrowBottomRight, spkInteger)                        \
  X(PageControl, , SelectedHeaderDownGrowBottomRight, spkInteger)                \
  X(PageControl, TabHeader, TextColor, spkColor)                                 \
  X(PageControl, TabHeader, TextColorSelected, spkColor)                         \
  X(PageControl, TabHeader, TextColorDisabled, spkColor)                         \
  X(PageControl, TabHeader, TextColorHot, spkColor)                              \
  /* Ribbon */                                                                   \
  X(Ribbon, , RadialMenuBackgroundColor, spkColor)                               \
  X(Ribbon, , RadialMenuBaseColor, spkColor)                                     \
  X(Ribbon, , UseRoundedWindowCorners, spkBoolean)                               \
  X(Ribbon, , SpaceBetweenTabGroups, spkInteger)                                 \
  X(Ribbon, , TabHeaderDownGrow, spkInteger)                                     \
  X(Ribbon, , TabAeroSupport, spkBoolean)                                        \
  X(Ribbon, , EditorBackground, spkColor)                                        \
  X(Ribbon, , AppMenuExtraPaneColor, spkColor)                                   \
  X(Ribbon, , AppMenuExtraPaneHeaderSeparator, spkColor)                         \
  X(Ribbon, , ButtonDisabled, spkColor)                                          \
  X(Ribbon, TabPanel, BottomIndent, spkInteger)                                  \
  X(Ribbon, QATAboveBackground, DisplayCustomizeButtonOutsideQAT, spkBoolean)    \
  X(Ribbon, QATAboveBackground, IndentBeforeCustomizeButton, spkInteger)         \
  X(Ribbon, QATInRibbonBackground, DisplayCustomizeButtonOutsideQAT, spkBoolean) \
  X(Ribbon, QATInRibbonBackground, IndentBeforeCustomizeButton, spkInteger)      \
  X(Ribbon, FormCaption, FontDelta, spkInteger)                                  \
  X(Ribbon, FormCaption, TextColorInactive, spkColor)                            \
  X(Ribbon, FormCaption, DocumentNameTextColor, spkColor)                        \
  X(Ribbon, Tab, TextColorHot, spkColor)                                         \
  X(Ribbon, Tab, TextColorSelected, spkColor)                                    \
  X(Ribbon, ContextualTabHeader, TextColorHot, spkColor)                         \
  X(Ribbon, ContextualTabHeader, TextColorSelected, spkColor)                    \
  X(Ribbon, StatusBarButton, TextColorSelected, spkColor)                        \
  X(Ribbon, ContextualTabLabel, TextShadowColor, spkColor)                       \
  X(Ribbon, ContextualTabLabelOnGlass, TextShadowColor, spkColor)                \
  /* Bars and screen tips */                                                     \
  X(Bars, , DisabledTextColor, spkColor)                                         \
  X(Bars, PopupMenu, TextColorHot, spkColor)                                     \
  X(Bars, ScreenTipWindow, ScreenTipItem, spkColor)                              \
  X(Bars, ScreenTipWindow, ScreenTipTitleItem, spkColor)                         \
  /* Tile control */                                                             \
  X(TileControl, GroupCaption, FontDelta, spkInteger)                            \
  X(TileControl, Title, FontDelta, spkInteger)                                   \
  X(TileControl, TabHeader, FontDelta, spkInteger)                               \
  X(TileControl, , SelectionFocusedColor, spkColor)                              \
  X(TileControl, , SelectionHotColor, spkColor)                                  \
  /* Map control; an alpha colour "X" takes its alpha from "XAlpha" */           \
  X(MapControl, , MapBackColor, spkColor)                                        \
  X(MapControl, , PanelBackColor, spkColor)                                      \
  X(MapControl, , PanelBackColorAlpha, spkInteger)                               \
  X(MapControl, , PanelHotTrackedTextColor, spkColor)                            \
  X(MapControl, , PanelHotTrackedTextColorAlpha, spkInteger)                     \
  X(MapControl, , PanelPressedTextColor, spkColor)                               \
  X(MapControl, , PanelPressedTextColorAlpha, spkInteger)                        \
  X(MapControl, , PanelTextColor, spkColor)                                      \
  X(MapControl, , PanelTextColorAlpha, spkInteger)                               \
  X(MapControl, CustomElement, TextGlowColor, spkColor)                          \
  X(MapControl, CustomElement, TextGlowColorAlpha, spkInteger)                   \
  X(MapControl, Callout, TextGlowColor, spkColor)                                \
  X(MapControl, Callout, TextGlowColorAlpha, spkInteger)                         \
  X(MapControl, Callout, PointerHeight, spkInteger)                              \
  X(MapControl, Callout, PointerX, spkInteger)                                   \
  X(MapControl, Callout, PointerY, spkInteger)                                   \
  X(MapControl, Pushpin, TextOriginX, spkInteger)                                \
  X(MapControl, Pushpin, TextOriginY, spkInteger)                                \
  X(MapControl, Pushpin, TextGlowColor, spkColor)                                \
  X(MapControl, Pushpin, TextGlowColorAlpha, spkInteger)                         \
  X(MapControl, SelectedRegion, BackColor, spkColor)                             \
  X(MapControl, SelectedRegion, BackColorAlpha, spkInteger)                      \
  X(MapControl, SelectedRegion, BorderColor, spkColor)                           \
  X(MapControl, SelectedRegion, BorderColorAlpha, spkInteger)                    \
  X(MapControl, Shape, BackColor, spkColor)                                      \
  X(MapControl, Shape, BackColorAlpha, spkInteger)                               \
  X(MapControl, Shape, BorderColor, spkColor)                                    \
  X(MapControl, Shape, BorderColorAlpha, spkInteger)                             \
  X(MapControl, Shape, BorderWidth, spkInteger)                                  \
  X(MapControl, Shape, HighlightedColor, spkColor)                               \
  X(MapControl, Shape, HighlightedColorAlpha, spkInteger)                        \
  X(MapControl, Shape, HighlightedBorderColor, spkColor)                         \
  X(MapControl, Shape, HighlightedBorderColorAlpha, spkInteger)                  \
  X(MapControl, Shape, HighlightedBorderWidth, spkInteger)                       \
  X(MapControl, Shape, SelectedColor, spkColor)                                  \
  X(MapControl, Shape, SelectedColorAlpha, spkInteger)                           \
  X(MapControl, Shape, SelectedBorderColor, spkColor)                            \
  X(MapControl, Shape, SelectedBorderColorAlpha, spkInteger)                     \
  X(MapControl, Shape, SelectedBorderWidth, spkInteger)                          \
  /* Layout view */                                                              \
  X(Grid, , LayoutViewGroupPadding, spkRect)                                     \
  X(Grid, , LayoutViewGroupWithoutBordersPadding, spkRect)                       \
  X(Grid, , LayoutViewTabbedGroupPadding, spkRect)                               \
  X(Grid, , LayoutViewRootGroupPadding, spkRect)                                 \
  X(Grid, , LayoutViewRootGroupWithoutBordersPadding, spkRect)                   \
  X(Grid, , LayoutViewItemPadding, spkRect)                                      \
  X(Grid, , LayoutViewGroupSpacing, spkRect)                                     \
  X(Grid, , LayoutViewGroupWithoutBordersSpacing, spkRect)                       \
  X(Grid, , LayoutViewTabbedGroupSpacing, spkRect)                               \
  X(Grid, , LayoutViewRootGroupSpacing, spkRect)                                 \
  X(Grid, , LayoutViewRootGroupWithoutBordersSpacing, spkRect)                   \
  X(Grid, , LayoutViewItemSpacing, spkRect)                                      \
  X(Grid, LayoutViewItem, TextColorHot, spkColor)                                \
  X(Grid, LayoutViewItem, TextColorPressed, spkColor)                            \
  X(Grid, LayoutViewItem, TextColorDisabled, spkColor)                           \
  X(Grid, LayoutViewRecordCaptionTop, TailSize, spkInteger)                      \
  X(Grid, LayoutViewRecordCaptionTop, TextPadding, spkInteger)                   \
  X(Grid, LayoutViewRecordCaptionTop, TextColorHot, spkColor)                    \
  X(Grid, LayoutViewRecordCaptionTop, TextColorSelected, spkColor)               \
  X(Grid, LayoutViewRecordCaptionTop, TextColorInactive, spkColor)               \
  X(Grid, LayoutViewRecordCaptionBottom, TailSize, spkInteger)                   \
  X(Grid, LayoutViewRecordCaptionBottom, TextPadding, spkInteger)                \
  X(Grid, LayoutViewRecordCaptionLeft, TailSize, spkInteger)                     \
  X(Grid, LayoutViewRecordCaptionLeft, TextPadding, spkInteger)                  \
  X(Grid, LayoutViewRecordCaptionRight, TailSize, spkInteger)                    \
  X(Grid, LayoutViewRecordCaptionRight, TextPadding, spkInteger)

#define DX_SKIN_GROUP_NAME_(G) #G,
inline constexpr const char* Groups[] = {DX_SKIN_GROUPS(DX_SKIN_GROUP_NAME_)};
#undef DX_SKIN_GROUP_NAME_

struct ElementName {
  const char* Group;
  const char* Name;
  bool CreatedBlank;
};

#define DX_SKIN_ELEMENT_NAME_(G, N, B) {#G, #N, B},
inline constexpr ElementName Elements[] = {DX_SKIN_ELEMENTS(DX_SKIN_ELEMENT_NAME_)};
#undef DX_SKIN_ELEMENT_NAME_

// A built-in skin holds every element above, blank-created or not.
inline constexpr std::size_t ElementsPerSkin = std::size(Elements);

// The skin's own colour list.
#define DX_SKIN_COLOR_NAME_(N) #N,
inline constexpr const char* SkinColors[] = {DX_SKIN_COLORS(DX_SKIN_COLOR_NAME_)};
#undef DX_SKIN_COLOR_NAME_

struct PropertyName {
  const char* Group;
  const char* Element;  // empty: a property of the group itself
  const char* Name;
  TdxSkinPropertyKind Kind;
};

#define DX_SKIN_PROPERTY_NAME_(G, E, N, K) {#G, #E, #N, K},
inline constexpr PropertyName Properties[] = {DX_SKIN_PROPERTIES(DX_SKIN_PROPERTY_NAME_)};
#undef DX_SKIN_PROPERTY_NAME_

// The same lists as enumerators indexing the arrays above: sgRibbon,
// seRibbon_FormCaption, scContentColor, and spRibbon_FormCaption_FontDelta or,
// for a group's own property, spRibbon__TabAeroSupport.
#define DX_SKIN_GROUP_ID_(G) sg##G,
enum TdxSkinGroupId { DX_SKIN_GROUPS(DX_SKIN_GROUP_ID_) };
#undef DX_SKIN_GROUP_ID_
#define DX_SKIN_ELEMENT_ID_(G, N, B) se##G##_##N,
enum TdxSkinElementId { DX_SKIN_ELEMENTS(DX_SKIN_ELEMENT_ID_) };
#undef DX_SKIN_ELEMENT_ID_
#define DX_SKIN_COLOR_ID_(N) sc##N,
enum TdxSkinColorId { DX_SKIN_COLORS(DX_SKIN_COLOR_ID_) };
#undef DX_SKIN_COLOR_ID_
#define DX_SKIN_PROPERTY_ID_(G, E, N, K) sp##G##_##E##_##N,
enum TdxSkinPropertyId { DX_SKIN_PROPERTIES(DX_SKIN_PROPERTY_ID_) };
#undef DX_SKIN_PROPERTY_ID_

// Index of a group in Groups, or -1.
constexpr int GroupIndex(std::string_view AName) {
  for (std::size_t i = 0; i < std::size(Groups); ++i)
    if (AName == Groups[i]) return static_cast<int>(i);
  return -1;
}

// The element entry of that group and name, or nullptr.
constexpr const ElementName* FindElement(std::string_view AGroup, std::string_view AName) {
  for (const ElementName& e : Elements)
    if (AGroup == e.Group && AName == e.Name) return &e;
  return nullptr;
}

// The property entry of that owner and name, or nullptr. AElement is empty
// for a group property.
constexpr const PropertyName* FindProperty(std::string_view AGroup, std::string_view AElement,
                                           std::string_view AName) {
  for (const PropertyName& p : Properties)
    if (AGroup == p.Group && AElement == p.Element && AName == p.Name) return &p;
  return nullptr;
}

constexpr bool IsSkinColor(std::string_view AName) {
  for (const char* c : SkinColors)
    if (AName == c) return true;
  return false;
}

}  // namespace dxSkinIndexTable

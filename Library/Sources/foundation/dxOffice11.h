// The colours of the Office 2003 look: three fixed palettes for the
// system's standard visual-style colour schemes (blue, olive, silver), or a
// palette derived from the system colours otherwise. In the Windows build
// (dxOffice11Win.h) also the reference-counted brushes and bitmaps made from
// them and the few drawing routines of the look.
//
// This half builds everywhere: the tables, the scheme decision from a
// theme's names and the derivation of every colour.
#pragma once

#include "cxGraphics.h"

#include <vector>

NV_ENUM(TdxOffice11Scheme, schUnknown, schNormalColor, schHomestead, schMetallic)

inline constexpr Integer dxOffice11SchemeColorCount = 49;
// The palettes of schemes 1 to 3 (index 0 is schNormalColor), in the order
// of dxOffice11SchemeColorGlobals.
extern const TColor Office11Colors[3][dxOffice11SchemeColorCount];
extern const Integer Office11GradientPercents[3];
// The global each palette entry sets.
extern TColor* const dxOffice11SchemeColorGlobals[dxOffice11SchemeColorCount];

// ---------------------------------------------------------------------------
// The palette in use, all RGB values (no system colours).
extern TColor dxOffice11DockColor1, dxOffice11DockColor2;
extern TColor dxOffice11ToolbarsColor1, dxOffice11ToolbarsColor2;
extern TColor dxOffice11BarMarkColors1[3], dxOffice11BarMarkColors2[3];
extern TColor dxOffice11BarBorderColors[2];
extern TColor dxOffice11BarBorderMarkColors[6];
extern TColor dxOffice11BarFingerColor1, dxOffice11BarFingerColor2;
extern TColor dxOffice11BarSeparatorColor1, dxOffice11BarSeparatorColor2;
extern TColor dxOffice11BarMarkArrowColor1, dxOffice11BarMarkArrowColor2;
extern TColor dxOffice11BarFloatingBorderColor1, dxOffice11BarFloatingBorderColor2, dxOffice11BarFloatingBorderColor3;
extern TColor dxOffice11BarFloatingCaptionColor;
extern TColor dxOffice11BarFloatingCaptionTextColor1, dxOffice11BarFloatingCaptionTextColor2,
    dxOffice11BarFloatingCaptionTextColor3;
extern TColor dxOffice11MenuColor;
extern TColor dxOffice11MenuDownedColor1, dxOffice11MenuDownedColor2;
extern TColor dxOffice11MenuIndentColor1, dxOffice11MenuIndentColor2;
extern TColor dxOffice11MenuNonRecentIndentColor1, dxOffice11MenuNonRecentIndentColor2;
extern TColor dxOffice11DropDownBorderColor1, dxOffice11DropDownBorderColor2;
extern TColor dxOffice11ToolbarSelectedColor;
extern TColor dxOffice11SelectedBorderColor;
extern TColor dxOffice11SelectedColor1, dxOffice11SelectedColor2;
extern TColor dxOffice11SelectedDownColor1, dxOffice11SelectedDownColor2;
extern TColor dxOffice11OwnerControlDownedColor;
extern TColor dxOffice11DownedColor, dxOffice11DownedSelectedColor;
extern TColor dxOffice11DetachableColor, dxOffice11DetachableSelectedColor;
extern TColor dxOffice11TextEnabledColor, dxOffice11TextDisabledColor;
extern TColor dxOffice11StaticBorderColor;
extern TColor dxOffice11DateHeaderColor;
extern TColor dxOffice11InPlaceSubItemColor, dxOffice11InPlaceSubItemTextColor;
extern TColor dxOffice11ControlBorderColor;
extern TColor dxOffice11GroupColor;
extern TColor dxOffice11DayNavigatorSelectedColor;
extern TColor dxOffice11OutlookBorderColor, dxOffice11OutlookControlColor;
extern TColor dxOffice11GroupIndentColor;
extern TColor dxOffice11GroupRowTextColor, dxOffice11GroupRowSeparatorColor;
extern TColor dxOffice11NavPaneBorder;
extern TColor dxOffice11NavPaneGroupCaptionColor1, dxOffice11NavPaneGroupCaptionColor2;
extern TColor dxOffice11NavPaneGroupCaptionHotColor1, dxOffice11NavPaneGroupCaptionHotColor2;
extern TColor dxOffice11NavPaneGroupCaptionPressedColor1, dxOffice11NavPaneGroupCaptionPressedColor2;
extern TColor dxOffice11NavPaneGroupCaptionPressedHotColor1, dxOffice11NavPaneGroupCaptionPressedHotColor2;
extern TColor dxOffice11NavPaneHeaderColor1, dxOffice11NavPaneHeaderColor2;
extern TColor dxOffice11NavPaneHeaderFontColor;
extern TColor dxOffice11NavPaneSplitterColor1, dxOffice11NavPaneSplitterColor2;
extern TColor dxOffice11ExpandButtonColor1, dxOffice11ExpandButtonColor2;
// The tube-gradient percentage of the palette.
extern Integer GradientPercent;

// ---------------------------------------------------------------------------
// The scheme of a visual style from its file's and colour's names and the
// system's major version: the standard file only before version 6, then the
// colour name alone (both compared ignoring case).
TdxOffice11Scheme dxOffice11SchemeOfTheme(const String& AThemeFileName, const String& AColorName,
                                          Integer AMajorVersion);

// Fills every colour global: the scheme's palette when AVisualStyles and the
// scheme is known, otherwise the system-colour derivation.
void InitOffice11Colors(TdxOffice11Scheme AScheme, bool AVisualStyles);
// The scheme and the palette kind chosen by the last InitOffice11Colors.
TdxOffice11Scheme GetOffice11Scheme();
bool IsXPStandardScheme();
// The two colours of a navigation-pane group caption, from clBtnFace.
TColor GetdxOffice11NavPaneGroupCaptionColor(bool AStartColor);

// The grip-dot cells (4 x 4 squares) of a run over R, the first one moved
// into the run by the extent's remainder.
std::vector<TRect> dxOffice11FingerCells(const TRect& R, bool AVertical);
// The three runs of a size grip in R's bottom-right corner.
std::vector<TRect> dxOffice11SizeGripRuns(const TRect& R);
// Recolours a top-down picture: the pixel at (0, 0) is the background;
// the others that are neither it nor black take a shade between C1 and C2
// by their red channel (the toolbar colours, C2 black or white when they
// are equal).
void dxOffice11PrepareSubMenuExpandPixels(TRGBColors& APixels, Integer AWidth, Integer AHeight, TColor AColor1,
                                          TColor AColor2);

#ifdef _WIN32
#include "dxOffice11Win.h"
#endif

// The Windows half of dxOffice11 (included by dxOffice11.h): the scheme of
// the running visual style, the brushes and bitmaps of the palette, shared
// by reference count, and the drawing routines of the look.
// GUI thread only.
#pragma once

// Brushes of the palette, made by the first CreateOffice11Colors. Some
// share one handle: StaticBorder = DropDownBorder1, DropDownBorder2 = Menu,
// DetachableSelected = ToolbarSelected.
extern HBRUSH dxOffice11BarFingerBrush1, dxOffice11BarFingerBrush2;
extern HBRUSH dxOffice11BarSeparatorBrush1, dxOffice11BarSeparatorBrush2;
extern HBRUSH dxOffice11MenuBrush;
extern HBRUSH dxOffice11SelectedBorderBrush;
extern HBRUSH dxOffice11ToolbarSelectedBrush;
extern HBRUSH dxOffice11OwnerControlDownedBrush;
extern HBRUSH dxOffice11DownedBrush, dxOffice11DownedSelectedBrush;
extern HBRUSH dxOffice11DropDownBorderBrush1, dxOffice11DropDownBorderBrush2;
extern HBRUSH dxOffice11DetachableBrush, dxOffice11DetachableSelectedBrush;
extern HBRUSH dxOffice11StaticBorderBrush;
extern HBRUSH dxOffice11InPlaceSubItemBrush;
// Pictures from the program's bitmap resources "DXSUBMENUEXPAND" (recoloured
// to the palette), "DXEXPANDBUTTON_MINUS" and "DXEXPANDBUTTON_PLUS".
extern TBitmap* dxOffice11SubMenuExpandBitmap;
extern TBitmap* dxOffice11ExpandButtonBitmap1;
extern TBitmap* dxOffice11ExpandButtonBitmap2;

// The scheme of the current visual style; schUnknown without visual styles.
TdxOffice11Scheme dxGetOffice11Scheme();
// Fills the palette for the running system.
void InitOffice11Colors();
// The first call fills the palette and makes the brushes and bitmaps; every
// call counts one user. A missing picture resource raises and counts nobody.
void CreateOffice11Colors();
// The last user's release frees the brushes and bitmaps (the colours stay);
// a release without a user does nothing.
void ReleaseOffice11Colors();
// Fills the palette anew and remakes the brushes and bitmaps while in use.
void RefreshOffice11Colors();
// The number of users.
Integer Office11ColorsUserCount();

void Office11FillTubeGradientRect(HDC DC, const TRect& R, TColor AFromColor, TColor AToColor, bool AHorizontal);
void Office11FrameSelectedRect(HDC DC, const TRect& R);
// Nil brushes mean the finger brushes (ABrush1 the dark one).
void Office11DrawFingerElements(HDC DC, const TRect& R, bool AVertical, HBRUSH ABrush1 = nullptr,
                                HBRUSH ABrush2 = nullptr);
// clDefault for a colour means the finger brush of its kind.
void Office11DrawSizeGrip(HDC DC, const TRect& R, TColor ADarkColor = clDefault, TColor ALightColor = clDefault);
void PrepareSubMenuExpandBitmap(TBitmap* ABitmap);

/*
 * Keeps one shared set of GDI brushes and bitmaps for the palette and draws with it.
 * CreateOffice11Colors and ReleaseOffice11Colors count the users: the first one computes the
 * colours and builds the set, the last one destroys it. RefreshOffice11Colors rebuilds the set for
 * new colours while keeping the count. The drawing routines fall back on the shared brushes, so
 * they need a user to be registered while they run.
 */
#include "cxGraphicsWin.h"
#include "dxOffice11.h"

#include "dxThemeManager.h"

// Null while there are no users. The handles belong to this set: callers must not delete them or
// keep them across a RefreshOffice11Colors.
HBRUSH dxOffice11BarFingerBrush1, dxOffice11BarFingerBrush2;
HBRUSH dxOffice11BarSeparatorBrush1, dxOffice11BarSeparatorBrush2;
HBRUSH dxOffice11MenuBrush;
HBRUSH dxOffice11SelectedBorderBrush;
HBRUSH dxOffice11ToolbarSelectedBrush;
HBRUSH dxOffice11OwnerControlDownedBrush;
HBRUSH dxOffice11DownedBrush, dxOffice11DownedSelectedBrush;
HBRUSH dxOffice11DropDownBorderBrush1, dxOffice11DropDownBorderBrush2;
HBRUSH dxOffice11DetachableBrush, dxOffice11DetachableSelectedBrush;
HBRUSH dxOffice11StaticBorderBrush;
HBRUSH dxOffice11InPlaceSubItemBrush;
TBitmap* dxOffice11SubMenuExpandBitmap;
TBitmap* dxOffice11ExpandButtonBitmap1;
TBitmap* dxOffice11ExpandButtonBitmap2;

namespace {
// The number of CreateOffice11Colors calls not yet released.
Integer FCounter = 0;

// Every brush global, the shared ones after the one they share.
HBRUSH* const Brushes[] = {
    &dxOffice11BarFingerBrush1,     &dxOffice11BarFingerBrush2,         &dxOffice11BarSeparatorBrush1,
    &dxOffice11BarSeparatorBrush2,  &dxOffice11DropDownBorderBrush1,    &dxOffice11StaticBorderBrush,
    &dxOffice11MenuBrush,           &dxOffice11DropDownBorderBrush2,    &dxOffice11SelectedBorderBrush,
    &dxOffice11OwnerControlDownedBrush, &dxOffice11DownedBrush,         &dxOffice11DownedSelectedBrush,
    &dxOffice11DetachableBrush,     &dxOffice11ToolbarSelectedBrush,    &dxOffice11DetachableSelectedBrush,
    &dxOffice11InPlaceSubItemBrush};

// The caller owns the new brush and has to delete it.
HBRUSH SolidBrush(TColor AColor) { return CreateSolidBrush(COLORREF(ColorToRGB(AColor))); }

TBitmap* LoadBitmapResource(const String& AName) {
  // Frees the bitmap if loading throws; on success the caller takes ownership.
  TOwned<TBitmap> Bitmap(New<TBitmap>());
  Bitmap->LoadFromResourceName(NativeUInt(GetModuleHandleW(nullptr)), AName);
  return Bitmap.release();
}

void DestroyOffice11Brushes() {
  // Null entries are skipped, so a set that was only partly built can be destroyed too.
  for (HBRUSH* B : Brushes)
    if (*B) {
      const HBRUSH Handle = *B;
      // A shared handle is deleted once: clear every global holding it.
      for (HBRUSH* Other : Brushes)
        if (*Other == Handle) *Other = nullptr;
      DeleteObject(Handle);
    }
  FreeAndNil(dxOffice11SubMenuExpandBitmap);
  FreeAndNil(dxOffice11ExpandButtonBitmap1);
  FreeAndNil(dxOffice11ExpandButtonBitmap2);
}

void CreateOffice11Brushes() {
  try {
    dxOffice11BarFingerBrush1 = SolidBrush(dxOffice11BarFingerColor1);
    dxOffice11BarFingerBrush2 = SolidBrush(dxOffice11BarFingerColor2);
    dxOffice11BarSeparatorBrush1 = SolidBrush(dxOffice11BarSeparatorColor1);
    dxOffice11BarSeparatorBrush2 = SolidBrush(dxOffice11BarSeparatorColor2);
    dxOffice11DropDownBorderBrush1 = SolidBrush(dxOffice11DropDownBorderColor1);
    // Shares the handle, since InitCommonColors gives both the same colour. Another shared brush
    // must also be listed in Brushes, or its global would keep a deleted handle.
    dxOffice11StaticBorderBrush = dxOffice11DropDownBorderBrush1;
    dxOffice11MenuBrush = SolidBrush(dxOffice11MenuColor);
    dxOffice11DropDownBorderBrush2 = dxOffice11MenuBrush;
    dxOffice11SelectedBorderBrush = SolidBrush(dxOffice11SelectedBorderColor);
    dxOffice11OwnerControlDownedBrush = SolidBrush(dxOffice11OwnerControlDownedColor);
    dxOffice11DownedBrush = SolidBrush(dxOffice11DownedColor);
    dxOffice11DownedSelectedBrush = SolidBrush(dxOffice11DownedSelectedColor);
    dxOffice11DetachableBrush = SolidBrush(dxOffice11DetachableColor);
    dxOffice11ToolbarSelectedBrush = SolidBrush(dxOffice11ToolbarSelectedColor);
    dxOffice11DetachableSelectedBrush = dxOffice11ToolbarSelectedBrush;
    dxOffice11InPlaceSubItemBrush = SolidBrush(dxOffice11InPlaceSubItemColor);

    dxOffice11SubMenuExpandBitmap = LoadBitmapResource(u"DXSUBMENUEXPAND");
    // Uses the toolbar colours, so the palette must be initialised before the brushes are created.
    PrepareSubMenuExpandBitmap(dxOffice11SubMenuExpandBitmap);
    dxOffice11ExpandButtonBitmap1 = LoadBitmapResource(u"DXEXPANDBUTTON_MINUS");
    dxOffice11ExpandButtonBitmap2 = LoadBitmapResource(u"DXEXPANDBUTTON_PLUS");
    dxOffice11ExpandButtonColor1 = TColor(RGB(158, 174, 191));
    dxOffice11ExpandButtonColor2 = TColor(RGB(46, 70, 95));
  } catch (...) {
    // Leaves no half-built set behind: all globals are null again before the exception goes on.
    DestroyOffice11Brushes();
    throw;
  }
}
}  // namespace

TdxOffice11Scheme dxGetOffice11Scheme() {
  // Without visual styles, or when the theme's name cannot be read, the scheme is unknown and the
  // system colours are used.
  if (!AreVisualStylesAvailable()) return schUnknown;
  wchar_t FileName[1024] = {}, ColorName[1024] = {}, SizeName[1024] = {};
  if (FAILED(GetCurrentThemeName(FileName, 1024, ColorName, 1024, SizeName, 1024))) return schUnknown;
  return dxOffice11SchemeOfTheme(WideToString(FileName), WideToString(ColorName), Win32MajorVersion);
}

// Updates the colours only; existing brushes keep the old ones until RefreshOffice11Colors.
void InitOffice11Colors() { InitOffice11Colors(dxGetOffice11Scheme(), AreVisualStylesAvailable()); }

void CreateOffice11Colors() {
  if (FCounter == 0) {
    InitOffice11Colors();
    CreateOffice11Brushes();
  }
  // Counted only after the set is complete, so a failed creation leaves the count at 0 and the
  // next call tries again.
  ++FCounter;
}

void ReleaseOffice11Colors() {
  // A release without a matching creation is ignored. The colour globals keep their values after
  // the last one.
  if (FCounter <= 0) return;
  if (--FCounter == 0) DestroyOffice11Brushes();
}

void RefreshOffice11Colors() {
  InitOffice11Colors();
  // Without users only the colours are renewed; the next CreateOffice11Colors builds the brushes.
  if (FCounter == 0) return;
  DestroyOffice11Brushes();
  try {
    CreateOffice11Brushes();
  } catch (...) {
    // The users lose the set with the failure; the count starts afresh.
    FCounter = 0;
    throw;
  }
}

Integer Office11ColorsUserCount() { return FCounter; }

void Office11FillTubeGradientRect(HDC DC, const TRect& R, TColor AFromColor, TColor AToColor, bool AHorizontal) {
  FillTubeGradientRect(DC, R, AFromColor, AToColor, GradientPercent, AHorizontal);
}

void Office11FrameSelectedRect(HDC DC, const TRect& R) {
  // In these high-contrast modes the frame takes the system's highlight text colour instead of the
  // palette's brush.
  if (IsHighContrastBlack() || IsHighContrast2())
    FrameRectByColor(DC, R, clHighlightText);
  else
    FrameRect(DC, AsRECT(R), dxOffice11SelectedBorderBrush);
}

void Office11DrawFingerElements(HDC DC, const TRect& R, bool AVertical, HBRUSH ABrush1, HBRUSH ABrush2) {
  // A null brush selects the shared one, which Office11DrawSizeGrip uses for its default colours.
  if (!ABrush1) ABrush1 = dxOffice11BarFingerBrush1;
  if (!ABrush2) ABrush2 = dxOffice11BarFingerBrush2;
  for (const TRect& Cell : dxOffice11FingerCells(R, AVertical)) {
    // In a cell (0, 0, 4, 4) the light square is (1, 1, 3, 3) and the dark one (0, 0, 2, 2). The
    // dark one is drawn second and covers the pixel they share, so a dot fills 3 x 3 pixels.
    const TRect Light = cxRectInflate(Cell, -1);
    FillRect(DC, AsRECT(Light), ABrush2);
    const TRect Dark = cxRectOffset(Light, -1, -1);
    FillRect(DC, AsRECT(Dark), ABrush1);
  }
}

void Office11DrawSizeGrip(HDC DC, const TRect& R, TColor ADarkColor, TColor ALightColor) {
  // Only brushes made here are deleted below; clDefault stays null and leads to the shared brush,
  // which must survive.
  const HBRUSH Dark = ADarkColor == clDefault ? nullptr : SolidBrush(ADarkColor);
  const HBRUSH Light = ALightColor == clDefault ? nullptr : SolidBrush(ALightColor);
  for (const TRect& Run : dxOffice11SizeGripRuns(R)) Office11DrawFingerElements(DC, Run, false, Dark, Light);
  if (Dark) DeleteObject(Dark);
  if (Light) DeleteObject(Light);
}

void PrepareSubMenuExpandBitmap(TBitmap* ABitmap) {
  TRGBColors Pixels;
  // A null bitmap, or one whose pixels cannot be read, is left unchanged.
  if (!ABitmap || !GetBitmapBits(ABitmap, Pixels, true)) return;
  dxOffice11PrepareSubMenuExpandPixels(Pixels, ABitmap->Width(), ABitmap->Height(), dxOffice11ToolbarsColor1,
                                       dxOffice11ToolbarsColor2);
  SetBitmapBits(ABitmap, Pixels, true);
}

/*
 * Supplies painters with sizes, outlines, pictures and separator lines that need no painter
 * object. The size and outline routines only calculate, and the caller draws the points they
 * return. The one lasting result is the shared cxIndicatorImages list, filled on the first call,
 * whereas cxLoadPainterImage makes a new image each time and passes its ownership to the caller.
 */
#include "cxLookAndFeelPaintersUtils.h"

#include "cxLookAndFeels.h"

void dxAdjustToTouchableSize(Integer& AValue) {
  if (cxIsTouchModeEnabled && AValue > 0) AValue = std::max(AValue, cxGetValueCurrentDPI(cxTouchElementMinSize));
}

void dxAdjustToTouchableSize(TSize& ASize) {
  dxAdjustToTouchableSize(ASize.cx);
  dxAdjustToTouchableSize(ASize.cy);
}

TRect cxTextRect(const TRect& R) { return cxRectInflate(R, -2); }

std::vector<TPoint> cxGetSchedulerGroupPolygon(const TRect& R) {
  const TRect B{R.Left, R.Top + 2, R.Right - 1, R.Bottom - 2};
  // For {0,0,20,14} the box is {0,2,19,12} and H is 5: both ends reach down to row 12, while the
  // lower edge between them runs along row 7 from column 5 to 14.
  const Integer H = cxRectHeight(B) / 2;
  return {TPoint{B.Left, B.Top},          TPoint{B.Right, B.Top},         TPoint{B.Right, B.Bottom},
          TPoint{B.Right - H, B.Bottom - H}, TPoint{B.Left + H, B.Bottom - H}, TPoint{B.Left, B.Bottom}};
}

std::vector<TPoint> cxGetSchedulerMilestonePolygon(const TRect& R) {
  Integer C = std::min(cxRectWidth(R), cxRectHeight(R));
  const TRect B = cxRectCenter(R, C, C);
  // An even size puts the tips at exact halves: 11 becomes 10, with the centre 5 from each tip.
  if (C % 2 != 0) --C;
  const Integer L = B.Left, T = B.Top;
  return {TPoint{L, T + C / 2}, TPoint{L + C / 2, T}, TPoint{L + C, T + C / 2}, TPoint{L + C / 2, T + C}};
}

void CreateIndicatorImages() {
  static const char16_t* const Names[] = {u"CX_ARROWBITMAP",      u"CX_EDITBITMAP",   u"CX_INSERTBITMAP",
                                          u"CX_MULTIDOTBITMAP",   u"CX_MULTIARROWBITMAP", u"CX_FILTERBITMAP",
                                          u"CX_SORTBYSUMMARYVALUE"};
  if (cxIndicatorImages) return;
  TOwned<TBitmap> Bitmap(New<TBitmap>());
  const NativeUInt Instance = NativeUInt(GetModuleHandleW(nullptr));
  for (const char16_t* Name : Names) {
    Bitmap->LoadFromResourceName(Instance, Name);
    // The first picture sets the size of the whole list.
    if (!cxIndicatorImages) cxIndicatorImages = New<TImageList>(Bitmap->Width(), Bitmap->Height());
    cxIndicatorImages->AddMasked(Bitmap.get(), clWhite);
  }
}

TdxSmartImage* cxLoadPainterImage(const String& AResName) {
  TOwned<TdxSmartImage> Result(New<TdxSmartImage>());
  HMODULE Module = GetModuleHandleW(nullptr);
  // Checking first turns a missing resource into an empty image.
  if (FindResourceW(Module, reinterpret_cast<LPCWSTR>(AResName.c_str()), L"PNG"))
    Result->LoadFromResource(NativeUInt(Module), AResName, u"PNG");
  return Result.release();
}

void cxDrawSeparatorLines(TcxCanvas* ACanvas, const TRect& R, TColor AColor1, TColor AColor2) {
  if (cxRectIsEmpty(R)) return;
  // Leaves room for the second rectangle, which covers all of the first but its top row and left
  // column.
  const TRect Inner{R.Left, R.Top, R.Right - 1, R.Bottom - 1};
  ACanvas->FillRect(Inner, AColor1);
  ACanvas->FillRect(cxRectOffset(Inner, 1, 1), AColor2);
}


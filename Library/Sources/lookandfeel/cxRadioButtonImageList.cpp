/*
 * Builds radio-button pictures from the system glyph and draws them. Creation renders the glyph,
 * measures the button and its dot, and turns ellipses of those sizes into a pattern that gives
 * each pixel a class. Prepare needs that pattern: it colours it for each combination, adds the
 * picture to the masked list and records its position in an index table, which Draw consults. A
 * palette change clears the list and colours the pattern again without measuring. The button size,
 * the table and the shared list pointer are file-level state, not part of the object.
 */
#include "cxRadioButtonImageList.h"

#include "dxOffice11.h"

namespace {
TSize FRadioButtonSize;
std::vector<Integer> FRadioButtonImageListIndexes;
TcxRadioButtonImageList* FRadioButtonImageList = nullptr;

constexpr WORD OBM_CHECKBOXES_ID = 32759;
constexpr UINT RadioMaskState = DFCS_BUTTONRADIOMASK | DFCS_FLAT;
constexpr UINT RadioCheckedState = DFCS_BUTTONRADIOIMAGE | DFCS_CHECKED | DFCS_FLAT;

Integer GridHeight(const TcxPixelGrid& G) { return Integer(G.size()); }
Integer GridWidth(const TcxPixelGrid& G) { return G.empty() ? 0 : Integer(G[0].size()); }

// True on the lower-right side of the button box's anti-diagonal.
bool IsLowerRight(Integer ARow, Integer ACol, Integer W, Integer H) {
  // For a 13 by 13 button this means row + column > 12: row 7, column 6 is lower right, while row
  // 6, column 6 lies on the diagonal and counts as upper left.
  return (H - 1) * (W - 1 - ACol) - (W - 1) * ARow < 0;
}

// The pixels of ABitmap (32 bits) that have AColor.
TcxPixelGrid GridOf(TBitmap* ABitmap, TColor AColor) {
  const TColor C = ColorToRGB(AColor);
  TcxPixelGrid Result(ABitmap->Height(), std::vector<bool>(ABitmap->Width()));
  for (Integer Y = 0; Y < ABitmap->Height(); ++Y) {
    const Byte* P = static_cast<const Byte*>(ABitmap->ScanLine(Y));
    // The bitmap stores blue, green, red, alpha, while TColor keeps red in the low byte, so the
    // bytes 00 80 FF compare as 0x0080FF. Alpha is ignored.
    for (Integer X = 0; X < ABitmap->Width(); ++X, P += 4) Result[Y][X] = TColor(P[2] | P[1] << 8 | P[0] << 16) == C;
  }
  return Result;
}

// The cell of the system glyph drawn on black with the frame-control state.
TcxPixelGrid DrawGlyphCell(const TSize& ACell, UINT AState, TColor AColorOfInterest) {
  TOwned<TcxBitmap32> Bitmap(New<TcxBitmap32>(ACell.cx, ACell.cy));
  Bitmap->cxCanvas()->FillRect(Bitmap->ClientRect(), clBlack);
  RECT R = {0, 0, ACell.cx, ACell.cy};
  DrawFrameControl(Bitmap->cxCanvas()->Handle(), &R, DFC_BUTTON, AState);
  return GridOf(Bitmap.get(), AColorOfInterest);
}

// An ellipse drawn black on white over R within a W x H bitmap, as a grid.
TcxPixelGrid EllipseGrid(Integer W, Integer H, const TRect& R, bool AFilled) {
  TOwned<TcxBitmap32> Bitmap(New<TcxBitmap32>(W, H));
  TCanvas* Canvas = Bitmap->Canvas();
  Bitmap->cxCanvas()->FillRect(Bitmap->ClientRect(), clWhite);
  Canvas->Pen()->SetColor(clBlack);
  Canvas->Brush()->SetStyle(bsSolid);
  // With a white brush only the outline matches black below; with a black one the whole ellipse
  // does.
  Canvas->Brush()->SetColor(AFilled ? clBlack : clWhite);
  TcxRadioButtonImageList::InternalRoundRect(Canvas, R);
  return GridOf(Bitmap.get(), clBlack);
}

TColor BodyColor(TcxLookAndFeelKind AKind, TcxButtonState AState) {
  TcxCustomLookAndFeelPainter* Painter =
      cxLookAndFeelPaintersManager ? cxLookAndFeelPaintersManager->GetPainter(cxLookAndFeelStyleMap[AKind]) : nullptr;
  return Painter ? Painter->RadioButtonBodyColor(AState) : TColor(clWindow);
}
}  // namespace

// ---------------------------------------------------------------------------
// Measuring and the pattern
TcxRadioButtonGlyphMetrics cxMeasureRadioButtonGlyph(const TcxPixelGrid& AMask, const TcxPixelGrid& ACheckedDot) {
  const Integer CW = GridWidth(AMask), CH = GridHeight(AMask);
  TcxRadioButtonGlyphMetrics Result{};
  Integer Left = -1, Width = 0, Top = -1, Height = 0;
  for (Integer X = 0; X < CW; ++X) {
    bool Any = false;
    for (Integer Y = 0; Y < CH && !Any; ++Y) Any = AMask[Y][X];
    if (Any && Left < 0) Left = X;
    // Counts the columns that hold a mask pixel, which equals the button's width as long as no
    // empty column splits it.
    Width += Any;
  }
  for (Integer Y = 0; Y < CH; ++Y) {
    bool Any = false;
    for (Integer X = 0; X < CW && !Any; ++X) Any = AMask[Y][X];
    if (Any && Top < 0) Top = Y;
    Height += Any;
  }
  // An empty mask gives empty rectangles, which CalculateRadioButtonSize replaces with a plain
  // circle.
  if (Left < 0 || Top < 0) return Result;
  Result.ButtonRect = TRect{Left, Top, Left + Width, Top + Height};
  const TRect& B = Result.ButtonRect;
  const auto IsDot = [&](Integer X, Integer Y) {
    return cxRectPtIn(B, X, Y) && Y < GridHeight(ACheckedDot) && X < GridWidth(ACheckedDot) && ACheckedDot[Y][X];
  };
  // The walks stay inside the button, so a renderer that leaves the dot
  // colour around it cannot run them away.
  Integer X = B.Left + Width / 2 - 1, Y = B.Top + Height / 2 - 2;
  while (IsDot(X, Y)) --Y;
  // The walk stops one row above the dot, so ++Y returns to its first row; the bottom and right
  // ends stay exclusive. In a 12 by 12 button at 0,0 with a dot in rows and columns 4 to 7, the
  // walks start at X 5, Y 4 and at X 4, Y 5 and give the rectangle 4,4 to 8,8.
  Integer DotTop = ++Y;
  while (IsDot(X, Y)) ++Y;
  Integer DotBottom = Y;
  Y = B.Top + Height / 2 - 1;
  X = B.Left + Width / 2 - 2;
  while (IsDot(X, Y)) --X;
  Integer DotLeft = ++X;
  while (IsDot(X, Y)) ++X;
  Integer DotRight = X;
  Result.CheckRect = TRect{DotLeft, DotTop, DotRight, DotBottom};
  // When the start pixel and the next one both miss the dot, top equals bottom or left equals
  // right, and the rectangle is empty.
  if (cxRectIsEmpty(Result.CheckRect))
    Result.CheckRect = cxRectCenter(B, std::max(1, Width / 3), std::max(1, Height / 3));
  return Result;
}

// The order of the steps matters: the outline bounds the body, the ring is taken from body cells,
// and the dot goes over everything last.
TcxRadioButtonPattern cxBuildRadioButtonPattern(const TcxPixelGrid& AOutline, const TcxPixelGrid& ADot) {
  const Integer W = GridWidth(AOutline), H = GridHeight(AOutline);
  TcxRadioButtonPattern P(H, std::vector<Integer>(W, rbpOutside));
  for (Integer I = 0; I < H; ++I)
    for (Integer J = 0; J < W; ++J)
      if (AOutline[I][J]) P[I][J] = IsLowerRight(I, J, W, H) ? rbpOutlineLowerRight : rbpOutlineUpperLeft;
  // Body: from the middle column out to the outline.
  for (Integer I = 1; I <= H - 2; ++I) {
    // Each half stops at the first outline cell, so the corners beyond it stay rbpOutside.
    for (Integer J = W / 2; J >= 0 && P[I][J] == rbpOutside; --J) P[I][J] = rbpBody;
    for (Integer J = W / 2 + 1; J < W && P[I][J] == rbpOutside; ++J) P[I][J] = rbpBody;
  }
  const auto Ring = [&](Integer I, Integer J) {
    if (P[I][J] != rbpBody) return;
    // Cells exactly on the anti-diagonal are split at the middle column instead of all going upper
    // left. In a 12 by 12 button, row 5, column 6 gives 11 * 5 - 11 * 5 = 0 and joins the
    // lower-right ring, while row 6, column 5 joins the upper-left one.
    const bool LowerRight = (H - 1) * (W - 1 - J) - (W - 1) * I == 0 ? J >= W / 2 : IsLowerRight(I, J, W, H);
    P[I][J] = LowerRight ? rbpRingLowerRight : rbpRingUpperLeft;
  };
  // Relies on the numbering of the classes: ring, body and check are at least rbpRingUpperLeft,
  // outside and outline lie below. Ring cells set by the row pass therefore still count when the
  // columns are scanned.
  const auto IsInner = [&](Integer I, Integer J) { return P[I][J] >= rbpRingUpperLeft; };
  // Inner ring: the interior cell next to the outline in each row and column,
  // and the whole first and last interior row and column.
  for (Integer I = 1; I <= H - 2; ++I) {
    Integer First = -1, Last = -1;
    for (Integer J = 0; J < W; ++J)
      if (IsInner(I, J)) {
        if (First < 0) First = J;
        Last = J;
      }
    if (First < 0) continue;
    if (I == 1 || I == H - 2)
      for (Integer J = First; J <= Last; ++J) Ring(I, J);
    Ring(I, First);
    Ring(I, Last);
  }
  for (Integer J = 1; J <= W - 2; ++J) {
    Integer First = -1, Last = -1;
    for (Integer I = 0; I < H; ++I)
      if (IsInner(I, J)) {
        if (First < 0) First = I;
        Last = I;
      }
    if (First < 0) continue;
    if (J == 1 || J == W - 2)
      for (Integer I = First; I <= Last; ++I) Ring(I, J);
    Ring(First, J);
    Ring(Last, J);
  }
  // The dot is laid into the pattern for unchecked buttons too; GetPatternColor gives it the body
  // colour there. A dot grid smaller than the outline is read only as far as it goes.
  for (Integer I = 0; I < std::min(H, GridHeight(ADot)); ++I)
    for (Integer J = 0; J < std::min(W, GridWidth(ADot)); ++J)
      if (ADot[I][J]) P[I][J] = rbpCheck;
  return P;
}

// ---------------------------------------------------------------------------
// The list
void TcxRadioButtonImageList::Create() {
  inherited::Create();
  // Sets FRadioButtonSize, from which the list, the mask and the pattern below take their
  // dimensions.
  CalculateRadioButtonSize();
  FList = New<TImageList>(FRadioButtonSize.cx, FRadioButtonSize.cy);
  FList->SetMasked(true);
  FButtonMask = New<TBitmap>();
  FButtonMask->SetMonochrome(true);
  FButtonMask->SetSize(FRadioButtonSize.cx, FRadioButtonSize.cy);
  TCanvas* Canvas = FButtonMask->Canvas();
  // In an image-list mask white is transparent and black is kept, so only the ellipse shows.
  Canvas->Brush()->SetColor(clWhite);
  Canvas->FillRect(TRect{0, 0, FRadioButtonSize.cx, FRadioButtonSize.cy});
  Canvas->Brush()->SetColor(clBlack);
  Canvas->Pen()->SetColor(clBlack);
  InternalRoundRect(Canvas, TRect{0, 0, FRadioButtonSize.cx, FRadioButtonSize.cy});
  PrepareRadioButtonPattern();
}

void TcxRadioButtonImageList::Destroy() {
  FreeAndNil(FList);
  FreeAndNil(FButtonMask);
  inherited::Destroy();
}

void TcxRadioButtonImageList::CalculateRadioButtonSize() {
  TSize Cell{13, 13};
  if (HBITMAP Bitmap = LoadBitmapW(nullptr, MAKEINTRESOURCEW(OBM_CHECKBOXES_ID))) {
    BITMAP Data{};
    if (GetObjectW(Bitmap, sizeof(Data), &Data) == sizeof(Data))
      Cell = cxCheckButtonSizeFromBitmap(TSize{Data.bmWidth, Data.bmHeight});
    DeleteObject(Bitmap);
  }
  // The same cell is rendered twice: black mask pixels give the button's extent, pixels in the
  // window-text colour the dot's.
  const TcxRadioButtonGlyphMetrics M = cxMeasureRadioButtonGlyph(
      DrawGlyphCell(Cell, RadioMaskState, clBlack), DrawGlyphCell(Cell, RadioCheckedState, clWindowText));
  FRadioButtonRect = M.ButtonRect;
  FRadioButtonCheckRect = M.CheckRect;
  if (cxRectIsEmpty(FRadioButtonRect)) {
    // No glyph at all: a plain circle of the cell's size.
    FRadioButtonRect = TRect{0, 0, Cell.cx, Cell.cy};
    FRadioButtonCheckRect = cxRectCenter(FRadioButtonRect, Cell.cx / 3, Cell.cy / 3);
  }
  FRadioButtonSize = cxRectSize(FRadioButtonRect);
}

void TcxRadioButtonImageList::PrepareRadioButtonPattern() {
  const Integer W = FRadioButtonSize.cx, H = FRadioButtonSize.cy;
  const TRect Dot = cxRectOffset(FRadioButtonCheckRect, TPoint{FRadioButtonRect.Left, FRadioButtonRect.Top}, false);
  FRadioButtonPattern =
      cxBuildRadioButtonPattern(EllipseGrid(W, H, TRect{0, 0, W, H}, false), EllipseGrid(W, H, Dot, true));
}

TColor TcxRadioButtonImageList::GetPatternColor(Integer AClass, TcxLookAndFeelKind AKind, TcxButtonState AState,
                                                bool AChecked, bool AFocused, bool AIsDesigning) {
  const TColor Body = BodyColor(AKind, AState);
  const bool Disabled = AState == cxbsDisabled;
  // Focus counts like hot or pressed, but flat and standard buttons take no notice of it in their
  // outline.
  const bool Active = AFocused || AState == cxbsHot || AState == cxbsPressed;
  switch (AClass) {
    case rbpOutlineUpperLeft:
    case rbpOutlineLowerRight:
      switch (AKind) {
        case lfFlat:
        case lfStandard:
          return AClass == rbpOutlineUpperLeft ? clBtnShadow : clBtnHighlight;
        case lfUltraFlat:
          return Active || (AIsDesigning && !Disabled) ? clHighlight : clBtnShadow;
        default:
          // Disabled is tested first here, so focus and design time cannot light a disabled
          // outline.
          return Disabled                 ? dxOffice11TextDisabledColor
                 : Active || AIsDesigning ? dxOffice11SelectedBorderColor
                                          : TColor(clBtnText);
      }
    case rbpRingUpperLeft:
    case rbpRingLowerRight:
      switch (AKind) {
        case lfFlat:
          return cl3DLight;
        case lfStandard:
          return AClass == rbpRingUpperLeft ? cl3DDkShadow : cl3DLight;
        default:
          return Body;
      }
    case rbpBody:
      return Body;
    case rbpCheck:
      if (!AChecked) return Body;
      if (!Disabled) return clWindowText;
      return AKind == lfOffice11 ? dxOffice11TextDisabledColor : TColor(clBtnShadow);
    default:
      return clBlack;
  }
}

void TcxRadioButtonImageList::Prepare() {
  // Does nothing while pictures exist, which is why Reset clears the list first.
  if (FList->Count() > 0) return;
  const Integer W = FRadioButtonSize.cx, H = FRadioButtonSize.cy;
  // One bitmap serves all 2 * 2 * 4 * 2 * 4 = 128 pictures; each round rewrites every pixel, so
  // nothing carries over.
  TOwned<TcxBitmap32> Bitmap(New<TcxBitmap32>(W, H));
  for (bool Focused : {false, true})
    for (bool Designing : {false, true})
      for (TcxLookAndFeelKind Kind : {lfFlat, lfStandard, lfUltraFlat, lfOffice11})
        for (bool Checked : {false, true})
          for (TcxButtonState State : {cxbsNormal, cxbsHot, cxbsPressed, cxbsDisabled}) {
            TColor Colors[rbpCheck + 1];
            for (Integer C = 0; C <= rbpCheck; ++C)
              Colors[C] = ColorToRGB(GetPatternColor(C, Kind, State, Checked, Focused, Designing));
            for (Integer Y = 0; Y < H; ++Y) {
              Byte* P = static_cast<Byte*>(Bitmap->ScanLine(Y));
              for (Integer X = 0; X < W; ++X, P += 4) {
                // The image list takes a 32-bit picture's alpha over its mask,
                // so the pixels outside the button are clear in both.
                const Integer Class = FRadioButtonPattern[Y][X];
                const TColor C = Colors[Class];
                P[0] = Byte(C >> 16);
                P[1] = Byte(C >> 8);
                P[2] = Byte(C);
                P[3] = Class == rbpOutside ? 0 : 0xFF;
              }
            }
            const Integer Index = FList->Add(Bitmap.get(), FButtonMask);
            const Integer MapIndex = GetImageListIndexMapIndex(Kind, State, Checked, Focused, Designing);
            // Grows the table to reach this entry; entries passed over hold -1, which
            // GetImageIndex reports as no picture.
            if (Integer(FRadioButtonImageListIndexes.size()) <= MapIndex)
              FRadioButtonImageListIndexes.resize(MapIndex + 1, -1);
            FRadioButtonImageListIndexes[MapIndex] = Index;
          }
}

void TcxRadioButtonImageList::Reset() {
  FList->Clear();
  Prepare();
}

TSize TcxRadioButtonImageList::GetSize() { return TSize{FList->Width(), FList->Height()}; }

Integer TcxRadioButtonImageList::GetImageListIndexMapIndex(TcxLookAndFeelKind ALookAndFeelKind,
                                                           TcxButtonState AButtonState, bool AChecked, bool AFocused,
                                                           bool AIsDesigning) {
  if (AButtonState == cxbsDefault) AButtonState = cxbsNormal;
  // For a state numbered 2 and a kind numbered 1, checked and focused, this is 1 + 4 + 8 + 0 + 64
  // = 77.
  return Integer(AButtonState) - 1 + 4 * AChecked + 8 * Integer(ALookAndFeelKind) + 32 * AIsDesigning + 64 * AFocused;
}

Integer TcxRadioButtonImageList::GetImageIndex(TcxLookAndFeelKind ALookAndFeelKind, TcxButtonState AButtonState,
                                               bool AChecked, bool AFocused, bool AIsDesigning) {
  const Integer MapIndex = GetImageListIndexMapIndex(ALookAndFeelKind, AButtonState, AChecked, AFocused, AIsDesigning);
  // A map index past the table's end, as before the first Prepare, gives -1, and Draw then paints
  // nothing.
  return MapIndex < Integer(FRadioButtonImageListIndexes.size()) ? FRadioButtonImageListIndexes[MapIndex] : -1;
}

void TcxRadioButtonImageList::Draw(TcxCanvas* ACanvas, Integer X, Integer Y, TColor ABrushColor,
                                   TcxLookAndFeelKind ALookAndFeelKind, TcxButtonState AButtonState, bool AChecked,
                                   bool AFocused, bool AIsDesigning) {
  const Integer Index = GetImageIndex(ALookAndFeelKind, AButtonState, AChecked, AFocused, AIsDesigning);
  if (Index < 0 || cxRectIsEmpty(TRect{0, 0, FList->Width(), FList->Height()})) return;
  if (ABrushColor == clDefault) {
    FList->Draw(ACanvas->Canvas(), X, Y, Index);
    return;
  }
  // With a brush colour the picture is composed off screen first, so the pixels outside the button
  // come out in that colour and the whole rectangle reaches the canvas at once.
  TOwned<TcxBitmap> Bitmap(New<TcxBitmap>(FList->Width(), FList->Height()));
  Bitmap->cxCanvas()->FillRect(Bitmap->ClientRect(), ABrushColor);
  FList->Draw(Bitmap->Canvas(), 0, 0, Index);
  ACanvas->Draw(X, Y, Bitmap.get());
}

void TcxRadioButtonImageList::InternalRoundRect(TCanvas* ACanvas, const TRect& R) {
  // Corner ellipses almost as large as the rectangle leave hardly any straight edge: 13 by 13 gets
  // corners of 12 by 12. Mask and pattern both use this routine, so their outlines agree.
  ACanvas->RoundRect(R.Left, R.Top, R.Right, R.Bottom, cxRectWidth(R) - 1, cxRectHeight(R) - 1);
}

TcxRadioButtonImageList* RadioButtonImageList() {
  if (!FRadioButtonImageList) {
    FRadioButtonImageList = New<TcxRadioButtonImageList>();
    FRadioButtonImageList->Prepare();
  }
  return FRadioButtonImageList;
}

void DestroyRadioButtonImageList() {
  FreeAndNil(FRadioButtonImageList);
  // The table's entries refer to the freed list, so they go with it; a later RadioButtonImageList
  // call builds both anew.
  FRadioButtonImageListIndexes.clear();
}

void TSystemPaletteChangedNotifier::DoChanged() {
  inherited::DoChanged();
  // If the shared list does not exist yet, its first use will read the new colours anyway.
  if (FRadioButtonImageList) FRadioButtonImageList->Reset();
}

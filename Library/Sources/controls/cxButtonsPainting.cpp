// The button's drawing side: glyph images prepared once per state and kept in
// image lists shared by every button of that glyph size, the view info that
// lays the button out before each owner-draw, and the painter.
#include "cxButtons.h"

#include "cxControlsHelpers.h"
#include "dxThemeManager.h"
#include "dxUxTheme.h"

#include <algorithm>

namespace {
// Indexed by FLayout after CheckLayout has mirrored it, so the entries must follow the order of
// TButtonLayout: glyph left, right, top, bottom. Only the description of an office drop-down
// button reads it.
constexpr Cardinal LayoutMap[] = {DT_LEFT, DT_RIGHT, DT_CENTER, DT_CENTER};

TcxGlyphCache* GlyphCache = nullptr;

// Creates the shared cache on demand. It can be freed while glyph objects are still alive, since
// an empty cache is dropped when any glyph object is destroyed, so code that needs a list must
// come through here rather than use GlyphCache directly.
TcxGlyphCache* EnsureGlyphCache() {
  if (!GlyphCache) GlyphCache = New<TcxGlyphCache>();
  return GlyphCache;
}
}  // namespace

// Returns null when no cache exists at the moment; unlike EnsureGlyphCache it does not create one.
TcxGlyphCache* cxButtonGlyphCache() { return GlyphCache; }

// ---------------------------------------------------------------------------
Integer TcxGlyphList::AllocateIndex(TBitmap* AImage) {
  // Takes the lowest free slot and grows the list only when none is left. With FUsed = {true,
  // false, true} the result is 1; with all three taken, an image is appended and the result is 3.
  auto It = std::find(FUsed.begin(), FUsed.end(), false);
  Integer I = Integer(It - FUsed.begin());
  if (It == FUsed.end()) {
    // The image added here only makes room. Both callers then replace the slot's content, so a new
    // slot and a reused one end up filled the same way.
    TcxImageList::Add(AImage, nullptr);
    FUsed.resize(size_t(Count()), false);
  }
  FUsed[size_t(I)] = true;
  return I;
}

// FCount tracks the slots in use, while Count() also includes freed ones that still hold an old
// image.
Integer TcxGlyphList::Add(TBitmap* AImage, TBitmap* AMask) {
  Integer I = AllocateIndex(AImage);
  Replace(I, AImage, AMask);
  ++FCount;
  return I;
}

Integer TcxGlyphList::AddMasked(TBitmap* AImage, TColor AMaskColor) {
  Integer I = AllocateIndex(AImage);
  ReplaceMasked(I, AImage, AMaskColor);
  ++FCount;
  return I;
}

// Frees the slot without removing its image, because removing it would shift the higher indexes
// that other buttons have stored. An index that is out of range or already free is ignored, so a
// repeated call cannot lower FCount twice.
void TcxGlyphList::Delete(Integer AIndex) {
  if (AIndex < 0 || size_t(AIndex) >= FUsed.size() || !FUsed[size_t(AIndex)]) return;
  --FCount;
  FUsed[size_t(AIndex)] = false;
}

// ---------------------------------------------------------------------------
void TcxGlyphCache::Destroy() {
  for (TcxGlyphList* L : FGlyphLists) L->Free();
  FGlyphLists.clear();
  inherited::Destroy();
}

// Finds the list for this exact size, newest first, or makes one. The cache keeps ownership;
// callers hand the list back through ReturnList.
TcxGlyphList* TcxGlyphCache::GetList(Integer AWidth, Integer AHeight) {
  for (auto It = FGlyphLists.rbegin(); It != FGlyphLists.rend(); ++It)
    if ((*It)->Width() == AWidth && (*It)->Height() == AHeight) return *It;
  auto* L = New<TcxGlyphList>(AWidth, AHeight);
  FGlyphLists.push_back(L);
  return L;
}

// Called whenever a button lets go of a list. The list is freed only once no slot is in use, so
// callers must delete their own indexes first; a null list is ignored.
void TcxGlyphCache::ReturnList(TcxGlyphList* AList) {
  if (!AList || AList->UsedCount() != 0) return;
  auto It = std::find(FGlyphLists.begin(), FGlyphLists.end(), AList);
  if (It != FGlyphLists.end()) FGlyphLists.erase(It);
  AList->Free();
}

// ---------------------------------------------------------------------------
void TcxButtonGlyph::Create(TcxCustomButton* AOwner) {
  inherited::Create(AOwner);
  EnsureGlyphCache();
  FGlyph = New<TBitmap>();
  // Edits made directly to the bitmap also arrive at GlyphChanged, so prepared images are dropped
  // even when SetGlyph is not involved.
  FGlyph->OnChange = TNotifyEvent(this, &TcxButtonGlyph::GlyphChanged);
  FImageChangeLink = New<TChangeLink>();
  FImageChangeLink->OnChange = TNotifyEvent(this, &TcxButtonGlyph::ImageListChange);
}

// The image list is detached first because SetImages still needs FImageChangeLink. Invalidate then
// gives back this button's slots, and only after that can the cache turn out to be empty and be
// freed.
void TcxButtonGlyph::Destroy() {
  SetImages(nullptr);
  FreeAndNil(FImageChangeLink);
  FreeAndNil(FGlyph);
  Invalidate();
  if (GlyphCache && GlyphCache->Empty()) FreeAndNil(GlyphCache);
  inherited::Destroy();
}

// Drops the reference to an image list that is going away, so FImages does not dangle.
void TcxButtonGlyph::FreeNotification(TComponent* AComponent) {
  if (AComponent == FImages) SetImages(nullptr);
}

// Assigning the bitmap fires GlyphChanged while FNumGlyphs still has its old value. If the count
// worked out from the new dimensions differs, SetNumGlyphs fires it a second time and images
// prepared in between are discarded. A null or empty bitmap resets the count to 1.
void TcxButtonGlyph::SetGlyph(TBitmap* AValue) {
  FGlyph->Assign(AValue);
  Integer N = 1;
  if (AValue && !AValue->Empty()) N = cxButtonGlyphCount(AValue->Width(), AValue->Height());
  SetNumGlyphs(N);
}

// The value is normalized before the comparison, so a request that normalizes to the current count
// changes nothing. A new count alters both the frame width and the state mapping, hence the full
// invalidation.
void TcxButtonGlyph::SetNumGlyphs(Integer AValue) {
  AValue = cxButtonCheckNumGlyphs(AValue);
  if (FNumGlyphs == AValue) return;
  FNumGlyphs = AValue;
  GlyphChanged(this);
}

void TcxButtonGlyph::SetImageIndex(Integer AValue) {
  if (FImageIndex == AValue) return;
  FImageIndex = AValue;
  // An assigned glyph takes precedence over the image list, so a new index affects the picture
  // only when there is no glyph.
  if (!IsGlyphAssigned(FGlyph) && FImages) GlyphChanged(this);
}

void TcxButtonGlyph::SetImages(TCustomImageList* AValue) { cxSetImageList(AValue, FImages, FImageChangeLink, FButton); }

void TcxButtonGlyph::GlyphChanged(TObject*) {
  Invalidate();
  if (OnChange) OnChange(this);
}

void TcxButtonGlyph::ImageListChange(TObject* ASender) {
  if (ASender == FImages) GlyphChanged(ASender);
}

// Drops the images prepared for every state; they are rebuilt on the next draw. The slots must be
// deleted before ReturnList, which keeps any list that still has used slots. FGlyphList is cleared
// because the list may have been freed and the next picture may have another size.
void TcxButtonGlyph::Invalidate() {
  for (Integer& I : FIndexs) {
    if (I != -1 && FGlyphList) FGlyphList->Delete(I);
    I = -1;
  }
  if (GlyphCache) GlyphCache->ReturnList(FGlyphList);
  FGlyphList = nullptr;
}

bool TcxButtonGlyph::IsImageAssigned() {
  return IsGlyphAssigned(FGlyph) || ::IsImageAssigned(FImages, FImageIndex);
}

// Gives the size of one frame, not of the whole strip: a 64x16 glyph with FNumGlyphs = 4 yields
// 16x16. A command link without an image reports the painter's own glyph size, so that layout
// still reserves room for it.
TSize TcxButtonGlyph::GetImageSize() {
  if (!IsImageAssigned()) {
    if (FButton->Kind() == cxbkCommandLink) return FButton->ViewInfo()->Painter()->GetCommandLinkGlyphSize();
    return cxNullSize;
  }
  if (IsGlyphAssigned(FGlyph)) return {FGlyph->Width() / FNumGlyphs, FGlyph->Height()};
  return {FImages->Width(), FImages->Height()};
}

TColor TcxButtonGlyph::GetTransparentColor() { return FGlyph->TransparentColor(); }

// The size matters only on the first call after Invalidate. Later calls return the list already
// held, which works because all states of one picture have the same size.
TcxGlyphList* TcxButtonGlyph::GetGlyphList(Integer AWidth, Integer AHeight) {
  if (!FGlyphList) FGlyphList = EnsureGlyphCache()->GetList(AWidth, AHeight);
  return FGlyphList;
}

// Fills AImage and AMask with the picture for one state. The source is the glyph strip if
// assigned, otherwise the image list, and a disabled look is generated when the source has no
// frame for it.
void TcxButtonGlyph::InternalCreateButtonGlyph(TButtonState AState, const TSize& ASize, TBitmap* AImage,
                                               TBitmap* AMask) {
  const TRect R = cxRect(ASize);
  if (IsGlyphAssigned(FGlyph)) {
    const bool GeneratedDisabled = AState == bsDisabled && FNumGlyphs == 1;
    if (GeneratedDisabled) {
      cxDrawImage(AImage->Canvas()->Handle(), R, R, FGlyph, nullptr, -1, idmDisabled, false, nullptr,
                  GetTransparentColor(), true);
    } else {
      // Frames lie side by side, so the frame number times the frame width is the source offset:
      // frame 2 of a strip with 16-pixel frames starts at x = 32.
      const Integer N = cxButtonGlyphImageNumber(AState, FNumGlyphs);
      BitBlt(AImage->Canvas()->Handle(), 0, 0, ASize.cx, ASize.cy, FGlyph->Canvas()->Handle(), N * ASize.cx, 0,
             SRCCOPY);
      AImage->SetTransparentColor(GetTransparentColor());
    }
    cxMakeMaskBitmap(AImage, AMask);
    // Releases the bitmap's GDI handle, since drawing now uses the prepared copy; the handle is
    // recreated when next needed.
    FGlyph->Dormant();
    return;
  }
  // Image list pictures come with their own mask and are copied as they are. Only the disabled
  // state has to be rendered and then masked below.
  if (AState != bsDisabled) {
    TcxImageList::GetImageInfo(FImages, FImageIndex, AImage, AMask);
    return;
  }
  cxDrawImage(AImage->Canvas()->Handle(), R, R, nullptr, FImages, FImageIndex, idmDisabled, false, nullptr, clNone,
              true);
  cxMakeMaskBitmap(AImage, AMask);
}

// Prepares the image for a state on first use and returns its slot in FGlyphList, or -1 if there
// is no image. FIndexs is keyed by the standard state, so button states that map to the same one
// share a slot.
Integer TcxButtonGlyph::CreateButtonGlyph(TcxButtonState AState) {
  const TButtonState S = cxButtonStandardState(AState, FNumGlyphs);
  if (FIndexs[S] != -1 || !IsImageAssigned()) return FIndexs[S];
  const TSize Size = GetImageSize();
  TOwned<TBitmap> Image(cxCreateBitmap(Size, pf32bit));
  TOwned<TBitmap> Mask(cxCreateBitmap(Size, pf1bit));
  // The bitmap is cleared first because the generated disabled picture is drawn over whatever it
  // already holds.
  cxClearBitmap(Image.get());
  InternalCreateButtonGlyph(S, Size, Image.get(), Mask.get());
  FIndexs[S] = GetGlyphList(Size.cx, Size.cy)->Add(Image.get(), Mask.get());
  return FIndexs[S];
}

void TcxButtonGlyph::DrawButtonGlyph(TCanvas* ACanvas, const TPoint& AGlyphPos, TcxButtonState AState) {
  const Integer I = CreateButtonGlyph(AState);
  if (I != -1 && FGlyphList) static_cast<TCustomImageList*>(FGlyphList)->Draw(ACanvas, AGlyphPos.X, AGlyphPos.Y, I, true);
}

// ---------------------------------------------------------------------------
TcxCustomLookAndFeelPainter* TcxButtonPainter::LookAndFeelPainter() { return FButton->GetPainter(); }

// A skin wins over the native style, and the native style wins over the configured kind.
TcxLookAndFeelStyle TcxButtonPainter::GetLookAndFeelStyle() {
  TcxLookAndFeel* L = FButton->LookAndFeel();
  if (L->SkinPainter()) return lfsSkin;
  if (L->NativeStyle()) return lfsNative;
  return cxLookAndFeelStyleMap[L->Kind()];
}

Cardinal TcxButtonPainter::GetBiDiFlags() { return FButton->DrawTextBiDiModeFlags(0); }

Integer TcxButtonPainter::GetDropDownArrowSize() { return LookAndFeelPainter()->GetDropDownButtonRightPartSize(); }
Integer TcxButtonPainter::GetDropDownButtonSize() { return LookAndFeelPainter()->GetDropDownButtonRightPartSize(); }

TPoint TcxButtonPainter::GetPressedTextShift() {
  const Integer S = LookAndFeelPainter()->ButtonTextShift();
  return {S, S};
}

TSize TcxButtonPainter::GetCommandLinkGlyphSize() { return LookAndFeelPainter()->GetCommandLinkGlyphSize(); }
TRect TcxButtonPainter::GetCommandLinkMargins() { return LookAndFeelPainter()->GetCommandLinkMargins(); }

// A color set for the state on the button is used first; clDefault means none was set and leaves
// the choice to the look-and-feel painter.
TColor TcxButtonPainter::GetTextColor(TcxButtonState AState, TColor ADefaultColor) {
  TColor C = FButton->Colors()->GetTextColorByState(AState);
  if (C != clDefault) return C;
  if (FButton->Kind() == cxbkCommandLink) return LookAndFeelPainter()->DefaultCommandLinkTextColor(AState, ADefaultColor);
  return LookAndFeelPainter()->ButtonSymbolColor(AState, ADefaultColor);
}

TColor TcxButtonPainter::GetDescriptionTextColor(TcxButtonState AState, TColor ADefaultColor) {
  return LookAndFeelPainter()->ButtonDescriptionTextColor(AState, ADefaultColor);
}

// Paints what shows through the button, so it has to run before the background. The native style
// needs it only if the theme's push button is partly transparent; styles other than native and
// skin paint nothing here.
void TcxButtonPainter::DrawParentBackground(TcxCanvas* ACanvas, const TRect& R) {
  switch (LookAndFeelPainter()->LookAndFeelStyle()) {
    case lfsNative:
      if (HTHEME Theme = OpenTheme(totButton))
        if (IsThemeBackgroundPartiallyTransparent(Theme, 1, 1))  // push button, normal
          cxDrawThemeParentBackground(FButton, ACanvas, R);
      break;
    case lfsSkin: cxDrawTransparentControlBackground(FButton, ACanvas, R); break;
    default: break;
  }
}

void TcxButtonPainter::DrawButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState, TColor AColor,
                                  TcxButtonPart APart) {
  // Command links are tested first, so the speed button options have no effect on them. The
  // caption passed below is empty because DrawContent draws the text later.
  if (FButton->Kind() == cxbkCommandLink) {
    DrawCommandLinkButton(ACanvas, R, AState, AColor);
    return;
  }
  if (FButton->SpeedButtonOptions()->NeedDrawParts()) {
    DrawSpeedButton(ACanvas, R, AState, AColor, APart);
    return;
  }
  LookAndFeelPainter()->DrawButton(ACanvas, R, u"", AState, true, AColor, ACanvas->Font()->Color(),
                                   FButton->WordWrap(), false, APart);
}

// Draws the border separately and then either fills the inside or lets the parent show through. R
// is passed by value because it shrinks once the border is drawn.
void TcxButtonPainter::DrawSpeedButton(TcxCanvas* ACanvas, TRect R, TcxButtonState AState, TColor AColor,
                                       TcxButtonPart APart) {
  TcxCustomLookAndFeelPainter* P = LookAndFeelPainter();
  const TcxLookAndFeelStyle Style = GetLookAndFeelStyle();
  const TcxSpeedButtonOptions* O = FButton->SpeedButtonOptions();
  const bool Hot = FButton->InternalState().Contains(bisHot);
  bool DrawBorder = false;
  if (Style != lfsSkin) {
    // A flat button gets a border only at design time or when it is enabled and either hot or in a
    // state other than normal. The next line then rules it out for the native and Office11 styles.
    DrawBorder = !O->Flat() || FButton->IsDesigning() || (AState != cxbsDisabled && (Hot || AState != cxbsNormal));
    if (Style == lfsNative || Style == lfsOffice11) DrawBorder = false;
  }
  if (DrawBorder) {
    P->DrawButtonBorder(ACanvas, R, AState);
    R = cxRectInflate(R, -P->ButtonBorderSize(AState));
  }
  ACanvas->SaveClipRegion();
  TFinally Restore([ACanvas] { ACanvas->RestoreClipRegion(); });
  // Clipping to the reduced R protects the border just drawn; the transparent branch below paints
  // with the full button bounds and would otherwise cover it.
  ACanvas->SetClipRegion(New<TcxRegion>(R), roSet);
  bool Opaque = !O->Transparent();
  // A transparent button is still filled in some states. When enabled, not hot and in a state
  // other than normal, such as cxbsDefault, it is always filled; when hot, only if the painter
  // supports hot tracking; when normal and not hot, never.
  if (!Opaque) {
    if (AState != cxbsDisabled && AState != cxbsNormal && !Hot) Opaque = true;
    else Opaque = Hot && P->IsButtonHotTrack();
  }
  if (Opaque)
    P->DrawButton(ACanvas, R, u"", AState, false, AColor, ACanvas->Font()->Color(), FButton->WordWrap(), true, APart);
  else
    cxDrawTransparentControlBackground(FButton, ACanvas, FButton->ViewInfo()->Bounds());
}

void TcxButtonPainter::DrawCommandLinkButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState,
                                             TColor AColor) {
  LookAndFeelPainter()->DrawCommandLinkBackground(ACanvas, R, AState, AColor);
  // The painter's standard glyph stands in only when the button has no image. The position is
  // valid because GetImageSize reported that glyph's size during layout.
  if (!FButton->GlyphObject()->IsImageAssigned())
    LookAndFeelPainter()->DrawCommandLinkGlyph(ACanvas, FButton->ViewInfo()->GlyphPos(), AState);
}

void TcxButtonPainter::DrawDropDownArrow(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) {
  LookAndFeelPainter()->DrawScrollBarArrow(ACanvas, R, AState, adDown);
}

void TcxButtonPainter::DrawFocusRect(TcxCanvas* ACanvas, const TRect& R) {
  ACanvas->DrawFocusRect(LookAndFeelPainter()->ButtonFocusRect(ACanvas, R));
}

void TcxButtonPainter::DrawText(TcxCanvas* ACanvas, const String& AText, const TRect& R, TcxButtonState AState,
                                Cardinal AFlags) {
  if (AText.empty() || !ACanvas->RectVisible(R)) return;
  AFlags |= GetBiDiFlags();
  const TBrushStyle SavedStyle = ACanvas->Brush()->Style();
  ACanvas->Brush()->SetStyle(bsClear);
  // Outside skins, disabled text gets an embossed look: a highlight copy one pixel right and down,
  // then the normal text on top. The font color must be put back in between, because the
  // four-argument DrawText reads it from the canvas.
  if (AState == cxbsDisabled && GetLookAndFeelStyle() != lfsSkin) {
    const TColor Saved = ACanvas->Font()->Color();
    ACanvas->Font()->SetColor(clBtnHighlight);
    DrawText(ACanvas, AText, cxRectOffset(R, 1, 1), AFlags);
    ACanvas->Font()->SetColor(Saved);
  }
  DrawText(ACanvas, AText, R, AFlags);
  ACanvas->Brush()->SetStyle(SavedStyle);
}

// Text on glass goes through a separate routine, since plain GDI text output does not write the
// alpha values that a glass surface needs.
void TcxButtonPainter::DrawText(TcxCanvas* ACanvas, const String& AText, const TRect& R, Cardinal AFlags) {
  if (FButton->ViewInfo()->GetIsDrawOnGlass()) {
    dxDrawTextOnGlass(ACanvas->Handle(), AText, ACanvas->Font(), R, ACanvas->Font()->Color(), AFlags, 0, false);
    return;
  }
  TRect Text = R;
  cxDrawText(ACanvas->Handle(), AText, Text, AFlags, -1, ACanvas->Font()->Color(), TRANSPARENT);
}

// ---------------------------------------------------------------------------
void TcxButtonViewInfo::Create(TcxCustomButton* AOwner) {
  inherited::Create(AOwner);
  FFont = New<TFont>();
  FDescriptionFont = New<TFont>();
  // Has to follow the inherited call, because the painter is built with FButton.
  FPainter = CreatePainter();
}

void TcxButtonViewInfo::Destroy() {
  FreeAndNil(FPainter);
  FreeAndNil(FDescriptionFont);
  FreeAndNil(FFont);
  inherited::Destroy();
}

TcxButtonPainter* TcxButtonViewInfo::CreatePainter() { return New<TcxButtonPainter>(FButton); }

// A command link shows its caption whatever the paint style. CanDrawGlyph makes no such exception.
bool TcxButtonViewInfo::CanDrawCaption() {
  const TcxButtonPaintStyle S = FButton->PaintStyle();
  return (S == bpsDefault || S == bpsCaption || FButton->Kind() == cxbkCommandLink) && !FButton->Caption().empty();
}

bool TcxButtonViewInfo::CanDrawGlyph() {
  const TcxButtonPaintStyle S = FButton->PaintStyle();
  return (S == bpsDefault || S == bpsGlyph) && FButton->GlyphObject()->IsImageAssigned();
}

// Mirrors left and right for right-to-left reading, so blGlyphLeft becomes blGlyphRight. Top and
// bottom layouts stay as they are.
void TcxButtonViewInfo::CheckLayout(TButtonLayout& ALayout) {
  if (!(FPainter->GetBiDiFlags() & DT_RIGHT)) return;
  if (ALayout == blGlyphLeft) ALayout = blGlyphRight;
  else if (ALayout == blGlyphRight) ALayout = blGlyphLeft;
}

TRect TcxButtonViewInfo::GetContentRect(TcxButtonState AState) {
  if (FButton->Kind() == cxbkCommandLink) return FButtonRect;
  return cxRectInflate(FButtonRect, -FButton->GetPainter()->ButtonBorderSize(AState));
}

Cardinal TcxButtonViewInfo::GetCaptionDrawTextFlags() {
  if (FButton->Kind() == cxbkCommandLink) return DT_WORDBREAK | DT_NOCLIP | DT_END_ELLIPSIS;
  return DT_CENTER | DT_VCENTER | DT_NOCLIP | (FButton->WordWrap() ? DT_WORDBREAK : 0);
}

Cardinal TcxButtonViewInfo::GetDescriptionDrawTextFlags() {
  if (FButton->Kind() == cxbkOfficeDropDown) return LayoutMap[FLayout] | DT_WORDBREAK;
  return DT_WORDBREAK;
}

bool TcxButtonViewInfo::GetHasDropDownButton() { return FButton->Kind() == cxbkDropDownButton; }

// State of the arrow part, which is separate from the main part. An open menu shows it pressed;
// while the main part is pressed, the arrow part is only hot or normal, depending on focus, so
// that both do not look pushed together.
TcxButtonState TcxButtonViewInfo::GetDropDownButtonState() {
  if (FButton->InternalState().Contains(bisMenuVisible)) return cxbsPressed;
  if (FState == cxbsPressed) return FButton->IsFocused() ? cxbsHot : cxbsNormal;
  return FState;
}

// With a skin, the arrow of a drop-down button is not drawn separately; other kinds still get one
// if layout gave it a rectangle.
bool TcxButtonViewInfo::GetIsDrawDropDownArrow() {
  return !cxRectIsEmpty(FDropDownArrowRect) && !(GetHasDropDownButton() && FPainter->GetLookAndFeelStyle() == lfsSkin);
}

bool TcxButtonViewInfo::GetIsDrawFocusRect() {
  return FButton->CanFocus() && FButton->ShowFocusRect() && FButton->Focused() &&
         !FButton->InternalState().Contains(bisMenuVisible);
}

bool TcxButtonViewInfo::GetIsDrawOnGlass() { return dxIsPaintOnGlass(FButton); }

void TcxButtonViewInfo::InitializeFont() {
  FFont->Assign(FButton->Font());
  FFont->SetColor(FPainter->GetTextColor(FState, FButton->Font()->Color()));
  // Copied after the caption color is set, because that color is the default for the description
  // color.
  FDescriptionFont->Assign(FFont);
  FDescriptionFont->SetColor(FPainter->GetDescriptionTextColor(FState, FFont->Color()));
  // Integer arithmetic rounds down: size 10 gives 30 / 4 = 7. The lower bound keeps size 1 from
  // becoming 0.
  if (FButton->Kind() == cxbkCommandLink) FDescriptionFont->SetSize(std::max<Integer>(1, FFont->Size() * 3 / 4));
  FColor = FButton->Colors()->GetColorByState(FState);
  // Runs last so it sees the finished values, and before layout so that a changed caption font is
  // also the one measured. Changes to FFont here do not reach FDescriptionFont, which was copied
  // earlier.
  FButton->DoGetDrawParams(FState, FColor, FFont);
}

void TcxButtonViewInfo::CalculateButtonParts() {
  const bool Overlap = FPainter->GetLookAndFeelStyle() != lfsSkin && !FButton->SpeedButtonOptions()->NeedDrawParts();
  const Integer Size = GetHasDropDownButton() ? FPainter->GetDropDownButtonSize() : 0;
  cxButtonCalculateParts(FBounds, FButton->Kind(), Size, Overlap, FButtonRect, FDropDownButtonRect);
}

std::unique_ptr<TcxButtonCustomLayoutCalculator> TcxButtonViewInfo::CreateLayoutCalculator(
    TcxButtonKind AKind, TcxButtonLayoutData& AData) {
  AData.Kind = AKind;
  return cxButtonCreateLayoutCalculator(AData);
}

// Gathers the button's settings into one structure, lets the calculator for this kind fill in the
// rectangles, and copies the results back to the fields that drawing reads.
void TcxButtonViewInfo::CalculateContentLayout() {
  TcxButtonLayoutData D;
  D.Kind = FButton->Kind();
  D.Layout = FLayout;
  D.Margin = FButton->OptionsImage()->Margin();
  D.Spacing = FButton->OptionsImage()->Spacing();
  D.State = FState;
  D.Bounds = FBounds;
  // Layout uses the border of cxbsDefault whatever the current state, so content does not move
  // when another state has a different border width. DrawContent clips with the actual state
  // instead.
  D.ContentRect = GetContentRect(cxbsDefault);
  D.DropDownButtonRect = FDropDownButtonRect;
  D.PressedTextShift = FPainter->GetPressedTextShift();
  D.CanDrawGlyph = CanDrawGlyph();
  D.CanDrawCaption = CanDrawCaption();
  D.GlyphSize = D.CanDrawGlyph || D.Kind == cxbkCommandLink ? FButton->GlyphObject()->GetImageSize() : cxNullSize;
  D.Caption = FButton->Caption();
  D.Description = FButton->Description();
  D.WordWrap = FButton->WordWrap();
  D.BiDiFlags = FPainter->GetBiDiFlags();
  D.DropDownArrowSize = FPainter->GetDropDownArrowSize();
  if (D.Kind == cxbkCommandLink) D.CommandLinkMargins = FPainter->GetCommandLinkMargins();
  // Text is measured with the fonts set by InitializeFont. A negative width, possible on a very
  // small button, is raised to 0.
  D.Measure = [this](const String& AText, bool ADescription, Integer AWidth, Cardinal AFlags) -> TSize {
    if (AText.empty()) return cxNullSize;
    TRect R{0, 0, std::max<Integer>(AWidth, 0), 0};
    cxGetTextRect(R, AText, ADescription ? FDescriptionFont : FFont, Integer(AFlags));
    return cxRectSize(R);
  };
  // Starts every result empty, so a part the calculator leaves alone stays empty and is skipped
  // when drawing.
  D.CaptionRect = D.DescriptionRect = D.DropDownArrowRect = cxNullRect;
  D.GlyphPos = cxNullPoint;
  CreateLayoutCalculator(D.Kind, D)->Calculate();
  FCaptionRect = D.CaptionRect;
  FDescriptionRect = D.DescriptionRect;
  FDropDownArrowRect = D.DropDownArrowRect;
  FGlyphPos = D.GlyphPos;
}

// Each step relies on the ones before: the fonts need FState, and content layout needs the
// mirrored FLayout, the fonts and the part rectangles. Run it before Draw, which only reads the
// stored results.
void TcxButtonViewInfo::Calculate(const TRect& ABounds) {
  FBounds = ABounds;
  FState = FButton->GetButtonState();
  FLayout = FButton->OptionsImage()->Layout();
  CheckLayout(FLayout);
  InitializeFont();
  CalculateButtonParts();
  CalculateContentLayout();
}

void TcxButtonViewInfo::Draw(TcxCanvas* ACanvas) {
  FPainter->DrawParentBackground(ACanvas, FBounds);
  // While a fade image is drawn it replaces the background only; glyph, text and focus rectangle
  // are still painted on top.
  if (!(dxFader && dxFader->DrawFadeImage(FButton, ACanvas->Handle(), FBounds))) DrawBackground(ACanvas);
  DrawContent(ACanvas);
  if (GetIsDrawFocusRect()) FPainter->DrawFocusRect(ACanvas, FButtonRect);
}

void TcxButtonViewInfo::DrawBackground(TcxCanvas* ACanvas) {
  // The painter takes the text color from the canvas font, so the font must be set before
  // DrawButton.
  ACanvas->SetFont(FFont);
  if (GetHasDropDownButton()) {
    FPainter->DrawButton(ACanvas, FButtonRect, FState, FColor, cxbpDropDownLeftPart);
    FPainter->DrawButton(ACanvas, FDropDownButtonRect, GetDropDownButtonState(), FColor, cxbpDropDownRightPart);
  } else {
    FPainter->DrawButton(ACanvas, FButtonRect, FState, FColor, cxbpButton);
  }
}

void TcxButtonViewInfo::DrawContent(TcxCanvas* ACanvas) {
  // Drawn before clipping, because the clip is built from the main part and would cut off an arrow
  // lying in the drop-down part.
  if (GetIsDrawDropDownArrow()) FPainter->DrawDropDownArrow(ACanvas, FDropDownArrowRect, GetDropDownButtonState());
  ACanvas->SaveClipRegion();
  TFinally Restore([ACanvas] { ACanvas->RestoreClipRegion(); });
  ACanvas->IntersectClipRect(GetContentRect(FState));
  if (CanDrawGlyph()) FButton->GlyphObject()->DrawButtonGlyph(ACanvas->Canvas(), FGlyphPos, FState);
  if (CanDrawCaption() && !cxRectIsEmpty(FCaptionRect)) {
    ACanvas->SetFont(FFont);
    FPainter->DrawText(ACanvas, FButton->Caption(), FCaptionRect, FState, GetCaptionDrawTextFlags());
  }
  if (!cxRectIsEmpty(FDescriptionRect)) {
    ACanvas->SetFont(FDescriptionFont);
    FPainter->DrawText(ACanvas, FButton->Description(), FDescriptionRect, FState, GetDescriptionDrawTextFlags());
  }
}

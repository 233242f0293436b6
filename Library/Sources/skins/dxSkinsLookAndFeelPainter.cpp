/*
 * Turns button states into skin element states and holds the life cycle and shared helpers of a
 * painter that draws from a skin resource. Create keeps a name and a module; GetSkinInfo later
 * builds the index and loads the skin into it, and the name, breadcrumb border and edit button
 * queries go through that call. Details take a shorter path that can read them from the resource
 * while no index exists. After a skin is loaded, its own details replace the separately cached
 * ones. The drawing helpers accept a missing element, which leaves room for a fallback.
 */
#include "dxSkinsLookAndFeelPainter.h"

#include "cxGraphicsWin.h"

namespace {
const char16_t* const SkinResourceType = u"DXSKINS";
const wchar_t* const SkinResourceTypeW = L"DXSKINS";
}  // namespace

// ---------------------------------------------------------------------------
// Maps and routines
TdxSkinElementState ButtonStateToSkinState(TcxButtonState AState) {
  // Indexed by the enum's ordinal with no bounds check, so the entries must follow the declaration
  // order of TcxButtonState and grow with it.
  static const TdxSkinElementState Map[] = {esActive, esNormal, esHot, esPressed, esDisabled};
  return Map[AState];
}

TdxSkinElementState BreadcrumbButtonStateToElementState(TdxBreadcrumbEditButtonState AState) {
  static const TdxSkinElementState Map[] = {esNormal, esFocused, esHot, esPressed, esDisabled};
  return Map[AState];
}

TRect cxRectExclude(const TRect& R, const TRect& ABorders, TcxBorders AExcludeBorders) {
  TRect Result = R;
  // With R (10, 10, 50, 30), borders (2, 3, 4, 5) and bTop excluded, the result is (8, 10, 54,
  // 35).
  if (!AExcludeBorders.Contains(bLeft)) Result.Left -= ABorders.Left;
  if (!AExcludeBorders.Contains(bTop)) Result.Top -= ABorders.Top;
  if (!AExcludeBorders.Contains(bRight)) Result.Right += ABorders.Right;
  if (!AExcludeBorders.Contains(bBottom)) Result.Bottom += ABorders.Bottom;
  return Result;
}

void dxSkinElementMakeDisable(TcxBitmap32* ABitmap) {
  TRGBColors Colors;
  ABitmap->GetBitmapColors(Colors);
  for (TRGBQuad& C : Colors) {
    // Alpha counts twice, so five parts are divided by five and the result stays within 0..255.
    // Opaque black gives 510 / 5 = 102, a mid grey, while opaque white stays 255.
    const Byte Grey = Byte((Integer(C.rgbBlue) + C.rgbGreen + C.rgbRed + 2 * Integer(C.rgbReserved)) / 5);
    C.rgbBlue = Grey;
    C.rgbGreen = Grey;
    C.rgbRed = Grey;
  }
  ABitmap->SetBitmapColors(Colors);
}

// ---------------------------------------------------------------------------
// TdxSkinLookAndFeelPainter
void TdxSkinLookAndFeelPainter::Create(const String& ASkinResName, NativeUInt ASkinResInstance) {
  FSkinResName = ASkinResName;
  FSkinResInstance = ASkinResInstance;
}

void TdxSkinLookAndFeelPainter::Destroy() {
  FreeAndNil(FSkinInfo);
  inherited::Destroy();
}

TdxSkinLookAndFeelPainterInfoClass TdxSkinLookAndFeelPainter::GetSkinInfoClass() {
  return ClassOf<TdxSkinLookAndFeelPainterInfo>();
}

TdxSkinLookAndFeelPainterInfo* TdxSkinLookAndFeelPainter::GetSkinInfo() {
  // The index is kept even when its skin failed to load, so a failed load is not tried again on
  // later calls.
  if (FSkinInfo) return FSkinInfo;
  FSkinInfo = GetSkinInfoClass().Create();
  if (!FSkinResName.empty()) {
    // A skin that cannot be read leaves the index without one: every call
    // falls back to the inherited painter, and the reason stays for
    // diagnostics. Raising here would break the paint that asked.
    TdxSkin* Skin = nullptr;
    try {
      Skin = New<TdxSkin>(FSkinResName, true, FSkinResInstance);
      FSkinInfo->SetSkin(Skin);
    } catch (const Exception& E) {
      // Reached with a skin when SetSkin raised. It is freed here unless the index already holds
      // it, which would leave the index a dangling pointer.
      if (Skin && FSkinInfo->Skin() != Skin) Skin->Free();
      FSkinLoadError = E.ClassName() + u": " + E.Message();
    }
    // Details read before the load are dropped, since a loaded skin supplies its own. A details
    // pointer must not be kept across the first GetSkinInfo call.
    FreeAndNil(FLookAndFeelPainterDetailsCache);
  }
  return FSkinInfo;
}

TdxSkinDetails* TdxSkinLookAndFeelPainter::GetSkinDetails() { return GetLookAndFeelPainterDetails(); }

TdxSkinDetails* TdxSkinLookAndFeelPainter::CreateLookAndFeelPainterDetails() {
  if (FSkinResName.empty()) return nullptr;
  // A missing resource has no details, like a painter without a skin.
  if (!FindResourceW(HMODULE(FSkinResInstance), reinterpret_cast<LPCWSTR>(FSkinResName.c_str()), SkinResourceTypeW))
    return nullptr;
  TOwned<TResourceStream> Stream(New<TResourceStream>(FSkinResInstance, FSkinResName, String(SkinResourceType)));
  // Held by TOwned until release, so an exception in LoadFromStream frees the half-read details;
  // on success the caller owns them.
  TOwned<TdxSkinDetails> Result(New<TdxSkinDetails>());
  Result->LoadFromStream(Stream.get());
  return Result.release();
}

TdxSkinDetails* TdxSkinLookAndFeelPainter::GetLookAndFeelPainterDetails() {
  // Tests the field instead of calling GetSkinInfo, so asking for details does not load the skin.
  if (FSkinInfo && FSkinInfo->Skin()) return FSkinInfo->Skin()->Details();
  return inherited::GetLookAndFeelPainterDetails();
}

TcxLookAndFeelStyle TdxSkinLookAndFeelPainter::LookAndFeelStyle() { return lfsSkin; }

// A skin that failed to load has no name of its own: the resource's stands in.
String TdxSkinLookAndFeelPainter::LookAndFeelName() {
  TdxSkin* Skin = GetSkinInfo()->Skin();
  return Skin ? Skin->Name() : FSkinResName;
}

bool TdxSkinLookAndFeelPainter::GetPainterData(TObject*& AData) {
  AData = GetSkinInfo();
  return true;
}

bool TdxSkinLookAndFeelPainter::GetPainterDetails(TdxSkinDetails*& ADetails) {
  TdxSkinDetails* Details = GetSkinDetails();
  if (Details) ADetails = Details;
  return Details != nullptr;
}

TRect TdxSkinLookAndFeelPainter::GetSkinElementBordersWidth(TdxSkinElement* AElement) {
  // A copy, so the additions leave the element's own offsets alone. A left offset of 3 and a left
  // border of 1 give 4. AElement must not be null.
  TRect Result = AElement->ContentOffset()->Rect();
  TdxSkinBorders* B = AElement->Borders();
  Result.Left += B->Left()->Thin();
  Result.Top += B->Top()->Thin();
  Result.Right += B->Right()->Thin();
  Result.Bottom += B->Bottom()->Thin();
  return Result;
}

bool TdxSkinLookAndFeelPainter::DrawSkinElement(TdxSkinElement* AElement, TcxCanvas* ACanvas, const TRect& R,
                                                TdxSkinElementState AState, Integer AImageIndex) {
  if (!AElement) return false;
  AElement->Draw(ACanvas->Handle(), R, AImageIndex, AState);
  return true;
}

bool TdxSkinLookAndFeelPainter::IsColorPropertyAssigned(TdxSkinColor* AColor) {
  return AColor && cxColorIsValid(AColor->Value());
}

bool TdxSkinLookAndFeelPainter::IsSkinElementColorAssigned(TdxSkinElement* AElement) {
  return AElement && cxColorIsValid(AElement->Color());
}

bool TdxSkinLookAndFeelPainter::IsSkinElementTextColorAssigned(TdxSkinElement* AElement) {
  return AElement && cxColorIsValid(AElement->TextColor());
}

TcxButtonState TdxSkinLookAndFeelPainter::GalleryStateToButtonState(const TdxGalleryItemViewState& AState) {
  // The order sets the priority: disabled beats pressed, and pressed beats hover or focus.
  if (!AState.Enabled) return cxbsDisabled;
  if (AState.Pressed) return cxbsPressed;
  if (AState.Hover || AState.Focused) return cxbsHot;
  return cxbsNormal;
}

void TdxSkinLookAndFeelPainter::DrawGroupCaption(TcxCanvas* ACanvas, const TRect& R, const TRect& ATextRect,
                                                 TdxSkinElement* AElement, TdxSkinIntegerProperty* ATextPadding,
                                                 TdxSkinElementState AState) {
  DrawSkinElement(AElement, ACanvas, R, AState);
  if (!AElement || !cxColorIsValid(AElement->Color()) || cxRectIsEmpty(ATextRect)) return;
  TRect Fill = ATextRect;
  // A padding of 2 turns a text rectangle (20, 5, 80, 20) into (18, 3, 82, 22); the clip below
  // keeps the larger fill inside R.
  if (ATextPadding) Fill = cxRectInflate(Fill, ATextPadding->Value(), ATextPadding->Value());
  cxWithSavedClip(ACanvas, [&] {
    ACanvas->IntersectClipRect(R);
    ACanvas->FillRect(Fill, AElement->Color());
  });
}

void TdxSkinLookAndFeelPainter::EditButtonAdjustRect(TRect& R, TcxEditBtnPosition APosition) {
  if (!GetSkinInfo()->EditButtonMergeBorders) return;
  // One pixel of overlap lets the borders merge: (100, 10, 120, 30) becomes (100, 9, 121, 31) on
  // the right, and (99, 9, 120, 31) for another position.
  --R.Top;
  ++R.Bottom;
  if (APosition == cxbpRight)
    ++R.Right;
  else
    --R.Left;
}

TColor TdxSkinLookAndFeelPainter::BreadcrumbEditBordersColor(TdxBreadcrumbEditState AState) {
  return BreadcrumbEditStateColor(GetSkinInfo()->BreadcrumbEditBordersColors, AState);
}

TColor TdxSkinLookAndFeelPainter::BreadcrumbEditStateColor(const TBreadcrumbEditColors& AColors,
                                                          TdxBreadcrumbEditState AState) {
  if (IsColorPropertyAssigned(AColors[AState])) return AColors[AState]->Value();
  if (IsColorPropertyAssigned(AColors[dxbcsNormal])) return AColors[dxbcsNormal]->Value();
  return clDefault;
}


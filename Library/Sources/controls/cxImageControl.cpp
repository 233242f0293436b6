// The image editor: its properties, zooming options and menu layout, the
// view data and view info that place and paint the picture, and the control
// with its zoom, scrolling, panning, keys, context menu, clipboard and file
// dialogs.
#include "Clipbrd.h"
#include "Dialogs.h"
#include "Forms.h"
#include "Jpeg.h"
#include "cxEditConsts.h"
#include "cxEditPaintUtils.h"
#include "cxGraphicsImages.h"
#include "cxImage.h"

#include <algorithm>

namespace {
// Runs the save or the open picture dialog and hands back the file name only on acceptance; after
// a cancel AFileName keeps what the caller passed. ADefaultExt is used for saving only. The dialog
// object is freed on each return path by TOwned.
bool DefaultPictureDialog(TcxCustomImage* AImage, bool ASave, const String& AFilter, const String& ADefaultExt,
                          String& AFileName) {
  if (ASave) {
    TOwned<TSavePictureDialog> D(New<TSavePictureDialog>(static_cast<TComponent*>(Application)));
    D->SetFilter(AFilter);
    D->SetDefaultExt(ADefaultExt);
    if (!D->Execute()) return false;
    AFileName = D->FileName();
    return true;
  }
  TOwned<TOpenPictureDialog> D(New<TOpenPictureDialog>(static_cast<TComponent*>(AImage)));
  D->SetFilter(AFilter);
  if (!D->Execute()) return false;
  AFileName = D->FileName();
  return true;
}

// Compares for the exact class: a descendant of TIcon does not count, and a nil class gives false.
bool IsIconClass(TGraphicClass C) { return C && C == TIcon::StaticClass(); }
bool IsJpegClass(TGraphicClass C) { return C && C == TJPEGImage::StaticClass(); }
}  // namespace

TcxImagePictureDialogProc cxImagePictureDialogProc = &DefaultPictureDialog;
TcxImageCameraDialogProc cxImageCameraDialogProc;
TcxImageCameraAvailableProc cxImageCameraAvailableProc;

// ---------------------------------------------------------------------------
// Menu layout

void TcxPopupMenuLayout::Create(TcxCustomImage* AImage) {
  inherited::Create();
  FImage = AImage;
}

void TcxPopupMenuLayout::Destroy() {
  FreeAndNil(FCustomMenuItemGlyph);
  inherited::Destroy();
}

void TcxPopupMenuLayout::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TcxPopupMenuLayout*>(Source)) {
    FMenuItems = S->FMenuItems;
    FCustomMenuItemCaption = S->FCustomMenuItemCaption;
    // The getter makes an empty bitmap when the source has none, so both layouts hold a glyph
    // object afterwards. IsGlyphStored keeps such an empty one out of the form.
    SetCustomMenuItemGlyph(S->GetCustomMenuItemGlyph());
    return;
  }
  inherited::Assign(Source);
}

TBitmap* TcxPopupMenuLayout::GetCustomMenuItemGlyph() {
  // Made on first use and then kept, so merely reading the property makes HasCustomMenuItemGlyph
  // true. The layout owns the bitmap.
  if (!FCustomMenuItemGlyph) FCustomMenuItemGlyph = New<TBitmap>();
  return FCustomMenuItemGlyph;
}

void TcxPopupMenuLayout::SetCustomMenuItemGlyph(TBitmap* Value) {
  if (!Value) {
    FreeAndNil(FCustomMenuItemGlyph);
    return;
  }
  // Assigning the glyph to itself is skipped. The content goes into the layout's own bitmap, and
  // Value stays with the caller.
  if (Value != FCustomMenuItemGlyph) GetCustomMenuItemGlyph()->Assign(Value);
}

void TcxPopupMenuLayout::Published(TPropertyTable& P) {
  using T = TcxPopupMenuLayout;
  P.Property(u"MenuItems", &T::MenuItems, &T::SetMenuItems).SetDefault(cxDefaultPopupMenuItems.Bits());
  P.Property(u"CustomMenuItemCaption", &T::CustomMenuItemCaption, &T::SetCustomMenuItemCaption);
  P.Property(u"CustomMenuItemGlyph", &T::CustomMenuItemGlyph, &T::SetCustomMenuItemGlyph).Stored(&T::IsGlyphStored);
}

// ---------------------------------------------------------------------------
// Zooming options

void TcxImageZoomingOptions::Changed() {
  if (OnChanged) OnChanged(this);
}

void TcxImageZoomingOptions::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TcxImageZoomingOptions*>(Source)) {
    // The limits go before the zoom, because SetZoomPercent works against the limits in force and
    // would measure the source's zoom by the old ones.
    SetMaxZoom(S->MaxZoom());
    SetMinZoom(S->MinZoom());
    SetZoomPercent(S->ZoomPercent());
    OnChanged = S->OnChanged;
    return;
  }
  inherited::Assign(Source);
}

void TcxImageZoomingOptions::SetMaxZoom(Integer Value) {
  Value = cxImageStoredMaxZoom(Value);
  if (Value == FMaxZoom) return;
  FMaxZoom = Value;
  // The zoom follows a lowered limit: at zoom 300 a new maximum of 200 asks for min(300, 200) =
  // 200. FMaxZoom is set first, since SetZoomPercent reads it. When the zoom moves too, OnChanged
  // fires twice, once for the zoom and once for the limit.
  SetZoomPercent(std::min(FZoomPercent, FMaxZoom));
  Changed();
}

void TcxImageZoomingOptions::SetMinZoom(Integer Value) {
  Value = cxImageStoredMinZoom(Value);
  if (Value == FMinZoom) return;
  FMinZoom = Value;
  // The mirror of SetMaxZoom: at zoom 50 a new minimum of 80 asks for max(50, 80) = 80.
  SetZoomPercent(std::max(FZoomPercent, FMinZoom));
  Changed();
}

void TcxImageZoomingOptions::SetZoomPercent(Integer Value) {
  // The zoom bar, the mouse wheel, the zoom gesture and the step methods all end here. The
  // comparison uses the adjusted value, so a request that comes out at the present zoom raises no
  // event.
  Value = cxImageStoredZoomPercent(Value, FMinZoom, FMaxZoom);
  if (Value == FZoomPercent) return;
  FZoomPercent = Value;
  Changed();
}

void TcxImageZoomingOptions::SetShowZoomTrackBar(bool Value) {
  if (Value == FShowZoomTrackBar) return;
  FShowZoomTrackBar = Value;
  Changed();
}

void TcxImageZoomingOptions::Published(TPropertyTable& P) {
  using T = TcxImageZoomingOptions;
  P.Property(u"MaxZoom", &T::MaxZoom, &T::SetMaxZoom).SetDefault(cxImageDefaultMaxZoom);
  P.Property(u"MinZoom", &T::MinZoom, &T::SetMinZoom).SetDefault(cxImageDefaultMinZoom);
  P.Property(u"ShowZoomTrackBar", &T::ShowZoomTrackBar, &T::SetShowZoomTrackBar).SetDefault(0);
  P.Property(u"ZoomPercent", &T::ZoomPercent, &T::SetZoomPercent).SetDefault(cxImageDefaultZoom);
}

// ---------------------------------------------------------------------------
// Properties

TcxCustomEditViewDataClass TcxCustomImageProperties::TMeta::GetViewDataClass() const {
  // These functions name the classes that go with the properties: TcxImageViewData calculates,
  // TcxImageViewInfo keeps the result and paints it, TcxImage edits. The static casts from the
  // base types to the image types in the view data and the control rely on this pairing.
  return ClassOf<TcxImageViewData>();
}
TcxCustomEditViewInfoClass TcxCustomImageProperties::TMeta::GetViewInfoClass() const {
  return ClassOf<TcxImageViewInfo>();
}
TcxCustomEditClass TcxCustomImageProperties::TMeta::GetContainerClass() const { return ClassOf<TcxImage>(); }

void TcxCustomImageProperties::Create(TPersistent* AOwner) {
  inherited::Create(AOwner);
  FPopupMenuLayout = New<TcxPopupMenuLayout>(static_cast<TcxCustomImage*>(nullptr));
  FZoomTrackBarProperties = CreateZoomBarProperties();
  // A change in the embedded zoom bar's properties is passed on as a change of these properties.
  // The handler captures this, so the bar's properties must not live longer; Destroy frees them
  // before the inherited part.
  FZoomTrackBarProperties->OnPropertiesChanged =
      TNotifyEvent::Bind([this](TObject*) { Changed(); });
  FGraphicClass = GetDefaultGraphicClass();
}

void TcxCustomImageProperties::Destroy() {
  FreeAndNil(FZoomTrackBarProperties);
  FreeAndNil(FPopupMenuLayout);
  inherited::Destroy();
}

TdxCustomZoomTrackBarProperties* TcxCustomImageProperties::CreateZoomBarProperties() {
  return New<TdxCustomZoomTrackBarProperties>(static_cast<TPersistent*>(nullptr));
}

TGraphicClass TcxCustomImageProperties::GetDefaultGraphicClass() {
  const auto& L = GetRegisteredGraphicClasses();
  // The front of the list is TBitmap, as it is added first and RegisterGraphicClass only appends.
  return L.empty() ? TGraphicClass() : L.front();
}

TGraphicClass TcxCustomImageProperties::GetGraphicClass(TObject* AItem, Integer ARecordIndex,
                                                        bool APastingFromClipboard) {
  TGraphicClass Result = FGraphicClass;
  // A nil class is allowed for loading a blob, but a paste starts from a concrete class. The event
  // runs last and may still put any class in its place, nil included.
  if (!Result && APastingFromClipboard) Result = ClassOf<TBitmap>();
  if (OnGetGraphicClass) OnGetGraphicClass(AItem, ARecordIndex, APastingFromClipboard, Result);
  return Result;
}

void TcxCustomImageProperties::DoAssign(TcxCustomEditProperties* AProperties) {
  inherited::DoAssign(AProperties);
  auto* S = dynamic_cast<TcxCustomImageProperties*>(AProperties);
  // Properties of another kind hand over only what the base class has assigned above.
  if (!S) return;
  SetCaption(S->Caption());
  SetCenter(S->Center());
  SetCustomFilter(S->CustomFilter());
  SetGraphicClass(S->GraphicClass());
  SetGraphicTransparency(S->GraphicTransparency());
  SetPopupMenuLayout(S->PopupMenuLayout());
  SetShowFocusRect(S->ShowFocusRect());
  // Carries Proportional and Stretch along, since both are read from the fit mode.
  SetFitMode(S->FitMode());
  FZoomTrackBarProperties->Assign(S->ZoomTrackBarProperties());
  OnAssignPicture = S->OnAssignPicture;
  OnCustomClick = S->OnCustomClick;
  OnGetGraphicClass = S->OnGetGraphicClass;
}

String TcxCustomImageProperties::GetDisplayText(const Variant& AEditValue, bool, bool) {
  return VarIsNull(AEditValue) ? String() : FCaption;
}

TcxEditSpecialFeatures TcxCustomImageProperties::GetSpecialFeatures() {
  return inherited::GetSpecialFeatures() + TcxEditSpecialFeatures{esfBlobEditValue, esfMultiRow};
}

TcxEditSupportedOperations TcxCustomImageProperties::GetSupportedOperations() {
  return inherited::GetSupportedOperations() + TcxEditSupportedOperations{esoAutoHeight, esoEditing};
}

void TcxCustomImageProperties::ValidateDisplayValue(Variant&, TCaption&, bool&, TcxCustomEdit* AEdit) {
  auto* Image = dynamic_cast<TcxCustomImage*>(AEdit);
  if (!Image) return;
  // Lets the OnAssignPicture handlers work on the picture during validation, with edit value
  // changes locked meanwhile. The control's own handler runs first, then the one of the active
  // properties if a repository item makes these a different object; the comparison keeps one
  // handler from running twice.
  const TcxScopedLock EditValueChangingLock(Image, &TcxCustomEdit::LockEditValueChanging);
  auto* Own = static_cast<TcxCustomImageProperties*>(Image->Properties());
  if (Own->OnAssignPicture) Own->OnAssignPicture(Image, Image->Picture());
  if (Image->RepositoryItem() && Image->ActiveProperties() != Own && Image->ActiveProperties()->OnAssignPicture)
    Image->ActiveProperties()->OnAssignPicture(Image, Image->Picture());
  Image->SaveModified();
  // The modified flag is cleared for the DoEditing call and put back at the end, so the validation
  // itself leaves no trace in it. Restore is declared after the lock and therefore runs before the
  // lock is released.
  TFinally Restore([&] { Image->RestoreModified(); });
  Image->SetModified(false);
  Image->DoEditing();
}

String TcxCustomImageProperties::GraphicClassName() const {
  return FGraphicClass ? String(FGraphicClass->ClassName()) : String();
}

void TcxCustomImageProperties::SetGraphicClassName(const String& Value) {
  if (Value.empty()) {
    SetGraphicClass(TGraphicClass());
    return;
  }
  if (TGraphicClass C = GetGraphicClassByName(Value)) SetGraphicClass(C);
}

void TcxCustomImageProperties::SetGraphicTransparency(TcxImageTransparency Value) {
  if (Value == FGraphicTransparency) return;
  FGraphicTransparency = Value;
  // Set before Changed, because the control's PropertiesChanged reads the flag and then goes
  // through PictureChanged to put the transparency on the graphic.
  FNeedUpdateImage = true;
  Changed();
}

void TcxCustomImageProperties::SetProportional(bool Value) {
  // Proportional and Stretch are two views of the one fit mode, so each setter combines its new
  // value with the other's present one. Setting a flag to what it already reads leaves the mode
  // alone.
  if (Value != Proportional()) SetFitMode(cxImageFitModeOf(Value, Stretch()));
}

void TcxCustomImageProperties::SetStretch(bool Value) {
  if (Value != Stretch()) SetFitMode(cxImageFitModeOf(Proportional(), Value));
}

bool TcxCustomImageProperties::IsGraphicClassNameStored() const {
  // A nil class has no name to store; DefineProperties writes a separate entry for it. The cast is
  // needed because GetDefaultGraphicClass is not const.
  return FGraphicClass && FGraphicClass != const_cast<TcxCustomImageProperties*>(this)->GetDefaultGraphicClass();
}

void TcxCustomImageProperties::DefineProperties(TFiler* Filer) {
  inherited::DefineProperties(Filer);
  // Create sets the default class, so a form without a class name would load with that one. This
  // entry, written only when the class is nil, brings the nil back on loading.
  Filer->DefineProperty(
      u"IsGraphicClassNameEmpty", [this](TReader* R) { ReadIsGraphicClassNameEmpty(R); },
      [this](TWriter* W) { WriteIsGraphicClassNameEmpty(W); }, !FGraphicClass);
}

void TcxCustomImageProperties::ReadIsGraphicClassNameEmpty(TReader* Reader) {
  // The value is read only to move the reader past it; the presence of the entry is what counts.
  Reader->ReadBoolean();
  SetGraphicClass(TGraphicClass());
}

void TcxCustomImageProperties::WriteIsGraphicClassNameEmpty(TWriter* Writer) { Writer->WriteBoolean(true); }

void TcxCustomImageProperties::Published(TPropertyTable& P) {
  using T = TcxCustomImageProperties;
  P.Property(u"AssignedValues", &T::AssignedValues, nullptr);
  P.Property(u"Caption", &T::Caption, &T::SetCaption);
  P.Property(u"Center", &T::Center, &T::SetCenter).SetDefault(1);
  P.Property(u"ClearKey", &T::ClearKey, &T::SetClearKey).SetDefault(0);
  P.Property(u"CustomFilter", &T::CustomFilter, &T::SetCustomFilter);
  P.Property(u"FitMode", &T::FitMode, &T::SetFitMode).SetDefault(ifmFit);
  P.Property(u"GraphicClassName", &T::GraphicClassName, &T::SetGraphicClassName).Stored(&T::IsGraphicClassNameStored);
  P.Property(u"GraphicTransparency", &T::GraphicTransparency, &T::SetGraphicTransparency).SetDefault(gtDefault);
  P.Property(u"ImmediatePost", &T::ImmediatePost, &T::SetImmediatePost).SetDefault(0);
  P.Property(u"PopupMenuLayout", &T::PopupMenuLayout, &T::SetPopupMenuLayout);
  // Proportional and Stretch are not written to the form, as FitMode holds both, but a form that
  // contains them still loads through the setters.
  P.Property(u"Proportional", &T::Proportional, &T::SetProportional).Stored(false);
  P.Property(u"ReadOnly", &T::ReadOnly, &T::SetReadOnly).NoDefault().Stored(&T::IsReadOnlyStored);
  P.Property(u"ShowFocusRect", &T::ShowFocusRect, &T::SetShowFocusRect).SetDefault(1);
  P.Property(u"Stretch", &T::Stretch, &T::SetStretch).Stored(false);
  P.Property(u"OnAssignPicture", &T::OnAssignPicture, &T::OnAssignPicture);
  P.Property(u"OnChange", &T::OnChange, &T::OnChange);
  P.Property(u"OnCustomClick", &T::OnCustomClick, &T::OnCustomClick);
  P.Property(u"OnEditValueChanged", &T::OnEditValueChanged, &T::OnEditValueChanged);
  P.Property(u"OnGetGraphicClass", &T::OnGetGraphicClass, &T::OnGetGraphicClass);
}

// Adds nothing of its own: the properties are published one level up, in TcxCustomImageProperties.
void TcxImageProperties::Published(TPropertyTable&) {}

// ---------------------------------------------------------------------------
// View info

void TcxImageViewInfo::Create() {
  inherited::Create();
  ZoomTrackBarViewInfo = New<TdxCustomZoomTrackBarViewInfo>();
}

void TcxImageViewInfo::Destroy() {
  FreeAndNil(ZoomTrackBarViewInfo);
  // Freed only if OwnPicture made it. In the control's own view info the pointer is borrowed from
  // the control, which frees the picture itself.
  if (FFreePicture) FreeAndNil(Picture);
  inherited::Destroy();
}

TPicture* TcxImageViewInfo::OwnPicture() {
  // An existing picture is returned whether it is owned or borrowed, so a view info that shows a
  // control's picture does not get a second one. FFreePicture records that the new one must be
  // freed here.
  if (!Picture) {
    Picture = New<TPicture>();
    FFreePicture = true;
  }
  return Picture;
}

// True just when InternalPaint would draw the caption, whose colour comes from TextColor; a shown
// picture asks for no repaint.
bool TcxImageViewInfo::IsRepaintOnStateChangingNeeded() { return !IsPictureAssigned(Picture) && !Caption.empty(); }

void TcxImageViewInfo::InternalPaint(TcxCanvas* ACanvas) {
  // A transparent standalone control first paints what lies behind it, clipped to its bounds.
  // In-place drawing leaves this out.
  if (Transparent && !IsInplace && Edit()) {
    ACanvas->SaveClipRegion();
    TFinally Restore([&] { ACanvas->RestoreClipRegion(); });
    ACanvas->IntersectClipRect(Bounds);
    cxDrawTransparentControlBackground(Edit(), ACanvas, Bounds);
  }
  TRect R = ClientRect;
  inherited::InternalPaint(ACanvas);
  if (ShowFocusRect) {
    ACanvas->FrameRect(R, clBlack);
    // Picture and caption stay inside the frame: a client area of 100 x 80 leaves 98 x 78 for
    // them.
    R = cxRectInflate(R, -1, -1);
  }
  if (IsPictureAssigned(Picture)) {
    // The rectangle is worked out as if unscrolled and then moved against the scroll position:
    // with TopLeft at (30, 10) an image placed at (0, 0) is drawn from (-30, -10), and the clip to
    // R cuts off what sticks out.
    const TRect ImageRect =
        cxRectOffset(cxGetImageRect(R, TSize{Picture->Width(), Picture->Height()}, FitMode, Center, ZoomPercent),
                     -TopLeft.X, -TopLeft.Y);
    ACanvas->SaveClipRegion();
    TFinally Restore([&] { ACanvas->RestoreClipRegion(); });
    ACanvas->IntersectClipRect(R);
    ACanvas->StretchDraw(ImageRect, Picture->Graphic());
    // Painted after the picture, so that the bar lies on top of it.
    if (ShowZoomTrackBar && !IsDesigning) ZoomTrackBarViewInfo->PaintEx(ACanvas);
    return;
  }
  inherited::InternalPaint(ACanvas);
  ACanvas->Font()->Assign(Font);
  cxDrawText(ACanvas, Caption, R, DT_CENTER | DT_VCENTER | DT_SINGLELINE, TextColor);
}

// ---------------------------------------------------------------------------
// View data

void TcxImageViewData::Calculate(TcxCanvas* ACanvas, const TRect& ABounds, const TPoint& P, TcxMouseButton Button,
                                 TShiftState Shift, TcxCustomEditViewInfo* AViewInfo, bool AIsMouseEvent) {
  inherited::Calculate(ACanvas, ABounds, P, Button, Shift, AViewInfo, AIsMouseEvent);
  // With an empty rectangle the image fields keep the values of the last calculation.
  if (cxRectIsEmpty(ABounds)) return;
  auto* V = static_cast<TcxImageViewInfo*>(AViewInfo);
  TcxCustomImageProperties* Props = Properties();
  V->Caption = Props->Caption();
  V->Center = Props->Center();
  V->ShowFocusRect = Props->ShowFocusRect() && Focused && !IsInplace();
  V->FitMode = Props->FitMode();
  auto* Image = dynamic_cast<TcxCustomImage*>(Edit());
  // Without an image editor behind the view data there is no zoom to ask for, so the picture is
  // shown at 100 percent.
  V->Scalable = Image && Image->AllowScaling();
  if (V->Scalable) {
    if (!IsDesigning) CalculateZoomTrackBar(ACanvas, V, V->ZoomPercent, P, Button, Shift, AIsMouseEvent);
    V->ZoomPercent = Image->ZoomPercent();
  } else {
    V->ZoomPercent = 100;
  }
  // A centred or stretched picture does not scroll, so an offset left from an earlier setting is
  // dropped here; otherwise InternalPaint would still shift the picture by it.
  if (Props->Center() || Props->Stretch()) V->TopLeft = TPoint{0, 0};
}

void TcxImageViewData::CalculateZoomTrackBar(TcxCanvas* ACanvas, TcxImageViewInfo* AViewInfo, Integer AZoomPercent, const TPoint& P,
                                             TcxMouseButton Button, TShiftState Shift, bool AIsMouseEvent) {
  const TRect R = cxImageZoomTrackBarBounds(AViewInfo->ClientRect);
  TdxCustomZoomTrackBarViewInfo* Bar = AViewInfo->ZoomTrackBarViewInfo;
  Bar->SetPosition(AZoomPercent);
  // The view data lives only for this calculation. Its results stay in Bar, which belongs to the
  // view info.
  TOwned<TcxCustomEditViewData> D(Properties()->ZoomTrackBarProperties()->CreateViewData(Style(), true));
  D->EditValueToDrawValue(Variant(AZoomPercent), Bar);
  // The bar is laid out at the origin; mouse points are made relative to it.
  const TPoint BarP = P == TPoint{-1, -1} ? P : TPoint{P.X - R.Left, P.Y - R.Top};
  D->Calculate(ACanvas, TRect{0, 0, cxRectWidth(R), cxRectHeight(R)}, BarP, Button, Shift, Bar,
               AIsMouseEvent);
  // With the bar's rectangle at (200, 80), a mouse at (210, 85) was handed over as (10, 5).
  // Setting the origin puts the finished layout back at (200, 80) for painting.
  Bar->SetOrigin(TPoint{R.Left, R.Top});
  AViewInfo->ZoomTrackBarBounds = R;
}

void TcxImageViewData::EditValueToDrawValue(const Variant& AEditValue, TcxCustomEditViewInfo* AViewInfo) {
  auto* V = static_cast<TcxImageViewInfo*>(AViewInfo);
  const AnsiString Value = dxVariantToAnsiString(AEditValue);
  if (Value.empty()) {
    // An empty value clears a picture that is there but does not make one just to leave it empty.
    if (V->Picture) V->Picture->SetGraphic(nullptr);
    return;
  }
  TPicture* Picture = V->OwnPicture();
  // The item and record index go to OnGetGraphicClass, so a handler can choose another class for
  // each record.
  LoadPicture(Picture, Properties()->GetGraphicClass(InplaceEditParams.Position.Item,
                                                     Integer(InplaceEditParams.Position.RecordIndex), false),
              AEditValue);
  // Comes after the load because the flag sits on the graphic, which the load may have replaced.
  // The null test covers a blob that could not be read.
  if (Properties()->GraphicTransparency() != gtDefault && Picture->Graphic())
    Picture->Graphic()->SetTransparent(Properties()->GraphicTransparency() == gtTransparent);
}

TSize TcxImageViewData::InternalGetEditContentSize(TcxCanvas* ACanvas, const Variant& AEditValue,
                                                   const TcxEditSizeProperties& AEditSizeProperties) {
  // There are three cases. A standalone editor reports the picture's own size, an in-place view
  // with an editor reports the editor's size less its borders, and one without an editor has to
  // load the blob to measure it.
  if (!IsInplace()) {
    auto* Image = dynamic_cast<TcxCustomImage*>(Edit());
    return Image ? TSize{Image->Picture()->Width(), Image->Picture()->Height()} : TSize{0, 0};
  }
  if (Edit()) {
    const TRect B = Edit()->GetBorderExtent();
    return {Edit()->Width() - B.Left - B.Right, Edit()->Height() - B.Top - B.Bottom};
  }
  // Returned as it stands when there is neither a blob nor a caption: no width, and the default
  // height.
  TSize Result{0, Properties()->DefaultHeight()};
  if (dxVarIsBlob(AEditValue)) {
    // The picture exists only for the measuring, so each call on this path loads the whole blob
    // again.
    TOwned<TPicture> Picture(New<TPicture>());
    LoadPicture(Picture.get(),
                Properties()->GetGraphicClass(InplaceEditParams.Position.Item,
                                              Integer(InplaceEditParams.Position.RecordIndex), false),
                AEditValue);
    Result = cxImageInplaceContentSize(Properties()->FitMode(), {Picture->Width(), Picture->Height()},
                                       AEditSizeProperties.Width, AEditSizeProperties.Height);
  } else if (!Properties()->Caption().empty()) {
    // Set before TextExtent, which measures with the font the canvas has at that moment.
    ACanvas->Font()->Assign(Style()->VisibleFont());
    Result = ACanvas->Canvas()->TextExtent(Properties()->Caption());
  }
  return Result;
}

// ---------------------------------------------------------------------------
// The control

void TcxCustomImage::Initialize() {
  inherited::Initialize();
  FAutoSize = false;
  SetBounds(Left(), Top(), 140, 100);
  FClipboardFormat = CF_PICTURE();
  FPicture = New<TPicture>();
  FPicture->OnChange = TNotifyEvent(this, &TcxCustomImage::PictureChanged);
  // The view info borrows the control's picture, so what the control loads is what gets painted.
  // FFreePicture stays false, and Destroy takes the pointer back before the picture goes.
  ViewInfo()->Picture = FPicture;
}

void TcxCustomImage::Create(TComponent* AOwner) {
  inherited::Create(AOwner);
  FZoomTrackBarController = CreateZoomTrackBarController();
  FZoomingOptions = CreateZoomingOptions();
  FZoomingOptions->OnChanged = TNotifyEvent(this, &TcxCustomImage::ZoomingOptionsChangedHandler);
  // Called directly because the new options have not raised OnChanged yet. It reads their limits,
  // so they must exist by now.
  SetupZoomTrackBarProperties();
  SetDoubleBuffered(true);
}

void TcxCustomImage::Destroy() {
  FreeAndNil(FEditPopupMenu);
  // The view info is still in use until the inherited Destroy, so it must not keep a pointer to
  // the freed picture.
  if (ViewInfo() && ViewInfo()->Picture == FPicture) ViewInfo()->Picture = nullptr;
  FreeAndNil(FPicture);
  FreeAndNil(FZoomingOptions);
  FreeAndNil(FZoomTrackBarController);
  inherited::Destroy();
}

TcxImageZoomingOptions* TcxCustomImage::CreateZoomingOptions() { return New<TcxImageZoomingOptions>(); }

TdxZoomTrackBarController* TcxCustomImage::CreateZoomTrackBarController() {
  // The controller gets the control as an IcxTrackBar: there SetTrackBarPosition leads a new
  // position to the zooming options, and GetTrackBarPosition answers with the zoom in force.
  return New<TdxZoomTrackBarController>(static_cast<IcxTrackBar*>(this));
}

void TcxCustomImage::SetupZoomTrackBarProperties() {
  // The steps depend on the limits, so they are worked out again at each change of the options.
  // The two ranges of the bar and the Inc and Dec methods share them.
  FZoomSteps = cxImageZoomSteps(FZoomingOptions->MinZoom(), FZoomingOptions->MaxZoom());
  TdxCustomZoomTrackBarProperties* P = ActiveProperties()->ZoomTrackBarProperties();
  // Groups the four changes below, so that no layout has to run with only one limit set. EndUpdate
  // follows even when a setter throws.
  P->BeginUpdate();
  TFinally Done([&] { P->EndUpdate(); });
  P->SetMax(FZoomingOptions->MaxZoom());
  P->SetMin(FZoomingOptions->MinZoom());
  P->FirstRange()->SetLineSize(FZoomSteps.Below);
  P->SecondRange()->SetLineSize(FZoomSteps.Above);
}

void TcxCustomImage::TrackBarRefresh() { InvalidateZoomTrackBar(); }

void TcxCustomImage::InvalidateZoomTrackBar() {
  // Without a window there is nothing to repaint. The rectangle is the one from the last
  // calculation.
  if (HandleAllocated()) InvalidateRect(ViewInfo()->ZoomTrackBarBounds, false);
}

void TcxCustomImage::ZoomingOptionsChangedHandler(TObject*) {
  // The order matters: first the steps and the bar's limits, then the zoom and scroll position,
  // and last the view that is calculated from them.
  SetupZoomTrackBarProperties();
  CheckScrollbars(false);
  ShortRefreshContainer(false);
}

// ---- Values

Variant TcxCustomImage::GetEditValue() {
  // No graphic gives Null, which GetDisplayText and InternalSetEditValue take as no picture.
  // Otherwise the blob is streamed anew at each call.
  if (!IsPictureAssigned(FPicture)) return Null();
  AnsiString Blob;
  SavePicture(FPicture, Blob);
  return Variant::FromAnsiString(Blob);
}

void TcxCustomImage::InternalSetEditValue(const Variant& Value, bool) {
  // The present picture is streamed for the comparison, so an equal value neither reloads it nor
  // raises its change event. A blob that carries the header differs from the stream without one
  // and is loaded again.
  if (!(Value == GetEditValue())) {
    if (dxVarIsBlob(Value))
      LoadPicture(FPicture, GetGraphicClass(false), Value);
    else
      FPicture->SetGraphic(nullptr);
  }
  // Comes last, since loading the picture can run PictureChanged, which may set the flag.
  SetModified(false);
}

TGraphicClass TcxCustomImage::GetGraphicClass(bool APastingFromClipboard) {
  // In place the properties and their event decide, as they can be told the item and the record.
  // Standalone it is the control's own event. The rule that a paste turns nil into TBitmap holds
  // in both cases.
  if (IsInplace())
    return ActiveProperties()->GetGraphicClass(InplaceParams.Position.Item,
                                               Integer(InplaceParams.Position.RecordIndex), APastingFromClipboard);
  TGraphicClass Result = ActiveProperties()->GraphicClass();
  if (!Result && APastingFromClipboard) Result = ClassOf<TBitmap>();
  if (OnGetGraphicClass) OnGetGraphicClass(this, APastingFromClipboard, Result);
  return Result;
}

void TcxCustomImage::PictureChanged(TObject*) {
  // While the form is being read nothing is applied; Loaded sets the transparency once the
  // properties are complete.
  if (IsLoading()) return;
  // Change events stay locked until the inner block ends, also when a step throws, and are
  // unlocked before the scroll bars are checked.
  LockChangeEvents(true);
  {
    TFinally Unlock([&] { LockChangeEvents(false); });
    TGraphic* G = FPicture->Graphic();
    // Called for its effect: a TIcon makes its handle on demand, and this has it made before the
    // sizing below.
    if (auto* Icon = dynamic_cast<TIcon*>(G)) Icon->Handle();
    ApplyGraphicTransparency();
    SetSize();
    // Only a change made under a UserActionScope, as the key and menu methods open it, marks the
    // edit as modified; a picture set by code does not.
    if (FIsUserAction) SetModifiedAfterEnter(true);
    DoChange();
    ShortRefreshContainer(false);
    // The tests run from left to right, so ValidateEdit is reached only when immediate posting is
    // on and the value can be posted.
    if (ActiveProperties()->ImmediatePost() && CanPostEditValue() && ValidateEdit()) InternalPostEditValue();
  }
  // A new picture is shown from its top left corner, not at the scroll position of the one before.
  CheckScrollbars(true);
  ActiveProperties()->SetNeedUpdateImage(false);
}

void TcxCustomImage::Loaded() {
  inherited::Loaded();
  // The picture read with the form gets its forced transparency now.
  ApplyGraphicTransparency();
  ActiveProperties()->SetNeedUpdateImage(false);
}

void TcxCustomImage::ApplyGraphicTransparency() {
  const TcxImageTransparency T = ActiveProperties()->GraphicTransparency();
  if (T == gtDefault || !IsPictureAssigned(FPicture)) return;
  // Changing the graphic's transparency counts as a change of the picture and would call
  // PictureChanged, which calls this method again. The handler is taken off meanwhile and put back
  // even on an exception.
  const TNotifyEvent Handler = FPicture->OnChange;
  FPicture->OnChange = nullptr;
  TFinally Restore([&] { FPicture->OnChange = Handler; });
  FPicture->Graphic()->SetTransparent(T == gtTransparent);
}

void TcxCustomImage::PropertiesChanged(TObject* Sender) {
  if (PropertiesChangeLocked() || IsLoading()) {
    inherited::PropertiesChanged(Sender);
    return;
  }
  // The flag comes from SetGraphicTransparency and means that the graphic itself must be altered.
  // PictureChanged does that and clears the flag.
  if (ActiveProperties()->NeedUpdateImage()) PictureChanged(nullptr);
  CheckScrollbars(false);
  inherited::PropertiesChanged(Sender);
}

void TcxCustomImage::BoundsChanged() {
  inherited::BoundsChanged();
  // A bounds change can arrive before Create has made the zooming options, which CheckZoomPercent
  // reads.
  if (FZoomingOptions) CheckScrollbars(false);
}

// ---- Zoom and scrolling

bool TcxCustomImage::AllowScaling() { return ActiveProperties()->FitMode() == ifmNormal; }

void TcxCustomImage::CheckZoomPercent() {
  if (!AllowScaling()) {
    // FZoomPercent is the zoom in force, while the options keep the chosen one: with 250 in the
    // options and ifmFit this is 100, and back in ifmNormal it becomes 250 again.
    FZoomPercent = 100;
    return;
  }
  const Integer Old = FZoomPercent;
  FZoomPercent = FZoomingOptions->ZoomPercent();
  if (Old == FZoomPercent || !HandleAllocated()) return;
  // The same offset means another part of the image after zooming: offset 200 is image column 200
  // at 100 percent but column 100 at 200 percent. The new position is therefore worked out from
  // both zooms.
  const TPoint P = cxImageZoomedOffset({GetLeftPos(), GetTopPos()}, TdxScrollHelper::GetClientSize(this), Old,
                                       FZoomPercent);
  TdxScrollHelper::SetPos(this, P.X, P.Y);
}

bool TcxCustomImage::ScrollBarsNeeded() {
  // Scrolling exists for one layout only: an uncentred picture in ifmNormal. MouseMove uses the
  // same test before it drags the picture.
  return !ActiveProperties()->Center() && ActiveProperties()->FitMode() == ifmNormal && IsPictureAssigned(FPicture);
}

void TcxCustomImage::CheckScrollbars(bool AResetPos) {
  // The zoom is brought up to date first, even without a window, because GetContentSize depends on
  // it.
  CheckZoomPercent();
  if (!HandleAllocated()) return;
  UpdateScrollBars();
  if (!ScrollBarsNeeded()) return;
  // A new picture goes back to the origin. Other changes, such as a resize, keep the position and
  // only have it checked against the new range.
  if (AResetPos)
    TdxScrollHelper::SetPos(this, 0, 0);
  else
    TdxScrollHelper::CheckPositions(this);
}

void TcxCustomImage::InitScrollBarsParameters() {
  if (IsInplace() || AutoSize()) return;
  const TRect C = GetClientBounds();
  const bool Needed = !cxRectIsEmpty(C) && ScrollBarsNeeded() &&
                      !ActiveProperties()->GetRealStretch({FPicture->Width(), FPicture->Height()}, cxSize(C));
  if (Needed) {
    TdxScrollHelper::InitScrollBarsParameters(this);
    return;
  }
  // Bars that are not needed are reset, or they would keep the range of an earlier picture or
  // zoom.
  SetScrollBarInfo(sbHorizontal, 0, 0, 1, 1, 0, false, true);
  SetScrollBarInfo(sbVertical, 0, 0, 1, 1, 0, false, true);
}

void TcxCustomImage::Scroll(TScrollBarKind AScrollBarKind, TScrollCode AScrollCode, Integer& AScrollPos) {
  TdxScrollHelper::Scroll(this, AScrollBarKind, AScrollCode, AScrollPos);
}

void TcxCustomImage::SetLeftPos(Integer AValue) {
  // The position is kept in the view info, where InternalPaint reads it. An unchanged value causes
  // no repaint.
  if (ViewInfo()->TopLeft.X == AValue) return;
  ViewInfo()->TopLeft.X = AValue;
  Invalidate();
}

void TcxCustomImage::SetTopPos(Integer AValue) {
  if (ViewInfo()->TopLeft.Y == AValue) return;
  ViewInfo()->TopLeft.Y = AValue;
  Invalidate();
}

TSize TcxCustomImage::GetContentSize() {
  // Measures with the function that also places the picture in InternalPaint. Another formula here
  // would let the scroll range drift away from what is drawn.
  return cxSize(cxGetImageRect(GetClientBounds(), {FPicture->Width(), FPicture->Height()},
                               ActiveProperties()->FitMode(), ActiveProperties()->Center(), FZoomPercent));
}

void TcxCustomImage::IncZoomPercent() {
  // The step starts at the zoom in force and goes into the options, whose change event brings the
  // result back to FZoomPercent through CheckZoomPercent.
  FZoomingOptions->SetZoomPercent(cxImageIncZoom(FZoomPercent, FZoomSteps));
}

void TcxCustomImage::DecZoomPercent() {
  FZoomingOptions->SetZoomPercent(cxImageDecZoom(FZoomPercent, FZoomSteps));
}

bool TcxCustomImage::IsMouseWheelHandleNeeded(TShiftState Shift, Integer WheelDelta, TPoint MousePos) {
  // The wheel with Ctrl means zooming and is claimed even if the base class has no use for the
  // wheel.
  return Shift.Contains(ssCtrl) || inherited::IsMouseWheelHandleNeeded(Shift, WheelDelta, MousePos);
}

bool TcxCustomImage::InternalMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) {
  if (!Shift.Contains(ssCtrl)) return inherited::InternalMouseWheel(Shift, WheelDelta, MousePos);
  // Only the sign of the delta counts, so one message is one zoom step however far the wheel was
  // turned.
  if (WheelDelta > 0)
    IncZoomPercent();
  else
    DecZoomPercent();
  return true;
}

void TcxCustomImage::Zoom(Integer ADelta, bool& AHandled) {
  // A delta of 40 at 100 percent asks for 100 + 40 / 4 = 110. The division drops the remainder, so
  // deltas from -3 to 3 change nothing. The gesture is reported as handled even when the fit mode
  // does not scale.
  if (AllowScaling()) FZoomingOptions->SetZoomPercent(FZoomPercent + ADelta / 4);
  AHandled = true;
}

bool TcxCustomImage::IsDefaultGesture(Integer AGestureID) {
  return AGestureID == GID_ZOOM || inherited::IsDefaultGesture(AGestureID);
}

Integer TcxCustomImage::GetDefaultPanOptions() {
  // Without the pan gutter: panning an image is not held to one axis.
  return inherited::GetDefaultPanOptions() & ~Integer(GC_PAN_WITH_GUTTER);
}

bool TcxCustomImage::AllowPan(TScrollBarKind AScrollKind) {
  return AScrollKind == sbVertical ? GetVScrollBarVisible() : GetHScrollBarVisible();
}

// ---- Mouse

void TcxCustomImage::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TcxImageViewInfo* V = ViewInfo();
  TdxCustomZoomTrackBarViewInfo* Bar = V->ZoomTrackBarViewInfo;
  const bool WasShown = V->ShowZoomTrackBar;
  // The bar shows only while the pointer is over the control. The rectangle test is needed because
  // a control that has captured the mouse also gets points outside it.
  V->ShowZoomTrackBar = FZoomingOptions->ShowZoomTrackBar() && AllowScaling() &&
                        cxRectPtIn(TRect{0, 0, Width(), Height()}, TPoint{X, Y});
  const TRect R = V->ZoomTrackBarBounds;
  const bool InBar = cxRectPtIn(R, TPoint{X, Y});
  // A slide begun on the bar goes on when the pointer leaves the bar's rectangle.
  if (V->ShowZoomTrackBar && (InBar || FZoomTrackBarSliding)) {
    // Empty MouseStates mean that the pointer has only now come onto the bar, so the controller
    // gets an enter first. Later moves are passed relative to the bar's corner, as the bar is laid
    // out at the origin.
    if (!Bar->MouseStates.Empty())
      FZoomTrackBarController->MouseMove(Shift, X - R.Left, Y - R.Top);
    else
      FZoomTrackBarController->MouseEnter();
    InvalidateZoomTrackBar();
  } else if (!Bar->MouseStates.Empty() || WasShown != V->ShowZoomTrackBar) {
    // Also reached when the bar has just appeared or vanished without the pointer on it, which
    // needs its rectangle repainted.
    FZoomTrackBarController->MouseLeave();
    InvalidateZoomTrackBar();
  }
  if (Shift.Contains(ssLeft) && !InBar && FLastDragPos != TPoint{-1, -1}) {
    if (ScrollBarsNeeded() && !FZoomTrackBarSliding) {
      // The image follows the mouse: pressed at x 100 with offset 50 and moved to x 80, the offset
      // becomes 100 + 50 - 80 = 70. The drag point then moves along, so that the next move counts
      // from here.
      TdxScrollHelper::SetPos(this, FLastDragPos.X + GetLeftPos() - X, GetTopPos() + FLastDragPos.Y - Y);
      FLastDragPos = TPoint{X, Y};
    }
  }
  inherited::MouseMove(Shift, X, Y);
}

void TcxCustomImage::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  const TPoint P{X, Y};
  if (Button == mbLeft && !IsScrollBarsArea(P) && ViewInfo()->ShowZoomTrackBar) {
    const TRect R = ViewInfo()->ZoomTrackBarBounds;
    if (cxRectPtIn(R, P)) {
      FZoomTrackBarMouseDownPos = TPoint{X - R.Left, Y - R.Top};
      FZoomTrackBarController->MouseDown(Button, Shift, X - R.Left, Y - R.Top);
      // Stays set until MouseUp; meanwhile MouseMove feeds the bar and does not drag the picture.
      FZoomTrackBarSliding = true;
      InvalidateZoomTrackBar();
    } else {
      FLastDragPos = P;
    }
  } else {
    FLastDragPos = TPoint{-1, -1};
  }
  inherited::MouseDown(Button, Shift, X, Y);
}

void TcxCustomImage::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  // Read before the reset, because the test below must know whether the press was on the bar.
  const bool WasSliding = FZoomTrackBarSliding;
  FZoomTrackBarSliding = false;
  // A release after a press on the bar always reaches its controller, so
  // the bar never stays in its sliding state.
  if (Button == mbLeft && ViewInfo()->ShowZoomTrackBar && AllowScaling() &&
      (WasSliding || FLastDragPos != TPoint{-1, -1})) {
    const TRect R = ViewInfo()->ZoomTrackBarBounds;
    FZoomTrackBarController->MouseUp(Button, Shift, X - R.Left, Y - R.Top);
    InvalidateZoomTrackBar();
  }
  inherited::MouseUp(Button, Shift, X, Y);
}

void TcxCustomImage::MouseEnter(TControl* AControl) {
  inherited::MouseEnter(AControl);
  Invalidate();
}

void TcxCustomImage::MouseLeave(TControl* AControl) {
  // Without this call MouseStates would keep their last value, and the next move onto the bar
  // would be taken for one that is already inside.
  if (ViewInfo()->ShowZoomTrackBar && !ViewInfo()->ZoomTrackBarViewInfo->MouseStates.Empty())
    FZoomTrackBarController->MouseLeave();
  ViewInfo()->ShowZoomTrackBar = false;
  inherited::MouseLeave(AControl);
  ShortRefreshContainer(false);
  Invalidate();
}

// While a file dialog holds the real focus, the editor still counts as focused.
bool TcxCustomImage::Focused() { return FIsDialogShowed || inherited::Focused(); }

// ---- Keys

void TcxCustomImage::KeyDown(Word& Key, TShiftState Shift) {
  inherited::KeyDown(Key, Shift);
  // The scope marks the changes below as the user's, so PictureChanged sets the modified flag.
  const auto UserAction = UserActionScope(true);
  // Shift is tested before Ctrl, so Insert with both held down pastes.
  if (Key == VK_INSERT && Shift.Contains(ssShift)) PasteFromClipboard();
  else if (Key == VK_INSERT && Shift.Contains(ssCtrl)) CopyToClipboard();
  else if (Key == VK_DELETE && Shift.Contains(ssShift)) CutToClipboard();
}

void TcxCustomImage::KeyPress(Char& Key) {
  inherited::KeyPress(Key);
  const auto UserAction = UserActionScope(true);
  // The control characters of Ctrl+C, Ctrl+V and Ctrl+X arrive as 3, 22 and 24.
  switch (Key) {
    case 3: CopyToClipboard(); break;
    case 22: PasteFromClipboard(); break;
    case 24: CutToClipboard(); break;
    default: break;
  }
}

bool TcxCustomImage::NeedsInvokeAfterKeyDown(Word Key, TShiftState Shift) {
  // False for just the combinations that KeyDown handles itself, so that they are not acted on a
  // second time.
  if (Key == VK_INSERT) return !Shift.Contains(ssShift) && !Shift.Contains(ssCtrl);
  if (Key == VK_DELETE) return !Shift.Contains(ssShift);
  return inherited::NeedsInvokeAfterKeyDown(Key, Shift);
}

// ---- Clipboard

void TcxCustomImage::CopyToClipboard() {
  if (FPicture->Graphic()) Clipboard()->Assign(FPicture);
}

void TcxCustomImage::CutToClipboard() {
  // The copy has to come first, as EditAndClear empties the picture.
  CopyToClipboard();
  EditAndClear();
}

void TcxCustomImage::EditAndClear() {
  // DoEditing can refuse the edit, and the picture then stays.
  if (DoEditing()) FPicture->SetGraphic(nullptr);
}

bool TcxCustomImage::CanPasteFromClipboard() {
  const TGraphicClass C = ActiveProperties()->GraphicClass();
  // The fixed graphic class decides which clipboard format will do: a bitmap for TBitmap and
  // TJPEGImage, a metafile for TMetafile, none for TIcon. Other classes, and nil, ask for the
  // general picture format.
  if (C == TBitmap::StaticClass() || IsJpegClass(C)) return Clipboard()->HasFormat(CF_BITMAP);
  if (IsIconClass(C)) return false;
  if (C == TMetafile::StaticClass()) return Clipboard()->HasFormat(CF_METAFILEPICT);
  return Clipboard()->HasFormat(FClipboardFormat);
}

void TcxCustomImage::PasteFromClipboard() {
  // The clipboard is tested first, so no edit is begun for content that cannot be pasted.
  if (!CanPasteFromClipboard() || !DoEditing()) return;
  {
    // The handler is off while the picture is being filled, and the Changed call at the end
    // reports the finished picture once. If a step throws, the handler is put back and Changed is
    // not reached.
    const TNotifyEvent Handler = FPicture->OnChange;
    FPicture->OnChange = nullptr;
    TFinally Restore([&] { FPicture->OnChange = Handler; });
    if (!Clipboard()->HasFormat(CF_BITMAP)) {
      FPicture->Assign(Clipboard());
    } else if (IsJpegClass(GetGraphicClass(true))) {
      // The clipboard holds a bitmap but the class is JPEG, so the image is read into a bitmap and
      // converted from there.
      TOwned<TJPEGImage> Jpeg(New<TJPEGImage>());
      TOwned<TBitmap> Bitmap(New<TBitmap>());
      Bitmap->Assign(Clipboard());
      Jpeg->Assign(Bitmap.get());
      FPicture->SetGraphic(Jpeg.get());
    } else {
      FPicture->Bitmap()->Assign(Clipboard());
    }
  }
  FPicture->Changed(FPicture);
}

// ---- Files and camera

void TcxCustomImage::LoadFromFile() {
  if (!CanModify()) return;
  // A filter set in the properties goes before the one made from the graphic class.
  const String Filter = !ActiveProperties()->CustomFilter().empty() ? ActiveProperties()->CustomFilter()
                                                                     : GraphicFilter(ActiveProperties()->GraphicClass());
  String FileName;
  bool Accepted;
  FIsDialogShowed = true;
  {
    // Focused reads the flag, so it is on only while the dialog runs and is cleared even if the
    // dialog throws.
    TFinally Done([&] { FIsDialogShowed = false; });
    Accepted = cxImagePictureDialogProc(this, false, Filter, String(), FileName);
  }
  // Accepting the dialog is not enough: if DoEditing refuses, the popup is closed as cancelled
  // too.
  if (Accepted && DoEditing()) {
    FPicture->LoadFromFile(FileName);
    DoClosePopup(crEnter);
    DoPictureLoadedFromFile(FileName);
  } else {
    DoClosePopup(crCancel);
  }
  // Other handlers can run inside this call, so code added after it must not count on unchanged
  // state.
  Application->ProcessMessages();
}

void TcxCustomImage::SaveToFile() {
  TGraphic* G = FPicture->Graphic();
  if (!G) return;
  // Taken from the graphic itself and not from the properties, because the filter and the default
  // extension must match the format that is saved.
  const TGraphicClass C = ClassRefCast<TGraphic>(G->ClassType());
  const String Filter =
      !ActiveProperties()->CustomFilter().empty() ? ActiveProperties()->CustomFilter() : GraphicFilter(C);
  String FileName;
  bool Accepted;
  FIsDialogShowed = true;
  {
    TFinally Done([&] { FIsDialogShowed = false; });
    Accepted = cxImagePictureDialogProc(this, true, Filter, GraphicExtension(C), FileName);
  }
  if (Accepted) FPicture->SaveToFile(FileName);
  Application->ProcessMessages();
}

void TcxCustomImage::AssignFromWebCam() {
  // Nothing happens until the camera dialog has been set. It works on FPicture directly, so a new
  // frame arrives through PictureChanged.
  if (cxImageCameraDialogProc) cxImageCameraDialogProc(FPicture);
}

void TcxCustomImage::CustomClick() {
  auto* Own = static_cast<TcxCustomImageProperties*>(Properties());
  if (Own->OnCustomClick) Own->OnCustomClick(this);
  // The comparison keeps a click from firing twice when the active properties are the control's
  // own.
  if (RepositoryItem() && ActiveProperties() != Own && ActiveProperties()->OnCustomClick)
    ActiveProperties()->OnCustomClick(this);
}

// ---- Context menu

void TcxCustomImage::DoContextPopup(TPoint MousePos, bool& Handled) {
  // A popup menu set on the control, or a layout without items, leaves the request to the base
  // class.
  if (PopupMenu() || ActiveProperties()->PopupMenuLayout()->MenuItems().Empty()) {
    inherited::DoContextPopup(MousePos, Handled);
    return;
  }
  Handled = true;
  // A menu request from the keyboard comes with (-1, -1) in place of a mouse position; the menu
  // then opens near the top left corner.
  const TPoint P = MousePos == TPoint{-1, -1} ? TPoint{10, 10} : MousePos;
  PreparePopup();
  const TPoint S = ClientToScreen(P);
  FEditPopupMenu->Popup(S.X, S.Y);
}

TPopupMenu* TcxCustomImage::PreparePopup() {
  // Gives the menu positions: 0 to 3 are cut, copy, paste and delete, 4 is a separator, 5 to 7 are
  // load, camera and save, 8 is a separator and 9 the custom item. The tables and literal indexes
  // below rely on this order, so a new row shifts them. The Item of a separator row is not used.
  static constexpr struct {
    TcxPopupMenuItem Item;
    bool Separator;
  } Layout[] = {{pmiCut, false},    {pmiCopy, false},   {pmiPaste, false}, {pmiDelete, false}, {pmiCut, true},
                {pmiLoad, false},   {pmiWebCam, false}, {pmiSave, false},  {pmiCut, true},     {pmiCustom, false}};
  if (!FEditPopupMenu) {
    FEditPopupMenu = New<TPopupMenu>(static_cast<TComponent*>(nullptr));
    FEditPopupMenu->SetImages(cxImageCommonResources()->PopupMenuImageList());
    for (const auto& L : Layout) {
      TMenuItem* M = NewItem(L.Separator ? String(u"-") : String(), 0, false, true,
                             TNotifyEvent(this, &TcxCustomImage::EditPopupMenuClick));
      M->SetTag(L.Separator ? -1 : Integer(L.Item));
      if (!L.Separator) M->SetImageIndex(Integer(L.Item));
      FEditPopupMenu->Items()->Add(M);
    }
  }
  // From here on the items are refreshed at each call, since the properties, the picture and the
  // clipboard can change between two showings.
  TcxCustomImageProperties* P = ActiveProperties();
  const TcxPopupMenuItems Items = P->PopupMenuLayout()->MenuItems();
  const bool Assigned = IsPictureAssigned(FPicture);
  const bool Modify = CanModify();
  const bool NotIcon = !IsIconClass(P->GraphicClass());
  TMenuItem* M = FEditPopupMenu->Items();
  static const TResStringRec* const Captions[] = {&cxSMenuItemCaptionCut,    &cxSMenuItemCaptionCopy,
                                                  &cxSMenuItemCaptionPaste,  &cxSMenuItemCaptionDelete,
                                                  &cxSMenuItemCaptionLoad,   &cxSMenuItemCaptionAssignFromWebCam,
                                                  &cxSMenuItemCaptionSave};
  for (Integer I = 0; I < 4; ++I) M->Items(I)->SetCaption(cxGetResourceString(Captions[I]));
  // Captions has no entries for separators, so behind the first one the index is off by one: menu
  // item 5 takes Captions[4].
  for (Integer I = 5; I < 8; ++I) M->Items(I)->SetCaption(cxGetResourceString(Captions[I - 1]));
  M->Items(9)->SetCaption(P->PopupMenuLayout()->CustomMenuItemCaption());
  // Asked first because reading CustomMenuItemGlyph would itself create an empty bitmap.
  if (P->PopupMenuLayout()->HasCustomMenuItemGlyph()) {
    TBitmap* G = P->PopupMenuLayout()->CustomMenuItemGlyph();
    G->SetTransparent(true);
    M->Items(9)->SetBitmap(G);
  } else {
    M->Items(9)->SetBitmap(nullptr);
  }
  const bool Visible[10] = {Items.Contains(pmiCut),    Items.Contains(pmiCopy),   Items.Contains(pmiPaste),
                            Items.Contains(pmiDelete), false,                     Items.Contains(pmiLoad),
                            Items.Contains(pmiWebCam), Items.Contains(pmiSave),   false,
                            Items.Contains(pmiCustom)};
  for (Integer I = 0; I < 10; ++I) M->Items(I)->SetVisible(Visible[I]);
  M->Items(4)->SetVisible(Visible[5] || Visible[6]);
  M->Items(8)->SetVisible(Visible[9]);
  const bool Camera = cxImageCameraAvailableProc && cxImageCameraAvailableProc();
  // Copying needs only a picture, while cutting and deleting also need the right to modify. Cut
  // and copy are off for the icon class.
  const bool Enabled[10] = {Modify && Assigned && NotIcon, Assigned && NotIcon, Modify && CanPasteFromClipboard(),
                            Assigned && Modify,            true,                Modify,
                            Modify && Camera,              Assigned,            true,
                            true};
  for (Integer I = 0; I < 10; ++I) M->Items(I)->SetEnabled(Enabled[I]);
  return FEditPopupMenu;
}

void TcxCustomImage::EditPopupMenuClick(TObject* Sender) {
  // The tag holds the enum value that PreparePopup stored. The handler is given to menu items
  // only, which the cast relies on.
  MenuItemClick(TcxPopupMenuItem(static_cast<TMenuItem*>(Sender)->Tag()));
}

void TcxCustomImage::MenuItemClick(TcxPopupMenuItem AItem) {
  const auto UserAction = UserActionScope(true);
  switch (AItem) {
    case pmiCut: CutToClipboard(); break;
    case pmiCopy: CopyToClipboard(); break;
    case pmiPaste: PasteFromClipboard(); break;
    case pmiDelete: EditAndClear(); break;
    case pmiLoad: LoadFromFile(); break;
    case pmiWebCam: AssignFromWebCam(); break;
    case pmiSave: SaveToFile(); break;
    case pmiCustom: CustomClick(); break;
  }
}

// ---------------------------------------------------------------------------

void TcxImage::Published(TPropertyTable& P) {
  using T = TcxImage;
  P.Property(u"Picture", &T::Picture, &T::SetPicture);
  P.Property(u"Properties", &T::Properties, &T::SetProperties);
  P.Property(u"Style", &T::Style, &T::SetStyle);
  P.Property(u"StyleDisabled", &T::StyleDisabled, &T::SetStyleDisabled);
  P.Property(u"StyleFocused", &T::StyleFocused, &T::SetStyleFocused);
  P.Property(u"StyleHot", &T::StyleHot, &T::SetStyleHot);
  P.Property(u"Transparent", &T::Transparent, &T::SetTransparent).SetDefault(0);
  P.Property(u"ZoomingOptions", &T::ZoomingOptions, &T::SetZoomingOptions);
  P.Property(u"OnEditing", &T::OnEditing, &T::OnEditing);
  // Used by a standalone editor; in place, GetGraphicClass goes to the event of the properties.
  P.Property(u"OnGetGraphicClass", &T::OnGetGraphicClass, &T::OnGetGraphicClass);
}

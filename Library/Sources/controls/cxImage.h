// The image module's shared services: the graphic classes a blob can be
// loaded into, the conversion between a picture and its blob, and the image
// list of the image editor's context menu. All are made on first use and
// freed when the module stops.
#pragma once

#include "Graphics.h"
#include "Menus.h"
#include "cxEdit.h"
#include "cxGraphicsWin.h"
#include "cxImageBlob.h"
#include "cxImageZoomRules.h"
#include "dxCore.h"
#include "dxTouch.h"
#include "dxZoomTrackBar.h"
#include "cxTypedEdit.h"

#include <vector>

NV_ENUM(TcxPopupMenuItem, pmiCut, pmiCopy, pmiPaste, pmiDelete, pmiLoad, pmiWebCam, pmiSave, pmiCustom)

// TBitmap, TIcon, TMetafile, TdxPNGImage and TdxSmartImage when registered
// with the class registry at the first call, then TJPEGImage.
const std::vector<TGraphicClass>& GetRegisteredGraphicClasses();
// Appends the class unless it is listed.
void RegisterGraphicClass(TGraphicClass AGraphicClass);
// The first listed class of that name, ASCII case-insensitive; nil when none.
TGraphicClass GetGraphicClassByName(const String& AClassName);

// Fills the picture from a blob (a string or a one-dimensional array
// variant). A nil class loads the picture's bitmap. Anything else, an empty
// blob or data the class cannot read clears the picture, silently.
void LoadPicture(TPicture* APicture, TGraphicClass AGraphicClass, const Variant& AValue);
// The graphic's own stream, without header; empty for an empty picture.
void SavePicture(TPicture* APicture, AnsiString& AValue);

// The menu images' bitmap resource names, by menu item; empty for pmiCustom.
String cxPopupMenuImageResourceName(TcxPopupMenuItem AItem);

class TcxImageCommonResources : public TObject {
  NV_CLASS(TcxImageCommonResources, TObject)
 public:
  virtual void Create();
  void Destroy() override;
  // Seven 16 x 16 images, indexed by the menu item they illustrate.
  TcxImageList* PopupMenuImageList() const { return FPopupMenuImageList; }

 private:
  void InitializePopupMenuImageList();
  TcxImageList* FPopupMenuImageList = nullptr;
};

TcxImageCommonResources* cxImageCommonResources();

// ---------------------------------------------------------------------------
// The image editor.

NV_ENUM(TcxImageTransparency, gtDefault, gtOpaque, gtTransparent)
using TcxPopupMenuItems = TSet<TcxPopupMenuItem>;
inline constexpr TcxPopupMenuItems cxDefaultPopupMenuItems{pmiCut,  pmiCopy,   pmiPaste, pmiDelete,
                                                           pmiLoad, pmiWebCam, pmiSave};

using TcxImageAssignPictureEvent = TEvent<void(TObject* Sender, TPicture* Picture)>;
using TcxImageGraphicClassEvent = TEvent<void(TObject* AItem, Integer ARecordIndex, bool APastingFromClipboard,
                                              TGraphicClass& AGraphicClass)>;
using TcxImageEditGraphicClassEvent =
    TEvent<void(TObject* Sender, bool APastingFromClipboard, TGraphicClass& AGraphicClass)>;

class TcxCustomImage;

class TcxPopupMenuLayout : public TPersistent {
  NV_CLASS(TcxPopupMenuLayout, TPersistent)
 public:
  virtual void Create(TcxCustomImage* AImage);
  void Destroy() override;
  void Assign(TPersistent* Source) override;
  virtual TBitmap* GetCustomMenuItemGlyph();

  TcxPopupMenuItems MenuItems() const { return FMenuItems; }
  void SetMenuItems(TcxPopupMenuItems Value) { FMenuItems = Value; }
  const String& CustomMenuItemCaption() const { return FCustomMenuItemCaption; }
  void SetCustomMenuItemCaption(const String& Value) { FCustomMenuItemCaption = Value; }
  TBitmap* CustomMenuItemGlyph() { return GetCustomMenuItemGlyph(); }
  // nil frees the glyph; a bitmap is copied.
  void SetCustomMenuItemGlyph(TBitmap* Value);
  bool HasCustomMenuItemGlyph() const { return FCustomMenuItemGlyph != nullptr; }
  static void Published(TPropertyTable& P);

 private:
  bool IsGlyphStored() const { return FCustomMenuItemGlyph && !FCustomMenuItemGlyph->Empty(); }
  String FCustomMenuItemCaption;
  TBitmap* FCustomMenuItemGlyph = nullptr;
  TcxCustomImage* FImage = nullptr;
  TcxPopupMenuItems FMenuItems = cxDefaultPopupMenuItems;
};

class TcxImageZoomingOptions : public TPersistent {
  NV_CLASS(TcxImageZoomingOptions, TPersistent)
 public:
  virtual void Create() {}
  virtual void Changed();
  void Assign(TPersistent* Source) override;

  Integer MaxZoom() const { return FMaxZoom; }
  void SetMaxZoom(Integer Value);
  Integer MinZoom() const { return FMinZoom; }
  void SetMinZoom(Integer Value);
  Integer ZoomPercent() const { return FZoomPercent; }
  void SetZoomPercent(Integer Value);
  bool ShowZoomTrackBar() const { return FShowZoomTrackBar; }
  void SetShowZoomTrackBar(bool Value);
  TNotifyEvent OnChanged;
  static void Published(TPropertyTable& P);

 private:
  Integer FMaxZoom = cxImageDefaultMaxZoom;
  Integer FMinZoom = cxImageDefaultMinZoom;
  Integer FZoomPercent = cxImageDefaultZoom;
  bool FShowZoomTrackBar = false;
};

class TcxCustomImageProperties : public TcxCustomEditProperties {
  NV_CLASS(TcxCustomImageProperties, TcxCustomEditProperties)
 public:
  struct TMeta : inherited::TMeta {
    using inherited::TMeta::TMeta;
    TcxCustomEditViewDataClass GetViewDataClass() const override;
    TcxCustomEditViewInfoClass GetViewInfoClass() const override;
    TcxCustomEditClass GetContainerClass() const override;
  };
  void Create(TPersistent* AOwner) override;
  void Destroy() override;

  // New virtual operations, in slot order.
  virtual TdxCustomZoomTrackBarProperties* CreateZoomBarProperties();
  virtual TGraphicClass GetDefaultGraphicClass();
  virtual TGraphicClass GetGraphicClass(TObject* AItem, Integer ARecordIndex, bool APastingFromClipboard = false);

  bool CanValidate() override { return true; }
  void DoAssign(TcxCustomEditProperties* AProperties) override;
  String GetDisplayText(const Variant& AEditValue, bool AFullText = false, bool AIsInplace = true) override;
  TcxEditSpecialFeatures GetSpecialFeatures() override;
  TcxEditSupportedOperations GetSupportedOperations() override;
  bool IsResetEditClass() override { return true; }
  void ValidateDisplayValue(Variant& ADisplayValue, TCaption& AErrorText, bool& AError,
                            TcxCustomEdit* AEdit) override;
  TcxDataEditValueSource GetEditValueSource(bool) override { return evsValue; }

  // Stretched for this picture in this display area.
  bool GetRealStretch(const TSize& APictureSize, const TSize& ADisplaySize) {
    return cxImageRealStretch(FFitMode, APictureSize, ADisplaySize);
  }

  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value) { SetField(FCaption, Value); }
  bool Center() const { return FCenter; }
  void SetCenter(bool Value) { SetField(FCenter, Value); }
  const String& CustomFilter() const { return FCustomFilter; }
  void SetCustomFilter(const String& Value) { FCustomFilter = Value; }
  TcxImageFitMode FitMode() const { return FFitMode; }
  void SetFitMode(TcxImageFitMode Value) { SetField(FFitMode, Value); }
  TGraphicClass GraphicClass() const { return FGraphicClass; }
  void SetGraphicClass(TGraphicClass Value) { SetField(FGraphicClass, Value); }
  String GraphicClassName() const;
  // An unknown name leaves the class; an empty one sets nil.
  void SetGraphicClassName(const String& Value);
  TcxImageTransparency GraphicTransparency() const { return FGraphicTransparency; }
  void SetGraphicTransparency(TcxImageTransparency Value);
  TcxPopupMenuLayout* PopupMenuLayout() const { return FPopupMenuLayout; }
  void SetPopupMenuLayout(TcxPopupMenuLayout* Value) { FPopupMenuLayout->Assign(Value); }
  bool Proportional() const { return cxImageIsProportional(FFitMode); }
  void SetProportional(bool Value);
  bool Stretch() const { return cxImageIsStretch(FFitMode); }
  void SetStretch(bool Value);
  bool ShowFocusRect() const { return FShowFocusRect; }
  void SetShowFocusRect(bool Value) { SetField(FShowFocusRect, Value); }
  bool NeedUpdateImage() const { return FNeedUpdateImage; }
  void SetNeedUpdateImage(bool Value) { FNeedUpdateImage = Value; }
  Integer DefaultHeight() const { return FDefaultHeight; }
  // The embedded zoom bar's properties, owned.
  TdxCustomZoomTrackBarProperties* ZoomTrackBarProperties() const { return FZoomTrackBarProperties; }

  TcxImageAssignPictureEvent OnAssignPicture;
  TNotifyEvent OnCustomClick;
  TcxImageGraphicClassEvent OnGetGraphicClass;

  static void Published(TPropertyTable& P);

 protected:
  void DefineProperties(TFiler* Filer) override;

 private:
  bool IsGraphicClassNameStored() const;
  void ReadIsGraphicClassNameEmpty(TReader* Reader);
  void WriteIsGraphicClassNameEmpty(TWriter* Writer);

  String FCaption;
  String FCustomFilter;
  Integer FDefaultHeight = 15;
  TGraphicClass FGraphicClass;
  TcxImageTransparency FGraphicTransparency = gtDefault;
  bool FNeedUpdateImage = false;
  TcxPopupMenuLayout* FPopupMenuLayout = nullptr;
  bool FShowFocusRect = true;
  TdxCustomZoomTrackBarProperties* FZoomTrackBarProperties = nullptr;
  bool FCenter = true;
  TcxImageFitMode FFitMode = ifmFit;
};

class TcxImageProperties : public TcxCustomImageProperties {
  NV_CLASS(TcxImageProperties, TcxCustomImageProperties)
 public:
  static void Published(TPropertyTable& P);
};

class TcxImageViewInfo : public TcxCustomEditViewInfo {
  NV_CLASS(TcxImageViewInfo, TcxCustomEditViewInfo)
 public:
  void Create() override;
  void Destroy() override;
  void InternalPaint(TcxCanvas* ACanvas) override;
  bool IsRepaintOnStateChangingNeeded() override;
  // Takes a private picture for in-place drawing, freed with the view info.
  TPicture* OwnPicture();

  bool FFreePicture = false;
  // The embedded zoom bar, laid out at the origin; its Left and Top place it
  // in the control.
  TdxCustomZoomTrackBarViewInfo* ZoomTrackBarViewInfo = nullptr;
  bool ShowFocusRect = false;
  TPoint TopLeft{0, 0};
  String Caption;
  bool Center = true;
  TPicture* Picture = nullptr;
  TcxImageFitMode FitMode = ifmFit;
  Integer ZoomPercent = 100;
  bool Scalable = false;
  bool ShowZoomTrackBar = false;
  // The embedded zoom bar's rectangle, in control coordinates.
  TRect ZoomTrackBarBounds;
};

class TcxImageViewData : public TcxCustomEditViewData {
  NV_CLASS(TcxImageViewData, TcxCustomEditViewData)
 public:
  void Calculate(TcxCanvas* ACanvas, const TRect& ABounds, const TPoint& P, TcxMouseButton Button, TShiftState Shift,
                 TcxCustomEditViewInfo* AViewInfo, bool AIsMouseEvent) override;
  void CalculateZoomTrackBar(TcxCanvas* ACanvas, TcxImageViewInfo* AViewInfo, Integer AZoomPercent,
                             const TPoint& P, TcxMouseButton Button, TShiftState Shift, bool AIsMouseEvent);
  void EditValueToDrawValue(const Variant& AEditValue, TcxCustomEditViewInfo* AViewInfo) override;
  TSize InternalGetEditContentSize(TcxCanvas* ACanvas, const Variant& AEditValue,
                                   const TcxEditSizeProperties& AEditSizeProperties) override;
  TcxCustomImageProperties* Properties() const {
    return static_cast<TcxCustomImageProperties*>(inherited::Properties());
  }
};

// The seams of the image editor's file dialogs: each returns whether the
// user accepted, with the chosen file name. The defaults run the
// framework's picture dialogs; tests replace them.
using TcxImagePictureDialogProc =
    std::function<bool(TcxCustomImage* AImage, bool ASave, const String& AFilter, const String& ADefaultExt,
                       String& AFileName)>;
extern TcxImagePictureDialogProc cxImagePictureDialogProc;
// The camera dialog on a picture; nil until the camera dialog's module
// starts. Returns whether a frame was assigned.
using TcxImageCameraDialogProc = std::function<bool(TPicture* APicture)>;
extern TcxImageCameraDialogProc cxImageCameraDialogProc;
// Whether a camera can be asked for; nil (no camera) until the camera's
// module starts.
using TcxImageCameraAvailableProc = std::function<bool()>;
extern TcxImageCameraAvailableProc cxImageCameraAvailableProc;

using TcxCustomImageBase = TcxTypedEdit<TcxCustomEdit, TcxCustomImageProperties>;
class TcxCustomImage : public TcxCustomImageBase, public IcxTrackBar, public IdxScrollingControl, public IdxZoomClient {
  NV_CLASS(TcxCustomImage, TcxCustomImageBase)
 public:
  void Create(TComponent* AOwner) override;
  void Destroy() override;

  // IcxTrackBar: the embedded zoom bar's host.
  TcxCustomTrackBarProperties* GetTrackBarActiveProperties() override {
    return ActiveProperties()->ZoomTrackBarProperties();
  }
  bool IsTrackBarInplace() override { return true; }
  TPoint GetTrackBarMouseDownPos() override { return FZoomTrackBarMouseDownPos; }
  Integer GetTrackBarPosition() override { return FZoomPercent; }
  TcxCustomTrackBarProperties* GetTrackBarProperties() override { return Properties()->ZoomTrackBarProperties(); }
  TcxCustomTrackBarViewInfo* GetTrackBarViewInfo() override { return ViewInfo()->ZoomTrackBarViewInfo; }
  void SetTrackBarPosition(Integer Value) override { InternalSetZoomPercent(Value); }
  void TrackBarRefresh() override;

  // IdxScrollingControl
  Integer GetLeftPos() override { return ViewInfo()->TopLeft.X; }
  void SetLeftPos(Integer AValue) override;
  Integer GetTopPos() override { return ViewInfo()->TopLeft.Y; }
  void SetTopPos(Integer AValue) override;
  TSize GetContentSize() override;
  TcxControl* GetInstance() override { return this; }
  // IdxZoomClient
  void Zoom(Integer ADelta, bool& AHandled) override;

  // New virtual operations, in slot order.
  virtual TcxImageZoomingOptions* CreateZoomingOptions();
  virtual TdxZoomTrackBarController* CreateZoomTrackBarController();
  virtual void SetupZoomTrackBarProperties();
  virtual void ZoomingOptionsChangedHandler(TObject* Sender);
  virtual bool CanPasteFromClipboard();
  virtual void CustomClick();
  virtual void DoPictureLoadedFromFile(const String&) {}
  virtual TGraphicClass GetGraphicClass(bool APastingFromClipboard = false);

  // Overrides.
  void Initialize() override;
  void Loaded() override;
  Variant GetEditValue() override;
  void InternalSetEditValue(const Variant& Value, bool AValidateEditValue) override;
  void PropertiesChanged(TObject* Sender) override;
  void BoundsChanged() override;
  bool NeedsInvokeAfterKeyDown(Word Key, TShiftState Shift) override;
  bool NeedsScrollBars() override { return true; }
  void InitScrollBarsParameters() override;
  void Scroll(TScrollBarKind AScrollBarKind, TScrollCode AScrollCode, Integer& AScrollPos) override;
  bool IsMouseWheelHandleNeeded(TShiftState Shift, Integer, TPoint) override;
  bool InternalMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) override;
  bool IsDefaultGesture(Integer AGestureID) override;
  Integer GetDefaultPanOptions() override;
  bool AllowPan(TScrollBarKind AScrollKind) override;
  void CopyToClipboard() override;
  void CutToClipboard() override;
  void PasteFromClipboard() override;
  void MouseEnter(TControl* AControl) override;
  void MouseLeave(TControl* AControl) override;
  bool Focused() override;

  // The image's operations.
  void LoadFromFile();
  void SaveToFile();
  void AssignFromWebCam();
  void EditAndClear();
  bool AllowScaling();
  void CheckScrollbars(bool AResetPos);
  void IncZoomPercent();
  void DecZoomPercent();
  // The context menu's items, prepared for showing (made on first use).
  TPopupMenu* PreparePopup();
  void MenuItemClick(TcxPopupMenuItem AItem);

  TPicture* Picture() const { return FPicture; }
  void SetPicture(TPicture* Value) { FPicture->Assign(Value); }
  TcxImageViewInfo* ViewInfo() const { return static_cast<TcxImageViewInfo*>(inherited::ViewInfo()); }
  TcxImageZoomingOptions* ZoomingOptions() const { return FZoomingOptions; }
  void SetZoomingOptions(TcxImageZoomingOptions* Value) { FZoomingOptions->Assign(Value); }
  // The zoom in force: 100 unless the fit mode lets the image scale.
  Integer ZoomPercent() const { return FZoomPercent; }
  TcxImageZoomSteps ZoomSteps() const { return FZoomSteps; }
  TdxZoomTrackBarController* ZoomTrackBarController() const { return FZoomTrackBarController; }
  TPopupMenu* EditPopupMenu() const { return FEditPopupMenu; }
  bool IsDialogShowed() const { return FIsDialogShowed; }
  Word ClipboardFormat() const { return FClipboardFormat; }
  bool IsZoomTrackBarSliding() const { return FZoomTrackBarSliding; }
  TPoint LastDragPos() const { return FLastDragPos; }

  TcxImageEditGraphicClassEvent OnGetGraphicClass;

 protected:
  void DoContextPopup(TPoint MousePos, bool& Handled) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(Char& Key) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;

 private:
  void PictureChanged(TObject* Sender);
  void ApplyGraphicTransparency();
  void CheckZoomPercent();
  void InternalSetZoomPercent(Integer Value) { FZoomingOptions->SetZoomPercent(Value); }
  // Repaints the zoom bar's rectangle.
  void InvalidateZoomTrackBar();
  void EditPopupMenuClick(TObject* Sender);
  bool ScrollBarsNeeded();

  Word FClipboardFormat = 0;
  TPopupMenu* FEditPopupMenu = nullptr;
  bool FIsDialogShowed = false;
  TPicture* FPicture = nullptr;
  TPoint FLastDragPos{-1, -1};
  Integer FZoomPercent = 100;
  TcxImageZoomingOptions* FZoomingOptions = nullptr;
  TcxImageZoomSteps FZoomSteps;
  TdxZoomTrackBarController* FZoomTrackBarController = nullptr;
  TPoint FZoomTrackBarMouseDownPos{0, 0};
  bool FZoomTrackBarSliding = false;
};

using TcxImageBase = TcxTypedEdit<TcxCustomImage, TcxImageProperties>;
class TcxImage : public TcxImageBase {
  NV_CLASS(TcxImage, TcxImageBase)
 public:
  static void Published(TPropertyTable& P);
};

extern const TdxModule cxImageModule;

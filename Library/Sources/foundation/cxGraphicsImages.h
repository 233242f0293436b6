// Image lists and image drawing of the graphics module (included by
// cxGraphicsWin.h). The image list keeps every image also as a bitmap pair
// with its mask colour, which it stores in form descriptions and draws from
// with alpha blending; the image drawing composes a glyph or list image
// off-screen over the real background in one of six modes. Control painting
// prints windowed controls into a canvas, which transparent controls use to
// draw what lies behind them. GUI thread only.
#pragma once

#include "Controls.h"
#include "ImgList.h"

class TcxImageList;
class TcxImageInfoCollection;

// ---------------------------------------------------------------------------
// Image drawing.

// Drawing hook: True when it has drawn the image itself into the canvas of
// the composition bitmap.
using TcxCustomDrawImageProc =
    std::function<bool(TCanvas* ACanvas, TCustomImageList* AImages, Integer AImageIndex, TBitmap* AGlyph,
                       const TRect& ARect, TcxImageDrawMode ADrawMode)>;
extern TcxCustomDrawImageProc CustomDrawImageProc;

bool IsGlyphAssigned(TBitmap* AGlyph);
bool IsImageAssigned(TGraphic* AImage);
bool IsImageAssigned(TCustomImageList* AImageList, Integer AImageIndex);
bool IsPictureAssigned(TPicture* APicture);
// The graphic's size, else the list's image size for a valid index, else (0, 0).
TSize dxGetImageSize(TGraphic* AImage, TCustomImageList* AImages, Integer AImageIndex);
TSize dxGetImageSize(TPicture* APicture);

// Resized and cleared, or made.
void cxBitmapInit(TcxAlphaBitmap*& ABitmap, Integer AWidth, Integer AHeight);
// The module's scratch bitmaps at that size; not owned by the caller.
TcxAlphaBitmap* GetDrawBitmap(Integer AWidth, Integer AHeight);
TcxAlphaBitmap* GetImageBitmap(Integer AWidth, Integer AHeight);
TcxAlphaBitmap* GetMaskBitmap(Integer AWidth, Integer AHeight);

// The image (glyph or list image) with its transparent pixels zeroed, and
// its mask (transparent pixels opaque white, others zero).
void cxPrepareBitmapForDrawing(TBitmap* AGlyph, TCustomImageList* AImages, Integer AImageIndex,
                               bool AUseLeftBottomPixelAsTransparent, TColor ATransparentColor,
                               TcxAlphaBitmap*& AImageBitmap, TcxAlphaBitmap*& AMaskBitmap, bool& AIsAlphaUsed);

// Draws the glyph, or else the list image, into AGlyphRect over what the
// DC shows in ABackgroundRect (or over ABrush), in one transfer.
void cxDrawImage(HDC ADC, const TRect& AGlyphRect, const TRect& ABackgroundRect, TBitmap* AGlyph,
                 TCustomImageList* AImages, Integer AImageIndex, TcxImageDrawMode ADrawMode,
                 bool ASmoothImage = false, HBRUSH ABrush = nullptr, TColor ATransparentColor = clNone,
                 bool AUseLeftBottomPixelAsTransparent = true);
void cxDrawImage(TcxCanvas* ACanvas, const TRect& AGlyphRect, const TRect& ABackgroundRect, TBitmap* AGlyph,
                 TCustomImageList* AImages, Integer AImageIndex, TcxImageDrawMode ADrawMode,
                 bool ASmoothImage = false, HBRUSH ABrush = nullptr, TColor ATransparentColor = clNone,
                 bool AUseLeftBottomPixelAsTransparent = true);
// Placed in ARect by the fit mode.
void cxDrawImage(TcxCanvas* ACanvas, const TRect& ARect, TBitmap* AGlyph, TCustomImageList* AImages,
                 Integer AImageIndex, TcxImageFitMode AFitMode, TcxImageDrawMode ADrawMode = idmNormal,
                 bool AUseLeftBottomPixelAsTransparent = true);
// A bitmap honours its Transparent; other graphics are stretched.
void cxDrawImage(TcxCanvas* ACanvas, const TRect& ARect, TGraphic* AImage, TcxImageFitMode AFitMode);

// ---------------------------------------------------------------------------
// Control painting.

void cxPrintWindow(HWND AWindow, HDC ADC, bool ADrawNonClientArea, bool AEraseBackground);
void cxPrintWindow(TWinControl* AControl, TCanvas* ACanvas, bool ADrawNonClientArea);
void cxPaintControlTo(TWinControl* AControl, TcxCanvas* ACanvas, const TPoint& ADestinationPoint,
                      const TRect& ARect, bool APaintChildren, bool ADrawNonClientArea);
// ASkipList's windows join PaintSkipList for the call.
void cxPaintTo(TWinControl* AControl, TcxCanvas* ACanvas, const TPoint& ADestinationPoint, const TRect& ARect,
               TList* ASkipList = nullptr);
// Paints the parent (and its other children when asked) behind the control;
// a request for a parent already being painted does nothing.
void cxDrawTransparentControlBackground(TWinControl* AControl, TcxCanvas* ACanvas, const TRect& ARect,
                                        bool APaintParentWithChildren = true);
void cxDrawTransparentControlBackground(TWinControl* AControl, TcxCanvas* ACanvas, const TRect& ARect,
                                        const TPoint& ADestPoint, bool APaintParentWithChildren = true);
void cxDrawThemeParentBackground(TWinControl* AControl, TcxCanvas* ACanvas, const TRect& ARect);

// ---------------------------------------------------------------------------
// Image lists.

// An image, its mask (may stay empty) and the colour a masked add made
// transparent.
class TcxImageInfo : public TPersistent {
  NV_CLASS(TcxImageInfo, TPersistent)
 public:
  virtual void Create();
  void Destroy() override;
  void Assign(TPersistent* Source) override;
  virtual void SetImage(TBitmap* Value);
  virtual void SetMask(TBitmap* Value);
  // The bitmaps give their handles back.
  void Dormant();

  TcxBitmap* Image() const { return FImage; }
  TcxBitmap* Mask() const { return FMask; }
  TcxBitmap* InternalMask() const { return FInternalMask; }
  TColor MaskColor() const { return FMaskColor; }
  void SetMaskColor(TColor Value) { FMaskColor = Value; }

 private:
  TcxBitmap* FImage = nullptr;
  TcxBitmap* FMask = nullptr;
  TColor FMaskColor = clNone;
  TcxBitmap* FInternalMask = nullptr;
};

class TcxImageInfoItem : public TCollectionItem {
  NV_CLASS(TcxImageInfoItem, TCollectionItem)
 public:
  void Create(TCollection* ACollection) override;
  virtual void Create(TCollection* ACollection, TBitmap* AImage, TBitmap* AMask, TColor AMaskColor);
  void Destroy() override;
  void Assign(TPersistent* Source) override;

  TcxImageInfo* ImageInfo() const { return FImageInfo; }
  TcxBitmap* Image() const { return FImageInfo->Image(); }
  void SetImage(TcxBitmap* Value) { FImageInfo->SetImage(Value); }
  TcxBitmap* Mask() const { return FImageInfo->Mask(); }
  void SetMask(TcxBitmap* Value) { FImageInfo->SetMask(Value); }
  TColor MaskColor() const { return FImageInfo->MaskColor(); }
  void SetMaskColor(TColor Value) { FImageInfo->SetMaskColor(Value); }
  bool CompressData() const;
  void SetCompressData(bool Value);

  static void Published(TPropertyTable& P);

 private:
  TcxImageInfo* FImageInfo = nullptr;
};

class TcxImageInfoCollection : public TCollection {
  NV_CLASS(TcxImageInfoCollection, TCollection)
 public:
  void Create(TcxImageList* AImageList);
  TcxImageInfoItem* Add(TBitmap* AImage, TBitmap* AMask, TColor AMaskColor);
  void Move(Integer ACurrentIndex, Integer ANewIndex);
  // -1 deletes all.
  void Delete(Integer AIndex);
  TcxImageInfoItem* Item(Integer AIndex) const { return static_cast<TcxImageInfoItem*>(Items(AIndex)); }
  bool CompressData() const { return FCompressData; }
  void SetCompressData(bool Value);
  TPersistent* GetOwner() override;

 private:
  bool FCompressData = false;
  TcxImageList* FImageList = nullptr;
};

inline constexpr Integer ADXILVersion = 1;

Cardinal GetImageListStyle(TDrawingStyle ADrawingStyle, TImageType AImageType);
// 1 when a side is no multiple of the image size.
Integer GetImageCount(TBitmap* ABitmap, Integer AWidth, Integer AHeight);
// The same images in the same order (compared as the platform writes them).
bool IsImageListsEqual(TCustomImageList* AImages1, TCustomImageList* AImages2);
// The image-list property setter of components.
void cxSetImageList(TCustomImageList* AValue, TCustomImageList*& AFieldValue, TChangeLink* AChangeLink,
                    TComponent* ANotifyComponent);

// The library's image list: the platform list plus a collection of image
// infos kept in the same order.
class TcxImageList : public TDragImageList {
  NV_CLASS(TcxImageList, TDragImageList)
 public:
  void Destroy() override;
  void Assign(TPersistent* Source) override;
  void DefineProperties(TFiler* Filer) override;

  Integer Add(TBitmap* AImage, TBitmap* AMask);
  Integer AddMasked(TBitmap* AImage, TColor AMaskColor);
  Integer AddIcon(TIcon* AIcon);
  Integer AddBitmap(TBitmap* AImage, TBitmap* AMask, TColor AMaskColor, bool AStretch, bool ASmooth);
  Integer AddImage(TCustomImageList* AValue, Integer AIndex);
  void AddImages(TCustomImageList* AImages);
  void CopyImages(TCustomImageList* AImages, Integer AStartIndex = 0, Integer AEndIndex = -1);
  Integer AddImageInfo(TcxImageInfo* AImageInfo);
  void Insert(Integer AIndex, TBitmap* AImage, TBitmap* AMask);
  void InsertMasked(Integer AIndex, TBitmap* AImage, TColor AMaskColor);
  void InsertIcon(Integer AIndex, TIcon* AIcon);
  void Replace(Integer AIndex, TBitmap* AImage, TBitmap* AMask);
  void ReplaceMasked(Integer AIndex, TBitmap* AImage, TColor AMaskColor);
  void ReplaceIcon(Integer AIndex, TIcon* AIcon);
  void Move(Integer ACurIndex, Integer ANewIndex);
  void Delete(Integer AIndex);
  void Clear() { Delete(-1); }
  void SetSize(Integer AWidth, Integer AHeight) override;
  // Copies the images of the given list in and destroys it.
  void SetHandle(HIMAGELIST Value);
  bool LoadImage(HINSTANCE AInstance, const String& AResourceName, TColor AMaskColor = clDefault,
                 Integer AWidth = 16, TLoadResources AFlags = {});
  bool FileLoad(TResType AResType, const String& AName, TColor AMaskColor);
  bool GetResource(TResType AResType, const String& AName, Integer AWidth, TLoadResources ALoadFlags,
                   TColor AMaskColor);
  bool GetInstRes(NativeUInt AInstance, TResType AResType, const String& AName, Integer AWidth,
                  TLoadResources ALoadFlags, TColor AMaskColor);
  bool GetInstRes(NativeUInt AInstance, TResType AResType, Integer AResID, Integer AWidth,
                  TLoadResources ALoadFlags, TColor AMaskColor);
  bool ResourceLoad(TResType AResType, const String& AName, TColor AMaskColor);
  bool ResInstLoad(NativeUInt AInstance, TResType AResType, const String& AName, TColor AMaskColor);

  void BeginUpdate();
  void CancelUpdate();
  void EndUpdate(bool AForceUpdate = true);
  bool ChangeLocked() const { return FLockCount > 0; }

  // Nothing for an index outside the list; either destination may be nil.
  void GetImageInfo(Integer AIndex, TBitmap* AImage, TBitmap* AMask);
  void GetImage(Integer AIndex, TBitmap* AImage) { GetImageInfo(AIndex, AImage, nullptr); }
  void GetMask(Integer AIndex, TBitmap* AMask) { GetImageInfo(AIndex, nullptr, AMask); }
  static void GetImageInfo(TCustomImageList* AImages, Integer AIndex, TBitmap* AImage, TBitmap* AMask);
  // AIndex -1 copies the whole strips.
  static void GetImageInfo(HIMAGELIST AHandle, Integer AIndex, TBitmap* AImage, TBitmap* AMask);
  static Integer GetPixelFormat(HIMAGELIST AHandle);

  void Draw(TCanvas* ACanvas, const TRect& ARect, Integer AIndex, bool AStretch = true, bool ASmoothResize = false,
            bool AEnabled = true);
  void DrawOverlay(TCanvas* Canvas, Integer X, Integer Y, Integer ImageIndex, Integer Overlay, bool Enabled = true);
  void DrawOverlay(TCanvas* Canvas, Integer X, Integer Y, Integer ImageIndex, Integer Overlay,
                   TDrawingStyle ADrawingStyle, TImageType AImageType, bool Enabled = true);

  bool AlphaBlending() const { return FAlphaBlending; }
  void SetAlphaBlending(bool Value) { FAlphaBlending = Value; }
  bool CompressData() const;
  void SetCompressData(bool Value);
  Integer FormatVersion() const { return FFormatVersion; }
  TcxImageInfoCollection* ImageInfos() const { return FImages; }

 protected:
  void Change() override;
  void DoDraw(Integer Index, TCanvas* Canvas, Integer X, Integer Y, Cardinal Style, bool Enabled = true) override;
  virtual void DoDrawEx(Integer AIndex, TCanvas* ACanvas, const TRect& ARect, Cardinal AStyle, bool AStretch,
                        bool ASmoothResize, bool AEnabled);
  void Initialize() override;

 private:
  // The AAdded images the platform list made from AImage, from index AFirst.
  void AddToInternalCollection(TBitmap* AImage, TBitmap* AMask, TColor AMaskColor, Integer AFirst, Integer AAdded);
  // The collection from the platform list, and the platform list from the collection.
  void SynchronizeImageInfo();
  void SynchronizeHandle();
  void ReadImageInfo(TReader* AReader);
  void WriteImageInfo(TWriter* AWriter);
  template <class F>
  void InsertAdded(Integer AIndex, F&& AAdd);
  template <class F>
  void WithUpdate(F&& AWork);

  bool FAlphaBlending = false;
  Integer FFormatVersion = 0;
  TcxImageInfoCollection* FImages = nullptr;
  Integer FLockCount = 0;
  bool FSynchronization = false;
};

// Image lists over the common controls' image lists (32 bits per pixel), and
// the change links through which their users hear of changes.
#pragma once

#include "Graphics.h"

#include <objidl.h>  // before commctrl.h, for the IStream image-list calls
#include <commctrl.h>

class TCustomImageList;

// A user's subscription to an image list's changes. Freeing the link
// unregisters it; freeing the list clears Sender.
class TChangeLink : public TObject {
  NV_CLASS(TChangeLink, TObject)
 public:
  void Destroy() override;
  virtual void Change();
  TCustomImageList* Sender() const { return FSender; }
  void SetSender(TCustomImageList* Value) { FSender = Value; }
  TNotifyEvent OnChange;

 private:
  TCustomImageList* FSender = nullptr;
};

// An image's index in a list; -1 for none.
using TImageIndex = Integer;

NV_ENUM(TDrawingStyle, dsFocus, dsSelected, dsNormal, dsTransparent)
NV_ENUM(TImageType, itImage, itMask)
NV_ENUM(TResType, rtBitmap, rtCursor, rtIcon)
NV_ENUM(TLoadResource, lrDefaultColor, lrDefaultSize, lrFromFile, lrMap3DColors, lrTransparent,
        lrMonoChrome)
using TLoadResources = TSet<TLoadResource>;
NV_ENUM(TColorDepth, cdDeviceDependent, cd4Bit, cd8Bit, cd16Bit, cd24Bit, cd32Bit)

inline constexpr const char16_t* SInvalidImageList = u"Invalid image list";
inline constexpr const char16_t* SImageIndexError = u"Invalid image list index";
inline constexpr const char16_t* SReplaceImage = u"Unable to replace image";
inline constexpr const char16_t* SImageReadFail = u"Failed to read image list data from stream";
inline constexpr const char16_t* SImageWriteFail = u"Failed to write image list data to stream";

class TCustomImageList : public TComponent {
  NV_CLASS(TCustomImageList, TComponent)
 public:
  void Create(TComponent* AOwner) override;
  // Without owner, with the given image size: New<TImageList>(16, 16).
  void Create(Integer AWidth, Integer AHeight);
  void Destroy() override;
  void Assign(TPersistent* Source) override;

  // Adding: a bitmap wider than Width adds one image per Width-wide strip.
  // Results are the index of the first new image, -1 on failure.
  Integer Add(TBitmap* Image, TBitmap* Mask);
  Integer AddIcon(TIcon* Image);
  Integer AddImage(TCustomImageList* Value, Integer Index);
  void AddImages(TCustomImageList* Value);
  // Pixels of MaskColor become transparent (clNone: none, clDefault: the
  // bottom-left pixel's colour).
  Integer AddMasked(TBitmap* Image, TColor MaskColor);
  void Clear() { Delete(-1); }
  void Delete(Integer Index);  // -1 deletes all
  void Insert(Integer Index, TBitmap* Image, TBitmap* Mask);
  void InsertIcon(Integer Index, TIcon* Image);
  void InsertMasked(Integer Index, TBitmap* Image, TColor MaskColor);
  void Move(Integer CurIndex, Integer NewIndex);
  void Replace(Integer Index, TBitmap* Image, TBitmap* Mask);
  void ReplaceIcon(Integer Index, TIcon* Image);
  void ReplaceMasked(Integer Index, TBitmap* NewImage, TColor MaskColor);

  // Drawing; a disabled image is drawn greyed.
  void Draw(TCanvas* Canvas, Integer X, Integer Y, Integer Index, bool Enabled = true);
  void Draw(TCanvas* Canvas, Integer X, Integer Y, Integer Index, TDrawingStyle ADrawingStyle,
            TImageType AImageType, bool Enabled = true);
  void DrawOverlay(TCanvas* Canvas, Integer X, Integer Y, Integer ImageIndex, Integer Overlay,
                   bool Enabled = true);
  void DrawOverlay(TCanvas* Canvas, Integer X, Integer Y, Integer ImageIndex, Integer Overlay,
                   TDrawingStyle ADrawingStyle, TImageType AImageType, bool Enabled = true);
  bool Overlay(Integer ImageIndex, Integer Overlay);

  // Reading images back: the bitmap gets the image drawn on the list's
  // background colour (32 bits with alpha when the list has no background).
  bool GetBitmap(Integer Index, TBitmap* Image);
  void GetIcon(Integer Index, TIcon* Image);
  void GetIcon(Integer Index, TIcon* Image, TDrawingStyle ADrawingStyle, TImageType AImageType);
  HBITMAP GetImageBitmap();
  HBITMAP GetMaskBitmap();

  // Loaders; they replace the list's images and return success.
  bool FileLoad(TResType ResType, const String& Name, TColor MaskColor);
  bool GetResource(TResType ResType, const String& Name, Integer Width, TLoadResources LoadFlags,
                   TColor MaskColor);
  bool GetInstRes(NativeUInt Instance, TResType ResType, const String& Name, Integer Width,
                  TLoadResources LoadFlags, TColor MaskColor);
  bool GetInstRes(NativeUInt Instance, TResType ResType, Integer ResID, Integer Width,
                  TLoadResources LoadFlags, TColor MaskColor);
  bool ResourceLoad(TResType ResType, const String& Name, TColor MaskColor);
  bool ResInstLoad(NativeUInt Instance, TResType ResType, const String& Name, TColor MaskColor);

  HIMAGELIST Handle();
  bool HandleAllocated() const { return FHandle != nullptr; }
  // Adopts the list (and frees it later unless ShareImages).
  void SetHandle(HIMAGELIST Value);

  Integer Count();
  Integer Width() const { return FWidth; }
  void SetWidth(Integer Value) { SetSize(Value, FHeight); }
  Integer Height() const { return FHeight; }
  void SetHeight(Integer Value) { SetSize(FWidth, Value); }
  // Both at least 1; a new size removes every image.
  virtual void SetSize(Integer AWidth, Integer AHeight);
  Integer AllocBy() const { return FAllocBy; }
  void SetAllocBy(Integer Value) { FAllocBy = Value; }
  TColor BkColor();
  void SetBkColor(TColor Value);
  TColor BlendColor() const { return FBlendColor; }
  void SetBlendColor(TColor Value) { FBlendColor = Value; Change(); }
  TDrawingStyle DrawingStyle() const { return FDrawingStyle; }
  void SetDrawingStyle(TDrawingStyle Value) { FDrawingStyle = Value; Change(); }
  TImageType ImageType() const { return FImageType; }
  void SetImageType(TImageType Value) { FImageType = Value; Change(); }
  bool Masked() const { return FMasked; }
  void SetMasked(bool Value);
  bool ShareImages() const { return FShareImages; }
  void SetShareImages(bool Value) { FShareImages = Value; }
  TColorDepth ColorDepth() const { return FColorDepth; }
  void SetColorDepth(TColorDepth Value);

  // Change notification: Change runs OnChange and tells every link, unless
  // updating or loading.
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();
  void RegisterChanges(TChangeLink* Value);
  void UnRegisterChanges(TChangeLink* Value);
  TNotifyEvent OnChange;

  // The stored form: "Bitmap", the list's images as the common controls
  // write them.
  void DefineProperties(TFiler* Filer) override;
  virtual void ReadData(TStream* Stream);
  virtual void WriteData(TStream* Stream);
  void Loaded() override;

  static void Published(TPropertyTable& P);

 protected:
  virtual void Change();
  virtual void DoDraw(Integer Index, TCanvas* Canvas, Integer X, Integer Y, Cardinal Style,
                      bool Enabled = true);
  // Runs once, from Create, before any image exists.
  virtual void Initialize();
  void AssignTo(TPersistent* Dest) override;
  void HandleNeeded();
  void FreeHandle();

 private:
  UINT CreateFlags() const;
  // A new list of the current flags and size holding the old list's images.
  void Recreate();
  void CheckIndex(Integer Index, bool AllowEnd = false);
  void DrawDisabled(TCanvas* Canvas, Integer X, Integer Y, Integer Index);

  HIMAGELIST FHandle = nullptr;
  Integer FWidth = 16;
  Integer FHeight = 16;
  Integer FAllocBy = 4;
  TColor FBkColor = clNone;
  TColor FBlendColor = clNone;
  TDrawingStyle FDrawingStyle = dsNormal;
  TImageType FImageType = itImage;
  TColorDepth FColorDepth = cd32Bit;
  bool FMasked = true;
  bool FShareImages = false;
  Integer FUpdateCount = 0;
  bool FChanged = false;
  std::vector<TChangeLink*> FClients;
};

// Drag images (periphery): the list's image follows the cursor.
class TDragImageList : public TCustomImageList {
  NV_CLASS(TDragImageList, TCustomImageList)
 public:
  void Destroy() override;
  bool BeginDrag(HWND Window, Integer X, Integer Y);
  bool DragLock(HWND Window, Integer XPos, Integer YPos);
  bool DragMove(Integer X, Integer Y);
  void DragUnlock();
  bool EndDrag();
  void HideDragImage();
  void ShowDragImage();
  bool SetDragImage(Integer Index, Integer HotSpotX, Integer HotSpotY);
  TPoint GetHotSpot() const { return FDragHotspot; }
  bool Dragging() const { return FDragging; }
  Integer DragIndex() const { return FDragIndex; }

 private:
  TPoint FDragHotspot;
  Integer FDragIndex = 0;
  bool FDragging = false;
  HWND FDragWindow = nullptr;
};

class TImageList : public TDragImageList {
  NV_CLASS(TImageList, TDragImageList)
};

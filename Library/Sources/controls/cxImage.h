// The image module's shared services: the graphic classes a blob can be
// loaded into, the conversion between a picture and its blob, and the image
// list of the image editor's context menu. All are made on first use and
// freed when the module stops.
#pragma once

#include "Graphics.h"
#include "cxGraphicsWin.h"
#include "cxImageBlob.h"
#include "dxCore.h"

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

extern const TdxModule cxImageModule;

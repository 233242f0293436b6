/*
 * Turns pictures into blobs and back, keeps the list of graphic classes a blob can be loaded into,
 * and supplies the images of the context menu. LoadPicture skips an optional header and streams
 * the rest into a new graphic or into the picture's bitmap, while SavePicture writes the graphic's
 * own stream. The class list and the menu images are module-wide state: the accessor functions
 * build them when they are first asked for, and the finalization drops both. The list has to be
 * reached through GetRegisteredGraphicClasses, since the optional is empty until that call.
 */
#include "cxImage.h"

#include "Jpeg.h"
#include "cxEditConsts.h"
#include "dxGDIPlusClasses.h"

#include <algorithm>
#include <optional>

namespace {
std::optional<std::vector<TGraphicClass>> GraphicClasses;
TcxImageCommonResources* CommonResources = nullptr;

void AddRegisteredClass(const String& AClassName) {
  // A name missing from the class registry adds nothing. GraphicClasses must already hold a value
  // here.
  if (TClass Found = GetClass(AClassName)) GraphicClasses->push_back(ClassRefCast<TGraphic>(Found));
}

void ClearPicture(TPicture* APicture) { APicture->SetGraphic(nullptr); }

void LoadGraphic(TPicture* APicture, TGraphicClass AGraphicClass, TStream* AStream) {
  if (!AGraphicClass) {
    APicture->Bitmap()->LoadFromStream(AStream);
    return;
  }
  // The graphic is read completely before the picture sees it, so a stream that throws halfway
  // leaves the old graphic in place until LoadPicture clears it.
  TOwned<TGraphic> Graphic(AGraphicClass.Create());
  Graphic->LoadFromStream(AStream);
  APicture->SetGraphic(Graphic.get());
}

void cxImageInitialization() {
  RegisterClasses({TcxImage::StaticClass()});
  GetRegisteredEditProperties()->Register(TcxImageProperties::StaticClass(),
                                          cxGetResourceString(scxSEditRepositoryImageItem));
}

void cxImageFinalization() {
  FreeAndNil(CommonResources);
  GraphicClasses.reset();
}
}  // namespace

const std::vector<TGraphicClass>& GetRegisteredGraphicClasses() {
  if (!GraphicClasses) {
    GraphicClasses.emplace();
    GraphicClasses->push_back(ClassOf<TBitmap>());
    GraphicClasses->push_back(ClassOf<TIcon>());
    GraphicClasses->push_back(ClassOf<TMetafile>());
    AddRegisteredClass(TdxPNGImage::StaticClass()->ClassName());
    AddRegisteredClass(TdxSmartImage::StaticClass()->ClassName());
    GraphicClasses->push_back(ClassOf<TJPEGImage>());
  }
  return *GraphicClasses;
}

void RegisterGraphicClass(TGraphicClass AGraphicClass) {
  // Called for its effect: it fills the list first, so the search has a list to look in and the
  // new class lands behind the built-in ones.
  GetRegisteredGraphicClasses();
  if (std::find(GraphicClasses->begin(), GraphicClasses->end(), AGraphicClass) == GraphicClasses->end())
    GraphicClasses->push_back(AGraphicClass);
}

TGraphicClass GetGraphicClassByName(const String& AClassName) {
  // ASCII upper case on both sides: a locale's own casing would miss
  // "tbitmap" where the i takes a dot.
  const String Name = UpperCase(AClassName);
  for (TGraphicClass C : GetRegisteredGraphicClasses())
    if (UpperCase(C->ClassName()) == Name) return C;
  return nullptr;
}

void LoadPicture(TPicture* APicture, TGraphicClass AGraphicClass, const Variant& AValue) {
  if (!dxVarIsBlob(AValue)) {
    ClearPicture(APicture);
    return;
  }
  const AnsiString Blob = dxVariantToAnsiString(AValue);
  const auto* Data = reinterpret_cast<const std::uint8_t*>(Blob.data());
  const std::size_t Offset = cxPictureBlobDataOffset(Data, Blob.size());
  // True for an empty blob, 0 == 0, and for a bare header with length field 0, 8 == 8.
  if (Blob.size() == Offset) {
    ClearPicture(APicture);
    return;
  }
  try {
    // Data points into Blob, so Blob has to stay alive and unchanged until the loading ends. A
    // 108-byte blob with a matching header gives a stream of 100 bytes.
    TOwned<TReadOnlyMemoryStream> Stream(New<TReadOnlyMemoryStream>(Data + Offset, Int64(Blob.size() - Offset)));
    LoadGraphic(APicture, AGraphicClass, Stream.get());
  } catch (...) {
    // A blob the class cannot read is an empty picture, not an error.
    ClearPicture(APicture);
  }
}

void SavePicture(TPicture* APicture, AnsiString& AValue) {
  AValue.clear();
  if (!IsPictureAssigned(APicture)) return;
  TOwned<TMemoryStream> Stream(New<TMemoryStream>());
  APicture->Graphic()->SaveToStream(Stream.get());
  AValue.assign(static_cast<const char*>(Stream->Memory()), std::size_t(Stream->Size()));
}

String cxPopupMenuImageResourceName(TcxPopupMenuItem AItem) {
  static constexpr const char16_t* Names[] = {u"CXMENUIMAGE_CUT",    u"CXMENUIMAGE_COPY",   u"CXMENUIMAGE_PASTE",
                                              u"CXMENUIMAGE_DELETE", u"CXMENUIMAGE_LOAD",   u"CXMENUIMAGE_WEBCAM",
                                              u"CXMENUIMAGE_SAVE",   u""};
  // The names follow the order of TcxPopupMenuItem, so a new enum value needs its entry at the
  // same position.
  return Names[Integer(AItem)];
}

void TcxImageCommonResources::Create() { InitializePopupMenuImageList(); }

void TcxImageCommonResources::Destroy() {
  FreeAndNil(FPopupMenuImageList);
  TObject::Destroy();
}

void TcxImageCommonResources::InitializePopupMenuImageList() {
  FPopupMenuImageList = New<TcxImageList>(nullptr);
  TOwned<TBitmap> Bitmap(New<TBitmap>());
  // The images are added in enum order, so an image's index equals its menu item; PreparePopup
  // relies on that.
  for (Integer I = Integer(pmiCut); I <= Integer(pmiSave); ++I) {
    Bitmap->LoadFromResourceName(NativeUInt(GetModuleHandleW(nullptr)),
                                 cxPopupMenuImageResourceName(TcxPopupMenuItem(I)));
    FPopupMenuImageList->AddMasked(Bitmap.get(), clDefault);
  }
}

TcxImageCommonResources* cxImageCommonResources() {
  if (!CommonResources) CommonResources = New<TcxImageCommonResources>();
  return CommonResources;
}

const TdxModule cxImageModule = {u"cxImage", &cxImageInitialization, &cxImageFinalization};

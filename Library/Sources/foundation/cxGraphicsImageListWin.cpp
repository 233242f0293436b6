// The library's image list: the platform list plus a collection of image
// infos in the same order, stored in form descriptions and drawn with alpha
// blending.
#include "cxGeometry.h"
#include "cxGraphicsWin.h"

#include <algorithm>

namespace {

// A block transfer that turns monochrome pixels into black and white
// whatever colours the destination DC holds.
void CopyPixels(TBitmap* ADest, HDC ASourceDC, const TRect& ADestRect, const TPoint& ASourceTopLeft) {
  HDC DC = ADest->Canvas()->Handle();
  const COLORREF Text = SetTextColor(DC, RGB(0, 0, 0));
  const COLORREF Back = SetBkColor(DC, RGB(255, 255, 255));
  cxBitBlt(DC, ASourceDC, ADestRect, ASourceTopLeft, SRCCOPY);
  SetTextColor(DC, Text);
  SetBkColor(DC, Back);
}

// Copies ASource into ADest; a 32-bit library bitmap keeps its format.
void CopyInto(TBitmap* ADest, TBitmap* ASource) {
  if (dynamic_cast<TcxBitmap32*>(ADest)) {
    ADest->SetSize(ASource->Width(), ASource->Height());
    CopyPixels(ADest, ASource->Canvas()->Handle(), TRect{0, 0, ASource->Width(), ASource->Height()}, cxNullPoint);
    ADest->Changed(ADest);
  } else
    ADest->Assign(ASource);
}

// The part of a list bitmap at ARect, read from a copy (the list keeps its
// own bitmaps selected).
void CopyListPart(HBITMAP ASource, const RECT& ARect, TBitmap* ADest) {
  TOwned<TBitmap> Copy(New<TBitmap>());
  Copy->SetHandle(cxCopyImage(ASource));
  const Integer W = ARect.right - ARect.left, H = ARect.bottom - ARect.top;
  if (!dynamic_cast<TcxBitmap32*>(ADest)) ADest->SetPixelFormat(Copy->PixelFormat());
  ADest->SetSize(W, H);
  CopyPixels(ADest, Copy->Canvas()->Handle(), TRect{0, 0, W, H}, TPoint{ARect.left, ARect.top});
  ADest->SetModified(true);
}

COLORREF ListMaskColor(TBitmap* AImage, TColor AMaskColor) {
  if (AMaskColor != clDefault) return COLORREF(ColorToRGB(AMaskColor));
  // The bottom-left pixel.
  return GetPixel(AImage->Canvas()->Handle(), 0, AImage->Height() - 1);
}

constexpr Cardinal ADrawingStyles[] = {ILD_FOCUS, ILD_SELECTED, ILD_NORMAL, ILD_TRANSPARENT};
constexpr Cardinal AImageTypes[] = {0, ILD_MASK};
constexpr UINT AFlagMap[] = {LR_DEFAULTCOLOR, LR_DEFAULTSIZE, LR_LOADFROMFILE, LR_LOADMAP3DCOLORS,
                             LR_LOADTRANSPARENT, LR_MONOCHROME};

}  // namespace

// ---------------------------------------------------------------------------
// Module helpers.

Cardinal GetImageListStyle(TDrawingStyle ADrawingStyle, TImageType AImageType) {
  return ADrawingStyles[ADrawingStyle] | AImageTypes[AImageType];
}

Integer GetImageCount(TBitmap* ABitmap, Integer AWidth, Integer AHeight) {
  if (AWidth <= 0 || AHeight <= 0 || ABitmap->Width() % AWidth != 0 || ABitmap->Height() % AHeight != 0) return 1;
  return (ABitmap->Width() / AWidth) * (ABitmap->Height() / AHeight);
}

bool IsImageListsEqual(TCustomImageList* AImages1, TCustomImageList* AImages2) {
  const Integer N1 = AImages1 ? AImages1->Count() : 0;
  const Integer N2 = AImages2 ? AImages2->Count() : 0;
  if (N1 != N2) return false;
  if (N1 == 0) return true;
  TOwned<TMemoryStream> S1(New<TMemoryStream>()), S2(New<TMemoryStream>());
  AImages1->WriteData(S1.get());
  AImages2->WriteData(S2.get());
  return S1->Size() == S2->Size() && std::memcmp(S1->Memory(), S2->Memory(), size_t(S1->Size())) == 0;
}

void cxSetImageList(TCustomImageList* AValue, TCustomImageList*& AFieldValue, TChangeLink* AChangeLink,
                    TComponent* ANotifyComponent) {
  if (AValue == AFieldValue) return;
  if (AFieldValue) {
    if (ANotifyComponent) AFieldValue->RemoveFreeNotification(ANotifyComponent);
    if (AChangeLink) AFieldValue->UnRegisterChanges(AChangeLink);
  }
  AFieldValue = AValue;
  if (AValue) {
    if (AChangeLink) AValue->RegisterChanges(AChangeLink);
    if (ANotifyComponent) AValue->FreeNotification(ANotifyComponent);
  }
  if (AChangeLink) AChangeLink->Change();
}

// ---------------------------------------------------------------------------
// TcxImageInfo.

void TcxImageInfo::Create() {
  inherited::Create();
  FImage = New<TcxBitmap>();
  FMask = New<TcxBitmap>();
  FInternalMask = New<TcxBitmap>();
  FMaskColor = clNone;
}

void TcxImageInfo::Destroy() {
  FreeAndNil(FInternalMask);
  FreeAndNil(FMask);
  FreeAndNil(FImage);
  inherited::Destroy();
}

void TcxImageInfo::Assign(TPersistent* Source) {
  if (auto* Info = dynamic_cast<TcxImageInfo*>(Source)) {
    SetImage(Info->FImage);
    SetMask(Info->FMask);
    FMaskColor = Info->FMaskColor;
  } else
    inherited::Assign(Source);
}

void TcxImageInfo::SetImage(TBitmap* Value) {
  if (Value && Value != FImage) FImage->Assign(Value);
  FImage->Handle();
}

void TcxImageInfo::SetMask(TBitmap* Value) {
  if (Value && Value != FMask) FMask->Assign(Value);
  FMask->Handle();
}

void TcxImageInfo::Dormant() {
  if (!FImage->Empty()) FImage->Dormant();
  if (!FMask->Empty()) FMask->Dormant();
}

// ---------------------------------------------------------------------------
// TcxImageInfoItem.

void TcxImageInfoItem::Create(TCollection* ACollection) {
  FImageInfo = New<TcxImageInfo>();
  inherited::Create(ACollection);
  if (auto* C = dynamic_cast<TcxImageInfoCollection*>(ACollection)) SetCompressData(C->CompressData());
}

void TcxImageInfoItem::Create(TCollection* ACollection, TBitmap* AImage, TBitmap* AMask, TColor AMaskColor) {
  Create(ACollection);
  FImageInfo->SetImage(AImage);
  FImageInfo->SetMask(AMask);
  FImageInfo->SetMaskColor(AMaskColor);
}

void TcxImageInfoItem::Destroy() {
  inherited::Destroy();
  FreeAndNil(FImageInfo);
}

void TcxImageInfoItem::Assign(TPersistent* Source) {
  if (auto* Item = dynamic_cast<TcxImageInfoItem*>(Source))
    FImageInfo->Assign(Item->FImageInfo);
  else
    inherited::Assign(Source);
}

bool TcxImageInfoItem::CompressData() const { return Image()->CompressData() && Mask()->CompressData(); }

void TcxImageInfoItem::SetCompressData(bool Value) {
  Image()->SetCompressData(Value);
  Mask()->SetCompressData(Value);
}

void TcxImageInfoItem::Published(TPropertyTable& P) {
  P.Property(u"Image", &TcxImageInfoItem::Image, &TcxImageInfoItem::SetImage);
  P.Property(u"Mask", &TcxImageInfoItem::Mask, &TcxImageInfoItem::SetMask);
  P.Property(u"MaskColor", &TcxImageInfoItem::MaskColor, &TcxImageInfoItem::SetMaskColor)
      .SetDefault(clNone)
      .SetIdents(ColorIdents());
}

// ---------------------------------------------------------------------------
// TcxImageInfoCollection.

void TcxImageInfoCollection::Create(TcxImageList* AImageList) {
  inherited::Create(ClassOf<TcxImageInfoItem>());
  FImageList = AImageList;
}

TcxImageInfoItem* TcxImageInfoCollection::Add(TBitmap* AImage, TBitmap* AMask, TColor AMaskColor) {
  return New<TcxImageInfoItem>(static_cast<TCollection*>(this), AImage, AMask, AMaskColor);
}

void TcxImageInfoCollection::Move(Integer ACurrentIndex, Integer ANewIndex) {
  Items(ACurrentIndex)->SetIndex(ANewIndex);
}

void TcxImageInfoCollection::Delete(Integer AIndex) {
  if (AIndex == -1)
    Clear();
  else
    inherited::Delete(AIndex);
}

void TcxImageInfoCollection::SetCompressData(bool Value) {
  if (Value == FCompressData) return;
  FCompressData = Value;
  for (Integer I = 0; I < Count(); ++I) Item(I)->SetCompressData(Value);
}

TPersistent* TcxImageInfoCollection::GetOwner() { return FImageList; }

// ---------------------------------------------------------------------------
// TcxImageList: life and updates.

void TcxImageList::Initialize() {
  inherited::Initialize();
  // Construction tells nobody.
  BeginUpdate();
  FImages = New<TcxImageInfoCollection>(this);
  FAlphaBlending = true;
  SetColorDepth(cd32Bit);
  CancelUpdate();
}

void TcxImageList::Destroy() {
  FreeAndNil(FImages);
  inherited::Destroy();
}

void TcxImageList::BeginUpdate() { ++FLockCount; }

void TcxImageList::CancelUpdate() {
  if (FLockCount > 0) --FLockCount;
}

void TcxImageList::EndUpdate(bool AForceUpdate) {
  if (FLockCount > 0 && --FLockCount == 0 && AForceUpdate) Change();
}

template <class F>
void TcxImageList::WithUpdate(F&& AWork) {
  BeginUpdate();
  try {
    AWork();
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TcxImageList::Change() {
  const TComponentState State = ComponentState();
  if (ChangeLocked() || !FImages || State.Contains(csLoading) || State.Contains(csReading) ||
      State.Contains(csDestroying))
    return;
  // Images added or removed behind the collection's back: it is rebuilt
  // from the platform list, which tells nobody.
  if (inherited::Count() != FImages->Count())
    SynchronizeImageInfo();
  else
    inherited::Change();
}

void TcxImageList::SynchronizeImageInfo() {
  FImages->BeginUpdate();
  try {
    FImages->Clear();
    if (HandleAllocated()) {
      const Integer N = inherited::Count();
      for (Integer I = 0; I < N; ++I) {
        TOwned<TcxBitmap32> Image(New<TcxBitmap32>(Width(), Height()));
        TOwned<TcxBitmap> Mask(New<TcxBitmap>(Width(), Height(), pf1bit));
        GetImageInfo(inherited::Handle(), I, Image.get(), Mask.get());
        FImages->Add(Image.get(), Mask.get(), clNone)->ImageInfo()->Dormant();
      }
    }
  } catch (...) {
    FImages->EndUpdate();
    throw;
  }
  FImages->EndUpdate();
}

void TcxImageList::SynchronizeHandle() {
  WithUpdate([&] {
    FSynchronization = true;
    try {
      if (HandleAllocated()) ImageList_RemoveAll(inherited::Handle());
      for (Integer I = 0; I < FImages->Count();) {
        TcxImageInfo* Info = FImages->Item(I)->ImageInfo();
        if (AddImageInfo(Info) < 0)
          FImages->Delete(I);
        else {
          Info->Dormant();
          ++I;
        }
      }
    } catch (...) {
      FSynchronization = false;
      throw;
    }
    FSynchronization = false;
  });
}

void TcxImageList::AddToInternalCollection(TBitmap* AImage, TBitmap* AMask, TColor AMaskColor, Integer AFirst,
                                           Integer AAdded) {
  const Integer W = Width(), H = Height();
  const Integer IW = AImage->Width(), IH = AImage->Height();
  if (AAdded != GetImageCount(AImage, W, H)) {
    // The platform list cut a bitmap that is no multiple of the image size
    // its own way: the items are its images, so both stay in step.
    for (Integer I = AFirst; I < AFirst + AAdded; ++I) {
      TOwned<TcxBitmap32> Image(New<TcxBitmap32>(W, H));
      TOwned<TcxBitmap> Mask(New<TcxBitmap>(W, H, pf1bit));
      GetImageInfo(inherited::Handle(), I, Image.get(), Mask.get());
      FImages->Add(Image.get(), Mask.get(), AMaskColor)->ImageInfo()->Dormant();
    }
  } else if (IW % W == 0 && IH % H == 0 && (IW > W || IH > H)) {
    for (Integer Y = 0; Y < IH; Y += H)
      for (Integer X = 0; X < IW; X += W) {
        TOwned<TcxBitmap> Tile(New<TcxBitmap>(W, H, AImage->PixelFormat()));
        Tile->CopyBitmap(AImage, Tile->ClientRect(), TPoint{X, Y});
        TOwned<TcxBitmap> MaskTile;
        if (AMask) {
          MaskTile.reset(New<TcxBitmap>(W, H, AMask->PixelFormat()));
          MaskTile->CopyBitmap(AMask, MaskTile->ClientRect(), TPoint{X, Y});
        }
        FImages->Add(Tile.get(), MaskTile.get(), AMaskColor)->ImageInfo()->Dormant();
      }
  } else
    FImages->Add(AImage, AMask, AMaskColor)->ImageInfo()->Dormant();
}

// ---------------------------------------------------------------------------
// Adding and editing.

Integer TcxImageList::Add(TBitmap* AImage, TBitmap* AMask) {
  Integer Result = -1;
  WithUpdate([&] {
    TOwned<TBitmap> Opaque;
    TBitmap* Mask = AMask;
    if (!Mask) {
      // All zero: every pixel opaque.
      Opaque.reset(cxCreateBitmap(AImage->Width(), AImage->Height(), pf1bit));
      cxClearBitmap(Opaque.get());
      Mask = Opaque.get();
    }
    const Integer Before = inherited::Count();
    Result = inherited::Add(AImage, Mask);
    if (!FSynchronization && Result != -1)
      AddToInternalCollection(AImage, AMask, clNone, Before, inherited::Count() - Before);
    Change();
  });
  return Result;
}

Integer TcxImageList::AddMasked(TBitmap* AImage, TColor AMaskColor) {
  if (AMaskColor == clNone) return Add(AImage, nullptr);
  Integer Result = -1;
  WithUpdate([&] {
    TOwned<TBitmap> Clone(cxCloneBitmap(AImage));
    const Integer Before = inherited::Count();
    Result = ImageList_AddMasked(inherited::Handle(), Clone->Handle(), ListMaskColor(AImage, AMaskColor));
    if (Result >= inherited::Count()) Result = -1;
    if (!FSynchronization && Result != -1)
      AddToInternalCollection(AImage, nullptr, AMaskColor, Before, inherited::Count() - Before);
    Change();
  });
  return Result;
}

Integer TcxImageList::AddIcon(TIcon* AIcon) {
  Integer Result = -1;
  WithUpdate([&] {
    Result = inherited::AddIcon(AIcon);
    if (!FSynchronization && Result != -1) {
      TOwned<TcxBitmap32> Image(New<TcxBitmap32>(Width(), Height()));
      TOwned<TcxBitmap> Mask(New<TcxBitmap>(Width(), Height(), pf1bit));
      GetImageInfo(inherited::Handle(), Result, Image.get(), Mask.get());
      FImages->Add(Image.get(), Mask.get(), clNone)->ImageInfo()->Dormant();
    }
    Change();
  });
  return Result;
}

Integer TcxImageList::AddBitmap(TBitmap* AImage, TBitmap* AMask, TColor AMaskColor, bool AStretch, bool ASmooth) {
  TOwned<TcxBitmap32> Image, Mask;
  TBitmap* UsedImage = AImage;
  TBitmap* UsedMask = AMask;
  if (AImage->Width() != Width() || AImage->Height() != Height()) {
    const bool Smooth = AStretch && ASmooth && AImage->PixelFormat() == pf32bit;
    Image.reset(New<TcxBitmap32>(AImage->Width(), AImage->Height()));
    Image->CopyBitmap(AImage);
    Image->Resize(Width(), Height(), AStretch, Smooth, AMaskColor);
    UsedImage = Image.get();
  }
  if (AMask && (AMask->Width() != Width() || AMask->Height() != Height())) {
    Mask.reset(New<TcxBitmap32>(AMask->Width(), AMask->Height()));
    Mask->CopyBitmap(AMask);
    Mask->Resize(Width(), Height(), AStretch, false, clNone);
    UsedMask = Mask.get();
  }
  return UsedMask ? Add(UsedImage, UsedMask) : AddMasked(UsedImage, AMaskColor);
}

Integer TcxImageList::AddImage(TCustomImageList* AValue, Integer AIndex) {
  if (!AValue || AIndex >= AValue->Count()) return -1;
  const Integer Result = inherited::Count();
  CopyImages(AValue, AIndex, AIndex);
  return Result;
}

void TcxImageList::AddImages(TCustomImageList* AImages) {
  if (AImages) CopyImages(AImages, 0, -1);
}

void TcxImageList::CopyImages(TCustomImageList* AImages, Integer AStartIndex, Integer AEndIndex) {
  if (!AImages) return;
  WithUpdate([&] {
    if (auto* List = dynamic_cast<TcxImageList*>(AImages)) {
      // Fixed before adding, so that copying from itself copies each image once.
      const Integer Last = List->FImages->Count() - 1;
      const Integer Finish = AEndIndex == -1 || AEndIndex > Last ? Last : AEndIndex;
      for (Integer I = std::max(AStartIndex, 0); I <= Finish; ++I) AddImageInfo(List->FImages->Item(I)->ImageInfo());
    } else {
      TOwned<TcxImageList> Temp(New<TcxImageList>(static_cast<TComponent*>(nullptr)));
      Temp->Assign(AImages);
      CopyImages(Temp.get(), AStartIndex, AEndIndex);
    }
  });
}

Integer TcxImageList::AddImageInfo(TcxImageInfo* AImageInfo) {
  if (!AImageInfo->Mask()->Empty()) return Add(AImageInfo->Image(), AImageInfo->Mask());
  return AddMasked(AImageInfo->Image(), AImageInfo->MaskColor());
}

template <class F>
void TcxImageList::InsertAdded(Integer AIndex, F&& AAdd) {
  if (AIndex < 0 || AIndex > inherited::Count()) return;
  WithUpdate([&] {
    const Integer Before = inherited::Count();
    if (AAdd() < 0) return;
    // As many as the add produced: the platform list cuts any bitmap wider
    // than the image size.
    const Integer Added = inherited::Count() - Before;
    for (Integer I = 0; I < Added; ++I) Move(Before + I, AIndex + I);
  });
}

void TcxImageList::Insert(Integer AIndex, TBitmap* AImage, TBitmap* AMask) {
  InsertAdded(AIndex, [&] { return Add(AImage, AMask); });
}

void TcxImageList::InsertMasked(Integer AIndex, TBitmap* AImage, TColor AMaskColor) {
  InsertAdded(AIndex, [&] { return AddMasked(AImage, AMaskColor); });
}

void TcxImageList::InsertIcon(Integer AIndex, TIcon* AIcon) {
  InsertAdded(AIndex, [&] { return AddIcon(AIcon); });
}

void TcxImageList::Replace(Integer AIndex, TBitmap* AImage, TBitmap* AMask) {
  WithUpdate([&] {
    Delete(AIndex);
    Insert(AIndex, AImage, AMask);
  });
}

void TcxImageList::ReplaceMasked(Integer AIndex, TBitmap* AImage, TColor AMaskColor) {
  WithUpdate([&] {
    Delete(AIndex);
    InsertMasked(AIndex, AImage, AMaskColor);
  });
}

void TcxImageList::ReplaceIcon(Integer AIndex, TIcon* AIcon) {
  WithUpdate([&] {
    Delete(AIndex);
    InsertIcon(AIndex, AIcon);
  });
}

// Through the framework's rebuild of the platform list: the platform's swap
// and copy calls leave images broken under Wine (its swap writes the mask
// over the image; a copy leaves each place's kind of transparency, alpha or
// mask, with the place), so a moved image would draw blank.
void TcxImageList::Move(Integer ACurIndex, Integer ANewIndex) {
  if (ACurIndex == ANewIndex) return;
  WithUpdate([&] {
    inherited::Move(ACurIndex, ANewIndex);
    FImages->Move(ACurIndex, ANewIndex);
    Change();
  });
}

void TcxImageList::Delete(Integer AIndex) {
  WithUpdate([&] {
    inherited::Delete(AIndex);
    FImages->Delete(AIndex);
    Change();
  });
}

void TcxImageList::SetSize(Integer AWidth, Integer AHeight) {
  AWidth = std::max(AWidth, 1);
  AHeight = std::max(AHeight, 1);
  if (AWidth == Width() && AHeight == Height()) return;
  WithUpdate([&] {
    Clear();
    inherited::SetSize(AWidth, AHeight);
  });
}

void TcxImageList::Assign(TPersistent* Source) {
  auto* List = dynamic_cast<TCustomImageList*>(Source);
  if (!List) {
    inherited::Assign(Source);
    return;
  }
  // From itself: already equal.
  if (List == this) return;
  WithUpdate([&] {
    inherited::Assign(Source);
    if (auto* Library = dynamic_cast<TcxImageList*>(List)) {
      Clear();
      CopyImages(Library);
    } else
      // The framework copied the platform images: the infos follow them.
      SynchronizeImageInfo();
  });
}

void TcxImageList::SetHandle(HIMAGELIST Value) {
  if (!Value || (HandleAllocated() && Value == inherited::Handle())) return;
  TOwned<TImageList> Temp(New<TImageList>(static_cast<TComponent*>(nullptr)));
  Temp->SetHandle(Value);
  Assign(Temp.get());
}

bool TcxImageList::LoadImage(HINSTANCE AInstance, const String& AResourceName, TColor AMaskColor, Integer AWidth,
                             TLoadResources AFlags) {
  COLORREF Mask;
  if (AMaskColor == clNone)
    Mask = CLR_NONE;
  else if (AMaskColor == clDefault)
    Mask = CLR_DEFAULT;
  else
    Mask = COLORREF(ColorToRGB(AMaskColor));
  UINT Flags = LR_CREATEDIBSECTION;
  for (Integer I = 0; I <= Integer(lrMonoChrome); ++I)
    if (AFlags.Contains(TLoadResource(I))) Flags |= AFlagMap[I];
  HIMAGELIST Loaded = ImageList_LoadImageW(AInstance, reinterpret_cast<LPCWSTR>(AResourceName.c_str()), AWidth,
                                           AllocBy(), Mask, IMAGE_BITMAP, Flags);
  if (!Loaded) return false;
  TOwned<TImageList> Temp(New<TImageList>(static_cast<TComponent*>(nullptr)));
  Temp->SetHandle(Loaded);
  CopyImages(Temp.get());
  return true;
}

// The framework's loaders replace the platform images; the collection follows.
#define CX_LOADER(CALL)        \
  bool Result = false;         \
  WithUpdate([&] {             \
    Result = inherited::CALL;  \
    SynchronizeImageInfo();    \
  });                          \
  return Result;

bool TcxImageList::FileLoad(TResType AResType, const String& AName, TColor AMaskColor) {
  CX_LOADER(FileLoad(AResType, AName, AMaskColor))
}

bool TcxImageList::GetResource(TResType AResType, const String& AName, Integer AWidth, TLoadResources ALoadFlags,
                               TColor AMaskColor) {
  CX_LOADER(GetResource(AResType, AName, AWidth, ALoadFlags, AMaskColor))
}

bool TcxImageList::GetInstRes(NativeUInt AInstance, TResType AResType, const String& AName, Integer AWidth,
                              TLoadResources ALoadFlags, TColor AMaskColor) {
  CX_LOADER(GetInstRes(AInstance, AResType, AName, AWidth, ALoadFlags, AMaskColor))
}

bool TcxImageList::GetInstRes(NativeUInt AInstance, TResType AResType, Integer AResID, Integer AWidth,
                              TLoadResources ALoadFlags, TColor AMaskColor) {
  CX_LOADER(GetInstRes(AInstance, AResType, AResID, AWidth, ALoadFlags, AMaskColor))
}

bool TcxImageList::ResourceLoad(TResType AResType, const String& AName, TColor AMaskColor) {
  CX_LOADER(ResourceLoad(AResType, AName, AMaskColor))
}

bool TcxImageList::ResInstLoad(NativeUInt AInstance, TResType AResType, const String& AName, TColor AMaskColor) {
  CX_LOADER(ResInstLoad(AInstance, AResType, AName, AMaskColor))
}

#undef CX_LOADER

bool TcxImageList::CompressData() const { return FImages->CompressData(); }

void TcxImageList::SetCompressData(bool Value) { FImages->SetCompressData(Value); }

// ---------------------------------------------------------------------------
// Reading images back.

void TcxImageList::GetImageInfo(Integer AIndex, TBitmap* AImage, TBitmap* AMask) {
  if (AIndex < 0 || AIndex >= FImages->Count()) return;
  TcxImageInfo* Info = FImages->Item(AIndex)->ImageInfo();
  if (Info->Image()->PixelFormat() == pf32bit || IsWin9X) {
    if (AImage) CopyInto(AImage, Info->Image());
    if (AMask) {
      if (!Info->Mask()->Empty())
        CopyInto(AMask, Info->Mask());
      else {
        if (Info->InternalMask()->Empty()) GetImageInfo(inherited::Handle(), AIndex, nullptr, Info->InternalMask());
        CopyInto(AMask, Info->InternalMask());
      }
    }
  } else
    GetImageInfo(inherited::Handle(), AIndex, AImage, AMask);
  Info->Image()->Dormant();
}

void TcxImageList::GetImageInfo(TCustomImageList* AImages, Integer AIndex, TBitmap* AImage, TBitmap* AMask) {
  if (auto* List = dynamic_cast<TcxImageList*>(AImages))
    List->GetImageInfo(AIndex, AImage, AMask);
  else if (AImages)
    GetImageInfo(AImages->Handle(), AIndex, AImage, AMask);
}

void TcxImageList::GetImageInfo(HIMAGELIST AHandle, Integer AIndex, TBitmap* AImage, TBitmap* AMask) {
  IMAGEINFO Info{};
  if (!AHandle || !ImageList_GetImageInfo(AHandle, AIndex == -1 ? 0 : AIndex, &Info)) return;
  if (AIndex == -1) {
    if (AImage) AImage->SetHandle(cxCopyImage(Info.hbmImage));
    if (AMask) {
      if (Info.hbmMask)
        AMask->SetHandle(cxCopyImage(Info.hbmMask));
      else
        cxClearBitmap(AMask);
    }
    return;
  }
  if (AImage) CopyListPart(Info.hbmImage, Info.rcImage, AImage);
  if (AMask) {
    if (Info.hbmMask)
      CopyListPart(Info.hbmMask, Info.rcImage, AMask);
    else
      cxClearBitmap(AMask);
  }
}

Integer TcxImageList::GetPixelFormat(HIMAGELIST AHandle) {
  IMAGEINFO Info{};
  BITMAP Data{};
  if (!AHandle || !ImageList_GetImageInfo(AHandle, 0, &Info) || !GetObjectW(Info.hbmImage, sizeof(Data), &Data))
    return 0;
  return Data.bmBitsPixel;
}

// ---------------------------------------------------------------------------
// Drawing.

void TcxImageList::Draw(TCanvas* ACanvas, const TRect& ARect, Integer AIndex, bool AStretch, bool ASmoothResize,
                        bool AEnabled) {
  DoDrawEx(AIndex, ACanvas, ARect, GetImageListStyle(DrawingStyle(), ImageType()), AStretch, ASmoothResize,
           AEnabled);
}

void TcxImageList::DoDraw(Integer Index, TCanvas* Canvas, Integer X, Integer Y, Cardinal Style, bool Enabled) {
  DoDrawEx(Index, Canvas, cxRectBounds(X, Y, Width(), Height()), Style, false, false, Enabled);
}

void TcxImageList::DoDrawEx(Integer AIndex, TCanvas* ACanvas, const TRect& ARect, Cardinal AStyle, bool AStretch,
                            bool ASmoothResize, bool AEnabled) {
  if (cxRectWidth(ARect) == Width() && cxRectHeight(ARect) == Height()) AStretch = false;
  const TRect R = AStretch ? ARect : cxRectCenter(ARect, Width(), Height());
  const TcxImageDrawMode Mode = AEnabled ? idmNormal : idmDisabled;
  if (FAlphaBlending)
    cxDrawImage(ACanvas->Handle(), R, ARect, nullptr, this, AIndex, Mode, ASmoothResize, nullptr, clNone, true);
  else if (AStretch) {
    // The framework's drawing at the image size, then stretched; it is
    // already disabled when it has to be.
    TOwned<TcxAlphaBitmap> Image(New<TcxAlphaBitmap>(Width(), Height()));
    inherited::DoDraw(AIndex, Image->Canvas(), 0, 0, AStyle, AEnabled);
    cxDrawImage(ACanvas->Handle(), R, ARect, Image.get(), nullptr, -1, idmNormal, ASmoothResize, nullptr, clNone,
                true);
  } else
    inherited::DoDraw(AIndex, ACanvas, R.Left, R.Top, AStyle, AEnabled);
}

void TcxImageList::DrawOverlay(TCanvas* Canvas, Integer X, Integer Y, Integer ImageIndex, Integer Overlay,
                               bool Enabled) {
  DrawOverlay(Canvas, X, Y, ImageIndex, Overlay, dsNormal, itImage, Enabled);
}

void TcxImageList::DrawOverlay(TCanvas* Canvas, Integer X, Integer Y, Integer ImageIndex, Integer Overlay,
                               TDrawingStyle ADrawingStyle, TImageType AImageType, bool Enabled) {
  if (!HandleAllocated()) return;
  DoDraw(ImageIndex, Canvas, X, Y, GetImageListStyle(ADrawingStyle, AImageType) | INDEXTOOVERLAYMASK(Overlay + 1),
         Enabled);
}

// ---------------------------------------------------------------------------
// Stored form.

void TcxImageList::DefineProperties(TFiler* Filer) {
  auto* Ancestor = dynamic_cast<TcxImageList*>(Filer->Ancestor());
  Filer->DefineProperty(
      u"FormatVersion", [this](TReader* R) { FFormatVersion = R->ReadInteger(); },
      [](TWriter* W) { W->WriteInteger(ADXILVersion); }, true);
  // Older forms hold the platform's own data; it is read, never written.
  if (dynamic_cast<TReader*>(Filer))
    Filer->DefineBinaryProperty(
        u"Bitmap",
        [this](TStream* S) {
          ReadData(S);
          SynchronizeImageInfo();
        },
        nullptr, false);
  Filer->DefineProperty(
      u"DesignInfo", [this](TReader* R) { SetDesignInfo(R->ReadInteger()); },
      [this](TWriter* W) { W->WriteInteger(DesignInfo()); }, !Ancestor || Ancestor->DesignInfo() != DesignInfo());
  Filer->DefineProperty(
      u"ImageInfo", [this](TReader* R) { ReadImageInfo(R); }, [this](TWriter* W) { WriteImageInfo(W); },
      Ancestor ? !IsImageListsEqual(Ancestor, this) : FImages->Count() > 0);
}

void TcxImageList::ReadImageInfo(TReader* AReader) {
  FImages->Clear();
  AReader->ReadCollection(FImages);
  SynchronizeHandle();
}

void TcxImageList::WriteImageInfo(TWriter* AWriter) { AWriter->WriteCollection(FImages); }

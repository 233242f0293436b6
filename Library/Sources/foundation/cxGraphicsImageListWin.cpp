// The library's image list: the platform list plus a collection of image
// infos in the same order, stored in form descriptions and drawn with alpha
// blending.
#include "cxGeometry.h"
#include "cxGraphicsWin.h"
#include "BmpFormat.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Rows of a bitmap read as a bottom-up DIB of the bitmap's own format (its
// colour table or masks with it).
struct TDibRows {
  // Header and colour table lie next to each other, so the address of Info can be passed to GDI as
  // a BITMAPINFO. The table has room for the 256 colours of an 8-bit bitmap; for BI_BITFIELDS its
  // first three entries hold the colour masks instead.
  struct {
    BITMAPINFOHEADER Header;
    RGBQUAD Colors[256];
  } Info{};
  std::vector<Byte> Bits;
  TPixelFormat Format() const {
    switch (Info.Header.biBitCount) {
      case 1: return pf1bit;
      case 4: return pf4bit;
      case 8: return pf8bit;
      case 16: {
        Cardinal Green = 0;
        if (Info.Header.biCompression == BI_BITFIELDS) std::memcpy(&Green, &Info.Colors[1], sizeof(Green));
        return Green == 0x07E0 ? pf16bit : pf15bit;
      }
      case 24: return pf24bit;
      default: return pf32bit;
    }
  }
};

// The rows ATop..ABottom of ASource, read by GetDIBits through ADC: the
// bitmap needs no DC of its own (a list keeps its bitmaps selected in its
// own), and only those rows are read, so one image of a list costs the same
// however many the list holds.
bool ReadRows(HDC ADC, HBITMAP ASource, Integer ATop, Integer ABottom, TDibRows& ARows) {
  DIBSECTION Section{};
  // The size GetObject returns tells the kinds apart: a full DIBSECTION for a DIB section, only a
  // BITMAP for a device-dependent one, 0 for no bitmap at all.
  const int Size = ASource ? GetObjectW(ASource, sizeof(Section), &Section) : 0;
  if (Size < int(sizeof(BITMAP))) return false;
  const BITMAP& Data = Section.dsBm;
  // The range is cut to the rows the bitmap has, so fewer rows than asked for may come back.
  // Callers take the real number from biHeight.
  ATop = std::max(ATop, Integer(0));
  ABottom = std::min(ABottom, Integer(Data.bmHeight));
  if (ABottom <= ATop) return false;
  BITMAPINFOHEADER& H = ARows.Info.Header;
  H.biSize = sizeof(BITMAPINFOHEADER);
  H.biWidth = Data.bmWidth;
  H.biHeight = Data.bmHeight;  // bottom-up: scan 0 is the last row
  H.biPlanes = 1;
  H.biBitCount = Data.bmBitsPixel;
  H.biCompression = BI_RGB;
  // A 16-bit DIB marked BI_RGB means 5-5-5, so a bitmap with masks of its own must name them here,
  // or its rows would be converted on reading.
  if (Size == int(sizeof(DIBSECTION)) && Section.dsBmih.biCompression == BI_BITFIELDS) {
    H.biCompression = BI_BITFIELDS;
    std::memcpy(ARows.Info.Colors, Section.dsBitfields, sizeof(Section.dsBitfields));
  }
  const Integer Lines = ABottom - ATop;
  // Each row is padded to a multiple of four bytes: 10 pixels of 24 bits are 240 bits, (240 + 31)
  // / 32 = 8 words, so 32 bytes rather than 30.
  ARows.Bits.assign(size_t((Data.bmWidth * Data.bmBitsPixel + 31) / 32) * 4 * size_t(Lines), 0);
  // The start scan counts from the bottom. For rows 16..32 of a bitmap 64 high it is 64 - 32 = 32,
  // which is row 31, the last one wanted, and 16 scans go up from there.
  const int Read = GetDIBits(ADC, ASource, UINT(Data.bmHeight - ABottom), UINT(Lines), ARows.Bits.data(),
                             reinterpret_cast<BITMAPINFO*>(&ARows.Info), DIB_RGB_COLORS);
  // From here on the header describes the rows read and no longer the whole bitmap, so it can be
  // handed on together with Bits. A zero biSizeImage lets GDI work out the size from the new
  // height.
  H.biHeight = Lines;
  H.biSizeImage = 0;
  // A partial read counts as a failure; by then ARows has already been changed.
  return Read == Lines;
}

// The columns ALeft..ALeft + AWidth of the rows as a DIB section of their
// format: a new bitmap made without a DC.
HBITMAP CropRows(TDibRows& ARows, Integer ALeft, Integer AWidth) {
  const Integer Bpp = ARows.Info.Header.biBitCount, Lines = ARows.Info.Header.biHeight;
  const Integer FromWidth = ARows.Info.Header.biWidth;
  // Taken from the old width, before the header is given the new one below.
  const size_t FromStride = size_t((FromWidth * Bpp + 31) / 32) * 4;
  // Only what the rows hold; the rest stays zero.
  const Integer Count = std::max(std::min(AWidth, FromWidth - ALeft), Integer(0));
  const size_t ToStride = size_t((AWidth * Bpp + 31) / 32) * 4;
  // The header now serves to create the result, so after this call it no longer fits ARows.Bits,
  // and the rows can't be cropped a second time.
  ARows.Info.Header.biWidth = AWidth;
  void* Bits = nullptr;
  HBITMAP Result =
      CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&ARows.Info), DIB_RGB_COLORS, &Bits, nullptr, 0);
  if (!Result) return nullptr;
  // Both sides are bottom-up with the same number of rows, so row Y goes to row Y without
  // flipping.
  for (Integer Y = 0; Y < Lines; ++Y) {
    const Byte* From = ARows.Bits.data() + size_t(Y) * FromStride;
    Byte* To = static_cast<Byte*>(Bits) + size_t(Y) * ToStride;
    if (Bpp >= 8)
      std::memcpy(To, From + size_t(ALeft) * size_t(Bpp / 8), size_t(Count) * size_t(Bpp / 8));
    else
      // 1 or 4 bits a pixel, the first pixel in the high bits.
      for (Integer X = 0; X < Count; ++X) {
        // With 1 bit a pixel, source pixel 10 is in byte 10 / 8 = 1, shifted right by 7 - 2 = 5.
        // With 4 bits, pixel 3 is in byte 1 with shift 0, the low half.
        const Integer Mask = (1 << Bpp) - 1, PerByte = 8 / Bpp;
        const Integer S = ALeft + X;
        const Integer V = From[S / PerByte] >> ((PerByte - 1 - S % PerByte) * Bpp) & Mask;
        // The value is OR-ed in because several pixels share a byte; this relies on the new
        // section starting out as zeros.
        To[X / PerByte] = Byte(To[X / PerByte] | V << ((PerByte - 1 - X % PerByte) * Bpp));
      }
  }
  return Result;
}

// ARect of ASource into ADest, sized to it: a 32-bit library bitmap keeps
// its format and is drawn on, any other becomes a bitmap of the source's
// format, made without a DC.
void CopyRect(TBitmap* ADest, HBITMAP ASource, const TRect& ARect) {
  TDibRows Rows;
  const Integer W = cxRectWidth(ARect);
  // GDI converts the rows to the destination's format while drawing them, so the destination need
  // not match the list's colour depth.
  if (dynamic_cast<TcxBitmap32*>(ADest)) {
    ADest->SetSize(W, cxRectHeight(ARect));
    const HDC DC = ADest->Canvas()->Handle();
    // On failure the destination already has its new size, but nothing is drawn on it.
    if (!ReadRows(DC, ASource, ARect.Top, ARect.Bottom, Rows)) return;
    const Integer H = Rows.Info.Header.biHeight;
    // The rows were cut out by ReadRows already, so only the left edge remains as a source offset.
    SetDIBitsToDevice(DC, 0, 0, DWORD(W), DWORD(H), ARect.Left, 0, 0, UINT(H), Rows.Bits.data(),
                      reinterpret_cast<BITMAPINFO*>(&Rows.Info), DIB_RGB_COLORS);
    return;
  }
  // A bare DC: a canvas would select its font, which costs more here.
  const HDC Screen = GetDC(nullptr);
  const bool Read = ReadRows(Screen, ASource, ARect.Top, ARect.Bottom, Rows);
  ReleaseDC(nullptr, Screen);
  HBITMAP Part = Read ? CropRows(Rows, ARect.Left, W) : nullptr;
  // When nothing could be read the destination still gets the requested size, so the caller finds
  // the dimensions it asked for.
  if (Part)
    ADest->SetHandle(Part);
  else
    ADest->SetSize(W, cxRectHeight(ARect));
}

// A dormant bitmap keeps its pixels as a bitmap file: read from there, it
// stays dormant and no handle is made for it.
bool CopyDormant(TcxBitmap32* ADest, TBitmap* ASource) {
  // A bitmap that has a handle, or has no pixels, is left to the caller, which then copies through
  // the handle.
  if (ASource->HandleAllocated() || ASource->Empty()) return false;
  TOwned<TMemoryStream> Data(New<TMemoryStream>());
  ASource->SaveToStream(Data.get());
  const nv::gfx::TDib Dib = nv::gfx::ReadBmp(static_cast<const Byte*>(Data->Memory()), size_t(Data->Size()));
  const TBytes Info = nv::gfx::MakeBitmapInfo(Dib);
  ADest->SetSize(Dib.Width, Dib.Height);
  SetDIBitsToDevice(ADest->Canvas()->Handle(), 0, 0, DWORD(Dib.Width), DWORD(Dib.Height), 0, 0, 0, UINT(Dib.Height),
                    Dib.Bits.data(), reinterpret_cast<const BITMAPINFO*>(Info.data()), DIB_RGB_COLORS);
  return true;
}

// Copies ASource into ADest; a 32-bit library bitmap keeps its format.
void CopyInto(TBitmap* ADest, TBitmap* ASource) {
  if (auto* Dest = dynamic_cast<TcxBitmap32*>(ADest)) {
    if (!CopyDormant(Dest, ASource))
      CopyRect(ADest, ASource->Handle(), TRect{0, 0, ASource->Width(), ASource->Height()});
    ADest->Changed(ADest);
  } else
    ADest->Assign(ASource);
}

// The part of a list bitmap at ARect.
void CopyListPart(HBITMAP ASource, const RECT& ARect, TBitmap* ADest) {
  CopyRect(ADest, ASource, TRect{ARect.left, ARect.top, ARect.right, ARect.bottom});
  ADest->SetModified(true);
}

// Turns the library's mask colour into a COLORREF for the platform list. clDefault takes the
// colour from the image itself: in an image 16 high, the pixel at 0, 15.
COLORREF ListMaskColor(TBitmap* AImage, TColor AMaskColor) {
  if (AMaskColor != clDefault) return COLORREF(ColorToRGB(AMaskColor));
  // The bottom-left pixel.
  return GetPixel(AImage->Canvas()->Handle(), 0, AImage->Height() - 1);
}

// Indexed by the ordinal of TDrawingStyle, so the entries must stay in the order in which that
// type declares its values. The same goes for AImageTypes and TImageType.
constexpr Cardinal ADrawingStyles[] = {ILD_FOCUS, ILD_SELECTED, ILD_NORMAL, ILD_TRANSPARENT};
constexpr Cardinal AImageTypes[] = {0, ILD_MASK};
// Indexed by the ordinal of TLoadResource; LoadImage walks it from 0 to lrMonoChrome, so a new
// value there needs an entry here.
constexpr UINT AFlagMap[] = {LR_DEFAULTCOLOR, LR_DEFAULTSIZE, LR_LOADFROMFILE, LR_LOADMAP3DCOLORS,
                             LR_LOADTRANSPARENT, LR_MONOCHROME};

}  // namespace

// ---------------------------------------------------------------------------
// Module helpers.

Cardinal GetImageListStyle(TDrawingStyle ADrawingStyle, TImageType AImageType) {
  return ADrawingStyles[ADrawingStyle] | AImageTypes[AImageType];
}

// A 64x32 bitmap in a 16x16 list holds 4 * 2 = 8 images. A 40x16 one is no multiple of the size
// and counts as 1, as does any bitmap when the image size isn't positive. AddToInternalCollection
// compares this with what the platform list really added.
Integer GetImageCount(TBitmap* ABitmap, Integer AWidth, Integer AHeight) {
  if (AWidth <= 0 || AHeight <= 0 || ABitmap->Width() % AWidth != 0 || ABitmap->Height() % AHeight != 0) return 1;
  return (ABitmap->Width() / AWidth) * (ABitmap->Height() / AHeight);
}

// A null list counts as an empty one, and two empty lists are equal whatever their image size.
// Otherwise both are written to memory and compared byte by byte, so the cost grows with the
// images held.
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

// Replaces a component's reference to an image list: it detaches from the old list while the field
// still points to it, then attaches to the new one. The link is told of the change even when the
// new list is null, but not when the value stays the same. Link and component may each be null.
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
  // A cache for TcxImageList::GetImageInfo: when an image has no mask of its own, the mask read
  // from the platform list is kept here, apart from FMask, so that FMask stays empty and the mask
  // colour still counts.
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

// A null Value leaves the present image in place. Handle is called for its effect, not its result:
// it makes the bitmap create its handle.
void TcxImageInfo::SetImage(TBitmap* Value) {
  if (Value && Value != FImage) FImage->Assign(Value);
  FImage->Handle();
}

void TcxImageInfo::SetMask(TBitmap* Value) {
  if (Value && Value != FMask) FMask->Assign(Value);
  FMask->Handle();
}

// Releases the GDI handles while keeping the pixels, so a long list doesn't hold two bitmap
// handles for each image. Any later use of Handle brings a handle back, which is why callers
// repeat this after reading.
void TcxImageInfo::Dormant() {
  if (!FImage->Empty()) FImage->Dormant();
  if (!FMask->Empty()) FMask->Dormant();
}

// ---------------------------------------------------------------------------
// TcxImageInfoItem.

void TcxImageInfoItem::Create(TCollection* ACollection) {
  // Made before the inherited call, because that call puts the item into the collection, where it
  // can be reached at once. Destroy keeps the reverse order.
  FImageInfo = New<TcxImageInfo>();
  inherited::Create(ACollection);
  // A new item takes over the collection's setting, so items added after SetCompressData match the
  // ones before.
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

// True only when both bitmaps are compressed.
bool TcxImageInfoItem::CompressData() const { return Image()->CompressData() && Mask()->CompressData(); }

void TcxImageInfoItem::SetCompressData(bool Value) {
  Image()->SetCompressData(Value);
  Mask()->SetCompressData(Value);
}

// These names are the ones found in stored forms, so renaming one would keep existing forms from
// loading.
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

// The item's constructor enters it into this collection, which then owns it; the result is only
// for the caller to go on working with. A null image or mask leaves that bitmap of the item empty.
TcxImageInfoItem* TcxImageInfoCollection::Add(TBitmap* AImage, TBitmap* AMask, TColor AMaskColor) {
  return New<TcxImageInfoItem>(static_cast<TCollection*>(this), AImage, AMask, AMaskColor);
}

void TcxImageInfoCollection::Move(Integer ACurrentIndex, Integer ANewIndex) {
  Items(ACurrentIndex)->SetIndex(ANewIndex);
}

// An index of -1 means all images, the same convention as ImageList_Remove has.
void TcxImageInfoCollection::Delete(Integer AIndex) {
  if (AIndex == -1)
    Clear();
  else
    inherited::Delete(AIndex);
}

// The value is kept for items still to come as well as passed to the present ones.
void TcxImageInfoCollection::SetCompressData(bool Value) {
  if (Value == FCompressData) return;
  FCompressData = Value;
  for (Integer I = 0; I < Count(); ++I) Item(I)->SetCompressData(Value);
}

// The list is the owner, which places the collection under it for streaming.
TPersistent* TcxImageInfoCollection::GetOwner() { return FImageList; }

// ---------------------------------------------------------------------------
// TcxImageList: life and updates.

void TcxImageList::Initialize() {
  inherited::Initialize();
  // Construction tells nobody.
  BeginUpdate();
  // Needed before anything asks for the collection: Change and the public methods work through it.
  FImages = New<TcxImageInfoCollection>(this);
  FAlphaBlending = true;
  SetColorDepth(cd32Bit);
  // Cancelled rather than ended, since EndUpdate could call Change.
  CancelUpdate();
}

void TcxImageList::Destroy() {
  // Set to null before the inherited destructor runs, so that a Change called from there stops at
  // its check of FImages.
  FreeAndNil(FImages);
  inherited::Destroy();
}

// Calls nest: with two open, the first EndUpdate only brings the count from 2 to 1, and the second
// one notifies. Each call needs its EndUpdate or CancelUpdate.
void TcxImageList::BeginUpdate() { ++FLockCount; }

void TcxImageList::CancelUpdate() {
  if (FLockCount > 0) --FLockCount;
}

// Only the call that brings the count to zero notifies, and only if AForceUpdate is set. A call
// without a matching BeginUpdate does nothing.
void TcxImageList::EndUpdate(bool AForceUpdate) {
  if (FLockCount > 0 && --FLockCount == 0 && AForceUpdate) Change();
}

template <class F>
void TcxImageList::WithUpdate(F&& AWork) {
  // The lock is released on an exception too; otherwise the list would stay silent for good. The
  // work may already have altered the images, so the failing path ends the update in the same way
  // as the normal one.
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
  // A change during a lock is dropped, not queued; the Change from the outermost EndUpdate stands
  // for all of them. While loading or being destroyed the list stays silent as well.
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

// Rebuilds the collection from the platform list, the opposite direction to SynchronizeHandle.
// Mask colours are lost on the way: each item gets the mask itself and clNone.
void TcxImageList::SynchronizeImageInfo() {
  FImages->BeginUpdate();
  try {
    FImages->Clear();
    // Without a handle there are no platform images, and asking for one would create the list just
    // to find it empty.
    if (HandleAllocated()) {
      const Integer N = inherited::Count();
      for (Integer I = 0; I < N; ++I) {
        TOwned<TcxBitmap32> Image(New<TcxBitmap32>(Width(), Height()));
        TOwned<TcxBitmap> Mask(New<TcxBitmap>(Width(), Height(), pf1bit));
        // The overload taking a handle is used on purpose: the one taking only an index reads from
        // the collection, which is being rebuilt here.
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

// Rebuilds the platform list from the collection, as after reading a stored form.
void TcxImageList::SynchronizeHandle() {
  WithUpdate([&] {
    // Keeps Add and AddMasked from storing the image again in the collection being walked; without
    // it the loop would add an item for each one it handles and never reach the end.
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
  // Stores what the platform list has just taken in. AFirst is the platform count before the add
  // and AAdded the number of images it gained, so the new ones are AFirst..AFirst + AAdded - 1.
  const Integer W = Width(), H = Height();
  const Integer IW = AImage->Width(), IH = AImage->Height();
  if (AAdded != GetImageCount(AImage, W, H)) {
    // The platform list cut a bitmap that is no multiple of the image size
    // its own way: the items are its images, so both stay in step.
    for (Integer I = AFirst; I < AFirst + AAdded; ++I) {
      // For example, a 40x16 bitmap in a 16x16 list counts as 1 image here; if the platform list
      // made 2 of it, those two are read back one by one.
      TOwned<TcxBitmap32> Image(New<TcxBitmap32>(W, H));
      TOwned<TcxBitmap> Mask(New<TcxBitmap>(W, H, pf1bit));
      GetImageInfo(inherited::Handle(), I, Image.get(), Mask.get());
      FImages->Add(Image.get(), Mask.get(), AMaskColor)->ImageInfo()->Dormant();
    }
  } else if (IW % W == 0 && IH % H == 0 && (IW > W || IH > H)) {
    // Row by row, left to right: a 32x32 bitmap in a 16x16 list gives the tiles at 0,0, 16,0, 0,16
    // and 16,16. The order decides the item indices, so it has to be that of the platform images.
    for (Integer Y = 0; Y < IH; Y += H)
      for (Integer X = 0; X < IW; X += W) {
        TOwned<TcxBitmap> Tile(New<TcxBitmap>(W, H, AImage->PixelFormat()));
        Tile->CopyBitmap(AImage, Tile->ClientRect(), TPoint{X, Y});
        // Stays null without a mask, so the item's mask stays empty and AddImageInfo later goes by
        // the mask colour.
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
    // The count is taken before the add, since one bitmap can yield several images.
    const Integer Before = inherited::Count();
    Result = inherited::Add(AImage, Mask);
    if (!FSynchronization && Result != -1)
      AddToInternalCollection(AImage, AMask, clNone, Before, inherited::Count() - Before);
    // Still locked at this point, so this call does nothing by itself; the notification comes when
    // the outermost update ends.
    Change();
  });
  return Result;
}

Integer TcxImageList::AddMasked(TBitmap* AImage, TColor AMaskColor) {
  // clNone means no transparent colour, so the image is added as fully opaque.
  if (AMaskColor == clNone) return Add(AImage, nullptr);
  Integer Result = -1;
  WithUpdate([&] {
    // The platform call works on a clone, so whatever it does to the bitmap, the caller's image
    // and the copy stored below keep their pixels.
    TOwned<TBitmap> Clone(cxCloneBitmap(AImage));
    const Integer Before = inherited::Count();
    Result = ImageList_AddMasked(inherited::Handle(), Clone->Handle(), ListMaskColor(AImage, AMaskColor));
    // An index past the end means that no image was really added.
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
    // An icon offers no bitmap to store, so image and mask are read back from the platform list at
    // the index it returned.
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

// Adds one image whatever the bitmap's size, as it is brought to the list's size first: a 48x48
// bitmap in a 16x16 list becomes one image, while Add would cut it into nine. The caller's bitmaps
// aren't changed.
Integer TcxImageList::AddBitmap(TBitmap* AImage, TBitmap* AMask, TColor AMaskColor, bool AStretch, bool ASmooth) {
  TOwned<TcxBitmap32> Image, Mask;
  TBitmap* UsedImage = AImage;
  TBitmap* UsedMask = AMask;
  if (AImage->Width() != Width() || AImage->Height() != Height()) {
    // Smoothing applies only when stretching a 32-bit image.
    const bool Smooth = AStretch && ASmooth && AImage->PixelFormat() == pf32bit;
    Image.reset(New<TcxBitmap32>(AImage->Width(), AImage->Height()));
    Image->CopyBitmap(AImage);
    Image->Resize(Width(), Height(), AStretch, Smooth, AMaskColor);
    UsedImage = Image.get();
  }
  if (AMask && (AMask->Width() != Width() || AMask->Height() != Height())) {
    Mask.reset(New<TcxBitmap32>(AMask->Width(), AMask->Height()));
    Mask->CopyBitmap(AMask);
    // The mask isn't smoothed, since blending would give values between masked and unmasked.
    Mask->Resize(Width(), Height(), AStretch, false, clNone);
    UsedMask = Mask.get();
  }
  // A mask takes precedence; AMaskColor makes pixels transparent only when there is none.
  return UsedMask ? Add(UsedImage, UsedMask) : AddMasked(UsedImage, AMaskColor);
}

Integer TcxImageList::AddImage(TCustomImageList* AValue, Integer AIndex) {
  if (!AValue || AIndex >= AValue->Count()) return -1;
  // New images go to the end, so the present count is the index the copied one will get.
  const Integer Result = inherited::Count();
  CopyImages(AValue, AIndex, AIndex);
  return Result;
}

void TcxImageList::AddImages(TCustomImageList* AImages) {
  // An end index of -1 stands for the last image.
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
      // Any other kind of list has no image infos. A temporary library list builds them in Assign,
      // and the nested call then takes the branch above.
      TOwned<TcxImageList> Temp(New<TcxImageList>(static_cast<TComponent*>(nullptr)));
      Temp->Assign(AImages);
      CopyImages(Temp.get(), AStartIndex, AEndIndex);
    }
  });
}

// The stored mask wins over the mask colour. With neither, AddMasked receives clNone and adds the
// image as opaque.
Integer TcxImageList::AddImageInfo(TcxImageInfo* AImageInfo) {
  if (!AImageInfo->Mask()->Empty()) return Add(AImageInfo->Image(), AImageInfo->Mask());
  return AddMasked(AImageInfo->Image(), AImageInfo->MaskColor());
}

template <class F>
void TcxImageList::InsertAdded(Integer AIndex, F&& AAdd) {
  // An index equal to the count is valid and simply appends.
  if (AIndex < 0 || AIndex > inherited::Count()) return;
  WithUpdate([&] {
    const Integer Before = inherited::Count();
    if (AAdd() < 0) return;
    // As many as the add produced: the platform list cuts any bitmap wider
    // than the image size.
    const Integer Added = inherited::Count() - Before;
    // With 5 images before, 2 added and index 1, the moves are 5 to 1 and then 6 to 2. The first
    // move shifts only images 1..4, so the second new one is still at 6, and the new images keep
    // their order.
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
  // One update around both steps, so listeners get one notification and don't see the list with
  // the image missing. The nested updates inside Delete and Insert only raise and lower the count.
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
  // Setting the present size keeps the images; any real change of size drops them all, because
  // they were cut to the old one.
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
    // From another library list the images are added anew from its infos, which carries over
    // stored pixels, masks and mask colours that the platform images alone don't show.
    if (auto* Library = dynamic_cast<TcxImageList*>(List)) {
      Clear();
      CopyImages(Library);
    } else
      // The framework copied the platform images: the infos follow them.
      SynchronizeImageInfo();
  });
}

void TcxImageList::SetHandle(HIMAGELIST Value) {
  // A null handle or the list's own one changes nothing.
  if (!Value || (HandleAllocated() && Value == inherited::Handle())) return;
  // The images are copied through a temporary framework list, and this list keeps its own handle.
  // As that list isn't a library one, Assign rebuilds the infos from the copied images.
  TOwned<TImageList> Temp(New<TImageList>(static_cast<TComponent*>(nullptr)));
  Temp->SetHandle(Value);
  Assign(Temp.get());
}

bool TcxImageList::LoadImage(HINSTANCE AInstance, const String& AResourceName, TColor AMaskColor, Integer AWidth,
                             TLoadResources AFlags) {
  COLORREF Mask;
  // clNone and clDefault are special values of the framework, not colours, so they are matched to
  // the platform's own special values before any conversion.
  if (AMaskColor == clNone)
    Mask = CLR_NONE;
  else if (AMaskColor == clDefault)
    Mask = CLR_DEFAULT;
  else
    Mask = COLORREF(ColorToRGB(AMaskColor));
  UINT Flags = LR_CREATEDIBSECTION;
  for (Integer I = 0; I <= Integer(lrMonoChrome); ++I)
    if (AFlags.Contains(TLoadResource(I))) Flags |= AFlagMap[I];
  // Only the width of one image is given; the height is that of the loaded bitmap.
  HIMAGELIST Loaded = ImageList_LoadImageW(AInstance, reinterpret_cast<LPCWSTR>(AResourceName.c_str()), AWidth,
                                           AllocBy(), Mask, IMAGE_BITMAP, Flags);
  if (!Loaded) return false;
  TOwned<TImageList> Temp(New<TImageList>(static_cast<TComponent*>(nullptr)));
  Temp->SetHandle(Loaded);
  // The loaded images are added behind the present ones, unlike the loaders below, which replace
  // them.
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

// The collection is rebuilt whether or not the load succeeds, so it matches the platform list in
// either case, and both steps together cause one notification. The other loaders work the same
// way.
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
  // Reads from the collection when the stored image is 32-bit, which keeps the alpha as it was
  // given; for other formats the platform list's copy is read. Either destination may be null, and
  // a bad index leaves both untouched.
  if (AIndex < 0 || AIndex >= FImages->Count()) return;
  TcxImageInfo* Info = FImages->Item(AIndex)->ImageInfo();
  if (Info->Image()->PixelFormat() == pf32bit || IsWin9X) {
    if (AImage) CopyInto(AImage, Info->Image());
    if (AMask) {
      if (!Info->Mask()->Empty())
        CopyInto(AMask, Info->Mask());
      else {
        // The mask the platform list made is read once and kept for later calls.
        if (Info->InternalMask()->Empty()) GetImageInfo(inherited::Handle(), AIndex, nullptr, Info->InternalMask());
        CopyInto(AMask, Info->InternalMask());
      }
    }
  } else
    GetImageInfo(inherited::Handle(), AIndex, AImage, AMask);
  // Copying may have given the stored image a handle again, so it is released here.
  Info->Image()->Dormant();
}

// A library list answers from its collection, any other through its platform handle. A null list
// leaves both bitmaps as they are.
void TcxImageList::GetImageInfo(TCustomImageList* AImages, Integer AIndex, TBitmap* AImage, TBitmap* AMask) {
  if (auto* List = dynamic_cast<TcxImageList*>(AImages))
    List->GetImageInfo(AIndex, AImage, AMask);
  else if (AImages)
    GetImageInfo(AImages->Handle(), AIndex, AImage, AMask);
}

void TcxImageList::GetImageInfo(HIMAGELIST AHandle, Integer AIndex, TBitmap* AImage, TBitmap* AMask) {
  IMAGEINFO Info{};
  // An index of -1 asks for the whole bitmaps behind the list; image 0 is then queried just to
  // learn their handles. In an empty list the query fails and the destinations stay unchanged.
  if (!AHandle || !ImageList_GetImageInfo(AHandle, AIndex == -1 ? 0 : AIndex, &Info)) return;
  if (AIndex == -1) {
    // Copied, because the handles in IMAGEINFO belong to the list and must not be passed on.
    if (AImage) AImage->SetHandle(cxCopyImage(Info.hbmImage));
    if (AMask) {
      // A list without a mask bitmap gives a cleared mask, which marks every pixel as opaque.
      if (Info.hbmMask)
        AMask->SetHandle(cxCopyImage(Info.hbmMask));
      else
        cxClearBitmap(AMask);
    }
    return;
  }
  // All images share one large bitmap; rcImage is the place of this one within it.
  if (AImage) CopyListPart(Info.hbmImage, Info.rcImage, AImage);
  if (AMask) {
    if (Info.hbmMask)
      CopyListPart(Info.hbmMask, Info.rcImage, AMask);
    else
      cxClearBitmap(AMask);
  }
}

// The bits per pixel of the bitmap behind the list, read through image 0; 0 for a null handle or
// an empty list.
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

// The framework's way of drawing by position: the target has the size of one image, so nothing is
// stretched.
void TcxImageList::DoDraw(Integer Index, TCanvas* Canvas, Integer X, Integer Y, Cardinal Style, bool Enabled) {
  DoDrawEx(Index, Canvas, cxRectBounds(X, Y, Width(), Height()), Style, false, false, Enabled);
}

void TcxImageList::DoDrawEx(Integer AIndex, TCanvas* ACanvas, const TRect& ARect, Cardinal AStyle, bool AStretch,
                            bool ASmoothResize, bool AEnabled) {
  // A target of exactly the image size needs no stretching, which also spares the detour through a
  // temporary bitmap below.
  if (cxRectWidth(ARect) == Width() && cxRectHeight(ARect) == Height()) AStretch = false;
  // Unstretched, the image is centred: a 16x16 image in a 20x20 target starts 2 pixels in from the
  // left and top.
  const TRect R = AStretch ? ARect : cxRectCenter(ARect, Width(), Height());
  const TcxImageDrawMode Mode = AEnabled ? idmNormal : idmDisabled;
  // This branch draws from the list itself, with AEnabled turned into the draw mode; AStyle is
  // used only by the other two.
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
  // Without a handle there are no images, and going on would create one.
  if (!HandleAllocated()) return;
  // Overlay counts from 0 while the platform numbers overlays from 1: overlay 0 becomes 1, which
  // the macro shifts into bits 8 to 11 as 0x100.
  DoDraw(ImageIndex, Canvas, X, Y, GetImageListStyle(ADrawingStyle, AImageType) | INDEXTOOVERLAYMASK(Overlay + 1),
         Enabled);
}

// ---------------------------------------------------------------------------
// Stored form.

void TcxImageList::DefineProperties(TFiler* Filer) {
  // Set when the form inherits from another one; the conditions below then store only what differs
  // from it.
  auto* Ancestor = dynamic_cast<TcxImageList*>(Filer->Ancestor());
  Filer->DefineProperty(
      u"FormatVersion", [this](TReader* R) { FFormatVersion = R->ReadInteger(); },
      [](TWriter* W) { W->WriteInteger(ADXILVersion); }, true);
  // Older forms hold the platform's own data; it is read, never written.
  if (dynamic_cast<TReader*>(Filer))
    Filer->DefineBinaryProperty(
        u"Bitmap",
        [this](TStream* S) {
          // The data fills the platform list only, so the collection is rebuilt from it straight
          // away.
          ReadData(S);
          SynchronizeImageInfo();
        },
        nullptr, false);
  Filer->DefineProperty(
      u"DesignInfo", [this](TReader* R) { SetDesignInfo(R->ReadInteger()); },
      [this](TWriter* W) { W->WriteInteger(DesignInfo()); }, !Ancestor || Ancestor->DesignInfo() != DesignInfo());
  // With an ancestor the images are stored only if the two lists' platform data differ, otherwise
  // whenever there are any.
  Filer->DefineProperty(
      u"ImageInfo", [this](TReader* R) { ReadImageInfo(R); }, [this](TWriter* W) { WriteImageInfo(W); },
      Ancestor ? !IsImageListsEqual(Ancestor, this) : FImages->Count() > 0);
}

void TcxImageList::ReadImageInfo(TReader* AReader) {
  // Cleared first, so the stored items replace the present ones, and the platform list is rebuilt
  // only after all items have been read.
  FImages->Clear();
  AReader->ReadCollection(FImages);
  SynchronizeHandle();
}

void TcxImageList::WriteImageInfo(TWriter* AWriter) { AWriter->WriteCollection(FImages); }

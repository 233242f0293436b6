// Image lists and change links.
#include "ImgList.h"

#include "Msimg32.h"
#include "StreamAdapter.h"

#include <algorithm>

using nv::gfx::TDib;

namespace {
// Each of these tables is indexed directly by the matching enum of ImgList.h, so the entries must
// keep the enum's order: dsTransparent, the fourth value, picks ILD_TRANSPARENT. A value added to
// an enum needs an entry at the same place here.
constexpr UINT DrawingStyles[] = {ILD_FOCUS, ILD_SELECTED, ILD_NORMAL, ILD_TRANSPARENT};
constexpr UINT ImageTypes[] = {0, ILD_MASK};
constexpr UINT Depths[] = {ILC_COLORDDB, ILC_COLOR4, ILC_COLOR8, ILC_COLOR16, ILC_COLOR24, ILC_COLOR32};
constexpr UINT ResTypes[] = {IMAGE_BITMAP, IMAGE_CURSOR, IMAGE_ICON};
constexpr UINT LoadFlags[] = {LR_DEFAULTCOLOR, LR_DEFAULTSIZE, LR_LOADFROMFILE, LR_LOADMAP3DCOLORS,
                              LR_LOADTRANSPARENT, LR_MONOCHROME};

// clNone and clDefault are markers rather than colours, so they are mapped to the common controls'
// own markers before ColorToRGB could treat them as colours.
COLORREF ListColor(TColor C) {
  if (C == clNone) return CLR_NONE;
  if (C == clDefault) return CLR_DEFAULT;
  return COLORREF(ColorToRGB(C));
}

// The list's calls read bitmaps through a DC of their own, so they get a copy
// that no canvas holds.
HBITMAP Detached(TBitmap* Source, TOwned<TBitmap>& Holder) {
  // A null result stands for a missing or empty bitmap. Add and AddMasked turn it into -1 for the
  // image, while for a mask it is passed on as "no mask".
  if (!Source || Source->Empty()) return nullptr;
  Holder.reset(New<TBitmap>());
  Holder->Assign(Source);
  // The handle still belongs to the bitmap in Holder, so the caller must keep Holder alive until
  // the image list call has returned.
  HBITMAP H = Holder->Handle();
  // GDI lets a bitmap be selected into only one DC at a time, so the canvas has to let go of it
  // before the image list selects it.
  Holder->Canvas()->FreeHandle();
  return H;
}
}  // namespace

// ---------------------------------------------------------------------------
// TChangeLink
void TChangeLink::Destroy() {
  // UnRegisterChanges takes the link out of the list's FClients, so a later Change cannot reach a
  // freed link. It also sets FSender back to null.
  if (FSender) FSender->UnRegisterChanges(this);
  inherited::Destroy();
}

void TChangeLink::Change() {
  if (OnChange) OnChange(FSender);
}

// ---------------------------------------------------------------------------
// TCustomImageList
void TCustomImageList::Create(TComponent* AOwner) {
  inherited::Create(AOwner);
  Initialize();
}

void TCustomImageList::Create(Integer AWidth, Integer AHeight) {
  // The size is set only after the other Create has run, so Initialize still sees the default 16
  // by 16. A handle made there would have that size, not the requested one.
  Create(static_cast<TComponent*>(nullptr));
  FWidth = std::max(AWidth, 1);
  FHeight = std::max(AHeight, 1);
}

void TCustomImageList::Initialize() {}

void TCustomImageList::Destroy() {
  // Links may outlive the list. With their sender cleared, their own Destroy no longer calls back
  // into this object.
  for (TChangeLink* L : FClients) L->SetSender(nullptr);
  FClients.clear();
  FreeHandle();
  inherited::Destroy();
}

UINT TCustomImageList::CreateFlags() const { return Depths[FColorDepth] | (FMasked ? ILC_MASK : 0); }

// Creates the common controls list on first need, from the current size, flags and FAllocBy. Those
// fields can therefore be set cheaply beforehand; later changes must be applied to the existing
// handle, as SetSize and Recreate do.
void TCustomImageList::HandleNeeded() {
  if (FHandle) return;
  FHandle = ImageList_Create(FWidth, FHeight, CreateFlags(), FAllocBy, FAllocBy);
  if (!FHandle) throw EInvalidOperation(SInvalidImageList);
  // A new image list has no background colour, so clNone needs no call.
  if (FBkColor != clNone) ImageList_SetBkColor(FHandle, ListColor(FBkColor));
}

HIMAGELIST TCustomImageList::Handle() {
  HandleNeeded();
  return FHandle;
}

void TCustomImageList::FreeHandle() {
  // A shared handle is only forgotten, since somebody else destroys it. FShareImages must
  // therefore still describe the old handle when this runs.
  if (FHandle && !FShareImages) ImageList_Destroy(FHandle);
  FHandle = nullptr;
}

void TCustomImageList::SetHandle(HIMAGELIST Value) {
  // Without this test, setting the current handle again would destroy it in FreeHandle and then
  // store the dead handle.
  if (Value == FHandle) return;
  FreeHandle();
  FHandle = Value;
  if (Value) {
    int W = 0, H = 0;
    // The adopted list dictates the image size, so Width and Height follow it. A null handle
    // leaves them as they were, for the list HandleNeeded creates next.
    ImageList_GetIconSize(Value, &W, &H);
    FWidth = W;
    FHeight = H;
  }
  Change();
}

// Counting does not create the handle; a list without one is simply empty.
Integer TCustomImageList::Count() { return FHandle ? ImageList_GetImageCount(FHandle) : 0; }

void TCustomImageList::CheckIndex(Integer Index, bool AllowEnd) {
  // With three images the highest index accepted is 2, or 3 with AllowEnd. An empty list rejects 0
  // as well, so passing this check without AllowEnd also proves that FHandle is set.
  if (Index < 0 || Index > Count() - (AllowEnd ? 0 : 1)) throw EInvalidOperation(SImageIndexError);
}

void TCustomImageList::Recreate() {
  if (!FHandle) return;
  HIMAGELIST Old = FHandle;
  bool Shared = FShareImages;
  // HandleNeeded returns at once while a handle is present, so the old one is set aside first. The
  // new list then picks up the changed flags.
  FHandle = nullptr;
  HandleNeeded();
  const Integer N = ImageList_GetImageCount(Old);
  for (Integer I = 0; I < N; ++I) {
    // Icons carry both picture and mask, which lets images pass between lists of different depth.
    // ImageList_GetIcon creates a new icon each time, and ImageList_ReplaceIcon copies it, so it
    // is destroyed here.
    HICON Icon = ImageList_GetIcon(Old, I, ILD_NORMAL);
    ImageList_ReplaceIcon(FHandle, -1, Icon);
    if (Icon) DestroyIcon(Icon);
  }
  if (!Shared) ImageList_Destroy(Old);
  // The new list was created here and belongs to this object, even if the old one was shared.
  FShareImages = false;
}

void TCustomImageList::SetSize(Integer AWidth, Integer AHeight) {
  AWidth = std::max(AWidth, 1);
  AHeight = std::max(AHeight, 1);
  // Setting the same size must stay a no-op, because ImageList_SetIconSize removes the images even
  // then. The comparison comes after clamping, so asking for 0 on a list 1 wide changes nothing.
  if (AWidth == FWidth && AHeight == FHeight) return;
  FWidth = AWidth;
  FHeight = AHeight;
  if (FHandle) ImageList_SetIconSize(FHandle, AWidth, AHeight);  // drops every image
  Change();
}

TColor TCustomImageList::BkColor() { return FBkColor; }

void TCustomImageList::SetBkColor(TColor Value) {
  if (Value == FBkColor) return;
  FBkColor = Value;
  if (FHandle) ImageList_SetBkColor(FHandle, ListColor(Value));
  Change();
}

void TCustomImageList::SetMasked(bool Value) {
  if (Value == FMasked) return;
  FMasked = Value;
  // Whether a list has a mask is fixed when it is created, so an existing list has to be rebuilt.
  Recreate();
  Change();
}

void TCustomImageList::SetColorDepth(TColorDepth Value) {
  if (Value == FColorDepth) return;
  FColorDepth = Value;
  // As with the mask, the depth is a creation flag and cannot be changed on a live list.
  Recreate();
  Change();
}

Integer TCustomImageList::Add(TBitmap* Image, TBitmap* Mask) {
  HandleNeeded();
  // These own the detached copies and must live until ImageList_Add has copied the pixels.
  TOwned<TBitmap> I, M;
  HBITMAP IH = Detached(Image, I);
  if (!IH) return -1;
  // A bitmap 48 wide in a list 16 wide adds three images, and the result is the index of the
  // first. Change runs even when the call returns -1.
  Integer Result = ImageList_Add(FHandle, IH, Detached(Mask, M));
  Change();
  return Result;
}

Integer TCustomImageList::AddMasked(TBitmap* Image, TColor MaskColor) {
  if (MaskColor == clNone) return Add(Image, nullptr);
  HandleNeeded();
  TOwned<TBitmap> I;
  HBITMAP IH = Detached(Image, I);
  if (!IH) return -1;
  // The colour is read from the caller's bitmap, not from the detached copy, whose handle must
  // stay out of any DC. For a height of 16 this is the pixel at (0, 15).
  if (MaskColor == clDefault) MaskColor = Image->Canvas()->Pixels(0, Image->Height() - 1);
  Integer Result = ImageList_AddMasked(FHandle, IH, COLORREF(ColorToRGB(MaskColor)));
  Change();
  return Result;
}

Integer TCustomImageList::AddIcon(TIcon* Image) {
  if (!Image || Image->Empty()) return -1;
  HandleNeeded();
  // Index -1 tells ImageList_ReplaceIcon to append instead of replacing.
  Integer Result = ImageList_ReplaceIcon(FHandle, -1, Image->Handle());
  Change();
  return Result;
}

Integer TCustomImageList::AddImage(TCustomImageList* Value, Integer Index) {
  // The range check also guarantees that Value already has a handle, as a list without one counts
  // 0.
  if (!Value || Index < 0 || Index >= Value->Count()) return -1;
  HandleNeeded();
  HICON Icon = ImageList_GetIcon(Value->Handle(), Index, ILD_NORMAL);
  Integer Result = ImageList_ReplaceIcon(FHandle, -1, Icon);
  if (Icon) DestroyIcon(Icon);
  Change();
  return Result;
}

void TCustomImageList::AddImages(TCustomImageList* Value) {
  if (!Value) return;
  WithUpdate(this, [&] {
    // The count is read once, before the loop. Passing the list itself thus doubles its images and
    // stops, instead of chasing its own growing end.
    for (Integer I = 0, N = Value->Count(); I < N; ++I) AddImage(Value, I);
  });
}

void TCustomImageList::Delete(Integer Index) {
  // Here -1 is a command meaning all images, not a bad index; Clear relies on it. On a list
  // without a handle it only reports a change.
  if (Index == -1) {
    if (FHandle) ImageList_RemoveAll(FHandle);
  } else {
    CheckIndex(Index);
    ImageList_Remove(FHandle, Index);
  }
  Change();
}

void TCustomImageList::Move(Integer CurIndex, Integer NewIndex) {
  if (CurIndex == NewIndex) return;
  CheckIndex(CurIndex);
  CheckIndex(NewIndex);
  // Rebuilt through icons: swapping images in place loses pixels on some
  // common-controls versions.
  const Integer N = Count();
  // The whole order is worked out in this vector before the list is touched. Moving 0 to 2 in A B
  // C D gives B C D after the erase and B C A D after the insert, so NewIndex is the image's final
  // position.
  std::vector<HICON> Icons;
  for (Integer I = 0; I < N; ++I) Icons.push_back(ImageList_GetIcon(FHandle, I, ILD_NORMAL));
  HICON Moving = Icons[size_t(CurIndex)];
  Icons.erase(Icons.begin() + CurIndex);
  // After the erase there are N - 1 entries, and NewIndex is at most N - 1, so the insert position
  // is at worst the end.
  Icons.insert(Icons.begin() + NewIndex, Moving);
  ImageList_RemoveAll(FHandle);
  for (HICON Icon : Icons) {
    // The list was just emptied, so appending in vector order gives each image its new index. The
    // icons are copies owned here and are destroyed one by one.
    ImageList_ReplaceIcon(FHandle, -1, Icon);
    if (Icon) DestroyIcon(Icon);
  }
  Change();
}

namespace {
// Adds at the end, then moves the new images to Index in order.
template <class AddFn>
void InsertAt(TCustomImageList* List, Integer Index, AddFn&& AddImages) {
  const Integer Before = List->Count();
  // An index equal to the count is allowed and means append; the move below then has equal indexes
  // and returns at once.
  if (Index < 0 || Index > Before) throw EInvalidOperation(SImageIndexError);
  WithUpdate(List, [&] {
    AddImages();
    // The number added is measured rather than assumed, since one bitmap may hold several images.
    // With 5 images, inserting two at 2 runs Move(5, 2) and Move(6, 3), which keeps their order.
    // If nothing was added, nothing moves.
    for (Integer K = 0, Added = List->Count() - Before; K < Added; ++K) List->Move(Before + K, Index + K);
  });
}
}  // namespace

void TCustomImageList::Insert(Integer Index, TBitmap* Image, TBitmap* Mask) {
  InsertAt(this, Index, [&] { Add(Image, Mask); });
}

void TCustomImageList::InsertIcon(Integer Index, TIcon* Image) {
  InsertAt(this, Index, [&] { AddIcon(Image); });
}

void TCustomImageList::InsertMasked(Integer Index, TBitmap* Image, TColor MaskColor) {
  InsertAt(this, Index, [&] { AddMasked(Image, MaskColor); });
}

void TCustomImageList::Replace(Integer Index, TBitmap* Image, TBitmap* Mask) {
  CheckIndex(Index);
  TOwned<TBitmap> I, M;
  HBITMAP IH = Detached(Image, I);
  // Unlike Add, which returns -1, a missing or empty image raises here, as does a failure of the
  // call itself.
  if (!IH || !ImageList_Replace(FHandle, Index, IH, Detached(Mask, M))) throw EInvalidOperation(SReplaceImage);
  Change();
}

void TCustomImageList::ReplaceIcon(Integer Index, TIcon* Image) {
  CheckIndex(Index);
  if (!Image || Image->Empty() || ImageList_ReplaceIcon(FHandle, Index, Image->Handle()) < 0)
    throw EInvalidOperation(SReplaceImage);
  Change();
}

void TCustomImageList::ReplaceMasked(Integer Index, TBitmap* NewImage, TColor MaskColor) {
  // This must come before Delete, which would read an index of -1 as a request to remove
  // everything.
  CheckIndex(Index);
  WithUpdate(this, [&] {
    Delete(Index);
    // Index stays a valid insert position even for the last image: with three images, deleting 2
    // leaves a count of 2, and InsertAt accepts 2.
    InsertMasked(Index, NewImage, MaskColor);
  });
}

bool TCustomImageList::Overlay(Integer ImageIndex, Integer AOverlay) {
  // The common controls number overlays from 1, while callers count from 0. DrawOverlay adds the
  // same 1, so both must change together.
  return FHandle && ImageList_SetOverlayImage(FHandle, ImageIndex, AOverlay + 1);
}

void TCustomImageList::Draw(TCanvas* Canvas, Integer X, Integer Y, Integer Index, bool Enabled) {
  Draw(Canvas, X, Y, Index, FDrawingStyle, FImageType, Enabled);
}

void TCustomImageList::Draw(TCanvas* Canvas, Integer X, Integer Y, Integer Index, TDrawingStyle ADrawingStyle,
                            TImageType AImageType, bool Enabled) {
  // Drawing ignores a bad index instead of raising, so controls can pass -1 for "no image".
  if (!FHandle || Index < 0 || Index >= Count()) return;
  DoDraw(Index, Canvas, X, Y, DrawingStyles[ADrawingStyle] | ImageTypes[AImageType], Enabled);
}

void TCustomImageList::DrawOverlay(TCanvas* Canvas, Integer X, Integer Y, Integer ImageIndex, Integer AOverlay,
                                   bool Enabled) {
  DrawOverlay(Canvas, X, Y, ImageIndex, AOverlay, dsNormal, itImage, Enabled);
}

void TCustomImageList::DrawOverlay(TCanvas* Canvas, Integer X, Integer Y, Integer ImageIndex, Integer AOverlay,
                                   TDrawingStyle ADrawingStyle, TImageType AImageType, bool Enabled) {
  if (!FHandle || ImageIndex < 0 || ImageIndex >= Count()) return;
  DoDraw(ImageIndex, Canvas, X, Y,
         DrawingStyles[ADrawingStyle] | ImageTypes[AImageType] | INDEXTOOVERLAYMASK(UINT(AOverlay + 1)), Enabled);
}

void TCustomImageList::DoDraw(Integer Index, TCanvas* Canvas, Integer X, Integer Y, Cardinal Style, bool Enabled) {
  Canvas->Changing();
  // Style reaches only the enabled path. Zero for width and height draws the image at its full
  // size.
  if (Enabled)
    ImageList_DrawEx(FHandle, Index, Canvas->Handle(), X, Y, 0, 0, ListColor(FBkColor), ListColor(FBlendColor), Style);
  else
    DrawDisabled(Canvas, X, Y, Index);
  Canvas->Changed();
}

void TCustomImageList::DrawDisabled(TCanvas* Canvas, Integer X, Integer Y, Integer Index) {
  // A grey, half transparent copy of the image.
  HICON Icon = ImageList_GetIcon(FHandle, Index, ILD_NORMAL);
  if (!Icon) return;
  TDib C, M;
  {
    // Destroys the icon on leaving this block, also when the conversion throws. The two pixel
    // buffers are all that is needed afterwards.
    TFinally Cleanup([&] { DestroyIcon(Icon); });
    nv::gfx::IconToDibs(Icon, C, M);
  }
  bool HasAlpha = false;
  // Byte 3 of each four-byte pixel is alpha. Images of lower depth leave it zero everywhere, and
  // taking that literally would make them invisible, so one nonzero value decides whether alpha or
  // the mask is used.
  for (size_t I = 3; I < C.Bits.size() && !HasAlpha; I += 4) HasAlpha = C.Bits[I] != 0;
  for (Integer Y2 = 0; Y2 < C.Height; ++Y2) {
    Byte* P = C.Row(Y2);
    for (Integer X2 = 0; X2 < C.Width; ++X2, P += 4) {
      // The mask holds one bit per pixel, leftmost pixel in the highest bit, and a set bit means
      // transparent. Pixel 10 is in byte 1, shifted right by 5.
      Byte A = HasAlpha ? P[3] : (M.Row(Y2)[X2 / 8] >> (7 - X2 % 8)) & 1 ? 0 : 255;
      // The weights for red, green and blue add up to 256, so the shift by 8 keeps the range:
      // white stays 255 and pure red becomes 76.
      const Integer Grey = (P[2] * 77 + P[1] * 150 + P[0] * 29) >> 8;
      A = Byte(A / 2);
      // AC_SRC_ALPHA expects colours already multiplied by alpha. An opaque pixel of grey 200 gets
      // alpha 127 and is stored as 200 * 127 / 255 = 99.
      P[0] = P[1] = P[2] = Byte(Grey * A / 255);
      P[3] = A;
    }
  }
  HBITMAP B = nv::gfx::CreateDibSection(C);
  HDC Src = CreateCompatibleDC(nullptr);
  HGDIOBJ Old = SelectObject(Src, B);
  BLENDFUNCTION F{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  nv::gfx::BlendImage(Canvas->Handle(), X, Y, C.Width, C.Height, Src, 0, 0, C.Width, C.Height, F);
  // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back first.
  SelectObject(Src, Old);
  DeleteDC(Src);
  DeleteObject(B);
}

// The image travels through a temporary icon. On a false result Image has not been touched.
bool TCustomImageList::GetBitmap(Integer Index, TBitmap* Image) {
  if (!Image || !FHandle || Index < 0 || Index >= Count()) return false;
  TOwned<TIcon> Icon(New<TIcon>());
  Icon->SetHandle(ImageList_GetIcon(FHandle, Index, ILD_NORMAL));
  if (Icon->Empty()) return false;
  Image->Assign(Icon.get());
  return true;
}

void TCustomImageList::GetIcon(Integer Index, TIcon* Image) { GetIcon(Index, Image, FDrawingStyle, FImageType); }

void TCustomImageList::GetIcon(Integer Index, TIcon* Image, TDrawingStyle ADrawingStyle, TImageType AImageType) {
  if (!Image || !FHandle || Index < 0 || Index >= Count()) return;
  Image->SetHandle(ImageList_GetIcon(FHandle, Index, DrawingStyles[ADrawingStyle] | ImageTypes[AImageType]));
}

HBITMAP TCustomImageList::GetImageBitmap() {
  IMAGEINFO Info{};
  // This is the list's own bitmap holding its images together, not a copy of image 0, so the
  // caller must not delete it. A list with no images gives null.
  return FHandle && ImageList_GetImageInfo(FHandle, 0, &Info) ? Info.hbmImage : nullptr;
}

HBITMAP TCustomImageList::GetMaskBitmap() {
  IMAGEINFO Info{};
  return FHandle && ImageList_GetImageInfo(FHandle, 0, &Info) ? Info.hbmMask : nullptr;
}

bool TCustomImageList::GetInstRes(NativeUInt Instance, TResType ResType, const String& Name, Integer Width,
                                  TLoadResources LoadFlags2, TColor MaskColor) {
  UINT Flags = 0;
  // Translates the set into LR_ bits by using each member's value as an index into LoadFlags.
  for (int I = lrDefaultColor; I <= lrMonoChrome; ++I)
    if (LoadFlags2.Contains(TLoadResource(I))) Flags |= LoadFlags[I];
  std::wstring N = StringToWide(Name);
  HIMAGELIST List = ImageList_LoadImageW(reinterpret_cast<HINSTANCE>(Instance), N.c_str(), Width, FAllocBy,
                                         ListColor(MaskColor), ResTypes[ResType], Flags | LR_CREATEDIBSECTION);
  // On failure the current images stay; they are given up only in SetHandle, which also takes over
  // the loaded size and reports the change.
  if (!List) return false;
  SetHandle(List);
  return true;
}

bool TCustomImageList::GetInstRes(NativeUInt Instance, TResType ResType, Integer ResID, Integer Width,
                                  TLoadResources LoadFlags2, TColor MaskColor) {
  // Windows reads a resource name starting with # as a decimal number, so 101 becomes "#101" and
  // finds the resource with that ID.
  return GetInstRes(Instance, ResType, u"#" + IntToStr(ResID), Width, LoadFlags2, MaskColor);
}

bool TCustomImageList::FileLoad(TResType ResType, const String& Name, TColor MaskColor) {
  // With lrFromFile set, Name is a file path and no module is needed.
  return GetInstRes(0, ResType, Name, FWidth, {lrFromFile}, MaskColor);
}

bool TCustomImageList::GetResource(TResType ResType, const String& Name, Integer Width, TLoadResources LoadFlags2,
                                   TColor MaskColor) {
  // A null module name gives the program's own executable, even when this code runs in a DLL. For
  // resources elsewhere, use the versions that take an instance.
  return GetInstRes(NativeUInt(GetModuleHandleW(nullptr)), ResType, Name, Width, LoadFlags2, MaskColor);
}

bool TCustomImageList::ResourceLoad(TResType ResType, const String& Name, TColor MaskColor) {
  return GetInstRes(NativeUInt(GetModuleHandleW(nullptr)), ResType, Name, FWidth, {}, MaskColor);
}

bool TCustomImageList::ResInstLoad(NativeUInt Instance, TResType ResType, const String& Name, TColor MaskColor) {
  return GetInstRes(Instance, ResType, Name, FWidth, {}, MaskColor);
}

void TCustomImageList::EndUpdate() {
  // Only the outermost EndUpdate reports, and only if something changed meanwhile; at a count of 2
  // it merely drops to 1. A surplus call does nothing.
  if (FUpdateCount > 0 && --FUpdateCount == 0 && FChanged) Change();
}

void TCustomImageList::Change() {
  if (FUpdateCount > 0 || ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying)) {
    // The change is remembered, not lost: EndUpdate or Loaded runs Change again later.
    FChanged = true;
    return;
  }
  FChanged = false;
  // A link may unregister itself while told.
  std::vector<TChangeLink*> Links = FClients;
  for (TChangeLink* L : Links)
    if (std::find(FClients.begin(), FClients.end(), L) != FClients.end()) L->Change();
  if (OnChange) OnChange(this);
}

void TCustomImageList::Loaded() {
  inherited::Loaded();
  // Reports once for everything set while loading, when Change only recorded it. It therefore
  // follows the inherited call.
  Change();
}

void TCustomImageList::RegisterChanges(TChangeLink* Value) {
  // A second registration is ignored, so a link is told once per change and one UnRegisterChanges
  // removes it completely.
  if (!Value || std::find(FClients.begin(), FClients.end(), Value) != FClients.end()) return;
  Value->SetSender(this);
  FClients.push_back(Value);
}

void TCustomImageList::UnRegisterChanges(TChangeLink* Value) {
  auto It = std::find(FClients.begin(), FClients.end(), Value);
  // A link this list does not hold keeps its sender, which may be another list.
  if (It == FClients.end()) return;
  FClients.erase(It);
  Value->SetSender(nullptr);
}

void TCustomImageList::Assign(TPersistent* Source) {
  auto* L = dynamic_cast<TCustomImageList*>(Source);
  if (!L) {
    inherited::Assign(Source);
    return;
  }
  if (L == this) return;
  BeginUpdate();
  // Runs before FShareImages is overwritten below, because that flag decides whether the old
  // handle is destroyed.
  FreeHandle();
  FWidth = L->FWidth;
  FHeight = L->FHeight;
  FAllocBy = L->FAllocBy;
  FBkColor = L->FBkColor;
  FBlendColor = L->FBlendColor;
  FDrawingStyle = L->FDrawingStyle;
  FImageType = L->FImageType;
  FMasked = L->FMasked;
  FColorDepth = L->FColorDepth;
  FShareImages = false;
  // The images are duplicated, so both lists own their handles whatever the source's sharing was.
  // Links and OnChange are not copied.
  if (L->FHandle) FHandle = ImageList_Duplicate(L->FHandle);
  // No setter ran, so the change is marked by hand to make EndUpdate report it. Inside an outer
  // update the report waits for that one to end.
  FChanged = true;
  EndUpdate();
}

void TCustomImageList::AssignTo(TPersistent* Dest) { inherited::AssignTo(Dest); }

void TCustomImageList::DefineProperties(TFiler* Filer) {
  inherited::DefineProperties(Filer);
  // The last argument says whether there is anything to store, which keeps empty lists away from
  // WriteData, where they would raise.
  Filer->DefineBinaryProperty(
      u"Bitmap", [this](TStream* S) { ReadData(S); }, [this](TStream* S) { WriteData(S); }, Count() > 0);
}

void TCustomImageList::ReadData(TStream* Stream) {
  auto* Adapter = New<TStreamAdapter>(Stream, soReference);
  // The adapter is a reference-counted COM object: this reference keeps it alive during the call,
  // and Release gives it up before any exception is raised.
  Adapter->AddRef();
  HIMAGELIST List = ImageList_Read(Adapter);
  Adapter->Release();
  if (!List) throw EReadError(SImageReadFail);
  SetHandle(List);
}

void TCustomImageList::WriteData(TStream* Stream) {
  auto* Adapter = New<TStreamAdapter>(Stream, soReference);
  Adapter->AddRef();
  bool Ok = FHandle && ImageList_Write(FHandle, Adapter);
  Adapter->Release();
  if (!Ok) throw EWriteError(SImageWriteFail);
}

void TCustomImageList::Published(TPropertyTable& P) {
  // The defaults must equal the field initialisers in ImgList.h. A value equal to its default is
  // left out when storing, so after loading it is whatever the constructor of the field set.
  P.Property(u"AllocBy", &TCustomImageList::AllocBy, &TCustomImageList::SetAllocBy).SetDefault(4);
  P.Property(u"BkColor", &TCustomImageList::BkColor, &TCustomImageList::SetBkColor)
      .SetDefault(clNone)
      .SetIdents(ColorIdents());
  P.Property(u"BlendColor", &TCustomImageList::BlendColor, &TCustomImageList::SetBlendColor)
      .SetDefault(clNone)
      .SetIdents(ColorIdents());
  P.Property(u"ColorDepth", &TCustomImageList::ColorDepth, &TCustomImageList::SetColorDepth).SetDefault(cd32Bit);
  P.Property(u"DrawingStyle", &TCustomImageList::DrawingStyle, &TCustomImageList::SetDrawingStyle).SetDefault(dsNormal);
  P.Property(u"Height", &TCustomImageList::Height, &TCustomImageList::SetHeight).SetDefault(16);
  P.Property(u"ImageType", &TCustomImageList::ImageType, &TCustomImageList::SetImageType).SetDefault(itImage);
  P.Property(u"Masked", &TCustomImageList::Masked, &TCustomImageList::SetMasked).SetDefault(1);
  P.Property(u"ShareImages", &TCustomImageList::ShareImages, &TCustomImageList::SetShareImages).SetDefault(0);
  P.Property(u"Width", &TCustomImageList::Width, &TCustomImageList::SetWidth).SetDefault(16);
  P.Property(u"OnChange", &TCustomImageList::OnChange, &TCustomImageList::OnChange);
}

// ---------------------------------------------------------------------------
// TDragImageList
void TDragImageList::Destroy() {
  // Ends the drag while the list and its handle still exist; the inherited Destroy frees them.
  if (FDragging) EndDrag();
  inherited::Destroy();
}

bool TDragImageList::SetDragImage(Integer Index, Integer HotSpotX, Integer HotSpotY) {
  FDragIndex = Index;
  FDragHotspot = Point(HotSpotX, HotSpotY);
  // Outside a drag the values are only stored, and the index is checked later by BeginDrag. During
  // a drag the running image is changed as well.
  return !FDragging || ImageList_SetDragCursorImage(Handle(), Index, HotSpotX, HotSpotY);
}

bool TDragImageList::BeginDrag(HWND Window, Integer X, Integer Y) {
  if (FDragging || FDragIndex < 0 || FDragIndex >= Count()) return false;
  if (!ImageList_BeginDrag(Handle(), FDragIndex, FDragHotspot.X, FDragHotspot.Y)) return false;
  // Must be set before DragLock, which refuses to work outside a drag.
  FDragging = true;
  return DragLock(Window, X, Y);
}

bool TDragImageList::DragLock(HWND Window, Integer XPos, Integer YPos) {
  if (!FDragging) return false;
  // The drag image is shown in one window at a time, so the previous window is released before
  // another is entered.
  if (FDragWindow && FDragWindow != Window) DragUnlock();
  FDragWindow = Window;
  return ImageList_DragEnter(Window, XPos, YPos);
}

bool TDragImageList::DragMove(Integer X, Integer Y) { return FDragging && ImageList_DragMove(X, Y); }

void TDragImageList::DragUnlock() {
  if (!FDragWindow) return;
  ImageList_DragLeave(FDragWindow);
  FDragWindow = nullptr;
}

bool TDragImageList::EndDrag() {
  if (!FDragging) return false;
  // The window is left first, which takes the image off the screen before the drag itself ends.
  DragUnlock();
  ImageList_EndDrag();
  FDragging = false;
  return true;
}

void TDragImageList::HideDragImage() {
  // The Nolock call changes only the image's visibility; the drag and its window lock go on.
  if (FDragging) ImageList_DragShowNolock(FALSE);
}

void TDragImageList::ShowDragImage() {
  if (FDragging) ImageList_DragShowNolock(TRUE);
}

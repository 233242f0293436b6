/*
 * Binds the GDI+ flat API at run time, so the program can start without gdiplus.dll. Each entry
 * point is a function pointer that starts at a stub; GdiPlusLoad redirects the pointers into the
 * DLL and starts GDI+, and GdiPlusUnload reverses both. FGDIPresent is the shared verdict, and
 * CheckGdiPlus reads it after making the first load attempt. Codec lookups, rectangle helpers and
 * bitmap creation sit on top, with GdipCheck turning failed statuses into exceptions.
 */
#include "dxGDIPlusAPI.h"
#include "dxGDIPlusAPITexts.h"

#include <bit>
#include <vector>

namespace {
// What an unbound entry point answers.
template <class F>
struct TNotLoaded;
template <class R, class... A>
struct TNotLoaded<R(A...)> {
  // Shares the real function's signature, so a call made while nothing is bound gets an error
  // status instead of jumping through a null pointer.
  static R WINAPI Call(A...) {
    if constexpr (std::is_same_v<R, Status>) return Status::GdiplusNotInitialized;
  }
};
}  // namespace

#define DX_GDIPLUS_DEFINE(Name, Result, Params) T##Name Name = &TNotLoaded<Result Params>::Call;
DX_GDIPLUS_ENTRY_POINTS(DX_GDIPLUS_DEFINE)
#undef DX_GDIPLUS_DEFINE

NV_DEFINE_RES_STRINGS(DX_GDIPLUS_API_TEXTS)

TGUID BMPEncoder, BMPDecoder, GIFEncoder, GIFDecoder, JPEGEncoder, JPEGDecoder, PNGEncoder, PNGDecoder, TIFFEncoder,
    TIFFDecoder, EMFDecoder, ICONDecoder, WMFDecoder;

// Identity: every channel passes through unchanged. The fourth diagonal entry is the factor
// applied to alpha.
const TdxGpColorMatrix dxGpDefaultColorMatrix = {{
    {1, 0, 0, 0, 0},
    {0, 1, 0, 0, 0},
    {0, 0, 1, 0, 0},
    {0, 0, 0, 1, 0},
    {0, 0, 0, 0, 1},
}};

namespace {
// Variable is the address of the public function pointer. NotLoaded is its stub, kept both to
// restore the pointer and to tell whether it is bound.
struct TEntryPoint {
  const char* Name;
  void** Variable;
  void* NotLoaded;
};

#define DX_GDIPLUS_ENTRY(Name, Result, Params) \
  {#Name, reinterpret_cast<void**>(&Name), reinterpret_cast<void*>(&TNotLoaded<Result Params>::Call)},
const TEntryPoint EntryPoints[] = {DX_GDIPLUS_ENTRY_POINTS(DX_GDIPLUS_ENTRY)};
#undef DX_GDIPLUS_ENTRY
constexpr Integer EntryPointCount = Integer(std::size(EntryPoints));

// Names a test asked to look up instead of the real ones.
const char* LookupNames[EntryPointCount] = {};

// Can be set while FGDIPresent is false, for example when an export is missing; GdiPlusUnload
// still frees it then.
HMODULE FGDIPlusLibrary = nullptr;
ULONG_PTR FGDIPlusToken = 0;
ULONG_PTR FGDIPlusHookToken = 0;
GdiplusStartupOutput FGdiPlusHook = {};
bool FGDIPresent = false;
// A load was tried; a failed one is not tried again until GdiPlusUnload.
bool FLoadTried = false;

// Version 1, no debug callback, background thread suppressed. With that thread suppressed, the
// program itself must call the notification hook and unhook functions that GdiplusStartup hands
// back.
const GdiplusStartupInput DefaultStartup = {1, nullptr, BOOL(-1), FALSE};

const wchar_t* const AMessage =
    L"This application requires the Microsoft GDI+ library to be installed. Gdiplus.dll is included with "
    L"Windows XP and Vista. GDI+ is available as a redistributable file for Windows NT 4.0 SP6, Windows 2000, "
    L"Windows 98, and Windows Me.  Please install the GDI+ redistributable package for your system from the "
    L"operating system vendor's download site.";

[[noreturn]] void ReportMissingGdiPlus() {
  const std::wstring Caption = StringToWide(LoadResString(cxSApplicationError));
  MessageBoxW(nullptr, AMessage, Caption.c_str(), MB_TASKMODAL | MB_ICONERROR);
  ExitProcess(1);
}

using TGetCodecsSize = TGdipGetImageEncodersSize;
using TGetCodecs = TGdipGetImageEncoders;

::Status FindCodec(TGetCodecsSize AGetSize, TGetCodecs AGetCodecs, const String& AMimeType, TGUID& AID) {
  ::Status Result = ::Status::GenericError;
  if (!CheckGdiPlus(false)) return Result;
  UINT Count = 0, Size = 0;
  if (AGetSize(&Count, &Size) != ::Status::Ok || Size == 0) return Result;
  // Size covers the records and the strings they point to, so it exceeds Count records and the
  // MIME pointers die with Buffer. Rounding up: 100 bytes give (100 + 7) / 8 = 13 elements, or 104
  // bytes.
  std::vector<std::uint64_t> Buffer((Size + 7) / 8);  // aligned for the records
  auto* Codecs = reinterpret_cast<ImageCodecInfo*>(Buffer.data());
  if (AGetCodecs(Count, Size, Codecs) != ::Status::Ok) return Result;
  for (UINT I = 0; I < Count; ++I) {
    const WCHAR* Mime = Codecs[I].MimeType;
    if (Mime && SameText(WideToString(Mime), AMimeType)) {
      AID = std::bit_cast<TGUID>(Codecs[I].Clsid);
      return ::Status::Ok;
    }
  }
  // No codec matched; AID still holds what the caller passed in.
  return Result;
}
}  // namespace

// ---------------------------------------------------------------------------
// Entry points
Integer GdiPlusEntryPointCount() { return EntryPointCount; }
const char* GdiPlusEntryPointName(Integer AIndex) { return EntryPoints[AIndex].Name; }
bool GdiPlusEntryPointBound(Integer AIndex) {
  return *EntryPoints[AIndex].Variable != EntryPoints[AIndex].NotLoaded;
}
// Takes effect at the next GdiPlusLoad; null brings back the real name. Just the pointer is kept,
// so the text must outlive that load.
void SetGdiPlusEntryPointLookupName(Integer AIndex, const char* AName) { LookupNames[AIndex] = AName; }

// ---------------------------------------------------------------------------
// Loading
void* LoadGdiPlusMethod(const char* AName) {
  if (!FGDIPresent) return nullptr;
  void* Result = reinterpret_cast<void*>(GetProcAddress(FGDIPlusLibrary, AName));
  // One missing export clears the flag, so the remaining lookups in GdiPlusLoad return null at
  // once and GDI+ is not started.
  FGDIPresent = Result != nullptr;
  return Result;
}

void GdiPlusLoad() {
  FLoadTried = true;
  // The error mode belongs to the whole process, so the old one is restored right after the load.
  const UINT OldMode = SetErrorMode(SEM_NOOPENFILEERRORBOX);
  FGDIPlusLibrary = LoadLibraryW(L"gdiplus.dll");
  SetErrorMode(OldMode);
  FGDIPresent = FGDIPlusLibrary != nullptr;
  if (!FGDIPresent) return;
  for (Integer I = 0; I < EntryPointCount; ++I)
    if (void* P = LoadGdiPlusMethod(LookupNames[I] ? LookupNames[I] : EntryPoints[I].Name))
      *EntryPoints[I].Variable = P;
  // Pointers bound before the miss keep their DLL addresses, which stay valid because the library
  // remains loaded until GdiPlusUnload.
  if (!FGDIPresent) return;
  if (GdiplusStartup(&FGDIPlusToken, &DefaultStartup, &FGdiPlusHook) != ::Status::Ok ||
      FGdiPlusHook.NotificationHook(&FGDIPlusHookToken) != ::Status::Ok) {
    FGDIPresent = false;
    FGdiPlusHook = {};
  }
}

// Unhooking and shutdown run code inside the DLL, so they must precede FreeLibrary. The pointers
// then return to their stubs, as their addresses are gone. GDI+ objects have to be deleted before
// this call.
void GdiPlusUnload() {
  if (FGDIPresent) {
    FGdiPlusHook.NotificationUnhook(FGDIPlusHookToken);
    GdiplusShutdown(FGDIPlusToken);
  }
  if (FGDIPlusLibrary) FreeLibrary(FGDIPlusLibrary);
  FGDIPlusLibrary = nullptr;
  for (const TEntryPoint& E : EntryPoints) *E.Variable = E.NotLoaded;
  FGdiPlusHook = {};
  FGDIPresent = false;
  FLoadTried = false;
}

// Unlike CheckGdiPlus, this never triggers a load.
bool GdiPlusLoaded() { return FGDIPresent; }

bool CheckGdiPlus(bool AHaltOnError) {
  if (!FGDIPresent && !FLoadTried) GdiPlusLoad();
  // Also reached after an earlier failed load: a halting call then shows the message and ends the
  // process without trying again.
  if (!FGDIPresent && AHaltOnError) ReportMissingGdiPlus();
  return FGDIPresent;
}

// ---------------------------------------------------------------------------
// Status checks
EdxGdipException::EdxGdipException(::Status AStatus)
    : EdxException(cxGetResourceString(cxSGdipInvalidOperation), {Integer(AStatus)}), FStatus(AStatus) {}

// A call through an unbound entry point, for instance, carries status 18 and reads "Invalid
// operation in GDI+ (Code: 18)".
void GdipCheck(::Status AStatus) {
  if (AStatus != ::Status::Ok) throw EdxGdipException(AStatus);
}

// ---------------------------------------------------------------------------
// Codecs
bool IsCodecIDValid(const TGUID& AID) { return AID.D1 != 0 || AID.D2 != 0 || AID.D3 != 0; }

::Status GetEncoderID(const String& CodecName, TGUID& CodecID) {
  return FindCodec(GdipGetImageEncodersSize, GdipGetImageEncoders, CodecName, CodecID);
}

::Status GetDecodecID(const String& CodecName, TGUID& DecodecID) {
  return FindCodec(GdipGetImageDecodersSize, GdipGetImageDecoders, CodecName, DecodecID);
}

::Status CheckEncoder(const String& AImageMimeType, TGUID& ACodecID) {
  // An id found earlier is kept, so repeated checks search again only for codecs whose id is still
  // zero.
  return IsCodecIDValid(ACodecID) ? ::Status::Ok : GetEncoderID(AImageMimeType, ACodecID);
}

::Status CheckDecoder(const String& AImageMimeType, TGUID& ACodecID) {
  return IsCodecIDValid(ACodecID) ? ::Status::Ok : GetDecodecID(AImageMimeType, ACodecID);
}

// A missing codec leaves the zero id, which IsCodecIDValid rejects, instead of raising.
void CheckOptionalEncoder(const String& AImageMimeType, TGUID& ACodecID) {
  if (CheckEncoder(AImageMimeType, ACodecID) != ::Status::Ok) ACodecID = TGUID();
}

void CheckOptionalDecoder(const String& AImageMimeType, TGUID& ACodecID) {
  if (CheckDecoder(AImageMimeType, ACodecID) != ::Status::Ok) ACodecID = TGUID();
}

// PNG is mandatory and comes first: if either half is missing, this raises before the other
// formats are looked up.
void CheckImageCodecs() {
  GdipCheck(CheckEncoder(u"image/png", PNGEncoder));
  GdipCheck(CheckDecoder(u"image/png", PNGDecoder));
  CheckOptionalEncoder(u"image/bmp", BMPEncoder);
  CheckOptionalDecoder(u"image/bmp", BMPDecoder);
  CheckOptionalEncoder(u"image/gif", GIFEncoder);
  CheckOptionalDecoder(u"image/gif", GIFDecoder);
  CheckOptionalEncoder(u"image/jpeg", JPEGEncoder);
  CheckOptionalDecoder(u"image/jpeg", JPEGDecoder);
  CheckOptionalEncoder(u"image/tiff", TIFFEncoder);
  CheckOptionalDecoder(u"image/tiff", TIFFDecoder);
  CheckOptionalDecoder(u"image/x-emf", EMFDecoder);
  CheckOptionalDecoder(u"image/x-wmf", WMFDecoder);
  CheckOptionalDecoder(u"image/x-icon", ICONDecoder);
}

void CheckPngCodec() { CheckImageCodecs(); }

// ---------------------------------------------------------------------------
// Rectangles and bitmaps
TdxGpRectF MakeRect(Single X, Single Y, Single Width, Single Height) { return TdxGpRectF{X, Y, Width, Height}; }
TdxGpRect MakeRect(Integer X, Integer Y, Integer Width, Integer Height) { return TdxGpRect{X, Y, Width, Height}; }
// Right and Bottom are exclusive, so {10, 20, 110, 70} becomes X 10, Y 20, width 100, height 50.
TdxGpRect MakeRect(const TRect& R) { return TdxGpRect{R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top}; }

TdxGpRectF dxGpMakeRectF(const TRect& R) {
  // Sizes are subtracted as integers before conversion, because Single is exact only up to 2^24.
  // Edges 16777217 and 16777219 give width 2; converted first, they would give 4.
  return TdxGpRectF{Single(R.Left), Single(R.Top), Single(R.Right - R.Left), Single(R.Bottom - R.Top)};
}

TdxGpRectF dxGpMakeRectF(const TdxGpRect& R) {
  return TdxGpRectF{Single(R.X), Single(R.Y), Single(R.Width), Single(R.Height)};
}

// Exact comparison without tolerance: values that differ by a rounding error count as different.
bool dxGpRectIsEqual(const TdxGpRectF& R1, const TdxGpRectF& R2) {
  return R1.X == R2.X && R1.Y == R2.Y && R1.Width == R2.Width && R1.Height == R2.Height;
}

GpBitmap* dxGpCreateBitmap(Integer AWidth, Integer AHeight) {
  GpBitmap* Result = nullptr;
  // Stride 0 with null pixel data makes GDI+ allocate the pixels itself. The format is
  // premultiplied ARGB, and the caller must dispose of the bitmap.
  GdipCheck(GdipCreateBitmapFromScan0(AWidth, AHeight, 0, PixelFormat32bppPARGB, nullptr, &Result));
  return Result;
}

GpBitmap* dxGpCreateBitmap(const TSize& ASize) { return dxGpCreateBitmap(ASize.cx, ASize.cy); }
GpBitmap* dxGpCreateBitmap(const TRect& R) { return dxGpCreateBitmap(R.Right - R.Left, R.Bottom - R.Top); }

// ---------------------------------------------------------------------------
// Module start-up: loading waits for the first CheckGdiPlus.
namespace {
void RegisterGDIPlusAPIAssistants() {
  // Loads nothing; it just keeps the flag false while no library is held.
  if (!FGDIPlusLibrary) FGDIPresent = false;
}
void UnregisterGDIPlusAPIAssistants() { GdiPlusUnload(); }

void dxGDIPlusAPIInitialization() { dxUnitsLoader()->AddUnit(&RegisterGDIPlusAPIAssistants, &UnregisterGDIPlusAPIAssistants); }
// RemoveUnit gets the same procedure address that AddUnit received as its second argument, so the
// two must be changed together.
void dxGDIPlusAPIFinalization() { dxUnitsLoader()->RemoveUnit(&UnregisterGDIPlusAPIAssistants); }
}  // namespace

const TdxModule dxGDIPlusAPIModule = {u"dxGDIPlusAPI", &dxGDIPlusAPIInitialization, &dxGDIPlusAPIFinalization};

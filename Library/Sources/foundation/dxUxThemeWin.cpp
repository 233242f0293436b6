/*
 * Forwards visual-style, buffered-paint and panning-feedback calls to functions looked up in
 * UxTheme.dll at run time. Start-up fills a table of addresses in the order of the name list; a
 * wrapper picks its slot by a fixed index, casts the address to the right signature and calls it,
 * or returns a fallback when the slot is empty. Before start-up, after shutdown and on systems
 * without the library the table is empty, so the wrappers still answer. The table has no locking,
 * so filling, swapping and clearing must not overlap with calls.
 */
#include "dxUxTheme.h"

#include <commctrl.h>

#include <string_view>
#include <utility>

namespace {
// Binding order; the index of each name is its slot in Procs.
constexpr const char* EntryPointNames[dxUxThemeEntryPointCount] = {
    "CloseThemeData", "DrawThemeBackground", "DrawThemeEdge", "DrawThemeIcon", "DrawThemeParentBackground",
    "DrawThemeText", "DrawThemeTextEx", "EnableThemeDialogTexture", "GetCurrentThemeName",
    "GetThemeAppProperties", "GetThemeBackgroundContentRect", "GetThemeBackgroundRegion",
    "GetThemeBackgroundExtent", "GetThemeBool", "GetThemeColor", "GetThemeDocumentationProperty",
    "GetThemeEnumValue", "GetThemeFilename", "GetThemeFont", "GetThemeInt", "GetThemeIntList", "GetThemeMargins",
    "GetThemeMetric", "GetThemePartSize", "GetThemePosition", "GetThemePropertyOrigin", "GetThemeRect",
    "GetThemeString", "GetThemeSysBool", "GetThemeSysColor", "GetThemeSysColorBrush", "GetThemeSysFont",
    "GetThemeSysInt", "GetThemeSysSize", "GetThemeSysString", "GetThemeTextExtent", "GetThemeTextMetrics",
    "GetWindowTheme", "HitTestThemeBackground", "IsAppThemed", "IsThemeActive", "IsThemePartDefined",
    "IsThemeBackgroundPartiallyTransparent", "IsThemeDialogTextureEnabled", "OpenThemeData",
    "SetThemeAppProperties", "SetWindowTheme", "BeginBufferedPaint", "BufferedPaintClear", "BufferedPaintInit",
    "BufferedPaintSetAlpha", "BufferedPaintUnInit", "EndBufferedPaint", "BeginPanningFeedback",
    "UpdatePanningFeedback", "EndPanningFeedback"};

// Slots of the entry points that have a wrapper here. The gaps are names that are bound but not
// wrapped: slot 3, for example, is DrawThemeIcon. Inserting a name in the list shifts the numbers
// after it.
enum TEntryPoint {
  epCloseThemeData = 0,
  epDrawThemeBackground = 1,
  epDrawThemeEdge = 2,
  epDrawThemeParentBackground = 4,
  epDrawThemeText = 5,
  epDrawThemeTextEx = 6,
  epGetCurrentThemeName = 8,
  epGetThemeBackgroundContentRect = 10,
  epGetThemeBackgroundRegion = 11,
  epGetThemeColor = 14,
  epGetThemeMargins = 21,
  epGetThemePartSize = 23,
  epIsThemeActive = 40,
  epIsThemeBackgroundPartiallyTransparent = 42,
  epOpenThemeData = 44,
  epBeginBufferedPaint = 47,
  epBufferedPaintClear = 48,
  epBufferedPaintInit = 49,
  epBufferedPaintSetAlpha = 50,
  epBufferedPaintUnInit = 51,
  epEndBufferedPaint = 52,
  epBeginPanningFeedback = 53,
  epUpdatePanningFeedback = 54,
  epEndPanningFeedback = 55,
};

constexpr bool Named(TEntryPoint AIndex, std::string_view AName) { return EntryPointNames[AIndex] == AName; }
// Stops the build when an index and its name drift apart, which would otherwise call a different
// function through the wrong signature. A new enumerator needs its own line here.
static_assert(Named(epCloseThemeData, "CloseThemeData") && Named(epDrawThemeBackground, "DrawThemeBackground") &&
              Named(epDrawThemeEdge, "DrawThemeEdge") && Named(epDrawThemeParentBackground, "DrawThemeParentBackground") &&
              Named(epDrawThemeText, "DrawThemeText") && Named(epDrawThemeTextEx, "DrawThemeTextEx") &&
              Named(epGetCurrentThemeName, "GetCurrentThemeName") &&
              Named(epGetThemeBackgroundContentRect, "GetThemeBackgroundContentRect") &&
              Named(epGetThemeBackgroundRegion, "GetThemeBackgroundRegion") && Named(epGetThemeColor, "GetThemeColor") &&
              Named(epGetThemeMargins, "GetThemeMargins") && Named(epGetThemePartSize, "GetThemePartSize") &&
              Named(epIsThemeActive, "IsThemeActive") &&
              Named(epIsThemeBackgroundPartiallyTransparent, "IsThemeBackgroundPartiallyTransparent") &&
              Named(epOpenThemeData, "OpenThemeData") && Named(epBeginBufferedPaint, "BeginBufferedPaint") &&
              Named(epBufferedPaintClear, "BufferedPaintClear") && Named(epBufferedPaintInit, "BufferedPaintInit") &&
              Named(epBufferedPaintSetAlpha, "BufferedPaintSetAlpha") &&
              Named(epBufferedPaintUnInit, "BufferedPaintUnInit") && Named(epEndBufferedPaint, "EndBufferedPaint") &&
              Named(epBeginPanningFeedback, "BeginPanningFeedback") &&
              Named(epUpdatePanningFeedback, "UpdatePanningFeedback") &&
              Named(epEndPanningFeedback, "EndPanningFeedback"));

HMODULE FThemeLibrary = nullptr;
// A null slot means the entry point is missing or not bound yet; the wrappers need no other flag.
FARPROC Procs[dxUxThemeEntryPointCount] = {};

// The bound entry point as a function of type F, nil when missing.
template <class F>
F Proc(TEntryPoint AIndex) {
  // The cast is unchecked: F must match the export's parameters, return type and WINAPI
  // convention.
  return reinterpret_cast<F>(reinterpret_cast<void (*)()>(Procs[AIndex]));
}

// Calls the entry point, or answers AMissing when the system lacks it.
template <class F, class R, class... A>
R CallOr(TEntryPoint AIndex, R AMissing, A... Args) {
  // F is named by the caller while R and A are deduced. Arguments are therefore passed by value,
  // so an out parameter has to be handed over as a pointer. AMissing should have the function's
  // own return type, which is why callers write BOOL(FALSE) or HTHEME(nullptr).
  F Fn = Proc<F>(AIndex);
  return Fn ? Fn(Args...) : AMissing;
}

// Reinterprets without copying, so TRect must keep the layout of RECT: left, top, right, bottom as
// 32-bit integers. A null pointer stays null, which matters for the optional rectangles.
const RECT* AsRect(const TRect* R) { return reinterpret_cast<const RECT*>(R); }
RECT* AsRect(TRect* R) { return reinterpret_cast<RECT*>(R); }
}  // namespace

// Null means either that the entry point is missing or that no theme data matches the class list.
// A handle that is not null has to be given back through CloseThemeData.
HTHEME OpenThemeData(HWND hwnd, const wchar_t* pszClassList) {
  return CallOr<HTHEME(WINAPI*)(HWND, LPCWSTR)>(epOpenThemeData, HTHEME(nullptr), hwnd, pszClassList);
}

HRESULT CloseThemeData(HTHEME hTheme) {
  return CallOr<HRESULT(WINAPI*)(HTHEME)>(epCloseThemeData, E_NOTIMPL, hTheme);
}

// A null pClipRect draws without extra clipping.
HRESULT DrawThemeBackground(HTHEME hTheme, HDC hdc, int iPartId, int iStateId, const TRect* pRect,
                            const TRect* pClipRect) {
  return CallOr<HRESULT(WINAPI*)(HTHEME, HDC, int, int, const RECT*, const RECT*)>(
      epDrawThemeBackground, E_NOTIMPL, hTheme, hdc, iPartId, iStateId, AsRect(pRect), AsRect(pClipRect));
}

HRESULT DrawThemeBackground(HTHEME hTheme, HDC hdc, int iPartId, int iStateId, const TRect& pRect,
                            const TRect* pClipRect) {
  // Taking the address selects the pointer overload, so this does not call itself.
  return DrawThemeBackground(hTheme, hdc, iPartId, iStateId, &pRect, pClipRect);
}

HRESULT DrawThemeText(HTHEME hTheme, HDC hdc, int iPartId, int iStateId, const wchar_t* pszText, int iCharCount,
                      DWORD dwTextFlags, DWORD dwTextFlags2, const TRect* pRect) {
  return CallOr<HRESULT(WINAPI*)(HTHEME, HDC, int, int, LPCWSTR, int, DWORD, DWORD, const RECT*)>(
      epDrawThemeText, E_NOTIMPL, hTheme, hdc, iPartId, iStateId, pszText, iCharCount, dwTextFlags, dwTextFlags2,
      AsRect(pRect));
}

HRESULT DrawThemeText(HTHEME hTheme, HDC hdc, int iPartId, int iStateId, const String& AText, int iCharCount,
                      DWORD dwTextFlags, DWORD dwTextFlags2, const TRect& pRect) {
  // Relies on String holding 16-bit characters, as wchar_t does on Windows. An iCharCount of -1
  // makes the system read up to the terminating zero, which c_str supplies.
  return DrawThemeText(hTheme, hdc, iPartId, iStateId, reinterpret_cast<const wchar_t*>(AText.c_str()), iCharCount,
                       dwTextFlags, dwTextFlags2, &pRect);
}

HRESULT DrawThemeTextEx(HTHEME hTheme, HDC hdc, int iPartId, int iStateId, const wchar_t* pszText, int iCharCount,
                        DWORD dwTextFlags, TRect* pRect, const TdxDTTOpts& pOptions) {
  // pRect is not const because DTT_CALCRECT makes the call write the measured rectangle back. The
  // options go by address with their dwSize, which tells the system the record's size and should
  // keep its default.
  return CallOr<HRESULT(WINAPI*)(HTHEME, HDC, int, int, LPCWSTR, int, DWORD, RECT*, const TdxDTTOpts*)>(
      epDrawThemeTextEx, E_NOTIMPL, hTheme, hdc, iPartId, iStateId, pszText, iCharCount, dwTextFlags, AsRect(pRect),
      &pOptions);
}

HRESULT GetThemeBackgroundContentRect(HTHEME hTheme, HDC hdc, int iPartId, int iStateId,
                                      const TRect& pBoundingRect, TRect& pContentRect) {
  // When the entry point is missing, pContentRect is not written, so the result has to be checked
  // before it is used. The same holds for the other out parameters passed straight through, such
  // as sizes, colours and margins.
  return CallOr<HRESULT(WINAPI*)(HTHEME, HDC, int, int, const RECT*, RECT*)>(
      epGetThemeBackgroundContentRect, E_NOTIMPL, hTheme, hdc, iPartId, iStateId, AsRect(&pBoundingRect),
      AsRect(&pContentRect));
}

HRESULT GetThemePartSize(HTHEME hTheme, HDC hdc, int iPartId, int iStateId, const TRect* prc, int eSize,
                         TSize& psz) {
  // TSize is passed as SIZE, so it must stay two 32-bit integers, width before height.
  return CallOr<HRESULT(WINAPI*)(HTHEME, HDC, int, int, const RECT*, int, SIZE*)>(
      epGetThemePartSize, E_NOTIMPL, hTheme, hdc, iPartId, iStateId, AsRect(prc), eSize,
      reinterpret_cast<SIZE*>(&psz));
}

HRESULT GetThemePartSize(HTHEME hTheme, HDC hdc, int iPartId, int iStateId, const TRect& prc, int eSize,
                         TSize& psz) {
  return GetThemePartSize(hTheme, hdc, iPartId, iStateId, &prc, eSize, psz);
}

HRESULT GetThemePartSize(HTHEME hTheme, HDC hdc, int iPartId, int iStateId, int eSize, TSize& psz) {
  // The typed null picks the pointer overload and asks for the size without a destination
  // rectangle.
  return GetThemePartSize(hTheme, hdc, iPartId, iStateId, static_cast<const TRect*>(nullptr), eSize, psz);
}

HRESULT GetThemeBackgroundRegion(HTHEME hTheme, HDC hdc, int iPartId, int iStateId, const TRect& pRect,
                                 HRGN& pRegion) {
  // The region handle is written by the system alone; initialise it beforehand if it is read
  // without checking the result.
  return CallOr<HRESULT(WINAPI*)(HTHEME, HDC, int, int, const RECT*, HRGN*)>(
      epGetThemeBackgroundRegion, E_NOTIMPL, hTheme, hdc, iPartId, iStateId, AsRect(&pRect), &pRegion);
}

HRESULT DrawThemeEdge(HTHEME hTheme, HDC hdc, int iPartId, int iStateId, const TRect& pDestRect, UINT uEdge,
                      UINT uFlags, TRect* pContentRect) {
  return CallOr<HRESULT(WINAPI*)(HTHEME, HDC, int, int, const RECT*, UINT, UINT, RECT*)>(
      epDrawThemeEdge, E_NOTIMPL, hTheme, hdc, iPartId, iStateId, AsRect(&pDestRect), uEdge, uFlags,
      AsRect(pContentRect));
}

BOOL IsThemeBackgroundPartiallyTransparent(HTHEME hTheme, int iPartId, int iStateId) {
  // Without the entry point the part is reported as opaque, so a caller that relies on this will
  // not paint the parent behind it.
  return CallOr<BOOL(WINAPI*)(HTHEME, int, int)>(epIsThemeBackgroundPartiallyTransparent, BOOL(FALSE), hTheme,
                                                  iPartId, iStateId);
}

HRESULT GetThemeColor(HTHEME hTheme, int iPartId, int iStateId, int iPropId, COLORREF& pColor) {
  return CallOr<HRESULT(WINAPI*)(HTHEME, int, int, int, COLORREF*)>(epGetThemeColor, E_NOTIMPL, hTheme, iPartId,
                                                                    iStateId, iPropId, &pColor);
}

HRESULT GetThemeMargins(HTHEME hTheme, HDC hdc, int iPartId, int iStateId, int iPropId, const TRect* prc,
                        TdxMargins& pMargins) {
  // TdxMargins is handed over as the system's MARGINS record, so its order must stay left, right,
  // top, bottom.
  return CallOr<HRESULT(WINAPI*)(HTHEME, HDC, int, int, int, const RECT*, TdxMargins*)>(
      epGetThemeMargins, E_NOTIMPL, hTheme, hdc, iPartId, iStateId, iPropId, AsRect(prc), &pMargins);
}

HRESULT GetCurrentThemeName(wchar_t* pszThemeFileName, int cchMaxNameChars, wchar_t* pszColorBuff,
                            int cchMaxColorChars, wchar_t* pszSizeBuff, int cchMaxSizeChars) {
  // The three sizes count characters, not bytes: a wchar_t buffer of 260 elements is passed as
  // 260, not 520.
  return CallOr<HRESULT(WINAPI*)(LPWSTR, int, LPWSTR, int, LPWSTR, int)>(
      epGetCurrentThemeName, E_NOTIMPL, pszThemeFileName, cchMaxNameChars, pszColorBuff, cchMaxColorChars,
      pszSizeBuff, cchMaxSizeChars);
}

// Init and UnInit belong in pairs on each thread that uses buffered painting.
HRESULT BufferedPaintInit() { return CallOr<HRESULT(WINAPI*)()>(epBufferedPaintInit, E_NOTIMPL); }
HRESULT BufferedPaintUnInit() { return CallOr<HRESULT(WINAPI*)()>(epBufferedPaintUnInit, E_NOTIMPL); }

HPAINTBUFFER BeginBufferedPaint(HDC hdcTarget, const TRect& prcTarget, int dwFormat, TdxBPPaintParams* pPaintParams,
                                HDC& phdc) {
  // Cleared first, so the caller sees a null DC when the entry point is missing. On a null result
  // there is no buffer to end.
  phdc = nullptr;
  return CallOr<HPAINTBUFFER(WINAPI*)(HDC, const RECT*, int, TdxBPPaintParams*, HDC*)>(
      epBeginBufferedPaint, HPAINTBUFFER(nullptr), hdcTarget, AsRect(&prcTarget), dwFormat, pPaintParams, &phdc);
}

HRESULT EndBufferedPaint(HPAINTBUFFER hBufferedPaint, BOOL fUpdateTarget) {
  // TRUE copies the buffer to the target DC, FALSE discards the drawing; the buffer is released
  // either way, so the handle and its DC must not be used afterwards.
  return CallOr<HRESULT(WINAPI*)(HPAINTBUFFER, BOOL)>(epEndBufferedPaint, E_NOTIMPL, hBufferedPaint, fUpdateTarget);
}

HRESULT BufferedPaintClear(HPAINTBUFFER hBufferedPaint, const TRect* prc) {
  // A null prc clears the whole buffer.
  return CallOr<HRESULT(WINAPI*)(HPAINTBUFFER, const RECT*)>(epBufferedPaintClear, E_NOTIMPL, hBufferedPaint,
                                                             AsRect(prc));
}

HRESULT BufferedPaintSetAlpha(HPAINTBUFFER hBufferedPaint, const TRect* prc, Byte alpha) {
  // An alpha of 255 makes the area opaque and 0 fully transparent. It is useful after GDI drawing,
  // which does not maintain the alpha channel; a null prc covers the whole buffer.
  return CallOr<HRESULT(WINAPI*)(HPAINTBUFFER, const RECT*, BYTE)>(epBufferedPaintSetAlpha, E_NOTIMPL,
                                                                   hBufferedPaint, AsRect(prc), alpha);
}

HRESULT DrawThemeParentBackground(HWND hwnd, HDC hdc, const TRect* prc) {
  // Some systems leave another font selected afterwards.
  HGDIOBJ Font = GetCurrentObject(hdc, OBJ_FONT);
  HRESULT Result = CallOr<HRESULT(WINAPI*)(HWND, HDC, const RECT*)>(epDrawThemeParentBackground, E_NOTIMPL, hwnd,
                                                                    hdc, AsRect(prc));
  // Runs whatever the call returned, so the DC is restored after a failure too. Other DC state is
  // not saved here.
  SelectObject(hdc, Font);
  return Result;
}

bool IsThemeActive() { return CallOr<BOOL(WINAPI*)()>(epIsThemeActive, BOOL(FALSE)) != FALSE; }

// Tells whether the DLL was loaded, not whether a particular entry point exists in it.
bool IsThemeLibraryLoaded() { return FThemeLibrary != nullptr; }

bool dxBeginPanningFeedback(HWND AWindow) {
  // Comparing with FALSE turns any nonzero BOOL into True. A False here does not stop a pan: the
  // gesture code ignores the result and scrolls without the window's bounce.
  return CallOr<BOOL(WINAPI*)(HWND)>(epBeginPanningFeedback, BOOL(FALSE), AWindow) != FALSE;
}

bool dxUpdatePanningFeedback(HWND AWindow, const TPoint& AOverpan, bool AIsInertia) {
  // AOverpan is the total offset since the feedback began, not the step since the last call.
  return CallOr<BOOL(WINAPI*)(HWND, LONG, LONG, BOOL)>(epUpdatePanningFeedback, BOOL(FALSE), AWindow,
                                                       LONG(AOverpan.X), LONG(AOverpan.Y),
                                                       BOOL(AIsInertia ? TRUE : FALSE)) != FALSE;
}

bool dxEndPanningFeedback(HWND AWindow, bool AAnimateBack) {
  // With AAnimateBack the window slides back to its place; otherwise it returns at once.
  return CallOr<BOOL(WINAPI*)(HWND, BOOL)>(epEndPanningFeedback, BOOL(FALSE), AWindow,
                                           BOOL(AAnimateBack ? TRUE : FALSE)) != FALSE;
}

// The index is not checked here or in the next function; it must lie between 0 and 55.
const char* dxUxThemeEntryPointName(Integer AIndex) { return EntryPointNames[AIndex]; }
bool dxUxThemeEntryPointBound(Integer AIndex) { return Procs[AIndex] != nullptr; }

FARPROC dxUxThemeSwapEntryPoint(const char* AName, FARPROC AProc) {
  // Compares the text of the names, not their addresses, so any string with the same spelling
  // matches. AName must not be null.
  for (Integer I = 0; I < dxUxThemeEntryPointCount; ++I)
    if (std::string_view(EntryPointNames[I]) == AName) return std::exchange(Procs[I], AProc);
  // The same answer as for a known name that had nothing bound, so the result alone does not tell
  // the two apart.
  return nullptr;
}

// ---------------------------------------------------------------------------
// Module start-up and shutdown
namespace {
void dxUxThemeInitialization() {
  InitCommonControls();
  FThemeLibrary = LoadLibraryW(L"UxTheme.dll");
  // The slots are still null at this point, so the wrappers go on returning their fallbacks.
  if (!FThemeLibrary) return;
  // GetProcAddress answers null for a name this system lacks, and only that slot stays empty.
  for (Integer I = 0; I < dxUxThemeEntryPointCount; ++I) Procs[I] = GetProcAddress(FThemeLibrary, EntryPointNames[I]);
}

void dxUxThemeFinalization() {
  // Emptied before the library is released, so a late call returns its fallback instead of jumping
  // into unloaded code. Addresses put in by dxUxThemeSwapEntryPoint are dropped as well.
  for (FARPROC& P : Procs) P = nullptr;
  if (FThemeLibrary) FreeLibrary(FThemeLibrary);
  FThemeLibrary = nullptr;
}
}  // namespace

const TdxModule dxUxThemeModule = {u"dxUxTheme", &dxUxThemeInitialization, &dxUxThemeFinalization};

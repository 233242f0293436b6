/*
 * Binds the Desktop Window Manager functions at run time instead of linking to them, so the
 * program still starts on a Windows without dwmapi.dll. The start-up hook in the module record
 * loads the library and fills the function pointers; the shutdown hook clears them and frees the
 * library. The pointers are null before start-up, after shutdown and where the library lacks an
 * entry point, so a caller must test the pointer it wants to use. IsDwmPresent tells that the
 * library was loaded, not that a given function exists.
 */
#include "cxDWMApi.h"

HMODULE dwmapiDLL = nullptr;
bool dwmPresent = false;

BOOL(WINAPI* DwmDefWindowProc)(HWND, UINT, WPARAM, LPARAM, LRESULT*) = nullptr;
HRESULT(WINAPI* DwmEnableBlurBehindWindow)(HWND, const TdxDWMBlurBehind*) = nullptr;
HRESULT(WINAPI* DwmEnableComposition)(UINT) = nullptr;
HRESULT(WINAPI* DwmEnableMMCSS)(BOOL) = nullptr;
HRESULT(WINAPI* DwmExtendFrameIntoClientArea)(HWND, const TdxMargins*) = nullptr;
HRESULT(WINAPI* DwmGetColorizationColor)(DWORD*, BOOL*) = nullptr;
HRESULT(WINAPI* DwmGetWindowAttribute)(HWND, DWORD, PVOID, DWORD) = nullptr;
HRESULT(WINAPI* DwmIsCompositionEnabled)(BOOL*) = nullptr;
HRESULT(WINAPI* DwmSetWindowAttribute)(HWND, DWORD, LPCVOID, DWORD) = nullptr;
HRESULT(WINAPI* DwmSetIconicThumbnail)(HWND, HBITMAP, DWORD) = nullptr;
HRESULT(WINAPI* DwmSetIconicLivePreviewBitmap)(HWND, HBITMAP, POINT*, DWORD) = nullptr;
HRESULT(WINAPI* DwmInvalidateIconicBitmaps)(HWND) = nullptr;

namespace {
template <class F>
void Bind(F& AProc, const char* AName) {
  // GetProcAddress gives null for a name the library does not export, which leaves that one
  // pointer null and the others usable.
  AProc = reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(dwmapiDLL, AName)));
}

void UnbindAll() {
  DwmDefWindowProc = nullptr;
  DwmEnableBlurBehindWindow = nullptr;
  DwmEnableComposition = nullptr;
  DwmEnableMMCSS = nullptr;
  DwmExtendFrameIntoClientArea = nullptr;
  DwmGetColorizationColor = nullptr;
  DwmGetWindowAttribute = nullptr;
  DwmIsCompositionEnabled = nullptr;
  DwmSetWindowAttribute = nullptr;
  DwmSetIconicThumbnail = nullptr;
  DwmSetIconicLivePreviewBitmap = nullptr;
  DwmInvalidateIconicBitmaps = nullptr;
}
}  // namespace

bool InitDWM() {
  // Major version 6 (Vista) is the first with the DWM, so older systems return before a load is
  // tried.
  if (Win32MajorVersion <= 5) return false;
  // A repeated call reuses the handle; loading again would add a reference that the single
  // FreeLibrary at shutdown does not release.
  if (!dwmapiDLL) dwmapiDLL = LoadLibraryW(L"dwmapi.dll");
  if (!dwmapiDLL) return false;
  Bind(DwmDefWindowProc, "DwmDefWindowProc");
  Bind(DwmEnableBlurBehindWindow, "DwmEnableBlurBehindWindow");
  Bind(DwmEnableComposition, "DwmEnableComposition");
  Bind(DwmEnableMMCSS, "DwmEnableMMCSS");
  Bind(DwmExtendFrameIntoClientArea, "DwmExtendFrameIntoClientArea");
  Bind(DwmGetColorizationColor, "DwmGetColorizationColor");
  Bind(DwmGetWindowAttribute, "DwmGetWindowAttribute");
  Bind(DwmIsCompositionEnabled, "DwmIsCompositionEnabled");
  Bind(DwmSetWindowAttribute, "DwmSetWindowAttribute");
  Bind(DwmSetIconicThumbnail, "DwmSetIconicThumbnail");
  Bind(DwmSetIconicLivePreviewBitmap, "DwmSetIconicLivePreviewBitmap");
  Bind(DwmInvalidateIconicBitmaps, "DwmInvalidateIconicBitmaps");
  return true;
}

bool IsDwmPresent() { return dwmPresent; }

bool IsCompositionEnabled() {
  BOOL Enabled = FALSE;
  // A present library without the entry point counts as composition off.
  return dwmPresent && DwmIsCompositionEnabled && SUCCEEDED(DwmIsCompositionEnabled(&Enabled)) && Enabled;
}

// ---------------------------------------------------------------------------
// Module start-up and shutdown
namespace {
void cxDWMApiInitialization() { dwmPresent = InitDWM(); }

void cxDWMApiFinalization() {
  dwmPresent = false;
  // The pointers lead into the library's code, so they are cleared before it is unloaded.
  UnbindAll();
  if (dwmapiDLL) FreeLibrary(dwmapiDLL);
  dwmapiDLL = nullptr;
}
}  // namespace

const TdxModule cxDWMApiModule = {u"cxDWMApi", &cxDWMApiInitialization, &cxDWMApiFinalization};

// The desktop-composition API, bound at run time from dwmapi.dll on systems
// that have it (Windows Vista and later). Takes the place of <dwmapi.h>.
#pragma once

#ifdef _DWMAPI_H_
#error "include cxDWMApi.h instead of <dwmapi.h>"
#endif

#include "dxUxTheme.h"

#define _DWMAPI_H_

// The blur-behind record of DwmEnableBlurBehindWindow.
struct TdxDWMBlurBehind {
  DWORD dwFlags = 0;
  BOOL fEnable = FALSE;
  HRGN hRgnBlur = nullptr;
  BOOL fTransitionOnMaximized = FALSE;
};

extern HMODULE dwmapiDLL;
extern bool dwmPresent;

// Nil when dwmapi.dll or the entry point is missing.
extern BOOL(WINAPI* DwmDefWindowProc)(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* plResult);
extern HRESULT(WINAPI* DwmEnableBlurBehindWindow)(HWND hWnd, const TdxDWMBlurBehind* pBlurBehind);
extern HRESULT(WINAPI* DwmEnableComposition)(UINT uCompositionAction);
extern HRESULT(WINAPI* DwmEnableMMCSS)(BOOL fEnableMMCSS);
extern HRESULT(WINAPI* DwmExtendFrameIntoClientArea)(HWND hWnd, const TdxMargins* pMarInset);
extern HRESULT(WINAPI* DwmGetColorizationColor)(DWORD* pcrColorization, BOOL* pfOpaqueBlend);
extern HRESULT(WINAPI* DwmGetWindowAttribute)(HWND hwnd, DWORD dwAttribute, PVOID pvAttribute, DWORD cbAttribute);
extern HRESULT(WINAPI* DwmIsCompositionEnabled)(BOOL* pfEnabled);
extern HRESULT(WINAPI* DwmSetWindowAttribute)(HWND hwnd, DWORD dwAttribute, LPCVOID pvAttribute, DWORD cbAttribute);
extern HRESULT(WINAPI* DwmSetIconicThumbnail)(HWND hwnd, HBITMAP hbmp, DWORD dwSITFlags);
extern HRESULT(WINAPI* DwmSetIconicLivePreviewBitmap)(HWND hwnd, HBITMAP hbmp, POINT* pptClient, DWORD dwSITFlags);
extern HRESULT(WINAPI* DwmInvalidateIconicBitmaps)(HWND hwnd);

// Loads dwmapi.dll and binds the entry points; False before Windows Vista or
// without the library.
bool InitDWM();
bool IsDwmPresent();
// Whether desktop composition is on now (False without dwmapi).
bool IsCompositionEnabled();

extern const TdxModule cxDWMApiModule;

// The visual-style API, bound at run time from UxTheme.dll by the module's
// start-up. The library calls visual styles only through these wrappers.
// A wrapper whose entry point the system lacks answers E_NOTIMPL (or 0,
// False); callers test AreVisualStylesAvailable / OpenTheme first anyway.
//
// This header takes the place of <uxtheme.h>, which must not be included
// (its declarations clash with the wrappers); <vssym32.h> gives the part and
// state numbers.
#pragma once

#ifdef _UXTHEME_H_
#error "include dxUxTheme.h instead of <uxtheme.h>"
#endif

#include "dxCore.h"

#include "Graphics.h"

// Later includes of <uxtheme.h> (through <dwmapi.h> and others) see it done.
#define _UXTHEME_H_

using HTHEME = HANDLE;
using HPAINTBUFFER = HANDLE;

// GetThemePartSize sizes.
inline constexpr int TS_MIN = 0, TS_TRUE = 1, TS_DRAW = 2;
// Buffered-paint formats and flags.
inline constexpr int BPBF_COMPATIBLEBITMAP = 0, BPBF_DIB = 1, BPBF_TOPDOWNDIB = 2, BPBF_TOPDOWNMONODIB = 3;
inline constexpr DWORD BPPF_ERASE = 1, BPPF_NOCLIP = 2, BPPF_NONCLIENT = 4;
// DrawThemeTextEx options.
inline constexpr DWORD DTT_TEXTCOLOR = 1u << 0, DTT_BORDERCOLOR = 1u << 1, DTT_SHADOWCOLOR = 1u << 2,
                       DTT_SHADOWTYPE = 1u << 3, DTT_SHADOWOFFSET = 1u << 4, DTT_BORDERSIZE = 1u << 5,
                       DTT_FONTPROP = 1u << 6, DTT_COLORPROP = 1u << 7, DTT_STATEID = 1u << 8,
                       DTT_CALCRECT = 1u << 9, DTT_APPLYOVERLAY = 1u << 10, DTT_GLOWSIZE = 1u << 11,
                       DTT_CALLBACK = 1u << 12, DTT_COMPOSITED = 1u << 13;

// The options record of DrawThemeTextEx.
struct TdxDTTOpts {
  DWORD dwSize = sizeof(TdxDTTOpts);
  DWORD dwFlags = 0;
  COLORREF crText = 0;
  COLORREF crBorder = 0;
  COLORREF crShadow = 0;
  int iTextShadowType = 0;
  POINT ptShadowOffset{};
  int iBorderSize = 0;
  int iFontPropId = 0;
  int iColorPropId = 0;
  int iStateId = 0;
  BOOL fApplyOverlay = FALSE;
  int iGlowSize = 0;
  int(WINAPI* pfnDrawTextCallback)(HDC, LPWSTR, int, LPRECT, UINT, LPARAM) = nullptr;
  LPARAM lParam = 0;
};

// The paint parameters of BeginBufferedPaint.
struct TdxBPPaintParams {
  DWORD cbSize = sizeof(TdxBPPaintParams);
  DWORD dwFlags = 0;
  const RECT* prcExclude = nullptr;
  const BLENDFUNCTION* pBlendFunction = nullptr;
};

struct TdxMargins {
  int cxLeftWidth = 0;
  int cxRightWidth = 0;
  int cyTopHeight = 0;
  int cyBottomHeight = 0;
};

HTHEME OpenThemeData(HWND hwnd, const wchar_t* pszClassList);
HRESULT CloseThemeData(HTHEME hTheme);
HRESULT DrawThemeBackground(HTHEME hTheme, HDC hdc, int iPartId, int iStateId, const TRect* pRect,
                            const TRect* pClipRect);
HRESULT DrawThemeBackground(HTHEME hTheme, HDC hdc, int iPartId, int iStateId, const TRect& pRect,
                            const TRect* pClipRect = nullptr);
HRESULT DrawThemeText(HTHEME hTheme, HDC hdc, int iPartId, int iStateId, const wchar_t* pszText, int iCharCount,
                      DWORD dwTextFlags, DWORD dwTextFlags2, const TRect* pRect);
HRESULT DrawThemeText(HTHEME hTheme, HDC hdc, int iPartId, int iStateId, const String& AText, int iCharCount,
                      DWORD dwTextFlags, DWORD dwTextFlags2, const TRect& pRect);
HRESULT DrawThemeTextEx(HTHEME hTheme, HDC hdc, int iPartId, int iStateId, const wchar_t* pszText, int iCharCount,
                        DWORD dwTextFlags, TRect* pRect, const TdxDTTOpts& pOptions);
HRESULT GetThemeBackgroundContentRect(HTHEME hTheme, HDC hdc, int iPartId, int iStateId,
                                      const TRect& pBoundingRect, TRect& pContentRect);
HRESULT GetThemePartSize(HTHEME hTheme, HDC hdc, int iPartId, int iStateId, const TRect* prc, int eSize,
                         TSize& psz);
HRESULT GetThemePartSize(HTHEME hTheme, HDC hdc, int iPartId, int iStateId, const TRect& prc, int eSize,
                         TSize& psz);
HRESULT GetThemePartSize(HTHEME hTheme, HDC hdc, int iPartId, int iStateId, int eSize, TSize& psz);
HRESULT GetThemeBackgroundRegion(HTHEME hTheme, HDC hdc, int iPartId, int iStateId, const TRect& pRect,
                                 HRGN& pRegion);
HRESULT DrawThemeEdge(HTHEME hTheme, HDC hdc, int iPartId, int iStateId, const TRect& pDestRect, UINT uEdge,
                      UINT uFlags, TRect* pContentRect);
BOOL IsThemeBackgroundPartiallyTransparent(HTHEME hTheme, int iPartId, int iStateId);
HRESULT GetThemeColor(HTHEME hTheme, int iPartId, int iStateId, int iPropId, COLORREF& pColor);
HRESULT GetThemeMargins(HTHEME hTheme, HDC hdc, int iPartId, int iStateId, int iPropId, const TRect* prc,
                        TdxMargins& pMargins);
HRESULT GetCurrentThemeName(wchar_t* pszThemeFileName, int cchMaxNameChars, wchar_t* pszColorBuff,
                            int cchMaxColorChars, wchar_t* pszSizeBuff, int cchMaxSizeChars);
HRESULT BufferedPaintInit();
HRESULT BufferedPaintUnInit();
// The buffered-paint handle (0 when none could start) and its DC in phdc.
HPAINTBUFFER BeginBufferedPaint(HDC hdcTarget, const TRect& prcTarget, int dwFormat, TdxBPPaintParams* pPaintParams,
                                HDC& phdc);
HRESULT EndBufferedPaint(HPAINTBUFFER hBufferedPaint, BOOL fUpdateTarget);
HRESULT BufferedPaintClear(HPAINTBUFFER hBufferedPaint, const TRect* prc);
HRESULT BufferedPaintSetAlpha(HPAINTBUFFER hBufferedPaint, const TRect* prc, Byte alpha);
// Keeps the font selected into hdc across the call.
HRESULT DrawThemeParentBackground(HWND hwnd, HDC hdc, const TRect* prc);

// False when the entry point is missing.
bool IsThemeActive();
bool IsThemeLibraryLoaded();

// Panning feedback: False when the system has none.
bool dxBeginPanningFeedback(HWND AWindow);
bool dxUpdatePanningFeedback(HWND AWindow, const TPoint& AOverpan, bool AIsInertia);
bool dxEndPanningFeedback(HWND AWindow, bool AAnimateBack);

// Names of the bound entry points in binding order, and whether each is bound.
inline constexpr Integer dxUxThemeEntryPointCount = 56;
const char* dxUxThemeEntryPointName(Integer AIndex);
bool dxUxThemeEntryPointBound(Integer AIndex);
// For tests: binds the named entry point to AProc (nullptr unbinds it) and
// returns what was bound before; nullptr for an unknown name.
FARPROC dxUxThemeSwapEntryPoint(const char* AName, FARPROC AProc);

extern const TdxModule dxUxThemeModule;

// Wine's display shows what a real window paints: a popup of the installer's
// size, filled with a known colour, read back through a screen DC.
#include <gtest/gtest.h>

#include <windows.h>

namespace {

COLORREF g_fill = 0;

LRESULT CALLBACK FillProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      HBRUSH brush = CreateSolidBrush(g_fill);
      FillRect(dc, &ps.rcPaint, brush);
      DeleteObject(brush);
      EndPaint(hwnd, &ps);
      return 0;
    }
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

// Pumps messages until the screen shows `expected` at (x, y), for at most
// about two seconds; returns the last pixel seen.
COLORREF ScreenPixel(int x, int y, COLORREF expected) {
  COLORREF seen = CLR_INVALID;
  for (int i = 0; i < 200 && seen != expected; ++i) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    HDC screen = GetDC(nullptr);
    seen = GetPixel(screen, x, y);
    ReleaseDC(nullptr, screen);
    if (seen != expected) Sleep(10);
  }
  return seen;
}

TEST(HarnessDisplay, PopupWindowPaintsOnTheScreen) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSW wc{};
  wc.lpfnWndProc = FillProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = L"NvHarnessPopup";
  ASSERT_NE(RegisterClassW(&wc), 0);

  const int width = 533, height = 284;
  const int left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2, top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  HWND hwnd = CreateWindowExW(WS_EX_TOPMOST, wc.lpszClassName, L"", WS_POPUP, left, top, width, height, nullptr,
                              nullptr, instance, nullptr);
  ASSERT_NE(hwnd, nullptr);
  ShowWindow(hwnd, SW_SHOWNORMAL);
  UpdateWindow(hwnd);

  RECT window, client;
  GetWindowRect(hwnd, &window);
  GetClientRect(hwnd, &client);
  EXPECT_EQ(window.left, left);
  EXPECT_EQ(window.top, top);
  EXPECT_EQ(window.right - window.left, width);
  EXPECT_EQ(window.bottom - window.top, height);
  EXPECT_EQ(client.right, width);
  EXPECT_EQ(client.bottom, height);

  // A second colour proves the screen follows the window, not a stale picture.
  const POINT points[] = {{left, top}, {left + width - 1, top + height - 1}, {left + width / 2, top + height / 2}};
  for (COLORREF colour : {RGB(0x20, 0x80, 0xC0), RGB(0xF0, 0x30, 0x10)}) {
    g_fill = colour;
    InvalidateRect(hwnd, nullptr, FALSE);
    for (POINT p : points) {
      EXPECT_EQ(ScreenPixel(p.x, p.y, colour), colour) << "at " << p.x << "," << p.y;
    }
  }
  DestroyWindow(hwnd);
  UnregisterClassW(wc.lpszClassName, instance);
}

}  // namespace

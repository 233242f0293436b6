// Shared by the window-service tests: the exceptions that reach the
// application, message pumping with a time limit and small window helpers.
#pragma once

#include "dxFoundationModules.h"

#include "Forms.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace wstest {

// Messages of the exceptions handed to Application->HandleException.
inline std::vector<String>& Exceptions() {
  static std::vector<String> L;
  return L;
}

// Pumps messages until Cond holds or the time is up.
template <class F>
bool PumpUntil(F Cond, int TimeoutMs = 3000) {
  const ULONGLONG End = GetTickCount64() + ULONGLONG(TimeoutMs);
  while (!Cond()) {
    Application->ProcessMessages();
    if (Cond()) break;
    if (GetTickCount64() > End) return false;
    Sleep(1);
  }
  return true;
}

// The GDI objects the process holds: the system's count, or, where the
// system does not count them (Wine), how many of its table's slots are taken,
// found by filling the table with brushes and freeing them again.
inline long GdiObjects() {
  if (DWORD N = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS)) return long(N);
  constexpr long Limit = 1 << 18;
  std::vector<HBRUSH> Brushes;
  Brushes.reserve(1 << 17);
  while (long(Brushes.size()) < Limit) {
    HBRUSH B = CreateSolidBrush(0);
    if (!B) break;
    Brushes.push_back(B);
  }
  for (HBRUSH B : Brushes) DeleteObject(B);
  return Limit - long(Brushes.size());
}

// No GDI object was left behind since Before was taken.
inline void ExpectNoGdiLeak(long Before) { EXPECT_EQ(GdiObjects(), Before); }

inline void Pump(int Ms) {
  PumpUntil([] { return false; }, Ms);
}

// A plain top-level window of the system's "STATIC" class, destroyed with
// the object.
struct TScopedWindow {
  HWND Handle;
  explicit TScopedWindow(DWORD AStyle = WS_POPUP | WS_VISIBLE, HWND AParent = nullptr, RECT R = {100, 100, 300, 250})
      : Handle(CreateWindowExW(0, L"STATIC", L"", AStyle, R.left, R.top, R.right - R.left, R.bottom - R.top,
                               AParent, nullptr, GetModuleHandleW(nullptr), nullptr)) {}
  ~TScopedWindow() {
    if (IsWindow(Handle)) DestroyWindow(Handle);
  }
  TScopedWindow(const TScopedWindow&) = delete;
  TScopedWindow& operator=(const TScopedWindow&) = delete;
};

// A memory DC with a 32-bit top-down DIB section selected, filled white.
struct TDibSection {
  int Width, Height;
  HDC DC = CreateCompatibleDC(nullptr);
  HBITMAP Bitmap = nullptr;
  HGDIOBJ OldBitmap = nullptr;
  DWORD* Pixels = nullptr;
  TDibSection(int AWidth, int AHeight) : Width(AWidth), Height(AHeight) {
    BITMAPINFO BI{};
    BI.bmiHeader = {sizeof(BITMAPINFOHEADER), Width, -Height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* Bits = nullptr;
    Bitmap = CreateDIBSection(DC, &BI, DIB_RGB_COLORS, &Bits, nullptr, 0);
    OldBitmap = SelectObject(DC, Bitmap);
    Pixels = static_cast<DWORD*>(Bits);
    Clear();
  }
  ~TDibSection() {
    SelectObject(DC, OldBitmap);
    DeleteObject(Bitmap);
    DeleteDC(DC);
  }
  TDibSection(const TDibSection&) = delete;
  TDibSection& operator=(const TDibSection&) = delete;
  void Clear() { std::fill(Pixels, Pixels + Width * Height, 0x00FFFFFFu); }
  // Something was drawn: a pixel is no longer white.
  bool Drawn() const {
    GdiFlush();
    return std::any_of(Pixels, Pixels + Width * Height, [](DWORD P) { return (P & 0xFFFFFF) != 0xFFFFFFu; });
  }
};

// Runs a module's shutdown for the test's span and starts it again after.
struct TModuleStopped {
  const TdxModule& Module;
  explicit TModuleStopped(const TdxModule& AModule) : Module(AModule) { Module.Finalization(); }
  ~TModuleStopped() { Module.Initialization(); }
};

class WinServicesTest : public ::testing::Test {
 protected:
  void SetUp() override { Exceptions().clear(); }
};

}  // namespace wstest

// Shared by the window-service tests: the exceptions that reach the
// application, message pumping with a time limit and small window helpers.
#pragma once

#include "dxFoundationModules.h"

#include "Forms.h"
#include "NvForegroundTurn.h"
#include "NvGdiObjects.h"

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

inline long GdiObjects() { return nv::test::GdiObjectCount(); }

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

 private:
  // The windows, the cursor and the focus are the desktop's: the other test
  // programs' window tests wait while one of these runs.
  nv::test::TForegroundTurn Turn;
};

}  // namespace wstest

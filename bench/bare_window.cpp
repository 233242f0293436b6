// The quickest window this system can show: registers a class, creates a
// borderless window of the installer's client size in the screen's centre,
// fills it with one colour at its first paint and quits a moment later. It
// takes the installer's window class name so that the e2e probe times its
// first paint exactly as it times the installer's
// (e2e_probe start bare_window.exe REF.ppm ...; REF a 533 x 284 picture of
// the colour 0x2D5A87).
#include <windows.h>

namespace {
constexpr int Width = 533, Height = 284;
constexpr COLORREF Colour = RGB(0x2D, 0x5A, 0x87);

LRESULT CALLBACK Proc(HWND W, UINT Msg, WPARAM WP, LPARAM LP) {
  switch (Msg) {
    case WM_PAINT: {
      PAINTSTRUCT Ps;
      HDC Dc = BeginPaint(W, &Ps);
      HBRUSH B = CreateSolidBrush(Colour);
      FillRect(Dc, &Ps.rcPaint, B);
      DeleteObject(B);
      EndPaint(W, &Ps);
      SetTimer(W, 1, 1500, nullptr);  // long enough for the probe to see it
      return 0;
    }
    case WM_TIMER:
      DestroyWindow(W);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(W, Msg, WP, LP);
}
}  // namespace

int WINAPI wWinMain(HINSTANCE Instance, HINSTANCE, PWSTR, int) {
  WNDCLASSW C{};
  C.lpfnWndProc = Proc;
  C.hInstance = Instance;
  C.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
  C.lpszClassName = L"TForm1";
  RegisterClassW(&C);
  const int X = (GetSystemMetrics(SM_CXSCREEN) - Width) / 2, Y = (GetSystemMetrics(SM_CYSCREEN) - Height) / 2;
  HWND W = CreateWindowExW(0, C.lpszClassName, L"bare", WS_POPUP | WS_VISIBLE, X, Y, Width, Height, nullptr, nullptr,
                           Instance, nullptr);
  if (!W) return 1;
  MSG M;
  while (GetMessageW(&M, nullptr, 0, 0) > 0) {
    TranslateMessage(&M);
    DispatchMessageW(&M);
  }
  return 0;
}

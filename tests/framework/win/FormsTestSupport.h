// Shared by the window tests: the framework started once per process, form
// descriptions served from memory, message pumping with a time limit and a
// recorder of exceptions that reach the application.
#pragma once

#include "ActnList.h"
#include "ComCtrls.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "NvForegroundTurn.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace fwtest {

// Form descriptions by resource name (class name in upper case).
inline std::map<String, std::string>& Descriptions() {
  static std::map<String, std::string> M;
  return M;
}

// Exceptions handed to Application->HandleException.
struct TExceptionLog {
  std::vector<String> Messages;
  std::vector<String> Classes;
  void Record(TObject*, Exception* E) {
    Messages.push_back(E->Message());
    Classes.push_back(E->ClassName());
  }
};

inline TExceptionLog& Exceptions() {
  static TExceptionLog L;
  return L;
}

inline void Start() {
  static bool Done = false;
  if (Done) return;
  Done = true;
  StartFramework();
  Application->OnException = TExceptionEvent::Bind([](TObject* S, Exception* E) { Exceptions().Record(S, E); });
  SetFormResourceFinder([](const String& Name) -> TStream* {
    auto It = Descriptions().find(Name);
    if (It == Descriptions().end()) return nullptr;
    auto* S = New<TMemoryStream>();
    S->WriteBuffer(It->second.data(), Integer(It->second.size()));
    S->SetPosition(0);
    return S;
  });
}

// Pumps messages until Cond holds or the time is up.
template <class F>
bool PumpUntil(F Cond, int TimeoutMs = 3000) {
  ULONGLONG End = GetTickCount64() + ULONGLONG(TimeoutMs);
  while (!Cond()) {
    Application->ProcessMessages();
    if (Cond()) break;
    if (GetTickCount64() > End) return false;
    Sleep(2);
  }
  return true;
}

inline void Pump(int Ms = 50) {
  PumpUntil([] { return false; }, Ms);
}

inline String WindowClassOf(HWND H) {
  wchar_t Buf[256] = {};
  int N = GetClassNameW(H, Buf, 256);
  return String(Buf, Buf + N);
}

inline std::string Narrow(const String& S) { return UTF8Encode(S); }

// Posts a key press (down, char when printable, up) to a window.
inline void PostKey(HWND Wnd, Word VK, Char Ch = 0) {
  UINT Scan = MapVirtualKeyW(VK, MAPVK_VK_TO_VSC);
  PostMessageW(Wnd, WM_KEYDOWN, VK, LPARAM(1 | (Scan << 16)));
  if (Ch) PostMessageW(Wnd, WM_CHAR, Ch, LPARAM(1 | (Scan << 16)));
  PostMessageW(Wnd, WM_KEYUP, VK, LPARAM(1 | (Scan << 16) | (3u << 30)));
}

// Sets or clears a key in this thread's keyboard state (GetKeyState).
inline void SetKeyDown(Word VK, bool Down) {
  BYTE State[256];
  GetKeyboardState(State);
  State[VK] = Down ? 0x80 : 0;
  SetKeyboardState(State);
}

using nv::test::TForegroundTurn;

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Start();
    Exceptions() = TExceptionLog{};
  }
  TForegroundTurn Turn;
};

}  // namespace fwtest

// Shared by the button tests under Wine: a form with buttons, real mouse
// input at a button's points, and a popup menu that records where and when
// it was asked to show instead of running the system's menu loop.
#pragma once

#include "FormsTestSupport.h"
#include "cxButtons.h"
#include "cxCheckBox.h"

#include <functional>

namespace ctltest {

using namespace fwtest;

class TRecordingMenu : public TPopupMenu {
  NV_CLASS(TRecordingMenu, TPopupMenu)
 public:
  void Popup(Integer X, Integer Y) override {
    Shown.push_back({X, Y});
    if (WhileShown) WhileShown();
  }
  std::vector<TPoint> Shown;
  std::function<void()> WhileShown;
};

// Real mouse input (the input queue, behind posted messages) at a client
// point of the control.
inline void SendMouse(TControl* C, Integer X, Integer Y, DWORD AFlags) {
  TPoint P = C->ClientToScreen({X, Y});
  SetCursorPos(P.X, P.Y);
  INPUT I{};
  I.type = INPUT_MOUSE;
  I.mi.dwFlags = AFlags;
  SendInput(1, &I, sizeof(INPUT));
}

// Pumps until the input and the posted messages are handled (or 2 s pass).
inline void Settle() {
  Pump(20);
  PumpUntil([] { return HIWORD(GetQueueStatus(QS_INPUT | QS_POSTMESSAGE)) == 0; }, 2000);
}

// What a menu loop does with the press that opened it: takes the capture
// and eats the release.
inline void EatRelease(TControl* C, Integer X, Integer Y) {
  ReleaseCapture();
  SendMouse(C, X, Y, MOUSEEVENTF_LEFTUP);
  MSG M;
  for (int I = 0; I < 100 && !PeekMessageW(&M, nullptr, WM_LBUTTONUP, WM_LBUTTONUP, PM_REMOVE); ++I) Sleep(5);
}

// Real key input: each pair a virtual key and whether it is a release.
inline void SendKeys(std::initializer_list<std::pair<WORD, bool>> AKeys) {
  std::vector<INPUT> In;
  for (auto [VK, Up] : AKeys) {
    INPUT I{};
    I.type = INPUT_KEYBOARD;
    I.ki.wVk = VK;
    I.ki.dwFlags = Up ? KEYEVENTF_KEYUP : 0;
    In.push_back(I);
  }
  SendInput(UINT(In.size()), In.data(), sizeof(INPUT));
  Settle();
}

inline void Tap(WORD VK) { SendKeys({{VK, false}, {VK, true}}); }

inline void ClickAt(TControl* C, Integer X, Integer Y) {
  SendMouse(C, X, Y, MOUSEEVENTF_MOVE);
  Settle();
  SendMouse(C, X, Y, MOUSEEVENTF_LEFTDOWN);
  Settle();
  SendMouse(C, X, Y, MOUSEEVENTF_LEFTUP);
  Settle();
}

// A shown form in the foreground for the controls under test; the cursor
// is parked in a corner afterwards.
class FormTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    F.reset(New<TForm>(Application));
    F->SetBounds(40, 40, 420, 300);
    F->Show();
    SetForegroundWindow(F->Handle());
    Pump(30);
  }
  void TearDown() override {
    F.reset();
    SetCursorPos(1010, 750);
  }
  TOwned<TForm> F;
};

class cxButton : public FormTest {
 protected:
  TcxButton* AddButton(TcxButtonKind AKind, Integer X, Integer Y, const String& ACaption = u"Button") {
    auto* B = New<TcxButton>(F.get());
    B->SetParent(F.get());
    B->SetBounds(X, Y, 90, 28);
    B->SetKind(AKind);
    B->SetCaption(ACaption);
    B->OnClick = TNotifyEvent::Bind([this](TObject*) { ++Clicks; });
    return B;
  }
  TRecordingMenu* AddMenu() {
    auto* M = New<TRecordingMenu>(F.get());
    M->Items()->Add(NewItem(u"Item", 0, false, true, nullptr));
    return M;
  }
  Integer Clicks = 0;
};

// Check boxes on a form, counting their clicks and changes.
class cxCheckBox : public FormTest {
 protected:
  TcxCheckBox* AddCheckBox(Integer X, Integer Y, const String& ACaption = u"Option") {
    auto* C = New<TcxCheckBox>(F.get());
    C->SetParent(F.get());
    C->SetLeft(X);
    C->SetTop(Y);
    C->SetCaption(ACaption);
    C->OnClick = TNotifyEvent::Bind([this](TObject*) { ++Clicks; });
    C->Properties()->OnChange = TNotifyEvent::Bind([this](TObject*) { ++Changes; });
    return C;
  }
  Integer Clicks = 0;
  Integer Changes = 0;
};

}  // namespace ctltest

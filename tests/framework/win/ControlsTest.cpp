// Window identity, message maps and dispatch, reflection, the exception
// boundary, alignment and anchors, painting of graphic children.
#include "FormsTestSupport.h"

using namespace fwtest;

namespace {
constexpr Cardinal MsgProbe = 0x8300;  // outside the framework's and the library's ranges
constexpr Cardinal MsgBaseOnly = 0x8301;

// Records the order in which handlers of a class chain ran.
class TProbeBase : public TCustomControl {
  NV_CLASS(TProbeBase, TCustomControl)
  NV_MESSAGES(TProbeBase)
 public:
  std::vector<std::string> Log;

 protected:
  void MsgProbeBase(TMessage& M) {
    Log.push_back("base");
    M.Result = 10;
  }
  void MsgBaseOnlyHandler(TMessage& M) {
    Log.push_back("base-only");
    M.Result = 20;
  }
  void WMSize(TWMSize& M) {
    Log.push_back("size " + std::to_string(M.Width) + "x" + std::to_string(M.Height));
    InheritedMessage<inherited>(M);
  }
};

NV_MESSAGE_MAP(TProbeBase) {
  M.On<&TProbeBase::MsgProbeBase>(MsgProbe);
  M.On<&TProbeBase::MsgBaseOnlyHandler>(MsgBaseOnly);
  M.On<&TProbeBase::WMSize>(WM_SIZE);
}

class TProbeDerived : public TProbeBase {
  NV_CLASS(TProbeDerived, TProbeBase)
  NV_MESSAGES(TProbeDerived)

 protected:
  void MsgProbeDerived(TMessage& M) {
    Log.push_back("derived");
    InheritedMessage<inherited>(M);
    M.Result += 1;
  }
};

NV_MESSAGE_MAP(TProbeDerived) { M.On<&TProbeDerived::MsgProbeDerived>(MsgProbe); }

// A button that counts its reflected notifications.
class TReflectButton : public TButton {
  NV_CLASS(TReflectButton, TButton)
  NV_MESSAGES(TReflectButton)
 public:
  Integer Commands = 0;

 protected:
  void CNCommand(TWMCommand& M) {
    ++Commands;
    InheritedMessage<inherited>(M);
  }
};

NV_MESSAGE_MAP(TReflectButton) { M.On<&TReflectButton::CNCommand>(CN_COMMAND); }

// A control whose window refuses to be made.
class TRefusedWindow : public TCustomControl {
  NV_CLASS(TRefusedWindow, TCustomControl)
  NV_MESSAGES(TRefusedWindow)

 protected:
  void WMNCCreate(TMessage& M) { M.Result = 0; }
};

NV_MESSAGE_MAP(TRefusedWindow) { M.On<&TRefusedWindow::WMNCCreate>(WM_NCCREATE); }

// Controls that saw WM_CREATE through a WH_CALLWNDPROC hook, and whether
// FindControl already knew them then.
std::vector<std::pair<HWND, TWinControl*>> CreateSeen;

LRESULT CALLBACK CallWndHook(int Code, WPARAM W, LPARAM L) {
  if (Code == HC_ACTION) {
    auto* S = reinterpret_cast<CWPSTRUCT*>(L);
    if (S->message == WM_CREATE) CreateSeen.emplace_back(S->hwnd, FindControl(S->hwnd));
  }
  return CallNextHookEx(nullptr, Code, W, L);
}

TOwned<TForm> NewShownForm(Integer W = 300, Integer H = 200) {
  TOwned<TForm> F(New<TForm>(Application));
  F->SetBounds(100, 100, W, H);
  return F;
}

class ControlsTest : public WindowTest {};
}  // namespace

TEST_F(ControlsTest, WindowsKnowTheirControlAlreadyInWMCreateAndForgetItAfterDestruction) {
  TOwned<TForm> F = NewShownForm();
  auto* Panel = New<TPanel>(F.get());
  Panel->SetParent(F.get());
  auto* Button = New<TButton>(F.get());
  Button->SetParent(Panel);
  CreateSeen.clear();
  HHOOK Hook = SetWindowsHookExW(WH_CALLWNDPROC, &CallWndHook, nullptr, GetCurrentThreadId());
  F->Show();
  UnhookWindowsHookEx(Hook);
  std::map<HWND, TWinControl*> Seen(CreateSeen.begin(), CreateSeen.end());
  EXPECT_EQ(Seen[F->Handle()], F.get());
  EXPECT_EQ(Seen[Panel->Handle()], Panel);
  EXPECT_EQ(Seen[Button->Handle()], Button);
  // Window classes carry the framework class names.
  EXPECT_EQ(WindowClassOf(F->Handle()), u"TForm");
  EXPECT_EQ(WindowClassOf(Panel->Handle()), u"TPanel");
  EXPECT_EQ(WindowClassOf(Button->Handle()), u"TButton");
  // Children are created in Controls[] order: later siblings lie above.
  auto* Second = New<TPanel>(F.get());
  Second->SetParent(F.get());
  EXPECT_EQ(GetWindow(Panel->Handle(), GW_HWNDPREV), Second->Handle());

  // A foreign window (not ours) and a plain child window.
  EXPECT_EQ(FindControl(GetDesktopWindow()), nullptr);
  HWND Plain = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 5, 5, Panel->Handle(), nullptr, nullptr, nullptr);
  EXPECT_EQ(FindControl(Plain), nullptr);
  EXPECT_EQ(FindNearestControl(Plain), Panel);
  DestroyWindow(Plain);

  // Recreation maps the new handle to the same control.
  HWND Old = Button->Handle();
  Button->RecreateWnd();
  EXPECT_NE(Button->Handle(), Old);
  EXPECT_EQ(FindControl(Button->Handle()), Button);
  EXPECT_EQ(FindControl(Old), nullptr);
  HWND Last = Button->Handle();
  Button->Free();
  EXPECT_EQ(FindControl(Last), nullptr);
  EXPECT_FALSE(IsWindow(Last));
}

TEST_F(ControlsTest, AWindowThatCannotBeMadeRaisesAnOSErrorOfItsOwn) {
  // Its class is registered on the way (the look-up before sets "class does
  // not exist"): that stale code must not be reported as the reason.
  TOwned<TForm> F = NewShownForm();
  auto* R = New<TRefusedWindow>(F.get());
  R->SetParent(F.get());
  try {
    R->HandleNeeded();
    FAIL() << "no exception";
  } catch (const EOSError& E) {
    EXPECT_NE(E.ErrorCode, Cardinal(ERROR_CLASS_DOES_NOT_EXIST)) << Narrow(E.Message());
  }
  EXPECT_FALSE(R->HandleAllocated());
}

TEST_F(ControlsTest, MessageMapsRunFromTheMostDerivedClassUpAndReachTheDefault) {
  TOwned<TForm> F = NewShownForm();
  auto* P = New<TProbeDerived>(F.get());
  // Perform needs no window.
  EXPECT_FALSE(P->HandleAllocated());
  EXPECT_EQ(P->Perform(MsgProbe, 0, 0), 11);
  EXPECT_EQ(P->Log, (std::vector<std::string>{"derived", "base"}));
  P->Log.clear();
  EXPECT_EQ(P->Perform(MsgBaseOnly, 0, 0), 20);
  EXPECT_EQ(P->Log, (std::vector<std::string>{"base-only"}));
  // Private messages nobody handles give 0 (CM_ and CN_ ranges).
  EXPECT_EQ(P->Perform(CM_BASE + 0x70, 5, 5), 0);
  EXPECT_EQ(P->Perform(CN_BASE + 0x200, 5, 5), 0);
  // Text goes through WM_SETTEXT/WM_GETTEXT even without a window.
  P->SetCaption(u"Probe İ");
  EXPECT_EQ(P->Caption(), u"Probe İ");

  // Through the real window, and a replaced WindowProc that chains on.
  P->SetParent(F.get());
  P->SetBounds(0, 0, 40, 30);
  F->Show();
  EXPECT_EQ(SendMessageW(P->Handle(), MsgProbe, 0, 0), 11);
  std::vector<Cardinal> Seen;
  TWndMethod Saved = P->WindowProc;
  P->WindowProc = TWndMethod::Bind([&](TMessage& M) {
    Seen.push_back(M.Msg);
    Saved(M);
  });
  P->Log.clear();
  SetWindowPos(P->Handle(), nullptr, 0, 0, 50, 35, SWP_NOZORDER | SWP_NOMOVE);
  EXPECT_NE(std::find(Seen.begin(), Seen.end(), Cardinal(WM_SIZE)), Seen.end());
  EXPECT_NE(std::find(P->Log.begin(), P->Log.end(), "size 50x35"), P->Log.end());
  EXPECT_EQ(P->Width(), 50);
  EXPECT_EQ(P->Height(), 35);
  P->WindowProc = Saved;
  Seen.clear();
  P->Perform(MsgProbe, 0, 0);
  EXPECT_TRUE(Seen.empty());
}

TEST_F(ControlsTest, NotificationsAreReflectedToTheChildControl) {
  TOwned<TForm> F = NewShownForm();
  auto* B = New<TReflectButton>(F.get());
  B->SetParent(F.get());
  Integer Clicks = 0;
  B->OnClick = TNotifyEvent::Bind([&](TObject*) { ++Clicks; });
  auto* E = New<TEdit>(F.get());
  E->SetParent(F.get());
  E->SetTop(40);
  F->Show();
  SendMessageW(B->Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(B->Commands, 1);
  EXPECT_EQ(Clicks, 1);
  // WM_CTLCOLOREDIT: the edit answers with its brush and colours.
  E->SetColor(clYellow);
  E->Font()->SetColor(clRed);
  HDC DC = GetDC(E->Handle());
  LRESULT Brush = SendMessageW(F->Handle(), WM_CTLCOLOREDIT, WPARAM(DC), LPARAM(E->Handle()));
  EXPECT_EQ(HBRUSH(Brush), E->Brush()->Handle());
  EXPECT_EQ(GetTextColor(DC), COLORREF(0x0000FF));
  EXPECT_EQ(GetBkColor(DC), COLORREF(0x00FFFF));
  ReleaseDC(E->Handle(), DC);
  // EN_CHANGE comes back as the edit's OnChange.
  Integer Changes = 0;
  E->OnChange = TNotifyEvent::Bind([&](TObject*) { ++Changes; });
  SetWindowTextW(E->Handle(), L"typed");
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(E->Text(), u"typed");
}

TEST_F(ControlsTest, ExceptionsInHandlersReachOnExceptionAndNeverCrossTheWindowProcedure) {
  TOwned<TForm> F = NewShownForm();
  auto* B = New<TButton>(F.get());
  B->SetParent(F.get());
  Integer Phase = 0;
  B->OnClick = TNotifyEvent::Bind([&](TObject*) {
    ++Phase;
    if (Phase == 1) throw EInvalidOperation(u"boom");
    if (Phase == 2) Abort();
    if (Phase == 3) throw std::runtime_error("plain C++");
  });
  F->Show();
  for (int I = 0; I < 4; ++I) SendMessageW(B->Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(Phase, 4);
  ASSERT_EQ(Exceptions().Messages.size(), 2u);
  EXPECT_EQ(Exceptions().Messages[0], u"boom");
  EXPECT_EQ(Exceptions().Classes[0], u"EInvalidOperation");
  EXPECT_EQ(Exceptions().Messages[1], u"plain C++");

  // Utility windows and timer ticks have the same boundary.
  Integer Ticks = 0;
  TOwned<TTimer> T(New<TTimer>(nullptr));
  T->SetInterval(10);
  EXPECT_FALSE(T->Active());  // no handler, no system timer
  T->SetOnTimer(TNotifyEvent::Bind([&](TObject*) {
    ++Ticks;
    throw EConvertError(u"tick");
  }));
  EXPECT_TRUE(T->Active());
  EXPECT_TRUE(PumpUntil([&] { return Ticks >= 2; }));
  T->SetEnabled(false);
  EXPECT_FALSE(T->Active());
  EXPECT_GE(Exceptions().Messages.size(), 4u);
  EXPECT_EQ(Exceptions().Messages.back(), u"tick");
}

TEST_F(ControlsTest, AutoSizeFitsTheVisibleChildren) {
  TOwned<TForm> F = NewShownForm();
  auto* Box = New<TPanel>(F.get());
  Box->SetParent(F.get());
  Box->SetBounds(5, 5, 50, 50);
  Integer W = 7, H = 9;
  EXPECT_TRUE(Box->CanAutoSize(W, H));  // no children: unchanged
  EXPECT_EQ(W, 7);
  EXPECT_EQ(H, 9);
  auto* A = New<TButton>(F.get());
  A->SetParent(Box);
  A->SetBounds(10, 20, 75, 25);
  auto* Hidden = New<TButton>(F.get());
  Hidden->SetParent(Box);
  Hidden->SetBounds(300, 300, 75, 25);
  Hidden->SetVisible(false);
  Box->SetAutoSize(true);
  EXPECT_EQ(Box->Width(), 85);
  EXPECT_EQ(Box->Height(), 45);
}

TEST_F(ControlsTest, AlignmentHonoursMarginsAndAnchorsKeepTheirEdges) {
  TOwned<TForm> F = NewShownForm();
  F->SetBorderStyle(bsNone);
  F->SetClientSize(533, 284);
  auto* Wizard = New<TPanel>(F.get());
  Wizard->SetParent(F.get());
  Wizard->SetAlignWithMargins(true);
  Wizard->SetAlign(alClient);
  EXPECT_EQ(Wizard->BoundsRect(), Rect(3, 3, 530, 281));
  auto* Top = New<TPanel>(F.get());
  Top->SetParent(F.get());
  Top->SetHeight(20);
  Top->SetAlign(alTop);
  EXPECT_EQ(Top->BoundsRect(), Rect(0, 0, 533, 20));
  EXPECT_EQ(Wizard->BoundsRect(), Rect(3, 23, 530, 281));

  auto* Right = New<TButton>(F.get());
  Right->SetParent(Wizard);
  Right->SetBounds(400, 200, 75, 25);
  Right->SetAnchors({akRight, akBottom});
  auto* Stretch = New<TEdit>(F.get());
  Stretch->SetParent(Wizard);
  Stretch->SetBounds(10, 10, 100, 21);
  Stretch->SetAnchors({akLeft, akTop, akRight});
  F->Show();
  Integer DW = 40, DH = 30;
  F->SetClientSize(533 + DW, 284 + DH);
  EXPECT_EQ(Right->Left(), 400 + DW);
  EXPECT_EQ(Right->Top(), 200 + DH);
  EXPECT_EQ(Stretch->Width(), 100 + DW);
  EXPECT_EQ(Stretch->Left(), 10);
  // The windows moved too.
  RECT R{};
  GetWindowRect(Right->Handle(), &R);
  MapWindowPoints(HWND_DESKTOP, Wizard->Handle(), reinterpret_cast<POINT*>(&R), 2);
  EXPECT_EQ(R.left, 400 + DW);
}

// Children put on a parent and taken off anywhere: the list and the tab
// order keep the order of the rest, a plain control put on the parent moves
// none of the aligned ones and an aligned one takes its place at once.
TEST_F(ControlsTest, ChildListsKeepTheirOrderAndAlignmentAsChildrenComeAndGo) {
  TOwned<TForm> F = NewShownForm();
  F->SetBorderStyle(bsNone);
  F->SetClientSize(300, 200);
  auto* Top = New<TPanel>(F.get());
  Top->SetParent(F.get());
  Top->SetHeight(20);
  Top->SetAlign(alTop);
  std::vector<TControl*> Kids;
  for (int I = 0; I < 6; ++I) {
    TControl* C = I % 2 ? static_cast<TControl*>(New<TPaintBox>(F.get())) : New<TButton>(F.get());
    C->SetBounds(10 * I, 50, 8, 8);
    C->SetParent(F.get());
    Kids.push_back(C);
  }
  EXPECT_EQ(Top->BoundsRect(), Rect(0, 0, 300, 20));
  EXPECT_EQ(Kids[5]->BoundsRect(), Rect(50, 50, 58, 58));
  auto Order = [&] {
    std::vector<TControl*> L;
    for (Integer I = 0; I < F->ControlCount(); ++I) L.push_back(F->Controls(I));
    return L;
  };
  auto Tabs = [&] {
    std::vector<TWinControl*> L;
    F->GetTabOrderList(L);
    return L;
  };
  Kids[0]->SetParent(nullptr);
  Kids[5]->Free();
  Kids[2]->Free();
  EXPECT_EQ(Order(), (std::vector<TControl*>{Top, Kids[1], Kids[3], Kids[4]}));
  EXPECT_EQ(Tabs(), (std::vector<TWinControl*>{Top, static_cast<TWinControl*>(Kids[4])}));
  auto* Bottom = New<TPanel>(F.get());
  Bottom->SetHeight(30);
  Bottom->SetAlign(alBottom);
  Bottom->SetParent(F.get());
  EXPECT_EQ(Bottom->BoundsRect(), Rect(0, 170, 300, 200));
  Kids[0]->SetParent(F.get());
  EXPECT_EQ(Order().back(), Kids[0]);
  EXPECT_EQ(Kids[0]->BoundsRect(), Rect(0, 50, 8, 58));
  EXPECT_EQ(Tabs().back(), Kids[0]);
}

namespace {
// A parent that places its plain children itself, in a row.
class TRowPanel : public TPanel {
  NV_CLASS(TRowPanel, TPanel)
 protected:
  void AlignControls(TControl* AControl, TRect& Rect) override {
    inherited::AlignControls(AControl, Rect);
    Integer X = 0;
    for (Integer I = 0; I < ControlCount(); ++I)
      if (Controls(I)->Align() == alNone) {
        Controls(I)->SetLeft(X);
        X += Controls(I)->Width();
      }
  }
};
}  // namespace

// Plain children cost a layout pass nothing, yet a parent's own layout still
// places each one put on it, and a child aligned or anchored later is laid
// out as if it had been so from the start.
TEST_F(ControlsTest, PlainChildrenLeaveTheLayoutToWhatMovesThem) {
  TOwned<TForm> F = NewShownForm();
  F->SetBorderStyle(bsNone);
  F->SetClientSize(300, 200);
  auto* Row = New<TRowPanel>(F.get());
  Row->SetParent(F.get());
  Row->SetBounds(0, 100, 300, 50);
  for (int I = 0; I < 3; ++I) {
    auto* B = New<TPaintBox>(F.get());
    B->SetBounds(200, 5, 10 + I, 8);
    B->SetParent(Row);
  }
  EXPECT_EQ(Row->Controls(2)->BoundsRect(), Rect(21, 5, 33, 13));

  std::vector<TPaintBox*> Kids;
  for (int I = 0; I < 3; ++I) {
    Kids.push_back(New<TPaintBox>(F.get()));
    Kids.back()->SetBounds(250, 10 + 20 * I, 20, 10);
    Kids.back()->SetParent(F.get());
  }
  // Anchored to the right after it was put there: it keeps its distance to
  // the right edge.
  Kids[0]->SetAnchors(TAnchors{akTop, akRight});
  F->SetClientSize(400, 200);
  EXPECT_EQ(Kids[0]->BoundsRect(), Rect(350, 10, 370, 20));
  EXPECT_EQ(Kids[1]->BoundsRect(), Rect(250, 30, 270, 40));
  Kids[1]->SetAlign(alBottom);
  EXPECT_EQ(Kids[1]->BoundsRect(), Rect(0, 190, 400, 200));
  Kids[1]->SetAlign(alNone);
  Kids[0]->SetAnchors(TAnchors{akLeft, akTop});
  F->SetClientSize(300, 200);
  EXPECT_EQ(Kids[0]->BoundsRect(), Rect(350, 10, 370, 20));
  // Taken off and put back aligned: the parent lays it out again.
  Kids[2]->SetParent(nullptr);
  Kids[2]->SetAlign(alTop);
  Kids[2]->SetParent(F.get());
  EXPECT_EQ(Kids[2]->BoundsRect(), Rect(0, 0, 300, 10));
  Kids[2]->SetParent(nullptr);
  Kids[2]->Free();
  Kids[1]->SetAnchors(TAnchors{akLeft, akBottom});
  F->SetClientSize(300, 220);
  EXPECT_EQ(Kids[1]->Top(), 190 + 20);
}

// Each set of anchors, given before the child is put on its parent or once
// it is there, as the only child the parent's layout moves: a child at 20,
// 10, 40 by 20 of a 200 by 100 parent made 300 by 150 keeps its distance to
// the edges it is anchored to, stretches between two opposite ones, and keeps
// its centre's proportional place between two free ones.
TEST_F(ControlsTest, EachSetOfAnchorsFollowsTheParentAlone) {
  TOwned<TForm> F = NewShownForm(400, 300);
  const struct {
    TAnchors Anchors;
    TRect After;
  } Cases[] = {
      {{akLeft, akTop}, Rect(20, 10, 60, 30)},
      {{akTop, akRight}, Rect(120, 10, 160, 30)},
      {{akRight}, Rect(120, 20, 160, 40)},
      {{akRight, akBottom}, Rect(120, 60, 160, 80)},
      {{akLeft, akBottom}, Rect(20, 60, 60, 80)},
      {{akBottom}, Rect(40, 60, 80, 80)},
      {{akLeft, akTop, akRight}, Rect(20, 10, 160, 30)},
      {{akLeft, akTop, akBottom}, Rect(20, 10, 60, 80)},
      {{akLeft, akRight, akBottom}, Rect(20, 60, 160, 80)},
      {{akLeft, akTop, akRight, akBottom}, Rect(20, 10, 160, 80)},
      {{}, Rect(40, 20, 80, 40)},
  };
  for (bool Before : {true, false})
    for (const auto& C : Cases) {
      auto* P = New<TPanel>(F.get());
      P->SetParent(F.get());
      P->SetBounds(0, 0, 200, 100);
      auto* K = New<TPaintBox>(P);
      K->SetBounds(20, 10, 40, 20);
      if (Before) K->SetAnchors(C.Anchors);
      K->SetParent(P);
      if (!Before) K->SetAnchors(C.Anchors);
      P->SetBounds(0, 0, 300, 150);
      EXPECT_EQ(K->BoundsRect(), C.After) << (Before ? "anchored, then put on" : "put on, then anchored") << ", case "
                                          << (&C - Cases);
      P->Free();
    }
}

TEST_F(ControlsTest, GraphicChildrenPaintThroughTheParentAndPrintIntoAForeignDC) {
  TOwned<TForm> F = NewShownForm(200, 150);
  F->SetBorderStyle(bsNone);
  F->SetColor(clWhite);
  auto* Box = New<TPaintBox>(F.get());
  Box->SetParent(F.get());
  Box->SetBounds(10, 20, 30, 40);
  Integer Paints = 0;
  bool SawPaintCopy = false;
  Box->OnPaint = TNotifyEvent::Bind([&](TObject*) {
    ++Paints;
    SawPaintCopy = Box->ControlState().Contains(csPaintCopy);
    Box->Canvas()->Brush()->SetColor(clRed);
    Box->Canvas()->FillRect(Box->ClientRect());
  });
  F->Show();
  UpdateWindow(F->Handle());
  EXPECT_GE(Paints, 1);
  // Double-buffered, the same painting goes through a memory bitmap.
  F->SetDoubleBuffered(true);
  Integer Before = Paints;
  InvalidateRect(F->Handle(), nullptr, TRUE);
  UpdateWindow(F->Handle());
  EXPECT_EQ(Paints, Before + 1);
  EXPECT_FALSE(SawPaintCopy);
  // WM_PRINT into a memory DC paints the same, with csPaintCopy set.
  HDC Screen = GetDC(nullptr);
  HDC Mem = CreateCompatibleDC(Screen);
  HBITMAP Bmp = CreateCompatibleBitmap(Screen, 200, 150);
  HGDIOBJ Old = SelectObject(Mem, Bmp);
  SendMessageW(F->Handle(), WM_PRINT, WPARAM(Mem), PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN | PRF_NONCLIENT);
  EXPECT_TRUE(SawPaintCopy);
  EXPECT_FALSE(Box->ControlState().Contains(csPaintCopy));
  EXPECT_EQ(GetPixel(Mem, 15, 25), COLORREF(0x0000FF));
  EXPECT_EQ(GetPixel(Mem, 45, 25), COLORREF(0xFFFFFF));
  EXPECT_EQ(GetPixel(Mem, 15, 65), COLORREF(0xFFFFFF));
  SelectObject(Mem, Old);
  DeleteObject(Bmp);
  DeleteDC(Mem);
  ReleaseDC(nullptr, Screen);
}

TEST_F(ControlsTest, AllocatedWindowsRouteToTheirMethod) {
  Integer Got = 0;
  HWND W = AllocateHWnd(TWndMethod::Bind([&](TMessage& M) {
    if (M.Msg == MsgProbe) {
      Got += Integer(M.WParam);
      M.Result = 7;
      return;
    }
    if (M.Msg == MsgBaseOnly) throw Exception(u"inside");
    M.Result = 0;
  }));
  EXPECT_EQ(SendMessageW(W, MsgProbe, 5, 0), 7);
  EXPECT_EQ(Got, 5);
  EXPECT_EQ(SendMessageW(W, MsgBaseOnly, 0, 0), 0);
  ASSERT_EQ(Exceptions().Messages.size(), 1u);
  EXPECT_EQ(Exceptions().Messages[0], u"inside");
  DeallocateHWnd(W);
  EXPECT_FALSE(IsWindow(W));
}

TEST_F(ControlsTest, ObjectInstancesSubclassAWindowWithAMethod) {
  TOwned<TForm> F = NewShownForm();
  F->Show();
  HWND H = F->Handle();
  std::vector<Cardinal> Seen;
  WNDPROC Previous = nullptr;
  WNDPROC Proc = MakeObjectInstance(TWndMethod::Bind([&](TMessage& M) {
    Seen.push_back(M.Msg);
    if (M.Msg == MsgProbe) throw Exception(u"in the subclass");
    M.Result = CallWindowProcW(Previous, H, M.Msg, M.WParam, M.LParam);
  }));
  WNDPROC Other = MakeObjectInstance(TWndMethod());
  EXPECT_NE(Proc, Other);
  Previous = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(H, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Proc)));
  SetWindowTextW(H, L"subclassed");
  EXPECT_EQ(F->Caption(), u"subclassed");
  EXPECT_NE(std::find(Seen.begin(), Seen.end(), Cardinal(WM_SETTEXT)), Seen.end());
  EXPECT_EQ(SendMessageW(H, MsgProbe, 0, 0), 0);
  ASSERT_EQ(Exceptions().Messages.size(), 1u);
  EXPECT_EQ(Exceptions().Messages[0], u"in the subclass");
  // The control is still found from its window while subclassed.
  EXPECT_EQ(FindControl(H), F.get());
  SetWindowLongPtrW(H, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Previous));
  FreeObjectInstance(Proc);
  FreeObjectInstance(Other);
}

TEST_F(ControlsTest, PrivateMessagesKeepTheirNumbersAndOthersGetZero) {
  const std::pair<Cardinal, Cardinal> Numbers[] = {
      {CM_ACTIVATE, 0xB000},         {CM_DEACTIVATE, 0xB001},        {CM_DIALOGKEY, 0xB005},
      {CM_DIALOGCHAR, 0xB006},       {CM_FOCUSCHANGED, 0xB007},      {CM_PARENTFONTCHANGED, 0xB008},
      {CM_PARENTCOLORCHANGED, 0xB009}, {CM_HITTEST, 0xB00A},         {CM_VISIBLECHANGED, 0xB00B},
      {CM_ENABLEDCHANGED, 0xB00C},   {CM_COLORCHANGED, 0xB00D},      {CM_FONTCHANGED, 0xB00E},
      {CM_CURSORCHANGED, 0xB00F},    {CM_CTL3DCHANGED, 0xB010},      {CM_TEXTCHANGED, 0xB012},
      {CM_MOUSEENTER, 0xB013},       {CM_MOUSELEAVE, 0xB014},        {CM_APPKEYDOWN, 0xB016},
      {CM_BUTTONPRESSED, 0xB018},    {CM_SHOWINGCHANGED, 0xB019},    {CM_ENTER, 0xB01A},
      {CM_EXIT, 0xB01B},             {CM_DESIGNHITTEST, 0xB01C},     {CM_WANTSPECIALKEY, 0xB01E},
      {CM_SYSCOLORCHANGE, 0xB024},   {CM_WININICHANGE, 0xB025},      {CM_TABSTOPCHANGED, 0xB028},
      {CM_CHILDKEY, 0xB02E},         {CM_HINTSHOW, 0xB030},          {CM_RECREATEWND, 0xB033},
      {CM_INVALIDATE, 0xB034},       {CM_CONTROLCHANGE, 0xB036},     {CM_BIDIMODECHANGED, 0xB03C},
      {CM_BUFFEREDPRINTCLIENT, 0xB04D}, {CM_GESTURE, 0xB052},        {CM_GESTUREMANAGERCHANGED, 0xB054},
      {CN_DRAWITEM, 0xBC2B},         {CN_MEASUREITEM, 0xBC2C},       {CN_COMMAND, 0xBD11},
      {CN_HSCROLL, 0xBD14},          {CN_VSCROLL, 0xBD15},           {CN_CTLCOLOREDIT, 0xBD33},
      {CN_CTLCOLORLISTBOX, 0xBD34},  {CN_CTLCOLORBTN, 0xBD35},       {CN_CTLCOLORSCROLLBAR, 0xBD37},
      {CN_CTLCOLORSTATIC, 0xBD38},   {CN_KEYDOWN, 0xBD00},           {CN_KEYUP, 0xBD01},
      {CN_CHAR, 0xBD02},             {CN_SYSKEYDOWN, 0xBD04},        {CN_SYSCHAR, 0xBD06},
  };
  for (auto [Got, Want] : Numbers) EXPECT_EQ(Got, Want);
  // The library's own messages get 0 from framework windows.
  TOwned<TForm> F = NewShownForm();
  auto* E = New<TEdit>(F.get());
  E->SetParent(F.get());
  F->Show();
  EXPECT_EQ(SendMessageW(Application->Handle(), 0x806B, 1, 2), 0);
  EXPECT_EQ(SendMessageW(F->Handle(), 0x8118, 0, 0), 0);
  EXPECT_EQ(SendMessageW(E->Handle(), 0x8118, 0, 0), 0);
  EXPECT_EQ(SendMessageW(E->Handle(), CM_HITTEST + 0x40, 0, 0), 0);
}

TEST_F(ControlsTest, SizeChangesPassCanResizeAndConstraintsThenRaiseOnResize) {
  TOwned<TForm> F = NewShownForm();
  auto* P = New<TPanel>(F.get());
  P->SetParent(F.get());
  P->SetBounds(0, 0, 40, 40);
  F->Show();
  Integer Resizes = 0;
  bool Allow = true;
  P->OnResize = TNotifyEvent::Bind([&](TObject*) { ++Resizes; });
  P->OnCanResize = TCanResizeEvent::Bind([&](TObject*, Integer& W, Integer&, bool& Resize) {
    Resize = Allow;
    if (W == 77) W = 70;
  });
  P->Constraints()->SetMaxWidth(60);
  P->Constraints()->SetMinHeight(30);
  P->SetBounds(0, 0, 80, 10);
  EXPECT_EQ(P->Width(), 60);
  EXPECT_EQ(P->Height(), 30);
  EXPECT_GE(Resizes, 1);
  P->OnConstrainedResize = TConstrainedResizeEvent::Bind([](TObject*, Integer&, Integer&, Integer& MaxW, Integer&) { MaxW = 100; });
  P->SetWidth(77);
  EXPECT_EQ(P->Width(), 70);
  Allow = false;
  Integer Before = Resizes;
  P->SetWidth(20);
  EXPECT_EQ(P->Width(), 70);
  EXPECT_EQ(Resizes, Before);
  RECT R{};
  GetWindowRect(P->Handle(), &R);
  EXPECT_EQ(R.right - R.left, 70);
}

// The shift state is the thread's keyboard state, each key on its own: keys
// set down show, the others not.
TEST_F(ControlsTest, KeyboardStateToShiftStateReadsEachKey) {
  const std::pair<Word, TShiftStateEnum> Keys[] = {{VK_SHIFT, ssShift},  {VK_CONTROL, ssCtrl},
                                                   {VK_MENU, ssAlt},     {VK_LBUTTON, ssLeft},
                                                   {VK_RBUTTON, ssRight}, {VK_MBUTTON, ssMiddle}};
  BYTE Saved[256];
  ASSERT_TRUE(GetKeyboardState(Saved));
  TFinally Restore([&] { SetKeyboardState(Saved); });
  for (const auto& [VK, Key] : Keys) SetKeyDown(VK, false);
  EXPECT_EQ(KeyboardStateToShiftState(), TShiftState());
  for (const auto& [VK, Key] : Keys) {
    SCOPED_TRACE(int(VK));
    SetKeyDown(VK, true);
    EXPECT_EQ(KeyboardStateToShiftState(), TShiftState{Key});
    SetKeyDown(VK, false);
  }
  SetKeyDown(VK_SHIFT, true);
  SetKeyDown(VK_MBUTTON, true);
  EXPECT_EQ(KeyboardStateToShiftState(), (TShiftState{ssShift, ssMiddle}));
}

// Drop-down editors under Wine with real keys and mouse: the combo box
// (opening and closing with their reasons, the list, sizes, paste, the
// registrations and form descriptions, pixels and a picture in "Black") and
// the popup edit (its control moved in and back, the circular check).
#include "ControlsTestSupport.h"
#include "GraphicsTestSupport.h"
#include "PngArtefact.h"
#include "cxButtonEdit.h"
#include "cxCheckBox.h"
#include "cxComboBox.h"
#include "cxPopupEdit.h"
#include "cxVariants.h"
#include "cxEditConsts.h"
#include "dxThemeManager.h"
#include "Clipbrd.h"
#include "ExtCtrls.h"

using namespace ctltest;
using gxtest::PixelAt;

namespace {

class TComboForm : public TForm {
  NV_CLASS(TComboForm, TForm)
};

class cxDropDownEditTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    F.reset(New<TForm>(Application));
    F->SetBounds(100, 100, 420, 320);
    F->Show();
    SetForegroundWindow(F->Handle());
    Pump(30);
  }
  void TearDown() override {
    F.reset();
    SetCursorPos(1010, 750);
  }
  TcxComboBox* AddCombo(std::initializer_list<const char16_t*> AItems, Integer X = 20, Integer Y = 20) {
    auto* C = New<TcxComboBox>(F.get());
    C->SetParent(F.get());
    C->SetBounds(X, Y, 150, 21);
    for (const char16_t* S : AItems) C->Properties()->Items()->Add(S);
    C->Properties()->OnClosePopup = TcxEditClosePopupEvent::Bind(
        [this](TObject*, TcxEditCloseUpReason R) { Reasons.push_back(R); });
    return C;
  }
  void Focus(TcxCustomEdit* E) {
    SetForegroundWindow(F->Handle());
    E->SetFocus();
    PumpUntil([&] { return E->Focused(); }, 1000);
  }
  void Key(TcxCustomEdit* E, Word VK, Char Ch = 0) {
    PostKey(GetFocus() ? GetFocus() : E->Handle(), VK, Ch);
    Settle();
  }
  bool WaitOpen(TcxCustomDropDownEdit* E, bool AOpen = true) {
    return PumpUntil([&] { return E->DroppedDown() == AOpen; }, 5000);
  }
  TOwned<TForm> F;
  std::vector<TcxEditCloseUpReason> Reasons;
};

using cxComboBox = cxDropDownEditTest;
using cxDropDownEdit = cxDropDownEditTest;
using cxPopupEdit = cxDropDownEditTest;

TEST_F(cxComboBox, RegisteredAndReadFromAFormDescription) {
  TcxRegisteredClasses* R = GetRegisteredEditProperties();
  EXPECT_EQ(R->GetDescriptionByClass(TcxComboBoxProperties::StaticClass()), u"ComboBox");
  EXPECT_EQ(R->GetHintByClass(TcxComboBoxProperties::StaticClass()), u"Represents the combo box editor");
  EXPECT_EQ(R->GetDescriptionByClass(TcxPopupEditProperties::StaticClass()), u"PopupEdit");
  EXPECT_EQ(R->GetHintByClass(TcxPopupEditProperties::StaticClass()),
            u"Represents an edit control with a dropdown list");
  EXPECT_EQ(FilterEditsController()->FindHelper(TcxComboBoxProperties::StaticClass()).Get(),
            TcxFilterComboBoxHelper::StaticClass());

  Descriptions()[u"TCOMBOFORM"] =
      "object ComboForm: TComboForm\n"
      "  Left = 0\n  Top = 0\n  Width = 300\n  Height = 200\n"
      "  object Combo1: TcxComboBox\n"
      "    Left = 8\n    Top = 8\n    Width = 150\n    Height = 21\n"
      "    Properties.DropDownListStyle = lsFixedList\n"
      "    Properties.DropDownRows = 0\n"
      "    Properties.ImmediateDropDown = False\n"
      "    Properties.Items.Strings = (\n      'Bir'\n      #304'ki'\n      #220#231)\n"
      "  end\n"
      "end\n";
  TComboForm* Raw = nullptr;
  Application->CreateForm(ClassOf<TComboForm>(), Raw);
  TOwned<TComboForm> Form(Raw);
  auto* C = dynamic_cast<TcxComboBox*>(Form->FindComponent(u"Combo1"));
  ASSERT_NE(C, nullptr);
  TcxComboBoxProperties* P = C->Properties();
  EXPECT_EQ(P->DropDownListStyle(), lsFixedList);
  EXPECT_EQ(P->DropDownRows(), 8);  // 0 keeps the value
  EXPECT_FALSE(P->ImmediateDropDownWhenKeyPressed());
  ASSERT_EQ(P->Items()->Count(), 3);
  EXPECT_EQ(P->Items()->Strings(1), u"İki");
  EXPECT_EQ(P->Items()->Strings(2), u"Üç");
  EXPECT_EQ(P->GetEditingStyle(), esFixedList);
  EXPECT_TRUE(P->DropDownOnClick());
  // One drop-down button.
  ASSERT_EQ(P->Buttons()->Count(), 1);
  EXPECT_EQ(P->Buttons()->Items(0)->Kind(), bkDown);
  P->SetDropDownRows(-3);
  EXPECT_EQ(P->DropDownRows(), 8);
}

TEST_F(cxComboBox, KeysOpenAndCloseWithTheirReasons) {
  TcxComboBox* C = AddCombo({u"Alpha", u"Beta", u"Gamma"});
  Focus(C);
  Key(C, VK_F4);
  ASSERT_TRUE(WaitOpen(C));
  EXPECT_TRUE(IsWindowVisible(C->PopupWindow()->Handle()));
  // Below the edit, as wide as the edit, 3 rows tall.
  const TPoint Below = C->ClientToScreen(TPoint{0, C->Height()});
  EXPECT_EQ(C->PopupWindow()->Left(), Below.X);
  EXPECT_EQ(C->PopupWindow()->Top(), Below.Y);
  EXPECT_EQ(C->PopupWindow()->Width(), 150);
  TcxCustomEditListBox* L = C->LookupData()->List();
  ASSERT_NE(L, nullptr);
  EXPECT_EQ(L->Height(), 3 * L->GetItemHeight(0));
  // F4 again: closed with crClose.
  Key(C, VK_F4);
  ASSERT_TRUE(WaitOpen(C, false));
  ASSERT_EQ(Reasons.size(), 1u);
  EXPECT_EQ(Reasons.back(), crClose);
  // Alt+Down opens, Esc closes with crCancel and keeps the text.
  C->SetText(u"Beta");
  Settle();
  SetKeyDown(VK_MENU, true);
  PostMessageW(GetFocus(), WM_SYSKEYDOWN, VK_DOWN, LPARAM(1 | (1 << 29)));
  Settle();
  SetKeyDown(VK_MENU, false);
  ASSERT_TRUE(WaitOpen(C));
  Key(C, VK_ESCAPE);
  ASSERT_TRUE(WaitOpen(C, false));
  EXPECT_EQ(Reasons.back(), crCancel);
  EXPECT_EQ(C->Text(), u"Beta");
  // Down moves in the list, Enter closes with crEnter and takes the item.
  Key(C, VK_F4);
  ASSERT_TRUE(WaitOpen(C));
  Key(C, VK_DOWN);
  const Integer Highlighted = C->LookupData()->GetSelectedItem();
  Key(C, VK_RETURN);
  ASSERT_TRUE(WaitOpen(C, false));
  EXPECT_EQ(Reasons.back(), crEnter);
  ASSERT_GE(Highlighted, 0);
  EXPECT_EQ(C->Text(), C->Properties()->Items()->Strings(Highlighted));
}

// The focus leaving for a window the form does not know of (no exit runs)
// and the start of a dock drag both close the list.
TEST_F(cxComboBox, FocusLeavingAndADockDragCloseTheList) {
  TcxComboBox* C = AddCombo({u"Alpha", u"Beta"});
  HWND Plain = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 20, 200, 80, 20, F->Handle(), nullptr,
                               GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(Plain, nullptr);
  Focus(C);
  Key(C, VK_F4);
  ASSERT_TRUE(WaitOpen(C));
  SetFocus(Plain);
  EXPECT_TRUE(WaitOpen(C, false));
  EXPECT_EQ(Reasons, (std::vector<TcxEditCloseUpReason>{crUnknown}));
  DestroyWindow(Plain);

  C->SetDragKind(dkDock);
  bool OpenAtDockStart = true;
  C->OnStartDock = TStartDockEvent::Bind([&](TObject*, TDragObject*&) { OpenAtDockStart = C->DroppedDown(); });
  Focus(C);
  Key(C, VK_F4);
  ASSERT_TRUE(WaitOpen(C));
  PostMessageW(C->Handle(), WM_KEYDOWN, VK_ESCAPE, 0);  // ends the drag once it runs
  C->BeginDrag(true);
  EXPECT_FALSE(OpenAtDockStart);
  EXPECT_FALSE(C->DroppedDown());
  EXPECT_EQ(Reasons.size(), 2u);
}

TEST_F(cxComboBox, FirstReasonWinsAndInitPopupFailureShowsNothing) {
  TcxComboBox* C = AddCombo({u"Alpha", u"Beta"});
  Focus(C);
  // A second request while the first closes keeps the first reason.
  C->Properties()->OnCloseUp = TNotifyEvent::Bind([&](TObject*) { C->CloseUp(crCancel); });
  C->PopupWindow()->OnClosing = TNotifyEvent::Bind([&](TObject*) { C->CloseUp(crCancel); });
  C->DropDown();
  ASSERT_TRUE(WaitOpen(C));
  C->CloseUp(crEnter);
  ASSERT_TRUE(WaitOpen(C, false));
  EXPECT_EQ(C->CloseUpReason(), crEnter);
  ASSERT_FALSE(Reasons.empty());
  EXPECT_EQ(Reasons.back(), crEnter);
  C->Properties()->OnCloseUp = TNotifyEvent();
  C->PopupWindow()->OnClosing = TNotifyEvent();

  C->Properties()->OnInitPopup = TNotifyEvent::Bind([](TObject*) { throw Exception(u"no popup"); });
  EXPECT_THROW(C->DropDown(), Exception);
  Settle();
  EXPECT_FALSE(C->DroppedDown());
  EXPECT_FALSE(C->PopupInitialized());
  C->Properties()->OnInitPopup = TNotifyEvent();
}

TEST_F(cxComboBox, EmptyListNeverDropsDown) {
  TcxComboBox* C = AddCombo({});
  Focus(C);
  Key(C, VK_F4);
  Settle();
  EXPECT_FALSE(C->DroppedDown());
  C->SetDroppedDown(true);
  Settle();
  EXPECT_FALSE(C->DroppedDown());
}

// A shown combo, or the form holding it, freed in each state of its popup:
// open, queued to open, closed at once or later, and from inside each step
// of its closing. Nothing of it is read once it went: the process lives on,
// the application's handler gets nothing (but what a close-up handler raised
// on the way), no popup stays open and the popup opened was finalized once.
TEST_F(cxComboBox, FreedInAnyStateOfItsPopup) {
  enum TState { Queued, Open, OpenedClosedAtOnce, OpenedThenClosed, InClosing, InFinalize, InCloseUp, Raising };
  struct TCase {
    const char* Name;
    TState State;
    bool Message;  // a message handled between the last step and the free
  };
  static const TCase Cases[] = {
      {"queued", Queued, false},
      {"queued, a message", Queued, true},
      {"open", Open, false},
      {"open, a message", Open, true},
      {"opened and closed at once", OpenedClosedAtOnce, false},
      {"opened and closed at once, a message", OpenedClosedAtOnce, true},
      {"opened, then closed", OpenedThenClosed, false},
      {"opened, then closed, a message", OpenedThenClosed, true},
      {"inside the popup's closing", InClosing, false},
      {"inside the finalizing", InFinalize, false},
      {"inside the close-up event", InCloseUp, false},
      {"open, its close-up handler raising", Raising, false},
  };
  for (const TCase& K : Cases)
    for (bool WithForm : {false, true}) {
      SCOPED_TRACE(std::string(K.Name) + (WithForm ? ", with its form" : ", alone"));
      TForm* G = New<TForm>(Application);
      G->SetBounds(60, 60, 300, 200);
      G->Show();
      auto* C = New<TcxComboBox>(G);
      C->SetParent(G);
      C->SetBounds(20, 20, 150, 21);
      C->Properties()->Items()->Add(u"one");
      Application->ProcessMessages();
      Integer Inits = 0, Finals = 0;
      C->Properties()->OnInitPopup = TNotifyEvent::Bind([&](TObject*) { ++Inits; });
      C->Properties()->OnFinalizePopup = TNotifyEvent::Bind([&](TObject*) { ++Finals; });
      bool Freed = false;
      auto FreeIt = [&] {
        if (Freed) return;
        Freed = true;
        if (WithForm)
          G->Free();
        else
          C->Free();
      };
      switch (K.State) {
        case InClosing: C->PopupWindow()->OnClosing = TNotifyEvent::Bind([&](TObject*) { FreeIt(); }); break;
        case InFinalize: C->Properties()->OnFinalizePopup = TNotifyEvent::Bind([&](TObject*) { ++Finals; FreeIt(); }); break;
        case InCloseUp: C->Properties()->OnCloseUp = TNotifyEvent::Bind([&](TObject*) { FreeIt(); }); break;
        case Raising:
          C->Properties()->OnCloseUp = TNotifyEvent::Bind([](TObject*) { throw Exception(u"no close-up"); });
          break;
        default: break;
      }
      C->SetDroppedDown(true);
      if (K.State != Queued && K.State != OpenedClosedAtOnce) {
        ASSERT_TRUE(WaitOpen(C));
      }
      const HWND Popup = C->PopupWindow()->Handle();
      if (K.State != Queued && K.State != Open && K.State != Raising) C->SetDroppedDown(false);
      if (K.Message) Application->ProcessMessages();
      FreeIt();
      if (!WithForm) G->Free();
      Settle();
      const std::vector<String> Raised = K.State == Raising ? std::vector<String>{u"no close-up"} : std::vector<String>{};
      EXPECT_EQ(Exceptions().Messages, Raised);
      EXPECT_FALSE(cxPopupVisibleController()->IsAnyVisible());
      EXPECT_FALSE(IsWindow(Popup));
      EXPECT_EQ(Inits, 1);
      EXPECT_EQ(Finals, 1);
      Exceptions() = TExceptionLog{};
    }
}

TEST_F(cxComboBox, ItemClickAndTheButtonOfAnOpenPopup) {
  TcxComboBox* C = AddCombo({u"Alpha", u"Beta", u"Gamma"});
  Focus(C);
  // The drop-down button opens it.
  const TRect Button = C->ViewInfo()->ButtonsInfo[0]->Bounds;
  const TPoint B = cxRectCenter(Button);
  ClickAt(C, B.X, B.Y);
  ASSERT_TRUE(WaitOpen(C));
  // A click on the second row closes with crEnter and selects it.
  TcxCustomEditListBox* L = C->LookupData()->List();
  const Integer H = L->GetItemHeight(1);
  ClickAt(L, 20, H + H / 2);
  ASSERT_TRUE(WaitOpen(C, false));
  EXPECT_EQ(Reasons.back(), crEnter);
  EXPECT_EQ(C->Text(), u"Beta");
  // The button of an open popup closes it for good.
  ClickAt(C, B.X, B.Y);
  ASSERT_TRUE(WaitOpen(C));
  ClickAt(C, B.X, B.Y);
  Settle();
  Pump(100);
  EXPECT_FALSE(C->DroppedDown());
}

TEST_F(cxComboBox, SizesRowsAndAKeptSize) {
  static const char16_t* Names[] = {u"a", u"b", u"c", u"d", u"e", u"f", u"g", u"h", u"i", u"j",
                                    u"k", u"l", u"m", u"n", u"o", u"p", u"q", u"r", u"s", u"t"};
  TcxComboBox* C = AddCombo({});
  for (const char16_t* N : Names) C->Properties()->Items()->Add(N);
  Focus(C);
  C->DropDown();
  ASSERT_TRUE(WaitOpen(C));
  TcxCustomEditListBox* L = C->LookupData()->List();
  const Integer Row = L->GetItemHeight(0);
  EXPECT_EQ(L->Height(), 8 * Row);
  C->CloseUp(crUnknown);
  ASSERT_TRUE(WaitOpen(C, false));

  // A sizeable popup shows its panel with the grip; a resize is kept.
  C->Properties()->SetDropDownSizeable(true);
  C->DropDown();
  ASSERT_TRUE(WaitOpen(C));
  TcxCustomEditPopupWindow* W = C->PopupWindow();
  EXPECT_TRUE(W->SysPanelStyle());
  EXPECT_FALSE(cxRectIsEmpty(W->ViewInfo()->SizeGripRect));
  // Dragging the grip down by less than a row keeps the height.
  const Integer Before = W->Height();
  const TPoint G = W->ClientToScreen(cxRectCenter(W->ViewInfo()->SizeGripRect));
  SendMouse(W, cxRectCenter(W->ViewInfo()->SizeGripRect).X, cxRectCenter(W->ViewInfo()->SizeGripRect).Y,
            MOUSEEVENTF_MOVE);
  Settle();
  SendMouse(W, G.X - W->Left(), G.Y - W->Top(), MOUSEEVENTF_LEFTDOWN);
  Settle();
  SetCursorPos(G.X + 30, G.Y + Row / 2);
  SendMouse(W, G.X + 30 - W->Left(), G.Y + Row / 2 - W->Top(), MOUSEEVENTF_MOVE);
  Settle();
  SendMouse(W, G.X + 30 - W->Left(), G.Y + Row / 2 - W->Top(), MOUSEEVENTF_LEFTUP);
  Settle();
  EXPECT_EQ(W->Height(), Before);
  // Two and a half rows down: two more rows.
  W->ResizePopupWindow(TRect{W->Left(), W->Top(), W->Left() + W->Width() + 30, W->Top() + Before + 2 * Row});
  const TSize Kept{W->Width(), W->Height()};
  EXPECT_EQ(L->Height() % Row, 0);
  EXPECT_TRUE(C->PopupSizeChanged());
  EXPECT_EQ(C->Properties()->PopupWidth(), Kept.cx);
  C->CloseUp(crUnknown);
  ASSERT_TRUE(WaitOpen(C, false));
  C->DropDown();
  ASSERT_TRUE(WaitOpen(C));
  EXPECT_EQ((TSize{W->Width(), W->Height()}), Kept);
}

TEST_F(cxComboBox, PasteDropsDownAndSearches) {
  TcxComboBox* C = AddCombo({u"Alpha", u"Beta", u"Gamma"});
  Focus(C);

  // Pasting text that changes the edit drops it down and finds the item.
  C->SetText(u"");
  Settle();
  Clipboard()->SetAsText(u"Gam");
  C->PasteFromClipboard();
  ASSERT_TRUE(WaitOpen(C));
  Settle();
  EXPECT_EQ(C->LookupData()->GetSelectedItem(), 2);
  C->CloseUp(crUnknown);
}

TEST_F(cxComboBox, PopupPixelsAndAPictureInBlack) {
  for (const char16_t* Skin : {u"", u"Black"}) {
    SCOPED_TRACE(UTF8Encode(String(Skin)));
    TcxComboBox* C = AddCombo({u"Birinci", u"İkinci", u"Üçüncü"});
    C->Style()->LookAndFeel()->SetNativeStyle(false);
    C->Style()->LookAndFeel()->SetSkinName(Skin);
    if (!*Skin) {
      C->Style()->LookAndFeel()->SetKind(lfStandard);
      C->Style()->SetShadow(true);
    }
    C->Properties()->SetDropDownSizeable(true);
    Focus(C);
    C->DropDown();
    ASSERT_TRUE(WaitOpen(C));
    Settle();
    TcxCustomEditPopupWindow* W = C->PopupWindow();
    TcxCustomEditPopupWindowViewInfo* V = W->ViewInfo();
    TOwned<TcxBitmap32> B = gxtest::Surface(W->Width(), W->Height(), clFuchsia);
    V->Paint(B->cxCanvas());
    // The border as the painter draws it.
    TOwned<TcxBitmap32> Ref = gxtest::Surface(W->Width(), W->Height(), clFuchsia);
    TRect R = cxRectContent(V->Bounds, TRect{0, 0, V->Shadow ? 3 : 0, V->Shadow ? 3 : 0});
    V->Painter->DrawEditPopupWindowBorder(Ref->cxCanvas(), R, V->BorderStyle, V->ClientEdge);
    EXPECT_EQ(PixelAt(B.get(), 0, W->Height() / 2), PixelAt(Ref.get(), 0, W->Height() / 2));
    EXPECT_EQ(PixelAt(B.get(), W->Width() / 2, 0), PixelAt(Ref.get(), W->Width() / 2, 0));
    // The shadow of the standard look.
    if (!*Skin) {
      EXPECT_TRUE(V->Shadow);
      EXPECT_NE(PixelAt(B.get(), W->Width() - 2, W->Height() / 2), ColorToRGB(clFuchsia));
    }
    // The grip and the close button have ink of their own.
    const TColor PanelInk = PixelAt(B.get(), (V->SysPanelBounds.Left + V->SysPanelBounds.Right) / 2,
                                    V->SysPanelBounds.Bottom - 2);
    EXPECT_LT(gxtest::CountColor(B.get(), V->SizeGripRect, PanelInk),
              cxRectWidth(V->SizeGripRect) * cxRectHeight(V->SizeGripRect));
    if (!cxRectIsEmpty(V->CloseButtonRect)) {
      EXPECT_LT(gxtest::CountColor(B.get(), V->CloseButtonRect, PanelInk),
                cxRectWidth(V->CloseButtonRect) * cxRectHeight(V->CloseButtonRect));
    }
    // The rows sit in the client area, one text each.
    TcxCustomEditListBox* L = C->LookupData()->List();
    EXPECT_EQ(L->BoundsRect(), V->ClientRect);
    // The rows are written in the edit's text colour on its background:
    // under a dark skin both are the painter's.
    EXPECT_EQ(L->Font()->Color(), C->ViewInfo()->TextColor);
    EXPECT_EQ(L->Color(), C->ViewInfo()->BackgroundColor());
    if (*Skin) {
      // The folder box beside it and the open popup, from the screen.
      auto* Folder = New<TcxButtonEdit>(F.get());
      Folder->SetParent(F.get());
      Folder->SetBounds(200, 20, 180, 21);
      Folder->Properties()->SetReadOnly(true);
      Folder->Properties()->Buttons()->Items(0)->SetWidth(40);
      Folder->Style()->LookAndFeel()->SetNativeStyle(false);
      Folder->Style()->LookAndFeel()->SetSkinName(u"Black");
      Folder->SetText(u"C:\\Zelvor\\");
      F->Repaint();
      W->Repaint();
      Settle();
      const TPoint Origin = F->ClientToScreen({0, 0});
      TOwned<TcxBitmap32> Sheet = gxtest::Surface(420, 220, clWhite);
      HDC Screen = GetDC(nullptr);
      BitBlt(Sheet->cxCanvas()->Handle(), 0, 0, 420, 220, Screen, Origin.X, Origin.Y, SRCCOPY);
      ReleaseDC(nullptr, Screen);
      Sheet->MakeOpaque();
      pngart::SavePng(Sheet.get(), "combobox-black.png", "controls");
    }
    C->CloseUp(crUnknown);
    ASSERT_TRUE(WaitOpen(C, false));
    C->Free();
  }
}

// ---------------------------------------------------------------------------

TEST_F(cxPopupEdit, ControlMovesInAndBack) {
  auto* Panel = New<TPanel>(F.get());
  Panel->SetParent(F.get());
  Panel->SetBounds(10, 150, 300, 150);
  Panel->SetVisible(false);
  auto* E = New<TcxPopupEdit>(F.get());
  E->SetParent(F.get());
  E->SetBounds(20, 20, 150, 21);
  E->Properties()->OnClosePopup =
      TcxEditClosePopupEvent::Bind([this](TObject*, TcxEditCloseUpReason R) { Reasons.push_back(R); });
  // Without a control nothing drops down.
  Focus(E);
  E->DropDown();
  Settle();
  EXPECT_FALSE(E->DroppedDown());

  E->Properties()->SetPopupControl(Panel);
  E->PopupWindow()->SetModalMode(false);  // the test pumps the messages itself
  E->DropDown();
  ASSERT_TRUE(WaitOpen(E));
  TcxCustomEditPopupWindow* W = E->PopupWindow();
  EXPECT_EQ(Panel->Parent(), W);
  EXPECT_TRUE(Panel->Visible());
  EXPECT_EQ(Panel->Align(), alClient);
  // Auto-size: the panel's size plus the frame.
  const TRect X = W->GetExtents();
  EXPECT_EQ(W->Width(), 300 + X.Left + X.Right);
  EXPECT_EQ(W->Height(), 150 + X.Top + X.Bottom);
  E->CloseUp(crUnknown);
  ASSERT_TRUE(WaitOpen(E, false));
  EXPECT_EQ(Panel->Parent(), F.get());
  EXPECT_FALSE(Panel->Visible());
  EXPECT_EQ(Panel->Align(), alNone);
  EXPECT_EQ(Panel->BoundsRect(), (TRect{10, 150, 310, 300}));

  // Freeing the control clears the setting.
  Panel->Free();
  EXPECT_EQ(E->Properties()->PopupControl(), nullptr);
}

TEST_F(cxPopupEdit, CircularReferenceShowsNothing) {
  auto* Host = New<TPanel>(F.get());
  Host->SetParent(F.get());
  Host->SetBounds(0, 0, 300, 100);
  auto* E = New<TcxPopupEdit>(F.get());
  E->SetParent(Host);
  E->SetBounds(20, 20, 150, 21);
  Focus(E);
  E->Properties()->SetPopupControl(Host);
  try {
    E->DropDown();
    ADD_FAILURE() << "no error";
  } catch (const EcxEditError& Ex) {
    EXPECT_EQ(Ex.Message(), u"Circular referencing is not allowed");
  }
  Settle();
  EXPECT_FALSE(E->DroppedDown());
}

}  // namespace

namespace {

// The check box's filter helper edits its condition with a combo box of the
// two display texts.
TEST_F(cxComboBox, CheckBoxFilterHelper) {
  TOwned<TcxCheckBoxProperties> P(New<TcxCheckBoxProperties>(nullptr));
  TcxCustomFilterEditHelperClass H = FilterEditsController()->FindHelper(TcxCheckBoxProperties::StaticClass());
  ASSERT_EQ(H.Get(), TcxFilterCheckBoxHelper::StaticClass());
  EXPECT_TRUE(H->UseDisplayValue());
  EXPECT_EQ(H->GetSupportedFilterOperators(P.get(), nullptr), (TcxFilterControlOperators{fcoEqual, fcoNotEqual,
                                                                                        fcoBlanks, fcoNonBlanks}));
  TOwned<TcxCustomEdit> E(H->GetFilterEdit(P.get()));
  auto* C = dynamic_cast<TcxComboBox*>(E.get());
  ASSERT_NE(C, nullptr);
  TcxComboBoxProperties* CP = C->Properties();
  ASSERT_EQ(CP->Items()->Count(), 2);
  EXPECT_EQ(CP->Items()->Strings(0), P->GetDisplayText(P->ValueChecked()));
  EXPECT_EQ(CP->Items()->Strings(1), P->GetDisplayText(P->ValueUnchecked()));
  EXPECT_NE(CP->Items()->Strings(0), CP->Items()->Strings(1));
  EXPECT_EQ(CP->DropDownListStyle(), lsFixedList);
  C->SetParent(F.get());
  Variant V;
  String S = u"x";
  H->GetFilterValue(C, P.get(), V, S);
  EXPECT_TRUE(VarIsNull(V));
  EXPECT_EQ(S, u"");
  H->SetFilterValue(C, P.get(), P->ValueChecked());
  EXPECT_EQ(C->ItemIndex(), 0);
  H->GetFilterValue(C, P.get(), V, S);
  EXPECT_TRUE(VarEqualsExact(V, P->ValueChecked()));
  EXPECT_EQ(S, CP->Items()->Strings(0));
  H->SetFilterValue(C, P.get(), P->ValueUnchecked());
  EXPECT_EQ(C->ItemIndex(), 1);
  H->SetFilterValue(C, P.get(), Null());
  EXPECT_EQ(C->ItemIndex(), -1);
}

}  // namespace

// ---------------------------------------------------------------------------
// The drop-down protocol through the input queue: keys, typing, pasting,
// the wheel and focus.

namespace {

// Presses the keys in order and releases them in reverse, as a user does.
void SendKeys(const std::vector<WORD>& AKeys) {
  std::vector<INPUT> In;
  for (WORD K : AKeys) {
    INPUT I{};
    I.type = INPUT_KEYBOARD;
    I.ki.wVk = K;
    I.ki.wScan = WORD(MapVirtualKeyW(K, MAPVK_VK_TO_VSC));
    In.push_back(I);
  }
  for (auto It = std::rbegin(AKeys); It != std::rend(AKeys); ++It) {
    INPUT I{};
    I.type = INPUT_KEYBOARD;
    I.ki.wVk = *It;
    I.ki.wScan = WORD(MapVirtualKeyW(*It, MAPVK_VK_TO_VSC));
    I.ki.dwFlags = KEYEVENTF_KEYUP;
    In.push_back(I);
  }
  SendInput(UINT(In.size()), In.data(), sizeof(INPUT));
  Settle();
}

// One mouse event at a screen point, without the extra move SetCursorPos
// makes.
void SendMouseAbsolute(TPoint S, DWORD AFlags, Integer AWheel = 0) {
  INPUT I{};
  I.type = INPUT_MOUSE;
  I.mi.dx = LONG((S.X * 65536 + GetSystemMetrics(SM_CXSCREEN) / 2) / GetSystemMetrics(SM_CXSCREEN));
  I.mi.dy = LONG((S.Y * 65536 + GetSystemMetrics(SM_CYSCREEN) / 2) / GetSystemMetrics(SM_CYSCREEN));
  I.mi.dwFlags = AFlags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
  I.mi.mouseData = DWORD(AWheel);
  SendInput(1, &I, sizeof(INPUT));
}

TEST_F(cxDropDownEdit, KeysOpenAndCloseWithTheirReasons) {
  struct Step {
    std::vector<WORD> Keys;
    bool Open;
    TcxEditCloseUpReason Reason;  // of the close-up the keys end, if any
  };
  TcxComboBox* C = AddCombo({u"Alpha", u"Beta", u"Gamma"});
  Focus(C);
  C->SetText(u"Beta");
  const Step Steps[] = {
      {{VK_F4}, true, crUnknown},         {{VK_F4}, false, crClose},           {{VK_MENU, VK_DOWN}, true, crUnknown},
      {{VK_MENU, VK_UP}, false, crClose}, {{VK_MENU, VK_DOWN}, true, crUnknown}, {{VK_ESCAPE}, false, crCancel},
      {{VK_F4}, true, crUnknown},         {{VK_RETURN}, false, crEnter},
  };
  for (const Step& S : Steps) {
    SCOPED_TRACE(testing::Message() << "key " << S.Keys.back() << " to " << (S.Open ? "open" : "closed"));
    const size_t Before = Reasons.size();
    SendKeys(S.Keys);
    ASSERT_TRUE(WaitOpen(C, S.Open));
    if (S.Open) {
      EXPECT_EQ(Reasons.size(), Before);
    } else {
      ASSERT_EQ(Reasons.size(), Before + 1);
      EXPECT_EQ(Reasons.back(), S.Reason);
    }
  }
  // Esc and Enter on the unchanged list keep the text; none of the keys
  // reached the text.
  EXPECT_EQ(C->Text(), u"Beta");

  // Down in the open list then Enter takes the item; Esc after Down puts
  // the text back.
  SendKeys({VK_F4});
  ASSERT_TRUE(WaitOpen(C));
  SendKeys({VK_DOWN});
  SendKeys({VK_ESCAPE});
  ASSERT_TRUE(WaitOpen(C, false));
  EXPECT_EQ(C->Text(), u"Beta");
  SendKeys({VK_F4});
  ASSERT_TRUE(WaitOpen(C));
  SendKeys({VK_DOWN});
  SendKeys({VK_RETURN});
  ASSERT_TRUE(WaitOpen(C, false));
  EXPECT_EQ(C->Text(), u"Gamma");

  // Editing not allowed: Enter closes with crCancel.
  C->Properties()->SetReadOnly(true);
  SendKeys({VK_F4});
  ASSERT_TRUE(WaitOpen(C));
  SendKeys({VK_RETURN});
  ASSERT_TRUE(WaitOpen(C, false));
  EXPECT_EQ(Reasons.back(), crCancel);
  EXPECT_TRUE(Exceptions().Messages.empty());
}

TEST_F(cxDropDownEdit, TypingDropsDownOnlyWhenAsked) {
  TcxComboBox* C = AddCombo({u"Alpha", u"Beta", u"Gamma"});
  Focus(C);
  C->Properties()->SetImmediateDropDownWhenKeyPressed(false);
  SendKeys({'G'});
  Pump(100);
  EXPECT_FALSE(C->DroppedDown());
  EXPECT_EQ(C->Text().substr(0, 1), u"g");  // typed, completed from the list
  C->SetText(u"");
  C->Properties()->SetImmediateDropDownWhenKeyPressed(true);
  SendKeys({'G'});
  ASSERT_TRUE(WaitOpen(C));
  // The typed text is searched in the list.
  EXPECT_EQ(C->LookupData()->GetSelectedItem(), 2);
  SendKeys({VK_ESCAPE});
  ASSERT_TRUE(WaitOpen(C, false));
}

TEST_F(cxDropDownEdit, CtrlVDropsDownAndSearchesWhenTheTextChanges) {
  TcxComboBox* C = AddCombo({u"Alpha", u"Beta", u"Gamma"});
  Focus(C);
  C->SetText(u"");
  Clipboard()->SetAsText(u"Bet");
  SendKeys({VK_CONTROL, 'V'});
  ASSERT_TRUE(WaitOpen(C));
  Settle();
  EXPECT_EQ(C->LookupData()->GetSelectedItem(), 1);
  SendKeys({VK_ESCAPE});
  ASSERT_TRUE(WaitOpen(C, false));
  // Pasting over the same text changes nothing and opens nothing.
  C->SetText(u"Bet");
  C->SelectAll();
  SendKeys({VK_CONTROL, 'V'});
  Pump(150);
  EXPECT_FALSE(C->DroppedDown());
  // Without drop-down on keys a paste only pastes.
  C->Properties()->SetImmediateDropDownWhenKeyPressed(false);
  C->SetText(u"");
  SendKeys({VK_CONTROL, 'V'});
  Pump(150);
  EXPECT_FALSE(C->DroppedDown());
  EXPECT_EQ(C->Text(), u"Bet");
}

TEST_F(cxDropDownEdit, WheelStepsTheTextWhenClosedAndScrollsTheOpenList) {
  TcxComboBox* C = AddCombo({});
  for (Integer I = 0; I < 20; ++I) C->Properties()->Items()->Add(u"Row " + IntToStr(I));
  Focus(C);
  C->SetItemIndex(0);
  const TPoint Over = C->ClientToScreen(TPoint{20, 10});
  SendMouseAbsolute(Over, 0);
  Settle();
  SendMouseAbsolute(Over, MOUSEEVENTF_WHEEL, -WHEEL_DELTA);
  Settle();
  EXPECT_EQ(C->ItemIndex(), 1);
  // Open: the wheel scrolls the list and leaves the text.
  SendKeys({VK_F4});
  ASSERT_TRUE(WaitOpen(C));
  TcxCustomEditListBox* L = C->LookupData()->List();
  ASSERT_EQ(L->TopIndex(), 0);
  SendMouseAbsolute(Over, MOUSEEVENTF_WHEEL, -WHEEL_DELTA);
  Settle();
  EXPECT_GT(L->TopIndex(), 0);
  EXPECT_EQ(C->Text(), u"Row 1");
  SendKeys({VK_ESCAPE});
  ASSERT_TRUE(WaitOpen(C, false));
}

TEST_F(cxDropDownEdit, ActivationDropsDownAsAskedAndPassesTheKey) {
  TcxComboBox* C = AddCombo({u"Alpha", u"Beta", u"Gamma"});
  // Activated without being asked to drop down: stays closed.
  TcxCustomEditData* D = nullptr;
  C->Activate(D);
  Pump(150);
  EXPECT_FALSE(C->DroppedDown());
  C->Deactivate();
  // Asked: open; deactivating closes with crUnknown.
  C->Properties()->SetImmediateDropDownWhenActivated(true);
  C->Activate(D);
  ASSERT_TRUE(WaitOpen(C));
  C->Deactivate();
  ASSERT_TRUE(WaitOpen(C, false));
  EXPECT_EQ(Reasons.back(), crUnknown);
  // By a key: the combo types it and the typing opens and searches.
  C->Properties()->SetImmediateDropDownWhenActivated(false);
  C->SetText(u"");
  C->ActivateByKey(u'B', D);
  ASSERT_TRUE(WaitOpen(C));
  Settle();
  EXPECT_EQ(C->LookupData()->GetSelectedItem(), 1);
  C->Deactivate();
  ASSERT_TRUE(WaitOpen(C, false));

  // A popup edit opens on activation and hands the key to its control.
  auto* Panel = New<TPanel>(F.get());
  Panel->SetParent(F.get());
  Panel->SetBounds(10, 150, 200, 60);
  Panel->SetVisible(false);
  auto* Inner = New<TcxTextEdit>(Panel);
  Inner->SetParent(Panel);
  Inner->SetBounds(8, 8, 120, 21);
  auto* E = New<TcxPopupEdit>(F.get());
  E->SetParent(F.get());
  E->SetBounds(200, 20, 150, 21);
  E->Properties()->SetPopupControl(Panel);
  E->PopupWindow()->SetModalMode(false);
  TcxCustomEditData* PD = nullptr;
  E->ActivateByKey(u'x', PD);
  ASSERT_TRUE(WaitOpen(E));
  EXPECT_TRUE(PumpUntil([&] { return Inner->Text() == u"x"; }, 2000)) << UTF8Encode(Inner->Text());
  EXPECT_EQ(E->Text(), u"");
  E->Deactivate();
  ASSERT_TRUE(WaitOpen(E, false));
  EXPECT_EQ(Panel->Parent(), F.get());
}

TEST_F(cxDropDownEdit, FocusStaysWhileOpenAndLeavingCloses) {
  TcxComboBox* C = AddCombo({u"Alpha", u"Beta"});
  auto* Other = New<TcxTextEdit>(F.get());
  Other->SetParent(F.get());
  Other->SetBounds(20, 200, 150, 21);
  Focus(C);
  SendKeys({VK_F4});
  ASSERT_TRUE(WaitOpen(C));
  EXPECT_TRUE(C->Focused());
  // A click on another control closes with crUnknown.
  ClickAt(Other, 10, 10);
  ASSERT_TRUE(WaitOpen(C, false));
  EXPECT_EQ(Reasons.back(), crUnknown);
  EXPECT_FALSE(C->Focused());
}

TEST_F(cxDropDownEdit, NoHintWhileOpenAndTheBiDiModeFollows) {
  TcxComboBox* C = AddCombo({u"Alpha", u"Beta"});
  Focus(C);
  HWND Inner = C->InnerControl()->Handle();
  THintInfo Info{};
  EXPECT_EQ(SendMessageW(Inner, CM_HINTSHOW, 0, LPARAM(&Info)), 0);
  SendKeys({VK_F4});
  ASSERT_TRUE(WaitOpen(C));
  EXPECT_NE(SendMessageW(Inner, CM_HINTSHOW, 0, LPARAM(&Info)), 0);
  EXPECT_NE(SendMessageW(C->Handle(), CM_HINTSHOW, 0, LPARAM(&Info)), 0);
  SendKeys({VK_ESCAPE});
  ASSERT_TRUE(WaitOpen(C, false));

  C->SetBiDiMode(bdRightToLeft);
  EXPECT_EQ(C->PopupWindow()->BiDiMode(), bdRightToLeft);
  C->SetBiDiMode(bdLeftToRight);
  EXPECT_EQ(C->PopupWindow()->BiDiMode(), bdLeftToRight);
}

}  // namespace

// ---------------------------------------------------------------------------
// The combo box's mouse, drawing and list rules.

namespace {

TEST_F(cxComboBox, OwnerDrawnEditAreaOfAFixedList) {
  struct Call {
    TcxCustomComboBox* Control;
    Integer Index;
    TOwnerDrawState State;
  };
  std::vector<Call> Calls;
  TcxComboBox* C = AddCombo({u"Alpha", u"Beta", u"Gamma"});
  C->Style()->LookAndFeel()->SetNativeStyle(false);
  C->Properties()->SetDropDownListStyle(lsFixedList);
  C->Properties()->OnDrawItem = TcxEditDrawItemEvent::Bind(
      [&](TcxCustomComboBox* AControl, TcxCanvas* ACanvas, Integer AIndex, const TRect& R, TOwnerDrawState S) {
        Calls.push_back({AControl, AIndex, S});
        ACanvas->FillRect(R, AIndex == 1 ? clLime : clAqua);
      });
  auto EditCalls = [&] {
    std::vector<Call> R;
    for (const Call& K : Calls)
      if (K.State.Contains(odComboBoxEdit)) R.push_back(K);
    return R;
  };
  auto* V = static_cast<TcxCustomComboBoxViewInfo*>(C->ViewInfo());
  // No item: the text is drawn as usual.
  C->Repaint();
  Settle();
  EXPECT_EQ(V->ItemIndex, -1);
  EXPECT_FALSE(V->IsOwnerDrawing);
  EXPECT_TRUE(EditCalls().empty());

  C->SetItemIndex(1);
  Settle();
  Calls.clear();
  TOwned<TcxBitmap32> B = gxtest::Surface(C->Width(), C->Height(), clFuchsia);
  C->ViewInfo()->Paint(B->cxCanvas());
  EXPECT_EQ(V->ItemIndex, 1);
  EXPECT_TRUE(V->IsOwnerDrawing);
  ASSERT_EQ(EditCalls().size(), 1u);
  EXPECT_EQ(EditCalls()[0].Control, C);
  EXPECT_EQ(EditCalls()[0].Index, 1);
  EXPECT_EQ(EditCalls()[0].State, TOwnerDrawState{odComboBoxEdit});
  const TPoint Mid = cxRectCenter(C->ViewInfo()->ClientRect);
  EXPECT_EQ(PixelAt(B.get(), Mid.X - 10, Mid.Y), ColorToRGB(clLime));
  // Focused: selected and focused as well.
  Focus(C);
  Calls.clear();
  C->ViewInfo()->Paint(B->cxCanvas());
  ASSERT_EQ(EditCalls().size(), 1u);
  EXPECT_EQ(EditCalls()[0].State, (TOwnerDrawState{odSelected, odFocused, odComboBoxEdit}));

  // Drawing a value without a live edit finds its item by its text and
  // hands the drawing a nil control.
  TOwned<TcxCustomEditViewData> D(C->ActiveProperties()->CreateViewData(C->ActiveStyle(), false));
  TOwned<TcxCustomComboBoxViewInfo> Loose(New<TcxCustomComboBoxViewInfo>());
  Loose->EditProperties = C->ActiveProperties();
  Loose->Font = C->ActiveStyle()->VisibleFont();
  D->EditValueToDrawValue(Variant(String(u"Gamma")), Loose.get());
  EXPECT_EQ(Loose->ItemIndex, 2);
  EXPECT_TRUE(Loose->IsOwnerDrawing);
  Calls.clear();
  TRect R{0, 0, 40, 16};
  Loose->DoCustomDraw(B->cxCanvas(), R);
  ASSERT_EQ(Calls.size(), 1u);
  EXPECT_EQ(Calls[0].Control, nullptr);
  EXPECT_EQ(Calls[0].Index, 2);
  D->EditValueToDrawValue(Variant(String(u"Delta")), Loose.get());
  EXPECT_EQ(Loose->ItemIndex, -1);
  EXPECT_FALSE(Loose->IsOwnerDrawing);
  // A free-text style never draws the edit area itself.
  C->Properties()->SetDropDownListStyle(lsEditList);
  C->SetItemIndex(1);
  Settle();
  Calls.clear();
  C->ViewInfo()->Paint(B->cxCanvas());
  EXPECT_TRUE(EditCalls().empty());
}

TEST_F(cxComboBox, PressOnTheEditAndDragIntoTheList) {
  TcxComboBox* C = AddCombo({u"Alpha", u"Beta", u"Gamma"});
  C->Properties()->SetDropDownListStyle(lsFixedList);
  Focus(C);
  // A press on a fixed list's text opens it; the button stays down.
  const TPoint Text = C->ClientToScreen(TPoint{20, C->Height() / 2});
  SendMouseAbsolute(Text, 0);
  Settle();
  SendMouseAbsolute(Text, MOUSEEVENTF_LEFTDOWN);
  ASSERT_TRUE(WaitOpen(C));
  Settle();
  TcxCustomEditListBox* L = C->LookupData()->List();
  const Integer H = L->GetItemHeight(0);
  const TPoint Row2 = L->ClientToScreen(TPoint{20, 2 * H + H / 2});
  const TPoint Step = L->ClientToScreen(TPoint{22, 2 * H + H / 2});
  SendMouseAbsolute(Row2, 0);
  Settle();
  SendMouseAbsolute(Step, 0);
  Settle();
  EXPECT_EQ(L->ItemIndex(), 2);
  // Released over the row: taken, closed with crEnter.
  SendMouseAbsolute(Step, MOUSEEVENTF_LEFTUP);
  ASSERT_TRUE(WaitOpen(C, false));
  EXPECT_EQ(Reasons.back(), crEnter);
  EXPECT_EQ(C->Text(), u"Gamma");
}

TEST_F(cxComboBox, TheFirstMoveAfterAKeyboardSelectionLeavesIt) {
  TcxComboBox* C = AddCombo({u"Alpha", u"Beta", u"Gamma", u"Delta"});
  Focus(C);
  SendKeys({VK_F4});
  ASSERT_TRUE(WaitOpen(C));
  TcxCustomEditListBox* L = C->LookupData()->List();
  SendKeys({VK_DOWN});
  const Integer Selected = L->ItemIndex();
  ASSERT_GE(Selected, 0);
  const Integer H = L->GetItemHeight(0);
  const Integer Target = Selected == 3 ? 1 : 3;
  SendMouseAbsolute(L->ClientToScreen(TPoint{20, Target * H + 2}), 0);
  Settle();
  EXPECT_EQ(L->ItemIndex(), Selected);
  SendMouseAbsolute(L->ClientToScreen(TPoint{24, Target * H + 4}), 0);
  Settle();
  EXPECT_EQ(L->ItemIndex(), Target);
  SendKeys({VK_ESCAPE});
  ASSERT_TRUE(WaitOpen(C, false));
}

TEST_F(cxComboBox, ReleaseOnTheEditRaisesNoClick) {
  Integer ComboClicks = 0, TextClicks = 0;
  TcxComboBox* C = AddCombo({u"Alpha", u"Beta"});
  C->OnClick = TNotifyEvent::Bind([&](TObject*) { ++ComboClicks; });
  auto* T = New<TcxTextEdit>(F.get());
  T->SetParent(F.get());
  T->SetBounds(20, 200, 150, 21);
  T->OnClick = TNotifyEvent::Bind([&](TObject*) { ++TextClicks; });
  ClickAt(T, 20, 10);
  ClickAt(C, 20, 10);
  EXPECT_EQ(TextClicks, 1);  // a plain edit clicks
  EXPECT_EQ(ComboClicks, 0);
  // An item change is the combo's click.
  SendKeys({VK_F4});
  ASSERT_TRUE(WaitOpen(C));
  const Integer H = C->LookupData()->List()->GetItemHeight(0);
  ClickAt(C->LookupData()->List(), 20, H + H / 2);
  ASSERT_TRUE(WaitOpen(C, false));
  EXPECT_EQ(C->Text(), u"Beta");
  EXPECT_EQ(ComboClicks, 1);
}

TEST_F(cxComboBox, RevertableDoubleClickStepsAndWraps) {
  TcxComboBox* C = AddCombo({u"Alpha", u"Beta", u"Gamma"});
  Focus(C);
  C->SetItemIndex(1);
  Integer Dbl = 0;
  C->OnDblClick = TNotifyEvent::Bind([&](TObject*) { ++Dbl; });
  auto DoubleClick = [&] {
    const TPoint P = C->ClientToScreen(TPoint{20, C->Height() / 2});
    SendMouseAbsolute(P, 0);
    Settle();
    for (Integer I = 0; I < 2; ++I) {
      SendMouseAbsolute(P, MOUSEEVENTF_LEFTDOWN);
      SendMouseAbsolute(P, MOUSEEVENTF_LEFTUP);
    }
    Settle();
    Pump(50);
  };
  DoubleClick();
  EXPECT_EQ(Dbl, 1);
  EXPECT_EQ(C->ItemIndex(), 1);  // not revertable
  C->Properties()->SetRevertable(true);
  for (Integer Expected : {2, 0, 1}) {
    DoubleClick();
    EXPECT_EQ(C->ItemIndex(), Expected);
    EXPECT_EQ(C->Text(), C->Properties()->Items()->Strings(Expected));
  }
}

TEST_F(cxComboBox, AResizeRepaintsTheSquareBetweenTheScrollBars) {
  TcxComboBox* C = AddCombo({});
  for (Integer I = 0; I < 20; ++I)
    C->Properties()->Items()->Add(u"A rather long row that is wider than the list " + IntToStr(I));
  C->Properties()->SetDropDownAutoWidth(false);
  C->Properties()->SetDropDownWidth(120);
  Focus(C);
  SendKeys({VK_F4});
  ASSERT_TRUE(WaitOpen(C));
  Settle();
  TcxCustomEditListBox* L = C->LookupData()->List();
  SCROLLBARINFO H{}, V{};
  H.cbSize = V.cbSize = sizeof(SCROLLBARINFO);
  ASSERT_TRUE(GetScrollBarInfo(L->Handle(), OBJID_HSCROLL, &H));
  ASSERT_TRUE(GetScrollBarInfo(L->Handle(), OBJID_VSCROLL, &V));
  ASSERT_FALSE(H.rgstate[0] & STATE_SYSTEM_INVISIBLE) << "no horizontal scroll bar";
  ASSERT_FALSE(V.rgstate[0] & STATE_SYSTEM_INVISIBLE) << "no vertical scroll bar";
  RECT W;
  GetWindowRect(L->Handle(), &W);
  const POINT Grip{(V.rcScrollBar.left + V.rcScrollBar.right) / 2 - W.left,
                   (H.rcScrollBar.top + H.rcScrollBar.bottom) / 2 - W.top};
  // Mark the square, then tell the list its size changed without the
  // system repainting anything.
  HDC DC = GetWindowDC(L->Handle());
  SetPixel(DC, Grip.x, Grip.y, RGB(255, 0, 255));
  GdiFlush();
  ASSERT_EQ(GetPixel(DC, Grip.x, Grip.y), RGB(255, 0, 255));
  SendMessageW(L->Handle(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(L->ClientWidth(), L->ClientHeight()));
  Settle();
  EXPECT_NE(GetPixel(DC, Grip.x, Grip.y), RGB(255, 0, 255));
  ReleaseDC(L->Handle(), DC);
  SendKeys({VK_ESCAPE});
  ASSERT_TRUE(WaitOpen(C, false));
}

// The themed editable combo keeps the inner edit off the frame's last
// column and row; the same combo unthemed lets it reach them.
TEST_F(cxComboBox, ThemedEditableComboKeepsTheInnerEditOffTheFrame) {
  TcxComboBox* C = AddCombo({u"Alpha", u"Beta"});
  C->Style()->LookAndFeel()->SetNativeStyle(true);
  C->Style()->LookAndFeel()->SetSkinName(u"");
  Settle();
  if (!C->ViewInfo()->NativeStyle) GTEST_SKIP() << "no theme";
  TWinControl* I = C->InnerControl();
  const TRect Client = C->ViewInfo()->ClientRect;
  const TRect Visible = cxRectOffset(C->SavedInnerControlBounds().Rect, I->Left(), I->Top());
  ASSERT_FALSE(C->SavedInnerControlBounds().IsEmpty);
  EXPECT_EQ(Visible.Right, Client.Right - 1);
  EXPECT_LE(Visible.Bottom, Client.Bottom - 1);
}

// The themed look draws a fixed list as the read-only combo box: normal,
// hot, dropped down and disabled, with the arrow held down while open.
TEST_F(cxComboBox, FixedListThemedStates) {
  if (!IsWinVistaOrLater) GTEST_SKIP() << "the read-only combo states need the later themes";
  TcxComboBox* C = AddCombo({u"Alpha", u"Beta"});
  C->Style()->LookAndFeel()->SetNativeStyle(true);
  C->Style()->LookAndFeel()->SetSkinName(u"");
  C->Properties()->SetDropDownListStyle(lsFixedList);
  C->Properties()->SetDropDownRows(2);
  Settle();
  if (!C->ViewInfo()->NativeStyle) GTEST_SKIP() << "no theme";
  auto* V = static_cast<TcxCustomTextEditViewInfo*>(C->ViewInfo());
  EXPECT_EQ(V->NativeState, 1);
  EXPECT_FALSE(V->DrawSelectionBar);
  // Hot under the mouse.
  SendMouse(C, 20, C->Height() / 2, MOUSEEVENTF_MOVE);
  ASSERT_TRUE(PumpUntil([&] { return C->ViewInfo()->NativeState == 2; }, 2000));
  // Open: pressed, and so is its arrow.
  Focus(C);
  SendKeys({VK_F4});
  ASSERT_TRUE(WaitOpen(C));
  Settle();
  EXPECT_EQ(C->ViewInfo()->NativeState, 3);
  EXPECT_FALSE(static_cast<TcxCustomTextEditViewInfo*>(C->ViewInfo())->DrawSelectionBar);
  ASSERT_EQ(C->ViewInfo()->ButtonsInfo.size(), 1u);
  EXPECT_EQ(C->ViewInfo()->ButtonsInfo[0]->Data.State, ebsPressed);
  // The pixels are the theme's push button in that state.
  TcxCustomEditViewInfo* VI = C->ViewInfo();
  TOwned<TcxBitmap32> B = gxtest::Surface(C->Width(), C->Height(), clFuchsia);
  VI->Paint(B->cxCanvas());
  TOwned<TcxBitmap32> Ref = gxtest::Surface(C->Width(), C->Height(), clFuchsia);
  HTHEME Theme = OpenTheme(totButton);
  ASSERT_NE(Theme, nullptr);
  const TRect R = cxRectInflate(VI->Bounds, 1);
  DrawThemeBackground(Theme, Ref->cxCanvas()->Handle(), 1, 3, R, nullptr);
  EXPECT_EQ(PixelAt(B.get(), 0, C->Height() / 2), PixelAt(Ref.get(), 0, C->Height() / 2));
  EXPECT_EQ(PixelAt(B.get(), C->Width() / 3, 0), PixelAt(Ref.get(), C->Width() / 3, 0));
  SendKeys({VK_ESCAPE});
  ASSERT_TRUE(WaitOpen(C, false));
  SetCursorPos(1010, 750);
  C->SetEnabled(false);
  Settle();
  EXPECT_EQ(C->ViewInfo()->NativeState, 4);
}

// ---------------------------------------------------------------------------

TEST_F(cxPopupEdit, AFormMovesInBorderlessAndGoesBack) {
  TOwned<TForm> Pop(New<TForm>(Application));
  Pop->SetBorderStyle(bsSizeable);
  Pop->SetBounds(500, 300, 240, 160);
  auto* Inner = New<TcxTextEdit>(Pop.get());
  Inner->SetParent(Pop.get());
  Inner->SetBounds(10, 10, 100, 21);
  Integer Exits = 0;
  Inner->OnExit = TNotifyEvent::Bind([&](TObject*) { ++Exits; });
  auto* E = New<TcxPopupEdit>(F.get());
  E->SetParent(F.get());
  E->SetBounds(20, 20, 150, 21);
  E->Properties()->SetPopupControl(Pop.get());
  E->PopupWindow()->SetModalMode(false);
  Focus(E);
  E->DropDown();
  const bool Opened = WaitOpen(E);
  for (const String& M : Exceptions().Messages) ADD_FAILURE() << UTF8Encode(M);
  ASSERT_TRUE(Opened);
  Settle();
  TcxCustomEditPopupWindow* W = E->PopupWindow();
  EXPECT_EQ(Pop->Parent(), W);
  EXPECT_EQ(Pop->BorderStyle(), bsNone);
  EXPECT_EQ(Pop->Align(), alClient);
  EXPECT_TRUE(Pop->Visible());
  EXPECT_EQ(GetParent(Pop->Handle()), W->Handle());
  // The control inside takes the focus; closing sends it CM_EXIT.
  Inner->SetFocus();
  Settle();
  ASSERT_TRUE(Inner->Focused());
  E->CloseUp(crUnknown);
  ASSERT_TRUE(WaitOpen(E, false));
  EXPECT_GE(Exits, 1);
  EXPECT_EQ(Pop->Parent(), nullptr);
  EXPECT_EQ(Pop->BorderStyle(), bsSizeable);
  EXPECT_EQ(Pop->Align(), alNone);
  EXPECT_FALSE(Pop->Visible());
  EXPECT_EQ(Pop->BoundsRect(), (TRect{500, 300, 740, 460}));
  EXPECT_TRUE(Exceptions().Messages.empty());
}

}  // namespace

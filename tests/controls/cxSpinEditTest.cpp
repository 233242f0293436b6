// The spin edit under Wine: read from a form description (with the zero
// increments it stores apart), stepped by real clicks, keys and the wheel,
// a held button's auto-repeat timing, the typed characters it takes, its
// validation and parsing hook, and its buttons' arrows, standard and "Black".
#include "ControlsTestSupport.h"
#include "GraphicsTestSupport.h"
#include "PngArtefact.h"

#include "cxSpinEdit.h"

#include <chrono>

using namespace ctltest;
using gxtest::PixelAt;

namespace {

struct TBeeps {
  static inline int Count = 0;
  TBeepHook Prev;
  TBeeps() : Prev(SetBeepHook([] { ++Count; })) { Count = 0; }
  ~TBeeps() { SetBeepHook(Prev); }
};

class cxSpinEdit : public FormTest {
 protected:
  TcxSpinEdit* Add(Integer X, Integer Y, Integer W = 120) {
    auto* E = New<TcxSpinEdit>(F.get());
    E->SetParent(F.get());
    E->SetBounds(X, Y, W, 21);
    E->Style()->LookAndFeel()->SetNativeStyle(false);
    E->Style()->LookAndFeel()->SetKind(lfStandard);
    return E;
  }
  void Focus(TcxSpinEdit* E) {
    SetForegroundWindow(F->Handle());
    E->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return E->Focused(); }, 1000));
  }
  static TPoint Middle(TcxSpinEdit* E, Integer AButton) {
    const TRect B = E->ViewInfo()->ButtonsInfo[size_t(AButton)]->Bounds;
    return {(B.Left + B.Right) / 2, (B.Top + B.Bottom) / 2};
  }
  static void Type(TcxSpinEdit* E, const String& S) {
    HWND Inner = E->InnerTextEditControl()->Handle();
    for (Char C : S) SendMessageW(Inner, WM_CHAR, WPARAM(C), 1);
  }
};

}  // namespace

TEST_F(cxSpinEdit, RegisteredAndReadFromAFormWithItsZeroIncrements) {
  TcxRegisteredClasses* R = GetRegisteredEditProperties();
  const Integer I = R->GetIndexByClass(TcxSpinEditProperties::StaticClass());
  ASSERT_GE(I, 0);
  EXPECT_EQ(R->Descriptions(I), u"SpinEdit");
  EXPECT_EQ(R->Hints(I), u"Represents a spin editor");
  EXPECT_NE(FilterEditsController()->FindHelper(TcxSpinEditProperties::StaticClass()), nullptr);

  TOwned<TComponent> Owner(ReadComponentText(String(u"object E: TcxSpinEdit\n"
                                                    u"  Properties.Increment = 2.5\n"
                                                    u"  Properties.MaxValue = 50\n"
                                                    u"  Properties.MinValue = -5\n"
                                                    u"  Properties.ValueType = vtFloat\n"
                                                    u"  Properties.SpinButtons.ShowFastButtons = True\n"
                                                    u"  Properties.ZeroLargeIncrement = True\n"
                                                    u"  Value = 7.5\n"
                                                    u"end\n"),
                                             nullptr));
  auto* E = dynamic_cast<TcxSpinEdit*>(Owner.get());
  ASSERT_NE(E, nullptr);
  EXPECT_EQ(E->Properties()->ValueType(), vtFloat);
  EXPECT_EQ(E->Properties()->Increment(), 2.5);
  EXPECT_EQ(E->Properties()->LargeIncrement(), 0.0);
  EXPECT_EQ(E->Properties()->Buttons()->Count(), 4);
  EXPECT_EQ(E->Value().AsDouble(), 7.5);

  // Written back: the zero large increment has its own entry, the non-zero
  // increment its number, and the whole reads again the same.
  const String Text = ComponentToText(E);
  EXPECT_NE(Text.find(u"ZeroLargeIncrement = True"), String::npos) << Narrow(Text);
  EXPECT_EQ(Text.find(u"ZeroIncrement"), String::npos) << Narrow(Text);
  E->Properties()->SetIncrement(0);
  E->Properties()->SetLargeIncrement(10);
  const String Text2 = ComponentToText(E);
  EXPECT_NE(Text2.find(u"ZeroIncrement = True"), String::npos) << Narrow(Text2);
  EXPECT_EQ(Text2.find(u"ZeroLargeIncrement"), String::npos) << Narrow(Text2);
  // The writer also lists the inner edit, which no form holds: read the
  // control's own lines back.
  const size_t Child = Text2.find(u"  object ");
  TOwned<TComponent> Again(
      ReadComponentText(Child == String::npos ? Text2 : Text2.substr(0, Child) + u"end\n", nullptr));
  auto* E2 = dynamic_cast<TcxSpinEdit*>(Again.get());
  ASSERT_NE(E2, nullptr);
  EXPECT_EQ(E2->Properties()->Increment(), 0.0);
  EXPECT_EQ(E2->Properties()->LargeIncrement(), 10.0);
  EXPECT_EQ(E2->Value().AsDouble(), 7.5);
  // Hidden spin buttons leave none; an index beyond the four is refused.
  E2->Properties()->SpinButtons()->SetVisible(false);
  EXPECT_EQ(E2->Properties()->Buttons()->Count(), 0);
  EXPECT_THROW(E2->Properties()->GetIncrement(TcxSpinEditButton(4)), EdxException);
}

TEST_F(cxSpinEdit, StepsThroughTheControlKeepTheBounds) {
  struct Case {
    double Min, Max;
    bool Circular;
    double Increment;
    int64_t Start;
    TcxSpinEditButton Button;
    int64_t Expected;
  } Cases[] = {
      {0, 10, false, 1, 10, sebForward, 10},    // stays, nothing changes
      {0, 10, false, 3, 9, sebForward, 10},     // extends to the bound
      {0, 10, true, 1, 10, sebForward, 0},      // wraps
      {0, 10, true, 1, 0, sebBackward, 10},
      {0, 10, true, 3, 9, sebForward, 1},
      {0, 10, false, 0.5, 4, sebForward, 4},    // the step rounds to 0
      {0, 10, false, 1.5, 4, sebForward, 6},    // and to 2
      {0, 5, true, 1, 3, sebFastForward, 1},    // a long wrap stays inside
  };
  TcxSpinEdit* E = Add(20, 20);
  Focus(E);
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Start);
    E->Properties()->SetMinValue(C.Min);
    E->Properties()->SetMaxValue(C.Max);
    E->Properties()->SetCircular(C.Circular);
    E->Properties()->SetIncrement(C.Increment);
    E->SetValue(Variant(C.Start));
    E->Increment(C.Button);
    EXPECT_EQ(E->Value().AsInt64(), C.Expected);
  }
  // A typed 15 beyond 0..10: Down goes to the maximum, Up nowhere unless circular.
  E->Properties()->SetMaxValue(10);
  E->Properties()->SetCircular(false);
  E->Properties()->SetIncrement(1);
  E->SelectAll();
  Type(E, u"15");
  EXPECT_FALSE(E->Increment(sebForward));
  EXPECT_EQ(E->Text(), u"15");
  E->Increment(sebBackward);
  EXPECT_EQ(E->Value().AsInt64(), 10);
  // No bounds, the largest integer: Up keeps it.
  E->Properties()->SetMinValue(0);
  E->Properties()->SetMaxValue(0);
  E->SetValue(Variant(std::numeric_limits<int64_t>::max()));
  E->Increment(sebForward);
  EXPECT_EQ(E->Value().AsInt64(), std::numeric_limits<int64_t>::max());
  E->Properties()->SetIncrement(1e30);
  E->SetValue(Variant(int64_t(5)));
  E->Increment(sebForward);
  EXPECT_EQ(E->Value().AsInt64(), std::numeric_limits<int64_t>::max());
}

TEST_F(cxSpinEdit, TypedCharactersCommaAndCanEdit) {
  TcxSpinEdit* E = Add(20, 20);
  E->Properties()->SetValueType(vtFloat);
  const Char Saved = FormatSettings.DecimalSeparator;
  FormatSettings.DecimalSeparator = u'.';
  TFinally Restore([&] { FormatSettings.DecimalSeparator = Saved; });
  Focus(E);
  E->SelectAll();
  TBeeps Beeps;
  Type(E, u"1,5");
  EXPECT_EQ(E->Text(), u"1.5");
  EXPECT_EQ(E->Value().AsDouble(), 1.5);
  EXPECT_EQ(TBeeps::Count, 0);
  // Without editing: letters, digits and backspace beep; Up and Down spin.
  E->Properties()->SetCanEdit(false);
  E->Properties()->SetValueType(vtInt);
  E->SetValue(Variant(int64_t(3)));
  Type(E, u"x5");
  SendMessageW(E->InnerTextEditControl()->Handle(), WM_CHAR, 8, 1);
  EXPECT_EQ(TBeeps::Count, 3);
  EXPECT_EQ(E->Value().AsInt64(), 3);
  Tap(VK_UP);
  Tap(VK_UP);
  Tap(VK_DOWN);
  EXPECT_EQ(E->Value().AsInt64(), 4);
  EXPECT_EQ(E->Text(), u"4");
  // Page keys take the large step.
  Tap(VK_PRIOR);
  EXPECT_EQ(E->Value().AsInt64(), 14);
  EXPECT_TRUE(Exceptions().Messages.empty());
}

TEST_F(cxSpinEdit, CtrlIncrementAndTheKeysPressedLook) {
  TcxSpinEdit* E = Add(20, 20);
  E->Properties()->SetUseCtrlIncrement(true);
  Focus(E);
  Tap(VK_UP);
  EXPECT_EQ(E->Value().AsInt64(), 0);
  SendKeys({{VK_CONTROL, false}, {VK_UP, false}, {VK_UP, true}, {VK_CONTROL, true}});
  EXPECT_EQ(E->Value().AsInt64(), 1);
  E->Properties()->SetUseCtrlIncrement(false);
  // Held down, the key shows its button pressed; released, it is let go.
  SendKeys({{VK_DOWN, false}});
  EXPECT_EQ(E->PressedState(), epsDown);
  EXPECT_EQ(E->ViewInfo()->ButtonsInfo[0]->Data.State, ebsPressed);
  SendKeys({{VK_DOWN, true}});
  EXPECT_EQ(E->PressedState(), epsNone);
  EXPECT_EQ(E->ViewInfo()->ButtonsInfo[0]->Data.State, ebsNormal);
  EXPECT_EQ(E->Value().AsInt64(), 0);
}

TEST_F(cxSpinEdit, ClicksWheelAndAHeldButtonRepeat) {
  TcxSpinEdit* E = Add(20, 20);
  Focus(E);
  const TPoint Up = Middle(E, sebForward), Down = Middle(E, sebBackward);
  ClickAt(E, Up.X, Up.Y);
  ClickAt(E, Up.X, Up.Y);
  ClickAt(E, Down.X, Down.Y);
  EXPECT_EQ(E->Value().AsInt64(), 1);
  EXPECT_EQ(E->Timer(), nullptr);
  // The wheel over the focused editor.
  SendMouse(E, 20, 10, MOUSEEVENTF_MOVE);
  INPUT W{};
  W.type = INPUT_MOUSE;
  W.mi.dwFlags = MOUSEEVENTF_WHEEL;
  W.mi.mouseData = DWORD(WHEEL_DELTA);
  SendInput(1, &W, sizeof(INPUT));
  Settle();
  EXPECT_EQ(E->Value().AsInt64(), 2);
  W.mi.mouseData = DWORD(-WHEEL_DELTA);
  SendInput(1, &W, sizeof(INPUT));
  SendInput(1, &W, sizeof(INPUT));
  Settle();
  EXPECT_EQ(E->Value().AsInt64(), 0);

  // Held for a second: once at once, after 400 ms, then every 100 ms. The
  // bounds hold on a loaded machine: a value is read before the clock, so
  // the time read after it bounds what the timer can have done.
  SendMouse(E, Up.X, Up.Y, MOUSEEVENTF_MOVE);
  Settle();
  SendMouse(E, Up.X, Up.Y, MOUSEEVENTF_LEFTDOWN);
  const auto T0 = std::chrono::steady_clock::now();
  const auto SinceDown = [&] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - T0).count();
  };
  ASSERT_TRUE(PumpUntil([&] { return E->Value().AsInt64() >= 1; }, 2000));
  EXPECT_EQ(E->Value().AsInt64(), 1);
  Pump(300);
  const int64_t Early = E->Value().AsInt64();
  if (SinceDown() < 400) {
    EXPECT_EQ(Early, 1);  // nothing before 400 ms
  }
  ASSERT_NE(E->Timer(), nullptr);
  while (SinceDown() < 1000) Pump(10);
  const int64_t Held = E->Value().AsInt64();
  const int64_t HeldMs = SinceDown();
  SendMouse(E, Up.X, Up.Y, MOUSEEVENTF_LEFTUP);
  Settle();
  const int64_t Steps = E->Value().AsInt64();
  // At least two repeats in the 600 ms after the first (a repeat as slow as
  // the first delay makes one), never more than the time held allows (and
  // one for a timer a little early).
  EXPECT_GE(Held, 4);
  EXPECT_LE(Held, 3 + (HeldMs - 400) / 100);
  EXPECT_EQ(E->Timer(), nullptr);
  Pump(300);
  EXPECT_EQ(E->Value().AsInt64(), Steps);
}

TEST_F(cxSpinEdit, ValidationAndTheParsingHook) {
  TcxSpinEdit* E = Add(20, 20);
  E->Properties()->SetMinValue(0);
  E->Properties()->SetMaxValue(10);
  Focus(E);
  E->SelectAll();
  Type(E, u"15");
  // Without the option the value is clamped quietly.
  EXPECT_TRUE(E->ValidateEdit(true));
  EXPECT_EQ(E->Text(), u"10");
  E->Properties()->SetExceptionOnInvalidInput(true);
  E->SelectAll();
  Type(E, u"15");
  try {
    E->ValidateEdit(true);
    ADD_FAILURE() << "no error";
  } catch (const Exception& X) {
    EXPECT_EQ(X.Message(), u"Value out of bounds");
  }
  E->SelectAll();
  Type(E, u"1-");
  try {
    E->ValidateEdit(true);
    ADD_FAILURE() << "no error";
  } catch (const Exception& X) {
    EXPECT_EQ(X.Message(), u"Invalid numeric value");
  }
  // A handler parses what the properties cannot, and lets letters in.
  Integer Calls = 0;
  E->Properties()->OnGetValue = TcxSpinEditGetValueEvent::Bind(
      [&](TObject*, const TCaption& AText, Variant& AValue, TCaption&, bool& Error) {
        ++Calls;
        if (AText == u"yedi") {
          AValue = Variant(int64_t(7));
          Error = false;
        }
      });
  E->SelectAll();
  Type(E, u"yedi");
  EXPECT_EQ(E->Text(), u"yedi");
  EXPECT_EQ(E->Value().AsInt64(), 7);
  EXPECT_GE(Calls, 1);
  EXPECT_TRUE(E->ValidateEdit(true));
  EXPECT_EQ(E->Text(), u"7");
}

class cxSpinEditPaint : public cxSpinEdit, public ::testing::WithParamInterface<const char16_t*> {
 protected:
  static TOwned<TcxBitmap32> Grab(TWinControl* C) {
    RedrawWindow(C->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Settle();
    TOwned<TcxBitmap32> B = gxtest::Surface(C->Width(), C->Height(), clBlack);
    const TPoint O = C->ClientToScreen({0, 0});
    HDC Screen = GetDC(nullptr);
    BitBlt(B->cxCanvas()->Handle(), 0, 0, B->Width(), B->Height(), Screen, O.X, O.Y, SRCCOPY);
    ReleaseDC(nullptr, Screen);
    B->MakeOpaque();
    return B;
  }
};

TEST_P(cxSpinEditPaint, ArrowsWhereTheButtonsAre) {
  const bool Skinned = GetParam()[0] != 0;
  const TcxSpinEditButtonsPosition Positions[] = {sbpVert, sbpHorzRight, sbpHorzLeftRight};
  for (Integer Disabled = 0; Disabled < 2; ++Disabled)
    for (TcxSpinEditButtonsPosition Pos : Positions) {
      SCOPED_TRACE(Integer(Pos) * 10 + Disabled);
      TcxSpinEdit* E = Add(20, 20, 140);
      E->SetHeight(24);
      E->Style()->LookAndFeel()->SetSkinName(GetParam());
      E->Properties()->SpinButtons()->SetPosition(Pos);
      E->SetEnabled(Disabled == 0);
      Settle();
      TcxCustomEditViewInfo* V = E->ViewInfo();
      ASSERT_EQ(V->ButtonCount(), 2);
      const TRect Dn = V->ButtonsInfo[0]->Bounds, Up = V->ButtonsInfo[1]->Bounds;
      // Vertical: up above down in one column; horizontal: side by side,
      // the down button at the left edge for the left-right position.
      if (Pos == sbpVert) {
        EXPECT_EQ(Up.Left, Dn.Left);
        EXPECT_LE(Up.Bottom, Dn.Top);
      } else if (Pos == sbpHorzRight) {
        EXPECT_EQ(Dn.Right, Up.Left);
        EXPECT_GT(Dn.Left, E->Width() / 2);
      } else {
        EXPECT_LT(Dn.Right, E->Width() / 2);
        EXPECT_GT(Up.Left, E->Width() / 2);
      }
      TOwned<TcxBitmap32> S = Grab(E);
      for (Integer I = 0; I < 2; ++I) {
        const TRect B = V->ButtonsInfo[size_t(I)]->Bounds;
        // The content, inside the button's frame.
        const TRect C{B.Left + 2, B.Top + 2, B.Right - 2, B.Bottom - 2};
        if (Skinned) {
          // The skin's own glyph for this button and state.
          TOwned<TcxBitmap32> G = gxtest::Surface(E->Width(), E->Height(), clBlack);
          BitBlt(G->cxCanvas()->Handle(), 0, 0, E->Width(), E->Height(), S->cxCanvas()->Handle(), 0, 0, SRCCOPY);
          const TcxEditBtnKind Kind = Pos == sbpVert ? (I == 0 ? cxbkSpinDownBtn : cxbkSpinUpBtn)
                                                     : (I == 0 ? cxbkSpinLeftBtn : cxbkSpinRightBtn);
          const TcxButtonState St = Disabled ? cxbsDisabled : cxbsNormal;
          const TcxEditBtnPosition BP = V->ButtonsInfo[size_t(I)]->Data.LeftAlignment ? cxbpLeft : cxbpRight;
          V->Painter->DrawEditorButton(G->cxCanvas(), B, cxbkComboBtn, St, BP);
          V->Painter->DrawEditorButtonGlyph(G->cxCanvas(), B, Kind, St, BP);
          Integer N = 0;
          for (Integer Y = B.Top; Y < B.Bottom; ++Y)
            for (Integer X = B.Left; X < B.Right; ++X) N += PixelAt(S.get(), X, Y) != PixelAt(G.get(), X, Y);
          EXPECT_LE(N, cxRectWidth(B) * cxRectHeight(B) / 10) << I;
        } else if (!Disabled) {
          // A black arrow inside the button, its tip towards its direction.
          EXPECT_GT(gxtest::CountColor(S.get(), C, ColorToRGB(clBtnText)), 2) << I;
          // The arrow's widest row lies on the side it points away from.
          Integer Top = 0, Bottom = 0, Left = 0, Right = 0;
          const Integer MidY = (B.Top + B.Bottom) / 2, MidX = (B.Left + B.Right) / 2;
          for (Integer Y = C.Top; Y < C.Bottom; ++Y)
            for (Integer X = C.Left; X < C.Right; ++X)
              if (PixelAt(S.get(), X, Y) == ColorToRGB(clBtnText)) {
                (Y < MidY ? Top : Bottom) += 1;
                (X < MidX ? Left : Right) += 1;
              }
          if (Pos == sbpVert) {
            if (I == 1) EXPECT_GT(Bottom, Top);  // up: the base below
            else EXPECT_GT(Top, Bottom);
          } else {
            if (I == 1) EXPECT_GT(Left, Right);  // right: the base at the left
            else EXPECT_GT(Right, Left);
          }
        } else {
          // Embossed: highlight and shadow, no text-coloured ink.
          EXPECT_EQ(gxtest::CountColor(S.get(), C, ColorToRGB(clBtnText)), 0) << I;
          EXPECT_GT(gxtest::CountColor(S.get(), C, ColorToRGB(clBtnShadow)), 2) << I;
          EXPECT_GT(gxtest::CountColor(S.get(), C, ColorToRGB(clBtnHighlight)), 2) << I;
        }
      }
      E->Free();
    }
}

INSTANTIATE_TEST_SUITE_P(cxSpinEdit, cxSpinEditPaint, ::testing::Values(u"", u"Black"),
                         [](const auto& I) { return I.param[0] ? std::string("Black") : std::string("Standard"); });

TEST_F(cxSpinEditPaint, HotFlatButtonsDrawTheirSharedEdgeOnce) {
  TcxSpinEdit* E = Add(20, 20, 140);
  E->SetHeight(30);
  E->Style()->SetButtonStyle(btsHotFlat);
  Settle();
  TcxCustomEditViewInfo* V = E->ViewInfo();
  ASSERT_EQ(V->ButtonCount(), 2);
  const TRect Dn = V->ButtonsInfo[0]->Bounds, Up = V->ButtonsInfo[1]->Bounds;
  ASSERT_EQ(Up.Bottom, Dn.Top);
  TOwned<TcxBitmap32> S = Grab(E);
  const Integer X = (Up.Left + Up.Right) / 2 + 4;
  // The up button's full frame holds the shared edge; the down button's top
  // is in its face colour, so the line is one pixel thick.
  EXPECT_EQ(PixelAt(S.get(), X, Up.Bottom - 1), ColorToRGB(clBtnShadow));
  EXPECT_EQ(PixelAt(S.get(), X, Dn.Top), ColorToRGB(clBtnFace));
  EXPECT_EQ(PixelAt(S.get(), X, Dn.Bottom - 1), ColorToRGB(clBtnShadow));
  EXPECT_EQ(PixelAt(S.get(), Dn.Right - 1, (Dn.Top + Dn.Bottom) / 2), ColorToRGB(clBtnShadow));
}

// Skinned push buttons, radio buttons and panels under Wine with the Black
// skin: each controller's Draw into a memory DC against the painter's own
// drawing of the same parts, the states the controllers keep, and one
// screenshot of a skinned form and message dialog.
#include "PngArtefact.h"
#include "SkinWindowTestSupport.h"

#include "Dialogs.h"

using gxtest::PixelAt;
using swtest::AddControl;
using swtest::ControllerOf;

namespace {

// Surfaces are filled with this colour before drawing, so a pixel that still holds it afterwards
// was never painted. Red and blue are equal, so it reads the same in either byte order.
constexpr TColor Sentinel = 0x00FF00FF;
using TDraw = std::function<void(TcxCanvas*, const TRect&)>;

// Counts unequal pixels by adding each comparison as 0 or 1. Only A's size bounds the loops, so B
// must be at least as large.
Integer Differences(TBitmap* A, TBitmap* B) {
  Integer N = 0;
  for (Integer Y = 0; Y < A->Height(); ++Y)
    for (Integer X = 0; X < A->Width(); ++X) N += PixelAt(A, X, Y) != PixelAt(B, X, Y);
  return N;
}

// Each test adds its controls, calls ShowForm, fetches the controllers with Controller and then
// compares them through ExpectSame, which sets what Drawn leaves against a picture built by
// Expected. Controls must be configured and shown before their controller is asked for, because
// Controller also expects it to be hooked and using the skin.
class SkinStdControlsTest : public wstest::WinServicesTest {
 protected:
  void SetUp() override {
    WinServicesTest::SetUp();
    Skin = swtest::BlackSkinController();
    // A fatal failure here keeps the test body from running, so tests can use Painter without
    // checking it. TearDown still runs then, with Form empty.
    ASSERT_TRUE(TdxSkinControllersList::GetSkinPainter(u"Black", Painter));
    Form.reset(New<TForm>(Application));
    Form->SetBounds(80, 80, 360, 240);
    // Gives the focus a place outside the controls under test, since a focused button takes the
    // default look and a focus rectangle.
    Focus = AddControl<TEdit>(Form.get(), 250, 10, 100, 24);
  }
  void TearDown() override {
    // The form goes first, so its windows are destroyed while the skin controller still exists.
    // The exceptions are checked last, so those recorded during either destruction count too.
    Form.reset();
    Skin.reset();
    EXPECT_TRUE(wstest::Exceptions().empty());
  }

  void ShowForm() {
    Form->Show();
    // Topmost keeps ordinary windows from covering the form, which matters where pixels are read
    // back from the screen.
    SetWindowPos(Form->Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(Form->Handle());
    // Focus is set only once the form is visible and in front, and the pump then lets the
    // resulting messages and paints run before a test looks at any state.
    Focus->SetFocus();
    wstest::Pump(30);
  }

  // Returns null when the control has no controller or one of another class. Fatal assertions need
  // a void function, so this one only records the failure and callers must assert on the result
  // before using it.
  template <class T>
  T* Controller(TWinControl* AControl) {
    auto* C = dynamic_cast<T*>(ControllerOf(AControl));
    EXPECT_NE(C, nullptr);
    EXPECT_TRUE(C && C->GetUseSkin() && C->IsHooked());
    return C;
  }

  // What the controller's Draw leaves in a memory DC.
  TOwned<TcxBitmap32> Drawn(TdxSkinCustomControlController* C) {
    const TRect R = C->ViewInfo()->ClientRect();
    // The surface has exactly the size of the client rectangle and starts out as Sentinel, so gaps
    // in the controller's drawing stay visible.
    TOwned<TcxBitmap32> B = gxtest::Surface(cxRectWidth(R), cxRectHeight(R), Sentinel);
    C->Draw(B->Canvas()->Handle());
    return B;
  }

  // The parent's image behind AControl, then ADraw with the painter.
  TOwned<TcxBitmap32> Expected(TWinControl* AControl, const TDraw& ADraw, bool AParentBehind = true) {
    // Uses the control's full size where Drawn uses the client rectangle; the two pictures line up
    // because these controls have no frame outside their client area.
    const TRect R{0, 0, AControl->Width(), AControl->Height()};
    TOwned<TcxBitmap32> B = gxtest::Surface(R.Right, R.Bottom, Sentinel);
    // Goes down before the painter's parts, so that the parent shows wherever a part is
    // transparent. With AParentBehind false, ADraw must cover the whole surface itself.
    if (AParentBehind) cxDrawTransparentControlBackground(AControl, B->cxCanvas(), R, true);
    ADraw(B->cxCanvas(), R);
    return B;
  }

  static void Text(TcxCanvas* C, TWinControl* AControl, const String& AText, const TRect& R, TColor AColor,
                   Integer AFlags) {
    // The font is assigned first because Assign would overwrite a colour set earlier. With
    // clDefault the control's own font colour stays.
    C->Font()->Assign(AControl->Font());
    if (AColor != clDefault) C->Font()->SetColor(AColor);
    // A clear brush keeps the text from filling its background over the skin part. It stays clear
    // on return, so callers that draw a focus rectangle set it back to solid.
    C->Brush()->SetStyle(bsClear);
    C->DrawTexT(AText, R, AFlags);
  }

  void ExpectSame(TdxSkinCustomControlController* C, TBitmap* AExpected, const std::string& AWhat) {
    TOwned<TcxBitmap32> A = Drawn(C);
    EXPECT_EQ(Differences(A.get(), AExpected), 0) << AWhat;
    // Needed beside the comparison: if both drawings left the same pixels untouched, they would be
    // equal and the first check would pass.
    EXPECT_EQ(gxtest::CountColor(A.get(), A->ClientRect(), Sentinel), 0) << AWhat << ": pixels left undrawn";
  }

  TOwned<TComponent> Skin;
  TdxSkinLookAndFeelPainter* Painter = nullptr;
  TOwned<TForm> Form;
  TEdit* Focus = nullptr;
  // Being a member, it is constructed before SetUp creates any window and destroyed after TearDown
  // has freed the form.
  swtest::TScopedChoice Choice;
};

constexpr Integer PushFlags = cxShowPrefix | cxAlignVCenter | cxAlignHCenter | cxSingleLine;

}  // namespace

TEST_F(SkinStdControlsTest, ButtonStatesDrawTheSkinButton) {
  TButton* B = AddControl<TButton>(Form.get(), 10, 10, 90, 28, u"Tamam");
  ShowForm();
  auto* C = Controller<TdxSkinButtonController>(B);
  ASSERT_NE(C, nullptr);
  auto* VI = static_cast<TdxSkinButtonViewInfo*>(C->ViewInfo());
  // The form's controller masters the button with the skin chosen for the form.
  EXPECT_TRUE(C->Master() && C->Master()->WinControl() == Form.get());
  String SkinName;
  EXPECT_TRUE(Skin->As<TdxSkinController>()->GetFormSkin(Form.get(), SkinName));
  EXPECT_EQ(SkinName, u"Black");
  // Checks the state first and then builds the expected picture from that same state. The painter
  // draws the button without a caption, and the text is added 4 pixels inside: for 90 by 28 that
  // is 4, 4, 86, 24.
  auto ExpectState = [&](TcxButtonState S, const std::string& What) {
    EXPECT_EQ(VI->State(), S) << What;
    TOwned<TcxBitmap32> E = Expected(B, [&](TcxCanvas* Cv, const TRect& R) {
      Painter->DrawButton(Cv, R, u"", S, false, clDefault, clDefault, false, false, cxbpButton);
      // The highlight pass must come before the normal one, so that the symbol colour lands on
      // top.
      if (S == cxbsDisabled) Text(Cv, B, u"Tamam", cxRectInflate(R, -4), clBtnHighlight, PushFlags);
      Text(Cv, B, u"Tamam", cxRectInflate(R, -4), Painter->ButtonSymbolColor(S), PushFlags);
    });
    ExpectSame(C, E.get(), What);
  };
  ExpectState(cxbsNormal, "normal");
  // The mouse over the button.
  const TPoint Center = B->ClientToScreen(TPoint{45, 14});
  // The real cursor and the message name the same point, the middle of the 90 by 28 button.
  // SendMessageW returns only after the button has handled the move, so no pumping is needed.
  SetCursorPos(Center.X, Center.Y);
  SendMessageW(B->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(45, 14));
  ExpectState(cxbsHot, "hot");
  // Sets the pushed look directly, without a click, so nothing is triggered and no mouse capture
  // is involved.
  SendMessageW(B->Handle(), BM_SETSTATE, TRUE, 0);
  ExpectState(cxbsPressed, "pressed");
  SendMessageW(B->Handle(), BM_SETSTATE, FALSE, 0);
  // Disabled whatever the mouse does; the caption is embossed.
  B->SetEnabled(false);
  SendMessageW(B->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(45, 14));
  ExpectState(cxbsDisabled, "disabled");
  B->SetEnabled(true);
  // The form starts at 80, 80, so 5, 5 lies outside it. MouseLeave is called directly instead of
  // waiting for the system to report that the mouse has left.
  SetCursorPos(5, 5);
  C->MouseLeave();
  ExpectState(cxbsNormal, "normal again");
}

TEST_F(SkinStdControlsTest, DefaultLookFollowsTheFocus) {
  TButton* Default = AddControl<TButton>(Form.get(), 10, 10, 90, 28, u"Tamam");
  TButton* Other = AddControl<TButton>(Form.get(), 110, 10, 90, 28, u"İptal");
  Default->SetDefault(true);
  ShowForm();
  auto* D = Controller<TdxSkinButtonController>(Default);
  auto* O = Controller<TdxSkinButtonController>(Other);
  ASSERT_TRUE(D && O);
  // Asks the view info anew on each call, so the same lambda serves before and after the focus
  // moves.
  auto StateOf = [](TdxSkinButtonController* C) {
    return static_cast<TdxSkinButtonViewInfo*>(C->ViewInfo())->State();
  };
  // With the mouse away from both buttons, a hot state cannot hide the difference between default
  // and normal.
  SetCursorPos(5, 5);
  Focus->SetFocus();
  wstest::Pump(20);
  EXPECT_EQ(StateOf(D), cxbsDefault);
  EXPECT_EQ(StateOf(O), cxbsNormal);
  // Default keeps its Default property here; only the focus moves, and the default look goes with
  // it.
  Other->SetFocus();
  wstest::Pump(20);
  EXPECT_EQ(StateOf(D), cxbsNormal);
  EXPECT_EQ(StateOf(O), cxbsDefault);
  // The focused button draws the default look and its focus rectangle.
  TOwned<TcxBitmap32> E = Expected(Other, [&](TcxCanvas* Cv, const TRect& R) {
    Painter->DrawButton(Cv, R, u"", cxbsDefault, false, clDefault, clDefault, false, false, cxbpButton);
    Text(Cv, Other, u"İptal", cxRectInflate(R, -4), Painter->ButtonSymbolColor(cxbsDefault), PushFlags);
    // Text left the brush clear, so it is made solid again before the focus rectangle, which is
    // drawn last, over the caption.
    Cv->Brush()->SetStyle(bsSolid);
    Cv->DrawFocusRect(cxRectInflate(R, -4));
  });
  ExpectSame(O, E.get(), "focused default");
}

TEST_F(SkinStdControlsTest, SplitButtonDrawsTwoParts) {
  TButton* B = AddControl<TButton>(Form.get(), 10, 10, 110, 28, u"Seç");
  B->SetStyle(bsSplitButton);
  ShowForm();
  B->SetFocus();
  wstest::Pump(20);
  auto* C = Controller<TdxSkinButtonController>(B);
  ASSERT_NE(C, nullptr);
  auto* VI = static_cast<TdxSkinButtonViewInfo*>(C->ViewInfo());
  ASSERT_TRUE(VI->IsSplitButton());
  // The drop-down part takes the right 16 pixels, and the rectangle lies 4 inside what remains:
  // 110 - 16 - 4 = 90, giving 4, 4, 90, 24.
  EXPECT_EQ(VI->GetFocusRect(), (TRect{4, 4, 110 - 16 - 4, 24}));
  // Read once, so that both halves and the caption are expected in one state. The state itself is
  // not asserted.
  const TcxButtonState S = VI->State();
  TOwned<TcxBitmap32> E = Expected(B, [&](TcxCanvas* Cv, const TRect& R) {
    // For a width of 110 the left part covers 0 to 94 and the right part 94 to 110, without gap or
    // overlap. The caption is centred in the left part alone.
    const TRect Left{0, 0, R.Right - 16, R.Bottom}, Right{R.Right - 16, 0, R.Right, R.Bottom};
    Painter->DrawButton(Cv, Left, u"", S, false, clDefault, clDefault, false, false, cxbpDropDownLeftPart);
    Painter->DrawButton(Cv, Right, u"", S, false, clDefault, clDefault, false, false, cxbpDropDownRightPart);
    Text(Cv, B, u"Seç", cxRectInflate(Left, -4), Painter->ButtonSymbolColor(S), PushFlags);
    Cv->Brush()->SetStyle(bsSolid);
    Cv->DrawFocusRect(cxRectInflate(Left, -4));
  });
  ExpectSame(C, E.get(), "split button");
}

TEST_F(SkinStdControlsTest, RadioButtonWithLeftTextHasItsMarkOnTheRight) {
  TRadioButton* B = AddControl<TRadioButton>(Form.get(), 10, 10, 120, 24, u"Masaüstü");
  B->SetAlignment(taLeftJustify);
  B->SetChecked(true);
  ShowForm();
  // Confirms that the alignment reached the window's style; otherwise the layout checks below
  // would be testing an ordinary radio button.
  ASSERT_TRUE(GetWindowLongPtrW(B->Handle(), GWL_STYLE) & BS_LEFTTEXT);
  auto* C = Controller<TdxSkinRadioButtonController>(B);
  ASSERT_NE(C, nullptr);
  auto* VI = static_cast<TdxSkinRadioButtonViewInfo*>(C->ViewInfo());
  // Brings the rectangles up to date before they are read.
  VI->Calculate();
  const TSize Size = Painter->RadioButtonSize();
  // The mark touches the right edge and is centred vertically with integer division. A 13 by 13
  // mark would span 107 to 120 across and 5 to 18 down, and the text would end at 103, 4 pixels
  // before it.
  const TRect Mark{120 - Size.cx, (24 - Size.cy) / 2, 120, (24 - Size.cy) / 2 + Size.cy};
  EXPECT_EQ(VI->CheckMarkRect(), Mark);
  EXPECT_EQ(VI->TextRect(), (TRect{0, 0, Mark.Left - 4, 24}));
  TOwned<TcxBitmap32> E = Expected(B, [&](TcxCanvas* Cv, const TRect&) {
    Painter->DrawRadioButton(Cv, Mark.Left, Mark.Top, VI->State(), true, false, clNone, false);
    Text(Cv, B, u"Masaüstü", TRect{0, 0, Mark.Left - 4, 24}, Painter->DefaultEditorTextColor(false),
         cxShowPrefix | cxAlignVCenter | cxSingleLine);
  });
  ExpectSame(C, E.get(), "left-text radio button");
}

// An application's own choice may give check boxes their controller.
TEST_F(SkinStdControlsTest, CheckBoxControllerDrawsTheSkinCheckButton) {
  // Must be in place before the check box's window is created. Other windows fall through to the
  // usual choice, so the form still gets the controller that acts as master. Both returns have to
  // be of one type for the lambda to compile, hence the explicit conversion.
  swtest::TScopedChoice WithCheckBoxes([](HWND AHandle) {
    TWinControl* C = FindControl(AHandle);
    if (C && C->IsExactly<TCheckBox>()) return TdxSkinWinControllerClass(ClassOf<TdxSkinCheckBoxController>());
    return swtest::ChoiceWithMasters(AHandle);
  });
  TCheckBox* B = AddControl<TCheckBox>(Form.get(), 10, 10, 160, 24, u"Kısayol");
  B->SetState(cbGrayed);
  ShowForm();
  auto* C = Controller<TdxSkinCheckBoxController>(B);
  ASSERT_NE(C, nullptr);
  auto* VI = static_cast<TdxSkinCheckBoxViewInfo*>(C->ViewInfo());
  VI->Calculate();
  const TSize Size = Painter->CheckButtonSize();
  // The mirror of the left-text radio button: the mark starts at 0 and the text 4 pixels after it.
  // A 13 by 13 mark would put the text at 17 and the focus rectangle's left edge at 16.
  const TRect Mark{0, (24 - Size.cy) / 2, Size.cx, (24 - Size.cy) / 2 + Size.cy};
  EXPECT_EQ(VI->CheckMarkRect(), Mark);
  EXPECT_EQ(VI->TextRect(), (TRect{Mark.Right + 4, 0, 160, 24}));
  TOwned<TcxBitmap32> E = Expected(B, [&](TcxCanvas* Cv, const TRect&) {
    Painter->DrawCheckButton(Cv, Mark, VI->State(), cbsGrayed);
    Text(Cv, B, u"Kısayol", VI->TextRect(), Painter->DefaultEditorTextColor(false),
         cxShowPrefix | cxAlignVCenter | cxSingleLine);
  });
  ExpectSame(C, E.get(), "grayed check box");
  // The focus rectangle hugs the caption, one pixel around it.
  const TRect Focus = VI->GetFocusRect();
  EXPECT_EQ(Focus.Left, Mark.Right + 4 - 1);
  EXPECT_LT(Focus.Right, 160);
  EXPECT_GT(Focus.Top, 0);
  EXPECT_LT(Focus.Bottom, 24);
}

TEST_F(SkinStdControlsTest, PanelsDrawTheSkinPanelAndKeepCustomCaptionColours) {
  const TColor SkinText = Painter->PanelTextColor();
  // The table passes this colour straight to the text drawing, so it has to be a real colour and
  // not the default marker.
  ASSERT_NE(SkinText, clDefault);
  struct TCase {
    const char* What;
    bool ParentBackground;
    TColor Color, FontColor, CaptionColor;
  };
  // The first three rows leave the font at clWindowText and expect the skin's colour instead; only
  // the last sets a colour of its own, which must survive. Color plays no part in the first row's
  // expected picture.
  const TCase Cases[] = {{"parent background", true, clBtnFace, clWindowText, SkinText},
                         {"clBtnFace", false, clBtnFace, clWindowText, SkinText},
                         {"another colour", false, clSkyBlue, clWindowText, SkinText},
                         {"custom caption colour", false, clBtnFace, clRed, clRed}};
  std::vector<TPanel*> Panels;
  for (const TCase& Case : Cases) {
    // A step of 55 for panels 50 high leaves 5 pixels between them, so none overlaps another: the
    // tops are 10, 65, 120 and 175.
    TPanel* P = AddControl<TPanel>(Form.get(), 10, 10 + 55 * Integer(Panels.size()), 110, 50, u"Yükleniyor");
    P->SetParentBackground(Case.ParentBackground);
    P->SetColor(Case.Color);
    P->Font()->SetColor(Case.FontColor);
    Panels.push_back(P);
  }
  ShowForm();
  for (size_t I = 0; I < std::size(Cases); ++I) {
    const TCase& Case = Cases[I];
    TPanel* P = Panels[I];
    auto* C = Controller<TdxSkinPanelController>(P);
    ASSERT_NE(C, nullptr);
    EXPECT_FALSE(C->DoubleBuffered());
    // The background has three sources: the parent's image, the skin's panel content for
    // clBtnFace, or a fill in the panel's own colour. Borders follow, then the caption. The
    // parent's image is passed only for the first, so an opaque panel that misses a pixel shows
    // Sentinel.
    TOwned<TcxBitmap32> E = Expected(P, [&](TcxCanvas* Cv, const TRect& R) {
      if (!Case.ParentBackground && Case.Color == clBtnFace)
        Painter->DrawPanelContent(Cv, R, false);
      else if (!Case.ParentBackground)
        Painter->DrawPanelBackground(Cv, P, R, clDefault, Case.Color);
      Painter->DrawPanelBorders(Cv, R);
      Cv->Font()->Assign(P->Font());
      Cv->Brush()->SetStyle(bsClear);
      cxDrawText(Cv, u"Yükleniyor", R, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_EXPANDTABS, Case.CaptionColor);
    }, Case.ParentBackground);
    ExpectSame(C, E.get(), Case.What);
  }
  TOwned<TcxBitmap32> Custom = Drawn(ControllerOf(Panels[3])->As<TdxSkinPanelController>());
  // Shows that red really appears in the caption, independently of the expected picture.
  EXPECT_GT(gxtest::CountColor(Custom.get(), Custom->ClientRect(), clRed), 0);
  auto* FC = ControllerOf(Panels[1])->As<TdxSkinPanelController>();
  TPanel* Face = Panels[1];

  // Printing the client area: left to the system while hidden with
  // PRF_CHECKVISIBLE, or when someone already answered.
  wstest::TDibSection Dib(110, 50);
  // A true return means the controller painted into the DC carried in WParam; false leaves the
  // message to the system.
  TMessage M{WM_PRINTCLIENT, WPARAM(Dib.DC), PRF_CLIENT | PRF_CHECKVISIBLE, 0};
  EXPECT_TRUE(FC->WMPrintClient(M));
  EXPECT_TRUE(Dib.Drawn());
  M.Result = 1;
  EXPECT_FALSE(FC->WMPrintClient(M));
  Face->Hide();
  wstest::Pump(10);
  // Result goes back to 0 and the bitmap is cleared, so only the hidden panel can explain the
  // refusal, and the later Drawn check cannot be satisfied by old pixels.
  M.Result = 0;
  Dib.Clear();
  EXPECT_FALSE(FC->WMPrintClient(M));
  // Without PRF_CHECKVISIBLE even a hidden panel is printed.
  M.LParam = PRF_CLIENT;
  EXPECT_TRUE(FC->WMPrintClient(M));
  EXPECT_TRUE(Dib.Drawn());
}

// The screen shows what the controllers draw, for a form and a message dialog.
TEST_F(SkinStdControlsTest, ScreenMatchesTheDrawing) {
  TButton* Ok = AddControl<TButton>(Form.get(), 10, 10, 90, 28, u"Tamam");
  Ok->SetDefault(true);
  TButton* Split = AddControl<TButton>(Form.get(), 110, 10, 110, 28, u"Seç");
  Split->SetStyle(bsSplitButton);
  TRadioButton* Radio = AddControl<TRadioButton>(Form.get(), 10, 50, 140, 24, u"Masaüstü");
  Radio->SetChecked(true);
  TRadioButton* Left = AddControl<TRadioButton>(Form.get(), 10, 80, 140, 24, u"Başlat menüsü");
  Left->SetAlignment(taLeftJustify);
  TPanel* Panel = AddControl<TPanel>(Form.get(), 10, 112, 200, 60, u"Kurulum");
  TPanel* Blue = AddControl<TPanel>(Form.get(), 220, 112, 120, 60, u"Mavi");
  Panel->SetParentBackground(false);
  Blue->SetParentBackground(false);
  Blue->SetColor(clSkyBlue);
  ShowForm();

  TOwned<TForm> Dialog(CreateMessageDialog(u"Emin misiniz?", mtError, {mbOK, mbCancel}));
  std::vector<TButton*> DialogButtons;
  // Takes the buttons in the order of the dialog's control list, which decides the one that gets
  // each caption below.
  for (Integer I = 0; I < Dialog->ControlCount(); ++I)
    if (auto* B = dynamic_cast<TButton*>(Dialog->Controls(I))) DialogButtons.push_back(B);
  ASSERT_EQ(DialogButtons.size(), 2u);
  DialogButtons[0]->SetCaption(u"Tamam");
  DialogButtons[1]->SetCaption(u"İptal");
  // Placed 10 pixels to the right of the form, so neither window covers the other's controls when
  // the screen is copied.
  Dialog->SetLeft(Form->Left() + Form->Width() + 10);
  Dialog->SetTop(Form->Top());
  Dialog->Show();
  SetWindowPos(Dialog->Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // Keeps the mouse off both windows, so no control is drawn hot, and the longer pump gives them
  // time to finish painting.
  SetCursorPos(2, 2);
  wstest::Pump(200);

  std::vector<TWinControl*> Controls{Ok, Split, Radio, Left, Panel, Blue};
  Controls.insert(Controls.end(), DialogButtons.begin(), DialogButtons.end());
  // A contact sheet: each control's memory drawing beside what the screen shows.
  wstest::TDibSection Sheet(2 * 210 + 30, 10 + 70 * Integer(Controls.size()));
  HDC Screen = GetDC(nullptr);
  Integer Top = 10;
  for (TWinControl* Control : Controls) {
    auto* C = dynamic_cast<TdxSkinCustomControlController*>(ControllerOf(Control));
    ASSERT_TRUE(C && C->GetUseSkin()) << UTF8Encode(Control->Caption());
    const Integer W = Control->Width(), H = Control->Height();
    wstest::TDibSection Memory(W, H), Shot(W, H);
    C->Draw(Memory.DC);
    const TPoint P = Control->ClientToScreen(TPoint{0, 0});
    BitBlt(Shot.DC, 0, 0, W, H, Screen, P.X, P.Y, SRCCOPY);
    // GDI may still hold the drawing in its batch, so it is flushed before the bitmaps' pixels are
    // read directly.
    GdiFlush();
    Integer Differing = 0;
    // The mask drops the top byte, which carries no colour and may differ between the two sources.
    // Up to a twentieth of the pixels may differ: 126 of the 2520 in a 90 by 28 button.
    for (Integer I = 0; I < W * H; ++I) Differing += (Memory.Pixels[I] & 0xFFFFFF) != (Shot.Pixels[I] & 0xFFFFFF);
    // The caret, a late repaint or a focus change may touch a few pixels.
    EXPECT_LE(Differing, W * H / 20) << UTF8Encode(Control->Caption());
    BitBlt(Sheet.DC, 10, Top, W, H, Memory.DC, 0, 0, SRCCOPY);
    BitBlt(Sheet.DC, 230, Top, W, H, Shot.DC, 0, 0, SRCCOPY);
    Top += 70;
  }
  ReleaseDC(nullptr, Screen);
  // The last copies into the sheet must also be complete before its pixels are read below.
  GdiFlush();
  TOwned<TcxBitmap32> Png = gxtest::Surface(Sheet.Width, Sheet.Height);
  // Opaque: the screen's pixels come without alpha.
  for (Integer Y = 0; Y < Sheet.Height; ++Y) {
    auto* Row = static_cast<DWORD*>(Png->ScanLine(Y));
    for (Integer X = 0; X < Sheet.Width; ++X) Row[X] = Sheet.Pixels[Y * Sheet.Width + X] | 0xFF000000u;
  }
  pngart::SavePng(Png.get(), "skinned_standard_controls.png", "skins");
}

// The edit view: button layout and states, the error icon and shadow, hit
// tests and hints, the pixels of the border and button styles, the skinned
// path, the brush cache under load, and the editor's activation and sizing.
#include "EditWinTestSupport.h"
#include "FaderTestSupport.h"
#include "NvTestFiles.h"
#include "graphics/GraphicsTestSupport.h"
#include "graphics/SheetChecks.h"

#include "cxEditPaintUtils.h"
#include "cxLookAndFeelPainters.h"
#include "dxGDIPlusClasses.h"
#include "dxOffice11.h"

using namespace edtest;
using gxtest::CountColor;
using gxtest::PixelAt;
using gxtest::Surface;

namespace {
// A test editor whose view data and anchors the tests reach.
class TViewEdit : public TTestEdit {
  NV_CLASS(TViewEdit, TTestEdit)
 public:
  bool AnchoredX = false;
  Integer DblClicks = 0;
  std::vector<UINT> MouseMessages;
  using TcxCustomEdit::CalculateViewInfo;
  using TcxCustomEdit::IsMouseTracking;
  using TcxCustomEdit::CreateViewData;
  bool UseAnchorX() override { return AnchoredX; }
  void DblClick() override {
    ++DblClicks;
    inherited::DblClick();
  }
  void WndProc(TMessage& Message) override {
    if (Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST) MouseMessages.push_back(Message.Msg);
    inherited::WndProc(Message);
  }
};

// A shown form with one editor, flat colours and no native look.
struct TViewForm {
  TOwned<TForm> Form{New<TForm>(Application)};
  TViewEdit* E = nullptr;
  TViewForm(Integer W = 120, Integer H = 24) {
    Form->SetBounds(100, 100, 320, 160);
    Form->SetColor(clLime);
    E = New<TViewEdit>(Form.get());
    E->SetAutoSize(false);
    E->Style()->LookAndFeel()->SetNativeStyle(false);
    E->Style()->LookAndFeel()->SetKind(lfStandard);
    E->Style()->SetBorderStyle(cbsSingle);
    E->Style()->SetColor(TColor(0xE0F0F0));
    E->SetParent(Form.get());
    E->SetBounds(10, 10, W, H);
    Form->Show();
    Pump(20);
  }
  TcxEditButton* Add(TcxEditButtonKind AKind, Integer AWidth = 0, bool ALeft = false) {
    TcxEditButton* B = E->Props()->Buttons()->Add();
    B->SetKind(AKind);
    B->SetWidth(AWidth);
    B->SetLeftAlignment(ALeft);
    return B;
  }
  // A view info of the editor for bounds R, the mouse at P.
  TOwned<TcxCustomEditViewInfo> Calc(TcxCanvas* C, const TRect& R, TPoint P = {-1, -1},
                                     TcxMouseButton Button = cxmbNone, TShiftState Shift = {},
                                     bool ADesigning = false) {
    TOwned<TcxCustomEditViewInfo> V(New<TcxCustomEditViewInfo>());
    TOwned<TcxCustomEditViewData> D(E->CreateViewData());
    D->IsDesigning = ADesigning;
    D->Calculate(C, R, P, Button, Shift, V.get(), false);
    return V;
  }
  // The editor painted on a fresh surface of its size.
  TOwned<TcxBitmap32> Paint(TPoint P = {-1, -1}, TcxMouseButton Button = cxmbNone, TShiftState Shift = {}) {
    auto B = Surface(E->Width(), E->Height(), clFuchsia);
    auto V = Calc(B->cxCanvas(), TRect{0, 0, E->Width(), E->Height()}, P, Button, Shift);
    V->Paint(B->cxCanvas());
    return B;
  }
};

TColor Rgb(TColor C) { return ColorToRGB(C); }

class EditViewTest : public EditTest {
 protected:
  void SetUp() override {
    EditTest::SetUp();
    PrevUseSkins = cxUseSkins;
  }
  void TearDown() override { cxUseSkins = PrevUseSkins; }
  bool PrevUseSkins = true;
};
}  // namespace

// ---------------------------------------------------------------------------
// Layout and states

TEST_F(EditViewTest, cxEditViewData_ButtonOrderClippingAndMeasuring) {
  TViewForm F(120, 24);
  F.Add(bkEllipsis, 20);
  F.Add(bkDown, 20);
  auto V = F.Calc(F.E->Canvas(), TRect{0, 0, 120, 24});
  ASSERT_EQ(V->ButtonCount(), 2);
  // Right-aligned A, B: B at the right edge, A to its left.
  const TRect& BR = V->BorderRect;
  EXPECT_EQ(V->ButtonsInfo[1]->Bounds, (TRect{BR.Right - 20, BR.Top, BR.Right, BR.Bottom}));
  EXPECT_EQ(V->ButtonsInfo[0]->Bounds.Right, V->ButtonsInfo[1]->Bounds.Left);
  EXPECT_EQ(V->ClientRect.Right, V->ButtonsInfo[0]->Bounds.Left);
  EXPECT_TRUE(V->ButtonsInfo[1]->Data.Rightmost);
  EXPECT_TRUE(V->ButtonsInfo[0]->Data.Leftmost);
  // Left-aligned: B at the left edge, A to its right.
  for (Integer I = 0; I < 2; ++I) F.E->Props()->Buttons()->Items(I)->SetLeftAlignment(true);
  V = F.Calc(F.E->Canvas(), TRect{0, 0, 120, 24});
  EXPECT_EQ(V->ButtonsInfo[1]->Bounds.Left, V->BorderRect.Left);
  EXPECT_EQ(V->ButtonsInfo[0]->Bounds.Left, V->ButtonsInfo[1]->Bounds.Right);
  EXPECT_EQ(V->ClientRect.Left, V->ButtonsInfo[0]->Bounds.Right);
  // A narrow rectangle: the outer button is clipped, the next gets nothing.
  for (Integer I = 0; I < 2; ++I) F.E->Props()->Buttons()->Items(I)->SetLeftAlignment(false);
  F.Add(bkGlyph, 20);
  // 30 px inside the border.
  const Integer Narrow = 30 + V->BorderExtent.Left + V->BorderExtent.Right;
  V = F.Calc(F.E->Canvas(), TRect{0, 0, Narrow, 24});
  ASSERT_EQ(V->ButtonCount(), 3);
  EXPECT_EQ(cxRectWidth(V->ButtonsInfo[2]->VisibleBounds), 20);
  EXPECT_EQ(cxRectWidth(V->ButtonsInfo[1]->Bounds), 20);
  EXPECT_EQ(cxRectWidth(V->ButtonsInfo[1]->VisibleBounds), 10);
  EXPECT_EQ(cxRectWidth(V->ButtonsInfo[0]->VisibleBounds), 0);
  EXPECT_EQ(cxRectWidth(V->ButtonsInfo[0]->Bounds), 0);
  // A text button without caption or width is as wide as a scroll bar.
  F.E->Props()->Buttons()->Clear();
  F.Add(bkText);
  V = F.Calc(F.E->Canvas(), TRect{0, 0, 120, 24});
  EXPECT_EQ(cxRectWidth(V->ButtonsInfo[0]->Bounds), GetSystemMetrics(SM_CYHSCROLL));
}

TEST_F(EditViewTest, cxEditViewData_ButtonsOnlyStretchingAndMeasuring) {
  TViewForm F(184, 24);
  F.Add(bkEllipsis, 20);
  F.Add(bkDown, 60);
  F.E->Props()->SetButtonsViewStyle(bvsButtonsOnly);
  const Integer Border = F.Calc(F.E->Canvas(), TRect{0, 0, 184, 24})->BorderExtent.Left;
  // 180 px inside the border: 100 left over, shared 25 and 75.
  const Integer W = 180 + 2 * Border, R = W - Border;
  auto V = F.Calc(F.E->Canvas(), TRect{0, 0, W, 24});
  ASSERT_EQ(V->ButtonCount(), 2);
  EXPECT_EQ(V->ButtonsInfo[1]->Bounds, (TRect{R - 135, Border, R, 24 - Border}));
  EXPECT_EQ(V->ButtonsInfo[0]->Bounds, (TRect{Border, Border, R - 135, 24 - Border}));
  // In-place, the measuring width of 32000 never makes it buttons-only.
  TOwned<TcxCustomEditViewData> D(F.E->Props()->CreateViewData(F.E->Style(), true));
  TOwned<TcxCustomEditViewInfo> M(New<TcxCustomEditViewInfo>());
  D->Calculate(F.E->Canvas(), TRect{0, 0, 32000, 24}, TPoint{-1, -1}, cxmbNone, {}, M.get(), false);
  EXPECT_FALSE(D->ButtonsOnlyStyle);
  D->Calculate(F.E->Canvas(), TRect{0, 0, 300, 24}, TPoint{-1, -1}, cxmbNone, {}, M.get(), false);
  EXPECT_TRUE(D->ButtonsOnlyStyle);
}

TEST_F(EditViewTest, cxEditViewData_ButtonStates) {
  TViewForm F(120, 24);
  F.Add(bkEllipsis, 20);
  TcxEditButton* Off = F.Add(bkDown, 20);
  Off->SetEnabled(false);
  const TPoint OnFirst{90, 10}, OnSecond{110, 10};
  auto Hot = F.Calc(F.E->Canvas(), TRect{0, 0, 120, 24}, OnFirst);
  EXPECT_EQ(Hot->ButtonsInfo[0]->Data.State, ebsSelected);
  EXPECT_EQ(Hot->SelectedButton, 0);
  auto Pressed = F.Calc(F.E->Canvas(), TRect{0, 0, 120, 24}, OnFirst, cxmbLeft, {ssLeft});
  EXPECT_EQ(Pressed->ButtonsInfo[0]->Data.State, ebsPressed);
  EXPECT_EQ(Pressed->PressedButton, 0);
  EXPECT_TRUE(Pressed->IsButtonReallyPressed);
  // A disabled button stays disabled under the mouse, pressed or not.
  for (TcxMouseButton B : {cxmbNone, cxmbLeft}) {
    auto V = F.Calc(F.E->Canvas(), TRect{0, 0, 120, 24}, OnSecond, B, B == cxmbLeft ? TShiftState{ssLeft} : TShiftState{});
    EXPECT_EQ(V->ButtonsInfo[1]->Data.State, ebsDisabled);
  }
  // Designing: nothing hot or pressed from the mouse.
  auto Design = F.Calc(F.E->Canvas(), TRect{0, 0, 120, 24}, OnFirst, cxmbLeft, {ssLeft}, true);
  EXPECT_EQ(Design->ButtonsInfo[0]->Data.State, ebsNormal);
  EXPECT_EQ(Design->PressedButton, -1);
}

TEST_F(EditViewTest, cxEditViewData_ErrorIconShadowAndHitTests) {
  TViewForm F(140, 24);
  F.Add(bkEllipsis, 20);
  F.E->Props()->SetValidationOptions({evoShowErrorIcon});
  F.E->Props()->OnValidate = TcxEditValidateEvent::Bind([](TObject*, Variant&, TCaption& Text, bool& Error) {
    Error = true;
    Text = u"Digits only";
  });
  F.E->Type(u"x");
  F.E->ValidateEdit(false);
  ASSERT_TRUE(F.E->ValidationError());
  auto V = F.Calc(F.E->Canvas(), TRect{0, 0, 140, 24});
  ASSERT_TRUE(V->NeedShowErrorIcon());
  const Integer IconW = Integer(V->ErrorData()->ErrorIcon()->Width());
  // Without an editor behind the view info the area starts 1 px in.
  EXPECT_EQ(V->ErrorBounds(), (TRect{1, 0, 1 + IconW + 3, 24}));
  EXPECT_EQ(V->BorderRect.Left, V->ErrorBounds().Right + V->BorderExtent.Left);
  EXPECT_EQ(F.E->ViewInfo()->ErrorBounds().Left, 0);
  EXPECT_EQ(V->GetHintText(V->GetPart(TPoint{2, 10})), u"Digits only");
  // The button wins over the icon where both lie (a button moved under it).
  V->ButtonsInfo[0]->Bounds = TRect{0, 0, 20, 24};
  EXPECT_EQ(V->GetPart(TPoint{2, 10}), 0);
  // The editor's own view info shows the icon and hints it with the error text.
  F.E->Invalidate();
  Pump(10);
  THintInfo Info;
  Info.CursorPos = TPoint{2, 10};
  F.E->Perform(CM_HINTSHOW, 0, LPARAM(&Info));
  EXPECT_EQ(Info.HintStr, u"Digits only");
  // The shadow adds 3 px at the right and bottom.
  F.E->Props()->SetValidationOptions({});
  const TRect Plain = F.Calc(F.E->Canvas(), TRect{0, 0, 140, 24})->BorderExtent;
  F.E->Style()->SetShadow(true);
  V = F.Calc(F.E->Canvas(), TRect{0, 0, 140, 24});
  EXPECT_EQ(V->BorderExtent, (TRect{Plain.Left, Plain.Top, Plain.Right + 3, Plain.Bottom + 3}));
}

TEST_F(EditViewTest, cxEditViewInfo_DefaultKeyAcceleratorAndButtonHints) {
  TViewForm F(120, 24);
  TcxEditButton* A = F.Add(bkText, 30);
  A->SetCaption(u"&Go");
  A->SetHint(u"Run it");
  TcxEditButton* B = F.Add(bkEllipsis, 20);
  B->SetDefault(true);
  std::vector<Integer> Clicks;
  F.E->Props()->OnButtonClick = TcxEditButtonClickEvent::Bind([&](TObject*, Integer I) { Clicks.push_back(I); });
  F.E->Invalidate();
  Pump(10);
  ASSERT_EQ(F.E->ViewInfo()->ButtonCount(), 2);
  Word Key = VK_RETURN;
  F.E->KeyDown(Key, TShiftState{ssCtrl});
  EXPECT_EQ(Key, 0);
  EXPECT_EQ(Clicks, (std::vector<Integer>{1}));
  EXPECT_EQ(F.E->Perform(CM_DIALOGCHAR, WPARAM(u'g'), 0), 1);
  EXPECT_EQ(Clicks, (std::vector<Integer>{1, 0}));
  THintInfo Info;
  const TRect& R = F.E->ViewInfo()->ButtonsInfo[0]->Bounds;
  Info.CursorPos = TPoint{R.Left + 2, 10};
  F.E->Perform(CM_HINTSHOW, 0, LPARAM(&Info));
  EXPECT_EQ(Info.HintStr, u"Run it");
  EXPECT_EQ(Info.CursorRect, R);
  THintInfo Outside;
  Outside.CursorPos = TPoint{500, 500};
  EXPECT_EQ(F.E->Perform(CM_HINTSHOW, 0, LPARAM(&Outside)), -1);
  EXPECT_TRUE(Outside.HintStr.empty());
}

// ---------------------------------------------------------------------------
// Pixels

namespace {
struct TStyleCase {
  TcxEditButtonStyle Style;
  const char* Name;
};
const TStyleCase StyleCases[] = {{bts3D, "3D"},         {btsFlat, "Flat"},           {btsSimple, "Simple"},
                                 {btsHotFlat, "HotFlat"}, {btsUltraFlat, "UltraFlat"}, {btsOffice11, "Office11"}};

// The editor 150 x 22 with an ellipsis, a down and a text button of 20, 20
// and 24 px; P, Button and Shift as the paint is asked.
struct TButtonsForm : TViewForm {
  TButtonsForm() : TViewForm(150, 22) {
    Add(bkEllipsis, 20);
    Add(bkDown, 20);
    Add(bkText, 24)->SetCaption(u"Wide caption");
  }
};

// Rows of the surface in R that hold colour C.
std::vector<Integer> RowsWith(TBitmap* B, const TRect& R, TColor C) {
  std::vector<Integer> Rows;
  for (Integer Y = R.Top; Y < R.Bottom; ++Y)
    if (CountColor(B, TRect{R.Left, Y, R.Right, Y + 1}, C) > 0) Rows.push_back(Y);
  return Rows;
}
}  // namespace

TEST_F(EditViewTest, cxEditViewInfo_BorderStylesWithEllipsisDownAndTextButtons) {
  TButtonsForm F;
  const TColor Back = Rgb(F.E->Style()->Color()), Face = Rgb(clBtnFace), Shadow = Rgb(clBtnShadow);
  for (const TStyleCase& C : StyleCases) {
    SCOPED_TRACE(C.Name);
    F.E->Style()->SetButtonStyle(C.Style);
    auto B = F.Paint();
    auto V = F.Calc(B->cxCanvas(), TRect{0, 0, 150, 22});
    ASSERT_EQ(V->ButtonCount(), 3);
    // The editor's single border in the border colour, the background inside.
    EXPECT_EQ(PixelAt(B.get(), 0, 0), Rgb(V->BorderColor));
    EXPECT_EQ(PixelAt(B.get(), 5, 10), Back);
    const TRect E = V->ButtonsInfo[0]->Bounds, D = V->ButtonsInfo[1]->Bounds, T = V->ButtonsInfo[2]->Bounds;
    // The frame rows of the ellipsis button: its top row is the frame's colour.
    const TColor Frame = PixelAt(B.get(), E.Left + 3, E.Top);
    switch (C.Style) {
      case bts3D:
        EXPECT_EQ(Frame, Rgb(cl3DLight));
        EXPECT_EQ(PixelAt(B.get(), E.Left + 3, E.Bottom - 1), Rgb(cl3DDkShadow));
        EXPECT_EQ(PixelAt(B.get(), E.Left + 3, E.Top + 1), Rgb(clBtnHighlight));
        break;
      case btsFlat:
        EXPECT_EQ(PixelAt(B.get(), E.Left, E.Top + 5), Face);  // the face line at the left
        EXPECT_EQ(Frame, Rgb(clBtnHighlight));
        EXPECT_EQ(PixelAt(B.get(), E.Left + 3, E.Bottom - 1), Shadow);
        break;
      case btsSimple:
        EXPECT_EQ(Frame, Back);  // a frame of the editor's background
        EXPECT_EQ(PixelAt(B.get(), E.Left + 1, E.Top + 5), Face);
        break;
      case btsHotFlat:
        EXPECT_EQ(Frame, Shadow);
        break;
      case btsUltraFlat:
        EXPECT_EQ(Frame, Back);
        EXPECT_EQ(PixelAt(B.get(), E.Left + 3, E.Top + 3), Face);
        break;
      default:
        EXPECT_EQ(Frame, Back);
        EXPECT_EQ(PixelAt(B.get(), E.Left + 3, E.Top + 3), Rgb(dxOffice11DockColor1));
        break;
    }
    // Three square dots in one or two rows at the ellipsis button's middle.
    const TColor Ink = Rgb(clBtnText);
    const std::vector<Integer> Dots = RowsWith(B.get(), E, Ink);
    ASSERT_FALSE(Dots.empty());
    EXPECT_LE(Dots.size(), 2u);
    EXPECT_NEAR(Dots.front(), (E.Top + E.Bottom) / 2 - 1, 2);
    EXPECT_EQ(CountColor(B.get(), E, Ink), Integer(3 * Dots.size() * Dots.size()));
    // A down arrow: rows narrowing downwards around the button's middle.
    const std::vector<Integer> Arrow = RowsWith(B.get(), D, Ink);
    ASSERT_GE(Arrow.size(), 2u);
    EXPECT_GT(CountColor(B.get(), TRect{D.Left, Arrow.front(), D.Right, Arrow.front() + 1}, Ink),
              CountColor(B.get(), TRect{D.Left, Arrow.back(), D.Right, Arrow.back() + 1}, Ink));
    EXPECT_NEAR((Arrow.front() + Arrow.back()) / 2, (D.Top + D.Bottom) / 2, 2);
    // The caption stays inside its button (clipped with an ellipsis).
    const TColor TextInk = Rgb(clBtnText);
    EXPECT_GT(CountColor(B.get(), T, TextInk), 0);
    EXPECT_EQ(CountColor(B.get(), TRect{D.Right - 1, 0, T.Left, 22}, TextInk),
              CountColor(B.get(), TRect{D.Right - 1, 0, D.Right, 22}, TextInk));
  }
}

TEST_F(EditViewTest, cxEditViewInfo_PressedSimpleDrawnFlatAndClippedButton) {
  TViewForm F(120, 24);
  F.Add(bkEllipsis, 20);
  F.E->Style()->SetButtonStyle(btsSimple);
  const TPoint On{110, 10};
  auto Normal = F.Paint();
  auto Pressed = F.Paint(On, cxmbLeft, {ssLeft});
  const TRect Button = F.Calc(Normal->cxCanvas(), TRect{0, 0, 120, 24})->ButtonsInfo[0]->Bounds;
  // Normal: a frame of the background; pressed: the flat style's sunken frame.
  EXPECT_EQ(PixelAt(Normal.get(), Button.Left + 3, Button.Top), Rgb(F.E->Style()->Color()));
  EXPECT_EQ(PixelAt(Pressed.get(), Button.Left + 3, Button.Top), Rgb(clBtnShadow));
  EXPECT_EQ(PixelAt(Pressed.get(), Button.Left + 3, Button.Bottom - 1), Rgb(clBtnHighlight));
  // A button reaching past the border rectangle is clipped to what shows.
  F.E->Style()->SetButtonStyle(bts3D);
  F.E->Props()->Buttons()->Items(0)->SetWidth(40);
  F.E->SetWidth(30);
  auto Clipped = F.Paint();
  const TRect In = F.Calc(Clipped->cxCanvas(), TRect{0, 0, 30, 24})->BorderRect;
  // The border stays; the button's outer frame (left of the border) is cut.
  EXPECT_EQ(CountColor(Clipped.get(), TRect{0, 0, In.Left, 24}, Rgb(cl3DLight)), 0);
  EXPECT_EQ(CountColor(Clipped.get(), TRect{0, 0, In.Left, 24}, Rgb(clBtnHighlight)), 0);
  EXPECT_EQ(PixelAt(Clipped.get(), In.Left, In.Top + 5), Rgb(clBtnFace));  // the face shows at the border
  EXPECT_EQ(PixelAt(Clipped.get(), 0, 10), PixelAt(Clipped.get(), 0, 0));     // the border is whole
}

TEST_F(EditViewTest, cxEditViewInfo_ParentBackgroundFirstUnderTheErrorIcon) {
  TViewForm F(140, 24);
  F.E->Props()->SetValidationOptions({evoShowErrorIcon});
  F.E->Props()->OnValidate =
      TcxEditValidateEvent::Bind([](TObject*, Variant&, TCaption&, bool& Error) { Error = true; });
  F.E->Type(u"x");
  F.E->ValidateEdit(false);
  ASSERT_TRUE(F.E->ValidationError());
  F.E->Invalidate();
  Pump(10);
  TcxCustomEditViewInfo* V = F.E->ViewInfo();
  ASSERT_TRUE(V->NeedShowErrorIcon());
  auto B = Surface(140, 24, clFuchsia);
  V->Paint(B->cxCanvas());
  // The icon area shows the form's colour where the icon leaves it, never the fill.
  EXPECT_EQ(CountColor(B.get(), V->ErrorBounds(), clFuchsia), 0);
  EXPECT_GT(CountColor(B.get(), V->ErrorBounds(), Rgb(clLime)), 0);
  EXPECT_EQ(PixelAt(B.get(), V->BorderRect.Left + 3, 10), Rgb(F.E->Style()->Color()));
}

// ---------------------------------------------------------------------------
// The skinned path and the brush cache

namespace {
struct TSkinCall {
  String What;
  TcxEditBtnKind Kind;
  TcxButtonState State;
  TcxEditBtnPosition Position;
};

// A skin that records what it draws; its border fetches many new brushes.
class TRecordingSkin : public TcxCustomLookAndFeelPainter {
  NV_CLASS(TRecordingSkin, TcxCustomLookAndFeelPainter)
 public:
  std::vector<TSkinCall>* Calls = nullptr;
  Integer BorderBrushes = 0;
  String LookAndFeelName() override { return u"TestEditSkin"; }
  TcxLookAndFeelStyle LookAndFeelStyle() override { return lfsSkin; }
  Integer GetContainerBorderWidth(TcxContainerBorderStyle) override { return 1; }
  void DrawContainerBorder(TcxCanvas* ACanvas, const TRect& R, TcxContainerBorderStyle, Integer, TColor,
                           TcxBorders) override {
    Calls->push_back({u"Border", cxbkCloseBtn, cxbsNormal, cxbpRight});
    // Many colours fetched while the background's brush may be held.
    for (Integer I = 0; I < BorderBrushes; ++I) cxEditFillRect(ACanvas, TRect{R.Left, R.Top, R.Left + 1, R.Top + 1}, 0x010000 + I);
    ACanvas->FrameRect(R, clNavy);
  }
  void DrawEditorButton(TcxCanvas* ACanvas, const TRect& R, TcxEditBtnKind K, TcxButtonState S,
                        TcxEditBtnPosition P) override {
    Calls->push_back({u"Button", K, S, P});
    ACanvas->FillRect(R, clTeal);
  }
  void DrawEditorButtonGlyph(TcxCanvas*, const TRect&, TcxEditBtnKind K, TcxButtonState S,
                             TcxEditBtnPosition P) override {
    Calls->push_back({u"Glyph", K, S, P});
  }
};

struct TRegisteredSkin {
  std::vector<TSkinCall> Calls;
  TRecordingSkin* Skin = New<TRecordingSkin>();
  TRegisteredSkin() {
    Skin->Calls = &Calls;
    EXPECT_TRUE(cxLookAndFeelPaintersManager->Register(Skin));
  }
  ~TRegisteredSkin() { cxLookAndFeelPaintersManager->Unregister(u"TestEditSkin"); }
};
}  // namespace

TEST_F(EditViewTest, cxEditViewInfo_SkinnedPathThroughThePainter) {
  cxUseSkins = true;
  TRegisteredSkin S;
  TViewForm F(120, 24);
  F.Add(bkEllipsis, 20);
  F.Add(bkDown, 20, true);
  F.E->Style()->LookAndFeel()->SetSkinName(u"TestEditSkin");
  ASSERT_EQ(F.E->Style()->LookAndFeel()->SkinPainter(), S.Skin);
  auto B = F.Paint(TPoint{110, 10}, cxmbLeft, {ssLeft});
  ASSERT_EQ(S.Calls.size(), 5u);
  EXPECT_EQ(S.Calls[0].What, u"Border");
  // The down button is left-aligned and normal, the ellipsis pressed at the right.
  EXPECT_EQ(S.Calls[1].What, u"Button");
  EXPECT_EQ(S.Calls[1].Kind, cxbkEllipsisBtn);
  EXPECT_EQ(S.Calls[1].State, cxbsPressed);
  EXPECT_EQ(S.Calls[1].Position, cxbpRight);
  EXPECT_EQ(S.Calls[2].What, u"Glyph");
  EXPECT_EQ(S.Calls[2].Kind, cxbkEllipsisBtn);
  EXPECT_EQ(S.Calls[3].What, u"Button");
  EXPECT_EQ(S.Calls[3].Kind, cxbkComboBtn);
  EXPECT_EQ(S.Calls[3].State, cxbsNormal);
  EXPECT_EQ(S.Calls[3].Position, cxbpLeft);
  EXPECT_EQ(S.Calls[4].What, u"Glyph");
  EXPECT_EQ(PixelAt(B.get(), 0, 0), Rgb(clNavy));
  EXPECT_EQ(PixelAt(B.get(), 110, 10), Rgb(clTeal));
}

TEST_F(EditViewTest, cxEditPaintUtils_BackgroundSurvivesABorderThatFillsManyColours) {
  cxUseSkins = true;
  TRegisteredSkin S;
  S.Skin->BorderBrushes = 40;
  TViewForm F(120, 24);
  F.E->Style()->LookAndFeel()->SetSkinName(u"TestEditSkin");
  F.E->Style()->SetColor(TColor(0x123456));
  // A full cache, the background's colour not in it.
  for (TColor C = 0; C < 128; ++C) GetSolidBrush(0x200000 + C);
  ASSERT_EQ(cxSolidBrushCache()->Cache()->Depth(), 128);
  auto B = F.Paint();
  EXPECT_EQ(PixelAt(B.get(), 60, 12), TColor(0x123456));
  EXPECT_EQ(CountColor(B.get(), TRect{1, 1, 119, 23}, TColor(0x123456)), 118 * 22);
}

TEST_F(EditViewTest, cxEditPaintUtils_SystemBrushesFramesAndGdiObjects) {
  // System colours up to index 30 come from the system and never enter the cache.
  EXPECT_EQ(GetSolidBrush(clBtnFace), GetSysColorBrush(COLOR_BTNFACE));
  cxSolidBrushCache()->Clear();
  GetSolidBrush(TColor(0xFF00001F));
  EXPECT_EQ(cxSolidBrushCache()->Cache()->Depth(), 1);
  // Each requested side is a line and moves in.
  auto B = Surface(10, 10);
  TRect R{0, 0, 10, 10};
  DrawButtonBorder(B->cxCanvas(), R, cxBordersAll, clRed);
  EXPECT_EQ(R, (TRect{1, 1, 9, 9}));
  EXPECT_EQ(CountColor(B.get(), TRect{0, 0, 10, 10}, Rgb(clRed)), 36);
  // Many fills and editors leave the number of GDI objects where it was.
  TViewForm F(60, 20);
  F.Add(bkEllipsis);
  auto S = Surface(80, 20);
  auto PaintOne = [&] {
    TOwned<TViewEdit> E(New<TViewEdit>(F.Form.get()));
    E->Props()->Buttons()->Add()->SetKind(bkText);
    E->SetParent(F.Form.get());
    E->SetBounds(0, 40, 80, 20);
    E->ViewInfo()->Paint(S->cxCanvas());
  };
  for (Integer I = 0; I < 300; ++I) cxEditFillRect(S->cxCanvas(), TRect{0, 0, 4, 4}, 0x300000 + I);
  PaintOne();
  const int Before = nv::test::GdiObjectCount();
  for (Integer I = 0; I < 10000; ++I) cxEditFillRect(S->cxCanvas(), TRect{0, 0, 4, 4}, 0x300000 + I % 300);
  for (Integer I = 0; I < 100; ++I) PaintOne();
  EXPECT_LE(nv::test::GdiObjectCount(), Before);
}

// A contact sheet for people: each button style (rows) normal, with the
// ellipsis hot, pressed, and the editor disabled (columns). Each editor
// paints the whole of its cell and nothing beside it, and the ellipsis
// looks different normal, pressed and disabled.
TEST_F(EditViewTest, cxEditViewInfo_ContactSheet) {
  TButtonsForm F;
  auto Sheet = Surface(4 * 160 + 10, 7 * 30 + 10, clWhite);
  // A cell's editor picture placed on the sheet: every pixel of it painted.
  auto Place = [&](const TPoint& AAt, TcxBitmap32* ACell, const std::string& AName) {
    const TRect R = cxRectBounds(AAt.X, AAt.Y, ACell->Width(), ACell->Height());
    sheet::ExpectDrawsInside(Sheet.get(), R, [&] { Sheet->cxCanvas()->Draw(AAt.X, AAt.Y, ACell); }, AName, 100);
    EXPECT_EQ(CountColor(Sheet.get(), R, clFuchsia), 0) << AName << ": parts left unpainted";
  };
  Integer Row = 0;
  for (const TStyleCase& C : StyleCases) {
    F.E->Style()->SetButtonStyle(C.Style);
    F.E->SetEnabled(true);
    const TRect Ellipsis = F.Calc(Sheet->cxCanvas(), TRect{0, 0, F.E->Width(), F.E->Height()})->ButtonsInfo[0]->Bounds;
    const TPoint OnEllipsis{92, 10};
    TOwned<TcxBitmap32> Cells[4] = {F.Paint(), F.Paint(OnEllipsis), F.Paint(OnEllipsis, cxmbLeft, {ssLeft}),
                                    TOwned<TcxBitmap32>()};
    F.E->SetEnabled(false);
    Cells[3] = F.Paint();
    std::vector<TRect> Ellipses;
    for (Integer Col = 0; Col < 4; ++Col) {
      const TPoint At{10 + Col * 160, 10 + Row * 30};
      Place(At, Cells[Col].get(), std::string(C.Name) + " column " + std::to_string(Col));
      Ellipses.push_back(cxRectOffset(Ellipsis, At.X, At.Y));
    }
    // The three dots in the button text colour while enabled.
    EXPECT_GT(CountColor(Sheet.get(), Ellipses[0], Rgb(clBtnText)), 2) << C.Name;
    sheet::ExpectAllDiffer(Sheet.get(), {Ellipses[0], Ellipses[2], Ellipses[3]}, std::string(C.Name) + " ellipsis");
    ++Row;
  }
  // Last row: the editor's own view info with a validation error icon.
  F.E->SetEnabled(true);
  F.E->Style()->SetButtonStyle(btsDefault);
  F.E->Props()->SetValidationOptions({evoShowErrorIcon});
  F.E->Props()->OnValidate =
      TcxEditValidateEvent::Bind([](TObject*, Variant&, TCaption&, bool& Error) { Error = true; });
  F.E->Type(u"x");
  F.E->ValidateEdit(false);
  F.E->Invalidate();
  Pump(10);
  auto Error = Surface(F.E->Width(), F.E->Height(), clFuchsia);
  F.E->ViewInfo()->Paint(Error->cxCanvas());
  Place(TPoint{10, 10 + 6 * 30}, Error.get(), "validation error");
  // Beside it the native look, normal and with the ellipsis hot.
  F.E->Props()->SetValidationOptions({});
  F.E->Style()->LookAndFeel()->SetNativeStyle(true);
  Place(TPoint{10 + 160, 10 + 6 * 30}, F.Paint().get(), "native");
  Place(TPoint{10 + 320, 10 + 6 * 30}, F.Paint(TPoint{92, 10}).get(), "native, ellipsis hot");
  Sheet->MakeOpaque();  // GDI leaves alpha 0, which a PNG would show as holes
  TOwned<TdxPNGImage> Png(TdxGPImage::CreateFromBitmap<TdxPNGImage>(Sheet.get()));
  Png->SaveToFile(WideToString((nv::test::ArtefactDir("editors") / "edit-view.png").wstring()));
}

// ---------------------------------------------------------------------------
// Activation, sizing and repainting

namespace {
class TGoodItem : public TcxEditRepositoryItem {
  NV_CLASS(TGoodItem, TcxEditRepositoryItem)
 public:
  struct TMeta : inherited::TMeta {
    using inherited::TMeta::TMeta;
    TcxCustomEditPropertiesClass GetEditPropertiesClass() const override { return ClassOf<TTestEditProperties>(); }
  };
};
class TWrongItem : public TcxEditRepositoryItem {
  NV_CLASS(TWrongItem, TcxEditRepositoryItem)
};

}  // namespace

TEST_F(EditViewTest, cxEditActivation_ByMouseAndDoubleClickTimer) {
  TViewForm F(120, 24);
  TcxCustomEditData* Data = nullptr;
  F.E->MouseMessages.clear();
  F.E->ActivateByMouse({}, 30, 20, Data);
  EXPECT_EQ(F.E->MouseMessages, (std::vector<UINT>{WM_LBUTTONUP}));
  EXPECT_TRUE(F.E->DblClickTimer()->Enabled());
  // A second left press while the timer runs is a double click.
  SendMouseEvent(F.E, WM_LBUTTONDOWN, {ssLeft}, TPoint{20, 10});
  SendMouseEvent(F.E, WM_LBUTTONUP, {}, TPoint{20, 10});
  EXPECT_EQ(F.E->DblClicks, 1);
  EXPECT_FALSE(F.E->DblClickTimer()->Enabled());
  // With the left button the editor sees a move and then the press.
  F.E->MouseMessages.clear();
  F.E->ActivateByMouse({ssLeft}, 30, 20, Data);
  ASSERT_GE(F.E->MouseMessages.size(), 2u);
  EXPECT_EQ(F.E->MouseMessages[0], UINT(WM_MOUSEMOVE));
  EXPECT_EQ(F.E->MouseMessages[1], UINT(WM_LBUTTONDOWN));
  EXPECT_NE(GetCapture(), F.E->Handle());  // the real button is up: no capture left behind
  delete Data;
}

TEST_F(EditViewTest, cxEditActivation_DeactivateReturnsTheValidationResult) {
  nv::test::TForegroundTurn Turn;  // a failed pass takes the focus back
  TViewForm F(120, 24);
  bool Reject = true;
  F.E->Props()->OnValidate =
      TcxEditValidateEvent::Bind([&](TObject*, Variant&, TCaption&, bool& Error) { Error = Reject; });
  F.E->Type(u"abc");
  // With the raising option the exception reaches the host.
  EXPECT_THROW(F.E->Deactivate(), EcxEditValidationError);
  F.E->Props()->SetValidationOptions({evoAllowLoseFocus});
  F.E->DblClickTimer()->SetEnabled(true);
  EXPECT_FALSE(F.E->Deactivate());
  EXPECT_FALSE(F.E->DblClickTimer()->Enabled());
  Reject = false;
  F.E->Type(u"abd");
  EXPECT_TRUE(F.E->Deactivate());
  EXPECT_EQ(VarToStr(F.E->EditValue()), u"abd");
}

TEST_F(EditViewTest, cxEditActivation_AutoSizeAlignmentAndStoredAnchors) {
  TViewForm F(120, 24);
  F.Add(bkEllipsis, 20);
  F.E->Props()->SetButtonsViewStyle(bvsButtonsAutoWidth);
  F.E->SetAutoSize(true);
  F.E->SetAlign(alTop);
  Pump(10);
  EXPECT_EQ(F.E->Width(), F.Form->ClientWidth());  // alTop keeps its width
  const Integer AutoHeight = F.E->Height();
  EXPECT_NE(AutoHeight, F.Form->ClientHeight());
  F.E->SetAlign(alLeft);
  Pump(10);
  EXPECT_EQ(F.E->Height(), F.Form->ClientHeight());  // alLeft keeps its height
  EXPECT_LT(F.E->Width(), 60);                       // and takes the buttons' width
  // Width and AnchorX go through a form description.
  F.E->SetAlign(alNone);
  F.E->SetAutoSize(false);
  F.E->AnchoredX = true;
  F.E->SetBounds(10, 30, 77, 24);
  F.E->SetName(u"Edit1");
  const String Text = ComponentToText(F.E);
  EXPECT_NE(Text.find(u"AnchorX = 87"), String::npos) << UTF8Encode(Text);
  EXPECT_NE(Text.find(u"Width = 77"), String::npos) << UTF8Encode(Text);
  TOwned<TViewEdit> Back(New<TViewEdit>(nullptr));
  Back->AnchoredX = true;
  ReadComponentText(Text, Back.get());
  EXPECT_EQ(Back->AnchorX(), 87);
  EXPECT_EQ(Back->Width(), 77);
}

TEST_F(EditViewTest, cxEditActivation_UnacceptableRepositoryItemKeepsTheOldOne) {
  TViewForm F(120, 24);
  TOwned<TcxEditRepository> Repository(New<TcxEditRepository>(nullptr));
  auto* Good = Repository->CreateItem(ClassOf<TGoodItem>());
  auto* Wrong = Repository->CreateItem(ClassOf<TWrongItem>());
  F.E->SetRepositoryItem(Good);
  try {
    F.E->SetRepositoryItem(Wrong);
    FAIL() << "accepted";
  } catch (const EcxEditError& Ex) {
    EXPECT_EQ(Ex.Message(), u"The repository item is not acceptable");
  }
  EXPECT_EQ(F.E->RepositoryItem(), Good);
  F.E->SetRepositoryItem(nullptr);
}

TEST_F(EditViewTest, cxEditActivation_HotButtonChangeRepaintsOnlyButtons) {
  TViewForm F(120, 24);
  F.Add(bkEllipsis, 20);
  F.Add(bkDown, 20);
  Pump(10);
  const TRect R{0, 0, 120, 24};
  auto Prev = F.Calc(F.E->Canvas(), R, TPoint{90, 10});  // over the ellipsis
  auto Now = F.Calc(F.E->Canvas(), R, TPoint{20, 10});   // over the text, still hot
  ASSERT_EQ(Prev->ButtonsInfo[0]->Data.State, ebsSelected);
  ASSERT_EQ(Now->ContainerState, Prev->ContainerState);
  ValidateRect(F.E->Handle(), nullptr);
  EXPECT_TRUE(Now->Repaint(F.E, Prev.get()));
  RECT U{};
  ASSERT_TRUE(GetUpdateRect(F.E->Handle(), &U, false));
  EXPECT_EQ((TRect{U.left, U.top, U.right, U.bottom}), Now->ButtonsInfo[0]->Bounds);
  ValidateRect(F.E->Handle(), nullptr);
}

TEST_F(EditViewTest, cxEditActivation_NativeButtonFadesInWhenHotAndStopsWhenPressed) {
  if (!AreVisualStylesAvailable()) GTEST_SKIP() << "no visual styles";
  TFaderOn Fader;
  TViewForm F(120, 24);
  F.Add(bkEllipsis, 20);
  F.E->Style()->LookAndFeel()->SetNativeStyle(true);
  Pump(10);
  TcxCustomEditViewInfo* V = F.E->ViewInfo();
  F.E->CalculateViewInfo(V, TPoint{-1, -1}, cxmbNone, {}, true);
  ASSERT_TRUE(V->NativeStyle);
  ASSERT_EQ(V->ButtonCount(), 1);
  const TPoint On{110, 10};
  F.E->CalculateViewInfo(V, On, cxmbNone, {}, true);
  EXPECT_EQ(V->ButtonsInfo[0]->Data.State, ebsSelected);
  EXPECT_NE(V->ButtonsInfo[0]->Data.NativeState, 0);
  EXPECT_TRUE(V->ButtonsInfo[0]->FadingHelper->Active());
  F.E->CalculateViewInfo(V, On, cxmbLeft, {ssLeft}, true);
  EXPECT_EQ(V->ButtonsInfo[0]->Data.State, ebsPressed);
  EXPECT_FALSE(V->ButtonsInfo[0]->FadingHelper->Active());
}

TEST_F(EditViewTest, cxEditViewInfo_NeedShowHintAndPopupLookAndFeel) {
  TViewForm F(120, 24);
  EXPECT_EQ(GetEditPopupWindowControlsLookAndFeelKind(F.E), lfStandard);  // no buttons
  F.Add(bkEllipsis, 20)->SetHint(u"Browse|Pick a folder");
  F.E->Style()->SetButtonStyle(btsHotFlat);
  F.E->Invalidate();
  Pump(10);
  EXPECT_EQ(GetEditPopupWindowControlsLookAndFeelKind(F.E), lfFlat);
  TcxCustomEditViewInfo* V = F.E->ViewInfo();
  String Text;
  bool Multi = true;
  TRect R;
  ASSERT_TRUE(V->NeedShowHint(F.E->Canvas(), TPoint{110, 10}, TRect{}, Text, Multi, R));
  EXPECT_EQ(Text, u"Browse");
  EXPECT_FALSE(Multi);
  EXPECT_EQ(R.Left, 110);
  EXPECT_EQ(R.Top, 10 + GetSystemMetrics(SM_CYCURSOR));
  EXPECT_GT(cxRectWidth(R), 0);
  EXPECT_FALSE(V->NeedShowHint(F.E->Canvas(), TPoint{20, 10}, TRect{}, Text, Multi, R));  // the text area
}

TEST_F(EditViewTest, cxEditPaintUtils_ArrowsAndPolyLines) {
  struct TCase {
    TcxArrowDirection Dir;
    bool Double;
    std::vector<Integer> Rows;  // ink per row of the 20 x 20 surface, from the first inked row
  };
  const TCase Cases[] = {
      {adDown, false, {7, 5, 3, 1}},
      {adUp, false, {1, 3, 5, 7}},
      {adDown, true, {7, 5, 3, 1, 7, 5, 3, 1}},
      {adLeft, false, {1, 2, 3, 4, 3, 2, 1}},  // columns 1, 3, 5 and 7 px tall, seen by rows
  };
  for (const TCase& C : Cases) {
    auto B = Surface(20, 20);
    const TSize S = GetArrowSize(TSize{16, 20}, C.Dir);
    DrawArrow(B->cxCanvas(), S, TRect{0, 0, 20, 20}, C.Dir, C.Double, false, clRed);
    std::vector<Integer> Rows;
    for (Integer Y = 0; Y < 20; ++Y)
      if (const Integer N = CountColor(B.get(), TRect{0, Y, 20, Y + 1}, Rgb(clRed))) Rows.push_back(N);
    EXPECT_EQ(Rows, C.Rows) << Integer(C.Dir) << C.Double;
  }
  auto B = Surface(10, 10);
  InternalPolyLine(B->cxCanvas(), {TPoint{1, 1}, TPoint{5, 1}, TPoint{5, 4}}, clBlue, true);
  EXPECT_EQ(CountColor(B.get(), TRect{0, 0, 10, 10}, Rgb(clBlue)), 5 + 3);
  EXPECT_EQ(PixelAt(B.get(), 5, 4), Rgb(clBlue));
}

TEST_F(EditViewTest, cxCustomEdit_MouseTrackingLastsWhileTheEditorHoldsTheCapture) {
  nv::test::TForegroundTurn Turn;
  TViewForm F(120, 24);
  SetForegroundWindow(F.Form->Handle());
  Pump(10);
  // The tracker asks the editor itself, in client coordinates.
  auto* Caller = dynamic_cast<IcxMouseTrackingCaller3*>(static_cast<TWinControl*>(F.E));
  ASSERT_NE(Caller, nullptr);
  EXPECT_TRUE(Caller->PtInCaller(TPoint{5, 5}));
  EXPECT_FALSE(Caller->PtInCaller(TPoint{-1, 5}));
  EXPECT_FALSE(Caller->PtInCaller(TPoint{5, 24}));
  const TPoint Inside = F.E->ClientToScreen(TPoint{20, 10});
  SetCursorPos(Inside.X, Inside.Y);
  SendMouseEvent(F.E, WM_MOUSEMOVE, {}, TPoint{20, 10});
  ASSERT_TRUE(F.E->IsMouseTracking());
  SetCapture(F.E->Handle());
  EXPECT_TRUE(Caller->IsCaptureMouse());
  const TPoint Outside = F.E->ClientToScreen(TPoint{60, 200});
  SetCursorPos(Outside.X, Outside.Y);
  Pump(120);
  EXPECT_TRUE(F.E->IsMouseTracking());  // a button held over the editor keeps it hot
  ReleaseCapture();
  PumpUntil([&] { return !F.E->IsMouseTracking(); }, 2000);
  EXPECT_FALSE(F.E->IsMouseTracking());
}

TEST_F(EditViewTest, cxCustomEdit_StatusHintFollowsThePartUnderTheMouse) {
  TViewForm F(120, 24);
  F.E->SetHint(u"Folder");
  F.Add(bkEllipsis, 20)->SetHint(u"Browse");
  F.E->Invalidate();
  Pump(10);
  SendMouseEvent(F.E, WM_MOUSEMOVE, {}, TPoint{110, 10});
  EXPECT_EQ(F.E->TControl::Hint(), u"Browse");
  SendMouseEvent(F.E, WM_MOUSEMOVE, {}, TPoint{20, 10});
  EXPECT_EQ(F.E->TControl::Hint(), u"Folder");
  EXPECT_EQ(F.E->Hint(), u"Folder");  // the hint as set stays
}

TEST_F(EditViewTest, cxEditViewInfo_GlyphButtonCentresItsGlyph) {
  TViewForm F(120, 24);
  TOwned<TBitmap> G(New<TBitmap>());
  G->SetWidth(8);
  G->SetHeight(6);
  G->Canvas()->Brush()->SetColor(clRed);
  G->Canvas()->FillRect(TRect{0, 0, 8, 6});
  ::SetPixel(G->Canvas()->Handle(), 0, 5, RGB(255, 255, 255));  // the bottom-left pixel: the transparent colour
  TcxEditButton* B = F.Add(bkGlyph);
  B->SetGlyph(G.get());
  auto S = F.Paint();
  auto V = F.Calc(S->cxCanvas(), TRect{0, 0, 120, 24});
  const TRect R = V->ButtonsInfo[0]->Bounds;
  EXPECT_EQ(cxRectWidth(R), 8 + 4);  // the glyph and the border extent
  EXPECT_EQ(CountColor(S.get(), R, Rgb(clRed)), 8 * 6 - 1);
  TRect Ink{120, 24, 0, 0};
  for (Integer Y = 0; Y < 24; ++Y)
    for (Integer X = 0; X < 120; ++X)
      if (PixelAt(S.get(), X, Y) == Rgb(clRed))
        Ink = TRect{std::min(Ink.Left, X), std::min(Ink.Top, Y), std::max(Ink.Right, X + 1), std::max(Ink.Bottom, Y + 1)};
  EXPECT_EQ(cxRectWidth(Ink), 8);
  EXPECT_EQ(cxRectHeight(Ink), 6);
  EXPECT_TRUE(Ink.Left >= R.Left && Ink.Right <= R.Right && Ink.Top >= R.Top && Ink.Bottom <= R.Bottom);
  EXPECT_NEAR((Ink.Top + Ink.Bottom) / 2, (R.Top + R.Bottom) / 2, 1);
}

TEST_F(EditViewTest, cxCustomEdit_FadingImagesOfABlackEditorAreOpaque) {
  TViewForm F;
  F.E->Style()->SetColor(clBlack);
  F.E->Style()->SetBorderColor(clBlack);
  TcxBitmap* Out = nullptr;
  TcxBitmap* In = nullptr;
  F.E->GetFadingImages(Out, In);
  TOwned<TcxBitmap> AOut(Out), AIn(In);
  for (TcxBitmap* B : {Out, In}) {
    auto* B32 = dynamic_cast<TcxBitmap32*>(B);
    ASSERT_NE(B32, nullptr);
    ASSERT_EQ(B32->Width(), F.E->Width());
    // Black comes as the nearest colour the fader keeps opaque.
    EXPECT_EQ(PixelAt(B32, 0, 0), TColor(0x010101));
    EXPECT_EQ(PixelAt(B32, B32->Width() / 2, B32->Height() / 2), TColor(0x010101));
    TRGBColors C;
    B32->GetBitmapColors(C);
    TdxFadingHelper::CorrectAlphaChannel(C);
    EXPECT_EQ(std::count_if(C.begin(), C.end(), [](const TRGBQuad& Q) { return Q.rgbReserved == 0; }), 0);
  }
}

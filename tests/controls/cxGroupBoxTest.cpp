// The group box under Wine: the installer's box read from its form
// description (its parent's background only, mouse presses for the drag),
// custom drawing, the skinned caption band in the non-client area, the
// Office 11 panel and the disabled skinned caption, frames by border style
// and the skin's caption element; and a screenshot of the copying page's
// labels in a captioned box in "Black".
#include "LabelTestSupport.h"

#include "cxGroupBox.h"
#include "dxOffice11.h"

using namespace lbltest;

namespace {

class TBoxForm : public TForm {
  NV_CLASS(TBoxForm, TForm)
 public:
  std::vector<TMouseButton> Presses;
  void cxGroupBox1MouseDown(TObject*, TMouseButton Button, TShiftState, Integer, Integer) {
    Presses.push_back(Button);
  }
  static void Published(TPropertyTable& P) { P.Method(u"cxGroupBox1MouseDown", &TBoxForm::cxGroupBox1MouseDown); }
};

// The installer's box as its form sets it, on a patterned parent.
const char* const InstallerBox =
    "object BoxForm: TBoxForm\n"
    "  Left = 0\n  Top = 0\n  Width = 640\n  Height = 200\n"
    "  object Pattern: TPatternPanel\n"
    "    Left = 0\n    Top = 0\n    Width = 600\n    Height = 120\n"
    "    object cxGroupBox1: TcxGroupBox\n"
    "      Left = 51\n      Top = 3\n      Width = 527\n      Height = 61\n"
    "      Style.BorderStyle = ebsNone\n"
    "      Style.TransparentBorder = True\n"
    "      Transparent = True\n"
    "      TabOrder = 0\n"
    "      OnMouseDown = cxGroupBox1MouseDown\n"
    "    end\n"
    "  end\n"
    "end\n";

class cxGroupBox : public LabelTest {
 protected:
  TcxGroupBox* AddBox(const String& ACaption, const char16_t* ASkin = u"") {
    auto* G = New<TcxGroupBox>(F.get());
    G->SetParent(F.get());
    G->SetBounds(20, 20, 185, 105);
    G->Style()->LookAndFeel()->SetNativeStyle(false);
    G->Style()->LookAndFeel()->SetKind(lfStandard);
    if (ASkin[0]) G->Style()->LookAndFeel()->SetSkinName(ASkin);
    G->SetCaption(ACaption);
    Settle();
    return G;
  }
  // What WM_PRINT paints of the window, frame included, on magenta.
  static TOwned<TcxBitmap32> Print(TWinControl* C, LPARAM AFlags) {
    RECT W;
    GetWindowRect(C->Handle(), &W);
    TOwned<TcxBitmap32> B = gxtest::Surface(W.right - W.left, W.bottom - W.top, TColor(0xFF00FF));
    SendMessageW(C->Handle(), WM_PRINT, WPARAM(B->cxCanvas()->Handle()), AFlags);
    return B;
  }
  static Integer CountIn(TBitmap* B, const TRect& R, TColor C) { return gxtest::CountColor(B, R, C); }
};

TEST_F(cxGroupBox, InstallerBoxShowsOnlyItsParentAndReportsPresses) {
  RegisterClasses({TPatternPanel::StaticClass()});
  Descriptions()[u"TBOXFORM"] = InstallerBox;
  for (const char16_t* Skin : {u"", u"Black"}) {
    SCOPED_TRACE(Skin[0] ? "Black" : "Standard");
    TBoxForm* Raw = nullptr;
    Application->CreateForm(ClassOf<TBoxForm>(), Raw);
    TOwned<TBoxForm> Form(Raw);
    auto* G = dynamic_cast<TcxGroupBox*>(Form->FindComponent(u"cxGroupBox1"));
    ASSERT_NE(G, nullptr);
    EXPECT_EQ(G->BoundsRect(), (TRect{51, 3, 578, 64}));
    EXPECT_EQ(G->Style()->BorderStyle(), cbsNone);
    EXPECT_TRUE(G->Style()->TransparentBorder());
    EXPECT_TRUE(G->Transparent());
    EXPECT_TRUE(G->Caption().empty());
    EXPECT_FALSE(G->TabStop());
    G->Style()->LookAndFeel()->SetNativeStyle(false);
    if (Skin[0]) G->Style()->LookAndFeel()->SetSkinName(Skin);
    EXPECT_FALSE(G->HasNonClientArea());
    Form->SetBounds(40, 40, 640, 200);
    Form->Show();
    SetWindowPos(Form->Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(Form->Handle());
    Settle();
    Form->Repaint();
    Settle();
    TOwned<TcxBitmap32> Shot = Grab(G);
    Integer Others = 0;
    for (Integer Y = 0; Y < G->Height(); ++Y)
      for (Integer X = 0; X < G->Width(); ++X)
        Others += PixelAt(Shot.get(), X, Y) != PatternAt(G->Left() + X, G->Top() + Y);
    EXPECT_EQ(Others, 0);
    // Any button presses reach the form's drag handler.
    SendMouse(G, 100, 30, MOUSEEVENTF_MOVE);
    Settle();
    for (DWORD Down : {DWORD(MOUSEEVENTF_LEFTDOWN), DWORD(MOUSEEVENTF_RIGHTDOWN)}) {
      SendMouse(G, 100, 30, Down);
      Settle();
      SendMouse(G, 100, 30, Down == MOUSEEVENTF_LEFTDOWN ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_RIGHTUP);
      Settle();
    }
    EXPECT_EQ(Form->Presses, (std::vector<TMouseButton>{mbLeft, mbRight}));
  }
}

TEST_F(cxGroupBox, SkinnedCaptionBandLiesInTheNonClientArea) {
  TcxGroupBox* G = AddBox(u"Dosyalar", u"Black");
  auto* Child = New<TPanel>(F.get());
  Child->SetParent(G);
  Child->SetAlign(alTop);
  Child->SetHeight(10);
  Settle();
  ASSERT_TRUE(G->HasNonClientArea());
  const TRect I = G->GetCaptionRectIndent();
  ASSERT_GT(I.Top, 0);
  // The client area starts below the band; the child aligns at its top.
  RECT W, C;
  GetWindowRect(G->Handle(), &W);
  GetClientRect(G->Handle(), &C);
  EXPECT_EQ(C.bottom, G->Height() - I.Top);
  POINT Origin{0, 0};
  ClientToScreen(G->Handle(), &Origin);
  EXPECT_EQ(Origin.y - W.top, I.Top);
  EXPECT_GE(Child->Top(), 0);
  // WM_PRINT paints the band with the frame; without it the band stays bare.
  TOwned<TcxBitmap32> All = Print(G, PRF_NONCLIENT | PRF_CLIENT);
  const TRect Band{0, 0, G->Width(), I.Top};
  EXPECT_EQ(CountIn(All.get(), Band, TColor(0xFF00FF)), 0);
  // Centred, or without a caption, there is no band.
  G->SetAlignment(alCenterCenter);
  EXPECT_FALSE(G->HasNonClientArea());
  EXPECT_EQ(G->GetClientOffsets(), TRect{});
  G->SetAlignment(alTopLeft);
  G->SetCaption(u"");
  EXPECT_FALSE(G->HasNonClientArea());
}

TEST_F(cxGroupBox, CustomDrawingSkipsTheClientButNotTheBand) {
  TcxGroupBox* G = AddBox(u"Caption", u"Black");
  G->OnCustomDraw = TcxGroupBoxCustomDrawEvent::Bind([](TcxCustomGroupBox*, bool& ADone) { ADone = true; });
  Settle();
  const TRect I = G->GetCaptionRectIndent();
  TOwned<TcxBitmap32> B = Print(G, PRF_NONCLIENT | PRF_CLIENT);
  const TRect Band{0, 0, G->Width(), I.Top};
  const TRect Client{0, I.Top, G->Width(), G->Height()};
  EXPECT_EQ(CountIn(B.get(), Band, TColor(0xFF00FF)), 0);
  // Nothing of the box's own drawing in the client (a painted one would
  // leave no magenta at all).
  EXPECT_GT(CountIn(B.get(), Client, TColor(0xFF00FF)), cxRectWidth(Client) * cxRectHeight(Client) * 9 / 10);
}

TEST_F(cxGroupBox, ContentBackgroundDoneUnderASkinLeavesItUndrawn) {
  // The caption band inside the client, where the view info's drawing shows it.
  cxGroupBox_SupportNonClientArea = false;
  TFinally Restore([] { cxGroupBox_SupportNonClientArea = true; });
  TcxGroupBox* G = AddBox(u"Caption", u"Black");
  G->Style()->SetBorderStyle(cbsSingle);
  TRect Asked;
  G->OnCustomDrawContentBackground = TcxGroupBoxCustomDrawElementEvent::Bind(
      [&](TcxCustomGroupBox*, TCanvas*, const TRect& ABounds, TcxCustomLookAndFeelPainter*, bool& ADone) {
        Asked = ABounds;
        ADone = true;
      });
  Settle();
  TOwned<TcxBitmap32> B = Render(G);
  EXPECT_FALSE(cxRectIsEmpty(Asked));
  // The middle stays as it was; the caption is still drawn.
  const TRect Middle{60, 60, 120, 90};
  EXPECT_EQ(CountIn(B.get(), Middle, TColor(0xFF00FF)), 60 * 30);
  const TRect Caption = G->ViewInfo()->TextRect;
  ASSERT_FALSE(cxRectIsEmpty(Caption));
  EXPECT_LT(CountIn(B.get(), Caption, TColor(0xFF00FF)), cxRectWidth(Caption) * cxRectHeight(Caption));
}

TEST_F(cxGroupBox, Office11PanelFillsHalfwayBetweenTheToolbarColours) {
  TcxGroupBox* G = AddBox(u"");
  G->Style()->LookAndFeel()->SetKind(lfOffice11);
  G->PanelStyle()->SetActive(true);
  ASSERT_EQ(G->PanelStyle()->OfficeBackgroundKind(), pobkOffice11Color);
  Settle();
  TOwned<TcxBitmap32> B = Render(G);
  const TColor Middle = ColorToRGB(dxGetMiddleRGB(dxOffice11ToolbarsColor1, dxOffice11ToolbarsColor2, 50));
  EXPECT_EQ(PixelAt(B.get(), 90, 50), Middle);
}

TEST_F(cxGroupBox, DisabledSkinnedCaptionTakesThePaintersColour) {
  TcxGroupBox* G = AddBox(u"Caption", u"Black");
  G->SetEnabled(false);
  Settle();
  TcxCustomLookAndFeelPainter* P = G->Style()->LookAndFeel()->Painter();
  TOwned<TcxBitmap32> B = gxtest::Surface(10, 10);
  G->ViewInfo()->AdjustCanvasFontSettings(B->cxCanvas());
  EXPECT_EQ(B->cxCanvas()->Font()->Color(), P->GroupBoxTextColor(false, cxgpTop));
  // A text colour of the style's own wins.
  G->StyleDisabled()->SetTextColor(clRed);
  Settle();
  G->ViewInfo()->AdjustCanvasFontSettings(B->cxCanvas());
  EXPECT_EQ(B->cxCanvas()->Font()->Color(), G->CaptionFont()->Color());
}

TEST_F(cxGroupBox, FramesByBorderStyle) {
  TcxGroupBox* G = AddBox(u"");
  G->SetAlignment(alCenterCenter);
  G->Style()->SetBorderColor(clBlue);
  struct TCase {
    TcxContainerBorderStyle Style;
    Integer Width;
  };
  for (const TCase& C : {TCase{cbsSingle, 1}, TCase{cbsThick, 2}}) {
    G->Style()->SetBorderStyle(C.Style);
    Settle();
    TOwned<TcxBitmap32> B = Render(G);
    const TRect R = G->ViewInfo()->FrameBounds();
    for (Integer D = 0; D < C.Width; ++D) {
      EXPECT_EQ(PixelAt(B.get(), R.Left + D, R.Top + 20), TColor(0xFF0000)) << C.Style;
      EXPECT_EQ(PixelAt(B.get(), R.Right - 1 - D, R.Top + 20), TColor(0xFF0000)) << C.Style;
    }
    EXPECT_NE(PixelAt(B.get(), R.Left + C.Width, R.Top + 20), TColor(0xFF0000)) << C.Style;
  }
  // Flat and 3-D frames are the flat and standard painters' group box frames.
  for (auto [Style, PainterStyle] : {std::pair{cbsFlat, lfsFlat}, std::pair{cbs3D, lfsStandard}}) {
    G->Style()->SetBorderStyle(Style);
    Settle();
    TOwned<TcxBitmap32> B = Render(G);
    const TRect R = G->ViewInfo()->FrameBounds();
    TOwned<TcxBitmap32> Own = gxtest::Surface(G->Width(), G->Height(), TColor(0xFF00FF));
    cxLookAndFeelPaintersManager->GetPainter(PainterStyle)->DrawGroupBoxFrame(Own->cxCanvas(), R, true, cxgpCenter,
                                                                              cxBordersAll);
    Integer Differences = 0;
    for (Integer Y = R.Top; Y < R.Bottom; ++Y)
      for (Integer X : {R.Left, R.Left + 1, R.Right - 2, R.Right - 1})
        if (PixelAt(Own.get(), X, Y) != TColor(0xFF00FF)) Differences += PixelAt(B.get(), X, Y) != PixelAt(Own.get(), X, Y);
    EXPECT_EQ(Differences, 0) << Style;
  }
}

TEST_F(cxGroupBox, SkinnedCaptionIsTheSkinsCaptionElement) {
  TcxGroupBox* G = AddBox(u"Kurulum", u"Black");
  G->Style()->SetBorderStyle(cbsSingle);
  Settle();
  TcxGroupBoxViewInfo* V = G->ViewInfo();
  TOwned<TcxBitmap32> B = Render(G);
  TOwned<TcxBitmap32> Own = gxtest::Surface(G->Width(), G->Height(), TColor(0xFF00FF));
  cxDrawTransparentControlBackground(G, Own->cxCanvas(), V->Bounds);
  G->Style()->LookAndFeel()->Painter()->DrawGroupBoxCaption(Own->cxCanvas(), V->CaptionRect, V->TextRect, cxgpTop);
  // Beside the text, inside the band, both drew the same.
  const TRect Beside{V->TextRect.Right + 4, std::max(V->CaptionRect.Top, 0), V->CaptionRect.Right - 4,
                     V->CaptionRect.Bottom};
  ASSERT_FALSE(cxRectIsEmpty(Beside));
  Integer Differences = 0;
  for (Integer Y = Beside.Top; Y < Beside.Bottom; ++Y)
    for (Integer X = Beside.Left; X < Beside.Right; ++X) Differences += PixelAt(B.get(), X, Y) != PixelAt(Own.get(), X, Y);
  EXPECT_EQ(Differences, 0);
}

TEST_F(cxGroupBox, AcceleratorSelectsTheFirstChild) {
  TcxGroupBox* G = AddBox(u"&Klas\u00F6r");
  auto* E = New<TEdit>(F.get());
  E->SetParent(G);
  E->SetBounds(10, 30, 100, 24);
  Settle();
  EXPECT_EQ(G->Perform(CM_DIALOGCHAR, WPARAM(u'k'), 0), 1);
  Settle();
  EXPECT_TRUE(E->Focused());
  EXPECT_EQ(G->Perform(CM_DIALOGCHAR, WPARAM(u'z'), 0), 0);
}

// The copying page's texts in a captioned box in "Black", read back from
// the screen and saved for people to look at.
TEST_F(cxGroupBox, ScreenshotOfTheCopyingPageInBlack) {
  F->SetClientWidth(420);
  F->SetClientHeight(170);
  TcxGroupBox* G = AddBox(u"Dosyalar Kopyalan\u0131yor", u"Black");
  G->SetBounds(10, 10, 400, 150);
  const char16_t* Texts[] = {u"RavuzaZO\\RAVUZAZO.exe", u"\u0130\u015Flenen", u"Tamamlanan"};
  const Integer Tops[] = {36, 64, 89};
  std::vector<TcxLabel*> Labels;
  for (Integer I = 0; I < 3; ++I) {
    TcxLabel* L = AddLabel(G, 8, Tops[I] - 20, Texts[I]);
    L->SetTransparent(true);
    L->Style()->LookAndFeel()->SetNativeStyle(false);
    L->Style()->LookAndFeel()->SetSkinName(u"Black");
    Labels.push_back(L);
  }
  SetWindowPos(F->Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  Settle();
  F->Repaint();
  Settle();
  TOwned<TcxBitmap32> Shot = Grab(F.get());
  pngart::SavePng(Shot.get(), "labels-groupbox-black.png", "controls");
  // Each label shows ink of its text colour on the box.
  for (TcxLabel* L : Labels) {
    SCOPED_TRACE(UTF8Encode(L->Caption()));
    const TPoint O = L->ClientToScreen({0, 0});
    const TPoint FO = F->ClientToScreen({0, 0});
    const TRect T = cxRectOffset(L->ViewInfo()->FLabelTextRect, O.X - FO.X, O.Y - FO.Y);
    const TColor Ink = ColorToRGB(L->ViewInfo()->TextColor);
    EXPECT_GT(CountIn(Shot.get(), T, Ink), 5);
  }
}

}  // namespace

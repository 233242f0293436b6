// The button edit under Wine: the default ellipsis button made in code, the
// buttons of form descriptions replacing it once, the registration, and the
// installer's folder box read from a fragment of its form: its button and
// Ctrl+Enter raise OnButtonClick, typing and pasting leave its text, and its
// frame and ellipsis button are the painter's drawing, standard and "Black".
#include "ControlsTestSupport.h"
#include "GraphicsTestSupport.h"
#include "PngArtefact.h"

#include "Clipbrd.h"
#include "cxButtonEdit.h"

using namespace ctltest;
using gxtest::PixelAt;

namespace {

// Exercises a button edit through form text, injected input and screen pixels. The fixture reads
// FolderBoxForm into a host form whose published handler is tied by name to the event in that
// text, so a click ends as a button index in Clicks. ShowFolderBox picks the look, shows the form
// and settles it; tests that need view info, focus or pixels call it first and check its result
// for null. The paint test grabs the control from the screen and compares it with direct painter
// calls at the view info's rectangles. Tests on buttons made in code or loaded alone skip the host
// form.
class THostForm : public TForm {
  NV_CLASS(THostForm, TForm)
 public:
  // No stored description of its own: the test reads one into it.
  void Create(TComponent* AOwner) override { CreateNew(AOwner); }
  // Button indexes in order of arrival. Its length matters as much as its content: a click raised
  // twice would leave {0, 0} and fail against {0}.
  std::vector<Integer> Clicks;
  void KurulumYoluButtonClick(TObject*, Integer AButtonIndex) { Clicks.push_back(AButtonIndex); }
  // Binds the handler name stored in the form text to a C++ method with another name. The string
  // has to stay the same as the OnButtonClick value in FolderBoxForm, or the event no longer leads
  // to Clicks.
  static void Published(TPropertyTable& P) {
    P.Method(u"cxButtonEdit_KurulumYoluPropertiesButtonClick", &THostForm::KurulumYoluButtonClick);
  }
};

// The folder box as the installer's form stores it.
const char16_t* const FolderBoxForm =
    u"object Form1: THostForm\n"
    u"  Left = 60\n"
    u"  Top = 60\n"
    u"  ClientWidth = 420\n"
    u"  ClientHeight = 120\n"
    u"  object cxButtonEdit_KurulumYolu: TcxButtonEdit\n"
    u"    Left = 20\n"
    u"    Top = 30\n"
    u"    Properties.Buttons = <\n"
    u"      item\n"
    u"        Default = True\n"
    u"        Kind = bkEllipsis\n"
    u"        Width = 40\n"
    u"      end>\n"
    u"    Properties.ReadOnly = True\n"
    u"    Properties.OnButtonClick = cxButtonEdit_KurulumYoluPropertiesButtonClick\n"
    u"    TabOrder = 0\n"
    u"    Text = 'C:\\Zelvor\\'\n"
    u"    Width = 320\n"
    u"  end\n"
    u"end\n";

// Holds the host form for the length of a test, because ShowFolderBox hands out a bare pointer to
// a control inside it. Replacing Host makes an earlier pointer stale.
class cxButtonEdit : public WindowTest {
 protected:
  // Parks the pointer well away from the form at 60, 60, so a click made by one test does not
  // leave the next test's button under the pointer.
  void TearDown() override { SetCursorPos(1010, 750); }
  // The host form shown with the folder box read into it.
  TcxButtonEdit* ShowFolderBox(const String& ASkin = u"") {
    Host.reset(New<THostForm>(Application));
    // With an instance given, the reader fills it; ReadEdit passes null instead and receives a new
    // component.
    ReadComponentText(FolderBoxForm, Host.get());
    // The cast yields null both for a missing name and for a component of another class, so the
    // check below covers both.
    auto* E = dynamic_cast<TcxButtonEdit*>(Host->FindComponent(u"cxButtonEdit_KurulumYolu"));
    if (!E) return nullptr;
    // The look is settled before Show, so the window comes up with the painter the test wants and
    // not with the native theme.
    E->Style()->LookAndFeel()->SetNativeStyle(false);
    E->Style()->LookAndFeel()->SetKind(lfStandard);
    E->Style()->LookAndFeel()->SetSkinName(ASkin);
    Host->Show();
    // Grab copies from the screen, so a window lying over the form would end up in the pixels. The
    // zeros are ignored because of SWP_NOMOVE and SWP_NOSIZE.
    SetWindowPos(Host->Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(Host->Handle());
    Settle();
    return E;
  }
  // The control's pixels on the screen.
  static TOwned<TcxBitmap32> Grab(TWinControl* C) {
    // RDW_UPDATENOW paints before the call returns, and RDW_ALLCHILDREN takes in the inner text
    // control, so the copy below does not pick up stale pixels.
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
  // Counts unequal pixels at the same coordinates in both bitmaps. Right and Bottom are exclusive,
  // so {0, 3, 10, 4} is ten pixels of row 3; an empty rectangle gives 0.
  static Integer Differences(TBitmap* A, TBitmap* B, const TRect& R) {
    Integer N = 0;
    for (Integer Y = R.Top; Y < R.Bottom; ++Y)
      for (Integer X = R.Left; X < R.Right; ++X) N += PixelAt(A, X, Y) != PixelAt(B, X, Y);
    return N;
  }
  TOwned<THostForm> Host;
};

// AOwner keeps the component that was read and the result only points into it, so AOwner must
// outlive the result. A root of another class gives null.
TcxButtonEdit* ReadEdit(TOwned<TComponent>& AOwner, const String& AText) {
  AOwner.reset(ReadComponentText(AText, nullptr));
  return dynamic_cast<TcxButtonEdit*>(AOwner.get());
}

}  // namespace

TEST_F(cxButtonEdit, OneDefaultEllipsisButtonWhenMadeInCode) {
  TOwned<TcxButtonEdit> E(New<TcxButtonEdit>(nullptr));
  TcxEditButtons* B = E->Properties()->Buttons();
  ASSERT_EQ(B->Count(), 1);
  EXPECT_EQ(B->Items(0)->Kind(), bkEllipsis);
  EXPECT_TRUE(B->Items(0)->Default());
  // 16397 is 16384, the Ctrl bit of a shortcut, plus 13 for Enter.
  EXPECT_EQ(E->ActiveProperties()->ClickKey(), TShortCut(16397));
  EXPECT_EQ(E->ActiveProperties()->GetViewStyle(), vsNormal);
  // The properties alone carry the button too, as the registry makes them.
  TcxRegisteredClasses* R = GetRegisteredEditProperties();
  const Integer I = R->GetIndexByClass(TcxButtonEditProperties::StaticClass());
  // A negative index means the class is not registered; stopping here keeps it from being used in
  // the lookups below.
  ASSERT_GE(I, 0);
  EXPECT_EQ(R->Descriptions(I), u"ButtonEdit");
  EXPECT_EQ(R->Hints(I), u"Represents an edit control with embedded buttons");
  EXPECT_EQ(TClass(ClassOf<TcxButtonEditProperties>()->GetContainerClass()), TcxButtonEdit::StaticClass());
}

TEST_F(cxButtonEdit, FormDescriptionsReplaceTheDefaultButtonOnce) {
  TOwned<TComponent> Owner;
  TcxButtonEdit* Two = ReadEdit(Owner, u"object E: TcxButtonEdit\n"
                                       u"  Properties.Buttons = <\n"
                                       u"    item\n"
                                       u"      Default = True\n"
                                       u"      Kind = bkEllipsis\n"
                                       u"    end\n"
                                       u"    item\n"
                                       u"      Kind = bkDown\n"
                                       u"    end>\n"
                                       u"end\n");
  ASSERT_NE(Two, nullptr);
  ASSERT_EQ(Two->Properties()->Buttons()->Count(), 2);  // not three
  EXPECT_EQ(Two->Properties()->Buttons()->Items(1)->Kind(), bkDown);
  EXPECT_EQ(Two->ActiveProperties()->Buttons()->Count(), 2);
  // A second read of the same control keeps what the first one loaded.
  ReadComponentText(String(u"object E: TcxButtonEdit\n  Text = 'x'\nend\n"), Two);
  EXPECT_EQ(Two->Properties()->Buttons()->Count(), 2);
  EXPECT_EQ(Two->Text(), u"x");
  TOwned<TComponent> Owner2;
  // A description that names no buttons leaves none: the default button belongs to controls made
  // in code, not to loaded ones.
  TcxButtonEdit* None = ReadEdit(Owner2, u"object E: TcxButtonEdit\n  Text = 'y'\nend\n");
  ASSERT_NE(None, nullptr);
  EXPECT_EQ(None->Properties()->Buttons()->Count(), 0);
  EXPECT_EQ(None->ViewInfo()->ButtonsInfo.size(), 0u);
}

TEST_F(cxButtonEdit, FolderBoxButtonAndCtrlEnterRaiseTheClickOnce) {
  TcxButtonEdit* E = ShowFolderBox();
  ASSERT_NE(E, nullptr);
  EXPECT_TRUE(E->ActiveProperties()->ReadOnly());
  EXPECT_EQ(E->Text(), u"C:\\Zelvor\\");
  ASSERT_EQ(E->ViewInfo()->ButtonsInfo.size(), 1u);
  const TRect B = E->ViewInfo()->ButtonsInfo[0]->Bounds;
  EXPECT_EQ(cxRectWidth(B), 40);
  // The width of 40 comes from the item in the form text, so this point lies 20 pixels in from
  // either side.
  const TPoint Middle{(B.Left + B.Right) / 2, (B.Top + B.Bottom) / 2};
  ClickAt(E, Middle.X, Middle.Y);
  EXPECT_EQ(Host->Clicks, std::vector<Integer>{0});
  if (!E->Focused()) E->SetFocus();
  // Injected keys go to whatever has the focus, so the test waits up to a second for it before
  // sending them.
  ASSERT_TRUE(PumpUntil([&] { return E->Focused(); }, 1000));
  Host->Clicks.clear();
  // Ctrl+Enter, real keys through the input queue.
  INPUT K[4]{};
  // Two presses, then two releases in reverse order, which is why the loop sets KEYEVENTF_KEYUP
  // from index 2 on. Without the last entry Ctrl would stay down for later tests.
  const WORD Keys[] = {VK_CONTROL, VK_RETURN, VK_RETURN, VK_CONTROL};
  for (Integer I = 0; I < 4; ++I) {
    K[I].type = INPUT_KEYBOARD;
    K[I].ki.wVk = Keys[I];
    K[I].ki.dwFlags = I >= 2 ? KEYEVENTF_KEYUP : 0;
  }
  SendInput(4, K, sizeof(INPUT));
  Settle();
  EXPECT_EQ(Host->Clicks, std::vector<Integer>{0});
  EXPECT_EQ(E->Text(), u"C:\\Zelvor\\");
  EXPECT_TRUE(Exceptions().Messages.empty());
}

// The installer sets the folder from code, before the box has a window.
TEST_F(cxButtonEdit, TextSetBeforeTheWindowExistsStays) {
  Host.reset(New<THostForm>(Application));
  ReadComponentText(FolderBoxForm, Host.get());
  auto* E = dynamic_cast<TcxButtonEdit*>(Host->FindComponent(u"cxButtonEdit_KurulumYolu"));
  ASSERT_NE(E, nullptr);
  // This is why the test does not use ShowFolderBox, which would already have shown the form.
  ASSERT_FALSE(E->HandleAllocated());
  E->SetText(u"D:\\Kurulum\\");
  EXPECT_EQ(E->Text(), u"D:\\Kurulum\\");
  Host->Show();
  Settle();
  ASSERT_TRUE(E->HandleAllocated());
  EXPECT_EQ(E->Text(), u"D:\\Kurulum\\");
  // The inner control is asked as well, since the outer edit could report the new text while the
  // box displays the old one.
  EXPECT_EQ(E->InnerTextEditControl()->Text(), u"D:\\Kurulum\\");
}

TEST_F(cxButtonEdit, FolderBoxTypingAndPastingLeaveTheText) {
  TcxButtonEdit* E = ShowFolderBox();
  ASSERT_NE(E, nullptr);
  E->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return E->Focused(); }, 1000));
  HWND Inner = E->InnerTextEditControl()->Handle();
  // Messages go straight to the inner window, so no key translation takes place and characters
  // must be sent as WM_CHAR themselves. The 8 below is the backspace character.
  for (Char C : String(u"abc")) SendMessageW(Inner, WM_CHAR, WPARAM(C), 1);
  SendMessageW(Inner, WM_KEYDOWN, VK_DELETE, 1);
  SendMessageW(Inner, WM_CHAR, 8, 1);
  EXPECT_EQ(E->Text(), u"C:\\Zelvor\\");
  // The clipboard text differs from the box's, so a paste that got through by any of the three
  // routes below would show.
  Clipboard()->SetAsText(u"D:\\Other\\");
  E->PasteFromClipboard();
  SendMessageW(Inner, WM_PASTE, 0, 0);
  SendMessageW(Inner, WM_CHAR, 22, 1);  // Ctrl+V
  Settle();
  EXPECT_EQ(E->Text(), u"C:\\Zelvor\\");
  EXPECT_FALSE(E->EditModified());
  EXPECT_TRUE(Exceptions().Messages.empty());
}

class cxButtonEditPaint : public cxButtonEdit, public ::testing::WithParamInterface<const char16_t*> {};

TEST_P(cxButtonEditPaint, FolderBoxFrameAndEllipsisAreThePaintersDrawing) {
  TcxButtonEdit* E = ShowFolderBox(GetParam());
  ASSERT_NE(E, nullptr);
  // The parameter is also the switch: a first character means a skin name was given.
  const bool Skinned = GetParam()[0] != 0;
  TcxCustomEditViewInfo* V = E->ViewInfo();
  ASSERT_NE(V->Painter, nullptr);
  EXPECT_EQ(V->UseSkins, Skinned);
  TOwned<TcxBitmap32> Screen = Grab(E);
  // The painter's own frame at the view info's border rectangle.
  TOwned<TcxBitmap32> Frame = gxtest::Surface(E->Width(), E->Height(), clFuchsia);
  const Integer W = V->Painter->GetContainerBorderWidth(TcxContainerBorderStyle(V->BorderStyle));
  // BorderRect lies inside the border, so it grows by the border width on each side to reach the
  // frame's outer edge. With W at 2, a left edge of 2 becomes 0.
  TRect R = V->BorderRect;
  R.Left -= W;
  R.Top -= W;
  R.Right += W;
  R.Bottom += W;
  V->Painter->DrawContainerBorder(Frame->cxCanvas(), R, TcxContainerBorderStyle(V->BorderStyle), W, V->BorderColor,
                                  V->Edges);
  const TRect B = V->ButtonsInfo[0]->Bounds;
  // The frame's rows and columns left of the button.
  for (Integer I = 0; I < W; ++I) {
    SCOPED_TRACE(I);
    EXPECT_EQ(Differences(Screen.get(), Frame.get(), TRect{R.Left, R.Top + I, B.Left, R.Top + I + 1}), 0);
    EXPECT_EQ(Differences(Screen.get(), Frame.get(), TRect{R.Left, R.Bottom - 1 - I, B.Left, R.Bottom - I}), 0);
    EXPECT_EQ(Differences(Screen.get(), Frame.get(), TRect{R.Left + I, R.Top, R.Left + I + 1, R.Bottom}), 0);
  }
  if (Skinned) {
    // The skin's editor button and its ellipsis glyph at the button's bounds.
    TOwned<TcxBitmap32> Button = gxtest::Surface(E->Width(), E->Height(), clBlack);
    // The reference starts as a copy of the grab, so the button is drawn a second time over itself
    // and only pixels the painter changes can differ.
    BitBlt(Button->cxCanvas()->Handle(), 0, 0, E->Width(), E->Height(), Screen->cxCanvas()->Handle(), 0, 0, SRCCOPY);
    V->Painter->DrawEditorButton(Button->cxCanvas(), B, cxbkEllipsisBtn, cxbsNormal, cxbpRight);
    V->Painter->DrawEditorButtonGlyph(Button->cxCanvas(), B, cxbkEllipsisBtn, cxbsNormal, cxbpRight);
    // Two percent of the button may differ, rounded down: 40 by 19 is 760 pixels and allows 15.
    EXPECT_LE(Differences(Screen.get(), Button.get(), B), cxRectWidth(B) * cxRectHeight(B) / 50);
  } else {
    // Three square dots at the button's middle in the button text colour.
    const TColor Ink = ColorToRGB(clBtnText);
    // Three equal dots give a multiple of three, such as 12 for dots of 2 by 2. The next check
    // rules out zero, which would pass this one.
    EXPECT_EQ(gxtest::CountColor(Screen.get(), B, Ink) % 3, 0);
    EXPECT_GE(gxtest::CountColor(Screen.get(), B, Ink), 3);
    EXPECT_EQ(PixelAt(Screen.get(), B.Left + 4, B.Top + 4), ColorToRGB(clBtnFace));
  }
  if (Skinned) {
    Screen->MakeOpaque();
    pngart::SavePng(Screen.get(), "folder-box-black.png", "controls");
  }
}

// The generator supplies the word for the unskinned case because a test name suffix cannot be
// empty.
INSTANTIATE_TEST_SUITE_P(cxButtonEdit, cxButtonEditPaint, ::testing::Values(u"", u"Black"),
                         [](const auto& I) { return I.param[0] ? std::string("Black") : std::string("Standard"); });

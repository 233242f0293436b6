// The installer's dialogs, found as TMessageForm windows while they run, the
// folder pick and the window drag.
#include "AppTestSupport.h"
#include "dxWizardControlCommandArea.h"

namespace {
using namespace apptest;

// Nothing is added to TAppTest; the derived fixture only gives these tests their own suite name in
// gtest's output.
class AppDialogs : public TAppTest {};

const String Title = u"NORVEL PM - Setup";

// Compares one recorded dialog. The button lists are compared whole, so a missing, extra or
// reordered button fails. Passing text through N gives both sides as std::string. The three flags
// at the end hold for the question and for the refusal alike.
void ExpectDialog(const TSeenDialog& D, const String& Text, std::vector<String> Buttons) {
  EXPECT_EQ(N(D.Caption), N(Title));
  EXPECT_EQ(N(D.Text), N(Text));
  std::vector<std::string> Got, Want;
  for (const String& B : D.Buttons) Got.push_back(N(B));
  for (const String& B : Buttons) Want.push_back(N(B));
  EXPECT_EQ(Got, Want);
  EXPECT_TRUE(D.Topmost);
  EXPECT_TRUE(D.HasIcon);
  EXPECT_TRUE(D.ErrorIcon);
}

TEST_F(AppDialogs, CancelAsksFirstAndIptalKeepsThePage) {
  MakeForm();
  // The answerer must exist before the click, because the dialog has already come and gone when
  // Click returns.
  TDialogAnswerer Answers({u"\u0130ptal"});
  Form->dxWizardControl1->Buttons()->Cancel()->Click();
  ASSERT_EQ(Answers.Seen.size(), 1u);
  ExpectDialog(Answers.Seen[0], u"Emin misiniz?", {u"Tamam", u"\u0130ptal"});
  EXPECT_TRUE(Form->Visible());
  EXPECT_EQ(Form->dxWizardControl1->ActivePage(), Form->dxWizardControlPage1);
}

TEST_F(AppDialogs, CancelClosedByEscOrFromItsFrameKeepsTheForm) {
  MakeForm();
  // One answer for each of the two clicks below: Esc first, then the empty string for a close from
  // the frame.
  TDialogAnswerer Answers({AnswerEsc, u""});
  Form->dxWizardControl1->Buttons()->Cancel()->Click();
  Form->dxWizardControl1->Buttons()->Cancel()->Click();
  ASSERT_EQ(Answers.Seen.size(), 2u);
  EXPECT_TRUE(Form->Visible());
}

TEST_F(AppDialogs, TamamClosesTheForm) {
  MakeForm();
  TDialogAnswerer Answers({u"Tamam"});
  Form->dxWizardControl1->Buttons()->Cancel()->Click();
  ASSERT_EQ(Answers.Seen.size(), 1u);
  EXPECT_FALSE(Form->Visible());
}

TEST_F(AppDialogs, FinishClosesWithoutAQuestion) {
  MakeForm();
  Form->dxWizardControl1->SetActivePage(Form->dxWizardControlPage3);
  ASSERT_EQ(Form->dxWizardControl1->ActivePage(), Form->dxWizardControlPage3);
  // With no answers queued the answerer serves only as a witness here: a question put by Finish
  // would show up in Seen.
  TDialogAnswerer Answers({});
  Form->dxWizardControl1->Buttons()->Finish()->Click();
  // Gives messages still queued by the click time to run, so a late dialog or close is also
  // caught.
  Pump(60);
  EXPECT_TRUE(Answers.Seen.empty());
  EXPECT_FALSE(Form->Visible());
}

TEST_F(AppDialogs, EmptyFolderIsRefusedWhateverClosesTheDialog) {
  MakeForm();
  Form->cxButtonEdit_KurulumYolu->SetText(u"");
  // All rounds use the same form, so each one also shows that the refusal before it left Next
  // usable and the folder empty.
  for (const String& Answer : {String(u"Tamam"), AnswerEsc, String()}) {
    // A new answerer per round makes Seen start from zero, so the size check counts this round's
    // dialog alone.
    TDialogAnswerer Answers({Answer});
    Form->dxWizardControl1->Buttons()->Next()->Click();
    ASSERT_EQ(Answers.Seen.size(), 1u) << N(Answer);
    ExpectDialog(Answers.Seen[0], u"Kurulum i\u00e7in yol se\u00e7iniz", {u"Tamam"});
    EXPECT_EQ(Form->dxWizardControl1->ActivePage(), Form->dxWizardControlPage1);
  }
  EXPECT_TRUE(Exceptions().empty());
}

TEST_F(AppDialogs, PickedFolderGetsItsSeparatorAndACancelledPickKeepsTheText) {
  MakeForm();
  TcxButtonEdit* Edit = Form->cxButtonEdit_KurulumYolu;
  ASSERT_EQ(Edit->Properties()->Buttons()->Count(), 1);
  EXPECT_TRUE(Edit->Properties()->ReadOnly());
  // One button in the properties and one in the laid-out view make index 0 below the ellipsis
  // button.
  ASSERT_EQ(Edit->ViewInfo()->ButtonsInfo.size(), 1u);
  // The user's click on the ellipsis button.
  auto ClickEllipsis = [&] {
    // The bounds are read at each click, and the press goes to the middle of the button: edges 280
    // and 300 would give x = 290.
    const TRect B = Edit->ViewInfo()->ButtonsInfo[0]->Bounds;
    const LPARAM At = MAKELPARAM((B.Left + B.Right) / 2, (B.Top + B.Bottom) / 2);
    SendMessageW(Edit->Handle(), WM_MOUSEMOVE, 0, At);
    SendMessageW(Edit->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At);
    SendMessageW(Edit->Handle(), WM_LBUTTONUP, 0, At);
    Pump(30);
  };
  struct Case {
    bool Confirmed;
    const char16_t* Picked;
    const char16_t* Text;
  };
  const Case Cases[] = {
      {true, u"D:\\Data", u"D:\\Data\\"},
      {true, u"C:\\", u"C:\\"},
      {false, u"E:\\Other", u"C:\\"},
      {true, u"", u"C:\\"},
      {true, u"Z:\\tmp\\Kurulum \u0130\u015fi\\", u"Z:\\tmp\\Kurulum \u0130\u015fi\\"},
  };
  for (const Case& C : Cases) {
    TFileOpenDialog* Seen = nullptr;
    // Installed anew for each row before the click, because the lambda refers to this iteration's
    // C and Seen.
    AppPickFolder = [&](TFileOpenDialog* D, String& F) {
      Seen = D;
      F = C.Picked;
      return C.Confirmed;
    };
    ClickEllipsis();
    // Also proves that the click reached the button: otherwise Seen would still be null.
    EXPECT_EQ(Seen, Form->FileOpenDialog1);
    EXPECT_EQ(N(Form->InstallFolder()), N(C.Text)) << N(C.Picked);
  }
}

// A press of either button anywhere on a page or on the group box, and a
// click on the info panel's strip, start the system's move of the form.
TEST_F(AppDialogs, PressesOnPagesAndGroupBoxAndTheInfoPanelDragTheForm) {
  MakeForm();
  TdxWizardControl* W = Form->dxWizardControl1;
  auto Press = [](HWND Wnd, UINT Down, UINT Up, WPARAM Keys, POINT P) {
    SendMessageW(Wnd, Down, Keys, MAKELPARAM(P.x, P.y));
    SendMessageW(Wnd, Up, 0, MAKELPARAM(P.x, P.y));
  };
  // The window is a function, so its handle is asked for at each press and not kept from when the
  // table was built.
  struct Target {
    const char* What;
    std::function<HWND()> Window;
  };
  std::vector<Target> Targets = {
      {"folder page", [&] { return Form->dxWizardControlPage1->Handle(); }},
      // Pages not shown hear a press sent to them all the same.
      {"copying page", [&] { return Form->dxWizardControlPage2->Handle(); }},
      {"result page", [&] { return Form->dxWizardControlPage3->Handle(); }},
      {"group box", [&] { return dynamic_cast<TWinControl*>(Form->cxGroupBox1)->Handle(); }},
  };
  for (const Target& T : Targets) {
    for (auto [Down, Up, Keys] : {std::tuple{WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON},
                                  std::tuple{WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON}}) {
      HWND Wnd = T.Window();
      // A recorder per press, so that exactly one command can be expected each time.
      TDragRecorder Drags(Form.get());
      Press(Wnd, Down, Up, Keys, POINT{150, 40});
      ASSERT_EQ(Drags.Commands.size(), 1u) << T.What << " " << Down;
      // SC_MOVE is 0xF010; the 2 in its low four bits makes the system start the move with the
      // mouse.
      EXPECT_EQ(Drags.Commands[0].first, WPARAM(0xF012));
      EXPECT_EQ(Drags.Commands[0].second, LPARAM(0));
    }
  }
  // The info panel: a narrow strip at the left end of the command area.
  W->SetActivePage(Form->dxWizardControlPage3);
  const TRect Strip = W->ViewInfo()->CommandAreaViewInfo()->InfoPanelViewInfo()->Bounds();
  // An empty strip would have no inside to press, so the test stops here.
  ASSERT_GT(RectWidth(Strip), 0);
  TDragRecorder Drags(Form.get());
  // The strip is part of the wizard's own window, so the press goes to the wizard's handle at the
  // strip's centre.
  Press(W->Handle(), WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON,
        POINT{(Strip.Left + Strip.Right) / 2, (Strip.Top + Strip.Bottom) / 2});
  ASSERT_EQ(Drags.Commands.size(), 1u);
  EXPECT_EQ(Drags.Commands[0].first, WPARAM(0xF012));
  EXPECT_TRUE(Exceptions().empty());
}
}  // namespace

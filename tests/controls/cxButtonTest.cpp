// The button under Wine: drop-down menus, split buttons, speed-button groups,
// the context menu, colours, the action link, form descriptions and the
// shared glyph lists.
#include "ControlsTestSupport.h"
#include "NvGdiObjects.h"

using namespace ctltest;

namespace {

// Drives TcxButton on the fixture's form F through injected mouse input, posted keys and directly
// performed messages, then reads back its state, its layout and what the menus recorded. A
// recording menu notes each showing in Shown and calls WhileShown, where a test can sample state
// or inject input while the menu is up. Input sent through the queue has to be pumped with Settle
// or PumpUntil before a check, whereas Perform returns with the message handled. The fixture
// counts OnClick calls in Clicks, so many tests check both that the menu opened and that no click
// was reported.
class TButtonForm : public TForm {
  NV_CLASS(TButtonForm, TForm)
};

// A view info that places the caption in the button's top-left corner.
class TCornerLayoutCalculator : public TcxButtonCustomLayoutCalculator {
 public:
  using TcxButtonCustomLayoutCalculator::TcxButtonCustomLayoutCalculator;
  // Writes a constant without calling the inherited Calculate, so the result does not depend on
  // the button's size, font or caption.
  void Calculate() override { FData.CaptionRect = TRect{1, 2, 30, 12}; }
};

class TCornerViewInfo : public TcxButtonViewInfo {
  NV_CLASS(TCornerViewInfo, TcxButtonViewInfo)
 public:
  std::unique_ptr<TcxButtonCustomLayoutCalculator> CreateLayoutCalculator(TcxButtonKind,
                                                                         TcxButtonLayoutData& AData) override {
    // The calculator works on the caller's AData, which is how its rectangle reaches the view
    // info's own CaptionRect.
    return std::make_unique<TCornerLayoutCalculator>(AData);
  }
};

class TCornerButton : public TcxButton {
  NV_CLASS(TCornerButton, TcxButton)
 protected:
  TcxButtonViewInfo* CreateViewInfo() override { return New<TCornerViewInfo>(this); }
};

TEST_F(cxButton, LayoutCalculatorCanBeReplaced) {
  auto* B = New<TCornerButton>(F.get());
  B->SetParent(F.get());
  B->SetBounds(10, 10, 120, 30);
  B->SetCaption(u"Corner");
  // Calculated by hand, so the check does not have to wait for the button to be painted.
  B->ViewInfo()->Calculate(B->ClientRect());
  EXPECT_EQ(B->ViewInfo()->CaptionRect(), (TRect{1, 2, 30, 12}));
}

TEST_F(cxButton, DropDownOpensItsMenuByClickSpaceAndAcceleratorWithoutOnClick) {
  TcxButton* B = AddButton(cxbkDropDown, 20, 20, u"&Menu");
  TRecordingMenu* M = AddMenu();
  B->SetDropDownMenu(M);
  bool VisibleWhileShown = false;
  // Sampled from inside the showing, because the flag is cleared again after the menu closes and a
  // later look would miss it.
  M->WhileShown = [&] { VisibleWhileShown = B->InternalState().Contains(bisMenuVisible); };
  // The button is 90 by 28, so (45, 14) is its centre.
  ClickAt(B, 45, 14);
  ASSERT_TRUE(PumpUntil([&] { return M->Shown.size() == 1; }));
  EXPECT_TRUE(VisibleWhileShown);
  // Below the button, at its left edge (PopupAlignment paLeft).
  TPoint Origin = B->ClientToScreen({0, 0});
  EXPECT_EQ(M->Shown[0].X, Origin.X);
  EXPECT_EQ(M->Shown[0].Y, Origin.Y + 28);
  ASSERT_TRUE(PumpUntil([&] { return !B->InternalState().Contains(bisMenuVisible); }));

  B->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return B->Focused(); }));
  PostKey(B->Handle(), VK_SPACE, u' ');
  ASSERT_TRUE(PumpUntil([&] { return M->Shown.size() == 2; }));
  Settle();
  // The accelerator goes to the form, not to the button: the form has to find the control whose
  // caption marks the letter, here "&Menu" for u'm'.
  F->Perform(CM_DIALOGCHAR, u'm', 0);
  ASSERT_TRUE(PumpUntil([&] { return M->Shown.size() == 3; }));
  Settle();
  EXPECT_EQ(Clicks, 0);
  EXPECT_FALSE(B->InternalState().Contains(bisMenuVisible));
}

TEST_F(cxButton, AClickThatClosesTheMenuDoesNotReopenIt) {
  TcxButton* B = AddButton(cxbkDropDown, 20, 20);
  TRecordingMenu* M = AddMenu();
  B->SetDropDownMenu(M);
  // The user clicks the button while the menu shows: the click closes the
  // menu and waits in the input queue behind the close-up message.
  M->WhileShown = [&] {
    // Injects a click during the first showing only. Without this guard a button that did reopen
    // its menu would get a new click each time and might never settle.
    if (M->Shown.size() > 1) return;
    SendMouse(B, 45, 14, MOUSEEVENTF_LEFTDOWN);
    SendMouse(B, 45, 14, MOUSEEVENTF_LEFTUP);
  };
  ClickAt(B, 45, 14);
  Settle();
  Settle();
  EXPECT_EQ(M->Shown.size(), 1u);
  EXPECT_FALSE(B->InternalState().Contains(bisMenuVisible));
  EXPECT_FALSE(B->IsDropDownMenuClosing());  // the mouse-up cleared it
  // The next click opens it again.
  M->WhileShown = nullptr;
  // With no click injected this time, a second showing proves that the closing state did not
  // outlive the click that caused it.
  ClickAt(B, 45, 14);
  ASSERT_TRUE(PumpUntil([&] { return M->Shown.size() == 2; }));
}

TEST_F(cxButton, PopupEventsCanReplaceOrHandleTheMenu) {
  TcxButton* B = AddButton(cxbkOfficeDropDown, 20, 20);
  TRecordingMenu* M = AddMenu();
  TRecordingMenu* Other = AddMenu();
  B->SetDropDownMenu(M);
  std::vector<std::string> Log;
  // Handled depends on the menu passed in. With M set, H is false and the plain event follows;
  // with no menu, H is true and the sequence ends here.
  B->OnDropDownMenuPopupEx = TcxButtonDropDownMenuPopupExEvent::Bind([&](TObject*, TComponent*& AMenu, bool& H) {
    Log.push_back("ex");
    H = AMenu == nullptr;
  });
  // AMenu is a reference, so assigning Other redirects this popup: Other records one showing and M
  // none.
  B->OnDropDownMenuPopup = TcxButtonDropDownMenuPopupEvent::Bind([&](TObject*, TPopupMenu*& AMenu, bool&) {
    Log.push_back("plain");
    AMenu = Other;
  });
  B->Perform(DXM_DROPDOWNPOPUPMENU, 0, 0);
  EXPECT_EQ(Log, (std::vector<std::string>{"ex", "plain"}));
  EXPECT_TRUE(M->Shown.empty());
  EXPECT_EQ(Other->Shown.size(), 1u);
  Settle();
  // Handled by the Ex event: nothing shows, the menu never counts as visible.
  Log.clear();
  B->SetDropDownMenu(nullptr);
  // The Ex event now receives a null menu and sets H, so "plain" is not logged and Other stays at
  // its one earlier showing.
  B->Perform(DXM_DROPDOWNPOPUPMENU, 0, 0);
  EXPECT_EQ(Log, (std::vector<std::string>{"ex"}));
  EXPECT_EQ(Other->Shown.size(), 1u);
  EXPECT_FALSE(B->InternalState().Contains(bisMenuVisible));
  // A component that is no popup menu is refused as a drop-down menu.
  B->SetDropDownMenu(F.get());
  EXPECT_EQ(B->DropDownMenu(), nullptr);
}

TEST_F(cxButton, SplitButtonStripOpensTheMenuTheFaceClicks) {
  TcxButton* B = AddButton(cxbkDropDownButton, 20, 20);
  TRecordingMenu* M = AddMenu();
  B->SetDropDownMenu(M);
  const TRect Strip = B->GetMenuButtonBounds();
  // The strip's width is taken from the painter instead of a fixed number, so the check holds
  // whatever look is active.
  EXPECT_EQ(cxRectWidth(Strip), B->GetPainter()->GetDropDownButtonRightPartSize());
  EXPECT_EQ(Strip.Right, 90);
  // The strip opens its menu on the press, before the test has sent any release, so the matching
  // release has to be dealt with while the menu is up.
  M->WhileShown = [&] { EatRelease(B, 85, 14); };
  SendMouse(B, 85, 14, MOUSEEVENTF_MOVE);
  SendMouse(B, 85, 14, MOUSEEVENTF_LEFTDOWN);
  ASSERT_TRUE(PumpUntil([&] { return M->Shown.size() == 1; }));
  Settle();
  EXPECT_EQ(Clicks, 0);
  M->WhileShown = nullptr;
  // x = 20 lies on the face, left of the strip, so this counts as a click and leaves Shown at 1.
  ClickAt(B, 20, 14);
  EXPECT_EQ(Clicks, 1);
  EXPECT_EQ(M->Shown.size(), 1u);
  // Alt+Down and Shift+Down open it from the keyboard (the form takes plain
  // and shifted arrows for navigation first, so Shift+Down is sent directly).
  B->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return B->Focused(); }));
  // WM_KEYDOWN carries no modifier state, so Shift is set separately. It can be lifted right after
  // Perform, which handles the key before returning.
  SetKeyDown(VK_SHIFT, true);
  B->Perform(WM_KEYDOWN, VK_DOWN, 1);
  SetKeyDown(VK_SHIFT, false);
  ASSERT_TRUE(PumpUntil([&] { return M->Shown.size() == 2; }));
  Settle();
  EXPECT_TRUE(B->Focused());
  SetKeyDown(VK_MENU, true);
  // Bit 29 of a WM_SYSKEYDOWN lParam says that Alt is held; the low word is the repeat count, 1.
  // The message is posted, so Alt must stay down until the menu has shown.
  PostMessageW(B->Handle(), WM_SYSKEYDOWN, VK_DOWN, LPARAM(1 | (1 << 29)));
  ASSERT_TRUE(PumpUntil([&] { return M->Shown.size() == 3; }));
  SetKeyDown(VK_MENU, false);
  Settle();
  EXPECT_EQ(Clicks, 1);
}

TEST_F(cxButton, SpeedButtonGroup) {
  TcxButton* G[3];
  for (Integer I = 0; I < 3; ++I) {
    // The buttons start at x = 20, 120 and 220; at 90 wide they leave gaps of 10, so a click on
    // one cannot land on its neighbour.
    G[I] = AddButton(cxbkStandard, 20 + 100 * I, 80);
    // Giving up the focus is what makes these speed buttons; the click below latches G[0] without
    // focusing it.
    G[I]->SetCanBeFocused(false);
    G[I]->SetGroupIndex(1);
  }
  EXPECT_TRUE(G[0]->GetSpeedButtonMode());
  ClickAt(G[0], 45, 14);
  EXPECT_TRUE(G[0]->Down());
  EXPECT_FALSE(G[0]->Focused());
  ClickAt(G[1], 45, 14);
  EXPECT_TRUE(G[1]->Down());
  EXPECT_FALSE(G[0]->Down());
  EXPECT_EQ(Clicks, 2);
  // The latched one stays down when pressed again...
  ClickAt(G[1], 45, 14);
  EXPECT_TRUE(G[1]->Down());
  // ...unless the group allows all up; the option reaches every member.
  G[2]->SetAllowAllUp(true);
  EXPECT_TRUE(G[1]->AllowAllUp());
  ClickAt(G[1], 45, 14);
  EXPECT_FALSE(G[1]->Down());
  // Flat spreads through the group like AllowAllUp: set on G[0], read back from the other two.
  G[0]->SpeedButtonOptions()->SetFlat(true);
  EXPECT_TRUE(G[1]->SpeedButtonOptions()->Flat());
  EXPECT_TRUE(G[2]->SpeedButtonOptions()->Flat());
  // Without a group index (and action) a button never goes down.
  TcxButton* Lone = AddButton(cxbkStandard, 20, 150);
  // The request is dropped without an error, so callers have to read Down back to know whether it
  // took effect.
  Lone->SetDown(true);
  EXPECT_FALSE(Lone->Down());
}

TEST_F(cxButton, ShiftF10ShowsThePopupMenuAtTheClientOrigin) {
  TcxButton* B = AddButton(cxbkStandard, 20, 20);
  TRecordingMenu* M = AddMenu();
  B->SetPopupMenu(M);
  // A position of (-1, -1) is how Windows marks a context menu asked for from the keyboard. There
  // is no pointer position to use, so the menu goes to the client origin.
  B->Perform(WM_CONTEXTMENU, WPARAM(B->Handle()), MAKELPARAM(-1, -1));
  ASSERT_EQ(M->Shown.size(), 1u);
  TPoint Origin = B->ClientToScreen({0, 0});
  EXPECT_EQ(M->Shown[0].X, Origin.X);
  EXPECT_EQ(M->Shown[0].Y, Origin.Y);
}

TEST_F(cxButton, ColorsAndAssignedColors) {
  TcxButton* B = AddButton(cxbkStandard, 20, 20);
  TcxButtonColors* C = B->Colors();
  C->SetColor(cxbcNormal, clRed);
  // No hot colour was set, so the hot state falls back to the normal one.
  EXPECT_EQ(C->GetColorByState(cxbsHot), clRed);
  EXPECT_TRUE(C->IsColorStored(cxbcNormal));
  // clNone is turned into clDefault, which counts as unset and is therefore not stored.
  C->SetColor(cxbcNormal, clNone);
  EXPECT_EQ(C->GetColor(cxbcNormal), clDefault);
  EXPECT_FALSE(C->IsColorStored(cxbcNormal));
  // Outside design time the assigned set is not written.
  C->SetAssignedColors({cxbcHot});
  EXPECT_TRUE(C->AssignedColors().Empty());
}

TEST_F(cxButton, AnswersItsLookAndFeelToThoseAskingForIt) {
  TcxButton* B = AddButton(cxbkStandard, 20, 20);
  // Going through TObject forces a lookup at run time, as for a caller that knows no more than the
  // base class. From TcxButton itself the cast could be settled at compile time.
  auto* Container = dynamic_cast<IcxLookAndFeelContainer*>(static_cast<TObject*>(B));
  ASSERT_NE(Container, nullptr);
  EXPECT_EQ(Container->GetLookAndFeelValue(), B->LookAndFeel());
}

TEST_F(cxButton, ActionLinkKeepsDownAndGroupInStep) {
  auto* List = New<TActionList>(F.get());
  auto* A = New<TAction>(F.get());
  A->SetActionList(List);
  A->SetGroupIndex(3);
  A->SetChecked(true);
  A->SetImageIndex(2);
  TcxButton* B = AddButton(cxbkStandard, 20, 20);
  // The action was filled in before linking, so group, down state and image index must be taken
  // over at this call; the later SetChecked tests the running update.
  B->SetAction(A);
  EXPECT_EQ(B->GroupIndex(), 3);
  EXPECT_TRUE(B->Down());
  EXPECT_EQ(B->OptionsImage()->ImageIndex(), 2);
  A->SetChecked(false);
  EXPECT_FALSE(B->Down());
  // With an action, Down follows the action only.
  B->SetDown(true);
  EXPECT_FALSE(B->Down());
  B->SetAction(nullptr);
  // Unlinking also takes back the image index that came from the action, from 2 to -1.
  EXPECT_EQ(B->GlyphObject()->ImageIndex(), -1);
}

TEST_F(cxButton, ReadFromAFormDescription) {
  // The key is the class name in upper case, and the entry must exist before CreateForm runs. The
  // text gives the button a group as well as Down, since without a group or action it would refuse
  // to go down.
  Descriptions()[u"TBUTTONFORM"] =
      "object ButtonForm: TButtonForm\n"
      "  Left = 0\n  Top = 0\n  Width = 300\n  Height = 200\n"
      "  object Button1: TcxButton\n"
      "    Left = 8\n    Top = 8\n    Width = 100\n    Height = 30\n"
      "    Caption = 'Split'\n"
      "    Kind = cxbkDropDownButton\n"
      "    SpeedButtonOptions.GroupIndex = 2\n"
      "    SpeedButtonOptions.CanBeFocused = False\n"
      "    SpeedButtonOptions.Down = True\n"
      "    Colors.Normal = clRed\n"
      "    OptionsImage.Spacing = 6\n"
      "  end\n"
      "end\n";
  TButtonForm* Raw = nullptr;
  Application->CreateForm(ClassOf<TButtonForm>(), Raw);
  // Ownership is taken at once, so a failing ASSERT below does not leave the form behind.
  TOwned<TButtonForm> Form(Raw);
  auto* B = dynamic_cast<TcxButton*>(Form->FindComponent(u"Button1"));
  ASSERT_NE(B, nullptr);
  EXPECT_EQ(B->Kind(), cxbkDropDownButton);
  EXPECT_EQ(B->Caption(), u"Split");
  EXPECT_EQ(B->GroupIndex(), 2);
  EXPECT_TRUE(B->Down());
  EXPECT_EQ(B->Colors()->GetColor(cxbcNormal), clRed);
  EXPECT_EQ(B->Spacing(), 6);
}

TEST_F(cxButton, GlyphsOfOneSizeShareAListUntilTheLastButtonGoes) {
  TOwned<TBitmap> Glyph(New<TBitmap>());
  Glyph->SetSize(16, 16);
  Glyph->Canvas()->Brush()->SetColor(clRed);
  Glyph->Canvas()->FillRect({0, 0, 16, 16});
  TcxButton* A = AddButton(cxbkStandard, 20, 20);
  TcxButton* B = AddButton(cxbkStandard, 20, 60);
  A->SetGlyph(Glyph.get());
  B->SetGlyph(Glyph.get());
  A->Repaint();
  B->Repaint();
  // An ASSERT, because the Count calls below would go through a null pointer.
  ASSERT_NE(cxButtonGlyphCache(), nullptr);
  ASSERT_NE(A->GlyphObject()->GlyphList(), nullptr);
  EXPECT_EQ(A->GlyphObject()->GlyphList(), B->GlyphObject()->GlyphList());
  // Two buttons but one list: glyphs of equal size share it. It outlives A because B still uses
  // it, and freeing B removes the cache object itself.
  EXPECT_EQ(cxButtonGlyphCache()->Count(), 1);
  A->Free();
  EXPECT_EQ(cxButtonGlyphCache()->Count(), 1);
  B->Free();
  EXPECT_EQ(cxButtonGlyphCache(), nullptr);
}

TEST_F(cxButton, GlyphStripCounting) {
  TcxButton* B = AddButton(cxbkStandard, 20, 20);
  struct TCase {
    Integer W, H, N;
  };
  // The count is width over height when that is whole and at most 4: 64/16 = 4 and 48/16 = 3.
  // 80/16 = 5 is too many and 20/16 is not whole, so both count as one glyph.
  for (TCase T : {TCase{64, 16, 4}, TCase{48, 16, 3}, TCase{80, 16, 1}, TCase{20, 16, 1}}) {
    TOwned<TBitmap> G(New<TBitmap>());
    G->SetSize(T.W, T.H);
    B->SetGlyph(G.get());
    EXPECT_EQ(B->NumGlyphs(), T.N) << T.W;
  }
  // An explicit count is clamped to 1..4, so 7 becomes 4, unlike a strip of five, which falls back
  // to 1.
  B->SetNumGlyphs(0);
  EXPECT_EQ(B->NumGlyphs(), 1);
  B->SetNumGlyphs(7);
  EXPECT_EQ(B->NumGlyphs(), 4);
}

TEST_F(cxButton, OptimalSizeOfAnEmptyCaption) {
  TcxButton* B = AddButton(cxbkStandard, 20, 20, u"");
  TcxScreenCanvas* C = cxScreenCanvas();
  // The canvas must carry the button's font before measuring, or Expected would be computed for
  // another font.
  C->SetFont(B->Font());
  const Integer Expected = C->TextWidth(u" ") + 3 * C->TextWidth(u"R");
  EXPECT_EQ(B->GetOptimalSize().cx, Expected);
  // Auto size keeps the button at its optimal size through caption changes.
  B->SetAutoSize(true);
  B->SetCaption(u"A longer caption");
  EXPECT_EQ(B->Width(), B->GetOptimalSize().cx);
  EXPECT_EQ(B->Height(), B->GetOptimalSize().cy);
  // Guards against a width that merely stayed the same: the longer caption must really have
  // widened the button.
  EXPECT_GT(B->Width(), Expected);
}

TEST_F(cxButton, GdiObjectsStayConstantOverCreatePaintFree) {
  TOwned<TBitmap> Glyph(New<TBitmap>());
  // 32 by 16 counts as a strip of two glyphs, so the cycle covers strip handling too.
  Glyph->SetSize(32, 16);
  auto Cycle = [&] {
    TcxButton* B = AddButton(cxbkDropDownButton, 20, 20);
    B->SetGlyph(Glyph.get());
    B->Repaint();
    B->Free();
  };
  // Warm-up: objects made once and then kept are created before the count is taken. After that, a
  // leak of one object per cycle would show as 1000, far beyond the tolerance of 2.
  for (Integer I = 0; I < 20; ++I) Cycle();
  const int Before = nv::test::GdiObjectCount();
  for (Integer I = 0; I < 1000; ++I) Cycle();
  EXPECT_LE(nv::test::GdiObjectCount(), Before + 2);
}

}  // namespace

namespace {

TEST_F(cxButton, HotStateFadesUnderSkinsOnly) {
  // The fader is shared by all controls, so its state is put back at the end. An ASSERT in this
  // test would return early and skip that.
  const TdxFaderAnimationState Saved = dxFader->State();
  dxFader->SetState(fasEnabled);
  TcxButton* Skinned = AddButton(cxbkStandard, 20, 20);
  // Native style is off for both buttons, which leaves the skin as the difference under test.
  Skinned->LookAndFeel()->SetNativeStyle(false);
  Skinned->LookAndFeel()->SetSkinName(u"Black");
  TcxButton* Plain = AddButton(cxbkStandard, 20, 60);
  Plain->LookAndFeel()->SetNativeStyle(false);
  Plain->LookAndFeel()->SetKind(lfStandard);
  Settle();
  EXPECT_TRUE(Skinned->CanFade());
  EXPECT_FALSE(Plain->CanFade());
  // Hot is set directly instead of by moving the mouse; the state change alone has to start the
  // fade.
  Skinned->SetInternalState(Skinned->InternalState() + bisHot);
  EXPECT_TRUE(dxFader->Contains(Skinned));
  // Pressed is no fade: the running one stops.
  Skinned->CheckStartFading(cxbsHot, cxbsPressed);
  EXPECT_FALSE(dxFader->Contains(Skinned));
  // A custom-drawn button does not fade.
  Skinned->OnCustomDraw = TcxButtonCustomDrawEvent::Bind([](TObject*, TcxCanvas*, TcxButtonViewInfo*, bool&) {});
  // The handler does nothing; having one assigned is enough to rule out fading.
  EXPECT_FALSE(Skinned->CanFade());
  dxFader->SetState(Saved);
}

TEST_F(cxButton, WindowIsOwnerDrawnWhateverTheKind) {
  for (TcxButtonKind K : {cxbkStandard, cxbkDropDownButton, cxbkCommandLink}) {
    TcxButton* B = AddButton(K, 20, 20);
    B->SetDefault(true);
    // The low four bits hold the button type. Default push button and command link are other
    // values of the same field, so neither may replace BS_OWNERDRAW.
    EXPECT_EQ(GetWindowLongW(B->Handle(), GWL_STYLE) & 0xF, BS_OWNERDRAW) << int(K);
    // The kind survives in Style, although the window style no longer shows it.
    EXPECT_EQ(B->Style(), K == cxbkCommandLink ? bsCommandLink : bsPushButton);
    // A default button made again keeps being owner-drawn.
    B->SetWordWrap(true);
    // Changing WordWrap makes the window again, so Handle is read afresh here.
    EXPECT_EQ(GetWindowLongW(B->Handle(), GWL_STYLE) & 0xF, BS_OWNERDRAW) << int(K);
    B->Free();
  }
}

}  // namespace

namespace {

TEST_F(cxButton, SpeedButtonPressLeaveReleaseIsNoClick) {
  TcxButton* B = AddButton(cxbkStandard, 20, 20);
  B->SetCanBeFocused(false);
  B->SetGroupIndex(4);
  std::vector<std::string> Log;
  B->OnDblClick = TNotifyEvent::Bind([&](TObject*) { Log.push_back("dbl"); });
  SendMouse(B, 45, 14, MOUSEEVENTF_MOVE);
  Settle();
  SendMouse(B, 45, 14, MOUSEEVENTF_LEFTDOWN);
  Settle();
  EXPECT_TRUE(B->InternalState().Contains(bisPressed));
  // (200, 150) lies well outside the 90 by 28 button, so the press is abandoned while the mouse
  // button is still down.
  SendMouse(B, 200, 150, MOUSEEVENTF_MOVE);
  Settle();
  EXPECT_FALSE(B->InternalState().Contains(bisHot));
  SendMouse(B, 200, 150, MOUSEEVENTF_LEFTUP);
  Settle();
  EXPECT_EQ(Clicks, 0);
  // A release outside neither clicks nor latches the button, though its group index would let it
  // go down.
  EXPECT_FALSE(B->Down());
  EXPECT_FALSE(B->InternalState().Contains(bisPressed));
  // A double click of a grouped speed button reaches OnDblClick and presses it again.
  B->Perform(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(45, 14));
  EXPECT_EQ(Log, std::vector<std::string>{"dbl"});
  EXPECT_TRUE(B->InternalState().Contains(bisPressed));
  // Completes the double click, so the test does not end with the button still pressed.
  B->Perform(WM_LBUTTONUP, 0, MAKELPARAM(45, 14));
}

TEST_F(cxButton, RecreatingTheWindowClosesTheMenuState) {
  TcxButton* B = AddButton(cxbkDropDown, 20, 20);
  // The flag is set by hand with no menu open, so no close-up can clear it; that leaves the window
  // recreation caused by SetWordWrap.
  B->SetInternalState(B->InternalState() + bisMenuVisible);
  B->SetWordWrap(true);
  EXPECT_FALSE(B->InternalState().Contains(bisMenuVisible));
}

}  // namespace

// The list box inside a container: type-ahead search, keys and drags routed
// to the container, and painted scroll bars over the system ones.
#include "LookAndFeelArtefact.h"
#include "LookAndFeelTestSupport.h"

#include "NvForegroundTurn.h"
#include "cxContainer.h"

#include "Forms.h"

#include <gtest/gtest.h>

#include <vector>

using wstest::Pump;

namespace {

class TKeyContainer : public TcxContainer {
  NV_CLASS(TKeyContainer, TcxContainer)
 public:
  std::vector<Char> Seen;
  void KeyPress(Char& Key) override {
    Seen.push_back(Key);
    inherited::KeyPress(Key);
  }
};

struct TKeys {
  std::vector<Char> Seen;
  void Press(TObject*, Char& Key) { Seen.push_back(Key); }
};

// Focus and layout on screen: one test process at a time.
struct TListOnForm {
  nv::test::TForegroundTurn Turn;
  TOwned<TForm> Form{New<TForm>(Application)};
  TKeyContainer* C;
  TcxCustomInnerListBox* L;
  explicit TListOnForm(bool AContainer = true) {
    Form->SetBounds(100, 100, 300, 300);
    C = New<TKeyContainer>(Form.get());
    C->SetBounds(10, 10, 150, 120);
    C->SetParent(Form.get());
    L = New<TcxCustomInnerListBox>(Form.get());
    L->SetParent(C);
    L->SetBounds(2, 2, 146, 116);
    if (AContainer) {
      L->SetContainer(C);
      C->SetInnerControl(L);
    }
    for (const char16_t* S : {u"apple", u"apricot", u"banana", u"blueberry", u"cherry"}) L->Items()->Add(S);
    Form->Show();
    L->HandleNeeded();
    Pump(20);
  }
  void Type(Char Ch) { L->Perform(WM_CHAR, WPARAM(Ch), 0); }
};

}  // namespace

TEST(cxInnerListBox, TypeAheadSearch) {
  TListOnForm F;
  ASSERT_EQ(Supports<IcxContainerInnerControl>(static_cast<TWinControl*>(F.L))->GetControlContainer(), F.C);
  F.L->SetAutoCompleteDelay(400);
  F.Type(u'a');
  F.Type(u'p');
  F.Type(u'r');
  EXPECT_EQ(F.L->ItemIndex(), 1);  // "apr" within the delay
  EXPECT_EQ(F.L->AutoCompleteFilter(), u"apr");
  Sleep(450);
  F.Type(u'b');  // after the pause a new search
  EXPECT_EQ(F.L->ItemIndex(), 2);
  F.Type(u'l');
  EXPECT_EQ(F.L->ItemIndex(), 3);
  // Backspace that empties the filter selects item 0.
  F.Type(u'\b');
  F.Type(u'\b');
  EXPECT_EQ(F.L->AutoCompleteFilter(), u"");
  EXPECT_EQ(F.L->ItemIndex(), 0);
  // A surrogate pair goes with one Backspace.
  F.Type(u'c');
  Char Key = 0xD83D;
  PostMessageW(F.L->Handle(), WM_CHAR, 0xDE00, 0);
  F.L->Perform(WM_CHAR, WPARAM(Key), 0);
  EXPECT_EQ(F.L->AutoCompleteFilter(), (String{u'c', Char(0xD83D), Char(0xDE00)}));
  F.Type(u'\b');
  EXPECT_EQ(F.L->AutoCompleteFilter(), u"c");
}

TEST(cxInnerListBox, EnterAndTabNeverReachOnKeyPress) {
  TListOnForm F;
  TKeys K;
  F.L->OnKeyPress = TKeyPressEvent(&K, &TKeys::Press);
  F.L->SetAutoComplete(false);
  F.Type(u'\r');
  F.Type(u'\t');
  F.Type(u'x');
  EXPECT_EQ(K.Seen, (std::vector<Char>{u'x'}));
  // Enter is offered to the container first; Tab is not.
  EXPECT_EQ(F.C->Seen, (std::vector<Char>{u'\r', u'x'}));
  EXPECT_TRUE(SendMessageW(F.L->Handle(), WM_GETDLGCODE, 0, 0) & DLGC_WANTCHARS);
}

TEST(cxInnerListBox, FreeStandingListBoxIgnoresDrags) {
  TListOnForm F(false);
  bool Accept = true;
  F.L->DragOver(nullptr, 5, 5, dsDragMove, Accept);
  EXPECT_FALSE(Accept);
  F.L->DragDrop(nullptr, 5, 5);
  EXPECT_FALSE(F.L->HScrollBar()->Visible());
}

TEST(cxInnerListBox, PaintedBarsLieOverTheSystemBars) {
  TListOnForm F;
  // One update: the bars are placed once, when drawing comes back on.
  F.L->Items()->BeginUpdate();
  for (Integer I = 0; I < 40; ++I) F.L->Items()->Add(u"more");
  F.L->Items()->EndUpdate();
  Pump(10);
  SCROLLBARINFO Info{};
  ASSERT_TRUE(cxGetScrollBarInfo(F.L->Handle(), OBJID_VSCROLL, Info));
  TcxScrollBar* V = F.L->VScrollBar();
  ASSERT_TRUE(V->Visible());
  EXPECT_EQ(V->Parent(), F.C);
  const TPoint TopLeft = F.C->ScreenToClient(TPoint{Info.rcScrollBar.left, Info.rcScrollBar.top});
  EXPECT_EQ(V->Left(), TopLeft.X);
  EXPECT_EQ(V->Top(), TopLeft.Y);
  EXPECT_EQ(V->Width(), Info.rcScrollBar.right - Info.rcScrollBar.left);
  EXPECT_EQ(V->Height(), Info.rcScrollBar.bottom - Info.rcScrollBar.top);
  EXPECT_FALSE(F.L->HScrollBar()->Visible());  // no horizontal system bar
  // The container with its list and painted bar as drawn on the screen.
  RedrawWindow(F.Form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump(30);
  TOwned<TcxBitmap32> B(New<TcxBitmap32>(F.C->Width(), F.C->Height(), true));
  const TPoint Origin = F.C->ClientToScreen(TPoint{0, 0});
  HDC Screen = GetDC(nullptr);
  BitBlt(B->Canvas()->Handle(), 0, 0, F.C->Width(), F.C->Height(), Screen, Origin.X, Origin.Y, SRCCOPY);
  ReleaseDC(nullptr, Screen);
  // The screen grab leaves the alpha of text pixels clear; saved as is, the
  // item texts would vanish from the picture.
  B->MakeOpaque();
  lfart::SavePng(B.get(), "inner_listbox.png");
  // Ink of the first item's text, inside its row and clear of the focus frame.
  TRGBColors Pixels;
  B->GetBitmapColors(Pixels);
  const TRect Row = F.L->ItemRect(0);
  Integer Ink = 0;
  for (Integer Y = F.L->Top() + Row.Top + 2; Y < F.L->Top() + Row.Bottom - 2; ++Y)
    for (Integer X = F.L->Left() + Row.Left + 2; X < F.L->Left() + Row.Right - 2; ++X) {
      const TRGBQuad& Q = Pixels[size_t((B->Height() - 1 - Y) * B->Width() + X)];
      if (Q.rgbReserved == 255 && Q.rgbRed < 100 && Q.rgbGreen < 100 && Q.rgbBlue < 100) ++Ink;
    }
  EXPECT_GT(Ink, 20);
  // Scrolling through the painted bar moves the list.
  Integer Pos = 5;
  V->OnScroll(V, scTrack, Pos);
  EXPECT_EQ(F.L->TopIndex(), 5);
  // Too small for the system bar: the painted one hides.
  F.L->SetBounds(2, 2, 10, 10);
  Pump(10);
  F.L->SetExternalScrollBarsParameters();
  EXPECT_FALSE(V->Visible());
}

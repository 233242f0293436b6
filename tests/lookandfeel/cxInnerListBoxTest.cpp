// The list box inside a container: type-ahead search, keys and drags routed
// to the container, and painted scroll bars over the system ones.
#include "LookAndFeelArtefact.h"
#include "LookAndFeelTestSupport.h"

#include "NvForegroundTurn.h"
#include "cxInnerListBox.h"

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
  // The container as drawn on the screen, saved under AName.
  TcxBitmap32* Grab(const char* AName) {
    RedrawWindow(Form->Handle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump(30);
    TcxBitmap32* B = New<TcxBitmap32>(C->Width(), C->Height(), true);
    const TPoint Origin = C->ClientToScreen(TPoint{0, 0});
    HDC Screen = GetDC(nullptr);
    BitBlt(B->Canvas()->Handle(), 0, 0, C->Width(), C->Height(), Screen, Origin.X, Origin.Y, SRCCOPY);
    ReleaseDC(nullptr, Screen);
    // The screen grab leaves the alpha of text pixels clear; saved as is, the
    // item texts would vanish from the picture.
    B->MakeOpaque();
    lfart::SavePng(B, AName);
    return B;
  }
};

// Paints the size grip in a colour no system part has.
class TGripPainter : public lftest::TTestPainter {
  NV_CLASS(TGripPainter, lftest::TTestPainter)
 public:
  TColor DefaultSizeGripAreaColor() override { return TColor(0x0000C0); }
};

}  // namespace

TEST(cxInnerListBox, TypeAheadSearch) {
  TListOnForm F;
  ASSERT_EQ(Supports<IcxContainerInnerControl>(static_cast<TWinControl*>(F.L))->GetControlContainer(), F.C);
  // A delay no loaded machine takes between two typed keys.
  F.L->SetAutoCompleteDelay(1500);
  F.Type(u'a');
  F.Type(u'p');
  F.Type(u'r');
  EXPECT_EQ(F.L->ItemIndex(), 1);  // "apr" within the delay
  EXPECT_EQ(F.L->AutoCompleteFilter(), u"apr");
  Sleep(1550);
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
  TOwned<TcxBitmap32> B(F.Grab("inner_listbox.png"));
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

TEST(cxInnerListBox, SizeGripFillsTheCornerBetweenBothBars) {
  TGripPainter* P = New<TGripPainter>();
  P->Name = u"GripTest";
  ASSERT_TRUE(cxLookAndFeelPaintersManager->Register(P));
  TFinally Unregister([] {
    if (cxLookAndFeelPaintersManager) cxLookAndFeelPaintersManager->Unregister(u"GripTest");
  });
  TListOnForm F;
  F.C->Style()->LookAndFeel()->SetNativeStyle(false);
  F.C->Style()->LookAndFeel()->SetSkinName(u"GripTest");
  EXPECT_TRUE(IsRectEmpty(AsRECT(F.L->GetSizeGripRect())));  // one bar only
  F.L->Items()->BeginUpdate();
  for (Integer I = 0; I < 40; ++I) F.L->Items()->Add(u"a longer line of the list");
  F.L->Items()->EndUpdate();
  F.L->SetScrollWidth(600);
  Pump(20);
  TcxScrollBar* H = F.L->HScrollBar();
  TcxScrollBar* V = F.L->VScrollBar();
  ASSERT_TRUE(H->Visible());
  ASSERT_TRUE(V->Visible());
  // The cell where the bars meet, in the list box's window coordinates.
  const TRect G = F.L->GetSizeGripRect();
  EXPECT_EQ(G.Left, V->Left() - F.L->Left());
  EXPECT_EQ(G.Top, H->Top() - F.L->Top());
  EXPECT_EQ(RectWidth(G), V->Width());
  EXPECT_EQ(RectHeight(G), H->Height());
  EXPECT_EQ(G.Right, F.L->Width());
  EXPECT_EQ(G.Bottom, F.L->Height());
  TOwned<TcxBitmap32> B(F.Grab("inner_listbox_size_grip.png"));
  // The grip in the painter's colour; the bars beside it are not.
  HDC DC = B->Canvas()->Handle();
  const Integer X = F.L->Left() + (G.Left + G.Right) / 2, Y = F.L->Top() + (G.Top + G.Bottom) / 2;
  EXPECT_EQ(GetPixel(DC, X, Y) & 0xFFFFFF, COLORREF(0x0000C0));
  EXPECT_EQ(GetPixel(DC, F.L->Left() + G.Left + 1, F.L->Top() + G.Top + 1) & 0xFFFFFF, COLORREF(0x0000C0));
  EXPECT_NE(GetPixel(DC, X, Y - RectHeight(G)) & 0xFFFFFF, COLORREF(0x0000C0));
  EXPECT_NE(GetPixel(DC, X - RectWidth(G), Y) & 0xFFFFFF, COLORREF(0x0000C0));
  // Moving the list box paints the grip at its new place.
  F.L->SetBounds(4, 4, 140, 110);
  Pump(30);
  HDC W = GetWindowDC(F.L->Handle());
  const TRect G2 = F.L->GetSizeGripRect();
  EXPECT_EQ(GetPixel(W, (G2.Left + G2.Right) / 2, (G2.Top + G2.Bottom) / 2) & 0xFFFFFF, COLORREF(0x0000C0));
  ReleaseDC(F.L->Handle(), W);
}

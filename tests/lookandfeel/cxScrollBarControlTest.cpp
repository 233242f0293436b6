// The stand-alone scroll bar as a control of a form: its stored form, the
// track patterns after a system colour change, the frame under a skin, and
// what it tells the framework and its parent.
#include "LookAndFeelArtefact.h"
#include "LookAndFeelTestSupport.h"
#include "NvForegroundTurn.h"

#include "cxScrollBar.h"

#include "Forms.h"

#include <gtest/gtest.h>

#include <set>

using wstest::Pump;

namespace {

std::string Narrow(const String& S) { return UTF8Encode(S); }

TcxScrollBar* AsBar(TComponent* C) { return dynamic_cast<TcxScrollBar*>(C); }

// A standard-look bar on a shown form.
struct TShownBar {
  TOwned<TForm> Form{New<TForm>(Application)};
  TcxScrollBar* Bar = New<TcxScrollBar>(Form.get());
  TShownBar() {
    Form->SetBounds(150, 150, 320, 120);
    Bar->SetBounds(10, 10, 240, 17);
    Bar->LookAndFeel()->SetNativeStyle(false);
    Bar->LookAndFeel()->SetKind(lfStandard);
    Bar->SetScrollParams(0, 100, 50, 10);
    Bar->SetParent(Form.get());
    Form->Show();
    Pump(50);
  }
  TRect Part(TcxScrollBarPart P) { return Bar->Helper()->ViewInfo()->Layout().Part(P); }
  // The bar as the screen shows it.
  TOwned<TcxBitmap32> Grab() {
    TOwned<TcxBitmap32> B(New<TcxBitmap32>(Bar->Width(), Bar->Height(), true));
    const TPoint Origin = Bar->ClientToScreen(TPoint{0, 0});
    HDC Screen = GetDC(nullptr);
    BitBlt(B->Canvas()->Handle(), 0, 0, Bar->Width(), Bar->Height(), Screen, Origin.X, Origin.Y, SRCCOPY);
    ReleaseDC(nullptr, Screen);
    B->MakeOpaque();
    return B;
  }
};

TColor At(TBitmap* B, Integer X, Integer Y) { return TColor(GetPixel(B->Canvas()->Handle(), X, Y) & 0xFFFFFF); }

// The system colours a test changes, put back when it ends.
struct TSysColorsChanged {
  std::vector<int> Elements;
  std::vector<COLORREF> Saved;
  TSysColorsChanged(std::vector<int> AElements, const std::vector<COLORREF>& AValues) : Elements(std::move(AElements)) {
    for (int E : Elements) Saved.push_back(GetSysColor(E));
    SetSysColors(int(Elements.size()), Elements.data(), AValues.data());
  }
  ~TSysColorsChanged() { SetSysColors(int(Elements.size()), Elements.data(), Saved.data()); }
};

// What the painter was handed to draw on.
struct TPaintSeen {
  DWORD Type = 0;
  TSize Size{};
};

class TProbeBar : public TcxScrollBar {
  NV_CLASS(TProbeBar, TcxScrollBar)
 public:
  TPaintSeen* Seen = nullptr;

 protected:
  void DoPaint(TcxCanvas* ACanvas) override {
    Seen->Type = GetObjectType(ACanvas->Handle());
    BITMAP B{};
    GetObjectW(GetCurrentObject(ACanvas->Handle(), OBJ_BITMAP), sizeof(B), &B);
    Seen->Size = TSize{B.bmWidth, B.bmHeight};
    inherited::DoPaint(ACanvas);
  }
};

// A parent that counts its realignments.
class TAligningPanel : public TCustomControl {
  NV_CLASS(TAligningPanel, TCustomControl)
 public:
  Integer Aligns = 0;

 protected:
  void AlignControls(TControl* AControl, TRect& Rect) override {
    ++Aligns;
    inherited::AlignControls(AControl, Rect);
  }
};

}  // namespace

TEST(cxScrollBarControl, PropertiesRoundTripThroughAStoredForm) {
  // Max before Min and a range below zero: the range applies once loaded.
  TOwned<TComponent> Read(ReadComponentText(String(u"object Bar: TcxScrollBar\n"
                                                   u"  Left = 4\n"
                                                   u"  Top = 6\n"
                                                   u"  Width = 17\n"
                                                   u"  Height = 150\n"
                                                   u"  Ctl3D = False\n"
                                                   u"  Kind = sbVertical\n"
                                                   u"  LargeChange = 7\n"
                                                   u"  LookAndFeel.Kind = lfStandard\n"
                                                   u"  LookAndFeel.NativeStyle = False\n"
                                                   u"  Max = -5\n"
                                                   u"  Min = -50\n"
                                                   u"  PageSize = 10\n"
                                                   u"  Position = -20\n"
                                                   u"  SmallChange = 3\n"
                                                   u"  UnlimitedTracking = True\n"
                                                   u"end\n"),
                                            nullptr));
  auto Check = [](TcxScrollBar* B) {
    ASSERT_NE(B, nullptr);
    EXPECT_EQ(B->Kind(), sbVertical);
    EXPECT_EQ(B->LargeChange(), 7);
    EXPECT_EQ(B->SmallChange(), 3);
    EXPECT_EQ(B->Min(), -50);
    EXPECT_EQ(B->Max(), -5);
    EXPECT_EQ(B->PageSize(), 10);
    EXPECT_EQ(B->Position(), -20);
    EXPECT_TRUE(B->UnlimitedTracking());
    EXPECT_FALSE(B->Ctl3D());
    EXPECT_FALSE(B->ParentCtl3D());
    EXPECT_EQ(B->LookAndFeel()->Kind(), lfStandard);
    EXPECT_FALSE(B->LookAndFeel()->NativeStyle());
    // The helper works with the loaded range: a vertical bar of the full height.
    EXPECT_EQ(B->Helper()->BoundsRect(), (TRect{0, 0, 17, 150}));
    EXPECT_EQ(B->Helper()->ViewInfo()->Kind(), sbVertical);
  };
  Check(AsBar(Read.get()));
  const String Text = ComponentToText(Read.get());
  for (const char16_t* Line : {u"Kind = sbVertical", u"Max = -5", u"Min = -50", u"Position = -20", u"PageSize = 10",
                               u"LargeChange = 7", u"SmallChange = 3", u"UnlimitedTracking = True", u"Ctl3D = False",
                               u"LookAndFeel.Kind = lfStandard", u"LookAndFeel.NativeStyle = False"})
    EXPECT_NE(Text.find(Line), String::npos) << Narrow(Line) << "\n" << Narrow(Text);
  TOwned<TComponent> Again(ReadComponentText(Text, nullptr));
  Check(AsBar(Again.get()));

  // Defaults are not written; the events are published.
  TOwned<TcxScrollBar> Plain(New<TcxScrollBar>(static_cast<TComponent*>(nullptr)));
  const String PlainText = ComponentToText(Plain.get());
  for (const char16_t* Name : {u"Kind", u"Max", u"Min", u"Position", u"Ctl3D", u"SmallChange"})
    EXPECT_EQ(PlainText.find(String(u"  ") + Name + u" ="), String::npos) << Narrow(PlainText);
  for (const char16_t* Event : {u"OnChange", u"OnScroll", u"OnMouseEnter", u"OnMouseLeave"})
    EXPECT_NE(TcxScrollBar::StaticClass()->FindProperty(Event), nullptr) << Narrow(Event);

  // A stored range that cannot be: the reader's error, with the bar's message.
  try {
    TOwned<TComponent> Bad(ReadComponentText(
        String(u"object Bar: TcxScrollBar\n  Max = 10\n  Min = 20\nend\n"), nullptr));
    ADD_FAILURE() << "an inverted range was read";
  } catch (const EInvalidOperation& E) {
    EXPECT_EQ(E.Message(), u"Scrollbar property out of range");
  }
}

TEST(cxScrollBarControl, SystemColourChangeRepaintsTheTracksInTheNewColours) {
  nv::test::TForegroundTurn Turn;
  TShownBar F;
  const TRect Page = F.Part(sbpPageDown);
  ASSERT_GT(cxRectWidth(Page), 20);
  // The track is a one-pixel checkerboard of the button face and highlight.
  auto TrackColours = [&](TBitmap* B) {
    std::set<TColor> Seen;
    for (Integer X = Page.Left + 2; X < Page.Right - 2; ++X)
      for (Integer Y = Page.Top + 2; Y < Page.Bottom - 2; ++Y) Seen.insert(At(B, X, Y));
    return Seen;
  };
  EXPECT_EQ(TrackColours(F.Grab().get()),
            (std::set<TColor>{TColor(GetSysColor(COLOR_BTNFACE)), TColor(GetSysColor(COLOR_BTNHIGHLIGHT))}));

  const COLORREF Face = RGB(0x20, 0xA0, 0x40), Highlight = RGB(0xF0, 0x30, 0x90);
  {
    TSysColorsChanged Changed({COLOR_BTNFACE, COLOR_BTNHIGHLIGHT}, {Face, Highlight});
    ASSERT_EQ(GetSysColor(COLOR_BTNFACE), Face);
    Pump(100);
    TOwned<TcxBitmap32> After = F.Grab();
    lfart::SavePng(After.get(), "cxScrollBar-syscolours.png");
    EXPECT_EQ(TrackColours(After.get()), (std::set<TColor>{TColor(Face), TColor(Highlight)}));
    // The same once more through the framework's own notification alone.
    for (bool Pressed : {false, true}) StdScrollBitmaps[Pressed]->Canvas()->FillRect(TRect{0, 0, 8, 8});
    F.Bar->Perform(CM_SYSCOLORCHANGE, 0, 0);
    F.Bar->Repaint();
    Pump(50);
    EXPECT_EQ(TrackColours(F.Grab().get()), (std::set<TColor>{TColor(Face), TColor(Highlight)}));
  }
  Pump(100);
  EXPECT_EQ(TrackColours(F.Grab().get()),
            (std::set<TColor>{TColor(GetSysColor(COLOR_BTNFACE)), TColor(GetSysColor(COLOR_BTNHIGHLIGHT))}));
}

TEST(cxScrollBarControl, ColourRequestAndThemeChangeRebuildTheTracksAndRealignTheParent) {
  TOwned<TForm> Form(New<TForm>(Application));
  TAligningPanel* Panel = New<TAligningPanel>(Form.get());
  Panel->SetParent(Form.get());
  TcxScrollBar* Bar = New<TcxScrollBar>(Form.get());
  Bar->SetParent(Panel);
  Form->HandleNeeded();
  auto Scribble = [] {
    for (bool Pressed : {false, true}) {
      StdScrollBitmaps[Pressed]->Canvas()->Brush()->SetColor(clRed);
      StdScrollBitmaps[Pressed]->Canvas()->FillRect(TRect{0, 0, 8, 8});
    }
  };
  auto Rebuilt = [] {
    return At(StdScrollBitmaps[false], 0, 0) == TColor(GetSysColor(COLOR_BTNFACE)) &&
           At(StdScrollBitmaps[true], 1, 0) == TColor(GetSysColor(COLOR_3DDKSHADOW));
  };
  Scribble();
  Bar->Perform(CN_CTLCOLORSCROLLBAR, 0, 0);
  EXPECT_TRUE(Rebuilt());

  Scribble();
  const Integer Aligns = Panel->Aligns;
  SendMessageW(dxThemeChangedWindowHandle(), WM_THEMECHANGED, 0, 0);
  EXPECT_TRUE(Rebuilt());
  EXPECT_GT(Panel->Aligns, Aligns);
}

TEST(cxScrollBarControl, ASkinTurnsCtl3DOffAndGivesItBackAfterwards) {
  lftest::TRegisteredPainters Painters;
  Painters.Add(u"TestBarSkin", lfsSkin);
  TOwned<TcxScrollBar> Bar(New<TcxScrollBar>(static_cast<TComponent*>(nullptr)));
  ASSERT_TRUE(Bar->Ctl3D());
  Bar->LookAndFeel()->SetNativeStyle(false);
  Bar->LookAndFeel()->SetSkinName(u"TestBarSkin");
  ASSERT_NE(Bar->LookAndFeel()->SkinPainter(), nullptr);
  EXPECT_FALSE(Bar->Ctl3D());
  EXPECT_TRUE(Bar->RealCtl3D());
  Bar->LookAndFeel()->SetSkinName(u"");
  EXPECT_TRUE(Bar->Ctl3D());
  // What the user sets is what comes back after a skin.
  Bar->SetCtl3D(false);
  Bar->LookAndFeel()->SetSkinName(u"TestBarSkin");
  Bar->LookAndFeel()->SetSkinName(u"");
  EXPECT_FALSE(Bar->Ctl3D());
  // A Ctl3D set under a skin waits for the skin to go.
  Bar->LookAndFeel()->SetSkinName(u"TestBarSkin");
  Bar->SetCtl3D(true);
  EXPECT_FALSE(Bar->Ctl3D());
  Bar->LookAndFeel()->SetSkinName(u"");
  EXPECT_TRUE(Bar->Ctl3D());
}

TEST(cxScrollBarControl, StylePaintingChangesAndHiding) {
  TShownBar F;
  EXPECT_TRUE(F.Bar->ControlStyle() ==
              (TControlStyle{csCaptureMouse, csFramed, csOpaque}));
  // A change of the position tells the framework (CM_CHANGED with the bar)
  // before the bar's own event.
  std::vector<String> Heard;
  TWndMethod Old = F.Bar->WindowProc;
  F.Bar->WindowProc = TWndMethod::Bind([&](TMessage& M) {
    if (M.Msg == CM_CHANGED && M.LParam == LPARAM(static_cast<TControl*>(F.Bar))) Heard.push_back(u"CM_CHANGED");
    Old(M);
  });
  F.Bar->OnChange = TNotifyEvent::Bind([&](TObject*) { Heard.push_back(u"OnChange"); });
  F.Bar->SetPosition(60);
  EXPECT_EQ(Heard, (std::vector<String>{u"CM_CHANGED", u"OnChange"}));
  F.Bar->WindowProc = Old;

  // Painted off-screen: the painter draws into a memory bitmap of the bar's size.
  TPaintSeen Seen;
  TProbeBar* Probe = New<TProbeBar>(F.Form.get());
  Probe->Seen = &Seen;
  Probe->SetBounds(10, 50, 200, 17);
  Probe->SetParent(F.Form.get());
  Probe->Repaint();
  EXPECT_EQ(Seen.Type, DWORD(OBJ_MEMDC));
  EXPECT_EQ(Seen.Size, (TSize{200, 17}));

  // Hiding the bar in the middle of a thumb drag ends the drag where it is.
  const TRect T = F.Part(sbpThumbnail);
  F.Bar->Helper()->MouseDown(mbLeft, {}, T.Left + 2, 8);
  F.Bar->Helper()->MouseMove({}, T.Left + 40, 8);
  ASSERT_EQ(F.Bar->Helper()->ViewInfo()->PressedPart(), sbpThumbnail);
  const Integer Dragged = F.Bar->Position();
  std::vector<TScrollCode> Codes;
  F.Bar->OnScroll = TScrollEvent::Bind([&](TObject*, TScrollCode C, Integer&) { Codes.push_back(C); });
  F.Bar->SetVisible(false);
  EXPECT_EQ(F.Bar->Helper()->ViewInfo()->PressedPart(), sbpNone);
  EXPECT_EQ(Codes.back(), scEndScroll);
  EXPECT_EQ(F.Bar->Position(), Dragged);
  EXPECT_FALSE(F.Bar->Helper()->Visible());
  F.Bar->SetVisible(true);
  EXPECT_TRUE(F.Bar->Helper()->Visible());
  // Disabling goes to the helper whichever way Enabled changes.
  F.Bar->SetEnabled(false);
  EXPECT_FALSE(F.Bar->Helper()->Enabled());
  EXPECT_EQ(F.Part(sbpThumbnail), TRect{});
}

// The label under Wine: the installer's labels read from a form
// description, caption and edit value, fonts that cannot turn, auto size and
// the line, the accelerator, a transparent label over a patterned parent,
// an opaque label on a wizard page, and its pixels in the standard look and
// in "Black".
#include "LabelTestSupport.h"
#include "WizardTestSupport.h"
#include "cxExtEditConsts.h"

#include <algorithm>
#include <cstdlib>
#include <map>

using namespace lbltest;

namespace {

class TLabelForm : public TForm {
  NV_CLASS(TLabelForm, TForm)
};

class TTestPage : public TCustomControl {
  NV_CLASS(TTestPage, TCustomControl)
};

// The installer's labels as its form description sets them, on plain
// containers standing in for the wizard's pages.
const char* const InstallerLabels =
    "object LabelForm: TLabelForm\n"
    "  Left = 0\n  Top = 0\n  Width = 560\n  Height = 320\n"
    "  Font.Name = 'Tahoma'\n  Font.Height = -11\n"
    "  object FolderPage: TTestPage\n"
    "    Left = 0\n    Top = 0\n    Width = 520\n    Height = 100\n"
    "    object cxLabel1: TcxLabel\n"
    "      Left = 16\n      Top = 13\n"
    "      Caption = 'Kurulum Yolu : '\n"
    "    end\n"
    "  end\n"
    "  object CopyingPage: TTestPage\n"
    "    Left = 0\n    Top = 100\n    Width = 520\n    Height = 120\n"
    "    object cxLabel2: TcxLabel\n"
    "      Left = 3\n      Top = 64\n"
    "      Caption = #304#351'lenen'\n"
    "      Transparent = True\n"
    "    end\n"
    "    object cxLabel3: TcxLabel\n"
    "      Left = 3\n      Top = 89\n"
    "      Caption = 'Tamamlanan'\n"
    "      Transparent = True\n"
    "    end\n"
    "    object cxLabel4: TcxLabel\n"
    "      Left = 3\n      Top = 36\n"
    "      Transparent = True\n"
    "    end\n"
    "  end\n"
    "  object ResultPage: TTestPage\n"
    "    Left = 0\n    Top = 220\n    Width = 520\n    Height = 80\n"
    "    object cxLabel_TamamlanmaDurumu: TcxLabel\n"
    "      Left = 71\n      Top = 26\n"
    "      Caption = 'Kurulum Ba'#351'ar'#305'yla Tamamland'#305\n"
    "      Transparent = True\n"
    "    end\n"
    "  end\n"
    "end\n";

class cxLabel : public LabelTest {
 protected:
  TOwned<TLabelForm> LoadInstallerLabels() {
    RegisterClasses({TTestPage::StaticClass()});
    Descriptions()[u"TLABELFORM"] = InstallerLabels;
    TLabelForm* Raw = nullptr;
    Application->CreateForm(ClassOf<TLabelForm>(), Raw);
    return TOwned<TLabelForm>(Raw);
  }
  static TcxLabel* Find(TForm* AForm, const String& AName) {
    return dynamic_cast<TcxLabel*>(AForm->FindComponent(AName));
  }
  // The auto-size width of a caption in the label's font.
  static Integer TextWidth(TcxLabel* L, const String& S) {
    return cxTextWidth(L->ActiveStyle()->VisibleFont(), S);
  }
  // The width inside the label's (transparent) border.
  static Integer ClientWidth(TcxLabel* L) { return cxRectWidth(L->ViewInfo()->ClientRect); }
  // A font GDI draws from a bitmap, not an outline; empty when none is here.
  static String RasterFontName() {
    TOwned<TcxBitmap32> B = gxtest::Surface(4, 4);
    TOwned<TFont> F(New<TFont>());
    for (const char16_t* Name : {u"Courier", u"MS Serif", u"MS Sans Serif", u"Small Fonts", u"Modern", u"Roman", u"Script", u"Terminal", u"System"}) {
      F->SetName(Name);
      if (!AdjustCanvasFont(B->Canvas(), F.get(), 0)) return Name;
    }
    return String();
  }
};

TEST_F(cxLabel, InstallerLabelsReadFromTheFormDescription) {
  TOwned<TLabelForm> Form = LoadInstallerLabels();
  struct TCase {
    const char16_t* Name;
    const char16_t* Caption;
    Integer Left, Top;
    bool Transparent;
  };
  const TCase Cases[] = {
      {u"cxLabel1", u"Kurulum Yolu : ", 16, 13, false},
      {u"cxLabel2", u"\u0130\u015Flenen", 3, 64, true},
      {u"cxLabel3", u"Tamamlanan", 3, 89, true},
      {u"cxLabel4", u"", 3, 36, true},
      {u"cxLabel_TamamlanmaDurumu", u"Kurulum Ba\u015Far\u0131yla Tamamland\u0131", 71, 26, true},
  };
  Form->Show();
  Settle();
  for (const TCase& C : Cases) {
    SCOPED_TRACE(UTF8Encode(C.Name));
    TcxLabel* L = Find(Form.get(), C.Name);
    ASSERT_NE(L, nullptr);
    EXPECT_EQ(L->Caption(), C.Caption);
    EXPECT_EQ(VarToStr(L->EditValue()), C.Caption);
    EXPECT_EQ(L->Left(), C.Left);
    EXPECT_EQ(L->Top(), C.Top);
    EXPECT_EQ(L->Transparent(), C.Transparent);
    EXPECT_TRUE(L->AutoSize());
    EXPECT_EQ(L->Properties()->Angle(), 0);
    EXPECT_EQ(L->Properties()->LabelEffect(), cxleNormal);
    EXPECT_EQ(L->ViewInfo()->Text, C.Caption);
    // Auto size fits the caption in the form's font; an empty one a space.
    EXPECT_EQ(L->ActiveStyle()->VisibleFont()->Name(), u"Tahoma");
    const String Measured = C.Caption[0] ? String(C.Caption) : String(u" ");
    EXPECT_EQ(ClientWidth(L), TextWidth(L, Measured));
  }
  // The running caption of the copying page follows each entry's name.
  TcxLabel* Entry = Find(Form.get(), u"cxLabel4");
  Entry->SetCaption(u"RavuzaZO\\RAVUZAZO.exe");
  EXPECT_EQ(VarToStr(Entry->EditValue()), u"RavuzaZO\\RAVUZAZO.exe");
  EXPECT_EQ(ClientWidth(Entry), TextWidth(Entry, u"RavuzaZO\\RAVUZAZO.exe"));
}

// A label that counts how often it works out its view.
class TCountingLabel : public TcxLabel {
  NV_CLASS(TCountingLabel, TcxLabel)
 public:
  static inline Integer Calculations = 0;
  void CalculateViewInfo(TcxCustomEditViewInfo* AViewInfo, const TPoint& P, TcxMouseButton Button, TShiftState Shift,
                         bool AIsMouseEvent) override {
    ++Calculations;
    inherited::CalculateViewInfo(AViewInfo, P, Button, Shift, AIsMouseEvent);
  }
  using TcxLabel::CalculateViewInfo;
};

// Loading asks for a refresh for the value, the properties and the style,
// each of which worked the view out twice. Now the label works it out for
// its size (the anchors are taken from that), for the size it took, and
// once for the rest; an auto-size label aligned right keeps the left it
// was read with, as it did when each request was served at once.
TEST_F(cxLabel, LoadingWorksOutTheViewOnceAfterSizing) {
  RegisterClasses({TTestPage::StaticClass(), TCountingLabel::StaticClass()});
  Descriptions()[u"TLABELFORM"] =
      "object LabelForm: TLabelForm\n"
      "  Left = 0\n  Top = 0\n  Width = 300\n  Height = 100\n"
      "  Font.Name = 'Tahoma'\n  Font.Height = -11\n"
      "  object Page: TTestPage\n"
      "    Left = 0\n    Top = 0\n    Width = 300\n    Height = 100\n"
      "    object Plain: TCountingLabel\n"
      "      Left = 16\n      Top = 13\n"
      "      Caption = 'Kurulum Yolu : '\n"
      "    end\n"
      "    object Right: TCountingLabel\n"
      "      Left = 40\n      Top = 40\n"
      "      Caption = 'Tamamlanan'\n"
      "      Properties.Alignment.Horz = taRightJustify\n"
      "      Transparent = True\n"
      "    end\n"
      "  end\n"
      "end\n";
  TCountingLabel::Calculations = 0;
  TLabelForm* Raw = nullptr;
  Application->CreateForm(ClassOf<TLabelForm>(), Raw);
  TOwned<TLabelForm> Form(Raw);
  EXPECT_LE(TCountingLabel::Calculations, 2 * 3);
  auto* Right = dynamic_cast<TcxLabel*>(Form->FindComponent(u"Right"));
  ASSERT_NE(Right, nullptr);
  EXPECT_EQ(Right->Left(), 40);
  EXPECT_EQ(ClientWidth(Right), TextWidth(Right, u"Tamamlanan"));
  // Later changes are served at once, keeping the right edge.
  const Integer Loaded = TCountingLabel::Calculations, RightEdge = Right->Left() + Right->Width();
  Right->SetCaption(u"Kurulum");
  EXPECT_GT(TCountingLabel::Calculations, Loaded);
  EXPECT_EQ(ClientWidth(Right), TextWidth(Right, u"Kurulum"));
  EXPECT_EQ(Right->Left() + Right->Width(), RightEdge);
}

// A word-wrapped label that counts how often its caption is really laid
// out (the measures it could not answer from the ones it keeps).
class TMeasuringLabel : public TcxLabel {
  NV_CLASS(TMeasuringLabel, TcxLabel)
 public:
  Integer Measures = 0;
  Integer Calculations = 0;
  void CalculateViewInfo(TcxCustomEditViewInfo* AViewInfo, const TPoint& P, TcxMouseButton Button, TShiftState Shift,
                         bool AIsMouseEvent) override {
    ++Calculations;
    inherited::CalculateViewInfo(AViewInfo, P, Button, Shift, AIsMouseEvent);
  }
  using TcxLabel::CalculateViewInfo;

 protected:
  void DoMeasureText(TcxCanvas* ACanvas, const String& AText, TRect& R, Integer AFlags) override {
    ++Measures;
    inherited::DoMeasureText(ACanvas, AText, R, AFlags);
  }
};

// Words of 1 to 9 letters, with an accelerator now and then.
String Words(Integer ALength, Integer ASeed) {
  String S;
  for (Integer I = 0; Integer(S.size()) < ALength; ++I) {
    const Integer Len = 1 + (I * 7 + ASeed) % 9;
    for (Integer K = 0; K < Len; ++K) S += char16_t(u'a' + (I * 5 + K * 3 + ASeed) % 26);
    S += I % 37 == 5 ? u" &x " : u" ";
  }
  S.resize(size_t(ALength));
  return S;
}

// A long caption given to an auto-sized, word-wrapped label is laid out a
// few times for the change, whatever its length: the view is worked out
// once, at the size the label takes for it, and a measure asked for again
// is answered from the last ones. The label sizes and draws as one made
// with its caption and font from the start, also after a change of font,
// of width or of the caption to another of the same length.
TEST_F(cxLabel, LongCaptionIsLaidOutAFewTimesPerChange) {
  const auto Make = [&](const String& ACaption, Integer AFontHeight) {
    auto* L = New<TMeasuringLabel>(F.get());
    L->SetParent(F.get());
    L->Style()->Font()->SetName(u"Liberation Sans");
    L->Style()->Font()->SetHeight(AFontHeight);
    L->Properties()->SetWordWrap(true);
    L->SetCaption(ACaption);
    return L;
  };
  const auto ExpectSame = [&](TcxLabel* A, TcxLabel* B, const char* AWhat) {
    EXPECT_EQ(A->Width(), B->Width()) << AWhat;
    EXPECT_EQ(A->Height(), B->Height()) << AWhat;
    EXPECT_EQ(A->ViewInfo()->FLabelTextRect, B->ViewInfo()->FLabelTextRect) << AWhat;
    auto PA = Render(A), PB = Render(B);
    Integer Differ = 0;
    for (Integer Y = 0; Y < std::min(PA->Height(), 300); ++Y)
      for (Integer X = 0; X < PA->Width(); ++X) Differ += PixelAt(PA.get(), X, Y) != PixelAt(PB.get(), X, Y);
    EXPECT_EQ(Differ, 0) << AWhat;
  };
  auto* L = Make(u"short", -12);
  for (const Integer Length : {400, 4000}) {
    const String Caption = Words(Length, Length);
    L->Measures = L->Calculations = 0;
    L->SetCaption(Caption);
    // The auto size at the old and at the new width, then the width and the
    // height of the text rectangle.
    EXPECT_LE(L->Measures, 4) << Length;
    EXPECT_EQ(L->Calculations, 1) << Length;
    EXPECT_GT(L->Height(), 40) << Length;
    ExpectSame(L, Make(Caption, -12), "caption");
  }
  const Integer Before = L->Height();
  L->Measures = 0;
  L->Style()->Font()->SetHeight(-16);
  EXPECT_GT(L->Measures, 0);
  EXPECT_GT(L->Height(), Before);
  ExpectSame(L, Make(L->Caption(), -16), "font");
  // Another caption of the same length, and the same again.
  const String Other = Words(4000, 1);
  ASSERT_EQ(Other.size(), L->Caption().size());
  L->SetCaption(Other);
  ExpectSame(L, Make(Other, -16), "same length");
  L->Measures = 0;
  L->SetCaption(Other);
  EXPECT_EQ(L->Measures, 0);
  // Narrower without auto size: laid out again for the new width.
  L->SetAutoSize(false);
  L->SetWidth(L->Width() / 2);
  L->SetHeight(4000);
  auto* Fresh = Make(Other, -16);
  Fresh->SetAutoSize(false);
  Fresh->SetBounds(Fresh->Left(), Fresh->Top(), L->Width(), 4000);
  ExpectSame(L, Fresh, "width");
  // Its top, where the lines can be read.
  auto All = Render(L);
  auto Top = gxtest::Surface(All->Width(), 160);
  BitBlt(Top->Canvas()->Handle(), 0, 0, All->Width(), 160, All->Canvas()->Handle(), 0, 0, SRCCOPY);
  pngart::SavePng(Top.get(), "label-long-caption.png", "controls");
}

TEST_F(cxLabel, RegisteredForEditRepositoriesByName) {
  TcxRegisteredClasses* R = GetRegisteredEditProperties();
  ASSERT_GE(R->GetIndexByClass(TcxLabelProperties::StaticClass()), 0);
  EXPECT_EQ(R->GetDescriptionByClass(TcxLabelProperties::StaticClass()), u"Label");
  EXPECT_EQ(R->GetHintByClass(TcxLabelProperties::StaticClass()), u"Represents a Label");
  EXPECT_EQ(GetClass(u"TcxLabel"), TcxLabel::StaticClass());
  // The entry takes the text in force when the module starts: a translation counts.
  cxSetResourceString(&scxSEditRepositoryLabelItem, u"Etiket|Bir etiket");
  TFinally Restore([] {
    DestroyResStringLists();
    cxLabelModule.Finalization();
    cxLabelModule.Initialization();
  });
  cxLabelModule.Finalization();
  cxLabelModule.Initialization();
  EXPECT_EQ(R->GetDescriptionByClass(TcxLabelProperties::StaticClass()), u"Etiket");
  EXPECT_EQ(R->GetHintByClass(TcxLabelProperties::StaticClass()), u"Bir etiket");
}

// A label takes its parent's colour by default: also when disabled and
// after its style is reset.
TEST_F(cxLabel, ParentColorIsTheDefault) {
  F->SetColor(clYellow);
  TcxLabel* L = AddLabel(F.get(), 10, 10, u"Renk");
  EXPECT_TRUE(L->ParentColor());
  EXPECT_EQ(L->Style()->Color(), clYellow);
  L->SetEnabled(false);
  EXPECT_EQ(L->StyleDisabled()->Color(), clYellow);
  L->SetEnabled(true);
  L->SetParentColor(false);
  L->Style()->RestoreDefaults();
  EXPECT_TRUE(L->ParentColor());
}

TEST_F(cxLabel, CaptionAndEditValueFollowEachOtherOnce) {
  TcxLabel* L = AddLabel(F.get(), 10, 10, u"First");
  Integer EditValueChanges = 0, Changes = 0, CaptionChanges = 0;
  L->Properties()->OnEditValueChanged = TNotifyEvent::Bind([&](TObject*) { ++EditValueChanges; });
  L->Properties()->OnChange = TNotifyEvent::Bind([&](TObject*) { ++Changes; });
  L->OnResize = TNotifyEvent::Bind([&](TObject*) { ++CaptionChanges; });
  L->SetCaption(u"Second");
  EXPECT_EQ(VarToStr(L->EditValue()), u"Second");
  EXPECT_EQ(EditValueChanges, 1);
  L->SetEditValueProp(Variant(String(u"Third")));
  EXPECT_EQ(L->Caption(), u"Third");
  EXPECT_EQ(L->ViewInfo()->Text, u"Third");
  EXPECT_EQ(EditValueChanges, 2);
  // Null clears the caption.
  L->SetEditValueProp(Null());
  EXPECT_EQ(L->Caption(), u"");
  EXPECT_EQ(EditValueChanges, 3);
}

TEST_F(cxLabel, NonTrueTypeFontsIgnoreTheAngleAndKeepTheirAccelerator) {
  const String RasterName = RasterFontName();
  if (RasterName.empty()) GTEST_SKIP() << "no raster font here";
  TOwned<TFont> Raster(New<TFont>());
  Raster->SetName(RasterName);
  TOwned<TFont> TrueType(New<TFont>());
  TrueType->SetName(u"Tahoma");
  TrueType->SetHeight(-13);
  TOwned<TcxBitmap32> B = gxtest::Surface(10, 10);
  EXPECT_FALSE(AdjustCanvasFont(B->Canvas(), Raster.get(), 90));
  EXPECT_EQ(B->Canvas()->Font()->Orientation(), 0);
  EXPECT_TRUE(AdjustCanvasFont(B->Canvas(), TrueType.get(), 450));

  TcxLabel* Turned = AddLabel(F.get(), 10, 10, u"&Wide caption");
  Turned->Style()->Font()->Assign(TrueType.get());
  Turned->Properties()->SetAngle(90);
  TcxLabel* Flat = AddLabel(F.get(), 10, 100, u"&Wide caption");
  Flat->Style()->Font()->Assign(Raster.get());
  Flat->Properties()->SetAngle(90);
  Settle();
  // Turned: taller than wide. The raster font stays flat, and its '&' marks
  // the accelerator instead of showing.
  EXPECT_GT(Turned->Height(), Turned->Width());
  EXPECT_GT(Flat->Width(), Flat->Height());
  EXPECT_EQ(ClientWidth(Flat), cxTextWidth(Flat->ActiveStyle()->VisibleFont(), u"Wide caption"));
  // -90 lays out like 270, 450 like 90.
  Turned->Properties()->SetAngle(450);
  const TSize At450{Turned->Width(), Turned->Height()};
  Turned->Properties()->SetAngle(90);
  EXPECT_EQ(At450, (TSize{Turned->Width(), Turned->Height()}));
}

TEST_F(cxLabel, AutoSizeAndTheLineExcludeEachOther) {
  TcxLabel* L = AddLabel(F.get(), 10, 10, u"Line");
  ASSERT_TRUE(L->AutoSize());
  L->Properties()->LineOptions()->SetVisible(true);
  EXPECT_FALSE(L->AutoSize());
  L->SetAutoSize(true);
  EXPECT_FALSE(L->Properties()->LineOptions()->Visible());
  // An empty caption measures one space.
  L->SetCaption(u"");
  EXPECT_EQ(ClientWidth(L), TextWidth(L, u" "));
  EXPECT_GT(L->Height(), 0);
}

TEST_F(cxLabel, AcceleratorFocusesTheFocusControlOnlyWhenShownAndEnabled) {
  auto* Edit = New<TEdit>(F.get());
  Edit->SetParent(F.get());
  Edit->SetBounds(100, 10, 100, 24);
  auto* Other = New<TEdit>(F.get());
  Other->SetParent(F.get());
  Other->SetBounds(100, 50, 100, 24);
  TcxLabel* L = AddLabel(F.get(), 10, 10, u"&Kurulum");
  L->SetFocusControl(Edit);
  L->SetFocusControl(L);  // itself: ignored
  EXPECT_EQ(L->FocusControl(), Edit);
  struct TCase {
    bool ShowAccel, Enabled, Focuses;
  };
  for (const TCase& C : {TCase{true, true, true}, TCase{false, true, false}, TCase{true, false, false}}) {
    Other->SetFocus();
    Settle();
    L->Properties()->SetShowAccelChar(C.ShowAccel);
    L->SetEnabled(C.Enabled);
    const LRESULT R = L->Perform(CM_DIALOGCHAR, WPARAM(u'k'), 0);
    Settle();
    EXPECT_EQ(R != 0, C.Focuses);
    EXPECT_EQ(Edit->Focused(), C.Focuses);
  }
  // A freed focus control is forgotten.
  L->SetEnabled(true);
  L->Properties()->SetShowAccelChar(true);
  Edit->Free();
  EXPECT_EQ(L->FocusControl(), nullptr);
  EXPECT_EQ(L->Perform(CM_DIALOGCHAR, WPARAM(u'k'), 0), 0);
}

// A transparent label over a patterned parent: outside its ink the parent
// shows; caption changes repaint only the label and leak nothing.
TEST_F(cxLabel, TransparentLabelShowsItsParentAndRepaintsOnlyItself) {
  auto* Parent = New<TPatternPanel>(F.get());
  Parent->SetParent(F.get());
  Parent->SetBounds(10, 10, 300, 80);
  auto* Sibling = New<TPatternPanel>(F.get());
  Sibling->SetParent(Parent);
  Sibling->SetBounds(200, 10, 60, 40);
  TcxLabel* L = AddLabel(Parent, 20, 20, u"\u0130\u015Flenen");
  L->SetTransparent(true);
  SetWindowPos(F->Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  F->Repaint();
  Settle();
  auto CheckBackground = [&](const char* AWhen) {
    SCOPED_TRACE(AWhen);
    TOwned<TcxBitmap32> Shot = Grab(L);
    const TRect Ink = L->ViewInfo()->FLabelTextRect;
    Integer Parents = 0, Others = 0;
    for (Integer Y = 0; Y < L->Height(); ++Y)
      for (Integer X = 0; X < L->Width(); ++X) {
        const bool InText = PtInRect(Ink, TPoint{X, Y});
        const bool IsParent = PixelAt(Shot.get(), X, Y) == PatternAt(L->Left() + X, L->Top() + Y);
        if (!InText) (IsParent ? Parents : Others) += 1;
      }
    EXPECT_EQ(Others, 0);
    // The text's rectangle holds ink that is not the pattern.
    Integer Ink2 = 0;
    for (Integer Y = Ink.Top; Y < Ink.Bottom; ++Y)
      for (Integer X = Ink.Left; X < Ink.Right; ++X)
        Ink2 += PixelAt(Shot.get(), X, Y) != PatternAt(L->Left() + X, L->Top() + Y);
    EXPECT_GT(Ink2, 10);
  };
  L->SetAutoSize(false);
  L->SetBounds(20, 20, 150, 30);
  Settle();
  F->Repaint();
  Settle();
  CheckBackground("first paint");

  // The parent paints into the label's background (counted too) but is
  // never invalidated: its other child is left alone.
  const Integer SiblingPaints = Sibling->Paints;
  TOwned<TcxBitmap32> SiblingBefore = Grab(Sibling);
  const int Gdi = nv::test::GdiObjectCount();
  for (Integer I = 0; I < 200; ++I) {
    L->SetCaption(u"Entry " + IntToStr(I));
    if (I % 20 == 0) Settle();
  }
  L->SetCaption(u"Tamamlanan");
  Settle();
  EXPECT_EQ(Sibling->Paints, SiblingPaints);
  // One paint of the parent per caption: the label's own background, no
  // erase of the same pixels before it.
  const Integer ParentPaints = Parent->Paints;
  L->SetCaption(u"Bir sonraki");
  Settle();
  EXPECT_EQ(Parent->Paints, ParentPaints + 1);
  TOwned<TcxBitmap32> SiblingAfter = Grab(Sibling);
  for (Integer Y = 0; Y < 40; ++Y)
    for (Integer X = 0; X < 60; ++X)
      ASSERT_EQ(PixelAt(SiblingAfter.get(), X, Y), PixelAt(SiblingBefore.get(), X, Y)) << X << "," << Y;
  EXPECT_LE(nv::test::GdiObjectCount(), Gdi + 2);
  CheckBackground("after 200 captions");
}

// A label with an effect draws through its cache: kept while nothing
// changes, dirty after a new background colour, a calculation, or a move of
// a transparent label.
TEST_F(cxLabel, EffectLabelsDrawThroughTheirCache) {
  TcxLabel* L = AddLabel(F.get(), 10, 10, u"Cache");
  L->Properties()->SetLabelEffect(cxleExtrude);
  L->Properties()->SetDepth(3);
  Settle();
  TcxCustomLabelViewInfo* V = L->ViewInfo();
  ASSERT_TRUE(V->HasEffect());
  TOwned<TcxBitmap32> First = Render(L);
  EXPECT_FALSE(V->IsDrawBitmapDirty());
  TOwned<TcxBitmap32> Second = Render(L);
  EXPECT_EQ(gxtest::CountNot(Second.get(), TRect{0, 0, L->Width(), L->Height()}, TColor(0xFF00FF)),
            gxtest::CountNot(First.get(), TRect{0, 0, L->Width(), L->Height()}, TColor(0xFF00FF)));
  V->SetBackgroundColor(clRed);
  EXPECT_TRUE(V->IsDrawBitmapDirty());
  Render(L);
  V->Offset(1, 0);
  EXPECT_FALSE(V->IsDrawBitmapDirty());
  V->Transparent = true;
  V->Offset(-1, 0);
  EXPECT_TRUE(V->IsDrawBitmapDirty());
  // Drawn partly hidden, the cache stays dirty.
  V->Transparent = false;
  TOwned<TcxBitmap32> Clipped = gxtest::Surface(L->Width(), L->Height(), TColor(0xFF00FF));
  Clipped->cxCanvas()->IntersectClipRect(TRect{0, 0, 2, 2});
  V->Paint(Clipped->cxCanvas());
  EXPECT_TRUE(V->IsDrawBitmapDirty());
}

// Brightness on 0..255, enough to tell text that reads from text that does not.
Integer LabelLuma(TColor C) {
  const Cardinal V = Cardinal(ColorToRGB(C));
  return Integer((299 * (V & 0xFF) + 587 * ((V >> 8) & 0xFF) + 114 * ((V >> 16) & 0xFF)) / 1000);
}

// An opaque label on a wizard page (the installer's "Kurulum Yolu : ")
// fills its box with the colour the page paints, under any look and feel
// and view style, on a page that was there before the change and on one
// added after it, and its text stands out from that colour.
TEST(cxLabelOnWizardPage, FillsWithThePagesColourAndStaysReadable) {
  struct TCase {
    const char16_t* Skin;
    TdxWizardControlViewStyle Style;
    const char* Name;
  };
  const TCase Cases[] = {
      {u"Black", wcvsWizard97, "black"},
      {u"Caramel", wcvsWizard97, "caramel"},
      {u"", wcvsWizard97, "standard"},
      {u"", wcvsAero, "standard-aero"},
      {u"Black", wcvsAero, "black-aero"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    // The form is made in the standard look; the skin and the style come after.
    wztest::TRootSkin Standard(u"");
    wztest::TInstallerForm F;
    wztest::TRootSkin Skin(C.Skin);
    F.W->SetViewStyle(C.Style);
    TdxWizardControlPage* Added = F.W->AddPage();
    for (TdxWizardControlPage* Page : {F.P[0], Added}) {
      SCOPED_TRACE(Page == Added ? "added page" : "first page");
      auto* L = New<TcxLabel>(F.Form.get());
      L->SetParent(Page);
      L->SetBounds(16, 40, 0, 0);
      L->SetCaption(u"Kurulum Yolu : ");
      F.W->SetActivePage(Page);
      F.Form->Update();
      TOwned<TcxBitmap32> B = wztest::PaintControl(Page);
      B->MakeOpaque();
      pngart::SavePng(B.get(), (std::string("label-on-page-") + C.Name + (Page == Added ? "-added" : "") + ".png").c_str(),
                      "controls");
      // The box's fill is its commonest pixel: the page's colour, as the
      // page shows left of, right of and above the box.
      const TRect Box = L->BoundsRect();
      std::map<TColor, Integer> Counts;
      for (Integer Y = Box.Top; Y < Box.Bottom; ++Y)
        for (Integer X = Box.Left; X < Box.Right; ++X) ++Counts[PixelAt(B.get(), X, Y)];
      const TColor Fill =
          std::max_element(Counts.begin(), Counts.end(), [](auto& A, auto& Z) { return A.second < Z.second; })->first;
      const Integer MidY = (Box.Top + Box.Bottom) / 2;
      EXPECT_EQ(PixelAt(B.get(), Box.Left - 4, MidY), Fill);
      EXPECT_EQ(PixelAt(B.get(), Box.Right + 4, MidY), Fill);
      EXPECT_EQ(PixelAt(B.get(), (Box.Left + Box.Right) / 2, Box.Top - 4), Fill);
      // The ink in the text's rectangle stands out from the fill.
      const TRect Text = cxRectOffset(L->ViewInfo()->FLabelTextRect, Box.Left, Box.Top);
      Integer Ink = 0, Contrast = 0;
      for (Integer Y = Text.Top; Y < Text.Bottom; ++Y)
        for (Integer X = Text.Left; X < Text.Right; ++X)
          if (const TColor P = PixelAt(B.get(), X, Y); P != Fill) {
            ++Ink;
            Contrast = std::max(Contrast, std::abs(LabelLuma(P) - LabelLuma(Fill)));
          }
      EXPECT_GT(Ink, 20);
      EXPECT_GE(Contrast, 100);
    }
  }
}

class cxLabelPaint : public cxLabel, public ::testing::WithParamInterface<const char16_t*> {
 protected:
  TcxLabel* Add(const String& ACaption) {
    TcxLabel* L = AddLabel(F.get(), 10, 10, ACaption);
    L->Style()->LookAndFeel()->SetNativeStyle(false);
    L->Style()->LookAndFeel()->SetKind(lfStandard);
    if (GetParam()[0]) L->Style()->LookAndFeel()->SetSkinName(GetParam());
    L->Style()->Font()->SetName(u"Tahoma");
    L->Style()->Font()->SetHeight(-13);
    L->Style()->SetTextColor(clBlack);
    L->Style()->SetColor(clWhite);
    L->SetAutoSize(false);
    L->SetBounds(10, 10, 160, 160);
    Settle();
    return L;
  }
  static TRect InkOf(TBitmap* B, TColor C) {
    TRect R{B->Width(), B->Height(), 0, 0};
    for (Integer Y = 0; Y < B->Height(); ++Y)
      for (Integer X = 0; X < B->Width(); ++X)
        if (PixelAt(B, X, Y) == C) R = TRect{std::min(R.Left, X), std::min(R.Top, Y), std::max(R.Right, X + 1),
                                             std::max(R.Bottom, Y + 1)};
    return cxRectIsEmpty(R) ? TRect{} : R;
  }
};

TEST_P(cxLabelPaint, CaptionsAtZeroAndNinetyDegreesStayInTheirRectangles) {
  TcxLabel* L = Add(u"Kurulum");
  for (Integer Angle : {0, 90}) {
    SCOPED_TRACE(Angle);
    L->Properties()->SetAngle(Angle);
    Settle();
    TOwned<TcxBitmap32> B = Render(L);
    const TRect C = L->ViewInfo()->ClientRect;
    const TColor Back = PixelAt(B.get(), C.Right - 1, C.Bottom - 1);
    TRect Ink{C.Right, C.Bottom, C.Left, C.Top};
    for (Integer Y = C.Top; Y < C.Bottom; ++Y)
      for (Integer X = C.Left; X < C.Right; ++X)
        if (PixelAt(B.get(), X, Y) != Back)
          Ink = TRect{std::min(Ink.Left, X), std::min(Ink.Top, Y), std::max(Ink.Right, X + 1), std::max(Ink.Bottom, Y + 1)};
    const TRect Text = L->ViewInfo()->FLabelTextRect;
    ASSERT_FALSE(cxRectIsEmpty(Ink));
    EXPECT_TRUE(Ink.Left >= Text.Left && Ink.Top >= Text.Top && Ink.Right <= Text.Right && Ink.Bottom <= Text.Bottom) << Ink.Left << "," << Ink.Top << "," << Ink.Right << "," << Ink.Bottom;
    if (Angle == 0)
      EXPECT_GT(cxRectWidth(Ink), cxRectHeight(Ink));
    else
      EXPECT_GT(cxRectHeight(Ink), cxRectWidth(Ink));
  }
}

TEST_P(cxLabelPaint, RaisedCopyAndCoolShadow) {
  TcxLabel* L = Add(u"Depth");
  // Raised at 10 points: the highlight copy, then the caption one pixel on.
  L->Style()->Font()->SetSize(10);
  L->Style()->SetColor(clBtnFace);
  L->Properties()->SetLabelStyle(cxlsRaised);
  Settle();
  TOwned<TcxBitmap32> Raised = Render(L);
  const TRect Light = InkOf(Raised.get(), ColorToRGB(clBtnHighlight));
  const TRect Dark = InkOf(Raised.get(), clBlack);
  ASSERT_FALSE(cxRectIsEmpty(Light));
  EXPECT_EQ(Dark, Shift(Light, 1, 1));
  EXPECT_TRUE(cxRectIsEmpty(InkOf(Raised.get(), ColorToRGB(clBtnShadow))));

  // Cool, depth 5, toward the right bottom: one copy 5 pixels on.
  L->Style()->SetColor(clWhite);
  L->Properties()->SetLabelStyle(cxlsNormal);
  L->Properties()->SetLabelEffect(cxleCool);
  L->Properties()->SetDepth(5);
  L->Properties()->SetShadowedColor(clRed);
  Settle();
  TOwned<TcxBitmap32> Cool = Render(L);
  const TRect Text = InkOf(Cool.get(), clBlack);
  const TRect Shadow = InkOf(Cool.get(), TColor(0x0000FF));
  ASSERT_FALSE(cxRectIsEmpty(Text));
  EXPECT_EQ(Shadow.Right, Text.Right + 5);
  EXPECT_EQ(Shadow.Bottom, Text.Bottom + 5);
  // The caption sits where an effectless one does.
  L->Properties()->SetLabelEffect(cxleNormal);
  Settle();
  TOwned<TcxBitmap32> Plain = Render(L);
  EXPECT_EQ(InkOf(Plain.get(), clBlack).Left, Text.Left);
}

TEST_P(cxLabelPaint, LineIsThePaintersLabelLine) {
  TcxLabel* L = Add(u"Line");
  L->Properties()->LineOptions()->SetVisible(true);
  L->SetBounds(10, 10, 160, 20);
  Settle();
  const TRect Line = L->ViewInfo()->FLineRect;
  ASSERT_FALSE(cxRectIsEmpty(Line));
  EXPECT_EQ(Line.Left, L->ViewInfo()->FLabelTextRect.Right + 3);
  TOwned<TcxBitmap32> B = Render(L);
  // The painter's line over the label drawn without one.
  L->Properties()->LineOptions()->SetVisible(false);
  Settle();
  TOwned<TcxBitmap32> Own = Render(L);
  L->Style()->LookAndFeel()->Painter()->DrawLabelLine(Own->cxCanvas(), Line, clDefault, clDefault, false);
  L->Properties()->LineOptions()->SetVisible(true);
  Settle();
  Integer Differences = 0;
  for (Integer Y = Line.Top; Y < Line.Bottom; ++Y)
    for (Integer X = Line.Left; X < Line.Right; ++X) Differences += PixelAt(B.get(), X, Y) != PixelAt(Own.get(), X, Y);
  EXPECT_EQ(Differences, 0);
  EXPECT_NE(PixelAt(B.get(), Line.Left + 5, Line.Top), PixelAt(B.get(), Line.Left + 5, 0));
  // At 90 degrees the line stands upright.
  L->SetBounds(10, 10, 20, 160);
  L->Properties()->SetAngle(90);
  Settle();
  const TRect Upright = L->ViewInfo()->FLineRect;
  ASSERT_FALSE(cxRectIsEmpty(Upright));
  EXPECT_GT(cxRectHeight(Upright), cxRectWidth(Upright));
  // At 45 there is none.
  L->Properties()->SetAngle(45);
  Settle();
  EXPECT_TRUE(cxRectIsEmpty(L->ViewInfo()->FLineRect));
}

INSTANTIATE_TEST_SUITE_P(cxLabel, cxLabelPaint, ::testing::Values(u"", u"Black"),
                         [](const auto& I) { return I.param[0] ? std::string("Black") : std::string("Standard"); });

}  // namespace

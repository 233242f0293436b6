// The check box control under Wine: its values and state cycle, keys, the
// mouse, the accelerator, the action link, form descriptions, its layout and
// pixels under the standard painter and "Black", and GDI objects over many
// create-paint-free cycles.
#include "ControlsTestSupport.h"
#include "GraphicsTestSupport.h"
#include "SheetChecks.h"
#include "NvGdiObjects.h"
#include "PngArtefact.h"
#include "cxVariants.h"
#include "dxOffice11.h"

using namespace ctltest;
using gxtest::PixelAt;

namespace {

class TCheckForm : public TForm {
  NV_CLASS(TCheckForm, TForm)
};

TPoint CheckCentre(TcxCheckBox* C) { return cxRectCenter(C->ViewInfo()->CheckBoxRect); }

TEST_F(cxCheckBox, ANewCheckBoxAndItsClickCycle) {
  TcxCheckBox* C = AddCheckBox(20, 20);
  EXPECT_EQ(C->Width(), 121);
  EXPECT_EQ(C->State(), cbsUnchecked);
  EXPECT_TRUE(VarEqualsExact(C->EditValue(), Variant(false)));
  Settle();
  const TPoint P = CheckCentre(C);
  ClickAt(C, P.X, P.Y);
  EXPECT_EQ(C->State(), cbsChecked);
  EXPECT_TRUE(VarEqualsExact(C->EditValue(), Variant(true)));
  ClickAt(C, P.X, P.Y);
  EXPECT_EQ(C->State(), cbsUnchecked);
  EXPECT_EQ(Clicks, 2);
  EXPECT_EQ(Changes, 2);
  // With grayed allowed: unchecked, grayed, checked, unchecked.
  C->Properties()->SetAllowGrayed(true);
  std::vector<TcxCheckBoxState> Seen;
  for (Integer I = 0; I < 3; ++I) {
    ClickAt(C, P.X, P.Y);
    Seen.push_back(C->State());
  }
  EXPECT_EQ(Seen, (std::vector<TcxCheckBoxState>{cbsGrayed, cbsChecked, cbsUnchecked}));
  // A click on the caption toggles too.
  ClickAt(C, C->ViewInfo()->TextRect.Left + 5, P.Y);
  EXPECT_EQ(C->State(), cbsGrayed);
}

TEST_F(cxCheckBox, ValuesStatesAndDisplayTexts) {
  TcxCheckBox* C = AddCheckBox(20, 20);
  TcxCheckBoxProperties* P = C->Properties();
  // Anything but the checked and unchecked values is grayed.
  for (const Variant& V : {Null(), Variant(5), Unassigned(), Variant(u"x")}) {
    C->SetEditValueProp(V);
    EXPECT_EQ(C->State(), cbsGrayed);
  }
  C->SetEditValueProp(Variant(true));
  EXPECT_TRUE(C->Checked());
  // Setting a state gives its value.
  C->SetState(cbsGrayed);
  EXPECT_TRUE(VarIsNull(C->EditValue()));
  C->SetChecked(false);
  EXPECT_TRUE(VarEqualsExact(C->EditValue(), Variant(false)));
  Variant V = Null();  // the grayed value
  EXPECT_TRUE(P->IsEditValueValid(V, false));
  V = Variant(5);
  EXPECT_FALSE(P->IsEditValueValid(V, false));
  V = Variant(true);
  EXPECT_TRUE(P->IsEditValueValid(V, false));
  // Display texts: "True", "False" and empty unless set; a text set back to
  // its default is no longer stored.
  EXPECT_EQ(P->GetDisplayText(Variant(true)), u"True");
  EXPECT_EQ(P->GetDisplayText(Variant(false)), u"False");
  EXPECT_EQ(P->GetDisplayText(Null()), u"");
  P->SetDisplayChecked(u"Evet");
  EXPECT_EQ(P->GetDisplayText(Variant(true)), u"Evet");
  EXPECT_TRUE(P->IsDisplayCheckedStored());
  P->SetDisplayChecked(u"True");
  EXPECT_FALSE(P->IsDisplayCheckedStored());
  EXPECT_TRUE(P->CompareDisplayValues(Null(), Variant(7)));
  EXPECT_FALSE(P->CompareDisplayValues(Variant(true), Variant(false)));
}

TEST_F(cxCheckBox, RefusedValueSetters) {
  TcxCheckBox* C = AddCheckBox(20, 20);
  TcxCheckBoxProperties* P = C->Properties();
  P->SetValueChecked(Variant(false));  // the unchecked value
  EXPECT_TRUE(VarEqualsExact(P->ValueChecked(), Variant(true)));
  P->SetValueUnchecked(Null());
  EXPECT_TRUE(VarEqualsExact(P->ValueUnchecked(), Variant(false)));
  P->SetValueGrayed(Variant(true));
  EXPECT_TRUE(VarIsNull(P->ValueGrayed()));
  P->SetValueChecked(Variant(u"Y"));
  EXPECT_TRUE(VarEqualsExact(P->ValueChecked(), Variant(u"Y")));
  // The three together only when pairwise different and not Null where it matters.
  P->SetStateValues(Variant(1), Variant(1), Variant(0));
  EXPECT_TRUE(VarEqualsExact(P->ValueChecked(), Variant(u"Y")));
  P->SetStateValues(Null(), Variant(2), Variant(0));
  EXPECT_TRUE(VarEqualsExact(P->ValueChecked(), Variant(u"Y")));
  P->SetStateValues(Variant(1), Null(), Variant(0));
  EXPECT_TRUE(VarEqualsExact(P->ValueChecked(), Variant(1)));
  C->SetChecked(true);
  EXPECT_TRUE(VarEqualsExact(C->EditValue(), Variant(1)));
}

TEST_F(cxCheckBox, SpaceShowsThePressedLookAndTogglesOnRelease) {
  TcxCheckBox* C = AddCheckBox(20, 20);
  C->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return C->Focused(); }));
  const UINT Scan = MapVirtualKeyW(VK_SPACE, MAPVK_VK_TO_VSC);
  PostMessageW(C->Handle(), WM_KEYDOWN, VK_SPACE, LPARAM(1 | (Scan << 16)));
  PostMessageW(C->Handle(), WM_CHAR, u' ', LPARAM(1 | (Scan << 16)));
  Settle();
  EXPECT_EQ(C->ViewInfo()->CheckBoxState, ecsPressed);
  EXPECT_EQ(C->State(), cbsUnchecked);
  PostMessageW(C->Handle(), WM_KEYUP, VK_SPACE, LPARAM(1 | (Scan << 16) | (3u << 30)));
  Settle();
  EXPECT_EQ(C->State(), cbsChecked);
  EXPECT_NE(C->ViewInfo()->CheckBoxState, ecsPressed);
  EXPECT_EQ(Clicks, 1);
  // A read-only check box shows the press but keeps its state.
  C->Properties()->SetReadOnly(true);
  PostKey(C->Handle(), VK_SPACE, u' ');
  Settle();
  EXPECT_EQ(C->State(), cbsChecked);
  EXPECT_EQ(Clicks, 1);
}

TEST_F(cxCheckBox, PressLeaveReleaseDoesNotToggle) {
  TcxCheckBox* C = AddCheckBox(20, 20);
  Settle();
  const TPoint P = CheckCentre(C);
  SendMouse(C, P.X, P.Y, MOUSEEVENTF_MOVE);
  Settle();
  EXPECT_EQ(C->ViewInfo()->CheckBoxState, ecsHot);
  SendMouse(C, P.X, P.Y, MOUSEEVENTF_LEFTDOWN);
  Settle();
  EXPECT_EQ(C->ViewInfo()->CheckBoxState, ecsPressed);
  SendMouse(C, 300, 200, MOUSEEVENTF_MOVE);
  Settle();
  EXPECT_EQ(C->ViewInfo()->CheckBoxState, ecsNormal);
  SendMouse(C, 300, 200, MOUSEEVENTF_LEFTUP);
  Settle();
  EXPECT_EQ(C->State(), cbsUnchecked);
  EXPECT_EQ(Clicks, 0);
}

TEST_F(cxCheckBox, AcceleratorFocusesAndToggles) {
  TcxCheckBox* C = AddCheckBox(20, 20, u"&Option");
  TcxCheckBox* Other = AddCheckBox(20, 60, u"&Second");
  Other->SetEnabled(false);
  F->Perform(CM_DIALOGCHAR, u'o', 0);
  Settle();
  EXPECT_TRUE(C->Focused());
  EXPECT_EQ(C->State(), cbsChecked);
  EXPECT_EQ(Clicks, 1);
  // A control that cannot take the focus leaves the key alone.
  F->Perform(CM_DIALOGCHAR, u's', 0);
  Settle();
  EXPECT_EQ(Other->State(), cbsUnchecked);
}

TEST_F(cxCheckBox, ActionLinkKeepsCheckedInStepExceptWhileGrayed) {
  TcxCheckBox* C = AddCheckBox(20, 20);
  auto* List = New<TActionList>(F.get());
  auto* A = New<TAction>(F.get());
  A->SetActionList(List);
  A->SetCaption(u"Act");
  A->SetChecked(true);
  C->SetAction(A);
  EXPECT_TRUE(C->Checked());
  EXPECT_EQ(C->Caption(), u"Act");
  EXPECT_FALSE(C->IsStateStored());
  A->SetChecked(false);
  EXPECT_FALSE(C->Checked());
  A->SetChecked(true);
  EXPECT_TRUE(C->Checked());
  // Applied without events.
  EXPECT_EQ(Clicks, 0);
  EXPECT_EQ(Changes, 0);
  C->SetState(cbsGrayed);
  EXPECT_TRUE(C->IsStateStored());
  A->SetChecked(false);
  EXPECT_EQ(C->State(), cbsGrayed);
}

TEST_F(cxCheckBox, ReadFromAFormDescription) {
  Descriptions()[u"TCHECKFORM"] =
      "object CheckForm: TCheckForm\n"
      "  Left = 0\n  Top = 0\n  Width = 300\n  Height = 200\n"
      "  object Check1: TcxCheckBox\n"
      "    Left = 8\n    Top = 8\n"
      "    Properties.Caption = 'Legacy'\n"
      "    Properties.ValueChecked = False\n"
      "    Properties.ValueUnchecked = True\n"
      "    Properties.AllowGrayed = True\n"
      "    Properties.DisplayGrayed = 'Bilinmiyor'\n"
      "    State = cbsChecked\n"
      "  end\n"
      "  object Check2: TcxCheckBox\n"
      "    Left = 8\n    Top = 40\n"
      "    Caption = 'Plain'\n"
      "  end\n"
      "end\n";
  TCheckForm* Raw = nullptr;
  Application->CreateForm(ClassOf<TCheckForm>(), Raw);
  TOwned<TCheckForm> Form(Raw);
  auto* C = dynamic_cast<TcxCheckBox*>(Form->FindComponent(u"Check1"));
  ASSERT_NE(C, nullptr);
  EXPECT_EQ(C->Caption(), u"Legacy");
  EXPECT_FALSE(C->Properties()->IsCaptionAssigned());
  // Values a running check box refuses are taken while it loads.
  EXPECT_TRUE(VarEqualsExact(C->Properties()->ValueChecked(), Variant(false)));
  EXPECT_TRUE(VarEqualsExact(C->Properties()->ValueUnchecked(), Variant(true)));
  EXPECT_EQ(C->State(), cbsChecked);
  EXPECT_TRUE(VarEqualsExact(C->EditValue(), Variant(false)));
  EXPECT_TRUE(C->Properties()->AllowGrayed());
  EXPECT_EQ(C->Properties()->DisplayGrayed(), u"Bilinmiyor");
  auto* Plain = dynamic_cast<TcxCheckBox*>(Form->FindComponent(u"Check2"));
  ASSERT_NE(Plain, nullptr);
  EXPECT_EQ(Plain->State(), cbsUnchecked);
  EXPECT_EQ(Plain->Width(), 121);
  // The properties class is registered with its description.
  EXPECT_EQ(GetRegisteredEditProperties()->GetDescriptionByClass(TcxCheckBoxProperties::StaticClass()),
            u"CheckBox");
  EXPECT_EQ(GetRegisteredEditProperties()->GetHintByClass(TcxCheckBoxProperties::StaticClass()),
            u"Represents a check box control that allows selecting an option");
  // What is stored again: the state and changed values, never the legacy caption.
  const String Text = ComponentToText(C);
  SCOPED_TRACE(UTF8Encode(Text));
  EXPECT_NE(Text.find(u"State = cbsChecked"), String::npos);
  EXPECT_NE(Text.find(u"Properties.ValueChecked = False"), String::npos);
  EXPECT_EQ(Text.find(u"Properties.Caption"), String::npos);
  EXPECT_EQ(Text.find(u"\n  Checked ="), String::npos);
}

TEST_F(cxCheckBox, LayoutByAlignmentAndAutoSize) {
  TcxCheckBox* C = AddCheckBox(20, 20, u"A caption");
  Settle();
  TcxCustomCheckBoxViewInfo* V = C->ViewInfo();
  const TSize Check = V->CheckBoxSize;
  EXPECT_EQ(V->CheckBoxRect.Left, V->ClientRect.Left + 2);
  EXPECT_EQ(V->TextRect.Left, V->CheckBoxRect.Right + 3);
  // Auto height: the check or the caption and a margin of 2 each side.
  const Integer TextHeight = cxTextHeight(C->Style()->VisibleFont());
  EXPECT_EQ(C->Height(), 4 + std::max<Integer>(Check.cy, TextHeight));
  C->Properties()->SetAlignment(taRightJustify);
  Settle();
  EXPECT_EQ(V->CheckBoxRect.Right, V->ClientRect.Right - 2);
  EXPECT_EQ(V->TextRect.Right, V->CheckBoxRect.Left - 3);
  // Without a caption: the check and its margins.
  C->SetCaption(u"");
  Settle();
  EXPECT_EQ(C->Height(), 4 + Check.cy);
  // Focused: a focus rectangle around the caption only.
  C->SetCaption(u"Focus");
  C->Properties()->SetAlignment(taLeftJustify);
  C->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return C->Focused(); }));
  Settle();
  EXPECT_FALSE(cxRectIsEmpty(V->FocusRect));
  EXPECT_GE(V->FocusRect.Left, V->TextRect.Left - 1);
  EXPECT_LT(V->FocusRect.Right, V->TextRect.Right);
  C->Properties()->SetFullFocusRect(true);
  Settle();
  EXPECT_EQ(V->FocusRect.Right, std::min(V->TextRect.Right + 1, V->BorderRect.Right - 1));
}

TEST_F(cxCheckBox, InPlaceTheCheckIsCentredAndSpaceToggles) {
  auto* C = New<TcxCheckBox>(F.get(), true);
  C->SetParent(F.get());
  C->SetBounds(20, 20, 60, 20);
  C->OnClick = TNotifyEvent::Bind([this](TObject*) { ++Clicks; });
  Settle();
  TcxCustomCheckBoxViewInfo* V = C->ViewInfo();
  EXPECT_EQ(V->Alignment, taCenter);
  const TPoint Centre = cxRectCenter(V->CheckBoxRect);
  EXPECT_LE(std::abs(Centre.X - cxRectCenter(V->ClientRect).X), 1);
  // The character alone toggles in place.
  Char Key = u' ';
  C->Perform(WM_CHAR, Key, 0);
  EXPECT_EQ(C->State(), cbsChecked);
  EXPECT_EQ(Clicks, 1);
  // With a caption and UseAlignmentWhenInplace the properties' alignment holds.
  C->SetCaption(u"In place");
  C->Properties()->SetUseAlignmentWhenInplace(true);
  Settle();
  EXPECT_EQ(V->Alignment, taLeftJustify);
  EXPECT_EQ(V->CheckBoxRect.Left, V->ClientRect.Left + 1);
}

// The control's own painting of its view info.
TOwned<TcxBitmap32> Render(TcxCheckBox* C) {
  TOwned<TcxBitmap32> B = gxtest::Surface(C->Width(), C->Height(), clBlack);
  C->ViewInfo()->Paint(B->cxCanvas());
  return B;
}

TEST_F(cxCheckBox, Office11CheckFrameAndMarkByState) {
  TcxCheckBox* C = AddCheckBox(20, 20);
  C->Style()->LookAndFeel()->SetNativeStyle(false);
  C->Style()->SetBorderStyle(cbsOffice11);
  SetCursorPos(1010, 750);
  Settle();
  TcxCustomCheckBoxViewInfo* V = C->ViewInfo();
  ASSERT_EQ(V->CheckBorderStyle, ebsOffice11);
  const TRect R = V->CheckBoxRect;
  const Integer Y = (R.Top + R.Bottom) / 2;
  // Normal and unfocused: a clBtnText frame inside a 1-pixel background margin.
  TOwned<TcxBitmap32> Normal = Render(C);
  EXPECT_EQ(PixelAt(Normal.get(), R.Left + 1, Y), ColorToRGB(clBtnText));
  EXPECT_EQ(PixelAt(Normal.get(), R.Left, Y), ColorToRGB(V->BackgroundColor()));
  EXPECT_EQ(PixelAt(Normal.get(), R.Left + 4, R.Top + 4), ColorToRGB(clWindow));
  // Hot: the highlight frame.
  const TPoint P = CheckCentre(C);
  SendMouse(C, P.X, P.Y, MOUSEEVENTF_MOVE);
  Settle();
  ASSERT_EQ(V->CheckBoxState, ecsHot);
  TOwned<TcxBitmap32> Hot = Render(C);
  EXPECT_EQ(PixelAt(Hot.get(), R.Left + 1, Y), ColorToRGB(dxOffice11SelectedBorderColor));
  SetCursorPos(1010, 750);
  Settle();
  // Checked: the mark in clBtnText; disabled: in clBtnShadow on the face.
  C->SetChecked(true);
  Settle();
  const TRect Content = cxRectInflate(R, -2);
  EXPECT_GT(gxtest::CountColor(Render(C).get(), Content, ColorToRGB(clBtnText)), 0);
  C->SetEnabled(false);
  Settle();
  ASSERT_EQ(V->CheckBoxState, ecsDisabled);
  TOwned<TcxBitmap32> Disabled = Render(C);
  EXPECT_EQ(gxtest::CountColor(Disabled.get(), Content, ColorToRGB(clBtnText)), 0);
  EXPECT_GT(gxtest::CountColor(Disabled.get(), Content, ColorToRGB(clBtnShadow)), 0);
  // A grayed value with NullStyle nssUnchecked is an empty box.
  C->SetEnabled(true);
  C->Properties()->SetNullStyle(nssUnchecked);
  C->SetState(cbsGrayed);
  Settle();
  EXPECT_EQ(gxtest::CountColor(Render(C).get(), Content, ColorToRGB(clWindow)),
            cxRectWidth(Content) * cxRectHeight(Content));
}

TEST_F(cxCheckBox, TheSkinDrawsTheCheckAndTheCaptionBeside) {
  TcxCheckBox* C = AddCheckBox(20, 20, u"Black");
  C->Style()->LookAndFeel()->SetNativeStyle(false);
  C->Style()->LookAndFeel()->SetSkinName(u"Black");
  SetCursorPos(1010, 750);
  for (TcxCheckBoxState S : {cbsUnchecked, cbsChecked, cbsGrayed}) {
    C->SetState(S);
    Settle();
    TcxCustomCheckBoxViewInfo* V = C->ViewInfo();
    ASSERT_NE(V->Painter, nullptr);
    ASSERT_TRUE(V->UseSkins);
    EXPECT_EQ(V->CheckBorderOffset, 0);
    TOwned<TcxBitmap32> Drawn = Render(C);
    TOwned<TcxBitmap32> Own = gxtest::Surface(C->Width(), C->Height(), clBlack);
    Own->cxCanvas()->FillRect(V->CheckBoxRect, V->BackgroundColor());
    V->Painter->DrawCheckButton(Own->cxCanvas(), V->CheckBoxRect, CheckStateToButtonState(V->CheckBoxState), S);
    Integer Diff = 0;
    for (Integer Y = V->CheckBoxRect.Top; Y < V->CheckBoxRect.Bottom; ++Y)
      for (Integer X = V->CheckBoxRect.Left; X < V->CheckBoxRect.Right; ++X)
        Diff += PixelAt(Drawn.get(), X, Y) != PixelAt(Own.get(), X, Y);
    EXPECT_EQ(Diff, 0) << int(S);
    // The caption is drawn in the skin's text colour to the right of the check.
    EXPECT_GT(gxtest::CountNot(Drawn.get(), V->TextRect, PixelAt(Drawn.get(), V->TextRect.Right - 1, V->TextRect.Top)),
              0);
  }
}

TEST_F(cxCheckBox, TheCheckFadesUnderSkinsOnly) {
  const TdxFaderAnimationState Saved = dxFader->State();
  dxFader->SetState(fasEnabled);
  TcxCheckBox* Skinned = AddCheckBox(20, 20);
  Skinned->Style()->LookAndFeel()->SetNativeStyle(false);
  Skinned->Style()->LookAndFeel()->SetSkinName(u"Black");
  TcxCheckBox* Plain = AddCheckBox(20, 60);
  Plain->Style()->LookAndFeel()->SetNativeStyle(false);
  Plain->Style()->LookAndFeel()->SetKind(lfStandard);
  SetCursorPos(1010, 750);
  Settle();
  TcxCustomCheckControlFadingHelper* H = Skinned->ViewInfo()->FadingHelper;
  EXPECT_TRUE(H->CanFade());
  EXPECT_FALSE(Plain->ViewInfo()->FadingHelper->CanFade());
  // Normal to hot fades in; the images are the check in both states.
  const TPoint P = CheckCentre(Skinned);
  SendMouse(Skinned, P.X, P.Y, MOUSEEVENTF_MOVE);
  // Looked at after every single message: a fade takes several timer
  // ticks, so however slow the machine it cannot begin and end unseen.
  bool Faded = false;
  for (ULONGLONG End = GetTickCount64() + 5000; !Faded && GetTickCount64() < End;) {
    MSG M;
    if (!PeekMessageW(&M, nullptr, 0, 0, PM_REMOVE)) {
      Sleep(1);
      continue;
    }
    TranslateMessage(&M);
    DispatchMessageW(&M);
    Faded = dxFader->Contains(H);
  }
  EXPECT_TRUE(Faded);
  TcxBitmap* Out = nullptr;
  TcxBitmap* In = nullptr;
  H->GetFadingImages(Out, In);
  TOwned<TcxBitmap> OutOwned(Out), InOwned(In);
  ASSERT_NE(Out, nullptr);
  EXPECT_EQ(Out->Width(), cxRectWidth(Skinned->ViewInfo()->CheckBoxRect));
  EXPECT_EQ(In->Height(), cxRectHeight(Skinned->ViewInfo()->CheckBoxRect));
  // Pressing stops it.
  SendMouse(Skinned, P.X, P.Y, MOUSEEVENTF_LEFTDOWN);
  Settle();
  EXPECT_FALSE(dxFader->Contains(H));
  SendMouse(Skinned, P.X, P.Y, MOUSEEVENTF_LEFTUP);
  Settle();
  EXPECT_TRUE(Skinned->Checked());
  dxFader->SetState(Saved);
}

// A sheet for people: each border style down, the three states and a
// disabled one across, under the standard painter. Each box lands in its
// cell only, its three states and the disabled look differ in the check
// box, and the border styles differ from one another.
TEST_F(cxCheckBox, ContactSheetOfBorderStylesAndStates) {
  const TcxContainerBorderStyle Styles[] = {cbsNone, cbsSingle, cbsThick, cbsFlat, cbs3D, cbsUltraFlat, cbsOffice11};
  const char16_t* Names[] = {u"None", u"Single", u"Thick", u"Flat", u"3D", u"UltraFlat", u"Office11"};
  TOwned<TcxBitmap32> Sheet = gxtest::Surface(4 * 100, 7 * 24, clBtnFace);
  std::vector<TRect> Boxes[7];
  for (Integer Row = 0; Row < 7; ++Row)
    for (Integer Col = 0; Col < 4; ++Col) {
      TcxCheckBox* C = AddCheckBox(10, 10, Names[Row]);
      C->SetWidth(96);
      C->Style()->LookAndFeel()->SetNativeStyle(false);
      C->Style()->LookAndFeel()->SetKind(lfStandard);
      C->Style()->SetBorderStyle(Styles[Row]);
      C->Properties()->SetAllowGrayed(true);
      C->SetState(Col == 3 ? cbsChecked : TcxCheckBoxState(Col));
      C->SetEnabled(Col != 3);
      Settle();
      TOwned<TcxBitmap32> B = Render(C);
      const std::string Name = UTF8Encode(String(Names[Row])) + " column " + std::to_string(Col);
      sheet::ExpectDrawsInside(
          Sheet.get(), TRect{Col * 100, Row * 24, Col * 100 + 100, Row * 24 + 24},
          [&] {
            BitBlt(Sheet->cxCanvas()->Handle(), Col * 100, Row * 24, C->Width(), C->Height(), B->cxCanvas()->Handle(),
                   0, 0, SRCCOPY);
          },
          Name, 20);
      EXPECT_GT(gxtest::CountNot(B.get(), C->ViewInfo()->CheckBoxRect, PixelAt(B.get(), 0, 0)), 0) << Name;
      Boxes[Row].push_back(cxRectOffset(C->ViewInfo()->CheckBoxRect, Col * 100, Row * 24));
      C->Free();
    }
  for (Integer Row = 0; Row < 7; ++Row) sheet::ExpectAllDiffer(Sheet.get(), Boxes[Row], UTF8Encode(String(Names[Row])));
  std::vector<TRect> Checked;
  for (Integer Row = 0; Row < 7; ++Row) Checked.push_back(TRect{100, Row * 24, 200, Row * 24 + 24});
  sheet::ExpectAllDiffer(Sheet.get(), Checked, "border styles");
  Sheet->MakeOpaque();
  pngart::SavePng(Sheet.get(), "checkboxes-standard.png", "controls");
}

TEST_F(cxCheckBox, GdiObjectsStayConstantOverCreatePaintFree) {
  auto Cycle = [&] {
    TcxCheckBox* C = AddCheckBox(20, 20);
    C->SetChecked(true);
    C->Repaint();
    C->Free();
  };
  for (Integer I = 0; I < 20; ++I) Cycle();
  const int Before = nv::test::GdiObjectCount();
  for (Integer I = 0; I < 300; ++I) Cycle();
  EXPECT_LE(nv::test::GdiObjectCount(), Before + 2);
}

}  // namespace

// The text edit's lookup data and list box, its view (text flags, rows,
// selection, base line, the text an unfocused edit paints) with a picture of
// text edits, and the filter adapters' registry.
#include "TextEditTestSupport.h"

#include "NvTestFiles.h"
#include "cxDataStorage.h"
#include "dxGDIPlusClasses.h"

using namespace txtest;

namespace {
class cxTextEditLookupData : public TextEditTest {};
class cxTextEditView : public TextEditFocusTest {};
class cxFilterEditHelpers : public TextEditTest {};

void SavePng(TBitmap* B, const char* AName) {
  TOwned<TdxPNGImage> Png(TdxGPImage::CreateFromBitmap<TdxPNGImage>(B));
  Png->SaveToFile(WideToString((nv::test::ArtefactDir("editors") / AName).wstring()));
}

template <class T>
struct TLookupFixture {
  TTextForm F;
  T* E = nullptr;
  TcxCustomTextEditLookupData* L = nullptr;
  TLookupFixture() {
    E = F.template Add<T>(10, 10);
    for (const char16_t* S : {u"Red", u"Green", u"Grey"}) E->Properties()->LookupItems()->Add(S);
    L = E->LookupData();
  }
};
}  // namespace

TEST_F(cxTextEditLookupData, LocateFindsTheFirstPrefixMatch) {
  TLookupFixture<TFixedListEdit> Fixed;
  TLookupFixture<TcxTextEdit> Plain;
  String T = u"G", Tail;
  EXPECT_TRUE(Fixed.L->Locate(T, Tail));
  EXPECT_EQ(Tail, u"reen");
  EXPECT_EQ(Fixed.L->CurrentKey(), 1);
  const struct {
    TcxCustomTextEditLookupData* L;
    const char16_t* Text;
  } Cases[] = {{Fixed.L, u"Gr"}, {Plain.L, u"GR"}};  // the item's case outside esEdit
  for (const auto& C : Cases) {
    T = u"GR";
    EXPECT_TRUE(C.L->Locate(T, Tail));
    EXPECT_EQ(T, String(C.Text));
    EXPECT_EQ(Tail, u"een");
    EXPECT_EQ(C.L->CurrentKey(), 1);
  }
  // An empty text never matches: esEdit forgets the item, the fixed list keeps it.
  T.clear();
  EXPECT_FALSE(Fixed.L->Locate(T, Tail));
  EXPECT_EQ(Fixed.L->CurrentKey(), 1);
  EXPECT_FALSE(Plain.L->Locate(T, Tail));
  EXPECT_EQ(Plain.L->CurrentKey(), -1);
  T = u"Blue";
  EXPECT_FALSE(Fixed.L->Locate(T, Tail));
  EXPECT_EQ(Fixed.L->CurrentKey(), 1);  // a failed keystroke keeps the item
}

TEST_F(cxTextEditLookupData, GoStopsAtTheEnds) {
  TLookupFixture<TFixedListEdit> X;
  X.L->Go(egdPageDown, false);  // from -1 with three items: the last
  EXPECT_EQ(X.L->CurrentKey(), 2);
  X.L->Go(egdNext, false);
  EXPECT_EQ(X.L->CurrentKey(), 2);
  X.L->Go(egdNext, true);
  EXPECT_EQ(X.L->CurrentKey(), 0);
  X.L->Go(egdPrev, false);
  EXPECT_EQ(X.L->CurrentKey(), 0);
  X.L->Go(egdEnd, false);
  EXPECT_EQ(X.L->CurrentKey(), 2);
  X.L->Go(egdPageUp, false);
  EXPECT_EQ(X.L->CurrentKey(), 0);
  // Each move selected its item in the edit.
  EXPECT_EQ(X.E->Text(), u"Red");
}

TEST_F(cxTextEditLookupData, TextChangedAndSelectionEvents) {
  TLookupFixture<TcxTextEdit> X;
  Integer Selects = 0;
  X.L->SetOnSelectItem(TNotifyEvent::Bind([&](TObject*) { ++Selects; }));
  X.L->SetCurrentKey(Variant(1));
  EXPECT_EQ(Selects, 1);
  X.E->SetText(u"GREEN");  // the same item in other letters: the key stays
  X.L->TextChanged();
  EXPECT_EQ(X.L->CurrentKey(), 1);
  X.L->SetCurrentKey(Variant(1));  // unchanged key, text of another case: once
  EXPECT_EQ(Selects, 2);
  X.E->SetText(u"Green");
  X.L->SetCurrentKey(Variant(1));  // unchanged and the same text: none
  EXPECT_EQ(Selects, 2);
  X.E->SetText(u"purple");
  X.L->TextChanged();
  EXPECT_EQ(X.L->CurrentKey(), -1);
  // The plain text edit has no list: its list questions answer safely.
  EXPECT_EQ(X.L->List(), nullptr);
  EXPECT_FALSE(X.L->IsMouseOverList(TPoint{20, 20}));
  X.L->PositionVisualArea(TRect{0, 0, 10, 10});
  EXPECT_EQ(X.L->GetSelectedItem(), -1);
}

TEST_F(cxTextEditLookupData, SelectItemSetsTheEditValue) {
  TLookupFixture<TFixedListEdit> X;
  X.E->SetItemIndex(2);
  EXPECT_EQ(X.E->Text(), u"Grey");
  EXPECT_EQ(X.E->EditValue(), Variant(u"Grey"));
  EXPECT_EQ(X.E->ItemIndex(), 2);
}

TEST_F(cxTextEditLookupData, ListBoxDrawsItsItems) {
  TTextForm F;
  TcxTextEdit* E = F.Add(10, 10);
  auto* L = New<TcxCustomEditListBox>(F.Form.get());
  L->SetEdit(E);
  L->SetParent(F.Form.get());
  L->SetBounds(10, 50, 140, 80);
  for (const char16_t* S : {u"Red", u"Green", u"Grey"}) L->Items()->Add(S);
  L->SetItemIndex(1);
  Pump(20);
  EXPECT_EQ(L->GetHeight(3, 1000), 3 * L->GetItemHeight());
  TOwned<TcxBitmap32> B(Grab(L));
  SavePng(B.get(), "edit_listbox.png");
  const Integer H = L->GetItemHeight();
  const TRect Ink = InkBounds(B.get(), TRect{0, 0, 100, H});
  ASSERT_FALSE(cxRectIsEmpty(Ink));  // "Red" in the first row
  EXPECT_GE(Ink.Left, 2);
  EXPECT_LT(Ink.Left, 8);
}

TEST_F(cxTextEditView, TextFlagsRowsAndSelection) {
  TTextForm F;
  TcxTextEdit* E = F.Add(10, 10, 60);
  TOwned<TcxCustomEditViewData> D(E->ActiveProperties()->CreateViewData(E->ActiveStyle(), false));
  auto* VD = static_cast<TcxCustomTextEditViewData*>(D.get());
  VD->HorzAlignment = taRightJustify;
  VD->VertAlignment = taVCenter;
  EXPECT_EQ(VD->GetDrawTextFlags(), CXTO_RIGHT | CXTO_CENTER_VERTICALLY | 0xC0200u);
  // Auto height: a long text in a narrow, one-row rectangle wraps from the top.
  TOwned<TcxCustomTextEditViewInfo> V(New<TcxCustomTextEditViewInfo>());
  V->Font = E->ActiveStyle()->VisibleFont();
  V->Text = u"a long text that will never fit";
  V->TextRect = TRect{0, 0, 50, cxTextHeight(V->Font)};
  PrepareTextEditDrawTextFlags(nullptr, VD, V.get());
  EXPECT_FALSE(V->DrawTextFlags & CXTO_SINGLELINE);
  EXPECT_TRUE(V->DrawTextFlags & CXTO_WORDBREAK);
  EXPECT_EQ(V->DrawTextFlags & CXTO_VERT_ALIGN_MASK, 0u);
  V->Text = u"ab";
  PrepareTextEditDrawTextFlags(nullptr, VD, V.get());
  EXPECT_TRUE(V->DrawTextFlags & CXTO_SINGLELINE);
  // A selection past the text highlights nothing; one past the end is cut.
  TOwned<TcxBitmap32> B(New<TcxBitmap32>(100, 40, true));
  TcxCanvas* C = B->cxCanvas();
  C->Font()->Assign(V->Font);
  TcxTextOutData Out;
  PrepareTextRows(C, u"abc", TRect{0, 0, 90, 20}, CXTO_SINGLELINE, 10, 5, clWhite, clBlack, Out, 0);
  EXPECT_EQ(Out.RowCount, 1);
  EXPECT_EQ(Out.SelLength, 0);
  PrepareTextRows(C, u"abcdef", TRect{0, 0, 90, 20}, CXTO_SINGLELINE, 4, 10, clWhite, clBlack, Out, 0);
  EXPECT_EQ(Out.SelStart, 4);
  EXPECT_EQ(Out.SelLength, 2);  // cut at the last character
  cxResetTextRows(Out.TextRows);
}

TEST_F(cxTextEditView, FixedListTextEndsWithAnEllipsis) {
  TTextForm F;
  auto* E = F.Add<TFixedListEdit>(10, 10, 70);
  const String Long = u"Green and some more words";
  E->Properties()->LookupItems()->Add(Long);
  E->SetText(Long);
  ASSERT_EQ(E->Text(), Long);
  TOwned<TcxCustomEditViewData> D(E->CreateViewData());
  D->PaintOptions = {epoShowEndEllipsis};
  TOwned<TcxCustomTextEditViewInfo> V(New<TcxCustomTextEditViewInfo>());
  V->SetEdit(E);
  TOwned<TcxBitmap32> B(New<TcxBitmap32>(E->Width(), E->Height(), true));
  D->Calculate(B->cxCanvas(), TRect{0, 0, E->Width(), E->Height()}, TPoint{-1, -1}, cxmbNone, {}, V.get(), false);
  static_cast<TcxCustomTextEditViewData*>(D.get())->DisplayValueToDrawValue(Variant(Long), V.get());
  EXPECT_FALSE(V->IsEditClass);  // the view info draws the text itself
  EXPECT_TRUE(V->DrawTextFlags & CXTO_END_ELLIPSIS);
  V->Paint(B->cxCanvas());
  EXPECT_TRUE(V->TextOutData.ForceEndEllipsis);
  ASSERT_EQ(V->TextOutData.RowCount, 1);
  EXPECT_LT(cxGetTextRow(V->TextOutData.TextRows, 0)->TextLength, Integer(Long.size()));
  // Without the option the flag is off and the cut row is drawn clipped.
  D->PaintOptions = {};
  D->Calculate(B->cxCanvas(), TRect{0, 0, E->Width(), E->Height()}, TPoint{-1, -1}, cxmbNone, {}, V.get(), false);
  EXPECT_FALSE(V->DrawTextFlags & CXTO_END_ELLIPSIS);
  // A text that fits is not cut.
  D->PaintOptions = {epoShowEndEllipsis};
  D->Calculate(B->cxCanvas(), TRect{0, 0, E->Width(), E->Height()}, TPoint{-1, -1}, cxmbNone, {}, V.get(), false);
  static_cast<TcxCustomTextEditViewData*>(D.get())->DisplayValueToDrawValue(Variant(u"Red"), V.get());
  V->Paint(B->cxCanvas());
  EXPECT_FALSE(V->TextOutData.ForceEndEllipsis);
}

TEST_F(cxTextEditView, BaseLineFromTheFontMetrics) {
  TTextForm F;
  TcxTextEdit* E = F.Add(10, 10);
  TcxCustomTextEditViewInfo* V = E->ViewInfo();
  TEXTMETRICW TM{};
  TCanvas* C = cxScreenCanvas()->Canvas();
  C->Font()->Assign(V->Font);
  GetTextMetricsW(C->Handle(), &TM);
  EXPECT_EQ(E->GetTextBaseLine(),
            V->TextRect.Top + (cxRectHeight(V->TextRect) - TM.tmHeight) / 2 + TM.tmAscent + 1);
  E->Properties()->Alignment()->SetVert(taTopJustify);
  EXPECT_EQ(E->GetTextBaseLine(), E->ViewInfo()->TextRect.Top + TM.tmAscent + 1);
}

TEST_F(cxTextEditView, PictureOfTextEdits) {
  TTextForm F(240, 260);
  TcxTextEdit* Normal = F.Add(10, 10, 200);
  Normal->SetText(u"Normal text");
  TcxTextEdit* Sel = F.Add(10, 45, 200);
  Sel->SetText(u"Focused with selection");
  TcxTextEdit* Pwd = F.Add(10, 80, 200);
  Pwd->Properties()->SetEchoMode(eemPassword);
  Pwd->SetText(u"secret");
  TcxTextEdit* Off = F.Add(10, 115, 200);
  Off->SetText(u"Disabled");
  Off->SetEnabled(false);
  TcxTextEdit* Hint = F.Add(10, 150, 200);
  Hint->SetTextHint(u"Type a name");
  TcxTextEdit* Right = F.Add(10, 185, 200);
  Right->Properties()->Alignment()->SetHorz(taRightJustify);
  Right->SetText(u"Right aligned");
  ASSERT_TRUE(F.Focus(Sel));
  Sel->SetSelection(8, 4);
  Pump(30);
  TOwned<TcxBitmap32> B(Grab(F.Form.get()));
  SavePng(B.get(), "text_edits.png");
  // Each edit shows ink of its text; the focused one a highlighted run.
  for (TcxTextEdit* E : {Normal, Sel, Pwd, Right}) {
    const TRect R = E->BoundsRect();
    EXPECT_FALSE(cxRectIsEmpty(InkBounds(B.get(), cxRectInflate(R, -3)))) << E->Text().size();
  }
  // The hint is the platform edit's cue banner, kept while the text is empty.
  EXPECT_EQ(Hint->TextHint(), u"Type a name");
  EXPECT_EQ(Off->Text(), u"Disabled");
  TRGBColors Px;
  B->GetBitmapColors(Px);
  const TRect R = Sel->BoundsRect();
  const TColor Hi = ColorToRGB(clHighlight);
  Integer Highlight = 0;
  for (Integer Y = R.Top; Y < R.Bottom; ++Y)
    for (Integer X = R.Left; X < R.Right; ++X) {
      const TRGBQuad& Q = Px[size_t((B->Height() - 1 - Y) * B->Width() + X)];
      if (Q.rgbRed == GetRValue(Hi) && Q.rgbGreen == GetGValue(Hi) && Q.rgbBlue == GetBValue(Hi)) ++Highlight;
    }
  EXPECT_GT(Highlight, 20);
}

// An unfocused edit shows the text it holds: one given its text before it had
// a parent (its window made afterwards), one whose window is made again, and
// one typed into and then left.
// The dark ink lies in the text rectangle, as wide as that text in the edit's
// font, at the aligned side: lost or stale text paints none or the wrong run.
TEST_F(cxTextEditView, UnfocusedEditPaintsItsOwnText) {
  for (const TAlignment A : {taLeftJustify, taRightJustify}) {
    SCOPED_TRACE(A == taLeftJustify ? "left" : "right");
    TTextForm F(260, 165);
    TcxTextEdit* Early = New<TcxTextEdit>(F.Form.get());
    Early->Properties()->Alignment()->SetHorz(A);
    Early->SetText(u"Set before its parent");
    Early->SetParent(F.Form.get());
    Early->SetBounds(10, 10, 220, Early->Height());
    TcxTextEdit* Typed = F.Add(10, 45, 220);
    Typed->Properties()->Alignment()->SetHorz(A);
    Typed->SetText(u"ab");
    TcxTextEdit* Remade = F.Add(10, 80, 220);
    Remade->Properties()->Alignment()->SetHorz(A);
    Remade->SetText(u"Window made again");
    Remade->RecreateWnd();
    TcxTextEdit* Other = F.Add(10, 115, 220);
    ASSERT_TRUE(F.Focus(Typed));
    Typed->SetSelection(2, 0);
    for (const Char C : String(u"WWWWWW")) Char_(Typed, C);
    ASSERT_TRUE(F.Focus(Other));
    TOwned<TcxBitmap32> B(Grab(F.Form.get()));
    if (A == taLeftJustify) SavePng(B.get(), "unfocused_text_edits.png");
    const std::pair<TcxTextEdit*, String> Cases[] = {
        {Early, u"Set before its parent"}, {Remade, u"Window made again"}, {Typed, u"abWWWWWW"}};
    for (const auto& [E, Want] : Cases) {
      SCOPED_TRACE(UTF8Encode(Want));
      EXPECT_FALSE(E->Focused());
      EXPECT_EQ(E->Text(), Want);
      // Leaving the edit brings the value it draws itself in step with the typing.
      if (E == Typed) {
        EXPECT_EQ(E->ViewInfo()->Text, Want);
      }
      const TRect T = cxRectOffset(E->ViewInfo()->TextRect, E->Left(), E->Top());
      const TRect Ink = InkBounds(B.get(), cxRectInflate(E->BoundsRect(), -3));
      ASSERT_FALSE(cxRectIsEmpty(Ink));
      const TRect In = cxRectInflate(T, 1);
      EXPECT_TRUE(Ink.Left >= In.Left && Ink.Top >= In.Top && Ink.Right <= In.Right && Ink.Bottom <= In.Bottom)
          << "ink " << Ink.Left << "," << Ink.Top << "-" << Ink.Right << "," << Ink.Bottom << " text " << T.Left << ","
          << T.Top << "-" << T.Right << "," << T.Bottom;
      TCanvas* C = cxScreenCanvas()->Canvas();
      C->Font()->Assign(E->ViewInfo()->Font);
      const Integer W = C->TextWidth(Want);
      EXPECT_LE(cxRectWidth(Ink), W + 1);
      EXPECT_GE(cxRectWidth(Ink), W - 4);
      if (A == taLeftJustify)
        EXPECT_LE(Ink.Left - T.Left, 3);
      else
        EXPECT_LE(T.Right - Ink.Right, 4);
    }
  }
}

TEST_F(cxFilterEditHelpers, RegistryKeyedByTheParentClass) {
  TcxFilterEditsController* C = FilterEditsController();
  EXPECT_EQ(C->FindHelper(TcxTextEditProperties::StaticClass()).Get(), TcxFilterTextEditHelper::StaticClass());
  // The last entry going frees the controller; a new one takes registrations.
  // Entries of other modules, stored under their keys, are set aside and put back.
  std::vector<std::pair<TClass, TClass>> Others;
  for (Integer I = C->Count() - 1; I >= 0; --I) {
    TcxRegisteredClassListItemData* D = C->Items(I);
    if (D->ItemClass == TcxTextEditProperties::StaticClass()->ClassParent()) continue;
    Others.emplace_back(D->ItemClass, D->RegisteredClass);
    C->TcxRegisteredClassList::Unregister(D->ItemClass, D->RegisteredClass);
  }
  C->Unregister(TcxTextEditProperties::StaticClass(), TcxFilterTextEditHelper::StaticClass());
  EXPECT_FALSE(FilterEditsControllerExists());
  FilterEditsController()->Register(TcxTextEditProperties::StaticClass(), TcxFilterTextEditHelper::StaticClass());
  EXPECT_TRUE(FilterEditsControllerExists());
  EXPECT_EQ(FilterEditsController()->FindHelper(TcxTextEditProperties::StaticClass()).Get(),
            TcxFilterTextEditHelper::StaticClass());
  for (const auto& [Item, Helper] : Others) FilterEditsController()->TcxRegisteredClassList::Register(Item, Helper);
}

TEST_F(cxFilterEditHelpers, OperatorsAndEditors) {
  TcxCustomFilterEditHelperClass H = ClassOf<TcxFilterTextEditHelper>();
  const TcxFilterControlOperators Ints = H->GetSupportedFilterOperators(nullptr, TcxIntegerValueType::StaticClass());
  EXPECT_FALSE(Ints.Contains(fcoLike));
  EXPECT_FALSE(Ints.Contains(fcoNotLike));
  EXPECT_TRUE(Ints.Contains(fcoEqual));
  EXPECT_TRUE(Ints.Contains(fcoNonBlanks));
  EXPECT_FALSE(Ints.Contains(fcoBetween));
  const TcxFilterControlOperators Strs =
      H->GetSupportedFilterOperators(nullptr, TcxStringValueType::StaticClass(), true);
  for (TcxFilterControlOperator O : {fcoLike, fcoNotLike, fcoBetween, fcoNotBetween, fcoInList, fcoNotInList})
    EXPECT_TRUE(Strs.Contains(O)) << Integer(O);
  EXPECT_FALSE(Strs.Contains(fcoNone));
  EXPECT_FALSE(Strs.Contains(fcoToday));
  // A filter editor takes the column's settings, events cleared.
  TOwned<TcxTextEditProperties> P(New<TcxTextEditProperties>(static_cast<TPersistent*>(nullptr)));
  P->SetMaxLength(3);
  P->SetReadOnly(true);
  P->OnChange = TNotifyEvent::Bind([](TObject*) {});
  TOwned<TcxCustomEdit> E(H->GetFilterEdit(P.get()));
  ASSERT_NE(dynamic_cast<TcxTextEdit*>(E.get()), nullptr);
  auto* EP = static_cast<TcxTextEditProperties*>(E->ActiveProperties());
  EXPECT_EQ(EP->MaxLength(), 3);
  EXPECT_FALSE(EP->ReadOnly());
  EXPECT_TRUE(EP->ValidateOnEnter());
  EXPECT_FALSE(bool(EP->OnChange));
  H->SetFilterValue(E.get(), P.get(), Variant(u"abc"));
  Variant V;
  String S;
  H->GetFilterValue(E.get(), P.get(), V, S);
  EXPECT_EQ(S, u"abc");
}

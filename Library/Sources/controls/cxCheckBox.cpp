/*
 * Implements a check box edit whose edit value can be one of three configurable variants, standing
 * for checked, unchecked and grayed. The properties translate between values and states; the view
 * data turns them into geometry, border and hot or pressed look inside the view info, which then
 * paints itself and can fade between looks. Mouse, space key and accelerator all end in Toggle,
 * which goes through SetState and PrepareEditValue to InternalSetEditValue, where Click and
 * DoChange are raised if the state really changed. The edit value is the source of the state, and
 * the view info keeps a copy that must be kept in step. While a form loads, a state is parked and
 * applied in Loaded, once the configured values are known. An action link, a filter helper and the
 * registration of the classes complete the unit.
 */
#include "cxCheckBox.h"

#include "cxControlsInput.h"
#include "cxEditConsts.h"
#include "cxEditPaintUtils.h"
#include "cxVariants.h"
#include "dxUxTheme.h"

#include <algorithm>

namespace {

constexpr Integer BP_CHECKBOX_PART = 3;
// The check's border style by the container's hot state and the style's border.
constexpr TcxEditBorderStyle ABorderStyles[3][7] = {
    {ebsNone, ebsSingle, ebsThick, ebsFlat, ebs3D, ebsUltraFlat, ebsOffice11},
    {ebsNone, ebsSingle, ebsThick, ebsFlat, ebs3D, ebsUltraFlat, ebsOffice11},
    {ebsFlat, ebsThick, ebsThick, ebs3D, ebs3D, ebsUltraFlat, ebsOffice11},
};
// Indexed by the alignment in the order left, right, centre. Right alignment also yields
// left-aligned text, because it moves the check to the other side and not the text within its own
// rectangle.
constexpr Integer AHorzAlignmentFlags[] = {cxAlignLeft, cxAlignLeft, cxAlignHCenter};

// Looks up the resource text on each call. SetDisplayCheckState compares against the same lookup
// to decide whether a text counts as customised.
String DefaultDisplayText(TcxCheckBoxState AState) {
  switch (AState) {
    case cbsChecked: return cxGetResourceString(cxSEditCheckBoxChecked);
    case cbsUnchecked: return cxGetResourceString(cxSEditCheckBoxUnchecked);
    default: return cxGetResourceString(cxSEditCheckBoxGrayed);
  }
}

// A variant in a form description: null, a Boolean, a number or a text.
Variant ReadVariantValue(TReader* Reader) {
  // NextValue just peeks at the kind of the next value, so each branch has to consume it. The null
  // branch needs SkipValue for that, or the reader would stay on the marker and misread what
  // follows.
  switch (Reader->NextValue()) {
    case vaNull:
    case vaNil:
      Reader->SkipValue();
      return Null();
    case vaFalse:
    case vaTrue:
      return Variant(Reader->ReadBoolean());
    case vaInt8:
    case vaInt16:
    case vaInt32:
      return Variant(Reader->ReadInteger());
    case vaInt64:
      return Variant(Reader->ReadInt64());
    case vaExtended:
    case vaDouble:
    case vaSingle:
    case vaCurrency:
    case vaDate:
      return Variant(Reader->ReadFloat());
    default:
      return Variant(Reader->ReadString());
  }
}

// Masks off the flag bits so that the plain type picks the branch. Each kind written here must be
// one that ReadVariantValue recognises: all integer types share one form, while currency and dates
// go out as floating-point numbers.
void WriteVariantValue(TWriter* Writer, const Variant& V) {
  switch (V.VarType() & varTypeMask) {
    case varBoolean: Writer->WriteBoolean(V.AsBoolean()); break;
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64: Writer->WriteInteger(V.AsInt64()); break;
    case varSingle:
    case varDouble:
    case varCurrency:
    case varDate: Writer->WriteFloat(V.AsDouble()); break;
    default: Writer->WriteString(VarToStr(V)); break;
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Properties

TcxCustomEditViewDataClass TcxCustomCheckBoxProperties::TMeta::GetViewDataClass() const {
  return ClassOf<TcxCustomCheckBoxViewData>();
}
TcxCustomEditClass TcxCustomCheckBoxProperties::TMeta::GetContainerClass() const { return ClassOf<TcxCheckBox>(); }
TcxCustomEditStyleClass TcxCustomCheckBoxProperties::TMeta::GetStyleClass() const {
  return ClassOf<TcxCheckBoxStyle>();
}
TcxCustomEditViewInfoClass TcxCustomCheckBoxProperties::TMeta::GetViewInfoClass() const {
  return ClassOf<TcxCustomCheckBoxViewInfo>();
}

void TcxCustomCheckBoxProperties::Create(TPersistent* AOwner) {
  inherited::Create(AOwner);
  // These starting values must match the defaults in Published and the stored tests in
  // DefineProperties. A value equal to its default is left out of the form, so changing one side
  // alone would make such forms load differently.
  FGlyphCount = 6;
  FNullStyle = nssGrayedChecked;
  FValueChecked = Variant(true);
  FValueGrayed = Null();
  FValueUnchecked = Variant(false);
}

void TcxCustomCheckBoxProperties::Destroy() {
  // The glyph is a private copy owned by this object, so it is released here.
  FreeAndNil(FGlyph);
  inherited::Destroy();
}

// Creates the bitmap on first use. The OnChange hook makes edits done directly on the returned
// bitmap reach Changed, just as a call to SetGlyph does. Calculate uses GlyphOrNil instead, where
// a missing glyph is a normal case.
TBitmap* TcxCustomCheckBoxProperties::InternalGetGlyph() {
  if (!FGlyph) {
    FGlyph = New<TBitmap>();
    FGlyph->OnChange = TNotifyEvent(this, &TcxCustomCheckBoxProperties::GlyphChanged);
  }
  return FGlyph;
}

void TcxCustomCheckBoxProperties::GlyphChanged(TObject*) { Changed(); }

// Copies the picture, so the caller keeps its own bitmap. Null drops the glyph altogether.
void TcxCustomCheckBoxProperties::SetGlyph(TBitmap* Value) {
  if (!Value)
    FreeAndNil(FGlyph);
  else
    InternalGetGlyph()->Assign(Value);
  Changed();
}

void TcxCustomCheckBoxProperties::SetGlyphCount(Integer Value) {
  if (FGlyphCount == Value) return;
  FGlyphCount = Value;
  // Without a glyph the count has no visible effect, so no notification is needed.
  if (FGlyph) Changed();
}

void TcxCustomCheckBoxProperties::SetCaption(const String& Value) {
  // Set before the equality test, so that assigning the same text again still counts as an
  // assignment. PropertiesChanged of the control picks the caption up through this mark and then
  // clears it.
  FIsCaptionAssigned = true;
  if (FCaption == Value) return;
  FCaption = Value;
  Changed();
}

String TcxCustomCheckBoxProperties::DisplayCheckState(TcxCheckBoxState AState) {
  return FIsDisplayCheckStateAssigned[AState] ? FDisplayCheckState[AState] : DefaultDisplayText(AState);
}

void TcxCustomCheckBoxProperties::SetDisplayCheckState(TcxCheckBoxState AState, const String& Value) {
  // An equal text must still go through while the flag is off, because DisplayCheckState ignores
  // the stored text in that case and shows the resource text.
  if (FDisplayCheckState[AState] == Value && FIsDisplayCheckStateAssigned[AState]) return;
  FDisplayCheckState[AState] = Value;
  // Assigning exactly the resource text clears the flag, so the state goes back to following the
  // resource.
  FIsDisplayCheckStateAssigned[AState] = Value != DefaultDisplayText(AState);
  Changed();
}

// Properties have no loading state themselves, so the component that owns them is asked. Without
// an owner component the answer is false and the value setters apply their checks.
bool TcxCustomCheckBoxProperties::IsLoading() {
  TComponent* C = GetOwnerComponent(this);
  return C && C->ComponentState().Contains(csLoading);
}

// True means that the value matches none of the three configured ones, so it is free to be given
// to a state. With the defaults true, null and false, 5 gives true and false gives false.
// IsEditValueValid therefore negates the result.
bool TcxCustomCheckBoxProperties::CheckValue(const Variant& AValue) {
  return !VarEqualsExact(AValue, FValueChecked) && !VarEqualsExact(AValue, FValueGrayed) &&
         !VarEqualsExact(AValue, FValueUnchecked);
}

void TcxCustomCheckBoxProperties::SetValueChecked(const Variant& Value) {
  // Outside loading, null and any value already in use by a state are silently ignored, so the
  // three stay distinct. During loading the values arrive one at a time and may collide for a
  // moment: with the two swapped, ValueChecked is read as false while ValueUnchecked still holds
  // false.
  if (!IsLoading() && (VarIsNull(Value) || !CheckValue(Value))) return;
  FValueChecked = Value;
  Changed();
}

void TcxCustomCheckBoxProperties::SetValueGrayed(const Variant& Value) {
  // Unlike the other two, the grayed value may be null, which is also its default.
  if (!IsLoading() && !CheckValue(Value)) return;
  FValueGrayed = Value;
  Changed();
}

void TcxCustomCheckBoxProperties::SetValueUnchecked(const Variant& Value) {
  if (!IsLoading() && (VarIsNull(Value) || !CheckValue(Value))) return;
  FValueUnchecked = Value;
  Changed();
}

void TcxCustomCheckBoxProperties::SetStateValues(const Variant& AValueChecked, const Variant& AValueGrayed,
                                                 const Variant& AValueUnchecked) {
  // Compares the new values with each other and not with the current ones, so a swap such as true
  // and false to false and true is possible, which the single setters would refuse. Either all
  // three are taken, with one notification, or none.
  if (VarEqualsExact(AValueChecked, AValueGrayed) || VarEqualsExact(AValueChecked, AValueUnchecked) ||
      VarEqualsExact(AValueGrayed, AValueUnchecked) || VarIsNull(AValueChecked) || VarIsNull(AValueUnchecked))
    return;
  FValueChecked = AValueChecked;
  FValueGrayed = AValueGrayed;
  FValueUnchecked = AValueUnchecked;
  Changed();
}

// Goes through PrepareDisplayValue so that the mapping from value to state lives in one place. The
// display value is the ordinal of the state.
TcxCheckBoxState TcxCustomCheckBoxProperties::GetState(const Variant& AEditValue) {
  Variant D;
  PrepareDisplayValue(AEditValue, D, false);
  return TcxCheckBoxState(D.AsInteger());
}

// Checked is tested first and everything unmatched falls through to grayed. With the default
// values, null and 5 both give grayed, though IsEditValueValid refuses the 5.
void TcxCustomCheckBoxProperties::PrepareDisplayValue(const Variant& AEditValue, Variant& DisplayValue, bool) {
  if (VarEqualsExact(AEditValue, FValueChecked))
    DisplayValue = Variant(Integer(cbsChecked));
  else if (VarEqualsExact(AEditValue, FValueUnchecked))
    DisplayValue = Variant(Integer(cbsUnchecked));
  else
    DisplayValue = Variant(Integer(cbsGrayed));
}

bool TcxCustomCheckBoxProperties::IsEditValueValid(Variant& EditValue, bool AEditFocused) {
  return inherited::IsEditValueValid(EditValue, AEditFocused) && !CheckValue(EditValue);
}

// Compares states and not values, so two different values that both map to grayed count as equal.
bool TcxCustomCheckBoxProperties::CompareDisplayValues(const Variant& AEditValue1, const Variant& AEditValue2) {
  return GetState(AEditValue1) == GetState(AEditValue2);
}

String TcxCustomCheckBoxProperties::GetDisplayText(const Variant& AEditValue, bool, bool) {
  return DisplayCheckState(GetState(AEditValue));
}

TcxEditSpecialFeatures TcxCustomCheckBoxProperties::GetSpecialFeatures() {
  return inherited::GetSpecialFeatures() + TcxEditSpecialFeatures{esfNoContentPart, esfClickable};
}

TcxEditSupportedOperations TcxCustomCheckBoxProperties::GetSupportedOperations() {
  return {esoAlwaysHotTrack, esoEditing, esoFiltering, esoHotTrack, esoShowingCaption, esoSorting, esoTransparency};
}

// For properties of another class just the inherited part is copied, and the rest of this object
// stays as it was.
void TcxCustomCheckBoxProperties::DoAssign(TcxCustomEditProperties* AProperties) {
  inherited::DoAssign(AProperties);
  auto* P = dynamic_cast<TcxCustomCheckBoxProperties*>(AProperties);
  if (!P) return;
  FAllowGrayed = P->FAllowGrayed;
  FCaption = P->FCaption;
  FIsCaptionAssigned = P->FIsCaptionAssigned;
  for (Integer I = 0; I < 3; ++I) {
    FDisplayCheckState[I] = P->FDisplayCheckState[I];
    FIsDisplayCheckStateAssigned[I] = P->FIsDisplayCheckStateAssigned[I];
  }
  FFullFocusRect = P->FFullFocusRect;
  // Uses the setter so that this object gets its own bitmap. Copying the pointer would leave two
  // owners, and Destroy would free the same bitmap twice.
  SetGlyph(P->FGlyph);
  FGlyphCount = P->FGlyphCount;
  FMultiLine = P->FMultiLine;
  FNullStyle = P->FNullStyle;
  FShowEndEllipsis = P->FShowEndEllipsis;
  FUseAlignmentWhenInplace = P->FUseAlignmentWhenInplace;
  // Written straight to the fields: SetValueChecked and its siblings would refuse a value that
  // another state of this object still holds.
  FValueChecked = P->FValueChecked;
  FValueGrayed = P->FValueGrayed;
  FValueUnchecked = P->FValueUnchecked;
}

void TcxCustomCheckBoxProperties::DefineProperties(TFiler* Filer) {
  inherited::DefineProperties(Filer);
  // Older descriptions keep the caption here; it is read, never written.
  Filer->DefineProperty(u"Caption", [this](TReader* R) { SetCaption(R->ReadString()); }, nullptr, false);
  // The three values are variants, which the property tables do not carry.
  Filer->DefineProperty(
      u"ValueChecked", [this](TReader* R) { SetValueChecked(ReadVariantValue(R)); },
      [this](TWriter* W) { WriteVariantValue(W, FValueChecked); }, !VarEqualsExact(FValueChecked, Variant(true)));
  // Null is the default and is left out, which also matters because WriteVariantValue has no case
  // of its own for null.
  Filer->DefineProperty(
      u"ValueGrayed", [this](TReader* R) { SetValueGrayed(ReadVariantValue(R)); },
      [this](TWriter* W) { WriteVariantValue(W, FValueGrayed); }, !VarIsNull(FValueGrayed));
  Filer->DefineProperty(
      u"ValueUnchecked", [this](TReader* R) { SetValueUnchecked(ReadVariantValue(R)); },
      [this](TWriter* W) { WriteVariantValue(W, FValueUnchecked); },
      !VarEqualsExact(FValueUnchecked, Variant(false)));
}

// Each SetDefault has to agree with the value a new object starts with, such as 6 for GlyphCount
// and nssGrayedChecked for NullStyle. The default just decides whether a property is written; it
// does not set anything on reading.
void TcxCheckBoxProperties::Published(TPropertyTable& P) {
  using T = TcxCheckBoxProperties;
  P.Property(u"Alignment", &T::Alignment, &T::SetAlignment).NoDefault().Stored(&T::IsAlignmentStored);
  P.Property(u"AllowGrayed", &T::AllowGrayed, &T::SetAllowGrayed).SetDefault(0);
  P.Property(u"AssignedValues", &T::AssignedValues, nullptr);
  P.Property(u"ClearKey", &T::ClearKey, &T::SetClearKey).SetDefault(0);
  P.Property(u"DisplayChecked", &T::DisplayChecked, &T::SetDisplayChecked).Stored(&T::IsDisplayCheckedStored);
  P.Property(u"DisplayUnchecked", &T::DisplayUnchecked, &T::SetDisplayUnchecked)
      .Stored(&T::IsDisplayUncheckedStored);
  P.Property(u"DisplayGrayed", &T::DisplayGrayed, &T::SetDisplayGrayed).Stored(&T::IsDisplayGrayedStored);
  P.Property(u"FullFocusRect", &T::FullFocusRect, &T::SetFullFocusRect).SetDefault(0);
  P.Property(u"Glyph", &T::Glyph, &T::SetGlyph).Stored(&T::HasGlyph);
  P.Property(u"GlyphCount", &T::GlyphCount, &T::SetGlyphCount).SetDefault(6);
  P.Property(u"ImmediatePost", &T::ImmediatePost, &T::SetImmediatePost).SetDefault(0);
  P.Property(u"MultiLine", &T::MultiLine, &T::SetMultiLine).SetDefault(0);
  P.Property(u"NullStyle", &T::NullStyle, &T::SetNullStyle).SetDefault(nssGrayedChecked);
  P.Property(u"ReadOnly", &T::GetReadOnly, &T::SetReadOnly).NoDefault().Stored(&T::IsReadOnlyStored);
  P.Property(u"ShowEndEllipsis", &T::ShowEndEllipsis, &T::SetShowEndEllipsis).SetDefault(0);
  P.Property(u"UseAlignmentWhenInplace", &T::UseAlignmentWhenInplace, &T::SetUseAlignmentWhenInplace).SetDefault(0);
  // The option set is compared in its bit form, so the default is given as bits too.
  P.Property(u"ValidationOptions", &T::ValidationOptions, &T::SetValidationOptions)
      .SetDefault(Int64(TcxEditValidationOptions{evoRaiseException}.Bits()));
  P.Property(u"OnChange", &T::OnChange, &T::OnChange);
  P.Property(u"OnEditValueChanged", &T::OnEditValueChanged, &T::OnEditValueChanged);
  P.Property(u"OnValidate", &T::OnValidate, &T::OnValidate);
}

// ---------------------------------------------------------------------------
// Fading

void TcxCustomCheckControlFadingHelper::Create(TcxCustomCheckBoxViewInfo* AViewInfo) {
  // The starting state comes from the view info, so the first UpdateState starts a fade just when
  // the look has changed since then. The helper keeps a plain back pointer; the view info creates
  // and frees it.
  inherited::Create();
  FViewInfo = AViewInfo;
  FState = AViewInfo->CheckBoxState;
}

TcxCustomEditViewInfo* TcxCustomCheckControlFadingHelper::GetEditViewInfo() { return FViewInfo; }

// An empty check rectangle rules fading out, as PrepareFadingImage would otherwise have to build a
// bitmap without any area.
bool TcxCustomCheckControlFadingHelper::CanFade() {
  return inherited::CanFade() && !cxRectIsEmpty(FViewInfo->CheckBoxRect);
}

void TcxCustomCheckControlFadingHelper::Invalidate() {
  if (IcxEditOwner* O = EditOwner()) O->Invalidate(FViewInfo->CheckBoxRect, false);
}

// Compares the current look with the one seen at the previous call and starts a fade on a
// difference. FState is replaced last because CheckStartFading needs both the old and the new
// look.
void TcxCustomCheckControlFadingHelper::UpdateState() {
  const TcxEditCheckState S = FViewInfo->CheckBoxState;
  if (S == FState) return;
  CheckStartFading(CheckStateToButtonState(FState), CheckStateToButtonState(S));
  FState = S;
}

// Draws the check into a fresh bitmap of the check's size, with the rectangle moved to the origin:
// a check at 10,5 to 23,18 is drawn at 0,0 to 13,13. The bitmap is not kept here; it is handed to
// whoever asked for it.
TcxBitmap32* TcxCustomCheckControlFadingHelper::PrepareFadingImage(TcxEditCheckState AState) {
  const TRect& R = FViewInfo->CheckBoxRect;
  auto* Image = New<TcxBitmap32>(cxRectWidth(R), cxRectHeight(R), true);
  FViewInfo->DrawCheck(Image->cxCanvas(), TRect{0, 0, cxRectWidth(R), cxRectHeight(R)}, AState);
  if (FViewInfo->HasOpaqueBackground()) Image->MakeOpaque();
  return Image;
}

// The images show the normal and the hot look, whichever pair of states UpdateState reported.
void TcxCustomCheckControlFadingHelper::GetFadingImages(TcxBitmap*& AFadeOutImage, TcxBitmap*& AFadeInImage) {
  AFadeOutImage = PrepareFadingImage(ecsNormal);
  AFadeInImage = PrepareFadingImage(ecsHot);
}

// ---------------------------------------------------------------------------
// View info

void TcxCustomCheckBoxViewInfo::Create() {
  inherited::Create();
  // Created after the inherited part, because the helper's Create reads CheckBoxState from this
  // object.
  FadingHelper = GetCheckControlFadingHelperClass().Create(this);
}

void TcxCustomCheckBoxViewInfo::Destroy() {
  // The helper points back to this view info, so it goes first, while the object it refers to is
  // still whole.
  if (FadingHelper) FadingHelper->Free();
  FadingHelper = nullptr;
  inherited::Destroy();
}

void TcxCustomCheckBoxViewInfo::InternalPaint(TcxCanvas* ACanvas) { DrawCustomCheckBox(ACanvas, this); }

// Carries over the look and the checked state, the two things GetUpdateRegion and Repaint compare
// to find out whether the check has to be redrawn.
void TcxCustomCheckBoxViewInfo::Assign(TObject* Source) {
  if (auto* S = dynamic_cast<TcxCustomCheckBoxViewInfo*>(Source)) {
    CheckBoxState = S->CheckBoxState;
    State = S->State;
  }
  inherited::Assign(Source);
}

// The check and focus rectangles hold absolute positions, so they have to move along with the
// inherited ones.
void TcxCustomCheckBoxViewInfo::Offset(Integer DX, Integer DY) {
  inherited::Offset(DX, DY);
  CheckBoxRect = cxRectOffset(CheckBoxRect, DX, DY);
  FocusRect = cxRectOffset(FocusRect, DX, DY);
}

void TcxCustomCheckBoxViewInfo::StoreLastState() {
  inherited::StoreLastState();
  // DoProcessEventsOnViewInfoChanging later compares this with the new look to recognise that the
  // button was released over the control.
  CheckBoxLastState = CheckBoxState;
}

TcxRegion* TcxCustomCheckBoxViewInfo::GetUpdateRegion(TcxContainerViewInfo* AViewInfo) {
  TcxRegion* R = inherited::GetUpdateRegion(AViewInfo);
  auto* Prev = dynamic_cast<TcxCustomCheckBoxViewInfo*>(AViewInfo);
  // A missing previous view info, or one of another class, gives nothing to compare with, so the
  // check is added to the region.
  if (!Prev || Prev->CheckBoxState != CheckBoxState || Prev->State != State) R->Combine(CheckBoxRect, roAdd);
  return R;
}

bool TcxCustomCheckBoxViewInfo::Repaint(TWinControl* AControl, const TRect& AInnerEditRect,
                                        TcxContainerViewInfo* AViewInfo) {
  bool Result = inherited::Repaint(AControl, AInnerEditRect, AViewInfo);
  auto* Prev = dynamic_cast<TcxCustomCheckBoxViewInfo*>(AViewInfo);
  // Asking a control for its handle would create the window, so without one nothing is
  // invalidated.
  if (!AControl->HandleAllocated()) return Result;
  if (!Prev || Prev->CheckBoxState != CheckBoxState || Prev->State != State) {
    // The check rectangle is relative to the view info, so its position is added to get client
    // coordinates of the control.
    const TRect R = cxRectOffset(CheckBoxRect, Left, Top);
    InvalidateRect(AControl->Handle(), reinterpret_cast<const RECT*>(&R), FALSE);
    Result = true;
  }
  return Result;
}

// False, meaning the disabled look, needs all four conditions to fail: a disabled edit that is not
// an inner control, has no text colour of its own and is not natively drawn. The result affects
// both painting and the text rectangle, so IsTextColorAssigned must be set before
// CalculateTextRect runs.
bool TcxCustomCheckBoxViewInfo::IsTextEnabled() {
  return IsContainerInnerControl || Enabled || IsTextColorAssigned || NativeStyle;
}

bool TcxCustomCheckBoxViewInfo::HasOpaqueBackground() {
  return !Transparent && BackgroundColor() != clNone && Painter != nullptr;
}

// Tells DrawEditBackground whether the background has to show through the check. An opaque
// background settles it at once, a skin or a custom glyph counts as transparent, and the theme is
// asked just for a native check. A theme that cannot be opened gives false.
bool TcxCustomCheckBoxViewInfo::IsCheckTransparent() {
  if (!IsBackgroundTransparent()) return false;
  if ((UseSkins && Painter) || HasGlyph) return true;
  if (!NativeStyle) return false;
  HTHEME Theme = OpenTheme(totButton);
  return Theme && IsThemeBackgroundPartiallyTransparent(Theme, BP_CHECKBOX_PART, GetCheckNativeState(State, CheckBoxState));
}

// The look is a parameter and not read from CheckBoxState, so that the fading helper can draw the
// normal and the hot image whatever the current look is. The checked state still comes from the
// view info.
void TcxCustomCheckBoxViewInfo::DrawCheck(TcxCanvas* ACanvas, const TRect& R, TcxEditCheckState ACheckState) {
  DrawEditCheck(ACanvas, R, State, ACheckState, CheckBoxGlyph, CheckBoxGlyphCount, CheckBorderStyle, NativeStyle,
                BorderColor, BackgroundColor(), !IsBackgroundTransparent(), IsDesigning, Focused, true,
                UseSkins ? Painter : nullptr, NullValueShowingStyle);
}

void TcxCustomCheckBoxViewInfo::DrawText(TcxCanvas* ACanvas) {
  DrawCheckBoxText(ACanvas, Text, Font, TextColor, TextRect, Integer(DrawTextFlags), IsTextEnabled());
}

void DrawCustomCheckBox(TcxCanvas* ACanvas, TcxCustomCheckBoxViewInfo* AViewInfo) {
  TcxCustomCheckBoxViewInfo* V = AViewInfo;
  // The negative inflation shrinks the check rectangle by its border: with an offset of 2, 0,0 to
  // 13,13 becomes 2,2 to 11,11.
  const TRect GlyphRect = cxRectInflate(V->CheckBoxRect, -V->CheckBorderOffset);
  V->DrawEditBackground(ACanvas, V->Bounds, GlyphRect, V->IsCheckTransparent());
  // The fading image replaces the check just when a fade is running and its image could be drawn.
  // Otherwise the check is painted directly, so it is not missing in either case.
  const bool Faded = V->FadingHelper->Active() && V->FadingHelper->DrawImage(ACanvas->Handle(), V->CheckBoxRect);
  if (!Faded) V->DrawCheck(ACanvas, V->CheckBoxRect, V->CheckBoxState);
  // A centred check has no text beside it.
  if (V->Alignment != taCenter) V->DrawText(ACanvas);
  if (!cxRectIsEmpty(V->FocusRect)) {
    ACanvas->Font()->SetColor(clBtnText);
    ACanvas->Brush()->SetColor(V->BackgroundColor());
    ACanvas->DrawFocusRect(V->FocusRect);
  }
}

// ---------------------------------------------------------------------------
// View data

TcxCheckAlignment TcxCustomCheckBoxViewData::CheckAlignment(TAlignment AAlignment) const {
  switch (AAlignment) {
    case taRightJustify: return TcxCheckAlignment::Right;
    case taCenter: return TcxCheckAlignment::Center;
    default: return TcxCheckAlignment::Left;
  }
}

// Embedded is a special case of in place, so FIsInplace has to be tested first.
TcxCheckBoxPlacement TcxCustomCheckBoxViewData::Placement() const {
  if (!FIsInplace) return TcxCheckBoxPlacement::Standalone;
  return Properties()->IsEmbeddedEdit() ? TcxCheckBoxPlacement::Embedded : TcxCheckBoxPlacement::Inplace;
}

// An in-place check without text is centred, unless the edit is embedded or the properties insist
// on their own alignment. The answer depends on the text, so Calculate fills in Text before
// calling this.
TAlignment TcxCustomCheckBoxViewData::GetAlignment(const String& AText) {
  if (FIsInplace && !Properties()->IsEmbeddedEdit() && !Properties()->UseAlignmentWhenInplace() && AText.empty())
    return taCenter;
  return Properties()->Alignment();
}

// Shared by painting and measuring; vertical centring is added for painting alone. MultiLine wins
// over ShowEndEllipsis: left-aligned text with both set gets word wrapping and no ellipsis.
Integer TcxCustomCheckBoxViewData::GetTextFlags(bool ADrawing) {
  TcxCustomCheckBoxProperties* P = Properties();
  Integer F = AHorzAlignmentFlags[P->Alignment()] | cxShowPrefix;
  if (ADrawing) F |= cxAlignVCenter;
  if (P->MultiLine())
    F |= cxWordBreak | cxDontClip;
  else if (P->ShowEndEllipsis())
    F |= cxShowEndEllipsis | cxSingleLine;
  else
    F |= cxSingleLine;
  return F;
}

Integer TcxCustomCheckBoxViewData::GetDrawTextFlags() { return GetTextFlags(true); }

// Sets a provisional text rectangle, which CalculateTextRect replaces once the check has its
// place. Without an edit control the text already in the view info is kept.
void CalculateCheckBoxViewInfo(TcxCustomCheckBoxViewData* AViewData, TcxCustomCheckBoxViewInfo* AViewInfo, bool) {
  AViewInfo->TextRect = cxRectContent(AViewInfo->ClientRect, AViewData->EditContentParams.Offsets);
  if (TcxCustomEdit* E = AViewData->Edit()) AViewInfo->Text = E->Caption();
}

// Needs Alignment and CheckBoxSize in the view info, and its result is the input of
// CalculateTextRect, so the calls must keep this order.
void TcxCustomCheckBoxViewData::CalculateCheckBoxRect(TcxCustomCheckBoxViewInfo* AViewInfo) {
  AViewInfo->CheckBoxRect = cxCheckBoxCheckRect(AViewInfo->ClientRect, AViewInfo->CheckBoxSize,
                                                CheckAlignment(AViewInfo->Alignment), Placement());
}

void TcxCustomCheckBoxViewData::CalculateTextRect(TcxCustomCheckBoxViewInfo* AViewInfo) {
  AViewInfo->TextRect = cxCheckBoxTextRect(AViewInfo->ClientRect, AViewInfo->CheckBoxRect,
                                           CheckAlignment(AViewInfo->Alignment), FIsInplace,
                                           AViewInfo->IsTextEnabled(), FStyle->LookAndFeel()->SkinPainter() != nullptr);
}

// The first matching condition wins: disabled, held down by the space key, designing or mouse
// outside, no button held, left button. The previous look is read before it is overwritten: a left
// press inside stays pressed while the mouse moves within, but leaving gives normal, and coming
// back with the button still down stays normal. So a drag that starts outside does not press the
// check.
void TcxCustomCheckBoxViewData::CalculateCheckBoxState(TcxCustomCheckBoxViewInfo* AViewInfo, const TPoint& P,
                                                       TcxMouseButton Button, TShiftState Shift) {
  auto* Box = dynamic_cast<TcxCustomCheckBox*>(FEdit);
  TcxEditCheckState S;
  if (!Enabled)
    S = ecsDisabled;
  else if (Box && Box->IsCheckPressed())
    S = ecsPressed;
  else if (IsDesigning || !PtInRect(AViewInfo->BorderRect, P))
    S = ecsNormal;
  else if (!Shift.Contains(ssLeft) && !Shift.Contains(ssRight) && !Shift.Contains(ssMiddle))
    S = ecsHot;
  else if (Shift.Contains(ssLeft) && (Button == cxmbLeft || AViewInfo->CheckBoxState == ecsPressed))
    S = ecsPressed;
  else
    S = ecsNormal;
  AViewInfo->CheckBoxState = S;
}

void TcxCustomCheckBoxViewData::Calculate(TcxCanvas* ACanvas, const TRect& ABounds, const TPoint& P,
                                          TcxMouseButton Button, TShiftState Shift, TcxCustomEditViewInfo* AViewInfo,
                                          bool AIsMouseEvent) {
  inherited::Calculate(ACanvas, ABounds, P, Button, Shift, AViewInfo, AIsMouseEvent);
  auto* V = static_cast<TcxCustomCheckBoxViewInfo*>(AViewInfo);
  TcxCustomCheckBoxProperties* Props = Properties();
  if (!FStyle->HasBorder()) {
    // The view info and its container base each have a border style of their own under the same
    // name, and both are cleared here.
    V->BorderStyle = ebsNone;
    V->TcxContainerViewInfo::BorderStyle = cbsNone;
  }
  V->IsEditClass = true;
  V->DrawSelectionBar = false;
  V->HasPopupWindow = false;
  V->DrawTextFlags = Cardinal(GetDrawTextFlags());
  CalculateCheckBoxViewInfo(this, V, AIsMouseEvent);
  // Must follow the text, as an empty one can centre an in-place check, and must precede the
  // rectangles, which are laid out by this alignment.
  V->Alignment = GetAlignment(V->Text);
  // The first index is the container's hot state, the second the style's border. For example,
  // ebsSingle stays ebsSingle in the first two rows and becomes ebsThick in the third.
  V->CheckBorderStyle = ABorderStyles[V->HotState][FStyle->EditBorderStyle()];
  V->CheckBoxGlyph = Props->GlyphOrNil();
  V->CheckBoxGlyphCount = Props->GlyphCount();
  V->NullValueShowingStyle = Props->NullStyle();
  V->HasGlyph = IsGlyphValid(V->CheckBoxGlyph, V->CheckBoxGlyphCount);
  TcxCustomLookAndFeelPainter* Skin = FStyle->LookAndFeel()->SkinPainter();
  V->CheckBorderOffset = GetEditCheckBorderOffset(V->CheckBorderStyle, NativeStyle, V->HasGlyph, Skin);
  // Set ahead of CalculateTextRect, which asks IsTextEnabled and through it this flag. A skin
  // counts as assigning a colour if it supplies one for disabled or enabled text as queried here.
  V->IsTextColorAssigned = FStyle->IsValueAssigned(csvTextColor) ||
                           (Skin && Skin->DefaultEditorTextColor(true) != clDefault);
  V->CheckBoxSize = GetEditCheckSize(ACanvas, NativeStyle, V->CheckBoxGlyph, V->CheckBoxGlyphCount,
                                     V->UseSkins ? V->Painter : nullptr);
  // Each step uses the result of the one before: the check's place, the text beside it, the look
  // under the mouse, and then the focus rectangle around the text.
  CalculateCheckBoxRect(V);
  CalculateTextRect(V);
  CalculateCheckBoxState(V, P, Button, Shift);
  CalculateCustomCheckBoxViewInfo(ACanvas, this, V);
  // The single border of an in-place check gets its own colour: highlighted when the container is
  // selected or an enabled edit is being designed, otherwise the fixed default.
  if (FIsInplace && V->CheckBorderStyle == ebsSingle)
    V->BorderColor = (V->HotState == chsSelected || (IsDesigning && Enabled)) ? clHighlight
                                                                                : cxEditCheckBoxSingleBorderDefaultColor;
  // Comes last because the helper compares the new look with the former one and works with the
  // check rectangle computed above.
  V->FadingHelper->UpdateState();
}

// A standalone edit without a border takes room for nothing but its shadow, which lies at the
// right and the bottom.
TRect TcxCustomCheckBoxViewData::GetBorderExtent() {
  if (FIsInplace || FStyle->HasBorder()) return inherited::GetBorderExtent();
  return HasShadow() ? TRect{0, 0, cxEditShadowWidth, cxEditShadowWidth} : TRect{};
}

// Prepares the view info for drawing a given value; preview mode shows a checked box whatever the
// value is. An in-place check loses its text here, so the focus rectangle has to be computed
// again. The canvas may be null because CalculateCustomCheckBoxViewInfo does not use it.
void TcxCustomCheckBoxViewData::EditValueToDrawValue(const Variant& AEditValue, TcxCustomEditViewInfo* AViewInfo) {
  auto* V = static_cast<TcxCustomCheckBoxViewInfo*>(AViewInfo);
  V->State = PreviewMode ? cbsChecked : Properties()->GetState(AEditValue);
  if (FIsInplace && !Properties()->IsEmbeddedEdit()) V->Text = String();
  CalculateCustomCheckBoxViewInfo(nullptr, this, V);
}

void CalculateCustomCheckBoxViewInfo(TcxCanvas*, TcxCustomCheckBoxViewData* AViewData,
                                     TcxCustomCheckBoxViewInfo* AViewInfo) {
  TcxCustomCheckBoxViewInfo* V = AViewInfo;
  V->SetBackgroundColor(AViewData->Style()->Color());
  // Cleared first, so that every early return below leaves an empty rectangle, which
  // DrawCustomCheckBox takes as no focus mark.
  V->FocusRect = TRect{};
  const bool Inplace = AViewData->IsInplace();
  const bool Embedded = AViewData->Properties()->IsEmbeddedEdit();
  const bool Centred = V->Alignment == taCenter;
  // Two cases show focus: a check with text beside it that is standalone or embedded, and a
  // centred in-place check whose paint options ask for it. A centred standalone check gets no
  // rectangle.
  const bool Show = V->Focused && (((!Inplace || Embedded) && !Centred) ||
                                   (Inplace && Centred && V->PaintOptions.Contains(epoShowFocusRectWhenInplace)));
  if (!Show) return;
  TRect R;
  if (Centred) {
    R = cxRectInflate(V->ClientRect, -1);
  } else if (!V->Text.empty()) {
    if (AViewData->Properties()->FullFocusRect()) {
      R = V->TextRect;
    } else {
      // Measures the text so that the rectangle hugs it, whereas FullFocusRect takes the whole
      // text area. The measuring starts from TextRect, which sets the position and the width
      // available for wrapping.
      TcxScreenCanvas* C = cxScreenCanvas();
      C->SetFont(V->Font);
      R = V->TextRect;
      C->TextExtent(V->Text, R, Integer(V->DrawTextFlags));
      C->Dormant();
    }
    // Leaves one pixel of air around the text and one more below it: text measured at 20,4 to
    // 80,17 gives 19,3 to 81,19.
    R = cxRectInflate(R, 1);
    ++R.Bottom;
  } else {
    return;
  }
  if (cxRectIsEmpty(R)) return;
  if (Centred) {
    R.Top = std::max(R.Top, V->ClientRect.Top);
    R.Bottom = std::min(R.Bottom, V->ClientRect.Bottom);
  } else {
    // Keeps the rectangle near the text area and one pixel inside the border. In place the limit
    // also loses two pixels at top and bottom: a text area from 2 to 20 is first widened to 1 to
    // 21 and then cut to 3 to 19.
    TRect Limit = cxRectInflate(V->TextRect, 1);
    if (Inplace) Limit = cxRectInflate(Limit, 0, -2);
    Limit.Right = std::min(Limit.Right, V->BorderRect.Right - 1);
    cxRectIntersect(R, R, Limit);
  }
  V->FocusRect = R;
}

TSize TcxCustomCheckBoxViewData::InternalGetEditConstantPartSize(TcxCanvas* ACanvas, bool AIsInplace,
                                                                 const TcxEditSizeProperties& AEditSizeProperties,
                                                                 TSize& MinContentSize,
                                                                 TcxCustomEditViewInfo* AViewInfo) {
  const TSize Inherited =
      inherited::InternalGetEditConstantPartSize(ACanvas, AIsInplace, AEditSizeProperties, MinContentSize, AViewInfo);
  TcxCustomCheckBoxProperties* P = Properties();
  TcxCustomLookAndFeelPainter* Skin = FStyle->LookAndFeel()->SkinPainter();
  const TSize Check = GetEditCheckSize(ACanvas, NativeStyle, P->GlyphOrNil(), P->GlyphCount(), Skin);
  const String Caption = FEdit ? FEdit->Caption() : String();
  // The caption adds to the size just for a standalone check with text beside it. In-place and
  // centred checks are sized without it.
  const bool HasCaption = !AIsInplace && P->Alignment() != taCenter && !Caption.empty();
  TSize Text{0, 0};
  if (HasCaption) {
    Integer Wrap = cxCheckBoxCaptionWidth(AEditSizeProperties.Width, Inherited.cx, Check.cx, AIsInplace);
    if (!Enabled && !NativeStyle) --Wrap;
    TcxScreenCanvas* C = cxScreenCanvas();
    C->SetFont(FStyle->VisibleFont());
    // The width is kept at one pixel or more, since a narrow edit can leave nothing for the text
    // and the measuring needs a rectangle with a width.
    TRect R{0, 0, std::max(Wrap, 1), 0};
    // Measured without accelerator marks, which take no room when painted: &Wrap is measured as
    // Wrap. With the marks gone, prefix handling is switched off too, so that no remaining
    // ampersand is interpreted.
    C->TextExtent(RemoveAccelChars(Caption, false), R, GetTextFlags(false) & ~cxShowPrefix);
    C->Dormant();
    Text = TSize{cxRectWidth(R), cxRectHeight(R)};
  }
  return cxCheckBoxAutoSize(Inherited, Check, HasCaption, Text, AIsInplace);
}

// ---------------------------------------------------------------------------
// Action link

TcxCustomCheckBox* TcxCheckBoxActionLink::CheckBox() const { return static_cast<TcxCustomCheckBox*>(FClient); }

// Beyond the inherited test, the box must not be grayed and must agree with the action.
// IsStateStored relies on this to leave the state out of the form when the action can supply it.
bool TcxCheckBoxActionLink::IsCheckedLinked() const {
  return TActionLink::IsCheckedLinked() && CheckBox()->State() != cbsGrayed &&
         CheckBox()->Checked() == CustomAction()->Checked();
}

// Asks the inherited IsCheckedLinked directly, because the override above also demands that box
// and action agree, and that fails exactly when the new value still has to be copied.
void TcxCheckBoxActionLink::SetChecked(bool Value) {
  // Reached once the action holds its new value: a check box in step follows
  // it, a grayed one stays.
  if (TActionLink::IsCheckedLinked() && CheckBox()->State() != cbsGrayed) CheckBox()->SetCheckedQuietly(Value);
}

// ---------------------------------------------------------------------------
// The control

NV_MESSAGE_MAP(TcxCustomCheckBox) {
  M.On<&TcxCustomCheckBox::WMLButtonUp>(WM_LBUTTONUP);
  M.On<&TcxCustomCheckBox::CMDialogChar>(CM_DIALOGCHAR);
  M.On<&TcxCustomCheckBox::CMParentColorChanged>(CM_PARENTCOLORCHANGED);
}

void TcxCustomCheckBox::Initialize() {
  inherited::Initialize();
  // Without double clicks the second of two quick clicks arrives as an ordinary press, so each
  // click toggles the check.
  SetControlStyle(ControlStyle() - TControlStyle{csDoubleClicks});
  SetParentBackground(true);
  SetWidth(121);
  // Written straight to the field, so no event is raised. It makes a new check box start
  // unchecked, where an unmatched value would show as grayed.
  FEditValue = ActiveProperties()->ValueUnchecked();
}

TcxCheckBoxState TcxCustomCheckBox::State() {
  // During loading the edit value does not reflect the state read from the form yet, so the parked
  // one is reported.
  if (IsLoading() && FIsLoadingStateAssigned) return FLoadingState;
  return ActiveProperties()->GetState(EditValue());
}

void TcxCustomCheckBox::SetState(TcxCheckBoxState Value) {
  // The values for the three states may not have been read yet, so the state is parked here and
  // applied in Loaded.
  if (IsLoading()) {
    FLoadingState = Value;
    FIsLoadingStateAssigned = true;
    return;
  }
  if (Value == State()) return;
  Variant V;
  PrepareEditValue(Variant(Integer(Value)), V, InternalFocused());
  InternalSetEditValue(V, true);
}

void TcxCustomCheckBox::PrepareEditValue(const Variant& ADisplayValue, Variant& EditValue, bool) {
  TcxCustomCheckBoxProperties* P = ActiveProperties();
  // Null and empty are caught before AsInteger and sent to the default branch as -1, giving an
  // unassigned value. The other numbers are state ordinals, so 1 gives the checked value.
  switch (VarIsNull(ADisplayValue) || ADisplayValue.IsEmpty() ? -1 : ADisplayValue.AsInteger()) {
    case 0: EditValue = P->ValueUnchecked(); break;
    case 1: EditValue = P->ValueChecked(); break;
    case 2: EditValue = P->ValueGrayed(); break;
    default: EditValue = Unassigned(); break;
  }
}

// Reads the state before and after the inherited call, so events follow what was really stored and
// not what was asked for. Replacing one unmatched value by another leaves the state grayed and
// raises neither Click nor DoChange. The refresh happens in any case.
void TcxCustomCheckBox::InternalSetEditValue(const Variant& Value, bool AValidateEditValue) {
  const TcxCheckBoxState Prev = ActiveProperties()->GetState(FEditValue);
  inherited::InternalSetEditValue(Value, AValidateEditValue);
  const TcxCheckBoxState Now = ActiveProperties()->GetState(FEditValue);
  if (Now != Prev) {
    ViewInfo()->State = Now;
    Click();
    DoChange();
  }
  ShortRefreshContainer(false);
}

// With AllowGrayed the cycle runs unchecked, grayed, checked, unchecked; without it the grayed
// step is skipped. A box that is grayed anyway moves on to checked. The inner block ends the event
// lock and the user action before the value is posted.
void TcxCustomCheckBox::Toggle() {
  TcxCustomCheckBoxProperties* P = ActiveProperties();
  {
    const TcxScopedLock ChangeEventsLock(this, &TcxCustomEdit::LockChangeEvents, true);
    const auto UserAction = UserActionScope(true);
    switch (State()) {
      case cbsUnchecked: SetState(P->AllowGrayed() ? cbsGrayed : cbsChecked); break;
      case cbsChecked: SetState(cbsUnchecked); break;
      case cbsGrayed: SetState(cbsChecked); break;
    }
  }
  // Validation runs just when the value is to be posted at once and can be, and a failed
  // validation leaves the value unposted.
  if (P->ImmediatePost() && CanPostEditValue() && InternalValidateEdit()) InternalPostEditValue();
}

// Both locks are held for the whole assignment, because InternalSetEditValue calls Click and
// DoChange on a change of state. The action link uses this to follow its action without answering
// with a click of its own.
void TcxCustomCheckBox::SetCheckedQuietly(bool Value) {
  const TcxScopedLock ClickLock(this, &TcxCustomEdit::LockClick);
  const TcxScopedLock ChangeEventsLock(this, &TcxCustomEdit::LockChangeEvents, false);
  SetChecked(Value);
}

void TcxCustomCheckBox::InvalidateCheckRect() {
  if (HandleAllocated()) InvalidateRect(ViewInfo()->CheckBoxRect, false);
}

void TcxCustomCheckBox::KeyDown(Word& Key, TShiftState Shift) {
  inherited::KeyDown(Key, Shift);
  // Tested after the inherited call, which may have changed the key.
  if (Key != VK_SPACE) return;
  TcxCustomCheckBoxViewInfo* V = ViewInfo();
  if (V->CheckBoxState == ecsNormal || V->CheckBoxState == ecsHot) {
    // Must be set before the refresh: CalculateCheckBoxState runs again then and keeps the check
    // pressed on the strength of IsCheckPressed. The toggle itself waits for KeyUp, and key repeat
    // does nothing more here because the look is already pressed.
    FIsCheckPressed = true;
    V->CheckBoxState = ecsPressed;
    ShortRefreshContainer(false);
    Key = 0;
  }
}

void TcxCustomCheckBox::KeyUp(Word& Key, TShiftState Shift) {
  inherited::KeyUp(Key, Shift);
  // A space released without having been pressed here, for instance because focus arrived in
  // between, finds no pressed check and does not toggle.
  if (Key != VK_SPACE || ViewInfo()->CheckBoxState != ecsPressed) return;
  // The pressed mark and look are cleared before Toggle, so the refresh it causes does not paint
  // the check as still held down.
  FIsCheckPressed = false;
  ViewInfo()->CheckBoxState = ecsNormal;
  InvalidateCheckRect();
  Toggle();
}

void TcxCustomCheckBox::KeyPress(Char& Key) {
  if (IsInplace() && Key == u' ') {
    // When KeyDown has already pressed the check, KeyUp will toggle it and doing so here would
    // undo that. This covers an in-place edit that gets the character without having handled the
    // key press.
    if (!FIsCheckPressed || !Enabled()) Toggle();
    Key = 0;
    return;
  }
  inherited::KeyPress(Key);
}

void TcxCustomCheckBox::DoExit() {
  // If focus leaves while space is held, the KeyUp goes elsewhere, and without this reset the
  // check would stay pressed.
  FIsCheckPressed = false;
  inherited::DoExit();
}

void TcxCustomCheckBox::WMLButtonUp(TMessage& Message) {
  // The click comes from the state change, not from the framework's release.
  SetControlState(ControlState() - TControlState{csClicked});
  InheritedMessage<inherited>(Message);
}

void TcxCustomCheckBox::CMDialogChar(TMessage& Message) {
  if (IsAccel(Word(Message.WParam), Caption()) && CanFocus()) {
    SetFocus();
    // SetFocus may not succeed, for example when the edit being left keeps the focus, so the check
    // is toggled just when focus has arrived. The accelerator counts as handled either way.
    if (Focused()) Toggle();
    Message.Result = 1;
    return;
  }
  InheritedMessage<inherited>(Message);
}

void TcxCustomCheckBox::CMParentColorChanged(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  // The native background depends on the parent, so a change of the parent's colour needs a
  // repaint.
  if (IsNativeBackground()) Invalidate();
}

void TcxCustomCheckBox::DoProcessEventsOnViewInfoChanging() {
  inherited::DoProcessEventsOnViewInfoChanging();
  // The button went up over the control.
  TcxCustomCheckBoxViewInfo* V = ViewInfo();
  // Leaving the control with the button held turns pressed into normal and not into hot, so
  // dragging out cancels the click.
  if (V->CheckBoxLastState == ecsPressed && V->CheckBoxState == ecsHot) Toggle();
}

void TcxCustomCheckBox::PropertiesChanged(TObject* Sender) {
  TcxCustomCheckBoxProperties* P = ActiveProperties();
  if (P->IsCaptionAssigned()) {
    SetCaption(P->Caption());
    // The caption is handed over once. If the mark stayed, each later change of the properties
    // would overwrite a caption set on the control itself.
    P->ClearCaptionAssigned();
  }
  const TcxCheckBoxState S = State();
  // A change of properties can alter the state while the edit value stays the same: a value of 5
  // shows grayed until ValueChecked becomes 5, and then it is checked. The copy in the view info
  // tells what was shown before, and the events are raised unless locked.
  if (ViewInfo()->State != S) {
    ViewInfo()->State = S;
    InvalidateCheckRect();
    if (!AreChangeEventsLocked()) {
      Click();
      DoChange();
    }
  }
  inherited::PropertiesChanged(Sender);
}

void TcxCustomCheckBox::Loaded() {
  // Tells ActionChange that loading is being finished, so that a state read from the form prevails
  // over the one of the action. The TFinally resets it even if something below throws.
  FIsLoaded = true;
  TFinally Done([&] { FIsLoaded = false; });
  const TcxScopedLock ChangeEventsLock(this, &TcxCustomEdit::LockChangeEvents, false);
  const TcxScopedLock ClickLock(this, &TcxCustomEdit::LockClick);
  inherited::Loaded();
  if (FIsLoadingStateAssigned) {
    // Cleared before SetState, so the parked state is used once and State reads the edit value
    // from then on.
    FIsLoadingStateAssigned = false;
    SetState(FLoadingState);
  } else if (!IsDBEdit()) {
    // The unchecked value may have been loaded after Initialize stored the default. If it is now
    // 5, the old false matches nothing and would show as grayed. A data-bound edit is left alone,
    // since its value comes from the data.
    SetState(cbsUnchecked);
  }
}

TcxContainerStyleValues TcxCustomCheckBox::InternalGetNotPublishedStyleValues() {
  return inherited::InternalGetNotPublishedStyleValues() + TcxContainerStyleValues{csvEdges};
}

TcxEditStateColorKind TcxCustomCheckBox::GetEditStateColorKind() { return cxEditStateColorKindMap[Enabled()]; }

bool TcxCustomCheckBox::CanHaveTransparentBorder() { return !IsInplace() && !ActiveProperties()->IsEmbeddedEdit(); }

TRect TcxCustomCheckBox::GetShadowBounds() {
  // A native standalone edit with a transparent border draws two pixels inside its bounds, so the
  // shadow rectangle is pulled in by as much.
  if (!IsInplace() && !ActiveProperties()->IsEmbeddedEdit() && IsNativeStyle() && Style()->TransparentBorder())
    return cxRectInflate(GetControlRect(this), -2);
  return inherited::GetShadowBounds();
}

bool TcxCustomCheckBox::IsNativeBackground() {
  return IsNativeStyle() && ParentBackground() && !IsInplace() && !Transparent();
}

void TcxCustomCheckBox::TextChanged() {
  inherited::TextChanged();
  ShortRefreshContainer(false);
}

void TcxCustomCheckBox::ActionChange(TObject* Sender, bool CheckDefaults) {
  inherited::ActionChange(Sender, CheckDefaults);
  // A state waiting to be applied by Loaded has priority over the action's.
  if ((IsLoading() || FIsLoaded) && FIsLoadingStateAssigned) return;
  auto* A = dynamic_cast<TCustomAction*>(Sender);
  // CheckDefaults asks to fill in just what still has its default, so a box that is already
  // checked keeps its state.
  if (!A || (CheckDefaults && Checked())) return;
  if (auto* L = dynamic_cast<TcxCheckBoxActionLink*>(ActionLink())) L->SetChecked(A->Checked());
}

// The state is left out of the form while the box is in step with its action, which will supply it
// again.
bool TcxCustomCheckBox::IsStateStored() {
  TControlActionLink* L = ActionLink();
  return !(L && L->Action() && L->IsCheckedLinked());
}

void TcxCheckBox::Published(TPropertyTable& P) {
  using T = TcxCheckBox;
  P.Property(u"AutoSize", &T::AutoSize, &T::SetAutoSize).SetDefault(1);
  P.Property(u"Caption", &T::Caption, &T::SetCaption);
  P.Property(u"Checked", &T::Checked, &T::SetChecked).Stored(false);
  P.Property(u"ParentBackground", &T::ParentBackground, &T::SetParentBackground).SetDefault(1);
  P.Property(u"ParentColor", &T::ParentColor, &T::SetParentColor).SetDefault(1);
  P.Property(u"Properties", &T::Properties, &T::SetProperties);
  P.Property(u"State", &T::State, &T::SetState).SetDefault(cbsUnchecked).Stored(&T::IsStateStored);
  P.Property(u"Style", &T::Style, &T::SetStyle);
  P.Property(u"StyleDisabled", &T::StyleDisabled, &T::SetStyleDisabled);
  P.Property(u"StyleFocused", &T::StyleFocused, &T::SetStyleFocused);
  P.Property(u"StyleHot", &T::StyleHot, &T::SetStyleHot);
  P.Property(u"TabStop", &T::TabStop, &T::SetTabStop).SetDefault(1);
  P.Property(u"Transparent", &T::Transparent, &T::SetTransparent).SetDefault(0);
  P.Property(u"OnEditing", &T::OnEditing, &T::OnEditing);
}

// ---------------------------------------------------------------------------
// Filter helper

void TcxFilterCheckBoxHelper::TMeta::InitializeProperties(TcxCustomEditProperties* AProperties,
                                                          TcxCustomEditProperties* AEditProperties, bool) const {
  auto* Combo = static_cast<TcxCustomComboBoxProperties*>(AProperties);
  auto* Check = static_cast<TcxCustomCheckBoxProperties*>(AEditProperties);
  Combo->SetIDefaultValuesProvider(nullptr);
  ClearPropertiesEvents(Combo);
  Combo->Items()->Clear();
  // The order is fixed: GetFilterValue and SetFilterValue take item 0 as checked and item 1 as
  // unchecked. Grayed has no item.
  Combo->Items()->Add(Check->GetDisplayText(Check->ValueChecked()));
  Combo->Items()->Add(Check->GetDisplayText(Check->ValueUnchecked()));
  Combo->SetDropDownListStyle(lsFixedList);
}

TcxFilterControlOperators TcxFilterCheckBoxHelper::TMeta::GetSupportedFilterOperators(TcxCustomEditProperties*,
                                                                                       TClass, bool) const {
  return {fcoEqual, fcoNotEqual, fcoBlanks, fcoNonBlanks};
}

void TcxFilterCheckBoxHelper::TMeta::GetFilterValue(TcxCustomEdit* AEdit, TcxCustomEditProperties* AEditProperties,
                                                    Variant& V, String& S) const {
  auto* Check = static_cast<TcxCustomCheckBoxProperties*>(AEditProperties);
  switch (static_cast<TcxCustomComboBox*>(AEdit)->ItemIndex()) {
    case 0: V = Check->ValueChecked(); break;
    case 1: V = Check->ValueUnchecked(); break;
    // No selection means no value, so both the value and its text are emptied.
    default:
      V = Null();
      S = String();
      return;
  }
  S = Check->GetDisplayText(V);
}

void TcxFilterCheckBoxHelper::TMeta::SetFilterValue(TcxCustomEdit* AEdit, TcxCustomEditProperties* AEditProperties,
                                                    const Variant& AValue) const {
  static constexpr Integer AItemIndexMap[] = {1, 0, -1};  // unchecked, checked, grayed
  auto* Check = static_cast<TcxCustomCheckBoxProperties*>(AEditProperties);
  // Grayed, and with it every value that matches neither of the two items, maps to -1 and clears
  // the selection.
  static_cast<TcxCustomComboBox*>(AEdit)->SetItemIndex(AItemIndexMap[Check->GetState(AValue)]);
}

// ---------------------------------------------------------------------------
// Module

namespace {
void cxCheckBoxInitialization() {
  RegisterClasses({TcxCheckBox::StaticClass()});
  GetRegisteredEditProperties()->Register(TcxCheckBoxProperties::StaticClass(),
                                          cxGetResourceString(scxSEditRepositoryCheckBoxItem));
  FilterEditsController()->Register(TcxCheckBoxProperties::StaticClass(), TcxFilterCheckBoxHelper::StaticClass());
}

// Undoes the registrations at shutdown. Both registries are tested first, as either may already be
// gone by then.
void cxCheckBoxFinalization() {
  if (FilterEditsControllerExists())
    FilterEditsController()->Unregister(TcxCheckBoxProperties::StaticClass(),
                                        TcxFilterCheckBoxHelper::StaticClass());
  if (TcxRegisteredClasses* R = GetRegisteredEditProperties()) R->Unregister(TcxCheckBoxProperties::StaticClass());
}
}  // namespace

const TdxModule cxCheckBoxModule = {u"cxCheckBox", &cxCheckBoxInitialization, &cxCheckBoxFinalization};

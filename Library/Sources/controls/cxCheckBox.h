// The check box: an edit control whose variant edit value maps, through
// three configurable values, to unchecked, checked and grayed; a check drawn
// from a glyph strip, by the skin, themed or built in, and an optional
// caption. Space, a click and the caption's accelerator cycle the state.
// GUI thread only.
#pragma once

#include "cxComboBox.h"
#include "cxEditCheck.h"
#include "cxTextEdit.h"
#include "cxTypedEdit.h"

// Declared ahead because the fading helper holds a view info pointer and the action link returns a
// control pointer before either class is defined.
class TcxCustomCheckBox;
class TcxCustomCheckBoxViewInfo;

// ---------------------------------------------------------------------------
// Properties.

class TcxCustomCheckBoxProperties : public TcxCustomEditProperties {
  NV_CLASS(TcxCustomCheckBoxProperties, TcxCustomEditProperties)
 public:
  // The metaclass names the view data, container, style and view info classes that go with these
  // properties. The static casts in the view data and the control rely on that pairing, so a
  // descendant that replaces one class must keep it compatible with the others.
  struct TMeta : inherited::TMeta {
    using inherited::TMeta::TMeta;
    TcxCustomEditViewDataClass GetViewDataClass() const override;
    TcxCustomEditClass GetContainerClass() const override;
    TcxCustomEditStyleClass GetStyleClass() const override;
    TcxCustomEditViewInfoClass GetViewInfoClass() const override;
  };

  void Create(TPersistent* AOwner) override;
  void Destroy() override;

  // New virtual operations, in slot order.
  virtual TBitmap* InternalGetGlyph();
  virtual bool IsEmbeddedEdit() { return false; }

  bool CanValidate() override { return true; }
  void DoAssign(TcxCustomEditProperties* AProperties) override;
  bool HasDisplayValue() override { return true; }
  bool CanCompareEditValue() override { return true; }
  bool CompareDisplayValues(const Variant& AEditValue1, const Variant& AEditValue2) override;
  String GetDisplayText(const Variant& AEditValue, bool AFullText = false, bool AIsInplace = true) override;
  TcxEditSpecialFeatures GetSpecialFeatures() override;
  TcxEditSupportedOperations GetSupportedOperations() override;
  bool IsActivationKey(Char AKey) override { return AKey == u' '; }
  // EditValue comes by reference, so a caller must allow for the check changing the value as well
  // as judging it.
  bool IsEditValueValid(Variant& EditValue, bool AEditFocused) override;
  bool IsResetEditClass() override { return true; }
  void PrepareDisplayValue(const Variant& AEditValue, Variant& DisplayValue, bool AEditFocused) override;

  // The state of a value: checked and unchecked by exact equality, anything
  // else (Null, empty, another value) grayed.
  TcxCheckBoxState GetState(const Variant& AEditValue);
  // None of the three values.
  bool CheckValue(const Variant& AValue);
  // All three at once, when pairwise different and checked and unchecked
  // are not Null; otherwise nothing changes.
  void SetStateValues(const Variant& AValueChecked, const Variant& AValueGrayed, const Variant& AValueUnchecked);

  // Read through InnerAlignment, while the setter and the stored test below go through
  // BaseGetAlignment.
  TAlignment Alignment() { return InnerAlignment()->Horz(); }
  void SetAlignment(TAlignment Value) { BaseGetAlignment()->SetHorz(Value); }
  bool IsAlignmentStored() { return BaseGetAlignment()->IsHorzStored(); }
  bool AllowGrayed() const { return FAllowGrayed; }
  // A plain assignment, unlike the setters below that go through SetField.
  void SetAllowGrayed(bool Value) { FAllowGrayed = Value; }
  // The legacy caption: given to the control when the properties change.
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value);
  // The flag is separate from the text: ClearCaptionAssigned drops the flag and leaves FCaption as
  // it was.
  bool IsCaptionAssigned() const { return FIsCaptionAssigned; }
  void ClearCaptionAssigned() { FIsCaptionAssigned = false; }
  // This getter and its setter take the state as a parameter; the named accessors below only fix
  // the state, so a rule changed here reaches them too.
  String DisplayCheckState(TcxCheckBoxState AState);
  void SetDisplayCheckState(TcxCheckBoxState AState, const String& Value);
  String DisplayChecked() { return DisplayCheckState(cbsChecked); }
  void SetDisplayChecked(const String& Value) { SetDisplayCheckState(cbsChecked, Value); }
  String DisplayUnchecked() { return DisplayCheckState(cbsUnchecked); }
  void SetDisplayUnchecked(const String& Value) { SetDisplayCheckState(cbsUnchecked, Value); }
  String DisplayGrayed() { return DisplayCheckState(cbsGrayed); }
  void SetDisplayGrayed(const String& Value) { SetDisplayCheckState(cbsGrayed, Value); }
  // Answers from the assigned flag and not from the text, so the text itself is never compared
  // with a default here.
  bool IsDisplayCheckedStored() { return FIsDisplayCheckStateAssigned[cbsChecked]; }
  bool IsDisplayUncheckedStored() { return FIsDisplayCheckStateAssigned[cbsUnchecked]; }
  bool IsDisplayGrayedStored() { return FIsDisplayCheckStateAssigned[cbsGrayed]; }
  bool FullFocusRect() const { return FFullFocusRect; }
  void SetFullFocusRect(bool Value) { SetField(FFullFocusRect, Value); }
  // Made on first read.
  TBitmap* Glyph() { return InternalGetGlyph(); }
  // Looks at the field without going through Glyph(), which would make the bitmap. Use this or
  // GlyphOrNil when only asking whether there is one.
  bool HasGlyph() const { return FGlyph != nullptr; }
  TBitmap* GlyphOrNil() const { return FGlyph; }
  // Nil frees the glyph; anything else is copied.
  void SetGlyph(TBitmap* Value);
  Integer GlyphCount() const { return FGlyphCount; }
  void SetGlyphCount(Integer Value);
  bool MultiLine() const { return FMultiLine; }
  void SetMultiLine(bool Value) { SetField(FMultiLine, Value); }
  TcxCheckBoxNullValueShowingStyle NullStyle() const { return FNullStyle; }
  void SetNullStyle(TcxCheckBoxNullValueShowingStyle Value) { SetField(FNullStyle, Value); }
  bool ShowEndEllipsis() const { return FShowEndEllipsis; }
  void SetShowEndEllipsis(bool Value) { SetField(FShowEndEllipsis, Value); }
  bool UseAlignmentWhenInplace() const { return FUseAlignmentWhenInplace; }
  void SetUseAlignmentWhenInplace(bool Value) { SetField(FUseAlignmentWhenInplace, Value); }
  const Variant& ValueChecked() const { return FValueChecked; }
  // Swapping the checked and unchecked values one setter at a time would have to pass through a
  // step where both are equal; SetStateValues changes them together.
  void SetValueChecked(const Variant& Value);
  const Variant& ValueGrayed() const { return FValueGrayed; }
  void SetValueGrayed(const Variant& Value);
  const Variant& ValueUnchecked() const { return FValueUnchecked; }
  void SetValueUnchecked(const Variant& Value);

 protected:
  void DefineProperties(TFiler* Filer) override;
  bool IsLoading();

 private:
  void GlyphChanged(TObject*);

  bool FAllowGrayed = false;
  String FCaption;
  // One text per state, indexed by TcxCheckBoxState like the flags in
  // FIsDisplayCheckStateAssigned. Both arrays depend on the states staying within 0 to 2.
  String FDisplayCheckState[3];
  bool FFullFocusRect = false;
  // Belongs to the properties: SetGlyph copies the bitmap it is given, so the caller keeps its
  // own. Null until a glyph is set or first read.
  TBitmap* FGlyph = nullptr;
  // Two groups of three images, normal then pressed. With 6, GetEditCheckGlyphIndex finds the
  // pressed, checked image at 1 + 3 = 4.
  Integer FGlyphCount = 6;
  bool FIsCaptionAssigned = false;
  bool FIsDisplayCheckStateAssigned[3] = {false, false, false};
  bool FMultiLine = false;
  TcxCheckBoxNullValueShowingStyle FNullStyle = nssGrayedChecked;
  bool FShowEndEllipsis = false;
  bool FUseAlignmentWhenInplace = false;
  // GetState tests only the checked and unchecked values; the rest falls to grayed. With 1 as
  // checked, 0 as unchecked and Null as grayed, a value of 2 shows as grayed although it equals
  // none of the three, which is the case CheckValue reports.
  Variant FValueChecked;
  Variant FValueGrayed;
  Variant FValueUnchecked;
};

class TcxCheckBoxProperties : public TcxCustomCheckBoxProperties {
  NV_CLASS(TcxCheckBoxProperties, TcxCustomCheckBoxProperties)
 public:
  // The custom class has no property table of its own, so other descendants can choose what they
  // publish.
  static void Published(TPropertyTable& P);
};

// ---------------------------------------------------------------------------
// Style, fading, view info and view data.

class TcxCheckBoxStyle : public TcxEditStyle {
  NV_CLASS(TcxCheckBoxStyle, TcxEditStyle)
 public:
  // The editor has no frame around it; the border of the check itself is a separate matter, kept
  // in the view info's CheckBorderStyle.
  bool HasBorder() override { return false; }
};

// Animates the check between two looks. It remembers the check state it last saw in FState, and
// UpdateState compares that with the view info, so UpdateState has to run after the view info's
// state has been calculated.
class TcxCustomCheckControlFadingHelper : public TcxCustomEditFadingHelper {
  NV_CLASS(TcxCustomCheckControlFadingHelper, TcxCustomEditFadingHelper)
 public:
  // The helper and the view info point at each other, so the helper must not be used once its view
  // info is gone.
  virtual void Create(TcxCustomCheckBoxViewInfo* AViewInfo);
  bool CanFade() override;
  void GetFadingImages(TcxBitmap*& AFadeOutImage, TcxBitmap*& AFadeInImage) override;
  TcxCustomEditViewInfo* GetEditViewInfo() override;
  void Invalidate() override;
  // Starts or stops fading when the check state moved since the last look.
  void UpdateState();

 protected:
  TcxBitmap32* PrepareFadingImage(TcxEditCheckState AState);
  TcxCustomCheckBoxViewInfo* FViewInfo = nullptr;
  // Starts at the same value as the view info's CheckBoxState, so a new pair shows no change and
  // starts no fade.
  TcxEditCheckState FState = ecsNormal;
};
using TcxCustomCheckControlFadingHelperClass = TClassRef<TcxCustomCheckControlFadingHelper>;

// Adds no behaviour; it is the default answer of GetCheckControlFadingHelperClass, which a view
// info descendant overrides to fade in another way.
class TcxCheckBoxFadingHelper : public TcxCustomCheckControlFadingHelper {
  NV_CLASS(TcxCheckBoxFadingHelper, TcxCustomCheckControlFadingHelper)
};

// Holds what the view data worked out and the drawing routines need: the check, its state and the
// focus rectangle, with the caption handled by the inherited text part. A new field that affects
// drawing also has to be considered in Assign and Repaint.
class TcxCustomCheckBoxViewInfo : public TcxCustomTextEditViewInfo {
  NV_CLASS(TcxCustomCheckBoxViewInfo, TcxCustomTextEditViewInfo)
 public:
  // New virtual operation.
  virtual TcxCustomCheckControlFadingHelperClass GetCheckControlFadingHelperClass() {
    return ClassOf<TcxCheckBoxFadingHelper>();
  }

  void Create() override;
  void Destroy() override;
  void InternalPaint(TcxCanvas* ACanvas) override;
  void Assign(TObject* Source) override;
  TcxRegion* GetUpdateRegion(TcxContainerViewInfo* AViewInfo) override;
  // The check and focus rectangles are fields of this class, so the inherited move knows nothing
  // of them.
  void Offset(Integer DX, Integer DY) override;
  void StoreLastState() override;
  // Both forms answer true whatever the point, so the hot area is the whole editor, caption
  // included, and not just CheckBoxRect.
  bool IsHotTrack() override { return true; }
  bool IsHotTrack(const TPoint&) override { return true; }
  // No hint is offered, not even for a caption that is cut off.
  bool NeedShowHint(TcxCanvas*, const TPoint&, const TRect&, String&, bool&, TRect&, Integer = 0) override {
    return false;
  }
  using TcxCustomTextEditViewInfo::Repaint;
  bool Repaint(TWinControl* AControl, const TRect& AInnerEditRect, TcxContainerViewInfo* AViewInfo) override;
  void DrawText(TcxCanvas* ACanvas) override;

  // The caption is drawn enabled: an inner control, enabled, a text colour
  // of its own or the native style.
  bool IsTextEnabled();
  // The check in a state, with every other value of this view info.
  void DrawCheck(TcxCanvas* ACanvas, const TRect& R, TcxEditCheckState ACheckState);
  bool IsCheckTransparent();
  // Not transparent, a background colour and a painter.
  bool HasOpaqueBackground();

  TAlignment Alignment = taLeftJustify;
  Integer CheckBorderOffset = 0;
  TcxEditBorderStyle CheckBorderStyle = ebsNone;
  TBitmap* CheckBoxGlyph = nullptr;
  Integer CheckBoxGlyphCount = 0;
  TcxEditCheckState CheckBoxLastState = ecsNormal;
  TRect CheckBoxRect;
  // Kept apart from the rectangle because cxCheckBoxCheckRect clips: a check of 13 by 13 in a
  // client area 10 high gets a rectangle only 10 high.
  TSize CheckBoxSize{0, 0};
  // How the check looks under the mouse or a key, as opposed to State, which is the value shown.
  // Both are needed to pick an image: grayed and pressed in groups of three gives 2 + 3 = 5.
  TcxEditCheckState CheckBoxState = ecsNormal;
  TcxCustomCheckControlFadingHelper* FadingHelper = nullptr;
  TRect FocusRect;
  bool HasGlyph = false;
  bool IsTextColorAssigned = false;
  TcxCheckBoxNullValueShowingStyle NullValueShowingStyle = nssGrayedChecked;
  TcxCheckBoxState State = cbsUnchecked;
};

// Turns the edit value, the bounds and the mouse position into a filled view info. Descendants
// adjust the layout through the virtual steps instead of replacing Calculate.
class TcxCustomCheckBoxViewData : public TcxCustomEditViewData {
  NV_CLASS(TcxCustomCheckBoxViewData, TcxCustomEditViewData)
 public:
  // New virtual operations, in slot order.
  virtual void CalculateCheckBoxRect(TcxCustomCheckBoxViewInfo* AViewInfo);
  virtual void CalculateCheckBoxState(TcxCustomCheckBoxViewInfo* AViewInfo, const TPoint& P, TcxMouseButton Button,
                                      TShiftState Shift);
  // Needs the check rectangle first, since the caption begins or ends ACheckTextGap pixels from
  // it.
  virtual void CalculateTextRect(TcxCustomCheckBoxViewInfo* AViewInfo);

  TSize InternalGetEditConstantPartSize(TcxCanvas* ACanvas, bool AIsInplace,
                                        const TcxEditSizeProperties& AEditSizeProperties, TSize& MinContentSize,
                                        TcxCustomEditViewInfo* AViewInfo) override;
  void Calculate(TcxCanvas* ACanvas, const TRect& ABounds, const TPoint& P, TcxMouseButton Button, TShiftState Shift,
                 TcxCustomEditViewInfo* AViewInfo, bool AIsMouseEvent) override;
  void EditValueToDrawValue(const Variant& AEditValue, TcxCustomEditViewInfo* AViewInfo) override;
  TcxEditBorderStyle GetBorderStyle() override { return ebsNone; }
  // A style without a border (the check box's) keeps none, native or not.
  TRect GetBorderExtent() override;
  // The caption's canvas flags; vertical centring only for drawing.
  virtual Integer GetDrawTextFlags();
  Integer GetTextFlags(bool ADrawing);
  // The functions in cxCheckBoxRules use the ACheckTextGap constant directly, so an override here
  // does not move the caption they lay out or change the size they return.
  virtual Integer GetTextGap() { return ACheckTextGap; }

  // An unchecked cast that hides the inherited accessor; it holds only while this view data is
  // paired with check box properties.
  TcxCustomCheckBoxProperties* Properties() const {
    return static_cast<TcxCustomCheckBoxProperties*>(inherited::Properties());
  }
  // TcxCheckAlignment repeats the order of TAlignment (left, right, centre); keep the two in step.
  TcxCheckAlignment CheckAlignment(TAlignment AAlignment) const;
  // Sets the side margin in cxCheckBoxCheckRect: 2 pixels standalone, 1 in place, 0 embedded.
  // cxCheckBoxTextRect takes only an in-place flag, so an embedded box has to pass as one of the
  // other two there.
  TcxCheckBoxPlacement Placement() const;
  TAlignment GetAlignment(const String& AText);
};

// The check and caption layout: the content, the text rectangle and the text.
void CalculateCheckBoxViewInfo(TcxCustomCheckBoxViewData* AViewData, TcxCustomCheckBoxViewInfo* AViewInfo,
                               bool AIsMouseEvent);
// The background colour and the focus rectangle.
void CalculateCustomCheckBoxViewInfo(TcxCanvas* ACanvas, TcxCustomCheckBoxViewData* AViewData,
                                     TcxCustomCheckBoxViewInfo* AViewInfo);
// Draws from the view info alone, without the view data, so the view info must have been
// calculated before.
void DrawCustomCheckBox(TcxCanvas* ACanvas, TcxCustomCheckBoxViewInfo* AViewInfo);

// ---------------------------------------------------------------------------
// The control.

class TcxCheckBoxActionLink : public TWinControlActionLink {
  NV_CLASS(TcxCheckBoxActionLink, TWinControlActionLink)
 public:
  // By VCL convention a property counts as linked while the control and its action agree on it, so
  // a control changed on its own stops following the action.
  bool IsCheckedLinked() const override;
  // Applied with clicks and change events held back, never while grayed.
  void SetChecked(bool Value) override;

 protected:
  TcxCustomCheckBox* CheckBox() const;
};

using TcxCustomCheckBoxBase = TcxTypedEdit<TcxCustomEdit, TcxCustomCheckBoxProperties>;
// Keeps no field for its current state: the edit value is the state, translated by the properties.
// Changing the three state values can therefore change what State returns without the edit value
// moving.
class TcxCustomCheckBox : public TcxCustomCheckBoxBase {
  NV_CLASS(TcxCustomCheckBox, TcxCustomCheckBoxBase)
  NV_MESSAGES(TcxCustomCheckBox)
 public:
  // New virtual operation.
  virtual void Toggle();

  TcxCheckBoxState State();
  void SetState(TcxCheckBoxState Value);
  bool Checked() { return State() == cbsChecked; }
  // Knows two states only. A grayed box reads as not checked, so SetChecked(Checked()) turns
  // grayed into unchecked; use State and SetState to carry all three.
  void SetChecked(bool Value) { SetState(Value ? cbsChecked : cbsUnchecked); }
  bool IsCheckPressed() const { return FIsCheckPressed; }
  TcxCustomCheckBoxViewInfo* ViewInfo() const { return static_cast<TcxCustomCheckBoxViewInfo*>(inherited::ViewInfo()); }
  // The check rectangle in client coordinates, repainted.
  void InvalidateCheckRect();

  void Loaded() override;
  // Clearing means unchecked, not Null or grayed.
  void Clear() override { SetChecked(false); }
  void AcceleratorClick() override { Toggle(); }
  void Initialize() override;
  void InternalSetEditValue(const Variant& Value, bool AValidateEditValue) override;
  void PrepareEditValue(const Variant& ADisplayValue, Variant& EditValue, bool AEditFocused) override;
  void PropertiesChanged(TObject* Sender) override;
  using TcxCustomEdit::PropertiesChanged;
  TcxContainerStyleValues InternalGetNotPublishedStyleValues() override;
  TcxEditStateColorKind GetEditStateColorKind() override;
  bool CanHaveTransparentBorder() override;
  bool DefaultParentColor() override { return true; }
  TRect GetShadowBounds() override;
  bool IsNativeBackground() override;
  bool IsClickEnabledDuringLoading() override { return IsDBEdit(); }
  void TextChanged() override;
  void DoProcessEventsOnViewInfoChanging() override;
  void ActionChange(TObject* Sender, bool CheckDefaults) override;
  TClassRef<TControlActionLink> GetActionLinkClass() override { return ClassOf<TcxCheckBoxActionLink>(); }
  bool IsStateStored();

 protected:
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(Char& Key) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  // Focus can leave between pressing and releasing Space, and the key-up message then goes to
  // another window, so a press must not depend on KeyUp alone to end.
  void DoExit() override;
  void WMLButtonUp(TMessage& Message);
  void CMDialogChar(TMessage& Message);
  void CMParentColorChanged(TMessage& Message);

  bool FIsCheckPressed = false;
  bool FIsLoaded = false;
  // Needed beside FLoadingState because its initial cbsUnchecked is itself a valid state and
  // cannot mean that none was given.
  bool FIsLoadingStateAssigned = false;
  TcxCheckBoxState FLoadingState = cbsUnchecked;

 private:
  friend class TcxCheckBoxActionLink;
  // Checked without clicks and change events (the action link's way in).
  void SetCheckedQuietly(bool Value);
};

using TcxCheckBoxBase = TcxTypedEdit<TcxCustomCheckBox, TcxCheckBoxProperties, TcxCheckBoxStyle>;
class TcxCheckBox : public TcxCheckBoxBase {
  NV_CLASS(TcxCheckBox, TcxCheckBoxBase)
 public:
  static void Published(TPropertyTable& P);
};

// Filter rows edit a check-box condition with a combo box of the checked and
// unchecked display texts.
class TcxFilterCheckBoxHelper : public TcxFilterComboBoxHelper {
  NV_CLASS(TcxFilterCheckBoxHelper, TcxFilterComboBoxHelper)
 public:
  struct TMeta : inherited::TMeta {
    using inherited::TMeta::TMeta;
    bool IsIDefaultValuesProviderNeeded(TcxCustomEditProperties*) const override { return false; }
    // AEdit is the combo box, so the check box's own values and texts have to come from
    // AEditProperties. V receives the value and S the text.
    void GetFilterValue(TcxCustomEdit* AEdit, TcxCustomEditProperties* AEditProperties, Variant& V,
                        String& S) const override;
    TcxFilterControlOperators GetSupportedFilterOperators(TcxCustomEditProperties* AProperties,
                                                          TClass AValueTypeClass,
                                                          bool AExtendedSet = false) const override;
    void InitializeProperties(TcxCustomEditProperties* AProperties, TcxCustomEditProperties* AEditProperties,
                              bool AHasButtons) const override;
    void SetFilterValue(TcxCustomEdit* AEdit, TcxCustomEditProperties* AEditProperties,
                        const Variant& AValue) const override;
    // The condition is shown by its text, so the checked and unchecked display texts need to
    // differ for a user to tell them apart.
    bool UseDisplayValue() const override { return true; }
  };
};

extern const TdxModule cxCheckBoxModule;

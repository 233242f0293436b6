// The label: an editor that only shows its caption, turned by any angle
// with a TrueType font, with a depth effect (fun, extrude, cool shadow) in
// one of eight directions, raised, lowered or outlined, optionally filled
// with a bitmap, and with a separator line beside the text. The geometry is
// in cxLabelRules.h; this is the control, its settings and its drawing.
#pragma once

#include "cxLabelRules.h"
#include "cxTextEdit.h"
#include "cxTypedEdit.h"

#include <vector>

// Declared ahead so that later declarations can name these classes by pointer; the view data
// returns a TcxCustomLabelProperties* well before that class is defined.
class TcxCustomLabel;
class TcxCustomLabelProperties;

// True when the variant is Null or Empty.
bool IsVarEmpty(const Variant& AValue);
// The canvas takes the font; a TrueType font with a normalised angle other
// than 0 is turned by it. True for a TrueType font.
bool AdjustCanvasFont(TCanvas* ACanvas, TFont* AFont, Integer AAngle);
// The canvas's cx* text flags for the alignments and options.
Integer PrepareTextFlag(TAlignment AHorz, TcxEditVertAlignment AVert, bool AShowEndEllipsis, bool AWordWrap,
                        bool AShowAccelChar);

// The separator line's settings, kept as one object so that they can be copied and assigned
// together. Each setter goes through SetField, and a listener hears of a change by FOnChanged.
class TcxLabelLineOptions : public TPersistent {
  NV_CLASS(TcxLabelLineOptions, TPersistent)
 public:
  void Assign(TPersistent* Source) override;

  TcxLabelLineAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TcxLabelLineAlignment Value) { SetField(FAlignment, Value); }
  TColor InnerColor() const { return FInnerColor; }
  void SetInnerColor(TColor Value) { SetField(FInnerColor, Value); }
  TColor OuterColor() const { return FOuterColor; }
  void SetOuterColor(TColor Value) { SetField(FOuterColor, Value); }
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value) { SetField(FVisible, Value); }
  TNotifyEvent FOnChanged;
  static void Published(TPropertyTable& P);

 private:
  // Leaves before storing when the value is the same, so setting a property to what it already
  // holds notifies nobody. The field is written before Changed runs, so a handler reading the
  // options sees the new value.
  template <class T>
  void SetField(T& AField, const T& Value) {
    if (AField == Value) return;
    AField = Value;
    Changed();
  }
  // Having no handler is allowed, as while the object is still being set up. The sender is this
  // object, not the control it belongs to.
  void Changed() {
    if (FOnChanged) FOnChanged(this);
  }
  TcxLabelLineAlignment FAlignment = cxllaCenter;
  TColor FInnerColor = clDefault;
  TColor FOuterColor = clDefault;
  bool FVisible = false;
};

// Differs from the general edit style in its default border and in having hot tracking off unless
// it is asked for.
class TcxLabelEditStyle : public TcxEditStyle {
  NV_CLASS(TcxLabelEditStyle, TcxEditStyle)
 public:
  TcxContainerBorderStyle DefaultBorderStyle() override;
  bool DefaultHotTrack() override { return false; }
};

// What painting works from: copies of the label's settings beside the rectangles and offsets
// worked out for them. Drawing reads these copies, so a setting that is to show must first reach
// this object by a new calculation.
class TcxCustomLabelViewInfo : public TcxCustomTextEditViewInfo {
  NV_CLASS(TcxCustomLabelViewInfo, TcxCustomTextEditViewInfo)
 public:
  void SetBackgroundColor(TColor Value) override;
  void Create() override;
  void Destroy() override;
  void Offset(Integer DX, Integer DY) override;
  void Paint(TcxCanvas* ACanvas) override;
  // New virtual operations, in slot order.
  virtual bool InternalDrawBackground(TcxCanvas* ACanvas, TcxCanvas* ASourceCanvas, const TRect& R,
                                      const TPoint& AOrigin);
  virtual void DrawLabel(TcxCanvas* ACanvas);

  // Uses the same test as cxLabelDepthDelta, so the drawing and the measured size agree on when
  // there is depth. An effect with depth 0 counts as none, and so does depth 5 with cxleNormal.
  bool HasEffect() const { return cxLabelHasEffect(FLabelEffect, FDepth); }
  bool IsDrawBitmapDirty() const { return FIsDrawBitmapDirty; }

  // The pointers start as null and the settings start with the same values as in the properties,
  // so a view info that has not been calculated yet describes a plain, unturned label.
  TcxEditAlignment* FAlignment = nullptr;
  Integer FAngle = 0;
  Integer FDepth = 0;
  TSize FDepthDeltaSize{};
  TcxBitmap* FDrawBitmap = nullptr;
  TBitmap* FGlyph = nullptr;
  TcxLabelEffect FLabelEffect = cxleNormal;
  TcxLabelStyle FLabelStyle = cxlsNormal;
  Integer FLabelStyleOffset = 0;
  TRect FLabelTextRect;
  TColor FLineInnerColor = clDefault;
  TdxOrientation FLineOrientation = orHorizontal;
  TColor FLineOuterColor = clDefault;
  TRect FLineRect;
  TcxLabelOrientation FOrientation = cxoRightBottom;
  Integer FPenWidth = 1;
  TColor FShadowedColor = clGrayText;
  bool FWordWrap = false;
  TPoint FInplaceOffset{32000, 32000};
  // Starts true because FDrawBitmap is still null: there is no earlier picture that could be shown
  // again.
  bool FIsDrawBitmapDirty = true;
  TPoint FWindowOrg;
  TRect DrawTextOffsets;
  TRect FocusRect;
  bool HasGlyph = false;
  TPoint LeftTop;
  bool ShowAccelChar = true;
  // Where the label's erase has just laid its parent's background, for the
  // paint on the same DC that follows within the same paint message.
  HDC ErasedDC = nullptr;
  TRect ErasedRect;

 private:
  void InternalDrawLabel(TcxCanvas* ACanvas, TcxCanvas* ASourceCanvas, const TRect& ABackgroundRect,
                         const TRect& ATextRect, const TPoint& AOrigin, const TRect& ALineRect);
  // R comes by value, so moving or narrowing it here stays local to the call.
  void DrawActualText(TcxCanvas* ACanvas, TRect R, const TPoint& P, bool AIsRotated);
  // P comes by reference: a shift of the start point for the depth copies is seen by the caller,
  // and the caption has to be drawn from the same shifted point to line up with them.
  void DrawLabelEffect(TcxCanvas* ACanvas, const TRect& R, TPoint& P, bool AIsRotated, const TSize& AStep);
  void DrawConventionalizedText(TcxCanvas* ACanvas, const TRect& R, const TPoint& P, bool AIsRotated,
                                bool AIsTrueType);
  void DrawLabelLine(TcxCanvas* ACanvas, const TRect& ALineRect, const TRect& ATextRect);
  String PlainText() const;
  Integer FRealAngle = 0;
  TRect FLaidBackground;
};

// Turns the properties and an edit value into a filled view info. Sizes asked for by auto-sizing
// and rectangles asked for by painting both have to include rotation, style offset and depth, or
// the caption would be clipped.
class TcxCustomLabelViewData : public TcxCustomEditViewData {
  NV_CLASS(TcxCustomLabelViewData, TcxCustomEditViewData)
 public:
  TcxEditPaintOptions CalculatePaintOptions() override;
  String InternalEditValueToDisplayText(const Variant& AEditValue) override;
  void Calculate(TcxCanvas* ACanvas, const TRect& ABounds, const TPoint& P, TcxMouseButton Button, TShiftState Shift,
                 TcxCustomEditViewInfo* AViewInfo, bool AIsMouseEvent) override;
  void EditValueToDrawValue(const Variant& AEditValue, TcxCustomEditViewInfo* AViewInfo) override;
  TSize GetEditContentSize(TcxCanvas* ACanvas, const Variant& AEditValue,
                           const TcxEditSizeProperties& AEditSizeProperties) override;

  // New virtual operations.
  virtual Integer CalculateLabelStyleOffset(TcxCanvas* ACanvas);
  virtual TRect CalculateTextRect(TcxCanvas* ACanvas, const TRect& R, const String& AText, Integer AAngle);
  // AAllowBreakChars has the meaning it has in TcxLabelMeasure: false while the width is sought,
  // true for the height within the width found.
  virtual TSize CalculateTextSize(TcxCanvas* ACanvas, const TRect& R, const String& AText, bool AAllowBreakChars);
  virtual Cardinal GetDrawTextFlags();
  virtual Integer GetLineHeight();
  virtual bool IsLineVisible(Integer AAngle);

  TcxCustomLabelProperties* Properties() const;

 private:
  void CalculateViewParams(TcxCanvas* ACanvas, TcxCustomLabelViewInfo* AViewInfo);
  // The canvas font as the label draws it; the real angle.
  Integer PrepareFont(TcxCanvas* ACanvas);
  // Kept apart from the Angle setting, since not every font can turn: for -90, GetRealTextAngle
  // gives 270 with a TrueType font and 0 with any other.
  Integer FRealAngle = 0;
  Integer FStyleOffset = 0;
};

// The label's settings, which can be shared with editors in place as well as a label of its own.
// Values are stored as set and interpreted only when measured or drawn, so reading a property back
// gives what was stored.
class TcxCustomLabelProperties : public TcxCustomEditProperties {
  NV_CLASS(TcxCustomLabelProperties, TcxCustomEditProperties)
 public:
  // Names the classes that work together for these properties. They depend on each other's types,
  // so a descendant that replaces one must return a class derived from the label's own.
  struct TMeta : inherited::TMeta {
    using inherited::TMeta::TMeta;
    TcxCustomEditViewDataClass GetViewDataClass() const override;
    TcxCustomEditClass GetContainerClass() const override;
    TcxCustomEditStyleClass GetStyleClass() const override;
    TcxCustomEditViewInfoClass GetViewInfoClass() const override;
  };
  void Create(TPersistent* AOwner) override;
  void Destroy() override;
  void DoAssign(TcxCustomEditProperties* AProperties) override;
  TcxEditDisplayFormatOptions GetDisplayFormatOptions() override { return {}; }
  bool HasDisplayValue() override { return true; }
  bool CanCompareEditValue() override { return true; }
  String GetDisplayText(const Variant& AEditValue, bool AFullText = false, bool AIsInplace = true) override;
  TcxEditSupportedOperations GetSupportedOperations() override;
  void PrepareDisplayValue(const Variant& AEditValue, Variant& DisplayValue, bool AEditFocused) override;
  // The argument is ignored: the label takes its value as text in either case.
  TcxDataEditValueSource GetEditValueSource(bool) override { return evsText; }

  // Worked out anew from the three settings at each call, so no cached size has to be cleared when
  // one changes. Depth 5 with cxleCool gives (5, 0) for cxoRight and (5, 5) for cxoRightBottom;
  // with cxleNormal it gives (0, 0).
  TSize CalculateDepthDelta() { return cxLabelDepthDelta(FLabelEffect, FDepth, FOrientation); }

  Integer Angle() const { return FAngle; }
  // The angle is not normalised here: -90 stays -90 and becomes 270 only in cxLabelNormalizeAngle.
  void SetAngle(Integer Value) { SetField(FAngle, Value); }
  Integer Depth() const { return FDepth; }
  // The cast to Word keeps the depth within 0..65535, so the copy count derived from it is not
  // negative. It wraps and does not clamp: 65537 is stored as 1.
  void SetDepth(Integer Value) { SetField(FDepth, Integer(Word(Value))); }
  // Made on first read.
  TBitmap* Glyph();
  void SetGlyph(TBitmap* Value);
  // Asks without making the bitmap, which Glyph() would do. A bitmap that exists but is empty
  // counts as no glyph.
  bool HasGlyph() const { return FGlyph && !FGlyph->Empty(); }
  TBitmap* GlyphOrNull() const { return FGlyph; }
  TcxLabelEffect LabelEffect() const { return FLabelEffect; }
  void SetLabelEffect(TcxLabelEffect Value) { SetField(FLabelEffect, Value); }
  TcxLabelStyle LabelStyle() const { return FLabelStyle; }
  void SetLabelStyle(TcxLabelStyle Value) { SetField(FLabelStyle, Value); }
  TcxLabelLineOptions* LineOptions() const { return FLineOptions; }
  // Copies the settings into the object held here; the caller keeps its own, and the pointer does
  // not change.
  void SetLineOptions(TcxLabelLineOptions* Value) { FLineOptions->Assign(Value); }
  TcxLabelOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TcxLabelOrientation Value) { SetField(FOrientation, Value); }
  Integer PenWidth() const { return FPenWidth; }
  void SetPenWidth(Integer Value) { SetField(FPenWidth, Value); }
  TColor ShadowedColor() const { return FShadowedColor; }
  void SetShadowedColor(TColor Value) { SetField(FShadowedColor, Value); }
  bool ShowAccelChar() const { return FShowAccelChar; }
  void SetShowAccelChar(bool Value) { SetField(FShowAccelChar, Value); }
  bool ShowEndEllipsis() const { return FShowEndEllipsis; }
  void SetShowEndEllipsis(bool Value) { SetField(FShowEndEllipsis, Value); }
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value) { SetField(FWordWrap, Value); }

 protected:
  // A bitmap that was made merely because someone read Glyph() is empty, and so is not reported as
  // something to store.
  bool IsGlyphStored() { return HasGlyph(); }

 private:
  // Has the shape of a notify event, so sub-objects can be hooked to it. The sender does not
  // matter: a change in a part is a change of the properties.
  void SubChanged(TObject*) { Changed(); }
  Integer FAngle = 0;
  Integer FDepth = 0;
  TBitmap* FGlyph = nullptr;
  TcxLabelEffect FLabelEffect = cxleNormal;
  TcxLabelStyle FLabelStyle = cxlsNormal;
  TcxLabelLineOptions* FLineOptions = nullptr;
  TcxLabelOrientation FOrientation = cxoRightBottom;
  Integer FPenWidth = 1;
  TColor FShadowedColor = clGrayText;
  bool FShowAccelChar = true;
  bool FShowEndEllipsis = false;
  bool FWordWrap = false;
};

// Adds no state or behaviour, only the table of published properties.
class TcxLabelProperties : public TcxCustomLabelProperties {
  NV_CLASS(TcxLabelProperties, TcxCustomLabelProperties)
 public:
  static void Published(TPropertyTable& P);
};

using TcxCustomLabelBase = TcxTypedEdit<TcxCustomEdit, TcxCustomLabelProperties>;
// The control around the caption. It ties the caption, the edit value and the displayed value
// together and lets the view info do the drawing.
class TcxCustomLabel : public TcxCustomLabelBase {
  NV_CLASS(TcxCustomLabel, TcxCustomLabelBase)
  NV_MESSAGES(TcxCustomLabel)
 public:
  void Destroy() override;

  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  bool CanFocus() override;
  bool CanFocusOnClick() override;
  bool DefaultParentColor() override { return true; }
  TcxEditStateColorKind GetEditStateColorKind() override;
  void DoAutoSizeChanged() override;
  void Initialize() override;
  void InternalSetEditValue(const Variant& Value, bool AValidateEditValue) override;
  bool CanAutoHeight() override;
  bool CanAutoWidth() override { return true; }
  bool UseAnchorX() override;
  bool UseAnchorY() override;
  void PropertiesChanged(TObject* Sender) override;
  using TcxCustomEdit::PropertiesChanged;
  void SetInternalDisplayValue(const Variant& Value) override;
  void SynchronizeDisplayValue() override;
  String GetDisplayValue() override;
  bool FadingCanFadeBackground() override { return false; }
  void EraseBackground(TcxCanvas* ACanvas, const TRect& ARect) override;
  using TcxCustomEdit::EraseBackground;
  void WndProc(TMessage& Message) override;
  Integer GetTextBaseLine() override;
  bool HasTextBaseLine() override;

  // The cast is unchecked. It holds as long as the properties' GetViewInfoClass returns
  // TcxCustomLabelViewInfo or a descendant, which a derived label has to respect.
  TcxCustomLabelViewInfo* ViewInfo() const { return static_cast<TcxCustomLabelViewInfo*>(inherited::ViewInfo()); }
  // TcxCanvas::TextExtent of the caption with the canvas's font, answered
  // again from the last few measures when nothing of them changed.
  void MeasureText(TcxCanvas* ACanvas, const String& AText, TRect& R, Integer AFlags);
  TWinControl* FocusControl() const { return FFocusControl; }
  void SetFocusControl(TWinControl* Value);

 protected:
  void TextChanged() override;
  // The VCL offers CM_DIALOGCHAR to controls in turn to find the one whose caption carries the
  // accelerator that was pressed.
  void CMDialogChar(TMessage& Message);
  // A measure that MeasureText could not answer from the ones it keeps.
  virtual void DoMeasureText(TcxCanvas* ACanvas, const String& AText, TRect& R, Integer AFlags);

  // A plain link that owns nothing. The VCL announces the freeing of a linked component through
  // Notification, so that override and this field belong together.
  TWinControl* FFocusControl = nullptr;
  bool FLockCaption = false;
  bool FInPaintMessage = false;

 private:
  // One change of caption or size lays the label out several times over
  // the same text and rectangles, and one measure of a long caption costs
  // as much as drawing it: the latest measures, the newest first.
  struct TMeasure {
    String Text;
    TRect Bounds;
    Integer Flags;
    LOGFONTW Font;
    TRect Result;
  };
  std::vector<TMeasure> FMeasures;
};

using TcxLabelBase = TcxTypedEdit<TcxCustomLabel, TcxLabelProperties, TcxLabelEditStyle>;
class TcxLabel : public TcxLabelBase {
  NV_CLASS(TcxLabel, TcxLabelBase)
 public:
  static void Published(TPropertyTable& P);
};

// A const at namespace scope is private to its source file unless it was declared extern first, so
// the file that defines this one has to include this header.
extern const TdxModule cxLabelModule;

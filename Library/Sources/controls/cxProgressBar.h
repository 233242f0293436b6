// The progress bar: an editor whose edit value is a number shown as a bar
// between Min and Max, in solid, gradient, bitmap or animated styles (each
// also as LEDs), with an overload zone, a peak marker, a bevel, a centred
// text and a marquee. The window-free arithmetic is cxProgressBarRules; this
// unit keeps its results in the view info and paints them.
#pragma once

#include "cxEdit.h"
#include "cxProgressBarRules.h"
#include "cxSpinEdit.h"
#include "cxTextEdit.h"
#include "cxTypedEdit.h"

#include <utility>
#include <vector>

class TcxCustomProgressBar;

// These are assigned flags, not bounds: the bool Max and Min are aliases over the inherited
// MaxValue and MinValue flags, so setting one name also changes what the other reports. The
// numbers themselves are read through TcxCustomProgressBarProperties::Max and Min.
class TcxProgressBarPropertiesValues : public TcxCustomEditPropertiesValues {
  NV_CLASS(TcxProgressBarPropertiesValues, TcxCustomEditPropertiesValues)
 public:
  bool Max() const { return MaxValue(); }
  void SetMax(bool Value) { SetMaxValue(Value); }
  bool Min() const { return MinValue(); }
  void SetMin(bool Value) { SetMinValue(Value); }
  static void Published(TPropertyTable& P);

 private:
  // A non-zero bound is stored by the property itself.
  bool IsMaxStored();
  bool IsMinStored();
};

class TcxCustomProgressBarProperties : public TcxCustomEditProperties {
  NV_CLASS(TcxCustomProgressBarProperties, TcxCustomEditProperties)
 public:
  struct TMeta : inherited::TMeta {
    using inherited::TMeta::TMeta;
    // The static casts in AssignedValues(), in the view data's Properties() and in the control's
    // ViewInfo() rely on the classes named by these four overrides. A descendant that overrides
    // one of them has to return a class derived from the one used here, or those casts yield a
    // pointer to the wrong type.
    TcxCustomEditPropertiesValuesClass GetAssignedValuesClass() const override;
    TcxCustomEditViewDataClass GetViewDataClass() const override;
    TcxCustomEditClass GetContainerClass() const override;
    TcxCustomEditViewInfoClass GetViewInfoClass() const override;
  };
  void Create(TPersistent* AOwner) override;
  void Destroy() override;
  void DoAssign(TcxCustomEditProperties* AProperties) override;
  bool CanCompareEditValue() override { return true; }
  bool HasDisplayValue() override { return true; }
  double GetMaxValue() override;
  double GetMinValue() override;
  TcxEditSupportedOperations GetSupportedOperations() override;
  String GetDisplayText(const Variant& AEditValue, bool AFullText = false, bool AIsInplace = true) override;
  void PrepareDisplayValue(const Variant& AEditValue, Variant& DisplayValue, bool AEditFocused) override;

  // New virtual operations.
  virtual void CorrectPositionWithMaxMin(class TcxCustomProgressBarViewInfo* AViewInfo);
  virtual String InternalGetDisplayText(const Variant& AEditValue);

  // The display value of an edit value: a number, or 0.
  static Double DisplayNumber(const Variant& AEditValue);

  TcxProgressBarAnimationPath AnimationPath() const { return FAnimationPath; }
  void SetAnimationPath(TcxProgressBarAnimationPath V) { SetField(FAnimationPath, V); }
  Cardinal AnimationRestartDelay() const { return FAnimationRestartDelay; }
  void SetAnimationRestartDelay(Cardinal V) { SetField(FAnimationRestartDelay, V); }
  Integer AnimationSpeed() const { return FAnimationSpeed; }
  void SetAnimationSpeed(Integer V);
  TcxProgressBarBevelOuter BarBevelOuter() const { return FBarBevelOuter; }
  void SetBarBevelOuter(TcxProgressBarBevelOuter V) { SetField(FBarBevelOuter, V); }
  TcxProgressBarBarStyle BarStyle() const { return FBarStyle; }
  void SetBarStyle(TcxProgressBarBarStyle V);
  TColor BeginColor() const { return FBeginColor; }
  void SetBeginColor(TColor V) { SetField(FBeginColor, V); }
  Integer BorderWidth() const { return FBorderWidth; }
  // Clamped before the comparison and store, so -5 is kept as 0 and 70000 as 65535. The layout
  // subtracts this width from each side of the rectangle, and a negative one would push the bar
  // outside its border.
  void SetBorderWidth(Integer V) { SetField(FBorderWidth, std::clamp(V, 0, 65535)); }
  TColor EndColor() const { return FEndColor; }
  void SetEndColor(TColor V) { SetField(FEndColor, V); }
  TBitmap* ForegroundImage() const { return FForegroundImage; }
  void SetForegroundImage(TBitmap* V);
  bool Marquee() const { return FMarquee; }
  void SetMarquee(bool V);
  // Reads through the virtual GetMaxValue, so a descendant that overrides that method also changes
  // this property. Min works the same way through GetMinValue.
  Double Max() { return GetMaxValue(); }
  void SetMax(Double V);
  Double Min() { return GetMinValue(); }
  void SetMin(Double V);
  TcxProgressBarOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TcxProgressBarOrientation V) { SetField(FOrientation, V); }
  TColor OverloadBeginColor() const { return FOverloadBeginColor; }
  void SetOverloadBeginColor(TColor V) { SetField(FOverloadBeginColor, V); }
  TColor OverloadEndColor() const { return FOverloadEndColor; }
  void SetOverloadEndColor(TColor V) { SetField(FOverloadEndColor, V); }
  Double OverloadValue() const { return FOverloadValue; }
  void SetOverloadValue(Double V);
  TColor PeakColor() const { return FPeakColor; }
  void SetPeakColor(TColor V) { SetField(FPeakColor, V); }
  Integer PeakSize() const { return FPeakSize; }
  // At least one pixel, since the layout makes the marker exactly this wide and a size of 0 would
  // give an empty rectangle.
  void SetPeakSize(Integer V) { SetField(FPeakSize, std::max(V, 1)); }
  Double PeakValue() const { return FPeakValue; }
  // Takes the number as it is, even outside Min and Max. The limits are applied when the peak is
  // calculated, in cxProgressBarRealPeakValue, so a later change of the range can still bring the
  // full value into view.
  void SetPeakValue(Double V) { SetField(FPeakValue, V); }
  // The view calculation raises the peak without a change notification.
  Double& PeakValueField() { return FPeakValue; }
  bool ShowOverload() const { return FShowOverload; }
  void SetShowOverload(bool V) { SetField(FShowOverload, V); }
  bool ShowPeak() const { return FShowPeak; }
  void SetShowPeak(bool V) { SetField(FShowPeak, V); }
  bool ShowText() const { return FShowText; }
  void SetShowText(bool V) { SetField(FShowText, V); }
  TcxProgressBarTextStyle ShowTextStyle() const { return FShowTextStyle; }
  void SetShowTextStyle(TcxProgressBarTextStyle V);
  bool SolidTextColor() const { return FSolidTextColor; }
  void SetSolidTextColor(bool V) { SetField(FSolidTextColor, V); }
  String Text() const { return FText; }
  void SetText(const String& V);
  TcxProgressBarOrientation TextOrientation() const { return FTextOrientation; }
  void SetTextOrientation(TcxProgressBarOrientation V) { SetField(FTextOrientation, V); }
  bool TransparentImage() const { return FTransparentImage; }
  void SetTransparentImage(bool V) { SetField(FTransparentImage, V); }
  // This flag and IsPositionChanged are notes passed between the properties and the view
  // calculation. Their setters assign the field directly instead of going through SetField,
  // because they describe a change and are not settings themselves.
  bool IsForegroundImageChanged() const { return FIsForegroundImageChanged; }
  void SetIsForegroundImageChanged(bool V) { FIsForegroundImageChanged = V; }
  bool IsPositionChanged() const { return FIsPositionChanged; }
  void SetIsPositionChanged(bool V) { FIsPositionChanged = V; }
  TcxProgressBarPropertiesValues* AssignedValues() const {
    return static_cast<TcxProgressBarPropertiesValues*>(inherited::AssignedValues());
  }
  // Copies the flags into the object already held; the pointer is not replaced, so V stays with
  // the caller.
  void SetAssignedValues(TcxProgressBarPropertiesValues* V) { AssignedValues()->Assign(V); }
  // The assigned flag decides, not the number: a bound that was set explicitly is stored even when
  // it equals the default.
  bool IsMaxStored() { return AssignedValues()->MaxValue(); }
  bool IsMinStored() { return AssignedValues()->MinValue(); }
  // The 80 has to match the initial value of FOverloadValue. If only one of them changed, a bar
  // saved with the old default would come back with a different overload value.
  bool IsOverloadValueStored() { return FOverloadValue != 80; }
  bool IsPeakValueStored() { return FPeakValue != 0; }
  // A marquee shows its text whatever the style, so the style is left out then: cxtsPosition is
  // stored for an ordinary bar but not while FMarquee is set.
  bool IsShowTextStyleStored() { return FShowTextStyle != cxtsPercent && !FMarquee; }

  static void Published(TPropertyTable& P);

 private:
  void ImageChanged(TObject*);

  TcxProgressBarAnimationPath FAnimationPath = cxapCycle;
  Cardinal FAnimationRestartDelay = 0;
  Integer FAnimationSpeed = 10;
  TColor FBeginColor = clNavy;
  TcxProgressBarBevelOuter FBarBevelOuter = cxbvNone;
  bool FIsForegroundImageChanged = false;
  bool FIsPositionChanged = false;
  TColor FEndColor = clWhite;
  TBitmap* FForegroundImage = nullptr;
  bool FMarquee = false;
  TcxProgressBarOrientation FOrientation = cxorHorizontal;
  bool FShowText = true;
  TcxProgressBarTextStyle FShowTextStyle = cxtsPercent;
  String FText;
  TcxProgressBarOrientation FTextOrientation = cxorHorizontal;
  bool FSolidTextColor = false;
  TcxProgressBarBarStyle FBarStyle = cxbsSolid;
  bool FTransparentImage = true;
  Integer FBorderWidth = 0;
  // Keep in step with IsOverloadValueStored and with the initial OverloadValue of the view info.
  Double FOverloadValue = 80;
  bool FShowOverload = false;
  TColor FOverloadBeginColor = TColor(0x8080FF);
  TColor FOverloadEndColor = clFuchsia;
  Double FPeakValue = 0;
  bool FShowPeak = false;
  TColor FPeakColor = clRed;
  Integer FPeakSize = 2;
};

// Adds no state or behaviour to the custom class, only its own table of published properties.
class TcxProgressBarProperties : public TcxCustomProgressBarProperties {
  NV_CLASS(TcxProgressBarProperties, TcxCustomProgressBarProperties)
 public:
  static void Published(TPropertyTable& P);
};

// Holds a copy of the settings next to the rectangles worked out from them, so that painting and
// animation steps can work from one consistent set of values. Settings that influence the running
// animation sit behind setters; the others are plain fields. The animation timers and the cached
// bitmaps live here too, so they belong to one view and not to the shared properties.
class TcxCustomProgressBarViewInfo : public TcxCustomTextEditViewInfo {
  NV_CLASS(TcxCustomProgressBarViewInfo, TcxCustomTextEditViewInfo)
 public:
  void Create() override;
  void Destroy() override;
  void Paint(TcxCanvas* ACanvas) override;
  void Offset(Integer DX, Integer DY) override;
  // A bar does not offer a hint for cut-off text; the output parameters are left untouched.
  bool NeedShowHint(TcxCanvas*, const TPoint&, const TRect&, String&, bool&, TRect&, Integer = 0) override {
    return false;
  }
  void DrawText(TcxCanvas* ACanvas) override;

  // New virtual operations.
  virtual Integer GetAnimationBarDimension() { return cxProgressBarAnimationBarDimension(FBarStyle, NativeStyle); }
  // A constant for descendants to override. It is separate from AnimationDirection(), which
  // reports the current direction of the moving block and can be -1 on the way back.
  virtual Integer GetAnimationDerection() { return 1; }
  virtual void PaintProgressBar(TcxCanvas* ACanvas);

  String GetDrawText();
  Integer PercentDone();
  bool CanAnimationBarShow();
  void StartAnimationTimer();
  void StopAnimationTimer();
  // One animation step (the timer's tick without the repaint).
  void CalcAnimationCurrentPosition();
  TRect AnimationBlockRect();
  // The timer pointer doubles as the running flag, so code that frees the timer must also set it
  // to null; otherwise the animation would still count as running.
  bool AnimationRunning() const { return FAnimationTimer != nullptr; }
  // The same convention as for the animation timer: a non-null pointer means that the pause is in
  // progress.
  bool RestartDelayRunning() const { return FAnimationRestartDelayTimer != nullptr; }
  Integer AnimationPosition() const { return FAnimationState.Position; }
  Integer AnimationDirection() const { return FAnimationState.Direction; }
  bool IsBoundsChanged() const { return FIsBoundsChanged; }

  // Setters that restart or update the animation like the view calculation.
  void SetAnimationPath(TcxProgressBarAnimationPath V);
  void SetAnimationSpeed(Integer V);
  void SetMarquee(bool V);
  void SetBarStyle(TcxProgressBarBarStyle V);
  void SetOrientation(TcxProgressBarOrientation V);

  Double Position = 0;
  // The same 0 to 100 range that makes the initial OverloadValue of 80 fall inside the bar.
  Double Min = 0, Max = 100;
  TcxProgressBarAnimationPath AnimationPath() const { return FAnimationPath; }
  TcxProgressBarBarStyle BarStyle() const { return FBarStyle; }
  TcxProgressBarOrientation Orientation() const { return FOrientation; }
  bool Marquee() const { return FMarquee; }

  Cardinal AnimationRestartDelay = 0;
  TColor BeginColor = clNavy, EndColor = clWhite;
  TcxProgressBarBevelOuter BarBevelOuter = cxbvNone;
  bool ShowText = true;
  TcxProgressBarTextStyle ShowTextStyle = cxtsPercent;
  String BarText;
  TcxProgressBarOrientation TextOrientation = cxorHorizontal;
  bool SolidTextColor = false;
  Double OverloadValue = 80;
  TColor OverloadBeginColor = TColor(0x8080FF), OverloadEndColor = clFuchsia;
  bool ShowOverload = false;
  Double PeakValue = 0;
  TColor PeakColor = clRed;
  Integer PeakSize = 2;
  bool ShowPeak = false;
  // ShowOverload and ShowPeak are what was asked for; these two are what the layout decided. With
  // a marquee both are false even if the settings are on. OverloadBarRect and PeakBarRect are
  // filled in only when the matching flag is true, so test the flag before using the rectangle.
  bool RealShowOverload = false, RealShowPeak = false;
  bool PropTransparent = false;
  Integer BarBorderWidth = 0;
  // BarRect is the whole bar, AreaRect the length that Min to Max is spread over, and
  // ProgressBarRect the filled part, or the full track of a marquee. When the overload shows,
  // ProgressBarRect ends where OverloadBarRect begins.
  TRect BarRect, ProgressBarRect, OverloadBarRect, PeakBarRect, FocusRect, AreaRect;
  bool HasForegroundImage = false;
  TBitmap* ForegroundImage() const { return FForegroundImage; }

 protected:
  // The view data fills the protected fields directly during its calculation, including those that
  // other code can change only through a setter.
  friend class TcxCustomProgressBarViewData;
  void DoAnimationTimer(TObject* Sender);
  void DoRestartDelayTimer(TObject* Sender);
  void DrawBarBackground(TcxCanvas* ACanvas, TcxCanvas* ATarget);
  void DrawAnimationBarBackground(TcxCanvas* ACanvas, const TRect& R, bool AThick, TColor AColor);
  void DrawAnimationBar(TcxCanvas* ACanvas, const TRect& ABar);
  // Whether the block's timer runs; stops it when the animation may not
  // show, starts it (for the next paint) when it should.
  bool AnimationTicking();
  void DrawBarCaption(TcxCanvas* ACanvas, const TPoint& AOrigin);
  void PaintBarBevelOuter(TcxCanvas* ACanvas, const TRect& R);
  void PaintProgressBarByPainter(TcxCanvas* ACanvas);
  void DrawNativePart(TcxCanvas* ACanvas, Integer APart, const TRect& R);
  // The native marquee: the theme's chunk over the block, faded in and out
  // at its ends.
  void DrawVistaStyleMarquee(TcxCanvas* ACanvas, const TRect& ABlock);

  TcxProgressBarAnimationPath FAnimationPath = cxapCycle;
  // Position and direction of the moving block. They have to survive from one tick to the next,
  // because each step is computed from the previous one.
  TcxProgressBarAnimationState FAnimationState;
  Integer FAnimationSpeed = 10;
  TcxTimer* FAnimationTimer = nullptr;
  TcxTimer* FAnimationRestartDelayTimer = nullptr;
  TcxBitmap* FUsualBitmap = nullptr;
  TcxBitmap* FPainterBitmap = nullptr;
  TcxBitmap32* FVistaStyleMarqueeBitmap = nullptr;
  // The skin path's background and frame, and what they were drawn for.
  struct TPainterBackgroundKey {
    // The background bitmap may be reused only while each field here is equal. Anything new that
    // influences how the background or frame looks must become a field, or a stale picture would
    // be shown after it changes. The painter is compared by address, not by content.
    TcxCustomLookAndFeelPainter* Painter = nullptr;
    TRect Frame{}, Bounds{};
    TPoint Place{};
    bool Vertical = false, Inplace = false;
    TColor Color = clNone;
    // Defaulted, so a field added to the key takes part in the comparison by itself.
    bool operator==(const TPainterBackgroundKey&) const = default;
  };
  // Valid only together with FPainterBackgroundKey; replace both at the same time.
  TcxBitmap* FPainterBackground = nullptr;
  TPainterBackgroundKey FPainterBackgroundKey;
  // Finished pictures of the skin path over that background, one per chunk,
  // overload and caption: skin elements are slow to draw and a bar moving
  // through a range shows the same few pictures again and again.
  struct TPainterPictureKey {
    // Positions are not part of the key, only what they lead to. In a range of 0 to 100000 on a
    // bar 200 pixels long, hundreds of neighbouring positions give the same chunk and the same
    // percent text, and so share one picture. With the position itself as text, each value needs
    // its own.
    TRect Chunk{}, Beyond{}, Caption{};
    String Text;
    // The font is described by name, height and style instead of by a pointer, so a font object
    // edited in place no longer matches the old pictures.
    String FontName;
    Integer FontHeight = 0;
    TFontStyles FontStyle{};
    TColor TextColor = clNone;
    bool VerticalText = false, SolidText = false;
    bool operator==(const TPainterPictureKey&) const = default;
  };
  // A plain list of pairs, since the keys have equality but no order or hash; a lookup compares
  // them one by one, which is cheap only while the list stays short.
  std::vector<std::pair<TPainterPictureKey, TcxBitmap*>> FPainterPictures;
  // The pictures have the background drawn into them, so they become useless once it changes. The
  // list holds bare pointers: clearing the vector alone would not free the bitmaps.
  void FlushPainterPictures();
  bool FMarquee = false;
  TBitmap* FForegroundImage = nullptr;
  TcxProgressBarOrientation FOrientation = cxorHorizontal;
  TcxProgressBarBarStyle FBarStyle = cxbsSolid;
  // Both flags start as true, so a view info that has not been calculated yet counts as changed.
  bool FIsBoundsChanged = true;
  bool FIsBarRectChanged = true;
};

// Takes the values from the properties, runs the layout and leaves the results in the view info it
// is given. It splits the bar's part into CalculateBar, so that a new position can be handled
// without redoing the edit part.
class TcxCustomProgressBarViewData : public TcxCustomEditViewData {
  NV_CLASS(TcxCustomProgressBarViewData, TcxCustomEditViewData)
 public:
  void Calculate(TcxCanvas* ACanvas, const TRect& ABounds, const TPoint& P, TcxMouseButton Button, TShiftState Shift,
                 TcxCustomEditViewInfo* AViewInfo, bool AIsMouseEvent) override;
  // Deliberately empty: a progress bar has no edit buttons to lay out.
  void CalculateButtonsViewInfo(TcxCanvas*, const TRect&, const TPoint&, TcxMouseButton, TShiftState,
                                TcxCustomEditViewInfo*, bool) override {}
  // Zero on each side, so the painter's border takes nothing away from the bar here.
  TRect GetBorderExtentByPainter() override { return TRect{}; }
  void EditValueToDrawValue(const Variant& AEditValue, TcxCustomEditViewInfo* AViewInfo) override;
  TSize InternalGetEditConstantPartSize(TcxCanvas* ACanvas, bool AIsInplace,
                                        const TcxEditSizeProperties& AEditSizeProperties, TSize& MinContentSize,
                                        TcxCustomEditViewInfo* AViewInfo) override;
  virtual void CalculateViewInfoProperties(TcxCustomEditViewInfo* AViewInfo);
  virtual Cardinal GetDrawTextFlags() { return 0; }
  // The bar's own part of the calculation (position, properties and
  // rectangles) over the edit part calculated before.
  void CalculateBar(TcxCustomProgressBarViewInfo* V, bool AIsMouseEvent);
  TcxCustomProgressBarProperties* Properties() const {
    return static_cast<TcxCustomProgressBarProperties*>(inherited::Properties());
  }
};

// Lets other objects follow a bar without owning it. The bar keeps a list of listeners, and each
// listener keeps a plain pointer back to its bar.
class TcxProgressBarListener : public TObject {
  NV_CLASS(TcxProgressBarListener, TObject)
 public:
  virtual void Create(TcxCustomProgressBar* AProgressBar) { FProgressBar = AProgressBar; }
  virtual void DoChanged() {
    // The control's class is still incomplete at this point, so an ordinary conversion to its base
    // cannot be compiled. The cast keeps the address unchanged, which presumes that the TObject
    // part lies at the very start of the control. Without a handler nothing happens.
    if (OnChanged) OnChanged(reinterpret_cast<TObject*>(FProgressBar));
  }
  TNotifyEvent OnChanged;
  TcxCustomProgressBar* ProgressBar() const { return FProgressBar; }

 private:
  TcxCustomProgressBar* FProgressBar = nullptr;
};

using TcxCustomProgressBarBase = TcxTypedEdit<TcxCustomEdit, TcxCustomProgressBarProperties>;
// Ties the number, the view and the listeners together. Used on its own the bar is a display only;
// focus is possible just when it works as an in-place editor.
class TcxCustomProgressBar : public TcxCustomProgressBarBase {
  NV_CLASS(TcxCustomProgressBar, TcxCustomProgressBarBase)
 public:
  void Create(TComponent* AOwner) override;
  void Destroy() override;

  virtual void CheckEditorValueBounds();
  virtual void CheckEditValue();

  Double Position();
  void SetPosition(Double Value);
  Integer PercentDone();
  // No check for duplicates: a listener registered twice is in the list twice. The list does not
  // own its entries.
  void RegisterListener(TcxProgressBarListener* AListener) { FListeners.push_back(AListener); }
  // Must be called before a listener is destroyed, because the list would otherwise keep a
  // dangling pointer.
  void UnRegisterListener(TcxProgressBarListener* AListener);

  TcxCustomProgressBarViewInfo* ViewInfo() const {
    return static_cast<TcxCustomProgressBarViewInfo*>(inherited::ViewInfo());
  }

  void Initialize() override;
  void PropertiesChanged(TObject* Sender) override;
  void SynchronizeDisplayValue() override;
  void PopulateSizeProperties(TcxEditSizeProperties& AEditSizeProperties) override;
  bool CanFocus() override { return IsInplace(); }
  // Both conditions are needed: the inherited rules can still refuse a click on an in-place bar.
  bool CanFocusOnClick() override { return inherited::CanFocusOnClick() && IsInplace(); }
  bool DefaultParentColor() override { return true; }
  bool FadingCanFadeBackground() override { return false; }
  // Only two kinds are used, so being focused or under the mouse does not change the bar's
  // colours.
  TcxEditStateColorKind GetEditStateColorKind() override { return Enabled() ? esckNormal : esckDisabled; }
  TcxContainerStyleValues InternalGetNotPublishedStyleValues() override;
  // The skin path composes the whole control in a bitmap of its own and
  // copies it in one go: a second buffer and an erase would only cost.
  bool IsDoubleBufferedNeeded() override;
  bool HasBackground() override;
  void Invalidate() override;

  static void Published(TPropertyTable& P);

 protected:
  bool PaintsWholeControl();
  // A change of the value alone recalculates only the bar's own part;
  // False when a full refresh is due.
  bool RefreshPosition();
  void NotifyListeners();
  std::vector<TcxProgressBarListener*> FListeners;
};

using TcxProgressBarBase = TcxTypedEdit<TcxCustomProgressBar, TcxProgressBarProperties>;
class TcxProgressBar : public TcxProgressBarBase {
  NV_CLASS(TcxProgressBar, TcxProgressBarBase)
 public:
  // Zero is the position a new bar starts from, so it need not be written out.
  bool IsPositionStored() { return Position() != 0; }
  static void Published(TPropertyTable& P);
};

// The filter adapter of progress bars: a spin edit over the bar's range.
class TcxFilterProgressBarHelper : public TcxFilterSpinEditHelper {
  NV_CLASS(TcxFilterProgressBarHelper, TcxFilterSpinEditHelper)
 public:
  struct TMeta : inherited::TMeta {
    using inherited::TMeta::TMeta;
    // Const, so what it sets up goes into the properties objects passed in and not into the class
    // description.
    void InitializeProperties(TcxCustomEditProperties* AProperties, TcxCustomEditProperties* AEditProperties,
                              bool AHasButtons) const override;
  };
};

extern const TdxModule cxProgressBarModule;

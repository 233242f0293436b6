// The track bar: a slider editor over an integer position between Min and
// Max, with ticks, a selection, change buttons that repeat while held and a
// position hint. Mouse and keys live in a controller that reaches its owner
// only through the track bar interface, so the zoom bar embedded in the image
// editor uses the same controller. The geometry is the window-free
// cxTrackBarRules; this unit keeps it in the view info and paints it.
#pragma once

#include "cxEdit.h"
#include "cxHint.h"
#include "cxTextEdit.h"
#include "cxTrackBarRules.h"
#include "cxSpinEdit.h"
#include "cxTypedEdit.h"

#include <functional>

// IcxTrackBar and the helpers below handle these classes by pointer before they are defined, so
// the bare names are enough. An inline body that looks inside one of them has to stand after its
// definition.
class TcxCustomTrackBarProperties;
class TcxCustomTrackBarViewInfo;
class TcxTrackBarController;

using TcxTrackBarGetCustomHintEvent = TEvent<void(TObject* Sender, const Integer APosition, String& AHintText,
                                                  bool& ACanShow, bool& AIsHintMultiLine)>;
using TcxTrackBarGetCustomTextEvent = TEvent<void(TObject* Sender, const Integer APosition, String& AText)>;
using TcxGetThumbRectEvent = TEvent<void(TObject* Sender, TRect& ARect)>;
using TcxDrawThumbEvent = TEvent<void(TObject* Sender, TcxCanvas* ACanvas, const TRect& ARect)>;

// What the controller needs of its owner: a track bar control, or the image
// editor around its zoom bar.
class IcxTrackBar : public virtual IInterface {
 public:
  // The controller reads its settings through this call, not through GetTrackBarProperties. The
  // control answers it with ActiveProperties() and the other with Properties(), so a change made
  // to one set need not be what the controller sees.
  virtual TcxCustomTrackBarProperties* GetTrackBarActiveProperties() = 0;
  virtual bool IsTrackBarInplace() = 0;
  // The last left press, in the view info's coordinates.
  virtual TPoint GetTrackBarMouseDownPos() = 0;
  virtual Integer GetTrackBarPosition() = 0;
  virtual TcxCustomTrackBarProperties* GetTrackBarProperties() = 0;
  virtual TcxCustomTrackBarViewInfo* GetTrackBarViewInfo() = 0;
  // The control passes this to InternalSetPosition, so a move made by the controller skips
  // whatever SetPosition does besides.
  virtual void SetTrackBarPosition(Integer Value) = 0;
  // Repaint after a change of the mouse states.
  virtual void TrackBarRefresh() = 0;
};

// ---------------------------------------------------------------------------
// Properties.

class TcxTrackBarStyle : public TcxEditStyle {
  NV_CLASS(TcxTrackBarStyle, TcxEditStyle)
 public:
  TcxContainerBorderStyle DefaultBorderStyle() override;
  // This is the style's default and nothing more: the view info answers true to both IsHotTrack
  // overloads whatever the style says.
  bool DefaultHotTrack() override { return false; }
};

// These settings are the source from which the view data fills the view info and the layout input.
// A setter that goes through SetField takes the notifying path; SetThumbStep and
// SetSelectionDirect write their fields directly, so a caller who needs a refresh after them has
// to ask for it.
class TcxCustomTrackBarProperties : public TcxCustomEditProperties {
  NV_CLASS(TcxCustomTrackBarProperties, TcxCustomEditProperties)
 public:
  // The class-level answers: code that holds just the properties class can learn which view data,
  // control, style and view info belong to it without making an instance.
  struct TMeta : inherited::TMeta {
    using inherited::TMeta::TMeta;
    TcxCustomEditViewDataClass GetViewDataClass() const override;
    TcxCustomEditClass GetContainerClass() const override;
    TcxCustomEditStyleClass GetStyleClass() const override;
    TcxCustomEditViewInfoClass GetViewInfoClass() const override;
  };

  void Create(TPersistent* AOwner) override;
  void DoAssign(TcxCustomEditProperties* AProperties) override;
  bool CanCompareEditValue() override { return true; }
  bool CanValidate() override { return true; }
  // The bar has no text of its own apart from the value. That is why the control's
  // SetInternalDisplayValue hands what it gets straight to InternalSetEditValue.
  bool HasDisplayValue() override { return false; }
  TcxEditSupportedOperations GetSupportedOperations() override;
  String GetValidateErrorText(TcxEditErrorKind AErrorKind) override;
  String GetDisplayText(const Variant& AEditValue, bool AFullText = false, bool AIsInplace = true) override;
  void PrepareDisplayValue(const Variant& AEditValue, Variant& DisplayValue, bool AEditFocused) override;
  void ValidateDisplayValue(Variant& ADisplayValue, TCaption& AErrorText, bool& AError,
                            TcxCustomEdit* AEdit) override;

  // Min and Max go through these so the zoom bar can keep 100 in range.
  virtual void SetMin(Integer Value);
  virtual void SetMax(Integer Value);

  // The position of an edit value: Min for an empty or foreign value.
  Integer EditValueToPosition(const Variant& V);
  // The parameter is wider than the result so that a position and a step can be added before
  // narrowing: 2147483647 plus a page of 2 is 2147483649, which an Integer can't hold. The caller
  // must widen an operand before adding, because the conversion at the call comes too late to save
  // an Integer sum.
  Integer FixPosition(Int64 P) const;

  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool V) { SetField(FAutoSize, V); }
  Integer BorderWidth() const { return FBorderWidth; }
  // A negative width is stored as 0, so after -3 the field holds 0 and readers never need to test
  // the sign of a value set here.
  void SetBorderWidth(Integer V) { SetField(FBorderWidth, std::max(V, 0)); }
  Integer Frequency() const { return FFrequency; }
  // The lower bound is 0, not 1: -5 becomes 0 and 0 stays 0. Code that steps or divides by the
  // frequency has to deal with zero first.
  void SetFrequency(Integer V) { SetField(FFrequency, std::max(V, 0)); }
  Integer LineSize() const { return FLineSize; }
  // Stored as given, as is the page size; neither has the lower bound that the border width and
  // the frequency get, so code that uses the steps can't take them to be positive.
  void SetLineSize(Integer V) { SetField(FLineSize, V); }
  Integer Max() const { return FMax; }
  Integer Min() const { return FMin; }
  TcxTrackBarOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TcxTrackBarOrientation V) { SetField(FOrientation, V); }
  Integer PageSize() const { return FPageSize; }
  void SetPageSize(Integer V) { SetField(FPageSize, V); }
  bool ReverseDirection() const { return FReverseDirection; }
  void SetReverseDirection(bool V) { SetField(FReverseDirection, V); }
  TColor SelectionColor() const { return FSelectionColor; }
  void SetSelectionColor(TColor V) { SetField(FSelectionColor, V); }
  Integer SelectionEnd() const { return FSelectionEnd; }
  // Neither end of the selection is compared here with the other end or with Min and Max. A reader
  // of the pair can't assume that the start comes first or that both lie in the range.
  void SetSelectionEnd(Integer V) { SetField(FSelectionEnd, V); }
  Integer SelectionStart() const { return FSelectionStart; }
  void SetSelectionStart(Integer V) { SetField(FSelectionStart, V); }
  // The controller's Shift selection and Ctrl click: no change notification.
  void SetSelectionDirect(Integer AStart, Integer AEnd) {
    // Both fields are written as one step, so no notification can run between them and see a new
    // start beside an old end, as it could with two calls of the separate setters.
    FSelectionStart = AStart;
    FSelectionEnd = AEnd;
  }
  bool ShowChangeButtons() const { return FShowChangeButtons; }
  void SetShowChangeButtons(bool V) { SetField(FShowChangeButtons, V); }
  bool ShowPositionHint() const { return FShowPositionHint; }
  void SetShowPositionHint(bool V) { SetField(FShowPositionHint, V); }
  bool ShowTicks() const { return FShowTicks; }
  void SetShowTicks(bool V) { SetField(FShowTicks, V); }
  bool ShowTrack() const { return FShowTrack; }
  void SetShowTrack(bool V) { SetField(FShowTrack, V); }
  TcxTrackBarTextOrientation TextOrientation() const { return FTextOrientation; }
  void SetTextOrientation(TcxTrackBarTextOrientation V) { SetField(FTextOrientation, V); }
  TColor ThumbColor() const { return FThumbColor; }
  void SetThumbColor(TColor V) { SetField(FThumbColor, V); }
  Integer ThumbHeight() const { return FThumbHeight; }
  void SetThumbHeight(Integer V) { SetField(FThumbHeight, V); }
  TColor ThumbHighlightColor() const { return FThumbHighlightColor; }
  void SetThumbHighlightColor(TColor V) { SetField(FThumbHighlightColor, V); }
  TcxTrackBarThumbStep ThumbStep() const { return FThumbStep; }
  // The plain assignment leaves out what SetField does for the neighbouring setters: a new step
  // changes nothing on the screen by itself.
  void SetThumbStep(TcxTrackBarThumbStep V) { FThumbStep = V; }
  TcxTrackBarThumbType ThumbType() const { return FThumbType; }
  void SetThumbType(TcxTrackBarThumbType V) { SetField(FThumbType, V); }
  Integer ThumbWidth() const { return FThumbWidth; }
  void SetThumbWidth(Integer V) { SetField(FThumbWidth, V); }
  TColor TickColor() const { return FTickColor; }
  void SetTickColor(TColor V) { SetField(FTickColor, V); }
  TcxTrackBarTickMarks TickMarks() const { return FTickMarks; }
  void SetTickMarks(TcxTrackBarTickMarks V) { SetField(FTickMarks, V); }
  Integer TickSize() const { return FTickSize; }
  void SetTickSize(Integer V) { SetField(FTickSize, V); }
  TcxTrackBarTickType TickType() const { return FTickType; }
  void SetTickType(TcxTrackBarTickType V) { SetField(FTickType, V); }
  TColor TrackColor() const { return FTrackColor; }
  void SetTrackColor(TColor V) { SetField(FTrackColor, V); }
  Integer TrackSize() const { return FTrackSize; }
  void SetTrackSize(Integer V) { SetField(FTrackSize, V); }

  // The text, the permission to show and the multi-line flag are passed by reference, so a handler
  // can rewrite the hint or suppress it, while the position is read-only. The events are plain
  // members: assigning a handler does not pass through SetField.
  TcxTrackBarGetCustomHintEvent OnGetPositionHint;
  TcxTrackBarGetCustomTextEvent OnGetTickLabel;
  // The handler changes ARect in place, so a handler that leaves it alone keeps the size it was
  // given. In OnDrawThumb the rectangle is const, since by then the layout is settled.
  TcxGetThumbRectEvent OnGetThumbRect;
  TcxDrawThumbEvent OnDrawThumb;

  static void Published(TPropertyTable& P);

 protected:
  bool FAutoSize = true;
  Integer FBorderWidth = 0;
  bool FReverseDirection = false;
  Integer FFrequency = 1;
  Integer FLineSize = 1;
  TcxTrackBarOrientation FOrientation = tboHorizontal;
  TcxTrackBarTextOrientation FTextOrientation = tbtoHorizontal;
  Integer FPageSize = 2;
  Integer FSelectionStart = 0;
  Integer FSelectionEnd = 0;
  TColor FSelectionColor = clHighlight;
  bool FShowPositionHint = false;
  bool FShowTrack = true;
  TcxTrackBarThumbType FThumbType = cxttRegular;
  TColor FTickColor = clWindowText;
  TcxTrackBarTickType FTickType = tbttTicks;
  TcxTrackBarTickMarks FTickMarks = cxtmBottomRight;
  Integer FTickSize = 3;
  TColor FTrackColor = clWindow;
  TColor FThumbColor = clBtnFace;
  TColor FThumbHighlightColor = clSilver;
  TcxTrackBarThumbStep FThumbStep = cxtsNormal;
  // The default range of 0 to 10 has eleven positions, because both ends count, but ten steps
  // between them. The view info starts its own Min and Max at the same numbers.
  Integer FMin = 0;
  Integer FMax = 10;
  bool FShowChangeButtons = false;
  bool FShowTicks = true;
  // The view info repeats these three defaults, 12, 7 and 5, in its own fields. Change them
  // together, or a view info that has not been filled yet will disagree with fresh properties.
  Integer FThumbHeight = 12;
  Integer FThumbWidth = 7;
  Integer FTrackSize = 5;
};

// Adds no state or behaviour to its base, just a property table of its own. The working code stays
// in the custom class, so another descendant can publish a different set.
class TcxTrackBarProperties : public TcxCustomTrackBarProperties {
  NV_CLASS(TcxTrackBarProperties, TcxCustomTrackBarProperties)
 public:
  static void Published(TPropertyTable& P);
};

// ---------------------------------------------------------------------------
// The position hint: a hint window beside the thumb, hidden a second after
// the mouse leaves it.

class TcxTrackBarPositionHintHelper : public TcxControlHintHelper {
  NV_CLASS(TcxTrackBarPositionHintHelper, TcxControlHintHelper)
 public:
  virtual void Create(TcxCustomTrackBarViewInfo* AViewInfo);
  void Destroy() override;
  // Shows AText at ARect (the edit's client coordinates before the correction).
  void ShowHint(const TRect& ARect, const String& AText, bool AIsMultiLine, TFont* AFont);
  // Starts the 1000 ms countdown to hiding.
  void HidePositionHint();
  // Disabling the timer cancels the countdown but leaves the window alone, so a hint that is
  // showing stays up. FTimer starts as null, so this and HidingTimerEnabled may be called only
  // once the timer exists.
  void StopHiding() { FTimer->SetEnabled(false); }
  // The edit's mouse left: the hint hides a second later unless the thumb
  // is still under the mouse or being slid.
  void MouseLeave() override;
  bool Visible() const;
  // Tells about the countdown, not the window: during the second after the mouse has left, the
  // hint is still up while this is already true.
  bool HidingTimerEnabled() const { return FTimer->Enabled(); }
  String Text() const { return LastHintText(); }
  TRect WindowRect() const;
  bool CanShowHint() override { return true; }
  // The hint has its own hiding countdown.
  bool UseHintHidePause() override { return false; }
  TcxControl* GetOwnerControl() override;
  // Moves the window above the thumb (left of it on a vertical bar) for
  // ticks below or on both sides.
  void CorrectHintWindowRect(TRect& R) override;

 private:
  void TimerHandler(TObject* Sender);
  TcxTimer* FTimer = nullptr;
  // The view info holds this helper and the helper points back at it, so the helper, with its
  // timer, must not outlive the view info.
  TcxCustomTrackBarViewInfo* FViewInfo = nullptr;
};

// ---------------------------------------------------------------------------
// Orientation helpers: the view info keeps its rectangles in horizontal form
// (main axis X); these answer them, and the mouse coordinate along the bar,
// in the bar's own orientation.

class TcxHorizontalTrackBarViewInfoHelper : public TObject {
  NV_CLASS(TcxHorizontalTrackBarViewInfoHelper, TObject)
 public:
  // Only a back pointer is stored. The helper keeps no rectangles of its own, so its answers are
  // as current as the view info's last calculation.
  virtual void Create(TcxCustomTrackBarViewInfo* AViewInfo) { FViewInfo = AViewInfo; }
  // The coordinate that doesn't count is left unnamed. For a mouse at (40, 7) this answers 40, and
  // the vertical helper answers 7.
  virtual Integer GetCurrentMousePos(Integer X, Integer) { return X; }
  virtual Integer GetMouseDownPos(const TPoint& P) { return P.X; }
  virtual void CalculateCustomThumbSize(const TRect& ARect, Integer& ASize, Integer& ALargeSize);
  // A tick line at coordinate AC along the bar, across from AFrom to ATo.
  virtual void DrawTickAsLineBottomRight(TcxCanvas* ACanvas, Integer AC, Integer AFrom, Integer ATo);
  virtual void DrawTickAsLineTopLeft(TcxCanvas* ACanvas, Integer AC, Integer AFrom, Integer ATo);
  // The vertical class overrides none of the rectangle getters from here to GetVisibleThumbRect;
  // it overrides Real instead. A new getter that returns a stored rectangle without passing it
  // through Real would give the horizontal form on a vertical bar.
  virtual TRect GetClientRect();
  virtual TRect GetLeftButtonRect();
  virtual TRect GetPositionHintTextRect(TSize ATextSize, bool AMultiLine);
  // The hint's extent across from the thumb.
  virtual Integer GetPositionHintSize(TSize ATextSize) { return ATextSize.cy; }
  virtual TRect GetRightButtonRect();
  virtual TRect GetSelectionRect();
  virtual TRect GetTextTopRect(Integer AC, TSize ATextSize);
  virtual TRect GetTextBottomRect(Integer AC, TSize ATextSize);
  virtual TRect GetThumbRect();
  virtual TRect GetTrackBarRect();
  virtual TRect GetTrackBounds();
  virtual TRect GetTrackZoneRect();
  virtual TRect GetTrackRect();
  virtual TRect GetVisibleThumbRect();
  // The track grown by one pixel at its far end.
  virtual TRect InflateTrackRect(const TRect& R) { return TRect{R.Left, R.Top, R.Right + 1, R.Bottom}; }

  TcxCustomTrackBarViewInfo* ViewInfo() const { return FViewInfo; }

 protected:
  // A horizontal-form rectangle in this orientation.
  virtual TRect Real(const TRect& R) { return R; }
  TcxCustomTrackBarViewInfo* FViewInfo = nullptr;
};

class TcxVerticalTrackBarViewInfoHelper : public TcxHorizontalTrackBarViewInfoHelper {
  NV_CLASS(TcxVerticalTrackBarViewInfoHelper, TcxHorizontalTrackBarViewInfoHelper)
 public:
  Integer GetCurrentMousePos(Integer, Integer Y) override { return Y; }
  Integer GetMouseDownPos(const TPoint& P) override { return P.Y; }
  void CalculateCustomThumbSize(const TRect& ARect, Integer& ASize, Integer& ALargeSize) override;
  void DrawTickAsLineBottomRight(TcxCanvas* ACanvas, Integer AC, Integer AFrom, Integer ATo) override;
  void DrawTickAsLineTopLeft(TcxCanvas* ACanvas, Integer AC, Integer AFrom, Integer ATo) override;
  // The hint stands beside a vertical bar, so its width is what counts: a text 60 wide and 15 high
  // needs 60 here, but 15 above a horizontal bar.
  Integer GetPositionHintSize(TSize ATextSize) override { return ATextSize.cx; }
  // R is already in the vertical form here, so the far end is Bottom: {2, 0, 7, 100} becomes {2,
  // 0, 7, 101}. Growing Right would thicken the track instead of lengthening it.
  TRect InflateTrackRect(const TRect& R) override { return TRect{R.Left, R.Top, R.Right, R.Bottom + 1}; }

 protected:
  // The same rotation that the view info's RealRect applies for tboVertical, so both routes give
  // one rectangle. Change them together.
  TRect Real(const TRect& R) override { return cxTrackBarRotatedRect(R); }
};

// ---------------------------------------------------------------------------
// Fading of the thumb and the change buttons between their normal and hot
// pictures.

class TcxTrackBarThumbFadingHelper : public TcxCustomEditFadingHelper {
  NV_CLASS(TcxTrackBarThumbFadingHelper, TcxCustomEditFadingHelper)
 public:
  virtual void Create(TcxCustomTrackBarViewInfo* AViewInfo);
  TcxCustomEditViewInfo* GetEditViewInfo() override;
  void GetFadingImages(TcxBitmap*& AFadeOutImage, TcxBitmap*& AFadeInImage) override;
  void Invalidate() override;

 protected:
  TcxBitmap32* PrepareFadingImage(TcxButtonState AState);
  TcxCustomTrackBarViewInfo* FViewInfo = nullptr;
};

// What the two buttons share in fading is kept here; a descendant supplies the place and the look
// through GetButtonRect and DrawButton. The view info can then hold both buttons by this type and
// pick one with a flag.
class TcxTrackBarCustomButtonFadingHelper : public TcxCustomEditFadingHelper {
  NV_CLASS(TcxTrackBarCustomButtonFadingHelper, TcxCustomEditFadingHelper)
 public:
  virtual void Create(TcxCustomTrackBarViewInfo* AViewInfo);
  bool CanFade() override;
  TcxCustomEditViewInfo* GetEditViewInfo() override;
  void GetFadingImages(TcxBitmap*& AFadeOutImage, TcxBitmap*& AFadeInImage) override;
  void Invalidate() override;
  // The button's rectangle in the bar's orientation, relative to the bounds.
  virtual TRect GetButtonRect() = 0;
  virtual void DrawButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) = 0;

 protected:
  TcxBitmap32* PrepareFadingImage(TcxButtonState AState);
  TcxCustomTrackBarViewInfo* FViewInfo = nullptr;
};

// Left and right are names in the horizontal form. With the axes swapped on a vertical bar, the
// left button is the one at the low end of Y, that is, at the top.
class TcxTrackBarLeftButtonFadingHelper : public TcxTrackBarCustomButtonFadingHelper {
  NV_CLASS(TcxTrackBarLeftButtonFadingHelper, TcxTrackBarCustomButtonFadingHelper)
 public:
  TRect GetButtonRect() override;
  void DrawButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) override;
};

class TcxTrackBarRightButtonFadingHelper : public TcxTrackBarCustomButtonFadingHelper {
  NV_CLASS(TcxTrackBarRightButtonFadingHelper, TcxTrackBarCustomButtonFadingHelper)
 public:
  TRect GetButtonRect() override;
  void DrawButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) override;
};

// ---------------------------------------------------------------------------
// View info and view data.

class TcxCustomTrackBarViewInfo : public TcxCustomTextEditViewInfo {
  NV_CLASS(TcxCustomTrackBarViewInfo, TcxCustomTextEditViewInfo)
 public:
  void Create() override;
  void Destroy() override;
  void Assign(TObject* Source) override;
  void Offset(Integer DX, Integer DY) override;
  void Paint(TcxCanvas* ACanvas) override;
  bool IsHotTrack() override { return true; }
  bool IsHotTrack(const TPoint&) override { return true; }
  // Turns off the hint that the inherited edit would offer for its text. The position hint goes
  // its own way through ProcessPositionHint and the hint helper, and the two would otherwise
  // compete.
  bool NeedShowHint(TcxCanvas*, const TPoint&, const TRect&, String&, bool&, TRect&, Integer = 0) override {
    return false;
  }
  // Empty because the class descends from a text edit's view info but has no edit text to show; an
  // inherited call must leave the picture of the bar untouched.
  void DrawText(TcxCanvas*) override {}

  // New virtual operations.
  virtual void PopulateMajorTicks();
  virtual void PopulateMinorTicks();
  virtual void DrawTrack(TcxCanvas* ACanvas);
  virtual void DrawSelection(TcxCanvas* ACanvas);
  virtual void DrawTicks(TcxCanvas* ACanvas);
  // The overload below takes its rectangle and state as arguments, so the thumb can be drawn in a
  // state it isn't in, as fading between two pictures needs. By the C++ lookup rules, a descendant
  // that overrides one overload hides the other, so it needs a using declaration to call both.
  virtual void DrawThumb(TcxCanvas* ACanvas);
  virtual void DrawThumb(TcxCanvas* ACanvas, const TRect& ARect, TcxButtonState AState);
  // Both this and GetOffset work from Geometry, which the view data sets. Before the first
  // calculation they answer from the default geometry.
  virtual Integer GetCoordinate(Integer APosition) { return cxTrackBarGetCoordinate(Geometry, APosition); }
  virtual Integer GetOffset(Integer APosition) { return cxTrackBarGetOffset(Geometry, APosition); }
  // FPosition goes into the answer as well as the geometry, so a tick can gain or lose its label
  // when the position changes. Ask again after a move instead of keeping the result.
  virtual bool IsTickText(Integer APosition) { return cxTrackBarIsTickText(Geometry, APosition, FPosition); }
  virtual Integer GetCalculatedPosition(Integer APosition, bool AIncrease, bool AIsLine, bool ASnap);
  virtual Integer GetPositionAfterJump(Integer X, Integer Y);
  virtual void PaintTrackBar(TcxCanvas* ACanvas);

  // The coordinate along the bar (X, or Y for a vertical bar).
  Integer GetCurrentMousePos(Integer X, Integer Y) { return OrientationHelper()->GetCurrentMousePos(X, Y); }
  // A point in horizontal form.
  TPoint HorizontalPoint(const TPoint& P) const { return Orientation == tboVertical ? TPoint{P.Y, P.X} : P; }
  // A horizontal-form rectangle in the bar's own orientation.
  TRect RealRect(const TRect& R) const { return Orientation == tboVertical ? cxTrackBarRotatedRect(R) : R; }
  // One page toward the mouse or the jump.
  Integer GetNewPosition(Integer X, Integer Y);
  // The press point is handed in because the view info doesn't keep one; the owner holds it and
  // gives it out through GetTrackBarMouseDownPos.
  Integer GetMouseDelta(Integer X, Integer Y, const TPoint& APressPoint);
  // The hit-test area of the track: the client area, between the buttons.
  TRect GetTrackBounds();
  void ProcessPositionHint(Integer APosition);
  void HidePositionHint();
  // Each button has its own state and its own fading helper, so one can fade out while the other
  // fades in.
  void SetButtonState(bool ALeft, TcxButtonState AState);
  // The helper of the current orientation, made anew when it changes.
  TcxHorizontalTrackBarViewInfoHelper* OrientationHelper();
  TcxTrackBarThumbFadingHelper* ThumbFadingHelper() const { return FThumbFadingHelper; }
  TcxTrackBarCustomButtonFadingHelper* ButtonFadingHelper(bool ALeft) const {
    return ALeft ? FButtonLeftFadingHelper : FButtonRightFadingHelper;
  }
  // The thumb's state changed: fade between the two pictures.
  void SetTrackBarState(Integer AState);
  // A fading picture of R (relative to the bounds): ADraw's part over what
  // the last paint left there.
  TcxBitmap32* PrepareFadingImage(const TRect& R, const std::function<void(TcxCanvas*)>& ADraw);
  void DrawButton(TcxCanvas* ACanvas, bool ALeft, const TRect& R, TcxButtonState AState);

  TcxCustomTrackBarProperties* Properties() const;
  TcxTrackBarPositionHintHelper* PositionHintHelper() const { return FPositionHintHelper; }
  Integer Position() const { return FPosition; }
  // Only stores the number, without checking it against Min and Max. The thumb rectangle keeps its
  // old place until the layout is calculated again.
  void SetPosition(Integer V) { FPosition = V; }
  const std::vector<Integer>& MajorTicks() const { return FMajorTicks; }
  const std::vector<Integer>& MinorTicks() const { return FMinorTicks; }
  Integer TrackBarState() const { return FTrackBarState; }
  TcxButtonState ButtonLeftState() const { return FButtonLeftState; }
  TcxButtonState ButtonRightState() const { return FButtonRightState; }
  TcxLookAndFeel* LookAndFeel() const { return FLookAndFeel; }
  TcxBitmap* TBBitmap() const { return FTBBitmap; }

  // Set by the view data.
  TcxTrackBarGeometry Geometry;
  // On a vertical bar a mouse point has to go through HorizontalPoint before it is compared with a
  // horizontal-form rectangle: a press at (7, 40) becomes (40, 7). In the other direction,
  // RealRect turns such a rectangle before it is painted.
  TRect LeftButtonRect, RealTrackBarRect, RightButtonRect, SelectionRect, ThumbRect, TrackBarRect, TrackRect,
      TrackZoneRect, FocusRect, VisibleThumbRect;
  // From here on are the view info's own copies of settings. Painting and hit tests then use the
  // values the layout was made from, even if the properties change before the next calculation.
  bool ReverseDirection = false;
  bool ShowChangeButtons = false;
  TcxTrackBarMouseStates MouseStates;
  Integer Min = 0, Max = 10, Frequency = 1, ThumbLargeSize = 0, ThumbSize = 0;
  TColor TickColor = clWindowText;
  TcxTrackBarTickMarks TickMarks = cxtmBottomRight;
  // Kept as a fraction because the pixels seldom divide evenly among the steps. If 95 pixels
  // served 10 steps, each would take 9.5; cut to 9, the last position would land 5 pixels short.
  Double PixelsPerPositionStep = 0;
  TcxTrackBarTickType TickType = tbttTicks;
  Integer TickSize = 3, TrackBarBorderWidth = 0, TrackHeight = 0;
  TcxTrackBarOrientation Orientation = tboHorizontal;
  TcxTrackBarTextOrientation TextOrientation = tbtoHorizontal;
  bool PropTransparent = false;

 protected:
  // Gives the view data access to protected fields such as FShowSelection and FTrackSize, which
  // have no public setter.
  friend class TcxCustomTrackBarViewData;
  void DrawBackground(TcxCanvas* ACanvas, TcxCanvas* ATarget);
  void DrawButtons(TcxCanvas* ACanvas);
  TColor ThumbDrawColor();
  // Whether R lies wholly inside the canvas's clip.
  static bool RectInRegionFull(TcxCanvas* ACanvas, const TRect& R);

  TcxTrackBarCustomButtonFadingHelper* FButtonLeftFadingHelper = nullptr;
  TcxButtonState FButtonLeftState = cxbsNormal;
  TcxTrackBarCustomButtonFadingHelper* FButtonRightFadingHelper = nullptr;
  TcxButtonState FButtonRightState = cxbsNormal;
  TcxLookAndFeel* FLookAndFeel = nullptr;
  // Reach this through OrientationHelper(), not directly: the field starts as null and may still
  // belong to the former orientation. For the same reason, don't keep the returned pointer across
  // a change of orientation.
  TcxHorizontalTrackBarViewInfoHelper* FOrientationHelper = nullptr;
  TcxTrackBarThumbFadingHelper* FThumbFadingHelper = nullptr;
  Integer FPosition = 0;
  TcxTrackBarPositionHintHelper* FPositionHintHelper = nullptr;
  std::vector<Integer> FMajorTicks, FMinorTicks;
  Integer FSelectionEnd = 0, FSelectionStart = 0;
  bool FShowSelection = false;
  TcxBitmap* FTBBitmap = nullptr;
  Integer FThumbHeight = 12, FThumbWidth = 7;
  Integer FTrackBarState = 1;
  Integer FTrackSize = 5;
};

class TcxCustomTrackBarViewData : public TcxCustomEditViewData {
  NV_CLASS(TcxCustomTrackBarViewData, TcxCustomEditViewData)
 public:
  void Calculate(TcxCanvas* ACanvas, const TRect& ABounds, const TPoint& P, TcxMouseButton Button, TShiftState Shift,
                 TcxCustomEditViewInfo* AViewInfo, bool AIsMouseEvent) override;
  // The change buttons are not the edit buttons that the base class lays out. They have their own
  // rectangles and states in the view info, so the inherited step is emptied.
  void CalculateButtonsViewInfo(TcxCanvas*, const TRect&, const TPoint&, TcxMouseButton, TShiftState,
                                TcxCustomEditViewInfo*, bool) override {}
  void EditValueToDrawValue(const Variant& AEditValue, TcxCustomEditViewInfo* AViewInfo) override;
  TSize InternalGetEditConstantPartSize(TcxCanvas* ACanvas, bool AIsInplace,
                                        const TcxEditSizeProperties& AEditSizeProperties, TSize& MinContentSize,
                                        TcxCustomEditViewInfo* AViewInfo) override;

  // New virtual operations.
  virtual void CalculateTrackBarViewInfoProperties(TcxCustomTrackBarViewInfo* AViewInfo);
  // The layout input from the properties, the painter and the measured texts.
  virtual void FillLayoutInput(TcxCanvas* ACanvas, TcxCustomTrackBarViewInfo* AViewInfo,
                               TcxTrackBarLayoutInput& AInput);

  // Hides the inherited accessor to return the narrower type. The cast is unchecked, so this view
  // data may be used only with TcxCustomTrackBarProperties or a descendant.
  TcxCustomTrackBarProperties* Properties() const {
    return static_cast<TcxCustomTrackBarProperties*>(inherited::Properties());
  }
};

// ---------------------------------------------------------------------------
// The controller.

class TcxTrackBarController : public TObject {
  NV_CLASS(TcxTrackBarController, TObject)
 public:
  virtual Integer GetPositionAfterSliding(Integer X, Integer Y);
  virtual void Create(IcxTrackBar* ATrackBar);
  void Destroy() override;
  virtual void FocusChanged();
  // Key is passed by reference so that, by the VCL convention, a key that has been used can be set
  // to 0 and goes no further.
  virtual void KeyDown(Word& Key, TShiftState Shift);
  virtual void KeyUp(Word& Key, TShiftState Shift);
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
  virtual void MouseEnter();
  virtual void MouseLeave();
  virtual void MouseMove(TShiftState Shift, Integer X, Integer Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y);

  TcxTrackBarSlideState SlideState() const { return FSlideState; }
  TcxTimer* Timer() const { return FTimer; }

 protected:
  // Asks the owner on each call instead of keeping the pointer, so the controller doesn't hold on
  // to a view info that the owner has replaced.
  TcxCustomTrackBarViewInfo* ViewInfo() { return FTrackBar->GetTrackBarViewInfo(); }
  TcxCustomTrackBarProperties* Properties() { return FTrackBar->GetTrackBarActiveProperties(); }
  void SetPositionSelecting(Integer ANew, bool ASelecting);
  void TimerHandler(TObject* Sender);
  void FreeTimer();
  // Expects a point already turned by HorizontalPoint, since the button rectangles are kept in
  // horizontal form. A raw point from a vertical bar would have its coordinates the wrong way
  // round.
  void UpdateButtonStates(const TPoint& AHorizontal, bool ALeftDown);

  // A press is remembered apart from the button states in the view info, because the mouse can
  // move off a button while it is still held down.
  bool FIsMouseDownOnLeftButton = false;
  bool FIsMouseDownOnRightButton = false;
  TcxTrackBarSlideState FSlideState = tbksNormal;
  Integer FStartSelectionPosition = 0;
  Integer FStoredPosition = 0;
  // A raw interface pointer, which takes no reference: the owner must stay alive as long as the
  // controller does.
  IcxTrackBar* FTrackBar = nullptr;
  // Null until a timer is made, so code that reaches it through Timer() has to test it first.
  TcxTimer* FTimer = nullptr;
};

// ---------------------------------------------------------------------------
// The control.

using TcxCustomTrackBarBase = TcxTypedEdit<TcxCustomEdit, TcxCustomTrackBarProperties>;
// Input goes from the control to the controller, which decides what it means and comes back
// through IcxTrackBar for the settings, the view info and the position. The value itself stays
// with the edit.
class TcxCustomTrackBar : public TcxCustomTrackBarBase, public IcxTrackBar {
  NV_CLASS(TcxCustomTrackBar, TcxCustomTrackBarBase)
  NV_MESSAGES(TcxCustomTrackBar)
 public:
  void Create(TComponent* AOwner) override;
  void Destroy() override;

  // IcxTrackBar
  TcxCustomTrackBarProperties* GetTrackBarActiveProperties() override { return ActiveProperties(); }
  bool IsTrackBarInplace() override { return IsInplace(); }
  TPoint GetTrackBarMouseDownPos() override { return FMouseDownPos; }
  Integer GetTrackBarPosition() override { return Position(); }
  TcxCustomTrackBarProperties* GetTrackBarProperties() override { return Properties(); }
  TcxCustomTrackBarViewInfo* GetTrackBarViewInfo() override { return ViewInfo(); }
  void SetTrackBarPosition(Integer Value) override { InternalSetPosition(Value); }
  void TrackBarRefresh() override;

  // The place for a descendant to supply its own controller. Since the controller knows its owner
  // just as an IcxTrackBar, the replacement needs nothing from this class beyond that interface.
  virtual TcxTrackBarController* CreateController();

  Integer Position();
  void SetPosition(Integer Value);
  void InternalSetPosition(Integer Value);

  // Narrows the inherited result without a check. It holds as long as the properties'
  // GetViewInfoClass names this view info or a descendant, so an override there must keep to that.
  TcxCustomTrackBarViewInfo* ViewInfo() const {
    return static_cast<TcxCustomTrackBarViewInfo*>(inherited::ViewInfo());
  }
  TcxTrackBarController* Controller() const { return FController; }

  void Initialize() override;
  String GetDisplayValue() override;
  void InternalSetDisplayValue(const Variant& Value) override;
  void SetInternalDisplayValue(const Variant& Value) override { InternalSetEditValue(Value, false); }
  // There is no display text to rebuild from the value, so refreshing the container is all the
  // synchronizing that is needed.
  void SynchronizeDisplayValue() override { ShortRefreshContainer(false); }
  void DoValidateDisplayValue(Variant& ADisplayValue, TCaption& AErrorText, bool& AError) override;
  bool WantNavigationKeys() override { return true; }
  bool DefaultParentColor() override { return true; }
  void PopulateSizeProperties(TcxEditSizeProperties& AEditSizeProperties) override;
  void FocusChanged() override;
  void MouseEnter(TControl* AControl) override;
  void MouseLeave(TControl* AControl) override;

  static void Published(TPropertyTable& P);

 protected:
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  // Windows sends WM_GETDLGCODE to ask which keys a control wants for itself. In a dialog, arrow
  // keys that are not claimed in the reply move the focus and do not arrive as ordinary key
  // presses.
  void WMGetDlgCode(TMessage& Message);
  void WMLButtonUp(TMessage& Message);

  TcxTrackBarController* FController = nullptr;
  // Holds (0, 0) until a press is recorded. It lives in the control because the controller asks
  // its owner for it, and another owner may keep its press point elsewhere.
  TPoint FMouseDownPos{};
};

using TcxTrackBarBase = TcxTypedEdit<TcxCustomTrackBar, TcxTrackBarProperties, TcxTrackBarStyle>;
// The concrete control: the typed base binds it to TcxTrackBarProperties and TcxTrackBarStyle, and
// the class adds just its property table.
class TcxTrackBar : public TcxTrackBarBase {
  NV_CLASS(TcxTrackBar, TcxTrackBarBase)
 public:
  static void Published(TPropertyTable& P);
};

// The filter adapter of track bars: a spin edit over the bar's range that
// pages by the bar's page size.
class TcxFilterTrackBarHelper : public TcxFilterSpinEditHelper {
  NV_CLASS(TcxFilterTrackBarHelper, TcxFilterSpinEditHelper)
 public:
  struct TMeta : inherited::TMeta {
    using inherited::TMeta::TMeta;
    // AProperties is the spin edit's set being prepared and AEditProperties the bar's own. Both
    // have the same base type, so swapping them would compile without complaint.
    void InitializeProperties(TcxCustomEditProperties* AProperties, TcxCustomEditProperties* AEditProperties,
                              bool AHasButtons) const override;
  };
};

// The extern matters: a const object at namespace scope otherwise has internal linkage, and a
// definition here would give each including unit a module object of its own.
extern const TdxModule cxTrackBarModule;

// The zoom track bar: a track bar over a zoom percentage whose scale is
// split at 100, each half with its own frequency, line and page size. Steps
// stop at 100 and a drag snaps to it near the middle. The image editor embeds
// it; there is no zoom bar control of its own.
#pragma once

#include "cxTrackBar.h"
#include "dxCoreClasses.h"

// Options for one half of the scale. Setters that change a value notify the owner through
// OnChanged, and Range hands the three numbers to the layout as one plain value.
class TdxZoomTrackBarRangeOptions : public TcxOwnedPersistent {
  NV_CLASS(TdxZoomTrackBarRangeOptions, TcxOwnedPersistent)
 public:
  Integer Frequency() const { return FFrequency; }
  // The frequency is passed through a storing rule first, whereas line and page size are kept as
  // given.
  void SetFrequency(Integer Value) { SetField(FFrequency, dxZoomTrackBarStoredFrequency(Value)); }
  Integer LineSize() const { return FLineSize; }
  void SetLineSize(Integer Value) { SetField(FLineSize, Value); }
  Integer PageSize() const { return FPageSize; }
  void SetPageSize(Integer Value) { SetField(FPageSize, Value); }
  TdxZoomTrackBarRange Range() const { return {FFrequency, FLineSize, FPageSize}; }
  // May be left empty; SetField checks it before calling.
  TNotifyEvent OnChanged;
  static void Published(TPropertyTable& P);

 protected:
  void DoAssign(TPersistent* Source) override;

 private:
  // Shared by the three setters. The field is written before the notice goes out, so a handler
  // already reads the new value, and setting 10 over 10 does nothing.
  void SetField(Integer& AField, Integer Value) {
    if (AField == Value) return;
    AField = Value;
    if (OnChanged) OnChanged(this);
  }
  // The starting values repeat the defaults declared in Published and have to be changed together
  // with them.
  Integer FFrequency = 10;
  Integer FLineSize = 10;
  Integer FPageSize = 20;
};

// Properties of the zoom bar. They own the two range objects from Create to Destroy and pass on
// their changes as changes of the properties.
class TdxCustomZoomTrackBarProperties : public TcxCustomTrackBarProperties {
  NV_CLASS(TdxCustomZoomTrackBarProperties, TcxCustomTrackBarProperties)
 public:
  // Names the view classes that belong to these properties. The view data casts to these exact
  // types without a check, so the pair has to stay in step with them.
  struct TMeta : inherited::TMeta {
    using inherited::TMeta::TMeta;
    TcxCustomEditViewDataClass GetViewDataClass() const override;
    TcxCustomEditViewInfoClass GetViewInfoClass() const override;
  };
  void Create(TPersistent* AOwner) override;
  void Destroy() override;
  void DoAssign(TcxCustomEditProperties* AProperties) override;
  // 100 always stays in the range; the other bound is left alone.
  void SetMin(Integer Value) override;
  void SetMax(Integer Value) override;
  TdxZoomTrackBarRangeOptions* FirstRange() const { return FFirstRange; }
  TdxZoomTrackBarRangeOptions* SecondRange() const { return FSecondRange; }

 private:
  // The sender is ignored, as a change in either range has the same effect.
  void RangeChanged(TObject*) { Changed(); }
  TdxZoomTrackBarRangeOptions* FFirstRange = nullptr;
  TdxZoomTrackBarRangeOptions* FSecondRange = nullptr;
};

// Holds the figures the view data copies in, and adds the centre tick to the inherited painting.
class TdxCustomZoomTrackBarViewInfo : public TcxCustomTrackBarViewInfo {
  NV_CLASS(TdxCustomZoomTrackBarViewInfo, TcxCustomTrackBarViewInfo)
 public:
  void PaintTrackBar(TcxCanvas* ACanvas) override;
  Integer FrequencyLeft = 10, FrequencyRight = 10;
  // Zero until Calculate of the view data has run.
  Double PixelsPerPositionFirstRange = 0, PixelsPerPositionSecondRange = 0;
};

// Carries the range options from the properties into the layout, and the resulting scales back
// into the view info.
class TdxCustomZoomTrackBarViewData : public TcxCustomTrackBarViewData {
  NV_CLASS(TdxCustomZoomTrackBarViewData, TcxCustomTrackBarViewData)
 public:
  void Calculate(TcxCanvas* ACanvas, const TRect& ABounds, const TPoint& P, TcxMouseButton Button, TShiftState Shift,
                 TcxCustomEditViewInfo* AViewInfo, bool AIsMouseEvent) override;
  void CalculateTrackBarViewInfoProperties(TcxCustomTrackBarViewInfo* AViewInfo) override;
  void FillLayoutInput(TcxCanvas* ACanvas, TcxCustomTrackBarViewInfo* AViewInfo,
                       TcxTrackBarLayoutInput& AInput) override;
};

// Routes dragging through the sliding rule with a flag that lives as long as the drag.
class TdxZoomTrackBarController : public TcxTrackBarController {
  NV_CLASS(TdxZoomTrackBarController, TcxTrackBarController)
 public:
  Integer GetPositionAfterSliding(Integer X, Integer Y) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  bool CanThumbJumpToCenter() const { return FCanThumbJumpToCenter; }

 private:
  // Reset by MouseDown and rewritten by each GetPositionAfterSliding call, so asking for a
  // position also changes state.
  bool FCanThumbJumpToCenter = false;
};

extern const TdxModule dxZoomTrackBarModule;

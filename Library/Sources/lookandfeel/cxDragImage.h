// Translucent popups following the mouse: drag images and size frames.
#pragma once

#include "cxPopupWindow.h"

// The alpha of drag images.
extern Byte cxDragAndDropWindowTransparency;


// A translucent popup that follows the mouse during drag and drop; it never
// takes a mouse hit.
class TcxCustomDragImage : public TcxPopupWindow {
  NV_CLASS(TcxCustomDragImage, TcxPopupWindow)
  NV_MESSAGES(TcxCustomDragImage)
 public:
  void Create(TComponent* AOwner) override;
  void Create() { Create(nullptr); }
  void Destroy() override;

  void Init(const TRect& ASourceBounds, const TPoint& ASourcePoint);
  void MoveTo(const TPoint& APosition);
  void Show(Integer ACmdShow);
  void Hide();

  bool AlphaBlended();
  bool Visible();
  void SetVisible(bool Value);
  const TPoint& PositionOffset() const { return FPositionOffset; }

  bool IsSkinnable() override { return false; }

 protected:
  void CreateParams(TCreateParams& Params) override;
  void WMEraseBkgnd(TMessage& Message);
  void WMNCHitTest(TMessage& Message);

 private:
  TPoint FPositionOffset{};
};

// A drag image showing a rectangle being resized: a hatched ring of the
// frame width, or the whole area, cut out by a window region.
class TcxSizeFrame : public TcxCustomDragImage {
  NV_CLASS(TcxSizeFrame, TcxCustomDragImage)
 public:
  void Create(Integer AFrameWidth);
  void Destroy() override;

  void DrawSizeFrame(const TRect& ARect);
  void DrawSizeFrame(const TRect& ARect, TcxRegion* ARegion);
  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;

  bool FillSelection() const { return FFillSelection; }
  void SetFillSelection(bool V) { FFillSelection = V; }
  Integer FrameWidth() const { return FFrameWidth; }

 protected:
  void Paint() override;
  void InitializeFrameRegion();
  void SetWindowRegion();

 private:
  bool FFillSelection = false;
  Integer FFrameWidth = 0;
  TcxRegion* FRegion = nullptr;
};

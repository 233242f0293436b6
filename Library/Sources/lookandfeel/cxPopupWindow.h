// A borderless popup form placed next to an owner rectangle.
#pragma once

#include "cxControls.h"
#include "cxLookAndFeels.h"
#include "cxPopupPlacement.h"

#include "Forms.h"

// A borderless stay-on-top form placed next to an owner rectangle, sized
// around its children plus a frame; it closes when it or the application
// loses activation. Window skinning leaves it alone.
class TcxPopupWindow : public TForm, public IdxSkinSupport2 {
  NV_CLASS(TcxPopupWindow, TForm)
  NV_MESSAGES(TcxPopupWindow)
 public:
  // A form without a stored description.
  void Create(TComponent* AOwner) override;
  void Destroy() override;

  virtual void CloseUp();
  virtual void Popup();

  bool Adjustable() const { return FAdjustable; }
  void SetAdjustable(bool V) { FAdjustable = V; }
  TcxPopupAlignHorz AlignHorz() const { return FAlignHorz; }
  void SetAlignHorz(TcxPopupAlignHorz V) { FAlignHorz = V; }
  TcxPopupAlignVert AlignVert() const { return FAlignVert; }
  void SetAlignVert(TcxPopupAlignVert V) { FAlignVert = V; }
  Integer BorderSpace() const { return FBorderSpace; }
  void SetBorderSpace(Integer Value);
  TcxPopupBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TcxPopupBorderStyle Value);
  TcxCanvas* Canvas() const { return FCanvas; }
  TcxPopupDirection Direction() const { return FDirection; }
  void SetDirection(TcxPopupDirection V) { FDirection = V; }
  TColor FrameColor() const { return FFrameColor; }
  void SetFrameColor(TColor V) { FFrameColor = V; }
  const TRect& OwnerBounds() const { return FOwnerBounds; }
  void SetOwnerBounds(const TRect& V) { FOwnerBounds = V; }
  TControl* OwnerParent() const { return FOwnerParent; }
  void SetOwnerParent(TControl* V) { FOwnerParent = V; }

  bool IsSkinnable() override { return false; }

 protected:
  virtual void InternalCalculateHorizontalDirectionPosition(TPoint& APosition, TPoint& ADesktopPoint,
                                                            const TSize& ASize);
  virtual void InternalCalculateVerticalDirectionPosition(TPoint& APosition, TPoint& ADesktopPoint,
                                                          const TSize& ASize);
  virtual void InternalCalculateTargetPosition(TPoint& APosition, TPoint& ADesktopPoint, const TSize& ASize);
  virtual TPoint CalculatePosition(const TSize& ASize);
  virtual TSize CalculateSize();
  virtual void CheckPosition(TPoint& APosition, TPoint& ADesktopPoint, const TSize& ASize);
  virtual Integer GetBorderWidth(TcxBorder ABorder);
  virtual TRect GetClientBounds();
  virtual Integer GetFrameWidth(TcxBorder ABorder);
  virtual TRect GetOwnerScreenBounds();
  virtual void InitPopup();
  virtual void DrawFrame();
  virtual void VisibleChanged() {}

  void Deactivate() override;
  void Paint() override;
  // Moves the children back by the left and top border widths they were
  // last moved by.
  void RestoreControlsBounds();

  void WMActivate(TWMActivate& Message);
  void WMActivateApp(TMessage& Message);
  void CMVisibleChanged(TMessage& Message);

  HWND FPrevActiveWindow = nullptr;

 private:
  bool FAdjustable = true;
  TcxPopupAlignHorz FAlignHorz = pahLeft;
  TcxPopupAlignVert FAlignVert = pavBottom;
  Integer FBorderSpace = 0;
  TcxPopupBorderStyle FBorderStyle = pbsNone;
  TcxCanvas* FCanvas = nullptr;
  TcxPopupDirection FDirection = pdVertical;
  TColor FFrameColor = clWindowText;
  TRect FOwnerBounds{};
  TControl* FOwnerParent = nullptr;
  TPoint FControlsShift{};  // how far CalculateSize last moved the children
};

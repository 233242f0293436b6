// Skinned platform push buttons, radio buttons, check boxes and panels:
// while the skin is in use the controller paints the whole window with the
// skin painter (background, content, focus rectangle) and keeps the
// button's visual state from the system's own state and the mouse, so the
// control keeps its behaviour and only its look changes.
#pragma once

#include "dxSkinWinEngine.h"

class TdxSkinCustomControlViewInfo;
class TdxSkinCustonButtonViewInfo;

class TdxSkinCustomControlController : public TdxSkinWinController {
  NV_CLASS(TdxSkinCustomControlController, TdxSkinWinController)
 public:
  void Create(HWND AHandle) override;
  void Destroy() override;
  void WndProc(TMessage& Message) override;

  virtual TdxSkinCustomControlViewInfo* CreateViewInfo();
  // True when handled.
  virtual bool WMEraseBk(TMessage& Message);
  virtual bool WMPaint(TMessage& Message);
  // The whole window into ADC (the window's own DC for 0), through a memory
  // bitmap when double-buffered.
  virtual void Draw(HDC ADC);

  TdxSkinCustomControlViewInfo* ViewInfo() const { return FViewInfo; }
  bool DoubleBuffered() const { return FDoubleBuffered; }

 protected:
  void DoDraw(HDC ADC);
  bool FDoubleBuffered = false;
  TdxSkinCustomControlViewInfo* FViewInfo = nullptr;
};

class TdxSkinCustonButtonController : public TdxSkinCustomControlController {
  NV_CLASS(TdxSkinCustonButtonController, TdxSkinCustomControlController)
 public:
  void Create(HWND AHandle) override;
  void WndProc(TMessage& Message) override;
  void MouseLeave() override;
  TdxSkinCustonButtonViewInfo* ButtonViewInfo() const;
};

class TdxSkinButtonController : public TdxSkinCustonButtonController {
  NV_CLASS(TdxSkinButtonController, TdxSkinCustonButtonController)
 public:
  TdxSkinCustomControlViewInfo* CreateViewInfo() override;
  void WndProc(TMessage& Message) override;
};

class TdxSkinCheckBoxController : public TdxSkinCustonButtonController {
  NV_CLASS(TdxSkinCheckBoxController, TdxSkinCustonButtonController)
 public:
  TdxSkinCustomControlViewInfo* CreateViewInfo() override;
};

class TdxSkinRadioButtonController : public TdxSkinCustonButtonController {
  NV_CLASS(TdxSkinRadioButtonController, TdxSkinCustonButtonController)
 public:
  TdxSkinCustomControlViewInfo* CreateViewInfo() override;
};

class TdxSkinPanelController : public TdxSkinCustomControlController {
  NV_CLASS(TdxSkinPanelController, TdxSkinCustomControlController)
 public:
  TdxSkinCustomControlViewInfo* CreateViewInfo() override;
  void WndProc(TMessage& Message) override;
  // The system erases the panel.
  bool WMEraseBk(TMessage& Message) override;
  bool WMPaint(TMessage& Message) override;
  virtual bool WMPrintClient(TMessage& Message);

 private:
  bool FPainting = false;
};

// ---------------------------------------------------------------------------
// View infos: what a controller draws, computed from its window.
class TdxSkinCustomControlViewInfo : public TObject {
  NV_CLASS(TdxSkinCustomControlViewInfo, TObject)
 public:
  virtual TRect GetFocusRect() { return TRect{}; }
  virtual void Create(TdxSkinCustomControlController* AController);
  // The parent's image behind the control.
  virtual void DrawBackground(TcxCanvas* ACanvas);
  virtual void DrawContent(TcxCanvas* /*ACanvas*/) {}

  // The window rectangle at (0, 0).
  TRect ClientRect() const;
  // The control's font (nil for a window without a framework control).
  TFont* Font() const;
  HWND Handle() const { return FController->Handle(); }
  bool IsEnabled() const { return IsWindowEnabled(Handle()); }
  bool IsFocused() const { return GetFocus() == Handle(); }
  bool IsMouseAtControl() const;
  TdxSkinLookAndFeelPainter* Painter() const { return FController->LookAndFeelPainter(); }
  TWinControl* Control() const { return FController->WinControl(); }

 protected:
  // The control's font in AColor on the canvas (the font's own for clDefault).
  void SetCanvasFont(TcxCanvas* ACanvas, TColor AColor) const;
  TdxSkinCustomControlController* FController = nullptr;
};

class TdxSkinCustonButtonViewInfo : public TdxSkinCustomControlViewInfo {
  NV_CLASS(TdxSkinCustonButtonViewInfo, TdxSkinCustomControlViewInfo)
 public:
  void Create(TdxSkinCustomControlController* AController) override;
  virtual TcxButtonState CalculateButtonState();
  virtual String GetCaption();
  bool GetWordWrap() const;
  void UpdateButtonState() { SetState(CalculateButtonState()); }
  // A disabled window is always cxbsDisabled; a change repaints while skinned.
  void SetState(TcxButtonState Value);
  TcxButtonState State() const { return FState; }

 protected:
  TcxButtonState FState = cxbsNormal;
};

class TdxSkinButtonViewInfo : public TdxSkinCustonButtonViewInfo {
  NV_CLASS(TdxSkinButtonViewInfo, TdxSkinCustonButtonViewInfo)
 public:
  // The width of a split button's drop-down part.
  static constexpr Integer SplitPartWidth = 16;
  static constexpr TPoint CommandLinkGlyphPos{8, 10};

  TRect GetFocusRect() override;
  void DrawContent(TcxCanvas* ACanvas) override;
  TcxButtonState CalculateButtonState() override;
  String GetCaption() override;
  virtual void DrawButtonBackground(TcxCanvas* ACanvas);
  virtual void DrawButtonText(TcxCanvas* ACanvas);

  bool IsCommandLink() const;
  bool IsSplitButton() const;
  TRect TextRect();
  bool Active() const { return FActive; }
  void SetActive(bool Value);

 private:
  bool FActive = false;
};

class TdxSkinCustomCheckButtonViewInfo : public TdxSkinCustonButtonViewInfo {
  NV_CLASS(TdxSkinCustomCheckButtonViewInfo, TdxSkinCustonButtonViewInfo)
 public:
  TRect GetFocusRect() override;
  void DrawContent(TcxCanvas* ACanvas) override;
  virtual TSize GetCheckMarkSize() = 0;
  virtual void DrawCheckMark(TcxCanvas* ACanvas, const TRect& R) = 0;
  virtual void DrawText(TcxCanvas* ACanvas, const TRect& R);

  // The mark and the text rectangles.
  void Calculate();
  Integer CheckState() const { return Integer(SendMessageW(Handle(), BM_GETCHECK, 0, 0)); }
  const TRect& CheckMarkRect() const { return FCheckMarkRect; }
  const TRect& TextRect() const { return FTextRect; }

 private:
  TRect FCheckMarkRect;
  TRect FTextRect;
};

class TdxSkinCheckBoxViewInfo : public TdxSkinCustomCheckButtonViewInfo {
  NV_CLASS(TdxSkinCheckBoxViewInfo, TdxSkinCustomCheckButtonViewInfo)
 public:
  TSize GetCheckMarkSize() override;
  void DrawCheckMark(TcxCanvas* ACanvas, const TRect& R) override;
};

class TdxSkinRadioButtonViewInfo : public TdxSkinCustomCheckButtonViewInfo {
  NV_CLASS(TdxSkinRadioButtonViewInfo, TdxSkinCustomCheckButtonViewInfo)
 public:
  TSize GetCheckMarkSize() override;
  void DrawCheckMark(TcxCanvas* ACanvas, const TRect& R) override;
};

class TdxSkinPanelViewInfo : public TdxSkinCustomControlViewInfo {
  NV_CLASS(TdxSkinPanelViewInfo, TdxSkinCustomControlViewInfo)
 public:
  void DrawBackground(TcxCanvas* ACanvas) override;
  void DrawContent(TcxCanvas* ACanvas) override;
};

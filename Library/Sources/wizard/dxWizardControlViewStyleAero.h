// The Aero view style: a title band with the look and feel's Back button, a
// large coloured page title, wider margins and a fading page change.
#pragma once

#include "dxWizardControlCommandArea.h"
#include "dxWizardControlPainter.h"

// Most of the look comes from the look and feel painter. Where a skin is in use its lines and
// colours win, and the fixed values serve the unskinned case.
class TdxWizardControlViewStyleAeroPainter : public TdxWizardControlCustomPainter {
  NV_CLASS(TdxWizardControlViewStyleAeroPainter, TdxWizardControlCustomPainter)
 public:
  void InitializeFonts() override;
  void DrawBackground(TcxCanvas* ACanvas, const TRect& R) override;
  void DrawCommandAreaBackground(TcxCanvas* ACanvas, const TRect& R) override;
  void DrawTitleBackground(TcxCanvas* ACanvas, const TRect& R) override;
  void DrawSeparator(TcxCanvas* ACanvas, const TRect& R) override;
  Integer GetSeparatorSize() override;
  TColor GetHeaderTitleTextColor() override;
  TColor GetHeaderDescriptionTextColor() override;
  TColor GetTitleTextColor() override;
  // The layout reserves this size and DrawBackButton later paints into the resulting rectangle, so
  // an override of one usually needs a matching override of the other.
  virtual TSize GetBackButtonSize();
  virtual void DrawBackButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState);
};

class TdxWizardControlViewStyleAeroHeaderViewInfo : public TdxWizardControlCustomHeaderViewInfo {
  NV_CLASS(TdxWizardControlViewStyleAeroHeaderViewInfo, TdxWizardControlCustomHeaderViewInfo)
 public:
  // Left 28 and right 19 equal the insets of the page area and the command area, so the title
  // lines up with the page below it. Change them together.
  TRect GetContentMargins() override { return TRect{28, 19, 19, 19}; }
  // Shown just on an explicit wcevAlwaysVisible; any other value hides the description. The glyph
  // follows the same rule.
  bool GetDescriptionIsVisible() override { return ActualVisibility(wchvDescriptionVisibility) == wcevAlwaysVisible; }
  bool GetGlyphIsVisible() override { return ActualVisibility(wchvGlyphVisibility) == wcevAlwaysVisible; }
  Integer GetIndentBetweenElemenets() override { return 7; }
};

// Places the Next, Finish, Cancel and Help buttons. Back is absent from its layout because the
// title band holds it.
class TdxWizardControlViewStyleAeroCommandAreaViewInfo : public TdxWizardControlCustomCommandAreaViewInfo {
  NV_CLASS(TdxWizardControlViewStyleAeroCommandAreaViewInfo, TdxWizardControlCustomCommandAreaViewInfo)
 protected:
  void CalculateButtons(TRect& R) override;
  TRect GetContentMargins() override;
  // The smaller gap separates neighbours such as Next and Finish, the larger one sets groups
  // apart, such as Cancel from Help.
  Integer GetIndentBetweenElementsInGroup() override { return 7; }
  Integer GetIndentBetweenGroups() override { return 19; }
};

class TdxWizardControlViewStyleAeroWatermarkViewInfo : public TdxWizardControlWatermarkViewInfo {
  NV_CLASS(TdxWizardControlViewStyleAeroWatermarkViewInfo, TdxWizardControlWatermarkViewInfo)
 public:
  // Stricter than the base, which hides the image just for wcevAlwaysHidden. Here a page has to
  // ask for the watermark explicitly.
  bool GetIsImageVisible() override { return ActualVisibility() == wcevAlwaysVisible; }
};

// The title band's Back button: the look and feel's round arrow.
class TdxWizardControlViewStyleAeroBackButtonViewInfo : public TdxWizardControlButtonViewInfo {
  NV_CLASS(TdxWizardControlViewStyleAeroBackButtonViewInfo, TdxWizardControlButtonViewInfo)
 public:
  // Drops whatever condition the base class sets, so DrawContent is not held back by it.
  bool CanDrawContent() override { return true; }
  void DrawContent(TcxCanvas* ACanvas) override;
  void DrawButtonBackground(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState) override;
  Integer MeasureHeight() override;
  Integer MeasureWidth() override;
};

// Calculate splits the band into button, glyph and text, and DrawContent paints the last two from
// the stored rectangles. The button is a child cell and paints itself.
class TdxWizardControlViewStyleAeroTitleViewInfo : public TdxWizardControlCustomTitleViewInfo {
  NV_CLASS(TdxWizardControlViewStyleAeroTitleViewInfo, TdxWizardControlCustomTitleViewInfo)
 public:
  void Create(TdxCustomWizardControl* AWizardControl) override;
  void Calculate() override;
  // The caption and glyph are painted in DrawContent, which does its own checks for empty parts.
  bool CanDrawContent() override { return true; }
  void DrawContent(TcxCanvas* ACanvas) override;
  Integer MeasureHeight() override;
  TdxWizardControlViewStyleAeroBackButtonViewInfo* BackButtonViewInfo() const { return FBackButtonViewInfo; }
  const TRect& GlyphRect() const { return FGlyphRect; }
  const TRect& TextRect() const { return FTextRect; }

 protected:
  // The three steps share R. An override has to move R.Left past what it places, or the next part
  // will overlap it.
  virtual void CalculateBackButton(TRect& R);
  virtual void CalculateGlyph(TRect& R);
  virtual void CalculateTextRect(TRect& R);

 private:
  // Alias of a cell owned by the inherited FCellList; do not delete it here.
  TdxWizardControlViewStyleAeroBackButtonViewInfo* FBackButtonViewInfo = nullptr;
  // Both rectangles are results of the last Calculate. After a change of glyph or bounds they are
  // stale until it runs again.
  TRect FGlyphRect;
  TRect FTextRect;
};

// Chooses the Aero classes through the factories and extends the inherited layout. The casts to
// Aero types in the cells and in AeroTitleViewInfo depend on these factories.
class TdxWizardControlViewStyleAeroViewInfo : public TdxWizardControlViewInfo {
  NV_CLASS(TdxWizardControlViewStyleAeroViewInfo, TdxWizardControlViewInfo)
 public:
  void Calculate() override;
  TdxWizardControlResizeAnimation GetDefaultResizeAnimation() override { return wcraEnabled; }
  TdxWizardControlTransitionEffect GetDefaultTransitionEffect() override { return wcteFade; }
  TRect GetTransitionEffectAreaBounds() override;
  void GetTabOrderList(std::vector<TdxWizardControlCellViewInfo*>& AList) override;
  TdxWizardControlViewStyleAeroTitleViewInfo* AeroTitleViewInfo() const;

 protected:
  TdxWizardControlCustomCommandAreaViewInfo* CreateCommandAreaViewInfo() override;
  TdxWizardControlCustomHeaderViewInfo* CreateHeaderViewInfo() override;
  TdxWizardControlCustomPainter* CreatePainter() override;
  TdxWizardControlCustomTitleViewInfo* CreateTitleViewInfo() override;
  TdxWizardControlWatermarkViewInfo* CreateWatermarkViewInfo() override;
};

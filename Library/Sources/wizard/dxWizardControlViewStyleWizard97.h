// The Wizard 97 view style, the control's default: a white header band with
// a bold title, the page on the window background and the buttons in a band
// at the bottom.
#pragma once

#include "dxWizardControlCommandArea.h"
#include "dxWizardControlPainter.h"

// The page area's inset from the header, command area, watermark and sides.
inline constexpr TRect dxWizardViewStyleWizard97OffsetFromBorders{11, 11, 11, 11};

// Replaces only the font setup and the header background; all other drawing comes from
// TdxWizardControlCustomPainter.
class TdxWizardControlViewStyleWizard97Painter : public TdxWizardControlCustomPainter {
  NV_CLASS(TdxWizardControlViewStyleWizard97Painter, TdxWizardControlCustomPainter)
 public:
  void InitializeFonts() override;
  void DrawHeaderBackground(TcxCanvas* ACanvas, const TRect& R) override;
};

class TdxWizardControlViewStyleWizard97HeaderViewInfo : public TdxWizardControlCustomHeaderViewInfo {
  NV_CLASS(TdxWizardControlViewStyleWizard97HeaderViewInfo, TdxWizardControlCustomHeaderViewInfo)
 public:
  TRect GetContentMargins() override;
  // Only wcevAlwaysHidden hides the description; any other value from ActualVisibility shows it,
  // and this override does not check whether there is text to draw.
  bool GetDescriptionIsVisible() override { return ActualVisibility(wchvDescriptionVisibility) != wcevAlwaysHidden; }
  // Reads its own setting, so the glyph can be hidden while the description stays.
  bool GetGlyphIsVisible() override { return ActualVisibility(wchvGlyphVisibility) != wcevAlwaysHidden; }
  Integer GetIndentBetweenElemenets() override { return 5; }
};

class TdxWizardControlViewStyleWizard97CommandAreaViewInfo : public TdxWizardControlCustomCommandAreaViewInfo {
  NV_CLASS(TdxWizardControlViewStyleWizard97CommandAreaViewInfo, TdxWizardControlCustomCommandAreaViewInfo)
 public:
  void Create(TdxCustomWizardControl* AWizardControl) override;
  TdxWizardControlButtonViewInfo* BackButtonViewInfo() const override { return FBackButtonViewInfo; }

 protected:
  void CalculateButtons(TRect& R) override;
  TRect GetContentMargins() override;
  // Smaller than the gap between groups, so buttons of one group read as a unit: two in a group
  // sit 5 apart, the next group 11 away.
  Integer GetIndentBetweenElementsInGroup() override { return 5; }
  Integer GetIndentBetweenGroups() override { return 11; }

 private:
  // Null until it is assigned, and BackButtonViewInfo() returns it unchecked, so code that may run
  // earlier must test for null.
  TdxWizardControlButtonViewInfo* FBackButtonViewInfo = nullptr;
};

class TdxWizardControlViewStyleWizard97WatermarkViewInfo : public TdxWizardControlWatermarkViewInfo {
  NV_CLASS(TdxWizardControlViewStyleWizard97WatermarkViewInfo, TdxWizardControlWatermarkViewInfo)
 public:
  // Here too only wcevAlwaysHidden turns the part off; this override makes no image test of its
  // own.
  bool GetIsImageVisible() override { return ActualVisibility() != wcevAlwaysHidden; }
};

class TdxWizardControlViewStyleWizard97ViewInfo : public TdxWizardControlViewInfo {
  NV_CLASS(TdxWizardControlViewStyleWizard97ViewInfo, TdxWizardControlViewInfo)
 public:
  void Calculate() override;
  // With wcteNone below, the style's defaults are no resize animation and no page transition.
  TdxWizardControlResizeAnimation GetDefaultResizeAnimation() override { return wcraDisabled; }
  TdxWizardControlTransitionEffect GetDefaultTransitionEffect() override { return wcteNone; }
  void GetTabOrderList(std::vector<TdxWizardControlCellViewInfo*>& AList) override;

 protected:
  // These four overrides return base class pointers, so code using the parts through them reaches
  // this style's behaviour by virtual calls.
  TdxWizardControlCustomCommandAreaViewInfo* CreateCommandAreaViewInfo() override;
  TdxWizardControlCustomHeaderViewInfo* CreateHeaderViewInfo() override;
  TdxWizardControlCustomPainter* CreatePainter() override;
  TdxWizardControlWatermarkViewInfo* CreateWatermarkViewInfo() override;
};

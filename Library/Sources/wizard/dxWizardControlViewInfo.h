// The wizard control's view: a tree of cells that lays the control out and
// paints it.
#pragma once

#include "dxCustomWizardControl.h"

class TdxWizardControlCustomCommandAreaViewInfo;

inline constexpr Integer dxWizardControlMinWidth = 600;
inline constexpr Integer dxWizardControlMinHeight = 422;
inline constexpr Integer dxWizardControlDefaultButtonWidth = 75;

// The base gives every hook a neutral default: nothing painted, no focus, no size. A derived cell
// therefore overrides just the parts it needs, but one that must take up room has to override the
// Measure methods, since zero is what a layout gets otherwise.
class TdxWizardControlCellViewInfo : public TdxWizardControlCustomObject {
  NV_CLASS(TdxWizardControlCellViewInfo, TdxWizardControlCustomObject)
 public:
  void Destroy() override;
  virtual bool CanDrawContent();
  virtual void DrawBackground(TcxCanvas*) {}
  virtual void DrawChildren(TcxCanvas*) {}
  virtual void DrawContent(TcxCanvas*) {}
  virtual bool IsFocused();
  virtual bool IsHot();
  virtual bool IsPressed();
  virtual bool ProcessDialogChar(Word /*ACharCode*/) { return false; }
  virtual void Calculate() {}
  virtual bool CalculateHitTest(TdxWizardControlHitTest* AHitTest);
  virtual bool CanFocus() { return false; }
  virtual void Invalidate();
  virtual Integer MeasureHeight() { return 0; }
  virtual Integer MeasureWidth() { return 0; }
  virtual void RefreshState() {}

  void Draw(TcxCanvas* ACanvas);
  void SetBounds(const TRect& R);
  // Returned by reference to the cell's own field, so a later SetBounds changes what the caller
  // sees. Copy the rectangle first if it has to outlive a new layout.
  const TRect& Bounds() const { return FBounds; }
  // There is no separate visibility flag: a cell counts as visible as long as its bounds are not
  // empty. Giving a cell an empty rectangle is therefore enough to hide it.
  bool Visible() const { return !cxRectIsEmpty(FBounds); }
  TdxWizardControlCustomPainter* Painter();
  TdxWizardControlViewInfo* ViewInfo();

 protected:
  TRect FBounds;
};

// Owns its cells; adding nil does nothing.
class TdxWizardControlCellViewInfoList {
 public:
  // The list deletes what it holds, so a pointer kept elsewhere to a cell in it is an alias: it
  // must not be deleted, and it must not be used after Clear.
  ~TdxWizardControlCellViewInfoList() { Clear(); }
  void Add(TdxWizardControlCellViewInfo* ACell) {
    if (ACell) FItems.push_back(ACell);
  }
  void Clear();
  // Cast to the signed Integer so that index loops can compare with a signed counter.
  Integer Count() const { return Integer(FItems.size()); }
  // The index is not checked. It must lie between 0 and Count() - 1; a negative one turns into a
  // huge size_t.
  TdxWizardControlCellViewInfo* Items(Integer I) const { return FItems[size_t(I)]; }
  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }
  void Draw(TcxCanvas* ACanvas);
  bool CalculateHitTest(TdxWizardControlHitTest* AHitTest);
  bool ProcessDialogChar(Word ACharCode);
  void RefreshState();
  Integer MaxMeasureHeight();
  Integer MaxMeasureWidth();

 private:
  std::vector<TdxWizardControlCellViewInfo*> FItems;
};

// Composite cell: it passes drawing to its list of children, while DrawBackground and DrawContent
// stay free for what the container paints itself. The children live in a member list, so they
// cannot outlive the container.
class TdxWizardControlContainerCellViewInfo : public TdxWizardControlCellViewInfo {
  NV_CLASS(TdxWizardControlContainerCellViewInfo, TdxWizardControlCellViewInfo)
 public:
  void Destroy() override;
  void DrawChildren(TcxCanvas* ACanvas) override { FCellList.Draw(ACanvas); }
  bool ProcessDialogChar(Word ACharCode) override;
  bool CalculateHitTest(TdxWizardControlHitTest* AHitTest) override;
  void RefreshState() override;
  // Hands out the list itself and not a copy, so cells added through it belong to this container.
  TdxWizardControlCellViewInfoList& CellList() { return FCellList; }

 protected:
  TdxWizardControlCellViewInfoList FCellList;
};


// The three rectangles are private and have read-only getters, so a style cannot place the title,
// description or glyph directly. It steers the layout through the pure virtual margins, visibility
// tests and indent, or replaces Calculate.
class TdxWizardControlCustomHeaderViewInfo : public TdxWizardControlCellViewInfo {
  NV_CLASS(TdxWizardControlCustomHeaderViewInfo, TdxWizardControlCellViewInfo)
 public:
  void Calculate() override;
  void DrawBackground(TcxCanvas* ACanvas) override;
  void DrawContent(TcxCanvas* ACanvas) override;
  Integer MeasureHeight() override;

  // The header whose setting applies: the active page's, the control's, or nil.
  virtual TdxWizardControlHeader* GetActualSettings(TdxWizardControlHeaderAssignedValue AValue);
  TFont* TitleFont();
  TFont* DescriptionFont();
  Integer DescriptionOffset();
  TdxSmartImage* Glyph();
  TSize GlyphSize();
  TdxWizardControlImage* BackgroundImage();
  virtual bool GetBackgroundImageIsAvailable();
  virtual TRect GetContentMargins() = 0;
  virtual bool GetDescriptionIsVisible() = 0;
  virtual bool GetGlyphIsVisible() = 0;
  virtual Integer GetIndentBetweenElemenets() = 0;
  const TRect& DescriptionRect() const { return FDescriptionRect; }
  const TRect& GlyphRect() const { return FGlyphRect; }
  const TRect& TitleRect() const { return FTitleRect; }

 protected:
  // Styles compare the result with a single wcev value. Which one they test decides how a setting
  // that is neither always visible nor always hidden is treated.
  TdxWizardControlElementVisibility ActualVisibility(TdxWizardControlHeaderAssignedValue AValue);

 private:
  TRect FDescriptionRect;
  TRect FGlyphRect;
  TRect FTitleRect;
};

class TdxWizardControlWatermarkViewInfo : public TdxWizardControlCellViewInfo {
  NV_CLASS(TdxWizardControlWatermarkViewInfo, TdxWizardControlCellViewInfo)
 public:
  void DrawBackground(TcxCanvas* ACanvas) override;
  void DrawContent(TcxCanvas* ACanvas) override;
  Integer MeasureHeight() override;
  Integer MeasureWidth() override;
  virtual bool GetIsImageAvailable();
  // Anything but wcevAlwaysHidden counts as visible here. The Aero style overrides this with a
  // narrower test that accepts just wcevAlwaysVisible, so an in-between value shows the image by
  // this rule and hides it there.
  virtual bool GetIsImageVisible() { return ActualVisibility() != wcevAlwaysHidden; }
  TdxWizardControlImage* ActualImage();
  TdxWizardControlElementVisibility ActualVisibility();
};

class TdxWizardControlCustomTitleViewInfo : public TdxWizardControlContainerCellViewInfo {
  NV_CLASS(TdxWizardControlCustomTitleViewInfo, TdxWizardControlContainerCellViewInfo)
 public:
  void DrawBackground(TcxCanvas* ACanvas) override;
  TdxWizardControlTitle* Title();
  bool IsPaintOnGlass() const { return FIsPaintOnGlass; }

 protected:
  // Set only by a hosting form that paints the title on glass; none does.
  bool FIsPaintOnGlass = false;
};

// Root of the cell tree. A style plugs in its look by overriding the Create... factories, which
// choose the concrete painter and cells, and adjusts the layout by extending Calculate. The
// remaining code works with the base types, so it does not depend on the style.
class TdxWizardControlViewInfo : public TdxWizardControlContainerCellViewInfo {
  NV_CLASS(TdxWizardControlViewInfo, TdxWizardControlContainerCellViewInfo)
 public:
  void Create(TdxCustomWizardControl* AWizardControl) override;
  void Destroy() override;
  void Calculate() override;
  void DrawBackground(TcxCanvas* ACanvas) override;
  Integer MeasureHeight() override;
  Integer MeasureWidth() override;
  void RecreateCells();
  virtual TdxWizardControlResizeAnimation GetDefaultResizeAnimation() = 0;
  virtual TdxWizardControlTransitionEffect GetDefaultTransitionEffect() = 0;
  virtual TRect GetTransitionEffectAreaBounds();
  // Styles append to AList in the order in which Tab should visit the cells; the order of the
  // push_back calls is the tab order.
  virtual void GetTabOrderList(std::vector<TdxWizardControlCellViewInfo*>& AList);

  // These getters return base types. A style that needs its own class casts down, which holds as
  // long as its factory creates that class.
  TdxWizardControlCustomCommandAreaViewInfo* CommandAreaViewInfo() const { return FCommandAreaViewInfo; }
  TdxWizardControlCustomHeaderViewInfo* HeaderViewInfo() const { return FHeaderViewInfo; }
  TdxWizardControlCustomTitleViewInfo* TitleViewInfo() const { return FTitleViewInfo; }
  TdxWizardControlWatermarkViewInfo* WatermarkViewInfo() const { return FWatermarkViewInfo; }
  // Being const, this has a different signature from the Painter of the cell base, so it hides
  // that method and does not override it. A call through a cell pointer still runs the base
  // version.
  TdxWizardControlCustomPainter* Painter() const { return FPainter; }
  const TRect& PageArea() const { return FPageArea; }
  const TRect& ContentBounds() const { return FContentBounds; }

 protected:
  // The layout steps take the rectangle by reference, so a step can cut its own part off and leave
  // the rest to the next one. The order of the steps then decides which part lies further out.
  virtual void CalculateCells(TRect& R);
  virtual void CalculateCommandArea(TRect& R);
  virtual void CalculateHeader(TRect& R);
  virtual void CalculateTitleViewInfo(TRect& R);
  virtual void CalculateWatermark(TRect& R);
  virtual TdxWizardControlCustomCommandAreaViewInfo* CreateCommandAreaViewInfo() = 0;
  virtual TdxWizardControlCustomHeaderViewInfo* CreateHeaderViewInfo() = 0;
  virtual TdxWizardControlCustomPainter* CreatePainter() = 0;
  // Unlike the other factories this one is not pure, so a style without a title band of its own
  // can leave it alone, as Wizard97 does.
  virtual TdxWizardControlCustomTitleViewInfo* CreateTitleViewInfo();
  virtual TdxWizardControlWatermarkViewInfo* CreateWatermarkViewInfo() = 0;
  virtual void CellsCreate();
  virtual void CellsFree();
  // Custom button cells of one alignment, in collection order.
  void AddCustomButtons(std::vector<TdxWizardControlCellViewInfo*>& AList, bool AAlignedLeft);

  // Protected because styles shrink it by their own margins after the inherited Calculate has run.
  TRect FPageArea;

 private:
  TRect FContentBounds;
  // Nil until the cells and the painter have been created. Derived styles reach these pointers
  // through the public getters, since the fields are private.
  TdxWizardControlCustomCommandAreaViewInfo* FCommandAreaViewInfo = nullptr;
  TdxWizardControlCustomHeaderViewInfo* FHeaderViewInfo = nullptr;
  TdxWizardControlCustomPainter* FPainter = nullptr;
  TdxWizardControlCustomTitleViewInfo* FTitleViewInfo = nullptr;
  TdxWizardControlWatermarkViewInfo* FWatermarkViewInfo = nullptr;
};

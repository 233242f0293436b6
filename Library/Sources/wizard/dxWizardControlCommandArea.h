// The command area at the wizard's foot: the button and info panel cells
// and the band that lays them out.
#pragma once

#include "dxWizardControlViewInfo.h"


class TdxWizardControlButtonViewInfo;

// Fades a button cell between its normal and hot backgrounds.
class TdxWizardControlButtonFadingHelper : public TdxFadingObjectHelper {
  // The helper draws for one button cell and hands the fader two bitmaps, one to fade out and one
  // to fade in. The constant difference between them is the TcxButtonState they are made for,
  // which is why PrepareImage takes a state.
  NV_CLASS(TdxWizardControlButtonFadingHelper, TdxFadingObjectHelper)
 public:
  void Create(TdxWizardControlButtonViewInfo* AButtonViewInfo);
  bool CanFade() override;
  void DrawFadeImage() override;
  void GetFadingImages(TcxBitmap*& AFadeOutImage, TcxBitmap*& AFadeInImage) override;

 private:
  TcxBitmap* PrepareImage(TcxButtonState AState);
  TdxWizardControlButtonViewInfo* FButtonViewInfo = nullptr;
};

// One cell stands for one wizard button. The controller recognises it by dynamic_cast in
// ProcessClick and calls Click on Button(), so a class derived from this one is clicked as a
// button without further wiring.
class TdxWizardControlButtonViewInfo : public TdxWizardControlCellViewInfo {
  NV_CLASS(TdxWizardControlButtonViewInfo, TdxWizardControlCellViewInfo)
 public:
  using inherited::Create;
  // Declaring this overload would hide the inherited Create, so the using line above is needed to
  // keep the one-argument form callable on this class.
  virtual void Create(TdxCustomWizardControl* AWizardControl, TdxWizardControlCustomButton* AButton);
  void Destroy() override;
  void Calculate() override;
  bool CanFocus() override;
  void DrawContent(TcxCanvas* ACanvas) override;
  Integer MeasureHeight() override;
  Integer MeasureWidth() override;
  bool ProcessDialogChar(Word ACharCode) override;
  void RefreshState() override;
  virtual TcxButtonState CalculateState();
  virtual void DrawButtonBackground(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState);
  virtual bool IsDefault();
  virtual bool IsFadingAvailable();

  // Null until a button is bound. ProcessClick calls through it without a test, so the cell must
  // have its button before it can receive clicks.
  TdxWizardControlCustomButton* Button() const { return FButton; }
  TdxWizardControlButtonFadingHelper* FadingHelper() const { return FFadingHelper; }
  TcxButtonState State() const { return FState; }
  const TRect& CaptionRect() const { return FCaptionRect; }
  const TRect& GlyphRect() const { return FGlyphRect; }

 protected:
  virtual void CalculateCaptionRect();
  virtual void CalculateGlyphRect();
  // The rectangle carries four edge widths (left, top, right, bottom), not a position: 6 on each
  // side by default.
  virtual TRect GetMargins() { return TRect{6, 6, 6, 6}; }
  bool HasGlyph();
  TSize GlyphSize();
  void SetState(TcxButtonState Value);

 private:
  TdxWizardControlCustomButton* FButton = nullptr;
  TdxWizardControlButtonFadingHelper* FFadingHelper = nullptr;
  TcxButtonState FState = cxbsNormal;
  TRect FCaptionRect;
  TRect FGlyphRect;
};

// A click on this cell reaches the controller's ProcessInfoPanelClick, which reads the hyperlink
// from the object returned by InfoPanel(), so that pointer must be set by then.
class TdxWizardControlInfoPanelViewInfo : public TdxWizardControlCellViewInfo {
  NV_CLASS(TdxWizardControlInfoPanelViewInfo, TdxWizardControlCellViewInfo)
 public:
  void Create(TdxCustomWizardControl* AWizardControl) override;
  bool CalculateHitTest(TdxWizardControlHitTest* AHitTest) override;
  void DrawContent(TcxCanvas* ACanvas) override;
  Integer MeasureHeight() override;
  Integer MeasureWidth() override;
  void RefreshState() override;
  TdxWizardControlInfoPanel* InfoPanel() const { return FInfoPanel; }
  TcxButtonState State() const { return FState; }

 private:
  TdxWizardControlInfoPanel* FInfoPanel = nullptr;
  TcxButtonState FState = cxbsNormal;
};

// This class stays abstract: a concrete area has to supply the content margins and the two
// indents, one inside a group of buttons and one between groups.
class TdxWizardControlCustomCommandAreaViewInfo : public TdxWizardControlContainerCellViewInfo {
  NV_CLASS(TdxWizardControlCustomCommandAreaViewInfo, TdxWizardControlContainerCellViewInfo)
 public:
  void Create(TdxCustomWizardControl* AWizardControl) override;
  void Calculate() override;
  void DrawBackground(TcxCanvas* ACanvas) override;
  Integer MeasureHeight() override;
  Integer MeasureWidth() override;

  TdxWizardControlButtonViewInfo* GetActualNextButtonViewInfo();
  bool HasCustomButtonsAlignedLeft();
  bool HasCustomButtonsAlignedRight();
  TdxWizardControlButtonViewInfo* CancelButtonViewInfo() const { return FCancelButtonViewInfo; }
  const std::vector<TdxWizardControlButtonViewInfo*>& CustomButtonViewInfos() const { return FCustomButtonViewInfos; }
  TdxWizardControlButtonViewInfo* FinishButtonViewInfo() const { return FFinishButtonViewInfo; }
  TdxWizardControlButtonViewInfo* HelpButtonViewInfo() const { return FHelpButtonViewInfo; }
  TdxWizardControlInfoPanelViewInfo* InfoPanelViewInfo() const { return FInfoPanelViewInfo; }
  TdxWizardControlButtonViewInfo* NextButtonViewInfo() const { return FNextButtonViewInfo; }
  // This base has no Back button and answers null. An area that holds one overrides this, so
  // callers have to test the result.
  virtual TdxWizardControlButtonViewInfo* BackButtonViewInfo() const { return nullptr; }
  Integer ButtonsMaxMeasureHeight() const { return FButtonsMaxMeasureHeight; }

 protected:
  // R comes in by non-const reference here and in the two button methods below, so a placed cell
  // can take its share of the band from it for the next one. CalculateInfoPanel gets it as const
  // and cannot change what is left.
  bool AlignButtonToRightSide(TdxWizardControlCellViewInfo* ACell, TRect& R);
  virtual void CalculateButtons(TRect& R);
  virtual void CalculateCustomButtons(TRect& R);
  virtual void CalculateInfoPanel(const TRect& R);
  virtual void CalculateButtonsMaxMeasureHeight();
  virtual TRect GetContentMargins() = 0;
  virtual Integer GetIndentBetweenElementsInGroup() = 0;
  virtual Integer GetIndentBetweenGroups() = 0;
  TdxWizardControlButtonViewInfo* AddButton(TdxWizardControlCustomButton* AButton);
  // The width of a cell and its indent; nothing for a missing cell.
  static Integer WidthWithIndent(TdxWizardControlCellViewInfo* ACell, Integer AIndent);

 private:
  // The single-button pointers here start as null and the accessors return them as they are, so a
  // caller must be ready for a button that was not created.
  TdxWizardControlButtonViewInfo* FCancelButtonViewInfo = nullptr;
  // The vector holds plain pointers. Clearing or destroying it frees no cell, and a cell that is
  // deleted must not be left in it.
  std::vector<TdxWizardControlButtonViewInfo*> FCustomButtonViewInfos;
  TdxWizardControlButtonViewInfo* FFinishButtonViewInfo = nullptr;
  TdxWizardControlButtonViewInfo* FHelpButtonViewInfo = nullptr;
  TdxWizardControlInfoPanelViewInfo* FInfoPanelViewInfo = nullptr;
  TdxWizardControlButtonViewInfo* FNextButtonViewInfo = nullptr;
  Integer FButtonsMaxMeasureHeight = 0;
};

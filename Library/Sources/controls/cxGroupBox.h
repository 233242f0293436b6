// The group box: a container editor that frames its children and shows its
// caption on a side or centred, or, as a panel, lays the caption out in its
// whole client area. Standard, native and skinned looks; under a skin the
// caption band may lie in the window's non-client area, so that children
// align below it. The layout rules are in cxGroupBoxRules.h.
#pragma once

#include "cxEditCheck.h"
#include "cxGroupBoxRules.h"
#include "cxTextEdit.h"
#include "cxTypedEdit.h"

// Declared ahead because the event types and the view classes below name it before its definition.
class TcxCustomGroupBox;

// Lies in the range Windows leaves to applications (WM_APP, 0x8000 to 0xBFFF), so it cannot clash
// with a system message. Another private message sent to the same window must use a different
// value.
inline constexpr Cardinal DXM_UPDATENONCLIENTAREA = 0x809A;
// Whether skinned group boxes put their caption band in the non-client area.
extern bool cxGroupBox_SupportNonClientArea;

using TcxGroupBoxCustomDrawEvent = TEvent<void(TcxCustomGroupBox* Sender, bool& ADone)>;
using TcxGroupBoxCustomDrawElementEvent =
    TEvent<void(TcxCustomGroupBox* Sender, TCanvas* ACanvas, const TRect& ABounds,
                TcxCustomLookAndFeelPainter* APainter, bool& ADone)>;
using TcxGroupBoxMeasureCaptionHeightEvent =
    TEvent<void(TcxCustomGroupBox* Sender, TcxCustomLookAndFeelPainter* APainter, Integer& ACaptionHeight)>;

class TcxGroupBoxButtonViewInfo : public TcxEditButtonViewInfo {
  NV_CLASS(TcxGroupBoxButtonViewInfo, TcxEditButtonViewInfo)
 public:
  // The glyph, centred vertically, at the button's left (alignment 1) or right.
  TRect GetGlyphRect(TcxCanvas* ACanvas, TSize AGlyphSize, Integer AAlignment);
};

// What the painting works from: the rectangles and check box state below stay here between a
// calculation and the next paint. The caption rectangles correspond to the fields of
// TcxGroupBoxCaptionLayout, which the rules fill.
class TcxGroupBoxViewInfo : public TcxCustomTextEditViewInfo {
  NV_CLASS(TcxGroupBoxViewInfo, TcxCustomTextEditViewInfo)
 public:
  void InternalPaint(TcxCanvas* ACanvas) override;
  TcxEditButtonViewInfoClass GetButtonViewInfoClass() override { return ClassOf<TcxGroupBoxButtonViewInfo>(); }
  // The rectangles declared in this class are unknown to the base, so a rectangle added here must
  // also be considered when the view is moved.
  void Offset(Integer DX, Integer DY) override;
  // New virtual operation.
  virtual void DrawCaption(TcxCanvas* ACanvas);

  TcxCustomGroupBox* GroupBox() const;
  void DrawParentBackground(TcxCanvas* ACanvas, const TRect& R);
  void DrawFrame(TcxCanvas* ACanvas, const TRect& R);
  void DrawCheckBox(TcxCanvas* ACanvas);
  void InternalDrawBackground(TcxCanvas* ACanvas);
  void AdjustCanvasFontSettings(TcxCanvas* ACanvas);
  TRect FrameBounds();
  TRect PanelBounds();

  bool FCheckBoxVisible = false;
  TRect FCheckBoxRect;
  TcxCheckBoxState FCheckBoxCheckState = cbsUnchecked;
  TcxEditCheckState FCheckBoxViewState = ecsNormal;
  bool FCheckPressed = false;
  // The layout rules leave the focus rectangle empty unless the check box is visible and the box
  // has the focus.
  TRect FFocusRect;
  // In the layout rules the rectangle of this name covers the whole caption, check box and text
  // together, not just the check box.
  TRect FMouseFocusingRect;
  TRect CaptionRect;
  // A field is looked up by static type: through a pointer to TcxCustomTextEditViewInfo this name
  // gives the base's rectangle, not this one.
  TRect TextRect;  // hides the text view's: the caption's rectangle
  TRect FrameBorderRect;
};

class TcxGroupBoxViewData : public TcxCustomEditViewData {
  NV_CLASS(TcxGroupBoxViewData, TcxCustomEditViewData)
 public:
  // Class-level virtuals, which can be asked without a view data object. Deriving from the base's
  // TMeta keeps the answers that are not overridden here.
  struct TMeta : inherited::TMeta {
    using inherited::TMeta::TMeta;
    bool IsNativeStyle(TcxLookAndFeel* ALookAndFeel) const override;
  };
  TcxContainerState GetContainerState(const TRect& ABounds, const TPoint& P, TcxMouseButton Button,
                                      TShiftState Shift, bool AIsMouseEvent) override;
  void Calculate(TcxCanvas* ACanvas, const TRect& ABounds, const TPoint& P, TcxMouseButton Button, TShiftState Shift,
                 TcxCustomEditViewInfo* AViewInfo, bool AIsMouseEvent) override;
  void CalculateButtonsViewInfo(TcxCanvas* ACanvas, const TRect& ABounds, const TPoint& P, TcxMouseButton Button,
                                TShiftState Shift, TcxCustomEditViewInfo* AViewInfo, bool AIsMouseEvent) override;
  TColor GetBorderColor() override;
  TRect GetBorderExtent() override;
  TRect GetClientExtent(TcxCanvas* ACanvas, TcxCustomEditViewInfo* AViewInfo) override;
  bool HasShadow() override;

  TcxCustomGroupBox* GroupBox() const;
};

// Ties the editor's parts together: the class data names the view data that calculates, the view
// info that paints and the control that contains them. A descendant that replaces one must keep it
// compatible with the others.
class TcxCustomGroupBoxProperties : public TcxCustomEditProperties {
  NV_CLASS(TcxCustomGroupBoxProperties, TcxCustomEditProperties)
 public:
  struct TMeta : inherited::TMeta {
    using inherited::TMeta::TMeta;
    TcxCustomEditViewDataClass GetViewDataClass() const override { return ClassOf<TcxGroupBoxViewData>(); }
    // Only declared here, unlike its neighbours, because TcxCustomGroupBox is still an incomplete
    // type at this point.
    TcxCustomEditClass GetContainerClass() const override;
    TcxCustomEditViewInfoClass GetViewInfoClass() const override { return ClassOf<TcxGroupBoxViewInfo>(); }
  };
  bool HasDisplayValue() override { return true; }
  bool CanCompareEditValue() override { return true; }
};

using TcxCustomGroupBoxBase = TcxTypedEdit<TcxCustomEdit, TcxCustomGroupBoxProperties>;
// The control keeps the settings (alignment, caption font and colour, panel style) and answers
// what the view classes ask about them. Questions of pure geometry go to the rules, as
// CaptionPosition and IsVerticalText show.
class TcxCustomGroupBox : public TcxCustomGroupBoxBase {
  NV_CLASS(TcxCustomGroupBox, TcxCustomGroupBoxBase)
  NV_MESSAGES(TcxCustomGroupBox)
 public:
  void Create(TComponent* AOwner) override;
  using TcxCustomEdit::Create;
  void Destroy() override;

  // New virtual operations, in slot order.
  virtual TcxPanelStyle* CreatePanelStyle();
  // False for a plain group box. A descendant with a caption check box overrides this, and
  // InternalCanFocusOnClick as well if a click is to give it the focus.
  virtual bool GetCheckBoxVisible() { return false; }
  virtual void Toggle();
  virtual bool InternalCanFocusOnClick() { return false; }
  virtual bool DoCustomDrawCaption(TcxCanvas* ACanvas, const TRect& ABounds, TcxCustomLookAndFeelPainter* APainter);
  virtual bool DoCustomDrawContentBackground(TcxCanvas* ACanvas, const TRect& ABounds,
                                             TcxCustomLookAndFeelPainter* APainter);
  // Reads the global switch at each call. The switch is a bare variable, so changing it sends no
  // notice to boxes that already exist.
  virtual bool IsNonClientAreaSupported() { return cxGroupBox_SupportNonClientArea; }

  // Overrides.
  void Initialize() override;
  bool CanAutoSize() override { return false; }
  bool CanHaveTransparentBorder() override { return false; }
  bool FadingCanFadeBackground() override { return false; }
  // Both answers are needed: a descendant can allow the focus through InternalCanFocusOnClick, but
  // the base can still refuse it. While the first is false the base is not asked.
  bool CanFocusOnClick() override { return InternalCanFocusOnClick() && inherited::CanFocusOnClick(); }
  bool DefaultParentColor() override { return true; }
  bool IsContainerClass() override { return true; }
  bool IsNativeBackground() override;
  bool HasShadow() override;
  TcxContainerStyle* GetActiveStyle() override;
  TcxContainerStyleValues InternalGetNotPublishedStyleValues() override;
  bool HasNonClientArea() override;
  TRect GetClientOffsets() override;
  void PaintNonClientArea(TcxCanvas* ACanvas) override;
  void AdjustClientRect(TRect& Rect) override;
  void ContainerStyleChanged(TObject* Sender) override;
  void LookAndFeelChanged(TcxLookAndFeel* Sender, TcxLookAndFeelValues AChangedValues) override;
  bool PtInCaller(const TPoint& P) override;

  // Flags the drawing reads.
  bool IsPanelStyle() const { return FPanelStyle && FPanelStyle->Active(); }
  bool IsSkinAvailable();
  bool NeedRedrawOnResize();
  // Gives 3 or 0, the two values cxGroupBoxStandardLayout expects for its shadow width.
  Integer ShadowWidth() { return HasShadow() ? cxGroupBoxShadowWidth : 0; }
  TcxGroupBoxCaptionPosition CaptionPosition() const {
    return cxGroupBoxAlignmentToGroupBoxCaptionPosition(FAlignment);
  }
  // The same alignment can give either answer: alLeftTop is vertical in a group box but horizontal
  // once the panel style is active.
  bool IsVerticalText() const { return cxGroupBoxIsVerticalText(FAlignment, IsPanelStyle()); }
  TRect GetCaptionRectIndent();
  UINT GetCaptionDrawingFlags();
  // The caption measured at R's top-left with the drawing flags.
  TRect GetCaptionRect(TcxCanvas* ACanvas, const TRect& R);
  void UpdateCaption();
  void UpdateContentExtents();
  void CalculateCaptionFont();
  bool DoMeasureCaptionHeight(TcxCustomLookAndFeelPainter* APainter, Integer& AHeight);

  // The cast is unchecked. It holds because the properties name TcxGroupBoxViewInfo as the view
  // info class; a descendant that names another must derive it from this one.
  TcxGroupBoxViewInfo* ViewInfo() const { return static_cast<TcxGroupBoxViewInfo*>(inherited::ViewInfo()); }
  TcxCaptionAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TcxCaptionAlignment Value);
  TColor CaptionBkColor() const { return FCaptionBkColor; }
  void SetCaptionBkColor(TColor Value) { FCaptionBkColor = Value; }
  TFont* CaptionFont() const { return FCaptionFont; }
  // Colour and font have no field here. They live in the style, so these accessors and the style's
  // own always agree.
  TColor GetColor() { return Style()->Color(); }
  void SetStyleColor(TColor Value) { Style()->SetColor(Value); }
  TFont* GetFont() { return Style()->Font(); }
  void SetStyleFont(TFont* Value) { Style()->SetFont(Value); }
  // The look and feel the painting follows: the style's.
  TcxLookAndFeel* EditLookAndFeel() const { return Style()->LookAndFeel(); }
  // Assigns into the style's existing look and feel instead of replacing the object, so a pointer
  // obtained from EditLookAndFeel stays valid.
  void SetEditLookAndFeel(TcxLookAndFeel* Value) { Style()->LookAndFeel()->Assign(Value); }
  TcxPanelStyle* PanelStyle() const { return FPanelStyle; }
  void SetPanelStyle(TcxPanelStyle* Value);
  bool RedrawOnResize() const { return FRedrawOnResize; }
  void SetRedrawOnResize(bool Value) { FRedrawOnResize = Value; }
  bool IsAccelCharHandling() const { return FIsAccelCharHandling; }
  // The caption check box: unchecked for Null, else checked when the edit
  // value equals 1.
  TcxCheckBoxState CheckState();
  void SetCheckState(TcxCheckBoxState Value);
  void UpdateCheckBoxState(TShiftState Shift, Integer X, Integer Y);

  TcxGroupBoxCustomDrawEvent OnCustomDraw;
  TcxGroupBoxCustomDrawElementEvent OnCustomDrawCaption;
  TcxGroupBoxCustomDrawElementEvent OnCustomDrawContentBackground;
  TcxGroupBoxMeasureCaptionHeightEvent OnMeasureCaptionHeight;

 protected:
  void Paint() override;
  void Resize() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseLeave(TControl* AControl) override;
  using TcxCustomEdit::MouseLeave;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  void TextChanged() override;
  void CreateHandle() override;
  void CMDialogChar(TMessage& Message);
  // Windows takes the size of the client area from the answer to this message, so a caption band
  // outside the client area exists only as far as it is reserved here. A changed setting alone
  // does not make Windows send it; a frame change through SetWindowPos does.
  void WMNCCalcSize(TMessage& Message);
  void DXMUpdateNonClientArea(TMessage& Message);

  TcxCaptionAlignment FAlignment = alTopLeft;
  TColor FCaptionBkColor = clDefault;
  TFont* FCaptionFont = nullptr;
  bool FIsAccelCharHandling = false;
  TcxPanelStyle* FPanelStyle = nullptr;
  bool FRedrawOnResize = true;
};

// Adds nothing but the table of published properties. Behaviour belongs in TcxCustomGroupBox, so
// that other descendants can share it and choose for themselves what to publish.
class TcxGroupBox : public TcxCustomGroupBox {
  NV_CLASS(TcxGroupBox, TcxCustomGroupBox)
 public:
  static void Published(TPropertyTable& P);
};

extern const TdxModule cxGroupBoxModule;

// The group box's window-free layout: where the caption goes by alignment
// in the standard, skin and panel layouts, the caption band's indent, the
// border and client extents, and the panel style's settings. Sizes the
// control measures (caption text, check box, skin offsets) are passed in.
#pragma once

#include "Classes.h"
#include "cxGeometry.h"
#include "cxLookAndFeelPaintersTypes.h"

#include <functional>

NV_ENUM(TcxCaptionAlignment, alTopLeft, alTopCenter, alTopRight, alBottomLeft, alBottomCenter, alBottomRight,
        alLeftTop, alLeftCenter, alLeftBottom, alRightTop, alRightCenter, alRightBottom, alCenterCenter)
NV_ENUM(TcxPanelOffice11BackgroundKind, pobkGradient, pobkOffice11Color, pobkStyleColor)

// Pixels between the caption and the frame's corner, and between the check
// box and the text.
inline constexpr Integer cxGroupBoxCaptionOffset = 8;
inline constexpr Integer cxGroupBoxCheckTextGap = 4;
// The panel's shadow.
inline constexpr Integer cxGroupBoxShadowWidth = 3;
inline constexpr Integer cxPanelStyleMinCaptionIndent = 2;

TcxGroupBoxCaptionPosition cxGroupBoxAlignmentToGroupBoxCaptionPosition(TcxCaptionAlignment AAlignment);
// Left and right captions are vertical, except in the panel style.
bool cxGroupBoxIsVerticalText(TcxCaptionAlignment AAlignment, bool APanelStyle);
// The panel's text format by alignment, as ordinals: horizontal 0 left,
// 1 centre, 2 right; vertical 0 top, 1 centre, 2 bottom.
void cxGroupBoxTextFormat(TcxCaptionAlignment AAlignment, Integer& AHorz, Integer& AVert);
// The top and the left alignments may cast a shadow.
bool cxGroupBoxAlignmentAllowsShadow(TcxCaptionAlignment AAlignment);

// What a layout gives: the caption's rectangle, the text and check box in
// it, the check box's hit area and focus frame.
struct TcxGroupBoxCaptionLayout {
  TRect CaptionRect;
  TRect TextRect;
  TRect CheckBoxRect;
  TRect MouseFocusingRect;
  TRect FocusRect;
  TRect BorderRect;  // the skin layout's frame
};

struct TcxGroupBoxCaptionInput {
  TcxCaptionAlignment Alignment = alTopLeft;
  TSize TextSize{};  // the caption measured flat; (0, 0) for no caption
  bool CheckBoxVisible = false;
  TSize CheckBoxSize{};
  bool Focused = false;
};

// The text and the check box inside the combined rectangle C.
void cxGroupBoxPlaceCheckBoxAndText(const TRect& C, const TcxGroupBoxCaptionInput& AInput,
                                    TcxGroupBoxCaptionLayout& ALayout);

// The painters' layout in a W x H control (AShadowWidth 3 with a shadow).
TcxGroupBoxCaptionLayout cxGroupBoxStandardLayout(const TcxGroupBoxCaptionInput& AInput, Integer W, Integer H,
                                                  Integer AShadowWidth);

// The skin's layout over the control rectangle. AIndent is the caption
// band's indent, ACaptionOffsets the caption element's content offsets;
// AMeasureHeight may change the caption height and answers whether it did.
using TcxGroupBoxMeasureHeight = std::function<bool(Integer& AHeight)>;
TcxGroupBoxCaptionLayout cxGroupBoxSkinLayout(const TcxGroupBoxCaptionInput& AInput, const TRect& AControlRect,
                                              const TRect& AIndent, const TRect& ACaptionOffsets,
                                              bool AHasNonClientArea, const TcxGroupBoxMeasureHeight& AMeasureHeight);

// The panel's layout: the caption measured in the text area by AMeasure.
struct TcxPanelLayoutInput {
  TcxCaptionAlignment Alignment = alTopLeft;
  TRect Bounds;
  bool ShadowApplies = false;  // neither native nor skinned, with a shadow
  Integer BorderWidth = 0;
  Integer CaptionIndent = cxPanelStyleMinCaptionIndent;
};
TRect cxPanelBounds(const TcxPanelLayoutInput& AInput);
TRect cxPanelTextArea(const TcxPanelLayoutInput& AInput);
TcxGroupBoxCaptionLayout cxGroupBoxPanelLayout(const TcxPanelLayoutInput& AInput,
                                               const std::function<TSize(const TRect& AArea)>& AMeasure);

// The caption band's indent from the caption element's content offsets.
TRect cxGroupBoxCaptionIndent(const TRect& ACaptionOffsets, TcxGroupBoxCaptionPosition APosition);
// The client area's part of the band in the non-client area.
TRect cxGroupBoxNonClientBand(const TRect& ACaptionRect, const TRect& AIndent, TcxGroupBoxCaptionPosition APosition);

// The frame runs through the middle of the caption: the caption side's
// extent from the caption font's height.
TRect cxGroupBoxBorderExtent(const TRect& AInherited, Integer ATextHeight, TcxCaptionAlignment AAlignment,
                             bool AHasCaptionTerm);
// The client's extent: the base extent, the skin's content offsets (with
// the band's indent), then the caption's header on its side.
struct TcxGroupBoxClientExtentInput {
  TRect Base;
  bool Skinned = false;
  TRect ContentOffsets;  // the skin's, when skinned
  TRect Indent;
  bool HasNonClientArea = false;
  bool HasCaptionTerm = false;  // a group box, not in-place, not a panel, not centred
  TcxGroupBoxCaptionPosition Position = cxgpTop;
  TRect CaptionRect;
};
TRect cxGroupBoxClientExtent(const TcxGroupBoxClientExtentInput& AInput);

// The panel style's settings; setters tell the owner through
// AUpdateCaption when the panel shows the change.
class TcxPanelStyle : public TPersistent {
  NV_CLASS(TcxPanelStyle, TPersistent)
 public:
  void Assign(TPersistent* Source) override;
  bool Active() const { return FActive; }
  void SetActive(bool Value);
  Integer BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(Integer Value);
  Integer CaptionIndent() const { return FCaptionIndent; }
  void SetCaptionIndent(Integer Value);
  TcxPanelOffice11BackgroundKind OfficeBackgroundKind() const { return FOfficeBackgroundKind; }
  void SetOfficeBackgroundKind(TcxPanelOffice11BackgroundKind Value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);

  std::function<void()> UpdateCaption;
  std::function<bool()> IsOffice11LookAndFeel;
  static void Published(TPropertyTable& P);

 private:
  void Update(bool AOnlyWhenActive);
  bool FActive = false;
  Integer FBorderWidth = 0;
  Integer FCaptionIndent = cxPanelStyleMinCaptionIndent;
  TcxPanelOffice11BackgroundKind FOfficeBackgroundKind = pobkOffice11Color;
  bool FWordWrap = false;
};

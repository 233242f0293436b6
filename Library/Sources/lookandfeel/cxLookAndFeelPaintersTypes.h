// The window-free vocabulary of the painters and look-and-feel objects: the
// element enumerations every painter operation takes, the look-and-feel
// styles, kinds and values, and the constant tables indexed by them. Both
// builds include it (the skin index is indexed by these enumerations).
#pragma once

#include "dxSkinsCore.h"  // TcxButtonState

#include <array>
#include <vector>

// ---------------------------------------------------------------------------
// Enumerations of the painter interface (one byte each, values from 0).
NV_ENUM(TcxLookAndFeelStyle, lfsFlat, lfsStandard, lfsUltraFlat, lfsNative, lfsOffice11, lfsSkin)
NV_ENUM(TcxButtonPart, cxbpButton, cxbpDropDownLeftPart, cxbpDropDownRightPart)
NV_ENUM(TcxArrowDirection, adUp, adDown, adLeft, adRight)
using TcxArrowDirections = TSet<TcxArrowDirection>;
NV_ENUM(TcxCheckBoxState, cbsUnchecked, cbsChecked, cbsGrayed)
NV_ENUM(TcxEditCheckState, ecsNormal, ecsHot, ecsPressed, ecsDisabled)
NV_ENUM(TcxContainerBorderStyle, cbsNone, cbsSingle, cbsThick, cbsFlat, cbs3D, cbsUltraFlat, cbsOffice11)
// An editor's border, in the order of the container's.
NV_ENUM(TcxEditBorderStyle, ebsNone, ebsSingle, ebsThick, ebsFlat, ebs3D, ebsUltraFlat, ebsOffice11)
NV_ENUM(TcxEditBtnKind, cxbkCloseBtn, cxbkComboBtn, cxbkEditorBtn, cxbkEllipsisBtn, cxbkSpinUpBtn, cxbkSpinDownBtn,
        cxbkSpinLeftBtn, cxbkSpinRightBtn)
NV_ENUM(TcxEditBtnPosition, cxbpLeft, cxbpRight)
NV_ENUM(TcxEditStateColorKind, esckNormal, esckDisabled, esckInactive, esckReadOnly)
NV_ENUM(TcxEditPopupBorderStyle, epbsDefault, epbsSingle, epbsFrame3D, epbsFlat)
NV_ENUM(TcxPopupBorderStyle, pbsNone, pbsUltraFlat, pbsFlat, pbs3D)
NV_ENUM(TcxGroupBoxCaptionPosition, cxgpTop, cxgpBottom, cxgpLeft, cxgpRight, cxgpCenter)
// The sides on which another element of the same kind touches this one.
NV_ENUM(TcxNeighbor, nLeft, nTop, nRight, nBottom)
using TcxNeighbors = TSet<TcxNeighbor>;
NV_ENUM(TcxScrollBarPart, sbpNone, sbpLineUp, sbpLineDown, sbpThumbnail, sbpPageUp, sbpPageDown)
NV_ENUM(TcxTrackBarTicksAlign, tbtaUp, tbtaDown, tbtaBoth)
NV_ENUM(TcxLayoutElement, leGroup, leGroupWithoutBorders, leTabbedGroup, leRootGroup, leRootGroupWithoutBorders,
        leItem)
NV_ENUM(TcxIndicatorKind, ikNone, ikArrow, ikEdit, ikInsert, ikMultiDot, ikMultiArrow, ikFilter)
NV_ENUM(TcxFilterSmartTagState, fstsNormal, fstsHot, fstsPressed, fstsParentHot)
NV_ENUM(TcxCalcButtonKind, cbBack, cbCancel, cbClear, cbMC, cbMR, cbMS, cbMP, cbNum0, cbNum1, cbNum2, cbNum3, cbNum4,
        cbNum5, cbNum6, cbNum7, cbNum8, cbNum9, cbSign, cbDecimal, cbDiv, cbMul, cbSub, cbAdd, cbSqrt, cbPercent,
        cbRev, cbEqual, cbNone)
NV_ENUM(TdxAlertWindowButtonKind, awbkClose, awbkPin, awbkDropdown, awbkPrevious, awbkNext, awbkCustom)
NV_ENUM(TdxBevelShape, dxbsNone, dxbsBox, dxbsFrame, dxbsLineTop, dxbsLineBottom, dxbsLineLeft, dxbsLineRight,
        dxbsLineCenteredHorz, dxbsLineCenteredVert)
NV_ENUM(TdxBevelStyle, dxbsLowered, dxbsRaised)
NV_ENUM(TdxBreadcrumbEditButtonState, dxbcbsNormal, dxbcbsFocused, dxbcbsHot, dxbcbsPressed, dxbcbsDisabled)
NV_ENUM(TdxBreadcrumbEditState, dxbcsNormal, dxbcsFocused, dxbcsHot, dxbcsDisabled)
NV_ENUM(TdxMapControlElementState, mcesNormal, mcesHot, mcesPressed, mcesSelected, mcesDisabled)

// ---------------------------------------------------------------------------
// Records.
inline constexpr Integer cxArrowLeftBasePointIndex = 0;
inline constexpr Integer cxArrowTopPointIndex = 1;
inline constexpr Integer cxArrowRightBasePointIndex = 2;
// The two ends of an arrow's base and its tip.
using TcxArrowPoints = std::array<TPoint, 3>;

struct TdxGalleryItemViewState {
  bool Enabled = false;
  bool Checked = false;
  bool Hover = false;
  bool Pressed = false;
  bool Focused = false;
};

using TPoints = std::vector<TPoint>;
using TImageIndex = Integer;

// ---------------------------------------------------------------------------
// Look-and-feel kinds and values.
NV_ENUM(TcxLookAndFeelKind, lfFlat, lfStandard, lfUltraFlat, lfOffice11)
NV_ENUM(TcxLookAndFeelValue, lfvKind, lfvNativeStyle, lfvSkinName)
using TcxLookAndFeelValues = TSet<TcxLookAndFeelValue>;
inline constexpr TcxLookAndFeelValues LookAndFeelValueAll = {lfvKind, lfvNativeStyle, lfvSkinName};

inline constexpr TcxLookAndFeelKind cxDefaultLookAndFeelKind = lfUltraFlat;
inline constexpr bool cxDefaultLookAndFeelNativeStyle = true;
inline constexpr bool cxDefaultUseSkins = true;
inline constexpr bool cxDefaultIsTouchModeEnabled = false;

inline constexpr TcxLookAndFeelKind cxLookAndFeelKindMap[] = {lfFlat,     lfStandard, lfUltraFlat,
                                                              lfStandard, lfOffice11, lfUltraFlat};
inline constexpr TcxLookAndFeelStyle cxLookAndFeelStyleMap[] = {lfsFlat, lfsStandard, lfsUltraFlat, lfsOffice11};

// ---------------------------------------------------------------------------
// Constants and tables of the painters.
inline constexpr Integer cxContainerMaxBorderWidth = 2;
inline constexpr Integer cxTextOffset = 2;
inline constexpr Integer cxHeaderTextOffset = 2;
inline constexpr Integer cxStdThumbnailMinimalSize = 8;
inline constexpr Integer cxInplaceNavigatorDefaultOffset = 50;
inline constexpr Integer cxTouchElementMinSize = 27;

// Indexed by "enabled".
inline constexpr TcxEditStateColorKind cxEditStateColorKindMap[] = {esckDisabled, esckNormal};
inline constexpr Integer cxContainerBorderWidthA1[] = {0, 1, 2, 2, 2, 1, 1};
inline constexpr Integer cxEditPopupClientEdgeWidthA[] = {0, 2, 2, 1};
inline constexpr Integer cxEditPopupWindowFrameWidthA[] = {0, 1, 4, 2};
inline constexpr TcxButtonState BreadcrumbButtonStateToButtonState[] = {cxbsNormal, cxbsNormal, cxbsHot, cxbsPressed,
                                                                        cxbsDisabled};
// The visual-style track-bar thumb part by tick alignment, then "horizontal".
inline constexpr Integer TrackBarThumbThemeParts[3][2] = {{7, 5}, {8, 4}, {6, 3}};
// The visual-style push-button state of a button state.
inline constexpr Integer ButtonStates[] = {5, 1, 2, 3, 4};
inline constexpr Integer BtnStateToXPBtnState(TcxButtonState AState) { return ButtonStates[AState]; }

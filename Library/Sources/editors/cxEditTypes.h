// What the editors share: constants, option sets, event types, the free
// routines for sending input and the interfaces an editor implements.
// GUI thread only.
#pragma once

#include "cxContainer.h"
#include "cxEditProperties.h"
#include "cxEditRules.h"
#include "cxEditExceptions.h"
#include "cxEditPaintRules.h"
#include "dxFadingWin.h"
#include "dxSpellCheckerCore.h"
#include "dxGDIPlusClasses.h"

class TcxCustomEditContainer;
class TcxEditButtonViewInfo;

inline constexpr TCursor crcxEditMouseWheel = 4101;
// An anchor that is not set.
inline constexpr Integer cxMaxInt = 0x7FFFFFFF;
inline constexpr Cardinal DXM_UPDATEEDITVALUE = 0x8082;
inline constexpr Integer cxEditShadowWidth = 3;

// Parts of a view info besides the buttons' visible indexes.
inline constexpr Integer ecpNone = -3;
inline constexpr Integer ecpErrorIcon = -2;
inline constexpr Integer ecpControl = -1;

// The edit values after the container's (10 to 15).
inline constexpr TcxContainerStyleValue svButtonStyle = TcxContainerStyleValue(10);
inline constexpr TcxContainerStyleValue svButtonTransparency = TcxContainerStyleValue(11);
inline constexpr TcxContainerStyleValue svPopupBorderStyle = TcxContainerStyleValue(12);
inline constexpr TcxContainerStyleValue svGradientButtons = TcxContainerStyleValue(13);
inline constexpr TcxContainerStyleValue svGradient = TcxContainerStyleValue(14);
inline constexpr TcxContainerStyleValue svGradientDirection = TcxContainerStyleValue(15);
inline constexpr Integer cxEditStyleValueCount = 16;

using TcxEditGradientDirection = TcxDirection;  // dirLeft .. dirDown
inline const TEnumInfo& EnumInfoOf(TcxDirection) {
  static const TEnumInfo Info(u"TcxDirection", u"dirNone, dirLeft, dirRight, dirUp, dirDown");
  return Info;
}
NV_ENUM(TcxEditBackgroundPaintingStyle, bpsSolid, bpsComboEdit, bpsComboListEdit)
NV_ENUM(TcxDrawBackgroundStyle, dbsCustom, dbsCustomEdit, dbsNone, dbsSimpleFill, dbsSimpleParent, dbsThemeParent)
NV_ENUM(TcxEditPaintOption, epoAllowZeroHeight, epoAutoHeight, epoHasExternalBorder, epoShowEndEllipsis,
        epoShowFocusRectWhenInplace)
using TcxEditPaintOptions = TSet<TcxEditPaintOption>;
NV_ENUM(TcxEditContentOption, ecoShowFocusRectWhenInplace, ecoOffsetButtonContent)
using TcxEditContentOptions = TSet<TcxEditContentOption>;
NV_ENUM(TcxEditViewInfoState, evsPaintButtons)
using TcxEditViewInfoStates = TSet<TcxEditViewInfoState>;

struct TcxEditContentParams {
  TRect ExternalBorderBounds;
  TRect Offsets;
  TcxEditContentOptions Options;
  TSize SizeCorrection;
};

struct TcxInplaceEditPosition {
  TObject* Item = nullptr;
  NativeInt RecordIndex = 0;
};

struct TcxInplaceEditParams {
  bool MultiRowParent = false;
  TcxInplaceEditPosition Position;
};

struct TcxEditSizeProperties {
  Integer Height = -1;
  Integer MaxLineCount = 0;
  Integer Width = -1;
};
inline constexpr TcxEditSizeProperties cxDefaultEditSizeProperties{-1, 0, -1};

struct TcxEditModifiedState {
  bool Modified = false;
  bool ModifiedAfterEnter = false;
};

using TcxEditEditingEvent = TEvent<void(TObject* Sender, bool& CanEdit)>;
using TcxEditGetDefaultButtonWidthEvent =
    TEvent<void(TcxCustomEditViewData* Sender, Integer AButtonIndex, Integer& AWidth)>;
using TcxEditViewDataGetDisplayTextEvent = TEvent<void(TcxCustomEditViewData* Sender, String& AText)>;
using TcxEditCanStartButtonFadingEvent = TEvent<void(TcxCustomEditViewInfo* Sender, bool& ACanStart)>;
using TcxEditDrawBackgroundEvent = TEvent<void(TcxCustomEditViewInfo* Sender, TcxCanvas* ACanvas, bool& AHandled)>;
using TcxEditDrawButtonEvent = TEvent<void(TcxEditButtonViewInfo* Sender, TcxCanvas* ACanvas, bool& AHandled)>;
using TcxEditDrawButtonBackgroundEvent =
    TEvent<void(TcxEditButtonViewInfo* Sender, TcxCanvas* ACanvas, const TRect& ARect, bool& AHandled)>;
using TcxEditDrawButtonBorderEvent = TEvent<void(TcxEditButtonViewInfo* Sender, TcxCanvas* ACanvas,
                                                 const TRect& ABackgroundRect, const TRect& AContentRect,
                                                 bool& AHandled)>;
using TcxEditGetButtonContentColorEvent = TEvent<void(TcxEditButtonViewInfo* Sender, TColor& AColor)>;
using TcxEditGetButtonStateEvent = TEvent<void(TcxEditButtonViewInfo* Sender, TcxEditButtonState& AState)>;
using TcxEditPaintEvent = TEvent<void(TcxCustomEditViewInfo* Sender, TcxCanvas* ACanvas)>;
using TcxEditPrepareButtonFadingImageEvent = TEvent<void(TcxEditButtonViewInfo* ASender, TcxEditButtonState AState,
                                                         TcxBitmap32*& AImage, bool& AHandled)>;

// The module's validation icons; nil outside the edit unit's run.
TBitmap* cxEditErrorIcon();
TBitmap* cxEditWarningIcon();
TBitmap* cxEditInfoIcon();

// ---------------------------------------------------------------------------
// Free routines the editors share (the window-free ones are in
// cxEditPaintRules.h and cxEditUtils.h).

class TcxCustomEdit;
TShiftState ButtonToShift(TMouseButton AButton);
// Sent, not posted: wParam holds AShift's key-state flags, lParam the point.
void SendMouseEvent(TWinControl* AReceiver, Cardinal AMessage, TShiftState AShift, const TPoint& APoint);
void SendKeyEvent(TWinControl* AReceiver, Cardinal AMessage, Word AKey, TShiftState AShift);
void SendKeyDown(TWinControl* AReceiver, Word AKey, TShiftState AShift);
void SendKeyPress(TWinControl* AReceiver, Char AKey);
// ADestRgn becomes the union of both.
void UniteRegions(TcxRegion* ADestRgn, TcxRegion* ASrcRgn);
// Frees the window the view infos measure hints with (the edit unit's stop).
void cxEditFreeHintWindow();
// The look and feel of the controls in an editor's popup window.
TcxLookAndFeelKind GetEditPopupWindowControlsLookAndFeelKind(TcxCustomEdit* AEdit);

// ---------------------------------------------------------------------------
// Interfaces the editor implements.

// How a fading object reaches its editor.
class IcxEditOwner : public virtual IInterface {
 public:
  // A new view data the caller frees when AIsViewDataCreated.
  virtual TcxCustomEditViewData* GetViewData(bool& AIsViewDataCreated) = 0;
  virtual void Invalidate(const TRect& R, bool AEraseBackground) = 0;
};

class IdxTouchModeSupport : public virtual IInterface {
 public:
  virtual void EnableTouchModeSupport() = 0;
  virtual void DisableTouchModeSupport() = 0;
};

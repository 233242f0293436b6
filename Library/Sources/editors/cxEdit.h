// The base edit control: its edit value apart from the display value, the
// change events that can be held back, validation, posting and the Esc
// reset, focus, key, mouse and clipboard routing; the edit styles and their
// controller; the view data that lays an editor out and the view info that
// holds and paints the result, with the buttons' view infos and fading.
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

// ---------------------------------------------------------------------------
// Styles.

class TcxCustomEditStyle : public TcxContainerStyle {
  NV_CLASS(TcxCustomEditStyle, TcxContainerStyle)
 public:
  using inherited::Create;
  void Create(TPersistent* AOwner, bool ADirectAccessMode, TcxContainerStyle* AParentStyle = nullptr,
              TcxContainerStateItem AState = csNormal) override;
  void Assign(TPersistent* Source) override;
  Integer GetStyleValueCount() override { return cxEditStyleValueCount; }
  bool GetStyleValueName(TcxContainerStyleValue AStyleValue, String& StyleValueName) override;
  bool IsValueAssigned(TcxContainerStyleValue AValue) override;

  // New virtual operations, in slot order.
  virtual TcxEditButtonStyle DefaultButtonStyle();
  virtual TcxEditButtonTransparency DefaultButtonTransparency();
  virtual bool DefaultGradient();
  virtual bool DefaultGradientButtons();
  virtual TcxEditGradientDirection DefaultGradientDirection();
  virtual TcxEditPopupBorderStyle DefaultPopupBorderStyle();

  TcxEditButtonStyle ButtonStyle();
  void SetButtonStyle(TcxEditButtonStyle Value);
  TcxEditButtonTransparency ButtonTransparency();
  void SetButtonTransparency(TcxEditButtonTransparency Value);
  bool Gradient();
  void SetGradient(bool Value);
  bool GradientButtons();
  void SetGradientButtons(bool Value);
  TcxEditGradientDirection GradientDirection();
  void SetGradientDirection(TcxEditGradientDirection Value);
  TcxEditPopupBorderStyle PopupBorderStyle();
  void SetPopupBorderStyle(TcxEditPopupBorderStyle Value);
  bool PopupCloseButton() { return static_cast<TcxCustomEditStyle*>(GetBaseStyle())->FPopupCloseButton; }
  TcxEditBorderStyle EditBorderStyle() { return TcxEditBorderStyle(BorderStyle()); }
  void SetEditBorderStyle(TcxEditBorderStyle Value) { SetBorderStyle(TcxContainerBorderStyle(Value)); }
  TcxCustomEditStyle* BaseStyle() { return static_cast<TcxCustomEditStyle*>(GetBaseStyle()); }
  TcxCustomEditStyle* ParentStyle() const { return static_cast<TcxCustomEditStyle*>(FParentStyle); }
  // Background, font and text colour from a host's view parameters.
  void Init(const TcxViewParams& AParams);
  // The owner when it is an editor.
  TcxCustomEdit* Edit();

 protected:
  TcxStyleController* GetDefaultStyleController() override;
  TcxContainerStyleValues InternalGetNotPublishedExtendedStyleValues() override;
  bool IsButtonStyleStored() { return IsStylePropertyStored(svButtonStyle, u"ButtonStyle"); }
  bool IsEditBorderStyleStored() { return IsStylePropertyStored(csvBorderStyle, u"BorderStyle"); }
  bool IsButtonTransparencyStored() { return IsStylePropertyStored(svButtonTransparency, u"ButtonTransparency"); }
  bool IsGradientStored() { return IsStylePropertyStored(svGradient, u"Gradient"); }
  bool IsGradientDirectionStored() { return IsStylePropertyStored(svGradientDirection, u"GradientDirection"); }
  bool IsPopupBorderStyleStored() { return IsStylePropertyStored(svPopupBorderStyle, u"PopupBorderStyle"); }

 private:
  TcxCustomEditStyle* ControllerEditStyle();
  bool InternalGetButtonStyle(TcxEditButtonStyle& Value);
  bool InternalGetButtonTransparency(TcxEditButtonTransparency& Value);
  bool InternalGetGradient(bool& Value);
  bool InternalGetGradientButtons(bool& Value);
  bool InternalGetGradientDirection(TcxEditGradientDirection& Value);
  bool InternalGetPopupBorderStyle(TcxEditPopupBorderStyle& Value);
  // Stores a base-style value and marks it assigned; forwarded from states.
  template <class T>
  void SetBaseValue(T TcxCustomEditStyle::*AField, TcxContainerStyleValue AValue, const T& Value);

  TcxEditButtonStyle FButtonStyle = btsDefault;
  TcxEditButtonTransparency FButtonTransparency = ebtNone;
  bool FGradient = false;
  bool FGradientButtons = false;
  TcxEditGradientDirection FGradientDirection = dirDown;
  TcxEditPopupBorderStyle FPopupBorderStyle = epbsDefault;
  bool FPopupCloseButton = true;
};

class TcxEditStyle : public TcxCustomEditStyle {
  NV_CLASS(TcxEditStyle, TcxCustomEditStyle)
 public:
  static void Published(TPropertyTable& P);
};

class TcxEditStyleController : public TcxStyleController {
  NV_CLASS(TcxEditStyleController, TcxStyleController)
 public:
  TcxContainerStyleClass GetStyleClass() override { return ClassOf<TcxEditStyle>(); }
  TcxEditStyle* Style() { return static_cast<TcxEditStyle*>(GetInternalStyle(csNormal)); }
  void SetStyle(TcxEditStyle* Value) { SetInternalStyle(csNormal, Value); }
  TcxEditStyle* StyleDisabled() { return static_cast<TcxEditStyle*>(GetInternalStyle(csDisabled)); }
  void SetStyleDisabled(TcxEditStyle* Value) { SetInternalStyle(csDisabled, Value); }
  TcxEditStyle* StyleFocused() { return static_cast<TcxEditStyle*>(GetInternalStyle(csActive)); }
  void SetStyleFocused(TcxEditStyle* Value) { SetInternalStyle(csActive, Value); }
  TcxEditStyle* StyleHot() { return static_cast<TcxEditStyle*>(GetInternalStyle(csHotTrack)); }
  void SetStyleHot(TcxEditStyle* Value) { SetInternalStyle(csHotTrack, Value); }
  static void Published(TPropertyTable& P);
};

// The containers' default from the edit unit's start to its stop; nil outside.
TcxEditStyleController* DefaultEditStyleController();

// ---------------------------------------------------------------------------
// Validation info, button view infos and fading.

class TcxEditValidateInfo : public TObject {
  NV_CLASS(TcxEditValidateInfo, TObject)
 public:
  virtual void Create();
  void Destroy() override;
  bool IsError() const { return FErrorType != eetNone; }
  void Reset();
  TdxSmartImage* ErrorIcon() const { return FErrorIcon; }
  const String& ErrorText() const { return FErrorText; }
  void SetErrorText(const String& Value) { FErrorText = Value; }
  TcxEditErrorType ErrorType() const { return FErrorType; }
  // eetError, eetWarning and eetInfo take the module's icon.
  void SetErrorType(TcxEditErrorType Value);

 private:
  TdxSmartImage* FErrorIcon = nullptr;
  String FErrorText;
  TcxEditErrorType FErrorType = eetNone;
};

struct TcxEditButtonViewInfoData {
  TActionLink* ActionLink = nullptr;
  TColor BackgroundColor = clDefault;
  String Caption;
  TAlignment ContentAlignment = taCenter;
  bool Default = false;
  bool Gradient = false;
  String Hint;
  bool IsInplace = false;
  TcxEditButtonKind Kind = bkDown;
  bool LeftAlignment = false;
  bool Leftmost = false;
  bool NativeStyle = false;
  bool Rightmost = false;
  TcxEditButtonState State = ebsNormal;
  TcxEditButtonStyle Style = btsDefault;
  TColor TextColor = clBtnText;
  bool Transparent = false;
  String VisibleCaption;
  bool BackgroundPartiallyTransparent = false;
  bool ComboBoxStyle = false;
  Integer NativePart = 0;
  Integer NativeState = 0;
  bool UseSkins = false;
};

class TcxEditButtonFadingHelper;

class TcxEditButtonViewInfo : public TPersistent {
  NV_CLASS(TcxEditButtonViewInfo, TPersistent)
 public:
  virtual void Create(TcxCustomEditViewInfo* AEditViewInfo);
  void Destroy() override;
  void Assign(TPersistent* Source) override;
  // Virtual operations, in slot order.
  virtual TcxEditButtonFadingHelper* CreateFadingHelper();
  virtual TcxRegion* GetUpdateRegion(TcxEditButtonViewInfo* AViewInfo);
  virtual bool Repaint(TWinControl* AControl, TcxEditButtonViewInfo* AViewInfo, const TPoint& AEditPosition);

  TRect Bounds;
  Integer ButtonIndex = -1;
  Integer ButtonVisibleIndex = -1;
  TcxEditButtonViewInfoData Data;
  TcxCustomEditViewInfo* EditViewInfo = nullptr;
  TcxEditButtonFadingHelper* FadingHelper = nullptr;
  TBitmap* Glyph = nullptr;
  bool HasBackground = false;
  Integer ImageIndex = -1;
  TCustomImageList* Images = nullptr;
  bool Stretchable = true;
  TRect VisibleBounds;
  Integer Width = 0;

 private:
  bool SameLook(TcxEditButtonViewInfo* AViewInfo) const;
};
using TcxEditButtonViewInfoClass = TClassRef<TcxEditButtonViewInfo>;

TcxButtonState EditButtonStateToButtonState(TcxEditButtonState AState);

class TcxCustomEditFadingHelper : public TdxFadingObjectHelper {
  NV_CLASS(TcxCustomEditFadingHelper, TdxFadingObjectHelper)
 public:
  bool CanFade() override;
  void DrawFadeImage() override { Invalidate(); }
  virtual TcxCustomEditViewInfo* GetEditViewInfo() = 0;
  virtual void Invalidate() = 0;

 protected:
  IcxEditOwner* EditOwner();
};

class TcxEditButtonFadingHelper : public TcxCustomEditFadingHelper {
  NV_CLASS(TcxEditButtonFadingHelper, TcxCustomEditFadingHelper)
 public:
  bool CanFade() override;
  void GetFadingImages(TcxBitmap*& AFadeOutImage, TcxBitmap*& AFadeInImage) override;
  TcxCustomEditViewInfo* GetEditViewInfo() override;
  void Invalidate() override;
  // New virtual operations, in slot order.
  virtual void DrawButton(TcxCanvas* ACanvas);
  virtual TRect GetButtonRect();
  virtual TcxBitmap32* PrepareFadingImage(TcxEditButtonState AState);
  virtual void Create(TcxEditButtonViewInfo* AViewInfo);
  virtual void UpdateState();

  TcxEditButtonState State() const { return FState; }
  TcxEditButtonViewInfo* ViewInfo() const { return FViewInfo; }

 private:
  TcxEditButtonState FState = ebsNormal;
  TcxEditButtonViewInfo* FViewInfo = nullptr;
};

// ---------------------------------------------------------------------------
// View info: what an editor looks like at one moment.

class TcxCustomEditViewInfo : public TcxContainerViewInfo {
  NV_CLASS(TcxCustomEditViewInfo, TcxContainerViewInfo)
 public:
  TcxContainerBorderStyle GetContainerBorderStyle() override { return TcxContainerBorderStyle(BorderStyle); }
  void InternalPaint(TcxCanvas* ACanvas) override;
  void Create() override;
  void Destroy() override;
  void Assign(TObject* Source) override;
  TcxRegion* GetUpdateRegion(TcxContainerViewInfo* AViewInfo) override;
  void Offset(Integer DX, Integer DY) override;
  void Paint(TcxCanvas* ACanvas) override;

  // New virtual operations, in slot order.
  virtual TcxEditBackgroundPaintingStyle GetBackgroundPaintingStyle() { return bpsSolid; }
  virtual TcxEditButtonViewInfoClass GetButtonViewInfoClass() { return ClassOf<TcxEditButtonViewInfo>(); }
  virtual void GetColorSettingsByPainter(TColor& ABackgroundColor, TColor& ATextColor);
  virtual Integer GetPart(const TPoint& P);
  virtual TRect GetPartRect(Integer APart);
  virtual bool IsRepaintOnStateChangingNeeded() { return true; }
  virtual void DrawEditButton(TcxCanvas* ACanvas, Integer AButtonVisibleIndex);
  virtual void SetOnDrawBackground(const TcxEditDrawBackgroundEvent& AValue) { OnDrawBackground = AValue; }
  virtual void StoreLastState();
  virtual void Draw3DButtonBorder(TcxCanvas* ACanvas, TcxEditButtonViewInfo* AButtonViewInfo, TRect& ARect,
                                  TRect& AContentRect, TColor& APenColor, TColor& ABrushColor);
  virtual void DrawFlatButtonBorder(TcxCanvas* ACanvas, TcxEditButtonViewInfo* AButtonViewInfo, TRect& ARect,
                                    TRect& AContentRect, TColor& APenColor, TColor& ABrushColor);
  virtual void DrawHotFlatButtonBorder(TcxCanvas* ACanvas, TcxEditButtonViewInfo* AButtonViewInfo, TRect& ARect,
                                       TRect& AContentRect, TColor& APenColor, TColor& ABrushColor);
  virtual void DrawNativeButtonBorder(TcxCanvas* ACanvas, TcxEditButtonViewInfo* AButtonViewInfo, TRect& ARect,
                                      TRect& AContentRect, TColor& APenColor, TColor& ABrushColor);
  virtual void DrawSimpleButtonBorder(TcxCanvas* ACanvas, TcxEditButtonViewInfo* AButtonViewInfo, TRect& ARect,
                                      TRect& AContentRect, TColor& APenColor, TColor& ABrushColor);
  virtual void DrawUltraFlatButtonBorder(TcxCanvas* ACanvas, TcxEditButtonViewInfo* AButtonViewInfo, TRect& ARect,
                                         TRect& AContentRect, TColor& APenColor, TColor& ABrushColor,
                                         bool AIsOffice11Style);
  virtual void DrawNativeButtonBackground(TcxCanvas* ACanvas, TcxEditButtonViewInfo* AButtonViewInfo,
                                          const TRect& ARect);
  virtual void DrawUsualButtonBackground(TcxCanvas* ACanvas, TcxEditButtonViewInfo* AButtonViewInfo,
                                         const TRect& ARect, TColor ABrushColor);
  virtual bool FadingAvailable();
  virtual void DrawButton(TcxCanvas* ACanvas, Integer AButtonVisibleIndex);
  virtual void DrawNativeStyleEditBackground(TcxCanvas* ACanvas, bool ADrawBackground, HBRUSH ABackgroundBrush);
  virtual bool IsBackgroundPartiallyTransparent();
  virtual void DrawButtonBorder(TcxCanvas* ACanvas, TcxEditButtonViewInfo* AViewInfo, TRect& ARect,
                                TRect& AContentRect, TColor& APenColor, TColor& ABrushColor);
  virtual void DrawButtonContent(TcxCanvas* ACanvas, TcxEditButtonViewInfo* AViewInfo, const TRect& AContentRect,
                                 TColor APenColor, TColor ABrushColor, bool ANeedOffsetContent);
  virtual bool IsHotTrack();
  virtual bool IsHotTrack(const TPoint& P);
  virtual bool NeedShowHint(TcxCanvas* ACanvas, const TPoint& P, const TRect& AVisibleBounds, String& AText,
                            bool& AIsMultiLine, TRect& ATextRect, Integer AMaxLineCount = 0);
  virtual void PrepareCanvasFont(TCanvas*) {}
  virtual bool Repaint(TWinControl* AControl, TcxContainerViewInfo* AViewInfo = nullptr);
  virtual bool Repaint(TWinControl* AControl, const TRect& AInnerEditRect, TcxContainerViewInfo* AViewInfo = nullptr);

  // Non-virtual operations.
  bool DrawBackground(TcxCanvas* ACanvas);
  bool DrawBackground(TcxCanvas* ACanvas, const TPoint& APos);
  void DrawButtons(TcxCanvas* ACanvas);
  void DrawButtonBackground(TcxCanvas* ACanvas, TcxEditButtonViewInfo* AViewInfo, const TRect& ARect,
                            const TRect& AContentRect, TColor ABrushColor);
  void DrawEditBackground(TcxCanvas* ACanvas, const TRect& ARect, const TRect& AContentRect, bool APaintContent);
  bool IsBackgroundTransparent();
  bool IsCustomBackground();
  bool IsCustomButton(Integer AButtonVisibleIndex = 0);
  bool IsCustomButtonBackground(Integer AButtonVisibleIndex = 0);
  bool IsCustomButtonBorder(Integer AButtonVisibleIndex = 0);
  bool IsCustomDrawButton(Integer AButtonVisibleIndex = 0);
  void PaintEx(TcxCanvas* ACanvas);
  void ResetValidationInfo();
  void SetButtonCount(Integer ACount);
  TPoint SetOrigin(const TPoint& APoint);
  String GetHintText(Integer APart);
  TRect GetHintTextRect(const TPoint& P, Integer APart);
  bool GetHasButtonsStateChanges();
  void CalculateNativeInfo(TdxThemedObjectType& AThemedObjectType, Integer& APart, TRect& ARect);
  TcxDrawBackgroundStyle GetDrawBackgroundStyle();

  TcxCustomEdit* Edit() const { return FEdit; }
  void SetEdit(TcxCustomEdit* Value) { FEdit = Value; }
  const TRect& ErrorBounds() const { return FErrorBounds; }
  const TRect& EditorBounds() const { return FEditorBounds; }
  TcxEditValidateInfo* ErrorData() const { return FErrorData; }
  bool NeedShowErrorIcon() const { return FNeedShowErrorIcon; }
  Integer ButtonCount() const { return Integer(ButtonsInfo.size()); }

  TcxEditCanStartButtonFadingEvent OnCanStartButtonFading;
  TcxEditDrawBackgroundEvent OnDrawBackground;
  TcxEditDrawButtonEvent OnDrawButton;
  TcxEditDrawButtonBackgroundEvent OnDrawButtonBackground;
  TcxEditDrawButtonBorderEvent OnDrawButtonBorder;
  TcxEditGetButtonContentColorEvent OnGetButtonContentColor;
  TcxEditGetButtonStateEvent OnGetButtonState;
  TcxEditPaintEvent OnPaint;
  TcxEditPrepareButtonFadingImageEvent OnPrepareButtonFadingImage;

 protected:
  friend class TcxCustomEditViewData;
  TcxCustomEdit* FEdit = nullptr;
  TcxEditViewInfoStates FState;
  TRect FErrorBounds;
  TRect FEditorBounds;
  TcxEditValidateInfo* FErrorData = nullptr;
  bool FNeedShowErrorIcon = false;

 public:
  TRect BorderExtent;
  TcxEditBorderStyle BorderStyle = ebsNone;  // the edit border style (the container's is inherited)
  std::vector<TcxEditButtonViewInfo*> ButtonsInfo;
  Integer Data = 0;
  TcxCustomEditProperties* EditProperties = nullptr;
  bool Enabled = true;
  bool Focused = false;
  TFont* Font = nullptr;
  bool HasBackground = false;
  bool HasContentOffsets = false;
  bool HasInnerEdit = false;
  bool HasTextButtons = false;
  Integer HitTestInfo = 0;
  TRect InnerEditRect;
  bool IsButtonReallyPressed = false;
  bool IsContainerInnerControl = false;
  bool IsDBEditPaintCopyDrawing = false;
  bool IsDesigning = false;
  bool IsInplace = false;
  bool IsSelected = false;
  Integer LastPressedButton = -1;
  Integer LastSelectedButton = -1;
  Integer Left = 0;
  Integer Top = 0;
  TcxEditPaintOptions PaintOptions;
  TcxEditPopupBorderStyle PopupBorderStyle = epbsDefault;
  Integer PressedButton = -1;
  Integer SelectedButton = -1;
  TRect ShadowRect;
  TColor TextColor = clDefault;
  bool Transparent = false;
  HWND WindowHandle = nullptr;
};

// ---------------------------------------------------------------------------
// View data: the layout calculator.

class IcxCustomInnerEdit;

class TcxCustomEditViewData : public TPersistent {
  NV_CLASS(TcxCustomEditViewData, TPersistent)
 public:
  struct TMeta : inherited::TMeta {
    using inherited::TMeta::TMeta;
    // Visual styles are used for the edit class with this look and feel.
    virtual bool IsNativeStyle(TcxLookAndFeel* ALookAndFeel) const;
  };

  // Virtual operations, in slot order.
  virtual void CalculateButtonNativeInfo(TcxEditButtonViewInfo* AButtonViewInfo);
  virtual void CalculateButtonNativePartInfo(HTHEME ATheme, TcxEditButtonViewInfo* AButtonViewInfo);
  virtual HTHEME GetButtonNativeTheme(TcxEditButtonViewInfo* AButtonViewInfo);
  virtual TcxEditPaintOptions CalculatePaintOptions();
  virtual bool CanPressButton(TcxCustomEditViewInfo*, Integer) { return true; }
  virtual TcxContainerState GetContainerState(const TRect& ABounds, const TPoint& P, TcxMouseButton Button,
                                              TShiftState Shift, bool AIsMouseEvent);
  virtual TRect GetEditContentDefaultOffsets();
  virtual Integer GetEditNativeState(TcxCustomEditViewInfo* AViewInfo);
  virtual void InitCacheData();
  virtual void InitEditContentParams(TcxEditContentParams& AParams);
  virtual void Initialize();
  virtual String InternalEditValueToDisplayText(const Variant&) { return String(); }
  virtual TSize InternalGetEditConstantPartSize(TcxCanvas* ACanvas, bool AIsInplace,
                                                const TcxEditSizeProperties& AEditSizeProperties,
                                                TSize& MinContentSize, TcxCustomEditViewInfo* AViewInfo);
  virtual TSize InternalGetEditContentSize(TcxCanvas*, const Variant&, const TcxEditSizeProperties&) {
    return TSize{0, 0};
  }
  virtual bool IsButtonPressed(TcxCustomEditViewInfo*, Integer) { return false; }
  virtual void Create(TcxCustomEditProperties* AProperties, TcxCustomEditStyle* AStyle, bool AIsInplace);
  virtual void Calculate(TcxCanvas* ACanvas, const TRect& ABounds, const TPoint& P, TcxMouseButton Button,
                         TShiftState Shift, TcxCustomEditViewInfo* AViewInfo, bool AIsMouseEvent);
  virtual void CalculateButtonBounds(TcxCanvas* ACanvas, TcxCustomEditViewInfo* AViewInfo,
                                     Integer AButtonVisibleIndex, TRect& ButtonsRect);
  virtual void CalculateButtonsViewInfo(TcxCanvas* ACanvas, const TRect& ABounds, const TPoint& P,
                                        TcxMouseButton Button, TShiftState Shift, TcxCustomEditViewInfo* AViewInfo,
                                        bool AIsMouseEvent);
  virtual void CalculateButtonViewInfo(TcxCanvas* ACanvas, TcxCustomEditViewInfo* AViewInfo,
                                       Integer AButtonVisibleIndex, TRect& ButtonsRect);
  virtual void DoCalculateButtonViewInfos(TcxCanvas* ACanvas, TRect& AButtonsRect, TcxCustomEditViewInfo* AViewInfo);
  virtual void CheckButtonsOnly(TcxCustomEditViewInfo* AViewInfo, Integer APrevButtonsWidth, Integer AButtonsWidth);
  virtual void CheckStartButtonsFading(TcxCustomEditViewInfo* AViewInfo);
  virtual void EditValueToDrawValue(const Variant&, TcxCustomEditViewInfo*) {}
  virtual void InitializeButtonInfo(TcxCustomEditViewInfo* AViewInfo, Integer AButtonVisibleIndex);
  virtual TColor GetBorderColor();
  virtual TColor GetBorderColorByPainter(bool AIsHighlight);
  virtual TRect GetBorderExtent();
  virtual TRect GetBorderExtentByEdges(Integer ABorderWidth);
  virtual TRect GetBorderExtentByPainter();
  virtual TcxEditBorderStyle GetBorderStyle();
  virtual TRect GetButtonsExtent(TcxCanvas* ACanvas);
  virtual TRect GetClientExtent(TcxCanvas* ACanvas, TcxCustomEditViewInfo* AViewInfo);
  virtual TSize GetEditConstantPartSize(TcxCanvas* ACanvas, const TcxEditSizeProperties& AEditSizeProperties,
                                        TSize& MinContentSize, TcxCustomEditViewInfo* AViewInfo = nullptr);
  virtual TSize GetEditContentSize(TcxCanvas* ACanvas, const Variant& AEditValue,
                                   const TcxEditSizeProperties& AEditSizeProperties);
  virtual TSize GetEditingContentSize(TcxCanvas* ACanvas, const Variant& AEditValue,
                                      const TcxEditSizeProperties& AEditSizeProperties) {
    return GetEditContentSize(ACanvas, AEditValue, AEditSizeProperties);
  }
  virtual TSize GetEditContentSizeCorrection();
  virtual bool HasShadow();
  virtual bool IgnoreButtonWhileStretching(Integer) { return false; }
  virtual bool IsButtonLeftAligned(TcxCustomEditViewInfo* AViewInfo, Integer AButtonVisibleIndex);

  // Non-virtual operations.
  // The container state, the hot state, the active style and the border
  // style of AViewInfo for the point and mouse state.
  void CalculateContainerState(const TRect& ABounds, const TPoint& P, TcxMouseButton Button, TShiftState Shift,
                               TcxCustomEditViewInfo* AViewInfo, bool AIsMouseEvent);
  void CalculateEx(TcxCanvas* ACanvas, const TRect& ABounds, const TPoint& P, TcxMouseButton Button,
                   TShiftState Shift, TcxCustomEditViewInfo* AViewInfo, bool AIsMouseEvent);
  void CalculateViewInfo(TcxCustomEditViewInfo* AViewInfo, bool AIsMouseEvent);
  void CheckSizeConstraints(TSize& ASize);
  String EditValueToDisplayText(const Variant& AEditValue);
  TSize GetEditSize(TcxCanvas* ACanvas, const Variant& AEditValue, const TcxEditSizeProperties& AEditSizeProperties,
                    TcxCustomEditViewInfo* AViewInfo = nullptr);
  TSize GetEditingSize(TcxCanvas* ACanvas, const Variant& AEditValue,
                       const TcxEditSizeProperties& AEditSizeProperties, TcxCustomEditViewInfo* AViewInfo = nullptr);
  TcxEditButtonStyle GetButtonsStyle();
  void GetColorSettings(TcxCustomEditViewInfo* AViewInfo, TColor& ABackgroundColor, TColor& ATextColor);
  Integer GetCaptureButtonVisibleIndex();
  bool InternalFocused();
  TcxCustomEditStyle* Style() const { return FStyle; }
  void SetStyle(TcxCustomEditStyle* Value) { FStyle = Value; }
  TcxCustomEdit* Edit() const { return FEdit; }
  void SetEdit(TcxCustomEdit* Value) { FEdit = Value; }
  TcxCustomEditProperties* Properties() const { return FProperties; }
  bool IsInplace() const { return FIsInplace; }

 protected:
  TSize InternalGetEditSize(TcxCanvas* ACanvas, const Variant& AEditValue,
                            const TcxEditSizeProperties& AEditSizeProperties, TcxCustomEditViewInfo* AViewInfo,
                            bool AIsEditing);

 public:
  TObject* FData = nullptr;

 protected:
  bool FIsInplace = false;
  Integer FLeftSideLeftmostButtonIndex = -1;
  Integer FLeftSideRightmostButtonIndex = -1;
  Integer FRightSideLeftmostButtonIndex = -1;
  Integer FRightSideRightmostButtonIndex = -1;

 public:
  TcxEditGetDefaultButtonWidthEvent OnGetDefaultButtonWidth;
  TcxEditViewDataGetDisplayTextEvent OnGetDisplayText;

 protected:
  TcxCustomEdit* FEdit = nullptr;
  TcxCustomEditProperties* FProperties = nullptr;
  TcxCustomEditStyle* FStyle = nullptr;

 public:
  bool ButtonsOnlyStyle = false;
  Integer ButtonVisibleCount = 0;
  TcxContainerState ContainerState;
  TRect ContentOffset;
  TcxEditContentParams EditContentParams;
  bool Enabled = true;
  bool Focused = false;
  TAlignment HorzAlignment = taLeftJustify;
  IcxControlScrollBar* HScrollBar = nullptr;
  IcxCustomInnerEdit* InnerEdit = nullptr;
  TcxInplaceEditParams InplaceEditParams;
  bool IsDesigning = false;
  bool IsSelected = false;
  bool IsValueSource = false;
  Integer MaxLineCount = 0;
  bool NativeStyle = false;
  TcxEditPaintOptions PaintOptions;
  bool PreviewMode = false;
  bool Selected = false;
  Integer SelStart = 0;
  Integer SelLength = 0;
  TColor SelTextColor = clDefault;
  TColor SelBackgroundColor = clDefault;
  bool SupportsTouchMode = false;
  TcxEditVertAlignment VertAlignment = taTopJustify;
  IcxControlScrollBar* VScrollBar = nullptr;
  HWND WindowHandle = nullptr;
};

// ---------------------------------------------------------------------------
// The inner edit: an optional windowed control inside the editor.

class IcxCustomInnerEdit : public virtual IInterface {
 public:
  virtual bool CallDefWndProc(TMessage& AMsg) = 0;
  virtual bool CanProcessClipboardMessages() = 0;
  virtual TcxCustomEditContainer* GetEditValue() = 0;
  virtual TWinControl* GetControl() = 0;
  virtual TNotifyEvent GetOnChange() = 0;
  virtual bool GetReadOnly() = 0;
  virtual void LockBounds(bool ALock) = 0;
  virtual void SafelySetFocus() = 0;
  virtual void SetOnChange(const TNotifyEvent& Value) = 0;
  virtual void SetReadOnly(bool Value) = 0;
};

// An inner control that hands out another object as the inner edit.
class IcxInnerEditHelper : public virtual IInterface {
 public:
  virtual IcxCustomInnerEdit* GetHelper() = 0;
};

// ---------------------------------------------------------------------------
// The editor.

// Holds back OnChange and OnEditValueChanged while locked.
class TcxEditChangeEventsCatcher : public TObject {
  NV_CLASS(TcxEditChangeEventsCatcher, TObject)
 public:
  virtual void Create(TcxCustomEdit* AEdit);
  // Unlocking to 0 with AInvokeChangedOnUnlock fires what was held back,
  // OnChange first, unless the editor is loading or being destroyed.
  void Lock(bool ALock, bool AInvokeChangedOnUnlock = true);
  bool IsLocked() const { return FLockCount > 0; }
  bool OnChangeEvent() const { return FOnChangeEvent; }
  void SetOnChangeEvent(bool Value) { FOnChangeEvent = Value; }
  bool OnEditValueChangedEvent() const { return FOnEditValueChangedEvent; }
  void SetOnEditValueChangedEvent(bool Value) { FOnEditValueChangedEvent = Value; }

 private:
  TcxCustomEdit* FEdit = nullptr;
  Integer FLockCount = 0;
  bool FOnChangeEvent = false;
  bool FOnEditValueChangedEvent = false;
};

// The container is the mouse-tracking caller; it answers the point and
// capture questions of the richer callers itself.
// The mouse tracking asks it whether the cursor is still inside (client
// coordinates) and keeps tracking while it holds the capture, so hot
// tracking lasts while a button is held over the editor.
class TcxCustomEditContainer : public TcxContainer,
                               public IcxTransparentControl,
                               public IcxMouseTrackingCaller3 {
  NV_CLASS(TcxCustomEditContainer, TcxContainer)
  NV_MESSAGES(TcxCustomEditContainer)
 public:
  bool IsCaptureMouse() override;
  bool PtInCaller(const TPoint& P) override;
  // An editor shows its parent only where it is transparent.
  bool IsTransparentRegionsPresent() override { return false; }

  void MouseEnter(TControl* AControl) override;
  void MouseLeave(TControl* AControl) override;

 protected:
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void CMMouseLeave(TMessage& Message);
};

class TcxCustomEdit : public TcxCustomEditContainer,
                      public IdxTouchModeSupport,
                      public IcxEditOwner,
                      public IdxFadingObject,
                      public IdxSpellCheckerControl,
                      public IdxSkinSupport,
                      public IcxEditRepositoryItemListener {
  NV_CLASS(TcxCustomEdit, TcxCustomEditContainer)
  NV_MESSAGES(TcxCustomEdit)
 public:
  struct TMeta : inherited::TMeta {
    using inherited::TMeta::TMeta;
    virtual TcxCustomEditPropertiesClass GetPropertiesClass() const;
  };

  void Create(TComponent* AOwner) override;
  // The in-place flag first, then Create(AOwner).
  virtual void Create(TComponent* AOwner, bool AIsInplace);
  void Destroy() override;

  // IdxTouchModeSupport
  void EnableTouchModeSupport() override { FSupportsTouchMode = true; }
  void DisableTouchModeSupport() override { FSupportsTouchMode = false; }
  // IcxEditOwner
  TcxCustomEditViewData* GetViewData(bool& AIsViewDataCreated) override;
  void Invalidate(const TRect& R, bool AEraseBackground) override { InvalidateRect(R, AEraseBackground); }
  void Invalidate() override { inherited::Invalidate(); }
  // IdxFadingObject
  bool CanFade() override { return FadingCanFadeBackground(); }
  void DrawFadeImage() override { FadingInvalidateBackground(); }
  void GetFadingImages(TcxBitmap*& AFadeOutImage, TcxBitmap*& AFadeInImage) override;
  // IcxEditRepositoryItemListener
  void ItemRemoved(TcxEditRepositoryItem* Sender) override;
  void PropertiesChanged(TcxEditRepositoryItem* Sender) override;
  using TcxCustomEditContainer::MouseEnter;
  using TcxCustomEditContainer::MouseLeave;

  // Public operations.
  bool ValidateEdit(bool ARaiseExceptionOnError);
  bool ValidateEdit();
  void PostEditValue();
  void Reset();
  void LockChangeEvents(bool ALock, bool AInvokeChangedOnUnlock = true);
  void LockClick(bool ALock);
  void LockEditValueChanging(bool ALock);
  bool AreChangeEventsLocked() const { return FChangeEventsCatcher->IsLocked(); }
  bool CanPostEditValue();
  bool DoEditing();
  void SetValidatableEditValue(const Variant& AEditValue);
  void DoClick();
  void DoClosePopup(TcxEditCloseUpReason AReason);
  bool InternalFocused();
  bool HasInnerEdit() const { return FInnerEdit != nullptr; }
  Integer ButtonVisibleIndexAt(const TPoint& P);
  Integer GetDefaultButtonVisibleIndex();
  bool IsDefaultButtonKey(TShortCut AShortCut);
  bool IsSpecialKey(Word Key, TShiftState Shift);
  bool CheckButtonShortCuts(Char AKey);
  String GetHintText(Integer APart);
  bool IsEditValidated() const { return FIsEditValidated; }
  void SetIsEditValidated(bool Value) { FIsEditValidated = Value; }
  bool IsPosting() const { return FIsPosting; }
  bool IsUserAction() const { return FIsUserAction; }
  bool IsHiding() const { return FIsHiding; }
  bool IsEditValidating() const { return FIsEditValidating; }
  bool ValidationError() const { return FValidationError; }
  const String& ValidationErrorText() const { return FValidationErrorText; }

  // Properties.
  Variant EditValue() { return GetEditValue(); }
  void SetEditValueProp(const Variant& Value) { SetEditValue(Value); }
  Variant EditingValue() { return GetEditingValue(); }
  TcxCustomEditProperties* ActiveProperties();
  TcxCustomEditProperties* Properties() const { return FProperties; }
  void SetProperties(TcxCustomEditProperties* Value) { FProperties->Assign(Value); }
  TcxEditRepositoryItem* RepositoryItem() const { return FRepositoryItem; }
  void SetRepositoryItem(TcxEditRepositoryItem* Value);
  TcxEditDataBinding* DataBinding() const { return FDataBinding; }
  TcxCustomEditStyle* Style() const { return static_cast<TcxCustomEditStyle*>(GetInternalStyle(csNormal)); }
  void SetStyle(TcxCustomEditStyle* Value) { SetInternalStyle(csNormal, Value); }
  TcxCustomEditStyle* StyleDisabled() const { return static_cast<TcxCustomEditStyle*>(GetInternalStyle(csDisabled)); }
  void SetStyleDisabled(TcxCustomEditStyle* Value) { SetInternalStyle(csDisabled, Value); }
  TcxCustomEditStyle* StyleFocused() const { return static_cast<TcxCustomEditStyle*>(GetInternalStyle(csActive)); }
  void SetStyleFocused(TcxCustomEditStyle* Value) { SetInternalStyle(csActive, Value); }
  TcxCustomEditStyle* StyleHot() const { return static_cast<TcxCustomEditStyle*>(GetInternalStyle(csHotTrack)); }
  void SetStyleHot(TcxCustomEditStyle* Value) { SetInternalStyle(csHotTrack, Value); }
  TcxCustomEditStyle* ActiveStyle() { return static_cast<TcxCustomEditStyle*>(GetActiveStyle()); }
  bool EditModified() const { return FModified; }
  void SetModified(bool Value);
  void SetEditModified(bool Value) { SetModified(Value); }
  bool ModifiedAfterEnter() const { return FModifiedAfterEnter; }
  void SetModifiedAfterEnter(bool Value);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value) { SetEditAutoSize(Value); }
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  TcxCustomEditViewInfo* ViewInfo() const { return static_cast<TcxCustomEditViewInfo*>(FViewInfo); }
  TcxInplaceEditParams InplaceParams;
  TcxEditContentParams ContentParams;
  TcxCustomEditData* EditData() const { return FEditData; }
  IcxCustomInnerEdit* InnerEdit() const { return FInnerEdit; }
  Integer AnchorX() const { return FAnchorX; }
  Integer AnchorY() const { return FAnchorY; }
  Integer CaptureButtonVisibleIndex() const { return FCaptureButtonVisibleIndex; }
  TcxTimer* DblClickTimer() const { return FDblClickTimer; }
  Integer PrevModifiedCount() const { return Integer(FPrevModifiedList.size()); }
  Integer EditValueChangingLockCount() const { return FEditValueChangingLockCount; }
  Integer ClickLockCount() const { return FClickLockCount; }
  bool IsInplaceEditor() const { return FIsInplace; }

  TKeyEvent OnAfterKeyDown;
  TcxEditEditingEvent OnEditing;
  TNotifyEvent OnPostEditValue;
  TNotifyEvent PropertiesEvents;

  static void Published(TPropertyTable& P);

  // Inherited virtual operations the editor overrides.
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void SetName(const String& NewName) override;
  bool CanResize(Integer& NewWidth, Integer& NewHeight) override;
  void RequestAlign() override;
  void SetParent(TWinControl* AParent) override;
  void InitiateAction() override;
  bool IsDoubleBufferedNeeded() override;
  bool CanFocusOnClick() override;
  bool IsTransparentBackground() override;
  bool CanContainerHandleTabs() override { return false; }
  bool DoInnerControlDefaultHandler(TMessage& Message) override;
  void DoProcessEventsOnViewInfoChanging() override;
  // The shown hint follows the part under the mouse.
  void UpdateStatusHint(const TPoint& P) override;
  bool DoRefreshContainer(const TPoint& P, TcxMouseButton Button, TShiftState Shift, bool AIsMouseEvent) override;
  TRect GetBorderExtent() override;
  TcxEditStateColorKind GetEditStateColorKind() override;
  TcxContainerStyleClass GetStyleClass() override;
  TcxContainerViewInfoClass GetViewInfoClass() override;
  TRect GetWindowRegionAddon() override;
  TcxContainerStyleValues InternalGetNotPublishedStyleValues() override;
  bool IsNativeStyle() override;
  void DoSetSize() override;
  void SafeSelectionFocusInnerControl() override;
  bool InnerControlMenuHandler(TMessage& Message) override;
  bool IsInplace() override { return FIsInplace; }
  void GetTabOrderList(std::vector<TWinControl*>& List) override;
  void FocusChanged() override;
  void ChangeScale(Integer M, Integer D) override;
  bool ExecuteAction(TBasicAction* Action) override;
  bool UpdateAction(TBasicAction* Action) override;
  using TcxContainer::CalculateViewInfo;

  // New virtual operations, in slot order.
  virtual void AcceleratorClick() {}
  virtual void AdjustInnerEditPosition();
  virtual void AfterPosting() { FIsPosting = false; }
  virtual void BeforePosting() { FIsPosting = true; }
  virtual void CalculateViewInfo(TcxCustomEditViewInfo* AViewInfo, const TPoint& P, TcxMouseButton Button,
                                 TShiftState Shift, bool AIsMouseEvent);
  virtual void CalculateAnchors();
  virtual void ChangeHandler(TObject* Sender);
  virtual void CreateInnerEdit();
  virtual TcxCustomEditViewData* CreateViewData();
  virtual void DefaultButtonClick();
  virtual void DoAutoSizeChanged() {}
  virtual void DoButtonClick(Integer AButtonVisibleIndex);
  virtual void DoButtonDown(Integer) {}
  virtual void DoButtonUp(Integer) {}
  virtual void DoChange();
  virtual void DoEditValueChanged();
  virtual void DoEditKeyDown(Word& Key, TShiftState Shift);
  virtual void DoEditKeyPress(Char& Key) { ValidateKeyPress(Key); }
  virtual void DoEditKeyUp(Word&, TShiftState) {}
  virtual void DoEditProcessTab(TShiftState) {}
  virtual void DoFocusChanged();
  virtual void DoOnChange();
  virtual void DoOnEditValueChanged();
  virtual void DoSetFocusWhenActivate();
  virtual void DoShowEdit();
  virtual void EditingChanged() { UpdateInnerEditReadOnly(); }
  virtual Variant GetClearValue() { return Null(); }
  virtual TcxEditDataBindingClass GetDataBindingClass() { return ClassOf<TcxEditDataBinding>(); }
  virtual String GetDisplayValue() { return String(); }
  virtual TcxCustomEditDataClass GetEditDataClass() { return nullptr; }
  virtual Variant GetEditingValue();
  virtual Variant GetEditValue() { return FEditValue; }
  virtual TClassRef<TWinControl> GetInnerEditClass() { return nullptr; }
  virtual void PopulateSizeProperties(TcxEditSizeProperties& AEditSizeProperties);
  virtual void Initialize();
  virtual void InitializeEditData() {}
  virtual void InitializeInnerEdit();
  virtual void InitializeViewData(TcxCustomEditViewData* AViewData);
  virtual void PrepareEditForInplaceActivation() {}
  virtual bool InternalDoEditing() { return true; }
  virtual Variant InternalGetEditingValue() { return EditValue(); }
  virtual void InternalSetDisplayValue(const Variant&) {}
  virtual void InternalSetEditValue(const Variant& Value, bool AValidateEditValue);
  virtual void InternalStoreEditValue(const Variant& Value) { FEditValue = Value; }
  virtual bool CanAutoSize() { return !FIsInplace && FAutoSize; }
  virtual bool CanAutoHeight() { return false; }
  virtual bool CanAutoWidth();
  virtual bool CanKeyDownModifyEdit(Word, TShiftState) { return false; }
  virtual bool CanKeyPressModifyEdit(Char) { return false; }
  virtual bool CanModify();
  virtual bool IsActiveControl();
  virtual bool IsButtonDC(HDC) { return false; }
  virtual bool IsClickEnabledDuringLoading() { return false; }
  virtual bool IsEditorKey(Word Key, TShiftState Shift) { return IsDefaultButtonKey(ShortCut(Key, Shift)); }
  virtual bool IsEditValueStored() { return !VarIsNull(FEditValue); }
  virtual bool IsNativeBackground() { return false; }
  virtual bool IsTransparent() { return !FIsInplace && FTransparent; }
  bool IsTransparentRegionsPresent() override { return IsTransparent(); }
  virtual bool IsValidChar(Char AChar);
  virtual bool NeedsInvokeAfterKeyDown(Word, TShiftState) { return false; }
  virtual bool UseAnchors() { return UseAnchorX() || UseAnchorY(); }
  virtual bool UseAnchorX() { return false; }
  virtual bool UseAnchorY() { return false; }
  virtual bool CanShowValidationErrorOnPostEditValue() { return !FIsInplace; }
  virtual void DoValidateDisplayValue(Variant& ADisplayValue, TCaption& AErrorText, bool& AError);
  virtual void InternalValidateDisplayValue(const Variant& ADisplayValue);
  virtual void HandleValidationError(const String& AErrorText, TcxEditValidationOptions AValidationOptions,
                                     bool ACanAbortExecution);
  virtual void PaintCopyDraw();
  virtual void PrepareDisplayValue(const Variant& AEditValue, Variant& DisplayValue, bool AEditFocused);
  virtual void PropertiesChanged(TObject* Sender);
  virtual bool RealReadOnly();
  virtual void RepositoryItemAssigned() {}
  virtual void RepositoryItemAssigning() {}
  virtual void ResetEditValue();
  virtual bool SendActivationKey(Char) { return true; }
  virtual void SetDisplayText(const String&) {}
  virtual void SetEditAutoSize(bool Value);
  virtual void SetEditValue(const Variant& Value);
  virtual void SetInternalEditValue(const Variant& Value);
  virtual void SetInternalDisplayValue(const Variant&) {}
  virtual void SynchronizeDisplayValue() {}
  virtual void SynchronizeEditValue() {}
  virtual bool TabsNeeded() { return FIsInplace; }
  virtual bool UpdateContentOnFocusChanging() { return true; }
  virtual void UpdateDrawValue() {}
  virtual bool ValidateKeyDown(Word& Key, TShiftState Shift);
  virtual bool ValidateKeyPress(Char& Key);
  virtual bool WantNavigationKeys() { return false; }
  virtual void LockedInnerEditWindowProc(TMessage& Message);
  virtual void LockInnerEditRepainting();
  virtual void UnlockInnerEditRepainting();
  // IdxSpellCheckerControl
  bool SupportsSpelling() override { return false; }
  void SpellCheckerSetIsBarControl(bool Value) override { FIsBarControl = Value; }
  void SpellCheckerSetSelText(const String&, bool) override {}
  void SpellCheckerSetValue(const Variant& Value) override { InternalSetEditValue(Value, false); }
  virtual bool FadingCanFadeBackground();
  virtual void FadingGetBackgroundImages(TcxBitmap*& AFadeOutImage, TcxBitmap*& AFadeInImage);
  virtual void CopyToClipboard() {}
  virtual void CutToClipboard() {}
  virtual void PasteFromClipboard() {}
  virtual void Activate(TcxCustomEditData*& AEditData, bool ANeedSetFocus = true);
  virtual void ActivateByKey(Char Key, TcxCustomEditData*& AEditData);
  virtual void ActivateByMouse(TShiftState Shift, Integer X, Integer Y, TcxCustomEditData*& AEditData);
  virtual void Clear() { SetEditValue(GetClearValue()); }
  virtual bool Deactivate();
  virtual bool IsChildWindow(HWND AWnd);
  virtual bool IsEditClass() { return false; }
  virtual bool IsRepositoryItemAcceptable(TcxEditRepositoryItem* ARepositoryItem);
  virtual void PrepareEditValue(const Variant&, Variant&, bool) {}
  virtual void SelectAll() {}
  virtual Integer GetTextBaseLine() { return 0; }
  virtual bool HasTextBaseLine() { return false; }
  // Not listed in the base table; later editors use them.
  virtual void DoAfterKeyDown(Word& Key, TShiftState Shift);
  virtual void DoClearEditData(TcxCustomEditData* AEditData);

  // Validation and posting.
  bool InternalValidateEdit(bool AForce = false);
  bool InternalValidateEdit(TcxEditValidationOptions AValidationOptions, bool AForce);
  void InternalPostEditValue(bool AValidateEdit = false);
  void InternalPostValue();
  void DoOnValidate(Variant& ADisplayValue, TCaption& AErrorText, bool& AError);
  // Modified-state stack.
  void SaveModified();
  void RestoreModified();
  // Focus exit: validation, post and display refresh.
  void DoHideEdit(bool AExit);
  void SetPrevEditValue(const Variant& Value) { FPrevEditValue = Value; }
  bool IsDBEdit();
  // Painted as a copy of a data-bound editor whose stored value shows
  // differently from its edit value.
  bool IsDBEditPaintCopyDrawing();
  void UpdateInnerEditReadOnly();
  bool PropertiesChangeLocked();
  bool IsAutoWidth();
  bool IsAutoHeight();
  // The height once the window has sized an auto-sizing editor: the window
  // is made first where it can be.
  Integer GetHeight();
  Integer Height() const { return const_cast<TcxCustomEdit*>(this)->GetHeight(); }
  void CheckHandle();
  void InternalCanResize(Integer& NewWidth, Integer& NewHeight);
  bool HandleMouseWheel(TShiftState Shift);
  void CalculateViewInfo(bool AIsMouseEvent);
  void FadingInvalidateBackground();

 protected:
  void DefineProperties(TFiler* Filer) override;
  void ReadState(TReader* Reader) override;
  void CreateHandle() override;
  void Paint() override;
  void Click() override;
  void DblClick() override;
  void DoEnter() override;
  void DoExit() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(Char& Key) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;

  void WMCopy(TMessage& Message);
  void WMCut(TMessage& Message);
  void WMPaste(TMessage& Message);
  void CMHintShow(TMessage& Message);
  void CMDialogChar(TMessage& Message);
  void CMEnter(TMessage& Message);
  void CMShowingChanged(TMessage& Message);
  void DXMUpdateEditValue(TMessage& Message);

  void HandlePasteMessage();
  void DblClickTimerHandler(TObject* Sender);

  // Fields, in their declared order.
  Integer FAnchorX = cxMaxInt;
  Integer FAnchorY = cxMaxInt;
  TScalingFlags FAnchorScalingFlags;
  bool FAutoSize = false;
  Integer FCaptureButtonVisibleIndex = -1;
  TcxEditChangeEventsCatcher* FChangeEventsCatcher = nullptr;
  Integer FClickLockCount = 0;
  TcxTimer* FDblClickTimer = nullptr;
  TcxCustomEditData* FEditData = nullptr;
  bool FEditModeSetting = false;
  bool FFocused = false;
  bool FHandleAllocating = false;
  IcxCustomInnerEdit* FInnerEdit = nullptr;
  bool FIsBarControl = false;
  bool FIsContentParamsInitialized = false;
  bool FIsKeyPressHandled = false;
  bool FIsFirstSetSize = false;
  bool FIsHiding = false;
  bool FIsInplace = false;
  bool FIsJustCreated = false;
  bool FIsPosting = false;
  bool FIsUserAction = false;
  bool FModified = false;
  bool FModifiedAfterEnter = false;
  bool FNeedFocusOnClick = false;
  std::vector<TcxEditModifiedState> FPrevModifiedList;
  TcxEditRepositoryItem* FRepositoryItem = nullptr;
  bool FSupportsTouchMode = false;
  bool FTransparent = false;
  bool FUpdate = false;
  TcxWindowProcLinkedObject* FWindowProcObject = nullptr;
  bool FIsEditValidated = false;
  bool FIsEditValidating = false;
  Cardinal FLockValidate = 0;
  bool FValidateErrorProcessing = false;
  bool FValidationError = false;
  String FValidationErrorText;
  Variant FPrevEditValue;
  bool FPrevValidationError = false;
  Integer FEditValueChangingLockCount = 0;
  TcxEditDataBinding* FDataBinding = nullptr;
  Variant FEditValue;
  TcxCustomEditProperties* FProperties = nullptr;

 private:
  // The user-action flag for the scope, restored afterwards.
  struct TUserAction {
    TcxCustomEdit* Edit;
    bool Prev;
    TUserAction(TcxCustomEdit* AEdit, bool AValue) : Edit(AEdit), Prev(AEdit->FIsUserAction) {
      AEdit->FIsUserAction = AValue;
    }
    ~TUserAction() { Edit->FIsUserAction = Prev; }
  };
  friend class TcxEditChangeEventsCatcher;
  bool IsHeightStored();
  bool IsWidthStored();
  void SetEditValueFromForm(const Variant& Value) { SetEditValue(Value); }
  TCustomForm* ParentForm();
  bool HasOwnOrActiveHandler(bool AOnChange);
  void FireChangeEvent(bool AOnChange);
  void ReadAnchorX(TReader* Reader);
  void ReadAnchorY(TReader* Reader);
};
extern const TdxModule cxEditModule;

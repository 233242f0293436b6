// The layout calculator that fills an editor's view info. GUI thread only.
#pragma once

#include "cxEditViewInfo.h"

class IcxCustomInnerEdit;

// Descendants adapt the layout by overriding the virtual operations. The bodies given inline
// describe the plainest editor: no display text, no content size, no value to draw, and buttons
// that may be pressed but are not reported as pressed. The pointers start as null, so code here
// must not assume that an editor is attached.
class TcxCustomEditViewData : public TPersistent {
  NV_CLASS(TcxCustomEditViewData, TPersistent)
 public:
  // Makes IsNativeStyle a virtual of the class reference, so a descendant's answer can be had from
  // its metaclass before an instance of it exists.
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
  // Returns an empty string for each value, so a descendant that shows text has to override it.
  virtual String InternalEditValueToDisplayText(const Variant&) { return String(); }
  // MinContentSize is passed by reference, so an override can change the minimum that the caller
  // goes on with.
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
  // ButtonsRect is passed by reference, here and in CalculateButtonViewInfo, so one call can
  // change the rectangle that the caller uses for the next button.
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
  // Does nothing here. A descendant whose view info holds a value to draw fills it in by
  // overriding this.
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
  // AViewInfo may be null, as callers can leave it out, so an override must test it. C++ takes the
  // default argument from the static type of the call, so an override that declares another
  // default would behave differently through a base pointer.
  virtual TSize GetEditConstantPartSize(TcxCanvas* ACanvas, const TcxEditSizeProperties& AEditSizeProperties,
                                        TSize& MinContentSize, TcxCustomEditViewInfo* AViewInfo = nullptr);
  virtual TSize GetEditContentSize(TcxCanvas* ACanvas, const Variant& AEditValue,
                                   const TcxEditSizeProperties& AEditSizeProperties);
  // By default an editor needs the same room while editing as while displaying, so this forwards
  // to the virtual GetEditContentSize and follows its overrides. Override it when typing needs
  // more space than the finished value.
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
  // Replaces the pointer and nothing else: the former style is not freed and no layout is
  // recalculated, so a view info filled earlier keeps the values it was given.
  void SetStyle(TcxCustomEditStyle* Value) { FStyle = Value; }
  TcxCustomEdit* Edit() const { return FEdit; }
  // Replaces the pointer alone. Passing null detaches the editor, after which Edit() returns null
  // until another one is set.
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
  // The four indices start at -1, since 0 is a valid button position; rule out -1 before indexing
  // with one of them.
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
  // The one flag here that starts as true, so a calculator that nobody has configured describes an
  // enabled, unfocused and unselected editor.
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
  // With the default of 0 the selection is empty, whatever SelStart says.
  Integer SelLength = 0;
  // clDefault is a marker for a colour that nobody has chosen, not one to paint with. It and
  // SelBackgroundColor need replacing by a real colour before they reach a brush or font.
  TColor SelTextColor = clDefault;
  TColor SelBackgroundColor = clDefault;
  bool SupportsTouchMode = false;
  TcxEditVertAlignment VertAlignment = taTopJustify;
  IcxControlScrollBar* VScrollBar = nullptr;
  HWND WindowHandle = nullptr;
};

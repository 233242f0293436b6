// What an editor looks like at one moment: its view info, the validation
// info, the buttons' view infos and their fading. GUI thread only.
#pragma once

#include "cxEditStyles.h"

// Holds the visual state of an editor and its buttons as data, next to the operations that draw
// it, hit-test it and ask for repaints. The edit view info keeps its button records in
// ButtonsInfo, and a record can point back to it through EditViewInfo and carry a fading helper. A
// fade step goes to Invalidate rather than painting by itself. Border routines take rectangles and
// colours by reference, so what they change can feed the background and content routines. Member
// initialisers give the defaults before the virtual Create sets an object up.
class TcxEditValidateInfo : public TObject {
  NV_CLASS(TcxEditValidateInfo, TObject)
 public:
  virtual void Create();
  void Destroy() override;
  // Depends on the type alone: with a text set but the type still eetNone, this returns false.
  bool IsError() const { return FErrorType != eetNone; }
  void Reset();
  TdxSmartImage* ErrorIcon() const { return FErrorIcon; }
  const String& ErrorText() const { return FErrorText; }
  // Leaves type and icon as they are, so a caller reporting an error must call SetErrorType as
  // well.
  void SetErrorText(const String& Value) { FErrorText = Value; }
  TcxEditErrorType ErrorType() const { return FErrorType; }
  // eetError, eetWarning and eetInfo take the module's icon.
  void SetErrorType(TcxEditErrorType Value);

 private:
  // A raw pointer, which C++ destruction does not release; any release has to be done explicitly.
  TdxSmartImage* FErrorIcon = nullptr;
  String FErrorText;
  TcxEditErrorType FErrorType = eetNone;
};

// Held by value in the button view info, so one struct assignment copies the whole look.
// ActionLink is copied as a pointer only, so both copies then refer to the same link.
struct TcxEditButtonViewInfoData {
  TActionLink* ActionLink = nullptr;
  // clDefault is a placeholder rather than a real colour, unlike TextColor, which starts at a
  // system colour.
  TColor BackgroundColor = clDefault;
  String Caption;
  TAlignment ContentAlignment = taCenter;
  bool Default = false;
  bool Gradient = false;
  String Hint;
  // Separate from the field of the same name in the edit view info; setting one does not change
  // the other.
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

// Declared ahead because the button view info and its fading helper hold pointers to each other.
class TcxEditButtonFadingHelper;

class TcxEditButtonViewInfo : public TPersistent {
  NV_CLASS(TcxEditButtonViewInfo, TPersistent)
 public:
  virtual void Create(TcxCustomEditViewInfo* AEditViewInfo);
  void Destroy() override;
  // The parameter is the general base type, so an implementation has to find out what Source
  // really is before reading button fields from it.
  void Assign(TPersistent* Source) override;
  // Virtual operations, in slot order.
  virtual TcxEditButtonFadingHelper* CreateFadingHelper();
  virtual TcxRegion* GetUpdateRegion(TcxEditButtonViewInfo* AViewInfo);
  virtual bool Repaint(TWinControl* AControl, TcxEditButtonViewInfo* AViewInfo, const TPoint& AEditPosition);

  TRect Bounds;
  // -1 marks a button with no position yet, since 0 is already the first valid index. The same
  // holds for ButtonVisibleIndex and ImageIndex.
  Integer ButtonIndex = -1;
  Integer ButtonVisibleIndex = -1;
  TcxEditButtonViewInfoData Data;
  // Back pointer to the view info this button belongs to; null until it is set, so code run before
  // that must not follow it.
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
  // The animation does not draw here: it requests a repaint, and the normal paint path then shows
  // the current fade image. Descendants therefore supply Invalidate, not another drawing routine.
  void DrawFadeImage() override { Invalidate(); }
  // Pure virtual because this base stores no view info; a descendant knows which one it works for.
  virtual TcxCustomEditViewInfo* GetEditViewInfo() = 0;
  virtual void Invalidate() = 0;

 protected:
  IcxEditOwner* EditOwner();
};

class TcxEditButtonFadingHelper : public TcxCustomEditFadingHelper {
  NV_CLASS(TcxEditButtonFadingHelper, TcxCustomEditFadingHelper)
 public:
  bool CanFade() override;
  // Both images are handed back through the reference parameters, so an implementation must set
  // the two pointers.
  void GetFadingImages(TcxBitmap*& AFadeOutImage, TcxBitmap*& AFadeInImage) override;
  TcxCustomEditViewInfo* GetEditViewInfo() override;
  void Invalidate() override;
  // New virtual operations, in slot order.
  virtual void DrawButton(TcxCanvas* ACanvas);
  virtual TRect GetButtonRect();
  // Takes the state as an argument instead of relying on FState, so an image can be requested for
  // a state other than the current one, as a fade between two states needs.
  virtual TcxBitmap32* PrepareFadingImage(TcxEditButtonState AState);
  // Has its own parameter list, so it overrides no parameterless Create; callers must use this
  // form to supply the button.
  virtual void Create(TcxEditButtonViewInfo* AViewInfo);
  virtual void UpdateState();

  TcxEditButtonState State() const { return FState; }
  TcxEditButtonViewInfo* ViewInfo() const { return FViewInfo; }

 private:
  // Readable from outside through State() but without a public setter, so changes have to come
  // from the class's own methods.
  TcxEditButtonState FState = ebsNormal;
  TcxEditButtonViewInfo* FViewInfo = nullptr;
};

// ---------------------------------------------------------------------------
// View info: what an editor looks like at one moment.

class TcxCustomEditViewInfo : public TcxContainerViewInfo {
  NV_CLASS(TcxCustomEditViewInfo, TcxContainerViewInfo)
 public:
  // The cast keeps the numeric value, so the two enumerations must agree on it; reordering either
  // one would silently change the border the container uses.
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
  // Returns a class reference rather than an object, which lets a descendant choose its own button
  // type without replacing the code that creates buttons.
  virtual TcxEditButtonViewInfoClass GetButtonViewInfoClass() { return ClassOf<TcxEditButtonViewInfo>(); }
  virtual void GetColorSettingsByPainter(TColor& ABackgroundColor, TColor& ATextColor);
  // Turns a point into a part number. GetPartRect, GetHintText and GetHintTextRect take such
  // numbers, so a descendant that adds parts must keep its numbering consistent across them.
  virtual Integer GetPart(const TPoint& P);
  virtual TRect GetPartRect(Integer APart);
  virtual bool IsRepaintOnStateChangingNeeded() { return true; }
  virtual void DrawEditButton(TcxCanvas* ACanvas, Integer AButtonVisibleIndex);
  // Virtual so that a descendant can react to the handler changing. OnDrawBackground is also
  // public, and assigning it directly bypasses any such override.
  virtual void SetOnDrawBackground(const TcxEditDrawBackgroundEvent& AValue) { OnDrawBackground = AValue; }
  virtual void StoreLastState();
  // ARect, AContentRect and both colours are in-out: a border style can shrink the rectangles and
  // pick the colours for later steps. The other border routines share this contract, so an
  // override that leaves them untouched passes the caller's values on.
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
  // Receives the content rectangle and colours read-only, so they must be final by now; the border
  // step has to come first.
  virtual void DrawButtonContent(TcxCanvas* ACanvas, TcxEditButtonViewInfo* AViewInfo, const TRect& AContentRect,
                                 TColor APenColor, TColor ABrushColor, bool ANeedOffsetContent);
  virtual bool IsHotTrack();
  // Overriding only one IsHotTrack overload in a descendant hides the other for calls made through
  // that type, unless a using declaration brings it back. Repaint has the same trap.
  virtual bool IsHotTrack(const TPoint& P);
  // The text, the multi-line flag and the text rectangle are results. Default arguments follow the
  // static type of the call, so an override should repeat the same 0 for AMaxLineCount.
  virtual bool NeedShowHint(TcxCanvas* ACanvas, const TPoint& P, const TRect& AVisibleBounds, String& AText,
                            bool& AIsMultiLine, TRect& ATextRect, Integer AMaxLineCount = 0);
  // Does nothing here, so the canvas keeps its font unless a descendant overrides this.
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
  // The default of 0 means the first button, not all of them; pass an index to ask about another.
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
  // Stores the pointer and nothing else: no repaint or recalculation follows.
  void SetEdit(TcxCustomEdit* Value) { FEdit = Value; }
  // Returns a reference to the field, so a caller that needs the old bounds after a recalculation
  // must copy them first.
  const TRect& ErrorBounds() const { return FErrorBounds; }
  const TRect& EditorBounds() const { return FEditorBounds; }
  TcxEditValidateInfo* ErrorData() const { return FErrorData; }
  bool NeedShowErrorIcon() const { return FNeedShowErrorIcon; }
  // Derived from the vector, so no separate counter can drift: three entries give 3, an empty
  // vector 0.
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
  // Lets the view data class fill the protected fields below, while other code only reads them
  // through the accessors above.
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
  // Holds raw pointers: erasing or clearing entries does not free the button view infos.
  std::vector<TcxEditButtonViewInfo*> ButtonsInfo;
  // A plain integer, unrelated to the button view info's Data, which is a whole struct.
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
  // Starts at -1 like PressedButton, so in a new view info the last and current values match and
  // show no change. If PressedButton then becomes 0, the pair is -1 and 0, which differs.
  // LastSelectedButton pairs with SelectedButton in the same way.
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

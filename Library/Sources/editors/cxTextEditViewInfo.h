// The text edit's view data and view info that lay out and paint the text,
// and the drawing routines the text-like view infos share. GUI thread only.
#pragma once

#include "cxTextEditProperties.h"

// One text layout as a value: the rows and their count, the rectangle, the text parameters, and
// the selection range with its colours. PrepareTextRows takes it by non-const reference, and each
// view info carries its own copy in TextOutData.
struct TcxTextOutData {
  bool ForceEndEllipsis = false;
  // Starts false, so a fresh value can be told from one that has been filled in.
  bool Initialized = false;
  Integer RowCount = 0;
  // A start with zero length is an empty selection, which is the state a new value begins in.
  Integer SelStart = 0;
  Integer SelLength = 0;
  TColor SelBackgroundColor = clDefault;
  TColor SelTextColor = clDefault;
  TcxTextParams TextParams{};
  TRect TextRect;
  TcxTextRows TextRows;
};

using TcxTextEditCustomDrawHandler = TEvent<void(TcxCanvas* ACanvas, TRect& ARect)>;

// Carries the text, its rectangle, the flags and the selection as public fields, so the view data
// can set them through the AViewInfo it is handed and the paint routines can read them later
// without going back to the edit value.
class TcxCustomTextEditViewInfo : public TcxCustomEditViewInfo {
  NV_CLASS(TcxCustomTextEditViewInfo, TcxCustomEditViewInfo)
 public:
  void Destroy() override;
  void InternalPaint(TcxCanvas* ACanvas) override;
  void Offset(Integer DX, Integer DY) override;
  TcxEditBackgroundPaintingStyle GetBackgroundPaintingStyle() override;
  // AText, AIsMultiLine and ATextRect are results passed back by reference. The default for
  // AMaxLineCount is taken from the static type at the call, so an override should repeat the same
  // 0.
  bool NeedShowHint(TcxCanvas* ACanvas, const TPoint& P, const TRect& AVisibleBounds, String& AText,
                    bool& AIsMultiLine, TRect& ATextRect, Integer AMaxLineCount = 0) override;

  // New virtual operations, in slot order.
  virtual void DrawText(TcxCanvas* ACanvas);
  virtual Integer GetTextBaseLine();

  bool ComboBoxStyle = false;
  TcxTextEditCustomDrawHandler CustomDrawHandler;
  bool DrawSelectionBar = false;
  Cardinal DrawTextFlags = 0;
  TcxEditEditingStyle EditingStyle = esEdit;
  bool HasPopupWindow = false;
  bool IsEditClass = false;
  bool IsOwnerDrawing = false;
  Integer MaxLineCount = 0;
  // The selection range and colours also exist inside TextOutData; a change made here does not
  // reach that copy by itself.
  Integer SelStart = 0;
  Integer SelLength = 0;
  TColor SelTextColor = clDefault;
  TColor SelBackgroundColor = clDefault;
  String Text;
  TcxTextOutData TextOutData;
  TRect TextRect;
};

class TcxCustomTextEditViewData : public TcxCustomEditViewData {
  NV_CLASS(TcxCustomTextEditViewData, TcxCustomEditViewData)
 public:
  // New virtual operations, in slot order.
  virtual bool GetIsEditClass();
  // Returns the inherited limit as it stands; being virtual, it lets a descendant impose another
  // limit without touching the stored value.
  virtual Integer GetMaxLineCount() { return MaxLineCount; }
  virtual bool IsComboBoxStyle() { return false; }
  virtual void PrepareDrawTextFlags(TcxCanvas* ACanvas, TcxCustomEditViewInfo* AViewInfo);
  // Takes the base view info type, so an override has to cast before it can reach text fields such
  // as Text or SelStart.
  virtual void DisplayValueToDrawValue(const Variant& ADisplayValue, TcxCustomEditViewInfo* AViewInfo);
  virtual Cardinal GetDrawTextFlags();
  virtual TRect GetDrawTextOffset();

  // Overrides.
  void CalculateButtonNativePartInfo(HTHEME ATheme, TcxEditButtonViewInfo* AButtonViewInfo) override;
  void InitCacheData() override;
  String InternalEditValueToDisplayText(const Variant& AEditValue) override;
  TSize InternalGetEditContentSize(TcxCanvas* ACanvas, const Variant& AEditValue,
                                   const TcxEditSizeProperties& AEditSizeProperties) override;
  void Calculate(TcxCanvas* ACanvas, const TRect& ABounds, const TPoint& P, TcxMouseButton Button, TShiftState Shift,
                 TcxCustomEditViewInfo* AViewInfo, bool AIsMouseEvent) override;
  void EditValueToDrawValue(const Variant& AEditValue, TcxCustomEditViewInfo* AViewInfo) override;
  TRect GetClientExtent(TcxCanvas* ACanvas, TcxCustomEditViewInfo* AViewInfo) override;

  // Hides the inherited accessor to give the text edit type. The cast is unchecked, so this view
  // data must be created with properties that descend from TcxCustomTextEditProperties.
  TcxCustomTextEditProperties* Properties() const {
    return static_cast<TcxCustomTextEditProperties*>(inherited::Properties());
  }
  bool IsValueFormatted() const { return FIsValueFormatted; }
  void PrepareSelection(TcxCustomEditViewInfo* AViewInfo);

 private:
  // Private with a read accessor alone, so descendants can test the flag but not set it.
  bool FIsValueFormatted = false;
};

// Drawing and measuring routines the text-like view infos share.
void CalculateTextEditViewInfo(TcxCanvas* ACanvas, TcxCustomTextEditViewData* AViewData,
                               TcxCustomTextEditViewInfo* AViewInfo, bool AIsMouseEvent);
void DrawEditText(TcxCanvas* ACanvas, TcxCustomTextEditViewInfo* AViewInfo);
void DrawTextEdit(TcxCanvas* ACanvas, TcxCustomTextEditViewInfo* AViewInfo);
// Accepts the base view data, so view data outside the text edit branch can be measured as well.
TSize GetTextEditContentSize(TcxCanvas* ACanvas, TcxCustomEditViewData* AViewData, const String& AText,
                             Cardinal ADrawTextFlags, const TcxEditSizeProperties& AEditSizeProperties,
                             Integer ALineCount = 0, bool ACorrectWidth = true);
TRect GetTextEditDrawTextOffset(TcxCustomEditViewData* AViewData);
void PrepareTextRows(TcxCanvas* ACanvas, const String& AText, const TRect& ATextRect, Cardinal ADrawTextFlags,
                     Integer ASelStart, Integer ASelLength, TColor ASelTextColor, TColor ASelBackgroundColor,
                     TcxTextOutData& AData, Integer AMaxLineCount);
// Text, rectangle, flags and selection arrive as arguments beside the view info, so a caller can
// pass values that differ from the fields stored there.
void InternalTextOut(TcxCanvas* ACanvas, TcxCustomTextEditViewInfo* AViewInfo, const String& AText,
                     const TRect& ATextRect, Cardinal ADrawTextFlags, Integer ASelStart, Integer ASelLength,
                     TColor ASelTextColor, TColor ASelBackgroundColor, Integer AMaxLineCount = 0);
// The text flags for auto height: rows wrapped when the text needs more than
// one, from the top when they overflow the text rectangle.
void PrepareTextEditDrawTextFlags(TcxCanvas* ACanvas, TcxCustomTextEditViewData* AViewData,
                                  TcxCustomTextEditViewInfo* AViewInfo);
// Groups the digits of the edit's text, keeping the caret after the same digit.
void SeparateDigitGroups(TcxCustomTextEdit* AEdit);

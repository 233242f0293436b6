// The text edit's view data and view info, and the text drawing routines.
#include "cxTextEditViewInfo.h"
#include "cxTextEdit.h"

#include "Bcd.h"
#include "Clipbrd.h"
#include "cxContainerStyleValues.h"
#include "cxControlsInput.h"
#include "cxControlsHelpers.h"
#include "cxDataStorage.h"
#include "cxDrawTextUtilsWin.h"
#include "cxEditConsts.h"
#include "cxEditPaintUtils.h"
#include "cxEditUtils.h"
#include "cxFormatsWin.h"
#include "cxGeometry.h"
#include "cxGraphics.h"
#include "cxLookAndFeelPaintersUtils.h"
#include "cxVariants.h"

#include <algorithm>

// ---------------------------------------------------------------------------
// View info

void TcxCustomTextEditViewInfo::Destroy() {
  // The rows built by PrepareTextRows hang on this view info's TextOutData, so they are reset
  // here, before the inherited Destroy.
  cxResetTextRows(TextOutData.TextRows);
  inherited::Destroy();
}

void TcxCustomTextEditViewInfo::InternalPaint(TcxCanvas* ACanvas) { DrawTextEdit(ACanvas, this); }

void TcxCustomTextEditViewInfo::Offset(Integer DX, Integer DY) {
  inherited::Offset(DX, DY);
  TextRect = cxRectOffset(TextRect, DX, DY);
  // Rows not laid out yet will be placed from the TextRect moved just above. Finished rows hold
  // absolute origins, so each is shifted along with the rectangle; this saves measuring the text
  // again after a move.
  if (!TextOutData.Initialized) return;
  TextOutData.TextRect = cxRectOffset(TextOutData.TextRect, DX, DY);
  for (Integer I = 0; I < TextOutData.RowCount; ++I) {
    TcxTextRow* R = cxGetTextRow(TextOutData.TextRows, I);
    R->TextOriginX += DX;
    R->TextOriginY += DY;
  }
}

// Depends on ComboBoxStyle and EditingStyle, which the view data fills in during Calculate, so the
// answer is meaningful only after that.
TcxEditBackgroundPaintingStyle TcxCustomTextEditViewInfo::GetBackgroundPaintingStyle() {
  if (!ComboBoxStyle) return bpsSolid;
  return EditingStyle == esFixedList || EditingStyle == esNoEdit ? bpsComboListEdit : bpsComboEdit;
}

namespace {
// The text does not fit the area when laid out without its vertical
// alignment, wrapped as the flags say and limited to AMaxLineCount rows.
bool IsTextNotFullyVisible(TcxCanvas* ACanvas, TcxCustomTextEditViewInfo* AViewInfo, const TRect& AArea,
                           Integer AMaxLineCount) {
  TRect R = AArea;
  if (AMaxLineCount > 0) {
    const Integer H = cxTextHeight(AViewInfo->Font) * AMaxLineCount;
    // A row limit can lower the allowed height but not raise it: with a text height of 16 and a
    // limit of 2, an area 50 high counts as 32, while one 20 high stays 20.
    R.Bottom = std::min(R.Bottom, R.Top + H);
  }
  // Keeps the width of the area, at which the text wraps, but gives ample height, so the measured
  // height can come out larger than the area and be compared with it below.
  TRect Calc{R.Left, R.Top, R.Right, R.Top + 32000};
  const Cardinal Flags =
      (AViewInfo->DrawTextFlags & ~(CXTO_VERT_ALIGN_MASK | CXTO_SINGLELINE | CXTO_END_ELLIPSIS)) | CXTO_CALCRECT;
  ACanvas->Font()->Assign(AViewInfo->Font);
  cxTextOut(ACanvas->Handle(), AViewInfo->Text, Calc, Flags, AViewInfo->Font, AMaxLineCount);
  return cxRectWidth(Calc) > cxRectWidth(R) || cxRectHeight(Calc) > cxRectHeight(R);
}
}  // namespace

// The edit's own text is tested first. The inherited check gets its turn only when that fails, and
// since it receives the same output parameters, its success is returned at once without
// overwriting them.
bool TcxCustomTextEditViewInfo::NeedShowHint(TcxCanvas* ACanvas, const TPoint& P, const TRect& AVisibleBounds,
                                             String& AText, bool& AIsMultiLine, TRect& ATextRect,
                                             Integer AMaxLineCount) {
  TRect Area = TextRect;
  if (!cxRectIsEmpty(AVisibleBounds)) {
    // TextRect is relative to the view info, while AVisibleBounds and P include its Left and Top.
    // Both are brought to relative coordinates here, and ATextRect is moved back before it is
    // returned. Empty visible bounds mean no clipping.
    const TRect V = cxRectOffset(AVisibleBounds, Left, Top, false);
    cxRectIntersect(Area, V, TextRect);
  }
  const TPoint PP{P.X - Left, P.Y - Top};
  bool Result = false;
  if (PtInRect(Area, PP) && !Text.empty() && IsTextNotFullyVisible(ACanvas, this, Area, AMaxLineCount))
    Result = true;
  else if (inherited::NeedShowHint(ACanvas, P, AVisibleBounds, AText, AIsMultiLine, ATextRect, 0))
    return true;
  if (Result) {
    AIsMultiLine = (DrawTextFlags & CXTO_WORDBREAK) && !(DrawTextFlags & CXTO_SINGLELINE);
    AText = Text;
    ATextRect = cxRectOffset(TextRect, Left, Top);
  }
  return Result;
}

void TcxCustomTextEditViewInfo::DrawText(TcxCanvas* ACanvas) { DrawEditText(ACanvas, this); }

Integer TcxCustomTextEditViewInfo::GetTextBaseLine() {
  // No canvas is passed in, so the font is measured on the shared screen canvas. The font must be
  // assigned before its metrics are read.
  TCanvas* C = cxScreenCanvas()->Canvas();
  C->Font()->Assign(Font);
  TEXTMETRICW TM{};
  GetTextMetricsW(C->Handle(), &TM);
  const TcxEditVertAlignment VA =
      EditProperties ? EditProperties->InnerAlignment()->Vert() : cxTextEditDefaultVertAlignment;
  switch (VA) {
    case taTopJustify:
      return TextRect.Top + TM.tmAscent + 1;
    case taBottomJustify:
      return TextRect.Bottom - TM.tmDescent + 1;
    default:
      // Centres the font's height in the rectangle and goes down to the base line: with Top 2,
      // height 20, tmHeight 16 and tmAscent 13 the result is 2 + 2 + 13 + 1 = 18.
      return TextRect.Top + (cxRectHeight(TextRect) - TM.tmHeight) / 2 + TM.tmAscent + 1;
  }
}

// ---------------------------------------------------------------------------
// View data

bool TcxCustomTextEditViewData::GetIsEditClass() { return FEdit && FEdit->IsEditClass(); }

// The alignment values index the two tables directly, so the entries must stand in the order of
// the enumerations: left, right, centre and top, bottom, centre. The result is the one-row form;
// PrepareTextEditDrawTextFlags later removes CXTO_SINGLELINE if the text needs more rows.
Cardinal TcxCustomTextEditViewData::GetDrawTextFlags() {
  static const Cardinal Horz[] = {CXTO_LEFT, CXTO_RIGHT, CXTO_CENTER_HORIZONTALLY};
  static const Cardinal Vert[] = {CXTO_TOP, CXTO_BOTTOM, CXTO_CENTER_VERTICALLY};
  return Horz[HorzAlignment] | Vert[VertAlignment] | CXTO_SINGLELINE | CXTO_PREVENT_LEFT_EXCEED |
         CXTO_PREVENT_TOP_EXCEED;
}

TRect TcxCustomTextEditViewData::GetDrawTextOffset() { return GetTextEditDrawTextOffset(this); }

// The auto-height branch measures the view info's Text inside its TextRect, so both must be set
// before this runs.
void TcxCustomTextEditViewData::PrepareDrawTextFlags(TcxCanvas* ACanvas, TcxCustomEditViewInfo* AViewInfo) {
  auto* V = static_cast<TcxCustomTextEditViewInfo*>(AViewInfo);
  if (!Properties()->IsMultiLine() && Properties()->GetSupportedOperations().Contains(esoAutoHeight) &&
      PaintOptions.Contains(epoAutoHeight))
    PrepareTextEditDrawTextFlags(ACanvas, this, V);
  else
    V->DrawTextFlags = GetDrawTextFlags();
  // Added after the branches because both assign DrawTextFlags anew and would drop a bit set
  // earlier.
  if (PaintOptions.Contains(epoShowEndEllipsis)) V->DrawTextFlags |= CXTO_END_ELLIPSIS;
  V->ComboBoxStyle = IsComboBoxStyle();
}

void TcxCustomTextEditViewData::DisplayValueToDrawValue(const Variant& ADisplayValue,
                                                        TcxCustomEditViewInfo* AViewInfo) {
  auto* V = static_cast<TcxCustomTextEditViewInfo*>(AViewInfo);
  String S = VarToStr(ADisplayValue);
  Properties()->DisplayValueToDisplayText(S);
  V->Text = S;
  // The rows still describe the previous text. Clearing the flag makes InternalTextOut build them
  // again at the next paint.
  V->TextOutData.Initialized = false;
}

void TcxCustomTextEditViewData::CalculateButtonNativePartInfo(HTHEME ATheme, TcxEditButtonViewInfo* AButtonViewInfo) {
  inherited::CalculateButtonNativePartInfo(ATheme, AButtonViewInfo);
  // A fixed-list combo button drawn native shows its normal state when hot.
  if (NativeStyle && !FIsInplace && Properties()->GetEditingStyle() == esFixedList &&
      AButtonViewInfo->Data.ComboBoxStyle && AButtonViewInfo->Data.NativeState == 4 &&
      AButtonViewInfo->Data.State != ebsDisabled)
    AButtonViewInfo->Data.NativeState = 1;
}

void TcxCustomTextEditViewData::InitCacheData() {
  inherited::InitCacheData();
  // Kept from here on, so InternalEditValueToDisplayText goes by the answer given at the last
  // InitCacheData and not by the current state of the properties.
  FIsValueFormatted = Properties()->IsValueFormattedByProvider();
}

String TcxCustomTextEditViewData::InternalEditValueToDisplayText(const Variant& AEditValue) {
  // A value the provider has already formatted is only turned into a string, as formatting it
  // again could spoil it. DisplayValueToDisplayText still runs in both cases.
  String S = FIsValueFormatted ? VarToStr(AEditValue)
                               : VarToStr(Properties()->GetDefaultDisplayValue(AEditValue, InternalFocused()));
  Properties()->DisplayValueToDisplayText(S);
  return S;
}

TSize TcxCustomTextEditViewData::InternalGetEditContentSize(TcxCanvas* ACanvas, const Variant& AEditValue,
                                                            const TcxEditSizeProperties& AEditSizeProperties) {
  // There is no view info to take flags from here, so the one-row flags are passed and
  // GetTextEditContentSize works out for itself whether the text may wrap.
  return GetTextEditContentSize(ACanvas, this, EditValueToDisplayText(AEditValue), GetDrawTextFlags(),
                                AEditSizeProperties);
}

void TcxCustomTextEditViewData::Calculate(TcxCanvas* ACanvas, const TRect& ABounds, const TPoint& P,
                                          TcxMouseButton Button, TShiftState Shift, TcxCustomEditViewInfo* AViewInfo,
                                          bool AIsMouseEvent) {
  // The order matters: CalculateTextEditViewInfo derives TextRect from ClientRect, and
  // PrepareDrawTextFlags then counts rows in that TextRect.
  inherited::Calculate(ACanvas, ABounds, P, Button, Shift, AViewInfo, AIsMouseEvent);
  auto* V = static_cast<TcxCustomTextEditViewInfo*>(AViewInfo);
  // Cleared at each calculation, so code that wants the selection bar has to set the flag after
  // Calculate.
  V->DrawSelectionBar = false;
  V->EditingStyle = Properties()->GetEditingStyle();
  V->IsEditClass = GetIsEditClass();
  V->HasPopupWindow = FEdit && FEdit->HasPopupWindow();
  CalculateTextEditViewInfo(ACanvas, this, V, AIsMouseEvent);
  V->MaxLineCount = GetMaxLineCount();
  V->TextOutData.Initialized = false;
  PrepareDrawTextFlags(ACanvas, V);
}

void TcxCustomTextEditViewData::EditValueToDrawValue(const Variant& AEditValue, TcxCustomEditViewInfo* AViewInfo) {
  auto* V = static_cast<TcxCustomTextEditViewInfo*>(AViewInfo);
  V->Text = PreviewMode ? String() : InternalEditValueToDisplayText(AEditValue);
  // PrepareTextRows copies the selection as well as the text into the row data, so a change of
  // selection alone also needs the rows built again.
  V->TextOutData.Initialized = false;
  PrepareSelection(AViewInfo);
}

void TcxCustomTextEditViewData::PrepareSelection(TcxCustomEditViewInfo* AViewInfo) {
  auto* V = static_cast<TcxCustomTextEditViewInfo*>(AViewInfo);
  V->SelStart = SelStart;
  V->SelLength = SelLength;
  if (SelLength == 0) return;
  // Without a given background, a given text colour is paired with its inverse. Otherwise the
  // system highlight pair is used, except on an edit whose own colour is clHighlight, where the
  // selection would not stand out and white on black is taken.
  if (SelBackgroundColor == clDefault) {
    if (SelTextColor != clDefault) {
      V->SelTextColor = SelTextColor;
      V->SelBackgroundColor = dxInvertColor(SelTextColor);
    } else if (FStyle && FStyle->Color() == clHighlight) {
      V->SelBackgroundColor = clBlack;
      V->SelTextColor = TColor(0xFFFFFF);
    } else {
      V->SelBackgroundColor = clHighlight;
      V->SelTextColor = clHighlightText;
    }
  } else {
    V->SelBackgroundColor = SelBackgroundColor;
    V->SelTextColor = SelTextColor != clDefault ? SelTextColor : dxInvertColor(SelBackgroundColor);
  }
}

TRect TcxCustomTextEditViewData::GetClientExtent(TcxCanvas* ACanvas, TcxCustomEditViewInfo* AViewInfo) {
  TRect R = inherited::GetClientExtent(ACanvas, AViewInfo);
  // The same combination of combo style and visual styles turns off the extra pixel of width in
  // GetTextEditContentSize, so look at both places when changing either.
  if (!FIsInplace && IsComboBoxStyle() && AreVisualStylesMustBeUsed(NativeStyle, totEdit)) ++R.Right;
  return R;
}

// ---------------------------------------------------------------------------
// Drawing routines

TRect GetTextEditDrawTextOffset(TcxCustomEditViewData* AViewData) {
  // A copy, so the pixels added below do not reach EditContentParams.Offsets.
  // PrepareTextEditDrawTextFlags compares the two to find how much was added here.
  TRect R = AViewData->EditContentParams.Offsets;
  auto* T = dynamic_cast<TcxCustomTextEditViewData*>(AViewData);
  if (T && !T->IsInplace()) {
    const TcxEditEditingStyle S = T->Properties()->GetEditingStyle();
    if (S == esFixedList || S == esNoEdit) {
      // Adds a pixel above, below and on the side the text starts from: offsets of 1 all round
      // become left 2, top 2, right 1, bottom 2 for left-aligned text. Centred text is treated
      // like left-aligned text.
      ++R.Top;
      ++R.Bottom;
      if (T->HorzAlignment == taRightJustify)
        ++R.Right;
      else
        ++R.Left;
    }
  }
  return R;
}

void CalculateTextEditViewInfo(TcxCanvas* ACanvas, TcxCustomTextEditViewData* AViewData,
                               TcxCustomTextEditViewInfo* AViewInfo, bool) {
  AViewInfo->TextRect = cxRectContent(AViewInfo->ClientRect, AViewData->GetDrawTextOffset());
  if (AViewData->IsInplace() || !AViewInfo->Font) return;
  const Integer H = cxTextHeight(AViewInfo->Font);
  // A rectangle too low for one row grows downwards, but not past the client area. With a client
  // bottom of 20 and a text rectangle from 4 to 14, a text height of 13 gives bottom 17, and one
  // of 18 stops at 20.
  if (cxRectHeight(AViewInfo->TextRect) < H)
    AViewInfo->TextRect.Bottom = std::min(AViewInfo->ClientRect.Bottom, AViewInfo->TextRect.Top + H);
  (void)ACanvas;
}

void PrepareTextEditDrawTextFlags(TcxCanvas*, TcxCustomTextEditViewData* AViewData,
                                  TcxCustomTextEditViewInfo* AViewInfo) {
  if (!AViewInfo->Font) return;
  // The one-row flags are set first, so the early returns below leave a complete set behind.
  AViewInfo->DrawTextFlags = AViewData->GetDrawTextFlags();
  TCanvas* C = cxScreenCanvas()->Canvas();
  C->Font()->Assign(AViewInfo->Font);
  const TRect Off = AViewData->GetDrawTextOffset();
  const TRect& CO = AViewData->EditContentParams.Offsets;
  // TextRect has already lost the full offsets. Adding them back and taking off the plain ones
  // returns just the extra pixels: width 97, offsets 2 + 1 against 1 + 1 and no size correction
  // give 97 + 3 - 2 = 98.
  Integer W = cxRectWidth(AViewInfo->TextRect) + Off.Left + Off.Right -
              AViewData->EditContentParams.SizeCorrection.cx - CO.Left - CO.Right;
  if (AViewData->HorzAlignment == taRightJustify) ++W;
  const Cardinal Flags =
      (AViewInfo->DrawTextFlags & ~CXTO_SINGLELINE) | CXTO_WORDBREAK | CXTO_EDITCONTROL | CXTO_CALCROWCOUNT;
  const TcxTextParams Params = cxCalcTextParams(C->Handle(), Flags);
  // Without a row height there is no row count to find: the text stays on one row.
  if (Params.FullRowHeight <= 0) return;
  const Integer TH = cxRectHeight(AViewInfo->TextRect);
  // The rows that touch the rectangle, rounded up, and one more, so that overflow shows without
  // counting a long text to its end. Height 30 and row height 13 give 42 / 13 = 3, plus 1 = 4.
  const Integer MaxRows = (TH + Params.FullRowHeight - 1) / Params.FullRowHeight + 1;
  TRect R{0, 0, W, 32000};
  const Integer Rows = cxTextOut(C->Handle(), AViewInfo->Text, R, Flags, AViewInfo->Font, MaxRows);
  if (Rows <= 1) return;
  AViewInfo->DrawTextFlags = (AViewInfo->DrawTextFlags & ~CXTO_SINGLELINE) | CXTO_WORDBREAK | CXTO_EDITCONTROL;
  // When the rows are higher than the rectangle, bottom or centre alignment could push the first
  // ones above its top, so it is dropped. At height 30, three rows of 13 take 39 and lose it,
  // while two take 26 and keep it.
  if (Rows * Params.FullRowHeight > TH) AViewInfo->DrawTextFlags &= ~CXTO_VERT_ALIGN_MASK;
}

void PrepareTextRows(TcxCanvas* ACanvas, const String& AText, const TRect& ATextRect, Cardinal ADrawTextFlags,
                     Integer ASelStart, Integer ASelLength, TColor ASelTextColor, TColor ASelBackgroundColor,
                     TcxTextOutData& AData, Integer AMaxLineCount) {
  // Set before the early returns, so an empty text or rectangle also counts as laid out.
  // InternalTextOut then finds RowCount 0 and draws nothing, without trying the layout again at
  // each paint.
  AData.Initialized = true;
  cxResetTextRows(AData.TextRows);
  AData.RowCount = 0;
  AData.ForceEndEllipsis = false;
  if (AText.empty()) return;
  HDC DC = ACanvas->Handle();
  AData.TextParams = cxCalcTextParams(DC, ADrawTextFlags);
  AData.TextRect = cxPrepareRect(ATextRect, AData.TextParams, 0, 0);
  if (cxRectIsEmpty(AData.TextRect)) return;
  AData.ForceEndEllipsis = !cxMakeTextRows(DC, AText.c_str(), Integer(AText.size()), AData.TextRect,
                                           AData.TextParams, AData.TextRows, AData.RowCount, AMaxLineCount);
  cxPlaceTextRows(DC, AData.TextRect, AData.TextParams, AData.TextRows, AData.RowCount);
  const Integer Len = Integer(AText.size());
  // Fits the selection to the text: in a text of 5 characters, start 3 with length 4 is cut to
  // length 2, and start 5 selects nothing.
  if (ASelStart < 0 || ASelStart >= Len)
    ASelLength = 0;
  else if (ASelStart + ASelLength > Len)
    ASelLength = Len - ASelStart;
  AData.SelStart = ASelStart;
  AData.SelLength = ASelLength;
  AData.SelTextColor = ASelTextColor;
  AData.SelBackgroundColor = ASelBackgroundColor;
}

void InternalTextOut(TcxCanvas* ACanvas, TcxCustomTextEditViewInfo* AViewInfo, const String& AText,
                     const TRect& ATextRect, Cardinal ADrawTextFlags, Integer ASelStart, Integer ASelLength,
                     TColor ASelTextColor, TColor ASelBackgroundColor, Integer AMaxLineCount) {
  TcxTextOutData& D = AViewInfo->TextOutData;
  // The text, rectangle, flags, selection and colours passed in count only when the rows are
  // built. While Initialized is set the stored ones are drawn, so whoever changes any of them must
  // clear the flag first.
  if (!D.Initialized)
    PrepareTextRows(ACanvas, AText, ATextRect, ADrawTextFlags, ASelStart, ASelLength, ASelTextColor,
                    ASelBackgroundColor, D, AMaxLineCount);
  if (D.RowCount == 0) return;
  cxTextRowsOutHighlight(ACanvas->Handle(), D.TextRect, D.TextParams, D.TextRows, D.RowCount, D.SelStart,
                         D.SelLength, D.SelBackgroundColor, D.SelTextColor, D.ForceEndEllipsis);
}

void DrawEditText(TcxCanvas* ACanvas, TcxCustomTextEditViewInfo* AViewInfo) {
  if (AViewInfo->Text.empty()) return;
  // The font has to be on the canvas before InternalTextOut, which may measure and lay out the
  // rows with it. PrepareCanvasFont follows the assignment, as its changes would otherwise be
  // overwritten.
  ACanvas->Font()->Assign(AViewInfo->Font);
  ACanvas->Font()->SetColor(AViewInfo->DrawSelectionBar ? clHighlightText : AViewInfo->TextColor);
  AViewInfo->PrepareCanvasFont(ACanvas->Canvas());
  InternalTextOut(ACanvas, AViewInfo, AViewInfo->Text, AViewInfo->TextRect, AViewInfo->DrawTextFlags,
                  AViewInfo->SelStart, AViewInfo->SelLength, AViewInfo->SelTextColor, AViewInfo->SelBackgroundColor,
                  AViewInfo->MaxLineCount);
}

void DrawTextEdit(TcxCanvas* ACanvas, TcxCustomTextEditViewInfo* AViewInfo) {
  DrawCustomEdit(ACanvas, AViewInfo, !AViewInfo->Transparent && !AViewInfo->DrawSelectionBar);
  TRect R = AViewInfo->ClientRect;
  if (!AViewInfo->IsInplace) {
    if ((!AViewInfo->NativeStyle || AViewInfo->DrawSelectionBar) && !AViewInfo->Transparent &&
        AViewInfo->EditingStyle != esNoEdit)
      ACanvas->FrameRect(R, AViewInfo->BackgroundColor());
    // Drawn on its own, the edit keeps a one-pixel frame, so custom drawing, the selection bar and
    // the focus rectangle all work inside it. In place, the whole client rectangle is used.
    R = cxRectInflate(R, -1);
  }
  if (AViewInfo->IsOwnerDrawing && AViewInfo->CustomDrawHandler) {
    AViewInfo->CustomDrawHandler(ACanvas, R);
  } else {
    if (AViewInfo->DrawSelectionBar) ACanvas->FillRect(R, clHighlight);
    // An inner edit shows its own text, so drawing here as well would double it. The text is
    // painted when there is no inner edit, when the edit is not of the edit class, or when a copy
    // is being painted.
    if (AViewInfo->IsDBEditPaintCopyDrawing || !AViewInfo->HasInnerEdit || !AViewInfo->IsEditClass)
      AViewInfo->DrawText(ACanvas);
  }
  // An edit of the edit class is left out, as is one in place or with its popup window open.
  if (!AViewInfo->IsEditClass && AViewInfo->Focused && !AViewInfo->IsInplace && !AViewInfo->HasPopupWindow) {
    if (AViewInfo->DrawSelectionBar) {
      ACanvas->Font()->SetColor(clHighlightText);
      ACanvas->Brush()->SetColor(clHighlight);
    } else {
      ACanvas->Font()->SetColor(clBtnText);
      ACanvas->Brush()->SetColor(AViewInfo->BackgroundColor());
    }
    ACanvas->DrawFocusRect(R);
  }
}

TSize GetTextEditContentSize(TcxCanvas* ACanvas, TcxCustomEditViewData* AViewData, const String& AText,
                             Cardinal ADrawTextFlags, const TcxEditSizeProperties& AEditSizeProperties,
                             Integer ALineCount, bool ACorrectWidth) {
  TCanvas* C = ACanvas ? ACanvas->Canvas() : cxScreenCanvas()->Canvas();
  C->Font()->Assign(AViewData->Style()->VisibleFont());
  HDC DC = C->Handle();
  const Integer TH = cxTextHeight(DC);
  const TSize Corr = AViewData->GetEditContentSizeCorrection();
  auto* T = dynamic_cast<TcxCustomTextEditViewData*>(AViewData);
  const TcxEditEditingStyle S = T ? T->Properties()->GetEditingStyle() : esEdit;
  const bool Adjust = T && !AViewData->IsInplace() && (S == esFixedList || S == esNoEdit) &&
                      !(T->IsComboBoxStyle() && AreVisualStylesMustBeUsed(AViewData->NativeStyle, totEdit));
  const bool AllowZero = AViewData->PaintOptions.Contains(epoAllowZeroHeight);
  TSize R{0, 0};
  // A width of 0 or more asks for the height the text needs at that width; a negative one asks for
  // the text's natural width.
  if (AEditSizeProperties.Width >= 0) {
    if (ALineCount > 0) {
      R = TSize{AEditSizeProperties.Width, ALineCount * TH};
    } else {
      Integer W = AEditSizeProperties.Width;
      // Only the wrapping width shrinks; the reported width stays as asked. For a width of 100,
      // text wraps at 98 in place and at 99 with the extra pixel. The two reductions exclude each
      // other, as Adjust requires an edit that is not in place.
      if (AViewData->IsInplace()) W -= 2;
      if (Adjust) W -= 1;
      if (W > 0) {
        R.cx = AEditSizeProperties.Width;
        if (AText.empty()) {
          R.cy = AllowZero ? 0 : TH;
        } else {
          TRect Rc{0, 0, W, 32000};
          const Cardinal F = ((ADrawTextFlags | CXTO_CALCROWCOUNT | CXTO_WORDBREAK | CXTO_EDITCONTROL) &
                              ~(CXTO_SINGLELINE | CXTO_VERT_ALIGN_MASK));
          const Integer Rows = cxTextOut(DC, AText, Rc, F, nullptr, AEditSizeProperties.MaxLineCount);
          // Counts at least one row, so a text for which no rows are reported still gets the
          // height of a line.
          R.cy = std::max(Rows, 1) * TH;
        }
      } else {
        R = TSize{0, AText.empty() && AllowZero ? 0 : TH};
      }
    }
  } else {
    const bool Wrap = !(ADrawTextFlags & CXTO_SINGLELINE) ||
                      (AViewData->PaintOptions.Contains(epoAutoHeight) &&
                       AViewData->Properties()->GetSupportedOperations().Contains(esoAutoHeight));
    if (Wrap) {
      Cardinal F = ADrawTextFlags | CXTO_CALCRECT;
      if (F & CXTO_SINGLELINE) F = (F & ~CXTO_SINGLELINE) | CXTO_WORDBREAK | CXTO_EDITCONTROL;
      TRect Rc{0, 0, 32000, 32000};
      cxTextOut(DC, AText, Rc, F, nullptr, ALineCount > 0 ? ALineCount : AEditSizeProperties.MaxLineCount);
      // The width comes from the measured text, but the height does not: without a line count it
      // is one row, even if the text has line breaks.
      R = TSize{AText.empty() ? 0 : cxRectWidth(Rc), ALineCount > 0 ? ALineCount * TH : TH};
    } else {
      TSize Ext{0, 0};
      if (!AText.empty()) cxGetTextExtentPoint32W(DC, AText.c_str(), Integer(AText.size()), Ext);
      R = TSize{Ext.cx, TH};
    }
    if (Adjust) ++R.cx;
    if (ACorrectWidth) R.cx += Corr.cx;
  }
  // A zero height was asked for through epoAllowZeroHeight, and adding the correction would make
  // an empty edit take up room again.
  if (R.cy > 0) R.cy += Corr.cy;
  return R;
}

void SeparateDigitGroups(TcxCustomTextEdit* AEdit) {
  String T = AEdit->Text();
  InsertThousandSeparator(T);
  // A text that is not yet a number, such as a lone minus sign, is left as typed and the caret
  // stays put.
  if (!IsValidNumber(T)) return;
  // The caret is read before the text is replaced and kept as a count of characters other than
  // separators. With a comma as separator, a caret at 4 in 1234 counts 4 and lands at 5 in 1,234.
  const Integer P = cxTextEditRealCaretPos(AEdit->Text(), AEdit->SelStart());
  AEdit->SetInternalDisplayValue(Variant(T));
  AEdit->SetSelStart(cxTextEditCaretPosFromReal(T, P));
}

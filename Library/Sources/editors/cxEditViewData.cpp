// The edit view data: creation and its cached settings, the container state,
// the border and client extents, colours, the buttons' layout and states,
// and the size of an editor.
#include "cxEdit.h"

#include "cxEditPaintUtils.h"
#include "cxLookAndFeelPaintersNative.h"
#include "cxLookAndFeelPaintersUtils.h"
#include "dxThemeManager.h"

namespace {
// Turns an editor's properties and style into a filled view info, and answers how large the editor
// must be. Create caches the settings that need no canvas. Calculate then fixes the container
// state and style, the border, error icon and colours, then the buttons, and last the client
// rectangle from what the buttons left over. The size methods take the frame and buttons off the
// requested size, measure the content in the rest and add both again. ContainerState,
// ButtonsOnlyStyle and the four side indexes are fields handed from one step to the next, so the
// steps can't be reordered freely.
const TRect EditContentDefaultOffsets[2] = {TRect{1, 1, 1, 3}, TRect{1, 1, 1, 1}};
// Indexed by the numeric border style in GetButtonsStyle, so the entries must stay in the order of
// TcxEditBorderStyle.
const TcxEditButtonStyle ButtonStyleByBorderStyle[] = {btsSimple, btsHotFlat, bts3D, btsFlat,
                                                       bts3D,     btsUltraFlat, btsOffice11};
// Indexed by the look and feel's Kind; a new kind needs an entry here and in
// InplacePopupBorderStyleByKind.
const TcxEditButtonStyle ButtonStyleByLookAndFeelKind[] = {btsFlat, bts3D, btsUltraFlat, btsOffice11};
const TcxEditPopupBorderStyle PopupBorderStyleByBorderStyle[] = {epbsFlat,   epbsSingle, epbsSingle, epbsFlat,
                                                                 epbsSingle, epbsSingle, epbsSingle};
// Serves in-place editors, and also standalone ones that have buttons but no border.
const TcxEditPopupBorderStyle InplacePopupBorderStyleByKind[] = {epbsFlat, epbsFrame3D, epbsSingle, epbsSingle};

// Inverted rectangles count as empty too, not just those of zero size.
bool IsEmptyRect(const TRect& R) { return R.Right <= R.Left || R.Bottom <= R.Top; }
}  // namespace

bool TcxCustomEditViewData::TMeta::IsNativeStyle(TcxLookAndFeel* ALookAndFeel) const {
  return ALookAndFeel && AreVisualStylesMustBeUsed(ALookAndFeel->NativeStyle(), totEdit);
}

// AProperties must not be null, because InitCacheData reads its buttons and alignment at once;
// AStyle may be null here and then gives a non-native look. FIsInplace has to be set before
// InitCacheData, which picks the content offsets by it.
void TcxCustomEditViewData::Create(TcxCustomEditProperties* AProperties, TcxCustomEditStyle* AStyle,
                                   bool AIsInplace) {
  inherited::Create();
  FIsInplace = AIsInplace;
  FProperties = AProperties;
  FStyle = AStyle;
  Initialize();
  SelTextColor = clDefault;
  SelBackgroundColor = clDefault;
  InitCacheData();
}

void TcxCustomEditViewData::Initialize() {
  ContentOffset = TRect{};
  Enabled = true;
}

// Takes a snapshot: later changes to the buttons, alignment or look and feel don't reach these
// fields until it runs again.
void TcxCustomEditViewData::InitCacheData() {
  ButtonVisibleCount = FProperties->Buttons()->VisibleCount();
  IsValueSource = FProperties->GetEditValueSource(false) == evsValue;
  TcxEditAlignment* A = FProperties->Alignment();
  HorzAlignment = A->Horz();
  VertAlignment = A->Vert();
  // Must come before InitEditContentParams, whose height correction depends on NativeStyle.
  NativeStyle = FStyle && ClassMeta()->IsNativeStyle(FStyle->LookAndFeel());
  InitEditContentParams(EditContentParams);
}

void TcxCustomEditViewData::InitEditContentParams(TcxEditContentParams& AParams) {
  AParams.Offsets = GetEditContentDefaultOffsets();
  // Brings the horizontal total to 3 whatever the offsets are: with 1 on the left and 1 on the
  // right the correction is 1, and GetEditContentSizeCorrection adds up 1 + 1 + 1.
  AParams.SizeCorrection.cx = 3 - AParams.Offsets.Left - AParams.Offsets.Right;
  // One extra pixel of height for native in-place editors that have buttons, counting hidden
  // buttons as well.
  AParams.SizeCorrection.cy = NativeStyle && FIsInplace && FProperties->Buttons()->Count() > 0 ? 1 : 0;
  AParams.ExternalBorderBounds = TRect{};
  AParams.Options = {ecoOffsetButtonContent};
}

// Entry 0 is for standalone editors, with 3 below the content, and entry 1 for in-place ones, with
// 1 on every side.
TRect TcxCustomEditViewData::GetEditContentDefaultOffsets() { return EditContentDefaultOffsets[FIsInplace ? 1 : 0]; }

// Works on a copy, so options derived from the content parameters don't pile up in PaintOptions
// over repeated calculations.
TcxEditPaintOptions TcxCustomEditViewData::CalculatePaintOptions() {
  TcxEditPaintOptions R = PaintOptions;
  if (!IsEmptyRect(EditContentParams.ExternalBorderBounds)) R += TcxEditPaintOptions{epoHasExternalBorder};
  if (EditContentParams.Options.Contains(ecoShowFocusRectWhenInplace))
    R += TcxEditPaintOptions{epoShowFocusRectWhenInplace};
  return R;
}

// Disabled and design state each exclude the others. Otherwise the result is active or normal by
// focus, and hot track may be added to either.
TcxContainerState TcxCustomEditViewData::GetContainerState(const TRect& ABounds, const TPoint& P,
                                                           TcxMouseButton Button, TShiftState, bool) {
  if (!Enabled) return {csDisabled};
  if (IsDesigning) return {csNormal};
  TcxContainerState R = Focused ? TcxContainerState{csActive} : TcxContainerState{csNormal};
  TRect Visible;
  // An editor reports its own visible part; without one the bounds less ContentOffset stand in for
  // it.
  if (FEdit)
    Visible = FEdit->VisibleBounds();
  else
    Visible = TRect{ABounds.Left + ContentOffset.Left, ABounds.Top + ContentOffset.Top,
                    ABounds.Right - ContentOffset.Right, ABounds.Bottom - ContentOffset.Bottom};
  // While a mouse button is involved, the editor is hot only if it holds the mouse capture. A view
  // data without an editor therefore turns hot only on plain movement.
  if (PtInRect(Visible, P) && (Button == cxmbNone || (FEdit && FEdit->IsCaptureMouse())))
    R += TcxContainerState{csHotTrack};
  return R;
}

// The order of the tests is the precedence: disabled, hot, focused, read-only. A focused editor
// under the mouse yields 2 and not 5. AViewInfo->ContainerState must already be set.
Integer TcxCustomEditViewData::GetEditNativeState(TcxCustomEditViewInfo* AViewInfo) {
  if (!Enabled) return 4;
  if (AViewInfo->ContainerState.Contains(csHotTrack)) return 2;
  if (Focused) return 5;
  if (FProperties->ReadOnly()) return 6;
  return 1;
}

// Returns the size taken by everything but the content, and in MinContentSize the least content
// height that keeps the buttons' glyphs or captions whole.
TSize TcxCustomEditViewData::InternalGetEditConstantPartSize(TcxCanvas* ACanvas, bool AIsInplace, const TcxEditSizeProperties&,
                                                             TSize& MinContentSize,
                                                             TcxCustomEditViewInfo* AViewInfo) {
  MinContentSize = TSize{0, 0};
  TSize Result;
  // A view info without usable rectangles gets the client extent summed up; otherwise the
  // difference counts, so bounds 100 wide around a client 80 wide give 20.
  if (IsEmptyRect(AViewInfo->Bounds) || IsEmptyRect(AViewInfo->ClientRect)) {
    const TRect E = GetClientExtent(ACanvas, AViewInfo);
    Result = TSize{E.Left + E.Right, E.Top + E.Bottom};
  } else
    Result = TSize{cxRectWidth(AViewInfo->Bounds) - cxRectWidth(AViewInfo->ClientRect),
                   cxRectHeight(AViewInfo->Bounds) - cxRectHeight(AViewInfo->ClientRect)};
  // The tallest glyph or (in-place) caption the buttons must show.
  Integer H = 0;
  // The caption heights below are measured with whatever font the canvas has, so the font must be
  // selected first.
  if (AIsInplace && ACanvas && AViewInfo->HasTextButtons) ACanvas->SetFont(FStyle->VisibleFont());
  for (TcxEditButtonViewInfo* B : AViewInfo->ButtonsInfo) {
    if (B->Data.Kind == bkGlyph) {
      // A valid glyph wins over the image list, whose height counts only when the glyph can't be
      // used.
      if (VerifyBitmap(B->Glyph))
        H = std::max(H, Integer(B->Glyph->Height()));
      else if (B->Images)
        H = std::max(H, Integer(B->Images->Height()));
    } else if (B->Data.Kind == bkText && AIsInplace && ACanvas)
      H = std::max(H, ACanvas->TextHeight(B->Data.VisibleCaption));
  }
  if (H > 0) {
    // With a skin painter the buttons' extent is left out of the height.
    if (!FStyle->LookAndFeel()->SkinPainter()) {
      const TRect E = GetButtonsExtent(ACanvas);
      H += E.Top + E.Bottom;
    }
    H += GetEditButtonsContentVerticalOffset(ACanvas, GetButtonsStyle(), NativeStyle);
    // Only the part the frame doesn't already cover is asked of the content. A need of 24 against
    // a constant height of 6 gives 18; a need of 5 gives 0 instead of a negative height.
    MinContentSize.cy = std::max(0, H - Result.cy);
  }
  return Result;
}

// Sets the state, the hot state and the border style together, because the style in use can change
// with each call. Calculate may call it twice.
void TcxCustomEditViewData::CalculateContainerState(const TRect& ABounds, const TPoint& P, TcxMouseButton Button,
                                                    TShiftState Shift, TcxCustomEditViewInfo* AViewInfo,
                                                    bool AIsMouseEvent) {
  AViewInfo->ContainerState = GetContainerState(ABounds, P, Button, Shift, AIsMouseEvent);
  Selected = ContainerState.Contains(csActive) || ContainerState.Contains(csHotTrack);
  // Hot tracking needs a standalone editor outside design mode whose style asks for it.
  if (IsDesigning || FIsInplace || !FStyle->HotTrack())
    AViewInfo->HotState = chsNoHotTrack;
  else
    AViewInfo->HotState = Selected ? chsSelected : chsNormal;
  // From here on FStyle is the editor's current style, and the border, fonts, colours and extents
  // that follow are read from it. Without an editor the style given to Create stays.
  if (FEdit) FStyle = FEdit->ActiveStyle();
  // A standalone native editor keeps the base style's border as it is; the others go through
  // GetBorderStyle, which gives none in-place and folds two styles into single.
  AViewInfo->BorderStyle =
      FIsInplace || !NativeStyle ? GetBorderStyle() : TcxEditBorderStyle(FStyle->BaseStyle()->BorderStyle());
}

// Fills AViewInfo for bounds whose origin the caller chooses; CalculateEx is the variant that
// moves them to zero. The mouse point must use the same coordinates as ABounds.
void TcxCustomEditViewData::Calculate(TcxCanvas* ACanvas, const TRect& ABounds, const TPoint& P, TcxMouseButton Button,
                                      TShiftState Shift, TcxCustomEditViewInfo* AViewInfo, bool AIsMouseEvent) {
  // Drops the keyboard modifiers, so holding Ctrl or Shift during a click doesn't alter the button
  // states worked out later.
  Shift = Shift * TShiftState{ssLeft, ssRight, ssMiddle, ssDouble, ssCommand, ssHorizontal};
  // Saved first because CalculateViewInfo overwrites BorderWidth with the new width.
  const Integer PrevBorderWidth = AViewInfo->BorderWidth;
  // The limit of two passes stops the state and border from chasing each other. Going from a width
  // of 2 to 1 causes a second pass; an equal or greater width ends the loop after the first.
  for (Integer Pass = 0; Pass < 2; ++Pass) {
    CalculateContainerState(ABounds, P, Button, Shift, AViewInfo, AIsMouseEvent);
    // A thinner border changes the visible bounds the state depends on: once more.
    if (FIsInplace || NativeStyle || Pass == 1 ||
        GetContainerBorderWidth(TcxContainerBorderStyle(AViewInfo->BorderStyle)) >= PrevBorderWidth)
      break;
  }
  // The container part of the view info has a BorderStyle field of its own, hidden by the edit
  // one, and both must agree.
  AViewInfo->TcxContainerViewInfo::BorderStyle = TcxContainerBorderStyle(AViewInfo->BorderStyle);
  // GetBorderColor and CalculateButtonsViewInfo read the state from this object and not from the
  // view info, so it must be copied before they run.
  ContainerState = AViewInfo->ContainerState;
  AViewInfo->EditProperties = FProperties;
  // A right edge of 32000 is the mark of the measuring box from GetEditConstantPartSize. In-place
  // buttons are then laid out at their own widths instead of being stretched across the box.
  ButtonsOnlyStyle = FIsInplace ? ABounds.Right != 32000 && FProperties->ButtonsViewStyle() != bvsNormal
                                : FProperties->ButtonsViewStyle() == bvsButtonsOnly;
  AViewInfo->UpdateStyle(FStyle);
  AViewInfo->Bounds = ABounds;
  AViewInfo->Enabled = Enabled;
  AViewInfo->Focused = Focused;
  AViewInfo->HasBackground = FEdit && FEdit->HasBackground();
  AViewInfo->HasInnerEdit = InnerEdit && InnerEdit->GetControl()->Visible();
  AViewInfo->IsDBEditPaintCopyDrawing = FEdit && FEdit->IsDBEditPaintCopyDrawing();
  AViewInfo->IsContainerInnerControl = FEdit && Supports<IcxContainerInnerControl>(static_cast<TObject*>(FEdit));
  AViewInfo->IsDesigning = IsDesigning;
  AViewInfo->IsInplace = FIsInplace;
  AViewInfo->IsSelected = IsSelected;
  AViewInfo->PaintOptions = CalculatePaintOptions();
  AViewInfo->Edges = FStyle->Edges();
  // View infos are used again, so an error from an earlier calculation has to be cleared even when
  // the branch below is skipped.
  AViewInfo->FErrorData->Reset();
  AViewInfo->FNeedShowErrorIcon = false;
  if (FEdit && !FIsInplace) {
    TcxEditValidateInfo* E = AViewInfo->FErrorData;
    E->SetErrorType(FEdit->ValidationError() ? eetError : eetNone);
    // An empty icon in the properties leaves the error data's own icon in place.
    if (!FProperties->ErrorIcon()->Empty()) E->ErrorIcon()->Assign(FProperties->ErrorIcon());
    E->SetErrorText(FEdit->ValidationErrorText());
    // The icon takes space only if there is an error, the validation options ask for it and there
    // is an image to show.
    AViewInfo->FNeedShowErrorIcon = E->IsError() &&
                                    FProperties->ValidationOptions().Contains(evoShowErrorIcon) &&
                                    !E->ErrorIcon()->Empty();
  }
  AViewInfo->Font = FStyle->DirectAccessMode() ? FStyle->Font() : FStyle->VisibleFont();
  AViewInfo->Shadow = !FIsInplace && HasShadow();
  AViewInfo->WindowHandle = WindowHandle;
  // This call sets EditorBounds, the area without the error icon, in which the next call lays out
  // the buttons.
  CalculateViewInfo(AViewInfo, AIsMouseEvent);
  CalculateButtonsViewInfo(ACanvas, AViewInfo->EditorBounds(), P, Button, Shift, AViewInfo, AIsMouseEvent);
  // Has to follow the button layout, since the client area ends where the buttons begin.
  const TRect C = GetClientExtent(ACanvas, AViewInfo);
  const TRect& EB = AViewInfo->EditorBounds();
  AViewInfo->ClientRect = TRect{EB.Left + C.Left, EB.Top + C.Top, EB.Right - C.Right, EB.Bottom - C.Bottom};
  // A visible inner control reports where it really is; the client rectangle is the fallback.
  AViewInfo->InnerEditRect = AViewInfo->HasInnerEdit ? InnerEdit->GetControl()->BoundsRect() : AViewInfo->ClientRect;
  // An explicit popup border wins. The default is resolved only with an editor: in-place by look
  // and feel, standalone by the border style, and for a borderless editor with buttons by the look
  // and feel of the popup's controls. Without an editor epbsDefault goes out unchanged.
  TcxEditPopupBorderStyle PBS = FStyle->PopupBorderStyle();
  if (PBS == epbsDefault && FEdit) {
    if (FIsInplace)
      PBS = InplacePopupBorderStyleByKind[FStyle->LookAndFeel()->Kind()];
    else if (AViewInfo->BorderStyle != ebsNone || AViewInfo->ButtonsInfo.empty())
      PBS = PopupBorderStyleByBorderStyle[AViewInfo->BorderStyle];
    else
      PBS = InplacePopupBorderStyleByKind[GetEditPopupWindowControlsLookAndFeelKind(FEdit)];
  }
  AViewInfo->PopupBorderStyle = PBS;
  CheckStartButtonsFading(AViewInfo);
}

// Fills the parts that don't depend on the buttons. ContainerState, BorderStyle and the error data
// must be in place before it runs.
void TcxCustomEditViewData::CalculateViewInfo(TcxCustomEditViewInfo* AViewInfo, bool) {
  AViewInfo->SetCalculated(true);
  AViewInfo->NativeStyle = NativeStyle;
  // The native state must be known before GetColorSettings, which may pass it to the theme.
  AViewInfo->NativeState = NativeStyle ? GetEditNativeState(AViewInfo) : 0;
  if (FEdit) AViewInfo->Transparent = FEdit->IsTransparent();
  AViewInfo->FEditorBounds = AViewInfo->Bounds;
  // Cuts a strip for the icon off the left side. With bounds starting at 0 and an icon 16 wide the
  // strip ends at 19 and the editor starts there; without an editor both move to 20.
  if (AViewInfo->FNeedShowErrorIcon) {
    TRect& E = AViewInfo->FErrorBounds;
    E = AViewInfo->Bounds;
    if (!AViewInfo->Edit()) ++E.Left;
    E.Right = E.Left + AViewInfo->FErrorData->ErrorIcon()->Width() + 3;
    AViewInfo->FEditorBounds.Left = E.Right;
  } else {
    AViewInfo->FErrorBounds = TRect{};
  }
  // The extent is the space reserved on each side, shadow included, while BorderWidth is the plain
  // line width that the next Calculate compares with.
  AViewInfo->BorderExtent = GetBorderExtent();
  AViewInfo->BorderWidth = GetContainerBorderWidth(TcxContainerBorderStyle(AViewInfo->BorderStyle));
  const TRect& EB = AViewInfo->FEditorBounds;
  const TRect& X = AViewInfo->BorderExtent;
  AViewInfo->BorderRect = TRect{EB.Left + X.Left, EB.Top + X.Top, EB.Right - X.Right, EB.Bottom - X.Bottom};
  AViewInfo->ShadowRect = AViewInfo->BorderRect;
  AViewInfo->HasContentOffsets = ContentOffset != TRect{};
  // In-place editors have no border of their own, so their BorderColor is left untouched.
  if (!FIsInplace) AViewInfo->BorderColor = GetBorderColor();
  TColor Back = clDefault, Text = clDefault;
  GetColorSettings(AViewInfo, Back, Text);
  AViewInfo->SetBackgroundColor(Back);
  AViewInfo->TextColor = Text;
}

// Ultra flat and Office 11 borders have the geometry of a single line and differ by colour alone,
// so they are folded here; GetBorderColor asks the style for the unfolded value.
TcxEditBorderStyle TcxCustomEditViewData::GetBorderStyle() {
  if (FIsInplace) return ebsNone;
  const TcxEditBorderStyle S = FStyle->EditBorderStyle();
  return S == ebsUltraFlat || S == ebsOffice11 ? ebsSingle : S;
}

// A side without an edge takes no space: width 2 with the bottom edge missing gives 2, 2, 2, 0.
TRect TcxCustomEditViewData::GetBorderExtentByEdges(Integer ABorderWidth) {
  const TcxBorders E = FStyle->Edges();
  return TRect{E.Contains(bLeft) ? ABorderWidth : 0, E.Contains(bTop) ? ABorderWidth : 0,
               E.Contains(bRight) ? ABorderWidth : 0, E.Contains(bBottom) ? ABorderWidth : 0};
}

// A borderless style with a transparent border still reserves the width of a thick one; without
// the transparent border it reserves nothing.
TRect TcxCustomEditViewData::GetBorderExtentByPainter() {
  if (FStyle->EditBorderStyle() == ebsNone && !FStyle->TransparentBorder()) return TRect{};
  TcxCustomLookAndFeelPainter* Painter = FStyle->LookAndFeel()->Painter();
  const TcxContainerBorderStyle S =
      FStyle->EditBorderStyle() == ebsNone ? cbsThick : TcxContainerBorderStyle(GetBorderStyle());
  return GetBorderExtentByEdges(Painter->GetContainerBorderWidth(S));
}

// In-place editors return their content offset before any border or shadow is considered. For the
// others the first matching case decides, with the skin painter ahead of the transparent border,
// and both ahead of the native and plain borders.
TRect TcxCustomEditViewData::GetBorderExtent() {
  if (FIsInplace) return ContentOffset;
  TRect R;
  const bool NoBorder = FStyle->EditBorderStyle() == ebsNone;
  if (FStyle->LookAndFeel()->SkinPainter())
    R = GetBorderExtentByPainter();
  else if (NoBorder && FStyle->TransparentBorder())
    R = cxContainerDefaultBorderExtent;
  else if (NoBorder || (FEdit && FEdit->IsTransparent()) ||
           (NativeStyle && FStyle->BaseStyle()->EditBorderStyle() == ebsNone))
    R = TRect{};
  else if (NativeStyle)
    R = TRect{2, 2, 2, 2};
  else
    R = GetBorderExtentByEdges(GetContainerBorderWidth(TcxContainerBorderStyle(GetBorderStyle())));
  // The shadow falls to the right and below, so an extent of 2 on each side becomes 2, 2, 5, 5.
  if (HasShadow()) {
    R.Right += cxEditShadowWidth;
    R.Bottom += cxEditShadowWidth;
  }
  return R;
}

// The buttons' inset differs from the border only for a standalone native editor. There the base
// style decides whether a border exists, and the theme's content margins replace the fixed extent.
TRect TcxCustomEditViewData::GetButtonsExtent(TcxCanvas*) {
  if (FIsInplace) return ContentOffset;
  if (!NativeStyle) return GetBorderExtent();
  const bool BaseBorder = FStyle->BaseStyle()->EditBorderStyle() != ebsNone;
  if (!BaseBorder) return FStyle->TransparentBorder() ? TRect{2, 2, 2, 2} : TRect{};
  return cxEditThemeContentMargins(totEdit);
}

// Measures how far the client area lies inside the bounds on each side. Without calculated buttons
// in the view info the result covers just the frame and scroll bars.
TRect TcxCustomEditViewData::GetClientExtent(TcxCanvas* ACanvas, TcxCustomEditViewInfo* AViewInfo) {
  TRect R = GetBorderExtent();
  // In the button-centred views the left and right insets follow the buttons' extent; top and
  // bottom keep the border's.
  if (FProperties->ButtonsViewStyle() != bvsNormal && FProperties->Buttons()->Count() > 0) {
    const TRect B = GetButtonsExtent(ACanvas);
    R.Left = B.Left;
    R.Right = B.Right;
  }
  if (HScrollBar) R.Bottom += cxRectHeight(HScrollBar->GetBoundsRect());
  if (VScrollBar) R.Right += cxRectWidth(VScrollBar->GetBoundsRect());
  for (TcxEditButtonViewInfo* B : AViewInfo->ButtonsInfo) {
    // The button reaching furthest inwards decides. With bounds ending at 100 and a right button
    // starting at 83 the right extent is 17, unless the border and scroll bar already take more.
    if (B->Data.LeftAlignment)
      R.Left = std::max(R.Left, B->Bounds.Right - AViewInfo->Bounds.Left);
    else
      R.Right = std::max(R.Right, AViewInfo->Bounds.Right - B->Bounds.Left);
  }
  return R;
}

// The painter's colour comes first, then the style's own. Just the ultra flat and Office 11
// borders have a highlighted colour here, which an enabled editor also shows at design time.
TColor TcxCustomEditViewData::GetBorderColor() {
  const bool Highlight = ContainerState.Contains(csActive) ||
                         (ContainerState.Contains(csHotTrack) && FStyle->HotTrack());
  const TColor ByPainter = GetBorderColorByPainter(Highlight);
  if (ByPainter != clDefault) return ByPainter;
  const TcxEditBorderStyle S = FStyle->EditBorderStyle();
  if (S != ebsUltraFlat && S != ebsOffice11) return FStyle->BorderColor();
  return GetContainerBorderColor(Highlight || (IsDesigning && Enabled), S == ebsOffice11);
}

// clDefault means that the painter has no say, as for in-place use or without an editor.
TColor TcxCustomEditViewData::GetBorderColorByPainter(bool AIsHighlight) {
  return !FIsInplace && FEdit ? FEdit->GetBorderColorByPainter(AIsHighlight) : clDefault;
}

// The painter proposes both colours and the style fills the gaps. The background has further
// rules: parent colour overrides even the painter's choice, and a disabled native editor may take
// the theme's fill colour.
void TcxCustomEditViewData::GetColorSettings(TcxCustomEditViewInfo* AViewInfo, TColor& ABackgroundColor,
                                             TColor& ATextColor) {
  AViewInfo->GetColorSettingsByPainter(ABackgroundColor, ATextColor);
  if (ATextColor == clDefault) ATextColor = FStyle->TextColor();
  if (FEdit && FEdit->DefaultParentColor()) {
    ABackgroundColor = FStyle->Color();
    return;
  }
  if (ABackgroundColor != clDefault) return;
  // A colour assigned to the style keeps the theme out, so a disabled editor still shows it.
  if (NativeStyle && !Enabled && !FStyle->IsValueAssigned(csvColor)) {
    if (HTHEME Theme = OpenTheme(totEdit)) {
      COLORREF C;
      const int Part = IsWinVistaOrLater ? 3 : 1;
      // If the theme has no such colour, control falls through to the style's colour.
      if (SUCCEEDED(GetThemeColor(Theme, Part, AViewInfo->NativeState, cxTMT_FILLCOLOR, C))) {
        ABackgroundColor = TColor(C);
        return;
      }
    }
  }
  ABackgroundColor = FStyle->Color();
}

// A native look suppresses the shadow even when the style asks for one.
bool TcxCustomEditViewData::HasShadow() {
  return FStyle->Shadow() && !ClassMeta()->IsNativeStyle(FStyle->LookAndFeel());
}

// Total that the offsets and the correction add to the content. The default parameters give 3 by 4
// standalone, 3 by 2 in-place, and 3 by 3 for a native in-place editor with buttons.
TSize TcxCustomEditViewData::GetEditContentSizeCorrection() {
  const TcxEditContentParams& P = EditContentParams;
  return TSize{P.Offsets.Left + P.Offsets.Right + P.SizeCorrection.cx,
               P.Offsets.Top + P.Offsets.Bottom + P.SizeCorrection.cy};
}

// Goes from the visible index to the index in the button collection, since hidden buttons make the
// two differ. ButtonIndex must have been set first.
bool TcxCustomEditViewData::IsButtonLeftAligned(TcxCustomEditViewInfo* AViewInfo, Integer AButtonVisibleIndex) {
  const Integer I = AViewInfo->ButtonsInfo[size_t(AButtonVisibleIndex)]->ButtonIndex;
  return FProperties->Buttons()->Items(I)->LeftAlignment();
}

// Calculates in coordinates that start at 0 and keeps the place in Left and Top. Bounds from 50,
// 20 to 150, 41 with the mouse at 60, 25 become 0, 0, 100, 21 with the mouse at 10, 5.
void TcxCustomEditViewData::CalculateEx(TcxCanvas* ACanvas, const TRect& ABounds, const TPoint& P,
                                        TcxMouseButton Button, TShiftState Shift, TcxCustomEditViewInfo* AViewInfo,
                                        bool AIsMouseEvent) {
  AViewInfo->Left = ABounds.Left;
  AViewInfo->Top = ABounds.Top;
  const TRect R{0, 0, cxRectWidth(ABounds), cxRectHeight(ABounds)};
  Calculate(ACanvas, R, TPoint{P.X - ABounds.Left, P.Y - ABounds.Top}, Button, Shift, AViewInfo, AIsMouseEvent);
}

// A constraint of 0 sets no limit. The minimum is applied after the maximum and so wins a
// conflict: at most 20 and at least 30 gives 30.
void TcxCustomEditViewData::CheckSizeConstraints(TSize& ASize) {
  if (!FEdit || FIsInplace) return;
  TSizeConstraints* C = FEdit->Constraints();
  if (C->MaxHeight() > 0) ASize.cy = std::min(ASize.cy, Integer(C->MaxHeight()));
  if (C->MinHeight() > 0) ASize.cy = std::max(ASize.cy, Integer(C->MinHeight()));
  if (C->MaxWidth() > 0) ASize.cx = std::min(ASize.cx, Integer(C->MaxWidth()));
  if (C->MinWidth() > 0) ASize.cx = std::max(ASize.cx, Integer(C->MinWidth()));
}

// The handler runs last and can replace the text that was formatted from the value.
String TcxCustomEditViewData::EditValueToDisplayText(const Variant& AEditValue) {
  String S = InternalEditValueToDisplayText(AEditValue);
  if (OnGetDisplayText) OnGetDisplayText(this, S);
  return S;
}

// Takes the constant part off the request, measures the content in what remains and adds both. A
// width of 100 with a constant 20 leaves 80; content that needs 70 makes the result 90.
TSize TcxCustomEditViewData::InternalGetEditSize(TcxCanvas* ACanvas, const Variant& AEditValue,
                                                 const TcxEditSizeProperties& AEditSizeProperties,
                                                 TcxCustomEditViewInfo* AViewInfo, bool AIsEditing) {
  TSize MinContent;
  const TSize C = GetEditConstantPartSize(ACanvas, AEditSizeProperties, MinContent, AViewInfo);
  TcxEditSizeProperties S = AEditSizeProperties;
  // Negative sizes mean not given and must stay so. A given size smaller than the constant part
  // stops at 0, as a negative remainder would read as not given.
  if (S.Height >= 0) S.Height = std::max(0, S.Height - C.cy);
  if (S.Width >= 0) S.Width = std::max(0, S.Width - C.cx);
  // Measures as for editing only where the properties support automatic height during editing;
  // otherwise editing and display sizes come from the same method.
  TSize Content = AIsEditing && FProperties->GetSupportedOperations().Contains(esoEditingAutoHeight)
                      ? GetEditingContentSize(ACanvas, AEditValue, S)
                      : GetEditContentSize(ACanvas, AEditValue, S);
  // Keeps the content from shrinking below what the buttons need, which GetEditConstantPartSize
  // reported.
  Content.cx = std::max(Content.cx, MinContent.cx);
  Content.cy = std::max(Content.cy, MinContent.cy);
  TSize R{C.cx + Content.cx, C.cy + Content.cy};
  CheckSizeConstraints(R);
  return R;
}

TSize TcxCustomEditViewData::GetEditSize(TcxCanvas* ACanvas, const Variant& AEditValue,
                                         const TcxEditSizeProperties& AEditSizeProperties,
                                         TcxCustomEditViewInfo* AViewInfo) {
  return InternalGetEditSize(ACanvas, AEditValue, AEditSizeProperties, AViewInfo, false);
}

TSize TcxCustomEditViewData::GetEditingSize(TcxCanvas* ACanvas, const Variant& AEditValue,
                                            const TcxEditSizeProperties& AEditSizeProperties,
                                            TcxCustomEditViewInfo* AViewInfo) {
  return InternalGetEditSize(ACanvas, AEditValue, AEditSizeProperties, AViewInfo, true);
}

// Without a view info it calculates a temporary one in a box of 32000 by 32000, freed on return.
// That calculation also overwrites this object's own state, such as ContainerState and the side
// indexes.
TSize TcxCustomEditViewData::GetEditConstantPartSize(TcxCanvas* ACanvas,
                                                     const TcxEditSizeProperties& AEditSizeProperties,
                                                     TSize& MinContentSize, TcxCustomEditViewInfo* AViewInfo) {
  TOwned<TcxCustomEditViewInfo> Temp;
  if (!AViewInfo) {
    Temp.reset(FProperties->ClassMeta()->GetViewInfoClass().Create());
    Calculate(ACanvas, TRect{0, 0, 32000, 32000}, TPoint{0, 0}, cxmbNone, {}, Temp.get(), false);
    AViewInfo = Temp.get();
  }
  return InternalGetEditConstantPartSize(ACanvas, FIsInplace, AEditSizeProperties, MinContentSize, AViewInfo);
}

// Outside the normal view the buttons take the place of the text, so the content has no width and
// the height of one line. Without a canvas only the correction remains.
TSize TcxCustomEditViewData::GetEditContentSize(TcxCanvas* ACanvas, const Variant& AEditValue,
                                                const TcxEditSizeProperties& AEditSizeProperties) {
  TSize S;
  if (FProperties->ButtonsViewStyle() == bvsNormal)
    S = InternalGetEditContentSize(ACanvas, AEditValue, AEditSizeProperties);
  else {
    S = TSize{0, GetEditContentSizeCorrection().cy};
    if (ACanvas) {
      ACanvas->SetFont(FStyle->VisibleFont());
      // The sample has a tall letter and one with a descender, so the height doesn't depend on the
      // value.
      S.cy += ACanvas->TextHeight(u"Wg");
    }
  }
  if (SupportsTouchMode) dxAdjustToTouchableSize(S);
  return S;
}

// An explicit button style wins. Standalone editors with a border or hot tracking follow the
// border table; in-place ones and plain borderless ones follow the look and feel.
TcxEditButtonStyle TcxCustomEditViewData::GetButtonsStyle() {
  TcxEditButtonStyle S = FStyle->ButtonStyle();
  if (S != btsDefault) return S;
  if (!FIsInplace && (GetBorderStyle() != ebsNone || FStyle->HotTrack()))
    return ButtonStyleByBorderStyle[GetBorderStyle()];
  return ButtonStyleByLookAndFeelKind[FStyle->LookAndFeel()->Kind()];
}

// Visible indexes start at 0, so -1 matches no button.
Integer TcxCustomEditViewData::GetCaptureButtonVisibleIndex() {
  return FEdit ? FEdit->CaptureButtonVisibleIndex() : -1;
}

bool TcxCustomEditViewData::InternalFocused() { return FEdit ? FEdit->InternalFocused() : Focused; }

// ---------------------------------------------------------------------------
// Buttons

void TcxCustomEditViewData::CalculateButtonsViewInfo(TcxCanvas* ACanvas, const TRect& ABounds, const TPoint& P,
                                                     TcxMouseButton Button, TShiftState Shift,
                                                     TcxCustomEditViewInfo* AViewInfo, bool AIsMouseEvent) {
  // Two settings hide the buttons: ebtHideInactive shows them only in the active state,
  // ebtHideUnselected also under the mouse. A hidden or empty set clears the pressed and selected
  // indexes so that none points past the list.
  const TcxEditButtonTransparency T = FStyle->ButtonTransparency();
  const bool Active = ContainerState.Contains(csActive);
  if (ButtonVisibleCount == 0 || (!Active && T == ebtHideInactive) ||
      (!Active && !ContainerState.Contains(csHotTrack) && T == ebtHideUnselected)) {
    AViewInfo->SetButtonCount(0);
    AViewInfo->PressedButton = AViewInfo->SelectedButton = -1;
    return;
  }
  AViewInfo->SetButtonCount(ButtonVisibleCount);
  AViewInfo->IsButtonReallyPressed = false;
  // Must be read before the reset below. Outside mouse events the earlier press is forgotten.
  const Integer PrevPressed = AIsMouseEvent ? AViewInfo->PressedButton : -1;
  AViewInfo->PressedButton = AViewInfo->SelectedButton = -1;
  // -1 stands for a side without buttons; CalculateButtonBounds fills these in.
  FLeftSideLeftmostButtonIndex = FLeftSideRightmostButtonIndex = -1;
  FRightSideLeftmostButtonIndex = FRightSideRightmostButtonIndex = -1;
  TRect R = ABounds;
  // On Vista and later a native standalone editor whose single visible button is a drop-down gives
  // it the whole bounds, border included; in other cases the buttons stay inside their extent.
  const bool WholeBounds = !FIsInplace && NativeStyle && IsWinVistaOrLater && ButtonVisibleCount == 1 &&
                           FProperties->Buttons()->Count() > 0 && [&] {
                             for (Integer I = 0; I < FProperties->Buttons()->Count(); ++I)
                               if (FProperties->Buttons()->Items(I)->Visible())
                                 return FProperties->Buttons()->Items(I)->Kind() == bkDown;
                             return false;
                           }();
  if (!WholeBounds) {
    const TRect E = GetButtonsExtent(ACanvas);
    R = TRect{R.Left + E.Left, R.Top + E.Top, R.Right - E.Right, R.Bottom - E.Bottom};
  }
  // The layout below takes each button's width out of R, so the width has to be kept to tell used
  // space from free space.
  const Integer PrevWidth = std::max(0, cxRectWidth(R));
  DoCalculateButtonViewInfos(ACanvas, R, AViewInfo);
  CheckButtonsOnly(AViewInfo, PrevWidth, std::max(0, cxRectWidth(R)));

  const Integer Captured = GetCaptureButtonVisibleIndex();
  for (Integer I = 0; I < Integer(AViewInfo->ButtonsInfo.size()); ++I) {
    TcxEditButtonViewInfo* B = AViewInfo->ButtonsInfo[size_t(I)];
    TcxEditButtonState S = ebsNormal;
    if (!Enabled || !FProperties->Buttons()->Items(B->ButtonIndex)->Enabled())
      S = ebsDisabled;
    else if (IsButtonPressed(AViewInfo, I) || (!IsDesigning && PtInRect(B->VisibleBounds, P))) {
      // Three sources can press a button: the view info reporting it, a left press landing on it
      // now, and an earlier press still held or captured. IsButtonReallyPressed is set even where
      // CanPressButton then refuses the pressed look.
      const bool Reported = IsButtonPressed(AViewInfo, I);
      const bool OnlyLeft = Shift * TShiftState{ssLeft, ssRight, ssMiddle} == TShiftState{ssLeft};
      const bool LeftPress = Button == cxmbLeft && OnlyLeft;
      const bool WasPressed = PrevPressed == I && Shift.Contains(ssLeft);
      // Movement with the left button held counts only for the button that has the capture.
      const bool CapturedCase = Button == cxmbNone && Shift.Contains(ssLeft) && I == Captured;
      if (Reported || LeftPress || WasPressed || CapturedCase) AViewInfo->IsButtonReallyPressed = true;
      const bool AnyButton = !(Shift * TShiftState{ssLeft, ssRight, ssMiddle}).Empty();
      // Hovering selects a button only while no mouse button is down. Pressing button 0 and
      // dragging onto button 1 leaves button 1 normal, since it is neither captured nor pressed
      // before.
      if (!Reported && !AnyButton && !CapturedCase)
        S = ebsSelected;
      else if (Reported || (CapturedCase && CanPressButton(AViewInfo, I)) ||
               (OnlyLeft && ((LeftPress && CanPressButton(AViewInfo, I)) || PrevPressed == I)) || WasPressed)
        S = ebsPressed;
    }
    // The handler has the last word. It runs before the indexes and the native state are derived,
    // so these follow its answer.
    if (AViewInfo->OnGetButtonState) AViewInfo->OnGetButtonState(B, S);
    B->Data.State = S;
    if (S == ebsSelected) AViewInfo->SelectedButton = I;
    if (S == ebsPressed) AViewInfo->PressedButton = I;
    CalculateButtonNativeInfo(B);
  }

  auto Mark = [&](Integer AIndex, bool TcxEditButtonViewInfoData::*AFlag) {
    if (AIndex >= 0) AViewInfo->ButtonsInfo[size_t(AIndex)]->Data.*AFlag = true;
  };
  // In the buttons-only view both groups meet and form one row, so the ends facing each other are
  // no edges. With two buttons on each side the first keeps Leftmost and the last Rightmost; in
  // the normal view each group has both.
  const bool HasLeft = FLeftSideLeftmostButtonIndex >= 0, HasRight = FRightSideRightmostButtonIndex >= 0;
  Mark(FLeftSideLeftmostButtonIndex, &TcxEditButtonViewInfoData::Leftmost);
  if (!(ButtonsOnlyStyle && HasRight)) Mark(FLeftSideRightmostButtonIndex, &TcxEditButtonViewInfoData::Rightmost);
  if (!(ButtonsOnlyStyle && HasLeft)) Mark(FRightSideLeftmostButtonIndex, &TcxEditButtonViewInfoData::Leftmost);
  Mark(FRightSideRightmostButtonIndex, &TcxEditButtonViewInfoData::Rightmost);
  // Cleared after the layout and stretching, which still need the sides. GetClientExtent then
  // measures every button from the right, which leaves the client area no width when the row fills
  // the bounds.
  if (ButtonsOnlyStyle)
    for (TcxEditButtonViewInfo* B : AViewInfo->ButtonsInfo) B->Data.LeftAlignment = false;
}

// Walks the collection backwards, and each button takes the outermost free place on its side. The
// last right-aligned button thus sits at the right edge, and the last left-aligned one at the left
// edge. AButtonsRect returns the space still free.
void TcxCustomEditViewData::DoCalculateButtonViewInfos(TcxCanvas* ACanvas, TRect& AButtonsRect,
                                                       TcxCustomEditViewInfo* AViewInfo) {
  AViewInfo->HasTextButtons = false;
  TcxCustomEditButtons* Buttons = FProperties->Buttons();
  const TcxEditButtonStyle Style = GetButtonsStyle();
  Integer Visible = Integer(AViewInfo->ButtonsInfo.size());
  for (Integer I = Buttons->Count() - 1; I >= 0 && Visible > 0; --I) {
    TcxCustomEditButton* Button = Buttons->Items(I);
    if (!Button->Visible()) continue;
    --Visible;
    TcxEditButtonViewInfo* B = AViewInfo->ButtonsInfo[size_t(Visible)];
    // The font is selected once, at the first caption button met, before its width is measured.
    if (Button->Kind() == bkText && !AViewInfo->HasTextButtons) {
      AViewInfo->HasTextButtons = true;
      if (ACanvas) {
        ACanvas->SetFont(FStyle->VisibleFont());
        AViewInfo->PrepareCanvasFont(ACanvas->Canvas());
      }
    }
    // Both indexes must be set before CalculateButtonViewInfo, which finds the button through
    // them.
    B->ButtonIndex = I;
    B->ButtonVisibleIndex = Visible;
    B->Data.Style = Style;
    CalculateButtonViewInfo(ACanvas, AViewInfo, Visible, AButtonsRect);
  }
}

void TcxCustomEditViewData::InitializeButtonInfo(TcxCustomEditViewInfo* AViewInfo, Integer AButtonVisibleIndex) {
  TcxEditButtonViewInfo* B = AViewInfo->ButtonsInfo[size_t(AButtonVisibleIndex)];
  TcxCustomEditButton* Button = FProperties->Buttons()->Items(B->ButtonIndex);
  TcxEditButtonViewInfoData& D = B->Data;
  // Only a lone drop-down button is drawn as part of a combo box; GetButtonNativeTheme chooses the
  // theme by this flag.
  D.ComboBoxStyle = AViewInfo->ButtonsInfo.size() == 1 && Button->Kind() == bkDown;
  D.UseSkins = AViewInfo->UseSkins;
  D.Kind = Button->Kind();
  if (D.Kind == bkText) {
    D.Caption = Button->Caption();
    D.TextColor = D.UseSkins && AViewInfo->Painter ? AViewInfo->Painter->EditButtonTextColor() : Button->TextColor();
    D.VisibleCaption = Button->VisibleCaption();
  }
  D.ContentAlignment = Button->ContentAlignment();
  D.Default = Button->Default();
  B->Images = FProperties->Images();
  B->ImageIndex = Button->ImageIndex();
  // A null glyph lets the measuring code turn to the image list.
  B->Glyph = Button->HasGlyph() ? Button->Glyph() : nullptr;
  B->HasBackground = AViewInfo->HasBackground;
  D.Gradient = FStyle->GradientButtons();
  D.Hint = Button->Hint();
  // The action link can rewrite the hint just copied.
  if (Button->ActionLink()) Button->ActionLink()->PrepareHint(D.Hint);
  D.ActionLink = Button->ActionLink();
  D.IsInplace = FIsInplace;
  D.LeftAlignment = IsButtonLeftAligned(AViewInfo, AButtonVisibleIndex);
  // Reset on every layout because the edge flags are set only after all buttons have been placed.
  D.Leftmost = D.Rightmost = false;
  D.NativeStyle = AViewInfo->NativeStyle;
  B->Stretchable = Button->Stretchable();
  Integer W = Button->Width();
  // A width of 0 means automatic. The handler may supply one; if it stays 0,
  // CalculateEditDefaultButtonWidth gets it that way.
  if (W == 0) {
    if (OnGetDefaultButtonWidth)
      OnGetDefaultButtonWidth(this, B->ButtonIndex, W);
  }
  B->Width = W;
  const TcxEditButtonTransparency T = FStyle->ButtonTransparency();
  D.Transparent = T == ebtAlways || (T == ebtInactive && !Selected);
  D.BackgroundColor = AViewInfo->BackgroundColor();
}

// Bounds keeps the full width while VisibleBounds is cut to the free space. With 0 to 30 free and
// buttons of 17 on the right, the first gets 13 to 30. The second gets bounds from -4 to 13, of
// which 0 to 13 is visible.
void TcxCustomEditViewData::CalculateButtonBounds(TcxCanvas* ACanvas, TcxCustomEditViewInfo* AViewInfo,
                                                  Integer AButtonVisibleIndex, TRect& ButtonsRect) {
  TcxEditButtonViewInfo* B = AViewInfo->ButtonsInfo[size_t(AButtonVisibleIndex)];
  TRect& R = ButtonsRect;
  // Once the space is used up, further buttons get empty rectangles and don't count as an edge of
  // their side.
  if (R.Right <= R.Left || R.Bottom <= R.Top) {
    B->Bounds = B->VisibleBounds = TRect{};
    return;
  }
  const Integer W = CalculateEditDefaultButtonWidth(ACanvas, B);
  const Integer V = std::min(W, cxRectWidth(R));
  if (B->Data.LeftAlignment) {
    B->Bounds = TRect{R.Left, R.Top, R.Left + W, R.Bottom};
    B->VisibleBounds = TRect{R.Left, R.Top, R.Left + V, R.Bottom};
    R.Left += V;
    // The first button placed on a side is its outer edge, and each later one becomes the new
    // inner edge.
    if (FLeftSideLeftmostButtonIndex == -1) FLeftSideLeftmostButtonIndex = AButtonVisibleIndex;
    FLeftSideRightmostButtonIndex = AButtonVisibleIndex;
  } else {
    B->Bounds = TRect{R.Right - W, R.Top, R.Right, R.Bottom};
    B->VisibleBounds = TRect{R.Right - V, R.Top, R.Right, R.Bottom};
    R.Right -= V;
    if (FRightSideRightmostButtonIndex == -1) FRightSideRightmostButtonIndex = AButtonVisibleIndex;
    FRightSideLeftmostButtonIndex = AButtonVisibleIndex;
  }
}

void TcxCustomEditViewData::CalculateButtonViewInfo(TcxCanvas* ACanvas, TcxCustomEditViewInfo* AViewInfo,
                                                    Integer AButtonVisibleIndex, TRect& ButtonsRect) {
  InitializeButtonInfo(AViewInfo, AButtonVisibleIndex);
  CalculateButtonBounds(ACanvas, AViewInfo, AButtonVisibleIndex, ButtonsRect);
}

// Hands the free width to the buttons so that the row fills the editor. Does nothing outside the
// buttons-only view or when no space is left.
void TcxCustomEditViewData::CheckButtonsOnly(TcxCustomEditViewInfo* AViewInfo, Integer APrevButtonsWidth,
                                             Integer AButtonsWidth) {
  if (!ButtonsOnlyStyle || AButtonsWidth <= 0) return;
  std::vector<TcxEditButtonViewInfo*>& Buttons = AViewInfo->ButtonsInfo;
  std::vector<Integer> Participants;
  for (Integer I = 0; I < Integer(Buttons.size()); ++I)
    if (Buttons[size_t(I)]->Stretchable && !IgnoreButtonWhileStretching(I)) Participants.push_back(I);
  Integer Total = 0;
  // With no stretchable button they all take part, and the total is the width already used: 100
  // before and 40 free gives 60.
  if (Participants.empty()) {
    for (Integer I = 0; I < Integer(Buttons.size()); ++I) Participants.push_back(I);
    Total = APrevButtonsWidth - AButtonsWidth;
  } else
    for (Integer I : Participants) Total += cxRectWidth(Buttons[size_t(I)]->Bounds);
  std::vector<Integer> Widths;
  for (Integer I : Participants) Widths.push_back(cxRectWidth(Buttons[size_t(I)]->Bounds));
  const std::vector<Integer> Shares = GetButtonsOnlyShares(Widths, Total, AButtonsWidth);
  // Shares go by position among the participants, not by visible index.
  for (size_t K = Participants.size(); K-- > 0;) {
    TcxEditButtonViewInfo* B = Buttons[size_t(Participants[K])];
    const Integer S = Shares[K];
    if (B->Data.LeftAlignment) {
      // The old edge is kept because it tells which neighbours lie further in. A left button from
      // 0 to 20 with a share of 10 grows to 30, and those starting at 20 or beyond move by 10.
      const Integer OldRight = B->Bounds.Right;
      for (TcxEditButtonViewInfo* O : Buttons)
        if (O != B && O->Data.LeftAlignment && O->Bounds.Left >= OldRight) {
          OffsetRect(AsRECT(O->Bounds), S, 0);
          OffsetRect(AsRECT(O->VisibleBounds), S, 0);
        }
      B->Bounds.Right += S;
      B->VisibleBounds.Right += S;
    } else {
      // The mirror case: a right button from 80 to 100 with a share of 10 grows to start at 70,
      // and a neighbour from 60 to 80 moves to 50 to 70.
      const Integer OldLeft = B->Bounds.Left;
      for (TcxEditButtonViewInfo* O : Buttons)
        if (O != B && !O->Data.LeftAlignment && O->Bounds.Right <= OldLeft) {
          OffsetRect(AsRECT(O->Bounds), -S, 0);
          OffsetRect(AsRECT(O->VisibleBounds), -S, 0);
        }
      B->Bounds.Left -= S;
      B->VisibleBounds.Left -= S;
    }
  }
}

// Called last in Calculate, when the buttons have their final states.
void TcxCustomEditViewData::CheckStartButtonsFading(TcxCustomEditViewInfo* AViewInfo) {
  for (TcxEditButtonViewInfo* B : AViewInfo->ButtonsInfo) B->FadingHelper->UpdateState();
}

HTHEME TcxCustomEditViewData::GetButtonNativeTheme(TcxEditButtonViewInfo* AButtonViewInfo) {
  return OpenTheme(AButtonViewInfo->Data.ComboBoxStyle ? totComboBox : totButton);
}

// Needs the final Data.State. Without the native style part and state are zeroed, so values from
// an earlier theme don't linger.
void TcxCustomEditViewData::CalculateButtonNativeInfo(TcxEditButtonViewInfo* AButtonViewInfo) {
  TcxEditButtonViewInfoData& D = AButtonViewInfo->Data;
  D.BackgroundPartiallyTransparent = false;
  if (!D.NativeStyle) {
    D.NativePart = D.NativeState = 0;
    return;
  }
  HTHEME Theme = GetButtonNativeTheme(AButtonViewInfo);
  CalculateButtonNativePartInfo(Theme, AButtonViewInfo);
  // Skinned buttons are taken as partly transparent without asking the theme; part 0 is not passed
  // to the theme at all.
  D.BackgroundPartiallyTransparent =
      D.UseSkins || (Theme && D.NativePart != 0 && IsThemeBackgroundPartiallyTransparent(Theme, D.NativePart, D.NativeState));
}

void TcxCustomEditViewData::CalculateButtonNativePartInfo(HTHEME ATheme, TcxEditButtonViewInfo* AButtonViewInfo) {
  // Indexed by the button state, so the entries must stay in the order of TcxEditButtonState.
  static const Integer NativeButtonState[] = {4, 1, 3, 2};
  TcxEditButtonViewInfoData& D = AButtonViewInfo->Data;
  // The separate left and right drop-down parts are used only standalone on Vista and later. Other
  // buttons use part 1, and without a theme part and state are both 0.
  if (D.ComboBoxStyle && !FIsInplace && IsWinVistaOrLater && ATheme)
    D.NativePart = D.LeftAlignment ? 7 : 6;
  else
    D.NativePart = ATheme ? 1 : 0;
  D.NativeState = D.NativePart != 0 ? NativeButtonState[D.State] : 0;
}

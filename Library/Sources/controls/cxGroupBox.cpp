/*
 * Lays out, paints and runs a container control with a caption, a frame or panel look, and an
 * optional check box in the caption. The view data measures caption, check box and frame and
 * stores the rectangles in the view info, which paints from them; the control tests mouse
 * positions against the same rectangles. On skinned boxes with a caption, the caption band can lie
 * outside the client area, so the WM_NCCALCSIZE handling and the band painting must use the same
 * indent. Changes of text, alignment, font or look must refresh the layout before child controls
 * are realigned, because the client area depends on the stored caption rectangle.
 */
#include "cxGroupBox.h"

#include "cxControlsHelpers.h"
#include "cxEditPaintUtils.h"
#include "cxGraphicsImages.h"
#include "cxVariants.h"
#include "dxOffice11.h"

#include <algorithm>

bool cxGroupBox_SupportNonClientArea = true;

// ---------------------------------------------------------------------------
// Button view info

TRect TcxGroupBoxButtonViewInfo::GetGlyphRect(TcxCanvas*, TSize AGlyphSize, Integer AAlignment) {
  // Integer division rounds the centring down: a glyph 16 high in bounds 21 high starts (21 - 16)
  // / 2 = 2 below the top. A value of 1 for AAlignment puts the glyph at the left edge, and other
  // values put it at the right.
  const Integer Top = Bounds.Top + (cxRectHeight(Bounds) - AGlyphSize.cy) / 2;
  const Integer Left = AAlignment == 1 ? Bounds.Left : Bounds.Right - AGlyphSize.cx;
  return TRect{Left, Top, Left + AGlyphSize.cx, Top + AGlyphSize.cy};
}

// ---------------------------------------------------------------------------
// Properties

TcxCustomEditClass TcxCustomGroupBoxProperties::TMeta::GetContainerClass() const {
  return ClassOf<TcxCustomGroupBox>();
}

// ---------------------------------------------------------------------------
// View data

bool TcxGroupBoxViewData::TMeta::IsNativeStyle(TcxLookAndFeel* ALookAndFeel) const {
  // A skin takes precedence, so a skinned box is never native. The Office 11 look counts as a
  // candidate for native drawing as well, and a null look and feel gives false.
  return ALookAndFeel && !ALookAndFeel->SkinPainter() &&
         AreVisualStylesMustBeUsed(ALookAndFeel->NativeStyle() || ALookAndFeel->Kind() == lfOffice11, totEdit);
}

// Gives null when there is no edit or it is not a group box, so callers test the result and fall
// back to inherited behaviour.
TcxCustomGroupBox* TcxGroupBoxViewData::GroupBox() const { return dynamic_cast<TcxCustomGroupBox*>(FEdit); }

TcxContainerState TcxGroupBoxViewData::GetContainerState(const TRect&, const TPoint&, TcxMouseButton, TShiftState,
                                                         bool) {
  // Mouse position and buttons are ignored on purpose of layout: only the normal and disabled
  // states come from here, never a hot or pressed one.
  return Enabled ? TcxContainerState{csNormal} : TcxContainerState{csDisabled};
}

bool TcxGroupBoxViewData::HasShadow() {
  TcxCustomGroupBox* G = GroupBox();
  // Without a group box the first test passes and the inherited answer alone decides.
  return (G ? G->HasShadow() : true) && inherited::HasShadow();
}

TColor TcxGroupBoxViewData::GetBorderColor() {
  const TcxEditBorderStyle S = FStyle->EditBorderStyle();
  // These two border styles ignore the style's own border colour and use a highlight colour, or
  // clBtnShadow while disabled.
  if (S == ebsUltraFlat || S == ebsOffice11)
    return Enabled ? GetEditBorderHighlightColor(S == ebsOffice11) : clBtnShadow;
  return FStyle->BorderColor();
}

TRect TcxGroupBoxViewData::GetBorderExtent() {
  const TRect E = inherited::GetBorderExtent();
  TcxCustomGroupBox* G = GroupBox();
  // In-place editors and panels have no caption set into the border, so the inherited extent is
  // complete for them.
  if (!G || FIsInplace || G->IsPanelStyle()) return E;
  return cxGroupBoxBorderExtent(E, cxTextHeight(G->CaptionFont()), G->Alignment(), true);
}

TRect TcxGroupBoxViewData::GetClientExtent(TcxCanvas*, TcxCustomEditViewInfo* AViewInfo) {
  TcxGroupBoxClientExtentInput In;
  // Taken from the base class and not from the override above, which already accounts for the
  // caption height. Here the caption comes in through CaptionRect, and using both would count it
  // twice.
  In.Base = inherited::GetBorderExtent();
  TcxCustomGroupBox* G = GroupBox();
  if (!G) return In.Base;
  TcxCustomLookAndFeelPainter* Skin = FStyle->LookAndFeel()->SkinPainter();
  In.Position = G->CaptionPosition();
  In.Indent = G->GetCaptionRectIndent();
  In.HasNonClientArea = G->HasNonClientArea();
  if (Skin && !FIsInplace) {
    In.Skinned = true;
    In.ContentOffsets = G->IsPanelStyle() ? Skin->PanelBorderSize() : Skin->GroupBoxBorderSize(false, In.Position);
  }
  // A centred caption belongs to no side, so it takes no room away from the client area.
  In.HasCaptionTerm = !FIsInplace && !G->IsPanelStyle() && G->Alignment() != alCenterCenter;
  // The caption rectangle is the one left by the last layout run, so a stale view info gives a
  // stale client area. A null or foreign view info leaves the default rectangle in place.
  if (auto* V = dynamic_cast<TcxGroupBoxViewInfo*>(AViewInfo)) In.CaptionRect = V->CaptionRect;
  return cxGroupBoxClientExtent(In);
}

void TcxGroupBoxViewData::Calculate(TcxCanvas* ACanvas, const TRect& ABounds, const TPoint& P, TcxMouseButton Button,
                                    TShiftState Shift, TcxCustomEditViewInfo* AViewInfo, bool AIsMouseEvent) {
  // The cast is unchecked, so callers must pass a TcxGroupBoxViewInfo.
  auto* V = static_cast<TcxGroupBoxViewInfo*>(AViewInfo);
  V->IsDesigning = IsDesigning;
  if (TcxCustomGroupBox* G = GroupBox()) {
    // CalculateButtonsViewInfo reads this flag to reserve room for the check box, so it has to be
    // set before the layout runs. The check state is left as it was while the box is hidden.
    V->FCheckBoxVisible = G->GetCheckBoxVisible();
    if (V->FCheckBoxVisible) V->FCheckBoxCheckState = G->CheckState();
  }
  inherited::Calculate(ACanvas, ABounds, P, Button, Shift, AViewInfo, AIsMouseEvent);
}

void TcxGroupBoxViewData::CalculateButtonsViewInfo(TcxCanvas* ACanvas, const TRect& ABounds, const TPoint& P,
                                                   TcxMouseButton Button, TShiftState Shift,
                                                   TcxCustomEditViewInfo* AViewInfo, bool AIsMouseEvent) {
  inherited::CalculateButtonsViewInfo(ACanvas, ABounds, P, Button, Shift, AViewInfo, AIsMouseEvent);
  TcxCustomGroupBox* G = GroupBox();
  // Beyond this point only a standalone group box is laid out; in other cases the caption
  // rectangles stay untouched.
  if (FIsInplace || !G) return;
  auto* V = static_cast<TcxGroupBoxViewInfo*>(AViewInfo);
  // The caption font must be current, and selected into the canvas below, before any text is
  // measured. Drawing goes through the same AdjustCanvasFontSettings, which keeps the measured and
  // drawn sizes equal.
  G->CalculateCaptionFont();
  ACanvas->SaveState();
  TFinally Restore([&] { ACanvas->RestoreState(); });
  V->AdjustCanvasFontSettings(ACanvas);
  TcxGroupBoxCaptionInput In;
  In.Alignment = G->Alignment();
  In.CheckBoxVisible = V->FCheckBoxVisible;
  if (In.CheckBoxVisible)
    In.CheckBoxSize = GetEditCheckSize(ACanvas, V->NativeStyle, nullptr, 0, V->Painter);
  In.Focused = Focused;
  const String Text = G->Caption();
  if (!Text.empty()) {
    // Measured in a rectangle that starts at zero, since only the width and height are used. Empty
    // text skips this and keeps the default text size.
    const TRect M = G->GetCaptionRect(ACanvas, TRect{0, 0, cxRectWidth(ABounds), cxRectHeight(ABounds)});
    In.TextSize = TSize{cxRectWidth(M), cxRectHeight(M)};
  }
  TcxGroupBoxCaptionLayout L;
  const TRect ControlRect = GetControlRect(G);
  if (G->IsPanelStyle()) {
    TcxPanelLayoutInput P2;
    P2.Alignment = G->Alignment();
    P2.Bounds = V->Bounds;
    // This is the same condition as in PanelBounds, and the two must stay in step, or the caption
    // would be laid out for another area than the one painted.
    P2.ShadowApplies = !V->NativeStyle && !V->UseSkins && G->HasShadow();
    P2.BorderWidth = GetContainerBorderWidth(TcxContainerBorderStyle(FStyle->EditBorderStyle()));
    P2.CaptionIndent = G->PanelStyle()->CaptionIndent();
    // The layout calls back with the area it has chosen, because a word-wrapped caption's height
    // depends on the width it is given.
    L = cxGroupBoxPanelLayout(P2, [&](const TRect& A) {
      if (Text.empty()) return TSize{0, 0};
      const TRect M = G->GetCaptionRect(ACanvas, A);
      return TSize{cxRectWidth(M), cxRectHeight(M)};
    });
    V->FrameBorderRect = V->BorderRect;
  } else if (TcxCustomLookAndFeelPainter* Skin = FStyle->LookAndFeel()->SkinPainter()) {
    // The callback lets an OnMeasureCaptionHeight handler change the height while the layout is
    // being worked out. The skinned layout also returns its own frame rectangle, whereas the other
    // two branches take over BorderRect.
    L = cxGroupBoxSkinLayout(In, ControlRect, G->GetCaptionRectIndent(),
                             Skin->GroupBoxBorderSize(true, G->CaptionPosition()), G->HasNonClientArea(),
                             [&](Integer& H) { return G->DoMeasureCaptionHeight(Skin, H); });
    V->FrameBorderRect = L.BorderRect;
  } else {
    L = cxGroupBoxStandardLayout(In, G->Width(), G->Height(), G->ShadowWidth());
    V->FrameBorderRect = V->BorderRect;
  }
  // Panels are left out because their measuring callback already reports a zero size for empty
  // text.
  if (Text.empty() && !G->IsPanelStyle()) L.TextRect = TRect{};
  V->CaptionRect = L.CaptionRect;
  V->TextRect = L.TextRect;
  V->FCheckBoxRect = L.CheckBoxRect;
  V->FMouseFocusingRect = L.MouseFocusingRect;
  // Without a check box there is nothing to mark as focused, and DrawCheckBox skips an empty
  // rectangle.
  V->FFocusRect = V->FCheckBoxVisible ? L.FocusRect : TRect{};
}

// ---------------------------------------------------------------------------
// View info

TcxCustomGroupBox* TcxGroupBoxViewInfo::GroupBox() const { return dynamic_cast<TcxCustomGroupBox*>(FEdit); }

void TcxGroupBoxViewInfo::Offset(Integer DX, Integer DY) {
  inherited::Offset(DX, DY);
  CaptionRect = cxRectOffset(CaptionRect, DX, DY);
  FCheckBoxRect = cxRectOffset(FCheckBoxRect, DX, DY);
  FFocusRect = cxRectOffset(FFocusRect, DX, DY);
  FMouseFocusingRect = cxRectOffset(FMouseFocusingRect, DX, DY);
  FrameBorderRect = cxRectOffset(FrameBorderRect, DX, DY);
}

TRect TcxGroupBoxViewInfo::PanelBounds() {
  TcxCustomGroupBox* G = GroupBox();
  TRect B = Bounds;
  // The shadow takes its width from the right and bottom only. Native and skinned panels draw no
  // shadow and keep the full bounds.
  if (G && !NativeStyle && !UseSkins && G->HasShadow()) {
    B.Right -= cxGroupBoxShadowWidth;
    B.Bottom -= cxGroupBoxShadowWidth;
  }
  return B;
}

TRect TcxGroupBoxViewInfo::FrameBounds() {
  TcxCustomGroupBox* G = GroupBox();
  if (G && G->IsPanelStyle()) return PanelBounds();
  TRect R = FrameBorderRect;
  // FrameBorderRect lies inside the border, so it is grown by the border width on the edges that
  // are present. With a width of 2 and only the left and top edges, (10, 10, 90, 50) becomes (8,
  // 8, 90, 50).
  const Integer W = GetContainerBorderWidth(TcxContainerBorderStyle(BorderStyle));
  if (Edges.Contains(bLeft)) R.Left -= W;
  if (Edges.Contains(bTop)) R.Top -= W;
  if (Edges.Contains(bRight)) R.Right += W;
  if (Edges.Contains(bBottom)) R.Bottom += W;
  return R;
}

void TcxGroupBoxViewInfo::AdjustCanvasFontSettings(TcxCanvas* ACanvas) {
  TcxCustomGroupBox* G = GroupBox();
  if (!G) return;
  ACanvas->Font()->Assign(G->CaptionFont());
  // A text colour set explicitly in the active style wins over the painter's colour.
  if (G->ActiveStyle()->IsValueAssigned(csvTextColor)) return;
  TcxCustomLookAndFeelPainter* P =
      NativeStyle ? cxLookAndFeelPaintersManager->GetPainter(lfsNative) : Painter;
  if (!P) return;
  const TColor C = G->IsPanelStyle() ? P->PanelTextColor() : P->GroupBoxTextColor(Enabled, G->CaptionPosition());
  // clDefault means the painter has no preference, so the caption font keeps its own colour.
  if (C != clDefault) ACanvas->Font()->SetColor(C);
}

void TcxGroupBoxViewInfo::DrawParentBackground(TcxCanvas* ACanvas, const TRect& R) {
  if (FEdit) cxDrawTransparentControlBackground(FEdit, ACanvas, R);
}

void TcxGroupBoxViewInfo::InternalDrawBackground(TcxCanvas* ACanvas) {
  TcxCustomGroupBox* G = GroupBox();
  const bool Panel = G->IsPanelStyle();
  // A panel may use the native painter even when NativeStyle is false, so it is sent down the
  // native branch too.
  const bool NativePanel = Panel && Painter && Painter->LookAndFeelStyle() == lfsNative;
  if (NativeStyle || NativePanel) {
    ACanvas->SaveClipRegion();
    TFinally Restore([&] { ACanvas->RestoreClipRegion(); });
    if (!Panel) {
      if (G->IsTransparent()) {
        DrawParentBackground(ACanvas, Bounds);
      } else if (G->IsNativeBackground()) {
        cxDrawThemeParentBackground(G, ACanvas, Bounds);
        // Theme drawing works directly on the device context, so the canvas is made to select its
        // pen, brush and font afresh before further use.
        ACanvas->Canvas()->Refresh();
      } else {
        ACanvas->FillRect(Bounds, BackgroundColor());
      }
      return;
    }
    TRect R = PanelBounds();
    // Shrinks the fill to the inside of the border that DrawFrame paints later. With a border size
    // of 1, (0, 0, 100, 50) becomes (1, 1, 99, 49).
    if (BorderStyle != ebsNone && Painter) R = cxRectInflate(R, -Painter->BorderSize());
    if (G->IsTransparent()) {
      // Clipping to the inner rectangle while passing the full panel bounds keeps the border strip
      // untouched.
      ACanvas->IntersectClipRect(R);
      if (Painter) Painter->DrawPanelBackground(ACanvas, G, PanelBounds(), clDefault, clDefault);
    } else if (G->Style()->LookAndFeel()->ActiveStyle() == lfsNative) {
      if (G->IsNativeBackground())
        cxDrawThemeParentBackground(G, ACanvas, R);
      else if (Painter)
        Painter->DrawPanelBackground(ACanvas, G, R, BackgroundColor(), clDefault);
    } else if (G->Style()->LookAndFeel()->Kind() == lfOffice11 && Painter) {
      // The painters fill a single colour given first; a first colour of
      // clDefault would show the parent instead.
      switch (G->PanelStyle()->OfficeBackgroundKind()) {
        case pobkGradient:
          Painter->DrawPanelBackground(ACanvas, G, R, dxOffice11ToolbarsColor1, dxOffice11ToolbarsColor2);
          break;
        case pobkOffice11Color:
          // The plain Office 11 fill is the even mix of the two gradient colours, passed as a
          // single colour.
          Painter->DrawPanelBackground(ACanvas, G, R,
                                       dxGetMiddleRGB(dxOffice11ToolbarsColor1, dxOffice11ToolbarsColor2, 50), clDefault);
          break;
        default:
          Painter->DrawPanelBackground(ACanvas, G, R, BackgroundColor(), clDefault);
      }
    } else {
      ACanvas->FillRect(R, BackgroundColor());
    }
    return;
  }
  ACanvas->SaveClipRegion();
  TFinally Restore([&] { ACanvas->RestoreClipRegion(); });
  if (UseSkins && Painter) {
    // Starts with the whole area open to custom drawing: the panel without its shadow, the frame
    // rectangle when there is a border, or else the full bounds.
    TRect R = Panel ? PanelBounds() : (BorderStyle != ebsNone ? FrameBorderRect : Bounds);
    // A handler that reports the drawing as done replaces the entire skinned background, including
    // the parent's. The clip region is still restored on this return.
    if (G->DoCustomDrawContentBackground(ACanvas, R, Painter)) return;
    if (Panel) {
      Painter->DrawPanelContent(ACanvas, R, BorderStyle != ebsNone);
    } else if (BorderStyle != ebsNone) {
      // With no text the position is treated as centred, so none of the four cuts below applies
      // and the content fills the whole frame.
      const TcxGroupBoxCaptionPosition P = G->Caption().empty() ? cxgpCenter : G->CaptionPosition();
      // If either the caption or the content part lets the parent show through, the parent has to
      // be painted first, underneath both.
      if (Painter->IsGroupBoxTransparent(false, P) || Painter->IsGroupBoxTransparent(true, P))
        DrawParentBackground(ACanvas, GetControlRect(G));
      // The content begins where the caption ends. In a frame from 0 to 100 with a top caption
      // from 0 to 20, the content covers 20 to 100.
      if (P == cxgpTop) R.Top = CaptionRect.Bottom;
      if (P == cxgpBottom) R.Bottom = CaptionRect.Top;
      if (P == cxgpLeft) R.Left = CaptionRect.Right;
      if (P == cxgpRight) R.Right = CaptionRect.Left;
      Painter->DrawGroupBoxContent(ACanvas, R, P, Edges);
    } else if (G->IsTransparent()) {
      // A transparent box without a border shows its parent, skinned or not.
      DrawParentBackground(ACanvas, GetControlRect(G));
    } else {
      Painter->DrawGroupBoxBackground(ACanvas, Bounds, R);
    }
    return;
  }
  // The shadow goes first so that the background is painted over it and not the other way round.
  if (G->HasShadow()) DrawContainerShadow(ACanvas, FrameBounds());
  if (G->IsTransparent())
    DrawParentBackground(ACanvas, GetControlRect(G));
  else
    ACanvas->FillRect(Panel ? PanelBounds() : FrameBounds(), BackgroundColor());
}

void TcxGroupBoxViewInfo::DrawFrame(TcxCanvas* ACanvas, const TRect& R) {
  TcxCustomGroupBox* G = GroupBox();
  const bool Panel = G->IsPanelStyle();
  if (NativeStyle) {
    if (BorderStyle == ebsNone) return;
    if (Panel) {
      if (Painter) Painter->DrawBorder(ACanvas, PanelBounds());
      return;
    }
    // The native frame is built from the control rectangle and ignores R. The captioned side moves
    // in by half the text height so that the line runs through the middle of the caption: a height
    // of 14 puts the top line at 7.
    TRect F = GetControlRect(G);
    const Integer H = cxTextHeight(G->CaptionFont()) / 2;
    switch (G->CaptionPosition()) {
      case cxgpTop:
        F.Top = H;
        break;
      case cxgpLeft:
        F.Left = H;
        break;
      case cxgpBottom:
        F.Bottom -= H;
        break;
      case cxgpRight:
        F.Right -= H;
        break;
      default:
        break;
    }
    // A closed frame is asked for whatever the caption position. The gap for the caption comes
    // from the clip that InternalPaint sets before it calls here.
    if (TcxCustomLookAndFeelPainter* N = cxLookAndFeelPaintersManager->GetPainter(lfsNative))
      N->DrawGroupBoxFrame(ACanvas, F, Enabled, cxgpCenter, cxBordersAll);
    return;
  }
  // Skins paint their border together with the content in InternalDrawBackground.
  if (UseSkins) return;
  switch (BorderStyle) {
    case ebsSingle:
      ACanvas->FrameRect(R, BorderColor, 1, Edges);
      break;
    case ebsThick:
      ACanvas->FrameRect(R, BorderColor, 2, Edges);
      break;
    case ebsFlat:
      if (auto* P = cxLookAndFeelPaintersManager->GetPainter(lfsFlat))
        P->DrawGroupBoxFrame(ACanvas, R, Enabled, cxgpCenter, Edges);
      break;
    case ebs3D:
      // Without Ctl3D the border becomes one line in the window frame colour and one in the
      // background colour, so it stays two pixels wide.
      if (G->Ctl3D()) {
        if (auto* P = cxLookAndFeelPaintersManager->GetPainter(lfsStandard))
          P->DrawGroupBoxFrame(ACanvas, R, Enabled, cxgpCenter, Edges);
      } else {
        ACanvas->FrameRect(R, clWindowFrame);
        ACanvas->FrameRect(cxRectInflate(R, -1), BackgroundColor());
      }
      break;
    default:
      break;
  }
}

void TcxGroupBoxViewInfo::DrawCaption(TcxCanvas* ACanvas) {
  TcxCustomGroupBox* G = GroupBox();
  const String Text = G->Caption();
  if (Text.empty()) return;
  ACanvas->SaveState();
  TFinally Restore([&] { ACanvas->RestoreState(); });
  ACanvas->IntersectClipRect(CaptionRect);
  // Custom drawing is already confined to the caption rectangle here, but runs before the caption
  // font is selected into the canvas.
  if (G->DoCustomDrawCaption(ACanvas, CaptionRect, Painter)) return;
  AdjustCanvasFontSettings(ACanvas);
  if (UseSkins && Painter && !G->IsPanelStyle()) {
    TRect R = CaptionRect;
    const TcxGroupBoxCaptionPosition P = G->CaptionPosition();
    if (BorderStyle == ebsNone) {
      // Indexed by the caption position, so the entries must follow the order of that enumeration:
      // each position maps to the side facing it, and centre to itself.
      static constexpr TcxGroupBoxCaptionPosition Opposite[] = {cxgpBottom, cxgpTop, cxgpRight, cxgpLeft, cxgpCenter};
      const TRect O = Painter->GroupBoxBorderSize(false, Opposite[P]);
      // Widens the caption background past the clip set above, so that its outer rim is cut off.
      // With offsets of 3, (0, 0, 100, 20) is drawn as (-3, -3, 103, 23) but only the original
      // area shows.
      R = TRect{R.Left - O.Left, R.Top - O.Top, R.Right + O.Right, R.Bottom + O.Bottom};
    }
    Painter->DrawGroupBoxCaption(ACanvas, R, TextRect, P);
  }
  // A clear brush keeps the text from painting over the background just drawn.
  ACanvas->Brush()->SetStyle(bsClear);
  if (!G->IsVerticalText()) {
    TRect R = TextRect;
    cxDrawText(ACanvas->Handle(), Text, R, G->GetCaptionDrawingFlags(), ACanvas->Font()->Color(), TRANSPARENT);
  } else {
    // Vertical text turns in opposite directions on the two sides: plus 90 degrees on the left,
    // minus 90 otherwise.
    cxDrawText(ACanvas, Text, TextRect, DT_VCENTER, clDefault,
               G->CaptionPosition() == cxgpLeft ? raPlus90 : raMinus90);
  }
}

void TcxGroupBoxViewInfo::DrawCheckBox(TcxCanvas* ACanvas) {
  if (!FCheckBoxVisible) return;
  TcxCustomGroupBox* G = GroupBox();
  DrawEditCheck(ACanvas, FCheckBoxRect, FCheckBoxCheckState, FCheckBoxViewState, nullptr, 0, BorderStyle, NativeStyle,
                BorderColor, BackgroundColor(), false, IsDesigning, Focused, false,
                UseSkins ? Painter : nullptr);
  if (!cxRectIsEmpty(FFocusRect)) ACanvas->DrawFocusRect(FFocusRect);
  (void)G;
}

void TcxGroupBoxViewInfo::InternalPaint(TcxCanvas* ACanvas) {
  // In-place painting stops at the background; caption, check box and frame belong to the
  // standalone control.
  if (IsInplace) {
    if (!DrawBackground(ACanvas)) ACanvas->FillRect(Bounds, BackgroundColor());
    return;
  }
  TcxCustomGroupBox* G = GroupBox();
  if (!G) return;
  // The order matters: the background would cover anything drawn before it, and the caption must
  // be finished before its rectangle is taken out of the clip region.
  InternalDrawBackground(ACanvas);
  DrawCaption(ACanvas);
  DrawCheckBox(ACanvas);
  ACanvas->SaveClipRegion();
  TFinally Restore([&] { ACanvas->RestoreClipRegion(); });
  // Excluding the caption leaves the gap in the frame line. A panel's caption lies within its
  // area, so its border is drawn unbroken.
  if (!G->IsPanelStyle()) ACanvas->ExcludeClipRect(CaptionRect);
  DrawFrame(ACanvas, FrameBounds());
}

// ---------------------------------------------------------------------------
// The control

NV_MESSAGE_MAP(TcxCustomGroupBox) {
  M.On<&TcxCustomGroupBox::CMDialogChar>(CM_DIALOGCHAR);
  M.On<&TcxCustomGroupBox::WMNCCalcSize>(WM_NCCALCSIZE);
  M.On<&TcxCustomGroupBox::DXMUpdateNonClientArea>(DXM_UPDATENONCLIENTAREA);
}

void TcxCustomGroupBox::Create(TComponent* AOwner) {
  // Set ahead of the inherited call so that anything it triggers already sees the final value. It
  // must match the default declared in Published.
  FRedrawOnResize = true;
  inherited::Create(AOwner);
  SetControlStyle(ControlStyle() + TControlStyle{csParentBackground});
}

void TcxCustomGroupBox::Initialize() {
  inherited::Initialize();
  SetControlStyle(ControlStyle() + TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents});
  SetBounds(Left(), Top(), 185, 105);
  // Until this line runs the font pointer is null, which is why CalculateCaptionFont and the style
  // and look change handlers test it.
  FCaptionFont = New<TFont>();
  CalculateCaptionFont();
  SetTabStop(false);
  FPanelStyle = CreatePanelStyle();
}

void TcxCustomGroupBox::Destroy() {
  // The pointer is cleared before the inherited teardown, so late style notifications find null
  // and skip the caption work.
  FreeAndNil(FCaptionFont);
  FreeAndNil(FPanelStyle);
  inherited::Destroy();
}

TcxPanelStyle* TcxCustomGroupBox::CreatePanelStyle() {
  auto* S = New<TcxPanelStyle>();
  // Both callbacks hold a pointer to this control, so the panel style must not outlive it. Destroy
  // frees it for that reason.
  S->UpdateCaption = [this] { UpdateCaption(); };
  S->IsOffice11LookAndFeel = [this] { return Style()->LookAndFeel()->Kind() == lfOffice11; };
  return S;
}

void TcxCustomGroupBox::Toggle() {
  const TcxScopedLock ChangeEventsLock(this, &TcxCustomEdit::LockChangeEvents, true);
  {
    // The inner block ends the user action scope before the value is posted, while the lock on
    // change events lasts until the method returns.
    const auto UserAction = UserActionScope(true);
    SetCheckState(CheckState() == cbsChecked ? cbsUnchecked : cbsChecked);
  }
  if (ActiveProperties()->ImmediatePost() && CanPostEditValue()) InternalPostEditValue();
}

TcxCheckBoxState TcxCustomGroupBox::CheckState() {
  const Variant V = EditValue();
  // Null and empty values read as unchecked, and so does any value that does not equal 1. A stored
  // 2, for example, shows as unchecked.
  if (VarIsNull(V) || VarIsEmpty(V)) return cbsUnchecked;
  return VarEquals(V, Variant(1)) ? cbsChecked : cbsUnchecked;
}

void TcxCustomGroupBox::SetCheckState(TcxCheckBoxState Value) {
  if (Value == CheckState()) return;
  Variant V;
  PrepareEditValue(Variant(Value == cbsChecked ? 1 : 0), V, false);
  // If preparing the value yields nothing, the plain 1 or 0 is stored instead.
  if (VarIsEmpty(V)) V = Variant(Value == cbsChecked ? 1 : 0);
  SetInternalEditValue(V);
  // Read back from the stored value and not copied from the argument, so the picture follows what
  // was really stored.
  if (ViewInfo()) ViewInfo()->FCheckBoxCheckState = CheckState();
  Invalidate();
}

void TcxCustomGroupBox::UpdateCheckBoxState(TShiftState Shift, Integer X, Integer Y) {
  TcxGroupBoxViewInfo* V = ViewInfo();
  if (!V || !V->FCheckBoxVisible) return;
  // Disabled comes first, then normal for design time, for a pointer outside the area, and for a
  // left button pressed elsewhere and dragged in. A press that began on the check box shows normal
  // when dragged off and pressed again when dragged back, because FCheckPressed stays set.
  TcxEditCheckState S;
  if (!Enabled())
    S = ecsDisabled;
  else if (IsDesigning() || !PtInRect(V->FMouseFocusingRect, TPoint{X, Y}) ||
           (Shift.Contains(ssLeft) && !V->FCheckPressed))
    S = ecsNormal;
  else
    S = V->FCheckPressed ? ecsPressed : ecsHot;
  // Mouse moves arrive constantly, so an unchanged state returns before any repaint is requested.
  if (S == V->FCheckBoxViewState) return;
  V->FCheckBoxViewState = S;
  InvalidateRect(V->FCheckBoxRect, false);
  // Invalidating a client rectangle does not reach a caption outside the client area, so the
  // window frame is redrawn too.
  if (HasNonClientArea() && HandleAllocated()) RedrawWindow(Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

void TcxCustomGroupBox::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseDown(Button, Shift, X, Y);
  TcxGroupBoxViewInfo* V = ViewInfo();
  // The flag has to be set before the state update below, which uses it to tell a press from mere
  // hovering.
  if (V && V->FCheckBoxVisible && Button == mbLeft && !IsDesigning() && PtInRect(V->FMouseFocusingRect, TPoint{X, Y}))
    V->FCheckPressed = true;
  UpdateCheckBoxState(Shift, X, Y);
}

void TcxCustomGroupBox::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseMove(Shift, X, Y);
  UpdateCheckBoxState(Shift, X, Y);
}

void TcxCustomGroupBox::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseUp(Button, Shift, X, Y);
  TcxGroupBoxViewInfo* V = ViewInfo();
  if (V && V->FCheckBoxVisible && Button == mbLeft) {
    // Both the press and the release must fall inside the area; releasing elsewhere cancels the
    // click.
    const bool Toggles = V->FCheckPressed && PtInRect(V->FMouseFocusingRect, TPoint{X, Y});
    // Cleared before toggling, so that code run by the value change already sees the press as
    // over.
    V->FCheckPressed = false;
    if (Toggles) Toggle();
  }
  UpdateCheckBoxState(Shift, X, Y);
}

void TcxCustomGroupBox::MouseLeave(TControl* AControl) {
  inherited::MouseLeave(AControl);
  UpdateCheckBoxState({}, -1, -1);
}

void TcxCustomGroupBox::KeyDown(Word& Key, TShiftState Shift) {
  TcxGroupBoxViewInfo* V = ViewInfo();
  // Space starts a press only from the normal or hot state. This leaves out a disabled check box,
  // and repeated key messages during a press pass to the inherited handler.
  if (Key == VK_SPACE && V && V->FCheckBoxVisible &&
      (V->FCheckBoxViewState == ecsNormal || V->FCheckBoxViewState == ecsHot)) {
    V->FCheckBoxViewState = ecsPressed;
    InvalidateRect(V->FCheckBoxRect, false);
    Key = 0;
    return;
  }
  inherited::KeyDown(Key, Shift);
}

void TcxCustomGroupBox::KeyUp(Word& Key, TShiftState Shift) {
  TcxGroupBoxViewInfo* V = ViewInfo();
  // The toggle happens on release and only while the check box is still in the pressed state.
  // Setting Key to 0 marks it as consumed.
  if (Key == VK_SPACE && V && V->FCheckBoxVisible && V->FCheckBoxViewState == ecsPressed) {
    V->FCheckBoxViewState = ecsNormal;
    Toggle();
    Key = 0;
    return;
  }
  inherited::KeyUp(Key, Shift);
}

bool TcxCustomGroupBox::DoCustomDrawCaption(TcxCanvas* ACanvas, const TRect& ABounds,
                                            TcxCustomLookAndFeelPainter* APainter) {
  // Default drawing goes ahead unless a handler is assigned and sets Done.
  bool Done = false;
  if (OnCustomDrawCaption) OnCustomDrawCaption(this, ACanvas->Canvas(), ABounds, APainter, Done);
  return Done;
}

bool TcxCustomGroupBox::DoCustomDrawContentBackground(TcxCanvas* ACanvas, const TRect& ABounds,
                                                      TcxCustomLookAndFeelPainter* APainter) {
  bool Done = false;
  if (OnCustomDrawContentBackground) OnCustomDrawContentBackground(this, ACanvas->Canvas(), ABounds, APainter, Done);
  return Done;
}

bool TcxCustomGroupBox::DoMeasureCaptionHeight(TcxCustomLookAndFeelPainter* APainter, Integer& AHeight) {
  if (!OnMeasureCaptionHeight) return false;
  const Integer Prev = AHeight;
  OnMeasureCaptionHeight(this, APainter, AHeight);
  // True means the height really changed; a handler that assigns the same value counts as not
  // having measured.
  return AHeight != Prev;
}

bool TcxCustomGroupBox::IsSkinAvailable() { return Style()->LookAndFeel()->SkinPainter() != nullptr; }

bool TcxCustomGroupBox::HasNonClientArea() {
  // All of these must hold for the caption to leave the client area. Clearing the text of a
  // skinned box turns this false, so TextChanged has to have the window frame recalculated.
  return !IsPanelStyle() && IsNonClientAreaSupported() && IsSkinAvailable() && !Caption().empty() &&
         FAlignment != alCenterCenter;
}

bool TcxCustomGroupBox::HasShadow() {
  if (!Style()->Shadow()) return false;
  // Native and skinned boxes draw no shadow even if the style asks for one. Other boxes need panel
  // style or an alignment that permits it.
  if (IsNativeStyle() || IsSkinAvailable()) return false;
  return IsPanelStyle() || cxGroupBoxAlignmentAllowsShadow(FAlignment);
}

bool TcxCustomGroupBox::IsNativeBackground() {
  return IsNativeStyle() && ParentBackground() && !IsInplace() && !Transparent();
}

bool TcxCustomGroupBox::NeedRedrawOnResize() {
  return FRedrawOnResize && (IsNativeStyle() || IsSkinAvailable() || cxIsVCLThemesEnabled());
}

TcxContainerStyle* TcxCustomGroupBox::GetActiveStyle() {
  // Only the disabled state switches styles; focused and hot states still use the base style.
  if (ViewInfo() && ViewInfo()->ContainerState.Contains(csDisabled)) return StyleDisabled();
  return Style();
}

TcxContainerStyleValues TcxCustomGroupBox::InternalGetNotPublishedStyleValues() {
  return inherited::InternalGetNotPublishedStyleValues() + TcxContainerStyleValues{csvHotTrack};
}

bool TcxCustomGroupBox::PtInCaller(const TPoint& P) {
  // WindowFromPoint expects screen coordinates, so P must be given in them. A point over a
  // windowed child gives false, because the child's handle is returned.
  return HandleAllocated() && WindowFromPoint(POINT{P.X, P.Y}) == Handle();
}

TRect TcxCustomGroupBox::GetCaptionRectIndent() {
  TcxCustomLookAndFeelPainter* Skin = Style()->LookAndFeel()->SkinPainter();
  // Without a skin, or in panel style, the caption takes no band of its own and the indent is zero
  // on all sides.
  if (!Skin || IsPanelStyle()) return TRect{};
  return cxGroupBoxCaptionIndent(Skin->GroupBoxBorderSize(true, CaptionPosition()), CaptionPosition());
}

// The client area must shrink by exactly the indent that PaintNonClientArea shifts by, or the
// caption would be drawn out of place.
TRect TcxCustomGroupBox::GetClientOffsets() { return GetCaptionRectIndent(); }

UINT TcxCustomGroupBox::GetCaptionDrawingFlags() {
  // Outside panel style the layout has already placed the text rectangle, so no alignment flags
  // are needed.
  if (!IsPanelStyle()) return DT_SINGLELINE;
  Integer H, V;
  // The two results index the tables below, each from 0 to 2. H = 1 and V = 0 with word wrap give
  // DT_CENTER, DT_TOP and DT_WORDBREAK.
  cxGroupBoxTextFormat(FAlignment, H, V);
  static constexpr UINT Horz[] = {DT_LEFT, DT_CENTER, DT_RIGHT};
  static constexpr UINT Vert[] = {DT_TOP, DT_VCENTER, DT_BOTTOM};
  return Horz[H] | Vert[V] | (FPanelStyle->WordWrap() ? DT_WORDBREAK : DT_SINGLELINE);
}

TRect TcxCustomGroupBox::GetCaptionRect(TcxCanvas* ACanvas, const TRect& R) {
  TRect M = R;
  // DT_CALCRECT only measures and draws nothing. The result depends on the font selected in the
  // canvas, so callers select the caption font first.
  cxDrawText(ACanvas->Handle(), Caption(), M, GetCaptionDrawingFlags() | DT_CALCRECT);
  return M;
}

void TcxCustomGroupBox::CalculateCaptionFont() {
  if (FCaptionFont) FCaptionFont->Assign(Style()->VisibleFont());
}

void TcxCustomGroupBox::UpdateCaption() {
  CalculateCaptionFont();
  // The refresh precedes the extents update, since realigning the children reads the caption
  // rectangle from the view info.
  ShortRefreshContainer(false);
  UpdateContentExtents();
}

void TcxCustomGroupBox::UpdateContentExtents() {
  if (HandleAllocated() && IsNonClientAreaSupported()) {
    dxRecalculateNonClientPart(Handle());
    // Posted and not sent, so the repaint of the frame waits until the current change has been
    // fully processed.
    PostMessageW(Handle(), DXM_UPDATENONCLIENTAREA, 0, 0);
  }
  // Runs even without a window handle, so child controls still follow a changed client area.
  Realign();
}

void TcxCustomGroupBox::SetAlignment(TcxCaptionAlignment Value) {
  if (FAlignment == Value) return;
  FAlignment = Value;
  UpdateCaption();
}

void TcxCustomGroupBox::SetPanelStyle(TcxPanelStyle* Value) {
  // Assigning into the existing object keeps its callbacks to this control alive; the passed
  // object remains the caller's.
  FPanelStyle->Assign(Value);
  UpdateCaption();
}

void TcxCustomGroupBox::TextChanged() {
  inherited::TextChanged();
  ShortRefreshContainer(false);
  UpdateContentExtents();
}

void TcxCustomGroupBox::CreateHandle() {
  inherited::CreateHandle();
  // Earlier updates skipped the window frame part for lack of a handle, so it is made up for here.
  UpdateContentExtents();
}

void TcxCustomGroupBox::ContainerStyleChanged(TObject* Sender) {
  // The font is refreshed before the inherited handling, so a layout started there measures with
  // the new font.
  CalculateCaptionFont();
  inherited::ContainerStyleChanged(Sender);
  if (FCaptionFont) UpdateContentExtents();
}

void TcxCustomGroupBox::LookAndFeelChanged(TcxLookAndFeel* Sender, TcxLookAndFeelValues AChangedValues) {
  inherited::LookAndFeelChanged(Sender, AChangedValues);
  if (!FCaptionFont) return;
  UpdateContentExtents();
  Invalidate();
}

void TcxCustomGroupBox::Resize() {
  inherited::Resize();
  // A new size moves or stretches the caption band, which lies outside the client area and needs a
  // frame redraw of its own.
  if (HandleAllocated() && HasNonClientArea()) RedrawWindow(Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

void TcxCustomGroupBox::Paint() {
  bool Done = false;
  if (OnCustomDraw) OnCustomDraw(this, Done);
  if (!Done) inherited::Paint();
}

void TcxCustomGroupBox::AdjustClientRect(TRect& Rect) {
  // During teardown the rectangle is left as passed in, and no view data is created.
  if (IsDestroying()) return;
  TOwned<TcxCustomEditViewData> D(CreateViewData());
  const TRect E = D->GetClientExtent(Canvas(), ViewInfo());
  Rect = GetControlRect(this);
  // Each extent is taken off its own side: a control of (0, 0, 185, 105) with extents (4, 18, 4,
  // 4) leaves (4, 18, 181, 101). A panel then loses its border width on every side as well.
  Rect = TRect{Rect.Left + E.Left, Rect.Top + E.Top, Rect.Right - E.Right, Rect.Bottom - E.Bottom};
  if (IsPanelStyle()) Rect = cxRectInflate(Rect, -FPanelStyle->BorderWidth());
}

void TcxCustomGroupBox::WMNCCalcSize(TMessage& Message) {
  // The inherited handler first sets up the usual client rectangle, which is then reduced by the
  // caption band.
  InheritedMessage<inherited>(Message);
  if (!HasNonClientArea()) return;
  const TRect O = GetClientOffsets();
  // The message carries a NCCALCSIZE_PARAMS when WParam is nonzero and a plain RECT otherwise; the
  // first rectangle is the one to change in both cases.
  RECT* R = Message.WParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(Message.LParam)->rgrc[0]
                           : reinterpret_cast<RECT*>(Message.LParam);
  R->left += O.Left;
  R->top += O.Top;
  R->right -= O.Right;
  R->bottom -= O.Bottom;
  Message.Result = 0;
}

void TcxCustomGroupBox::PaintNonClientArea(TcxCanvas* ACanvas) {
  const TRect I = GetCaptionRectIndent();
  const TRect Band = cxGroupBoxNonClientBand(ViewInfo()->CaptionRect, I, CaptionPosition());
  const TPoint Prev = ACanvas->WindowOrg();
  // Shifts the origin so that client coordinates land correctly on the window: with a top indent
  // of 20, the view's y of -20 falls on window row 0.
  ACanvas->SetWindowOrg(TPoint{Prev.X - I.Left, Prev.Y - I.Top});
  TFinally Restore([&] { ACanvas->SetWindowOrg(Prev); });
  ACanvas->SaveClipRegion();
  TFinally RestoreClip([&] { ACanvas->RestoreClipRegion(); });
  // The whole view is painted with the usual routine, and this clip keeps the result within the
  // caption band. It is set after the origin shift because the band is in view coordinates.
  ACanvas->IntersectClipRect(Band);
  ViewInfo()->Paint(ACanvas);
}

void TcxCustomGroupBox::DXMUpdateNonClientArea(TMessage&) {
  // Both conditions are tested again because they may have changed between posting and delivery of
  // the message.
  if (!IsNonClientAreaSupported() || !HandleAllocated()) return;
  RedrawWindow(Handle(), nullptr, nullptr, RDW_FRAME | RDW_ALLCHILDREN | RDW_ERASE | RDW_INVALIDATE);
  Realign();
}

void TcxCustomGroupBox::CMDialogChar(TMessage& Message) {
  if (IsAccel(Word(Message.WParam), Caption()) && CanFocus()) {
    // The flag tells code reached through SelectFirst that focus moves because of an accelerator
    // key, and it is reset even if that call throws. A result of 1 reports the key as handled.
    FIsAccelCharHandling = true;
    TFinally Done([this] { FIsAccelCharHandling = false; });
    SelectFirst();
    Message.Result = 1;
    return;
  }
  InheritedMessage<inherited>(Message);
}

// Declared defaults must match the values the control starts with, because a property at its
// default is not written to the form. RedrawOnResize = 1 pairs with Create and TabStop = 0 with
// Initialize; changing one side alone would make forms load differently. Properties marked
// Stored(false) are never written themselves.
void TcxGroupBox::Published(TPropertyTable& P) {
  using T = TcxGroupBox;
  P.Property(u"Alignment", &T::Alignment, &T::SetAlignment).SetDefault(alTopLeft);
  P.Property(u"Caption", &T::Caption, &T::SetCaption);
  P.Property(u"CaptionBkColor", &T::CaptionBkColor, &T::SetCaptionBkColor).SetIdents(ColorIdents()).Stored(false);
  P.Property(u"Color", &T::GetColor, &T::SetStyleColor).SetIdents(ColorIdents()).Stored(false);
  P.Property(u"Font", &T::GetFont, &T::SetStyleFont).Stored(false);
  P.Property(u"LookAndFeel", &T::EditLookAndFeel, &T::SetEditLookAndFeel);
  P.Property(u"PanelStyle", &T::PanelStyle, &T::SetPanelStyle);
  P.Property(u"ParentBackground", &T::ParentBackground, &T::SetParentBackground).SetDefault(1);
  P.Property(u"ParentColor", &T::ParentColor, &T::SetParentColor).SetDefault(1);
  P.Property(u"RedrawOnResize", &T::RedrawOnResize, &T::SetRedrawOnResize).SetDefault(1);
  P.Property(u"Style", &T::Style, &T::SetStyle);
  P.Property(u"StyleDisabled", &T::StyleDisabled, &T::SetStyleDisabled);
  P.Property(u"StyleFocused", &T::StyleFocused, &T::SetStyleFocused);
  P.Property(u"StyleHot", &T::StyleHot, &T::SetStyleHot);
  P.Property(u"TabOrder", &T::TabOrder, &T::SetTabOrder);
  P.Property(u"TabStop", &T::TabStop, &T::SetTabStop).SetDefault(0);
  P.Property(u"Transparent", &T::Transparent, &T::SetTransparent).SetDefault(0);
  P.Property(u"OnCustomDraw", &T::OnCustomDraw, &T::OnCustomDraw);
  P.Property(u"OnCustomDrawCaption", &T::OnCustomDrawCaption, &T::OnCustomDrawCaption);
  P.Property(u"OnCustomDrawContentBackground", &T::OnCustomDrawContentBackground, &T::OnCustomDrawContentBackground);
  P.Property(u"OnMeasureCaptionHeight", &T::OnMeasureCaptionHeight, &T::OnMeasureCaptionHeight);
}

// ---------------------------------------------------------------------------
// Module

namespace {
// Registration lets form loading find the class by its name.
void cxGroupBoxInitialization() { RegisterClasses({TcxGroupBox::StaticClass()}); }
void cxGroupBoxFinalization() {}
}  // namespace

const TdxModule cxGroupBoxModule = {u"cxGroupBox", &cxGroupBoxInitialization, &cxGroupBoxFinalization};

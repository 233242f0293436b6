/*
 * Paints standard buttons, check marks and panels with the skin painter in place of their own
 * drawing. While the skin is in use, a controller answers WM_PAINT through Draw and DoDraw, which
 * ask its view info for background, content and focus rectangle in that order. Button messages
 * reach the control first; the view info then works out FState again and repaints only on a
 * change. Caption, style and check state are read from the window whenever they are needed, so
 * only the visual state, the active flag and the last layout are stored.
 */
#include "dxSkinStdControls.h"

#include "cxDrawTextUtils.h"
#include "cxGeometry.h"
#include "cxDrawTextUtilsWin.h"
#include "cxGraphicsImages.h"
#include "cxGraphicsWin.h"

#include "ExtCtrls.h"
#include "StdCtrls.h"

#include <algorithm>

// ---------------------------------------------------------------------------
// Controllers
void TdxSkinCustomControlController::Create(HWND AHandle) {
  // The inherited call can already hook and redraw the window, so messages may arrive while
  // FViewInfo is still null. Draw and the button handlers test for that.
  inherited::Create(AHandle);
  FViewInfo = CreateViewInfo();
}

void TdxSkinCustomControlController::Destroy() {
  // FViewInfo becomes null before the inherited call unhooks the window, so a late message or
  // mouse notice finds null and not a freed object.
  FreeAndNil(FViewInfo);
  inherited::Destroy();
}

TdxSkinCustomControlViewInfo* TdxSkinCustomControlController::CreateViewInfo() {
  return New<TdxSkinCustomControlViewInfo>(this);
}

void TdxSkinCustomControlController::WndProc(TMessage& Message) {
  if (GetUseSkin()) {
    // A handled message returns here and never reaches the control's own painting, which would
    // draw the standard look over the skin.
    if (Message.Msg == WM_PAINT && WMPaint(Message)) return;
    if (Message.Msg == WM_ERASEBKGND && WMEraseBk(Message)) return;
  }
  inherited::WndProc(Message);
}

// The background is painted with the content.
bool TdxSkinCustomControlController::WMEraseBk(TMessage& Message) {
  // A non-zero result tells Windows that nothing is left to erase.
  Message.Result = 1;
  return true;
}

// A non-zero WParam is a device context supplied by the sender, and drawing goes there without
// touching the update region. Otherwise BeginPaint validates that region; without it Windows would
// keep sending WM_PAINT.
bool TdxSkinCustomControlController::WMPaint(TMessage& Message) {
  if (Message.WParam) {
    Draw(HDC(Message.WParam));
  } else {
    PAINTSTRUCT PS;
    const HDC DC = BeginPaint(FHandle, &PS);
    TFinally Done([&] { EndPaint(FHandle, &PS); });
    Draw(DC);
  }
  return true;
}

void TdxSkinCustomControlController::Draw(HDC ADC) {
  if (!FHandle || !FViewInfo) return;
  HDC DC = ADC;
  // This road serves repaints outside WM_PAINT. DCX_WINDOW puts the origin at the window's corner,
  // which matches the rectangle from ClientRect.
  if (!DC) DC = GetDCEx(FHandle, nullptr, DCX_WINDOW | DCX_CACHE | DCX_CLIPSIBLINGS | DCX_VALIDATE);
  // Only a context obtained here is released. This guard is declared before the copying one and so
  // runs after it, while the copy still has a valid target.
  TFinally Release([&] {
    if (!ADC) ReleaseDC(FHandle, DC);
  });
  if (!FDoubleBuffered) {
    DoDraw(DC);
    return;
  }
  const TRect R = FViewInfo->ClientRect();
  const HDC MemDC = CreateCompatibleDC(DC);
  // The bitmap is made compatible with DC and not with MemDC, because a new memory context holds a
  // one-pixel monochrome bitmap and would yield a monochrome buffer.
  const HBITMAP Bitmap = CreateCompatibleBitmap(DC, cxRectWidth(R), cxRectHeight(R));
  const HGDIOBJ Old = SelectObject(MemDC, Bitmap);
  // What was drawn reaches the window even when drawing fails.
  TFinally Copy([&] {
    BitBlt(DC, R.Left, R.Top, cxRectWidth(R), cxRectHeight(R), MemDC, 0, 0, SRCCOPY);
    // A bitmap cannot be deleted while it is selected, so the old one goes back first.
    SelectObject(MemDC, Old);
    DeleteObject(Bitmap);
    DeleteDC(MemDC);
  });
  DoDraw(MemDC);
}

void TdxSkinCustomControlController::DoDraw(HDC ADC) {
  TcxPaintCanvas* Canvas = cxPaintCanvas();
  Canvas->BeginPaint(ADC);
  TFinally End([&] { Canvas->EndPaint(); });
  // The saved clip confines clipping done by a view info, such as the panel's excluded children,
  // to this block. PaintControls below runs with the clip restored and draws over the skin.
  cxWithSavedClip(Canvas, [&] {
    FViewInfo->DrawBackground(Canvas);
    FViewInfo->DrawContent(Canvas);
    if (FViewInfo->IsFocused()) {
      // Drawing the caption leaves the brush clear, so it is made solid again for the focus
      // rectangle.
      Canvas->Brush()->SetStyle(bsSolid);
      Canvas->DrawFocusRect(FViewInfo->GetFocusRect());
    }
  });
  if (FWinControl) FWinControl->PaintControls(ADC, nullptr);
}

void TdxSkinCustonButtonController::Create(HWND AHandle) {
  // Set before the inherited call, which can cause a first paint.
  FDoubleBuffered = true;
  inherited::Create(AHandle);
}

TdxSkinCustonButtonViewInfo* TdxSkinCustonButtonController::ButtonViewInfo() const {
  return static_cast<TdxSkinCustonButtonViewInfo*>(FViewInfo);
}

void TdxSkinCustonButtonController::WndProc(TMessage& Message) {
  // The control handles the message first, so that BM_GETSTATE and the enabled flag already show
  // the new state when it is read below.
  inherited::WndProc(Message);
  if (!FViewInfo) return;
  switch (Message.Msg) {
    case WM_MOUSEMOVE:
      if (GetUseSkin()) {
        RECT R;
        GetWindowRect(FHandle, &R);
        // In screen coordinates: the window may have no framework control.
        BeginMouseTracking(nullptr, TRect{R.left, R.top, R.right, R.bottom}, this);
      }
      // Runs for unskinned windows too, which keeps FState current for the moment a skin comes
      // into use.
      ButtonViewInfo()->UpdateButtonState();
      break;
    case WM_ENABLE:
    case BM_SETSTATE:
    case WM_MOUSEHOVER:
    case WM_MOUSELEAVE:
    case CM_MOUSELEAVE:
      ButtonViewInfo()->UpdateButtonState();
      break;
    case WM_SETTEXT:
      // A new text need not change FState, so SetState would not repaint. The skin is drawn at
      // once over anything the control drew for itself.
      if (GetUseSkin()) Draw(nullptr);
      break;
    case WM_UPDATEUISTATE:
      // Focus and accelerator cues are being hidden or shown, again without a change of FState.
      if ((LOWORD(Message.WParam) == UIS_SET || LOWORD(Message.WParam) == UIS_CLEAR) && GetUseSkin()) Draw(nullptr);
      break;
    default:
      break;
  }
}

void TdxSkinCustonButtonController::MouseLeave() {
  if (FViewInfo) ButtonViewInfo()->UpdateButtonState();
}

TdxSkinCustomControlViewInfo* TdxSkinButtonController::CreateViewInfo() { return New<TdxSkinButtonViewInfo>(this); }

void TdxSkinButtonController::WndProc(TMessage& Message) {
  // LParam carries the control that receives the focus. A focused TButton is the only active one;
  // with the focus elsewhere, the button marked Default is. For example, moving from an edit to
  // Cancel makes Cancel active and takes the mark from a default OK button.
  if (Message.Msg == CM_FOCUSCHANGED && FViewInfo) {
    auto* Focused = reinterpret_cast<TWinControl*>(Message.LParam);
    bool Active;
    if (Focused && Focused->Is<TButton>())
      Active = Focused == FWinControl;
    else
      Active = FWinControl && FWinControl->Is<TCustomButton>() && static_cast<TCustomButton*>(FWinControl)->Default();
    static_cast<TdxSkinButtonViewInfo*>(FViewInfo)->SetActive(Active);
  }
  inherited::WndProc(Message);
}

TdxSkinCustomControlViewInfo* TdxSkinCheckBoxController::CreateViewInfo() {
  return New<TdxSkinCheckBoxViewInfo>(this);
}

TdxSkinCustomControlViewInfo* TdxSkinRadioButtonController::CreateViewInfo() {
  return New<TdxSkinRadioButtonViewInfo>(this);
}

TdxSkinCustomControlViewInfo* TdxSkinPanelController::CreateViewInfo() { return New<TdxSkinPanelViewInfo>(this); }

void TdxSkinPanelController::WndProc(TMessage& Message) {
  if (GetUseSkin()) {
    if (Message.Msg == WM_PRINTCLIENT && WMPrintClient(Message)) return;
    // Only invalidates, and the message still goes on to the inherited handler.
    if (Message.Msg == CM_COLORCHANGED) RedrawWindow(false);
  }
  inherited::WndProc(Message);
}

bool TdxSkinPanelController::WMEraseBk(TMessage& /*Message*/) { return false; }

bool TdxSkinPanelController::WMPaint(TMessage& Message) {
  // A WM_PAINT that arrives while the panel is already drawing goes to the inherited handler
  // instead of starting a second skin paint. The guard below clears the flag even if drawing
  // throws.
  if (FPainting) return false;
  FPainting = true;
  TFinally Done([&] { FPainting = false; });
  return inherited::WMPaint(Message);
}

bool TdxSkinPanelController::WMPrintClient(TMessage& Message) {
  // Result 1 means the message was already answered. A sender that passes PRF_CHECKVISIBLE wants
  // nothing from a hidden window.
  if (Message.Result == 1 || ((Message.LParam & PRF_CHECKVISIBLE) && !IsWindowVisible(FHandle))) return false;
  // In WM_PRINTCLIENT the WParam is the target context, just where WMPaint looks for one, so a
  // copy with the number changed is enough.
  TMessage Paint = Message;
  Paint.Msg = WM_PAINT;
  return WMPaint(Paint);
}

// ---------------------------------------------------------------------------
// View infos
void TdxSkinCustomControlViewInfo::Create(TdxSkinCustomControlController* AController) {
  inherited::Create();
  FController = AController;
}

void TdxSkinCustomControlViewInfo::DrawBackground(TcxCanvas* ACanvas) {
  if (Control()) cxDrawTransparentControlBackground(Control(), ACanvas, ClientRect(), true);
}

TRect TdxSkinCustomControlViewInfo::ClientRect() const {
  // Non-client parts are included despite the name. A window from (100, 200) to (175, 225) gives
  // (0, 0, 75, 25), and a failed call leaves R zero and gives an empty rectangle.
  RECT R{};
  GetWindowRect(Handle(), &R);
  return TRect{0, 0, R.right - R.left, R.bottom - R.top};
}

TFont* TdxSkinCustomControlViewInfo::Font() const { return Control() ? Control()->Font() : nullptr; }

bool TdxSkinCustomControlViewInfo::IsMouseAtControl() const {
  POINT P;
  // WindowFromPoint makes this false when another window covers the control under the mouse.
  return GetCursorPos(&P) && WindowFromPoint(P) == Handle();
}

void TdxSkinCustomControlViewInfo::SetCanvasFont(TcxCanvas* ACanvas, TColor AColor) const {
  // Assign replaces the colour too, so the colour has to be set after it.
  if (TFont* F = Font()) ACanvas->Font()->Assign(F);
  if (AColor != clDefault) ACanvas->Font()->SetColor(AColor);
}

void TdxSkinCustonButtonViewInfo::Create(TdxSkinCustomControlController* AController) {
  inherited::Create(AController);
  // Needs FController, which the inherited call sets. A button created under the mouse thus starts
  // out hot.
  UpdateButtonState();
}

TcxButtonState TdxSkinCustonButtonViewInfo::CalculateButtonState() {
  // Pressed goes before hot. The disabled state is not decided here but in SetState.
  if (SendMessageW(Handle(), BM_GETSTATE, 0, 0) & BST_PUSHED) return cxbsPressed;
  return IsMouseAtControl() ? cxbsHot : cxbsNormal;
}

String TdxSkinCustonButtonViewInfo::GetCaption() {
  const int Length = GetWindowTextLengthW(Handle());
  // One extra character holds the terminator. The reported length may exceed the real one, so the
  // text is cut to the count actually copied: "OK" takes a buffer of 3 and ends with 2.
  std::wstring Text(size_t(Length) + 1, L'\0');
  Text.resize(size_t(GetWindowTextW(Handle(), Text.data(), Length + 1)));
  return WideToString(Text);
}

bool TdxSkinCustonButtonViewInfo::GetWordWrap() const {
  return (GetWindowLongPtrW(Handle(), GWL_STYLE) & BS_MULTILINE) != 0;
}

void TdxSkinCustonButtonViewInfo::SetState(TcxButtonState Value) {
  // Replaced before the comparison, so that mouse moves over a disabled button do not repaint it
  // each time.
  if (!IsEnabled()) Value = cxbsDisabled;
  if (Value == FState) return;
  FState = Value;
  if (FController->GetUseSkin()) FController->RedrawWindow(true);
}

// Push buttons, command links and split buttons.
bool TdxSkinButtonViewInfo::IsCommandLink() const {
  // The cast yields null for a missing control as well as for a control of another class, and both
  // answer false.
  auto* B = dynamic_cast<TCustomButton*>(Control());
  return IsWinVistaOrLater && B && B->Style() == bsCommandLink;
}

bool TdxSkinButtonViewInfo::IsSplitButton() const {
  auto* B = dynamic_cast<TCustomButton*>(Control());
  return IsWinVistaOrLater && B && B->Style() == bsSplitButton;
}

void TdxSkinButtonViewInfo::SetActive(bool Value) {
  if (Value == FActive) return;
  FActive = Value;
  UpdateButtonState();
}

TcxButtonState TdxSkinButtonViewInfo::CalculateButtonState() {
  const TcxButtonState Result = inherited::CalculateButtonState();
  // Being active shows only on a button that is otherwise normal; pressed and hot go first.
  return Result == cxbsNormal && FActive ? cxbsDefault : Result;
}

TRect TdxSkinButtonViewInfo::GetFocusRect() {
  TRect R = ClientRect();
  // The drop-down part stays outside the focus. A split button of 100 by 25 gives (4, 4, 80, 21),
  // a plain one (4, 4, 96, 21).
  if (IsSplitButton()) R.Right -= SplitPartWidth;
  return cxRectInflate(R, -4);
}

TRect TdxSkinButtonViewInfo::TextRect() {
  TRect R = GetFocusRect();
  if (IsCommandLink()) {
    // Text starts right of the glyph and level with its top. With a glyph 20 wide it starts at
    // (28, 10), while the right and bottom edges keep the inset of 4.
    R.Left = CommandLinkGlyphPos.X + Painter()->GetCommandLinkGlyphSize().cx;
    R.Top = CommandLinkGlyphPos.Y;
  }
  return R;
}

String TdxSkinButtonViewInfo::GetCaption() {
  String Result = inherited::GetCaption();
  // The hint follows on a line of its own. IsCommandLink has established that the control is a
  // TCustomButton, which the static cast relies on.
  if (IsCommandLink()) Result += u"\r\n" + static_cast<TCustomButton*>(Control())->CommandLinkHint();
  return Result;
}

void TdxSkinButtonViewInfo::DrawContent(TcxCanvas* ACanvas) {
  DrawButtonBackground(ACanvas);
  DrawButtonText(ACanvas);
}

void TdxSkinButtonViewInfo::DrawButtonBackground(TcxCanvas* ACanvas) {
  TdxSkinLookAndFeelPainter* P = Painter();
  const TRect R = ClientRect();
  if (IsCommandLink()) {
    P->DrawCommandLinkBackground(ACanvas, R, FState, clDefault);
    P->DrawCommandLinkGlyph(ACanvas, CommandLinkGlyphPos, FState);
  } else if (IsSplitButton()) {
    // Both parts share one state and meet without a gap: at a width of 100 the left covers 0 to 84
    // and the right 84 to 100. The painter gets empty captions because DrawButtonText writes the
    // text.
    TRect Left = R, Right = R;
    Left.Right -= SplitPartWidth;
    Right.Left = Left.Right;
    P->DrawButton(ACanvas, Left, u"", FState, false, clDefault, clDefault, false, false, cxbpDropDownLeftPart);
    P->DrawButton(ACanvas, Right, u"", FState, false, clDefault, clDefault, false, false, cxbpDropDownRightPart);
  } else {
    P->DrawButton(ACanvas, R, u"", FState, false, clDefault, clDefault, false, false, cxbpButton);
  }
}

void TdxSkinButtonViewInfo::DrawButtonText(TcxCanvas* ACanvas) {
  const String Caption = GetCaption();
  if (Caption.empty()) return;
  Integer Flags = cxShowPrefix | cxAlignLeft;
  if (!IsCommandLink())
    Flags = cxShowPrefix | cxAlignVCenter | cxAlignHCenter | (GetWordWrap() ? cxWordBreak : cxSingleLine);
  const TRect R = TextRect();
  // With a solid brush the text would fill its background over the skin.
  ACanvas->Brush()->SetStyle(bsClear);
  // A disabled caption is embossed: highlight first, the state's colour over it.
  if (FState == cxbsDisabled) {
    SetCanvasFont(ACanvas, clBtnHighlight);
    ACanvas->DrawTexT(Caption, R, Flags);
  }
  SetCanvasFont(ACanvas, Painter()->ButtonSymbolColor(FState, clDefault));
  ACanvas->DrawTexT(Caption, R, Flags);
}

// Check boxes and radio buttons.
void TdxSkinCustomCheckButtonViewInfo::Calculate() {
  const TRect Client = ClientRect();
  const TSize Size = GetCheckMarkSize();
  // Centres the mark vertically. For a window of 100 by 17 and a mark of 13 by 13, Top is 2, the
  // mark is (0, 2, 13, 15) and the text starts at 17. With BS_LEFTTEXT the mark is (87, 2, 100,
  // 15) and the text ends at 83.
  const Integer Top = Client.Top + (cxRectHeight(Client) - Size.cy) / 2;
  FTextRect = Client;
  if (GetWindowLongPtrW(Handle(), GWL_STYLE) & BS_LEFTTEXT) {
    FCheckMarkRect = TRect{Client.Right - Size.cx, Top, Client.Right, Top + Size.cy};
    FTextRect.Right = FCheckMarkRect.Left - 4;
  } else {
    FCheckMarkRect = TRect{Client.Left, Top, Client.Left + Size.cx, Top + Size.cy};
    FTextRect.Left = FCheckMarkRect.Right + 4;
  }
}

void TdxSkinCustomCheckButtonViewInfo::DrawContent(TcxCanvas* ACanvas) {
  // The two rectangles are stored and not kept up to date, so they are computed anew before use in
  // case the window or its style changed.
  Calculate();
  DrawCheckMark(ACanvas, FCheckMarkRect);
  DrawText(ACanvas, FTextRect);
}

void TdxSkinCustomCheckButtonViewInfo::DrawText(TcxCanvas* ACanvas, const TRect& R) {
  SetCanvasFont(ACanvas, Painter()->DefaultEditorTextColor(!IsEnabled()));
  ACanvas->Brush()->SetStyle(bsClear);
  ACanvas->DrawTexT(GetCaption(), R, cxShowPrefix | cxAlignVCenter | (GetWordWrap() ? cxWordBreak : cxSingleLine));
}

TRect TdxSkinCustomCheckButtonViewInfo::GetFocusRect() {
  Calculate();
  TcxScreenCanvas* Screen = cxScreenCanvas();
  TRect Measured = FTextRect;
  // CXTO_CALCRECT draws nothing and shrinks Measured to the text. The word-break choice has to
  // agree with DrawText, or the frame would not fit the drawn lines.
  cxTextOut(Screen->Canvas(), GetCaption(), Measured, CXTO_CALCRECT | (GetWordWrap() ? CXTO_WORDBREAK : 0), Font());
  Screen->Dormant();
  TRect Result = FTextRect;
  // DrawText centres vertically, so the measured height is centred too. A text rectangle (17, 0,
  // 100, 17) and a text of 40 by 13 give (17, 2, 57, 15), and (16, 1, 58, 16) after the inflation.
  Result.Top = FTextRect.Top + (cxRectHeight(FTextRect) - cxRectHeight(Measured)) / 2;
  Result.Bottom = Result.Top + cxRectHeight(Measured);
  Result.Right = Measured.Right;
  Result = cxRectInflate(Result, 1);
  const TRect Client = ClientRect();
  // The inflation or a long caption can pass the window's edge, so each side is held inside it.
  Result.Left = std::max(Result.Left, Client.Left);
  Result.Top = std::max(Result.Top, Client.Top);
  Result.Right = std::min(Result.Right, Client.Right);
  Result.Bottom = std::min(Result.Bottom, Client.Bottom);
  return Result;
}

TSize TdxSkinCheckBoxViewInfo::GetCheckMarkSize() { return Painter()->CheckButtonSize(); }

void TdxSkinCheckBoxViewInfo::DrawCheckMark(TcxCanvas* ACanvas, const TRect& R) {
  // The clamp keeps an unexpected answer from the window within the three check states before the
  // cast.
  Painter()->DrawCheckButton(ACanvas, R, FState, TcxCheckBoxState(std::clamp(CheckState(), 0, 2)));
}

TSize TdxSkinRadioButtonViewInfo::GetCheckMarkSize() { return Painter()->RadioButtonSize(); }

void TdxSkinRadioButtonViewInfo::DrawCheckMark(TcxCanvas* ACanvas, const TRect& R) {
  Painter()->DrawRadioButton(ACanvas, R.Left, R.Top, FState, CheckState() == BST_CHECKED, IsFocused(), clNone,
                             false);
}

// Panels.
void TdxSkinPanelViewInfo::DrawBackground(TcxCanvas* ACanvas) {
  auto* Panel = static_cast<TCustomPanel*>(Control());
  if (!Panel) return;
  // Opaque children paint themselves; a copy of the panel shows them.
  if (!Panel->ControlState().Contains(csPaintCopy))
    for (Integer I = 0; I < Panel->ControlCount(); ++I) {
      TControl* Child = Panel->Controls(I);
      // The exclusion has to come before any filling below. DoDraw restores the clip afterwards.
      if (Child->Visible() && Child->ControlStyle().Contains(csOpaque)) ACanvas->ExcludeClipRect(Child->BoundsRect());
    }
  const TRect R = ClientRect();
  TdxSkinLookAndFeelPainter* P = Painter();
  if (Panel->ControlStyle().Contains(csParentBackground))
    cxDrawTransparentControlBackground(Panel, ACanvas, R, false);
  else if (Panel->Color() == clBtnFace)
    P->DrawPanelContent(ACanvas, R, false);
  else
    P->DrawPanelBackground(ACanvas, Panel, R, clDefault, Panel->Color());
  // One visible bevel is enough, and the borders go over whichever background was chosen.
  if (Panel->BevelOuter() != bvNone || Panel->BevelInner() != bvNone) P->DrawPanelBorders(ACanvas, R);
}

void TdxSkinPanelViewInfo::DrawContent(TcxCanvas* ACanvas) {
  auto* Panel = static_cast<TCustomPanel*>(Control());
  if (!Panel || !Panel->ShowCaption()) return;
  ACanvas->Brush()->SetStyle(bsClear);
  // clDefault keeps the font's own colour, so a panel with red text stays red unless the next step
  // replaces it.
  SetCanvasFont(ACanvas, clDefault);
  // Only the default text colour gives way to the skin's.
  const TColor SkinColor = Painter()->PanelTextColor();
  if (Panel->Font()->Color() == clWindowText && SkinColor != clDefault) ACanvas->Font()->SetColor(SkinColor);
  // Indexed by Alignment, so the order has to follow that enumeration: left, right, centre.
  static constexpr UINT Alignments[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
  const UINT Flags = Panel->DrawTextBiDiModeFlags(Alignments[Panel->Alignment()] | DT_VCENTER | DT_SINGLELINE |
                                                  DT_EXPANDTABS);
  cxDrawText(ACanvas, Panel->Caption(), ClientRect(), Flags);
  ACanvas->Brush()->SetStyle(bsSolid);
}

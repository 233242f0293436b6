// Panels, images, paint boxes and timers.
#include "ExtCtrls.h"

#include <algorithm>

// Paints and lays out panels, images and paint boxes, and starts and stops system timers. Panel
// setters store the value and then refresh as much as it affects: a repaint for looks, a realign
// when the bevels change the inner area, a new window when the window style changes. Panel
// painting works inwards, since Frame3D draws a ring and shrinks the caller's rectangle for the
// next step. Image flags and picture changes all meet in PictureChanged, and timer settings all
// meet in UpdateTimer, so those two methods hold the rules for their classes.
void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, Integer Width) {
  TBrush* B = Canvas->Brush();
  // The canvas brush is shared with the caller, so its colour and style are saved here and put
  // back at the end.
  TColor Saved = B->Color();
  TBrushStyle SavedStyle = B->Style();
  B->SetStyle(bsSolid);
  for (Integer I = 0; I < Width; ++I) {
    B->SetColor(TopColor);
    // The top and left strips stop one pixel short, which leaves the top-right and bottom-left
    // corners to BottomColor. For a rectangle 0,0,10,6 the top strip covers x 0 to 8, the right
    // strip covers x 9 over the full height, and the next ring starts from 1,1,9,5.
    Canvas->FillRect(::Rect(Rect.Left, Rect.Top, Rect.Right - 1, Rect.Top + 1));
    Canvas->FillRect(::Rect(Rect.Left, Rect.Top, Rect.Left + 1, Rect.Bottom - 1));
    B->SetColor(BottomColor);
    Canvas->FillRect(::Rect(Rect.Right - 1, Rect.Top, Rect.Right, Rect.Bottom));
    Canvas->FillRect(::Rect(Rect.Left, Rect.Bottom - 1, Rect.Right, Rect.Bottom));
    Rect.Left += 1;
    Rect.Top += 1;
    Rect.Right -= 1;
    Rect.Bottom -= 1;
  }
  B->SetColor(Saved);
  B->SetStyle(SavedStyle);
}

// ---------------------------------------------------------------------------
NV_MESSAGE_MAP(TCustomPanel) { M.On<&TCustomPanel::CMTextChanged>(CM_TEXTCHANGED); }

void TCustomPanel::Create(TComponent* AOwner) {
  inherited::Create(AOwner);
  // Assigns the whole set, so style flags set by the inherited Create are dropped unless listed
  // here. TImage and TPaintBox add to the set instead.
  FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csOpaque,
                   csDoubleClicks, csReplicatable, csParentBackground};
  SetBounds(0, 0, 185, 41);
  SetColor(clBtnFace);
}

void TCustomPanel::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  if (FBorderStyle == bsSingle) {
    // A 3-D panel gets the sunken client edge, which is an extended style; a flat one gets the
    // plain one-pixel border.
    if (Ctl3D()) Params.ExStyle |= WS_EX_CLIENTEDGE;
    else Params.Style |= WS_BORDER;
  }
  // With these class styles Windows would invalidate the whole client area on every change of
  // width or height.
  Params.WindowClass.style &= ~UINT(CS_HREDRAW | CS_VREDRAW);
}

// Total inset from the client edge to the caption area: the border once, plus FBevelWidth for each
// bevel that is not bvNone. Border 2, bevel width 1, a raised outer and no inner bevel give 3.
// bvSpace counts like a drawn bevel.
Integer TCustomPanel::BevelSize() const {
  Integer S = BorderWidth();
  if (FBevelOuter != bvNone) S += FBevelWidth;
  if (FBevelInner != bvNone) S += FBevelWidth;
  return S;
}

void TCustomPanel::AdjustClientRect(TRect& Rect) {
  inherited::AdjustClientRect(Rect);
  // Takes the border back out, so only the bevels are inset here. With border 3 and two bevels of
  // width 2, BevelSize() is 7 and S is 4.
  Integer S = BevelSize() - BorderWidth();
  Rect.Left += S;
  Rect.Top += S;
  Rect.Right -= S;
  Rect.Bottom -= S;
}

void TCustomPanel::Paint() {
  TCanvas* C = Canvas();
  TRect R = ClientRect();
  // Only bvLowered puts the shadow on top. Any other value, bvSpace included, is drawn as raised.
  auto Colors = [](TPanelBevel B, TColor& Top, TColor& Bottom) {
    Top = B == bvLowered ? clBtnShadow : clBtnHighlight;
    Bottom = B == bvLowered ? clBtnHighlight : clBtnShadow;
  };
  TColor Top = clBtnHighlight, Bottom = clBtnShadow;
  if (FBevelOuter != bvNone) {
    Colors(FBevelOuter, Top, Bottom);
    Frame3D(C, R, Top, Bottom, FBevelWidth);
  }
  // Draws the border as a ring in the panel's own colour. This also moves R inwards, so the inner
  // bevel lands at the distance that BevelSize counts on.
  Frame3D(C, R, Color(), Color(), BorderWidth());
  if (FBevelInner != bvNone) {
    Colors(FBevelInner, Top, Bottom);
    Frame3D(C, R, Top, Bottom, FBevelWidth);
  }
  C->Brush()->SetColor(Color());
  C->Brush()->SetStyle(bsSolid);
  C->FillRect(R);
  if (!FShowCaption) return;
  String Text = Caption();
  if (Text.empty()) return;
  // Both tables are indexed by the numeric value of the alignment, so their order has to match the
  // enums.
  static const Cardinal Aligns[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
  static const Cardinal VAligns[] = {DT_TOP, DT_BOTTOM, DT_VCENTER};
  // DT_SINGLELINE is required: DrawText ignores DT_VCENTER and DT_BOTTOM without it.
  Cardinal Flags = DrawTextBiDiModeFlags(DT_EXPANDTABS | DT_SINGLELINE | Aligns[FAlignment] | VAligns[FVerticalAlignment]);
  C->Font()->Assign(Font());
  C->Brush()->SetStyle(bsClear);
  // Copies the text unit by unit into wchar_t, which is 16 bits wide on Windows, so surrogate
  // pairs survive. The -1 length below relies on the terminator that c_str() supplies.
  std::wstring W(Text.begin(), Text.end());
  RECT WR{R.Left, R.Top, R.Right, R.Bottom};
  HDC DC = C->Handle();
  // DrawTextW is a plain GDI call and takes its text colour and background mode from the device
  // context, so both are set there directly.
  SetTextColor(DC, COLORREF(ColorToRGB(Font()->Color())));
  SetBkMode(DC, TRANSPARENT);
  DrawTextW(DC, W.c_str(), -1, &WR, Flags);
  // Undoes the clear style set for the text, so later fills with this brush paint again.
  C->Brush()->SetStyle(bsSolid);
}

void TCustomPanel::CMTextChanged(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  // The caption is drawn by Paint, so a new text shows only after a repaint.
  Invalidate();
}

void TCustomPanel::SetAlignment(TAlignment V) {
  FAlignment = V;
  Invalidate();
}
void TCustomPanel::SetVerticalAlignment(TVerticalAlignment V) {
  FVerticalAlignment = V;
  Invalidate();
}
void TCustomPanel::SetBevelInner(TPanelBevel V) {
  FBevelInner = V;
  // The bevels are part of the inset from AdjustClientRect, so aligned children must be placed
  // again before the repaint.
  Realign();
  Invalidate();
}
void TCustomPanel::SetBevelOuter(TPanelBevel V) {
  FBevelOuter = V;
  Realign();
  Invalidate();
}
void TCustomPanel::SetBevelWidth(Integer V) {
  FBevelWidth = V;
  Realign();
  Invalidate();
}
void TCustomPanel::SetBorderStyle(TBorderStyle V) {
  // Recreating the window is costly, hence the early exit that the other setters do without.
  if (FBorderStyle == V) return;
  FBorderStyle = V;
  // The border style is read in CreateParams, which takes effect only when a window is created.
  RecreateWnd();
}
void TCustomPanel::SetShowCaption(bool V) {
  FShowCaption = V;
  Invalidate();
}

// The defaults given here repeat the field initialisers in the class, such as bvRaised for the
// outer bevel and 1 for ShowCaption. Change both together.
void TCustomPanel::Published(TPropertyTable& P) {
  P.Property(u"Caption", &TControl::Caption, &TControl::SetCaption);
  P.Property(u"Alignment", &TCustomPanel::Alignment, &TCustomPanel::SetAlignment).SetDefault(taCenter);
  P.Property(u"VerticalAlignment", &TCustomPanel::VerticalAlignment, &TCustomPanel::SetVerticalAlignment)
      .SetDefault(taVerticalCenter);
  P.Property(u"BevelInner", &TCustomPanel::BevelInner, &TCustomPanel::SetBevelInner).SetDefault(bvNone);
  P.Property(u"BevelOuter", &TCustomPanel::BevelOuter, &TCustomPanel::SetBevelOuter).SetDefault(bvRaised);
  P.Property(u"BevelWidth", &TCustomPanel::BevelWidth, &TCustomPanel::SetBevelWidth).SetDefault(1);
  P.Property(u"BorderStyle", &TCustomPanel::BorderStyle, &TCustomPanel::SetBorderStyle).SetDefault(bsNone);
  P.Property(u"ShowCaption", &TCustomPanel::ShowCaption, &TCustomPanel::SetShowCaption).SetDefault(1);
  P.Property(u"FullRepaint", &TCustomPanel::FullRepaint, &TCustomPanel::SetFullRepaint).SetDefault(1);
}

// ---------------------------------------------------------------------------
void TImage::Create(TComponent* AOwner) {
  inherited::Create(AOwner);
  FControlStyle += csReplicatable;
  FPicture = New<TPicture>();
  FPicture->SetOwner(this);
  // From here on, a change reported by the picture itself runs the same update as the setters
  // below.
  FPicture->OnChange = TNotifyEvent(this, &TImage::PictureChanged);
  SetBounds(0, 0, 105, 105);
}

void TImage::Destroy() {
  // FPicture is null after this, and most methods use it unchecked, so they must not run once
  // destruction has begun.
  FreeAndNil(FPicture);
  inherited::Destroy();
}

TCanvas* TImage::ImageCanvas() {
  // An empty picture gets a blank bitmap of the control's current size; an existing graphic is
  // left in place.
  if (!FPicture->Graphic()) {
    auto* B = New<TBitmap>();
    B->SetSize(Width(), Height());
    FPicture->SetGraphic(B);
    // B is only a temporary and is gone after this, so the canvas must come from the picture's
    // bitmap and not from B.
    B->Free();
  }
  return FPicture->Bitmap()->Canvas();
}

TRect TImage::DestRect() {
  Integer W = FPicture->Width(), H = FPicture->Height();
  Integer CW = Width(), CH = Height();
  // Stretch scales both up and down. Proportional alone only shrinks: a picture that already fits
  // keeps its own size.
  if (FStretch || (FProportional && (W > CW || H > CH))) {
    // The size test keeps the MulDiv calls from dividing by zero. A picture without size takes the
    // full control instead.
    if (FProportional && W > 0 && H > 0) {
      // Compares CW/W with CH/H by cross-multiplying, in 64 bits so large sizes cannot overflow. A
      // 200x100 picture in a 100x100 control gives 10000 against 20000, so the width limits: H
      // becomes 50, then W becomes 100. Each branch scales one side before overwriting the other,
      // because MulDiv needs the old value.
      if (Int64(CW) * H > Int64(CH) * W) {
        W = MulDiv(W, CH, H);
        H = CH;
      } else {
        H = MulDiv(H, CW, W);
        W = CW;
      }
    } else {
      W = CW;
      H = CH;
    }
  }
  TRect R = Rect(0, 0, W, H);
  // A picture larger than the control gets a negative offset and is cropped on both sides: width
  // 300 in 100 starts at -100.
  if (FCenter) R = Bounds((CW - W) / 2, (CH - H) / 2, W, H);
  return R;
}

void TImage::Paint() {
  TGraphic* G = FPicture->Graphic();
  if (!G || G->Empty()) return;
  // The flag belongs to the control and is passed on at each paint, so a graphic assigned after
  // SetTransparent gets it too.
  G->SetTransparent(FTransparent);
  Canvas()->StretchDraw(DestRect(), G);
}

void TImage::PictureChanged(TObject*) {
  // Runs before the coverage test, which compares the picture with the control's new size. A
  // picture without size is skipped so that it cannot collapse the control.
  if (AutoSize() && FPicture->Width() > 0 && FPicture->Height() > 0) SetBounds(Left(), Top(), FPicture->Width(), FPicture->Height());
  TGraphic* G = FPicture->Graphic();
  // An opaque picture that covers the control needs no background.
  bool Covers = G && !G->Empty() && !FTransparent && !G->Transparent() &&
                (FStretch || (G->Width() >= Width() && G->Height() >= Height()));
  if (Covers) FControlStyle += csOpaque;
  else FControlStyle -= csOpaque;
  Invalidate();
}

// Without a sized picture the proposed width and height are left as they came in, yet the result
// is still true.
bool TImage::CanAutoSize(Integer& NewWidth, Integer& NewHeight) {
  if (FPicture->Width() > 0 && FPicture->Height() > 0) {
    NewWidth = FPicture->Width();
    NewHeight = FPicture->Height();
  }
  return true;
}

void TImage::SetStretch(bool V) {
  FStretch = V;
  // Stretching enters the coverage test, so a plain Invalidate would leave csOpaque out of date.
  // SetTransparent depends on this in the same way.
  PictureChanged(this);
}
void TImage::SetCenter(bool V) {
  FCenter = V;
  PictureChanged(this);
}
void TImage::SetProportional(bool V) {
  FProportional = V;
  PictureChanged(this);
}
void TImage::SetTransparent(bool V) {
  FTransparent = V;
  PictureChanged(this);
}

void TImage::Published(TPropertyTable& P) {
  P.Property(u"Picture", &TImage::Picture, &TImage::SetPicture);
  P.Property(u"Stretch", &TImage::Stretch, &TImage::SetStretch).SetDefault(0);
  P.Property(u"Center", &TImage::Center, &TImage::SetCenter).SetDefault(0);
  P.Property(u"Proportional", &TImage::Proportional, &TImage::SetProportional).SetDefault(0);
  P.Property(u"Transparent", &TImage::Transparent, &TImage::SetTransparent).SetDefault(0);
}

// ---------------------------------------------------------------------------
void TPaintBox::Create(TComponent* AOwner) {
  inherited::Create(AOwner);
  FControlStyle += csReplicatable;
  SetBounds(0, 0, 105, 105);
}

void TPaintBox::Paint() {
  // Without a handler nothing is drawn.
  if (OnPaint) OnPaint(this);
}

void TPaintBox::Published(TPropertyTable& P) { P.Property(u"OnPaint", &TPaintBox::OnPaint, &TPaintBox::OnPaint); }

// ---------------------------------------------------------------------------
void TTimer::Destroy() {
  // Clearing the flag first makes UpdateTimer stop the timer and return without starting another.
  // This has to come before the window is released, since KillTimer needs its handle.
  FEnabled = false;
  UpdateTimer();
  if (FWindowHandle) DeallocateHWnd(FWindowHandle);
  FWindowHandle = nullptr;
  inherited::Destroy();
}

// Stops any running timer, then starts a new one if the settings allow it. Each call therefore
// restarts the count: going from 1000 to 250 after 900 ms puts the next tick 250 ms later, not at
// once.
void TTimer::UpdateTimer() {
  if (FTimerId) KillTimer(FWindowHandle, FTimerId);
  FTimerId = 0;
  // While the component is loading, its properties arrive one by one, so the start waits for
  // Loaded.
  if (!FEnabled || FInterval == 0 || !FOnTimer || FComponentState.Contains(csLoading)) return;
  // The window comes with the first system timer: a timer that never runs
  // (the fader's, until something fades) costs no window at start-up.
  if (!FWindowHandle) FWindowHandle = AllocateHWnd(TWndMethod(this, &TTimer::WndProc));
  UINT_PTR Id = AllocateTimerId();
  if (!SetTimer(FWindowHandle, Id, FInterval, nullptr)) throw EOutOfResources(SNoTimers);
  // Stored only once SetTimer has succeeded. After the exception FTimerId is still 0, Active() is
  // false, and the window is kept for the next attempt.
  FTimerId = Id;
}

void TTimer::SetEnabled(bool V) {
  // Enabling a timer that is already enabled does not restart its interval. SetOnTimer has no such
  // test, so assigning a handler does.
  if (FEnabled == V) return;
  FEnabled = V;
  UpdateTimer();
}

void TTimer::SetInterval(Cardinal V) {
  if (FInterval == V) return;
  FInterval = V;
  UpdateTimer();
}

void TTimer::SetOnTimer(const TNotifyEvent& V) {
  FOnTimer = V;
  UpdateTimer();
}

void TTimer::Loaded() {
  inherited::Loaded();
  UpdateTimer();
}

void TTimer::Timer() {
  if (FOnTimer) FOnTimer(this);
}

void TTimer::WndProc(TMessage& Message) {
  // KillTimer does not remove WM_TIMER messages already queued, so a tick counts only if it
  // carries the current id. The last test rejects id 0 while the timer is stopped.
  if (Message.Msg == WM_TIMER && Message.WParam == FTimerId && FTimerId) {
    Timer();
    return;
  }
  Message.Result = DefWindowProcW(FWindowHandle, Message.Msg, Message.WParam, Message.LParam);
}

void TTimer::Published(TPropertyTable& P) {
  P.Property(u"Enabled", &TTimer::Enabled, &TTimer::SetEnabled).SetDefault(1);
  P.Property(u"Interval", &TTimer::Interval, &TTimer::SetInterval).SetDefault(1000);
  P.Property(u"OnTimer", &TTimer::OnTimer, &TTimer::SetOnTimer);
}

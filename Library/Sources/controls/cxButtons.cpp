// The button control: state, colours, speed-button groups, the drop-down
// menu, mouse and keys, owner drawing and the action link. Its drawing
// objects are in cxButtonsPainting.cpp.
#include "cxButtons.h"

#include "Forms.h"
#include "cxControlsHelpers.h"
#include "dxThemeManager.h"
#include "dxUxTheme.h"

#include <commctrl.h>
#include <windowsx.h>

namespace {
constexpr DWORD CommandLinkStyles[] = {BS_COMMANDLINK, BS_DEFCOMMANDLINK};
constexpr DWORD SplitButtonStyles[] = {BS_SPLITBUTTON, BS_DEFSPLITBUTTON};

// GetVersion keeps the major version in the low byte of the low word; Vista is version 6.0.
bool IsVistaOrLater() { return LOBYTE(LOWORD(GetVersion())) >= 6; }
}  // namespace

// An Office 11 painter without a skin is replaced by the native painter when button visual styles
// are available, else by the standard one. In other cases, and when the manager has no painter for
// that style, the look and feel's own painter is returned.
TcxCustomLookAndFeelPainter* GetButtonPainter(TcxLookAndFeel* ALookAndFeel) {
  TcxCustomLookAndFeelPainter* P = ALookAndFeel->Painter();
  if (!ALookAndFeel->SkinPainter() && P && P->LookAndFeelStyle() == lfsOffice11 && cxLookAndFeelPaintersManager) {
    TcxLookAndFeelStyle S = AreVisualStylesAvailable(totButton) ? lfsNative : lfsStandard;
    if (TcxCustomLookAndFeelPainter* R = cxLookAndFeelPaintersManager->GetPainter(S)) return R;
  }
  return P;
}

// ---------------------------------------------------------------------------
void TcxButtonCustomPersistent::Create(TcxCustomButton* AOwner) {
  inherited::Create();
  FButton = AOwner;
}

TPersistent* TcxButtonCustomPersistent::GetOwner() { return FButton; }

// ---------------------------------------------------------------------------
void TcxButtonColors::Create(TcxCustomButton* AOwner) {
  inherited::Create(AOwner);
  FColors.fill(clDefault);
}

void TcxButtonColors::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TcxButtonColors*>(Source)) {
    FColors = S->FColors;
    FAssignedColors = S->FAssignedColors;
    FButton->Invalidate();
    return;
  }
  inherited::Assign(Source);
}

void TcxButtonColors::SetColor(TcxButtonAssignedColor AIndex, TColor AValue) {
  // clNone and clDefault both clear the slot, and clDefault in a slot means unassigned. Past this
  // branch the value is a real colour, so finding it already stored means the slot is in the set
  // as well, and the early return loses nothing.
  if (AValue == clNone || AValue == clDefault) {
    FColors[AIndex] = clDefault;
    FAssignedColors -= AIndex;
  } else {
    if (FColors[AIndex] == AValue) return;
    FColors[AIndex] = AValue;
    FAssignedColors += AIndex;
  }
  FButton->Invalidate();
}

void TcxButtonColors::SetAssignedColors(TcxButtonAssignedColors AValue) {
  // Has an effect at design time only. Taking an index out resets its colour, while an index whose
  // slot still holds clDefault is dropped again: adding cxbcHot before a hot colour is chosen
  // changes nothing.
  if (!FButton->IsDesigning() || AValue == FAssignedColors) return;
  for (Integer I = cxbcDefault; I <= cxbcPressedText; ++I) {
    auto C = TcxButtonAssignedColor(I);
    if (!AValue.Contains(C)) FColors[C] = clDefault;
    else if (FColors[C] == clDefault) AValue -= C;
  }
  FAssignedColors = AValue;
  FButton->Invalidate();
}

TColor TcxButtonColors::GetColorByState(TcxButtonState AState) const {
  return cxButtonColorByState(FColors, FAssignedColors, AState, false);
}

TColor TcxButtonColors::GetTextColorByState(TcxButtonState AState) const {
  return cxButtonColorByState(FColors, FAssignedColors, AState, true);
}


// Per-index accessors for the property table, which takes member functions.
class TcxButtonColorsAccess : public TcxButtonColors {
 public:
  template <TcxButtonAssignedColor I>
  TColor Get() const { return GetColor(I); }
  template <TcxButtonAssignedColor I>
  void Set(TColor V) { SetColor(I, V); }
  template <TcxButtonAssignedColor I>
  bool Stored() const { return IsColorStored(I); }
};

void TcxButtonColors::Published(TPropertyTable& P) {
  using A = TcxButtonColorsAccess;
  // Not stored, because reading the colours back through SetColor rebuilds the set.
  P.Property(u"AssignedColors", &TcxButtonColors::AssignedColors, &TcxButtonColors::SetAssignedColors)
      .Stored(false);
#define NV_BUTTON_COLOR(Name, I) \
  P.Property(u"" #Name, &A::Get<I>, &A::Set<I>).SetIdents(ColorIdents()).Stored(&A::Stored<I>)
  NV_BUTTON_COLOR(Default, cxbcDefault);
  NV_BUTTON_COLOR(DefaultText, cxbcDefaultText);
  NV_BUTTON_COLOR(Normal, cxbcNormal);
  NV_BUTTON_COLOR(NormalText, cxbcNormalText);
  NV_BUTTON_COLOR(Hot, cxbcHot);
  NV_BUTTON_COLOR(HotText, cxbcHotText);
  NV_BUTTON_COLOR(Pressed, cxbcPressed);
  NV_BUTTON_COLOR(PressedText, cxbcPressedText);
  NV_BUTTON_COLOR(Disabled, cxbcDisabled);
  NV_BUTTON_COLOR(DisabledText, cxbcDisabledText);
#undef NV_BUTTON_COLOR
}

// ---------------------------------------------------------------------------
void TcxSpeedButtonOptions::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TcxSpeedButtonOptions*>(Source)) {
    // The group index goes first and Down after AllowAllUp: InternalSetDown refuses a down state
    // while the group index is 0 and no action is set, and AllowCheck consults AllowAllUp before a
    // release.
    SetGroupIndex(S->GroupIndex());
    SetAllowAllUp(S->AllowAllUp());
    SetCanBeFocused(S->CanBeFocused());
    SetDown(S->Down());
    SetFlat(S->Flat());
    SetTransparent(S->Transparent());
    return;
  }
  inherited::Assign(Source);
}

void TcxSpeedButtonOptions::EndUpdate() {
  --FLockCount;
  UpdateGroup();
}

// Speed-button behaviour applies to a button that belongs to a group or can't take the focus;
// changes to the flat and transparent settings cause a repaint only then.
bool TcxSpeedButtonOptions::GetActive() const { return FButton && (FGroupIndex != 0 || !FCanBeFocused); }

bool TcxSpeedButtonOptions::Down() const { return FButton->InternalState().Contains(bisDown); }

void TcxSpeedButtonOptions::SetAllowAllUp(bool AValue) {
  if (FAllowAllUp == AValue) return;
  FAllowAllUp = AValue;
  UpdateGroup();
}

void TcxSpeedButtonOptions::SetCanBeFocused(bool AValue) {
  if (FCanBeFocused == AValue) return;
  FCanBeFocused = AValue;
  UpdateGroup();
  FButton->Repaint();
}

void TcxSpeedButtonOptions::SetFlat(bool AValue) {
  if (FFlat == AValue) return;
  FFlat = AValue;
  UpdateGroup();
  if (GetActive()) FButton->Invalidate();
}

void TcxSpeedButtonOptions::SetTransparent(bool AValue) {
  if (FTransparent == AValue) return;
  FTransparent = AValue;
  UpdateGroup();
  if (GetActive()) FButton->Invalidate();
}

void TcxSpeedButtonOptions::SetGroupIndex(Integer AValue) {
  if (FGroupIndex == AValue) return;
  FGroupIndex = AValue;
  // A non-zero index announces this button's settings to its new group. Leaving the group releases
  // the button, since an ungrouped one without an action can't stay down.
  if (AValue != 0) UpdateGroup();
  else SetDown(false);
}

void TcxSpeedButtonOptions::SetDown(bool AValue) {
  // With an action attached, its Checked value decides; the action link reaches InternalSetDown
  // directly.
  if (FButton->Action()) return;
  InternalSetDown(AValue);
}

// False means there is nothing to change or the change is refused. A down button in a group
// without AllowAllUp can't simply be released, as the group could be left with none down. The
// release passes during a group update (lock held), with an action, or at design time for a speed
// button.
bool TcxSpeedButtonOptions::AllowCheck(bool AValue) const {
  if (AValue == Down()) return false;
  if (!AValue && !FAllowAllUp && FGroupIndex != 0 && FLockCount == 0 && !FButton->Action() &&
      !(FButton->GetSpeedButtonMode() && FButton->IsDesigning()))
    return false;
  return true;
}

void TcxSpeedButtonOptions::InternalSetDown(bool AValue) {
  // Without a group or an action the button can only be up, so a request for down turns into a
  // release.
  if (FGroupIndex == 0 && !FButton->Action()) AValue = false;
  if (!AllowCheck(AValue)) return;
  TcxButtonInternalStates S = FButton->InternalState();
  if (AValue) {
    // The flag is set before the broadcast because the receivers read the sender's Down() to
    // decide whether to release themselves.
    FButton->SetInternalState(S + bisDown);
    UpdateGroup();
  } else {
    FButton->SetInternalState(S - bisDown);
  }
  FButton->Invalidate();
}

void TcxSpeedButtonOptions::UpdateGroup() {
  // Needs a group, a parent to broadcast through and no lock. The siblings receive the message in
  // CMButtonPressed, which passes this button's options to their UpdateGroupValues.
  if (FLockCount != 0 || !GetActive() || FGroupIndex == 0 || !FButton->Parent()) return;
  TMessage M{};
  M.Msg = CM_BUTTONPRESSED;
  M.WParam = WPARAM(FGroupIndex);
  M.LParam = LPARAM(FButton);
  FButton->Parent()->Broadcast(M);
}

void TcxSpeedButtonOptions::UpdateGroupValues(Integer, TcxSpeedButtonOptions* ASenderOptions) {
  // The lock stops the setters below from broadcasting in turn, which would set the buttons of a
  // group answering one another, and it lets AllowCheck accept the release. CancelUpdate runs on
  // each way out.
  BeginUpdate();
  TFinally Unlock([this] { CancelUpdate(); });
  SetCanBeFocused(ASenderOptions->CanBeFocused());
  SetAllowAllUp(ASenderOptions->AllowAllUp());
  SetFlat(ASenderOptions->Flat());
  SetTransparent(ASenderOptions->Transparent());
  if (!(ASenderOptions->Down() && Down())) return;
  TBasicAction* Mine = FButton->Action();
  // Two buttons that share one action are two views of the same checked state and stay down
  // together.
  if (Mine && Mine == ASenderOptions->Button()->Action()) return;
  SetDown(false);
  if (!FButton->Action()) InternalSetDown(false);
  // SetDown does nothing on a button with an action, so that button is released by unchecking the
  // action, which comes back through the action link.
  if (auto* A = dynamic_cast<TCustomAction*>(Mine)) A->SetChecked(false);
}

bool TcxSpeedButtonOptions::IsGroupIndexStored() const {
  auto* A = FButton->ActionLink() ? dynamic_cast<TCustomAction*>(FButton->Action()) : nullptr;
  return !(A && A->GroupIndex() == FGroupIndex);
}

bool TcxSpeedButtonOptions::IsDownStored() const {
  TControlActionLink* L = FButton->ActionLink();
  return !(L && L->Action() && L->IsCheckedLinked());
}

void TcxSpeedButtonOptions::Published(TPropertyTable& P) {
  P.Property(u"GroupIndex", &TcxSpeedButtonOptions::GroupIndex, &TcxSpeedButtonOptions::SetGroupIndex)
      .SetDefault(0)
      .Stored(&TcxSpeedButtonOptions::IsGroupIndexStored);
  P.Property(u"CanBeFocused", &TcxSpeedButtonOptions::CanBeFocused, &TcxSpeedButtonOptions::SetCanBeFocused)
      .SetDefault(1);
  P.Property(u"AllowAllUp", &TcxSpeedButtonOptions::AllowAllUp, &TcxSpeedButtonOptions::SetAllowAllUp)
      .SetDefault(0);
  P.Property(u"Down", &TcxSpeedButtonOptions::Down, &TcxSpeedButtonOptions::SetDown)
      .SetDefault(0)
      .Stored(&TcxSpeedButtonOptions::IsDownStored);
  P.Property(u"Flat", &TcxSpeedButtonOptions::Flat, &TcxSpeedButtonOptions::SetFlat).SetDefault(0);
  P.Property(u"Transparent", &TcxSpeedButtonOptions::Transparent, &TcxSpeedButtonOptions::SetTransparent)
      .SetDefault(0);
}

// ---------------------------------------------------------------------------
void TcxButtonImageOptions::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TcxButtonImageOptions*>(Source)) {
    SetGlyph(S->Glyph());
    SetImageIndex(S->ImageIndex());
    SetImages(S->Images());
    SetLayout(S->Layout());
    SetMargin(S->Margin());
    SetNumGlyphs(S->NumGlyphs());
    SetSpacing(S->Spacing());
    return;
  }
  inherited::Assign(Source);
}

void TcxButtonImageOptions::Changed() {
  FButton->UpdateImageInfo();
  FButton->Invalidate();
}

void TcxButtonImageOptions::FreeNotification(TComponent* AComponent) {
  // Called from the button's Notification when a component is removed; going through SetImages
  // also refreshes the glyph object, which holds the list too.
  if (AComponent == FImages) SetImages(nullptr);
}

TBitmap* TcxButtonImageOptions::Glyph() const { return FButton->GlyphObject()->Glyph(); }
void TcxButtonImageOptions::SetGlyph(TBitmap* AValue) { FButton->GlyphObject()->SetGlyph(AValue); }
Integer TcxButtonImageOptions::NumGlyphs() const { return FButton->GlyphObject()->NumGlyphs(); }

void TcxButtonImageOptions::SetImageIndex(Integer AValue) {
  if (FImageIndex == AValue) return;
  FImageIndex = AValue;
  Changed();
}

void TcxButtonImageOptions::SetImages(TCustomImageList* AValue) {
  if (FImages == AValue) return;
  // The notification is registered for the button, whose Notification forwards removals to this
  // object, so a freed image list does not leave a stale pointer.
  if (FImages) FImages->RemoveFreeNotification(FButton);
  FImages = AValue;
  if (FImages) FImages->FreeNotification(FButton);
  Changed();
}

void TcxButtonImageOptions::SetLayout(TButtonLayout AValue) {
  if (FLayout == AValue) return;
  FLayout = AValue;
  Changed();
}

void TcxButtonImageOptions::SetMargin(Integer AValue) {
  // Values below -1 are ignored. -1 asks the layout to work the margin out (see CalculateMargins);
  // 0 and up are taken as given.
  if (FMargin == AValue || AValue < -1) return;
  FMargin = AValue;
  Changed();
}

void TcxButtonImageOptions::SetNumGlyphs(Integer AValue) {
  FButton->GlyphObject()->SetNumGlyphs(AValue);
  Changed();
}

void TcxButtonImageOptions::SetSpacing(Integer AValue) {
  if (FSpacing == AValue) return;
  FSpacing = AValue;
  Changed();
}

bool TcxButtonImageOptions::IsImageIndexStored() const {
  TControlActionLink* L = FButton->ActionLink();
  return !(L && L->Action() && L->IsImageIndexLinked());
}

void TcxButtonImageOptions::Published(TPropertyTable& P) {
  P.Property(u"Glyph", &TcxButtonImageOptions::Glyph, &TcxButtonImageOptions::SetGlyph);
  P.Property(u"ImageIndex", &TcxButtonImageOptions::ImageIndex, &TcxButtonImageOptions::SetImageIndex)
      .SetDefault(-1)
      .Stored(&TcxButtonImageOptions::IsImageIndexStored);
  P.Property(u"Images", &TcxButtonImageOptions::Images, &TcxButtonImageOptions::SetImages);
  P.Property(u"Layout", &TcxButtonImageOptions::Layout, &TcxButtonImageOptions::SetLayout).SetDefault(blGlyphLeft);
  P.Property(u"Margin", &TcxButtonImageOptions::Margin, &TcxButtonImageOptions::SetMargin).SetDefault(-1);
  P.Property(u"NumGlyphs", &TcxButtonImageOptions::NumGlyphs, &TcxButtonImageOptions::SetNumGlyphs).SetDefault(1);
  P.Property(u"Spacing", &TcxButtonImageOptions::Spacing, &TcxButtonImageOptions::SetSpacing).SetDefault(4);
}

// ---------------------------------------------------------------------------
TcxCustomButton* TcxButtonActionLink::Button() const { return static_cast<TcxCustomButton*>(FClient); }

void TcxButtonActionLink::Destroy() {
  TcxCustomButton* B = Button();
  // During the button's own destruction the glyph object may already be freed, since
  // TcxCustomButton::Destroy frees it before the inherited part runs. Otherwise the action's image
  // is taken off the button.
  if (B && !B->ComponentState().Contains(csDestroying)) {
    B->GlyphObject()->SetImages(nullptr);
    B->GlyphObject()->SetImageIndex(-1);
  }
  inherited::Destroy();
}

void TcxButtonActionLink::SetChecked(bool AValue) {
  inherited::SetChecked(AValue);
  // Uses InternalSetDown because SetDown ignores buttons that have an action.
  if (IsCheckedLinked()) Button()->SpeedButtonOptions()->InternalSetDown(AValue);
}

void TcxButtonActionLink::SetGroupIndex(Integer AValue) {
  inherited::SetGroupIndex(AValue);
  if (IsGroupIndexLinked()) Button()->SetGroupIndex(AValue);
}

void TcxButtonActionLink::SetImageIndex(Integer AValue) {
  inherited::SetImageIndex(AValue);
  if (IsImageIndexLinked()) Button()->OptionsImage()->SetImageIndex(AValue);
}

// The link holds while the button shows the action's own index. An index set on the button itself
// breaks it, and later action changes then leave the image alone.
bool TcxButtonActionLink::IsImageIndexLinked() const {
  return inherited::IsImageIndexLinked() && Button()->OptionsImage()->ImageIndex() == CustomAction()->ImageIndex();
}

// ---------------------------------------------------------------------------
NV_MESSAGE_MAP(TcxCustomButton) {
  M.On<&TcxCustomButton::CNDrawItem>(CN_DRAWITEM);
  M.On<&TcxCustomButton::CNMeasureItem>(CN_MEASUREITEM);
  M.On<&TcxCustomButton::CNCommand>(CN_COMMAND);
  M.On<&TcxCustomButton::CNKeyDown>(CN_KEYDOWN);
  // Alt combinations arrive as system keys, so both messages go to one handler for the popup
  // menu's shortcut.
  M.On<&TcxCustomButton::CNKeyDown>(CN_SYSKEYDOWN);
  M.On<&TcxCustomButton::CNCtlColorBtn>(CN_CTLCOLORBTN);
  M.On<&TcxCustomButton::WMEraseBkgnd>(WM_ERASEBKGND);
  M.On<&TcxCustomButton::WMPaint>(WM_PAINT);
  M.On<&TcxCustomButton::WMLButtonDblClk>(WM_LBUTTONDBLCLK);
  M.On<&TcxCustomButton::WMCaptureChanged>(WM_CAPTURECHANGED);
  M.On<&TcxCustomButton::WMContextMenu>(WM_CONTEXTMENU);
  M.On<&TcxCustomButton::WMWindowPosChanged>(WM_WINDOWPOSCHANGED);
  M.On<&TcxCustomButton::BCMSetNote>(BCM_SETNOTE);
  M.On<&TcxCustomButton::CMDialogChar>(CM_DIALOGCHAR);
  M.On<&TcxCustomButton::CMFontChanged>(CM_FONTCHANGED);
  M.On<&TcxCustomButton::CMTextChanged>(CM_TEXTCHANGED);
  M.On<&TcxCustomButton::CMEnabledChanged>(CM_ENABLEDCHANGED);
  M.On<&TcxCustomButton::CMButtonPressed>(CM_BUTTONPRESSED);
  // Messages from the button to itself: when posted, they let the running input handler finish
  // before the menu opens or its closing is dealt with.
  M.On<&TcxCustomButton::DXMDropDownPopupMenu>(DXM_DROPDOWNPOPUPMENU);
  M.On<&TcxCustomButton::DXMCloseUpPopupMenu>(DXM_CLOSEUPPOPUPMENU);
}

void TcxCustomButton::Create(TComponent* AOwner) {
  inherited::Create(AOwner);
  SetDoubleBuffered(true);
  FControlStyle += {csOpaque, csReflector, csOverrideStylePaint};
  FControlCanvas = New<TCanvas>();
  FCanvas = New<TcxCanvas>(FControlCanvas);
  FColors = New<TcxButtonColors>(this);
  FGlyph = GetGlyphClass().Create(this);
  FGlyph->OnChange = TNotifyEvent(this, &TcxCustomButton::GlyphChanged);
  FLookAndFeel = New<TcxLookAndFeel>(this);
  FLookAndFeel->OnChanged = TcxLookAndFeelChangedEvent(this, &TcxCustomButton::LookAndFeelChanged);
  FOptionsImage = CreateOptionsImage();
  FSpeedButtonOptions = New<TcxSpeedButtonOptions>(this);
  FViewInfo = CreateViewInfo();
}

void TcxCustomButton::Destroy() {
  // The fader and the mouse tracker were handed this button, so they let go of it before anything
  // is freed. The helper objects then go in the reverse order of their creation.
  if (dxFader) dxFader->Remove(this, true);
  EndMouseTracking(this);
  FreeAndNil(FViewInfo);
  FreeAndNil(FSpeedButtonOptions);
  FreeAndNil(FOptionsImage);
  FreeAndNil(FLookAndFeel);
  FreeAndNil(FGlyph);
  FreeAndNil(FColors);
  FreeAndNil(FCanvas);
  FreeAndNil(FControlCanvas);
  inherited::Destroy();
}

TcxButtonImageOptions* TcxCustomButton::CreateOptionsImage() { return New<TcxButtonImageOptions>(this); }
TcxButtonViewInfo* TcxCustomButton::CreateViewInfo() { return New<TcxButtonViewInfo>(this); }

void TcxCustomButton::GlyphChanged(TObject*) { Invalidate(); }

// --- state -------------------------------------------------------------------
TcxButtonState TcxCustomButton::GetButtonState() {
  // The tests run by priority: disabled hides pressed, pressed hides hot, hot hides default. The
  // two FIsPaint flags are set by DrawItem, so between paints they describe the last one drawn.
  if (!Enabled()) return cxbsDisabled;
  if (FIsPaintPressed) return cxbsPressed;
  if (FInternalState.Contains(bisHot) && CanHotTrack()) return cxbsHot;
  if (FIsPaintDefault) return cxbsDefault;
  return cxbsNormal;
}

void TcxCustomButton::SetInternalState(TcxButtonInternalStates AValue) {
  if (AValue == FInternalState) return;
  // The visible state is taken before and after the change, because some flags, such as
  // bisAccelExecute, do not alter it and must not start a fade.
  TcxButtonState Old = GetButtonState();
  FInternalState = AValue;
  CheckStartFading(Old, GetButtonState());
  Invalidate();
}

void TcxCustomButton::IncludeInternalState(TcxButtonInternalStates AStates) {
  SetInternalState(FInternalState + AStates);
}

void TcxCustomButton::ExcludeInternalState(TcxButtonInternalStates AStates) {
  SetInternalState(FInternalState - AStates);
}

void TcxCustomButton::CheckStartFading(TcxButtonState AOld, TcxButtonState ANew) {
  if (AOld == ANew || !dxFader) return;
  const bool OldCalm = AOld == cxbsDefault || AOld == cxbsNormal;
  const bool NewCalm = ANew == cxbsDefault || ANew == cxbsNormal;
  // Rest to hot fades in and hot to rest fades out, where rest is normal or default. Other
  // changes, such as hot to pressed, end a running fade so that the new state shows at once.
  if (OldCalm && ANew == cxbsHot) dxFader->FadeIn(this);
  else if (AOld == cxbsHot && NewCalm) dxFader->FadeOut(this);
  else dxFader->Remove(this, false);
}

bool TcxCustomButton::GetCanBeFocused() {
  // The null test matters because the options object is freed before the inherited destructor
  // runs. A button that does not allow speed-button options can be focused.
  return (FSpeedButtonOptions && FSpeedButtonOptions->CanBeFocused()) || !GetAllowSpeedButtonOptions();
}

Integer TcxCustomButton::GetGroupIndex() {
  return GetAllowSpeedButtonOptions() ? FSpeedButtonOptions->GroupIndex() : 0;
}

bool TcxCustomButton::GetAllowAllUp() { return FSpeedButtonOptions->AllowAllUp(); }

bool TcxCustomButton::GetSpeedButtonMode() { return !GetCanBeFocused() || GetGroupIndex() != 0; }

bool TcxCustomButton::CanFocus() { return inherited::CanFocus() && (GetCanBeFocused() || IsDesigning()); }

bool TcxCustomButton::CanHotTrack() {
  TcxCustomLookAndFeelPainter* P = GetPainter();
  return (P && P->IsButtonHotTrack() && !StandardButton()) || (FKind == cxbkCommandLink && Enabled());
}

TRect TcxCustomButton::GetMenuButtonBounds() {
  // For a split button the menu area is the strip at the right: a width of 100 and a strip of 15
  // give 85 to 100. The kinds under default use the whole client area.
  switch (FKind) {
    case cxbkStandard: return cxNullRect;
    case cxbkDropDownButton: {
      TRect R = ClientRect();
      return cxRectSetLeft(R, R.Right - FViewInfo->Painter()->GetDropDownButtonSize(),
                           FViewInfo->Painter()->GetDropDownButtonSize());
    }
    default: return ClientRect();
  }
}

void TcxCustomButton::DoDropDownMenu() {
  // A menu already shown, or one being closed by the very press that led here, is not opened
  // again.
  if (FInternalState.Contains(bisMenuVisible) || FIsDropDownMenuClosing || !HandleAllocated()) return;
  PostMessageW(Handle(), DXM_DROPDOWNPOPUPMENU, 0, 0);
}

void TcxCustomButton::UpdateImageInfo() {
  TCustomImageList* Images = FOptionsImage->Images();
  // The button's own image list wins over the one of its action. The index comes from the options
  // in both cases.
  if (!Images)
    if (auto* A = dynamic_cast<TCustomAction*>(Action()))
      if (A->ActionList()) Images = A->ActionList()->Images();
  FGlyph->SetImages(Images);
  FGlyph->SetImageIndex(FOptionsImage->ImageIndex());
}

bool TcxCustomButton::UpdateAction(TBasicAction* Action) {
  bool R = inherited::UpdateAction(Action);
  UpdateImageInfo();
  return R;
}

HPALETTE TcxCustomButton::GetPalette() { return FGlyph->Glyph()->Palette(); }

TSize TcxCustomButton::GetOptimalSize() {
  TcxScreenCanvas* C = cxScreenCanvas();
  C->SetFont(Font());
  TSize S = cxButtonOptimalSize(Caption(), [C](const String& T) { return C->TextWidth(T); }, C->TextHeight(u"Wg"));
  C->Dormant();
  return S;
}

void TcxCustomButton::SetAutoSize(bool AValue) {
  if (FAutoSize == AValue) return;
  FAutoSize = AValue;
  UpdateSize();
}

void TcxCustomButton::UpdateSize() {
  if (!FAutoSize) return;
  if (FComponentState.Contains(csLoading)) {
    TSize S = GetOptimalSize();
    SetBounds(Left(), Top(), S.cx, S.cy);
  } else {
    // The zero size is not used: CanResize replaces it with the optimal size while auto size is
    // on.
    SetBounds(Left(), Top(), 0, 0);
  }
}

bool TcxCustomButton::CanResize(Integer& NewWidth, Integer& NewHeight) {
  bool R = inherited::CanResize(NewWidth, NewHeight);
  if (R && FAutoSize) {
    TSize S = GetOptimalSize();
    NewWidth = S.cx;
    NewHeight = S.cy;
  }
  return R;
}

// --- setters -------------------------------------------------------------------
void TcxCustomButton::SetKind(TcxButtonKind AValue) {
  if (FKind == AValue) return;
  SetStyle(AValue == cxbkCommandLink ? bsCommandLink : bsPushButton);
  FKind = AValue;
  RecreateWnd();
}

void TcxCustomButton::SetPaintStyle(TcxButtonPaintStyle AValue) {
  if (FPaintStyle == AValue) return;
  FPaintStyle = AValue;
  Invalidate();
}

void TcxCustomButton::SetDescription(const String& AValue) {
  if (FDescription == AValue) return;
  FDescription = AValue;
  Invalidate();
}

void TcxCustomButton::SetShowFocusRect(bool AValue) {
  if (FShowFocusRect == AValue) return;
  FShowFocusRect = AValue;
  Invalidate();
}

void TcxCustomButton::SetUseSystemPaint(bool AValue) {
  if (FUseSystemPaint == AValue) return;
  FUseSystemPaint = AValue;
  Invalidate();
}

void TcxCustomButton::SetPopupMenu(TComponent* AValue) {
  // A component that is not a popup menu counts as null, so assigning one clears the property. The
  // free notification follows the reference, and Notification resets the field when the menu is
  // freed.
  if (!IsPopupMenu(AValue)) AValue = nullptr;
  if (FPopupMenu == AValue) return;
  if (FPopupMenu) FPopupMenu->RemoveFreeNotification(this);
  FPopupMenu = AValue;
  if (FPopupMenu) FPopupMenu->FreeNotification(this);
}

void TcxCustomButton::SetDropDownMenu(TComponent* AValue) {
  if (!IsPopupMenu(AValue)) AValue = nullptr;
  if (FDropDownMenu == AValue) return;
  if (FDropDownMenu) FDropDownMenu->RemoveFreeNotification(this);
  FDropDownMenu = AValue;
  if (FDropDownMenu) FDropDownMenu->FreeNotification(this);
}

void TcxCustomButton::LookAndFeelChanged(TcxLookAndFeel*, TcxLookAndFeelValues) {
  if (FUseSystemPaint) RecreateWnd();
  else Invalidate();
}

void TcxCustomButton::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (FOptionsImage) FOptionsImage->FreeNotification(AComponent);
  if (FGlyph) FGlyph->FreeNotification(AComponent);
  if (AComponent == FDropDownMenu) FDropDownMenu = nullptr;
  if (AComponent == FPopupMenu) FPopupMenu = nullptr;
}

// --- window -------------------------------------------------------------------
void TcxCustomButton::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  if (IsVistaOrLater()) {
    const DWORD Kind = Params.Style & 0xF;
    if (Style() == bsCommandLink && Kind == CommandLinkStyles[Default() ? 1 : 0])
      Params.Style ^= CommandLinkStyles[Default() ? 1 : 0];
    else if (Style() == bsSplitButton && Kind == SplitButtonStyles[Default() ? 1 : 0])
      Params.Style ^= SplitButtonStyles[Default() ? 1 : 0];
  }
  // The low four bits hold the button type. Owner draw replaces it for all kinds, so Windows asks
  // the button to paint itself and the request ends up in CNDrawItem.
  Params.Style = (Params.Style & ~DWORD(0xF)) | BS_OWNERDRAW;
}

void TcxCustomButton::CreateHandle() {
  const bool WasEnabled = Enabled();
  inherited::CreateHandle();
  FGlyph->CreateButtonGlyph(WasEnabled ? cxbsNormal : cxbsDisabled);
}

void TcxCustomButton::DestroyWindowHandle() {
  // Sent, not posted: a posted message would be lost with the window and bisMenuVisible would stay
  // set, which keeps DoDropDownMenu from opening the menu again.
  if (FInternalState.Contains(bisMenuVisible)) SendMessageW(Handle(), DXM_CLOSEUPPOPUPMENU, 0, 0);
  inherited::DestroyWindowHandle();
}

void TcxCustomButton::WndProc(TMessage& Message) {
  // The framework marks a default push button through BM_SETSTYLE; the
  // window must stay owner-drawn.
  if (Message.Msg == BM_SETSTYLE) Message.WParam = (Message.WParam & ~WPARAM(0xF)) | BS_OWNERDRAW;
  if (GetSpeedButtonMode() && !IsDesigning() && !GetCanBeFocused()) {
    // For a button that can't take the focus, the press does not reach the Windows button
    // procedure, which would focus it. As Windows then reports no click either, MouseUp has to
    // raise it.
    if (Message.Msg == WM_LBUTTONDOWN) {
      auto& M = reinterpret_cast<TWMMouse&>(Message);
      MouseDown(mbLeft, KeysToShiftState(Word(M.Keys)), M.XPos, M.YPos);
      Message.Result = 0;
      return;
    }
    if (Message.Msg == WM_LBUTTONDBLCLK) {
      DblClick();
      Message.Result = 0;
      return;
    }
  }
  inherited::WndProc(Message);
}

void TcxCustomButton::DefaultHandler(TMessage& Message) {
  if (!TcxControlDefaultHandlerHelper::Process(Message)) inherited::DefaultHandler(Message);
}

void TcxCustomButton::SetButtonStyle(bool ADefault) {
  if (FIsFocused == ADefault) return;
  FIsFocused = ADefault;
  Refresh();
}

// --- messages -------------------------------------------------------------------
void TcxCustomButton::CNDrawItem(TMessage& Message) {
  if (!FComponentState.Contains(csDestroying)) DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(Message.LParam));
}

void TcxCustomButton::CNMeasureItem(TMessage& Message) {
  auto* S = reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
  S->itemWidth = UINT(Width());
  S->itemHeight = UINT(Height());
}

void TcxCustomButton::CNCommand(TWMCommand& Message) {
  // Windows reports a click for the whole button. A press on the split button's menu strip has its
  // own handling in MouseDown, so its click is dropped; a keyboard click sets neither pressed flag
  // and goes through.
  if (Message.NotifyCode == BN_CLICKED && FKind == cxbkDropDownButton && !GetExecuteClick()) return;
  InheritedMessage<inherited>(Message);
}

void TcxCustomButton::CNKeyDown(TWMKey& Message) {
  if (IsPopupMenuShortCut(FPopupMenu, Message)) {
    Message.Result = 1;
    return;
  }
  InheritedMessage<inherited>(Message);
}

void TcxCustomButton::CNCtlColorBtn(TMessage&) {}

// Reports the background as erased: DrawItem paints from a buffer, and erasing first would
// flicker.
void TcxCustomButton::WMEraseBkgnd(TMessage& Message) { Message.Result = 1; }

void TcxCustomButton::WMPaint(TMessage& Message) {
  // Goes straight to the window's original procedure, which answers with the owner-draw request
  // that CNDrawItem handles.
  Message.Result = CallWindowProcW(DefWndProc(), Handle(), Message.Msg, Message.WParam, Message.LParam);
}

void TcxCustomButton::WMLButtonDblClk(TWMMouse& Message) {
  // The second press of a quick pair becomes an ordinary press, so two fast clicks count as two.
  // At run time, unfocusable speed buttons are handled earlier, in WndProc.
  Message.Result = Perform(WM_LBUTTONDOWN, WPARAM(Message.Keys), MAKELPARAM(Message.XPos, Message.YPos));
}

void TcxCustomButton::WMCaptureChanged(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  if (IsDesigning()) return;
  POINT P;
  GetCursorPos(&P);
  // Losing the capture while the cursor is still over the button keeps the flags, since MouseUp
  // needs them to decide on the click.
  if (WindowFromPoint(P) != Handle()) ExcludeInternalState({bisHot, bisPressed, bisMenuButtonPressed});
}

void TcxCustomButton::WMContextMenu(TWMContextMenu& Message) {
  if (Message.Result != 0) return;
  TPoint P{Message.XPos, Message.YPos};
  const bool FromKeyboard = P.X == -1 && P.Y == -1;
  if (IsDesigning() || (!FromKeyboard && cxRectPtIn(ClientRect(), ScreenToClient(P)))) {
    InheritedMessage<inherited>(Message);
    return;
  }
  bool Handled = false;
  DoContextPopup(P, Handled);
  Message.Result = Handled ? 1 : 0;
  if (!Handled) InheritedMessage<inherited>(Message);
}

void TcxCustomButton::WMWindowPosChanged(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  if (!FComponentState.Contains(csDestroying) && HandleAllocated() && FSpeedButtonOptions->Transparent() &&
      !GetCanBeFocused())
    Invalidate();
}

void TcxCustomButton::BCMSetNote(TMessage&) { Invalidate(); }

void TcxCustomButton::CMDialogChar(TCMDialogChar& Message) {
  // TWinControl::CanFocus passes over this class's own override, so a speed button that can't be
  // focused still answers its accelerator.
  if (IsAccel(Message.CharCode, Caption()) && TWinControl::CanFocus()) {
    // Tells Click that an accelerator caused it, so the button is not toggled; the flag is cleared
    // even if the click handler throws.
    IncludeInternalState({bisAccelExecute});
    TFinally Clear([this] { ExcludeInternalState({bisAccelExecute}); });
    Click();
    Message.Result = 1;
    return;
  }
  InheritedMessage<inherited>(Message);
}

void TcxCustomButton::CMFontChanged(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  UpdateSize();
  Invalidate();
}

void TcxCustomButton::CMTextChanged(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  UpdateSize();
}

void TcxCustomButton::CMEnabledChanged(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  if (!Enabled()) ExcludeInternalState({bisHot});
  Invalidate();
}

void TcxCustomButton::CMButtonPressed(TMessage& Message) {
  if (!GetSpeedButtonMode() || GetGroupIndex() == 0 || Integer(Message.WParam) != GetGroupIndex()) return;
  auto* Sender = reinterpret_cast<TObject*>(Message.LParam);
  auto* B = Sender ? dynamic_cast<TcxCustomButton*>(Sender) : nullptr;
  // The broadcast also reaches its sender, which must not treat itself as a rival and release its
  // own down state.
  if (!B || B == this) return;
  FSpeedButtonOptions->UpdateGroupValues(GetGroupIndex(), B->SpeedButtonOptions());
  Invalidate();
}

void TcxCustomButton::DXMDropDownPopupMenu(TMessage&) {
  if (FKind == cxbkStandard) return;
  TComponent* Menu = FDropDownMenu;
  // The handlers get a local variable, so a menu they put in is used this once and the
  // DropDownMenu property keeps its value. If they report the popup as handled, nothing is shown
  // and no state changes here.
  if (DoDropDownMenuPopup(Menu) || !Menu) return;
  // With the flag cleared here, DXMCloseUpPopupMenu finds it set only if the menu part was pressed
  // again in the meantime.
  FInternalState -= bisMenuButtonPressed;
  IncludeInternalState({bisMenuVisible});
  FIsDropDownMenuClosing = false;
  Repaint();
  TRect R = ClientRect();
  TPoint TL = ClientToScreen({R.Left, R.Top});
  ShowPopupMenu(this, Menu, cxRectOffset(R, TL), FPopupAlignment);
  if (HandleAllocated()) PostMessageW(Handle(), DXM_CLOSEUPPOPUPMENU, 0, 0);
}

void TcxCustomButton::DXMCloseUpPopupMenu(TMessage&) {
  bool Closing = FInternalState.Contains(bisMenuButtonPressed);
  MSG Msg;
  // A click that dismissed the menu may still wait in the queue. It is looked at, not taken out,
  // and if it hits the menu area FIsDropDownMenuClosing is set, so this click closes the menu
  // without opening it again. The range also covers the button-up message, so the kind is tested
  // once more.
  if (!Closing && HandleAllocated() && PeekMessageW(&Msg, Handle(), WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, PM_NOREMOVE) &&
      (Msg.message == WM_LBUTTONDOWN || Msg.message == WM_LBUTTONDBLCLK))
    Closing = cxRectPtIn(GetMenuButtonBounds(), TPoint{GET_X_LPARAM(Msg.lParam), GET_Y_LPARAM(Msg.lParam)});
  FIsDropDownMenuClosing = Closing;
  ExcludeInternalState({bisMenuVisible});
}

// --- menus -------------------------------------------------------------------
bool TcxCustomButton::DoDropDownMenuPopup(TComponent*& AMenu) {
  bool Handled = DoOnDropDownMenuPopupEx(AMenu);
  // The general event comes first. The second one takes a TPopupMenu, so it is asked only when the
  // menu is one or is null; the test also makes the cast below valid.
  if (!Handled && (!AMenu || AMenu->Is<TPopupMenu>())) {
    auto* Menu = static_cast<TPopupMenu*>(AMenu);
    Handled = DoOnDropDownMenuPopup(Menu);
    AMenu = Menu;
  }
  return Handled;
}

bool TcxCustomButton::DoOnDropDownMenuPopup(TPopupMenu*& AMenu) {
  bool Handled = false;
  if (OnDropDownMenuPopup) OnDropDownMenuPopup(this, AMenu, Handled);
  return Handled;
}

bool TcxCustomButton::DoOnDropDownMenuPopupEx(TComponent*& AMenu) {
  bool Handled = false;
  if (OnDropDownMenuPopupEx) OnDropDownMenuPopupEx(this, AMenu, Handled);
  return Handled;
}

bool TcxCustomButton::DoShowPopupMenu(TComponent* AMenu, Integer X, Integer Y) {
  return ShowPopupMenu(this, AMenu, X, Y);
}

void TcxCustomButton::DoContextPopup(TPoint MousePos, bool& Handled) {
  inherited::DoContextPopup(MousePos, Handled);
  if (Handled) return;
  if (MousePos.X == -1 && MousePos.Y == -1) MousePos = cxNullPoint;
  TPoint P = ClientToScreen(MousePos);
  Handled = DoShowPopupMenu(FPopupMenu, P.X, P.Y);
}

// --- mouse and keys -------------------------------------------------------------
void TcxCustomButton::BeginHot() {
  BeginMouseTracking(this, TRect{0, 0, Width(), Height()}, this);
  IncludeInternalState({bisHot});
}

void TcxCustomButton::EndHot() {
  EndMouseTracking(this);
  ExcludeInternalState({bisHot});
}

void TcxCustomButton::MouseEnter() {
  if (!IsDesigning()) BeginHot();
  inherited::MouseEnter();
}

void TcxCustomButton::MouseLeave() {
  EndHot();
  if (!MouseInClient()) inherited::MouseLeave();
}

void TcxCustomButton::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseMove(Shift, X, Y);
  if (IsDesigning()) return;
  // While the mouse is captured, moves outside the client area arrive too. Leaving drops bisHot
  // and coming back restores it, and as MouseUp asks for bisHot, letting go outside cancels the
  // click.
  if (cxRectPtIn(ClientRect(), X, Y)) {
    if (!FInternalState.Contains(bisHot)) BeginHot();
  } else if (FInternalState.Contains(bisHot)) {
    EndHot();
  }
}

void TcxCustomButton::CheckPressedState(const TPoint& P) {
  // Marks which part was pressed. For cxbkDropDown and cxbkOfficeDropDown the menu area is the
  // whole button. A command link also gets the whole area from GetMenuButtonBounds, so it is
  // excluded by kind.
  if (FKind != cxbkStandard && FKind != cxbkCommandLink && cxRectPtIn(GetMenuButtonBounds(), P))
    IncludeInternalState({bisMenuButtonPressed});
  else
    IncludeInternalState({bisPressed});
}

void TcxCustomButton::CheckShowMenu(const TPoint& P) {
  if (cxRectPtIn(GetMenuButtonBounds(), P) && !FInternalState.Contains(bisMenuVisible) && !FIsDropDownMenuClosing)
    DoDropDownMenu();
}

void TcxCustomButton::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  // The press of an unfocusable button bypasses the Windows button procedure, which would capture
  // the mouse, so it is captured here to receive a release outside the window.
  if (!GetCanBeFocused()) SetMouseCapture(true);
  inherited::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  CheckPressedState({X, Y});
  // Only the split button opens its menu on the press; the two other drop-down kinds open it in
  // Click.
  if (FKind == cxbkDropDownButton) CheckShowMenu({X, Y});
  Invalidate();
}

void TcxCustomButton::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  // Worked out first, because the flags it reads are cleared below. It holds only for buttons that
  // can't be focused; for the others Windows reports the click.
  const bool DueClick = !GetCanBeFocused() && Button == mbLeft && FInternalState.Contains(bisHot) &&
                        (FInternalState.Contains(bisPressed) ||
                         (FInternalState.Contains(bisMenuButtonPressed) &&
                          (FKind == cxbkDropDown || FKind == cxbkOfficeDropDown)));
  // Toggling comes before the click, so the click handler sees the new Down value. Click does not
  // toggle unfocusable buttons, so it happens once.
  if (DueClick && GetSpeedButtonMode() && !Action()) SetDown(!Down());
  inherited::MouseUp(Button, Shift, X, Y);
  ExcludeInternalState({bisPressed, bisMenuButtonPressed});
  if (!GetCanBeFocused() && MouseCapture()) SetMouseCapture(false);
  if (DueClick) Click();
  Invalidate();
  // The press that closed the menu ends here, so the next one may open it again.
  if (!FInternalState.Contains(bisMenuVisible)) FIsDropDownMenuClosing = false;
}

void TcxCustomButton::DblClick() {
  if (!GetCanBeFocused()) SetMouseCapture(true);
  // The inherited double click runs for grouped buttons only. The press state is set again in both
  // cases, so that the coming release counts as another click.
  if (GetGroupIndex() != 0) inherited::DblClick();
  POINT P;
  GetCursorPos(&P);
  CheckPressedState(ScreenToClient({P.x, P.y}));
  Invalidate();
}

bool TcxCustomButton::GetExecuteClick() const {
  // True unless just the menu part is pressed. With neither flag set, the click came from the
  // keyboard or from code and counts.
  return FInternalState.Contains(bisPressed) ||
         !(FInternalState.Contains(bisPressed) || FInternalState.Contains(bisMenuButtonPressed));
}

void TcxCustomButton::Click() {
  // Focusable speed buttons toggle here and the others in MouseUp. With an action the state
  // follows the action instead.
  if (GetSpeedButtonMode() && !Action() && GetCanBeFocused() && GetExecuteClick() &&
      !FInternalState.Contains(bisAccelExecute))
    SetDown(!Down());
  // For these kinds a click just opens the menu; the inherited Click, and so OnClick, is not
  // reached.
  if (FKind == cxbkDropDown || FKind == cxbkOfficeDropDown) {
    DoDropDownMenu();
    return;
  }
  inherited::Click();
}

void TcxCustomButton::KeyDown(Word& Key, TShiftState Shift) {
  if (FKind == cxbkDropDownButton && (Key == VK_UP || Key == VK_DOWN) &&
      (Shift.Contains(ssAlt) || Shift.Contains(ssShift))) {
    if (!FInternalState.Contains(bisMenuVisible)) DoDropDownMenu();
    Key = 0;
    return;
  }
  inherited::KeyDown(Key, Shift);
}

// --- actions -------------------------------------------------------------------
void TcxCustomButton::ActionChange(TObject* Sender, bool CheckDefaults) {
  inherited::ActionChange(Sender, CheckDefaults);
  if (auto* A = dynamic_cast<TCustomAction*>(Sender)) {
    // With CheckDefaults set, the image index stands in for all three values: once it is no longer
    // -1, the group index and the checked state are left alone too.
    if (!CheckDefaults || FOptionsImage->ImageIndex() == -1) {
      FOptionsImage->SetImageIndex(A->ImageIndex());
      FSpeedButtonOptions->SetGroupIndex(A->GroupIndex());
      FSpeedButtonOptions->InternalSetDown(A->Checked());
    }
  }
  UpdateImageInfo();
}

// --- fading -------------------------------------------------------------------
bool TcxCustomButton::CanFade() {
  TcxCustomLookAndFeelPainter* P = GetPainter();
  if (!P) return false;
  const TcxLookAndFeelStyle S = P->LookAndFeelStyle();
  return (S == lfsNative || S == lfsSkin) && !(FKind == cxbkCommandLink && !IsVistaOrLater()) && CanHotTrack() &&
         !OnCustomDraw;
}

TcxButtonState TcxCustomButton::CalculateButtonState(bool AHot) {
  if (AHot) return cxbsHot;
  return GetCanBeFocused() && FIsFocused ? cxbsDefault : cxbsNormal;
}

TcxBitmap* TcxCustomButton::PrepareFadingImage(TcxButtonState AState) {
  TcxBitmap* B = New<TcxBitmap32>(cxRectWidth(FViewInfo->Bounds()), cxRectHeight(FViewInfo->Bounds()));
  const TcxButtonState Saved = FViewInfo->State();
  // The view info is borrowed: its state is switched for one background drawing and restored even
  // if that throws. The caller receives the new bitmap, which is not freed here.
  FViewInfo->SetState(AState);
  TFinally Restore([&] { FViewInfo->SetState(Saved); });
  FViewInfo->DrawBackground(B->cxCanvas());
  return B;
}

void TcxCustomButton::GetFadingImages(TcxBitmap*& AFadeOutImage, TcxBitmap*& AFadeInImage) {
  AFadeOutImage = PrepareFadingImage(CalculateButtonState(false));
  AFadeInImage = PrepareFadingImage(CalculateButtonState(true));
}

// --- drawing -------------------------------------------------------------------
void TcxCustomButton::DrawItem(const DRAWITEMSTRUCT& ADrawItemStruct) {
  // Taken before the paint flags change, so that CheckStartFading sees the step from the last
  // drawn state to this one.
  const TcxButtonState Before = GetButtonState();
  // The button looks pressed when Windows reports it selected and the press was not on the menu
  // part, when its menu is open and the whole button is the menu area, when it is a down speed
  // button, or when it is pressed with the mouse still over it.
  FIsPaintPressed = ((ADrawItemStruct.itemState & ODS_SELECTED) && !FInternalState.Contains(bisMenuButtonPressed)) ||
                    (FInternalState.Contains(bisMenuVisible) && (FKind == cxbkDropDown || FKind == cxbkOfficeDropDown)) ||
                    Down() || (FInternalState.Contains(bisHot) && FInternalState.Contains(bisPressed));
  FIsPaintDefault = ((ADrawItemStruct.itemState & ODS_FOCUS) || (Default() && IsDesigning()) || FIsFocused) &&
                    GetCanBeFocused();
  CheckStartFading(Before, GetButtonState());
  FViewInfo->Calculate(ClientRect());
  InternalDrawItem(ADrawItemStruct.hDC);
}

void TcxCustomButton::InternalDrawItem(HDC ADC) {
  const TRect R = ClientRect();
  // On glass the content needs an alpha channel, which the buffered paint provides; BPPF_ERASE
  // clears the buffer first. Elsewhere a plain memory bitmap is enough to paint without flicker.
  if (FViewInfo->GetIsDrawOnGlass()) {
    TdxBPPaintParams Params;
    Params.dwFlags = BPPF_ERASE;
    HDC PaintDC = nullptr;
    HPAINTBUFFER Buffer = BeginBufferedPaint(ADC, R, BPBF_TOPDOWNDIB, &Params, PaintDC);
    if (!Buffer) return;
    Draw(PaintDC);
    EndBufferedPaint(Buffer, TRUE);
    return;
  }
  TOwned<TcxBitmap> B(New<TcxBitmap>(cxRectWidth(R), cxRectHeight(R)));
  Draw(B->cxCanvas()->Handle());
  BitBlt(ADC, R.Left, R.Top, cxRectWidth(R), cxRectHeight(R), B->cxCanvas()->Handle(), 0, 0, SRCCOPY);
}

void TcxCustomButton::Draw(HDC ADC) {
  FCanvas->Lock();
  TFinally Unlock([this] {
    // The device context belongs to the caller, so the canvas drops it before the lock is
    // released, also when drawing throws.
    FControlCanvas->SetHandle(nullptr);
    FCanvas->Unlock();
  });
  FControlCanvas->SetHandle(ADC);
  if (!DoCustomDraw(FCanvas, FViewInfo)) FViewInfo->Draw(FCanvas);
}

bool TcxCustomButton::DoCustomDraw(TcxCanvas* ACanvas, TcxButtonViewInfo* AViewInfo) {
  bool Handled = false;
  if (OnCustomDraw) OnCustomDraw(this, ACanvas, AViewInfo, Handled);
  return Handled;
}

void TcxCustomButton::DoGetDrawParams(TcxButtonState AState, TColor& AColor, TFont* AFont) {
  if (OnGetDrawParams) OnGetDrawParams(this, AState, AColor, AFont);
}

// --- published -------------------------------------------------------------------
void TcxCustomButton::Published(TPropertyTable& P) {
  using B = TcxCustomButton;
  // Entries marked Stored(false) can be read from a form but are not written to it. OptionsImage
  // and SpeedButtonOptions publish properties of the same names for most of them, and those carry
  // the stored values.
  P.Property(u"CommandLinkHint", &B::CommandLinkHint, &B::SetCommandLinkHint).Stored(false);
  P.Property(u"Glyph", &B::Glyph, &B::SetGlyph).Stored(false);
  P.Property(u"Layout", &B::Layout, &B::SetLayout).SetDefault(blGlyphLeft).Stored(false);
  P.Property(u"Margin", &B::Margin, &B::SetMargin).SetDefault(-1).Stored(false);
  P.Property(u"NumGlyphs", &B::NumGlyphs, &B::SetNumGlyphs).SetDefault(1).Stored(false);
  P.Property(u"Spacing", &B::Spacing, &B::SetSpacing).SetDefault(4).Stored(false);
  P.Property(u"UseSystemPaint", &B::UseSystemPaint, &B::SetUseSystemPaint).SetDefault(0);
  P.Property(u"CanBeFocused", &B::CanBeFocused, &B::SetCanBeFocused).SetDefault(1).Stored(false);
  P.Property(u"GroupIndex", &B::GroupIndex, &B::SetGroupIndex).SetDefault(0).Stored(false);
  P.Property(u"Down", &B::Down, &B::SetDown).SetDefault(0).Stored(false);
  P.Property(u"AllowAllUp", &B::AllowAllUp, &B::SetAllowAllUp).SetDefault(0).Stored(false);
  P.Property(u"Colors", &B::Colors, &B::SetColors).Stored(&B::IsColorsStored);
  P.Property(u"Description", &B::Description, &B::SetDescription);
  P.Property(u"DropDownMenu", &B::DropDownMenu, &B::SetDropDownMenu);
  P.Property(u"Kind", &B::Kind, &B::SetKind).SetDefault(cxbkStandard);
  P.Property(u"LookAndFeel", &B::LookAndFeel, &B::SetLookAndFeel);
  P.Property(u"OptionsImage", &B::OptionsImage, &B::SetOptionsImage);
  P.Property(u"PaintStyle", &B::PaintStyle, &B::SetPaintStyle).SetDefault(bpsDefault);
  P.Property(u"PopupAlignment", &B::PopupAlignment, &B::SetPopupAlignment).SetDefault(paLeft);
  P.Property(u"PopupMenu", &B::PopupMenu, &B::SetPopupMenu);
  P.Property(u"SpeedButtonOptions", &B::SpeedButtonOptions, &B::SetSpeedButtonOptions);
  P.Property(u"OnDropDownMenuPopup", &B::OnDropDownMenuPopup, &B::OnDropDownMenuPopup);
  P.Property(u"OnDropDownMenuPopupEx", &B::OnDropDownMenuPopupEx, &B::OnDropDownMenuPopupEx);
  P.Property(u"OnGetDrawParams", &B::OnGetDrawParams, &B::OnGetDrawParams);
  P.Property(u"OnCustomDraw", &B::OnCustomDraw, &B::OnCustomDraw);
}

// ---------------------------------------------------------------------------
namespace {
// Registration lets the form reader create a TcxButton from its stored class name.
void cxButtonsInitialization() { RegisterClasses({TcxButton::StaticClass()}); }
}  // namespace

const TdxModule cxButtonsModule = {u"cxButtons", &cxButtonsInitialization, nullptr};

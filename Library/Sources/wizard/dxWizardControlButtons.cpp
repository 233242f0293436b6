/*
 * Holds the wizard's button and option objects: the five built-in buttons, the user-defined ones,
 * and the settings for sizes, animation and the Aero title. Most setters ignore an unchanged
 * value, store a new one and report a change kind: wccContent, wccLayout or wccStruct. Reports
 * climb from a part to its owner through the forwarding handlers attached in the Create methods.
 * Clicks travel the other way, from a button through its owner to the wizard control. Every object
 * frees the parts it creates, while the image list is only referenced and must be unlinked before
 * its link objects go.
 */
#include "dxWizardControlButtons.h"

#include "dxWizardControlAnimation.h"
#include "dxWizardControlController.h"
#include "dxWizardControlStrs.h"
#include "dxWizardControlViewStyleAero.h"
#include "dxWizardControlViewStyleWizard97.h"

#include "cxGraphicsImages.h"
#include "cxGraphicsWin.h"
#include "dxCore.h"

#include <algorithm>
#include <cmath>

// Buttons

void TdxWizardControlCustomButton::Create(TPersistent* AOwner) {
  inherited::Create(AOwner);
  FGlyph = New<TdxSmartImage>();
  // A change inside the glyph can alter the button's size, so it is reported as a layout change.
  FGlyph->OnChange = dxWizardControlForwardNotify(this, {wccLayout});
  FCaption = GetDefaultCaption();
  // Buttons without a default caption start with the flag off, so UpdateTranslation leaves them
  // alone.
  FCaptionIsDefault = !FCaption.empty();
}

void TdxWizardControlCustomButton::Destroy() {
  FreeAndNil(FGlyph);
  inherited::Destroy();
}


// Null unless the owner is a TdxWizardControlButtons. Callers have to allow for that.
TdxCustomWizardControl* TdxWizardControlCustomButton::WizardControl() {
  auto* AButtons = dynamic_cast<TdxWizardControlButtons*>(GetOwner());
  return AButtons ? AButtons->WizardControl() : nullptr;
}

// The gate for clicks: a disabled button does nothing. Derived classes change the action in
// DoClick and the condition in GetActuallyEnabled.
void TdxWizardControlCustomButton::Click() {
  if (GetActuallyEnabled()) DoClick();
}

void TdxWizardControlCustomButton::DoClick() {
  // The handler receives the wizard control as its sender, not the button.
  if (FOnClick) FOnClick(WizardControl());
}

void TdxWizardControlCustomButton::SetCaption(const String& Value) {
  if (Value == FCaption) return;
  FCaption = Value;
  // Setting the default text by hand makes the caption follow translations again; any other text
  // stops it.
  FCaptionIsDefault = Value == GetDefaultCaption();
  Changed({wccLayout});
}

void TdxWizardControlCustomButton::UpdateTranslation() {
  // After a language change the default caption differs from the stored one, so SetCaption
  // replaces it and the flag stays true. A caption set by the user is kept.
  if (FCaptionIsDefault) SetCaption(GetDefaultCaption());
}

void TdxWizardControlCustomButton::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  // Only the look changes, so no new layout is requested.
  Changed({wccContent});
}

void TdxWizardControlCustomButton::SetGlyphAlignment(TButtonLayout Value) {
  if (Value == FGlyphAlignment) return;
  FGlyphAlignment = Value;
  Changed({wccLayout});
}

void TdxWizardControlCustomButton::SetImageIndex(Integer Value) {
  if (Value == FImageIndex) return;
  FImageIndex = Value;
  Changed({wccLayout});
}

void TdxWizardControlCustomButton::SetVisible(bool Value) {
  if (Value == FVisible) return;
  FVisible = Value;
  // Showing or hiding changes which buttons take part, hence the structural kind rather than a
  // layout change.
  Changed({wccStruct});
}

void TdxWizardControlCustomButton::SetWidth(Integer Value) {
  if (Value == FWidth) return;
  FWidth = Value;
  Changed({wccLayout});
}

// Copies through the setters, so only values that differ are reported. The click handler is not
// among the copied values.
void TdxWizardControlCustomButton::DoAssign(TPersistent* Source) {
  inherited::DoAssign(Source);
  if (auto* S = dynamic_cast<TdxWizardControlCustomButton*>(Source)) {
    SetCaption(S->Caption());
    SetEnabled(S->Enabled());
    SetGlyph(S->Glyph());
    SetGlyphAlignment(S->GlyphAlignment());
    SetImageIndex(S->ImageIndex());
    SetVisible(S->Visible());
    SetWidth(S->Width());
  }
}

// The button's own Enabled flag is not enough: the control must also have a page to go back to. A
// button without a control counts as disabled.
bool TdxWizardControlBackButton::GetActuallyEnabled() {
  TdxCustomWizardControl* AControl = WizardControl();
  return Enabled() && AControl && AControl->CanGoToPrevPage();
}
String TdxWizardControlBackButton::GetDefaultCaption() { return cxGetResourceString(sdxWizardControlButtonBack); }
void TdxWizardControlBackButton::DoClick() {
  TdxCustomWizardControl* AControl = WizardControl();
  // A true result from DoButtonClick means the click has been dealt with, and the page stays. Only
  // on false does the control move back.
  if (AControl && !AControl->DoButtonClick(wcbkBack)) AControl->GoToPrevPage();
}

bool TdxWizardControlNextButton::GetActuallyEnabled() {
  TdxCustomWizardControl* AControl = WizardControl();
  return Enabled() && AControl && AControl->CanGoToNextPage();
}
String TdxWizardControlNextButton::GetDefaultCaption() { return cxGetResourceString(sdxWizardControlButtonNext); }
void TdxWizardControlNextButton::DoClick() {
  TdxCustomWizardControl* AControl = WizardControl();
  // Same rule as for Back: navigation follows only if DoButtonClick returns false.
  if (AControl && !AControl->DoButtonClick(wcbkNext)) AControl->GoToNextPage();
}

String TdxWizardControlCancelButton::GetDefaultCaption() { return cxGetResourceString(sdxWizardControlButtonCancel); }
void TdxWizardControlCancelButton::DoClick() {
  // There is no built-in action to follow, so the result is ignored. Help and Finish work the same
  // way.
  if (TdxCustomWizardControl* AControl = WizardControl()) AControl->DoButtonClick(wcbkCancel);
}

String TdxWizardControlHelpButton::GetDefaultCaption() { return cxGetResourceString(sdxWizardControlButtonHelp); }
void TdxWizardControlHelpButton::DoClick() {
  if (TdxCustomWizardControl* AControl = WizardControl()) AControl->DoButtonClick(wcbkHelp);
}

String TdxWizardControlFinishButton::GetDefaultCaption() { return cxGetResourceString(sdxWizardControlButtonFinish); }
void TdxWizardControlFinishButton::DoClick() {
  if (TdxCustomWizardControl* AControl = WizardControl()) AControl->DoButtonClick(wcbkFinish);
}
void TdxWizardControlFinishButton::SetAlwaysVisible(bool Value) {
  if (Value == FAlwaysVisible) return;
  FAlwaysVisible = Value;
  Changed({wccLayout});
}
// The base copies what all buttons share, so another kind of button can be the source too;
// AlwaysVisible is taken only from a Finish button.
void TdxWizardControlFinishButton::DoAssign(TPersistent* Source) {
  inherited::DoAssign(Source);
  if (auto* S = dynamic_cast<TdxWizardControlFinishButton*>(Source)) SetAlwaysVisible(S->AlwaysVisible());
}

// Options

void TdxWizardControlOptionsButtons::SetHeight(Integer Value) {
  if (Value == FHeight) return;
  FHeight = Value;
  Changed({wccLayout});
}
void TdxWizardControlOptionsButtons::SetWidth(Integer Value) {
  if (Value == FWidth) return;
  FWidth = Value;
  Changed({wccLayout});
}
void TdxWizardControlOptionsButtons::DoAssign(TPersistent* Source) {
  inherited::DoAssign(Source);
  if (auto* S = dynamic_cast<TdxWizardControlOptionsButtons*>(Source)) {
    SetHeight(S->Height());
    SetWidth(S->Width());
  }
}

void TdxWizardControlOptionsAnimate::DoAssign(TPersistent* Source) {
  inherited::DoAssign(Source);
  if (auto* S = dynamic_cast<TdxWizardControlOptionsAnimate*>(Source)) {
    // Written straight to the fields without a change report: the animation controller reads these
    // options when it needs them, and nothing on screen depends on them in between.
    FResizeAnimation = S->ResizeAnimation();
    FTransitionEffect = S->TransitionEffect();
  }
}

void TdxWizardControlOptionsSize::SetMinHeight(Integer Value) {
  // Clamped before the comparison, so setting -5 when the minimum is already 0 changes nothing and
  // reports nothing.
  Value = std::max<Integer>(Value, 0);
  if (Value == FMinHeight) return;
  FMinHeight = Value;
  Changed({wccLayout});
}
void TdxWizardControlOptionsSize::SetMinWidth(Integer Value) {
  Value = std::max<Integer>(Value, 0);
  if (Value == FMinWidth) return;
  FMinWidth = Value;
  Changed({wccLayout});
}
void TdxWizardControlOptionsSize::DoAssign(TPersistent* Source) {
  inherited::DoAssign(Source);
  if (auto* S = dynamic_cast<TdxWizardControlOptionsSize*>(Source)) {
    SetMinHeight(S->MinHeight());
    SetMinWidth(S->MinWidth());
  }
}

// TdxWizardControlButtons

void TdxWizardControlButtons::Create(TPersistent* AOwner) {
  inherited::Create(AOwner);
  auto AHandler = dxWizardControlForwardChanges(this);
  // The buttons get this object as their owner, which is how their WizardControl() finds the
  // control.
  FBack = New<TdxWizardControlBackButton>(this);
  FNext = New<TdxWizardControlNextButton>(this);
  FHelp = New<TdxWizardControlHelpButton>(this);
  FCancel = New<TdxWizardControlCancelButton>(this);
  FFinish = New<TdxWizardControlFinishButton>(this);
  // Two separate links to the image list: the notificator tells when the list is destroyed, the
  // change link when its pictures change.
  FFreeNotificator = New<TcxFreeNotificator>(nullptr);
  FFreeNotificator->OnFreeNotification = TcxFreeNotificationEvent(this, &TdxWizardControlButtons::FreeNotification);
  FImageChangeLink = New<TChangeLink>();
  FImageChangeLink->OnChange = TNotifyEvent(this, &TdxWizardControlButtons::ImageListChange);
  FCommon = New<TdxWizardControlOptionsButtons>(this);
  FCustomButtons = New<TdxWizardControlCustomButtons>(this);
  // Attached once all parts exist, so no report can arrive while some of the members are still
  // unset. One handler serves them all and passes their change kinds on.
  for (TdxWizardControlCustomPersistent* O : std::initializer_list<TdxWizardControlCustomPersistent*>{
           FBack, FNext, FHelp, FCancel, FFinish, FCommon, FCustomButtons})
    O->SetOnChange(AHandler);
}

void TdxWizardControlButtons::Destroy() {
  // Leave the list, which outlives us, without a dangling link or notification.
  if (FImages) {
    FImages->RemoveFreeNotification(FFreeNotificator);
    FImages->UnRegisterChanges(FImageChangeLink);
    FImages = nullptr;
  }
  // Safe in this order only because the list was told above to forget both objects.
  FreeAndNil(FFreeNotificator);
  FreeAndNil(FImageChangeLink);
  for (TObject* O : std::initializer_list<TObject*>{FBack, FCancel, FFinish, FHelp, FNext, FCommon, FCustomButtons})
    O->Free();
  inherited::Destroy();
}

TdxCustomWizardControl* TdxWizardControlButtons::WizardControl() {
  // Null if the owner is something other than a wizard control.
  return dynamic_cast<TdxCustomWizardControl*>(GetOwner());
}

void TdxWizardControlButtons::SetImages(TCustomImageList* Value) {
  cxSetImageList(Value, FImages, FImageChangeLink, FFreeNotificator);
}

void TdxWizardControlButtons::ImageListChange(TObject* Sender) {
  // A report from a list that is no longer the current one is ignored.
  if (Sender == FImages) Changed({wccStruct});
}

void TdxWizardControlButtons::FreeNotification(TComponent* AComponent) {
  // The list is being destroyed, so the reference is dropped before it dangles.
  if (AComponent == FImages) SetImages(nullptr);
}

// Covers the five built-in buttons only; captions of custom buttons belong to the user and are not
// translated.
void TdxWizardControlButtons::UpdateTranslation() {
  for (TdxWizardControlCustomButton* B :
       std::initializer_list<TdxWizardControlCustomButton*>{FBack, FCancel, FFinish, FHelp, FNext})
    B->UpdateTranslation();
}

// Each part copies into the existing object, so owners and change handlers stay in place. The
// image list is not duplicated: both button sets then refer to the same list.
void TdxWizardControlButtons::DoAssign(TPersistent* Source) {
  inherited::DoAssign(Source);
  if (auto* S = dynamic_cast<TdxWizardControlButtons*>(Source)) {
    FHelp->Assign(S->Help());
    FBack->Assign(S->Back());
    FNext->Assign(S->Next());
    FCancel->Assign(S->Cancel());
    FFinish->Assign(S->Finish());
    SetImages(S->Images());
    FCommon->Assign(S->Common());
    FCustomButtons->Assign(S->CustomButtons());
  }
}


// Custom buttons

void TdxWizardControlCustomButtonCollectionItem::Create(TCollection* ACollection) {
  // The collection's owner is the custom-buttons object, and its owner in turn is the buttons
  // object. An item created without a collection gets a button without an owner, whose
  // WizardControl() is null.
  auto* AOwner = ACollection ? dynamic_cast<TdxWizardControlCustomButtons*>(ACollection->GetOwner()) : nullptr;
  // The button finds its control through the control's buttons object.
  FButton = New<TdxWizardControlCustomButton>(AOwner ? AOwner->GetOwner() : nullptr);
  if (AOwner)
    FButton->SetOnChange(dxWizardControlForwardChanges(AOwner));
  // Called last, because the inherited constructor adds the item to the collection, which can
  // trigger Update; anyone reacting to that must find FButton already there.
  inherited::Create(ACollection);
}

void TdxWizardControlCustomButtonCollectionItem::Destroy() {
  // The reverse of Create: the item leaves its collection while its button still exists.
  inherited::Destroy();
  FreeAndNil(FButton);
}

// Accepts another item or a bare button, so a built-in button can serve as a template. Other
// sources are left to the base class.
void TdxWizardControlCustomButtonCollectionItem::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TdxWizardControlCustomButtonCollectionItem*>(Source))
    FButton->Assign(S->Button());
  else if (auto* B = dynamic_cast<TdxWizardControlCustomButton*>(Source))
    FButton->Assign(B);
  else
    inherited::Assign(Source);
}

// Adding, removing or changing items ends up here and is reported as structural, whichever item it
// was.
void TdxWizardControlCustomButtonCollection::Update(TCollectionItem*) {
  if (auto* AOwner = dynamic_cast<TdxWizardControlCustomButtons*>(GetOwner())) AOwner->Changed({wccStruct});
}

void TdxWizardControlCustomButtons::Create(TPersistent* AOwner) {
  inherited::Create(AOwner);
  // The collection is owned by this object; its items look for their owner through it.
  FButtons = New<TdxWizardControlCustomButtonCollection>(this, ClassOf<TdxWizardControlCustomButtonCollectionItem>());
}

void TdxWizardControlCustomButtons::Destroy() {
  FreeAndNil(FButtons);
  inherited::Destroy();
}

void TdxWizardControlCustomButtons::SetAlignment(TdxWizardControlCustomButtonsAlignment Value) {
  if (Value == FAlignment) return;
  FAlignment = Value;
  Changed({wccStruct});
}

// The alignment goes through its setter, and the collection copies its items itself; each reports
// on its own.
void TdxWizardControlCustomButtons::DoAssign(TPersistent* Source) {
  inherited::DoAssign(Source);
  if (auto* S = dynamic_cast<TdxWizardControlCustomButtons*>(Source)) {
    SetAlignment(S->Alignment());
    FButtons->Assign(S->Buttons());
  }
}

// Aero options and title

void TdxWizardControlTitle::Create(TPersistent* AOwner) {
  inherited::Create(AOwner);
  FFont = New<TFont>();
  // Set before the handler is attached. Afterwards it would run FontChangeHandler and mark an
  // untouched font as changed by the user.
  FFont->SetColor(clDefault);
  FFont->OnChange = TNotifyEvent(this, &TdxWizardControlTitle::FontChangeHandler);
  FGlyph = New<TdxSmartImage>();
  FGlyph->OnChange = dxWizardControlForwardNotify(this, {wccLayout});
}

void TdxWizardControlTitle::Destroy() {
  FreeAndNil(FGlyph);
  FreeAndNil(FFont);
  inherited::Destroy();
}

// Only a font that was changed has its height scaled; a default one is left as it is. A height of
// -12 scaled by 144/96 becomes -18. A zero divisor leaves the font alone.
void TdxWizardControlTitle::ChangeScale(Integer M, Integer D) {
  if (FFontChanged && D != 0) FFont->SetHeight(MulDiv(FFont->Height(), M, D));
}

void TdxWizardControlTitle::SetText(const String& Value) {
  if (Value == FText) return;
  FText = Value;
  Changed({wccLayout});
}

void TdxWizardControlTitle::FontChangeHandler(TObject*) {
  // From the first change on the font counts as the user's own: it is stored, scaled and copied by
  // DoAssign. Nothing here clears the flag again.
  FFontChanged = true;
  Changed({wccLayout});
}


void TdxWizardControlTitle::DoAssign(TPersistent* Source) {
  inherited::DoAssign(Source);
  if (auto* S = dynamic_cast<TdxWizardControlTitle*>(Source)) {
    // An unchanged font is not copied, as that could set the flag here and make a default font
    // look customised.
    if (S->FontChanged()) SetFont(S->Font());
    SetGlyph(S->Glyph());
    SetText(S->Text());
  }
}

void TdxWizardControlOptionsViewStyleAero::Create(TPersistent* AOwner) {
  inherited::Create(AOwner);
  FTitle = New<TdxWizardControlTitle>(this);
  // Changes of the title reach the wizard through this object's own change handler.
  FTitle->SetOnChange(dxWizardControlForwardChanges(this));
}

void TdxWizardControlOptionsViewStyleAero::Destroy() {
  FreeAndNil(FTitle);
  inherited::Destroy();
}

void TdxWizardControlOptionsViewStyleAero::SetEnableTitleAero(bool Value) {
  if (Value == FEnableTitleAero) return;
  FEnableTitleAero = Value;
  // Structural, unlike the title's text, font and glyph, which only ask for a new layout.
  Changed({wccStruct});
}

void TdxWizardControlOptionsViewStyleAero::DoAssign(TPersistent* Source) {
  inherited::DoAssign(Source);
  if (auto* S = dynamic_cast<TdxWizardControlOptionsViewStyleAero*>(Source)) {
    SetEnableTitleAero(S->EnableTitleAero());
    // Copied into the owned title, so its change handler remains attached.
    FTitle->Assign(S->Title());
  }
}


// Shared by all buttons. Visible is left out here and published only by the button kinds that let
// the user hide them. A default given here does not set the value; it only tells streaming which
// value to leave out.
void TdxWizardControlCustomButton::Published(TPropertyTable& P) {
  P.Property(u"Caption", &TdxWizardControlCustomButton::Caption, &TdxWizardControlCustomButton::SetCaption)
      .Stored(&TdxWizardControlCustomButton::IsCaptionStored);
  P.Property(u"Enabled", &TdxWizardControlCustomButton::Enabled, &TdxWizardControlCustomButton::SetEnabled)
      .SetDefault(1);
  P.Property(u"Glyph", &TdxWizardControlCustomButton::Glyph, &TdxWizardControlCustomButton::SetGlyph);
  P.Property(u"GlyphAlignment", &TdxWizardControlCustomButton::GlyphAlignment,
             &TdxWizardControlCustomButton::SetGlyphAlignment)
      .SetDefault(blGlyphLeft);
  P.Property(u"ImageIndex", &TdxWizardControlCustomButton::ImageIndex, &TdxWizardControlCustomButton::SetImageIndex)
      .SetDefault(-1);
  P.Property(u"Width", &TdxWizardControlCustomButton::Width, &TdxWizardControlCustomButton::SetWidth).SetDefault(0);
}

void TdxWizardControlCancelButton::Published(TPropertyTable& P) {
  P.Property(u"Visible", &TdxWizardControlCustomButton::Visible, &TdxWizardControlCustomButton::SetVisible)
      .SetDefault(1);
}

void TdxWizardControlHelpButton::Published(TPropertyTable& P) {
  P.Property(u"Visible", &TdxWizardControlCustomButton::Visible, &TdxWizardControlCustomButton::SetVisible)
      .SetDefault(1);
}

// Finish publishes AlwaysVisible in place of Visible.
void TdxWizardControlFinishButton::Published(TPropertyTable& P) {
  P.Property(u"AlwaysVisible", &TdxWizardControlFinishButton::AlwaysVisible,
             &TdxWizardControlFinishButton::SetAlwaysVisible)
      .SetDefault(0);
}

void TdxWizardControlOptionsButtons::Published(TPropertyTable& P) {
  P.Property(u"Height", &TdxWizardControlOptionsButtons::Height, &TdxWizardControlOptionsButtons::SetHeight)
      .SetDefault(0);
  P.Property(u"Width", &TdxWizardControlOptionsButtons::Width, &TdxWizardControlOptionsButtons::SetWidth)
      .SetDefault(0);
}

// Offers the inner button's properties as the item's own, so the button object itself does not
// appear in a form. Unlike the built-in buttons, an item publishes OnClick, and its caption has no
// stored condition.
void TdxWizardControlCustomButtonCollectionItem::Published(TPropertyTable& P) {
  using I = TdxWizardControlCustomButtonCollectionItem;
  P.Property(u"Caption", &I::Caption, &I::SetCaption);
  P.Property(u"Enabled", &I::Enabled, &I::SetEnabled).SetDefault(1);
  P.Property(u"Glyph", &I::Glyph, &I::SetGlyph);
  P.Property(u"GlyphAlignment", &I::GlyphAlignment, &I::SetGlyphAlignment).SetDefault(blGlyphLeft);
  P.Property(u"ImageIndex", &I::ImageIndex, &I::SetImageIndex).SetDefault(-1);
  P.Property(u"Visible", &I::Visible, &I::SetVisible).SetDefault(1);
  P.Property(u"Width", &I::Width, &I::SetWidth).SetDefault(0);
  P.Property(u"OnClick", &I::OnClick, &I::SetOnClick);
}

void TdxWizardControlCustomButtons::Published(TPropertyTable& P) {
  P.Property(u"Alignment", &TdxWizardControlCustomButtons::Alignment, &TdxWizardControlCustomButtons::SetAlignment)
      .SetDefault(wccbaRight);
  // No setter: the collection object cannot be replaced, but its items can still be edited and
  // loaded.
  P.Property(u"Buttons", &TdxWizardControlCustomButtons::Buttons, nullptr);
}

// Apart from Images, these are objects owned by this one, and their own properties are stored
// beneath it. Images refers to a component that lives elsewhere.
void TdxWizardControlButtons::Published(TPropertyTable& P) {
  using B = TdxWizardControlButtons;
  P.Property(u"Back", &B::Back, &B::SetBack);
  P.Property(u"Cancel", &B::Cancel, &B::SetCancel);
  P.Property(u"Common", &B::Common, &B::SetCommon);
  P.Property(u"CustomButtons", &B::CustomButtons, &B::SetCustomButtons);
  P.Property(u"Finish", &B::Finish, &B::SetFinish);
  P.Property(u"Help", &B::Help, &B::SetHelp);
  P.Property(u"Images", &B::Images, &B::SetImages);
  P.Property(u"Next", &B::Next, &B::SetNext);
}

void TdxWizardControlOptionsAnimate::Published(TPropertyTable& P) {
  P.Property(u"ResizeAnimation", &TdxWizardControlOptionsAnimate::ResizeAnimation,
             &TdxWizardControlOptionsAnimate::SetResizeAnimation)
      .SetDefault(wcraDefault);
  P.Property(u"TransitionEffect", &TdxWizardControlOptionsAnimate::TransitionEffect,
             &TdxWizardControlOptionsAnimate::SetTransitionEffect)
      .SetDefault(wcteDefault);
}

void TdxWizardControlTitle::Published(TPropertyTable& P) {
  // Stored only after a real change, so an untouched title does not freeze the default font into
  // the form.
  P.Property(u"Font", &TdxWizardControlTitle::Font, &TdxWizardControlTitle::SetFont)
      .Stored(&TdxWizardControlTitle::FontChanged);
  P.Property(u"Glyph", &TdxWizardControlTitle::Glyph, &TdxWizardControlTitle::SetGlyph);
  P.Property(u"Text", &TdxWizardControlTitle::Text, &TdxWizardControlTitle::SetText);
}

void TdxWizardControlOptionsViewStyleAero::Published(TPropertyTable& P) {
  P.Property(u"EnableTitleAero", &TdxWizardControlOptionsViewStyleAero::EnableTitleAero,
             &TdxWizardControlOptionsViewStyleAero::SetEnableTitleAero)
      .SetDefault(1);
  P.Property(u"Title", &TdxWizardControlOptionsViewStyleAero::Title, &TdxWizardControlOptionsViewStyleAero::SetTitle);
}

// Both minimums default to 0, which is also the lowest value the setters accept.
void TdxWizardControlOptionsSize::Published(TPropertyTable& P) {
  P.Property(u"MinHeight", &TdxWizardControlOptionsSize::MinHeight, &TdxWizardControlOptionsSize::SetMinHeight)
      .SetDefault(0);
  P.Property(u"MinWidth", &TdxWizardControlOptionsSize::MinWidth, &TdxWizardControlOptionsSize::SetMinWidth)
      .SetDefault(0);
}

// Edit buttons: the collection items, their collection and action links.
#include "cxEditProperties.h"

#include "cxControlsInput.h"

#include "Forms.h"

// ---------------------------------------------------------------------------
// Action link

void TcxEditButtonActionLink::Create(TObject* AClient) {
  // AssignClient runs again here so that FClient is set whatever the inherited constructor does
  // with the client.
  inherited::Create(AClient);
  AssignClient(AClient);
}

// Leaves FClient null when the client is not a TcxCustomEditButton. The linked tests below read
// FClient without a null check, so a link must be created for a button, as
// TcxCustomEditButton::SetAction does by passing itself.
void TcxEditButtonActionLink::AssignClient(TObject* AClient) { FClient = dynamic_cast<TcxCustomEditButton*>(AClient); }

// A property counts as linked while the button's value still equals the action's. With the
// action's caption "Open" and the button's "Browse" the result is false, so SetCaption below
// leaves "Browse" alone and IsCaptionStored reports true. The inherited test comes first, and a
// false result there skips the comparison, which reads CustomAction() without checking it. The
// four tests that follow work the same way for their own property.
bool TcxEditButtonActionLink::IsCaptionLinked() const {
  return inherited::IsCaptionLinked() && FClient->Caption() == CustomAction()->Caption();
}
bool TcxEditButtonActionLink::IsEnabledLinked() const {
  return inherited::IsEnabledLinked() && FClient->Enabled() == CustomAction()->Enabled();
}
bool TcxEditButtonActionLink::IsHintLinked() const {
  return inherited::IsHintLinked() && FClient->Hint() == CustomAction()->Hint();
}
bool TcxEditButtonActionLink::IsImageIndexLinked() const {
  return inherited::IsImageIndexLinked() && FClient->ImageIndex() == CustomAction()->ImageIndex();
}
bool TcxEditButtonActionLink::IsVisibleLinked() const {
  return inherited::IsVisibleLinked() && FClient->Visible() == CustomAction()->Visible();
}

// The setters push a new action value to the button only if the button was still in step. The
// comparison needs the action to hold its old value at this moment: if it already held the new
// one, the test would fail and the button would keep the old caption.
void TcxEditButtonActionLink::SetCaption(const String& Value) {
  if (IsCaptionLinked()) FClient->SetCaption(Value);
}
void TcxEditButtonActionLink::SetEnabled(bool Value) {
  if (IsEnabledLinked()) FClient->SetEnabled(Value);
}
void TcxEditButtonActionLink::SetHint(const String& Value) {
  if (IsHintLinked()) FClient->SetHint(Value);
}
void TcxEditButtonActionLink::SetImageIndex(Integer Value) {
  if (IsImageIndexLinked()) FClient->SetImageIndex(Value);
}
void TcxEditButtonActionLink::SetVisible(bool Value) {
  if (IsVisibleLinked()) FClient->SetVisible(Value);
}

// Adds the action's shortcut to the hint, so "Open" with Ctrl+O becomes "Open (Ctrl+O)". DoHint
// runs before the shortcut conditions and may change HintStr even when no shortcut is added. An
// empty hint stays empty instead of turning into a lone shortcut in brackets. The result is true
// on each path, also when DoHint returns false.
bool TcxEditButtonActionLink::PrepareHint(String& HintStr) {
  TCustomAction* A = CustomAction();
  if (A && A->DoHint(HintStr) && Application && Application->HintShortCuts() && A->ShortCut() != scNone &&
      !HintStr.empty())
    HintStr = Format(u"%s (%s)", {HintStr, ShortCutToText(A->ShortCut())});
  return true;
}

// ---------------------------------------------------------------------------
// Button

void TcxCustomEditButton::Create(TCollection* ACollection) {
  // The collection is locked before the inherited constructor receives it, so adding the item
  // sends no update while the button is half built. TFinally releases the lock when the
  // constructor throws as well. A button may also be created without a collection, hence the null
  // tests.
  if (ACollection) ACollection->BeginUpdate();
  TFinally End([&] {
    if (ACollection) ACollection->EndUpdate();
  });
  inherited::Create(ACollection);
}

void TcxCustomEditButton::Destroy() {
  // The action goes first, while Buttons() can still reach the collection whose notificator has to
  // drop it. After the inherited destructor the item no longer belongs to a collection.
  SetAction(nullptr);
  FreeAndNil(FGlyph);
  inherited::Destroy();
}

// The cast is unchecked, so a button may only live in a TcxCustomEditButtons or a descendant.
// Without a collection the result is null, which the callers have to test.
TcxCustomEditButtons* TcxCustomEditButton::Buttons() const {
  return static_cast<TcxCustomEditButtons*>(Collection());
}

// Copies another button property by property through the setters; a source of any other class is
// left to the inherited method. The update lock joins the setters' change reports into one, and
// TFinally lifts it on the early exit of an exception too.
void TcxCustomEditButton::Assign(TPersistent* Source) {
  auto* B = dynamic_cast<TcxCustomEditButton*>(Source);
  if (!B) {
    inherited::Assign(Source);
    return;
  }
  TCollection* C = Collection();
  if (C) C->BeginUpdate();
  TFinally End([&] {
    if (C) C->EndUpdate();
  });
  SetCaption(B->Caption());
  SetAction(B->GetAction());
  // The image index and, further down, enabled, visible and hint have to follow SetAction, because
  // ActionChange has just overwritten them with the action's values. If the action is disabled but
  // the source button was enabled by hand, SetEnabled below brings the copy back to enabled.
  SetImageIndex(B->ImageIndex());
  FVisibleCaption = B->VisibleCaption();
  SetContentAlignment(B->ContentAlignment());
  SetDefault(B->Default());
  SetEnabled(B->Enabled());
  // FGlyph is read directly because calling Glyph() on the source would create an empty bitmap
  // there. A source without a glyph passes null, which frees the glyph of this button.
  SetGlyph(B->HasGlyph() ? B->FGlyph : nullptr);
  SetKind(B->Kind());
  SetLeftAlignment(B->LeftAlignment());
  SetStretchable(B->Stretchable());
  SetTag(B->Tag());
  SetTextColor(B->TextColor());
  SetVisible(B->Visible());
  SetWidth(B->Width());
  SetHint(B->Hint());
}

// The action clears its links before its free notification arrives, so a
// link left without an action belongs to the freed one.
void TcxCustomEditButton::FreeNotification(TComponent* Sender) {
  // The collection forwards each notification to all its buttons, so a button without a link, or
  // one linked to a different live action, has to ignore it.
  if (!FActionLink || (FActionLink->Action() && FActionLink->Action() != Sender)) return;
  if (Buttons()) Buttons()->RemoveFreeNotificatorSender(Sender);
  FreeAndNil(FActionLink);
}

// Null has two causes: there is no link, or the link has already lost its action.
TBasicAction* TcxCustomEditButton::GetAction() { return FActionLink ? FActionLink->Action() : nullptr; }

TcxEditButtonActionLinkClass TcxCustomEditButton::GetActionLinkClass() { return ClassOf<TcxEditButtonActionLink>(); }

void TcxCustomEditButton::InitiateAction() {
  if (FActionLink) FActionLink->Update();
}

// Copies the action's values into the button. With CheckDefaults set, only properties still at
// their defaults are overwritten: empty caption and hint, enabled, visible, image index -1. A
// button with the caption "Go" and no hint then keeps "Go" but takes the action's hint. A sender
// that is not a TCustomAction has none of these values, so nothing is copied.
void TcxCustomEditButton::ActionChange(TObject* Sender, bool CheckDefaults) {
  auto* A = dynamic_cast<TCustomAction*>(Sender);
  if (!A) return;
  if (!CheckDefaults || FCaption.empty()) SetCaption(A->Caption());
  if (!CheckDefaults || FEnabled) SetEnabled(A->Enabled());
  if (!CheckDefaults || FHint.empty()) SetHint(A->Hint());
  if (!CheckDefaults || FVisible) SetVisible(A->Visible());
  if (!CheckDefaults || FImageIndex == -1) SetImageIndex(A->ImageIndex());
}

// Passing false makes the action's values replace all five properties, including those the button
// had set for itself.
void TcxCustomEditButton::DoActionChange(TObject* Sender) {
  if (Sender == GetAction()) ActionChange(Sender, false);
}

// Replaces the link as a whole: the old one is released, then a new one is built for the new
// action. Assigning the current action again does nothing and does not copy its values a second
// time. Assigning null only unlinks, and the button keeps the values it last took from the action.
void TcxCustomEditButton::SetAction(TBasicAction* Value) {
  if (Value == GetAction()) return;
  TcxCustomEditButtons* AButtons = Buttons();
  if (FActionLink) {
    // The sender has to be withdrawn before the link is freed, since the link is what supplies the
    // action pointer.
    if (AButtons && FActionLink->Action()) AButtons->RemoveFreeNotificatorSender(FActionLink->Action());
    FreeAndNil(FActionLink);
  }
  if (!Value) return;
  FActionLink = GetActionLinkClass().Create(static_cast<TObject*>(this));
  // The action is set before OnChange is connected, so a change raised while attaching cannot
  // reach DoActionChange, which would overwrite the button's own values without checking defaults.
  FActionLink->SetAction(Value);
  FActionLink->OnChange = TNotifyEvent(this, &TcxCustomEditButton::DoActionChange);
  // While the action is still loading, its properties may not have been read yet, so only the
  // button's default values are replaced. Otherwise all five are taken over.
  ActionChange(Value, Value->ComponentState().Contains(csLoading));
  if (AButtons) AButtons->AddFreeNotificatorSender(Value);
}

void TcxCustomEditButton::SetCaption(const TCaption& Value) {
  if (FCaption == Value) return;
  FCaption = Value;
  // The caption without its accelerator mark is kept beside the original, so "&OK" gives "OK".
  // Code that writes FCaption directly must refresh this field too.
  FVisibleCaption = RemoveAccelChars(Value, true);
  Changed();
}

void TcxCustomEditButton::SetContentAlignment(TAlignment Value) {
  if (FContentAlignment == Value) return;
  FContentAlignment = Value;
  Changed();
}

// Keeps at most one default button in a collection. If button 0 is the default and button 2 is set
// to true, the loop clears button 0 and then button 2 takes the flag. Setting false touches this
// button alone and can leave the collection with no default.
void TcxCustomEditButton::SetDefault(bool Value) {
  if (FDefault == Value) return;
  // The siblings' field is written directly, because going through SetDefault would send a change
  // report for each of them.
  if (Value && Buttons())
    for (Integer I = 0; I < Buttons()->Count(); ++I) Buttons()->Items(I)->FDefault = false;
  FDefault = Value;
  // True reports a change of all items, since a sibling may have lost its flag in the loop above.
  TCollectionItem::Changed(true);
}

void TcxCustomEditButton::SetEnabled(bool Value) {
  if (FEnabled == Value) return;
  FEnabled = Value;
  Changed();
}

// Creates the bitmap on first use, so merely reading this property allocates one. Test HasGlyph
// first when only its presence matters. The OnChange handler lets edits made directly on the
// returned bitmap reach the collection.
TBitmap* TcxCustomEditButton::Glyph() {
  if (!FGlyph) {
    FGlyph = New<TBitmap>();
    FGlyph->OnChange = TNotifyEvent(this, &TcxCustomEditButton::GlyphChanged);
  }
  return FGlyph;
}

// Null frees the bitmap. Any other value is assigned into the button's own bitmap, so the caller
// keeps ownership of the one it passed. There is no equality test as in the other setters, so each
// call reports a change.
void TcxCustomEditButton::SetGlyph(TBitmap* Value) {
  if (!Value)
    FreeAndNil(FGlyph);
  else
    Glyph()->Assign(Value);
  Changed();
}

void TcxCustomEditButton::GlyphChanged(TObject*) { Changed(); }

void TcxCustomEditButton::SetHint(const String& Value) {
  if (FHint == Value) return;
  FHint = Value;
  Changed();
}

void TcxCustomEditButton::SetImageIndex(Integer Value) {
  if (FImageIndex == Value) return;
  FImageIndex = Value;
  Changed();
}

void TcxCustomEditButton::SetKind(TcxEditButtonKind Value) {
  if (FKind == Value) return;
  FKind = Value;
  Changed();
}

void TcxCustomEditButton::SetLeftAlignment(bool Value) {
  if (FLeftAlignment == Value) return;
  FLeftAlignment = Value;
  Changed();
}

void TcxCustomEditButton::SetStretchable(bool Value) {
  if (FStretchable == Value) return;
  FStretchable = Value;
  Changed();
}

void TcxCustomEditButton::SetTag(NativeInt Value) {
  if (FTag == Value) return;
  FTag = Value;
  Changed();
}

void TcxCustomEditButton::SetTextColor(TColor Value) {
  if (FTextColor == Value) return;
  FTextColor = Value;
  Changed();
}

void TcxCustomEditButton::SetVisible(bool Value) {
  if (FVisible == Value) return;
  FVisible = Value;
  Changed();
}

void TcxCustomEditButton::SetWidth(Integer Value) {
  // A negative width is ignored without an error and the old width stays.
  if (Value < 0 || FWidth == Value) return;
  FWidth = Value;
  Changed();
}

// A property is written to the stream only when the button has no link or its value differs from
// the action's. A value that matches the action is left out, because ActionChange supplies it
// again when the action is assigned.
bool TcxCustomEditButton::IsCaptionStored() const { return !FActionLink || !FActionLink->IsCaptionLinked(); }
bool TcxCustomEditButton::IsEnabledStored() const { return !FActionLink || !FActionLink->IsEnabledLinked(); }
bool TcxCustomEditButton::IsHintStored() const { return !FActionLink || !FActionLink->IsHintLinked(); }
bool TcxCustomEditButton::IsImageIndexStored() const { return !FActionLink || !FActionLink->IsImageIndexLinked(); }
bool TcxCustomEditButton::IsVisibleStored() const { return !FActionLink || !FActionLink->IsVisibleLinked(); }

void TcxEditButton::Published(TPropertyTable& P) {
  using T = TcxEditButton;
  // The values given to SetDefault tell the streaming code what to leave out; they do not
  // initialise the button. Each has to match the initial value of its field, otherwise an omitted
  // property would come back with a different value after loading.
  P.Property(u"Action", &T::Action, &T::SetAction);
  P.Property(u"Caption", &T::Caption, &T::SetCaption).Stored(&T::IsCaptionStored);
  P.Property(u"ContentAlignment", &T::ContentAlignment, &T::SetContentAlignment).SetDefault(taCenter);
  P.Property(u"Default", &T::Default, &T::SetDefault).SetDefault(0);
  P.Property(u"Enabled", &T::Enabled, &T::SetEnabled).SetDefault(1).Stored(&T::IsEnabledStored);
  P.Property(u"ImageIndex", &T::ImageIndex, &T::SetImageIndex).SetDefault(-1).Stored(&T::IsImageIndexStored);
  // Stored asks HasGlyph, so a button without a bitmap writes no glyph.
  P.Property(u"Glyph", &T::Glyph, &T::SetGlyph).Stored(&T::HasGlyph);
  P.Property(u"Hint", &T::Hint, &T::SetHint).Stored(&T::IsHintStored);
  P.Property(u"Kind", &T::Kind, &T::SetKind).SetDefault(bkDown);
  P.Property(u"LeftAlignment", &T::LeftAlignment, &T::SetLeftAlignment).SetDefault(0);
  P.Property(u"Stretchable", &T::Stretchable, &T::SetStretchable).SetDefault(1);
  P.Property(u"Tag", &T::Tag, &T::SetTag).NoDefault().Stored(&T::IsTagStored);
  P.Property(u"Visible", &T::Visible, &T::SetVisible).SetDefault(1).Stored(&T::IsVisibleStored);
  P.Property(u"Width", &T::Width, &T::SetWidth).SetDefault(0);
}

// ---------------------------------------------------------------------------
// Collection

TcxEditButtonClass TcxCustomEditButtons::TMeta::GetButtonClass() const { return ClassOf<TcxCustomEditButton>(); }
TcxEditButtonClass TcxEditButtons::TMeta::GetButtonClass() const { return ClassOf<TcxEditButton>(); }

// AButtonClass goes to the inherited constructor and decides the class of the items the collection
// creates. The notificator has no owner, so Destroy has to free it. It tells the collection when
// an action used by a button is being freed.
void TcxCustomEditButtons::Create(TPersistent* AOwner, TcxEditButtonClass AButtonClass) {
  inherited::Create(AButtonClass);
  FOwner = AOwner;
  FFreeNotificator = New<TcxFreeNotificator>(nullptr);
  FFreeNotificator->OnFreeNotification = TcxFreeNotificationEvent(this, &TcxCustomEditButtons::DoFreeNotification);
}

void TcxCustomEditButtons::Destroy() {
  // The items unlink their actions while the notificator still exists.
  Clear();
  // FreeAndNil leaves the pointer null, so a removal request that arrives during the inherited
  // destructor is skipped by the test in RemoveFreeNotificatorSender.
  FreeAndNil(FFreeNotificator);
  inherited::Destroy();
}

// Several buttons may share one action, so the loop does not stop at the first match; each button
// decides in FreeNotification whether the sender concerns it. That method drops links but removes
// no items, so the index stays valid.
void TcxCustomEditButtons::DoFreeNotification(TComponent* Sender) {
  for (Integer I = 0; I < Count(); ++I) Items(I)->FreeNotification(Sender);
}

// Asks each linked action to refresh its state; buttons without a link do nothing.
void TcxCustomEditButtons::InitiateActions() {
  for (Integer I = 0; I < Count(); ++I) Items(I)->InitiateAction();
}

// The changed item is ignored: listeners learn only that something in the collection changed and
// receive the collection itself as sender. While BeginUpdate is in force the base class holds this
// call back, which is how Assign ends in a single OnChange.
void TcxCustomEditButtons::Update(TCollectionItem*) {
  if (OnChange) OnChange(this);
}

// Counts anew on each call by the Visible flag alone, so three buttons with one hidden give 2 and
// an empty collection gives 0.
Integer TcxCustomEditButtons::VisibleCount() const {
  Integer N = 0;
  for (Integer I = 0; I < Count(); ++I)
    if (Items(I)->Visible()) ++N;
  return N;
}

// The null test covers calls made before the constructor has created the notificator or after the
// destructor has freed it.
void TcxCustomEditButtons::AddFreeNotificatorSender(TComponent* ASender) {
  if (FFreeNotificator) FFreeNotificator->AddSender(ASender);
}

void TcxCustomEditButtons::RemoveFreeNotificatorSender(TComponent* ASender) {
  if (FFreeNotificator) FFreeNotificator->RemoveSender(ASender);
}

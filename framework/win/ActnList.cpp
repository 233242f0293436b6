// Actions, action lists and action links.
#include "ActnList.h"

#include "Forms.h"
#include "StdCtrls.h"

#include <algorithm>

// ---------------------------------------------------------------------------
void TContainedAction::Destroy() {
  SetActionList(nullptr);
  // SetAction(nullptr) calls back into UnRegisterChanges, which erases from FClients, so the loop
  // walks a copy.
  for (TBasicActionLink* L : std::vector<TBasicActionLink*>(FClients)) L->SetAction(nullptr);
  FClients.clear();
  inherited::Destroy();
}

// The list's OnExecute gets the first chance; the action's own handler runs only when the list did
// not report the action as handled. False means that nobody took it.
bool TContainedAction::Execute() {
  if (FActionList && FActionList->ExecuteAction(this)) return true;
  if (OnExecute) {
    OnExecute(this);
    return true;
  }
  return false;
}

// Same order as Execute: first the list, then the action's own OnUpdate.
bool TContainedAction::Update() {
  if (FActionList && FActionList->UpdateAction(this)) return true;
  if (OnUpdate) {
    OnUpdate(this);
    return true;
  }
  return false;
}

// Keeps both sides in step: an action with FActionList set stands in that list's FActions. The old
// entry goes before the pointer changes, since the pointer is the way to the old list. A newly
// added action goes to the end.
void TContainedAction::SetActionList(TCustomActionList* V) {
  if (FActionList == V) return;
  if (FActionList) {
    auto& L = FActionList->FActions;
    L.erase(std::remove(L.begin(), L.end(), this), L.end());
  }
  FActionList = V;
  if (V) V->FActions.push_back(this);
}

// The position is searched for on each call, not stored, so it stays right when other actions
// leave the list. Without a list it is -1.
Integer TContainedAction::Index() const {
  if (!FActionList) return -1;
  auto& L = FActionList->FActions;
  auto It = std::find(L.begin(), L.end(), this);
  return It == L.end() ? -1 : Integer(It - L.begin());
}

TComponent* TContainedAction::GetParentComponent() const { return FActionList; }

// A parent that is not an action list is ignored, and the action keeps the list it has. A null
// Value therefore does not detach it.
void TContainedAction::SetParentComponent(TComponent* Value) {
  if (auto* L = dynamic_cast<TCustomActionList*>(Value)) SetActionList(L);
}

// A link is entered once even if it registers twice, so one change gives it one call.
void TContainedAction::RegisterChanges(TBasicActionLink* Link) {
  if (std::find(FClients.begin(), FClients.end(), Link) == FClients.end()) FClients.push_back(Link);
}

void TContainedAction::UnRegisterChanges(TBasicActionLink* Link) {
  FClients.erase(std::remove(FClients.begin(), FClients.end(), Link), FClients.end());
}

// The loop runs over a copy because a link's handler may register or unregister links while it
// runs. The list's OnChange comes after the links and receives the list as sender, not the action.
void TContainedAction::Change() {
  for (TBasicActionLink* L : std::vector<TBasicActionLink*>(FClients)) L->ActionChanged();
  if (FActionList && FActionList->OnChange) FActionList->OnChange(FActionList);
}

void TContainedAction::Published(TPropertyTable& P) {
  P.Property(u"Category", &TContainedAction::Category, &TContainedAction::SetCategory);
  P.Property(u"OnExecute", &TContainedAction::OnExecute, &TContainedAction::OnExecute);
  P.Property(u"OnUpdate", &TContainedAction::OnUpdate, &TContainedAction::OnUpdate);
}

// ---------------------------------------------------------------------------
namespace {
// Tells the setters whether the value really changed. Assigning an equal value sends no notice,
// which also ends any loop in which a handler writes the same value back.
template <class T>
bool Store(T& Field, const T& V) {
  if (Field == V) return false;
  Field = V;
  return true;
}
}  // namespace

void TCustomAction::SetCaption(const String& V) {
  if (Store(FCaption, V)) Change();
}
void TCustomAction::SetEnabled(bool V) {
  if (Store(FEnabled, V)) Change();
}
// FChecked is already set when the others are cleared, and the recursive calls pass false, so they
// skip the group loop and cannot come back here. Group 0 or below means no group. Clearing the
// checked action does not check another, so a group may have none checked.
void TCustomAction::SetChecked(bool V) {
  if (!Store(FChecked, V)) return;
  // Checking one action of a group unchecks the others.
  if (V && FGroupIndex > 0 && ActionList())
    for (Integer I = 0; I < ActionList()->ActionCount(); ++I)
      if (auto* A = dynamic_cast<TCustomAction*>(ActionList()->Actions(I)))
        if (A != this && A->FGroupIndex == FGroupIndex) A->SetChecked(false);
  // The notice for this action goes out last, when the others in the group are already unchecked.
  Change();
}
void TCustomAction::SetGroupIndex(Integer V) {
  if (Store(FGroupIndex, V)) Change();
}
void TCustomAction::SetHint(const String& V) {
  if (Store(FHint, V)) Change();
}
void TCustomAction::SetImageIndex(Integer V) {
  if (Store(FImageIndex, V)) Change();
}
void TCustomAction::SetVisible(bool V) {
  if (Store(FVisible, V)) Change();
}
void TCustomAction::SetShortCut(TShortCut V) {
  if (Store(FShortCut, V)) Change();
}

// A disabled action reports false without reaching the list or a handler. With AutoCheck the state
// flips before the handlers run, so they read the new Checked value.
bool TCustomAction::Execute() {
  if (!FEnabled) return false;
  if (FAutoCheck) SetChecked(!FChecked);
  return inherited::Execute();
}

// Without a handler the hint is shown as it is; a handler may rewrite HintStr or set CanShow to
// false.
bool TCustomAction::DoHint(String& HintStr) {
  bool CanShow = true;
  if (OnHint) OnHint(HintStr, CanShow);
  return CanShow;
}

void TCustomAction::Published(TPropertyTable& P) {
  P.Property(u"Caption", &TCustomAction::Caption, &TCustomAction::SetCaption);
  P.Property(u"Enabled", &TCustomAction::Enabled, &TCustomAction::SetEnabled).SetDefault(1);
  P.Property(u"Checked", &TCustomAction::Checked, &TCustomAction::SetChecked).SetDefault(0);
  P.Property(u"AutoCheck", &TCustomAction::AutoCheck, &TCustomAction::SetAutoCheck).SetDefault(0);
  P.Property(u"GroupIndex", &TCustomAction::GroupIndex, &TCustomAction::SetGroupIndex).SetDefault(0);
  P.Property(u"Hint", &TCustomAction::Hint, &TCustomAction::SetHint);
  P.Property(u"ImageIndex", &TCustomAction::ImageIndex, &TCustomAction::SetImageIndex).SetDefault(-1);
  P.Property(u"Visible", &TCustomAction::Visible, &TCustomAction::SetVisible).SetDefault(1);
  P.Property(u"ShortCut", &TCustomAction::ShortCut, &TCustomAction::SetShortCut).SetDefault(0);
  P.Property(u"HelpContext", &TCustomAction::HelpContext, &TCustomAction::SetHelpContext).SetDefault(0);
  P.Property(u"OnHint", &TCustomAction::OnHint, &TCustomAction::OnHint);
}

// ---------------------------------------------------------------------------
void TCustomActionList::Destroy() {
  while (!FActions.empty()) FActions.back()->SetActionList(nullptr);
  // The loop above ends because SetActionList(nullptr) erases the action from FActions. The
  // actions are detached here, not freed.
  inherited::Destroy();
}

// The index is checked first, as the vector access itself does no checking.
TContainedAction* TCustomActionList::Actions(Integer Index) const {
  if (Index < 0 || Index >= ActionCount()) TList::Error(SListIndexError, Index);
  return FActions[size_t(Index)];
}

// Asking the image list for a free notification lets Notification clear FImages when it goes away.
// The request to the old list is withdrawn before the pointer is replaced.
void TCustomActionList::SetImages(TCustomImageList* V) {
  if (FImages == V) return;
  if (FImages) FImages->RemoveFreeNotification(this);
  FImages = V;
  if (V) V->FreeNotification(this);
}

// Handled starts out false, so an OnExecute handler must set it to true to keep the action's own
// handler from running.
bool TCustomActionList::ExecuteAction(TBasicAction* Action) {
  bool Handled = false;
  if (OnExecute) OnExecute(Action, Handled);
  return Handled;
}

bool TCustomActionList::UpdateAction(TBasicAction* Action) {
  bool Handled = false;
  if (OnUpdate) OnUpdate(Action, Handled);
  return Handled;
}

// Only the actions owned by Root are passed on; those of another owner are skipped although they
// stand in this list.
void TCustomActionList::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  for (TContainedAction* A : FActions)
    if (A->Owner() == Root) Proc(A);
}

// Drops the plain pointers to a component that is being removed: the image list and any entry in
// FActions.
void TCustomActionList::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FImages) FImages = nullptr;
  if (auto* A = dynamic_cast<TContainedAction*>(AComponent))
    FActions.erase(std::remove(FActions.begin(), FActions.end(), A), FActions.end());
}

void TCustomActionList::Published(TPropertyTable& P) {
  P.Property(u"Images", &TCustomActionList::Images, &TCustomActionList::SetImages);
  P.Property(u"OnExecute", &TCustomActionList::OnExecute, &TCustomActionList::OnExecute);
  P.Property(u"OnUpdate", &TCustomActionList::OnUpdate, &TCustomActionList::OnUpdate);
  P.Property(u"OnChange", &TCustomActionList::OnChange, &TCustomActionList::OnChange);
}

// ---------------------------------------------------------------------------
void TBasicActionLink::Create(TObject* AClient) {
  inherited::Create();
  FClient = AClient;
}

// Detaching first takes this link out of the action's client list, which would otherwise keep a
// pointer to a freed object.
void TBasicActionLink::Destroy() {
  SetAction(nullptr);
  inherited::Destroy();
}

// Only a TContainedAction keeps a list of links, hence the casts; another TBasicAction is stored
// but sends no changes. The link leaves the old action before it joins the new one. The client's
// properties are not touched here.
void TBasicActionLink::SetAction(TBasicAction* V) {
  if (FAction == V) return;
  if (auto* A = dynamic_cast<TContainedAction*>(FAction)) A->UnRegisterChanges(this);
  FAction = V;
  if (auto* A = dynamic_cast<TContainedAction*>(V)) A->RegisterChanges(this);
}

bool TBasicActionLink::Execute(TComponent* AComponent) {
  if (!FAction) return false;
  auto* A = dynamic_cast<TContainedAction*>(FAction);
  // During the call the action's ActionComponent names the component that started it, so a handler
  // shared by several controls can tell them apart. The cleanup clears it even when the handler
  // throws.
  if (A) A->SetActionComponent(AComponent);
  bool R = false;
  {
    TFinally Cleanup([&] { if (A) A->SetActionComponent(nullptr); });
    R = FAction->Execute();
  }
  return R;
}

bool TBasicActionLink::Update() { return FAction && FAction->Update(); }

// The sender handed to OnChange is the action, not the link.
void TBasicActionLink::ActionChanged() {
  if (OnChange) OnChange(FAction);
}

// At this level every property counts as linked as soon as the action is a TCustomAction; derived
// links narrow this by comparing values.
bool TActionLink::IsCaptionLinked() const { return CustomAction() != nullptr; }
bool TActionLink::IsCheckedLinked() const { return CustomAction() != nullptr; }
bool TActionLink::IsEnabledLinked() const { return CustomAction() != nullptr; }
bool TActionLink::IsHintLinked() const { return CustomAction() != nullptr; }
bool TActionLink::IsImageIndexLinked() const { return CustomAction() != nullptr; }
bool TActionLink::IsShortCutLinked() const { return CustomAction() != nullptr; }
bool TActionLink::IsVisibleLinked() const { return CustomAction() != nullptr; }
bool TActionLink::IsGroupIndexLinked() const { return CustomAction() != nullptr; }

void TControlActionLink::Create(TObject* AClient) { inherited::Create(AClient); }

// Returns false only when the action's OnHint refuses. Otherwise a non-empty hint may gain the
// short cut, so "Save" with Ctrl+S becomes "Save (Ctrl+S)". OnHint runs first, so the short cut is
// added to its edited text.
bool TControlActionLink::DoShowHint(String& HintStr) {
  TCustomAction* A = CustomAction();
  if (!A) return true;
  if (!A->DoHint(HintStr)) return false;
  if (Application && Application->HintShortCuts() && A->ShortCut() != scNone && !HintStr.empty())
    HintStr = Format(u"%s (%s)", {HintStr, ShortCutToText(A->ShortCut())});
  return true;
}

// Linked means that the control still shows the same value as the action. If the action says
// "Save" and the control was given "Save now", the caption is no longer linked. The base test
// comes first because it rules out a null CustomAction.
bool TControlActionLink::IsCaptionLinked() const {
  return inherited::IsCaptionLinked() && Client()->Caption() == CustomAction()->Caption();
}
bool TControlActionLink::IsEnabledLinked() const {
  return inherited::IsEnabledLinked() && Client()->Enabled() == CustomAction()->Enabled();
}
bool TControlActionLink::IsHintLinked() const {
  return inherited::IsHintLinked() && Client()->Hint() == CustomAction()->Hint();
}
bool TControlActionLink::IsVisibleLinked() const {
  return inherited::IsVisibleLinked() && Client()->Visible() == CustomAction()->Visible();
}
// Writes only while the caption counts as linked, so a control with a caption of its own keeps it.
// The three setters below work the same way.
void TControlActionLink::SetCaption(const String& V) {
  if (IsCaptionLinked()) Client()->SetCaption(V);
}
void TControlActionLink::SetEnabled(bool V) {
  if (IsEnabledLinked()) Client()->SetEnabled(V);
}
void TControlActionLink::SetHint(const String& V) {
  if (IsHintLinked()) Client()->SetHint(V);
}
void TControlActionLink::SetVisible(bool V) {
  if (IsVisibleLinked()) Client()->SetVisible(V);
}

// ---------------------------------------------------------------------------
TButtonControl* TButtonActionLink::ButtonClient() const { return static_cast<TButtonControl*>(FClient); }

bool TButtonActionLink::IsCheckedLinked() const {
  return inherited::IsCheckedLinked() && ButtonClient()->GetChecked() == CustomAction()->Checked();
}

void TButtonActionLink::SetChecked(bool V) {
  if (IsCheckedLinked()) {
    TButtonControl* B = ButtonClient();
    // The count is raised just for the SetChecked call and comes down again even if that throws.
    // Being a count and not a flag, it can be nested.
    ++B->FClicksDisabled;
    TFinally Restore([B] { --B->FClicksDisabled; });
    B->SetChecked(V);
  }
}

// Actions and the links through which controls follow them. Controls only
// need to be linkable: an action's changes reach its clients through their
// links, and a client's click executes the action.
#pragma once

#include "Controls.h"
#include "ImgList.h"

// Lets several controls share one command: an action holds the state and the handlers, and a link
// ties one client to it. A change in the action runs through Change to the registered links, whose
// ActionChanged raises OnChange. In the other direction, a link's Execute calls the action, which
// asks its list's OnExecute before its own. Actions, lists and links refer to one another by plain
// pointers, so each must detach before it goes: links through SetAction(nullptr), actions through
// SetActionList(nullptr). The link classes differ in when they consider a property still linked.
class TCustomActionList;
class TBasicActionLink;

using THintEvent = TEvent<void(String& HintStr, bool& CanShow)>;
using TActionEvent = TEvent<void(TBasicAction* Action, bool& Handled)>;

// An action that belongs to an action list and tells its links of changes.
class TContainedAction : public TBasicAction {
  NV_CLASS(TContainedAction, TBasicAction)
 public:
  // Leaves the list and detaches the links before the inherited part runs, so none of them keeps a
  // pointer to this action.
  void Destroy() override;
  bool Execute() override;
  bool Update() override;
  TCustomActionList* ActionList() const { return FActionList; }
  void SetActionList(TCustomActionList* V);
  const String& Category() const { return FCategory; }
  void SetCategory(const String& V) { FCategory = V; }
  // Position in the list, or -1 when the action has no list.
  Integer Index() const;
  // Set by a link for the length of its Execute call and null again afterwards, so read it inside
  // the handler and do not keep it.
  TComponent* ActionComponent() const { return FActionComponent; }
  void SetActionComponent(TComponent* V) { FActionComponent = V; }
  // The action list plays the part of the parent, although it is not a control.
  bool HasParent() const override { return FActionList != nullptr; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* Value) override;

  // Called by a link's SetAction; the action does not own the links it stores.
  void RegisterChanges(TBasicActionLink* Link);
  void UnRegisterChanges(TBasicActionLink* Link);
  TNotifyEvent OnExecute;
  TNotifyEvent OnUpdate;
  static void Published(TPropertyTable& P);

 protected:
  // Tells every link that a property changed.
  virtual void Change();

 private:
  // Change it only through SetActionList, which also updates the list's own FActions.
  TCustomActionList* FActionList = nullptr;
  String FCategory;
  TComponent* FActionComponent = nullptr;
  std::vector<TBasicActionLink*> FClients;
};

class TCustomAction : public TContainedAction {
  NV_CLASS(TCustomAction, TContainedAction)
 public:
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& V);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool V);
  bool Checked() const { return FChecked; }
  // Checking an action with a GroupIndex above 0 unchecks the others with that index in the same
  // list.
  void SetChecked(bool V);
  bool AutoCheck() const { return FAutoCheck; }
  // Stored without calling Change, so links hear nothing of it; SetHelpContext works the same way.
  void SetAutoCheck(bool V) { FAutoCheck = V; }
  Integer GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(Integer V);
  const String& Hint() const { return FHint; }
  void SetHint(const String& V);
  Integer ImageIndex() const { return FImageIndex; }
  void SetImageIndex(Integer V);
  bool Visible() const { return FVisible; }
  void SetVisible(bool V);
  TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut V);
  THelpContext HelpContext() const { return FHelpContext; }
  void SetHelpContext(THelpContext V) { FHelpContext = V; }
  // Returns false without running anything when the action is disabled.
  bool Execute() override;
  // OnHint may edit the text or veto the hint; true shows it.
  virtual bool DoHint(String& HintStr);
  THintEvent OnHint;
  static void Published(TPropertyTable& P);

 private:
  String FCaption;
  // The starting values of the properties match the defaults given in Published, so change both
  // together.
  bool FEnabled = true;
  bool FChecked = false;
  bool FAutoCheck = false;
  // 0 means that the action belongs to no group.
  Integer FGroupIndex = 0;
  String FHint;
  // -1 is the starting value, as 0 would already be a valid index.
  Integer FImageIndex = -1;
  bool FVisible = true;
  TShortCut FShortCut = 0;
  THelpContext FHelpContext = 0;
};

class TAction : public TCustomAction {
  NV_CLASS(TAction, TCustomAction)
};

class TCustomActionList : public TComponent {
  NV_CLASS(TCustomActionList, TComponent)
 public:
  // Detaches the actions but does not free them.
  void Destroy() override;
  Integer ActionCount() const { return Integer(FActions.size()); }
  TContainedAction* Actions(Integer Index) const;
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* V);
  // OnExecute/OnUpdate of the list first; true when one handled the action.
  virtual bool ExecuteAction(TBasicAction* Action);
  // Raises the list's OnUpdate; the action's own OnUpdate follows only when this returns false.
  virtual bool UpdateAction(TBasicAction* Action) override;
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  TActionEvent OnExecute;
  TActionEvent OnUpdate;
  TNotifyEvent OnChange;
  static void Published(TPropertyTable& P);

 private:
  // SetActionList and Index in TContainedAction work directly on FActions.
  friend class TContainedAction;
  // Kept in the order in which the actions were added, which is also the order of their Index.
  std::vector<TContainedAction*> FActions;
  // Not owned; Notification resets it when the image list is removed.
  TCustomImageList* FImages = nullptr;
};

class TActionList : public TCustomActionList {
  NV_CLASS(TActionList, TCustomActionList)
};

// ---------------------------------------------------------------------------
// Links.
class TBasicActionLink : public TObject {
  NV_CLASS(TBasicActionLink, TObject)
 public:
  // Stores the client and nothing more; an action is attached later with SetAction.
  virtual void Create(TObject* AClient);
  void Destroy() override;
  TBasicAction* Action() const { return FAction; }
  virtual void SetAction(TBasicAction* V);
  // AComponent is shown to the handler as the action's ActionComponent. Returns false when there
  // is no action or nobody handled it.
  virtual bool Execute(TComponent* AComponent = nullptr);
  virtual bool Update();
  // The action changed one of its properties.
  virtual void ActionChanged();
  TNotifyEvent OnChange;

 protected:
  // Kept as a plain TObject; derived links cast it to the type they need.
  TObject* FClient = nullptr;
  TBasicAction* FAction = nullptr;
};

class TActionLink : public TBasicActionLink {
  NV_CLASS(TActionLink, TBasicActionLink)
 public:
  // These queries tell whether the client still follows the action for one property, and a setter
  // that overrides an empty one below asks its query first.
  virtual bool IsCaptionLinked() const;
  virtual bool IsCheckedLinked() const;
  virtual bool IsEnabledLinked() const;
  virtual bool IsHintLinked() const;
  virtual bool IsImageIndexLinked() const;
  virtual bool IsShortCutLinked() const;
  virtual bool IsVisibleLinked() const;
  virtual bool IsGroupIndexLinked() const;
  // The setters do nothing here, so a link class overrides just those that its client can follow.
  // TControlActionLink takes caption, enabled, hint and visible; TButtonActionLink adds checked.
  virtual void SetCaption(const String&) {}
  virtual void SetChecked(bool) {}
  virtual void SetEnabled(bool) {}
  virtual void SetHint(const String&) {}
  virtual void SetImageIndex(Integer) {}
  virtual void SetShortCut(TShortCut) {}
  virtual void SetVisible(bool) {}
  virtual void SetGroupIndex(Integer) {}

 protected:
  // Null when there is no action or when it is not a TCustomAction, so test it before use.
  TCustomAction* CustomAction() const { return dynamic_cast<TCustomAction*>(FAction); }
};

class TControlActionLink : public TActionLink {
  NV_CLASS(TControlActionLink, TActionLink)
 public:
  void Create(TObject* AClient) override;
  // False when the action's OnHint vetoes the hint; adds the short cut.
  virtual bool DoShowHint(String& HintStr);
  bool IsCaptionLinked() const override;
  bool IsEnabledLinked() const override;
  bool IsHintLinked() const override;
  bool IsVisibleLinked() const override;
  void SetCaption(const String& V) override;
  void SetEnabled(bool V) override;
  void SetHint(const String& V) override;
  void SetVisible(bool V) override;

 protected:
  // The cast is unchecked: the object passed to Create must be a TControl.
  TControl* Client() const { return static_cast<TControl*>(FClient); }
};

class TWinControlActionLink : public TControlActionLink {
  NV_CLASS(TWinControlActionLink, TControlActionLink)
};

class TButtonControl;

// A button's link: the action's Checked follows the button's checked state
// (a latched speed button, a check box).
class TButtonActionLink : public TWinControlActionLink {
  NV_CLASS(TButtonActionLink, TWinControlActionLink)
 public:
  bool IsCheckedLinked() const override;
  // Carries the action's state to the button, as long as both agreed before the call.
  void SetChecked(bool V) override;

 protected:
  // Defined in the source file, where TButtonControl is a complete type; here it is only declared.
  TButtonControl* ButtonClient() const;
};

// Design-time selection marks over a control and its child windows.
#pragma once

#include "cxClasses.h"
#include "cxGeometry.h"
#include "cxWindowProcedureController.h"

#include "Classes.h"
#include "Controls.h"

// A control that keeps design selectors away from itself and its children.
class IdxDesignSelectorExcludedControl : public virtual IInterface {
 public:
  static constexpr TGUID IID = StringToGUIDConst("{AD2130FB-EDA5-4034-A551-9C26A8DAAE41}");
  virtual bool IsDesignSelectorExcluded() = 0;
};

class TdxControlsDesignSelectorHelper;
using TdxControlsDesignSelectorHelperClass = TClassRef<TdxControlsDesignSelectorHelper>;

// Design time: draws a selection mark in a rectangle of a control and over
// every child window lying under it, and lets the designer's mouse through
// that rectangle. The owner is the decorated control.
class TdxControlsDesignSelectorHelper : public TComponent {
  NV_CLASS(TdxControlsDesignSelectorHelper, TComponent)
 public:
  // EInvalidCast when AOwner is no control.
  void Create(TComponent* AOwner) override;
  void Destroy() override;
  void Assign(TPersistent* Source) override;

  void DrawDesignSelector(HDC DC);
  const TRect& SelectorBounds() const { return FSelectorBounds; }
  void SetSelectorBounds(const TRect& Value);

  TControl* Control() const { return FControl; }
  TdxControlsDesignSelectorHelper* ParentSelector() const { return FParent; }
  TcxComponentList* Children() const { return FChildren; }

  virtual bool IsHitTestTransparent(const TPoint& P);

 protected:
  virtual bool DoControlWndProc(TMessage& Message);
  virtual void CheckChildren();
  virtual void DestroyChild(TdxControlsDesignSelectorHelper* AChild);
  virtual TdxControlsDesignSelectorHelperClass GetChildClass();
  virtual void PrepareChild(TdxControlsDesignSelectorHelper* AChild);
  virtual bool IsActiveDesignSelector();
  virtual bool IsSelected();
  virtual bool IsValid();
  virtual bool CanDrawDesignSelector();
  virtual void DoDrawDesignSelector(HDC DC);
  void Notification(TComponent* AComponent, TOperation Operation) override;

  TRect GetSelectorBoundsForChild(TdxControlsDesignSelectorHelper* AChild);

 private:
  void ControlWndProc(TMessage& Message);
  void StoreWndProc();
  void RestoreWndProc();
  HWND GetControlWnd();
  bool PointInSelectorBounds(const TPoint& P) const;

  TControl* FControl = nullptr;
  bool FChecked = false;
  TcxComponentList* FChildren = nullptr;
  TdxControlsDesignSelectorHelper* FParent = nullptr;
  TRect FSelectorBounds = cxInvalidRect;
  TcxWindowProcLinkedObject* FWindowProcObject = nullptr;
};

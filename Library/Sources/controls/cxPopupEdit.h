// The popup edit: the popup shows a control of the application, moved in
// while open and given back when it closes. GUI thread only.
#pragma once

#include "cxDropDownEdit.h"
#include "cxTypedEdit.h"

// Holds the reference to the control that the popup shows. The control is not owned: a free
// notificator watches it, and the reference becomes null when the control is freed elsewhere.
class TcxCustomPopupEditProperties : public TcxCustomDropDownEditProperties {
  NV_CLASS(TcxCustomPopupEditProperties, TcxCustomDropDownEditProperties)
 public:
  struct TMeta : inherited::TMeta {
    using inherited::TMeta::TMeta;
    TcxCustomEditClass GetContainerClass() const override;
    TcxCustomEditPopupWindowClass GetPopupWindowClass() const override;
  };
  void Create(TPersistent* AOwner) override;
  void Destroy() override;
  void DoAssign(TcxCustomEditProperties* AProperties) override;
  void FreeNotification(TComponent* Sender) override;
  bool IsLookupDataVisual() override { return false; }
  // The popup takes the focus, which GetPopupFocusedControl then directs to the popup control if
  // that is a windowed one.
  bool PopupWindowCapturesFocus() override { return true; }

  TControl* PopupControl() const { return FPopupControl; }
  void SetPopupControl(TControl* Value);

 protected:
  TControl* FPopupControl = nullptr;
  // Owned; created in Create and freed in Destroy.
  TcxFreeNotificator* FPopupControlNotificator = nullptr;
};

// The version used by TcxPopupEdit: it publishes the properties and turns on the immediate
// drop-down.
class TcxPopupEditProperties : public TcxCustomPopupEditProperties {
  NV_CLASS(TcxPopupEditProperties, TcxCustomPopupEditProperties)
 public:
  void Create(TPersistent* AOwner) override;
  static void Published(TPropertyTable& P);
};

// The popup control's state before it moved into the popup.
struct TcxPrevPopupControlData {
  TAlign Align = alNone;
  TRect Bounds;
  TWinControl* Parent = nullptr;
  bool Visible = false;
  // Filled and restored just for a control that is a form; for others it has no meaning.
  TFormBorderStyle BorderStyle = bsNone;
  // The control focused inside the popup as it closes, null until then. It is not part of the
  // state from before the move.
  TWinControl* ActiveControl = nullptr;
};

class TcxPopupEditPopupWindowViewInfo : public TcxCustomEditPopupWindowViewInfo {
  NV_CLASS(TcxPopupEditPopupWindowViewInfo, TcxCustomEditPopupWindowViewInfo)
 public:
  // Always drawn as with a client edge.
  void DrawBorder(TcxCanvas* ACanvas, TRect R) override;
};

class TcxPopupEditPopupWindow : public TcxCustomEditPopupWindow {
  NV_CLASS(TcxPopupEditPopupWindow, TcxCustomEditPopupWindow)
 public:
  TcxContainerViewInfoClass GetViewInfoClass() override { return ClassOf<TcxPopupEditPopupWindowViewInfo>(); }
};

using TcxCustomPopupEditBase = TcxTypedEdit<TcxCustomDropDownEdit, TcxCustomPopupEditProperties>;
// Lends the popup control to the popup window: SetupPopupWindow saves its state and moves it in,
// PopupWindowClosing notes the focus, and PopupWindowClosed puts it all back.
class TcxCustomPopupEdit : public TcxCustomPopupEditBase {
  NV_CLASS(TcxCustomPopupEdit, TcxCustomPopupEditBase)
 public:
  void Destroy() override;

  // Virtual operations added, in slot order.
  virtual void HidePopup(TcxEditCloseUpReason AReason);
  // Does nothing unless a saved state is waiting, so a second call is harmless.
  virtual void RestorePopupControlData();
  virtual void SavePopupControlData();

  // SavePopupControlData and SetupPopupWindow rely on this, as they use the control without a null
  // check.
  bool CanDropDown() override { return ActiveProperties()->PopupControl() != nullptr; }
  void DoInitPopup() override;
  TSize GetPopupWindowClientPreferredSize() override;
  TWinControl* GetPopupFocusedControl() override;
  void SetupPopupWindow() override;
  void PositionPopupWindowChilds(const TRect& AClientRect) override;
  void PopupWindowClosing(TObject* Sender) override;
  void PopupWindowClosed(TObject* Sender) override;
  const TcxPrevPopupControlData& PrevPopupControlData() const { return FPrevPopupControlData; }

 protected:
  TcxPrevPopupControlData FPrevPopupControlData;
  // True from SavePopupControlData until the restore, that is, while the control is on loan to the
  // popup.
  bool FPopupControlSaved = false;
};

using TcxPopupEditBase = TcxTypedEdit<TcxCustomPopupEdit, TcxPopupEditProperties>;
class TcxPopupEdit : public TcxPopupEditBase {
  NV_CLASS(TcxPopupEdit, TcxPopupEditBase)
 public:
  bool SupportsSpelling() override { return IsTextInputMode(); }
  static void Published(TPropertyTable& P);
};

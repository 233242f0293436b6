// The popup edit: the popup shows a control of the application, moved in
// while open and given back when it closes. GUI thread only.
#pragma once

#include "cxDropDownEdit.h"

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
  bool PopupWindowCapturesFocus() override { return true; }

  TControl* PopupControl() const { return FPopupControl; }
  void SetPopupControl(TControl* Value);

 protected:
  TControl* FPopupControl = nullptr;
  TcxFreeNotificator* FPopupControlNotificator = nullptr;
};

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
  TFormBorderStyle BorderStyle = bsNone;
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

class TcxCustomPopupEdit : public TcxCustomDropDownEdit {
  NV_CLASS(TcxCustomPopupEdit, TcxCustomDropDownEdit)
 public:
  struct TMeta : inherited::TMeta {
    using inherited::TMeta::TMeta;
    TcxCustomEditPropertiesClass GetPropertiesClass() const override;
  };
  void Destroy() override;
  TcxCustomPopupEditProperties* ActiveProperties() {
    return static_cast<TcxCustomPopupEditProperties*>(inherited::ActiveProperties());
  }
  TcxCustomPopupEditProperties* Properties() const {
    return static_cast<TcxCustomPopupEditProperties*>(inherited::Properties());
  }

  // Virtual operations added, in slot order.
  virtual void HidePopup(TcxEditCloseUpReason AReason);
  virtual void RestorePopupControlData();
  virtual void SavePopupControlData();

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
  bool FPopupControlSaved = false;
};

class TcxPopupEdit : public TcxCustomPopupEdit {
  NV_CLASS(TcxPopupEdit, TcxCustomPopupEdit)
 public:
  struct TMeta : inherited::TMeta {
    using inherited::TMeta::TMeta;
    TcxCustomEditPropertiesClass GetPropertiesClass() const override;
  };
  bool SupportsSpelling() override { return IsTextInputMode(); }
  TcxPopupEditProperties* Properties() const { return static_cast<TcxPopupEditProperties*>(inherited::Properties()); }
  void SetProperties(TcxPopupEditProperties* Value) { inherited::Properties()->Assign(Value); }
  static void Published(TPropertyTable& P);
};

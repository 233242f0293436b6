// The button edit: the masked edit with buttons inside its frame, by default
// one ellipsis button whose click the application handles through the
// properties' OnButtonClick. GUI thread only.
#pragma once

#include "cxMaskEdit.h"

class TcxCustomButtonEditProperties : public TcxCustomMaskEditProperties {
  NV_CLASS(TcxCustomButtonEditProperties, TcxCustomMaskEditProperties)
 public:
  struct TMeta : inherited::TMeta {
    using inherited::TMeta::TMeta;
    TcxCustomEditClass GetContainerClass() const override;
  };
  // One ellipsis button, the default one.
  void Create(TPersistent* AOwner) override;
};

class TcxButtonEditProperties : public TcxCustomButtonEditProperties {
  NV_CLASS(TcxButtonEditProperties, TcxCustomButtonEditProperties)
 public:
  static void Published(TPropertyTable& P);
};

class TcxCustomButtonEdit : public TcxCustomMaskEdit {
  NV_CLASS(TcxCustomButtonEdit, TcxCustomMaskEdit)
 public:
  struct TMeta : inherited::TMeta {
    using inherited::TMeta::TMeta;
    TcxCustomEditPropertiesClass GetPropertiesClass() const override;
  };
  // Spelling only without a mask.
  bool SupportsSpelling() override { return IsTextInputMode(); }
  // The button style values are published for this control.
  TcxContainerStyleValues InternalGetNotPublishedStyleValues() override;

  TcxCustomButtonEditProperties* ActiveProperties() {
    return static_cast<TcxCustomButtonEditProperties*>(inherited::ActiveProperties());
  }
  TcxCustomButtonEditProperties* Properties() const {
    return static_cast<TcxCustomButtonEditProperties*>(inherited::Properties());
  }
  void SetProperties(TcxCustomButtonEditProperties* Value) { inherited::Properties()->Assign(Value); }
};

class TcxButtonEdit : public TcxCustomButtonEdit {
  NV_CLASS(TcxButtonEdit, TcxCustomButtonEdit)
 public:
  struct TMeta : inherited::TMeta {
    using inherited::TMeta::TMeta;
    TcxCustomEditPropertiesClass GetPropertiesClass() const override;
  };
  TcxButtonEditProperties* Properties() const {
    return static_cast<TcxButtonEditProperties*>(inherited::Properties());
  }
  void SetProperties(TcxButtonEditProperties* Value) { inherited::Properties()->Assign(Value); }
  TcxButtonEditProperties* ActiveProperties() {
    return static_cast<TcxButtonEditProperties*>(inherited::ActiveProperties());
  }
  static void Published(TPropertyTable& P);

 protected:
  // A stored form's buttons replace the default button instead of joining it.
  void ReadState(TReader* Reader) override;

 private:
  bool FAreButtonsLoaded = false;
};

extern const TdxModule cxButtonEditModule;

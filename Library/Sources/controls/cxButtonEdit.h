// The button edit: the masked edit with buttons inside its frame, by default
// one ellipsis button whose click the application handles through the
// properties' OnButtonClick. GUI thread only.
#pragma once

#include "cxMaskEdit.h"
#include "cxTypedEdit.h"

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

using TcxCustomButtonEditBase = TcxTypedEdit<TcxCustomMaskEdit, TcxCustomButtonEditProperties>;
class TcxCustomButtonEdit : public TcxCustomButtonEditBase {
  NV_CLASS(TcxCustomButtonEdit, TcxCustomButtonEditBase)
 public:
  // Spelling only without a mask.
  bool SupportsSpelling() override { return IsTextInputMode(); }
  // The button style values are published for this control.
  TcxContainerStyleValues InternalGetNotPublishedStyleValues() override;
};

using TcxButtonEditBase = TcxTypedEdit<TcxCustomButtonEdit, TcxButtonEditProperties>;
class TcxButtonEdit : public TcxButtonEditBase {
  NV_CLASS(TcxButtonEdit, TcxButtonEditBase)
 public:
  static void Published(TPropertyTable& P);

 protected:
  // A stored form's buttons replace the default button instead of joining it.
  void ReadState(TReader* Reader) override;

 private:
  bool FAreButtonsLoaded = false;
};

extern const TdxModule cxButtonEditModule;

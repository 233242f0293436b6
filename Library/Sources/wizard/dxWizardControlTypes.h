// The wizard control's enumerations and events, and the bases of its option
// objects and of the objects that work for one control.
#pragma once

#include "Buttons.h"
#include "cxClasses.h"
#include "cxControls.h"
#include "cxGraphicsImages.h"
#include "dxGDIPlusClasses.h"
#include "dxCoreClasses.h"
#include "dxAnimation.h"
#include "dxFading.h"
#include "dxSkinsCore.h"
#include "cxGeometry.h"
#include "cxLookAndFeelPainters.h"

#include <memory>
#include <vector>

NV_ENUM(TdxWizardControlChange, wccContent, wccLayout, wccStruct);
using TdxWizardControlChanges = TSet<TdxWizardControlChange>;
NV_ENUM(TdxWizardControlButtonKind, wcbkBack, wcbkNext, wcbkCancel, wcbkHelp, wcbkFinish);
NV_ENUM(TdxWizardControlViewStyle, wcvsWizard97, wcvsAero);
NV_ENUM(TdxWizardControlTransitionEffect, wcteDefault, wcteNone, wcteFade, wcteSlide);
NV_ENUM(TdxWizardControlResizeAnimation, wcraDefault, wcraEnabled, wcraDisabled);
NV_ENUM(TdxWizardControlElementVisibility, wcevDefault, wcevAlwaysVisible, wcevAlwaysHidden);
NV_ENUM(TdxWizardControlHeaderAssignedValue, wchvBackgroundImage, wchvDescriptionFont, wchvDescriptionVisibility,
        wchvDescriptionOffset, wchvGlyph, wchvGlyphVisibility, wchvTitleFont);
using TdxWizardControlHeaderAssignedValues = TSet<TdxWizardControlHeaderAssignedValue>;
NV_ENUM(TdxWizardControlWatermarkAssignedValue, wcwavBackgroundImage, wcwavVisibility);
using TdxWizardControlWatermarkAssignedValues = TSet<TdxWizardControlWatermarkAssignedValue>;
NV_ENUM(TdxWizardControlAnimationControllerStage, wctacsPrepare, wctacsTransition, wctacsResizing);

class TdxCustomWizardControl;
class TdxWizardControlCustomPage;
class TdxWizardControlCustomPersistent;

using TdxWizardControlButtonClickEvent =
    TEvent<void(TObject* Sender, TdxWizardControlButtonKind AKind, bool& AHandled)>;
using TdxWizardControlInfoPanelClickEvent = TEvent<void(TObject* Sender, bool& AHandled)>;
using TdxWizardControlPageChangingEvent =
    TEvent<void(TObject* Sender, TdxWizardControlCustomPage* ANewPage, bool& AAllow)>;
using TdxWizardControlChangeEvent =
    TEvent<void(TdxWizardControlCustomPersistent* Sender, TdxWizardControlChanges AChanges)>;
using TdxWizardControlCustomPageClass = TClassRef<TdxWizardControlCustomPage>;

NV_EXCEPTION(EdxWizardControlException, EdxException);

// Base of the objects that work for one control (controller, painter, view infos).
class TdxWizardControlCustomObject : public TObject {
  NV_CLASS(TdxWizardControlCustomObject, TObject)
 public:
  virtual void Create(TdxCustomWizardControl* AWizardControl) {
    inherited::Create();
    FWizardControl = AWizardControl;
  }
  TdxCustomWizardControl* WizardControl() const { return FWizardControl; }

 private:
  TdxCustomWizardControl* FWizardControl = nullptr;
};

// Base of every options object: changes made under BeginUpdate are reported
// once, as their union, when the last EndUpdate comes.
class TdxWizardControlCustomPersistent : public TcxOwnedPersistent {
  NV_CLASS(TdxWizardControlCustomPersistent, TcxOwnedPersistent)
 public:
  void Assign(TPersistent* Source) override;
  virtual void ChangeScale(Integer /*M*/, Integer /*D*/) {}
  void BeginUpdate() { ++FLockCount; }
  void EndUpdate();
  void Changed(TdxWizardControlChanges AChanges);
  TdxWizardControlChangeEvent OnChange() const { return FOnChange; }
  void SetOnChange(const TdxWizardControlChangeEvent& Value) { FOnChange = Value; }

 protected:
  virtual void DoChanged(TdxWizardControlChanges AChanges);

 private:
  TdxWizardControlChanges FChanges;
  Integer FLockCount = 0;
  TdxWizardControlChangeEvent FOnChange;
};

// Events that hand a part's changes on to its owner's Changed: an options
// object's changes as they come, a picture's plain notice as AChanges.
template <class TOwner>
TdxWizardControlChangeEvent dxWizardControlForwardChanges(TOwner* AOwner) {
  return TdxWizardControlChangeEvent::Bind(
      [AOwner](TdxWizardControlCustomPersistent*, TdxWizardControlChanges AChanges) { AOwner->Changed(AChanges); });
}

template <class TOwner>
TNotifyEvent dxWizardControlForwardNotify(TOwner* AOwner, TdxWizardControlChanges AChanges) {
  return TNotifyEvent::Bind([AOwner, AChanges](TObject*) { AOwner->Changed(AChanges); });
}

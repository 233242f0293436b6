/*
 * Supplies the button edit's settings and control: new settings start with one button, a stored
 * form can replace it, and registration makes both classes known so that forms and the properties
 * registry can find them. TMeta ties the settings back to the control. ReadState has to empty the
 * button collections before the inherited reading fills them.
 */
#include "cxButtonEdit.h"

#include "cxEditConsts.h"

TcxCustomEditClass TcxCustomButtonEditProperties::TMeta::GetContainerClass() const {
  return ClassOf<TcxButtonEdit>();
}

void TcxCustomButtonEditProperties::Create(TPersistent* AOwner) {
  inherited::Create(AOwner);
  TcxEditButton* B = Buttons()->Add();
  B->SetKind(bkEllipsis);
  B->SetDefault(true);
}

void TcxButtonEditProperties::Published(TPropertyTable& P) {
  using T = TcxButtonEditProperties;
  PublishMask(P, false);
  P.Property(u"Buttons", &T::Buttons, &T::SetButtons);
  P.Property(u"ClickKey", &T::ClickKey, &T::SetClickKey).SetDefault(cxEditDefaultClickKey);
  P.Property(u"HideCursor", &T::HideCursor, &T::SetHideCursor).SetDefault(0);
  P.Property(u"Images", &T::Images, &T::SetImages);
  P.Property(u"ViewStyle", &T::GetViewStyle, &T::SetViewStyle).SetDefault(vsNormal);
  P.Property(u"OnButtonClick", &T::OnButtonClick, &T::OnButtonClick);
}

TcxContainerStyleValues TcxCustomButtonEdit::InternalGetNotPublishedStyleValues() {
  return inherited::InternalGetNotPublishedStyleValues() -
         TcxContainerStyleValues{svButtonStyle, svButtonTransparency, svGradientButtons};
}

void TcxButtonEdit::ReadState(TReader* Reader) {
  if (!FAreButtonsLoaded) {
    // Both collections are emptied once, before the first read. A component of an inherited form
    // is read once per ancestor level, so clearing again would drop the buttons an earlier level
    // had just loaded.
    Properties()->Buttons()->Clear();
    ActiveProperties()->Buttons()->Clear();
    FAreButtonsLoaded = true;
  }
  inherited::ReadState(Reader);
}

void TcxButtonEdit::Published(TPropertyTable& P) { PublishControl<TcxButtonEdit>(P); }

// ---------------------------------------------------------------------------
// Module

namespace {
Integer FRegistrationCount = 0;

void cxButtonEditInitialization() {
  // Only the step from 0 to 1 registers; a second call just raises the count.
  if (FRegistrationCount++ > 0) return;
  RegisterClasses({TcxButtonEdit::StaticClass()});
  GetRegisteredEditProperties()->Register(TcxButtonEditProperties::StaticClass(),
                                          cxGetResourceString(scxSEditRepositoryButtonItem));
}

void cxButtonEditFinalization() {
  if (FRegistrationCount > 0) --FRegistrationCount;
}
}  // namespace

const TdxModule cxButtonEditModule = {u"cxButtonEdit", &cxButtonEditInitialization, &cxButtonEditFinalization};

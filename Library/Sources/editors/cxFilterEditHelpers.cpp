// The registry of filter adapters keyed by properties class.
#include "cxFilterEditHelpers.h"
#include "cxTextEdit.h"

#include "cxDataStorage.h"
#include "cxVariants.h"

// ---------------------------------------------------------------------------
// Filter adapters

void TcxCustomFilterEditHelper::TMeta::ClearPropertiesEvents(TcxCustomEditProperties* AProperties) const {
  // Called at the end of InitializeProperties, after Assign, so that handlers taken over from the
  // source properties do not fire for the filter's edit.
  AProperties->OnButtonClick = nullptr;
  AProperties->OnChange = nullptr;
  AProperties->OnEditValueChanged = nullptr;
  AProperties->OnValidate = nullptr;
}

void TcxCustomFilterEditHelper::TMeta::InitializeEdit(TcxCustomEdit* AEdit,
                                                      TcxCustomEditProperties* AEditProperties) const {
  // The edit's own properties are the target and AEditProperties the source, which stays as the
  // model; the button answer decides whether the buttons survive.
  InitializeProperties(AEdit->ActiveProperties(), AEditProperties, EditPropertiesHasButtons());
}

void TcxCustomFilterEditHelper::TMeta::GetFilterValue(TcxCustomEdit* AEdit, TcxCustomEditProperties* AEditProperties,
                                                      Variant& V, String& S) const {
  V = AEdit->EditValue();
  S = AEditProperties->GetDisplayText(V, false, true);
  // A value without display text still gets a readable form: if V is 5 and the display text is
  // empty, S becomes "5".
  if (S.empty()) S = VarToStr(V);
}

TcxFilterControlOperators TcxCustomFilterEditHelper::TMeta::GetSupportedFilterOperators(TcxCustomEditProperties*,
                                                                                        TClass AValueTypeClass,
                                                                                        bool AExtendedSet) const {
  TcxFilterControlOperators R;
  // The loop below takes each operator from fcoEqual up to this one, so the order of the
  // enumeration decides what is offered; an operator inserted in that range is included
  // automatically.
  const TcxFilterControlOperator Last = AExtendedSet ? fcoNotInList : fcoNonBlanks;
  for (Integer I = fcoEqual; I <= Last; ++I) R += TcxFilterControlOperators{TcxFilterControlOperator(I)};
  // A null class counts as not being a string, and the InheritsFrom test has to come before the
  // cast. For anything but strings the two Like operators are taken out again.
  const bool IsString = AValueTypeClass && AValueTypeClass->InheritsFrom(TcxValueType::StaticClass()) &&
                        static_cast<const TcxValueType::TMeta*>(AValueTypeClass)->IsString();
  if (!IsString) R -= TcxFilterControlOperators{fcoLike, fcoNotLike};
  return R;
}

void TcxCustomFilterEditHelper::TMeta::InitializeProperties(TcxCustomEditProperties* AProperties,
                                                            TcxCustomEditProperties* AEditProperties,
                                                            bool AHasButtons) const {
  // Has to come first: the settings below override what it brings over, and a later Assign would
  // undo them.
  AProperties->Assign(AEditProperties);
  AProperties->Alignment()->SetHorz(taLeftJustify);
  AProperties->Alignment()->SetVert(taVCenter);
  AProperties->SetBeepOnError(false);
  if (!AHasButtons) AProperties->Buttons()->Clear();
  AProperties->SetReadOnly(false);
  AProperties->SetValidateOnEnter(true);
  // Keeps the default-values provider only where the source properties need it.
  if (!IsIDefaultValuesProviderNeeded(AEditProperties)) AProperties->SetIDefaultValuesProvider(nullptr);
  ClearPropertiesEvents(AProperties);
}

bool TcxCustomFilterEditHelper::TMeta::IsValueValid(TClass AValueTypeClass, Variant& AValue) const {
  // The cast is unchecked, so callers must pass a TcxValueType class, not null. AValue goes in by
  // reference, and the check may change it.
  return static_cast<const TcxValueType::TMeta*>(AValueTypeClass)->IsValueValid(AValue);
}

TcxCustomEdit* TcxCustomFilterEditHelper::TMeta::GetFilterEdit(TcxCustomEditProperties* AEditProperties,
                                                               TcxInplaceEditList* AInplaceEditList) const {
  TcxCustomEditClass C = GetFilterEditClass();
  // With a list, the edit is looked up by its properties class; without one, it is created with no
  // owner, so the caller has to free it. InitializeEdit runs in both cases, so an edit used before
  // is set up afresh.
  TcxCustomEdit* E = AInplaceEditList
                         ? AInplaceEditList->GetEdit(C->GetPropertiesClass())
                         : C.Create(static_cast<TComponent*>(nullptr));
  InitializeEdit(E, AEditProperties);
  return E;
}

TcxCustomEditClass TcxFilterTextEditHelper::TMeta::GetFilterEditClass() const { return ClassOf<TcxTextEdit>(); }

void TcxFilterTextEditHelper::TMeta::InitializeProperties(TcxCustomEditProperties* AProperties,
                                                          TcxCustomEditProperties* AEditProperties,
                                                          bool AHasButtons) const {
  // The base step runs first because its Assign would overwrite the three settings below. The cast
  // relies on GetFilterEditClass returning an edit with text properties, which a derived helper
  // must keep to.
  inherited::TMeta::InitializeProperties(AProperties, AEditProperties, AHasButtons);
  auto* P = static_cast<TcxCustomTextEditProperties*>(AProperties);
  P->SetAutoSelect(true);
  P->SetHideSelection(true);
  P->SetViewStyle(vsNormal);
}

void TcxFilterTextEditHelper::TMeta::SetFilterValue(TcxCustomEdit* AEdit, TcxCustomEditProperties*,
                                                    const Variant& AValue) const {
  AEdit->SetEditValue(AValue);
}

namespace {
TcxFilterEditsController* FFilterEditsController = nullptr;
}  // namespace

TcxFilterEditsController* FilterEditsController() {
  // Created on first use, so registration does not depend on an earlier set-up call. The pointer
  // should be fetched anew each time, since the last Unregister frees the object.
  if (!FFilterEditsController) FFilterEditsController = New<TcxFilterEditsController>();
  return FFilterEditsController;
}

// Lets a caller ask without creating the controller, which FilterEditsController() would do.
bool FilterEditsControllerExists() { return FFilterEditsController != nullptr; }

void TcxFilterEditsController::Register(TClass AItemClass, TClass AHelperClass) {
  // The key is the parent of the given class, so properties classes with the same parent share one
  // key. Unregister and FindHelper take the same step up; changing one of the three alone would
  // break the match.
  inherited::Register(AItemClass->ClassParent(), AHelperClass);
}

void TcxFilterEditsController::Unregister(TClass AItemClass, TClass AHelperClass) {
  inherited::Unregister(AItemClass->ClassParent(), AHelperClass);
  // The last removal frees the shared controller; another instance is left alone. The pointer is
  // cleared before Free, so the next FilterEditsController() call builds a new one, and nothing
  // may touch the object's members after Free.
  if (Count() == 0 && FFilterEditsController == this) {
    FFilterEditsController = nullptr;
    Free();
  }
}

TcxCustomFilterEditHelperClass TcxFilterEditsController::FindHelper(TClass APropertiesClass) {
  return TcxCustomFilterEditHelperClass(FindClass(APropertiesClass->ClassParent()));
}

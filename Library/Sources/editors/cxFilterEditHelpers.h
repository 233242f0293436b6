// Class-level adapters between a filter condition and an editor, and their
// registry keyed by properties class. GUI thread only.
#pragma once

#include "cxEdit.h"

NV_ENUM(TcxFilterControlOperator, fcoNone, fcoEqual, fcoNotEqual, fcoLess, fcoLessEqual, fcoGreater,
        fcoGreaterEqual, fcoLike, fcoNotLike, fcoBlanks, fcoNonBlanks, fcoBetween, fcoNotBetween, fcoInList,
        fcoNotInList, fcoYesterday, fcoToday, fcoTomorrow, fcoLast7Days, fcoLastWeek, fcoLast14Days,
        fcoLastTwoWeeks, fcoLast30Days, fcoLastMonth, fcoLastYear, fcoInPast, fcoThisWeek, fcoThisMonth,
        fcoThisYear, fcoNext7Days, fcoNextWeek, fcoNext14Days, fcoNextTwoWeeks, fcoNext30Days, fcoNextMonth,
        fcoNextYear, fcoInFuture)
using TcxFilterControlOperators = TSet<TcxFilterControlOperator>;

// Class-level adapters between a filter condition and an editor.
class TcxCustomFilterEditHelper : public TObject {
  NV_CLASS(TcxCustomFilterEditHelper, TObject)
 public:
  struct TMeta : inherited::TMeta {
    using inherited::TMeta::TMeta;
    virtual void ClearPropertiesEvents(TcxCustomEditProperties* AProperties) const;
    virtual void InitializeEdit(TcxCustomEdit* AEdit, TcxCustomEditProperties* AEditProperties) const;
    virtual bool IsIDefaultValuesProviderNeeded(TcxCustomEditProperties*) const { return true; }
    virtual bool EditPropertiesHasButtons() const { return false; }
    virtual TcxCustomEditClass GetFilterEditClass() const { return nullptr; }
    virtual void GetFilterValue(TcxCustomEdit* AEdit, TcxCustomEditProperties* AEditProperties, Variant& V,
                                String& S) const;
    virtual TcxFilterControlOperators GetSupportedFilterOperators(TcxCustomEditProperties* AProperties,
                                                                  TClass AValueTypeClass,
                                                                  bool AExtendedSet = false) const;
    virtual void InitializeProperties(TcxCustomEditProperties* AProperties,
                                      TcxCustomEditProperties* AEditProperties, bool AHasButtons) const;
    virtual bool IsValueValid(TClass AValueTypeClass, Variant& AValue) const;
    virtual void SetFilterValue(TcxCustomEdit*, TcxCustomEditProperties*, const Variant&) const {}
    virtual bool UseDisplayValue() const { return false; }
    // A new editor (the caller owns it), or the in-place list's.
    TcxCustomEdit* GetFilterEdit(TcxCustomEditProperties* AEditProperties,
                                 TcxInplaceEditList* AInplaceEditList = nullptr) const;
  };
};
using TcxCustomFilterEditHelperClass = TClassRef<TcxCustomFilterEditHelper>;

class TcxFilterTextEditHelper : public TcxCustomFilterEditHelper {
  NV_CLASS(TcxFilterTextEditHelper, TcxCustomFilterEditHelper)
 public:
  struct TMeta : inherited::TMeta {
    using inherited::TMeta::TMeta;
    TcxCustomEditClass GetFilterEditClass() const override;
    void InitializeProperties(TcxCustomEditProperties* AProperties, TcxCustomEditProperties* AEditProperties,
                              bool AHasButtons) const override;
    void SetFilterValue(TcxCustomEdit* AEdit, TcxCustomEditProperties* AEditProperties,
                        const Variant& AValue) const override;
  };
};

// Keyed by the parent class of the properties class given.
class TcxFilterEditsController : public TcxRegisteredClassList {
  NV_CLASS(TcxFilterEditsController, TcxRegisteredClassList)
 public:
  void Register(TClass AItemClass, TClass AHelperClass) override;
  // Frees the global controller when its last entry goes.
  void Unregister(TClass AItemClass, TClass AHelperClass) override;
  TcxCustomFilterEditHelperClass FindHelper(TClass APropertiesClass);
};

// The global controller, created on first use.
TcxFilterEditsController* FilterEditsController();
// Whether the global controller exists now.
bool FilterEditsControllerExists();

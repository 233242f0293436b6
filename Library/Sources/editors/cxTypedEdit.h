// The typed side of an edit class: the properties class its instances
// create and the accessors that hand them out as that class (and, for the
// classes with a style of their own, the style likewise). An edit class
// derives from TcxTypedEdit over its parent, through an alias it also names
// as NV_CLASS's parent, so a TMeta of its own builds on the one here.
#pragma once

#include "cxEditProperties.h"

template <class TBase, class TProperties, class TStyle = void>
class TcxTypedEdit;

template <class TBase, class TProperties>
class TcxTypedEdit<TBase, TProperties, void> : public TBase {
 public:
  struct TMeta : TBase::TMeta {
    using TBase::TMeta::TMeta;
    TcxCustomEditPropertiesClass GetPropertiesClass() const override { return ClassOf<TProperties>(); }
  };
  TProperties* Properties() const { return static_cast<TProperties*>(TBase::Properties()); }
  void SetProperties(TProperties* Value) { TBase::Properties()->Assign(Value); }
  TProperties* ActiveProperties() { return static_cast<TProperties*>(TBase::ActiveProperties()); }
};

template <class TBase, class TProperties, class TStyle>
class TcxTypedEdit : public TcxTypedEdit<TBase, TProperties> {
 public:
  TStyle* Style() const { return static_cast<TStyle*>(TBase::Style()); }
  void SetStyle(TStyle* Value) { TBase::SetStyle(Value); }
};

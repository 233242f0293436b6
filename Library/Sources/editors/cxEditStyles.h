// The edit styles and their controller. GUI thread only.
#pragma once

#include "cxEditTypes.h"

// Adds six edit values, numbered 10 to 15, to the values of the container style and holds a field
// for each. Getters and the stored tests work through the base style reached by GetBaseStyle, so a
// style that stands for one state of an editor shares its settings with that base. The controller
// keeps one edit style per container state: normal, disabled, active and hot track. Two defaults,
// btsDefault and epbsDefault, are placeholders that the view data resolves from the border style
// or the look and feel when it calculates.
class TcxCustomEditStyle : public TcxContainerStyle {
  NV_CLASS(TcxCustomEditStyle, TcxContainerStyle)
 public:
  using inherited::Create;
  void Create(TPersistent* AOwner, bool ADirectAccessMode, TcxContainerStyle* AParentStyle = nullptr,
              TcxContainerStateItem AState = csNormal) override;
  void Assign(TPersistent* Source) override;
  // One more than the highest value, svGradientDirection (15), so a new edit value must raise this
  // count as well.
  Integer GetStyleValueCount() override { return cxEditStyleValueCount; }
  bool GetStyleValueName(TcxContainerStyleValue AStyleValue, String& StyleValueName) override;
  bool IsValueAssigned(TcxContainerStyleValue AValue) override;

  // New virtual operations, in slot order.
  virtual TcxEditButtonStyle DefaultButtonStyle();
  virtual TcxEditButtonTransparency DefaultButtonTransparency();
  virtual bool DefaultGradient();
  virtual bool DefaultGradientButtons();
  virtual TcxEditGradientDirection DefaultGradientDirection();
  virtual TcxEditPopupBorderStyle DefaultPopupBorderStyle();

  TcxEditButtonStyle ButtonStyle();
  void SetButtonStyle(TcxEditButtonStyle Value);
  TcxEditButtonTransparency ButtonTransparency();
  void SetButtonTransparency(TcxEditButtonTransparency Value);
  bool Gradient();
  void SetGradient(bool Value);
  bool GradientButtons();
  void SetGradientButtons(bool Value);
  TcxEditGradientDirection GradientDirection();
  void SetGradientDirection(TcxEditGradientDirection Value);
  TcxEditPopupBorderStyle PopupBorderStyle();
  void SetPopupBorderStyle(TcxEditPopupBorderStyle Value);
  // There is no style value number for this flag, so unlike the six edit values it has no assigned
  // mark to look up; the base style's field is read directly.
  bool PopupCloseButton() { return static_cast<TcxCustomEditStyle*>(GetBaseStyle())->FPopupCloseButton; }
  // Getter and setter convert by number, so the edit border styles must keep the same ordinals as
  // the container's.
  TcxEditBorderStyle EditBorderStyle() { return TcxEditBorderStyle(BorderStyle()); }
  void SetEditBorderStyle(TcxEditBorderStyle Value) { SetBorderStyle(TcxContainerBorderStyle(Value)); }
  // The cast is unchecked: the base of an edit style must itself be an edit style.
  TcxCustomEditStyle* BaseStyle() { return static_cast<TcxCustomEditStyle*>(GetBaseStyle()); }
  // Create accepts a plain container style as parent, yet this cast takes it for an edit style; a
  // null parent stays null.
  TcxCustomEditStyle* ParentStyle() const { return static_cast<TcxCustomEditStyle*>(FParentStyle); }
  // Background, font and text colour from a host's view parameters.
  void Init(const TcxViewParams& AParams);
  // The owner when it is an editor.
  TcxCustomEdit* Edit();

 protected:
  TcxStyleController* GetDefaultStyleController() override;
  TcxContainerStyleValues InternalGetNotPublishedExtendedStyleValues() override;
  // Each of these tests pairs a value number with its published property name, and the two must
  // change together.
  bool IsButtonStyleStored() { return IsStylePropertyStored(svButtonStyle, u"ButtonStyle"); }
  bool IsEditBorderStyleStored() { return IsStylePropertyStored(csvBorderStyle, u"BorderStyle"); }
  bool IsButtonTransparencyStored() { return IsStylePropertyStored(svButtonTransparency, u"ButtonTransparency"); }
  bool IsGradientStored() { return IsStylePropertyStored(svGradient, u"Gradient"); }
  bool IsGradientDirectionStored() { return IsStylePropertyStored(svGradientDirection, u"GradientDirection"); }
  bool IsPopupBorderStyleStored() { return IsStylePropertyStored(svPopupBorderStyle, u"PopupBorderStyle"); }

 private:
  TcxCustomEditStyle* ControllerEditStyle();
  bool InternalGetButtonStyle(TcxEditButtonStyle& Value);
  bool InternalGetButtonTransparency(TcxEditButtonTransparency& Value);
  bool InternalGetGradient(bool& Value);
  bool InternalGetGradientButtons(bool& Value);
  bool InternalGetGradientDirection(TcxEditGradientDirection& Value);
  bool InternalGetPopupBorderStyle(TcxEditPopupBorderStyle& Value);
  // Stores a base-style value and marks it assigned; forwarded from states.
  template <class T>
  void SetBaseValue(T TcxCustomEditStyle::*AField, TcxContainerStyleValue AValue, const T& Value);

  // btsDefault leaves the choice to GetButtonsStyle in the view data.
  TcxEditButtonStyle FButtonStyle = btsDefault;
  TcxEditButtonTransparency FButtonTransparency = ebtNone;
  bool FGradient = false;
  bool FGradientButtons = false;
  TcxEditGradientDirection FGradientDirection = dirDown;
  // epbsDefault makes Calculate choose the popup border when an editor is present.
  TcxEditPopupBorderStyle FPopupBorderStyle = epbsDefault;
  bool FPopupCloseButton = true;
};

class TcxEditStyle : public TcxCustomEditStyle {
  NV_CLASS(TcxEditStyle, TcxCustomEditStyle)
 public:
  static void Published(TPropertyTable& P);
};

class TcxEditStyleController : public TcxStyleController {
  NV_CLASS(TcxEditStyleController, TcxStyleController)
 public:
  // The casts in the accessors below depend on this class: the controller's styles must be
  // TcxEditStyle or derived from it.
  TcxContainerStyleClass GetStyleClass() override { return ClassOf<TcxEditStyle>(); }
  TcxEditStyle* Style() { return static_cast<TcxEditStyle*>(GetInternalStyle(csNormal)); }
  void SetStyle(TcxEditStyle* Value) { SetInternalStyle(csNormal, Value); }
  TcxEditStyle* StyleDisabled() { return static_cast<TcxEditStyle*>(GetInternalStyle(csDisabled)); }
  void SetStyleDisabled(TcxEditStyle* Value) { SetInternalStyle(csDisabled, Value); }
  // What the property calls focused is the container state csActive.
  TcxEditStyle* StyleFocused() { return static_cast<TcxEditStyle*>(GetInternalStyle(csActive)); }
  void SetStyleFocused(TcxEditStyle* Value) { SetInternalStyle(csActive, Value); }
  TcxEditStyle* StyleHot() { return static_cast<TcxEditStyle*>(GetInternalStyle(csHotTrack)); }
  void SetStyleHot(TcxEditStyle* Value) { SetInternalStyle(csHotTrack, Value); }
  static void Published(TPropertyTable& P);
};

// The containers' default from the edit unit's start to its stop; nil outside.
TcxEditStyleController* DefaultEditStyleController();

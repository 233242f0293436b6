// Container styles: one state's look (border, colours, edges, font, hot
// tracking, shadow, text) with the values assigned on it; the others come
// from the shared style controller, then from defaults of the state and the
// look and feel. GUI thread only.
#pragma once

#include "cxContainerStyleValues.h"
#include "cxControls.h"
#include "cxLookAndFeels.h"

class TcxContainer;
class TcxContainerStyle;
class TcxStyleController;

// ---------------------------------------------------------------------------
// Styles.

struct TcxContainerStyleData {
  // Both colours start as clNone and the font as null. These are starting contents only; which
  // values count as assigned is kept apart, in the style's FAssignedValues.
  TColor Color = clNone;
  TFont* Font = nullptr;
  TColor FontColor = clNone;
};

// A style without a parent is a base style. A style for another state points at its base through
// FParentStyle and reads shared settings there, so the look and feel of a hot or disabled style is
// the one held by its base.
class TcxContainerStyle : public TcxInterfacedPersistent, public IdxSkinSupport {
  NV_CLASS(TcxContainerStyle, TcxInterfacedPersistent)
 public:
  // The family's constructor; the one-argument form makes a base style.
  virtual void Create(TPersistent* AOwner, bool ADirectAccessMode, TcxContainerStyle* AParentStyle = nullptr,
                      TcxContainerStateItem AState = csNormal);
  // Forwards to the virtual constructor, so a descendant that overrides the longer form is set up
  // correctly through this signature too. The omitted arguments become a null parent and csNormal.
  void Create(TPersistent* AOwner) override { Create(AOwner, false); }
  void Destroy() override;
  void Assign(TPersistent* Source) override;
  void DefineProperties(TFiler* Filer) override;

  // Virtual together with GetStyleValueName, so a descendant with further values can extend the
  // count and the names in step.
  virtual Integer GetStyleValueCount() { return cxContainerStyleValueCount; }
  virtual bool GetStyleValueName(TcxContainerStyleValue AStyleValue, String& StyleValueName);
  virtual bool HasBorder();
  virtual bool IsValueAssigned(TcxContainerStyleValue AValue);
  virtual void RestoreDefaults();

  void BeginUpdate();
  void EndUpdate();
  bool GetStyleValue(const String& APropertyName, TcxContainerStyleValue& StyleValue);
  // Decided by the parent pointer and not by FState: a style created for csHotTrack without a
  // parent counts as a base style too.
  bool IsBaseStyle() const { return FParentStyle == nullptr; }
  bool IsExtendedStylePropertyPublished(const String& APropertyName);
  void UpdateFont();

  TcxContainerStyleValues AssignedValues() const { return GetAssignedValues(); }
  void SetAssignedValues(TcxContainerStyleValues Value);
  // The set as its bits, for the property table.
  Cardinal AssignedValuesBits() const { return Cardinal(GetAssignedValues().Bits()); }
  // Rebuilds the set from the bits and takes the same route as SetAssignedValues, so writing
  // through the property table has the same effects as assigning the set in code.
  void SetAssignedValuesBits(Cardinal Value) { SetAssignedValues(TcxContainerStyleValues::FromBits(Value)); }
  TColor BorderColor();
  void SetBorderColor(TColor Value);
  TcxContainerBorderStyle BorderStyle();
  void SetBorderStyle(TcxContainerBorderStyle Value);
  // Goes through the virtual GetColor, so a descendant changes what callers see by overriding that
  // method. TextColor and TextStyle are built the same way.
  TColor Color() { return GetColor(); }
  void SetColor(TColor Value);
  TcxBorders Edges();
  void SetEdges(TcxBorders Value);
  TFont* Font();
  void SetFont(TFont* Value);
  bool HotTrack();
  void SetHotTrack(bool Value);
  TcxLookAndFeel* LookAndFeel() { return GetLookAndFeel(); }
  void SetLookAndFeel(TcxLookAndFeel* Value);
  bool Shadow();
  void SetShadow(bool Value);
  TcxStyleController* StyleController() { return BaseGetStyleController(); }
  void SetStyleController(TcxStyleController* Value) { BaseSetStyleController(Value); }
  TColor TextColor() { return GetTextColor(); }
  void SetTextColor(TColor Value);
  TFontStyles TextStyle() { return GetTextStyle(); }
  void SetTextStyle(TFontStyles Value);
  bool TransparentBorder();
  void SetTransparentBorder(bool Value);

  TcxStyleController* ActiveStyleController() { return GetActiveStyleController(); }
  TcxContainerStyle* BaseStyle() { return GetBaseStyle(); }
  TcxContainer* Container() { return GetContainer(); }
  bool DirectAccessMode() const { return FDirectAccessMode; }
  bool IsDestroying() const { return FIsDestroying; }
  TcxContainerStateItem State() const { return FState; }
  TFont* VisibleFont() { return GetVisibleFont(); }
  // Gives the same result as StyleController; both read BaseGetStyleController.
  TcxStyleController* FakeStyleController() { return BaseGetStyleController(); }
  TPersistent* Owner() const { return FOwner; }
  TNotifyEvent OnChanged;

  static void Published(TPropertyTable& P);

 protected:
  // Virtual operations in their slot order.
  virtual void Changed();
  virtual void ControllerChangedNotification(TcxStyleController* AStyleController);
  virtual void ControllerFreeNotification(TcxStyleController* AStyleController);
  // The Default methods supply the last fallback, used when neither the style nor its controller
  // chain assigns a value. Overriding one changes the look of unassigned styles and leaves
  // assigned values alone.
  virtual TColor DefaultBorderColor();
  virtual TcxContainerBorderStyle DefaultBorderStyle();
  virtual TColor DefaultColor();
  virtual TColor DefaultDisabledTextColor() { return clBtnShadow; }
  // An unassigned style shows all its edges, whatever FEdges holds.
  virtual TcxBorders DefaultEdges() { return cxBordersAll; }
  virtual bool DefaultHotTrack() { return true; }
  virtual bool DefaultShadow() { return false; }
  virtual TColor DefaultTextColor();
  virtual TFontStyles DefaultTextStyle();
  virtual bool DefaultTransparentBorder() { return true; }
  virtual void FontChanged(TObject* Sender);
  virtual TColor GetColor();
  virtual TcxStyleController* GetDefaultStyleController();
  virtual TColor GetStyleColor();
  virtual TColor GetTextColor();
  virtual TFontStyles GetTextStyle();
  // Virtual, so a descendant that publishes more or fewer of the extended values can return its
  // own set.
  virtual TcxContainerStyleValues InternalGetNotPublishedExtendedStyleValues() {
    return cxContainerNotPublishedExtendedStyleValues();
  }

  TcxContainerStyleValues GetAssignedValues() const;
  TcxStyleController* GetActiveStyleController();
  // Climbs one level and does not follow the parent's own parent. A style passed as AParentStyle
  // must therefore be a base style itself, or shared settings would be read from a style in the
  // middle of the chain.
  TcxContainerStyle* GetBaseStyle() { return IsBaseStyle() ? this : FParentStyle; }
  TcxContainer* GetContainer();
  // Ignores the FLookAndFeel of a state style; only the pointer in the base style counts.
  TcxLookAndFeel* GetLookAndFeel() { return GetBaseStyle()->FLookAndFeel; }
  TFont* GetVisibleFont();
  TcxStyleController* BaseGetStyleController();
  void BaseSetStyleController(TcxStyleController* Value);
  // The same state's style of the active controller, nil without one.
  TcxContainerStyle* ControllerStyle();
  void CheckChanges();
  bool IsStylePropertyStored(TcxContainerStyleValue AValue, const char16_t* AName);
  bool IsFontAssignedStored() { return IsStylePropertyStored(csvFont, u"Font"); }

  // Each value as the style or its controller chain holds it; False when
  // none assigns it.
  bool InternalGetBorderColor(TColor& Value);
  // Value is meaningful only after a True result. A caller that gets False has to take the
  // matching Default method instead.
  bool InternalGetBorderStyle(TcxContainerBorderStyle& Value);
  bool InternalGetColor(TColor& Value);
  bool InternalGetEdges(TcxBorders& Value);
  bool InternalGetFont(TFont*& Value);
  bool InternalGetHotTrack(bool& Value);
  bool InternalGetShadow(bool& Value);
  bool InternalGetTextColor(TColor& Value);
  bool InternalGetTextStyle(TFontStyles& Value);
  bool InternalGetTransparentBorder(bool& Value);

  // These fields hold the style's own values, and their initial contents look like real ones.
  // FHotTrack, for example, is true before anyone sets it, so a field alone does not tell whether
  // the value was assigned; FAssignedValues has to be consulted.
  TColor FBorderColor = clWindowFrame;
  TcxContainerBorderStyle FBorderStyle = cbsNone;
  TcxBorders FEdges;
  bool FHotTrack = true;
  bool FShadow = false;
  bool FTransparentBorder = true;
  bool FDirectAccessMode = false;
  Integer FFontAssignedValueLockCount = 0;
  bool FIsDestroying = false;
  TcxLookAndFeel* FLookAndFeel = nullptr;
  bool FModified = false;
  // Null marks a base style; IsBaseStyle and GetBaseStyle depend on it.
  TcxContainerStyle* FParentStyle = nullptr;
  TcxContainerStateItem FState = csNormal;
  TFontStyles FTextStyle;
  Integer FUpdateCount = 0;
  TFont* FVisibleFont = nullptr;
  TcxContainerStyleValues FAssignedValues;
  TcxStyleController* FStyleController = nullptr;
  TcxContainerStyleData StyleData;

 private:
  // The controller and the container work with protected members of the style, such as the
  // controller notifications and the look and feel, without making them public.
  friend class TcxStyleController;
  friend class TcxContainer;
  void LookAndFeelChanged(TcxLookAndFeel* Sender, TcxLookAndFeelValues AChangedValues);
  void ReadIsFontAssigned(TReader* Reader);
  void WriteIsFontAssigned(TWriter* Writer);
  // The stored checks pair a value with its property name, so the two must be kept matching when
  // one is added or renamed.
  bool IsBorderColorStored() { return IsStylePropertyStored(csvBorderColor, u"BorderColor"); }
  bool IsBorderStyleStored() { return IsStylePropertyStored(csvBorderStyle, u"BorderStyle"); }
  bool IsColorStored() { return IsStylePropertyStored(csvColor, u"Color"); }
  bool IsEdgesStored() { return IsStylePropertyStored(csvEdges, u"Edges"); }
  bool IsHotTrackStored() { return IsStylePropertyStored(csvHotTrack, u"HotTrack"); }
  bool IsShadowStored() { return IsStylePropertyStored(csvShadow, u"Shadow"); }
  bool IsTextColorStored() { return IsStylePropertyStored(csvTextColor, u"TextColor"); }
  bool IsTextStyleStored() { return IsStylePropertyStored(csvTextStyle, u"TextStyle"); }
  bool IsTransparentBorderStored() { return IsStylePropertyStored(csvTransparentBorder, u"TransparentBorder"); }
  // True for the base style alone, so the controller reference is written once for a group of
  // states and not once for each of the four.
  bool IsStyleControllerStored() { return IsBaseStyle(); }
};
using TcxContainerStyleClass = TClassRef<TcxContainerStyle>;

// The four state styles of a container or a style controller.
class TcxContainerStyles : public TObject {
  NV_CLASS(TcxContainerStyles, TObject)
 public:
  // AStyleClass decides which style class the states get, so a container or controller with its
  // own style descendant can reuse this holder.
  virtual void Create(TPersistent* AOwner, TcxContainerStyleClass AStyleClass);
  void Destroy() override;
  void RestoreDefaults();

  // Indexes the array with the state itself and without a range check, so the states must stay
  // within 0 to 3 unless FStyles grows with them.
  TcxContainerStyle* GetStyle(TcxContainerStateItem AState) const { return FStyles[AState]; }
  // Passes Value to the held style's Assign. The stored pointer stays the same, so references
  // obtained from GetStyle remain current, and this object does not take over Value.
  void SetStyle(TcxContainerStateItem AState, TcxContainerStyle* Value) { FStyles[AState]->Assign(Value); }
  TcxContainerStyle* Style() const { return FStyles[csNormal]; }
  void SetStyleNormal(TcxContainerStyle* Value) { SetStyle(csNormal, Value); }
  // The focused style is the one kept under csActive; the names differ but the state is the same.
  TcxContainerStyle* StyleFocused() const { return FStyles[csActive]; }
  void SetStyleFocused(TcxContainerStyle* Value) { SetStyle(csActive, Value); }
  TcxContainerStyle* StyleDisabled() const { return FStyles[csDisabled]; }
  void SetStyleDisabled(TcxContainerStyle* Value) { SetStyle(csDisabled, Value); }
  TcxContainerStyle* StyleHot() const { return FStyles[csHotTrack]; }
  void SetStyleHot(TcxContainerStyle* Value) { SetStyle(csHotTrack, Value); }
  void SetOnChanged(const TNotifyEvent& Value);

 private:
  // The entries are null until they are filled, and SetStyle dereferences its entry unchecked, so
  // the styles must exist before any of them is assigned.
  TcxContainerStyle* FStyles[4] = {};
};
using TcxContainerStylesClass = TClassRef<TcxContainerStyles>;

// A component many containers share as the source of unassigned values.
class TcxStyleController : public TcxScalableComponent {
  NV_CLASS(TcxStyleController, TcxScalableComponent)
 public:
  void Create(TComponent* AOwner) override;
  void Destroy() override;
  void Loaded() override;

  virtual void AddListener(TcxContainerStyle* AStyle);
  // Virtual class references let a descendant controller work with its own style and holder
  // classes.
  virtual TcxContainerStyleClass GetStyleClass() { return ClassOf<TcxContainerStyle>(); }
  virtual TcxContainerStylesClass GetStylesClass() { return ClassOf<TcxContainerStyles>(); }
  virtual void RemoveListener(TcxContainerStyle* AStyle);

  void RestoreStyles() { FStyles->RestoreDefaults(); }
  TcxContainerStyle* GetInternalStyle(TcxContainerStateItem AState) { return FStyles->GetStyle(AState); }
  void SetInternalStyle(TcxContainerStateItem AState, TcxContainerStyle* Value) { FStyles->SetStyle(AState, Value); }
  TcxContainerStyle* Style() { return FStyles->Style(); }
  void SetStyle(TcxContainerStyle* Value) { FStyles->SetStyle(csNormal, Value); }
  Integer ListenerCount() const { return Integer(FListeners.size()); }
  // AIndex must lie between 0 and ListenerCount() - 1. Nothing checks it, and a negative index
  // turns into a huge unsigned one.
  TcxContainerStyle* Listeners(Integer AIndex) const { return FListeners[size_t(AIndex)]; }
  bool IsDestruction() const { return FIsDestruction; }
  // The controller attached to this controller's own normal style, which is how one controller can
  // draw on another.
  TcxStyleController* FakeStyleController() { return FStyles->Style()->StyleController(); }
  void SetFakeStyleController(TcxStyleController*) {}
  TNotifyEvent OnStyleChanged;

  static void Published(TPropertyTable& P);

 protected:
  void ChangeScale(Integer M, Integer D) override;
  void Changed();

 private:
  // Has the signature of a notify event and drops the sender, so a change in any state's style is
  // reported in the same way.
  void StyleChanged(TObject*) { Changed(); }
  bool FIsDestruction = false;
  // Plain pointers without ownership. A style has to be taken out with RemoveListener before it is
  // freed, or its entry would dangle.
  std::vector<TcxContainerStyle*> FListeners;
  TcxContainerStyles* FStyles = nullptr;
};

// The controller styles without their own one use; nil until another module
// sets it.
extern TcxStyleController* cxContainerDefaultStyleController;
TcxStyleController* DefaultContainerStyleController();

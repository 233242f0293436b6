// The wizard control's navigation buttons, custom buttons and the options
// that apply to all pages.
#pragma once

#include "dxWizardControlTypes.h"

// Holds the settings of a wizard control's buttons, title band, page size and transitions as
// persistent objects that can be assigned from one another. TdxWizardControlButtons is the root
// for the buttons: it points to one object per standard button, to the common size and to a
// collection whose items each wrap a further button. The button cells of the command area read
// captions, glyphs, sizes and enabled states from these objects whenever they measure, draw or
// handle a key. Objects are built in two steps, so pointer members stay null until Create runs.
// Setters for nested objects go through Assign and keep the object that is already there.
class TdxWizardControlButtons;

// A navigation button: settings the command area lays out and the controller clicks.
class TdxWizardControlCustomButton : public TdxWizardControlCustomPersistent {
  NV_CLASS(TdxWizardControlCustomButton, TdxWizardControlCustomPersistent)
 public:
  // Being static, this is not dispatched: a derived class that declares its own Published hides
  // this one, while Back and Next, which declare none, resolve to it.
  static void Published(TPropertyTable& P);
  void Create(TPersistent* AOwner) override;
  void Destroy() override;
  void Click();
  TdxCustomWizardControl* WizardControl();
  // The command area asks this, not Enabled(), for the disabled look and for whether the button
  // can take the focus. An override can therefore disable a button while the stored setting stays
  // true.
  virtual bool GetActuallyEnabled() { return FEnabled; }

  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value);
  bool CaptionIsDefault() const { return FCaptionIsDefault; }
  // A default caption is left out of the stored properties, so that it can follow the language in
  // use; only a caption that is no longer the default needs to be kept.
  bool IsCaptionStored() const { return !FCaptionIsDefault; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  TdxSmartImage* Glyph() const { return FGlyph; }
  // FGlyph itself is never replaced here, so pointers obtained from Glyph() stay valid and the
  // caller keeps its own image.
  void SetGlyph(TdxSmartImage* Value) { FGlyph->Assign(Value); }
  TButtonLayout GlyphAlignment() const { return FGlyphAlignment; }
  void SetGlyphAlignment(TButtonLayout Value);
  // Only matters while Glyph() is empty, because the button's own glyph wins over the image list.
  // An index outside the list, such as the initial -1, gives no image.
  Integer ImageIndex() const { return FImageIndex; }
  void SetImageIndex(Integer Value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  Integer Width() const { return FWidth; }
  void SetWidth(Integer Value);
  TNotifyEvent OnClick() const { return FOnClick; }
  // Stored with no further call, since a handler has no influence on size or appearance.
  void SetOnClick(const TNotifyEvent& Value) { FOnClick = Value; }
  // A caption still at its default takes the current translation.
  void UpdateTranslation();

 protected:
  void DoAssign(TPersistent* Source) override;
  // The base has no default text; each of the five standard buttons overrides this, while custom
  // buttons use the class as it is.
  virtual String GetDefaultCaption() { return String(); }
  virtual void DoClick();

 private:
  String FCaption;
  bool FCaptionIsDefault = false;
  bool FEnabled = true;
  TdxSmartImage* FGlyph = nullptr;
  TButtonLayout FGlyphAlignment = blGlyphLeft;
  Integer FImageIndex = -1;
  bool FVisible = true;
  // In pixels before DPI scaling. A value of 0 or less defers to the common width and then to the
  // built-in default: with 0 here and 90 in the common options, the button measures 90 before
  // scaling.
  Integer FWidth = 0;
  TNotifyEvent FOnClick;
};

// Overrides GetActuallyEnabled, so whether this button reacts is not decided by reading Enabled()
// alone.
class TdxWizardControlBackButton : public TdxWizardControlCustomButton {
  NV_CLASS(TdxWizardControlBackButton, TdxWizardControlCustomButton)
 public:
  bool GetActuallyEnabled() override;

 protected:
  String GetDefaultCaption() override;
  void DoClick() override;
};

// Acts as the command area's default button while the control can go to a next page; otherwise
// Finish has that role.
class TdxWizardControlNextButton : public TdxWizardControlCustomButton {
  NV_CLASS(TdxWizardControlNextButton, TdxWizardControlCustomButton)
 public:
  bool GetActuallyEnabled() override;

 protected:
  String GetDefaultCaption() override;
  void DoClick() override;
};

// Does not override GetActuallyEnabled, so the plain Enabled setting decides. The same holds for
// Help and Finish.
class TdxWizardControlCancelButton : public TdxWizardControlCustomButton {
  NV_CLASS(TdxWizardControlCancelButton, TdxWizardControlCustomButton)
 public:
  static void Published(TPropertyTable& P);

 protected:
  String GetDefaultCaption() override;
  void DoClick() override;
};

class TdxWizardControlHelpButton : public TdxWizardControlCustomButton {
  NV_CLASS(TdxWizardControlHelpButton, TdxWizardControlCustomButton)
 public:
  static void Published(TPropertyTable& P);

 protected:
  String GetDefaultCaption() override;
  void DoClick() override;
};

class TdxWizardControlFinishButton : public TdxWizardControlCustomButton {
  NV_CLASS(TdxWizardControlFinishButton, TdxWizardControlCustomButton)
 public:
  static void Published(TPropertyTable& P);
  // When true, the command area reserves room for Next and Finish side by side. When false, it
  // counts only the one that suits the current page.
  bool AlwaysVisible() const { return FAlwaysVisible; }
  void SetAlwaysVisible(bool Value);

 protected:
  String GetDefaultCaption() override;
  void DoClick() override;
  // Needed on top of the inherited version because this class adds a field of its own,
  // FAlwaysVisible.
  void DoAssign(TPersistent* Source) override;

 private:
  bool FAlwaysVisible = false;
};

// The common button size; 0 means automatic height and the default width.
class TdxWizardControlOptionsButtons : public TdxWizardControlCustomPersistent {
  NV_CLASS(TdxWizardControlOptionsButtons, TdxWizardControlCustomPersistent)
 public:
  static void Published(TPropertyTable& P);
  Integer Height() const { return FHeight; }
  void SetHeight(Integer Value);
  Integer Width() const { return FWidth; }
  void SetWidth(Integer Value);

 protected:
  void DoAssign(TPersistent* Source) override;

 private:
  // In pixels before DPI scaling. From 1 upwards it replaces the height computed from text, glyph
  // and margins for all buttons alike, so a large glyph no longer makes its button taller.
  Integer FHeight = 0;
  // Used only by buttons whose own Width is not above 0.
  Integer FWidth = 0;
};

// Chooses the side on which the command area places the group of custom buttons.
NV_ENUM(TdxWizardControlCustomButtonsAlignment, wccbaRight, wccbaLeft);

class TdxWizardControlCustomButtons;

// One custom button of the collection; the button itself does the work.
class TdxWizardControlCustomButtonCollectionItem : public TCollectionItem {
  NV_CLASS(TdxWizardControlCustomButtonCollectionItem, TCollectionItem)
 public:
  static void Published(TPropertyTable& P);
  void Create(TCollection* ACollection) override;
  void Destroy() override;
  void Assign(TPersistent* Source) override;
  TdxWizardControlCustomButton* Button() const { return FButton; }
  void Click() { FButton->Click(); }
  // Forwarded to the button, for the form description.
  String Caption() const { return FButton->Caption(); }
  // The setters below also only pass the value on. The item keeps no copy, so changing the button
  // directly and changing it through the item are equivalent.
  void SetCaption(const String& V) { FButton->SetCaption(V); }
  bool Enabled() const { return FButton->Enabled(); }
  void SetEnabled(bool V) { FButton->SetEnabled(V); }
  TdxSmartImage* Glyph() const { return FButton->Glyph(); }
  void SetGlyph(TdxSmartImage* V) { FButton->SetGlyph(V); }
  TButtonLayout GlyphAlignment() const { return FButton->GlyphAlignment(); }
  void SetGlyphAlignment(TButtonLayout V) { FButton->SetGlyphAlignment(V); }
  Integer ImageIndex() const { return FButton->ImageIndex(); }
  void SetImageIndex(Integer V) { FButton->SetImageIndex(V); }
  bool Visible() const { return FButton->Visible(); }
  void SetVisible(bool V) { FButton->SetVisible(V); }
  Integer Width() const { return FButton->Width(); }
  void SetWidth(Integer V) { FButton->SetWidth(V); }
  TNotifyEvent OnClick() const { return FButton->OnClick(); }
  void SetOnClick(const TNotifyEvent& V) { FButton->SetOnClick(V); }

 private:
  // The forwarding methods dereference this without a check, so they may only be called between
  // Create and Destroy.
  TdxWizardControlCustomButton* FButton = nullptr;
};

// Gives typed access to the items. Their order is the visual order from left to right, because the
// command area walks the collection backwards while filling its row from the right.
class TdxWizardControlCustomButtonCollection : public TOwnedCollection {
  NV_CLASS(TdxWizardControlCustomButtonCollection, TOwnedCollection)
 public:
  TdxWizardControlCustomButtonCollectionItem* Add() {
    // The cast is unchecked and relies on the collection having been created with
    // TdxWizardControlCustomButtonCollectionItem as its item class; the same applies to Items.
    return static_cast<TdxWizardControlCustomButtonCollectionItem*>(TCollection::Add());
  }
  TdxWizardControlCustomButtonCollectionItem* Items(Integer AIndex) const {
    return static_cast<TdxWizardControlCustomButtonCollectionItem*>(TCollection::Items(AIndex));
  }

 protected:
  // By the VCL convention, Item is the single item that changed, or null when the change concerns
  // the collection as a whole, so null must be expected.
  void Update(TCollectionItem* Item) override;
};

// Combines the collection with the one setting that applies to the group as a whole, its side.
class TdxWizardControlCustomButtons : public TdxWizardControlCustomPersistent {
  NV_CLASS(TdxWizardControlCustomButtons, TdxWizardControlCustomPersistent)
 public:
  static void Published(TPropertyTable& P);
  void Create(TPersistent* AOwner) override;
  void Destroy() override;
  TdxWizardControlCustomButtonsAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TdxWizardControlCustomButtonsAlignment Value);
  // Hands out the live collection, so changes made through the pointer take effect on this object
  // directly.
  TdxWizardControlCustomButtonCollection* Buttons() const { return FButtons; }

 protected:
  void DoAssign(TPersistent* Source) override;

 private:
  TdxWizardControlCustomButtonsAlignment FAlignment = wccbaRight;
  TdxWizardControlCustomButtonCollection* FButtons = nullptr;
};

// The five standard buttons and the common options, owned by the control.
class TdxWizardControlButtons : public TdxWizardControlCustomPersistent {
  NV_CLASS(TdxWizardControlButtons, TdxWizardControlCustomPersistent)
 public:
  static void Published(TPropertyTable& P);
  void Create(TPersistent* AOwner) override;
  void Destroy() override;
  TdxCustomWizardControl* WizardControl();
  TdxWizardControlBackButton* Back() const { return FBack; }
  TdxWizardControlCancelButton* Cancel() const { return FCancel; }
  TdxWizardControlOptionsButtons* Common() const { return FCommon; }
  TdxWizardControlCustomButtons* CustomButtons() const { return FCustomButtons; }
  TdxWizardControlFinishButton* Finish() const { return FFinish; }
  TdxWizardControlHelpButton* Help() const { return FHelp; }
  TdxWizardControlNextButton* Next() const { return FNext; }
  // Like the setters below, copies settings into the existing object. Cells of the command area
  // hold pointers to these button objects, so swapping the object would leave them pointing to the
  // old one.
  void SetBack(TdxWizardControlBackButton* V) { FBack->Assign(V); }
  void SetCancel(TdxWizardControlCancelButton* V) { FCancel->Assign(V); }
  void SetCommon(TdxWizardControlOptionsButtons* V) { FCommon->Assign(V); }
  void SetCustomButtons(TdxWizardControlCustomButtons* V) { FCustomButtons->Assign(V); }
  void SetFinish(TdxWizardControlFinishButton* V) { FFinish->Assign(V); }
  void SetHelp(TdxWizardControlHelpButton* V) { FHelp->Assign(V); }
  void SetNext(TdxWizardControlNextButton* V) { FNext->Assign(V); }
  // May be null. It serves the buttons whose own glyph is empty, and its width and height then set
  // their glyph size.
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  virtual void UpdateTranslation();

 protected:
  void DoAssign(TPersistent* Source) override;

 private:
  void ImageListChange(TObject* Sender);
  virtual void FreeNotification(TComponent* AComponent);
  TdxWizardControlBackButton* FBack = nullptr;
  TdxWizardControlCustomButtons* FCustomButtons = nullptr;
  TcxFreeNotificator* FFreeNotificator = nullptr;
  TCustomImageList* FImages = nullptr;
  // In the VCL a change link is the object through which an image list tells its users that its
  // images changed.
  TChangeLink* FImageChangeLink = nullptr;
  TdxWizardControlCancelButton* FCancel = nullptr;
  TdxWizardControlOptionsButtons* FCommon = nullptr;
  TdxWizardControlFinishButton* FFinish = nullptr;
  TdxWizardControlHelpButton* FHelp = nullptr;
  TdxWizardControlNextButton* FNext = nullptr;
};

// Transition settings: written directly, they take effect at the next page change.
class TdxWizardControlOptionsAnimate : public TdxWizardControlCustomPersistent {
  NV_CLASS(TdxWizardControlOptionsAnimate, TdxWizardControlCustomPersistent)
 public:
  static void Published(TPropertyTable& P);
  TdxWizardControlResizeAnimation ResizeAnimation() const { return FResizeAnimation; }
  // Needs no notification, as nothing already laid out or painted depends on it.
  void SetResizeAnimation(TdxWizardControlResizeAnimation Value) { FResizeAnimation = Value; }
  TdxWizardControlTransitionEffect TransitionEffect() const { return FTransitionEffect; }
  void SetTransitionEffect(TdxWizardControlTransitionEffect Value) { FTransitionEffect = Value; }

 protected:
  void DoAssign(TPersistent* Source) override;

 private:
  TdxWizardControlResizeAnimation FResizeAnimation = wcraDefault;
  TdxWizardControlTransitionEffect FTransitionEffect = wcteDefault;
};

// The content of the Aero title band.
class TdxWizardControlTitle : public TdxWizardControlCustomPersistent {
  NV_CLASS(TdxWizardControlTitle, TdxWizardControlCustomPersistent)
 public:
  static void Published(TPropertyTable& P);
  void Create(TPersistent* AOwner) override;
  void Destroy() override;
  // Scales by the fraction M/D, so 144 and 96 stand for a factor of 1.5.
  void ChangeScale(Integer M, Integer D) override;
  TFont* Font() const { return FFont; }
  // Keeps the same TFont object, so a change handler attached to it stays in place.
  void SetFont(TFont* Value) { FFont->Assign(Value); }
  // The font is stored only once it changed.
  bool FontChanged() const { return FFontChanged; }
  TdxSmartImage* Glyph() const { return FGlyph; }
  void SetGlyph(TdxSmartImage* Value) { FGlyph->Assign(Value); }
  const String& Text() const { return FText; }
  void SetText(const String& Value);

 protected:
  void DoAssign(TPersistent* Source) override;

 private:
  void FontChangeHandler(TObject* Sender);
  TFont* FFont = nullptr;
  bool FFontChanged = false;
  TdxSmartImage* FGlyph = nullptr;
  String FText;
};

class TdxWizardControlOptionsViewStyleAero : public TdxWizardControlCustomPersistent {
  NV_CLASS(TdxWizardControlOptionsViewStyleAero, TdxWizardControlCustomPersistent)
 public:
  static void Published(TPropertyTable& P);
  void Create(TPersistent* AOwner) override;
  void Destroy() override;
  // Only the title has anything that depends on the scale; the other setting is a flag. FTitle
  // must exist, so this may not run before Create.
  void ChangeScale(Integer M, Integer D) override { FTitle->ChangeScale(M, D); }
  bool EnableTitleAero() const { return FEnableTitleAero; }
  void SetEnableTitleAero(bool Value);
  TdxWizardControlTitle* Title() const { return FTitle; }
  void SetTitle(TdxWizardControlTitle* Value) { FTitle->Assign(Value); }

 protected:
  void DoAssign(TPersistent* Source) override;

 private:
  bool FEnableTitleAero = true;
  TdxWizardControlTitle* FTitle = nullptr;
};

// A page's minimum size.
class TdxWizardControlOptionsSize : public TdxWizardControlCustomPersistent {
  NV_CLASS(TdxWizardControlOptionsSize, TdxWizardControlCustomPersistent)
 public:
  static void Published(TPropertyTable& P);
  Integer MinHeight() const { return FMinHeight; }
  void SetMinHeight(Integer Value);
  Integer MinWidth() const { return FMinWidth; }
  void SetMinWidth(Integer Value);

 protected:
  void DoAssign(TPersistent* Source) override;

 private:
  Integer FMinHeight = 0;
  Integer FMinWidth = 0;
};

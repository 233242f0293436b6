// The wizard control: a windowed control that shows one of its pages at a
// time, with the page-change protocol and its events.
#pragma once

#include "cxClasses.h"
#include "cxControls.h"
#include "cxDesignSelector.h"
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
NV_ENUM(TButtonLayout, blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom);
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

class TdxWizardControlButtons;

// A navigation button: settings the command area lays out and the controller clicks.
class TdxWizardControlCustomButton : public TdxWizardControlCustomPersistent {
  NV_CLASS(TdxWizardControlCustomButton, TdxWizardControlCustomPersistent)
 public:
  static void Published(TPropertyTable& P);
  void Create(TPersistent* AOwner) override;
  void Destroy() override;
  void Click();
  TdxCustomWizardControl* WizardControl();
  virtual bool GetActuallyEnabled() { return FEnabled; }

  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value);
  bool CaptionIsDefault() const { return FCaptionIsDefault; }
  bool IsCaptionStored() const { return !FCaptionIsDefault; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  TdxSmartImage* Glyph() const { return FGlyph; }
  void SetGlyph(TdxSmartImage* Value) { FGlyph->Assign(Value); }
  TButtonLayout GlyphAlignment() const { return FGlyphAlignment; }
  void SetGlyphAlignment(TButtonLayout Value);
  Integer ImageIndex() const { return FImageIndex; }
  void SetImageIndex(Integer Value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  Integer Width() const { return FWidth; }
  void SetWidth(Integer Value);
  TNotifyEvent OnClick() const { return FOnClick; }
  void SetOnClick(const TNotifyEvent& Value) { FOnClick = Value; }
  // A caption still at its default takes the current translation.
  void UpdateTranslation();

 protected:
  void DoAssign(TPersistent* Source) override;
  virtual String GetDefaultCaption() { return String(); }
  virtual void DoClick();

 private:
  String FCaption;
  bool FCaptionIsDefault = false;
  void GlyphChangeHandler(TObject* Sender);
  bool FEnabled = true;
  TdxSmartImage* FGlyph = nullptr;
  TButtonLayout FGlyphAlignment = blGlyphLeft;
  Integer FImageIndex = -1;
  bool FVisible = true;
  Integer FWidth = 0;
  TNotifyEvent FOnClick;
};

class TdxWizardControlBackButton : public TdxWizardControlCustomButton {
  NV_CLASS(TdxWizardControlBackButton, TdxWizardControlCustomButton)
 public:
  bool GetActuallyEnabled() override;

 protected:
  String GetDefaultCaption() override;
  void DoClick() override;
};

class TdxWizardControlNextButton : public TdxWizardControlCustomButton {
  NV_CLASS(TdxWizardControlNextButton, TdxWizardControlCustomButton)
 public:
  bool GetActuallyEnabled() override;

 protected:
  String GetDefaultCaption() override;
  void DoClick() override;
};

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
  bool AlwaysVisible() const { return FAlwaysVisible; }
  void SetAlwaysVisible(bool Value);

 protected:
  String GetDefaultCaption() override;
  void DoClick() override;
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
  Integer FHeight = 0;
  Integer FWidth = 0;
};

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
  TdxWizardControlCustomButton* FButton = nullptr;
};

class TdxWizardControlCustomButtonCollection : public TOwnedCollection {
  NV_CLASS(TdxWizardControlCustomButtonCollection, TOwnedCollection)
 public:
  TdxWizardControlCustomButtonCollectionItem* Add() {
    return static_cast<TdxWizardControlCustomButtonCollectionItem*>(TCollection::Add());
  }
  TdxWizardControlCustomButtonCollectionItem* Items(Integer AIndex) const {
    return static_cast<TdxWizardControlCustomButtonCollectionItem*>(TCollection::Items(AIndex));
  }

 protected:
  void Update(TCollectionItem* Item) override;
};

class TdxWizardControlCustomButtons : public TdxWizardControlCustomPersistent {
  NV_CLASS(TdxWizardControlCustomButtons, TdxWizardControlCustomPersistent)
 public:
  static void Published(TPropertyTable& P);
  void Create(TPersistent* AOwner) override;
  void Destroy() override;
  TdxWizardControlCustomButtonsAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TdxWizardControlCustomButtonsAlignment Value);
  TdxWizardControlCustomButtonCollection* Buttons() const { return FButtons; }
  void ChangeHandler(TdxWizardControlCustomPersistent* Sender, TdxWizardControlChanges AChanges);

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
  void SetBack(TdxWizardControlBackButton* V) { FBack->Assign(V); }
  void SetCancel(TdxWizardControlCancelButton* V) { FCancel->Assign(V); }
  void SetCommon(TdxWizardControlOptionsButtons* V) { FCommon->Assign(V); }
  void SetCustomButtons(TdxWizardControlCustomButtons* V) { FCustomButtons->Assign(V); }
  void SetFinish(TdxWizardControlFinishButton* V) { FFinish->Assign(V); }
  void SetHelp(TdxWizardControlHelpButton* V) { FHelp->Assign(V); }
  void SetNext(TdxWizardControlNextButton* V) { FNext->Assign(V); }
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  virtual void UpdateTranslation();

 protected:
  void DoAssign(TPersistent* Source) override;

 private:
  void ChangeHandler(TdxWizardControlCustomPersistent* Sender, TdxWizardControlChanges AChanges);
  void ImageListChange(TObject* Sender);
  virtual void FreeNotification(TComponent* AComponent);
  TdxWizardControlBackButton* FBack = nullptr;
  TdxWizardControlCustomButtons* FCustomButtons = nullptr;
  TcxFreeNotificator* FFreeNotificator = nullptr;
  TCustomImageList* FImages = nullptr;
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
  void ChangeScale(Integer M, Integer D) override;
  TFont* Font() const { return FFont; }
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
  void GlyphChangeHandler(TObject* Sender);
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
  void ChangeScale(Integer M, Integer D) override { FTitle->ChangeScale(M, D); }
  bool EnableTitleAero() const { return FEnableTitleAero; }
  void SetEnableTitleAero(bool Value);
  TdxWizardControlTitle* Title() const { return FTitle; }
  void SetTitle(TdxWizardControlTitle* Value) { FTitle->Assign(Value); }

 protected:
  void DoAssign(TPersistent* Source) override;

 private:
  void ChangeHandler(TdxWizardControlCustomPersistent* Sender, TdxWizardControlChanges AChanges);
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


// A nine-part stretchable picture (header background, watermark).
class TdxWizardControlImage : public TdxWizardControlCustomPersistent {
  NV_CLASS(TdxWizardControlImage, TdxWizardControlCustomPersistent)
 public:
  void Create(TPersistent* AOwner) override;
  void Destroy() override;
  void Draw(TcxCanvas* ACanvas, const TRect& ARect);
  void Reset();
  bool Empty() const;
  Integer Width() const;
  Integer Height() const;
  TdxSmartImage* Image() const;
  void SetImage(TdxSmartImage* Value);
  TcxMargin* Margins() const { return FImage->Margins(); }
  void SetMargins(TcxMargin* Value) { FImage->SetMargins(Value); }
  TdxSkinStretchMode Stretch() const { return FImage->Stretch(); }
  void SetStretch(TdxSkinStretchMode Value);
  static void Published(TPropertyTable& P);

 protected:
  void DoAssign(TPersistent* Source) override;

 private:
  void ImageChangeHandler(TObject* Sender);
  TdxSkinImage* FImage = nullptr;
};

// The header settings: the control's apply to every page that does not
// assign its own.
class TdxWizardControlHeader : public TdxWizardControlCustomPersistent {
  NV_CLASS(TdxWizardControlHeader, TdxWizardControlCustomPersistent)
 public:
  void Create(TPersistent* AOwner) override;
  void Destroy() override;
  void ChangeScale(Integer M, Integer D) override;
  TdxWizardControlHeaderAssignedValues AssignedValues() const { return FAssignedValues; }
  void SetAssignedValues(TdxWizardControlHeaderAssignedValues Value);
  TdxWizardControlImage* BackgroundImage() const { return FBackgroundImage; }
  void SetBackgroundImage(TdxWizardControlImage* Value) { FBackgroundImage->Assign(Value); }
  TFont* DescriptionFont() const { return FDescriptionFont; }
  void SetDescriptionFont(TFont* Value) { FDescriptionFont->Assign(Value); }
  Integer DescriptionOffset() const { return FDescriptionOffset; }
  void SetDescriptionOffset(Integer Value);
  TdxWizardControlElementVisibility DescriptionVisibility() const { return FDescriptionVisibility; }
  void SetDescriptionVisibility(TdxWizardControlElementVisibility Value);
  TdxSmartImage* Glyph() const { return FGlyph; }
  void SetGlyph(TdxSmartImage* Value) { FGlyph->Assign(Value); }
  TdxWizardControlElementVisibility GlyphVisibility() const { return FGlyphVisibility; }
  void SetGlyphVisibility(TdxWizardControlElementVisibility Value);
  TFont* TitleFont() const { return FTitleFont; }
  void SetTitleFont(TFont* Value) { FTitleFont->Assign(Value); }
  static void Published(TPropertyTable& P);

 protected:
  void DoAssign(TPersistent* Source) override;
  bool IsAssigned(TdxWizardControlHeaderAssignedValue V) const { return FAssignedValues.Contains(V); }

 private:
  void Assigned(TdxWizardControlHeaderAssignedValue V);
  void BackgroundImageChangeHandler(TdxWizardControlCustomPersistent* Sender, TdxWizardControlChanges AChanges);
  void DescriptionFontChangeHandler(TObject* Sender);
  void GlyphChangeHandler(TObject* Sender);
  void TitleFontChangeHandler(TObject* Sender);
  TdxWizardControlHeaderAssignedValues FAssignedValues;
  TdxWizardControlImage* FBackgroundImage = nullptr;
  TFont* FDescriptionFont = nullptr;
  Integer FDescriptionOffset = 0;
  TdxSmartImage* FGlyph = nullptr;
  TFont* FTitleFont = nullptr;
  TdxWizardControlElementVisibility FDescriptionVisibility = wcevDefault;
  TdxWizardControlElementVisibility FGlyphVisibility = wcevDefault;
  bool FResetting = false;
};

// A page's header: its own title and description over the shared settings.
class TdxWizardControlPageHeader : public TdxWizardControlHeader {
  NV_CLASS(TdxWizardControlPageHeader, TdxWizardControlHeader)
 public:
  void Create(TPersistent* AOwner) override;
  const String& Description() const { return FDescription; }
  void SetDescription(const String& Value);
  const String& Title() const { return FTitle; }
  void SetTitle(const String& Value);
  static void Published(TPropertyTable& P);

 protected:
  void DoAssign(TPersistent* Source) override;
  void DefineProperties(TFiler* Filer) override;

 private:
  bool IsDescriptionStored() const;
  bool IsTitleStored() const;
  String FDescription;
  String FTitle;
};

class TdxWizardControlWatermark : public TdxWizardControlCustomPersistent {
  NV_CLASS(TdxWizardControlWatermark, TdxWizardControlCustomPersistent)
 public:
  void Create(TPersistent* AOwner) override;
  void Destroy() override;
  TdxWizardControlWatermarkAssignedValues AssignedValues() const { return FAssignedValues; }
  void SetAssignedValues(TdxWizardControlWatermarkAssignedValues Value);
  TdxWizardControlImage* BackgroundImage() const { return FBackgroundImage; }
  void SetBackgroundImage(TdxWizardControlImage* Value) { FBackgroundImage->Assign(Value); }
  TdxWizardControlElementVisibility Visibility() const { return FVisibility; }
  void SetVisibility(TdxWizardControlElementVisibility Value);
  static void Published(TPropertyTable& P);

 protected:
  void DoAssign(TPersistent* Source) override;
  virtual bool IsVisibilityStored() const { return FVisibility != wcevDefault; }
  virtual bool IsBackgroundImageStored() const { return true; }

 private:
  void BackgroundImageChangeHandler(TdxWizardControlCustomPersistent* Sender, TdxWizardControlChanges AChanges);
  TdxWizardControlWatermarkAssignedValues FAssignedValues;
  TdxWizardControlImage* FBackgroundImage = nullptr;
  TdxWizardControlElementVisibility FVisibility = wcevDefault;
  bool FResetting = false;
};

class TdxWizardControlPageWatermark : public TdxWizardControlWatermark {
  NV_CLASS(TdxWizardControlPageWatermark, TdxWizardControlWatermark)
 public:
  static void Published(TPropertyTable& P);

 protected:
  bool IsVisibilityStored() const override { return AssignedValues().Contains(wcwavVisibility); }
  bool IsBackgroundImageStored() const override { return AssignedValues().Contains(wcwavBackgroundImage); }
};

// A line of text or a hyperlink at the command area's left.
class TdxWizardControlInfoPanel : public TdxWizardControlCustomPersistent {
  NV_CLASS(TdxWizardControlInfoPanel, TdxWizardControlCustomPersistent)
 public:
  void Create(TPersistent* AOwner) override;
  void Destroy() override;
  void ChangeScale(Integer M, Integer D) override;
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  TFont* Font() const { return FFont; }
  void SetFont(TFont* Value) { FFont->Assign(Value); }
  bool FontChanged() const { return FFontChanged; }
  const String& Hyperlink() const { return FHyperlink; }
  void SetHyperlink(const String& Value);
  TColor HyperlinkColor() const { return FHyperlinkColor; }
  void SetHyperlinkColor(TColor Value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  // Enabled with a link: hand cursor, link colour, underline while hot.
  bool IsHyperlinkMode() const { return FEnabled && !FHyperlink.empty(); }
  static void Published(TPropertyTable& P);

 protected:
  void DoAssign(TPersistent* Source) override;

 private:
  void FontChangeHandler(TObject* Sender);
  String FCaption;
  bool FEnabled = true;
  TFont* FFont = nullptr;
  bool FFontChanged = false;
  String FHyperlink;
  TColor FHyperlinkColor = clDefault;
  bool FVisible = true;
};

// Opens a hyperlink the way the shell does; replaceable so that tests can
// record the call instead of starting a browser.
using TdxWizardControlShellExecuteProc = void (*)(HWND AWnd, const String& AVerb, const String& AFile);
extern TdxWizardControlShellExecuteProc dxWizardControlShellExecute;

// What a hosting form that draws the control into its frame would answer;
// nothing in the library attaches one.
class IdxWizardControlFormHelper : public virtual IInterface {
 public:
  virtual void LayoutChanged() = 0;
  virtual bool ProcessHitTest(TWMNCHitTest& Message) = 0;
};

class TdxWizardControlAnimationController;
class TdxWizardControlController;
class TdxWizardControlHitTest;
class TdxWizardControlViewInfo;
class TdxWizardControlCustomPainter;

class TdxCustomWizardControl : public TcxControl {
  NV_CLASS(TdxCustomWizardControl, TcxControl)
  NV_MESSAGES(TdxCustomWizardControl)
 public:
  void Create(TComponent* AOwner) override;
  void Destroy() override;

  virtual TdxWizardControlCustomPage* AddPage(TdxWizardControlCustomPageClass APageClass);
  virtual void DeletePage(TdxWizardControlCustomPage* APage);
  virtual bool CanGoToNextPage();
  virtual bool CanGoToPrevPage();
  virtual void GoToNextPage();
  virtual void GoToPrevPage();
  void FullRefresh() { Changed({wccStruct}); }
  TdxWizardControlHitTest* HitTest();

  TdxWizardControlButtons* Buttons() const { return FButtons; }
  void SetButtons(TdxWizardControlButtons* Value) { FButtons->Assign(Value); }
  TdxWizardControlHeader* Header() const { return FHeader; }
  void SetHeader(TdxWizardControlHeader* Value) { FHeader->Assign(Value); }
  TdxWizardControlInfoPanel* InfoPanel() const { return FInfoPanel; }
  void SetInfoPanel(TdxWizardControlInfoPanel* Value) { FInfoPanel->Assign(Value); }
  TdxWizardControlOptionsAnimate* OptionsAnimate() const { return FOptionsAnimate; }
  void SetOptionsAnimate(TdxWizardControlOptionsAnimate* Value) { FOptionsAnimate->Assign(Value); }
  TdxWizardControlOptionsViewStyleAero* OptionsViewStyleAero() const { return FOptionsViewStyleAero; }
  void SetOptionsViewStyleAero(TdxWizardControlOptionsViewStyleAero* Value) { FOptionsViewStyleAero->Assign(Value); }
  TdxWizardControlWatermark* Watermark() const { return FWatermark; }
  void SetWatermark(TdxWizardControlWatermark* Value) { FWatermark->Assign(Value); }
  TdxWizardControlViewStyle ViewStyle() const { return FViewStyle; }
  void SetViewStyle(TdxWizardControlViewStyle Value);

  TdxWizardControlAnimationController* AnimationController() const { return FAnimationController; }
  TdxWizardControlController* Controller() const { return FController; }
  TdxWizardControlViewInfo* ViewInfo() const { return FViewInfo; }
  IdxWizardControlFormHelper* FormHelper() const { return FFormHelper; }
  void SetFormHelper(IdxWizardControlFormHelper* Value) { FFormHelper = Value; }
  bool IsResizingAnimationActive();

  virtual void Changed(TdxWizardControlChanges AChanges);
  TdxWizardControlCustomPage* GetNextPage(TdxWizardControlCustomPage* ACurrentPage, bool AGoForward);

  TdxWizardControlCustomPage* ActivePage() const { return FActivePage; }
  void SetActivePage(TdxWizardControlCustomPage* Value);
  Integer ActivePageIndex() const;
  void SetActivePageIndex(Integer Value);
  Integer PageCount() const { return FPages ? Integer(FPages->size()) : 0; }
  TdxWizardControlCustomPage* Pages(Integer AIndex) const { return (*FPages)[size_t(AIndex)]; }
  Integer IndexOfPage(TdxWizardControlCustomPage* APage) const;

  TdxWizardControlButtonClickEvent OnButtonClick() const { return FOnButtonClick; }
  void SetOnButtonClick(const TdxWizardControlButtonClickEvent& V) { FOnButtonClick = V; }
  TdxWizardControlInfoPanelClickEvent OnInfoPanelClick() const { return FOnInfoPanelClick; }
  void SetOnInfoPanelClick(const TdxWizardControlInfoPanelClickEvent& V) { FOnInfoPanelClick = V; }
  TNotifyEvent OnPageChanged() const { return FOnPageChanged; }
  void SetOnPageChanged(const TNotifyEvent& V) { FOnPageChanged = V; }
  TdxWizardControlPageChangingEvent OnPageChanging() const { return FOnPageChanging; }
  void SetOnPageChanging(const TdxWizardControlPageChangingEvent& V) { FOnPageChanging = V; }

  virtual bool DoButtonClick(TdxWizardControlButtonKind AKind);
  virtual bool DoInfoPanelClick();

  // Called by a page as its parent becomes, or stops being, this control.
  virtual void PageAdded(TdxWizardControlCustomPage* APage);
  virtual void PageRemoving(TdxWizardControlCustomPage* APage);
  // Moves a page to a position in the page list.
  void MovePage(TdxWizardControlCustomPage* APage, Integer AIndex);
  virtual void ValidateActivePage();
  virtual void CalculateAutoSize(Integer& NewWidth, Integer& NewHeight);
  bool CanAutoSize(Integer& NewWidth, Integer& NewHeight) override;
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  void SetChildOrder(TComponent* Child, Integer Order) override;
  void InternalSetActivePage(TdxWizardControlCustomPage* Value);
  virtual void UpdatePagesVisibility();
  // The buttons take the captions of a new translation.
  void TranslationChanged() override;
  
 protected:
  void ValidateInsert(TComponent* AComponent) override;
  void Loaded() override;
  virtual bool CanActivatePage(TdxWizardControlCustomPage* APage);
  virtual bool CanUseTransitionEffect(TdxWizardControlCustomPage* ANewPage, TdxWizardControlCustomPage* APrevPage);
  virtual void LayoutChanged();
  virtual void RecreateViewInfo();
  virtual void DoPageChanged();
  virtual bool DoPageChanging(TdxWizardControlCustomPage* ANewPage);
  void ChangeScale(Integer M, Integer D) override;
  virtual TdxWizardControlAnimationController* CreateAnimationController();
  virtual TdxWizardControlController* CreateController();
  virtual TdxWizardControlButtons* CreateOptionsButtons();
  virtual TdxWizardControlHeader* CreateOptionsHeader();
  virtual TdxWizardControlInfoPanel* CreateOptionsInfoPanel();
  virtual TdxWizardControlOptionsAnimate* CreateOptionsAnimate();
  virtual TdxWizardControlOptionsViewStyleAero* CreateOptionsViewStyleAero();
  virtual TdxWizardControlWatermark* CreateOptionsWatermark();
  virtual TdxWizardControlViewInfo* CreateViewInfo();
  void ChangeHandler(TdxWizardControlCustomPersistent* Sender, TdxWizardControlChanges AChanges);

  // Framework hooks.
  void AdjustClientRect(TRect& Rect) override;
  void AlignControls(TControl* AControl, TRect& Rect) override;
  void CreateHandle() override;
  bool IsDoubleBufferedNeeded() override;
  void DoPaint() override;
  void LookAndFeelChanged(TcxLookAndFeel* Sender, TcxLookAndFeelValues AChangedValues) override;
  bool NeedsScrollBars() override { return false; }
  void BoundsChanged() override;
  bool GetDesignHitTest(Integer X, Integer Y, TShiftState Shift) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseLeave(TControl* AControl) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void CMChildKey(TCMChildKey& Message);
  void CMDialogChar(TCMDialogChar& Message);
  void CMFontChanged(TMessage& Message);
  void CMTabStopChanged(TMessage& Message);
  void WMGetDlgCode(TMessage& Message);
  void WMKillFocus(TMessage& Message);
  void WMNCHitTest(TWMNCHitTest& Message);
  void WMSetFocus(TMessage& Message);

 private:
  TdxWizardControlCustomPage* FActivePage = nullptr;
  TdxWizardControlAnimationController* FAnimationController = nullptr;
  TdxWizardControlButtons* FButtons = nullptr;
  TdxWizardControlController* FController = nullptr;
  TdxWizardControlHeader* FHeader = nullptr;
  TdxWizardControlInfoPanel* FInfoPanel = nullptr;
  TdxWizardControlOptionsAnimate* FOptionsAnimate = nullptr;
  TdxWizardControlOptionsViewStyleAero* FOptionsViewStyleAero = nullptr;
  std::unique_ptr<std::vector<TdxWizardControlCustomPage*>> FPages;
  TdxWizardControlViewInfo* FViewInfo = nullptr;
  TdxWizardControlViewStyle FViewStyle = wcvsWizard97;
  TdxWizardControlWatermark* FWatermark = nullptr;
  TdxWizardControlButtonClickEvent FOnButtonClick;
  TdxWizardControlInfoPanelClickEvent FOnInfoPanelClick;
  TNotifyEvent FOnPageChanged;
  TdxWizardControlPageChangingEvent FOnPageChanging;
  IdxWizardControlFormHelper* FFormHelper = nullptr;
};

// A page: a child of the wizard control holding the controls of one step.
// The selector of a page being designed; the designer's mouse still reaches
// the page inside it.
class TdxWizardControlDesignSelectorHelper : public TdxControlsDesignSelectorHelper {
  NV_CLASS(TdxWizardControlDesignSelectorHelper, TdxControlsDesignSelectorHelper)
 public:
  bool IsHitTestTransparent(const TPoint&) override { return false; }
};

class TdxWizardControlCustomPage : public TcxControl {
  NV_CLASS(TdxWizardControlCustomPage, TcxControl)
 public:
  void Create(TComponent* AOwner) override;
  void Destroy() override;
  void SetParent(TWinControl* AParent) override;

  TdxCustomWizardControl* WizardControl() const;
  void SetWizardControl(TdxCustomWizardControl* Value) { SetParent(Value); }
  Integer PageIndex() const;
  void SetPageIndex(Integer Value);
  bool PageVisible() const { return FPageVisible; }
  void SetPageVisible(bool Value);
  bool Active() const;
  void Activate();
  virtual void Changed(TdxWizardControlChanges AChanges);
  virtual void CalculateAutoSize(Integer& NewWidth, Integer& NewHeight);
  TdxWizardControlPageHeader* Header() const { return FHeader; }
  void SetHeader(TdxWizardControlPageHeader* Value) { FHeader->Assign(Value); }
  TdxWizardControlOptionsSize* OptionsSize() const { return FOptionsSize; }
  void SetOptionsSize(TdxWizardControlOptionsSize* Value) { FOptionsSize->Assign(Value); }
  TdxWizardControlPageWatermark* Watermark() const { return FWatermark; }
  void SetWatermark(TdxWizardControlPageWatermark* Value) { FWatermark->Assign(Value); }
  // The control places its pages: any alignment set becomes alNone.
  void RequestAlign() override;
  // Only while the page is being designed.
  TdxControlsDesignSelectorHelper* DesignSelector() const { return FDesignSelector; }

 protected:
  void AlignControls(TControl* AControl, TRect& Rect) override;
  void BoundsChanged() override;
  void DoPaint() override;
  bool NeedsScrollBars() override { return false; }

 private:
  void ChangeHandler(TdxWizardControlCustomPersistent* Sender, TdxWizardControlChanges AChanges);
  void UpdateDesignSelectorBounds();
  TdxControlsDesignSelectorHelper* FDesignSelector = nullptr;
  TdxWizardControlPageHeader* FHeader = nullptr;
  TdxWizardControlOptionsSize* FOptionsSize = nullptr;
  bool FPageVisible = true;
  TdxWizardControlPageWatermark* FWatermark = nullptr;
};

// ---------------------------------------------------------------------------
// The view: a tree of cells that lays the control out and paints it.

inline constexpr Integer dxWizardControlMinWidth = 600;
inline constexpr Integer dxWizardControlMinHeight = 422;
inline constexpr Integer dxWizardControlDefaultButtonWidth = 75;

class TdxWizardControlCellViewInfo : public TdxWizardControlCustomObject {
  NV_CLASS(TdxWizardControlCellViewInfo, TdxWizardControlCustomObject)
 public:
  void Destroy() override;
  virtual bool CanDrawContent();
  virtual void DrawBackground(TcxCanvas*) {}
  virtual void DrawChildren(TcxCanvas*) {}
  virtual void DrawContent(TcxCanvas*) {}
  virtual bool IsFocused();
  virtual bool IsHot();
  virtual bool IsPressed();
  virtual bool ProcessDialogChar(Word /*ACharCode*/) { return false; }
  virtual void Calculate() {}
  virtual bool CalculateHitTest(TdxWizardControlHitTest* AHitTest);
  virtual bool CanFocus() { return false; }
  virtual void Invalidate();
  virtual Integer MeasureHeight() { return 0; }
  virtual Integer MeasureWidth() { return 0; }
  virtual void RefreshState() {}

  void Draw(TcxCanvas* ACanvas);
  void SetBounds(const TRect& R);
  const TRect& Bounds() const { return FBounds; }
  bool Visible() const { return !cxRectIsEmpty(FBounds); }
  TdxWizardControlCustomPainter* Painter();
  TdxWizardControlViewInfo* ViewInfo();

 protected:
  TRect FBounds;
};

// Owns its cells; adding nil does nothing.
class TdxWizardControlCellViewInfoList {
 public:
  ~TdxWizardControlCellViewInfoList() { Clear(); }
  void Add(TdxWizardControlCellViewInfo* ACell) {
    if (ACell) FItems.push_back(ACell);
  }
  void Clear();
  Integer Count() const { return Integer(FItems.size()); }
  TdxWizardControlCellViewInfo* Items(Integer I) const { return FItems[size_t(I)]; }
  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }
  void Draw(TcxCanvas* ACanvas);
  bool CalculateHitTest(TdxWizardControlHitTest* AHitTest);
  bool ProcessDialogChar(Word ACharCode);
  void RefreshState();
  Integer MaxMeasureHeight();
  Integer MaxMeasureWidth();

 private:
  std::vector<TdxWizardControlCellViewInfo*> FItems;
};

class TdxWizardControlContainerCellViewInfo : public TdxWizardControlCellViewInfo {
  NV_CLASS(TdxWizardControlContainerCellViewInfo, TdxWizardControlCellViewInfo)
 public:
  void Destroy() override;
  void DrawChildren(TcxCanvas* ACanvas) override { FCellList.Draw(ACanvas); }
  bool ProcessDialogChar(Word ACharCode) override;
  bool CalculateHitTest(TdxWizardControlHitTest* AHitTest) override;
  void RefreshState() override;
  TdxWizardControlCellViewInfoList& CellList() { return FCellList; }

 protected:
  TdxWizardControlCellViewInfoList FCellList;
};

class TdxWizardControlButtonViewInfo;

// Fades a button cell between its normal and hot backgrounds.
class TdxWizardControlButtonFadingHelper : public TdxFadingObjectHelper {
  NV_CLASS(TdxWizardControlButtonFadingHelper, TdxFadingObjectHelper)
 public:
  void Create(TdxWizardControlButtonViewInfo* AButtonViewInfo);
  bool CanFade() override;
  void DrawFadeImage() override;
  void GetFadingImages(TcxBitmap*& AFadeOutImage, TcxBitmap*& AFadeInImage) override;

 private:
  TcxBitmap* PrepareImage(TcxButtonState AState);
  TdxWizardControlButtonViewInfo* FButtonViewInfo = nullptr;
};

class TdxWizardControlButtonViewInfo : public TdxWizardControlCellViewInfo {
  NV_CLASS(TdxWizardControlButtonViewInfo, TdxWizardControlCellViewInfo)
 public:
  using inherited::Create;
  virtual void Create(TdxCustomWizardControl* AWizardControl, TdxWizardControlCustomButton* AButton);
  void Destroy() override;
  void Calculate() override;
  bool CanFocus() override;
  void DrawContent(TcxCanvas* ACanvas) override;
  Integer MeasureHeight() override;
  Integer MeasureWidth() override;
  bool ProcessDialogChar(Word ACharCode) override;
  void RefreshState() override;
  virtual TcxButtonState CalculateState();
  virtual void DrawButtonBackground(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState);
  virtual bool IsDefault();
  virtual bool IsFadingAvailable();

  TdxWizardControlCustomButton* Button() const { return FButton; }
  TdxWizardControlButtonFadingHelper* FadingHelper() const { return FFadingHelper; }
  TcxButtonState State() const { return FState; }
  const TRect& CaptionRect() const { return FCaptionRect; }
  const TRect& GlyphRect() const { return FGlyphRect; }

 protected:
  virtual void CalculateCaptionRect();
  virtual void CalculateGlyphRect();
  virtual TRect GetMargins() { return TRect{6, 6, 6, 6}; }
  bool HasGlyph();
  TSize GlyphSize();
  void SetState(TcxButtonState Value);

 private:
  TdxWizardControlCustomButton* FButton = nullptr;
  TdxWizardControlButtonFadingHelper* FFadingHelper = nullptr;
  TcxButtonState FState = cxbsNormal;
  TRect FCaptionRect;
  TRect FGlyphRect;
};

class TdxWizardControlInfoPanelViewInfo : public TdxWizardControlCellViewInfo {
  NV_CLASS(TdxWizardControlInfoPanelViewInfo, TdxWizardControlCellViewInfo)
 public:
  void Create(TdxCustomWizardControl* AWizardControl) override;
  bool CalculateHitTest(TdxWizardControlHitTest* AHitTest) override;
  void DrawContent(TcxCanvas* ACanvas) override;
  Integer MeasureHeight() override;
  Integer MeasureWidth() override;
  void RefreshState() override;
  TdxWizardControlInfoPanel* InfoPanel() const { return FInfoPanel; }
  TcxButtonState State() const { return FState; }

 private:
  TdxWizardControlInfoPanel* FInfoPanel = nullptr;
  TcxButtonState FState = cxbsNormal;
};

class TdxWizardControlCustomCommandAreaViewInfo : public TdxWizardControlContainerCellViewInfo {
  NV_CLASS(TdxWizardControlCustomCommandAreaViewInfo, TdxWizardControlContainerCellViewInfo)
 public:
  void Create(TdxCustomWizardControl* AWizardControl) override;
  void Calculate() override;
  void DrawBackground(TcxCanvas* ACanvas) override;
  Integer MeasureHeight() override;
  Integer MeasureWidth() override;

  TdxWizardControlButtonViewInfo* GetActualNextButtonViewInfo();
  bool HasCustomButtonsAlignedLeft();
  bool HasCustomButtonsAlignedRight();
  TdxWizardControlButtonViewInfo* CancelButtonViewInfo() const { return FCancelButtonViewInfo; }
  const std::vector<TdxWizardControlButtonViewInfo*>& CustomButtonViewInfos() const { return FCustomButtonViewInfos; }
  TdxWizardControlButtonViewInfo* FinishButtonViewInfo() const { return FFinishButtonViewInfo; }
  TdxWizardControlButtonViewInfo* HelpButtonViewInfo() const { return FHelpButtonViewInfo; }
  TdxWizardControlInfoPanelViewInfo* InfoPanelViewInfo() const { return FInfoPanelViewInfo; }
  TdxWizardControlButtonViewInfo* NextButtonViewInfo() const { return FNextButtonViewInfo; }
  virtual TdxWizardControlButtonViewInfo* BackButtonViewInfo() const { return nullptr; }
  Integer ButtonsMaxMeasureHeight() const { return FButtonsMaxMeasureHeight; }

 protected:
  bool AlignButtonToRightSide(TdxWizardControlCellViewInfo* ACell, TRect& R);
  virtual void CalculateButtons(TRect& R);
  virtual void CalculateCustomButtons(TRect& R);
  virtual void CalculateInfoPanel(const TRect& R);
  virtual void CalculateButtonsMaxMeasureHeight();
  virtual TRect GetContentMargins() = 0;
  virtual Integer GetIndentBetweenElementsInGroup() = 0;
  virtual Integer GetIndentBetweenGroups() = 0;
  TdxWizardControlButtonViewInfo* AddButton(TdxWizardControlCustomButton* AButton);
  // The width of a cell and its indent; nothing for a missing cell.
  static Integer WidthWithIndent(TdxWizardControlCellViewInfo* ACell, Integer AIndent);

 private:
  TdxWizardControlButtonViewInfo* FCancelButtonViewInfo = nullptr;
  std::vector<TdxWizardControlButtonViewInfo*> FCustomButtonViewInfos;
  TdxWizardControlButtonViewInfo* FFinishButtonViewInfo = nullptr;
  TdxWizardControlButtonViewInfo* FHelpButtonViewInfo = nullptr;
  TdxWizardControlInfoPanelViewInfo* FInfoPanelViewInfo = nullptr;
  TdxWizardControlButtonViewInfo* FNextButtonViewInfo = nullptr;
  Integer FButtonsMaxMeasureHeight = 0;
};

class TdxWizardControlCustomHeaderViewInfo : public TdxWizardControlCellViewInfo {
  NV_CLASS(TdxWizardControlCustomHeaderViewInfo, TdxWizardControlCellViewInfo)
 public:
  void Calculate() override;
  void DrawBackground(TcxCanvas* ACanvas) override;
  void DrawContent(TcxCanvas* ACanvas) override;
  Integer MeasureHeight() override;

  // The header whose setting applies: the active page's, the control's, or nil.
  virtual TdxWizardControlHeader* GetActualSettings(TdxWizardControlHeaderAssignedValue AValue);
  TFont* TitleFont();
  TFont* DescriptionFont();
  Integer DescriptionOffset();
  TdxSmartImage* Glyph();
  TSize GlyphSize();
  TdxWizardControlImage* BackgroundImage();
  virtual bool GetBackgroundImageIsAvailable();
  virtual TRect GetContentMargins() = 0;
  virtual bool GetDescriptionIsVisible() = 0;
  virtual bool GetGlyphIsVisible() = 0;
  virtual Integer GetIndentBetweenElemenets() = 0;
  const TRect& DescriptionRect() const { return FDescriptionRect; }
  const TRect& GlyphRect() const { return FGlyphRect; }
  const TRect& TitleRect() const { return FTitleRect; }

 protected:
  TdxWizardControlElementVisibility ActualVisibility(TdxWizardControlHeaderAssignedValue AValue);

 private:
  TRect FDescriptionRect;
  TRect FGlyphRect;
  TRect FTitleRect;
};

class TdxWizardControlWatermarkViewInfo : public TdxWizardControlCellViewInfo {
  NV_CLASS(TdxWizardControlWatermarkViewInfo, TdxWizardControlCellViewInfo)
 public:
  void DrawBackground(TcxCanvas* ACanvas) override;
  void DrawContent(TcxCanvas* ACanvas) override;
  Integer MeasureHeight() override;
  Integer MeasureWidth() override;
  virtual bool GetIsImageAvailable();
  virtual bool GetIsImageVisible() { return ActualVisibility() != wcevAlwaysHidden; }
  TdxWizardControlImage* ActualImage();
  TdxWizardControlElementVisibility ActualVisibility();
};

class TdxWizardControlCustomTitleViewInfo : public TdxWizardControlContainerCellViewInfo {
  NV_CLASS(TdxWizardControlCustomTitleViewInfo, TdxWizardControlContainerCellViewInfo)
 public:
  void DrawBackground(TcxCanvas* ACanvas) override;
  TdxWizardControlTitle* Title();
  bool IsPaintOnGlass() const { return FIsPaintOnGlass; }

 protected:
  // Set only by a hosting form that paints the title on glass; none does.
  bool FIsPaintOnGlass = false;
};

class TdxWizardControlViewInfo : public TdxWizardControlContainerCellViewInfo {
  NV_CLASS(TdxWizardControlViewInfo, TdxWizardControlContainerCellViewInfo)
 public:
  void Create(TdxCustomWizardControl* AWizardControl) override;
  void Destroy() override;
  void Calculate() override;
  void DrawBackground(TcxCanvas* ACanvas) override;
  Integer MeasureHeight() override;
  Integer MeasureWidth() override;
  void RecreateCells();
  virtual TdxWizardControlResizeAnimation GetDefaultResizeAnimation() = 0;
  virtual TdxWizardControlTransitionEffect GetDefaultTransitionEffect() = 0;
  virtual TRect GetTransitionEffectAreaBounds();
  virtual void GetTabOrderList(std::vector<TdxWizardControlCellViewInfo*>& AList);

  TdxWizardControlCustomCommandAreaViewInfo* CommandAreaViewInfo() const { return FCommandAreaViewInfo; }
  TdxWizardControlCustomHeaderViewInfo* HeaderViewInfo() const { return FHeaderViewInfo; }
  TdxWizardControlCustomTitleViewInfo* TitleViewInfo() const { return FTitleViewInfo; }
  TdxWizardControlWatermarkViewInfo* WatermarkViewInfo() const { return FWatermarkViewInfo; }
  TdxWizardControlCustomPainter* Painter() const { return FPainter; }
  const TRect& PageArea() const { return FPageArea; }
  const TRect& ContentBounds() const { return FContentBounds; }

 protected:
  virtual void CalculateCells(TRect& R);
  virtual void CalculateCommandArea(TRect& R);
  virtual void CalculateHeader(TRect& R);
  virtual void CalculateTitleViewInfo(TRect& R);
  virtual void CalculateWatermark(TRect& R);
  virtual TdxWizardControlCustomCommandAreaViewInfo* CreateCommandAreaViewInfo() = 0;
  virtual TdxWizardControlCustomHeaderViewInfo* CreateHeaderViewInfo() = 0;
  virtual TdxWizardControlCustomPainter* CreatePainter() = 0;
  virtual TdxWizardControlCustomTitleViewInfo* CreateTitleViewInfo();
  virtual TdxWizardControlWatermarkViewInfo* CreateWatermarkViewInfo() = 0;
  virtual void CellsCreate();
  virtual void CellsFree();
  // Custom button cells of one alignment, in collection order.
  void AddCustomButtons(std::vector<TdxWizardControlCellViewInfo*>& AList, bool AAlignedLeft);

  TRect FPageArea;

 private:
  TRect FContentBounds;
  TdxWizardControlCustomCommandAreaViewInfo* FCommandAreaViewInfo = nullptr;
  TdxWizardControlCustomHeaderViewInfo* FHeaderViewInfo = nullptr;
  TdxWizardControlCustomPainter* FPainter = nullptr;
  TdxWizardControlCustomTitleViewInfo* FTitleViewInfo = nullptr;
  TdxWizardControlWatermarkViewInfo* FWatermarkViewInfo = nullptr;
};

// Turns the control's drawing needs into calls on its look-and-feel painter.
class TdxWizardControlCustomPainter : public TdxWizardControlCustomObject {
  NV_CLASS(TdxWizardControlCustomPainter, TdxWizardControlCustomObject)
 public:
  void Create(TdxCustomWizardControl* AWizardControl) override;
  void Destroy() override;
  virtual TColor GetCommandAreaDisabledTextColor();
  virtual TColor GetCommandAreaTextColor();
  virtual Integer GetHeaderDescriptionOffset() { return 22; }
  virtual TColor GetHeaderDescriptionTextColor() { return GetHeaderTitleTextColor(); }
  virtual TColor GetHeaderTitleTextColor();
  virtual TColor GetHyperlinkColor();
  virtual Integer GetSeparatorSize();
  virtual TColor GetTitleTextColor() { return clWindowText; }
  virtual void InitializeFonts() {}
  virtual void DrawBackground(TcxCanvas* ACanvas, const TRect& R);
  virtual void DrawCommandAreaBackground(TcxCanvas* ACanvas, const TRect& R);
  virtual void DrawHeaderBackground(TcxCanvas* ACanvas, const TRect& R) { DrawBackground(ACanvas, R); }
  virtual void DrawSeparator(TcxCanvas* ACanvas, const TRect& R);
  virtual void DrawTitleBackground(TcxCanvas* ACanvas, const TRect& R) { DrawBackground(ACanvas, R); }
  virtual TRect GetButtonFocusRect(TcxCanvas* ACanvas, const TRect& R);
  virtual TPoint GetButtonOffset(TcxButtonState AState);
  virtual TColor GetButtonTextColor(TcxButtonState AState);
  void DrawButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState);
  bool GetIsFadingAvailable();
  bool GetIsSkinUsed();
  // Asked anew at each call: the look and feel may have changed.
  TcxCustomLookAndFeelPainter* LookAndFeelPainter();
  TFont* HeaderDescriptionFont() const { return FHeaderDescriptionFont; }
  TFont* HeaderTitleFont() const { return FHeaderTitleFont; }

 private:
  TFont* FHeaderDescriptionFont = nullptr;
  TFont* FHeaderTitleFont = nullptr;
};

// ---------------------------------------------------------------------------
// Input.

class TdxWizardControlHitTest : public TdxWizardControlCustomObject {
  NV_CLASS(TdxWizardControlHitTest, TdxWizardControlCustomObject)
 public:
  void Calculate(const TPoint& APoint);
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor Value) { FCursor = Value; }
  TdxWizardControlCellViewInfo* HitObject() const { return FHitObject; }
  void SetHitObject(TdxWizardControlCellViewInfo* Value) { FHitObject = Value; }
  const TPoint& HitPoint() const { return FHitPoint; }
  bool HitAtButton() const;
  bool HitAtCommandArea() const;
  bool HitAtHeader() const;
  bool HitAtInfoPanel() const;
  bool HitAtTitle() const;
  bool HitAtWatermark() const;
  TdxWizardControlCustomButton* HitObjectAsButton() const;

 private:
  TCursor FCursor = crDefault;
  TdxWizardControlCellViewInfo* FHitObject = nullptr;
  TPoint FHitPoint;
};

class TdxWizardControlController : public TdxWizardControlCustomObject {
  NV_CLASS(TdxWizardControlController, TdxWizardControlCustomObject)
 public:
  void Create(TdxCustomWizardControl* AWizardControl) override;
  void Destroy() override;
  virtual void CalculateHitTest(Integer X, Integer Y);
  virtual void CellRemoving(TdxWizardControlCellViewInfo* ACell);
  virtual void ProcessAccel(TdxWizardControlCellViewInfo* ACell);
  virtual void ProcessClick(TdxWizardControlCellViewInfo* ACell);
  virtual void ProcessInfoPanelClick(TdxWizardControlInfoPanel* AInfoPanel);
  virtual void RefreshState();
  virtual void FocusKill();
  virtual void FocusSet();
  virtual bool ProcessChildKey(Word AKey, TShiftState AShift);
  virtual bool ProcessDialogChar(Word ACharCode);
  virtual void KeyDown(Word AKey, TShiftState AShift);
  virtual void KeyUp(Word AKey, TShiftState AShift);
  virtual void MouseDown(TMouseButton AButton, TShiftState AShift, Integer X, Integer Y);
  virtual void MouseLeave();
  virtual void MouseMove(TShiftState AShift, Integer X, Integer Y);
  virtual void MouseUp(TMouseButton AButton, TShiftState AShift, Integer X, Integer Y);
  void ValidateFocusedCell();
  TdxWizardControlCellViewInfo* FindNextFocusableCell(TdxWizardControlCellViewInfo* ACell, bool AGoForward);

  TdxWizardControlHitTest* HitTest() const { return FHitTest; }
  TdxWizardControlCellViewInfo* FocusedCell() const { return FFocusedCell; }
  void SetFocusedCell(TdxWizardControlCellViewInfo* Value);
  TdxWizardControlCellViewInfo* HotCell() const { return FHotCell; }
  void SetHotCell(TdxWizardControlCellViewInfo* Value);
  TdxWizardControlCellViewInfo* PressedCell() const { return FPressedCell; }
  void SetPressedCell(TdxWizardControlCellViewInfo* Value);

 private:
  void ClickAndForget(TdxWizardControlCellViewInfo* ACell);
  void MoveFocus(bool AGoForward);
  TdxWizardControlCellViewInfo* FFocusedCell = nullptr;
  TdxWizardControlHitTest* FHitTest = nullptr;
  TdxWizardControlCellViewInfo* FHotCell = nullptr;
  TdxWizardControlCellViewInfo* FPressedCell = nullptr;
  TdxWizardControlCellViewInfo* FPrevFocusedCell = nullptr;
};

// ---------------------------------------------------------------------------
// Page transitions.

inline constexpr Cardinal dxWizardControlMultiStageAnimationFadeOutTime = 100;
inline constexpr Cardinal dxWizardControlMultiStageAnimationResizeTime = 200;
inline constexpr Cardinal dxWizardControlMultiStageAnimationFadeInTime = 200;
inline constexpr Cardinal dxWizardControlSingleStageAnimationTime = 200;

class TdxWizardControlAnimationController : public TdxWizardControlCustomObject {
  NV_CLASS(TdxWizardControlAnimationController, TdxWizardControlCustomObject)
 public:
  virtual void AnimateTransition(TdxWizardControlCustomPage* ANewPage, TdxWizardControlCustomPage* APrevPage);
  TdxDrawAnimationMode CalculateAnimationMode(TdxWizardControlCustomPage* ANewPage,
                                              TdxWizardControlCustomPage* APrevPage);
  void Draw(TcxCanvas* ACanvas);
  TdxWizardControlTransitionEffect GetActualTransitionEffect();
  bool GetActualResizeAnimation();
  bool GetAutoSize();
  bool Active() const { return FActive; }
  const TRect& AnimatedRect() const { return FAnimatedRect; }
  bool SuppressContentDrawing() const { return FSuppressContentDrawing; }
  TdxWizardControlAnimationControllerStage Stage() const { return FStage; }

 protected:
  virtual void MultiStageAnimation(TdxWizardControlCustomPage* ANewPage, TdxWizardControlCustomPage* APrevPage,
                                   TdxDrawAnimationMode AMode);
  virtual void SingleStageAnimation(TdxWizardControlCustomPage* ANewPage, TdxWizardControlCustomPage* APrevPage,
                                    TdxDrawAnimationMode AMode);
  TcxBitmap* CreateBlankPicture();
  TcxBitmap* CreatePagePicture(TdxWizardControlCustomPage* APage);
  void RunAnimation(TGraphic* AStart, TGraphic* AFinish, TdxDrawAnimationMode AMode, Cardinal ATime);
  void Resize(TdxWizardControlCustomPage* ANewPage);

 private:
  void AnimateHandler(TdxAnimationTransition* Sender, Integer& APosition, bool& AFinished);
  TcxBitmap* NewPicture();
  bool FActive = false;
  TRect FAnimatedRect;
  TdxImageAnimationTransition* FAnimation = nullptr;
  bool FSuppressContentDrawing = false;
  TdxWizardControlAnimationControllerStage FStage = wctacsPrepare;
};

// Notification hooks for design environments; nothing in the library sets them.
using TdxWizardControlPageHook = void (*)(TdxWizardControlCustomPage* APage);
extern TdxWizardControlPageHook FOnRegisterWizardControlPage;
extern TdxWizardControlPageHook FOnUnregisterWizardControlPage;
void RegisterWizardControlPage(TdxWizardControlCustomPage* APage);
void UnregisterWizardControlPage(TdxWizardControlCustomPage* APage);

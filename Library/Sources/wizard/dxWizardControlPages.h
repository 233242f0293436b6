// A wizard page and the per-page settings: header, watermark, the info panel
// and the stretchable pictures they draw.
#pragma once

#include "cxDesignSelector.h"
#include "dxWizardControlButtons.h"



// A nine-part stretchable picture (header background, watermark).
class TdxWizardControlImage : public TdxWizardControlCustomPersistent {
  // Draws through the TdxSkinImage in FImage. Margins, SetMargins and Stretch go straight to that
  // pointer without a null test, so they need an object between Create and Destroy.
  NV_CLASS(TdxWizardControlImage, TdxWizardControlCustomPersistent)
 public:
  void Create(TPersistent* AOwner) override;
  void Destroy() override;
  void Draw(TcxCanvas* ACanvas, const TRect& ARect);
  void Reset();
  bool Empty() const;
  // Width and Height come before DPI scaling. The watermark cell passes both through
  // cxGetValueCurrentDPI when it measures itself, so other layout code has to scale them too.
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
  TdxSkinImage* FImage = nullptr;
};

// The header settings: the control's apply to every page that does not
// assign its own.
class TdxWizardControlHeader : public TdxWizardControlCustomPersistent {
  NV_CLASS(TdxWizardControlHeader, TdxWizardControlCustomPersistent)
 public:
  void Create(TPersistent* AOwner) override;
  void Destroy() override;
  // M over D is the scale factor, as elsewhere in the VCL: with M = 144 and D = 96 a size of 12
  // becomes 18. The base class version does nothing, so a settings class with sizes of its own has
  // to override it.
  void ChangeScale(Integer M, Integer D) override;
  TdxWizardControlHeaderAssignedValues AssignedValues() const { return FAssignedValues; }
  void SetAssignedValues(TdxWizardControlHeaderAssignedValues Value);
  TdxWizardControlImage* BackgroundImage() const { return FBackgroundImage; }
  // Copies the contents of Value into the object already held. The pointer returned by
  // BackgroundImage stays the same and the caller keeps ownership of Value; the font and glyph
  // setters work the same way.
  void SetBackgroundImage(TdxWizardControlImage* Value) { FBackgroundImage->Assign(Value); }
  TFont* DescriptionFont() const { return FDescriptionFont; }
  void SetDescriptionFont(TFont* Value) { FDescriptionFont->Assign(Value); }
  // Kept before DPI scaling, because the header cell applies cxGetValueCurrentDPI when it indents
  // the description. A value scaled beforehand would be enlarged twice.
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
  // The background image is an options object and reports which changes happened. The fonts and
  // the glyph send a plain notice with only the sender, so their handlers get no change set.
  void BackgroundImageChangeHandler(TdxWizardControlCustomPersistent* Sender, TdxWizardControlChanges AChanges);
  void DescriptionFontChangeHandler(TObject* Sender);
  void GlyphChangeHandler(TObject* Sender);
  void TitleFontChangeHandler(TObject* Sender);
  // Tells which settings this object overrides. The header cell asks the active page's set first,
  // then the control's, and a value in neither comes from the painter or counts as absent. A field
  // can therefore hold a value that is not used, because membership here decides and not the
  // field's content.
  TdxWizardControlHeaderAssignedValues FAssignedValues;
  TdxWizardControlImage* FBackgroundImage = nullptr;
  TFont* FDescriptionFont = nullptr;
  Integer FDescriptionOffset = 0;
  TdxSmartImage* FGlyph = nullptr;
  TFont* FTitleFont = nullptr;
  // wcevDefault is also what the header cell reports when neither the page nor the control assigns
  // a visibility.
  TdxWizardControlElementVisibility FDescriptionVisibility = wcevDefault;
  TdxWizardControlElementVisibility FGlyphVisibility = wcevDefault;
  bool FResetting = false;
};

// A page's header: its own title and description over the shared settings.
class TdxWizardControlPageHeader : public TdxWizardControlHeader {
  NV_CLASS(TdxWizardControlPageHeader, TdxWizardControlHeader)
 public:
  void Create(TPersistent* AOwner) override;
  // Title and description exist only on the page's header, so the header cell reads them directly
  // from the active page. Fonts, offset, glyph and background go through the assigned-value lookup
  // instead.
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

// The picture and visibility of the strip at the left of the page area. An active page's assigned
// values win; otherwise the control's are used as they stand, without a look at the control's own
// AssignedValues.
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
  // For the control's watermark the value alone decides, since wcevDefault is the starting value
  // and needs no storing. The page class replaces this test and the next one.
  virtual bool IsVisibilityStored() const { return FVisibility != wcevDefault; }
  virtual bool IsBackgroundImageStored() const { return true; }

 private:
  void BackgroundImageChangeHandler(TdxWizardControlCustomPersistent* Sender, TdxWizardControlChanges AChanges);
  TdxWizardControlWatermarkAssignedValues FAssignedValues;
  TdxWizardControlImage* FBackgroundImage = nullptr;
  TdxWizardControlElementVisibility FVisibility = wcevDefault;
  bool FResetting = false;
};

// A page's watermark, which differs from the control's only in how it decides what is stored: by
// the assigned set instead of by value.
class TdxWizardControlPageWatermark : public TdxWizardControlWatermark {
  NV_CLASS(TdxWizardControlPageWatermark, TdxWizardControlWatermark)
 public:
  static void Published(TPropertyTable& P);

 protected:
  // A page may assign wcevDefault on purpose to override a control set to wcevAlwaysHidden.
  // Comparing with wcevDefault would drop that choice from the stored form, so the assigned set is
  // asked.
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
  // Copies into the panel's own font and keeps the FFont pointer, so the caller still owns Value.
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

// A page: a child of the wizard control holding the controls of one step.
// The selector of a page being designed; the designer's mouse still reaches
// the page inside it.
class TdxWizardControlDesignSelectorHelper : public TdxControlsDesignSelectorHelper {
  NV_CLASS(TdxWizardControlDesignSelectorHelper, TdxControlsDesignSelectorHelper)
 public:
  bool IsHitTestTransparent(const TPoint&) override { return false; }
};

// Carries the per-page settings next to the child controls. The header and watermark cells read
// Header and Watermark of the active page only, so the settings of the other pages have no effect
// on the display until those pages become active.
class TdxWizardControlCustomPage : public TcxControl {
  NV_CLASS(TdxWizardControlCustomPage, TcxControl)
 public:
  void Create(TComponent* AOwner) override;
  void Destroy() override;
  void SetParent(TWinControl* AParent) override;

  TdxCustomWizardControl* WizardControl() const;
  void SetWizardControl(TdxCustomWizardControl* Value);
  Integer PageIndex() const;
  void SetPageIndex(Integer Value);
  bool PageVisible() const { return FPageVisible; }
  void SetPageVisible(bool Value);
  bool Active() const;
  void Activate();
  // Has the name and parameter that dxWizardControlForwardChanges and dxWizardControlForwardNotify
  // call on an owner. Renaming it or making it non-public would stop those templates from working
  // with a page.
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
  // The page never asks for scroll bars of its own, whatever the size of its contents.
  bool NeedsScrollBars() override { return false; }

 private:
  void UpdateDesignSelectorBounds();
  // Null outside design mode, so users of DesignSelector have to test it.
  TdxControlsDesignSelectorHelper* FDesignSelector = nullptr;
  TdxWizardControlPageHeader* FHeader = nullptr;
  TdxWizardControlOptionsSize* FOptionsSize = nullptr;
  // A flag separate from the control's inherited Visible property; a new page starts with it set.
  bool FPageVisible = true;
  TdxWizardControlPageWatermark* FWatermark = nullptr;
};

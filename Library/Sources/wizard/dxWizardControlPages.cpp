/*
 * Implements the wizard page and the option objects behind it: images, headers, watermarks and the
 * info panel. Setters skip equal values, store new ones and report through Changed what has to be
 * redone, such as the layout or only the content. Headers and watermarks also keep a set of
 * assigned values, which tells a value set on purpose from a default; it decides what is streamed,
 * and taking a value out of it resets that value. The page finds its wizard through its parent, so
 * joining and leaving a wizard both run through SetParent. The property tables for streaming stand
 * at the end.
 */
#include "dxWizardControlPages.h"

#include "dxWizardControlAnimation.h"
#include "dxWizardControlController.h"
#include "dxWizardControlStrs.h"
#include "dxWizardControlViewStyleAero.h"
#include "dxWizardControlViewStyleWizard97.h"

#include "cxGraphicsImages.h"
#include "cxGraphicsWin.h"
#include "dxCore.h"

#include <algorithm>
#include <cmath>

// TdxWizardControlCustomPage

void TdxWizardControlCustomPage::Create(TComponent* AOwner) {
  inherited::Create(AOwner);
  SetControlStyle(ControlStyle() + csAcceptsControls);
  // One handler serves the three option objects, so a change in any of them is forwarded through
  // the page.
  auto AHandler = dxWizardControlForwardChanges(this);
  FHeader = New<TdxWizardControlPageHeader>(this);
  FHeader->SetOnChange(AHandler);
  FOptionsSize = New<TdxWizardControlOptionsSize>(this);
  FOptionsSize->SetOnChange(AHandler);
  FWatermark = New<TdxWizardControlPageWatermark>(this);
  FWatermark->SetOnChange(AHandler);
  // The owner's state is asked as well, so a page made for an owner in design mode gets its
  // selector even when its own flag is not set yet.
  if (ComponentState().Contains(csDesigning) || (AOwner && AOwner->ComponentState().Contains(csDesigning))) {
    FDesignSelector = New<TdxWizardControlDesignSelectorHelper>(this);
    UpdateDesignSelectorBounds();
  }
  // Registration comes last, when the option objects exist, so code that reaches the page through
  // the registry finds it complete.
  RegisterWizardControlPage(this);
}

void TdxWizardControlCustomPage::Destroy() {
  UnregisterWizardControlPage(this);
  FreeAndNil(FDesignSelector);
  // Leaving the wizard calls its PageRemoving, which may still look at the page, so it has to
  // happen before the option objects are freed.
  SetWizardControl(nullptr);
  FreeAndNil(FOptionsSize);
  FreeAndNil(FWatermark);
  FreeAndNil(FHeader);
  inherited::Destroy();
}

// The minimum size wins over a smaller computed one: a computed width of 300 with a MinWidth of
// 400 gives 400. The call is qualified with TWinControl, so overrides in nearer classes are
// bypassed.
void TdxWizardControlCustomPage::CalculateAutoSize(Integer& NewWidth, Integer& NewHeight) {
  TWinControl::CanAutoSize(NewWidth, NewHeight);
  NewHeight = std::max(NewHeight, FOptionsSize->MinHeight());
  NewWidth = std::max(NewWidth, FOptionsSize->MinWidth());
}

// A page does not keep an alignment of its own: any other value is put back to alNone, and only an
// unaligned page passes the request on.
void TdxWizardControlCustomPage::RequestAlign() {
  if (Align() != alNone)
    SetAlign(alNone);
  else
    inherited::RequestAlign();
}

void TdxWizardControlCustomPage::AlignControls(TControl* AControl, TRect& Rect) {
  inherited::AlignControls(AControl, Rect);
  TdxCustomWizardControl* AWizard = WizardControl();
  // Only the active page may resize the wizard; a layout change on a hidden one must not alter its
  // size.
  if (AWizard && Active() && AWizard->AutoSize()) AWizard->AdjustSize();
}

void TdxWizardControlCustomPage::BoundsChanged() {
  inherited::BoundsChanged();
  UpdateDesignSelectorBounds();
}

// Keeps the selector in the bottom right corner, 15 wide and 8 from both edges. For a client area
// of 200 by 100 it spans 177 to 192 across and 77 to 92 down. It must run again on each resize, as
// BoundsChanged does, and does nothing outside design mode.
void TdxWizardControlCustomPage::UpdateDesignSelectorBounds() {
  if (!FDesignSelector) return;
  constexpr Integer ASize = 15;
  constexpr Integer AIndent = 8;
  const TRect R = ClientRect();
  FDesignSelector->SetSelectorBounds(
      TRect{R.Right - AIndent - ASize, R.Bottom - AIndent - ASize, R.Right - AIndent, R.Bottom - AIndent});
}

void TdxWizardControlCustomPage::DoPaint() {
  inherited::DoPaint();
  // The background comes from the painter of the wizard's current view. A page without a wizard,
  // or whose wizard has no view info, keeps just the inherited painting.
  if (TdxCustomWizardControl* AWizard = WizardControl())
    if (AWizard->ViewInfo()) AWizard->ViewInfo()->Painter()->DrawBackground(Canvas(), ClientBounds());
}

// The wizard is read from the parent each time and not stored, so the two cannot disagree. It is
// null for a page without a parent.
TdxCustomWizardControl* TdxWizardControlCustomPage::WizardControl() const {
  return dynamic_cast<TdxCustomWizardControl*>(Parent());
}

void TdxWizardControlCustomPage::SetWizardControl(TdxCustomWizardControl* Value) { SetParent(Value); }

void TdxWizardControlCustomPage::SetParent(TWinControl* AParent) {
  // The parent is checked before anything is changed, so a refused parent leaves the page where it
  // was. Null is allowed and detaches the page.
  if (AParent && !dynamic_cast<TdxCustomWizardControl*>(AParent))
    throw EdxWizardControlException(cxGetResourceString(sdxWizardControlErrorWrongParent));
  if (AParent == Parent()) return;
  // The old wizard is told while it is still the parent, and the new one only after the inherited
  // call has set it, because WizardControl() follows Parent(). Swapping these steps would notify
  // the wrong wizard.
  if (TdxCustomWizardControl* AOld = WizardControl()) AOld->PageRemoving(this);
  inherited::SetParent(AParent);
  if (TdxCustomWizardControl* ANew = WizardControl()) ANew->PageAdded(this);
}

// Gives -1 for a page without a wizard. The const_cast is needed only because IndexOfPage takes a
// non-const pointer.
Integer TdxWizardControlCustomPage::PageIndex() const {
  TdxCustomWizardControl* AControl = WizardControl();
  return AControl ? AControl->IndexOfPage(const_cast<TdxWizardControlCustomPage*>(this)) : -1;
}

void TdxWizardControlCustomPage::SetPageIndex(Integer Value) {
  TdxCustomWizardControl* AControl = WizardControl();
  if (!AControl) return;
  // Valid positions run from 0 to PageCount - 1. With 3 pages, a value of 3 throws and the message
  // is given 3 and 2. Without a wizard the value is ignored and no error is raised.
  if (Value < 0 || Value >= AControl->PageCount())
    throw EdxWizardControlException(
        Format(LoadResString(sdxWizardControlErrorWrongPageIndex), {Value, AControl->PageCount() - 1}));
  AControl->MovePage(this, Value);
}

void TdxWizardControlCustomPage::SetPageVisible(bool Value) {
  if (FPageVisible == Value) return;
  // The flag is stored before the wizard is called, so ValidateActivePage already sees the new
  // visibility. For a page that is not active a new layout is enough.
  FPageVisible = Value;
  if (TdxCustomWizardControl* AControl = WizardControl()) {
    if (Active())
      AControl->ValidateActivePage();
    else
      AControl->Changed({wccLayout});
  }
}

bool TdxWizardControlCustomPage::Active() const {
  TdxCustomWizardControl* AControl = WizardControl();
  return AControl && AControl->ActivePage() == this;
}

void TdxWizardControlCustomPage::Activate() {
  if (TdxCustomWizardControl* AControl = WizardControl()) AControl->SetActivePage(this);
}

// Changes on a page without a wizard are dropped, as there is nothing to lay out yet.
void TdxWizardControlCustomPage::Changed(TdxWizardControlChanges AChanges) {
  if (TdxCustomWizardControl* AControl = WizardControl()) AControl->Changed(AChanges);
}



// Image

void TdxWizardControlImage::Create(TPersistent* AOwner) {
  inherited::Create(AOwner);
  FImage = New<TdxSkinImage>(nullptr);
  // Changes made inside the skin image, its margins included, come out as layout changes of this
  // object.
  FImage->OnChange = dxWizardControlForwardNotify(this, {wccLayout});
}

void TdxWizardControlImage::Destroy() {
  FreeAndNil(FImage);
  inherited::Destroy();
}


void TdxWizardControlImage::Draw(TcxCanvas* ACanvas, const TRect& ARect) {
  if (!Empty()) FImage->Draw(ACanvas->Handle(), ARect);
}

// Clears the picture and sets the margins to zero. The update bracket groups these steps, and the
// skin image object itself is kept, so pointers to it stay valid.
void TdxWizardControlImage::Reset() {
  BeginUpdate();
  FImage->Clear();
  FImage->Margins()->SetMargin(TRect{});
  Changed({wccLayout});
  EndUpdate();
}

bool TdxWizardControlImage::Empty() const { return FImage->Empty(); }
Integer TdxWizardControlImage::Width() const { return FImage->Size().cx; }
Integer TdxWizardControlImage::Height() const { return FImage->Size().cy; }
TdxSmartImage* TdxWizardControlImage::Image() const { return FImage->Texture(); }

void TdxWizardControlImage::SetImage(TdxSmartImage* Value) {
  // The picture is copied into the existing texture, so the caller keeps its own object. FImage is
  // then told of the change by hand, since the write went through its texture.
  FImage->Texture()->Assign(Value);
  FImage->Changed();
}

void TdxWizardControlImage::SetStretch(TdxSkinStretchMode Value) {
  if (Value == FImage->Stretch()) return;
  FImage->SetStretch(Value);
  Changed({wccLayout});
}

void TdxWizardControlImage::DoAssign(TPersistent* Source) {
  inherited::DoAssign(Source);
  if (auto* S = dynamic_cast<TdxWizardControlImage*>(Source)) {
    SetImage(S->Image());
    SetMargins(S->Margins());
    Changed({wccLayout});
  }
}

// Header

void TdxWizardControlHeader::Create(TPersistent* AOwner) {
  inherited::Create(AOwner);
  FBackgroundImage = New<TdxWizardControlImage>(this);
  FBackgroundImage->SetOnChange(TdxWizardControlChangeEvent(this, &TdxWizardControlHeader::BackgroundImageChangeHandler));
  FDescriptionFont = New<TFont>();
  // The colour is set before OnChange is attached. The other way round, the handler would mark the
  // font as assigned on a header nobody has touched. The title font follows the same order.
  FDescriptionFont->SetColor(clDefault);
  FDescriptionFont->OnChange = TNotifyEvent(this, &TdxWizardControlHeader::DescriptionFontChangeHandler);
  FGlyph = New<TdxSmartImage>();
  FGlyph->OnChange = TNotifyEvent(this, &TdxWizardControlHeader::GlyphChangeHandler);
  FTitleFont = New<TFont>();
  FTitleFont->SetColor(clDefault);
  FTitleFont->OnChange = TNotifyEvent(this, &TdxWizardControlHeader::TitleFontChangeHandler);
}

void TdxWizardControlHeader::Destroy() {
  FreeAndNil(FTitleFont);
  FreeAndNil(FGlyph);
  FreeAndNil(FDescriptionFont);
  FreeAndNil(FBackgroundImage);
  inherited::Destroy();
}

// The common end of the header's setters and change handlers: it marks the value as assigned and
// asks for a new layout. During a reset the mark is withheld, since the handlers then fire for
// values that are being taken back.
void TdxWizardControlHeader::Assigned(TdxWizardControlHeaderAssignedValue V) {
  if (!FResetting) FAssignedValues += V;
  Changed({wccLayout});
}

void TdxWizardControlHeader::BackgroundImageChangeHandler(TdxWizardControlCustomPersistent*, TdxWizardControlChanges) {
  Assigned(wchvBackgroundImage);
}
void TdxWizardControlHeader::DescriptionFontChangeHandler(TObject*) { Assigned(wchvDescriptionFont); }
void TdxWizardControlHeader::GlyphChangeHandler(TObject*) { Assigned(wchvGlyph); }
void TdxWizardControlHeader::TitleFontChangeHandler(TObject*) { Assigned(wchvTitleFont); }

void TdxWizardControlHeader::SetDescriptionOffset(Integer Value) {
  // An equal value is skipped only if it is already marked. Setting 0 on an offset that was reset
  // to 0 still records it as a deliberate choice. The two visibility setters work the same way.
  if (Value == FDescriptionOffset && IsAssigned(wchvDescriptionOffset)) return;
  FDescriptionOffset = Value;
  Assigned(wchvDescriptionOffset);
}

void TdxWizardControlHeader::SetDescriptionVisibility(TdxWizardControlElementVisibility Value) {
  if (Value == FDescriptionVisibility && IsAssigned(wchvDescriptionVisibility)) return;
  FDescriptionVisibility = Value;
  Assigned(wchvDescriptionVisibility);
}

void TdxWizardControlHeader::SetGlyphVisibility(TdxWizardControlElementVisibility Value) {
  if (Value == FGlyphVisibility && IsAssigned(wchvGlyphVisibility)) return;
  FGlyphVisibility = Value;
  Assigned(wchvGlyphVisibility);
}

namespace {
// Assigning a fresh font restores the defaults but keeps the font object, so its OnChange and
// outside pointers remain valid. The temporary font is freed by TOwned on return.
void ResetFont(TFont* AFont) {
  TOwned<TFont> ADefault(New<TFont>());
  ADefault->SetColor(clDefault);
  AFont->Assign(ADefault.get());
}
}  // namespace

// Values that drop out of the set go back to their defaults; values that enter it are only marked.
// Going from glyph and title font to title font alone clears the glyph and leaves the title font
// as it is.
void TdxWizardControlHeader::SetAssignedValues(TdxWizardControlHeaderAssignedValues Value) {
  if (Value == FAssignedValues) return;
  BeginUpdate();
  // The resets below trigger the change handlers, which would mark the same values as assigned
  // again without this flag.
  FResetting = true;
  try {
    auto Leaves = [&](TdxWizardControlHeaderAssignedValue V) { return IsAssigned(V) && !Value.Contains(V); };
    if (Leaves(wchvBackgroundImage)) FBackgroundImage->Reset();
    if (Leaves(wchvGlyph)) FGlyph->Clear();
    if (Leaves(wchvTitleFont)) ResetFont(FTitleFont);
    if (Leaves(wchvDescriptionFont)) ResetFont(FDescriptionFont);
    if (Leaves(wchvDescriptionOffset)) FDescriptionOffset = 0;
    if (Leaves(wchvDescriptionVisibility)) FDescriptionVisibility = wcevDefault;
    if (Leaves(wchvGlyphVisibility)) FGlyphVisibility = wcevDefault;
    // Must follow the resets, because Leaves compares against the old set.
    FAssignedValues = Value;
    Changed({wccLayout});
  } catch (...) {
    // The flag and the update bracket are undone before rethrowing; otherwise later changes would
    // never be marked and the update would stay open.
    FResetting = false;
    EndUpdate();
    throw;
  }
  FResetting = false;
  EndUpdate();
}

// Only fonts set on purpose are scaled here; an unassigned one is left alone. A height of -16
// scaled by 144/96 becomes -24. A zero divisor is ignored.
void TdxWizardControlHeader::ChangeScale(Integer M, Integer D) {
  if (D == 0) return;
  if (IsAssigned(wchvDescriptionFont)) FDescriptionFont->SetHeight(MulDiv(FDescriptionFont->Height(), M, D));
  if (IsAssigned(wchvTitleFont)) FTitleFont->SetHeight(MulDiv(FTitleFont->Height(), M, D));
}

void TdxWizardControlHeader::DoAssign(TPersistent* Source) {
  inherited::DoAssign(Source);
  if (auto* S = dynamic_cast<TdxWizardControlHeader*>(Source)) {
    SetBackgroundImage(S->BackgroundImage());
    SetDescriptionFont(S->DescriptionFont());
    SetDescriptionVisibility(S->DescriptionVisibility());
    SetDescriptionOffset(S->DescriptionOffset());
    SetTitleFont(S->TitleFont());
    SetGlyph(S->Glyph());
    SetGlyphVisibility(S->GlyphVisibility());
    // Must stay last. The setters above mark what they copy, even values the source never
    // assigned. This call takes those marks off and resets the values, so the copy ends with the
    // source's set.
    SetAssignedValues(S->AssignedValues());
  }
}

// A new page starts with the default texts from the resources. The stored tests below compare with
// the same strings, so untouched texts are not streamed.
void TdxWizardControlPageHeader::Create(TPersistent* AOwner) {
  inherited::Create(AOwner);
  FTitle = cxGetResourceString(sdxWizardControlPageDefaultTitle);
  FDescription = cxGetResourceString(sdxWizardControlPageDefaultDescription);
}

void TdxWizardControlPageHeader::SetDescription(const String& Value) {
  if (Value == FDescription) return;
  FDescription = Value;
  Changed({wccLayout});
}

void TdxWizardControlPageHeader::SetTitle(const String& Value) {
  if (Value == FTitle) return;
  FTitle = Value;
  Changed({wccLayout});
}

bool TdxWizardControlPageHeader::IsDescriptionStored() const {
  return FDescription != cxGetResourceString(sdxWizardControlPageDefaultDescription);
}

bool TdxWizardControlPageHeader::IsTitleStored() const {
  return FTitle != cxGetResourceString(sdxWizardControlPageDefaultTitle);
}

// Adds hand-written streaming under the published names. The last argument limits it to a text
// that differs from the default and is empty; other changed texts are left to the published
// properties.
void TdxWizardControlPageHeader::DefineProperties(TFiler* Filer) {
  inherited::DefineProperties(Filer);
  // An empty string is no published value, yet an emptied text must survive.
  Filer->DefineProperty(
      u"Title", [this](TReader* R) { SetTitle(R->ReadString()); }, [this](TWriter* W) { W->WriteString(FTitle); },
      IsTitleStored() && FTitle.empty());
  Filer->DefineProperty(
      u"Description", [this](TReader* R) { SetDescription(R->ReadString()); },
      [this](TWriter* W) { W->WriteString(FDescription); }, IsDescriptionStored() && FDescription.empty());
}

void TdxWizardControlPageHeader::DoAssign(TPersistent* Source) {
  inherited::DoAssign(Source);
  if (auto* S = dynamic_cast<TdxWizardControlPageHeader*>(Source)) {
    SetAssignedValues(S->AssignedValues());
    SetDescription(S->Description());
    SetTitle(S->Title());
  }
}

// Watermark

void TdxWizardControlWatermark::Create(TPersistent* AOwner) {
  inherited::Create(AOwner);
  FBackgroundImage = New<TdxWizardControlImage>(this);
  FBackgroundImage->SetOnChange(
      TdxWizardControlChangeEvent(this, &TdxWizardControlWatermark::BackgroundImageChangeHandler));
}

void TdxWizardControlWatermark::Destroy() {
  FreeAndNil(FBackgroundImage);
  inherited::Destroy();
}

void TdxWizardControlWatermark::BackgroundImageChangeHandler(TdxWizardControlCustomPersistent*,
                                                             TdxWizardControlChanges AChanges) {
  BeginUpdate();
  // As in the header, a change caused by a reset is not counted as an assignment.
  if (!FResetting) FAssignedValues += wcwavBackgroundImage;
  Changed(AChanges);
  EndUpdate();
}

// The value is marked as assigned even when it equals the current one; only a real change is
// reported.
void TdxWizardControlWatermark::SetVisibility(TdxWizardControlElementVisibility Value) {
  BeginUpdate();
  FAssignedValues += wcwavVisibility;
  if (Value != FVisibility) {
    FVisibility = Value;
    Changed({wccLayout});
  }
  EndUpdate();
}

void TdxWizardControlWatermark::SetAssignedValues(TdxWizardControlWatermarkAssignedValues Value) {
  if (Value == FAssignedValues) return;
  BeginUpdate();
  FResetting = true;
  if (FAssignedValues.Contains(wcwavBackgroundImage) && !Value.Contains(wcwavBackgroundImage))
    FBackgroundImage->Reset();
  // The field is written directly because SetVisibility would put the value back among the
  // assigned ones.
  if (FAssignedValues.Contains(wcwavVisibility) && !Value.Contains(wcwavVisibility)) FVisibility = wcevDefault;
  FResetting = false;
  // The new set replaces the old one only after both tests above have read it, which also discards
  // marks added meanwhile.
  FAssignedValues = Value;
  Changed({wccLayout});
  EndUpdate();
}

void TdxWizardControlWatermark::DoAssign(TPersistent* Source) {
  inherited::DoAssign(Source);
  if (auto* S = dynamic_cast<TdxWizardControlWatermark*>(Source)) {
    SetBackgroundImage(S->BackgroundImage());
    SetVisibility(S->Visibility());
    // Runs last for the same reason as in the header: the setters above have marked both values,
    // and this restores the source's set.
    SetAssignedValues(S->AssignedValues());
  }
}

// Info panel

void TdxWizardControlInfoPanel::Create(TPersistent* AOwner) {
  inherited::Create(AOwner);
  FFont = New<TFont>();
  // Done before OnChange is attached, so FFontChanged stays false for a new panel.
  FFont->SetColor(clDefault);
  FFont->OnChange = TNotifyEvent(this, &TdxWizardControlInfoPanel::FontChangeHandler);
}

void TdxWizardControlInfoPanel::Destroy() {
  FreeAndNil(FFont);
  inherited::Destroy();
}

// The first change of the font sets the flag for good. From then on the font is scaled, copied by
// DoAssign and streamed.
void TdxWizardControlInfoPanel::FontChangeHandler(TObject*) {
  FFontChanged = true;
  Changed({wccLayout});
}

void TdxWizardControlInfoPanel::ChangeScale(Integer M, Integer D) {
  if (FFontChanged && D != 0) FFont->SetHeight(MulDiv(FFont->Height(), M, D));
}

void TdxWizardControlInfoPanel::SetCaption(const String& Value) {
  if (Value == FCaption) return;
  FCaption = Value;
  Changed({wccLayout});
}

void TdxWizardControlInfoPanel::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  Changed({wccContent});
}

void TdxWizardControlInfoPanel::SetHyperlink(const String& Value) {
  if (Value == FHyperlink) return;
  FHyperlink = Value;
  Changed({wccLayout});
}

void TdxWizardControlInfoPanel::SetHyperlinkColor(TColor Value) {
  if (Value == FHyperlinkColor) return;
  FHyperlinkColor = Value;
  Changed({wccContent});
}

// The one property of the panel that reports wccStruct. Caption, font and hyperlink report
// wccLayout, while the enabled state and link colour report only wccContent.
void TdxWizardControlInfoPanel::SetVisible(bool Value) {
  if (Value == FVisible) return;
  FVisible = Value;
  Changed({wccStruct});
}

void TdxWizardControlInfoPanel::DoAssign(TPersistent* Source) {
  inherited::DoAssign(Source);
  if (auto* S = dynamic_cast<TdxWizardControlInfoPanel*>(Source)) {
    SetCaption(S->Caption());
    SetEnabled(S->Enabled());
    // An untouched source font is not copied, since assigning it would mark this panel's font as
    // changed.
    if (S->FontChanged()) SetFont(S->Font());
    SetHyperlink(S->Hyperlink());
    SetHyperlinkColor(S->HyperlinkColor());
    SetVisible(S->Visible());
  }
}


void TdxWizardControlImage::Published(TPropertyTable& P) {
  P.Property(u"Image", &TdxWizardControlImage::Image, &TdxWizardControlImage::SetImage);
  P.Property(u"Margins", &TdxWizardControlImage::Margins, &TdxWizardControlImage::SetMargins);
  // The declared default is what streaming compares with, so it has to match the value a new image
  // starts with.
  P.Property(u"Stretch", &TdxWizardControlImage::Stretch, &TdxWizardControlImage::SetStretch).SetDefault(smStretch);
}

void TdxWizardControlHeader::Published(TPropertyTable& P) {
  using H = TdxWizardControlHeader;
  // Builds the stored test for one value. V is captured by copy because the inner lambda is kept
  // in the property table after this function has returned.
  auto AssignedStored = [](TdxWizardControlHeaderAssignedValue V) {
    return [V](TObject* O) { return static_cast<H*>(O)->AssignedValues().Contains(V); };
  };
  // The set is streamed as a property of its own, with 0, the empty set, as its default.
  P.Property(u"AssignedValues", &H::AssignedValues, &H::SetAssignedValues).SetDefault(0);
  P.Property(u"BackgroundImage", &H::BackgroundImage, &H::SetBackgroundImage).IsStored =
      AssignedStored(wchvBackgroundImage);
  P.Property(u"DescriptionFont", &H::DescriptionFont, &H::SetDescriptionFont).IsStored =
      AssignedStored(wchvDescriptionFont);
  // NoDefault leaves the decision to the stored test alone, so an offset assigned as 0 is written
  // too. The visibilities are declared likewise.
  P.Property(u"DescriptionOffset", &H::DescriptionOffset, &H::SetDescriptionOffset).NoDefault().IsStored =
      AssignedStored(wchvDescriptionOffset);
  P.Property(u"DescriptionVisibility", &H::DescriptionVisibility, &H::SetDescriptionVisibility).NoDefault().IsStored =
      AssignedStored(wchvDescriptionVisibility);
  P.Property(u"Glyph", &H::Glyph, &H::SetGlyph).IsStored = AssignedStored(wchvGlyph);
  P.Property(u"GlyphVisibility", &H::GlyphVisibility, &H::SetGlyphVisibility).NoDefault().IsStored =
      AssignedStored(wchvGlyphVisibility);
  P.Property(u"TitleFont", &H::TitleFont, &H::SetTitleFont).IsStored = AssignedStored(wchvTitleFont);
}

void TdxWizardControlPageHeader::Published(TPropertyTable& P) {
  P.Property(u"Description", &TdxWizardControlPageHeader::Description, &TdxWizardControlPageHeader::SetDescription)
      .Stored(&TdxWizardControlPageHeader::IsDescriptionStored);
  P.Property(u"Title", &TdxWizardControlPageHeader::Title, &TdxWizardControlPageHeader::SetTitle)
      .Stored(&TdxWizardControlPageHeader::IsTitleStored);
}

void TdxWizardControlWatermark::Published(TPropertyTable& P) {
  using W = TdxWizardControlWatermark;
  P.Property(u"BackgroundImage", &W::BackgroundImage, &W::SetBackgroundImage).IsStored = [](TObject* O) {
    return static_cast<W*>(O)->IsBackgroundImageStored();
  };
  // Here too the default is switched off, so a visibility set on purpose is written whatever its
  // value.
  P.Property(u"Visibility", &W::Visibility, &W::SetVisibility).NoDefault().IsStored = [](TObject* O) {
    return static_cast<W*>(O)->IsVisibilityStored();
  };
}

// The assigned set is published for page watermarks only; the base watermark's table does not list
// it.
void TdxWizardControlPageWatermark::Published(TPropertyTable& P) {
  P.Property(u"AssignedValues", &TdxWizardControlPageWatermark::AssignedValues,
             &TdxWizardControlPageWatermark::SetAssignedValues)
      .SetDefault(0);
}

void TdxWizardControlInfoPanel::Published(TPropertyTable& P) {
  using I = TdxWizardControlInfoPanel;
  P.Property(u"Caption", &I::Caption, &I::SetCaption);
  P.Property(u"Enabled", &I::Enabled, &I::SetEnabled).SetDefault(1);
  // The font is written only once it has been changed, so an untouched panel streams none.
  P.Property(u"Font", &I::Font, &I::SetFont).Stored(&I::FontChanged);
  P.Property(u"Hyperlink", &I::Hyperlink, &I::SetHyperlink);
  P.Property(u"HyperlinkColor", &I::HyperlinkColor, &I::SetHyperlinkColor).SetIdents(ColorIdents()).SetDefault(clDefault);
  P.Property(u"Visible", &I::Visible, &I::SetVisible).SetDefault(1);
}

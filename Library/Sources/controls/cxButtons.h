// The library's push button: an owner-drawn window of the system's button
// class painted through the look-and-feel painter. Five kinds (standard,
// drop-down, split, command link, Office drop-down), speed-button groups,
// a drop-down menu, state colours, glyphs shared between buttons of one size
// and hot-state fading.
#pragma once

#include "ActnList.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "cxButtonLayout.h"
#include "cxControls.h"
#include "cxLookAndFeels.h"
#include "dxFading.h"

// Declared ahead because the event types and the persistent base class below use pointers to these
// classes before either is defined.
class TcxCustomButton;
class TcxButtonViewInfo;

// Both numbers lie in the range from 0x8000 to 0xBFFF that Windows leaves to applications, so they
// cannot clash with system messages. They must also stay distinct from each other.
inline constexpr Cardinal DXM_DROPDOWNPOPUPMENU = 0x8098;
inline constexpr Cardinal DXM_CLOSEUPPOPUPMENU = 0x8099;

// The flags live in a set because several can hold at once: a button may be down, hot and showing
// its menu together. Down() reads bisDown from this set, so the checked state has no separate
// field.
NV_ENUM(TcxButtonInternalState, bisDown, bisHot, bisPressed, bisMenuButtonPressed, bisMenuVisible, bisAccelExecute)
using TcxButtonInternalStates = TSet<TcxButtonInternalState>;

using TcxButtonCustomDrawEvent =
    TEvent<void(TObject* Sender, TcxCanvas* ACanvas, TcxButtonViewInfo* AViewInfo, bool& AHandled)>;
using TcxButtonDropDownMenuPopupEvent = TEvent<void(TObject* Sender, TPopupMenu*& APopupMenu, bool& AHandled)>;
using TcxButtonDropDownMenuPopupExEvent = TEvent<void(TObject* Sender, TComponent*& APopupMenu, bool& AHandled)>;
using TcxButtonGetDrawParamsEvent =
    TEvent<void(TcxCustomButton* Sender, TcxButtonState AState, TColor& AColor, TFont* AFont)>;

// The painter a button draws with: never the Office 2003 one.
TcxCustomLookAndFeelPainter* GetButtonPainter(TcxLookAndFeel* ALookAndFeel);

// Base of the objects a button owns.
class TcxButtonCustomPersistent : public TPersistent {
  NV_CLASS(TcxButtonCustomPersistent, TPersistent)
 public:
  virtual void Create(TcxCustomButton* AOwner);
  TcxCustomButton* Button() const { return FButton; }

 protected:
  TPersistent* GetOwner() override;
  // Points back to the owning button; it is null until Create has run, so nothing that goes
  // through the button may be used earlier.
  TcxCustomButton* FButton = nullptr;
};

// Keeps two things side by side: an array with a colour for each index, and a set saying which of
// those were assigned. The set is needed because a colour value alone does not tell whether it was
// chosen or is just the initial one.
class TcxButtonColors : public TcxButtonCustomPersistent {
  NV_CLASS(TcxButtonColors, TcxButtonCustomPersistent)
 public:
  void Create(TcxCustomButton* AOwner) override;
  void Assign(TPersistent* Source) override;
  // Returns the array slot whether or not it was assigned; ask IsColorStored with the same index
  // to tell the two cases apart.
  TColor GetColor(TcxButtonAssignedColor AIndex) const { return FColors[AIndex]; }
  void SetColor(TcxButtonAssignedColor AIndex, TColor AValue);
  bool IsColorStored(TcxButtonAssignedColor AIndex) const { return FAssignedColors.Contains(AIndex); }
  TcxButtonAssignedColors AssignedColors() const { return FAssignedColors; }
  void SetAssignedColors(TcxButtonAssignedColors AValue);
  // One button state leads to two possible slots, and AIsText picks between the text colour and
  // the face colour.
  TcxButtonAssignedColor ButtonStateToButtonAssignedColor(TcxButtonState AState, bool AIsText) const {
    return cxButtonStateToAssignedColor(AState, AIsText);
  }
  TColor GetColorByState(TcxButtonState AState) const;
  TColor GetTextColorByState(TcxButtonState AState) const;
  static void Published(TPropertyTable& P);

 private:
  // While this set is empty, the button's IsColorsStored returns false.
  TcxButtonAssignedColors FAssignedColors;
  TcxButtonColorArray FColors;
};

// Holds the settings that turn a push button into a toggle or a group member. The down state
// itself is not stored here: the button keeps it as bisDown in its internal state.
class TcxSpeedButtonOptions : public TcxButtonCustomPersistent {
  NV_CLASS(TcxSpeedButtonOptions, TcxButtonCustomPersistent)
 public:
  void Assign(TPersistent* Source) override;
  // Updates nest by counting. Two calls followed by one CancelUpdate leave the count at 1, and
  // Locked() still returns true.
  void BeginUpdate() { ++FLockCount; }
  // Needs a matching BeginUpdate. Locked() tests for any value but zero, so an unmatched call
  // would take the count from 0 to -1 and also read as locked.
  void CancelUpdate() { --FLockCount; }
  void EndUpdate();
  bool GetActive() const;
  // Both conditions must hold: the button cannot take focus, and it is flat or transparent.
  // Setting Flat on a button that can still be focused leaves the result false.
  bool NeedDrawParts() const { return !FCanBeFocused && (FTransparent || FFlat); }
  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool AValue);
  bool CanBeFocused() const { return FCanBeFocused; }
  void SetCanBeFocused(bool AValue);
  Integer GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(Integer AValue);
  bool Down() const;
  void SetDown(bool AValue);
  bool Flat() const { return FFlat; }
  void SetFlat(bool AValue);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool AValue);
  bool Locked() const { return FLockCount != 0; }
  void InternalSetDown(bool AValue);
  void UpdateGroup();
  void UpdateGroupValues(Integer AGroupIndex, TcxSpeedButtonOptions* ASenderOptions);
  static void Published(TPropertyTable& P);

 private:
  bool AllowCheck(bool AValue) const;
  bool IsGroupIndexStored() const;
  bool IsDownStored() const;
  bool FAllowAllUp = false;
  // Starts true, so NeedDrawParts is false for a new object whatever Flat and Transparent are set
  // to.
  bool FCanBeFocused = true;
  Integer FGroupIndex = 0;
  bool FFlat = false;
  Integer FLockCount = 0;
  bool FTransparent = false;
};

// Stores the image list, index and placement settings behind the button's image properties.
// TcxButtonGlyph has image list and index fields of its own, so the two sets have to be kept in
// agreement.
class TcxButtonImageOptions : public TcxButtonCustomPersistent {
  NV_CLASS(TcxButtonImageOptions, TcxButtonCustomPersistent)
 public:
  void Assign(TPersistent* Source) override;
  virtual void Changed();
  // FImages is a plain pointer to a component that can be freed independently, so it must be
  // dropped when that component goes, or it would dangle.
  virtual void FreeNotification(TComponent* AComponent);
  // This class has no field for the bitmap or for the glyph count; TcxButtonGlyph is the class
  // that holds both.
  TBitmap* Glyph() const;
  void SetGlyph(TBitmap* AValue);
  Integer ImageIndex() const { return FImageIndex; }
  void SetImageIndex(Integer AValue);
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* AValue);
  TButtonLayout Layout() const { return FLayout; }
  void SetLayout(TButtonLayout AValue);
  Integer Margin() const { return FMargin; }
  void SetMargin(Integer AValue);
  Integer NumGlyphs() const;
  void SetNumGlyphs(Integer AValue);
  Integer Spacing() const { return FSpacing; }
  void SetSpacing(Integer AValue);
  static void Published(TPropertyTable& P);

 private:
  bool IsImageIndexStored() const;
  // Image list positions start at 0, so -1 stands for no image.
  Integer FImageIndex = -1;
  TCustomImageList* FImages = nullptr;
  TButtonLayout FLayout = blGlyphLeft;
  Integer FMargin = -1;
  Integer FSpacing = 4;
};

// An image list of one image size whose slots are reused after a delete.
class TcxGlyphList : public TcxImageList {
  NV_CLASS(TcxGlyphList, TcxImageList)
 public:
  Integer AllocateIndex(TBitmap* AImage);
  Integer Add(TBitmap* AImage, TBitmap* AMask);
  Integer AddMasked(TBitmap* AImage, TColor AMaskColor);
  // Gives the slot back without closing the gap. Other glyphs remember their positions in this
  // list, and shifting images would make them draw the wrong picture: with slots 0, 1 and 2 in
  // use, freeing slot 1 must leave the third image at 2.
  void Delete(Integer AIndex);
  // Counts occupied slots, which can be fewer than the images physically in the list. With three
  // images and one slot freed, this gives 2.
  Integer UsedCount() const { return FCount; }

 private:
  // One flag per slot tells an occupied position from one that can be handed out again; FCount has
  // to change together with these flags.
  std::vector<bool> FUsed;
  Integer FCount = 0;
};

// The glyph lists of every button, one per image size.
class TcxGlyphCache : public TObject {
  NV_CLASS(TcxGlyphCache, TObject)
 public:
  void Destroy() override;
  // Width and height together are the key, so a 16 by 16 glyph and a 16 by 24 glyph use different
  // lists.
  TcxGlyphList* GetList(Integer AWidth, Integer AHeight);
  // The counterpart of GetList. A list may still hold images of other buttons, so a user hands it
  // back here and does not delete it.
  void ReturnList(TcxGlyphList* AList);
  bool Empty() const { return FGlyphLists.empty(); }
  Integer Count() const { return Integer(FGlyphLists.size()); }

 private:
  // The vector holds plain pointers, so clearing it frees no list; each one has to be deleted
  // explicitly.
  std::vector<TcxGlyphList*> FGlyphLists;
};

// The shared cache; nil while no glyph exists.
TcxGlyphCache* cxButtonGlyphCache();

// Turns a picture source, either its own bitmap or an entry of an image list, into ready images
// for the button states. The images sit in a glyph list shared with other buttons, and this object
// remembers their positions there.
class TcxButtonGlyph : public TcxButtonCustomPersistent {
  NV_CLASS(TcxButtonGlyph, TcxButtonCustomPersistent)
 public:
  void Create(TcxCustomButton* AOwner) override;
  void Destroy() override;
  virtual void FreeNotification(TComponent* AComponent);
  TBitmap* Glyph() const { return FGlyph; }
  void SetGlyph(TBitmap* AValue);
  Integer ImageIndex() const { return FImageIndex; }
  void SetImageIndex(Integer AValue);
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* AValue);
  Integer NumGlyphs() const { return FNumGlyphs; }
  void SetNumGlyphs(Integer AValue);
  TcxGlyphList* GlyphList() const { return FGlyphList; }
  // Images already made come from the old source, so the remembered positions become stale as soon
  // as the bitmap, image list, index or glyph count changes.
  void Invalidate();
  bool IsImageAssigned();
  TSize GetImageSize();
  TColor GetTransparentColor();
  Integer CreateButtonGlyph(TcxButtonState AState);
  void DrawButtonGlyph(TCanvas* ACanvas, const TPoint& AGlyphPos, TcxButtonState AState);
  TNotifyEvent OnChange;

 private:
  void GlyphChanged(TObject* ASender);
  void ImageListChange(TObject* ASender);
  // Takes the VCL's TButtonState, which has four values, while callers of CreateButtonGlyph pass
  // the richer TcxButtonState. A state such as hot therefore has to be mapped to one of the four
  // first.
  void InternalCreateButtonGlyph(TButtonState AState, const TSize& ASize, TBitmap* AImage, TBitmap* AMask);
  TcxGlyphList* GetGlyphList(Integer AWidth, Integer AHeight);
  TBitmap* FGlyph = nullptr;
  // Borrowed from the shared cache, not owned: other buttons with the same image size may be using
  // it.
  TcxGlyphList* FGlyphList = nullptr;
  // Registers this object with the image list, so edits to the list's contents are noticed even
  // when the Images property itself does not change.
  TChangeLink* FImageChangeLink = nullptr;
  Integer FImageIndex = -1;
  TCustomImageList* FImages = nullptr;
  // One position in FGlyphList for each of the four VCL button states; -1 means no image has been
  // made for that state yet.
  std::array<Integer, 4> FIndexs{-1, -1, -1, -1};
  // The bitmap may be a horizontal strip with one picture per state. By that convention a strip 64
  // wide and 16 high with a count of 4 gives pictures 16 by 16; a count of 1 treats the whole
  // bitmap as one picture.
  Integer FNumGlyphs = 1;
};

// Has no fields of its own, so everything it draws follows from its arguments and the owning
// button. The drawing and measuring steps are virtual, letting a descendant replace one and keep
// the rest.
class TcxButtonPainter : public TcxButtonCustomPersistent {
  NV_CLASS(TcxButtonPainter, TcxButtonCustomPersistent)
 public:
  virtual void DrawButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState, TColor AColor,
                          TcxButtonPart APart);
  virtual void DrawDropDownArrow(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState);
  virtual void DrawFocusRect(TcxCanvas* ACanvas, const TRect& R);
  virtual void DrawParentBackground(TcxCanvas* ACanvas, const TRect& R);
  virtual Integer GetDropDownArrowSize();
  virtual Integer GetDropDownButtonSize();
  // The two DrawText overloads differ in the state argument. A descendant that overrides just one
  // hides the other by C++ name lookup, unless it brings the base name in with a using
  // declaration.
  virtual void DrawText(TcxCanvas* ACanvas, const String& AText, const TRect& R, Cardinal AFlags);
  virtual void DrawText(TcxCanvas* ACanvas, const String& AText, const TRect& R, TcxButtonState AState,
                        Cardinal AFlags);
  virtual TColor GetDescriptionTextColor(TcxButtonState AState, TColor ADefaultColor);
  virtual TPoint GetPressedTextShift();
  virtual TColor GetTextColor(TcxButtonState AState, TColor ADefaultColor);
  virtual void DrawCommandLinkButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState, TColor AColor);
  virtual TSize GetCommandLinkGlyphSize();
  virtual TRect GetCommandLinkMargins();
  // R is passed by value, unlike in DrawButton, so an implementation can shrink or shift it
  // without disturbing the caller's rectangle.
  virtual void DrawSpeedButton(TcxCanvas* ACanvas, TRect R, TcxButtonState AState, TColor AColor,
                               TcxButtonPart APart);
  TcxLookAndFeelStyle GetLookAndFeelStyle();
  TcxCustomLookAndFeelPainter* LookAndFeelPainter();
  Cardinal GetBiDiFlags();
};

// Splits painting into measuring and drawing. The rectangles start empty and are worked out for
// the bounds given to Calculate, so that call has to come before Draw, and again after anything
// that affects size or placement.
class TcxButtonViewInfo : public TcxButtonCustomPersistent {
  NV_CLASS(TcxButtonViewInfo, TcxButtonCustomPersistent)
 public:
  void Create(TcxCustomButton* AOwner) override;
  void Destroy() override;
  virtual void CalculateButtonParts();
  virtual void CalculateContentLayout();
  virtual bool CanDrawCaption();
  virtual bool CanDrawGlyph();
  // The calculator that places the content for a button kind.
  virtual std::unique_ptr<TcxButtonCustomLayoutCalculator> CreateLayoutCalculator(TcxButtonKind AKind,
                                                                                 TcxButtonLayoutData& AData);
  virtual TcxButtonPainter* CreatePainter();
  // The layout comes in by reference so that it can be replaced by one that suits the button.
  virtual void CheckLayout(TButtonLayout& ALayout);
  virtual void DrawContent(TcxCanvas* ACanvas);
  virtual void InitializeFont();
  virtual Cardinal GetCaptionDrawTextFlags();
  virtual TRect GetContentRect(TcxButtonState AState);
  virtual Cardinal GetDescriptionDrawTextFlags();
  virtual bool GetIsDrawDropDownArrow();
  virtual bool GetIsDrawFocusRect();
  virtual void Calculate(const TRect& ABounds);
  virtual void Draw(TcxCanvas* ACanvas);
  virtual void DrawBackground(TcxCanvas* ACanvas);
  // The drop-down part needs its own state because a split button can have its arrow pressed while
  // the main part is not; bisMenuButtonPressed and bisPressed are separate flags for that reason.
  TcxButtonState GetDropDownButtonState();
  bool GetHasDropDownButton();
  bool GetIsDrawOnGlass();

  TColor Color() const { return FColor; }
  TFont* Font() const { return FFont; }
  TFont* DescriptionFont() const { return FDescriptionFont; }
  TButtonLayout Layout() const { return FLayout; }
  TcxButtonPainter* Painter() const { return FPainter; }
  const TRect& Bounds() const { return FBounds; }
  const TRect& ButtonRect() const { return FButtonRect; }
  const TRect& CaptionRect() const { return FCaptionRect; }
  const TRect& DescriptionRect() const { return FDescriptionRect; }
  const TRect& DropDownArrowRect() const { return FDropDownArrowRect; }
  const TRect& DropDownButtonRect() const { return FDropDownButtonRect; }
  const TPoint& GlyphPos() const { return FGlyphPos; }
  TcxButtonState State() const { return FState; }
  // Stores the value and nothing more: it neither recalculates the rectangles nor repaints, so the
  // caller must do so when needed.
  void SetState(TcxButtonState AValue) { FState = AValue; }

 private:
  TColor FColor = clDefault;
  TFont* FDescriptionFont = nullptr;
  TFont* FFont = nullptr;
  // Separate from the layout in the image options, so an adjustment for drawing need not alter the
  // property the user set.
  TButtonLayout FLayout = blGlyphLeft;
  TcxButtonPainter* FPainter = nullptr;
  TRect FBounds{}, FButtonRect{}, FCaptionRect{}, FDescriptionRect{}, FDropDownArrowRect{}, FDropDownButtonRect{};
  TPoint FGlyphPos{};
  TcxButtonState FState = cxbsNormal;
};

// Carries changes of a linked action over to the button. The overrides matter because this button
// keeps its down state, group index and image index in its own option objects.
class TcxButtonActionLink : public TButtonActionLink {
  NV_CLASS(TcxButtonActionLink, TButtonActionLink)
 public:
  void Destroy() override;
  void SetChecked(bool AValue) override;
  void SetGroupIndex(Integer AValue) override;
  void SetImageIndex(Integer AValue) override;
  // Tells whether the button's image index still follows the action. Once it has been set to
  // something else, the link must stop overwriting it.
  bool IsImageIndexLinked() const override;

 private:
  TcxCustomButton* Button() const;
};

class TcxCustomButton : public TCustomButton, public IdxFadingObject, public IdxSkinSupport,
                        public IcxMouseTrackingCaller, public IcxLookAndFeelContainer {
  NV_CLASS(TcxCustomButton, TCustomButton)
  NV_MESSAGES(TcxCustomButton)
 public:
  // Setup runs in a virtual method, not a C++ constructor, so virtual factories called from it
  // reach a descendant's versions; from a constructor they would resolve to this class.
  void Create(TComponent* AOwner) override;
  void Destroy() override;
  void Click() override;
  // Owner drawing and the system's default push button are alternative values of the same style
  // bits, so a window cannot have both. The default look therefore has to be remembered by the
  // control and painted by it.
  void SetButtonStyle(bool ADefault) override;
  bool CanFocus() override;
  bool UpdateAction(TBasicAction* Action) override;
  // The glyph bitmap's palette.
  HPALETTE GetPalette();

  TcxButtonState GetButtonState();
  // Replaces the whole set. Passing only bisHot to a button that is down also clears bisDown, so
  // use IncludeInternalState or ExcludeInternalState to change single flags.
  void SetInternalState(TcxButtonInternalStates AValue);
  TcxButtonInternalStates InternalState() const { return FInternalState; }
  bool GetCanBeFocused();
  Integer GetGroupIndex();
  bool GetAllowAllUp();
  bool GetSpeedButtonMode();
  bool IsDesigning() const { return FComponentState.Contains(csDesigning); }
  bool CanHotTrack();
  TRect GetMenuButtonBounds();
  void DoDropDownMenu();
  void UpdateImageInfo();
  TSize GetOptimalSize();
  void Draw(HDC ADC);
  bool DoCustomDraw(TcxCanvas* ACanvas, TcxButtonViewInfo* AViewInfo);
  // The two results come back differently: the colour through the reference, the font by being
  // modified in place. Pass a font that may be changed.
  virtual void DoGetDrawParams(TcxButtonState AState, TColor& AColor, TFont* AFont);
  void LookAndFeelChanged(TcxLookAndFeel* Sender, TcxLookAndFeelValues AChangedValues);
  TcxCustomLookAndFeelPainter* GetPainter() { return GetButtonPainter(FLookAndFeel); }
  void CheckStartFading(TcxButtonState AOld, TcxButtonState ANew);
  bool IsFocused() const { return FIsFocused; }
  bool IsDropDownMenuClosing() const { return FIsDropDownMenuClosing; }
  bool IsColorsStored() const { return !FColors->AssignedColors().Empty(); }

  // IdxFadingObject
  bool CanFade() override;
  // A fade step only requests a repaint, so animation frames go through the same paint path as
  // everything else.
  void DrawFadeImage() override { Invalidate(); }
  void GetFadingImages(TcxBitmap*& AFadeOutImage, TcxBitmap*& AFadeInImage) override;
  // IcxMouseTrackingCaller
  void MouseLeave() override;

  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool AValue);
  TcxButtonColors* Colors() const { return FColors; }
  // Copies the values into the button's own object and does not keep AValue, which stays with the
  // caller. The setters for look and feel, image options and speed-button options work the same
  // way.
  void SetColors(TcxButtonColors* AValue) { FColors->Assign(AValue); }
  const String& Description() const { return FDescription; }
  void SetDescription(const String& AValue);
  // Another name for Description: both read and write the same string, so the last one set wins.
  const String& CommandLinkHint() const { return FDescription; }
  void SetCommandLinkHint(const String& AValue) { SetDescription(AValue); }
  TComponent* DropDownMenu() const { return FDropDownMenu; }
  void SetDropDownMenu(TComponent* AValue);
  TcxButtonGlyph* GlyphObject() const { return FGlyph; }
  TBitmap* Glyph() const { return FOptionsImage->Glyph(); }
  void SetGlyph(TBitmap* AValue) { FOptionsImage->SetGlyph(AValue); }
  TButtonLayout Layout() const { return FOptionsImage->Layout(); }
  void SetLayout(TButtonLayout AValue) { FOptionsImage->SetLayout(AValue); }
  Integer Margin() const { return FOptionsImage->Margin(); }
  void SetMargin(Integer AValue) { FOptionsImage->SetMargin(AValue); }
  Integer NumGlyphs() const { return FOptionsImage->NumGlyphs(); }
  void SetNumGlyphs(Integer AValue) { FOptionsImage->SetNumGlyphs(AValue); }
  Integer Spacing() const { return FOptionsImage->Spacing(); }
  void SetSpacing(Integer AValue) { FOptionsImage->SetSpacing(AValue); }
  TcxButtonKind Kind() const { return FKind; }
  void SetKind(TcxButtonKind AValue);
  TcxLookAndFeel* LookAndFeel() const { return FLookAndFeel; }
  // IcxLookAndFeelContainer
  TcxLookAndFeel* GetLookAndFeelValue() override { return FLookAndFeel; }
  void SetLookAndFeel(TcxLookAndFeel* AValue) { FLookAndFeel->Assign(AValue); }
  TcxButtonImageOptions* OptionsImage() const { return FOptionsImage; }
  void SetOptionsImage(TcxButtonImageOptions* AValue) { FOptionsImage->Assign(AValue); }
  TcxButtonPaintStyle PaintStyle() const { return FPaintStyle; }
  void SetPaintStyle(TcxButtonPaintStyle AValue);
  TPopupAlignment PopupAlignment() const { return FPopupAlignment; }
  // Needs no repaint, as the alignment matters only when a menu is opened.
  void SetPopupAlignment(TPopupAlignment AValue) { FPopupAlignment = AValue; }
  TComponent* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TComponent* AValue);
  bool ShowFocusRect() const { return FShowFocusRect; }
  void SetShowFocusRect(bool AValue);
  TcxSpeedButtonOptions* SpeedButtonOptions() const { return FSpeedButtonOptions; }
  void SetSpeedButtonOptions(TcxSpeedButtonOptions* AValue) { FSpeedButtonOptions->Assign(AValue); }
  bool UseSystemPaint() const { return FUseSystemPaint; }
  void SetUseSystemPaint(bool AValue);
  TcxButtonViewInfo* ViewInfo() const { return FViewInfo; }
  bool Down() const { return FInternalState.Contains(bisDown); }
  // Goes through the options object and does not touch bisDown directly, so that the group rules
  // can be applied. Read Down() afterwards to learn the resulting state.
  void SetDown(bool AValue) { FSpeedButtonOptions->SetDown(AValue); }
  Integer GroupIndex() const { return FSpeedButtonOptions->GroupIndex(); }
  void SetGroupIndex(Integer AValue) { FSpeedButtonOptions->SetGroupIndex(AValue); }
  bool AllowAllUp() const { return FSpeedButtonOptions->AllowAllUp(); }
  void SetAllowAllUp(bool AValue) { FSpeedButtonOptions->SetAllowAllUp(AValue); }
  bool CanBeFocused() const { return FSpeedButtonOptions->CanBeFocused(); }
  void SetCanBeFocused(bool AValue) { FSpeedButtonOptions->SetCanBeFocused(AValue); }

  // Gives the handler a TPopupMenu by reference, so it can supply another one.
  // OnDropDownMenuPopupEx does the same with a TComponent, which also covers menus of other
  // classes.
  TcxButtonDropDownMenuPopupEvent OnDropDownMenuPopup;
  TcxButtonDropDownMenuPopupExEvent OnDropDownMenuPopupEx;
  TcxButtonGetDrawParamsEvent OnGetDrawParams;
  TcxButtonCustomDrawEvent OnCustomDraw;

  static void Published(TPropertyTable& P);

 protected:
  virtual TcxButtonImageOptions* CreateOptionsImage();
  virtual TcxButtonViewInfo* CreateViewInfo();
  virtual bool DoDropDownMenuPopup(TComponent*& AMenu);
  virtual bool DoOnDropDownMenuPopup(TPopupMenu*& AMenu);
  virtual bool DoOnDropDownMenuPopupEx(TComponent*& AMenu);
  virtual bool DoShowPopupMenu(TComponent* AMenu, Integer X, Integer Y);
  // False for the command link and true for the other kinds, even if speed-button options have
  // been set.
  virtual bool GetAllowSpeedButtonOptions() { return FKind != cxbkCommandLink; }
  // Lets a descendant supply its own glyph class without overriding the code that creates the
  // object.
  virtual TClassRef<TcxButtonGlyph> GetGlyphClass() { return ClassOf<TcxButtonGlyph>(); }
  virtual bool StandardButton() { return false; }

  // The menus are plain pointers to components owned elsewhere. This is where the library reports
  // that such a component is being freed, and the pointers must be cleared then.
  void Notification(TComponent* AComponent, TOperation Operation) override;
  bool CanResize(Integer& NewWidth, Integer& NewHeight) override;
  void WndProc(TMessage& Message) override;
  void DefaultHandler(TMessage& Message) override;
  void CreateHandle() override;
  void CreateParams(TCreateParams& Params) override;
  void DestroyWindowHandle() override;
  // The base class's Checked is mapped onto Down, so actions and inherited code work on the same
  // state as the speed-button groups.
  bool GetChecked() override { return Down(); }
  void SetChecked(bool AValue) override { SetDown(AValue); }
  void DblClick() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseEnter() override;
  void DoContextPopup(TPoint MousePos, bool& Handled) override;
  void ActionChange(TObject* Sender, bool CheckDefaults) override;
  TClassRef<TControlActionLink> GetActionLinkClass() override { return ClassOf<TcxButtonActionLink>(); }

  void DrawItem(const DRAWITEMSTRUCT& ADrawItemStruct);
  void UpdateSize();

 private:
  // Windows sends owner-draw requests to the parent window; the VCL passes them back to the
  // control as CN messages, which is how the button gets to paint itself.
  void CNDrawItem(TMessage& Message);
  void CNMeasureItem(TMessage& Message);
  void CNCommand(TWMCommand& Message);
  void CNKeyDown(TWMKey& Message);
  void CNCtlColorBtn(TMessage& Message);
  void WMEraseBkgnd(TMessage& Message);
  void WMPaint(TMessage& Message);
  // Windows sends this message in place of the second button-down of a quick pair of clicks, so a
  // fast second press has to be handled here too.
  void WMLButtonDblClk(TWMMouse& Message);
  // Capture can be lost without a button-up, for instance when another window takes it. A pressed
  // look that waited only for MouseUp would then stay.
  void WMCaptureChanged(TMessage& Message);
  void WMContextMenu(TWMContextMenu& Message);
  void WMWindowPosChanged(TMessage& Message);
  void BCMSetNote(TMessage& Message);
  void CMDialogChar(TCMDialogChar& Message);
  void CMFontChanged(TMessage& Message);
  void CMTextChanged(TMessage& Message);
  void CMEnabledChanged(TMessage& Message);
  // The VCL's usual broadcast by which buttons of one group tell their siblings that one was
  // pressed.
  void CMButtonPressed(TMessage& Message);
  void DXMDropDownPopupMenu(TMessage& Message);
  void DXMCloseUpPopupMenu(TMessage& Message);

  bool GetExecuteClick() const;
  void CheckPressedState(const TPoint& P);
  void CheckShowMenu(const TPoint& P);
  // Taking hot as an argument lets a caller ask for the hot and the normal state in turn without
  // changing the internal flags.
  TcxButtonState CalculateButtonState(bool AHot);
  TcxBitmap* PrepareFadingImage(TcxButtonState AState);
  void InternalDrawItem(HDC ADC);
  void GlyphChanged(TObject* Sender);
  // Removes just the flags given: taking bisHot from a button that is down and hot leaves bisDown
  // set.
  void ExcludeInternalState(TcxButtonInternalStates AStates);
  void IncludeInternalState(TcxButtonInternalStates AStates);
  void BeginHot();
  void EndHot();

  bool FAutoSize = false;
  TcxCanvas* FCanvas = nullptr;
  TcxButtonColors* FColors = nullptr;
  TCanvas* FControlCanvas = nullptr;
  String FDescription;
  TComponent* FDropDownMenu = nullptr;
  TcxButtonGlyph* FGlyph = nullptr;
  TcxButtonInternalStates FInternalState;
  bool FIsDropDownMenuClosing = false;
  bool FIsFocused = false;
  bool FIsPaintDefault = false;
  bool FIsPaintPressed = false;
  TcxButtonKind FKind = cxbkStandard;
  TcxLookAndFeel* FLookAndFeel = nullptr;
  TcxButtonImageOptions* FOptionsImage = nullptr;
  TcxButtonPaintStyle FPaintStyle = bpsDefault;
  TPopupAlignment FPopupAlignment = paLeft;
  TComponent* FPopupMenu = nullptr;
  bool FShowFocusRect = true;
  TcxSpeedButtonOptions* FSpeedButtonOptions = nullptr;
  bool FUseSystemPaint = false;
  TcxButtonViewInfo* FViewInfo = nullptr;
};

// Adds no members; its behaviour and property table come entirely from the base class.
class TcxButton : public TcxCustomButton {
  NV_CLASS(TcxButton, TcxCustomButton)
};

// Registers the button for form descriptions.
extern const TdxModule cxButtonsModule;

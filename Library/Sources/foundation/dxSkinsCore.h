// The skin data model: a skin's details, colours, properties and groups of
// elements; an element's images (PNG textures cut into one frame per state
// and image index, each frame in nine parts), borders and typed properties;
// change propagation up to the skin's listeners; name lookup on lazily
// sorted lists; and the binary skin format (a single skin or a container of
// several), read and written here. Drawing an element through GDI+ and the
// per-element cache of the last painting are the Windows build's
// (dxSkinsCoreWin.cpp); the native build keeps pictures as their PNG bytes.
// GUI thread only: lookups sort lists in place.
#pragma once

#include "cxGraphics.h"

#ifdef _WIN32
#include "dxGDIPlusClasses.h"
#else
#include "dxSkinsCorePosix.h"
#endif

#include <array>

class TdxSkin;
class TdxSkinControlGroup;
class TdxSkinElement;
class TdxSkinElementCache;
class TdxSkinImage;
class TdxSkinProperty;
class TdxSkinColor;
class TdxSkinBorders;
class TdxSkinAlternateImageAttributes;
class TdxSkinEmptyElement;
// Drawing is the Windows build's (dxSkinsCoreWin.h).
class TdxSkinCanvas;

NV_EXCEPTION(EdxSkinError, EdxException);

NV_ENUM(TdxSkinElementState, esNormal, esHot, esPressed, esDisabled, esActive, esFocused, esDroppedDown,
        esChecked, esHotCheck, esActiveDisabled, esCheckPressed)
using TdxSkinElementStates = TSet<TdxSkinElementState>;
inline constexpr Integer dxSkinElementStateCount = esCheckPressed + 1;
NV_ENUM(TdxSkinChange, scStruct, scContent, scDetails)
using TdxSkinChanges = TSet<TdxSkinChange>;
NV_ENUM(TdxSkinObjectState, sosUnassigned, sosUnused)
using TdxSkinObjectStates = TSet<TdxSkinObjectState>;
NV_ENUM(TdxSkinImageLayout, ilHorizontal, ilVertical)
NV_ENUM(TdxSkinStretchMode, smStretch, smTile, smNoResize)
// The values GDI+ takes as linear gradient modes.
NV_ENUM(TdxSkinGradientMode, gmHorizontal, gmVertical, gmForwardDiagonal, gmBackwardDiagonal)
NV_ENUM(TdxSkinIconSize, sis16, sis48)
NV_ENUM(TdxSkinImageSet, imsDefault, imsOriginal, imsAlternate)
NV_ENUM(TdxSkinImagePart, sipTopLeft, sipTop, sipTopRight, sipLeft, sipCenter, sipRight, sipBottomLeft,
        sipBottom, sipBottomRight)
using TdxSkinImageParts = std::array<TRect, sipBottomRight + 1>;

// ---------------------------------------------------------------------------
// Tables and globals.
extern const char16_t* const dxSkinElementStateNames[dxSkinElementStateCount];
// By button state; cxbsDefault has none.
extern const char16_t* const dxSkinElementTextColorPropertyNames[cxbsDisabled + 1];
// By "is the image" (False: the glyph).
extern const char16_t* const BitmapNameSuffixes[2];
extern const char16_t* const BorderNames[4];
inline constexpr Integer dxSkinElementCacheListLimit = 8;
// The six ASCII bytes after the reserved field, and the version written.
inline constexpr char dxSkinSignature[6] = {'d', 'x', 'S', 'k', 'i', 'n'};
inline constexpr Double dxSkinStreamVersion = 1.1;

// Which images elements draw with, process-wide.
extern TdxSkinImageSet dxSkinsUseImageSet;
// Stands in for a missing element; made by the module's start-up.
extern TdxSkinEmptyElement* dxSkinEmptyElement;
// The registered property classes (TClass items).
extern TList* RegisteredPropertyTypes;

extern const TResStringRec sdxSkinInvalidStreamFormat;

// ---------------------------------------------------------------------------
// Change notification and listeners.
using TdxSkinChangeNotify = TEvent<void(TObject* Sender, TdxSkinChanges AChanges)>;
// Calls AEvent when it is assigned and AChanges is not empty.
void dxSkinChangeNotify(TObject* ASender, TdxSkinChanges AChanges, const TdxSkinChangeNotify& AEvent);

class IdxSkinChangeListener : public virtual IInterface {
 public:
  static constexpr TGUID IID = StringToGUIDConst("{2D5C8C1E-5C43-4C5F-9D37-0F3E5A1B7C21}");
  virtual void SkinChanged(TdxSkin* Skin) = 0;
};

// Preferred over IdxSkinChangeListener when a listener has both.
class IdxSkinChangeListener2 : public virtual IInterface {
 public:
  static constexpr TGUID IID = StringToGUIDConst("{8F0B6D41-1A77-47B2-B3A9-6E2C4D8F9E53}");
  virtual void SkinChangedEx(TdxSkin* Skin, TdxSkinChanges AChanges) = 0;
};

// ---------------------------------------------------------------------------
// The named base of every model object.
class TdxSkinCustomObject : public TPersistent {
  NV_CLASS(TdxSkinCustomObject, TPersistent)
 public:
  // The family's virtual constructor.
  virtual void Create(TPersistent* AOwner, const String& AName);
  // A dying object reports no more changes.
  void BeforeDestruction() override;

  virtual void Changed(TdxSkinChanges AChanges);
  virtual void DataRead(TStream* /*AStream*/, Double /*AVersion*/) {}
  virtual void DataWrite(TStream* /*AStream*/) {}

  TPersistent* GetOwner() override { return FOwner; }
  const String& Name() const { return FName; }
  void SetName(const String& AValue);
  TdxSkinObjectStates State() const { return FState; }
  void SetState(TdxSkinObjectStates AValue) { FState = AValue; }
  TdxSkinChangeNotify OnChange;

 protected:
  virtual void DoChanged(TdxSkinChanges AChanges);
  TPersistent* FOwner = nullptr;

 private:
  String FName;
  TdxSkinObjectStates FState = {sosUnused};
};

// Compares the names with the locale's case-sensitive order.
Integer dxCompareByName(void* AItem1, void* AItem2);

// ---------------------------------------------------------------------------
// Lists of named objects. They own their items, pass the items' changes to
// their owner, and sort themselves by name on the first lookup after a change.
class TdxSkinCustomObjectList : public TcxObjectList {
  NV_CLASS(TdxSkinCustomObjectList, TcxObjectList)
 public:
  virtual void Create(TPersistent* AOwner);
  // CreateEx: with the owner's change handler.
  void Create(TPersistent* AOwner, const TdxSkinChangeNotify& AChangeHandler);
  void Destroy() override;

  virtual void Changed(TdxSkinChanges AChanges);
  virtual void DataRead(TStream* AStream, Double AVersion) = 0;
  virtual void DataWrite(TStream* AStream) = 0;
  virtual void SortChildren() {}

  void BeginUpdate() { ++FUpdateCount; }
  // Reports what was gathered when the count returns to 0.
  void EndUpdate();
  void Clear() override;
  void Exchange(Integer AIndex1, Integer AIndex2);
  // Binary search after sorting when needed; a hit is an item whose name
  // equals AName exactly. nil when none.
  TdxSkinCustomObject* FindItemByName(const String& AName);
  void Sort();
  TdxSkinCustomObject* Items(Integer AIndex) const {
    return static_cast<TdxSkinCustomObject*>(TList::Items(AIndex));
  }
  TPersistent* Owner() const { return FOwner; }
  bool Sorted() const { return FSorted; }
  TdxSkinChangeNotify OnChange;

 protected:
  void Notify(void* Ptr, TListNotification Action) override;
  // Appends AItem and makes the list its change handler.
  void AddItem(TdxSkinCustomObject* AItem);
  void ItemChanged(TObject* Sender, TdxSkinChanges AChanges);

 private:
  TdxSkinChanges FChanges;
  TPersistent* FOwner = nullptr;
  bool FSorted = false;
  Integer FUpdateCount = 0;
};

using TdxSkinPropertyClass = TClassRef<TdxSkinProperty>;
using TdxSkinElementClass = TClassRef<TdxSkinElement>;

class TdxSkinProperties : public TdxSkinCustomObjectList {
  NV_CLASS(TdxSkinProperties, TdxSkinCustomObjectList)
 public:
  TdxSkinProperty* Add(const String& AName, TdxSkinPropertyClass APropertyClass);
  // Clears, then adds a copy of each of ASource's properties.
  void Assign(TdxSkinProperties* ASource);
  void DataRead(TStream* AStream, Double AVersion) override;
  void DataWrite(TStream* AStream) override;
  TdxSkinProperty* Items(Integer AIndex) const;

 protected:
  // The class a stored class name stands for; raises for a name that is not
  // a registered property class.
  virtual TdxSkinPropertyClass GetItemClass(const String& AClassName);
};

class TdxSkinColors : public TdxSkinProperties {
  NV_CLASS(TdxSkinColors, TdxSkinProperties)
 public:
  using TdxSkinProperties::Add;
  TdxSkinColor* Add(const String& AName, TColor AValue);
  TdxSkinColor* Items(Integer AIndex) const;

 protected:
  // Colours only: any other class is a malformed stream.
  TdxSkinPropertyClass GetItemClass(const String& AClassName) override;
};

class TdxSkinElements : public TdxSkinCustomObjectList {
  NV_CLASS(TdxSkinElements, TdxSkinCustomObjectList)
 public:
  TdxSkinElement* Add(const String& AName, TdxSkinElementClass AElementClass);
  void DataRead(TStream* AStream, Double AVersion) override;
  void DataWrite(TStream* AStream) override;
  void SortChildren() override;
  TdxSkinElement* Items(Integer AIndex) const;
};

class TdxSkinControlGroups : public TdxSkinCustomObjectList {
  NV_CLASS(TdxSkinControlGroups, TdxSkinCustomObjectList)
 public:
  TdxSkinControlGroup* Add(const String& AName);
  void DataRead(TStream* AStream, Double AVersion) override;
  void DataWrite(TStream* AStream) override;
  void SortChildren() override;
  TdxSkinControlGroup* Items(Integer AIndex) const;
};

// ---------------------------------------------------------------------------
// A model object with its own property list and update nesting.
class TdxSkinPersistent : public TdxSkinCustomObject {
  NV_CLASS(TdxSkinPersistent, TdxSkinCustomObject)
 public:
  void Create(TPersistent* AOwner, const String& AName) override;
  void Destroy() override;
  // Copies the properties from another model object.
  void Assign(TPersistent* Source) override;
  void Changed(TdxSkinChanges AChanges) override;

  virtual void Clear();
  virtual void DeleteProperty(TdxSkinProperty* AProperty);
  virtual void Sort(bool ASortChildren);

  TdxSkinProperty* AddProperty(const String& AName, TdxSkinPropertyClass APropertyClass);
  TdxSkinProperty* AddPropertyBool(const String& AName, bool AValue);
  TdxSkinProperty* AddPropertyColor(const String& AName, TColor AValue);
  TdxSkinProperty* AddPropertyInteger(const String& AName, Integer AValue);
  void BeginUpdate() { ++FUpdateCount; }
  // Calls Changed with what was gathered when the count returns to 0, even
  // with nothing gathered.
  void EndUpdate();
  // Drops what was gathered.
  void CancelUpdate();
  void DeleteProperty(const String& AName);
  void ExchangeProperty(Integer AIndex1, Integer AIndex2);
  TdxSkinProperty* GetPropertyByName(const String& AName);
  bool GetPropertyByName(const String& AName, TdxSkinProperty*& AProperty);
  Integer PropertyCount() const { return FProperties->Count(); }
  TdxSkinProperty* Properties(Integer AIndex) const { return FProperties->Items(AIndex); }
  TdxSkinProperties* PropertyList() const { return FProperties; }
  bool Modified() const { return FModified; }
  void SetModified(bool AValue) { FModified = AValue; }
  Integer UpdateCount() const { return FUpdateCount; }

 protected:
  void SubItemChanged(TObject* Sender, TdxSkinChanges AChanges);
  TdxSkinProperties* FProperties = nullptr;
  Integer FUpdateCount = 0;

 private:
  TdxSkinChanges FChanges;
  bool FModified = false;
};

// ---------------------------------------------------------------------------
// Typed properties.
class TdxSkinProperty : public TdxSkinCustomObject {
  NV_CLASS(TdxSkinProperty, TdxSkinCustomObject)
 public:
  struct TMeta : inherited::TMeta {
    using inherited::TMeta::TMeta;
    // The class name without "TdxSkin" and "Property": "Integer", "Color".
    virtual String Description() const;
    // Adds the class to the property types and to the class registry.
    void Register() const;
    void Unregister() const;
  };
  // Names equal ignoring case; descendants also ask for the same class and value.
  virtual bool Compare(TdxSkinProperty* AProperty);

 protected:
  bool IsSameClassAndName(TdxSkinProperty* AProperty);
};

class TdxSkinIntegerProperty : public TdxSkinProperty {
  NV_CLASS(TdxSkinIntegerProperty, TdxSkinProperty)
 public:
  void Assign(TPersistent* Source) override;
  bool Compare(TdxSkinProperty* AProperty) override;
  void DataRead(TStream* AStream, Double AVersion) override;
  void DataWrite(TStream* AStream) override;
  Integer Value() const { return FValue; }
  void SetValue(Integer AValue);

 private:
  Integer FValue = 0;
};

class TdxSkinBooleanProperty : public TdxSkinProperty {
  NV_CLASS(TdxSkinBooleanProperty, TdxSkinProperty)
 public:
  void Assign(TPersistent* Source) override;
  bool Compare(TdxSkinProperty* AProperty) override;
  void DataRead(TStream* AStream, Double AVersion) override;
  void DataWrite(TStream* AStream) override;
  bool Value() const { return FValue; }
  void SetValue(bool AValue);

 private:
  bool FValue = false;
};

class TdxSkinColor : public TdxSkinProperty {
  NV_CLASS(TdxSkinColor, TdxSkinProperty)
 public:
  void Assign(TPersistent* Source) override;
  bool Compare(TdxSkinProperty* AProperty) override;
  void DataRead(TStream* AStream, Double AVersion) override;
  void DataWrite(TStream* AStream) override;
  TColor Value() const { return FValue; }
  void SetValue(TColor AValue);

 private:
  TColor FValue = clDefault;
};

class TdxSkinRectProperty : public TdxSkinProperty {
  NV_CLASS(TdxSkinRectProperty, TdxSkinProperty)
 public:
  void Create(TPersistent* AOwner, const String& AName) override;
  void Destroy() override;
  void Assign(TPersistent* Source) override;
  bool Compare(TdxSkinProperty* AProperty) override;
  void DataRead(TStream* AStream, Double AVersion) override;
  void DataWrite(TStream* AStream) override;
  TcxRect* Value() const { return FValue; }
  void SetValue(TcxRect* AValue) { FValue->Assign(AValue); }
  // Index 0 Left, 1 Top, 2 Right, 3 Bottom.
  Integer GetValueByIndex(Integer AIndex) const { return FValue->GetValue(AIndex); }
  void SetValueByIndex(Integer AIndex, Integer AValue) { FValue->SetValue(AIndex, AValue); }

 private:
  void InternalChanged(TObject* Sender);
  TcxRect* FValue = nullptr;
};

class TdxSkinSizeProperty : public TdxSkinProperty {
  NV_CLASS(TdxSkinSizeProperty, TdxSkinProperty)
 public:
  void Assign(TPersistent* Source) override;
  bool Compare(TdxSkinProperty* AProperty) override;
  void DataRead(TStream* AStream, Double AVersion) override;
  void DataWrite(TStream* AStream) override;
  TSize Value() const { return FValue; }
  void SetValue(const TSize& AValue);
  // Index 0 cx, 1 cy.
  Integer GetValueByIndex(Integer AIndex) const { return AIndex == 0 ? FValue.cx : FValue.cy; }
  void SetValueByIndex(Integer AIndex, Integer AValue);

 private:
  TSize FValue;
};

class TdxSkinStringProperty : public TdxSkinProperty {
  NV_CLASS(TdxSkinStringProperty, TdxSkinProperty)
 public:
  // From any string property, wide ones included.
  void Assign(TPersistent* Source) override;
  bool Compare(TdxSkinProperty* AProperty) override;
  void DataRead(TStream* AStream, Double AVersion) override;
  void DataWrite(TStream* AStream) override;
  const String& Value() const { return FValue; }
  void SetValue(const String& AValue);

 private:
  String FValue;
};

// The same value, stored as UTF-16.
class TdxSkinWideStringProperty : public TdxSkinStringProperty {
  NV_CLASS(TdxSkinWideStringProperty, TdxSkinStringProperty)
 public:
  void DataRead(TStream* AStream, Double AVersion) override;
  void DataWrite(TStream* AStream) override;
};

// One side's border line. Not a registered property type: borders are
// stored inside element records and alternate image attributes only.
class TdxSkinBorder : public TdxSkinProperty {
  NV_CLASS(TdxSkinBorder, TdxSkinProperty)
 public:
  // Other classes are ignored.
  void Assign(TPersistent* Source) override;
  // Colour, width and side.
  bool Compare(TdxSkinProperty* AProperty) override;
  void DataRead(TStream* AStream, Double AVersion) override;
  void DataWrite(TStream* AStream) override;
#ifdef _WIN32
  virtual void Draw(HDC DC, const TRect& ABounds);
  virtual void DrawEx(TdxSkinCanvas* ACanvas, const TRect& ABounds);
#endif
  virtual void ResetToDefaults();

  TColor Color() const { return FColor; }
  void SetColor(TColor AValue);
  Integer Thin() const { return FThin; }
  void SetThin(Integer AValue);
  TcxBorder Kind() const { return FKind; }
  void SetKind(TcxBorder AValue) { FKind = AValue; }
  // 0 for clNone, else the width.
  Integer ContentMargin() const { return FColor == clNone ? 0 : FThin; }

 private:
  TColor FColor = clNone;
  TcxBorder FKind = bLeft;
  Integer FThin = 1;
};

// The four sides "Left", "Top", "Right", "Bottom".
class TdxSkinBorders : public TdxSkinProperty {
  NV_CLASS(TdxSkinBorders, TdxSkinProperty)
 public:
  void Create(TPersistent* AOwner, const String& AName) override;
  void Destroy() override;
  void Assign(TPersistent* Source) override;
  bool Compare(TdxSkinProperty* AProperty) override;
  void DataRead(TStream* AStream, Double AVersion) override;
  void DataWrite(TStream* AStream) override;
#ifdef _WIN32
  // Left, top, right, bottom, all on the same bounds.
  virtual void Draw(TdxSkinCanvas* ACanvas, const TRect& ABounds);
#endif
  virtual void ResetToDefaults();

  TdxSkinBorder* GetBorder(TcxBorder ABorder) const { return FBorders[ABorder]; }
  TdxSkinBorder* Borders(TcxBorder ABorder) const { return FBorders[ABorder]; }
  TdxSkinBorder* GetBorderByIndex(Integer AIndex) const { return FBorders[size_t(AIndex)]; }
  // Each side's content margin.
  TRect ContentMargins() const;
  TdxSkinBorder* Left() const { return FBorders[bLeft]; }
  TdxSkinBorder* Top() const { return FBorders[bTop]; }
  TdxSkinBorder* Right() const { return FBorders[bRight]; }
  TdxSkinBorder* Bottom() const { return FBorders[bBottom]; }

 private:
  void BorderChanged(TObject* Sender, TdxSkinChanges AChanges);
  std::array<TdxSkinBorder*, 4> FBorders{};
};

// What an element draws instead of its image in some modes (see
// TdxSkinElement::CanUseAlternateImageSet).
class TdxSkinAlternateImageAttributes : public TdxSkinProperty {
  NV_CLASS(TdxSkinAlternateImageAttributes, TdxSkinProperty)
 public:
  void Create(TPersistent* AOwner, const String& AName) override;
  void Destroy() override;
  void Assign(TPersistent* Source) override;
  bool Compare(TdxSkinProperty* AProperty) override;
  void DataRead(TStream* AStream, Double AVersion) override;
  void DataWrite(TStream* AStream) override;
#ifdef _WIN32
  virtual void Draw(TdxSkinCanvas* ACanvas, const TRect& R);
#endif

  Byte Alpha() const { return FAlpha; }
  void SetAlpha(Byte AValue);
  TdxSkinGradientMode Gradient() const { return FGradient; }
  void SetGradient(TdxSkinGradientMode AValue);
  TColor GradientBeginColor() const { return FGradientBeginColor; }
  void SetGradientBeginColor(TColor AValue);
  TColor GradientEndColor() const { return FGradientEndColor; }
  void SetGradientEndColor(TColor AValue);
  TdxSkinBorders* Borders() const { return FBorders; }
  TdxSkinBorders* BordersInner() const { return FBordersInner; }
  TcxRect* ContentOffsets() const { return FContentOffsets; }
  // False only for full alpha and no content offsets.
  bool IsAlphaUsed() const;

 private:
  void SubObjectChanged(TObject* Sender);
  void BordersChanged(TObject* Sender, TdxSkinChanges AChanges);
  Byte FAlpha = 255;
  TdxSkinGradientMode FGradient = gmHorizontal;
  TColor FGradientBeginColor = clNone;
  TColor FGradientEndColor = clNone;
  TdxSkinBorders* FBorders = nullptr;
  TdxSkinBorders* FBordersInner = nullptr;
  TcxRect* FContentOffsets = nullptr;
};

// ---------------------------------------------------------------------------
// An element's image or glyph: a PNG texture holding ImageCount runs of
// frames, one frame per state in States (in state order), laid out along
// ImageLayout; each frame cut into nine parts by Margins.
class TdxSkinImage : public TPersistent {
  NV_CLASS(TdxSkinImage, TPersistent)
 public:
  virtual void Create(TdxSkinElement* AOwner = nullptr);
  void Destroy() override;
  // From another image; other sources are ignored.
  void Assign(TPersistent* Source) override;

  virtual void Changed();
  // Recomputes the frame geometry.
  virtual void InitializeInfo();
  virtual bool Compare(TdxSkinImage* AImage);
#ifdef _WIN32
  virtual void Draw(HDC DC, const TRect& ARect, Integer AImageIndex = 0, TdxSkinElementState AState = esNormal);
  virtual void DrawEx(TdxSkinCanvas* ACanvas, const TRect& ARect, Integer AImageIndex = 0,
                      TdxSkinElementState AState = esNormal);
  // Sizes ABitmap to one frame, fills it unless the colour is clNone
  // (clDefault: the bitmap canvas's brush), and draws the frame.
  void GetBitmap(Integer AImageIndex, TdxSkinElementState AState, TBitmap* ABitmap,
                 TColor ABackgroundColor = clNone);
  // Rebuilds the texture so that its frames follow ATargetStateOrder.
  void SetStateMapping(const std::vector<TdxSkinElementState>& ATargetStateOrder);
  void LoadFromResource(NativeUInt AInstance, const String& AName, const String& AType);
#endif

  void Clear();
  // False whenever a source name is set.
  bool Empty() const;
  void LoadFromFile(const String& AFileName);
  void LoadFromStream(TStream* AStream);
  // As PNG, with the extension replaced by ".png"; nothing when empty.
  void SaveToFile(const String& AFileName);
  void SaveToStream(TStream* AStream);
  void DataRead(TStream* AStream, Double AVersion);
  void DataWrite(TStream* AStream);

  // The frame of a state within image AImageIndex.
  TRect GetStateBounds(Integer AImageIndex, TdxSkinElementState AState);
  // The image index into 0 .. ImageCount - 1; a state without a frame
  // becomes the lowest state that has one.
  void CheckState(TdxSkinElementState& AState, Integer& AImageIndex);
  TSize Size();
  Integer StateCount();
  bool PartVisible(TdxSkinImagePart APart);
  const TdxSkinImageParts& PartsBounds();
  bool IsGradientParamsAssigned() const { return cxColorIsValid(FGradientBeginColor); }

  TdxSkinGradientMode Gradient() const { return FGradient; }
  void SetGradient(TdxSkinGradientMode AValue);
  TColor GradientBeginColor() const { return FGradientBeginColor; }
  void SetGradientBeginColor(TColor AValue);
  TColor GradientEndColor() const { return FGradientEndColor; }
  void SetGradientEndColor(TColor AValue);
  Integer ImageCount() const { return FImageCount; }
  // At least 1.
  void SetImageCount(Integer AValue);
  TdxSkinImageLayout ImageLayout() const { return FImageLayout; }
  void SetImageLayout(TdxSkinImageLayout AValue);
  TcxMargin* Margins() const { return FMargins; }
  void SetMargins(TcxMargin* AValue) { FMargins->Assign(AValue); }
  TdxSkinElementStates States() const { return FStates; }
  void SetStates(TdxSkinElementStates AValue);
  TdxSkinStretchMode Stretch() const { return FStretch; }
  void SetStretch(TdxSkinStretchMode AValue);
  TColor TransparentColor() const { return FTransparentColor; }
  void SetTransparentColor(TColor AValue) { FTransparentColor = AValue; }
  TdxPNGImage* Texture() const { return FTexture; }
  TdxSkinElement* Owner() const { return FOwner; }
  // The owner's name for this image when it is not empty, else "".
  String Name() const;
  // Loads the file, as LoadFromFile.
  void SetName(const String& AValue) { LoadFromFile(AValue); }
  // The file the texture came from, or the owner's path and name.
  String SourceName() const;
  TNotifyEvent OnChange;

 private:
  void CheckInfo() {
    if (FIsDirty) InitializeInfo();
  }
  void SubObjectChanged(TObject* Sender);
  TdxSkinGradientMode FGradient = gmHorizontal;
  TColor FGradientBeginColor = clNone;
  TColor FGradientEndColor = clNone;
  Integer FImageCount = 1;
  TdxSkinImageLayout FImageLayout = ilHorizontal;
  bool FIsDirty = true;
  TcxMargin* FMargins = nullptr;
  TdxSkinElement* FOwner = nullptr;
  TdxSkinImageParts FPartsBounds{};
  std::array<bool, sipBottomRight + 1> FPartsVisibility{};
  TSize FSize;
  String FSourceName;
  std::array<TRect, dxSkinElementStateCount> FStateBounds{};
  Integer FStateCount = 0;
  TdxSkinElementStates FStates = {esNormal};
  TdxSkinStretchMode FStretch = smStretch;
  TdxPNGImage* FTexture = nullptr;
  TColor FTransparentColor = clNone;
};

// The nine parts of R cut by the margins M (a TRect of side widths).
void dxSkinsCalculatePartsBounds(const TRect& R, const TRect& AMargins, TdxSkinImageParts& AParts);
// Shrinks margins that do not fit R, in proportion, each pair of sides
// against R's width or height; negative margins become 0.
void dxSkinsCheckMargins(TRect& AMargins, const TRect& R);

// ---------------------------------------------------------------------------
// A control group ("Bars", "Common", ...): named elements and properties.
class TdxSkinControlGroup : public TdxSkinPersistent {
  NV_CLASS(TdxSkinControlGroup, TdxSkinPersistent)
 public:
  void Create(TPersistent* AOwner, const String& AName) override;
  void Destroy() override;
  void Assign(TPersistent* Source) override;
  void DataRead(TStream* AStream, Double AVersion) override;
  void DataWrite(TStream* AStream) override;
  void Clear() override;
  void Sort(bool ASortChildren) override;

  TdxSkinElement* AddElement(const String& AName);
  TdxSkinElement* AddElementEx(const String& AName, TdxSkinElementClass AElementClass);
  TdxSkinElement* GetElementByName(const String& AName);
  bool GetElementByName(const String& AName, TdxSkinElement*& AElement);
  void RemoveElement(TdxSkinElement* AElement);
  void RemoveElementByName(const String& AName);
  void Delete(Integer AIndex);
  void ExchangeElements(Integer AIndex1, Integer AIndex2);
  void ClearModified();
  bool HasMissingElements();

  Integer Count() const { return FElements->Count(); }
  TdxSkinElement* Elements(Integer AIndex) const { return FElements->Items(AIndex); }
  // Assigns into the existing element.
  void SetElements(Integer AIndex, TdxSkinElement* AValue);
  TdxSkinElements* ElementList() const { return FElements; }
  // The owner; nil without one, EInvalidCast when the owner is no skin.
  TdxSkin* Skin();

 private:
  TdxSkinElements* FElements = nullptr;
};

// ---------------------------------------------------------------------------
// One skinned part (a button face, a form caption): background colour,
// image, glyph, borders, text colour, minimum size and properties.
class TdxSkinElement : public TdxSkinPersistent {
  NV_CLASS(TdxSkinElement, TdxSkinPersistent)
 public:
  void Create(TPersistent* AOwner, const String& AName) override;
  void Destroy() override;
  void Assign(TPersistent* Source) override;
  // Also forgets the cached painting; a structural change makes the
  // alternate attributes be looked up again.
  void Changed(TdxSkinChanges AChanges) override;
  void DataRead(TStream* AStream, Double AVersion) override;
  void DataWrite(TStream* AStream) override;

  // The name plus "_Image.png" for the image, "_Glyph.png" for the glyph.
  virtual String ExpandName(TdxSkinImage* ABitmap);
  virtual bool Compare(TdxSkinElement* AElement);
  // The colour property APropertyPrefix + "TextColor..." of the state when it
  // is a colour and set; otherwise the normal state's answer, and for that
  // the element's text colour.
  virtual TColor GetTextColor(TcxButtonState AState, const String& APropertyPrefix = u"");
#ifdef _WIN32
  virtual void Draw(HDC DC, const TRect& ARect, Integer AImageIndex = 0, TdxSkinElementState AState = esNormal);
  void DrawEx(TdxSkinCanvas* ACanvas, const TRect& ARect, Integer AImageIndex = 0,
              TdxSkinElementState AState = esNormal);
  void SetStateMapping(const std::vector<TdxSkinElementState>& AStateOrder);
  TdxSkinElementCache* Cache() const { return FCache; }
#endif

  TdxSkinAlternateImageAttributes* AddAlternateImageAttributes(TdxSkinElementState AState, Integer AImageIndex);
  bool CanUseAlternateImageSet(Integer AImageIndex, TdxSkinElementState AState, bool ALowColorsMode,
                               TdxSkinAlternateImageAttributes*& AAttributes);

  Byte Alpha() const { return FAlpha; }
  void SetAlpha(Byte AValue);
  TColor Color() const { return FColor; }
  void SetColor(TColor AValue);
  TColor TextColor() const { return FTextColor; }
  void SetTextColor(TColor AValue);
  TdxSkinBorders* Borders() const { return FBorders; }
  TcxRect* ContentOffset() const { return FContentOffset; }
  TdxSkinImage* Glyph() const { return FGlyph; }
  void SetGlyph(TdxSkinImage* AValue) { FGlyph->Assign(AValue); }
  TdxSkinImage* Image() const { return FImage; }
  void SetImage(TdxSkinImage* AValue) { FImage->Assign(AValue); }
  TcxSize* MinSize() const { return FMinSize; }
  TSize Size() { return FImage->Size(); }
  TdxSkinElementStates States() const { return FImage->States(); }
  Integer ImageCount() const { return FImage->ImageCount(); }
  bool IsAlphaUsed();
  // The group's name and "\".
  String Path();
  // The owner; nil without one, EInvalidCast when the owner is no group.
  TdxSkinControlGroup* Group();
  bool UseCache() const { return FCache != nullptr; }
  // Makes or frees the cache (the native build has none to make).
  void SetUseCache(bool AValue);
  // The image count read from a stream older than 1.1.
  Integer ReadedImageCount() const { return FReadedImageCount; }

 private:
  void FlushCache();
  void SubObjectChanged(TObject* Sender);
  void BordersChanged(TObject* Sender, TdxSkinChanges AChanges);
  Byte FAlpha = 255;
  bool FAlternateImageSetDirty = true;
  Integer FAlternateImageSetIndex = 0;
  TdxSkinBorders* FBorders = nullptr;
  TdxSkinElementCache* FCache = nullptr;
  TColor FColor = clDefault;
  TcxRect* FContentOffset = nullptr;
  TdxSkinImage* FGlyph = nullptr;
  TdxSkinImage* FImage = nullptr;
  TcxSize* FMinSize = nullptr;
  TColor FTextColor = clDefault;
  std::array<TdxSkinAlternateImageAttributes*, dxSkinElementStateCount> FAlternateImageSet{};
  Integer FReadedImageCount = 0;
};

// Stands in for a missing element: drawn as a white box with a red frame.
class TdxSkinEmptyElement : public TdxSkinElement {
  NV_CLASS(TdxSkinEmptyElement, TdxSkinElement)
 public:
#ifdef _WIN32
  void Draw(HDC DC, const TRect& ARect, Integer AImageIndex = 0, TdxSkinElementState AState = esNormal) override;
#endif
};

// AElement, or the shared empty element for nil.
TdxSkinElement* dxSkinCheckSkinElement(TdxSkinElement* AElement);
// "AlternateImage", AImageIndex + 1, then the state's name.
String dxSkinGetAlternateImageAttrsPropertyName(TdxSkinElementState AState, Integer AImageIndex);

// ---------------------------------------------------------------------------
// The skin's header: names, notes and two icons.
class TdxSkinDetails : public TPersistent {
  NV_CLASS(TdxSkinDetails, TPersistent)
 public:
  virtual void Create();
  void Destroy() override;
  // From other details, inside one update; other classes are ignored.
  void Assign(TPersistent* Source) override;

  virtual void Changed();
  virtual void DataRead(TStream* AStream, Double AVersion);
  virtual void DataWrite(TStream* AStream);
  virtual void Clear();

  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();
  // Reads the details of the skin stream at the stream's position; False
  // when its signature does not fit.
  bool LoadFromStream(TStream* AStream);
  // The program's default icon of that size.
  void ResetIcon(TdxSkinIconSize ASize);

  const String& DisplayName() const { return FDisplayName; }
  void SetDisplayName(const String& AValue);
  const String& GroupName() const { return FGroupName; }
  void SetGroupName(const String& AValue);
  const String& Name() const { return FName; }
  void SetName(const String& AValue);
  const String& Notes() const { return FNotes; }
  void SetNotes(const String& AValue);
  TdxPNGImage* Icons(TdxSkinIconSize ASize) const { return FIcons[ASize]; }
  Int64 DataOffset() const { return FDataOffset; }
  TNotifyEvent OnChange;

 private:
  void IconChanged(TObject* Sender);
  String FDisplayName;
  String FGroupName;
  std::array<TdxPNGImage*, 2> FIcons{};
  String FName;
  String FNotes;
  Integer FUpdateCount = 0;
  Int64 FDataOffset = 0;
};

// ---------------------------------------------------------------------------
// A whole skin.
class TdxSkin : public TdxSkinPersistent {
  NV_CLASS(TdxSkin, TdxSkinPersistent)
 public:
  // With ALoadOnCreate, loads the "DXSKINS" resource named AName from hInst.
  virtual void Create(const String& AName, bool ALoadOnCreate = false, NativeUInt hInst = 0);
  // The skin without loading; AOwner is not used.
  void Create(TPersistent* AOwner, const String& AName) override;
  void Destroy() override;
  void BeforeDestruction() override;
  void Assign(TPersistent* Source) override;
  void Clear() override;
  using inherited::DeleteProperty;
  // From the properties or from the colours.
  void DeleteProperty(TdxSkinProperty* AProperty) override;
  void Sort(bool ASortChildren) override;

  virtual void LoadFromResource(NativeUInt hInst);
  // The same class under this name, not loaded, assigned from this skin;
  // the caller owns it.
  virtual TdxSkin* Clone();
  virtual void DeleteGroup(TdxSkinControlGroup* AGroup);
  // One skin; raises EdxSkinError "Invalid stream format" for a stream that
  // is not one. Does nothing when pictures cannot be decoded (no GDI+).
  virtual void LoadFromStream(TStream* AStream);
  virtual void SaveToStream(TStream* AStream);
  void LoadFromFile(const String& AFileName);
  void SaveToFile(const String& AFileName);
  // A container or a single skin: its first skin. EdxSkinError when the
  // stream holds none.
  void LoadFromBinaryStream(TStream* AStream);
  void LoadFromBinaryFile(const String& AFileName);
  // A container holding this skin alone.
  void SaveToBinaryStream(TStream* AStream);
  void SaveToBinaryFile(const String& AFileName);

  TdxSkinColor* AddColor(const String& AName, TColor AColor);
  TdxSkinControlGroup* AddGroup(const String& AName);
  TdxSkinColor* GetColorByName(const String& AName);
  TdxSkinControlGroup* GetGroupByName(const String& AName);
  bool GetGroupByName(const String& AName, TdxSkinControlGroup*& AGroup);
  void ExchangeColors(Integer AIndex1, Integer AIndex2);
  void ExchangeGroups(Integer AIndex1, Integer AIndex2);
  void ClearModified();
  // Any listener, kept by reference (no counting); may be added twice.
  void AddListener(IInterface* AListener);
  void RemoveListener(IInterface* AListener);
  bool HasMissingElements();

  // Kept in the details.
  const String& Name() const { return FDetails->Name(); }
  void SetName(const String& AValue) { FDetails->SetName(AValue); }
  // The details' display name, or the name when that is empty.
  String DisplayName() const;
  void SetDisplayName(const String& AValue) { FDetails->SetDisplayName(AValue); }
  TdxSkinDetails* Details() const { return FDetails; }
  Integer ColorCount() const { return FColors->Count(); }
  TdxSkinColor* Colors(Integer AIndex) const { return FColors->Items(AIndex); }
  Integer GroupCount() const { return FGroups->Count(); }
  TdxSkinControlGroup* Groups(Integer AIndex) const { return FGroups->Items(AIndex); }
  TdxSkinColors* ColorList() const { return FColors; }
  TdxSkinControlGroups* GroupList() const { return FGroups; }
  Integer ListenerCount() const { return FListeners->Count(); }

 protected:
  void DoChanged(TdxSkinChanges AChanges) override;
  void NotifyListeners(TdxSkinChanges AChanges);
  // Moves the display name, group name and icons of a stream older than
  // 1.04 from where such streams kept them into the details.
  void ReadDetailsFromOldSkinFormat();

 private:
  // The value of an old stream's string property (which then goes), else ADefault.
  void MoveOldDetail(const String& APropertyName, const String& ADefault,
                     void (TdxSkinDetails::*ASetter)(const String&));
  void DetailsChanged(TObject* Sender);
  bool FDestroying = false;
  TdxSkinDetails* FDetails = nullptr;
  TdxSkinControlGroups* FGroups = nullptr;
  TInterfaceList* FListeners = nullptr;
  TdxSkinColors* FColors = nullptr;
};
using TdxSkinClass = TClassRef<TdxSkin>;

// ---------------------------------------------------------------------------
// Containers of several skins.
class TdxSkinBinaryWriter : public TObject {
  NV_CLASS(TdxSkinBinaryWriter, TObject)
 public:
  // Writes the header (signature and a count of 0) at the stream's position.
  void Create(TStream* AStream);
  // Writes the header again with the final count and leaves the stream
  // after it.
  void Destroy() override;
  void AddSkin(TdxSkin* ASkin);
  Integer Count() const { return FCount; }

 private:
  void WriteHeader();
  TStream* FStream = nullptr;
  Int64 FHeaderOffset = 0;
  Integer FCount = 0;
};

class TdxSkinBinaryReader : public TObject {
  NV_CLASS(TdxSkinBinaryReader, TObject)
 public:
  // Reads the details of every skin at once: a container, or else a single
  // skin stream.
  void Create(TStream* AStream);
  void Destroy() override;

  Integer Count() const { return FSkins->Count(); }
  TdxSkinDetails* SkinDetails(Integer AIndex) const { return static_cast<TdxSkinDetails*>(FSkins->Items(AIndex)); }
  const String& SkinName(Integer AIndex) const { return SkinDetails(AIndex)->Name(); }
  const String& SkinDisplayName(Integer AIndex) const { return SkinDetails(AIndex)->DisplayName(); }
  Int64 SkinOffset(Integer AIndex) const { return SkinDetails(AIndex)->DataOffset(); }
  // Ignoring case; -1 when missing.
  Integer IndexOf(const String& ASkinName) const;
  // False for an index out of range.
  bool LoadSkin(TdxSkin* ASkin, Integer AIndex);
  // Index 0 for an empty name.
  bool LoadSkin(TdxSkin* ASkin, const String& ASkinName);

 private:
  void ReadSkinsInfo();
  bool ReadContainerInfo();
  void ReadSingleSkinInfo();
  TStream* FStream = nullptr;
  TObjectList* FSkins = nullptr;
};

// A window on another stream, over which a picture is decoded: positions
// count from the window's start and never leave it, and reads stop at its end.
class TdxSkinPartStream : public TStream {
  NV_CLASS(TdxSkinPartStream, TStream)
 public:
  void Create(TStream* ASource, Int64 APosStart, Int64 ASize);
  Integer Read(void* Buffer, Integer Count) override;
  // Moves the window's end to where the write ended.
  Integer Write(const void* Buffer, Integer Count) override;
  Int64 Seek(Int64 Offset, TSeekOrigin Origin) override;
  Int64 GetSize() override { return FPosEnd - FPosStart; }

 private:
  Int64 FPosStart = 0;
  Int64 FPosEnd = 0;
  TStream* FSource = nullptr;
};


// ---------------------------------------------------------------------------
// Stream helpers. Every length is checked against the bytes left before
// anything is read; one that does not fit raises EdxSkinError "Invalid
// stream format"; a fixed-size field cut short raises the stream read error.
String dxSkinReadStringFromStream(TStream* AStream);
void dxSkinWriteStringToStream(TStream* AStream, const String& AValue);
String dxSkinReadWideStringFromStream(TStream* AStream);
void dxSkinWriteWideStringToStream(TStream* AStream, const String& AValue);
Integer ReadInteger(TStream* AStream);
void ReadPngImage(TStream* AStream, TdxPNGImage* AImage);
void WritePngImage(TStream* AStream, TdxPNGImage* AImage);
// False for fewer than 18 bytes, another magic or a version below 1.0.
bool dxSkinCheckSignature(TStream* AStream, Double& AVersion);
void dxSkinWriteSignature(TStream* AStream);

extern const TdxModule dxSkinsCoreModule;

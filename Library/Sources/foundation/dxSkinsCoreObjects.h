// The skin data model's base: its enumerations and tables, change
// notification and listeners, the model object with its named property list,
// and the lazily sorted lists the model looks names up in.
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

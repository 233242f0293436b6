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

#include "dxSkinsCoreImage.h"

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


#include "dxSkinsCoreStreams.h"

/*
 * Keeps an index of a skin: plain fields that point at its groups, elements, colours and
 * properties, so that painting code needs no search by name. Installing a skin, or a change
 * reported by it, runs InitializeSkinInfo, which resets the fields and then refills them group by
 * group, element by element and property by property. Lookups by enumerator turn into names
 * through the constexpr tables and end in the lookups by String. Order matters: groups come before
 * elements, and an element before its own properties, because a property finds its owner through
 * FElementsById. Missing groups, and missing elements whose table entry allows it, are added to
 * the skin as blanks; other missing items give null or a default.
 */
#include "dxSkinInfo.h"

#include "dxSkinInfoOS.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace dxSkinIndexTable;

// Optional hook told of lookups before their outcome is known. Its arguments are group, element,
// property and class name, and the empty ones tell the kind: a group lookup fills the first, an
// element lookup the first two with u"blank" or nothing as the last, and a skin-level colour
// leaves the first two empty.
std::function<void(const String&, const String&, const String&, const String&)> TdxSkinInfo::OnLookup;

namespace {

// The texture of a blank element: a red cross, two pixels wide, on
// transparent pixels.
const Byte BlankTexturePng[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00, 0x20, 0x08, 0x06, 0x00, 0x00, 0x00, 0x73, 0x7A, 0x7A,
    0xF4, 0x00, 0x00, 0x00, 0x8A, 0x49, 0x44, 0x41, 0x54, 0x78, 0xDA, 0xC5, 0x97, 0x49, 0x0A, 0x00,
    0x20, 0x0C, 0x03, 0xFB, 0xFF, 0x4F, 0x2B, 0x1E, 0x14, 0xC1, 0xDD, 0x2E, 0x23, 0x78, 0x4D, 0x82,
    0xB6, 0x4D, 0x2A, 0x49, 0x24, 0x95, 0x2B, 0xC0, 0x69, 0xBC, 0x84, 0x88, 0x81, 0x33, 0x52, 0xC4,
    0x92, 0x2B, 0x42, 0xC4, 0x91, 0xC3, 0x53, 0xC4, 0x35, 0xB6, 0x87, 0x88, 0x67, 0x4C, 0x4B, 0x11,
    0xDF, 0x58, 0x16, 0x22, 0xD4, 0x18, 0x1A, 0x00, 0xB3, 0x57, 0xFC, 0x01, 0x32, 0xAF, 0xA3, 0x17,
    0x40, 0xB7, 0x4E, 0xBA, 0x01, 0x76, 0x9F, 0x25, 0x3B, 0x82, 0xB0, 0x69, 0x3A, 0x23, 0x0A, 0xF7,
    0x93, 0x9E, 0x10, 0x73, 0xD4, 0x4A, 0x4C, 0xD9, 0x39, 0x2B, 0x00, 0xFD, 0x02, 0xB4, 0x08, 0xD1,
    0x36, 0x44, 0x07, 0x11, 0x3A, 0x8A, 0x51, 0x33, 0x42, 0xED, 0x18, 0x0D, 0x24, 0x68, 0x24, 0x43,
    0x43, 0x29, 0x1A, 0xCB, 0xD1, 0xC5, 0x04, 0x5D, 0xCD, 0xD0, 0xE5, 0x94, 0x5E, 0xCF, 0x33, 0x46,
    0x39, 0xF7, 0x09, 0x83, 0xCC, 0x31, 0xB2, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE,
    0x42, 0x60, 0x82,
};

// Gives the group name for the lookup hook: a group's own name, or that of the group owning an
// element. A null object fails both casts and gives an empty string, as does an element whose
// owner is not a control group.
String OwnerGroupName(TdxSkinPersistent* AObject) {
  if (auto* G = dynamic_cast<TdxSkinControlGroup*>(AObject)) return G->Name();
  if (auto* E = dynamic_cast<TdxSkinElement*>(AObject)) {
    auto* G = dynamic_cast<TdxSkinControlGroup*>(E->GetOwner());
    return G ? G->Name() : String();
  }
  return String();
}

// Gives the element name for the lookup hook. Empty for a group, which is how the hook tells a
// group's own property from an element's.
String OwnerElementName(TdxSkinPersistent* AObject) {
  if (auto* E = dynamic_cast<TdxSkinElement*>(AObject)) return E->Name();
  return String();
}

// The table's names are ASCII.
String NameOf(const char* AName) { return String(AName, AName + std::strlen(AName)); }

// The group of each element, indexed by TdxSkinElementId. It is expanded from the same
// DX_SKIN_ELEMENT entries as Elements and the enumerators, so all three agree in order, and
// GetElementByName can go from an id to its group without comparing names.
constexpr TdxSkinGroupId ElementGroups[] = {
#define DX_SKIN_ELEMENT(G, N, B) sg##G,
#include "dxSkinNames.def"
};

// The field of each group, in the order a rebuild looks them up: groups a
// skin lacks are added in this order.
struct TGroupField {
  TdxSkinGroupId Id;
  // Pointer to member, so one constexpr table serves every index object; it is applied with
  // this->* in InitializeGroups and GroupOf.
  TdxSkinControlGroup* TdxSkinInfoFields::*Field;
};
constexpr TGroupField GroupFields[] = {
    {sgBars, &TdxSkinInfoFields::GroupBars},
    {sgCommon, &TdxSkinInfoFields::GroupCommon},
    {sgDocking, &TdxSkinInfoFields::GroupDocking},
    {sgEditors, &TdxSkinInfoFields::GroupEditors},
    {sgForm, &TdxSkinInfoFields::GroupForm},
    {sgGrid, &TdxSkinInfoFields::GroupGrid},
    {sgMapControl, &TdxSkinInfoFields::GroupMapControl},
    {sgNavBar, &TdxSkinInfoFields::GroupNavBar},
    {sgNavPane, &TdxSkinInfoFields::GroupNavPane},
    {sgPrintingSystem, &TdxSkinInfoFields::GroupPrintingSystem},
    {sgRibbon, &TdxSkinInfoFields::GroupRibbon},
    {sgScheduler, &TdxSkinInfoFields::GroupScheduler},
    {sgPageControl, &TdxSkinInfoFields::GroupTabs},
    {sgTileControl, &TdxSkinInfoFields::GroupTileControl},
    {sgVerticalGrid, &TdxSkinInfoFields::GroupVGrid},
};

// Counts the GroupFields entries for each group and accepts exactly one. None would leave that
// group's lookups without an owner, and two would fill a second field that GroupOf does not
// return. The size check at the end also rejects entries whose id is not one of the listed groups.
constexpr bool EveryGroupHasOneField() {
  for (std::size_t G = 0; G < std::size(Groups); ++G) {
    int Fields = 0;
    for (const TGroupField& F : GroupFields) Fields += F.Id == TdxSkinGroupId(G);
    if (Fields != 1) return false;
  }
  return std::size(GroupFields) == std::size(Groups);
}
// A group added to dxSkinNames.def therefore stops the build until it is given a field in
// GroupFields.
static_assert(EveryGroupHasOneField());

// Each property's owner: the index of its element in Elements, or -1 for a
// property of the group itself.
constexpr auto PropertyOwners = [] {
  // Worked out at compile time, so that OwnerOf does no name search for an element's property. The
  // array runs parallel to Properties and is indexed by TdxSkinPropertyId.
  std::array<int, std::size(Properties)> Result{};
  for (std::size_t P = 0; P < std::size(Properties); ++P) {
    const std::string_view Group = Properties[P].Group, Element = Properties[P].Element;
    // -2 stands for an element still to be found; -1 is the final answer for a group's own
    // property. So spRibbon__TabAeroSupport, whose element name is empty, gets -1, while
    // spRibbon_FormCaption_FontDelta starts at -2 and ends as the index of seRibbon_FormCaption.
    Result[P] = Element.empty() ? -1 : -2;
    if (Element.empty()) continue;
    // The test for -2 in the condition ends the search at the first match. Both names are
    // compared, because element names repeat between groups: GridLine, for one, exists in both
    // Grid and VerticalGrid.
    for (std::size_t E = 0; E < std::size(Elements) && Result[P] == -2; ++E)
      if (Element == Elements[E].Name && Group == Elements[E].Group) Result[P] = int(E);
  }
  return Result;
}();
// A -2 left over means a property names an element that Elements lacks. OwnerOf treats negative
// values as a group's own property, so without this check such a property would be looked up on
// the group instead.
static_assert(std::find(PropertyOwners.begin(), PropertyOwners.end(), -2) == PropertyOwners.end(),
              "a property's element is missing from the element list");

}  // namespace

// ---------------------------------------------------------------------------
// TdxSkinScrollInfo
void TdxSkinScrollInfo::Create(TdxSkinElement* AElement, Integer AImageIndex, TcxScrollBarPart /*APart*/) {
  // The part is not stored, as the slot this object takes in ScrollBar_Elements already tells it.
  FElement = AElement;
  FImageIndex = AImageIndex;
}

#ifdef _WIN32
// Returns false when there is no element, which tells the caller that nothing was drawn. The image
// drawn is the one passed as AImageIndex, not the stored FImageIndex.
bool TdxSkinScrollInfo::Draw(HDC DC, const TRect& R, Integer AImageIndex, TdxSkinElementState AState) {
  if (!FElement) return false;
  FElement->Draw(DC, R, AImageIndex, AState);
  return true;
}
#endif

// ---------------------------------------------------------------------------
// Helpers
Single CalculateScaleFactor(TdxSkinElement* AElement) {
  // A null element yields a zero size and so takes the fallback below.
  const TSize S = AElement ? AElement->MinSize()->Size() : TSize();
  // Width divided by height: a minimum size of 30 by 20 gives 1.5. Without a positive height the
  // factor is 1, which makes a square button and avoids dividing by zero.
  return S.cy > 0 ? Single(S.cx) / Single(S.cy) : 1.0f;
}

// Fits a caption button to the caption height and derives the width from the proportions of the
// element's minimum size. A null element gives a square.
TSize TdxSkinElementHelper::CalculateCaptionButtonSize(Integer ACaptionHeight, TdxSkinElement* AElement) {
  TSize Result;
  Result.cy = ACaptionHeight;
  // With the default rounding mode nearbyint sends halves to the even neighbour: height 21 with
  // factor 1.5 is 31.5 and becomes 32, while height 19 is 28.5 and becomes 28.
  Result.cx = Integer(std::nearbyint(Double(ACaptionHeight) * Double(CalculateScaleFactor(AElement))));
  // An image that is not resized can be centred exactly only if the space left over is even. For a
  // 9 by 9 image in a 32 by 21 button, 9 + 32 is odd, so the width drops to 31 and leaves 11
  // pixels on both sides; 9 + 21 is even, so the height stays. Sizes are lowered, not raised, so
  // the button does not outgrow the caption.
  if (AElement && AElement->Image()->Stretch() == smNoResize) {
    const TSize Frame = AElement->Size();
    if ((Frame.cx + Result.cx) % 2 != 0) --Result.cx;
    if ((Frame.cy + Result.cy) % 2 != 0) --Result.cy;
  }
  return Result;
}

bool TdxSkinElementHelper::IsAlternateImageSetUsed(TdxSkinElement* AElement, Integer AImageIndex,
                                                   TdxSkinElementState AState) {
  // CanUseAlternateImageSet wants somewhere to put the attributes; here just the yes or no
  // matters, so they are dropped. A null element answers false before the screen is asked for its
  // colour depth.
  TdxSkinAlternateImageAttributes* Attributes = nullptr;
  return AElement &&
         AElement->CanUseAlternateImageSet(AImageIndex, AState, dxskininfoos::ScreenNeedsLowColors(), Attributes);
}

// ---------------------------------------------------------------------------
// TdxSkinInfo
void TdxSkinInfo::Create(TdxSkin* ASkin) {
  // The plain Create has to run first, since SetSkin compares with FSkin and registers this object
  // as a listener.
  Create();
  SetSkin(ASkin);
}

// Takes the skin out before freeing it. SetSkin(nullptr) unregisters the listener, frees the
// scroll bar objects and clears the fields that point into the skin; as its new value is null it
// does not free the old skin, so the pointer saved here is the one that must be freed.
void TdxSkinInfo::Destroy() {
  TdxSkin* Skin = FSkin;
  SetSkin(nullptr);
  FreeObj(Skin);
  inherited::Destroy();
}

// Swaps the indexed skin and takes over ownership of the new one. Null is allowed and leaves an
// empty index; in that case the old skin passes back to the caller, which is what Destroy relies
// on.
void TdxSkinInfo::SetSkin(TdxSkin* AValue) {
  // More than a shortcut: with the same skin passed in again, the code below would go on to free
  // the very skin it had just installed.
  if (AValue == FSkin) return;
  TdxSkin* Old = FSkin;
  // Teardown and unregistering happen while FSkin still names the old skin, so that its later
  // changes and its destruction no longer reach this index.
  if (Old) {
    FinalizeSkinInfo();
    Old->RemoveListener(static_cast<IdxSkinChangeListener*>(this));
  }
  FSkin = AValue;
  if (FSkin) FSkin->AddListener(static_cast<IdxSkinChangeListener*>(this));
  // Runs before the old skin is freed, so that the fields have already been reset and no longer
  // point into it when it goes. With a null skin it does the reset and nothing more.
  InitializeSkinInfo();
  // The index owns its skin, so the one replaced goes with it; Destroy
  // takes the skin out first and frees it itself.
  if (Old && AValue) Old->Free();
}

// Listener callback: a change may have replaced or removed objects the fields point at, so the
// whole index is rebuilt.
void TdxSkinInfo::SkinChanged(TdxSkin* /*ASkin*/) {
  // A rebuild may itself change the skin by adding blank groups and elements. A notification that
  // arrives meanwhile is ignored, as it would otherwise start another rebuild inside the running
  // one.
  if (FInitializing) return;
  FinalizeSkinInfo();
  InitializeSkinInfo();
}

// The scroll bar objects are what the index allocates for itself. The group, element, colour and
// property fields point at objects held in the skin and must not be freed here.
void TdxSkinInfo::FinalizeSkinInfo() { FinalizeScrollBarElements(); }

// Leaves the slots null, so it can run several times in a row, as it does on a skin change: once
// from FinalizeSkinInfo, once at the start of the rebuild and once more before the slots are
// filled.
void TdxSkinInfo::FinalizeScrollBarElements() {
  for (auto& Row : ScrollBar_Elements)
    for (TdxSkinScrollInfo*& Info : Row) FreeAndNil(Info);
}

// Called by the property lookups before they search, so the hook also hears of properties the skin
// lacks. The owner names are worked out only when a hook is set.
void TdxSkinInfo::Notify(TdxSkinPersistent* AObject, const String& AName, const String& AClassName) {
  if (OnLookup) OnLookup(OwnerGroupName(AObject), OwnerElementName(AObject), AName, AClassName);
}

// Clears sosUnused and keeps the other states, so a blank that has been looked up still carries
// sosUnassigned and can be told from an object the skin came with. Null is accepted, which lets
// callers pass a failed search straight on.
void TdxSkinInfo::MarkObjectUsed(TdxSkinCustomObject* AObject) {
  if (AObject) AObject->SetState(AObject->State() - TdxSkinObjectStates{sosUnused});
}

// Adds an empty group to the skin itself, which holds it from then on. It starts as unassigned and
// unused; GetGroupByName clears the second mark at once.
TdxSkinControlGroup* TdxSkinInfo::CreateBlankGroup(const String& AName) {
  TdxSkinControlGroup* Result = FSkin->AddGroup(AName);
  Result->SetState({sosUnassigned, sosUnused});
  return Result;
}

TdxSkinElement* TdxSkinInfo::CreateBlankElement(TdxSkinControlGroup* AGroup, const String& AName) {
  TdxSkinElement* Result = AGroup->AddElement(AName);
  Result->Image()->SetStates({esNormal});
  Result->Image()->SetStretch(smStretch);
  // The stream is a plain allocation, so it is freed by hand on both paths: in the handler before
  // the exception goes on, and after a successful load.
  TMemoryStream* Stream = New<TMemoryStream>();
  try {
    Stream->WriteBuffer(BlankTexturePng, sizeof(BlankTexturePng));
    // Writing leaves the position at the end of the data; without the rewind the texture would
    // find nothing to read.
    Stream->SetPosition(0);
    Result->Image()->Texture()->LoadFromStream(Stream);
  } catch (...) {
    Stream->Free();
    throw;
  }
  Stream->Free();
  Result->SetState({sosUnassigned, sosUnused});
  return Result;
}

// Finds a group by exact, case-sensitive name; with duplicates the first one wins. A missing group
// is added as a blank, so the result is null only when there is no skin.
TdxSkinControlGroup* TdxSkinInfo::GetGroupByName(const String& AName) {
  if (!FSkin) return nullptr;
  if (OnLookup) OnLookup(AName, String(), String(), String());
  TdxSkinControlGroup* Result = nullptr;
  for (Integer I = 0; I < FSkin->GroupCount() && !Result; ++I)
    if (FSkin->Groups(I)->Name() == AName) Result = FSkin->Groups(I);
  if (!Result) Result = CreateBlankGroup(AName);
  MarkObjectUsed(Result);
  return Result;
}

// Finds an element of a group and marks it used, adding a blank if it is missing and AAllowCreate
// is set. Null means there was no group, or the element is missing and may not be created.
TdxSkinElement* TdxSkinInfo::GetElementByName(TdxSkinControlGroup* AGroup, const String& AName, bool AAllowCreate) {
  if (!AGroup) return nullptr;
  // The last argument tells the hook whether a missing element would be created, not whether this
  // one was. An empty element name is not reported, as the hook would take it for a group lookup.
  if (OnLookup && !AName.empty()) OnLookup(AGroup->Name(), AName, String(), AAllowCreate ? u"blank" : u"");
  TdxSkinElement* Result = FindElement(AGroup, AName);
  if (!Result && AAllowCreate) {
    Result = CreateBlankElement(AGroup, AName);
    // FindElement fills a group's map once per rebuild, so a new blank has to be entered by hand.
    // Otherwise a second request for the same name, such as the two for seEditors_EditorButton in
    // the glyph table, would miss it and add another blank to the skin.
    if (FInitializing) FElements[AGroup][AName] = Result;
  }
  MarkObjectUsed(Result);
  return Result;
}

// Searches through a map per group during a rebuild, when hundreds of names are asked for in a
// row, and through the group itself at other times. The map is trusted only while FInitializing is
// set, because later changes to the group would not show in it.
TdxSkinElement* TdxSkinInfo::FindElement(TdxSkinControlGroup* AGroup, const String& AName) {
  if (!FInitializing) return AGroup->GetElementByName(AName);
  // Added is true on the first request for this group in the rebuild; only then is the map filled.
  auto [It, Added] = FElements.try_emplace(AGroup);
  // Goes from the last element to the first, so that with duplicate names the lowest index is
  // written last and wins. If elements 2 and 5 share a name, 5 is stored first and then replaced
  // by 2.
  if (Added)
    for (Integer I = AGroup->Count() - 1; I >= 0; --I) It->second[AGroup->Elements(I)->Name()] = AGroup->Elements(I);
  auto Found = It->second.find(AName);
  return Found != It->second.end() ? Found->second : nullptr;
}

// The first property of that exact name; the lists are short, so a scan
// beats sorting them.
TdxSkinProperty* TdxSkinInfo::GetPropertyByName(TdxSkinPersistent* AObject, const String& AName) {
  if (!AObject) return nullptr;
  TdxSkinProperty* Result = nullptr;
  for (Integer I = 0; I < AObject->PropertyCount() && !Result; ++I)
    if (AObject->Properties(I)->Name() == AName) Result = AObject->Properties(I);
  // Happens before the callers check the class, so a property of the right name but another class
  // is marked used as well, although they report it as absent.
  MarkObjectUsed(Result);
  return Result;
}

namespace {
// A property of the expected name but another class counts as absent: the
// rebuild runs inside paints and must not raise.
template <class T>
T* TypedProperty(TdxSkinProperty* AProperty) {
  // The class is tested before the static_cast, and a null property passes through as null.
  return AProperty && AProperty->Is<T>() ? static_cast<T*>(AProperty) : nullptr;
}
}  // namespace

// Finds a colour property on a group or element. A null owner returns at once and the hook is not
// told; the boolean, integer and rectangle versions do the same.
TdxSkinColor* TdxSkinInfo::GetColorByName(TdxSkinPersistent* AObject, const String& AName) {
  if (!AObject) return nullptr;
  Notify(AObject, AName, u"TdxSkinColor");
  return TypedProperty<TdxSkinColor>(GetPropertyByName(AObject, AName));
}

// Searches the skin's own colour list instead of the properties of a group or element.
TdxSkinColor* TdxSkinInfo::GetColorByName(const String& AName) {
  if (!FSkin) return nullptr;
  // Group and element are left empty, which marks this for the hook as a skin-level colour.
  if (OnLookup) OnLookup(String(), String(), AName, u"TdxSkinColor");
  // The list may hold other property classes; those count as absent.
  for (Integer I = 0; I < FSkin->ColorCount(); ++I) {
    // The qualified call fetches the entry as the base class, so its real class can be tested
    // before the cast.
    TdxSkinCustomObject* C = FSkin->ColorList()->TdxSkinCustomObjectList::Items(I);
    // The first entry of that name settles the matter: if it is not a colour the answer is null,
    // and the search does not go on to later entries.
    if (C->Name() == AName) return C->Is<TdxSkinColor>() ? static_cast<TdxSkinColor*>(C) : nullptr;
  }
  return nullptr;
}

// Null when the property is absent or of another class, so callers can tell that from a stored
// false.
TdxSkinBooleanProperty* TdxSkinInfo::GetBoolPropertyByName(TdxSkinPersistent* AObject, const String& AName) {
  if (!AObject) return nullptr;
  Notify(AObject, AName, u"TdxSkinBooleanProperty");
  return TypedProperty<TdxSkinBooleanProperty>(GetPropertyByName(AObject, AName));
}

// Returns the property object, so null can be told from a stored zero. GetIntegerPropertyValue is
// the version for callers that want a number with a default.
TdxSkinIntegerProperty* TdxSkinInfo::GetIntegerPropertyByName(TdxSkinPersistent* AObject, const String& AName) {
  if (!AObject) return nullptr;
  Notify(AObject, AName, u"TdxSkinIntegerProperty");
  return TypedProperty<TdxSkinIntegerProperty>(GetPropertyByName(AObject, AName));
}

// Null when absent; there is no default rectangle, so users of the fields filled from here must
// test for null.
TdxSkinRectProperty* TdxSkinInfo::GetRectPropertyByName(TdxSkinPersistent* AObject, const String& AName) {
  if (!AObject) return nullptr;
  Notify(AObject, AName, u"TdxSkinRectProperty");
  return TypedProperty<TdxSkinRectProperty>(GetPropertyByName(AObject, AName));
}

// Gives the value itself, with clDefault for a null owner, a missing property or one of another
// class.
TColor TdxSkinInfo::GetColorValueByName(TdxSkinPersistent* AObject, const String& AName) {
  TdxSkinColor* C = GetColorByName(AObject, AName);
  return C ? C->Value() : clDefault;
}

// Joins two properties: the colour, and an integer named after it with Alpha added, so
// TextGlowColor goes with TextGlowColorAlpha. Without the second the colour is opaque, at 255. The
// cast to Byte keeps the low eight bits, so the stored alpha has to lie between 0 and 255 to come
// through unchanged.
TdxAlphaColor TdxSkinInfo::GetAlphaColorValueByName(TdxSkinPersistent* AObject, const String& AName) {
  const TColor C = GetColorValueByName(AObject, AName);
  return dxColorToAlphaColor(C, Byte(GetIntegerPropertyValue(AObject, AName + u"Alpha", 255)));
}

// The default also stands in for a null owner and for a property of another class, not just for a
// missing one.
Integer TdxSkinInfo::GetIntegerPropertyValue(TdxSkinPersistent* AObject, const String& APropertyName,
                                             Integer ADefaultValue) {
  TdxSkinIntegerProperty* P = GetIntegerPropertyByName(AObject, APropertyName);
  return P ? P->Value() : ADefaultValue;
}

// Maps a group id to the field holding that group. Gives null until InitializeGroups has filled
// the field, and null for the whole life of an index without a skin.
TdxSkinControlGroup* TdxSkinInfo::GroupOf(TdxSkinGroupId AId) const {
  for (const TGroupField& F : GroupFields)
    if (F.Id == AId) return this->*F.Field;
  return nullptr;
}

// Finds the object a property is read from. For spForm_FormCaption_FontDelta that is the element
// stored under seForm_FormCaption; for spForm__TextShadowColor it is GroupForm.
TdxSkinPersistent* TdxSkinInfo::OwnerOf(TdxSkinPropertyId AId) const {
  const int Element = PropertyOwners[AId];
  // Filled by GetElementByName(TdxSkinElementId) and nowhere else, so an element must have been
  // looked up by id earlier in the same rebuild. If not, this is null and its properties read as
  // absent without any error. Keep each element lookup ahead of its property lookups when moving
  // lines.
  if (Element >= 0) return FElementsById[size_t(Element)];
  return GroupOf(TdxSkinGroupId(GroupIndex(Properties[AId].Group)));
}

// Resolves an element id to group, name and blank flag through the tables. If the group is null,
// so is the result.
TdxSkinElement* TdxSkinInfo::GetElementByName(TdxSkinElementId AId) {
  TdxSkinElement* Result = GetElementByName(GroupOf(ElementGroups[AId]), NameOf(Elements[AId].Name),
                                            Elements[AId].CreatedBlank);
  // Stored even when null, and needed by OwnerOf: this is what makes the element's properties
  // reachable by id.
  FElementsById[AId] = Result;
  return Result;
}

// The lookups by enumerator from here on turn the id into a name, and for properties also into an
// owner, then hand over to the String versions, so hook calls, class checks and defaults are the
// same on both routes.
TdxSkinColor* TdxSkinInfo::GetColorByName(TdxSkinColorId AId) { return GetColorByName(NameOf(SkinColors[AId])); }

TdxSkinColor* TdxSkinInfo::GetColorByName(TdxSkinPropertyId AId) {
  return GetColorByName(OwnerOf(AId), NameOf(Properties[AId].Name));
}

TColor TdxSkinInfo::GetColorValueByName(TdxSkinPropertyId AId) {
  return GetColorValueByName(OwnerOf(AId), NameOf(Properties[AId].Name));
}

TdxAlphaColor TdxSkinInfo::GetAlphaColorValueByName(TdxSkinPropertyId AId) {
  return GetAlphaColorValueByName(OwnerOf(AId), NameOf(Properties[AId].Name));
}

TdxSkinBooleanProperty* TdxSkinInfo::GetBoolPropertyByName(TdxSkinPropertyId AId) {
  return GetBoolPropertyByName(OwnerOf(AId), NameOf(Properties[AId].Name));
}

TdxSkinIntegerProperty* TdxSkinInfo::GetIntegerPropertyByName(TdxSkinPropertyId AId) {
  return GetIntegerPropertyByName(OwnerOf(AId), NameOf(Properties[AId].Name));
}

TdxSkinRectProperty* TdxSkinInfo::GetRectPropertyByName(TdxSkinPropertyId AId) {
  return GetRectPropertyByName(OwnerOf(AId), NameOf(Properties[AId].Name));
}

Integer TdxSkinInfo::GetIntegerPropertyValue(TdxSkinPropertyId AId, Integer ADefaultValue) {
  return GetIntegerPropertyValue(OwnerOf(AId), NameOf(Properties[AId].Name), ADefaultValue);
}

// Lets the text colour fields be filled from an element that may be missing; clDefault is also
// what a missing colour property gives.
TColor TdxSkinInfo::ElementTextColor(TdxSkinElement* AElement) {
  return AElement ? AElement->TextColor() : clDefault;
}

// Rebuilds the whole index from FSkin. Each rebuild starts from empty fields, so nothing from an
// earlier skin survives, and with no skin the index simply stays empty.
void TdxSkinInfo::InitializeSkinInfo() {
  // Must come before the fields are reset, while the pointers to the scroll bar objects are still
  // known to be there to free.
  FinalizeScrollBarElements();
  // Assigns through the base class, so the fields declared in TdxSkinInfoFields return to their
  // defaults while FSkin, the listener registration and the rest of the object are left alone.
  static_cast<TdxSkinInfoFields&>(*this) = TdxSkinInfoFields();
  FElementsById.fill(nullptr);
  if (!FSkin) return;
  // Switches FindElement to its maps and makes SkinChanged ignore notifications until the rebuild
  // ends.
  FInitializing = true;
  FElements.clear();
  try {
    // Has to be the first step: the later ones find their elements and group properties through
    // the group fields it fills.
    InitializeGroups();
    InitializeAlertWindowElements();
    InitializeBarElements();
    InitializeFormElements();
    InitializeDockControlElements();
    InitializeBreadcrumbEditElements();
    InitializeButtonElements();
    InitializeFooterElements();
    InitializeCalcEditColors();
    InitializeCalendarColors();
    InitializeCheckboxElements();
    InitializeClockElements();
    InitializeEditorsElements();
    InitializeGroupBoxElements();
    InitializeGridElements();
    InitializeGalleryElements();
    InitializeGaugeElements();
    InitializeIndicatorImages();
    InitializeNavBarElements();
    InitializeNavigatorElements();
    InitializeSchedulerElements();
    InitializeHeaderElements();
    InitializeFilterElements();
    InitializePageControlElements();
    InitializeProgressBarElements();
    InitializeRadioGroupElements();
    InitializeScrollBarElements();
    InitializeRibbonElements();
    InitializeSizeGripElements();
    InitializeSplitterElements();
    InitializeTrackBarElements();
    InitializeScreenTipElements();
    InitializeToggleSwitchElements();
    InitializeTileControlElements();
    InitializePrintingElements();
    InitializeMapControlElements();
    InitializeLayoutViewElements();
    InitializeColors();
  } catch (...) {
    // Undoes the rebuild mode before passing the exception on. With the flag left set, SkinChanged
    // would ignore later changes and FindElement would go on using maps. Fields filled before the
    // failure keep their values.
    FElements.clear();
    FInitializing = false;
    throw;
  }
  // The maps hold plain pointers to groups and elements and are not kept up to date after the
  // rebuild, so they are dropped here.
  FElements.clear();
  FInitializing = false;
}

// ---------------------------------------------------------------------------
// The steps of a rebuild, in order.
void TdxSkinInfo::InitializeGroups() {
  // Walks the table in its own order, not the order of Groups. F.Id picks the name, since the
  // enumerators index Groups, and this->*F.Field is the field that receives the group.
  for (const TGroupField& F : GroupFields) this->*F.Field = GetGroupByName(NameOf(Groups[F.Id]));
}

void TdxSkinInfo::InitializeAlertWindowElements() {
  AlertWindow = GetElementByName(seCommon_AlertWindow);
  AlertWindowButton = GetElementByName(seCommon_AlertWindowButton);
  AlertWindowButtonGlyphs = GetElementByName(seCommon_AlertWindowButtonGlyphs);
  AlertWindowCaption = GetElementByName(seCommon_AlertWindowCaption);
  // Belongs to the AlertWindow element, so it follows that lookup. Zero is used if the skin does
  // not give a radius.
  AlertWindowCornerRadius = GetIntegerPropertyValue(spCommon_AlertWindow_CornerRadius, 0);
  AlertWindowNavigationPanel = GetElementByName(seCommon_AlertWindowNavigationPanel);
  AlertWindowNavigationPanelButton = GetElementByName(seCommon_AlertWindowNavigationPanelButton);
}

// Fills the bar and menu fields from the Bars group. Field and element names do not always match,
// for instance FloatingBar comes from FloatBar, so go by the enumerator when tracing a field back
// to the skin.
void TdxSkinInfo::InitializeBarElements() {
  Bar = GetElementByName(seBars_Bar);
  BarCustomize = GetElementByName(seBars_BarCustomize);
  BarCustomizeVertical = GetElementByName(seBars_BarCustomizeVertical);
  BarDrag = GetElementByName(seBars_BarDragGrip);
  BarDragVertical = GetElementByName(seBars_BarDragGripVertical);
  BarMDIButtonClose = GetElementByName(seBars_MDIButtonClose);
  BarMDIButtonMinimize = GetElementByName(seBars_MDIButtonMinimize);
  BarMDIButtonRestore = GetElementByName(seBars_MDIButtonRestore);
  BarSeparator = GetElementByName(seBars_BarSeparator);
  BarVertical = GetElementByName(seBars_BarVertical);
  BarVerticalSeparator = GetElementByName(seBars_BarSeparatorVertical);
  Dock = GetElementByName(seBars_Dock);
  FloatingBar = GetElementByName(seBars_FloatBar);
  ItemSeparator = GetElementByName(seBars_ItemSeparator);
  LinkBorderPainter = GetElementByName(seBars_LinkStatic);
  LinkSelected = GetElementByName(seBars_LinkSelected);
  MainMenu = GetElementByName(seBars_MainMenu);
  MainMenuCustomize = GetElementByName(seBars_MainMenuCustomize);
  MainMenuDrag = GetElementByName(seBars_MainMenuDrag);
  MainMenuLinkSelected = GetElementByName(seBars_MainMenuLinkSelected);
  MainMenuVertical = GetElementByName(seBars_MainMenuVertical);
  PopupMenu = GetElementByName(seBars_PopupMenu);
  PopupMenuCheck = GetElementByName(seBars_PopupMenuCheck);
  PopupMenuExpandButton = GetElementByName(seBars_PopupMenuExpandButton);
  PopupMenuLinkSelected = GetElementByName(seBars_PopupMenuLinkSelected);
  PopupMenuSeparator = GetElementByName(seBars_PopupMenuSeparator);
  PopupMenuSideStrip = GetElementByName(seBars_PopupMenuSideStrip);
  PopupMenuSideStripNonRecent = GetElementByName(seBars_PopupMenuSideStripNonRecent);
  // The split button is made of two elements: the label part goes here and the arrow part into
  // PopupMenuSplitButton2.
  PopupMenuSplitButton = GetElementByName(seBars_PopupMenuDropDownButtonLabel);
  PopupMenuSplitButton2 = GetElementByName(seBars_PopupMenuDropDownButtonArrow);
}

void TdxSkinInfo::InitializeFormElements() {
  InitializeFormIcons();
  // Has to stay above the FontDelta line at the end: it looks up seForm_FormCaption, the owner of
  // that property.
  InitializeFormFrames();
  FormStatusBar = GetElementByName(seBars_StatusBar);
  FormContent = GetElementByName(seForm_FormContent);
  FormInactiveColor = GetColorByName(spForm__TextColorInactive);
  FormTextShadowColor = GetColorByName(spForm__TextShadowColor);
  // At least 1 whatever the skin says: a missing value counts as 0 and gives 1, a stored -2 also
  // gives 1, and a stored 3 stays 3.
  FormCaptionDelta = std::max(1, GetIntegerPropertyValue(spForm_FormCaption_FontDelta, 0));
}

void TdxSkinInfo::InitializeFormIcons() {
  // The first index is false for the small-caption form and true for the standard one. The small
  // form gets a close icon and no others, so its remaining slots stay null and users must check
  // for that.
  for (auto& Row : FormIcons) Row.fill(nullptr);
  FormIcons[false][sfiClose] = GetElementByName(seForm_SmallFormButtonClose);
  FormIcons[true][sfiClose] = GetElementByName(seForm_FormButtonClose);
  FormIcons[true][sfiHelp] = GetElementByName(seForm_FormButtonHelp);
  FormIcons[true][sfiMaximize] = GetElementByName(seForm_FormButtonMaximize);
  FormIcons[true][sfiMinimize] = GetElementByName(seForm_FormButtonMinimize);
  FormIcons[true][sfiRestore] = GetElementByName(seForm_FormButtonRestore);
}

void TdxSkinInfo::InitializeFormFrames() {
  // Rows are the small-caption and the standard form, columns the sides in the order left, top,
  // right, bottom. The columns are indexed by the side constants from bLeft to bBottom and must
  // keep that order. The rows differ just in the caption, so the two forms share their left, right
  // and bottom elements.
  static constexpr TdxSkinElementId Names[2][4] = {
      {seForm_FormFrameLeft, seForm_SmallFormCaption, seForm_FormFrameRight, seForm_FormFrameBottom},
      {seForm_FormFrameLeft, seForm_FormCaption, seForm_FormFrameRight, seForm_FormFrameBottom}};
  for (int B = 0; B < 2; ++B) {
    for (int Side = bLeft; Side <= bBottom; ++Side)
      FormFrames[size_t(B)][size_t(Side)] = GetElementByName(Names[B][Side]);
    TRect& W = FormBorderWidths[size_t(B)];
    // Top is left at zero: the caption takes that side and its height is not counted as a border.
    // A side whose element is missing stays zero too.
    W = TRect();
    // Left and right borders take the element's width, the bottom one its height. A left frame
    // element 8 wide makes W.Left 8.
    if (TdxSkinElement* E = FormFrames[size_t(B)][bLeft]) W.Left = E->Size().cx;
    if (TdxSkinElement* E = FormFrames[size_t(B)][bRight]) W.Right = E->Size().cx;
    if (TdxSkinElement* E = FormFrames[size_t(B)][bBottom]) W.Bottom = E->Size().cy;
  }
}

void TdxSkinInfo::InitializeDockControlElements() {
  TdxSkinControlGroup* G = GroupDocking;
  DockControlHideBarButtons = GetElementByName(seDocking_TabHeaderAutoHideBar);
  DockControlTabButtonHorz = GetElementByName(seDocking_TabButtonHorz);
  DockControlTabButtonVert = GetElementByName(seDocking_TabButtonVert);
  DockControlTabHeader = GetElementByName(seDocking_TabHeader);
  DockControlTabHeaderBackground = GetElementByName(seDocking_TabHeaderBackground);
  DockControlTabHeaderCloseButton = GetElementByName(seDocking_TabHeaderCloseButton);
  DockControlTabHeaderLine = GetElementByName(seDocking_TabHeaderLine);
  DockControlWindowButton = GetElementByName(seDocking_DockWindowButton);
  DockControlWindowButtonGlyphs = GetElementByName(seDocking_DockWindowButtonGlyphs);
  DockControlHideBar = GetElementByName(seDocking_AutoHideBar);
  DockControlHideBarLeft = GetElementByName(seDocking_AutoHideBarLeft);
  DockControlHideBarRight = GetElementByName(seDocking_AutoHideBarRight);
  DockControlHideBarBottom = GetElementByName(seDocking_AutoHideBarBottom);
  DockControlCaption = GetElementByName(seDocking_DockWindowCaption);
  DockControlBorder = GetElementByName(seDocking_DockWindowBorder);
  // Read from the caption element looked up two lines above. The field holds a colour value, not a
  // property, so a missing one shows as clDefault.
  DockControlCaptionNonFocusedTextColor = GetColorValueByName(spDocking_DockWindowCaption_InactiveCaptionTextColor);
  DockControlIndents.fill(0);
  if (G) {
    // The slots are, in order, the growth of the active tab header downwards, sideways and
    // upwards. Code reading DockControlIndents depends on that order.
    DockControlIndents[0] = GetIntegerPropertyValue(spDocking__ActiveTabHeaderDownGrow, 0);
    DockControlIndents[1] = GetIntegerPropertyValue(spDocking__ActiveTabHeaderHGrow, 0);
    DockControlIndents[2] = GetIntegerPropertyValue(spDocking__ActiveTabHeaderUpGrow, 0);
  }
}

void TdxSkinInfo::InitializeBreadcrumbEditElements() {
  BreadcrumbEditButton = GetElementByName(seEditors_BreadcrumbEditButton);
  BreadcrumbEditButtonsAreaSeparator = GetElementByName(seEditors_BreadcrumbEditButtonsAreaSeparator);
  BreadcrumbEditDropDownButton = GetElementByName(seEditors_BreadcrumbEditDropDownButton);
  BreadcrumbEditNodeButton = GetElementByName(seEditors_BreadcrumbEditNodeButton);
  BreadcrumbEditNodeSplitButtonLeft = GetElementByName(seEditors_BreadcrumbEditNodeSplitButtonLeft);
  BreadcrumbEditNodeSplitButtonRight = GetElementByName(seEditors_BreadcrumbEditNodeSplitButtonRight);
  BreadcrumbEditProgressChunk = GetElementByName(seEditors_BreadcrumbEditProgressChunk);
  BreadcrumbEditProgressChunkOverlay = GetElementByName(seEditors_BreadcrumbEditProgressChunkOverlay);
  BreadcrumbEditProgressChunkPadding = GetRectPropertyByName(spEditors__BreadcrumbEditProgressChunkPadding);
  // Normal, focused, hot, disabled. The border list below follows the same order, because one
  // index serves both arrays in the loop.
  static constexpr TdxSkinPropertyId Backgrounds[] = {
      spEditors__BreadcrumbEditBackgroundColor, spEditors__BreadcrumbEditBackgroundFocusedColor,
      spEditors__BreadcrumbEditBackgroundHotColor, spEditors__BreadcrumbEditBackgroundDisabledColor};
  static constexpr TdxSkinPropertyId Borders[] = {
      spEditors__BreadcrumbEditBorderColor, spEditors__BreadcrumbEditBorderFocusedColor,
      spEditors__BreadcrumbEditBorderHotColor, spEditors__BreadcrumbEditBorderDisabledColor};
  for (size_t I = 0; I < BreadcrumbEditBackgroundColors.size(); ++I) {
    BreadcrumbEditBackgroundColors[I] = GetColorByName(Backgrounds[I]);
    BreadcrumbEditBordersColors[I] = GetColorByName(Borders[I]);
  }
  TdxSkinBooleanProperty* Merge = GetBoolPropertyByName(spEditors_BreadcrumbEditButton_MergeBorders);
  // A missing property counts as false.
  BreadcrumbEditButtonMergeBorders = Merge && Merge->Value();
}

void TdxSkinInfo::InitializeButtonElements() {
  BackButton = GetElementByName(seCommon_BackButton);
  ButtonElements = GetElementByName(seCommon_Button);
  // Shared with the grid: the expand button is the Grid group's PlusMinus element, not one from
  // Common.
  ExpandButton = GetElementByName(seGrid_PlusMinus);
  // Without a button element the field keeps the null it got from the reset.
  if (ButtonElements) ButtonDisabled = GetColorByName(spCommon_Button_DisabledText);
  DropDownButtonLeft = GetElementByName(seCommon_DropDownButtonLeft);
  DropDownButtonRight = GetElementByName(seCommon_DropDownButtonRight);
}

void TdxSkinInfo::InitializeFooterElements() {
  FooterCell = GetElementByName(seGrid_FooterCell);
  FooterPanel = GetElementByName(seGrid_FooterPanel);
}

// Gives each calculator button kind the text colour of its family, so several slots point at the
// same property: cbMC, cbMR, cbMS and cbMP all hold the memory operation colour.
void TdxSkinInfo::InitializeCalcEditColors() {
  // Relies on the button kinds being consecutive from cbBack to cbNone, as they are both the loop
  // counter and the array index.
  for (int K = cbBack; K <= cbNone; ++K) {
    TdxSkinPropertyId Name;
    switch (TcxCalcButtonKind(K)) {
      case cbBack:
      case cbCancel:
      case cbClear:
        Name = spEditors__CalcEditEditingOperationTextColor;
        break;
      case cbMC:
      case cbMR:
      case cbMS:
      case cbMP:
        Name = spEditors__CalcEditMemoryOperationTextColor;
        break;
      case cbDiv:
      case cbMul:
      case cbSub:
      case cbAdd:
        Name = spEditors__CalcEditArithmeticOperationTextColor;
        break;
      case cbSqrt:
      case cbPercent:
      case cbRev:
      case cbEqual:
      case cbNone:
        Name = spEditors__CalcEditScientificOperationTextColor;
        break;
      // Takes the kinds not named above. A new kind added inside the range lands here and gets the
      // digit colour unless it is given a case of its own.
      default:
        Name = spEditors__CalcEditDigitTextColor;
    }
    CalcEditButtonTextColors[size_t(K)] = GetColorByName(Name);
  }
}

void TdxSkinInfo::InitializeCalendarColors() {
  // These are properties of the Editors group itself, so they need no element lookup before them.
  // A colour the skin lacks leaves its field null.
  CalendarDayTextColor = GetColorByName(spEditors__CalendarDayTextColor);
  CalendarHolidayTextColor = GetColorByName(spEditors__CalendarHolidayTextColor);
  CalendarInactiveDayTextColor = GetColorByName(spEditors__CalendarInactiveDayTextColor);
  CalendarSelectedDayTextColor = GetColorByName(spEditors__CalendarSelectedDayTextColor);
  CalendarSelectedDayColor = GetColorByName(spEditors__CalendarSelectedDayColor);
  CalendarSeparatorColor = GetColorByName(spEditors__CalendarSeparatorColor);
  CalendarTodayFrameColor = GetColorByName(spEditors__CalendarTodayFrameColor);
  CalendarTodayTextColor = GetColorByName(spEditors__CalendarTodayTextColor);
}

void TdxSkinInfo::InitializeCheckboxElements() { CheckboxElement = GetElementByName(seEditors_Checkbox); }

void TdxSkinInfo::InitializeClockElements() {
  // False is the face and true the glass.
  ClockElements[false] = GetElementByName(seEditors_ClockFace);
  ClockElements[true] = GetElementByName(seEditors_ClockGlass);
}

void TdxSkinInfo::InitializeEditorsElements() {
  LabelLine[false] = GetElementByName(seEditors_LabelLine);
  LabelLine[true] = GetElementByName(seEditors_LabelLineVert);
  BevelShapeColor1 = GetColorByName(spEditors__BevelShapeColor1);
  BevelShapeColor2 = GetColorByName(spEditors__BevelShapeColor2);
  ZoomInButton = GetElementByName(seEditors_ZoomInButton);
  ZoomOutButton = GetElementByName(seEditors_ZoomOutButton);
  // False is the ordinary button and true the close button.
  EditButtonElements[false] = GetElementByName(seEditors_EditorButton);
  EditButtonElements[true] = GetElementByName(seEditors_CloseButton);
  // Indexed by the kind of glyph, so the order is fixed. Kinds 2 and 3 both take the general
  // editor button element, which is therefore looked up repeatedly; the map in FindElement makes
  // that cheap.
  static constexpr TdxSkinElementId Glyphs[] = {
      seEditors_CloseButton,   seEditors_ComboButtonGlyph, seEditors_EditorButton,  seEditors_EditorButton,
      seEditors_SpinUpGlyph,   seEditors_SpinDownGlyph,    seEditors_SpinLeftGlyph, seEditors_SpinRightGlyph};
  for (size_t K = 0; K < EditButtonGlyphs.size(); ++K) EditButtonGlyphs[K] = GetElementByName(Glyphs[K]);
  TdxSkinBooleanProperty* Merge = GetBoolPropertyByName(spEditors_EditorButton_MergeBorders);
  EditButtonMergeBorders = Merge && Merge->Value();
  // Top, bottom, left, right; the index into SliderArrow follows this order.
  static constexpr TdxSkinElementId Arrows[] = {seEditors_SliderArrowTop, seEditors_SliderArrowBottom,
                                                seEditors_SliderArrowLeft, seEditors_SliderArrowRight};
  for (size_t D = 0; D < SliderArrow.size(); ++D) SliderArrow[D] = GetElementByName(Arrows[D]);
}

void TdxSkinInfo::InitializeGroupBoxElements() {
  GroupBoxClient = GetElementByName(seCommon_GroupPanelNoBorder);
  GroupExpandButton = GetElementByName(seCommon_GroupExpandButton);
  // One row per side in the order top, bottom, left, right, which must be the order of the
  // position constants from cxgpTop up to cxgpCenter, because the rows are read by that index.
  static constexpr TCaptionedSide Sides[] = {
      {seCommon_GroupPanelTop, seCommon_GroupPanelCaptionTop,
       spCommon_GroupPanelCaptionTop_TailSize, spCommon_GroupPanelCaptionTop_TextPadding},
      {seCommon_GroupPanelBottom, seCommon_GroupPanelCaptionBottom,
       spCommon_GroupPanelCaptionBottom_TailSize, spCommon_GroupPanelCaptionBottom_TextPadding},
      {seCommon_GroupPanelLeft, seCommon_GroupPanelCaptionLeft,
       spCommon_GroupPanelCaptionLeft_TailSize, spCommon_GroupPanelCaptionLeft_TextPadding},
      {seCommon_GroupPanelRight, seCommon_GroupPanelCaptionRight,
       spCommon_GroupPanelCaptionRight_TailSize, spCommon_GroupPanelCaptionRight_TextPadding},
  };
  InitializeCaptionedSides(Sides, seCommon_GroupPanel, GroupBoxElements, GroupBoxCaptionElements,
                           GroupBoxCaptionTailSizes, GroupBoxCaptionTextPadding);
}

// Fills the frames, captions, tail sizes and text paddings of a panel that has a caption on each
// side; used for group boxes and for layout view records. The table is taken as a reference to an
// array of exactly cxgpCenter rows, so one with a side too few or too many does not compile.
void TdxSkinInfo::InitializeCaptionedSides(const TCaptionedSide (&ASides)[cxgpCenter], TdxSkinElementId ACenter,
                                           TSideElements& AFrames, TSideElements& ACaptions,
                                           TSideProperties& ATailSizes, TSideProperties& ATextPaddings) {
  for (size_t P = cxgpTop; P < cxgpCenter; ++P) {
    AFrames[P] = GetElementByName(ASides[P].Frame);
    ACaptions[P] = GetElementByName(ASides[P].Caption);
    // The tail size and text padding belong to the caption element of the same row, so they can be
    // read only after the caption lookup above.
    ATailSizes[P] = GetIntegerPropertyByName(ASides[P].TailSize);
    ATextPaddings[P] = GetIntegerPropertyByName(ASides[P].TextPadding);
  }
  // The centre has a frame and no caption, so it is passed separately instead of having a row in
  // the table.
  AFrames[cxgpCenter] = GetElementByName(ACenter);
}

void TdxSkinInfo::InitializeGridElements() {
  GridFixedLine = GetElementByName(seGrid_GridFixedLine);
  CardViewSeparator = GetElementByName(seGrid_CardSeparator);
  GridGroupByBox = GetElementByName(seGrid_GridGroupPanel);
  GridGroupRow = GetElementByName(seGrid_GroupRow);
  GridLine = GetElementByName(seGrid_GridLine);
  VGridCategory = GetElementByName(seVerticalGrid_Category);
  // False is the line between cells and true the border between bands; both come from the
  // VerticalGrid group, unlike the grid fields around them.
  VGridLine[false] = GetElementByName(seVerticalGrid_GridLine);
  VGridLine[true] = GetElementByName(seVerticalGrid_BandBorder);
  VGridRowHeader = GetElementByName(seVerticalGrid_RowHeader);
  // These three belong to the GroupRow element found above, and stay null where the skin has no
  // such colours.
  GridGroupRowStyleOffice11ContentColor = GetColorByName(spGrid_GroupRow_Office11ContentColor);
  GridGroupRowStyleOffice11SeparatorColor = GetColorByName(spGrid_GroupRow_Office11SeparatorColor);
  GridGroupRowStyleOffice11TextColor = GetColorByName(spGrid_GroupRow_Office11TextColor);
}

void TdxSkinInfo::InitializeGalleryElements() {
  GalleryBackground = GetElementByName(seEditors_GalleryBackground);
  GalleryGroup = GetElementByName(seEditors_GalleryGroup);
  GalleryItem = GetElementByName(seEditors_GalleryItem);
  GalleryItemGlyphFrame = GetElementByName(seEditors_GalleryItemGlyphFrame);
}

void TdxSkinInfo::InitializeGaugeElements() { GaugeBackground = GetElementByName(seCommon_GaugeBackground); }

void TdxSkinInfo::InitializeIndicatorImages() { IndicatorImages = GetElementByName(seGrid_IndicatorImages); }

void TdxSkinInfo::InitializeNavBarElements() {
  NavBarBackgroundColor = GetElementByName(seNavBar_Background);
  NavBarGroupClient = GetElementByName(seNavBar_GroupClient);
  NavBarItem = GetElementByName(seNavBar_Item);
  NavBarGroupHeader = GetElementByName(seNavBar_GroupHeader);
  // False is the button element for opening a group and true the one for closing it.
  NavBarGroupButtons[false] = GetElementByName(seNavBar_GroupOpenButton);
  NavBarGroupButtons[true] = GetElementByName(seNavBar_GroupCloseButton);
  NavPaneCollapseButton = GetElementByName(seNavPane_CollapseButton);
  NavPaneCollapsedGroupClient = GetElementByName(seNavPane_CollapsedGroupClient);
  NavPaneExpandButton = GetElementByName(seNavPane_ExpandButton);
  NavPaneFormBorder = GetElementByName(seNavPane_PopupBorder);
  NavPaneFormSizeGrip = GetElementByName(seNavPane_PopupSizeGrip);
  NavPaneGroupButton[false] = GetElementByName(seNavPane_GroupButton);
  NavPaneGroupButton[true] = GetElementByName(seNavPane_GroupButtonSelected);
  NavPaneGroupCaption = GetElementByName(seNavPane_Caption);
  NavPaneSplitter = GetElementByName(seNavPane_Splitter);
  NavPaneScrollButtons[false] = GetElementByName(seNavPane_ScrollUpButton);
  NavPaneScrollButtons[true] = GetElementByName(seNavPane_ScrollDownButton);
  NavPaneOverflowPanel = GetElementByName(seNavPane_OverflowPanel);
  NavPaneOverflowPanelItem = GetElementByName(seNavPane_OverflowPanelItem);
  NavPaneOverflowPanelExpandedItem = GetElementByName(seNavPane_OverflowPanelExpandItem);
  NavPaneGroupClient = GetElementByName(seNavPane_GroupClient);
  NavPaneItem = GetElementByName(seNavPane_Item);
  NavPaneSelectedItem = GetElementByName(seNavPane_ItemSelected);
  // Height and font size are properties of the Caption element, looked up above as
  // NavPaneGroupCaption. The objects are kept, not the numbers, so a missing value can be told
  // from zero.
  NavPaneCaptionHeight = GetIntegerPropertyByName(spNavPane_Caption_Height);
  NavPaneCaptionFontSize = GetIntegerPropertyByName(spNavPane_Caption_FontSize);
  // Filled from the group property OverlapGroupBorders, whose name differs from that of the field.
  NavPaneOffsetGroupBorders = GetBoolPropertyByName(spNavPane__OverlapGroupBorders);
}

void TdxSkinInfo::InitializeNavigatorElements() {
  NavigatorButton = GetElementByName(seEditors_NavigatorButton);
  NavigatorGlyphs = GetElementByName(seEditors_Navigator);
  NavigatorGlyphsVert = GetElementByName(seEditors_NavigatorVert);
}

void TdxSkinInfo::InitializeSchedulerElements() {
  static constexpr TdxSkinPropertyId ResourceColors[] = {
      spScheduler__ResourceColor01, spScheduler__ResourceColor02, spScheduler__ResourceColor03,
      spScheduler__ResourceColor04, spScheduler__ResourceColor05, spScheduler__ResourceColor06,
      spScheduler__ResourceColor07, spScheduler__ResourceColor08, spScheduler__ResourceColor09,
      spScheduler__ResourceColor10, spScheduler__ResourceColor11, spScheduler__ResourceColor12};
  // Ties the list to the declared number of resource colours, so that raising the count without
  // adding names fails to compile and the loop below cannot run past the list.
  static_assert(std::size(ResourceColors) == dxSkinsSchedulerResourceColorsCount);
  for (size_t I = 0; I < SchedulerResourceColors.size(); ++I)
    SchedulerResourceColors[I] = GetColorByName(ResourceColors[I]);
  SchedulerTimeGridHeader[false] = GetElementByName(seScheduler_TimeGridHeader);
  SchedulerTimeGridHeader[true] = GetElementByName(seScheduler_TimeGridHeaderSelected);
  SchedulerTimeLine = GetElementByName(seScheduler_DefaultTimeLine);
  SchedulerTimeRuler = GetElementByName(seScheduler_Ruler);
  SchedulerMoreButton = GetElementByName(seScheduler_MoreButton);
  // False is the right border element and true the appointment itself. The border size and
  // separator colour further down are properties of the latter, so they have to stay below these
  // two lines.
  SchedulerAppointment[false] = GetElementByName(seScheduler_AppointmentRightBorder);
  SchedulerAppointment[true] = GetElementByName(seScheduler_Appointment);
  SchedulerAllDayArea[false] = GetElementByName(seScheduler_AllDayArea);
  SchedulerAllDayArea[true] = GetElementByName(seScheduler_AllDayAreaSelected);
  SchedulerCurrentTimeIndicator = GetElementByName(seScheduler_CurrentTimeIndicator);
  // False is the shadow below the appointment and true the one at its right.
  SchedulerAppointmentShadow[false] = GetElementByName(seScheduler_AppointmentBottomShadow);
  SchedulerAppointmentShadow[true] = GetElementByName(seScheduler_AppointmentRightShadow);
  SchedulerAppointmentBorderSize = GetIntegerPropertyByName(spScheduler_Appointment_BorderSize);
  SchedulerAppointmentMask = GetElementByName(seScheduler_AppointmentMask);
  SchedulerAppointmentBorder = GetColorByName(spScheduler_Appointment_SeparatorColor);
  SchedulerGroup = GetElementByName(seScheduler_Group);
  SchedulerMilestone = GetElementByName(seScheduler_Milestone);
  SchedulerNavigationButtons[false] = GetElementByName(seScheduler_NavButtonPrev);
  SchedulerNavigationButtons[true] = GetElementByName(seScheduler_NavButtonNext);
  SchedulerNavigationButtonsArrow[false] = GetElementByName(seScheduler_NavButtonPrevArrow);
  SchedulerNavigationButtonsArrow[true] = GetElementByName(seScheduler_NavButtonNextArrow);
  SchedulerTimeGridCurrentTimeIndicator = GetElementByName(seScheduler_TimeGridCurrentTimeIndicator);
}

void TdxSkinInfo::InitializeHeaderElements() {
  Header = GetElementByName(seCommon_Header);
  HeaderSpecial = GetElementByName(seCommon_HeaderSpecial);
  SortGlyphs = GetElementByName(seCommon_SortShape);
}

void TdxSkinInfo::InitializeFilterElements() {
  FilterButtons[false] = GetElementByName(seGrid_FilterButton);
  FilterButtons[true] = GetElementByName(seGrid_FilterButtonActive);
  SmartFilterButton = GetElementByName(seGrid_SmartFilterButton);
  FilterPanel = GetElementByName(seGrid_GridFilterPanel);
}

void TdxSkinInfo::InitializePageControlElements() {
  TdxSkinControlGroup* G = GroupTabs;
  PageControlHeader = GetElementByName(sePageControl_TabHeader);
  PageControlButton = GetElementByName(sePageControl_TabButton);
  PageControlButtonHorz = GetElementByName(sePageControl_TabButtonHorz);
  PageControlButtonVert = GetElementByName(sePageControl_TabButtonVert);
  PageControlHeaderButton = GetElementByName(sePageControl_TabHeaderButton);
  PageControlCloseButton = GetElementByName(sePageControl_TabHeaderCloseButton);
  PageControlPane = GetElementByName(sePageControl_TabPane);
  // Indents default to zero, and stay so if there is no PageControl group.
  PageControlIndents.fill(0);
  if (G) {
    // The position here gives each PageControlIndents slot its meaning: 0 is the far row indent, 1
    // the near one, 4 the upward growth of the selected header, and so on. Add new names at the
    // end, or code reading the slots by number gets the wrong value.
    static constexpr TdxSkinPropertyId Names[] = {
        spPageControl__RowIndentFar,         spPageControl__RowIndentNear,
        spPageControl__SelectedHeaderDownGrow, spPageControl__SelectedHeaderHGrow,
        spPageControl__SelectedHeaderUpGrow, spPageControl__HeaderDownGrow,
        spPageControl__HeaderDownGrowBottomRight, spPageControl__SelectedHeaderDownGrowBottomRight};
    for (size_t I = 0; I < PageControlIndents.size(); ++I)
      PageControlIndents[I] = GetIntegerPropertyValue(Names[I], 0);
  }
}

void TdxSkinInfo::InitializeProgressBarElements() {
  // The first index is false for the border and true for the filled chunk, the second false for
  // horizontal and true for vertical.
  ProgressBarElements[false][false] = GetElementByName(seEditors_ProgressBorder);
  ProgressBarElements[false][true] = GetElementByName(seEditors_ProgressBorderVert);
  ProgressBarElements[true][false] = GetElementByName(seEditors_ProgressChunk);
  ProgressBarElements[true][true] = GetElementByName(seEditors_ProgressChunkVert);
  ProgressBarTextColors[false] = GetColorByName(spEditors__ProgressBarEmptyTextColor);
  ProgressBarTextColors[true] = GetColorByName(spEditors__ProgressBarFilledTextColor);
}

void TdxSkinInfo::InitializeRadioGroupElements() { RadioGroupButton = GetElementByName(seEditors_RadioButton); }

void TdxSkinInfo::InitializeScrollBarElements() {
  // Frees what the slots hold before they are overwritten, so the step can also run by itself
  // without losing objects.
  FinalizeScrollBarElements();
  if (!FSkin) return;
  struct TEntry {
    bool Horizontal;
    TcxScrollBarPart Part;
    TdxSkinElementId Name;
    Integer ImageIndex;
  };
  // All four arrow buttons are images of one ScrollButton element: 0 and 1 for the vertical bar's
  // up and down, 2 and 3 for the horizontal bar's two ends. Page up and page down share an
  // element, yet each gets an object of its own, so that the teardown can free every slot
  // separately.
  static const TEntry Entries[] = {
      {false, sbpLineUp, seCommon_ScrollButton, 0},        {false, sbpLineDown, seCommon_ScrollButton, 1},
      {true, sbpLineUp, seCommon_ScrollButton, 2},         {true, sbpLineDown, seCommon_ScrollButton, 3},
      {false, sbpThumbnail, seCommon_ScrollThumbVert, 0},  {true, sbpThumbnail, seCommon_ScrollThumbHorz, 0},
      {false, sbpPageUp, seCommon_ScrollContentVert, 0},   {false, sbpPageDown, seCommon_ScrollContentVert, 0},
      {true, sbpPageUp, seCommon_ScrollContentHorz, 0},    {true, sbpPageDown, seCommon_ScrollContentHorz, 0}};
  // The row {true, sbpLineUp, seCommon_ScrollButton, 2} ends up in
  // ScrollBar_Elements[true][sbpLineUp]. Parts with no row stay null. The object is made even if
  // its element is missing; its Draw then returns false.
  for (const TEntry& E : Entries)
    ScrollBar_Elements[E.Horizontal][E.Part] =
        New<TdxSkinScrollInfo>(GetElementByName(E.Name), E.ImageIndex, E.Part);
}

// The largest step, all from the Ribbon group. The elements come first, because the properties and
// text colours in the second half are read from elements found in the first.
void TdxSkinInfo::InitializeRibbonElements() {
  RadialMenuBackgroundColor = GetColorByName(spRibbon__RadialMenuBackgroundColor);
  RadialMenuBaseColor = GetColorByName(spRibbon__RadialMenuBaseColor);
  RibbonApplicationBackground = GetElementByName(seRibbon_AppMenuBackground);
  RibbonApplicationButton = GetElementByName(seRibbon_FormAppButton);
  RibbonApplicationButton2010 = GetElementByName(seRibbon_FormAppButton2010);
  RibbonApplicationFooterBackground = GetElementByName(seRibbon_AppMenuBackgroundBottom);
  RibbonApplicationHeaderBackground = GetElementByName(seRibbon_AppMenuBackgroundTop);
  RibbonExtraPanePinButtonGlyph = GetElementByName(seRibbon_AppMenuExtraPanePinButtonGlyph);
  RibbonExtraPaneButton = GetElementByName(seRibbon_AppMenuExtraPaneButton);
  RibbonBackstageView = GetElementByName(seRibbon_BackstageViewBackground);
  RibbonBackstageViewBackButton = GetElementByName(seRibbon_BackstageViewBackButton);
  RibbonBackstageViewImage = GetElementByName(seRibbon_BackstageViewImage);
  RibbonBackstageViewMenu = GetElementByName(seRibbon_BackstageViewMenuBackground);
  RibbonBackstageViewMenuHeader = GetElementByName(seRibbon_BackstageViewMenuHeader);
  RibbonBackstageViewMenuButton = GetElementByName(seRibbon_BackstageViewMenuButton);
  RibbonBackstageViewMenuSeparator = GetElementByName(seRibbon_BackstageViewMenuSeparator);
  RibbonBackstageViewTab = GetElementByName(seRibbon_BackstageViewTabHeader);
  RibbonBackstageViewTabArrow = GetElementByName(seRibbon_BackstageViewTabHeaderArrow);
  RibbonCollapsedToolBarBackground = GetElementByName(seRibbon_TabGroupCollapsed);
  RibbonCollapsedToolBarGlyphBackground = GetElementByName(seRibbon_TabGroupCollapsedBox);
  RibbonFormButtonAutoHideModeShowUI = GetElementByName(seRibbon_FormButtonAutoHideModeShowUI);
  RibbonFormButtonDisplayOptions = GetElementByName(seRibbon_FormButtonDisplayOptions);
  RibbonFormCaption = GetElementByName(seRibbon_FormCaption);
  RibbonFormCaptionRibbonHidden = GetElementByName(seRibbon_FormCaptionRibbonHidden);
  RibbonFormContent = GetElementByName(seRibbon_FormContent);
  // For the three frame arrays false is the normal ribbon form and true the dialog form.
  RibbonFormBottom[false] = GetElementByName(seRibbon_FormFrameBottom);
  RibbonFormBottom[true] = GetElementByName(seRibbon_DialogFrameBottom);
  RibbonFormLeft[false] = GetElementByName(seRibbon_FormFrameLeft);
  RibbonFormLeft[true] = GetElementByName(seRibbon_DialogFrameLeft);
  RibbonFormRight[false] = GetElementByName(seRibbon_FormFrameRight);
  RibbonFormRight[true] = GetElementByName(seRibbon_DialogFrameRight);
  RibbonUseRoundedWindowCorners = GetBoolPropertyByName(spRibbon__UseRoundedWindowCorners);
  RibbonMinimizeButtonGlyph = GetElementByName(seRibbon_MinimizeButtonGlyph);
  RibbonTab = GetElementByName(seRibbon_Tab);
  RibbonTabPanel = GetElementByName(seRibbon_TabPanel);
  RibbonTabPanelBottomIndent = GetIntegerPropertyByName(spRibbon_TabPanel_BottomIndent);
  RibbonTabPanelGroupButton = GetElementByName(seRibbon_TabGroupButton);
  RibbonTabSeparatorLine = GetElementByName(seRibbon_TabSeparatorLine);
  RibbonTabGroup = GetElementByName(seRibbon_TabGroup);
  RibbonTabGroupHeader = GetElementByName(seRibbon_TabGroupCaption);
  RibbonTabGroupItemsSeparator = GetElementByName(seRibbon_TabGroupItemsSeparator);
  RibbonGalleryBackground = GetElementByName(seRibbon_DropDownGalleryBackground);
  RibbonGalleryButtonDown = GetElementByName(seRibbon_InRibbonGalleryButtonDown);
  RibbonGalleryButtonDropDown = GetElementByName(seRibbon_InRibbonGalleryButtonDropDown);
  RibbonGalleryButtonUp = GetElementByName(seRibbon_InRibbonGalleryButtonUp);
  RibbonGalleryGroupCaption = GetElementByName(seRibbon_DropDownGalleryGroupHeader);
  RibbonGalleryPane = GetElementByName(seRibbon_InRibbonGalleryPane);
  RibbonGallerySizingPanel = GetElementByName(seRibbon_DropDownGallerySizePanel);
  RibbonGallerySizeGrips = GetElementByName(seRibbon_DropDownGallerySizeGrip);
  RibbonHeaderBackground = GetElementByName(seRibbon_TabBackground);
  RibbonHeaderBackgroundOnGlass = GetElementByName(seRibbon_TabBackgroundOnGlass);
  RibbonSmallButton = GetElementByName(seRibbon_Button);
  RibbonSplitButtonLeft = GetElementByName(seRibbon_SplitButtonLeft);
  RibbonSplitButtonRight = GetElementByName(seRibbon_SplitButtonRight);
  RibbonKeyTip = GetElementByName(seRibbon_KeyTip);
  RibbonLargeButton = GetElementByName(seRibbon_LargeButton);
  RibbonLargeSplitButtonTop = GetElementByName(seRibbon_LargeSplitButtonTop);
  RibbonLargeSplitButtonBottom = GetElementByName(seRibbon_LargeSplitButtonBottom);
  RibbonButtonArrow = GetElementByName(seRibbon_ButtonArrow);
  RibbonButtonGroup = GetElementByName(seRibbon_ButtonGroup);
  RibbonStatusBarBackground = GetElementByName(seRibbon_StatusBarBackground);
  RibbonStatusBarButton = GetElementByName(seRibbon_StatusBarButton);
  RibbonStatusBarSeparator = GetElementByName(seRibbon_StatusBarSeparator);
  // False is the toolbar above the ribbon and true the one within it. The customize button
  // properties read further down use the same index.
  RibbonQuickToolbar[false] = GetElementByName(seRibbon_QATAboveBackground);
  RibbonQuickToolbar[true] = GetElementByName(seRibbon_QATInRibbonBackground);
  RibbonQuickToolbarBelow = GetElementByName(seRibbon_QATBelowBackground);
  RibbonQuickToolbarButtonGlyph = GetElementByName(seRibbon_QATButtonGlyph);
  RibbonQuickToolbarDropDown = GetElementByName(seRibbon_QATOverflow);
  RibbonQuickToolbarGlyph = GetElementByName(seRibbon_QATCustomizeButton);
  RibbonButtonGroupButton = GetElementByName(seRibbon_ButtonGroupButton);
  RibbonButtonGroupSeparator = GetElementByName(seRibbon_ButtonGroupSeparator);
  RibbonButtonGroupSplitButtonLeft = GetElementByName(seRibbon_ButtonGroupSplitButtonLeft);
  RibbonButtonGroupSplitButtonRight = GetElementByName(seRibbon_ButtonGroupSplitButtonRight);
  // Mind the order: false is the right scroll button and true the left one.
  RibbonGroupScroll[false] = GetElementByName(seRibbon_TabGroupRightScrollButton);
  RibbonGroupScroll[true] = GetElementByName(seRibbon_TabGroupLeftScrollButton);
  RibbonContextualTabLabel = GetElementByName(seRibbon_ContextualTabLabel);
  RibbonContextualTabLabelShadowColor = GetColorByName(spRibbon_ContextualTabLabel_TextShadowColor);
  RibbonContextualTabLabelOnGlass = GetElementByName(seRibbon_ContextualTabLabelOnGlass);
  RibbonContextualTabLabelOnGlassShadowColor = GetColorByName(spRibbon_ContextualTabLabelOnGlass_TextShadowColor);
  RibbonContextualTabSeparator = GetElementByName(seRibbon_ContextualTabSeparator);
  RibbonContextualTabHeader = GetElementByName(seRibbon_ContextualTabHeader);
  RibbonContextualTabPanel = GetElementByName(seRibbon_ContextualTabPanel);
  // Properties.
  RibbonQATCustomizeButtonOutsizeQAT[false] =
      GetBoolPropertyByName(spRibbon_QATAboveBackground_DisplayCustomizeButtonOutsideQAT);
  // Belongs to the toolbar element with the same index, here the one above the ribbon.
  RibbonQATIndentBeforeCustomizeButton[false] =
      GetIntegerPropertyByName(spRibbon_QATAboveBackground_IndentBeforeCustomizeButton);
  RibbonQATCustomizeButtonOutsizeQAT[true] =
      GetBoolPropertyByName(spRibbon_QATInRibbonBackground_DisplayCustomizeButtonOutsideQAT);
  RibbonQATIndentBeforeCustomizeButton[true] =
      GetIntegerPropertyByName(spRibbon_QATInRibbonBackground_IndentBeforeCustomizeButton);
  // Kept as a property without a lower limit, unlike FormCaptionDelta, so readers must allow for
  // null and for values below 1.
  RibbonCaptionFontDelta = GetIntegerPropertyByName(spRibbon_FormCaption_FontDelta);
  RibbonSpaceBetweenTabGroups = GetIntegerPropertyByName(spRibbon__SpaceBetweenTabGroups);
  RibbonTabHeaderDownGrowIndent = GetIntegerPropertyByName(spRibbon__TabHeaderDownGrow);
  RibbonTabAeroSupport = GetBoolPropertyByName(spRibbon__TabAeroSupport);
  // Colours.
  RibbonEditorBackground = GetColorByName(spRibbon__EditorBackground);
  RibbonExtraPaneColor = GetColorByName(spRibbon__AppMenuExtraPaneColor);
  RibbonExtraPaneHeaderSeparator = GetColorByName(spRibbon__AppMenuExtraPaneHeaderSeparator);
  // False is the inactive window and true the active one. The inactive colour is a separate
  // property, while the active one is the caption element's own text colour.
  RibbonCaptionText[false] = GetColorValueByName(spRibbon_FormCaption_TextColorInactive);
  RibbonCaptionText[true] = ElementTextColor(RibbonFormCaption);
  RibbonTabTextHot = GetColorValueByName(spRibbon_Tab_TextColorHot);
  // True is the selected tab. As with the caption, the ordinary state comes from the element's
  // text colour and the special states from named properties.
  RibbonTabText[true] = GetColorValueByName(spRibbon_Tab_TextColorSelected);
  RibbonTabText[false] = ElementTextColor(RibbonTab);
  RibbonContextualTabHeaderText[true] = GetColorValueByName(spRibbon_ContextualTabHeader_TextColorSelected);
  RibbonContextualTabHeaderText[false] = ElementTextColor(RibbonContextualTabHeader);
  RibbonContextualTabHeaderTextHot = GetColorValueByName(spRibbon_ContextualTabHeader_TextColorHot);
  RibbonDocumentNameTextColor[true] = GetColorValueByName(spRibbon_FormCaption_DocumentNameTextColor);
  // An inactive window has no document name colour of its own and reuses the inactive caption
  // colour, so this must stay below the line that sets RibbonCaptionText[false].
  RibbonDocumentNameTextColor[false] = RibbonCaptionText[false];
  RibbonStatusBarTextSelected = GetColorValueByName(spRibbon_StatusBarButton_TextColorSelected);
  RibbonButtonText[false] = ElementTextColor(RibbonSmallButton);
  // True is the disabled state. Its colour is a property of the Ribbon group, not of the button
  // element that supplies the normal one.
  RibbonButtonText[true] = GetColorValueByName(spRibbon__ButtonDisabled);
}

void TdxSkinInfo::InitializeSizeGripElements() { SizeGrip = GetElementByName(seCommon_SizeGrip); }

void TdxSkinInfo::InitializeSplitterElements() {
  Splitter[false] = GetElementByName(seCommon_Splitter);
  Splitter[true] = GetElementByName(seCommon_SplitterHorz);
}

void TdxSkinInfo::InitializeTrackBarElements() {
  TrackBarTickColor = GetColorByName(spEditors__TrackBarTickColor);
  // False is vertical and true horizontal here, the opposite of LabelLine and ProgressBarElements.
  TrackBarTrack[false] = GetElementByName(seEditors_TrackBarTrackVert);
  TrackBarTrack[true] = GetElementByName(seEditors_TrackBarTrack);
  // Rows follow the orientation index used above, vertical first; columns follow the tick
  // alignment from tbtaUp to tbtaBoth, with the plain thumb in the middle.
  // TrackBarThumb[true][tbtaBoth] is thus seEditors_TrackBarThumbBoth.
  static constexpr TdxSkinElementId Thumbs[2][3] = {
      {seEditors_TrackBarThumbVertUp, seEditors_TrackBarThumbVert, seEditors_TrackBarThumbVertBoth},
      {seEditors_TrackBarThumbUp, seEditors_TrackBarThumb, seEditors_TrackBarThumbBoth}};
  for (int B = 0; B < 2; ++B)
    for (int A = tbtaUp; A <= tbtaBoth; ++A) TrackBarThumb[size_t(B)][size_t(A)] = GetElementByName(Thumbs[B][A]);
}

void TdxSkinInfo::InitializeScreenTipElements() {
  ScreenTipWindow = GetElementByName(seBars_ScreenTipWindow);
  // The tip text colours are properties of the window element looked up just above.
  ScreenTipItem = GetColorByName(spBars_ScreenTipWindow_ScreenTipItem);
  ScreenTipTitleItem = GetColorByName(spBars_ScreenTipWindow_ScreenTipTitleItem);
  ScreenTipSeparator = GetElementByName(seBars_ScreenTipSeparator);
}

void TdxSkinInfo::InitializeToggleSwitchElements() {
  ToggleSwitch = GetElementByName(seEditors_ToggleSwitch);
  ToggleSwitchThumb = GetElementByName(seEditors_ToggleSwitchThumb);
  ToggleSwitchTextMargin = GetIntegerPropertyByName(spEditors_ToggleSwitch_TextMargin);
}

void TdxSkinInfo::InitializeTileControlElements() {
  TileControlActionBar = GetElementByName(seTileControl_ActionBar);
  TileControlBackground = GetElementByName(seTileControl_Background);
  TileControlItem = GetElementByName(seTileControl_Item);
  TileControlItemCheck = GetElementByName(seTileControl_ItemCheck);
  TileControlGroupCaption = GetElementByName(seTileControl_GroupCaption);
  // Stored as a number with 0 for a missing property, which leaves the font size as it is; the
  // title and tab header deltas below work the same way.
  TileControlGroupCaptionFontDelta = GetIntegerPropertyValue(spTileControl_GroupCaption_FontDelta, 0);
  TileControlVirtualGroup = GetElementByName(seTileControl_VirtualGroup);
  TileControlTitle = GetElementByName(seTileControl_Title);
  TileControlTitleFontDelta = GetIntegerPropertyValue(spTileControl_Title_FontDelta, 0);
  TileControlTabHeader = GetElementByName(seTileControl_TabHeader);
  TileControlTabHeaderFontDelta = GetIntegerPropertyValue(spTileControl_TabHeader_FontDelta, 0);
  TileControlSelectionFocusedColor = GetColorValueByName(spTileControl__SelectionFocusedColor);
  TileControlSelectionHotColor = GetColorValueByName(spTileControl__SelectionHotColor);
}

void TdxSkinInfo::InitializePrintingElements() {
  PrintingPageBorder = GetElementByName(sePrintingSystem_PageBorder);
  PrintingPreviewBackground = GetElementByName(sePrintingSystem_PreviewBackground);
}

void TdxSkinInfo::InitializeMapControlElements() {
  MapControlBackColor = GetColorValueByName(spMapControl__MapBackColor);
  MapControlCustomElement = GetElementByName(seMapControl_CustomElement);
  // Also reads TextGlowColorAlpha from the same element; the other alpha colours in this step find
  // their transparency in the same manner.
  MapControlCustomElementTextGlowColor = GetAlphaColorValueByName(spMapControl_CustomElement_TextGlowColor);
  MapControlCallout = GetElementByName(seMapControl_Callout);
  MapControlCalloutTextGlowColor = GetAlphaColorValueByName(spMapControl_Callout_TextGlowColor);
  MapControlCalloutPointerHeight = GetIntegerPropertyValue(spMapControl_Callout_PointerHeight, 0);
  // A coordinate the skin lacks becomes 0 on its own, so a point may be half given.
  MapControlCalloutPointer = TPoint{GetIntegerPropertyValue(spMapControl_Callout_PointerX, 0),
                                    GetIntegerPropertyValue(spMapControl_Callout_PointerY, 0)};
  MapControlPushpin = GetElementByName(seMapControl_Pushpin);
  MapControlPushpinTextOrigin = TPoint{GetIntegerPropertyValue(spMapControl_Pushpin_TextOriginX, 0),
                                       GetIntegerPropertyValue(spMapControl_Pushpin_TextOriginY, 0)};
  MapControlPushpinTextGlowColor = GetAlphaColorValueByName(spMapControl_Pushpin_TextGlowColor);
  // Looked up for their properties; a blank stands in for a missing one.
  GetElementByName(seMapControl_SelectedRegion);
  MapControlSelectedRegionBackgroundColor = GetAlphaColorValueByName(spMapControl_SelectedRegion_BackColor);
  MapControlSelectedRegionBorderColor = GetAlphaColorValueByName(spMapControl_SelectedRegion_BorderColor);
  MapControlPanelBackColor = GetAlphaColorValueByName(spMapControl__PanelBackColor);
  MapControlPanelHotTrackedTextColor = GetAlphaColorValueByName(spMapControl__PanelHotTrackedTextColor);
  MapControlPanelPressedTextColor = GetAlphaColorValueByName(spMapControl__PanelPressedTextColor);
  MapControlPanelTextColor = GetAlphaColorValueByName(spMapControl__PanelTextColor);
  // The result is not kept in a field, but the call is needed: it records the element in
  // FElementsById, without which the shape properties below would have no owner and would all read
  // as missing.
  GetElementByName(seMapControl_Shape);
  // By shape state: normal, hot, pressed (highlighted), selected, disabled.
  struct TShapeState {
    TdxSkinPropertyId BorderColor, BorderWidth, Color;
  };
  // Used for three of the five states, normal, hot and disabled, as there are no separate
  // properties for the latter two.
  static constexpr TShapeState Normal = {spMapControl_Shape_BorderColor, spMapControl_Shape_BorderWidth,
                                         spMapControl_Shape_BackColor};
  static constexpr TShapeState States[] = {
      Normal,
      Normal,
      {spMapControl_Shape_HighlightedBorderColor, spMapControl_Shape_HighlightedBorderWidth,
       spMapControl_Shape_HighlightedColor},
      {spMapControl_Shape_SelectedBorderColor, spMapControl_Shape_SelectedBorderWidth,
       spMapControl_Shape_SelectedColor},
      Normal};
  // The loop indexes States by the size of the colour array, so the two must have the same length.
  static_assert(std::size(States) == std::tuple_size_v<decltype(MapControlShapeColor)>);
  for (size_t S = 0; S < MapControlShapeColor.size(); ++S) {
    MapControlShapeBorderColor[S] = GetAlphaColorValueByName(States[S].BorderColor);
    MapControlShapeBorderWidth[S] = GetIntegerPropertyValue(States[S].BorderWidth, 0);
    MapControlShapeColor[S] = GetAlphaColorValueByName(States[S].Color);
  }
}

void TdxSkinInfo::InitializeLayoutViewElements() {
  LayoutViewItem = GetElementByName(seGrid_LayoutViewItem);
  // Group, borderless group, tabbed group, root group, borderless root group, item. The spacing
  // list below must keep the same order, as both are read with one index.
  static constexpr TdxSkinPropertyId Paddings[] = {
      spGrid__LayoutViewGroupPadding,     spGrid__LayoutViewGroupWithoutBordersPadding,
      spGrid__LayoutViewTabbedGroupPadding, spGrid__LayoutViewRootGroupPadding,
      spGrid__LayoutViewRootGroupWithoutBordersPadding, spGrid__LayoutViewItemPadding};
  static constexpr TdxSkinPropertyId Spacings[] = {
      spGrid__LayoutViewGroupSpacing,     spGrid__LayoutViewGroupWithoutBordersSpacing,
      spGrid__LayoutViewTabbedGroupSpacing, spGrid__LayoutViewRootGroupSpacing,
      spGrid__LayoutViewRootGroupWithoutBordersSpacing, spGrid__LayoutViewItemSpacing};
  for (size_t T = 0; T < LayoutViewElementPadding.size(); ++T) {
    LayoutViewElementPadding[T] = GetRectPropertyByName(Paddings[T]);
    LayoutViewElementSpacing[T] = GetRectPropertyByName(Spacings[T]);
  }
  LayoutViewRecordExpandButton = GetElementByName(seGrid_LayoutViewRecordExpandButton);
  static constexpr TCaptionedSide Sides[] = {
      {seGrid_LayoutViewRecordTop, seGrid_LayoutViewRecordCaptionTop,
       spGrid_LayoutViewRecordCaptionTop_TailSize, spGrid_LayoutViewRecordCaptionTop_TextPadding},
      {seGrid_LayoutViewRecordBottom, seGrid_LayoutViewRecordCaptionBottom,
       spGrid_LayoutViewRecordCaptionBottom_TailSize, spGrid_LayoutViewRecordCaptionBottom_TextPadding},
      {seGrid_LayoutViewRecordLeft, seGrid_LayoutViewRecordCaptionLeft,
       spGrid_LayoutViewRecordCaptionLeft_TailSize, spGrid_LayoutViewRecordCaptionLeft_TextPadding},
      {seGrid_LayoutViewRecordRight, seGrid_LayoutViewRecordCaptionRight,
       spGrid_LayoutViewRecordCaptionRight_TailSize, spGrid_LayoutViewRecordCaptionRight_TextPadding},
  };
  // Same scheme as the group boxes, with the record's own elements and target arrays.
  InitializeCaptionedSides(Sides, seGrid_LayoutViewRecord, LayoutViewRecordElements, LayoutViewRecordCaptionElements,
                           LayoutViewRecordCaptionTailSizes, LayoutViewRecordCaptionTextPadding);
}

// Last: reads the page control's header.
void TdxSkinInfo::InitializeColors() {
  BarDisabledTextColor = GetColorByName(spBars__DisabledTextColor);
  DockControlTabTextColor[false] = GetColorByName(spDocking__TabHeaderTextColor);
  DockControlTabTextColor[true] = GetColorByName(spDocking__TabHeaderTextColorActive);
  SchedulerNavigatorColor = GetColorByName(spScheduler__NavigatorColor);
  // The tab colours belong to sePageControl_TabHeader, which InitializePageControlElements has
  // looked up by now; moved ahead of that step, these four would become null.
  TabTextColor = GetColorByName(spPageControl_TabHeader_TextColor);
  TabTextColorActive = GetColorByName(spPageControl_TabHeader_TextColorSelected);
  TabTextColorDisabled = GetColorByName(spPageControl_TabHeader_TextColorDisabled);
  TabTextColorHot = GetColorByName(spPageControl_TabHeader_TextColorHot);
  HyperLinkTextColor = GetColorByName(spEditors__HyperLinkTextColor);
  // Normal, disabled, inactive, read-only; the background list has the same order and shares the
  // loop index.
  static constexpr TdxSkinPropertyId Texts[] = {spEditors__TextColor, spEditors__TextDisabledColor,
                                                spEditors__TextInactiveColor, spEditors__TextReadOnlyColor};
  static constexpr TdxSkinPropertyId Backgrounds[] = {spEditors__BackgroundColor, spEditors__BackgroundDisabledColor,
                                                      spEditors__BackgroundInactiveColor,
                                                      spEditors__BackgroundReadOnlyColor};
  for (size_t K = 0; K < EditorTextColors.size(); ++K) {
    EditorTextColors[K] = GetColorByName(Texts[K]);
    EditorBackgroundColors[K] = GetColorByName(Backgrounds[K]);
  }
  // The skin's own colour list, each under its field's name.
  static constexpr std::pair<TdxSkinColor* TdxSkinInfoFields::*, TdxSkinColorId> SkinColors[] = {
      {&TdxSkinInfoFields::ContainerBorderColor, scContainerBorderColor},
      {&TdxSkinInfoFields::ContainerHighlightBorderColor, scContainerHighlightBorderColor},
      {&TdxSkinInfoFields::ContentColor, scContentColor},
      {&TdxSkinInfoFields::ContentEvenColor, scContentEvenColor},
      {&TdxSkinInfoFields::ContentOddColor, scContentOddColor},
      {&TdxSkinInfoFields::ContentTextColor, scContentTextColor},
      {&TdxSkinInfoFields::HeaderBackgroundColor, scHeaderBackgroundColor},
      {&TdxSkinInfoFields::HeaderBackgroundTextColor, scHeaderBackgroundTextColor},
      {&TdxSkinInfoFields::InactiveColor, scInactiveColor},
      {&TdxSkinInfoFields::InactiveTextColor, scInactiveTextColor},
      {&TdxSkinInfoFields::LayoutControlColor, scLayoutControlColor},
      {&TdxSkinInfoFields::SelectionColor, scSelectionColor},
      {&TdxSkinInfoFields::SelectionTextColor, scSelectionTextColor},
      {&TdxSkinInfoFields::TreeListGridLineColor, scTreeListGridLineColor},
      {&TdxSkinInfoFields::TreeListTreeLineColor, scTreeListTreeLineColor},
      {&TdxSkinInfoFields::SpreadSheetContentColor, scSpreadSheetContentColor},
      {&TdxSkinInfoFields::SpreadSheetContentTextColor, scSpreadSheetContentTextColor},
      {&TdxSkinInfoFields::SpreadSheetFrozenPaneSeparatorColor, scSpreadSheetFrozenPaneSeparatorColor},
      {&TdxSkinInfoFields::SpreadSheetSelectionColor, scSpreadSheetSelectionColor},
  };
  // Sets each field through its member pointer, with null for a colour the skin does not list. The
  // local table hides the name list also called SkinColors; that one is used inside GetColorByName
  // to turn the id into a name.
  for (const auto& [Field, Name] : SkinColors) this->*Field = GetColorByName(Name);
  // Set one by one because a pointer to member cannot name a single array slot. False is the
  // normal text colour and true the hot one.
  DockControlHideBarTextColor[false] = GetColorByName(scDockControlHiddenBarTextColor);
  DockControlHideBarTextColor[true] = GetColorByName(scDockControlHiddenBarTextHotColor);
}

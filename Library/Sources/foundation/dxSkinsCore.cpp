/*
 * Keeps a skin in memory as a tree of named objects, saves it to a versioned byte stream and loads
 * it back. A skin holds details, colours, properties and groups; groups hold elements, and
 * elements hold images, borders and properties of their own. A setter that stores a different
 * value calls Changed, and the report climbs through OnChange handlers to the skin, which tells
 * its listeners; BeginUpdate and EndUpdate merge reports on the way. Stream fields carry no tags,
 * so DataRead must take them in the order in which DataWrite puts them, with branches for older
 * versions. StartSkins must run before properties are loaded, because it fills the list of
 * property classes that a stream may name. The container reader and writer at the end pack several
 * skins into one stream behind a count.
 */
#include "dxSkinsCore.h"
#include "dxSkinsCoreTexts.h"

#include "ByteOrder.h"
#include "dxSkinsCoreOS.h"

#include <algorithm>
#include <bit>
#include <climits>

// ---------------------------------------------------------------------------
// Tables and globals.
const char16_t* const dxSkinElementStateNames[dxSkinElementStateCount] = {
    u"Normal",  u"Hot",     u"Pressed",  u"Disabled",       u"Active",      u"Focused",
    u"DroppedDown", u"Checked", u"HotCheck", u"ActiveDisabled", u"CheckPressed"};
// Indexed by button state in GetTextColor. The empty first entry makes that state skip the
// property lookup and fall through to the normal colour.
const char16_t* const dxSkinElementTextColorPropertyNames[cxbsDisabled + 1] = {
    u"", u"TextColor", u"TextColorHot", u"TextColorPressed", u"TextColorDisabled"};
// ExpandName picks index 1 for the element's FImage and index 0 for another image.
const char16_t* const BitmapNameSuffixes[2] = {u"_Glyph.png", u"_Image.png"};
// The index doubles as the TcxBorder value given to SetKind in TdxSkinBorders::Create, and it is
// also the order of the borders in the stream, so reordering the names alone would mislabel the
// sides.
const char16_t* const BorderNames[4] = {u"Left", u"Top", u"Right", u"Bottom"};

// Read by CanUseAlternateImageSet to choose between an element's picture and its gradient
// attributes.
TdxSkinImageSet dxSkinsUseImageSet = imsDefault;
// Stands in for a missing element in dxSkinCheckSkinElement. It exists between StartSkins and
// StopSkins and is null outside that span.
TdxSkinEmptyElement* dxSkinEmptyElement = nullptr;
// The property classes that a stream may name. The list is null before StartSkins and after
// StopSkins, which is why the lookups test it first.
TList* RegisteredPropertyTypes = nullptr;

NV_DEFINE_RES_STRINGS(DX_SKINS_CORE_TEXTS)

namespace {

// The versions from which a stored field is present.
constexpr Double vGradients = 1.02;
// Streams below this version store just the name among the details; ReadDetailsFromOldSkinFormat
// collects the rest from properties and elements.
constexpr Double vDetails = 1.04;
// Streams below this version put two strings before each border, which TdxSkinBorder::DataRead
// reads and drops.
constexpr Double vNoBorderNames = 1.09;
// Versions compare as plain decimal numbers, so 1.1 is later than 1.09. Below it the image count
// is stored once in the element and handed to both of its images.
constexpr Double vImageCountPerImage = 1.1;

// One bit for each state. With the eleven states named above this is 0x7FF, so a stored word such
// as 0x0800 names no state and is refused by TdxSkinImage::DataRead.
constexpr Word StateBitsMask = (1u << dxSkinElementStateCount) - 1;

[[noreturn]] void RaiseInvalidStreamFormat() { throw EdxSkinError(cxGetResourceString(sdxSkinInvalidStreamFormat)); }

Int64 BytesLeft(TStream* AStream) { return AStream->Size() - AStream->Position(); }

// A length that does not fit in what is left is a malformed stream.
void CheckBytesLeft(TStream* AStream, Int64 ANeeded) {
  // A length that ends exactly at the end of the stream still passes.
  if (ANeeded > BytesLeft(AStream)) RaiseInvalidStreamFormat();
}

Byte ReadByte(TStream* AStream) {
  Byte Result;
  AStream->ReadBuffer(&Result, 1);
  return Result;
}

// Reads an enumeration stored as one byte. The cast comes after the check, so a value beyond AMax
// never becomes an E. AMax has to be the last enumerator: a mode added behind it would be refused
// until the callers pass the new bound.
template <class E>
E ReadEnum(TStream* AStream, E AMax) {
  const Byte Value = ReadByte(AStream);
  if (Value > Byte(AMax)) RaiseInvalidStreamFormat();
  return E(Value);
}

// A stored byte other than 0 or 1 is a malformed stream, not a true value.
bool ReadBoolean(TStream* AStream) { return ReadEnum(AStream, Byte(1)) != 0; }

// A list's item count; each item takes at least AMinItemSize bytes.
Integer ReadCount(TStream* AStream, Integer AMinItemSize) {
  const Integer Result = ReadInteger(AStream);
  // Zero and negative counts both read as an empty list.
  if (Result <= 0) return 0;
  // Multiplied in 64 bits so that a huge count cannot wrap round to a small need. A count of
  // 1000000 with 9 bytes per item and 100 bytes left raises here, before the caller has created a
  // single item.
  CheckBytesLeft(AStream, Int64(Result) * AMinItemSize);
  return Result;
}

void WriteByte(TStream* AStream, Byte AValue) { AStream->WriteBuffer(&AValue, 1); }

// The low byte goes first whatever the machine's own order, and ReadWord reverses it.
void WriteWord(TStream* AStream, Word AValue) {
  Byte Bytes[2];
  PutLE16(Bytes, AValue);
  AStream->WriteBuffer(Bytes, 2);
}

Word ReadWord(TStream* AStream) {
  Byte Bytes[2];
  AStream->ReadBuffer(Bytes, 2);
  return GetLE16(Bytes);
}

// Setters store a different value and then report the change.
template <class T>
bool StoreValue(T& AField, const T& AValue) {
  // An equal value returns false, so a setter called with the present value sends no notification.
  if (AField == AValue) return false;
  AField = AValue;
  return true;
}

Integer ClampToInteger(Int64 AValue) { return Integer(std::clamp<Int64>(AValue, INT_MIN, INT_MAX)); }

// MulDiv for non-negative values whose product may pass 32 bits.
Int64 MulDivRounded(Int64 ANumber, Int64 ANumerator, Int64 ADenominator) {
  // Half the denominator is added before dividing, which rounds to nearest with halves going up: 7
  // * 1 / 2 becomes (7 + 1) / 2 = 4. A negative argument would turn into a huge unsigned number,
  // hence the precondition.
  return Int64((UInt64(ANumber) * UInt64(ANumerator) + UInt64(ADenominator) / 2) / UInt64(ADenominator));
}

// Shrinks two opposite margins in proportion until they fit ASize; negative margins and a negative
// size count as zero first. Margins 30 and 10 in a size of 20 have an excess of 20, lose 15 and 5,
// and become 15 and 5. When both halves round up, the sum ends one below the size: 1 and 1 in a
// size of 1 become 0 and 0.
void CheckMarginPair(Integer& A, Integer& B, Integer ASize) {
  A = std::max(A, 0);
  B = std::max(B, 0);
  const Int64 Sum = Int64(A) + B;
  const Int64 Size = std::max(ASize, 0);
  if (Sum <= Size) return;
  const Int64 Excess = Sum - Size;
  A = Integer(A - MulDivRounded(A, Excess, Sum));
  B = Integer(B - MulDivRounded(B, Excess, Sum));
}

// Gives false while the list does not exist, so it may be asked before StartSkins and after
// StopSkins.
bool IsRegisteredPropertyType(TClass AClass) {
  return RegisteredPropertyTypes && RegisteredPropertyTypes->IndexOf(const_cast<TMetaClass*>(AClass)) >= 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Stream helpers.
Integer ReadInteger(TStream* AStream) {
  Byte Bytes[4];
  AStream->ReadBuffer(Bytes, 4);
  return Integer(GetLE32(Bytes));
}

// The length counts bytes of the ANSI form, and a length of zero or less is an empty string with
// no bytes after it. The check against the rest of the stream comes before the allocation, so a
// broken length cannot ask for more memory than the stream could fill.
String dxSkinReadStringFromStream(TStream* AStream) {
  const Integer Length = ReadInteger(AStream);
  if (Length <= 0) return String();
  CheckBytesLeft(AStream, Length);
  AnsiString Bytes(size_t(Length), '\0');
  AStream->ReadBuffer(Bytes.data(), Length);
  return dxAnsiStringToString(Bytes);
}

// The string is converted first because the stored length is that of the converted bytes, which
// can differ from the number of characters.
void dxSkinWriteStringToStream(TStream* AStream, const String& AValue) {
  const AnsiString Bytes = dxStringToAnsiString(AValue);
  WriteIntegerToStream(AStream, Integer(Bytes.size()));
  if (!Bytes.empty()) AStream->WriteBuffer(Bytes.data(), Integer(Bytes.size()));
}

// Here the length counts 16-bit units, unlike the byte count of the ANSI form: a length of 3 is
// followed by 6 bytes.
String dxSkinReadWideStringFromStream(TStream* AStream) {
  const Integer Length = ReadInteger(AStream);
  if (Length <= 0) return String();
  CheckBytesLeft(AStream, Int64(Length) * 2);
  std::vector<Byte> Bytes(size_t(Length) * 2);
  AStream->ReadBuffer(Bytes.data(), Integer(Bytes.size()));
  String Result(size_t(Length), u'\0');
  for (size_t I = 0; I < Result.size(); ++I) Result[I] = Char(GetLE16(&Bytes[2 * I]));
  return Result;
}

// Writes the number of 16-bit units, then each unit with its low byte first, as GetLE16 expects
// when reading.
void dxSkinWriteWideStringToStream(TStream* AStream, const String& AValue) {
  WriteIntegerToStream(AStream, Integer(AValue.size()));
  std::vector<Byte> Bytes;
  Bytes.reserve(AValue.size() * 2);
  for (Char C : AValue) {
    Bytes.push_back(Byte(C));
    Bytes.push_back(Byte(C >> 8));
  }
  if (!Bytes.empty()) AStream->WriteBuffer(Bytes.data(), Integer(Bytes.size()));
}

// Reads a picture stored as a byte length and its data. A length of zero or less means no picture
// and leaves AImage as it was, so the caller must start with a new or cleared image if the old
// picture is not to stay.
void ReadPngImage(TStream* AStream, TdxPNGImage* AImage) {
  const Integer Length = ReadInteger(AStream);
  if (Length <= 0) return;
  CheckBytesLeft(AStream, Length);
  // The start is kept because the end of the picture is computed from it. The cleanup below also
  // runs when loading raises.
  const Int64 Start = AStream->Position();
  // Whatever the decoder consumed, the next field starts after the picture.
  TFinally Cleanup([&] { AStream->SetPosition(Start + Length); });
  // Limits the image to its own bytes, so it cannot read into the next field. Part lives until
  // this function returns, so an image that decodes later cannot go on reading through it.
  TOwned<TdxSkinPartStream> Part(New<TdxSkinPartStream>(AStream, Start, Int64(Length)));
  // A skin holds some 340 pictures and a window draws a few dozen of them:
  // decoding each on its first drawing saves most of a skin's loading time.
  AImage->LoadFromStreamDeferred(Part.get());
}

// An empty image is stored as a zero length, which ReadPngImage takes as no picture. Otherwise the
// data passes through memory first, because its length has to stand in front of it.
void WritePngImage(TStream* AStream, TdxPNGImage* AImage) {
  if (AImage->Empty()) {
    WriteIntegerToStream(AStream, 0);
    return;
  }
  TOwned<TMemoryStream> Data(New<TMemoryStream>());
  AImage->SaveToStream(Data.get());
  WriteIntegerToStream(AStream, Integer(Data->Size()));
  if (Data->Size() > 0) AStream->WriteBuffer(Data->Memory(), Integer(Data->Size()));
}

// Reads the 18-byte header: four bytes that are not looked at, the signature from byte 4, and the
// version as a double in the last eight bytes. On failure the stream stays past what was read, so
// a caller that wants another try must restore the position. AVersion is set once the signature
// matches; a version below 1.0, or one that is not a number, fails the last test.
bool dxSkinCheckSignature(TStream* AStream, Double& AVersion) {
  Byte Header[18];
  if (AStream->Read(Header, sizeof Header) != Integer(sizeof Header)) return false;
  if (std::memcmp(Header + 4, dxSkinSignature, sizeof dxSkinSignature) != 0) return false;
  UInt64 Bits = 0;
  // Goes from the last byte down because the low byte is stored first. Version 1.0 is stored as
  // six zero bytes, F0 and 3F; 3F is taken first and ends up on top.
  for (Integer I = 7; I >= 0; --I) Bits = Bits << 8 | Header[10 + I];
  AVersion = std::bit_cast<Double>(Bits);
  return AVersion >= 1.0;
}

// Lays out the header that dxSkinCheckSignature reads, with the first four bytes left at zero.
void dxSkinWriteSignature(TStream* AStream) {
  Byte Header[18] = {};
  std::memcpy(Header + 4, dxSkinSignature, sizeof dxSkinSignature);
  const UInt64 Bits = std::bit_cast<UInt64>(dxSkinStreamVersion);
  for (Integer I = 0; I < 8; ++I) Header[10 + I] = Byte(Bits >> (8 * I));
  AStream->WriteBuffer(Header, sizeof Header);
}

// ---------------------------------------------------------------------------
// Change notification.
void dxSkinChangeNotify(TObject* ASender, TdxSkinChanges AChanges, const TdxSkinChangeNotify& AEvent) {
  // An empty set of changes is dropped here, so an update during which nothing changed ends
  // without an event.
  if (AEvent && !AChanges.Empty()) AEvent(ASender, AChanges);
}

// ---------------------------------------------------------------------------
// TdxSkinCustomObject
void TdxSkinCustomObject::Create(TPersistent* AOwner, const String& AName) {
  inherited::Create();
  FOwner = AOwner;
  FName = AName;
}

// Cut before the destructors run, so that parts freed by them cannot report to the owner through a
// half-destroyed object.
void TdxSkinCustomObject::BeforeDestruction() {
  OnChange = nullptr;
  inherited::BeforeDestruction();
}

// Two steps with separate roles: TdxSkinPersistent overrides Changed to gather changes during an
// update, and TdxSkin overrides DoChanged to tell its listeners when the gathered set goes out.
void TdxSkinCustomObject::Changed(TdxSkinChanges AChanges) { DoChanged(AChanges); }

void TdxSkinCustomObject::DoChanged(TdxSkinChanges AChanges) { dxSkinChangeNotify(this, AChanges, OnChange); }

// A new name counts as a structural change because names decide the sort order of the list and
// which property an element finds as its alternate image attributes.
void TdxSkinCustomObject::SetName(const String& AValue) {
  if (StoreValue(FName, AValue)) Changed({scStruct});
}

// FindItemByName searches with the same comparison. If one of the two changed alone, the binary
// search would miss items that are present.
Integer dxCompareByName(void* AItem1, void* AItem2) {
  return AnsiCompareStr(static_cast<TdxSkinCustomObject*>(AItem1)->Name(),
                        static_cast<TdxSkinCustomObject*>(AItem2)->Name());
}

// ---------------------------------------------------------------------------
// TdxSkinCustomObjectList
void TdxSkinCustomObjectList::Create(TPersistent* AOwner) {
  inherited::Create(true);
  FOwner = AOwner;
}

void TdxSkinCustomObjectList::Create(TPersistent* AOwner, const TdxSkinChangeNotify& AChangeHandler) {
  Create(AOwner);
  OnChange = AChangeHandler;
}

void TdxSkinCustomObjectList::Destroy() {
  // The owner is going away with the list: nothing to tell it.
  OnChange = nullptr;
  inherited::Destroy();
}

// Takes reports from the list itself and from its items. Any of them drops the sorted mark, since
// an item's name may have changed. Inside an update the changes add up in FChanges; outside one
// they are sent at once.
void TdxSkinCustomObjectList::Changed(TdxSkinChanges AChanges) {
  FSorted = false;
  FChanges += AChanges;
  if (FUpdateCount != 0) return;
  const TdxSkinChanges Gathered = FChanges;
  // Emptied before the event, so that changes made by the handler start a new set and are not lost
  // or sent twice.
  FChanges = {};
  dxSkinChangeNotify(this, Gathered, OnChange);
}

// Updates nest, and the last EndUpdate sends the gathered changes in one event, or none if nothing
// was gathered.
void TdxSkinCustomObjectList::EndUpdate() {
  if (--FUpdateCount != 0 || FChanges.Empty()) return;
  const TdxSkinChanges Gathered = FChanges;
  FChanges = {};
  dxSkinChangeNotify(this, Gathered, OnChange);
}

void TdxSkinCustomObjectList::Clear() {
  // Every item removed reports through Notify; the update merges these reports into one event.
  WithUpdate(this, [&] { inherited::Clear(); });
}

// The report also drops the sorted mark, so the order set here lasts until the next lookup by name
// sorts the list again.
void TdxSkinCustomObjectList::Exchange(Integer AIndex1, Integer AIndex2) {
  TList::Exchange(AIndex1, AIndex2);
  Changed({scStruct});
}

void TdxSkinCustomObjectList::Sort() {
  TList::Sort(&dxCompareByName);
  FSorted = true;
}

// Binary search over the names. An unsorted list is first sorted in place, so an index taken
// before a lookup may point to another item after it. A hit needs the exact name, including its
// case; otherwise the result is null.
TdxSkinCustomObject* TdxSkinCustomObjectList::FindItemByName(const String& AName) {
  if (!FSorted) Sort();
  Integer L = 0, H = Count() - 1;
  while (L <= H) {
    const Integer M = L + (H - L) / 2;
    const Integer C = AnsiCompareStr(Items(M)->Name(), AName);
    if (C < 0) {
      L = M + 1;
    } else if (C > 0) {
      H = M - 1;
    } else {
      // The locale may call different names equal: among those, only the
      // exact name is a hit.
      for (Integer I = M; I >= 0 && AnsiCompareStr(Items(I)->Name(), AName) == 0; --I)
        if (Items(I)->Name() == AName) return Items(I);
      // The loop above has already tried item M, so this one starts behind it. Equal names stand
      // side by side in a sorted list, so once both directions are exhausted no exact match can
      // lie elsewhere.
      for (Integer I = M + 1; I < Count() && AnsiCompareStr(Items(I)->Name(), AName) == 0; ++I)
        if (Items(I)->Name() == AName) return Items(I);
      return nullptr;
    }
  }
  return nullptr;
}

// Called by the base list as items come and go, which is how Add and the removal methods report
// without doing so themselves.
void TdxSkinCustomObjectList::Notify(void* Ptr, TListNotification Action) {
  inherited::Notify(Ptr, Action);
  Changed({scStruct});
}

// The handler is hooked before the item joins, so a later change of the item reaches the list
// through ItemChanged and the list's owner from there.
void TdxSkinCustomObjectList::AddItem(TdxSkinCustomObject* AItem) {
  AItem->OnChange = TdxSkinChangeNotify(this, &TdxSkinCustomObjectList::ItemChanged);
  TList::Add(AItem);
}

void TdxSkinCustomObjectList::ItemChanged(TObject*, TdxSkinChanges AChanges) { Changed(AChanges); }

// ---------------------------------------------------------------------------
// TdxSkinProperties
TdxSkinProperty* TdxSkinProperties::Add(const String& AName, TdxSkinPropertyClass APropertyClass) {
  // The new item belongs to the list's owner, while its reports go through the list. Nothing looks
  // for an item that already has this name, so duplicates are possible.
  TdxSkinProperty* Result = APropertyClass.Create(Owner(), AName);
  AddItem(Result);
  return Result;
}

TdxSkinProperty* TdxSkinProperties::Items(Integer AIndex) const {
  return static_cast<TdxSkinProperty*>(inherited::Items(AIndex));
}

// Rebuilds the list with new properties of the same classes as the source's. ASource must be
// another list, because this one is cleared first.
void TdxSkinProperties::Assign(TdxSkinProperties* ASource) {
  WithUpdate(this, [&] {
    Clear();
    for (Integer I = 0; I < ASource->Count(); ++I) {
      TdxSkinProperty* Source = ASource->Items(I);
      Add(Source->Name(), TdxSkinPropertyClass(Source->ClassType()))->Assign(Source);
    }
  });
}

// Turns a class name from a stream into a class. FindClass knows every registered class, property
// or not, so the second test is what makes the cast to a property class valid.
TdxSkinPropertyClass TdxSkinProperties::GetItemClass(const String& AClassName) {
  const TClass Result = FindClass(AClassName);
  if (!IsRegisteredPropertyType(Result)) throw EClassNotFound(SClassNotFound, {AClassName});
  return TdxSkinPropertyClass(Result);
}

void TdxSkinProperties::DataRead(TStream* AStream, Double AVersion) {
  // A property takes at least its two names' lengths and one payload byte.
  const Integer N = ReadCount(AStream, 9);
  for (Integer I = 0; I < N; ++I) {
    const String ClassName = dxSkinReadStringFromStream(AStream);
    const String Name = dxSkinReadStringFromStream(AStream);
    // The class is checked before the property is created. The property joins the list before its
    // value is read, so the value's change is reported through the list as well.
    Add(Name, GetItemClass(ClassName))->DataRead(AStream, AVersion);
  }
}

void TdxSkinProperties::DataWrite(TStream* AStream) {
  WriteIntegerToStream(AStream, Count());
  for (Integer I = 0; I < Count(); ++I) {
    TdxSkinProperty* Item = Items(I);
    dxSkinWriteStringToStream(AStream, Item->ClassName());
    dxSkinWriteStringToStream(AStream, Item->Name());
    Item->DataWrite(AStream);
  }
}

TdxSkinColor* TdxSkinColors::Add(const String& AName, TColor AValue) {
  auto* Result = static_cast<TdxSkinColor*>(Add(AName, ClassOf<TdxSkinColor>()));
  Result->SetValue(AValue);
  return Result;
}

TdxSkinColor* TdxSkinColors::Items(Integer AIndex) const {
  return static_cast<TdxSkinColor*>(TdxSkinCustomObjectList::Items(AIndex));
}

// Items casts to TdxSkinColor without a check, so a stream that puts another kind of property
// among the colours is refused here.
TdxSkinPropertyClass TdxSkinColors::GetItemClass(const String& AClassName) {
  TdxSkinPropertyClass Result = inherited::GetItemClass(AClassName);
  if (!Result->InheritsFrom(TdxSkinColor::StaticClass())) RaiseInvalidStreamFormat();
  return Result;
}

// ---------------------------------------------------------------------------
// TdxSkinElements, TdxSkinControlGroups
TdxSkinElement* TdxSkinElements::Add(const String& AName, TdxSkinElementClass AElementClass) {
  TdxSkinElement* Result = AElementClass.Create(Owner(), AName);
  AddItem(Result);
  return Result;
}

TdxSkinElement* TdxSkinElements::Items(Integer AIndex) const {
  return static_cast<TdxSkinElement*>(inherited::Items(AIndex));
}

void TdxSkinElements::DataRead(TStream* AStream, Double AVersion) {
  // Eight bytes cover the name's length and the colour. A real element takes more; the figure is
  // just a lower bound for refusing impossible counts.
  const Integer N = ReadCount(AStream, 8);
  for (Integer I = 0; I < N; ++I) {
    const String Name = dxSkinReadStringFromStream(AStream);
    // The class of an element is not stored, so a loaded one is a plain TdxSkinElement, whereas
    // TdxSkinControlGroup::Assign keeps the source's class.
    Add(Name, ClassOf<TdxSkinElement>())->DataRead(AStream, AVersion);
  }
}

void TdxSkinElements::DataWrite(TStream* AStream) {
  WriteIntegerToStream(AStream, Count());
  for (Integer I = 0; I < Count(); ++I) {
    dxSkinWriteStringToStream(AStream, Items(I)->Name());
    Items(I)->DataWrite(AStream);
  }
}

void TdxSkinElements::SortChildren() {
  for (Integer I = 0; I < Count(); ++I) Items(I)->Sort(true);
}

TdxSkinControlGroup* TdxSkinControlGroups::Add(const String& AName) {
  TdxSkinControlGroup* Result = New<TdxSkinControlGroup>(Owner(), AName);
  AddItem(Result);
  return Result;
}

TdxSkinControlGroup* TdxSkinControlGroups::Items(Integer AIndex) const {
  return static_cast<TdxSkinControlGroup*>(inherited::Items(AIndex));
}

void TdxSkinControlGroups::DataRead(TStream* AStream, Double AVersion) {
  // The smallest group takes 12 bytes: the name's length, the element count and the property
  // count, 4 bytes each.
  const Integer N = ReadCount(AStream, 12);
  for (Integer I = 0; I < N; ++I) {
    const String Name = dxSkinReadStringFromStream(AStream);
    Add(Name)->DataRead(AStream, AVersion);
  }
}

void TdxSkinControlGroups::DataWrite(TStream* AStream) {
  WriteIntegerToStream(AStream, Count());
  for (Integer I = 0; I < Count(); ++I) {
    dxSkinWriteStringToStream(AStream, Items(I)->Name());
    Items(I)->DataWrite(AStream);
  }
}

void TdxSkinControlGroups::SortChildren() {
  for (Integer I = 0; I < Count(); ++I) Items(I)->Sort(true);
}

// ---------------------------------------------------------------------------
// TdxSkinPersistent
void TdxSkinPersistent::Create(TPersistent* AOwner, const String& AName) {
  inherited::Create(AOwner, AName);
  FProperties = New<TdxSkinProperties>(this, TdxSkinChangeNotify(this, &TdxSkinPersistent::SubItemChanged));
}

void TdxSkinPersistent::Destroy() {
  FreeAndNil(FProperties);
  inherited::Destroy();
}

// Copies the properties but not the name. The update turns the clearing and refilling into one
// report.
void TdxSkinPersistent::Assign(TPersistent* Source) {
  if (Source && Source->Is<TdxSkinPersistent>())
    WithUpdate(this, [&] { FProperties->Assign(static_cast<TdxSkinPersistent*>(Source)->FProperties); });
  else
    inherited::Assign(Source);
}

// Marks the object as modified at once, even while an update holds the report back, and passes the
// gathered changes on when no update is open. FChanges is emptied first so that a handler's own
// changes form a new set.
void TdxSkinPersistent::Changed(TdxSkinChanges AChanges) {
  FModified = true;
  FChanges += AChanges;
  if (FUpdateCount != 0) return;
  const TdxSkinChanges Gathered = FChanges;
  FChanges = {};
  inherited::Changed(Gathered);
}

// Sends the gathered set through Changed again. Adding a set to itself alters nothing, and
// overrides such as the one in TdxSkinElement get to run.
void TdxSkinPersistent::EndUpdate() {
  if (--FUpdateCount == 0) Changed(FChanges);
}

// Drops what has been gathered without telling the owner. The modified mark stays, and changes
// gathered for an enclosing update are dropped too.
void TdxSkinPersistent::CancelUpdate() {
  --FUpdateCount;
  FChanges = {};
}

void TdxSkinPersistent::Clear() { FProperties->Clear(); }

void TdxSkinPersistent::DeleteProperty(TdxSkinProperty* AProperty) { FProperties->FreeAndRemove(AProperty); }

void TdxSkinPersistent::DeleteProperty(const String& AName) {
  if (TdxSkinProperty* P = GetPropertyByName(AName)) DeleteProperty(P);
}

void TdxSkinPersistent::Sort(bool) { FProperties->Sort(); }

TdxSkinProperty* TdxSkinPersistent::AddProperty(const String& AName, TdxSkinPropertyClass APropertyClass) {
  return FProperties->Add(AName, APropertyClass);
}

namespace {

// Adds a typed property and sets its value as one change.
template <class T, class V>
TdxSkinProperty* AddValueProperty(TdxSkinPersistent* AOwner, const String& AName, V AValue) {
  TdxSkinProperty* Result = nullptr;
  WithUpdate(AOwner, [&] {
    Result = AOwner->AddProperty(AName, ClassOf<T>());
    static_cast<T*>(Result)->SetValue(AValue);
  });
  return Result;
}

}  // namespace

TdxSkinProperty* TdxSkinPersistent::AddPropertyBool(const String& AName, bool AValue) {
  return AddValueProperty<TdxSkinBooleanProperty>(this, AName, AValue);
}

TdxSkinProperty* TdxSkinPersistent::AddPropertyColor(const String& AName, TColor AValue) {
  return AddValueProperty<TdxSkinColor>(this, AName, AValue);
}

TdxSkinProperty* TdxSkinPersistent::AddPropertyInteger(const String& AName, Integer AValue) {
  return AddValueProperty<TdxSkinIntegerProperty>(this, AName, AValue);
}

void TdxSkinPersistent::ExchangeProperty(Integer AIndex1, Integer AIndex2) { FProperties->Exchange(AIndex1, AIndex2); }

// May sort the properties as a side effect of the lookup, so do not call it inside a loop that
// goes over them by index.
TdxSkinProperty* TdxSkinPersistent::GetPropertyByName(const String& AName) {
  return static_cast<TdxSkinProperty*>(FProperties->FindItemByName(AName));
}

bool TdxSkinPersistent::GetPropertyByName(const String& AName, TdxSkinProperty*& AProperty) {
  AProperty = GetPropertyByName(AName);
  return AProperty != nullptr;
}

void TdxSkinPersistent::SubItemChanged(TObject*, TdxSkinChanges AChanges) { Changed(AChanges); }

// ---------------------------------------------------------------------------
// Typed properties
String TdxSkinProperty::TMeta::Description() const {
  // Makes a readable type name by stripping both parts: TdxSkinIntegerProperty gives Integer and
  // TdxSkinColor gives Color.
  const TReplaceFlags Flags = {rfReplaceAll, rfIgnoreCase};
  return StringReplace(StringReplace(ClassName(), u"TdxSkin", u"", Flags), u"Property", u"", Flags);
}

// Adds the class to the list of allowed property types once, however often it is called.
// RegisteredPropertyTypes must exist by then, while Unregister copes without it.
void TdxSkinProperty::TMeta::Register() const {
  if (!IsRegisteredPropertyType(this)) RegisteredPropertyTypes->Add(const_cast<TMeta*>(this));
  RegisterClass(this);
}

void TdxSkinProperty::TMeta::Unregister() const {
  if (RegisteredPropertyTypes) RegisteredPropertyTypes->Remove(const_cast<TMeta*>(this));
  UnRegisterClass(this);
}

// The base comparison looks at the name alone and ignores case; the typed properties add class and
// value.
bool TdxSkinProperty::Compare(TdxSkinProperty* AProperty) { return AProperty && AnsiSameText(Name(), AProperty->Name()); }

// Compare is called by its qualified name on purpose. A virtual call would reach the typed
// Compare, which calls this method again, without end.
bool TdxSkinProperty::IsSameClassAndName(TdxSkinProperty* AProperty) {
  return AProperty && AProperty->ClassType() == ClassType() && TdxSkinProperty::Compare(AProperty);
}

// Each typed property: Assign from its own class, Compare by value.
#define DX_SKIN_VALUE_PROPERTY(T)                                                               \
  void T::Assign(TPersistent* Source) {                                                       \
    if (Source && Source->Is<T>())                                                             \
      SetValue(static_cast<T*>(Source)->Value());                                              \
    else                                                                                      \
      inherited::Assign(Source);                                                               \
  }                                                                                           \
  bool T::Compare(TdxSkinProperty* AProperty) {                                                \
    return IsSameClassAndName(AProperty) && static_cast<T*>(AProperty)->Value() == Value();    \
  }

// The generated Assign goes through SetValue, so an equal value causes no report, and a source of
// another class is left to the base class. Rectangle and string properties stand apart: the first
// copies into an object it owns, the second compares with AnsiCompareStr.
DX_SKIN_VALUE_PROPERTY(TdxSkinIntegerProperty)
DX_SKIN_VALUE_PROPERTY(TdxSkinBooleanProperty)
DX_SKIN_VALUE_PROPERTY(TdxSkinColor)
DX_SKIN_VALUE_PROPERTY(TdxSkinSizeProperty)
#undef DX_SKIN_VALUE_PROPERTY

void TdxSkinIntegerProperty::DataRead(TStream* AStream, Double) { SetValue(ReadInteger(AStream)); }
void TdxSkinIntegerProperty::DataWrite(TStream* AStream) { WriteIntegerToStream(AStream, FValue); }
void TdxSkinIntegerProperty::SetValue(Integer AValue) {
  if (StoreValue(FValue, AValue)) Changed({scContent});
}

void TdxSkinBooleanProperty::DataRead(TStream* AStream, Double) { SetValue(ReadBoolean(AStream)); }
void TdxSkinBooleanProperty::DataWrite(TStream* AStream) { WriteByte(AStream, FValue ? 1 : 0); }
void TdxSkinBooleanProperty::SetValue(bool AValue) {
  if (StoreValue(FValue, AValue)) Changed({scContent});
}

void TdxSkinColor::DataRead(TStream* AStream, Double) { SetValue(ReadInteger(AStream)); }
void TdxSkinColor::DataWrite(TStream* AStream) { WriteIntegerToStream(AStream, FValue); }
void TdxSkinColor::SetValue(TColor AValue) {
  if (StoreValue(FValue, AValue)) Changed({scContent});
}

// The rectangle is an object that callers can change directly, so the property listens to it and
// reports such changes as its own.
void TdxSkinRectProperty::Create(TPersistent* AOwner, const String& AName) {
  inherited::Create(AOwner, AName);
  FValue = New<TcxRect>(this);
  FValue->OnChange = TNotifyEvent(this, &TdxSkinRectProperty::InternalChanged);
}

void TdxSkinRectProperty::Destroy() {
  FreeAndNil(FValue);
  inherited::Destroy();
}

void TdxSkinRectProperty::Assign(TPersistent* Source) {
  if (Source && Source->Is<TdxSkinRectProperty>())
    FValue->Assign(static_cast<TdxSkinRectProperty*>(Source)->FValue);
  else
    inherited::Assign(Source);
}

bool TdxSkinRectProperty::Compare(TdxSkinProperty* AProperty) {
  return IsSameClassAndName(AProperty) && FValue->IsEqual(static_cast<TdxSkinRectProperty*>(AProperty)->FValue);
}

void TdxSkinRectProperty::DataRead(TStream* AStream, Double) { FValue->LoadFromStream(AStream); }
void TdxSkinRectProperty::DataWrite(TStream* AStream) { FValue->SaveToStream(AStream); }
void TdxSkinRectProperty::InternalChanged(TObject*) { Changed({scContent}); }

void TdxSkinSizeProperty::DataRead(TStream* AStream, Double) {
  TSize Value;
  Value.cx = ReadInteger(AStream);
  Value.cy = ReadInteger(AStream);
  SetValue(Value);
}

void TdxSkinSizeProperty::DataWrite(TStream* AStream) {
  WriteIntegerToStream(AStream, FValue.cx);
  WriteIntegerToStream(AStream, FValue.cy);
}

void TdxSkinSizeProperty::SetValue(const TSize& AValue) {
  if (StoreValue(FValue, AValue)) Changed({scContent});
}

// Index 0 sets the width and any other index the height. The change is made on a copy, because
// SetValue needs the old value in FValue to notice a difference.
void TdxSkinSizeProperty::SetValueByIndex(Integer AIndex, Integer AValue) {
  TSize Value = FValue;
  (AIndex == 0 ? Value.cx : Value.cy) = AValue;
  SetValue(Value);
}

void TdxSkinStringProperty::Assign(TPersistent* Source) {
  if (Source && Source->Is<TdxSkinStringProperty>())
    SetValue(static_cast<TdxSkinStringProperty*>(Source)->FValue);
  else
    inherited::Assign(Source);
}

bool TdxSkinStringProperty::Compare(TdxSkinProperty* AProperty) {
  return IsSameClassAndName(AProperty) && AnsiCompareStr(static_cast<TdxSkinStringProperty*>(AProperty)->FValue, FValue) == 0;
}

void TdxSkinStringProperty::DataRead(TStream* AStream, Double) { SetValue(dxSkinReadStringFromStream(AStream)); }
void TdxSkinStringProperty::DataWrite(TStream* AStream) { dxSkinWriteStringToStream(AStream, FValue); }
void TdxSkinStringProperty::SetValue(const String& AValue) {
  if (StoreValue(FValue, AValue)) Changed({scContent});
}

// Stored as 16-bit units, so characters that the ANSI form cannot hold survive a save and a load.
void TdxSkinWideStringProperty::DataRead(TStream* AStream, Double) {
  SetValue(dxSkinReadWideStringFromStream(AStream));
}
void TdxSkinWideStringProperty::DataWrite(TStream* AStream) { dxSkinWriteWideStringToStream(AStream, Value()); }

// ---------------------------------------------------------------------------
// Borders
void TdxSkinBorder::Assign(TPersistent* Source) {
  if (!Source || !Source->Is<TdxSkinBorder>()) return;
  auto* S = static_cast<TdxSkinBorder*>(Source);
  SetColor(S->FColor);
  SetThin(S->FThin);
}

bool TdxSkinBorder::Compare(TdxSkinProperty* AProperty) {
  if (!AProperty || !AProperty->Is<TdxSkinBorder>()) return false;
  auto* B = static_cast<TdxSkinBorder*>(AProperty);
  return B->FColor == FColor && B->FThin == FThin && B->FKind == FKind;
}

void TdxSkinBorder::DataRead(TStream* AStream, Double AVersion) {
  // Older streams repeat two strings here. They must still be read, or the colour would be taken
  // from the middle of them; the side itself follows from the border's place in the array.
  if (AVersion < vNoBorderNames) {
    dxSkinReadStringFromStream(AStream);
    dxSkinReadStringFromStream(AStream);
  }
  SetColor(ReadInteger(AStream));
  SetThin(ReadInteger(AStream));
}

void TdxSkinBorder::DataWrite(TStream* AStream) {
  WriteIntegerToStream(AStream, FColor);
  WriteIntegerToStream(AStream, FThin);
}

void TdxSkinBorder::ResetToDefaults() {
  SetColor(clNone);
  SetThin(1);
}

void TdxSkinBorder::SetColor(TColor AValue) {
  if (StoreValue(FColor, AValue)) Changed({scContent});
}

void TdxSkinBorder::SetThin(Integer AValue) {
  if (StoreValue(FThin, AValue)) Changed({scContent});
}

void TdxSkinBorders::Create(TPersistent* AOwner, const String& AName) {
  inherited::Create(AOwner, AName);
  for (Integer I = 0; I < 4; ++I) {
    FBorders[size_t(I)] = New<TdxSkinBorder>(this, BorderNames[I]);
    FBorders[size_t(I)]->SetKind(TcxBorder(I));
    FBorders[size_t(I)]->OnChange = TdxSkinChangeNotify(this, &TdxSkinBorders::BorderChanged);
  }
}

void TdxSkinBorders::Destroy() {
  for (TdxSkinBorder*& B : FBorders) FreeAndNil(B);
  inherited::Destroy();
}

void TdxSkinBorders::Assign(TPersistent* Source) {
  if (Source && Source->Is<TdxSkinBorders>()) {
    for (size_t I = 0; I < FBorders.size(); ++I) FBorders[I]->Assign(static_cast<TdxSkinBorders*>(Source)->FBorders[I]);
  } else {
    inherited::Assign(Source);
  }
}

bool TdxSkinBorders::Compare(TdxSkinProperty* AProperty) {
  if (!AProperty || !AProperty->Is<TdxSkinBorders>()) return false;
  for (size_t I = 0; I < FBorders.size(); ++I)
    if (!FBorders[I]->Compare(static_cast<TdxSkinBorders*>(AProperty)->FBorders[I])) return false;
  return true;
}

// Nothing in the stream marks the sides, so the array order of left, top, right and bottom is part
// of the format.
void TdxSkinBorders::DataRead(TStream* AStream, Double AVersion) {
  for (TdxSkinBorder* B : FBorders) B->DataRead(AStream, AVersion);
}

void TdxSkinBorders::DataWrite(TStream* AStream) {
  for (TdxSkinBorder* B : FBorders) B->DataWrite(AStream);
}

void TdxSkinBorders::ResetToDefaults() {
  for (TdxSkinBorder* B : FBorders) B->ResetToDefaults();
}

TRect TdxSkinBorders::ContentMargins() const {
  return TRect{Left()->ContentMargin(), Top()->ContentMargin(), Right()->ContentMargin(), Bottom()->ContentMargin()};
}

void TdxSkinBorders::BorderChanged(TObject*, TdxSkinChanges AChanges) { Changed(AChanges); }

// ---------------------------------------------------------------------------
// TdxSkinAlternateImageAttributes
void TdxSkinAlternateImageAttributes::Create(TPersistent* AOwner, const String& AName) {
  inherited::Create(AOwner, AName);
  const TdxSkinChangeNotify BordersHandler(this, &TdxSkinAlternateImageAttributes::BordersChanged);
  FBorders = New<TdxSkinBorders>(this, u"Borders");
  FBorders->OnChange = BordersHandler;
  FBordersInner = New<TdxSkinBorders>(this, u"BordersInner");
  FBordersInner->OnChange = BordersHandler;
  FContentOffsets = New<TcxRect>(this);
  FContentOffsets->OnChange = TNotifyEvent(this, &TdxSkinAlternateImageAttributes::SubObjectChanged);
}

void TdxSkinAlternateImageAttributes::Destroy() {
  FreeAndNil(FBorders);
  FreeAndNil(FBordersInner);
  FreeAndNil(FContentOffsets);
  inherited::Destroy();
}

void TdxSkinAlternateImageAttributes::Assign(TPersistent* Source) {
  if (Source && Source->Is<TdxSkinAlternateImageAttributes>()) {
    auto* S = static_cast<TdxSkinAlternateImageAttributes*>(Source);
    SetAlpha(S->FAlpha);
    SetGradient(S->FGradient);
    SetGradientBeginColor(S->FGradientBeginColor);
    SetGradientEndColor(S->FGradientEndColor);
    FBorders->Assign(S->FBorders);
    FBordersInner->Assign(S->FBordersInner);
    FContentOffsets->Assign(S->FContentOffsets);
  } else {
    inherited::Assign(Source);
  }
}

bool TdxSkinAlternateImageAttributes::Compare(TdxSkinProperty* AProperty) {
  if (!IsSameClassAndName(AProperty)) return false;
  auto* A = static_cast<TdxSkinAlternateImageAttributes*>(AProperty);
  return A->FAlpha == FAlpha && A->FGradient == FGradient && A->FGradientBeginColor == FGradientBeginColor &&
         A->FGradientEndColor == FGradientEndColor && A->FBorders->Compare(FBorders) &&
         A->FBordersInner->Compare(FBordersInner) && A->FContentOffsets->IsEqual(FContentOffsets);
}

// The order of the fields mirrors DataWrite. gmBackwardDiagonal is the highest gradient that is
// accepted, so a mode added behind it needs this bound moved, and the one in
// TdxSkinImage::DataRead as well.
void TdxSkinAlternateImageAttributes::DataRead(TStream* AStream, Double AVersion) {
  SetAlpha(ReadByte(AStream));
  SetGradient(ReadEnum(AStream, gmBackwardDiagonal));
  SetGradientBeginColor(ReadInteger(AStream));
  SetGradientEndColor(ReadInteger(AStream));
  FBorders->DataRead(AStream, AVersion);
  FBordersInner->DataRead(AStream, AVersion);
  FContentOffsets->LoadFromStream(AStream);
}

void TdxSkinAlternateImageAttributes::DataWrite(TStream* AStream) {
  WriteByte(AStream, FAlpha);
  WriteByte(AStream, Byte(FGradient));
  WriteIntegerToStream(AStream, FGradientBeginColor);
  WriteIntegerToStream(AStream, FGradientEndColor);
  FBorders->DataWrite(AStream);
  FBordersInner->DataWrite(AStream);
  FContentOffsets->SaveToStream(AStream);
}

void TdxSkinAlternateImageAttributes::SetAlpha(Byte AValue) {
  if (StoreValue(FAlpha, AValue)) Changed({scContent});
}

void TdxSkinAlternateImageAttributes::SetGradient(TdxSkinGradientMode AValue) {
  if (StoreValue(FGradient, AValue)) Changed({scContent});
}

void TdxSkinAlternateImageAttributes::SetGradientBeginColor(TColor AValue) {
  if (StoreValue(FGradientBeginColor, AValue)) Changed({scContent});
}

void TdxSkinAlternateImageAttributes::SetGradientEndColor(TColor AValue) {
  if (StoreValue(FGradientEndColor, AValue)) Changed({scContent});
}

// Content offsets other than zero count as transparency even when alpha is 255.
bool TdxSkinAlternateImageAttributes::IsAlphaUsed() const { return FAlpha != 255 || !FContentOffsets->IsEqual(cxNullRect); }

void TdxSkinAlternateImageAttributes::SubObjectChanged(TObject*) { Changed({scContent}); }
void TdxSkinAlternateImageAttributes::BordersChanged(TObject*, TdxSkinChanges AChanges) { Changed(AChanges); }

// ---------------------------------------------------------------------------
// TdxSkinImage
void TdxSkinImage::Create(TdxSkinElement* AOwner) {
  inherited::Create();
  FOwner = AOwner;
  FMargins = New<TcxMargin>(this);
  FMargins->OnChange = TNotifyEvent(this, &TdxSkinImage::SubObjectChanged);
  FTexture = New<TdxPNGImage>();
  FTexture->OnChange = TNotifyEvent(this, &TdxSkinImage::SubObjectChanged);
}

void TdxSkinImage::Destroy() {
  FreeAndNil(FTexture);
  FreeAndNil(FMargins);
  inherited::Destroy();
}

// A source that is empty clears this image; otherwise picture and source name are copied. The
// settings follow in both cases, so an empty image still takes over margins, states and gradient.
// Another class of source is ignored.
void TdxSkinImage::Assign(TPersistent* Source) {
  if (!Source || !Source->Is<TdxSkinImage>()) return;
  auto* S = static_cast<TdxSkinImage*>(Source);
  if (S->Empty()) {
    Clear();
  } else {
    FTexture->Assign(S->FTexture);
    if (FSourceName != S->FSourceName) {
      FSourceName = S->FSourceName;
      Changed();
    }
  }
  SetGradient(S->FGradient);
  SetGradientBeginColor(S->FGradientBeginColor);
  SetGradientEndColor(S->FGradientEndColor);
  SetImageCount(S->FImageCount);
  SetImageLayout(S->FImageLayout);
  SetMargins(S->FMargins);
  SetStretch(S->FStretch);
  SetStates(S->FStates);
}

// The dirty mark is set before the event, so a handler that asks for sizes or bounds gets them
// worked out anew.
void TdxSkinImage::Changed() {
  FIsDirty = true;
  if (OnChange) OnChange(this);
}

void TdxSkinImage::SubObjectChanged(TObject*) { Changed(); }

// Works out everything derived from the texture, the layout, the states and the margins: the size
// of one frame, the place of each state and the nine parts.
void TdxSkinImage::InitializeInfo() {
  FStateCount = std::popcount(Cardinal(FStates.Bits() & StateBitsMask));
  // Sizes, margins and parts are asked of many pictures never drawn: the
  // texture is decoded when it is drawn.
  FSize = FTexture->PeekSize();
  Integer& Along = FImageLayout == ilHorizontal ? FSize.cx : FSize.cy;
  // The texture is cut first by images, then by states. A horizontal texture of 120 by 20 with 2
  // images and 3 states has frames of 120 / 2 / 3 = 20 by 20. SetImageCount raises lower values to
  // 1, on which this division relies. Without states the whole texture is one frame.
  if (FStateCount >= 1) Along = Along / FImageCount / FStateCount;
  Integer Slot = 0;
  for (Integer S = 0; S < dxSkinElementStateCount; ++S) {
    if (!FStates.Contains(TdxSkinElementState(S))) {
      FStateBounds[size_t(S)] = cxNullRect;
      continue;
    }
    // Slots are counted over the states that are present, in enumeration order. With Normal, Hot
    // and Disabled in 20-pixel frames these start at 0, 20 and 40; the states between them have
    // empty bounds and take no slot.
    FStateBounds[size_t(S)] = FImageLayout == ilHorizontal ? cxRectBounds(Slot * FSize.cx, 0, FSize.cx, FSize.cy)
                                                           : cxRectBounds(0, Slot * FSize.cy, FSize.cx, FSize.cy);
    ++Slot;
  }
  // The parts are measured within one frame placed at the origin, so they hold for every state and
  // image alike.
  dxSkinsCalculatePartsBounds(cxRect(FSize), FMargins->Margin(), FPartsBounds);
  for (size_t P = 0; P < FPartsBounds.size(); ++P) FPartsVisibility[P] = !cxRectIsEmpty(FPartsBounds[P]);
  // Cleared last: if a step above raises, the values are worked out again at the next request.
  FIsDirty = false;
}

// The textures are compared last, so a difference in the settings ends the comparison before the
// pictures are looked at.
bool TdxSkinImage::Compare(TdxSkinImage* AImage) {
  return AImage && AImage->FImageLayout == FImageLayout && AImage->Empty() == Empty() && AImage->FStates == FStates &&
         AImage->FGradient == FGradient && AImage->FGradientBeginColor == FGradientBeginColor &&
         AImage->FGradientEndColor == FGradientEndColor && AImage->FStretch == FStretch && AImage->Size() == Size() &&
         AImage->FMargins->IsEqual(FMargins) && FTexture->Compare(AImage->FTexture);
}

// Returns early when there is nothing to clear, which spares the owner a report.
void TdxSkinImage::Clear() {
  if (FSourceName.empty() && FTexture->Empty()) return;
  FSourceName.clear();
  FTexture->Clear();
  Changed();
}

// An image with a source name but no picture does not count as empty, so Assign copies it instead
// of clearing.
bool TdxSkinImage::Empty() const { return FSourceName.empty() && FTexture->Empty(); }

void TdxSkinImage::LoadFromFile(const String& AFileName) {
  FSourceName = AFileName;
  FTexture->LoadFromFile(AFileName);
  Changed();
}

void TdxSkinImage::LoadFromStream(TStream* AStream) {
  FTexture->LoadFromStream(AStream);
  Changed();
}

// The extension is replaced, whatever it was: Button.bmp is written as Button.png. An empty
// texture writes no file.
void TdxSkinImage::SaveToFile(const String& AFileName) {
  if (!FTexture->Empty()) FTexture->SaveToFile(ChangeFileExt(AFileName, u".png"));
}

void TdxSkinImage::SaveToStream(TStream* AStream) {
  if (!FTexture->Empty()) FTexture->SaveToStream(AStream);
}

void TdxSkinImage::DataRead(TStream* AStream, Double AVersion) {
  FMargins->LoadFromStream(AStream);
  SetImageLayout(ReadEnum(AStream, ilVertical));
  if (AVersion >= vImageCountPerImage)
    SetImageCount(ReadInteger(AStream));
  else if (FOwner)
    SetImageCount(FOwner->ReadedImageCount());
  // Bits beyond the known states are refused rather than masked off, because the state count
  // decides how the texture is cut.
  const Word States = ReadWord(AStream);
  if ((States & ~StateBitsMask) != 0) RaiseInvalidStreamFormat();
  SetStates(TdxSkinElementStates::FromBits(States));
  SetStretch(ReadEnum(AStream, smNoResize));
  if (AVersion >= vGradients) {
    SetGradientBeginColor(ReadInteger(AStream));
    SetGradientEndColor(ReadInteger(AStream));
    SetGradient(ReadEnum(AStream, gmBackwardDiagonal));
  }
  ReadPngImage(AStream, FTexture);
}

// Writes the newest layout alone, without version branches. A change here needs a new
// dxSkinStreamVersion and a matching branch in DataRead, or streams saved earlier would be read
// out of step.
void TdxSkinImage::DataWrite(TStream* AStream) {
  FMargins->SaveToStream(AStream);
  WriteByte(AStream, Byte(FImageLayout));
  WriteIntegerToStream(AStream, FImageCount);
  WriteWord(AStream, Word(FStates.Bits() & StateBitsMask));
  WriteByte(AStream, Byte(FStretch));
  WriteIntegerToStream(AStream, FGradientBeginColor);
  WriteIntegerToStream(AStream, FGradientEndColor);
  WriteByte(AStream, Byte(FGradient));
  WritePngImage(AStream, FTexture);
}

// Gives the place in the texture of one state of one image, with the index clamped to the range
// that exists. With 3 states in 20-pixel frames, image 1 starts at 1 * 3 * 20 = 60, so its second
// state lies at 80 to 100. A state the picture lacks gives an empty rectangle; CheckState replaces
// such a state beforehand.
TRect TdxSkinImage::GetStateBounds(Integer AImageIndex, TdxSkinElementState AState) {
  CheckInfo();
  const Integer Index = std::clamp(AImageIndex, 0, FImageCount - 1);
  // Frames of one image fit the texture, so the offset of any valid index does.
  const Integer Offset = Integer(Int64(Index) * FStateCount * (FImageLayout == ilHorizontal ? FSize.cx : FSize.cy));
  const TRect& R = FStateBounds[size_t(AState)];
  return FImageLayout == ilHorizontal ? cxRectOffset(R, Offset, 0) : cxRectOffset(R, 0, Offset);
}

// Moves a request to something the picture has. A missing state becomes the first one present in
// enumeration order: with Hot and Disabled present, Pressed becomes Hot. A picture without states
// leaves the request as it is, and the index is clamped either way.
void TdxSkinImage::CheckState(TdxSkinElementState& AState, Integer& AImageIndex) {
  AImageIndex = std::clamp(AImageIndex, 0, FImageCount - 1);
  if (FStates.Contains(AState) || FStates.Empty()) return;
  for (Integer S = 0; S < dxSkinElementStateCount; ++S)
    if (FStates.Contains(TdxSkinElementState(S))) {
      AState = TdxSkinElementState(S);
      return;
    }
}

// The size of one frame, not of the whole texture.
TSize TdxSkinImage::Size() {
  CheckInfo();
  return FSize;
}

Integer TdxSkinImage::StateCount() {
  CheckInfo();
  return FStateCount;
}

bool TdxSkinImage::PartVisible(TdxSkinImagePart APart) {
  CheckInfo();
  return FPartsVisibility[size_t(APart)];
}

const TdxSkinImageParts& TdxSkinImage::PartsBounds() {
  CheckInfo();
  return FPartsBounds;
}

void TdxSkinImage::SetGradient(TdxSkinGradientMode AValue) {
  if (StoreValue(FGradient, AValue)) Changed();
}

void TdxSkinImage::SetGradientBeginColor(TColor AValue) {
  if (StoreValue(FGradientBeginColor, AValue)) Changed();
}

void TdxSkinImage::SetGradientEndColor(TColor AValue) {
  if (StoreValue(FGradientEndColor, AValue)) Changed();
}

void TdxSkinImage::SetImageCount(Integer AValue) {
  // Raised to 1 before the comparison, since InitializeInfo divides by the count and the clamps
  // use the count less one as their upper end.
  AValue = std::max(AValue, 1);
  if (FImageCount == AValue) return;
  FImageCount = AValue;
  Changed();
}

void TdxSkinImage::SetImageLayout(TdxSkinImageLayout AValue) {
  if (StoreValue(FImageLayout, AValue)) Changed();
}

void TdxSkinImage::SetStates(TdxSkinElementStates AValue) {
  if (StoreValue(FStates, AValue)) Changed();
}

void TdxSkinImage::SetStretch(TdxSkinStretchMode AValue) {
  if (StoreValue(FStretch, AValue)) Changed();
}

String TdxSkinImage::Name() const { return !Empty() && FOwner ? FOwner->ExpandName(const_cast<TdxSkinImage*>(this)) : String(); }

// Without a stored name, one is built from group, element and kind of picture: the FImage of
// element Button in group Common gives Common\Button_Image.png.
String TdxSkinImage::SourceName() const {
  if (!FSourceName.empty()) return FSourceName;
  return !Empty() && FOwner ? FOwner->Path() + Name() : String();
}

// Cuts R into nine parts along two vertical and two horizontal lines. For a width of 100 with
// margins 5 and 10 the lines lie at 5 and 90, so the middle column is 85 wide. The sums are done
// in 64 bits and held within R. Margins wider than R make the lines cross: width 10 with 8 and 8
// gives 8 and 2; running dxSkinsCheckMargins first prevents that.
void dxSkinsCalculatePartsBounds(const TRect& R, const TRect& AMargins, TdxSkinImageParts& AParts) {
  const Integer X1 = ClampToInteger(std::min<Int64>(Int64(R.Left) + AMargins.Left, R.Right));
  const Integer X2 = ClampToInteger(std::max<Int64>(Int64(R.Right) - AMargins.Right, R.Left));
  const Integer Y1 = ClampToInteger(std::min<Int64>(Int64(R.Top) + AMargins.Top, R.Bottom));
  const Integer Y2 = ClampToInteger(std::max<Int64>(Int64(R.Bottom) - AMargins.Bottom, R.Top));
  AParts[sipTopLeft] = TRect{R.Left, R.Top, X1, Y1};
  AParts[sipTop] = TRect{X1, R.Top, X2, Y1};
  AParts[sipTopRight] = TRect{X2, R.Top, R.Right, Y1};
  AParts[sipLeft] = TRect{R.Left, Y1, X1, Y2};
  AParts[sipCenter] = TRect{X1, Y1, X2, Y2};
  AParts[sipRight] = TRect{X2, Y1, R.Right, Y2};
  AParts[sipBottomLeft] = TRect{R.Left, Y2, X1, R.Bottom};
  AParts[sipBottom] = TRect{X1, Y2, X2, R.Bottom};
  AParts[sipBottomRight] = TRect{X2, Y2, R.Right, R.Bottom};
}

// Fits the margins to R in place, each direction on its own, so margins that are too wide do not
// affect the top and bottom ones.
void dxSkinsCheckMargins(TRect& AMargins, const TRect& R) {
  CheckMarginPair(AMargins.Left, AMargins.Right, ClampToInteger(Int64(R.Right) - R.Left));
  CheckMarginPair(AMargins.Top, AMargins.Bottom, ClampToInteger(Int64(R.Bottom) - R.Top));
}

// ---------------------------------------------------------------------------
// TdxSkinControlGroup
void TdxSkinControlGroup::Create(TPersistent* AOwner, const String& AName) {
  inherited::Create(AOwner, AName);
  FElements = New<TdxSkinElements>(this, TdxSkinChangeNotify(this, &TdxSkinControlGroup::SubItemChanged));
}

void TdxSkinControlGroup::Destroy() {
  FreeAndNil(FElements);
  inherited::Destroy();
}

void TdxSkinControlGroup::Assign(TPersistent* Source) {
  if (!Source || !Source->Is<TdxSkinControlGroup>()) return inherited::Assign(Source);
  auto* S = static_cast<TdxSkinControlGroup*>(Source);
  WithUpdate(this, [&] {
    FElements->Clear();
    for (Integer I = 0; I < S->Count(); ++I) {
      TdxSkinElement* E = S->Elements(I);
      // Created with the class of the source element, so that descendants stay what they are.
      AddElementEx(E->Name(), TdxSkinElementClass(E->ClassType()))->Assign(E);
    }
    inherited::Assign(Source);
  });
}

void TdxSkinControlGroup::DataRead(TStream* AStream, Double AVersion) {
  FElements->DataRead(AStream, AVersion);
  FProperties->DataRead(AStream, AVersion);
}

void TdxSkinControlGroup::DataWrite(TStream* AStream) {
  FElements->DataWrite(AStream);
  FProperties->DataWrite(AStream);
}

void TdxSkinControlGroup::Clear() {
  inherited::Clear();
  FElements->Clear();
}

void TdxSkinControlGroup::Sort(bool ASortChildren) {
  inherited::Sort(ASortChildren);
  FElements->Sort();
  if (ASortChildren) FElements->SortChildren();
}

TdxSkinElement* TdxSkinControlGroup::AddElement(const String& AName) {
  return AddElementEx(AName, ClassOf<TdxSkinElement>());
}

TdxSkinElement* TdxSkinControlGroup::AddElementEx(const String& AName, TdxSkinElementClass AElementClass) {
  return FElements->Add(AName, AElementClass);
}

TdxSkinElement* TdxSkinControlGroup::GetElementByName(const String& AName) {
  // Like every lookup by name it may sort the elements, which changes their indexes.
  return static_cast<TdxSkinElement*>(FElements->FindItemByName(AName));
}

bool TdxSkinControlGroup::GetElementByName(const String& AName, TdxSkinElement*& AElement) {
  AElement = GetElementByName(AName);
  return AElement != nullptr;
}

void TdxSkinControlGroup::RemoveElement(TdxSkinElement* AElement) { FElements->FreeAndRemove(AElement); }

void TdxSkinControlGroup::RemoveElementByName(const String& AName) {
  if (TdxSkinElement* E = GetElementByName(AName)) RemoveElement(E);
}

void TdxSkinControlGroup::Delete(Integer AIndex) { FElements->FreeAndDelete(AIndex); }

void TdxSkinControlGroup::ExchangeElements(Integer AIndex1, Integer AIndex2) { FElements->Exchange(AIndex1, AIndex2); }

void TdxSkinControlGroup::ClearModified() {
  SetModified(false);
  for (Integer I = 0; I < Count(); ++I) Elements(I)->SetModified(false);
}

bool TdxSkinControlGroup::HasMissingElements() {
  for (Integer I = 0; I < Count(); ++I)
    if (Elements(I)->State().Contains(sosUnassigned)) return true;
  return false;
}

void TdxSkinControlGroup::SetElements(Integer AIndex, TdxSkinElement* AValue) { Elements(AIndex)->Assign(AValue); }

TdxSkin* TdxSkinControlGroup::Skin() { return FOwner ? FOwner->As<TdxSkin>() : nullptr; }

// ---------------------------------------------------------------------------
// TdxSkinElement
void TdxSkinElement::Create(TPersistent* AOwner, const String& AName) {
  inherited::Create(AOwner, AName);
  const TNotifyEvent SubObjectHandler(this, &TdxSkinElement::SubObjectChanged);
  FImage = New<TdxSkinImage>(this);
  FImage->OnChange = SubObjectHandler;
  FGlyph = New<TdxSkinImage>(this);
  FGlyph->OnChange = SubObjectHandler;
  FBorders = New<TdxSkinBorders>(this, u"Borders");
  FBorders->OnChange = TdxSkinChangeNotify(this, &TdxSkinElement::BordersChanged);
  FContentOffset = New<TcxRect>(this);
  FContentOffset->OnChange = SubObjectHandler;
  FMinSize = New<TcxSize>(this);
  FMinSize->OnChange = SubObjectHandler;
}

void TdxSkinElement::Destroy() {
  // The cache is switched off first, while the images and borders still exist.
  SetUseCache(false);
  FreeAndNil(FMinSize);
  FreeAndNil(FContentOffset);
  FreeAndNil(FBorders);
  FreeAndNil(FGlyph);
  FreeAndNil(FImage);
  inherited::Destroy();
}

void TdxSkinElement::Assign(TPersistent* Source) {
  if (!Source || !Source->Is<TdxSkinElement>()) return inherited::Assign(Source);
  auto* S = static_cast<TdxSkinElement*>(Source);
  // The setters and sub-objects below each report a change; the update merges them into one for
  // the group.
  WithUpdate(this, [&] {
    FImage->Assign(S->FImage);
    FGlyph->Assign(S->FGlyph);
    SetColor(S->FColor);
    SetAlpha(S->FAlpha);
    FContentOffset->Assign(S->FContentOffset);
    FBorders->Assign(S->FBorders);
    FMinSize->Assign(S->FMinSize);
    SetTextColor(S->FTextColor);
    SetUseCache(S->UseCache());
    inherited::Assign(Source);
  });
}

// The cache is flushed even while an update holds the report back, so an element drawn in the
// middle of one does not show its old look. A structural change may mean that a property was freed
// or renamed; the pointers kept in FAlternateImageSet must then be looked up again, or they could
// point to freed properties.
void TdxSkinElement::Changed(TdxSkinChanges AChanges) {
  FlushCache();
  if (AChanges.Contains(scStruct)) FAlternateImageSetDirty = true;
  inherited::Changed(AChanges);
}

void TdxSkinElement::DataRead(TStream* AStream, Double AVersion) {
  SetColor(ReadInteger(AStream));
  SetAlpha(ReadByte(AStream));
  // Must be read before the glyph and the image, which both take the count from here when the
  // stream is that old.
  if (AVersion < vImageCountPerImage) FReadedImageCount = ReadInteger(AStream);
  FContentOffset->LoadFromStream(AStream);
  FGlyph->DataRead(AStream, AVersion);
  FImage->DataRead(AStream, AVersion);
  FBorders->DataRead(AStream, AVersion);
  SetTextColor(ReadInteger(AStream));
  FMinSize->LoadFromStream(AStream);
  FProperties->DataRead(AStream, AVersion);
}

void TdxSkinElement::DataWrite(TStream* AStream) {
  WriteIntegerToStream(AStream, FColor);
  WriteByte(AStream, FAlpha);
  FContentOffset->SaveToStream(AStream);
  FGlyph->DataWrite(AStream);
  FImage->DataWrite(AStream);
  FBorders->DataWrite(AStream);
  WriteIntegerToStream(AStream, FTextColor);
  FMinSize->SaveToStream(AStream);
  FProperties->DataWrite(AStream);
}

String TdxSkinElement::ExpandName(TdxSkinImage* ABitmap) { return Name() + BitmapNameSuffixes[ABitmap == FImage ? 1 : 0]; }

// Names are compared without regard to case, and properties pair by pair in their present order,
// so the same properties in another order count as a difference. The images come last because
// comparing them can mean comparing pictures.
bool TdxSkinElement::Compare(TdxSkinElement* AElement) {
  if (!AElement || !AnsiSameText(Name(), AElement->Name())) return false;
  if (AElement->FColor != FColor || AElement->FAlpha != FAlpha || AElement->FTextColor != FTextColor ||
      !AElement->FMinSize->IsEqual(FMinSize) || !AElement->FContentOffset->IsEqual(FContentOffset) ||
      !AElement->FBorders->Compare(FBorders) || AElement->PropertyCount() != PropertyCount())
    return false;
  for (Integer I = 0; I < PropertyCount(); ++I)
    if (!Properties(I)->Compare(AElement->Properties(I))) return false;
  return FImage->Compare(AElement->FImage) && FGlyph->Compare(AElement->FGlyph);
}

// Looks for a colour in steps: the property for the state, then the normal one with the same
// prefix, then FTextColor. A missing property, one of another class and the value clDefault all
// lead to the next step. For the state whose name is TextColorHot, that means TextColorHot,
// TextColor and the element's own colour.
TColor TdxSkinElement::GetTextColor(TcxButtonState AState, const String& APropertyPrefix) {
  TColor Result = clDefault;
  const String Name = dxSkinElementTextColorPropertyNames[AState];
  if (!Name.empty()) {
    // A property of another class under this name counts as absent.
    TdxSkinProperty* P = GetPropertyByName(APropertyPrefix + Name);
    if (P && P->Is<TdxSkinColor>()) Result = static_cast<TdxSkinColor*>(P)->Value();
  }
  // The recursion goes one level deep, since the normal state ends at FTextColor.
  if (Result == clDefault) Result = AState == cxbsNormal ? FTextColor : GetTextColor(cxbsNormal, APropertyPrefix);
  return Result;
}

TdxSkinAlternateImageAttributes* TdxSkinElement::AddAlternateImageAttributes(TdxSkinElementState AState,
                                                                             Integer AImageIndex) {
  return static_cast<TdxSkinAlternateImageAttributes*>(
      AddProperty(dxSkinGetAlternateImageAttrsPropertyName(AState, AImageIndex),
                  ClassOf<TdxSkinAlternateImageAttributes>()));
}

// Tells whether the element should be drawn from alternate attributes, and returns them. False
// with null attributes means that the normal picture is to be used or that no attributes exist for
// the state.
bool TdxSkinElement::CanUseAlternateImageSet(Integer AImageIndex, TdxSkinElementState AState, bool ALowColorsMode,
                                             TdxSkinAlternateImageAttributes*& AAttributes) {
  AAttributes = nullptr;
  // An element without a picture goes straight on to the attributes. One with a picture does so
  // under imsAlternate, or under imsDefault when ALowColorsMode is set.
  if (!FImage->Empty() && dxSkinsUseImageSet != imsAlternate && !(ALowColorsMode && dxSkinsUseImageSet == imsDefault))
    return false;
  FImage->CheckState(AState, AImageIndex);
  // The attributes of all states are kept for one image index at a time, which saves building and
  // looking up a name for every state on each drawing. Another index or a structural change fills
  // the table again.
  if (FAlternateImageSetDirty || FAlternateImageSetIndex != AImageIndex) {
    for (Integer S = 0; S < dxSkinElementStateCount; ++S) {
      TdxSkinProperty* P =
          GetPropertyByName(dxSkinGetAlternateImageAttrsPropertyName(TdxSkinElementState(S), AImageIndex));
      FAlternateImageSet[size_t(S)] =
          P && P->Is<TdxSkinAlternateImageAttributes>() ? static_cast<TdxSkinAlternateImageAttributes*>(P) : nullptr;
    }
    FAlternateImageSetDirty = false;
    FAlternateImageSetIndex = AImageIndex;
  }
  AAttributes = FAlternateImageSet[size_t(AState)];
  return AAttributes != nullptr;
}

void TdxSkinElement::SetAlpha(Byte AValue) {
  if (StoreValue(FAlpha, AValue)) Changed({scContent});
}

void TdxSkinElement::SetColor(TColor AValue) {
  if (StoreValue(FColor, AValue)) Changed({scContent});
}

void TdxSkinElement::SetTextColor(TColor AValue) {
  if (StoreValue(FTextColor, AValue)) Changed({scContent});
}

// With a picture, the element is transparent if the picture is and no valid colour lies behind it;
// FAlpha plays no part. Without a picture, it is transparent if it has no valid colour or if
// FAlpha is below 255.
bool TdxSkinElement::IsAlphaUsed() {
  if (!FImage->Empty()) return !cxColorIsValid(FColor) && FImage->Texture()->IsAlphaUsed();
  return !cxColorIsValid(FColor) || FAlpha < 255;
}

String TdxSkinElement::Path() {
  TdxSkinControlGroup* G = Group();
  return G ? G->Name() + u"\\" : String();
}

TdxSkinControlGroup* TdxSkinElement::Group() { return FOwner ? FOwner->As<TdxSkinControlGroup>() : nullptr; }

void TdxSkinElement::SubObjectChanged(TObject*) { Changed({scContent}); }
void TdxSkinElement::BordersChanged(TObject*, TdxSkinChanges AChanges) { Changed(AChanges); }

// Lets callers use the result without a null test, provided that StartSkins has run.
TdxSkinElement* dxSkinCheckSkinElement(TdxSkinElement* AElement) { return AElement ? AElement : dxSkinEmptyElement; }

String dxSkinGetAlternateImageAttrsPropertyName(TdxSkinElementState AState, Integer AImageIndex) {
  // Image 0 in the Hot state gives AlternateImage1Hot. These names are stored in skins as property
  // names, so another spelling would no longer find the attributes of existing ones. The sum is
  // done in 64 bits so that the largest index does not overflow.
  return u"AlternateImage" + IntToStr(Int64(AImageIndex) + 1) + dxSkinElementStateNames[AState];
}

// ---------------------------------------------------------------------------
// TdxSkinDetails
void TdxSkinDetails::Create() {
  inherited::Create();
  for (TdxPNGImage*& Icon : FIcons) {
    Icon = New<TdxPNGImage>();
    Icon->OnChange = TNotifyEvent(this, &TdxSkinDetails::IconChanged);
  }
}

void TdxSkinDetails::Destroy() {
  for (TdxPNGImage*& Icon : FIcons) FreeAndNil(Icon);
  inherited::Destroy();
}

void TdxSkinDetails::Assign(TPersistent* Source) {
  if (!Source || !Source->Is<TdxSkinDetails>()) return;
  auto* S = static_cast<TdxSkinDetails*>(Source);
  WithUpdate(this, [&] {
    SetName(S->FName);
    SetNotes(S->FNotes);
    SetGroupName(S->FGroupName);
    SetDisplayName(S->FDisplayName);
    for (size_t I = 0; I < FIcons.size(); ++I) FIcons[I]->Assign(S->FIcons[I]);
  });
}

// There is no set of changes here as in the lists: calls during an update are dropped, and
// EndUpdate reports once in their place.
void TdxSkinDetails::Changed() {
  if (FUpdateCount == 0 && OnChange) OnChange(this);
}

void TdxSkinDetails::DataRead(TStream* AStream, Double AVersion) {
  SetName(dxSkinReadStringFromStream(AStream));
  // Older streams hold no more details at this point, and what follows belongs to the colours. The
  // other fields keep their values until the old format is converted.
  if (AVersion < vDetails) return;
  SetDisplayName(dxSkinReadStringFromStream(AStream));
  SetGroupName(dxSkinReadStringFromStream(AStream));
  SetNotes(dxSkinReadWideStringFromStream(AStream));
  ReadPngImage(AStream, FIcons[sis16]);
  ReadPngImage(AStream, FIcons[sis48]);
}

void TdxSkinDetails::DataWrite(TStream* AStream) {
  dxSkinWriteStringToStream(AStream, FName);
  dxSkinWriteStringToStream(AStream, FDisplayName);
  dxSkinWriteStringToStream(AStream, FGroupName);
  dxSkinWriteWideStringToStream(AStream, FNotes);
  WritePngImage(AStream, FIcons[sis16]);
  WritePngImage(AStream, FIcons[sis48]);
}

void TdxSkinDetails::Clear() {
  WithUpdate(this, [&] {
    SetName(String());
    SetDisplayName(String());
    SetGroupName(String());
    SetNotes(String());
    for (TdxPNGImage* Icon : FIcons) Icon->Clear();
  });
}

// Reports even if nothing changed during the update. While an outer update is open, Changed stays
// silent.
void TdxSkinDetails::EndUpdate() {
  --FUpdateCount;
  Changed();
}

bool TdxSkinDetails::LoadFromStream(TStream* AStream) {
  // Kept because loading the whole skin has to start again at the signature, not behind it.
  FDataOffset = AStream->Position();
  Double Version;
  if (!dxSkinCheckSignature(AStream, Version)) return false;
  if (Version >= vDetails) {
    // Reads the details and stops there, so the stream is left in the middle of the skin; a caller
    // that goes on to another skin must set the position itself.
    DataRead(AStream, Version);
  } else {
    // Older streams keep some details elsewhere in the skin.
    AStream->SetPosition(FDataOffset);
    // The whole skin is loaded into a temporary one, because its conversion is what gathers the
    // details scattered over properties and elements.
    TOwned<TdxSkin> Skin(New<TdxSkin>(String()));
    Skin->LoadFromStream(AStream);
    Assign(Skin->Details());
  }
  return true;
}

#define DX_SKIN_DETAILS_SETTER(Setter, Field) \
  void TdxSkinDetails::Setter(const String& AValue) { \
    if (StoreValue(Field, AValue)) Changed();         \
  }
DX_SKIN_DETAILS_SETTER(SetDisplayName, FDisplayName)
DX_SKIN_DETAILS_SETTER(SetGroupName, FGroupName)
DX_SKIN_DETAILS_SETTER(SetName, FName)
DX_SKIN_DETAILS_SETTER(SetNotes, FNotes)
#undef DX_SKIN_DETAILS_SETTER

void TdxSkinDetails::IconChanged(TObject*) { Changed(); }

// ---------------------------------------------------------------------------
// TdxSkin
void TdxSkin::Create(const String& AName, bool ALoadOnCreate, NativeUInt hInst) {
  Create(nullptr, AName);
  if (ALoadOnCreate) LoadFromResource(hInst);
}

void TdxSkin::Create(TPersistent* AOwner, const String& AName) {
  inherited::Create(AOwner, AName);
  FDetails = New<TdxSkinDetails>();
  FDetails->SetName(AName);
  // Hooked after the name is set, so that creating a skin does not report a change.
  FDetails->OnChange = TNotifyEvent(this, &TdxSkin::DetailsChanged);
  const TdxSkinChangeNotify Handler(this, &TdxSkin::SubItemChanged);
  FColors = New<TdxSkinColors>(this, Handler);
  FGroups = New<TdxSkinControlGroups>(this, Handler);
  FListeners = New<TInterfaceList>();
}

void TdxSkin::BeforeDestruction() {
  // Clearing OnChange is not enough for a skin, because DoChanged tells the listeners directly.
  // This mark silences them as well while the parts are being freed.
  FDestroying = true;
  inherited::BeforeDestruction();
}

void TdxSkin::Destroy() {
  FreeAndNil(FGroups);
  FreeAndNil(FColors);
  FreeAndNil(FDetails);
  FreeAndNil(FListeners);
  inherited::Destroy();
}

void TdxSkin::Assign(TPersistent* Source) {
  if (!Source || !Source->Is<TdxSkin>()) return inherited::Assign(Source);
  auto* S = static_cast<TdxSkin*>(Source);
  WithUpdate(this, [&] {
    FDetails->Assign(S->FDetails);
    FColors->Assign(S->FColors);
    FGroups->Clear();
    for (Integer I = 0; I < S->GroupCount(); ++I) AddGroup(S->Groups(I)->Name())->Assign(S->Groups(I));
    inherited::Assign(Source);
  });
}

void TdxSkin::Clear() {
  inherited::Clear();
  FDetails->Clear();
  FGroups->Clear();
  FColors->Clear();
}

// Colours are properties too but live in their own list, so whatever is not found among the skin's
// properties is looked for there.
void TdxSkin::DeleteProperty(TdxSkinProperty* AProperty) {
  if (FProperties->IndexOf(AProperty) >= 0)
    inherited::DeleteProperty(AProperty);
  else
    FColors->FreeAndRemove(AProperty);
}

void TdxSkin::Sort(bool ASortChildren) {
  inherited::Sort(ASortChildren);
  FGroups->Sort();
  if (ASortChildren) FGroups->SortChildren();
  FColors->Sort();
}

// Makes a new skin of the same class, which the caller must free. The name is passed here because
// Assign does not copy it, and false stops the constructor from loading the resource. If copying
// fails, the unfinished skin is freed before the exception goes on.
TdxSkin* TdxSkin::Clone() {
  TdxSkin* Result = TdxSkinClass(ClassType()).Create(Name(), false, NativeUInt(0));
  try {
    Result->Assign(this);
  } catch (...) {
    Result->Free();
    throw;
  }
  return Result;
}

void TdxSkin::DeleteGroup(TdxSkinControlGroup* AGroup) { FGroups->FreeAndRemove(AGroup); }

// Replaces the content of the skin. Without picture support it returns with skin and stream
// untouched. The signature is checked before Clear, so a foreign stream does not cost the present
// content; an error further on leaves the skin with what had been read by then.
void TdxSkin::LoadFromStream(TStream* AStream) {
  if (!dxskinsos::PicturesAvailable()) return;
  Double Version;
  if (!dxSkinCheckSignature(AStream, Version)) RaiseInvalidStreamFormat();
  WithUpdate(this, [&] {
    Clear();
    FDetails->DataRead(AStream, Version);
    // An icon that is missing from the stream has an empty size and is replaced by the default
    // one. PeekSize is used so that the icons need not be decoded for this.
    for (TdxSkinIconSize Size : {sis16, sis48})
      if (cxRectIsEmpty(cxRect(FDetails->Icons(Size)->PeekSize()))) FDetails->ResetIcon(Size);
    FColors->DataRead(AStream, Version);
    FProperties->DataRead(AStream, Version);
    FGroups->DataRead(AStream, Version);
    // Has to come last, because it searches the properties and groups read just above.
    if (Version < vDetails) ReadDetailsFromOldSkinFormat();
  });
}

// Must keep the order that LoadFromStream reads: details, colours, properties, groups.
void TdxSkin::SaveToStream(TStream* AStream) {
  dxSkinWriteSignature(AStream);
  FDetails->DataWrite(AStream);
  FColors->DataWrite(AStream);
  FProperties->DataWrite(AStream);
  FGroups->DataWrite(AStream);
}

void TdxSkin::LoadFromFile(const String& AFileName) {
  TOwned<TFileStream> Stream(New<TFileStream>(AFileName, Word(fmOpenRead | fmShareDenyNone)));
  LoadFromStream(Stream.get());
}

void TdxSkin::SaveToFile(const String& AFileName) {
  TOwned<TFileStream> Stream(New<TFileStream>(AFileName, Word(fmCreate)));
  SaveToStream(Stream.get());
}

// Loads the first skin of a container. A stream that holds a single skin works too, as the reader
// lists it as one entry.
void TdxSkin::LoadFromBinaryStream(TStream* AStream) {
  TOwned<TdxSkinBinaryReader> Reader(New<TdxSkinBinaryReader>(AStream));
  if (Reader->Count() == 0) RaiseInvalidStreamFormat();
  Reader->LoadSkin(this, 0);
}

void TdxSkin::LoadFromBinaryFile(const String& AFileName) {
  TOwned<TFileStream> Stream(New<TFileStream>(AFileName, Word(fmOpenRead | fmShareDenyNone)));
  LoadFromBinaryStream(Stream.get());
}

void TdxSkin::SaveToBinaryStream(TStream* AStream) {
  // The writer completes its header in its destructor, so the container is finished when this
  // function returns and the stream must still exist then.
  TOwned<TdxSkinBinaryWriter> Writer(New<TdxSkinBinaryWriter>(AStream));
  Writer->AddSkin(this);
}

void TdxSkin::SaveToBinaryFile(const String& AFileName) {
  TOwned<TFileStream> Stream(New<TFileStream>(AFileName, Word(fmCreate)));
  SaveToBinaryStream(Stream.get());
}

TdxSkinColor* TdxSkin::AddColor(const String& AName, TColor AColor) { return FColors->Add(AName, AColor); }

TdxSkinControlGroup* TdxSkin::AddGroup(const String& AName) { return FGroups->Add(AName); }

TdxSkinColor* TdxSkin::GetColorByName(const String& AName) {
  TdxSkinCustomObject* Result = FColors->FindItemByName(AName);
  return Result && Result->Is<TdxSkinColor>() ? static_cast<TdxSkinColor*>(Result) : nullptr;
}

TdxSkinControlGroup* TdxSkin::GetGroupByName(const String& AName) {
  return static_cast<TdxSkinControlGroup*>(FGroups->FindItemByName(AName));
}

bool TdxSkin::GetGroupByName(const String& AName, TdxSkinControlGroup*& AGroup) {
  AGroup = GetGroupByName(AName);
  return AGroup != nullptr;
}

void TdxSkin::ExchangeColors(Integer AIndex1, Integer AIndex2) { FColors->Exchange(AIndex1, AIndex2); }

void TdxSkin::ExchangeGroups(Integer AIndex1, Integer AIndex2) { FGroups->Exchange(AIndex1, AIndex2); }

void TdxSkin::ClearModified() {
  SetModified(false);
  for (Integer I = 0; I < GroupCount(); ++I) Groups(I)->ClearModified();
}

void TdxSkin::AddListener(IInterface* AListener) { FListeners->Add(AListener); }

void TdxSkin::RemoveListener(IInterface* AListener) { FListeners->Remove(AListener); }

bool TdxSkin::HasMissingElements() {
  for (Integer I = 0; I < GroupCount(); ++I)
    if (Groups(I)->State().Contains(sosUnassigned) || Groups(I)->HasMissingElements()) return true;
  return false;
}

String TdxSkin::DisplayName() const { return FDetails->DisplayName().empty() ? Name() : FDetails->DisplayName(); }

// Listeners hear of a change before the skin's own OnChange handler does.
void TdxSkin::DoChanged(TdxSkinChanges AChanges) {
  NotifyListeners(AChanges);
  inherited::DoChanged(AChanges);
}

void TdxSkin::NotifyListeners(TdxSkinChanges AChanges) {
  if (FDestroying) return;
  // Changes made by listeners wait for the next notification.
  ++FUpdateCount;
  // Lowers the counter directly instead of calling EndUpdate, which would send the listeners' own
  // changes at once and could start another round within this one.
  TFinally Cleanup([&] { --FUpdateCount; });
  // The count is taken beforehand, so listeners added during the round wait for the next one. The
  // second test in the loop covers listeners that remove themselves or others and shorten the
  // list.
  const Integer N = FListeners->Count();
  for (Integer I = 0; I < N && I < FListeners->Count(); ++I) {
    IInterface* Listener = FListeners->Items(I);
    // The extended interface is tried first, so a listener that has both gets one call, the one
    // that carries the kind of change.
    if (auto* L2 = dynamic_cast<IdxSkinChangeListener2*>(Listener))
      L2->SkinChangedEx(this, AChanges);
    else if (auto* L1 = dynamic_cast<IdxSkinChangeListener*>(Listener))
      L1->SkinChanged(this);
  }
}

// Moves the details of an old skin from their former places: two string properties of the skin,
// and two elements of the group Common that carry the icons. The sources are removed afterwards,
// so saving in the present format does not store them twice.
void TdxSkin::ReadDetailsFromOldSkinFormat() {
  BeginUpdate();
  TFinally Cleanup([&] { EndUpdate(); });
  MoveOldDetail(u"DisplayName", Name(), &TdxSkinDetails::SetDisplayName);
  MoveOldDetail(u"SkinGroupName", u"Custom Skins", &TdxSkinDetails::SetGroupName);
  TdxSkinControlGroup* Common = GetGroupByName(u"Common");
  const std::pair<TdxSkinIconSize, const char16_t*> Icons[] = {{sis16, u"SkinIcon"}, {sis48, u"SkinIconLarge"}};
  for (const auto& [Size, ElementName] : Icons) {
    // Without a group Common, or without the element, the default icon is used.
    TdxSkinElement* E = Common ? Common->GetElementByName(ElementName) : nullptr;
    if (E && !E->Image()->Texture()->Empty())
      FDetails->Icons(Size)->Assign(E->Image()->Texture());
    else
      FDetails->ResetIcon(Size);
    if (E) Common->RemoveElement(E);
  }
}

// Takes a detail from a property of that name and deletes the property, or uses ADefault if there
// is none. An old skin named Black without a DisplayName property is therefore shown as Black.
void TdxSkin::MoveOldDetail(const String& APropertyName, const String& ADefault,
                            void (TdxSkinDetails::*ASetter)(const String&)) {
  if (TdxSkinProperty* P = GetPropertyByName(APropertyName)) {
    (FDetails->*ASetter)(P->As<TdxSkinStringProperty>()->Value());
    DeleteProperty(P);
  } else {
    (FDetails->*ASetter)(ADefault);
  }
}

void TdxSkin::DetailsChanged(TObject*) { Changed({scDetails}); }

// ---------------------------------------------------------------------------
// Containers
void TdxSkinBinaryWriter::Create(TStream* AStream) {
  inherited::Create();
  FStream = AStream;
  FHeaderOffset = AStream->Position();
  // Reserves the room for the header, since the number of skins is not known yet; Destroy writes
  // over it.
  WriteHeader();
}

void TdxSkinBinaryWriter::Destroy() {
  if (FStream) {
    // The second header has the same size as the first, 18 bytes and a 4-byte count, so the skins
    // behind it stay intact. The stream is left just after the header, not at its end.
    FStream->SetPosition(FHeaderOffset);
    WriteHeader();
  }
  inherited::Destroy();
}

void TdxSkinBinaryWriter::WriteHeader() {
  dxSkinWriteSignature(FStream);
  WriteIntegerToStream(FStream, FCount);
}

// Appends a skin behind its length. The length is unknown until the skin has been written, so a
// zero holds its place and is replaced afterwards, which needs a stream that can seek. In a
// container that begins at 0, the first length stands at 22 and the skin starts at 26; if it ends
// at 1026, the length stored is 1000.
void TdxSkinBinaryWriter::AddSkin(TdxSkin* ASkin) {
  ++FCount;
  WriteIntegerToStream(FStream, 0);
  const Int64 Start = FStream->Position();
  ASkin->SaveToStream(FStream);
  const Int64 Finish = FStream->Position();
  FStream->SetPosition(Start - 4);
  WriteIntegerToStream(FStream, Integer(Finish - Start));
  // Back to the end, so that the next skin follows this one instead of overwriting it.
  FStream->SetPosition(Finish);
}

void TdxSkinBinaryReader::Create(TStream* AStream) {
  inherited::Create();
  FStream = AStream;
  FSkins = New<TObjectList>(true);
  ReadSkinsInfo();
}

void TdxSkinBinaryReader::Destroy() {
  FreeAndNil(FSkins);
  inherited::Destroy();
}

// Finds out whether the stream is a container or a single skin and lists the details of what it
// holds. Both begin with the same signature, so the container form is tried first and failure in
// any way, an exception included, leads to the other form.
void TdxSkinBinaryReader::ReadSkinsInfo() {
  const Int64 Start = FStream->Position();
  bool IsContainer = false;
  try {
    IsContainer = ReadContainerInfo();
  } catch (const Exception&) {
    IsContainer = false;
  }
  if (IsContainer && FSkins->Count() > 0) return;
  // Drops the entries of a container that failed halfway and goes back to where both forms begin.
  FSkins->Clear();
  FStream->SetPosition(Start);
  // Here the stream can only be a single skin, so an exception goes on to the caller, unlike in
  // the attempt below.
  if (!IsContainer) return ReadSingleSkinInfo();
  // A single skin with an empty name starts like an empty container; it
  // reads as a skin, a true empty container does not.
  try {
    ReadSingleSkinInfo();
  } catch (const Exception&) {
    FSkins->Clear();
  }
}

// In a single skin the length of the name stands where the count is expected. The tests on count,
// lengths and details are what tell the two apart.
bool TdxSkinBinaryReader::ReadContainerInfo() {
  Double Version;
  if (!dxSkinCheckSignature(FStream, Version)) return false;
  Integer Count;
  // A skin takes at least the 4 bytes of its length, so a count that needs more than is left
  // cannot be genuine.
  if (FStream->Read(&Count, 4) != 4 || Count < 0 || Int64(Count) * 4 > BytesLeft(FStream)) return false;
  for (Integer I = 0; I < Count; ++I) {
    const Integer Length = ReadInteger(FStream);
    const Int64 Start = FStream->Position();
    if (Length < 0 || Length > BytesLeft(FStream)) return false;
    auto* Details = New<TdxSkinDetails>();
    // Handed to the list before loading, so that it is freed with the list if loading raises or
    // the skin turns out to be invalid.
    FSkins->Add(Details);
    // The details must lie within the skin's own bytes.
    if (!Details->LoadFromStream(FStream) || FStream->Position() > Start + Length) return false;
    // Loading stopped behind the details; this skips the rest of the skin to reach the next
    // length.
    FStream->SetPosition(Start + Length);
  }
  return true;
}

void TdxSkinBinaryReader::ReadSingleSkinInfo() {
  TOwned<TdxSkinDetails> Details(New<TdxSkinDetails>());
  // Ownership passes to the list when loading succeeds; otherwise the details are freed on return
  // and the list stays empty.
  if (Details->LoadFromStream(FStream)) FSkins->Add(Details.release());
}

// Ignores case and gives the first match among skins of the same name, or -1.
Integer TdxSkinBinaryReader::IndexOf(const String& ASkinName) const {
  for (Integer I = 0; I < Count(); ++I)
    if (AnsiSameText(SkinName(I), ASkinName)) return I;
  return -1;
}

bool TdxSkinBinaryReader::LoadSkin(TdxSkin* ASkin, Integer AIndex) {
  if (AIndex < 0 || AIndex >= Count()) return false;
  FStream->SetPosition(SkinOffset(AIndex));
  ASkin->LoadFromStream(FStream);
  return true;
}

// An empty name stands for the first skin. An unknown name gives index -1, which the other
// overload answers with false, leaving the skin untouched.
bool TdxSkinBinaryReader::LoadSkin(TdxSkin* ASkin, const String& ASkinName) {
  return LoadSkin(ASkin, ASkinName.empty() ? 0 : IndexOf(ASkinName));
}

// ---------------------------------------------------------------------------
// TdxSkinPartStream
void TdxSkinPartStream::Create(TStream* ASource, Int64 APosStart, Int64 ASize) {
  inherited::Create();
  FSource = ASource;
  FPosStart = APosStart;
  FPosEnd = APosStart + ASize;
  FSource->SetPosition(APosStart);
}

Integer TdxSkinPartStream::Read(void* Buffer, Integer Count) {
  // Reading stops at the end of the stretch even if the source has more, and gives 0 there as at
  // the end of a stream.
  const Int64 Left = FPosEnd - FSource->Position();
  if (Left <= 0 || Count <= 0) return 0;
  return FSource->Read(Buffer, Integer(std::min<Int64>(Count, Left)));
}

// Writing is not held to the stretch. Its end moves to where the write stopped, so that the new
// bytes can be read back.
Integer TdxSkinPartStream::Write(const void* Buffer, Integer Count) {
  const Integer Result = FSource->Write(Buffer, Count);
  FPosEnd = FSource->Position();
  return Result;
}

// Positions are counted from the start of the stretch, and a target outside it is moved to the
// nearer end. In a stretch from 100 to 150, seeking to 60 from the beginning stops at 150 and
// returns 50; seeking to -10 from the end returns 40.
Int64 TdxSkinPartStream::Seek(Int64 Offset, TSeekOrigin Origin) {
  const Int64 Base = Origin == soBeginning ? FPosStart : Origin == soCurrent ? FSource->Position() : FPosEnd;
  const Int64 Position = std::clamp(Base + Offset, FPosStart, FPosEnd);
  FSource->SetPosition(Position);
  return Position - FPosStart;
}

// ---------------------------------------------------------------------------
// Module start-up and shutdown
namespace {
// The property classes that StartSkins allows in a stream. A new class must be added here or
// registered by its own unit, or GetItemClass refuses skins that use it.
const TClass PropertyTypes[] = {
    TdxSkinAlternateImageAttributes::StaticClass(), TdxSkinBooleanProperty::StaticClass(),
    TdxSkinColor::StaticClass(),                    TdxSkinIntegerProperty::StaticClass(),
    TdxSkinRectProperty::StaticClass(),             TdxSkinSizeProperty::StaticClass(),
    TdxSkinStringProperty::StaticClass(),           TdxSkinWideStringProperty::StaticClass(),
};
// Registered by name but not as property types, so a stream that names one of them as a property
// is still refused.
const TClass ModelClasses[] = {TdxSkinControlGroup::StaticClass(), TdxSkinElement::StaticClass(),
                               TdxSkinImage::StaticClass()};

void StartSkins() {
  dxSkinEmptyElement = New<TdxSkinEmptyElement>(nullptr, String());
  // Has to exist before the loop below, because Register adds to it.
  RegisteredPropertyTypes = New<TList>();
  for (TClass C : ModelClasses) RegisterClass(C);
  for (TClass C : PropertyTypes) ClassRefCast<TdxSkinProperty>(C)->Register();
  dxskinsos::StartPictures();
}

// Unregisters the classes while the list still exists, then frees it; FreeAndNil leaves both
// globals null, so later lookups find no list.
void StopSkins() {
  for (TClass C : PropertyTypes) ClassRefCast<TdxSkinProperty>(C)->Unregister();
  for (TClass C : ModelClasses) UnRegisterClass(C);
  FreeAndNil(RegisteredPropertyTypes);
  FreeAndNil(dxSkinEmptyElement);
}

void dxSkinsCoreInitialization() { dxUnitsLoader()->AddUnit(&StartSkins, &StopSkins); }
void dxSkinsCoreFinalization() { dxUnitsLoader()->RemoveUnit(&StopSkins); }
}  // namespace

const TdxModule dxSkinsCoreModule = {u"dxSkinsCore", &dxSkinsCoreInitialization, &dxSkinsCoreFinalization};

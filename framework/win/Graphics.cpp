// Colours, the shared GDI object cache, fonts, brushes, pens and canvases.
#include "Graphics.h"
#include "Msimg32.h"

#include <unordered_map>

// Turns plain descriptions of fonts, pens and brushes into GDI handles and draws with them through
// a canvas over a device context. A setter changes a field and drops the current handle; the next
// request for a handle builds a record from the fields and asks one process-wide, locked,
// reference-counted cache for the matching object. A canvas owns a font, a pen and a brush,
// listens to their change events, and selects them into its DC as late as possible, with FState
// noting what is selected at the moment. Framework rectangles, points and sizes stand in for their
// Windows counterparts in GDI calls, so their sizes have to agree.
static_assert(sizeof(TRect) == sizeof(RECT) && sizeof(TPoint) == sizeof(POINT) &&
              sizeof(TSize) == sizeof(SIZE));

// ---------------------------------------------------------------------------
// Colours
namespace {
// One row of an identifier table. Both lookups scan from the top and stop at the first hit, so row
// order decides if two names ever share a number.
struct TNamedValue {
  const char16_t* Name;
  Integer Value;
};

const TNamedValue ColorNames[] = {
    {u"clBlack", clBlack},
    {u"clMaroon", clMaroon},
    {u"clGreen", clGreen},
    {u"clOlive", clOlive},
    {u"clNavy", clNavy},
    {u"clPurple", clPurple},
    {u"clTeal", clTeal},
    {u"clGray", clGray},
    {u"clSilver", clSilver},
    {u"clRed", clRed},
    {u"clLime", clLime},
    {u"clYellow", clYellow},
    {u"clBlue", clBlue},
    {u"clFuchsia", clFuchsia},
    {u"clAqua", clAqua},
    {u"clWhite", clWhite},
    {u"clMoneyGreen", clMoneyGreen},
    {u"clSkyBlue", clSkyBlue},
    {u"clCream", clCream},
    {u"clMedGray", clMedGray},
    {u"clActiveBorder", clActiveBorder},
    {u"clActiveCaption", clActiveCaption},
    {u"clAppWorkSpace", clAppWorkSpace},
    {u"clBackground", clBackground},
    {u"clBtnFace", clBtnFace},
    {u"clBtnHighlight", clBtnHighlight},
    {u"clBtnShadow", clBtnShadow},
    {u"clBtnText", clBtnText},
    {u"clCaptionText", clCaptionText},
    {u"clDefault", clDefault},
    {u"clGradientActiveCaption", clGradientActiveCaption},
    {u"clGradientInactiveCaption", clGradientInactiveCaption},
    {u"clGrayText", clGrayText},
    {u"clHighlight", clHighlight},
    {u"clHighlightText", clHighlightText},
    {u"clHotLight", clHotLight},
    {u"clInactiveBorder", clInactiveBorder},
    {u"clInactiveCaption", clInactiveCaption},
    {u"clInactiveCaptionText", clInactiveCaptionText},
    {u"clInfoBk", clInfoBk},
    {u"clInfoText", clInfoText},
    {u"clMenu", clMenu},
    {u"clMenuBar", clMenuBar},
    {u"clMenuHighlight", clMenuHighlight},
    {u"clMenuText", clMenuText},
    {u"clNone", clNone},
    {u"clScrollBar", clScrollBar},
    {u"cl3DDkShadow", cl3DDkShadow},
    {u"cl3DLight", cl3DLight},
    {u"clWindow", clWindow},
    {u"clWindowFrame", clWindowFrame},
    {u"clWindowText", clWindowText},
};

const TNamedValue CharsetNames[] = {
    {u"ANSI_CHARSET", ANSI_CHARSET},
    {u"DEFAULT_CHARSET", DEFAULT_CHARSET},
    {u"SYMBOL_CHARSET", SYMBOL_CHARSET},
    {u"MAC_CHARSET", MAC_CHARSET},
    {u"SHIFTJIS_CHARSET", SHIFTJIS_CHARSET},
    {u"HANGEUL_CHARSET", HANGEUL_CHARSET},
    {u"JOHAB_CHARSET", JOHAB_CHARSET},
    {u"GB2312_CHARSET", GB2312_CHARSET},
    {u"CHINESEBIG5_CHARSET", CHINESEBIG5_CHARSET},
    {u"GREEK_CHARSET", GREEK_CHARSET},
    {u"TURKISH_CHARSET", TURKISH_CHARSET},
    {u"VIETNAMESE_CHARSET", VIETNAMESE_CHARSET},
    {u"HEBREW_CHARSET", HEBREW_CHARSET},
    {u"ARABIC_CHARSET", ARABIC_CHARSET},
    {u"BALTIC_CHARSET", BALTIC_CHARSET},
    {u"RUSSIAN_CHARSET", RUSSIAN_CHARSET},
    {u"THAI_CHARSET", THAI_CHARSET},
    {u"EASTEUROPE_CHARSET", EASTEUROPE_CHARSET},
    {u"OEM_CHARSET", OEM_CHARSET},
};

template <size_t N>
bool NameToValue(const TNamedValue (&Table)[N], const String& Name, Integer& Value) {
  // Value is written on a hit and left untouched on a miss.
  for (const TNamedValue& E : Table)
    if (SameText(Name, E.Name)) {
      Value = E.Value;
      return true;
    }
  return false;
}

template <size_t N>
bool ValueToName(const TNamedValue (&Table)[N], Integer Value, String& Name) {
  for (const TNamedValue& E : Table)
    if (E.Value == Value) {
      Name = E.Name;
      return true;
    }
  return false;
}

// The lambdas capture the table by reference and outlive this call, so Table must have static
// storage, as ColorNames and CharsetNames do.
template <size_t N>
TIdentMap MakeIdentMap(const TNamedValue (&Table)[N]) {
  TIdentMap M;
  M.IdentToInt = [&Table](const String& Ident, Int64& Value) {
    Integer V = 0;
    if (!NameToValue(Table, Ident, V)) return false;
    Value = V;
    return true;
  };
  // Narrowing to 32 bits lets an unsigned form match too: 0xFF000018 becomes the negative number
  // stored for clInfoBk.
  M.IntToIdent = [&Table](Int64 Value, String& Ident) { return ValueToName(Table, Integer(Value), Ident); };
  return M;
}
}  // namespace

// Colors.h names the system colours by number.
static_assert(clScrollBar == TColor(0xFF000000 | COLOR_SCROLLBAR) && clInfoBk == TColor(0xFF000000 | COLOR_INFOBK) &&
              clHotLight == TColor(0xFF000000 | COLOR_HOTLIGHT) && clMenuBar == TColor(0xFF000000 | COLOR_MENUBAR));

// System colours carry 0xFF in the top byte, which makes them negative as signed numbers; the low
// byte is the GetSysColor index. clInfoBk, 0xFF000018, asks for index 24. Other values pass
// through unchanged. The answer is the system's colour at the moment of the call.
TColor ColorToRGB(TColor Color) {
  if (Color < 0) return TColor(GetSysColor(Color & 0xFF));
  return Color;
}

bool ColorToIdent(TColor Color, String& Ident) { return ValueToName(ColorNames, Color, Ident); }
bool IdentToColor(const String& Ident, TColor& Color) { return NameToValue(ColorNames, Ident, Color); }

// A colour without a name is written as eight hex digits, for example $00123456. The cast to
// Cardinal before widening keeps a negative colour from being sign-extended to sixteen digits.
String ColorToString(TColor Color) {
  String S;
  if (ColorToIdent(Color, S)) return S;
  return u"$" + IntToHex(Int64(Cardinal(Color)), 8);
}

// Names are tried first, and whatever is not a name is left to StrToInt, including how bad text is
// reported. The $ form from ColorToString is its hexadecimal notation.
TColor StringToColor(const String& S) {
  TColor C = 0;
  if (IdentToColor(S, C)) return C;
  return TColor(StrToInt(S));
}

// Built on first use and not deleted, so references handed to property tables stay valid until the
// process ends.
const TIdentMap& ColorIdents() {
  static const TIdentMap* M = new TIdentMap(MakeIdentMap(ColorNames));
  return *M;
}

const TIdentMap& CharsetIdents() {
  static const TIdentMap* M = new TIdentMap(MakeIdentMap(CharsetNames));
  return *M;
}

// ---------------------------------------------------------------------------
// The shared object cache. Objects are keyed by the bytes of the LOG*
// record they are made from; the last user deletes the object.
namespace nv::gfx {
// A GDI object together with the number of its users. The cache changes RefCount under its lock;
// Key repeats the map key so that Release can find the entry from the pointer alone.
struct TCachedObject {
  HGDIOBJ Handle = nullptr;
  Integer RefCount = 0;
  std::string Key;
};
}  // namespace nv::gfx

namespace {
using nv::gfx::TCachedObject;

// Lookup and creation happen under one lock, so two threads asking for the same key cannot both
// create an object. A successful Acquire or Adopt gives the caller one reference, to be returned
// with one Release.
class TObjectCache {
 public:
  // MakeObject runs while FLock is held and the mutex is not recursive, so it must not call back
  // into the cache.
  template <class Make>
  TCachedObject* Acquire(const std::string& Key, Make&& MakeObject) {
    std::lock_guard<std::mutex> G(FLock);
    auto It = FMap.find(Key);
    if (It != FMap.end()) {
      ++It->second->RefCount;
      return It->second;
    }
    HGDIOBJ H = MakeObject();
    // Thrown before anything is inserted, so a failed creation leaves the map as it was and a
    // later call can try again.
    if (!H) throw EOutOfResources(SOutOfResources);
    return Insert(Key, H);
  }
  // A handle made elsewhere joins the cache, or is deleted in favour of an
  // identical cached one.
  TCachedObject* Adopt(const std::string& Key, HGDIOBJ H) {
    std::lock_guard<std::mutex> G(FLock);
    auto It = FMap.find(Key);
    if (It != FMap.end()) {
      // The comparison matters when the caller passes the very handle the cache holds under this
      // key; deleting it would break its other users.
      if (It->second->Handle != H) DeleteObject(H);
      ++It->second->RefCount;
      return It->second;
    }
    // From here the cache owns H, and the last Release deletes it.
    return Insert(Key, H);
  }
  void Release(TCachedObject* O) {
    if (!O) return;
    std::lock_guard<std::mutex> G(FLock);
    // With two users the first Release lowers the count to 1 and stops here; the second reaches 0
    // and goes on to delete.
    if (--O->RefCount > 0) return;
    // The entry is erased while O is still alive because the key is read from O.
    FMap.erase(O->Key);
    DeleteObject(O->Handle);
    delete O;
  }

 private:
  // Expects FLock to be held and Key to be absent: emplace would not replace an existing entry,
  // and the new object would be lost. The count starts at 1 for the caller.
  TCachedObject* Insert(const std::string& Key, HGDIOBJ H) {
    auto* O = new TCachedObject{H, 1, Key};
    FMap.emplace(Key, O);
    return O;
  }
  std::mutex FLock;
  std::unordered_map<std::string, TCachedObject*> FMap;
};

// Lives for the whole process: graphics objects may be freed during exit.
TObjectCache& Cache() {
  static TObjectCache* C = new TObjectCache;
  return *C;
}

// Compares records by raw bytes, so unused bytes count as well; callers zero or fully initialise
// their records for that reason. The Kind letter keeps records of different object types apart
// even when their bytes agree.
template <class T>
std::string KeyOf(char Kind, const T& Record) {
  std::string K(1, Kind);
  K.append(reinterpret_cast<const char*>(&Record), sizeof Record);
  return K;
}
}  // namespace

// ---------------------------------------------------------------------------
// TGraphicsObject
void TGraphicsObject::Destroy() {
  // Releases without firing OnChange, so no listener is called with an object that is half
  // destroyed.
  ReleaseResource();
  inherited::Destroy();
}

// Drops the handle; GetResource makes the new one from the fields when it is next wanted. Setters
// must therefore store their value before calling this.
void TGraphicsObject::Changed() { ReplaceResource(nullptr); }

void TGraphicsObject::ReplaceResource(TCachedObject* Value) {
  // Postpones the release of the old object until OnChange has returned, even by an exception. A
  // canvas uses that event to select a stock object in its place, and GDI does not delete a pen or
  // brush that is still selected into a DC.
  struct TRelease {
    TCachedObject* O;
    ~TRelease() { Cache().Release(O); }
  } Old{FResource};
  FResource = Value;
  if (OnChange) OnChange(this);
}

// The handle is borrowed: the cache owns it, and it may be deleted once this object changes or is
// destroyed. If AcquireResource throws, FResource stays null and the next call tries again.
HGDIOBJ TGraphicsObject::GetResource() {
  if (!FResource) FResource = AcquireResource();
  return FResource->Handle;
}

void TGraphicsObject::ReleaseResource() {
  TCachedObject* Old = FResource;
  FResource = nullptr;
  Cache().Release(Old);
}

// ---------------------------------------------------------------------------
// TFont
void TFont::Create() {
  inherited::Create();
  // Size, SetSize and Assign convert between points and pixels with this value.
  FPixelsPerInch = ScreenPixelsPerInch();
}

// The result is both the recipe for CreateFontIndirectW and the cache key, hence the zeroed start.
LOGFONTW TFont::LogFont() const {
  LOGFONTW L{};
  L.lfHeight = FHeight;
  // Both angles get the same value because GDI's default graphics mode does not turn characters
  // independently of their line.
  L.lfEscapement = FOrientation;
  L.lfOrientation = FOrientation;
  // FWeight holds a weight the style set cannot express, such as 600, and wins when it is not
  // zero. Otherwise the bold flag chooses between 700 and 400.
  L.lfWeight = FWeight ? FWeight : FStyle.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
  L.lfItalic = FStyle.Contains(fsItalic);
  L.lfUnderline = FStyle.Contains(fsUnderline);
  L.lfStrikeOut = FStyle.Contains(fsStrikeOut);
  L.lfCharSet = FCharset;
  L.lfOutPrecision = FOutPrecision;
  L.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  // Indexed by FQuality, so the order must follow TFontQuality; the switch in SetHandle is the
  // reverse mapping. The same holds for Pitches and TFontPitch.
  static const Byte Qualities[] = {DEFAULT_QUALITY,      DRAFT_QUALITY,        PROOF_QUALITY,
                                   NONANTIALIASED_QUALITY, ANTIALIASED_QUALITY, CLEARTYPE_QUALITY,
                                   CLEARTYPE_NATURAL_QUALITY};
  L.lfQuality = Qualities[FQuality];
  static const Byte Pitches[] = {DEFAULT_PITCH, VARIABLE_PITCH, FIXED_PITCH};
  L.lfPitchAndFamily = Pitches[FPitch];
  // At most 31 characters are copied, so the zeroed record still ends the name. The zero tail also
  // keeps the key the same for equal names.
  size_t N = std::min(FName.size(), size_t(LF_FACESIZE - 1));
  for (size_t I = 0; I < N; ++I) L.lfFaceName[I] = wchar_t(FName[I]);
  return L;
}

nv::gfx::TCachedObject* TFont::AcquireResource() {
  LOGFONTW L = LogFont();
  return Cache().Acquire(KeyOf('F', L), [&] { return CreateFontIndirectW(&L); });
}

HFONT TFont::Handle() { return static_cast<HFONT>(GetResource()); }

// Reads the fields back from an existing font and hands Value to the cache, which may delete it in
// favour of an equal one; the caller must not go on using or deleting it. A null or unreadable
// handle changes nothing and is not taken over. The colour stays, since LOGFONTW has none.
void TFont::SetHandle(HFONT Value) {
  LOGFONTW L{};
  if (!Value || GetObjectW(Value, sizeof L, &L) == 0) return;
  FName.assign(L.lfFaceName, L.lfFaceName + wcsnlen(L.lfFaceName, LF_FACESIZE));
  FHeight = L.lfHeight;
  FStyle = {};
  if (L.lfWeight >= FW_BOLD) FStyle += fsBold;
  if (L.lfItalic) FStyle += fsItalic;
  if (L.lfUnderline) FStyle += fsUnderline;
  if (L.lfStrikeOut) FStyle += fsStrikeOut;
  // Weights that the bold flag restores exactly are stored as 0. A weight of 900 sets fsBold and
  // is also kept here, so LogFont gives 900 back rather than 700.
  FWeight = (L.lfWeight == FW_NORMAL || L.lfWeight == FW_BOLD || L.lfWeight == 0) ? 0 : L.lfWeight;
  FCharset = L.lfCharSet;
  FOrientation = L.lfEscapement;
  FOutPrecision = L.lfOutPrecision;
  // The low two bits hold the pitch; the font family in the upper bits is dropped.
  switch (L.lfPitchAndFamily & 3) {
    case VARIABLE_PITCH: FPitch = fpVariable; break;
    case FIXED_PITCH: FPitch = fpFixed; break;
    default: FPitch = fpDefault;
  }
  switch (L.lfQuality) {
    case DRAFT_QUALITY: FQuality = fqDraft; break;
    case PROOF_QUALITY: FQuality = fqProof; break;
    case NONANTIALIASED_QUALITY: FQuality = fqNonAntialiased; break;
    case ANTIALIASED_QUALITY: FQuality = fqAntialiased; break;
    case CLEARTYPE_QUALITY: FQuality = fqClearType; break;
    case CLEARTYPE_NATURAL_QUALITY: FQuality = fqClearTypeNatural; break;
    default: FQuality = fqDefault;
  }
  // The key comes from the fields just set, not from L, so that another font with the same
  // settings finds this entry. The fields must be complete by this point.
  ReplaceResource(Cache().Adopt(KeyOf('F', LogFont()), Value));
}

// Copies the fields directly rather than through the setters, so listeners hear one change instead
// of several. This font keeps its own resolution and rescales the height: -16 at 96 pixels per
// inch is 12 points, which becomes -20 at 120.
void TFont::Assign(TPersistent* Source) {
  if (auto* F = dynamic_cast<TFont*>(Source)) {
    FName = F->FName;
    FHeight = F->FHeight;
    FStyle = F->FStyle;
    FCharset = F->FCharset;
    FPitch = F->FPitch;
    FOrientation = F->FOrientation;
    FQuality = F->FQuality;
    FOutPrecision = F->FOutPrecision;
    FWeight = F->FWeight;
    FColor = F->FColor;
    // The same point size on another resolution.
    if (FPixelsPerInch != F->FPixelsPerInch) FHeight = -MulDiv(F->Size(), FPixelsPerInch, 72);
    Changed();
    return;
  }
  inherited::Assign(Source);
}

// A negative height counts character height without internal leading, which is what a point size
// means, hence the sign change: -16 at 96 pixels per inch gives 12.
Integer TFont::Size() const { return -MulDiv(FHeight, 72, FPixelsPerInch); }

// MulDiv rounds to the nearest pixel: 10 points at 96 pixels per inch is 13.33, stored as -13, and
// Size reads that back as 10.
void TFont::SetSize(Integer Value) { SetHeight(-MulDiv(Value, FPixelsPerInch, 72)); }

// Expands to several statements with a return among them, so it must stand last in a void function
// whose parameter is called Value, and not under an if without braces. An equal value raises no
// event.
#define NV_SET_FIELD(Field)  \
  if (Field == Value) return; \
  Field = Value;              \
  Changed()

void TFont::SetName(const String& Value) {
  // An empty name is ignored and the current one stays.
  if (Value.empty()) return;
  NV_SET_FIELD(FName);
}
void TFont::SetHeight(Integer Value) { NV_SET_FIELD(FHeight); }
// The colour is not part of the GDI font, but the change event makes a canvas run CreateFont
// again, which sets the text colour.
void TFont::SetColor(TColor Value) { NV_SET_FIELD(FColor); }
void TFont::SetStyle(TFontStyles Value) {
  if (FStyle == Value) return;
  FStyle = Value;
  // A leftover weight such as 600 would override the bold flag in LogFont, so a new style clears
  // it.
  FWeight = 0;
  Changed();
}
void TFont::SetCharset(TFontCharset Value) { NV_SET_FIELD(FCharset); }
void TFont::SetPitch(TFontPitch Value) { NV_SET_FIELD(FPitch); }
void TFont::SetOrientation(Integer Value) { NV_SET_FIELD(FOrientation); }
void TFont::SetQuality(TFontQuality Value) { NV_SET_FIELD(FQuality); }

void TFont::Published(TPropertyTable& P) {
  P.Property(u"Charset", &TFont::Charset, &TFont::SetCharset).SetDefault(DEFAULT_CHARSET).SetIdents(CharsetIdents());
  P.Property(u"Color", &TFont::Color, &TFont::SetColor).SetDefault(clWindowText).SetIdents(ColorIdents());
  P.Property(u"Height", &TFont::Height, &TFont::SetHeight);
  P.Property(u"Name", &TFont::Name, &TFont::SetName);
  P.Property(u"Orientation", &TFont::Orientation, &TFont::SetOrientation).SetDefault(0);
  P.Property(u"Pitch", &TFont::Pitch, &TFont::SetPitch).SetDefault(fpDefault);
  // Derived from Height, so storing it as well would be redundant.
  P.Property(u"Size", &TFont::Size, &TFont::SetSize).Stored(false);
  P.Property(u"Style", &TFont::Style, &TFont::SetStyle).SetDefault(0);
  P.Property(u"Quality", &TFont::Quality, &TFont::SetQuality).SetDefault(fqDefault);
}

// ---------------------------------------------------------------------------
// TBrush
namespace {
// Indexed by TBrushStyle. The zeros for solid and clear are fillers, and HS_HORIZONTAL is 0 too,
// so a hatch number means something only together with BS_HATCHED.
constexpr Cardinal BrushHatches[] = {0, 0, HS_HORIZONTAL, HS_VERTICAL, HS_FDIAGONAL, HS_BDIAGONAL,
                                     HS_CROSS, HS_DIAGCROSS};
}

// A non-empty bitmap takes precedence over colour and style. Both kinds share one key layout: a
// pattern brush leaves the LOGBRUSH zeroed, and a plain brush leaves Pattern null, so their keys
// cannot coincide.
nv::gfx::TCachedObject* TBrush::AcquireResource() {
  struct {
    LOGBRUSH L;
    HBITMAP Pattern;
  } K{};
  if (FBitmap && !FBitmap->Empty()) {
    K.Pattern = FBitmap->Handle();
    return Cache().Acquire(KeyOf('B', K), [&] { return CreatePatternBrush(K.Pattern); });
  }
  // System colours are resolved before the key is formed, so a system colour and an equal RGB
  // value share one brush.
  K.L.lbColor = COLORREF(ColorToRGB(FColor));
  K.L.lbStyle = FStyle == bsSolid ? BS_SOLID : FStyle == bsClear ? BS_NULL : BS_HATCHED;
  K.L.lbHatch = BrushHatches[FStyle];
  return Cache().Acquire(KeyOf('B', K), [&] { return CreateBrushIndirect(&K.L); });
}

HBRUSH TBrush::Handle() { return static_cast<HBRUSH>(GetResource()); }

// Takes over Value on success and describes it as far as the fields can. A null or unreadable
// handle is ignored and stays with the caller.
void TBrush::SetHandle(HBRUSH Value) {
  LOGBRUSH L{};
  if (!Value || GetObjectW(Value, sizeof L, &L) == 0) return;
  FColor = TColor(L.lbColor);
  FBitmap = nullptr;
  if (L.lbStyle == BS_NULL) {
    FStyle = bsClear;
  } else if (L.lbStyle == BS_HATCHED) {
    FStyle = bsSolid;
    // The search starts at bsHorizontal to skip the two filler zeros; a hatch that is not in the
    // table leaves the brush solid.
    for (int I = bsHorizontal; I <= bsDiagCross; ++I)
      if (BrushHatches[I] == L.lbHatch) FStyle = TBrushStyle(I);
  } else {
    FStyle = bsSolid;
  }
  // Not shared: the brush may hold a pattern the values do not describe.
  struct {
    LOGBRUSH L;
    HGDIOBJ H;
  } K{L, Value};
  // The lower-case kind and the handle inside the key keep this entry apart from brushes that
  // AcquireResource builds from values.
  ReplaceResource(Cache().Adopt(KeyOf('b', K), Value));
}

void TBrush::Assign(TPersistent* Source) {
  if (auto* B = dynamic_cast<TBrush*>(Source)) {
    FColor = B->FColor;
    FStyle = B->FStyle;
    // The reference is copied, so both brushes use the same bitmap object.
    FBitmap = B->FBitmap;
    Changed();
    return;
  }
  inherited::Assign(Source);
}

// Choosing a different colour drops the pattern bitmap and turns a clear brush solid, as the
// colour would not show otherwise. A hatched brush keeps its hatch.
void TBrush::SetColor(TColor Value) {
  if (FColor == Value && !FBitmap) return;
  FColor = Value;
  FBitmap = nullptr;
  if (FStyle == bsClear) FStyle = bsSolid;
  Changed();
}

void TBrush::SetStyle(TBrushStyle Value) {
  // With a bitmap set, even the current style counts as a change, because it brings the plain
  // brush back.
  if (FStyle == Value && !FBitmap) return;
  FStyle = Value;
  FBitmap = nullptr;
  Changed();
}

void TBrush::SetBitmap(TBitmap* Value) {
  // Compares object identity, so passing the same bitmap after drawing on it does not rebuild the
  // brush. Null returns to colour and style.
  if (FBitmap == Value) return;
  FBitmap = Value;
  Changed();
}

void TBrush::Published(TPropertyTable& P) {
  P.Property(u"Color", &TBrush::Color, &TBrush::SetColor).SetDefault(clWhite).SetIdents(ColorIdents());
  P.Property(u"Style", &TBrush::Style, &TBrush::SetStyle).SetDefault(bsSolid);
}

// ---------------------------------------------------------------------------
// TPen
namespace {
// Indexed by TPenMode, so both orders must match; ROP2ToPenMode searches the same sixteen entries
// backwards.
constexpr Integer PenModes[] = {R2_BLACK,       R2_WHITE,       R2_NOP,         R2_NOT,
                                R2_COPYPEN,     R2_NOTCOPYPEN,  R2_MERGEPENNOT, R2_MASKPENNOT,
                                R2_MERGENOTPEN, R2_MASKNOTPEN,  R2_MERGEPEN,    R2_NOTMERGEPEN,
                                R2_MASKPEN,     R2_NOTMASKPEN,  R2_XORPEN,      R2_NOTXORPEN};
// Indexed by TPenStyle. The first seven entries equal their own index, PS_SOLID being 0 and
// PS_INSIDEFRAME 6, and TPen::SetHandle relies on that when it casts a GDI style directly.
constexpr UINT PenStyles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL,
                              PS_INSIDEFRAME, PS_USERSTYLE, PS_ALTERNATE};
}  // namespace

Integer PenModeToROP2(TPenMode Mode) { return PenModes[Mode]; }

TPenMode ROP2ToPenMode(Integer Rop2) {
  for (int I = 0; I < 16; ++I)
    if (PenModes[I] == Rop2) return TPenMode(I);
  return pmCopy;
}

// The pen's mode is absent from the record because it belongs to the DC; TCanvas::CreatePen sets
// it. The LOGPEN serves as key even where ExtCreatePen makes the pen.
nv::gfx::TCachedObject* TPen::AcquireResource() {
  LOGPEN L{};
  L.lopnStyle = PenStyles[FStyle];
  L.lopnWidth.x = FWidth;
  L.lopnColor = COLORREF(ColorToRGB(FColor));
  if (FStyle == psUserStyle || FStyle == psAlternate) {
    // Cosmetic styles only ExtCreatePen makes.
    return Cache().Acquire(KeyOf('P', L), [&] {
      LOGBRUSH B{BS_SOLID, L.lopnColor, 0};
      // Cosmetic pens have width 1. No dash array is passed, so psUserStyle gets a solid line.
      return ExtCreatePen(PS_COSMETIC | (FStyle == psAlternate ? PS_ALTERNATE : PS_SOLID), 1, &B, 0, nullptr);
    });
  }
  return Cache().Acquire(KeyOf('P', L), [&] { return CreatePenIndirect(&L); });
}

HPEN TPen::Handle() { return static_cast<HPEN>(GetResource()); }

void TPen::SetHandle(HPEN Value) {
  LOGPEN L{};
  if (!Value || GetObjectW(Value, sizeof L, &L) == 0) return;
  FColor = TColor(L.lopnColor);
  FWidth = L.lopnWidth.x;
  FStyle = L.lopnStyle <= PS_INSIDEFRAME ? TPenStyle(L.lopnStyle) : psSolid;
  // Built the way AcquireResource builds its record, with a zero y width, so that equal pens meet
  // in one cache entry.
  LOGPEN Mine{PenStyles[FStyle], POINT{FWidth, 0}, COLORREF(ColorToRGB(FColor))};
  ReplaceResource(Cache().Adopt(KeyOf('P', Mine), Value));
}

void TPen::Assign(TPersistent* Source) {
  if (auto* P = dynamic_cast<TPen*>(Source)) {
    FColor = P->FColor;
    FWidth = P->FWidth;
    FStyle = P->FStyle;
    FMode = P->FMode;
    Changed();
    return;
  }
  inherited::Assign(Source);
}

void TPen::SetColor(TColor Value) { NV_SET_FIELD(FColor); }
void TPen::SetWidth(Integer Value) {
  // Negative widths are ignored. Zero is accepted; GDI draws it one pixel wide.
  if (Value < 0) return;
  NV_SET_FIELD(FWidth);
}
void TPen::SetStyle(TPenStyle Value) { NV_SET_FIELD(FStyle); }
// The handle does not depend on the mode, but the event makes the canvas select the pen again and
// with it apply the new raster operation.
void TPen::SetMode(TPenMode Value) { NV_SET_FIELD(FMode); }
#undef NV_SET_FIELD

void TPen::Published(TPropertyTable& P) {
  P.Property(u"Color", &TPen::Color, &TPen::SetColor).SetDefault(clBlack).SetIdents(ColorIdents());
  P.Property(u"Mode", &TPen::Mode, &TPen::SetMode).SetDefault(pmCopy);
  P.Property(u"Style", &TPen::Style, &TPen::SetStyle).SetDefault(psSolid);
  P.Property(u"Width", &TPen::Width, &TPen::SetWidth).SetDefault(1);
}

// ---------------------------------------------------------------------------
// TCanvas
void TCanvas::Create() {
  inherited::Create();
  FFont = New<TFont>();
  // These handlers clear the matching flag in FState, so a change to the font, pen or brush takes
  // effect at the next drawing call.
  FFont->OnChange = TNotifyEvent(this, &TCanvas::FontChanged);
  FFont->SetOwner(this);
  FPen = New<TPen>();
  FPen->OnChange = TNotifyEvent(this, &TCanvas::PenChanged);
  FPen->SetOwner(this);
  FBrush = New<TBrush>();
  FBrush->OnChange = TNotifyEvent(this, &TCanvas::BrushChanged);
  FBrush->SetOwner(this);
}

void TCanvas::Destroy() {
  // Must come first: it puts stock objects into the DC, so the handles released by the next three
  // lines are no longer selected there.
  SetHandle(nullptr);
  FreeAndNil(FFont);
  FreeAndNil(FPen);
  FreeAndNil(FBrush);
  inherited::Destroy();
}

// May obtain a DC through CreateHandle, and throws EInvalidOperation if there is none. Font, pen
// and brush are not selected by this call.
HDC TCanvas::Handle() {
  RequiredState({csHandleValid});
  return FHandle;
}

// Attaches a DC without taking ownership of it. The old DC gets its stock objects back first,
// because the validity flags describe selections in that DC.
void TCanvas::SetHandle(HDC Value) {
  if (FHandle == Value) return;
  if (FHandle) DeselectHandles();
  FHandle = Value;
  if (Value)
    FState += csHandleValid;
  else
    FState -= csHandleValid;
}

void TCanvas::FreeHandle() { SetHandle(nullptr); }

// A plain canvas cannot make a DC of its own: unless SetHandle was called, RequiredState ends in
// the SNoCanvas exception. Descendants supply one here.
void TCanvas::CreateHandle() {}

// Leaves csHandleValid set, so the DC stays attached and the next drawing call selects what it
// needs again. Stock objects are safe to leave behind since they need no deletion.
void TCanvas::DeselectHandles() {
  if (FHandle && !(FState * TCanvasState{csFontValid, csPenValid, csBrushValid}).Empty()) {
    SelectObject(FHandle, GetStockObject(BLACK_PEN));
    SelectObject(FHandle, GetStockObject(HOLLOW_BRUSH));
    SelectObject(FHandle, GetStockObject(SYSTEM_FONT));
  }
  FState -= TCanvasState{csFontValid, csPenValid, csBrushValid};
}

// Prepares just what is missing. With handle and pen already valid, a request for handle, pen and
// brush runs CreateBrush alone. The DC comes first because the other steps select into it.
void TCanvas::RequiredState(TCanvasState State) {
  TCanvasState Need = State - FState;
  if (Need.Empty()) return;
  if (Need.Contains(csHandleValid)) {
    CreateHandle();
    if (!FHandle) throw EInvalidOperation(SNoCanvas);
    FState += csHandleValid;
  }
  if (Need.Contains(csFontValid)) CreateFont();
  if (Need.Contains(csPenValid)) CreatePen();
  if (Need.Contains(csBrushValid)) CreateBrush();
  // Flags are set after the selections succeed, so an exception from a step does not leave its
  // flag behind.
  FState += Need;
}

void TCanvas::CreateFont() {
  SelectObject(FHandle, FFont->Handle());
  // Text colour is an attribute of the DC, not of the font, so it has to be set along with it.
  SetTextColor(FHandle, COLORREF(ColorToRGB(FFont->Color())));
}

void TCanvas::CreatePen() {
  SelectObject(FHandle, FPen->Handle());
  SetROP2(FHandle, PenModeToROP2(FPen->Mode()));
}

// Besides selecting the brush, this sets the background that text and the gaps of dashed lines
// use: opaque in the brush colour for a solid brush, transparent otherwise. The inverted colour is
// masked to 24 bits, so 0x0000FF gives 0xFFFF00.
void TCanvas::CreateBrush() {
  // Resets the brush origin, which has to happen while the brush is not selected.
  UnrealizeObject(FBrush->Handle());
  SelectObject(FHandle, FBrush->Handle());
  COLORREF C = COLORREF(ColorToRGB(FBrush->Color()));
  if (FBrush->Style() == bsSolid) {
    SetBkColor(FHandle, C);
    SetBkMode(FHandle, OPAQUE);
  } else {
    // Hatches and clear brushes leave the background alone.
    SetBkColor(FHandle, ~C & 0xFFFFFF);
    SetBkMode(FHandle, TRANSPARENT);
  }
}

// Runs while the old font handle still exists, since ReplaceResource releases it afterwards.
// Clearing the flag makes the next text call select the new font.
void TCanvas::FontChanged(TObject*) {
  if (FState.Contains(csFontValid)) {
    FState -= csFontValid;
    SelectObject(FHandle, GetStockObject(SYSTEM_FONT));
  }
}

void TCanvas::PenChanged(TObject*) {
  if (FState.Contains(csPenValid)) {
    FState -= csPenValid;
    SelectObject(FHandle, GetStockObject(BLACK_PEN));
  }
}

void TCanvas::BrushChanged(TObject*) {
  if (FState.Contains(csBrushValid)) {
    FState -= csBrushValid;
    SelectObject(FHandle, GetStockObject(HOLLOW_BRUSH));
  }
}

void TCanvas::Lock() {
  FLock.lock();
  // The count is changed while the lock is held, which is also why Unlock lowers it before letting
  // go.
  ++FLockCount;
}

void TCanvas::Unlock() {
  --FLockCount;
  FLock.unlock();
}

bool TCanvas::TryLock() {
  if (!FLock.try_lock()) return false;
  ++FLockCount;
  return true;
}

void TCanvas::Changing() {
  if (OnChanging) OnChanging(this);
}

void TCanvas::Changed() {
  if (OnChange) OnChange(this);
}

void TCanvas::Refresh() { DeselectHandles(); }

TPoint TCanvas::PenPos() {
  RequiredState({csHandleValid});
  TPoint P;
  GetCurrentPositionEx(FHandle, AsPOINT(&P));
  return P;
}

TRect TCanvas::ClipRect() {
  RequiredState({csHandleValid});
  TRect R;
  GetClipBox(FHandle, AsRECT(R));
  return R;
}

TColor TCanvas::Pixels(Integer X, Integer Y) {
  RequiredState({csHandleValid});
  // GetPixel reports a point outside the clipping region as CLR_INVALID, which arrives here as -1.
  return TColor(GetPixel(FHandle, X, Y));
}

namespace {
// Runs a drawing operation between Changing and Changed with the state it needs.
template <class F>
void Drawing(TCanvas* C, TCanvasState State, F&& Op) {
  // Comes before RequiredState because a handler may change the pen, brush or font, and that
  // clears flags which must be set again before drawing.
  C->Changing();
  C->RequiredState(State);
  Op(C->Handle());
  // Not reached when preparation or drawing throws, so a Changing event can remain without its
  // Changed.
  C->Changed();
}
const TCanvasState csDraw = {csHandleValid, csPenValid, csBrushValid};
const TCanvasState csFill = {csHandleValid, csBrushValid};
// Text needs the brush because CreateBrush sets the background colour and mode behind the
// characters.
const TCanvasState csText = {csHandleValid, csFontValid, csBrushValid};
}  // namespace

void TCanvas::SetPixels(Integer X, Integer Y, TColor Value) {
  Drawing(this, {csHandleValid, csPenValid}, [&](HDC DC) { SetPixel(DC, X, Y, COLORREF(ColorToRGB(Value))); });
}

// Moves the current position without drawing, so no change events are raised.
void TCanvas::MoveTo(Integer X, Integer Y) {
  RequiredState({csHandleValid});
  MoveToEx(FHandle, X, Y, nullptr);
}

void TCanvas::LineTo(Integer X, Integer Y) {
  // The :: prefix reaches the GDI function, as the method of the same name hides it; the other
  // drawing methods do likewise.
  Drawing(this, csDraw, [&](HDC DC) { ::LineTo(DC, X, Y); });
}

void TCanvas::Polyline(const TPoint* Points, Integer Count) {
  Drawing(this, csDraw, [&](HDC DC) { ::Polyline(DC, AsPOINT(Points), Count); });
}

void TCanvas::Polygon(const TPoint* Points, Integer Count) {
  Drawing(this, csDraw, [&](HDC DC) { ::Polygon(DC, AsPOINT(Points), Count); });
}

// GDI expects a start point plus three points per curve, so two curves take 7 points. PolyBezierTo
// starts at the current position and takes 6.
void TCanvas::PolyBezier(const TPoint* Points, Integer Count) {
  Drawing(this, csDraw, [&](HDC DC) { ::PolyBezier(DC, AsPOINT(Points), DWORD(Count)); });
}

void TCanvas::PolyBezierTo(const TPoint* Points, Integer Count) {
  Drawing(this, csDraw, [&](HDC DC) { ::PolyBezierTo(DC, AsPOINT(Points), DWORD(Count)); });
}

void TCanvas::Rectangle(Integer X1, Integer Y1, Integer X2, Integer Y2) {
  Drawing(this, csDraw, [&](HDC DC) { ::Rectangle(DC, X1, Y1, X2, Y2); });
}

void TCanvas::RoundRect(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3) {
  Drawing(this, csDraw, [&](HDC DC) { ::RoundRect(DC, X1, Y1, X2, Y2, X3, Y3); });
}

void TCanvas::Ellipse(Integer X1, Integer Y1, Integer X2, Integer Y2) {
  Drawing(this, csDraw, [&](HDC DC) { ::Ellipse(DC, X1, Y1, X2, Y2); });
}

void TCanvas::Arc(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3, Integer X4, Integer Y4) {
  Drawing(this, csDraw, [&](HDC DC) { ::Arc(DC, X1, Y1, X2, Y2, X3, Y3, X4, Y4); });
}

// Unlike Arc, this draws a line from the current position to the start of the arc and leaves the
// position at its end.
void TCanvas::ArcTo(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3, Integer X4, Integer Y4) {
  Drawing(this, csDraw, [&](HDC DC) { ::ArcTo(DC, X1, Y1, X2, Y2, X3, Y3, X4, Y4); });
}

void TCanvas::AngleArc(Integer X, Integer Y, Cardinal Radius, Single StartAngle, Single SweepAngle) {
  Drawing(this, csDraw, [&](HDC DC) { ::AngleArc(DC, X, Y, Radius, StartAngle, SweepAngle); });
}

void TCanvas::Chord(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3, Integer X4, Integer Y4) {
  Drawing(this, csDraw, [&](HDC DC) { ::Chord(DC, X1, Y1, X2, Y2, X3, Y3, X4, Y4); });
}

void TCanvas::Pie(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3, Integer X4, Integer Y4) {
  Drawing(this, csDraw, [&](HDC DC) { ::Pie(DC, X1, Y1, X2, Y2, X3, Y3, X4, Y4); });
}

void TCanvas::FillRect(const TRect& R) {
  Drawing(this, csFill, [&](HDC DC) { ::FillRect(DC, AsRECT(R), FBrush->Handle()); });
}

// The border is drawn with the brush, one unit wide; the pen plays no part.
void TCanvas::FrameRect(const TRect& R) {
  Drawing(this, csFill, [&](HDC DC) { ::FrameRect(DC, AsRECT(R), FBrush->Handle()); });
}

// Drawn by XOR, so a second call with the same rectangle removes it.
void TCanvas::DrawFocusRect(const TRect& R) {
  Drawing(this, csFill, [&](HDC DC) { ::DrawFocusRect(DC, AsRECT(R)); });
}

void TCanvas::FloodFill(Integer X, Integer Y, TColor Color, TFillStyle FillStyle) {
  Drawing(this, csFill, [&](HDC DC) {
    // With fsSurface, Color is the colour being replaced and filling spreads as long as it is
    // found; otherwise Color is the border at which filling stops.
    ExtFloodFill(DC, X, Y, COLORREF(ColorToRGB(Color)), FillStyle == fsSurface ? FLOODFILLSURFACE : FLOODFILLBORDER);
  });
}

void TCanvas::TextOut(Integer X, Integer Y, const String& Text) {
  Drawing(this, csText, [&](HDC DC) {
    ExtTextOutW(DC, X, Y, UINT(FTextFlags), nullptr, reinterpret_cast<LPCWSTR>(Text.data()), UINT(Text.size()),
                nullptr);
  });
  // Leaves the pen at the right end of the text on the same Y: text 42 wide drawn at X 10 leaves
  // it at 52.
  MoveTo(X + TextWidth(Text), Y);
}

void TCanvas::TextRect(const TRect& R, Integer X, Integer Y, const String& Text) {
  Drawing(this, csText, [&](HDC DC) {
    UINT Options = ETO_CLIPPED | UINT(FTextFlags);
    // Fills the rectangle with the background colour before the text; with a clear brush, what
    // lies beneath stays visible.
    if (FBrush->Style() != bsClear) Options |= ETO_OPAQUE;
    ExtTextOutW(DC, X, Y, Options, AsRECT(R), reinterpret_cast<LPCWSTR>(Text.data()), UINT(Text.size()), nullptr);
  });
}

TSize TCanvas::TextExtent(const String& Text) {
  RequiredState({csHandleValid, csFontValid});
  // Stays 0 by 0 if GDI cannot measure the text.
  SIZE S{0, 0};
  GetTextExtentPoint32W(FHandle, reinterpret_cast<LPCWSTR>(Text.data()), Integer(Text.size()), &S);
  return TSize{S.cx, S.cy};
}

void TCanvas::Draw(Integer X, Integer Y, TGraphic* Graphic) {
  // A missing or empty graphic draws nothing and raises no change events.
  if (!Graphic || Graphic->Empty()) return;
  Drawing(this, {csHandleValid}, [&](HDC) {
    Graphic->Draw(this, Bounds(X, Y, Graphic->Width(), Graphic->Height()));
  });
}

void TCanvas::Draw(Integer X, Integer Y, TGraphic* Graphic, Byte Opacity) {
  if (!Graphic || Graphic->Empty()) return;
  Drawing(this, {csHandleValid}, [&](HDC) {
    Graphic->DrawTransparent(this, Bounds(X, Y, Graphic->Width(), Graphic->Height()), Opacity);
  });
}

void TCanvas::StretchDraw(const TRect& R, TGraphic* Graphic) {
  if (!Graphic || Graphic->Empty()) return;
  Drawing(this, {csHandleValid}, [&](HDC) { Graphic->Draw(this, R); });
}

void TCanvas::CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source) {
  // When StretchBlt expands a monochrome source it uses the text and background colours of the
  // target DC, hence the font and brush.
  Drawing(this, {csHandleValid, csFontValid, csBrushValid}, [&](HDC DC) {
    // In the other direction, colour to monochrome, GDI compares pixels with the source DC's
    // background colour, which the source's brush sets.
    Canvas->RequiredState({csHandleValid, csBrushValid});
    StretchBlt(DC, Dest.Left, Dest.Top, Dest.Right - Dest.Left, Dest.Bottom - Dest.Top, Canvas->Handle(),
               Source.Left, Source.Top, Source.Right - Source.Left, Source.Bottom - Source.Top,
               DWORD(FCopyMode));
  });
}

void TCanvas::BrushCopy(const TRect& Dest, TBitmap* Bitmap, const TRect& Source, TColor Color) {
  if (!Bitmap || Bitmap->Empty()) return;
  Drawing(this, csFill, [&](HDC DC) {
    const Integer W = Dest.Right - Dest.Left, H = Dest.Bottom - Dest.Top;
    // Painted first so that the brush shows through where the bitmap has the transparent colour.
    if (FBrush->Style() != bsClear) ::FillRect(DC, AsRECT(Dest), FBrush->Handle());
    nv::gfx::TransparentImage(DC, Dest.Left, Dest.Top, W, H, Bitmap->Canvas()->Handle(), Source.Left, Source.Top,
                              Source.Right - Source.Left, Source.Bottom - Source.Top, UINT(ColorToRGB(Color)));
  });
}

// ---------------------------------------------------------------------------
// TScreenCanvas and screen helpers
void TScreenCanvas::Destroy() {
  // The DC has to be given back before the base class runs; its own SetHandle(nullptr) then finds
  // nothing left to detach.
  FreeHandle();
  inherited::Destroy();
}

// The screen DC is kept in FDC for later calls until FreeHandle. If GetDC fails, the handle stays
// null and RequiredState throws.
void TScreenCanvas::CreateHandle() {
  if (!FDC) FDC = GetDC(nullptr);
  SetHandle(FDC);
}

void TScreenCanvas::FreeHandle() {
  if (!FDC) return;
  // Selected objects must leave the DC while it is still valid, so this precedes ReleaseDC.
  // Clearing FDC afterwards makes a second call harmless.
  SetHandle(nullptr);
  ReleaseDC(nullptr, FDC);
  FDC = nullptr;
}

Integer ScreenPixelsPerInch() {
  // The screen's resolution stays what it was at the process's start; every
  // font is made with it, and each screen DC is a round trip under Wine.
  static const Integer PixelsPerInch = [] {
    TScreenDC DC;
    // The vertical resolution, because font heights are scaled with it.
    return GetDeviceCaps(DC, LOGPIXELSY);
  }();
  return PixelsPerInch;
}

Integer ScreenBitsPerPixel() {
  TScreenDC DC;
  // Colour depth is bits per plane times planes: 32 bits in one plane give 32, and 1 bit in four
  // planes gives 4.
  return GetDeviceCaps(DC, BITSPIXEL) * GetDeviceCaps(DC, PLANES);
}

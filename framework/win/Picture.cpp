// TPicture, the picture-format registry and the registration of the built-in
// graphic classes.
#include "Graphics.h"
#include "Jpeg.h"

namespace {
struct TFileFormat {
  String Extension;  // without the dot
  String Description;
  TGraphicClass Class;
};
struct TClipFormat {
  Word Format;
  TGraphicClass Class;
};
struct TRegistry {
  std::vector<TFileFormat> Files;
  std::vector<TClipFormat> Clips;
};

// Lives for the whole process (pictures may be freed during exit).
TRegistry& Registry() {
  static TRegistry* R = new TRegistry;
  return *R;
}

// Removes one leading dot only: ".jpg" becomes "jpg", and an empty string stays empty.
String StripDot(const String& Ext) { return !Ext.empty() && Ext[0] == u'.' ? Ext.substr(1) : Ext; }

// A null Wanted accepts every entry; otherwise the class itself and its descendants match.
bool Matches(TGraphicClass Entry, TGraphicClass Wanted) { return !Wanted || Entry->InheritsFrom(Wanted); }

// A new graphic of the class, filled by Fill; a fill that throws frees it again.
template <class TFill>
TGraphic* NewGraphic(TGraphicClass Class, TFill&& Fill) {
  TOwned<TGraphic> G(Class.Create());
  Fill(G.get());
  return G.release();
}
}  // namespace

// ---------------------------------------------------------------------------
// Registry
void TPicture::RegisterFileFormat(const String& AExtension, const String& ADescription, TGraphicClass AGraphicClass) {
  Registry().Files.push_back(TFileFormat{LowerCase(StripDot(AExtension)), ADescription, AGraphicClass});
}

void TPicture::RegisterClipboardFormat(Word AFormat, TGraphicClass AGraphicClass) {
  Registry().Clips.push_back(TClipFormat{AFormat, AGraphicClass});
}

// Takes out the descendants of AClass too, along with all their extensions and clipboard formats.
void TPicture::UnregisterGraphicClass(TGraphicClass AClass) {
  auto& R = Registry();
  std::erase_if(R.Files, [&](const TFileFormat& F) { return F.Class->InheritsFrom(AClass); });
  std::erase_if(R.Clips, [&](const TClipFormat& F) { return F.Class->InheritsFrom(AClass); });
}

// The latest registration of an extension or format wins.
TGraphicClass TPicture::FindFileFormat(const String& AExtension) {
  const String Ext = StripDot(AExtension);
  const auto& Files = Registry().Files;
  for (auto It = Files.rbegin(); It != Files.rend(); ++It)
    if (SameText(It->Extension, Ext)) return It->Class;
  return nullptr;
}

TGraphicClass TPicture::FindClipboardFormat(Word AFormat) {
  const auto& Clips = Registry().Clips;
  for (auto It = Clips.rbegin(); It != Clips.rend(); ++It)
    if (It->Format == AFormat) return It->Class;
  return nullptr;
}

bool TPicture::SupportsClipboardFormat(Word AFormat) { return bool(FindClipboardFormat(AFormat)); }

// In order of registration, joined by semicolons: TJPEGImage gives "*.jpg;*.jpeg" with the
// built-in formats.
String GraphicFileMask(TGraphicClass AGraphicClass) {
  String Mask;
  for (const auto& F : Registry().Files)
    if (Matches(F.Class, AGraphicClass)) {
      if (!Mask.empty()) Mask += u';';
      Mask += u"*." + F.Extension;
    }
  return Mask;
}

// Pairs of text and mask, as the file dialogs' filters use. Each entry begins with the bar that
// parts it from the one before. TMetafile gives "All (*.emf;*.wmf)|*.emf;*.wmf|Enhanced Metafiles
// (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf".
String GraphicFilter(TGraphicClass AGraphicClass) {
  String All = GraphicFileMask(AGraphicClass), Filter;
  for (const auto& F : Registry().Files)
    if (Matches(F.Class, AGraphicClass))
      Filter += u'|' + F.Description + u" (*." + F.Extension + u")|*." + F.Extension;
  if (All.empty()) return u"";
  return u"All (" + All + u")|" + All + Filter;
}

// An entry of exactly this class goes before one of a descendant. The earliest registration wins
// here, unlike in FindFileFormat, so TMetafile gives "emf" and not "wmf".
String GraphicExtension(TGraphicClass AGraphicClass) {
  for (const auto& F : Registry().Files)
    if (F.Class == AGraphicClass) return F.Extension;
  for (const auto& F : Registry().Files)
    if (Matches(F.Class, AGraphicClass)) return F.Extension;
  return u"";
}

Word CF_PICTURE() {
  // Windows assigns the number at run time and returns the same one for the same name, so it is
  // asked for once and cannot be a constant.
  static const Word Format = Word(RegisterClipboardFormatW(L"Framework Picture"));
  return Format;
}

void InitGraphics() {
  static bool Done = false;
  if (Done) return;
  // Without this flag a second call would append every format again, and the filters would list
  // them twice.
  Done = true;
  RegisterClasses({TBitmap::StaticClass(), TIcon::StaticClass(), TMetafile::StaticClass(),
                   TJPEGImage::StaticClass(), TPicture::StaticClass(), TFont::StaticClass(),
                   TBrush::StaticClass(), TPen::StaticClass()});
  TPicture::RegisterFileFormat(u"bmp", u"Bitmaps", ClassOf<TBitmap>());
  TPicture::RegisterFileFormat(u"ico", u"Icons", ClassOf<TIcon>());
  TPicture::RegisterFileFormat(u"emf", u"Enhanced Metafiles", ClassOf<TMetafile>());
  TPicture::RegisterFileFormat(u"wmf", u"Metafiles", ClassOf<TMetafile>());
  TPicture::RegisterFileFormat(u"jpg", u"JPEG Image File", ClassOf<TJPEGImage>());
  TPicture::RegisterFileFormat(u"jpeg", u"JPEG Image File", ClassOf<TJPEGImage>());
  TPicture::RegisterClipboardFormat(CF_BITMAP, ClassOf<TBitmap>());
  TPicture::RegisterClipboardFormat(CF_METAFILEPICT, ClassOf<TMetafile>());
  TPicture::RegisterClipboardFormat(CF_ENHMETAFILE, ClassOf<TMetafile>());
}

// ---------------------------------------------------------------------------
// TPicture
void TPicture::Destroy() {
  FreeAndNil(FGraphic);
  inherited::Destroy();
}

void TPicture::Changed(TObject*) {
  if (OnChange) OnChange(this);
}

// Takes ownership of Value, which must not be the graphic already held, since that one is freed.
// The new graphic is in place before the old one goes and before OnChange runs, so a handler sees
// the new state.
void TPicture::SetGraphicInstance(TGraphic* Value) {
  TGraphic* Old = FGraphic;
  FGraphic = Value;
  if (Value) Value->OnChange = TNotifyEvent(this, &TPicture::Changed);
  FreeObj(Old);
  Changed(this);
}

void TPicture::SetGraphic(TGraphic* Value) {
  if (!Value) {
    SetGraphicInstance(nullptr);
    return;
  }
  // The picture keeps a copy and the caller keeps Value. The copy is complete before the old
  // graphic is freed, so a failing Assign leaves the picture as it was.
  SetGraphicInstance(NewGraphic(TGraphicClass(Value->ClassType()), [&](TGraphic* G) { G->Assign(Value); }));
}

// A graphic of another class is thrown away, not converted, and an empty one of AClass takes its
// place.
void TPicture::ForceType(TGraphicClass AClass) {
  if (FGraphic && FGraphic->InheritsFrom(AClass)) return;
  SetGraphicInstance(AClass.Create());
}

// Never null, but asking can change the picture: one that holds an icon loses it here and returns
// an empty bitmap. Icon and Metafile behave alike.
TBitmap* TPicture::Bitmap() {
  ForceType(ClassOf<TBitmap>());
  return static_cast<TBitmap*>(FGraphic);
}

TIcon* TPicture::Icon() {
  ForceType(ClassOf<TIcon>());
  return static_cast<TIcon*>(FGraphic);
}

TMetafile* TPicture::Metafile() {
  ForceType(ClassOf<TMetafile>());
  return static_cast<TMetafile*>(FGraphic);
}

void TPicture::Assign(TPersistent* Source) {
  if (!Source) {
    SetGraphic(nullptr);
  } else if (auto* P = dynamic_cast<TPicture*>(Source)) {
    // Assigning a picture to itself does nothing; an empty source picture clears this one.
    if (P != this) SetGraphic(P->FGraphic);
  } else if (auto* G = dynamic_cast<TGraphic*>(Source)) {
    SetGraphic(G);
  } else {
    inherited::Assign(Source);
  }
}

void TPicture::AssignTo(TPersistent* Dest) {
  if (FGraphic && dynamic_cast<TGraphic*>(Dest)) {
    Dest->Assign(FGraphic);
    return;
  }
  inherited::AssignTo(Dest);
}

void TPicture::LoadFromFile(const String& FileName) {
  // The extension alone chooses the class, not the file's contents. The graphic is loaded before
  // it replaces the old one, so a failed load changes nothing.
  const String Ext = StripDot(ExtractFileExt(FileName));
  TGraphicClass Class = FindFileFormat(Ext);
  if (!Class) throw EInvalidGraphic(SUnknownExtension, {Ext});
  SetGraphicInstance(NewGraphic(Class, [&](TGraphic* G) { G->LoadFromFile(FileName); }));
}

void TPicture::SaveToFile(const String& FileName) {
  // An empty picture writes no file and raises no error.
  if (FGraphic) FGraphic->SaveToFile(FileName);
}

void TPicture::LoadFromClipboardFormat(Word AFormat, THandle AData, HPALETTE APalette) {
  if (AFormat == CF_PICTURE()) {
    // The picture's own stored form, from the clipboard's global block.
    HGLOBAL H = reinterpret_cast<HGLOBAL>(AData);
    const void* P = H ? GlobalLock(H) : nullptr;
    if (!P) throw EInvalidGraphic(SUnknownClipboardFormat);
    // Unlocks the block on every way out, also when ReadData throws. Declared before the stream,
    // it is destroyed after it, so the stream never outlives the lock.
    struct TUnlock {
      HGLOBAL H;
      ~TUnlock() { GlobalUnlock(H); }
    } U{H};
    TOwned<TReadOnlyMemoryStream> S(New<TReadOnlyMemoryStream>(P, Int64(GlobalSize(H))));
    ReadData(S.get());
    return;
  }
  TGraphicClass Class = FindClipboardFormat(AFormat);
  if (!Class) throw EInvalidGraphic(SUnknownClipboardFormat);
  SetGraphicInstance(NewGraphic(Class, [&](TGraphic* G) { G->LoadFromClipboardFormat(AFormat, AData, APalette); }));
}

void TPicture::SaveToClipboardFormat(Word& AFormat, THandle& AData, HPALETTE& APalette) {
  // With no graphic the three references stay as the caller set them.
  if (FGraphic) FGraphic->SaveToClipboardFormat(AFormat, AData, APalette);
}

void TPicture::DefineProperties(TFiler* Filer) {
  // The last argument keeps Data from being written for an empty picture.
  Filer->DefineBinaryProperty(
      u"Data", [this](TStream* S) { ReadData(S); }, [this](TStream* S) { WriteData(S); }, FGraphic != nullptr);
}

// Reads what WriteData writes: a length byte, the class name in code page 1252, then the graphic's
// own data. A bitmap starts with 7 and "TBitmap"; a length of 0 means an empty picture.
void TPicture::ReadData(TStream* Stream) {
  Byte Len = 0;
  Stream->ReadBuffer(&Len, 1);
  if (Len == 0) {
    SetGraphicInstance(nullptr);
    return;
  }
  AnsiString Name(Len, '\0');
  Stream->ReadBuffer(Name.data(), Len);
  const String ClassName = AnsiToString(Name, 1252);
  // A registered class, or one the format registry knows.
  TClass Class = GetClass(ClassName);
  // The loop runs to its end, so of several classes with this name the last one registered is
  // taken.
  if (!Class)
    for (const auto& F : Registry().Files)
      if (F.Class->ClassNameIs(ClassName)) Class = F.Class;
  if (!Class) throw EClassNotFound(SClassNotFound, {ClassName});
  // The name comes from the stream and may be that of a registered class which is no graphic, such
  // as TFont; the cast below needs a TGraphic.
  if (!Class->InheritsFrom(TGraphic::StaticClass())) throw EInvalidGraphic(SInvalidCast);
  SetGraphicInstance(NewGraphic(TGraphicClass(Class), [&](TGraphic* G) { G->ReadData(Stream); }));
}

void TPicture::WriteData(TStream* Stream) {
  AnsiString Name = FGraphic ? StringToAnsi(FGraphic->ClassName(), 1252) : AnsiString();
  // The length has to fit into one byte, so at most 255 characters of the name are written.
  Byte Len = Byte(std::min<size_t>(Name.size(), 255));
  Stream->WriteBuffer(&Len, 1);
  if (Len) Stream->WriteBuffer(Name.data(), Len);
  if (FGraphic) FGraphic->WriteData(Stream);
}

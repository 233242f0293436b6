// The clipboard object. Pictures go on the clipboard in their class's own
// formats plus the framework's picture format, which carries the class name
// and data so any registered graphic class comes back as itself.
#include "Clipbrd.h"

namespace {
// Opens the clipboard for the scope of a block.
class TOpened {
 public:
  // If Open throws here, the object was not constructed, so the destructor does not run and the
  // open count stays balanced.
  explicit TOpened(TClipboard* C) : FClipboard(C) { C->Open(); }
  ~TOpened() { FClipboard->Close(); }
  TOpened(const TOpened&) = delete;
  TOpened& operator=(const TOpened&) = delete;

 private:
  TClipboard* FClipboard;
};

// Returns a movable global block holding a copy of the data, the kind of memory SetClipboardData
// expects. The caller owns it until PutData hands it over. A size of 0 still allocates one byte,
// because a movable block of zero bytes cannot be locked.
HGLOBAL GlobalCopy(const void* Data, size_t Size) {
  HGLOBAL H = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, Size ? Size : 1);
  if (!H) throw EOutOfMemory(SOutOfMemory);
  void* P = GlobalLock(H);
  if (!P) {
    GlobalFree(H);
    throw EOutOfMemory(SOutOfMemory);
  }
  std::memcpy(P, Data, Size);
  GlobalUnlock(H);
  return H;
}

void PutData(Word Format, HANDLE Data) {
  if (!SetClipboardData(Format, Data)) {
    // The clipboard did not take it; it is still ours to free.
    if (Format == CF_BITMAP || Format == CF_PALETTE)
      DeleteObject(Data);
    else if (Format == CF_ENHMETAFILE)
      DeleteEnhMetaFile(static_cast<HENHMETAFILE>(Data));
    else
      GlobalFree(Data);
    RaiseLastOSError();
  }
}

TClipboard* GClipboard = nullptr;
}  // namespace

void TClipboard::Destroy() {
  // One CloseClipboard is enough however deep the nesting was, since Windows was asked only once.
  // It comes before DestroyWindow because the clipboard was opened with that window.
  if (FOpenRefCount > 0) CloseClipboard();
  FOpenRefCount = 0;
  if (FWindow) DestroyWindow(FWindow);
  FWindow = nullptr;
  inherited::Destroy();
}

HWND TClipboard::WindowHandle() {
  // The clipboard needs an owner window for SetClipboardData after emptying.
  if (!FWindow)
    FWindow = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr);
  return FWindow;
}

void TClipboard::Open() {
  if (FOpenRefCount == 0) {
    HWND W = WindowHandle();
    // Another program may hold the clipboard for a moment.
    bool Opened = false;
    // Up to 20 tries with 10 ms sleeps, so a busy clipboard holds the caller for about 200 ms
    // before the error. The count is raised only after success, so a failed Open needs no Close.
    for (int Try = 0; Try < 20 && !Opened; ++Try) {
      Opened = OpenClipboard(W);
      if (!Opened) Sleep(10);
    }
    if (!Opened) throw EOSError(SCannotOpenClipboard, GetLastError());
    FEmptied = false;
  }
  ++FOpenRefCount;
}

void TClipboard::Close() {
  if (FOpenRefCount == 0) return;
  if (--FOpenRefCount == 0) {
    CloseClipboard();
    FEmptied = false;
  }
}

void TClipboard::Adding() {
  // The first write after the outermost Open drops the old contents, and later writes in the same
  // pair add to it. So Open, SetAsText, SetAsHandle, Close leaves both formats there, while the
  // same two calls without an outer Open leave only the second.
  if (FOpenRefCount > 0 && !FEmptied) {
    EmptyClipboard();
    FEmptied = true;
  }
}

void TClipboard::Clear() {
  TOpened O(this);
  EmptyClipboard();
  // Records the emptying, so that inside an outer Open the next Adding does not empty again.
  FEmptied = true;
}

bool TClipboard::HasFormat(Word Format) { return IsClipboardFormatAvailable(Format); }

Integer TClipboard::FormatCount() { return CountClipboardFormats(); }

Word TClipboard::Formats(Integer Index) {
  TOpened O(this);
  UINT F = 0;
  // Index counts from 0 in enumeration order: for Index 2 the third format is returned. A negative
  // index matches nothing and ends in the same error as one past the end.
  for (Integer I = 0; (F = EnumClipboardFormats(F)) != 0; ++I)
    if (I == Index) return Word(F);
  throw EListError(SListIndexError, {Index});
}

String TClipboard::AsText() {
  TOpened O(this);
  HANDLE H = GetClipboardData(CF_UNICODETEXT);
  if (!H) return u"";
  const auto* P = static_cast<const char16_t*>(GlobalLock(H));
  if (!P) return u"";
  TFinally Unlock([H] { GlobalUnlock(H); });
  // The block may be larger than the text; the text ends at its first null.
  size_t Max = GlobalSize(H) / sizeof(char16_t), N = 0;
  while (N < Max && P[N]) ++N;
  return String(P, N);
}

void TClipboard::SetAsText(const String& Value) {
  TOpened O(this);
  Adding();
  // The extra character is the terminating null that CF_UNICODETEXT requires: "Hi" takes 3
  // characters, 6 bytes.
  PutData(CF_UNICODETEXT, GlobalCopy(Value.c_str(), (Value.size() + 1) * sizeof(char16_t)));
}

THandle TClipboard::GetAsHandle(Word Format) {
  // The clipboard is closed again on return unless the caller has it open. A caller that reads
  // through the handle should hold its own Open around the call and the reading.
  TOpened O(this);
  return reinterpret_cast<THandle>(GetClipboardData(Format));
}

void TClipboard::SetAsHandle(Word Format, THandle Value) {
  TOpened O(this);
  Adding();
  PutData(Format, reinterpret_cast<HANDLE>(Value));
}

void TClipboard::Assign(TPersistent* Source) {
  if (auto* P = dynamic_cast<TPicture*>(Source))
    AssignPicture(P);
  else if (auto* G = dynamic_cast<TGraphic*>(Source))
    AssignGraphic(G);
  else
    inherited::Assign(Source);
}

void TClipboard::AssignGraphic(TGraphic* Source) {
  TOpened O(this);
  Adding();
  Word Format = 0;
  THandle Data = 0;
  HPALETTE Palette = nullptr;
  try {
    Source->SaveToClipboardFormat(Format, Data, Palette);
  } catch (const EInvalidGraphic&) {
    Data = 0;  // no system format; the picture format below still carries it
  }
  if (Data) PutData(Format, reinterpret_cast<HANDLE>(Data));
  if (Palette) PutData(CF_PALETTE, Palette);
  // The graphic is wrapped in a picture so that WriteData can store it with its class name. This
  // is written even when a system format was put above.
  TOwned<TPicture> Picture(New<TPicture>());
  Picture->SetGraphic(Source);
  TOwned<TMemoryStream> S(New<TMemoryStream>());
  Picture->WriteData(S.get());
  PutData(CF_PICTURE(), GlobalCopy(S->Memory(), size_t(S->Size())));
}

void TClipboard::AssignPicture(TPicture* Source) {
  if (Source->Graphic()) {
    AssignGraphic(Source->Graphic());
  } else {
    // An empty picture adds no format, but it still replaces what was there, so the clipboard ends
    // up empty unless this Open already wrote something.
    TOpened O(this);
    Adding();
  }
}

void TClipboard::AssignTo(TPersistent* Dest) {
  if (auto* P = dynamic_cast<TPicture*>(Dest))
    AssignToPicture(P);
  else if (auto* G = dynamic_cast<TGraphic*>(Dest))
    AssignToGraphic(G);
  else
    inherited::AssignTo(Dest);
}

void TClipboard::AssignToPicture(TPicture* Dest) {
  TOpened O(this);
  // The framework's own format gives back the exact class.
  if (IsClipboardFormatAvailable(CF_PICTURE())) {
    Dest->LoadFromClipboardFormat(CF_PICTURE(), reinterpret_cast<THandle>(GetClipboardData(CF_PICTURE())), nullptr);
    return;
  }
  // Formats come in the order they were put on the clipboard, so the first one that TPicture
  // supports wins.
  for (UINT F = EnumClipboardFormats(0); F; F = EnumClipboardFormats(F))
    if (TPicture::SupportsClipboardFormat(Word(F))) {
      Dest->LoadFromClipboardFormat(Word(F), reinterpret_cast<THandle>(GetClipboardData(F)),
                                    static_cast<HPALETTE>(GetClipboardData(CF_PALETTE)));
      return;
    }
  throw EInvalidGraphic(SUnknownClipboardFormat);
}

void TClipboard::AssignToGraphic(TGraphic* Dest) {
  TOpened O(this);
  for (UINT F = EnumClipboardFormats(0); F; F = EnumClipboardFormats(F)) {
    TGraphicClass C = TPicture::FindClipboardFormat(Word(F));
    // A format counts only if its graphic class is the destination's own class or an ancestor of
    // it, since the destination itself has to load the data.
    if (C && Dest->InheritsFrom(C)) {
      Dest->LoadFromClipboardFormat(Word(F), reinterpret_cast<THandle>(GetClipboardData(F)),
                                    static_cast<HPALETTE>(GetClipboardData(CF_PALETTE)));
      return;
    }
  }
  // No direct format fitted, so the picture format is loaded into a temporary picture and the
  // destination converts from its graphic through Assign.
  if (IsClipboardFormatAvailable(CF_PICTURE())) {
    TOwned<TPicture> P(New<TPicture>());
    P->LoadFromClipboardFormat(CF_PICTURE(), reinterpret_cast<THandle>(GetClipboardData(CF_PICTURE())), nullptr);
    Dest->Assign(P->Graphic());
    return;
  }
  throw EInvalidGraphic(SUnknownClipboardFormat);
}

TClipboard* Clipboard() {
  if (!GClipboard) GClipboard = New<TClipboard>();
  return GClipboard;
}

TClipboard* SetClipboard(TClipboard* NewClipboard) {
  // Passing nullptr makes the next Clipboard() call create a new object.
  TClipboard* Old = GClipboard;
  GClipboard = NewClipboard;
  return Old;
}

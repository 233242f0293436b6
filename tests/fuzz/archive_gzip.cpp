// The gzip header reader and member checks over arbitrary bytes: loading and
// detection fail only with stream, inflate or gzip errors, and testing every
// member into a bounded sink likewise. Of a file that starts as gzip, the
// archive decodes every member exactly where zlib does, to the same bytes,
// and refuses it where zlib does: header CRCs (over names and comments held
// or, past the fuzz tree's small bounds, read through) and reserved flags
// included, and a later member cut, of another method, damaged from its
// start or whose trailer is not its data's.
// A gzipped tar is opened as a tar, over a page-swapping image held to one
// page in memory, and each of its entries extracted.
//
// The archive is also extracted in one run below a fresh folder, as the
// installer does: a gzipped tar's entries as the tar target holds them, a
// plain gzip's one file with what its members decode to, made only where
// the members decode and the stored name can name a file.
//
// And it is saved into memory after an edit, then read back. A plain gzip
// renamed (to a name on either side of the bound on names held) keeps its
// data and trailers byte for byte, so it decodes as before, and reads back
// under the new name with its comment; one whose content is replaced by
// other bytes (where the header's extra flags are odd) reads back as those
// bytes under the name it had. A gzipped
// tar with an entry renamed reads back as the entries it held. A file whose
// first header fails, or with a field not held, refuses the save and stays
// as it was.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "AbDfBase.h"
#include "AbExcept.h"
#include "AbGzTyp.h"
#include "AbVMStrm.h"
#include "ArchiveRuns.h"
#include "Framework.h"

const char* const fuzzrun::TargetName = "archive_gzip";

namespace {

using namespace fuzzrun;

class TFuzzGzip : public TAbGzipArchive {
  NV_CLASS(TFuzzGzip, TAbGzipArchive)
 public:
  using inherited::Create;
  void Decompress(TStream* aStream) { DecompressTo(aStream); }
  TAbVirtualMemoryStream* TarImage() const { return FTarStream; }
  // The entry's bytes, as extraction to a stream gives them; nullopt where
  // it fails.
  std::optional<std::string> ItemBytes(Integer I) {
    return ExtractedBytes([&](TStream* Out) { ExtractItemToStreamAt(I, Out); });
  }
};


// Every member, one after another while the bytes after one begin with the
// magic (or are its first byte alone, at the end), as the archive reads
// them; other bytes after the last are ignored. False where zlib refuses
// any member.
bool Gunzip(const uint8_t* Data, size_t Size, std::string& Out) {
  z_stream Z{};
  if (inflateInit2(&Z, 16 + MAX_WBITS) != Z_OK) return false;
  Z.next_in = const_cast<Bytef*>(Data);
  Z.avail_in = uInt(Size);
  char Buf[4096];
  int Rc;
  do {
    Z.next_out = reinterpret_cast<Bytef*>(Buf);
    Z.avail_out = sizeof Buf;
    Rc = inflate(&Z, Z_NO_FLUSH);
    Out.append(Buf, sizeof Buf - Z.avail_out);
    if (Rc == Z_STREAM_END && Z.avail_in >= 1 && Z.next_in[0] == 0x1F && (Z.avail_in == 1 || Z.next_in[1] == 0x8B)) {
      inflateReset(&Z);
      Rc = Z_OK;
    }
  } while (Rc == Z_OK);
  inflateEnd(&Z);
  return Rc == Z_STREAM_END;
}

// Which fields of the first header are held: one past its bound is read
// through and not kept. Read here from the bytes, for a header that reads.
struct TFieldsHeld {
  bool Name = true, Comment = true;
};

TFieldsHeld FieldsHeldIn(const uint8_t* Data, size_t Size) {
  TFieldsHeld Held;
  const Byte Flags = Data[3];
  size_t Pos = 10;
  if (Flags & AB_GZ_FLAG_FEXTRA) Pos += 2 + size_t(Data[10] | Data[11] << 8);
  // Each field's length, up to its NUL.
  auto Field = [&](size_t Bound) {
    const void* Nul = std::memchr(Data + Pos, 0, Size - Pos);
    const size_t Length = size_t(static_cast<const uint8_t*>(Nul) - (Data + Pos));
    Pos += Length + 1;
    return Length <= Bound;
  };
  if (Flags & AB_GZ_FLAG_FNAME) Held.Name = Field(size_t(AB_GZ_MAX_NAME));
  if (Flags & AB_GZ_FLAG_FCOMMENT) Held.Comment = Field(size_t(AB_GZ_MAX_COMMENT));
  return Held;
}

// Data in a writable stream, as an archive that is saved needs.
TMemoryStream* CopyOf(const void* Data, size_t Size) {
  TMemoryStream* S = New<TMemoryStream>();
  if (Size) S->WriteBuffer(Data, Integer(Size));
  S->SetPosition(0);
  return S;
}

std::string Content(TStream* S) {
  std::string Out(size_t(S->Size()), '\0');
  S->SetPosition(0);
  if (!Out.empty()) S->ReadBuffer(Out.data(), Integer(Out.size()));
  return Out;
}

// A save that failed left the file as it was.
void HoldUnchanged(TStream* Stream, const uint8_t* Data, size_t Size, const char* What) {
  const std::string Now = Content(Stream);
  if (Now.size() != Size || std::memcmp(Now.data(), Data, Size) != 0) Fail(std::string(What) + " changed the file");
}

// What a saved plain gzip reads back as: its one item, and its members
// decoded by zlib and by the archive, which must agree.
struct TReadBack {
  String Name, Comment;
  bool NameTooLong = false;
  std::optional<std::string> Data;
};

TReadBack ReadBack(const std::string& Saved) {
  TOwned<TReadOnlyMemoryStream> Source(New<TReadOnlyMemoryStream>(Saved.data(), Int64(Saved.size())));
  TOwned<TFuzzGzip> Archive(LoadedAgain<TFuzzGzip>(Source.get(), "a saved gzip"));
  if (Archive->Count() != 1) Fail("a saved gzip does not list one item");
  const auto* Item = static_cast<const TAbGzipItem*>(Archive->Items(0));
  TReadBack Back{Item->FileName(), Item->FileComment(), Item->NameTooLong(), std::nullopt};
  std::string Zlib;
  const bool ZlibTakesIt = Gunzip(reinterpret_cast<const uint8_t*>(Saved.data()), Saved.size(), Zlib);
  Back.Data = Archive->ItemBytes(0);
  if (ZlibTakesIt != Back.Data.has_value() || (ZlibTakesIt && Zlib != *Back.Data))
    Fail("zlib and the archive read a saved gzip differently");
  return Back;
}

// A plain gzip renamed and saved, and one whose content is replaced.
void CheckGzipSaves(const uint8_t* Data, size_t Size, const std::optional<std::string>& Decoded) {
  // Whether the first header vouches for itself, and what it holds.
  if (Size < sizeof(TAbGzHeader)) return;  // no item is listed
  bool Sound = true;
  {
    TOwned<TReadOnlyMemoryStream> Source(New<TReadOnlyMemoryStream>(Data, Int64(Size)));
    TOwned<TAbGzipItem> Probe(New<TAbGzipItem>());
    try {
      Probe->LoadGzHeaderFromStream(Source.get());
    } catch (const EAbGzipInvalid&) {
      Sound = false;
    }
  }
  const TFieldsHeld Held = Sound ? FieldsHeldIn(Data, Size) : TFieldsHeld{};
  String Name, Comment;
  {
    TOwned<TMemoryStream> Stream(CopyOf(Data, Size));
    TOwned<TFuzzGzip> Archive(New<TFuzzGzip>(Stream.get(), String()));
    Archive->Load();
    Name = Archive->Items(0)->FileName();
    Comment = static_cast<const TAbGzipItem*>(Archive->Items(0))->FileComment();
    const size_t Length = 1 + Size % (2 * size_t(AB_GZ_MAX_NAME));
    const String NewName(Length, u'n');
    Archive->Move(Archive->Items(0), NewName);
    bool Saved = true;
    try {
      Archive->Save();
    } catch (const EAbGzipInvalid&) {
      if (Sound) Fail("a gzip whose first header reads refused to be saved as damaged");
      Saved = false;
    } catch (const EAbTarBadOp&) {
      if (!Sound || Held.Comment) Fail("a gzip that holds every field it keeps refused to be saved");
      Saved = false;
    }
    if (!Saved) {
      HoldUnchanged(Stream.get(), Data, Size, "a refused save");
    } else {
      if (!Sound || !Held.Comment) Fail("a gzip whose first header fails or drops a field was saved");
      const TReadBack Back = ReadBack(Content(Stream.get()));
      const bool TooLong = Length > size_t(AB_GZ_MAX_NAME);
      if (Back.Name != (TooLong ? String(u"unknown") : NewName) || Back.NameTooLong != TooLong)
        Fail("a renamed gzip reads back under another name");
      if (Back.Comment != Comment) Fail("a renamed gzip reads back with another comment");
      if (Back.Data != Decoded) Fail("a renamed gzip decodes otherwise than before");
    }
  }
  // The content replaced by the input's own bytes, under the item's name:
  // where the header's extra-flags byte, which no reading uses, is odd, as
  // the deflate it takes costs most of a run.
  if (!(Data[8] & 1)) return;
  TOwned<TMemoryStream> Stream(CopyOf(Data, Size));
  TOwned<TFuzzGzip> Archive(New<TFuzzGzip>(Stream.get(), String()));
  Archive->Load();
  TAbStoreOptions Options = Archive->StoreOptions();
  Options.Include(soReplace);
  Archive->SetStoreOptions(Options);
  TOwned<TReadOnlyMemoryStream> Replacement(New<TReadOnlyMemoryStream>(Data, Int64(Size)));
  bool Failed = false;
  Archive->OnProcessItemFailure = TAbArchiveItemFailureEvent::Bind(
      [&](TObject*, TAbArchiveItem*, TAbProcessType, TAbErrorClass, Integer) { Failed = true; });
  try {
    Archive->AddFromStream(Name, Replacement.get());
  } catch (const EAbTarBadOp&) {
    if (!Sound || (Held.Name && Held.Comment)) Fail("a gzip that holds every field it keeps refused new content");
    HoldUnchanged(Stream.get(), Data, Size, "a refused save");
    return;
  }
  if (Sound && !(Held.Name && Held.Comment)) Fail("a gzip with a field not held was saved with new content");
  if (Failed) Fail("replacing a gzip's content failed");
  const TReadBack Back = ReadBack(Content(Stream.get()));
  if (Back.Name != Name || Back.Comment != Comment) Fail("a gzip whose content was replaced lost its name or comment");
  if (!Back.Data || Back.Data->size() != Size || std::memcmp(Back.Data->data(), Data, Size) != 0)
    Fail("a gzip whose content was replaced reads back as other bytes");
}

// A gzipped tar with its first entry renamed, saved: a tar that cannot be
// changed refuses it; any other reads back as the entries it held, and its
// one member decodes to the tar the archive holds.
void CheckTarSave(const uint8_t* Data, size_t Size) {
  TOwned<TMemoryStream> Stream(CopyOf(Data, Size));
  TOwned<TFuzzGzip> Archive(New<TFuzzGzip>(Stream.get(), String()));
  Archive->SetIsGzippedTar(true);
  Archive->SetTarAutoHandle(true);
  Archive->TarImage()->SetMaxMemToUse(AB_VMSPageSize);
  try {
    Archive->Load();
  } catch (const Exception&) {
    return;  // held to its documented failures above
  }
  if (Archive->Count() == 0) return;
  auto* First = static_cast<TAbTarItem*>(Archive->Items(0));
  const bool ReadOnly = First->ItemReadOnly();
  try {
    Archive->Move(First, u"r/" + First->FileName());
  } catch (const EAbTarBadFileName&) {
  } catch (const EAbTarBadOp&) {
  }
  if (ReadOnly) {
    const bool Changed = Archive->IsDirty();
    try {
      Archive->Save();
      if (Changed) Fail("a gzipped tar that cannot be changed was saved");
    } catch (const EAbTarBadOp&) {
    }
    HoldUnchanged(Stream.get(), Data, Size, "a refused save");
    return;
  }
  Archive->Save();
  std::vector<std::string> Held;
  for (Integer I = 0; I < Archive->Count(); ++I) Held.push_back(Described(Archive.get(), I));
  const std::string Saved = Content(Stream.get());
  std::string Tar;
  if (!Gunzip(reinterpret_cast<const uint8_t*>(Saved.data()), Saved.size(), Tar) ||
      Tar != Content(Archive->TarImage()))
    Fail("a saved gzipped tar does not decode to the tar it holds");
  TOwned<TReadOnlyMemoryStream> Source(New<TReadOnlyMemoryStream>(Saved.data(), Int64(Saved.size())));
  if (VerifyGZip(Source.get()) != atGzippedTar) Fail("a saved gzipped tar is not found to hold a tar");
  TOwned<TFuzzGzip> Reread(LoadedAgain<TFuzzGzip>(Source.get(), "a saved gzipped tar", [](TFuzzGzip* A) {
    A->SetIsGzippedTar(true);
    A->SetTarAutoHandle(true);
  }));
  if (Reread->Count() != Integer(Held.size())) Fail("a saved gzipped tar lists another number of entries");
  for (Integer I = 0; I < Reread->Count(); ++I)
    if (Described(Reread.get(), I) != Held[size_t(I)])
      Fail("entry #" + std::to_string(I) + " of a saved gzipped tar reads back as other than it was held");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TOwned<TReadOnlyMemoryStream> Source(New<TReadOnlyMemoryStream>(Data, Int64(Size)));
  TAbArchiveType Type = atUnknown;
  try {
    Type = VerifyGZip(Source.get());
  } catch (const EAbInflateError&) {
  }
  if (Source->Position() != 0) __builtin_trap();
  // One archive per input: each holds a tar image whose memory is set up
  // when it is made, a good part of a run's time.
  TOwned<TFuzzGzip> Archive(New<TFuzzGzip>(Source.get(), String()));
  if (Type == atGzippedTar) {
    Archive->SetIsGzippedTar(true);
    Archive->SetTarAutoHandle(true);
    Archive->TarImage()->SetMaxMemToUse(AB_VMSPageSize);
  }
  bool Loaded = true;
  try {
    Archive->Load();
  } catch (const EReadError&) {
    Loaded = false;
  } catch (const EAbGzipException&) {
    Loaded = false;
  } catch (const EAbTarException&) {
    Loaded = false;
  }
  if (Loaded) {
    TOwned<TMemoryStream> Out(New<TMemoryStream>());
    for (Integer I = 0; Type == atGzippedTar && I < Archive->Count(); ++I) {
      Out->SetSize(0);
      Archive->ExtractToStream(Archive->Items(I)->FileName(), Out.get());
    }
    Archive->TagItems(u"*");
    try {
      Archive->TestTaggedItems();
    } catch (const EReadError&) {
    } catch (const EAbGzipException&) {
    } catch (const EAbInflateError&) {
    } catch (const EAbTarException&) {
    }
    // What each entry's file must hold; a plain gzip's stored name that is
    // not held names no file, and its members' damage is found only as
    // they are decoded into the file.
    std::vector<std::optional<std::string>> Files;
    for (Integer I = 0; I < Archive->Count(); ++I) Files.push_back(Archive->ItemBytes(I));
    const bool Plain = Type != atGzippedTar && Archive->Count() == 1;
    if (Plain && static_cast<const TAbGzipItem*>(Archive->Items(0))->NameTooLong()) Files[0].reset();
    CheckRun(Archive.get(), Files, std::vector<bool>(Plain ? 1 : 0, true));
  }
  // The archive decodes only what loading found to start as gzip.
  if (Size < 3 || Data[0] != AB_GZ_HDR_ID1 || Data[1] != AB_GZ_HDR_ID2 || Data[2] != 8) return 0;
  std::string Reference;
  const bool ZlibTakesIt = Gunzip(Data, Size, Reference);
  TOwned<TMemoryStream> Ours(New<TMemoryStream>());
  bool WeTakeIt = true;
  try {
    Archive->Decompress(Ours.get());
  } catch (const EAbGzipException&) {
    WeTakeIt = false;
  }
  if (WeTakeIt != ZlibTakesIt) __builtin_trap();
  if (WeTakeIt && (Ours->Size() != Int64(Reference.size()) ||
                   Reference.compare(0, Reference.size(), static_cast<const char*>(Ours->Memory()),
                                     Reference.size()) != 0))
    __builtin_trap();
  if (!Loaded) return 0;
  CheckGzipSaves(Data, Size, WeTakeIt ? std::optional<std::string>(Reference) : std::nullopt);
  if (Type == atGzippedTar) CheckTarSave(Data, Size);
  return 0;
}

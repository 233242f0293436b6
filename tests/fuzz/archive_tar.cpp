// The tar header reader and archive over arbitrary bytes, read from memory
// and through a stream whose seeks past its end fail and leave it where it
// was, as a file's do past what its file system holds (libFuzzer's time-out
// turns a walk that never ends into a failure). Loading fails only with
// EAbTarInvalid, where no entry's header reads; each listed entry is met by a walk over the stream that agrees with its item
// on its headers, its data size (PAX size records included), its damage
// (after a damaged header both look for the next one alike) and where the
// archive's end cuts it; an entry whose headers the end cuts is listed, not
// met; no entry but a cut one reaches past the end; every listed entry
// extracts or fails as an item, a damaged or cut one making nothing, and
// testing fails only with EAbTarInvalid.
//
// The listing is also held to a second reading of the header rules written
// here (below), which shares nothing with the walk: every entry's start,
// header count, data size, damage, cut and name, and whether the archive
// loads at all.
//
// The file-like archive is also extracted in one run below a fresh folder,
// as the installer does, its entries' data read through the run's forward
// buffer and hard links reading back to earlier entries (entries of deep or
// long names are left out, to keep each input cheap). An entry fails
// there whenever it fails as an item, and otherwise only where its name is
// unsafe or what stands on its way is no folder or at its own name is of
// another kind; afterwards the folder holds exactly what the entries that
// did not fail make, the latest of a name winning, each file with the bytes
// its entry gives as an item, and a hard link that extracts gives the bytes
// of the latest earlier entry of the name it links to.
//
// And the archive is saved into memory after an edit that makes the save
// rewrite headers: one entry renamed to a longer name (in its own header's
// layout: a USTAR prefix, a long-name header, or refused), another deleted.
// A tar that cannot be changed refuses the save and stays as it was; any
// other reads back, by the archive and by the second reading, as the entries
// it held, each extracting to the same bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "AbCharset.h"
#include "AbExcept.h"
#include "AbTarTyp.h"
#include "ArchiveRuns.h"
#include "Framework.h"
#include "../archive/AbPlainSource.h"
#include "../archive/AbSandbox.h"

const char* const fuzzrun::TargetName = "archive_tar";

namespace {

using namespace fuzzrun;

// Extracts one listed entry by its index, as item-by-item extraction does.
class TIndexedTar : public TAbTarArchive {
  NV_CLASS(TIndexedTar, TAbTarArchive)
 public:
  using inherited::Create;
  // The entry's bytes; nullopt where it fails.
  std::optional<std::string> ItemBytes(Integer I) {
    return ExtractedBytes([&](TStream* Out) { ExtractItemToStreamAt(I, Out); });
  }
};

// What the names of a hard link and of the entry it names are matched by:
// the place extraction gives them, or the name itself where it gives none.
std::string LinkKey(const String& Name) {
  const TPlace Place = PlaceOf(Name);
  return Place.Safe && !Place.Parts.empty() ? Place.Path() : "\x01" + UTF8Encode(Name);
}

// A second reading of the header rules, held to the listing: written from
// the rules, sharing nothing with the walk it checks. A block is a header
// when it has a name or the USTAR magic, its checksum (six wide) and size
// fields read, and the checksum is its sum; meta headers (L, K, x, g, X)
// and their data come before an entry's own header, held while they come
// to AB_TAR_MAX_META_SIZE and a block, passed over after that (an own PAX
// header's records still read for a size) and failing their entry. A block
// that is no header ends its entry's headers: the entry is damaged, has no
// data, and the next one starts at the next whole block that is a header
// (its meta data lost when the damaged block was a meta header); damage
// that is all zeros ends the archive, as zeros do where an entry starts.
// A GNU sparse header (the old GNU magic) is followed by its map's extension
// blocks while a flag byte says so, counted among the entry's headers. The
// end inside an entry's headers, extension or data cuts it, and nothing
// follows. An entry's own PAX size record gives its data size (leading
// zeros count for nothing); a PAX path that every record allows, or else
// the last long name (to its first NUL or its size), its name. Volume labels are
// walked, not listed; content where every entry is damaged is no tar.
namespace model {

constexpr size_t Blk = 512;

bool Zeros(const uint8_t* P, size_t N) {
  for (size_t I = 0; I < N; ++I)
    if (P[I]) return false;
  return true;
}

// A numeric field: spaces, octal digits, then NULs and spaces only; with a
// Width, at least one digit and the spaces and digits that wide at least.
bool Octal(const uint8_t* F, size_t N, size_t Width, uint64_t& Value) {
  size_t I = 0;
  Value = 0;
  while (I < N && F[I] == ' ') ++I;
  const size_t First = I;
  for (; I < N && F[I] >= '0' && F[I] <= '7'; ++I) Value = Value * 8 + uint64_t(F[I] - '0');
  if (Width > 0 && (I == First || I < Width)) return false;
  for (; I < N; ++I)
    if (F[I] != 0 && F[I] != ' ') return false;
  return true;
}

// The size field: octal, or base-256 when its top bit is set (not
// negative), held to 2^62.
bool SizeOf(const uint8_t* H, uint64_t& Value) {
  const uint8_t* F = H + 124;
  if (!(F[0] & 0x80)) return Octal(F, 12, 0, Value);
  if (F[0] & 0x40) return false;
  unsigned __int128 V = F[0] & 0x3F;
  for (int I = 1; I < 12; ++I) V = V << 8 | F[I];
  Value = uint64_t(std::min<unsigned __int128>(V, uint64_t(1) << 62));
  return true;
}

// It has a name or the USTAR magic, both fields read (the checksum written
// six wide), and the checksum is the block's sum with its own field counted
// as spaces, its bytes taken unsigned or signed.
bool IsHeader(const uint8_t* H) {
  uint64_t Stored, Size;
  if (H[0] == 0 && std::memcmp(H + 257, "ustar", 5) != 0) return false;
  if (!Octal(H + 148, 8, 6, Stored) || !SizeOf(H, Size)) return false;
  int64_t Unsigned = 0, Signed = 0;
  for (size_t I = 0; I < Blk; ++I) {
    const bool Field = I >= 148 && I < 156;
    Unsigned += Field ? ' ' : H[I];
    Signed += Field ? ' ' : int8_t(H[I]);
  }
  return int64_t(Stored) == Unsigned || int64_t(Stored) == Signed;
}

bool IsMeta(uint8_t Flag) { return Flag == 'L' || Flag == 'K' || Flag == 'x' || Flag == 'g' || Flag == 'X'; }

std::string Text(const uint8_t* F, size_t N) {
  size_t L = 0;
  while (L < N && F[L]) ++L;
  return std::string(reinterpret_cast<const char*>(F), L);
}

// Digits only, at most 18 of them past any leading zeros.
bool Decimal(const std::string& V) {
  const size_t Zeros = std::min(V.find_first_not_of('0'), V.size());
  return !V.empty() && V.size() - Zeros <= 18 && V.find_first_not_of("0123456789") == std::string::npos;
}

uint64_t DecimalValue(const std::string& V) {
  uint64_t Value = 0;
  for (const char C : V) Value = Value * 10 + uint64_t(C - '0');
  return Value;
}

// PAX records of the keywords the listing uses, the last of each winning;
// Broken once a header is not records from end to end, or a global one
// gives a size.
struct TPax {
  bool Broken = false;
  std::map<std::string, std::string> Values;

  // With SizeOnly, only a size record counts.
  void Add(const std::string& D, bool Global, bool SizeOnly = false) {
    std::map<std::string, std::string> Got;
    for (size_t Pos = 0; Pos < D.size();) {
      // "<length> <keyword>=<value>\n", the length counting it all.
      size_t Sp = Pos;
      while (Sp < D.size() && D[Sp] >= '0' && D[Sp] <= '9') ++Sp;
      if (Sp == Pos || Sp == D.size() || D[Sp] != ' ' || !Decimal(D.substr(Pos, Sp - Pos)))
        return void(Broken = true);
      const uint64_t Len = DecimalValue(D.substr(Pos, Sp - Pos));
      if (Len < Sp - Pos + 4 || Len > D.size() - Pos || D[Pos + Len - 1] != '\n') return void(Broken = true);
      const std::string Record = D.substr(Sp + 1, Pos + Len - Sp - 2);
      const size_t Eq = Record.find('=');
      if (Eq == 0 || Eq == std::string::npos) return void(Broken = true);
      const std::string Key = Record.substr(0, Eq);
      if (Key == "size" || (!SizeOnly && (Key == "path" || Key == "linkpath" || Key == "hdrcharset" ||
                                          Key == "GNU.sparse.name")))
        Got[Key] = Record.substr(Eq + 1);
      Pos += Len;
    }
    if (Global && Got.count("size")) return void(Broken = true);
    for (auto& [Key, Value] : Got) Values[Key] = Value;
  }
  const std::string* Find(const std::string& Key) const {
    const auto It = Values.find(Key);
    return It == Values.end() ? nullptr : &It->second;
  }
};

struct TEntry {
  uint64_t Start = 0;
  int Headers = 0;
  uint64_t DataSize = 0;
  bool Damaged = false, MetaLost = false, Cut = false, PaxInvalid = false;
  bool Unheld = false;  // a meta header of its own was too large to hold
  // The kind of the first meta header too large to hold, its own or, when
  // none, a global one before it.
  char UnheldFlag = 0;
  std::string Name;  // the raw bytes, of an entry whose header reads
};

enum class TOutcome { Listed, BadOp, Invalid };

struct TListing {
  TOutcome Outcome = TOutcome::Listed;
  std::vector<TEntry> Entries;
};

struct TMeta {
  const uint8_t* Header;
  const uint8_t* Data;
  uint64_t Size;
};

// What the entry's own header, after its meta headers, calls it; whether
// its PAX records (its own over the global ones) can all be used.
std::string NameOf(const uint8_t* H, const std::vector<TMeta>& Metas, const TPax& Own, const TPax& Global,
                   bool& PaxInvalid) {
  const auto Pick = [&](const char* Key) { return Own.Find(Key) ? Own.Find(Key) : Global.Find(Key); };
  const std::string Charset = Pick("hdrcharset") ? *Pick("hdrcharset") : "";
  const bool Binary = Charset == "BINARY";
  bool Valid = !Own.Broken && !Global.Broken && (Charset.empty() || Binary || Charset == "ISO-IR 10646 2000 UTF-8");
  if (Pick("size")) Valid = Valid && Decimal(*Pick("size"));
  for (const char* Key : {"path", "GNU.sparse.name", "linkpath"})
    if (const std::string* V = Pick(Key))
      Valid = Valid && !V->empty() && V->find('\0') == std::string::npos &&
              (Binary || AbDetectCharSet(RawByteString(*V)) != csANSI);
  PaxInvalid = !Valid;
  if (Valid && Pick("GNU.sparse.name")) return *Pick("GNU.sparse.name");
  if (Valid && Pick("path")) return *Pick("path");
  for (auto M = Metas.rbegin(); M != Metas.rend(); ++M)
    if (M->Header[156] == 'L') {
      // The last long name, to its first NUL or its size.
      std::string Name(reinterpret_cast<const char*>(M->Data), M->Size);
      return Name.substr(0, Name.find('\0'));
    }
  // A name prefix counts in USTAR headers: those of a USTAR magic, unless
  // the last meta header that tells the format says otherwise.
  bool Ustar = std::memcmp(H + 257, "ustar\0", 6) == 0;
  for (const TMeta& M : Metas) {
    const uint8_t F = M.Header[156];
    if ((F == 'x' || F == 'g') && std::memcmp(M.Header + 257, "ustar\0", 6) == 0) Ustar = true;
    if (F == 'L' || F == 'K') Ustar = false;
  }
  const std::string Prefix = Ustar ? Text(H + 345, 155) : "";
  return Prefix.empty() ? Text(H, 100) : Prefix + "/" + Text(H, 100);
}

TListing Read(const uint8_t* Data, size_t Size) {
  TListing L;
  TPax Global;
  size_t Pos = 0;
  bool Resync = false, LostMeta = false, Any = false, AnyHeader = false, GlobalUnheld = false;
  while (Size > 0) {
    TEntry E;
    E.MetaLost = Resync && LostMeta;
    if (Resync) {
      // After damage the next entry is the next whole block that reads as
      // a header; none is the end, not a cut.
      while (Pos + Blk <= Size && !IsHeader(Data + Pos)) Pos += Blk;
      if (Pos + Blk > Size) break;
      Resync = false;
    }
    E.Start = Pos;
    std::vector<TMeta> Metas;
    // The entry's own records as far as they give its size, held or not.
    TPax Sized;
    uint64_t Held = 0;  // meta blocks held, headers and data
    bool PassedGlobal = false;
    enum { Entry, Bad, End, Cut } How;
    while (true) {
      const size_t Left = Size - Pos;
      if (Left < Blk) {
        // Zeros short of a block end an archive where an entry would start;
        // after meta headers, even ones too large to hold, they cut it.
        if (E.Headers == 0 && Zeros(Data + Pos, Left)) {
          How = End;
        } else {
          E.Headers += Left > 0;
          How = Cut;
        }
        break;
      }
      const uint8_t* H = Data + Pos;
      ++E.Headers;
      Pos += Blk;
      if (!IsHeader(H)) {
        How = Bad;
        break;
      }
      if (!IsMeta(H[156])) {
        How = Entry;
        break;
      }
      uint64_t N;
      SizeOf(H, N);
      const uint64_t Blocks = (N + Blk - 1) / Blk;
      const std::string Records(reinterpret_cast<const char*>(Data + Pos), size_t(std::min<uint64_t>(N, Size - Pos)));
      if (Held + Blocks * Blk > uint64_t(AB_TAR_MAX_META_SIZE)) {
        // Too large to hold: passed over, its data read for a size at most,
        // and its entry fails; its own header ends an entry it cuts.
        if (Blocks * Blk > Size - Pos) {
          How = Cut;
          break;
        }
        if (H[156] == 'x') Sized.Add(Records, false, true);
        E.Unheld = true;
        if (!E.UnheldFlag) E.UnheldFlag = char(H[156]);
        PassedGlobal = PassedGlobal || H[156] == 'g';
        E.Headers += int(Blocks);
        Pos += Blocks * Blk;
        continue;
      }
      if (Blocks * Blk > Size - Pos) {
        E.Headers += int((Size - Pos + Blk - 1) / Blk);
        How = Cut;
        break;
      }
      if (H[156] == 'x') Sized.Add(Records, false);
      Metas.push_back({H, Data + Pos, N});
      Held += Blk + Blocks * Blk;
      E.Headers += int(Blocks);
      Pos += Blocks * Blk;
    }
    // The entry's own header, or the damaged block (not where it is cut).
    const uint8_t* H = Pos >= Blk ? Data + Pos - Blk : Data;
    if (How == End || (How == Bad && Zeros(H, Blk))) break;
    Any = true;
    // A global header not held leaves what every later entry is called unknown.
    GlobalUnheld = GlobalUnheld || PassedGlobal;
    if (!E.UnheldFlag && GlobalUnheld) E.UnheldFlag = 'g';
    TPax Own;
    if (How != Cut)
      for (const TMeta& M : Metas)
        if (M.Header[156] == 'x' || M.Header[156] == 'g')
          (M.Header[156] == 'g' ? Global : Own).Add(std::string(reinterpret_cast<const char*>(M.Data), M.Size),
                                                    M.Header[156] == 'g');
    bool Listed = true;
    if (How == Entry) {
      AnyHeader = true;
      const uint8_t Flag = H[156];
      // Volume labels are walked, not listed; entries of unknown kinds are files.
      Listed = Flag != 'V';
      uint64_t Size0;
      SizeOf(H, Size0);
      const std::string* PaxSize = Sized.Broken ? nullptr : Sized.Find("size");
      if (Flag >= '1' && Flag <= '6')
        E.DataSize = 0;  // links, devices, folders and fifos
      else if (PaxSize && Decimal(*PaxSize))
        E.DataSize = DecimalValue(*PaxSize);
      else
        E.DataSize = Size0;
      E.Name = NameOf(H, Metas, Own, Global, E.PaxInvalid);
      // A GNU sparse header's map goes on in extension blocks before the
      // data, each one's byte 504 (the header's 482) saying whether
      // another follows; the end among them cuts the entry.
      bool More = Flag == 'S' && std::memcmp(H + 257, "ustar  \0", 8) == 0 && H[482];
      for (; More && Size - Pos >= Blk; Pos += Blk, ++E.Headers) More = Data[Pos + 504] != 0;
      E.Cut = More || E.DataSize > Size - Pos;
      if (!E.Cut) Pos = size_t(std::min<uint64_t>(Size, Pos + (E.DataSize + Blk - 1) / Blk * Blk));
    } else {
      E.Damaged = true;
      E.Cut = How == Cut;
      Resync = How == Bad;
      LostMeta = Resync && IsMeta(H[156]);
    }
    if (Listed) L.Entries.push_back(E);
    if (E.Cut) break;
  }
  if (Any && !AnyHeader) return {TOutcome::Invalid, {}};
  return L;
}

}  // namespace model

// The listing against the second reading, entry by entry.
void HoldToModel(const TIndexedTar* Archive, const model::TListing& Model) {
  if (Archive->Count() != Integer(Model.Entries.size())) Fail("the listing and the model differ in length");
  for (Integer I = 0; I < Archive->Count(); ++I) {
    const TAbTarItem* Item = Archive->Items(I);
    const model::TEntry& E = Model.Entries[size_t(I)];
    const std::string What = " of entry #" + std::to_string(I) + " at " + std::to_string(E.Start);
    if (Item->StreamPosition() != Int64(E.Start)) Fail("the listing and the model differ in the start" + What);
    if (Item->HeaderCount() != E.Headers) Fail("the listing and the model differ in the header count" + What);
    if (Item->DataSize() != Int64(E.DataSize)) Fail("the listing and the model differ in the data size" + What);
    if (Item->HeaderDamaged() != E.Damaged || Item->MetaLost() != E.MetaLost || Item->Cut() != E.Cut)
      Fail("the listing and the model differ in the damage or the cut" + What);
    if (Item->UnheldMeta() != E.UnheldFlag) Fail("the listing and the model differ in a meta header not held" + What);
    // A damaged entry's name only says which one failed, and so does that
    // of one whose meta header was too large to hold; an entry without a
    // name is listed under a stand-in.
    if (!E.Damaged && !E.Unheld &&
        (Item->PaxInvalid() != E.PaxInvalid || Item->Nameless() != E.Name.empty() ||
         (!E.Name.empty() && Item->FileName() != AbRawBytesToString(E.Name))))
      Fail("the listing and the model differ in the name" + What);
  }
}

void Check(TStream* Source, size_t Size, const model::TListing& Model, bool Run) {
  VerifyTar(Source);
  if (Source->Position() != 0) __builtin_trap();
  TOwned<TIndexedTar> Archive(New<TIndexedTar>(Source, String()));
  model::TOutcome Outcome = model::TOutcome::Listed;
  try {
    Archive->Load();
  } catch (const EAbTarBadOp&) {
    Outcome = model::TOutcome::BadOp;
  } catch (const EAbTarInvalid&) {
    Outcome = model::TOutcome::Invalid;
  }
  if (Outcome != Model.Outcome) Fail("the listing and the model differ in whether the archive loads");
  if (Outcome != model::TOutcome::Listed) return;
  HoldToModel(Archive.get(), Model);
  // The walk meets the listed entries where they start, and takes each to
  // be as long as its item does.
  std::map<Int64, const TAbTarItem*> At;
  for (Integer I = 0; I < Archive->Count(); ++I) {
    const TAbTarItem* Item = Archive->Items(I);
    const Int64 End = Item->StreamPosition() + Int64(Item->HeaderCount()) * AB_TAR_RECORDSIZE + Item->DataSize();
    if (!Item->Cut() && End > Int64(Size)) __builtin_trap();
    if (!(Item->Cut() && Item->HeaderDamaged())) At[Item->StreamPosition()] = Item;
  }
  TOwned<TAbTarStreamHelper> Walk(New<TAbTarStreamHelper>(Source));
  size_t Met = 0;
  for (bool Found = Walk->FindFirstItem(); Found; Found = Walk->FindNextItem()) {
    const auto It = At.find(Source->Position());
    if (It == At.end()) continue;  // an entry of an unknown kind
    ++Met;
    const TAbTarItem* Item = It->second;
    if (Item->HeaderCount() != Walk->CurrItemPreHdrs() || Item->DataSize() != Walk->CurrItemSize() ||
        Item->HeaderDamaged() != Walk->CurrDamaged() || Item->MetaLost() != Walk->CurrMetaLost() ||
        Item->Cut() != Walk->CurrCut())
      __builtin_trap();
  }
  if (Met != At.size()) __builtin_trap();
  TOwned<TMemoryStream> Out(New<TMemoryStream>());
  for (Integer I = 0; I < Archive->Count(); ++I) {
    Out->SetSize(0);
    Archive->ExtractToStream(Archive->Items(I)->FileName(), Out.get());
    if (Out->Size() > Int64(Size)) __builtin_trap();
    // Another entry of the same name may have been the one extracted.
    if (Archive->Items(I)->Damaged() && Out->Size() > 0 && Archive->FindFile(Archive->Items(I)->FileName()) == I)
      __builtin_trap();
  }
  Archive->TagItems(u"*");
  try {
    Archive->TestTaggedItems();
  } catch (const EAbTarInvalid&) {
  }
  // Each entry's bytes as an item; a hard link that extracts has those of
  // the latest earlier entry of the name it links to.
  std::vector<std::optional<std::string>> Bytes;
  std::map<std::string, Integer> Latest;
  for (Integer I = 0; I < Archive->Count(); ++I) {
    const TAbTarItem* Item = Archive->Items(I);
    Bytes.push_back(Archive->ItemBytes(I));
    if (Item->LinkFlag() == AB_TAR_LF_LINK && !Item->IsDirectory() && Bytes.back()) {
      const auto It = Latest.find(LinkKey(Item->LinkName()));
      if (It == Latest.end() || !Bytes[size_t(It->second)] || Archive->Items(It->second)->IsDirectory() ||
          *Bytes[size_t(It->second)] != *Bytes.back())
        __builtin_trap();
    }
    // A stand-in for no name is nothing a link names.
    if (!Item->Nameless()) Latest[LinkKey(Item->FileName())] = I;
  }
  if (Run) CheckRun(Archive.get(), Bytes);
}

// An entry as listed, with the fields of its kind.
std::string DescribedEntry(TIndexedTar* Archive, Integer I) {
  const TAbTarItem* Item = Archive->Items(I);
  return std::string(1, Item->LinkFlag()) + "|" + UTF8Encode(Item->LinkName()) + "|" +
         std::to_string(Item->DataSize()) + "|" + Described(Archive, I);
}

// The archive edited (an entry renamed to a longer name, one deleted, as
// Pick says) and saved into memory: a tar that cannot be changed refuses
// the save and stays as it was; any other saves, and what it saved reads
// back, by the archive and by the second reading, as the entries the
// archive held after the save, each extracting to the same bytes, and the
// entries the edit did not touch as they were before it.
void CheckSave(const uint8_t* Data, size_t Size, const model::TListing& Model, size_t Pick) {
  if (Model.Outcome != model::TOutcome::Listed || Model.Entries.empty()) return;
  TOwned<TMemoryStream> Stream(New<TMemoryStream>());
  Stream->WriteBuffer(Data, Integer(Size));
  TOwned<TIndexedTar> Archive(New<TIndexedTar>(Stream.get(), String()));
  Archive->Load();
  const Integer Count = Archive->Count();
  if (Count == 0) return;
  std::map<const TAbTarItem*, std::optional<std::string>> Before;
  for (Integer I = 0; I < Count; ++I) Before[Archive->Items(I)] = Archive->ItemBytes(I);
  const bool ReadOnly = Archive->Items(0)->ItemReadOnly();
  const Integer Renamed = Integer(Pick % size_t(Count));
  const Integer Deleted = Integer(Pick / 7 % size_t(Count));
  TAbTarItem* RenamedItem = Archive->Items(Renamed);
  // A name given to an entry that had none lets it extract.
  const bool NamedNow = RenamedItem->Nameless();
  TAbTarItem* DeletedItem = Pick & 0x100 ? Archive->Items(Deleted) : nullptr;
  // A prefix keeps what the name ends in (a folder's '/'), and its length
  // crosses the name field's and the prefix field's.
  const size_t Lengths[] = {1, 60, 120, 250};
  const String NewName = String(Lengths[Pick >> 9 & 3], u'r') + u"/" + RenamedItem->FileName();
  try {
    Archive->Move(RenamedItem, NewName);
  } catch (const EAbTarBadFileName&) {
  } catch (const EAbTarBadLinkName&) {
  } catch (const EAbTarBadOp&) {
  }
  // By its place: another entry may share its name.
  if (DeletedItem && DeletedItem != RenamedItem)
    for (Integer I = 0; I < Count; ++I)
      if (Archive->Items(I) == DeletedItem) Archive->DeleteAt(I);
  if (ReadOnly) {
    // Where the edit changed anything (a name that fixes to another
    // entry's is refused as a duplicate), the save is refused.
    const bool Changed = Archive->IsDirty();
    try {
      Archive->Save();
      if (Changed) Fail("a tar that cannot be changed was saved");
    } catch (const EAbTarBadOp&) {
    }
    if (Stream->Size() != Int64(Size) || std::memcmp(Stream->Memory(), Data, Size) != 0)
      Fail("a refused save changed the archive");
    return;
  }
  Archive->Save();
  std::vector<std::string> Held;
  for (Integer I = 0; I < Archive->Count(); ++I) {
    Held.push_back(DescribedEntry(Archive.get(), I));
    // A hard link gives what its name finds, which the edit may change;
    // every other entry gives the bytes it gave before.
    const TAbTarItem* Item = Archive->Items(I);
    if (Item->LinkFlag() != AB_TAR_LF_LINK && !(Item == RenamedItem && NamedNow) &&
        Archive->ItemBytes(I) != Before[Item])
      Fail("entry #" + std::to_string(I) + " gives other bytes after the save");
  }
  const std::string Saved(static_cast<const char*>(Stream->Memory()), size_t(Stream->Size()));
  const model::TListing SavedModel = model::Read(reinterpret_cast<const uint8_t*>(Saved.data()), Saved.size());
  TOwned<TReadOnlyMemoryStream> Source(New<TReadOnlyMemoryStream>(Saved.data(), Int64(Saved.size())));
  TOwned<TIndexedTar> Reread(LoadedAgain<TIndexedTar>(Source.get(), "the saved tar"));
  if (SavedModel.Outcome != model::TOutcome::Listed) Fail("the second reading does not list the saved tar");
  HoldToModel(Reread.get(), SavedModel);
  if (Reread->Count() != Integer(Held.size())) Fail("the saved tar lists another number of entries");
  for (Integer I = 0; I < Reread->Count(); ++I)
    if (const std::string Back = DescribedEntry(Reread.get(), I); Back != Held[size_t(I)])
      Fail("saved entry #" + std::to_string(I) + " reads back as " + Back.substr(0, 200) + ", held as " +
           Held[size_t(I)].substr(0, 200));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const model::TListing Model = model::Read(Data, Size);
  TOwned<TReadOnlyMemoryStream> Memory(New<TReadOnlyMemoryStream>(Data, Int64(Size)));
  Check(Memory.get(), Size, Model, false);
  TOwned<abtest::TFileLikeSource> File(New<abtest::TFileLikeSource>(Data, Int64(Size)));
  Check(File.get(), Size, Model, true);
  size_t Pick = 0;
  for (size_t I = 0; I < Size; ++I) Pick += Data[I];
  CheckSave(Data, Size, Model, Pick);
  return 0;
}

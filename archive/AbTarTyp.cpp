#include "AbTarTyp.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "AbBytes.h"
#include "AbCharset.h"
#include "AbExcept.h"
#include "AbOs.h"
#include "AbVMStrm.h"

namespace {

constexpr Integer Block = AB_TAR_RECORDSIZE;

bool IsIn(AnsiChar Flag, const char* Set, size_t Count) { return std::memchr(Set, Flag, Count) != nullptr; }

// A text field's length: up to the first NUL or the end of the field.
Integer FieldLength(const AnsiChar* Field, Integer Length) {
  const void* Nul = std::memchr(Field, 0, size_t(Length));
  return Nul ? Integer(static_cast<const AnsiChar*>(Nul) - Field) : Length;
}

// A text field's bytes.
RawByteString FieldText(const AnsiChar* Field, Integer Length) {
  return RawByteString(Field, size_t(FieldLength(Field, Length)));
}

// Clears the field and stores Text, cut to the field (NUL-terminated when
// shorter).
void StoreText(AnsiChar* Field, Integer Length, const RawByteString& Text) {
  std::memset(Field, 0, size_t(Length));
  std::memcpy(Field, Text.data(), std::min(Text.size(), size_t(Length)));
}

RawByteString EncodeName(const String& Name) { return AbEncodeStoredName(Name); }

String DecodeName(const RawByteString& Raw) { return AbRawBytesToString(Raw); }

String ToDiskName(String Name) {
  AbUnfixName(Name);
  return Name;
}

// Bytes of the system's ANSI code page as text. Every entry has a magic and
// owner names, nearly always ASCII, which reads the same in every ANSI code
// page: those are widened without a converter.
String AnsiText(const AnsiChar* Text, Integer Length) {
  String Result(size_t(Length), u'\0');
  for (Integer I = 0; I < Length; ++I) {
    if (Byte(Text[I]) >= 0x80) return AbOsDecode(RawByteString(Text, size_t(Length)), 0);
    Result[size_t(I)] = Char(Byte(Text[I]));
  }
  return Result;
}

// A text field in the system's ANSI code page, up to its first NUL.
String AnsiField(const AnsiChar* Field, Integer Length) { return AnsiText(Field, FieldLength(Field, Length)); }

// The size field: octal, or base-256 (high bit of the first byte set) as
// writers store sizes of 8 GiB and more; data is never misread as headers.
Int64 SizeField(const AnsiChar* Field) {
  const Byte First = Byte(Field[0]);
  if (!(First & 0x80)) return OctalToInt(Field, 12);
  if (First & 0x40) return 0;  // negative: no size
  UInt64 Value = First & 0x3F;
  for (Integer I = 1; I < 12; ++I) {
    if (Value >> 55) return Int64(1) << 62;
    Value = Value << 8 | Byte(Field[I]);
  }
  return Int64(std::min<UInt64>(Value, UInt64(1) << 62));
}

// A numeric field as writers store it: leading spaces, octal digits, then
// only NULs and spaces to the field's end. Width: the leading spaces and
// digits take that many characters at least, one digit among them.
bool OctalFieldReads(const AnsiChar* Field, Integer Length, Integer Width) {
  Integer I = 0;
  while (I < Length && Field[I] == ' ') ++I;
  const Integer First = I;
  while (I < Length && Field[I] >= '0' && Field[I] <= '7') ++I;
  if (Width > 0 && (I == First || I < Width)) return false;
  for (; I < Length; ++I)
    if (Field[I] != '\0' && Field[I] != ' ') return false;
  return true;
}

// A size field that is a size: octal, or base-256 and not negative.
bool SizeFieldReads(const AnsiChar* Field) {
  const Byte First = Byte(Field[0]);
  if (First & 0x80) return !(First & 0x40);
  return OctalFieldReads(Field, 12, 0);
}

bool IsZeroBlock(const TAbTarHeaderRec& H) {
  const Byte* P = reinterpret_cast<const Byte*>(&H);
  return std::all_of(P, P + Block, [](Byte B) { return B == 0; });
}

// Reads an extended header's records "<length> <keyword>=<value>\n" (the
// length counting the whole record) as their bytes come, and calls
// Fn(Keyword, Value) for each whole one. Keywords and values are kept to
// Keep bytes: reading through a header too large to hold, only a short
// keyword's number (a size) is wanted, so a cut one never passes for it;
// Numbers drops a value's leading zeros as they come (one kept for zero),
// so that however many a writer puts, the number is kept whole.
template <class F>
class TPaxRecordScan {
 public:
  TPaxRecordScan(Int64 Size, size_t Keep, F Fn, bool Numbers = false)
      : FLeft(Size), FKeep(Keep), FNumbers(Numbers), FFn(std::move(Fn)) {}
  void Feed(const char* P, Int64 N) {
    for (Int64 I = 0; I < N && FRead; ++I, --FLeft) Next(P[I]);
  }
  // After the whole data: it was records from end to end.
  bool Read() const { return FRead && FAt == 0; }

 private:
  void Next(char C) {
    if (FAt == 0) FRecordLeft = FLeft;
    ++FAt;
    if (FPart == Length) {
      // Leading zeros count for nothing; no record is longer than 18
      // digits tell.
      if (C >= '0' && C <= '9') {
        if (FLength >= MaxLength / 10) FTooLong = true;
        FLength = FTooLong ? 0 : FLength * 10 + (C - '0');
        return;
      }
      // At least " k=\n" after the digits.
      const Int64 Digits = FAt - 1;
      FRead = Digits > 0 && C == ' ' && !FTooLong && FLength >= Digits + 4 && FLength <= FRecordLeft;
      FPart = Keyword;
      FKeyword.clear();
      return;
    }
    if (FAt == FLength) {
      // The newline, after a keyword and its '='.
      FRead = FPart == Value && C == '\n';
      if (FRead) FFn(FKeyword, FValue);
      FAt = FLength = 0;
      FTooLong = false;
      FPart = Length;
      return;
    }
    if (FPart == Keyword) {
      if (C != '=') {
        if (FKeyword.size() < FKeep) FKeyword += C;
        return;
      }
      FRead = !FKeyword.empty();
      FPart = Value;
      FValue.clear();
      return;
    }
    if (FNumbers && FValue == "0" && C >= '0' && C <= '9') FValue.clear();
    if (FValue.size() < FKeep) FValue += C;
  }
  static constexpr Int64 MaxLength = 1000000000000000000;  // the least of 19 digits
  enum { Length, Keyword, Value } FPart = Length;
  Int64 FLeft, FRecordLeft = 0, FAt = 0, FLength = 0;
  size_t FKeep;
  bool FNumbers;
  bool FRead = true, FTooLong = false;
  RawByteString FKeyword, FValue;
  F FFn;
};

// Calls Fn(Keyword, Value) for each record of an extended header's data;
// false when the data is not such records from end to end.
template <class F>
bool ForEachPaxRecord(const RawByteString& Data, F&& Fn) {
  TPaxRecordScan Scan(Int64(Data.size()), Data.size(), std::ref(Fn));
  Scan.Feed(Data.data(), Int64(Data.size()));
  return Scan.Read();
}

// A PAX number: decimal digits only, as many leading zeros as a writer
// puts, within what a size can be.
bool PaxNumber(const RawByteString& Value, Int64& Result) {
  if (Value.empty()) return false;
  const size_t First = std::min(Value.find_first_not_of('0'), Value.size());
  if (Value.size() - First > 18) return false;
  Result = 0;
  for (const char C : Value) {
    if (C < '0' || C > '9') return false;
    Result = Result * 10 + (C - '0');
  }
  return true;
}

// The size an entry's own records give it, when they give one that can be
// read. The walk over the stream and the entry's item both take their data
// sizes from here, so that they never fall out of step.
std::optional<Int64> PaxSize(const TAbTarPaxRecords& Own) {
  Int64 Size;
  if (Own.Broken || !Own.Size || !PaxNumber(*Own.Size, Size)) return std::nullopt;
  return Size;
}

// A name record's text: UTF-8, or with hdrcharset=BINARY raw bytes read as
// any stored name is; false when it is no name in that character set.
bool PaxName(const RawByteString& Value, bool Binary, String& Result) {
  if (Value.find('\0') != RawByteString::npos) return false;
  if (!Binary && AbDetectCharSet(Value) == csANSI) return false;
  Result = AbRawBytesToString(Value);
  return true;
}

bool HasMagic(const TAbTarHeaderRec& H, const char (&Magic)[8], size_t Count) {
  return std::memcmp(&H.Magic, Magic, Count) == 0;
}

// Octal digits of Value in a field of Width, padded as the format wants;
// refused rather than written past the field.
String OctalField(Int64 Value, Integer Width) {
  const String Text = PadString(IntToOctal(Value), Width);
  if (Integer(Text.size()) > Width) throw EAbTarBadOp();
  return Text;
}

void StoreOctal(AnsiChar* Field, Integer Width, Int64 Value) {
  const String Text = OctalField(Value, Width);
  std::memset(Field, 0, size_t(Width));
  for (size_t I = 0; I < Text.size(); ++I) Field[I] = AnsiChar(Text[I]);
}

void RecomputeChecksum(TAbTarHeaderRec& H) {
  std::memset(H.ChkSum, ' ', sizeof(H.ChkSum));
  StoreOctal(H.ChkSum, 8, CalcTarHeaderChkSum(H));
}

}  // namespace

// ---------------------------------------------------------------------------
// Module routines

void TAbTarPaxRecords::Add(const RawByteString& Data, bool Global) {
  TAbTarPaxRecords Got;
  const bool Read = ForEachPaxRecord(Data, [&](const RawByteString& Keyword, const RawByteString& Value) {
    if (Keyword == "path")
      Got.Path = Value;
    else if (Keyword == "linkpath")
      Got.LinkPath = Value;
    else if (Keyword == "size")
      Got.Size = Value;
    else if (Keyword == "hdrcharset")
      Got.Charset = Value;
    else if (Keyword == "GNU.sparse.name")
      Got.SparseName = Value;
  });
  Take(Got, Read, Global);
}

void TAbTarPaxRecords::Take(const TAbTarPaxRecords& Got, bool Read, bool Global) {
  // One size for every later entry would put the walk out of step with
  // what the writer meant; a header that cannot be read says nothing sure.
  if (!Read || (Global && Got.Size)) {
    Broken = true;
    return;
  }
  for (auto Field : {&TAbTarPaxRecords::Path, &TAbTarPaxRecords::LinkPath, &TAbTarPaxRecords::Size,
                     &TAbTarPaxRecords::Charset, &TAbTarPaxRecords::SparseName})
    if (Got.*Field) this->*Field = Got.*Field;
}

RawByteString AbEncodeStoredName(const String& Name) {
  // Substitutes would lose the name; UTF-8 keeps it.
  RawByteString Result;
  if (AbTryEncode(Name, 0, false, Result)) return Result;
  return UTF8Encode(Name);
}

bool AbTarIsSupportedFileHeader(AnsiChar Flag) { return IsIn(Flag, "\0" "0125", 5); }
bool AbTarIsUnsupportedFileHeader(AnsiChar Flag) { return IsIn(Flag, "3467DMSV", 8); }
bool AbTarIsSupportedMetaHeader(AnsiChar Flag) { return Flag == 'L' || Flag == 'K'; }
bool AbTarIsUnsupportedMetaHeader(AnsiChar Flag) { return IsIn(Flag, "xgX", 3); }
bool AbTarIsPaxMetaHeader(AnsiChar Flag) { return Flag == 'x' || Flag == 'g'; }
bool AbTarIsMetaHeader(AnsiChar Flag) { return AbTarIsSupportedMetaHeader(Flag) || AbTarIsUnsupportedMetaHeader(Flag); }
bool AbTarIgnoresSize(AnsiChar Flag) { return Flag >= '1' && Flag <= '6'; }

Int64 OctalToInt(const AnsiChar* Field, Integer Length) {
  Integer I = 0;
  while (I < Length && Field[I] == ' ') ++I;
  Int64 Result = 0;
  for (; I < Length && Field[I] >= '0' && Field[I] <= '7'; ++I) {
    if (Result >> 60) break;  // more digits than any field holds
    Result = Result * 8 + (Field[I] - '0');
  }
  return Result;
}

String IntToOctal(Int64 Value) {
  if (Value < 0) return String();
  if (Value == 0) return u"0";
  String Result;
  for (; Value > 0; Value /= 8) Result.insert(Result.begin(), Char(u'0' + Value % 8));
  return Result;
}

String PadString(const String& Text, Integer Width) {
  if (Integer(Text.size()) >= Width) return Text;
  String Result = Text + u" ";
  return String(size_t(Width) - Result.size(), u' ') + Result;
}

Integer CalcTarHeaderChkSum(const TAbTarHeaderRec& Header) {
  // Every header read is summed, twice: eight bytes at a time, as four
  // 16-bit sums (64 steps of at most 2 x 255 each cannot overflow them).
  const Byte* P = reinterpret_cast<const Byte*>(&Header);
  constexpr UInt64 Low = 0x00FF00FF00FF00FFull;
  UInt64 Lanes = 0;
  for (Integer I = 0; I < Block; I += 8) {
    UInt64 W;
    std::memcpy(&W, P + I, 8);
    Lanes += (W & Low) + (W >> 8 & Low);
  }
  return Integer((Lanes & 0xFFFF) + (Lanes >> 16 & 0xFFFF) + (Lanes >> 32 & 0xFFFF) + (Lanes >> 48));
}

Int64 RoundToTarBlock(Int64 Size) { return (Size + (Block - 1)) / Block * Block; }

bool AbTarHeaderPasses(const TAbTarHeaderRec& Header) {
  // Every writer writes the checksum six characters wide at least, and a
  // header names its entry or has the magic: a block of zeros with a few
  // bytes among them cannot pass on a sum of one or two digits.
  if (!OctalFieldReads(Header.ChkSum, 8, 6) || !SizeFieldReads(Header.Size)) return false;
  if (Header.Name[0] == '\0' && !HasMagic(Header, AB_TAR_MAGIC_USTAR, 5)) return false;
  // The sum as if the field held spaces.
  Integer Sum = CalcTarHeaderChkSum(Header) + Integer(sizeof(Header.ChkSum)) * ' ';
  for (const AnsiChar C : Header.ChkSum) Sum -= Byte(C);
  const Int64 Stored = OctalToInt(Header.ChkSum, 8);
  if (Sum == Stored) return true;
  // Some writers sum the bytes as signed: each byte from 128 up counts 256
  // less. Only a header that fails the usual sum pays for this.
  const Byte* P = reinterpret_cast<const Byte*>(&Header);
  const size_t Field = offsetof(TAbTarHeaderRec, ChkSum);
  Integer High = 0;
  for (size_t I = 0; I < size_t(Block); ++I)
    if (P[I] >= 0x80 && (I < Field || I >= Field + sizeof(Header.ChkSum))) ++High;
  return High > 0 && Sum - 256 * High == Stored;
}

bool AbIsEmptyTar(TStream* Strm) {
  const Int64 Size = Strm->Size();
  if (Size < 2 * Block || Size > AB_TAR_EMPTY_MAX || Size % Block != 0) return false;
  std::vector<Byte> Content(static_cast<size_t>(Size));
  Strm->SetPosition(0);
  if (Strm->Read(Content.data(), Integer(Size)) != Integer(Size)) return false;
  return std::all_of(Content.begin(), Content.end(), [](Byte B) { return B == 0; });
}

namespace {
// An entry with a good checksum at the stream's position, which is kept;
// with Empty, also an empty tar when the position is the stream's start.
bool HoldsTarAt(TStream* Strm, bool Empty) {
  const Int64 Saved = Strm->Position();
  bool Result = false;
  try {
    TOwned<TAbTarItem> Item(New<TAbTarItem>());
    Item->LoadTarHeaderFromStream(Strm);
    Result = Item->CheckSumGood() || (Empty && Saved == 0 && AbIsEmptyTar(Strm));
  } catch (const EReadError&) {
  } catch (...) {
    // Errors that pass still leave the stream where it was.
    Strm->SetPosition(Saved);
    throw;
  }
  Strm->SetPosition(Saved);
  return Result;
}
}  // namespace

TAbArchiveType VerifyTar(TStream* Strm) { return HoldsTarAt(Strm, true) ? atTar : atUnknown; }

namespace {
// The end of the first entry's own header in Head, past the meta headers and
// their data; beyond Head's end when more content is needed to know.
Int64 FirstFileHeaderEnd(TMemoryStream* Head) {
  const Byte* Data = static_cast<const Byte*>(Head->Memory());
  Int64 Pos = 0;
  while (Pos + Block <= Head->Size()) {
    const auto& H = *reinterpret_cast<const TAbTarHeaderRec*>(Data + Pos);
    // A damaged header ends the entry's headers: the tar check fails there.
    if (!AbTarIsMetaHeader(H.LinkFlag) || !AbTarHeaderPasses(H)) break;
    const Int64 Size = SizeField(H.Size);
    if (Size > AB_TAR_MAX_META_SIZE) break;  // refused by the tar check anyway
    Pos += Block + RoundToTarBlock(Size);
  }
  return Pos + Block;
}
}  // namespace

bool AbHoldsTar(Int64 FirstLimit, const std::function<void(TMemoryStream* Dest, Int64 Limit)>& Decompress) {
  Int64 Limit = FirstLimit;
  TOwned<TMemoryStream> Head(New<TMemoryStream>());
  Decompress(Head.get(), Limit);
  while (true) {
    const Int64 Need = FirstFileHeaderEnd(Head.get());
    // Content shorter than asked for has ended.
    if (Need <= Head->Size() || Head->Size() < Limit || Limit >= AB_TAR_HEAD_PROBE_LIMIT) break;
    Limit = std::min(AB_TAR_HEAD_PROBE_LIMIT, std::max(Need, Limit * 2));
    TOwned<TMemoryStream> More(New<TMemoryStream>());
    try {
      Decompress(More.get(), Limit);
    } catch (const Exception&) {
      // Damage past what the first look read: no tar can be read there
      // either, and the first look's answer stands.
      break;
    }
    Head = std::move(More);
  }
  Head->SetPosition(0);
  // Head may be the start of longer content: no empty tar is judged by it.
  if (HoldsTarAt(Head.get(), false)) return true;
  // An empty tar, nothing but its end blocks, is known only from its whole
  // content.
  const Byte* Data = static_cast<const Byte*>(Head->Memory());
  if (Head->Size() < Block || std::any_of(Data, Data + Block, [](Byte B) { return B != 0; })) return false;
  TOwned<TMemoryStream> Whole(New<TMemoryStream>());
  try {
    Decompress(Whole.get(), AB_TAR_EMPTY_MAX + 1);
  } catch (const Exception&) {
    return false;
  }
  return AbIsEmptyTar(Whole.get());
}

namespace {
// An extracted file, created empty, written in order and closed with the
// stream.
struct TAbTarOutFile : THandleStream {
  NV_CLASS(TAbTarOutFile, THandleStream)
  void Destroy() override {
    if (FHandle != InvalidFileHandle) FileClose(FHandle);
    FHandle = InvalidFileHandle;
    inherited::Destroy();
  }
  // A write that falls short names the system's reason (a full disk).
  Integer Write(const void* Buffer, Integer Count) override {
    if (Count <= 0) return 0;
    AbWriteExtractedFile(FHandle, FWritten, Buffer, Count);
    FWritten += Count;
    return Count;
  }
  Int64 Seek(Int64 Offset, TSeekOrigin Origin) override {
    if (Origin == soCurrent && Offset == 0) return FWritten;
    FWritten = inherited::Seek(Offset, Origin);
    return FWritten;
  }
  Int64 FWritten = 0;  // where the file stands
};

// A plain file entry, or one of a kind no writer here knows, which is taken
// for one: its data is its content.
bool IsFileEntry(const TAbTarItem* Item) {
  const AnsiChar Flag = Item->LinkFlag();
  const bool Known = AbTarIsSupportedFileHeader(Flag) || AbTarIsUnsupportedFileHeader(Flag) || AbTarIsMetaHeader(Flag);
  return !Item->IsDirectory() &&
         (Flag == AB_TAR_LF_OLDNORMAL || Flag == AB_TAR_LF_NORMAL || Flag == AB_TAR_LF_CONTIG || !Known);
}
}  // namespace

namespace {
#ifdef NV_SMALL_BUFFERS
// Blocks a listing or an extraction run reads at a time, and a search
// after damage.
constexpr Integer ListChunkBlocks = 3;
constexpr Integer ResyncChunkBlocks = 2;
#else
constexpr Integer ListChunkBlocks = 128;
constexpr Integer ResyncChunkBlocks = 128;
#endif

// Whole blocks straight from a stream.
struct TStreamBlocks {
  TStream* Stream;
  // The bytes got: fewer at the stream's end, the rest of the block zeroed.
  Integer Get(TAbTarHeaderRec& B) {
    char* P = reinterpret_cast<char*>(&B);
    Integer Got = 0;
    for (Integer N = 1; Got < Block && N > 0; Got += N) N = Stream->Read(P + Got, Block - Got);
    std::memset(P + Got, 0, size_t(Block - Got));
    return Got;
  }
  // Moves on by Count bytes; false, standing at the end, when they pass it.
  bool Skip(Int64 Count) {
    const Int64 Pos = Stream->Position(), Size = Stream->Size();
    const bool Whole = Count <= Size - Pos;
    Stream->SetPosition(Whole ? Pos + Count : std::max(Pos, Size));
    return Whole;
  }
};

}  // namespace

// Reads a tar stream forward from where it stands, through a buffer of its
// own: a listing makes one read per buffer, not a seek and a read per
// header, and so does an extraction run for its entries' data. A walk never
// moves it back, so no block is read twice by a walk.
class TAbTarReader {
 public:
  TAbTarReader(TStream* Stream, Integer ChunkBlocks)
      : FStream(Stream), FChunk(ChunkBlocks * Block), FPos(Stream->Position()), FSize(Stream->Size()) {
    FStreamPos = FBufPos = FPos;
  }
  TStream* Stream() const { return FStream; }
  Int64 Position() const { return FPos; }
  Int64 Size() const { return FSize; }
  // Writes Count bytes of the stream from Start to Out, through the buffer:
  // consecutive entries' data takes one read per buffer, not a seek and a
  // read each, and data no larger than the buffer one write. The stream is
  // sought again at the first refill, since others may have moved it
  // meanwhile. A short stream raises EReadError.
  void CopyTo(TStream* Out, Int64 Start, Int64 Count) {
    FPos = Start;
    FStreamPos = -1;
    while (Count > 0) {
      if (FPos < FBufPos || Available() < std::min<Int64>(Count, FChunk)) {
        Fill();
        if (Available() <= 0) throw EReadError(SReadError);
      }
      const Integer N = Integer(std::min(Available(), Count));
      Out->WriteBuffer(FBuf.data() + (FPos - FBufPos), N);
      FPos += N;
      Count -= N;
    }
  }
  Integer Get(TAbTarHeaderRec& B) {
    if (Available() < Block) Fill();
    const Integer N = Integer(std::clamp<Int64>(Available(), 0, Block));
    char* P = reinterpret_cast<char*>(&B);
    if (N > 0) std::memcpy(P, FBuf.data() + (FPos - FBufPos), size_t(N));
    std::memset(P + N, 0, size_t(Block - N));
    FPos += N;
    return N;
  }
  // Moves on by Count bytes; false, standing at the end, when they pass it.
  // Nothing past the end is ever sought, however large an entry claims to be.
  bool Skip(Int64 Count) {
    if (Count > FSize - FPos) {
      FPos = std::max(FPos, FSize);
      return false;
    }
    FPos += Count;
    return true;
  }
  // On to the next block that reads as a header, each block looked at once;
  // false at the end.
  bool SkipToHeader() {
    const Integer Saved = FChunk;
    FChunk = std::max(FChunk, ResyncChunkBlocks * Block);
    bool Found = false;
    TAbTarHeaderRec H;
    while (!Found && Get(H) == Block) Found = AbTarHeaderPasses(H);
    if (Found) FPos -= Block;  // still in the buffer
    FChunk = Saved;
    return Found;
  }

 private:
  Int64 Available() const { return FBufPos + FBufLen - FPos; }
  // What is left of the buffer moves to its front, and the stream reads on
  // after it; after a skip past the buffer the stream moves forward first.
  void Fill() {
    Int64 Keep = 0;
    if (FPos >= FBufPos && FPos < FBufPos + FBufLen) {
      Keep = FBufPos + FBufLen - FPos;
      std::memmove(FBuf.data(), FBuf.data() + (FPos - FBufPos), size_t(Keep));
    }
    FBufPos = FPos;
    FBufLen = Keep;
    const Int64 At = FPos + Keep;
    if (At != FStreamPos) FStream->SetPosition(At);
    const Integer Want = std::max(FChunk, Block);
    if (FBuf.size() < size_t(Keep + Want)) FBuf.resize(size_t(Keep + Want));
    Integer Got = 0;
    for (Integer N = 1; Got < Want && N > 0; Got += N) N = FStream->Read(FBuf.data() + Keep + Got, Want - Got);
    FBufLen += Got;
    FStreamPos = At + Got;
  }
  TStream* FStream;
  Integer FChunk;
  Int64 FPos, FSize, FStreamPos = 0;
  std::vector<char> FBuf;
  Int64 FBufPos = 0, FBufLen = 0;
};

namespace {
// How the header blocks of an entry ended.
enum class THeads {
  Entry,    // at the entry's own header
  Damaged,  // at a block that does not read as a header
  End,      // nothing was there: the stream's end
  Cut,      // the stream ends inside them (a part block is kept, zero-filled)
};

// No entry has more header blocks than its count can hold: a meta header
// that would give it more (half a terabyte) ends the walk as a cut does.
constexpr Int64 MaxHeaderBlocks = INT32_MAX / 2;

// A GNU sparse file's map goes on in extension blocks after its header while
// the header's flag byte, then each extension block's, says so; those blocks
// come before the data and are no headers (they have no checksum).
constexpr size_t ExtensionGoesOn = 504;

bool SparseMapGoesOn(const TAbTarHeaderRec& H) {
  return H.LinkFlag == AB_TAR_LF_SPARSE && HasMagic(H, AB_TAR_MAGIC_GNUOLD, 8) && H.gnuOld.IsExtended != '\0';
}

// Passes over the extension blocks of the sparse map of the entry whose own
// header H is, counting them; false when the stream ends among them.
template <class TSource>
bool SkipSparseExtension(TSource& Source, const TAbTarHeaderRec& H, TAbTarEntryHeaders& Out) {
  TAbTarHeaderRec X;
  for (bool More = SparseMapGoesOn(H); More;) {
    if (Out.Count() >= MaxHeaderBlocks || Source.Get(X) < Block) return false;
    ++Out.Extension;
    More = reinterpret_cast<const char*>(&X)[ExtensionGoesOn] != '\0';
  }
  return true;
}

// Reads a PAX header's Size bytes of records through, a block at a time,
// into Own as far as they give a size; false at the stream's end.
template <class TSource>
bool ScanPaxSize(TSource& Source, Int64 Size, TAbTarPaxRecords& Own) {
  TAbTarPaxRecords Got;
  // No number has more digits, its leading zeros dropped, than this keeps.
  TPaxRecordScan Scan(
      Size, 20,
      [&](const RawByteString& Keyword, const RawByteString& Value) {
        if (Keyword == "size") Got.Size = Value;
      },
      true);
  TAbTarHeaderRec B;
  for (Int64 Left = Size; Left > 0; Left -= Block) {
    if (Source.Get(B) < Block) return false;
    Scan.Feed(reinterpret_cast<const char*>(&B), std::min<Int64>(Left, Block));
  }
  Own.Take(Got, Scan.Read(), false);
  return true;
}

// Reads the header blocks of the entry at Source's position into Out: meta
// headers with their data, then the entry's own header. A meta header that
// would take the entry's meta blocks past AB_TAR_MAX_META_SIZE and one
// block is not held: it is passed over with its data (an entry's own PAX
// records read through for the size they give) and counted.
template <class TSource>
THeads ReadHeaderBlocks(TSource& Source, TAbTarEntryHeaders& Out) {
  std::vector<TAbTarHeaderRec>& Blocks = Out.Blocks;
  Blocks.clear();
  Out.Damaged = false;
  Out.Unheld = 0;
  Out.UnheldFlag = '\0';
  Out.UnheldGlobal = false;
  Out.PaxSize.reset();
  Out.Extension = 0;
  Out.ExtensionCut = false;
  TAbTarPaxRecords Own;
  Int64 Held = 0;  // the meta blocks held so far, headers and data
  TAbTarHeaderRec LastUnheld;  // the last meta header passed over
  while (true) {
    const Integer Got = Source.Get(Blocks.emplace_back());
    if (Got < Block) {
      // Zeros short of a block pad the end of an archive, but not after
      // meta headers: their entry is cut.
      const bool Nothing = Blocks.size() == 1 && Out.Unheld == 0 && IsZeroBlock(Blocks.back());
      if (Got == 0) {
        Blocks.pop_back();
        // Only meta headers passed over came before the end: the last of
        // them stands for the cut entry's blocks.
        if (Blocks.empty() && Out.Unheld > 0) {
          Blocks.push_back(LastUnheld);
          --Out.Unheld;
        }
      }
      Out.Damaged = !Nothing;
      return Nothing ? THeads::End : THeads::Cut;
    }
    const TAbTarHeaderRec& H = Blocks.back();
    if (!AbTarHeaderPasses(H)) {
      Out.Damaged = true;
      return THeads::Damaged;
    }
    const AnsiChar Flag = H.LinkFlag;
    if (!AbTarIsMetaHeader(Flag)) {
      Out.PaxSize = PaxSize(Own);
      // Blocks the end cuts after the entry's own header cut the entry, as
      // a cut in its data does.
      Out.ExtensionCut = !SkipSparseExtension(Source, H, Out);
      return THeads::Entry;
    }
    const Int64 Size = SizeField(H.Size);
    const Int64 Data = RoundToTarBlock(Size);
    if (Held + Data > AB_TAR_MAX_META_SIZE) {
      bool Whole = Out.Unheld + 1 + Data / Block <= MaxHeaderBlocks;
      if (Whole) Whole = Flag == AB_TAR_LF_XHDR ? ScanPaxSize(Source, Size, Own) : Source.Skip(Data);
      if (!Whole) {
        // The header stays, the cut entry's last block.
        Out.Damaged = true;
        return THeads::Cut;
      }
      LastUnheld = Blocks.back();
      Blocks.pop_back();
      Out.Unheld += 1 + Data / Block;
      if (!Out.UnheldFlag) Out.UnheldFlag = Flag;
      if (Flag == AB_TAR_LF_XGL) Out.UnheldGlobal = true;
      continue;
    }
    Held += Block + Data;
    const size_t First = Blocks.size();
    for (Int64 I = Data / Block; I > 0; --I) {
      const Integer Got = Source.Get(Blocks.emplace_back());
      if (Got < Block) {
        if (Got == 0) Blocks.pop_back();
        Out.Damaged = true;
        return THeads::Cut;
      }
    }
    if (Flag == AB_TAR_LF_XHDR)
      Own.Add(RawByteString(reinterpret_cast<const char*>(Blocks.data() + First), size_t(Size)), false);
  }
}

// An entry as the walk over a tar stream finds it.
struct TFoundEntry {
  TAbTarEntryHeaders Headers;
  Int64 Start = 0;  // where its first header block lies
  THeads How = THeads::End;
  // It follows a damaged block that was, by its flag, a meta header: what
  // it is called or how long it is may have been there.
  bool MetaLost = false;
};

// The walk's state between entries: the last one ended with a damaged block.
struct TWalkState {
  bool Damaged = false;
  bool DamagedMeta = false;
};

// One step of the walk the listing and the stream helper share, so that both
// meet the same entries; false at the archive's end (a zero block, or
// nothing more). After a damaged block nothing says where the next entry
// starts: a block that reads as a header does, and the stream's end there is
// no cut, the damage was.
bool NextEntry(TAbTarReader& Reader, TWalkState& State, TFoundEntry& Found) {
  Found.MetaLost = State.Damaged && State.DamagedMeta;
  if (State.Damaged) {
    State = {};
    if (!Reader.SkipToHeader()) return false;
  }
  Found.Start = Reader.Position();
  Found.How = ReadHeaderBlocks(Reader, Found.Headers);
  if (Found.How == THeads::End) return false;
  if (Found.How == THeads::Damaged) {
    const TAbTarHeaderRec& Last = Found.Headers.Blocks.back();
    if (IsZeroBlock(Last)) return false;
    State = {true, AbTarIsMetaHeader(Last.LinkFlag)};
  }
  return true;
}
}  // namespace

// ---------------------------------------------------------------------------
// TAbTarItem

void TAbTarItem::Create() {
  inherited::Create();
  FTarHeaderList.assign(1, TAbTarHeaderRec{});
  FTarHeaderTypeList.assign(1, FILE_HEADER);
  FTarItem.FileHeaderCount = 1;
  FTarItem.ArchiveFormat = UNKNOWN_FORMAT;
  SetFileName(String());
  SetExternalFileAttributes(AB_FPERMISSION_GENERIC);
  SetUserID(0);
  SetGroupID(0);
  SetUncompressedSize(0);
  SetLinkFlag(AB_TAR_LF_OLDNORMAL);
  SetMagic(String(8, u'\0'));
  SetUserName(String());
  SetGroupName(String());
  SetDevMajor(0);
  SetDevMinor(0);
  FTarItem.ItemType = SUPPORTED_ITEM;
  FTarItem.Dirty = true;
  FTarItem.ItemReadOnly = false;
}

void TAbTarItem::Create(TAbTarEntryHeaders&& Headers, TAbTarPaxRecords* Global) {
  inherited::Create();
  // The fields Create() gives that the headers may not set.
  FTarItem.Mode = Integer(AB_FPERMISSION_GENERIC);
  FTarItem.Dirty = true;
  LoadHeaderBlocks(std::move(Headers), Global);
}

void TAbTarItem::LoadTarHeaderFromStream(TStream* AStream, TAbTarPaxRecords* Global) {
  const Int64 Start = AStream->Position();
  TStreamBlocks Source{AStream};
  TAbTarEntryHeaders Headers;
  const THeads How = ReadHeaderBlocks(Source, Headers);
  if (How == THeads::End || How == THeads::Cut) throw EReadError(SReadError);
  // The end may have cut a sparse map's extension short of a block.
  AStream->SetPosition(Start);
  LoadHeaderBlocks(std::move(Headers), Global);
}

void TAbTarItem::LoadHeaderBlocks(TAbTarEntryHeaders&& Headers, TAbTarPaxRecords* Global) {
  FTarHeaderList = std::move(Headers.Blocks);
  const bool Damaged = Headers.Damaged;
  FTarHeaderTypeList.assign(FTarHeaderList.size(), MD_DATA_HEADER);
  FTarItem.ItemType = UNKNOWN_ITEM;
  FDataIsNotContent = false;
  FHeaderDamaged = false;
  FMetaLost = false;
  FCut = false;
  FNameless = false;
  // Headers not held cannot be written back.
  FUnheldMeta = Headers.UnheldFlag;
  if (FUnheldMeta) FTarItem.ItemReadOnly = true;
  bool PaxSparse = false;
  bool Skipped = false;  // a meta header whose content is not read ('X')
  TAbTarPaxRecords NoGlobal, Own;
  TAbTarPaxRecords& Globals = Global ? *Global : NoGlobal;
  const size_t Last = FTarHeaderList.size() - 1;
  for (size_t I = 0; I <= Last;) {
    const TAbTarHeaderRec& H = FTarHeaderList[I];
    const AnsiChar Flag = H.LinkFlag;
    if (I == Last && Damaged) {
      // Listed, so that its failure is seen, as the entry's last header.
      FHeaderDamaged = true;
      FTarItem.ItemType = UNSUPPORTED_ITEM;
      FTarHeaderTypeList[I] = FILE_HEADER;
      break;
    }
    if (AbTarIsMetaHeader(Flag) && I < Last) {
      // Headers this reader could not write back as they are.
      if (AbTarIsUnsupportedMetaHeader(Flag)) FTarItem.ItemReadOnly = true;
      if (Flag == AB_TAR_LF_EXHDR) Skipped = true;
      if (AbTarIsPaxMetaHeader(Flag) && HasMagic(H, AB_TAR_MAGIC_USTAR, 6)) FTarItem.ArchiveFormat = POSIX_FORMAT;
      if (AbTarIsSupportedMetaHeader(Flag)) FTarItem.ArchiveFormat = OLDGNU_FORMAT;
      FTarHeaderTypeList[I] = META_DATA_HEADER;
      const Int64 Size = SizeField(H.Size);
      // Its data blocks as they were read: fewer where the archive was cut,
      // and never the damaged block that ends the entry.
      const size_t Count =
          size_t(std::min<Int64>(RoundToTarBlock(Size) / Block, Int64(Last - I) - (Damaged ? 1 : 0)));
      if (AbTarIsPaxMetaHeader(Flag)) {
        RawByteString Records(reinterpret_cast<const char*>(&FTarHeaderList[I + 1]), Count * size_t(Block));
        // PAX-described sparse files carry a map in their data.
        if (Records.find("GNU.sparse.") != RawByteString::npos) PaxSparse = true;
        Records.resize(size_t(std::min<Int64>(Size, Int64(Records.size()))));
        if (Flag == AB_TAR_LF_XGL)
          Globals.Add(Records, true);
        else
          Own.Add(Records, false);
      }
      I += 1 + Count;
      continue;
    }
    if (AbTarIsSupportedFileHeader(Flag))
      FTarItem.ItemType = Skipped ? UNSUPPORTED_ITEM : SUPPORTED_ITEM;
    else if (AbTarIsUnsupportedFileHeader(Flag))
      FTarItem.ItemType = UNSUPPORTED_ITEM;
    else
      // Any other kind is a file, its data its content.
      FTarItem.ItemType = Skipped ? UNSUPPORTED_ITEM : UNKNOWN_ITEM;
    FTarHeaderTypeList[I] = FILE_HEADER;
    FDataIsNotContent = PaxSparse || Flag == AB_TAR_LF_SPARSE || Flag == AB_TAR_LF_MULTIVOL;
    break;
  }
  if (Headers.UnheldGlobal) Globals.Unheld = true;
  FExtensionBlocks = Integer(Headers.Extension);
  FTarItem.FileHeaderCount = Integer(FTarHeaderList.size() + size_t(Headers.Unheld)) + FExtensionBlocks;
  TPaxFields Pax;
  FPax = &Pax;
  struct TDone {
    TAbTarItem* Item;
    ~TDone() { Item->FPax = nullptr; }
  } Done{this};
  ApplyPax(Own, Globals);
  // Its size as the walk over the stream takes it, records not held
  // included.
  Pax.Size = Headers.PaxSize;
  if (Globals.Unheld && !FUnheldMeta) FUnheldMeta = AB_TAR_LF_XGL;
  ParseTarHeaders();
  FDiskFileName = ToDiskName(FTarItem.Name);
  FAction = aaNone;
  FTagged = false;
}

void TAbTarItem::ApplyPax(const TAbTarPaxRecords& Own, const TAbTarPaxRecords& Global) {
  TPaxFields& Pax = *FPax;
  // The entry's own records over the global ones.
  auto Value = [&](std::optional<RawByteString> TAbTarPaxRecords::*Field) -> const std::optional<RawByteString>& {
    return Own.*Field ? Own.*Field : Global.*Field;
  };
  const RawByteString Charset = Value(&TAbTarPaxRecords::Charset).value_or(RawByteString());
  const bool Binary = Charset == "BINARY";
  bool Valid = !Own.Broken && !Global.Broken && (Charset.empty() || Binary || Charset == "ISO-IR 10646 2000 UTF-8");
  Int64 Size;
  if (const auto& S = Value(&TAbTarPaxRecords::Size); Valid && S) Valid = PaxNumber(*S, Size);
  // An empty name takes the header block's away too (writers read it so):
  // the entry has no name to be extracted under.
  auto Name = [&](std::optional<RawByteString> TAbTarPaxRecords::*Field, std::optional<String>& Result) {
    String Text;
    if (const auto& V = Value(Field); Valid && V) {
      Valid = PaxName(*V, Binary, Text) && !Text.empty();
      Result = Text;
    }
  };
  Name(&TAbTarPaxRecords::Path, Pax.Path);
  Name(&TAbTarPaxRecords::SparseName, Pax.Path);
  Name(&TAbTarPaxRecords::LinkPath, Pax.LinkPath);
  FPaxInvalid = !Valid;
  // Never a name the records may not have meant.
  if (FPaxInvalid) {
    Pax.Path.reset();
    Pax.LinkPath.reset();
  }
}

void TAbTarItem::SaveTarHeaderToStream(TStream* AStream) {
  if (FTarItem.ItemReadOnly) return;
  for (size_t I = 0; I < FTarHeaderList.size(); ++I) {
    TAbTarHeaderRec& H = FTarHeaderList[I];
    const TAbTarHeaderType Type = FTarHeaderTypeList[I];
    // Every header of a changed entry, of any kind, so that it reads back.
    if (FTarItem.Dirty && (Type == FILE_HEADER || Type == META_DATA_HEADER)) RecomputeChecksum(H);
    AStream->WriteBuffer(&H, Block);
  }
  // A sparse map's extension blocks follow, written by the archive.
  FTarItem.FileHeaderCount = Integer(FTarHeaderList.size()) + FExtensionBlocks;
}

void TAbTarItem::AssignDescription(const TAbTarItem& Source) {
  inherited::AssignDescription(Source);
  FTarHeaderList = Source.FTarHeaderList;
  FTarHeaderTypeList = Source.FTarHeaderTypeList;
  FTarItem = Source.FTarItem;
  FDataIsNotContent = Source.FDataIsNotContent;
  FPaxInvalid = Source.FPaxInvalid;
  FHeaderDamaged = Source.FHeaderDamaged;
  FMetaLost = Source.FMetaLost;
  FCut = Source.FCut;
  FUnheldMeta = Source.FUnheldMeta;
  FNameless = Source.FNameless;
  FExtensionBlocks = Source.FExtensionBlocks;
}

void TAbTarItem::DetectHeaderFormat() {
  if (FTarItem.ArchiveFormat != UNKNOWN_FORMAT) return;
  const TAbTarHeaderRec& H = *PTarHeader();
  if (HasMagic(H, AB_TAR_MAGIC_USTAR, 6))
    FTarItem.ArchiveFormat = USTAR_FORMAT;
  else if (HasMagic(H, AB_TAR_MAGIC_GNUOLD, 8))
    FTarItem.ArchiveFormat = OLDGNU_FORMAT;
  else
    FTarItem.ArchiveFormat = V7_FORMAT;
}

void TAbTarItem::ParseTarHeaders() {
  DetectHeaderFormat();
  const TAbTarHeaderRec& H = *PTarHeader();
  FTarItem.Mode = Integer(OctalToInt(H.Mode, 8));
  FTarItem.uid = Integer(OctalToInt(H.uid, 8));
  FTarItem.gid = Integer(OctalToInt(H.gid, 8));
  // A damaged header's size is not known.
  FTarItem.Size = FHeaderDamaged ? 0 : FPax && FPax->Size ? *FPax->Size : SizeField(H.Size);
  FTarItem.ModTime = OctalToInt(H.ModTime, 12);
  // Every header block was checked as it was read.
  FTarItem.ChkSumPass = !FHeaderDamaged;
  FTarItem.LinkFlag = H.LinkFlag;
  FTarItem.LinkName = GetLinkNameFromHeaders();
  FTarItem.Magic = AnsiText(reinterpret_cast<const AnsiChar*>(&H.Magic), 8);
  FTarItem.Version = Integer(OctalToInt(H.Magic.Version, 2));
  FTarItem.UsrName = AnsiField(H.UsrName, 32);
  FTarItem.GrpName = AnsiField(H.GrpName, 32);
  FTarItem.DevMajor = Integer(OctalToInt(H.DevMajor, 8));
  FTarItem.DevMinor = Integer(OctalToInt(H.DevMinor, 8));
  FTarItem.Name = GetFileNameFromHeaders();
  // A damaged entry is named by what can be read of it, so that its
  // failure says where it was: its first block's own name at least.
  if (FHeaderDamaged && FTarItem.Name.empty()) FTarItem.Name = DecodeName(FieldText(FTarHeaderList[0].Name, AB_TAR_NAMESIZE));
  FNameless = FTarItem.Name.empty();
}

void TAbTarItem::SetNameless(Int64 Position) {
  // What its failure is reported under.
  FNameless = true;
  FTarItem.Name = u"<no name, at byte " + IntToStr(Position) + u">";
  FDiskFileName = String();
}

Integer TAbTarItem::FindMetaHeader(AnsiChar Flag) const {
  for (size_t I = FTarHeaderList.size(); I-- > 0;)
    if (FTarHeaderTypeList[I] == META_DATA_HEADER && FTarHeaderList[I].LinkFlag == Flag) return Integer(I);
  return -1;
}

RawByteString TAbTarItem::MetaText(Integer Index) const {
  // Up to the first NUL or the size, whichever comes first: writers count
  // a NUL after the text in the size, or not.
  const Int64 Size = SizeField(FTarHeaderList[size_t(Index)].Size);
  RawByteString Text;
  for (Int64 Taken = 0, I = Index + 1; Taken < Size && size_t(I) < FTarHeaderList.size(); ++I) {
    if (FTarHeaderTypeList[size_t(I)] != MD_DATA_HEADER) break;
    const Int64 Piece = std::min<Int64>(Block, Size - Taken);
    Text.append(reinterpret_cast<const char*>(&FTarHeaderList[size_t(I)]), size_t(Piece));
    Taken += Piece;
  }
  const size_t Nul = Text.find('\0');
  if (Nul != RawByteString::npos) Text.resize(Nul);
  return Text;
}

String TAbTarItem::GetFileNameFromHeaders() const {
  if (FPax && FPax->Path) return *FPax->Path;
  const Integer L = FindMetaHeader(AB_TAR_LF_LONGNAME);
  if (L >= 0) return DecodeName(MetaText(L));
  const TAbTarHeaderRec& H = *PTarHeader();
  const RawByteString Name = FieldText(H.Name, AB_TAR_NAMESIZE);
  // Entries with PAX headers are USTAR entries too, prefix included.
  if (FTarItem.ArchiveFormat == USTAR_FORMAT || FTarItem.ArchiveFormat == POSIX_FORMAT) {
    const RawByteString Prefix = FieldText(H.ustar.Prefix, AB_TAR_USTAR_PREFIX);
    if (!Prefix.empty()) return DecodeName(Prefix + "/" + Name);
  }
  return DecodeName(Name);
}

String TAbTarItem::GetLinkNameFromHeaders() const {
  if (FPax && FPax->LinkPath) return *FPax->LinkPath;
  const Integer K = FindMetaHeader(AB_TAR_LF_LONGLINK);
  if (K >= 0) return DecodeName(MetaText(K));
  return DecodeName(FieldText(PTarHeader()->LinkName, AB_TAR_NAMESIZE));
}

void TAbTarItem::RemoveMetaHeader(Integer Index) {
  size_t End = size_t(Index) + 1;
  while (End < FTarHeaderTypeList.size() && FTarHeaderTypeList[End] == MD_DATA_HEADER) ++End;
  FTarHeaderList.erase(FTarHeaderList.begin() + Index, FTarHeaderList.begin() + Integer(End));
  FTarHeaderTypeList.erase(FTarHeaderTypeList.begin() + Index, FTarHeaderTypeList.begin() + Integer(End));
}

namespace {
// The data blocks of a long name or link: the text and its NUL.
std::vector<TAbTarHeaderRec> TextBlocks(const RawByteString& Value) {
  std::vector<TAbTarHeaderRec> Blocks(size_t(RoundToTarBlock(Int64(Value.size()) + 1) / Block), TAbTarHeaderRec{});
  if (!Value.empty()) std::memcpy(Blocks.data(), Value.data(), Value.size());
  return Blocks;
}

void CopyFirst100(TAbTarHeaderRec& H, AnsiChar Flag, const RawByteString& Value) {
  AnsiChar* Field = Flag == AB_TAR_LF_LONGNAME ? H.Name : H.LinkName;
  StoreText(Field, AB_TAR_NAMESIZE, Value.substr(0, size_t(AB_TAR_NAMESIZE)));
}
}  // namespace

void TAbTarItem::DoGNUNewLongNameLink(AnsiChar LinkFlag, Integer Index, const RawByteString& Value) {
  TAbTarHeaderRec M{};
  StoreText(M.Name, AB_TAR_NAMESIZE, "././@LongLink");
  for (AnsiChar* F : {M.Mode, M.uid, M.gid}) StoreText(F, 8, "0000000");
  StoreOctal(M.Size, 12, Int64(Value.size()) + 1);
  StoreText(M.ModTime, 12, "00000000000");
  M.LinkFlag = LinkFlag;
  std::memcpy(&M.Magic, AB_TAR_MAGIC_GNUOLD, 8);
  StoreText(M.UsrName, 32, "root");
  StoreText(M.GrpName, 32, "root");
  const std::vector<TAbTarHeaderRec> Data = TextBlocks(Value);
  FTarHeaderList.insert(FTarHeaderList.begin() + Index, M);
  FTarHeaderTypeList.insert(FTarHeaderTypeList.begin() + Index, META_DATA_HEADER);
  FTarHeaderList.insert(FTarHeaderList.begin() + Index + 1, Data.begin(), Data.end());
  FTarHeaderTypeList.insert(FTarHeaderTypeList.begin() + Index + 1, Data.size(), MD_DATA_HEADER);
  CopyFirst100(*PTarHeader(), LinkFlag, Value);
}

void TAbTarItem::DoGNUExistingLongNameLink(AnsiChar LinkFlag, Integer Index, const RawByteString& Value) {
  StoreOctal(FTarHeaderList[size_t(Index)].Size, 12, Int64(Value.size()) + 1);
  size_t End = size_t(Index) + 1;
  while (End < FTarHeaderTypeList.size() && FTarHeaderTypeList[End] == MD_DATA_HEADER) ++End;
  FTarHeaderList.erase(FTarHeaderList.begin() + Index + 1, FTarHeaderList.begin() + Integer(End));
  FTarHeaderTypeList.erase(FTarHeaderTypeList.begin() + Index + 1, FTarHeaderTypeList.begin() + Integer(End));
  const std::vector<TAbTarHeaderRec> Data = TextBlocks(Value);
  FTarHeaderList.insert(FTarHeaderList.begin() + Index + 1, Data.begin(), Data.end());
  FTarHeaderTypeList.insert(FTarHeaderTypeList.begin() + Index + 1, Data.size(), MD_DATA_HEADER);
  CopyFirst100(*PTarHeader(), LinkFlag, Value);
}

void TAbTarItem::SetLongText(AnsiChar Flag, const String& Value) {
  const bool IsName = Flag == AB_TAR_LF_LONGNAME;
  const RawByteString Raw = EncodeName(Value);
  const TAbTarHeaderFormat Format = FTarItem.ArchiveFormat;
  // The last header of the kind names the entry: the others go, so that
  // the text written is the one read back.
  Integer Existing = FindMetaHeader(Flag);
  for (Integer I = 0; I < Existing;)
    if (FTarHeaderTypeList[size_t(I)] == META_DATA_HEADER && FTarHeaderList[size_t(I)].LinkFlag == Flag) {
      RemoveMetaHeader(I);
      Existing = FindMetaHeader(Flag);
    } else {
      ++I;
    }
  if (Integer(Raw.size()) <= AB_TAR_NAMESIZE) {
    const bool PrefixRead = ReadsPrefix();
    // A header of the kind would name it still, whatever the format.
    if (Existing >= 0) RemoveMetaHeader(Existing);
    AnsiChar* Field = IsName ? PTarHeader()->Name : PTarHeader()->LinkName;
    StoreText(Field, AB_TAR_NAMESIZE, Raw);
    // A prefix read from now on adds nothing to the name; where the header
    // has another layout, those bytes are its own fields (a sparse map).
    if (ReadsPrefix() && (IsName || !PrefixRead)) std::memset(PTarHeader()->ustar.Prefix, 0, AB_TAR_USTAR_PREFIX);
    return;
  }
  if (Existing >= 0) {
    DoGNUExistingLongNameLink(Flag, Existing, Raw);
    return;
  }
  switch (Format) {
    case V7_FORMAT:
      if (IsName) throw EAbTarBadFileName();
      throw EAbTarBadLinkName();
    case OLDGNU_FORMAT:
      DoGNUNewLongNameLink(Flag, Integer(FTarHeaderList.size()) - 1, Raw);
      return;
    case USTAR_FORMAT: {
      if (!IsName) throw EAbTarBadLinkName();
      // Only a header a reading takes the prefix of holds a name in two parts.
      if (!ReadsPrefix() || Raw.size() > size_t(AB_TAR_USTAR_PREFIX + 1 + AB_TAR_NAMESIZE))
        throw EAbTarBadFileName();
      // The rightmost slash whose parts fit the prefix and the name field.
      for (size_t Slash = Raw.rfind('/'); Slash != RawByteString::npos && Slash > 0;
           Slash = Raw.rfind('/', Slash - 1)) {
        const size_t Right = Raw.size() - Slash - 1;
        if (Right > size_t(AB_TAR_NAMESIZE)) break;
        if (Slash <= size_t(AB_TAR_USTAR_PREFIX) && Right > 0) {
          StoreText(PTarHeader()->ustar.Prefix, AB_TAR_USTAR_PREFIX, Raw.substr(0, Slash));
          StoreText(PTarHeader()->Name, AB_TAR_NAMESIZE, Raw.substr(Slash + 1));
          return;
        }
      }
      throw EAbTarBadFileName();
    }
    default:
      throw EAbTarBadOp();
  }
}

bool TAbTarItem::ReadsPrefix() const {
  return FindMetaHeader(AB_TAR_LF_LONGNAME) < 0 && FindMetaHeader(AB_TAR_LF_LONGLINK) < 0 &&
         HasMagic(*PTarHeader(), AB_TAR_MAGIC_USTAR, 6);
}

void TAbTarItem::SetFileName(const String& Value) {
  if (FTarItem.ItemReadOnly) return;
  SetLongText(AB_TAR_LF_LONGNAME, Value);
  FNameless = Value.empty();
  FTarItem.Name = Value;
  FFileName = Value;
  FDiskFileName = ToDiskName(Value);
  FTarItem.Dirty = true;
}

void TAbTarItem::SetLinkName(const String& Value) {
  if (FTarItem.ItemReadOnly) return;
  SetLongText(AB_TAR_LF_LONGLINK, Value);
  FTarItem.LinkName = Value;
  FTarItem.Dirty = true;
}

void TAbTarItem::WriteOctal(AnsiChar* Field, Integer Width, Int64 Value) {
  StoreOctal(Field, Width, Value);
  FTarItem.Dirty = true;
}

void TAbTarItem::SetExternalFileAttributes(Cardinal Value) {
  if (FTarItem.ItemReadOnly) return;
  const String Text = OctalField(Int64(Value), 8);
  FTarItem.Mode = Integer(Value);
  for (size_t I = 0; I < FTarHeaderList.size(); ++I)
    if (FTarHeaderTypeList[I] == FILE_HEADER || FTarHeaderTypeList[I] == META_DATA_HEADER)
      StoreOctal(FTarHeaderList[I].Mode, 8, Int64(Value));
  FTarItem.Dirty = true;
}

void TAbTarItem::SetUncompressedSize(Int64 Value) {
  if (FTarItem.ItemReadOnly) return;
  WriteOctal(PTarHeader()->Size, 12, Value);
  FTarItem.Size = Value;
}

void TAbTarItem::SetCompressedSize(Int64 Value) { SetUncompressedSize(Value); }

void TAbTarItem::SetUserID(Integer Value) {
  if (FTarItem.ItemReadOnly) return;
  WriteOctal(PTarHeader()->uid, 8, Value);
  FTarItem.uid = Value;
}

void TAbTarItem::SetGroupID(Integer Value) {
  if (FTarItem.ItemReadOnly) return;
  WriteOctal(PTarHeader()->gid, 8, Value);
  FTarItem.gid = Value;
}

void TAbTarItem::SetDevMajor(Integer Value) {
  if (FTarItem.ItemReadOnly) return;
  WriteOctal(PTarHeader()->DevMajor, 8, Value);
  FTarItem.DevMajor = Value;
}

void TAbTarItem::SetDevMinor(Integer Value) {
  if (FTarItem.ItemReadOnly) return;
  WriteOctal(PTarHeader()->DevMinor, 8, Value);
  FTarItem.DevMinor = Value;
}

void TAbTarItem::SetModTime(Int64 Value) {
  if (FTarItem.ItemReadOnly) return;
  WriteOctal(PTarHeader()->ModTime, 12, Value);
  // A time before 1970 is written as spaces and so reads back as 0.
  FTarItem.ModTime = std::max<Int64>(Value, 0);
}

void TAbTarItem::SetLinkFlag(AnsiChar Value) {
  if (FTarItem.ItemReadOnly) return;
  PTarHeader()->LinkFlag = Value;
  FTarItem.LinkFlag = Value;
  FTarItem.Dirty = true;
}

void TAbTarItem::SetUserName(const String& Value) {
  if (FTarItem.ItemReadOnly) return;
  RawByteString Raw;
  AbTryEncode(Value, 0, true, Raw);
  StoreText(PTarHeader()->UsrName, AB_TAR_USERNAMESIZE, Raw);
  FTarItem.UsrName = Value;
  FTarItem.Dirty = true;
}

void TAbTarItem::SetGroupName(const String& Value) {
  if (FTarItem.ItemReadOnly) return;
  RawByteString Raw;
  AbTryEncode(Value, 0, true, Raw);
  StoreText(PTarHeader()->GrpName, AB_TAR_USERNAMESIZE, Raw);
  FTarItem.GrpName = Value;
  FTarItem.Dirty = true;
}

void TAbTarItem::SetMagic(const String& Value) {
  if (FTarItem.ItemReadOnly) return;
  RawByteString Raw;
  AbTryEncode(Value, 0, true, Raw);
  Raw.resize(8, '\0');
  std::memcpy(&PTarHeader()->Magic, Raw.data(), 8);
  FTarItem.Magic = Value.substr(0, 8);
  FTarItem.Dirty = true;
}

Int64 TAbTarItem::DataSize() const {
  return FHeaderDamaged || AbTarIgnoresSize(FTarItem.LinkFlag) ? 0 : FTarItem.Size;
}

bool TAbTarItem::GetIsDirectory() const {
  if (FHeaderDamaged) return false;
  switch (FTarItem.LinkFlag) {
    case AB_TAR_LF_DIR:
    case AB_TAR_LF_DUMPDIR:
      return true;
    case AB_TAR_LF_OLDNORMAL:
    case AB_TAR_LF_NORMAL:
      return !FTarItem.Name.empty() && FTarItem.Name.back() == u'/';
    default:
      return false;
  }
}

TDateTime TAbTarItem::GetLastModTimeAsDateTime() const { return AbUnixTimeToLocalDateTime(FTarItem.ModTime); }

void TAbTarItem::SetLastModTimeAsDateTime(TDateTime Value) { SetModTime(AbLocalDateTimeToUnixTime(Value)); }

Word TAbTarItem::GetLastModFileDate() const {
  return Word(AbDateTimeToDosFileDate(GetLastModTimeAsDateTime()) >> 16);
}

Word TAbTarItem::GetLastModFileTime() const { return Word(AbDateTimeToDosFileDate(GetLastModTimeAsDateTime())); }

void TAbTarItem::SetLastModFileDate(Word Value) {
  const TDateTime Old = GetLastModTimeAsDateTime();
  const TDateTime Date = AbDosFileDateToDateTime(Value, 0);
  SetLastModTimeAsDateTime(std::floor(Date) + (Old - std::floor(Old)));
}

void TAbTarItem::SetLastModFileTime(Word Value) {
  const TDateTime Old = GetLastModTimeAsDateTime();
  // The time of day of a DOS stamp on any valid date.
  const TDateTime Time = AbDosFileDateToDateTime(0x21, Value);
  SetLastModTimeAsDateTime(std::floor(Old) + (Time - std::floor(Time)));
}

Integer TAbTarItem::GetNativeFileAttributes() const {
  Cardinal Mode = Cardinal(FTarItem.Mode);
  if (GetIsDirectory()) Mode |= AB_FMODE_DIR;
  return Integer(AbUnix2DosFileAttributes(Mode));
}

// ---------------------------------------------------------------------------
// TAbTarStreamHelper

bool TAbTarStreamHelper::FindItem() {
  FCurrItemSize = 0;
  FCurrItemPreHdrs = 0;
  FCut = FCurrCut = false;
  // Block by block, as the headers go; a search after damage reads ahead.
  TAbTarReader Reader(FStream, 1);
  TWalkState State{FCurrDamaged, FDamagedMeta};
  TFoundEntry Found;
  const bool Any = NextEntry(Reader, State, Found);
  FCurrDamaged = State.Damaged;
  FDamagedMeta = State.DamagedMeta;
  FCurrMetaLost = Any && Found.MetaLost;
  if (!Any || Found.How == THeads::Cut) {
    // Part of a header, or meta headers without the entry they lead: the
    // stream was cut. (Nothing at all is the end.)
    FCut = Any;
    FCurrMetaLost = false;
    return false;
  }
  FTarHeader = Found.Headers.Blocks.back();
  FCurrItemPreHdrs = Found.Headers.Count();
  // Its own PAX records may give its size. Entries of unknown kinds are
  // taken as files: their data follows.
  if (!FCurrDamaged)
    FCurrItemSize =
        AbTarIgnoresSize(FTarHeader.LinkFlag) ? 0 : Found.Headers.PaxSize.value_or(SizeField(FTarHeader.Size));
  FCurrCut = FCut = Found.Headers.ExtensionCut || FCurrItemSize > Reader.Size() - Reader.Position();
  FStream->SetPosition(Found.Start);
  return true;
}

bool TAbTarStreamHelper::FindFirstItem() {
  FStream->SetPosition(0);
  FCurrDamaged = FDamagedMeta = false;
  return FindItem();
}

bool TAbTarStreamHelper::FindNextItem() {
  // Nothing follows an entry whose data runs past the end.
  if (FCurrCut) return false;
  const Int64 Next = FStream->Position() + Int64(FCurrItemPreHdrs) * Block + RoundToTarBlock(FCurrItemSize);
  FStream->SetPosition(std::min(Next, FStream->Size()));
  return FindItem();
}

Integer TAbTarStreamHelper::GetItemCount() {
  Integer Count = 0;
  for (bool Found = FindFirstItem(); Found; Found = FindNextItem()) ++Count;
  return Count;
}

bool TAbTarStreamHelper::SeekItem(Integer Index) {
  bool Found = FindFirstItem();
  for (Integer I = 1; Found && I < Index; ++I) Found = FindNextItem();
  return Found;
}

void TAbTarStreamHelper::ExtractItemData(TStream* AStream) {
  if (FCurrItemSize <= 0) return;
  AStream->CopyFrom(FStream, FCurrItemSize);
  FStream->Seek(-(FCurrItemSize + Int64(FCurrItemPreHdrs) * Block), soCurrent);
}

void TAbTarStreamHelper::WriteArchiveItemSize(TStream* AStream, Int64 Size) {
  if (Size <= 0) return;
  FStream->CopyFrom(AStream, Size);
  static const Byte Zeros[Block] = {};
  if (const Int64 Pad = RoundToTarBlock(Size) - Size) FStream->WriteBuffer(Zeros, Integer(Pad));
}

void TAbTarStreamHelper::WriteArchiveItem(TStream* AStream) { WriteArchiveItemSize(AStream, AStream->Size()); }

void TAbTarStreamHelper::WriteArchiveTail() {
  static const Byte Zeros[2 * Block] = {};
  FStream->WriteBuffer(Zeros, 2 * Block);
}

// ---------------------------------------------------------------------------
// TAbTarArchive

void TAbTarArchive::CreateFromStream(TStream* aStream, const String& aArchiveName) {
  inherited::CreateFromStream(aStream, aArchiveName);
  FArchFormat = V7_FORMAT;
  FArchReadOnly = false;
}

void TAbTarArchive::Destroy() {
  DropDataReader();
  inherited::Destroy();
}

void TAbTarArchive::DropDataReader() {
  delete FDataReader;
  FDataReader = nullptr;
}

void TAbTarArchive::BeginExtractRun(const std::function<bool(TAbArchiveItem*)>&) { FRunReads = true; }

void TAbTarArchive::EndExtractRun() {
  FRunReads = false;
  DropDataReader();
}

String TAbTarArchive::FixName(const String& Value) {
  FStoreOptions.Include(soStripDrive);
  String Result = inherited::FixName(ToDiskName(Value));
  AbFixName(Result);
  return Result;
}

TAbArchiveItem* TAbTarArchive::CreateItem(const String& FileSpec) {
  if (FArchReadOnly) throw EAbTarBadOp();
  TOwned<TAbTarItem> Item(New<TAbTarItem>());
  const String Name = FixName(FileSpec);
  switch (FArchFormat) {
    case OLDGNU_FORMAT:
    case GNU_FORMAT:
      Item->SetArchiveFormat(FArchFormat);
      Item->SetLinkFlag(AB_TAR_LF_NORMAL);
      Item->SetMagic(TAbBytes::AsString(AB_TAR_MAGIC_GNUOLD, 8));
      break;
    case USTAR_FORMAT:
      Item->SetArchiveFormat(FArchFormat);
      Item->SetLinkFlag(AB_TAR_LF_NORMAL);
      Item->SetMagic(TAbBytes::AsString(AB_TAR_MAGIC_USTAR, 8));
      break;
    case V7_FORMAT:
      // A name too long for V7 moves the whole archive to old GNU.
      if (EncodeName(Name).size() > size_t(AB_TAR_NAMESIZE)) {
        FArchFormat = OLDGNU_FORMAT;
        for (Integer I = 0; I < Count(); ++I) Items(I)->SetArchiveFormat(OLDGNU_FORMAT);
        Item->SetArchiveFormat(OLDGNU_FORMAT);
      }
      break;
    default:
      break;
  }
  Item->SetCRC32(0);
  Item->SetFileName(Name);
  Item->SetDiskFileName(ExpandFileName(FileSpec));
  Item->SetAction(aaNone);
  return Item.release();
}

void TAbTarArchive::LoadArchive() {
  DropDataReader();
  FItemList->Clear();
  FUnlisted.clear();
  FByNameList = nullptr;
  FArchReadOnly = false;
  FArchFormat = V7_FORMAT;
  const Int64 Size = FStream->Size();
  TAbTarPaxRecords Global;  // the records of the global headers so far
  bool Any = false, AnyHeader = false;
  size_t Placed = 0;  // the labels that know the entry after them
  try {
    FStream->SetPosition(0);
    TAbTarReader Reader(FStream, ListChunkBlocks);
    TWalkState State;
    TFoundEntry Found;
    while (Size > 0 && NextEntry(Reader, State, Found)) {
      if (!Any) FArchFormat = UNKNOWN_FORMAT;
      Any = true;
      const bool CutInHeaders = Found.How == THeads::Cut || Found.Headers.ExtensionCut;
      TOwned<TAbTarItem> Item(New<TAbTarItem>(std::move(Found.Headers), &Global));
      Item->SetStreamPosition(Found.Start);
      if (Item->Nameless()) Item->SetNameless(Found.Start);
      if (Found.MetaLost) Item->SetMetaLost();
      // An entry whose headers or data the archive's end cuts is not all
      // there: it fails, and nothing after it is read.
      const Int64 Data = Item->DataSize();
      if (CutInHeaders || !Reader.Skip(Data)) Item->SetCut();
      Reader.Skip(RoundToTarBlock(Data) - Data);
      if (!Item->HeaderDamaged()) AnyHeader = true;
      // What a damaged archive held between its good headers is not known:
      // it is not written again.
      if (Item->ItemReadOnly() || Item->Damaged()) FArchReadOnly = true;
      const bool Last = Item->Cut();
      if (Item->IsVolumeLabel()) {
        // A label is understood, and makes nothing. Not listed, but kept:
        // a save writes it back where it was.
        FUnlisted.push_back({Found.Start, Int64(Item->HeaderCount()) * Block + RoundToTarBlock(Data), nullptr});
      } else {
        Item->SetAction(aaNone);
        Item->SetDirty(false);
        FArchFormat = std::max(FArchFormat, Item->ArchiveFormat());
        for (; Placed < FUnlisted.size(); ++Placed) FUnlisted[Placed].Before = Item.get();
        FItemList->Add(Item.release());
      }
      bool Abort = false;
      DoArchiveProgress(Byte(Found.Start * 100 / Size), Abort);
      if (Abort) throw EAbUserAbort();
      if (Last) break;
    }
  } catch (const Exception&) {
    FItemList->Clear();
    FUnlisted.clear();
    throw EAbTarBadOp();
  }
  // Content where no block reads as a header is no tar at all.
  if (Any && !AnyHeader) {
    FItemList->Clear();
    FUnlisted.clear();
    throw EAbTarInvalid();
  }
  for (Integer I = 0; I < Count(); ++I) {
    Items(I)->SetArchiveFormat(FArchFormat);
    Items(I)->SetItemReadOnly(FArchReadOnly);
  }
  bool Abort = false;
  DoArchiveProgress(100, Abort);
  FIsDirty = false;
}

namespace {
[[noreturn]] void RaiseTarCode(Integer Code) {
  if (Code == AbTarInvalid) throw EAbTarInvalid();
  if (Code == AbFileNotFound) throw EAbFileNotFound();
  if (Code == AbTarBadFileName) throw EAbTarBadFileName();
  if (Code == AbTarBadLinkName) throw EAbTarBadLinkName();
  throw EAbTarBadOp();
}
}  // namespace

Integer TAbTarArchive::KindRefusal(const TAbTarItem* Item) {
  // What its headers or records meant is not known, its name included.
  if (Item->Damaged()) return AbTarInvalid;
  // A meta header too large to hold: a name or link target longer than
  // any file system takes, or records beyond what this reader takes in.
  switch (Item->UnheldMeta()) {
    case '\0':
      break;
    case AB_TAR_LF_LONGNAME:
      return AbTarBadFileName;
    case AB_TAR_LF_LONGLINK:
      return AbTarBadLinkName;
    default:
      return AbTarBadOp;
  }
  if (Item->PaxInvalid() || Item->Nameless()) return AbTarInvalid;
  // A folder has no data: a plain entry named as a folder that has some is
  // damaged, as a folder header with a size is.
  if (Item->IsDirectory() && AbTarIsSupportedFileHeader(Item->LinkFlag()) && Item->DataSize() > 0)
    return AbTarInvalid;
  switch (Item->ItemType()) {
    case UNSUPPORTED_ITEM:
      // A dump folder is a folder, whatever the length of its name.
      if (!Item->IsDirectory() && (Item->FileName().size() >= size_t(AB_TAR_NAMESIZE) ||
                                   Item->LinkName().size() >= size_t(AB_TAR_NAMESIZE)))
        return AbTarBadOp;
      break;
    default:
      break;
  }
  // A sparse map or a volume continuation is not the file's content.
  return Item->DataIsNotContent() ? AbTarBadOp : 0;
}

void TAbTarArchive::CheckItem(Integer Index) {
  if (Index < 0 || Index >= Count()) throw EListError(u"List index out of bounds (%d)", {Index});
  if (const Integer Code = KindRefusal(Items(Index))) RaiseTarCode(Code);
}

namespace {
// What a hard link and the entry it names are matched by: the path
// extraction makes of a name ("./" and repeated separators dropped), or the
// name itself where it makes none, as the file system matches names (under
// Windows in any case).
String LinkKey(const String& Name) {
  String Key;
  return AbOsNameKey(AbSafeRelativeName(Name, Key) ? Key : Name);
}
}  // namespace

void TAbTarArchive::IndexLinks() {
  if (FByNameList == FItemList && FByNameCount == Count()) return;
  FByName.clear();
  // A stand-in for no name is nothing a link names.
  for (Integer I = 0; I < Count(); ++I)
    if (!Items(I)->Nameless()) FByName[LinkKey(Items(I)->FileName())].push_back(I);
  FContentOf.assign(size_t(Count()), Unresolved);
  FByNameList = FItemList;
  FByNameCount = Count();
}

Integer TAbTarArchive::EarlierEntry(const String& Name, Integer Before) {
  ++FLinkLookUps;
  const String Key = LinkKey(Name);
  const auto It = FByName.find(Key);
  if (It == FByName.end()) return -1;
  const std::vector<Integer>& At = It->second;
  // The latest one: a name stored twice is the later file from there on.
  for (auto P = std::lower_bound(At.begin(), At.end(), Before); P != At.begin();) {
    --P;
    if (!Items(*P)->Nameless() && LinkKey(Items(*P)->FileName()) == Key) return *P;  // not renamed since
  }
  return -1;
}

Integer TAbTarArchive::LinkContent(Integer Index) {
  IndexLinks();
  // Back along the links until one whose end is known, or the end itself;
  // every link on the way then knows it too, so each is followed once.
  std::vector<Integer> Way;
  Integer At = Index, End;
  while (true) {
    if (FContentOf[size_t(At)] != Unresolved) {
      End = FContentOf[size_t(At)];
      break;
    }
    Way.push_back(At);
    const Integer Next = EarlierEntry(Items(At)->LinkName(), At);
    if (Next < 0) {
      End = -AbFileNotFound;
      break;
    }
    const TAbTarItem* Item = Items(Next);
    if (const Integer Code = KindRefusal(Item)) {
      End = -Code;
      break;
    }
    if (Item->LinkFlag() != AB_TAR_LF_LINK) {
      End = IsFileEntry(Item) ? Next : -AbTarBadOp;
      break;
    }
    At = Next;
  }
  for (const Integer L : Way) FContentOf[size_t(L)] = End;
  return End;
}

const TAbTarItem* TAbTarArchive::ContentItem(Integer Index) {
  CheckItem(Index);
  const TAbTarItem* Item = Items(Index);
  // Nothing is made that points elsewhere.
  if (Item->LinkFlag() == AB_TAR_LF_SYMLINK) throw EAbTarBadOp();
  if (Item->LinkFlag() != AB_TAR_LF_LINK) return Item;
  // Another name of an earlier file: that file's bytes, from the archive.
  const Integer End = LinkContent(Index);
  if (End < 0) RaiseTarCode(-End);
  return Items(End);
}

void TAbTarArchive::CheckExtractable(Integer Index) {
  // Whatever refuses the entry (its kind, records, headers or link) does so
  // before anything is made for it, a folder's name checked included.
  ContentItem(Index);
}

void TAbTarArchive::Move(TAbArchiveItem* aItem, const String& NewStoredPath) {
  // A name the entry's own header cannot take is refused before the entry
  // is marked: the item, the list and the dirty flag stay as they were.
  // (A compressed file's own item has no tar header.)
  if (auto* TarItem = dynamic_cast<TAbTarItem*>(aItem)) {
    TOwned<TAbTarItem> Probe(New<TAbTarItem>());
    Probe->AssignDescription(*TarItem);
    Probe->SetFileName(FixName(NewStoredPath));
  }
  inherited::Move(aItem, NewStoredPath);
  FByNameList = nullptr;  // links name entries by their names
}

void TAbTarArchive::ExtractItemToStreamAt(Integer Index, TStream* aStream) {
  const TAbTarItem* Item = ContentItem(Index);
  // A folder's data, if any, is a listing, not content.
  if (Item->IsDirectory() || Item->DataSize() <= 0) return;
  const Int64 Start = Item->StreamPosition() + Int64(Item->HeaderCount()) * Block;
  try {
    if (FRunReads) {
      // A view swapped in (compressed tars) has a stream of its own.
      if (FDataReader && FDataReader->Stream() != FStream) DropDataReader();
      if (!FDataReader) FDataReader = new TAbTarReader(FStream, ListChunkBlocks);
      FDataReader->CopyTo(aStream, Start, Item->DataSize());
    } else {
      FStream->SetPosition(Start);
      aStream->CopyFrom(FStream, Item->DataSize());
    }
  } catch (const EReadError&) {
    // The archive ends inside the entry's data.
    throw EAbTarInvalid();
  }
}

void TAbTarArchive::ExtractItemAt(Integer Index, const String& UseName) {
  CheckItem(Index);
  TAbTarItem* Item = Items(Index);
  if (!Item->IsDirectory()) {
    // A link that cannot be made failed CheckExtractable, before anything
    // was created.
    ExtractToNewFile(Index, UseName, true);
    return;
  }
  CreateItemFolder(UseName);
  SetItemFolderTimeAndAttr(UseName, AbDateTimeToDosFileDate(Item->LastModTimeAsDateTime()),
                           Item->NativeFileAttributes());
}

void TAbTarArchive::ExtractToNewFile(Integer Index, const String& UseName, bool Stamp) {
  try {
    String Name = UseName;
    THandle H;
    try {
      H = CreateItemFile(Name);
    } catch (const EAbItemFileCreateError& E) {
      // The system's own reason, as for a write that fails.
      if (E.OsError) AbRaiseOsError(Integer(E.OsError));
      throw;
    }
    if (H == InvalidFileHandle) return;  // not to be overwritten after all
    TOwned<TStream> Out;
    try {
      Out.reset(New<TAbTarOutFile>(H));
      ExtractItemToStreamAt(Index, Out.get());
      // Only a whole file takes the place of one that stood there.
      KeepItemFile(H);
    } catch (...) {
      if (Out)
        Out.reset();
      else
        FileClose(H);
      RemoveItemFile(H);
      throw;
    }
    if (!Stamp) return;
    const TAbArchiveItem* Item = FItemList->Get(Index);
    AbOsSetOpenFileTimeAndAttr(H, Name, AbDateTimeToDosFileDate(Item->LastModTimeAsDateTime()),
                               Item->NativeFileAttributes());
  } catch (const EAbUserAbort&) {
    FStatus = asInvalid;
    throw;
  }
}

void TAbTarArchive::DropFailedAdd(TAbArchiveItem* Item, TStream* Image, Int64 Start) {
  Image->SetSize(Start);
  Image->SetPosition(Start);
  Item->SetAction(aaDelete);
  DoProcessItemFailure(Item, ptAdd, ecFileOpenError, 0);
}

void TAbTarArchive::TestItemAt(Integer Index) {
  TAbTarItem* Item = Items(Index);
  FStream->SetPosition(Item->StreamPosition());
  if (Item->Damaged() || VerifyTar(FStream) != atTar) throw EAbTarInvalid();
  // A truncated archive fails the test of the entry it cuts.
  const Int64 End = Item->StreamPosition() + Int64(Item->HeaderCount()) * Block + Item->DataSize();
  if (End > FStream->Size()) throw EAbTarInvalid();
}

TAbDirSwitch::TAbDirSwitch(const String& Dir) {
  if (Dir.empty()) return;
  FSaved = AbOsGetCurrentDir();
  FSwitched = AbOsSetCurrentDir(Dir);
}

TAbDirSwitch::~TAbDirSwitch() {
  if (FSwitched) AbOsSetCurrentDir(FSaved);
}

void TAbTarArchive::SaveArchive() {
  if (FArchReadOnly) throw EAbTarBadOp();
  FByNameList = nullptr;
  TOwned<TAbVirtualMemoryStream> Image(New<TAbVirtualMemoryStream>());
  Image->SetSwapFileDirectory(FTempDir);
  TOwned<TAbTarStreamHelper> Out(New<TAbTarStreamHelper>(Image.get()));
  std::vector<Int64> UnlistedPositions(FUnlisted.size());
  // The labels before each entry, in their order.
  std::unordered_map<const TAbTarItem*, std::vector<size_t>> LabelsBefore;
  for (size_t U = 0; U < FUnlisted.size(); ++U) LabelsBefore[FUnlisted[U].Before].push_back(U);
  auto CopyUnlisted = [&](TAbTarItem* Before) {
    if (LabelsBefore.empty()) return;
    const auto Labels = LabelsBefore.find(Before);
    if (Labels == LabelsBefore.end()) return;
    for (const size_t U : Labels->second) {
      UnlistedPositions[U] = Image->Position();
      FStream->SetPosition(FUnlisted[U].Position);
      Image->CopyFrom(FStream, FUnlisted[U].Length);
    }
  };
  // Each entry's place in the old image, and the items as they were: a save
  // that fails leaves them describing the file, which it leaves as it was.
  TAbItemsBeforeSave<TAbTarItem> Before(FItemList);
  std::vector<Int64> Positions(static_cast<size_t>(Count()));
  for (Integer I = 0; I < Count(); ++I) Positions[size_t(I)] = Items(I)->StreamPosition();
  try {
    for (Integer I = 0; I < Count(); ++I) {
      TAbTarItem* Item = Items(I);
      FCurrentItem = Item;
      CopyUnlisted(Item);
      switch (Item->Action()) {
        case aaNone:
        case aaMove: {
          // A sparse map's extension blocks go with the data, as they were.
          const Int64 Extension = Int64(Item->ExtensionBlocks()) * Block;
          FStream->SetPosition(Item->StreamPosition() + Int64(Item->HeaderCount()) * Block - Extension);
          Item->SetStreamPosition(Image->Position());
          if (Item->Nameless()) {
            // Its stand-in says where it starts now.
            const String Old = Item->FileName();
            Item->SetNameless(Image->Position());
            FItemList->UpdateHash(Item, Old);
          }
          Item->SaveTarHeaderToStream(Image.get());
          Out->WriteArchiveItemSize(FStream, Extension + Item->DataSize());
          break;
        }
        case aaAdd:
        case aaFreshen:
        case aaReplace:
        case aaStreamAdd: {
          const Int64 Start = Image->Position();
          try {
            if (Item->Action() == aaStreamAdd) {
              Item->SetUncompressedSize(FInStream->Size());
              Item->SetStreamPosition(Start);
              Item->SaveTarHeaderToStream(Image.get());
              FInStream->SetPosition(0);
              Out->WriteArchiveItemSize(FInStream, Item->UncompressedSize());
              break;
            }
            TAbDirSwitch Switch(FBaseDirectory);
            TAbAttrExRec Attr;
            if (!AbFileGetAttrEx(Item->DiskFileName(), Attr)) throw EAbFileNotFound();
            Item->SetExternalFileAttributes(Attr.Mode);
            Item->SetLastModTimeAsDateTime(Attr.Time);
            if (Attr.Mode & AB_FMODE_DIR) {
              Item->SetLinkFlag(AB_TAR_LF_DIR);
              Item->SetUncompressedSize(0);
              Item->SetStreamPosition(Start);
              Item->SaveTarHeaderToStream(Image.get());
            } else {
              TOwned<TFileStream> File(New<TFileStream>(Item->DiskFileName(), Word(fmOpenRead | fmShareDenyWrite)));
              Item->SetUncompressedSize(File->Size());
              Item->SetStreamPosition(Start);
              Item->SaveTarHeaderToStream(Image.get());
              Out->WriteArchiveItemSize(File.get(), Item->UncompressedSize());
            }
          } catch (const Exception& E) {
            if (AbSaveWriteFailed(E, Image.get())) throw;
            DropFailedAdd(Item, Image.get(), Start);
          }
          break;
        }
        default:
          break;
      }
    }
    FCurrentItem = nullptr;
    CopyUnlisted(nullptr);
    // Also an empty tar ends with them: readers refuse an empty file.
    Out->WriteArchiveTail();
    InstallImage(Image);
  } catch (...) {
    FCurrentItem = nullptr;
    Before.Restore();
    for (Integer I = 0; I < Count() && size_t(I) < Positions.size(); ++I) {
      TAbTarItem* Item = Items(I);
      Item->SetStreamPosition(Positions[size_t(I)]);
      if (Item->Nameless()) {
        const String Label = Item->FileName();
        Item->SetNameless(Item->StreamPosition());
        FItemList->UpdateHash(Item, Label);
      }
    }
    throw;
  }

  for (size_t U = 0; U < FUnlisted.size(); ++U) FUnlisted[U].Position = UnlistedPositions[U];
  if (!FUnlisted.empty()) {
    // A label before an entry dropped goes before the next entry kept.
    std::unordered_map<const TAbTarItem*, TAbTarItem*> KeptAfter;
    TAbTarItem* Next = nullptr;
    for (Integer I = Count() - 1; I >= 0; --I) {
      if (Items(I)->Action() == aaDelete)
        KeptAfter[Items(I)] = Next;
      else
        Next = Items(I);
    }
    for (TUnlistedEntry& U : FUnlisted)
      if (const auto It = KeptAfter.find(U.Before); It != KeptAfter.end()) U.Before = It->second;
  }
  FItemList->DeleteMarked();
  for (Integer I = 0; I < Count(); ++I) {
    TAbTarItem* Item = Items(I);
    if (Item->Action() != aaFailed) {
      Item->SetAction(aaNone);
      Item->SetDirty(false);
    }
  }
  bool Abort = false;
  DoArchiveSaveProgress(100, Abort);
  DoArchiveProgress(100, Abort);
}

void TAbTarArchive::InstallImage(TOwned<TAbVirtualMemoryStream>& Image) { ReplaceStreamContent(Image.get()); }

void TAbTarArchive::ReplaceStreamContent(TStream* NewImage) {
  DropDataReader();
  NewImage->SetPosition(0);
  if (auto* Memory = dynamic_cast<TMemoryStream*>(FStream)) {
    Memory->LoadFromStream(NewImage);
    return;
  }
  auto* File = dynamic_cast<TFileStream*>(FStream);
  if (!FOwnsStream || !File) {
    FStream->SetPosition(0);
    FStream->SetSize(0);
    FStream->CopyFrom(NewImage, 0);
    return;
  }
  // A finished file next to the archive (through any link) replaces it, so
  // that a failure part way never leaves a damaged archive.
  const String FileName = AbOsCanonicalPath(ExpandFileName(FArchiveName));
  const String TempName = AbCreateTempFile(ExtractFilePath(FileName));
  try {
    {
      TOwned<TFileStream> Temp(New<TAbOsWrittenFile>(TempName, fmCreate));
      AbWriting(Temp.get(), [&] { Temp->CopyFrom(NewImage, 0); });
    }
    ReplaceArchiveFile(TempName, FileName);
  } catch (...) {
    RemoveFile(TempName);
    throw;
  }
  FMode = Word(fmOpenReadWrite | fmShareDenyWrite);
}

// ---------------------------------------------------------------------------
// TAbCompressedTarArchive

void TAbCompressedTarArchive::CreateFromStream(TStream* aStream, const String& aArchiveName) {
  inherited::CreateFromStream(aStream, aArchiveName);
  FInTarView = false;
  FCompressedStream = FStream;
  FCompressedItems = FItemList;
  FTarStream = New<TAbVirtualMemoryStream>();
  FTarList = New<TAbArchiveList>(true);
}

void TAbCompressedTarArchive::Destroy() {
  // The base class frees the compressed view's stream and list.
  if (FCompressedItems) SwapToCompressed();
  FreeAndNil(FTarList);
  FreeAndNil(FTarStream);
  inherited::Destroy();
}

void TAbCompressedTarArchive::SwapToCompressed() {
  FStream = FCompressedStream;
  FItemList = FCompressedItems;
  FInTarView = false;
}

void TAbCompressedTarArchive::SwapToTar() {
  FStream = FTarStream;
  FItemList = FTarList;
  FInTarView = true;
}

void TAbCompressedTarArchive::SetTarAutoHandle(bool Value) {
  if (Value)
    SwapToTar();
  else
    SwapToCompressed();
  FTarAutoHandle = Value;
}

void TAbCompressedTarArchive::DoSpanningMediaRequest(TObject*, Integer, String&, bool& Abort) { Abort = false; }

void TAbCompressedTarArchive::LoadTarView() {
  FTarStream->SetSwapFileDirectory(FTempDir);
  FTarStream->SetSize(0);
  FTarStream->SetPosition(0);
  DecompressTo(FTarStream);
  SwapToTar();
  inherited::LoadArchive();
}

void TAbCompressedTarArchive::SaveTarView() {
  SwapToTar();
  inherited::SaveArchive();
}

void TAbCompressedTarArchive::InstallImage(TOwned<TAbVirtualMemoryStream>& Image) {
  // The file first: until it holds the new image, the tar view keeps the
  // old one, which its items describe.
  CompressTarImage(Image.get());
  TAbVirtualMemoryStream* Old = FTarStream;
  FTarStream = Image.release();
  Image.reset(Old);
  SwapToTar();
}

void TAbCompressedTarArchive::ReplaceCompressedContent(TStream* NewImage) {
  SwapToCompressed();
  // A file that could not be replaced may have been opened again.
  TFinally Back([this] {
    FCompressedStream = FStream;
    if (TarMode()) SwapToTar();
  });
  ReplaceStreamContent(NewImage);
}

void TAbCompressedTarArchive::CompressedListSaved() {
  FCompressedItems->DeleteMarked();
  for (TAbArchiveItem* Item : *FCompressedItems)
    if (Item->Action() != aaFailed) Item->SetAction(aaNone);
  bool Abort = false;
  DoArchiveSaveProgress(100, Abort);
  DoArchiveProgress(100, Abort);
}

TAbArchiveItem* TAbCompressedTarArchive::CreateItem(const String& FileSpec) {
  if (TarMode()) {
    SwapToTar();
    return inherited::CreateItem(FileSpec);
  }
  SwapToCompressed();
  return CreateCompressedItem(FileSpec);
}

bool TAbCompressedTarArchive::TakesAnotherItem() {
  if (TarMode()) return true;
  for (TAbArchiveItem* I : *FCompressedItems)
    if (I->Action() != aaDelete && I->Action() != aaFailed) return false;
  return true;
}

void TAbCompressedTarArchive::CheckExtractable(Integer Index) {
  if (!TarMode()) return;
  SwapToTar();
  inherited::CheckExtractable(Index);
}

void TAbCompressedTarArchive::ExtractItemAt(Integer Index, const String& UseName) {
  if (TarMode()) {
    SwapToTar();
    inherited::ExtractItemAt(Index, UseName);
    return;
  }
  SwapToCompressed();
  ExtractCompressedItemAt(Index, UseName);
}

void TAbCompressedTarArchive::ExtractItemToStreamAt(Integer Index, TStream* aStream) {
  if (TarMode()) {
    SwapToTar();
    inherited::ExtractItemToStreamAt(Index, aStream);
    return;
  }
  SwapToCompressed();
  DecompressTo(aStream);
}

void TAbCompressedTarArchive::TestItemAt(Integer Index) {
  if (TarMode()) {
    SwapToTar();
    inherited::TestItemAt(Index);
    return;
  }
  SwapToCompressed();
  TestCompressedItemAt(Index);
}

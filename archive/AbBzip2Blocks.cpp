#include "AbBzip2Blocks.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include <bzlib.h>

#include "AbBzip2.h"
#include "AbJobQueue.h"

namespace {

constexpr UInt64 BlockMagic = 0x314159265359;
constexpr UInt64 EndMagic = 0x177245385090;
constexpr UInt64 Mask48 = (UInt64(1) << 48) - 1;
constexpr Integer WritePiece = 61440;  // the serial decoder's
constexpr unsigned DecodePiece = 256 * 1024;

// Hits[v], bit S (bit 8 + S for the end magic): v is the byte before the
// last one of a magic that ends S bits before the end of its last byte. A
// magic covers that byte whole at every shift, so only such bytes need a
// closer look.
struct TMagicTable {
  Word Hits[256] = {};
  constexpr TMagicTable() {
    for (int S = 0; S < 8; ++S) {
      Hits[(BlockMagic >> (8 - S)) & 0xFF] |= Word(1u << S);
      Hits[(EndMagic >> (8 - S)) & 0xFF] |= Word(0x100u << S);
    }
  }
};
constexpr TMagicTable Magics;

// Copies every stream from Source's position into Dest, the first Skip
// bytes of output left out, at most Limit bytes when Limit is not negative.
void SerialCopy(TStream* Source, TStream* Dest, Int64 Skip, Int64 Limit) {
  // The stream reads every stream of a file made of several, and raises for
  // one cut short.
  TOwned<TBZDecompressionStream> Z(New<TBZDecompressionStream>(Source));
  if (Skip > 0) Z->Seek(Skip, soCurrent);
  // Filled before it is read: clearing it would cost a short file more
  // than its decoding.
  const auto Buffer = std::make_unique_for_overwrite<char[]>(size_t(WritePiece));
  Int64 Written = 0;
  while (Limit < 0 || Written < Limit) {
    const Integer Want = Limit < 0 ? WritePiece : Integer(std::min<Int64>(WritePiece, Limit - Written));
    const Integer Got = Z->Read(Buffer.get(), Want);
    if (Got <= 0) break;
    Dest->WriteBuffer(Buffer.get(), Got);
    Written += Got;
  }
}

// Leaves the bytes a vector grows by as they come: the scanner's reads and
// the library fill them, and clearing them first costs more than a short
// source holds.
template <class T>
struct TUninitAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = TUninitAllocator<U>;
  };
  template <class U>
  void construct(U* P) noexcept {
    ::new (static_cast<void*>(P)) U;
  }
  template <class U, class... A>
  void construct(U* P, A&&... Args) {
    ::new (static_cast<void*>(P)) U(std::forward<A>(Args)...);
  }
};

// Runs the library over Stream, a whole stream of one block, into what
// Sink.Room(Size) gives (Size: the bytes that fit there), telling
// Sink.Took(Count) after each call what landed, nothing included; true
// when the stream ended with the library's checks passed and all of it
// read, false on anything else or once Cancel is set.
template <class TSink>
bool DecodeBlock(const std::vector<Byte>& Stream, TSink& Sink, const std::atomic<bool>& Cancel) {
  bz_stream S{};
  S.bzalloc = &AbBzip2DecoderAlloc;
  S.bzfree = &AbBzip2DecoderFree;
  if (BZ2_bzDecompressInit(&S, 0, 0) != BZ_OK) return false;
  struct TEnd {
    bz_stream* S;
    ~TEnd() { BZ2_bzDecompressEnd(S); }
  } End{&S};
  S.next_in = reinterpret_cast<char*>(const_cast<Byte*>(Stream.data()));
  S.avail_in = unsigned(Stream.size());
  for (;;) {
    if (Cancel) return false;
    unsigned Room = 0;
    S.next_out = Sink.Room(Room);
    S.avail_out = Room;
    const unsigned InBefore = S.avail_in;
    const int R = BZ2_bzDecompress(&S);
    if (R != BZ_OK && R != BZ_STREAM_END) return false;
    const unsigned Got = Room - S.avail_out;
    Sink.Took(Got);
    if (R == BZ_STREAM_END) return S.avail_in == 0;
    if (Got == 0 && S.avail_in == InBefore) return false;  // it waits for input there is none of
  }
}

// A sink that hands each piece of output to Take.
template <class TTake>
struct TPieces {
  TTake Take;
  std::unique_ptr<char[]> Piece = std::make_unique_for_overwrite<char[]>(DecodePiece);
  char* Room(unsigned& Size) {
    Size = DecodePiece;
    return Piece.get();
  }
  void Took(unsigned Count) {
    if (Count > 0) Take(Piece.get(), Count);
  }
};

// What the scanner meets next in the source.
struct TFound {
  enum TKind { fkBlock, fkStreamEnd, fkTrouble, fkEnd } Kind;
  TFound(TKind K = fkTrouble) : Kind(K) {}
  std::vector<Byte> Block;  // fkBlock: the block as a stream of its own
  Int64 NextStream = 0;     // fkStreamEnd: where the next stream starts
};

// Walks the source's streams and blocks, holding the compressed bytes from
// the current block on: that block (no longer than its level's limit) and a
// read, in a buffer that may have grown to twice that.
class TScanner {
 public:
  TScanner(TStream* Source, Int64 Start, Integer Chunk)
      : FSource(Source), FChunk(size_t(std::max(Chunk, 1))), FBufStart(Start), FPos(Start * 8) {}
  // After trouble, only trouble.
  TFound Next() {
    if (!FTrouble) {
      try {
        TFound F = Step();
        if (F.Kind != TFound::fkTrouble) return F;
      } catch (...) {
        // A source that cannot be read is the serial decoder's to report.
      }
      FTrouble = true;
    }
    return {};
  }
  Int64 MostBuffered() const { return FMostBuffered; }
  Int64 Moved() const { return FMoved; }

 private:
  TFound Step();
  Int64 EndBit() const { return (FBufStart + Int64(FBuf.size())) * 8; }
  bool ReadMore();
  bool Have(Int64 Bit) {
    while (EndBit() < Bit)
      if (!ReadMore()) return false;
    return true;
  }
  // Count (at most 57) bits from Bit on, which the buffer holds.
  UInt64 Bits(Int64 Bit, int Count) const;
  // The block of bits [From, To) as a stream of its own.
  std::vector<Byte> Cut(Int64 From, Int64 To, Cardinal Crc) const;

  TStream* FSource;
  const size_t FChunk;
  std::vector<Byte, TUninitAllocator<Byte>> FBuf;
  Int64 FBufStart;   // the source offset of FBuf[0]
  size_t FDone = 0;  // the bytes at FBuf's front that are done with
  Int64 FMostBuffered = 0, FMoved = 0;
  bool FEof = false, FTrouble = false, FInStream = false;
  bool FAfterStream = false;  // a stream has ended
  Int64 FPos;  // the bit where the next header or magic starts
  Byte FLevel = 0;
  Cardinal FCombined = 0;
};

bool TScanner::ReadMore() {
  if (FEof) return false;
  // What is done with goes only when more must be read, so only the part of
  // the current block or header read so far moves: every byte moves at most
  // once, however many streams and blocks a read holds.
  if (FDone > 0) {
    FMoved += Int64(FBuf.size() - FDone);
    FBuf.erase(FBuf.begin(), FBuf.begin() + std::ptrdiff_t(FDone));
    FBufStart += Int64(FDone);
    FDone = 0;
  }
  const size_t Old = FBuf.size();
  FBuf.resize(Old + FChunk);
  FMostBuffered = std::max(FMostBuffered, Int64(FBuf.capacity()));
  const Integer N = FSource->Read(FBuf.data() + Old, Integer(FChunk));
  FBuf.resize(Old + size_t(std::max(N, 0)));
  FEof = N <= 0;
  return !FEof;
}

UInt64 TScanner::Bits(Int64 Bit, int Count) const {
  if (Count == 0) return 0;
  const Int64 Rel = Bit - FBufStart * 8;
  const size_t At = size_t(Rel >> 3);
  UInt64 V = 0;
  for (size_t I = At; I < At + 8; ++I) V = V << 8 | (I < FBuf.size() ? FBuf[I] : 0);
  return V << (Rel & 7) >> (64 - Count);
}

std::vector<Byte> TScanner::Cut(Int64 From, Int64 To, Cardinal Crc) const {
  const Int64 Count = To - From, Whole = Count / 8;
  std::vector<Byte> Out{'B', 'Z', 'h', FLevel};
  Out.reserve(size_t(Whole) + 16);
  const Int64 Rel = From - FBufStart * 8;
  const Byte* P = FBuf.data() + (Rel >> 3);
  const unsigned Shift = unsigned(Rel & 7);
  // The magic at To lies in the buffer, so P[Whole] does too.
  for (Int64 I = 0; I < Whole; ++I) Out.push_back(Byte(P[I] << Shift | P[I + 1] >> (8 - Shift)));
  UInt64 Acc = 0;
  int Held = 0;
  auto Put = [&](UInt64 V, int N) {
    Acc = Acc << N | V;
    for (Held += N; Held >= 8; Held -= 8) Out.push_back(Byte(Acc >> (Held - 8)));
  };
  Put(Bits(From + Whole * 8, int(Count % 8)), int(Count % 8));
  Put(EndMagic, 48);
  Put(Crc, 32);  // the combined CRC of a stream of this block alone
  if (Held > 0) Out.push_back(Byte(Acc << (8 - Held)));
  return Out;
}

TFound TScanner::Step() {
  if (!FInStream) {
    // Streams start on a byte; nothing more at all ends the file, and so
    // do bytes after a stream that do not start another, as the serial
    // decoder finds them: byte by byte, so a header cut short is trouble.
    if (!Have(FPos + 8)) return {TFound::fkEnd};
    for (int I = 0; I < 4; ++I) {
      if (!Have(FPos + 8 * (I + 1))) return {};
      const Byte B = Byte(Bits(FPos + 8 * I, 8));
      const bool Fits = I < 3 ? B == Byte("BZh"[I]) : B >= '1' && B <= '9';
      if (!Fits) return {FAfterStream ? TFound::fkEnd : TFound::fkTrouble};
    }
    FLevel = Byte(Bits(FPos + 24, 8));
    FCombined = 0;
    FInStream = true;
    FPos += 32;
  }
  if (!Have(FPos + 48)) return {};
  const UInt64 Magic = Bits(FPos, 48);
  TFound F;
  if (Magic == BlockMagic) {
    // Past this no sound block goes on: its symbols, at most one per byte
    // of the block, take at most 20 bits each, and its tables far less than
    // the margin.
    const Int64 Limit = FPos + (Int64(FLevel - '0') * 250000 + 65536) * 8;
    Int64 From = FPos + 48, Next;
    for (;;) {
      Next = AbBzip2FindMagic(FBuf.data(), FBuf.size(), From - FBufStart * 8);
      if (Next >= 0) {
        Next += FBufStart * 8;
        break;
      }
      // Every start up to 47 bits before the end has been looked at.
      const Int64 Seen = EndBit() - 47;
      if (Seen > Limit || !ReadMore()) return {};
      From = std::max(From, Seen);
    }
    if (Next > Limit) return {};
    const Cardinal Crc = Cardinal(Bits(FPos + 48, 32));
    F.Kind = TFound::fkBlock;
    F.Block = Cut(FPos, Next, Crc);
    FCombined = (FCombined << 1 | FCombined >> 31) ^ Crc;
    FPos = Next;
  } else if (Magic == EndMagic) {
    if (!Have(FPos + 80) || Cardinal(Bits(FPos + 48, 32)) != FCombined) return {};
    FPos = (FPos + 80 + 7) / 8 * 8;
    FInStream = false;
    FAfterStream = true;
    F.Kind = TFound::fkStreamEnd;
    F.NextStream = FPos / 8;
  } else {
    return {};
  }
  // What lies before the byte of the next header or magic is done with.
  FDone = size_t(FPos / 8 - FBufStart);
  return F;
}

// The workers and the blocks in flight of one run. The output goes out in
// the serial decoder's pieces, counted from the start of the whole output,
// so that a failure found later (when the serial decoder raises it) leaves
// behind what the serial decoder would have written.
//
// What a run holds beyond the serial decoder does not grow with the input.
// Per worker: two blocks in flight, each as its stream (no longer than its
// level's limit, 2.3 MB at level 9) and its output (up to the held limit,
// 8 MB by default); the library's state (3.7 MB at level 9), and a piece it
// decodes into past the held limit; four entries found ahead, blocks and
// stream ends alike, so that a run of empty streams is walked a few at a
// time. Besides: the scanner's buffer (a block and a read, grown to twice
// that at most), a piece of output, two stream starts, and the library's
// state and a piece once more while this thread decodes a block past the
// held limit; and the library's tables the decoders keep for each other
// (AbBzip2DecoderAlloc). At four workers and level 9 that is about 110 MB at
// most; blocks of text take about a quarter.
class TBlockDecoder {
 public:
  TBlockDecoder(TStream* Source, TStream* Dest, const TAbBzip2BlockOptions& Options, TAbBzip2BlockRun& Run)
      : FSource(Source),
        FDest(Dest),
        FHeldLimit(Options.HeldOutputLimit),
        FReadChunk(Options.ReadChunk),
        FRun(Run),
        FSafe{Source->Position(), 0} {}
  // Stops every job and joins the workers.
  ~TBlockDecoder() { Stop(); }
  TBlockDecoder(const TBlockDecoder&) = delete;
  TBlockDecoder& operator=(const TBlockDecoder&) = delete;

  void Run(Integer Workers);

 private:
  struct TJob : TAbQueuedJob {
    std::vector<Byte> Stream;
    std::vector<char, TUninitAllocator<char>> Output;  // the block's bytes, unless past the limit
    bool PastLimit = false;
  };
  struct TAhead {
    TFound::TKind Kind;
    std::shared_ptr<TJob> Job;  // fkBlock
    Int64 NextStream;           // fkStreamEnd
  };
  // A stream's start in the source, and in the output.
  struct TSafePoint {
    Int64 Source, Output;
  };

  // Finds more until Blocks blocks or Entries entries are ahead, or the
  // source ends or fails.
  void Fill(TScanner& Scanner, Integer Blocks, size_t Entries);
  bool Ended() const { return FLastFound == TFound::fkEnd || FLastFound == TFound::fkTrouble; }
  TFound::TKind Fetch(TScanner& Scanner);
  bool Decode(TJob& Job);
  // Writes the head block's output; false when there is none to be had.
  bool Deliver(TJob& Job);
  void Write(const char* Data, Int64 Count);
  // The last stream start at or before the output written.
  TSafePoint SafePoint() {
    if (FNextSafe.Source >= 0 && FNextSafe.Output <= FWritten) {
      FSafe = FNextSafe;
      FNextSafe.Source = -1;
    }
    return FSafe;
  }
  // The output goes out in whole pieces, so a stream start past the output
  // written lies within the piece under way, and the next piece written
  // passes every such start: only the latest is kept.
  void StreamStart(Int64 Source) {
    SafePoint();
    FNextSafe = {Source, FOutput};
    SafePoint();
  }
  // The rest goes to the serial decoder, from that stream start, past what
  // was written of it.
  void Serial();
  void Stop();

  TStream* FSource;
  TStream* FDest;
  Int64 FHeldLimit;
  Integer FReadChunk;
  TAbBzip2BlockRun& FRun;
  std::vector<char> FPiece;  // the output after the last whole piece
  Int64 FOutput = 0;         // produced in order, FPiece included
  Int64 FWritten = 0;        // whole pieces written
  TSafePoint FSafe;          // the last stream start at or before FWritten
  TSafePoint FNextSafe{-1, 0};  // the last one after it; Source -1: none
  std::deque<TAhead> FAhead;    // found, in order; the calling thread's
  Integer FBlocksAhead = 0;
  TFound::TKind FLastFound = TFound::fkBlock;
  // Last, so that its workers stop before what they use goes.
  TAbJobQueue<TJob> FWorkers{[this](TJob& Job) { return Decode(Job); }};
};

void TBlockDecoder::Fill(TScanner& Scanner, Integer Blocks, size_t Entries) {
  while (FBlocksAhead < Blocks && FAhead.size() < Entries && !Ended()) FLastFound = Fetch(Scanner);
  FRun.MostAhead = std::max(FRun.MostAhead, Integer(FAhead.size()));
  FRun.MostBuffered = Scanner.MostBuffered();
  FRun.Moved = Scanner.Moved();
}

TFound::TKind TBlockDecoder::Fetch(TScanner& Scanner) {
  TFound F = Scanner.Next();
  TAhead A{F.Kind, nullptr, F.NextStream};
  if (F.Kind == TFound::fkBlock) {
    A.Job = std::make_shared<TJob>();
    A.Job->Stream = std::move(F.Block);
    ++FBlocksAhead;
    if (FWorkers.Workers() > 0) FWorkers.Push(A.Job);
  }
  FAhead.push_back(std::move(A));
  return F.Kind;
}

void TBlockDecoder::Run(Integer Workers) {
  TScanner Scanner(FSource, FSafe.Source, FReadChunk);
  // Blocks enough to keep every worker busy while this thread writes; as
  // many entries again, so that streams of one block each keep as many in
  // flight, and a run of empty streams is walked a few at a time.
  const auto Entries = [](Integer Blocks) { return size_t(2 * Blocks); };
  // A file of one block gains nothing from a thread, and one of a few
  // blocks nothing from more threads than blocks; one that fills the
  // look-ahead before its end goes to every worker all the same.
  Fill(Scanner, std::max(Workers, 2), Entries(2 * Workers));
  if (FBlocksAhead < 2 && Ended()) return Serial();
  if (Ended()) Workers = std::min(Workers, FBlocksAhead);
  // Fewer workers do as well; with none the serial decoder does it all.
  while (FWorkers.Workers() < Workers && FWorkers.AddWorker()) {
  }
  if (FWorkers.Workers() == 0) return Serial();
  for (const TAhead& A : FAhead)
    if (A.Job) FWorkers.Push(A.Job);
  FPiece.reserve(WritePiece);
  const Integer Window = 2 * FWorkers.Workers();
  for (;;) {
    Fill(Scanner, Window, Entries(Window));
    TAhead A = std::move(FAhead.front());
    FAhead.pop_front();
    switch (A.Kind) {
      case TFound::fkBlock:
        --FBlocksAhead;
        if (!Deliver(*A.Job)) return Serial();
        ++FRun.Parallel;
        break;
      case TFound::fkStreamEnd:
        StreamStart(A.NextStream);
        break;
      case TFound::fkEnd:
        if (!FPiece.empty()) FDest->WriteBuffer(FPiece.data(), Integer(FPiece.size()));
        return;
      case TFound::fkTrouble:
        return Serial();
    }
  }
}

bool TBlockDecoder::Decode(TJob& Job) {
  // The library writes straight into the block's output, which grows by
  // doubling up to the held limit; what comes past it only goes through a
  // piece, to show the block is sound.
  struct THeld {
    TJob& Job;
    const Int64 Limit;
    size_t At = 0;  // where the room given out starts in the output
    bool InOutput = false;  // the room given out is there
    std::unique_ptr<char[]> Past = nullptr;
    char* Room(unsigned& Size) {
      auto& Out = Job.Output;
      if (!Job.PastLimit && Out.size() == Out.capacity() && Int64(Out.size()) < Limit)
        Out.reserve(size_t(std::min(Limit, std::max<Int64>(2 * Int64(Out.capacity()), 65536))));
      InOutput = !Job.PastLimit && Out.size() < Out.capacity();
      if (InOutput) {
        At = Out.size();
        Size = unsigned(Out.capacity() - At);
        Out.resize(Out.capacity());
        return Out.data() + At;
      }
      if (!Past) Past = std::make_unique_for_overwrite<char[]>(DecodePiece);
      Size = DecodePiece;
      return Past.get();
    }
    // The library may fill less than the room; bytes past the limit drop
    // what is held.
    void Took(unsigned Count) {
      if (InOutput) {
        Job.Output.resize(At + Count);
      } else if (!Job.PastLimit) {
        Job.PastLimit = true;
        decltype(Job.Output)().swap(Job.Output);
      }
    }
  };
  try {
    // Most blocks come out at about their level's size, and those of text
    // at about four times their stream; a short stream of long runs starts
    // small.
    const Int64 Expected = std::min<Int64>(Int64(Job.Stream[3] - '0') * 100000,
                                           std::max<Int64>(65536, 16 * Int64(Job.Stream.size())));
    Job.Output.reserve(size_t(std::min(FHeldLimit, Expected)));
    THeld Sink{Job, FHeldLimit};
    return DecodeBlock(Job.Stream, Sink, Job.Cancel);
  } catch (...) {
    return false;
  }
}

bool TBlockDecoder::Deliver(TJob& Job) {
  // The head job is running, or the next one a worker takes up.
  if (!FWorkers.Wait(Job)) return false;
  if (Job.PastLimit) {
    // Sound, so decoding it again gives the same bytes, which go straight
    // out.
    const std::atomic<bool> Never{false};
    auto Out = [this](const char* Data, unsigned Count) { Write(Data, Count); };
    TPieces<decltype(Out)> Sink{Out};
    return DecodeBlock(Job.Stream, Sink, Never);
  }
  Write(Job.Output.data(), Int64(Job.Output.size()));
  return true;
}

void TBlockDecoder::Write(const char* Data, Int64 Count) {
  FOutput += Count;
  while (Count > 0) {
    const char* Whole = Data;
    Integer Take = WritePiece;
    if (!FPiece.empty() || Count < WritePiece) {
      Take = Integer(std::min<Int64>(Count, WritePiece - Integer(FPiece.size())));
      FPiece.insert(FPiece.end(), Data, Data + Take);
      Whole = FPiece.size() == size_t(WritePiece) ? FPiece.data() : nullptr;
    }
    Data += Take;
    Count -= Take;
    if (!Whole) continue;
    FDest->WriteBuffer(Whole, WritePiece);
    FWritten += WritePiece;
    FPiece.clear();
  }
}

void TBlockDecoder::Serial() {
  Stop();
  FAhead.clear();
  const TSafePoint From = SafePoint();
  FRun.SerialFrom = From.Source;
  FRun.Skipped = FWritten - From.Output;
  FSource->SetPosition(From.Source);
  SerialCopy(FSource, FDest, FRun.Skipped, -1);
}

void TBlockDecoder::Stop() {
  for (const TAhead& A : FAhead)
    if (A.Job) A.Job->Cancel = true;
  FWorkers.Stop();
}

}  // namespace

Int64 AbBzip2FindMagic(const Byte* Data, size_t Size, Int64 FromBit) {
  FromBit = std::max<Int64>(FromBit, 0);
  UInt64 W = 0;
  Byte Prev = 0;
  for (size_t I = size_t(FromBit >> 3); I < Size; ++I) {
    W = W << 8 | Data[I];
    if (const unsigned Hit = Magics.Hits[Prev]) {
      // Within a byte, the magic that ends first starts first.
      for (int S = 7; S >= 0; --S) {
        if (!(Hit & (0x101u << S))) continue;
        const UInt64 V = W >> S & Mask48;
        const Int64 Start = Int64(I + 1) * 8 - S - 48;
        // One that would start before FromBit would need bytes not read here.
        if ((V == BlockMagic || V == EndMagic) && Start >= FromBit) return Start;
      }
    }
    Prev = Data[I];
  }
  return -1;
}

void AbBzip2Decompress(TStream* Source, TStream* Dest, Int64 Limit) { SerialCopy(Source, Dest, 0, Limit); }

void AbBzip2DecompressBlocks(TStream* Source, TStream* Dest, const TAbBzip2BlockOptions& Options,
                             TAbBzip2BlockRun* Run) {
  TAbBzip2BlockRun Ignored;
  TAbBzip2BlockRun& R = Run ? *Run : Ignored;
  R = {};
  const Integer Workers =
      Options.Workers > 0 ? Options.Workers : std::min(AbBzip2Processors(), TAbBzip2BlockOptions::MaxWorkers);
  if (Workers < 2 && Options.Workers <= 0) {
    // A single processor: the serial decoder alone.
    R.SerialFrom = Source->Position();
    SerialCopy(Source, Dest, 0, -1);
    return;
  }
  TBlockDecoder Decoder(Source, Dest, Options, R);
  Decoder.Run(Workers);
}

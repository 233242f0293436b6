/*
 * Compresses into, or decompresses from, another stream with libbzip2, passing the packed data
 * through FBuffer. Both directions remember in FStrmPos where they left that stream and go back
 * there before using it again, so other code may move it between calls. The compressor writes its
 * last data only in Destroy. The decompressor reads concatenated bzip2 streams as one and draws
 * its memory from a small cache shared by all decoders.
 */
#include "AbBzip2.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <vector>

#include <bzlib.h>

struct TCustomBZip2Stream::TBZRec {
  // Zeroed, so state is null until an Init succeeds. The library's End calls null it again, and
  // both Destroy methods rely on that to know whether there is anything to release.
  bz_stream S{};
};

namespace {

void* BZAlloc(void*, int Items, int Size) {
  if (Items < 0 || Size < 0) return nullptr;
  return std::malloc(size_t(Items) * size_t(Size));
}
void BZFree(void*, void* P) { std::free(P); }

// What the decoders freed, kept for the next ones, the oldest first.
class TSpares {
 public:
  ~TSpares() {
    for (void* Block : FBlocks) std::free(Block);
  }
  // A kept block of Size bytes, or nullptr.
  void* Take(size_t Size) {
    // One cache serves decoders on all threads, so the list and its byte count change only under
    // the lock.
    std::lock_guard<std::mutex> Hold(FLock);
    // Only an exact size matches; a larger block is not handed out for a smaller request.
    for (auto I = FBlocks.begin(); I != FBlocks.end(); ++I)
      if (SizeOf(*I) == Size) {
        void* Block = *I;
        FBlocks.erase(I);
        FBytes -= Size;
        return Block;
      }
    return nullptr;
  }
  // Keeps Block, the oldest going to make room; false for one too large.
  bool Keep(void* Block) {
    const size_t Size = SizeOf(Block);
    // This also guarantees that the loop below can make room: a block within the limit fits once
    // the list is empty.
    if (Size > Limit) return false;
    std::lock_guard<std::mutex> Hold(FLock);
    // With 3 MiB kept, a block of 2 MiB pushes out the oldest ones until no more than 2 MiB
    // remain.
    while (!FBlocks.empty() && (FBlocks.size() == Slots || FBytes + Size > Limit)) {
      FBytes -= SizeOf(FBlocks.front());
      std::free(FBlocks.front());
      FBlocks.erase(FBlocks.begin());
    }
    FBlocks.push_back(Block);
    FBytes += Size;
    return true;
  }
  // Each block carries its size in front of what the library sees.
  static constexpr size_t Head = 16;  // keeps the library's alignment
  static size_t SizeOf(void* Block) { return *static_cast<size_t*>(Block); }

 private:
  static constexpr size_t Limit = size_t(4) << 20, Slots = 4;
  std::mutex FLock;
  std::vector<void*> FBlocks;
  size_t FBytes = 0;
};

TSpares& Spares() {
  // Built on first use, so it is ready however early a decoder is created.
  static TSpares S;
  return S;
}

}  // namespace

void* AbBzip2DecoderAlloc(void*, int Items, int Size) {
  if (Items < 0 || Size < 0) return nullptr;
  const size_t Want = size_t(Items) * size_t(Size);
  void* Block = Spares().Take(Want);
  // FBytes and the size comparison leave out the head, so it is added only for the allocation
  // itself.
  if (!Block) Block = std::malloc(TSpares::Head + Want);
  if (!Block) return nullptr;
  *static_cast<size_t*>(Block) = Want;
  return static_cast<char*>(Block) + TSpares::Head;
}

void AbBzip2DecoderFree(void*, void* P) {
  if (!P) return;
  void* Block = static_cast<char*>(P) - TSpares::Head;
  // When Keep returns true the cache owns the block; otherwise it is still ours to free.
  if (!Spares().Keep(Block)) std::free(Block);
}

namespace {

int CCheck(int Code) {
  // The library's errors are negative. Zero and positive codes report progress, such as
  // BZ_STREAM_END, and go back to the caller.
  if (Code < 0) throw EBZCompressionError(u"error %d", {Code});
  return Code;
}
int DCheck(int Code) {
  if (Code < 0) throw EBZDecompressionError(u"error %d", {Code});
  return Code;
}

// Hi32 is widened before the shift, which would be undefined on 32 bits. Hi32 = 1 and Lo32 = 5
// give 4,294,967,301.
Int64 Total(unsigned int Lo32, unsigned int Hi32) { return Int64(UInt64(Hi32) << 32 | Lo32); }

}  // namespace

// The library calls this on an internal failure when it is built without
// standard I/O; the default would end the process.
extern "C" void bz_internal_error(int errcode) { throw EBZip2Error(u"Compression Error %d", {errcode}); }

// ---------------------------------------------------------------------------
void TCustomBZip2Stream::Create(TStream* Strm) {
  inherited::Create();
  FStrm = Strm;
  FStrmPos = Strm->Position();
  FBuffer = std::make_unique<char[]>(BufferSize);
  FBZRec = new TBZRec;
  // Set before any Init, which allocates through them; the decompressor puts its own pair in their
  // place.
  FBZRec->S.bzalloc = &BZAlloc;
  FBZRec->S.bzfree = &BZFree;
}

void TCustomBZip2Stream::Destroy() {
  delete FBZRec;
  FBZRec = nullptr;
  inherited::Destroy();
}

void TCustomBZip2Stream::Progress(TObject* Sender) {
  if (OnProgress) OnProgress(Sender);
}

void TCustomBZip2Stream::RestoreStrmPos() {
  if (FStrm->Position() != FStrmPos) FStrm->SetPosition(FStrmPos);
}

// ---------------------------------------------------------------------------
void TBZCompressionStream::Create(TBlockSize100k BlockSize100k, TStream* Dest) {
  inherited::Create(Dest);
  FBZRec->S.next_out = FBuffer.get();
  FBZRec->S.avail_out = BufferSize;
  // The library counts block sizes from 1 to 9, in steps of 100,000 bytes, so ordinal 8 asks for
  // 900,000.
  CCheck(BZ2_bzCompressInit(&FBZRec->S, Integer(BlockSize100k) + 1, 0, 0));
}

void TBZCompressionStream::Destroy() {
  if (FBZRec && FBZRec->S.state) {
    bz_stream& S = FBZRec->S;
    // After a failed write, or freed while an exception is on its way, the
    // destination is given up: the rest is not written, and nothing raised.
    if (!FBroken && std::uncaught_exceptions() == 0) {
      try {
        // The last Write left next_in pointing past the caller's data, which may be gone by now;
        // finishing takes no more input.
        S.next_in = nullptr;
        S.avail_in = 0;
        RestoreStrmPos();
        int R;
        do {
          R = CCheck(BZ2_bzCompress(&S, BZ_FINISH));
          // Room left in the buffer means the library has nothing more to give. A full buffer has
          // to be emptied before it can go on.
          if (S.avail_out > 0) break;
          FlushBuffer(BufferSize);
        } while (R != BZ_STREAM_END);
        // Writes the partly filled buffer. If the output ended exactly with a full one,
        // FlushBuffer has already reset avail_out and nothing is written.
        if (S.avail_out < unsigned(BufferSize)) FlushBuffer(BufferSize - Integer(S.avail_out));
      } catch (...) {
        // The library's state is released before the base class deletes the record that holds it;
        // then the error goes on to the caller.
        BZ2_bzCompressEnd(&S);
        inherited::Destroy();
        throw;
      }
    }
    BZ2_bzCompressEnd(&S);
  }
  inherited::Destroy();
}

void TBZCompressionStream::FlushBuffer(Integer Count) {
  // The order matters: return to our place, write, then remember the new place, or the next flush
  // would overwrite this one.
  RestoreStrmPos();
  FStrm->WriteBuffer(FBuffer.get(), Count);
  FStrmPos = FStrm->Position();
  FBZRec->S.next_out = FBuffer.get();
  FBZRec->S.avail_out = BufferSize;
}

Integer TBZCompressionStream::Read(void*, Integer) { throw EBZCompressionError(u"Invalid stream operation"); }

Integer TBZCompressionStream::Write(const void* Buffer, Integer Count) {
  if (Count <= 0) return 0;
  bz_stream& S = FBZRec->S;
  S.next_in = static_cast<char*>(const_cast<void*>(Buffer));
  S.avail_in = unsigned(Count);
  try {
    // Runs until the library has taken all the input, so Buffer is not needed once Write returns.
    while (S.avail_in > 0) {
      CCheck(BZ2_bzCompress(&S, BZ_RUN));
      if (S.avail_out == 0) FlushBuffer(BufferSize);
      Progress(this);
    }
  } catch (...) {
    // Tells Destroy not to finish the stream. An exception from a progress handler counts too,
    // since it leaves part of the input unprocessed.
    FBroken = true;
    throw;
  }
  return Count;
}

Int64 TBZCompressionStream::Seek(Int64 Offset, TSeekOrigin Origin) {
  // The one call allowed is the query for the current position, which is the number of
  // uncompressed bytes taken so far.
  if (Offset != 0 || Origin != soCurrent) throw EBZCompressionError(u"Invalid stream operation");
  return Total(FBZRec->S.total_in_lo32, FBZRec->S.total_in_hi32);
}

float TBZCompressionStream::CompressionRate() const {
  const Int64 In = Total(FBZRec->S.total_in_lo32, FBZRec->S.total_in_hi32);
  if (In == 0) return 0;
  // The share saved, in percent: 1,000 bytes in and 250 out give 75, and output larger than the
  // input gives a negative rate. Data still held in the library's current block is not yet in the
  // output count.
  return float((1.0 - double(Total(FBZRec->S.total_out_lo32, FBZRec->S.total_out_hi32)) / double(In)) * 100.0);
}

// ---------------------------------------------------------------------------
void TBZDecompressionStream::Create(TStream* Source) {
  inherited::Create(Source);
  // Replaced before Init, so that each block is freed by the partner of the function that
  // allocated it; the decoder's free expects a size in front of the block.
  FBZRec->S.bzalloc = &AbBzip2DecoderAlloc;
  FBZRec->S.bzfree = &AbBzip2DecoderFree;
  FSourceStart = FStrmPos;
  FBZRec->S.next_in = FBuffer.get();
  // No input yet, so the first Read starts with a Refill.
  FBZRec->S.avail_in = 0;
  DCheck(BZ2_bzDecompressInit(&FBZRec->S, 0, 0));
}

void TBZDecompressionStream::Destroy() {
  if (FBZRec && FBZRec->S.state) BZ2_bzDecompressEnd(&FBZRec->S);
  inherited::Destroy();
}

bool TBZDecompressionStream::Refill() {
  const Integer N = FStrm->Read(FBuffer.get(), BufferSize);
  if (N <= 0) return false;
  FBZRec->S.next_in = FBuffer.get();
  FBZRec->S.avail_in = unsigned(N);
  FStrmPos = FStrm->Position();
  return true;
}

void TBZDecompressionStream::NextStream() {
  bz_stream& S = FBZRec->S;
  // Saved first, because Init starts the library's totals at zero again. After a stream of 900
  // bytes and 100 bytes of the next, the position is still 1,000.
  FEarlierOut += Total(S.total_out_lo32, S.total_out_hi32);
  // The rest of the input already belongs to the next stream, and the output pointers lead into
  // the caller's half-filled buffer; both are carried over the restart.
  char* const In = S.next_in;
  const unsigned InLeft = S.avail_in;
  char* const Out = S.next_out;
  const unsigned OutLeft = S.avail_out;
  BZ2_bzDecompressEnd(&S);
  DCheck(BZ2_bzDecompressInit(&S, 0, 0));
  S.next_in = In;
  S.avail_in = InLeft;
  S.next_out = Out;
  S.avail_out = OutLeft;
  FStreamEnded = false;
  FLaterStream = true;
}

Integer TBZDecompressionStream::Read(void* Buffer, Integer Count) {
  if (Count <= 0 || FDataEnded) return 0;
  bz_stream& S = FBZRec->S;
  S.next_out = static_cast<char*>(Buffer);
  S.avail_out = unsigned(Count);
  RestoreStrmPos();
  while (S.avail_out > 0) {
    // A source that has run dry does not end the loop by itself, since the library may still hold
    // decoded bytes. It is an error only if the library then cannot fill the buffer and has not
    // reached the stream's end.
    const bool SourceDone = S.avail_in == 0 && !Refill();
    if (FStreamEnded) {
      if (SourceDone) break;
      // Anything after a stream's end is the next stream (concatenated
      // files, parallel compressors); the library takes only one per state.
      NextStream();
    }
    const int R = BZ2_bzDecompress(&S);
    // In the first stream the same code goes on to DCheck and raises: a source that does not begin
    // as bzip2 is not an empty file.
    if (R == BZ_DATA_ERROR_MAGIC && FLaterStream) {
      // Bytes after a complete stream that do not start another (padding,
      // other data) are no part of the file; a later stream cut or damaged
      // after its header still fails.
      FDataEnded = true;
      Progress(this);
      break;
    }
    if (DCheck(R) == BZ_STREAM_END)
      FStreamEnded = true;
    else if (SourceDone && S.avail_out > 0)  // the library waits for input that will never come
      throw EBZDecompressionError(u"error %d", {BZ_UNEXPECTED_EOF});
    Progress(this);
  }
  // Less than Count only when the data has ended.
  return Count - Integer(S.avail_out);
}

Integer TBZDecompressionStream::Write(const void*, Integer) {
  throw EBZDecompressionError(u"Invalid stream operation");
}

Int64 TBZDecompressionStream::Seek(Int64 Offset, TSeekOrigin Origin) {
  bz_stream& S = FBZRec->S;
  const Int64 Result = FEarlierOut + Total(S.total_out_lo32, S.total_out_hi32);
  if (Offset == 0 && Origin == soBeginning) {
    // Going back means starting over: the decoder is restarted and everything counted or noted
    // about the earlier streams is dropped.
    BZ2_bzDecompressEnd(&S);
    S.next_in = FBuffer.get();
    S.avail_in = 0;
    FEarlierOut = 0;
    FStreamEnded = FLaterStream = FDataEnded = false;
    DCheck(BZ2_bzDecompressInit(&S, 0, 0));
    FStrm->SetPosition(FSourceStart);
    // Moved together with the source; otherwise the next Read would send the source back to where
    // it was before.
    FStrmPos = FSourceStart;
  } else if ((Origin == soCurrent && Offset >= 0) || (Origin == soBeginning && Offset > Result)) {
    // Forward moves decode the data and throw it away. At 1,000, a seek to 1,500 from the
    // beginning skips 500; a skip of 20,000 takes reads of 8,192, 8,192 and 3,616.
    Int64 Skip = Origin == soCurrent ? Offset : Offset - Result;
    std::unique_ptr<char[]> Discard;
    if (Skip > 0) Discard = std::make_unique<char[]>(8192);
    while (Skip > 0) {
      const Integer N = Read(Discard.get(), Integer(std::min<Int64>(Skip, 8192)));
      if (N <= 0) break;  // the data ended first
      Skip -= N;
    }
  } else {
    throw EBZDecompressionError(u"Invalid stream operation");
  }
  return Result;
}

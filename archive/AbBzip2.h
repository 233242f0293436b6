// bzip2 compression and decompression as streams over another stream.
#pragma once

#include <memory>

#include "Framework.h"

NV_EXCEPTION(EBZip2Error, Exception);
NV_EXCEPTION(EBZCompressionError, EBZip2Error);
NV_EXCEPTION(EBZDecompressionError, EBZip2Error);

// The allocation functions of the library's decoders. What a decoder frees is
// kept for the next one, up to one level-9 decoder's tables (3.7 MB): every
// stream of a file, every block decoded on its own and every zip entry takes
// a fresh decoder, whose tables would otherwise be asked of the system anew
// each time (mapped and cleared, for blocks that large).
void* AbBzip2DecoderAlloc(void* Opaque, int Items, int Size);
void AbBzip2DecoderFree(void* Opaque, void* P);

// Block sizes of 100 to 900 KB.
enum TBlockSize100k { bs1, bs2, bs3, bs4, bs5, bs6, bs7, bs8, bs9 };

class TCustomBZip2Stream : public TStream {
  NV_CLASS(TCustomBZip2Stream, TStream)
 public:
  // Called after every library call made by Read or Write.
  TNotifyEvent OnProgress;

 protected:
  void Create(TStream* Strm);
  void Destroy() override;
  virtual void Progress(TObject* Sender);
  // Puts FStrm back where this object left it, should someone have moved it.
  void RestoreStrmPos();

#ifdef NV_SMALL_BUFFERS
  static constexpr Integer BufferSize = 61;
#else
  static constexpr Integer BufferSize = 65536;
#endif
  TStream* FStrm = nullptr;  // not owned
  Int64 FStrmPos = 0;
  struct TBZRec;  // the library's stream record
  TBZRec* FBZRec = nullptr;
  std::unique_ptr<char[]> FBuffer;  // the compressed side
};

class TBZCompressionStream : public TCustomBZip2Stream {
  NV_CLASS(TBZCompressionStream, TCustomBZip2Stream)
 public:
  void Create(TBlockSize100k BlockSize100k, TStream* Dest);
  // Writes the rest of the compressed data: the destination is complete
  // only once the stream is freed. A stream whose writing failed, or one
  // freed while an exception is on its way, ends without it.
  void Destroy() override;
  Integer Read(void* Buffer, Integer Count) override;
  Integer Write(const void* Buffer, Integer Count) override;
  // Only Seek(0, soCurrent): the number of bytes taken in.
  Int64 Seek(Int64 Offset, TSeekOrigin Origin) override;
  // Percent saved: (1 - out / in) * 100; 0 before any input.
  float CompressionRate() const;

 private:
  // Hands the first Count bytes of the buffer to the destination.
  void FlushBuffer(Integer Count);
  bool FBroken = false;  // a write failed part way
};

class TBZDecompressionStream : public TCustomBZip2Stream {
  NV_CLASS(TBZDecompressionStream, TCustomBZip2Stream)
 public:
  void Create(TStream* Source);
  void Destroy() override;
  // Goes on through streams that follow one another in the source; fewer
  // bytes than asked only at the end of the data: the end of the source
  // after a complete stream, or bytes after one that do not start another
  // ("BZh" and a level '1'..'9'), which are not read further. A source that
  // ends inside a stream or its header raises EBZDecompressionError, and so
  // does damage after a stream's header.
  Integer Read(void* Buffer, Integer Count) override;
  Integer Write(const void* Buffer, Integer Count) override;
  // Seek(0, soBeginning) restarts from where the source stood at creation,
  // at the first stream; forward targets are reached by decoding. The result
  // is the output position the call started from.
  Int64 Seek(Int64 Offset, TSeekOrigin Origin) override;

 private:
  // Refills the input buffer from the source; false when it has no more.
  bool Refill();
  // A fresh library state for the stream that follows the finished one.
  void NextStream();

  Int64 FSourceStart = 0;
  Int64 FEarlierOut = 0;  // output of the streams before the current one
  bool FStreamEnded = false;  // the library reported the current stream's end
  bool FLaterStream = false;  // the current stream follows another
  bool FDataEnded = false;    // what follows the last stream is no stream
};

// The blocks of a bzip2 file decoded on worker threads. Blocks are
// independent, but not byte-aligned: the calling thread finds each one by
// its 48-bit magic at any bit offset and hands it to the library as a
// stream of its own (the file's stream header, the block's bits realigned,
// an end marker whose combined CRC is the block's), so the library decodes
// and checks it as it would in place. The calling thread checks each
// stream's combined CRC and writes the outputs in order. A worker touches
// only its job's bytes and the library; it makes no framework object and
// raises no event. The output goes out in the serial decoder's pieces.
// Bytes after a stream that do not start another end the file, as they do
// for the serial decoder. Anything unexpected (damaged or cut data, a magic
// met by chance inside a block, a file that does not start as one) hands
// the rest to the serial decoder, from the last stream start before the
// output written and past what of it was written, so the bytes written and
// the errors raised are the serial decoder's.
#pragma once

#include "Framework.h"

// Decompresses a bzip2 file (all its streams) from Source's position into
// Dest in blocks of 61,440 bytes, serially; corrupt or cut data raises
// EBZDecompressionError. Stops after Limit bytes when Limit is not negative.
void AbBzip2Decompress(TStream* Source, TStream* Dest, Int64 Limit = -1);

// The processors the process may run on (the OS layer of this module).
Integer AbBzip2Processors();

struct TAbBzip2BlockOptions {
  // Worker threads; 0: one per processor the process may run on (more
  // decoders than processors thrash each other's caches), at most
  // MaxWorkers, and the serial decoder alone on a single processor.
  Integer Workers = 0;
  // A block whose output passes this is only checked on its worker, then
  // decoded again by the calling thread straight into the destination
  // (blocks of long runs come out at up to 46 MB).
  Int64 HeldOutputLimit = 8 << 20;
  // What the scanner reads from the source at a time.
  Integer ReadChunk = 256 * 1024;
  static constexpr Integer MaxWorkers = 4;
};

// How a run went.
struct TAbBzip2BlockRun {
  Integer Parallel = 0;   // blocks decoded on workers and written
  Int64 SerialFrom = -1;  // where in the source the serial decoder took over; -1: never
  Int64 Skipped = 0;      // output it passed over, already written
  // What it held at most: blocks and stream ends found ahead of the output,
  // and the bytes of the scanner's read buffer; and the bytes the scanner
  // moved to its buffer's front.
  Integer MostAhead = 0;
  Int64 MostBuffered = 0, Moved = 0;
};

// Decompresses every stream of a bzip2 file from Source's position into
// Dest, with the bytes and errors of AbBzip2Decompress: damaged or cut data
// raises EBZDecompressionError, having written what the serial decoder
// would have; a failing write passes as it is. Files of one block go to the
// serial decoder at once. Run, when given, tells how it went, as it goes.
void AbBzip2DecompressBlocks(TStream* Source, TStream* Dest, const TAbBzip2BlockOptions& Options = {},
                             TAbBzip2BlockRun* Run = nullptr);

// The bit offset (most significant bit first) of the first block or
// end-of-stream magic that starts at or after FromBit and lies wholly within
// Data's Size bytes; -1 when there is none.
Int64 AbBzip2FindMagic(const Byte* Data, size_t Size, Int64 FromBit);

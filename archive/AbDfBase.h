// What the deflate encoder and the inflater share: the settings object, the
// format constants and tables, checksums, the write-only log, the node
// allocator and the coders' exception classes.
#pragma once

#include <vector>

#include "Framework.h"

// ---------------------------------------------------------------------------
// Option bits of TAbDeflateHelper::Options.
inline constexpr Integer dfc_CanUseStored = 1;
inline constexpr Integer dfc_CanUseStatic = 2;
inline constexpr Integer dfc_CanUseDynamic = 4;
inline constexpr Integer dfc_UseLazyMatch = 8;
inline constexpr Integer dfc_UseDeflate64 = 16;
inline constexpr Integer dfc_UseAdler32 = 32;
inline constexpr Integer dfc_CanUseHuffman = dfc_CanUseStatic | dfc_CanUseDynamic;
inline constexpr Integer dfc_TestOnly = 0x40000000;

// Format constants.
inline constexpr Integer dfc_CodeLenCodeLength = 7;
inline constexpr Integer dfc_LitDistCodeLength = 15;
inline constexpr Integer dfc_MaxCodeLength = 15;
inline constexpr Integer dfc_MaxMatchLen = 258;
inline constexpr Integer dfc_MaxMatchLen64 = 65536;
inline constexpr Integer dfc_LitExtraOffset = 257;
inline constexpr Integer dfc_DistExtraOffset = 0;

// Extra bits of the length symbols 257..287; 285 carries 16 in deflate64,
// 286 and 287 are never used.
inline constexpr Byte dfc_LitExtraBits[31] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1,  1,  2,  2,  2, 2,
                                              3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 16, 99, 99};
inline constexpr Byte dfc_DistExtraBits[32] = {0, 0, 0,  0,  1,  1,  2,  2,  3,  3,  4,
                                               4, 5, 5,  6,  6,  7,  7,  8,  8,  9,  9,
                                               10, 10, 11, 11, 12, 12, 13, 13, 14, 14};
// Symbol 285 is 258 in deflate; its base 3 here is the deflate64 reading.
inline constexpr Word dfc_LengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10,  11,  13,
                                            15, 17, 19, 23, 27, 31, 35, 43,  51,  59,
                                            67, 83, 99, 115, 131, 163, 195, 227, 3};
inline constexpr Integer dfc_DistanceBase[32] = {
    1,    2,    3,    4,    5,    7,     9,     13,    17,    25,    33,
    49,   65,   97,   129,  193,  257,   385,   513,   769,   1025,  1537,
    2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577, 32769, 49153};
// The order in which a dynamic block stores the code-length-code lengths.
inline constexpr Byte dfc_CodeLengthIndex[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                 11, 4,  12, 3, 13, 2, 14, 1, 15};

// Progress of a coder run, in percent.
using TAbProgressStep = TEvent<void(Integer Percent)>;

// ---------------------------------------------------------------------------
// Settings and results of one deflate or inflate run.
class TAbDeflateHelper : public TObject {
  NV_CLASS(TAbDeflateHelper, TObject)
 public:
  void Create();
  // Copies the settings; the two result sizes stay.
  void Assign(TAbDeflateHelper* aHelper);

  Integer AmpleLength() const { return FAmpleLength; }
  void SetAmpleLength(Integer Value);
  Integer ChainLength() const { return FChainLength; }
  void SetChainLength(Integer Value);
  const String& LogFile() const { return FLogFile; }
  void SetLogFile(const String& Value) { FLogFile = Value; }
  Integer MaxLazyLength() const { return FMaxLazy; }
  void SetMaxLazyLength(Integer Value);
  TAbProgressStep OnProgressStep;
  Integer Options() const { return FOptions; }
  void SetOptions(Integer Value);
  Int64 PartialSize() const { return FPartSize; }
  void SetPartialSize(Int64 Value) { FPartSize = Value; }
  Int64 CompressedSize() const { return FSizeCompressed; }
  Int64 NormalSize() const { return FSizeNormal; }
  Int64 StreamSize() const { return FStreamSize; }
  void SetStreamSize(Int64 Value) { FStreamSize = Value; }
  Integer WindowSize() const { return FWindowSize; }
  void SetWindowSize(Integer Value);
  AnsiChar PKZipOption() const { return FZipOption; }
  void SetPKZipOption(AnsiChar Value);
  // Most output an inflate run may produce (an entry's uncompressed size);
  // more is corrupt data. -1: no limit.
  Int64 OutputLimit() const { return FOutputLimit; }
  void SetOutputLimit(Int64 Value) { FOutputLimit = Value; }

  // Written by the coders.
  void SetCompressedSize(Int64 Value) { FSizeCompressed = Value; }
  void SetNormalSize(Int64 Value) { FSizeNormal = Value; }

 private:
  void SetLength(Integer& Field, Integer Value);
  Integer FAmpleLength = 8;
  Integer FChainLength = 32;
  String FLogFile;
  Integer FMaxLazy = 16;
  Integer FOptions = 15;
  Int64 FPartSize = 0;
  Int64 FSizeCompressed = 0;
  Int64 FSizeNormal = 0;
  Int64 FStreamSize = 0;
  Integer FWindowSize = 32768;
  AnsiChar FZipOption = 'n';
  Int64 FOutputLimit = -1;
};

// ---------------------------------------------------------------------------
// Running checksums, updated in place. Adler-32 starts at 1; CRC-32 starts
// at -1 and is inverted by the caller at the end.
void AbUpdateAdlerBuffer(LongInt& Adler, const void* Buffer, Integer Count);
void AbUpdateCRCBuffer(LongInt& CRC, const void* Buffer, Integer Count);

// ---------------------------------------------------------------------------
// Write-only buffered log over a file it creates.
enum TAbLineDelimiter { ldCRLF, ldLF };

class TAbLogger : public TStream {
  NV_CLASS(TAbLogger, TStream)
 public:
  static constexpr Integer LogBufferSize = 4096;
  void Create(const String& aLogName);
  void Destroy() override;
  Integer Read(void* Buffer, Integer Count) override;
  Integer Write(const void* Buffer, Integer Count) override;
  Int64 Seek(Int64 Offset, TSeekOrigin Origin) override;
  void WriteStr(const String& S);
  void WriteLine(const String& S);
  TAbLineDelimiter LineDelimiter() const { return FLineDelim; }
  void SetLineDelimiter(TAbLineDelimiter Value) { FLineDelim = Value; }

 private:
  bool Flush();
  Byte FBuffer[LogBufferSize];
  Integer FCurPos = 0;
  TAbLineDelimiter FLineDelim = ldCRLF;
  TFileStream* FStream = nullptr;
};

// ---------------------------------------------------------------------------
// Fixed-size nodes handed out from 8 KiB pages, all freed at once.
class TAbNodeManager : public TObject {
  NV_CLASS(TAbNodeManager, TObject)
 public:
  static constexpr Integer PageSize = 8192;
  void Create(Cardinal aNodeSize);
  void Destroy() override;
  void* AllocNode();
  void* AllocNodeClear();
  void FreeNode(void* aNode);
  Cardinal NodeSize() const { return FNodeSize; }
  Cardinal NodesPerPage() const { return FNodesPerPage; }
  Integer PageBytes() const { return FPageSize; }

 private:
  // Pages and free nodes are kept in lists of their own: a 64-bit link
  // does not fit the 4-byte nodes that callers may ask for.
  std::vector<void*> FFreeList;
  Cardinal FNodeSize = 0;
  Cardinal FNodesPerPage = 0;
  std::vector<void*> FPages;
  Integer FPageSize = 0;
};

// ---------------------------------------------------------------------------
// Exceptions of the coders. The internal ones carry a bare cause; the
// public ones are what leaves Inflate and Deflate.
NV_EXCEPTION(EAbAbortProgress, Exception);
NV_EXCEPTION(EAbPartSizedInflate, Exception);
NV_EXCEPTION(EAbInternalInflateError, Exception);
NV_EXCEPTION(EAbInternalDeflateError, Exception);

class EAbInflateError : public Exception {
 public:
  explicit EAbInflateError(const String& aMsg);
  static EAbInflateError CreateUnknown(const String& aMsg, const String& aErrorMsg);
  String ClassName() const override { return u"EAbInflateError"; }

 private:
  struct TRaw {};
  EAbInflateError(TRaw, const String& aMsg) : Exception(aMsg) {}
};

class EAbDeflateError : public Exception {
 public:
  explicit EAbDeflateError(const String& aMsg);
  static EAbDeflateError CreateUnknown(const String& aMsg, const String& aErrorMsg);
  String ClassName() const override { return u"EAbDeflateError"; }

 private:
  struct TRaw {};
  EAbDeflateError(TRaw, const String& aMsg) : Exception(aMsg) {}
};

// ---------------------------------------------------------------------------
// Large buffers that every entry needs again (the inflater's output window
// and input buffer, the extracted file's write block) are handed back when
// an entry is done and taken up by the next one. Freed and allocated per
// entry, they grew and trimmed the heap for every file, and the system
// cleared the new pages each time. Taken buffers keep their old contents.
enum class TAbScratch { OutputWindow, InputBuffer, FileBlock, Count };
std::vector<Byte> AbTakeScratch(TAbScratch aKind);
// Keeps aBuffer for the next taker (the larger one where one is kept
// already); aBuffer is left empty.
void AbKeepScratch(TAbScratch aKind, std::vector<Byte>& aBuffer);

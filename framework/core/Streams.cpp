// TStream and the handle, file and memory streams.
#include "Classes.h"
#include "os/Os.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

Int64 TStream::GetSize() {
  Int64 Pos = Seek(0, soCurrent);
  Int64 Result = Seek(0, soEnd);
  Seek(Pos, soBeginning);
  return Result;
}

void TStream::SetSize(Int64) {}

void TStream::ReadBuffer(void* Buffer, Integer Count) {
  if (Count != 0 && Read(Buffer, Count) != Count) throw EReadError(SReadError);
}

void TStream::WriteBuffer(const void* Buffer, Integer Count) {
  if (Count != 0 && Write(Buffer, Count) != Count) throw EWriteError(SWriteError);
}

Int64 TStream::CopyFrom(TStream* Source, Int64 Count) {
  if (Count <= 0) {
    Source->SetPosition(0);
    Count = Source->Size();
  }
  const Int64 Result = Count;
#ifdef NV_SMALL_BUFFERS
  const Integer BufSize = 61;
#else
  const Integer BufSize = 0x10000;
#endif
  std::vector<Byte> Buffer(size_t(std::min<Int64>(Count, BufSize)));
  while (Count > 0) {
    Integer N = Integer(std::min<Int64>(Count, BufSize));
    Source->ReadBuffer(Buffer.data(), N);
    WriteBuffer(Buffer.data(), N);
    Count -= N;
  }
  return Result;
}

// ---------------------------------------------------------------------------
void THandleStream::Create(THandle AHandle) {
  inherited::Create();
  FHandle = AHandle;
}

Integer THandleStream::Read(void* Buffer, Integer Count) {
  Integer R = FileRead(FHandle, Buffer, Count);
  return R < 0 ? 0 : R;
}

Integer THandleStream::Write(const void* Buffer, Integer Count) {
  Integer R = FileWrite(FHandle, Buffer, Count);
  return R < 0 ? 0 : R;
}

Int64 THandleStream::Seek(Int64 Offset, TSeekOrigin Origin) { return FileSeek(FHandle, Offset, Integer(Origin)); }

void THandleStream::SetSize(Int64 NewSize) {
  Seek(NewSize, soBeginning);
  if (!FileTruncate(FHandle, NewSize)) RaiseLastOSError();
}

// ---------------------------------------------------------------------------
void TFileStream::Create(const String& AFileName, Word Mode) { Create(AFileName, Mode, 0); }

void TFileStream::Create(const String& AFileName, Word Mode, Cardinal) {
  FFileName = AFileName;
  THandle H;
  if ((Mode & fmCreate) == fmCreate) {
    H = FileCreate(AFileName, Word(Mode & 0xFF));
    if (H == InvalidFileHandle)
      throw EFCreateError(SFCreateError, {AFileName, SysErrorMessage(GetLastOSError())});
  } else {
    H = FileOpen(AFileName, Mode);
    if (H == InvalidFileHandle)
      throw EFOpenError(SFOpenError, {AFileName, SysErrorMessage(GetLastOSError())});
  }
  inherited::Create(H);
}

void TFileStream::Destroy() {
  FileClose(FHandle);
  FHandle = InvalidFileHandle;
  inherited::Destroy();
}

// ---------------------------------------------------------------------------
void TCustomMemoryStream::SetPointer(void* Ptr, Int64 Size) {
  FMemory = Ptr;
  FSize = Size;
}

Integer TCustomMemoryStream::Read(void* Buffer, Integer Count) {
  if (FPosition < 0 || Count <= 0) return 0;
  Int64 Avail = FSize - FPosition;
  if (Avail <= 0) return 0;
  Integer N = Integer(std::min<Int64>(Avail, Count));
  std::memcpy(Buffer, static_cast<const Byte*>(FMemory) + FPosition, size_t(N));
  FPosition += N;
  return N;
}

Int64 TCustomMemoryStream::Seek(Int64 Offset, TSeekOrigin Origin) {
  Int64 Base = 0;
  switch (Origin) {
    case soBeginning: break;
    case soCurrent: Base = FPosition; break;
    case soEnd: Base = FSize; break;
  }
  // A position no Int64 holds is refused, the stream left where it was.
  Int64 NewPosition;
  if (__builtin_add_overflow(Base, Offset, &NewPosition)) throw EStreamError(SInvalidStreamOperation);
  FPosition = NewPosition;
  return FPosition;
}

Integer TCustomMemoryStream::Write(const void*, Integer) { return 0; }

void TCustomMemoryStream::SaveToStream(TStream* Stream) {
  Int64 Done = 0;
  while (Done < FSize) {
    Integer N = Integer(std::min<Int64>(FSize - Done, 0x40000000));
    Stream->WriteBuffer(static_cast<const Byte*>(FMemory) + Done, N);
    Done += N;
  }
}

void TCustomMemoryStream::SaveToFile(const String& FileName) {
  TOwned<TFileStream> S(New<TFileStream>(FileName, fmCreate));
  SaveToStream(S.get());
}

void TReadOnlyMemoryStream::Create(const void* Data, Int64 Size) {
  inherited::Create();
  SetPointer(const_cast<void*>(Data), Size);
}

// ---------------------------------------------------------------------------
void TMemoryStream::Destroy() {
  Clear();
  inherited::Destroy();
}

namespace {
// From this capacity on, under Windows, the block lies in address space
// reserved ahead of it and grows where it lies: the Windows heap moves a
// large block to fresh pages at each growth, and a fresh page costs more
// than the copy.
constexpr Int64 ReservedFrom = Int64(1) << 20;
// Eight times the capacity, 1 GiB at least, in whole 64 KiB units: address
// space costs nothing until it is committed, and a block that outgrows its
// reservation is copied once more.
constexpr Int64 ReserveAhead = 8;
constexpr Int64 LeastReserve = Int64(1) << 30;
constexpr Int64 ReserveUnit = Int64(64) << 10;
constexpr Int64 Delta = 0x2000;
// The largest block asked of the system: a whole number of 8 KiB blocks,
// so that rounding a capacity up never passes the largest Int64.
constexpr Int64 MostCapacity = Int64(std::min<UInt64>(UInt64(SIZE_MAX) / 2, UInt64(INT64_MAX)) & ~UInt64(Delta - 1));
}  // namespace

void* TMemoryStream::Realloc(Int64& NewCapacity) {
  if (NewCapacity > MostCapacity) throw EStreamError(SMemoryStreamError);
  if (NewCapacity > 0 && NewCapacity != FSize) NewCapacity = (NewCapacity + (Delta - 1)) & ~(Delta - 1);
  if (NewCapacity == FCapacity) return FMemory;
  if (NewCapacity <= 0) {
    FreeBlock();
    NewCapacity = 0;
    return nullptr;
  }
  if (FReserved > 0 || NewCapacity >= ReservedFrom)
    if (void* P = ReservedRealloc(NewCapacity)) return P;
  // Where no address space could be reserved, the heap holds it.
  if (FReserved > 0) {
    void* P = std::malloc(size_t(NewCapacity));
    if (!P) throw EStreamError(SMemoryStreamError);
    std::memcpy(P, FMemory, size_t(std::min(FCapacity, NewCapacity)));
    FreeBlock();
    return P;
  }
  void* P = std::realloc(FMemory, size_t(NewCapacity));
  if (!P) throw EStreamError(SMemoryStreamError);
  return P;
}

void* TMemoryStream::ReservedRealloc(Int64 NewCapacity) {
  if (NewCapacity <= FReserved) {
    if (NewCapacity > FCapacity) {
      if (!nv::os::CommitMemory(FMemory, size_t(FCapacity), size_t(NewCapacity)))
        throw EStreamError(SMemoryStreamError);
    } else {
      nv::os::DecommitMemory(FMemory, size_t(NewCapacity), size_t(FCapacity));
    }
    return FMemory;
  }
  Int64 Reserve = NewCapacity;
  if (NewCapacity <= Int64(SIZE_MAX / 2) / ReserveAhead)
    Reserve = (std::max(NewCapacity * ReserveAhead, LeastReserve) + ReserveUnit - 1) & ~(ReserveUnit - 1);
  void* P = nv::os::ReserveMemory(size_t(Reserve));
  if (!P && Reserve > NewCapacity) P = nv::os::ReserveMemory(size_t(Reserve = NewCapacity));
  if (!P) return nullptr;
  if (!nv::os::CommitMemory(P, 0, size_t(NewCapacity))) {
    nv::os::ReleaseMemory(P, size_t(Reserve));
    throw EStreamError(SMemoryStreamError);
  }
  if (FCapacity > 0) std::memcpy(P, FMemory, size_t(std::min(FCapacity, NewCapacity)));
  FreeBlock();
  FReserved = Reserve;
  return P;
}

void TMemoryStream::FreeBlock() {
  if (FReserved > 0)
    nv::os::ReleaseMemory(FMemory, size_t(FReserved));
  else
    std::free(FMemory);
  FReserved = 0;
}

// A capacity below the size takes the size down with it, and a position
// past the new end to it, as SetSize does: the bytes stay inside the block.
void TMemoryStream::SetCapacity(Int64 NewCapacity) {
  if (NewCapacity < 0) throw EStreamError(SMemoryStreamError);
  const bool Cut = NewCapacity < FSize;
  const Int64 NewSize = Cut ? NewCapacity : FSize;
  void* P = Realloc(NewCapacity);
  SetPointer(P, NewSize);
  FCapacity = NewCapacity;
  if (Cut && FPosition > NewSize) FPosition = NewSize;
}

void TMemoryStream::Clear() {
  SetCapacity(0);
  FSize = 0;
  FPosition = 0;
}

void TMemoryStream::SetSize(Int64 NewSize) {
  if (NewSize < 0) throw EStreamError(SMemoryStreamError);
  Int64 OldPosition = FPosition;
  Int64 OldSize = FSize;
  SetCapacity(NewSize);
  FSize = NewSize;
  if (NewSize > OldSize) std::memset(static_cast<Byte*>(FMemory) + OldSize, 0, size_t(NewSize - OldSize));
  if (OldPosition > NewSize) Seek(0, soEnd);
}

// A write past the capacity asks for half as much again as it holds: a heap
// that copies the block at each growth (the Windows one does) then copies
// each byte a bounded number of times, however many small writes fill it.
// Where so much cannot be had, the room the write needs is enough.
void TMemoryStream::GrowFor(Int64 End) {
  const Int64 Grown = FCapacity + std::min(FCapacity / 2, INT64_MAX - FCapacity);
  if (Grown > End) {
    try {
      SetCapacity(Grown);
      return;
    } catch (const EStreamError&) {
    }
  }
  SetCapacity(End);
}

Integer TMemoryStream::Write(const void* Buffer, Integer Count) {
  if (FPosition < 0 || Count <= 0) return 0;
  // No block reaches past the largest Int64: refused as any block too
  // large for memory is, before anything moves.
  if (FPosition > INT64_MAX - Count) throw EStreamError(SMemoryStreamError);
  if (FPosition + Count > FCapacity) GrowFor(FPosition + Count);
  std::memcpy(static_cast<Byte*>(FMemory) + FPosition, Buffer, size_t(Count));
  TakeWritten(Count);
  return Count;
}

void TMemoryStream::TakeWritten(Integer Count) {
  if (Count <= 0) return;
  if (FPosition < 0 || Count > FCapacity - FPosition) throw EWriteError(SWriteError);
  const Int64 Pos = FPosition + Count;
  if (Pos > FSize) {
    // A gap left by seeking past the end reads as zeros.
    if (FPosition > FSize) std::memset(static_cast<Byte*>(FMemory) + FSize, 0, size_t(FPosition - FSize));
    FSize = Pos;
  }
  FPosition = Pos;
}

void TMemoryStream::LoadFromStream(TStream* Stream) {
  Stream->SetPosition(0);
  Int64 Count = Stream->Size();
  SetSize(Count);
  Int64 Done = 0;
  while (Done < Count) {
    Integer N = Integer(std::min<Int64>(Count - Done, 0x40000000));
    Stream->ReadBuffer(static_cast<Byte*>(FMemory) + Done, N);
    Done += N;
  }
}

void TMemoryStream::LoadFromFile(const String& FileName) {
  TOwned<TFileStream> S(New<TFileStream>(FileName, Word(fmOpenRead | fmShareDenyWrite)));
  LoadFromStream(S.get());
}

// ---------------------------------------------------------------------------
void TBytesStream::Create(const TBytes& ABytes) {
  inherited::Create();
  if (!ABytes.empty()) {
    WriteBuffer(ABytes.data(), Integer(ABytes.size()));
    SetPosition(0);
  }
}

TBytes TBytesStream::Bytes() const {
  const Byte* P = static_cast<const Byte*>(FMemory);
  return P ? TBytes(P, P + FSize) : TBytes();
}

void TStringStream::Create(const String& AString) {
  inherited::Create();
  WriteString(AString);
  SetPosition(0);
}

String TStringStream::DataString() const {
  const char* P = static_cast<const char*>(FMemory);
  return P ? UTF8ToString(std::string(P, size_t(FSize))) : String();
}

String TStringStream::ReadString(Integer Count) {
  std::string S(size_t(std::max<Integer>(Count, 0)), '\0');
  Integer N = Read(S.data(), Integer(S.size()));
  S.resize(size_t(N));
  return UTF8ToString(S);
}

void TStringStream::WriteString(const String& AString) {
  std::string S = UTF8Encode(AString);
  if (!S.empty()) WriteBuffer(S.data(), Integer(S.size()));
}

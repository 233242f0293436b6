// TStreamAdapter: every method catches, so nothing unwinds into COM callers.
#include "StreamAdapter.h"

#include <climits>

namespace {
// Runs the body and turns whatever it throws into an HRESULT. The two memory handlers stand apart
// from the last one so that a caller can tell lack of memory from other failures.
template <class F>
HRESULT Guard(F&& Body) {
  try {
    return Body();
  } catch (const EOutOfMemory&) {
    return E_OUTOFMEMORY;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_FAIL;
  }
}
}  // namespace

void TStreamAdapter::Create(TStream* AStream, TStreamOwnership Ownership) {
  inherited::Create();
  FStream = AStream;
  FOwnership = Ownership;
}

void TStreamAdapter::Destroy() {
  // With soReference the stream stays the caller's and has to outlive the adapter, because the
  // methods below use FStream without a null test.
  if (FOwnership == soOwned) FreeAndNil(FStream);
  inherited::Destroy();
}

HRESULT TStreamAdapter::QueryInterface(REFIID Riid, void** Object) {
  if (!Object) return E_POINTER;
  if (IsEqualIID(Riid, IID_IUnknown) || IsEqualIID(Riid, IID_ISequentialStream) || IsEqualIID(Riid, IID_IStream)) {
    *Object = static_cast<IStream*>(this);
    // The pointer handed out carries its own reference, which the caller gives back with Release.
    // An IID not listed above gets a null pointer and leaves the count alone.
    AddRef();
    return S_OK;
  }
  *Object = nullptr;
  return E_NOINTERFACE;
}

ULONG TStreamAdapter::AddRef() { return ULONG(InterlockedIncrement(&FRefCount)); }

ULONG TStreamAdapter::Release() {
  // The new count is kept in a local: once Free has run, FRefCount is gone with the object, yet
  // the count must still be returned.
  LONG N = InterlockedDecrement(&FRefCount);
  if (N == 0) {
    try {
      Free();
    } catch (...) {
    }
  }
  return ULONG(N);
}

HRESULT TStreamAdapter::Read(void* Buffer, ULONG Count, ULONG* Done) {
  return Guard([&]() -> HRESULT {
    if (!Buffer) return STG_E_INVALIDPOINTER;
    // The request is cut to INT_MAX, since the count is passed as a signed Integer. Asking for 100
    // bytes with 40 left sets Done to 40 and returns S_FALSE.
    Integer N = FStream->Read(Buffer, Integer(std::min<ULONG>(Count, INT_MAX)));
    if (Done) *Done = ULONG(N);
    return ULONG(N) < Count ? S_FALSE : S_OK;
  });
}

HRESULT TStreamAdapter::Write(const void* Buffer, ULONG Count, ULONG* Done) {
  return Guard([&]() -> HRESULT {
    if (!Buffer) return STG_E_INVALIDPOINTER;
    Integer N = FStream->Write(Buffer, Integer(std::min<ULONG>(Count, INT_MAX)));
    if (Done) *Done = ULONG(N);
    return ULONG(N) < Count ? STG_E_CANTSAVE : S_OK;
  });
}

HRESULT TStreamAdapter::Seek(LARGE_INTEGER Move, DWORD Origin, ULARGE_INTEGER* NewPosition) {
  return Guard([&]() -> HRESULT {
    if (Origin > STREAM_SEEK_END) return STG_E_INVALIDFUNCTION;
    // The COM origins 0, 1 and 2 (start, current, end) are cast straight across, so TSeekOrigin
    // has to keep that order.
    Int64 P = FStream->Seek(Move.QuadPart, TSeekOrigin(Origin));
    if (P < 0) return STG_E_INVALIDFUNCTION;
    if (NewPosition) NewPosition->QuadPart = ULONGLONG(P);
    return S_OK;
  });
}

HRESULT TStreamAdapter::SetSize(ULARGE_INTEGER NewSize) {
  return Guard([&]() -> HRESULT {
    FStream->SetSize(Int64(NewSize.QuadPart));
    // The size is read back, so a stream that ignores the request without throwing still gives
    // E_FAIL.
    return FStream->Size() == Int64(NewSize.QuadPart) ? S_OK : E_FAIL;
  });
}

HRESULT TStreamAdapter::CopyTo(IStream* Dest, ULARGE_INTEGER Count, ULARGE_INTEGER* Read, ULARGE_INTEGER* Written) {
  return Guard([&]() -> HRESULT {
    if (!Dest) return STG_E_INVALIDPOINTER;
    Byte Buffer[32768];
    ULONGLONG Left = Count.QuadPart, TotalRead = 0, TotalWritten = 0;
    HRESULT Result = S_OK;
    while (Left > 0) {
      Integer N = FStream->Read(Buffer, Integer(std::min<ULONGLONG>(Left, sizeof Buffer)));
      if (N <= 0) break;
      TotalRead += ULONGLONG(N);
      ULONG W = 0;
      Result = Dest->Write(Buffer, ULONG(N), &W);
      TotalWritten += W;
      // A destination may take part of a block and still report success; that becomes
      // STG_E_MEDIUMFULL. Running out of source bytes is no error: the loop ends with S_OK and the
      // totals tell how much was copied.
      if (FAILED(Result) || W < ULONG(N)) {
        if (SUCCEEDED(Result)) Result = STG_E_MEDIUMFULL;
        break;
      }
      Left -= ULONGLONG(N);
    }
    if (Read) Read->QuadPart = TotalRead;
    if (Written) Written->QuadPart = TotalWritten;
    return Result;
  });
}

HRESULT TStreamAdapter::Commit(DWORD) { return S_OK; }

HRESULT TStreamAdapter::Revert() { return STG_E_REVERTED; }

HRESULT TStreamAdapter::LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) { return STG_E_INVALIDFUNCTION; }

HRESULT TStreamAdapter::UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) { return STG_E_INVALIDFUNCTION; }

HRESULT TStreamAdapter::Stat(STATSTG* Stat, DWORD) {
  return Guard([&]() -> HRESULT {
    if (!Stat) return STG_E_INVALIDPOINTER;
    *Stat = STATSTG{};
    Stat->type = STGTY_STREAM;
    Stat->cbSize.QuadPart = ULONGLONG(FStream->Size());
    Stat->grfMode = STGM_READWRITE;
    return S_OK;
  });
}

HRESULT TStreamAdapter::Clone(IStream** Result) {
  if (Result) *Result = nullptr;
  return E_NOTIMPL;
}

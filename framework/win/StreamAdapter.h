// A COM IStream over a framework stream, for system code that reads and
// writes through IStream (image lists, GDI+).
#pragma once

#include "Graphics.h"

#include <objidl.h>

NV_ENUM(TStreamOwnership, soReference, soOwned)

// Reference counted the COM way: it starts at 0, the first AddRef (or
// QueryInterface) takes it to 1, and the last Release frees the adapter (and
// the stream when owned). No exception leaves a method: failures become
// HRESULTs.
class TStreamAdapter : public TObject, public IStream {
  NV_CLASS(TStreamAdapter, TObject)
 public:
  void Create(TStream* AStream, TStreamOwnership Ownership = soReference);
  void Destroy() override;
  TStream* Stream() const { return FStream; }
  TStreamOwnership StreamOwnership() const { return FOwnership; }
  void SetStreamOwnership(TStreamOwnership Value) { FOwnership = Value; }

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID Riid, void** Object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  // ISequentialStream
  HRESULT STDMETHODCALLTYPE Read(void* Buffer, ULONG Count, ULONG* Done) override;
  HRESULT STDMETHODCALLTYPE Write(const void* Buffer, ULONG Count, ULONG* Done) override;
  // IStream
  HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER Move, DWORD Origin, ULARGE_INTEGER* NewPosition) override;
  HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER NewSize) override;
  HRESULT STDMETHODCALLTYPE CopyTo(IStream* Dest, ULARGE_INTEGER Count, ULARGE_INTEGER* Read,
                                   ULARGE_INTEGER* Written) override;
  HRESULT STDMETHODCALLTYPE Commit(DWORD Flags) override;
  HRESULT STDMETHODCALLTYPE Revert() override;
  HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER Offset, ULARGE_INTEGER Count, DWORD Type) override;
  HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER Offset, ULARGE_INTEGER Count, DWORD Type) override;
  HRESULT STDMETHODCALLTYPE Stat(STATSTG* Stat, DWORD Flag) override;
  HRESULT STDMETHODCALLTYPE Clone(IStream** Result) override;

 private:
  TStream* FStream = nullptr;
  TStreamOwnership FOwnership = soReference;
  LONG FRefCount = 0;
};

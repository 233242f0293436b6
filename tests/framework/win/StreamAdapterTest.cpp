// The COM stream over a framework stream.
#include "StreamAdapter.h"

#include <gtest/gtest.h>

namespace {

// Drives a TStreamAdapter through its IStream interface, checking result codes, byte counts,
// positions and who frees the wrapped stream. The stream class here sets a caller's flag when
// destroyed and can raise on writes, so the second test can observe ownership and exceptions
// turned into results.
class TWatchedStream : public TMemoryStream {
  NV_CLASS(TWatchedStream, TMemoryStream)
 public:
  void Destroy() override {
    // Set before the inherited call, after which the fields may be gone; the flag must outlive the
    // stream.
    if (Freed) *Freed = true;
    inherited::Destroy();
  }
  Integer Write(const void* Buffer, Integer Count) override {
    if (FailWrites) throw EWriteError(SWriteError);
    return inherited::Write(Buffer, Count);
  }
  bool* Freed = nullptr;
  bool FailWrites = false;
};

TEST(StreamAdapter, ReadsWritesSeeksAndReportsTheSize) {
  TOwned<TMemoryStream> M(New<TMemoryStream>());
  auto* A = New<TStreamAdapter>(M.get(), soReference);
  IStream* S = nullptr;
  ASSERT_EQ(A->QueryInterface(IID_IStream, reinterpret_cast<void**>(&S)), S_OK);
  ULONG N = 0;
  EXPECT_EQ(S->Write("abcdef", 6, &N), S_OK);
  EXPECT_EQ(N, 6u);
  LARGE_INTEGER Move{};
  Move.QuadPart = 2;
  ULARGE_INTEGER Pos{};
  EXPECT_EQ(S->Seek(Move, STREAM_SEEK_SET, &Pos), S_OK);
  EXPECT_EQ(Pos.QuadPart, 2u);
  // Zero-filled, so the four bytes left after offset 2 of six end in a null for EXPECT_STREQ.
  char Buf[8] = {};
  EXPECT_EQ(S->Read(Buf, 8, &N), S_FALSE);  // short read
  EXPECT_EQ(N, 4u);
  EXPECT_STREQ(Buf, "cdef");
  STATSTG St{};
  EXPECT_EQ(S->Stat(&St, STATFLAG_NONAME), S_OK);
  EXPECT_EQ(St.cbSize.QuadPart, 6u);
  EXPECT_EQ(St.type, DWORD(STGTY_STREAM));
  EXPECT_EQ(S->Stat(nullptr, STATFLAG_NONAME), STG_E_INVALIDPOINTER);
  Move.QuadPart = 0;
  // Seek origins run from 0 to 2, so 7 must be refused.
  EXPECT_EQ(S->Seek(Move, 7, nullptr), STG_E_INVALIDFUNCTION);
  EXPECT_EQ(S->Release(), 0u);
  EXPECT_EQ(M->Size(), 6);  // not owned: still there
}

TEST(StreamAdapter, TheLastReleaseFreesAnOwnedStreamAndErrorsBecomeResults) {
  bool Freed = false;
  // Held raw because the soOwned adapter frees it; a TOwned here would free it twice.
  auto* W = New<TWatchedStream>();
  W->Freed = &Freed;
  TOwned<TWatchedStream> Failing(New<TWatchedStream>());
  Failing->FailWrites = true;
  auto* F = New<TStreamAdapter>(Failing.get());
  F->AddRef();
  ULONG N = 0;
  EXPECT_EQ(F->Write("x", 1, &N), E_FAIL);  // the stream raised; COM gets a result
  F->Release();

  auto* A = New<TStreamAdapter>(W, soOwned);
  A->AddRef();
  A->AddRef();
  // Two references less one leaves one, so the stream must still live.
  A->Release();
  EXPECT_FALSE(Freed);
  A->Release();
  EXPECT_TRUE(Freed);
}

}  // namespace

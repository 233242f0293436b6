// Traditional zip decryption: the three-key stream cipher and a read-only
// stream that decrypts another stream on the fly once the entry's 12-byte
// encryption header has been verified with the password.
#pragma once

#include "Framework.h"

struct TAbZipEncryptHeader {
  Byte Bytes[12] = {};
};

// The cipher's keys as plain data, so that a thread which may touch no
// framework object decrypts with the same code.
struct TAbZipKeys {
  Cardinal State[3] = {};
  // Sets the keys from the password bytes and decrypts a copy of the header:
  // True when its last byte is the top byte of CheckValue.
  bool Start(const RawByteString& Password, const TAbZipEncryptHeader& Header, Cardinal CheckValue);
  void Decode(void* Buffer, Integer Count);
};

class TAbZipDecryptEngine : public TObject {
  NV_CLASS(TAbZipDecryptEngine, TObject)
 public:
  // Sets the keys from aPassphrase (ANSI code page bytes), decrypts the
  // header and compares its last byte with the top byte of aCheckValue.
  bool VerifyHeader(const TAbZipEncryptHeader& aHeader, const String& aPassphrase, Cardinal aCheckValue);
  Byte Decode(Byte aCh);
  void DecodeBuffer(void* aBuffer, Integer aCount);
  bool Ready() const { return FReady; }

 private:
  bool FReady = false;
  TAbZipKeys FKeys;
};

class TAbDfDecryptStream : public TStream {
  NV_CLASS(TAbDfDecryptStream, TStream)
 public:
  void Create(TStream* aStream, Cardinal aCheckValue, const String& aPassphrase);
  void Destroy() override;
  // Reads and verifies the encryption header; on failure the source goes
  // back to the header's start so another password can be tried.
  bool IsValid();
  Integer Read(void* Buffer, Integer Count) override;
  Integer Write(const void* Buffer, Integer Count) override;
  Int64 Seek(Int64 Offset, TSeekOrigin Origin) override;

  bool OwnsStream() const { return FOwnsStream; }
  void SetOwnsStream(bool V) { FOwnsStream = V; }

 private:
  Cardinal FCheckValue = 0;
  TAbZipDecryptEngine* FEngine = nullptr;
  bool FOwnsStream = false;
  String FPassphrase;
  bool FReady = false;
  TStream* FStream = nullptr;
};

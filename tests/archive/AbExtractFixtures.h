// The zip archives of the extraction fixture (made by independent tools)
// and their raw entries read straight from the bytes.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "AbDfCryS.h"
#include "AbSandbox.h"
#include "Framework.h"
#include "NvTestFiles.h"

namespace abtest {

// A file of the extraction fixture, named the way the library names paths.
inline String ExtractFixture(const std::string& Name) {
  return LibPath(nv::test::FixtureDir("extract_archives") / Name);
}

inline std::string FixtureBytes(const std::string& Name) {
  auto B = nv::test::ReadFile(nv::test::FixtureDir("extract_archives") / Name);
  return {B.begin(), B.end()};
}

inline Cardinal Le(const std::string& D, size_t At, int Bytes) {
  Cardinal V = 0;
  for (int I = Bytes - 1; I >= 0; --I) V = V << 8 | Byte(D.at(At + size_t(I)));
  return V;
}

inline void PutLe(std::string& D, size_t At, Cardinal V, int Bytes) {
  for (int I = 0; I < Bytes; ++I, V >>= 8) D.at(At + size_t(I)) = char(V & 0xFF);
}

// The bytes of an archive. A split set's parts (name.z01, name.z02, ...) come
// first; Parts holds where each part starts.
struct TZipImage {
  TZipImage(std::string Zip) : Bytes(std::move(Zip)) {}
  std::string Bytes;
  std::vector<size_t> Parts = {0};
};

inline TZipImage ZipImage(const std::string& Name) {
  TZipImage Image{std::string()};
  Image.Parts.clear();
  const std::string Stem = Name.substr(0, Name.rfind('.'));
  for (int N = 1;; ++N) {
    char Ext[16];
    std::snprintf(Ext, sizeof Ext, ".z%02d", N);
    if (!std::filesystem::exists(nv::test::FixtureDir("extract_archives") / (Stem + Ext))) break;
    Image.Parts.push_back(Image.Bytes.size());
    Image.Bytes += FixtureBytes(Stem + Ext);
  }
  Image.Parts.push_back(Image.Bytes.size());
  Image.Bytes += FixtureBytes(Name);
  return Image;
}

// One entry as the central directory and its local header store it.
struct TRawEntry {
  std::string Name;
  size_t Central = 0, Local = 0, Data = 0;  // offsets of the records and of the data
  Word LocalFlags = 0, Method = 0, LocalTime = 0;
  Cardinal Crc = 0, CompressedSize = 0;
  bool Encrypted() const { return LocalFlags & 1; }
  // What the encryption header's last byte is checked against.
  Cardinal CheckValue() const { return (LocalFlags & 8) ? Cardinal(LocalTime) << 16 : Crc; }
};

inline std::vector<TRawEntry> RawEntries(const TZipImage& Image) {
  const std::string& Zip = Image.Bytes;
  size_t Eocd = Zip.rfind(std::string("PK\x05\x06", 4));
  std::vector<TRawEntry> Result;
  size_t P = Image.Parts.at(Le(Zip, Eocd + 6, 2)) + Le(Zip, Eocd + 16, 4);
  for (Cardinal I = 0, N = Le(Zip, Eocd + 10, 2); I < N; ++I) {
    TRawEntry E;
    E.Central = P;
    E.Method = Word(Le(Zip, P + 10, 2));
    E.Crc = Le(Zip, P + 16, 4);
    E.CompressedSize = Le(Zip, P + 20, 4);
    const size_t NameLen = Le(Zip, P + 28, 2);
    E.Name = Zip.substr(P + 46, NameLen);
    E.Local = Image.Parts.at(Le(Zip, P + 34, 2)) + Le(Zip, P + 42, 4);
    E.LocalFlags = Word(Le(Zip, E.Local + 6, 2));
    E.LocalTime = Word(Le(Zip, E.Local + 10, 2));
    E.Data = E.Local + 30 + Le(Zip, E.Local + 26, 2) + Le(Zip, E.Local + 28, 2);
    Result.push_back(E);
    P += 46 + NameLen + Le(Zip, P + 30, 2) + Le(Zip, P + 32, 2);
  }
  return Result;
}

inline bool HeaderAccepts(const std::string& Zip, const TRawEntry& E, const String& Password) {
  TAbZipEncryptHeader H;
  std::memcpy(H.Bytes, Zip.data() + E.Data, sizeof H.Bytes);
  TOwned<TAbZipDecryptEngine> Engine(New<TAbZipDecryptEngine>());
  return Engine->VerifyHeader(H, Password, E.CheckValue());
}

// A wrong password that every encrypted entry's header rejects (one in 256
// wrong passwords passes a header check, and the headers are random).
inline String RejectedPassword(const TZipImage& Image) {
  for (Integer I = 0;; ++I) {
    const String Candidate = u"wrong" + IntToStr(I);
    bool Rejected = true;
    for (const TRawEntry& E : RawEntries(Image))
      if (E.Encrypted() && HeaderAccepts(Image.Bytes, E, Candidate)) Rejected = false;
    if (Rejected) return Candidate;
  }
}

}  // namespace abtest

// Extraction of one zip entry whose data is arbitrary bytes. The input is a
// small header, then the entry's data:
//   byte 0      bit 0 encrypted, bit 1 data descriptor, bits 2-3 method
//               (stored, deflated, deflate64, LZMA)
//   bytes 1-2   DOS time (the password check byte with a data descriptor)
//   bytes 3-6   CRC-32
//   bytes 7-9   uncompressed size
// The password is "secret". Bad data may only fail the item; the output
// never exceeds the entry's size. An encrypted entry is also extracted
// from a file of three copies of it, through the unzipper, which decrypts
// the later copies ahead on workers: each copy must end as it does through
// an archive on a caller's stream, which never decrypts ahead.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "AbSandbox.h"
#include "AbUnzPrc.h"
#include "AbUnzper.h"
#include "Framework.h"

namespace {
void Put(std::string& S, uint32_t V, int Bytes) {
  for (int I = 0; I < Bytes; ++I, V >>= 8) S.push_back(char(V & 0xFF));
}

// An archive of Copies entries around the data, the first named entry.bin.
std::string Archive(uint16_t Flags, uint16_t Method, uint16_t Time, uint32_t Crc, uint32_t Size,
                    const uint8_t* Data, size_t DataSize, int Copies = 1) {
  auto Header = [&](bool Central, const std::string& Name, uint32_t Offset) {
    std::string H;
    Put(H, Central ? 0x02014B50 : 0x04034B50, 4);
    if (Central) Put(H, 20, 2);
    Put(H, 20, 2);
    Put(H, Flags, 2);
    Put(H, Method, 2);
    Put(H, Time, 2);
    Put(H, 0x5821, 2);
    Put(H, Crc, 4);
    Put(H, uint32_t(DataSize), 4);
    Put(H, Size, 4);
    Put(H, uint32_t(Name.size()), 2);
    Put(H, 0, 2);
    if (Central) {
      Put(H, 0, 2);
      Put(H, 0, 2);
      Put(H, 0, 2);
      Put(H, 0x20, 4);
      Put(H, Offset, 4);
    }
    return H + Name;
  };
  std::string Z, Dir;
  for (int I = 0; I < Copies; ++I) {
    const std::string Name = I == 0 ? "entry.bin" : "copy" + std::to_string(I) + ".bin";
    Dir += Header(true, Name, uint32_t(Z.size()));
    Z += Header(false, Name, 0);
    Z.append(reinterpret_cast<const char*>(Data), DataSize);
  }
  const uint32_t DirOffset = uint32_t(Z.size());
  Z += Dir;
  Put(Z, 0x06054B50, 4);
  Put(Z, 0, 4);
  Put(Z, uint32_t(Copies), 2);
  Put(Z, uint32_t(Copies), 2);
  Put(Z, uint32_t(Dir.size()), 4);
  Put(Z, DirOffset, 4);
  Put(Z, 0, 2);
  return Z;
}

struct TFailure {
  String Name;
  TAbErrorClass Class;
  Integer Code;
  bool operator==(const TFailure&) const = default;
};

TAbArchiveItemFailureEvent Recorder(std::vector<TFailure>& Failures) {
  return TAbArchiveItemFailureEvent::Bind(
      [&Failures](TObject*, TAbArchiveItem* Item, TAbProcessType, TAbErrorClass Class, Integer Code) {
        Failures.push_back({Item->FileName(), Class, Code});
      });
}

// Every file below the sandbox with its bytes.
std::vector<std::pair<std::string, std::string>> Contents(const abtest::TSandbox& Box) {
  std::vector<std::pair<std::string, std::string>> Result;
  for (const std::string& Name : Box.Files())
    Result.emplace_back(Name, abtest::ReadText(Box.Path(abtest::LibName(Name))));
  return Result;
}

void ExtractAhead(const std::string& Zip) {
  abtest::TSandbox Work, Serial, Ahead;
  const String Path = Work.Path(u"copies.zip");
  abtest::WriteText(Path, Zip);
  std::vector<TFailure> SerialFailures, AheadFailures;
  {
    TOwned<TFileStream> File(New<TFileStream>(Path, Word(fmOpenRead | fmShareDenyNone)));
    TOwned<TAbZipArchive> A(New<TAbZipArchive>(File.get(), Path));
    A->Load();
    A->ExtractHelper = TAbArchiveItemExtractEvent::Bind(&AbUnzip);
    A->SetBaseDirectory(Serial.Root);
    A->SetPassword(u"secret");
    A->OnProcessItemFailure = Recorder(SerialFailures);
    A->ExtractFiles(u"*");
    if (A->PrefetchedEntries() != 0) std::abort();
  }
  TOwned<TAbUnZipper> U(New<TAbUnZipper>(nullptr));
  U->SetFileName(Path);
  U->SetBaseDirectory(Ahead.Root);
  U->SetPassword(u"secret");
  U->OnProcessItemFailure = Recorder(AheadFailures);
  U->ExtractFiles(u"*");
  if (AheadFailures != SerialFailures || Contents(Ahead) != Contents(Serial)) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 10) return 0;
  static const uint16_t Methods[4] = {0, 8, 9, 14};
  const uint16_t Flags = uint16_t((Data[0] & 1) | ((Data[0] & 2) << 2));
  const uint16_t Method = Methods[(Data[0] >> 2) & 3];
  const uint16_t Time = uint16_t(Data[1] | Data[2] << 8);
  const uint32_t Crc = uint32_t(Data[3]) | uint32_t(Data[4]) << 8 | uint32_t(Data[5]) << 16 | uint32_t(Data[6]) << 24;
  const uint32_t EntrySize = uint32_t(Data[7]) | uint32_t(Data[8]) << 8 | uint32_t(Data[9]) << 16;
  const std::string Zip = Archive(Flags, Method, Time, Crc, EntrySize, Data + 10, Size - 10);

  TOwned<TReadOnlyMemoryStream> Stream(New<TReadOnlyMemoryStream>(Zip.data(), Int64(Zip.size())));
  TOwned<TAbZipArchive> Zipped(New<TAbZipArchive>(Stream.get(), String(u"fuzz.zip")));
  Zipped->Load();
  Zipped->SetPassword(u"secret");
  Zipped->ExtractToStreamHelper = TAbArchiveItemExtractToStreamEvent::Bind(&AbUnzipToStream);
  Zipped->TestHelper = TAbArchiveItemTestEvent::Bind(&AbTestZipItem);
  TOwned<TMemoryStream> Out(New<TMemoryStream>());
  // Failures of the item go to the failure event; none may escape.
  Zipped->ExtractToStream(u"entry.bin", Out.get());
  if (Out->Size() > Int64(EntrySize)) std::abort();
  Zipped->TagItems(u"*");
  try {
    Zipped->TestTaggedItems();
  } catch (const Exception&) {
  }
  if (Flags & 1) ExtractAhead(Archive(Flags, Method, Time, Crc, EntrySize, Data + 10, Size - 10, 3));
  return 0;
}

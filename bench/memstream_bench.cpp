// One zip entry extracted into a memory stream against the same entry
// extracted into a file, and a memory stream filled by 32 KiB writes,
// growing and with its whole capacity set first.
//   memstream_bench [ROUNDS [MIB...]]
// For each size (16, 64 and 256 MiB by default) the program makes a zip of
// one deflated entry of text in the temporary folder, then times
// TAbUnZipper::ExtractToStream into a TMemoryStream and into a TFileStream,
// taking turns, and the writes; each figure is the best of ROUNDS (3).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "AbDfBase.h"
#include "AbDfEnc.h"
#include "AbUnzper.h"
#include "AbUtils.h"
#include "Framework.h"

namespace {

const char EntryName[] = "data.txt";

// Lines of words from a fixed seed, which deflate takes to about a third.
std::vector<Byte> Text(Int64 Size) {
  static const char* const Words[] = {"hasta", "kayit", "randevu", "tedavi", "doktor", "recete",
                                      "ilac", "tahlil", "sonuc", "fatura", "odeme", "sigorta",
                                      "adres", "telefon", "tarih", "saat", "not", "islem"};
  std::vector<Byte> Out;
  Out.reserve(size_t(Size) + 16);
  UInt64 Seed = 0x9E3779B97F4A7C15ull;
  Integer InLine = 0;
  while (Int64(Out.size()) < Size) {
    Seed = Seed * 6364136223846793005ull + 1442695040888963407ull;
    const char* W = Words[(Seed >> 33) % (sizeof Words / sizeof *Words)];
    Out.insert(Out.end(), W, W + std::char_traits<char>::length(W));
    if ((Seed >> 20) % 7 == 0) {
      const char Digits[] = {char('0' + (Seed >> 40) % 10), char('0' + (Seed >> 44) % 10)};
      Out.insert(Out.end(), Digits, Digits + 2);
    }
    Out.push_back(++InLine == 12 ? '\n' : ' ');
    if (InLine == 12) InLine = 0;
  }
  Out.resize(size_t(Size));
  return Out;
}

void PutLE(std::vector<Byte>& B, UInt64 V, int Bytes) {
  for (int I = 0; I < Bytes; ++I) B.push_back(Byte(V >> (8 * I)));
}

// A zip of one deflated entry holding Size bytes of text.
void MakeZip(const String& Name, Int64 Size) {
  const std::vector<Byte> Data = Text(Size);
  TOwned<TReadOnlyMemoryStream> Source(New<TReadOnlyMemoryStream>(Data.data(), Int64(Data.size())));
  TOwned<TMemoryStream> Packed(New<TMemoryStream>());
  Packed->SetCapacity(Size / 2);
  TOwned<TAbDeflateHelper> Helper(New<TAbDeflateHelper>());
  Helper->SetPKZipOption('f');
  const Cardinal Crc = Cardinal(Deflate(Source.get(), Packed.get(), Helper.get()));
  const UInt64 NameLength = sizeof EntryName - 1;
  auto Fields = [&](std::vector<Byte>& B) {
    PutLE(B, 20, 2);      // version needed
    PutLE(B, 0, 2);       // flags
    PutLE(B, 8, 2);       // deflated
    PutLE(B, 0, 2);       // time
    PutLE(B, 0x21, 2);    // 1 January 1980
    PutLE(B, Crc, 4);
    PutLE(B, UInt64(Packed->Size()), 4);
    PutLE(B, UInt64(Size), 4);
    PutLE(B, NameLength, 2);
    PutLE(B, 0, 2);  // extra field
  };
  std::vector<Byte> Local;
  PutLE(Local, 0x04034b50, 4);
  Fields(Local);
  Local.insert(Local.end(), EntryName, EntryName + NameLength);
  std::vector<Byte> Central;
  PutLE(Central, 0x02014b50, 4);
  PutLE(Central, 20, 2);  // made by
  Fields(Central);
  PutLE(Central, 0, 2);   // comment
  PutLE(Central, 0, 2);   // disk
  PutLE(Central, 0, 2);   // internal attributes
  PutLE(Central, 0, 4);   // external attributes
  PutLE(Central, 0, 4);   // local header's offset
  Central.insert(Central.end(), EntryName, EntryName + NameLength);
  std::vector<Byte> End;
  PutLE(End, 0x06054b50, 4);
  PutLE(End, 0, 4);
  PutLE(End, 1, 2);
  PutLE(End, 1, 2);
  PutLE(End, Central.size(), 4);
  PutLE(End, UInt64(Int64(Local.size()) + Packed->Size()), 4);
  PutLE(End, 0, 2);
  TOwned<TFileStream> Zip(New<TFileStream>(Name, fmCreate));
  Zip->WriteBuffer(Local.data(), Integer(Local.size()));
  Packed->SaveToStream(Zip.get());
  Zip->WriteBuffer(Central.data(), Integer(Central.size()));
  Zip->WriteBuffer(End.data(), Integer(End.size()));
}

double Seconds(const std::function<void()>& Run) {
  const auto Start = std::chrono::steady_clock::now();
  Run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

void Check(Int64 Got, Int64 Want, const char* What) {
  if (Got == Want) return;
  std::fprintf(stderr, "memstream_bench: %s holds %lld bytes, not %lld\n", What, (long long)Got, (long long)Want);
  std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  const int Rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  std::vector<Int64> Sizes;
  for (int I = 2; I < argc; ++I) Sizes.push_back(Int64(std::atoll(argv[I])) << 20);
  if (Sizes.empty()) Sizes = {Int64(16) << 20, Int64(64) << 20, Int64(256) << 20};
  try {
    const Int64 Tick = Int64(std::chrono::steady_clock::now().time_since_epoch().count() % 1000000007);
    const String Folder = AbGetTempDirectory() + u"memstream_bench-" + IntToStr(Tick);
    AbCreateDirectory(Folder);
    for (const Int64 Size : Sizes) {
      const String Zip = Folder + u"\\entry.zip";
      const String Out = Folder + u"\\entry.out";
      MakeZip(Zip, Size);
      TOwned<TAbUnZipper> Z(New<TAbUnZipper>(nullptr));
      Z->SetFileName(Zip);
      double ToMemory = 1e9, ToFile = 1e9, Writes = 1e9, Presized = 1e9;
      for (int R = 0; R < Rounds; ++R) {
        ToMemory = std::min(ToMemory, Seconds([&] {
                              TOwned<TMemoryStream> M(New<TMemoryStream>());
                              Z->ExtractToStream(UTF8ToString(EntryName), M.get());
                              Check(M->Size(), Size, "the memory stream");
                            }));
        ToFile = std::min(ToFile, Seconds([&] {
                            TOwned<TFileStream> F(New<TFileStream>(Out, fmCreate));
                            Z->ExtractToStream(UTF8ToString(EntryName), F.get());
                            Check(F->Size(), Size, "the file");
                          }));
        // The same writes with the whole capacity set first: what the
        // memory costs when it is touched once.
        for (const bool Grow : {true, false}) {
          double& Best = Grow ? Writes : Presized;
          Best = std::min(Best, Seconds([&] {
                            static Byte Piece[32768] = {1};
                            TOwned<TMemoryStream> M(New<TMemoryStream>());
                            if (!Grow) M->SetCapacity(Size);
                            for (Int64 Done = 0; Done < Size; Done += Int64(sizeof Piece))
                              M->WriteBuffer(Piece, Integer(std::min<Int64>(Int64(sizeof Piece), Size - Done)));
                            Check(M->Size(), Size, "the written stream");
                          }));
        }
      }
      Z->CloseArchive();
      RemoveFile(Out);
      RemoveFile(Zip);
      std::printf("memstream_bench: %lld MiB entry: into a memory stream %.3f s, into a file %.3f s (%.2f); "
                  "32 KiB writes into a memory stream %.3f s, into one of the whole capacity %.3f s\n",
                  (long long)(Size >> 20), ToMemory, ToFile, ToMemory / ToFile, Writes, Presized);
      std::fflush(stdout);
    }
    RemoveDir(Folder);
  } catch (const Exception& E) {
    std::fprintf(stderr, "memstream_bench: %s\n", UTF8Encode(E.Message()).c_str());
    return 1;
  }
  return 0;
}

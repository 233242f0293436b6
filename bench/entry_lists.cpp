// What editing an archive's list of entries costs as the list grows.
//   entry_lists add N...               adds N entries to a new zip through the
//                                      archive's add path (its duplicate check
//                                      included), for each N
//   entry_lists rename DIR N [COUNT]   a zip of N small stored entries in DIR:
//                                      loaded and saved unchanged, against loaded,
//                                      COUNT entries (all by default) renamed and
//                                      saved, the two taking turns
//   entry_lists delete DIR N [COUNT]   the same with every other entry of the
//                                      first 2 COUNT deleted (half by default)
// Each line is the best of RUNS runs (default 3), in seconds; add also prints
// each doubling's ratio, rename the ratio of the two.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "AbUtils.h"
#include "AbZipTyp.h"
#include "BenchTiming.h"
#include "Framework.h"

namespace {

// The zip archive with the item maker that its add path uses in reach.
class TBenchZip : public TAbZipArchive {
  NV_CLASS(TBenchZip, TAbZipArchive)
 public:
  using TAbZipArchive::CreateItem;
};

String EntryName(int I) { return u"docs/d" + IntToStr(I / 1000) + u"/file" + IntToStr(I) + u".txt"; }

double AddEntries(int N) {
  TOwned<TMemoryStream> Stream(New<TMemoryStream>());
  TOwned<TBenchZip> Zip(New<TBenchZip>(static_cast<TStream*>(Stream.get()), String(u"new.zip")));
  return Seconds([&] {
    for (int I = 0; I < N; ++I) Zip->Add(Zip->CreateItem(EntryName(I)));
  });
}

void Put16(std::string& B, unsigned V) {
  B += char(V & 255);
  B += char(V >> 8 & 255);
}
void Put32(std::string& B, unsigned long V) {
  Put16(B, unsigned(V & 0xFFFF));
  Put16(B, unsigned(V >> 16 & 0xFFFF));
}
void Put64(std::string& B, unsigned long long V) {
  Put32(B, (unsigned long)(V & 0xFFFFFFFFu));
  Put32(B, (unsigned long)(V >> 32));
}

// N stored entries of a line each; past 65,535 entries with the zip64 end.
std::string MakeZip(int N) {
  std::string Out, Directory;
  for (int I = 0; I < N; ++I) {
    const std::string Name = UTF8Encode(EntryName(I));
    const std::string Data = "line " + std::to_string(I) + "\n";
    const unsigned long Crc = AbCRC32Of(Data.data(), Int64(Data.size()));
    const unsigned long Offset = (unsigned long)Out.size();
    auto Common = [&](std::string& B) {
      Put16(B, 20);  // version needed
      Put16(B, 0);   // flags
      Put16(B, 0);   // stored
      Put16(B, 0);   // time
      Put16(B, 0x5A21);  // date
      Put32(B, Crc);
      Put32(B, (unsigned long)Data.size());
      Put32(B, (unsigned long)Data.size());
      Put16(B, unsigned(Name.size()));
      Put16(B, 0);  // extra field
    };
    Put32(Out, 0x04034B50);
    Common(Out);
    Out += Name + Data;
    Put32(Directory, 0x02014B50);
    Put16(Directory, 20);  // made by
    Common(Directory);
    Put16(Directory, 0);  // comment
    Put16(Directory, 0);  // disk
    Put16(Directory, 0);  // internal attributes
    Put32(Directory, 0);  // external attributes
    Put32(Directory, Offset);
    Directory += Name;
  }
  const unsigned long long DirectoryOffset = Out.size();
  Out += Directory;
  const bool Zip64 = N > 0xFFFF;
  if (Zip64) {
    const unsigned long long RecordOffset = Out.size();
    Put32(Out, 0x06064B50);
    Put64(Out, 44);
    Put16(Out, 45);
    Put16(Out, 45);
    Put32(Out, 0);
    Put32(Out, 0);
    Put64(Out, (unsigned long long)N);
    Put64(Out, (unsigned long long)N);
    Put64(Out, Directory.size());
    Put64(Out, DirectoryOffset);
    Put32(Out, 0x07064B50);
    Put32(Out, 0);
    Put64(Out, RecordOffset);
    Put32(Out, 1);
  }
  Put32(Out, 0x06054B50);
  Put16(Out, 0);
  Put16(Out, 0);
  Put16(Out, Zip64 ? 0xFFFF : unsigned(N));
  Put16(Out, Zip64 ? 0xFFFF : unsigned(N));
  Put32(Out, (unsigned long)Directory.size());
  Put32(Out, (unsigned long)DirectoryOffset);
  Put16(Out, 0);
  return Out;
}

void WriteWhole(const String& Name, const std::string& Bytes) {
  TOwned<TFileStream> F(New<TFileStream>(Name, fmCreate));
  F->WriteBuffer(Bytes.data(), Integer(Bytes.size()));
}

// Opens a fresh copy of the zip, loads it, edits it (nothing: marks it
// changed) and saves it over the copy.
double LoadEditSave(const String& Work, const std::string& Zip, const std::function<void(TAbZipArchive*)>& Edit) {
  WriteWhole(Work, Zip);
  return Seconds([&] {
    TOwned<TAbZipArchive> Archive(New<TAbZipArchive>(Work, Word(fmOpenReadWrite | fmShareDenyWrite)));
    Archive->Load();
    if (Edit)
      Edit(Archive.get());
    else
      Archive->SetIsDirty(true);
    Archive->Save();
  });
}

}  // namespace

int main(int argc, char** argv) {
  const std::string Mode = argc > 1 ? argv[1] : "";
  try {
    if (Mode == "add" && argc > 2) {
      double Last = 0;
      for (int A = 2; A < argc; ++A) {
        const int N = std::atoi(argv[A]);
        double Best = 1e30;
        for (int R = 0; R < Runs(); ++R) Best = std::min(Best, AddEntries(N));
        std::printf("add %d entries: %.3f s", N, Best);
        if (Last > 0) std::printf(" (%.2f times the last)", Best / Last);
        std::printf("\n");
        std::fflush(stdout);
        Last = Best;
      }
      return 0;
    }
    if ((Mode == "rename" || Mode == "delete") && (argc == 4 || argc == 5)) {
      const String Dir = IncludeTrailingPathDelimiter(ExpandFileName(UTF8ToString(argv[2])));
      const int N = std::atoi(argv[3]);
      const bool Rename = Mode == "rename";
      const int Edits = argc == 5 ? std::atoi(argv[4]) : Rename ? N : N / 2;
      const auto Edit = [&](TAbZipArchive* Archive) {
        for (int I = 0; I < Edits; ++I)
          if (Rename)
            Archive->Move(Archive->Items(I), u"renamed/" + Archive->Items(I)->FileName());
          else
            Archive->DeleteAt(2 * I);
      };
      const std::string Zip = MakeZip(N);
      const String Work = Dir + u"entry_lists.zip";
      double Plain = 1e30, Edited = 1e30;
      for (int R = 0; R < Runs(); ++R) {
        Plain = std::min(Plain, LoadEditSave(Work, Zip, nullptr));
        Edited = std::min(Edited, LoadEditSave(Work, Zip, Edit));
      }
      RemoveFile(Work);
      std::printf("zip of %d entries: load and save %.3f s, load, %s %d and save %.3f s (%.2f times)\n", N, Plain,
                  Mode.c_str(), Edits, Edited, Edited / Plain);
      return 0;
    }
  } catch (const Exception& E) {
    std::fprintf(stderr, "entry_lists: %s\n", UTF8Encode(E.Message()).c_str());
    return 1;
  }
  std::fputs("usage: entry_lists add N... | entry_lists rename|delete DIR N [COUNT]\n", stderr);
  return 2;
}

// Saves a zip archive held on the caller's stream, which builds the whole
// new image in the paged temporary stream before writing it back.
//   zip_save ARCHIVE
// Every entry gets a new name ("saved/" in front) and the archive is saved
// once; the seconds the save took are printed. ARCHIVE is changed in place.
#include <chrono>
#include <cstdio>

#include "AbZipTyp.h"
#include "Framework.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: zip_save ARCHIVE\n", stderr);
    return 2;
  }
  try {
    const String Name = ExpandFileName(UTF8ToString(argv[1]));
    TOwned<TFileStream> File(New<TFileStream>(Name, Word(fmOpenReadWrite | fmShareDenyWrite)));
    TOwned<TAbZipArchive> Zip(New<TAbZipArchive>(File.get(), String()));
    Zip->Load();
    for (Integer I = 0; I < Zip->Count(); ++I) Zip->Move(Zip->Items(I), u"saved/" + Zip->Items(I)->FileName());
    const auto Start = std::chrono::steady_clock::now();
    Zip->Save();
    const std::chrono::duration<double> Took = std::chrono::steady_clock::now() - Start;
    std::printf("%.2f\n", Took.count());
  } catch (const Exception& E) {
    std::fprintf(stderr, "zip_save: %s\n", UTF8Encode(E.Message()).c_str());
    return 1;
  }
  return 0;
}

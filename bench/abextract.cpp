// Extracts a whole archive the way the installer does, so that the process
// can be timed against other extractors on the same archive.
//   abextract ARCHIVE DESTDIR [PASSWORD]
// The type comes from the content. Folders are created and stored paths
// restored under DESTDIR (created when missing). Each entry that fails is
// one line "failed: NAME: MESSAGE"; the exit status is 0 only when every
// entry was extracted.
#include <cstdio>
#include <string>

#include "AbExcept.h"
#include "AbUnzPrc.h"
#include "AbUnzper.h"
#include "Framework.h"

namespace {
String LibraryPath(const char* Arg) {
  String S = UTF8ToString(Arg);
  for (Char& C : S)
    if (C == u'/') C = u'\\';
  return ExpandFileName(S);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: abextract ARCHIVE DESTDIR [PASSWORD]\n");
    return 2;
  }
  Integer Failed = 0;
  try {
    const String Dest = LibraryPath(argv[2]);
    AbCreateDirectory(Dest);
    TOwned<TAbUnZipper> Z(New<TAbUnZipper>(nullptr));
    Z->SetExtractOptions({eoCreateDirs, eoRestorePath});
    Z->SetFileName(LibraryPath(argv[1]));
    Z->SetBaseDirectory(Dest);
    if (argc == 4) Z->SetPassword(UTF8ToString(argv[3]));
    // The failure event carries a code; keep the message of what failed.
    String LastMessage;
    if (auto* Zip = dynamic_cast<TAbZipArchive*>(Z->Archive()))
      Zip->ExtractHelper = TAbArchiveItemExtractEvent::Bind([&](TObject* Sender, TAbArchiveItem* Item, const String& Name) {
        try {
          AbUnzip(Sender, Item, Name);
        } catch (const Exception& E) {
          LastMessage = E.Message();
          throw;
        }
      });
    Z->OnProcessItemFailure = TAbArchiveItemFailureEvent::Bind(
        [&](TObject*, TAbArchiveItem* Item, TAbProcessType, TAbErrorClass Class, Integer Code) {
          String Message = LastMessage;
          if (Message.empty()) Message = Class == ecZozazeze ? AbStrRes(Code) : Format(u"error %d", {Code});
          std::printf("failed: %s: %s\n", UTF8Encode(Item->FileName()).c_str(), UTF8Encode(Message).c_str());
          LastMessage.clear();
          ++Failed;
        });
    Z->ExtractFiles(u"*");
    Z->CloseArchive();
  } catch (const Exception& E) {
    std::fprintf(stderr, "abextract: %s\n", UTF8Encode(E.Message()).c_str());
    return 1;
  }
  return Failed == 0 ? 0 : 1;
}

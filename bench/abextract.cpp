// Extracts a whole archive the way the installer does, so that the process
// can be timed against other extractors on the same archive.
//   abextract [--tar] ARCHIVE DESTDIR [PASSWORD]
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

const char Usage[] =
    "usage: abextract [--tar] ARCHIVE DESTDIR [PASSWORD]\n"
    "Extracts every entry of ARCHIVE under DESTDIR, as the installer does.\n"
    "  --tar   a gzip or bzip2 file that holds a tar extracts as the tar's\n"
    "          entries; without it, as the one decompressed file\n"
    "  --help  shows this text\n";
}  // namespace

int main(int argc, char** argv) {
  // Options come before the archive's name.
  bool Tar = false;
  int First = 1;
  for (; First < argc && argv[First][0] == '-' && argv[First][1]; ++First) {
    const std::string Option = argv[First];
    if (Option == "--help") {
      std::fputs(Usage, stdout);
      return 0;
    }
    if (Option != "--tar") {
      std::fprintf(stderr, "abextract: unknown option %s\n%s", argv[First], Usage);
      return 2;
    }
    Tar = true;
  }
  const int Count = argc - First;
  char** const Args = argv + First;
  if (Count < 2 || Count > 3) {
    std::fputs(Usage, stderr);
    return 2;
  }
  Integer Failed = 0;
  try {
    const String Dest = LibraryPath(Args[1]);
    AbCreateDirectory(Dest);
    TOwned<TAbUnZipper> Z(New<TAbUnZipper>(nullptr));
    Z->SetExtractOptions({eoCreateDirs, eoRestorePath});
    Z->SetTarAutoHandle(Tar);
    Z->SetFileName(LibraryPath(Args[0]));
    Z->SetBaseDirectory(Dest);
    if (Count == 3) Z->SetPassword(UTF8ToString(Args[2]));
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
          // A system error carries its number: the system's own words for it.
          String Message = LastMessage;
          if (Message.empty() && Class == ecInOutError) Message = SysErrorMessage(Cardinal(Code));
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

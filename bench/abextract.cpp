// Extracts a whole archive the way the installer does, so that the process
// can be timed against other extractors on the same archive.
//   abextract [--tar] [--time] ARCHIVE DESTDIR [PASSWORD]
// The type comes from the content, whatever the name says. Folders are
// created and stored paths restored under DESTDIR (created when missing).
// Each entry that fails is one line "failed: NAME: MESSAGE"; the exit
// status is 0 only when every entry was extracted.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "AbBrowse.h"
#include "AbExcept.h"
#include "AbUnzPrc.h"
#include "AbUnzper.h"
#include "Framework.h"

namespace {
String LibraryPath(String S) {
  for (Char& C : S)
    if (C == u'/') C = u'\\';
  return ExpandFileName(S);
}

const char Usage[] =
    "usage: abextract [--tar] [--time] ARCHIVE DESTDIR [PASSWORD]\n"
    "Extracts every entry of ARCHIVE under DESTDIR, as the installer does.\n"
    "The type comes from ARCHIVE's content, whatever its name says.\n"
    "  --tar   a gzip or bzip2 file is read as the tar it holds and extracts\n"
    "          as the tar's entries (a damaged first header fails its entry\n"
    "          alone); without it, one that holds a tar extracts as the one\n"
    "          decompressed file\n"
    "  --time  prints \"extract-ms N\": the milliseconds the entries took,\n"
    "          without the process's start and the archive's opening\n"
    "  --help  shows this text\n";

// Argv without the program's name.
int Run(const std::vector<String>& Argv) {
  // Options come before the archive's name.
  bool Tar = false, Time = false;
  size_t First = 0;
  for (; First < Argv.size() && Argv[First].size() > 1 && Argv[First][0] == u'-'; ++First) {
    const String& Option = Argv[First];
    if (Option == u"--help") {
      std::fputs(Usage, stdout);
      return 0;
    }
    if (Option == u"--tar") Tar = true;
    else if (Option == u"--time") Time = true;
    else {
      std::fprintf(stderr, "abextract: unknown option %s\n%s", UTF8Encode(Option).c_str(), Usage);
      return 2;
    }
  }
  const size_t Count = Argv.size() - First;
  const String* const Args = Argv.data() + First;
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
    const String Archive = LibraryPath(Args[0]);
    TAbArchiveType Type = AbDetermineArcType(Archive, atUnknown);
    // A name whose type the content does not bear out (a gzip called
    // x.zip) says nothing: the content alone is looked at, as for a name
    // of no known type. A missing or empty file is left to the unzipper.
    if (Type == atUnknown && FileExists(Archive) && AbFileGetSize(Archive) > 0) {
      TOwned<TFileStream> Content(New<TFileStream>(Archive, Word(fmOpenRead | fmShareDenyNone)));
      Type = AbDetermineArcType(Content.get());
    }
    // With --tar, read as a tar whatever the look inside found: one whose
    // first header is damaged is still a tar with damage in it.
    if (Tar && Type == atGzip) Type = atGzippedTar;
    if (Tar && Type == atBzip2) Type = atBzippedTar;
    if (Type != atUnknown) {
      Z->SetForceType(true);
      Z->SetArchiveType(Type);
    }
    Z->SetFileName(Archive);
    Z->SetBaseDirectory(Dest);
    if (Count == 3) Z->SetPassword(Args[2]);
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
    const auto Start = std::chrono::steady_clock::now();
    Z->ExtractFiles(u"*");
    if (Time) {
      const auto Ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - Start);
      std::printf("extract-ms %lld\n", static_cast<long long>(Ms.count()));
    }
    Z->CloseArchive();
  } catch (const Exception& E) {
    std::fprintf(stderr, "abextract: %s\n", UTF8Encode(E.Message()).c_str());
    return 1;
  }
  return Failed == 0 ? 0 : 1;
}

}  // namespace

// Windows hands a narrow main its arguments in the ANSI code page, which
// cannot spell every name: the wide ones are taken there, UTF-8 elsewhere.
#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
  std::vector<String> Argv;
  for (int I = 1; I < argc; ++I) Argv.push_back(WideToString(argv[I]));
  return Run(Argv);
}
#else
int main(int argc, char** argv) {
  std::vector<String> Argv;
  for (int I = 1; I < argc; ++I) Argv.push_back(UTF8ToString(argv[I]));
  return Run(Argv);
}
#endif

// Replacing a file on POSIX: rename is atomic and replaces the target.
#include <stdio.h>
#include <sys/stat.h>

#include "AbSpanSt.h"

namespace {
std::string ToNative(const String& Path) {
  String P = Path;
  for (Char& C : P)
    if (C == u'\\') C = u'/';
  return UTF8Encode(P);
}
}  // namespace

bool AbReplaceFile(const String& NewFile, const String& FileName) {
  const std::string Source = ToNative(NewFile), Target = ToNative(FileName);
  struct stat St;
  if (::stat(Target.c_str(), &St) == 0) ::chmod(Source.c_str(), St.st_mode & 07777);
  return ::rename(Source.c_str(), Target.c_str()) == 0;
}

/*
 * Builds paths purely by joining strings; WithDelimiter settles the separator before a name is
 * appended.
 */
#include "AppPaths.h"

#include "SysUtils.h"

namespace {
// The empty test comes first because back() on an empty string is undefined.
bool EndsWithDelimiter(const String& S) { return !S.empty() && (S.back() == u'\\' || S.back() == u'/'); }

String WithDelimiter(const String& S) { return EndsWithDelimiter(S) ? S : S + u"\\"; }
}  // namespace

String AppDefaultInstallFolder(const String& ASystemDir) {
  return ExtractFileDrive(ASystemDir) + u"\\" + AppDefaultFolderName + u"\\";
}

// Without the empty check WithDelimiter would return "\", and the form would take it for a picked
// folder.
String AppPickedFolderText(const String& APicked) { return APicked.empty() ? APicked : WithDelimiter(APicked); }

String AppPayloadPath(const String& AExeName) { return ExtractFilePath(AExeName) + AppPayloadName; }

String AppLinkTarget(const String& AInstallFolder) {
  return WithDelimiter(AInstallFolder) + AppProductFolder + u"\\" + AppProductExe;
}

String AppLinkFileNameIn(const String& ADesktopFolder) { return WithDelimiter(ADesktopFolder) + AppLinkFileName; }

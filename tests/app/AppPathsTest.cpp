// The installer's path rules: the folder text a pick gives, the default
// folder, the payload beside the program and the shortcut's names.
#include "AppPaths.h"

#include <gtest/gtest.h>

namespace {
// Copies one char per UTF-16 unit with no UTF-8 conversion; ASCII paths come through unchanged.
std::string N(const String& S) { return std::string(S.begin(), S.end()); }

TEST(AppPaths, PickedFoldersGetOneTrailingSeparator) {
  struct Case {
    const char16_t* Picked;
    const char16_t* Text;
  };
  // A text already ending in a separator, such as a drive root, must not get a second one. The
  // empty text stays empty, since a lone "\" would name a root folder.
  const Case Cases[] = {
      {u"D:\\Data", u"D:\\Data\\"},
      {u"C:\\", u"C:\\"},
      {u"D:\\Data\\", u"D:\\Data\\"},
      {u"C:\\Program Files\\Norvel", u"C:\\Program Files\\Norvel\\"},
      {u"\\\\server\\share", u"\\\\server\\share\\"},
      {u"\\\\server\\share\\", u"\\\\server\\share\\"},
      {u"C:\\Kurulum Yeri\\\u0130\u015flem", u"C:\\Kurulum Yeri\\\u0130\u015flem\\"},
      {u"", u""},
  };
  // EXPECT lets the remaining rows run after a mismatch, and the streamed input tells which row
  // failed.
  for (const Case& C : Cases) EXPECT_EQ(N(AppPickedFolderText(C.Picked)), N(C.Text)) << N(C.Picked);
}

TEST(AppPaths, DefaultFolderIsZelvorOnTheSystemDrive) {
  // The argument is the system directory: its last two parts give way to the product folder,
  // whatever their names or case.
  EXPECT_EQ(N(AppDefaultInstallFolder(u"C:\\Windows\\system32")), "C:\\Zelvor\\");
  EXPECT_EQ(N(AppDefaultInstallFolder(u"E:\\WINNT\\System32")), "E:\\Zelvor\\");
  // On a network path the share \\srv\os stands in for the drive.
  EXPECT_EQ(N(AppDefaultInstallFolder(u"\\\\srv\\os\\Windows\\system32")), "\\\\srv\\os\\Zelvor\\");
}

TEST(AppPaths, PayloadLiesBesideTheProgram) {
  EXPECT_EQ(N(AppPayloadPath(u"C:\\Kurulum\\setup.exe")), "C:\\Kurulum\\Program.zvr");
  // At a drive root the one separator is kept, not doubled.
  EXPECT_EQ(N(AppPayloadPath(u"D:\\setup.exe")), "D:\\Program.zvr");
  EXPECT_EQ(N(AppPayloadPath(u"Z:\\tmp\\a b\\setup.exe")), "Z:\\tmp\\a b\\Program.zvr");
}

TEST(AppPaths, LinkNamesTheProductUnderTheFolderAndSitsOnTheDesktop) {
  EXPECT_EQ(N(AppLinkTarget(u"C:\\Zelvor\\")), "C:\\Zelvor\\RavuzaZO\\RAVUZAZO.exe");
  EXPECT_EQ(N(AppLinkTarget(u"C:\\")), "C:\\RavuzaZO\\RAVUZAZO.exe");
  // A folder text without its separator still gives a path inside it.
  EXPECT_EQ(N(AppLinkTarget(u"D:\\Data")), "D:\\Data\\RavuzaZO\\RAVUZAZO.exe");
  // The desktop folder comes without a trailing separator, so one is added.
  EXPECT_EQ(N(AppLinkFileNameIn(u"C:\\users\\ayse\\Desktop")), "C:\\users\\ayse\\Desktop\\RavuzaZO.lnk");
}
}  // namespace

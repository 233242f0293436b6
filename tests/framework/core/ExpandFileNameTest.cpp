// A relative name hangs where the system hangs it: on the current folder,
// and on Windows "Z:name" on drive Z's own current folder while another
// drive is current (the system keeps it in the environment as "=Z:").
#ifdef _WIN32
#include <windows.h>
#endif

#include "Framework.h"

#include <gtest/gtest.h>

namespace {

TEST(ExpandFileName, RelativeNamesHangOnTheCurrentFolder) {
  const String Cur = ExcludeTrailingPathDelimiter(ExpandFileName(GetCurrentDir()));
  const struct {
    const char16_t* Name;
    String Want;
  } Cases[] = {{u"out", Cur + u"\\out"}, {u".\\x\\..\\out\\", Cur + u"\\out\\"}, {u"a/b", Cur + u"\\a\\b"}};
  for (const auto& C : Cases) EXPECT_EQ(ExpandFileName(C.Name), C.Want) << UTF8Encode(String(C.Name));
}

#ifdef _WIN32
TEST(ExpandFileName, ANameOnAnotherDriveHangsOnThatDrivesFolder) {
  const String Saved = GetCurrentDir();
  ASSERT_TRUE(SetCurrentDirectoryW(L"C:\\windows"));
  const String Cur = GetCurrentDir();
  const struct {
    const wchar_t* ZFolder;  // Z's current folder, none when null
    const char16_t* Name;
    String Want;
  } Cases[] = {
      {L"Z:\\data\\cur", u"Z:out", u"Z:\\data\\cur\\out"},
      {L"Z:\\data\\cur", u"z:x\\..\\out\\", u"z:\\data\\cur\\out\\"},
      {L"Z:\\data\\cur", u"C:out", Cur + u"\\out"},  // the current drive's folder is the process's
      {nullptr, u"Z:out", u"Z:\\out"},
  };
  for (const auto& C : Cases) {
    SetEnvironmentVariableW(L"=Z:", C.ZFolder);
    EXPECT_EQ(ExpandFileName(C.Name), C.Want) << UTF8Encode(String(C.Name));
  }
  SetEnvironmentVariableW(L"=Z:", nullptr);
  SetCurrentDirectoryW(reinterpret_cast<const wchar_t*>(Saved.c_str()));
}
#endif

}  // namespace

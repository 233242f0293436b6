// The program's resources when every part is linked into one executable:
// each is found by name the way the library loads it. The system searches a
// sorted directory, so a merge out of that order loses names it still lists.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

enum class TLoad { Bitmap, Cursor, Data };

struct TNamedResource {
  const wchar_t* Name;
  TLoad Load;
  const wchar_t* Type;  // Data only
};

HMODULE Program() { return GetModuleHandleW(nullptr); }

TEST(ProgramResourcesTest, EveryPartIsFoundByName) {
  const TNamedResource Cases[] = {
      // foundation
      {L"CX_FULLSCROLLBITMAP", TLoad::Bitmap, nullptr},
      {L"DXEXPANDBUTTON_PLUS", TLoad::Bitmap, nullptr},
      // look and feel
      {L"CX_ZOOMINBUTTONGLYPH", TLoad::Bitmap, nullptr},
      {L"CX_ARROWBITMAP", TLoad::Bitmap, nullptr},
      {L"CX_LOOKANDFEELSTYLEICON_FLAT16", TLoad::Data, L"PNG"},
      {L"CX_DRAGCOPYCURSOR", TLoad::Cursor, nullptr},
      {L"CX_HANDDRAGCURSOR", TLoad::Cursor, nullptr},
      // editors
      {L"CXEDIT_MOUSEWHEEL", TLoad::Cursor, nullptr},
      {L"CXEDIT_GLYPH_ERROR", TLoad::Bitmap, nullptr},
      {L"CXEDIT_GLYPH_INFO", TLoad::Bitmap, nullptr},
      // controls, whose names sort between the others' "CX_" and "CXEDIT_"
      {L"CXMENUIMAGE_CUT", TLoad::Bitmap, nullptr},
      {L"CXMENUIMAGE_WEBCAM", TLoad::Bitmap, nullptr},
      {L"CXMENUIMAGE_SAVE", TLoad::Bitmap, nullptr},
      // skins
      {L"BLACK", TLoad::Data, L"DXSKINS"},
      {L"XMAS2008BLUE", TLoad::Data, L"DXSKINS"},
      {L"DEFAULTSKINICONLARGE", TLoad::Data, L"DXSKINS"},
  };
  for (const TNamedResource& C : Cases) {
    const std::string Name(C.Name, C.Name + wcslen(C.Name));
    switch (C.Load) {
      case TLoad::Bitmap: {
        HBITMAP B = LoadBitmapW(Program(), C.Name);
        ASSERT_NE(B, nullptr) << Name;
        BITMAP BM{};
        EXPECT_TRUE(GetObjectW(B, sizeof(BM), &BM)) << Name;
        EXPECT_GT(BM.bmWidth, 0) << Name;
        DeleteObject(B);
        break;
      }
      case TLoad::Cursor:
        EXPECT_NE(LoadCursorW(Program(), C.Name), nullptr) << Name;
        break;
      case TLoad::Data: {
        HRSRC R = FindResourceW(Program(), C.Name, C.Type);
        ASSERT_NE(R, nullptr) << Name;
        EXPECT_GT(SizeofResource(Program(), R), 0u) << Name;
        break;
      }
    }
  }
}

TEST(ProgramResourcesTest, EditCursorKeepsItsHotSpot) {
  HCURSOR C = LoadCursorW(Program(), L"CXEDIT_MOUSEWHEEL");
  ASSERT_NE(C, nullptr);
  ICONINFO Info{};
  ASSERT_TRUE(GetIconInfo(C, &Info));
  EXPECT_FALSE(Info.fIcon);
  EXPECT_EQ(Info.xHotspot, 15u);
  EXPECT_EQ(Info.yHotspot, 15u);
  if (Info.hbmMask) DeleteObject(Info.hbmMask);
  if (Info.hbmColor) DeleteObject(Info.hbmColor);
}

// A resource type or name: an integer id or a string.
struct TResId {
  ULONG_PTR Id = 0;
  std::wstring Text;
  LPCWSTR Ptr() const { return Text.empty() ? MAKEINTRESOURCEW(Id) : Text.c_str(); }
  static TResId From(LPCWSTR P) {
    TResId R;
    if (IS_INTRESOURCE(P))
      R.Id = ULONG_PTR(P);
    else
      R.Text = P;
    return R;
  }
};

BOOL CALLBACK CollectType(HMODULE, LPWSTR Type, LONG_PTR Out) {
  reinterpret_cast<std::vector<TResId>*>(Out)->push_back(TResId::From(Type));
  return TRUE;
}

BOOL CALLBACK CollectName(HMODULE, LPCWSTR, LPWSTR Name, LONG_PTR Out) {
  reinterpret_cast<std::vector<TResId>*>(Out)->push_back(TResId::From(Name));
  return TRUE;
}

// Every name the directory lists is found by the system's search.
TEST(ProgramResourcesTest, EveryListedResourceIsFound) {
  std::vector<TResId> Types;
  ASSERT_TRUE(EnumResourceTypesW(Program(), &CollectType, reinterpret_cast<LONG_PTR>(&Types)));
  size_t Named = 0;
  for (const TResId& T : Types) {
    std::vector<TResId> Names;
    EnumResourceNamesW(Program(), T.Ptr(), &CollectName, reinterpret_cast<LONG_PTR>(&Names));
    for (const TResId& N : Names) {
      if (N.Text.empty()) continue;  // numbered entries (the cursors' images)
      ++Named;
      EXPECT_NE(FindResourceW(Program(), N.Ptr(), T.Ptr()), nullptr)
          << std::string(N.Text.begin(), N.Text.end()) << " of type "
          << (T.Text.empty() ? std::to_string(T.Id) : std::string(T.Text.begin(), T.Text.end()));
    }
  }
  // 6 + 40 + 4 + 7 + 48 names in the five parts.
  EXPECT_GE(Named, 105u);
}

}  // namespace

// The main form as the program makes it from "TFORM1": every component in
// creation order with its class, parent, bounds, text, visibility and tab
// order, the form's own settings, the wizard on its folder page and
// setup.exe's file.
#include "AppTestSupport.h"

#include "cxLookAndFeels.h"

#include <fstream>

namespace {
using namespace apptest;

class AppForm : public TAppTest {};

// One expected component. Right and Bottom are edges, not sizes: 97 to 398 is a width of 301. A
// null Text is not compared, while u"" demands an empty text.
struct TRow {
  const char* Name;
  const char* Class;
  const char* Parent;  // "" for a non-visual component
  TRect Bounds;        // -1: not fixed by the description (pages lie where the wizard puts them)
  const char16_t* Text;
  bool Visible;
  Integer TabOrder;  // -1: not a windowed control with its own
};

TEST_F(AppForm, ComponentsAreTheDescriptionsInCreationOrder) {
  MakeForm();
  const TRow Rows[] = {
      {"cxGroupBox1", "TcxGroupBox", "Form1", {51, 3, 578, 64}, u"", true, 0},
      {"dxWizardControl1", "TdxWizardControl", "Form1", {3, 3, 530, 281}, nullptr, true, 1},
      {"dxWizardControlPage1", "TdxWizardControlPage", "dxWizardControl1", {-1, -1, -1, -1}, nullptr, true, -1},
      {"cxLabel1", "TcxLabel", "dxWizardControlPage1", {16, 13, -1, -1}, u"Kurulum Yolu : ", true, -1},
      {"cxButtonEdit_KurulumYolu", "TcxButtonEdit", "dxWizardControlPage1", {97, 12, 398, -1}, u"C:\\Zelvor\\", true,
       1},
      {"dxWizardControlPage2", "TdxWizardControlPage", "dxWizardControl1", {-1, -1, -1, -1}, nullptr, false, -1},
      {"cxLabel2", "TcxLabel", "dxWizardControlPage2", {3, 64, -1, -1}, u"\u0130\u015flenen", true, -1},
      {"AbProgressBar1", "TAbProgressBar", "dxWizardControlPage2", {80, 64, 458, 81}, nullptr, true, 1},
      {"cxLabel3", "TcxLabel", "dxWizardControlPage2", {3, 89, -1, -1}, u"Tamamlanan", true, -1},
      {"AbProgressBar2", "TAbProgressBar", "dxWizardControlPage2", {80, 87, 458, 104}, nullptr, true, 3},
      {"cxLabel4", "TcxLabel", "dxWizardControlPage2", {3, 36, -1, -1}, u"", true, -1},
      {"dxWizardControlPage3", "TdxWizardControlPage", "dxWizardControl1", {-1, -1, -1, -1}, nullptr, false, -1},
      {"cxLabel_TamamlanmaDurumu", "TcxLabel", "dxWizardControlPage3", {71, 26, -1, -1},
       u"Kurulum Ba\u015far\u0131yla Tamamland\u0131", true, -1},
      {"cxImage_Basari", "TcxImage", "dxWizardControlPage3", {16, 13, 58, 58}, nullptr, false, 1},
      {"cxImage_Hata", "TcxImage", "dxWizardControlPage3", {16, 13, 58, 58}, nullptr, false, 2},
      {"FileOpenDialog1", "TFileOpenDialog", "", {}, nullptr, false, -1},
      {"dxSkinController1", "TdxSkinController", "", {}, nullptr, false, -1},
      {"AbUnZipper1", "TAbUnZipper", "", {}, nullptr, false, -1},
  };
  // Must stop the test on a mismatch, because the loop below uses the component's index to read
  // Rows.
  ASSERT_EQ(Form->ComponentCount(), Integer(std::size(Rows)));
  for (Integer I = 0; I < Form->ComponentCount(); ++I) {
    const TRow& R = Rows[I];
    TComponent* C = Form->Components(I);
    SCOPED_TRACE(R.Name);
    EXPECT_EQ(N(C->Name()), R.Name);
    EXPECT_EQ(N(C->ClassName()), R.Class);
    auto* Control = dynamic_cast<TControl*>(C);
    // A component without a parent name must not be a control at all, and the rest of its row is
    // never read.
    if (!*R.Parent) {
      EXPECT_EQ(Control, nullptr);
      continue;
    }
    ASSERT_NE(Control, nullptr);
    ASSERT_NE(Control->Parent(), nullptr);
    EXPECT_EQ(N(Control->Parent()->Name()), R.Parent);
    const TRect B = Control->BoundsRect();
    // Left decides for Top as well, while Right and Bottom are each skipped on their own. A row of
    // {16, 13, -1, -1} therefore fixes the position but not the size.
    if (R.Bounds.Left >= 0) {
      EXPECT_EQ(B.Left, R.Bounds.Left);
      EXPECT_EQ(B.Top, R.Bounds.Top);
    }
    if (R.Bounds.Right >= 0) {
      EXPECT_EQ(B.Right, R.Bounds.Right);
    }
    if (R.Bounds.Bottom >= 0) {
      EXPECT_EQ(B.Bottom, R.Bounds.Bottom);
    }
    if (R.Text) {
      EXPECT_EQ(N(Control->Text()), N(R.Text));
    }
    EXPECT_EQ(Control->Visible(), R.Visible);
    // The cast is made only for rows with a tab order, so a label with -1 need not be a
    // TWinControl.
    if (R.TabOrder >= 0) {
      auto* Win = dynamic_cast<TWinControl*>(Control);
      ASSERT_NE(Win, nullptr);
      EXPECT_EQ(Win->TabOrder(), R.TabOrder);
    }
  }
}

TEST_F(AppForm, FormIsABorderlessCentredWindowWithItsSkinAndDialogs) {
  MakeForm();
  EXPECT_EQ(Form->BorderStyle(), bsNone);
  EXPECT_EQ(N(Form->Caption()), "NORVEL PM - Setup");
  // The client area leaves the wizard a margin of 3 on every side: its right edge is 530 of 533
  // and its bottom edge 281 of 284.
  EXPECT_EQ(Form->ClientWidth(), 533);
  EXPECT_EQ(Form->ClientHeight(), 284);
  EXPECT_EQ(Form->Color(), clBtnFace);
  EXPECT_EQ(N(Form->Font()->Name()), "Tahoma");
  // A negative height measures the characters without internal leading; -11 is 8 points at 96 dpi.
  EXPECT_EQ(Form->Font()->Height(), -11);
  EXPECT_EQ(Form->Font()->Color(), clWindowText);
  EXPECT_EQ(Form->Position(), poScreenCenter);
  EXPECT_FALSE(Form->Icon()->Empty());
  // Centred on the screen.
  const Integer Cx = Form->Left() + Form->Width() / 2, Cy = Form->Top() + Form->Height() / 2;
  // Integer halves may lose a pixel. On a screen 1920 wide, a form of 533 at left 693 gives 693 +
  // 266 = 959 against 960.
  EXPECT_NEAR(Cx, Screen->Width() / 2, 1);
  EXPECT_NEAR(Cy, Screen->Height() / 2, 1);
  const LONG_PTR Style = GetWindowLongPtrW(Form->Handle(), GWL_STYLE);
  // Asks Windows for the real style and does not rely on BorderStyle. WS_CAPTION includes
  // WS_BORDER, so a thin border fails too.
  EXPECT_EQ(Style & (WS_CAPTION | WS_THICKFRAME), 0);

  EXPECT_EQ(N(Form->dxSkinController1->SkinName()), "Black");
  EXPECT_FALSE(Form->dxSkinController1->NativeStyle());
  // The controller's skin must also have reached the root look and feel, not just its own
  // property.
  EXPECT_EQ(N(RootLookAndFeel()->SkinName()), "Black");
  // Compares the whole set, so an additional option fails as well.
  EXPECT_EQ(Form->FileOpenDialog1->Options(), TFileDialogOptions{fdoPickFolders});
  EXPECT_EQ(Form->FileOpenDialog1->FileTypes()->Count(), 0);
  EXPECT_TRUE(bool(Form->AbUnZipper1->OnArchiveItemProgress));
  EXPECT_EQ(Form->AbProgressBar1->MarqueeInterval(), 1);
  EXPECT_EQ(Form->AbProgressBar2->MarqueeInterval(), 10);
}

TEST_F(AppForm, WizardStartsOnTheFolderPageWithTheDefaultFolder) {
  MakeForm();
  TdxWizardControl* W = Form->dxWizardControl1;
  EXPECT_EQ(W->BoundsRect(), (TRect{3, 3, 530, 281}));
  EXPECT_EQ(W->ViewStyle(), wcvsWizard97);
  // Guards the page indexes 1 and 2 here and the loop over three pages below.
  ASSERT_EQ(W->PageCount(), 3);
  EXPECT_EQ(W->ActivePage(), Form->dxWizardControlPage1);
  EXPECT_EQ(W->Pages(1), Form->dxWizardControlPage2);
  EXPECT_EQ(W->Pages(2), Form->dxWizardControlPage3);
  EXPECT_FALSE(W->CanGoToPrevPage());
  EXPECT_TRUE(W->CanGoToNextPage());
  TdxWizardControlButtons* B = W->Buttons();
  EXPECT_EQ(N(B->Back()->Caption()), "&Geri");
  EXPECT_EQ(N(B->Next()->Caption()), N(u"&\u0130leri"));
  EXPECT_EQ(N(B->Cancel()->Caption()), N(u"&\u0130ptal"));
  EXPECT_EQ(N(B->Finish()->Caption()), "&Bitir");
  EXPECT_FALSE(B->Help()->Visible());
  const char16_t* Descriptions[] = {u"Kurulum Yolu Se\u00e7imi", u"Dosyalar Kopyalan\u0131yor",
                                    u"\u0130\u015flem Tamamland\u0131. "};
  // The descriptions are matched exactly, including the space that ends the third one.
  for (Integer I = 0; I < 3; ++I) {
    EXPECT_EQ(N(W->Pages(I)->Header()->Title()), "NORVEL PATIENT MANAGER");
    EXPECT_EQ(N(W->Pages(I)->Header()->Description()), N(Descriptions[I]));
  }
  // The system folder's drive and \Zelvor\.
  EXPECT_EQ(N(Form->InstallFolder()), N(ExtractFileDrive(SystemDir()) + u"\\Zelvor\\"));
  EXPECT_EQ(N(Form->InstallFolder()), "C:\\Zelvor\\");
  EXPECT_EQ(N(HataDurum), "");
}

// setup.exe beside this test: a 64-bit GUI program that imports only the
// system's DLLs and carries its manifest, icon and "TFORM1".
TEST(AppProgram, SetupIsAGuiPeWithSystemImportsManifestAndForm) {
  wchar_t Self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, Self, MAX_PATH);
  // Built from the test's own path, so the current directory has no influence.
  const fs::path Exe = fs::path(Self).parent_path() / "setup.exe";
  ASSERT_TRUE(fs::exists(Exe));
  // Read where needed: the debug build's file is large.
  std::ifstream In(Exe, std::ios::binary);
  // Reads Count bytes at an absolute file offset. A read that runs past the end sets the stream's
  // fail state, and without clear() every later read would fail too. Bytes that could not be read
  // stay zero.
  auto Bytes = [&](size_t O, size_t Count) {
    std::string B(Count, '\0');
    In.clear();
    In.seekg(std::streamoff(O));
    In.read(B.data(), std::streamsize(Count));
    return B;
  };
  auto U16 = [&](size_t O) {
    const std::string B = Bytes(O, 2);
    // Little-endian: bytes 64 86 give 0x8664. The cast to Byte comes first because a plain char
    // may be signed, and a byte from 0x80 up would then fill the high bits.
    return Word(Byte(B[0]) | Byte(B[1]) << 8);
  };
  auto U32 = [&](size_t O) { return Cardinal(U16(O) | Cardinal(U16(O + 2)) << 16); };
  // The DOS header keeps the file offset of the PE header at 0x3C.
  const size_t Pe = U32(0x3C);
  // The signature "PE" and two zero bytes, read as a little-endian number.
  ASSERT_EQ(U32(Pe), 0x4550u);
  EXPECT_EQ(U16(Pe + 4), IMAGE_FILE_MACHINE_AMD64);
  // The optional header follows the 4-byte signature and the 20-byte file header.
  const size_t Opt = Pe + 24;
  ASSERT_EQ(U16(Opt), 0x20B);  // PE32+
  EXPECT_EQ(U16(Opt + 68), IMAGE_SUBSYSTEM_WINDOWS_GUI);

  // Mapped as data only: no code of setup.exe runs and its imports are not resolved, but its
  // resources can be found.
  HMODULE M = LoadLibraryExW(Exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ASSERT_NE(M, nullptr);
  EXPECT_NE(FindResourceW(M, L"TFORM1", MAKEINTRESOURCEW(10)), nullptr);
  // Its string table: the archive's invalid-password message under its id.
  const wchar_t* Password = nullptr;
  // With a buffer size of 0, LoadStringW stores a pointer to the text inside the resource. That
  // text need not end in a null, so the returned length is used to build the string.
  const int PasswordLength = LoadStringW(M, 60004, reinterpret_cast<LPWSTR>(&Password), 0);
  ASSERT_GT(PasswordLength, 0);
  EXPECT_EQ(std::wstring(Password, size_t(PasswordLength)), L"Cannot extract file - invalid password");
  EXPECT_NE(FindResourceW(M, L"MAINICON", MAKEINTRESOURCEW(14)), nullptr);
  HRSRC Manifest = FindResourceW(M, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
  ASSERT_NE(Manifest, nullptr);
  // Copied with its resource size, since a manifest has no terminator to stop at.
  const std::string Text(static_cast<const char*>(LockResource(LoadResource(M, Manifest))),
                         SizeofResource(M, Manifest));
  EXPECT_NE(Text.find("Microsoft.Windows.Common-Controls"), std::string::npos);
  EXPECT_NE(Text.find("version=\"6.0.0.0\""), std::string::npos);
  EXPECT_NE(Text.find("asInvoker"), std::string::npos);
  // Password points into the mapping and must not be used after this.
  FreeLibrary(M);

  // The import directory, read through the section table.
  const Word Sections = U16(Pe + 6);
  // The section table starts where the optional header ends, and that header's size is stored at
  // Pe + 20.
  const size_t SectionTable = Opt + U16(Pe + 20);
  // Turns an address in the loaded image into a file offset. For a section at 0x2000 with its data
  // at 0x600, address 0x2010 gives 0x610. An address in no section throws, which fails the test.
  auto Offset = [&](Cardinal Rva) -> size_t {
    for (Word I = 0; I < Sections; ++I) {
      const size_t S = SectionTable + 40 * I;
      const Cardinal Va = U32(S + 12), Size = U32(S + 8), Raw = U32(S + 20);
      if (Rva >= Va && Rva < Va + Size) return Rva - Va + Raw;
    }
    throw std::runtime_error("RVA outside the sections");
  };
  // In PE32+ the data directories begin at 112 and take 8 bytes each, so the second one, the
  // imports, is at 120.
  const Cardinal ImportRva = U32(Opt + 112 + 8);
  ASSERT_NE(ImportRva, 0u);
  const std::vector<std::string> System = {"kernel32.dll", "ntdll.dll", "user32.dll", "gdi32.dll", "comctl32.dll",
                                           "comdlg32.dll", "shell32.dll", "ole32.dll", "oleaut32.dll",
                                           "uxtheme.dll", "winmm.dll", "advapi32.dll",
                                           "msvcrt.dll", "shlwapi.dll", "version.dll", "imm32.dll"};
  std::vector<std::string> Dlls;
  // Import descriptors are 20 bytes long with the address of the DLL's name at 12; one with a zero
  // there ends the list.
  for (size_t D = Offset(ImportRva); U32(D + 12) != 0; D += 20) {
    std::string Name = Bytes(Offset(U32(D + 12)), 64);
    // Cuts the block at the name's null. A name without one in its 64 bytes would make resize
    // throw.
    Name.resize(Name.find('\0'));
    // Import names may come in any case, while the list above is in lower case.
    for (char& C : Name) C = char(tolower(C));
    Dlls.push_back(Name);
  }
  // Without this, an empty list would pass the loop below unchecked.
  EXPECT_FALSE(Dlls.empty());
  for (const std::string& D : Dlls) {
    // The api-ms-win- names are API sets that Windows maps to its own DLLs, so the prefix is
    // enough.
    const bool Known = std::find(System.begin(), System.end(), D) != System.end() || D.starts_with("api-ms-win-");
    EXPECT_TRUE(Known) << D;
  }
}
}  // namespace

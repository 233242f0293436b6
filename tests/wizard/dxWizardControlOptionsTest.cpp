// The wizard's header, watermark and info panel settings (which setting
// applies, resets), the cells rebuilt when the image list goes, the info
// panel's click, and the control stored in and read from form descriptions.
#include "WizardTestSupport.h"
#include "dxWizardControlStrs.h"

#include <functional>

using wztest::TInstallerForm;

namespace {

// Tests how the wizard resolves its settings, reports changes and comes through a form
// description. The first tests change settings on an installer form and read the result from the
// view info cells, which look at the page, then the control, then the style. Option objects made
// with a nil owner show which change kind a setter reports. The later tests hand a description to
// a host form through a resource finder, so that creating the form loads the wizard; one of them
// writes a form to text and loads a second form from it.
TEST(WizardOptions, HeaderAndWatermarkSettingsComeFromThePageTheControlOrTheStyle) {
  TInstallerForm F(false);
  TdxWizardControlCustomHeaderViewInfo* H = F.W->ViewInfo()->HeaderViewInfo();
  TdxWizardControlHeader* C = F.W->Header();
  TdxWizardControlPageHeader* P = F.P[0]->Header();
  // The rows build on each other and must keep this order: the offset is 22 by default, 40 from
  // the control, 60 from the page, then 40 and 22 again as the assigned values of the page and of
  // the control are emptied.
  struct {
    const char* Name;
    std::function<void()> Set;
    TdxWizardControlHeader* Expected;  // nil: the style's default
  } Cases[] = {
      {"none", [] {}, nullptr},
      {"control", [&] { C->SetDescriptionOffset(40); }, C},
      {"page over control", [&] { P->SetDescriptionOffset(60); }, P},
      {"control again after the page's reset", [&] { P->SetAssignedValues({}); }, C},
      {"default after the control's reset", [&] { C->SetAssignedValues({}); }, nullptr},
  };
  for (const auto& T : Cases) {
    T.Set();
    // Pointers are compared, so this shows which header wins and not just that a number matches.
    EXPECT_EQ(H->GetActualSettings(wchvDescriptionOffset), T.Expected) << T.Name;
    EXPECT_EQ(H->DescriptionOffset(), T.Expected ? T.Expected->DescriptionOffset() : 22) << T.Name;
  }
  // Emptying the assigned values also resets the stored value, from 60 to 0; the 22 comes from the
  // style and not from the page.
  EXPECT_EQ(P->DescriptionOffset(), 0);
  // A control-wide hidden description applies to pages without their own.
  C->SetDescriptionVisibility(wcevAlwaysHidden);
  EXPECT_FALSE(H->GetDescriptionIsVisible());
  P->SetDescriptionVisibility(wcevAlwaysVisible);
  EXPECT_TRUE(H->GetDescriptionIsVisible());
  // Removing the title font from the assigned values resets it.
  P->TitleFont()->SetSize(20);
  // Changing the font in place is enough to mark it as assigned; no setter of the header is
  // called.
  EXPECT_TRUE(P->AssignedValues().Contains(wchvTitleFont));
  EXPECT_EQ(H->TitleFont(), P->TitleFont());
  P->SetAssignedValues(P->AssignedValues() - wchvTitleFont);
  EXPECT_NE(P->TitleFont()->Size(), 20);
  EXPECT_EQ(P->TitleFont()->Color(), clDefault);
  EXPECT_EQ(H->TitleFont(), F.W->ViewInfo()->Painter()->HeaderTitleFont());

  // Watermark: the page's picture or visibility when it assigns one.
  TdxWizardControlWatermarkViewInfo* M = F.W->ViewInfo()->WatermarkViewInfo();
  EXPECT_EQ(M->ActualImage(), F.W->Watermark()->BackgroundImage());
  F.W->Watermark()->SetVisibility(wcevAlwaysHidden);
  EXPECT_EQ(M->ActualVisibility(), wcevAlwaysHidden);
  // The page's value wins over the control's. Once the page's assigned values are emptied, its own
  // visibility is back at wcevDefault and the control's wcevAlwaysHidden applies again.
  F.P[0]->Watermark()->SetVisibility(wcevAlwaysVisible);
  EXPECT_EQ(M->ActualVisibility(), wcevAlwaysVisible);
  F.P[0]->Watermark()->SetAssignedValues({});
  EXPECT_EQ(F.P[0]->Watermark()->Visibility(), wcevDefault);
  EXPECT_EQ(M->ActualVisibility(), wcevAlwaysHidden);
}

TEST(WizardOptions, HeaderWatermarkAndInfoPanelSettersReportTheirChangeKind) {
  TInstallerForm F(false);
  std::vector<TdxWizardControlChanges> Seen;
  auto Record = TdxWizardControlChangeEvent::Bind(
      [&Seen](TdxWizardControlCustomPersistent*, TdxWizardControlChanges C) { Seen.push_back(C); });
  TOwned<TdxWizardControlPageHeader> H(New<TdxWizardControlPageHeader>(nullptr));
  TOwned<TdxWizardControlWatermark> M(New<TdxWizardControlWatermark>(nullptr));
  TOwned<TdxWizardControlInfoPanel> I(New<TdxWizardControlInfoPanel>(nullptr));
  TOwned<TdxWizardControlButtons> B(New<TdxWizardControlButtons>(nullptr));
  for (TdxWizardControlCustomPersistent* O : std::initializer_list<TdxWizardControlCustomPersistent*>{
           H.get(), M.get(), I.get(), B.get()})
    O->SetOnChange(Record);
  struct {
    const char* Name;
    std::function<void()> Set;
    TdxWizardControlChanges Expected;
  } Cases[] = {
      {"Title", [&] { H->SetTitle(u"T"); }, {wccLayout}},
      {"Description", [&] { H->SetDescription(u"D"); }, {wccLayout}},
      {"GlyphVisibility", [&] { H->SetGlyphVisibility(wcevAlwaysHidden); }, {wccLayout}},
      {"Watermark.Visibility", [&] { M->SetVisibility(wcevAlwaysVisible); }, {wccLayout}},
      {"InfoPanel.Caption", [&] { I->SetCaption(u"x"); }, {wccLayout}},
      {"InfoPanel.Hyperlink", [&] { I->SetHyperlink(u"http://x"); }, {wccLayout}},
      {"InfoPanel.Enabled", [&] { I->SetEnabled(false); }, {wccContent}},
      {"InfoPanel.HyperlinkColor", [&] { I->SetHyperlinkColor(clRed); }, {wccContent}},
      {"InfoPanel.Visible", [&] { I->SetVisible(false); }, {wccStruct}},
      {"GlyphAlignment", [&] { B->Next()->SetGlyphAlignment(blGlyphTop); }, {wccLayout}},
  };
  for (const auto& C : Cases) {
    Seen.clear();
    C.Set();
    ASSERT_EQ(Seen.size(), 1u) << C.Name;
    EXPECT_EQ(Seen[0], C.Expected) << C.Name;
  }
  // Setting a visibility also marks it as assigned, which is what lets a page's value win over the
  // control's.
  EXPECT_TRUE(H->AssignedValues().Contains(wchvGlyphVisibility));
  EXPECT_TRUE(M->AssignedValues().Contains(wcwavVisibility));
  // The control places its pages whatever alignment they are given.
  F.P[0]->SetAlign(alClient);
  EXPECT_EQ(F.P[0]->Align(), alNone);
  EXPECT_EQ(F.P[0]->BoundsRect(), F.W->ViewInfo()->PageArea());
  // A new page shows the default texts.
  EXPECT_EQ(F.W->AddPage()->Header()->Title(), u"Page Title");
  EXPECT_EQ(F.W->Pages(3)->Header()->Description(), u"Page description: this should help the user complete a subtask");
}

TEST(WizardOptions, FreeingTheButtonImagesRebuildsTheCommandArea) {
  TInstallerForm F(false);
  TCustomImageList* L = New<TCustomImageList>(F.Form.get());
  F.W->Buttons()->SetImages(L);
  // Before points at a cell that is gone once the list is freed, so from then on it must not be
  // used. The last check asks only for a cell, not for a different address, since an address may
  // be reused.
  TdxWizardControlCellViewInfo* Before = F.W->ViewInfo()->CommandAreaViewInfo()->NextButtonViewInfo();
  F.W->Controller()->SetFocusedCell(Before);
  F.W->Controller()->SetHotCell(Before);
  L->Free();
  EXPECT_EQ(F.W->Buttons()->Images(), nullptr);
  // The cells were rebuilt: the controller let go of the freed ones.
  EXPECT_EQ(F.W->Controller()->HotCell(), nullptr);
  EXPECT_EQ(F.W->Controller()->FocusedCell(), nullptr);
  EXPECT_NE(F.W->ViewInfo()->CommandAreaViewInfo()->NextButtonViewInfo(), nullptr);
}

TEST(WizardOptions, InfoPanelClickRaisesItsEventThenOpensTheHyperlink) {
  TInstallerForm F(false);
  // Static because the replacement function below captures nothing. It keeps its content between
  // runs, hence the clear.
  static std::vector<std::string> Opened;
  Opened.clear();
  // The hook is global, so the old function is kept and put back after the last click; in between,
  // links are only recorded and not opened.
  TdxWizardControlShellExecuteProc AOld = dxWizardControlShellExecute;
  dxWizardControlShellExecute = [](HWND, const String& AVerb, const String& AFile) {
    Opened.push_back(UTF8Encode(AVerb) + " " + UTF8Encode(AFile));
  };
  std::vector<std::string> Log;
  bool Handled = false;
  F.W->SetOnInfoPanelClick(TdxWizardControlInfoPanelClickEvent::Bind([&](TObject* S, bool& AHandled) {
    EXPECT_EQ(S, F.W);
    // The number of links opened so far shows the order: the first click logs 0 and then opens,
    // the handled one logs 1 and opens nothing, the third logs 1 and then opens the second link.
    Log.push_back("event, opened " + std::to_string(Opened.size()));
    AHandled = Handled;
  }));
  F.W->InfoPanel()->SetHyperlink(u"https://example.org/");
  TdxWizardControlInfoPanelViewInfo* Cell = F.W->ViewInfo()->CommandAreaViewInfo()->InfoPanelViewInfo();
  ASSERT_NE(Cell, nullptr);
  F.W->Controller()->ProcessClick(Cell);
  Handled = true;
  F.W->Controller()->ProcessClick(Cell);
  // A disabled panel still raises the event and opens the link.
  Handled = false;
  F.W->InfoPanel()->SetEnabled(false);
  F.W->Controller()->ProcessClick(F.W->ViewInfo()->CommandAreaViewInfo()->InfoPanelViewInfo());
  dxWizardControlShellExecute = AOld;
  EXPECT_EQ(Log, (std::vector<std::string>{"event, opened 0", "event, opened 1", "event, opened 1"}));
  EXPECT_EQ(Opened, (std::vector<std::string>{"open https://example.org/", "open https://example.org/"}));
}

// ---------------------------------------------------------------------------
// Form descriptions

class TWizardHostForm : public TForm {
  NV_CLASS(TWizardHostForm, TForm)
 public:
  std::vector<std::string> Log;
  // The last argument is left as it comes, so this handler does not stop a page change. A nil page
  // is logged as nil.
  void PageChanging(TObject*, TdxWizardControlCustomPage* ANewPage, bool&) {
    Log.push_back("changing " + (ANewPage ? UTF8Encode(ANewPage->Name()) : std::string("nil")));
  }
  void PageChanged(TObject* Sender) {
    Log.push_back("changed " + UTF8Encode(static_cast<TdxWizardControl*>(Sender)->ActivePage()->Name()));
  }
  static void Published(TPropertyTable& P) {
    P.Method(u"PageChanging", &TWizardHostForm::PageChanging);
    P.Method(u"PageChanged", &TWizardHostForm::PageChanged);
  }
};

// In form text #304 is the character U+0130 and #231 is U+00E7, written outside the quotes:
// '&'#304'ptal' reads as &İptal. Align, ViewStyle and the active page are not given, so the test
// below sees the control's own choices for them.
const char16_t* const InstallerDescription =
    u"object Form1: TWizardHostForm\n"
    u"  ClientWidth = 533\n"
    u"  ClientHeight = 284\n"
    u"  object dxWizardControl1: TdxWizardControl\n"
    u"    AlignWithMargins = True\n"
    u"    Buttons.Back.Caption = '&Geri'\n"
    u"    Buttons.Cancel.Caption = '&'#304'ptal'\n"
    u"    Buttons.CustomButtons.Buttons = <>\n"
    u"    Buttons.Finish.Caption = '&Bitir'\n"
    u"    Buttons.Help.Visible = False\n"
    u"    Buttons.Next.Caption = '&'#304'leri'\n"
    u"    OnPageChanged = PageChanged\n"
    u"    OnPageChanging = PageChanging\n"
    u"    object Page1: TdxWizardControlPage\n"
    u"      Header.Description = 'Kurulum Yolu Se'#231'imi'\n"
    u"      Header.Title = 'NORVEL PATIENT MANAGER'\n"
    u"    end\n"
    u"    object Page2: TdxWizardControlPage\n"
    u"      Header.Title = 'NORVEL PATIENT MANAGER'\n"
    u"    end\n"
    u"    object Page3: TdxWizardControlPage\n"
    u"      Header.Title = 'NORVEL PATIENT MANAGER'\n"
    u"    end\n"
    u"  end\n"
    u"end\n";

// The host form reads the description it is given, as the installer's form
// reads its stored one when created.
TOwned<TWizardHostForm> NewHostForm(const String& ADescription) {
  // Static because the finder captures nothing and is still installed after this function returns;
  // each call replaces the text it serves.
  static String Description;
  Description = ADescription;
  SetFormResourceFinder([](const String& AName) -> TStream* {
    // The form is looked up by its class name in capitals; any other name gets nil.
    if (AName != u"TWIZARDHOSTFORM") return nullptr;
    auto* S = New<TMemoryStream>();
    const std::string U = UTF8Encode(Description);
    S->WriteBuffer(U.data(), Integer(U.size()));
    // Writing leaves the position at the end, so it goes back to 0 for the reader. The stream is
    // passed to the caller and not freed here.
    S->SetPosition(0);
    return S;
  });
  return TOwned<TWizardHostForm>(New<TWizardHostForm>(Application));
}

TEST(WizardForms, InstallerSettingsLoadAndTheFirstPageBecomesActiveOnce) {
  TOwned<TWizardHostForm> Form = NewHostForm(InstallerDescription);
  auto* W = dynamic_cast<TdxWizardControl*>(Form->FindComponent(u"dxWizardControl1"));
  ASSERT_NE(W, nullptr);
  ASSERT_EQ(W->PageCount(), 3);
  EXPECT_EQ(W->ActivePage(), Form->FindComponent(u"Page1"));
  // Three pages are loaded, but only one page change is reported, and the handlers are already
  // connected by then.
  EXPECT_EQ(Form->Log, (std::vector<std::string>{"changing Page1", "changed Page1"}));
  EXPECT_TRUE(W->Pages(0)->Visible());
  EXPECT_FALSE(W->Pages(1)->Visible());
  TdxWizardControlButtons* B = W->Buttons();
  EXPECT_EQ(B->Back()->Caption(), u"&Geri");
  EXPECT_EQ(B->Next()->Caption(), u"&\u0130leri");
  EXPECT_EQ(B->Cancel()->Caption(), u"&\u0130ptal");
  EXPECT_EQ(B->Finish()->Caption(), u"&Bitir");
  EXPECT_FALSE(B->Help()->Visible());
  EXPECT_EQ(W->Pages(0)->Header()->Description(), u"Kurulum Yolu Se\u00e7imi");
  EXPECT_EQ(W->Align(), alClient);
  EXPECT_EQ(W->ViewStyle(), wcvsWizard97);
  // Laid out in the form's client area with the default margins of 3.
  EXPECT_EQ(W->BoundsRect(), (TRect{3, 3, 530, 281}));
  // A hidden button has no cell at all, so code that asks for one must expect nil.
  EXPECT_EQ(W->ViewInfo()->CommandAreaViewInfo()->HelpButtonViewInfo(), nullptr);
}

TEST(WizardForms, WrittenAndReadBackKeepsEmptyTitlesAndDefaultCaptionsFollowTranslations) {
  String Text;
  {
    TOwned<TWizardHostForm> Form = NewHostForm(u"object Form1: TWizardHostForm\nend\n");
    auto* W = New<TdxWizardControl>(Form.get());
    W->SetName(u"Wizard");
    W->SetParent(Form.get());
    for (int I = 0; I < 3; ++I) W->AddPage()->SetName(u"Page" + IntToStr(I + 1));
    // An empty title differs from the default "Page Title", so it has to be written, or the first
    // page would load with the default text.
    W->Pages(0)->Header()->SetTitle(u"");
    W->Pages(1)->Header()->SetDescription(u"Second");
    W->Buttons()->Back()->SetCaption(u"Prev");
    W->Buttons()->Back()->SetCaption(u"&Back");
    W->Buttons()->Next()->SetCaption(u"&\u0130leri");
    // The active page is not stored: index 2 here becomes 0 after loading.
    W->SetActivePageIndex(2);
    Text = ComponentToText(Form.get());
  }
  const std::string S = UTF8Encode(Text);
  EXPECT_EQ(S.find("ActivePage"), std::string::npos) << S;
  EXPECT_EQ(S.find("Back.Caption"), std::string::npos) << S;
  EXPECT_EQ(S.find("PageIndex"), std::string::npos) << S;
  EXPECT_NE(S.find("Next.Caption"), std::string::npos) << S;
  // A page's colour is the painter's: neither it nor ParentColor is written.
  for (const char* Page : {"object Page1:", "object Page2:", "object Page3:"}) {
    const size_t Begin = S.find(Page);
    ASSERT_NE(Begin, std::string::npos) << Page;
    // Cuts out one page's block, from its first line to the first end at the indentation of the
    // pages, so that a Color in another object does not count.
    const std::string Body = S.substr(Begin, S.find("\n    end", Begin) - Begin);
    EXPECT_EQ(Body.find("Color"), std::string::npos) << Body;
  }
  TOwned<TWizardHostForm> Form = NewHostForm(Text);
  auto* W = dynamic_cast<TdxWizardControl*>(Form->FindComponent(u"Wizard"));
  ASSERT_NE(W, nullptr);
  ASSERT_EQ(W->PageCount(), 3);
  EXPECT_EQ(W->ActivePageIndex(), 0);
  EXPECT_EQ(W->Pages(0)->Header()->Title(), u"");
  EXPECT_EQ(W->Pages(1)->Header()->Title(), u"Page Title");
  EXPECT_EQ(W->Pages(1)->Header()->Description(), u"Second");
  EXPECT_EQ(W->Buttons()->Next()->Caption(), u"&\u0130leri");
  for (Integer I = 0; I < W->PageCount(); ++I)
    EXPECT_EQ(W->Pages(I)->Color(), W->ViewInfo()->Painter()->GetBackgroundColor()) << I;
  // The default caption follows a new translation; a user caption stays.
  cxSetResourceString(&sdxWizardControlButtonBack, u"&Geri");
  // Both default texts change, but only Back has a default caption; Next keeps the &İleri it was
  // loaded with.
  cxSetResourceString(&sdxWizardControlButtonNext, u"&Sonraki");
  W->TranslationChanged();
  DestroyResStringLists();
  EXPECT_EQ(W->Buttons()->Back()->Caption(), u"&Geri");
  EXPECT_EQ(W->Buttons()->Next()->Caption(), u"&\u0130leri");
}

}  // namespace

// The wizard's layout and painting: the installer's Wizard 97 control,
// measured against the fonts Wine substitutes, the Aero style, and pictures
// of each page under artefacts/wizard.
#include "WizardTestSupport.h"
#include "dxWizardControlViewStyleAero.h"
#include "dxWizardControlViewStyleWizard97.h"

using wztest::TInstallerForm;

namespace {

TEST(WizardPaint, InstallerPagesArtefacts) {
  TInstallerForm F;
  for (int I = 0; I < 3; ++I) {
    F.W->SetActivePageIndex(I);
    F.Form->Update();
    TOwned<TcxBitmap32> B = wztest::PaintControl(F.Form.get());
    wztest::SaveArtefact(B.get(), ("installer-page" + std::to_string(I + 1) + ".png").c_str());
  }
  {
    wztest::TRootSkin ASkin(u"Black");
    F.W->SetActivePageIndex(0);
    F.Form->Update();
    TOwned<TcxBitmap32> B = wztest::PaintControl(F.Form.get());
    wztest::SaveArtefact(B.get(), "installer-black-page1.png");
  }
  F.W->SetViewStyle(wcvsAero);
  F.W->OptionsViewStyleAero()->Title()->SetText(u"NORVEL PM - Setup");
  F.W->SetActivePageIndex(1);
  F.Form->SetBounds(120, 120, 640, 480);
  F.Form->Update();
  TOwned<TcxBitmap32> B = wztest::PaintControl(F.Form.get());
  wztest::SaveArtefact(B.get(), "aero-page2.png");
}

}  // namespace

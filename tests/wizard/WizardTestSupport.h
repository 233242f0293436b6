// Shared by the wizard's window tests: a form laid out as the installer's
// (borderless 533 x 284, a wizard aligned to it with margins, Turkish
// captions, Help hidden, three pages), painting a control into a bitmap,
// and saving pictures under artefacts/wizard.
#pragma once

#include "GraphicsTestSupport.h"
#include "PngArtefact.h"
#include "cxLookAndFeels.h"
#include "dxWizardControl.h"
#include "dxWizardControlAnimation.h"
#include "dxWizardControlCommandArea.h"
#include "dxWizardControlController.h"
#include "dxWizardControlPainter.h"

#include "Forms.h"
#include "StdCtrls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wztest {

inline const char16_t* const PageDescriptions[] = {u"Kurulum Yolu Seçimi", u"Dosyalar Kopyalanıyor",
                                                   u"İşlem Tamamlandı. "};

struct TInstallerForm {
  TOwned<TForm> Form;
  TdxWizardControl* W = nullptr;
  TdxWizardControlPage* P[3] = {};
  std::vector<std::string> Log;

  explicit TInstallerForm(bool AShow = true) : Form(New<TForm>(Application)) {
    Form->SetBorderStyle(bsNone);
    Form->SetPosition(poDesigned);
    Form->SetBounds(120, 120, 533, 284);
    Form->Font()->SetName(u"Tahoma");
    Form->Font()->SetHeight(-11);
    W = New<TdxWizardControl>(Form.get());
    W->SetAlignWithMargins(true);
    W->SetParent(Form.get());
    W->Buttons()->Back()->SetCaption(u"&Geri");
    W->Buttons()->Next()->SetCaption(u"&İleri");
    W->Buttons()->Cancel()->SetCaption(u"&İptal");
    W->Buttons()->Finish()->SetCaption(u"&Bitir");
    W->Buttons()->Help()->SetVisible(false);
    for (int I = 0; I < 3; ++I) {
      P[I] = W->AddPage();
      P[I]->Header()->SetTitle(u"NORVEL PATIENT MANAGER");
      P[I]->Header()->SetDescription(PageDescriptions[I]);
      auto* L = New<TLabel>(Form.get());
      L->SetParent(P[I]);
      L->SetBounds(16, 13, 200, 16);
      L->SetTransparent(true);
      L->SetCaption(I == 0 ? u"Kurulum Yolu : " : I == 1 ? u"İşlenen" : u"Kurulum Başarıyla Tamamlandı");
    }
    W->SetOnButtonClick(TdxWizardControlButtonClickEvent::Bind(
        [this](TObject*, TdxWizardControlButtonKind AKind, bool&) { Log.push_back("click " + KindName(AKind)); }));
    if (AShow) {
      Form->Show();
      Form->Update();
    }
  }
  static std::string KindName(TdxWizardControlButtonKind AKind) {
    static const char* const Names[] = {"Back", "Next", "Cancel", "Help", "Finish"};
    return Names[AKind];
  }
};

// The control and its children as the screen would show them.
inline TOwned<TcxBitmap32> PaintControl(TWinControl* AControl) {
  TOwned<TcxBitmap32> B = gxtest::Surface(AControl->Width(), AControl->Height(), clFuchsia);
  cxPaintTo(AControl, B->cxCanvas(), TPoint{0, 0}, AControl->ClientRect());
  return B;
}

// GDI leaves the alpha of what it draws at zero: the picture is made opaque.
inline void SaveArtefact(TBitmap* ABitmap, const char* AName) {
  for (Integer Y = 0; Y < ABitmap->Height(); ++Y) {
    Byte* P = static_cast<Byte*>(ABitmap->ScanLine(Y));
    for (Integer X = 0; X < ABitmap->Width(); ++X) P[4 * X + 3] = 255;
  }
  pngart::SavePng(ABitmap, AName, "wizard");
}

// The root look and feel for the length of a test: a skin by name, or the
// standard look and feel for an empty name.
struct TRootSkin {
  explicit TRootSkin(const String& ASkinName) {
    RootLookAndFeel()->SetNativeStyle(false);
    RootLookAndFeel()->SetKind(lfStandard);
    RootLookAndFeel()->SetSkinName(ASkinName);
  }
  ~TRootSkin() { RootLookAndFeel()->Reset(); }
};

}  // namespace wztest

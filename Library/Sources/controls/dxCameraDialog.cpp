/*
 * Lets the user freeze a live camera frame and hands it to a picture. The snapshot button switches
 * the form's camera control between live and paused, and closing with mrOk assigns the captured
 * bitmap. Module initialization installs this dialog and the availability test as two hook
 * procedures.
 */
#include "dxCameraDialog.h"

#include "cxEditConsts.h"
#include "cxImage.h"

// Bounds of the last closed dialog, kept for this run. Empty until then, which leaves the form at
// its designed place.
TRect dxgCameraDialogBounds;

void TfrmCameraDialog::Published(TPropertyTable& P) {
  using T = TfrmCameraDialog;
  P.Property(u"ccCamera", &T::ccCamera, &T::ccCamera).Stored(false);
  P.Property(u"btnSnapshot", &T::btnSnapshot, &T::btnSnapshot).Stored(false);
  P.Property(u"btnAssign", &T::btnAssign, &T::btnAssign).Stored(false);
  P.Property(u"btnCancel", &T::btnCancel, &T::btnCancel).Stored(false);
  P.Method(u"FormCreate", &T::FormCreate);
  P.Method(u"FormClose", &T::FormClose);
  P.Method(u"btnSnapshotClick", &T::btnSnapshotClick);
}

void TfrmCameraDialog::FormCreate(TObject*) {
  SetCaptions();
  // The designed size becomes the minimum, so this must precede Initialize, which may restore a
  // larger size.
  Constraints()->SetMinWidth(Width());
  Constraints()->SetMinHeight(Height());
  Initialize();
}

void TfrmCameraDialog::SetCaptions() {
  SetCaption(cxGetResourceString(sdxCameraDialogCaption));
  btnSnapshot->SetCaption(cxGetResourceString(sdxCameraDialogPause));
  btnAssign->SetCaption(cxGetResourceString(sdxCameraDialogAssign));
  btnCancel->SetCaption(cxGetResourceString(sdxCameraDialogCancel));
}

void TfrmCameraDialog::Initialize() {
  if (!cxRectIsEmpty(dxgCameraDialogBounds)) {
    SetPosition(poDesigned);
    SetBoundsRect(dxgCameraDialogBounds);
  }
  UpdateSnapshotButton();
  ccCamera->OnStateChanged = TNotifyEvent(this, &TfrmCameraDialog::CameraStateChanged);
}

void TfrmCameraDialog::UpdateSnapshotButton() { btnSnapshot->SetEnabled(ccCamera->GetState() == ccsRunning); }

void TfrmCameraDialog::CameraStateChanged(TObject*) { UpdateSnapshotButton(); }

void TfrmCameraDialog::btnSnapshotClick(TObject*) {
  switch (ccCamera->GetState()) {
    case ccsRunning:
      // Pause stores the frame that may then be assigned; Play below withdraws that choice.
      ccCamera->Pause();
      btnSnapshot->SetCaption(cxGetResourceString(sdxCameraDialogPlay));
      btnAssign->SetEnabled(true);
      break;
    case ccsPaused:
      ccCamera->Play();
      btnSnapshot->SetCaption(cxGetResourceString(sdxCameraDialogPause));
      btnAssign->SetEnabled(false);
      break;
    default: break;
  }
}

void TfrmCameraDialog::FormClose(TObject*, TCloseAction&) { dxgCameraDialogBounds = BoundsRect(); }

bool dxShowCameraDialog(TPicture* APicture) {
  TOwned<TfrmCameraDialog> F(New<TfrmCameraDialog>(static_cast<TComponent*>(Screen->ActiveForm())));
  if (F->ShowModal() != mrOk) return false;
  // Copied while the form lives, because the bitmap belongs to its control. After a cancel the
  // picture is untouched.
  APicture->Assign(F->ccCamera->CapturedBitmap());
  return true;
}

namespace {
void dxCameraDialogInitialization() {
  // Registered so the form's stream can create its buttons by class name.
  RegisterClasses({TfrmCameraDialog::StaticClass(), TButton::StaticClass()});
  cxImageCameraDialogProc = [](TPicture* APicture) { return dxShowCameraDialog(APicture); };
  cxImageCameraAvailableProc = [] { return dxIsCameraAvailable(); };
}
void dxCameraDialogFinalization() {
  cxImageCameraDialogProc = nullptr;
  cxImageCameraAvailableProc = nullptr;
}
}  // namespace

const TdxModule dxCameraDialogModule = {u"dxCameraDialog", &dxCameraDialogInitialization, &dxCameraDialogFinalization};

// The camera preview dialog: a camera control with Pause/Play, Assign and
// Cancel, read from its stored form description. It remembers its bounds
// between showings for the life of the process.
#pragma once

#include "Forms.h"
#include "StdCtrls.h"
#include "dxCameraControl.h"

class TfrmCameraDialog : public TForm {
  NV_CLASS(TfrmCameraDialog, TForm)
 public:
  TdxCameraControl* ccCamera = nullptr;
  TButton* btnSnapshot = nullptr;
  TButton* btnAssign = nullptr;
  TButton* btnCancel = nullptr;

  void FormCreate(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void btnSnapshotClick(TObject* Sender);
  static void Published(TPropertyTable& P);

 private:
  void SetCaptions();
  void Initialize();
  void UpdateSnapshotButton();
  void CameraStateChanged(TObject* Sender);
};

// The bounds the dialog had when it last closed; empty before.
extern TRect dxgCameraDialogBounds;

// Shows the dialog modally; on Assign the frozen frame goes to APicture and
// the answer is True.
bool dxShowCameraDialog(TPicture* APicture);

extern const TdxModule dxCameraDialogModule;

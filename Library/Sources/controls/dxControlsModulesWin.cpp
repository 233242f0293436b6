/*
 * Lists the control modules for Windows in one fixed array and hands it out as a span. The array
 * order is the start-up order, so a module that relies on another has to stand after it.
 */
#include "dxControlsModules.h"

#include "cxButtons.h"
#include "cxCheckBox.h"
#include "cxDropDownEdit.h"
#include "cxEditCheck.h"
#include "cxImage.h"
#include "cxButtonEdit.h"
#include "cxLabel.h"
#include "cxGroupBox.h"
#include "dxCameraControl.h"
#include "dxCameraDialog.h"
#include "cxProgressBar.h"
#include "cxTrackBar.h"
#include "dxZoomTrackBar.h"
#include "cxSpinEdit.h"
#include "cxMemo.h"

namespace {
const TdxModule* const Modules[] = {
    &cxButtonsModule,
    &cxEditCheckModule,
    &cxCheckBoxModule,
    &cxImageModule,
    &cxButtonEditModule,
    &cxLabelModule,
    &cxGroupBoxModule,
    &cxDropDownEditModule,
    &dxCameraControlModule,
    &dxCameraDialogModule,
    &cxProgressBarModule,
    &cxTrackBarModule,
    &dxZoomTrackBarModule,
    &cxSpinEditModule,
    &cxMemoModule,
};
}  // namespace

// The span points into the static array, so it stays valid after the call.
std::span<const TdxModule* const> dxControlsModules() { return Modules; }

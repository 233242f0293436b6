// The wizard control's localizable texts, registered as the product "WizardControl".
#pragma once

#include "dxCore.h"

extern const TResStringRec sdxWizardControlErrorWrongChild;
extern const TResStringRec sdxWizardControlErrorWrongParent;
extern const TResStringRec sdxWizardControlErrorWrongPageIndex;
extern const TResStringRec sdxWizardControlButtonBack;
extern const TResStringRec sdxWizardControlButtonCancel;
extern const TResStringRec sdxWizardControlButtonFinish;
extern const TResStringRec sdxWizardControlButtonHelp;
extern const TResStringRec sdxWizardControlButtonNext;
extern const TResStringRec sdxWizardControlPageDefaultTitle;
extern const TResStringRec sdxWizardControlPageDefaultDescription;

inline constexpr const char16_t* dxWizardControlProductName = u"WizardControl";

extern const TdxModule dxWizardControlStrsModule;

// The wizard control's localizable texts, registered as the product "WizardControl".
#pragma once

#include "ResStrings.h"
#include "dxCore.h"

// Each row gives an identifier, a numeric id and the default text. The list is expanded to declare
// the strings, to define them and to register them, so one new row does all three; give it an id
// that no other row uses. An ampersand marks the access key, so "&Back" answers to Alt+B. The page
// index message takes two integers in this order: the rejected index, then the highest allowed
// one. Translations must keep both placeholders.
#define DX_WIZARD_CONTROL_STRS(X)                                                                                      \
  X(sdxWizardControlErrorWrongChild, 0xF400, u"You can only insert a TdxWizardControlPage into TdxWizardControl.")     \
  X(sdxWizardControlErrorWrongParent, 0xF401, u"You can insert a TdxWizardControlPage only into TdxWizardControl.")    \
  X(sdxWizardControlErrorWrongPageIndex, 0xF402,                                                                       \
    u"%d is an invalid PageIndex value. PageIndex must be between 0 and %d")                                           \
  X(sdxWizardControlButtonBack, 0xF403, u"&Back")                                                                      \
  X(sdxWizardControlButtonCancel, 0xF404, u"&Cancel")                                                                  \
  X(sdxWizardControlButtonFinish, 0xF405, u"&Finish")                                                                  \
  X(sdxWizardControlButtonHelp, 0xF406, u"&Help")                                                                      \
  X(sdxWizardControlButtonNext, 0xF407, u"&Next")                                                                      \
  X(sdxWizardControlPageDefaultTitle, 0xF408, u"Page Title")                                                           \
  X(sdxWizardControlPageDefaultDescription, 0xF409, u"Page description: this should help the user complete a subtask")

// Expands the list into declarations, which the .cpp matches with definitions.
NV_DECLARE_RES_STRINGS(DX_WIZARD_CONTROL_STRS)

inline constexpr const char16_t* dxWizardControlProductName = u"WizardControl";

extern const TdxModule dxWizardControlStrsModule;

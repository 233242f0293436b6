// The editors' user-visible texts, registered as the product "Editors Library".
// Readers take the current text through cxGetResourceString.
#pragma once

#include "dxResStringModule.h"

// Each row holds a name, a numeric id and the default text, and the macro given as X decides what
// a row becomes. The ids run without gaps from 0xE000 to 0xE08F, 144 rows, so the next free one is
// 0xE090. Ids must stay unique even where texts repeat, as "OK" does. Every row but the last needs
// its closing backslash, and a // comment inside the table would swallow the rows after it. When
// editing a text, keep placeholders such as %s and %d, bracketed fields such as [RecordIndex], and
// the bar between name and description in the repository texts.
#define CX_EDIT_CONSTS(X)                                                                                              \
  X(cxSEditButtonCancel, 0xE000, u"Cancel")                                                                            \
  X(cxSEditButtonOK, 0xE001, u"OK")                                                                                    \
  X(cxSEditDateConvertError, 0xE002, u"Could not convert to date")                                                     \
  X(cxSEditInvalidRepositoryItem, 0xE003, u"The repository item is not acceptable")                                    \
  X(cxSEditNumericValueConvertError, 0xE004, u"Could not convert to numeric value")                                    \
  X(cxSEditPopupCircularReferencingError, 0xE005, u"Circular referencing is not allowed")                              \
  X(cxSEditPostError, 0xE006, u"An error occured during posting edit value")                                           \
  X(cxSEditTimeConvertError, 0xE007, u"Could not convert to time")                                                     \
  X(cxSEditValidateErrorText, 0xE008, u"Invalid input value. Use escape key to abandon changes")                       \
  X(cxSEditValueOutOfBounds, 0xE009, u"Value out of bounds")                                                           \
  X(cxSEditCheckBoxChecked, 0xE00A, u"True")                                                                           \
  X(cxSEditCheckBoxGrayed, 0xE00B, u"")                                                                                \
  X(cxSEditCheckBoxUnchecked, 0xE00C, u"False")                                                                        \
  X(cxSRadioGroupDefaultCaption, 0xE00D, u"")                                                                          \
  X(cxSTextTrue, 0xE00E, u"True")                                                                                      \
  X(cxSTextFalse, 0xE00F, u"False")                                                                                    \
  X(cxSBlobButtonOK, 0xE010, u"&OK")                                                                                   \
  X(cxSBlobButtonCancel, 0xE011, u"&Cancel")                                                                           \
  X(cxSBlobButtonClose, 0xE012, u"&Close")                                                                             \
  X(cxSBlobMemo, 0xE013, u"(MEMO)")                                                                                    \
  X(cxSBlobMemoEmpty, 0xE014, u"(memo)")                                                                               \
  X(cxSBlobPicture, 0xE015, u"(PICTURE)")                                                                              \
  X(cxSBlobPictureEmpty, 0xE016, u"(picture)")                                                                         \
  X(cxSMenuItemCaptionCut, 0xE017, u"Cu&t")                                                                            \
  X(cxSMenuItemCaptionCopy, 0xE018, u"&Copy")                                                                          \
  X(cxSMenuItemCaptionPaste, 0xE019, u"&Paste")                                                                        \
  X(cxSMenuItemCaptionDelete, 0xE01A, u"&Delete")                                                                      \
  X(cxSMenuItemCaptionLoad, 0xE01B, u"&Load...")                                                                       \
  X(cxSMenuItemCaptionSave, 0xE01C, u"Save &As...")                                                                    \
  X(cxSMenuItemCaptionAssignFromWebCam, 0xE01D, u"Assign From Ca&mera...")                                             \
  X(cxSDatePopupClear, 0xE01E, u"Clear")                                                                               \
  X(cxSDatePopupNow, 0xE01F, u"Now")                                                                                   \
  X(cxSDatePopupOK, 0xE020, u"OK")                                                                                     \
  X(cxSDatePopupToday, 0xE021, u"Today")                                                                               \
  X(cxSDateError, 0xE022, u"Invalid Date")                                                                             \
  X(scxSCalcError, 0xE023, u"Error")                                                                                   \
  X(scxSHyperLinkPrefix, 0xE024, u"http://")                                                                           \
  X(scxSHyperLinkDoubleSlash, 0xE025, u"//")                                                                           \
  X(cxNavigatorHint_First, 0xE026, u"First record")                                                                    \
  X(cxNavigatorHint_Prior, 0xE027, u"Prior record")                                                                    \
  X(cxNavigatorHint_PriorPage, 0xE028, u"Prior page")                                                                  \
  X(cxNavigatorHint_Next, 0xE029, u"Next record")                                                                      \
  X(cxNavigatorHint_NextPage, 0xE02A, u"Next page")                                                                    \
  X(cxNavigatorHint_Last, 0xE02B, u"Last record")                                                                      \
  X(cxNavigatorHint_Insert, 0xE02C, u"Insert record")                                                                  \
  X(cxNavigatorHint_Append, 0xE02D, u"Append record")                                                                  \
  X(cxNavigatorHint_Delete, 0xE02E, u"Delete record")                                                                  \
  X(cxNavigatorHint_Edit, 0xE02F, u"Edit record")                                                                      \
  X(cxNavigatorHint_Post, 0xE030, u"Post edit")                                                                        \
  X(cxNavigatorHint_Cancel, 0xE031, u"Cancel edit")                                                                    \
  X(cxNavigatorHint_Refresh, 0xE032, u"Refresh data")                                                                  \
  X(cxNavigatorHint_SaveBookmark, 0xE033, u"Save Bookmark")                                                            \
  X(cxNavigatorHint_GotoBookmark, 0xE034, u"Goto Bookmark")                                                            \
  X(cxNavigatorHint_Filter, 0xE035, u"Filter data")                                                                    \
  X(cxNavigator_DeleteRecordQuestion, 0xE036, u"Delete record?")                                                       \
  X(cxNavigatorInfoPanelDefaultDisplayMask, 0xE037, u"[RecordIndex] of [RecordCount]")                                 \
  X(scxSEditRepositoryBlobItem, 0xE038, u"BlobEdit|Represents the BLOB editor")                                        \
  X(scxSEditRepositoryButtonItem, 0xE039, u"ButtonEdit|Represents an edit control with embedded buttons")              \
  X(scxSEditRepositoryCalcItem, 0xE03A, u"CalcEdit|Represents an edit control with a dropdown calculator window")      \
  X(scxSEditRepositoryCheckBoxItem, 0xE03B,                                                                            \
    u"CheckBox|Represents a check box control that allows selecting an option")                                        \
  X(scxSEditRepositoryComboBoxItem, 0xE03C, u"ComboBox|Represents the combo box editor")                               \
  X(scxSEditRepositoryCurrencyItem, 0xE03D, u"CurrencyEdit|Represents an editor enabling editing currency data")       \
  X(scxSEditRepositoryDateItem, 0xE03E, u"DateEdit|Represents an edit control with a dropdown calendar")               \
  X(scxSEditRepositoryHyperLinkItem, 0xE03F, u"HyperLink|Represents a text editor with hyperlink functionality")       \
  X(scxSEditRepositoryImageComboBoxItem, 0xE040,                                                                       \
    u"ImageComboBox|Represents an editor displaying the list of images and text strings within the dropdown window")   \
  X(scxSEditRepositoryImageItem, 0xE041, u"Image|Represents an image editor")                                          \
  X(scxSEditRepositoryLookupComboBoxItem, 0xE042, u"LookupComboBox|Represents a lookup combo box control")             \
  X(scxSEditRepositoryMaskItem, 0xE043, u"MaskEdit|Represents a generic masked edit control.")                         \
  X(scxSEditRepositoryMemoItem, 0xE044, u"Memo|Represents an edit control that allows editing memo data")              \
  X(scxSEditRepositoryMRUItem, 0xE045,                                                                                 \
    u"MRUEdit|Represents a text editor displaying the list of most recently used items (MRU) within a dropdown window") \
  X(scxSEditRepositoryPopupItem, 0xE046, u"PopupEdit|Represents an edit control with a dropdown list")                 \
  X(scxSEditRepositorySpinItem, 0xE047, u"SpinEdit|Represents a spin editor")                                          \
  X(scxSEditRepositoryRadioGroupItem, 0xE048, u"RadioGroup|Represents a group of radio buttons")                       \
  X(scxSEditRepositoryTextItem, 0xE049, u"TextEdit|Represents a single line text editor")                              \
  X(scxSEditRepositoryTimeItem, 0xE04A, u"TimeEdit|Represents an editor displaying time values")                       \
  X(sdxSEditRepositoryToggleSwitchItem, 0xE04B,                                                                        \
    u"ToggleSwitch|Represents a toggle switch control that allows selecting an option")                                \
  X(scxRegExprLine, 0xE04C, u"Line")                                                                                   \
  X(scxRegExprChar, 0xE04D, u"Char")                                                                                   \
  X(scxRegExprNotAssignedSourceStream, 0xE04E, u"The source stream is not assigned")                                   \
  X(scxRegExprEmptySourceStream, 0xE04F, u"The source stream is empty")                                                \
  X(scxRegExprCantUsePlusQuantifier, 0xE050, u"The '+' quantifier cannot be applied here")                             \
  X(scxRegExprCantUseStarQuantifier, 0xE051, u"The '*' quantifier cannot be applied here")                             \
  X(scxRegExprCantCreateEmptyAlt, 0xE052, u"The alternative should not be empty")                                      \
  X(scxRegExprCantCreateEmptyBlock, 0xE053, u"The block should not be empty")                                          \
  X(scxRegExprIllegalSymbol, 0xE054, u"Illegal '%s'")                                                                  \
  X(scxRegExprIllegalQuantifier, 0xE055, u"Illegal quantifier '%s'")                                                   \
  X(scxRegExprNotSupportQuantifier, 0xE056, u"The parameter quantifiers are not supported")                            \
  X(scxRegExprIllegalIntegerValue, 0xE057, u"Illegal integer value")                                                   \
  X(scxRegExprTooBigReferenceNumber, 0xE058, u"Too big reference number")                                              \
  X(scxRegExprCantCreateEmptyEnum, 0xE059, u"Can't create empty enumeration")                                          \
  X(scxRegExprSubrangeOrder, 0xE05A, u"The starting character of the subrange must be less than the finishing one")    \
  X(scxRegExprHexNumberExpected0, 0xE05B, u"Hexadecimal number expected")                                              \
  X(scxRegExprHexNumberExpected, 0xE05C, u"Hexadecimal number expected but '%s' found")                                \
  X(scxRegExprMissing, 0xE05D, u"Missing '%s'")                                                                        \
  X(scxRegExprUnnecessary, 0xE05E, u"Unnecessary '%s'")                                                                \
  X(scxRegExprIncorrectSpace, 0xE05F, u"The space character is not allowed after '\\'")                                \
  X(scxRegExprNotCompiled, 0xE060, u"Regular expression is not compiled")                                              \
  X(scxRegExprIncorrectParameterQuantifier, 0xE061, u"Incorrect parameter quantifier")                                 \
  X(scxRegExprCantUseParameterQuantifier, 0xE062, u"The parameter quantifier cannot be applied here")                  \
  X(scxMaskEditRegExprError, 0xE063, u"Regular expression errors:")                                                    \
  X(scxMaskEditInvalidEditValue, 0xE064, u"The edit value is invalid")                                                 \
  X(scxMaskEditNoMask, 0xE065, u"None")                                                                                \
  X(scxMaskEditIllegalFileFormat, 0xE066, u"Illegal file format")                                                      \
  X(scxMaskEditEmptyMaskCollectionFile, 0xE067, u"The mask collection file is empty")                                  \
  X(scxMaskEditMaskCollectionFiles, 0xE068, u"Mask collection files")                                                  \
  X(cxSSpinEditInvalidNumericValue, 0xE069, u"Invalid numeric value")                                                  \
  X(sdxAlertWindowNavigationPanelDefaultDisplayMask, 0xE06A, u"[MessageIndex] of [MessageCount]")                      \
  X(sdxAlertWindowPreviousMessage, 0xE06B, u"Previous message")                                                        \
  X(sdxAlertWindowNextMessage, 0xE06C, u"Next message")                                                                \
  X(sdxAlertWindowPin, 0xE06D, u"Pin")                                                                                 \
  X(sdxAlertWindowClose, 0xE06E, u"Close")                                                                             \
  X(sdxAlertWindowDropdown, 0xE06F, u"Show Drop-down Menu")                                                            \
  X(sdxBreadcrumbEditInvalidPath, 0xE070, u"Cannot find \"%s\". Check the spelling and try again.")                    \
  X(sdxBreadcrumbEditInvalidStreamVersion, 0xE071, u"Invalid data version: %d")                                        \
  X(sdxColorGalleryThemeColors, 0xE072, u"Theme Colors")                                                               \
  X(sdxColorGalleryStandardColors, 0xE073, u"Standard Colors")                                                         \
  X(sdxColorDialogAddToCustomColors, 0xE074, u"&Add to Custom Colors")                                                 \
  X(sdxColorDialogApply, 0xE075, u"&OK")                                                                               \
  X(sdxColorDialogCancel, 0xE076, u"&Cancel")                                                                          \
  X(sdxColorDialogDefineCustomColor, 0xE077, u"&Define Custom Colors >>")                                              \
  X(sdxColorDialogBasicColors, 0xE078, u"Basic Colors")                                                                \
  X(sdxColorDialogCustomColors, 0xE079, u"Custom Colors")                                                              \
  X(sdxColorDialogCaption, 0xE07A, u"Color Editor")                                                                    \
  X(scxShellBrowserDlgCaption, 0xE07B, u"Browse for Folder")                                                           \
  X(scxShellBrowserDlgCurrentFolderCaption, 0xE07C, u"Current Folder")                                                 \
  X(sdxColorPickerAlphaLabel, 0xE07D, u"A:")                                                                           \
  X(sdxColorPickerBlueLabel, 0xE07E, u"B:")                                                                            \
  X(sdxColorPickerGreenLabel, 0xE07F, u"G:")                                                                           \
  X(sdxColorPickerHexCodeLabel, 0xE080, u"#")                                                                          \
  X(sdxColorPickerHueLabel, 0xE081, u"H:")                                                                             \
  X(sdxColorPickerLightnessLabel, 0xE082, u"L:")                                                                       \
  X(sdxColorPickerRedLabel, 0xE083, u"R:")                                                                             \
  X(sdxColorPickerSaturationLabel, 0xE084, u"S:")                                                                      \
  X(sdxCameraDialogAssign, 0xE085, u"&Assign")                                                                         \
  X(sdxCameraDialogCancel, 0xE086, u"&Cancel")                                                                         \
  X(sdxCameraDialogPause, 0xE087, u"&Pause")                                                                           \
  X(sdxCameraDialogPlay, 0xE088, u"&Play")                                                                             \
  X(sdxCameraDialogCaption, 0xE089, u"Camera Preview")                                                                 \
  X(sdxCameraInactive, 0xE08A, u"Inactive")                                                                            \
  X(sdxCameraRunning, 0xE08B, u"Running")                                                                              \
  X(sdxCameraPaused, 0xE08C, u"Paused")                                                                                \
  X(sdxCameraNotDetected, 0xE08D, u"No camera detected")                                                               \
  X(sdxCameraInitializing, 0xE08E, u"Initializing...")                                                                 \
  X(sdxCameraIsBusy, 0xE08F, u"Camera is inaccessible.\r\nTry closing other programs that might be using your camera")

// Expands the table with the declaring macro, so the first row becomes
// DX_DECLARE_RES_STRING(cxSEditButtonCancel, 0xE000, u"Cancel"). The source file hands the same
// table to DX_DEFINE_TEXT_MODULE, which keeps declarations and definitions in step: a text is
// added, renamed or removed in the table alone.
CX_EDIT_CONSTS(DX_DECLARE_RES_STRING)

inline constexpr const char16_t* cxEditorsLibraryProductName = u"Editors Library";

// A const object at namespace scope is private to its source file unless declared extern. This
// declaration therefore has to be visible where the module is defined, or other files could not
// link to it.
extern const TdxModule cxEditConstsModule;

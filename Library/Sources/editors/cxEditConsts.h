// The editors' user-visible texts, registered as the product "Editors Library".
// Readers take the current text through cxGetResourceString.
#pragma once

#include "dxResStringModule.h"

#define CX_EDIT_CONSTS(X)                                                                                      \
  X(cxSEditButtonCancel, u"Cancel")                                                                            \
  X(cxSEditButtonOK, u"OK")                                                                                    \
  X(cxSEditDateConvertError, u"Could not convert to date")                                                     \
  X(cxSEditInvalidRepositoryItem, u"The repository item is not acceptable")                                    \
  X(cxSEditNumericValueConvertError, u"Could not convert to numeric value")                                    \
  X(cxSEditPopupCircularReferencingError, u"Circular referencing is not allowed")                              \
  X(cxSEditPostError, u"An error occured during posting edit value")                                           \
  X(cxSEditTimeConvertError, u"Could not convert to time")                                                     \
  X(cxSEditValidateErrorText, u"Invalid input value. Use escape key to abandon changes")                       \
  X(cxSEditValueOutOfBounds, u"Value out of bounds")                                                           \
  X(cxSEditCheckBoxChecked, u"True")                                                                           \
  X(cxSEditCheckBoxGrayed, u"")                                                                                \
  X(cxSEditCheckBoxUnchecked, u"False")                                                                        \
  X(cxSRadioGroupDefaultCaption, u"")                                                                          \
  X(cxSTextTrue, u"True")                                                                                      \
  X(cxSTextFalse, u"False")                                                                                    \
  X(cxSBlobButtonOK, u"&OK")                                                                                   \
  X(cxSBlobButtonCancel, u"&Cancel")                                                                           \
  X(cxSBlobButtonClose, u"&Close")                                                                             \
  X(cxSBlobMemo, u"(MEMO)")                                                                                    \
  X(cxSBlobMemoEmpty, u"(memo)")                                                                               \
  X(cxSBlobPicture, u"(PICTURE)")                                                                              \
  X(cxSBlobPictureEmpty, u"(picture)")                                                                         \
  X(cxSMenuItemCaptionCut, u"Cu&t")                                                                            \
  X(cxSMenuItemCaptionCopy, u"&Copy")                                                                          \
  X(cxSMenuItemCaptionPaste, u"&Paste")                                                                        \
  X(cxSMenuItemCaptionDelete, u"&Delete")                                                                      \
  X(cxSMenuItemCaptionLoad, u"&Load...")                                                                       \
  X(cxSMenuItemCaptionSave, u"Save &As...")                                                                    \
  X(cxSMenuItemCaptionAssignFromWebCam, u"Assign From Ca&mera...")                                             \
  X(cxSDatePopupClear, u"Clear")                                                                               \
  X(cxSDatePopupNow, u"Now")                                                                                   \
  X(cxSDatePopupOK, u"OK")                                                                                     \
  X(cxSDatePopupToday, u"Today")                                                                               \
  X(cxSDateError, u"Invalid Date")                                                                             \
  X(scxSCalcError, u"Error")                                                                                   \
  X(scxSHyperLinkPrefix, u"http://")                                                                           \
  X(scxSHyperLinkDoubleSlash, u"//")                                                                           \
  X(cxNavigatorHint_First, u"First record")                                                                    \
  X(cxNavigatorHint_Prior, u"Prior record")                                                                    \
  X(cxNavigatorHint_PriorPage, u"Prior page")                                                                  \
  X(cxNavigatorHint_Next, u"Next record")                                                                      \
  X(cxNavigatorHint_NextPage, u"Next page")                                                                    \
  X(cxNavigatorHint_Last, u"Last record")                                                                      \
  X(cxNavigatorHint_Insert, u"Insert record")                                                                  \
  X(cxNavigatorHint_Append, u"Append record")                                                                  \
  X(cxNavigatorHint_Delete, u"Delete record")                                                                  \
  X(cxNavigatorHint_Edit, u"Edit record")                                                                      \
  X(cxNavigatorHint_Post, u"Post edit")                                                                        \
  X(cxNavigatorHint_Cancel, u"Cancel edit")                                                                    \
  X(cxNavigatorHint_Refresh, u"Refresh data")                                                                  \
  X(cxNavigatorHint_SaveBookmark, u"Save Bookmark")                                                            \
  X(cxNavigatorHint_GotoBookmark, u"Goto Bookmark")                                                            \
  X(cxNavigatorHint_Filter, u"Filter data")                                                                    \
  X(cxNavigator_DeleteRecordQuestion, u"Delete record?")                                                       \
  X(cxNavigatorInfoPanelDefaultDisplayMask, u"[RecordIndex] of [RecordCount]")                                 \
  X(scxSEditRepositoryBlobItem, u"BlobEdit|Represents the BLOB editor")                                        \
  X(scxSEditRepositoryButtonItem, u"ButtonEdit|Represents an edit control with embedded buttons")              \
  X(scxSEditRepositoryCalcItem, u"CalcEdit|Represents an edit control with a dropdown calculator window")       \
  X(scxSEditRepositoryCheckBoxItem, u"CheckBox|Represents a check box control that allows selecting an option") \
  X(scxSEditRepositoryComboBoxItem, u"ComboBox|Represents the combo box editor")                               \
  X(scxSEditRepositoryCurrencyItem, u"CurrencyEdit|Represents an editor enabling editing currency data")       \
  X(scxSEditRepositoryDateItem, u"DateEdit|Represents an edit control with a dropdown calendar")               \
  X(scxSEditRepositoryHyperLinkItem, u"HyperLink|Represents a text editor with hyperlink functionality")       \
  X(scxSEditRepositoryImageComboBoxItem,                                                                       \
    u"ImageComboBox|Represents an editor displaying the list of images and text strings within the dropdown window") \
  X(scxSEditRepositoryImageItem, u"Image|Represents an image editor")                                          \
  X(scxSEditRepositoryLookupComboBoxItem, u"LookupComboBox|Represents a lookup combo box control")             \
  X(scxSEditRepositoryMaskItem, u"MaskEdit|Represents a generic masked edit control.")                         \
  X(scxSEditRepositoryMemoItem, u"Memo|Represents an edit control that allows editing memo data")              \
  X(scxSEditRepositoryMRUItem,                                                                                 \
    u"MRUEdit|Represents a text editor displaying the list of most recently used items (MRU) within a dropdown window") \
  X(scxSEditRepositoryPopupItem, u"PopupEdit|Represents an edit control with a dropdown list")                 \
  X(scxSEditRepositorySpinItem, u"SpinEdit|Represents a spin editor")                                          \
  X(scxSEditRepositoryRadioGroupItem, u"RadioGroup|Represents a group of radio buttons")                       \
  X(scxSEditRepositoryTextItem, u"TextEdit|Represents a single line text editor")                              \
  X(scxSEditRepositoryTimeItem, u"TimeEdit|Represents an editor displaying time values")                       \
  X(sdxSEditRepositoryToggleSwitchItem,                                                                        \
    u"ToggleSwitch|Represents a toggle switch control that allows selecting an option")                        \
  X(scxRegExprLine, u"Line")                                                                                   \
  X(scxRegExprChar, u"Char")                                                                                   \
  X(scxRegExprNotAssignedSourceStream, u"The source stream is not assigned")                                   \
  X(scxRegExprEmptySourceStream, u"The source stream is empty")                                                \
  X(scxRegExprCantUsePlusQuantifier, u"The '+' quantifier cannot be applied here")                             \
  X(scxRegExprCantUseStarQuantifier, u"The '*' quantifier cannot be applied here")                             \
  X(scxRegExprCantCreateEmptyAlt, u"The alternative should not be empty")                                      \
  X(scxRegExprCantCreateEmptyBlock, u"The block should not be empty")                                          \
  X(scxRegExprIllegalSymbol, u"Illegal '%s'")                                                                  \
  X(scxRegExprIllegalQuantifier, u"Illegal quantifier '%s'")                                                   \
  X(scxRegExprNotSupportQuantifier, u"The parameter quantifiers are not supported")                            \
  X(scxRegExprIllegalIntegerValue, u"Illegal integer value")                                                   \
  X(scxRegExprTooBigReferenceNumber, u"Too big reference number")                                              \
  X(scxRegExprCantCreateEmptyEnum, u"Can't create empty enumeration")                                          \
  X(scxRegExprSubrangeOrder, u"The starting character of the subrange must be less than the finishing one")    \
  X(scxRegExprHexNumberExpected0, u"Hexadecimal number expected")                                              \
  X(scxRegExprHexNumberExpected, u"Hexadecimal number expected but '%s' found")                                \
  X(scxRegExprMissing, u"Missing '%s'")                                                                        \
  X(scxRegExprUnnecessary, u"Unnecessary '%s'")                                                                \
  X(scxRegExprIncorrectSpace, u"The space character is not allowed after '\\'")                                \
  X(scxRegExprNotCompiled, u"Regular expression is not compiled")                                              \
  X(scxRegExprIncorrectParameterQuantifier, u"Incorrect parameter quantifier")                                 \
  X(scxRegExprCantUseParameterQuantifier, u"The parameter quantifier cannot be applied here")                  \
  X(scxMaskEditRegExprError, u"Regular expression errors:")                                                    \
  X(scxMaskEditInvalidEditValue, u"The edit value is invalid")                                                 \
  X(scxMaskEditNoMask, u"None")                                                                                \
  X(scxMaskEditIllegalFileFormat, u"Illegal file format")                                                      \
  X(scxMaskEditEmptyMaskCollectionFile, u"The mask collection file is empty")                                  \
  X(scxMaskEditMaskCollectionFiles, u"Mask collection files")                                                  \
  X(cxSSpinEditInvalidNumericValue, u"Invalid numeric value")                                                  \
  X(sdxAlertWindowNavigationPanelDefaultDisplayMask, u"[MessageIndex] of [MessageCount]")                      \
  X(sdxAlertWindowPreviousMessage, u"Previous message")                                                        \
  X(sdxAlertWindowNextMessage, u"Next message")                                                                \
  X(sdxAlertWindowPin, u"Pin")                                                                                 \
  X(sdxAlertWindowClose, u"Close")                                                                             \
  X(sdxAlertWindowDropdown, u"Show Drop-down Menu")                                                            \
  X(sdxBreadcrumbEditInvalidPath, u"Cannot find \"%s\". Check the spelling and try again.")                    \
  X(sdxBreadcrumbEditInvalidStreamVersion, u"Invalid data version: %d")                                        \
  X(sdxColorGalleryThemeColors, u"Theme Colors")                                                               \
  X(sdxColorGalleryStandardColors, u"Standard Colors")                                                         \
  X(sdxColorDialogAddToCustomColors, u"&Add to Custom Colors")                                                 \
  X(sdxColorDialogApply, u"&OK")                                                                               \
  X(sdxColorDialogCancel, u"&Cancel")                                                                          \
  X(sdxColorDialogDefineCustomColor, u"&Define Custom Colors >>")                                              \
  X(sdxColorDialogBasicColors, u"Basic Colors")                                                                \
  X(sdxColorDialogCustomColors, u"Custom Colors")                                                              \
  X(sdxColorDialogCaption, u"Color Editor")                                                                    \
  X(scxShellBrowserDlgCaption, u"Browse for Folder")                                                           \
  X(scxShellBrowserDlgCurrentFolderCaption, u"Current Folder")                                                 \
  X(sdxColorPickerAlphaLabel, u"A:")                                                                           \
  X(sdxColorPickerBlueLabel, u"B:")                                                                            \
  X(sdxColorPickerGreenLabel, u"G:")                                                                           \
  X(sdxColorPickerHexCodeLabel, u"#")                                                                          \
  X(sdxColorPickerHueLabel, u"H:")                                                                             \
  X(sdxColorPickerLightnessLabel, u"L:")                                                                       \
  X(sdxColorPickerRedLabel, u"R:")                                                                             \
  X(sdxColorPickerSaturationLabel, u"S:")                                                                      \
  X(sdxCameraDialogAssign, u"&Assign")                                                                         \
  X(sdxCameraDialogCancel, u"&Cancel")                                                                         \
  X(sdxCameraDialogPause, u"&Pause")                                                                           \
  X(sdxCameraDialogPlay, u"&Play")                                                                             \
  X(sdxCameraDialogCaption, u"Camera Preview")                                                                 \
  X(sdxCameraInactive, u"Inactive")                                                                            \
  X(sdxCameraRunning, u"Running")                                                                              \
  X(sdxCameraPaused, u"Paused")                                                                                \
  X(sdxCameraNotDetected, u"No camera detected")                                                               \
  X(sdxCameraInitializing, u"Initializing...")                                                                 \
  X(sdxCameraIsBusy, u"Camera is inaccessible.\r\nTry closing other programs that might be using your camera")

CX_EDIT_CONSTS(DX_DECLARE_RES_STRING)

inline constexpr const char16_t* cxEditorsLibraryProductName = u"Editors Library";

extern const TdxModule cxEditConstsModule;

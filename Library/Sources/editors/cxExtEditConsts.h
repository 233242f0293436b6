// The extended editors' texts, registered as the product "EditorsEx Library",
// and the colour-name tables of the colour editors.
#pragma once

#include "dxResStringModule.h"

#include <vector>

#define CX_EXT_EDIT_CONSTS(X)                                                                                  \
  X(scxSEditRepositoryColorComboBoxItem, u"ColorComboBox |Represents a editor with color functionality")       \
  X(scxSEditRepositoryColorEditItem, u"ColorEdit|Represents an edit control with a dropdown color gallery")    \
  X(scxSEditRepositoryFontNameComboBoxItem, u"FontNameComboBox |Represents a editor with font functionality")  \
  X(scxSEditRepositoryLabelItem, u"Label|Represents a Label")                                                  \
  X(scxSEditRepositoryProgressBarItem, u"ProgressBar|Represents a ProgressBar")                                \
  X(scxSEditRepositoryTrackBarItem, u"TrackBar|Represents a TrackBar")                                         \
  X(scxSEditRepositorySpinButtonItem, u"SpinButton|Represents a SpinButton")                                   \
  X(scxSEditRepositoryCheckComboBox, u"CheckComboBox|Represents a CheckComboBox")                              \
  X(scxSEditRepositoryShellComboBoxItem, u"ShellComboBox|Represents a combo box with a dropdown shell tree view") \
  X(scxSEditRepositoryCheckGroupItem, u"CheckGroup|Represents a group of check boxes")                         \
  X(scxUDAssociated, u" is already associated with ")                                                          \
  X(scxHotZoneStyleMediaPlayer9, u"MediaPlayer9")                                                              \
  X(scxHotZoneStyleMediaPlayer8, u"MediaPlayer8")                                                              \
  X(scxHotZoneStyleXPTaskBar, u"XPTaskBar")                                                                    \
  X(scxHotZoneStyleSimple, u"Simple")                                                                          \
  X(scxLoadingFonts, u"Loading ...")                                                                           \
  X(cxSEditCheckGroupCaptionStateDelimiter, u": ")                                                             \
  X(cxSEditCheckGroupFilterColumnSeparator, u"; ")                                                             \
  X(cxSEditCheckGroupChecked, u"Checked")                                                                      \
  X(cxSEditCheckGroupGrayed, u"Grayed")                                                                        \
  X(cxSEditCheckGroupUnchecked, u"Unchecked")                                                                  \
  X(cxSCheckComboBoxStatesItemsPropertyDlgCaption, u"cxCheckComboBox - CheckStates editor")                    \
  X(cxSCheckControlIncorrectItemCount,                                                                         \
    u"The number of items cannot be greater than 64, if the EditValueFormat is cvfInteger")                    \
  X(cxSCheckGroupStatesItemsPropertyDlgCaption, u"cxCheckGroup - CheckStates editor")                          \
  X(cxSCheckComboBoxEmptySelectionText, u"None selected")                                                      \
  X(cxSColorComboBoxDefaultDescription, u"Color not selected")                                                 \
  X(cxSEditRichEditLibraryError, u"Cannot load a RichEdit library")                                            \
  X(cxSEditRichEditLineInsertionError, u"RichEdit line insertion error")                                       \
  X(cxSEditRichEditLoadFail, u"Failed to Load Stream")                                                         \
  X(cxSEditRichEditSaveFail, u"Failed to Save Stream")                                                         \
  X(cxSEditRichEditSelectionSaveFail, u"Failed to selection Save Stream")                                      \
  X(cxSEditRichEditOleInterfaceFail, u"RichEdit: failed to get IRichEditOle interface")                        \
  X(cxSEditRichEditCallBackFail, u"RichEdit: failed to set callback")                                          \
  X(cxSEditRichEditLinkFail, u"RichEdit: cannot link to an invalid source")                                    \
  X(scxSEditRepositoryRichEditItem, u"RichEdit|RichEdit control")                                              \
  X(cxSEditRichEditUndoCaption, u"&Undo")                                                                      \
  X(cxSEditRichEditRedoCaption, u"&Redo")                                                                      \
  X(cxSEditRichEditCutCaption, u"Cu&t")                                                                        \
  X(cxSEditRichEditCopyCaption, u"&Copy")                                                                      \
  X(cxSEditRichEditPasteCaption, u"&Paste")                                                                    \
  X(cxSEditRichEditDeleteCaption, u"&Delete")                                                                  \
  X(cxSEditRichEditSelectAllCaption, u"Select &All")

CX_EXT_EDIT_CONSTS(DX_DECLARE_RES_STRING)

inline constexpr const char16_t* cxEditorsExProductName = u"EditorsEx Library";

// The colour tables, filled at start-up and emptied at shutdown: the
// framework's colour constant names (52), the HTML 4 names (16), the X11
// names in alphabetical order ignoring case (140) and the same names ordered
// by hue.
extern std::vector<String> cxColorConstantNames;
extern std::vector<String> cxHTML4ColorNames;
extern std::vector<String> cxX11ColorNames;
extern std::vector<String> cxX11OrderedColorNames;

extern const TdxModule cxExtEditConstsModule;

// The extended editors' texts, registered as the product "EditorsEx Library",
// and the colour-name tables of the colour editors.
#pragma once

#include "dxResStringModule.h"

#include <vector>

// One row per text: the identifier, a number and the default wording. The numbers run without a
// gap from 0xE1A0 to 0xE1C9, which makes 42 rows, so a row added at the end takes 0xE1CA; keep
// each number unique. Each row but the last needs its closing backslash, and a line comment inside
// the list would swallow the rows after it, because lines are joined before comments are removed.
#define CX_EXT_EDIT_CONSTS(X)                                                                                         \
  X(scxSEditRepositoryColorComboBoxItem, 0xE1A0, u"ColorComboBox |Represents a editor with color functionality")      \
  X(scxSEditRepositoryColorEditItem, 0xE1A1, u"ColorEdit|Represents an edit control with a dropdown color gallery")   \
  X(scxSEditRepositoryFontNameComboBoxItem, 0xE1A2, u"FontNameComboBox |Represents a editor with font functionality") \
  X(scxSEditRepositoryLabelItem, 0xE1A3, u"Label|Represents a Label")                                                 \
  X(scxSEditRepositoryProgressBarItem, 0xE1A4, u"ProgressBar|Represents a ProgressBar")                               \
  X(scxSEditRepositoryTrackBarItem, 0xE1A5, u"TrackBar|Represents a TrackBar")                                        \
  X(scxSEditRepositorySpinButtonItem, 0xE1A6, u"SpinButton|Represents a SpinButton")                                  \
  X(scxSEditRepositoryCheckComboBox, 0xE1A7, u"CheckComboBox|Represents a CheckComboBox")                             \
  X(scxSEditRepositoryShellComboBoxItem, 0xE1A8,                                                                      \
    u"ShellComboBox|Represents a combo box with a dropdown shell tree view")                                          \
  X(scxSEditRepositoryCheckGroupItem, 0xE1A9, u"CheckGroup|Represents a group of check boxes")                        \
  X(scxUDAssociated, 0xE1AA, u" is already associated with ")                                                         \
  X(scxHotZoneStyleMediaPlayer9, 0xE1AB, u"MediaPlayer9")                                                             \
  X(scxHotZoneStyleMediaPlayer8, 0xE1AC, u"MediaPlayer8")                                                             \
  X(scxHotZoneStyleXPTaskBar, 0xE1AD, u"XPTaskBar")                                                                   \
  X(scxHotZoneStyleSimple, 0xE1AE, u"Simple")                                                                         \
  X(scxLoadingFonts, 0xE1AF, u"Loading ...")                                                                          \
  X(cxSEditCheckGroupCaptionStateDelimiter, 0xE1B0, u": ")                                                            \
  X(cxSEditCheckGroupFilterColumnSeparator, 0xE1B1, u"; ")                                                            \
  X(cxSEditCheckGroupChecked, 0xE1B2, u"Checked")                                                                     \
  X(cxSEditCheckGroupGrayed, 0xE1B3, u"Grayed")                                                                       \
  X(cxSEditCheckGroupUnchecked, 0xE1B4, u"Unchecked")                                                                 \
  X(cxSCheckComboBoxStatesItemsPropertyDlgCaption, 0xE1B5, u"cxCheckComboBox - CheckStates editor")                   \
  X(cxSCheckControlIncorrectItemCount, 0xE1B6,                                                                        \
    u"The number of items cannot be greater than 64, if the EditValueFormat is cvfInteger")                           \
  X(cxSCheckGroupStatesItemsPropertyDlgCaption, 0xE1B7, u"cxCheckGroup - CheckStates editor")                         \
  X(cxSCheckComboBoxEmptySelectionText, 0xE1B8, u"None selected")                                                     \
  X(cxSColorComboBoxDefaultDescription, 0xE1B9, u"Color not selected")                                                \
  X(cxSEditRichEditLibraryError, 0xE1BA, u"Cannot load a RichEdit library")                                           \
  X(cxSEditRichEditLineInsertionError, 0xE1BB, u"RichEdit line insertion error")                                      \
  X(cxSEditRichEditLoadFail, 0xE1BC, u"Failed to Load Stream")                                                        \
  X(cxSEditRichEditSaveFail, 0xE1BD, u"Failed to Save Stream")                                                        \
  X(cxSEditRichEditSelectionSaveFail, 0xE1BE, u"Failed to selection Save Stream")                                     \
  X(cxSEditRichEditOleInterfaceFail, 0xE1BF, u"RichEdit: failed to get IRichEditOle interface")                       \
  X(cxSEditRichEditCallBackFail, 0xE1C0, u"RichEdit: failed to set callback")                                         \
  X(cxSEditRichEditLinkFail, 0xE1C1, u"RichEdit: cannot link to an invalid source")                                   \
  X(scxSEditRepositoryRichEditItem, 0xE1C2, u"RichEdit|RichEdit control")                                             \
  X(cxSEditRichEditUndoCaption, 0xE1C3, u"&Undo")                                                                     \
  X(cxSEditRichEditRedoCaption, 0xE1C4, u"&Redo")                                                                     \
  X(cxSEditRichEditCutCaption, 0xE1C5, u"Cu&t")                                                                       \
  X(cxSEditRichEditCopyCaption, 0xE1C6, u"&Copy")                                                                     \
  X(cxSEditRichEditPasteCaption, 0xE1C7, u"&Paste")                                                                   \
  X(cxSEditRichEditDeleteCaption, 0xE1C8, u"&Delete")                                                                 \
  X(cxSEditRichEditSelectAllCaption, 0xE1C9, u"Select &All")

// Expands the list into one declaration per row, so a row added above is visible to code that
// includes this header, and the source file defines it from the same list. Some texts depend on
// their exact characters: " is already associated with " keeps a space at both ends because it is
// joined between two other pieces, and the delimiters ": " and "; " carry their own trailing
// space. In the RichEdit captions "&" marks the shortcut letter, and the seven letters U, R, T, C,
// P, D and A do not clash.
CX_EXT_EDIT_CONSTS(DX_DECLARE_RES_STRING)

inline constexpr const char16_t* cxEditorsExProductName = u"EditorsEx Library";

// The colour tables, filled at start-up and emptied at shutdown: the
// framework's colour constant names (52), the HTML 4 names (16), the X11
// names in alphabetical order ignoring case (140) and the same names ordered
// by hue.
extern std::vector<String> cxColorConstantNames;
// Keeps the order of the source array, which starts Black, Silver, Gray and is not alphabetical,
// so a binary search does not work on it.
extern std::vector<String> cxHTML4ColorNames;
// Built at start-up by sorting a copy of the hue-ordered table, so both hold the same 140 names at
// different positions. Black, for example, has index 7 here but index 139 by hue; carry the name
// from one table to the other, not the index.
extern std::vector<String> cxX11ColorNames;
// Runs from LightPink to Black. Some colours appear under two names, such as Cyan and Aqua or
// Magenta and Fuchsia, so going from a colour back to a name can give more than one match.
extern std::vector<String> cxX11OrderedColorNames;

// Joins the module's name with its start and stop routines; the colour tables have content only
// between the two. The extern matters: a const object at namespace scope is otherwise private to
// its source file, and other files could not link to it.
extern const TdxModule cxExtEditConstsModule;

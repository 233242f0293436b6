// Window-free rules of the container styles: the style values and their
// property names, the name look-up, which names a container publishes per
// state, and the border style a state derives from the normal style's.
#pragma once

#include "cxLookAndFeelPaintersTypes.h"

#include "Classes.h"

NV_ENUM(TcxContainerStateItem, csNormal, csActive, csDisabled, csHotTrack)
// The mouse button a container's state is calculated for.
NV_ENUM(TcxMouseButton, cxmbNone, cxmbLeft, cxmbRight, cxmbMiddle)

// The values a style can hold (a range of 0..31, ten of them used).
enum TcxContainerStyleValue : Byte {
  csvBorderColor = 0,
  csvBorderStyle = 1,
  csvColor = 2,
  csvEdges = 3,
  csvFont = 4,
  csvHotTrack = 5,
  csvShadow = 6,
  csvTextColor = 7,
  csvTextStyle = 8,
  csvTransparentBorder = 9,
};
using TcxContainerStyleValues = TSet<TcxContainerStyleValue>;
inline constexpr Integer cxContainerStyleValueCount = 10;

// Every used value.
TcxContainerStyleValues cxContainerAllStyleValues();

// Equal strings; without ACaseSensitive on ASCII upper-cased copies, so the
// answer never depends on the user's locale.
bool InternalCompareString(const String& S1, const String& S2, bool ACaseSensitive);

// The property name of a used value (True); an empty name and False for any
// other value.
bool cxGetContainerStyleValueName(TcxContainerStyleValue AStyleValue, String& StyleValueName);
// The value whose property name equals APropertyName, ignoring case.
bool cxGetContainerStyleValue(const String& APropertyName, TcxContainerStyleValue& StyleValue);

// The values only the normal style holds; a container does not publish them
// for its other states.
TcxContainerStyleValues cxContainerNotPublishedExtendedStyleValues();
// Whether a non-normal state's style property of that name is published.
bool cxIsExtendedStylePropertyPublished(const String& APropertyName);

// The normal style's border style for a look-and-feel kind.
TcxContainerBorderStyle cxContainerBorderStyleByKind(TcxLookAndFeelKind AKind);
// A state's default border style from the normal style's: the focused and
// hot styles raise it one step when the normal style hot-tracks.
TcxContainerBorderStyle cxContainerStateBorderStyle(TcxContainerStateItem AState,
                                                    TcxContainerBorderStyle ANormalBorderStyle, bool AHotTrack);

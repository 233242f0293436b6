// Colours as the framework and the UI library store them. Portable: the
// system colours are named by the system's own colour indexes.
#pragma once

#include "System.h"

// Colours: RGB in the low three bytes (red lowest); 0xFF0000nn is system
// colour nn, resolved by ColorToRGB.
using TColor = Integer;
// System colours have the top bit set, so they are negative as an Integer: 0xFF00000F (clBtnFace)
// becomes -16777201. The plain RGB constants and the two special values at the end stay positive.
inline constexpr TColor ColorOf(Cardinal V) { return TColor(V); }

// The bare marker for system colours. It has the same value as clScrollBar, whose index is 0, so
// the two cannot be told apart.
inline constexpr TColor clSystemColor = ColorOf(0xFF000000);
inline constexpr TColor clScrollBar = ColorOf(0xFF000000 | 0);
inline constexpr TColor clBackground = ColorOf(0xFF000000 | 1);
inline constexpr TColor clActiveCaption = ColorOf(0xFF000000 | 2);
inline constexpr TColor clInactiveCaption = ColorOf(0xFF000000 | 3);
inline constexpr TColor clMenu = ColorOf(0xFF000000 | 4);
inline constexpr TColor clWindow = ColorOf(0xFF000000 | 5);
inline constexpr TColor clWindowFrame = ColorOf(0xFF000000 | 6);
inline constexpr TColor clMenuText = ColorOf(0xFF000000 | 7);
inline constexpr TColor clWindowText = ColorOf(0xFF000000 | 8);
inline constexpr TColor clCaptionText = ColorOf(0xFF000000 | 9);
inline constexpr TColor clActiveBorder = ColorOf(0xFF000000 | 10);
inline constexpr TColor clInactiveBorder = ColorOf(0xFF000000 | 11);
inline constexpr TColor clAppWorkSpace = ColorOf(0xFF000000 | 12);
inline constexpr TColor clHighlight = ColorOf(0xFF000000 | 13);
inline constexpr TColor clHighlightText = ColorOf(0xFF000000 | 14);
inline constexpr TColor clBtnFace = ColorOf(0xFF000000 | 15);
inline constexpr TColor clBtnShadow = ColorOf(0xFF000000 | 16);
inline constexpr TColor clGrayText = ColorOf(0xFF000000 | 17);
inline constexpr TColor clBtnText = ColorOf(0xFF000000 | 18);
inline constexpr TColor clInactiveCaptionText = ColorOf(0xFF000000 | 19);
inline constexpr TColor clBtnHighlight = ColorOf(0xFF000000 | 20);
inline constexpr TColor cl3DDkShadow = ColorOf(0xFF000000 | 21);
inline constexpr TColor cl3DLight = ColorOf(0xFF000000 | 22);
inline constexpr TColor clInfoText = ColorOf(0xFF000000 | 23);
inline constexpr TColor clInfoBk = ColorOf(0xFF000000 | 24);
// The indexes are the system's own and jump from 24 to 26 here; closing the gap would make the
// later names resolve to other colours.
inline constexpr TColor clHotLight = ColorOf(0xFF000000 | 26);
inline constexpr TColor clGradientActiveCaption = ColorOf(0xFF000000 | 27);
inline constexpr TColor clGradientInactiveCaption = ColorOf(0xFF000000 | 28);
inline constexpr TColor clMenuHighlight = ColorOf(0xFF000000 | 29);
inline constexpr TColor clMenuBar = ColorOf(0xFF000000 | 30);

// Read these literals as blue, green, red, the reverse of the order used on web pages: 0x0000FF is
// red and 0xFF0000 is blue.
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
// Same value as clSilver, as clDkGray is the same as clGray. A lookup from value to name has to
// settle on one of each pair.
inline constexpr TColor clLtGray = 0xC0C0C0;
inline constexpr TColor clDkGray = 0x808080;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clMoneyGreen = 0xC0DCC0;
inline constexpr TColor clSkyBlue = 0xF0CAA6;
inline constexpr TColor clCream = 0xF0FBFF;
inline constexpr TColor clMedGray = 0xA4A0A0;
// The top byte is neither 00 nor FF, so this equals no RGB value and no system colour. Compare
// against it before taking bytes out: the low three alone would read as white.
inline constexpr TColor clNone = 0x1FFFFFFF;
// Another marker outside both ranges; its low three bytes alone would read as black.
inline constexpr TColor clDefault = 0x20000000;

// The private messages of window skinning. The numbers are fixed: forms,
// the engine and the skinned controls send, post and answer them.
#pragma once

#include <windows.h>

// A form controller redraws its window (posted to itself).
inline constexpr UINT DXM_SKINS_POSTREDRAW = 0x8113;
// An MDI frame refreshes its caption and frame (posted to the frame).
inline constexpr UINT DXM_SKINS_CHILDCHANGED = 0x8114;
// A newly skinned window brings its size state, system menu and region up to date.
inline constexpr UINT DXM_SKINS_POSTCHECKRGN = 0x8115;
// The helper window gives the window in lParam its controller.
inline constexpr UINT DXM_SKINS_POSTCREATE = 0x8116;
// A form controller adapts the labels of a message dialog.
inline constexpr UINT DXM_SKINS_POSTMSGFORMINIT = 0x8117;
// A non-zero answer keeps the engine away from the window.
inline constexpr UINT DXM_SKINS_HASOWNSKINENGINE = 0x8118;
// A non-zero answer draws an MDI child without a border.
inline constexpr UINT DXM_SKINS_SUPPRESSMDICHILDBORDERS = 0x8119;
// A non-zero answer forbids skinning the form.
inline constexpr UINT DXM_SKINS_GETISSKINNED = 0x811A;
// The window's controller and its direct dependants recompute and update.
inline constexpr UINT DXM_SKINS_SETISSKINNED = 0x811B;

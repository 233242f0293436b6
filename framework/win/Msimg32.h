// msimg32's AlphaBlend and TransparentBlt, looked up when first needed, so
// the program never imports the library; GDI's own entry points serve when
// the library or the function is missing.
#pragma once

#include <windows.h>

namespace nv::gfx {
BOOL BlendImage(HDC Dst, int X, int Y, int W, int H, HDC Src, int SrcX, int SrcY, int SrcW, int SrcH,
                BLENDFUNCTION Blend);
BOOL TransparentImage(HDC Dst, int X, int Y, int W, int H, HDC Src, int SrcX, int SrcY, int SrcW, int SrcH,
                      UINT TransparentColor);
}  // namespace nv::gfx

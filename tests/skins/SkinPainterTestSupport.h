// Shared by the skin painter's family tests: painters over resource skins or
// skins made in a test, and the comparison of two drawings.
#pragma once

#include "cxGraphicsWin.h"
#include "GraphicsTestSupport.h"
#include "WinServicesTestSupport.h"
#include "dxSkinsLookAndFeelPainter.h"

#include <functional>
#include <string>

namespace skinpainttest {

using gxtest::CountNot;
using gxtest::PixelAt;
using gxtest::Surface;

inline const char16_t* const TableSkins[] = {u"Black", u"Office2010Blue", u"Seven"};
inline constexpr TColor Sentinel = 0x00FF00FF;

inline TOwned<TdxSkinLookAndFeelPainter> OwnPainter(const String& AResName) {
  return TOwned<TdxSkinLookAndFeelPainter>(
      New<TdxSkinLookAndFeelPainter>(AResName, NativeUInt(GetModuleHandleW(nullptr))));
}

inline TOwned<TdxSkinLookAndFeelPainter> PainterOver(TdxSkin* ASkin) {
  TOwned<TdxSkinLookAndFeelPainter> P = OwnPainter(String());
  P->GetSkinInfo()->SetSkin(ASkin);
  return P;
}

// Pixels where the two surfaces differ.
inline Integer Differences(TBitmap* A, TBitmap* B) {
  Integer N = 0;
  for (Integer Y = 0; Y < A->Height(); ++Y)
    for (Integer X = 0; X < A->Width(); ++X) N += PixelAt(A, X, Y) != PixelAt(B, X, Y);
  return N;
}

using TDraw = std::function<void(TcxCanvas*)>;

// What AActual draws equals what AExpected draws, on the sentinel colour.
// Some elements are blank in a state (a navigator button at rest): AMayBeBlank.
inline void ExpectSameDrawing(const TDraw& AActual, const TDraw& AExpected, const std::string& AWhat,
                              bool AMayBeBlank = false, TSize ASize = TSize{80, 40}) {
  TOwned<TcxBitmap32> A = Surface(ASize.cx, ASize.cy, Sentinel), B = Surface(ASize.cx, ASize.cy, Sentinel);
  AActual(A->cxCanvas());
  AExpected(B->cxCanvas());
  EXPECT_EQ(Differences(A.get(), B.get()), 0) << AWhat;
  if (!AMayBeBlank) {
    EXPECT_GT(CountNot(A.get(), A->ClientRect(), Sentinel), 0) << AWhat << ": nothing drawn";
  }
}

}  // namespace skinpainttest

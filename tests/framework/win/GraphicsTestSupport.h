// Shared by the graphics tests: a 32-bit drawing surface whose pixels are
// read back through ScanLine, and small bitmap makers.
#pragma once

#include "Graphics.h"

#include <gtest/gtest.h>

namespace gfxtest {

// The pixel as a TColor (red lowest), alpha dropped.
inline TColor PixelAt(TBitmap* B, Integer X, Integer Y) {
  const Byte* P = static_cast<const Byte*>(B->ScanLine(Y)) + 4 * X;
  return TColor(P[2] | P[1] << 8 | P[0] << 16);
}

inline Byte AlphaAt(TBitmap* B, Integer X, Integer Y) {
  return static_cast<const Byte*>(B->ScanLine(Y))[4 * X + 3];
}

// A 32-bit bitmap filled with one colour.
inline TOwned<TBitmap> MakeBitmap(Integer W, Integer H, TColor Fill, TPixelFormat Format = pf32bit) {
  TOwned<TBitmap> B(New<TBitmap>());
  B->SetPixelFormat(Format);
  B->SetSize(W, H);
  B->Canvas()->Brush()->SetColor(Fill);
  B->Canvas()->FillRect(Bounds(0, 0, W, H));
  return B;
}

// Counts the pixels of a colour inside a rectangle.
inline Integer CountColor(TBitmap* B, const TRect& R, TColor C) {
  Integer N = 0;
  for (Integer Y = R.Top; Y < R.Bottom; ++Y)
    for (Integer X = R.Left; X < R.Right; ++X) N += PixelAt(B, X, Y) == C;
  return N;
}

inline TBytes StreamBytes(TMemoryStream* S) {
  const Byte* P = static_cast<const Byte*>(S->Memory());
  return TBytes(P, P + S->Size());
}

// Saves a graphic to memory.
inline TBytes Saved(TGraphic* G) {
  TOwned<TMemoryStream> S(New<TMemoryStream>());
  G->SaveToStream(S.get());
  return StreamBytes(S.get());
}

// Loads bytes into a graphic through a read-only stream.
inline void LoadBytes(TGraphic* G, const TBytes& Data) {
  TOwned<TReadOnlyMemoryStream> S(New<TReadOnlyMemoryStream>(Data.data(), Int64(Data.size())));
  G->LoadFromStream(S.get());
}

// A deterministic generator for mutation loops.
struct TRandom {
  UInt64 State;
  Cardinal Next() {
    State = State * 6364136223846793005ULL + 1442695040888963407ULL;
    return Cardinal(State >> 33);
  }
};

// Every mutation of Valid either loads or raises one of the expected
// exceptions; anything else fails the test (a crash ends it).
template <class T>
void MutationsNeverCrash(const TBytes& Valid, int Rounds) {
  TRandom R{12345};
  for (int I = 0; I < Rounds; ++I) {
    TBytes D = Valid;
    const int Edits = 1 + int(R.Next() % 8);
    for (int E = 0; E < Edits; ++E) {
      switch (R.Next() % 4) {
        case 0: D[R.Next() % D.size()] = Byte(R.Next()); break;
        case 1: D[R.Next() % D.size()] ^= Byte(1u << (R.Next() % 8)); break;
        case 2: D.resize(R.Next() % D.size() + 1); break;
        default: D[R.Next() % std::min<size_t>(D.size(), 64)] = Byte(R.Next() % 2 ? 0xFF : 0); break;
      }
    }
    TOwned<T> G(New<T>());
    try {
      LoadBytes(G.get(), D);
      (void)G->Width();
    } catch (const EInvalidGraphic&) {
    } catch (const EReadError&) {
    } catch (const EOutOfResources&) {
    }
  }
}

}  // namespace gfxtest

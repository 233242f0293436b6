// Window-free rules of the editors' painting and sizing: the solid-brush
// cache's policy over a brush factory, arrow sizes, text-flag conversions,
// the bands around an inner rectangle, the buttons-only width shares, the
// anchors of auto-width editors and the shift state of a mouse button.
#pragma once

#include "cxContainerStyleValues.h"  // TcxMouseButton
#include "cxLookAndFeelPaintersTypes.h"

#include <vector>

// ---------------------------------------------------------------------------
// Solid brushes.

// A brush handle as the cache keeps it (an HBRUSH on Windows).
using TcxBrushHandle = NativeUInt;

// Makes and deletes the cache's brushes.
class IcxBrushFactory {
 public:
  virtual ~IcxBrushFactory() = default;
  virtual TcxBrushHandle CreateSolidBrush(TColor AColor) = 0;
  virtual void DeleteBrush(TcxBrushHandle ABrush) = 0;
};

inline constexpr Integer cxSolidBrushCacheDefaultMaxDepth = 128;
// Brushes handed out by this many of the latest look-ups are never evicted:
// their callers may still be about to fill with them.
inline constexpr Integer cxSolidBrushCacheHeldCount = 16;
inline constexpr Cardinal cxSysColorPrefix = 0xFF000000;

// True for the colours the system keeps brushes for (system colour indexes
// 0 to 30); AIndex is the system colour index.
bool cxIsSystemBrushColor(TColor AColor, Integer& AIndex);

// Up to AMaxDepth brushes sorted by colour; a full cache evicts the least
// hit brush that none of the latest look-ups handed out (lowest index first).
class TcxBrushCache {
 public:
  explicit TcxBrushCache(IcxBrushFactory* AFactory, Integer AMaxDepth = cxSolidBrushCacheDefaultMaxDepth);
  TcxBrushCache(const TcxBrushCache&) = delete;
  TcxBrushCache& operator=(const TcxBrushCache&) = delete;
  virtual ~TcxBrushCache();

  TcxBrushHandle GetBrush(TColor AColor);
  // Deletes every brush.
  void Clear();

  Integer Depth() const { return FDepth; }
  Integer MaxDepth() const { return FMaxDepth; }
  TColor ColorAt(Integer AIndex) const { return FBrushColors[size_t(AIndex)]; }
  Cardinal CountAt(Integer AIndex) const { return FCounts[size_t(AIndex)]; }

 private:
  // The insertion index of AColor; AFound when it is there.
  Integer Find(TColor AColor, bool& AFound) const;
  bool IsHeld(TColor AColor) const;
  Integer EvictionIndex() const;
  void RememberHandedOut(TColor AColor);

  IcxBrushFactory* FFactory;
  std::vector<TColor> FBrushColors;
  std::vector<TcxBrushHandle> FBrushes;
  std::vector<Cardinal> FCounts;
  Integer FDepth = 0;
  Integer FMaxDepth;
  // The colours of the latest look-ups, a ring.
  TColor FHeld[cxSolidBrushCacheHeldCount] = {};
  Integer FHeldCount = 0;
  Integer FHeldNext = 0;
};

// ---------------------------------------------------------------------------
// Drawing rules.

// The arrow that fits a content: the smaller side m gives the width
// (m - 1) div 2 made odd and the height width div 2 + 1; swapped for left
// and right arrows.
TSize GetArrowSize(const TSize& AContentSize, TcxArrowDirection AArrowDirection);

// Between the text-out flags and the canvas text flags; left and top are 0
// on the text-out side and give nothing either way.
Integer cxTextOutFlagsToDrawTextFlags(Cardinal AFlags);
Cardinal DrawTextFlagsTocxTextOutFlags(Integer AFlags);

// The rectangles that fill AOuterRect except AInternalRect: none when the
// outer one is empty or equal to the inner one, the outer one when the inner
// one is empty, else left and right bands of the full height and top and
// bottom bands between them. Returns how many of ABands are used.
Integer GetInternalFillRectBands(const TRect& AOuterRect, const TRect& AInternalRect, TRect (&ABands)[4]);

// How buttons-only editors share AButtonsWidth px among their stretching
// buttons of AWidths (in visible-index order), ATotalWidth being the sum the
// shares are proportional to: the lowest index gets what the others leave.
std::vector<Integer> GetButtonsOnlyShares(const std::vector<Integer>& AWidths, Integer ATotalWidth,
                                          Integer AButtonsWidth);

// The anchor of an editor at APosition of ASize: its far edge, or its
// centre (rounded up for odd sizes) when ACentered.
Integer CalculateEditAnchor(Integer APosition, Integer ASize, bool ACentered);
// The position that keeps an editor of ASize at AAnchor.
Integer GetEditPositionByAnchor(Integer AAnchor, Integer ASize, bool ACentered);

// ---------------------------------------------------------------------------
// Free routines of the editors.

TShiftState cxButtonToShift(TcxMouseButton AButton);
// Raises each dimension of ASize to at least AMinSize's.
void CheckSize(TSize& ASize, const TSize& AMinSize);

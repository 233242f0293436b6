/*
 * Computes length-limited Huffman code lengths by package-merge. Symbols with nonzero weight
 * become leaves, sorted by weight; each round pairs neighbours of the current list into packages
 * and merges these with the leaves again. A symbol's code length is the number of times its leaf
 * occurs under the items picked from the last list. Nodes refer to each other by index into one
 * shared array.
 */
#include "AbDfPkMg.h"

#include <vector>

namespace {
// A leaf (Left < 0, Right = its symbol) or a package of two items.
struct TPkNode {
  Int64 Weight;
  Integer Left;
  Integer Right;
};

// Ascending by weight. Ties end up where this partitioning leaves them, which
// decides among equally frequent symbols and so is kept as it is.
void QSS(std::vector<TPkNode>& Nodes, std::vector<Integer>& Order, Integer L, Integer R) {
  do {
    Integer I = L, J = R;
    const Int64 Pivot = Nodes[size_t(Order[size_t((L + R) / 2)])].Weight;
    do {
      while (Nodes[size_t(Order[size_t(I)])].Weight < Pivot) ++I;
      while (Nodes[size_t(Order[size_t(J)])].Weight > Pivot) --J;
      if (I <= J) {
        std::swap(Order[size_t(I)], Order[size_t(J)]);
        ++I;
        --J;
      }
    } while (I <= J);
    if (L < J) QSS(Nodes, Order, L, J);
    // Only the left part recurses; the right part goes round the loop.
    L = I;
  } while (L < R);
}

// Adds one to the length of every leaf under Node.
void CountLeaves(const std::vector<TPkNode>& Nodes, Integer Node, Integer* Lengths) {
  // Children come from an earlier round's list, so the recursion is less than aMaxCodeLen deep.
  while (true) {
    const TPkNode& N = Nodes[size_t(Node)];
    if (N.Left < 0) {
      ++Lengths[N.Right];
      return;
    }
    CountLeaves(Nodes, N.Left, Lengths);
    Node = N.Right;
  }
}
}  // namespace

void GenerateCodeLengths(Integer aMaxCodeLen, const Integer* aWeights, Integer aWeightCount,
                         Integer* aCodeLengths, Integer aStartInx, TAbLogger* aLog) {
  (void)aLog;
  if (aMaxCodeLen < 1 || aMaxCodeLen > 15)
    Assert(false, u"GenerateCodeLengths: the maximum code length should be in the range 1..15");
  if (aWeightCount < 1 || aWeightCount > 286)
    Assert(false, u"GenerateCodeLengths: the weight array must have 1..286 elements");
  if (aWeightCount >= (Integer(1) << aMaxCodeLen))
    Assert(false, u"GenerateCodeLengths: the package-merge algorithm should always be feasible");

  Integer* Lengths = aCodeLengths + aStartInx;
  for (Integer I = 0; I < aWeightCount; ++I) Lengths[I] = 0;

  std::vector<TPkNode> Nodes;
  Nodes.reserve(size_t(aWeightCount) * size_t(aMaxCodeLen + 1));
  std::vector<Integer> Leaves;
  for (Integer I = 0; I < aWeightCount; ++I)
    if (aWeights[I] != 0) {
      Leaves.push_back(Integer(Nodes.size()));
      Nodes.push_back({aWeights[I], -1, I});
    }
  const Integer LeafCount = Integer(Leaves.size());
  // The selection below needs two leaves: with one it would pick 2 * 1 - 2 = 0 items and leave
  // length 0.
  if (LeafCount <= 1) {
    Lengths[LeafCount == 0 ? 0 : Nodes[0].Right] = 1;
    return;
  }
  QSS(Nodes, Leaves, 0, LeafCount - 1);

  std::vector<Integer> List = Leaves, Packages, Merged;
  // A leaf occurs at most once under each round's list, the first included, so no length can
  // exceed aMaxCodeLen.
  for (Integer Level = 1; Level < aMaxCodeLen; ++Level) {
    Packages.clear();
    // With an odd count the last, heaviest item stays unpaired and is dropped.
    for (size_t I = 0; I + 1 < List.size(); I += 2) {
      const Integer A = List[I], B = List[I + 1];
      Packages.push_back(Integer(Nodes.size()));
      Nodes.push_back({Nodes[size_t(A)].Weight + Nodes[size_t(B)].Weight, A, B});
    }
    // A package goes before a leaf only when strictly lighter.
    Merged.clear();
    size_t L = 0, P = 0;
    while (L < Leaves.size() || P < Packages.size()) {
      if (P < Packages.size() &&
          (L == Leaves.size() || Nodes[size_t(Packages[P])].Weight < Nodes[size_t(Leaves[L])].Weight))
        Merged.push_back(Packages[P++]);
      else
        Merged.push_back(Leaves[L++]);
    }
    List.swap(Merged);
  }
  // Weights 1, 1, 2 with a limit of 2 give the list 1, 1, 2, (1+1); all 2 * 3 - 2 = 4 items count,
  // so the lengths are 2, 2, 1.
  for (Integer I = 0; I < 2 * LeafCount - 2; ++I) CountLeaves(Nodes, List[size_t(I)], Lengths);
}

// Length-limited Huffman code lengths by package-merge.
#pragma once

#include "AbDfBase.h"

// Code lengths for aWeightCount symbols (1..286) whose frequencies are
// aWeights, none longer than aMaxCodeLen (1..15), stored at
// aCodeLengths[aStartInx ..]. Symbols of weight 0 get length 0; with no used
// symbol, symbol 0 gets length 1, and a single used symbol gets length 1.
void GenerateCodeLengths(Integer aMaxCodeLen, const Integer* aWeights, Integer aWeightCount,
                         Integer* aCodeLengths, Integer aStartInx, TAbLogger* aLog);

// SPDX-License-Identifier: MIT
// The one shuffle of the program, shared by the catalogue, the transitions and the captions.
#pragma once
#include <cstdint>
#include <vector>

// order[1..n] holds the numbers 1 - offset .. n - offset in random order; order[0] is 0.
// The order is that of a list of decimal texts of single-precision randoms, one per value,
// sorted as text, so every draw of the random source moves exactly one value. n below 1
// gives only order[0].
std::vector<int32_t> RandomPermutation(int32_t n, int32_t offset);

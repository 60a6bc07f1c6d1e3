// SPDX-License-Identifier: MIT
#include "media/shuffle.h"

#include "core/paths.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

// One item of the sorted list: the text of a random number and the value it carries.
struct SortKey {
    char text[16];
    int32_t value;
};

// A single-precision number as the program writes it: up to seven significant digits,
// trailing zeros dropped, exponent form for small values ("0.5", "1.234568E-05").
void WriteRandomText(float r, char (&text)[16]) {
    const auto end = std::to_chars(text, text + sizeof text - 1, r, std::chars_format::general, 7).ptr;
    *end = '\0';
    for (char* c = text; c != end; ++c)
        if (*c == 'e') *c = 'E';
}

}  // namespace

std::vector<int32_t> RandomPermutation(int32_t n, int32_t offset) {
    std::vector<int32_t> order(size_t(std::max(n, 0)) + 1, 0);
    if (n <= 0) return order;
    std::vector<SortKey> keys(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        WriteRandomText(NextRandom(), keys[i].text);
        keys[i].value = i + 1 - offset;
    }
    // Equal texts keep the order they were drawn in; any tie rule keeps a permutation.
    std::stable_sort(keys.begin(), keys.end(), [](const SortKey& a, const SortKey& b) {
        return std::strcmp(a.text, b.text) < 0;
    });
    for (int32_t i = 0; i < n; ++i) order[i + 1] = keys[i].value;
    return order;
}

// SPDX-License-Identifier: MIT
#include "szdd.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

constexpr int kWindow = 4096;
constexpr int kStart = kWindow - 16;  // where the expander writes its first byte
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 18;
constexpr int kMaxDistance = kWindow - kMaxMatch;  // never reach what the window overwrote
constexpr int kChainDepth = 96;
constexpr int kHashSize = 1 << 15;

int Hash(const unsigned char* p) { return ((p[0] << 10) ^ (p[1] << 5) ^ p[2]) & (kHashSize - 1); }

void PutLe32(QByteArray& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.append(char((v >> (8 * i)) & 255));
}

}  // namespace

QByteArray PackSzdd(const QByteArray& data, char lastChar) {
    QByteArray out("SZDD\x88\xF0\x27\x33", 8);
    out.append('A');
    out.append(lastChar);
    PutLe32(out, uint32_t(data.size()));

    const auto* in = reinterpret_cast<const unsigned char*>(data.constData());
    const int n = int(data.size());
    std::vector<int> head(kHashSize, -1), previous(size_t(n), -1);
    auto insert = [&](int at) {
        if (at + kMinMatch > n) return;
        const int h = Hash(in + at);
        previous[at] = head[h];
        head[h] = at;
    };

    int i = 0;
    while (i < n) {
        const qsizetype control = out.size();
        out.append('\0');
        unsigned char flags = 0;
        for (int bit = 0; bit < 8 && i < n; ++bit) {
            int bestLength = 0, bestAt = 0;
            if (i + kMinMatch <= n) {
                const int limit = std::min(kMaxMatch, n - i);
                int depth = 0;
                // The chain runs from the newest position to older ones, so the first one too far
                // away ends the search.
                for (int c = head[Hash(in + i)]; c >= 0 && i - c <= kMaxDistance && depth < kChainDepth;
                     c = previous[c], ++depth) {
                    // Equal hashes do not prove equal bytes, so they are compared. A match may run
                    // past i into itself, as in a run of one repeated byte.
                    int length = 0;
                    while (length < limit && in[c + length] == in[i + length]) ++length;
                    if (length > bestLength) {
                        bestLength = length;
                        bestAt = c;
                        if (length == limit) break;
                    }
                }
            }
            if (bestLength >= kMinMatch) {
                // A reference names the window position where the expander wrote the byte.
                const int position = (kStart + bestAt) & (kWindow - 1);
                // Low eight bits first, then the top four beside the length less 3: bestAt 0 with
                // length 3 gives position 0xFF0 and bytes F0 F0.
                out.append(char(position & 255));
                out.append(char(((position >> 4) & 0xF0) | (bestLength - kMinMatch)));
                for (int k = 0; k < bestLength; ++k) insert(i + k);
                i += bestLength;
            } else {
                flags |= uint8_t(1u << bit);
                out.append(char(in[i]));
                insert(i);
                ++i;
            }
        }
        // Filled in by index, since the appends may have moved the buffer.
        out[control] = char(flags);
    }
    return out;
}

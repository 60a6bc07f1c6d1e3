// SPDX-License-Identifier: MIT
// SZDD packing (the LZSS format of the old compress/expand tools): a 14-byte header, then
// groups of a control byte and eight items, each a literal byte or a two-byte reference
// into a 4096-byte window pre-filled with blanks.
#pragma once
#include <QByteArray>

// lastChar is the character the "_" of the packed name replaces, 0 when unknown.
QByteArray PackSzdd(const QByteArray& data, char lastChar = 0);

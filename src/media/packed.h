// SPDX-License-Identifier: MIT
// Packed media, temporary copies and picture trailers.
//
// A media file whose name ends in "_" is a packed copy in the SZDD format (the LZ format of
// the old compress/expand tools). It is expanded into TempFolder under TempFileName before
// its picture is loaded; files that are not SZDD are copied there as they are. The copies
// are streamed (never held in memory whole), made as new files of mode 0600 that are never
// opened through a link, and bounded by kMaxExpandedBytes.
//
// A bitmap-format media file may carry a 64-byte trailer behind its bitmap data, at the
// offset given by the size field of its file header: byte 0 unused, bytes 1-12 a code field,
// bytes 13-63 a title, in Windows-1252.
#pragma once
#include "platform/picture_load.h"
#include "platform/surface.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

// This show's temporary picture file, "ScrTmp" + two capital letters + ".tmp". Start-up
// sets it once; while it is empty packed files cannot be expanded.
extern QString TempFileName;

// The intermediate copy of a packed file in TempFolder.
inline const QString kPackedCopyName = QStringLiteral("tempex.tmp");

// Kind 1: the background pair (backgrounds, skies, cockpits, maps); kind 2: the aircraft
// pair (aircraft, sounds). Marker "A" gives the main folder, anything else the second.
// A non-empty folder always ends with "/".
void ResolveListEntry(int16_t kind, const QString& entry, QString& folder, QString& file);

// Loads folder + name onto target, expanding a packed file first; path receives the file
// actually loaded (the expanded copy for a packed file), for ReadMediaTitle. Nothing fails
// loudly: a missing, damaged or undecodable file leaves target exactly as it was. Returns
// CycleCurrent(): false when an event abandoned the cycle (target is then unchanged).
bool LoadMediaPicture(const QString& folder, const QString& name, Surface& target, QString& path);
// The same for a picture that is going to be drawn at shown(its own size), which a large
// JPEG may be decoded for at a fraction of its size (LoadPicture in platform/surface.h);
// full receives the picture's own size, and stays as it was when nothing was loaded.
bool LoadMediaPicture(const QString& folder, const QString& name, Surface& target, QString& path,
                      const ShownSize& shown, QSize& full);

// The code and title of a loaded picture: for a JPEG (".JPG" in the path) the first two
// characters of the base name and the rest of it (empty when it begins with a blank); for
// any other file the trailer's fields, or twelve blanks and an empty title without one.
void ReadMediaTitle(const QString& path, QString& code, QString& title);

// Deletes every file matching the wildcard file part of pattern; failures are ignored.
void DeleteFiles(const QString& pattern);

// The most an expansion may give: the largest picture the show loads (kMaxSurfacePixels at
// 32 bits) with a bitmap's file header, its largest information header and colour table,
// and the 64-byte trailer. A packed file declaring more is not expanded at all, and none
// writes more than its header declares, so no temporary copy is ever larger.
constexpr int64_t kMaxExpandedBytes = 100'000'000LL * 4 + 14 + 124 + 256 * 4 + 64;

// Expands SZDD data. A file that is not SZDD is handed back as it is; false for SZDD data
// that is damaged or shorter than its header declares, for a declared length beyond
// `limit` (and a file not packed that is longer), and when an end signal arrives during
// the expansion. The output never grows beyond the declared length.
bool ExpandPacked(const QByteArray& packed, QByteArray& out, int64_t limit = kMaxExpandedBytes);

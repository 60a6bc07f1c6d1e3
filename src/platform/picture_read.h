// SPDX-License-Identifier: MIT
// Reading a picture file before it is decoded. A picture comes from a folder anyone may
// have filled, so its file is opened as an outside file (never waiting on a named pipe,
// regular files only), its header is read first, and the rest is read only when the file
// is no larger than the picture the header declares can need. Pictures whose data ends
// before what they declare are refused too: some decoders fill what is missing with grey
// and report success, and a show must rather keep the picture it has.
#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>

// Room for what a picture file holds besides its pixels: headers, colour tables, metadata,
// embedded previews and the 64-byte title trailer behind a bitmap.
constexpr int64_t kPictureFileSlack = int64_t(32) << 20;
// The most a picture file may hold for each pixel its header declares (a 64-bit-per-pixel
// raster, or compressed data at its worst).
constexpr int64_t kPictureFileBytesPerPixel = 8;

// The bytes of the picture file at `path` when it passes every check above, for a picture
// of at most `maxPixels`; false (with one line on stderr for a refusal) when it does not,
// `data` then untouched.
bool ReadPictureFile(const QString& path, int64_t maxPixels, QByteArray& data);

// The checks on a whole file's bytes, by format:
// the markers of a JPEG file run to its end marker, and its scans hold at least the fewest
// bits its frame's blocks can be coded in;
bool JpegComplete(const QByteArray& data);
// every image of a GIF file has its data, and no frame is beyond the pixel limit, whatever
// the screen size declared in front of it;
bool GifComplete(const QByteArray& data, int64_t maxPixels);
// an uncompressed bitmap holds all its rows, a run-length coded one its whole stream.
bool BmpComplete(const QByteArray& data);

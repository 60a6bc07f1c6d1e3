// SPDX-License-Identifier: MIT
// Pictures in memory the X server shares with us (MIT-SHM, the memory passed as a file
// descriptor), put straight onto a window: the show's picture is then the very memory the
// server reads, and a repaint costs one request per rectangle and no copy on our side.
// Where the server cannot share memory (another machine, an X server without the
// extension), the same puts carry copies of the pixels in the requests. The xcb names stay
// in the .cpp file.
#pragma once
#include <QImage>
#include <QPoint>
#include <QRegion>

#include <cstdint>

struct xcb_connection_t;

// Whether pictures can be put from shared memory on X11 window `window` of Qt's own
// connection: Qt runs on X11, the server is on this machine and takes shared memory as a
// file descriptor, and the window is a 24-bit true-colour one whose pixels are 32-bit xRGB
// words like ours. Asked of the server once per window (the answer is kept).
bool SharedPutReady(uintptr_t window);
// Whether pictures can be put on X11 window `window` of Qt's own connection as copies carried
// in the requests: Qt runs on X11 and the window is a 24-bit true-colour one whose pixels
// are 32-bit xRGB words like ours. True also where SharedPutReady is.
bool CopiedPutReady(uintptr_t window);
// Moves a Format_RGB32 `picture` into memory a server can share, pixels and all, unless it
// is there already; false, with the picture as it was, when no such memory can be had. The
// memory goes back when the last copy of the image goes. A copy of the picture that is
// written to detaches into ordinary memory, as any QImage does.
bool MoveToSharedMemory(QImage& picture);
// Whether `picture` holds such memory (whole: not a copy, not a part).
bool InSharedMemory(const QImage& picture);
// Puts `area` (picture pixels, inside the picture) of a picture in shared memory on
// `window` of Qt's connection, picture pixel (x, y) at window pixel (x, y) + at, and sends
// the requests on their way. The server reads the pixels when it handles each request, so
// what is written into them meanwhile may show a refresh early; the put that follows that
// write makes it whole. A region of many tall pieces (the slats of blinds) goes as one put
// through a clip of its pieces, which the server copies a band of rows at a time.
bool PutShared(uintptr_t window, const QImage& picture, const QRegion& area, QPoint at = {});
// The same for one rectangle at its own place, with no region to build (a flight's frame).
bool PutShared(uintptr_t window, const QImage& picture, const QRect& box);
// Puts `area` (pixels, inside the picture) of a Format_RGB32 picture in any memory on
// `window` of Qt's connection, each pixel at its own place, the pixels copied into the
// requests, and sends them on their way. The picture may be written again at once.
bool PutCopied(uintptr_t window, const QImage& picture, const QRegion& area);
// Returns once the server has handled every put sent on Qt's connection (one round trip),
// so that the pictures they read may be written again.
void WaitForSharedPuts();
// The same on a connection of our own (to a window of another program) with its graphics
// context: the rectangle (x, y, w, h) of the picture in shared memory whose first pixel is
// `pixels`, of `stride` pixels a row and `height` rows, to the same place in `window` of
// `depth` bits. False, with nothing sent, when the pixels are not such a picture or that
// server cannot share memory with us.
bool PutSharedOn(xcb_connection_t* c, uint32_t window, uint32_t gc, int depth, const uint32_t* pixels, int stride,
                 int height, int x, int y, int w, int h);
// The same with the pixels copied into the requests, from any memory (PutCopied on a
// connection of our own, whose pixels are our 32-bit xRGB words): sent, not flushed.
void PutCopiedOn(xcb_connection_t* c, uint32_t window, uint32_t gc, int depth, const uint32_t* pixels, int stride,
                 int x, int y, int w, int h);
// Whether connection c (one of our own) can be sent pictures in shared memory.
bool SharedMemoryOn(xcb_connection_t* c);
// For a connection of our own that is about to close: what was attached there goes with it.
void ForgetSharedConnection(xcb_connection_t* c);
// Requests put on the way since the program started: for tests and benchmarks.
extern int64_t SharedPuts;

// Pictures in memory the X server shares with us (MIT-SHM), put straight onto a window on
// Qt's own X11 connection: the show's picture is then the very memory the server reads, and
// a repaint costs one request per rectangle and no copy on our side. The xcb names stay in
// the .cpp file.
#pragma once
#include <QImage>
#include <QPoint>
#include <QRegion>

#include <cstdint>

// Whether pictures can be put from shared memory on X11 window `window`: Qt runs on X11,
// the server is on this machine and has the extension, and the window is a 24-bit
// true-colour one whose pixels are 32-bit xRGB words like ours. Asked of the server once
// per window (the answer is kept).
bool SharedPutReady(uintptr_t window);
// A Format_RGB32 picture of w x h pixels whose memory the server shares, or a null image
// when none can be made (then none is tried again: a server that refused one attach would
// refuse the next). The memory goes back when the last copy of the image goes.
QImage NewSharedPicture(int w, int h);
// Whether `picture` holds the memory of a NewSharedPicture (a copy made by a detach does not).
bool InSharedMemory(const QImage& picture);
// Puts `area` (picture pixels, inside the picture) of a NewSharedPicture on `window`,
// picture pixel (x, y) at window pixel (x, y) + at, and sends the requests on their way.
// The server reads the pixels when it handles each request, so what is written into them
// meanwhile may show a refresh early; the put that follows that write makes it whole.
bool PutShared(uintptr_t window, const QImage& picture, const QRegion& area, QPoint at = {});
// Requests put on the way since the program started: for tests and benchmarks.
extern int64_t SharedPuts;

// SPDX-License-Identifier: MIT
// Drawing into a window of another program on a private Xlib connection: errors about a
// window that has just gone stay on this connection, and its socket wakes the event loop
// when the window changes size, needs drawing again or goes away.
#include "platform/embed_window_x11.h"

#include "platform/shared_put_x11.h"  // before Xlib, whose macros Qt's headers must not meet

#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <vector>

namespace {

::Display* Connection = nullptr;
::Window Target = 0;
GC TargetGc = nullptr;
int TargetDepth = 0;
int BitsPerPixel = 0;
unsigned long RedMask = 0, GreenMask = 0, BlueMask = 0;
bool Writable = false;  // a true-colour visual we can write
using ErrorHandler = int (*)(::Display*, XErrorEvent*);
ErrorHandler PreviousHandler = nullptr;

// Errors on this connection (the window went away between two requests) are expected and
// harmless; anyone else's go to the handler that was there before.
int OnXError(::Display* d, XErrorEvent* e) {
    if (d == Connection) return 0;
    return PreviousHandler ? PreviousHandler(d, e) : 0;
}

int PixelBits(::Display* d, int depth) {
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(d, &count);
    int bits = 0;
    for (int i = 0; i < count; ++i)
        if (formats[i].depth == depth) bits = formats[i].bits_per_pixel;
    if (formats) XFree(formats);
    return bits;
}

// One 8-bit channel placed into a mask of any width and position.
unsigned long Channel(uint32_t value8, unsigned long mask) {
    if (!mask) return 0;
    const int shift = std::countr_zero(mask);
    const int width = std::popcount(mask);
    const unsigned long v = width >= 8 ? (unsigned long)value8 << (width - 8) : value8 >> (8 - width);
    return (v << shift) & mask;
}

constexpr bool kLittleEndian = std::endian::native == std::endian::little;

// The fast case: the server's pixels are our own 32-bit xRGB words, in our byte order, so the
// picture's rows go out as they are.
bool SameLayout() {
    return BitsPerPixel == 32 && RedMask == 0xFF0000 && GreenMask == 0xFF00 && BlueMask == 0xFF &&
           ImageByteOrder(Connection) == (kLittleEndian ? LSBFirst : MSBFirst);
}

void PutDirect(const uint32_t* pixels, int stride, int pictureHeight, int x, int y, int w, int h) {
    // From memory the server shares, when the picture is there: no pixels go through the
    // socket. Otherwise the pixels travel in the requests, as Qt's window gets them where
    // the server cannot share memory.
    xcb_connection_t* c = XGetXCBConnection(Connection);
    const auto gc = uint32_t(XGContextFromGC(TargetGc));
    if (!PutSharedOn(c, uint32_t(Target), gc, TargetDepth, pixels, stride, pictureHeight, x, y, w, h))
        PutCopiedOn(c, uint32_t(Target), gc, TargetDepth, pixels, stride, x, y, w, h);
}

// Any other true-colour layout (16-bit, 30-bit): converted pixel by pixel.
void PutConverted(const uint32_t* pixels, int stride, int x, int y, int w, int h) {
    XImage* image = XCreateImage(Connection, nullptr, unsigned(TargetDepth), ZPixmap, 0, nullptr, unsigned(w),
                                 unsigned(h), 32, 0);
    if (!image) return;
    image->data = static_cast<char*>(std::malloc(size_t(image->bytes_per_line) * size_t(h)));
    if (!image->data) {
        XDestroyImage(image);
        return;
    }
    for (int row = 0; row < h; ++row) {
        const uint32_t* src = pixels + size_t(y + row) * size_t(stride) + x;
        for (int col = 0; col < w; ++col) {
            const uint32_t p = src[col];
            XPutPixel(image, col, row,
                      Channel((p >> 16) & 0xFF, RedMask) | Channel((p >> 8) & 0xFF, GreenMask) |
                          Channel(p & 0xFF, BlueMask));
        }
    }
    XPutImage(Connection, Target, TargetGc, image, 0, 0, x, y, unsigned(w), unsigned(h));
    XDestroyImage(image);  // frees the data too
}

}  // namespace

uint32_t DefaultRootWindowId() {
    ::Display* d = XOpenDisplay(nullptr);
    if (!d) return 0;
    const uint32_t root = uint32_t(DefaultRootWindow(d));
    XCloseDisplay(d);
    return root;
}

bool OpenEmbedTarget(uint32_t id, int& width, int& height) {
    CloseEmbedTarget();
    if (id == 0) return false;
    ::Display* d = XOpenDisplay(nullptr);
    if (!d) return false;
    Connection = d;
    PreviousHandler = XSetErrorHandler(OnXError);
    XWindowAttributes attrs{};
    // A wrong id gives an error (ignored) and no attributes.
    if (!XGetWindowAttributes(d, ::Window(id), &attrs)) {
        CloseEmbedTarget();
        return false;
    }
    Target = ::Window(id);
    XSelectInput(d, Target, StructureNotifyMask | ExposureMask);
    // The GC paints black where there is no picture: black is exact in every visual, also in
    // one that is not true-colour, where our pixels cannot be written as they are.
    XGCValues values{};
    values.graphics_exposures = False;
    values.foreground = BlackPixelOfScreen(attrs.screen);
    TargetGc = XCreateGC(d, Target, GCGraphicsExposures | GCForeground, &values);
    TargetDepth = attrs.depth;
    BitsPerPixel = PixelBits(d, attrs.depth);
    const Visual* v = attrs.visual;
    Writable = v && (v->c_class == TrueColor || v->c_class == DirectColor) && BitsPerPixel >= 15;
    if (Writable) {
        RedMask = v->red_mask;
        GreenMask = v->green_mask;
        BlueMask = v->blue_mask;
    }
    XSync(d, False);
    width = attrs.width;
    height = attrs.height;
    return true;
}

int EmbedTargetSocket() { return Connection ? ConnectionNumber(Connection) : -1; }

bool EmbedTargetTakesSharedPictures() {
    return Connection && Target && Writable && SameLayout() && SharedMemoryOn(XGetXCBConnection(Connection));
}

bool EmbedTargetEventsQueued() { return Connection && XEventsQueued(Connection, QueuedAlready) > 0; }

void ReadEmbedTarget(EmbedTargetNews& news) {
    news = EmbedTargetNews{};
    if (!Connection) return;
    int left = 0, top = 0, right = 0, bottom = 0;
    while (XPending(Connection) > 0) {
        XEvent ev;
        XNextEvent(Connection, &ev);
        if (ev.type == DestroyNotify && ev.xdestroywindow.window == Target) {
            news.Gone = true;
        } else if (ev.type == ConfigureNotify && ev.xconfigure.window == Target) {
            news.Resized = true;
            news.Width = ev.xconfigure.width;
            news.Height = ev.xconfigure.height;
        } else if (ev.type == Expose && ev.xexpose.window == Target) {
            const int l = ev.xexpose.x, t = ev.xexpose.y;
            const int r = l + ev.xexpose.width, b = t + ev.xexpose.height;
            if (!news.Exposed) {
                left = l, top = t, right = r, bottom = b;
            } else {
                left = std::min(left, l), top = std::min(top, t);
                right = std::max(right, r), bottom = std::max(bottom, b);
            }
            news.Exposed = true;
        }
    }
    if (news.Gone) Target = 0;
    news.X = left;
    news.Y = top;
    news.ExposedWidth = right - left;
    news.ExposedHeight = bottom - top;
}

void PutOnEmbedTarget(const uint32_t* pixels, int stride, int pictureWidth, int pictureHeight, int x, int y,
                      int w, int h) {
    if (!Connection || !Target) return;
    if (x < 0) w += x, x = 0;
    if (y < 0) h += y, y = 0;
    if (w <= 0 || h <= 0) return;
    const int right = x + w, bottom = y + h;
    // Columns x..cutX and rows y..cutY lie inside the picture; the rest is black.
    const int cutX = std::clamp(pixels ? pictureWidth : 0, x, right);
    const int cutY = std::clamp(pixels ? pictureHeight : 0, y, bottom);
    if (cutX > x && cutY > y) {
        if (!Writable) {
            XFillRectangle(Connection, Target, TargetGc, x, y, unsigned(cutX - x), unsigned(cutY - y));
        } else if (SameLayout()) {
            PutDirect(pixels, stride, pictureHeight, x, y, cutX - x, cutY - y);
        } else {
            PutConverted(pixels, stride, x, y, cutX - x, cutY - y);
        }
    }
    if (right > cutX) XFillRectangle(Connection, Target, TargetGc, cutX, y, unsigned(right - cutX), unsigned(h));
    if (bottom > cutY && cutX > x)
        XFillRectangle(Connection, Target, TargetGc, x, cutY, unsigned(cutX - x), unsigned(bottom - cutY));
    XFlush(Connection);
}

void CloseEmbedTarget() {
    if (Connection) {
        ForgetSharedConnection(XGetXCBConnection(Connection));
        if (TargetGc) XFreeGC(Connection, TargetGc);
        XCloseDisplay(Connection);
        XSetErrorHandler(PreviousHandler);
    }
    Connection = nullptr;
    Target = 0;
    TargetGc = nullptr;
    Writable = false;
    PreviousHandler = nullptr;
}

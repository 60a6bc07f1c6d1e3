// SPDX-License-Identifier: MIT
#include "platform/shared_put_x11.h"

#include "platform/row_pieces.h"

#include <QGuiApplication>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

int64_t SharedPuts = 0;

namespace {

xcb_connection_t* QtConnection() {
    if (!qGuiApp) return nullptr;  // gone: pictures that outlive the program only unmap
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// What a connection was found to take: shared memory as a file descriptor (version 1.2 of
// the extension) from a server on this machine. `own` marks a connection of ours rather
// than Qt's; it is forgotten before it closes, so one still listed is open. `rows` holds
// the pixels of a copied put on their way into a request (see PutCopiedRect).
struct Connection {
    xcb_connection_t* c;
    bool shares;
    bool own;
    std::vector<uint32_t> rows = {};
};
std::vector<Connection> Connections;

Connection* Known(xcb_connection_t* c, bool own) {
    if (!c || xcb_connection_has_error(c)) return nullptr;
    for (Connection& k : Connections)
        if (k.c == c) return &k;
    bool shares = false;
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_shm_id);
    if (ext && ext->present) {
        xcb_shm_query_version_reply_t* v = xcb_shm_query_version_reply(c, xcb_shm_query_version(c), nullptr);
        shares = v && (v->major_version > 1 || (v->major_version == 1 && v->minor_version >= 2));
        std::free(v);
    }
    // One Qt connection at a time: a test program that makes a second application must
    // not find the first one's answers.
    if (!own) std::erase_if(Connections, [](const Connection& k) { return !k.own; });
    Connections.push_back({c, shares, own});
    return &Connections.back();
}

bool Alive(xcb_connection_t* c) {
    if (c == QtConnection()) return true;
    for (const Connection& k : Connections)
        if (k.c == c && k.own) return true;
    return false;
}

// The memory of one picture, and where it is attached.
struct Segment {
    int fd;
    void* memory;
    size_t bytes;
    int width, height;
    std::vector<std::pair<xcb_connection_t*, uint32_t>> attached;
};

// Kept for the whole run on purpose: a picture may go after the other globals (Display is
// one), and its release must still find this list.
std::vector<Segment*>& Live() {
    static auto* live = new std::vector<Segment*>;
    return *live;
}

Segment* SegmentAt(const void* memory, qsizetype bytesPerLine, int width, int height) {
    for (Segment* s : Live())
        if (s->memory == memory && s->width == width && s->height == height &&
            bytesPerLine == qsizetype(s->width) * 4)
            return s;
    return nullptr;
}

Segment* SegmentOf(const QImage& picture) {
    return picture.isNull() ? nullptr
                            : SegmentAt(picture.constBits(), picture.bytesPerLine(), picture.width(), picture.height());
}

void Release(void* info) {
    auto* s = static_cast<Segment*>(info);
    std::erase(Live(), s);
    // Requests that still read the memory come before the detach, in order.
    for (const auto& [c, id] : s->attached)
        if (Alive(c)) {
            xcb_shm_detach(c, id);
            xcb_flush(c);
        }
    munmap(s->memory, s->bytes);
    close(s->fd);
    delete s;
}

// The segment's name on connection k, attached at its first use; 0 when the server will
// not take it (then it is asked for none again).
uint32_t AttachedOn(Segment& s, Connection& k) {
    for (const auto& [c, id] : s.attached)
        if (c == k.c) return id;
    if (!k.shares) return 0;
    const int fd = fcntl(s.fd, F_DUPFD_CLOEXEC, 0);  // the request takes the one it is given
    if (fd < 0) return 0;
    const uint32_t id = xcb_generate_id(k.c);
    xcb_generic_error_t* error = xcb_request_check(k.c, xcb_shm_attach_fd_checked(k.c, id, fd, 1));
    if (error) {
        std::free(error);
        k.shares = false;
        return 0;
    }
    s.attached.emplace_back(k.c, id);
    return id;
}

void Put(xcb_connection_t* c, uint32_t window, uint32_t gc, int depth, const Segment& s, uint32_t id,
         const QRect& r, QPoint to) {
    xcb_shm_put_image(c, window, gc, uint16_t(s.width), uint16_t(s.height), uint16_t(r.x()), uint16_t(r.y()),
                      uint16_t(r.width()), uint16_t(r.height()), int16_t(to.x()), int16_t(to.y()), uint8_t(depth),
                      XCB_IMAGE_FORMAT_Z_PIXMAP, 0, id, 0);
    ++SharedPuts;
}

// What a window of Qt's was found to be (one whose pixels are ours, see StandardPixels), and
// the graphics contexts its puts use: `gc` unclipped, `clipGc` for the one put of a region
// of many pieces (see PutClipped), its clip set to the region at each such put.
struct Target {
    xcb_connection_t* connection;
    uintptr_t window;
    bool standard;
    uint32_t gc;
    uint32_t clipGc;
};
std::vector<Target> Targets;

bool StandardPixels(xcb_connection_t* c, xcb_window_t window) {
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    bool ok = attributes && geometry && geometry->depth == 24;
    const xcb_setup_t* setup = xcb_get_setup(c);
    ok = ok && setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
    bool words = false;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); ok && f.rem; xcb_format_next(&f))
        if (f.data->depth == 24) words = f.data->bits_per_pixel == 32 && f.data->scanline_pad == 32;
    bool visual = false;
    for (auto s = xcb_setup_roots_iterator(setup); ok && words && s.rem; xcb_screen_next(&s))
        for (auto d = xcb_screen_allowed_depths_iterator(s.data); d.rem; xcb_depth_next(&d)) {
            if (d.data->depth != 24) continue;
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
                if (v.data->visual_id == attributes->visual)
                    visual = (v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR ||
                              v.data->_class == XCB_VISUAL_CLASS_DIRECT_COLOR) &&
                             v.data->red_mask == 0xFF0000u && v.data->green_mask == 0xFF00u &&
                             v.data->blue_mask == 0xFFu;
        }
    std::free(attributes);
    std::free(geometry);
    return ok && words && visual;
}

Target* TargetOf(uintptr_t window) {
    xcb_connection_t* c = QtConnection();
    const Connection* k = Known(c, false);
    if (!k || !window) return nullptr;
    for (Target& t : Targets)
        if (t.connection == c && t.window == window) return &t;
    std::erase_if(Targets, [c](const Target& t) { return t.connection != c; });
    Target t{c, window, false, 0, 0};
    t.standard = StandardPixels(c, xcb_window_t(window));
    if (t.standard) {
        const uint32_t noExposures = 0;
        for (uint32_t* gc : {&t.gc, &t.clipGc}) {
            *gc = xcb_generate_id(c);
            xcb_create_gc(c, *gc, xcb_window_t(window), XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
        }
    }
    Targets.push_back(t);
    return &Targets.back();
}

}  // namespace

bool SharedPutReady(uintptr_t window) {
    const Target* t = TargetOf(window);
    const Connection* k = t ? Known(t->connection, false) : nullptr;
    return t && t->standard && k && k->shares;
}

bool CopiedPutReady(uintptr_t window) {
    const Target* t = TargetOf(window);
    return t && t->standard;
}

bool MoveToSharedMemory(QImage& picture) {
    if (picture.isNull() || picture.format() != QImage::Format_RGB32) return false;
    if (InSharedMemory(picture)) return true;
    const int w = picture.width(), h = picture.height();
    if (w > 32767 || h > 32767) return false;  // the requests' coordinates are 16-bit
    const size_t bytes = size_t(w) * size_t(h) * 4;
    const int fd = memfd_create("vesper-orvane picture", MFD_CLOEXEC);
    if (fd < 0) return false;
    void* memory = ftruncate(fd, off_t(bytes)) == 0 ? mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)
                                                     : MAP_FAILED;
    if (memory == MAP_FAILED) {
        close(fd);
        return false;
    }
    // Where the system lets shared memory have large pages, a picture takes a few thousand
    // fewer translations: a step of blinds touches every small page of the two pictures it
    // copies between, more than the processor keeps at once.
    madvise(memory, bytes, MADV_HUGEPAGE);
    auto* s = new Segment{fd, memory, bytes, w, h, {}};
    Live().push_back(s);
    QImage shared(static_cast<uchar*>(memory), w, h, qsizetype(w) * 4, QImage::Format_RGB32, Release, s);
    for (int y = 0; y < h; ++y) std::memcpy(shared.scanLine(y), picture.constScanLine(y), size_t(w) * 4);
    picture = std::move(shared);
    return true;
}

bool InSharedMemory(const QImage& picture) {
    return SegmentOf(picture) != nullptr;
}

namespace {
// The puts of PutShared: send(k, t, s, id) sends the requests for the picture in shared
// memory (segment s, named id on connection k) onto the window of target t, which are then
// flushed; false, with nothing sent, when `bounds` is not inside the picture or the
// picture cannot be put from shared memory there.
template <typename Send>
bool PutFromSegment(uintptr_t window, const QImage& picture, const QRect& bounds, Send send) {
    Segment* s = SegmentOf(picture);
    const Target* t = s ? TargetOf(window) : nullptr;
    Connection* k = t && t->standard ? Known(t->connection, false) : nullptr;
    if (!k || !picture.rect().contains(bounds)) return false;
    const uint32_t id = AttachedOn(*s, *k);
    if (!id) return false;
    send(*k, *t, *s, id);
    xcb_flush(k->c);
    return true;
}

// A region of more than kManyPieces pieces, taller than kBandRows rows, goes up as one put of
// its bounding rectangle through a clip of its pieces, cut into bands of kBandRows rows and
// listed band by band (YX-banded). The server copies the boxes of the clip in their order
// (where the window's own clip holds all of them, its clip is a copy of ours). A put per
// piece has it walk each of the slats of vertical blinds from top to bottom instead, and at
// full HD every row of a slat lies on a page of its own, in the picture and in the server's
// framebuffer: 48 slats of 1080 rows walk some 2,000 pages of each, 48 times a step, more
// than the processor's translation buffer keeps, so nearly every row cost a page walk. Band
// by band, the rows of all slats share the band's few pages.
constexpr int kManyPieces = 8;
constexpr int kBandRows = 128;
// At most this many rectangles in a clip (and no more than one request of the server's takes):
// a region of more pieces is no picture of slats, and its pieces go up one put each.
constexpr size_t kMaxClipRects = 16384;

// The clip of PutClipped for `area` at window pixel `at`; empty when it would hold more than
// `most` rectangles.
std::vector<xcb_rectangle_t> BandedClip(const QRegion& area, QPoint at, size_t most) {
    std::vector<xcb_rectangle_t> clip;
    bool fits = true;
    row_pieces::ForEachBand(area, [&](const QRect* first, const QRect* last) {
        for (int top = first->top(); fits && top <= first->bottom(); top += kBandRows) {
            const int rows = std::min(kBandRows, first->bottom() + 1 - top);
            fits = clip.size() + size_t(last - first) <= most;
            for (const QRect* r = first; fits && r != last; ++r)
                clip.push_back({int16_t(r->x() + at.x()), int16_t(top + at.y()), uint16_t(r->width()), uint16_t(rows)});
        }
    });
    if (!fits) clip.clear();
    return clip;
}

// Sends the one clipped put of `area` (picture pixels, at window pixel (x, y) + at) for a
// region of many tall pieces; false, with nothing sent, for any other region.
bool PutClipped(Connection& k, uintptr_t window, const Target& t, const Segment& s, uint32_t id, const QRegion& area,
                QPoint at) {
    const QRect bounds = area.boundingRect();
    if (area.rectCount() <= kManyPieces || bounds.height() <= kBandRows) return false;
    const size_t requestRects = (size_t(xcb_get_maximum_request_length(k.c)) * 4 -
                                 sizeof(xcb_set_clip_rectangles_request_t)) / sizeof(xcb_rectangle_t);
    const std::vector<xcb_rectangle_t> clip = BandedClip(area, at, std::min(kMaxClipRects, requestRects));
    if (clip.empty()) return false;
    xcb_set_clip_rectangles(k.c, XCB_CLIP_ORDERING_YX_BANDED, t.clipGc, 0, 0, uint32_t(clip.size()), clip.data());
    Put(k.c, uint32_t(window), t.clipGc, 24, s, id, bounds, bounds.topLeft() + at);
    return true;
}
}  // namespace

bool PutShared(uintptr_t window, const QImage& picture, const QRegion& area, QPoint at) {
    return PutFromSegment(window, picture, area.boundingRect(),
                          [&](Connection& k, const Target& t, const Segment& s, uint32_t id) {
                              if (PutClipped(k, window, t, s, id, area, at)) return;
                              for (const QRect& r : area) Put(k.c, uint32_t(window), t.gc, 24, s, id, r, r.topLeft() + at);
                          });
}

bool PutShared(uintptr_t window, const QImage& picture, const QRect& box) {
    return PutFromSegment(window, picture, box, [&](Connection& k, const Target& t, const Segment& s, uint32_t id) {
        Put(k.c, uint32_t(window), t.gc, 24, s, id, box, box.topLeft());
    });
}

namespace {
// A request carries at most this many bytes of pixels that had to be gathered first (a
// rectangle narrower than its picture): the gathered rows stay in the processor's cache on
// their way into the socket, and the buffer that holds them stays small.
constexpr size_t kGatheredBytes = size_t(256) << 10;

// Puts rectangle r (inside the picture whose first pixel is `pixels`, `stride` pixels a row)
// at window pixel `to`, its pixels carried in the requests themselves: rows of whole width
// straight from the picture, other rectangles gathered row by row into k's buffer first, in
// bands that each fit one request.
void PutCopiedRect(Connection& k, uint32_t window, uint32_t gc, int depth, const uint32_t* pixels, int stride,
                   const QRect& r, QPoint to) {
    const size_t rowBytes = size_t(r.width()) * 4;
    const bool whole = r.x() == 0 && r.width() == stride;
    // The longest request the server takes, less the request's own fields and the word of
    // a long request's length.
    const size_t limit = size_t(xcb_get_maximum_request_length(k.c)) * 4 - sizeof(xcb_put_image_request_t) - 4;
    const int band = int(std::clamp<size_t>(std::min(limit, whole ? limit : kGatheredBytes) / rowBytes, 1,
                                            size_t(r.height())));
    for (int top = 0; top < r.height(); top += band) {
        const int rows = std::min(band, r.height() - top);
        const uint32_t* first = pixels + size_t(r.y() + top) * size_t(stride) + size_t(r.x());
        if (!whole) {
            k.rows.resize(size_t(r.width()) * size_t(rows));
            for (int i = 0; i < rows; ++i)
                std::memcpy(k.rows.data() + size_t(i) * size_t(r.width()), first + size_t(i) * size_t(stride),
                            rowBytes);
            first = k.rows.data();
        }
        xcb_put_image(k.c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, gc, uint16_t(r.width()), uint16_t(rows),
                      int16_t(to.x()), int16_t(to.y() + top), 0, uint8_t(depth), uint32_t(rowBytes * size_t(rows)),
                      reinterpret_cast<const uint8_t*>(first));
    }
}
}  // namespace

bool PutCopied(uintptr_t window, const QImage& picture, const QRegion& area) {
    const Target* t = TargetOf(window);
    Connection* k = t && t->standard ? Known(t->connection, false) : nullptr;
    if (!k || picture.format() != QImage::Format_RGB32 || !picture.rect().contains(area.boundingRect()) ||
        picture.bytesPerLine() % 4 != 0)
        return false;
    const auto* pixels = reinterpret_cast<const uint32_t*>(picture.constBits());
    const int stride = int(picture.bytesPerLine() / 4);
    for (const QRect& r : area) PutCopiedRect(*k, uint32_t(window), t->gc, 24, pixels, stride, r, r.topLeft());
    xcb_flush(k->c);
    return true;
}

void PutCopiedOn(xcb_connection_t* c, uint32_t window, uint32_t gc, int depth, const uint32_t* pixels, int stride,
                 int x, int y, int w, int h) {
    Connection* k = Known(c, true);
    if (k && w > 0 && h > 0) PutCopiedRect(*k, window, gc, depth, pixels, stride, QRect(x, y, w, h), QPoint(x, y));
}

void WaitForSharedPuts() {
    xcb_connection_t* c = QtConnection();
    if (c && !xcb_connection_has_error(c)) std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

bool SharedMemoryOn(xcb_connection_t* c) {
    const Connection* k = Known(c, true);
    return k && k->shares;
}

bool PutSharedOn(xcb_connection_t* c, uint32_t window, uint32_t gc, int depth, const uint32_t* pixels, int stride,
                 int height, int x, int y, int w, int h) {
    Segment* s = SegmentAt(pixels, qsizetype(stride) * 4, stride, height);
    Connection* k = s ? Known(c, true) : nullptr;
    if (!k || x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > s->width || y + h > s->height) return false;
    const uint32_t id = AttachedOn(*s, *k);
    if (!id) return false;
    Put(c, window, gc, depth, *s, id, QRect(x, y, w, h), QPoint(x, y));
    return true;
}

void ForgetSharedConnection(xcb_connection_t* c) {
    for (Segment* s : Live())
        std::erase_if(s->attached, [c](const auto& a) { return a.first == c; });
    std::erase_if(Connections, [c](const Connection& k) { return k.c == c; });
}

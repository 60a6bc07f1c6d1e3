#include "platform/shared_put_x11.h"

#include <QGuiApplication>

#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <vector>

int64_t SharedPuts = 0;

namespace {

xcb_connection_t* QtConnection() {
    if (!qGuiApp) return nullptr;  // gone: pictures that outlive the program only detach
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// One attached segment: the picture's memory, and its size for the requests.
struct Segment {
    xcb_connection_t* connection;
    uint32_t id;
    void* memory;
    int width, height;
};

// Kept for the whole run on purpose: a picture may go after the other globals (Display is
// one), and its release must still find this list.
std::vector<Segment*>& Live() {
    static auto* live = new std::vector<Segment*>;
    return *live;
}

Segment* SegmentOf(const QImage& picture) {
    if (picture.isNull()) return nullptr;
    for (Segment* s : Live())
        if (s->memory == picture.constBits() && s->width == picture.width() && s->height == picture.height() &&
            picture.bytesPerLine() == qsizetype(s->width) * 4)
            return s;
    return nullptr;
}

void Release(void* info) {
    auto* s = static_cast<Segment*>(info);
    std::erase(Live(), s);
    if (xcb_connection_t* c = QtConnection(); c == s->connection) {
        // Requests that still read the segment come before the detach, in order.
        xcb_shm_detach(c, s->id);
        xcb_flush(c);
    }
    shmdt(s->memory);
    delete s;
}

// What a window was found to be, and the graphics context its puts use.
struct Target {
    xcb_connection_t* connection;
    uintptr_t window;
    bool ready;
    uint32_t gc;
};
std::vector<Target> Targets;
bool AttachRefused = false;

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
    if (!c || !window || xcb_connection_has_error(c)) return nullptr;
    for (Target& t : Targets)
        if (t.connection == c && t.window == window) return &t;
    std::erase_if(Targets, [c](const Target& t) { return t.connection != c; });
    Target t{c, window, false, 0};
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(c, &xcb_shm_id);
    t.ready = shm && shm->present && StandardPixels(c, xcb_window_t(window));
    if (t.ready) {
        t.gc = xcb_generate_id(c);
        const uint32_t noExposures = 0;
        xcb_create_gc(c, t.gc, xcb_window_t(window), XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    }
    Targets.push_back(t);
    return &Targets.back();
}

}  // namespace

bool SharedPutReady(uintptr_t window) {
    const Target* t = AttachRefused ? nullptr : TargetOf(window);
    return t && t->ready;
}

QImage NewSharedPicture(int w, int h) {
    xcb_connection_t* c = QtConnection();
    if (!c || AttachRefused || w <= 0 || h <= 0 || w > 32767 || h > 32767) return QImage();
    const size_t bytes = size_t(w) * size_t(h) * 4;
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0) return QImage();
    void* memory = shmat(id, nullptr, 0);
    if (memory == reinterpret_cast<void*>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        return QImage();
    }
    const uint32_t seg = xcb_generate_id(c);
    xcb_generic_error_t* error = xcb_request_check(c, xcb_shm_attach_checked(c, seg, uint32_t(id), 1));
    // Marked for removal now: the kernel frees it once we and the server have detached,
    // however the program ends.
    shmctl(id, IPC_RMID, nullptr);
    if (error) {
        // A server on another machine (ssh -X) cannot reach our memory.
        std::free(error);
        shmdt(memory);
        AttachRefused = true;
        return QImage();
    }
    auto* s = new Segment{c, seg, memory, w, h};
    Live().push_back(s);
    return QImage(static_cast<uchar*>(memory), w, h, qsizetype(w) * 4, QImage::Format_RGB32, Release, s);
}

bool InSharedMemory(const QImage& picture) {
    return SegmentOf(picture) != nullptr;
}

bool PutShared(uintptr_t window, const QImage& picture, const QRegion& area, QPoint at) {
    const Segment* s = SegmentOf(picture);
    const Target* t = s ? TargetOf(window) : nullptr;
    if (!t || !t->ready || t->connection != s->connection) return false;
    if (!(area - picture.rect()).isEmpty()) return false;
    for (const QRect& r : area) {
        xcb_shm_put_image(t->connection, xcb_drawable_t(window), t->gc, uint16_t(s->width), uint16_t(s->height),
                          uint16_t(r.x()), uint16_t(r.y()), uint16_t(r.width()), uint16_t(r.height()),
                          int16_t(r.x() + at.x()), int16_t(r.y() + at.y()), 24, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, s->id,
                          0);
        ++SharedPuts;
    }
    xcb_flush(t->connection);
    return true;
}

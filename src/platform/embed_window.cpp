// SPDX-License-Identifier: MIT
// The stand-in widget of a show drawn into another program's window. It never appears on
// screen and holds no pixels of its own (it paints on "the screen" with no paint engine):
// its paint events only say which part of Display to copy into the target window.
#include "platform/embed_window.h"

// Qt's X11 interface names the Xlib type "Display", the name of the show's surface.
#define Display QtXlibDisplay
#include <QGuiApplication>
#undef Display
#include <QPaintEvent>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <algorithm>

#include "platform/embed_window_x11.h"
#include "platform/events.h"
#include "platform/presentation.h"
#include "platform/shared_put_x11.h"
#include "platform/show_surfaces.h"

namespace {

void DrainTarget();

class EmbedView final : public QWidget {
public:
    explicit EmbedView(const ShowWindowEvents& e) : events(e) {
        setAttribute(Qt::WA_DontShowOnScreen);
        setAttribute(Qt::WA_PaintOnScreen);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
    }
    QPaintEngine* paintEngine() const override { return nullptr; }

    ShowWindowEvents events;
    bool drawing = true;  // false once the show has ended or the target has gone

protected:
    void paintEvent(QPaintEvent* e) override {
        if (!drawing) return;
        // Once, where the target's server can read it in place: the picture moves into memory
        // shared with the server (again only if something made it leave).
        if (!Display.Pixels.isNull() && EmbedTargetTakesSharedPictures()) MoveToSharedMemory(Display.Pixels);
        const QImage& img = Display.Pixels;
        const auto* pixels = img.isNull() ? nullptr : reinterpret_cast<const uint32_t*>(img.constBits());
        const int stride = img.isNull() ? 0 : int(img.bytesPerLine() / 4);
        for (const QRect& r : e->region())
            PutOnEmbedTarget(pixels, stride, img.width(), img.height(), r.x(), r.y(), r.width(), r.height());
        // Events the drawing took in (a resize, an exposure, the window's end) are handled
        // right after this paint; the socket would not announce them again.
        if (EmbedTargetEventsQueued()) QTimer::singleShot(0, this, [] { DrainTarget(); });
    }
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        if (events.Resized) events.Resized(width(), height());
    }
};

QPointer<EmbedView> View;
QSocketNotifier* TargetNotifier = nullptr;

void DrainTarget() {
    EmbedTargetNews news;
    ReadEmbedTarget(news);
    if (!View) return;
    if (news.Resized && !news.Gone) View->resize(std::max(news.Width, 1), std::max(news.Height, 1));
    if (news.Exposed && !news.Gone) View->update(news.X, news.Y, news.ExposedWidth, news.ExposedHeight);
    if (!news.Gone) return;
    View->drawing = false;
    if (TargetNotifier) TargetNotifier->setEnabled(false);
    if (View->events.CloseRequested) {
        View->events.CloseRequested();
    } else {
        RequestQuit();
    }
}

// Another program's window is an X11 window: no X11 call is made on any other platform.
bool OnX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

}  // namespace

uint32_t DesktopRootWindow() { return OnX11() ? DefaultRootWindowId() : 0; }

bool CreateEmbeddedShowWindow(uint32_t id, const ShowWindowEvents& events) {
    EndEmbeddedShowWindow();
    if (!OnX11()) return false;
    int width = 0, height = 0;
    if (!OpenEmbedTarget(id, width, height)) return false;
    auto* view = new EmbedView(events);
    View = view;
    view->resize(std::max(width, 1), std::max(height, 1));
    Display.View = view;
    Display.ViewScale = 1.0;
    // No more pictures a second than the screen shows, as in a window of our own: a flight
    // draws one frame of each refresh, and the frames in between cost no puts.
    PresentIntervalMs = RefreshIntervalMs(QGuiApplication::primaryScreen());
    // "Shown" only for the repaint machinery: the widget has no window on the screen.
    view->show();
    TargetNotifier = new QSocketNotifier(EmbedTargetSocket(), QSocketNotifier::Read);
    QObject::connect(TargetNotifier, &QSocketNotifier::activated, [] { DrainTarget(); });
    DrainTarget();
    return true;
}

bool ShowEmbedded() { return View != nullptr; }
int EmbeddedWidth() { return View ? View->width() : 0; }
int EmbeddedHeight() { return View ? View->height() : 0; }

void HideEmbeddedShowWindow() {
    if (View) View->drawing = false;
}

void EndEmbeddedShowWindow() {
    delete TargetNotifier;
    TargetNotifier = nullptr;
    if (View) {
        if (Display.View == View.data()) Display.View = nullptr;
        delete View.data();
    }
    CloseEmbedTarget();
}

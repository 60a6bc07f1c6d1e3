// SPDX-License-Identifier: MIT
// The show window, its file-name panel, the preview inside a host window and the saver's
// input grab, on Qt widgets and X11.
#include "platform/host_window.h"

// Qt's X11 interface names the Xlib type "Display", the name of the show's surface; the
// Qt headers are read with that name moved aside so that both can live in this file.
#define Display QtXlibDisplay
#include <QApplication>
#include <QBitmap>
#include <QCloseEvent>
#include <QCursor>
#include <QDialog>
#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#undef Display

#include "platform/application.h"
#include "platform/embed_window.h"
#include "platform/events.h"
#include "platform/host_window_x11.h"
#include "platform/list_names.h"
#include "platform/password_windows.h"
#include "platform/presentation.h"
#include "platform/screen_covers.h"
#include "platform/show_surfaces.h"
#include "platform/system.h"

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

int Rounded(double v) { return int(std::lround(v)); }

QScreen* ShowScreen();

// ---- The widget that shows Display --------------------------------------------------

class ShowWidget;
QPointer<ShowWidget> Window;
ShowWindowKind WindowKind = kShowFullScreen;
ShowWindowEvents WindowEvents;  // what the show window reports (the screen covers too)

class ShowWidget final : public QWidget {
public:
    ShowWidget(ShowWindowKind kind, const ShowWindowEvents& events) : kind_(kind), events_(events) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::StrongFocus);
        setMouseTracking(true);
        if (kind == kShowFramed) return;
        setWindowFlag(Qt::FramelessWindowHint);
    }

    QFrame* files = nullptr;
    QLabel* labels[2] = {nullptr, nullptr};

    // The client area in device pixels; also when the window moves to a screen with another
    // pixel ratio, where its size in desktop units stays the same.
    void ReportSize() {
        Display.ViewScale = devicePixelRatioF();
        if (!events_.Resized || isMinimized()) return;
        const double s = devicePixelRatioF();
        events_.Resized(Rounded(width() * s), Rounded(height() * s));
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        const QRect area = e->rect();
        if (kind_ == kShowPreview) {
            QPainter p(this);
            // The preview picture fills the host's area; it is a still picture, so a smooth
            // scaling suits it.
            if (PBPreview.Pixels.isNull()) {
                p.fillRect(area, Qt::black);
                return;
            }
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(rect(), PBPreview.Pixels);
            return;
        }
        // One surface pixel to one device pixel: the source rectangle is the painted area
        // in device pixels, the target the same area in widget units.
        const QImage& img = Display.Pixels;
        const double s = devicePixelRatioF();
        const QRectF pictureArea(0, 0, img.width() / s, img.height() / s);
        PaintPicture(*this, img, e->region());
        if (Display.View == this) PaintedOnView(Display, e->region());
        // Whatever the picture does not cover (a window grown since the last scene) is black.
        QRegion rest(area);
        rest -= pictureArea.toRect();
        if (rest.isEmpty()) return;
        QPainter p(this);
        for (const QRect& r : rest) p.fillRect(r, Qt::black);
    }

    void keyPressEvent(QKeyEvent* e) override {
        e->accept();
        if (!TakesInput() || !events_.KeyDown) return;
        // Keys without a virtual-key number of their own come as 0: they still end a saver.
        events_.KeyDown(VirtualKeyFromQt(*e));
    }

    void mousePressEvent(QMouseEvent* e) override {
        e->accept();
        if (!TakesInput() || !events_.MouseDown) return;
        events_.MouseDown(ShowButtonNumber(e->button()));
    }

    void mouseMoveEvent(QMouseEvent* e) override {
        e->accept();
        if (!TakesInput() || !events_.MouseMove) return;
        const double s = devicePixelRatioF();
        events_.MouseMove(e->position().x() * s, e->position().y() * s);
    }

    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        ReportSize();
    }

    void closeEvent(QCloseEvent* e) override {
        // The show decides how it ends (a saver asks for its password first); the window
        // itself never just goes away.
        e->ignore();
        if (events_.CloseRequested) events_.CloseRequested();
    }

    // Tab is a key like any other for the show.
    bool focusNextPrevChild(bool) override { return false; }

private:
    bool TakesInput() const { return kind_ != kShowPreview && !PasswordPromptOpen(); }

    ShowWindowKind kind_;
    ShowWindowEvents events_;
};

QScreen* ShowScreen() {
    if (Window && Window->screen()) return Window->screen();
    return QGuiApplication::primaryScreen();
}

// The screen a member of a saver's set shows on; -1 for the saver itself.
int MemberScreen = -1;

QScreen* OpeningScreen(ShowWindowKind kind) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (kind == kShowFullScreen && MemberScreen >= 0 && MemberScreen < screens.size()) return screens[MemberScreen];
    if (kind == kShowFramed)
        if (QScreen* underMouse = QGuiApplication::screenAt(QCursor::pos())) return underMouse;
    return QGuiApplication::primaryScreen();
}

// ---- Input grab ---------------------------------------------------------------------

constexpr int kGrabWatchMs = 250;
bool GrabWanted = false;
bool GrabHeld = false;
QPointer<QTimer> GrabRetry;

void ReleaseGrab() {
    if (GrabRetry) GrabRetry->stop();
    if (GrabHeld && Window && Window->windowHandle()) {
        Window->windowHandle()->setKeyboardGrabEnabled(false);
        Window->windowHandle()->setMouseGrabEnabled(false);
    }
    GrabHeld = false;
}

// Maps the saver's windows again when another client unmapped them (an unmapped window
// loses its grab and shows the desktop); X11 only.
void KeepSaverWindowsMapped() {
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !Window || !Window->isVisible()) return;
    QList<uint32_t> ids = ScreenCoverWindowIds();
    ids.prepend(uint32_t(Window->winId()));
    for (uint32_t id : ids) MapAgainWhenUnmapped(id);
}

// Takes the grab when the window can hold it, and keeps it: a few times a second the
// windows are mapped again when another client unmapped them (or a window manager that
// died left them unmapped) and the grab is asked for again. Asking again while it is held
// changes nothing; after it was lost (the window unmapped, another client's focus or grab
// taken in a gap) it comes back within the period. Another program holding a grab (an open
// menu) only delays it.
void ApplyGrab() {
    if (!GrabWanted) {
        ReleaseGrab();
        return;
    }
    if (!GrabRetry && Window) {
        GrabRetry = new QTimer(Window.data());
        GrabRetry->setInterval(kGrabWatchMs);
        QObject::connect(GrabRetry, &QTimer::timeout, [] { ApplyGrab(); });
    }
    if (GrabRetry && !GrabRetry->isActive()) GrabRetry->start();
    if (!Window || !Window->isVisible() || !Window->windowHandle()) return;
    KeepSaverWindowsMapped();
    QWindow* w = Window->windowHandle();
    const bool keys = w->setKeyboardGrabEnabled(true);
    const bool pointer = keys && w->setMouseGrabEnabled(true);
    GrabHeld = keys && pointer;
    if (keys && !pointer) w->setKeyboardGrabEnabled(false);
    // The keys go to the focus widget of the active window: focus taken by another client
    // comes back with the grab.
    if (GrabHeld && !Window->isActiveWindow() && !QApplication::activeModalWidget()) Window->activateWindow();
}

// ---- Preview host -------------------------------------------------------------------

// The preview's host window: watched while the preview lives in it.
QSocketNotifier* HostNotifier = nullptr;
bool HostGone = false;

void FitPreviewTo(int width, int height) {
    if (!Window || width <= 0 || height <= 0) return;
    const double s = ShowDevicePixelRatio();
    Window->setGeometry(0, 0, std::max(1, Rounded(width / s)), std::max(1, Rounded(height / s)));
}

void DrainHostWatch() {
    bool gone = false, resized = false;
    int width = 0, height = 0;
    ReadHostWatch(gone, resized, width, height);
    if (resized && !gone) FitPreviewTo(width, height);
    if (!gone) return;
    HostGone = true;
    if (HostNotifier) HostNotifier->setEnabled(false);
    RequestQuit();
}

void ClosePreviewWatch() {
    delete HostNotifier;
    HostNotifier = nullptr;
    EndHostWatch();
}

}  // namespace

// ---- The show window --------------------------------------------------------------------

bool UseShowScreen(int place) {
    if (place < 0 || place >= QGuiApplication::screens().size()) return false;
    MemberScreen = place;
    return true;
}

void CreateShowWindow(ShowWindowKind kind, const ShowWindowEvents& events, int framedWidth,
                      int framedHeight) {
    QGuiApplication::setQuitOnLastWindowClosed(false);
    if (Window) delete Window.data();
    WindowKind = kind;
    WindowEvents = events;
    Window = new ShowWidget(kind, events);
    ShowWidget* w = Window.data();
    SetPasswordPromptOwner(kind == kShowPreview ? nullptr : w);
    QScreen* screen = OpeningScreen(kind);
    if (screen) w->setScreen(screen);
    if (kind == kShowFramed) {
        const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
        w->resize(framedWidth, framedHeight);
        w->move(area.x() + (area.width() - framedWidth) / 2, area.y() + (area.height() - framedHeight) / 2);
    } else if (screen) {
        w->setGeometry(screen->geometry());
    }
    if (kind != kShowPreview) {
        Display.View = w;
        Display.ViewScale = screen ? screen->devicePixelRatio() : 1.0;
        AllowDirectRepaints(Display);
        // No more pictures a second than the screen shows.
        PresentIntervalMs = RefreshIntervalMs(screen);

        // FFiles: a light grey panel with the names of the background and the aircraft.
        auto* panel = new QFrame(w);
        panel->setAutoFillBackground(true);
        QPalette pal = panel->palette();
        pal.setColor(QPalette::Window, QColor(224, 224, 224));
        pal.setColor(QPalette::WindowText, Qt::black);
        panel->setPalette(pal);
        panel->setGeometry(kind == kShowFramed ? 0 : 8, kind == kShowFramed ? 0 : 8, 257, 36);
        auto* layout = new QVBoxLayout(panel);
        layout->setContentsMargins(2, 1, 2, 1);
        layout->setSpacing(0);
        QFont font(ResolveFontFamily(QStringLiteral("MS Sans Serif")));
        font.setPointSizeF(8.25);
        for (QLabel*& label : w->labels) {
            label = new QLabel(panel);
            label->setAlignment(Qt::AlignCenter);
            label->setFont(font);
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            layout->addWidget(label);
        }
        panel->setAttribute(Qt::WA_TransparentForMouseEvents);
        panel->hide();
        w->files = panel;
    }
}

void ShowShowWindow(bool topmost) {
    if (!Window) return;
    ShowWidget* w = Window.data();
    if (WindowKind == kShowFramed) {
        w->show();
    } else {
        w->setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
        if (QScreen* screen = ShowScreen()) w->setGeometry(screen->geometry());
        w->showFullScreen();
        if (WindowKind == kShowFullScreen && MemberScreen < 0) CoverOtherScreens(w, WindowEvents, topmost);
    }
    if (QWindow* handle = w->windowHandle())
        QObject::connect(handle, &QWindow::screenChanged, w, [w] { w->ReportSize(); });
    w->raise();
    w->activateWindow();
    w->setFocus(Qt::ActiveWindowFocusReason);
    QTimer::singleShot(0, w, [] { ApplyGrab(); });
}

void HideShowWindow() {
    RemoveScreenCovers();
    HideEmbeddedShowWindow();
    ReleaseGrab();
    if (Window && !HostGone) Window->hide();
}

void SetShowWindowCaption(const QString& caption) {
    if (Window) Window->setWindowTitle(caption);
}

void UseLogoAsWindowIcon() {
    if (!Window || PAbout.Pixels.isNull()) return;
    QPixmap logo = QPixmap::fromImage(PAbout.Pixels);
    logo.setMask(QBitmap::fromImage(PAbout.Pixels.createMaskFromColor(PAbout.Pixels.pixel(0, 0), Qt::MaskOutColor)));
    Window->setWindowIcon(QIcon(logo));
}

int ShowClientWidth() {
    if (ShowEmbedded()) return EmbeddedWidth();
    return Window ? Rounded(Window->width() * ShowDevicePixelRatio()) : 0;
}
int ShowClientHeight() {
    if (ShowEmbedded()) return EmbeddedHeight();
    return Window ? Rounded(Window->height() * ShowDevicePixelRatio()) : 0;
}
bool ShowWindowMinimized() { return Window && Window->isMinimized(); }

uint32_t AddShowWindowCanvas() {
    const uint32_t id = AddShowCanvas(Window.data());
    // The file-name panel stays above what the show draws: a window of its own over the canvas.
    if (id && Window->files) {
        Window->files->setAttribute(Qt::WA_NativeWindow);
        Window->files->raise();
    }
    return id;
}

double ShowDevicePixelRatio() {
    if (ShowEmbedded()) return 1.0;
    if (Window && Window->windowHandle()) return Window->devicePixelRatioF();
    QScreen* s = ShowScreen();
    return s ? s->devicePixelRatio() : 1.0;
}

QSizeF ShowDotsPerInch() {
    QScreen* s = ShowScreen();
    if (!s) return {96, 96};
    const double ratio = (Window && Window->windowHandle()) ? Window->devicePixelRatioF() : s->devicePixelRatio();
    return {s->logicalDotsPerInchX() * ratio, s->logicalDotsPerInchY() * ratio};
}

QSize OpeningScreenSize(ShowWindowKind kind) {
    QScreen* s = OpeningScreen(kind);
    if (!s) return {1024, 768};
    return s->geometry().size() * s->devicePixelRatio();
}

double OpeningScreenRatio(ShowWindowKind kind) {
    QScreen* s = OpeningScreen(kind);
    return s ? s->devicePixelRatio() : 1.0;
}

namespace {
void (*NamesElsewhere)(const QString&, const QString&) = nullptr;
void (*PanelElsewhere)(bool) = nullptr;
}  // namespace

void HandFileNamesTo(void (*onNames)(const QString&, const QString&), void (*onShown)(bool)) {
    NamesElsewhere = onNames;
    PanelElsewhere = onShown;
}

void ShowFileNamesPanel(bool shown) {
    if (!Window && PanelElsewhere) PanelElsewhere(shown);
    if (Window && Window->files) Window->files->setVisible(shown);
}
bool FileNamesPanelShown() { return Window && Window->files && !Window->files->isHidden(); }

void SetFileNameLabels(const QString& background, const QString& aircraft) {
    if (!Window && NamesElsewhere) NamesElsewhere(background, aircraft);
    if (!Window || !Window->labels[0]) return;
    Window->labels[0]->setText(ShownEntryName(background));
    Window->labels[1]->setText(aircraft);
}

QString FileNameLabel(int which) {
    if (!Window || which < 0 || which > 1 || !Window->labels[which]) return QString();
    return Window->labels[which]->text();
}

// ---- Preview ----------------------------------------------------------------------------

uint32_t ReadWindowId(const QString& text) {
    uint64_t v = 0;
    int digits = 0;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) break;
        v = v * 10 + uint64_t(c.unicode() - '0');
        if (v > 0xFFFFFFFFu) return 0;
        ++digits;
    }
    return digits ? uint32_t(v) : 0;
}

bool ParentShowWindowTo(uint32_t hostId) {
    if (hostId == 0 || !Window || QGuiApplication::platformName() != QLatin1String("xcb")) return false;
    ClosePreviewWatch();
    HostGone = false;
    int width = 0, height = 0;
    if (!StartHostWatch(hostId, width, height)) return false;
    QWindow* host = QWindow::fromWinId(WId(hostId));
    if (!host) {
        ClosePreviewWatch();
        return false;
    }
    Window->setAttribute(Qt::WA_NativeWindow);
    Window->winId();
    Window->windowHandle()->setParent(host);
    FitPreviewTo(width, height);
    Window->show();
    HostNotifier = new QSocketNotifier(HostWatchSocket(), QSocketNotifier::Read);
    QObject::connect(HostNotifier, &QSocketNotifier::activated, [] { DrainHostWatch(); });
    DrainHostWatch();
    return true;
}

// ---- A running saver --------------------------------------------------------------------

void SetSaverInputGrab(bool on) {
    GrabWanted = on;
    ApplyGrab();
}

// ---- The end of the program -----------------------------------------------------------

void CloseModalWindows() {
    ClosePasswordPrompt();
    while (QWidget* popup = QApplication::activePopupWidget()) {
        if (!popup->close()) break;
    }
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible()) dialog->reject();
}

void EndApplication() {
    RemoveScreenCovers();
    EndEmbeddedShowWindow();
    ReleaseGrab();
    GrabWanted = false;
    ClosePreviewWatch();
    Display.View = nullptr;
    if (Window) delete Window.data();
    EndOwnApplication();
}

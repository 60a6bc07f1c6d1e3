// The show window, the preview inside a host window, the saver's input grab and the
// screen-saver password, on Qt widgets and X11.
#include "platform/host_window.h"

// Qt's X11 interface names the Xlib type "Display", the name of the show's surface; the
// Qt headers are read with that name moved aside so that both can live in this file.
#define Display QtXlibDisplay
#include <QAction>
#include <QApplication>
#include <QBitmap>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#undef Display

#include "platform/embed_window.h"
#include "platform/events.h"
#include "platform/host_window_x11.h"
#include "platform/list_names.h"
#include "platform/presentation.h"
#include "platform/screen_covers.h"
#include "platform/show_surfaces.h"
#include "platform/store.h"
#include "platform/system.h"

#include <sodium.h>

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

const char* const kDesktopStore = "Desktop";
const char* const kSaverSection = "ScreenSaver";
const char* const kUsePasswordKey = "ScreenSaveUsePassword";
const char* const kPasswordHashKey = "ScreenSavePasswordHash";

// The application made by StartApplication (the tests bring their own). Only EndApplication
// destroys it, never the exit handlers: when the display server goes away, Qt ends the
// program with exit() from inside the event loop, and destroying the application there
// crashes.
QApplication* OwnApplication = nullptr;

int Rounded(double v) { return int(std::lround(v)); }

QScreen* ShowScreen();

// ---- The widget that shows Display --------------------------------------------------

class ShowWidget;
QPointer<ShowWidget> Window;
ShowWindowKind WindowKind = kShowFullScreen;
ShowWindowEvents WindowEvents;  // what the show window reports (the screen covers too)
bool PromptOpen = false;
QEventLoop* PromptLoop = nullptr;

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
    bool TakesInput() const { return kind_ != kShowPreview && !PromptOpen; }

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

// ---- Password prompt ----------------------------------------------------------------

void WipeBytes(QByteArray& bytes) {
    if (!bytes.isEmpty()) sodium_memzero(bytes.data(), size_t(bytes.size()));
    bytes.clear();
}

QByteArray TakeText(QLineEdit* edit) {
    QByteArray bytes = edit->text().toUtf8();
    edit->clear();
    return bytes;
}

constexpr int kPromptIdleMs = 30000;

}  // namespace

// ---- The application ------------------------------------------------------------------

bool ChooseWindowSystem(bool drawsIntoX11Window) {
    if (QCoreApplication::instance()) return true;  // chosen already (the tests bring their own)
    if (drawsIntoX11Window) {
        // The window is an X11 window, also on a Wayland desktop (under XWayland).
        qputenv("QT_QPA_PLATFORM", "xcb");
        if (XServerReachable()) return true;
        const QByteArray display = qgetenv("DISPLAY");
        std::fprintf(stderr,
                     "vesper-orvane: this mode draws into an X11 window, but no X server is reachable "
                     "(DISPLAY is %s); on a Wayland desktop it needs XWayland.\n",
                     display.isEmpty() ? "not set" : ("\"" + display + "\"").constData());
        return false;
    }
    // Qt's own choice stands when the user made one; a Wayland session gets Wayland windows,
    // with X11 left to fall back on.
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return true;
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland")
        qputenv("QT_QPA_PLATFORM", "wayland;xcb");
    return true;
}

void StartApplication(int& argc, char** argv, bool forShow) {
    // A show wakes for every frame it draws, sixty and more times a second for hours. Qt's
    // own dispatcher handles a wake-up with one poll of its sockets and timers; GLib's main
    // loop, which Qt uses by default, prepares, polls and checks every source of its context
    // each time: about a sixth of the whole program's processor time at full HD. Nothing
    // in a show needs GLib's loop (the setup dialog it may open has no native dialogs), and
    // the setting is dropped again at once, so programs started from here keep theirs.
    const bool ownDispatcher = forShow && !QCoreApplication::instance() && !qEnvironmentVariableIsSet("QT_NO_GLIB");
    if (ownDispatcher) qputenv("QT_NO_GLIB", "1");
    if (!QCoreApplication::instance()) OwnApplication = new QApplication(argc, argv);
    if (ownDispatcher) qunsetenv("QT_NO_GLIB");
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // The desktop entry's name: a Wayland compositor knows the windows by it (their app id).
    QGuiApplication::setDesktopFileName(QStringLiteral("vesper-orvane"));
}

void EndApplication() {
    RemoveScreenCovers();
    EndEmbeddedShowWindow();
    ReleaseGrab();
    GrabWanted = false;
    ClosePreviewWatch();
    Display.View = nullptr;
    if (Window) delete Window.data();
    // The application goes last, and on Wayland within a few seconds (see FinishWithin).
    const bool wayland = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    QApplication* application = OwnApplication;
    OwnApplication = nullptr;
    if (wayland) FinishWithin(5000, [application] { delete application; });
    else delete application;
}

QString CommandLineText(int argc, char** argv) {
    QStringList parts;
    for (int i = 1; i < argc; ++i) parts << QString::fromLocal8Bit(argv[i]);
    return parts.join(QLatin1Char(' '));
}

QString ProgramFolder() {
    QFileInfo exe(QStringLiteral("/proc/self/exe"));
    QString target = exe.canonicalFilePath();
    if (target.isEmpty() && QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return QFileInfo(target).absolutePath();
}

bool WindowsAreX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

bool InWaylandSession() {
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland";
}

// In a Wayland session nothing of ours holds the desktop, whatever Qt's platform: a native
// window cannot grab, and an X11 grab under XWayland stops neither the compositor's key
// bindings nor the session's native windows.
bool WindowsCanHoldInput() {
    return !InWaylandSession() && !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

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

// ---- The screen-saver password ----------------------------------------------------------

bool DesktopAsksForPassword() {
    const QString text = GetSetting(kDesktopStore, kSaverSection, kUsePasswordKey, QString()).trimmed();
    bool ok = false;
    const qlonglong v = text.toLongLong(&ok);
    return ok && v != 0;
}

void SetDesktopAsksForPassword(bool ask) {
    SaveSetting(kDesktopStore, kSaverSection, kUsePasswordKey, ask ? QStringLiteral("1") : QStringLiteral("0"));
}

bool SaverPasswordSet() {
    return !GetSetting(kDesktopStore, kSaverSection, kPasswordHashKey, QString()).trimmed().isEmpty();
}

bool CheckSaverPassword(const QByteArray& password) {
    const QByteArray hash = GetSetting(kDesktopStore, kSaverSection, kPasswordHashKey, QString()).trimmed().toLatin1();
    if (hash.isEmpty()) return true;
    // A damaged hash matches nothing: the show then stays up rather than ending unasked.
    if (sodium_init() < 0 || hash.size() >= crypto_pwhash_STRBYTES) return false;
    return crypto_pwhash_str_verify(hash.constData(), password.constData(),
                                    (unsigned long long)password.size()) == 0;
}

bool StoreSaverPassword(const QByteArray& password) {
    if (sodium_init() < 0) return false;
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(hash, password.constData(), (unsigned long long)password.size(),
                              crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        return false;
    const QString text = QString::fromLatin1(hash);
    SaveSetting(kDesktopStore, kSaverSection, kPasswordHashKey, text);
    return GetSetting(kDesktopStore, kSaverSection, kPasswordHashKey, QString()) == text;
}

namespace {
int WrongTries = 0;
double NextTryAtMs = 0;
}  // namespace

int PasswordRetryDelayMs(int wrongTries) {
    if (wrongTries <= 0) return 0;
    return wrongTries > 5 ? 30000 : std::min(30000, 1000 << (wrongTries - 1));
}

PasswordTry TrySaverPassword(const QByteArray& password, double nowMs) {
    if (PasswordWaitMs(nowMs) > 0) return PasswordTry::TooEarly;
    if (CheckSaverPassword(password)) {
        ForgetWrongPasswords();
        return PasswordTry::Right;
    }
    ++WrongTries;
    NextTryAtMs = nowMs + PasswordRetryDelayMs(WrongTries);
    return PasswordTry::Wrong;
}

double PasswordWaitMs(double nowMs) { return std::max(0.0, NextTryAtMs - nowMs); }

void ForgetWrongPasswords() {
    WrongTries = 0;
    NextTryAtMs = 0;
}

namespace {

// The password dialog's texts in English, German and French (language 1, 2, 3).
struct PasswordDialogTexts {
    const char* title;
    const char* current;
    const char* fresh;
    const char* confirm;
    const char* ask;
    const char* cancel;
    const char* wrongCurrent;
    const char* notSame;
    const char* typeOne;
    const char* notStored;
    const char* wayland;
};

const PasswordDialogTexts kPasswordDialogTexts[3] = {
    {"Vesper Orvane - screen saver password", "Current password:", "New password:", "Confirm new password:",
     "Ask for the password when the screen saver ends", "Cancel", "The current password is not correct.",
     "The two new passwords are not the same.", "Type the password that the screen saver is to ask for.",
     "The password could not be stored.",
     "This is a Wayland session: the screen saver cannot lock it and never asks for this password here. "
     "Lock the screen with the desktop's own screen locker (swaylock, for instance, started by the idle daemon)."},
    {"Vesper Orvane - Kennwort des Bildschirmschoners", "Aktuelles Kennwort:", "Neues Kennwort:",
     "Neues Kennwort bestätigen:", "Beim Beenden des Bildschirmschoners nach dem Kennwort fragen", "Abbrechen",
     "Das aktuelle Kennwort ist nicht richtig.", "Die beiden neuen Kennwörter stimmen nicht überein.",
     "Geben Sie das Kennwort ein, nach dem der Bildschirmschoner fragen soll.",
     "Das Kennwort konnte nicht gespeichert werden.",
     "Dies ist eine Wayland-Sitzung: Der Bildschirmschoner kann sie nicht sperren und fragt hier nie nach diesem "
     "Kennwort. Sperren Sie den Bildschirm mit der Bildschirmsperre des Desktops (etwa swaylock, vom "
     "Leerlaufdienst gestartet)."},
    {"Vesper Orvane - mot de passe de l'économiseur d'écran", "Mot de passe actuel :", "Nouveau mot de passe :",
     "Confirmer le nouveau mot de passe :", "Demander le mot de passe à la fin de l'économiseur d'écran", "Annuler",
     "Le mot de passe actuel n'est pas correct.", "Les deux nouveaux mots de passe ne sont pas identiques.",
     "Tapez le mot de passe que l'économiseur d'écran doit demander.", "Le mot de passe n'a pas pu être enregistré.",
     "Ceci est une session Wayland : l'économiseur d'écran ne peut pas la verrouiller et ne demande jamais ce mot "
     "de passe ici. Verrouillez l'écran avec le verrouillage propre au bureau (swaylock, par exemple, lancé par le "
     "démon d'inactivité)."},
};

const PasswordDialogTexts& TextsFor(int language) {
    return kPasswordDialogTexts[(language >= 1 && language <= 3) ? language - 1 : 0];
}

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

QString ApplyPasswordChange(const QByteArray& current, const QByteArray& newPassword,
                            const QByteArray& confirmation, bool ask, int language) {
    const PasswordDialogTexts& t = TextsFor(language);
    const bool isSet = SaverPasswordSet();
    if (isSet && !CheckSaverPassword(current)) return Text(t.wrongCurrent);
    if (newPassword != confirmation) return Text(t.notSame);
    if (ask && !isSet && newPassword.isEmpty()) return Text(t.typeOne);
    if (!newPassword.isEmpty() && !StoreSaverPassword(newPassword)) return Text(t.notStored);
    SetDesktopAsksForPassword(ask);
    return QString();
}

QString PasswordDialogTitle(int language) { return Text(TextsFor(language).title); }

void RunPasswordChangeDialog(int language, QWidget* owner) {
    const PasswordDialogTexts& t = TextsFor(language);
    QDialog dialog(owner);
    dialog.setWindowTitle(Text(t.title));
    auto* layout = new QVBoxLayout(&dialog);
    // Where the saver cannot lock, the dialog says so before anything is typed.
    if (!WindowsCanHoldInput()) {
        auto* note = new QLabel(Text(t.wayland), &dialog);
        note->setObjectName(QStringLiteral("CannotLockNote"));
        note->setWordWrap(true);
        note->setFrameShape(QFrame::StyledPanel);
        note->setMargin(6);
        layout->addWidget(note);
    }
    auto* form = new QFormLayout;
    layout->addLayout(form);
    auto passwordField = [&](const QString& label) {
        auto* edit = new QLineEdit(&dialog);
        edit->setEchoMode(QLineEdit::Password);
        edit->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhNoPredictiveText | Qt::ImhSensitiveData);
        form->addRow(label, edit);
        return edit;
    };
    QLineEdit* current = SaverPasswordSet() ? passwordField(Text(t.current)) : nullptr;
    QLineEdit* first = passwordField(Text(t.fresh));
    QLineEdit* second = passwordField(Text(t.confirm));
    auto* ask = new QCheckBox(Text(t.ask), &dialog);
    ask->setChecked(DesktopAsksForPassword());
    layout->addWidget(ask);
    auto* message = new QLabel(&dialog);
    message->setStyleSheet(QStringLiteral("color: #b00000"));
    message->setWordWrap(true);
    layout->addWidget(message);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(Text(t.cancel));
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        QByteArray now = current ? TakeText(current) : QByteArray();
        QByteArray a = TakeText(first);
        QByteArray b = TakeText(second);
        const QString problem = ApplyPasswordChange(now, a, b, ask->isChecked(), language);
        WipeBytes(now);
        WipeBytes(a);
        WipeBytes(b);
        if (problem.isEmpty()) {
            dialog.accept();
        } else {
            message->setText(problem);
            (current ? current : first)->setFocus();
        }
    });
    dialog.exec();
}

bool PromptForSaverPassword() {
    if (!SaverPasswordSet()) return true;
    if (!Window || WindowKind == kShowPreview) return false;

    // The prompt is a panel on the show window itself: it stays above the show on every
    // desktop, and the saver's grab keeps sending the keys to it.
    auto* panel = new QFrame(Window.data());
    panel->setAutoFillBackground(true);
    panel->setFrameShape(QFrame::Box);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, QColor(224, 224, 224));
    pal.setColor(QPalette::WindowText, Qt::black);
    panel->setPalette(pal);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(16, 12, 16, 12);
    auto* title = new QLabel(QStringLiteral("Vesper Orvane"), panel);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    auto* ask = new QLabel(QStringLiteral("Type the screen saver password and press Enter:"), panel);
    layout->addWidget(ask);
    auto* edit = new QLineEdit(panel);
    edit->setEchoMode(QLineEdit::Password);
    edit->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhNoPredictiveText | Qt::ImhSensitiveData);
    layout->addWidget(edit);
    panel->adjustSize();
    // Wide enough for the longer line of a wrong password's delay.
    panel->resize(std::max(panel->width(), 420), panel->height());
    panel->move((Window->width() - panel->width()) / 2, (Window->height() - panel->height()) / 2);
    // The native window carries a name, so that the prompt can be told apart from outside.
    panel->setAttribute(Qt::WA_NativeWindow);
    panel->setWindowTitle(PasswordWaitMs(MonotonicMs()) > 0 ? QStringLiteral("Vesper Orvane password, wait")
                                                            : QStringLiteral("Vesper Orvane password"));
    if (panel->windowHandle()) panel->windowHandle()->setTitle(panel->windowTitle());

    QEventLoop loop;
    bool right = false;
    QTimer idle;
    idle.setSingleShot(true);
    idle.setInterval(kPromptIdleMs);
    QObject::connect(&idle, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(edit, &QLineEdit::textEdited, &idle, [&idle] { idle.start(); });
    QObject::connect(edit, &QLineEdit::returnPressed, &loop, [&] {
        QByteArray typed = TakeText(edit);
        const PasswordTry result = TrySaverPassword(typed, MonotonicMs());
        WipeBytes(typed);
        if (result == PasswordTry::TooEarly) return;
        right = result == PasswordTry::Right;
        loop.quit();
    });
    // After a wrong password the field stays closed until its delay has run, and the prompt
    // counts the seconds down; the half minute of silence starts once it may be typed in.
    QTimer countdown;
    countdown.setInterval(200);
    // The native window's name says whether the prompt takes typing, so that it can be told
    // from outside (a test waits for it).
    const auto name = [panel](const QString& title) {
        if (panel->windowHandle() && panel->windowHandle()->title() != title) panel->windowHandle()->setTitle(title);
    };
    const auto showWait = [&] {
        const double waitMs = PasswordWaitMs(MonotonicMs());
        if (waitMs > 0) {
            name(QStringLiteral("Vesper Orvane password, wait"));
            ask->setText(QStringLiteral("Wrong password. The next try is possible in %1 s.")
                             .arg(int(std::ceil(waitMs / 1000.0))));
            if (edit->isEnabled()) {
                edit->setEnabled(false);
                panel->setFocus(Qt::OtherFocusReason);
            }
            idle.stop();
            return;
        }
        countdown.stop();
        name(QStringLiteral("Vesper Orvane password"));
        ask->setText(QStringLiteral("Type the screen saver password and press Enter:"));
        if (!edit->isEnabled() || !idle.isActive()) {
            edit->setEnabled(true);
            edit->setFocus(Qt::OtherFocusReason);
            idle.start();
        }
    };
    QObject::connect(&countdown, &QTimer::timeout, &loop, showWait);
    auto* escape = new QAction(panel);
    escape->setShortcut(QKeySequence(Qt::Key_Escape));
    escape->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(escape, &QAction::triggered, &loop, &QEventLoop::quit);
    panel->addAction(escape);

    panel->setFocusPolicy(Qt::StrongFocus);
    PromptOpen = true;
    panel->show();
    panel->raise();
    showWait();
    if (!edit->isEnabled()) countdown.start();
    PromptLoop = &loop;
    loop.exec();
    PromptLoop = nullptr;
    PromptOpen = false;
    edit->clear();
    panel->hide();
    panel->deleteLater();
    if (Window) Window->setFocus(Qt::OtherFocusReason);
    return right;
}

bool PasswordPromptOpen() { return PromptOpen; }

// ---- The end of the program -----------------------------------------------------------

void CloseModalWindows() {
    if (PromptLoop) PromptLoop->quit();
    while (QWidget* popup = QApplication::activePopupWidget()) {
        if (!popup->close()) break;
    }
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible()) dialog->reject();
}

// SPDX-License-Identifier: MIT
// The black windows over the screens that the full-screen show does not use, and the
// shows that run on them as members of the saver's set.
#include "platform/screen_covers.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/host_window_x11.h"
#include "platform/password_windows.h"
#include "platform/system.h"

#include <csignal>
#include <cstdio>
#include <memory>
#include <sys/prctl.h>
#include <vector>

namespace {

class CoverWidget final : public QWidget {
public:
    CoverWidget(QWidget* show, const ShowWindowEvents& events, QScreen* screen, bool topmost)
        : show_(show), events_(events) {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint | (topmost ? Qt::WindowStaysOnTopHint : Qt::Widget));
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, Qt::black);
        setPalette(pal);
        setFocusPolicy(Qt::StrongFocus);
        setMouseTracking(true);
        setWindowTitle(QStringLiteral("VesperOrvane cover"));
        setScreen(screen);
        setGeometry(screen->geometry());
    }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        e->accept();
        // Keys that reach a cover while the password prompt is up are typed into it.
        if (!TakesInput()) {
            if (QWidget* typing = show_ ? show_->focusWidget() : nullptr) QCoreApplication::sendEvent(typing, e);
            return;
        }
        if (events_.KeyDown) events_.KeyDown(VirtualKeyFromQt(*e));
    }
    void mousePressEvent(QMouseEvent* e) override {
        e->accept();
        if (TakesInput() && events_.MouseDown) events_.MouseDown(ShowButtonNumber(e->button()));
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        e->accept();
        if (!TakesInput() || !events_.MouseMove || !show_) return;
        // Where the pointer is, seen from the show window, so that a move from one screen to
        // the other is one continuous movement.
        const QPointF onShow = show_->mapFromGlobal(e->globalPosition());
        const double s = show_->devicePixelRatioF();
        events_.MouseMove(onShow.x() * s, onShow.y() * s);
    }
    bool focusNextPrevChild(bool) override { return false; }
    // The keyboard belongs to the show window, which holds the grab and the password prompt:
    // focus given to a cover (by another client) goes back to it at once.
    void focusInEvent(QFocusEvent* e) override {
        QWidget::focusInEvent(e);
        if (show_ && show_->isVisible()) show_->activateWindow();
    }

private:
    bool TakesInput() const { return !PasswordPromptOpen(); }

    QPointer<QWidget> show_;
    ShowWindowEvents events_;
};

std::vector<QPointer<CoverWidget>> Covers;

// What a member writes on its standard output when the user ended its show.
constexpr char kEndedByUser[] = "ended-by-user\n";

struct ScreenShow {
    int screen = 0;  // place in QGuiApplication::screens()
    std::unique_ptr<QTemporaryDir> temp;
    std::unique_ptr<QProcess> process;
    bool endedByUser = false;
};
std::vector<std::unique_ptr<ScreenShow>> ScreenShows;
void (*ScreenShowEndedByUser)() = nullptr;

bool Running(const ScreenShow& show) { return show.process && show.process->state() != QProcess::NotRunning; }

void StartScreenShow(ScreenShow* show, const QStringList& arguments) {
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (show->temp && show->temp->isValid()) env.insert(QStringLiteral("TMP"), show->temp->path());
    process->setProcessEnvironment(env);
    // The member's messages go where the saver's go; its output is only its report.
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A saver that dies, however it dies, takes its members with it.
    process->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    QProcess* p = process.get();
    QObject::connect(p, &QProcess::readyReadStandardOutput, p, [show, p] {
        if (p->readAllStandardOutput().contains(kEndedByUser)) show->endedByUser = true;
    });
    QObject::connect(p, &QProcess::finished, p, [show, p] {
        if (p->bytesAvailable() > 0 && p->readAllStandardOutput().contains(kEndedByUser)) show->endedByUser = true;
        if (!show->endedByUser) return;
        show->endedByUser = false;
        // Later, from the event loop: the end of the show deletes this process.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] { if (ScreenShowEndedByUser) ScreenShowEndedByUser(); },
            Qt::QueuedConnection);
    });
    show->process = std::move(process);
    p->start(QCoreApplication::applicationFilePath(),
             QStringList{QString::fromLatin1(kScreenShowSwitch), QString::number(show->screen)} + arguments);
}

}  // namespace

void CoverOtherScreens(QWidget* show, const ShowWindowEvents& events, bool topmost) {
    RemoveScreenCovers();
    if (!show) return;
    QScreen* own = show->screen();
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen == own) continue;
        auto* cover = new CoverWidget(show, events, screen, topmost);
        cover->setProperty("screenIndex", QGuiApplication::screens().indexOf(screen));
        cover->showFullScreen();
        Covers.emplace_back(cover);
    }
}

void RemoveScreenCovers() {
    for (QPointer<CoverWidget>& c : Covers)
        if (c) delete c.data();
    Covers.clear();
}

int ScreenCoverCount() { return int(Covers.size()); }

namespace {

class ShowCanvas final : public QWidget {
public:
    explicit ShowCanvas(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_NativeWindow);
        setAttribute(Qt::WA_PaintOnScreen);
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::NoFocus);
    }
    QPaintEngine* paintEngine() const override { return nullptr; }

protected:
    void paintEvent(QPaintEvent*) override {}
};

std::vector<QPointer<ShowCanvas>> Canvases;

}  // namespace

uint32_t AddShowCanvas(QWidget* window) {
    if (!window || QGuiApplication::platformName() != QLatin1String("xcb")) return 0;
    auto* canvas = new ShowCanvas(window);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(canvas);
    canvas->setGeometry(window->rect());
    canvas->show();
    canvas->lower();
    const uint32_t id = uint32_t(canvas->winId());
    PaintBlackWhereNothingIsDrawn(id);
    Canvases.emplace_back(canvas);
    return id;
}

QList<uint32_t> AddCanvasesToCovers() {
    QList<uint32_t> ids;
    for (const QPointer<CoverWidget>& c : Covers)
        if (c) ids << AddShowCanvas(c.data());
    return ids;
}

void ClearShowCanvas(uint32_t id) {
    for (const QPointer<ShowCanvas>& c : Canvases)
        if (c && uint32_t(c->winId()) == id) PaintBlackWhereNothingIsDrawn(id);
}

void SetScreenCoverCaption(const QString& caption) {
    for (const QPointer<CoverWidget>& c : Covers)
        if (c) c->setWindowTitle(caption);
}

QList<uint32_t> ScreenCoverWindowIds() {
    QList<uint32_t> ids;
    for (const QPointer<CoverWidget>& c : Covers)
        if (c) ids << uint32_t(c->winId());
    return ids;
}

void StartScreenShows(const QString& tempFolder, void (*endedByUser)()) {
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    ScreenShowEndedByUser = endedByUser;
    for (const QPointer<CoverWidget>& cover : Covers) {
        if (!cover) continue;
        const int screen = cover->property("screenIndex").toInt();
        ScreenShow* show = nullptr;
        for (const auto& s : ScreenShows)
            if (s->screen == screen) show = s.get();
        if (show && Running(*show)) continue;
        if (!show) {
            ScreenShows.push_back(std::make_unique<ScreenShow>());
            show = ScreenShows.back().get();
            show->screen = screen;
            if (!tempFolder.isEmpty()) {
                show->temp = std::make_unique<QTemporaryDir>(tempFolder + QStringLiteral("vesper-orvane-screen-XXXXXX"));
                // An empty folder in TMP counts as none, and the member would fall back to the
                // shared one: the folder holds a note of whose it is.
                QFile note(show->temp->filePath(QStringLiteral("screen.txt")));
                if (note.open(QIODevice::WriteOnly)) note.write(QByteArray::number(screen) + '\n');
            }
        }
        StartScreenShow(show, arguments);
    }
}

void EndScreenShows() {
    for (const auto& show : ScreenShows)
        if (Running(*show)) show->process->terminate();
    for (const auto& show : ScreenShows) {
        if (!show->process) continue;
        // The saver is ending: nothing a member says now ends it a second time.
        show->process->disconnect();
        if (Running(*show) && !show->process->waitForFinished(5000)) {
            show->process->kill();
            show->process->waitForFinished(2000);
        }
    }
    ScreenShows.clear();
    ScreenShowEndedByUser = nullptr;
}

void TellSaverTheShowEnds() {
    std::fputs(kEndedByUser, stdout);
    std::fflush(stdout);
}

int ShowButtonNumber(Qt::MouseButton button) {
    switch (button) {
        case Qt::RightButton: return 2;
        case Qt::MiddleButton: return 4;
        default: return 1;
    }
}

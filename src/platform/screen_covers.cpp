// The black windows over the screens that the full-screen show does not use.
#include "platform/screen_covers.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include "platform/system.h"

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
        if (TakesInput() && events_.KeyDown) events_.KeyDown(VirtualKeyFromQt(*e));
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

private:
    bool TakesInput() const { return !PasswordPromptOpen(); }

    QPointer<QWidget> show_;
    ShowWindowEvents events_;
};

std::vector<QPointer<CoverWidget>> Covers;

}  // namespace

void CoverOtherScreens(QWidget* show, const ShowWindowEvents& events, bool topmost) {
    RemoveScreenCovers();
    if (!show) return;
    QScreen* own = show->screen();
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen == own) continue;
        auto* cover = new CoverWidget(show, events, screen, topmost);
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

int ShowButtonNumber(Qt::MouseButton button) {
    switch (button) {
        case Qt::RightButton: return 2;
        case Qt::MiddleButton: return 4;
        default: return 1;
    }
}

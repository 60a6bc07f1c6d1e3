// SPDX-License-Identifier: MIT
// The dialog's scroll bars. Their left end may hold the larger number (the speed bar runs
// from 50 at "Slow" to 0 at "Fast"), so the bar is drawn mirrored; Qt then still steps by
// the numbers, so an arrow, a page click, the wheel or a key would move the thumb away from
// the end it points at. Here every one of them moves the thumb the way it points.
#include "setup/card_kit.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionFocusRect>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

namespace {

class DirectionBar final : public QScrollBar {
public:
    DirectionBar(QWidget* parent, bool mirrored) : QScrollBar(Qt::Horizontal, parent), Mirrored(mirrored) {
        setInvertedAppearance(mirrored);
        // Reached with Tab like the other controls; Left/Right, PgUp/PgDn, Home/End move it.
        setFocusPolicy(Qt::StrongFocus);
        if (mirrored) connect(this, &QAbstractSlider::actionTriggered, this, [this](int a) { Steer(a); });
    }

protected:
    // Left and PgUp step towards the left end, Right and PgDn towards the right one, here
    // rather than in Qt, which mirrors some of them with the picture already.
    void keyPressEvent(QKeyEvent* e) override {
        int action = SliderNoAction;
        switch (e->key()) {
            case Qt::Key_Left: action = SliderSingleStepSub; break;
            case Qt::Key_Right: action = SliderSingleStepAdd; break;
            case Qt::Key_PageUp: action = SliderPageStepSub; break;
            case Qt::Key_PageDown: action = SliderPageStepAdd; break;
            default: break;
        }
        if (!Mirrored || e->modifiers() != Qt::NoModifier || action == SliderNoAction)
            return QScrollBar::keyPressEvent(e);
        triggerAction(SliderAction(action));
        e->accept();
    }

    void wheelEvent(QWheelEvent* e) override {
        if (!Mirrored) return QScrollBar::wheelEvent(e);
        const QPoint d = e->angleDelta();
        WheelRest += d.y() != 0 ? d.y() : d.x();
        // Turning the wheel away from the user moves left, as on any horizontal bar.
        while (std::abs(WheelRest) >= QWheelEvent::DefaultDeltasPerStep) {
            const bool left = WheelRest > 0;
            WheelRest += left ? -QWheelEvent::DefaultDeltasPerStep : QWheelEvent::DefaultDeltasPerStep;
            triggerAction(left ? SliderSingleStepSub : SliderSingleStepAdd);
        }
        e->accept();
    }

    void paintEvent(QPaintEvent* e) override {
        QScrollBar::paintEvent(e);
        if (!hasFocus()) return;
        // Scroll bars draw no focus mark of their own.
        QPainter p(this);
        QStyleOptionFocusRect o;
        o.initFrom(this);
        o.rect = rect().adjusted(1, 1, -1, -1);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &o, &p, this);
    }

private:
    // Qt has moved the thumb by the numbers; "add" is the step to the right end, "sub" the
    // one to the left, and on a mirrored bar the right end holds the smaller number.
    void Steer(int action) {
        int to = 0;
        switch (action) {
            case SliderSingleStepAdd: to = value() - singleStep(); break;
            case SliderSingleStepSub: to = value() + singleStep(); break;
            case SliderPageStepAdd: to = value() - pageStep(); break;
            case SliderPageStepSub: to = value() + pageStep(); break;
            case SliderToMinimum: to = maximum(); break;
            case SliderToMaximum: to = minimum(); break;
            default: return;
        }
        setSliderPosition(std::clamp(to, minimum(), maximum()));
    }

    bool Mirrored;
    int WheelRest = 0;
};

}  // namespace

QScrollBar* MakeBar(QWidget* parent, const QString& name, int left, int right, int page) {
    auto* s = new DirectionBar(parent, left > right);
    s->setObjectName(name);
    s->setRange(std::min(left, right), std::max(left, right));
    s->setSingleStep(1);
    s->setPageStep(page);
    s->setMinimumWidth(120);
    return s;
}

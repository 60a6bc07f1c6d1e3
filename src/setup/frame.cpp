// frmSetup's frame: the controls of the five cards and the picker, their layout, the drawn
// tabs and card frames, switching between tabs, the rising About picture, loading the
// options into the controls, and closing with Continue or Cancel.
#include "host/startup.h"
#include "media/catalogue.h"
#include "media/numbers.h"
#include "media/paths.h"
#include "settings/settings.h"
#include "setup/about_art.h"
#include "setup/setup_dialog.h"
#include "setup/setup_form.h"
#include "worldtime/locations.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cmath>

SetupForm* frmSetup = nullptr;

namespace {

constexpr int kCardMargin = 12;     // room between a card's drawn frame and its controls
constexpr int kPickerLeft = 16;     // the picker card's offset from the cards' corner
constexpr int kPickerTop = 9;
constexpr int kAboutRiseEnd = 65;   // PBack rises until its bottom is at this height
constexpr int kAboutStep = 5;       // pixels per Timer1 tick
constexpr int kAboutTimerMs = 5;

// Clicks on the drawn tabs and on the clickable labels, Escape and the window's close
// button, and holding input back while long work runs.
class SetupInputFilter : public QObject {
public:
    explicit SetupInputFilter(SetupForm& form) : QObject(form.Window), Form(form) {}
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SetupForm& Form;
};

bool IsUserInput(QEvent::Type t) {
    switch (t) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Wheel:
        case QEvent::Close:
            return true;
        default:
            return false;
    }
}

bool LeftClickInside(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonRelease) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    auto* m = static_cast<QMouseEvent*>(event);
    return w && m->button() == Qt::LeftButton && w->rect().contains(m->position().toPoint());
}

bool SetupInputFilter::eventFilter(QObject* watched, QEvent* event) {
    SetupForm& f = Form;
    if (f.Busy > 0 && IsUserInput(event->type())) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w->window() == f.Window) return true;
    }
    if (watched == f.Window) {
        if (event->type() == QEvent::Close && !f.Closed) {
            event->ignore();
            ClickCancel(f);
            return true;
        }
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            if (f.PickerOpen) CancelPicker(f);
            else ClickCancel(f);
            return true;
        }
        return false;
    }
    if (!LeftClickInside(watched, event)) return false;
    for (int i = 0; i < 5; ++i)
        if (watched == f.PTab[i]) {
            ClickTab(f, i);
            return true;
        }
    if (watched == f.LNrImages[1] || watched == f.LNrImages[2]) {
        RecountPictures(f, watched == f.LNrImages[1] ? 1 : 2);
        return true;
    }
    if (watched == f.Label1) {
        CalibrateSpeed(f);
        return true;
    }
    return false;
}

template <class W>
W* Make(QWidget* parent, const QString& name) {
    auto* w = new W(parent);
    w->setObjectName(name);
    return w;
}

QString Indexed(const char* name, int i) { return QString::fromLatin1(name) + QString::number(i); }

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text = {}) {
    auto* l = Make<QLabel>(parent, name);
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    return l;
}

QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& text = {}) {
    auto* b = Make<QPushButton>(parent, name);
    b->setText(text);
    // Enter in a text field must never press a button of the dialog.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

QLineEdit* MakeField(QWidget* parent, const QString& name, bool enabled = true) {
    auto* e = Make<QLineEdit>(parent, name);
    e->setEnabled(enabled);
    return e;
}

// A scroll bar that runs from `left` at its left end to `right` at its right end; the
// left end holds the larger number, so the bar is drawn and steered the other way round.
QScrollBar* MakeBar(QWidget* parent, const QString& name, int left, int right, int page) {
    auto* s = Make<QScrollBar>(parent, name);
    s->setOrientation(Qt::Horizontal);
    s->setRange(std::min(left, right), std::max(left, right));
    s->setInvertedAppearance(left > right);
    s->setSingleStep(1);
    s->setPageStep(page);
    s->setMinimumWidth(120);
    return s;
}

QComboBox* MakeCombo(QWidget* parent, const QString& name, int minimumChars) {
    auto* c = Make<QComboBox>(parent, name);
    // Long entries (cockpit file names, font families) must not widen the dialog.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(minimumChars);
    return c;
}

// An array of option buttons named name0, name1 ..., one of which is chosen at a time.
void MakeOptions(SetupForm& f, QWidget* card, const char* name, QRadioButton* array[],
                 std::initializer_list<int> indexes) {
    auto* g = new QButtonGroup(f.Window);
    g->setExclusive(true);
    for (int i : indexes) {
        array[i] = Make<QRadioButton>(card, Indexed(name, i));
        g->addButton(array[i]);
    }
}

QHBoxLayout* Row(std::initializer_list<QWidget*> widgets, int indent = 0, bool stretchEnd = true) {
    auto* row = new QHBoxLayout;
    if (indent > 0) row->addSpacing(indent);
    for (QWidget* w : widgets) row->addWidget(w);
    if (stretchEnd) row->addStretch(1);
    return row;
}

// Indentation of a check box's or option button's text behind its indicator.
int IndicatorIndent(QWidget* w) {
    const QStyle* s = w->style();
    return s->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w) +
           s->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w);
}

void BuildAboutCard(SetupForm& f, QWidget* card) {
    auto* v = new QVBoxLayout(card);
    v->setContentsMargins(kCardMargin, kCardMargin, kCardMargin, kCardMargin);
    f.PAbout = MakeLabel(card, QStringLiteral("PAbout"));
    f.PAbout->setAutoFillBackground(true);
    QPalette white = f.PAbout->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, QColor(24, 40, 84));
    f.PAbout->setPalette(white);
    f.PAbout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    f.PAbout->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Created before the texts, so that the texts lie over the rising picture.
    f.PBack = MakeLabel(f.PAbout, QStringLiteral("PBack"));
    f.AboutIcon = MakeLabel(f.PAbout, QStringLiteral("AboutIcon"));
    for (int i = 0; i < 4; ++i) {
        f.LAbout[i] = MakeLabel(f.PAbout, Indexed("LAbout", i));
        f.LAbout[i]->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    }
    QFont title = f.LAbout[0]->font();
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() * 1.3);
    f.LAbout[0]->setFont(title);
    v->addWidget(f.PAbout, 1);

    auto* langs = new QHBoxLayout;
    langs->addStretch(1);
    MakeOptions(f, card, "RBlang", f.RBlang, {0, 1, 2});
    const char* names[3] = {"English", "Deutsch", "Français"};
    for (int i = 0; i < 3; ++i) {
        f.RBlang[i]->setText(QString::fromUtf8(names[i]));
        langs->addWidget(f.RBlang[i]);
        langs->addSpacing(18);
    }
    langs->addStretch(1);
    v->addLayout(langs);
}

void BuildGeneralCard(SetupForm& f, QWidget* card) {
    auto* v = new QVBoxLayout(card);
    v->setContentsMargins(kCardMargin, kCardMargin, kCardMargin, kCardMargin);
    f.Label2 = MakeLabel(card, QStringLiteral("Label2"));
    v->addWidget(f.Label2);
    MakeOptions(f, card, "RBAssociate", f.RBAssociate, {0, 1, 2});
    for (QRadioButton* b : f.RBAssociate) v->addLayout(Row({b}, 16));
    v->addSpacing(10);
    f.LSound = MakeLabel(card, QStringLiteral("LSound"));
    v->addWidget(f.LSound);
    MakeOptions(f, card, "RBSound", f.RBSound, {0, 1});
    auto* soundRow = Row({f.RBSound[0]}, 16, false);
    soundRow->addSpacing(18);
    soundRow->addWidget(f.RBSound[1]);
    soundRow->addStretch(1);
    v->addLayout(soundRow);
    v->addSpacing(10);

    auto* g = new QGridLayout;
    f.LBName = MakeLabel(card, QStringLiteral("LBName"));
    f.CSBName = MakeCombo(card, QStringLiteral("CSBName"), 18);
    f.BtFonts = MakeButton(card, QStringLiteral("BtFonts"));
    f.CBFonts = MakeCombo(card, QStringLiteral("CBFonts"), 18);
    g->addWidget(f.LBName, 0, 0, 1, 2);
    g->addWidget(f.CSBName, 1, 0, 1, 2);
    g->setRowMinimumHeight(2, 6);
    g->addWidget(f.BtFonts, 3, 0);
    g->addWidget(f.CBFonts, 3, 1);
    g->setColumnStretch(1, 1);
    g->setVerticalSpacing(8);
    v->addLayout(g);
    v->addStretch(1);
}

// The grid of the Aircraft and Background cards, beginning with their folder rows: the main
// folder (read only) with its button, then "2nd" with the second folder and its button.
QGridLayout* FolderCard(QWidget* card, const char* fieldName, QLineEdit* field[3], const char* buttonName,
                        QPushButton* button[3], const char* secondName, QLabel*& second) {
    auto* g = new QGridLayout(card);
    g->setContentsMargins(kCardMargin, kCardMargin, kCardMargin, kCardMargin);
    g->setVerticalSpacing(6);
    for (int i = 1; i <= 2; ++i) {
        field[i] = MakeField(card, Indexed(fieldName, i), i == 2);
        button[i] = MakeButton(card, Indexed(buttonName, i));
    }
    second = MakeLabel(card, QString::fromLatin1(secondName), QStringLiteral("2nd"));
    g->addWidget(field[1], 0, 0, 1, 2);
    g->addWidget(button[1], 0, 2);
    g->addWidget(second, 1, 0, Qt::AlignRight);
    g->addWidget(field[2], 1, 1);
    g->addWidget(button[2], 1, 2);
    return g;
}

// A scroll bar between the words for its two ends.
QHBoxLayout* BarRow(QLabel* left, QScrollBar* bar, QLabel* right) {
    auto* row = new QHBoxLayout;
    row->addWidget(left);
    row->addWidget(bar, 1);
    row->addWidget(right);
    return row;
}

QLabel* MakeCountLabel(QWidget* card, int index) {
    QLabel* l = MakeLabel(card, Indexed("LNrImages", index));
    l->setToolTip(QStringLiteral("Click to update Filecount"));
    l->setCursor(Qt::PointingHandCursor);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

void BuildAircraftCard(SetupForm& f, QWidget* card) {
    QGridLayout* g = FolderCard(card, "TActAC", f.TActAC, "BTpaircraft", f.BTpaircraft, "Label4", f.Label4);

    MakeOptions(f, card, "RBlivery", f.RBlivery, {1, 2});
    f.TACSpec = MakeField(card, QStringLiteral("TACSpec"), false);
    f.LNrImages[2] = MakeCountLabel(card, 2);
    g->addWidget(f.RBlivery[1], 2, 0);
    g->addWidget(f.TACSpec, 2, 1, 1, 2);
    g->addWidget(f.RBlivery[2], 3, 0);
    g->addWidget(f.LNrImages[2], 3, 1, 1, 2);

    f.CHScaleAc = Make<QCheckBox>(card, QStringLiteral("CHScaleAc"));
    f.ChTimer = Make<QCheckBox>(card, QStringLiteral("ChTimer"));
    f.ChTimer->setText(QStringLiteral("Timer"));
    g->setRowMinimumHeight(4, 6);
    g->addWidget(f.CHScaleAc, 5, 0);
    g->addWidget(f.ChTimer, 5, 1, 1, 2);

    f.Label1 = MakeLabel(card, QStringLiteral("Label1"));
    f.Label1->setToolTip(QStringLiteral("Click to reset to default speed"));
    f.Label1->setCursor(Qt::PointingHandCursor);
    f.HSreduc = MakeBar(card, QStringLiteral("HSreduc"), 50, 0, 5);
    f.Label5 = MakeLabel(card, QStringLiteral("Label5"));
    f.LActSpeed = MakeLabel(card, QStringLiteral("LActSpeed"));
    f.LActSpeed->setMinimumWidth(f.LActSpeed->fontMetrics().horizontalAdvance(QStringLiteral(" 50/ ")));
    QHBoxLayout* speed = BarRow(f.Label1, f.HSreduc, f.Label5);
    speed->addSpacing(8);
    speed->addWidget(f.LActSpeed);
    g->setRowMinimumHeight(6, 6);
    g->addLayout(speed, 7, 0, 1, 3);

    f.TSpeedReduce = MakeField(card, QStringLiteral("TSpeedReduce"));
    f.TSpeedReduce->setMaximumWidth(f.TSpeedReduce->fontMetrics().horizontalAdvance(QStringLiteral(" 10000.000")) + 16);
    f.LSpeedReduce = MakeLabel(card, QStringLiteral("LSpeedReduce"));
    g->addLayout(Row({f.TSpeedReduce, f.LSpeedReduce}), 8, 0, 1, 3);
    g->setColumnStretch(1, 1);
    g->setRowStretch(9, 1);
}

void BuildBackgroundCard(SetupForm& f, QWidget* card) {
    QGridLayout* g = FolderCard(card, "TActBG", f.TActBG, "BTimage", f.BTimage, "Label3", f.Label3);

    MakeOptions(f, card, "RBbackmode", f.RBbackmode, {0, 1, 3});
    f.TBgSpec = MakeField(card, QStringLiteral("TBgSpec"), false);
    f.LNrImages[1] = MakeCountLabel(card, 1);
    g->addWidget(f.RBbackmode[1], 2, 0);
    g->addWidget(f.TBgSpec, 2, 1, 1, 2);
    g->addWidget(f.RBbackmode[0], 3, 0);
    g->addWidget(f.RBbackmode[3], 4, 0);
    g->addWidget(f.LNrImages[1], 4, 1, 1, 2);
    f.CHStretch = Make<QCheckBox>(card, QStringLiteral("CHStretch"));
    g->addWidget(f.CHStretch, 5, 0, 1, 3);

    f.LCp0 = MakeLabel(card, QStringLiteral("LCp0"), QStringLiteral("Cockpit:"));
    f.CBCockpit = MakeCombo(card, QStringLiteral("CBCockpit"), 22);
    auto* cockpit = Row({f.LCp0}, 0, false);
    cockpit->addWidget(f.CBCockpit, 1);
    g->setRowMinimumHeight(6, 6);
    g->addLayout(cockpit, 7, 0, 1, 3);
    f.LCp1 = MakeLabel(card, QStringLiteral("LCp1"));
    f.HSCp = MakeBar(card, QStringLiteral("HSCp"), 21, 1, 2);
    f.LCp2 = MakeLabel(card, QStringLiteral("LCp2"));
    g->addLayout(BarRow(f.LCp1, f.HSCp, f.LCp2), 8, 0, 1, 3);
    g->setColumnStretch(1, 1);
    g->setRowStretch(9, 1);
}

void BuildWorldTimeCard(SetupForm& f, QWidget* card) {
    auto* g = new QGridLayout(card);
    g->setContentsMargins(kCardMargin, kCardMargin, kCardMargin, kCardMargin);
    g->setVerticalSpacing(4);
    for (int i = 0; i < 10; ++i) f.Lab[i] = MakeLabel(card, Indexed("Lab", i));
    f.CBName = MakeCombo(card, QStringLiteral("CBName"), 16);
    f.CBName->setEditable(true);
    f.CBName->setInsertPolicy(QComboBox::NoInsert);
    g->addWidget(f.Lab[0], 0, 0);
    g->addWidget(f.CBName, 0, 1, 1, 2);
    for (int i = 1; i <= 6; ++i) {
        f.TX[i] = MakeField(card, Indexed("TX", i));
        f.TX[i]->setFixedWidth(f.TX[i]->fontMetrics().horizontalAdvance(QStringLiteral("-000.000")) + 18);
        g->addWidget(f.Lab[i], i, 0);
        g->addWidget(f.TX[i], i, 1);
    }
    g->setRowMinimumHeight(7, 6);
    f.Lfreq1 = MakeLabel(card, QStringLiteral("Lfreq1"));
    f.HSFreq = MakeBar(card, QStringLiteral("HSFreq"), 11, 1, 2);
    f.LFreq2 = MakeLabel(card, QStringLiteral("LFreq2"));
    g->addWidget(f.Lab[7], 8, 0);
    g->addLayout(BarRow(f.Lfreq1, f.HSFreq, f.LFreq2), 8, 1, 1, 2);

    auto* maps = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        f.CHEMap[i] = Make<QCheckBox>(card, Indexed("CHEMap", i));
        auto* column = new QVBoxLayout;
        column->setSpacing(0);
        column->addWidget(f.CHEMap[i]);
        column->addLayout(Row({f.Lab[8 + i]}, IndicatorIndent(f.CHEMap[i])));
        maps->addLayout(column);
        maps->addSpacing(12);
    }
    maps->addStretch(1);
    g->setRowMinimumHeight(9, 6);
    g->addLayout(maps, 10, 0, 1, 3);
    g->setColumnStretch(2, 1);
    g->setRowStretch(11, 1);
}

void BuildPickerCard(SetupForm& f, QWidget* card) {
    auto* v = new QVBoxLayout(card);
    v->setContentsMargins(kCardMargin, kCardMargin, kCardMargin, kCardMargin);
    f.LFold = MakeLabel(card, QStringLiteral("LFold"));
    QFont bold = f.LFold->font();
    bold.setBold(true);
    f.LFold->setFont(bold);
    v->addWidget(f.LFold);
    f.Drive1 = Make<QComboBox>(card, QStringLiteral("Drive1"));
    f.Drive1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    f.Drive1->setMinimumContentsLength(20);
    v->addWidget(f.Drive1);
    f.Dir1 = Make<QTreeWidget>(card, QStringLiteral("Dir1"));
    f.Dir1->setHeaderHidden(true);
    f.Dir1->setColumnCount(1);
    f.Dir1->setMinimumSize(190, 150);
    f.File1 = Make<QListWidget>(card, QStringLiteral("File1"));
    f.File1->setMinimumSize(170, 150);
    auto* lists = new QHBoxLayout;
    lists->addWidget(f.Dir1, 3);
    lists->addWidget(f.File1, 2);
    v->addLayout(lists, 1);
    f.LFilt = MakeLabel(card, QStringLiteral("LFilt"), QStringLiteral("Filter (?* wildcards)"));
    f.TXfile = MakeField(card, QStringLiteral("TXfile"));
    f.TXfile->setToolTip(QStringLiteral("Check the effect of your filter on selected files! * for default"));
    f.LNrFiles = MakeLabel(card, QStringLiteral("LNrFiles"));
    f.LNrFiles->setMinimumWidth(f.LNrFiles->fontMetrics().horizontalAdvance(QStringLiteral(" 32767 Fichiers ")));
    auto* filter = Row({f.LFilt}, 0, false);
    filter->addWidget(f.TXfile, 1);
    filter->addWidget(f.LNrFiles);
    v->addLayout(filter);
    f.BtComm[0] = MakeButton(card, QStringLiteral("BtComm0"), QStringLiteral("OK"));
    f.BtComm[1] = MakeButton(card, QStringLiteral("BtComm1"), QStringLiteral("Cancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : f.BtComm) {
        b->setMinimumWidth(90);
        buttons->addWidget(b);
    }
    v->addLayout(buttons);
}

// ---- Drawing ----

// 3-D colours of the dialog's palette.
struct Bevel {
    QColor Highlight, Face, Shadow, DarkShadow, Text;
};

Bevel BevelOf(const QWidget* w) {
    const QPalette& p = w->palette();
    return {p.color(QPalette::Light), p.color(QPalette::Button), p.color(QPalette::Dark),
            p.color(QPalette::Shadow), p.color(QPalette::ButtonText)};
}

// A canvas in the widget's pixel units, made of as many screen pixels as the screen has, so
// that lines stay crisp on a scaled screen: every pixel unit covers whole screen pixels.
struct Canvas {
    QPixmap Pixmap;
    double Ratio = 1;
    int X(int x) const { return int(std::lround(x * Ratio)); }
};

Canvas MakeCanvas(const QWidget* w) {
    Canvas c;
    c.Ratio = std::max(1.0, w->devicePixelRatioF());
    c.Pixmap = QPixmap(c.X(w->width()), c.X(w->height()));
    c.Pixmap.setDevicePixelRatio(c.Ratio);
    return c;
}

// The pixels (x1..x2, y1..y2), both ends included, in pixel units.
void FillPixels(QPainter& p, const Canvas& c, int x1, int y1, int x2, int y2, const QColor& colour) {
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    const double r = c.Ratio;
    p.fillRect(QRectF(c.X(x1) / r, c.X(y1) / r, (c.X(x2 + 1) - c.X(x1)) / r, (c.X(y2 + 1) - c.X(y1)) / r),
               colour);
}

// A horizontal or vertical line from (x1, y1) towards (x2, y2), the end point left out as a
// line of the drawing surface does.
void Line(QPainter& p, const Canvas& c, int x1, int y1, int x2, int y2, const QColor& colour) {
    if (x1 == x2) {
        if (y1 == y2) return;
        FillPixels(p, c, x1, y1, x1, y2 > y1 ? y2 - 1 : y2 + 1, colour);
    } else {
        FillPixels(p, c, x1, y1, x2 > x1 ? x2 - 1 : x2 + 1, y1, colour);
    }
}

double DeviceRatio(const SetupForm& f) { return std::max(1.0, f.Window->devicePixelRatioF()); }

// Places PBack with its bottom on PAbout's bottom, centred.
void ResetAboutPicture(SetupForm& f) {
    f.PBackTop = f.PAbout->height() - f.PBack->height();
    f.PBack->move((f.PAbout->width() - f.PBack->width()) / 2, f.PBackTop);
}

void DrawAbout(SetupForm& f) {
    const double ratio = DeviceRatio(f);
    f.PAbout->setPixmap(AboutEmblemForShow(f.PAbout->size(), ratio));
    f.PBack->setPixmap(AboutPicturePixmap(ratio));
    f.PBack->resize(AboutPictureSize());
    f.AboutIcon->setPixmap(AboutIconPixmap(ratio));
    f.AboutIcon->resize(AboutIconSize());
    f.AboutIcon->move(8, 8);
    // The texts stand in the white band below the height the picture rises to.
    int y = kAboutRiseEnd + 8;
    for (QLabel* l : f.LAbout) {
        const int h = l->sizeHint().height();
        l->setGeometry(4, y, f.PAbout->width() - 8, h);
        y += h + (l == f.LAbout[0] ? 8 : 2);
    }
    ResetAboutPicture(f);
}

// The size PAbout needs for its texts in the language shown.
QSize AboutTextsSize(const SetupForm& f) {
    int w = 0, h = kAboutRiseEnd + 8;
    for (QLabel* l : f.LAbout) {
        w = std::max(w, l->sizeHint().width());
        h += l->sizeHint().height() + (l == f.LAbout[0] ? 8 : 2);
    }
    return {w + 24, h + 12};
}

// ---- Layout ----

QSize CardNeed(QWidget* card) {
    card->layout()->invalidate();
    return card->layout()->totalSizeHint().expandedTo(card->layout()->totalMinimumSize());
}

// The sizes every card needs, in whichever of the three languages needs most.
void MeasureCards(SetupForm& f, QSize& card, QSize& picker, int& tabWidth) {
    QFont bold = f.Window->font();
    bold.setBold(true);
    const QFontMetrics boldMetrics(bold);
    card = QSize(0, 0);
    tabWidth = 0;
    QSize about(0, 0);
    for (int language = 1; language <= 3; ++language) {
        SetCaptions(f, language);
        for (int i = 1; i <= 2; ++i)
            f.LNrImages[i]->setText(QStringLiteral(" 32767") + FilesWord(language));
        f.LActSpeed->setText(QStringLiteral(" 50/"));
        f.LFold->setText(PickerTitle(1, 2, language));
        about = about.expandedTo(AboutTextsSize(f));
        for (int i = 0; i < 5; ++i) {
            card = card.expandedTo(CardNeed(f.PCard[i]));
            tabWidth = std::max(tabWidth, boldMetrics.horizontalAdvance(f.TabCaptions[i]) + 22);
        }
        f.LFold->setText(PickerTitle(2, 2, language));
        picker = picker.expandedTo(CardNeed(f.PCard[5]));
    }
    about = about.expandedTo(QSize(AboutPictureSize().width() + 2 * AboutIconSize().width() + 40,
                                   kAboutRiseEnd + AboutPictureSize().height() + 40));
    f.PAbout->setMinimumSize(about);
    card = card.expandedTo(CardNeed(f.PCard[0]));
    tabWidth = std::max(tabWidth, 64);
}

void Arrange(SetupForm& f) {
    QSize card, picker;
    int tabWidth = 0;
    MeasureCards(f, card, picker, tabWidth);
    QFont bold = f.Window->font();
    bold.setBold(true);
    const int tabHeight = 5 + QFontMetrics(bold).height() + 5 + 3;
    const int width = std::max({card.width(), 5 * (tabWidth - 1) + 1, picker.width() + 2 * kPickerLeft});
    const int height = std::max(card.height(), picker.height() + 2 * kPickerTop);
    const int buttonHeight = std::max(f.BTCancel->sizeHint().height(), 24) + 6;

    // The card overlaps the bottom 3 pixels of the tabs; neighbouring tabs share a column.
    const int cardTop = tabHeight - 3;
    for (int i = 0; i < 5; ++i) f.PTab[i]->setGeometry(i * (tabWidth - 1), 0, tabWidth, tabHeight);
    for (int i = 0; i < 5; ++i) f.PCard[i]->setGeometry(0, cardTop, width, height);
    f.PCard[5]->setGeometry(kPickerLeft, cardTop + kPickerTop, width - 2 * kPickerLeft, height - 2 * kPickerTop);
    for (int i = 0; i < 6; ++i) {
        f.CardFrame[i]->setGeometry(0, 0, f.PCard[i]->width(), f.PCard[i]->height());
        f.CardFrame[i]->lower();
        f.PCard[i]->layout()->setGeometry(QRect(QPoint(0, 0), f.PCard[i]->size()));
        DrawCard(f, i);
    }
    const int top = cardTop + height;
    f.BTCancel->setGeometry(0, top, width / 2, buttonHeight);
    f.BTcontinue->setGeometry(width / 2, top, width - width / 2, buttonHeight);
    f.Window->setFixedSize(width, top + buttonHeight);
}

void CentreOn(QWidget* window, QWidget* owner) {
    QRect area;
    if (owner) {
        QWidget* top = owner->window();
        area = QRect(top->mapToGlobal(QPoint(0, 0)), top->size());
    }
    if (area.isEmpty()) {
        const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
        if (screen) area = screen->geometry();
    }
    if (!area.isEmpty()) window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
}

// ---- Loading the options ----

void FillControls(SetupForm& f) {
    f.CBFonts->clear();
    f.CBFonts->addItem(Settings.TitleFont);
    f.CBFonts->setCurrentIndex(0);
    f.CBFonts->setEnabled(false);
    f.FontsLoaded = false;

    f.AcFilter[1] = Settings.AircraftFilter;
    f.AcFilter[2] = Settings.SecondAcFilter;
    f.BgFilter[1] = Settings.BackImageFilter;
    f.BgFilter[2] = Settings.SecondBgFilter;
    QString base, extension;
    SplitPath(Settings.Aircraft, f.AcPath[1], base, extension);
    f.AcFile[1] = base + extension;
    f.AcPath[2] = Settings.SecondAcPath;
    SplitPath(Settings.BackImage, f.BgPath[1], base, extension);
    f.BgFile[1] = base + extension;
    f.BgPath[2] = Settings.SecondBgPath;

    BuildCockpitList(f.BgPath[1], f.BgPath[2]);
    UpdateCockpits(f);
    f.BgFileCount = MediaLists.BackgroundCount;
    f.AcFileCount = MediaLists.AircraftCount;

    if (Settings.BackMode >= 0 && Settings.BackMode <= 3 && f.RBbackmode[Settings.BackMode])
        f.RBbackmode[Settings.BackMode]->setChecked(true);
    if (Settings.Livery == 1 || Settings.Livery == 2) f.RBlivery[Settings.Livery]->setChecked(true);
    f.HSreduc->setValue(std::clamp<int>(Settings.Speed, 0, 50));
    UpdateSpeedReadout(f);
    f.TSpeedReduce->setText(BlankSignedText(Settings.SpeedReduce, true));
    SetCheckValue(f.ChTimer, Settings.UseTimer);
    SetCheckValue(f.CHStretch, Settings.StretchToFit ? 1 : 0);
    SetCheckValue(f.CHEMap[0], Settings.ShowEMap ? 1 : 0);
    SetCheckValue(f.CHEMap[1], Settings.EMapDayNight ? 1 : 0);
    SetCheckValue(f.CHScaleAc, Settings.ScaleAircraft ? 1 : 0);
    UpdateMaps(f);
    if (Settings.Associate >= 0 && Settings.Associate <= 2) f.RBAssociate[Settings.Associate]->setChecked(true);
    f.RBSound[Settings.PlaySound ? 0 : 1]->setChecked(true);

    f.CBName->clear();
    for (int i = 0; i <= LocationCount + 2 && i < kLocationSlots; ++i) f.CBName->addItem(LocationTable[i].Name);
    f.CBName->setCurrentIndex(0);
    ShowLocation(f, 0);
    f.HSFreq->setValue(Settings.WTFrequency);
    f.HSCp->setValue(Settings.CPFrequency);

    ClickLanguage(f, std::clamp<int>(Settings.Language, 1, 3) - 1);
}

void ConnectControls(SetupForm& f) {
    QObject::connect(f.BTcontinue, &QPushButton::clicked, f.Window, [&f] { ClickContinue(f); });
    QObject::connect(f.BTCancel, &QPushButton::clicked, f.Window, [&f] { ClickCancel(f); });
    for (int i = 0; i < 3; ++i)
        QObject::connect(f.RBlang[i], &QRadioButton::clicked, f.Window, [&f, i] { ClickLanguage(f, i); });
    QObject::connect(f.Timer1, &QTimer::timeout, f.Window, [&f] { AboutTimerTick(f); });
    for (int i = 1; i <= 2; ++i) {
        QObject::connect(f.BTimage[i], &QPushButton::clicked, f.Window, [&f, i] { ClickDefine(f, 1, int16_t(i)); });
        QObject::connect(f.BTpaircraft[i], &QPushButton::clicked, f.Window,
                         [&f, i] { ClickDefine(f, 2, int16_t(i)); });
    }
    QObject::connect(f.BtComm[0], &QPushButton::clicked, f.Window, [&f] { AcceptPicker(f); });
    QObject::connect(f.BtComm[1], &QPushButton::clicked, f.Window, [&f] { CancelPicker(f); });
    QObject::connect(f.File1, &QListWidget::itemDoubleClicked, f.Window, [&f] { AcceptPicker(f); });
    QObject::connect(f.TXfile, &QLineEdit::editingFinished, f.Window, [&f] { ApplyPickerFilter(f); });
    QObject::connect(f.Drive1, &QComboBox::activated, f.Window, [&f](int i) { ChangeDrive(f, i); });
    QObject::connect(f.Dir1, &QTreeWidget::currentItemChanged, f.Window, [&f](QTreeWidgetItem* item) {
        if (item) ChangeFolder(f, item->data(0, Qt::UserRole).toString());
    });
    QObject::connect(f.HSreduc, &QScrollBar::valueChanged, f.Window, [&f] { UpdateSpeedReadout(f); });
    QObject::connect(f.TSpeedReduce, &QLineEdit::editingFinished, f.Window, [&f] { LimitSpeedReduce(f); });
    QObject::connect(f.BtFonts, &QPushButton::clicked, f.Window, [&f] { LoadFontList(f); });
    QObject::connect(f.CBFonts, &QComboBox::activated, f.Window, [&f](int i) { ChooseFont(f, i); });
    QObject::connect(f.CBName, &QComboBox::activated, f.Window, [&f](int i) { ShowLocation(f, i); });
    // A greyed box, once clicked, takes only the two ordinary states.
    for (QCheckBox* box : {f.ChTimer, f.CHEMap[0], f.CHEMap[1]})
        QObject::connect(box, &QCheckBox::clicked, f.Window, [box] { box->setTristate(false); });
}

// The dialog's own look: the face colour behind everything, and a font the user's desktop
// uses for its dialogs.
void StyleWindow(SetupForm& f) {
    f.Window->setAutoFillBackground(true);
    QPalette p = f.Window->palette();
    p.setColor(QPalette::Window, p.color(QPalette::Button));
    f.Window->setPalette(p);
}

// Puts the running show's cockpit list back: the dialog has rebuilt it from its own folders.
void RestoreShowState(SetupForm& f, bool cancelled) {
    MediaLists.CockpitList = f.SavedCockpitList;
    MediaLists.CockpitCount = f.SavedCockpitCount;
    if (cancelled) Settings.Cockpit = f.SavedCockpit;
}

void Unload(SetupForm& f, bool cancelled) {
    if (f.Closed) return;
    f.Timer1->stop();
    RestoreShowState(f, cancelled);
    f.Closed = true;
    f.Window->done(cancelled ? QDialog::Rejected : QDialog::Accepted);
}

}  // namespace

int16_t CheckValue(const QCheckBox* box) {
    switch (box->checkState()) {
        case Qt::Checked: return 1;
        case Qt::PartiallyChecked: return 2;
        default: return 0;
    }
}

void SetCheckValue(QCheckBox* box, int value) {
    if (value == 1 || value == 0) {
        box->setTristate(false);
        box->setCheckState(value == 1 ? Qt::Checked : Qt::Unchecked);
    } else {
        box->setTristate(true);
        box->setCheckState(Qt::PartiallyChecked);
    }
}

void BeginBusy(SetupForm& f) {
    if (f.Busy++ > 0) return;
    qApp->installEventFilter(f.Input);
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void EndBusy(SetupForm& f) {
    if (f.Busy <= 0 || --f.Busy > 0) return;
    QApplication::restoreOverrideCursor();
    qApp->removeEventFilter(f.Input);
}

void DrawTab(SetupForm& f, int index) {
    QLabel* tab = f.PTab[index];
    Canvas c = MakeCanvas(tab);
    const Bevel b = BevelOf(f.Window);
    const int w = tab->width() - 1, h = tab->height() - 1;
    QPainter p(&c.Pixmap);
    FillPixels(p, c, 0, 0, w, h, b.Highlight);
    Line(p, c, 0, index == 0 ? h : h - 2, 0, 0, b.DarkShadow);
    Line(p, c, 0, 0, w, 0, b.DarkShadow);
    Line(p, c, w, 0, w, index == 4 ? h + 1 : h - 1, b.DarkShadow);
    Line(p, c, w - 1, 1, w - 1, index == 4 ? h + 1 : h, b.Shadow);
    Line(p, c, w - 2, 2, w - 2, h + 1, b.Shadow);
    FillPixels(p, c, 3, 3, w - 3, h, b.Face);
    const bool bold = index == f.CurrentTab;
    QFont font = f.Window->font();
    font.setBold(bold);
    p.setFont(font);
    p.setPen(b.Text);
    p.drawText(QPointF(9, 5 + QFontMetricsF(font).ascent()), f.TabCaptions[index]);
    p.end();
    tab->setPixmap(c.Pixmap);
    tab->setProperty("caption", f.TabCaptions[index]);
    tab->setProperty("bold", bold);
}

void DrawCard(SetupForm& f, int index) {
    QLabel* frame = f.CardFrame[index];
    Canvas c = MakeCanvas(frame);
    const Bevel b = BevelOf(f.Window);
    const int w = frame->width() - 1, h = frame->height() - 1;
    QPainter p(&c.Pixmap);
    FillPixels(p, c, 0, 0, w, h, b.Face);
    Line(p, c, 0, h, 0, 0, b.DarkShadow);
    Line(p, c, 0, 0, w, 0, b.DarkShadow);
    Line(p, c, 1, h, 1, 1, b.Highlight);
    Line(p, c, 1, 1, w, 1, b.Highlight);
    Line(p, c, 2, h, 2, 2, b.Highlight);
    Line(p, c, 2, 2, w, 2, b.Highlight);
    Line(p, c, 1, h - 1, w - 1, h - 1, b.Shadow);
    Line(p, c, w - 1, h - 1, w - 1, 0, b.Shadow);
    Line(p, c, 2, h - 2, w - 2, h - 2, b.Shadow);
    Line(p, c, w - 2, h - 2, w - 2, 1, b.Shadow);
    Line(p, c, 0, h, w, h, b.DarkShadow);
    Line(p, c, w, h, w, -1, b.DarkShadow);
    p.end();
    frame->setPixmap(c.Pixmap);
}

void ClickTab(SetupForm& f, int index) {
    if (f.PickerOpen || index < 0 || index > 4) return;
    f.PCard[index]->raise();
    f.PTab[index]->raise();
    const int previous = f.CurrentTab;
    f.CurrentTab = int16_t(index);
    DrawTab(f, index);
    DrawTab(f, previous);
    if (previous == 0) {
        f.Timer1->stop();
        ResetAboutPicture(f);
    }
    if (index == 0) f.Timer1->start();
}

void AboutTimerTick(SetupForm& f) {
    if (f.PBackTop + f.PBack->height() > kAboutRiseEnd) {
        f.PBackTop -= kAboutStep;
        f.PBack->move(f.PBack->x(), f.PBackTop);
    }
}

void ClickContinue(SetupForm& f) {
    if (f.PickerOpen || f.Closed) return;
    ShowRestartPending = false;
    ApplySetupDialog(f);
    Unload(f, false);
}

void ClickCancel(SetupForm& f) {
    if (f.PickerOpen || f.Closed) return;
    ShowRestartPending = false;
    Unload(f, true);
}

SetupForm* LoadSetupForm(QWidget* owner, bool topmost) {
    FreeSetupForm();
    auto* form = new SetupForm;
    SetupForm& f = *form;
    frmSetup = form;
    f.Window = new QDialog(owner ? owner->window() : nullptr);
    f.Window->setObjectName(QStringLiteral("frmSetup"));
    f.Window->setWindowTitle(QStringLiteral("Vesper Orvane - Setup"));
    // No frame, no caption buttons, no entry on the task bar.
    Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint;
    if (topmost) flags |= Qt::WindowStaysOnTopHint;
    f.Window->setWindowFlags(flags);
    f.Window->setModal(true);
    StyleWindow(f);
    f.Input = new SetupInputFilter(f);
    f.Window->installEventFilter(f.Input);

    for (int i = 0; i < 6; ++i) {
        f.PCard[i] = Make<QWidget>(f.Window, Indexed("PCard", i));
        f.CardFrame[i] = MakeLabel(f.PCard[i], Indexed("CardFrame", i));
    }
    BuildAboutCard(f, f.PCard[0]);
    BuildGeneralCard(f, f.PCard[1]);
    BuildAircraftCard(f, f.PCard[2]);
    BuildBackgroundCard(f, f.PCard[3]);
    BuildWorldTimeCard(f, f.PCard[4]);
    BuildPickerCard(f, f.PCard[5]);
    for (int i = 0; i < 5; ++i) {
        f.PTab[i] = MakeLabel(f.Window, Indexed("PTab", i));
        f.PTab[i]->installEventFilter(f.Input);
    }
    for (QLabel* l : {f.LNrImages[1], f.LNrImages[2], f.Label1}) l->installEventFilter(f.Input);
    f.BTCancel = MakeButton(f.Window, QStringLiteral("BTCancel"), QStringLiteral("Cancel"));
    f.BTcontinue = MakeButton(f.Window, QStringLiteral("BTcontinue"));
    f.Timer1 = new QTimer(f.Window);
    f.Timer1->setObjectName(QStringLiteral("Timer1"));
    f.Timer1->setInterval(kAboutTimerMs);
    f.SavedCockpitList = MediaLists.CockpitList;
    f.SavedCockpitCount = MediaLists.CockpitCount;
    f.SavedCockpit = Settings.Cockpit;

    f.CurrentTab = 0;
    f.PickerOpen = false;
    Arrange(f);
    ClickTab(f, 0);
    f.PCard[5]->hide();
    DrawAbout(f);
    f.Timer1->start();
    ConnectControls(f);
    FillControls(f);
    CentreOn(f.Window, owner);
    return form;
}

void FreeSetupForm() {
    if (!frmSetup) return;
    SetupForm* f = frmSetup;
    frmSetup = nullptr;
    while (f->Busy > 0) EndBusy(*f);
    f->Timer1->stop();
    delete f->Window;
    delete f;
}

void RunSetupDialog(QWidget* owner, bool topmost, bool holdInput) {
    SetupForm* f = LoadSetupForm(owner, topmost);
    if (holdInput) {
        // Over a locked saver the dialog takes the keyboard and the pointer in its place,
        // and takes them back after a list's popup has had them.
        auto* hold = new QTimer(f->Window);
        hold->setInterval(250);
        QDialog* window = f->Window;
        const auto grab = [window] {
            if (QApplication::activePopupWidget() || !window->isVisible() || !window->windowHandle()) return;
            window->windowHandle()->setKeyboardGrabEnabled(true);
            window->windowHandle()->setMouseGrabEnabled(true);
        };
        QObject::connect(hold, &QTimer::timeout, window, grab);
        hold->start();
        QTimer::singleShot(0, window, grab);
    }
    f->Window->exec();
    FreeSetupForm();
}

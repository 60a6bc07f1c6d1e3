// SPDX-License-Identifier: MIT
// frmSetup's frame: the five cards and the picker (each built by a module of its own) laid
// out under the drawn tabs, the drawn card frames, switching between cards with a click or
// the keyboard, the rising About picture, loading the options into the controls, Enter and
// Escape, and closing with Continue or Cancel.
#include "setup/frame.h"

#include "core/numbers.h"
#include "core/paths.h"
#include "platform/store.h"
#include "media/catalogue.h"
#include "settings/run_mode.h"
#include "settings/settings.h"
#include "setup/apply.h"
#include "setup/card_kit.h"
#include "setup/cards.h"
#include "setup/controls.h"
#include "setup/dialog_tools.h"
#include "setup/drawing.h"
#include "setup/language.h"
#include "setup/picker.h"
#include "setup/setup_dialog.h"
#include "setup/setup_form.h"
#include "worldtime/locations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QWindow>

#include <algorithm>

SetupForm* frmSetup = nullptr;

namespace {

constexpr int kAboutStep = 5;       // pixels per Timer1 tick
constexpr int kAboutTimerMs = 5;

// Clicks on the drawn tabs and on the clickable labels, Enter and Escape, the window's close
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

bool IsEnter(QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool LeftClickInside(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonRelease) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    auto* m = static_cast<QMouseEvent*>(event);
    return w && m->button() == Qt::LeftButton && w->rect().contains(m->position().toPoint());
}

// The exclusive group of an option button, when it has one.
QButtonGroup* GroupOf(QObject* w) {
    auto* b = qobject_cast<QAbstractButton*>(w);
    return b ? b->group() : nullptr;
}

// The next control Tab (or Shift+Tab) reaches from `from` that is not in `group`.
QWidget* NextStopOutside(QWidget* from, QButtonGroup* group, bool forward) {
    for (QWidget* w = forward ? from->nextInFocusChain() : from->previousInFocusChain(); w != from;
         w = forward ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (w->window() != from->window() || w->focusProxy() || !(w->focusPolicy() & Qt::TabFocus) ||
            !w->isEnabled() || !w->isVisible() || GroupOf(w) == group)
            continue;
        return w;
    }
    return nullptr;
}

// Tab treats a group of option buttons as one stop, the button chosen (the arrow keys move
// within it): Tab into the group lands on it, Tab on it leaves the group.
bool SteerGroupFocus(SetupForm& f, QObject* watched, QEvent* event) {
    if (event->type() != QEvent::FocusIn) return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason) return false;
    QButtonGroup* group = GroupOf(watched);
    QAbstractButton* chosen = group ? group->checkedButton() : nullptr;
    if (!chosen) return false;
    auto* at = static_cast<QWidget*>(watched);
    QWidget* target = nullptr;
    if (f.FocusGroup == group) target = NextStopOutside(at, group, reason == Qt::TabFocusReason);
    else if (at != chosen) target = chosen;
    if (!target || target == at) return false;
    target->setFocus(reason);
    return false;
}

bool SetupInputFilter::eventFilter(QObject* watched, QEvent* event) {
    SetupForm& f = Form;
    if (SteerGroupFocus(f, watched, event)) return true;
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
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape) {
            if (f.PickerOpen) CancelPicker(f);
            else ClickCancel(f);
            return true;
        }
        // Enter reaches the dialog when the control in focus gives it no meaning of its own
        // (a button presses itself): it accepts the picker, else the dialog.
        if (IsEnter(event)) {
            if (f.PickerOpen) AcceptPicker(f);
            else ClickContinue(f);
            return true;
        }
        return false;
    }
    // Enter in the filter field applies the filter and goes no further.
    if (watched == f.TXfile && IsEnter(event)) {
        ApplyPickerFilter(f);
        return true;
    }
    // Enter in the picker's path field goes to the folder typed (and takes it when shown).
    if (watched == f.TXpath && IsEnter(event)) {
        EnterTypedFolder(f);
        return true;
    }
    // Enter in the location box takes the place typed; Enter again on the same place is OK.
    if (watched == f.CBName->lineEdit() && IsEnter(event)) {
        if (!AcceptTypedPlace(f)) ClickContinue(f);
        return true;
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
    about = about.expandedTo(AboutPicturesSize());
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
    const int width = std::max({card.width(), 5 * (tabWidth - 1) + 1, picker.width()});
    const int height = std::max(card.height(), picker.height());
    const int buttonHeight = std::max(f.BTCancel->sizeHint().height(), 24) + 6;

    // The card overlaps the bottom 3 pixels of the tabs; neighbouring tabs share a column.
    const int cardTop = tabHeight - 3;
    for (int i = 0; i < 5; ++i) f.PTab[i]->setGeometry(i * (tabWidth - 1), 0, tabWidth, tabHeight);
    // The picker lies exactly over the cards, so that nothing of the card under it shows.
    for (int i = 0; i < 6; ++i) f.PCard[i]->setGeometry(0, cardTop, width, height);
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
    SetCheckValue(f.CHSubfolders, Settings.IncludeSubfolders ? 1 : 0);
    SetCheckValue(f.CHSmooth, Settings.SmoothPictures ? 1 : 0);
    f.CBProportions->setCurrentIndex(std::clamp<int>(Settings.KeepProportions, 0, 2));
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
    QObject::connect(f.HSreduc, &QScrollBar::valueChanged, f.Window, [&f] { UpdateSpeedReadout(f); });
    QObject::connect(f.TSpeedReduce, &QLineEdit::editingFinished, f.Window, [&f] { LimitSpeedReduce(f); });
    QObject::connect(f.BtFonts, &QPushButton::clicked, f.Window, [&f] { LoadFontList(f); });
    QObject::connect(f.CBFonts, &QComboBox::activated, f.Window, [&f](int i) { ChooseFont(f, i); });
    QObject::connect(f.CBName, &QComboBox::activated, f.Window, [&f](int i) { ShowLocation(f, i); });
    for (int i = 1; i <= 6; ++i)
        QObject::connect(f.TX[i], &QLineEdit::textChanged, f.Window, [&f, i] { MarkLocationField(f, i); });
    // A greyed box, once clicked, takes only the two ordinary states.
    for (QCheckBox* box : {f.ChTimer, f.CHEMap[0], f.CHEMap[1]})
        QObject::connect(box, &QCheckBox::clicked, f.Window, [box] { box->setTristate(false); });
}

// The first control of a card that Tab would reach; of a group of option buttons the one
// chosen. A field that only shows a folder is passed over: the button beside it acts on it.
QWidget* FirstControl(QWidget* card) {
    for (QWidget* w = card->nextInFocusChain(); w != card; w = w->nextInFocusChain()) {
        if (!card->isAncestorOf(w) || !(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() ||
            !w->isVisibleTo(card))
            continue;
        if (auto* e = qobject_cast<QLineEdit*>(w); e && e->isReadOnly()) continue;
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->group() && b->group()->checkedButton())
            return b->group()->checkedButton();
        return w;
    }
    return nullptr;
}

// Ctrl+Tab and Ctrl+PgDn bring the next card to the front, Ctrl+Shift+Tab and Ctrl+PgUp
// the one before; the row of cards is a ring.
void AddCardKeys(SetupForm& f) {
    const std::pair<QKeySequence, int> keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
        {QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1},
        {QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1},
    };
    for (const auto& key : keys) {
        auto* s = new QShortcut(key.first, f.Window);
        const int step = key.second;
        QObject::connect(s, &QShortcut::activated, f.Window, [&f, step] {
            // As a click on a tab, no key changes the card while the picker is open.
            if (f.PickerOpen || f.Busy > 0) return;
            ClickTab(f, (f.CurrentTab + step + 5) % 5);
        });
    }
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

void ClickTab(SetupForm& f, int index) {
    if (f.PickerOpen || index < 0 || index > 4) return;
    // Only the card in front is shown, so that the focus never walks into a card behind it.
    f.PCard[index]->show();
    f.PCard[index]->raise();
    f.PTab[index]->raise();
    for (int i = 0; i < 5; ++i)
        if (i != index) f.PCard[i]->hide();
    if (QWidget* first = FirstControl(f.PCard[index])) first->setFocus(Qt::TabFocusReason);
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
    // A place the show cannot use is not taken: its field is shown, marked, with the focus.
    if (QLineEdit* invalid = FirstInvalidLocationField(f)) {
        ClickTab(f, 4);
        invalid->setFocus(Qt::OtherFocusReason);
        invalid->selectAll();
        return;
    }
    // A typed second folder that does not exist is said, not stored.
    QString missing;
    if (QLineEdit* field = TakeTypedFolders(f, missing)) {
        ClickTab(f, field == f.TActBG[2] ? 3 : 2);
        field->setFocus(Qt::OtherFocusReason);
        ShowSetupMessage(f, NoSuchFolderText(Settings.Language, missing));
        return;
    }
    // A save that fails leaves the options in force as they were, and the dialog open with
    // the user's changes, to be tried again or cancelled.
    const SettingsRecord before = Settings;
    const LocationRecord reference = LocationTable[0];
    const bool restart = ShowRestartPending;
    ShowRestartPending = false;
    QString reason;
    if (!ApplySetupDialog(f, &reason)) {
        Settings = before;
        LocationTable[0] = reference;
        ShowRestartPending = restart;
        ShowSetupMessage(f, SaveFailedText(Settings.Language, SettingsStoreFile(kSettingsApplication), reason));
        return;
    }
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
    f.TXfile->installEventFilter(f.Input);
    f.TXpath->installEventFilter(f.Input);
    f.CBName->lineEdit()->installEventFilter(f.Input);
    f.BTCancel = MakeButton(f.Window, QStringLiteral("BTCancel"), QStringLiteral("Cancel"));
    f.BTcontinue = MakeButton(f.Window, QStringLiteral("BTcontinue"));
    f.BTcontinue->setDefault(true);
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
    AddCardKeys(f);
    // The group the focus was in before it moves, for Tab over the option groups.
    for (QRadioButton* b : f.Window->findChildren<QRadioButton*>())
        if (b->group()) b->installEventFilter(f.Input);
    QObject::connect(qApp, &QApplication::focusChanged, f.Window,
                     [&f](QWidget*, QWidget* now) { f.FocusGroup = GroupOf(now); });
    FillControls(f);
    CentreOn(f.Window, owner);
    // What the store holds is unknown: said as soon as the dialog is up.
    if (!Settings.StoreProblem.isEmpty()) {
        const QString text = ReadFailedText(Settings.Language, SettingsStoreFile(kSettingsApplication), Settings.StoreProblem);
        QTimer::singleShot(0, f.Window, [&f, text] { ShowSetupMessage(f, text); });
    }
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
            // A message over the dialog holds them while it is up.
            QWidget* modal = QApplication::activeModalWidget();
            QWindow* holder = modal && modal->windowHandle() ? modal->windowHandle() : window->windowHandle();
            holder->setKeyboardGrabEnabled(true);
            holder->setMouseGrabEnabled(true);
        };
        QObject::connect(hold, &QTimer::timeout, window, grab);
        hold->start();
        QTimer::singleShot(0, window, grab);
    }
    f->Window->exec();
    FreeSetupForm();
}

// SPDX-License-Identifier: MIT
// The two windows that ask for the screen-saver password: the dialog that changes it and the
// prompt over a running show.
#include "platform/password_windows.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include "platform/application.h"
#include "platform/events.h"
#include "platform/saver_password.h"

#include <algorithm>
#include <cmath>

namespace {

// The show window the prompt opens over (none for a preview, which takes no input).
QPointer<QWidget> PromptOwner;
bool PromptOpen = false;
QEventLoop* PromptLoop = nullptr;

QByteArray TakeText(QLineEdit* edit) {
    QByteArray bytes = edit->text().toUtf8();
    edit->clear();
    return bytes;
}

constexpr int kPromptIdleMs = 30000;

}  // namespace

void SetPasswordPromptOwner(QWidget* showWindow) { PromptOwner = showWindow; }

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
    if (!PromptOwner) return false;

    // The prompt is a panel on the show window itself: it stays above the show on every
    // desktop, and the saver's grab keeps sending the keys to it.
    auto* panel = new QFrame(PromptOwner.data());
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
    panel->move((PromptOwner->width() - panel->width()) / 2, (PromptOwner->height() - panel->height()) / 2);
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
    if (PromptOwner) PromptOwner->setFocus(Qt::OtherFocusReason);
    return right;
}

bool PasswordPromptOpen() { return PromptOpen; }

void ClosePasswordPrompt() {
    if (PromptLoop) PromptLoop->quit();
}

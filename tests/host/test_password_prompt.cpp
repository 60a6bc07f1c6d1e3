// SPDX-License-Identifier: MIT
// The password prompt over the show: a wrong password keeps the show, the right one ends it.
#include "host/desktop.h"
#include "host/show.h"
#include "host/startup.h"
#include "platform/events.h"
#include "platform/host_window.h"
#include "platform/password_windows.h"
#include "platform/saver_password.h"
#include "settings/settings.h"
#include "setup/frame.h"
#include "setup/setup_dialog.h"
#include "setup/setup_form.h"

#include "common/fixtures.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Types into the prompt once it is up and takes typing (after a wrong password it waits
// for its delay), as a person would; `waitedMs` gets how long the field stayed closed.
void TypeIntoPrompt(const QString& text, double* waitedMs = nullptr) {
    const double start = MonotonicMs();
    auto* poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, [poll, text, start, waitedMs] {
        for (QWidget* w : QApplication::allWidgets()) {
            auto* edit = qobject_cast<QLineEdit*>(w);
            if (!edit || !edit->isVisible() || edit->echoMode() != QLineEdit::Password) continue;
            if (!edit->isEnabled()) {
                if (MonotonicMs() - start > 40000) ADD_FAILURE() << "the prompt never took typing";
                else return;
            }
            if (waitedMs) *waitedMs = MonotonicMs() - start;
            QTest::keyClicks(edit, text);
            QTest::keyClick(edit, Qt::Key_Return);
            poll->deleteLater();
            poll->stop();
            return;
        }
        ADD_FAILURE() << "no password prompt on the show window";
        poll->deleteLater();
        poll->stop();
    });
    poll->start();
}

// The texts of the prompt's labels.
QString PromptTexts() {
    QString all;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* label = qobject_cast<QLabel*>(w); label && label->isVisible()) all += label->text() + '\n';
    return all;
}

// A running full-screen show of a saver locked by `password`, with no wrong password before.
bool ShowLockedBy(const QByteArray& password) {
    UseFreshSettingsFolder();
    if (!ApplyPasswordChange("", password, password, true).isEmpty()) return false;
    ForgetWrongPasswords();
    RunMode = kRunSaver;
    ShowWindow = frmMain;
    UsePassword = true;
    QuitRequested = false;
    LoadShowWindow();
    ShowShowWindow(true);
    CurrentShowPhase = ShowPhase::Cycling;
    return true;
}

TEST(PasswordPrompt, AWrongPasswordKeepsTheShowTheRightOneEndsIt) {
    ASSERT_TRUE(ShowLockedBy("heron"));

    MouseMoveCountdown = 0;
    TypeIntoPrompt(QStringLiteral("egret"));
    EndShow();
    EXPECT_FALSE(QuitRequested);
    EXPECT_EQ(CurrentShowPhase, ShowPhase::Cycling);
    EXPECT_EQ(MouseMoveCountdown, 2);  // two more moves before it asks again
    EXPECT_FALSE(PasswordPromptOpen());

    TypeIntoPrompt(QStringLiteral("heron"));
    EndShow();
    EXPECT_TRUE(QuitRequested);
    EXPECT_EQ(CurrentShowPhase, ShowPhase::Ended);

    QuitRequested = false;
    CurrentShowPhase = ShowPhase::Idle;
    UsePassword = false;
}

// Fills the password dialog once it is up: the password fields in order, the question,
// then OK; returns what the dialog showed.
struct DialogSeen {
    int passwordFields = 0;
    bool stillOpenAfterOk = false;
};

// The timer keeps a reference to seen, so seen must outlive the dialog; call this just before
// ChangeSaverPassword, whose modal loop fires the timer.
void FillPasswordDialog(const QStringList& texts, bool ask, DialogSeen& seen) {
    QTimer::singleShot(50, [texts, ask, &seen] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog) {
            ADD_FAILURE() << "no password dialog";
            return;
        }
        QList<QLineEdit*> fields = dialog->findChildren<QLineEdit*>();
        // The same seen serves several dialogs in a row, so the count starts again each time.
        seen.passwordFields = 0;
        for (QLineEdit* f : fields) {
            EXPECT_EQ(f->echoMode(), QLineEdit::Password);
            // Fields beyond the given texts stay as they are but are still counted.
            if (seen.passwordFields < texts.size()) f->setText(texts[seen.passwordFields]);
            ++seen.passwordFields;
        }
        dialog->findChild<QCheckBox*>()->setChecked(ask);
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            if (b->text().remove('&') == QStringLiteral("OK")) b->click();
        seen.stillOpenAfterOk = dialog->isVisible();
        // A refused dialog would keep ChangeSaverPassword waiting, so it is cancelled once this
        // callback has returned.
        if (seen.stillOpenAfterOk) QTimer::singleShot(0, dialog, [dialog] { static_cast<QDialog*>(dialog)->reject(); });
    });
}

TEST(PasswordDialog, AsksForTheCurrentPasswordOnceOneIsSet) {
    UseFreshSettingsFolder();
    DialogSeen seen;
    FillPasswordDialog({"kite", "kite"}, true, seen);
    ChangeSaverPassword();
    EXPECT_EQ(seen.passwordFields, 2);
    EXPECT_FALSE(seen.stillOpenAfterOk);
    EXPECT_TRUE(CheckSaverPassword("kite"));
    EXPECT_TRUE(ReadUsePasswordFlag());

    // With a password set, the first text goes to the current password and the other two to the
    // new one and its repeat.
    FillPasswordDialog({"crow", "owl", "owl"}, false, seen);  // a wrong current password
    ChangeSaverPassword();
    EXPECT_EQ(seen.passwordFields, 3);
    EXPECT_TRUE(seen.stillOpenAfterOk);
    EXPECT_TRUE(CheckSaverPassword("kite"));
    // The unticked question is dropped along with the refused password, so the flag stays true
    // from the first change.
    EXPECT_TRUE(ReadUsePasswordFlag());

    FillPasswordDialog({"kite", "owl", "owl"}, false, seen);
    ChangeSaverPassword();
    EXPECT_FALSE(seen.stillOpenAfterOk);
    EXPECT_TRUE(CheckSaverPassword("owl"));
    EXPECT_FALSE(ReadUsePasswordFlag());
}

}  // namespace

namespace {

// Whether a dialog other than the prompt came up while `action` ran; it is cancelled at once.
bool SetupDialogOpenedDuring(void (*action)()) {
    bool opened = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&opened] {
        if (frmSetup && !frmSetup->Closed && frmSetup->Window && frmSetup->Window->isVisible()) {
            opened = true;
            ClickCancel(*frmSetup);
        }
    });
    watch.start(10);
    action();
    return opened;
}

TEST(PasswordPrompt, TheSetupDialogOverALockedShowOpensOnlyAfterThePassword) {
    struct Case {
        const char* how;
        void (*action)();
    };
    const Case cases[] = {
        {"F5", [] { HandleShowKey(116); }},
        {"right button", [] { HandleShowMouseDown(2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        ASSERT_TRUE(ShowLockedBy("heron"));
        ShowRestartPending = false;

        TypeIntoPrompt(QStringLiteral("egret"));
        EXPECT_FALSE(SetupDialogOpenedDuring(c.action));
        EXPECT_FALSE(QuitRequested);
        EXPECT_EQ(CurrentShowPhase, ShowPhase::Cycling);

        TypeIntoPrompt(QStringLiteral("heron"));
        EXPECT_TRUE(SetupDialogOpenedDuring(c.action));
        EXPECT_FALSE(QuitRequested);  // the right password opens the dialog, it does not end the show
        HideShowWindow();
    }
    QuitRequested = false;
    CurrentShowPhase = ShowPhase::Idle;
    UsePassword = false;
}

}  // namespace

namespace {

TEST(PasswordDelay, EachWrongPasswordDoublesTheWaitUpToHalfAMinute) {
    const int expected[] = {0, 1000, 2000, 4000, 8000, 16000, 30000, 30000, 30000, 30000, 30000};
    for (int tries = 0; tries <= 10; ++tries) EXPECT_EQ(PasswordRetryDelayMs(tries), expected[tries]) << tries;
    EXPECT_EQ(PasswordRetryDelayMs(1000), 30000);
}

// Ten wrong passwords on a clock of the test's own: no try is even checked before the last
// wrong one's delay has run, so ten take at least 1 + 2 + 4 + 8 + 16 + 30 * 4 seconds.
TEST(PasswordDelay, TenWrongPasswordsTakeAtLeastTheirDelays) {
    UseFreshSettingsFolder();
    ASSERT_TRUE(ApplyPasswordChange("", "heron", "heron", true).isEmpty());
    ForgetWrongPasswords();
    double now = 5000;
    double total = 0;
    for (int i = 1; i <= 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(TrySaverPassword("egret", now), PasswordTry::Wrong);
        const double delay = PasswordRetryDelayMs(i);
        EXPECT_EQ(PasswordWaitMs(now), delay);
        if (i == 10) break;
        // Just before the delay has run even the right password is not looked at.
        EXPECT_EQ(TrySaverPassword("heron", now + delay - 1), PasswordTry::TooEarly);
        EXPECT_EQ(PasswordWaitMs(now + delay - 1), 1);
        now += delay;
        total += delay;
    }
    EXPECT_EQ(total, 1000 + 2000 + 4000 + 8000 + 16000 + 4 * 30000);
    now += 30000;
    EXPECT_EQ(TrySaverPassword("heron", now), PasswordTry::Right);
    // The right password starts the count afresh: the next wrong one waits a second.
    EXPECT_EQ(TrySaverPassword("egret", now), PasswordTry::Wrong);
    EXPECT_EQ(PasswordWaitMs(now), 1000);
    ForgetWrongPasswords();
}

// The prompt after a wrong password: it says how long the next try must wait and takes no
// typing until then.
TEST(PasswordPrompt, AfterAWrongPasswordThePromptSaysHowLongTheNextTryWaits) {
    ASSERT_TRUE(ShowLockedBy("heron"));

    TypeIntoPrompt(QStringLiteral("egret"));
    EndShow();
    EXPECT_FALSE(QuitRequested);
    TypeIntoPrompt(QStringLiteral("grebe"));
    EndShow();
    EXPECT_FALSE(QuitRequested);

    // Two wrong passwords: the third try waits two seconds.
    QString said;
    QTimer::singleShot(100, [&said] { said = PromptTexts(); });
    double waited = 0;
    TypeIntoPrompt(QStringLiteral("heron"), &waited);
    EndShow();
    EXPECT_TRUE(said.contains(QStringLiteral("next try is possible in 2 s"))) << said.toStdString();
    EXPECT_GE(waited, 1500);
    EXPECT_TRUE(QuitRequested);

    QuitRequested = false;
    CurrentShowPhase = ShowPhase::Idle;
    UsePassword = false;
    ForgetWrongPasswords();
}

}  // namespace

namespace {

struct DialogLook {
    QString title;
    QString texts;  // every label, check box and button, one a line
    bool cannotLockNote = false;
    QString problem;  // the red line after OK with two different new passwords
};

// Looks at the password dialog once it is up, tries two different new passwords, then
// cancels it.
void LookAtPasswordDialog(DialogLook& look) {
    QTimer::singleShot(50, [&look] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no password dialog";
            return;
        }
        look.title = dialog->windowTitle();
        for (QLabel* l : dialog->findChildren<QLabel*>()) look.texts += l->text() + '\n';
        for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>()) look.texts += b->text() + '\n';
        look.cannotLockNote = dialog->findChild<QLabel*>(QStringLiteral("CannotLockNote")) != nullptr;
        QList<QLineEdit*> fields = dialog->findChildren<QLineEdit*>();
        if (fields.size() >= 2) {
            fields[0]->setText(QStringLiteral("kite"));
            fields[1]->setText(QStringLiteral("crow"));
        }
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("OK")) b->click();
        for (QLabel* l : dialog->findChildren<QLabel*>())
            if (l->styleSheet().contains(QStringLiteral("b00000"))) look.problem = l->text();
        dialog->reject();
    });
}

TEST(PasswordDialog, SpeaksTheOptionsLanguageAndItsTitleStartsWithNoBlank) {
    struct Case {
        const char* letter;
        int16_t language;
        const char* title;
        const char* ask;
        const char* notSame;
    };
    const Case cases[] = {
        {"E", 1, "Vesper Orvane - screen saver password", "Ask for the password when the screen saver ends",
         "The two new passwords are not the same."},
        {"D", 2, "Vesper Orvane - Kennwort des Bildschirmschoners",
         "Beim Beenden des Bildschirmschoners nach dem Kennwort fragen",
         "Die beiden neuen Kennwörter stimmen nicht überein."},
        {"F", 3, "Vesper Orvane - mot de passe de l'économiseur d'écran",
         "Demander le mot de passe à la fin de l'économiseur d'écran",
         "Les deux nouveaux mots de passe ne sont pas identiques."},
    };
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letter);
        UseFreshSettingsFolder();
        Settings = SettingsRecord{};
        Settings.Language = c.language;
        Settings.FromStore = true;
        SaveSettings();  // Language=E, D or F in the store, as "/a" reads it
        Settings = SettingsRecord{};
        DialogLook look;
        LookAtPasswordDialog(look);
        ChangeSaverPassword();
        EXPECT_EQ(look.title, QString::fromUtf8(c.title));
        EXPECT_EQ(look.title, look.title.trimmed());
        EXPECT_TRUE(look.texts.contains(QString::fromUtf8(c.ask))) << look.texts.toStdString();
        EXPECT_EQ(look.problem, QString::fromUtf8(c.notSame));
        EXPECT_FALSE(look.cannotLockNote);
        // Every text of the dialog but OK differs from the English one.
        if (c.language != 1) {
            EXPECT_FALSE(look.texts.contains(QStringLiteral("Cancel"))) << look.texts.toStdString();
        }
    }
    if (!wayland.isNull()) qputenv("WAYLAND_DISPLAY", wayland);
}

// In a Wayland session, whatever Qt's platform, the dialog says in its own window and
// language that the saver will not ask for the password there.
TEST(PasswordDialog, InAWaylandSessionItSaysThatThePasswordIsNeverAsked) {
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    qputenv("WAYLAND_DISPLAY", "wayland-7");
    const struct {
        int16_t language;
        const char* says;
    } cases[] = {{1, "the screen saver cannot lock it and never asks for this password here"},
                 {2, "Der Bildschirmschoner kann sie nicht sperren und fragt hier nie nach diesem"},
                 {3, "l'économiseur d'écran ne peut pas la verrouiller et ne demande jamais ce mot"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        UseFreshSettingsFolder();
        DialogLook look;
        LookAtPasswordDialog(look);
        RunPasswordChangeDialog(c.language);
        EXPECT_TRUE(look.cannotLockNote);
        EXPECT_TRUE(look.texts.contains(QString::fromUtf8(c.says))) << look.texts.toStdString();
    }
    if (wayland.isNull()) qunsetenv("WAYLAND_DISPLAY");
    else qputenv("WAYLAND_DISPLAY", wayland);
}

// The setup dialog's General card opens the password dialog, in the setup dialog's language.
TEST(PasswordDialog, TheGeneralCardOfTheSetupDialogOpensIt) {
    UseFreshSettingsFolder();
    Settings = SettingsRecord{};
    Settings.Language = 2;
    QString opened, caption;
    QTimer::singleShot(100, [&] {
        if (!frmSetup) {
            ADD_FAILURE() << "no setup dialog";
            return;
        }
        auto* button = frmSetup->Window->findChild<QPushButton*>(QStringLiteral("BtPassword"));
        if (!button) {
            ADD_FAILURE() << "no password button";
            ClickCancel(*frmSetup);
            return;
        }
        caption = button->text();
        QTimer::singleShot(100, [&] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                opened = w->windowTitle();
                static_cast<QDialog*>(w)->reject();
            }
            QTimer::singleShot(0, [] { if (frmSetup) ClickCancel(*frmSetup); });
        });
        button->click();
    });
    RunSetupDialog(nullptr, false);
    EXPECT_EQ(caption, QStringLiteral("Kennwort des Bildschirmschoners ..."));
    EXPECT_EQ(opened, PasswordDialogTitle(2));
}

}  // namespace

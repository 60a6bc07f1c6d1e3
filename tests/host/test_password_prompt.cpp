// The password prompt over the show: a wrong password keeps the show, the right one ends it.
#include "host/show.h"
#include "host/startup.h"
#include "platform/events.h"
#include "platform/host_window.h"
#include "setup/setup_form.h"

#include "common/fixtures.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Types into the prompt once it is up, as a person would.
void TypeIntoPrompt(const QString& text) {
    QTimer::singleShot(20, [text] {
        for (QWidget* w : QApplication::allWidgets()) {
            auto* edit = qobject_cast<QLineEdit*>(w);
            if (!edit || !edit->isVisible() || edit->echoMode() != QLineEdit::Password) continue;
            QTest::keyClicks(edit, text);
            QTest::keyClick(edit, Qt::Key_Return);
            return;
        }
        ADD_FAILURE() << "no password prompt on the show window";
    });
}

TEST(PasswordPrompt, AWrongPasswordKeepsTheShowTheRightOneEndsIt) {
    UseFreshSettingsFolder();
    ASSERT_TRUE(ApplyPasswordChange("", "heron", "heron", true).isEmpty());
    RunMode = kRunSaver;
    ShowWindow = frmMain;
    UsePassword = true;
    QuitRequested = false;
    LoadShowWindow();
    ShowShowWindow(true);
    CurrentShowPhase = ShowPhase::Cycling;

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

void FillPasswordDialog(const QStringList& texts, bool ask, DialogSeen& seen) {
    QTimer::singleShot(50, [texts, ask, &seen] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog) {
            ADD_FAILURE() << "no password dialog";
            return;
        }
        QList<QLineEdit*> fields = dialog->findChildren<QLineEdit*>();
        seen.passwordFields = 0;
        for (QLineEdit* f : fields) {
            EXPECT_EQ(f->echoMode(), QLineEdit::Password);
            if (seen.passwordFields < texts.size()) f->setText(texts[seen.passwordFields]);
            ++seen.passwordFields;
        }
        dialog->findChild<QCheckBox*>()->setChecked(ask);
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            if (b->text().remove('&') == QStringLiteral("OK")) b->click();
        seen.stillOpenAfterOk = dialog->isVisible();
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

    FillPasswordDialog({"crow", "owl", "owl"}, false, seen);  // a wrong current password
    ChangeSaverPassword();
    EXPECT_EQ(seen.passwordFields, 3);
    EXPECT_TRUE(seen.stillOpenAfterOk);
    EXPECT_TRUE(CheckSaverPassword("kite"));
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
        UseFreshSettingsFolder();
        ASSERT_TRUE(ApplyPasswordChange("", "heron", "heron", true).isEmpty());
        RunMode = kRunSaver;
        ShowWindow = frmMain;
        UsePassword = true;
        QuitRequested = false;
        LoadShowWindow();
        ShowShowWindow(true);
        CurrentShowPhase = ShowPhase::Cycling;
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

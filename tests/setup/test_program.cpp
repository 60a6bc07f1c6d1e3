// SPDX-License-Identifier: MIT
// The setup dialog in the whole program, on an X display of the test's own (Xvfb), driven
// with xdotool: "/c" and OK, every card in each language photographed, and F5 over the
// framed show with Cancel returning to it.
#include "common/fixtures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRect>
#include <gtest/gtest.h>

#include "product/data_file.h"
#include "settings/settings.h"
#include "setup/frame.h"
#include "setup/picker.h"
#include "setup/setup_form.h"
#include "worldtime/locations.h"

#include <QDialog>
#include <QPushButton>
#include <QLabel>
#include <QTreeWidget>

#include <memory>

#include "common/whole_program.h"

namespace {

const QString kDialogTitle = QStringLiteral("Vesper Orvane - Setup");
// The dialog's title in the language stored as "E", "D" or "F".
QString DialogTitle(const char* language) {
    switch (language[0]) {
        case 'D': return QStringLiteral("Vesper Orvane - Einstellungen");
        case 'F': return QStringLiteral("Vesper Orvane - Configuration");
        default: return kDialogTitle;
    }
}

// A display server of the test's own, the program's runs, all with the same folders (the
// same user starting it again), and the tools that drive and photograph it.
class Desktop {
public:
    bool Start(const QString& screen = QStringLiteral("1024x768x24")) {
        if (ProgramCopy().isEmpty() || !x_.Start({"-screen", "0", screen})) return false;
        user_ = std::make_unique<ProgramRun>(x_);
        return true;
    }

    QString Config() const { return user_->Config(); }
    // The user's home folder, with its closing "/".
    QString Home() const { return user_->Home(); }
    QString StoreFile() const { return user_->StoreFile(); }

    void Run(const QStringList& args, const QString& scale = {}) {
        run_ = std::make_unique<ProgramRun>(x_, user_.get());
        if (!scale.isEmpty()) run_->SetEnvironment(QStringLiteral("QT_SCALE_FACTOR"), scale);
        run_->SetEnvironment(QStringLiteral("HOME"), Home());
        run_->Start(args);
    }
    bool Running() { return run_ && run_->Running(); }
    bool EndsCleanly(int ms) { return run_ && run_->EndsCleanly(ms); }

    QString Xdo(const QStringList& args) const { return Xdotool(x_, args); }

    // The id of the visible window with exactly this name, 0 when none shows up in time.
    qulonglong WaitForWindow(const QString& name, int ms = 30000) const { return ::WaitForWindow(x_, name, ms); }
    // True once no window of this name shows.
    bool WaitForNoWindow(const QString& name) const { return ::WaitForNoWindow(x_, name); }
    QRect Geometry(qulonglong window) const { return WindowRect(x_.X(), XWindow(window)); }
    // True once the show in the window has drawn its first picture.
    bool WaitForShow(qulonglong window) const {
        return WaitUntil([&] { return ShowStarted(x_.X(), XWindow(window)); }, 10000);
    }
    void ClickAt(QPoint p) const {
        Xdotool(x_, {"mousemove", QString::number(p.x()), QString::number(p.y()), "click", "1"});
    }
    void DoubleClickAt(QPoint p) const {
        Xdotool(x_, {"mousemove", QString::number(p.x()), QString::number(p.y()), "click", "--repeat", "2",
                     "--delay", "60", "1"});
    }
    void Key(const QString& key) const { Xdotool(x_, {"key", key}); }
    // Waits until the picture of `area` has something on it and has stayed the same for
    // 300 ms: the window has drawn itself.
    QImage WaitForStill(const QRect& area, int ms = 10000) const {
        QImage last = Shot(area), now;
        QElapsedTimer same;
        same.start();
        WaitUntil(
            [&] {
                now = Shot(area);
                if (now.isNull() || now != last) same.restart();
                last = now;
                return same.elapsed() >= 300 && !OneColour(now);
            },
            ms, 50);
        return now;
    }
    static bool OneColour(const QImage& image) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != image.pixel(0, 0)) return false;
        return true;
    }
    // Clicks at p until the picture of `area` changes from `before`: a click that reaches a
    // window not yet ready for it on a loaded machine is lost.
    bool ClickUntilChange(QPoint p, const QRect& area, const QImage& before) const {
        for (int attempt = 0; attempt < 3; ++attempt) {
            ClickAt(p);
            if (WaitForChange(area, before)) return true;
        }
        return false;
    }
    // Clicks at p until the program ends: a click that reaches a window not yet ready for it
    // on a loaded machine is lost.
    void ClickUntilEnd(QPoint p) {
        for (int attempt = 0; attempt < 3 && Running(); ++attempt) {
            ClickAt(p);
            if (run_->WaitForEnd(3000)) return;
        }
    }
    // Waits until the picture of `area` differs from `before`; false when it does not in time.
    bool WaitForChange(const QRect& area, const QImage& before, int ms = 5000) const {
        return WaitUntil([&] { return Shot(area) != before; }, ms);
    }
    QImage Shot(const QRect& area, const QString& savedAs = {}) const { return Screenshot(x_, savedAs, area); }

private:
    XSession x_;
    std::unique_ptr<ProgramRun> user_;  // never started: it holds the user's folders
    std::unique_ptr<ProgramRun> run_;
};

// Where the tabs end on a picture of the dialog: the tabs' common width, read from the
// first shadow line right of the first tab's caption start.
int TabWidth(const QImage& dialog) {
    const QColor face = dialog.pixelColor(6, 4);
    for (int x = 5; x < dialog.width(); ++x)
        if (dialog.pixelColor(x, 3).lightness() < face.lightness() - 40) return x + 3;
    return 0;
}

class SetupProgram : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ToolsInstalled({"Xvfb", "xdotool"})) GTEST_SKIP() << "Xvfb or xdotool is not installed";
        if (!desktop.Start(ScreenSize())) GTEST_SKIP() << "the program is not built or no display could be started";
    }
    virtual QString ScreenSize() const { return QStringLiteral("1024x768x24"); }
    // OK and Cancel share the row under the cards: Cancel on the left half, OK on the right.
    static QPoint Cancel(const QRect& dialog) { return {dialog.x() + dialog.width() / 4, dialog.bottom() - 8}; }
    static QPoint Ok(const QRect& dialog) { return {dialog.x() + dialog.width() * 3 / 4, dialog.bottom() - 8}; }
    Desktop desktop;
};

TEST_F(SetupProgram, ConfigureShowsTheDialogAndOkStoresTheOptions) {
    desktop.Run({"/c"});
    const qulonglong dialog = desktop.WaitForWindow(kDialogTitle);
    ASSERT_NE(dialog, 0u);
    const QRect r = desktop.Geometry(dialog);
    // Centred on the screen.
    EXPECT_NEAR(r.center().x(), 512, 2);
    EXPECT_NEAR(r.center().y(), 384, 2);
    EXPECT_FALSE(QFileInfo::exists(desktop.StoreFile()));
    desktop.WaitForStill(r);
    desktop.ClickUntilEnd(Ok(r));
    ASSERT_TRUE(desktop.EndsCleanly(15000));
    QFile store(desktop.StoreFile());
    ASSERT_TRUE(store.open(QIODevice::ReadOnly));
    const QByteArray text = store.readAll();
    EXPECT_TRUE(text.contains("[Options]"));
    EXPECT_TRUE(text.contains("Language=E"));
    EXPECT_TRUE(text.contains("Speed=20"));
    EXPECT_TRUE(text.contains("WTimeName=\"Toulouse      \"")) << text.toStdString();
}

// A screen with room for the dialog at twice the size.
class CardPictures : public SetupProgram {
protected:
    QString ScreenSize() const override { return QStringLiteral("1920x1080x24"); }
};

TEST_F(CardPictures, EveryCardAndThePickerInEachLanguageAtEachScale) {
    const QString shots = QStringLiteral(VO_BINARY_DIR "/setup_shots_x11/");
    QDir().mkpath(shots);
    for (const char* scale : {"1", "1.5", "2"})
        for (const char* language : {"E", "D", "F"}) {
            SCOPED_TRACE(std::string(language) + " at " + scale);
            const QString name = QStringLiteral("%2-x%1").arg(scale, language);
            WriteFixture(desktop.StoreFile(), QByteArray("[Options]\nLanguage=") + language + "\n");
            desktop.Run({""}, scale);  // an empty command line opens the dialog too
            const qulonglong dialog = desktop.WaitForWindow(DialogTitle(language));
            ASSERT_NE(dialog, 0u);
            const QRect r = desktop.Geometry(dialog);
            QImage shown = desktop.WaitForStill(r);
            const int tab = TabWidth(shown);
            ASSERT_GT(tab, 40);
            for (int i = 0; i < 5; ++i) {
                if (i > 0) {
                    ASSERT_TRUE(desktop.ClickUntilChange(r.topLeft() + QPoint(i * (tab - 1) + tab / 2, 8), r, shown))
                        << "card " << i;
                }
                shown = desktop.Shot(r, shots + QStringLiteral("card%1-%2.png").arg(i).arg(name));
                ASSERT_FALSE(shown.isNull());
            }
            // The picker over the Fond card, opened with its button, which has the focus.
            ASSERT_TRUE(desktop.ClickUntilChange(r.topLeft() + QPoint(3 * (tab - 1) + tab / 2, 8), r, shown));
            shown = desktop.Shot(r);
            desktop.Key("space");
            ASSERT_TRUE(desktop.WaitForChange(r, shown));
            desktop.Shot(r, shots + QStringLiteral("picker-%1.png").arg(name));
            // Escape closes the picker, then cancels: nothing is stored.
            desktop.Key("Escape");
            desktop.Key("Escape");
            ASSERT_TRUE(desktop.EndsCleanly(5000));
            QFile store(desktop.StoreFile());
            ASSERT_TRUE(store.open(QIODevice::ReadOnly));
            EXPECT_EQ(store.readAll(), QByteArray("[Options]\nLanguage=") + language + "\n");
        }
}

TEST_F(SetupProgram, F5OverTheFramedShowAndCancelBackToIt) {
    desktop.Run({"/f"});
    const qulonglong show = desktop.WaitForWindow(QStringLiteral(" Vesper Orvane"));
    ASSERT_NE(show, 0u);
    desktop.WaitForShow(show);
    desktop.Xdo({"windowfocus", "--sync", QString::number(show)});
    desktop.Key("F5");
    const qulonglong dialog = desktop.WaitForWindow(kDialogTitle, 5000);
    ASSERT_NE(dialog, 0u);
    const QRect r = desktop.Geometry(dialog);
    const QRect s = desktop.Geometry(show);
    // Centred on the show window.
    EXPECT_NEAR(r.center().x(), s.center().x(), 2);
    EXPECT_NEAR(r.center().y(), s.center().y(), 2);
    desktop.Shot(QRect(0, 0, 1024, 768), QStringLiteral(VO_BINARY_DIR "/setup_shots_x11/over-the-show.png"));
    desktop.ClickAt(Cancel(r));
    desktop.WaitForNoWindow(kDialogTitle);
    EXPECT_EQ(desktop.WaitForWindow(kDialogTitle, 0), 0u);
    EXPECT_TRUE(desktop.Running());
    EXPECT_NE(desktop.WaitForWindow(QStringLiteral(" Vesper Orvane"), 0), 0u);
    EXPECT_FALSE(QFileInfo::exists(desktop.StoreFile()));
    // The show goes on: F5 opens the dialog again.
    desktop.Xdo({"windowfocus", "--sync", QString::number(show)});
    desktop.Key("F5");
    ASSERT_NE(desktop.WaitForWindow(kDialogTitle, 5000), 0u);
    desktop.Key("Escape");
    desktop.WaitForNoWindow(kDialogTitle);
    EXPECT_EQ(desktop.WaitForWindow(kDialogTitle, 0), 0u);
    EXPECT_TRUE(desktop.Running());
}


// The folders of the user's path: the options point at home/start/, and three levels below
// the home folder lies the folder the user goes to, with one picture of a colour of its own.
const QRgb kJetsColour = qRgb(20, 180, 60);

void MakeUserFolders(const QString& home, const QString& storeFile) {
    QDir().mkpath(home + "start");
    QImage picture(320, 240, QImage::Format_RGB32);
    picture.fill(kJetsColour);
    QDir().mkpath(home + "pics/planes/jets");
    picture.save(home + "pics/planes/jets/AAgreen.bmp", "BMP");
    WriteFixture(storeFile, ("[Options]\nBackImage=" + home + "start/\n").toUtf8());
}

// Where the controls of the path lie in the dialog: the same dialog built in this process,
// with the same options, fonts and home folder, and taken down the same path.
struct DialogPoints {
    QSize Size;
    QPoint FondTab, Define, Pics, Planes, Jets, PickerOk, Ok;
};

DialogPoints MeasureDialog(const QString& config, const QString& home) {
    const QByteArray savedHome = qgetenv("HOME"), savedConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", home.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", config.toLocal8Bit());
    SetProductDefaults();
    LoadBuiltInLocations();
    LoadSettings();
    SetupForm& f = *LoadSetupForm(nullptr, false);
    f.Window->show();
    const auto at = [&f](QWidget* w, QPoint p) { return w->mapTo(f.Window, p); };
    const auto row = [&](QTreeWidgetItem* item) {
        return item ? at(f.Dir1->viewport(), f.Dir1->visualItemRect(item).center()) : QPoint();
    };
    const auto child = [](QTreeWidgetItem* item, const char* name) -> QTreeWidgetItem* {
        for (int i = 0; item && i < item->childCount(); ++i)
            if (item->child(i)->text(0) == QLatin1String(name)) return item->child(i);
        return nullptr;
    };
    DialogPoints d;
    d.Size = f.Window->size();
    d.FondTab = at(f.PTab[3], f.PTab[3]->rect().center());
    d.Ok = at(f.BTcontinue, f.BTcontinue->rect().center());
    ClickTab(f, 3);
    d.Define = at(f.BTimage[1], f.BTimage[1]->rect().center());
    ClickDefine(f, 1, 1);
    QTreeWidgetItem* pics = child(f.Dir1->topLevelItem(0), "pics");
    d.Pics = row(pics);
    if (pics) f.Dir1->expandItem(pics);
    QTreeWidgetItem* planes = child(pics, "planes");
    d.Planes = row(planes);
    if (planes) f.Dir1->expandItem(planes);
    d.Jets = row(child(planes, "jets"));
    d.PickerOk = at(f.BtComm[0], f.BtComm[0]->rect().center());
    FreeSetupForm();
    qputenv("HOME", savedHome);
    qputenv("XDG_CONFIG_HOME", savedConfig);
    return d;
}

class UserPath : public SetupProgram {
protected:
    // The settings file names the folder chosen, and the next show shows its picture.
    void ExpectTheShowUsesTheChosenFolder() {
        ASSERT_TRUE(desktop.EndsCleanly(15000));
        QFile store(desktop.StoreFile());
        ASSERT_TRUE(store.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(store.readAll());
        EXPECT_TRUE(text.contains("BackImage=" + desktop.Home() + "pics/planes/jets/AAgreen.bmp")) << text.toStdString();
        desktop.Run({"/s"});
        double share = 0;
        WaitUntil(
            [&] {
                const QImage screen = desktop.Shot(QRect(0, 0, 1024, 768)).convertToFormat(QImage::Format_RGB32);
                int n = 0;
                for (int y = 0; y < screen.height(); y += 4)
                    for (int x = 0; x < screen.width(); x += 4) n += screen.pixel(x, y) == kJetsColour;
                share = screen.isNull() ? 0 : n / (screen.width() / 4.0 * screen.height() / 4.0);
                return share >= 0.3;
            },
            30000, 200);
        desktop.Shot(QRect(0, 0, 1024, 768), QStringLiteral(VO_BINARY_DIR "/setup_shots_x11/") + Shots + "-show.png");
        EXPECT_GE(share, 0.3) << "the show does not show the chosen folder's picture";
    }
    // "/c" with the keyboard alone: three cards on to the Fond card, whose first control is
    // the main folder's button, and Space there opens the picker. The dialog's place; `before`
    // is its picture with the picker open.
    QRect OpenPickerByKeyboard(const QString& title, QImage& before) {
        desktop.Run({"/c"});
        const qulonglong dialog = desktop.WaitForWindow(title);
        if (dialog == 0) return {};
        const QRect r = desktop.Geometry(dialog);
        desktop.Xdo({"windowfocus", "--sync", QString::number(dialog)});
        before = Step(r, "0-about");
        for (int i = 0; i < 3; ++i) desktop.Key("ctrl+Tab");
        if (!desktop.WaitForChange(r, before)) return {};
        before = Step(r, "1-fond");
        desktop.Key("space");
        if (!desktop.WaitForChange(r, before)) return {};
        before = Step(r, "2-picker");
        return r;
    }
    // Photographs the dialog after a step of the path.
    QImage Step(const QRect& r, const QString& name) {
        return desktop.Shot(r, QStringLiteral(VO_BINARY_DIR "/setup_shots_x11/") + Shots + "-" + name + ".png");
    }
    QString Shots;
};

TEST_F(UserPath, KeyboardOnly) {
    Shots = "keyboard";
    QDir().mkpath(QStringLiteral(VO_BINARY_DIR "/setup_shots_x11/"));
    MakeUserFolders(desktop.Home(), desktop.StoreFile());
    QImage before;
    const QRect r = OpenPickerByKeyboard(kDialogTitle, before);
    ASSERT_FALSE(r.isEmpty());
    // The tree shows home/start chosen; up to pics, open it, down to planes, open it,
    // down to jets, Enter.
    for (const char* key : {"Up", "Right", "Down", "Right", "Down"}) desktop.Key(key);
    ASSERT_TRUE(desktop.WaitForChange(r, before));
    desktop.WaitForStill(r);  // the last keys may still be on their way
    Step(r, "3-jets");
    desktop.Key("Return");
    // Back on the card, the focus on the button; past the second folder's field and button
    // to the background mode's option button, and Enter there is OK.
    for (int i = 0; i < 3; ++i) desktop.Key("Tab");
    desktop.Key("Return");
    ExpectTheShowUsesTheChosenFolder();
}

// In German, keyboard only: the folder typed into the picker's path field ("~" for home),
// Enter goes there, Enter again takes it, and OK stores it.
TEST_F(UserPath, KeyboardOnlyTypedPathInGerman) {
    Shots = "typed";
    QDir().mkpath(QStringLiteral(VO_BINARY_DIR "/setup_shots_x11/"));
    MakeUserFolders(desktop.Home(), desktop.StoreFile());
    WriteFixture(desktop.StoreFile(), ("[Options]\nLanguage=D\nBackImage=" + desktop.Home() + "start/\n").toUtf8());
    QImage before;
    const QRect r = OpenPickerByKeyboard(DialogTitle("D"), before);
    ASSERT_FALSE(r.isEmpty());
    // Alt+V: the path field ("&Verzeichnis:").
    desktop.Key("alt+v");
    desktop.Key("ctrl+a");
    desktop.Xdo({"type", "--delay", "20", "~/pics/planes/jets"});
    desktop.Key("Return");
    ASSERT_TRUE(desktop.WaitForChange(r, before));
    desktop.WaitForStill(r);
    before = Step(r, "3-typed");
    desktop.Key("Return");
    ASSERT_TRUE(desktop.WaitForChange(r, before));
    desktop.WaitForStill(r);
    Step(r, "4-taken");
    for (int i = 0; i < 3; ++i) desktop.Key("Tab");
    desktop.Key("Return");
    ExpectTheShowUsesTheChosenFolder();
}

TEST_F(UserPath, MouseOnly) {
    Shots = "mouse";
    QDir().mkpath(QStringLiteral(VO_BINARY_DIR "/setup_shots_x11/"));
    MakeUserFolders(desktop.Home(), desktop.StoreFile());
    const DialogPoints d = MeasureDialog(desktop.Config(), desktop.Home());
    ASSERT_FALSE(d.Jets.isNull());
    desktop.Run({"/c"});
    const qulonglong dialog = desktop.WaitForWindow(kDialogTitle);
    ASSERT_NE(dialog, 0u);
    const QRect r = desktop.Geometry(dialog);
    ASSERT_EQ(r.size(), d.Size) << "the dialog is laid out differently here";
    desktop.WaitForStill(r);
    struct Press {
        QPoint at;
        bool twice;  // a double click opens a folder of the tree
        const char* then;
    };
    QImage before = Step(r, "0-about");
    for (const Press& p : {Press{d.FondTab, false, "1-fond"}, Press{d.Define, false, "2-picker"},
                           Press{d.Pics, true, "3-pics"}, Press{d.Planes, true, "4-planes"},
                           Press{d.Jets, false, "5-jets"}, Press{d.PickerOk, false, "6-accepted"}}) {
        if (p.twice) {
            desktop.DoubleClickAt(r.topLeft() + p.at);
            ASSERT_TRUE(desktop.WaitForChange(r, before)) << p.then;
        } else {
            ASSERT_TRUE(desktop.ClickUntilChange(r.topLeft() + p.at, r, before)) << p.then;
        }
        before = Step(r, p.then);
    }
    desktop.ClickAt(r.topLeft() + d.Ok);
    ExpectTheShowUsesTheChosenFolder();
}

}  // namespace

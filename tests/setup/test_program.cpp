// The setup dialog in the whole program, on an X display of the test's own (Xvfb), driven
// with xdotool: "/c" and OK, every card in each language photographed, and F5 over the
// framed show with Cancel returning to it.
#include "common/fixtures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include "common/xvfb.h"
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

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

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

void Pause(int ms) { QThread::msleep(ulong(ms)); }

bool Installed(const char* tool) { return !QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(); }

// A display server, the program copied out of the source tree (whose folder name would make
// the saver a demo), and the tools that drive and photograph it.
class Desktop {
public:
    ~Desktop() {
        for (QProcess* p : {&program_, &server_})
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(3000);
            }
    }

    bool Start(const QString& screen = QStringLiteral("1024x768x24")) {
        const QString built = BuiltProgram(QStringLiteral("vesper-orvane"));
        if (!QFileInfo(built).isExecutable()) return false;
        program_path_ = home_.path() + QStringLiteral("/bin/vesper-orvane");
        QDir().mkpath(home_.path() + QStringLiteral("/bin"));
        if (!QFile::copy(built, program_path_)) return false;
        if (!StartVirtualScreen(server_, display_, {"-screen", "0", screen})) return false;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 10000 && server_.state() != QProcess::NotRunning) {
            if (Tool("xdotool", {"getdisplaygeometry"}).startsWith(screen.section('x', 0, 0))) return true;
            Pause(50);
        }
        return false;
    }

    QString Config() const { return home_.path() + QStringLiteral("/config"); }
    // The user's home folder, with its closing "/".
    QString Home() const { return home_.path() + QStringLiteral("/home/"); }
    QString StoreFile() const { return Config() + QStringLiteral("/vesper-orvane/VesperOrvane32.ini"); }

    void Run(const QStringList& args, const QString& scale = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!scale.isEmpty()) env.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
        env.insert(QStringLiteral("DISPLAY"), display_);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), Config());
        env.insert(QStringLiteral("HOME"), Home());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home_.path() + QStringLiteral("/run"));
        env.insert(QStringLiteral("TMP"), home_.path() + QStringLiteral("/tmp"));
        for (const char* folder : {"/run", "/tmp", "/config", "/home"}) QDir().mkpath(home_.path() + folder);
        QFile::setPermissions(home_.path() + "/run", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        program_.setProcessEnvironment(env);
        program_.setProcessChannelMode(QProcess::ForwardedChannels);
        program_.start(program_path_, args);
        program_.waitForStarted(5000);
    }
    bool Running() { return program_.state() != QProcess::NotRunning && !program_.waitForFinished(20); }
    bool EndsCleanly(int ms) {
        return program_.waitForFinished(Patiently(ms)) && program_.exitStatus() == QProcess::NormalExit &&
               program_.exitCode() == 0;
    }

    QString Tool(const char* tool, const QStringList& args) const {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display_);
        p.setProcessEnvironment(env);
        p.start(QString::fromLatin1(tool), args);
        p.waitForFinished(10000);
        return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    }

    // The id of the visible window with exactly this name, 0 when none shows up in time.
    qulonglong WaitForWindow(const QString& name, int ms = 30000) const {
        QElapsedTimer t;
        t.start();
        do {
            const QString found = Tool("xdotool", {"search", "--onlyvisible", "--name", "^" + name + "$"});
            if (!found.isEmpty()) return found.split('\n').first().toULongLong();
            Pause(100);
        } while (t.elapsed() < Patiently(ms));
        return 0;
    }
    QRect Geometry(qulonglong window) const {
        QRect r;
        for (const QString& line : Tool("xdotool", {"getwindowgeometry", "--shell", QString::number(window)}).split('\n')) {
            const int v = line.section('=', 1).toInt();
            if (line.startsWith("X=")) r.moveLeft(v);
            if (line.startsWith("Y=")) r.moveTop(v);
            if (line.startsWith("WIDTH=")) r.setWidth(v);
            if (line.startsWith("HEIGHT=")) r.setHeight(v);
        }
        return r;
    }
    void ClickAt(QPoint p) const {
        Tool("xdotool", {"mousemove", QString::number(p.x()), QString::number(p.y()), "click", "1"});
    }
    void DoubleClickAt(QPoint p) const {
        Tool("xdotool", {"mousemove", QString::number(p.x()), QString::number(p.y()), "click", "--repeat", "2",
                         "--delay", "60", "1"});
    }
    void Key(const QString& key) const { Tool("xdotool", {"key", key}); }
    // Waits until two pictures of `area` in a row are alike: the window has drawn itself.
    QImage WaitForStill(const QRect& area, int ms = 10000) const {
        QElapsedTimer t;
        t.start();
        QImage last = Shot(area);
        for (;;) {
            Pause(100);
            QImage now = Shot(area);
            if ((!now.isNull() && now == last) || t.elapsed() > ms) return now;
            last = now;
        }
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
    // Waits until the picture of `area` differs from `before`; false when it does not in time.
    bool WaitForChange(const QRect& area, const QImage& before, int ms = 5000) const {
        QElapsedTimer t;
        t.start();
        do {
            if (Shot(area) != before) return true;
            Pause(50);
        } while (t.elapsed() < Patiently(ms));
        return false;
    }
    QImage Shot(const QRect& area, const QString& savedAs = {}) const {
        const QString file = savedAs.isEmpty() ? home_.path() + QStringLiteral("/shot.png") : savedAs;
        Tool("import", {"-window", "root", "-crop",
                        QStringLiteral("%1x%2+%3+%4").arg(area.width()).arg(area.height()).arg(area.x()).arg(area.y()),
                        "+repage", file});
        return QImage(file);
    }

private:
    QTemporaryDir home_;
    QString program_path_;
    QString display_;
    QProcess server_;
    QProcess program_;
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
        if (!Installed("Xvfb") || !Installed("xdotool") || !Installed("import"))
            GTEST_SKIP() << "Xvfb, xdotool or ImageMagick is not installed";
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
    Pause(300);  // a mapped window may not take clicks yet on a loaded machine
    desktop.ClickAt(Ok(r));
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
    Pause(1500);
    desktop.Tool("xdotool", {"windowfocus", "--sync", QString::number(show)});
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
    Pause(700);
    EXPECT_EQ(desktop.WaitForWindow(kDialogTitle, 0), 0u);
    EXPECT_TRUE(desktop.Running());
    EXPECT_NE(desktop.WaitForWindow(QStringLiteral(" Vesper Orvane"), 0), 0u);
    EXPECT_FALSE(QFileInfo::exists(desktop.StoreFile()));
    // The show goes on: F5 opens the dialog again.
    desktop.Tool("xdotool", {"windowfocus", "--sync", QString::number(show)});
    desktop.Key("F5");
    ASSERT_NE(desktop.WaitForWindow(kDialogTitle, 5000), 0u);
    desktop.Key("Escape");
    Pause(500);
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
        QElapsedTimer t;
        t.start();
        double share = 0;
        while (t.elapsed() < 30000 && share < 0.3) {
            const QImage screen = desktop.Shot(QRect(0, 0, 1024, 768)).convertToFormat(QImage::Format_RGB32);
            int n = 0;
            for (int y = 0; y < screen.height(); y += 4)
                for (int x = 0; x < screen.width(); x += 4) n += screen.pixel(x, y) == kJetsColour;
            share = screen.isNull() ? 0 : n / (screen.width() / 4.0 * screen.height() / 4.0);
            Pause(200);
        }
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
        desktop.Tool("xdotool", {"windowfocus", "--sync", QString::number(dialog)});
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
    desktop.Tool("xdotool", {"type", "--delay", "20", "~/pics/planes/jets"});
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

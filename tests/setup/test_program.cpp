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

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

const QString kDialogTitle = QStringLiteral("Vesper Orvane - Setup");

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

    bool Start() {
        const QString built = BuiltProgram(QStringLiteral("vesper-orvane"));
        if (!QFileInfo(built).isExecutable()) return false;
        program_path_ = home_.path() + QStringLiteral("/bin/vesper-orvane");
        QDir().mkpath(home_.path() + QStringLiteral("/bin"));
        if (!QFile::copy(built, program_path_)) return false;
        if (!StartVirtualScreen(server_, display_)) return false;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 10000 && server_.state() != QProcess::NotRunning) {
            if (Tool("xdotool", {"getdisplaygeometry"}).startsWith(QLatin1String("1024"))) return true;
            Pause(50);
        }
        return false;
    }

    QString Config() const { return home_.path() + QStringLiteral("/config"); }
    QString StoreFile() const { return Config() + QStringLiteral("/vesper-orvane/VesperOrvane32.ini"); }

    void Run(const QStringList& args) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display_);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), Config());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home_.path() + QStringLiteral("/run"));
        env.insert(QStringLiteral("TMP"), home_.path() + QStringLiteral("/tmp"));
        for (const char* folder : {"/run", "/tmp", "/config"}) QDir().mkpath(home_.path() + folder);
        QFile::setPermissions(home_.path() + "/run", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        program_.setProcessEnvironment(env);
        program_.setProcessChannelMode(QProcess::ForwardedChannels);
        program_.start(program_path_, args);
        program_.waitForStarted(5000);
    }
    bool Running() { return program_.state() != QProcess::NotRunning && !program_.waitForFinished(20); }
    bool EndsCleanly(int ms) {
        return program_.waitForFinished(ms) && program_.exitStatus() == QProcess::NormalExit &&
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
    qulonglong WaitForWindow(const QString& name, int ms = 10000) const {
        QElapsedTimer t;
        t.start();
        do {
            const QString found = Tool("xdotool", {"search", "--onlyvisible", "--name", "^" + name + "$"});
            if (!found.isEmpty()) return found.split('\n').first().toULongLong();
            Pause(100);
        } while (t.elapsed() < ms);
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
    void Key(const QString& key) const { Tool("xdotool", {"key", key}); }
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
        if (!desktop.Start()) GTEST_SKIP() << "the program is not built or no display could be started";
    }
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

TEST_F(SetupProgram, EveryCardInEachLanguage) {
    const QString shots = QStringLiteral(VO_BINARY_DIR "/setup_shots_x11/");
    QDir().mkpath(shots);
    for (const char* language : {"E", "D", "F"}) {
        SCOPED_TRACE(language);
        WriteFixture(desktop.StoreFile(), QByteArray("[Options]\nLanguage=") + language + "\n");
        desktop.Run({""});  // an empty command line opens the dialog too
        const qulonglong dialog = desktop.WaitForWindow(kDialogTitle);
        ASSERT_NE(dialog, 0u);
        const QRect r = desktop.Geometry(dialog);
        Pause(300);
        const int tab = TabWidth(desktop.Shot(r));
        ASSERT_GT(tab, 40);
        for (int i = 0; i < 5; ++i) {
            desktop.ClickAt(r.topLeft() + QPoint(i * (tab - 1) + tab / 2, 8));
            Pause(250);
            const QImage card = desktop.Shot(r, shots + QStringLiteral("card%1-%2.png").arg(i).arg(language));
            ASSERT_FALSE(card.isNull());
        }
        // Escape is Cancel: nothing is stored.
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

}  // namespace

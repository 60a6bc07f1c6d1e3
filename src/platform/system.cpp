// SPDX-License-Identifier: MIT
// Desktop services: fonts, step timer, cursor, single-instance lock, keys, screen.
#include "platform/system.h"

#include "platform/files.h"
#include "platform/store.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLockFile>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

// Read again at each timeout, so it can be set, swapped or cleared while the timer runs; a tick
// that finds it null does nothing.
void (*StepTimerTick)() = nullptr;

namespace {

struct FontTwin {
    const char* windowsName;
    const char* twin;
};
constexpr FontTwin kTwins[] = {
    {"Arial", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"MS Sans Serif", "DejaVu Sans"},
};

QPointer<QTimer> StepTimer;
// Milliseconds, at least 1. It is kept apart from the timer so that a period set before the timer
// exists is used when it is created.
int StepPeriod = 10;
// The cursor counts as visible while this is 0 or more.
int CursorCount = 0;
// Set only while this process really holds the lock; it stays null when the program runs without
// one.
std::unique_ptr<QLockFile> InstanceLock;

// Creates the timer on first use and returns null as long as there is no application object to own
// it. The timer comes back stopped; EnableStepTimer starts it.
QTimer* EnsureStepTimer() {
    if (!StepTimer && QCoreApplication::instance()) {
        StepTimer = new QTimer(QCoreApplication::instance());
        // Qt's default coarse timer may be off by about 5 percent of the interval.
        StepTimer->setTimerType(Qt::PreciseTimer);
        StepTimer->setInterval(StepPeriod);
        QObject::connect(StepTimer, &QTimer::timeout, [] {
            if (StepTimerTick) StepTimerTick();
        });
    }
    return StepTimer;
}

}  // namespace

QStringList SystemFontFamilies() { return QFontDatabase::families(); }

// Returns the trimmed name when that family is installed, else its installed twin, else an empty
// string, which tells the caller that the font cannot be had.
QString ResolveFontFamily(const QString& name) {
    const QString wanted = name.trimmed();
    if (wanted.isEmpty()) return {};
    // Remembered per name: each family lookup goes through fontconfig's substitutions (a
    // good part of a millisecond), and every title, text and measurement asks again. The
    // program adds no fonts of its own, so the answers do not change while it runs.
    static QHash<QString, QString> known;
    if (const auto at = known.constFind(wanted); at != known.constEnd()) return *at;
    QString family;
    if (QFontDatabase::hasFamily(wanted)) {
        family = wanted;
    } else {
        for (const FontTwin& t : kTwins)
            if (wanted.compare(QLatin1String(t.windowsName), Qt::CaseInsensitive) == 0) {
                const QString twin = QLatin1String(t.twin);
                if (QFontDatabase::hasFamily(twin)) family = twin;
                break;
            }
    }
    // Failures are remembered too, as an empty string, so an unknown name costs its lookups only
    // once.
    known.insert(wanted, family);
    return family;
}

// A running timer takes the new period at once and starts its current wait over.
void SetStepTimerPeriod(int ms) {
    StepPeriod = std::max(ms, 1);
    if (StepTimer) StepTimer->setInterval(StepPeriod);
}

// Enabling a timer that already runs leaves it alone; a restart would push the next tick back each
// time.
void EnableStepTimer(bool on) {
    if (on) {
        if (QTimer* t = EnsureStepTimer(); t && !t->isActive()) t->start(StepPeriod);
    } else if (StepTimer) {
        StepTimer->stop();
    }
}

bool StepTimerEnabled() { return StepTimer && StepTimer->isActive(); }
int StepTimerPeriod() { return StepPeriod; }

// Calls nest by counting: from 0, two hides give -1 and -2, and only the first blanks the cursor;
// two shows give -1 and 0, and only the second brings it back. The new count is returned.
int ShowCursor(bool show) {
    const bool wasVisible = CursorCount >= 0;
    CursorCount += show ? 1 : -1;
    const bool visible = CursorCount >= 0;
    // Only the crossings of the visibility line touch the override stack, so cursors that
    // other code pushes (a busy pointer) stay balanced.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) && wasVisible != visible) {
        if (visible) QGuiApplication::restoreOverrideCursor();
        else QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
    }
    return CursorCount;
}

// The runtime folder is taken only if it is a directory of this user that the user can write and
// enter and that neither group nor others can write: mode 0700 passes, 0770 fails because 0770 &
// 022 is 020. Otherwise the lock goes into WindowsFolder(), and the path is empty if that is empty
// too.
QString SingleInstanceLockPath() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    struct stat st;
    if (!runtime.isEmpty() && ::stat(QFile::encodeName(runtime).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
        st.st_uid == getuid() && (st.st_mode & 022) == 0 &&
        ::access(QFile::encodeName(runtime).constData(), W_OK | X_OK) == 0)
        return runtime + QStringLiteral("/vesper-orvane.lock");
    const QString temp = WindowsFolder();
    return temp.isEmpty() ? QString() : temp + QStringLiteral("/vesper-orvane.lock");
}

// False means one thing: another process holds the lock. Every other obstacle is reported on
// stderr and gives true, so true does not prove that the lock is held. Calling again while holding
// it is harmless.
bool AcquireSingleInstance() {
    if (InstanceLock) return true;
    const QString path = SingleInstanceLockPath();
    const auto runUnlocked = [&](const char* why) {
        std::fprintf(stderr, "vesper-orvane: the single-instance lock %s is not used: %s; running without it\n",
                     path.isEmpty() ? "" : qPrintable(path), why);
        return true;
    };
    if (path.isEmpty()) return runUnlocked("there is no private folder for it");
    struct stat st;
    // lstat looks at the name itself, so a symbolic link is refused whatever it points to. A name
    // that does not exist yet passes, as the lock file is then created.
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0 && (!S_ISREG(st.st_mode) || st.st_uid != getuid()))
        return runUnlocked("something that is not a lock file of this user stands at that name");
    auto lock = std::make_unique<QLockFile>(path);
    lock->setStaleLockTime(0);  // never by age: only a lock whose program is gone is stale
    if (!lock->tryLock(0)) {
        if (lock->error() == QLockFile::LockFailedError) return false;  // our own live saver
        return runUnlocked("it cannot be made");
    }
    InstanceLock = std::move(lock);
    // Released before the private temporary folder that may hold it is removed at exit.
    static const bool releasedAtExit =
        std::atexit(ReleaseSingleInstance) == 0 && std::at_quick_exit(ReleaseSingleInstance) == 0;
    (void)releasedAtExit;
    return true;
}

// Gives up the lock by destroying its object; with no lock held it does nothing, so it can run
// more than once.
void ReleaseSingleInstance() { InstanceLock.reset(); }

// Runs teardown on the calling thread while a guard thread watches the clock. If teardown returns
// in time, so does this function; if not, the guard ends the whole process with status 0.
void FinishWithin(int limitMs, const std::function<void()>& teardown) {
    std::mutex m;
    std::condition_variable finished;
    bool done = false;
    std::thread guard([&] {
        std::unique_lock<std::mutex> lock(m);
        // The condition is tested before the first wait and after every wake-up, so a teardown
        // that finished before the guard got here is noticed, and a spurious wake-up does not end
        // the wait.
        if (finished.wait_for(lock, std::chrono::milliseconds(limitMs), [&] { return done; })) return;
        std::fprintf(stderr, "vesper-orvane: the window system's connection did not close within %d ms; "
                             "ending without waiting for it\n", limitMs);
        std::fflush(stderr);
        // Skips static destructors and atexit handlers, which could block on the same connection,
        // but runs at_quick_exit handlers; ReleaseSingleInstance is registered there for this way
        // out.
        std::quick_exit(0);
    });
    teardown();
    {
        std::lock_guard<std::mutex> lock(m);
        done = true;
    }
    finished.notify_one();
    // The guard uses this function's locals by reference, so it must have ended before they go.
    guard.join();
}

namespace {

QtMessageHandler PassedOn = nullptr;

// Drops a message only if it has the prefix and also names the runtime folder; other
// QStandardPaths warnings still go through.
void DropRuntimeFolderWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("QStandardPaths: ")) &&
        (message.contains(QLatin1String("XDG_RUNTIME_DIR")) || message.contains(QLatin1String("runtime directory"))))
        return;
    if (PassedOn) PassedOn(type, context, message);
    else std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

}  // namespace

// Must install only once: a second time, Qt would hand back our own handler as the previous one,
// and it would then call itself without end.
void QuietRuntimeFolderWarnings() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    PassedOn = qInstallMessageHandler(DropRuntimeFolderWarnings);
}

// Returns 0 for a key without a code. The keypad flag splits keys that Qt reports alike: 5 gives
// 0x65 on the keypad and 0x35 elsewhere, an asterisk 0x6A on the keypad and the code of 8
// elsewhere.
int VirtualKeyFromQtKey(int key, bool keypad) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return key;  // same codes as the letters
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return keypad ? 0x60 + (key - Qt::Key_0) : key;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 0x70 + (key - Qt::Key_F1);
    if (keypad) {
        switch (key) {
        case Qt::Key_Asterisk: return 0x6A;
        case Qt::Key_Plus: return 0x6B;
        case Qt::Key_Comma: return 0x6C;
        case Qt::Key_Minus: return 0x6D;
        case Qt::Key_Period: return 0x6E;
        case Qt::Key_Slash: return 0x6F;
        case Qt::Key_Enter: return 0x0D;
        default: break;  // navigation keys of the keypad fall through to their own codes
        }
    }
    switch (key) {
    case Qt::Key_Backspace: return 0x08;
    case Qt::Key_Tab: case Qt::Key_Backtab: return 0x09;
    case Qt::Key_Clear: return 0x0C;
    case Qt::Key_Return: case Qt::Key_Enter: return 0x0D;
    case Qt::Key_Shift: return 0x10;
    case Qt::Key_Control: return 0x11;
    case Qt::Key_Alt: case Qt::Key_AltGr: return 0x12;
    case Qt::Key_Pause: return 0x13;
    case Qt::Key_CapsLock: return 0x14;
    case Qt::Key_Escape: return 0x1B;
    case Qt::Key_Space: return 0x20;
    case Qt::Key_PageUp: return 0x21;
    case Qt::Key_PageDown: return 0x22;
    case Qt::Key_End: return 0x23;
    case Qt::Key_Home: return 0x24;
    case Qt::Key_Left: return 0x25;
    case Qt::Key_Up: return 0x26;
    case Qt::Key_Right: return 0x27;
    case Qt::Key_Down: return 0x28;
    case Qt::Key_Select: return 0x29;
    case Qt::Key_Print: return 0x2C;
    case Qt::Key_Insert: return 0x2D;
    case Qt::Key_Delete: return 0x2E;
    case Qt::Key_Help: return 0x2F;
    case Qt::Key_Meta: case Qt::Key_Super_L: return 0x5B;
    case Qt::Key_Super_R: return 0x5C;
    case Qt::Key_Menu: return 0x5D;
    case Qt::Key_Sleep: return 0x5F;
    case Qt::Key_NumLock: return 0x90;
    case Qt::Key_ScrollLock: return 0x91;
    // Qt reports the character typed, not the key, so both characters of one US key share a code.
    case Qt::Key_Semicolon: case Qt::Key_Colon: return 0xBA;
    case Qt::Key_Equal: case Qt::Key_Plus: return 0xBB;
    case Qt::Key_Comma: case Qt::Key_Less: return 0xBC;
    case Qt::Key_Minus: case Qt::Key_Underscore: return 0xBD;
    case Qt::Key_Period: case Qt::Key_Greater: return 0xBE;
    case Qt::Key_Slash: case Qt::Key_Question: return 0xBF;
    case Qt::Key_QuoteLeft: case Qt::Key_AsciiTilde: return 0xC0;
    case Qt::Key_BracketLeft: case Qt::Key_BraceLeft: return 0xDB;
    case Qt::Key_Backslash: case Qt::Key_Bar: return 0xDC;
    case Qt::Key_BracketRight: case Qt::Key_BraceRight: return 0xDD;
    case Qt::Key_Apostrophe: case Qt::Key_QuoteDbl: return 0xDE;
    // Shifted digits (US layout) report the digit key, as the key itself was pressed.
    case Qt::Key_ParenRight: return '0';
    case Qt::Key_Exclam: return '1';
    case Qt::Key_At: return '2';
    case Qt::Key_NumberSign: return '3';
    case Qt::Key_Dollar: return '4';
    case Qt::Key_Percent: return '5';
    case Qt::Key_AsciiCircum: return '6';
    case Qt::Key_Ampersand: return '7';
    case Qt::Key_Asterisk: return '8';
    case Qt::Key_ParenLeft: return '9';
    default: return 0;
    }
}

int VirtualKeyFromQt(const QKeyEvent& event) {
    return VirtualKeyFromQtKey(event.key(), event.modifiers() & Qt::KeypadModifier);
}

// Qt's geometry is in scaled units, so 1536 x 864 at a ratio of 1.25 gives 1920 x 1080 device
// pixels.
QSize ScreenSizePixels() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return {1024, 768};
    return screen->geometry().size() * screen->devicePixelRatio();
}

QSizeF ScreenDotsPerInch() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return {96, 96};
    return {screen->logicalDotsPerInchX(), screen->logicalDotsPerInchY()};
}

double ScreenDevicePixelRatio() {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

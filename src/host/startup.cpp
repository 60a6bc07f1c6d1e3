// SPDX-License-Identifier: MIT
// Start-up plans: the command line read into what the program is to do.
#include "host/startup.h"

#include "host/run_switches.h"
#include "platform/files.h"
#include "platform/screen_covers.h"

#include <QStringList>

namespace {

enum class HackSwitch { None, Root, WindowId, Window };

// The switch a word names, with the id when it is written "--window-id=ID".
HackSwitch SwitchOf(const QString& word, QString& attachedId) {
    QString w = word.toLower();
    if (w.startsWith(QLatin1String("--"))) w.remove(0, 1);
    if (w == QLatin1String("-root")) return HackSwitch::Root;
    if (w == QLatin1String("-window")) return HackSwitch::Window;
    if (w == QLatin1String("-window-id")) return HackSwitch::WindowId;
    if (w.startsWith(QLatin1String("-window-id="))) {
        attachedId = w.mid(11);
        return HackSwitch::WindowId;
    }
    return HackSwitch::None;
}

}  // namespace

uint32_t ReadHackWindowId(const QString& text) {
    const QString t = text.trimmed();
    const bool hex = t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive);
    const QString digits = hex ? t.mid(2) : t;
    if (digits.isEmpty() || digits.size() > 10) return 0;
    for (QChar c : digits) {
        const char16_t u = c.unicode();
        const bool digit = (u >= '0' && u <= '9') || (hex && ((u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F')));
        if (!digit) return 0;
    }
    const qulonglong v = digits.toULongLong(nullptr, hex ? 16 : 10);
    return v > 0xFFFFFFFFu ? 0 : uint32_t(v);
}

bool PlanHackStartup(const QString& commandLine, StartupPlan& plan) {
    const QStringList words = commandLine.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty() || !words.first().startsWith(QLatin1Char('-'))) return false;
    bool any = false, root = false, window = false, badId = false;
    uint32_t id = 0;
    QString badText;
    for (qsizetype i = 0; i < words.size(); ++i) {
        QString attached;
        switch (SwitchOf(words[i], attached)) {
            case HackSwitch::None: break;
            case HackSwitch::Root: any = root = true; break;
            case HackSwitch::Window: any = window = true; break;
            case HackSwitch::WindowId: {
                any = true;
                QString text = attached;
                if (text.isEmpty() && i + 1 < words.size()) text = words[++i];
                id = ReadHackWindowId(text);
                badId = id == 0;
                if (badId) badText = text;
                break;
            }
        }
    }
    if (!any) return false;
    plan = StartupPlan{};
    plan.CommandLine = commandLine.simplified();
    if (badId) {  // there is no window to draw into
        plan.Task = StartupTask::Mistake;
        plan.Mistake = QStringLiteral("-window-id takes the id of a window (decimal, or hexadecimal after 0x), not \"%1\"")
                           .arg(badText);
        return true;
    }
    plan.Task = StartupTask::Show;
    plan.UsePassword = false;
    plan.SingleInstance = false;
    if (id != 0 || root) {
        // A window given by its id wins over "-root": a settings dialog adds "--window-id"
        // to the daemon's command, which may carry "-root" already.
        plan.RunMode = kRunSaver;
        plan.Window = frmMain;
        plan.EmbedWindow = id;
        plan.EmbedInRoot = id == 0;
    } else if (window) {
        plan.RunMode = kRunFramed;
        plan.Window = frmMainFramed;
    }
    return true;
}

bool PlanScreenShowStartup(const QString& commandLine, const QString& programFolder, StartupPlan& plan) {
    const QStringList words = commandLine.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty() || words.first() != QLatin1String(kScreenShowSwitch)) return false;
    bool placeRead = false;
    const int place = words.size() > 1 ? words[1].toInt(&placeRead) : -1;
    const QString rest = words.mid(2).join(QLatin1Char(' '));
    plan = StartupPlan{};
    plan.CommandLine = commandLine.simplified();
    const StartupPlan own = PlanStartup(rest, programFolder, nullptr);
    if (!placeRead || place < 0 || rest.startsWith(QLatin1String(kScreenShowSwitch)) ||
        own.Task != StartupTask::Show || own.Window != frmMain || own.EmbedWindow != 0 || own.EmbedInRoot)
        return true;  // Task End
    plan = own;
    plan.SingleInstance = false;  // the saver holds the lock for the whole set
    plan.UsePassword = false;     // and asks the password for it
    plan.ScreenPlace = place;
    return true;
}

bool DrawsIntoX11Window(const StartupPlan& plan) {
    return plan.Task == StartupTask::Preview ||
           (plan.Task == StartupTask::Show && (plan.EmbedWindow != 0 || plan.EmbedInRoot));
}

bool PlanGuardedShowStartup(const QString& commandLine, const QString& programFolder, StartupPlan& plan) {
    const QStringList words = commandLine.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty() || words.first() != QLatin1String(kGuardedShowSwitch)) return false;
    const uint32_t window = words.size() > 1 ? ReadHackWindowId(words[1]) : 0;
    const QString rest = words.mid(2).join(QLatin1Char(' '));
    plan = StartupPlan{};
    plan.CommandLine = commandLine.simplified();
    if (window == 0 || rest.startsWith(QLatin1String(kGuardedShowSwitch))) return true;  // Task End
    const StartupPlan own = PlanStartup(rest, programFolder, nullptr);
    if (own.Task != StartupTask::Show || own.Window != frmMain || own.EmbedWindow != 0 || own.EmbedInRoot ||
        own.ScreenPlace >= 0)
        return true;
    plan = own;
    plan.EmbedWindow = window;
    plan.SingleInstance = false;  // the guard holds the lock
    plan.UsePassword = false;     // and asks the password
    plan.Guarded = true;
    return true;
}

QString NormaliseCommandLine(const QString& commandLine) {
    QString line = commandLine.toLower().trimmed();
    if (line.isEmpty()) line = QStringLiteral("/c");
    if (!line.startsWith(QLatin1Char('/'))) line.prepend(QLatin1Char('/'));
    return line;
}

namespace {

// The run mode of a line without option switches.
StartupPlan PlanRunLine(const QString& commandLine, const QString& programFolder, bool (*readPasswordFlag)()) {
    StartupPlan plan;
    if (PlanGuardedShowStartup(commandLine, programFolder, plan)) return plan;
    if (PlanScreenShowStartup(commandLine, programFolder, plan)) return plan;
    if (PlanHackStartup(commandLine, plan)) return plan;
    plan.CommandLine = NormaliseCommandLine(commandLine);
    const QString& line = plan.CommandLine;
    const QChar letter = line.size() > 1 ? line.at(1) : QChar();
    if (letter == QLatin1Char('a')) {
        plan.Task = StartupTask::ChangePassword;
    } else if (letter == QLatin1Char('c')) {
        plan.Task = StartupTask::Configure;
        plan.RunMode = kRunConfigure;
    } else if (letter == QLatin1Char('p')) {
        plan.Task = StartupTask::Preview;
        plan.RunMode = kRunPreview;
    } else if (letter == QLatin1Char('s') || letter == QLatin1Char('n') || letter == QLatin1Char('f')) {
        plan.Task = StartupTask::Show;
        if (line != QLatin1String("/f")) {
            plan.SingleInstance = true;
            plan.RunMode = kRunSaver;
            plan.NoMouseMode = line == QLatin1String("/n");
            plan.UsePassword = !plan.NoMouseMode && readPasswordFlag && readPasswordFlag();
        } else {
            plan.RunMode = kRunFramed;
            plan.Window = frmMainFramed;
        }
        // A program in a folder named like the product runs as the demo (not topmost, the
        // cursor visible). The password is never dropped for it: an install prefix or a
        // clone carries that word, and a saver that any key ends is an unlocked screen.
        if (programFolder.toUpper().contains(QLatin1String("VESPER")) && plan.RunMode != kRunFramed)
            plan.RunMode = kRunDemo;
    }
    return plan;
}

StartupPlan MistakePlan(const QString& mistake, bool needsUsage) {
    StartupPlan plan;
    plan.Task = StartupTask::Mistake;
    plan.Mistake = mistake;
    plan.MistakeNeedsUsage = needsUsage;
    return plan;
}

}  // namespace

StartupPlan PlanStartup(const QStringList& arguments, const QString& programFolder, bool (*readPasswordFlag)()) {
    const RunSwitches switches = ReadRunSwitches(arguments, CurrentFolder());
    StartupPlan plan;
    switch (switches.Ask) {
        case SwitchAsk::Help: plan.Task = StartupTask::Help; return plan;
        case SwitchAsk::Version: plan.Task = StartupTask::Version; return plan;
        case SwitchAsk::AddToXScreenSaver: plan.Task = StartupTask::AddToXScreenSaver; return plan;
        case SwitchAsk::Mistake: return MistakePlan(switches.Mistake, switches.MistakeNeedsUsage);
        case SwitchAsk::Run: break;
    }
    const bool anyOption = !switches.Options.isEmpty() || switches.ShowFrameRate;
    QString line = switches.RunWords.join(QLatin1Char(' '));
    // Like a hack started from a terminal: the show in a window, with the options given.
    if (anyOption && line.trimmed().isEmpty()) line = QStringLiteral("-window");
    plan = PlanRunLine(line, programFolder, readPasswordFlag);
    if (anyOption && (plan.Task == StartupTask::Configure || plan.Task == StartupTask::ChangePassword))
        return MistakePlan(QStringLiteral("the option switches set a show's options for one run; the setup dialog "
                                          "and the password dialog take none"),
                           false);
    plan.Options = switches.Options;
    plan.ShowFrameRate = switches.ShowFrameRate;
    return plan;
}

StartupPlan PlanStartup(const QString& commandLine, const QString& programFolder, bool (*readPasswordFlag)()) {
    return PlanStartup(commandLine.split(QLatin1Char(' '), Qt::SkipEmptyParts), programFolder, readPasswordFlag);
}

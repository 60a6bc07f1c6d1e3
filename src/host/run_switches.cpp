// SPDX-License-Identifier: MIT
// The program's switches in the usual form: the help, the version, the XScreenSaver line and
// the option switches of one run.
#include "host/run_switches.h"

#include "platform/files.h"

#include <QFileInfo>

#include <algorithm>

namespace {

enum class ValueKind { Flag, Number, Choice, Path, Text };

// One switch that sets an option. A flag stores its fixed text; a choice maps words to
// stored texts ("word=text|word=text"); a path that names a folder stores it with its
// closing "/", one that names a file stores the file (the folder it lies in is the one
// used), and `companion` (the key of the choice between one picture and all of them in
// turn) is set to `companionText` unless the line sets that key itself.
struct OptionSwitch {
    const char* Name;  // without its leading "--"
    const char* Key;
    ValueKind Kind;
    int Lowest = 0, Highest = 0;
    const char* Fixed = nullptr;
    const char* Companion = nullptr;
    const char* CompanionText = nullptr;
    const char* Value = nullptr;  // the value's name in the usage
    const char* Meaning = "";
};

using K = ValueKind;
const OptionSwitch kOptionSwitches[] = {
    {"speed", "Speed", K::Number, 0, 50, nullptr, nullptr, nullptr, "N", "the pace of the aircraft, 0 fastest .. 50 slowest"},
    {"worldtime-every", "WTFrequency", K::Number, 1, 11, nullptr, nullptr, nullptr, "N", "every Nth scene is a world-time map (1..10, 11 never)"},
    {"cockpit-every", "CPFrequency", K::Number, 1, 21, nullptr, nullptr, nullptr, "N", "every Nth picture scene is a cockpit (1..20, 21 never)"},
    {"titles", "ShowBackName", K::Number, 0, 5, nullptr, nullptr, nullptr, "N",
     "titles: 0 none, 1 background, 2 airline, 3 type metric, 4 type US, 5 changing"},
    {"sound", "PlaySound", K::Flag, 0, 0, "-1", nullptr, nullptr, nullptr, "the scenes' sounds on"},
    {"no-sound", "PlaySound", K::Flag, 0, 0, "0", nullptr, nullptr, nullptr, "the scenes' sounds off"},
    {"backgrounds", "BackImage", K::Path, 0, 0, nullptr, "BackMode", "3", "DIR", "the folder of the background pictures (or a picture in it)"},
    {"second-backgrounds", "2ndBGPath", K::Path, 0, 0, nullptr, nullptr, nullptr, "DIR", "a second folder of background pictures"},
    {"background-mode", "BackMode", K::Choice, 0, 0, "logo=0|one=1|random=3", nullptr, nullptr, "logo|one|random",
     "the logo only, the one picture --backgrounds names, or all of them in turn"},
    {"aircraft", "Aircraft", K::Path, 0, 0, nullptr, "Livery", "2", "DIR", "the folder of the aircraft pictures (or an aircraft in it)"},
    {"second-aircraft", "2ndAcPath", K::Path, 0, 0, nullptr, nullptr, nullptr, "DIR", "a second folder of aircraft pictures"},
    {"aircraft-mode", "Livery", K::Choice, 0, 0, "one=1|change=2", nullptr, nullptr, "one|change",
     "the one aircraft --aircraft names, or every aircraft in turn"},
    {"associate", "Associate", K::Choice, 0, 0, "none=0|background=1|aircraft=2", nullptr, nullptr, "none|background|aircraft",
     "which chooses the other: nothing, the background its aircraft, the aircraft its background"},
    {"cockpit", "Cockpit", K::Text, 0, 0, nullptr, nullptr, nullptr, "NAME", "the cockpit to show, or Random for all in turn"},
    {"stretch", "StretchToFit", K::Flag, 0, 0, "-1", nullptr, nullptr, nullptr, "backgrounds scaled to the screen"},
    {"no-stretch", "StretchToFit", K::Flag, 0, 0, "0", nullptr, nullptr, nullptr, "backgrounds at their own size"},
    {"keep-proportions", "KeepProportions", K::Choice, 0, 0, "stretch=0|whole=1|fill=2", nullptr, nullptr, "stretch|whole|fill",
     "backgrounds stretched to the screen, whole between bands, or filling it with their edges cut"},
    {"subfolders", "IncludeSubfolders", K::Flag, 0, 0, "-1", nullptr, nullptr, nullptr, "the background folders with their sub-folders"},
    {"no-subfolders", "IncludeSubfolders", K::Flag, 0, 0, "0", nullptr, nullptr, nullptr, "the background folders alone"},
    {"smooth", "SmoothPictures", K::Flag, 0, 0, "-1", nullptr, nullptr, nullptr, "backgrounds resampled smoothly"},
    {"no-smooth", "SmoothPictures", K::Flag, 0, 0, "0", nullptr, nullptr, nullptr, "backgrounds with hard pixels"},
    {"scale-aircraft", "ScaleAircraft", K::Flag, 0, 0, "-1", nullptr, nullptr, nullptr, "aircraft scaled down on small screens"},
    {"no-scale-aircraft", "ScaleAircraft", K::Flag, 0, 0, "0", nullptr, nullptr, nullptr, "aircraft at their own size"},
    {"europe-map", "ShowEMap", K::Flag, 0, 0, "-1", nullptr, nullptr, nullptr, "the detailed Europe map among the world-time maps"},
    {"no-europe-map", "ShowEMap", K::Flag, 0, 0, "0", nullptr, nullptr, nullptr, "no Europe map"},
    {"day-night", "EMapDayNight", K::Flag, 0, 0, "-1", nullptr, nullptr, nullptr, "day and night shaded on the Europe map"},
    {"no-day-night", "EMapDayNight", K::Flag, 0, 0, "0", nullptr, nullptr, nullptr, "the Europe map unshaded"},
    {"every-screen", "EveryScreen", K::Flag, 0, 0, "-1", nullptr, nullptr, nullptr, "a show on every screen"},
    {"no-every-screen", "EveryScreen", K::Flag, 0, 0, "0", nullptr, nullptr, nullptr, "the other screens black"},
    {"language", "Language", K::Choice, 0, 0, "en=E|de=D|fr=F", nullptr, nullptr, "en|de|fr", "the language of the titles and dialogs"},
    {"title-font", "TitleFont", K::Text, 0, 0, nullptr, nullptr, nullptr, "FONT", "the font of the titles"},
};

const OptionSwitch* FindOptionSwitch(const QString& name) {
    for (const OptionSwitch& s : kOptionSwitches)
        if (name == QLatin1String(s.Name)) return &s;
    return nullptr;
}

// The run switches, which stay for the run mode: the hack switches (with the id after
// "-window-id"), the member switch of a saver's set (with its screen) and the switch of a
// show its guard started (with the guard's window).
bool IsRunSwitch(const QString& lower, bool& takesNext) {
    QString w = lower;
    if (w.startsWith(QLatin1String("--"))) w.remove(0, 1);
    takesNext = w == QLatin1String("-window-id") || w == QLatin1String("-screen-show") ||
                w == QLatin1String("-guarded-show");
    return takesNext || w == QLatin1String("-root") || w == QLatin1String("-window") ||
           w.startsWith(QLatin1String("-window-id="));
}

// The stored text of a choice's word, empty when the word is not one of them.
QString ChoiceText(const char* choices, const QString& word) {
    for (const QString& pair : QString::fromLatin1(choices).split(u'|')) {
        const qsizetype eq = pair.indexOf(u'=');
        if (word.compare(pair.left(eq), Qt::CaseInsensitive) == 0) return pair.mid(eq + 1);
    }
    return QString();
}

// The stored text of a switch's value, or empty with `mistake` saying what is wrong.
QString ValueText(const OptionSwitch& s, const QString& value, const QString& currentFolder, QString& mistake) {
    const QString name = QStringLiteral("--") + QLatin1String(s.Name);
    switch (s.Kind) {
        case K::Flag: return QString::fromLatin1(s.Fixed);
        case K::Number: {
            bool ok = false;
            const int n = value.trimmed().toInt(&ok);
            if (!ok || n < s.Lowest || n > s.Highest)
                mistake = QStringLiteral("%1 takes a whole number from %2 to %3, not \"%4\"")
                              .arg(name).arg(s.Lowest).arg(s.Highest).arg(value);
            return QString::number(n);
        }
        case K::Choice: {
            const QString text = ChoiceText(s.Fixed, value.trimmed());
            if (text.isEmpty())
                mistake = QStringLiteral("%1 takes one of %2, not \"%3\"").arg(name, QLatin1String(s.Value), value);
            return text;
        }
        case K::Path: {
            if (value.isEmpty()) {
                mistake = name + QStringLiteral(" needs a folder");
                return QString();
            }
            QString path = value.startsWith(u'/') ? value : currentFolder + value;
            path = QFileInfo(path).absoluteFilePath();  // no "." or ".." parts
            if (IsFolder(path)) return path.endsWith(u'/') ? path : path + u'/';
            if (IsReadableFile(path)) return path;
            mistake = QStringLiteral("%1: there is no folder or file \"%2\"").arg(name, value);
            return QString();
        }
        case K::Text:
            if (value.trimmed().isEmpty()) mistake = name + QStringLiteral(" needs a ") + QLatin1String(s.Value);
            return value.trimmed();
    }
    return QString();
}

void Fail(RunSwitches& r, const QString& mistake, bool usage = false) {
    if (r.Ask == SwitchAsk::Mistake) return;  // the first mistake is the one told
    r.Ask = SwitchAsk::Mistake;
    r.Mistake = mistake;
    r.MistakeNeedsUsage = usage;
}

}  // namespace

RunSwitches ReadRunSwitches(const QStringList& arguments, const QString& currentFolder) {
    RunSwitches r;
    struct Set {
        QString Key, Text;
        bool Implied;  // by a path: the line's own choice of that key wins wherever it stands
    };
    QList<Set> sets;
    bool help = false, version = false, add = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString word = arguments[i];
        const QString lower = word.toLower();
        bool takesNext = false;
        if (lower == QLatin1String("--help") || lower == QLatin1String("-h") || lower == QLatin1String("-help") ||
            lower == QLatin1String("/?") || lower == QLatin1String("-?")) {
            help = true;
        } else if (lower == QLatin1String("--version") || lower == QLatin1String("-version")) {
            version = true;
        } else if (lower == QLatin1String("--add-to-xscreensaver")) {
            add = true;
        } else if (lower == QLatin1String("--fps") || lower == QLatin1String("-fps")) {
            r.ShowFrameRate = true;
        } else if (IsRunSwitch(lower, takesNext)) {
            r.RunWords << word;
            if (takesNext && i + 1 < arguments.size()) r.RunWords << arguments[++i];
        } else if (lower.startsWith(QLatin1String("--")) && lower.size() > 2) {
            // "--name value" or "--name=value".
            const qsizetype eq = lower.indexOf(u'=');
            const QString name = lower.mid(2, eq < 0 ? -1 : eq - 2);
            const OptionSwitch* s = FindOptionSwitch(name);
            if (!s) {
                Fail(r, QStringLiteral("unknown switch \"%1\"").arg(word), true);
                continue;
            }
            QString value;
            if (s->Kind != K::Flag) {
                if (eq >= 0) {
                    value = word.mid(eq + 1);
                } else if (i + 1 < arguments.size()) {
                    value = arguments[++i];
                } else {
                    Fail(r, QStringLiteral("--%1 needs a value (%2)").arg(QLatin1String(s->Name), QLatin1String(s->Value)));
                    continue;
                }
            } else if (eq >= 0) {
                Fail(r, QStringLiteral("--%1 takes no value").arg(QLatin1String(s->Name)));
                continue;
            }
            QString mistake;
            const QString text = ValueText(*s, value, currentFolder, mistake);
            if (!mistake.isEmpty()) {
                Fail(r, mistake);
                continue;
            }
            sets.append({QLatin1String(s->Key), text, false});
            if (s->Companion) sets.append({QLatin1String(s->Companion), QLatin1String(s->CompanionText), true});
        } else if (word.startsWith(u'-') && word.size() > 1) {
            Fail(r, QStringLiteral("unknown switch \"%1\"").arg(word), true);
        } else {
            r.RunWords << word;
        }
    }
    for (const Set& set : sets) {
        const bool overridden = set.Implied && std::any_of(sets.begin(), sets.end(), [&](const Set& other) {
                                    return !other.Implied && other.Key == set.Key;
                                });
        if (!overridden) r.Options.append({set.Key, set.Text});
    }
    if (r.Ask == SwitchAsk::Mistake) return r;
    if (help) r.Ask = SwitchAsk::Help;
    else if (version) r.Ask = SwitchAsk::Version;
    else if (add) r.Ask = SwitchAsk::AddToXScreenSaver;
    return r;
}

QString ProgramVersionText() { return QStringLiteral("vesper-orvane " VO_VERSION "\n"); }

namespace {

// A switch and its meaning in the usage; a long switch puts its meaning on a line of its own,
// under the others'.
QString UsageRow(const QString& left, const QString& meaning) {
    constexpr int kColumn = 32;
    const QString head = left.size() < kColumn ? left.leftJustified(kColumn) : left + u'\n' + QString(kColumn, u' ');
    return head + meaning + u'\n';
}

}  // namespace

QString UsageText() {
    QString t = QStringLiteral(
        "Usage: vesper-orvane [/s | /n | /f | /c | /a | /p WINDOW] [OPTION...]\n"
        "       vesper-orvane [-root | -window-id ID | -window] [OPTION...]\n"
        "An air show screen saver: aircraft over pictures, world-time maps and cockpits.\n"
        "\n"
        "Run modes:\n"
        "  /s                 the screen saver, full screen (the password when it is on)\n"
        "  /n                 the same without the password; mouse moves do not end it\n"
        "  /f, -window        the show in an ordinary window\n"
        "  /c                 the setup dialog (also an empty line)\n"
        "  /a                 change the screen-saver password\n"
        "  /p WINDOW          the preview picture inside the X11 window WINDOW\n"
        "  -root              as an XScreenSaver hack: into XSCREENSAVER_WINDOW or the root window\n"
        "  -window-id ID      into the X11 window ID (decimal or 0x...)\n"
        "  Option switches without a run mode open the ordinary window.\n"
        "\n"
        "Options for this run only (the stored options, which /c sets, stay as they are):\n");
    for (const OptionSwitch& s : kOptionSwitches) {
        QString left = QStringLiteral("  --") + QLatin1String(s.Name);
        if (s.Value) left += u' ' + QLatin1String(s.Value);
        t += UsageRow(left, QLatin1String(s.Meaning));
    }
    t += UsageRow(QStringLiteral("  --fps"), QStringLiteral("the frames a second in a corner"));
    t += QStringLiteral(
        "\n"
        "  --add-to-xscreensaver  add the program to the display modes in ~/.xscreensaver\n"
        "  -h, --help             this text\n"
        "  --version              the program's version\n"
        "\n"
        "See vesper-orvane(1).\n");
    return t;
}

QList<OptionSwitchInfo> OptionSwitchList() {
    QList<OptionSwitchInfo> list;
    for (const OptionSwitch& s : kOptionSwitches)
        list.append({QStringLiteral("--") + QLatin1String(s.Name), QLatin1String(s.Key), s.Kind != K::Flag, s.Lowest,
                     s.Highest});
    return list;
}

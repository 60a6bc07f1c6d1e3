// SPDX-License-Identifier: MIT
// The program's switches in the usual form of a Linux program: "--help", "--version",
// "--add-to-xscreensaver", "--fps" and one switch for every option a user sets
// ("--speed N", "--sound", "--backgrounds DIR", ...), which sets that option for this run
// only (settings/run_options.h) and never writes the store. They may stand anywhere on the
// line, before or after the run switches ("/s", "-root", "-window-id ID", ...), which are
// handed on in their order for the run mode to be read from.
#pragma once
#include <QPair>
#include <QString>
#include <QStringList>
#include <QList>

enum class SwitchAsk { Run, Help, Version, AddToXScreenSaver, Mistake };

struct RunSwitches {
    SwitchAsk Ask = SwitchAsk::Run;
    QStringList RunWords;                        // what is left for the run mode
    QList<QPair<QString, QString>> Options;      // store key and text, in the line's order
    bool ShowFrameRate = false;                  // "--fps"
    QString Mistake;                             // for Ask Mistake: one line, no program name
    bool MistakeNeedsUsage = false;              // an unknown switch: the usage follows it
};

// Reads the program's arguments (without the program's name). A path is taken as given
// when absolute, else from `currentFolder` (with its closing "/").
RunSwitches ReadRunSwitches(const QStringList& arguments, const QString& currentFolder);
// The text of "--help".
QString UsageText();
QString ProgramVersionText();

// One option switch, as the XScreenSaver settings file and the tests see it: the switch
// ("--speed"), the store key it sets ("Speed"), and for a number its limits.
struct OptionSwitchInfo {
    QString Switch;
    QString Key;
    bool TakesValue = false;
    int Lowest = 0;
    int Highest = 0;
};
QList<OptionSwitchInfo> OptionSwitchList();

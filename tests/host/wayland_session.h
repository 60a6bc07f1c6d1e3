// SPDX-License-Identifier: MIT
// A headless Wayland desktop for the whole-program tests: sway on wlroots' headless back
// end with two virtual outputs, grim for screenshots, wtype for keys, swaymsg for the
// window tree.
//
// Sway will not run as root. Run as root (as in CI), the session starts sway, its tools and
// the program as the ordinary user kWaylandTestUser (scripts/test makes it), each through
// setpriv; otherwise as the user running the tests. Everything lives in a folder of the
// session's own that this user owns.
#pragma once
#include <QImage>
#include <QJsonObject>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

inline constexpr const char* kWaylandTestUser = "vo-wayland";

class WaylandSession {
public:
    // Empty on success, else why the compositor could not start (the tests skip then).
    QString Start();
    ~WaylandSession();

    QString Base() const { return dir_.path(); }
    QString Config() const { return Base() + QStringLiteral("/config"); }
    QString Temp() const { return Base() + QStringLiteral("/tmp"); }
    // The private folder the program makes inside Temp() for its copies.
    QString PrivateTemp() const;
    QString StoreFile() const { return Config() + QStringLiteral("/vesper-orvane/VesperOrvane32.ini"); }
    // The program, copied where the session's user may run it.
    QString Program() const { return Base() + QStringLiteral("/bin/vesper-orvane"); }

    // The environment of a Wayland client of this session (no X display).
    QProcessEnvironment ClientEnvironment() const;
    // Prepares `p` to run `program args` as the session's user, as a client of the session.
    void Prepare(QProcess& p, const QString& program, const QStringList& args) const;
    // Runs a tool of the session (grim, wtype, swaymsg) to its end; its standard output.
    QByteArray Tool(const QString& program, const QStringList& args, int ms = 10000) const;

    // The window tree of sway (swaymsg -t get_tree).
    QJsonObject Tree() const;
    // The output of the given name ("HEADLESS-1", "HEADLESS-2") as a picture.
    QImage Shot(const QString& output) const;
    // The picture of an area of the whole desktop.
    QImage ShotOf(const QRect& area) const;
    // Types keys: wtype's arguments ("-k", "a"). wtype's keyboard is new to the clients each
    // time, so it waits a moment before the first key for them to take it up.
    void Keys(const QStringList& args) const;
    // Gives the files it made to the session's user.
    void GiveToUser(const QString& path) const;

private:
    // `program args` as the session's user, ending with the test.
    void RunAs(QProcess& p, const QString& program, const QStringList& args) const;

    QTemporaryDir dir_;
    QProcess sway_;
    QString socket_;
    QString swaySocket_;
    bool asUser_ = false;
    unsigned uid_ = 0, gid_ = 0;
};

// The views (windows) of the tree, each with its "name", "output", "rect" and
// "fullscreen_mode"; "output" is added here from the view's place in the tree.
QList<QJsonObject> WaylandViews(const QJsonObject& tree);

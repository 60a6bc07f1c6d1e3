// SPDX-License-Identifier: MIT
// A virtual X server for the whole-program tests.
#pragma once
#include <QProcess>
#include <QString>
#include <QStringList>

// Starts Xvfb in `server` with the given screens; the server picks a free display itself
// and names it (so tests that start servers side by side never share or race for one), and
// it ends with the test process even when that dies. `display` receives ":N". False when
// Xvfb is not installed or did not come up within ten seconds.
bool StartVirtualScreen(QProcess& server, QString& display,
                        const QStringList& screens = {"-screen", "0", "1024x768x24"});
// Ends the server started by StartVirtualScreen (terminate, then kill).
void StopVirtualScreen(QProcess& server);

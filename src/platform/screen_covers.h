// SPDX-License-Identifier: MIT
// Several screens: a full-screen show runs on the primary screen, and every other screen is
// covered by a black window so that no desktop shows beside it. Keys, buttons and mouse
// moves on a cover count as the show's own (a key there ends a saver as it would on the
// show), with mouse positions given in the show window's device pixels.
//
// A saver may also run a show of its own on every other screen: the program once more per
// screen, a member of the saver's set, whose full-screen window opens above that screen's
// cover (which stays beneath as the screen's black when a member cannot run). Members take
// no lock, ask for no password and have a temporary folder each, so that no two processes
// expand pictures into the same files; when the user ends a member's show it tells the
// saver, which ends the whole set (asking its password once, where one is asked).
#pragma once
#include "platform/show_window_events.h"

#include <QString>
#include <QList>
#include <QStringList>
#include <Qt>

#include <cstdint>

class QWidget;

// Covers every screen but the one `show` is on (topmost when the show is); nothing when
// there is only one screen.
void CoverOtherScreens(QWidget* show, const ShowWindowEvents& events, bool topmost);
void RemoveScreenCovers();
int ScreenCoverCount();
// The X11 window ids of the covers, in the order of the desktop's screens.
QList<uint32_t> ScreenCoverWindowIds();

// ---- Canvases for a saver's guard ----------------------------------------------------------

// A native child window over the whole of `window` that Qt never paints (so no repaint of
// the window can wipe what another process draws into it), black where nothing is drawn;
// clicks and moves on it are the window's. Its X11 id, 0 off X11.
uint32_t AddShowCanvas(QWidget* window);
// A canvas on every cover, in the covers' order.
QList<uint32_t> AddCanvasesToCovers();
// The canvas of X11 id `id` black again.
void ClearShowCanvas(uint32_t id);
// The covers' window title ("VesperOrvane cover"; a saver's guard names them as its show
// window once a show draws into them).
void SetScreenCoverCaption(const QString& caption);
// The show's number of a mouse button: 1 left, 2 right, 4 middle; other buttons act like
// the left one.
int ShowButtonNumber(Qt::MouseButton button);

// ---- The shows on the other screens ------------------------------------------------------

// The switch that starts a member: "--screen-show N" (N: the screen's place in the desktop's
// list of screens, from 0), then the saver's own command line.
inline constexpr const char* kScreenShowSwitch = "--screen-show";
// Starts a member for every covered screen that has none running, with the saver's own
// command line after the switch; `tempFolder` (ending in "/", may be empty) holds the
// members' own temporary folders. `endedByUser` runs, from the event loop, when the user
// ended a member's show.
void StartScreenShows(const QString& tempFolder, void (*endedByUser)());
// Asks every member to end (SIGTERM), waits for them, and removes their temporary folders.
void EndScreenShows();
// A member: its show was ended by the user; the saver hears it when the member has gone.
void TellSaverTheShowEnds();

// Several screens: a full-screen show runs on the primary screen, and every other screen is
// covered by a black window so that no desktop shows beside it. Keys, buttons and mouse
// moves on a cover count as the show's own (a key there ends a saver as it would on the
// show), with mouse positions given in the show window's device pixels.
#pragma once
#include "platform/host_window.h"

#include <Qt>

class QWidget;

// Covers every screen but the one `show` is on (topmost when the show is); nothing when
// there is only one screen.
void CoverOtherScreens(QWidget* show, const ShowWindowEvents& events, bool topmost);
void RemoveScreenCovers();
int ScreenCoverCount();
// The show's number of a mouse button: 1 left, 2 right, 4 middle; other buttons act like
// the left one.
int ShowButtonNumber(Qt::MouseButton button);

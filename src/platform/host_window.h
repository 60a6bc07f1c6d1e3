// SPDX-License-Identifier: MIT
// The show window on the desktop: the window that shows Display (borderless over the whole
// screen, an ordinary framed window, or a preview inside another program's window), the
// file-name panel and the input grab of a running saver. The application object is in
// platform/application.h, the screen-saver password in platform/saver_password.h and the
// windows that ask for it in platform/password_windows.h.
//
// Everything here is in device pixels unless it says otherwise: Display is drawn one
// surface pixel to one screen pixel, also on screens that scale their desktop.
#pragma once
#include <QSize>
#include <QSizeF>
#include <QString>
#include <cstdint>

#include "platform/show_window_events.h"

class QWidget;

// ---- The show window ----------------------------------------------------------------

enum ShowWindowKind : int {
    kShowFullScreen = 0,  // frmMain: no frame, covers the screen
    kShowFramed = 1,      // frmMainFramed: an ordinary resizable window
    kShowPreview = 2,     // frmMain as a preview: shows only PBPreview, takes no input
};

// A member of a saver's set (platform/screen_covers.h) opens its full-screen window on the
// screen at `place` in the desktop's list instead of the primary screen, and covers no other
// screen. False when there is no such screen.
bool UseShowScreen(int place);
// Creates the (hidden) show window: full screen on the primary screen, or framed at the
// given client size in desktop units, centred. Display.View becomes the window.
void CreateShowWindow(ShowWindowKind kind, const ShowWindowEvents& events, int framedWidth = 0,
                      int framedHeight = 0);
// Shows it: full screen (topmost or not), or framed; then it takes the keyboard focus.
void ShowShowWindow(bool topmost);
// Hides it and releases its grab; it is destroyed by EndApplication.
void HideShowWindow();
void SetShowWindowCaption(const QString& caption);
// The built-in logo PAbout, its key colour clear, becomes the window's icon.
void UseLogoAsWindowIcon();
// Client area of the show window in device pixels.
int ShowClientWidth();
int ShowClientHeight();
bool ShowWindowMinimized();
// A saver's guard: a canvas over the show window for another process to draw into
// (platform/screen_covers.h); its X11 id.
uint32_t AddShowWindowCanvas();

// Device pixels per desktop unit where the show window is (1 for a show drawn into another
// program's window, whose size is given in its pixels).
double ShowDevicePixelRatio();
// Dots per inch of the show window's device pixels: a screen that doubles its desktop units
// has twice the dots per inch of its desktop units.
QSizeF ShowDotsPerInch();
// The screen a new show window of `kind` opens on: the primary screen for the full-screen
// window, the screen under the mouse for the framed one. Its size in device pixels and its
// device pixels per desktop unit.
QSize OpeningScreenSize(ShowWindowKind kind);
double OpeningScreenRatio(ShowWindowKind kind);

// The file-name panel FFiles with its labels LBackground and LAircraft.
void ShowFileNamesPanel(bool shown);
bool FileNamesPanelShown();
void SetFileNameLabels(const QString& background, const QString& aircraft);
QString FileNameLabel(int which);  // 0 LBackground, 1 LAircraft
// A show without a window of its own (one that a saver's guard started) hands the panel's
// names and its showing to `onNames` and `onShown`, for the guard to show them.
void HandFileNamesTo(void (*onNames)(const QString& background, const QString& aircraft), void (*onShown)(bool));

// ---- Preview ------------------------------------------------------------------------

// The X11 window id at the start of text (decimal digits), 0 when there are none or the
// number does not fit 32 bits.
uint32_t ReadWindowId(const QString& text);
// Makes the preview window a child of X11 window hostId, filling its client area and
// following its size. False, with nothing shown, when hostId is 0 or no such window exists.
// When the host window goes away the program is asked to end (RequestQuit).
bool ParentShowWindowTo(uint32_t hostId);

// ---- A running saver ------------------------------------------------------------------

// While on, the show window holds the keyboard and the pointer so that no other window
// takes input; asked for before the window is up, the grab is taken when it appears.
void SetSaverInputGrab(bool on);

// ---- The end of the program ------------------------------------------------------------

// Closes whatever modal window is open (dialogs as by Cancel, the password prompt as by
// Escape, an open popup), so that the program can end from inside their event loops.
void CloseModalWindows();
// Destroys the show window and the application made by StartApplication
// (platform/application.h).
void EndApplication();

// The show window on the desktop: the application object, the window that shows Display
// (borderless over the whole screen, an ordinary framed window, or a preview inside another
// program's window), the file-name panel, the input grab of a running saver, and the
// screen-saver password (its store, the change dialog and the prompt over the show).
//
// Everything here is in device pixels unless it says otherwise: Display is drawn one
// surface pixel to one screen pixel, also on screens that scale their desktop.
#pragma once
#include <QByteArray>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <cstdint>

class QWidget;

// ---- The application ----------------------------------------------------------------

// Before StartApplication: the window system to use. A desktop session on Wayland gets
// native Wayland windows (X11 when Qt cannot reach the compositor); `drawsIntoX11Window`
// (a preview or a show inside another program's X11 window, given by its id) asks for X11,
// also through XWayland. False, with the reason on stderr, when X11 is needed and no X
// server is reachable.
bool ChooseWindowSystem(bool drawsIntoX11Window);
// Creates the GUI application once (nothing when one exists, as in the tests). Windows
// closing never ends the event loop by themselves: the show decides when the program ends.
// A show (`forShow`) gets Qt's own event dispatcher rather than GLib's main loop, unless
// QT_NO_GLIB says otherwise.
void StartApplication(int& argc, char** argv, bool forShow = false);
// Whether the windows are X11 windows (Qt's xcb platform).
bool WindowsAreX11();
// A Wayland session: WAYLAND_DISPLAY is set or XDG_SESSION_TYPE is "wayland".
bool InWaylandSession();
// Whether a window of this program can hold the keyboard and the pointer for itself: on
// X11, outside a Wayland session. In a Wayland session (also on X11 through XWayland) the
// compositor keeps that to itself and its own locker.
bool WindowsCanHoldInput();
// Destroys the show window and the application made by StartApplication.
void EndApplication();
// The arguments after the program name, joined by single blanks, as one command line.
QString CommandLineText(int argc, char** argv);
// The folder that holds the running program, without a closing "/".
QString ProgramFolder();

// ---- The show window ----------------------------------------------------------------

enum ShowWindowKind : int {
    kShowFullScreen = 0,  // frmMain: no frame, covers the screen
    kShowFramed = 1,      // frmMainFramed: an ordinary resizable window
    kShowPreview = 2,     // frmMain as a preview: shows only PBPreview, takes no input
};

// What the show window reports. Any handler may be null.
struct ShowWindowEvents {
    void (*KeyDown)(int keyCode) = nullptr;            // Windows virtual-key number
    void (*MouseDown)(int button) = nullptr;           // 1 left, 2 right, 4 middle
    void (*MouseMove)(double x, double y) = nullptr;   // device pixels on the window
    void (*Resized)(int width, int height) = nullptr;  // client area, device pixels
    void (*CloseRequested)() = nullptr;                // the user or the desktop closes it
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

// ---- The screen-saver password --------------------------------------------------------
// The desktop's flag and a salted Argon2id hash of the password live in the per-user store,
// application "Desktop", section "ScreenSaver". The password itself is never stored.

bool DesktopAsksForPassword();               // "ScreenSaveUsePassword" is a non-zero number
void SetDesktopAsksForPassword(bool ask);
bool SaverPasswordSet();                     // a hash is stored
bool CheckSaverPassword(const QByteArray& password);  // true when none is set, too
bool StoreSaverPassword(const QByteArray& password);  // false when hashing or storing fails
// The change that the password dialog makes: the current password must be right when one
// is set, the new one is typed twice (both empty keep the password as it is), and `ask`
// becomes the desktop's flag. Returns an empty text on success, else the reason, and
// changes nothing then. The reason is in `language` (1 English, 2 German, 3 French).
QString ApplyPasswordChange(const QByteArray& current, const QByteArray& newPassword,
                            const QByteArray& confirmation, bool ask, int language = 1);
// Wrong passwords make the next try wait, as PAM's fail delay does: 1 s after the first
// wrong one, twice as long after each further one, at most 30 s; the right one starts the
// count afresh. `nowMs` is the program's monotonic clock (MonotonicMs), which tests replace
// with their own.
int PasswordRetryDelayMs(int wrongTries);
enum class PasswordTry { Right, Wrong, TooEarly };
// Checks a typed password unless the last wrong one's delay is still running (TooEarly: the
// password is not even looked at).
PasswordTry TrySaverPassword(const QByteArray& password, double nowMs);
// Milliseconds from nowMs until a password may be tried again (0: at once).
double PasswordWaitMs(double nowMs);
void ForgetWrongPasswords();
// The password dialog, modal, in `language` (1 English, 2 German, 3 French), over `owner`
// when there is one. Where the saver cannot lock (a Wayland session) it says so at its top.
void RunPasswordChangeDialog(int language = 1, QWidget* owner = nullptr);
QString PasswordDialogTitle(int language);
// The prompt over the show window; true only when the right password was entered (or none
// is set). Escape, or half a minute without typing, gives false.
bool PromptForSaverPassword();
bool PasswordPromptOpen();

// ---- The end of the program ------------------------------------------------------------

// Closes whatever modal window is open (dialogs as by Cancel, the password prompt as by
// Escape, an open popup), so that the program can end from inside their event loops.
void CloseModalWindows();

// SPDX-License-Identifier: MIT
// The screen-saver password. The desktop's flag and a salted Argon2id hash of the password
// live in the per-user store, application "Desktop", section "ScreenSaver". The password
// itself is never stored. No widget code: the windows that ask for it are in
// platform/password_windows.h.
#pragma once
#include <QByteArray>

bool DesktopAsksForPassword();               // "ScreenSaveUsePassword" is a non-zero number
void SetDesktopAsksForPassword(bool ask);
bool SaverPasswordSet();                     // a hash is stored
bool CheckSaverPassword(const QByteArray& password);  // true when none is set, too
bool StoreSaverPassword(const QByteArray& password);  // false when hashing or storing fails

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

// Overwrites a typed password's bytes before they are let go, and empties `bytes`.
void WipeBytes(QByteArray& bytes);

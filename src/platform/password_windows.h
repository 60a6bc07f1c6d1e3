// SPDX-License-Identifier: MIT
// The windows that ask for the screen-saver password (platform/saver_password.h keeps it):
// the dialog that changes it and the prompt over the show window.
#pragma once
#include <QByteArray>
#include <QString>

class QWidget;

// The change that the password dialog makes: the current password must be right when one
// is set, the new one is typed twice (both empty keep the password as it is), and `ask`
// becomes the desktop's flag. Returns an empty text on success, else the reason, and
// changes nothing then. The reason is in `language` (1 English, 2 German, 3 French).
QString ApplyPasswordChange(const QByteArray& current, const QByteArray& newPassword,
                            const QByteArray& confirmation, bool ask, int language = 1);
// The password dialog, modal, in `language` (1 English, 2 German, 3 French), over `owner`
// when there is one. Where the saver cannot lock (a Wayland session) it says so at its top.
void RunPasswordChangeDialog(int language = 1, QWidget* owner = nullptr);
QString PasswordDialogTitle(int language);

// The show window the prompt opens over; null for none (a preview takes no input). The show
// window sets it when it is made.
void SetPasswordPromptOwner(QWidget* showWindow);
// The prompt over the show window; true only when the right password was entered (or none
// is set). Escape, or half a minute without typing, gives false.
bool PromptForSaverPassword();
// While it is open the show window and the screen covers pass no input on.
bool PasswordPromptOpen();
// Ends an open prompt as Escape would (the program is ending).
void ClosePasswordPrompt();

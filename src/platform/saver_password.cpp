// SPDX-License-Identifier: MIT
// The screen-saver password kept as the desktop keeps it: a flag and a salted Argon2id hash
// in the per-user store, with the growing delay after wrong tries. No window here.
#include "platform/saver_password.h"

#include "platform/store.h"

#include <sodium.h>

#include <algorithm>

namespace {

const char* const kDesktopStore = "Desktop";
const char* const kSaverSection = "ScreenSaver";
const char* const kUsePasswordKey = "ScreenSaveUsePassword";
const char* const kPasswordHashKey = "ScreenSavePasswordHash";

int WrongTries = 0;
double NextTryAtMs = 0;

}  // namespace

void WipeBytes(QByteArray& bytes) {
    if (!bytes.isEmpty()) sodium_memzero(bytes.data(), size_t(bytes.size()));
    bytes.clear();
}

bool DesktopAsksForPassword() {
    const QString text = GetSetting(kDesktopStore, kSaverSection, kUsePasswordKey, QString()).trimmed();
    bool ok = false;
    const qlonglong v = text.toLongLong(&ok);
    return ok && v != 0;
}

void SetDesktopAsksForPassword(bool ask) {
    SaveSetting(kDesktopStore, kSaverSection, kUsePasswordKey, ask ? QStringLiteral("1") : QStringLiteral("0"));
}

bool SaverPasswordSet() {
    return !GetSetting(kDesktopStore, kSaverSection, kPasswordHashKey, QString()).trimmed().isEmpty();
}

bool CheckSaverPassword(const QByteArray& password) {
    const QByteArray hash = GetSetting(kDesktopStore, kSaverSection, kPasswordHashKey, QString()).trimmed().toLatin1();
    if (hash.isEmpty()) return true;
    // A damaged hash matches nothing: the show then stays up rather than ending unasked.
    if (sodium_init() < 0 || hash.size() >= crypto_pwhash_STRBYTES) return false;
    return crypto_pwhash_str_verify(hash.constData(), password.constData(),
                                    (unsigned long long)password.size()) == 0;
}

bool StoreSaverPassword(const QByteArray& password) {
    if (sodium_init() < 0) return false;
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(hash, password.constData(), (unsigned long long)password.size(),
                              crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        return false;
    const QString text = QString::fromLatin1(hash);
    SaveSetting(kDesktopStore, kSaverSection, kPasswordHashKey, text);
    return GetSetting(kDesktopStore, kSaverSection, kPasswordHashKey, QString()) == text;
}

int PasswordRetryDelayMs(int wrongTries) {
    if (wrongTries <= 0) return 0;
    return wrongTries > 5 ? 30000 : std::min(30000, 1000 << (wrongTries - 1));
}

PasswordTry TrySaverPassword(const QByteArray& password, double nowMs) {
    if (PasswordWaitMs(nowMs) > 0) return PasswordTry::TooEarly;
    if (CheckSaverPassword(password)) {
        ForgetWrongPasswords();
        return PasswordTry::Right;
    }
    ++WrongTries;
    NextTryAtMs = nowMs + PasswordRetryDelayMs(WrongTries);
    return PasswordTry::Wrong;
}

double PasswordWaitMs(double nowMs) { return std::max(0.0, NextTryAtMs - nowMs); }

void ForgetWrongPasswords() {
    WrongTries = 0;
    NextTryAtMs = 0;
}

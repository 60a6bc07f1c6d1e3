// SPDX-License-Identifier: MIT
// Runs a block of a test as if the machine were set to another time zone: TZ is set (and the
// C library told) for the block's lifetime, then put back as it was.
#pragma once
#include <QByteArray>
#include <QtGlobal>

#include <ctime>

struct ScopedTimeZone {
    QByteArray saved;
    bool had;
    explicit ScopedTimeZone(const char* zone) : saved(qgetenv("TZ")), had(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    ~ScopedTimeZone() {
        if (had) qputenv("TZ", saved);
        else qunsetenv("TZ");
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;
};

// SPDX-License-Identifier: MIT
// The subsolar point against the reference of almanac.h.
#include "almanac.h"
#include "worldtime/solar.h"

#include <QDateTime>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace {

// The subsolar point as the map places it: the point for the clock's date and time, its
// longitude shifted by the hours until GMT noon.
void MapSubsolar(const QDateTime& utc, float offset, double& lat, double& lon) {
    const QDateTime local = utc.addSecs(qint64(offset * 3600));
    const QTime t = local.time();
    const double hours = t.hour() + t.minute() / 60.0 + t.second() / 3600.0;
    const GeoPoint p = SubsolarPoint(local.date().year(), local.date().month(), local.date().day(), offset, hours);
    lat = p.Lat;
    lon = Wrap180(p.Lon + (12 + offset - hours) * 15);
}

TEST(SubsolarAccuracy, TwoHundredInstantsFrom2000To2050WithinTwoHundredthsOfADegree) {
    const QDateTime start(QDate(2000, 1, 1), QTime(0, 0), QTimeZone::utc());
    const QDateTime end(QDate(2050, 12, 31), QTime(23, 59), QTimeZone::utc());
    const qint64 span = start.secsTo(end);
    std::vector<QDateTime> instants;
    // 196 instants at an irregular step (every hour of the day and season comes up), and
    // the year ends where a table once went past the Earth's tilt.
    for (int i = 0; i < 196; ++i) instants.push_back(start.addSecs(span / 196 * i + i * 7919));
    for (int year : {2026, 2027})
        for (int day : {24, 25})
            instants.push_back(QDateTime(QDate(year, 12, day), QTime(18, 30), QTimeZone::utc()));
    ASSERT_EQ(instants.size(), 200u);
    double maxLat = 0, maxLon = 0;
    for (const QDateTime& t : instants) {
        const QDate d = t.date();
        const QTime c = t.time();
        double refLat = 0, refLon = 0;
        AlmanacSubsolar(JulianDate(d.year(), d.month(), d.day(), c.hour() + c.minute() / 60.0 + c.second() / 3600.0),
                        refLat, refLon);
        for (float offset : {0.0f, 2.0f, -9.5f}) {
            double lat = 0, lon = 0;
            MapSubsolar(t, offset, lat, lon);
            maxLat = std::max(maxLat, std::fabs(lat - refLat));
            maxLon = std::max(maxLon, std::fabs(Wrap180(lon - refLon)));
            EXPECT_NEAR(lat, refLat, 0.02) << t.toString(Qt::ISODate).toStdString() << " offset " << offset;
            EXPECT_NEAR(Wrap180(lon - refLon), 0, 0.02) << t.toString(Qt::ISODate).toStdString() << " offset " << offset;
        }
    }
    std::printf("subsolar point at 200 instants 2000-2050: latitude within %.4f, longitude within %.4f degrees\n",
                maxLat, maxLon);
}

}  // namespace

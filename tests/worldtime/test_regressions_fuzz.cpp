// SPDX-License-Identifier: MIT
// Location files found by fuzzing; each once failed a sanitizer build.
#include "scene/world_scene.h"
#include "settings/location_store.h"
#include "worldtime/locations.h"
#include "worldtime/solar.h"

#include "common/fixtures.h"

#include <QLocale>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

// A "wtloc.txt" record whose offset reads as 66666666666666666 hours: the city clock
// converted the hours to int (undefined beyond its range), and the short time text then
// multiplied the hours by 60 in int.
TEST(CityClockRegressions, OffsetsOfAnySizeGiveATimeOfDay) {
    SetDefaultReferenceLocation();
    LoadBuiltInLocations();
    const auto records = ParseLocationFile("Lima,66666666666666666 -12, 0, 66666666666666666, , 0, \r\n");
    ASSERT_EQ(records.size(), 1u);
    LocationTable[0].CurrentOffset = 0;
    const float offsets[] = {records[0].StandardOffset, -records[0].StandardOffset,
                             std::numeric_limits<float>::infinity(), 3.0e38f};
    for (float offset : offsets) {
        LocationTable[1].CurrentOffset = offset;
        const QString text = CityTimeText(12.0, 1);
        EXPECT_FALSE(text.isEmpty()) << offset;
    }
    // Infinite offsets on both sides make no number at all.
    LocationTable[0].CurrentOffset = LocationTable[1].CurrentOffset = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(CityTimeText(12.0, 1).isEmpty());
    EXPECT_EQ(ClockText(std::nan("")), QStringLiteral("0:0"));
    EXPECT_EQ(ClockText(1e300).left(11), QStringLiteral("2147483647:"));
    EXPECT_FALSE(ShortTimeText(QStringLiteral("2147483647:2147483647")).isEmpty());
    SetDefaultReferenceLocation();
    LoadBuiltInLocations();
}

// SPDX-License-Identifier: MIT
// "wtloc.txt" in the background folder as something no reader should take in whole: the
// built-in cities and the default reference location stay, and nothing blocks.
#include "worldtime/locations.h"

#include "common/fixtures.h"
#include "common/outside_files.h"
#include "settings/location_store.h"
#include "settings/settings.h"
#include "time_zone.h"

#include <gtest/gtest.h>

namespace {

QStringList LocationNamesAtStart(const QString& backgrounds) {
    UseFreshSettingsFolder();
    Settings.BackFolder = backgrounds;
    SetDefaultReferenceLocation();
    LoadBuiltInLocations();
    LoadStoredReferenceLocation();
    LoadLocationFile();
    QStringList names;
    for (const LocationRecord& r : LocationTable) names << r.Name;
    return names;
}

TEST(LocationFile, ALocationFileThatIsNoFileToReadLeavesTheBuiltInCities) {
    ScopedTimeZone zone{"UTC"};
    const BlockingWatch watch(20);
    TempFolder empty;
    const QStringList builtIn = LocationNamesAtStart(empty.folder());
    for (OutsideKind kind : kOutsideKinds) {
        SCOPED_TRACE(OutsideKindName(kind));
        TempFolder backgrounds;
        ASSERT_TRUE(MakeOutsideFile(kind, backgrounds.file("wtloc.txt"), "Reykjavik, 64.09, -21.56, 0, 0, 0, 0\r\n"));
        const int64_t before = BytesReadSoFar();
        EXPECT_EQ(LocationNamesAtStart(backgrounds.folder()), builtIn);
        EXPECT_LT(BytesReadSoFar() - before, 1 << 20);
    }
}

}  // namespace

// SPDX-License-Identifier: MIT
// The scene cycle: kind, composition, aircraft, title, flight set-up, the three-second
// minimum, sound, transition and flight, scene after scene.
#include "scene/sequencer.h"

#include "core/numbers.h"
#include "core/paths.h"
#include "effects/effects.h"
#include "media/catalogue.h"
#include "platform/events.h"
#include "platform/host_window.h"
#include "platform/memory.h"
#include "platform/show_surfaces.h"
#include "product/captions.h"
#include "product/data_file.h"
#include "scene/annotations.h"
#include "scene/background.h"
#include "scene/choosers.h"
#include "scene/cockpit.h"
#include "scene/flight.h"
#include "scene/sound.h"
#include "scene/sprites.h"
#include "scene/titles.h"
#include "scene/world_scene.h"
#include "settings/run_mode.h"
#include "settings/settings.h"

#include <cmath>

int16_t SceneKind = kSceneOrdinary;
double SceneMinimumMs = 3000;
void (*SceneStartObserver)() = nullptr;

namespace {

// The state one cycle carries from scene to scene; empty when a cycle begins.
struct CycleStateRecord {
    QString BackgroundEntry;  // what ComposeBackground is handed in ordinary scenes
    QString CodeText;         // codes for the association choosers
    QString SoundCode;        // region code of the last picture scene's background
    int32_t PictureX = 0;     // left and top of the scene's picture on the Display
    int32_t PictureY = 0;
    int16_t BaseLine = 0;     // vertical reference of the flight path
};

// SceneNumber is a 32-bit real counted up for ever, but the scene of the last world-time
// scene is kept in 16 bits. Long before it would no longer fit, both are taken back by the
// same multiple of every possible world-time frequency (1..11), which leaves the order of
// scenes and the compass after a world-time scene exactly as they were.
constexpr float kSceneNumberWrapAt = 30000;
constexpr float kSceneNumberWrapBy = 27720;  // least common multiple of 1..11

bool IsMultiple(float number, int16_t of) {
    return of > 0 && std::fmod(double(number), double(of)) == 0;
}

// The scene's base line: 20 % of the picture's height below its top.
int16_t BaseLineFor(int32_t pictureY) { return RoundToInt16(pictureY + 0.2 * (DisplayHeight - 2.0 * pictureY)); }

bool FollowsWorldTimeScene() { return SceneCounters.SceneNumber == SceneCounters.LastWorldTimeScene + 1.0f; }

// The airline/region pairs of the product data file, five characters a record.
QStringList PairRecords() {
    QStringList records;
    const QString& pairs = ProductData.PairCodes;
    for (int i = 0; i + 5 <= pairs.size(); i += 5) records.append(pairs.mid(i, 5));
    return records;
}

// The region compass on the Display over the picture still showing, in the scene right
// after a world-time scene.
bool DrawCompassAfterWorldTime(const QString& region) {
    DrawRegionCompass(region, EffectCentreX, EffectCentreY);
    return CycleCurrent();
}

bool LoadSceneAircraft() {
    return LoadAircraft(SceneCounters.AircraftIndex, SpriteWidth, SpriteHeight, PathCode);
}

// Kind 0: the background first, then an aircraft that its codes (and the airlines of its
// region) may choose.
bool ComposeOrdinaryScene(CycleStateRecord& c) {
    if (!ComposeBackground(c.BackgroundEntry, Display, c.CodeText, c.PictureX, c.PictureY)) return false;
    const QString region = BackgroundRegion(c.BackgroundEntry);
    c.SoundCode = region;
    for (const QString& record : PairRecords())
        if (record.mid(3, 2) == region) c.CodeText.prepend(record.left(3));
    ChooseAircraftIndex(Settings.Associate, c.CodeText, SceneCounters.AircraftIndex);
    // The compass uses the work surfaces of the sprite, so the aircraft is loaded after it.
    if (FollowsWorldTimeScene() && !DrawCompassAfterWorldTime(region)) return false;
    if (!LoadSceneAircraft()) return false;
    c.BaseLine = BaseLineFor(c.PictureY);
    SceneCounters.PictureSceneNumber += 1;
    return true;
}

// Kind 1: the aircraft first, then a background of one of its airline's regions.
bool ComposeAircraftChoosesScene(CycleStateRecord& c) {
    ChooseAircraftIndex(Settings.Associate, c.CodeText, SceneCounters.AircraftIndex);
    c.CodeText.clear();
    const bool compass = FollowsWorldTimeScene();
    if (!compass && !LoadSceneAircraft()) return false;
    const QString airline = MediaLists.AircraftList.value(SceneCounters.AircraftIndex).left(3);
    for (const QString& record : PairRecords())
        if (record.left(3) == airline) c.CodeText.prepend(record.mid(3, 2) + QLatin1Char(' '));
    int16_t chosen = 0;
    ChooseByAssociation(2, c.CodeText, chosen, MediaLists.BackgroundCount, MediaLists.BackgroundList,
                        MediaLists.BackgroundShown);
    QString unusedCode;
    if (!ComposeBackground(c.CodeText, Display, unusedCode, c.PictureX, c.PictureY)) return false;
    const QString region = BackgroundRegion(c.CodeText);
    c.SoundCode = region;
    if (compass) {
        if (!DrawCompassAfterWorldTime(region)) return false;
        if (!LoadSceneAircraft()) return false;
    }
    c.BaseLine = BaseLineFor(c.PictureY);
    SceneCounters.PictureSceneNumber += 1;
    return true;
}

bool ComposeWorldTimeScene(CycleStateRecord& c) {
    QString noCodes;
    ChooseAircraftIndex(Settings.Associate, noCodes, SceneCounters.AircraftIndex);
    if (!RunWorldTimeScene(Display, c.PictureX, c.PictureY, SceneCounters.AircraftIndex, BackTitle)) return false;
    if (!LoadSceneAircraft()) return false;
    SceneCounters.LastWorldTimeScene = RoundToInt16(SceneCounters.SceneNumber);
    c.BaseLine = BaseLineFor(c.PictureY);
    return true;
}

// Kind 3: the cockpit with its caption, codes and sky, then an aircraft (of the cockpit's
// family when the background chooses the aircraft); the horizon becomes the base line and
// the picture offsets keep the values of the previous scene. A cockpit that cannot be
// loaded gives an ordinary scene instead.
bool ComposeCockpitKind(CycleStateRecord& c) {
    bool shown = false;
    if (!ComposeCockpitScene(SceneCounters.CockpitIndex, SceneCounters.SkyIndex, c.CodeText, c.BaseLine, shown))
        return false;
    if (!shown) {
        SceneKind = kSceneOrdinary;
        return ComposeOrdinaryScene(c);
    }
    ChooseAircraftIndex(Settings.Associate, c.CodeText, SceneCounters.AircraftIndex);
    if (!LoadSceneAircraft()) return false;
    SceneCounters.PictureSceneNumber += 1;
    return true;
}

bool ComposeScene(CycleStateRecord& c) {
    switch (SceneKind) {
        case kSceneAircraftChooses: return ComposeAircraftChoosesScene(c);
        case kSceneWorldTime: return ComposeWorldTimeScene(c);
        case kSceneCockpit: return ComposeCockpitKind(c);
        default: return ComposeOrdinaryScene(c);
    }
}

// The model code of the scene's aircraft: characters 4-6 of its list entry, which the
// caption carries in brackets; "XXX" when it has none.
QString CaptionModelCode() {
    const int bracket = AircraftCaption.indexOf(QLatin1Char('('));
    return bracket < 0 ? QStringLiteral("XXX") : AircraftCaption.mid(bracket + 4, 3);
}

void DrawSceneTitle() {
    if (Settings.ShowBackName == 0) {
        // No title: the framed window keeps its own caption.
        FramedCaption = QStringLiteral(" Vesper Orvane");
        return;
    }
    int16_t mode = Settings.ShowBackName;
    if (mode == 5) mode = RandomInRange(1, 4);
    if (mode == 2) {
        const int bracket = AircraftCaption.indexOf(QLatin1Char('('));
        BackTitle = bracket < 0 ? AircraftCaption : AircraftCaption.left(bracket);
    } else if (mode == 3 || mode == 4) {
        BackTitle = DataCardText(CaptionModelCode(), int16_t(mode - 3));
    }
    int32_t ruleY = 0;
    int16_t status = 0;
    DrawTitle(Pbox[kSceneSurface], ruleY, BackTitle, kTitleGold, RGB(0, 0, 0), status);
}

// In the one-picture mode the background entry is the listed picture of Settings.BackImage.
QString SpecificBackgroundEntry() {
    QString folder, name, extension;
    SplitPath(Settings.BackImage, folder, name, extension);
    const QString wanted = name.toUpper() + QLatin1Char('.');
    for (int i = 1; i <= MediaLists.BackgroundCount && i < MediaLists.BackgroundList.size(); ++i)
        if (MediaLists.BackgroundList[i].toUpper().contains(wanted)) return MediaLists.BackgroundList[i];
    return name;
}

void ResetCounters() {
    SceneCounters.SceneNumber = 0;
    SceneCounters.PictureSceneNumber = 1;
    SceneCounters.LastWorldTimeScene = 9999;
    SceneCounters.AircraftIndex = 0;
}

void WrapSceneNumber() {
    if (SceneCounters.SceneNumber < kSceneNumberWrapAt) return;
    SceneCounters.SceneNumber -= kSceneNumberWrapBy;
    SceneCounters.LastWorldTimeScene = RoundToInt16(SceneCounters.LastWorldTimeScene - double(kSceneNumberWrapBy));
}

// One scene; false when the cycle was abandoned.
bool RunScene(CycleStateRecord& c, int16_t wtFrequency, int16_t cockpitInterval) {
    const double sceneStart = MonotonicMs();
    ForcedEffect = 0;
    EffectCentreX = 0;
    EffectCentreY = 0;
    if (SceneStartObserver) SceneStartObserver();
    if (!CycleCurrent()) return false;

    SceneKind = DecideSceneKind(SceneCounters.SceneNumber, SceneCounters.PictureSceneNumber, wtFrequency,
                                cockpitInterval, Settings.Associate, Settings.BackMode);
    if (!ComposeScene(c) || !CycleCurrent()) return false;
    DrawSceneTitle();
    // The picture the scene was composed from (as large as the file's picture, or the
    // Display) is done with: the scene picture holds what it gave.
    ReleaseSurface(Pbox[kLoadSurface]);

    WrapSceneNumber();
    SceneCounters.SceneNumber += 1;
    float r = 1;
    SetUpFlight(PathCode, c.PictureX, c.PictureY, r, c.BaseLine);
    const int32_t delayCount = StepDelayCount(r);

    // The previous picture stays up until the scene has had its minimum time, composition
    // included.
    if (!WaitUntil(sceneStart + SceneMinimumMs)) return false;
    if (Settings.SoundOn) PlaySceneSound(c.SoundCode);
    SetFileNameLabels(CurrentBackground, AircraftCaption);
    if (!RunTransition(EffectCentreX, EffectCentreY)) return false;
    FirstScene = false;
    if (RunMode == kRunFramed) SetShowWindowCaption(FramedCaption);
    const bool flown = FlyAircraft(delayCount);
    // A cockpit frame's sprite and mask, each as large as the Display, are only the flight's:
    // kept, they would hold their memory through every later scene for the next cockpit
    // scene, which builds its own.
    ReleaseSurface(Pbox[kCockpitSprite]);
    ReleaseSurface(Pbox[kCockpitMask]);
    GiveBackFreeMemory();
    return flown;
}

}  // namespace

int16_t DecideSceneKind(float sceneNumber, float pictureSceneNumber, int16_t wtFrequency,
                        int16_t cockpitInterval, int16_t associate, int16_t backMode) {
    int16_t kind = kSceneOrdinary;
    if (associate == 2 && backMode != 1) kind = kSceneAircraftChooses;
    if (wtFrequency != kNoWorldTimeScenes && IsMultiple(sceneNumber, wtFrequency)) kind = kSceneWorldTime;
    if (cockpitInterval != kNoCockpitScenes && wtFrequency != 1 && IsMultiple(pictureSceneNumber, cockpitInterval))
        kind = kSceneCockpit;
    return kind;
}

void RunSceneCycle(int16_t wtFrequency, int16_t cockpitInterval, int16_t keepCounters) {
    if (keepCounters == 0) ResetCounters();
    CycleStateRecord cycle;
    if (Settings.BackMode == 1) cycle.BackgroundEntry = SpecificBackgroundEntry();
    while (RunScene(cycle, wtFrequency, cockpitInterval)) {
    }
}

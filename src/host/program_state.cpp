// SPDX-License-Identifier: MIT
#include "host/program_state.h"

#include "effects/catalogue.h"
#include "effects/effects.h"
#include "effects/pacing.h"
#include "host/desktop.h"
#include "host/show.h"
#include "media/catalogue.h"
#include "media/packed.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/presentation.h"
#include "platform/shared_put_x11.h"
#include "platform/show_surfaces.h"
#include "platform/store.h"
#include "platform/surface.h"
#include "platform/system.h"
#include "product/captions.h"
#include "product/data_file.h"
#include "scene/background.h"
#include "scene/flight.h"
#include "scene/map_render.h"
#include "scene/miniature.h"
#include "scene/sequencer.h"
#include "scene/sprites.h"
#include "scene/titles.h"
#include "scene/world_scene.h"
#include "settings/run_mode.h"
#include "settings/settings.h"
#include "setup/controls.h"
#include "setup/frame.h"
#include "setup/setup_form.h"
#include "worldtime/locations.h"
#include "worldtime/map_frame.h"

#include <algorithm>
#include <memory>
#include <type_traits>

// Every record of the list in program_state.h, once: the snapshot and the reset are both
// made from this list, so a record added here is kept and reset alike.
#define VO_PROGRAM_RECORDS(X)                                                                   \
    X(Display) X(Pbox) X(P8x8pat) X(PBPreview) X(tile) X(PAbout) X(SmallLogo) X(PWindrose)     \
    X(IMap) X(DisplayWidth) X(DisplayHeight) X(TitleFontSize) X(FirstScene) X(TwipsPerPixelX)  \
    X(TwipsPerPixelY) X(PresentIntervalMs) X(CycleGeneration) X(RunningGeneration)             \
    X(QuitRequested) X(LastSoundRequest) X(StepTimerTick) X(SharedPuts) X(Settings)            \
    X(SettingsSaved) X(RunMode) X(UsePassword) X(NoMouseMode) X(ShowRestartPending)            \
    X(MouseMoveCountdown) X(ShowWindow) X(EmbedWindowId) X(EmbedInRoot) X(LocationTable)       \
    X(LocationCount) X(DefaultReference) X(ReferenceStored) X(ClockLocation) X(MapFrame)       \
    X(MediaLists) X(TempFileName) X(ProductData) X(VersionText) X(AnnotationState)             \
    X(ForcedEffect) X(EffectCentreX) X(EffectCentreY) X(EffectOrder) X(EffectOrderPosition)    \
    X(PaceStepCalls) X(PaceStepWeight) X(TransitionStepObserver) X(TransitionSource)           \
    X(TransitionTarget) X(PaceNoDelay) X(SceneKind) X(SceneMinimumMs) X(SceneStartObserver)    \
    X(HoldBackground) X(CurrentBackground) X(BackTitle) X(FlightX) X(FlightY) X(StepX)         \
    X(StepY) X(FlightDirection) X(LeftLimit) X(RightLimit) X(FlightFramesDrawn)                \
    X(AircraftCaption) X(PathCode) X(SpriteWidth) X(SpriteHeight) X(FramedCaption)             \
    X(WorldClock) X(MapRotation) X(WorldTimeInstant) X(WorldLayout) X(MarksOnMap) X(frmSetup) X(CalibrationTimeOfDay)       \
    X(LastMouseX) X(LastMouseY) X(CurrentShowPhase) X(RecordedRestart) X(ShowStartRecorded)    \
    X(ScreenSetPlace) X(GuardedShow) X(ClockSimulated) X(SimulatedNowMs) X(SimulatedWaitObserver) X(MarksHeld) \
    X(MiniatureScale) X(ShowFrameRate) X(MemoryStore) X(MemoryFiles)

namespace {

// A copy of one record: plain assignment, or element by element for the arrays of pictures.
template <class T>
void Put(T& to, const T& from) {
    if constexpr (std::is_array_v<T>)
        std::copy(std::begin(from), std::end(from), std::begin(to));
    else
        to = from;
}

struct StartState {
#define VO_MEMBER(name) std::remove_cvref_t<decltype(::name)> kept_##name;
    VO_PROGRAM_RECORDS(VO_MEMBER)
#undef VO_MEMBER
};

// Kept for the program's life; a pointer, so that nothing is copied before it is asked for.
std::unique_ptr<StartState> Start;

}  // namespace

void KeepProgramStartState() {
    if (Start) return;
    Start = std::make_unique<StartState>();
#define VO_KEEP(name) Put(Start->kept_##name, ::name);
    VO_PROGRAM_RECORDS(VO_KEEP)
#undef VO_KEEP
}

void ResetProgramState() {
    if (!Start) return;
#define VO_RESET(name) Put(::name, Start->kept_##name);
    VO_PROGRAM_RECORDS(VO_RESET)
#undef VO_RESET
}

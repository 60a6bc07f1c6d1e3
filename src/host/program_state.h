// SPDX-License-Identifier: MIT
// The program-wide records: every mutable record that more than one module reads, listed in
// one place with the module that owns it, and a way to put all of them back to the values
// they had when the program started.
//
// The show is one thread working on shared records, as the design note describes; each
// record is defined and commented in the module that owns it. This list is what a newcomer
// (or a test) needs to see them all at once:
//
//   owner                    records                                                 lifetime
//   platform/show_surfaces   Display, Pbox[8], P8x8pat[2], PBPreview, tile, PAbout,     the show; the built-in
//                            SmallLogo[11], PWindrose[2], IMap, DisplayWidth/Height,    pictures from the start
//                            TitleFontSize, FirstScene, TwipsPerPixelX/Y
//   platform/presentation    PresentIntervalMs, MarksHeld                               the show window
//   platform/events          CycleGeneration, RunningGeneration, QuitRequested,         the program
//                            ClockSimulated, SimulatedNowMs, SimulatedWaitObserver (a test's own clock)
//   platform/system          StepTimerTick                                              a scene
//   platform/sound_out       LastSoundRequest                                           a scene
//   platform/shared_put_x11  SharedPuts (a counter for the benchmarks)                  the program
//   platform/store           MemoryStore (the options in memory: fuzz targets, tests)   the program
//   platform/files           MemoryFiles (file contents in memory: fuzz targets)        the program
//   settings/settings        Settings, SettingsSaved                                    loaded at every show start
//   settings/run_mode        RunMode, UsePassword, NoMouseMode, ShowRestartPending,      the program (the command
//                            MouseMoveCountdown, ShowWindow, EmbedWindowId, EmbedInRoot line)
//                            ShowFrameRate ("--fps")
//   worldtime/locations      LocationTable, LocationCount, DefaultReference,             loaded with the settings
//                            ReferenceStored, ClockLocation
//   worldtime/map_frame      MapFrame                                                   a world-time scene
//   media/catalogue          MediaLists                                                 a show start
//   media/packed             TempFileName                                               a picture load
//   product/data_file        ProductData, VersionText                                   a show start
//   product/captions         AnnotationState                                            a world-time scene
//   effects/effects          ForcedEffect, EffectCentreX/Y, EffectOrder,                 a transition; the order
//                            EffectOrderPosition, PaceStepCalls, PaceStepWeight,         a show
//                            TransitionStepObserver
//   effects/catalogue        TransitionSource, TransitionTarget                         a transition
//   effects/pacing           PaceNoDelay                                                the program
//   scene/sequencer          SceneKind, SceneMinimumMs, SceneStartObserver              a scene cycle
//   scene/background         HoldBackground, CurrentBackground, BackTitle                a scene (F8: the show)
//   scene/flight             FlightX/Y, StepX/Y, FlightDirection, Left/RightLimit,       a flight
//                            FlightFramesDrawn
//   scene/sprites            AircraftCaption, PathCode, SpriteWidth/Height              a picture scene
//   scene/titles             FramedCaption                                              a scene
//   scene/miniature          MiniatureScale (a preview's aircraft and marks)             the show window
//   scene/world_scene        WorldClock, MapRotation, WorldTimeInstant, WorldLayout     a world-time scene
//   scene/map_render         MarksOnMap (the city marks drawn, for the operator icons)  a world-time scene
//   setup/frame              frmSetup                                                   the setup dialog
//   setup/controls           CalibrationTimeOfDay (a test's clock for the calibration)  the setup dialog
//   host/show                LastMouseX/Y, CurrentShowPhase, RecordedRestart,           the show window
//                            ShowStartRecorded, GuardedShow (drawn into a guard's window)
//   host/desktop             ScreenSetPlace                                             the program
//
// Module-private state (file-scope variables in an anonymous namespace) is not listed here:
// it is the private working state of one module (a window's connection to the display
// server, a decoded-sprite cache, a pacing clock), set up and torn down by that module's own
// functions, and commented where it is defined. The constant tables (product/content,
// resources/worldmap) never change.
#pragma once

// Takes note of every record's start value. The test programs' main() calls it first,
// before anything can have changed a record; the program itself never needs a reset.
void KeepProgramStartState();

// Puts every record listed above back to the value noted by KeepProgramStartState, so that
// one test cannot see what another left behind. Pictures, windows and widgets the records
// pointed to are not destroyed by it: it only forgets them.
void ResetProgramState();

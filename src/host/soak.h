// SPDX-License-Identifier: MIT
// Scene accounting for long whole-program runs (scripts/soak, scripts/badmedia). Off
// unless the environment asks for it; then:
//   VO_SOAK_LOG=1         one line on standard error at every scene start:
//                         "vo-soak scene <n> kind <kind of scene n-1> ms <since the first>"
//   VO_SOAK_SCENES=n      the show ends (as closing its window does) when scene n+1 would
//                         begin, so n scenes ran
//   VO_SOAK_MINIMUM_MS=t  the least time of a scene (3000 normally), to run many scenes
//   VO_SOAK_ALL_KINDS=1   the association setting goes round 0, 1, 2, five scenes each,
//                         so both picture scene kinds and every choosing rule come in one run
#pragma once

// Installs the scene observer when one of the variables is set; called at every show start.
// `endShow` ends the show when VO_SOAK_SCENES scenes have run (the show's CloseShowWindow).
void InstallSoakObserver(void (*endShow)());

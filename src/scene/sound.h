// SPDX-License-Identifier: MIT
// The scene's sound: a wave file of the aircraft folders whose name carries the scene's
// region code, played in the background while the show goes on.
#pragma once
#include <QString>

// Plays the first sound of SoundList whose name (without its extension) contains the
// region code, the first two characters of regionCode; stops any sound still playing when
// none does, or when the code is shorter than two characters. With an empty sound list
// nothing is played and nothing stopped.
void PlaySceneSound(const QString& regionCode);

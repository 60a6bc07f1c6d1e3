// SPDX-License-Identifier: MIT
// The one line that says the desktop has no audio device. A screen saver's standard error
// ends up in its host's log, so however often the sound server is missed (the scenes try it
// again one by one) the line is written once a run; the show goes on without sound.
// Qt's audio back ends, should anything load them, write a line when the sound server
// cannot be reached and another for every sound; those lines are held back too.
#pragma once

// Puts a filter in front of the message handler in place: messages of the audio back ends
// are dropped, the first that says the device is missing gives kNoAudioDeviceLine once,
// everything else goes on to the handler as before. Later calls do nothing.
void QuietAudioMessages();

// Writes kNoAudioDeviceLine to standard error, the first time only (from any thread).
void SayNoAudioDevice();

inline constexpr const char* kNoAudioDeviceLine = "vesper-orvane: no audio device, the show goes on without sound\n";

// Qt's audio back ends write to standard error when the desktop has no audio device: a
// line when the sound server cannot be reached and another for every sound. A screen
// saver's standard error ends up in its host's log, so those lines are held back and one
// line of our own says what is missing; the show goes on without sound.
#pragma once

// Puts a filter in front of the message handler in place: messages of the audio back ends
// are dropped, the first that says the device is missing gives kNoAudioDeviceLine once,
// everything else goes on to the handler as before. Later calls do nothing.
void QuietAudioMessages();

inline constexpr const char* kNoAudioDeviceLine = "vesper-orvane: no audio device, the show goes on without sound\n";

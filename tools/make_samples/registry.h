// SPDX-License-Identifier: MIT
// Each part of the sample pack is written by its own writer, registered from its own file,
// so the pack grows with the program without one central list to edit.
#pragma once
#include <QString>

#include <atomic>

// backgrounds: the background folder (pictures, cockpits, skies, maps, logos, wtloc.txt);
// aircraft: the aircraft folder (aircraft pictures, sounds, orvane.dat). Both end with "/".
using SampleWriter = void (*)(const QString& backgrounds, const QString& aircraft);

struct SampleWriterEntry {
    SampleWriterEntry(const char* name, SampleWriter write);
};

// Writers count the files they could not write here; the generator then fails. The
// writers run at once, each on its own thread, so the count is atomic.
extern std::atomic<int> SampleWriteFailures;

// The writer that reads the others' files back: it runs last, alone.
constexpr const char* kContactSheetWriter = "zz_contact_sheet";

#define REGISTER_SAMPLE_WRITER(name, fn) static SampleWriterEntry sampleWriter_##name(#name, fn)

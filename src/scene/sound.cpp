// SPDX-License-Identifier: MIT
#include "scene/sound.h"

#include "core/paths.h"
#include "media/catalogue.h"
#include "media/packed.h"
#include "platform/system.h"

#include <algorithm>

void PlaySceneSound(const QString& regionCode) {
    const MediaListsRecord& lists = MediaLists;
    if (lists.SoundCount <= 0) return;
    // The key is the region code itself. Looked for in the base name only, so that letters
    // of the extension or of the folder marker never make a match.
    const QString key = regionCode.left(2);
    if (key.size() == 2) {
        const qsizetype n = std::min(qsizetype(lists.SoundCount), lists.SoundList.size() - 1);
        for (qsizetype i = 1; i <= n; ++i) {
            const QString& entry = lists.SoundList[i];
            QString folder, name, extension;
            SplitPath(entry, folder, name, extension);
            if (!name.contains(key)) continue;
            QString file;
            ResolveListEntry(2, entry, folder, file);
            PlayWaveAsync(folder + file);
            return;
        }
    }
    PlayWaveAsync(QString());
}

// SPDX-License-Identifier: MIT
#include "settings/run_options.h"

#include <QHash>

namespace {
QHash<QString, QString> RunOptions;
}  // namespace

void SetRunOption(const QString& key, const QString& text) { RunOptions.insert(key, text); }

void ClearRunOptions() { RunOptions.clear(); }

bool ReadRunOption(const QString& key, QString& text) {
    const auto found = RunOptions.constFind(key);
    if (found == RunOptions.constEnd()) return false;
    text = *found;
    return true;
}

bool HasRunOption(const QString& key) { return RunOptions.contains(key); }

// SPDX-License-Identifier: MIT
#include "platform/list_names.h"

QString ShownEntryName(const QString& entry) {
    if (entry.size() > 1 && (entry.endsWith(u'A') || entry.endsWith(u'B'))) return entry.left(entry.size() - 1);
    return entry;
}

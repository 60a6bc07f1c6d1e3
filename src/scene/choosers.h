// SPDX-License-Identifier: MIT
// The choice of the scene's aircraft, and of a background when the aircraft chooses it.
#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// The next aircraft position in AircraftList: the specific aircraft of the settings (livery
// 1), one that matches codes when the background chooses the aircraft (associateMode 1; the
// chosen entry then replaces codes), or simply the next in list order.
void ChooseAircraftIndex(int16_t associateMode, QString& codes, int16_t& index);

// Picks the least-shown entry of list[1..count] whose codes match one of the groups of
// three characters in codes (all entries when none matches), the first on a tie. Mode 1
// (aircraft) compares characters 1-3 and 4-6 of an entry; mode 2 (backgrounds) its region
// code (characters 1-2 and a blank) and characters 3-5, and counts the choice as shown.
// codes receives the chosen entry and chosen its position; with count 0 nothing changes.
void ChooseByAssociation(int16_t mode, QString& codes, int16_t& chosen, int16_t count,
                         const QStringList& list, std::vector<int16_t>& shown);

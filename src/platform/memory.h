// SPDX-License-Identifier: MIT
// How the program's memory is handed back to the system.
#pragma once

// Makes every large block (a picture, a scene surface) come straight from the system and go
// straight back to it when freed. Call once, first thing in main.
//
// The C library's allocator raises its threshold for such blocks each time one is freed, so
// that after the first few scenes the pictures of later scenes are carved out of the heap,
// whose freed holes are seldom returned: over a long show the resident size wanders upward
// by tens of megabytes with the sizes of the pictures shown. A fixed threshold keeps it at
// the working set of the current scene.
void KeepLargeBlocksOutOfTheHeap();

// Hands the free pages inside the heap back to the system: what the small blocks of a scene
// (a cockpit's file read in pieces, decoder tables, texts) leave free between the blocks still
// in use stays resident otherwise, as the heap only shrinks from its top. Cheap next to a
// scene; call when one ends.
void GiveBackFreeMemory();

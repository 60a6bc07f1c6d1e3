// SPDX-License-Identifier: MIT
// vesper-orvane: the program's entry point. Everything happens in Main (host/program).
#include "host/program.h"
#include "platform/memory.h"

int main(int argc, char** argv) {
    KeepLargeBlocksOutOfTheHeap();
    return Main(argc, argv);
}

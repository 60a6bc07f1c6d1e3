// vesper-orvane: the program's entry point. Everything happens in Main (host/startup).
#include "host/startup.h"

int main(int argc, char** argv) { return Main(argc, argv); }

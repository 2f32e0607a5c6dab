#include "RideGenerator.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

// make-ride POINTS OUT: writes a generated ride for benchmarks and manual tries,
// as recorded GPX (times, heart rate, cadence) when OUT ends in
// "-recorded.gpx", as GPX when it ends in ".gpx", as FIT for ".fit", else
// as KML.
int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make-ride POINTS OUT\n");
        return 64;
    }
    const std::string out = argv[2];
    const std::size_t points = std::strtoull(argv[1], nullptr, 10);
    std::ofstream(out, std::ios::binary) << vt::bench::makeRideFor(out, points);
    return 0;
}

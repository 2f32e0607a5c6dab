#pragma once
#include <cstddef>
#include <string>

namespace vt::bench {

// A deterministic KML ride of `points` tuples: 3-8 m between points, a hilly
// profile between roughly 300 and 1,100 m.
std::string makeRide(std::size_t points);

// The same ride as one GPX track segment: one trkpt with its ele per point.
std::string makeGpxRide(std::size_t points);

// The same ride as a FIT activity: one record a second with position,
// altitude, speed, heart rate, cadence, temperature and power, and one
// cycling session written after them.
std::string makeFitRide(std::size_t points);

// The same ride as a bike computer records it: a time a second apart, heart
// rate and cadence in Garmin's TrackPointExtension.
std::string makeRecordedGpxRide(std::size_t points);

// The ride as recorded GPX when the path ends in "-recorded.gpx", as GPX when
// it ends in ".gpx", as FIT for ".fit", else as KML.
std::string makeRideFor(const std::string& path, std::size_t points);

// Writes makeRideFor(path, points) to path unless a file of that name exists already.
void ensureRide(const std::string& path, std::size_t points);

// The generated ride of `points` tuples, "velotrace-ride-POINTS.kml" in the
// folder VT_BENCH_RIDES names (else the temporary folder), made on first use.
std::string ridePath(std::size_t points);

} // namespace vt::bench

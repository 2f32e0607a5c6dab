#include "RideGenerator.h"

#include "FitWriter.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

namespace vt::bench {

namespace {

// The ride's points, each handed to `put` as its three numbers.
template <typename Put>
void walkRide(std::size_t points, Put put)
{
    std::mt19937_64 random(points);
    std::uniform_real_distribution<double> step(3.0, 8.0), turn(-0.2, 0.2);
    double lat = 46.5, lon = 8.0, heading = 0.3;
    for (std::size_t i = 0; i < points; ++i) {
        const double height = 700 + 300 * std::sin(double(i) / 1500.0) + 80 * std::sin(double(i) / 97.0)
            + 5 * std::sin(double(i) / 7.0);
        put(lon, lat, height);
        heading += turn(random);
        const double metres = step(random);
        lat += metres * std::cos(heading) / 111320.0;
        lon += metres * std::sin(heading) / (111320.0 * std::cos(lat * 0.017453292519943295));
    }
}

} // namespace

std::string makeRide(std::size_t points)
{
    std::string kml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n"
                      "<Document><name>Generated ride</name><Placemark><name>Benchmark ride</name>\n"
                      "<LineString><coordinates>\n";
    kml.reserve(kml.size() + points * 28 + 100);
    char line[96];
    walkRide(points, [&](double lon, double lat, double height) {
        const int n = std::snprintf(line, sizeof line, "%.7f,%.7f,%.1f ", lon, lat, height);
        kml.append(line, std::size_t(n));
    });
    kml += "\n</coordinates></LineString></Placemark></Document></kml>\n";
    return kml;
}

std::string makeGpxRide(std::size_t points)
{
    std::string gpx = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<gpx version=\"1.1\" creator=\"make-ride\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
                      "<metadata><name>Generated ride</name></metadata>\n<trk><name>Benchmark ride</name><trkseg>\n";
    gpx.reserve(gpx.size() + points * 70 + 100);
    char line[160];
    walkRide(points, [&](double lon, double lat, double height) {
        const int n = std::snprintf(line, sizeof line, "<trkpt lat=\"%.7f\" lon=\"%.7f\"><ele>%.1f</ele></trkpt>\n", lat, lon, height);
        gpx.append(line, std::size_t(n));
    });
    gpx += "</trkseg></trk>\n</gpx>\n";
    return gpx;
}

std::string makeFitRide(std::size_t points)
{
    using test::FitWriter;
    constexpr std::int64_t kStart = 1100000000; // FIT seconds: 2024-11-08
    FitWriter fit;
    fit.define(0, 0, {{0, 1, test::kFitEnum}, {4, 4, test::kFitUint32}}).data(0, {4, kStart}); // file_id: activity
    // timestamp, position, distance, enhanced_altitude, enhanced_speed, heart
    // rate, cadence, temperature, power: 30 bytes a record, as a bike computer writes.
    fit.define(1, 20, {{253, 4, test::kFitUint32}, {0, 4, test::kFitSint32}, {1, 4, test::kFitSint32},
                          {5, 4, test::kFitUint32}, {78, 4, test::kFitUint32}, {73, 4, test::kFitUint32},
                          {3, 1, test::kFitUint8}, {4, 1, test::kFitUint8}, {13, 1, test::kFitSint8},
                          {7, 2, test::kFitUint16}});
    constexpr double kSemicirclesPerDegree = 2147483648.0 / 180.0;
    std::int64_t second = kStart;
    double metres = 0, lastLat = 0, lastLon = 0;
    walkRide(points, [&](double lon, double lat, double height) {
        const std::int64_t i = second - kStart;
        if (i > 0)
            metres += std::hypot(lat - lastLat, (lon - lastLon) * std::cos(lat * 0.017453292519943295)) * 111320.0;
        lastLat = lat;
        lastLon = lon;
        fit.data(1, {second++, std::llround(lat * kSemicirclesPerDegree), std::llround(lon * kSemicirclesPerDegree),
                        std::llround(metres * 100), std::llround((height + 500) * 5), 5000 + i % 900, 120 + i % 50,
                        70 + i % 30, 15 + i % 10, 150 + i % 200});
    });
    // The session, written last as a device does: start_time, sport cycling, sub-sport road.
    fit.define(2, 18, {{253, 4, test::kFitUint32}, {2, 4, test::kFitUint32}, {5, 1, test::kFitEnum},
                          {6, 1, test::kFitEnum}})
        .data(2, {second, kStart, 2, 7});
    return fit.file();
}

std::string makeRecordedGpxRide(std::size_t points)
{
    std::string gpx = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<gpx version=\"1.1\" creator=\"make-ride\" xmlns=\"http://www.topografix.com/GPX/1/1\""
                      " xmlns:gpxtpx=\"http://www.garmin.com/xmlschemas/TrackPointExtension/v1\">\n"
                      "<metadata><name>Generated ride</name></metadata>\n<trk><name>Benchmark ride</name><trkseg>\n";
    gpx.reserve(gpx.size() + points * 200 + 100);
    char line[320];
    std::size_t second = 0;
    walkRide(points, [&](double lon, double lat, double height) {
        const std::size_t s = second % 86400, day = 1 + second / 86400 % 28, month = 1 + second / (86400 * 28) % 12;
        const int heartRate = 100 + int(second % 80), cadence = second % 30 == 0 ? 0 : 70 + int(second % 25);
        const int n = std::snprintf(line, sizeof line,
            "<trkpt lat=\"%.7f\" lon=\"%.7f\"><ele>%.1f</ele><time>2026-%02zu-%02zuT%02zu:%02zu:%02zuZ</time>"
            "<extensions><gpxtpx:TrackPointExtension><gpxtpx:hr>%d</gpxtpx:hr><gpxtpx:cad>%d</gpxtpx:cad>"
            "</gpxtpx:TrackPointExtension></extensions></trkpt>\n",
            lat, lon, height, month, day, s / 3600, s / 60 % 60, s % 60, heartRate, cadence);
        gpx.append(line, std::size_t(n));
        ++second;
    });
    gpx += "</trkseg></trk>\n</gpx>\n";
    return gpx;
}

std::string makeRideFor(const std::string& path, std::size_t points)
{
    if (path.ends_with(".fit"))
        return makeFitRide(points);
    if (path.ends_with("-recorded.gpx"))
        return makeRecordedGpxRide(points);
    return path.ends_with(".gpx") ? makeGpxRide(points) : makeRide(points);
}

void ensureRide(const std::string& path, std::size_t points)
{
    if (std::filesystem::exists(path))
        return;
    std::ofstream(path, std::ios::binary) << makeRideFor(path, points);
}

std::string ridePath(std::size_t points)
{
    const char* folder = std::getenv("VT_BENCH_RIDES");
    const std::filesystem::path path = (folder && *folder ? std::filesystem::path(folder) : std::filesystem::temp_directory_path())
        / ("velotrace-ride-" + std::to_string(points) + ".kml");
    ensureRide(path.string(), points);
    return path.string();
}

} // namespace vt::bench

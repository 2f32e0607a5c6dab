// FIT files through the real load and the real program: sections, the texts
// the table and the export show, times and sensors, and what a damaged file says.
#include "ChildProcess.h"
#include "FitWriter.h"
#include "IsoTime.h"
#include "SectionPoints.h"
#include "SensorValue.h"
#include "TestFolder.h"
#include "Track.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using namespace vt::test;
using Field = FitWriter::Field;

namespace {

constexpr std::uint16_t kFileId = 0, kRecord = 20, kSession = 18;
// FIT counts angles in semicircles, 2^31 to 180°, so 2^29 is 45° and 2^28 is 22.5°.
constexpr std::int32_t k45Degrees = 1 << 29, k22Point5Degrees = 1 << 28;
// Divisible by 32, so the low five bits, which a compressed timestamp carries, are 0 here.
constexpr std::int64_t kStart = 1100000000; // FIT seconds: 2024-11-08T11:33:20Z

// timestamp, position, altitude, heart rate, cadence, power, temperature, speed.
const std::vector<Field> kRecordFields = {{253, 4, kFitUint32}, {0, 4, kFitSint32}, {1, 4, kFitSint32},
    {2, 2, kFitUint16}, {3, 1, kFitUint8}, {4, 1, kFitUint8}, {7, 2, kFitUint16}, {13, 1, kFitSint8},
    {6, 2, kFitUint16}};
// start_time, sport, sub-sport.
const std::vector<Field> kSessionFields = {{2, 4, kFitUint32}, {5, 1, kFitEnum}, {6, 1, kFitEnum}};

// A ride from a device: a cycling session of three records (the second with
// a compressed timestamp and a developer field, the third with invalid
// values and a heart rate out of range), then a second FIT file chained to
// it, written big-endian, with a running session of two records.
std::string twoSessions()
{
    FitWriter ride;
    ride.define(0, kFileId, {{0, 1, kFitEnum}}).data(0, {4});
    // In the units of FIT: the altitude is 2562 / 5 - 500 = 12.4 m, the speed 5300 mm/s.
    ride.define(1, kRecord, kRecordFields)
        .data(1, {kStart, k45Degrees, k22Point5Degrees, 2562, 142, 85, 650, -5, 5300});
    // This type has no timestamp field: the message header carries the low five bits of kStart +
    // 1, here 1, which count on from the time of the record before. The altitude is 2412 / 5 - 500
    // = -17.6 m. The three developer bytes have to be skipped by their size, or the next message
    // would be read from the wrong place.
    ride.define(2, kRecord, {{0, 4, kFitSint32}, {1, 4, kFitSint32}, {2, 2, kFitUint16}}, false, {{0, 3, kFitByte}})
        .compressed(2, (kStart + 1) & 0x1F, {k45Degrees, k22Point5Degrees + 1, 2412, 0x0A0B0C});
    // A heart rate of 10 is a valid byte for FIT, where 0xFF means none, so it takes a check of
    // the range to drop it.
    ride.data(1, {kStart + 2, -k45Degrees, -k22Point5Degrees, 0xFFFF, 10, 0xFF, 0xFFFF, 0x7F, 0xFFFF});
    // The session comes after its records, so they have to be matched to it by its start time and
    // not by their order in the file.
    ride.define(3, kSession, kSessionFields).data(3, {kStart, 2, 7});

    FitWriter run;
    // Local type 0 was the file_id in the ride and is a record here: a chained file starts with no
    // definitions.
    run.define(0, kRecord, kRecordFields, true)
        .data(0, {kStart + 600, 1, -1, 3000, 160, 90, 0, 21, 3000})
        .data(0, {kStart + 601, 2, -2, 3005, 161, 91, 0, 21, 3100});
    run.define(1, kSession, kSessionFields, true).data(1, {kStart + 600, 1, 0});
    // The ride gets the 14-byte header and the run the 12-byte one, which has no check of its own.
    return ride.file() + run.file(12);
}

std::string writeFit(const std::string& bytes, const std::string& name = "ride.fit")
{
    const std::string path = (makeTestFolder("fit-load") / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

struct Loaded {
    vt::Track track;
    std::string warning;
};

// The section has to be chosen before the load, which captures the points of that one alone.
Loaded load(const std::string& bytes, int section = 1)
{
    Loaded loaded;
    loaded.track.capture.FSection = section;
    loaded.track.load(writeFit(bytes), 1.5);
    loaded.warning = vt::describeProblem(loaded.track.problem, "ride.fit", loaded.track.analysis.tupleCount);
    return loaded;
}

// A point without a time shows as "-" in its place, so a gap at the wrong point is seen.
std::string times(const vt::SectionCapture& c, std::size_t points)
{
    std::string text;
    for (std::size_t i = 0; i < points; ++i) {
        const std::optional<std::int64_t> time = c.columns.timeMs.at(i);
        text += (i ? " " : "") + (time ? vt::formatIsoTimeMs(*time) : std::string("-"));
    }
    return text;
}

// -1 where a point has no value: comparable.
std::vector<double> column(const vt::SectionCapture& c, vt::Sensor sensor, std::size_t points)
{
    // A real temperature of -1 °C would look like a gap, so the data here have none.
    std::vector<double> values;
    for (std::size_t i = 0; i < points; ++i)
        values.push_back(vt::sensorColumn(c.columns, sensor).at(i).value_or(-1));
    return values;
}

} // namespace

TEST(FitLoad, SessionsAreSectionsAndPointsGetTheirTextsTimesAndSensors)
{
    const Loaded cycling = load(twoSessions(), 1);
    const vt::SectionCapture& c = cycling.track.capture;
    EXPECT_FALSE(cycling.track.problem) << cycling.warning;
    EXPECT_EQ(c.format, "FIT");
    EXPECT_EQ(c.sections, (std::vector<int>{1, 2}));
    EXPECT_EQ(c.sectionNames, (std::vector<std::string>{"cycling (road)", "running"}));
    EXPECT_EQ(c.FPlaceName, "cycling (road)");
    // 22.5° + one semicircle rounds up in the seventh decimal; no altitude is
    // "0", and neither it nor one below 0 gets a table row.
    EXPECT_EQ(c.FCoordText, "22.5000000,45.0000000,12.4 22.5000001,45.0000000,-17.6 -22.5000000,-45.0000000,0");
    EXPECT_EQ(cycling.track.analysis.rows.size(), 1u);
    EXPECT_EQ(times(c, 3), "2024-11-08T11:33:20.000Z 2024-11-08T11:33:21.000Z 2024-11-08T11:33:22.000Z");
    // The second record's type declares no sensors and the third holds invalid values, hence the
    // two gaps in this and the next columns.
    EXPECT_EQ(column(c, vt::Sensor::HeartRate, 3), (std::vector<double>{142, -1, -1})) << "10 bpm is out of range";
    EXPECT_EQ(column(c, vt::Sensor::Cadence, 3), (std::vector<double>{85, -1, -1}));
    EXPECT_EQ(column(c, vt::Sensor::Power, 3), (std::vector<double>{650, -1, -1}));
    EXPECT_EQ(column(c, vt::Sensor::Temperature, 3), (std::vector<double>{-5, -1, -1}));
    EXPECT_EQ(column(c, vt::Sensor::Speed, 3), (std::vector<double>{5.3, -1, -1}));

    const Loaded running = load(twoSessions(), 2);
    const vt::SectionCapture& r = running.track.capture;
    EXPECT_EQ(r.FPlaceName, "running");
    // One semicircle is 180 / 2^31, about 0.000000084°, and rounds to 0.0000001; two round to
    // 0.0000002. Longitude stands first, so the minus signs mean west.
    EXPECT_EQ(r.FCoordText, "-0.0000001,0.0000001,100 -0.0000002,0.0000002,101");
    EXPECT_EQ(times(r, 2), "2024-11-08T11:43:20.000Z 2024-11-08T11:43:21.000Z");
    EXPECT_EQ(column(r, vt::Sensor::HeartRate, 2), (std::vector<double>{160, 161}));
    // 0 W is a measured value and must not turn into a gap.
    EXPECT_EQ(column(r, vt::Sensor::Power, 2), (std::vector<double>{0, 0}));
    EXPECT_EQ(column(r, vt::Sensor::Speed, 2), (std::vector<double>{3, 3.1}));
}

TEST(FitLoad, AWrongCheckWarnsAndACutFileSaysWhereWithThePointsRead)
{
    FitWriter w;
    w.define(0, kRecord, kRecordFields);
    for (int i = 0; i < 3; ++i)
        w.data(0, {kStart + i, k45Degrees, k22Point5Degrees + i, 3000, 120, 80, 100, 20, 4000});
    // Where the third record begins: the 14-byte file header and all messages, less one record of
    // 22 bytes, which are its header byte and nine fields.
    const std::size_t lastRecord = 14 + w.size() - (1 + 4 + 4 + 4 + 2 + 1 + 1 + 2 + 1 + 2);
    const std::string whole = w.file();
    std::string badCheck = whole;
    badCheck.back() ^= 0x01;
    // Byte 12 belongs to the header's check. Changing it spoils the file's check as well, which
    // covers the header, yet the warning has to speak of the header.
    std::string badHeaderCheck = whole;
    badHeaderCheck[12] ^= 0x01;
    // Damage is placed where the unreadable message starts, not where the bytes end: for a cut 7
    // bytes into the third record the warning names that record's first byte. With 15 bytes, the
    // header and one byte of the definition are left, hence byte 14.
    const struct {
        const char* what;
        std::string bytes;
        vt::ScanProblem::Kind kind;
        std::size_t points;
        std::string warning;
    } cases[] = {
        {"a wrong file check", badCheck, vt::ScanProblem::Kind::FailedCheck, 3,
            "ride.fit may be damaged: its check (CRC) does not match its bytes; all of it that could be read is shown."},
        {"a wrong header check", badHeaderCheck, vt::ScanProblem::Kind::FailedCheck, 3,
            "ride.fit may be damaged: the check (CRC) of a header does not match it; all of it that could be read is shown."},
        {"cut in the middle of a record", whole.substr(0, lastRecord + 7), vt::ScanProblem::Kind::NotWellFormed, 2,
            "ride.fit is damaged at byte " + std::to_string(lastRecord) + ": the 2 points before it are shown."},
        {"cut before the first record", whole.substr(0, 15), vt::ScanProblem::Kind::NotWellFormed, 0,
            "ride.fit is damaged at byte 14: nothing before it can be shown."},
        {"followed by bytes that are no FIT file", whole + "PK\3\4", vt::ScanProblem::Kind::NotWellFormed, 3,
            "ride.fit is damaged at byte " + std::to_string(whole.size()) + ": the 3 points before it are shown."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Loaded loaded = load(c.bytes);
        EXPECT_EQ(loaded.track.capture.format, "FIT");
        EXPECT_EQ(loaded.track.problem.kind, c.kind);
        EXPECT_EQ(loaded.track.analysis.tupleCount, c.points);
        EXPECT_EQ(loaded.warning, c.warning);
    }
}

namespace {

// -1 where a point has no value: comparable.
std::vector<double> values(std::span<const double> span)
{
    std::vector<double> v;
    // NaN is unequal to itself, so two columns with the same gaps would not compare equal as they
    // are.
    for (const double x : span)
        v.push_back(std::isnan(x) ? -1 : x);
    return v;
}

} // namespace

// A load that keeps no texts (--summary, --json) gets the FIT points as
// numbers and makes no text; one that keeps no figures' columns (--summary)
// makes no columns either. The figures and the points' numbers stay those
// of the texts, to the bit, in both hemispheres and without altitudes.
TEST(FitLoad, WhatALoadKeepsIsAllThatIsMadeAndTheFiguresStay)
{
    FitWriter w;
    w.define(0, kRecord, kRecordFields);
    w.define(1, kRecord, {{253, 4, kFitUint32}, {0, 4, kFitSint32}, {1, 4, kFitSint32}});
    for (int i = 0; i < 9000; ++i) {
        // The first half lies in the north and the second in the south; the longitude falls by
        // 1499 semicircles a point but stays east, ending near 21.4°.
        const std::int64_t lat = (i < 4500 ? k45Degrees : -k45Degrees) + i * 997, lon = k22Point5Degrees - i * 1499;
        // Points 7, 507 and so on, 18 in all, have neither altitude nor sensors. The others follow
        // a height that rises 0.6 m a point from 100 m to 123.4 m and starts again after 40.
        if (i % 500 == 7)
            w.data(1, {kStart + i, lat, lon});
        else
            w.data(0, {kStart + i, lat, lon, 3000 + (i % 40) * 3, 120, 80, 100, 20, 4000});
    }
    const std::string path = writeFit(w.file());
    // The last flag decides whether columns are kept: false loads as --summary does, true as
    // --json does.
    const auto loaded = [&path](bool keepColumns) {
        vt::Track track;
        track.capture.FSection = 1;
        track.load(path, 1.5, {false, false, keepColumns});
        return track;
    };
    vt::Track whole;
    whole.capture.FSection = 1;
    whole.load(path, 1.5);
    ASSERT_FALSE(whole.problem);
    ASSERT_EQ(whole.analysis.tupleCount, 9000u);
    const vt::SectionPoints wholePoints(whole.capture.FCoordText, whole.capture.columns, whole.analysis);

    vt::Track summary = loaded(false), json = loaded(true);
    for (const vt::Track* t : {&summary, &json}) {
        EXPECT_EQ(t->capture.FCoordText, "");
        EXPECT_EQ(t->analysis.tupleCount, whole.analysis.tupleCount);
        // Compared without a tolerance: figures made from numbers and from texts must be the same
        // doubles.
        EXPECT_EQ(t->analysis.FMinHeight, whole.analysis.FMinHeight);
        EXPECT_EQ(t->analysis.FMaxHeight, whole.analysis.FMaxHeight);
        EXPECT_EQ(t->analysis.FTotalDistance, whole.analysis.FTotalDistance);
        EXPECT_EQ(t->analysis.FClimb, whole.analysis.FClimb);
    }
    EXPECT_FALSE(summary.capture.columns.timeMs.any());
    EXPECT_FALSE(summary.capture.columns.heartRate.any());

    // The text passed here is empty, so the points have to come from the numbers the load kept.
    const vt::SectionPoints jsonPoints(json.capture.FCoordText, json.capture.columns, json.analysis);
    EXPECT_EQ(values(jsonPoints.ride().latitude), values(wholePoints.ride().latitude));
    EXPECT_EQ(values(jsonPoints.ride().longitude), values(wholePoints.ride().longitude));
    EXPECT_EQ(values(jsonPoints.ride().altitude), values(wholePoints.ride().altitude));
    EXPECT_EQ(values(jsonPoints.ride().heartRate), values(wholePoints.ride().heartRate));
    EXPECT_EQ(jsonPoints.rows(), wholePoints.rows());
    EXPECT_EQ(json.capture.columns.timeMs.at(8999), whole.capture.columns.timeMs.at(8999));
    // The time figures take the steps the analysis measured.
    EXPECT_FALSE(jsonPoints.ride().stepMetres.empty());
    const vt::RideFigures jsonFigures = vt::rideFigures(jsonPoints.ride()), wholeFigures = vt::rideFigures(wholePoints.ride());
    ASSERT_TRUE(jsonFigures.time && wholeFigures.time);
    EXPECT_EQ(jsonFigures.time->movingM, wholeFigures.time->movingM);
    EXPECT_EQ(jsonFigures.time->topSpeedMps, wholeFigures.time->topSpeedMps);
}

// Every headless command reads FIT as it reads the other formats.
TEST(FitLoad, EveryHeadlessCommandReadsFit)
{
    const std::string fit = writeFit(twoSessions());
    const auto table = runProgram({VT_BINARY, "--summary", "--table", "--section", "2", fit});
    EXPECT_EQ(table.exitCode, 0) << table.err;
    EXPECT_EQ(table.err, "");
    // The points are about 1 cm apart, so the distance rounds to 0.00Km. The table puts latitude
    // before longitude, the reverse of the coordinate text.
    EXPECT_EQ(table.out,
        "File: ride.fit\nPlace: running\n_______________\n\nMin Height: 100.00\nMax Height: 101.00\nDistance: 0.00Km\n"
        "Accum: 0.00 m\n#\tHight\tDiffr\tLength\tLat\tLng\n0\t100.00\t\t\t0.0000001\t-0.0000001\n"
        "1\t101.00\t\t\t0.0000002\t-0.0000002\n");

    // Without --section the first one is exported; 22.5000001 is the longitude of its record with
    // the compressed timestamp.
    const std::string csv = fit + ".csv";
    const auto exported = runProgram({VT_BINARY, "--export-csv", csv, fit});
    EXPECT_EQ(exported.exitCode, 0) << exported.err;
    std::ifstream in(csv);
    std::ostringstream lines;
    lines << in.rdbuf();
    EXPECT_NE(lines.str().find("22.5000001"), std::string::npos) << lines.str();

    const auto json = runProgram({VT_BINARY, "--json", fit});
    const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).object();
    EXPECT_EQ(o["format"].toString(), "FIT");
    EXPECT_EQ(o["heart_rate"].toObject()["max"].toDouble(), 142);
    EXPECT_EQ(o["time"].toObject()["start"].toString(), "2024-11-08T11:33:20.000Z");
}

namespace {

QJsonObject json(const std::string& path)
{
    const auto run = runProgram({VT_BINARY, "--json", path});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
    // The file's name and format differ between the files compared; what is left should agree.
    o.remove("file");
    o.remove("format");
    return o;
}

// Numbers within 0.01 %, everything else equal.
void expectNear(const QJsonValue& a, const QJsonValue& b, const std::string& key)
{
    // The tolerance is relative to b: 180 may be off by 0.018, while an expected 0 must be met
    // exactly. The key grows into a path such as FIT.time.moving_s, so a failure names its place.
    if (a.isDouble() && b.isDouble()) {
        EXPECT_NEAR(a.toDouble(), b.toDouble(), std::abs(b.toDouble()) * 1e-4) << key;
    } else if (a.isObject() && b.isObject()) {
        // The loop below follows b's keys, so this is what notices a member that a alone has.
        EXPECT_EQ(a.toObject().keys(), b.toObject().keys()) << key;
        for (const QString& k : b.toObject().keys())
            expectNear(a.toObject()[k], b.toObject()[k], key + "." + k.toStdString());
    } else {
        // Strings, arrays and values of different types end up here, so numbers inside an array
        // get no tolerance.
        EXPECT_EQ(a, b) << key;
    }
}

} // namespace

// fit-ride.gpx keeps its heights to 0.2 m and its positions to 7 decimals, as
// FIT does, so gpsbabel's FIT course and TCX of it hold the same ride.
TEST(FitLoad, TheSameRideAsFitGpxAndTcxGivesTheSameFigures)
{
    const std::string gpx = VT_TEST_DATA "/fit-ride.gpx";
    const std::filesystem::path folder = makeTestFolder("fit-ride");
    const std::string fit = (folder / "ride.fit").string(), tcx = (folder / "ride.tcx").string();
    for (const auto& [format, out] : {std::pair{"garmin_fit", fit}, std::pair{"gtrnctr", tcx}}) {
        const auto made = runProgram({VT_GPSBABEL, "-i", "gpx", "-f", gpx, "-o", format, "-F", out});
        ASSERT_EQ(made.exitCode, 0) << made.err;
    }
    const QJsonObject fromGpx = json(gpx);
    EXPECT_EQ(fromGpx["time"].toObject()["moving_s"].toDouble(), 180) << "the pause is not moving";
    expectNear(json(fit), fromGpx, "FIT");
    expectNear(json(tcx), fromGpx, "TCX");

    const auto output = [](const char* option, const std::string& path) {
        const std::string out = runProgram({VT_BINARY, option, path}).out;
        // If a run prints nothing, find gives npos and substr throws, which fails the test instead
        // of comparing two empty summaries.
        return std::string(option) == "--summary" ? out.substr(out.find('\n')) : out; // without the file's name
    };
    // The printed text must be the same to the letter, with no tolerance as for the JSON numbers.
    for (const char* option : {"--summary", "--page"})
        EXPECT_EQ(output(option, fit), output(option, gpx)) << option;
}

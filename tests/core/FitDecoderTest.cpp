// FIT files written message by message, through the decoder.
#include "ChildProcess.h"
#include "FitCrc.h"
#include "FitDecoder.h"
#include "FitSections.h"
#include "FitWriter.h"
#include "NumberRule.h"
#include "TestFolder.h"
#include "Track.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace vt::test;
using Field = FitWriter::Field;
using Kind = vt::FitProblem::Kind;

namespace {

constexpr std::uint16_t kEvent = 21, kRecord = 20, kSession = 18;
constexpr std::int64_t kEpochMs = 631065600000; // 1989-12-31T00:00:00Z

std::int64_t ms(std::int64_t fitSeconds) { return fitSeconds * 1000 + kEpochMs; }

// timestamp, position, altitude, heart rate, cadence, power, temperature, speed.
const std::vector<Field> kRecordFields = {{253, 4, kFitUint32}, {0, 4, kFitSint32}, {1, 4, kFitSint32},
    {2, 2, kFitUint16}, {3, 1, kFitUint8}, {4, 1, kFitUint8}, {7, 2, kFitUint16}, {13, 1, kFitSint8},
    {6, 2, kFitUint16}};
const std::vector<Field> kPositionFields = {{0, 4, kFitSint32}, {1, 4, kFitSint32}};

vt::FitActivity decode(const std::string& bytes) { return vt::decodeFit(bytes); }

std::vector<std::pair<Kind, std::size_t>> problems(const vt::FitActivity& a)
{
    std::vector<std::pair<Kind, std::size_t>> list;
    for (const vt::FitProblem& p : a.problems)
        list.emplace_back(p.kind, p.offset);
    return list;
}

} // namespace

TEST(FitDecoder, ReadsEveryColumnInEitherByteOrderAndHeader)
{
    for (const bool bigEndian : {false, true}) {
        for (const unsigned header : {12u, 14u}) {
            SCOPED_TRACE(std::string(bigEndian ? "big-endian" : "little-endian") + ", header " + std::to_string(header));
            FitWriter w;
            w.define(0, kRecord, kRecordFields, bigEndian)
                .data(0, {1000, 564000000, -101000000, 2562, 142, 85, 650, -5, 5300})
                .data(0, {1001, -564000000, 2147483000, 0xFFFF, 0xFF, 0xFF, 0xFFFF, 0x7F, 0xFFFF});
            // enhanced_altitude and enhanced_speed win over altitude and speed where valid.
            w.define(1, kRecord, {{0, 4, kFitSint32}, {1, 4, kFitSint32}, {2, 2, kFitUint16}, {78, 4, kFitUint32},
                                     {6, 2, kFitUint16}, {73, 4, kFitUint32}}, bigEndian)
                .data(1, {1, 2, 2600, 100000, 1000, 70000})
                .data(1, {3, 4, 2600, 0xFFFFFFFF, 1000, 0xFFFFFFFF});
            const vt::FitActivity a = decode(w.file(header));

            EXPECT_TRUE(a.problems.empty());
            const vt::FitRecords& r = a.records;
            ASSERT_EQ(r.size(), 4u);
            EXPECT_EQ(r.latitude, (std::vector<std::int32_t>{564000000, -564000000, 1, 3}));
            EXPECT_EQ(r.longitude, (std::vector<std::int32_t>{-101000000, 2147483000, 2, 4}));
            EXPECT_EQ(r.time.at(0), ms(1000));
            EXPECT_EQ(r.time.at(1), ms(1001));
            EXPECT_FALSE(r.time.has(2));
            EXPECT_EQ(r.altitude.at(0), 2562u);
            EXPECT_DOUBLE_EQ(vt::fitAltitudeMetres(r.altitude.at(0)), 12.4);
            EXPECT_EQ(r.heartRate.at(0), 142);
            EXPECT_EQ(r.cadence.at(0), 85);
            EXPECT_EQ(r.power.at(0), 650);
            EXPECT_EQ(r.temperature.at(0), -5);
            EXPECT_EQ(r.speed.at(0), 5300u);
            // Every value of the second record is its base type's invalid value.
            EXPECT_FALSE(r.altitude.has(1) || r.heartRate.has(1) || r.cadence.has(1) || r.power.has(1)
                || r.temperature.has(1) || r.speed.has(1));
            EXPECT_EQ(r.altitude.at(2), 100000u);
            EXPECT_EQ(r.speed.at(2), 70000u);
            EXPECT_EQ(r.altitude.at(3), 2600u);
            EXPECT_EQ(r.speed.at(3), 1000u);
        }
    }
}

// A column costs nothing until a record has a value; then the records before have none.
TEST(FitDecoder, AColumnBeginsWithTheFirstValue)
{
    FitWriter w;
    w.define(0, kRecord, kPositionFields).data(0, {1, 1}).data(0, {2, 2});
    w.define(1, kRecord, {{0, 4, kFitSint32}, {1, 4, kFitSint32}, {3, 1, kFitUint8}}).data(1, {3, 3, 120});
    const vt::FitActivity a = decode(w.file());
    ASSERT_EQ(a.records.size(), 3u);
    EXPECT_TRUE(a.records.time.empty());
    EXPECT_TRUE(a.records.power.empty());
    EXPECT_FALSE(a.records.heartRate.empty());
    EXPECT_FALSE(a.records.heartRate.has(0) || a.records.heartRate.has(1));
    EXPECT_EQ(a.records.heartRate.at(2), 120);
}

TEST(FitDecoder, CompressedTimestampsCountOnFromTheLastTime)
{
    FitWriter w;
    w.define(0, kRecord, {{253, 4, kFitUint32}, {0, 4, kFitSint32}, {1, 4, kFitSint32}})
        .define(1, kRecord, kPositionFields)
        .define(2, kEvent, {{253, 4, kFitUint32}, {0, 1, kFitEnum}})
        .compressed(1, 5, {1, 1})               // no time yet to count from
        .data(0, {0x3000'0010, 2, 2})
        .compressed(1, 0x15, {3, 3})            // the same 32 s: 0x...15
        .compressed(1, 0x03, {4, 4})            // wrapped: the next 32 s
        .data(2, {0x3000'0100, 0})              // any message's timestamp is the new reference
        .compressed(1, 0x01, {5, 5});
    const vt::FitActivity a = decode(w.file());
    ASSERT_EQ(a.records.size(), 5u);
    EXPECT_FALSE(a.records.time.has(0));
    EXPECT_EQ(a.records.time.at(1), ms(0x3000'0010));
    EXPECT_EQ(a.records.time.at(2), ms(0x3000'0015));
    EXPECT_EQ(a.records.time.at(3), ms(0x3000'0023));
    EXPECT_EQ(a.records.time.at(4), ms(0x3000'0101));
}

// Developer fields are skipped by their size, whatever their bytes look like.
TEST(FitDecoder, SkipsDeveloperFields)
{
    FitWriter w;
    w.define(0, kRecord, kPositionFields, false, {{0, 3, 0}, {1, 1, 0}})
        .data(0, {10, 20, 0x404040, 0x41})
        .data(0, {30, 40, 0x000000, 0x80});
    const vt::FitActivity a = decode(w.file());
    EXPECT_TRUE(a.problems.empty());
    EXPECT_EQ(a.records.latitude, (std::vector<std::int32_t>{10, 30}));
    EXPECT_EQ(a.records.longitude, (std::vector<std::int32_t>{20, 40}));
}

// A record counts only with a valid position; a value that is no number of
// its column is left out; values are read by their declared base type.
TEST(FitDecoder, KeepsOnlyValidPositionsAndValues)
{
    constexpr std::int64_t kNorthPole = 1LL << 30;
    FitWriter w;
    w.define(0, kRecord, kPositionFields)
        .data(0, {0x7FFFFFFF, 5})              // invalid latitude
        .data(0, {5, 0x7FFFFFFF})              // invalid longitude
        .data(0, {kNorthPole + 1, 5})          // beyond the pole
        .data(0, {kNorthPole, -2147483648LL}); // the pole, at -180°
    w.define(1, kRecord, {{253, 4, kFitUint32}, {3, 1, kFitUint8}}).data(1, {50, 150}); // no position
    w.define(2, kRecord, {{0, 2, kFitSint16}, {1, 2, kFitSint16}}).data(2, {7, 7});     // positions too narrow
    // Heart rate as uint16: 150 fits its column, 300 does not; cadence as
    // uint8z, whose invalid value is 0; power as float32.
    w.define(3, kRecord, {{0, 4, kFitSint32}, {1, 4, kFitSint32}, {3, 2, kFitUint16}, {4, 1, 0x0A}, {7, 4, kFitFloat32}})
        .data(3, {1, 1, 150, 0, 0x437A6666}) // 250.4 W
        .data(3, {2, 2, 300, 90, 0x7FC00000}); // NaN
    const vt::FitActivity a = decode(w.file());
    EXPECT_TRUE(a.problems.empty());
    const vt::FitRecords& r = a.records;
    EXPECT_EQ(r.latitude, (std::vector<std::int32_t>{std::int32_t(kNorthPole), 1, 2}));
    EXPECT_EQ(r.longitude, (std::vector<std::int32_t>{INT32_MIN, 1, 2}));
    EXPECT_EQ(r.heartRate.at(1), 150);
    EXPECT_FALSE(r.heartRate.has(2));
    EXPECT_FALSE(r.cadence.has(1));
    EXPECT_EQ(r.cadence.at(2), 90);
    EXPECT_EQ(r.power.at(1), 250);
    EXPECT_FALSE(r.power.has(2));
}

TEST(FitDecoder, ReadsSessionsAndTheCourseName)
{
    FitWriter w;
    w.define(0, kSession, {{253, 4, kFitUint32}, {2, 4, kFitUint32}, {5, 1, kFitEnum}, {6, 1, kFitEnum}})
        .data(0, {2000, 1000, 2, 7})
        .data(0, {3000, 0xFFFFFFFF, 0xFF, 0xFF});
    w.define(1, kSession, {{5, 1, kFitEnum}}).data(1, {1}); // no start_time: no section to put records in
    w.define(2, 31, {{5, 16, kFitString}}).data(2, {"Harbour loop"}).data(2, {"Second name"});
    const vt::FitActivity a = decode(w.file());
    ASSERT_EQ(a.sessions.size(), 2u);
    EXPECT_EQ(a.sessions[0].start, ms(1000));
    EXPECT_EQ(a.sessions[0].sport, 2);
    EXPECT_EQ(a.sessions[0].subSport, 7);
    EXPECT_EQ(a.sessions[1].start, vt::kNoFitTime);
    EXPECT_EQ(a.sessions[1].sport, 0xFF);
    EXPECT_EQ(a.courseName, "Harbour loop");
}

// Each file of a chain has its own definitions; a message that makes no
// sense ends its file, and the next file is read.
TEST(FitDecoder, ReadsChainedFilesInOrder)
{
    FitWriter first;
    first.define(0, kRecord, kPositionFields).data(0, {1, 1}).data(0, {2, 2});
    FitWriter second;
    second.define(0, kSession, {{2, 4, kFitUint32}}).data(0, {77}).define(1, kRecord, kPositionFields, true).data(1, {3, 3});
    FitWriter undefined; // uses local 1, defined only in the file before
    undefined.define(0, kRecord, kPositionFields).data(0, {4, 4});
    const std::size_t undefinedAt = undefined.size();
    undefined.data(1, {5, 5}).data(0, {6, 6});
    FitWriter last;
    last.define(3, kRecord, kPositionFields).data(3, {7, 7});

    const std::string a = first.file(), b = second.file(12), c = undefined.file();
    const vt::FitActivity activity = decode(a + b + c + last.file());
    EXPECT_EQ(activity.records.latitude, (std::vector<std::int32_t>{1, 2, 3, 4, 7}));
    ASSERT_EQ(activity.sessions.size(), 1u);
    EXPECT_EQ(activity.sessions[0].start, ms(77));
    EXPECT_EQ(problems(activity), (decltype(problems(activity)){{Kind::BadMessage, a.size() + b.size() + 14 + undefinedAt}}));
    EXPECT_TRUE(activity.damaged());
}

// What is read of a damaged file: the problem, where it is, the records before it.
TEST(FitDecoder, ReadsADamagedFileAsFarAsItsMessagesGo)
{
    FitWriter w;
    w.define(0, kRecord, kRecordFields);
    for (int i = 0; i < 3; ++i)
        w.data(0, {1000 + i, 100 + i, 200 + i, 2600, 140, 80, 200, 20, 5000});
    const std::size_t thirdAt = 14 + w.size() - 22; // a record message is 22 bytes
    const std::string whole = w.file();
    const std::size_t end = whole.size() - 2; // where the file's check begins

    FitWriter big; // over a megabyte, whose check runs on a thread of its own
    big.define(0, kRecord, kRecordFields);
    for (int i = 0; i < 50000; ++i)
        big.data(0, {1000 + i, 100 + i, 200 + i, 2600, 140, 80, 200, 20, 5000});
    std::string bigFile = big.file();
    bigFile.back() ^= 1;

    FitWriter hugeDefinition; // 255 fields of 255 bytes, and a data message cut short
    std::vector<Field> wide(255, Field{0, 255, kFitByte});
    hugeDefinition.define(0, 0, wide);
    const std::size_t hugeDataAt = 14 + hugeDefinition.size();
    const std::string huge = hugeDefinition.data(0, {}).file().substr(0, hugeDataAt + 1000);

    FitWriter badOrder;
    badOrder.define(0, kRecord, kPositionFields).data(0, {1, 1});
    const std::size_t badOrderAt = 14 + badOrder.size();
    std::string badOrderFile = badOrder.define(1, kRecord, kPositionFields).data(1, {2, 2}).file();
    badOrderFile[badOrderAt + 2] = 2; // the byte order is neither 0 nor 1

    const auto changed = [&](auto change) {
        std::string bytes = whole;
        change(bytes);
        return bytes;
    };
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::pair<Kind, std::size_t>> problems;
        std::size_t records;
    };
    const Case cases[] = {
        {"wrong header check (in the file check too)", changed([](std::string& b) { b[12] ^= 1; }),
            {{Kind::HeaderCrc, 0}, {Kind::FileCrc, end}}, 3},
        {"a header check of 0, which is none", changed([&](std::string& b) {
             b[12] = b[13] = 0;
             const std::uint16_t check = vt::fitCrc(std::string_view(b).substr(0, end));
             b[end] = char(check & 0xFF);
             b[end + 1] = char(check >> 8);
         }),
            {}, 3},
        {"wrong file check", changed([](std::string& b) { b.back() ^= 1; }), {{Kind::FileCrc, end}}, 3},
        {"wrong check of a big file", bigFile, {{Kind::FileCrc, bigFile.size() - 2}}, 50000},
        {"a changed byte in a record", changed([](std::string& b) { b[50] ^= 1; }), {{Kind::FileCrc, end}}, 3},
        {"cut in the middle of a message", whole.substr(0, thirdAt + 10), {{Kind::Cut, thirdAt}}, 2},
        {"cut after a whole message", whole.substr(0, thirdAt), {{Kind::Cut, thirdAt}}, 2},
        {"cut inside the file's check", whole.substr(0, end + 1), {{Kind::Cut, end}}, 3},
        {"cut inside the header", whole.substr(0, 13), {{Kind::Cut, 0}}, 0},
        {"bytes after the file that are no FIT file", whole + "PK\3\4 and more", {{Kind::NotFit, whole.size()}}, 3},
        {"no FIT file at all", "<?xml version=\"1.0\"?><gpx/>", {{Kind::NotFit, 0}}, 0},
        {"a definition of 255 fields of 255 bytes", huge, {{Kind::Cut, hugeDataAt}}, 0},
        {"a byte order neither 0 nor 1", badOrderFile, {{Kind::BadMessage, badOrderAt}, {Kind::FileCrc, badOrderFile.size() - 2}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const vt::FitActivity a = decode(c.bytes);
        EXPECT_EQ(problems(a), c.problems);
        EXPECT_EQ(a.records.size(), c.records);
        const bool checkOnly = c.problems.empty() || c.problems.front().first == Kind::HeaderCrc
            || c.problems.front().first == Kind::FileCrc;
        EXPECT_EQ(a.damaged(), !checkOnly);
    }
}

// gpsbabel writes a course: file_id, course, lap, event, records (timestamp,
// position, distance, altitude, speed) and an event; no session. Its
// positions and altitudes are those of the GPX, within what FIT keeps.
TEST(FitDecoder, ReadsACourseWrittenByGpsbabelAsItsGpx)
{
    const std::string gpx = VT_TEST_DATA "/fit-course.gpx";
    const std::string fit = (makeTestFolder("fit") / "course.fit").string();
    const ChildProcess::Result made = runProgram({VT_GPSBABEL, "-i", "gpx", "-f", gpx, "-o", "garmin_fit", "-F", fit});
    ASSERT_TRUE(made.exited && made.exitCode == 0) << made.err;
    std::ifstream in(fit, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const vt::FitActivity a = vt::decodeFit(bytes.str());
    EXPECT_TRUE(a.problems.empty());
    EXPECT_TRUE(a.sessions.empty());
    const std::vector<vt::FitSection> sections = vt::fitSections(a);
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0].name, "Harbour loop");

    vt::Track track;
    track.capture.FSection = 1;
    track.scan(gpx);
    std::istringstream tuples(track.capture.FCoordText);
    const vt::FitRecords& r = a.records;
    std::size_t i = 0;
    for (std::string tuple; tuples >> tuple; ++i) {
        ASSERT_LT(i, r.size());
        const auto comma = tuple.find(','), second = tuple.find(',', comma + 1);
        const double lon = vt::parseNumber(tuple.substr(0, comma)).value();
        const double lat = vt::parseNumber(tuple.substr(comma + 1, second - comma - 1)).value();
        const double alt = vt::parseNumber(tuple.substr(second + 1)).value();
        constexpr double kMetresPerDegree = 6371008.8 * M_PI / 180;
        EXPECT_LT(std::abs(vt::fitDegrees(r.latitude[i]) - lat) * kMetresPerDegree, 0.01) << tuple;
        EXPECT_LT(std::abs(vt::fitDegrees(r.longitude[i]) - lon) * kMetresPerDegree * std::cos(lat * M_PI / 180), 0.01) << tuple;
        if (r.altitude.has(i)) {
            EXPECT_LT(std::abs(vt::fitAltitudeMetres(r.altitude.at(i)) - alt), 0.2) << tuple;
        } else {
            EXPECT_EQ(i, 3u) << "only the fourth point has no height";
        }
    }
    EXPECT_EQ(i, r.size());
    EXPECT_EQ(r.time.at(0), 1714809600000); // 2024-05-04T08:00:00Z
    EXPECT_EQ(r.time.at(4), 1714809631000);
}

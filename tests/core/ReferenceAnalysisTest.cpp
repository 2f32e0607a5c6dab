// The fast analysis (plain runs, eight-digit reading, vector lanes, several
// threads, the streamed load) against the plain reference analyser.
#include "ReferenceAnalysis.h"
#include "Track.h"
#include "TrackAnalysis.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

struct Way {
    unsigned cores;
    vt::VectorUnit unit;
    std::string name;
};

// Core counts that put run and slice boundaries in different places, on
// every vector unit this processor has.
std::vector<Way> everyWay()
{
    std::vector<Way> ways;
    const std::pair<vt::VectorUnit, const char*> units[]
        = {{vt::VectorUnit::Scalar, "scalar"}, {vt::VectorUnit::Avx2, "avx2"}, {vt::VectorUnit::Avx512, "avx512"}};
    for (const auto& [unit, name] : units)
        if (vt::hasVectorUnit(unit))
            for (unsigned cores : {1u, 2u, 3u, 7u})
                ways.push_back({cores, unit, std::string(name) + " on " + std::to_string(cores) + " cores"});
    return ways;
}

// Only the vector maths may move a segment's distance, by at most this much.
double toleranceOf(vt::VectorUnit unit) { return unit == vt::VectorUnit::Scalar ? 0.0 : 1e-6; }

void expectAgreesEveryWay(std::string_view text, double resolution, const std::string& what)
{
    const vt::TrackAnalysis reference = referenceAnalysis(text, resolution);
    for (const Way& way : everyWay()) {
        vt::AnalysisOptions options;
        options.cores = way.cores;
        options.vectors = way.unit;
        const vt::TrackAnalysis fast = vt::analyseTrack(text, resolution, options);
        EXPECT_EQ(analysisDifference(fast, reference, text, toleranceOf(way.unit)), "") << what << ", " << way.name;
    }
}

TEST(ReferenceAnalysis, AgreesOnEveryFixtureAndSection)
{
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(VT_TEST_DATA)) {
        for (int section = 1; section <= 3; ++section) {
            vt::Track track;
            track.capture.FSection = section;
            track.load(entry.path().string(), 1.5);
            const std::string& text = track.capture.FCoordText;
            const std::string what = entry.path().filename().string() + " section " + std::to_string(section);
            const vt::TrackAnalysis reference = referenceAnalysis(text, 1.5);
            EXPECT_EQ(analysisDifference(track.analysis, reference, text, toleranceOf(vt::bestVectorUnit())), "")
                << what << ", as loaded";
            expectAgreesEveryWay(text, 1.5, what);
            checked += !text.empty();
        }
    }
    EXPECT_GT(checked, 20) << "the fixtures were not found";
}

// A ride of plain tuples with, oddIn10000 times in 10,000, one of the other
// spellings the splitter and the number rule know, at random places; long
// enough to cross runs, blocks and slices.
std::string randomRide(std::mt19937_64& random, std::size_t tuples, int oddIn10000, bool endOnBadTuple)
{
    std::uniform_real_distribution<double> step(-0.0004, 0.0004), climb(-3, 3);
    std::uniform_int_distribution<int> chance(0, 9999), odd(0, 19), digits(0, 9);
    const char* const blanks[] = {" ", "\n", "\t", "\r\n", "  \n\t"};
    double lon = 8.5, lat = 47.3, alt = 400;
    std::string text = "\n  ";
    const auto number = [&](double v, int decimals) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
        return std::string(buffer);
    };
    for (std::size_t i = 0; i < tuples; ++i) {
        lon += step(random), lat += step(random), alt += climb(random);
        const int k = chance(random) < oddIn10000 ? odd(random) : -1;
        std::string tuple;
        if (k < 0)
            tuple = number(lon, 4 + digits(random)) + "," + number(lat, 4 + digits(random)) + "," + number(alt, digits(random) % 4);
        else if (k < 4)
            tuple = number(lon, 6) + "," + number(lat, 6); // two fields
        else if (k < 7)
            tuple = number(lon * 10, 5) + "e-1," + number(lat, 7) + ",+" + number(alt, 2); // exponent, sign
        else if (k < 10)
            tuple = number(lon, 6) + "," + number(lat, 6) + "," + number(-alt / 10, 1); // no row
        else if (k < 12)
            tuple = number(lon, 6) + "," + number(lat, 6) + ",0";
        else if (k < 14)
            tuple = number(lon, 22) + "," + number(lat, 21) + "," + number(alt, 3); // beyond 19 digits
        else if (k < 16)
            tuple = "0" + number(lon, 5) + ",+" + number(lat, 5) + "," + number(alt, 0) + "."; // odd spellings
        else if (k < 18)
            tuple = number(lon, 6) + "," + number(lat, 6) + ",x"; // unreadable altitude
        else
            tuple = number(lon, 6) + "," + number(lat + 0.02, 6) + "," + number(alt, 1); // over 1 km
        text += tuple;
        text += blanks[digits(random) % 5];
    }
    if (endOnBadTuple)
        text += "8.5,47.3,1 8.5,4x7.3,1 8.6,47.3,1";
    return text;
}

TEST(ReferenceAnalysis, AgreesOnRandomRides)
{
    struct Ride {
        std::size_t tuples;
        int oddIn10000; // dense odd tuples exercise the blocks, rare ones long plain runs
        bool endOnBadTuple;
        double resolution;
    };
    const Ride rides[] = {
        {40, 2000, false, 1.5}, {1000, 2000, true, 0.3}, {30000, 2000, false, 1.5},
        {60000, 0, false, 0.3}, {60000, 3, true, 1.5}, {60000, 30, false, 1.5},
    };
    std::mt19937_64 random(13);
    for (std::size_t i = 0; i < std::size(rides); ++i) {
        const Ride& ride = rides[i];
        const std::string text = randomRide(random, ride.tuples, ride.oddIn10000, ride.endOnBadTuple);
        expectAgreesEveryWay(text, ride.resolution, "ride " + std::to_string(i));
    }
}

} // namespace

/*
 * Checks single distances and bearings against fixed figures and GeographicLib, then uses the
 * single-segment function as the yardstick for the batch functions. The worked examples feed both
 * the first test and the batch, so a case added there is tried on each batch path the processor
 * has. Random inputs start from fixed seeds, so a failure can be repeated with the same standard
 * library.
 */
#include "Vincenty.h"
#include "VincentyBatch.h"

#include <GeographicLib/Geodesic.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <utility>
#include <vector>

namespace {

// Positions are in degrees, the bearing in radians from north: pi / 2 is due east, and westward
// bearings are negative.
struct Case {
    double lat1, lon1, lat2, lon2, metres, bearing;
};

// The first row can be checked by hand: one degree along the equator is 6378137 * pi / 180 =
// 111319.49 m. The last two rows both expect zero for distance and bearing.
const Case kWorkedExamples[] = {
    {0, 0, 0, 1, 111319.49, std::numbers::pi / 2},
    {32.080, 34.780, 32.081, 34.781, 145.63, 0.7053},
    {50.06632, -5.71475, 58.64402, -3.07009, 969954.17, 0.1596},
    {-37.95103, 144.42487, -37.6528211, 143.9264955, 54972.20, -0.9273},
    {12.5, 7.25, 12.5, 7.25, 0, 0}, // coincident
    {0, 0, 0.5, 179.7, 0, 0},       // nearly antipodal: no convergence
};

TEST(Vincenty, WorkedExamples)
{
    for (const Case& c : kWorkedExamples) {
        // 99 is no possible bearing, so a call that leaves it unwritten fails the check, also in
        // the rows that expect 0.
        double bearing = 99;
        const double d = vt::VincentyDistance(c.lat1, c.lon1, c.lat2, c.lon2, bearing);
        // The tolerances are half a unit of the last digit in the table: two decimals for metres,
        // four for the bearing.
        EXPECT_NEAR(d, c.metres, 0.005) << c.lat1 << "," << c.lon1 << " -> " << c.lat2 << "," << c.lon2;
        EXPECT_NEAR(bearing, c.bearing, 0.00005) << c.lat1 << "," << c.lon1 << " -> " << c.lat2 << "," << c.lon2;
        double back = 0;
        // Swapping the ends must not change the distance.
        EXPECT_NEAR(vt::VincentyDistance(c.lat2, c.lon2, c.lat1, c.lon1, back), d, 1e-6);
    }
}

TEST(Vincenty, NotANumberInputsGiveNoDistance)
{
    double bearing = 1;
    const double d = vt::VincentyDistance(NAN, 0, 1, 1, bearing);
    // NaN is unequal to itself, so it needs its own test beside the comparison with 0.
    EXPECT_TRUE(d == 0 || std::isnan(d));
    EXPECT_EQ(bearing, 0);
}

// Short segments, as tracks have them, agree with an independent geodesic solver.
TEST(Vincenty, AgreesWithGeographicLibBelowOneKilometre)
{
    const GeographicLib::Geodesic& wgs84 = GeographicLib::Geodesic::WGS84();
    std::mt19937_64 random(20261215);
    // 0.006 degrees is about 670 m, so a diagonal step at the equator reaches about 945 m and
    // stays below the limit tested further down.
    std::uniform_real_distribution<double> lat(-85, 85), lon(-180, 180), step(-0.006, 0.006);
    for (int i = 0; i < 5000; ++i) {
        const double lat1 = lat(random), lon1 = lon(random);
        const double lat2 = lat1 + step(random), lon2 = lon1 + step(random);
        double reference = 0;
        wgs84.Inverse(lat1, lon1, lat2, lon2, reference);
        if (reference >= 1000)
            continue;
        double bearing = 0;
        EXPECT_NEAR(vt::VincentyDistance(lat1, lon1, lat2, lon2, bearing), reference, 0.001)
            << lat1 << "," << lon1 << " -> " << lat2 << "," << lon2;
    }
}

// Every batch path this processor has (vector maths on most) gives the
// one-segment figures, whatever else shares its batch.
TEST(Vincenty, BatchAgreesWithOneByOne)
{
    std::vector<double> lat1, lon1, lat2, lon2;
    for (const Case& c : kWorkedExamples) {
        lat1.push_back(c.lat1), lon1.push_back(c.lon1), lat2.push_back(c.lat2), lon2.push_back(c.lon2);
    }
    std::mt19937_64 random(7);
    // These ranges go past the poles and more than once round the globe, so the batch must match
    // the single call on such input too.
    std::uniform_real_distribution<double> lat(-95, 95), lon(-400, 400), step(-0.01, 0.01);
    for (int i = 0; i < 3000; ++i) {
        lat1.push_back(lat(random)), lon1.push_back(lon(random));
        lat2.push_back(lat1.back() + step(random)), lon2.push_back(lon1.back() + step(random));
    }
    lat1.push_back(NAN), lon1.push_back(0), lat2.push_back(1), lon2.push_back(1);

    const std::pair<const char*, vt::VectorUnit> units[]
        = {{"scalar", vt::VectorUnit::Scalar}, {"avx2", vt::VectorUnit::Avx2}, {"avx512", vt::VectorUnit::Avx512}};
    // 6 examples, 3000 random rows and the NaN row make 3007, which leaves a remainder for vectors
    // of four or eight doubles.
    const std::size_t n = lat1.size();
    for (const auto& [name, unit] : units) {
        // Running instructions the processor lacks would end the whole test program.
        if (!vt::hasVectorUnit(unit))
            continue;
        SCOPED_TRACE(name);
        std::vector<vt::ReducedLatitude> from(n), to(n);
        vt::reducedLatitudes(lat1.data(), n, from.data(), unit);
        vt::reducedLatitudes(lat2.data(), n, to.data(), unit);
        std::vector<vt::SegmentEnds> segments;
        for (std::size_t i = 0; i < n; ++i)
            segments.push_back({from[i], lon1[i], to[i], lon2[i]});
        std::vector<double> batch(n);
        vt::vincentyDistances(segments.data(), n, batch.data(), unit);
        for (std::size_t i = 0; i < n; ++i) {
            double bearing = 0;
            const double alone = vt::VincentyDistance(lat1[i], lon1[i], lat2[i], lon2[i], bearing);
            // This check fails on NaN, so both ways must give a number for the NaN row.
            ASSERT_NEAR(batch[i], alone, 1e-6) << lat1[i] << "," << lon1[i] << " -> " << lat2[i] << "," << lon2[i];
            // Zero has to match exactly, because a tiny distance would slip through the tolerance
            // above.
            ASSERT_EQ(batch[i] == 0, alone == 0) << i;
        }
    }
}

} // namespace

#include "RideFigures.h"
#include "Vincenty.h"
#include "VincentyBatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <vector>

namespace {

// On the equator a geodesic runs along it, so steps of 0.0001° of longitude
// add up: n steps are n times one.
const double Step = [] {
    double bearing;
    return vt::VincentyDistance(0, 0, 0, 1e-4, bearing);
}();
const double Near = 1e-6;

// A ride along the equator built point by point, eastwards in steps of
// 0.0001°, from a first point at 0° and 0 s.
struct Ride {
    Ride() { at(0, 0); }

    std::vector<double> lat, lon, altitude;
    std::vector<std::uint8_t> hasRow;
    std::vector<std::int64_t> timeMs;
    std::vector<double> heartRate, cadence, power, temperature;

    // A point `steps` east of the last, `seconds` after it.
    Ride& go(double steps, double seconds)
    {
        return at(lon.back() / 1e-4 + steps, timeMs.back() + std::int64_t(std::llround(seconds * 1000)));
    }
    Ride& steady(int seconds, double stepsPerSecond = 1)
    {
        for (int i = 0; i < seconds; ++i)
            go(stepsPerSecond, 1);
        return *this;
    }
    Ride& at(double steps, std::int64_t ms, double latitude = 0)
    {
        lat.push_back(latitude);
        lon.push_back(steps * 1e-4);
        timeMs.push_back(ms);
        return *this;
    }

    vt::RidePoints points() const
    {
        return {lat, lon, altitude, hasRow, timeMs, heartRate, cadence, power, temperature};
    }
};

struct Expected {
    double durationS, movingS, movingSteps;
    std::optional<double> averageSteps, topSteps; // per second
};

void expectTime(const vt::RideFigures& f, const Expected& e)
{
    ASSERT_TRUE(f.time);
    EXPECT_NEAR(f.time->durationS, e.durationS, 1e-9);
    EXPECT_NEAR(f.time->movingS, e.movingS, 1e-9);
    EXPECT_NEAR(f.time->movingM, e.movingSteps * Step, Near);
    ASSERT_EQ(f.time->averageSpeedMps.has_value(), e.averageSteps.has_value());
    if (e.averageSteps)
        EXPECT_NEAR(*f.time->averageSpeedMps, *e.averageSteps * Step, Near);
    ASSERT_EQ(f.time->topSpeedMps.has_value(), e.topSteps.has_value());
    if (e.topSteps)
        EXPECT_NEAR(*f.time->topSpeedMps, *e.topSteps * Step, Near);
}

TEST(RideFigures, TimeFiguresByTheRules)
{
    const double NoSpeed = NAN;
    const auto maybe = [](double v) { return std::isnan(v) ? std::nullopt : std::optional(v); };
    const struct {
        const char* name;
        Ride ride;
        Expected time;
    } cases[] = {
        {"steady", Ride().steady(61), {61, 61, 61, 1, 1}},
        // Ten minutes standing still, a point every 10 s: in the duration, not in the moving time.
        {"pause of ten minutes", [] {
             Ride r;
             r.steady(30);
             for (int i = 0; i < 60; ++i)
                 r.go(0, 10);
             return r.steady(30);
         }(), {660, 60, 60, 1, 1}},
        // One point 2 km north for a second: both its intervals are jumps and
        // count for nothing, nor the real two steps they stand for.
        {"point thrown off and back", [] {
             Ride r;
             r.steady(20);
             r.at(r.lon.back() / 1e-4 + 1, r.timeMs.back() + 1000, 0.018);
             r.at(r.lon.back() / 1e-4 + 1, r.timeMs.back() + 1000);
             return r.steady(40);
         }(), {62, 60, 60, 1, 1}},
        {"faster stretch", Ride().steady(30).steady(20, 2).steady(30), {80, 80, 100, 100.0 / 80, 2}},
        // A burst under 10 s is diluted by the window.
        {"short burst", Ride().steady(30).steady(5, 3).steady(30), {65, 65, 75, 75.0 / 65, 2}},
        // 89 m in a second still counts; 111 m is a jump, 0 in the first window.
        {"fast but no jump", Ride().go(8, 1).go(10, 1).steady(10), {12, 11, 18, 18.0 / 11, 1.6}},
        // 0.506 m/s moves, 0.484 m/s stands.
        {"slow walk", Ride().go(1, 22).go(1, 23), {45, 22, 1, 1.0 / 22, 1.0 / 22}},
        // A repeated time and one going back count for nothing; the window
        // from the point 15 s in still finds the point 10 s after it.
        {"times that stand or go back", [] {
             Ride r;
             return r.at(10, 10'000).at(11, 10'000).at(21, 20'000).at(22, 15'000).at(37, 25'000);
         }(), {25, 30, 35, 35.0 / 30, 1.5}},
        {"two timed points less than 10 s apart", Ride().go(5, 5), {5, 5, 5, 1, maybe(NoSpeed)}},
        {"no moving interval", Ride().go(0, 30).go(0, 30), {60, 0, 0, maybe(NoSpeed), 0}},
        {"only jumps", Ride().go(100, 1).go(100, 1), {2, 0, 0, maybe(NoSpeed), maybe(NoSpeed)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectTime(vt::rideFigures(c.ride.points()), c.time);
    }
}

TEST(RideFigures, StartAndEndAreTheFirstAndLastTimedPoints)
{
    Ride r = Ride().go(1, 1).go(1, 1).go(1, 1).go(1, 1);
    r.timeMs = {vt::NoTime, 1'000'000, vt::NoTime, 1'030'000, vt::NoTime};
    const vt::RideFigures f = vt::rideFigures(r.points());
    ASSERT_TRUE(f.time);
    EXPECT_EQ(f.time->startMs, 1'000'000);
    EXPECT_EQ(f.time->endMs, 1'030'000);
    // The interval joins the two timed points directly: two steps in 30 s.
    EXPECT_NEAR(f.time->movingM, 2 * Step, Near);
    EXPECT_NEAR(f.time->durationS, 30, 1e-9);
}

TEST(RideFigures, NoTimeFiguresWithoutTwoTimedPoints)
{
    Ride none = Ride().steady(20);
    none.timeMs.clear();
    Ride one = Ride().steady(3);
    one.timeMs = {vt::NoTime, 5000, vt::NoTime, vt::NoTime};
    Ride unset = Ride().steady(3);
    unset.timeMs.assign(4, vt::NoTime);
    for (const Ride* r : {&none, &one, &unset})
        EXPECT_FALSE(vt::rideFigures(r->points()).time);
}

// The top speed against every window worked out on its own, on rides whose
// times stand still, go back and jump, and on long ones whose times never go
// back, as recorders write them.
TEST(RideFigures, TopSpeedIsTheFastestWindowOfAtLeastTenSeconds)
{
    std::mt19937 random(24);
    struct Rides {
        int count, points;
        bool goingBack;
    };
    for (const Rides& rides : {Rides{20, 600, true}, Rides{3, 40'000, false}})
    for (int ride = 0; ride < rides.count; ++ride) {
        Ride r;
        for (int i = 0; i < rides.points; ++i) {
            const int kind = std::uniform_int_distribution(rides.goingBack ? 0 : 1, 19)(random);
            const double seconds = kind == 0 ? -std::uniform_int_distribution(1, 30)(random)
                : kind == 1                  ? 0
                                             : std::uniform_int_distribution(1, 4000)(random) / 1000.0;
            r.go(kind == 2 ? 2000 : std::uniform_real_distribution(0.0, 4.0)(random), seconds);
        }
        const std::size_t n = r.lon.size();
        std::vector<double> reached{0};
        for (std::size_t k = 1; k < n; ++k) {
            double bearing;
            const double d = vt::VincentyDistance(r.lat[k - 1], r.lon[k - 1], r.lat[k], r.lon[k], bearing);
            const double s = double(r.timeMs[k] - r.timeMs[k - 1]) / 1000;
            reached.push_back(reached.back() + (s > 0 && d / s <= 100 ? d : 0));
        }
        std::optional<double> top;
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = i + 1; j < n; ++j)
                if (r.timeMs[j] >= r.timeMs[i] + 10'000) {
                    const double speed = (reached[j] - reached[i]) / (double(r.timeMs[j] - r.timeMs[i]) / 1000);
                    top = std::max(top.value_or(speed), speed);
                    break;
                }
        const vt::RideFigures f = vt::rideFigures(r.points());
        ASSERT_TRUE(f.time && f.time->topSpeedMps && top);
        EXPECT_NEAR(*f.time->topSpeedMps, *top, 1e-6) << rides.points << " points, ride " << ride;
    }
}

// Steps measured beforehand stand in for the intervals between timed
// neighbours, to the bit; an interval across a point without a time is
// measured here.
TEST(RideFigures, KnownStepsGiveTheFiguresOfMeasuredOnes)
{
    std::mt19937 random(7);
    Ride r;
    for (int i = 0; i < 50'000; ++i)
        r.go(std::uniform_real_distribution(0.0, 60.0)(random), 1 + i % 3);
    for (std::size_t i = 5; i < r.timeMs.size(); i += 7)
        r.timeMs[i] = vt::NoTime;
    const std::size_t n = r.lat.size();
    std::vector<vt::ReducedLatitude> reduced(n);
    vt::reducedLatitudes(r.lat.data(), n, reduced.data());
    std::vector<vt::SegmentEnds> segments;
    for (std::size_t k = 1; k < n; ++k)
        segments.push_back({reduced[k - 1], r.lon[k - 1], reduced[k], r.lon[k]});
    std::vector<double> steps(n);
    vt::vincentyDistances(segments.data(), segments.size(), steps.data() + 1);

    vt::RidePoints known = r.points();
    known.stepMetres = steps;
    const vt::RideFigures measured = vt::rideFigures(r.points()), taken = vt::rideFigures(known);
    ASSERT_TRUE(measured.time && taken.time);
    EXPECT_EQ(taken.time->movingM, measured.time->movingM);
    EXPECT_EQ(taken.time->movingS, measured.time->movingS);
    EXPECT_EQ(taken.time->topSpeedMps, measured.time->topSpeedMps);
    EXPECT_GT(measured.time->movingM, 0);
}

// Long enough to be measured in slices on several cores; every other point
// has no time, so intervals cross the slices' bounds.
TEST(RideFigures, ALongRideWithGapsInItsTimes)
{
    Ride r = Ride().steady(99'999);
    for (std::size_t i = 0; i < r.timeMs.size(); i += 2)
        r.timeMs[i] = vt::NoTime;
    const vt::RideFigures f = vt::rideFigures(r.points());
    ASSERT_TRUE(f.time);
    EXPECT_EQ(f.time->startMs, 1000);
    EXPECT_EQ(f.time->endMs, 99'999'000);
    EXPECT_NEAR(f.time->movingS, 99'998, 1e-9);
    EXPECT_NEAR(f.time->movingM, 99'998 * Step, 1e-9 * 99'998 * Step);
    ASSERT_TRUE(f.time->topSpeedMps);
    EXPECT_NEAR(*f.time->topSpeedMps, Step, 1e-6);
}

TEST(RideFigures, SensorSamplesWithOrWithoutTime)
{
    Ride r = Ride().steady(4);
    r.timeMs = {vt::NoTime, vt::NoTime, 0, vt::NoTime, 4000};
    r.heartRate = {NAN, 100, 150, 200, NAN};
    r.cadence = {0, 0, 80, 90, NAN};
    r.power = {0, 300, NAN, NAN, NAN};
    r.temperature = {-12.5, NAN, 40, 0.5, NAN};
    const vt::RideFigures f = vt::rideFigures(r.points());
    ASSERT_TRUE(f.heartRate && f.cadence && f.power && f.temperature);
    EXPECT_EQ(f.heartRate->average, 150);
    EXPECT_EQ(f.heartRate->max, 200);
    EXPECT_EQ(f.cadence->average, 85); // coasting does not count
    EXPECT_EQ(f.cadence->max, 90);
    EXPECT_EQ(f.power->average, 150); // a power of 0 does
    EXPECT_EQ(f.power->max, 300);
    EXPECT_EQ(f.temperature->min, -12.5);
    EXPECT_DOUBLE_EQ(f.temperature->average, 28.0 / 3);
    EXPECT_EQ(f.temperature->max, 40);

    r.cadence = {0, 0, 0, NAN, NAN};
    r.heartRate.assign(5, NAN);
    r.power.clear();
    const vt::RideFigures coasting = vt::rideFigures(r.points());
    ASSERT_TRUE(coasting.cadence);
    EXPECT_FALSE(coasting.cadence->average);
    EXPECT_EQ(coasting.cadence->max, 0);
    EXPECT_FALSE(coasting.heartRate);
    EXPECT_FALSE(coasting.power);
}

TEST(RideFigures, AscentAndDescentByTheFiveMetreStep)
{
    const struct {
        const char* name;
        std::vector<double> altitude;
        std::vector<std::uint8_t> hasRow;
        std::optional<std::pair<double, double>> ascentDescent;
    } cases[] = {
        // 105 is the first 5 m above 100; 99.9 the first 5 m below 105, then
        // 94 below 99.9; the point without a row at 500 is not looked at.
        {"steps", {100, 103, 104.9, 500, 105, 101, 99.9, 100.1, 94, 120}, {1, 1, 1, 0, 1, 1, 1, 1, 1, 1},
            std::pair(31.0, 11.0)},
        {"slow rise of 1 m a point", {100, 101, 102, 103, 104, 105, 106, 107, 108, 109}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
            std::pair(5.0, 0.0)},
        {"first row is the reference", {900, 10, 14, 16}, {0, 1, 1, 1}, std::pair(6.0, 0.0)},
        {"one row", {100, 200}, {1, 0}, std::pair(0.0, 0.0)},
        {"no row", {100, 200}, {0, 0}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ride r;
        for (std::size_t i = 1; i < c.altitude.size(); ++i)
            r.go(1, 1);
        r.altitude = c.altitude;
        r.hasRow = c.hasRow;
        const vt::RideFigures f = vt::rideFigures(r.points());
        ASSERT_EQ(f.elevation.has_value(), c.ascentDescent.has_value());
        if (f.elevation) {
            EXPECT_NEAR(f.elevation->ascentM, c.ascentDescent->first, 1e-9);
            EXPECT_NEAR(f.elevation->descentM, c.ascentDescent->second, 1e-9);
        }
    }
}

TEST(RideFigures, ARangeIsFiguredAsIfItWereTheSection)
{
    Ride r = Ride().steady(30).steady(20, 2).steady(30);
    r.heartRate.assign(r.lon.size(), 120);
    r.heartRate[40] = 180;
    r.heartRate[70] = 190;
    r.altitude.assign(r.lon.size(), 100);
    r.altitude[10] = 120;
    r.hasRow.assign(r.lon.size(), 1);
    const vt::RideFigures f = vt::rideFigures(r.points().range(31, 50));
    expectTime(f, {19, 19, 38, 2, 2});
    ASSERT_TRUE(f.heartRate && f.elevation);
    EXPECT_EQ(f.heartRate->max, 180);
    EXPECT_DOUBLE_EQ(*f.heartRate->average, (19 * 120 + 180) / 20.0);
    EXPECT_EQ(f.elevation->ascentM, 0);
    EXPECT_FALSE(f.cadence);
}

} // namespace

// Records into sections by the sessions' start times, and the sections' names.
#include "FitDecoder.h"
#include "FitSections.h"
#include "FitWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vt::test;

namespace {

struct Range {
    std::string name;
    std::size_t begin, end;
    bool operator==(const Range&) const = default;
};

std::vector<Range> ranges(const vt::FitActivity& a)
{
    std::vector<Range> list;
    for (const vt::FitSection& s : vt::fitSections(a))
        list.push_back({s.name, s.begin, s.end});
    return list;
}

void PrintTo(const Range& r, std::ostream* out) { *out << '"' << r.name << "\" [" << r.begin << ", " << r.end << ')'; }

} // namespace

// Sessions come after their records, as a device writes them.
TEST(FitSections, ARecordBelongsToTheLastSessionStartedAtOrBeforeIt)
{
    FitWriter w;
    w.define(0, 20, {{253, 4, kFitUint32}, {0, 4, kFitSint32}, {1, 4, kFitSint32}})
        .define(1, 20, {{0, 4, kFitSint32}, {1, 4, kFitSint32}});
    w.data(0, {90, 0, 0})   // before the first session: the first
        .data(0, {100, 1, 1})
        .data(1, {2, 2})    // no time: where the one before is
        .data(0, {150, 3, 3})
        .data(0, {200, 4, 4}) // the second session starts here
        .data(0, {120, 5, 5}) // back in time: stays in the second
        .data(0, {500, 6, 6}); // the fourth session started at 400
    w.define(2, 18, {{2, 4, kFitUint32}, {5, 1, kFitEnum}, {6, 1, kFitEnum}})
        .data(2, {100, 2, 7})   // cycling, road
        .data(2, {200, 1, 0})   // running, generic
        .data(2, {300, 11, 0xFF}) // walking: no records
        .data(2, {400, 0xFF, 0xFF});
    w.define(3, 31, {{5, 8, kFitString}}).data(3, {"Loop"});
    EXPECT_EQ(ranges(vt::decodeFit(w.file())),
        (std::vector<Range>{{"cycling (road)", 0, 4}, {"running", 4, 6}, {"walking", 6, 6}, {"Loop", 6, 7}}));
}

TEST(FitSections, AFileWithoutSessionsIsOneSectionNamedByItsCourse)
{
    FitWriter w;
    w.define(0, 31, {{5, 16, kFitString}}).data(0, {"Harbour loop"});
    w.define(1, 20, {{0, 4, kFitSint32}, {1, 4, kFitSint32}}).data(1, {1, 1}).data(1, {2, 2});
    EXPECT_EQ(ranges(vt::decodeFit(w.file())), (std::vector<Range>{{"Harbour loop", 0, 2}}));
    EXPECT_EQ(ranges(vt::decodeFit("")), (std::vector<Range>{{"", 0, 0}}));
}

TEST(FitSections, NamesSayTheSportAndTheSubSport)
{
    const struct {
        std::uint8_t sport, subSport;
        const char* name;
    } cases[] = {
        {2, 0xFF, "cycling"}, {2, 0, "cycling"}, {2, 46, "cycling (gravel cycling)"}, {1, 3, "running (trail)"},
        {12, 42, "cross-country skiing (skate skiing)"}, {21, 47, "e-biking (e-bike mountain)"},
        {0, 0, "Course"}, {0xFF, 0xFF, "Course"}, {0, 1, "treadmill"}, {250, 0, "sport 250"},
        {2, 200, "cycling (sub-sport 200)"},
    };
    for (const auto& c : cases) {
        vt::FitActivity a;
        a.courseName = "Course";
        a.sessions.push_back({0, c.sport, c.subSport});
        EXPECT_EQ(vt::fitSections(a).front().name, c.name) << int(c.sport) << ' ' << int(c.subSport);
    }
}

// A column filled a run of points at a time (every point with a value, or
// none) holds what it holds filled point by point.
#include "PointColumns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

using PointRun = std::vector<std::optional<double>>;

std::vector<double> held(const vt::PointColumn<double>& column)
{
    std::vector<double> values;
    for (const double v : column.held())
        values.push_back(std::isnan(v) ? -1 : v);
    return values;
}

TEST(PointColumn, RunsAddedWholeHoldWhatPointsAddedOneByOneHold)
{
    const PointRun none(3), all{1.0, 2.0, 3.0}, some{std::nullopt, 4.0, std::nullopt};
    const std::vector<std::pair<std::string, std::vector<PointRun>>> cases = {
        {"none", {none, none}},
        {"none, then all", {none, all}},
        {"all, then none", {all, none}},
        {"none, all, none, all", {none, all, none, all}},
        {"some between", {all, some, none, some}},
    };
    for (const auto& [what, runs] : cases) {
        SCOPED_TRACE(what);
        vt::PointColumn<double> byRun, byPoint;
        for (const PointRun& run : runs) {
            std::vector<double> values;
            for (const auto& v : run) {
                byPoint.add(v);
                if (v)
                    values.push_back(*v);
            }
            if (values.size() == run.size())
                byRun.append(values);
            else if (values.empty())
                byRun.skip(run.size());
            else
                for (const auto& v : run)
                    byRun.add(v);
        }
        EXPECT_EQ(byRun.any(), byPoint.any());
        EXPECT_EQ(held(byRun), held(byPoint));
        // A value after the runs lands on the same point.
        byRun.add(9.0);
        byPoint.add(9.0);
        EXPECT_EQ(held(byRun), held(byPoint));
    }
}

} // namespace

// `--json --range`: the figures of a range of points, as if they were the
// whole section.
#include "ChildProcess.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

const std::string kData = VT_TEST_DATA "/";

QJsonObject json(const std::vector<std::string>& arguments)
{
    std::vector<std::string> argv{VT_BINARY, "--json"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const ChildProcess::Result run = runProgram(argv);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
}

// The ride with only its points first..last (1-based), each line as it was.
std::string cutRide(const std::string& name, int first, int last)
{
    std::ifstream in(kData + name);
    const std::string path = testing::TempDir() + "range-" + std::to_string(first) + "-" + std::to_string(last) + "-" + name;
    std::ofstream out(path);
    int point = 0;
    for (std::string line; std::getline(in, line);)
        if (line.find("<trkpt") == std::string::npos || (++point >= first && point <= last))
            out << line << '\n';
    return path;
}

// What tells the range from the ride cut to it: the file and its listing.
QJsonObject withoutFile(QJsonObject report)
{
    for (const char* key : {"file", "sections", "range"})
        report.remove(QLatin1String(key));
    return report;
}

TEST(RangeJson, ARangeGivesTheFiguresOfItsPointsAlone)
{
    // Over the ride's climb, across its ten-minute pause, the first two
    // points, and one point alone.
    for (const auto& [first, last] : {std::pair{11, 25}, {30, 40}, {1, 2}, {7, 7}}) {
        SCOPED_TRACE(std::to_string(first) + "-" + std::to_string(last));
        const QJsonObject range = json({"--range", std::to_string(first) + "-" + std::to_string(last), kData + "ride-values.gpx"});
        EXPECT_EQ(range["range"].toObject(), (QJsonObject{{"first", first}, {"last", last}}));
        EXPECT_EQ(range["summary"].toObject()["points"].toInt(), last - first + 1);
        EXPECT_EQ(withoutFile(range), withoutFile(json({cutRide("ride-values.gpx", first, last)})));
    }
    const QJsonObject whole = json({kData + "ride-values.gpx"});
    const QJsonObject all = json({"--range", "1-40", kData + "ride-values.gpx"});
    EXPECT_EQ(withoutFile(all), withoutFile(whole));
    EXPECT_FALSE(whole.contains("range"));
}

TEST(RangeJson, ARangeOutsideTheSectionOrMalformedIsBadUsage)
{
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"--json", "--range", "39-41"}, {"--json", "--range", "0-3"}, {"--json", "--range", "5-4"},
             {"--json", "--range", "3"}, {"--json", "--range", "a-b"}, {"--json", "--range", "1-2-3"},
             {"--json", "--range"}, {"--summary", "--range", "1-2"}, {"--json", "--section", "2", "--range", "1-2"}}) {
        std::vector<std::string> argv{VT_BINARY};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        argv.push_back(kData + "ride-values.gpx");
        const ChildProcess::Result run = runProgram(argv);
        std::ostringstream shown;
        for (const std::string& a : arguments)
            shown << a << ' ';
        EXPECT_EQ(run.exitCode, 64) << shown.str();
        EXPECT_EQ(run.out, "") << shown.str();
        EXPECT_NE(run.err, "") << shown.str();
    }
}

} // namespace

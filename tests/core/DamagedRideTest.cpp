// A ride the download or a stray byte cut off: what came whole before the
// damage is shown and exported, and the user is told where and how much.
#include "ChildProcess.h"
#include "CutText.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(CutText, KeepsTheTuplesBeforeTheLastBlank)
{
    const struct {
        std::string_view cut;
        std::string_view kept;
    } cases[] = {
        {"8.5,47.3,410 8.6,47.4,41", "8.5,47.3,410"},
        {"8.5,47.3,410 8.6,47.4,415 ", "8.5,47.3,410 8.6,47.4,415"},
        {"8.5,47.3,410\t8.6,47.4,415\r\n8.7,47", "8.5,47.3,410\t8.6,47.4,415"},
        {"\n\t8.5,47.3,410\n\t8.6", "\n\t8.5,47.3,410"},
        {"8.5,47.3,410", ""}, // no blank: even a tuple that looks whole may be cut
        {"  \n", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vt::completeTuplesOf(c.cut), c.kept) << c.cut;
}

// Tuples of one width, so a cut after tuple k plus a few bytes keeps k.
std::string tuple(int i) { return "8." + std::to_string(10000 + i) + ",47." + std::to_string(10000 + i) + ",4" + std::to_string(10 + i % 90); }

std::string tuples(int from, int to, const std::string& blank)
{
    std::string text;
    for (int i = from; i < to; ++i)
        text += (i > from ? blank : "") + tuple(i);
    return text;
}

std::string lines(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i ? "\r\n" : "") + tuple(i);
    return text;
}

const std::string kHead = "<kml><Placemark><name>Ride</name><LineString><coordinates>";

struct DamagedRide {
    const char* what;
    std::string bytes;
    std::size_t pointsKept;
    std::string where; // the damaged place as the message gives it
};

TEST(DamagedRide, KeepsTheCompleteTuplesAndSaysHowMany)
{
    const std::string whole = kHead + tuples(0, 1000, " ") + "</coordinates></LineString></Placemark></kml>";
    const std::size_t width = tuple(0).size() + 1;
    const DamagedRide rides[] = {
        // A broken download: the file ends inside tuple 501. The place is the end of the file.
        {"cut at half, inside a tuple", whole.substr(0, kHead.size() + 500 * width + 9), 500, "line 1, column 10568"},
        {"cut just after a blank", whole.substr(0, kHead.size() + 500 * width), 500, "line 1, column 10559"},
        // The last tuple has no blank after it, so it cannot be told from a cut one.
        {"a NUL before the end tag", kHead + tuples(0, 1000, " ") + std::string(1, '\0') + "</coordinates></LineString></kml>",
            999, "line 1, column 21058"},
        {"cut inside CDATA, lines and tabs",
            kHead + "<![CDATA[\n\t" + tuples(0, 300, "\n\t") + "\r\n" + tuples(300, 600, "\t").substr(0, 7), 300,
            "line 302, column 8"},
        {"cut before any blank", kHead + "8.5,47.3,41", 0, "line 1, column 70"},
    };
    const fs::path dir = makeTestFolder("damaged");
    const std::string ride = (dir / "ride.kml").string();
    const std::string csv = (dir / "ride.csv").string();
    for (const DamagedRide& r : rides) {
        SCOPED_TRACE(r.what);
        std::ofstream(ride, std::ios::binary) << r.bytes;
        const std::string shown = r.pointsKept == 0 ? "nothing before it can be shown."
                                                    : "the " + std::to_string(r.pointsKept) + " points before it are shown.";
        const std::string warning = "velotrace: warning: " + ride + " is damaged at " + r.where + ": " + shown + "\n";

        const ChildProcess::Result summary = runProgram({VT_BINARY, "--summary", ride});
        EXPECT_EQ(summary.exitCode, 0);
        EXPECT_EQ(summary.err, warning);
        if (r.pointsKept > 0)
            EXPECT_NE(summary.out.find("Max Height: 4"), std::string::npos) << summary.out;

        const ChildProcess::Result table = runProgram({VT_BINARY, "--table", ride});
        EXPECT_EQ(std::size_t(std::count(table.out.begin(), table.out.end(), '\n')), 1 + r.pointsKept);

        fs::remove(csv);
        const ChildProcess::Result exported = runProgram({VT_BINARY, "--export-csv", csv, ride});
        if (r.pointsKept == 0) {
            EXPECT_EQ(exported.exitCode, 2);
            EXPECT_FALSE(fs::exists(csv));
            continue;
        }
        EXPECT_EQ(exported.exitCode, 0);
        EXPECT_EQ(exported.err, warning);
        EXPECT_EQ(readBytes(csv), lines(int(r.pointsKept)));
    }
    fs::remove_all(dir);
}

} // namespace

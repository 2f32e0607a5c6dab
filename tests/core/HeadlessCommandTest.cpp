#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

struct ProcessResult {
    int exitCode;
    std::string out;
    std::string err;
};

// Runs the real binary, as a user would from a shell.
ProcessResult velotrace(const std::string& arguments)
{
    // ctest runs each test in a process of its own, side by side.
    const std::string errFile = testing::TempDir() + "velotrace-stderr-" + std::to_string(getpid()) + ".txt";
    const std::string command = std::string(VT_BINARY) + " " + arguments + " 2>" + errFile;
    ProcessResult run{};
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 4096> buffer{};
    std::size_t got;
    while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        run.out.append(buffer.data(), got);
    run.exitCode = WEXITSTATUS(pclose(pipe));
    if (FILE* err = fopen(errFile.c_str(), "r")) {
        while ((got = fread(buffer.data(), 1, buffer.size(), err)) > 0)
            run.err.append(buffer.data(), got);
        fclose(err);
    }
    return run;
}

const std::string kData = VT_TEST_DATA "/";

TEST(HeadlessCommand, SummaryAndTable)
{
    const ProcessResult run = velotrace("--summary --table " + kData + "track-two-tuples.kml");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out,
        "File: track-two-tuples.kml\nPlace: Morning ride\n_______________\n\nMin Height: 35.00\nMax Height: 41.00\n"
        "Distance: 0.15Km\nAccum: 6.00 m\n"
        "#\tHight\tDiffr\tLength\tLat\tLng\n"
        "0\t35.00\t\t\t32.080\t34.780\n"
        "1\t41.00\t6.00\t0.15\t32.081\t34.781\n");
    EXPECT_EQ(run.err, "");
}

TEST(HeadlessCommand, SectionAndResolution)
{
    const ProcessResult run = velotrace("--table --section 2 --resolution 5 " + kData + "track-three-sections.kml");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out,
        "#\tHight\tDiffr\tLength\tLat\tLng\n"
        "0\t500.00\t\t\t46.1\t9.1\n"
        "1\t503.00\t\t\t46.1001\t9.1001\n"
        "2\t509.00\t6.00\t0.03\t46.1002\t9.1002\n");
}

TEST(HeadlessCommand, ExitCodes)
{
    const ProcessResult bad = velotrace("--summary " + kData + "track-bad-longitude.kml");
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_EQ(bad.out, "");
    EXPECT_NE(bad.err.find("'abc' is not a valid floating point value"), std::string::npos);

    const ProcessResult missing = velotrace("--summary " + kData + "missing.kml");
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("missing.kml"), std::string::npos);

    const ProcessResult directory = velotrace("--summary " + kData);
    EXPECT_EQ(directory.exitCode, 2);

    const ProcessResult broken = velotrace("--summary " + kData + "track-broken.kml");
    EXPECT_EQ(broken.exitCode, 0);
    EXPECT_NE(broken.err.find("line 4"), std::string::npos);
    EXPECT_NE(broken.out.find("Place: Cut off"), std::string::npos);

    for (const char* usage : {"--summary", "--bogus x.kml", "--section x --summary a.kml", "--section 0 --summary a.kml",
             "--resolution 1,5 --summary a.kml", "--summary a.kml b.kml"})
        EXPECT_EQ(velotrace(usage).exitCode, 64) << usage;
}

} // namespace

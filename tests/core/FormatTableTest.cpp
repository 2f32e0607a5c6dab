// The one list of formats, and what is derived from it or must agree with it.
#include "FormatTable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

using namespace std::string_view_literals;

TEST(FormatTable, FilesAreKnownByTheirContent)
{
    const struct {
        std::string_view start;
        std::string_view format;
    } cases[] = {
        {"PK\x03\x04rest", "KMZ"},
        {"\x0E\x20\x54\x08\0\0\0\0.FIT\0\0"sv, "FIT"},
        {"\x0C\x10\x54\x08\0\0\0\0.FIT"sv, "FIT"},
        {"\x0D\x20\x54\x08\0\0\0\0.FIT\0"sv, "KML"}, // no header is 13 bytes long
        {"SIMPLE  =                    T", "KML"}, // a FITS image
        {"<?xml version=\"1.0\"?><!-- a --><gpx version=\"1.1\">", "GPX"},
        {"\xEF\xBB\xBF<g:gpx>", "GPX"},
        {"<TrainingCenterDatabase xmlns=\"x\">", "TCX"},
        {"\xFF\xFE<\0g\0p\0x\0>\0"sv, "GPX"},
        {"\0<\0g\0p\0x\0>"sv, "GPX"},
        {"<kml>", "KML"},
        {"<Document>", "KML"}, // any other XML is read as KML
        {"no XML at all", "KML"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vt::formatOf(c.start).name, c.format) << c.start;
}

TEST(FormatTable, DroppedFilesAreKnownByTheirNames)
{
    for (const char* name : {"a.kml", "ride.GPX", "/x/y.Tcx", "z.kmz", "Morning Ride.FIT"})
        EXPECT_TRUE(vt::hasTrackFileName(name)) << name;
    for (const char* name : {"a.txt", "kml", "a.kml.bak", ""})
        EXPECT_FALSE(vt::hasTrackFileName(name)) << name;
}

std::string readAll(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// The desktop entry offers the program for every format it reads.
TEST(FormatTable, TheDesktopEntryNamesEveryFormat)
{
    const std::string desktop = readAll(VT_TEST_DATA "/../../packaging/io.github.velotrace.Velotrace.desktop");
    ASSERT_FALSE(desktop.empty());
    for (const vt::TrackFormat& format : vt::trackFormats())
        EXPECT_NE(desktop.find(std::string(format.mimeType) + ";"), std::string::npos) << format.mimeType;
}

} // namespace

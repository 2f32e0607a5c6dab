#pragma once
#include "PointColumns.h"

#include <string>
#include <string_view>
#include <vector>

namespace vt {

// The place name of a file that names none; the window shows it translated.
inline constexpr std::string_view kNoPlaceName = "No Name";

// The scanner's two handlers: they number the sections (coordinates inside a
// LineString), take the selected section's text and the place name.
class SectionCapture {
public:
    int FSection = 0;           // 1-based selected section; 0 before the first Open
    bool FInLineString = false;
    bool FCaptureCoords = false;
    bool FCaptureName = true;
    bool FWantName = false;
    std::string FPlaceName{kNoPlaceName};
    std::string FCoordText;
    std::vector<int> sections;  // the entries of the sections list, 1, 2, ...
    std::vector<std::string> sectionNames; // beside each entry; empty where it has none
    // The points each section gives when it is selected, where the reader
    // counts them in one scan (GPX); else empty.
    std::vector<std::size_t> sectionPoints;
    // Points of the selected section left out because a value is no number,
    // and why the first was, with its line.
    PointColumns columns; // of the points of FCoordText, where the file has them
    std::string format;   // the format table's name: "KML", "GPX", …
    std::size_t skippedPoints = 0;
    std::string firstSkipped;

    // The reset before a scan; FSection is kept.
    void reset();
    // why: "line N: ..." for the user.
    void skipPoint(const std::string& why);

    void XmlScannerStartTag(std::string_view tagName);
    void XmlScannerContent(std::string&& content);
};

// Tag names compared as the KML handlers do: a to z upper-cased, so a
// prefixed name never matches.
bool sameName(std::string_view name, std::string_view upperWanted);

} // namespace vt

/*
 * Picks one section's coordinate text and a place name out of a stream of scanner events. A start
 * tag raises flags, and the next content takes the text they ask for and lowers them again.
 * Sections are numbered as their coordinates tags arrive, so FSection must be set before the scan,
 * and reset must come first to clear the flags and lists of the last one.
 */
#include "SectionCapture.h"

namespace vt {

bool sameName(std::string_view name, std::string_view upperWanted)
{
    if (name.size() != upperWanted.size())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        if (c != upperWanted[i])
            return false;
    }
    return true;
}

void SectionCapture::reset()
{
    FInLineString = false;
    FCaptureCoords = false;
    FCaptureName = true;
    FWantName = false;
    FPlaceName = kNoPlaceName;
    FCoordText.clear();
    FCoordText.shrink_to_fit();
    sections.clear();
    sectionNames.clear();
    sectionPoints.clear();
    columns = {};
    skippedPoints = 0;
    firstSkipped.clear();
}

void SectionCapture::skipPoint(const std::string& why)
{
    if (skippedPoints++ == 0)
        firstSkipped = why;
}

void SectionCapture::XmlScannerStartTag(std::string_view tagName)
{
    if (sameName(tagName, "LINESTRING"))
        FInLineString = true;
    if (sameName(tagName, "COORDINATES") && FInLineString) {
        // The count before the push gives this section's number: with one listed, this is 2. Once
        // the selected one is found, later name tags are ignored, so a name from before it stays.
        if (int(sections.size()) + 1 == FSection) {
            FCaptureCoords = true;
            FCaptureName = false;
        }
        sections.push_back(int(sections.size()) + 1);
    }
    if (FCaptureName && sameName(tagName, "NAME"))
        FWantName = true;
}

void SectionCapture::XmlScannerContent(std::string&& content)
{
    if (FWantName) {
        FPlaceName = content;
        FWantName = false;
    }
    if (FCaptureCoords) {
        FCoordText = std::move(content);
        FCaptureCoords = false;
        FInLineString = false;
    }
}

} // namespace vt

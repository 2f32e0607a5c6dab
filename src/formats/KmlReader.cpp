// KML: the LineString sections by the scanner handlers of SectionCapture, then
// the gx:Track sections, numbered after all LineString sections.
#include "TrackReader.h"

#include "IsoTime.h"
#include "PointSink.h"
#include "SensorValue.h"
#include "TextParts.h"

#include <algorithm>
#include <optional>

namespace vt {
namespace {

// The SimpleArrayData of a gx:Track whose values are taken, by its name in
// any case.
std::optional<Sensor> arraySensor(std::string_view name)
{
    std::string lower(name);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    if (lower == "heartrate")
        return Sensor::HeartRate;
    if (lower == "cadence")
        return Sensor::Cadence;
    if (lower == "power")
        return Sensor::Power;
    if (lower == "temperature")
        return Sensor::Temperature;
    return std::nullopt;
}

class KmlScan {
public:
    // wantedTrack: the gx:Track (from 0) to take; -1 takes the one the
    // selected number names given the LineString sections counted so far,
    // which is right unless a LineString section follows it.
    KmlScan(SectionCapture& capture, int wantedTrack)
        : capture_(&capture)
        , wantedTrack_(wantedTrack)
    {
    }

    // A stream is handed the selected LineString text as it is scanned.
    ScanProblem run(const XmlDocument& document, PointSink* stream)
    {
        capture_->reset();
        XmlScanner scanner;
        TextParts parts([this](std::string&& text) { content(std::move(text)); });
        bool streaming = false;
        scanner.onStartTag = [&](std::string_view name) {
            startTag(name);
            if (stream && capture_->FCaptureCoords && !streaming)
                streaming = stream->begin();
        };
        scanner.onText = [&](std::string_view piece, bool cdata) {
            if (streaming && !cdata) {
                stream->appendText(piece);
                return;
            }
            if (streaming) {
                // The selected text is a CDATA section: nothing was streamed.
                stream->abandon();
                streaming = false;
            }
            parts.add(piece, cdata);
        };
        scanner.onTextEnd = [&](bool cut) {
            if (!streaming) {
                parts.end(cut);
                return;
            }
            streaming = false;
            if (std::string text = stream->finish(cut); !text.empty())
                content(std::move(text));
        };
        scanner.onEndTag = [this](std::string_view name) { endTag(name); };
        scanner.onElement = [this](const XmlElement& element) {
            if (inTakenTrack_ && sameName(localName(element.name), "SIMPLEARRAYDATA"))
                array_ = arraySensor(element.attribute("name"));
        };
        scanner.onRestart = [&] {
            if (stream)
                stream->abandon();
            stream = nullptr;
            streaming = false;
            parts.clear();
            *this = KmlScan(*capture_, wantedTrack_);
            capture_->reset();
        };
        return document(scanner);
    }

    int lineStrings() const { return int(lineNames_.size()); }
    int tracks() const { return int(trackNames_.size()); }
    int takenTrack() const { return takenTrack_; }

    // The sections list, and the taken gx:Track when it is the selected one.
    void finish()
    {
        capture_->sectionNames = lineNames_;
        capture_->sectionNames.insert(capture_->sectionNames.end(), trackNames_.begin(), trackNames_.end());
        capture_->sections.clear();
        for (int n = 1; n <= int(capture_->sectionNames.size()); ++n)
            capture_->sections.push_back(n);
        if (takenTrack_ >= 0 && takenTrack_ == capture_->FSection - 1 - lineStrings()) {
            finishTuples(trackText_);
            capture_->FCoordText = std::move(trackText_);
            capture_->FPlaceName = std::move(trackPlace_);
            // The n-th when is the time of the n-th coord, or no when counts.
            const bool paired = trackWhens_.size() == trackCoords_;
            for (std::size_t i = 0; i < trackCoords_; ++i)
                capture_->columns.timeMs.add(paired ? trackWhens_[i] : std::nullopt);
            for (int s = 0; s < kSensorCount; ++s)
                sensorColumn(capture_->columns, Sensor(s))
                    = arrayValues_[s] == trackCoords_ ? std::move(sensorColumn(trackSensors_, Sensor(s))) : PointColumn<double>{};
        }
    }

private:
    void startTag(std::string_view name)
    {
        const std::size_t counted = capture_->sections.size();
        capture_->XmlScannerStartTag(name);
        if (capture_->sections.size() > counted)
            lineNames_.push_back(placemarkName_);
        if (sameName(name, "PLACEMARK")) {
            inPlacemark_ = true;
            placemarkName_.clear();
        } else if (sameName(name, "NAME")) {
            wantPlacemarkName_ = inPlacemark_;
        } else if (sameName(localName(name), "TRACK")) {
            startTrack();
        } else if (inTakenTrack_ && sameName(localName(name), "COORD")) {
            wantCoord_ = true;
        } else if (inTakenTrack_ && sameName(localName(name), "WHEN")) {
            // Counted at the tag, so an empty one keeps its place.
            trackWhens_.emplace_back();
            wantWhen_ = true;
        } else if (array_ && sameName(localName(name), "VALUE")) {
            // Counted at the tag, as a when is.
            ++arrayValues_[int(*array_)];
            wantValue_ = true;
        }
    }

    void startTrack()
    {
        const int index = tracks();
        trackNames_.push_back(placemarkName_);
        const int wanted = wantedTrack_ >= 0 ? wantedTrack_ : capture_->FSection - 1 - int(capture_->sections.size());
        if (index != wanted || takenTrack_ >= 0)
            return;
        takenTrack_ = index;
        inTakenTrack_ = true;
        // The place name is the last name before this start tag.
        trackPlace_ = capture_->FPlaceName;
    }

    void content(std::string&& text)
    {
        if (wantPlacemarkName_) {
            placemarkName_ = text;
            wantPlacemarkName_ = false;
        }
        if (wantCoord_) {
            // "lon lat alt" becomes "lon,lat,alt".
            const std::size_t from = trackText_.size();
            trackText_.append(text);
            std::replace(trackText_.begin() + std::ptrdiff_t(from), trackText_.end(), ' ', ',');
            trackText_.push_back(' ');
            wantCoord_ = false;
            ++trackCoords_;
        }
        if (wantWhen_) {
            trackWhens_.back() = parseIsoTimeMs(text);
            wantWhen_ = false;
        }
        if (wantValue_) {
            sensorColumn(trackSensors_, *array_).add(sensorValue(*array_, text));
            wantValue_ = false;
        }
        capture_->XmlScannerContent(std::move(text));
    }

    void endTag(std::string_view name)
    {
        if (sameName(name, "PLACEMARK"))
            inPlacemark_ = false;
        else if (sameName(localName(name), "TRACK"))
            inTakenTrack_ = false;
        else if (sameName(localName(name), "SIMPLEARRAYDATA"))
            array_.reset();
        wantCoord_ = false;
        wantWhen_ = false;
        wantValue_ = false;
    }

    SectionCapture* capture_;
    int wantedTrack_;
    std::vector<std::string> lineNames_;
    std::vector<std::string> trackNames_;
    bool inPlacemark_ = false;
    bool wantPlacemarkName_ = false;
    std::string placemarkName_;
    int takenTrack_ = -1;
    bool inTakenTrack_ = false;
    bool wantCoord_ = false;
    bool wantWhen_ = false;
    std::size_t trackCoords_ = 0;
    std::vector<std::optional<std::int64_t>> trackWhens_;
    PointColumns trackSensors_;                 // the arrays' values, in order
    std::size_t arrayValues_[kSensorCount] = {}; // counted like the whens
    std::optional<Sensor> array_;                // the taken SimpleArrayData being read
    bool wantValue_ = false;
    std::string trackText_;
    std::string trackPlace_;
};

} // namespace

ScanProblem readKml(const XmlDocument& document, SectionCapture& capture, PointSink* stream)
{
    KmlScan scan(capture, -1);
    ScanProblem problem = scan.run(document, stream);
    const int wanted = capture.FSection - 1 - scan.lineStrings();
    if (wanted >= 0 && wanted < scan.tracks() && scan.takenTrack() != wanted) {
        // A LineString section after the selected gx:Track moved its number.
        KmlScan again(capture, wanted);
        problem = again.run(document, nullptr);
        again.finish();
        return problem;
    }
    scan.finish();
    return problem;
}

} // namespace vt

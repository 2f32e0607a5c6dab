// TCX: one section per Track, those of every Lap of an Activity and those of
// every Course, in document order.
#include "IsoTime.h"
#include "PointValue.h"
#include "SensorValue.h"
#include "TextParts.h"
#include "TrackReader.h"

#include <optional>
#include <vector>

namespace vt {
namespace {

// What an element means where it stands: the same name may get another tag, or Other, under
// another parent.
enum class Tag {
    Other, Activity, Lap, Course, Id, Name, Track, Trackpoint, Time, Position, Lat, Lon, Alt,
    HeartRate, Sensor, Extensions, InExtensions
};

// A value of the point in its Extensions (Garmin's TPX).
std::optional<Sensor> extensionSensor(std::string_view local)
{
    if (local == "Speed")
        return Sensor::Speed;
    if (local == "Watts")
        return Sensor::Power;
    return std::nullopt;
}

// Walks the document with a stack of tags. Start tags open holders, tracks and points, text goes
// into the value being read, and end tags check the values and store the point. Only the selected
// track's points are stored, but the names of all tracks are gathered. run comes first, then
// finish.
class TcxScan {
public:
    explicit TcxScan(SectionCapture& capture)
        : capture_(&capture)
    {
    }

    ScanProblem run(const XmlDocument& document)
    {
        capture_->reset();
        XmlScanner scanner;
        events_ = &scanner;
        scanner.onElement = [this](const XmlElement& element) { start(element); };
        TextParts parts([this](std::string&& text) { content(std::move(text)); });
        parts.listenTo(scanner);
        // A value is taken whole, across comments, instructions and CDATA.
        scanner.onText = [this, &parts](std::string_view piece, bool cdata) {
            if (value_)
                value_->append(piece);
            else if (valueSensor_)
                sensorText_.append(piece);
            else
                parts.add(piece, cdata);
        };
        scanner.onEndTag = [this](std::string_view) { end(); };
        scanner.onRestart = [&parts, &scanner, this] {
            // The scan begins again from nothing. The assignment clears the members but leaves
            // this object in place, so the handlers that captured this still hold; events_ is
            // cleared with the rest and must be set again.
            parts.clear();
            *this = TcxScan(*capture_);
            events_ = &scanner;
            capture_->reset();
        };
        return document(scanner);
    }

    void finish()
    {
        // Numbers 1 to n, one for each name that a Track start added, an empty name included.
        for (int n = 1; n <= int(capture_->sectionNames.size()); ++n)
            capture_->sections.push_back(n);
        finishTuples(capture_->FCoordText);
        const int selected = capture_->FSection - 1;
        if (selected >= 0 && selected < int(capture_->sectionNames.size()) && !capture_->sectionNames[std::size_t(selected)].empty())
            capture_->FPlaceName = capture_->sectionNames[std::size_t(selected)];
    }

private:
    Tag parent() const { return open_.empty() ? Tag::Other : open_.back(); }

    // Uses the parent's tag, so it must run before the element itself is pushed. Activity and
    // Course are taken at any depth; the other names count only below their proper parent.
    Tag tagOf(std::string_view name) const
    {
        const std::string_view local = localName(name);
        const Tag above = parent();
        if (local == "Activity")
            return Tag::Activity;
        if (local == "Course")
            return Tag::Course;
        if (local == "Id" && above == Tag::Activity)
            return Tag::Id;
        if (local == "Name" && above == Tag::Course)
            return Tag::Name;
        if (local == "Lap" && above == Tag::Activity)
            return Tag::Lap;
        if (local == "Track" && (above == Tag::Course || above == Tag::Lap))
            return Tag::Track;
        if (local == "Trackpoint" && above == Tag::Track)
            return Tag::Trackpoint;
        if (local == "Time" && above == Tag::Trackpoint)
            return Tag::Time;
        if (local == "HeartRateBpm" && above == Tag::Trackpoint)
            return Tag::HeartRate;
        if ((local == "Value" && above == Tag::HeartRate) || (local == "Cadence" && above == Tag::Trackpoint))
            return Tag::Sensor;
        if (local == "Extensions" && above == Tag::Trackpoint)
            return Tag::Extensions;
        // Passes down through the nesting: with Watts in TPX in Extensions, TPX qualifies by its
        // parent Extensions and Watts by its parent TPX.
        if (above == Tag::Extensions || above == Tag::InExtensions)
            return Tag::InExtensions;
        if (local == "Position" && above == Tag::Trackpoint)
            return Tag::Position;
        if (local == "LatitudeDegrees" && above == Tag::Position)
            return Tag::Lat;
        if (local == "LongitudeDegrees" && above == Tag::Position)
            return Tag::Lon;
        if (local == "AltitudeMeters" && above == Tag::Trackpoint)
            return Tag::Alt;
        return Tag::Other;
    }

    void start(const XmlElement& element)
    {
        const Tag tag = tagOf(element.name);
        open_.push_back(tag);
        switch (tag) {
        case Tag::Activity:
            sport_ = element.attribute("Sport");
            holderName_.clear();
            // The index that the holder's first track will get, for naming its tracks later.
            firstTrackOfHolder_ = tracks();
            break;
        case Tag::Course:
            holderName_.clear();
            firstTrackOfHolder_ = tracks();
            break;
        case Tag::Track:
            // Compared before this track's name is pushed, so tracks() is its index from 0: with
            // FSection 3, the track that finds two before it is taken. FSection 0 gives -1, which
            // matches none.
            taking_ = tracks() == capture_->FSection - 1;
            capture_->sectionNames.push_back(holderName_);
            break;
        case Tag::Trackpoint:
            lat_.clear();
            lon_.clear();
            alt_.clear();
            time_.clear();
            unreadable_.clear();
            pointSensors_.clear();
            break;
        case Tag::Sensor:
            // No sensor for tracks that are not selected, so their text is not collected. tagOf
            // gives this tag to two elements only, so what is not Value is Cadence.
            valueSensor_ = !taking_ ? std::nullopt
                : localName(element.name) == "Value" ? std::optional(Sensor::HeartRate)
                                                     : std::optional(Sensor::Cadence);
            sensorText_.clear();
            break;
        case Tag::InExtensions:
            valueSensor_ = taking_ ? extensionSensor(localName(element.name)) : std::nullopt;
            sensorText_.clear();
            break;
        case Tag::Time:
        case Tag::Lat:
        case Tag::Lon:
        case Tag::Alt:
            if (taking_) {
                // From here to the end tag, onText appends to this string.
                value_ = tag == Tag::Time ? &time_ : tag == Tag::Lat ? &lat_ : tag == Tag::Lon ? &lon_ : &alt_;
                value_->clear();
            }
            break;
        default:
            break;
        }
    }

    void content(std::string&& text)
    {
        switch (parent()) {
        case Tag::Id:
        case Tag::Name:
            if (holderName_.empty()) {
                // A Course goes by its Name alone, an Activity by sport and Id: "Running" and "A1"
                // give "Running A1". Only the first text that is not empty counts, as holderName_
                // is then filled.
                holderName_ = parent() == Tag::Name || sport_.empty() ? std::move(text) : sport_ + ' ' + text;
                // The name may follow some of the holder's tracks.
                for (int i = firstTrackOfHolder_; i < tracks(); ++i)
                    capture_->sectionNames[std::size_t(i)] = holderName_;
            }
            break;
        default:
            break;
        }
    }

    void end()
    {
        const Tag tag = parent();
        open_.pop_back();
        switch (tag) {
        case Tag::Time:
            value_ = nullptr;
            break;
        case Tag::Sensor:
        case Tag::InExtensions:
            // The end of a wrapper such as TPX finds no sensor here, since the inner element's end
            // has already reset it.
            if (valueSensor_)
                pointSensors_.take(*valueSensor_, sensorText_);
            valueSensor_.reset();
            break;
        case Tag::Lat:
        case Tag::Lon:
        case Tag::Alt:
            if (value_)
                takeValue(tag == Tag::Lat ? "latitude" : tag == Tag::Lon ? "longitude" : "altitude");
            break;
        case Tag::Trackpoint:
            // Trackpoints without a position (heart rate only) are skipped.
            if (!taking_ || lat_.empty() || lon_.empty())
                break;
            // Decided only here, since a point's children may come in differing order. Tuple, time
            // and sensors are added together, so a skipped point leaves no gap between them.
            if (unreadable_.empty()) {
                appendTuple(capture_->FCoordText, lon_, lat_, alt_);
                capture_->columns.timeMs.add(parseIsoTimeMs(trimmedValue(time_)));
                pointSensors_.addTo(capture_->columns);
            } else
                capture_->skipPoint(unreadable_);
            break;
        case Tag::Track:
            taking_ = false;
            break;
        default:
            break;
        }
    }

    void takeValue(std::string_view what)
    {
        *value_ = std::string(trimmedValue(*value_));
        // An empty value is no error: without a latitude or longitude the point is passed over,
        // and an altitude may be missing. The first bad value gives the reason, with the line the
        // scanner has reached at its end tag.
        if (!value_->empty() && unreadable_.empty())
            if (std::string why = valueProblem(what, *value_); !why.empty())
                unreadable_ = "line " + std::to_string(events_->line()) + ": " + why;
        value_ = nullptr;
    }

    int tracks() const { return int(capture_->sectionNames.size()); }

    // A pointer, since a reference member would rule out the assignment in onRestart.
    SectionCapture* capture_;
    const XmlEvents* events_ = nullptr; // the scanner, for the lines of values
    std::vector<Tag> open_;
    std::string sport_;
    std::string holderName_; // of the Activity or Course being read
    int firstTrackOfHolder_ = 0;
    bool taking_ = false;
    std::string lat_;
    std::string lon_;
    std::string alt_;
    std::string time_;
    std::string* value_ = nullptr; // the value whose pieces are being read
    std::string unreadable_;       // why the point cannot be read, with its line
    PointSensors pointSensors_;    // of the point being read
    std::optional<Sensor> valueSensor_; // of the sensor element being read
    std::string sensorText_;       // its pieces
};

} // namespace

ScanProblem readTcx(const XmlDocument& document, SectionCapture& capture)
{
    TcxScan scan(capture);
    const ScanProblem problem = scan.run(document);
    // Runs even after a problem, so the tracks read until then are still listed.
    scan.finish();
    return problem;
}

} // namespace vt

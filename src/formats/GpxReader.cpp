// GPX 1.0 and 1.1: one section per trkseg of every trk, then one per rte.
#include "PointValue.h"
#include "GpxExtensions.h"
#include "GpxPointRun.h"
#include "HugePages.h"
#include "IsoTime.h"
#include "PointSink.h"
#include "SensorValue.h"
#include "TextParts.h"
#include "TrackReader.h"

#include <optional>
#include <vector>

namespace vt {
namespace {

enum class Tag { Other, Gpx, Metadata, Trk, Trkseg, Rte, Point, Ele, Time, Name, Extensions, InExtensions };

class GpxScan {
public:
    // wantedRoute: the rte (from 0) to take; -1 takes the one the selected
    // number names given the segments counted so far, which is right unless a
    // trk follows it.
    GpxScan(SectionCapture& capture, int wantedRoute)
        : capture_(&capture)
        , wantedRoute_(wantedRoute)
    {
    }

    // A stream is handed the selected trkseg's tuples as they are read.
    ScanProblem run(const XmlDocument& document, PointSink* stream)
    {
        capture_->reset();
        stream_ = stream;
        XmlScanner scanner;
        events_ = &scanner;
        scanner.onElement = [this](const XmlElement& element) { start(element); };
        TextParts parts([this](std::string&& text) { content(std::move(text)); });
        parts.listenTo(scanner);
        // A value is taken whole, across comments, instructions and CDATA.
        scanner.onText = [this, &parts](std::string_view piece, bool cdata) {
            if (parent() == Tag::Ele)
                eleText_.append(piece);
            else if (parent() == Tag::Time && taking_)
                timeText_.append(piece);
            else if (valueSensor_)
                valueText_.append(piece);
            else
                parts.add(piece, cdata);
        };
        scanner.onEndTag = [this](std::string_view) { end(); };
        scanner.onRun = [this](const FollowingBytes& bytes) { return run(bytes); };
        scanner.onRestart = [&parts, &scanner, this] {
            if (stream_)
                stream_->abandon();
            parts.clear();
            *this = GpxScan(*capture_, wantedRoute_);
            events_ = &scanner;
            capture_->reset();
        };
        return document(scanner);
    }

    int segments() const { return int(segmentNames_.size()); }
    int routes() const { return int(routeNames_.size()); }
    int takenRoute() const { return takenRoute_; }
    bool numbersFailed() const { return numbersFailed_; }

    void finish()
    {
        if (streaming_)
            endStream();
        capture_->sectionNames = segmentNames_;
        capture_->sectionNames.insert(capture_->sectionNames.end(), routeNames_.begin(), routeNames_.end());
        capture_->sectionPoints = segmentPoints_;
        capture_->sectionPoints.insert(capture_->sectionPoints.end(), routePoints_.begin(), routePoints_.end());
        for (int n = 1; n <= int(capture_->sectionNames.size()); ++n)
            capture_->sections.push_back(n);
        const bool selectedRoute = takenRoute_ >= 0 && takenRoute_ == capture_->FSection - 1 - segments();
        if (takenSegment_ >= 0 || selectedRoute) {
            std::string& text = takenSegment_ >= 0 ? segmentText_ : routeText_;
            finishTuples(text);
            capture_->FCoordText = std::move(text);
            capture_->columns = std::move(takenSegment_ >= 0 ? segmentColumns_ : routeColumns_);
        }
        const bool anySelected = capture_->FSection >= 1 && capture_->FSection <= int(capture_->sectionNames.size());
        const std::string& holder = anySelected ? capture_->sectionNames[std::size_t(capture_->FSection - 1)] : fileName_;
        const std::string& place = holder.empty() ? fileName_ : holder;
        capture_->FPlaceName = place.empty() ? std::string(kNoPlaceName) : place;
    }

private:
    Tag parent() const { return open_.empty() ? Tag::Other : open_.back(); }

    Tag tagOf(std::string_view name) const
    {
        const std::string_view local = localName(name);
        switch (parent()) {
        case Tag::Other:
            return open_.empty() && local == "gpx" ? Tag::Gpx : Tag::Other;
        case Tag::Gpx:
            return local == "trk" ? Tag::Trk
                : local == "rte"  ? Tag::Rte
                : local == "metadata" ? Tag::Metadata
                : local == "name" ? Tag::Name
                                  : Tag::Other;
        case Tag::Trk:
            return local == "trkseg" ? Tag::Trkseg : local == "name" ? Tag::Name : Tag::Other;
        case Tag::Trkseg:
            return local == "trkpt" ? Tag::Point : Tag::Other;
        case Tag::Rte:
            return local == "rtept" ? Tag::Point : local == "name" ? Tag::Name : Tag::Other;
        case Tag::Point:
            return local == "ele"    ? Tag::Ele
                : local == "time"       ? Tag::Time
                : local == "extensions" ? Tag::Extensions
                                        : Tag::Other;
        case Tag::Extensions:
        case Tag::InExtensions:
            return Tag::InExtensions;
        case Tag::Metadata:
            return local == "name" ? Tag::Name : Tag::Other;
        default:
            return Tag::Other;
        }
    }

    void start(const XmlElement& element)
    {
        const Tag tag = tagOf(element.name);
        open_.push_back(tag);
        switch (tag) {
        case Tag::Trk:
            firstSegmentOfTrack_ = segments();
            holderName_.clear();
            break;
        case Tag::Trkseg:
            taking_ = segments() == capture_->FSection - 1;
            runWorthTrying_ = true;
            if (taking_) {
                takenSegment_ = segments();
                text_ = &segmentText_;
                streaming_ = stream_ && stream_->begin();
                asNumbers_ = streaming_ && !stream_->keepsTexts();
            }
            segmentNames_.push_back(holderName_);
            segmentPoints_.push_back(0);
            break;
        case Tag::Rte: {
            holderName_.clear();
            const int wanted = wantedRoute_ >= 0 ? wantedRoute_ : capture_->FSection - 1 - segments();
            taking_ = routes() == wanted && takenRoute_ < 0;
            if (taking_) {
                takenRoute_ = routes();
                text_ = &routeText_;
            }
            routeNames_.emplace_back();
            routePoints_.push_back(0);
            break;
        }
        case Tag::Point:
            // Every point is checked, so that every section's points are
            // counted; the selected one's are taken.
            lat_ = trimmedValue(element.attribute("lat"));
            lon_ = trimmedValue(element.attribute("lon"));
            ele_.clear();
            eleTaken_ = false;
            unreadable_.clear();
            if (!lat_.empty() && !lon_.empty() && checkValue("latitude", lat_))
                checkValue("longitude", lon_);
            if (taking_) {
                timeText_.clear();
                timeTaken_ = false;
                pointSensors_.clear();
            }
            break;
        case Tag::Ele:
            if (!eleTaken_)
                eleText_.clear();
            break;
        case Tag::Time:
            if (!timeTaken_)
                timeText_.clear();
            break;
        case Tag::InExtensions:
            valueSensor_ = taking_ ? extensionSensor(localName(element.name)) : std::nullopt;
            valueText_.clear();
            break;
        default:
            break;
        }
    }

    void content(std::string&& text)
    {
        const Tag tag = parent();
        if (tag == Tag::Name) {
            const Tag holder = open_[open_.size() - 2];
            if (holder == Tag::Gpx || holder == Tag::Metadata) {
                if (fileName_.empty())
                    fileName_ = std::move(text);
            } else if (holderName_.empty()) {
                holderName_ = std::move(text);
                nameSections(holder);
            }
        }
    }

    void end()
    {
        const Tag tag = parent();
        open_.pop_back();
        switch (tag) {
        case Tag::Ele:
            if (!eleTaken_) {
                eleTaken_ = true;
                ele_.assign(trimmedValue(eleText_));
                if (!ele_.empty() && unreadable_.empty())
                    checkValue("altitude", ele_);
            }
            break;
        case Tag::Time:
            timeTaken_ = true;
            break;
        case Tag::InExtensions:
            if (valueSensor_)
                pointSensors_.take(*valueSensor_, valueText_);
            valueSensor_.reset();
            break;
        case Tag::Point:
            // A point without its position cannot be placed.
            if (lat_.empty() || lon_.empty())
                break;
            if (!unreadable_.empty()) {
                if (taking_)
                    capture_->skipPoint(unreadable_);
                break;
            }
            ++(parent() == Tag::Rte ? routePoints_ : segmentPoints_).back();
            if (taking_)
                addPoint();
            break;
        case Tag::Rte:
            taking_ = false;
            break;
        case Tag::Trkseg:
            if (streaming_)
                endStream();
            taking_ = false;
            break;
        default:
            break;
        }
    }

    // Called at the value's tag, for its line; only the selected section's
    // points are named to the user.
    bool checkValue(std::string_view what, std::string_view value)
    {
        if (isPlainDecimal(value))
            return true;
        std::string why = unusualValueProblem(what, value);
        if (!why.empty())
            unreadable_ = taking_ ? "line " + std::to_string(events_->line()) + ": " + why : why;
        return why.empty();
    }

    void addPoint()
    {
        const bool segment = text_ == &segmentText_;
        PointColumns& columns = segment ? segmentColumns_ : routeColumns_;
        columns.timeMs.add(timeText_.empty() ? std::nullopt : parseIsoTimeMs(trimmedValue(timeText_)));
        pointSensors_.addTo(columns);
        if (!streaming_)
            appendTuple(*text_, lon_, lat_, ele_);
        else if (!asNumbers_)
            stream_->appendPoint(lon_, lat_, ele_);
        else if (!appendTupleNumbers(segmentNumbers_, lon_, lat_, ele_))
            numbersFailed_ = true;
    }

    // The selected segment's points where the file writes them plainly, read
    // straight from its bytes; tried after every tag in the segment (a
    // comment may come first), but no more once a try found a point and read
    // none.
    RunRead run(const FollowingBytes& bytes)
    {
        if (!taking_ || parent() != Tag::Trkseg || text_ != &segmentText_ || !runWorthTrying_)
            return {};
        // The room for as many points as the first piece promises, so that
        // the numbers and columns do not grow and move a million values as
        // they fill.
        const auto expectedPoints = [following = bytes.size()](const RunPoints& points) {
            return points.size() + following / points.bytes * points.size() * 5 / 4;
        };
        bool numbersReserved = false;
        const auto positions = [this, &numbersReserved, &expectedPoints](const RunPoints& points) {
            segmentPoints_.back() += points.size();
            if (!asNumbers_) {
                if (streaming_)
                    stream_->appendText(points.tuples);
                else
                    segmentText_ += points.tuples;
                return;
            }
            if (!numbersReserved && points.bytes > 0) {
                numbersReserved = true;
                for (UninitialisedVector<double>* column :
                     {&segmentNumbers_.longitude, &segmentNumbers_.latitude, &segmentNumbers_.altitude})
                    reserveOnHugePages(*column, column->size() + expectedPoints(points));
            }
            const auto append = [](auto& to, const auto& from) { to.insert(to.end(), from.begin(), from.end()); };
            append(segmentNumbers_.longitude, points.numbers.longitude);
            append(segmentNumbers_.latitude, points.numbers.latitude);
            append(segmentNumbers_.altitude, points.numbers.altitude);
        };
        bool reserved = false;
        const auto values = [this, &reserved, &expectedPoints](const RunPoints& points) {
            if (!reserved && points.bytes > 0) {
                reserved = true;
                const std::size_t expected = expectedPoints(points);
                segmentColumns_.timeMs.reserve(expected);
                for (int s = 0; s < kSensorCount; ++s)
                    sensorColumn(segmentColumns_, Sensor(s)).reserve(expected);
            }
            points.addTo(segmentColumns_);
        };
        const std::optional<RunRead> read = readPointRun(bytes, asNumbers_, positions, values);
        if (!read)
            return {};
        runWorthTrying_ = read->bytes > 0;
        return *read;
    }

    void endStream()
    {
        if (segmentNumbers_.size() > 0)
            stream_->appendPoints(std::move(segmentNumbers_));
        segmentText_ = stream_->finish(false);
        streaming_ = false;
    }

    // A trk's name may follow some of its segments.
    void nameSections(Tag holder)
    {
        if (holder == Tag::Rte) {
            routeNames_.back() = holderName_;
            return;
        }
        for (int i = firstSegmentOfTrack_; i < segments(); ++i)
            segmentNames_[std::size_t(i)] = holderName_;
    }

    SectionCapture* capture_;
    const XmlEvents* events_ = nullptr; // the scanner, for the lines of values
    int wantedRoute_;
    std::vector<Tag> open_;
    std::vector<std::string> segmentNames_;
    std::vector<std::string> routeNames_;
    std::vector<std::size_t> segmentPoints_; // the points each would give when selected
    std::vector<std::size_t> routePoints_;
    std::string fileName_;
    std::string holderName_;  // of the trk or rte being read
    int firstSegmentOfTrack_ = 0;
    int takenSegment_ = -1;
    int takenRoute_ = -1;
    bool taking_ = false;
    bool runWorthTrying_ = true;
    std::string lat_;
    std::string lon_;
    std::string ele_;
    std::string eleText_;     // the pieces of the ele being read
    bool eleTaken_ = false;   // the point's first ele is its altitude
    std::string unreadable_;  // why the point cannot be read, with its line
    std::string timeText_;    // of the point's first time
    bool timeTaken_ = false;
    PointColumns segmentColumns_;
    PointColumns routeColumns_;
    PointSensors pointSensors_;         // of the point being read
    std::optional<Sensor> valueSensor_; // of the extension element being read
    std::string valueText_;             // its pieces
    // A route taken on a guess is kept apart from the selected segment.
    std::string segmentText_;
    std::string routeText_;
    std::string* text_ = &segmentText_;
    PointSink* stream_ = nullptr;
    bool streaming_ = false;
    // A stream that keeps no texts is handed the segment's numbers, whole at
    // its end; the text's analysis alone tells a position that is no number.
    bool asNumbers_ = false;
    bool numbersFailed_ = false;
    PointNumberColumns segmentNumbers_;
};

ScanProblem read(const XmlDocument& document, SectionCapture& capture, PointSink* stream)
{
    GpxScan scan(capture, -1);
    ScanProblem problem = scan.run(document, stream);
    if (scan.numbersFailed()) {
        stream->abandon();
        return read(document, capture, nullptr);
    }
    const int wanted = capture.FSection - 1 - scan.segments();
    if (wanted >= 0 && wanted < scan.routes() && scan.takenRoute() != wanted) {
        // A trk after the selected rte moved its number.
        GpxScan again(capture, wanted);
        problem = again.run(document, nullptr);
        again.finish();
        return problem;
    }
    scan.finish();
    return problem;
}

} // namespace

ScanProblem readGpx(const XmlDocument& document, SectionCapture& capture, PointSink* stream)
{
    return read(document, capture, stream);
}

} // namespace vt

// FIT: one section per session, or one for a file without any. FIT spells no
// numbers, so each point gets the texts FitTexts makes for the table, the
// page and the export.
#include "BackgroundRead.h"
#include "FileOpening.h"
#include "FitDecoder.h"
#include "FitSections.h"
#include "FitTexts.h"
#include "HugePages.h"
#include "Parallel.h"
#include "PointSink.h"
#include "SensorValue.h"
#include "TrackReader.h"

#include <optional>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace vt {
namespace {

// Far beyond any recording (a day at a record a second is a few MB), and
// small enough that the points' text stays within its 32-bit offsets.
constexpr std::size_t kLargestFit = std::size_t(1) << 30;

ScanProblem problemOf(const FitActivity& activity)
{
    ScanProblem problem;
    for (const FitProblem& p : activity.problems) {
        const bool check = p.kind == FitProblem::Kind::HeaderCrc || p.kind == FitProblem::Kind::FileCrc;
        if (!check) {
            problem = {};
            problem.kind = ScanProblem::Kind::NotWellFormed;
            problem.anyElement = true;
            problem.byte = p.offset;
            return problem;
        }
        if (!problem) {
            problem.kind = ScanProblem::Kind::FailedCheck;
            problem.message = p.kind == FitProblem::Kind::HeaderCrc ? "the check (CRC) of a header does not match it"
                                                                    : "its check (CRC) does not match its bytes";
        }
    }
    return problem;
}

// A column's values in range, point by point of the section; the column
// goes, as the records hold a million points and more.
template <typename Column>
void takeSensor(Column& column, Sensor sensor, double scale, const FitSection& section, PointColumns& columns)
{
    PointColumn<double>& taken = sensorColumn(columns, sensor);
    taken.reserve(section.end - section.begin);
    for (std::size_t i = section.begin; i < section.end && !column.empty(); ++i) {
        const double value = column.at(i) * scale;
        taken.add(column.has(i) && inSensorRange(sensor, value) ? std::optional(value) : std::nullopt);
    }
    column = {};
}

// The section's "lon,lat,alt" text, handed to the stream while it is made.
std::string tupleText(const FitRecords& r, const FitSection& section, PointSink* stream)
{
    std::string text;
    for (std::size_t i = section.begin; i < section.end; ++i) {
        const FitText lon = fitDegreesText(r.longitude[i]), lat = fitDegreesText(r.latitude[i]);
        const FitText alt = r.altitude.has(i) ? fitAltitudeText(r.altitude.at(i)) : FitText{};
        if (stream)
            stream->appendPoint(lon.view(), lat.view(), alt.view());
        else
            appendTuple(text, lon.view(), lat.view(), alt.view());
    }
    if (stream)
        return stream->finish(false);
    finishTuples(text);
    return text;
}

// The section's points as the numbers their texts read as, on all cores.
PointNumberColumns pointNumbers(const FitRecords& r, const FitSection& section)
{
    const std::size_t n = section.end - section.begin;
    PointNumberColumns numbers;
    for (UninitialisedVector<double>* column : {&numbers.longitude, &numbers.latitude, &numbers.altitude}) {
        reserveOnHugePages(*column, n);
        column->resize(n);
    }
    parallelFor(n, coreCount(), [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            const std::size_t record = section.begin + i;
            numbers.longitude[i] = fitDegreesAsText(r.longitude[record]);
            numbers.latitude[i] = fitDegreesAsText(r.latitude[record]);
            numbers.altitude[i] = r.altitude.has(record) ? fitAltitudeMetres(r.altitude.at(record)) : 0;
        }
    });
    return numbers;
}

// The selected section's points: the text, or the numbers for a stream that
// keeps no texts, on this thread, the times and each sensor beside it on
// threads of their own unless the stream keeps no columns; the records'
// columns go as they are taken.
void takePoints(FitRecords& r, const FitSection& section, SectionCapture& capture, PointSink* stream)
{
    if (stream && !stream->begin())
        stream = nullptr;
    const bool numbers = stream && !stream->keepsTexts();
    PointColumns& columns = capture.columns;
    eachOnItsOwnThread(stream && !stream->keepsColumns() ? 1 : 2 + kSensorCount, [&](std::size_t job) {
        switch (job) {
        case 0:
            if (numbers) {
                stream->appendPoints(pointNumbers(r, section));
                capture.FCoordText = stream->finish(false);
            } else {
                capture.FCoordText = tupleText(r, section, stream);
            }
            break;
        case 1:
            columns.timeMs.reserve(section.end - section.begin);
            for (std::size_t i = section.begin; i < section.end && !r.time.empty(); ++i)
                columns.timeMs.add(r.time.has(i) ? std::optional(r.time.at(i)) : std::nullopt);
            r.time = {};
            break;
        case 2 + int(Sensor::HeartRate):
            takeSensor(r.heartRate, Sensor::HeartRate, 1, section, columns);
            break;
        case 2 + int(Sensor::Cadence):
            takeSensor(r.cadence, Sensor::Cadence, 1, section, columns);
            break;
        case 2 + int(Sensor::Power):
            takeSensor(r.power, Sensor::Power, 1, section, columns);
            break;
        case 2 + int(Sensor::Temperature):
            takeSensor(r.temperature, Sensor::Temperature, 1, section, columns);
            break;
        case 2 + int(Sensor::Speed):
            takeSensor(r.speed, Sensor::Speed, 0.001, section, columns); // mm/s
            break;
        }
    });
}

// A regular file decoded while it is still being read, as the decoding is
// the longer; nothing when it is none, or when it was not read whole as it
// was when opened (then it is read again as any file is).
std::optional<FitActivity> decodeWhileReading(const std::string& path, bool sensors, int& error)
{
    const int fd = openWithoutWaiting(path);
    struct stat status;
    if (fd < 0 || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || std::size_t(status.st_size) > kLargestFit) {
        if (fd >= 0)
            ::close(fd);
        return std::nullopt;
    }
    try {
        BackgroundRead read(fd, std::size_t(status.st_size));
        FitActivity activity = decodeFit(read.room(), sensors, [&read](std::size_t n) { return read.ready(n); });
        bool whole = false;
        error = read.finish(whole);
        return whole ? std::optional(std::move(activity)) : std::nullopt;
    } catch (const std::system_error&) { // no thread to be had
        return std::nullopt;
    }
}

} // namespace

ScanProblem readFit(const std::string& path, const std::string& bytes, SectionCapture& capture, PointSink* stream)
{
    capture.reset();
    const bool sensors = !stream || stream->keepsColumns();
    int error = 0;
    std::optional<FitActivity> decoded = bytes.empty() ? decodeWhileReading(path, sensors, error) : std::nullopt;
    if (error)
        return unreadableProblem(error);
    if (!decoded) { // the bytes go once decoded: the records hold all that is needed
        std::string read;
        if (bytes.empty())
            if (const int error = readWholeFile(path, read, kLargestFit))
                return unreadableProblem(error);
        decoded = decodeFit(bytes.empty() ? read : bytes, sensors);
    }
    FitActivity& activity = *decoded;
    const std::vector<FitSection> sections = fitSections(activity);
    for (const FitSection& section : sections) {
        capture.sections.push_back(int(capture.sections.size()) + 1);
        capture.sectionNames.push_back(section.name);
    }
    if (capture.FSection >= 1 && capture.FSection <= int(sections.size())) {
        const FitSection& selected = sections[std::size_t(capture.FSection - 1)];
        takePoints(activity.records, selected, capture, stream);
        if (!selected.name.empty())
            capture.FPlaceName = selected.name;
    }
    return problemOf(activity);
}

} // namespace vt

/*
 * Turns command-line arguments into text on the given streams and an exit code. The arguments are
 * parsed into one Request; an export runs first and by itself, then a page template is loaded,
 * then the track, and problems go to err. Printing starts only after those checks, so a refused
 * request leaves out empty. Several actions may share one run and print in a fixed order, whatever
 * order the arguments had.
 */
#include "HeadlessCommand.h"

#include "CoordinateExport.h"
#include "LeafletPage.h"
#include "MapPage.h"
#include "MapTemplate.h"
#include "NumberRule.h"
#include "Summary.h"
#include "Track.h"
#include "TrackReport.h"

#include <QJsonDocument>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <ostream>

namespace vt {
namespace {

constexpr int kDone = 0;
constexpr int kBadCoordinate = 1;
constexpr int kFileError = 2;
constexpr int kUsage = 64;

const char* const kUsageText =
    "usage: velotrace [FILE]\n"
    "       velotrace --summary|--table|--page|--google-page|--json|--export-csv OUT [--section N] [--resolution R] [--range FIRST-LAST] FILE\n";

// The action flags combine, but a range needs json. Both map pages set page, so code that only
// asks whether a page is wanted tests that alone; with both options given, googlePage wins.
struct Request {
    bool summary = false;
    bool table = false;
    bool page = false;
    bool googlePage = false; // the Google Maps page in place of the Leaflet one
    bool json = false;
    std::optional<std::string> exportPath;
    int section = 1;
    double resolution = 1.5;
    std::optional<PointRange> range; // only with --json
    std::string file;
};

// The whole text must be one decimal int: from_chars skips no blanks and takes no plus sign, and a
// leftover as in 12x, an empty text or a value too large for int gives nothing.
std::optional<int> parseInt(const std::string& text)
{
    int value = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

// "FIRST-LAST", 1-based, FIRST at most LAST.
std::optional<PointRange> parseRange(const std::string& text)
{
    // The first dash splits the text, so 5-12 gives 5 and 12. A leading dash leaves the first
    // number empty, and 5--9 reads the second as -9, below the first; both are refused.
    const std::size_t dash = text.find('-');
    if (dash == std::string::npos)
        return std::nullopt;
    const auto first = parseInt(text.substr(0, dash)), last = parseInt(text.substr(dash + 1));
    if (!first || !last || *first < 1 || *last < *first)
        return std::nullopt;
    return PointRange{std::size_t(*first), std::size_t(*last)};
}

// Empty when the arguments are not a valid request; problem then says why
// when the usage alone would not.
std::optional<Request> parse(const std::vector<std::string>& args, std::string& problem)
{
    Request request;
    bool fileSeen = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--summary") {
            request.summary = true;
        } else if (a == "--table") {
            request.table = true;
        } else if (a == "--page") {
            request.page = true;
        } else if (a == "--google-page") {
            request.page = true;
            request.googlePage = true;
        } else if (a == "--json") {
            request.json = true;
        } else if (a == "--export-csv" && hasValue) {
            request.exportPath = args[++i];
        } else if (a == "--section" && hasValue) {
            const auto n = parseInt(args[++i]);
            if (!n || *n < 1)
                return std::nullopt;
            request.section = *n;
        } else if (a == "--range" && hasValue) {
            request.range = parseRange(args[++i]);
            if (!request.range)
                return std::nullopt;
        } else if (a == "--resolution" && hasValue) {
            // A negative step would count every descent as climb.
            const auto r = parseNumber(args[++i]);
            // The sign test alone would let NaN through, since NaN compares false with 0.
            if (!r || !std::isfinite(*r) || *r < 0) {
                problem = "--resolution " + args[i] + ": the climb resolution is a number of metres, 0 or more";
                return std::nullopt;
            }
            request.resolution = *r;
        } else if (!a.starts_with("--") && !fileSeen) {
            request.file = a;
            fileSeen = true;
        } else {
            // Unknown options, a value option at the very end and a second file name all end here.
            return std::nullopt;
        }
    }
    const bool anyAction = request.summary || request.table || request.page || request.json || request.exportPath;
    if (!anyAction || !fileSeen || (request.range && !request.json))
        return std::nullopt;
    return request;
}

// Rows are numbered from 0. A row without climb figures still writes the tab between those two
// columns, so each line keeps six fields and Lat and Lng stay under their headings.
void printTable(const Track& track, std::ostream& out)
{
    out << "#\tHight\tDiffr\tLength\tLat\tLng\n";
    std::size_t caption = 0;
    for (const PointRow& row : track.analysis.rows) {
        out << caption++ << '\t' << formatTwoDecimals(row.height, '.') << '\t';
        if (row.showsClimb)
            out << formatTwoDecimals(row.diffr, '.') << '\t' << formatTwoDecimals(row.lengthKm, '.');
        else
            out << '\t';
        out << '\t' << track.text(row.lat) << '\t' << track.text(row.lng) << '\n';
    }
}

// The user named the output file, so an existing one is replaced.
int exportSection(const Request& request, std::ostream& err)
{
    const auto result = exportCoordinates(request.file, request.section, *request.exportPath);
    if (!result.warning.empty())
        err << "velotrace: warning: " << result.warning << '\n';
    if (!result.failure)
        return kDone;
    err << "velotrace: nothing exported to " << *request.exportPath << ": " << *result.failure << '\n';
    return kFileError;
}

// Output that did not arrive is no success: a full disk, a closed stdout.
int checkWritten(std::ostream& out, std::ostream& err)
{
    // Without the flush, text still in the buffer could fail to arrive after the state was tested.
    out.flush();
    if (out)
        return kDone;
    // Saved before anything goes to err, whose own writes could change errno.
    const int error = errno;
    err << "velotrace: the output could not be written";
    if (error != 0)
        err << ": " << std::strerror(error);
    err << '\n';
    return kFileError;
}

} // namespace

// Even an unknown option counts, and runHeadless then answers it with the usage text.
bool isHeadlessRequest(const std::vector<std::string>& args)
{
    for (const std::string& a : args)
        if (a.starts_with("--"))
            return true;
    return false;
}

int runHeadless(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    std::string problem;
    const auto request = parse(args, problem);
    if (!request) {
        if (!problem.empty())
            err << "velotrace: " << problem << '\n';
        err << kUsageText;
        return kUsage;
    }
    if (request->exportPath) {
        const int code = exportSection(*request, err);
        // A failed export ends the run even if more was asked; a successful one goes on only if
        // there is something to print.
        if (code != kDone || !(request->summary || request->table || request->page || request->json))
            return code;
    }

    std::string mapTemplate;
    if (request->page) {
        // Loaded before the track, so a template that fails ends the run before the ride is read.
        try {
            mapTemplate = request->googlePage ? LoadMapTemplate()
                                              : LoadMapTemplate(QString::fromLatin1(kLeafletTemplateResource));
        } catch (const MapTemplateError& e) {
            err << "velotrace: " << e.what() << '\n';
            return kFileError;
        }
    }

    Track track;
    track.capture.FSection = request->section;
    // The analysis keeps just what the requested output reads: rows for the table, pairs for a map
    // page or a range, columns for the JSON report.
    AnalysisOptions options;
    options.keepRows = request->table;
    options.keepPairs = request->page || request->range;
    options.keepColumns = request->json;
    track.load(request->file, request->resolution, options);

    if (track.problem.kind == ScanProblem::Kind::Unreadable) {
        err << "velotrace: " << describeProblem(track.problem, request->file, 0) << '\n';
        return kFileError;
    }
    if (track.problem)
        err << "velotrace: warning: " << describeProblem(track.problem, request->file, track.analysis.tupleCount) << '\n';
    if (const std::string skipped = describeSkipped(track.capture); !skipped.empty())
        err << "velotrace: warning: " << request->file << ": " << skipped << '\n';
    // Checked before the first output, so a bad coordinate leaves no half-finished table or page
    // on out. An export from the same run has already been written by then.
    if (track.analysis.error) {
        err << "velotrace: " << *track.analysis.error << '\n';
        return kBadCoordinate;
    }

    // Only the upper end needs a check, since parseRange keeps first at 1 or more and last no
    // lower than first. A section of 8 points refuses 5-12, and one without points refuses every
    // range.
    if (request->range && request->range->last > track.analysis.tupleCount) {
        err << "velotrace: the range " << request->range->first << '-' << request->range->last << " lies outside section "
            << request->section << ", which has " << track.analysis.tupleCount << " points\n" << kUsageText;
        return kUsage;
    }

    if (request->summary)
        for (const std::string& line : summaryLines(track, SummaryTexts{}, '.'))
            out << line << '\n';
    if (request->table)
        printTable(track, out);
    if (request->page) {
        const std::string page = request->googlePage
            ? assembleMapPage(mapTemplate, track.capture.FCoordText, track.analysis.pairs)
            : assembleLeafletPage(mapTemplate, routePoints(track.capture.FCoordText, track.analysis.pairs));
        out.write(page.data(), std::streamsize(page.size()));
    }
    if (request->json) {
        // Comes last because trackReport moves the columns out of the track. The compact form
        // keeps the report on one line.
        const QByteArray json = QJsonDocument(figuresJson(trackReport(track, request->resolution, request->range))).toJson(QJsonDocument::Compact);
        out.write(json.constData(), json.size()) << '\n';
    }
    return checkWritten(out, err);
}

} // namespace vt

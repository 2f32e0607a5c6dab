#include "TrackLoader.h"

#include "LeafletPage.h"
#include "MapPage.h"
#include "RouteData.h"
#include "SectionPoints.h"

#include <QtConcurrent/QtConcurrentRun>

#include <malloc.h>

#include <new>
#include <utility>

namespace vt {
namespace {

LoadedTrack runLoad(const TrackLoadRequest& request)
{
    LoadedTrack result;
    result.track.capture.FSection = request.section;
    try {
        AnalysisOptions options;
        options.cores = request.cores;
        result.track.load(request.path, request.resolution, options);
        const TrackAnalysis& analysis = result.track.analysis;
        result.profile = chartHeights(analysis.rows);
        if (!analysis.error) {
            // A stretch's figures read the columns again.
            const SectionPoints points(result.track.capture.FCoordText, result.track.capture.columns, result.track.analysis);
            result.figures = rideFigures(points.ride());
            result.series = rowSeries(points.ride(), points.recordedSpeed());
        }
        const bool anyRoute = !analysis.error && !analysis.pairs.empty();
        if (anyRoute) {
            const std::vector<RoutePoint> route = routePoints(result.track.capture.FCoordText, analysis.pairs);
            result.pointer = NearestRoutePoint(route, rowsOfTuples(analysis));
            if (request.leafletPage) {
                result.page = assembleLeafletPage(request.mapTemplate, route);
                result.route = routeData(route);
            } else {
                result.page = assembleMapPage(request.mapTemplate, result.track.capture.FCoordText, analysis.pairs, request.apiKey);
            }
        }
    } catch (const std::bad_alloc&) {
        // Half a track is no track: the user learns why nothing was loaded.
        // Exchanged, as assigning would keep the buffers of its strings.
        std::exchange(result, LoadedTrack{});
        result.track.capture.FSection = request.section;
        result.track.filePath = request.path;
        result.track.problem = {ScanProblem::Kind::Unreadable, "not enough memory to load it"};
    }
    return result;
}

} // namespace

TrackLoader::TrackLoader(QObject* parent)
    : QObject(parent)
{
    // A ride's buffers are megabytes each: every one gets pages of its own,
    // which go back to the system when it is freed. glibc's adaptive
    // threshold would put the next ride's buffers into the heaps of the
    // loading threads instead, where freed pages stay with the process, and
    // each reload grew the window by a ride.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    connect(&m_watcher, &QFutureWatcher<LoadedTrack>::finished, this, &TrackLoader::finish);
}

void TrackLoader::start(TrackLoadRequest request)
{
    if (m_loading)
        return;
    m_loading = true;
    m_watcher.setFuture(QtConcurrent::run([request = std::move(request)] { return runLoad(request); }));
}

void TrackLoader::finish()
{
    m_loading = false;
    emit loaded();
}

LoadedTrack TrackLoader::takeResult()
{
    QFuture<LoadedTrack> future = m_watcher.future();
    return future.resultCount() > 0 ? future.takeResult() : LoadedTrack{};
}

} // namespace vt

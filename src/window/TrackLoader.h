#pragma once
#include "RideFigures.h"
#include "RowSeries.h"
#include "Track.h"

#include <QFutureWatcher>
#include <QObject>

#include <string>
#include <vector>

namespace vt {

// What a load needs, taken on the window's thread before the work starts.
struct TrackLoadRequest {
    std::string path;
    int section = 1;
    double resolution = 0;
    std::string mapTemplate;
    std::string apiKey;
    unsigned cores = 0; // threads the analysis works on; 0: one per core
    bool leafletPage = false; // mapTemplate is the Leaflet page's
};

// What a load produced: the track and its map page (empty when the section
// has no tuples or a coordinate was no number).
struct LoadedTrack {
    Track track;
    std::string page;
    std::string route; // the Leaflet page's route data; empty for the Google page
    std::vector<double> profile; // the chart's points (chartHeights)
    RideFigures figures;         // of the section
    RowSeries series;            // the ride's values at the rows
};

// Scans, analyses and assembles the map page of one load on a worker thread,
// so the window keeps painting meanwhile. The result comes back on the thread
// that started the load, through `loaded`. One load at a time. A load still
// running when the loader goes (the window closed) ends on its own and its
// result is dropped: the work holds nothing of the window.
class TrackLoader : public QObject {
    Q_OBJECT
public:
    explicit TrackLoader(QObject* parent = nullptr);

    // From start until `loaded` has been delivered.
    bool isLoading() const { return m_loading; }

    // Starts a load; nothing while one runs.
    void start(TrackLoadRequest request);

    // The finished load's result, once, after `loaded`.
    LoadedTrack takeResult();

signals:
    void loaded();

private:
    void finish();

    QFutureWatcher<LoadedTrack> m_watcher;
    bool m_loading = false;
};

} // namespace vt

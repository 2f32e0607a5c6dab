#pragma once
#include <QObject>

class QAbstractItemModel;
namespace vt {
class MapBridge;
class Track;
} // namespace vt

// The map's side of the current point: the info box over a row's point.
class PointOnMap : public QObject {
    Q_OBJECT
public:
    // track: the loaded section the table shows.
    PointOnMap(const vt::Track& track, const QAbstractItemModel* table, vt::MapBridge* map, QObject* parent = nullptr);

    // The three page calls that show a row's point; nothing without a page.
    void show(int row);
    void clearInfoBox();

private:
    const vt::Track& mTrack;
    const QAbstractItemModel* mTable;
    vt::MapBridge* mMap;
};

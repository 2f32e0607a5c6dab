/*
 * Turns a table row into the page calls that show its point, with the coordinates taken from the
 * track's text and the height from the table.
 */
#include "PointOnMap.h"

#include "HightColumn.h"
#include "MapBridge.h"
#include "MapScriptCalls.h"
#include "Track.h"

PointOnMap::PointOnMap(const vt::Track& track, const QAbstractItemModel* table, vt::MapBridge* map, QObject* parent)
    : QObject(parent)
    , mTrack(track)
    , mTable(table)
    , mMap(map)
{
}

void PointOnMap::show(int row)
{
    // Without a map window, or for a row outside the analysis such as -1, the page stays as it is.
    if (!mMap->hasMapWindow() || row < 0 || std::size_t(row) >= mTrack.analysis.rows.size())
        return;
    const vt::PointRow& point = mTrack.analysis.rows[std::size_t(row)];
    for (const QString& call : vt::showRowCalls(mTrack.text(point.lat), mTrack.text(point.lng), hightText(*mTable, row)))
        mMap->runScript(call);
}

void PointOnMap::clearInfoBox()
{
    if (mMap->hasMapWindow())
        mMap->runScript(vt::clearInfoboxCall());
}

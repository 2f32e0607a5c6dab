#include "Stroll.h"

#include "HeightChart.h"
#include "MapBridge.h"
#include "TableNavigation.h"

#include <QAbstractItemModel>
#include <QTimer>

Stroll::Stroll(QTimer* timer, const QAbstractItemModel* table, HeightChart* chart, TableNavigation* navigation,
               vt::MapBridge* map, QObject* parent)
    : QObject(parent)
    , mTimer(timer)
    , mTable(table)
    , mChart(chart)
    , mNavigation(navigation)
    , mMap(map)
{
    // A load while strolling starts the walk again at the new table's first row.
    connect(mTable, &QAbstractItemModel::modelReset, this, [this] { FStrollIndex = 0; });
}

void Stroll::CheckBox4Click(bool ticked)
{
    if (!ticked) {
        mTimer->stop();
        return;
    }
    if (mTable->rowCount() == 0)
        return;
    FStrollIndex = 0;
    mTimer->start();
}

void Stroll::Timer1Timer()
{
    if (!mMap->hasMapWindow())
        return;
    const int rows = mTable->rowCount();
    if (rows == 0)
        return;
    if (FStrollIndex >= rows)
        FStrollIndex = 0;
    mChart->MoveCrossToRow(FStrollIndex);
    mNavigation->ShowRowOnMap(FStrollIndex);
    if (++FStrollIndex > rows - 1)
        FStrollIndex = 0;
}

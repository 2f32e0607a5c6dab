#include "Stroll.h"

#include "CurrentPoint.h"
#include "MapBridge.h"

#include <QAbstractItemModel>
#include <QTimer>

Stroll::Stroll(QTimer* timer, const QAbstractItemModel* table, vt::CurrentPoint* current, const vt::MapBridge* map,
               QObject* parent)
    : QObject(parent)
    , mTimer(timer)
    , mTable(table)
    , mCurrent(current)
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
    mCurrent->show(FStrollIndex, vt::CurrentPoint::Origin::Stroll);
    if (++FStrollIndex > rows - 1)
        FStrollIndex = 0;
}

/*
 * Walks the current point through the table's rows, one row per timer tick, wrapping from the last
 * row to the first; unticking stops the timer, ticking begins again at row 0.
 */
#include "Stroll.h"

#include "CurrentPoint.h"

#include <QAbstractItemModel>
#include <QTimer>

Stroll::Stroll(QTimer* timer, const QAbstractItemModel* table, vt::CurrentPoint* current,
               std::function<bool()> pageShown, QObject* parent)
    : QObject(parent)
    , mTimer(timer)
    , mTable(table)
    , mCurrent(current)
    , mPageShown(std::move(pageShown))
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
    // Without a page the tick ends before the index moves, so no row is skipped.
    if (!mPageShown())
        return;
    const int rows = mTable->rowCount();
    if (rows == 0)
        return;
    if (FStrollIndex >= rows)
        FStrollIndex = 0;
    mCurrent->show(FStrollIndex, vt::CurrentPoint::Origin::Stroll);
    // With 3 rows the ticks show 0, 1, 2, then 0 again.
    if (++FStrollIndex > rows - 1)
        FStrollIndex = 0;
}

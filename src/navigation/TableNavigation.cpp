#include "TableNavigation.h"

#include "CurrentPoint.h"
#include "FindListItem.h"
#include "HightColumn.h"
#include "LocaleNumbers.h"
#include "NumberRule.h"
#include "Track.h"

#include <QItemSelectionModel>
#include <QTableView>

#include <algorithm>
#include <cmath>

TableNavigation::TableNavigation(QTableView* listView, const vt::Track& track, vt::CurrentPoint* current,
                                 QObject* parent)
    : QObject(parent)
    , mListView(listView)
    , mTrack(track)
    , mCurrent(current)
{
}

std::optional<int> TableNavigation::selectedRow() const
{
    const QItemSelectionModel* selection = mListView->selectionModel();
    const QModelIndex current = selection->currentIndex();
    if (!current.isValid() || !selection->isRowSelected(current.row(), current.parent()))
        return std::nullopt;
    return current.row();
}

void TableNavigation::selectionChanged()
{
    const std::optional<int> row = selectedRow();
    if (!row)
        return;
    mCurrent->show(*row, vt::CurrentPoint::Origin::Selection);
}

void TableNavigation::clicked()
{
    const std::optional<int> row = selectedRow();
    if (!row)
        return;
    mCurrent->show(*row, vt::CurrentPoint::Origin::Selection);
    const vt::PointRow& point = mTrack.analysis.rows[std::size_t(*row)];
    emit rowClicked(QString::fromUtf8(mTrack.text(point.lat)), QString::fromUtf8(mTrack.text(point.lng)));
}

void TableNavigation::select(int row)
{
    if (selectedRow() == row)
        return; // selecting it again changes nothing
    mListView->setCurrentIndex(mListView->model()->index(row, 0));
}

void TableNavigation::selectFromChart(int row, bool fromPress)
{
    if (row < 0 || row >= mListView->model()->rowCount())
        return;
    select(row);
    const QModelIndex index = mListView->model()->index(row, 0);
    mListView->scrollTo(index, QAbstractItemView::EnsureVisible);
    if (fromPress)
        mListView->setFocus(Qt::MouseFocusReason);
}

// The map keeps the keyboard, so that its keys go on walking from there.
void TableNavigation::selectFromMap(int row)
{
    if (row < 0 || row >= mListView->model()->rowCount())
        return;
    select(row);
    mListView->scrollTo(mListView->model()->index(row, 0), QAbstractItemView::EnsureVisible);
    clicked();
}

void TableNavigation::selectFromKeys(int row)
{
    if (row < 0 || row >= mListView->model()->rowCount())
        return;
    // The stroll may have left the point away from the selected row.
    if (selectedRow() == row && mCurrent->row() != row)
        mCurrent->show(row, vt::CurrentPoint::Origin::Selection);
    select(row);
    mListView->scrollTo(mListView->model()->index(row, 0), QAbstractItemView::EnsureVisible);
}

void TableNavigation::goToMin()
{
    goToHeight(mTrack.analysis.FMinHeight);
}

void TableNavigation::goToMax()
{
    goToHeight(mTrack.analysis.FMaxHeight);
}

void TableNavigation::goToHeight(double extreme)
{
    if (mListView->model()->rowCount() == 0)
        return;
    // A row's "Hight" text stands for its height rounded to two decimals, so
    // rows before the first one of the extreme's rounded value cannot carry
    // the extreme's text: the text search starts there instead of reading a
    // million texts. Only rows near the extreme are rounded: two values that
    // round alike lie less than a hundredth apart, or, beyond eight digits,
    // less than a millionth of their size.
    const std::vector<vt::PointRow>& rows = mTrack.analysis.rows;
    const double wanted = vt::roundTwoDecimals(extreme);
    const double near = std::max(0.01, std::abs(extreme) * 1e-6);
    const auto candidate = std::find_if(rows.begin(), rows.end(), [&](const vt::PointRow& r) {
        return std::abs(r.height - extreme) <= near && vt::roundTwoDecimals(r.height) == wanted;
    });
    if (candidate == rows.end())
        return;
    const std::optional<int> row
        = FindListItem(mListView, vt::twoDecimalText(extreme), kHightColumn, int(candidate - rows.begin()));
    if (!row)
        return;
    select(*row);
    // A new selection showed the row already; GoTo shows it once more.
    mCurrent->show(*row, vt::CurrentPoint::Origin::Selection);
    mListView->scrollTo(mListView->model()->index(*row, 0), QAbstractItemView::EnsureVisible);
    mListView->setFocus(Qt::OtherFocusReason);
}

#include "TableNavigation.h"

#include "FindListItem.h"
#include "HeightChart.h"
#include "LocaleNumbers.h"
#include "MapBridge.h"
#include "MapScriptCalls.h"
#include "NumberRule.h"
#include "Track.h"

#include <QItemSelectionModel>
#include <QTableView>

#include <algorithm>

namespace {

constexpr int kHightColumn = 1;

} // namespace

TableNavigation::TableNavigation(QTableView* listView, const vt::Track& track, HeightChart* chart, vt::MapBridge* map,
                                 QObject* parent)
    : QObject(parent)
    , mListView(listView)
    , mTrack(track)
    , mChart(chart)
    , mMap(map)
{
    connect(mChart, &HeightChart::rowRequested, this, &TableNavigation::selectFromChart);
}

std::optional<int> TableNavigation::selectedRow() const
{
    const QItemSelectionModel* selection = mListView->selectionModel();
    const QModelIndex current = selection->currentIndex();
    if (!current.isValid() || !selection->isRowSelected(current.row(), current.parent()))
        return std::nullopt;
    return current.row();
}

QString TableNavigation::hightText(int row) const
{
    return mListView->model()->index(row, kHightColumn).data().toString();
}

void TableNavigation::ShowRowOnMap(int row)
{
    if (!mMap->hasMapWindow() || row < 0 || std::size_t(row) >= mTrack.analysis.rows.size())
        return;
    const vt::PointRow& point = mTrack.analysis.rows[std::size_t(row)];
    for (const QString& call : vt::showRowCalls(mTrack.text(point.lat), mTrack.text(point.lng), hightText(row)))
        mMap->runScript(call);
}

void TableNavigation::selectionChanged()
{
    const std::optional<int> row = selectedRow();
    if (!row)
        return;
    mChart->MoveCrossToRow(*row);
    emit pointLabelChanged(hightText(*row));
    ShowRowOnMap(*row);
}

void TableNavigation::clicked()
{
    const std::optional<int> row = selectedRow();
    if (!row)
        return;
    emit pointLabelChanged(hightText(*row));
    ShowRowOnMap(*row);
    mChart->MoveCrossToRow(*row);
    const vt::PointRow& point = mTrack.analysis.rows[std::size_t(*row)];
    emit statusPanelText(0, QStringLiteral("Lat: ") + QString::fromUtf8(mTrack.text(point.lat)));
    emit statusPanelText(1, QStringLiteral("Lng: ") + QString::fromUtf8(mTrack.text(point.lng)));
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
    // A row's "Hight" text stands for its series value, so rows before the
    // first one with the extreme's value cannot carry the extreme's text:
    // the text search starts there instead of reading a million texts.
    const std::vector<double>& heights = mTrack.analysis.seriesY;
    const auto candidate = std::find(heights.begin(), heights.end(), vt::roundTwoDecimals(extreme));
    if (candidate == heights.end())
        return;
    const std::optional<int> row
        = FindListItem(mListView, vt::twoDecimalText(extreme), kHightColumn, int(candidate - heights.begin()));
    if (!row)
        return;
    select(*row);
    ShowRowOnMap(*row);
    mListView->scrollTo(mListView->model()->index(*row, 0), QAbstractItemView::EnsureVisible);
    mListView->setFocus(Qt::OtherFocusReason);
}

void TableNavigation::clearInfoBox()
{
    if (mMap->hasMapWindow())
        mMap->runScript(vt::clearInfoboxCall());
}

/*
 * Scans one column of the view's model downwards and returns the first row that matches.
 */
#include "FindListItem.h"

#include <QAbstractItemView>

std::optional<int> FindListItem(const QAbstractItemView* listView, const QString& text, int column, int fromRow)
{
    Q_ASSERT(listView);
    Q_ASSERT(!text.isEmpty());
    // Release builds drop the asserts, so the same wrong calls end here without a row.
    if (!listView || !listView->model() || text.isEmpty() || column < 0)
        return std::nullopt;
    const QAbstractItemModel* model = listView->model();
    if (column >= model->columnCount())
        return std::nullopt;
    // localeAwareCompare has no case option, so both sides are case-folded first.
    const QString wanted = text.toCaseFolded();
    for (int row = std::max(fromRow, 0), rows = model->rowCount(); row < rows; ++row) {
        const QString cell = model->index(row, column).data().toString();
        if (QString::localeAwareCompare(cell.toCaseFolded(), wanted) == 0)
            return row;
    }
    return std::nullopt;
}

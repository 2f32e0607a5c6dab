#pragma once
#include <QAbstractItemModel>
#include <QString>

// The point table's "Hight" column: the text the label and the info box show.
inline constexpr int kHightColumn = 1;

inline QString hightText(const QAbstractItemModel& table, int row)
{
    return table.index(row, kHightColumn).data().toString();
}

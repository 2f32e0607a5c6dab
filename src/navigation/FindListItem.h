#pragma once
#include <QString>

#include <optional>

class QAbstractItemView;

// The first row, from fromRow on, whose caption (column 0) or sub-item
// column - 1 (column >= 1) equals text as a whole, compared locale-aware and
// without regard to case. A negative column matches no row. Asking with no
// view or an empty text is a programming error. The view always shows its
// columns, so every column may be asked for.
std::optional<int> FindListItem(const QAbstractItemView* listView, const QString& text, int column, int fromRow = 0);

#pragma once
#include <QObject>

#include <optional>

class QAbstractItemModel;
class QWidget;
namespace vt {
class CurrentPoint;
}

// The keys that walk the ride where the table's own keys do not reach (the
// chart, the map): Left and Right one row, Page Up and Page Down a tenth of
// the rows, Home and End the first and the last. Watched widgets do not see
// these keys; the row they ask for comes out through rowRequested.
class RowKeys : public QObject {
    Q_OBJECT
public:
    // Walks from the current point through the table's rows.
    RowKeys(const vt::CurrentPoint* current, const QAbstractItemModel* table, QObject* parent = nullptr);

    // Where a key takes the walk from row `current` (none: from before the
    // first) among `rows`; none for any other key or without rows.
    static std::optional<int> rowFor(int key, std::optional<int> current, int rows);

    // The widget and the widgets it is given later (the browser makes the one
    // that takes its keys when it first shows a page).
    void watch(QWidget* widget);

signals:
    void rowRequested(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const vt::CurrentPoint* mCurrent;
    const QAbstractItemModel* mTable;
};

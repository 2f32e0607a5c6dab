#pragma once
#include <QObject>

#include <optional>
#include <utility>

namespace vt {

// The stretch of rows the rider picked, first..last in row order: by a drag
// across the chart or by a click on one row and a shift-click on another.
class RideStretch : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    using Rows = std::pair<int, int>;

    std::optional<Rows> rows() const { return mRows; }

    // Rows a..b in either order.
    void pick(int a, int b);
    void clear();
    // A click on a table row; with shift, the stretch from the row clicked before.
    void rowClicked(int row, bool shift);
    // A new table: no stretch and no row clicked before.
    void reset();

signals:
    void changed(std::optional<vt::RideStretch::Rows> rows);

private:
    std::optional<Rows> mRows;
    std::optional<int> mAnchor;
};

} // namespace vt

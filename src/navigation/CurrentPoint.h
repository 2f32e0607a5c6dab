#pragma once
#include <QObject>

#include <optional>

namespace vt {

// The one point the views show: which table row, and whether a row selection
// or the stroll put it there. The chart's crosshair, the point label and the
// map follow `shown`; whoever moves the point sets it here and calls no view.
class CurrentPoint : public QObject {
    Q_OBJECT
public:
    enum class Origin { Selection, Stroll };
    Q_ENUM(Origin)

    using QObject::QObject;

    std::optional<int> row() const { return mRow; }
    Origin origin() const { return mOrigin; }

    // Showing the shown row again repeats it on every view.
    void show(int row, Origin origin);
    // A new table: no row is shown until one is set.
    void clear() { mRow.reset(); }

signals:
    void shown(int row, vt::CurrentPoint::Origin origin);

private:
    std::optional<int> mRow;
    Origin mOrigin = Origin::Selection;
};

} // namespace vt

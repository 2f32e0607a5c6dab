#pragma once
#include <QObject>
#include <QString>

#include <optional>

class QTableView;
namespace vt {
class CurrentPoint;
class Track;
} // namespace vt

// Walking the route through the point table: what a selection, a click, the
// chart's pointer and "GoTo Min"/"Go To Max" do to the table and the current
// point.
class TableNavigation : public QObject {
    Q_OBJECT
public:
    // track: the loaded section the table shows (its rows and extreme heights).
    TableNavigation(QTableView* listView, const vt::Track& track, vt::CurrentPoint* current,
                    QObject* parent = nullptr);

    std::optional<int> selectedRow() const;

    void selectionChanged(); // the table's selected row changed
    void clicked();          // a click on a row of the table
    void goToMin();
    void goToMax();

    // The chart's tracking (fromPress false) or press asks for a row.
    void selectFromChart(int row, bool fromPress);
    // A click on the route asks for a row: as a click on the row would.
    void selectFromMap(int row);
    // The chart's or the map's keys ask for a row: as the table's arrow keys
    // would, the focus staying where it is.
    void selectFromKeys(int row);

signals:
    // A click on a row: its coordinates as the file spells them.
    void rowClicked(const QString& lat, const QString& lng);

private:
    void goToHeight(double extreme);
    void select(int row);

    QTableView* mListView;
    const vt::Track& mTrack;
    vt::CurrentPoint* mCurrent;
};

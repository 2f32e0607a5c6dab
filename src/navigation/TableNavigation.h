#pragma once
#include <QObject>
#include <QString>

#include <optional>

class HeightChart;
class QTableView;
namespace vt {
class MapBridge;
class Track;
} // namespace vt

// Walking the route through the point table: what a selection, a click, the
// chart's pointer and "GoTo Min"/"Go To Max" do to table, chart and map.
class TableNavigation : public QObject {
    Q_OBJECT
public:
    // track: the loaded section the table shows (its rows, series and heights).
    TableNavigation(QTableView* listView, const vt::Track& track, HeightChart* chart, vt::MapBridge* map,
                    QObject* parent = nullptr);

    std::optional<int> selectedRow() const;
    QString hightText(int row) const;

    // The three page calls that show a row's point; nothing without a page.
    void ShowRowOnMap(int row);

    void selectionChanged(); // the table's selected row changed
    void clicked();          // a click on a row of the table
    void goToMin();
    void goToMax();
    void clearInfoBox();

    // The chart's tracking (fromPress false) or press asks for a row.
    void selectFromChart(int row, bool fromPress);

signals:
    void pointLabelChanged(const QString& text);
    void statusPanelText(int panel, const QString& text);

private:
    void goToHeight(double extreme);
    void select(int row);

    QTableView* mListView;
    const vt::Track& mTrack;
    HeightChart* mChart;
    vt::MapBridge* mMap;
};

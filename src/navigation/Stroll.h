#pragma once
#include <QObject>

class HeightChart;
class QAbstractItemModel;
class QTimer;
class TableNavigation;
namespace vt {
class MapBridge;
} // namespace vt

// The stroll: Timer1 walks crosshair and map through the rows, one per tick,
// without selecting any. It stands still while no page is loaded.
class Stroll : public QObject {
    Q_OBJECT
public:
    Stroll(QTimer* timer, const QAbstractItemModel* table, HeightChart* chart, TableNavigation* navigation,
           vt::MapBridge* map, QObject* parent = nullptr);

    void CheckBox4Click(bool ticked);
    void Timer1Timer();
    int strollIndex() const { return FStrollIndex; }

private:
    QTimer* mTimer;
    const QAbstractItemModel* mTable;
    HeightChart* mChart;
    TableNavigation* mNavigation;
    vt::MapBridge* mMap;
    int FStrollIndex = 0;
};

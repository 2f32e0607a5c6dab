#pragma once
#include <QObject>

class QAbstractItemModel;
class QTimer;
namespace vt {
class CurrentPoint;
class MapBridge;
} // namespace vt

// The stroll: Timer1 moves the current point through the rows, one per tick,
// without selecting any. It stands still while no page is loaded.
class Stroll : public QObject {
    Q_OBJECT
public:
    Stroll(QTimer* timer, const QAbstractItemModel* table, vt::CurrentPoint* current, const vt::MapBridge* map,
           QObject* parent = nullptr);

    void CheckBox4Click(bool ticked);
    void Timer1Timer();
    int strollIndex() const { return FStrollIndex; }

private:
    QTimer* mTimer;
    const QAbstractItemModel* mTable;
    vt::CurrentPoint* mCurrent;
    const vt::MapBridge* mMap;
    int FStrollIndex = 0;
};

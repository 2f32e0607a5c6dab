#pragma once
#include <QObject>

#include <functional>

class QAbstractItemModel;
class QTimer;
namespace vt {
class CurrentPoint;
} // namespace vt

// The stroll: Timer1 moves the current point through the rows, one per tick,
// without selecting any. It stands still while no page is loaded.
class Stroll : public QObject {
    Q_OBJECT
public:
    // pageShown: whether the map has a page to move on.
    Stroll(QTimer* timer, const QAbstractItemModel* table, vt::CurrentPoint* current, std::function<bool()> pageShown,
           QObject* parent = nullptr);

    void CheckBox4Click(bool ticked);
    void Timer1Timer();
    int strollIndex() const { return FStrollIndex; }

private:
    QTimer* mTimer;
    const QAbstractItemModel* mTable;
    vt::CurrentPoint* mCurrent;
    std::function<bool()> mPageShown;
    int FStrollIndex = 0;
};

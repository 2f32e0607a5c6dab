#pragma once
#include <QHash>
#include <QObject>
#include <QPointer>
#include <vector>

class QWidget;

namespace vt {

// Lays a window out right to left and back. Layouts mirror themselves; the
// bars whose widgets the design places by coordinates (the map bar, the
// calculator) are mirrored here, and kept mirrored as they resize. Pop-up
// menus, other child windows and the memos follow the direction too.
class RightToLeftPlacement : public QObject {
public:
    explicit RightToLeftPlacement(QWidget* window);

    void setRightToLeft(bool rightToLeft);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Placed {
        QPointer<QWidget> widget;
        int designX;
    };

    void recordPlacedWidgets();
    void place(QWidget* parent);

    QWidget* m_window;
    bool m_rightToLeft = false;
    bool m_recorded = false;
    QHash<QWidget*, std::vector<Placed>> m_placed; // by parent
};

} // namespace vt

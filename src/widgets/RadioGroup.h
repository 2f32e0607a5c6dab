#pragma once
#include <QGroupBox>

#include <vector>

class QButtonGroup;
class QRadioButton;

namespace vt {

// A captioned group of radio buttons with an item index: -1 selects nothing.
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString& caption, const QStringList& items, QWidget* parent = nullptr);

    int itemIndex() const;
    // Brought into -1 .. count-1: a larger index selects the last item, a
    // negative one nothing.
    void setItemIndex(int index);

    QRadioButton* item(int index) const { return m_items.at(std::size_t(index)); }

private:
    QButtonGroup* m_group;
    std::vector<QRadioButton*> m_items;
};

} // namespace vt

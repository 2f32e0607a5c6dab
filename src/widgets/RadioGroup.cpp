/*
 * Stacks one radio button per item and maps the checked button to an index. The button group does
 * the exclusive selection.
 */
#include "RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace vt {

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent)
    , m_group(new QButtonGroup(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 0, 6, 2);
    layout->setSpacing(0);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        // The id is the item's position, so checkedId() is the index itself, and -1 while nothing
        // is checked.
        m_group->addButton(button, i);
        layout->addWidget(button);
        m_items.push_back(button);
    }
}

int RadioGroup::itemIndex() const
{
    return m_group->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    // With three items, 7 becomes 2; with none, any index ends up negative and clears.
    index = std::min(index, int(m_items.size()) - 1);
    if (index >= 0) {
        m_items[std::size_t(index)]->setChecked(true);
        return;
    }
    // An exclusive group keeps one button checked; let go of it briefly.
    m_group->setExclusive(false);
    for (QRadioButton* button : m_items)
        button->setChecked(false);
    m_group->setExclusive(true);
}

} // namespace vt

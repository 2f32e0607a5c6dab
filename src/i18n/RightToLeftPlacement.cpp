#include "RightToLeftPlacement.h"

#include <QEvent>
#include <QLayout>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextOption>
#include <QWidget>

namespace vt {

RightToLeftPlacement::RightToLeftPlacement(QWidget* window)
    : QObject(window)
    , m_window(window)
{
}

void RightToLeftPlacement::setRightToLeft(bool rightToLeft)
{
    recordPlacedWidgets();
    m_rightToLeft = rightToLeft;
    const Qt::LayoutDirection direction = rightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
    m_window->setLayoutDirection(direction);
    // Child windows (pop-up menus) do not inherit the direction.
    for (QWidget* child : m_window->findChildren<QWidget*>())
        if (child->isWindow())
            child->setLayoutDirection(direction);
    // Plain-text memos keep the direction they were made with unless told.
    for (QPlainTextEdit* memo : m_window->findChildren<QPlainTextEdit*>()) {
        QTextOption option = memo->document()->defaultTextOption();
        option.setTextDirection(direction);
        option.setAlignment(rightToLeft ? Qt::AlignRight : Qt::AlignLeft);
        memo->document()->setDefaultTextOption(option);
    }
    for (auto it = m_placed.begin(); it != m_placed.end(); ++it)
        place(it.key());
}

// Widgets of the design placed by coordinates: named children of a named
// parent that has no layout.
void RightToLeftPlacement::recordPlacedWidgets()
{
    if (m_recorded)
        return;
    m_recorded = true;
    for (QWidget* parent : m_window->findChildren<QWidget*>()) {
        if (parent->layout() || parent->objectName().isEmpty() || parent->isWindow())
            continue;
        std::vector<Placed> placed;
        for (QWidget* child : parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (!child->objectName().isEmpty() && !child->objectName().startsWith(QLatin1String("qt_")) && !child->isWindow()) {
                placed.push_back({child, child->x()});
                child->installEventFilter(this);
            }
        if (placed.empty())
            continue;
        parent->installEventFilter(this);
        m_placed.insert(parent, std::move(placed));
    }
}

void RightToLeftPlacement::place(QWidget* parent)
{
    for (const Placed& p : m_placed.value(parent))
        if (p.widget)
            p.widget->move(m_rightToLeft ? parent->width() - p.designX - p.widget->width() : p.designX, p.widget->y());
}

bool RightToLeftPlacement::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && m_rightToLeft) {
        auto* widget = static_cast<QWidget*>(watched);
        if (m_placed.contains(widget))
            place(widget);
        if (m_placed.contains(widget->parentWidget()))
            place(widget->parentWidget());
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vt

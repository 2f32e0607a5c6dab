/*
 * Turns the arrow, page, Home and End keys of the watched widgets into row requests. It moves no
 * point itself: the next key counts from whatever row CurrentPoint holds by then.
 */
#include "RowKeys.h"

#include "CurrentPoint.h"

#include <QAbstractItemModel>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>

std::optional<int> RowKeys::rowFor(int key, std::optional<int> current, int rows)
{
    if (rows <= 0)
        return std::nullopt;
    // A tenth of the rows, 25 of 250, and at least one so that short tables still move.
    const int page = std::max(1, rows / 10);
    // With no current row, counting starts at -1: Right gives 0, and Left gives -2, which the
    // clamp raises to 0.
    const int from = current.value_or(-1);
    int to = 0;
    switch (key) {
    case Qt::Key_Left:
        to = from - 1;
        break;
    case Qt::Key_Right:
        to = from + 1;
        break;
    case Qt::Key_PageUp:
        to = from - page;
        break;
    case Qt::Key_PageDown:
        to = from + page;
        break;
    case Qt::Key_Home:
        to = 0;
        break;
    case Qt::Key_End:
        to = rows - 1;
        break;
    default:
        return std::nullopt;
    }
    return std::clamp(to, 0, rows - 1);
}

RowKeys::RowKeys(const vt::CurrentPoint* current, const QAbstractItemModel* table, QObject* parent)
    : QObject(parent)
    , mCurrent(current)
    , mTable(table)
{
}

void RowKeys::watch(QWidget* widget)
{
    // Installing the filter again on a widget does not make it run twice, so repeated watching is
    // harmless.
    widget->installEventFilter(this);
    for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        watch(child);
}

// Key presses and the shortcut test before them (so that no menu shortcut
// takes the key first); a modifier leaves the key to the widget.
bool RowKeys::eventFilter(QObject* watched, QEvent* event)
{
    // Widgets added later are watched too.
    if (event->type() == QEvent::ChildAdded) {
        if (QObject* child = static_cast<QChildEvent*>(event)->child(); child->isWidgetType())
            watch(static_cast<QWidget*>(child));
        return false;
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Keypad keys carry KeypadModifier, so it does not count as a modifier here.
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    const std::optional<int> row = rowFor(key->key(), mCurrent->row(), mTable->rowCount());
    if (!row)
        return false;
    // Accepting the override makes the key arrive as a key press; only that one requests the row,
    // so one press moves once.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    emit rowRequested(*row);
    return true;
}

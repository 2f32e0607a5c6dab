#include "WindowTexts.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolBar>
#include <algorithm>

namespace vt {
namespace {

bool hasLetter(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

// A widget the design places by coordinates grows to fit a longer text.
template <class W>
std::function<void(const QString&)> textSetter(W* widget)
{
    const int designWidth = widget->width();
    return [widget, designWidth](const QString& text) {
        widget->setText(text);
        const QWidget* parent = widget->parentWidget();
        if (parent && !parent->layout())
            widget->resize(std::max(designWidth, widget->sizeHint().width()), widget->height());
    };
}

void setLine(QPlainTextEdit* memo, int line, const QString& text)
{
    const QTextBlock block = memo->document()->findBlockByNumber(line);
    if (!block.isValid())
        return;
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(text);
}

} // namespace

WindowTexts::WindowTexts(QWidget* window, const QStringList& ignore)
    : m_window(window)
{
    for (const QString& pattern : ignore)
        m_ignore.append(QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern)));
}

QMap<QString, QString> WindowTexts::designTexts()
{
    record();
    QMap<QString, QString> texts;
    for (const Slot& slot : m_slots)
        texts.insert(slot.key, slot.design);
    return texts;
}

void WindowTexts::apply(const QHash<QString, QString>& translations)
{
    record();
    for (const Slot& slot : m_slots)
        if (slot.owner)
            slot.set(translations.value(slot.key, slot.design));
}

void WindowTexts::record()
{
    if (m_recorded)
        return;
    m_recorded = true;
    collect(m_window);
}

void WindowTexts::collect(QObject* object)
{
    for (QObject* child : object->children()) {
        // Dialogs are windows of their own, with their own texts.
        if (qobject_cast<QDialog*>(child))
            continue;
        const QString name = child->objectName();
        const bool designed = !name.isEmpty() && !name.startsWith(QLatin1String("qt_"));
        if (auto* action = qobject_cast<QAction*>(child); action && designed)
            add(action, name + QLatin1String(".text"), action->text(), [action](const QString& t) { action->setText(t); });
        else if (auto* widget = qobject_cast<QWidget*>(child); widget && designed)
            collectWidget(widget, name);
        collect(child);
    }
}

void WindowTexts::collectWidget(QWidget* widget, const QString& name)
{
    const auto key = [&name](const char* property) { return name + QLatin1Char('.') + QLatin1String(property); };
    add(widget, key("toolTip"), widget->toolTip(), [widget](const QString& t) { widget->setToolTip(t); });

    if (auto* label = qobject_cast<QLabel*>(widget)) {
        add(label, key("text"), label->text(), textSetter(label));
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        add(button, key("text"), button->text(), textSetter(button));
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        add(group, key("title"), group->title(), [group](const QString& t) { group->setTitle(t); });
        int index = 0;
        for (QRadioButton* item : group->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly))
            if (item->objectName().isEmpty())
                add(item, name + QStringLiteral(".item[%1]").arg(index++), item->text(), textSetter(item));
    } else if (auto* toolBar = qobject_cast<QToolBar*>(widget)) {
        add(toolBar, key("windowTitle"), toolBar->windowTitle(), [toolBar](const QString& t) { toolBar->setWindowTitle(t); });
    } else if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
        for (int i = 0; i < tabs->count(); ++i) {
            QWidget* page = tabs->widget(i);
            if (!page->objectName().isEmpty())
                add(page, page->objectName() + QLatin1String(".tabText"), tabs->tabText(i),
                    [tabs, page](const QString& t) { tabs->setTabText(tabs->indexOf(page), t); });
        }
    } else if (auto* view = qobject_cast<QTableView*>(widget); view && view->model()) {
        QAbstractItemModel* model = view->model();
        for (int column = 0; column < model->columnCount(); ++column)
            add(model, name + QStringLiteral(".header[%1]").arg(column), model->headerData(column, Qt::Horizontal).toString(),
                [model, column](const QString& t) { model->setHeaderData(column, Qt::Horizontal, t, Qt::DisplayRole); });
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(widget); memo && memo->isReadOnly()) {
        for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next()) {
            const int line = block.blockNumber();
            add(memo, name + QStringLiteral(".line[%1]").arg(line), block.text(),
                [memo, line](const QString& t) { setLine(memo, line, t); });
        }
    }
}

void WindowTexts::add(QObject* owner, const QString& key, const QString& design, std::function<void(const QString&)> set)
{
    if (hasLetter(design) && !ignored(key))
        m_slots.push_back({key, design, owner, std::move(set)});
}

bool WindowTexts::ignored(const QString& key) const
{
    return std::any_of(m_ignore.begin(), m_ignore.end(), [&key](const QRegularExpression& re) { return re.match(key).hasMatch(); });
}

} // namespace vt

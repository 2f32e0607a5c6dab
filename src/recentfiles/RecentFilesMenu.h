#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QAction;
class QMenu;

namespace vt {

// The last opened files in the Files menu, most recent first, kept in the
// settings file (section Recent). Files that are gone are greyed out; one
// item removes them from the list.
class RecentFilesMenu : public QObject {
public:
    // The items go into menu before `before`; a click on one calls open.
    RecentFilesMenu(QMenu* menu, QAction* before, QString iniPath, std::function<void(const QString&)> open);

    // path was opened: it moves to the top of the list.
    void add(const QString& path);

    // Rebuilt each time the menu opens, so a file deleted meanwhile shows as gone.
    void rebuild();

    QAction* removeMissingItem() const { return m_removeMissing; }
    QList<QAction*> fileItems() const { return m_items; }

private:
    // The change applies to the list as the settings file holds it now, which
    // another window may have changed.
    void update(const std::function<QStringList(QStringList)>& change);
    void removeMissing();

    QMenu* m_menu;
    QAction* m_before;
    QString m_iniPath;
    std::function<void(const QString&)> m_open;
    QList<QAction*> m_items;
    QAction* m_removeMissing;
    QAction* m_separator;
};

} // namespace vt

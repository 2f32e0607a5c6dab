#include "RecentFilesMenu.h"

#include "FileNameText.h"
#include "PlainToolTip.h"
#include "SettingsFile.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

#include <sys/stat.h>

namespace vt {
namespace {

// Through the name's own bytes: Qt's conversion would lose those that are no UTF-8.
bool isFile(const QString& path)
{
    struct stat info {};
    return ::stat(fileNameBytes(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

RecentFilesMenu::RecentFilesMenu(QMenu* menu, QAction* before, QString iniPath, std::function<void(const QString&)> open)
    : QObject(menu)
    , m_menu(menu)
    , m_before(before)
    , m_iniPath(std::move(iniPath))
    , m_open(std::move(open))
    , m_removeMissing(new QAction(QStringLiteral("Remove Missing Files"), menu))
    , m_separator(new QAction(menu))
{
    m_removeMissing->setObjectName(QStringLiteral("RemoveMissingFiles1"));
    m_separator->setObjectName(QStringLiteral("N5"));
    m_separator->setSeparator(true);
    m_menu->insertAction(m_before, m_separator);
    m_menu->insertAction(m_before, m_removeMissing);
    connect(m_removeMissing, &QAction::triggered, this, &RecentFilesMenu::removeMissing);
    connect(m_menu, &QMenu::aboutToShow, this, &RecentFilesMenu::rebuild);
    rebuild();
}

void RecentFilesMenu::add(const QString& path)
{
    update([&path](const QStringList& files) { return withRecentFile(files, path); });
}

void RecentFilesMenu::rebuild()
{
    qDeleteAll(m_items);
    m_items.clear();
    bool anyMissing = false;
    const QStringList files = SettingsFile(m_iniPath).readRecentFiles();
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString& path = files[i];
        // "&1 ride.kml": the number is the item's key; a name's own "&" stays a letter.
        QString name = QFileInfo(path).fileName();
        name.replace(u'&', QStringLiteral("&&"));
        auto* item = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(name), m_menu);
        item->setToolTip(plainToolTip(QDir::toNativeSeparators(path)));
        item->setStatusTip(QDir::toNativeSeparators(path));
        const bool present = isFile(path);
        item->setEnabled(present);
        anyMissing = anyMissing || !present;
        connect(item, &QAction::triggered, this, [this, path] { m_open(path); });
        m_menu->insertAction(m_removeMissing, item);
        m_items.append(item);
    }
    m_removeMissing->setVisible(anyMissing);
    m_separator->setVisible(!files.isEmpty());
}

void RecentFilesMenu::removeMissing()
{
    update([](QStringList files) {
        files.removeIf([](const QString& path) { return !isFile(path); });
        return files;
    });
}

// A list that cannot be written is not worth a message on every open: the
// window reports the unwritable settings file when it closes.
void RecentFilesMenu::update(const std::function<QStringList(QStringList)>& change)
{
    (void)SettingsFile(m_iniPath).updateRecentFiles(change);
    rebuild();
}

} // namespace vt

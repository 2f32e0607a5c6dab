/*
 * Looks once, at construction, for the install layout's data folder relative to the executable;
 * both folder queries then answer from that stored result.
 */
#include "ProgramFolders.h"

#include <QDir>
#include <QFileInfo>

namespace vt {

ProgramFolders::ProgramFolders(const QString& executablePath)
    : m_executableFolder(QFileInfo(executablePath).absolutePath())
    , m_installed(QFileInfo(QDir(m_executableFolder).filePath(QStringLiteral(VT_INSTALLED_DATA))).isDir())
{
}

QString ProgramFolders::dataFolder() const
{
    if (!m_installed)
        return m_executableFolder;
    // cleanPath folds the ".." of the relative part away by text alone.
    return QDir::cleanPath(QDir(m_executableFolder).filePath(QStringLiteral(VT_INSTALLED_DATA)));
}

QString ProgramFolders::moduleFolder() const
{
    if (!m_installed)
        return m_executableFolder;
    return QDir::cleanPath(QDir(m_executableFolder).filePath(QStringLiteral(VT_INSTALLED_MODULES)));
}

} // namespace vt

#pragma once
#include <QString>

namespace vt {

// Where the program's own files lie. Run from its build folder or from a
// portable copy, they are beside the executable; installed, they are in the
// install layout's folders relative to it (../share/velotrace for the data,
// ../lib/velotrace for the window module), wherever the prefix is.
class ProgramFolders {
public:
    explicit ProgramFolders(const QString& executablePath);

    // True when the install layout's data folder exists beside the
    // executable's folder.
    bool installed() const { return m_installed; }

    const QString& executableFolder() const { return m_executableFolder; }
    // Holds LangFiles/ and the user guide.
    QString dataFolder() const;
    // Holds the window module.
    QString moduleFolder() const;

private:
    QString m_executableFolder;
    bool m_installed = false;
};

} // namespace vt

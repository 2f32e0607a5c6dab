#pragma once
#include "LanguageFile.h"

#include <QString>
#include <optional>
#include <vector>

namespace vt {

// The languages the window can show: entry 0 is the built-in language the
// window is designed in, then one entry per usable "*.lng" file of a folder
// (not its subfolders), in file-name order. Fixed once made.
class LanguageList {
public:
    struct Entry {
        int id;
        QString name;                       // as the menu shows it
        std::optional<LanguageFile> file;   // none for the built-in language
    };

    // A missing folder, unreadable files and files without a usable LANGID
    // add nothing; of two files for one language the first counts.
    explicit LanguageList(const QString& folder);

    int count() const { return int(m_entries.size()); }
    const Entry& at(int index) const { return m_entries.at(std::size_t(index)); }
    // The entry of a language identifier, or -1.
    int indexOf(int id) const;

private:
    std::vector<Entry> m_entries;
};

} // namespace vt

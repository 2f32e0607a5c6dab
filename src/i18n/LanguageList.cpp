/*
 * Collects the built-in language and the usable files of a folder, in name order regardless of
 * case.
 */
#include "LanguageList.h"

#include "LanguageNames.h"

#include <QDir>

namespace vt {

LanguageList::LanguageList(const QString& folder)
{
    m_entries.push_back({kBuiltInLanguage, languageName(kBuiltInLanguage), std::nullopt});
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.lng")}, QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        auto file = LanguageFile::load(dir.filePath(name));
        // The built-in entry is already in the list, so indexOf finds repeats of it too. Braces
        // evaluate left to right: the identifier is read before the move.
        if (file && indexOf(file->languageId()) < 0)
            m_entries.push_back({file->languageId(), languageName(file->languageId()), std::move(file)});
    }
}

int LanguageList::indexOf(int id) const
{
    for (int i = 0; i < count(); ++i)
        if (at(i).id == id)
            return i;
    return -1;
}

} // namespace vt

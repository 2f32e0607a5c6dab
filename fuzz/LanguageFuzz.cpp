// Arbitrary language files through the reader.
#include "LanguageFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto file = vt::LanguageFile::parse(QByteArrayView(data, qsizetype(size)));
    if (!file)
        return 0;
    if (file->languageId() <= 0 || file->languageId() > 0xFFFF || file->languageId() == vt::kBuiltInLanguage)
        std::abort();
    for (auto it = file->texts().cbegin(); it != file->texts().cend(); ++it)
        if (it.key().isEmpty() || it.key().contains(u'\n'))
            std::abort();
    for (auto it = file->constants().cbegin(); it != file->constants().cend(); ++it)
        if (it.key().isEmpty() || it.key().contains(u'\n'))
            std::abort();
    return 0;
}

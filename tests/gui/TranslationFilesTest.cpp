#include "LanguageTestSupport.h"

#include "LanguageFile.h"
#include "LanguageLayer.h"
#include "NamedTexts.h"

#include <set>

namespace {

using TranslationFiles = LanguageWindowTest;

// Every translatable text of the window, and every named text of the summary,
// has its entry in every shipped language file; no entry names a text the
// window does not have.
TEST_F(TranslationFiles, EveryShippedFileTranslatesEveryText)
{
    TForm1& w = openWindow();
    const QMap<QString, QString> design = w.FLanguage->windowTexts().designTexts();
    ASSERT_GT(design.size(), 50);

    const QStringList files = shippedLanguageFiles();
    std::set<int> ids;
    for (const QString& path : files) {
        const auto file = vt::LanguageFile::load(path);
        ASSERT_TRUE(file) << path.toStdString();
        ids.insert(file->languageId());
        for (auto it = design.cbegin(); it != design.cend(); ++it)
            EXPECT_FALSE(file->texts().value(it.key()).trimmed().isEmpty())
                << path.toStdString() << " lacks " << it.key().toStdString() << "=" << it.value().toStdString();
        for (auto it = file->texts().cbegin(); it != file->texts().cend(); ++it)
            EXPECT_TRUE(design.contains(it.key())) << path.toStdString() << " names no text of the window: " << it.key().toStdString();
        for (const QString& name : vt::NamedTexts::names())
            EXPECT_FALSE(file->constants().value(name).trimmed().isEmpty()) << path.toStdString() << " lacks @" << name.toStdString();
        EXPECT_EQ(file->constants().size(), vt::NamedTexts::names().size()) << path.toStdString();
    }
    EXPECT_EQ(ids, (std::set<int>{1031, 1037, 1049}));
}

} // namespace

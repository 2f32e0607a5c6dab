/*
 * Checks the language files against the texts the program really uses. The first test compares the
 * keys of each shipped file with the window's own texts and with the named constants, in both
 * directions. The second applies each language in turn to one made-up ride and looks for its
 * figures in the lines that result.
 */
#include "LanguageTestSupport.h"

#include "FigureLines.h"
#include "LanguageFile.h"
#include "LanguageLayer.h"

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
    // Without this an empty list would let the loops below pass without checking anything.
    ASSERT_GT(design.size(), 50);

    const QStringList files = shippedLanguageFiles();
    std::set<int> ids;
    for (const QString& path : files) {
        const auto file = vt::LanguageFile::load(path);
        ASSERT_TRUE(file) << path.toStdString();
        ids.insert(file->languageId());
        // value() gives an empty string for a missing key, so a missing entry and a blank one both
        // fail.
        for (auto it = design.cbegin(); it != design.cend(); ++it)
            EXPECT_FALSE(file->texts().value(it.key()).trimmed().isEmpty())
                << path.toStdString() << " lacks " << it.key().toStdString() << "=" << it.value().toStdString();
        for (auto it = file->texts().cbegin(); it != file->texts().cend(); ++it)
            EXPECT_TRUE(design.contains(it.key())) << path.toStdString() << " names no text of the window: " << it.key().toStdString();
        for (const QString& name : vt::LanguageLayer::constantNames())
            EXPECT_FALSE(file->constants().value(name).trimmed().isEmpty()) << path.toStdString() << " lacks @" << name.toStdString();
        // With every name found above, an equal count means that the file has no constant beyond
        // them.
        EXPECT_EQ(file->constants().size(), vt::LanguageLayer::constantNames().size()) << path.toStdString();
    }
    EXPECT_EQ(ids, (std::set<int>{1031, 1037, 1049}));
}

// Each language's figure lines fill in every figure, in their own words.
TEST_F(TranslationFiles, FigureLinesShowEveryFigureInEveryLanguage)
{
    // The files are put in place before the window opens.
    for (const char* name : {"German.lng", "Hebrew.lng", "Russian.lng"})
        shipLanguage(name);
    TForm1& w = openWindow();
    vt::RideFigures ride;
    // 19,999 s is 5:33:19 and 19,802 s is 5:30:02. Speeds are in metres per second, so 20 km/h
    // goes in as 20 / 3.6.
    ride.time = vt::TimeFigures{0, 19'999'000, 19'999, 19'802, 110'000, 20.0 / 3.6, 35.1 / 3.6};
    ride.heartRate = vt::SensorFigures{142, 181};
    ride.cadence = vt::SensorFigures{85, 120};
    ride.power = vt::SensorFigures{180, 650};
    ride.temperature = vt::TemperatureFigures{12, 17, 24};
    ride.elevation = vt::ElevationFigures{1800, 1713};
    // One entry per line, in the order of the lines. The cadence of 120 and the temperature of 17
    // are not looked for.
    const std::vector<std::vector<std::string>> figures = {{"1970-01-01 00:00:00"}, {"5:33:19", "5:30:02"},
        {"20.0", "35.1"}, {"142", "181"}, {"85"}, {"180", "650"}, {"12", "24"}, {"1,800", "1,713"}};
    const std::vector<std::string> english = vt::figureLines(ride, {}, {}, 0);
    // The three files and the language at index 0, which the comparison with English below leaves
    // out.
    ASSERT_EQ(w.FLanguage->languages().count(), 4);
    for (int i = 0; i < w.FLanguage->languages().count(); ++i) {
        w.FLanguage->applySaved(w.FLanguage->languages().at(i).id);
        const std::vector<std::string> lines = vt::figureLines(ride, w.FLanguage->figureTexts(), {}, 0);
        ASSERT_EQ(lines.size(), figures.size());
        for (std::size_t k = 0; k < lines.size(); ++k) {
            // A percent sign left over would be a placeholder that no figure filled.
            EXPECT_EQ(lines[k].find('%'), std::string::npos) << lines[k];
            for (const std::string& figure : figures[k])
                EXPECT_NE(lines[k].find(figure), std::string::npos) << lines[k] << " lacks " << figure;
        }
        if (i > 0)
            EXPECT_NE(lines, english) << "untranslated in language " << i;
    }
}

} // namespace

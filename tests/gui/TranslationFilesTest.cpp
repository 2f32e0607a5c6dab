#include "LanguageTestSupport.h"

#include "FigureLines.h"
#include "LanguageFile.h"
#include "LanguageLayer.h"
#include "NamedTexts.h"

#include "CalculatorPanel.h"
#include "MapBridge.h"
#include "NumberEdit.h"
#include "PanelStatusBar.h"
#include "SummaryMemo.h"
#include "TAboutBox.h"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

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

// Each language's figure lines fill in every figure, in their own words.
TEST_F(TranslationFiles, FigureLinesShowEveryFigureInEveryLanguage)
{
    for (const char* name : {"German.lng", "Hebrew.lng", "Russian.lng"})
        shipLanguage(name);
    TForm1& w = openWindow();
    vt::RideFigures ride;
    ride.time = vt::TimeFigures{0, 19'999'000, 19'999, 19'802, 110'000, 20.0 / 3.6, 35.1 / 3.6};
    ride.heartRate = vt::SensorFigures{142, 181};
    ride.cadence = vt::SensorFigures{85, 120};
    ride.power = vt::SensorFigures{180, 650};
    ride.temperature = vt::TemperatureFigures{12, 17, 24};
    ride.elevation = vt::ElevationFigures{1800, 1713};
    const std::vector<std::vector<std::string>> figures = {{"1970-01-01 00:00:00"}, {"5:33:19", "5:30:02"},
        {"20.0", "35.1"}, {"142", "181"}, {"85"}, {"180", "650"}, {"12", "24"}, {"1,800", "1,713"}};
    const std::vector<std::string> english = vt::figureLines(ride, {}, {}, 0);
    ASSERT_EQ(w.FLanguage->languages().count(), 4);
    for (int i = 0; i < w.FLanguage->languages().count(); ++i) {
        w.FLanguage->applySaved(w.FLanguage->languages().at(i).id);
        const std::vector<std::string> lines = vt::figureLines(ride, w.FLanguage->texts().figureTexts(), {}, 0);
        ASSERT_EQ(lines.size(), figures.size());
        for (std::size_t k = 0; k < lines.size(); ++k) {
            EXPECT_EQ(lines[k].find('%'), std::string::npos) << lines[k];
            for (const std::string& figure : figures[k])
                EXPECT_NE(lines[k].find(figure), std::string::npos) << lines[k] << " lacks " << figure;
        }
        if (i > 0)
            EXPECT_NE(lines, english) << "untranslated in language " << i;
    }
}

} // namespace

namespace {

class ShownTexts : public LanguageWindowTest {
protected:
    QString write(const char* name, const QByteArray& bytes) const
    {
        QFile file(QDir(m_files.path()).filePath(QLatin1String(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    // What the window shows after the loads and commands that bring up the
    // program's own texts: messages, summary, status bar, dialogs, hints,
    // the About box and the map page's start marker.
    QStringList showEverything(TForm1& w)
    {
        QStringList shown;
        const auto collectWindow = [&] {
            shown << w.Memo2->toPlainText().split(QLatin1Char('\n'));
            for (int panel = 0; panel < w.StatusBar1->panelCount(); ++panel)
                shown << w.StatusBar1->panelText(panel);
            shown << w.StatusBar1->toolTip() << QString::fromUtf8(w.FMapBridge->pageStream());
        };
        for (const QString& path : {write("notes.gpx", "just words"), write("empty.gpx", ""),
                 write("plan.gpx", "<gpx><trk><trkseg></trkseg></trk></gpx>"), write("none.kml", "<kml/>"),
                 write("bad.kml", "<kml><LineString><coordinates>abc,47.3,400</coordinates></LineString></kml>"),
                 write("cut.kml", "<kml><LineString><coordinates>8.5,47.3,400 8.6,47.3,410 8.7,47.3"),
                 write("jumps.kml", "<kml><LineString><coordinates>8.5,47.3,100 8.5,47.31215,100 8.5,47.3,100"
                                    "</coordinates></LineString></kml>"),
                 QDir(m_files.path()).filePath(QStringLiteral("missing.kml"))}) {
            openAndWait(w, path);
            settle();
            collectWindow();
        }
        // An export into a folder that is not there, and one over the track itself.
        const QString ride = write("ride.kml", "<kml><LineString><coordinates>8.5,47.3,100 8.5001,47.3,101"
                                               "</coordinates></LineString></kml>");
        openAndWait(w, ride);
        for (const QString& target : {QDir(m_files.path()).filePath(QStringLiteral("gone/ride.csv")), ride}) {
            QTimer::singleShot(0, &w, [&w, target] {
                w.SaveDialog1->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(target);
                static_cast<QDialog*>(w.SaveDialog1)->accept();
            });
            QTimer::singleShot(50, &w, [] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                    box->button(QMessageBox::Yes)->click(); // replace it: the export refuses
            });
            w.ToolbarButton975->click();
        }
        for (const Message& m : messages)
            shown << m.text;
        for (QFileDialog* dialog : {w.OpenDialog1, w.SaveDialog1})
            shown << dialog->windowTitle() << dialog->nameFilters();
        for (QWidget* box : std::initializer_list<QWidget*>{w.CheckBoxTraffic, w.CheckBox3, w.CheckBoxStreeView})
            shown << box->toolTip();
        for (QAction* item : w.MapProviders1->actions())
            shown << item->toolTip();
        w.GroupBox1->HartRateEdit->setText(QStringLiteral("50"));
        w.GroupBox1->Button1->click();
        shown << w.GroupBox1->Label8->toolTip();
        QTimer::singleShot(0, [&] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* about = qobject_cast<TAboutBox*>(top); about && about->isVisible()) {
                    shown << about->windowTitle() << about->Comments->text() << about->Label3->text()
                          << about->BitBtn2->text() << about->SpeedButton1->toolTip();
                    about->close();
                }
        });
        w.About1->trigger();
        return shown;
    }

private:
    QTemporaryDir m_files;
};

// The program's own texts, as a rider meets them in each shipped language:
// none is still the built-in English (where the translation differs from it).
TEST_F(ShownTexts, EveryLanguageShowsItsOwnWords)
{
    for (const QString& path : shippedLanguageFiles())
        shipLanguage(QFileInfo(path).fileName().toLatin1().constData());
    online = false;
    TForm1& w = openWindow();
    ASSERT_EQ(w.Language1->actions().size(), 4);
    for (int item = 1; item < 4; ++item) {
        choose(w, item);
        const vt::NamedTexts& language = w.FLanguage->texts();
        SCOPED_TRACE(w.Language1->actions().at(item)->text().toStdString());
        messages.clear();
        const QStringList shown = showEverything(w);
        for (const QString& name : vt::NamedTexts::names()) {
            const QString english = vt::NamedTexts::builtIn(name);
            QString letters = english;
            letters.remove(QRegularExpression(QStringLiteral("%\\d|[^A-Za-z]")));
            if (language.text(name.toLatin1().constData()) == english || letters.size() < 4)
                continue;
            // "%1 is empty." is met as "ride.gpx is empty.".
            QString pattern = QRegularExpression::escape(english);
            pattern.replace(QRegularExpression(QStringLiteral("%\\d")), QStringLiteral(".*"));
            const QRegularExpression builtIn(QStringLiteral("(?<![A-Za-z])") + pattern + QStringLiteral("(?![A-Za-z])"));
            for (const QString& text : shown)
                EXPECT_FALSE(builtIn.match(text).hasMatch()) << "@" << name.toStdString() << " shows in English: " << text.toStdString();
        }
        EXPECT_GE(messages.size(), 9u);
    }
}

// The line under the summary says what the distance left out, and a change of
// language rewrites the summary at once.
TEST_F(ShownTexts, TheSummarySaysWhatTheDistanceLeftOutInTheChosenLanguage)
{
    shipLanguage("German.lng");
    online = false;
    TForm1& w = openWindow();
    // A planned route: no heights, points 1.35 km apart and back.
    openAndWait(w, write("planned.kml", "<kml><LineString><coordinates>8.5,47.3 8.5,47.31215 8.5,47.3"
                                        "</coordinates></LineString></kml>"));
    EXPECT_EQ(w.StatusBar1->panelText(0), "No Height Information");
    QStringList lines = w.Memo2->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[6], "Distance: 0.00Km");
    EXPECT_EQ(lines[7], "Accum: 0.00 m");
    EXPECT_EQ(lines[8], "2 steps over 1 km left out: 2.70 km");

    choose(w, 1);
    lines = w.Memo2->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[0], "Datei: planned.kml");
    EXPECT_EQ(lines[8], "2 Schritte über 1 km ausgelassen: 2.70 km");
    EXPECT_EQ(w.StatusBar1->panelText(0), "Keine Höhenangaben");

    openAndWait(w, write("one.kml", "<kml><LineString><coordinates>8.5,47.3,100 8.5,47.31215,100</coordinates></LineString></kml>"));
    // The line follows the eight, before the ride's figures.
    EXPECT_EQ(w.Memo2->toPlainText().split(QLatin1Char('\n')).value(8), "1 Schritt über 1 km ausgelassen: 1.35 km");
    openAndWait(w, fixture("window-two-tuples.kml"));
    EXPECT_FALSE(w.Memo2->toPlainText().contains(QStringLiteral("ausgelassen")));
}

} // namespace

#include "LanguageTestSupport.h"

#include "CalculatorPanel.h"
#include "IniFile.h"
#include "RadioGroup.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextOption>
#include <QToolBar>
#include <QToolButton>
#include <QTableView>

namespace {

using LanguageMenu = LanguageWindowTest;

const QString Hebrew = QStringLiteral("עיברית");

TEST_F(LanguageMenu, NoFolderGivesOneCheckedEntry)
{
    TForm1& w = openWindow();
    EXPECT_EQ(captions(w), QStringList{"English (United States)"});
    EXPECT_EQ(checkedItems(w), std::vector<int>{0});
}

TEST_F(LanguageMenu, FilesGiveEntriesAfterTheBuiltInOneWithTheHebrewCaption)
{
    shipLanguage("Russian.lng");
    shipLanguage("Hebrew.lng");
    addLanguageFile("Klingon.lng", "LANGID=1033\n"); // the built-in language: no entry
    addLanguageFile("broken.lng", "\xFF\xFE garbage");
    TForm1& w = openWindow();
    EXPECT_EQ(captions(w), (QStringList{"English (United States)", Hebrew, "Russian"}));
    EXPECT_EQ(checkedItems(w), std::vector<int>{0});
}

TEST_F(LanguageMenu, ChoosingTheCheckedEntryWritesNothing)
{
    shipLanguage("German.lng");
    TForm1& w = openWindow();
    choose(w, 0);
    EXPECT_EQ(checkedItems(w), std::vector<int>{0});
    EXPECT_FALSE(QFile::exists(iniPath()));
    EXPECT_EQ(w.OpenFile1->text(), "Open File");
}

TEST_F(LanguageMenu, ChoosingAnotherTranslatesAtOnceAndSurvivesARestart)
{
    shipLanguage("German.lng");
    shipLanguage("Russian.lng");
    {
        TForm1& w = openWindow();
        choose(w, 2);
        EXPECT_EQ(checkedItems(w), std::vector<int>{2});
        EXPECT_EQ(w.OpenFile1->text(), "Открыть файл");
        EXPECT_EQ(w.Label11->text(), "Высота");
        EXPECT_EQ(vt::IniFile(iniPath()).readString("Lang", "Numb"), "1049");
        w.close();
    }
    TForm1& again = openWindow();
    EXPECT_EQ(checkedItems(again), std::vector<int>{2});
    EXPECT_EQ(again.OpenFile1->text(), "Открыть файл");
    EXPECT_EQ(again.GroupBox1->title(), "Расчёт калорий");

    // The summary takes its labels from the language at the next load.
    openAndWait(again, fixture("window-two-tuples.kml"));
    EXPECT_TRUE(again.Memo2->toPlainText().startsWith("Файл: window-two-tuples.kml")) << again.Memo2->toPlainText().toStdString();
}

TEST_F(LanguageMenu, SavedLanguageWithoutItsFileFallsBackToEntryZero)
{
    shipLanguage("Russian.lng");
    vt::IniFile(iniPath()).writeString("Lang", "Numb", "1031");
    TForm1& w = openWindow();
    EXPECT_EQ(checkedItems(w), std::vector<int>{0});
    EXPECT_EQ(w.OpenFile1->text(), "Open File");
}

TEST_F(LanguageMenu, BackToTheBuiltInLanguageRestoresEveryDesignText)
{
    shipLanguage("German.lng");
    TForm1& w = openWindow();
    const auto snapshot = [&w] {
        const QAbstractItemModel* model = w.ListView1->model();
        return QStringList{w.OpenFile1->text(), w.Files1->title(), w.Map1->title(), w.ToolbarButton976->toolTip(), w.CheckBox2->text(),
                           model->headerData(1, Qt::Horizontal).toString(), w.PageControl2->tabText(1),
                           w.GroupBox1->RadioGroup1->title(), w.GroupBox1->RadioGroup1->item(1)->text(),
                           w.Memo3->toPlainText(), w.ClearInfoBox2->text(), w.Toolbar971->windowTitle()};
    };
    const QStringList design = snapshot();
    choose(w, 1);
    const QStringList german = snapshot();
    for (int i = 0; i < design.size(); ++i)
        EXPECT_NE(german[i], design[i]) << design[i].toStdString();
    EXPECT_EQ(w.ToolbarButton976->toolTip(), "Zoom verkleinern");
    EXPECT_EQ(w.PageControl2->tabText(1), "Kalorienrechner");
    EXPECT_EQ(w.Map1->title(), "Karte");
    EXPECT_EQ(w.CheckBoxTraffic->toolTip(), "Nur mit Google Maps") << "the hint of the map without Google follows";
    EXPECT_EQ(w.Memo3->document()->findBlockByNumber(1).text(), "----------------------") << "lines without words stay";

    choose(w, 0);
    EXPECT_EQ(snapshot(), design);
    EXPECT_EQ(design[3], "Decrease ZOOM ");
}

TEST_F(LanguageMenu, IgnoredLabelsKeepTheirTexts)
{
    shipLanguage("German.lng");
    TForm1& w = openWindow();
    w.Label13->setText("412.50");
    w.ZoomLabel->setText("115%");
    choose(w, 1);
    EXPECT_EQ(w.Label13->text(), "412.50");
    EXPECT_EQ(w.ZoomLabel->text(), "115%");
    EXPECT_EQ(w.OpenDialog1->windowTitle(), "Öffnen") << "the dialogs' titles are the program's own texts";
    EXPECT_EQ(w.Label12->text(), "Auflösung");
    choose(w, 0);
    EXPECT_EQ(w.Label13->text(), "412.50");
    EXPECT_EQ(w.ZoomLabel->text(), "115%");
}

TEST_F(LanguageMenu, HebrewLaysTheWindowOutRightToLeftAndBack)
{
    shipLanguage("Hebrew.lng");
    TForm1& w = openWindow();
    const int designLeft = w.CheckBoxTraffic->x();
    choose(w, 1);
    EXPECT_EQ(w.layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(w.PopupMenu1->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(w.ListView1->layoutDirection(), Qt::RightToLeft);
    // The bar placed by coordinates is mirrored: the first box sits at the right.
    EXPECT_EQ(w.CheckBoxTraffic->x() + w.CheckBoxTraffic->width(), w.Panel6->width() - designLeft);
    EXPECT_EQ(w.OpenFile1->text(), "פתיחת קובץ");
    EXPECT_EQ(w.Memo3->document()->defaultTextOption().textDirection(), Qt::RightToLeft);

    choose(w, 0);
    EXPECT_EQ(w.layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(w.PopupMenu1->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(w.CheckBoxTraffic->x(), designLeft);
    EXPECT_EQ(w.Memo3->document()->defaultTextOption().textDirection(), Qt::LeftToRight);
}

TEST_F(LanguageMenu, UnwritableSettingsAreReportedAndTheLanguageStays)
{
    shipLanguage("German.lng");
    TForm1& w = openWindow();
    QDir().mkpath(iniPath()); // a folder where the settings file should be
    choose(w, 1);
    EXPECT_EQ(w.OpenFile1->text(), "Datei öffnen");
    ASSERT_FALSE(messages.empty());
    // Said in the language just chosen, with the reason.
    EXPECT_EQ(messages[0].text, QDir::toNativeSeparators(iniPath())
            + " kann nicht geschrieben werden: it is not a regular file of at most 1 MiB");
}

} // namespace

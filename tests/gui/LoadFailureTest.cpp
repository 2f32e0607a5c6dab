#include "WindowTest.h"

#include "HeightChart.h"
#include "PanelStatusBar.h"

#include <QPlainTextEdit>
#include <QTableView>

TEST_F(WindowTest, ConversionErrorKeepsEarlierRowsAndShowsTheMessage)
{
    TForm1& w = openWindow();
    openAndWait(w, fixture("window-two-tuples.kml"));
    openAndWait(w, fixture("window-bad-longitude.kml"));

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, vt::MessageKind::Error);
    EXPECT_EQ(messages[0].text, "'abc' is not a valid floating point value");
    EXPECT_EQ(w.ListView1->model()->rowCount(), 2);
    EXPECT_EQ(w.BasicChart->Series1->dataCount(), 2);
    // The command ended there: no summary, and the status bar still names the previous file.
    EXPECT_TRUE(w.Memo2->toPlainText().isEmpty());
    EXPECT_EQ(w.StatusBar1->panelText(2), fixture("window-two-tuples.kml"));
}

TEST_F(WindowTest, UnreadableFileIsReportedAndShowsNothing)
{
    TForm1& w = openWindow();
    const QString missing = fixture("window-no-such-file.kml");
    openAndWait(w, missing);

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, vt::MessageKind::Error);
    EXPECT_EQ(messages[0].text, "Cannot read window-no-such-file.kml: No such file or directory");
    EXPECT_EQ(w.ListView1->model()->rowCount(), 0);
    EXPECT_EQ(w.StatusBar1->panelText(0), "No Height Information");
}

TEST_F(WindowTest, BrokenXmlWarnsAndShowsWhatWasRead)
{
    TForm1& w = openWindow();
    openAndWait(w, fixture("window-truncated.kml"));

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, vt::MessageKind::Warning);
    EXPECT_EQ(messages[0].text, "window-truncated.kml is damaged at line 11, column 25: the 2 points before it are shown.");
    EXPECT_EQ(w.ListView1->model()->rowCount(), 2);
    EXPECT_TRUE(w.Memo2->toPlainText().contains("Accum: 6.00 m"));
    EXPECT_EQ(w.StatusBar1->panelText(2), fixture("window-truncated.kml"));
}

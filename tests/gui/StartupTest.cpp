#include "WindowTest.h"

#include "DesignMetrics.h"
#include "HeightChart.h"
#include "NumberEdit.h"
#include "PanelStatusBar.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QTableView>
#include <QWebEngineView>

using vt::design::px;

namespace {

void expectEmptyStart(const TForm1& w)
{
    EXPECT_EQ(w.ListView1->model()->rowCount(), 0);
    EXPECT_EQ(w.BasicChart->Series1->dataCount(), 0);
    EXPECT_TRUE(w.Memo2->toPlainText().isEmpty());
    EXPECT_EQ(w.ZoomLabel->text(), "100%");
    EXPECT_TRUE(w.Label13->text().isEmpty());
    EXPECT_FALSE(w.Panel7->isVisible());
    EXPECT_EQ(w.FTrack.capture.FSection, 0);
    EXPECT_EQ(w.PageControl2->currentWidget(), w.TabSheet4);
    EXPECT_EQ(w.PageControl1->currentWidget(), w.TabSheet2);
    EXPECT_TRUE(w.isMaximized());
}

} // namespace

TEST_F(WindowTest, StartsOfflineWithTheWarningInTheStatusBar)
{
    online = false;
    TForm1& w = openWindow();
    expectEmptyStart(w);
    EXPECT_FALSE(w.FOnline);
    EXPECT_EQ(w.StatusBar1->panelText(2), "N O    I N T E R N E T");
    EXPECT_TRUE(messages.empty());
}

TEST_F(WindowTest, StartsOnlineWithAnEmptyStatusBar)
{
    TForm1& w = openWindow();
    expectEmptyStart(w);
    EXPECT_TRUE(w.FOnline);
    for (int panel = 0; panel < 3; ++panel)
        EXPECT_TRUE(w.StatusBar1->panelText(panel).isEmpty()) << panel;
}

TEST_F(WindowTest, CaptionNamesTheProgramAndItsAddress)
{
    EXPECT_EQ(openWindow().windowTitle(), "Velotrace   https://velotrace.example.org/");
}

TEST_F(WindowTest, ToolbarButtonsCarryTheirHintsAndPictures)
{
    const struct {
        const char* name;
        const char* hint;
    } buttons[] = {
        {"ToolbarButton971", "Open Files"}, {"ToolbarButton975", "Save As CSV"},
        {"ToolbarButton974", "ReLoad KML to Map"}, {"ToolbarButton976", "Decrease ZOOM "},
        {"ToolbarButton973", "Increase ZOOM"}, {"ToolbarButton977", "Normal ZOOM"},
        {"ToolbarButton972", "About"},
    };
    TForm1& w = openWindow();
    int left = -1;
    for (const auto& b : buttons) {
        const auto* button = w.findChild<QToolButton*>(b.name);
        ASSERT_NE(button, nullptr) << b.name;
        EXPECT_EQ(button->toolTip(), b.hint) << b.name;
        EXPECT_FALSE(button->icon().pixmap(16, 16).isNull()) << b.name;
        EXPECT_GT(button->x(), left) << b.name << " keeps its place from left to right";
        left = button->x();
    }
}

TEST_F(WindowTest, MenusHoldTheirItemsInOrder)
{
    TForm1& w = openWindow();
    QStringList bar;
    for (const QAction* a : w.MainMenu1->actions())
        bar << a->objectName() + '=' + a->text();
    EXPECT_EQ(bar, QStringList({"Files1=Files", "Language1=Language", "Map1=Map", "About1=About"}));

    const auto items = [](const QMenu* menu) {
        QStringList out;
        for (const QAction* a : menu->actions())
            out << a->objectName() + '=' + (a->isSeparator() ? QStringLiteral("-") : a->text());
        return out;
    };
    EXPECT_EQ(items(w.Files1), QStringList({"OpenFile1=Open File", "Reload1=ReLoad", "N3=-", "Savefile1=Save file>CSV",
                                   "N5=-", "RemoveMissingFiles1=Remove Missing Files", "N4=-", "Exit1=Exit"}));
    EXPECT_EQ(items(w.PopupMenu1), QStringList({"ChangeCrosse1=Change Cross", "N1=-", "GoToMin1=GoTo Min",
                                                "GoToMax1=Go To Max", "N2=-", "ClearInfoBox1=Clear Info Box", "N6=-",
                                                "ChartHeight1=Height", "ChartSpeed1=Speed", "ChartHeartRate1=Heart rate",
                                                "ChartCadence1=Cadence", "ChartPower1=Power", "ChartTemperature1=Temperature"}));
    EXPECT_EQ(items(w.PopupMenu2), QStringList({"ClearInfoBox2=Clear Info Box"}));
}

TEST_F(WindowTest, ComponentsCarryTheirNamesAndCaptions)
{
    const struct {
        const char* name;
        const char* caption;
    } captions[] = {
        {"Label11", "Hight"}, {"CheckBox2", "Cross on Chart"}, {"CheckBoxTraffic", "Traffic"},
        {"CheckBoxBicycling", "Bicycling"}, {"CheckBox3", "Transit"}, {"CheckBoxStreeView", "Street View"},
        {"Label12", "Resolution"}, {"Label14", "Chart Zoom -"}, {"CheckBox4", "stroll"}, {"Label16", "Sections"},
    };
    TForm1& w = openWindow();
    for (const auto& c : captions) {
        const QWidget* widget = w.findChild<QWidget*>(c.name);
        ASSERT_NE(widget, nullptr) << c.name;
        const QString text = widget->property("text").toString();
        EXPECT_EQ(text, c.caption) << c.name;
    }
    for (const char* name : {"Dock971", "Toolbar971", "Panel1", "Panel2", "Panel3", "Panel4", "Panel5", "Panel6",
                             "Panel7", "Memo2", "BasicChart", "ListView1", "PageControl2", "TabSheet4", "TabSheet5",
                             "JvValidateEdit2", "ZoomLabel", "StatusBar1", "ListBox1", "WebBrowser1", "GroupBox1",
                             "PageControl1", "TabSheet1", "TabSheet2", "Memo3", "RichEditURL1", "Label13"})
        EXPECT_NE(w.findChild<QWidget*>(name), nullptr) << name;
    EXPECT_EQ(w.PageControl2->tabText(0), "Map");
    EXPECT_EQ(w.PageControl2->tabText(1), "Calori Calc");
    EXPECT_EQ(w.PageControl1->tabText(0), "Help");
    EXPECT_EQ(w.PageControl1->tabText(1), "General");
    EXPECT_EQ(w.JvValidateEdit2->text(), "1.5");
}

TEST_F(WindowTest, LayoutKeepsTheDesignProportions)
{
    TForm1& w = openWindow();
    EXPECT_EQ(w.Panel2->height(), px(200));
    EXPECT_EQ(w.Panel3->width(), px(194));
    EXPECT_EQ(w.Panel4->width(), px(427));
    EXPECT_EQ(w.Panel7->width(), px(87));
    EXPECT_EQ(w.StatusBar1->height(), px(24));
    EXPECT_EQ(w.StatusBar1->panelRect(0).width(), px(200));
    EXPECT_EQ(w.StatusBar1->panelRect(1).width(), px(200));
    EXPECT_EQ(w.StatusBar1->panelRect(2).right(), w.StatusBar1->width() - 1);

    const QHeaderView* header = w.ListView1->horizontalHeader();
    const int widths[] = {78, 105, 105, 105};
    const char* titles[] = {"#", "Hight", "Diffr", "Length"};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(header->sectionSize(c), px(widths[c])) << c;
        EXPECT_EQ(w.ListView1->model()->headerData(c, Qt::Horizontal).toString(), titles[c]);
    }
    // Chart band on top, table at the left below it, map page beside the table.
    EXPECT_LT(w.BasicChart->mapTo(&w, QPoint()).y(), w.ListView1->mapTo(&w, QPoint()).y());
    EXPECT_LT(w.ListView1->mapTo(&w, QPoint()).x(), w.WebBrowser1->mapTo(&w, QPoint()).x());
}

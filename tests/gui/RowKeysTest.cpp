// The keys that walk the ride on the chart and the map.
#include "WindowTest.h"

#include "HeightChart.h"
#include "RowKeys.h"

#include <QTableView>
#include <QTest>
#include <QWebEngineView>

#include <fstream>

namespace {

TEST(RowKeys, StepsOneRowATenthOrToTheEnds)
{
    struct Case {
        int key;
        std::optional<int> current;
        int rows;
        std::optional<int> to;
    };
    const Case cases[] = {
        {Qt::Key_Right, 3, 25, 4}, {Qt::Key_Left, 3, 25, 2}, {Qt::Key_Left, 0, 25, 0}, {Qt::Key_Right, 24, 25, 24},
        {Qt::Key_PageDown, 3, 25, 5}, {Qt::Key_PageUp, 3, 25, 1}, {Qt::Key_PageUp, 1, 25, 0}, {Qt::Key_PageDown, 23, 25, 24},
        {Qt::Key_PageDown, 0, 1000, 100}, {Qt::Key_PageDown, 0, 9, 1}, {Qt::Key_Home, 7, 25, 0}, {Qt::Key_End, 7, 25, 24},
        {Qt::Key_Right, std::nullopt, 25, 0}, {Qt::Key_Left, std::nullopt, 25, 0}, {Qt::Key_End, std::nullopt, 25, 24},
        {Qt::Key_Right, std::nullopt, 0, std::nullopt}, {Qt::Key_Up, 3, 25, std::nullopt}, {Qt::Key_A, 3, 25, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RowKeys::rowFor(c.key, c.current, c.rows), c.to)
            << QKeySequence(c.key).toString().toStdString() << " from " << c.current.value_or(-1) << " of " << c.rows;
}

class RowKeysTest : public WindowTest {
protected:
    // A ride of 25 rows: Page Down goes 2 rows on.
    QString writeRide()
    {
        const QString path = m_dir.filePath(QStringLiteral("rows.kml"));
        std::ofstream kml(path.toStdString());
        kml << "<kml><Placemark><LineString><coordinates>";
        for (int i = 0; i < 25; ++i)
            kml << "8.54" << i << ",47.37" << i << ',' << 400 + i << ' ';
        kml << "</coordinates></LineString></Placemark></kml>";
        return path;
    }

    int selectedRow() const
    {
        const QModelIndexList rows = window->ListView1->selectionModel()->selectedRows();
        return rows.size() == 1 ? rows.first().row() : -1;
    }

    QTemporaryDir m_dir;
};

TEST_F(RowKeysTest, TheChartAndTheMapWalkTheRideAndTheTableKeepsItsOwnKeys)
{
    online = false;
    TForm1& w = openWindow();
    openAndWait(w, writeRide());
    ASSERT_EQ(w.ListView1->model()->rowCount(), 25);

    struct Step {
        QWidget* on;
        Qt::Key key;
        int row;
    };
    QWidget* map = w.WebBrowser1->focusProxy();
    ASSERT_NE(map, nullptr);
    QWidget* focused = w.focusWidget();
    const Step steps[] = {{w.BasicChart, Qt::Key_Right, 0}, {w.BasicChart, Qt::Key_Right, 1}, {w.BasicChart, Qt::Key_PageDown, 3},
        {w.BasicChart, Qt::Key_End, 24}, {w.BasicChart, Qt::Key_Right, 24}, {w.BasicChart, Qt::Key_PageUp, 22},
        {map, Qt::Key_Left, 21}, {map, Qt::Key_Home, 0}, {map, Qt::Key_PageDown, 2}, {map, Qt::Key_End, 24}};
    for (const Step& step : steps) {
        QTest::keyClick(step.on, step.key);
        EXPECT_EQ(selectedRow(), step.row) << QKeySequence(step.key).toString().toStdString();
        EXPECT_EQ(w.BasicChart->crossX(), w.BasicChart->rowPixel(step.row).x());
    }
    EXPECT_EQ(w.focusWidget(), focused) << "a key moved the focus";

    // In the table Left stays on the row and Home is the table's own.
    w.ListView1->setFocus();
    QTest::keyClick(w.ListView1, Qt::Key_Left);
    EXPECT_EQ(selectedRow(), 24);
    QTest::keyClick(w.ListView1, Qt::Key_Up);
    EXPECT_EQ(selectedRow(), 23);
}

} // namespace

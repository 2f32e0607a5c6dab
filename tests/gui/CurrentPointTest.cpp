// The one current point between the ways of walking and the views.
#include "WindowTest.h"

#include "CurrentPoint.h"
#include "HeightChart.h"

#include <QLabel>
#include <QTableView>

namespace {

using Origin = vt::CurrentPoint::Origin;

TEST_F(WindowTest, TheCurrentPointIsTheSelectedRowUntilTheNextLoad)
{
    online = false;
    TForm1& w = openWindow();
    openAndWait(w, fixture("nav-three-rows.kml"));
    // A view that follows the point needs nothing but its registration.
    std::vector<vt::CurrentPoint::Shown> shown;
    w.FCurrentPoint->follow([&shown](const vt::CurrentPoint::Shown& point) { shown.push_back(point); });

    w.ListView1->setCurrentIndex(w.ListView1->model()->index(2, 0));
    EXPECT_EQ(w.FCurrentPoint->row(), 2);
    EXPECT_EQ(w.FCurrentPoint->origin(), Origin::Selection);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].row, 2);
    EXPECT_EQ(shown[0].point, w.FTrack.analysis.rows[2].point);

    w.FCurrentPoint->show(0, Origin::Stroll);
    EXPECT_EQ(w.BasicChart->crossX(), w.BasicChart->rowPixel(0).x());
    EXPECT_EQ(w.Label13->text(), "38.00") << "the stroll leaves the label alone";

    openAndWait(w, fixture("nav-equal-lows.kml"));
    EXPECT_EQ(w.FCurrentPoint->row(), std::nullopt);
}

} // namespace

// The one current point between the ways of walking and the views.
#include "WindowTest.h"

#include "CurrentPoint.h"
#include "HeightChart.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTableView>

namespace {

using Origin = vt::CurrentPoint::Origin;

TEST_F(WindowTest, TheCurrentPointIsTheSelectedRowUntilTheNextLoad)
{
    online = false;
    TForm1& w = openWindow();
    openAndWait(w, fixture("nav-three-rows.kml"));
    QSignalSpy shown(w.FCurrentPoint, &vt::CurrentPoint::shown);

    w.ListView1->setCurrentIndex(w.ListView1->model()->index(2, 0));
    EXPECT_EQ(w.FCurrentPoint->row(), 2);
    EXPECT_EQ(w.FCurrentPoint->origin(), Origin::Selection);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0][0].toInt(), 2);

    // A view that follows the point needs nothing but its signal.
    w.FCurrentPoint->show(0, Origin::Stroll);
    EXPECT_EQ(w.BasicChart->crossX(), w.BasicChart->rowPixel(0).x());
    EXPECT_EQ(w.Label13->text(), "38.00") << "the stroll leaves the label alone";

    openAndWait(w, fixture("nav-equal-lows.kml"));
    EXPECT_EQ(w.FCurrentPoint->row(), std::nullopt);
}

} // namespace

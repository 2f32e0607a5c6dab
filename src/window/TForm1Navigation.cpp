// Walking the route: the current point and its views, chart zoom, table navigation, stroll.
#include "TForm1.h"

#include "ChartSeriesMenu.h"
#include "CurrentPoint.h"
#include "HeightChart.h"
#include "HightColumn.h"
#include "MapBridge.h"
#include "PanelStatusBar.h"
#include "PointOnMap.h"
#include "PointTableModel.h"
#include "Stroll.h"
#include "TableNavigation.h"

#include <QCheckBox>
#include <QLabel>
#include <QTableView>

// FCurrentPoint comes first because FNavigation and FStroll are built on it. The widgets,
// PointTable, FMapBridge and FChartSeries must exist before this runs, as their pointers are
// handed over or connected here.
void TForm1::createNavigation()
{
    FCurrentPoint = new vt::CurrentPoint(FTrack, this);
    FNavigation = new TableNavigation(ListView1, FTrack, FCurrentPoint, this);
    FPointOnMap = new PointOnMap(FTrack, PointTable, FMapBridge, this);
    // The lambda asks the bridge anew at each call, so a map window that comes or goes later is
    // noticed.
    FStroll = new Stroll(Timer1, PointTable, FCurrentPoint, [this] { return FMapBridge->hasMapWindow(); }, this);
    // A row number means nothing once the table has been refilled, so the current point is dropped
    // with the old rows.
    connect(PointTable, &QAbstractItemModel::modelReset, FCurrentPoint, &vt::CurrentPoint::clear);

    // The views follow the current point in this order: crosshair, label, map.
    using Shown = vt::CurrentPoint::Shown;
    // With no current row the crosshair is left where it stands.
    FCurrentPoint->follow([this](const Shown& shown) {
        if (shown.row)
            BasicChart->MoveCrossToRow(*shown.row);
    });
    // Only a point chosen by selection writes its height here. Label13 has a second writer, the
    // chart's heightLabelText connected below, and the later of the two stays visible.
    FCurrentPoint->follow([this](const Shown& shown) {
        if (shown.row && shown.origin == vt::CurrentPoint::Origin::Selection)
            Label13->setText(hightText(*PointTable, *shown.row));
    });
    FCurrentPoint->follow([this](const Shown& shown) {
        if (shown.row)
            FPointOnMap->show(*shown.row);
    });
    // Another series repaints the chart: the crosshair goes back on the point.
    connect(FChartSeries, &vt::ChartSeriesMenu::seriesShown, BasicChart, [this] {
        if (const auto row = FCurrentPoint->row())
            BasicChart->MoveCrossToRow(*row);
    });

    // A row asked for on the chart goes through the table navigation, not straight to
    // FCurrentPoint.
    connect(BasicChart, &HeightChart::rowRequested, FNavigation, &TableNavigation::selectFromChart);
    connect(BasicChart, &HeightChart::heightLabelText, Label13, &QLabel::setText);
    connect(BasicChart, &HeightChart::zoomTextChanged, ZoomLabel, &QLabel::setText);
    connect(FNavigation, &TableNavigation::statusPanelText, StatusBar1, &vt::PanelStatusBar::setPanelText);
}

void TForm1::ToolbarButton973Click() { BasicChart->increaseZoom(); }
void TForm1::ToolbarButton976Click() { BasicChart->decreaseZoom(); }
void TForm1::ToolbarButton977Click() { BasicChart->ResetChartZoom(); }
void TForm1::CheckBox2Click() { BasicChart->setCrossTracking(CheckBox2->isChecked()); }
// QCheckBox::toggle() emits toggled() but not clicked(), so a slot bound to clicked() would not
// run from here.
void TForm1::ChangeCrosse1Click() { CheckBox2->toggle(); }

void TForm1::ListView1Change() { FNavigation->selectionChanged(); }
void TForm1::ListView1Click(const QModelIndex&) { FNavigation->clicked(); }
void TForm1::GoToMin1Click() { FNavigation->goToMin(); }
void TForm1::GoToMax1Click() { FNavigation->goToMax(); }
void TForm1::ClearInfoBox1Click() { FPointOnMap->clearInfoBox(); }
void TForm1::ClearInfoBox2Click() { ClearInfoBox1Click(); }
void TForm1::CheckBox4Click() { FStroll->CheckBox4Click(CheckBox4->isChecked()); }
void TForm1::Timer1Timer() { FStroll->Timer1Timer(); }

#pragma once
#include <QObject>

class HeightChart;
class QAction;
class QActionGroup;
class QMenu;

namespace vt {

struct RowSeries;

// The chart's choice of what it shows over the rows: the height profile (the
// default), speed, heart rate, cadence, power or temperature, as items of the
// chart's pop-up menu; only the series the section has can be chosen.
class ChartSeriesMenu : public QObject {
    Q_OBJECT
public:
    ChartSeriesMenu(QMenu* menu, HeightChart* chart, QObject* parent);

    // A new section (series outlives it or the next call): the profile again.
    void showRide(const RowSeries* series);

    QAction* ChartHeight1;
    QAction* ChartSpeed1;
    QAction* ChartHeartRate1;
    QAction* ChartCadence1;
    QAction* ChartPower1;
    QAction* ChartTemperature1;

signals:
    // The chart shows another series: the current point is to be marked again.
    void seriesShown();

private:
    void choose(QAction* item);

    HeightChart* m_chart;
    QActionGroup* m_group;
    const RowSeries* m_series = nullptr;
};

} // namespace vt

#include "ChartSeriesMenu.h"

#include "HeightChart.h"
#include "RowSeries.h"

#include <QActionGroup>
#include <QLocale>
#include <QMenu>

namespace vt {
namespace {

QAction* item(QActionGroup* group, QMenu* menu, const char* name, const QString& text)
{
    QAction* action = menu->addAction(text);
    action->setObjectName(QLatin1String(name));
    action->setCheckable(true);
    group->addAction(action);
    return action;
}

} // namespace

ChartSeriesMenu::ChartSeriesMenu(QMenu* menu, HeightChart* chart, QObject* parent)
    : QObject(parent)
    , m_chart(chart)
    , m_group(new QActionGroup(this))
{
    menu->addSeparator()->setObjectName(QStringLiteral("N6"));
    ChartHeight1 = item(m_group, menu, "ChartHeight1", QStringLiteral("Height"));
    ChartSpeed1 = item(m_group, menu, "ChartSpeed1", QStringLiteral("Speed"));
    ChartHeartRate1 = item(m_group, menu, "ChartHeartRate1", QStringLiteral("Heart rate"));
    ChartCadence1 = item(m_group, menu, "ChartCadence1", QStringLiteral("Cadence"));
    ChartPower1 = item(m_group, menu, "ChartPower1", QStringLiteral("Power"));
    ChartTemperature1 = item(m_group, menu, "ChartTemperature1", QStringLiteral("Temperature"));
    ChartHeight1->setChecked(true);
    connect(m_group, &QActionGroup::triggered, this, &ChartSeriesMenu::choose);
    showRide(nullptr);
}

void ChartSeriesMenu::showRide(const RowSeries* series)
{
    m_series = series;
    ChartHeight1->setChecked(true);
    ChartSpeed1->setEnabled(series && !series->speedMps.empty());
    ChartHeartRate1->setEnabled(series && !series->heartRate.empty());
    ChartCadence1->setEnabled(series && !series->cadence.empty());
    ChartPower1->setEnabled(series && !series->power.empty());
    ChartTemperature1->setEnabled(series && !series->temperature.empty());
}

void ChartSeriesMenu::choose(QAction* chosen)
{
    if (chosen == ChartHeight1 || !m_series) {
        m_chart->showProfile();
        emit seriesShown();
        return;
    }
    const auto caption = [](int decimals, QString unit) {
        return [decimals, unit](double value) { return QLocale().toString(value, 'f', decimals) + unit; };
    };
    if (chosen == ChartSpeed1) {
        std::vector<double> kmh = m_series->speedMps;
        for (double& v : kmh)
            v *= 3.6;
        m_chart->showLine(kmh, caption(1, QStringLiteral(" km/h")));
    } else if (chosen == ChartHeartRate1) {
        m_chart->showLine(m_series->heartRate, caption(0, QStringLiteral(" bpm")));
    } else if (chosen == ChartCadence1) {
        m_chart->showLine(m_series->cadence, caption(0, QStringLiteral(" rpm")));
    } else if (chosen == ChartPower1) {
        m_chart->showLine(m_series->power, caption(0, QStringLiteral(" W")));
    } else if (chosen == ChartTemperature1) {
        m_chart->showLine(m_series->temperature, caption(1, QStringLiteral(" °C")));
    }
    emit seriesShown();
}

} // namespace vt

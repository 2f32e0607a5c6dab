#include "FiguresJson.h"

#include "IsoTime.h"

#include <QJsonArray>

namespace vt {
namespace {

QString text(const std::string& utf8) { return QString::fromStdString(utf8); }

QJsonValue orNull(const std::optional<double>& value) { return value ? QJsonValue(*value) : QJsonValue(); }

template <class Group, class Make>
QJsonValue group(const std::optional<Group>& figures, Make make)
{
    return figures ? QJsonValue(make(*figures)) : QJsonValue();
}

QJsonObject summaryJson(const SummaryFigures& s)
{
    QJsonObject o{
        {"place", text(s.place)},
        {"points", qint64(s.points)},
        {"rows", qint64(s.rows)},
        {"min_height_m", s.minHeightM},
        {"max_height_m", s.maxHeightM},
        {"length_m", s.lengthM},
        {"climb_m", s.climbM},
        {"resolution_m", s.resolutionM},
    };
    if (s.leftOut) {
        o.insert("left_out_steps", qint64(s.leftOut->steps));
        o.insert("left_out_m", s.leftOut->metres);
    }
    return o;
}

QJsonObject sensorJson(const SensorFigures& f) { return {{"average", orNull(f.average)}, {"max", f.max}}; }

} // namespace

QJsonObject figuresJson(const FiguresReport& report)
{
    QJsonArray sections;
    for (const SectionListing& s : report.sections)
        sections.append(QJsonObject{{"number", s.number}, {"name", text(s.name)},
            {"points", s.points ? QJsonValue(qint64(*s.points)) : QJsonValue()}});
    const RideFigures& f = report.figures;
    QJsonObject o{
        {"file", text(report.file)},
        {"format", text(report.format)},
        {"sections", sections},
        {"section", report.section},
        {"summary", summaryJson(report.summary)},
        {"elevation", group(f.elevation, [](const ElevationFigures& e) {
             return QJsonObject{{"ascent_m", e.ascentM}, {"descent_m", e.descentM}};
         })},
        {"time", group(f.time, [](const TimeFigures& t) {
             return QJsonObject{
                 {"start", QString::fromStdString(formatIsoTimeMs(t.startMs))},
                 {"end", QString::fromStdString(formatIsoTimeMs(t.endMs))},
                 {"duration_s", t.durationS},
                 {"moving_s", t.movingS},
                 {"moving_m", t.movingM},
                 {"average_speed_mps", orNull(t.averageSpeedMps)},
                 {"top_speed_mps", orNull(t.topSpeedMps)},
             };
         })},
        {"heart_rate", group(f.heartRate, sensorJson)},
        {"cadence", group(f.cadence, sensorJson)},
        {"power", group(f.power, sensorJson)},
        {"temperature", group(f.temperature, [](const TemperatureFigures& t) {
             return QJsonObject{{"min", t.min}, {"average", t.average}, {"max", t.max}};
         })},
    };
    if (report.range)
        o.insert("range", QJsonObject{{"first", qint64(report.range->first)}, {"last", qint64(report.range->last)}});
    return o;
}

} // namespace vt

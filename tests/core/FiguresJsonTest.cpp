#include "FiguresJson.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

vt::FiguresReport report()
{
    vt::FiguresReport r;
    r.file = "ride.gpx";
    r.format = "GPX";
    r.sections = {{1, "Morgenrunde ü", 3600}, {2, "", 12}};
    r.section = 1;
    r.summary = {"Morgenrunde ü", 3600, 3598, 412.5, 980.25, 48'210.5, 1'310.75, 1.5, std::nullopt};
    return r;
}

QJsonObject parsed(const char* json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    return document.object();
}

TEST(FiguresJson, EveryGroupOfATimedRideWithSensors)
{
    vt::FiguresReport r = report();
    r.figures.elevation = vt::ElevationFigures{1800.5, 1712.25};
    r.figures.time = vt::TimeFigures{1'777'622'400'000, 1'777'642'399'007, 19'999.007, 19'802, 110'000, 5.5, 9.75};
    r.figures.heartRate = vt::SensorFigures{142.5, 181};
    r.figures.cadence = vt::SensorFigures{85.25, 120};
    r.figures.power = vt::SensorFigures{180, 650};
    r.figures.temperature = vt::TemperatureFigures{-3.5, 12, 24};
    EXPECT_EQ(vt::figuresJson(r), parsed(R"({
        "file": "ride.gpx", "format": "GPX",
        "sections": [{"number": 1, "name": "Morgenrunde ü", "points": 3600}, {"number": 2, "name": "", "points": 12}],
        "section": 1,
        "summary": {"place": "Morgenrunde ü", "points": 3600, "rows": 3598, "min_height_m": 412.5,
                    "max_height_m": 980.25, "length_m": 48210.5, "climb_m": 1310.75, "resolution_m": 1.5},
        "elevation": {"ascent_m": 1800.5, "descent_m": 1712.25},
        "time": {"start": "2026-05-01T08:00:00.000Z", "end": "2026-05-01T13:33:19.007Z", "duration_s": 19999.007,
                 "moving_s": 19802, "moving_m": 110000, "average_speed_mps": 5.5, "top_speed_mps": 9.75},
        "heart_rate": {"average": 142.5, "max": 181},
        "cadence": {"average": 85.25, "max": 120},
        "power": {"average": 180, "max": 650},
        "temperature": {"min": -3.5, "average": 12, "max": 24}
    })"));
}

TEST(FiguresJson, WhatTheSectionLacksIsNull)
{
    vt::FiguresReport r = report();
    r.figures.cadence = vt::SensorFigures{std::nullopt, 0};
    const QJsonObject o = vt::figuresJson(r);
    for (const char* group : {"elevation", "time", "heart_rate", "power", "temperature"}) {
        ASSERT_TRUE(o.contains(group)) << group;
        EXPECT_TRUE(o.value(group).isNull()) << group;
    }
    EXPECT_EQ(o.value("cadence").toObject(), parsed(R"({"average": null, "max": 0})"));
    EXPECT_FALSE(o.contains("range"));
    EXPECT_FALSE(o.value("summary").toObject().contains("left_out_steps"));

    r.figures.time = vt::TimeFigures{0, 4000, 4, 0, 0, std::nullopt, std::nullopt};
    const QJsonObject time = vt::figuresJson(r).value("time").toObject();
    EXPECT_TRUE(time.value("average_speed_mps").isNull());
    EXPECT_TRUE(time.value("top_speed_mps").isNull());
}

TEST(FiguresJson, ARangeAndTheLeftOutSteps)
{
    vt::FiguresReport r = report();
    r.range = vt::PointRange{10, 250};
    r.summary.leftOut = vt::LeftOutSteps{2, 2700.5};
    const QJsonObject o = vt::figuresJson(r);
    EXPECT_EQ(o.value("range").toObject(), parsed(R"({"first": 10, "last": 250})"));
    EXPECT_EQ(o.value("summary").toObject().value("left_out_steps"), 2);
    EXPECT_EQ(o.value("summary").toObject().value("left_out_m"), 2700.5);
}

} // namespace

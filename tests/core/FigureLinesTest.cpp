#include "FigureLines.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

// The ride of the examples: 5:33:19 long, 5:30:02 moving, started
// 2026-05-01T08:00:00Z.
vt::RideFigures exampleRide()
{
    vt::RideFigures f;
    f.time = vt::TimeFigures{1'777'622'400'000, 1'777'642'399'000, 19'999, 19'802.4, 110'000, 20.0 / 3.6, 35.1 / 3.6};
    f.heartRate = vt::SensorFigures{142.4, 181};
    f.cadence = vt::SensorFigures{85.2, 120};
    f.power = vt::SensorFigures{180, 650};
    f.temperature = vt::TemperatureFigures{12.3, 17, 23.7};
    f.elevation = vt::ElevationFigures{1800.2, 1712.6};
    return f;
}

TEST(FigureLines, EveryFigureOfARide)
{
    EXPECT_EQ(vt::figureLines(exampleRide(), {}, {}, 7200), (Lines{
        "Start: 2026-05-01 10:00:00",
        "Time: 5:33:19 (moving 5:30:02)",
        "Speed: average 20.0 km/h, top 35.1 km/h",
        "Heart rate: average 142, max 181 bpm",
        "Cadence: average 85 rpm",
        "Power: average 180 W, max 650 W",
        "Temperature: 12–24 °C",
        "Ascent: 1,800 m, descent: 1,713 m",
    }));
}

TEST(FigureLines, OnlyTheFiguresTheSectionHas)
{
    const vt::RideFigures none;
    EXPECT_EQ(vt::figureLines(none, {}, {}, 0), Lines{});

    vt::RideFigures f;
    f.time = vt::TimeFigures{0, 100'000'000, 100'000, 0, 0, std::nullopt, 0.1};
    f.cadence = vt::SensorFigures{std::nullopt, 0};
    f.temperature = vt::TemperatureFigures{-5.4, -1, 3.5};
    f.elevation = vt::ElevationFigures{0, 0};
    // No moving time: no speed line; cadence at 0 only: no cadence line.
    EXPECT_EQ(vt::figureLines(f, {}, {}, -3600), (Lines{
        "Start: 1969-12-31 23:00:00",
        "Time: 27:46:40 (moving 0:00:00)",
        "Temperature: −5–4 °C",
        "Ascent: 0 m, descent: 0 m",
    }));

    f.time->averageSpeedMps = 1;
    f.time->topSpeedMps.reset();
    EXPECT_EQ(vt::figureLines(f, {}, {}, 0).at(2), "Speed: average 3.6 km/h");
}

TEST(FigureLines, TranslatedTextsAndTheLocalesNumbers)
{
    vt::FigureTexts german;
    german.SpeedLine = "Geschwindigkeit: Spitze %2 km/h, Schnitt %1 km/h";
    german.AscentLine = "Aufstieg: %1 m, Abstieg: %2 m";
    const Lines lines = vt::figureLines(exampleRide(), german, {',', "."}, 0);
    EXPECT_EQ(lines.at(2), "Geschwindigkeit: Spitze 35,1 km/h, Schnitt 20,0 km/h");
    EXPECT_EQ(lines.at(7), "Aufstieg: 1.800 m, Abstieg: 1.713 m");

    vt::RideFigures far = exampleRide();
    far.elevation = vt::ElevationFigures{1'234'567, 999.5};
    EXPECT_EQ(vt::figureLines(far, {}, {'.', "\u00a0"}, 0).at(7), "Ascent: 1\u00a0234\u00a0567 m, descent: 1\u00a0000 m");
}

} // namespace

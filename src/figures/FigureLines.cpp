/*
 * Turns ride figures into finished text lines by filling numbers into patterns the caller
 * supplies, so the wording and the number marks stay out of this code. A group of figures the ride
 * lacks leaves out its lines, and the order of the rest is fixed.
 */
#include "FigureLines.h"

#include "IsoTime.h"

#include <cmath>
#include <cstdio>

namespace vt {
namespace {

const char Minus[] = "\u2212";

// value rounded to `decimals` (0 or 1), its thousands grouped.
std::string number(double value, int decimals, const NumberMarks& marks)
{
    // Rounding happens once, on the scaled integer, so a carry reaches the whole part: 999.96 with
    // one decimal becomes 10000, which splits into 1000 and 0.
    const long long scale = decimals ? 10 : 1;
    const long long scaled = std::llround(value * double(scale));
    // Subtracting from an unsigned zero gives the magnitude even of the lowest long long, where a
    // plain negation would overflow.
    const unsigned long long magnitude = scaled < 0 ? 0ULL - (unsigned long long)scaled : (unsigned long long)scaled;
    const std::string digits = std::to_string(magnitude / scale);
    // The sign comes from the rounded value, so -0.04 with one decimal shows no minus.
    std::string text = scaled < 0 ? Minus : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A mark goes wherever the digits still to come are a multiple of three: 1234567 gets one
        // before the 2 and one before the 5.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += marks.group;
        text += digits[i];
    }
    if (decimals)
        text += marks.decimal + std::to_string(magnitude % scale);
    return text;
}

// h:mm:ss, to the nearest second.
std::string clock(double seconds)
{
    const long long whole = std::llround(seconds);
    const unsigned long long s = whole < 0 ? 0ULL - (unsigned long long)whole : (unsigned long long)whole;
    char text[32];
    // Hours run on past 24 and are not padded: 90061 seconds give 25:01:01.
    std::snprintf(text, sizeof text, "%llu:%02llu:%02llu", s / 3600, s / 60 % 60, s % 60);
    return (whole < 0 ? Minus : "") + std::string(text);
}

std::string localStart(std::int64_t startMs, std::int64_t offsetS)
{
    // The offset shifts the instant itself, in milliseconds, before it is split into date and
    // clock: 7200 seconds show a start two hours later.
    const CivilTime t = civilTime(startMs + offsetS * 1000);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
        t.second);
    return text;
}

std::string filledIn(std::string pattern, const std::string& first, const std::string& second = {})
{
    // The search resumes behind the inserted text, so a mark repeated in the pattern is filled
    // too, and a text that held the same mark could not make the loop run forever.
    for (const auto& [mark, text] : {std::pair{"%1", &first}, std::pair{"%2", &second}})
        for (std::size_t at = pattern.find(mark); at != std::string::npos; at = pattern.find(mark, at + text->size()))
            pattern.replace(at, 2, *text);
    return pattern;
}

} // namespace

std::vector<std::string> figureLines(const RideFigures& figures, const FigureTexts& texts, const NumberMarks& marks,
                                     std::int64_t startOffsetS)
{
    const auto whole = [&marks](double v) { return number(v, 0, marks); };
    const auto kmh = [&marks](double mps) { return number(mps * 3.6, 1, marks); };
    std::vector<std::string> lines;
    if (const auto& time = figures.time) {
        lines.push_back(filledIn(texts.StartLine, localStart(time->startMs, startOffsetS)));
        lines.push_back(filledIn(texts.TimeLine, clock(time->durationS), clock(time->movingS)));
        // A top speed without an average prints nothing, while an average alone has a pattern of
        // its own.
        if (time->averageSpeedMps && time->topSpeedMps)
            lines.push_back(filledIn(texts.SpeedLine, kmh(*time->averageSpeedMps), kmh(*time->topSpeedMps)));
        else if (time->averageSpeedMps)
            lines.push_back(filledIn(texts.AverageSpeedLine, kmh(*time->averageSpeedMps)));
    }
    if (const auto& hr = figures.heartRate)
        lines.push_back(filledIn(texts.HeartRateLine, whole(*hr->average), whole(hr->max)));
    if (const auto& cadence = figures.cadence; cadence && cadence->average)
        lines.push_back(filledIn(texts.CadenceLine, whole(*cadence->average)));
    if (const auto& power = figures.power)
        lines.push_back(filledIn(texts.PowerLine, whole(*power->average), whole(power->max)));
    if (const auto& temperature = figures.temperature)
        lines.push_back(filledIn(texts.TemperatureLine, whole(temperature->min), whole(temperature->max)));
    if (const auto& elevation = figures.elevation)
        lines.push_back(filledIn(texts.AscentLine, whole(elevation->ascentM), whole(elevation->descentM)));
    return lines;
}

} // namespace vt

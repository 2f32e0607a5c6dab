#include "ReferenceAnalysis.h"

#include "NumberRule.h"
#include "Vincenty.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

void strip(std::string_view& rest)
{
    while (!rest.empty() && isBlank(rest.front()))
        rest.remove_prefix(1);
}

// Everything before the first comma, which goes with it; without a comma,
// nothing is taken.
std::string_view beforeComma(std::string_view& rest)
{
    const std::size_t comma = rest.find(',');
    if (comma == std::string_view::npos)
        return rest.substr(0, 0);
    const std::string_view field = rest.substr(0, comma);
    rest.remove_prefix(comma + 1);
    return field;
}

std::size_t firstBlank(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i)
        if (isBlank(text[i]))
            return i;
    return std::string_view::npos;
}

// Runs of characters other than the comma.
int commaFields(std::string_view token)
{
    int fields = 0;
    for (std::size_t i = 0; i < token.size(); ++i)
        if (token[i] != ',' && (i == 0 || token[i - 1] == ','))
            ++fields;
    return fields;
}

struct Texts {
    std::string_view lon, lat, alt;
};

} // namespace

vt::TrackAnalysis referenceAnalysis(std::string_view text, double resolution)
{
    vt::TrackAnalysis r;
    const auto span = [&](std::string_view part) {
        return vt::TextSpan{std::uint32_t(part.data() - text.data()), std::uint32_t(part.size())};
    };
    std::string_view rest = text;
    while (!rest.empty() && isBlank(rest.back()))
        rest.remove_suffix(1);
    bool last = false, havePrevious = false, pending = false;
    double prevLat = 0, prevLon = 0, prevHeight = 0;
    while (!rest.empty() && !last) {
        strip(rest);
        Texts t;
        const std::string_view token = rest.substr(0, firstBlank(rest));
        const bool threeFields = commaFields(token) == 3;
        t.lon = beforeComma(rest);
        strip(rest);
        if (threeFields) {
            t.lat = beforeComma(rest);
            strip(rest);
        }
        const std::size_t blank = firstBlank(rest);
        last = blank == std::string_view::npos;
        const std::string_view field = rest.substr(0, blank);
        rest = last ? rest.substr(rest.size()) : rest.substr(blank + 1);
        (threeFields ? t.alt : t.lat) = field;
        if (!threeFields)
            t.alt = rest;

        // Longitude first for the first tuple, latitude first after it.
        const std::optional<double> lon = vt::parseNumber(t.lon), lat = vt::parseNumber(t.lat);
        const std::string_view* bad = havePrevious ? (!lat ? &t.lat : !lon ? &t.lon : nullptr)
                                                   : (!lon ? &t.lon : !lat ? &t.lat : nullptr);
        if (bad) {
            r.error = "'" + std::string(*bad) + "' is not a valid floating point value";
            break;
        }
        const double h = vt::parseNumber(t.alt).value_or(0.0);
        if (h > 0 && h < r.FMinHeight)
            r.FMinHeight = h;
        if (h >= r.FMaxHeight)
            r.FMaxHeight = h;
        ++r.tupleCount;
        r.pairs.push_back({span(t.lat), span(t.lon)});
        if (havePrevious) {
            double bearing = 0;
            double d = vt::VincentyDistance(prevLat, prevLon, *lat, *lon, bearing);
            if (std::isnan(d) || d > 1000 || d < 0)
                d = 0;
            if (d > 0)
                r.FTotalDistance += d;
            if (h - prevHeight > resolution) {
                r.FClimb += h - prevHeight;
                pending = true;
            }
        }
        if (h > 0) {
            vt::PointRow shown{h, 0, 0, span(t.lat), span(t.lon), std::uint32_t(r.tupleCount - 1), pending};
            if (shown.showsClimb) {
                shown.diffr = vt::roundTwoDecimals(h) - prevHeight;
                shown.lengthKm = r.FTotalDistance / 1000;
            }
            r.rows.push_back(shown);
            pending = false;
        }
        if (h > 0 || !havePrevious)
            prevHeight = h;
        havePrevious = true;
        prevLat = *lat;
        prevLon = *lon;
    }
    return r;
}

std::string analysisDifference(const vt::TrackAnalysis& fast, const vt::TrackAnalysis& reference,
                               std::string_view text, double distanceTolerance)
{
    std::ostringstream out;
    out.precision(17);
    const auto differ = [&](const char* what, const auto& a, const auto& b) {
        out << what << ": fast " << a << ", reference " << b;
        return out.str();
    };
    if (fast.error != reference.error)
        return differ("error", fast.error.value_or("none"), reference.error.value_or("none"));
    if (fast.tupleCount != reference.tupleCount)
        return differ("tuples", fast.tupleCount, reference.tupleCount);
    if (fast.FMinHeight != reference.FMinHeight)
        return differ("lowest", fast.FMinHeight, reference.FMinHeight);
    if (fast.FMaxHeight != reference.FMaxHeight)
        return differ("highest", fast.FMaxHeight, reference.FMaxHeight);
    if (fast.FClimb != reference.FClimb)
        return differ("climb", fast.FClimb, reference.FClimb);
    // Each segment may be off by the tolerance, so the sum by that many.
    const double allowed = distanceTolerance * double(reference.tupleCount);
    if (!(std::abs(fast.FTotalDistance - reference.FTotalDistance) <= allowed))
        return differ("distance", fast.FTotalDistance, reference.FTotalDistance);
    if (fast.pairs.size() != reference.pairs.size())
        return differ("pairs", fast.pairs.size(), reference.pairs.size());
    for (std::size_t i = 0; i < fast.pairs.size(); ++i)
        if (fast.pairs[i].lat.in(text) != reference.pairs[i].lat.in(text)
            || fast.pairs[i].lng.in(text) != reference.pairs[i].lng.in(text))
            return differ("pair", i, std::string(reference.pairs[i].lat.in(text)));
    if (fast.rows.size() != reference.rows.size())
        return differ("rows", fast.rows.size(), reference.rows.size());
    for (std::size_t i = 0; i < fast.rows.size(); ++i) {
        const vt::PointRow &a = fast.rows[i], &b = reference.rows[i];
        out << "row " << i << ' ';
        if (a.height != b.height || a.showsClimb != b.showsClimb || a.diffr != b.diffr)
            return differ("height, climb", a.height, b.height);
        if (!(std::abs(a.lengthKm - b.lengthKm) * 1000 <= allowed))
            return differ("length", a.lengthKm, b.lengthKm);
        if (a.point != b.point)
            return differ("point", a.point, b.point);
        if (a.lat.in(text) != b.lat.in(text) || a.lng.in(text) != b.lng.in(text))
            return differ("texts", std::string(a.lat.in(text)), std::string(b.lat.in(text)));
        out.str({});
    }
    return {};
}

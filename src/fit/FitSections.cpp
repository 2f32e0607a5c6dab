/*
 * Splits the decoded records into one contiguous run per session and names each run. A lookup
 * built once from the session starts tells which session a record's time falls in. A single pass
 * over the records then moves a section index that only goes forward, closing one section and
 * opening the next at the same record. Names are filled in last, from the sport codes or the
 * course name.
 */
#include "FitSections.h"

#include "FitSports.h"

#include <algorithm>

namespace vt {

namespace {

// "generic" says nothing a section name should show.
std::string wordsFor(std::uint8_t value, std::string_view name, std::string_view unknownLabel)
{
    // 0xFF is FIT's invalid value for a one-byte enum, so it counts as unset, like 0.
    if (value == 0 || value == 0xFF)
        return {};
    // A value without a name keeps its number: 200 becomes "sport 200".
    return name.empty() ? std::string(unknownLabel) + " " + std::to_string(value) : std::string(name);
}

std::string sessionName(const FitSession& s, const std::string& courseName)
{
    const std::string sport = wordsFor(s.sport, fitSportName(s.sport), "sport");
    const std::string sub = wordsFor(s.subSport, fitSubSportName(s.subSport), "sub-sport");
    if (sport.empty())
        return sub.empty() ? courseName : sub;
    return sub.empty() ? sport : sport + " (" + sub + ")";
}

// For a time, the last session in file order whose start is at or before it.
class SessionByTime {
public:
    explicit SessionByTime(const std::vector<FitSession>& sessions)
    {
        std::vector<std::size_t> order;
        for (std::size_t k = 0; k < sessions.size(); ++k)
            if (sessions[k].start != kNoFitTime)
                order.push_back(k);
        std::stable_sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return sessions[a].start < sessions[b].start; });
        // The running maximum settles overlaps: starts 100, 300, 200 in file order give starts_
        // 100, 200, 300 and latest_ 0, 2, 2, so time 350 finds session 2, not 1.
        for (const std::size_t k : order) {
            starts_.push_back(sessions[k].start);
            latest_.push_back(latest_.empty() ? k : std::max(latest_.back(), k));
        }
    }

    std::size_t at(std::int64_t time) const
    {
        const auto started = std::size_t(std::upper_bound(starts_.begin(), starts_.end(), time) - starts_.begin());
        return started == 0 ? 0 : latest_[started - 1];
    }

private:
    std::vector<std::int64_t> starts_;  // ascending
    std::vector<std::size_t> latest_;   // the last in file order among the first k + 1 of starts_
};

} // namespace

std::vector<FitSection> fitSections(const FitActivity& activity)
{
    const FitRecords& records = activity.records;
    if (activity.sessions.empty())
        return {{activity.courseName, 0, records.size()}};

    std::vector<FitSection> sections(activity.sessions.size());
    const SessionByTime byTime(activity.sessions);
    std::size_t current = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (!records.time.has(i))
            continue;
        const std::size_t session = byTime.at(records.time.at(i));
        // A jump over several sessions leaves those between empty, with begin and end both at i.
        for (; current < session; ++current) {
            sections[current].end = i;
            sections[current + 1].begin = i;
        }
    }
    for (; current < sections.size(); ++current) {
        sections[current].end = records.size();
        if (current + 1 < sections.size())
            sections[current + 1].begin = records.size();
    }
    for (std::size_t k = 0; k < sections.size(); ++k)
        sections[k].name = sessionName(activity.sessions[k], activity.courseName);
    return sections;
}

} // namespace vt

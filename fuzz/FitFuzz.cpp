// Arbitrary bytes through the FIT decoder, its sections and its texts.
#include "FitDecoder.h"
#include "FitSections.h"
#include "FitTexts.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const vt::FitActivity a = vt::decodeFit(bytes);
    const vt::FitRecords& r = a.records;
    // A point costs at least nine bytes of the file, a session five.
    if (r.size() * 9 > size || a.sessions.size() * 5 > size || r.longitude.size() != r.size())
        std::abort();
    if (a.courseName.size() > 255 || (size > 0 && a.problems.empty() && !vt::looksLikeFit(bytes)))
        std::abort();

    // The sections cover every record once, in order.
    std::size_t next = 0;
    for (const vt::FitSection& s : vt::fitSections(a)) {
        if (s.begin != next || s.end < s.begin)
            std::abort();
        next = s.end;
    }
    if (next != r.size())
        std::abort();

    std::uint64_t sum = 0; // wraps: only read, never judged
    for (std::size_t i = 0; i < r.size(); ++i) {
        if (r.latitude[i] < -(1 << 30) || r.latitude[i] > (1 << 30))
            std::abort();
        sum += vt::fitDegreesText(r.latitude[i]).view().size() + vt::fitDegreesText(r.longitude[i]).view().size();
        if (r.altitude.has(i))
            sum += vt::fitAltitudeText(r.altitude.at(i)).view().size();
        // Every column at every record: with the library's assertions a short column stops the run.
        sum += std::uint64_t(r.time.at(i)) + r.heartRate.at(i) + r.cadence.at(i) + r.power.at(i)
            + std::uint64_t(r.temperature.at(i)) + r.speed.at(i);
    }
    // Bytes still coming (a read that may stop short at `in`) decode to a
    // prefix of the records of the whole, without sensors when none are asked for.
    const std::size_t in = size > 0 ? size - data[0] % (size + 1) : 0;
    const vt::FitActivity coming = vt::decodeFit(bytes, false, [in](std::size_t n) { return std::min(n + 7, in); });
    const vt::FitRecords& c = coming.records;
    if (c.size() > r.size() || !std::equal(c.latitude.begin(), c.latitude.end(), r.latitude.begin())
        || !c.heartRate.empty() || (in == size && c.size() != r.size()))
        std::abort();

    volatile std::uint64_t kept = sum;
    (void)kept;
    return 0;
}

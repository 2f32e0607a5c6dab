#pragma once
#include "HugePages.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace vt {

// One value per record that costs nothing while no record has one: empty, or
// as long as the records, with Missing where a record has none.
template <typename T, T Missing>
class FitColumn {
public:
    bool empty() const { return values_.empty(); }
    bool has(std::size_t record) const { return !values_.empty() && values_[record] != Missing; }
    T at(std::size_t record) const { return values_.empty() ? Missing : values_[record]; }

    // The value of the next record, `record` being the number of records so
    // far, and room for `room` records, as the positions have. Inlined: a
    // ride has millions.
    [[gnu::always_inline]] void add(std::size_t record, T value, std::size_t room)
    {
        if (values_.size() == record && record < values_.capacity()) [[likely]]
            values_.push_back(value);
        else if (!values_.empty() || value != Missing)
            grow(record, value, room);
    }

private:
    void grow(std::size_t record, T value, std::size_t room)
    {
        reserveOnHugePages(values_, room);
        if (values_.empty())
            values_.assign(record, Missing);
        values_.push_back(value);
    }

    std::vector<T> values_;
};

inline constexpr std::int64_t kNoFitTime = std::numeric_limits<std::int64_t>::min();

// The records that have a position, as columns, with the units of the file
// after its scale and offset, except where said.
struct FitRecords {
    std::vector<std::int32_t> latitude, longitude; // semicircles: degrees × 2³¹ / 180
    FitColumn<std::int64_t, kNoFitTime> time;       // ms since 1970-01-01T00:00:00Z
    // The stored value, as its text needs it: metres = stored / 5 − 500
    // (enhanced_altitude, else altitude).
    FitColumn<std::uint32_t, 0xFFFFFFFF> altitude;
    FitColumn<std::uint8_t, 0xFF> heartRate;        // beats a minute
    FitColumn<std::uint8_t, 0xFF> cadence;          // turns a minute
    FitColumn<std::uint16_t, 0xFFFF> power;         // W
    FitColumn<std::int8_t, 0x7F> temperature;       // °C
    FitColumn<std::uint32_t, 0xFFFFFFFF> speed;     // mm/s (enhanced_speed, else speed)

    std::size_t size() const { return latitude.size(); }
};

// Exact: 180 / 2³¹ is a double.
inline double fitDegrees(std::int32_t semicircles) { return semicircles * (180.0 / 2147483648.0); }
// Through whole decimetres, so that the double is the one its text reads as.
inline double fitAltitudeMetres(std::uint32_t stored) { return (2.0 * stored - 5000.0) / 10.0; }

struct FitSession {
    std::int64_t start = kNoFitTime; // start_time, ms since 1970
    std::uint8_t sport = 0xFF;       // the FIT enums; 0xFF: not given
    std::uint8_t subSport = 0xFF;
};

struct FitProblem {
    enum class Kind : std::uint8_t {
        NotFit,     // no FIT header where a file should begin: nothing read from there on
        HeaderCrc,  // the header's check is wrong; read anyway
        FileCrc,    // the file's check is wrong; read anyway
        Cut,        // the bytes end inside the file: read up to the last whole message
        BadMessage, // a message that makes no sense: the rest of that file is not read
    };
    Kind kind;
    std::size_t offset; // of the header, of the check, of the first byte not read
};

struct FitActivity {
    std::vector<FitSession> sessions; // in file order
    std::string courseName;           // the first course message's name, as its bytes
    FitRecords records;
    std::vector<FitProblem> problems; // in file order

    // Something of the file could not be read (a wrong check alone is no damage).
    bool damaged() const
    {
        for (const FitProblem& p : problems)
            if (p.kind != FitProblem::Kind::HeaderCrc && p.kind != FitProblem::Kind::FileCrc)
                return true;
        return false;
    }
};

} // namespace vt

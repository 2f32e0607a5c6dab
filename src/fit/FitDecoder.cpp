#include "FitDecoder.h"

#include "FitCrc.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <future>
#include <optional>
#include <system_error>

namespace vt {

namespace {

constexpr std::int64_t kFitEpochMs = 631065600LL * 1000; // 1989-12-31T00:00:00Z
constexpr std::uint16_t kSession = 18, kRecord = 20, kCourse = 31;
constexpr std::uint8_t kTimestampField = 253;

// The fields read, whatever message they come from.
enum Slot : std::uint8_t {
    Timestamp,
    Latitude,
    Longitude,
    Altitude,
    EnhancedAltitude,
    HeartRate,
    Cadence,
    Power,
    Temperature,
    Speed,
    EnhancedSpeed,
    StartTime,
    Sport,
    SubSport,
    Name,
    kSlots,
    kNoSlot = kSlots
};

Slot slotOf(std::uint16_t message, std::uint8_t field)
{
    if (field == kTimestampField)
        return Timestamp;
    switch (message) {
    case kRecord:
        switch (field) {
        case 0: return Latitude;
        case 1: return Longitude;
        case 2: return Altitude;
        case 3: return HeartRate;
        case 4: return Cadence;
        case 6: return Speed;
        case 7: return Power;
        case 13: return Temperature;
        case 73: return EnhancedSpeed;
        case 78: return EnhancedAltitude;
        }
        break;
    case kSession:
        switch (field) {
        case 2: return StartTime;
        case 5: return Sport;
        case 6: return SubSport;
        }
        break;
    case kCourse:
        if (field == 5)
            return Name;
        break;
    }
    return kNoSlot;
}

constexpr std::int64_t kNone = INT64_MIN; // no number

enum class Kind : std::uint8_t { Signed, Unsigned, Float };
struct BaseType {
    std::uint8_t size; // 0: no number (string, byte)
    Kind kind;
    std::uint64_t invalid;
};
// By the base type's number (the low five bits of its byte): enum, sint8,
// uint8, sint16, uint16, sint32, uint32, string, float32, float64, uint8z,
// uint16z, uint32z, byte, sint64, uint64, uint64z.
constexpr BaseType kBaseTypes[] = {
    {1, Kind::Unsigned, 0xFF}, {1, Kind::Signed, 0x7F}, {1, Kind::Unsigned, 0xFF}, {2, Kind::Signed, 0x7FFF},
    {2, Kind::Unsigned, 0xFFFF}, {4, Kind::Signed, 0x7FFFFFFF}, {4, Kind::Unsigned, 0xFFFFFFFF}, {0, Kind::Unsigned, 0},
    {4, Kind::Float, 0xFFFFFFFF}, {8, Kind::Float, ~0ULL}, {1, Kind::Unsigned, 0}, {2, Kind::Unsigned, 0},
    {4, Kind::Unsigned, 0}, {0, Kind::Unsigned, 0}, {8, Kind::Signed, ~0ULL >> 1}, {8, Kind::Unsigned, ~0ULL},
    {8, Kind::Unsigned, 0},
};
constexpr std::uint8_t kStringType = 7;

// A field as its definition gave it, its base type looked up once.
struct FieldPlace {
    std::uint32_t offset = 0; // after the message's header byte
    std::uint8_t length = 0;  // its bytes; 0: the message has no such field
    std::uint8_t width = 0;   // of the number read; 0: none can be (no number type, too short)
    Kind kind = Kind::Unsigned;
    bool text = false;        // a string
    std::uint64_t invalid = 0;
};

struct Definition {
    bool defined = false;
    bool bigEndian = false;
    std::uint16_t message = 0;
    std::uint32_t size = 0; // of a data message after its header byte
    std::array<FieldPlace, kSlots> fields{};
};

// An unsigned number of 1, 2, 4 or 8 bytes in the given byte order.
std::uint64_t load(const unsigned char* p, unsigned size, bool bigEndian)
{
    const bool swap = bigEndian != (std::endian::native == std::endian::big);
    switch (size) {
    case 1: return *p;
    case 2: {
        std::uint16_t v;
        std::memcpy(&v, p, 2);
        return swap ? __builtin_bswap16(v) : v;
    }
    case 4: {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        return swap ? __builtin_bswap32(v) : v;
    }
    default: {
        std::uint64_t v;
        std::memcpy(&v, p, 8);
        return swap ? __builtin_bswap64(v) : v;
    }
    }
}

FieldPlace placeOf(std::uint32_t offset, std::uint8_t length, std::uint8_t baseType)
{
    FieldPlace f{offset, length};
    const unsigned n = baseType & 0x1F;
    if (n < std::size(kBaseTypes) && kBaseTypes[n].size <= length) {
        f.width = kBaseTypes[n].size;
        f.kind = kBaseTypes[n].kind;
        f.invalid = kBaseTypes[n].invalid;
    }
    f.text = n == kStringType;
    return f;
}

std::int64_t floatNumber(std::uint64_t raw, unsigned width)
{
    const double v = width == 4 ? double(std::bit_cast<float>(std::uint32_t(raw))) : std::bit_cast<double>(raw);
    return std::fabs(v) < 9e18 ? std::llround(v) : kNone;
}

// The field's number (its first, when it holds an array), or kNone when it
// is its base type's invalid value or no number at all. Inlined: a ride has
// millions of them.
[[gnu::always_inline]] inline std::int64_t number(const unsigned char* message, const FieldPlace& f, bool bigEndian)
{
    if (f.width == 0)
        return kNone;
    const std::uint64_t raw = load(message + f.offset, f.width, bigEndian);
    if (raw == f.invalid)
        return kNone;
    switch (f.kind) {
    case Kind::Signed: {
        const unsigned unused = 64 - 8u * f.width;
        return std::int64_t(raw << unused) >> unused;
    }
    case Kind::Unsigned: return raw > std::uint64_t(INT64_MAX) ? kNone : std::int64_t(raw);
    case Kind::Float: return floatNumber(raw, f.width);
    }
    return kNone;
}

std::int64_t either(std::int64_t preferred, std::int64_t other) { return preferred != kNone ? preferred : other; }

template <typename T, T Missing>
[[gnu::always_inline]] inline void put(FitColumn<T, Missing>& column, std::size_t record, std::int64_t v, std::size_t room)
{
    const bool fits = v >= std::int64_t(std::numeric_limits<T>::min()) && v <= std::int64_t(std::numeric_limits<T>::max());
    column.add(record, fits ? T(v) : Missing, room);
}

std::uint32_t le32(const unsigned char* p) { return std::uint32_t(load(p, 4, false)); }
std::uint16_t le16(const unsigned char* p) { return std::uint16_t(load(p, 2, false)); }

// Reads the messages of the files of a chain into the activity, one file at a time.
class FileReader {
public:
    enum class End { Whole, Partial, Bad };

    FileReader(const unsigned char* bytes, FitActivity& activity, bool sensors, const FitBytesReady& ready)
        : bytes_(bytes)
        , activity_(activity)
        , sensors_(sensors)
        , ready_(ready)
        , readyUntil_(ready ? 0 : SIZE_MAX)
    {
    }

    // Whether the first n bytes are in.
    bool have(std::size_t n)
    {
        if (n > readyUntil_)
            readyUntil_ = ready_(n);
        return n <= readyUntil_;
    }

    // Reads the messages of a file in [begin, end); where it stopped and why.
    End read(std::size_t begin, std::size_t end, std::size_t& stop)
    {
        // Each file defines its own messages; a chain of thousands of small files costs little.
        for (Definition& d : definitions_)
            d.defined = false;
        lastTime_ = kNone;
        std::size_t at = begin;
        End why = End::Whole;
        while (at < end) {
            const std::size_t length = messageAt(at, end, why);
            if (length == 0)
                break;
            at += length;
        }
        stop = at;
        return why;
    }

private:
    // The length of the message at `at`, read; 0 when it cannot be.
    std::size_t messageAt(std::size_t at, std::size_t end, End& why)
    {
        // No message is longer (a data message of 255 fields of 255 bytes and as many developer fields).
        constexpr std::size_t kLongestMessage = std::size_t(1) << 17;
        if (!have(std::min(end, at + kLongestMessage)))
            return partial(why);
        const unsigned header = bytes_[at];
        const std::size_t room = end - at - 1;
        if (header & 0x80) // compressed timestamp: a data message with five bits of time
            return data(at, (header >> 5) & 0x3, header & 0x1F, room, why);
        if (header & 0x40)
            return definition(at, header, room, why);
        return data(at, header & 0x0F, -1, room, why);
    }

    std::size_t definition(std::size_t at, unsigned header, std::size_t room, End& why)
    {
        const unsigned char* p = bytes_ + at + 1;
        if (room < 5)
            return partial(why);
        const unsigned architecture = p[1];
        if (architecture > 1) {
            why = End::Bad;
            return 0;
        }
        Definition d;
        d.defined = true;
        d.bigEndian = architecture == 1;
        d.message = std::uint16_t(load(p + 2, 2, d.bigEndian));
        const unsigned fields = p[4];
        std::size_t length = 5 + 3 * std::size_t(fields);
        if (room < length)
            return partial(why);
        for (unsigned k = 0; k < fields; ++k) {
            const unsigned char* f = p + 5 + 3 * k;
            const Slot slot = slotOf(d.message, f[0]);
            // A position of four bytes only, so that a point costs at least nine bytes of the file.
            const bool position = slot == Latitude || slot == Longitude;
            const FieldPlace place = placeOf(d.size, f[1], f[2]);
            if (slot != kNoSlot && (!position || place.width == 4))
                d.fields[slot] = place;
            d.size += f[1];
        }
        if (header & 0x20) { // developer fields, skipped by their size
            if (room < length + 1)
                return partial(why);
            const unsigned developerFields = p[length];
            const std::size_t listed = length + 1;
            length = listed + 3 * std::size_t(developerFields);
            if (room < length)
                return partial(why);
            for (unsigned k = 0; k < developerFields; ++k)
                d.size += p[listed + 3 * k + 1];
        }
        definitions_[header & 0x0F] = d;
        return 1 + length;
    }

    std::size_t data(std::size_t at, unsigned local, int timeOffset, std::size_t room, End& why)
    {
        const Definition& d = definitions_[local];
        if (!d.defined) {
            why = End::Bad;
            return 0;
        }
        if (room < d.size)
            return partial(why);
        const unsigned char* m = bytes_ + at + 1;
        std::int64_t time = kNone;
        if (timeOffset >= 0 && lastTime_ != kNone)
            time = (lastTime_ & ~0x1FLL) + timeOffset + (timeOffset < (lastTime_ & 0x1F) ? 0x20 : 0);
        time = either(number(m, d.fields[Timestamp], d.bigEndian), time);
        if (time < 0 || time > UINT32_MAX)
            time = kNone;
        else
            lastTime_ = time;

        const auto field = [&](Slot slot) { return number(m, d.fields[slot], d.bigEndian); };
        switch (d.message) {
        case kRecord: record(field, time, room / (1 + d.size)); break;
        case kSession:
            if (d.fields[StartTime].length >= 4) { // so that a session costs at least five bytes of the file
                FitSession s;
                if (const std::int64_t start = field(StartTime); start >= 0 && start <= UINT32_MAX)
                    s.start = start * 1000 + kFitEpochMs;
                if (const std::int64_t sport = field(Sport); sport >= 0 && sport <= 0xFF)
                    s.sport = std::uint8_t(sport);
                if (const std::int64_t sub = field(SubSport); sub >= 0 && sub <= 0xFF)
                    s.subSport = std::uint8_t(sub);
                activity_.sessions.push_back(s);
            }
            break;
        case kCourse:
            if (activity_.courseName.empty() && d.fields[Name].text) {
                const char* name = reinterpret_cast<const char*>(m + d.fields[Name].offset);
                activity_.courseName.assign(name, strnlen(name, d.fields[Name].length));
            }
            break;
        }
        return 1 + d.size;
    }

    // later: how many more records of this size the file has room for.
    template <typename Field>
    void record(const Field& field, std::int64_t time, std::size_t later)
    {
        const std::int64_t lat = field(Latitude), lon = field(Longitude);
        constexpr std::int64_t kQuarterTurn = 1LL << 30; // 90°
        if (lat < -kQuarterTurn || lat > kQuarterTurn || lon < INT32_MIN || lon > INT32_MAX)
            return;
        FitRecords& r = activity_.records;
        const std::size_t i = r.size();
        if (i == r.latitude.capacity()) {
            // Room for the rest of the file as such records: a ride takes one allocation, not twenty.
            const std::size_t room = std::max(2 * i, i + 1 + later);
            reserveOnHugePages(r.latitude, room);
            reserveOnHugePages(r.longitude, room);
        }
        const std::size_t room = r.latitude.capacity();
        r.latitude.push_back(std::int32_t(lat));
        r.longitude.push_back(std::int32_t(lon));
        r.time.add(i, time != kNone ? time * 1000 + kFitEpochMs : kNoFitTime, room);
        put(r.altitude, i, either(field(EnhancedAltitude), field(Altitude)), room);
        if (!sensors_)
            return;
        put(r.heartRate, i, field(HeartRate), room);
        put(r.cadence, i, field(Cadence), room);
        put(r.power, i, field(Power), room);
        put(r.temperature, i, field(Temperature), room);
        put(r.speed, i, either(field(EnhancedSpeed), field(Speed)), room);
    }

    static std::size_t partial(End& why)
    {
        why = End::Partial;
        return 0;
    }

    const unsigned char* bytes_;
    FitActivity& activity_;
    bool sensors_;
    const FitBytesReady& ready_;
    std::size_t readyUntil_;
    std::array<Definition, 16> definitions_{};
    std::int64_t lastTime_ = kNone; // seconds since the FIT epoch
};

struct Header {
    std::size_t size;
    std::uint32_t dataSize;
};

std::optional<Header> headerAt(std::string_view bytes, std::size_t at)
{
    if (bytes.size() - at < 12)
        return std::nullopt;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
    if ((p[0] != 12 && p[0] != 14) || std::memcmp(p + 8, ".FIT", 4) != 0)
        return std::nullopt;
    return Header{p[0], le32(p + 4)};
}

// The check of a big file on a second thread while its messages are read,
// as it reads every byte once more; none (invalid) for a small one, or when
// no thread can be had.
// end: where the bytes end among those `ready` tells of.
std::future<std::uint16_t> checkBeside(std::string_view bytes, std::size_t end, const FitBytesReady& ready)
{
    constexpr std::size_t kWorthAThread = 1 << 20; // a thread costs what a check of some 100 KB does
    if (bytes.size() < kWorthAThread)
        return {};
    try {
        // What is never read is not checked: the file counts as cut there.
        return std::async(std::launch::async, [bytes, end, &ready] {
            return !ready || ready(end) >= end ? fitCrc(bytes) : std::uint16_t(0);
        });
    } catch (const std::system_error&) {
        return {};
    }
}

} // namespace

bool looksLikeFit(std::string_view bytes) { return headerAt(bytes, 0).has_value(); }

FitActivity decodeFit(std::string_view bytes, bool sensors, const FitBytesReady& ready)
{
    using Problem = FitProblem::Kind;
    FitActivity activity;
    const auto* u = reinterpret_cast<const unsigned char*>(bytes.data());
    FileReader reader(u, activity, sensors, ready);
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (!reader.have(std::min(bytes.size(), at + 14))) {
            activity.problems.push_back({Problem::Cut, at});
            break;
        }
        const std::optional<Header> header = headerAt(bytes, at);
        if (!header) {
            activity.problems.push_back({Problem::NotFit, at});
            break;
        }
        if (bytes.size() - at < header->size) {
            activity.problems.push_back({Problem::Cut, at});
            break;
        }
        if (header->size == 14) {
            const std::uint16_t check = le16(u + at + 12);
            if (check != 0 && check != fitCrc(bytes.substr(at, 12)))
                activity.problems.push_back({Problem::HeaderCrc, at});
        }
        const std::size_t begin = at + header->size;
        const std::size_t declaredEnd = begin + header->dataSize;
        const bool cut = declaredEnd > bytes.size();
        const std::string_view checked = bytes.substr(at, declaredEnd - at);
        std::future<std::uint16_t> check = cut ? std::future<std::uint16_t>() : checkBeside(checked, declaredEnd, ready);
        std::size_t stop = 0;
        const FileReader::End end = reader.read(begin, cut ? bytes.size() : declaredEnd, stop);
        if (cut) {
            activity.problems.push_back({Problem::Cut, stop});
            break;
        }
        if (end != FileReader::End::Whole)
            activity.problems.push_back({Problem::BadMessage, stop});
        if (bytes.size() - declaredEnd < 2 || !reader.have(declaredEnd + 2)) {
            activity.problems.push_back({Problem::Cut, declaredEnd});
            break;
        }
        if (le16(u + declaredEnd) != (check.valid() ? check.get() : fitCrc(checked)))
            activity.problems.push_back({Problem::FileCrc, declaredEnd});
        at = declaredEnd + 2;
    }
    return activity;
}

} // namespace vt

#include "GpxPointRun.h"

#include "Blanks.h"
#include "GpxExtensions.h"
#include "IsoTime.h"
#include "Parallel.h"
#include "PointValue.h"
#include "TrackReader.h"
#include "XmlNameChars.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

namespace vt {
namespace {

// A piece is this long, save the first: a small one read before any thread
// starts, so a run that cannot begin costs none.
constexpr std::size_t kPiece = 1 << 18;
constexpr std::size_t kFirstPiece = 1 << 12;
// Read past a piece's end for its last point; a point longer than the most
// is left to the scanner.
constexpr std::size_t kMargin = 1 << 14;
constexpr std::size_t kMostBeyond = 1 << 20;
constexpr int kDeepest = 8;
constexpr std::size_t kMostAttributes = 8;

enum class Outcome { Point, More, Unusual };

// Text the scanner hands on as it stands: printable ASCII but for references
// and "]", and blanks.
constexpr auto kPlainText = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x7F; ++c)
        plain[std::size_t(c)] = c != '&' && c != ']' && c != '<';
    plain['\t'] = plain['\n'] = plain['\r'] = true;
    return plain;
}();

// Attribute values seen where they stand: printable ASCII without markup,
// references or the closing quote.
constexpr std::array<bool, 256> plainValue(char quote)
{
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x7F; ++c)
        plain[std::size_t(c)] = c != '&' && c != '<' && c != quote;
    return plain;
}
constexpr auto kPlainInDoubleQuotes = plainValue('"');
constexpr auto kPlainInSingleQuotes = plainValue('\'');

// Past the bytes of a kind, to the first other one or end. Values and texts
// between tags are short: one pass, no call.
const char* pastPlain(const char* p, const char* end, const std::array<bool, 256>& plain)
{
    while (p < end && plain[static_cast<unsigned char>(*p)])
        ++p;
    return p;
}

// Lines are long beside the bytes a search for the next line end costs.
std::size_t lineEnds(const char* p, const char* end)
{
    std::size_t n = 0;
    for (; (p = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)))); ++p)
        ++n;
    return n;
}

// Names are short, the extensions' a few words long: compared here eight
// bytes at a time rather than by a call to memcmp.
bool same(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    std::size_t i = 0;
    for (; i + 8 <= a.size(); i += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a.data() + i, 8);
        std::memcpy(&y, b.data() + i, 8);
        if (x != y)
            return false;
    }
    for (; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

bool hasCr(std::string_view value) { return value.find('\r') != std::string_view::npos; }

// Where a point's values stood, in file order: what the reader took from
// the bytes between its markup.
struct ValueSpan {
    enum class Kind : std::uint8_t { Lat, Lon, Ele, Time, Sensor };
    Kind kind;
    Sensor sensor = Sensor::HeartRate; // for Kind::Sensor
    std::string_view value;
};

// A point's values as the reader found them, lat and lon trimmed and plain:
// taken when they are in the plain form, else nothing is (false).
bool takePoint(std::string_view lat, std::string_view lon, std::optional<std::string_view> ele,
               std::optional<std::string_view> time, const PointSensors& sensors, bool asNumbers, RunPoints& out)
{
    const std::string_view altitude = ele ? trimmedValue(*ele) : std::string_view();
    if (!altitude.empty() && !isPlainDecimal(altitude))
        return false;
    std::optional<std::int64_t> timeMs;
    if (time && !time->empty()) {
        const std::string_view trimmed = trimmedValue(*time);
        if (hasCr(trimmed))
            return false;
        timeMs = parseIsoTimeMs(trimmed);
    }
    if (!asNumbers)
        appendTuple(out.tuples, lon, lat, altitude);
    else if (!appendTupleNumbers(out.numbers, lon, lat, altitude))
        return false;
    out.add(timeMs, sensors);
    return true;
}

// Reads one point from a buffer. Every step returns false when it cannot go
// on, outcome_ saying why: the buffer ends (More) or the form is not the
// plain one (Unusual). Where asked, it notes where the values stood.
class PointReader {
public:
    PointReader(const char* end, bool runEnds, std::string_view pointName, bool asNumbers,
                std::vector<ValueSpan>* values = nullptr)
        : end_(end)
        , runEnds_(runEnds)
        , asNumbers_(asNumbers)
        , pointName_(pointName)
        , values_(values)
    {
    }

    // p at the point's '<'; past its end tag when it is read.
    Outcome read(const char*& p, RunPoints& out)
    {
        outcome_ = Outcome::Unusual;
        const char* q = p + 1;
        std::string_view name, lat, lon;
        bool empty = false;
        if (!readName(q, name) || !same(name, pointName_))
            return outcome_;
        const auto position = [&](std::string_view attribute, std::string_view value) {
            if (same(attribute, "lat")) {
                lat = value;
                note(ValueSpan::Kind::Lat, value);
            } else if (same(attribute, "lon")) {
                lon = value;
                note(ValueSpan::Kind::Lon, value);
            }
        };
        if (!attributes(q, empty, position) || empty)
            return outcome_;
        lat = trimmedValue(lat);
        lon = trimmedValue(lon);
        if (!isPlainDecimal(lat) || !isPlainDecimal(lon))
            return Outcome::Unusual;
        std::optional<std::string_view> ele, time;
        bool extensionsSeen = false;
        PointSensors sensors;
        for (;;) {
            std::string_view between;
            if (!text(q, between) || !std::all_of(between.begin(), between.end(), isBlank) || !have(q, 2))
                return outcome_;
            if (q[1] == '/') {
                if (!endTag(q, pointName_))
                    return outcome_;
                break;
            }
            std::string_view child;
            ++q;
            if (!readName(q, child) || !attributes(q, empty, [](std::string_view, std::string_view) {}))
                return outcome_;
            const std::string_view local = localName(child);
            const bool isEle = same(local, "ele");
            if (isEle || same(local, "time")) {
                // Taken whole: the scanner would join what a comment or a
                // CDATA section splits, so they are left to it.
                std::optional<std::string_view>& value = isEle ? ele : time;
                if (value || empty)
                    return Outcome::Unusual;
                std::string_view inside;
                if (!text(q, inside) || !have(q, 2))
                    return outcome_;
                if (q[1] != '/')
                    return Outcome::Unusual;
                if (!endTag(q, child))
                    return outcome_;
                value = inside;
                note(isEle ? ValueSpan::Kind::Ele : ValueSpan::Kind::Time, inside);
            } else if (same(local, "extensions")) {
                if (extensionsSeen)
                    return Outcome::Unusual;
                extensionsSeen = true;
                if (!empty && !content(q, child, true, std::nullopt, 1, sensors))
                    return outcome_;
            } else if (!empty && !content(q, child, false, std::nullopt, 1, sensors)) {
                return outcome_;
            }
        }
        if (!takePoint(lat, lon, ele, time, sensors, asNumbers_, out))
            return Outcome::Unusual;
        p = q;
        return Outcome::Point;
    }

private:
    void note(ValueSpan::Kind kind, std::string_view value, Sensor sensor = Sensor::HeartRate)
    {
        if (values_)
            values_->push_back({kind, sensor, value});
    }

    // n bytes at q, else the buffer ends.
    bool have(const char* q, std::size_t n)
    {
        if (std::size_t(end_ - q) >= n)
            return true;
        return stop(Outcome::More);
    }

    bool stop(Outcome why)
    {
        // A run that ends inside a point is left to the scanner.
        outcome_ = why == Outcome::More && runEnds_ ? Outcome::Unusual : why;
        return false;
    }

    bool readName(const char*& q, std::string_view& name)
    {
        if (!have(q, 1))
            return false;
        if (!(kXmlNameChars[static_cast<unsigned char>(*q)] & 1))
            return stop(Outcome::Unusual);
        const char* n = q + 1;
        while (n < end_ && kXmlNameChars[static_cast<unsigned char>(*n)])
            ++n;
        if (n == end_)
            return stop(Outcome::More);
        name = std::string_view(q, std::size_t(n - q));
        q = n;
        return true;
    }

    // After a start tag's name, up to and past its '>'.
    template <class Found>
    bool attributes(const char*& q, bool& empty, const Found& found)
    {
        // Plain arrays: a start tag comes with every element, and an array of
        // views would be cleared each time.
        const char* nameStarts[kMostAttributes];
        std::size_t nameLengths[kMostAttributes];
        std::size_t count = 0;
        for (;;) {
            const char* const afterName = q;
            q = skipBlanks(q, end_);
            if (!have(q, 1))
                return false;
            if (*q == '>') {
                ++q;
                empty = false;
                return true;
            }
            if (*q == '/') {
                if (!have(q, 2))
                    return false;
                if (q[1] != '>')
                    return stop(Outcome::Unusual);
                q += 2;
                empty = true;
                return true;
            }
            if (q == afterName || count == kMostAttributes)
                return stop(Outcome::Unusual); // attributes stand apart
            std::string_view name;
            if (!readName(q, name))
                return false;
            q = skipBlanks(q, end_);
            if (!have(q, 1))
                return false;
            if (*q != '=')
                return stop(Outcome::Unusual);
            q = skipBlanks(q + 1, end_);
            if (!have(q, 1))
                return false;
            const char quote = *q++;
            if (quote != '"' && quote != '\'')
                return stop(Outcome::Unusual);
            const char* const close = pastPlain(q, end_, quote == '"' ? kPlainInDoubleQuotes : kPlainInSingleQuotes);
            if (close == end_)
                return stop(Outcome::More);
            if (*close != quote)
                return stop(Outcome::Unusual);
            for (std::size_t i = 0; i < count; ++i)
                if (same(std::string_view(nameStarts[i], nameLengths[i]), name))
                    return stop(Outcome::Unusual); // an attribute given twice
            nameStarts[count] = name.data();
            nameLengths[count++] = name.size();
            found(name, std::string_view(q, std::size_t(close - q)));
            q = close + 1;
        }
    }

    // The text up to the next markup; q moves to its '<'.
    bool text(const char*& q, std::string_view& out)
    {
        const char* const markup = pastPlain(q, end_, kPlainText);
        if (markup == end_)
            return stop(Outcome::More);
        if (*markup != '<')
            return stop(Outcome::Unusual);
        out = std::string_view(q, std::size_t(markup - q));
        q = markup;
        return true;
    }

    // q at "</".
    bool endTag(const char*& q, std::string_view name)
    {
        if (!have(q, name.size() + 3))
            return false;
        if (!same(std::string_view(q + 2, name.size()), name))
            return stop(Outcome::Unusual);
        q = skipBlanks(q + 2 + name.size(), end_);
        if (!have(q, 1))
            return false;
        if (*q != '>')
            return stop(Outcome::Unusual);
        ++q;
        return true;
    }

    // What an element holds, after its start tag, up to and past its end
    // tag: texts and elements, sensor values taken inside the extensions
    // (sensor: the element's own; it may hold text alone).
    bool content(const char*& q, std::string_view name, bool inExtensions, std::optional<Sensor> sensor, int depth,
                 PointSensors& sensors)
    {
        if (depth > kDeepest)
            return stop(Outcome::Unusual);
        for (;;) {
            std::string_view piece;
            if (!text(q, piece) || !have(q, 2))
                return false;
            if (q[1] == '/') {
                if (!endTag(q, name))
                    return false;
                if (sensor) {
                    if (hasCr(trimmedValue(piece)))
                        return stop(Outcome::Unusual);
                    sensors.take(*sensor, piece);
                    note(ValueSpan::Kind::Sensor, piece, *sensor);
                }
                return true;
            }
            // An element inside a sensor's would void its value: the scanner's.
            if (sensor)
                return stop(Outcome::Unusual);
            std::string_view child;
            bool empty = false;
            ++q;
            if (!readName(q, child) || !attributes(q, empty, [](std::string_view, std::string_view) {}))
                return false;
            // An empty sensor element holds no value.
            const std::optional<Sensor> childSensor = inExtensions ? extensionSensor(localName(child)) : std::nullopt;
            if (!empty && !content(q, child, inExtensions, childSensor, depth + 1, sensors))
                return false;
        }
    }

    const char* end_;
    bool runEnds_;
    bool asNumbers_;
    std::string_view pointName_;
    std::vector<ValueSpan>* values_;
    Outcome outcome_ = Outcome::Unusual;
};

// The bytes of a point read in full but its values: a recorder writes every
// point alike, so the next ones are read by comparing the bytes between
// their values with these and taking the values where they stand. A point
// that differs in any byte between them, or whose values end elsewhere than
// where the bytes after them begin, is left to the full reading; so a point
// read here is one the full reading takes the same way.
class PointShape {
public:
    bool learnt() const { return !parts_.empty(); }

    // The point in [begin, end) and where its values stood in it.
    void learn(const char* begin, const char* end, const std::vector<ValueSpan>& values)
    {
        // Learnt again after each point that differs: the room stays.
        parts_.resize(values.size());
        const char* at = begin;
        for (std::size_t i = 0; i < values.size(); ++i) {
            parts_[i].before.assign(at, values[i].value.data());
            parts_[i].kind = values[i].kind;
            parts_[i].sensor = values[i].sensor;
            at = values[i].value.data() + values[i].value.size();
        }
        last_.assign(at, end);
        if (last_.empty())
            parts_.clear();
    }

    // p at a point's '<'; past it when it was read as shaped.
    bool read(const char*& p, const char* end, bool asNumbers, RunPoints& out) const
    {
        const char* q = p;
        std::string_view lat, lon;
        std::optional<std::string_view> ele, time;
        PointSensors sensors;
        for (std::size_t i = 0; i < parts_.size(); ++i) {
            const Part& part = parts_[i];
            if (!matches(q, end, part.before))
                return false;
            // A value ends where the bytes after it begin: at its quote or the next markup.
            const char close = (i + 1 < parts_.size() ? parts_[i + 1].before : last_)[0];
            const bool attribute = part.kind == ValueSpan::Kind::Lat || part.kind == ValueSpan::Kind::Lon;
            const std::array<bool, 256>& plain = !attribute ? kPlainText : close == '"' ? kPlainInDoubleQuotes : kPlainInSingleQuotes;
            const char* const valueEnd = pastPlain(q, end, plain);
            if (valueEnd == end || *valueEnd != close)
                return false;
            const std::string_view value(q, std::size_t(valueEnd - q));
            q = valueEnd;
            switch (part.kind) {
            case ValueSpan::Kind::Lat:
                lat = trimmedValue(value);
                break;
            case ValueSpan::Kind::Lon:
                lon = trimmedValue(value);
                break;
            case ValueSpan::Kind::Ele:
                ele = value;
                break;
            case ValueSpan::Kind::Time:
                time = value;
                break;
            case ValueSpan::Kind::Sensor:
                if (hasCr(trimmedValue(value)))
                    return false;
                sensors.take(part.sensor, value);
                break;
            }
        }
        if (!matches(q, end, last_) || !isPlainDecimal(lat) || !isPlainDecimal(lon)
            || !takePoint(lat, lon, ele, time, sensors, asNumbers, out))
            return false;
        p = q;
        return true;
    }

private:
    struct Part {
        std::string before; // the bytes from the end of the value before
        ValueSpan::Kind kind;
        Sensor sensor;
    };

    static bool matches(const char*& q, const char* end, const std::string& bytes)
    {
        if (std::size_t(end - q) < bytes.size() || std::memcmp(q, bytes.data(), bytes.size()) != 0)
            return false;
        q += bytes.size();
        return true;
    }

    std::vector<Part> parts_;
    std::string last_; // from the last value to the end of the point
};

// What one piece of the run holds: the points that begin in it.
struct Piece {
    bool any = false;     // a point begins in it
    std::size_t from = 0; // the offset in the run of what it read: its first point (the run's start for the first)
    std::size_t to = 0;   // after what it read
    std::size_t lineEnds = 0;
    bool whole = false;   // it read up to the next piece's first point, which is plain so far
    RunPoints points;
};

// The point element as the run's first point names it, and where the next
// piece's first one begins.
class PieceReader {
public:
    PieceReader(const FollowingBytes& bytes, std::string_view pointName, bool asNumbers)
        : bytes_(bytes)
        , pointName_(pointName)
        , asNumbers_(asNumbers)
        , start_(std::string(1, '<').append(pointName))
    {
    }

    // The points beginning in [begin, end) of the run; the first piece reads
    // from the run's start, the others from the first point in them.
    Piece read(std::size_t begin, std::size_t end, std::string& buffer, RunPoints&& room = {}) const
    {
        Piece piece;
        piece.points = std::move(room);
        const std::size_t size = bytes_.size();
        std::size_t have = std::min(size, end + kMargin) - begin;
        buffer.resize(have);
        if (!bytes_.copy(begin, have, buffer.data()))
            return piece;
        std::size_t at = 0; // where the next point may begin, in the buffer
        if (begin > 0) {
            at = firstPointIn(std::string_view(buffer.data(), have));
            if (at == std::string_view::npos)
                return piece;
        }
        piece.any = true;
        piece.from = begin + at;
        std::size_t done = at; // after the last point read
        const std::size_t expected = (end - begin) / 128;
        piece.points.reserve(expected, asNumbers_);
        PointShape shape;
        std::vector<ValueSpan> values;
        for (;;) {
            const char* const b = buffer.data();
            const bool runEnds = begin + have == size;
            const char* q = skipBlanks(b + at, b + have);
            const std::size_t next = std::size_t(q - b);
            if (begin + next >= end || q == b + have) {
                // The next piece's, when its first point begins here.
                if (have - next < start_.size() + 1 && !runEnds) {
                    if (!readMore(begin, end, have, buffer))
                        break;
                    continue;
                }
                piece.whole = begin + next >= end && startsPoint(std::string_view(q, have - next));
                if (piece.whole)
                    done = next;
                break;
            }
            if (shape.learnt() && shape.read(q, b + have, asNumbers_, piece.points)) {
                at = done = std::size_t(q - b);
                continue;
            }
            // Read in full, a point gives the shape of the next ones.
            values.clear();
            const char* const start = q;
            PointReader reader(b + have, runEnds, pointName_, asNumbers_, &values);
            const Outcome outcome = reader.read(q, piece.points);
            if (outcome == Outcome::Unusual)
                break;
            if (outcome == Outcome::More) {
                if (!readMore(begin, end, have, buffer))
                    break;
                continue;
            }
            shape.learn(start, q, values);
            at = done = std::size_t(q - b);
        }
        piece.to = begin + done;
        piece.points.bytes = piece.to - piece.from;
        piece.lineEnds = lineEnds(buffer.data() + (piece.from - begin), buffer.data() + done);
        return piece;
    }

    // Where the first point element begins in bytes, if any does.
    std::size_t firstPointIn(std::string_view bytes) const
    {
        for (std::size_t at = bytes.find(start_); at != std::string_view::npos; at = bytes.find(start_, at + 1))
            if (startsPoint(bytes.substr(at)))
                return at;
        return std::string_view::npos;
    }

private:
    bool startsPoint(std::string_view bytes) const
    {
        return bytes.size() > start_.size() && bytes.starts_with(start_) && isBlank(bytes[start_.size()]);
    }

    // More of the run after the buffer, up to a limit past the piece.
    bool readMore(std::size_t begin, std::size_t end, std::size_t& have, std::string& buffer) const
    {
        const std::size_t limit = std::min(bytes_.size(), end + kMostBeyond) - begin;
        const std::size_t more = std::min(limit, 2 * have) - have;
        if (more == 0)
            return false;
        buffer.resize(have + more);
        if (!bytes_.copy(begin + have, more, buffer.data() + have))
            return false;
        have += more;
        return true;
    }

    const FollowingBytes& bytes_;
    std::string_view pointName_;
    bool asNumbers_;
    std::string start_;
};

// The name of the point element the run begins with.
std::string firstPointName(const FollowingBytes& bytes)
{
    std::string buffer(std::min(bytes.size(), kFirstPiece), '\0');
    if (!bytes.copy(0, buffer.size(), buffer.data()))
        return {};
    const char* const end = buffer.data() + buffer.size();
    const char* p = skipBlanks(buffer.data(), end);
    if (p == end || *p != '<')
        return {};
    const char* const name = ++p;
    while (p < end && kXmlNameChars[static_cast<unsigned char>(*p)])
        ++p;
    const std::string_view found(name, std::size_t(p - name));
    return localName(found) == "trkpt" && p < end && isBlank(*p) ? std::string(found) : std::string();
}

// Pieces read on every core, each while its predecessors are merged, at most
// a window of them ahead so the memory stays bounded.
class ParallelPieces {
public:
    ParallelPieces(const PieceReader& reader, std::size_t firstEnd, std::size_t size)
        : reader_(reader)
        , firstEnd_(firstEnd)
        , size_(size)
        , pieces_(1 + (size - firstEnd + kPiece - 1) / kPiece)
    {
        const std::size_t workers = std::min<std::size_t>(coreCount(), pieces_.size() - 1);
        // Room for a piece whose thread was held up elsewhere, and for the
        // values' merge, which follows the positions', to fall behind: the
        // merges wait for each piece in turn, and the others read on
        // meanwhile (a window of 4 a thread held them up).
        window_ = 16 * workers;
        for (std::size_t w = 0; w < workers; ++w)
            workers_.emplace_back([this] { work(); });
    }

    ~ParallelPieces()
    {
        {
            const std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        room_.notify_all();
        for (std::thread& worker : workers_)
            worker.join();
    }
    ParallelPieces(const ParallelPieces&) = delete;
    ParallelPieces& operator=(const ParallelPieces&) = delete;

    std::size_t count() const { return pieces_.size(); }

    // The second half of the merge, the points' values, runs on a thread of
    // its own: their tuples are handed on to it in order.
    void handOn(RunPoints&& points)
    {
        {
            const std::lock_guard lock(mutex_);
            handedOn_.push_back(std::move(points));
        }
        valuesDue_.notify_one();
    }

    void endHandOn()
    {
        {
            const std::lock_guard lock(mutex_);
            handOnEnded_ = true;
        }
        valuesDue_.notify_one();
    }

    // The next points handed on; none once all were.
    std::optional<RunPoints> handedOn()
    {
        std::unique_lock lock(mutex_);
        valuesDue_.wait(lock, [this] { return handOnEnded_ || !handedOn_.empty(); });
        if (handedOn_.empty())
            return std::nullopt;
        RunPoints points = std::move(handedOn_.front());
        handedOn_.pop_front();
        return points;
    }

    // The points of a piece merged, their room for another piece: the run
    // then allocates no memory after its first pieces, which its threads
    // would otherwise map and unmap over and over.
    void giveBack(RunPoints&& points)
    {
        points.clear();
        {
            const std::lock_guard lock(mutex_);
            spare_.push_back(std::move(points));
            ++released_;
        }
        room_.notify_one();
    }

    // Piece k (from 1) once it is read; the ones before it are merged.
    Piece take(std::size_t k)
    {
        std::unique_lock lock(mutex_);
        merged_ = k;
        read_.wait(lock, [this, k] { return pieces_[k].has_value(); });
        Piece piece = std::move(*pieces_[k]);
        pieces_[k].reset();
        return piece;
    }

private:
    void work()
    {
        std::string buffer;
        for (;;) {
            std::size_t k;
            RunPoints room;
            {
                std::unique_lock lock(mutex_);
                room_.wait(lock, [this] { return stopped_ || next_ >= pieces_.size() || next_ < released_ + window_; });
                if (stopped_ || next_ >= pieces_.size())
                    return;
                k = next_++;
                if (!spare_.empty()) {
                    room = std::move(spare_.back());
                    spare_.pop_back();
                }
            }
            const std::size_t begin = firstEnd_ + (k - 1) * kPiece;
            Piece piece = reader_.read(begin, std::min(size_, begin + kPiece), buffer, std::move(room));
            bool awaited;
            {
                const std::lock_guard lock(mutex_);
                pieces_[k] = std::move(piece);
                awaited = k == merged_;
            }
            if (awaited)
                read_.notify_one();
        }
    }

    const PieceReader& reader_;
    std::size_t firstEnd_, size_;
    std::vector<std::optional<Piece>> pieces_;
    std::vector<RunPoints> spare_;
    std::deque<RunPoints> handedOn_;
    // Pieces taken by the merger, and those whose values are merged too.
    std::size_t next_ = 1, merged_ = 1, released_ = 1, window_ = 1;
    bool stopped_ = false, handOnEnded_ = false;
    std::mutex mutex_;
    std::condition_variable read_;      // a piece is read, for the merger
    std::condition_variable room_;      // the window moved on, for the workers
    std::condition_variable valuesDue_; // points handed on
    std::vector<std::thread> workers_;
};

} // namespace

void RunPoints::add(std::optional<std::int64_t> timeMs, const PointSensors& sensors)
{
    std::uint8_t has = timeMs ? kHasTime : 0;
    if (timeMs)
        times_.push_back(*timeMs);
    for (int s = 0; s < kSensorCount; ++s)
        if (const std::optional<double> value = sensors.values[s]) {
            has |= std::uint8_t(1 << s);
            values_[s].push_back(*value);
        }
    has_.push_back(has);
}

// Column by column, as fast as the columns take them, whole where every
// point or none has the value: the merge of the pieces is what the pieces'
// reading waits for.
template <class Value>
void RunPoints::addTo(PointColumn<Value>& column, std::uint8_t bit, const std::vector<Value>& values) const
{
    if (values.size() == has_.size()) {
        column.append(values);
    } else if (values.empty()) {
        column.skip(has_.size());
    } else {
        const Value* value = values.data();
        for (const std::uint8_t has : has_)
            column.add(has & bit ? std::optional(*value++) : std::nullopt);
    }
}

void RunPoints::addTo(PointColumns& columns) const
{
    addTo(columns.timeMs, kHasTime, times_);
    for (int s = 0; s < kSensorCount; ++s)
        addTo(sensorColumn(columns, Sensor(s)), std::uint8_t(1 << s), values_[s]);
}

void RunPoints::clear()
{
    tuples.clear();
    numbers.longitude.clear();
    numbers.latitude.clear();
    numbers.altitude.clear();
    bytes = 0;
    has_.clear();
    times_.clear();
    for (std::vector<double>& values : values_)
        values.clear();
}

void RunPoints::reserve(std::size_t points, bool asNumbers)
{
    if (asNumbers)
        for (UninitialisedVector<double>* column : {&numbers.longitude, &numbers.latitude, &numbers.altitude})
            column->reserve(points);
    else
        tuples.reserve(points * 32);
    has_.reserve(points);
}

std::optional<RunRead> readPointRun(const FollowingBytes& bytes, bool asNumbers,
                                    const std::function<void(const RunPoints&)>& takePositions,
                                    const std::function<void(const RunPoints&)>& takeValues)
{
    const std::string pointName = firstPointName(bytes);
    if (pointName.empty())
        return std::nullopt;
    const PieceReader reader(bytes, pointName, asNumbers);
    const std::size_t size = bytes.size();
    const std::size_t firstEnd = std::min(size, kFirstPiece);
    std::string buffer;
    Piece piece = reader.read(0, firstEnd, buffer);
    RunRead run{piece.to, piece.lineEnds};
    takePositions(piece.points);
    takeValues(piece.points);
    if (!piece.whole)
        return run;
    ParallelPieces pieces(reader, firstEnd, size);
    std::thread values([&pieces, &takeValues] {
        while (std::optional<RunPoints> points = pieces.handedOn()) {
            takeValues(*points);
            pieces.giveBack(std::move(*points));
        }
    });
    for (std::size_t k = 1; k < pieces.count(); ++k) {
        piece = pieces.take(k);
        // A piece that began elsewhere than its predecessor ended saw a
        // point where the scanner would not (inside a comment, say).
        if (!piece.any || piece.from != run.bytes)
            break;
        takePositions(piece.points);
        pieces.handOn(std::move(piece.points));
        run.bytes = piece.to;
        run.lineEnds += piece.lineEnds;
        if (!piece.whole)
            break;
    }
    pieces.endHandOn();
    values.join();
    return run;
}

} // namespace vt

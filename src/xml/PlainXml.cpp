#include "PlainXml.h"

#include "Blanks.h"
#include "FileOpening.h"
#include "XmlNameChars.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace vt {
namespace {

// What a token needs: done, more bytes than are here yet, or expat.
enum class Step { Done, More, GiveUp };

constexpr auto kTextStops = [] {
    // Bytes a run of text cannot simply take: markup, references, CR, the
    // start of "]]>", control characters and every byte beyond ASCII.
    std::array<bool, 256> stops{};
    for (int c = 0; c < 0x20; ++c)
        stops[std::size_t(c)] = c != '\t' && c != '\n';
    for (const char c : {'<', '&', ']'})
        stops[std::size_t(c)] = true;
    for (int c = 0x80; c < 0x100; ++c)
        stops[std::size_t(c)] = true;
    return stops;
}();

// Bytes a plain attribute value cannot hold as they are.
constexpr auto kValueStops = [] {
    std::array<bool, 256> stops{};
    for (int c = 0; c < 0x20; ++c)
        stops[std::size_t(c)] = true;
    stops['<'] = stops['&'] = true;
    for (int c = 0x80; c < 0x100; ++c)
        stops[std::size_t(c)] = true;
    return stops;
}();

// Names are short: compared here rather than by a call to memcmp.
bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

bool isCharValue(unsigned long c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

void appendUtf8(std::string& out, unsigned long c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// The length of the UTF-8 sequence at p that encodes a character XML allows;
// 0 when it encodes none, -1 when it runs past end.
int utf8Length(const unsigned char* p, const unsigned char* end)
{
    const unsigned c = p[0];
    int length;
    unsigned low = 0x80, high = 0xBF; // the second byte's range
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        if (c == 0xE0)
            low = 0xA0;
        if (c == 0xED)
            high = 0x9F; // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        if (c == 0xF0)
            low = 0x90;
        if (c == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (end - p < length)
        return -1;
    if (p[1] < low || p[1] > high)
        return 0;
    for (int i = 2; i < length; ++i)
        if (p[i] < 0x80 || p[i] > 0xBF)
            return 0;
    if (c == 0xEF && p[1] == 0xBF && p[2] >= 0xBE)
        return 0; // U+FFFE and U+FFFF
    return length;
}

// What follows the reader's place: the rest of its buffer, then what the
// file holds after the buffer.
class BytesAfter final : public FollowingBytes {
public:
    BytesAfter(std::string_view buffered, int fd, std::size_t fileOffset, std::size_t inFile)
        : buffered_(buffered)
        , fd_(fd)
        , fileOffset_(fileOffset)
        , inFile_(inFile)
    {
    }

    std::size_t size() const override { return buffered_.size() + inFile_; }

    bool copy(std::size_t offset, std::size_t n, char* to) const override
    {
        if (offset < buffered_.size()) {
            const std::size_t here = std::min(n, buffered_.size() - offset);
            std::memcpy(to, buffered_.data() + offset, here);
            offset += here;
            to += here;
            n -= here;
        }
        off_t at = off_t(fileOffset_ + offset - buffered_.size());
        while (n > 0) {
            const ssize_t got = ::pread(fd_, to, n, at);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return false;
            to += got;
            at += got;
            n -= std::size_t(got);
        }
        return true;
    }

private:
    std::string_view buffered_;
    int fd_;
    std::size_t fileOffset_; // of the buffer's end
    std::size_t inFile_;
};

class PlainReader {
public:
    explicit PlainReader(const XmlEvents& out)
        : out_(out)
    {
        out_.lineOf = &PlainReader::lineOf;
        out_.reader = this;
    }
    ~PlainReader() { out_.lineOf = nullptr; }
    PlainReader(const PlainReader&) = delete;
    PlainReader& operator=(const PlainReader&) = delete;

    // Reports what the bytes hold up to the last whole token; the bytes used,
    // or nothing to give up. last: no more bytes follow.
    std::optional<std::size_t> read(std::string_view data, bool last)
    {
        begin_ = data.data();
        end_ = data.data() + data.size();
        last_ = last;
        const char* p = begin_;
        if (atStart_) {
            if (!last && data.size() < 3)
                return 0;
            if (data.starts_with("\xEF\xBB\xBF"))
                p += 3;
        }
        while (p < end_) {
            Step step;
            if (*p == '<')
                step = markup(p);
            else if (depth() > 0)
                step = text(p);
            else
                step = isBlank(*p) ? (++p, Step::Done) : Step::GiveUp;
            if (step == Step::Done)
                atStart_ = false;
            if (step == Step::GiveUp)
                return std::nullopt;
            if (step == Step::More)
                break;
        }
        if (last && (p != end_ || !rootEnded_))
            return std::nullopt;
        return std::size_t(p - begin_);
    }

    // The next buffer ends at this offset of a regular file, which holds this
    // many bytes after it.
    void readsFile(int fd, std::size_t endOffset, std::size_t bytesAfter)
    {
        fd_ = fd;
        fileOffset_ = endOffset;
        fileBytesAfter_ = bytesAfter;
    }

    // How far a handler's run went past the buffer, to be skipped in the file.
    std::size_t skipInFile() const { return skipInFile_; }

    // The first bytes of the buffer are done with: lines not yet counted in
    // them are counted before they go.
    void passed(std::size_t used)
    {
        if (countedTo_ < used) {
            linesBefore_ += lineEnds(std::string_view(begin_ + countedTo_, used - countedTo_));
            countedTo_ = used;
        }
        countedTo_ -= used;
        skipInFile_ = 0;
    }

private:
    static unsigned long lineEnds(std::string_view bytes)
    {
        unsigned long n = 0;
        for (const char* p = bytes.data(); (p = static_cast<const char*>(std::memchr(p, '\n', std::size_t(bytes.data() + bytes.size() - p)))); ++p)
            ++n;
        return n;
    }
    // Asked in document order, so each byte is counted once.
    static unsigned long lineOf(const void* reader)
    {
        PlainReader& r = *static_cast<PlainReader*>(const_cast<void*>(reader));
        const std::size_t offset = std::size_t(r.tagAt_ - r.begin_);
        if (offset > r.countedTo_) {
            r.linesBefore_ += lineEnds(std::string_view(r.begin_ + r.countedTo_, offset - r.countedTo_));
            r.countedTo_ = offset;
        }
        return 1 + r.linesBefore_;
    }

    std::size_t depth() const { return openStarts_.size(); }

    // After a tag inside the root, a handler may read what follows itself.
    void offerRun(const char*& p)
    {
        if (!out_.onRun || depth() == 0)
            return;
        const std::string_view buffered(p, std::size_t(end_ - p));
        const BytesAfter bytes(buffered, fd_, fileOffset_, last_ ? 0 : fileBytesAfter_);
        const RunRead run = out_.onRun(bytes);
        if (run.bytes <= buffered.size()) {
            p += run.bytes;
            return;
        }
        // Beyond the buffer: its lines are counted here, the file is read on
        // after the run.
        linesBefore_ += lineEnds(std::string_view(begin_ + countedTo_, std::size_t(p - begin_) - countedTo_)) + run.lineEnds;
        countedTo_ = std::size_t(end_ - begin_);
        skipInFile_ = run.bytes - buffered.size();
        p = end_;
    }
    // A token that runs past the bytes here waits for more, unless none come.
    Step past() const { return last_ ? Step::GiveUp : Step::More; }

    void piece(std::string_view text, bool cdata)
    {
        if (text.empty())
            return;
        inText_ = true;
        if (out_.onText)
            out_.onText(text, cdata);
    }

    void endText()
    {
        if (!inText_)
            return;
        inText_ = false;
        if (out_.onTextEnd)
            out_.onTextEnd(false);
    }

    // Text up to the next markup, in pieces: runs as they stand, each
    // reference and CR-LF on its own.
    Step text(const char*& p)
    {
        const char* run = p;
        while (p < end_) {
            const auto c = static_cast<unsigned char>(*p);
            if (!kTextStops[c]) {
                ++p;
                continue;
            }
            if (c >= 0x80) {
                const int length = utf8Length(reinterpret_cast<const unsigned char*>(p), reinterpret_cast<const unsigned char*>(end_));
                if (length > 0) {
                    p += length;
                    continue;
                }
                if (length == 0)
                    return Step::GiveUp;
                piece({run, std::size_t(p - run)}, false);
                return past();
            }
            piece({run, std::size_t(p - run)}, false);
            if (c == '<')
                return Step::Done;
            Step step = Step::GiveUp;
            if (c == '&')
                step = reference(p);
            else if (c == '\r')
                step = lineEnd(p);
            else if (c == ']')
                step = bracket(p);
            if (step != Step::Done)
                return step;
            run = p;
        }
        piece({run, std::size_t(p - run)}, false);
        return last_ ? Step::GiveUp : Step::More;
    }

    // CR and CR-LF read as LF.
    Step lineEnd(const char*& p)
    {
        if (p + 1 == end_ && !last_)
            return Step::More;
        piece("\n", false);
        p += (p + 1 < end_ && p[1] == '\n') ? 2 : 1;
        return Step::Done;
    }

    // "]]>" may not stand in text.
    Step bracket(const char*& p)
    {
        if (end_ - p < 3 && !last_)
            return Step::More;
        if (std::string_view(p, std::size_t(std::min<std::ptrdiff_t>(3, end_ - p))) == "]]>")
            return Step::GiveUp;
        piece("]", false);
        ++p;
        return Step::Done;
    }

    Step reference(const char*& p)
    {
        std::string resolved;
        const Step step = resolve(p, resolved);
        if (step == Step::Done)
            piece(resolved, false);
        return step;
    }

    // The character a reference at p stands for, appended; p moves past it.
    Step resolve(const char*& p, std::string& out)
    {
        constexpr std::ptrdiff_t kLongest = 24;
        const char* const limit = end_ - p > kLongest ? p + kLongest : end_;
        const char* const semicolon = std::find(p + 1, limit, ';');
        if (semicolon == limit)
            return limit == end_ ? past() : Step::GiveUp;
        const std::string_view name(p + 1, std::size_t(semicolon - p - 1));
        p = semicolon + 1;
        static constexpr std::pair<std::string_view, char> kNamed[] = {
            {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
        for (const auto& [entity, c] : kNamed)
            if (name == entity) {
                out += c;
                return Step::Done;
            }
        if (name.size() < 2 || name[0] != '#')
            return Step::GiveUp;
        const bool hex = name[1] == 'x';
        const std::string_view digits = name.substr(hex ? 2 : 1);
        if (digits.empty())
            return Step::GiveUp;
        unsigned long value = 0;
        for (const char d : digits) {
            int digit;
            if (d >= '0' && d <= '9')
                digit = d - '0';
            else if (hex && d >= 'a' && d <= 'f')
                digit = d - 'a' + 10;
            else if (hex && d >= 'A' && d <= 'F')
                digit = d - 'A' + 10;
            else
                return Step::GiveUp;
            value = value * (hex ? 16 : 10) + unsigned(digit);
            if (value > 0x10FFFF)
                return Step::GiveUp;
        }
        if (!isCharValue(value))
            return Step::GiveUp;
        appendUtf8(out, value);
        return Step::Done;
    }

    Step markup(const char*& p)
    {
        if (end_ - p < 2)
            return past();
        switch (p[1]) {
        case '/':
            return endTag(p);
        case '!':
            return declaration(p);
        case '?':
            return atStart_ ? xmlDeclaration(p) : Step::GiveUp;
        default:
            return startTag(p);
        }
    }

    // The length of the ASCII name at p; 0 when none starts there.
    std::size_t nameAt(const char* p) const
    {
        if (p == end_ || !(kXmlNameChars[static_cast<unsigned char>(*p)] & 1))
            return 0;
        const char* q = p + 1;
        while (q < end_ && kXmlNameChars[static_cast<unsigned char>(*q)])
            ++q;
        return std::size_t(q - p);
    }

    Step startTag(const char*& p)
    {
        const char* const tagAt = p;
        if (rootEnded_)
            return Step::GiveUp;
        const char* q = p + 1;
        const std::size_t nameLength = nameAt(q);
        if (nameLength == 0 || q + nameLength == end_)
            return q + nameLength == end_ ? past() : Step::GiveUp;
        const std::string_view name(q, nameLength);
        q += nameLength;
        attributes_.clear();
        valueText_.clear();
        bool empty = false;
        for (;;) {
            const char* const afterName = q;
            q = skipBlanks(q, end_);
            if (q == end_)
                return past();
            if (*q == '>') {
                ++q;
                break;
            }
            if (*q == '/') {
                if (q + 1 == end_)
                    return past();
                if (q[1] != '>')
                    return Step::GiveUp;
                q += 2;
                empty = true;
                break;
            }
            if (q == afterName)
                return Step::GiveUp; // attributes stand apart
            if (const Step step = attribute(q); step != Step::Done)
                return step;
        }
        p = q;
        endText();
        tagAt_ = tagAt;
        report(name, empty);
        offerRun(p);
        return Step::Done;
    }

    // name = "value". A plain value is seen where it stands; one with
    // references or blanks other than spaces is written out in valueText_.
    Step attribute(const char*& p)
    {
        constexpr std::size_t kMostAttributes = 64;
        const std::size_t nameLength = nameAt(p);
        if (nameLength == 0)
            return p + nameLength == end_ ? past() : Step::GiveUp;
        if (attributes_.size() == kMostAttributes)
            return Step::GiveUp;
        const std::string_view name(p, nameLength);
        const char* q = skipBlanks(p + nameLength, end_);
        if (q == end_)
            return past();
        if (*q != '=')
            return Step::GiveUp;
        q = skipBlanks(q + 1, end_);
        if (q == end_)
            return past();
        const char quote = *q++;
        if (quote != '"' && quote != '\'')
            return Step::GiveUp;
        for (const Attribute& earlier : attributes_)
            if (sameName(earlier.name, name))
                return Step::GiveUp; // an attribute given twice
        const char* const quoteAt = static_cast<const char*>(std::memchr(q, quote, std::size_t(end_ - q)));
        if (!quoteAt)
            return past();
        if (std::none_of(q, quoteAt, [](char c) { return kValueStops[static_cast<unsigned char>(c)]; })) {
            attributes_.push_back({name, std::string_view(q, std::size_t(quoteAt - q)), 0, 0});
            p = quoteAt + 1;
            return Step::Done;
        }
        const std::size_t from = valueText_.size();
        while (q < quoteAt) {
            const auto c = static_cast<unsigned char>(*q);
            if (c == '<')
                return Step::GiveUp;
            if (c == '&') {
                if (const Step step = resolve(q, valueText_); step != Step::Done)
                    return step;
                continue;
            }
            if (c >= 0x80) {
                const int length = utf8Length(reinterpret_cast<const unsigned char*>(q), reinterpret_cast<const unsigned char*>(quoteAt));
                if (length <= 0)
                    return Step::GiveUp;
                valueText_.append(q, std::size_t(length));
                q += length;
                continue;
            }
            if (c < 0x20 && !isBlank(char(c)))
                return Step::GiveUp;
            // Line ends and tabs read as spaces, CR-LF as one.
            if (c == '\r' && q + 1 < quoteAt && q[1] == '\n')
                ++q;
            valueText_ += c < 0x20 ? ' ' : char(c);
            ++q;
        }
        attributes_.push_back({name, {}, from, valueText_.size()});
        p = quoteAt + 1;
        return Step::Done;
    }

    void report(std::string_view name, bool empty)
    {
        reported_.clear();
        for (const Attribute& a : attributes_)
            reported_.push_back({a.name, a.value.data() ? a.value : std::string_view(valueText_).substr(a.from, a.to - a.from)});
        openStarts_.push_back(openNames_.size());
        openNames_.append(name);
        if (out_.onElement)
            out_.onElement(XmlElement{name, empty, reported_});
        if (!empty && out_.onStartTag)
            out_.onStartTag(name);
        if (empty)
            closeElement();
    }

    void closeElement()
    {
        const std::size_t start = openStarts_.back();
        if (out_.onEndTag)
            out_.onEndTag(std::string_view(openNames_).substr(start));
        openNames_.resize(start);
        openStarts_.pop_back();
        rootEnded_ = openStarts_.empty();
    }

    Step endTag(const char*& p)
    {
        if (depth() == 0)
            return Step::GiveUp;
        tagAt_ = p;
        const char* q = p + 2;
        const std::size_t nameLength = nameAt(q);
        if (q + nameLength == end_)
            return past();
        if (!sameName(std::string_view(q, nameLength), std::string_view(openNames_).substr(openStarts_.back())))
            return Step::GiveUp;
        q = skipBlanks(q + nameLength, end_);
        if (q == end_)
            return past();
        if (*q != '>')
            return Step::GiveUp;
        p = q + 1;
        endText();
        closeElement();
        offerRun(p);
        return Step::Done;
    }

    // Comments anywhere, CDATA sections inside the root element; a document
    // type goes to expat.
    Step declaration(const char*& p)
    {
        constexpr std::string_view kComment = "<!--";
        constexpr std::string_view kCdata = "<![CDATA[";
        const std::string_view rest(p, std::size_t(end_ - p));
        if (rest.starts_with(kComment))
            return comment(p);
        if (rest.starts_with(kCdata))
            return depth() > 0 ? cdata(p) : Step::GiveUp;
        if (kComment.starts_with(rest) || kCdata.starts_with(rest))
            return past();
        return Step::GiveUp;
    }

    // Whether the characters XML allows are all there is in [p, end).
    static bool allowedCharacters(const char* p, const char* end)
    {
        while (p < end) {
            const auto c = static_cast<unsigned char>(*p);
            if (c < 0x80) {
                if (c < 0x20 && !isBlank(char(c)))
                    return false;
                ++p;
                continue;
            }
            const int length = utf8Length(reinterpret_cast<const unsigned char*>(p), reinterpret_cast<const unsigned char*>(end));
            if (length <= 0)
                return false;
            p += length;
        }
        return true;
    }

    Step comment(const char*& p)
    {
        const std::string_view rest(p + 4, std::size_t(end_ - p - 4));
        const std::size_t dashes = rest.find("--");
        if (dashes == std::string_view::npos || dashes + 2 == rest.size())
            return past();
        if (rest[dashes + 2] != '>' || !allowedCharacters(rest.data(), rest.data() + dashes))
            return Step::GiveUp;
        p = rest.data() + dashes + 3;
        endText();
        return Step::Done;
    }

    Step cdata(const char*& p)
    {
        const std::string_view rest(p + 9, std::size_t(end_ - p - 9));
        const std::size_t close = rest.find("]]>");
        if (close == std::string_view::npos)
            return past();
        const std::string_view content = rest.substr(0, close);
        if (!allowedCharacters(content.data(), content.data() + content.size()))
            return Step::GiveUp;
        endText();
        // Line ends read as LF, as in text.
        std::size_t from = 0;
        for (std::size_t cr = content.find('\r'); cr != std::string_view::npos; cr = content.find('\r', from)) {
            piece(content.substr(from, cr - from), true);
            piece("\n", true);
            from = cr + 1 + (cr + 1 < content.size() && content[cr + 1] == '\n');
        }
        piece(content.substr(from), true);
        endText();
        p = rest.data() + close + 3;
        return Step::Done;
    }

    // <?xml version="1.0" encoding="UTF-8" standalone="yes"?>, the encoding
    // and standalone parts optional; anything else goes to expat.
    Step xmlDeclaration(const char*& p)
    {
        const std::string_view rest(p, std::size_t(end_ - p));
        const std::size_t close = rest.find("?>");
        if (close == std::string_view::npos)
            return rest.size() > 256 ? Step::GiveUp : past();
        std::string_view inside = rest.substr(0, close);
        if (!inside.starts_with("<?xml") || inside.size() == 5 || !isBlank(inside[5]))
            return Step::GiveUp;
        inside.remove_prefix(5);
        static constexpr std::string_view kParts[] = {"version", "encoding", "standalone"};
        std::size_t next = 0;
        for (;;) {
            const std::size_t blanks = inside.find_first_not_of(" \t\r\n");
            if (blanks == std::string_view::npos)
                break;
            if (blanks == 0)
                return Step::GiveUp;
            inside.remove_prefix(blanks);
            const std::size_t equals = inside.find('=');
            if (equals == std::string_view::npos)
                return Step::GiveUp;
            std::string_view name = inside.substr(0, equals);
            name = name.substr(0, name.find_last_not_of(" \t\r\n") + 1);
            const std::size_t first = next;
            while (next < std::size(kParts) && kParts[next] != name)
                ++next;
            if (next == std::size(kParts) || (first == 0 && next != 0))
                return Step::GiveUp; // an unknown part, one out of order, or no version first
            inside.remove_prefix(equals + 1);
            inside.remove_prefix(std::min(inside.size(), inside.find_first_not_of(" \t\r\n")));
            if (inside.empty() || (inside[0] != '"' && inside[0] != '\''))
                return Step::GiveUp;
            const std::size_t end = inside.find(inside[0], 1);
            if (end == std::string_view::npos)
                return Step::GiveUp;
            const std::string_view value = inside.substr(1, end - 1);
            inside.remove_prefix(end + 1);
            const bool known = next == 0 ? value == "1.0"
                : next == 1              ? value.size() == 5 && (value[0] | 0x20) == 'u' && (value[1] | 0x20) == 't'
                        && (value[2] | 0x20) == 'f' && value.substr(3) == "-8"
                                         : value == "yes" || value == "no";
            if (!known)
                return Step::GiveUp;
            ++next;
        }
        if (next == 0)
            return Step::GiveUp;
        p += close + 2;
        return Step::Done;
    }

    const XmlEvents& out_;
    const char* tagAt_ = nullptr;   // of the tag being reported
    unsigned long linesBefore_ = 0; // line ends before countedTo_ in the buffer
    std::size_t countedTo_ = 0;
    const char* begin_ = nullptr;
    const char* end_ = nullptr;
    int fd_ = -1;
    std::size_t fileOffset_ = 0;
    std::size_t fileBytesAfter_ = 0;
    std::size_t skipInFile_ = 0;
    bool last_ = false;
    bool atStart_ = true;
    bool rootEnded_ = false;
    bool inText_ = false;
    std::string openNames_;              // the names of the open elements, one after the other
    std::vector<std::size_t> openStarts_; // where each begins in openNames_
    // The start tag's attributes while it is read: the value where it stands,
    // else [from, to) of valueText_, which may still move.
    struct Attribute {
        std::string_view name;
        std::string_view value;
        std::size_t from, to;
    };
    std::vector<Attribute> attributes_;
    std::string valueText_;
    std::vector<XmlAttribute> reported_;
};

} // namespace

std::optional<ScanProblem> scanPlainText(std::string_view document, const XmlEvents& events)
{
    PlainReader reader(events);
    if (!reader.read(document, true))
        return std::nullopt;
    return ScanProblem{};
}

std::optional<ScanProblem> scanPlainFile(int fd, const XmlEvents& events)
{
    PlainReader reader(events);
    struct stat status {};
    const bool regular = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    std::size_t offset = 0; // of the buffer's end in the file
    // A token longer than a piece is read again from its start with the next,
    // so the piece grows with what is pending: the rereads add up to no more
    // than twice the token.
    constexpr std::size_t kChunk = 1 << 20;
    std::string buffer;
    std::size_t pending = 0;
    for (;;) {
        const std::size_t chunk = std::max(kChunk, pending);
        buffer.resize(pending + chunk);
        const long length = readFully(fd, buffer.data() + pending, chunk);
        if (length < 0)
            return unreadableProblem(errno);
        const std::size_t got = std::size_t(length);
        const bool last = got < chunk;
        offset += got;
        const std::size_t inFile = regular && std::size_t(status.st_size) > offset ? std::size_t(status.st_size) - offset : 0;
        reader.readsFile(fd, offset, inFile);
        const std::string_view data(buffer.data(), pending + got);
        const std::optional<std::size_t> used = reader.read(data, last);
        if (!used)
            return std::nullopt;
        if (last)
            return ScanProblem{};
        if (const std::size_t skip = reader.skipInFile()) {
            if (::lseek(fd, off_t(skip), SEEK_CUR) < 0)
                return std::nullopt;
            offset += skip;
        }
        reader.passed(*used);
        pending = data.size() - *used;
        std::memmove(buffer.data(), buffer.data() + *used, pending);
    }
}

} // namespace vt

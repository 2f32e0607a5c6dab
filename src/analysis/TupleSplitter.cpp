#include "TupleSplitter.h"

#include <cstdint>

namespace vt {
namespace {

// Maximal runs of characters other than the comma.
int commaFields(std::string_view token)
{
    int fields = 0;
    bool inField = false;
    for (const char c : token) {
        const bool fieldChar = c != ',';
        if (fieldChar && !inField)
            ++fields;
        inField = fieldChar;
    }
    return fields;
}

// A plain decimal ([sign]digits[.digits]) as one exact division reads it.
struct PlainField {
    const char* end = nullptr; // the character after it, which lies before the text's end
    std::uint64_t mantissa = 0;
    std::uint8_t fractionDigits = 0;
    bool negative = false;
};

// Kept in locals until the whole tuple is read: stores through the tuple
// would make the compiler read the text's bytes again.
[[gnu::always_inline]] inline bool readPlainField(const char* p, const char* end, PlainField& field)
{
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+'))
        negative = *p++ == '-';
    std::uint64_t mantissa = 0;
    // Whole parts are short: one by one costs less than eight at a time.
    const char* const integerStart = p;
    for (; p < end && *p >= '0' && *p <= '9'; ++p)
        mantissa = mantissa * 10 + std::uint64_t(*p - '0');
    std::size_t digits = std::size_t(p - integerStart);
    std::size_t fractionDigits = 0;
    if (p < end && *p == '.') {
        const char* const fractionStart = ++p;
        p = gatherDigits(p, end, mantissa);
        fractionDigits = std::size_t(p - fractionStart);
        digits += fractionDigits;
    }
    if (digits == 0 || p >= end || !isExactDecimal(mantissa, digits, -int(fractionDigits)))
        return false;
    field = {p, mantissa, std::uint8_t(fractionDigits), negative};
    return true;
}

} // namespace

TupleSplitter::TupleSplitter(std::string_view coordText)
{
    extend(coordText);
    strip();
}

void TupleSplitter::extend(std::string_view longerText)
{
    std::size_t end = longerText.size();
    while (end > pos_ && isBlank(longerText[end - 1]))
        --end;
    text_ = longerText.substr(0, end);
}

void TupleSplitter::strip()
{
    while (pos_ < text_.size() && isBlank(text_[pos_]))
        ++pos_;
}

std::size_t TupleSplitter::findBlank() const
{
    for (std::size_t i = pos_; i < text_.size(); ++i)
        if (isBlank(text_[i]))
            return i;
    return std::string_view::npos;
}

// Without a comma the field is empty and nothing is consumed.
std::string_view TupleSplitter::takeBeforeComma()
{
    const std::size_t comma = text_.find(',', pos_);
    if (comma == std::string_view::npos)
        return text_.substr(pos_, 0);
    const std::string_view field = text_.substr(pos_, comma - pos_);
    pos_ = comma + 1;
    return field;
}

TupleSplitter::Token TupleSplitter::scanToken() const
{
    Token token;
    for (std::size_t i = pos_; i < text_.size(); ++i) {
        const char c = text_[i];
        if (isBlank(c)) {
            token.end = i;
            break;
        }
        if (c == ',' && token.commaCount < 3)
            token.commas[token.commaCount++] = i;
    }
    return token;
}

bool readPlainTuple(std::string_view whole, std::size_t& pos, TupleTexts& tuple)
{
    const char* const text = whole.data();
    const char* const end = text + whole.size();
    PlainField lon, lat, alt;
    if (!readPlainField(text + pos, end, lon) || *lon.end != ','
        || !readPlainField(lon.end + 1, end, lat) || *lat.end != ','
        || !readPlainField(lat.end + 1, end, alt) || !isBlank(*alt.end))
        return false;
    tuple.lon = {text + pos, std::size_t(lon.end - (text + pos))};
    tuple.lat = {lon.end + 1, std::size_t(lat.end - (lon.end + 1))};
    tuple.alt = {lat.end + 1, std::size_t(alt.end - (lat.end + 1))};
    tuple.numbers = {true, {lon.negative, lat.negative, alt.negative},
        {lon.fractionDigits, lat.fractionDigits, alt.fractionDigits}, {lon.mantissa, lat.mantissa, alt.mantissa}};
    pos = std::size_t(alt.end + 1 - text);
    return true;
}

// The usual "lon,lat,alt": the general steps of next() give exactly these
// three parts.
bool TupleSplitter::takeUsual(const Token& token, TupleTexts& tuple)
{
    const std::size_t end = token.end == std::string_view::npos ? text_.size() : token.end;
    const std::size_t comma1 = token.commas[0], comma2 = token.commas[1];
    if (token.commaCount != 2 || comma1 == pos_ || comma2 == comma1 + 1 || comma2 + 1 == end)
        return false;
    tuple.lon = text_.substr(pos_, comma1 - pos_);
    tuple.lat = text_.substr(comma1 + 1, comma2 - comma1 - 1);
    tuple.alt = text_.substr(comma2 + 1, end - comma2 - 1);
    if (token.end == std::string_view::npos) {
        pos_ = text_.size();
        last_ = true;
    } else {
        pos_ = token.end + 1;
    }
    return true;
}

TupleSplitter::Step TupleSplitter::nextUsual(TupleTexts& tuple)
{
    strip();
    tuple.numbers.valid = false;
    if (readPlainTuple(text_, pos_, tuple))
        return Step::Tuple;
    const Token token = scanToken();
    if (token.end == std::string_view::npos)
        return Step::NeedMore;
    return takeUsual(token, tuple) ? Step::Tuple : Step::Unusual;
}

bool TupleSplitter::next(TupleTexts& tuple)
{
    if (last_ || pos_ >= text_.size())
        return false;
    strip();
    tuple.numbers.valid = false;
    if (readPlainTuple(text_, pos_, tuple))
        return true;
    const Token shape = scanToken();
    if (takeUsual(shape, tuple))
        return true;

    const std::string_view token = text_.substr(pos_, shape.end == std::string_view::npos ? shape.end : shape.end - pos_);
    if (commaFields(token) == 3) {
        strip();
        tuple.lon = takeBeforeComma();
        strip();
        tuple.lat = takeBeforeComma();
        strip();
        const std::size_t blank = findBlank();
        if (blank != std::string_view::npos) {
            tuple.alt = text_.substr(pos_, blank - pos_);
            pos_ = blank + 1;
        } else {
            tuple.alt = text_.substr(pos_);
            last_ = true;
        }
        return true;
    }

    strip();
    tuple.lon = takeBeforeComma();
    strip();
    const std::size_t blank = findBlank();
    if (blank != std::string_view::npos) {
        tuple.lat = text_.substr(pos_, blank - pos_);
        pos_ = blank + 1;
        tuple.alt = text_.substr(pos_);
    } else {
        tuple.lat = text_.substr(pos_);
        pos_ = text_.size();
        tuple.alt = text_.substr(pos_);
        last_ = true;
    }
    return true;
}

} // namespace vt

/*
 * Cuts a coordinate text into longitude, latitude and altitude parts, one tuple at a time, as
 * views into that text, so its bytes must outlive them. next() tries three ways in turn:
 * readPlainTuple, which also gathers the digits; takeUsual, which works from the comma positions
 * scanToken found; and general steps for whatever is left. nextUsual stops short of the general
 * steps and tells its caller why. The first two ways move pos_ only on success, so the next one
 * starts at the same character.
 */
#include "TupleSplitter.h"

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

} // namespace

TupleSplitter::TupleSplitter(std::string_view coordText)
{
    extend(coordText);
    strip();
}

// The longer text must begin with the characters already passed, since pos_ stays an index into
// it. Dropping the blanks at the end leaves the last tuple open: for "1,2,3 " nextUsual answers
// NeedMore until something follows the blank.
void TupleSplitter::extend(std::string_view longerText)
{
    std::size_t end = longerText.size();
    while (end > pos_ && isTupleBlank(longerText[end - 1]))
        --end;
    text_ = longerText.substr(0, end);
}

void TupleSplitter::strip()
{
    while (pos_ < text_.size() && isTupleBlank(text_[pos_]))
        ++pos_;
}

std::size_t TupleSplitter::findBlank() const
{
    for (std::size_t i = pos_; i < text_.size(); ++i)
        if (isTupleBlank(text_[i]))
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
        if (isTupleBlank(c)) {
            token.end = i;
            break;
        }
        // Counting stops at three, which is enough to tell takeUsual that there are too many
        // commas.
        if (c == ',' && token.commaCount < 3)
            token.commas[token.commaCount++] = i;
    }
    return token;
}

// On failure pos is unchanged, but the parts in tuple may already be overwritten; numbers.valid is
// set only once all three numbers have passed.
bool readPlainTuple(std::string_view whole, std::size_t& pos, TupleTexts& tuple)
{
    const char* const text = whole.data();
    const std::size_t size = whole.size();
    std::string_view* const fields[3] = {&tuple.lon, &tuple.lat, &tuple.alt};
    ReadNumbers& read = tuple.numbers;
    std::size_t i = pos;
    for (int field = 0; field < 3; ++field) {
        const std::size_t start = i;
        bool negative = false;
        if (i < size && (text[i] == '-' || text[i] == '+'))
            negative = text[i++] == '-';
        std::uint64_t mantissa = 0;
        const std::size_t integerStart = i;
        i = std::size_t(gatherDigits(text + i, text + size, mantissa) - text);
        std::size_t digits = i - integerStart;
        std::size_t fractionDigits = 0;
        if (i < size && text[i] == '.') {
            const std::size_t fractionStart = ++i;
            // The fraction continues the same mantissa: "-12.50" leaves 1250, two fraction digits
            // and the negative flag.
            i = std::size_t(gatherDigits(text + i, text + size, mantissa) - text);
            fractionDigits = i - fractionStart;
            digits += fractionDigits;
        }
        // The altitude must end at a blank inside the text, so a tuple that ends the text fails
        // here and is left to takeUsual.
        if (digits == 0 || i >= size || (field < 2 ? text[i] != ',' : !isTupleBlank(text[i])))
            return false;
        if (!isExactDecimal(mantissa, digits, -int(fractionDigits)))
            return false;
        read.mantissa[field] = mantissa;
        read.fractionDigits[field] = std::uint8_t(fractionDigits);
        read.negative[field] = negative;
        *fields[field] = whole.substr(start, i - start);
        ++i;
    }
    read.valid = true;
    pos = i;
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
    // Without a closing blank the altitude may still grow, "40" into "400", so nothing is taken
    // yet.
    if (token.end == std::string_view::npos)
        return Step::NeedMore;
    return takeUsual(token, tuple) ? Step::Tuple : Step::Unusual;
}

bool TupleSplitter::next(TupleTexts& tuple)
{
    if (last_ || pos_ >= text_.size())
        return false;
    strip();
    // Callers reuse one TupleTexts, so a flag left from the tuple before would pair its old
    // numbers with the new texts.
    tuple.numbers.valid = false;
    if (readPlainTuple(text_, pos_, tuple))
        return true;
    const Token shape = scanToken();
    if (takeUsual(shape, tuple))
        return true;

    const std::string_view token = text_.substr(pos_, shape.end == std::string_view::npos ? shape.end : shape.end - pos_);
    // Empty fields are not counted: "1,,2,3" also has three, and gives longitude "1", an empty
    // latitude and altitude "2,3".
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
            // pos_ still stands at the altitude, so this flag alone ends the next call.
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
        // The altitude is the whole remaining text and is not consumed: "8,47 9,48,0" gives
        // latitude "47" and altitude "9,48,0", and the next tuple starts at the 9.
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

#include "TupleSplitter.h"

namespace vt {
namespace {

// All four blanks lie at or below the space, so most characters take one comparison.
bool isBlank(char c) { return static_cast<unsigned char>(c) <= ' ' && (c == ' ' || c == '\t' || c == '\r' || c == '\n'); }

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

// The usual "lon,lat,alt" token from pos_ to tokenEnd: the general steps of
// next() give exactly these three parts.
bool TupleSplitter::takeUsual(std::size_t tokenEnd, TupleTexts& tuple)
{
    const std::string_view token = text_.substr(pos_, tokenEnd == std::string_view::npos ? std::string_view::npos : tokenEnd - pos_);
    const std::size_t comma1 = token.find(',');
    const std::size_t comma2 = comma1 == std::string_view::npos ? comma1 : token.find(',', comma1 + 1);
    if (comma1 == std::string_view::npos || comma1 == 0 || comma2 == std::string_view::npos || comma2 == comma1 + 1
        || comma2 + 1 >= token.size() || token.find(',', comma2 + 1) != std::string_view::npos)
        return false;
    tuple.lon = token.substr(0, comma1);
    tuple.lat = token.substr(comma1 + 1, comma2 - comma1 - 1);
    tuple.alt = token.substr(comma2 + 1);
    if (tokenEnd == std::string_view::npos) {
        pos_ = text_.size();
        last_ = true;
    } else {
        pos_ = tokenEnd + 1;
    }
    return true;
}

TupleSplitter::Step TupleSplitter::nextUsual(TupleTexts& tuple)
{
    strip();
    const std::size_t tokenEnd = findBlank();
    if (tokenEnd == std::string_view::npos)
        return Step::NeedMore;
    return takeUsual(tokenEnd, tuple) ? Step::Tuple : Step::Unusual;
}

bool TupleSplitter::next(TupleTexts& tuple)
{
    if (last_ || pos_ >= text_.size())
        return false;
    strip();
    const std::size_t tokenEnd = findBlank();
    const std::string_view token = text_.substr(pos_, tokenEnd == std::string_view::npos ? std::string_view::npos : tokenEnd - pos_);

    if (takeUsual(tokenEnd, tuple))
        return true;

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

#pragma once
#include "Blanks.h"
#include "NumberRule.h"

#include <cstdint>
#include <string_view>

namespace vt {

// The three numbers of a tuple (longitude, latitude, altitude), when the
// splitter read them on its way: all three plain decimals whose value one
// exact division gives (exactFraction).
struct ReadNumbers {
    bool valid = false;
    bool negative[3] = {};
    std::uint8_t fractionDigits[3] = {};
    std::uint64_t mantissa[3] = {};

    double value(int i) const { return exactFraction(mantissa[i], fractionDigits[i], negative[i]); }
};

// The three texts of one tuple (longitude, latitude, altitude), views into the
// coordinate text.
struct TupleTexts {
    std::string_view lon;
    std::string_view lat;
    std::string_view alt;
    ReadNumbers numbers;
};

// The usual "lon,lat,alt" at pos with a blank after it, each field a plain
// decimal ([sign]digits[.digits]), split and read in one pass: pos moves past
// the blank. False, with pos unchanged, for anything else. Such a tuple splits
// the same whatever text follows, so separate runs of them can be split side
// by side.
bool readPlainTuple(std::string_view text, std::size_t& pos, TupleTexts& tuple);

// Splits coordinate text into tuples. Tab, CR and LF separate like a blank, and
// blanks at both ends are dropped first, so indented CDATA loads.
class TupleSplitter {
public:
    explicit TupleSplitter(std::string_view coordText);

    // The next tuple, or false when the text is used up.
    bool next(TupleTexts& tuple);

    // For a text that is still being written: the next tuple only when it is
    // the usual "lon,lat,alt" with a blank after it, which no later text can
    // change. NeedMore: its end is not written yet; Unusual: only the whole
    // text can tell how it splits.
    enum class Step { Tuple, NeedMore, Unusual };
    Step nextUsual(TupleTexts& tuple);

    // The same text, written further; splitting goes on where it stopped.
    void extend(std::string_view longerText);

    // The text as far as it is known (blanks at its end left out) and where
    // splitting stands; resumeAt moves on to a place past tuples taken
    // elsewhere (readPlainTuple).
    std::string_view text() const { return text_; }
    std::size_t position() const { return pos_; }
    void resumeAt(std::size_t pos) { pos_ = pos; }

private:
    // Where the token at pos_ ends (npos: with the text) and where its first
    // commas lie, found in one pass.
    struct Token {
        std::size_t end = std::string_view::npos;
        std::size_t commas[3] = {};
        int commaCount = 0;
    };
    Token scanToken() const;
    bool takeUsual(const Token& token, TupleTexts& tuple);
    void strip();
    std::string_view takeBeforeComma();
    std::size_t findBlank() const;

    std::string_view text_;
    std::size_t pos_ = 0;
    bool last_ = false;
};

} // namespace vt

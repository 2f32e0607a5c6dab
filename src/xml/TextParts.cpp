/*
 * Builds whole text parts out of the pieces a scanner reports. Pieces gather in one string through
 * add, and end trims it, hands it to the receiver if anything is left, and resets for the next
 * part. Blank state carries over between pieces because it is read back from the string's last
 * character.
 */
#include "TextParts.h"

#include "Blanks.h"
#include "CutText.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace vt {

// Works in place over the appended bytes, so the text is read once.
void appendNormalised(std::string& text, std::string_view piece)
{
    const std::size_t start = text.size();
    // "a " followed by " b" gives "a b": the space already stored swallows the next blank.
    bool afterBlank = start == 0 || text.back() == ' ';
    text.append(piece);
    char* out = text.data() + start;
    const char* in = out;
    const char* const end = text.data() + text.size();
    while (in < end) {
        // Runs without any character at or below the space move eight at a time.
        while (end - in >= 8) {
            std::uint64_t word;
            std::memcpy(&word, in, 8);
            // Nonzero if some byte is below 0x21: 0x20 - 0x21 borrows into the high bit, while
            // ~word masks out UTF-8 bytes from 0x80 up.
            if (((word - 0x2121212121212121u) & ~word & 0x8080808080808080u) != 0)
                break;
            std::memcpy(out, &word, 8);
            out += 8;
            in += 8;
            afterBlank = false;
        }
        if (in == end)
            break;
        const char c = *in++;
        if (!isBlank(c)) {
            *out++ = c;
            afterBlank = false;
        } else if (!afterBlank) {
            *out++ = ' ';
            afterBlank = true;
        }
    }
    text.resize(std::size_t(out - text.data()));
}

TextParts::TextParts(std::function<void(std::string&& part)> receiver)
    : receiver_(std::move(receiver))
{
}

void TextParts::add(std::string_view piece, bool cdata)
{
    cdata_ = cdata;
    if (cdata)
        text_.append(piece);
    else if (!text_.empty() || !std::all_of(piece.begin(), piece.end(), isBlank))
        appendNormalised(text_, piece); // blanks at the start of a part are dropped anyway
}

void TextParts::end(bool cut)
{
    if (cut)
        text_.resize(completeTuplesOf(text_).size());
    else if (!cdata_ && !text_.empty() && text_.back() == ' ')
        text_.pop_back();
    if (!text_.empty())
        receiver_(std::move(text_));
    // Needed even after the move, which leaves the string's content unspecified.
    clear();
}

void TextParts::clear()
{
    text_.clear();
    cdata_ = false;
}

void TextParts::listenTo(XmlEvents& scanner)
{
    // Both handlers capture this, so the object must stay in place while the scanner can call
    // them.
    scanner.onText = [this](std::string_view piece, bool cdata) { add(piece, cdata); };
    scanner.onTextEnd = [this](bool cut) { end(cut); };
}

} // namespace vt

/*
 * Turns file name bytes into text and back by alternating between two kinds of pieces: stretches
 * that convert as ordinary UTF-8, and single bytes carried as lone low surrogates. validSequence
 * decides where a stretch ends on the way in, isEscapedByte on the way out.
 */
#include "FileNameText.h"

namespace vt {
namespace {

// The length of the valid UTF-8 sequence at the start of bytes (no overlong
// forms, no surrogates, nothing past U+10FFFF), or 0.
qsizetype validSequence(QByteArrayView bytes)
{
    // Past the end this gives 0, which is no continuation byte, so a sequence cut short counts as
    // invalid.
    const auto byte = [&](qsizetype i) { return i < bytes.size() ? uchar(bytes[i]) : 0u; };
    const auto continuation = [&](qsizetype i) { return (byte(i) & 0xC0) == 0x80; };
    const uint first = byte(0);
    if (first < 0x80)
        return 1;
    if (first >= 0xC2 && first <= 0xDF)
        return continuation(1) ? 2 : 0;
    if (first >= 0xE0 && first <= 0xEF) {
        const uint second = byte(1);
        const bool allowed = (first == 0xE0 && second >= 0xA0) || (first == 0xED && second < 0xA0) || (first != 0xE0 && first != 0xED);
        return allowed && continuation(1) && continuation(2) ? 3 : 0;
    }
    if (first >= 0xF0 && first <= 0xF4) {
        const uint second = byte(1);
        const bool allowed = (first == 0xF0 && second >= 0x90) || (first == 0xF4 && second < 0x90) || (first != 0xF0 && first != 0xF4);
        return allowed && continuation(1) && continuation(2) && continuation(3) ? 4 : 0;
    }
    return 0;
}

// A lone low surrogate of the escape range; the low half of a pair is a character.
bool isEscapedByte(QStringView text, qsizetype at)
{
    // For example U+1F480 is the pair D83D DC80, whose second half lies in the escape range but
    // follows a high surrogate.
    const char16_t c = text[at].unicode();
    return c >= 0xDC80 && c <= 0xDCFF && (at == 0 || !text[at - 1].isHighSurrogate());
}

} // namespace

QString fileNameText(QByteArrayView bytes)
{
    QString text;
    qsizetype at = 0;
    while (at < bytes.size()) {
        qsizetype end = at;
        for (qsizetype length; end < bytes.size() && (length = validSequence(bytes.sliced(end))) > 0;)
            end += length;
        text += QString::fromUtf8(bytes.sliced(at, end - at));
        // Only the one offending byte is escaped, E9 as U+DCE9, and the scan resumes right after
        // it. ASCII is always valid, so escapes start at U+DC80.
        if (end < bytes.size())
            text += QChar(char16_t(0xDC00 + uchar(bytes[end++])));
        at = end;
    }
    return text;
}

QByteArray fileNameBytes(QStringView text)
{
    QByteArray bytes;
    qsizetype at = 0;
    while (at < text.size()) {
        qsizetype end = at;
        while (end < text.size() && !isEscapedByte(text, end))
            ++end;
        bytes += text.sliced(at, end - at).toUtf8();
        if (end < text.size())
            bytes += char(text[end++].unicode() - 0xDC00);
        at = end;
    }
    return bytes;
}

} // namespace vt

/*
 * Builds a FIT file in memory. define() writes a definition message and remembers its fields,
 * data() and compressed() write values by that layout, and file() wraps the messages in a header
 * and checksums. A local number therefore has to be defined before its data is written, and
 * defining it again changes the layout for what follows.
 */
#include "FitWriter.h"

#include "FitCrc.h"

namespace vt::test {

namespace {

// The value 0x0102 in two bytes is 01 02 big-endian and 02 01 otherwise.
void putNumber(std::string& out, std::uint64_t value, unsigned size, bool bigEndian)
{
    for (unsigned k = 0; k < size; ++k) {
        const unsigned shift = 8 * (bigEndian ? size - 1 - k : k);
        // Fields wider than 8 bytes are filled with zeros, since shifting by 64 or more is
        // undefined.
        out += char(shift < 64 ? (value >> shift) & 0xFF : 0);
    }
}

} // namespace

FitWriter& FitWriter::define(unsigned local, std::uint16_t message, std::vector<Field> fields, bool bigEndian,
    std::vector<Field> developerFields)
{
    messages_ += char(0x40 | (developerFields.empty() ? 0 : 0x20) | local);
    messages_ += '\0';
    messages_ += char(bigEndian ? 1 : 0);
    putNumber(messages_, message, 2, bigEndian);
    messages_ += char(fields.size());
    for (const Field& f : fields)
        messages_ += {char(f.number), char(f.size), char(f.baseType)};
    if (!developerFields.empty()) {
        messages_ += char(developerFields.size());
        for (const Field& f : developerFields)
            messages_ += {char(f.number), char(f.size), char(f.baseType)};
    }
    // Joined into one list, so that values() treats both kinds alike.
    fields.insert(fields.end(), developerFields.begin(), developerFields.end());
    definitions_[local] = {std::move(fields), bigEndian};
    return *this;
}

FitWriter& FitWriter::data(unsigned local, const std::vector<Value>& v)
{
    messages_ += char(local);
    values(local, v);
    return *this;
}

FitWriter& FitWriter::compressed(unsigned local, unsigned timeOffset, const std::vector<Value>& v)
{
    // Two bits hold the local number and five the time offset: local 2 with offset 5 gives 0xC5.
    messages_ += char(0x80 | (local << 5) | (timeOffset & 0x1F));
    values(local, v);
    return *this;
}

void FitWriter::values(unsigned local, const std::vector<Value>& v)
{
    const Definition& d = definitions_[local];
    for (std::size_t k = 0; k < d.fields.size(); ++k) {
        const Field& f = d.fields[k];
        // Fields without a value get 0; surplus values are ignored.
        const Value value = k < v.size() ? v[k] : Value(0);
        if (value.isText)
            messages_ += value.text.substr(0, f.size) + std::string(f.size - std::min<std::size_t>(f.size, value.text.size()), '\0');
        else
            putNumber(messages_, std::uint64_t(value.number), f.size, d.bigEndian);
    }
}

std::string FitWriter::file(unsigned headerSize) const
{
    std::string out;
    out += char(headerSize);
    out += char(0x20);                   // protocol 2.0
    putNumber(out, 2132, 2, false);      // profile 21.32
    putNumber(out, messages_.size(), 4, false);
    out += ".FIT";
    if (headerSize == 14)
        putNumber(out, fitCrc(out), 2, false);
    out += messages_;
    // Covers header and messages, including the header's own checksum if it has one.
    putNumber(out, fitCrc(out), 2, false);
    return out;
}

} // namespace vt::test

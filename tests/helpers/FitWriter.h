#pragma once
#include <concepts>
#include <cstdint>
#include <string>
#include <vector>

namespace vt::test {

// Writes FIT files message by message, for fixtures and generated rides.
class FitWriter {
public:
    struct Field {
        std::uint8_t number, size, baseType;
    };
    // A field's value: a number written in the field's size and byte order
    // (cut to it), or text padded with NULs.
    struct Value {
        template <std::integral T>
        Value(T n) : number(std::int64_t(n)) {}
        Value(const char* t) : text(t), isText(true) {}
        std::int64_t number = 0;
        std::string text;
        bool isText = false;
    };

    // A definition message for `local`; developer fields follow the others.
    FitWriter& define(unsigned local, std::uint16_t message, std::vector<Field> fields, bool bigEndian = false,
        std::vector<Field> developerFields = {});
    // A data message of `local`'s definition: one value per field, developer fields last.
    FitWriter& data(unsigned local, const std::vector<Value>& values);
    // The same with a compressed-timestamp header (local 0–3).
    FitWriter& compressed(unsigned local, unsigned timeOffset, const std::vector<Value>& values);

    // The bytes of the messages so far: where the next one begins after the header.
    std::size_t size() const { return messages_.size(); }

    // The messages so far as one file: header of 12 or 14 bytes, data, check.
    std::string file(unsigned headerSize = 14) const;

private:
    struct Definition {
        std::vector<Field> fields;
        bool bigEndian = false;
    };
    void values(unsigned local, const std::vector<Value>& values);

    Definition definitions_[16];
    std::string messages_;
};

// FIT base type bytes.
inline constexpr std::uint8_t kFitEnum = 0x00, kFitSint8 = 0x01, kFitUint8 = 0x02, kFitSint16 = 0x83,
                              kFitUint16 = 0x84, kFitSint32 = 0x85, kFitUint32 = 0x86, kFitString = 0x07,
                              kFitFloat32 = 0x88, kFitByte = 0x0D;

} // namespace vt::test

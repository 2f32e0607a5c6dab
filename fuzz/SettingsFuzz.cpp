// Arbitrary settings files: the integer form of every value, in memory, and
// on one input in kFileShare the reads of the file, a write and a read back.
// Every read of the file reads it anew into a buffer of the 1 MiB it may
// hold, so the file round trip costs more than a hundred times the rest.
#include "IniFile.h"
#include "SettingsFile.h"

#include <QByteArrayView>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string_view>

namespace {

constexpr std::size_t kFileShare = 64;

// A plain decimal value reads as its number when that fits 32 bits, and as
// no number otherwise; other forms are left to the round trip.
void checkIntegerForm(std::string_view text)
{
    const auto value = vt::parseIniInteger(QString::fromUtf8(text.data(), qsizetype(text.size())));
    const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return;
    long long expected = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), expected);
    const bool fits = error == std::errc() && end == text.data() + text.size() && expected >= INT32_MIN && expected <= INT32_MAX;
    if (fits != value.has_value() || (fits && *value != expected))
        std::abort();
}

bool same(const vt::SettingsFile::CalculatorSettings& a, const vt::SettingsFile::CalculatorSettings& b)
{
    return a.vo2Max == b.vo2Max && a.withVo2Max == b.withVo2Max && a.men == b.men && a.age == b.age
        && a.weight == b.weight && a.hartRate == b.hartRate && a.hour == b.hour && a.min == b.min && a.res == b.res;
}

// Values for the write, taken from the input's first bytes.
vt::SettingsFile::CalculatorSettings valuesFrom(const std::uint8_t* data, std::size_t size)
{
    std::int32_t n[4] = {};
    if (size > 0)
        std::memcpy(n, data, std::min(size, sizeof n));
    vt::SettingsFile::CalculatorSettings s;
    s.vo2Max = n[0];
    s.withVo2Max = n[1] & 1;
    s.men = n[1];
    s.age = n[2];
    s.weight = ~n[2];
    s.hartRate = n[3];
    s.hour = n[3] >> 7;
    s.min = n[0] ^ n[3];
    s.res = double(std::uint32_t(n[1]) >> 1) / 8; // the window writes no negative resolution
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        if (const auto equals = line.find('='); equals != std::string_view::npos)
            checkIntegerForm(line.substr(equals + 1));
        start = end + 1;
    }
    // The same inputs every run, so a finding reproduces.
    if (std::hash<std::string_view>{}(text) % kFileShare != 0)
        return 0;

    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("velotrace.ini"));
    const QByteArray content(reinterpret_cast<const char*>(data), qsizetype(size));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            std::abort();
    }

    const vt::SettingsFile settings(path);
    const vt::IniFile ini(path);
    for (const QChar separator : {QChar(u'.'), QChar(u',')})
        settings.readGeneral(separator);
    settings.readLanguage();
    const auto apiKey = ini.readString(QStringLiteral("Map"), QStringLiteral("ApiKey"));

    const auto written = valuesFrom(data, size);
    const int language = written.hartRate & 0xFFFF; // identifiers are 16-bit
    if (settings.writeGeneral(written, u'.') || settings.writeLanguage(language))
        std::abort();
    if (!same(settings.readGeneral(u'.'), written) || settings.readLanguage() != language)
        std::abort();
    // The lines of other sections are kept.
    if (ini.readString(QStringLiteral("Map"), QStringLiteral("ApiKey")) != apiKey)
        std::abort();
    return 0;
}

// Arbitrary settings files through the reads, then a write and a read back.
#include "IniFile.h"
#include "SettingsFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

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

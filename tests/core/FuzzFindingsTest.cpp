// Inputs with which the fuzz targets (fuzz/) found faults, kept as cases with
// the property the target checks.
#include "FitDecoder.h"
#include "FitWriter.h"
#include "IniFile.h"
#include "SettingsFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// fuzz_settings: whatever the file held, the values written are the values read.
TEST(FuzzFindings, SettingsWrittenAreSettingsRead)
{
    const struct {
        const char* fault;
        QByteArray content;
    } cases[] = {
        // The new keys went after the CR, onto the last line itself.
        {"last line ended by a lone CR", "[General]\r\nVO2MaxRate=133\r133\r\nHo\nNumb=10371\r"},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath("velotrace.ini");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content);
        file.close();

        vt::SettingsFile::CalculatorSettings written;
        written.vo2Max = 48;
        written.age = 41;
        written.res = 2.5;
        const vt::SettingsFile settings(path);
        ASSERT_EQ(settings.writeGeneral(written, u'.'), std::nullopt) << c.fault;
        ASSERT_EQ(settings.writeLanguage(1049), std::nullopt) << c.fault;
        const auto read = settings.readGeneral(u'.');
        EXPECT_EQ(read.vo2Max, 48) << c.fault;
        EXPECT_EQ(read.age, 41) << c.fault;
        EXPECT_EQ(read.res, 2.5) << c.fault;
        EXPECT_EQ(settings.readLanguage(), 1049) << c.fault;
        EXPECT_EQ(vt::IniFile(path).readString("general", "VO2MaxRate"), "133\r133") << c.fault;
    }
}

// fuzz_fit: any value of any base type is read without an overflow (which
// the sanitizer build of the suite would stop at).
TEST(FuzzFindings, FitValuesOfEveryWidthAreReadWithoutOverflow)
{
    const struct {
        const char* fault;
        std::uint8_t baseType;
        std::int64_t value;
    } cases[] = {
        {"the sign of a sint64 at its most negative", 0x8E, INT64_MIN},
    };
    for (const auto& c : cases) {
        vt::test::FitWriter w;
        w.define(0, 20, {{0, 4, vt::test::kFitSint32}, {1, 4, vt::test::kFitSint32}, {3, 8, c.baseType}}).data(0, {1, 2, c.value});
        const vt::FitActivity a = vt::decodeFit(w.file());
        ASSERT_EQ(a.records.size(), 1u) << c.fault;
        EXPECT_FALSE(a.records.heartRate.has(0)) << c.fault;
    }
}

} // namespace

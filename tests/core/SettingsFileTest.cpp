/*
 * Checks that settings survive the trip between typed values and an INI file on disk. Tests on the
 * fixture either put raw bytes in the file and compare what is read, or write through the settings
 * object and compare the file's bytes, so layout and untouched lines count as much as values. A
 * write reports success as an empty optional and failure as a message. Rounding, float text and
 * the file's path are plain functions tried from tables without a file. The tests of failing
 * writes depend on Linux folder modes and inode flags.
 */
#include "IniFile.h"

#include "FileBytes.h"
#include "SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <fcntl.h>
#include <linux/fs.h>
#include <random>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using vt::SettingsFile;
using Settings = SettingsFile::CalculatorSettings;

class SettingsFileTest : public testing::Test {
protected:
    // Members are initialised in this order and each needs the one before: the path comes from the
    // folder, the settings object from the path. The folder is also destroyed last. GoogleTest
    // builds a new fixture for each test, so none sees another's file.
    QTemporaryDir dir;
    QString ini = dir.filePath("velotrace.ini");
    SettingsFile settings{ini};

    // The same settings object reads after each rewrite, so the table tests hold only if it looks
    // at the file anew and keeps no earlier values.
    Settings readWith(const QByteArray& content, QChar separator = u'.')
    {
        writeBytes(ini, content);
        return settings.readGeneral(separator);
    }
};

// Compares field by field so that a failure names the field. A field added to the settings must be
// added here too, or the tests that use this stay blind to it. The exact comparison of res works
// because 1.5 and 2.5 have exact binary forms.
void expectSame(const Settings& a, const Settings& b)
{
    EXPECT_EQ(a.vo2Max, b.vo2Max);
    EXPECT_EQ(a.withVo2Max, b.withVo2Max);
    EXPECT_EQ(a.men, b.men);
    EXPECT_EQ(a.age, b.age);
    EXPECT_EQ(a.weight, b.weight);
    EXPECT_EQ(a.hartRate, b.hartRate);
    EXPECT_EQ(a.hour, b.hour);
    EXPECT_EQ(a.min, b.min);
    EXPECT_EQ(a.res, b.res);
}

TEST_F(SettingsFileTest, MissingFileGivesTheDefaults)
{
    expectSame(settings.readGeneral(u'.'), Settings{});
    EXPECT_EQ(settings.readLanguage(), std::nullopt);
    EXPECT_FALSE(QFile::exists(ini)); // reading creates nothing
}

TEST(SettingsFilePath, BesideTheExecutable)
{
    // Just the part after the file name's last dot is replaced: velo.trace.bin loses .bin and
    // keeps velo.trace. A name without a dot gets .ini appended.
    const struct {
        const char* executable;
        const char* ini;
    } cases[] = {
        {"/opt/vt/velotrace", "/opt/vt/velotrace.ini"},
        {"/opt/vt/Velotrace.exe", "/opt/vt/Velotrace.ini"},
        {"/opt/v.t/velotrace", "/opt/v.t/velotrace.ini"}, // a dot in the folder is no extension
        {"/opt/vt/velo.trace.bin", "/opt/vt/velo.trace.ini"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SettingsFile::pathBeside(c.executable), QString(c.ini)) << c.executable;
}

// The integer value forms, read through the file as the window reads VO2Max.
TEST_F(SettingsFileTest, IntegerValueForms)
{
    // 35 is the default, so a row expecting it means the text was refused. Hexadecimal may fill
    // all 32 bits and is then taken as signed: 0xFFFFFFFF is 4294967295, less 2^32 gives -1.
    // Decimal text does not wrap, so 2147483648 is refused, as is 0x100000000, which needs 33
    // bits. Spaces around a number are dropped, but one inside it spoils it.
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {"42", 42},
        {"  42  ", 42},
        {"-17", -17},
        {"007", 7},
        {"0x2A", 42},
        {"0X2a", 42},
        {"$2A", 42},
        {"-0x10", -16},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"0xFFFFFFFF", -1},            // a 32-bit pattern
        {"0x7FFFFFFF", INT_MAX},
        // everything else gives the default
        {"2147483648", 35},
        {"-2147483649", 35},
        {"0x100000000", 35},
        {"99999999999999999999999", 35},
        {"0x", 35},
        {"$", 35},
        {"-", 35},
        {"", 35},
        {"+5", 35},
        {"4.5", 35},
        {"12abc", 35},
        {"1 2", 35},
        {"0x2G", 35},
        {"٤٢", 35},                    // Arabic-Indic digits are no decimal text here
    };
    for (const auto& c : cases)
        EXPECT_EQ(readWith(QByteArray("[General]\nVO2Max=") + c.text + "\n").vo2Max, c.expected) << '"' << c.text << '"';
}

TEST_F(SettingsFileTest, EveryKeyAndItsDefault)
{
    Settings all;
    all.vo2Max = 48;
    all.withVo2Max = true;
    all.men = 7; // kept as stored: the radio group brings it into range
    all.age = 41;
    all.weight = 72;
    all.hartRate = 133;
    all.hour = 2;
    all.min = 59;
    all.res = 2.5;
    expectSame(readWith("[General]\nVO2Max=48\nWithVO2Max=5\nMen=7\nAge=41\nWeight=72\nHartRate=133\nHour=2\nMin=59\nRes=2.5\n"), all);

    // Unreadable values fall back one by one.
    Settings fallback;
    // The text below has bad numbers, an empty value, a line without an equals sign and absent
    // keys. Age must still be read, so a bad line may not end the search.
    fallback.age = 41;
    expectSame(readWith("[General]\nVO2Max=x\nWithVO2Max=\nMen=one\nAge=41\nWeight\nRes=abc\n"), fallback);
}

TEST_F(SettingsFileTest, NamesMatchWithoutLetterCase)
{
    const Settings s = readWith("[general]\nvo2max=50\nWITHVO2MAX=1\nhArTrAtE=120\n[LANG]\nnumb=1049\n");
    EXPECT_EQ(s.vo2Max, 50);
    EXPECT_TRUE(s.withVo2Max);
    EXPECT_EQ(s.hartRate, 120);
    EXPECT_EQ(settings.readLanguage(), 1049);
}

TEST_F(SettingsFileTest, ResolutionIsReadWithTheGivenSeparator)
{
    // 1.5 is the default and marks a refused text. 1e999 is beyond the largest double, about
    // 1.8e308, and is refused like nan, so no infinity or NaN reaches the calculator from these
    // texts.
    const struct {
        const char* text;
        char16_t separator;
        double expected;
    } cases[] = {
        {"2.5", u'.', 2.5},
        {"2,5", u',', 2.5},
        {"2,5", u'.', 1.5}, // written under a decimal-comma locale: the default
        {"2.5", u',', 1.5},
        {"3", u'.', 3},
        {"", u'.', 1.5},
        {"1e999", u'.', 1.5},
        {"nan", u'.', 1.5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readWith(QByteArray("[General]\nRes=") + c.text + "\n", c.separator).res, c.expected) << c.text;
}

TEST_F(SettingsFileTest, TileCacheBoundAndTheOpenedMapFiles)
{
    // 500 is the default, and it also replaces zero, negative and unreadable sizes. Hexadecimal
    // works here too: 0x100 is 256.
    for (const auto& [text, mb] : {std::pair{"", 500}, std::pair{"[Map]\r\nCacheMB=64\r\n", 64},
             std::pair{"[map]\r\ncachemb=0x100\r\n", 256}, std::pair{"[Map]\r\nCacheMB=0\r\n", 500},
             std::pair{"[Map]\r\nCacheMB=-5\r\n", 500}, std::pair{"[Map]\r\nCacheMB=lots\r\n", 500}}) {
        writeBytes(ini, text);
        EXPECT_EQ(settings.readTileCacheMB(), mb) << text;
    }
    EXPECT_EQ(settings.readMapFiles(), QStringList());
    QStringList files;
    // Two files more than the limit, so numbers 0 and 1 must drop out and mid(2) is what remains.
    for (int i = 0; i < SettingsFile::MaxMapFiles + 2; ++i)
        files << QStringLiteral("/maps/%1.mbtiles").arg(i);
    ASSERT_FALSE(settings.writeMapFiles(files));
    // The newest are kept, in the order opened; the other keys stay.
    EXPECT_EQ(settings.readMapFiles(), files.mid(2));
    EXPECT_EQ(settings.readTileCacheMB(), 500);
    // A shorter list must also clear the entries left from the longer one, or the old files would
    // come back on reading.
    ASSERT_FALSE(settings.writeMapFiles(files.mid(0, 1)));
    EXPECT_EQ(settings.readMapFiles(), files.mid(0, 1));
}

TEST(SettingsRounding, HalvesGoToTheEvenNeighbour)
{
    // A tie goes to the even integer: 72.5 lies between 72 and 73 and gives 72, while 73.5 gives
    // 74. The large values need a clamp before the conversion, since casting a double outside the
    // int range is undefined in C++. NaN has no nearest integer and gives 0.
    const struct {
        double value;
        int expected;
    } cases[] = {
        {72.5, 72}, {73.5, 74}, {35.5, 36}, {36.5, 36}, {2.5, 2}, {-2.5, -2}, {-3.5, -4},
        {72.4999, 72}, {72.5001, 73}, {0, 0},
        // beyond 32 bits: clamped to the int range
        {1e10, INT_MAX}, {-1e10, INT_MIN}, {2147483647.4, INT_MAX}, {DBL_MAX, INT_MAX}, {NAN, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vt::roundHalfEvenToInt(c.value), c.expected) << c.value;
}

TEST(SettingsFloatForm, ShortestTextOfFifteenDigits)
{
    // Fifteen significant digits hide the binary error of 0.1, and trailing zeros are dropped.
    // 123456789012345 just fits in fifteen digits; 1e15 would need sixteen and takes the exponent
    // form. On the small side 0.00001 is still written out, and 0.000001 becomes 1E-6.
    const struct {
        double value;
        char16_t separator;
        const char* expected;
    } cases[] = {
        {1.5, u'.', "1.5"},
        {1.5, u',', "1,5"},
        {2, u'.', "2"},
        {-0.25, u'.', "-0.25"},
        {0.1, u'.', "0.1"},
        {1.0 / 3, u'.', "0.333333333333333"},
        {2.0 / 3, u',', "0,666666666666667"},
        {100, u'.', "100"},
        {123456789012345, u'.', "123456789012345"},
        {1e15, u'.', "1E15"},
        {1.5e20, u',', "1,5E20"},
        {0.00001, u'.', "0.00001"},
        {0.000001, u'.', "1E-6"},
        {0, u'.', "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vt::formatGeneralFloat(c.value, c.separator), QString(c.expected)) << c.value;
}

TEST_F(SettingsFileTest, WriteCreatesTheFileInTheGivenOrder)
{
    Settings s;
    s.weight = vt::roundHalfEvenToInt(72.5);
    s.hartRate = vt::roundHalfEvenToInt(73.5);
    s.men = 1;
    s.res = 2.5;
    EXPECT_EQ(settings.writeGeneral(s, u','), std::nullopt);
    EXPECT_EQ(readBytes(ini), "[General]\nVO2Max=35\nWithVO2Max=0\nMen=1\nAge=0\nWeight=72\nHartRate=74\nHour=0\nMin=0\nRes=2,5\n");
    // Reading needs the separator used for writing: with a point, 2,5 would be refused and Res
    // would come back as 1.5.
    expectSame(settings.readGeneral(u','), s);

    EXPECT_EQ(settings.writeLanguage(1037), std::nullopt);
    EXPECT_EQ(settings.readLanguage(), 1037);
    EXPECT_TRUE(readBytes(ini).endsWith("Res=2,5\n[Lang]\nNumb=1037\n"));
}

// Comments, other sections, spacing and CR LF line ends survive a write.
TEST_F(SettingsFileTest, WriteKeepsEveryOtherLine)
{
    writeBytes(ini, "; notes by hand\r\n[Map]\r\nApiKey = abc\r\n\r\n[general]\r\nvo2max = 50\r\nExtra=keep\r\n\r\n[Lang]\r\nNumb=1049\r\n");
    Settings s;
    s.vo2Max = 40;
    s.withVo2Max = true;
    EXPECT_EQ(settings.writeGeneral(s, u'.'), std::nullopt);
    // The existing key keeps its spelling and the spaces round the equals sign; only 50 becomes
    // 40. Missing keys go after the section's last key, before the blank line, with the file's own
    // CR LF. [general] matches without letter case, so no second section appears.
    EXPECT_EQ(readBytes(ini),
              "; notes by hand\r\n[Map]\r\nApiKey = abc\r\n\r\n"
              "[general]\r\nvo2max = 40\r\nExtra=keep\r\n"
              "WithVO2Max=1\r\nMen=0\r\nAge=0\r\nWeight=0\r\nHartRate=0\r\nHour=0\r\nMin=0\r\nRes=1.5\r\n"
              "\r\n[Lang]\r\nNumb=1049\r\n");

    // A last line without a line end gets one before the new key.
    writeBytes(ini, "[Lang]\nNumb=1031");
    // Without the added line end the header would run on as Numb=1031[General], spoiling the
    // language and hiding the new section.
    EXPECT_EQ(settings.writeGeneral(s, u'.'), std::nullopt);
    EXPECT_TRUE(readBytes(ini).startsWith("[Lang]\nNumb=1031\n[General]\nVO2Max=40\n"));
}

TEST_F(SettingsFileTest, TheFirstOfDuplicatesCounts)
{
    writeBytes(ini, "[General]\nAge=30\nage=40\n[General]\nWeight=70\n");
    const Settings read = settings.readGeneral(u'.');
    EXPECT_EQ(read.age, 30);
    EXPECT_EQ(read.weight, 0); // only the first section is searched

    // Writing must pick the same duplicate as reading. Were the second age changed instead, the
    // next read would still return the old 30. The key keeps the file's spelling although AGE was
    // asked for.
    vt::IniFile file(ini);
    EXPECT_TRUE(file.writeString("GENERAL", "AGE", "31"));
    EXPECT_EQ(readBytes(ini), "[General]\nAge=31\nage=40\n[General]\nWeight=70\n");
}

TEST_F(SettingsFileTest, GarbageIsReadAsDefaultsAndKeptOnWrite)
{
    // The fixed seed gives the same bytes on every run, which the expected defaults rely on: other
    // bytes might by chance form a real section and key.
    std::mt19937 random(4242);
    QByteArray garbage;
    for (int i = 0; i < 64 * 1024; ++i) {
        // About a quarter of the bytes are drawn from characters that matter to INI text, plus NUL
        // and bytes that break UTF-8, so the parser meets many half-formed headers and keys.
        const char pool[] = {'[', ']', '=', '\n', '\r', '\0', ';', 'A', ' ', char(0xFF), char(0xC3)};
        garbage += random() % 4 == 0 ? pool[random() % sizeof pool] : char(random());
    }
    writeBytes(ini, garbage);
    expectSame(settings.readGeneral(u'.'), Settings{});
    EXPECT_EQ(settings.readLanguage(), std::nullopt);

    Settings s;
    s.age = 50;
    EXPECT_EQ(settings.writeGeneral(s, u'.'), std::nullopt);
    // The old bytes must come back unchanged, invalid UTF-8 included. Decoding the whole file to
    // text and encoding it again would alter them.
    EXPECT_TRUE(readBytes(ini).startsWith(garbage));
    EXPECT_EQ(settings.readGeneral(u'.').age, 50);
}

TEST_F(SettingsFileTest, HugeKeyIsJustAnotherKey)
{
    // A key cut at some buffer length would leave its tail to be read as a line of its own, or
    // make the lookup and the rewrite below miss it.
    const QByteArray hugeKey(10000, 'K');
    writeBytes(ini, "[General]\n" + hugeKey + "=5\nAge=33\n");
    EXPECT_EQ(settings.readGeneral(u'.').age, 33);
    vt::IniFile file(ini);
    EXPECT_EQ(file.readInteger("general", QString::fromLatin1(hugeKey.toLower()), 0), 5);
    EXPECT_TRUE(file.writeString("General", QString::fromLatin1(hugeKey), "6"));
    EXPECT_EQ(readBytes(ini), "[General]\n" + hugeKey + "=6\nAge=33\n");
}

TEST_F(SettingsFileTest, TextThatWouldBreakTheFileIsNotWritten)
{
    writeBytes(ini, "[Map]\nApiKey=abc\n");
    vt::IniFile file(ini);
    // Each call would change the file's structure: the line end would start a new section, the
    // equals sign would split the key early, and the bracket would close the section name too
    // soon.
    EXPECT_FALSE(file.writeString("Map", "ApiKey", "abc\n[General]"));
    EXPECT_FALSE(file.writeString("Map", "Api=Key", "x"));
    EXPECT_FALSE(file.writeString("Ma]p", "ApiKey", "x"));
    EXPECT_EQ(readBytes(ini), "[Map]\nApiKey=abc\n");
}

// Makes a folder unwritable for the test's life, also for root (immutable flag).
class ReadOnlyFolder {
public:
    // Mode 0555 is enough to stop an ordinary user. Root passes over mode bits, so for root the
    // inode's immutable flag is set as well, which not every file system supports.
    explicit ReadOnlyFolder(const QString& path)
        : m_path(path.toLocal8Bit())
    {
        chmod(m_path.constData(), 0555);
        if (geteuid() != 0)
            return;
        m_fd = open(m_path.constData(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        // The present flags are read first and one bit is added, because the set call replaces the
        // whole set.
        if (m_fd >= 0 && ioctl(m_fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            m_immutable = ioctl(m_fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
    }
    ~ReadOnlyFolder()
    {
        // The immutable flag must go before the chmod below, since an immutable inode refuses a
        // mode change. Both must be undone before the fixture removes its temporary folder.
        if (m_immutable) {
            int flags = 0;
            ioctl(m_fd, FS_IOC_GETFLAGS, &flags);
            flags &= ~FS_IMMUTABLE_FL;
            ioctl(m_fd, FS_IOC_SETFLAGS, &flags);
        }
        if (m_fd >= 0)
            close(m_fd);
        chmod(m_path.constData(), 0755);
    }
    // False when root could not set the flag; the folder is then still writable and a test that
    // expects failure has to be skipped.
    bool effective() const { return geteuid() != 0 || m_immutable; }

private:
    QByteArray m_path;
    // Stays -1 for ordinary users, so the destructor closes only a descriptor that was opened.
    int m_fd = -1;
    bool m_immutable = false;
};

TEST_F(SettingsFileTest, UnwritableFolderGivesTheMessageAndKeepsTheOldFile)
{
    const QByteArray old = "[General]\nAge=30\n[Lang]\nNumb=1031\n";
    writeBytes(ini, old);
    // Made after the settings file, which could not be created once the folder is read-only. As a
    // local it is destroyed before the fixture's folder.
    const ReadOnlyFolder readOnly(dir.path());
    if (!readOnly.effective())
        GTEST_SKIP() << "this file system cannot make a folder read-only for root";

    Settings s;
    s.age = 31;
    // The lock file cannot be made: root meets the immutable folder, a user its mode.
    const std::string message = "Unable to write to " + ini.toStdString() + ": "
        + (geteuid() == 0 ? "Operation not permitted" : "Permission denied");
    EXPECT_EQ(settings.writeGeneral(s, u'.').value_or("").toStdString(), message);
    EXPECT_EQ(settings.writeLanguage(1049).value_or("").toStdString(), message);
    EXPECT_EQ(readBytes(ini), old);
    // Hidden entries are listed too, so a leftover under a dot name would be noticed, and so would
    // a lock file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"velotrace.ini"}); // no temporary left
}

TEST_F(SettingsFileTest, FolderInPlaceOfTheFile)
{
    // The path exists but cannot be read as a file: reading treats it like a missing file, while
    // writing must give the reason and leave the folder in place.
    QDir(dir.path()).mkdir("velotrace.ini");
    expectSame(settings.readGeneral(u'.'), Settings{});
    EXPECT_EQ(settings.writeLanguage(1049).value_or("").toStdString(),
        "Unable to write to " + ini.toStdString() + ": it is not a regular file of at most 1 MiB");
    EXPECT_TRUE(QFileInfo(ini).isDir());
}

} // namespace

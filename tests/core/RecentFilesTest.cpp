/*
 * Tests the list of recently opened files in three layers: the rule that puts an opened name on
 * top, the storage of the list in an ini file, and the conversion between the raw bytes of a file
 * name and a QString. Each read or write goes through a new SettingsFile on the same path, so what
 * comes back can only have come from the disk, as after a restart. Files are made in temporary
 * folders that vanish with the test.
 */
#include "FileNameText.h"
#include "SettingsFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using vt::SettingsFile;

QStringList names(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* name : list)
        out.append(QString::fromUtf8(name));
    return out;
}

TEST(RecentFiles, OpenedFileGoesToTheTopOnceAndTheListKeepsEight)
{
    // Each case gives the list before, the name opened and the list expected. With /1 to /8 held,
    // opening /9 would make nine, so /8 at the end drops out. Names are compared with their case,
    // so /A.kml and /a.kml are two entries.
    const struct {
        const char* name;
        QStringList before;
        const char* opened;
        QStringList after;
    } cases[] = {
        {"empty list", {}, "/a.kml", names({"/a.kml"})},
        {"new file on top", names({"/a.kml", "/b.kml"}), "/c.kml", names({"/c.kml", "/a.kml", "/b.kml"})},
        {"known file moves up, not twice", names({"/a.kml", "/b.kml", "/c.kml"}), "/c.kml",
            names({"/c.kml", "/a.kml", "/b.kml"})},
        {"top file stays", names({"/a.kml", "/b.kml"}), "/a.kml", names({"/a.kml", "/b.kml"})},
        {"ninth drops the oldest", names({"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8"}), "/9",
            names({"/9", "/1", "/2", "/3", "/4", "/5", "/6", "/7"})},
        {"names differ by case", names({"/A.kml"}), "/a.kml", names({"/a.kml", "/A.kml"})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vt::withRecentFile(c.before, QString::fromUtf8(c.opened)), c.after) << c.name;
}

TEST(RecentFiles, KeptInTheSettingsFileAcrossARestart)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("velotrace.ini"));
    // Eight names fill the list. Among them are a blank, a letter beyond ASCII and an equals sign,
    // which must not be taken for the one between key and value.
    const QStringList eight = names({"/r/1.kml", "/r/2 with blanks.gpx", "/r/ü=3.kml", "/r/4", "/r/5", "/r/6", "/r/7", "/r/8"});
    // The write returns its error text, if any, so a false result means success.
    ASSERT_FALSE(SettingsFile(ini).writeRecentFiles(eight));
    EXPECT_EQ(SettingsFile(ini).readRecentFiles(), eight);

    // A shorter list leaves nothing of the longer one behind.
    ASSERT_FALSE(SettingsFile(ini).writeRecentFiles(names({"/r/2 with blanks.gpx"})));
    EXPECT_EQ(SettingsFile(ini).readRecentFiles(), names({"/r/2 with blanks.gpx"}));

    // Keys edited by hand: gaps are skipped, a ninth is not read, other sections are kept.
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The number in the key sets the order, not its place in the file: file3 stands before File1
    // and yet /c comes second. The case of the key does not matter.
    file.write("[Lang]\nNumb=1031\n[recent]\nfile3=/c\nFile1=/a\nFile2=\nFile9=/i\n");
    // Closing flushes the text, which SettingsFile then reads by path.
    file.close();
    EXPECT_EQ(SettingsFile(ini).readRecentFiles(), names({"/a", "/c"}));
    ASSERT_FALSE(SettingsFile(ini).writeRecentFiles(names({"/z"})));
    EXPECT_EQ(SettingsFile(ini).readLanguage(), 1031);
    EXPECT_EQ(SettingsFile(ini).readRecentFiles(), names({"/z"}));
}

// Names come back byte for byte: a trailing blank, a line end, bytes that are
// no UTF-8, quotes and backslashes. Plain names stay plain in the file, as
// older versions wrote them, and such older files read as before.
TEST(RecentFiles, NamesAreKeptExactly)
{
    // An entry is quoted only when it needs to be. Within quotes a backslash is doubled and an odd
    // byte becomes \x with two hex digits, so the l of "lines" is not read as part of \x0a.
    // Without quotes a backslash stays single.
    const struct {
        const char* name;
        QByteArray bytes;
        QByteArray entry; // as the file holds it
    } cases[] = {
        {"plain", "/r/100% ride.kml", "/r/100% ride.kml"},
        {"UTF-8", "/r/Z\xc3\xbcrich.kml", "/r/Z\xc3\xbcrich.kml"},
        {"trailing blank", "/r/ride.kml ", "\"/r/ride.kml \""},
        {"leading blank", " ride.kml", "\" ride.kml\""},
        {"line end", "/r/two\nlines.kml", "\"/r/two\\x0alines.kml\""},
        {"Latin-1", "/r/r\xe9sum\xe9.kml", "\"/r/r\\xe9sum\\xe9.kml\""},
        {"quote at the start", "\"quoted\".kml", "\"\\\"quoted\\\".kml\""},
        {"backslash inside", "/r/a\\b.kml", "/r/a\\b.kml"},
        {"backslash and a blank end", "/r/a\\b ", "\"/r/a\\\\b \""},
    };
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("velotrace.ini"));
    QStringList all;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = vt::fileNameText(c.bytes);
        EXPECT_EQ(vt::fileNameBytes(name), c.bytes);
        // The second name shows that an odd first entry does not spill into the one after it.
        ASSERT_FALSE(SettingsFile(ini).writeRecentFiles({name, QStringLiteral("/next.kml")}));
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll().split('\n').value(1), "File1=" + c.entry);
        const QStringList back = SettingsFile(ini).readRecentFiles();
        ASSERT_EQ(back.size(), 2);
        EXPECT_EQ(vt::fileNameBytes(back[0]), c.bytes);
        EXPECT_EQ(back[1], QStringLiteral("/next.kml"));
        all.append(name);
    }
    // More names may have been gathered than the file keeps, so the list is cut before it is
    // compared.
    all = all.mid(0, SettingsFile::MaxRecentFiles);
    ASSERT_FALSE(SettingsFile(ini).writeRecentFiles(all));
    EXPECT_EQ(SettingsFile(ini).readRecentFiles(), all);
}

// Bytes that are no UTF-8 become lone surrogates and come back; valid UTF-8,
// also four-byte characters whose low half lies in the escape range, reads as itself.
TEST(FileNameText, GivesBackTheBytes)
{
    // In turn: a lone Latin-1 byte, an overlong form, an encoded surrogate, a value above
    // U+10FFFF, a sequence cut short and a byte UTF-8 never uses. U+10080 is valid, though its low
    // surrogate is DC80.
    const QByteArray cases[] = {"r\xe9.kml", "\xc0\x80", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xe2\x82", "\xff",
        "\xf0\x90\x82\x80 U+10080", "caf\xc3\xa9"};
    for (const QByteArray& bytes : cases)
        EXPECT_EQ(vt::fileNameBytes(vt::fileNameText(bytes)), bytes) << bytes.toHex().constData();
    EXPECT_EQ(vt::fileNameText("caf\xc3\xa9"), QString::fromUtf8("caf\xc3\xa9"));
    EXPECT_EQ(vt::fileNameText("\xf0\x90\x82\x80"), QString::fromUtf8("\xf0\x90\x82\x80"));
    // A stray byte is added to 0xDC00: 0xE9 gives 0xDCE9.
    EXPECT_EQ(vt::fileNameText("r\xe9"), QStringLiteral("r") + QChar(0xDCE9));
}

TEST(RecentFiles, UnwritableFileIsReported)
{
    QTemporaryDir dir;
    // The folder does not exist, so the file cannot be created, whatever rights the user has.
    const QString ini = dir.filePath(QStringLiteral("missing-folder/velotrace.ini"));
    const auto failure = SettingsFile(ini).writeRecentFiles(names({"/a"}));
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->startsWith(QStringLiteral("Unable to write to "))) << failure->toStdString();
}

} // namespace

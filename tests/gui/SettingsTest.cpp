#include "WindowTest.h"

#include "CalculatorPanel.h"
#include "IniFile.h"
#include "NumberEdit.h"
#include "RadioGroup.h"

#include <QCheckBox>
#include <QFile>

#include <sys/stat.h>

namespace {

void writeFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

TEST_F(WindowTest, FirstStartShowsTheDefaults)
{
    TForm1& w = openWindow();
    const vt::CalculatorPanel& panel = *w.GroupBox1;
    EXPECT_EQ(panel.VO2maxEdit->text(), "35");
    EXPECT_FALSE(panel.CheckBox1->isChecked());
    EXPECT_EQ(panel.RadioGroup1->itemIndex(), 0);
    // The stored 0 is brought to each edit's lowest value.
    for (const vt::NumberEdit* edit : {panel.AgeEdit, panel.WeightEdit, panel.HartRateEdit})
        EXPECT_EQ(edit->text(), "1") << edit->objectName().toStdString();
    for (const vt::NumberEdit* edit : {panel.DurationEdit, panel.JvValidateEdit1})
        EXPECT_EQ(edit->text(), "0") << edit->objectName().toStdString();
    EXPECT_EQ(w.JvValidateEdit2->text(), "1.5");
}

TEST_F(WindowTest, SettingsSurviveARestartRoundedHalfToEven)
{
    {
        TForm1& w = openWindow();
        vt::CalculatorPanel& panel = *w.GroupBox1;
        panel.VO2maxEdit->setText("35.5");
        panel.CheckBox1->setChecked(true);
        panel.RadioGroup1->setItemIndex(1);
        panel.AgeEdit->setText("36.5");
        panel.WeightEdit->setText("72.5");
        panel.HartRateEdit->setText("141.6");
        panel.DurationEdit->setText("2");
        panel.JvValidateEdit1->setText("45");
        w.JvValidateEdit2->setText("2.5");
        w.close();
    }
    EXPECT_TRUE(messages.empty());
    const vt::IniFile file(iniPath());
    const struct {
        const char* key;
        const char* stored;
    } stored[] = {{"VO2Max", "36"}, {"WithVO2Max", "1"}, {"Men", "1"}, {"Age", "36"}, {"Weight", "72"},
                  {"HartRate", "142"}, {"Hour", "2"}, {"Min", "45"}, {"Res", "2.5"}};
    for (const auto& s : stored)
        EXPECT_EQ(file.readString("General", s.key).value_or("(missing)"), s.stored) << s.key;

    TForm1& again = openWindow();
    const vt::CalculatorPanel& panel = *again.GroupBox1;
    EXPECT_EQ(panel.VO2maxEdit->text(), "36");
    EXPECT_TRUE(panel.CheckBox1->isChecked());
    EXPECT_EQ(panel.RadioGroup1->itemIndex(), 1);
    EXPECT_EQ(panel.AgeEdit->text(), "36");
    EXPECT_EQ(panel.WeightEdit->text(), "72");
    EXPECT_EQ(panel.HartRateEdit->text(), "142");
    EXPECT_EQ(panel.DurationEdit->text(), "2");
    EXPECT_EQ(panel.JvValidateEdit1->text(), "45");
    EXPECT_EQ(again.JvValidateEdit2->text(), "2.5");
}

TEST_F(WindowTest, StoredValuesAreBroughtIntoTheControlsRange)
{
    writeFile(iniPath(), "[general]\nvo2max=0x2A\nMEN=7\nMin=75\nWeight=abc\nRes=2,5\n");
    TForm1& w = openWindow();
    const vt::CalculatorPanel& panel = *w.GroupBox1;
    EXPECT_EQ(panel.VO2maxEdit->text(), "42");
    EXPECT_EQ(panel.RadioGroup1->itemIndex(), 1) << "a larger index selects Women";
    EXPECT_EQ(panel.JvValidateEdit1->text(), "59");
    EXPECT_EQ(panel.WeightEdit->text(), "1") << "no number: the lowest weight";
    EXPECT_EQ(w.JvValidateEdit2->text(), "1.5") << "a decimal comma is no number here";

    writeFile(iniPath(), "[General]\nMen=-1\nRes=-1.5\n");
    TForm1& second = openWindow();
    EXPECT_EQ(second.GroupBox1->RadioGroup1->itemIndex(), -1);
    EXPECT_EQ(second.JvValidateEdit2->text(), "1.5") << "a negative resolution would count descents as climb";
}

TEST_F(WindowTest, UnwritableSettingsAreReportedAndTheWindowStillCloses)
{
    const QString unwritable = iniPath() + "/no-such-folder/velotrace.ini";
    window = std::make_unique<TForm1>(unwritable, hooks());
    window->show();
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->isVisible());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, vt::MessageKind::Error);
    EXPECT_EQ(messages[0].text, "Unable to write to " + unwritable + ": No such file or directory");
}

// A pipe nobody writes into, or a device, would hold the window up for ever:
// the window starts with the defaults, says so once, and leaves the file alone.
TEST_F(WindowTest, SettingsFileThatIsNoRegularFileIsLeftAlone)
{
    for (const bool pipe : {true, false}) {
        SCOPED_TRACE(pipe ? "pipe" : "link to /dev/zero");
        QFile::remove(iniPath());
        if (pipe)
            ASSERT_EQ(::mkfifo(QFile::encodeName(iniPath()).constData(), 0600), 0);
        else
            ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), iniPath()));
        messages.clear();
        window = std::make_unique<TForm1>(iniPath(), hooks());
        window->show();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].kind, vt::MessageKind::Warning);
        EXPECT_TRUE(messages[0].text.contains(pipe ? "is not a regular file of at most 1 MiB" : "is a link to a file outside its folder"))
            << messages[0].text.toStdString();
        EXPECT_EQ(window->JvValidateEdit2->text(), "1.5");
        EXPECT_TRUE(window->close());
        EXPECT_EQ(messages.size(), 1u) << "told once, nothing written at close";
        struct stat after {};
        ASSERT_EQ(::lstat(QFile::encodeName(iniPath()).constData(), &after), 0);
        EXPECT_TRUE(pipe ? S_ISFIFO(after.st_mode) : S_ISLNK(after.st_mode));
        window.reset();
    }
}

#include "WindowTest.h"

#include "CalculatorPanel.h"
#include "NumberEdit.h"
#include "RadioGroup.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

struct Ride {
    int sex; // item index: 0 men, 1 women, -1 nothing selected
    bool withVo2Max;
    const char *age, *weight, *vo2Max, *heartRate, *hours, *minutes;
    const char* shown;
};

void enter(vt::CalculatorPanel& panel, const Ride& ride)
{
    panel.RadioGroup1->setItemIndex(ride.sex);
    panel.CheckBox1->setChecked(ride.withVo2Max);
    panel.AgeEdit->setText(ride.age);
    panel.WeightEdit->setText(ride.weight);
    panel.VO2maxEdit->setText(ride.vo2Max);
    panel.HartRateEdit->setText(ride.heartRate);
    panel.DurationEdit->setText(ride.hours);
    panel.JvValidateEdit1->setText(ride.minutes);
}

} // namespace

TEST_F(WindowTest, CalcShowsTheEstimateOfTheRide)
{
    const Ride rides[] = {
        {0, false, "40", "70", "35", "150", "1", "0", "882.25"},
        {1, false, "30", "60", "35", "140", "0", "45", "396.31"},
        {0, true, "30", "75", "50", "140", "2", "0", "1458.89"},
        // Below an edit's limits, or empty, it counts as its lowest value
        // (age, weight and heart rate 1, VO2max and minutes 0); the
        // equations then fall below 0 (-775.32), which shows as 0.
        {0, false, "0", "0", "0", "0", "1", "0", "0.00"},
        {0, false, "", "", "", "", "1", "", "0.00"},
        {0, false, "40", "70", "35", "50", "1", "0", "0.00"},
        {0, false, "40", "70", "99", "150", "1", "0", "882.25"}, // VO2max ignored unless asked for
        {-1, false, "30", "60", "35", "140", "0", "45", "396.31"}, // nothing selected: women
    };
    TForm1& w = openWindow();
    vt::CalculatorPanel& panel = *w.GroupBox1;
    EXPECT_EQ(panel.Label8->text(), "0");
    for (const Ride& ride : rides) {
        enter(panel, ride);
        QTest::mouseClick(panel.Button1, Qt::LeftButton);
        EXPECT_EQ(panel.Label8->text(), ride.shown) << ride.heartRate << " bpm, " << ride.hours << " h " << ride.minutes;
        EXPECT_EQ(panel.Label8->toolTip().isEmpty(), ride.shown != QLatin1String("0.00"));
    }
}

TEST_F(WindowTest, CalcUsesTheUsersDecimalSeparator)
{
    const LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    TForm1& w = openWindow();
    vt::CalculatorPanel& panel = *w.GroupBox1;
    enter(panel, {0, false, "40", "70,0", "35", "150", "1", "0", ""});
    panel.Button1->click();
    EXPECT_EQ(panel.Label8->text(), "882,25");
}

TEST_F(WindowTest, MinutesComeBackWithinZeroToFiftyNine)
{
    TForm1& w = openWindow();
    vt::NumberEdit* minutes = w.GroupBox1->JvValidateEdit1;
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {{"75", "59"}, {"59", "59"}, {"7", "7"}, {"", "0"}};
    for (const auto& c : cases) {
        minutes->setFocus();
        minutes->clear();
        QTest::keyClicks(minutes, c.typed);
        QTest::keyClick(minutes, Qt::Key_Return);
        EXPECT_EQ(minutes->text(), c.kept) << c.typed;
    }
    // A minus sign cannot be typed into the minutes.
    minutes->clear();
    QTest::keyClicks(minutes, "-5");
    EXPECT_EQ(minutes->text(), "5");
}

TEST_F(WindowTest, NumberEditsRefuseWhatIsNoNumber)
{
    TForm1& w = openWindow();
    const struct {
        vt::NumberEdit* edit;
        const char* typed;
        const char* kept;
    } cases[] = {
        {w.GroupBox1->WeightEdit, "7a2.5x", "72.5"},
        {w.GroupBox1->AgeEdit, "abc", ""},
        {w.GroupBox1->HartRateEdit, "1x5e0", "150"},
        {w.GroupBox1->WeightEdit, "1.2.3", "1.23"},
        {w.GroupBox1->DurationEdit, "2.5", "25"},
        {w.JvValidateEdit2, "2.25", "2.2"}, // the resolution takes one decimal
        {w.JvValidateEdit2, "-1.5", "1.5"}, // and no minus: descents would count as climb
    };
    for (const auto& c : cases) {
        c.edit->clear();
        QTest::keyClicks(c.edit, c.typed);
        EXPECT_EQ(c.edit->text(), c.kept) << c.typed;
    }
}

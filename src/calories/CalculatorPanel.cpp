#include "CalculatorPanel.h"

#include "CalorieEstimate.h"
#include "DesignMetrics.h"
#include "LocaleNumbers.h"
#include "NumberEdit.h"
#include "RadioGroup.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace vt {
namespace {

using design::px;

constexpr int kEditHeight = 25;

template <class W>
W* placed(W* widget, const char* name, int left, int top)
{
    widget->setObjectName(QLatin1String(name));
    widget->move(px(left), px(top));
    widget->adjustSize();
    return widget;
}

QLabel* label(QWidget* parent, const char* name, const char* caption, int left, int top)
{
    return placed(new QLabel(QString::fromLatin1(caption), parent), name, left, top);
}

NumberEdit* edit(QWidget* parent, const char* name, NumberEdit::Kind kind, int left, int top, int width)
{
    auto* e = new NumberEdit(kind, parent);
    e->setObjectName(QLatin1String(name));
    e->setFont(design::font(15, true));
    e->setGeometry(px(left), px(top), px(width), px(kEditHeight));
    return e;
}

} // namespace

CalculatorPanel::CalculatorPanel(QWidget* parent)
    : QGroupBox(QStringLiteral("Calories Calculation"), parent)
{
    setObjectName(QStringLiteral("GroupBox1"));
    setFont(design::font(17, true));
    setFixedHeight(px(158));

    using Kind = NumberEdit::Kind;
    VO2maxEdit = edit(this, "VO2maxEdit", Kind::Decimal, 7, 31, 36);
    VO2maxEdit->setText(QStringLiteral("35"));
    Label1 = label(this, "Label1", "VO2max", 48, 31);
    CheckBox1 = placed(new QCheckBox(QStringLiteral("With VO2max"), this), "CheckBox1", 126, 31);
    CheckBox1->setFont(design::font(15, true));
    CheckBox1->adjustSize();
    RadioGroup1 = new RadioGroup(QStringLiteral("Mem /Women"), {QStringLiteral("Men"), QStringLiteral("Women")}, this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setFont(design::font(15, true));
    RadioGroup1->setGeometry(px(279), px(12), px(120), px(63));
    RadioGroup1->setItemIndex(0);
    AgeEdit = edit(this, "AgeEdit", Kind::Decimal, 7, 63, 36);
    Label2 = label(this, "Label2", "Age", 51, 67);
    WeightEdit = edit(this, "WeightEdit", Kind::Decimal, 101, 63, 36);
    Label3 = label(this, "Label3", "Weight", 150, 67);
    Label9 = label(this, "Label9", "Hr", 230, 73);
    Label10 = label(this, "Label10", "Min", 282, 73);
    Label5 = label(this, "Label5", "BPM", 8, 98);
    HartRateEdit = edit(this, "HartRateEdit", Kind::Decimal, 48, 94, 37);
    Label4 = label(this, "Label4", "Av HeartRate", 89, 98);
    DurationEdit = edit(this, "DurationEdit", Kind::Whole, 209, 94, 54);
    JvValidateEdit1 = edit(this, "JvValidateEdit1", Kind::Whole, 272, 94, 54);
    JvValidateEdit1->setText(QStringLiteral("0"));
    Label6 = label(this, "Label6", "Duration", 328, 95);
    Label7 = label(this, "Label7", "Calories Burned>>>", 14, 127);
    Label8 = label(this, "Label8", "0", 197, 126);
    Label8->setFont(design::font(22, true));
    Label8->setStyleSheet(QStringLiteral("color: red"));
    Label8->setMinimumWidth(px(140));
    Label8->adjustSize();
    Button1 = new QPushButton(QStringLiteral("Calc"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(px(347), px(120), px(53), px(33));
    connect(Button1, &QPushButton::clicked, this, &CalculatorPanel::Button1Click);
}

CalorieInputs CalculatorPanel::inputs() const
{
    CalorieInputs in;
    in.men = RadioGroup1->itemIndex() == 0;
    in.withVo2Max = CheckBox1->isChecked();
    in.age = AgeEdit->value();
    in.weight = WeightEdit->value();
    in.vo2Max = VO2maxEdit->value();
    in.heartRate = HartRateEdit->value();
    in.hours = DurationEdit->wholeValue();
    in.minutes = JvValidateEdit1->wholeValue();
    return in;
}

void CalculatorPanel::Button1Click()
{
    Label8->setText(twoDecimalText(calorieEstimate(inputs())));
    Label8->adjustSize();
}

void CalculatorPanel::showSettings(const SettingsFile::CalculatorSettings& settings)
{
    VO2maxEdit->setWholeValue(settings.vo2Max);
    CheckBox1->setChecked(settings.withVo2Max);
    RadioGroup1->setItemIndex(settings.men);
    AgeEdit->setWholeValue(settings.age);
    WeightEdit->setWholeValue(settings.weight);
    HartRateEdit->setWholeValue(settings.hartRate);
    DurationEdit->setWholeValue(settings.hour);
    JvValidateEdit1->setWholeValue(settings.min);
}

void CalculatorPanel::storeSettings(SettingsFile::CalculatorSettings& settings) const
{
    settings.vo2Max = roundHalfEvenToInt(VO2maxEdit->value());
    settings.withVo2Max = CheckBox1->isChecked();
    settings.men = RadioGroup1->itemIndex();
    settings.age = roundHalfEvenToInt(AgeEdit->value());
    settings.weight = roundHalfEvenToInt(WeightEdit->value());
    settings.hartRate = roundHalfEvenToInt(HartRateEdit->value());
    settings.hour = DurationEdit->wholeValue();
    settings.min = JvValidateEdit1->wholeValue();
}

} // namespace vt

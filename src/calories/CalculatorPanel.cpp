/*
 * Builds a form of number fields, a check box and a radio group, and turns its entries into a
 * calorie figure when the button is clicked. Button1Click gathers the fields through inputs(),
 * passes them to calorieEstimate and shows the result in Label8; editing a field alone
 * recalculates nothing here. showSettings and storeSettings move the same fields from and to a
 * settings record, also without calculating. The widgets belong to the panel through Qt's parent
 * links, so nothing here deletes them.
 */
#include "CalculatorPanel.h"

#include "CalorieEstimate.h"
#include "DesignMetrics.h"
#include "LocaleNumbers.h"
#include "NumberEdit.h"
#include "RadioGroup.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace vt {
namespace {

using design::px;

QLabel* label(QWidget* parent, const char* name, const char* caption)
{
    auto* l = new QLabel(QString::fromLatin1(caption), parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

NumberEdit* edit(QWidget* parent, const char* name, NumberEdit::Kind kind, int width, int lowest, int highest)
{
    auto* e = new NumberEdit(kind, parent);
    e->setObjectName(QLatin1String(name));
    e->setFont(design::font(15, true));
    // The design width is a lower limit: where the edit's own hint is wider, the hint wins. The
    // field may then grow to twice that width.
    e->setMinimumWidth(std::max(px(width), e->minimumSizeHint().width()));
    e->setMaximumWidth(e->minimumWidth() * 2);
    e->setBounds(lowest, highest);
    return e;
}

// A row of widgets, left to right (mirrored by Qt for right-to-left texts).
QHBoxLayout* row(std::initializer_list<QWidget*> widgets, bool stretch = true)
{
    auto* line = new QHBoxLayout;
    line->setSpacing(px(6));
    for (QWidget* w : widgets)
        line->addWidget(w);
    // A caller that goes on adding to the row passes false and adds the stretch itself, since
    // items added after it would be pushed to the far end.
    if (stretch)
        line->addStretch(1);
    return line;
}

// A small heading over an edit (the hours and minutes of the duration).
QVBoxLayout* headed(QLabel* heading, QWidget* below)
{
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    heading->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    column->addWidget(heading);
    column->addWidget(below);
    return column;
}

} // namespace

CalculatorPanel::CalculatorPanel(QWidget* parent)
    : QGroupBox(QStringLiteral("Calories Calculation"), parent)
{
    setObjectName(QStringLiteral("GroupBox1"));
    setFont(design::font(17, true));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    using Kind = NumberEdit::Kind;
    VO2maxEdit = edit(this, "VO2maxEdit", Kind::Decimal, 36, 0, 100);
    // A starting value that stands until showSettings replaces it.
    VO2maxEdit->setText(QStringLiteral("35"));
    Label1 = label(this, "Label1", "VO2max");
    CheckBox1 = new QCheckBox(QStringLiteral("With VO2max"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setFont(design::font(15, true));
    RadioGroup1 = new RadioGroup(QStringLiteral("Mem /Women"), {QStringLiteral("Men"), QStringLiteral("Women")}, this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setFont(design::font(15, true));
    // Item 0 is "Men"; inputs() relies on this order, so the two captions cannot be swapped alone.
    RadioGroup1->setItemIndex(0);
    AgeEdit = edit(this, "AgeEdit", Kind::Decimal, 36, 1, 120);
    Label2 = label(this, "Label2", "Age");
    WeightEdit = edit(this, "WeightEdit", Kind::Decimal, 36, 1, 500);
    Label3 = label(this, "Label3", "Weight");
    Label9 = label(this, "Label9", "Hr");
    Label10 = label(this, "Label10", "Min");
    Label5 = label(this, "Label5", "BPM");
    HartRateEdit = edit(this, "HartRateEdit", Kind::Decimal, 37, 1, 250);
    Label4 = label(this, "Label4", "Av HeartRate");
    DurationEdit = edit(this, "DurationEdit", Kind::Whole, 54, 0, 999);
    JvValidateEdit1 = edit(this, "JvValidateEdit1", Kind::Whole, 54, 0, 59);
    JvValidateEdit1->setText(QStringLiteral("0"));
    Label6 = label(this, "Label6", "Duration");
    Label7 = label(this, "Label7", "Calories Burned>>>");
    Label8 = label(this, "Label8", "0");
    Label8->setFont(design::font(22, true));
    Label8->setStyleSheet(QStringLiteral("color: red"));
    Button1 = new QPushButton(QStringLiteral("Calc"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setMinimumHeight(px(33));
    connect(Button1, &QPushButton::clicked, this, &CalculatorPanel::Button1Click);

    // Layouts, not coordinates: texts of every length and font push their
    // neighbours aside instead of running under them.
    auto* inputs = new QVBoxLayout;
    inputs->addLayout(row({VO2maxEdit, Label1, CheckBox1}));
    inputs->addLayout(row({AgeEdit, Label2, WeightEdit, Label3}));
    auto* top = new QHBoxLayout;
    top->addLayout(inputs, 1);
    top->addWidget(RadioGroup1, 0, Qt::AlignTop);

    // Built without the closing stretch because the two headed columns and Label6 still have to
    // follow.
    auto* effort = row({Label5, HartRateEdit, Label4}, false);
    effort->addSpacing(px(12));
    effort->addLayout(headed(Label9, DurationEdit));
    effort->addLayout(headed(Label10, JvValidateEdit1));
    effort->addWidget(Label6, 0, Qt::AlignBottom);
    effort->addStretch(1);
    // row() adds its widgets without an alignment. The headed columns are taller than a single
    // edit, so these three are set to the bottom to stand level with the edits there. The casts
    // give the list one element type.
    for (QWidget* w : {static_cast<QWidget*>(Label5), static_cast<QWidget*>(HartRateEdit), static_cast<QWidget*>(Label4)})
        effort->setAlignment(w, Qt::AlignBottom);

    auto* result = row({Label7, Label8}, false);
    // The stretch sits before the button and so pushes it to the far edge.
    result->addStretch(1);
    result->addWidget(Button1);

    // Given the panel as parent, this layout becomes the panel's own; the layouts added to it are
    // then owned and freed with it.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(px(7), px(4), px(7), px(4));
    column->setSpacing(px(4));
    column->addLayout(top);
    column->addLayout(effort);
    column->addLayout(result);
}

void CalculatorPanel::changeEvent(QEvent* event)
{
    QGroupBox::changeEvent(event);
    // Qt sends this event once the direction has changed, so layoutDirection() already gives the
    // new one.
    if (event->type() == QEvent::LayoutDirectionChange)
        pointArrowsAtResult();
}

// The arrows after the result's label point at the result, which follows the
// label in the reading direction: leftwards in a right-to-left window.
void CalculatorPanel::pointArrowsAtResult()
{
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    const QString away = rightToLeft ? QStringLiteral(">>>") : QStringLiteral("<<<");
    QString text = Label7->text();
    // Arrows that already point the right way, or a text without any, are left alone, so repeated
    // calls do no harm. In a right-to-left window "Calories Burned>>>" loses its last three
    // characters and becomes "Calories Burned<<<".
    if (!text.endsWith(away))
        return;
    text.chop(away.size());
    Label7->setText(text + (rightToLeft ? QStringLiteral("<<<") : QStringLiteral(">>>")));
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

// Below a heart rate of about 90 the equations fall under zero, which no
// ride burns: 0, and the tool tip says why.
void CalculatorPanel::Button1Click()
{
    const double estimate = calorieEstimate(inputs());
    Label8->setText(twoDecimalText(std::max(estimate, 0.0)));
    // Tests the estimate before it was raised to 0, and clears the tip left by an earlier click
    // once the result is no longer negative.
    Label8->setToolTip(estimate < 0 ? m_heartRateHint : QString());
}

void CalculatorPanel::setHeartRateHint(const QString& hint)
{
    // A tip on show belongs to a negative estimate, so it takes the new wording at once. Without
    // one, the text only waits in m_heartRateHint for the next click that needs it.
    if (!Label8->toolTip().isEmpty())
        Label8->setToolTip(hint);
    m_heartRateHint = hint;
}

// Fills the fields only: Label8 keeps its last result until the button is clicked.
void CalculatorPanel::showSettings(const SettingsFile::CalculatorSettings& settings)
{
    VO2maxEdit->setWholeValue(settings.vo2Max);
    CheckBox1->setChecked(settings.withVo2Max);
    // Despite its name, men holds the item index and not a flag: 0 selects "Men" and 1 "Women".
    // storeSettings writes the same index back.
    RadioGroup1->setItemIndex(settings.men);
    AgeEdit->setWholeValue(settings.age);
    WeightEdit->setWholeValue(settings.weight);
    HartRateEdit->setWholeValue(settings.hartRate);
    DurationEdit->setWholeValue(settings.hour);
    JvValidateEdit1->setWholeValue(settings.min);
}

// The decimal fields are rounded to whole numbers here, so a fraction typed into one counts in the
// calculation but does not come back through showSettings. The two duration fields are whole
// already and need no rounding.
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

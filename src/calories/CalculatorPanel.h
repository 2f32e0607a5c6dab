#pragma once
#include "SettingsFile.h"

#include <QGroupBox>

class QCheckBox;
class QLabel;
class QPushButton;

namespace vt {

class NumberEdit;
class RadioGroup;
struct CalorieInputs;

// "Calories Calculation": the inputs of a ride and the estimate of the energy
// spent on it.
class CalculatorPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit CalculatorPanel(QWidget* parent = nullptr);

    NumberEdit* VO2maxEdit;
    QLabel* Label1;
    QCheckBox* CheckBox1; // "With VO2max"
    RadioGroup* RadioGroup1; // Men / Women
    NumberEdit* AgeEdit;
    QLabel* Label2;
    NumberEdit* WeightEdit;
    QLabel* Label3;
    QLabel* Label9; // heading over the hours
    QLabel* Label10; // heading over the minutes
    QLabel* Label5;
    NumberEdit* HartRateEdit;
    QLabel* Label4;
    NumberEdit* DurationEdit; // whole hours, 0 .. 999
    NumberEdit* JvValidateEdit1; // minutes, 0 .. 59
    QLabel* Label6;
    QLabel* Label7;
    QLabel* Label8; // the result
    QPushButton* Button1; // "Calc"

    CalorieInputs inputs() const;

    // The calculator's part of the settings (the resolution is not here).
    void showSettings(const SettingsFile::CalculatorSettings& settings);
    // Decimals are rounded half to even: the file keeps whole numbers.
    void storeSettings(SettingsFile::CalculatorSettings& settings) const;

    // The tool tip of a result that the equations put below 0, in the
    // window's language.
    void setHeartRateHint(const QString& hint);

public slots:
    void Button1Click();

protected:
    void changeEvent(QEvent* event) override;

private:
    void pointArrowsAtResult();

    QString m_heartRateHint;
};

} // namespace vt

#pragma once
#include <QLineEdit>

#include <optional>

namespace vt {

// A numeric edit: keystrokes that cannot make a number of its kind are
// refused; empty or unreadable text counts as 0. Decimal edits use the user's
// decimal separator.
class NumberEdit : public QLineEdit {
    Q_OBJECT
public:
    enum class Kind { Decimal, Whole };

    // decimalPlaces limits what can be typed after the separator (decimal
    // edits; -1: no limit).
    NumberEdit(Kind kind, QWidget* parent = nullptr, int decimalPlaces = -1);

    // A value outside the bounds is brought to the nearest bound when editing
    // ends and whenever the value is set or read. While a typed value lies
    // outside, the edit shows its limits.
    void setBounds(int lowest, int highest);
    QString limitsText() const; // "lowest … highest"; empty without bounds

    // Decimal edits: no minus can be typed, and a negative value reads as 0.
    void setNonNegative();

    double value() const;
    int wholeValue() const; // whole-number edits

    void setValue(double value);
    void setWholeValue(int value);

private:
    void installValidator();
    QString pattern() const;
    double bounded(double value) const;
    void showLimitsWhenExceeded();

    Kind m_kind;
    int m_decimalPlaces;
    std::optional<std::pair<int, int>> m_bounds;
    bool m_nonNegative = false;
};

} // namespace vt

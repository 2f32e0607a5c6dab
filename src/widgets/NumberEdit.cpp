#include "NumberEdit.h"

#include "LocaleNumbers.h"
#include "NumberRule.h"

#include <QRegularExpressionValidator>
#include <algorithm>
#include <climits>
#include <cmath>

namespace vt {
namespace {

long long readWhole(const QString& text)
{
    bool ok = false;
    const long long value = text.trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

// Typing may pass through values outside the bounds ("7" on the way to "75");
// leaving the edit brings them back.
class BoundedValidator : public QRegularExpressionValidator {
public:
    BoundedValidator(int lowest, int highest, QObject* parent)
        : QRegularExpressionValidator(
            QRegularExpression(lowest < 0 ? QStringLiteral("[+-]?\\d{0,10}") : QStringLiteral("\\d{0,10}")), parent)
        , m_lowest(lowest)
        , m_highest(highest)
    {
    }

    State validate(QString& input, int& pos) const override
    {
        const State state = QRegularExpressionValidator::validate(input, pos);
        if (state != Acceptable)
            return state;
        bool ok = false;
        const long long value = input.toLongLong(&ok);
        return ok && value >= m_lowest && value <= m_highest ? Acceptable : Intermediate;
    }

    void fixup(QString& input) const override
    {
        input = QString::number(std::clamp<long long>(readWhole(input), m_lowest, m_highest));
    }

private:
    int m_lowest;
    int m_highest;
};

} // namespace

NumberEdit::NumberEdit(Kind kind, QWidget* parent, int decimalPlaces)
    : QLineEdit(parent)
    , m_kind(kind)
    , m_decimalPlaces(decimalPlaces)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    installValidator();
}

void NumberEdit::installValidator()
{
    delete validator();
    if (m_bounds) {
        setValidator(new BoundedValidator(m_bounds->first, m_bounds->second, this));
        return;
    }
    QString pattern = m_nonNegative ? QStringLiteral("\\+?\\d{0,15}") : QStringLiteral("[+-]?\\d{0,15}");
    if (m_kind == Kind::Decimal) {
        const QString decimals = m_decimalPlaces < 0 ? QStringLiteral("\\d*") : QStringLiteral("\\d{0,%1}").arg(m_decimalPlaces);
        pattern += QStringLiteral("(?:") + QRegularExpression::escape(QString(QChar(userDecimalSeparator()))) + decimals
            + QStringLiteral(")?");
    }
    setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));
}

void NumberEdit::setNonNegative()
{
    m_nonNegative = true;
    installValidator();
}

void NumberEdit::setBounds(int lowest, int highest)
{
    m_bounds = std::make_pair(lowest, highest);
    installValidator();
    setWholeValue(wholeValue());
}

int NumberEdit::bounded(long long value) const
{
    const auto [lowest, highest] = m_bounds.value_or(std::make_pair(INT_MIN, INT_MAX));
    return int(std::clamp<long long>(value, lowest, highest));
}

double NumberEdit::value() const
{
    if (m_kind == Kind::Whole)
        return wholeValue();
    const auto number = parseNumber(text().toStdString(), userDecimalSeparator());
    if (!number || !std::isfinite(*number) || (m_nonNegative && *number < 0))
        return 0.0;
    return *number;
}

int NumberEdit::wholeValue() const
{
    return bounded(readWhole(text()));
}

void NumberEdit::setValue(double value)
{
    if (m_kind == Kind::Whole) {
        setWholeValue(int(std::clamp(value, double(INT_MIN), double(INT_MAX))));
        return;
    }
    QString shown = QString::number(value, 'g', 15);
    shown.replace(QLatin1Char('.'), QLatin1Char(userDecimalSeparator()));
    setText(shown);
}

void NumberEdit::setWholeValue(int value)
{
    setText(QString::number(bounded(value)));
}

} // namespace vt

/*
 * Decides which keystrokes a numeric edit accepts and what number its text stands for. A pattern
 * built from the kind, sign rule and bounds refuses impossible characters, while a value merely
 * outside the bounds stays as unfinished input until editing ends. Reading and setting go through
 * the same clamp, so callers get a value within the bounds even while the text still shows
 * another. A change of sign rule or bounds has to install a new validator, because each one keeps
 * the pattern and bounds it was built with.
 */
#include "NumberEdit.h"

#include "LocaleNumbers.h"
#include "NumberRule.h"

#include <QRegularExpressionValidator>
#include <QToolTip>
#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

namespace vt {
namespace {

std::optional<double> readWhole(const QString& text)
{
    // Text that is empty, no integer or too large for long long gives nullopt, which callers turn
    // into 0.
    bool ok = false;
    const long long value = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<double>(double(value)) : std::nullopt;
}

std::optional<double> readDecimal(const QString& text)
{
    const auto number = parseNumber(text.toStdString(), userDecimalSeparator());
    return number && std::isfinite(*number) ? number : std::nullopt;
}

// Typing may pass through values outside the bounds ("7" on the way to "75");
// leaving the edit brings them back.
class BoundedValidator : public QRegularExpressionValidator {
public:
    using Read = std::optional<double> (*)(const QString&);

    BoundedValidator(const QString& pattern, Read read, std::pair<int, int> bounds, QObject* parent)
        : QRegularExpressionValidator(QRegularExpression(pattern), parent)
        , m_read(read)
        , m_bounds(bounds)
    {
    }

    State validate(QString& input, int& pos) const override
    {
        const State state = QRegularExpressionValidator::validate(input, pos);
        if (state != Acceptable)
            return state;
        // Intermediate keeps the keystroke but does not let the edit finish: with bounds 10 to
        // 200, "7" waits and "75" is accepted.
        const auto value = m_read(input);
        return value && *value >= m_bounds.first && *value <= m_bounds.second ? Acceptable : Intermediate;
    }

    void fixup(QString& input) const override
    {
        // Only text that is no acceptable value comes here; none at all is 0.
        input = QString::number(std::clamp(m_read(input).value_or(0), double(m_bounds.first), double(m_bounds.second)));
    }

private:
    Read m_read;
    std::pair<int, int> m_bounds;
};

} // namespace

NumberEdit::NumberEdit(Kind kind, QWidget* parent, int decimalPlaces)
    : QLineEdit(parent)
    , m_kind(kind)
    , m_decimalPlaces(decimalPlaces)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    installValidator();
    connect(this, &QLineEdit::textEdited, this, &NumberEdit::showLimitsWhenExceeded);
}

QString NumberEdit::pattern() const
{
    // A minus can be typed only if some allowed value is negative, so bounds from 0 up rule it
    // out.
    const bool signedNumbers = !m_nonNegative && (!m_bounds || m_bounds->first < 0);
    QString pattern = signedNumbers ? QStringLiteral("[+-]?") : m_nonNegative ? QStringLiteral("\\+?") : QString();
    // Ten digits are enough for the largest int, 2147483647. The count starts at 0 so that an
    // empty edit or a lone sign can stand while typing.
    pattern += m_bounds ? QStringLiteral("\\d{0,10}") : QStringLiteral("\\d{0,15}");
    if (m_kind == Kind::Decimal) {
        const QString decimals = m_decimalPlaces < 0 ? QStringLiteral("\\d*") : QStringLiteral("\\d{0,%1}").arg(m_decimalPlaces);
        // The separator is escaped because a bare "." in the pattern would match any character.
        pattern += QStringLiteral("(?:") + QRegularExpression::escape(QString(QChar(userDecimalSeparator()))) + decimals
            + QStringLiteral(")?");
    }
    return pattern;
}

void NumberEdit::installValidator()
{
    // setValidator() does not delete the validator it replaces, which would otherwise stay as a
    // child of the edit.
    delete validator();
    if (!m_bounds) {
        setValidator(new QRegularExpressionValidator(QRegularExpression(pattern()), this));
        return;
    }
    setValidator(new BoundedValidator(pattern(), m_kind == Kind::Whole ? readWhole : readDecimal, *m_bounds, this));
}

void NumberEdit::setNonNegative()
{
    m_nonNegative = true;
    installValidator();
}

// Needs lowest <= highest, as std::clamp requires. The value is set again last, under the new
// bounds: "500" becomes "300" with bounds 0 to 300.
void NumberEdit::setBounds(int lowest, int highest)
{
    m_bounds = std::make_pair(lowest, highest);
    installValidator();
    setToolTip(limitsText());
    setValue(value());
}

QString NumberEdit::limitsText() const
{
    return m_bounds ? QStringLiteral("%1 … %2").arg(m_bounds->first).arg(m_bounds->second) : QString();
}

void NumberEdit::showLimitsWhenExceeded()
{
    if (!m_bounds)
        return;
    const double typed = (m_kind == Kind::Whole ? readWhole(text()) : readDecimal(text())).value_or(0);
    // Only the edit's own tip is hidden again, recognised by its text.
    if (bounded(typed) != typed)
        QToolTip::showText(mapToGlobal(QPoint(0, height())), limitsText(), this);
    else if (QToolTip::isVisible() && QToolTip::text() == limitsText())
        QToolTip::hideText();
}

double NumberEdit::bounded(double value) const
{
    const auto [lowest, highest] = m_bounds.value_or(std::make_pair(INT_MIN, INT_MAX));
    return std::clamp(value, double(lowest), double(highest));
}

double NumberEdit::value() const
{
    if (m_kind == Kind::Whole)
        return wholeValue();
    const double number = readDecimal(text()).value_or(0);
    if (m_nonNegative && number < 0)
        return 0.0;
    return m_bounds ? bounded(number) : number;
}

int NumberEdit::wholeValue() const
{
    // Clamped before the conversion, since a double beyond int's range must not be cast: an
    // unbounded "3000000000" reads as 2147483647.
    return int(bounded(std::clamp(readWhole(text()).value_or(0), double(INT_MIN), double(INT_MAX))));
}

void NumberEdit::setValue(double value)
{
    if (m_kind == Kind::Whole) {
        // The cast drops the fraction, so 7.9 is shown as 7.
        setWholeValue(int(bounded(value)));
        return;
    }
    // Fifteen significant digits hide binary rounding, so 0.1 + 0.2 shows as 0.3. The number comes
    // with a point whatever the locale, hence the replacement below.
    QString shown = QString::number(m_bounds ? bounded(value) : value, 'g', 15);
    shown.replace(QLatin1Char('.'), QLatin1Char(userDecimalSeparator()));
    setText(shown);
}

void NumberEdit::setWholeValue(int value)
{
    setText(QString::number(int(bounded(value))));
}

} // namespace vt

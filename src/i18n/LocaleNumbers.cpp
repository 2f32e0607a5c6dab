#include "LocaleNumbers.h"

#include "NumberRule.h"

#include <QLocale>

namespace vt {

char userDecimalSeparator()
{
    const QString point = QLocale().decimalPoint();
    if (point.size() != 1 || point[0].unicode() > 0xFF)
        return '.';
    return point[0].toLatin1();
}

QString twoDecimalText(double value)
{
    return QString::fromStdString(formatTwoDecimals(value, userDecimalSeparator()));
}

} // namespace vt

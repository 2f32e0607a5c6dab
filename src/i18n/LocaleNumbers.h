#pragma once
#include <QString>

namespace vt {

// The decimal separator of the user's locale, as the track core takes it;
// '.' where the locale's separator is not a single Latin-1 character.
char userDecimalSeparator();

// The two-decimal format with the user's decimal separator.
QString twoDecimalText(double value);

} // namespace vt

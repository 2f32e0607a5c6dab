/*
 * Answers two questions about a Windows language identifier: what the menu calls it and whether it
 * is written from right to left. The name comes from a sorted table, the direction from the
 * identifier's bits alone, so a language without a table entry still gets its direction. A new
 * right-to-left language therefore needs a case in the switch as well as a name.
 */
#include "LanguageNames.h"

#include <algorithm>
#include <iterator>

namespace vt {
namespace {

// Plain data with a pointer to a literal, which lets the whole table be a compile-time constant.
struct Name {
    int id;
    const char* name;
};

// Sorted by identifier. The main region of a language carries the plain
// name; other regions name the region in parentheses.
constexpr Name Names[] = {
    {1025, "Arabic"},
    {1026, "Bulgarian"},
    {1027, "Catalan"},
    {1028, "Chinese (Traditional)"},
    {1029, "Czech"},
    {1030, "Danish"},
    {1031, "German"},
    {1032, "Greek"},
    {1033, "English (United States)"},
    {1034, "Spanish"},
    {1035, "Finnish"},
    {1036, "French"},
    {1037, "Hebrew"},
    {1038, "Hungarian"},
    {1039, "Icelandic"},
    {1040, "Italian"},
    {1041, "Japanese"},
    {1042, "Korean"},
    {1043, "Dutch"},
    {1044, "Norwegian (Bokmål)"},
    {1045, "Polish"},
    {1046, "Portuguese (Brazil)"},
    {1047, "Romansh"},
    {1048, "Romanian"},
    {1049, "Russian"},
    {1050, "Croatian"},
    {1051, "Slovak"},
    {1052, "Albanian"},
    {1053, "Swedish"},
    {1054, "Thai"},
    {1055, "Turkish"},
    {1056, "Urdu"},
    {1057, "Indonesian"},
    {1058, "Ukrainian"},
    {1059, "Belarusian"},
    {1060, "Slovenian"},
    {1061, "Estonian"},
    {1062, "Latvian"},
    {1063, "Lithuanian"},
    {1064, "Tajik"},
    {1065, "Persian"},
    {1066, "Vietnamese"},
    {1067, "Armenian"},
    {1068, "Azerbaijani (Latin)"},
    {1069, "Basque"},
    {1071, "Macedonian"},
    {1078, "Afrikaans"},
    {1079, "Georgian"},
    {1080, "Faroese"},
    {1081, "Hindi"},
    {1082, "Maltese"},
    {1086, "Malay"},
    {1087, "Kazakh"},
    {1088, "Kyrgyz"},
    {1089, "Swahili"},
    {1091, "Uzbek (Latin)"},
    {1092, "Tatar"},
    {1093, "Bengali (India)"},
    {1094, "Punjabi"},
    {1095, "Gujarati"},
    {1097, "Tamil"},
    {1098, "Telugu"},
    {1099, "Kannada"},
    {1100, "Malayalam"},
    {1102, "Marathi"},
    {1104, "Mongolian (Cyrillic)"},
    {1106, "Welsh"},
    {1110, "Galician"},
    {1124, "Filipino"},
    {1134, "Luxembourgish"},
    {1169, "Scottish Gaelic"},
    {2049, "Arabic (Iraq)"},
    {2052, "Chinese (Simplified)"},
    {2055, "German (Switzerland)"},
    {2057, "English (United Kingdom)"},
    {2058, "Spanish (Mexico)"},
    {2060, "French (Belgium)"},
    {2064, "Italian (Switzerland)"},
    {2067, "Dutch (Belgium)"},
    {2068, "Norwegian (Nynorsk)"},
    {2070, "Portuguese (Portugal)"},
    {2074, "Serbian (Latin)"},
    {2077, "Swedish (Finland)"},
    {2108, "Irish"},
    {3073, "Arabic (Egypt)"},
    {3076, "Chinese (Hong Kong S.A.R.)"},
    {3079, "German (Austria)"},
    {3081, "English (Australia)"},
    {3082, "Spanish (International Sort)"},
    {3084, "French (Canada)"},
    {3098, "Serbian (Cyrillic)"},
    {4100, "Chinese (Singapore)"},
    {4103, "German (Luxembourg)"},
    {4105, "English (Canada)"},
    {4108, "French (Switzerland)"},
    {5124, "Chinese (Macao S.A.R.)"},
    {5127, "German (Liechtenstein)"},
    {5129, "English (New Zealand)"},
    {5132, "French (Luxembourg)"},
    {6153, "English (Ireland)"},
    {7177, "English (South Africa)"},
    {11274, "Spanish (Argentina)"},
    {16393, "English (India)"},
};

} // namespace

// Falls back to the number itself, so the menu item of an unlisted language is never blank: 1070
// has no entry and becomes "1070".
QString languageName(int languageId)
{
    // A binary search, which misses entries if a new one is added out of order. It stops at the
    // first identifier not below the wanted one; for 1070 that is 1071, hence the comparison that
    // follows.
    const auto found = std::lower_bound(std::begin(Names), std::end(Names), languageId,
                                        [](const Name& n, int id) { return n.id < id; });
    // The end must be ruled out before found is read: an identifier above the last entry, such as
    // 20000, stops there.
    if (found == std::end(Names) || found->id != languageId)
        return QString::number(languageId);
    // The names are read as UTF-8 because of letters such as the one in "Bokmål".
    return QString::fromUtf8(found->name);
}

bool isRightToLeft(int languageId)
{
    // The primary language is the low ten bits of the identifier.
    switch (languageId & 0x3FF) {
    // Covers each region at once: 1025, 2049 and 3073 all leave 1.
    case 0x01: // Arabic
    case 0x0D: // Hebrew
    case 0x20: // Urdu
    case 0x29: // Persian
        return true;
    // Everything else runs from left to right, the built-in language included: 1033 leaves 9.
    default:
        return false;
    }
}

} // namespace vt

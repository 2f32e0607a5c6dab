#include "FillIn.h"

#include <gtest/gtest.h>

namespace {

// Translations put the parts of a sentence where their language wants them;
// a file name that holds "%2" itself stays as it is.
TEST(FillIn, PutsEachArgumentWhereItsNumberStands)
{
    const struct {
        const char* text;
        const char* filled;
    } cases[] = {
        {"%1 holds no points in section %2.", "ride%2.gpx holds no points in section 3."},
        {"Section %2 of %1", "Section 3 of ride%2.gpx"},
        {"%1%2", "ride%2.gpx3"},
        {"100% of %1, %3 and %0 stay", "100% of ride%2.gpx, %3 and %0 stay"},
        {"ends in %", "ends in %"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vt::fillIn(c.text, {"ride%2.gpx", "3"}), c.filled) << c.text;
}

} // namespace

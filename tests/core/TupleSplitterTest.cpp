#include "NumberRule.h"
#include "TupleSplitter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

// The splitter reads the numbers of the usual tuples on its way; they must be
// exactly what the number rule reads from the same texts, whatever the
// lengths of the numbers and whatever odd tuples lie between them.
TEST(TupleSplitter, NumbersReadOnTheWayEqualTheNumberRule)
{
    std::mt19937 random(11);
    const auto number = [&] {
        std::string n = random() % 5 == 0 ? "-" : "";
        for (int d = 1 + int(random() % 6); d > 0; --d)
            n += char('0' + random() % 10);
        if (random() % 4) {
            n += '.';
            for (int d = int(random() % 13); d > 0; --d)
                n += char('0' + random() % 10);
        }
        return n;
    };
    const char* const odd[] = {"1e3,2,3", "1,2", "1,,2,3", "a,b,c", "1,2,3,4", "+.5,2.,-0"};
    std::string text;
    for (int i = 0; i < 5000; ++i) {
        text += random() % 40 == 0 ? odd[random() % std::size(odd)] : number() + "," + number() + "," + number();
        text += " \t\n"[random() % 3];
    }

    vt::TupleSplitter splitter(text);
    vt::TupleTexts tuple;
    int read = 0;
    while (splitter.next(tuple)) {
        if (!tuple.numbers.valid)
            continue;
        ++read;
        const std::string_view texts[] = {tuple.lon, tuple.lat, tuple.alt};
        for (int k = 0; k < 3; ++k)
            ASSERT_EQ(tuple.numbers.value(k), vt::parseNumber(texts[k]).value()) << texts[k];
    }
    EXPECT_GT(read, 3000); // most; the longest numbers take the slower way
}

// FindListItem over the table view: whole texts, locale-aware, without regard to case.
#include "FindListItem.h"

#include <QStandardItemModel>
#include <QTableView>
#include <gtest/gtest.h>

#include <optional>

namespace {

class FindListItemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // caption, "Hight", "Diffr" (absent on some rows)
        const char* rows[][3] = {
            {"0", "35.00", ""},        {"1", "Ärger", "6.00"}, {"2", "abc", ""},
            {"3", "ABC", "1.50"},      {"4", "Cafe\xcc\x81", ""}, {"10", "35.00", ""},
        };
        for (const auto& row : rows) {
            QList<QStandardItem*> items;
            for (const char* text : row)
                items << new QStandardItem(QString::fromUtf8(text));
            model.appendRow(items);
        }
        view.setModel(&model);
    }

    QStandardItemModel model;
    QTableView view;
};

TEST_F(FindListItemTest, FindsTheFirstRowWhoseWholeTextMatches)
{
    const struct {
        const char* text;
        int column;
        int fromRow;
        std::optional<int> row;
    } cases[] = {
        {"35.00", 1, 0, 0},           {"35.00", 1, 1, 5},        // from a row on
        {"35.0", 1, 0, std::nullopt}, {"5.00", 1, 0, std::nullopt}, // whole texts only
        {"ABC", 1, 0, 2},             {"abc", 1, 3, 3},          // without regard to case
        {"ärger", 1, 0, 1},           {"1.5", 2, 0, std::nullopt},
        {"1.50", 2, 0, 3},            {"1", 0, 0, 1},            // column 0 is the caption
        {"10", 0, 0, 5},              {"35.00", -1, 0, std::nullopt},
        {"35.00", 4, 0, std::nullopt}, {"35.00", 1, 6, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindListItem(&view, QString::fromUtf8(c.text), c.column, c.fromRow), c.row)
            << c.text << " column " << c.column << " from " << c.fromRow;
}

TEST_F(FindListItemTest, ComparesAsTheLocaleDoes)
{
    // "Café" with a precomposed é finds the row that spells it with a combining accent.
    QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(FindListItem(&view, QString::fromUtf8("CAF\xc3\x89"), 1), 4);
    QLocale::setDefault(saved);
}

} // namespace

/*
 * Checks that ParseLeadingNumber reads the number at the start of a text as atof does, and that
 * FormatGeneral and FormatFixed print as printf's general and fixed forms, with a dot whatever the
 * process locale.
 */
#include "analyzer/number_text.h"

#include <clocale>
#include <cmath>

#include <gtest/gtest.h>

namespace {

TEST(ParseLeadingNumber, ReadsTheLeadingNumberLikeAtof)
{
    // Leading blanks and one sign are skipped, and reading stops at the first character that
    // cannot extend the number, so "1e" gives 1 and "16/9" gives 16; hexadecimal forms are read,
    // and a text with no number gives 0.
    const std::pair<const char*, double> cases[] = {{"1.777778", 1.777778},
                                                    {"1", 1},
                                                    {"  +2.5x", 2.5},
                                                    {"-1.5", -1.5},
                                                    {".5", 0.5},
                                                    {"1e3", 1000},
                                                    {"1e", 1},
                                                    {"0x10", 16},
                                                    {"0x", 0},
                                                    {"abc", 0},
                                                    {"", 0},
                                                    {"--1", 0},
                                                    {"1,5", 1},
                                                    {"\t3", 3},
                                                    {"- 1", 0},
                                                    {"16/9", 16}};
    for (const auto& [text, value] : cases)
        EXPECT_EQ(ParseLeadingNumber(text), value) << '"' << text << '"';
    EXPECT_TRUE(std::isnan(ParseLeadingNumber("nan")));
    EXPECT_TRUE(std::isinf(ParseLeadingNumber("inf")));
}

TEST(FormatNumber, MatchesPrintfFormsWithADot)
{
    // 24000 / 1001 is 23.976023..., and six significant digits with trailing zeros dropped leave
    // 23.976.
    EXPECT_EQ(FormatGeneral(24000 / 1001.0), "23.976");
    EXPECT_EQ(FormatGeneral(25), "25");
    EXPECT_EQ(FormatGeneral(29.97), "29.97");
    EXPECT_EQ(FormatFixed(1.777778 / 2.0, 6), "0.888889");
    EXPECT_EQ(FormatFixed(1.0, 6), "1.000000");
    EXPECT_EQ(FormatFixed(300 / 24.0, 2), "12.50");
    EXPECT_EQ(FormatFixed(1 / 3.0, 2), "0.33");
}

TEST(FormatNumber, IgnoresTheProcessLocale)
{
    // A locale with a decimal comma, when the machine has one; the texts must not change.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "ru_RU.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma installed";
    EXPECT_EQ(FormatFixed(0.5, 6), "0.500000");
    EXPECT_EQ(ParseLeadingNumber("1.25"), 1.25);
    std::setlocale(LC_NUMERIC, "C");
}

}  // namespace

/*
 * Checks how ActionNumber turns doubles into action texts and texts back into numbers. Format
 * keeps 15 significant digits, and Parse and IsNumber accept a text only when the whole of it is a
 * number.
 */
#include "swf/action_number.h"

#include <gtest/gtest.h>

using swf::ActionNumber;

TEST(ActionNumber, FormatsFifteenSignificantDigits) {
    struct Case {
        double v;
        const char* text;
    } cases[] = {
        {1.0 / 3, "0.333333333333333"},
        {double(0.1f), "0.100000001490116"},
        {2.5e-7, "2.5e-7"},
        {1e20, "1e20"},
        {0.5, "0.5"},
        {12, "12"},
        {1e15, "1e15"},
        {1e-6, "1e-6"},
        {-7.25, "-7.25"},
        {0, "0"},
        {123456789012345, "123456789012345"},
        {0.00001, "0.00001"},
        {2.0 / 3, "0.666666666666667"},
        {99999999999999.99, "100000000000000"},  // the 16th digit carries
    };
    // 1e15 switches to an exponent while the 15-digit 123456789012345 does not, and 0.00001 stays
    // plain while 1e-6 does not.
    for (const auto& k : cases) EXPECT_EQ(ActionNumber::Format(k.v), k.text) << k.text;
}

TEST(ActionNumber, ParsesOnlyWholeNumbers) {
    struct Case {
        const char* text;
        double v;
        bool number;
    } cases[] = {
        {"3", 3, true},        {"-4.5", -4.5, true}, {"+2e3", 2000, true}, {".5", 0.5, true},
        {"5.", 5, true},       {"1E-2", 0.01, true}, {"", 0, false},       {"abc", 0, false},
        {"12abc", 0, false},   {" 1", 0, false},     {"1e", 0, false},     {"-", 0, false},
        {"#ERROR#", 0, false},
    };
    for (const auto& k : cases) {
        EXPECT_DOUBLE_EQ(ActionNumber::Parse(k.text), k.v) << k.text;
        EXPECT_EQ(ActionNumber::IsNumber(k.text), k.number) << k.text;
    }
}

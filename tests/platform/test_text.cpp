/*
 * Pins down the platform layer's text functions: trimming, one-based substrings and searches,
 * number conversion, number formatting and the text of numbers and booleans. The tests call the
 * functions directly with literal values and share no state, so their order does not matter. Bad
 * input shows in two ways: toInt16 and toInt32 return an empty optional, while CInt, CLng and the
 * substring functions raise an error whose code ignoreErrors hands back. Rounding differs too, as
 * conversions take halves to the even neighbour and Format takes them away from zero.
 */
#include "platform/Error.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Text, TrimsBlanksOnly)
{
    EXPECT_EQ(Trim("  a b  "), QString("a b"));
    EXPECT_EQ(Trim("\ta\t"), QString("\ta\t"));
    EXPECT_EQ(LTrim("  x "), QString("x "));
    EXPECT_EQ(RTrim("  x "), QString("  x"));
    // The null character is kept like a letter and does not end the string, so only the blank
    // behind it goes.
    EXPECT_EQ(Trim(QString("x") + QChar(0) + " "), QString("x") + QChar(0));
    EXPECT_EQ(Trim("   "), QString());
}

TEST(Text, OneBasedStringFunctions)
{
    EXPECT_EQ(Left("abc", 5), QString("abc"));
    EXPECT_EQ(Right("abcdef", 4), QString("cdef"));
    EXPECT_EQ(Mid("abcdef", 2, 3), QString("bcd"));
    EXPECT_EQ(Mid("abcdef", 4), QString("def"));
    EXPECT_EQ(Mid("abc", 7), QString());
    EXPECT_EQ(InStr("C:\\A\\B", "\\"), 3);
    // The search starts at position 4, but the result still counts from the start of the string.
    EXPECT_EQ(InStr("C:\\A\\B", "\\", 4), 5);
    EXPECT_EQ(InStr("abc", "B"), 0);
    EXPECT_EQ(InStrI("abc", "B"), 2);
    // An empty search text is found at once, at the start position.
    EXPECT_EQ(InStr("abc", "", 2), 2);
    EXPECT_EQ(InStr("abc", "c", 9), 0);
    EXPECT_EQ(InStr("", "a"), 0);
    // A start of 0 or a negative length is an error, whereas reaching past the end, as above, just
    // gives less text or none.
    for (auto f : std::initializer_list<std::function<void()>>{
             [] { Mid("abc", 0); }, [] { Left("abc", -1); }, [] { Right("abc", -1); }, [] { InStr("abc", "a", 0); }})
        EXPECT_EQ(ignoreErrors(f), err::InvalidCall);
}

TEST(Text, NumbersAndConversions)
{
    // An empty i16 covers both text that is no number and numbers out of range, and the numeric
    // flag tells them apart. Rounding comes before the range check: 32767.5 becomes 32768 and is
    // refused, while -32768.5 becomes -32768 and fits.
    struct Case {
        const char* text;
        bool numeric;
        std::optional<qint16> i16;
    } cases[] = {
        {"12", true, 12},       {" -7 ", true, -7},       {"+3", true, 3},         {"2.5", true, 2},
        {"3.5", true, 4},       {"-2.5", true, -2},       {"0.5", true, 0},        {".5", true, 0},
        {"5.", true, 5},        {"32767", true, 32767},   {"32767.5", true, {}},   {"-32768", true, -32768},
        {"-32768.5", true, -32768}, {"40000", true, {}},  {"abc", false, {}},      {"", false, {}},
        {"  ", false, {}},      {"1e3", false, {}},       {"&H10", false, {}},     {"1,000", false, {}},
        {"1.2.3", false, {}},   {"-", false, {}},         {"\t5", false, {}},      {"5 5", false, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsNumeric(c.text), c.numeric) << c.text;
        EXPECT_EQ(toInt16(c.text), c.i16) << c.text;
    }
    EXPECT_EQ(CInt("2.5"), 2);
    EXPECT_EQ(CInt(-3.5), -4);
    EXPECT_EQ(ignoreErrors([] { CInt("40000"); }), err::Overflow);
    EXPECT_EQ(ignoreErrors([] { CInt("x"); }), err::TypeMismatch);
    EXPECT_EQ(CLng("2147483647"), 2147483647);
    EXPECT_EQ(CLng(-2147483648.4), std::numeric_limits<qint32>::min());
    // The half goes to the even 2147483648, one more than 32 bits can hold.
    EXPECT_EQ(ignoreErrors([] { CLng(2147483647.5); }), err::Overflow);
    EXPECT_EQ(ignoreErrors([] { CLng("yes"); }), err::TypeMismatch);
    EXPECT_EQ(toInt32("-2147483649"), std::nullopt);
    EXPECT_EQ(toInt32(" 70000 "), 70000);
    EXPECT_EQ(roundHalfEven(0.5), 0.0);
    EXPECT_EQ(roundHalfEven(1.5), 2.0);
    EXPECT_EQ(roundHalfEven(-1.5), -2.0);
    EXPECT_EQ(roundHalfEven(2.51), 3.0);
}

TEST(Text, Val)
{
    EXPECT_EQ(Val("  12abc"), 12.0);
    EXPECT_EQ(Val("-3.5x"), -3.5);
    EXPECT_EQ(Val("abc"), 0.0);
    EXPECT_EQ(Val(""), 0.0);
    // Reading stops at the first character that cannot continue the number, here the second point.
    EXPECT_EQ(Val("7.5.3"), 7.5);
}

TEST(Text, FormatPatterns)
{
    // Halves go away from zero, so 2.5 gives 3 where CInt gives 2. The double nearest 1.005 lies
    // just below it and still gives 1.01, so the decimal digits count and not the exact binary
    // value. Percent patterns multiply by 100 before rounding: 0.125 becomes 12.5, then 13%.
    // Semicolons part the patterns for positive, negative and zero values, and a negative section
    // replaces the minus sign.
    struct Case {
        double v;
        const char* pattern;
        const char* out;
    } cases[] = {
        {1234567, "###,##0", "1,234,567"},
        {0, "###,##0", "0"},
        {999.6, "###,##0", "1,000"},
        {-1234, "###,##0", "-1,234"},
        {3.14159, "0.00", "3.14"},
        {1.005, "0.00", "1.01"},
        {0.125, "0.00", "0.13"},
        {2.5, "0", "3"},
        {1234.56, "#,##0.0", "1,234.6"},
        {0.05, "#,##0.0", "0.1"},
        {0.125, "0%", "13%"},
        {0.5, "0%", "50%"},
        {1234.5, "Fixed", "1234.50"},
        {1234.5, "Standard", "1,234.50"},
        {0.1234, "Percent", "12.34%"},
        {-0.001, "0.00", "0.00"},
        {5, "0 \"KB\"", "5 KB"},
        {12.5, "#.##", "12.5"},
        {-5, "0;(0)", "(5)"},
        {0, "0;(0);\"none\"", "none"},
        {1.5e15, "#,##0", "1,500,000,000,000,000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Format(c.v, c.pattern), QString(c.out)) << c.v << " " << c.pattern;
}

TEST(Text, StrAndBooleans)
{
    // Str keeps the first place for the sign, a blank unless the number is negative. CStr adds no
    // such blank.
    EXPECT_EQ(Str(5), QString(" 5"));
    EXPECT_EQ(Str(-5), QString("-5"));
    EXPECT_EQ(Str(0), QString(" 0"));
    EXPECT_EQ(CStr(5), QString("5"));
    EXPECT_EQ(BoolText(true), QString("True"));
    EXPECT_EQ(BoolText(false), QString("False"));
    EXPECT_EQ(CBoolInt(true), -1);
}

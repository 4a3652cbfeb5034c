/*
 * Runs tables of format strings, arguments and expected texts through FormatArgs, then checks the
 * integer and real parsers and the UTF-8/UTF-16 conversions against fixed answers. The formatting
 * tests share a fixture because FormatArgs reads the current culture, which is global state; the
 * parsing and conversion tests set up no such state and stand alone. The invalid-format test also
 * swaps the global log sink to count warnings and has to take it out again itself. A mismatch in
 * one table row is reported and the remaining rows still run.
 */
#include "platform/engine/TextFormat.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/engine/Log.h"

namespace engine {
namespace {

struct Case {
    const char* fmt;
    std::vector<FormatArg> args;
    const char* expected;
};

// Passes no culture, so the result follows the current one; that lets the same helper serve both
// the invariant and the comma-decimal tables.
std::string Apply(const Case& c) {
    return FormatArgs(c.fmt, c.args);
}

class TextFormatTest : public ::testing::Test {
  protected:
    // Reset on both sides: a test that switches the culture can't affect the next one, and a
    // culture left behind by other code in the process can't affect this one.
    void SetUp() override { SetCurrentCulture(NumberCulture::Invariant()); }
    void TearDown() override { SetCurrentCulture(NumberCulture::Invariant()); }
};

TEST_F(TextFormatTest, FormatsTheGamesFormatStrings) {
    // The extremes catch two shortcuts. kMin has no positive counterpart in int64_t, so negating
    // it to print its digits would overflow; kMax has 19 digits, more than a double holds, so a
    // detour through double would change the last ones.
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    const std::string text = "yz";  // arguments are views: the text outlives the table
    // F and custom patterns round the same number differently. The double 2.675 lies slightly
    // below 2.675, so F2 gives 2.67; the pattern 0.00 first takes 15 significant digits,
    // 2.67500000000000, and then rounds that half up to 2.68. A comma right after the last digit
    // place divides by a thousand: 1234567 becomes 1234.567 and prints as 1,235K. Hex width
    // follows the argument's type, so -1 gives eight F digits as an int and sixteen as an int64_t.
    const std::vector<Case> cases = {
        // Substitution and plain decimals.
        {"Ver.{0}", {"1.05"}, "Ver.1.05"},
        {"{0}/{1}", {3, 10}, "3/10"},
        {"{1} {0}", {"a", "b"}, "b a"},
        {"#a {0}", {int64_t{1500}}, "#a 1500"},
        {"{0}", {kMax}, "9223372036854775807"},
        {"{0}", {kMin}, "-9223372036854775808"},
        {"{0}", {std::numeric_limits<uint64_t>::max()}, "18446744073709551615"},
        {"{0} {1}", {true, false}, "True False"},
        {"{0}{1}", {'x', text}, "xyz"},
        {"{0:F1}", {"text"}, "text"},  // text ignores the format
        // Zero padding, negatives keep the sign in front.
        {"{0:00}: {1:00}", {7, 55}, "07: 55"},
        {"{0:00}: {1:00}", {0, -5}, "00: -05"},
        {"{0:00}:{1:00}:{2:00}", {100, 3, 9}, "100:03:09"},
        {"{0:000}", {7}, "007"},
        {"{0:D2} {1:D3} {2:D3} {3:D2}", {3, 5, 2100, -7}, "03 005 2100 -07"},
        {"{0:D}", {kMin}, "-9223372036854775808"},
        {"{0:00}", {-5.0}, "-05"},
        // F: exact value, an exact half away from zero.
        {"{0:F0}%", {12.5}, "13%"},
        {"{0:F0} {1:F0} {2:F0}", {0.5, 2.5, -2.5}, "1 3 -3"},
        {"{0:F0}", {0.49999999999999994}, "0"},
        {"{0:F1}", {2.25}, "2.3"},
        {"{0:F2}", {0.125}, "0.13"},
        {"{0:F2} {1:F2}", {2.675, 1.005}, "2.67 1.00"},  // both lie below the half
        {"{0:F1}S", {12.5f}, "12.5S"},
        {"{0:F1}", {0.15f}, "0.2"},  // the float 0.15f is 0.1500000059604645
        {"{0:F1}", {-0.04}, "-0.0"},
        {"{0:F}", {3}, "3.00"},
        {"{0:F2}", {kMin}, "-9223372036854775808.00"},
        // N: groups of three.
        {"{0:N0}|{0:N1}|{0:N2}", {1234.56}, "1,235|1,234.6|1,234.56"},
        {"{0:N0}|{0:N1}|{0:N2}", {0.0}, "0|0.0|0.00"},
        {"+{0:N1}%", {0.0f}, "+0.0%"},
        {"{0:N1}", {999.95}, "1,000.0"},
        {"{0:N0}", {-1234567}, "-1,234,567"},
        {"{0:N0}", {kMax}, "9,223,372,036,854,775,807"},
        {"{0:N0}", {kMin}, "-9,223,372,036,854,775,808"},
        {"{0:N0}", {999}, "999"},
        // Custom patterns: 15 significant digits first, then half away from zero.
        {"{0:#,##0}", {999999}, "999,999"},
        {"{0:#,##0}", {int64_t{1234567}}, "1,234,567"},
        {"{0:#,##0} {1:#,##0}", {0, -1234}, "0 -1,234"},
        {"{0:#,##0.00}", {1234.5}, "1,234.50"},
        {"{0:0.##} {1:0.##} {2:0.##} {3:0.##}", {2.5, 5.0, 1.999, 0.004}, "2.5 5 2 0"},
        {"{0:0.00}", {2.675}, "2.68"},
        {"{0:0.0} {1:F1}", {0.15, 0.15}, "0.2 0.1"},
        {"{0:0.###}", {0.0012345}, "0.001"},
        {"{0:0.0}", {3.0}, "3.0"},
        {"{0:00}", {7.0f}, "07"},
        {"{0:#;(#);zero} {1:#;(#);zero}", {-5, 0}, "(5) zero"},
        {"{0:0'%'} {1:0%}", {5, 0.25}, "5% 25%"},
        {"{0:#,##0,}K", {1234567}, "1,235K"},
        // G3, with and without the exponent.
        {"{0:G3}", {1234567.0}, "1.23E+06"},
        {"{0:G3} {1:G3} {2:G3}", {1e6, 999999999.0, 1e100}, "1E+06 1E+09 1E+100"},
        {"{0:G3} {1:G3} {2:G3}", {123.0, 0.5, 0.000123}, "123 0.5 0.000123"},
        {"{0:G3}", {0.0000123}, "1.23E-05"},
        {"{0:G3} {1:G2}", {1235, 1250.0}, "1.24E+03 1.3E+03"},
        {"{0:g3}", {1234567.0}, "1.23e+06"},
        // Default text: shortest round trip.
        {"{0} {1} {2}", {0.1, 1.0 / 3, 123456789.123}, "0.1 0.3333333333333333 123456789.123"},
        {"{0} {1} {2}", {1e15, 1e17, 0.0001}, "1000000000000000 1E+17 0.0001"},
        {"{0} {1} {2}", {0.00001, -0.0, 250.0}, "1E-05 -0 250"},
        {"{0} {1} {2} {3}", {0.1f, 0.3f, 16777216.0f, 1e10f}, "0.1 0.3 16777216 1E+10"},
        {"{0} {1} {2}", {std::nan(""), HUGE_VAL, -HUGE_VALF}, "NaN Infinity -Infinity"},
        // Other standard formats.
        {"{0:X2} {1:x} {2:X} {3:X}", {10, 255, -1, int64_t{-1}}, "0A ff FFFFFFFF FFFFFFFFFFFFFFFF"},
        {"{0:E2} {1:E0}", {12345.0, 5}, "1.23E+004 5E+000"},
        {"{0:P0} {1:P1}", {0.5, 0.1234}, "50 % 12.3 %"},
        {"{0:R}", {0.1f}, "0.1"},
        // Alignment counts UTF-16 units; escapes.
        {"[{0,5}]", {42}, "[   42]"},
        {"[{0,-5}]", {42}, "[42   ]"},
        {"[{0 , 6:F1}]", {2.25}, "[   2.3]"},
        {"[{0,3}]", {"\xC3\xA9"}, "[  \xC3\xA9]"},
        {"{{{0}}} {{}}", {7}, "{7} {}"},
        {"", {}, ""},
        {"no items", {}, "no items"},
    };
    for (const Case& c : cases) EXPECT_EQ(Apply(c), c.expected) << c.fmt;
}

TEST_F(TextFormatTest, CurrentCultureChangesSeparatorsOnly) {
    // The decimal separator comes first and the group separator second: 1234.56 with N1 becomes
    // 1.234,6. Characters in the format keep their fixed meaning, so #,##0 still asks for grouping
    // although the output then uses dots.
    SetCurrentCulture(NumberCulture(",", "."));
    const std::vector<Case> cases = {
        {"{0:N1}", {1234.56}, "1.234,6"},        {"{0:F1}S", {12.5}, "12,5S"},
        {"{0:#,##0}", {1234567}, "1.234.567"},   {"{0:G3}", {1234567.0}, "1,23E+06"},
        {"{0:0.##} {1}", {2.5, 0.5}, "2,5 0,5"}, {"{0} {1:D2}", {1234, 5}, "1234 05"},
    };
    for (const Case& c : cases) EXPECT_EQ(Apply(c), c.expected) << c.fmt;
    // A culture given explicitly wins over the current one; the next call leaves it out and gets
    // the comma culture set above.
    EXPECT_EQ(FormatNumber(1234.5, "N2", NumberCulture::Invariant()), "1,234.50");
    EXPECT_EQ(FormatNumber(1234.5, "N2"), "1.234,50");
}

int g_warnings = 0;
void CountWarnings(LogLevel level, std::string_view) {
    if (level == LogLevel::Warning) ++g_warnings;
}

TEST_F(TextFormatTest, InvalidFormatGivesTheFormatTextAndLogsOnce) {
    const std::vector<Case> cases = {
        {"unclosed {0", {1}, "unclosed {0"},
        {"{1}", {1}, "{1}"},
        {"a } b", {1}, "a } b"},
        {"{a}", {1}, "{a}"},
        {"{}", {1}, "{}"},
        {"{0,}", {1}, "{0,}"},
        {"{0:D2}", {1.5}, "{0:D2}"},
        {"{0:Q2}", {1}, "{0:Q2}"},
        {"{0:F1000}", {1.0}, "{0:F1000}"},
        {"{0:0{1}}", {1, 2}, "{0:0{1}}"},
        {"{99999999999999999999}", {1}, "{99999999999999999999}"},
    };
    g_warnings = 0;
    SetLogSink(&CountWarnings);
    // Each row is formatted twice, but the total below allows one warning per row: 11 rows make 22
    // calls and 11 warnings, and the FormatNumber call adds the twelfth. Rows must differ from
    // each other, since a repeated one would raise cases.size() without raising the count.
    for (const Case& c : cases) {
        EXPECT_EQ(Apply(c), c.expected) << c.fmt;
        EXPECT_EQ(Apply(c), c.expected) << c.fmt;
    }
    // There is no surrounding format text to hand back here, so a refused format yields the
    // number's default text instead.
    EXPECT_EQ(FormatNumber(1.5, "D2"), "1.5");
    SetLogSink(nullptr);
    EXPECT_EQ(g_warnings, static_cast<int>(cases.size()) + 1);
}

// Surrounding white space and one sign directly before the digits are accepted; group separators,
// a decimal point and a hex prefix are not. A value outside the type gives an empty result, not a
// wrapped or clamped number: 2147483648 is one past INT32_MAX, while -2147483648 still fits.
TEST(TextParseTest, IntegersAsInvariantCultureParses) {
    EXPECT_EQ(ParseInt32(" 12 "), 12);
    EXPECT_EQ(ParseInt32("\t+7\n"), 7);
    EXPECT_EQ(ParseInt32("-0"), 0);
    EXPECT_EQ(ParseInt32("007"), 7);
    EXPECT_EQ(ParseInt32("-2147483648"), INT32_MIN);
    EXPECT_EQ(ParseInt64("9223372036854775807"), INT64_MAX);
    EXPECT_EQ(ParseInt64("-9223372036854775808"), INT64_MIN);
    for (const char* bad : {"", "  ", "12a", "1,000", "1.0", "+-1", "- 5", "2147483648", "0x10", "+"})
        EXPECT_FALSE(ParseInt32(bad).has_value()) << bad;
    EXPECT_FALSE(ParseInt64("9223372036854775808").has_value());
}

TEST(TextParseTest, RealsAsInvariantCultureParses) {
    EXPECT_EQ(ParseFloat("1.5"), 1.5f);
    EXPECT_EQ(ParseFloat(" -2.5e3 "), -2500.0f);
    EXPECT_EQ(ParseFloat("+1E+2"), 100.0f);
    EXPECT_EQ(ParseFloat(".5"), 0.5f);
    EXPECT_EQ(ParseFloat("5."), 5.0f);
    EXPECT_EQ(ParseFloat("0.1"), 0.1f);  // rounded once, straight to float
    // FLT_MAX is about 3.40282347e38 and the half-way point to 2^128 about 3.40282357e38, so this
    // text rounds down to FLT_MAX and the next one rounds up to infinity.
    EXPECT_EQ(ParseFloat("3.4028235e38"), FLT_MAX);
    EXPECT_EQ(ParseFloat("3.4028236e38"), HUGE_VALF);  // past the half-way point to 2^128
    EXPECT_EQ(ParseFloat("1e39"), HUGE_VALF);
    // Unlike the integer parsers, a real out of range is still a successful parse: too large gives
    // a signed infinity, too small gives zero.
    EXPECT_EQ(ParseDouble("1e400"), HUGE_VAL);
    EXPECT_EQ(ParseDouble("-1e400"), -HUGE_VAL);
    EXPECT_EQ(ParseDouble("1e-400"), 0.0);
    EXPECT_EQ(ParseDouble("0.000000000001e-400"), 0.0);
    EXPECT_EQ(ParseDouble("-Infinity"), -HUGE_VAL);
    // NaN compares unequal even to itself, so EXPECT_EQ can't be used here.
    EXPECT_TRUE(std::isnan(*ParseDouble("nan")));
    for (const char* bad : {"", "1,5", "1e", "e5", ".", "0x10", "inf", "1.5f", "1 5", "--1"})
        EXPECT_FALSE(ParseFloat(bad).has_value()) << bad;
}

TEST(TextUtfTest, ConvertsAndReplacesInvalidInput) {
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";  // a, e acute, euro, emoji
    EXPECT_EQ(Utf8ToUtf16(text), u"a\u00E9\u20AC\U0001F600");
    EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(text)), text);
    // One unit each for the a, the e acute and the euro, two for the emoji's surrogate pair.
    EXPECT_EQ(Utf16Length(text), 5u);
    EXPECT_TRUE(IsValidUtf8(text));
    EXPECT_TRUE(IsValidUtf8("\xEF\xBF\xBD"));  // a real U+FFFD

    struct Bad {
        const char* utf8;
        std::u16string utf16;
    };
    // Bytes that start a valid sequence and then break off share one U+FFFD, and the byte that
    // broke it is read afresh: E2 82 followed by b gives one replacement and the b. A byte that
    // can't continue the one before gets its own: ED allows only 80 to 9F next, so ED A0 80 yields
    // three. The literals are split before b because a hex escape would swallow it as another
    // digit.
    const std::vector<Bad> bad = {
        {"\xC3", u"\uFFFD"},  // truncated at the end
        {"a\xFF"
         "b",
         u"a\uFFFDb"},  // never a lead byte
        {"\xE2\x82"
         "b",
         u"\uFFFDb"},                                       // truncated in the middle: one replacement
        {"\xF0\x9F\x98", u"\uFFFD"},                        //
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // overlong
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {"\x80\x80", u"\uFFFD\uFFFD"},                      // stray continuation bytes
    };
    for (const Bad& b : bad) {
        EXPECT_EQ(Utf8ToUtf16(b.utf8), b.utf16) << b.utf8;
        EXPECT_EQ(Utf16Length(b.utf8), b.utf16.size()) << b.utf8;
        EXPECT_FALSE(IsValidUtf8(b.utf8)) << b.utf8;
    }
    EXPECT_EQ(Utf16ToUtf8(u"\xD800x\xDC00"), "\xEF\xBF\xBDx\xEF\xBF\xBD");  // lone surrogates
}

}  // namespace
}  // namespace engine

/*
 * Checks BigNumber, a signed integer of unbounded size, from construction through arithmetic, bit
 * operations and ordering to reading and writing text. Large operands are built by FromDecimal out
 * of multiplication and addition, and results are largely compared as decimal text, so a fault in
 * those operators or in ToString can show up in many tests at once. Tests that depend on the
 * decimal separator use NumberSetupTest, because the separator is process-wide state that
 * BigNumber takes from the current culture once. For them the order is reset, set the culture,
 * initialize; the plain tests call none of these.
 */
#include "core/player/BigNumber.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/TextFormat.h"

namespace {

// Built digit by digit, since Parse keeps only the first 11 digits of a long text.
BigNumber FromDecimal(std::string_view digits) {
    // The emptiness test comes first because reading digits[0] of an empty view is undefined. An
    // empty text gives zero.
    const bool negative = !digits.empty() && digits[0] == '-';
    BigNumber v;
    // Each step moves the value one decimal place and adds a digit: "258" goes through 2, 25 and
    // 258. Characters are not checked, so callers must pass digits only after the optional minus.
    for (char c : digits.substr(negative ? 1 : 0)) v = v * BigNumber(10) + BigNumber(c - '0');
    // The sign is applied last, so the loop only ever adds digits to a non-negative value.
    return negative ? -v : v;
}

std::string TenTo(int n) {
    // TenTo(3) gives "1000". A negative n would turn into a huge size_t and make the string
    // constructor throw.
    return "1" + std::string(static_cast<size_t>(n), '0');
}

// The first argument is the decimal separator and the second the group separator.
const engine::NumberCulture kPointCulture(".", ",");
const engine::NumberCulture kCommaCulture(",", ".");

// Runs the separator check under a chosen culture and puts the invariant culture back.
class NumberSetupTest : public ::testing::Test {
  protected:
    void UseCulture(const engine::NumberCulture& culture) {
        // The reset must come first, because Initialize does nothing once it has run, and the
        // culture must be in place before Initialize reads it. Without the reset, a second call in
        // the same test would keep the earlier separator.
        BigNumber::ResetForTests();
        engine::SetCurrentCulture(culture);
        BigNumber::Initialize();
    }
    // Both the BigNumber setup and the current culture outlive the fixture object, so a test left
    // without this would pass its separator on to whichever test runs next.
    void TearDown() override {
        BigNumber::ResetForTests();
        engine::SetCurrentCulture(engine::NumberCulture::Invariant());
    }
};

TEST(BigNumberTest, ConstructionFromIntegers) {
    EXPECT_EQ(BigNumber().ToString(), "0");
    EXPECT_EQ(BigNumber(-1).ToString(), "-1");
    // The lowest int32 has no positive counterpart of the same width, so its magnitude 2147483648
    // cannot be found by plain negation in 32 bits. The int64 minimum below has the same edge.
    EXPECT_EQ(BigNumber(std::numeric_limits<int32_t>::min()).ToString(), "-2147483648");
    EXPECT_EQ(BigNumber(std::numeric_limits<uint32_t>::max()).ToString(), "4294967295");
    EXPECT_EQ(BigNumber(std::numeric_limits<int64_t>::min()).ToString(), "-9223372036854775808");
    EXPECT_EQ(BigNumber(std::numeric_limits<uint64_t>::max()).ToString(), "18446744073709551615");
    // All 64 bits are set here, and an unsigned source must not have its top bit taken for a sign.
    EXPECT_FALSE(BigNumber(std::numeric_limits<uint64_t>::max()).IsNegative());
}

TEST(BigNumberTest, ConstructionFromBigEndianBytes) {
    const std::vector<uint8_t> b256{0x01, 0x00};
    const std::vector<uint8_t> b255{0xFF};
    const std::vector<uint8_t> top{0x80, 0x00, 0x00, 0x00};
    const std::vector<uint8_t> five{0x01, 0x02, 0x03, 0x04, 0x05};
    EXPECT_EQ(BigNumber(b256).ToString(), "256");
    EXPECT_EQ(BigNumber(b255).ToString(), "255");
    EXPECT_EQ(BigNumber(top).ToString(), "2147483648");  // never negative
    // Radix 16 shows the byte order directly: the first byte is the most significant, and its
    // leading zero is not printed.
    EXPECT_EQ(BigNumber(five).ToString(16), "102030405");
    // With two arguments the number is a length: the first two bytes, 0x0102, make 258. With
    // three, the offset comes before the length, so offset 3 and length 2 pick 0x0405, which is
    // 1029.
    EXPECT_EQ(BigNumber(five, 2).ToString(), "258");
    EXPECT_EQ(BigNumber(five, 3, 2).ToString(), "1029");
    // An offset equal to the size is allowed as long as nothing is read from there; the empty
    // range is zero.
    EXPECT_EQ(BigNumber(five, 5, 0).ToString(), "0");

    // Returns the name of the argument the exception blames, or an empty text if nothing was
    // thrown, so a range wrongly accepted fails the comparison as well.
    const auto paramOf = [&](int offset, int count) -> std::string {
        try {
            BigNumber(five, offset, count);
        } catch (const BigNumberArgumentError& e) {
            return e.ParamName();
        }
        return "";
    };
    EXPECT_EQ(paramOf(6, 0), "offset");
    // A count larger than the whole array is blamed on the offset, even though the offset 0 is
    // valid by itself.
    EXPECT_EQ(paramOf(0, 6), "offset");
    EXPECT_EQ(paramOf(-1, 1), "offset");
    // Offset and count each fit in five bytes, but 3 + 3 reaches past the end, and this is the
    // case reported as the length.
    EXPECT_EQ(paramOf(3, 3), "length");
}

// Operands and results are decimal text because many of them do not fit any built-in integer. The
// five results stand in the order in which ArithmeticTable checks them.
struct ArithmeticCase {
    const char *a, *b, *sum, *difference, *product, *quotient, *remainder;
};

// Expected values computed independently; the quotient truncates and the remainder follows a.
const ArithmeticCase kArithmetic[] = {
    {"7", "2", "9", "5", "14", "3", "1"},
    {"-7", "2", "-5", "-9", "-14", "-3", "-1"},
    {"7", "-2", "5", "9", "-14", "-3", "1"},
    {"100000000000", "100000000000", "200000000000", "0", "10000000000000000000000", "1", "0"},
    {"18446744073709551616", "4294967296", "18446744078004518912", "18446744069414584320",
     "79228162514264337593543950336", "4294967296", "0"},
    {"18446744073709551615", "18446744073709551615", "36893488147419103230", "0",
     "340282366920938463426481119284349108225", "1", "0"},
    {"-9223372036854775808", "-1", "-9223372036854775809", "-9223372036854775807", "9223372036854775808",
     "9223372036854775808", "0"},
    {"515377520732011331036461129765621272702107522001", "22539340290692258087863249",
     "515377520732011331036483669105911964960195385250", "515377520732011331036438590425330580444019658752",
     "11616269317952107543396279934225198167142991012965509792377544288346841249", "22865687907681985382892",
     "2651420799928054707385893"},
    {"10000000000000000000000000000000000012345", "-100000000000000000003",
     "9999999999999999999900000000000000012342", "10000000000000000000100000000000000012348",
     "-1000000000000000000030000000000000001234500000000000000037035", "-99999999999999999997", "12354"},
    // Quotient estimates that must be corrected, and one that needs the add-back step.
    {"170141183420855150474555134919112130560", "39614081257132168796771975169",
     "170141183460469231731687303715884105729", "170141183381241069217422966122340155391",
     "6739986665218384514820083580966101496028224652084109394079006064640", "4294967294",
     "39614081257132168792477007874"},
    {"39614081257132168796771975171", "9903520314283042199192993793", "49517601571415210995964968964",
     "29710560942849126597578981378", "392318858461667547739736839019803793206378510673353113603", "3",
     "9903520314283042199192993792"},
    {"170141183460469231750134047789593657344", "9903520332729786272902545407",
     "170141183470372752082863834062496202751", "170141183450565711417404261516691111937",
     "1684996669835465855042716529693125676942084570262739439400159019008", "17179869152",
     "608742554449595072480"},
    {"1606938044258990275541962092341162602522202993782792835301375", "1267650600228229401496703205377",
     "1606938044258990275541962092342430253122431223184289538506752",
     "1606938044258990275541962092339894951921974764381296132095998",
     "2037035976334486086268445688410985099095727383941478212728480344306303274527718002315493375",
     "1267650600228229401496703205375", "0"},
    {"123456789012345678901234567890", "987654321", "123456789012345678902222222211",
     "123456789012345678900246913569", "121932631124828532112482853211126352690", "124999998873437499901",
     "574845669"},
};

TEST(BigNumberTest, ArithmeticTable) {
    for (const ArithmeticCase& c : kArithmetic) {
        const BigNumber a = FromDecimal(c.a);
        const BigNumber b = FromDecimal(c.b);
        // Names the operands in every failure message, since the five checks below print only
        // results.
        SCOPED_TRACE(std::string(c.a) + " , " + c.b);
        EXPECT_EQ(BigNumber::Add(a, b).ToString(), c.sum);
        EXPECT_EQ(BigNumber::Subtract(a, b).ToString(), c.difference);
        EXPECT_EQ(BigNumber::Multiply(a, b).ToString(), c.product);
        // Truncation goes toward zero: -7 / 2 gives -3, not -4, and the remainder is then -1,
        // because -3 * 2 - 1 is -7.
        EXPECT_EQ(BigNumber::Divide(a, b).ToString(), c.quotient);
        EXPECT_EQ(BigNumber::Modulus(a, b).ToString(), c.remainder);
    }
}

TEST(BigNumberTest, OperationsLeaveTheirOperandsUnchanged) {
    const BigNumber a = FromDecimal("123456789012345678901234567890");
    const BigNumber b(987654321);
    (void)BigNumber::Multiply(a, b);
    (void)BigNumber::Divide(a, b);
    (void)BigNumber::Negate(a);
    (void)BigNumber::ShiftLeft(a, 40);
    // Reading the operands back after the calls catches an operation that works in place on its
    // argument's storage.
    EXPECT_EQ(a.ToString(), "123456789012345678901234567890");
    EXPECT_EQ(b.ToString(), "987654321");
}

// Division against multiplication over many word lengths, with every sign combination.
TEST(BigNumberTest, DivisionRebuildsTheDividend) {
    // The fixed seed gives the same sequence on every run, so a failure can be repeated.
    std::mt19937 rng(12345);
    const auto randomNumber = [&](int words) {
        BigNumber v;
        // Each round appends one 32-bit word below the earlier ones. Shift and Or are used so that
        // the operands do not depend on Multiply, which is needed for the check itself. The value
        // stays non-negative here, because Or on a negative number works on its two's complement
        // form.
        for (int i = 0; i < words; ++i) v = BigNumber::Or(BigNumber::ShiftLeft(v, 32), BigNumber(rng()));
        return (rng() & 1) ? -v : v;
    };
    for (int i = 0; i < 400; ++i) {
        // Dividends have one to nine words and divisors one to five, so the divisor is at times
        // the longer one and the quotient zero.
        const BigNumber a = randomNumber(1 + static_cast<int>(rng() % 9));
        BigNumber b = randomNumber(1 + static_cast<int>(rng() % 5));
        // A random zero would raise BigNumberDivideByZero and end the test, so it is replaced.
        if (b.IsZero()) b = BigNumber(3);
        const BigNumber q = BigNumber::Divide(a, b);
        const BigNumber r = BigNumber::Modulus(a, b);
        // This identity alone would accept a quotient of 0 with the remainder a. The two checks
        // after it leave a single valid pair.
        ASSERT_EQ(BigNumber::Add(BigNumber::Multiply(q, b), r), a) << a.ToString() << " / " << b.ToString();
        ASSERT_LT(BigNumber::Abs(r), BigNumber::Abs(b));
        // For -7 / 2, the pair -4 and 1 also rebuilds the dividend with a small enough remainder;
        // only the sign rule rejects it. A zero remainder is exempt because zero is not negative
        // even when a is.
        ASSERT_TRUE(r.IsZero() || r.IsNegative() == a.IsNegative());
    }
}

TEST(BigNumberTest, DivisionByZeroIsRaised) {
    EXPECT_THROW(BigNumber::Divide(BigNumber(1), BigNumber(0)), BigNumberDivideByZero);
    EXPECT_THROW(BigNumber::Modulus(BigNumber(1), BigNumber(0)), BigNumberDivideByZero);
    EXPECT_EQ(BigNumber::Divide(BigNumber(0), BigNumber(5)).ToString(), "0");
    // The divisor is longer than the dividend, so the quotient is zero and the dividend itself
    // comes back as the remainder.
    EXPECT_EQ(BigNumber::Divide(BigNumber(3), FromDecimal(TenTo(30))).ToString(), "0");
    EXPECT_EQ(BigNumber::Modulus(BigNumber(3), FromDecimal(TenTo(30))).ToString(), "3");
}

TEST(BigNumberTest, Power) {
    EXPECT_EQ(BigNumber::Power(BigNumber(2), BigNumber(10)).ToString(), "1024");
    // Zero to the power zero is defined as one here.
    EXPECT_EQ(BigNumber::Power(BigNumber(0), BigNumber(0)).ToString(), "1");
    EXPECT_EQ(BigNumber::Power(BigNumber(-2), BigNumber(3)).ToString(), "-8");
    EXPECT_EQ(BigNumber::Power(BigNumber(10), BigNumber(22)).ToString(), TenTo(22));
    EXPECT_EQ(
        BigNumber::Power(BigNumber(3), BigNumber(200)).ToString(),
        "265613988875874769338781322035779626829233452653394495974574961739092490901302182994384699044001");
    // A try block is used instead of EXPECT_THROW because the parameter name and the message are
    // checked too. FAIL covers the case where nothing is thrown.
    try {
        BigNumber::Power(BigNumber(2), BigNumber(-1));
        FAIL() << "a negative exponent was accepted";
    } catch (const BigNumberArgumentError& e) {
        EXPECT_EQ(e.ParamName(), "power");
        EXPECT_NE(std::string(e.what()).find("Currently negative exponents are not supported"),
                  std::string::npos);
    }
}

TEST(BigNumberTest, BitOperationsOnTwosComplement) {
    struct Case {
        const char *a, *b, *andV, *orV, *xorV, *notA;
    };
    // Negative values act as if they had endless leading one bits. For -12 (...110100) and 10
    // (...001010), no bit is shared, so And is 0, while Or sets all but the lowest bit, which is
    // -2. In the last row -1 is all ones: And returns a, and Xor equals Not.
    const Case cases[] = {
        {"12", "10", "8", "14", "6", "-13"},
        {"-12", "10", "0", "-2", "-2", "11"},
        {"-12", "-10", "-12", "-10", "2", "11"},
        {"1180591620717411303429", "-8589934592", "1180591620717411303424", "-8589934587",
         "-1180591620726001238011", "-1180591620717411303430"},
        {"2147483647", "-1", "2147483647", "-1", "-2147483648", "-2147483648"},
    };
    for (const Case& c : cases) {
        const BigNumber a = FromDecimal(c.a);
        const BigNumber b = FromDecimal(c.b);
        SCOPED_TRACE(std::string(c.a) + " , " + c.b);
        EXPECT_EQ(BigNumber::And(a, b).ToString(), c.andV);
        EXPECT_EQ(BigNumber::Or(a, b).ToString(), c.orV);
        EXPECT_EQ(BigNumber::Xor(a, b).ToString(), c.xorV);
        // Not is -a - 1 at any size: 12 gives -13 and -12 gives 11.
        EXPECT_EQ(BigNumber::Not(a).ToString(), c.notA);
    }
}

TEST(BigNumberTest, Shifts) {
    struct Case {
        const char* a;
        int left;  // negative: shift right by -left
        const char* result;
    };
    // Right shifts round toward negative infinity, unlike Divide: -5 shifted by 1 is -3, where
    // division by 2 would give -2. So a negative value shifted far enough ends at -1 and a
    // positive one at 0. The pair -2^64 and -2^64 - 1 shows that a single lost low bit moves the
    // result from -1 to -2.
    const Case cases[] = {
        {"1", 0, "1"},
        {"1", 31, "2147483648"},
        {"1", 32, "4294967296"},
        {"1", 100, "1267650600228229401496703205376"},
        {"-1", 40, "-1099511627776"},
        {"-5", 3, "-40"},
        {"717897987691852588770249", 67, "105943043599861554956617593711039125045379072"},
        {"1267650600228229401496703205376", -99, "2"},
        {"-5", -1, "-3"},  // fills with the sign
        {"-1", -500, "-1"},
        {"-18446744073709551616", -64, "-1"},
        {"-18446744073709551617", -64, "-2"},
        {"717897987691852588770249", -70, "608"},
        {"5", -200, "0"},
    };
    for (const Case& c : cases) {
        const BigNumber a = FromDecimal(c.a);
        const BigNumber shifted =
            c.left >= 0 ? BigNumber::ShiftLeft(a, c.left) : BigNumber::ShiftRight(a, -c.left);
        EXPECT_EQ(shifted.ToString(), c.result) << c.a << " by " << c.left;
        // The other direction with a negated count is the same shift.
        const BigNumber mirrored =
            c.left >= 0 ? BigNumber::ShiftRight(a, -c.left) : BigNumber::ShiftLeft(a, c.left);
        // For the row -5 by 3, ShiftRight(-5, -3) must give -40 just as ShiftLeft(-5, 3) does.
        EXPECT_EQ(mirrored, shifted);
    }
}

TEST(BigNumberTest, OrderAndEquality) {
    const BigNumber a(12345);
    // The same value reached by another route, digit by digit, must still compare equal.
    const BigNumber b = FromDecimal("12345");
    EXPECT_TRUE(BigNumber::Equal(a, b));
    EXPECT_FALSE(BigNumber::NotEqual(a, b));
    EXPECT_EQ(BigNumber::Compare(a, a), 0);

    // Ascending; each compares below every later one.
    const std::vector<BigNumber> ascending = {
        FromDecimal("-" + TenTo(40)),
        BigNumber(std::numeric_limits<int64_t>::min()),
        BigNumber(-4294967296LL),
        BigNumber(-1),
        BigNumber(0),
        BigNumber(1),
        BigNumber(2147483647),
        BigNumber(2147483648u),
        BigNumber(std::numeric_limits<uint64_t>::max()),
        FromDecimal(TenTo(40)),
    };
    // Visits all 100 ordered pairs, so each comparison is also made with its sides swapped, and
    // each value is compared with itself. The neighbours 2147483647 and 2147483648 would change
    // places if a 32-bit word were compared as signed.
    for (size_t i = 0; i < ascending.size(); ++i) {
        for (size_t j = 0; j < ascending.size(); ++j) {
            // Compare must return exactly -1, 0 or 1; another value with the right sign fails.
            const int expected = i < j ? -1 : (i > j ? 1 : 0);
            EXPECT_EQ(BigNumber::Compare(ascending[i], ascending[j]), expected) << i << " vs " << j;
            EXPECT_EQ(BigNumber::Less(ascending[i], ascending[j]), i < j);
            EXPECT_EQ(BigNumber::Greater(ascending[i], ascending[j]), i > j);
        }
    }
}

TEST(BigNumberTest, RadixText) {
    struct Case {
        const char* value;
        int radix;
        const char* text;
    };
    // The table covers both ends of the accepted range, 2 and 36. Radix 36 uses up the ten digits
    // and 26 letters, so 35 is the single digit "z". Since -255 and 255 both give "ff" in radix
    // 16, that text cannot restore a negative value.
    const Case cases[] = {
        {"255", 16, "ff"},
        {"5", 2, "101"},
        {"-42", 10, "-42"},
        {"-255", 16, "ff"},  // only radix 10 writes a sign
        {"0", 2, "0"},
        {"35", 36, "z"},
        {"18446744073709551616", 16, "10000000000000000"},
        {"1000000000000000000000000000000", 36, "2oy99wnkl1c76diocq9s"},
        {"1000000000", 10, "1000000000"},
        {"515377520732011331036461129765621272702107522001", 7,
         "230231613340145623403214021055230445262243332056242021334"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FromDecimal(c.value).ToString(c.radix), c.text) << c.value << " radix " << c.radix;
    }
    for (int bad : {1, 37, 0, -10}) {
        try {
            (void)BigNumber(5).ToString(bad);
            // ADD_FAILURE records the failure and lets the loop go on, where FAIL would leave the
            // test and skip the remaining radices.
            ADD_FAILURE() << "radix " << bad << " was accepted";
        } catch (const BigNumberArgumentError& e) {
            EXPECT_EQ(e.ParamName(), "radix");
        }
    }
}

TEST_F(NumberSetupTest, ParseOnAPointDevice) {
    UseCulture(kPointCulture);
    // Stops the test here if the separator was not picked up, since the rows below would then fail
    // for that one reason.
    ASSERT_EQ(BigNumber::GetSeparatorMode(), 1);
    struct Case {
        const char* text;
        std::string value;
    };
    // Fractions are treated differently with and without an exponent: "1.25E+1" is 12.5 and gets
    // cut to 12, while "1.5" rounds up to 2. Beyond 11 digits the length is kept and zeros fill
    // the rest, so the 15 digits of "123456789012345" become 12345678901 followed by four zeros.
    const Case cases[] = {
        {"1.00E+10", TenTo(10)},
        {"1.5E+1", "15"},
        {"1.25E+1", "12"},  // the scaled fraction is dropped
        {"12E+3", "12000"},
        {"1.00E+20", TenTo(20)},
        {"1.00E+500", TenTo(500)},
        {"2.5E+123", "25" + std::string(122, '0')},
        {"123456789012345", "123456789010000"},  // only 11 digits are read
        {"12345678901234567890123", "12345678901" + std::string(12, '0')},
        {"-123456789012345", "-123456789010000"},
        {"12345678901", "12345678901"},
        {"-5", "-5"},
        {"0", "0"},
        {"1.5", "2"},  // a real is rounded half up
        {"2.4", "2"},
        {"123456789012.7", "123456789010"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BigNumber::Parse(c.text).ToString(), c.value) << c.text;
        // The text constructor must follow the same rules as Parse, including the dropped digits.
        EXPECT_EQ(BigNumber(std::string_view(c.text)).ToString(), c.value) << c.text;
    }
    const std::string bad[] = {
        "",
        "abc",
        "1,5",
        "1.0E+x",
        "1.5E+-3",
        "5E+",
        "99999999999999999999E+1",
        std::string(400, '9') + ".5",  // reads as an infinite real
    };
    // The list holds only under the point culture: "1,5" is refused here but reads as 2 on a comma
    // device.
    for (const std::string& text : bad) EXPECT_THROW(BigNumber::Parse(text), BigNumberFormatError) << text;
}

TEST_F(NumberSetupTest, ParseOnACommaDevice) {
    UseCulture(kCommaCulture);
    ASSERT_EQ(BigNumber::GetSeparatorMode(), 2);
    EXPECT_EQ(BigNumber::GetDecimalSeparator(), ",");
    // On a comma device both spellings of the separator are accepted, and both must give the same
    // number.
    EXPECT_EQ(BigNumber::Parse("1.00E+20").ToString(), TenTo(20));
    EXPECT_EQ(BigNumber::Parse("1,00E+20").ToString(), TenTo(20));
    EXPECT_EQ(BigNumber::Parse("1,25E+1").ToString(), "12");
    // A plain decimal reads with the comma too (not as 0).
    EXPECT_EQ(BigNumber::Parse("1,5").ToString(), "2");
    EXPECT_EQ(BigNumber::Parse("2.4").ToString(), "2");
    EXPECT_EQ(BigNumber::PowerOfTen(500).ToString(), TenTo(500));
}

TEST_F(NumberSetupTest, InitializeRunsOnce) {
    UseCulture(kCommaCulture);
    // Changes the culture after the setup is done. The second Initialize must ignore it, so mode 2
    // and the comma remain; only ResetForTests makes a new culture count.
    engine::SetCurrentCulture(kPointCulture);
    BigNumber::Initialize();
    EXPECT_EQ(BigNumber::GetSeparatorMode(), 2);
    EXPECT_EQ(BigNumber::GetDecimalSeparator(), ",");
    EXPECT_EQ(BigNumber::PowerOfTen(20).ToString(), TenTo(20));
}

TEST_F(NumberSetupTest, PowerOfTenMatchesPower) {
    BigNumber::ResetForTests();  // also before Initialize: the constants are built on demand
    // The uninitialized pass has to run first, because UseCulture leaves BigNumber initialized.
    for (bool initialized : {false, true}) {
        if (initialized) UseCulture(kPointCulture);
        // Neighbouring exponents such as 99, 100 and 101 reveal a result that is off by one factor
        // of ten. The expected value is plain text, a one and n zeros, so no BigNumber arithmetic
        // takes part in it.
        for (int n : {0, 1, 11, 12, 19, 20, 49, 50, 99, 100, 101, 199, 200, 499, 500, 777, 1234}) {
            EXPECT_EQ(BigNumber::PowerOfTen(n).ToString(), TenTo(n)) << n << " initialized " << initialized;
        }
    }
    try {
        BigNumber::PowerOfTen(-1);
        ADD_FAILURE() << "a negative power of ten was accepted";
    } catch (const BigNumberArgumentError& e) {
        EXPECT_EQ(e.ParamName(), "n");
    }
}

// One row serves both cultures: the flags are passed on in this order, and only the expected text
// changes.
struct DisplayCase {
    double value;
    bool grouped;
    bool scientific;
    const char* point;  // under a decimal-point culture
    const char* comma;  // under a decimal-comma culture
};

// NaN compares false with every number, so no size limit can place it; it has a text of its own in
// both forms.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
// Only positive infinity prints as "***". Negative infinity is below one million, so it takes the
// whole-number path and comes out as the lowest int64.
const double kInf = std::numeric_limits<double>::infinity();

const DisplayCase kExpAlphabet[] = {
    // Below one million: the whole part, grouped by the culture when asked.
    {999999.9, true, true, "999,999", "999.999"},
    {999999.9, false, true, "999999", "999999"},
    {999999.9, true, false, "999,999", "999.999"},
    {12.7, true, true, "12", "12"},
    {0, true, true, "0", "0"},
    {-1234.5, true, true, "-1,234", "-1.234"},
    {-kInf, false, true, "-9223372036854775808", "-9223372036854775808"},
    // Scientific: three significant digits, two-digit exponent, no "+".
    {1234567, true, true, "1.23E06", "1,23E06"},
    {1000000, true, true, "1E06", "1E06"},
    {999999999, true, true, "1E09", "1E09"},
    {1e100, true, true, "1E100", "1E100"},
    {DBL_MAX, true, true, "1.8E308", "1,8E308"},
    {kNaN, true, true, "???", "???"},
    {kInf, true, true, "***", "***"},
    // Suffix: two cut decimals and a unit.
    {1000000, true, false, "1.00M", "1,00M"},
    {1234567, true, false, "1.23M", "1,23M"},
    {999999999, true, false, "999.99M", "999,99M"},
    {12345678901, true, false, "12.34B", "12,34B"},
    {1e12, true, false, "1.00T", "1,00T"},
    {1e15, true, false, "1.00aa", "1,00aa"},
    {1e18, true, false, "1.00ab", "1,00ab"},
    {1e90, true, false, "1.00az", "1,00az"},
    {1e93, true, false, "1.00ba", "1,00ba"},
    {DBL_MAX, true, false, "179.76dt", "179,76dt"},
    {kNaN, true, false, "???", "???"},
    {kInf, true, false, "***", "***"},
};

// The scientific form rounds and the suffix form cuts: 999999999 gives "1E09" but "999.99M". After
// T, each further factor of 1000 takes the next letter pair, from "aa" at 1e15 through "az" at
// 1e90 to "ba" at 1e93. DBL_MAX, about 1.7976E308, is 97 steps past "aa": 3 * 26 + 19 leads to
// "dt", worth 1e306, hence 179.76.
TEST_F(NumberSetupTest, ToExpAlphabetUnderBothCultures) {
    for (bool comma : {false, true}) {
        // UseCulture resets first, so the second pass really switches to the comma.
        UseCulture(comma ? kCommaCulture : kPointCulture);
        for (const DisplayCase& c : kExpAlphabet) {
            EXPECT_EQ(BigNumber::ToExpAlphabet(c.value, c.grouped, c.scientific), comma ? c.comma : c.point)
                << c.value << (c.scientific ? " scientific" : " suffix") << (comma ? " comma" : " point");
        }
    }
}

TEST_F(NumberSetupTest, DisplayNumberBelowOneMillion) {
    struct Case {
        double value;
        bool withFraction;
        bool scientific;
        const char* text;
    };
    // DisplayNumber shortens from 1000 upward, where ToExpAlphabet still writes whole numbers
    // below one million. Decimals are cut, so 999999 stays "999.99K" and does not become 1000.00K.
    // Small negatives depend on the form: -3 shows "0" with suffixes, while -7.5 shows "-7" in
    // scientific mode.
    const Case cases[] = {
        {1000, true, false, "1.00K"},
        {123456, true, false, "123.45K"},
        {999999, true, false, "999.99K"},
        {999.9, true, false, "999"},  // below 1000 only the whole part counts
        {5.7, true, false, "5"},
        {-3, true, false, "0"},
        {5.7, true, true, "5"},
        {-0.5, true, true, "0"},
        {-7.5, true, true, "-7"},
        {0.5, false, true, "0"},
        {1234, true, true, "1.23E03"},
        {12345.9, false, true, "1.23E04"},
        {-12345, true, true, "1.23E04"},  // the scientific form shows the magnitude
    };
    // The expected texts contain a point, so the culture must be set before the first call.
    UseCulture(kPointCulture);
    for (const Case& c : cases) {
        EXPECT_EQ(BigNumber::DisplayNumber(c.value, c.withFraction, c.scientific), c.text)
            << c.value << (c.scientific ? " scientific" : " suffix");
    }
}

}  // namespace

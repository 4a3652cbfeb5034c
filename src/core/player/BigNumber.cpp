/*
 * Does whole-number arithmetic on signed values of arbitrary size, held as 32-bit words in two's
 * complement, lowest word first, and converts them to and from text. Addition, subtraction and the
 * bit operations work on the words directly, while multiplication, division and printing go
 * through unsigned magnitudes and put the sign back afterwards. The constructor from words brings
 * a result to its shortest form, which comparison relies on. Parsing and powers of ten share one
 * set-up object with the decimal separator and cached constants; until Initialize detects the
 * separator, a point is assumed. The display functions at the end work on doubles.
 */
#include "core/player/BigNumber.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/engine/Log.h"
#include "platform/engine/TextFormat.h"

namespace {

using Words = std::vector<uint32_t>;
constexpr uint32_t kSignBit = 0x80000000u;
constexpr uint32_t kAllOnes = 0xFFFFFFFFu;
// One more than the largest word; the division compares its quotient estimate and partial
// remainder with it.
constexpr uint64_t kWordBase = 1ull << 32;

// --- Two's complement word helpers ---

uint32_t FillOf(const Words& w) {
    // Needs at least one stored word, which Normalize guarantees by turning an empty vector into a
    // single 0.
    return (w.back() & kSignBit) ? kAllOnes : 0u;
}

// Words above the stored ones repeat the sign.
uint32_t WordAt(const Words& w, size_t i) {
    return i < w.size() ? w[i] : FillOf(w);
}

// Drops top words that only repeat the sign of the word below them.
void Normalize(Words& w) {
    if (w.empty()) {
        w.push_back(0);
        return;
    }
    // A top word may go only if the word below still shows the same sign. {5, 0} becomes {5}, but
    // {0x80000000, 0} stays, because without its zero word 2^31 would read as -2^31.
    while (w.size() > 1) {
        const uint32_t top = w.back();
        const bool belowNegative = (w[w.size() - 2] & kSignBit) != 0;
        if ((top == 0 && !belowNegative) || (top == kAllOnes && belowNegative)) {
            w.pop_back();
        } else {
            break;
        }
    }
}

// --- Magnitudes: unsigned, least significant first, no zero top word (empty for 0) ---

void Trim(Words& m) {
    while (!m.empty() && m.back() == 0) m.pop_back();
}

// Negates a negative value by inverting and adding one. The result is unsigned, so no extra word
// is needed even for the lowest value: {0x80000000}, which is -2^31, gives the magnitude
// 0x80000000.
Words MagnitudeOf(const Words& w) {
    Words m = w;
    if (w.back() & kSignBit) {
        uint64_t carry = 1;
        for (uint32_t& x : m) {
            const uint64_t s = static_cast<uint64_t>(~x) + carry;
            x = static_cast<uint32_t>(s);
            carry = s >> 32;
        }
    }
    Trim(m);
    return m;
}

// The inverse of MagnitudeOf. A zero magnitude marked negative still gives plain zero: the single
// 0 word inverts to all ones, adding one wraps it back to 0, and the last carry is dropped.
Words FromMagnitude(Words m, bool negative) {
    Trim(m);
    m.push_back(0);  // room for the sign bit
    if (negative) {
        uint64_t carry = 1;
        for (uint32_t& x : m) {
            const uint64_t s = static_cast<uint64_t>(~x) + carry;
            x = static_cast<uint32_t>(s);
            carry = s >> 32;
        }
    }
    Normalize(m);
    return m;
}

int CompareMagnitudes(const Words& a, const Words& b) {
    // Length alone decides when it differs, which holds only because magnitudes carry no zero top
    // word.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    for (size_t i = a.size(); i-- > 0;) {
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    }
    return 0;
}

// Schoolbook multiplication: each word of a adds one shifted row to the result.
Words MultiplyMagnitudes(const Words& a, const Words& b) {
    if (a.empty() || b.empty()) return {};
    Words r(a.size() + b.size(), 0);
    for (size_t i = 0; i < a.size(); ++i) {
        uint64_t carry = 0;
        for (size_t j = 0; j < b.size(); ++j) {
            // This sum cannot overflow: the largest product plus two full words is (2^32-1)^2 +
            // 2*(2^32-1) = 2^64-1.
            const uint64_t t = static_cast<uint64_t>(a[i]) * b[j] + r[i + j] + carry;
            r[i + j] = static_cast<uint32_t>(t);
            carry = t >> 32;
        }
        // Earlier rows end one word below this one, so the carry is stored rather than added.
        r[i + b.size()] = static_cast<uint32_t>(carry);
    }
    Trim(r);
    return r;
}

// Quotient and remainder of magnitudes; `v` is not zero.
void DivideMagnitudes(const Words& u, const Words& v, Words& q, Words& r) {
    // The outputs are cleared before the inputs are read, so q and r must not be the same objects
    // as u or v.
    q.clear();
    r.clear();
    if (u.empty()) return;
    // A smaller dividend is its own remainder. Leaving here also ensures that u has at least as
    // many words as v below, so m - n cannot go below zero.
    if (CompareMagnitudes(u, v) < 0) {
        r = u;
        return;
    }
    if (v.size() == 1) {
        // Word by word from the top, each step a 64-bit partial over the divisor word.
        const uint64_t d = v[0];
        q.assign(u.size(), 0);
        uint64_t rem = 0;
        for (size_t i = u.size(); i-- > 0;) {
            const uint64_t part = (rem << 32) | u[i];
            // rem is below d, so the partial quotient always fits one word.
            q[i] = static_cast<uint32_t>(part / d);
            rem = part % d;
        }
        Trim(q);
        if (rem != 0) r.push_back(static_cast<uint32_t>(rem));
        return;
    }

    // Normalised long division (Knuth, algorithm D): shift so the divisor's top bit is set,
    // estimate each quotient word from the top two remainder words, correct the estimate with
    // the divisor's second word, multiply-subtract and add back when it was still one too high.
    const size_t n = v.size();
    const size_t m = u.size();
    // The number of leading zero bits in the divisor's top word. Shifting both operands by it
    // leaves the quotient unchanged and scales the remainder, which is shifted back at the end.
    const int s = std::countl_zero(v[n - 1]);
    const auto shl = [s](uint32_t hi, uint32_t lo) -> uint32_t {
        // A zero shift is handled apart, because shifting a 32-bit word by 32 is undefined in C++.
        // The same case is split off wherever words are joined this way.
        return s == 0 ? hi : (hi << s) | (lo >> (32 - s));
    };
    Words vn(n);
    for (size_t i = n - 1; i > 0; --i) vn[i] = shl(v[i], v[i - 1]);
    vn[0] = v[0] << s;
    // One word longer than u, to take the bits shifted out of its top word.
    Words un(m + 1);
    un[m] = s == 0 ? 0 : u[m - 1] >> (32 - s);
    for (size_t i = m - 1; i > 0; --i) un[i] = shl(u[i], u[i - 1]);
    un[0] = u[0] << s;

    q.assign(m - n + 1, 0);
    for (size_t j = m - n + 1; j-- > 0;) {
        const uint64_t top = (static_cast<uint64_t>(un[j + n]) << 32) | un[j + n - 1];
        uint64_t qhat = top / vn[n - 1];
        uint64_t rhat = top % vn[n - 1];
        // The size test comes first: once qhat is below 2^32, its product with the divisor's
        // second word fits 64 bits.
        while (qhat >= kWordBase || qhat * vn[n - 2] > ((rhat << 32) | un[j + n - 2])) {
            --qhat;
            rhat += vn[n - 1];
            // With rhat at 2^32 or more, the shift in the loop test would lose bits, and the
            // estimate can no longer be too high by that test.
            if (rhat >= kWordBase) break;
        }
        uint64_t carry = 0;
        int64_t borrow = 0;
        for (size_t i = 0; i < n; ++i) {
            const uint64_t p = qhat * vn[i] + carry;
            carry = p >> 32;
            // Signed arithmetic makes a shortfall visible as a negative t; the stored word wraps
            // and the next word pays the borrow.
            const int64_t t = static_cast<int64_t>(un[i + j]) - borrow - static_cast<int64_t>(p & kAllOnes);
            un[i + j] = static_cast<uint32_t>(t);
            borrow = t < 0 ? 1 : 0;
        }
        const int64_t t = static_cast<int64_t>(un[j + n]) - borrow - static_cast<int64_t>(carry);
        un[j + n] = static_cast<uint32_t>(t);
        if (t < 0) {
            --qhat;
            uint64_t c = 0;
            for (size_t i = 0; i < n; ++i) {
                const uint64_t sum = static_cast<uint64_t>(un[i + j]) + vn[i] + c;
                un[i + j] = static_cast<uint32_t>(sum);
                c = sum >> 32;
            }
            // The carry out of the add-back cancels the borrow left by the subtraction, so its
            // overflow here is intended.
            un[j + n] += static_cast<uint32_t>(c);
        }
        q[j] = static_cast<uint32_t>(qhat);
    }
    Trim(q);
    r.resize(n);
    for (size_t i = 0; i < n; ++i) {
        // The remainder sits in the low n words of un, still scaled by s, and is shifted back.
        // Reading un[i + 1] stays in range because un has at least n + 1 words.
        r[i] = s == 0 ? un[i] : (un[i] >> s) | (un[i + 1] << (32 - s));
    }
    Trim(r);
}

// --- Number set-up state ---

struct NumberSetup {
    // 0 until Initialize has run, then 1 for a decimal point or 2 for a decimal comma.
    int separatorMode = 0;
    std::string decimalSeparator = ".";
    std::vector<BigNumber> powerCache;               // 10^0 .. 10^11, on first use
    std::array<std::optional<BigNumber>, 6> tenPow;  // 10^10, 10^20, 10^50, 10^100, 10^200, 10^500
    std::vector<std::string> wholeTexts;             // "0" .. "1000", on first suffix display
    std::vector<std::string> twoDigitTexts;          // "00" .. "99"
};

NumberSetup& Setup() {
    // Built on the first call, so it is ready whichever function needs it first.
    static NumberSetup setup;
    return setup;
}

// Five short suffixes plus 4 * 26 letter pairs. The largest finite double is near 10^308, index
// 102, so the table covers every finite value.
constexpr int kSuffixCount = 109;

// Index k stands for 10^(3k): "", K, M, B, T, then aa .. dz.
const std::array<std::string, kSuffixCount>& UnitSuffixes() {
    static const std::array<std::string, kSuffixCount> suffixes = [] {
        std::array<std::string, kSuffixCount> s{"", "K", "M", "B", "T"};
        for (int k = 5; k < kSuffixCount; ++k) {
            // Index 5 gives aa, 30 gives az and 31 gives ba.
            s[static_cast<size_t>(k)] = {static_cast<char>('a' + (k - 5) / 26),
                                         static_cast<char>('a' + (k - 5) % 26)};
        }
        return s;
    }();
    return suffixes;
}

// n must lie in 0 to 11, since the index is not checked here. The cache is filled in one go and
// not changed afterwards, so the returned reference stays valid.
const BigNumber& CachedPower(int n) {
    auto& cache = Setup().powerCache;
    if (cache.empty()) {
        BigNumber p(1);
        for (int i = 0; i < 12; ++i) {
            cache.push_back(p);
            p = BigNumber::Multiply(p, BigNumber(10));
        }
    }
    return cache[static_cast<size_t>(n)];
}

// The order must match the slots of tenPow and the texts in Initialize, which are paired by
// position.
enum TenPowIndex { kTen10, kTen20, kTen50, kTen100, kTen200, kTen500 };

// Initialize builds these by parsing; a use before it builds the missing one from smaller ones.
const BigNumber& TenPow(TenPowIndex index) {
    // Each case refers only to smaller constants, so the recursion ends. The slots live in a fixed
    // array, so this reference stays valid while other slots are filled.
    auto& slot = Setup().tenPow[index];
    if (!slot) {
        switch (index) {
            case kTen10:
                slot = CachedPower(10);
                break;
            case kTen20:
                slot = BigNumber::Multiply(TenPow(kTen10), TenPow(kTen10));
                break;
            case kTen50:
                slot =
                    BigNumber::Multiply(BigNumber::Multiply(TenPow(kTen20), TenPow(kTen20)), TenPow(kTen10));
                break;
            case kTen100:
                slot = BigNumber::Multiply(TenPow(kTen50), TenPow(kTen50));
                break;
            case kTen200:
                slot = BigNumber::Multiply(TenPow(kTen100), TenPow(kTen100));
                break;
            case kTen500:
                slot = BigNumber::Multiply(BigNumber::Multiply(TenPow(kTen200), TenPow(kTen200)),
                                           TenPow(kTen100));
                break;
        }
    }
    return *slot;
}

// value * 10^(10 * count), in the steps the constants allow.
BigNumber TimesTenPow10(int count, BigNumber value) {
    // Takes the largest step that fits. A count of 17 multiplies by 10^100, 10^50 and 10^20, which
    // is 10^170; a count of 0 returns the value unchanged.
    while (count > 0) {
        if (count >= 10) {
            value = BigNumber::Multiply(value, TenPow(kTen100));
            count -= 10;
        } else if (count >= 5) {
            value = BigNumber::Multiply(value, TenPow(kTen50));
            count -= 5;
        } else if (count == 1) {
            value = BigNumber::Multiply(value, TenPow(kTen10));
            break;
        } else {
            value = BigNumber::Multiply(value, TenPow(kTen20));
            count -= 2;
        }
    }
    return value;
}

// Turns a failed read into an exception, so a bad or too long number stops Parse instead of
// becoming zero.
int64_t ParseWhole(std::string_view text) {
    const auto v = engine::ParseInt64(text);
    if (!v) throw BigNumberFormatError(fmt::format("BigNumber: '{}' is not a 64-bit integer", text));
    return *v;
}

void FillDisplayTexts() {
    NumberSetup& s = Setup();
    // Both tables are filled together, so the first one being filled stands for both.
    if (!s.wholeTexts.empty()) return;
    s.wholeTexts.reserve(1001);
    for (int i = 0; i <= 1000; ++i) s.wholeTexts.push_back(fmt::format("{}", i));
    s.twoDigitTexts.reserve(100);
    for (int i = 0; i < 100; ++i) s.twoDigitTexts.push_back(fmt::format("{:02}", i));
}

// Whole part toward zero, held at the ends of the 64-bit range.
int64_t WholePart(double value) {
    // Casting a double outside the 64-bit range is undefined, hence the two tests before the cast.
    // The maximum rounds up to 2^63 as a double, so the upper test also catches that value. NaN
    // would pass both tests and must not come here; the comparison in ToExpAlphabet keeps it out.
    const double t = std::trunc(value);
    if (t <= static_cast<double>(std::numeric_limits<int64_t>::min()))
        return std::numeric_limits<int64_t>::min();
    if (t >= static_cast<double>(std::numeric_limits<int64_t>::max()))
        return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(t);
}

std::string ScientificForm(double v, bool withFraction) {
    double a = std::fabs(v);
    if (!withFraction) {
        // Without a fraction the value is cut to a whole number first, and anything smaller than
        // one shows as 0.
        if (a < 1) return "0";
        a = std::floor(a);
    } else if (a < 10) {
        // Tiny values get a third decimal: two would show 0.004 as 0.
        return engine::FormatNumber(v, a < 0.01 ? "0.###" : "0.##");
    }
    // NaN fails the comparisons above, so it gets past them and is caught here.
    if (std::isnan(a)) return "???";
    if (std::isinf(a)) return "***";
    if (a == 0) return "0";
    std::string text = engine::FormatNumber(a, "G3");
    // Takes the plus out of the exponent, so a text such as 1.23E+06 becomes 1.23E06.
    std::erase(text, '+');
    return text;
}

std::string SuffixForm(double v, bool withFraction) {
    if (v < 0) return "0";
    if (v < 1000) return engine::FormatNumber(v, "F0");
    FillDisplayTexts();
    if (!withFraction) v = std::floor(v);
    // NaN and infinity must leave before the logarithm, whose result is cast to int; that cast is
    // undefined for both.
    if (std::isnan(v)) return "???";
    if (std::isinf(v)) return "***";
    const int d = static_cast<int>(std::floor(std::log10(v)));
    // Three decimal digits per suffix. 1234567 has d = 6 and k = 2, so m is about 1.234567, whole
    // is 1, cents is 23 and the text is 1.23M with a point as separator.
    const int k = d / 3;
    if (k < kSuffixCount) {
        const NumberSetup& s = Setup();
        const double m = v * std::pow(0.1, 3 * k);
        const auto whole = static_cast<size_t>(std::floor(m));
        const auto cents = static_cast<size_t>(std::floor(m * 100)) % 100;
        // Guards the table lookup; a whole part beyond the table falls through to the plain form
        // below.
        if (whole < s.wholeTexts.size()) {
            // The two decimals are cut, not rounded.
            return s.wholeTexts[whole] + s.decimalSeparator + s.twoDigitTexts[cents] +
                   UnitSuffixes()[static_cast<size_t>(k)];
        }
    }
    return engine::FormatNumber(v, "g3");
}

}  // namespace

// --- Errors ---

BigNumberArgumentError::BigNumberArgumentError(std::string paramName, const std::string& message)
    : std::out_of_range(fmt::format("{} (Parameter '{}')", message, paramName)),
      paramName_(std::move(paramName)) {}

// --- Construction ---

BigNumber::BigNumber(Words words) : words_(std::move(words)) {
    // Results computed with a spare top word lose it here, so callers can size their buffers
    // generously.
    Normalize(words_);
}

// Goes through Parse, so its limits apply: plain text longer than 11 digits keeps only the first
// 11 and has zeros for the rest.
BigNumber::BigNumber(std::string_view digits) : BigNumber(Parse(digits)) {}

BigNumber::BigNumber(std::span<const uint8_t> bytes) {
    FromBytes(bytes, 0, static_cast<int>(bytes.size()));
}

BigNumber::BigNumber(std::span<const uint8_t> bytes, int count) {
    FromBytes(bytes, 0, count);
}

BigNumber::BigNumber(std::span<const uint8_t> bytes, int offset, int count) {
    FromBytes(bytes, offset, count);
}

void BigNumber::FromInt64(int64_t value) {
    const auto u = static_cast<uint64_t>(value);
    // The unsigned cast keeps the two's complement bits, so the sign lands in the upper word
    // without special handling.
    words_ = {static_cast<uint32_t>(u), static_cast<uint32_t>(u >> 32)};
    Normalize(words_);
}

void BigNumber::FromUInt64(uint64_t value) {
    // The third word keeps values from 2^63 up positive; without it their top bit would read as a
    // sign.
    words_ = {static_cast<uint32_t>(value), static_cast<uint32_t>(value >> 32), 0};
    Normalize(words_);
}

// Reads the bytes as an unsigned number, so a single 0xFF is 255 and not -1. Zero bytes give zero.
void BigNumber::FromBytes(std::span<const uint8_t> bytes, int offset, int count) {
    const auto length = static_cast<int64_t>(bytes.size());
    if (offset < 0 || count < 0 || offset > length || count > length) {
        throw BigNumberArgumentError("offset", "Offset and count must lie within the array");
    }
    // Added in 64 bits, so two large int arguments cannot wrap around and pass the test.
    if (static_cast<int64_t>(offset) + count > length) {
        throw BigNumberArgumentError("length", "Offset plus count is beyond the end of the array");
    }
    // Big-endian: the last byte is the lowest.
    Words m((static_cast<size_t>(count) + 3) / 4, 0);
    for (int i = 0; i < count; ++i) {
        const uint8_t b = bytes[static_cast<size_t>(offset + count - 1 - i)];
        // Fills the words from the lowest byte. The bytes 1, 2, 3, 4, 5 give m = {0x02030405,
        // 0x01}.
        m[static_cast<size_t>(i / 4)] |= static_cast<uint32_t>(b) << (8 * (i % 4));
    }
    words_ = FromMagnitude(std::move(m), false);
}

// --- Arithmetic ---

BigNumber BigNumber::Add(const BigNumber& a, const BigNumber& b) {
    // The extra word leaves room for the sign. 2^31-1 plus 1 gives {0x80000000, 0}, which is 2^31;
    // in one word it would be negative. The carry out of the last word is dropped, as two's
    // complement requires.
    const size_t n = std::max(a.words_.size(), b.words_.size()) + 1;
    Words r(n);
    uint64_t carry = 0;
    for (size_t i = 0; i < n; ++i) {
        const uint64_t s = static_cast<uint64_t>(WordAt(a.words_, i)) + WordAt(b.words_, i) + carry;
        r[i] = static_cast<uint32_t>(s);
        carry = s >> 32;
    }
    return BigNumber(std::move(r));
}

BigNumber BigNumber::Subtract(const BigNumber& a, const BigNumber& b) {
    // a + ~b + 1
    const size_t n = std::max(a.words_.size(), b.words_.size()) + 1;
    Words r(n);
    // Starting the carry at one supplies the + 1 that turns the inverted b into -b.
    uint64_t carry = 1;
    for (size_t i = 0; i < n; ++i) {
        const uint64_t s =
            static_cast<uint64_t>(WordAt(a.words_, i)) + static_cast<uint32_t>(~WordAt(b.words_, i)) + carry;
        r[i] = static_cast<uint32_t>(s);
        carry = s >> 32;
    }
    return BigNumber(std::move(r));
}

BigNumber BigNumber::Multiply(const BigNumber& a, const BigNumber& b) {
    Words m = MultiplyMagnitudes(MagnitudeOf(a.words_), MagnitudeOf(b.words_));
    return BigNumber(FromMagnitude(std::move(m), a.IsNegative() != b.IsNegative()));
}

// Divides the magnitudes, so the quotient is cut toward zero: -7 / 2 is -3. ShiftRight rounds
// downward instead.
BigNumber BigNumber::Divide(const BigNumber& a, const BigNumber& b) {
    if (b.IsZero()) throw BigNumberDivideByZero();
    Words q, r;
    DivideMagnitudes(MagnitudeOf(a.words_), MagnitudeOf(b.words_), q, r);
    return BigNumber(FromMagnitude(std::move(q), a.IsNegative() != b.IsNegative()));
}

BigNumber BigNumber::Modulus(const BigNumber& a, const BigNumber& b) {
    if (b.IsZero()) throw BigNumberDivideByZero();
    Words q, r;
    DivideMagnitudes(MagnitudeOf(a.words_), MagnitudeOf(b.words_), q, r);
    // The remainder takes the sign of the dividend, so a = q * b + r holds with Divide: -7 = -3 *
    // 2 + -1.
    return BigNumber(FromMagnitude(std::move(r), a.IsNegative()));
}

BigNumber BigNumber::Negate(const BigNumber& a) {
    // One word more than a, because negating the lowest value of a given length needs it:
    // {0x80000000} becomes {0x80000000, 0}.
    const size_t n = a.words_.size() + 1;
    Words r(n);
    uint64_t carry = 1;
    for (size_t i = 0; i < n; ++i) {
        const uint64_t s = static_cast<uint64_t>(static_cast<uint32_t>(~WordAt(a.words_, i))) + carry;
        r[i] = static_cast<uint32_t>(s);
        carry = s >> 32;
    }
    return BigNumber(std::move(r));
}

BigNumber BigNumber::Abs(const BigNumber& a) {
    return a.IsNegative() ? Negate(a) : a;
}

BigNumber BigNumber::Power(const BigNumber& base, const BigNumber& exponent) {
    // Also needed for the loop to end: shifting a negative exponent right settles at -1 and never
    // reaches zero.
    if (exponent.IsNegative()) {
        throw BigNumberArgumentError("power", "Currently negative exponents are not supported");
    }
    BigNumber result(1);
    BigNumber b = base;
    BigNumber e = exponent;
    // Squares b once per exponent bit and multiplies it in where the bit is set. For 3^5 the
    // result goes 1, 3, 243 while b goes 3, 9, 81. An exponent of zero gives 1 for any base.
    while (!e.IsZero()) {
        if (e.words_[0] & 1u) result = Multiply(result, b);
        e = ShiftRight(e, 1);
        if (!e.IsZero()) b = Multiply(b, b);  // the last square would go unused
    }
    return result;
}

// --- Bits ---

namespace {
// The shorter operand is extended with its sign, so mixed lengths act like endless two's
// complement: -1 & 2^40 is 2^40. No spare word is needed, since the top bits combine into the
// right sign.
template <class Op>
Words WordWise(const Words& a, const Words& b, Op op) {
    const size_t n = std::max(a.size(), b.size());
    Words r(n);
    for (size_t i = 0; i < n; ++i) r[i] = op(WordAt(a, i), WordAt(b, i));
    return r;
}
}  // namespace

BigNumber BigNumber::And(const BigNumber& a, const BigNumber& b) {
    return BigNumber(WordWise(a.words_, b.words_, [](uint32_t x, uint32_t y) { return x & y; }));
}

BigNumber BigNumber::Or(const BigNumber& a, const BigNumber& b) {
    return BigNumber(WordWise(a.words_, b.words_, [](uint32_t x, uint32_t y) { return x | y; }));
}

BigNumber BigNumber::Xor(const BigNumber& a, const BigNumber& b) {
    return BigNumber(WordWise(a.words_, b.words_, [](uint32_t x, uint32_t y) { return x ^ y; }));
}

BigNumber BigNumber::Not(const BigNumber& a) {
    Words r = a.words_;
    // Inverting every word gives -a - 1, so 5 becomes -6, and it cannot need more words.
    for (uint32_t& x : r) x = ~x;
    return BigNumber(std::move(r));
}

namespace {
Words ShiftWordsLeft(const Words& a, uint64_t n) {
    const size_t ws = static_cast<size_t>(n / 32);
    const unsigned bs = static_cast<unsigned>(n % 32);
    // The added word takes the bits pushed out of the top along with the sign. 1 shifted by 31
    // gives {0x80000000, 0}, which stays positive.
    Words r(a.size() + ws + 1);
    const auto src = [&](size_t i) -> uint32_t { return i < ws ? 0u : WordAt(a, i - ws); };
    for (size_t i = 0; i < r.size(); ++i) {
        const uint32_t lo = (i == 0) ? 0u : src(i - 1);
        r[i] = bs == 0 ? src(i) : (src(i) << bs) | (lo >> (32 - bs));
    }
    return r;
}

// Fills with the sign from the top, which rounds downward: -5 shifted by 1 is -3, where Divide by
// 2 gives -2.
Words ShiftWordsRight(const Words& a, uint64_t n) {
    const uint64_t ws = n / 32;
    const unsigned bs = static_cast<unsigned>(n % 32);
    // With every stored word shifted out, only the sign is left: 0, or -1 for a negative value.
    if (ws >= a.size()) return {FillOf(a)};
    Words r(a.size() - static_cast<size_t>(ws));
    for (size_t i = 0; i < r.size(); ++i) {
        const size_t k = i + static_cast<size_t>(ws);
        r[i] = bs == 0 ? WordAt(a, k) : (WordAt(a, k) >> bs) | (WordAt(a, k + 1) << (32 - bs));
    }
    return r;
}
}  // namespace

BigNumber BigNumber::ShiftLeft(const BigNumber& a, int n) {
    // A negative count shifts the other way. Widening first lets even the lowest int be negated
    // without overflow.
    const int64_t by = n;
    return BigNumber(by >= 0 ? ShiftWordsLeft(a.words_, static_cast<uint64_t>(by))
                             : ShiftWordsRight(a.words_, static_cast<uint64_t>(-by)));
}

BigNumber BigNumber::ShiftRight(const BigNumber& a, int n) {
    const int64_t by = n;
    return BigNumber(by >= 0 ? ShiftWordsRight(a.words_, static_cast<uint64_t>(by))
                             : ShiftWordsLeft(a.words_, static_cast<uint64_t>(-by)));
}

// --- Order ---

int BigNumber::Compare(const BigNumber& a, const BigNumber& b) {
    if (&a == &b) return 0;
    const bool an = a.IsNegative();
    const bool bn = b.IsNegative();
    if (an != bn) return an ? -1 : 1;
    // Same sign and shortest form: more words is further from zero.
    if (a.words_.size() != b.words_.size()) {
        const bool aLonger = a.words_.size() > b.words_.size();
        // More words means larger for positive values and smaller for negative ones: -2^40 takes
        // two words and comes before -1, which takes one.
        return (aLonger != an) ? 1 : -1;
    }
    // Equal lengths of one sign order as unsigned words from the top.
    for (size_t i = a.words_.size(); i-- > 0;) {
        // Unsigned comparison is right for negatives too: -1 is 0xFFFFFFFF and -2 is 0xFFFFFFFE.
        if (a.words_[i] != b.words_[i]) return a.words_[i] < b.words_[i] ? -1 : 1;
    }
    return 0;
}

// --- Text ---

std::string BigNumber::ToString(int radix) const {
    if (radix < 2 || radix > 36) throw BigNumberArgumentError("radix", "The radix must lie between 2 and 36");
    if (IsZero()) return "0";
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    // Divide by the largest power of the radix that fits a word, then split each remainder.
    uint32_t chunk = static_cast<uint32_t>(radix);
    int perChunk = 1;
    // For radix 10 this ends with chunk = 10^9 and nine digits per step. The product is formed in
    // 64 bits so that the test itself cannot wrap.
    while (static_cast<uint64_t>(chunk) * static_cast<uint32_t>(radix) <= kAllOnes) {
        chunk *= static_cast<uint32_t>(radix);
        ++perChunk;
    }
    Words m = MagnitudeOf(words_);
    const Words divisor{chunk};
    std::string reversed;
    Words q, r;
    while (!m.empty()) {
        DivideMagnitudes(m, divisor, q, r);
        // An empty remainder means zero, and its digits still have to be written.
        uint32_t rem = r.empty() ? 0 : r[0];
        // Writes the full number of digits, including zeros. 1000000005 splits into 5 and 1, and
        // the 5 must fill nine places; the surplus zeros after the top digit are removed below.
        for (int i = 0; i < perChunk; ++i) {
            reversed.push_back(kDigits[rem % static_cast<uint32_t>(radix)]);
            rem /= static_cast<uint32_t>(radix);
        }
        // Moves the quotient into m for the next round; passing m as the output would clear the
        // dividend before it is read.
        m.swap(q);
    }
    while (reversed.size() > 1 && reversed.back() == '0') reversed.pop_back();
    // Only radix 10 writes a minus sign; the other radices show the magnitude alone.
    if (radix == 10 && IsNegative()) reversed.push_back('-');
    return {reversed.rbegin(), reversed.rend()};
}

// --- Number set-up ---

void BigNumber::Initialize() {
    NumberSetup& s = Setup();
    // A second call does nothing, so the separator stays as first detected until ResetForTests.
    if (s.separatorMode != 0) return;
    // Whatever the culture reads 1.23 as, writing it back shows its decimal separator.
    const bool comma = engine::FormatNumber(1.23, "").find(',') != std::string::npos;
    // Must be set before the constants are parsed, because Parse reads both the mode and the
    // separator.
    s.separatorMode = comma ? 2 : 1;
    s.decimalSeparator = comma ? "," : ".";
    // In this order: each text may use the constants built before it.
    static constexpr const char* kTexts[] = {"1.00E+10",  "1.00E+20",  "1.00E+50",
                                             "1.00E+100", "1.00E+200", "1.00E+500"};
    for (size_t i = 0; i < s.tenPow.size(); ++i) {
        std::string text = kTexts[i];
        if (comma) std::replace(text.begin(), text.end(), '.', ',');
        // For 1.00E+20 Parse makes 100 * 10^18, which takes 10^10 from the slot filled one step
        // earlier and 10^8 from the small powers.
        s.tenPow[i] = Parse(text);
    }
}

int BigNumber::GetSeparatorMode() {
    return Setup().separatorMode;
}

const std::string& BigNumber::GetDecimalSeparator() {
    return Setup().decimalSeparator;
}

void BigNumber::ResetForTests() {
    NumberSetup& s = Setup();
    s.separatorMode = 0;
    s.decimalSeparator = ".";
    // The small powers and the digit texts do not depend on the separator, so they are kept.
    for (auto& slot : s.tenPow) slot.reset();
}

BigNumber BigNumber::Parse(std::string_view input) {
    const NumberSetup& setup = Setup();
    const std::string& sep = setup.decimalSeparator;
    std::string text(input);
    // In comma mode points are read as commas too, so both spellings meet the same search for the
    // separator.
    if (setup.separatorMode == 2) std::replace(text.begin(), text.end(), '.', ',');

    // Only a capital E followed by a plus, with something before it, counts as an exponent.
    const size_t p = text.find("E+");
    if (p != std::string::npos && p > 0) {
        std::string mantissa = text.substr(0, p);
        const auto exponent = engine::ParseInt32(std::string_view(text).substr(p + 2));
        if (!exponent || *exponent < 0) {
            throw BigNumberFormatError(fmt::format("BigNumber: '{}' has no readable exponent", text));
        }
        int e = *exponent;
        const size_t q = mantissa.find(sep);
        if (q != std::string::npos && q > 0) {
            const int fractionDigits = static_cast<int>(mantissa.size() - q - sep.size());
            mantissa.erase(q, sep.size());
            // The exponent ends inside the fraction, so only the digits up to the moved separator
            // count. 1.2345E+2 becomes 12345 with q = 1 and e = 2, and the first three digits give
            // 123.
            if (e < fractionDigits) {
                // The scaled value's own fraction is dropped.
                return BigNumber(
                    ParseWhole(std::string_view(mantissa).substr(0, q + static_cast<size_t>(e))));
            }
            // The digits already include the fraction, so the exponent shrinks by its length:
            // 1.5E+3 becomes 15 * 10^2.
            e -= fractionDigits;
        }
        const BigNumber m(ParseWhole(mantissa));
        // Small exponents use one cached power. Others are split into tens and a rest: 25 becomes
        // two steps of 10^10 and then 10^5.
        if (e < 12) return Multiply(m, PowerOfTen(e));
        return Multiply(TimesTenPow10(e / 10, m), PowerOfTen(e % 10));
    }

    if (text.find(sep) != std::string::npos) {
        // Read as a real with the separator in use (a comma device's "1,5" is 1.5), then round
        // half up to a whole number.
        std::string real = text;
        if (setup.separatorMode == 2) std::replace(real.begin(), real.end(), ',', '.');
        const auto parsed = engine::ParseDouble(real);
        if (!parsed) engine::LogWarning("BigNumber: '{}' is not a number, read as 0", text);
        const double whole = std::trunc(parsed.value_or(0.0) + 0.5);
        // Infinity and NaN must be stopped before the integer cast below.
        if (!std::isfinite(whole))
            throw BigNumberFormatError(fmt::format("BigNumber: '{}' is not finite", text));
        // Below this bound the value fits 64 bits and can be cast; above it the double is written
        // out in full digits, without an exponent.
        text = std::fabs(whole) < 9.0e18 ? fmt::format("{}", static_cast<int64_t>(whole))
                                         : fmt::format("{:.0f}", whole);
    }
    // A leading minus takes one place, so 11 digits are kept with either sign. 1234567890123 is
    // read as 12345678901 and multiplied by 10^2, giving 1234567890100.
    const size_t kept = (!text.empty() && text[0] == '-') ? 12 : 11;
    if (text.size() <= kept) return BigNumber(ParseWhole(text));
    // Only the first digits are read; the rest count as zeros.
    const int rest = static_cast<int>(text.size() - kept);
    const BigNumber head(ParseWhole(std::string_view(text).substr(0, kept)));
    return Multiply(TimesTenPow10(rest / 10, head), PowerOfTen(rest % 10));
}

BigNumber BigNumber::PowerOfTen(int n) {
    if (n < 0) throw BigNumberArgumentError("n", "The power of ten must not be negative");
    if (n < 12) return CachedPower(n);
    BigNumber result(1);
    // Takes the largest constant that still fits, repeating 10^500 as needed. For 789 the steps
    // are 500, 200, 50, 20 and 10, and the remaining 9 comes from the small powers.
    while (true) {
        if (n >= 500) {
            result = Multiply(result, TenPow(kTen500));
            n -= 500;
        } else if (n >= 200) {
            result = Multiply(result, TenPow(kTen200));
            n -= 200;
        } else if (n >= 100) {
            result = Multiply(result, TenPow(kTen100));
            n -= 100;
        } else if (n >= 50) {
            result = Multiply(result, TenPow(kTen50));
            n -= 50;
        } else if (n >= 20) {
            result = Multiply(result, TenPow(kTen20));
            n -= 20;
        } else if (n >= 10) {
            result = Multiply(result, TenPow(kTen10));
            n -= 10;
        } else {
            // The only way out of the loop; n is below 10 here, so the cache index is valid.
            return Multiply(result, CachedPower(n));
        }
    }
}

// --- Display ---

std::string BigNumber::ToExpAlphabet(double value, bool grouped, bool scientific) {
    // Below a million the whole part is shown in full and the fraction is cut, so 999999.9 gives
    // 999999. NaN fails this test and goes on to DisplayNumber, which has a text for it.
    if (value < 1000000.0) {
        const int64_t whole = WholePart(value);
        return grouped ? engine::FormatNumber(whole, "#,##0") : fmt::format("{}", whole);
    }
    return DisplayNumber(value, true, scientific);
}

std::string BigNumber::DisplayNumber(double value, bool withFraction, bool scientific) {
    // Cutting the fraction first keeps the later format from rounding 999.9 up to 1000. Larger
    // values keep theirs, since the scaled forms work from it.
    double v = value < 1000.0 ? std::trunc(value) : value;
    if (v == 0) v = 0.0;  // no "-0"
    return scientific ? ScientificForm(v, withFraction) : SuffixForm(v, withFraction);
}

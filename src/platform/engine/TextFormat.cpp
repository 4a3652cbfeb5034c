/*
 * Turns numbers and text into strings and back, and converts between UTF-8 and UTF-16. To be
 * formatted, an integer or floating value becomes a Number (decimal digits, scale, sign), is
 * rounded on those digits, and is then written out with the separators of a culture. FormatArgs
 * walks the "{index,width:pattern}" items and passes each argument to AppendValue, which picks the
 * standard or the custom pattern route. The current culture is shared between threads under a
 * mutex, and formatting works on a copy of it. Bad formats are logged and give fallback text.
 */
#include "platform/engine/TextFormat.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <mutex>
#include <set>

#include "platform/engine/Log.h"

namespace engine {
namespace {

// ---------------------------------------------------------------------------------------------
// Culture

std::mutex g_cultureMutex;
// Guarded by g_cultureMutex. It is read and replaced as a whole, so a reader never gets the
// decimal separator of one culture with the group separator of another.
NumberCulture g_culture;

// Keeps at most seven bytes, so that the terminating zero fits in the array. The length is set
// first because both the copy and the terminator use it.
void CopySeparator(std::string_view from, char (&to)[8], uint8_t& length) {
    length = static_cast<uint8_t>(std::min<size_t>(from.size(), sizeof(to) - 1));
    std::memcpy(to, from.data(), length);
    to[length] = 0;
}

// ---------------------------------------------------------------------------------------------
// Errors are logged once per distinct text, so a bad label refreshed every frame does not flood.

void LogOnce(std::string_view what, std::string_view text) {
    static std::mutex mutex;
    // The transparent comparator lets count() search with a string_view, so a repeated text is
    // recognised without building a std::string for it.
    static std::set<std::string, std::less<>> seen;
    {
        std::lock_guard lock(mutex);
        // The text alone is the key: a second, different complaint about the same text is not
        // logged. The cap of 256 bounds the memory, and once it is reached new texts are dropped
        // too.
        if (seen.size() >= 256 || seen.count(text) != 0) return;
        seen.emplace(text);
    }
    // Runs after the lock's scope has ended, so a slow log call does not hold up other threads
    // that report errors.
    LogWarning("text format: {} in \"{}\"", what, text);
}

// ---------------------------------------------------------------------------------------------
// Decimal digits of a number: value = 0.d1 d2 d3 ... x 10^scale. No leading or trailing zeros;
// zero has no digits and scale 0. A floating zero keeps its sign.

struct Number {
    std::string digits;
    // Position of the decimal point relative to the digits: 1200 is "12" with scale 4, 0.05 is "5"
    // with scale -1. For a nonzero value the scientific exponent is scale - 1.
    int scale = 0;
    bool negative = false;
    // Set for values that come from a double or float. An integer that rounds to zero loses its
    // sign, a floating one does not, so -0.001 with "F2" gives "-0.00".
    bool floating = false;
};

// Places outside the stored digits read as '0', which brings back the zeros Normalize removed: for
// 1200 ("12", scale 4) places 2 and 3 give '0'. A negative k is expected, as the first decimal of
// 0.05 is place -1.
char DigitAt(const Number& n, int k) {
    return k >= 0 && k < static_cast<int>(n.digits.size()) ? n.digits[static_cast<size_t>(k)] : '0';
}

// Restores the Number invariant after digits were set or rounded. Each leading zero removed lowers
// the scale by one ("0125" with scale 1 becomes "125" with scale 0), while trailing zeros carry no
// value and leave the scale alone. The sign is not touched.
void Normalize(Number& n) {
    size_t lead = n.digits.find_first_not_of('0');
    if (lead == std::string::npos) {
        n.digits.clear();
        n.scale = 0;
        return;
    }
    n.digits.erase(0, lead);
    n.scale -= static_cast<int>(lead);
    n.digits.erase(n.digits.find_last_not_of('0') + 1);
}

Number FromUnsigned(uint64_t magnitude, bool negative) {
    Number n;
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof(buf), magnitude);
    n.digits.assign(buf, r.ptr);
    // Must be taken before Normalize, while the string still has one digit per integer place.
    // Normalize may then drop trailing zeros without changing the value.
    n.scale = static_cast<int>(n.digits.size());
    n.negative = negative && magnitude != 0;
    Normalize(n);
    return n;
}

// Adds one unit in the last place of a digit string; returns true when it carried out of the front
// (the string is then "1" followed by zeros, one digit longer).
bool IncrementDigits(std::string& digits) {
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return false;
        }
        digits[i] = '0';
    }
    // Reached when every digit was '9', and also for an empty string, which becomes "1".
    // RoundHalfUp relies on the latter when it keeps zero digits.
    digits.insert(digits.begin(), '1');
    return true;
}

// Keeps the first pos digits, rounding half up on the digits present: these are exact for
// integers, so this is half away from zero on the exact value.
void RoundHalfUp(Number& n, int pos) {
    // The cut lies more than one place left of the first digit, so the value is below a tenth of
    // the last kept unit and becomes zero.
    if (pos < 0) {
        n.digits.clear();
    } else if (static_cast<size_t>(pos) < n.digits.size()) {
        bool up = n.digits[static_cast<size_t>(pos)] >= '5';
        n.digits.resize(static_cast<size_t>(pos));
        // With pos 0, 0.6 ("6", scale 0) is cut to "", incremented to "1", and the carry raises
        // the scale to 1, which is the value 1. A pos at or past the end of the digits changes
        // nothing.
        if (up && IncrementDigits(n.digits)) ++n.scale;
    }
    Normalize(n);
    if (n.digits.empty() && !n.floating) n.negative = false;
}

// True when |x| x 10^decimals lies exactly halfway between two integers. With |x| = m x 2^e and m
// odd, 2 |x| 10^d = m 5^d 2^(e+d+1) is an odd integer exactly when e + d + 1 = 0 (and, for d < 0,
// 5^-d divides m).
bool IsExactHalf(double x, int decimals) {
    // For 0.125 and two decimals, m is 1 and e is -3, so e + 2 + 1 = 0: 12.5 is a half. The test
    // works on the binary value, so 0.15, which no double holds exactly, is not a half at one
    // decimal.
    int exponent = 0;
    double fraction = std::frexp(std::fabs(x), &exponent);
    // A double has 53 significant bits, so scaling the fraction by 2^53 gives an exact integer,
    // for subnormals as well. Shifting out its trailing zero bits below makes m odd, as the proof
    // above needs.
    auto m = static_cast<uint64_t>(std::ldexp(fraction, 53));
    if (m == 0) return false;
    int e = exponent - 53;
    int zeros = std::countr_zero(m);
    m >>= zeros;
    e += zeros;
    if (e + decimals + 1 != 0) return false;
    if (decimals >= 0) return true;
    // 5^27 is the largest power of five that fits in 64 bits. Giving up here is also the right
    // answer, since a nonzero m below 2^53 cannot be a multiple of a larger power.
    if (-decimals > 27) return false;
    uint64_t p = 1;
    for (int i = 0; i < -decimals; ++i) p *= 5;
    return m % p == 0;
}

// The format has to take an int precision followed by a double. The 340 extra characters hold the
// 309 integer digits of the largest double, the point and the terminator. A failed print gives an
// empty string.
std::string PrintF(const char* format, int precision, double x) {
    // Precisions above 999 are refused when the format is read, so this stays bounded.
    std::string text(static_cast<size_t>(precision) + 340, '\0');
    int written = std::snprintf(text.data(), text.size(), format, precision, x);
    text.resize(written > 0 ? static_cast<size_t>(written) : 0);
    return text;
}

// |x| to a fixed number of decimals, exact, an exact half rounded away from zero. (The C library
// rounds an exact half to even, so a half is printed one digit longer and rounded here.)
Number FixedDigits(double x, int decimals) {
    Number n;
    n.floating = true;
    n.negative = std::signbit(x);
    // Zero returns early without digits but with its sign already recorded, so -0.0 stays
    // negative.
    if (x == 0) return n;
    bool half = IsExactHalf(x, decimals);
    // 0.125 with two decimals is a half, so three are printed: "0.125". Without the point it is
    // "0125" with scale 1, dropping the '5' and incrementing gives "013", and Normalize leaves
    // "13" with scale 0, which is 0.13.
    std::string text = PrintF("%.*f", half ? decimals + 1 : decimals, std::fabs(x));
    size_t point = text.find('.');
    n.scale = static_cast<int>(point == std::string::npos ? text.size() : point);
    if (point != std::string::npos) text.erase(point, 1);
    if (half) {
        text.pop_back();  // the exact '5'
        // A carry out of the front, as when 9.5 becomes 10, makes the string one digit longer, and
        // the integer part grows with it.
        if (IncrementDigits(text)) ++n.scale;
    }
    n.digits = std::move(text);
    Normalize(n);
    return n;
}

// Parses "d.ddde+XX" into digits and scale.
void ParseScientific(std::string_view text, Number& n) {
    size_t e = text.find_first_of("eE");
    std::string_view mantissa = text.substr(0, e);
    int exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view exp = text.substr(e + 1);
        // std::from_chars accepts a minus sign but no plus sign, so the '+' has to be removed
        // first.
        if (!exp.empty() && exp[0] == '+') exp.remove_prefix(1);
        std::from_chars(exp.data(), exp.data() + exp.size(), exponent);
    }
    n.digits.clear();
    for (char c : mantissa)
        if (c >= '0' && c <= '9') n.digits.push_back(c);
    // The text has one digit before the point while a Number has none, hence the extra one:
    // "1.25e+02" gives "125" with scale 3. The digits are not normalized here, so callers can
    // still drop the last one by position.
    n.scale = exponent + 1;
}

// |x| to a number of significant digits. ties says how an exact half is rounded: away from zero
// (standard formats) or to even (the digits custom patterns start from).
Number SignificantDigits(double x, int count, bool tiesAway) {
    Number n;
    n.floating = true;
    n.negative = std::signbit(x);
    if (x == 0) return n;
    // One digit stands before the point, so count - 1 decimals give count digits. This first print
    // also yields the scale, which the half test needs to turn significant digits into decimals.
    ParseScientific(PrintF("%.*e", count - 1, std::fabs(x)), n);
    // When the print carried into a new leading digit the value was rounded up already, and the
    // half test below (one place off) cannot match.
    if (tiesAway && IsExactHalf(x, count - n.scale)) {
        // Rounding 2.5 to one digit prints "2e+00" at first. As 2.5 is a half at zero decimals, it
        // is printed again with one more digit, "25", cut to "2" and incremented to "3".
        ParseScientific(PrintF("%.*e", count, std::fabs(x)), n);
        n.digits.pop_back();
        if (IncrementDigits(n.digits)) ++n.scale;
    }
    Normalize(n);
    return n;
}

// The shortest digits that read back to the same double or float.
Number ShortestDigits(double x, bool single) {
    Number n;
    n.floating = true;
    n.negative = std::signbit(x);
    if (x == 0) return n;
    char buf[64];
    // A float has to be narrowed back before printing. As a double, 0.1f would need many more
    // digits to read back to the same value, while as a float "1e-01" is enough.
    auto r = single ? std::to_chars(buf, buf + sizeof(buf), static_cast<float>(std::fabs(x)),
                                    std::chars_format::scientific)
                    : std::to_chars(buf, buf + sizeof(buf), std::fabs(x), std::chars_format::scientific);
    ParseScientific(std::string_view(buf, static_cast<size_t>(r.ptr - buf)), n);
    Normalize(n);
    return n;
}

// ---------------------------------------------------------------------------------------------
// Writing digits

void AppendExponent(std::string& out, int exponent, char symbol, int minDigits, bool plusSign) {
    out += symbol;
    if (exponent < 0) {
        out += '-';
        exponent = -exponent;
    } else if (plusSign) {
        out += '+';
    }
    std::string digits = std::to_string(exponent);
    if (static_cast<int>(digits.size()) < minDigits)
        out.append(static_cast<size_t>(minDigits) - digits.size(), '0');
    out += digits;
}

// The integer part, with a group separator every three digits when grouped, then decimals.
void AppendFixed(std::string& out, const Number& n, int decimals, bool grouped,
                 const NumberCulture& culture) {
    // A scale of zero or less means there are no integer digits, and a single '0' is written
    // instead. Zero itself has scale 0 and takes that route.
    if (n.scale > 0) {
        for (int k = 0; k < n.scale; ++k) {
            out += DigitAt(n, k);
            // Counts the integer digits still to come. In 1234 three are left after the '1', so
            // the separator goes there, and none follows the last digit.
            int left = n.scale - 1 - k;
            if (grouped && left > 0 && left % 3 == 0) out += culture.GroupSeparator();
        }
    } else {
        out += '0';
    }
    if (decimals > 0) {
        out += culture.DecimalSeparator();
        for (int j = 0; j < decimals; ++j) out += DigitAt(n, n.scale + j);
    }
}

void AppendScientific(std::string& out, const Number& n, int digitCount, char symbol,
                      const NumberCulture& culture) {
    out += DigitAt(n, 0);
    if (digitCount != 1) out += culture.DecimalSeparator();
    for (int k = 1; k < digitCount; ++k) out += DigitAt(n, k);
    // Zero has no digits and scale 0, so scale - 1 would print an exponent of -1. It gets exponent
    // 0 instead.
    AppendExponent(out, n.digits.empty() ? 0 : n.scale - 1, symbol, 3, true);
}

// Fixed notation while the decimal exponent fits maxDigits (and is not below -5), else d.ddE+XX.
void AppendGeneral(std::string& out, const Number& n, int maxDigits, char symbol,
                   const NumberCulture& culture) {
    // 0.0001 has scale -3 and stays in fixed notation; 0.00001 has scale -4 and becomes "1E-05".
    // In scientific form the position is set to 1, which leaves one digit before the separator.
    int position = n.scale;
    bool scientific = position > maxDigits || position < -3;
    if (scientific) position = 1;
    int k = 0;
    int count = static_cast<int>(n.digits.size());
    if (position > 0) {
        for (; position > 0; --position) out += DigitAt(n, k++);
    } else {
        out += '0';
    }
    // The separator appears only if digits remain or the fraction starts with zeros. For 0.0001
    // the loop writes three zeros before the '1'; 1200 has used up its digits by now and ends
    // without a separator.
    if (k < count || position < 0) {
        out += culture.DecimalSeparator();
        for (; position < 0; ++position) out += '0';
        while (k < count) out += n.digits[static_cast<size_t>(k++)];
    }
    if (scientific) AppendExponent(out, n.scale - 1, symbol, 2, true);
}

// ---------------------------------------------------------------------------------------------
// Standard number formats: a letter and an optional precision ("F1", "N0", "D2")

struct NumberFormat {
    char letter = 'G';  // 0 for a custom pattern
    int precision = -1;
};

constexpr int kMaxPrecision = 999;

// Returns false only for a letter with a precision that is too long. Anything that is not a letter
// followed solely by digits counts as a custom pattern and gets letter 0. An empty pattern means
// 'G', and "E0" is the standard E format with precision 0, not a custom exponent.
bool ParseNumberFormat(std::string_view pattern, NumberFormat& out) {
    out = NumberFormat{};
    if (pattern.empty()) return true;
    char c = pattern[0];
    bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (letter &&
        std::all_of(pattern.begin() + 1, pattern.end(), [](char d) { return d >= '0' && d <= '9'; })) {
        out.letter = c;
        if (pattern.size() > 1) {
            // The check is on length, so leading zeros count: "F0002" is refused although its
            // value is small.
            if (pattern.size() > 4) return false;  // more than 999
            std::from_chars(pattern.data() + 1, pattern.data() + pattern.size(), out.precision);
            if (out.precision > kMaxPrecision) return false;
        }
        return true;
    }
    out.letter = 0;
    return true;
}

bool IsFloating(const FormatArg& v) {
    return v.kind() == FormatArg::Kind::Double || v.kind() == FormatArg::Kind::Float;
}

double FloatingValue(const FormatArg& v) {
    return v.kind() == FormatArg::Kind::Float ? static_cast<double>(v.AsFloat()) : v.AsDouble();
}

Number IntegerNumber(const FormatArg& v) {
    if (v.kind() == FormatArg::Kind::UInt) return FromUnsigned(v.AsUInt(), false);
    int64_t i = v.AsInt();
    // Negating in unsigned arithmetic avoids the overflow that negating the smallest int64_t would
    // cause; its magnitude comes out as 2^63.
    uint64_t magnitude = i < 0 ? 0 - static_cast<uint64_t>(i) : static_cast<uint64_t>(i);
    return FromUnsigned(magnitude, i < 0);
}

// Returns false for an unknown letter, or for 'D' and 'X' with a floating value, in each case
// before anything was written to out. The case of the letter matters only for hex digits and for
// the exponent symbol.
bool AppendStandard(std::string& out, const FormatArg& v, NumberFormat format, const NumberCulture& culture) {
    const bool floating = IsFloating(v);
    // Clearing bit 0x20 turns an ASCII lower-case letter into upper case. ParseNumberFormat lets
    // only letters through to here.
    const char upper = static_cast<char>(format.letter & ~0x20);
    int precision = format.precision;
    Number n;
    switch (upper) {
        case 'D':
        case 'X': {
            if (floating) return false;
            std::string digits;
            if (upper == 'D') {
                n = IntegerNumber(v);
                if (n.negative) out += '-';
                // Filling with '0' up to the scale puts back the trailing zeros that a Number does
                // not store, and the minimum of one makes zero print as "0".
                digits.assign(static_cast<size_t>(std::max(n.scale, 1)), '0');
                for (int k = 0; k < n.scale; ++k) digits[static_cast<size_t>(k)] = DigitAt(n, k);
            } else {
                uint64_t bits =
                    v.kind() == FormatArg::Kind::UInt ? v.AsUInt() : static_cast<uint64_t>(v.AsInt());
                // A negative value is sign-extended to 64 bits, so the upper bytes are masked off:
                // -1 held in four bytes gives FFFFFFFF. Eight bytes skip the mask, because
                // shifting by 64 is undefined.
                if (v.IntegerBytes() < 8) bits &= (uint64_t{1} << (8 * v.IntegerBytes())) - 1;
                char buf[20];
                auto r = std::to_chars(buf, buf + sizeof(buf), bits, 16);
                digits.assign(buf, r.ptr);
                if (format.letter == 'X')
                    std::transform(digits.begin(), digits.end(), digits.begin(), ::toupper);
            }
            // An absent precision is -1 and never pads. The minus sign of 'D' is already written
            // and not counted, so -5 with "D3" gives "-005".
            if (static_cast<int>(digits.size()) < precision)
                out.append(static_cast<size_t>(precision) - digits.size(), '0');
            out += digits;
            return true;
        }
        case 'F':
        case 'N':
        case 'P': {
            if (precision < 0) precision = 2;
            // A percentage moves the point two places, so the value is rounded two decimals
            // further right before the scale is raised. 0.1234 with "P1" is rounded to 0.123 and
            // written as "12.3 %".
            int extra = upper == 'P' ? 2 : 0;
            if (floating) {
                n = FixedDigits(FloatingValue(v), precision + extra);
            } else {
                n = IntegerNumber(v);
                RoundHalfUp(n, n.scale + extra + precision);
            }
            // Zero must keep scale 0; with scale 2 AppendFixed would write "00" as its integer
            // part.
            if (!n.digits.empty()) n.scale += extra;
            if (n.negative) out += '-';
            AppendFixed(out, n, precision, upper != 'F', culture);
            if (upper == 'P') out += " %";
            return true;
        }
        case 'E': {
            if (precision < 0) precision = 6;
            if (floating) {
                n = SignificantDigits(FloatingValue(v), precision + 1, true);
            } else {
                n = IntegerNumber(v);
                RoundHalfUp(n, precision + 1);
            }
            if (n.negative) out += '-';
            AppendScientific(out, n, precision + 1, format.letter, culture);
            return true;
        }
        case 'G':
        case 'R': {
            char symbol = format.letter == 'g' || format.letter == 'r' ? 'e' : 'E';
            int maxDigits = 0;
            // Without a precision, or with 0, 'G' acts like 'R': a floating value gets its
            // shortest digits, and an integer is allowed as many digits as it has, so it never
            // turns scientific.
            if (upper == 'R' || precision <= 0) {
                if (floating) {
                    bool single = v.kind() == FormatArg::Kind::Float;
                    n = ShortestDigits(FloatingValue(v), single);
                    maxDigits = std::max(static_cast<int>(n.digits.size()), single ? 9 : 17);
                } else {
                    n = IntegerNumber(v);
                    maxDigits = std::max(n.scale, 1);
                }
            } else {
                // With "G3", 1234 is rounded to "123" with scale 4. As 4 exceeds 3 it is written
                // as "1.23E+03".
                maxDigits = precision;
                if (floating) {
                    n = SignificantDigits(FloatingValue(v), precision, true);
                } else {
                    n = IntegerNumber(v);
                    RoundHalfUp(n, precision);
                }
            }
            if (n.negative) out += '-';
            AppendGeneral(out, n, maxDigits, symbol, culture);
            return true;
        }
        default:
            return false;
    }
}

// ---------------------------------------------------------------------------------------------
// Custom patterns: '0' and '#' digit places, '.', ',' (grouping between digit places, division by
// 1000 right before the point), '%', '‰', "E0" / "E+0" exponents, quoted and '\' literals, and up to
// three ';' sections (positive; negative; zero).

constexpr std::string_view kPerMille = "\xE2\x80\xB0";

// Takes the byte at i, whatever it is, and the continuation bytes after it, so an escaped
// multi-byte character is skipped or copied whole. The caller has to make sure that i is inside
// the string.
size_t Utf8SequenceLength(std::string_view s, size_t i) {
    size_t j = i + 1;
    while (j < s.size() && (static_cast<unsigned char>(s[j]) & 0xC0) == 0x80) ++j;
    return j - i;
}

// Start of section index (0, 1, 2); 0 when that section is missing or empty.
size_t FindSection(std::string_view f, int index) {
    // A later section starts after at least one ';', so its start is never 0. That lets 0 stand
    // for "use the first section". Quoted and escaped semicolons do not separate sections.
    if (index == 0) return 0;
    for (size_t i = 0; i < f.size();) {
        char c = f[i++];
        if (c == '\'' || c == '"') {
            while (i < f.size() && f[i++] != c) {
            }
        } else if (c == '\\') {
            if (i < f.size()) i += Utf8SequenceLength(f, i);
        } else if (c == ';') {
            if (--index == 0) return (i < f.size() && f[i] != ';') ? i : 0;
        }
    }
    return 0;
}

// Works in two passes over one section: the first measures the pattern and rounds the number, the
// second writes. Both passes have to skip quotes, escapes and exponents in the same way, or the
// digit places counted would differ from those written.
void AppendCustom(std::string& out, Number n, std::string_view f, const NumberCulture& culture) {
    int section = n.digits.empty() ? 2 : n.negative ? 1 : 0;
    size_t start = FindSection(f, section);
    // A missing or empty section falls back to the first one. This index later decides about the
    // sign: a negative number gets an automatic '-' only in section 0, while a negative section of
    // its own has to write one itself.
    section = start == 0 ? 0 : section;

    int digitCount = 0, decimalPos = -1, firstZero = -1, lastZero = 0;
    bool scientific = false, grouped = false;
    for (;;) {
        digitCount = 0;
        decimalPos = -1;
        firstZero = -1;
        lastZero = 0;
        scientific = false;
        grouped = false;
        int thousandPos = -1, thousandCount = 0, scaleAdjust = 0;
        for (size_t i = start; i < f.size() && f[i] != ';';) {
            char c = f[i++];
            switch (c) {
                case '#':
                    ++digitCount;
                    break;
                case '0':
                    // Counts the places before the first '0', while lastZero counts those up to
                    // and including the last one. In "#00.0#" they are 1 and 4, with the point
                    // after 3 places.
                    if (firstZero < 0) firstZero = digitCount;
                    lastZero = ++digitCount;
                    break;
                case '.':
                    if (decimalPos < 0) decimalPos = digitCount;
                    break;
                case ',':
                    // A comma counts only after a digit place and before the point. Commas in a
                    // row at one position are counted together; a comma at a new position shows
                    // that the earlier one stood between digit places, so it meant grouping.
                    if (digitCount > 0 && decimalPos < 0) {
                        if (thousandPos >= 0) {
                            if (thousandPos == digitCount) {
                                ++thousandCount;
                                break;
                            }
                            grouped = true;
                        }
                        thousandPos = digitCount;
                        thousandCount = 1;
                    }
                    break;
                case '%':
                    scaleAdjust += 2;
                    break;
                case '\'':
                case '"':
                    while (i < f.size() && f[i++] != c) {
                    }
                    break;
                case '\\':
                    if (i < f.size()) i += Utf8SequenceLength(f, i);
                    break;
                case 'E':
                case 'e':
                    if ((i < f.size() && f[i] == '0') ||
                        (i + 1 < f.size() && (f[i] == '+' || f[i] == '-') && f[i + 1] == '0')) {
                        // Skips the zeros of the exponent so that they are not counted as digit
                        // places. The first increment passes the sign, or the first zero when
                        // there is no sign.
                        while (++i < f.size() && f[i] == '0') {
                        }
                        scientific = true;
                    }
                    break;
                default:
                    if (f.substr(i - 1, kPerMille.size()) == kPerMille) {
                        scaleAdjust += 3;
                        i += kPerMille.size() - 1;
                    }
                    break;
            }
        }
        if (decimalPos < 0) decimalPos = digitCount;
        if (thousandPos >= 0) {
            // Decided only now because the point's position has to be known. In "#,##0" the comma
            // is at 1 and the point at 4, so it groups. In "0,," both are at 1, so the value is
            // divided by a million and 1234567 prints as "1".
            if (thousandPos == decimalPos)
                scaleAdjust -= thousandCount * 3;
            else
                grouped = true;
        }
        if (!n.digits.empty()) {
            n.scale += scaleAdjust;
            // Keeps the integer digits plus as many decimals as the pattern has places. 1234.567
            // with "0.0" has scale 4, so five digits stay and give 1234.6. A scientific pattern
            // keeps one digit per place.
            RoundHalfUp(n, scientific ? digitCount : n.scale + digitCount - decimalPos);
            if (n.digits.empty()) {
                size_t zeroStart = FindSection(f, 2);
                // A number that rounds to zero moves to the zero section, and that pattern has to
                // be measured from scratch. The digits are empty by then, so the next round takes
                // the other branch and the loop ends.
                if (zeroStart != start) {
                    start = zeroStart;
                    section = zeroStart == 0 ? 0 : 2;
                    continue;
                }
            }
        } else {
            if (!n.floating) n.negative = false;
            n.scale = 0;
        }
        break;
    }

    // Digits owed to '0' places left of the point, and (as a negative count) right of it.
    const int mandatoryInt = (firstZero >= 0 && firstZero < decimalPos) ? decimalPos - firstZero : 0;
    // For "#00.0#" the values are 2 and -1: two integer places and one decimal must be written
    // even where the number has no digits for them.
    const int mandatoryFrac = lastZero > decimalPos ? decimalPos - lastZero : 0;
    // The place of the next digit: above zero it counts the integer digits left, this one
    // included, and from zero down it counts decimals. A positive adjust is the number of integer
    // digits beyond the places; a negative one is the number of places to pass before the first
    // digit.
    int position = scientific ? decimalPos : std::max(n.scale, decimalPos);
    int adjust = scientific ? 0 : n.scale - decimalPos;
    const size_t begin = out.size();
    size_t cur = 0;
    auto nextDigit = [&]() -> char { return cur < n.digits.size() ? n.digits[cur++] : '0'; };
    auto appendDigit = [&](char d) {
        out += d;
        // Uses position before the caller lowers it, so position - 1 digits are still to come
        // before the point. Decimals have positions of zero or less and are never grouped.
        if (grouped && position > 1 && (position - 1) % 3 == 0) out += culture.GroupSeparator();
    };

    // A scale of 0 is left to the end of the function, since a value such as -0.0 may write
    // nothing at all with "#", and a lone '-' would then remain.
    if (n.negative && section == 0 && n.scale != 0) out += '-';
    bool decimalWritten = false;
    for (size_t i = start; i < f.size() && f[i] != ';';) {
        char c = f[i++];
        if (adjust > 0 && (c == '#' || c == '0' || c == '.')) {
            // More integer digits than places: they all go before the first place.
            for (; adjust > 0; --adjust, --position) appendDigit(nextDigit());
        }
        switch (c) {
            case '#':
            case '0': {
                // The place lies left of the first digit. 5 with "000" starts with adjust -2,
                // writes two zeros and then the digit; with "##0" mandatoryInt is 1 and the first
                // two places stay empty. Zeros right after the point are always written, as their
                // position is not above zero.
                if (adjust < 0) {
                    ++adjust;
                    if (position <= mandatoryInt) appendDigit('0');
                } else if (cur < n.digits.size()) {
                    appendDigit(nextDigit());
                } else if (position > mandatoryFrac) {
                    // The digits have run out. Zeros are still needed for the rest of the integer
                    // part, as in 1200 stored as "12", and for decimals up to the last '0' of the
                    // pattern.
                    appendDigit('0');
                }
                --position;
                break;
            }
            case '.':
                if (position != 0 || decimalWritten) break;
                // The separator is written only if a decimal will follow, so 5 with "0.##" gives
                // "5" and not "5.".
                if (mandatoryFrac < 0 || (decimalPos < digitCount && cur < n.digits.size())) {
                    out += culture.DecimalSeparator();
                    decimalWritten = true;
                }
                break;
            case '%':
                out += '%';
                break;
            case ',':
                break;
            case '\'':
            case '"':
                while (i < f.size() && f[i] != c) out += f[i++];
                if (i < f.size()) ++i;
                break;
            case '\\':
                if (i < f.size()) {
                    size_t len = Utf8SequenceLength(f, i);
                    out.append(f.substr(i, len));
                    i += len;
                }
                break;
            case 'E':
            case 'e': {
                bool plus = false;
                bool isExponent = false;
                if (scientific) {
                    if (i < f.size() && f[i] == '0') {
                        isExponent = true;
                    } else if (i + 1 < f.size() && (f[i] == '+' || f[i] == '-') && f[i + 1] == '0') {
                        isExponent = true;
                        plus = f[i] == '+';
                        ++i;
                    }
                }
                if (isExponent) {
                    int zeros = 0;
                    while (i < f.size() && f[i] == '0') {
                        ++zeros;
                        ++i;
                    }
                    // The exponent makes up for the integer places used: 1234 with "0.00E+00" has
                    // scale 4 and one integer place, which gives "1.23E+03". Zero gets exponent 0.
                    AppendExponent(out, n.digits.empty() ? 0 : n.scale - decimalPos, c, std::min(zeros, 10),
                                   plus);
                    // Only the first exponent is filled in. Later ones are copied as text,
                    // together with their zeros, because the first pass did not count those as
                    // digit places.
                    scientific = false;
                } else {
                    out += c;
                    if (i < f.size() && (f[i] == '+' || f[i] == '-')) out += f[i++];
                    while (i < f.size() && f[i] == '0') out += f[i++];
                }
                break;
            }
            default:
                if (f.substr(i - 1, kPerMille.size()) == kPerMille) {
                    out.append(kPerMille);
                    i += kPerMille.size() - 1;
                } else {
                    out += c;
                }
                break;
        }
    }
    // Covers magnitudes from 0.1 up to but not including 1, and negative zero. The sign is
    // inserted where this number began, since out may already hold earlier text.
    if (n.negative && section == 0 && n.scale == 0 && out.size() > begin) out.insert(begin, 1, '-');
}

// ---------------------------------------------------------------------------------------------

bool AppendValue(std::string& out, const FormatArg& v, std::string_view pattern,
                 const NumberCulture& culture) {
    switch (v.kind()) {
        case FormatArg::Kind::Text:
        case FormatArg::Kind::Char:
            out += v.AsText();
            return true;
        case FormatArg::Kind::Bool:
            out += v.AsBool() ? "True" : "False";
            return true;
        default:
            break;
    }
    if (IsFloating(v)) {
        double x = FloatingValue(v);
        // NaN and the infinities have no digits, so they are written here, before the pattern is
        // looked at. Even an invalid pattern is not reported for them.
        if (std::isnan(x)) {
            out += "NaN";
            return true;
        }
        if (std::isinf(x)) {
            out += x < 0 ? "-Infinity" : "Infinity";
            return true;
        }
    }
    NumberFormat parsed;
    if (!ParseNumberFormat(pattern, parsed)) return false;
    if (parsed.letter != 0) return AppendStandard(out, v, parsed, culture);
    Number n;
    if (IsFloating(v)) {
        // Custom patterns start from 15 digits for a double and 7 for a float, which hides binary
        // noise: 0.1 + 0.2 enters as 0.3 and not as 0.30000000000000004.
        n = SignificantDigits(FloatingValue(v), v.kind() == FormatArg::Kind::Float ? 7 : 15, false);
    } else {
        n = IntegerNumber(v);
    }
    AppendCustom(out, std::move(n), pattern, culture);
    return true;
}

// Gives the raw format string back as the result, so a broken label shows its own text,
// placeholders included, and anything formatted so far is discarded.
std::string Fail(std::string_view fmt, std::string_view reason) {
    LogOnce(reason, fmt);
    return std::string(fmt);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// ---------------------------------------------------------------------------------------------
// UTF-8 decoding with one U+FFFD per maximal invalid subsequence.

// Returns false when something was replaced.
template <class Emit>
bool DecodeUtf8(std::string_view s, Emit&& emit) {
    // Kept apart from the emitted values, because a correctly encoded U+FFFD in the input is valid
    // text and must not count as a replacement.
    bool valid = true;
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            emit(static_cast<char32_t>(b));
            ++i;
            continue;
        }
        int length = 0;
        // The limits apply to the second byte only. The raised lower limits for 0xE0 and 0xF0
        // reject encodings that are longer than the code point needs.
        unsigned char low = 0x80, high = 0xBF;
        char32_t cp = 0;
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
            cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            cp = b & 0x0F;
            if (b == 0xE0) low = 0xA0;
            if (b == 0xED) high = 0x9F;  // no surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            cp = b & 0x07;
            if (b == 0xF0) low = 0x90;
            if (b == 0xF4) high = 0x8F;  // nothing above U+10FFFF
        } else {
            emit(char32_t{0xFFFD});
            valid = false;
            ++i;
            continue;
        }
        size_t j = i + 1;
        bool ok = true;
        for (int k = 1; k < length; ++k, ++j) {
            if (j >= n) {
                ok = false;
                break;
            }
            auto c = static_cast<unsigned char>(s[j]);
            unsigned char lo = k == 1 ? low : 0x80, hi = k == 1 ? high : 0xBF;
            if (c < lo || c > hi) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (c & 0x3F);
        }
        emit(ok ? cp : char32_t{0xFFFD});
        valid = valid && ok;
        // The byte that broke the sequence is not consumed and is looked at again as a possible
        // start. E2 82 41 therefore gives one U+FFFD followed by 'A'.
        i = j;
    }
    return valid;
}

// Does no checking: the caller has to pass a code point up to U+10FFFF that is not a surrogate.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// ---------------------------------------------------------------------------------------------
// Parsing

bool IsWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsWhite(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsWhite(s.back())) s.remove_suffix(1);
    return s;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

template <class T>
std::optional<T> ParseInteger(std::string_view text) {
    std::string_view s = Trim(text);
    bool plus = !s.empty() && s[0] == '+';
    if (plus) s.remove_prefix(1);
    // std::from_chars takes no plus sign, so it was stripped above, and after it a minus is
    // refused so that "+-5" does not parse.
    if (s.empty() || !(IsDigit(s[0]) || (!plus && s[0] == '-' && s.size() > 1 && IsDigit(s[1]))))
        return std::nullopt;
    T value{};
    auto r = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole trimmed text has to be used up, so "12px" gives no value, and neither does a
    // number outside the range of T.
    if (r.ec != std::errc{} || r.ptr != s.data() + s.size()) return std::nullopt;
    return value;
}

// Whether a decimal text that the reader found out of range is too large (else too small).
bool TooLarge(std::string_view s) {
    // "5" gives 1 and "0.05" gives -1. With the written exponent added, the sum is positive for
    // values of 1 and above: "1e400" gives 401, "1e-400" gives -399.
    int magnitude = 0;  // decimal exponent of the leading digit, plus one
    size_t i = 0;
    bool seenDigit = false;
    for (; i < s.size() && IsDigit(s[i]); ++i) {
        if (s[i] != '0' || seenDigit) {
            seenDigit = true;
            ++magnitude;
        }
    }
    if (i < s.size() && s[i] == '.') {
        for (++i; i < s.size() && IsDigit(s[i]); ++i) {
            if (seenDigit) continue;
            if (s[i] == '0')
                --magnitude;
            else
                seenDigit = true;
        }
    }
    int64_t exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool negative = i < s.size() && s[i] == '-';
        if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
        for (; i < s.size() && IsDigit(s[i]); ++i)
            exponent = std::min<int64_t>(exponent * 10 + (s[i] - '0'), 1 << 30);
        if (negative) exponent = -exponent;
    }
    return magnitude + exponent > 0;
}

template <class T>
std::optional<T> ParseReal(std::string_view text) {
    std::string_view s = Trim(text);
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return std::nullopt;
    T value{};
    if (EqualsIgnoreCase(s, "Infinity")) {
        value = std::numeric_limits<T>::infinity();
    } else if (EqualsIgnoreCase(s, "NaN")) {
        return std::numeric_limits<T>::quiet_NaN();
    } else {
        // The sign is already removed, so a second one is refused here. This check also keeps out
        // the "inf" and "nan" spellings that std::from_chars would accept on its own.
        if (!IsDigit(s[0]) && s[0] != '.') return std::nullopt;
        auto r = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
        // Checked before the range error, which is possible because std::from_chars moves ptr past
        // the number even when it is out of range. Trailing text is thus refused for huge numbers
        // too.
        if (r.ptr != s.data() + s.size()) return std::nullopt;
        if (r.ec == std::errc::result_out_of_range) {
            value = TooLarge(s) ? std::numeric_limits<T>::infinity() : T{0};
        } else if (r.ec != std::errc{}) {
            return std::nullopt;
        }
    }
    // Applied after the special cases, so "-Infinity" works and a negative number too small for T
    // becomes -0.0.
    return negative ? -value : value;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

NumberCulture::NumberCulture(std::string_view decimalSeparator, std::string_view groupSeparator) {
    CopySeparator(decimalSeparator, decimal_, decimalLength_);
    CopySeparator(groupSeparator, group_, groupLength_);
}

void SetCurrentCulture(const NumberCulture& culture) {
    std::lock_guard lock(g_cultureMutex);
    g_culture = culture;
}

NumberCulture CurrentCulture() {
    std::lock_guard lock(g_cultureMutex);
    return g_culture;
}

std::string Format(std::string_view fmt, std::initializer_list<FormatArg> args) {
    return FormatArgs(fmt, std::span<const FormatArg>(args.begin(), args.size()));
}

std::string FormatArgs(std::string_view fmt, std::span<const FormatArg> args) {
    constexpr size_t kLimit = 1000000;  // largest index and width accepted
    // One copy is taken for the whole call, so a culture change on another thread cannot mix
    // separators within one string.
    const NumberCulture culture = CurrentCulture();
    std::string out;
    out.reserve(fmt.size() + 16);
    std::string item;
    const size_t n = fmt.size();
    size_t i = 0;
    while (i < n) {
        char c = fmt[i];
        if (c == '}') {
            if (i + 1 < n && fmt[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            return Fail(fmt, "unmatched '}'");
        }
        if (c != '{') {
            size_t next = std::min(fmt.find_first_of("{}", i), n);
            // Copies plain text up to the next brace in one step. With no brace left, min turns
            // npos into the end of the string.
            out.append(fmt.substr(i, next - i));
            i = next;
            continue;
        }
        if (i + 1 < n && fmt[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        ++i;
        if (i >= n || !IsDigit(fmt[i])) return Fail(fmt, "missing argument index");
        size_t index = 0;
        for (; i < n && IsDigit(fmt[i]); ++i) {
            index = index * 10 + static_cast<size_t>(fmt[i] - '0');
            // Tested after every digit, so index cannot overflow however many digits follow; the
            // width below is handled the same way.
            if (index >= kLimit) return Fail(fmt, "argument index too large");
        }
        while (i < n && fmt[i] == ' ') ++i;
        size_t width = 0;
        bool leftAlign = false;
        if (i < n && fmt[i] == ',') {
            ++i;
            while (i < n && fmt[i] == ' ') ++i;
            if (i < n && fmt[i] == '-') {
                leftAlign = true;
                ++i;
            }
            if (i >= n || !IsDigit(fmt[i])) return Fail(fmt, "missing alignment width");
            for (; i < n && IsDigit(fmt[i]); ++i) {
                width = width * 10 + static_cast<size_t>(fmt[i] - '0');
                if (width >= kLimit) return Fail(fmt, "alignment too large");
            }
            while (i < n && fmt[i] == ' ') ++i;
        }
        std::string_view pattern;
        if (i < n && fmt[i] == ':') {
            // The pattern runs up to the next brace, so it cannot contain one, not even in quotes.
            // The increment skips the ':' first.
            size_t end = fmt.find_first_of("{}", ++i);
            if (end == std::string_view::npos || fmt[end] == '{') return Fail(fmt, "unclosed '{'");
            pattern = fmt.substr(i, end - i);
            i = end;
        }
        if (i >= n || fmt[i] != '}') return Fail(fmt, "unclosed '{'");
        ++i;
        if (index >= args.size()) return Fail(fmt, "argument index out of range");
        item.clear();
        if (!AppendValue(item, args[index], pattern, culture)) return Fail(fmt, "invalid number format");
        // Width is measured in UTF-16 units, not bytes: "é" counts as one and a character above
        // U+FFFF as two. "{0,5:F1}" with 2.25 writes "2.3" after two spaces. Longer text is never
        // cut.
        size_t length = width > 0 ? Utf16Length(item) : 0;
        if (!leftAlign && length < width) out.append(width - length, ' ');
        out += item;
        if (leftAlign && length < width) out.append(width - length, ' ');
    }
    return out;
}

std::string FormatNumber(const FormatArg& value, std::string_view pattern) {
    return FormatNumber(value, pattern, CurrentCulture());
}

std::string FormatNumber(const FormatArg& value, std::string_view pattern, const NumberCulture& culture) {
    std::string out;
    if (AppendValue(out, value, pattern, culture)) return out;
    LogOnce("invalid number format", pattern);
    out.clear();
    // An invalid pattern falls back to the empty one, the general format, so the value is still
    // shown. FormatArgs, in contrast, gives up the whole string for a bad item.
    AppendValue(out, value, {}, culture);
    return out;
}

std::optional<int64_t> ParseInt64(std::string_view text) {
    return ParseInteger<int64_t>(text);
}
std::optional<int32_t> ParseInt32(std::string_view text) {
    return ParseInteger<int32_t>(text);
}
std::optional<double> ParseDouble(std::string_view text) {
    return ParseReal<double>(text);
}
std::optional<float> ParseFloat(std::string_view text) {
    return ParseReal<float>(text);
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    // Enough in every case: a sequence of up to three bytes gives one unit, one of four bytes
    // gives two, and a replacement takes at least one byte.
    out.reserve(utf8.size());
    DecodeUtf8(utf8, [&](char32_t cp) {
        if (cp < 0x10000) {
            out += static_cast<char16_t>(cp);
        } else {
            // Splits the remaining 20 bits into a surrogate pair: U+1F600 becomes 0xF600, and then
            // D83D and DE00.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        }
    });
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        char32_t u = utf16[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            u = 0x10000 + ((u - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            // Steps over the low surrogate already used. A surrogate without its partner takes the
            // branch below and becomes U+FFFD, which keeps the output valid UTF-8.
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            u = 0xFFFD;
        }
        AppendUtf8(out, u);
    }
    return out;
}

size_t Utf16Length(std::string_view utf8) {
    size_t length = 0;
    // Counts replacements as well, so the result equals the size of what Utf8ToUtf16 returns for
    // the same bytes.
    DecodeUtf8(utf8, [&](char32_t cp) { length += cp < 0x10000 ? 1 : 2; });
    return length;
}

bool IsValidUtf8(std::string_view text) {
    // The decoder reports replacements through its return value, so the code points are thrown
    // away. Empty text is valid.
    return DecodeUtf8(text, [](char32_t) {});
}

}  // namespace engine

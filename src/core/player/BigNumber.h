#pragma once
// BigNumber: an immutable integer of unlimited size (arithmetic, comparisons, bit operations,
// powers, radix text) used for the game's number constants, plus the one display rule for large
// amounts (ToExpAlphabet / DisplayNumber) and the decimal-separator check behind it.
//
// Values are two's complement in 32-bit words, least significant first, always in the shortest
// form. Every operation returns a new value; copies are cheap enough for start-up use and share
// nothing. Refused arguments are raised as the exceptions below; the display functions never
// throw. Main thread only: the separator and constant set-up is unsynchronised static state.
#include <compare>
#include <concepts>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// An argument a BigNumber operation refuses ("radix", "power", "offset", "length", "n").
class BigNumberArgumentError : public std::out_of_range {
  public:
    BigNumberArgumentError(std::string paramName, const std::string& message);
    const std::string& ParamName() const { return paramName_; }

  private:
    std::string paramName_;
};

// Divide or Modulus by zero.
class BigNumberDivideByZero : public std::domain_error {
  public:
    BigNumberDivideByZero() : std::domain_error("Attempted to divide by zero.") {}
};

// Parse of a text whose integer part or exponent is not a number.
class BigNumberFormatError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

class BigNumber {
  public:
    BigNumber() : words_{0} {}
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, char8_t> &&
             !std::same_as<T, char16_t> && !std::same_as<T, char32_t> && !std::same_as<T, wchar_t>)
        BigNumber(T value) {  // NOLINT(google-explicit-constructor): 5 reads as a BigNumber
        if constexpr (std::is_signed_v<T>) {
            FromInt64(static_cast<int64_t>(value));
        } else {
            FromUInt64(static_cast<uint64_t>(value));
        }
    }
    // The same as Parse(digits).
    explicit BigNumber(std::string_view digits);
    // Bytes read as a big-endian unsigned integer; never negative. Refuses a negative offset or
    // count, or one above the array's length ("offset"), and offset + count above it ("length").
    explicit BigNumber(std::span<const uint8_t> bytes);
    BigNumber(std::span<const uint8_t> bytes, int count);
    BigNumber(std::span<const uint8_t> bytes, int offset, int count);

    // --- Arithmetic ---
    static BigNumber Add(const BigNumber& a, const BigNumber& b);
    static BigNumber Subtract(const BigNumber& a, const BigNumber& b);
    static BigNumber Multiply(const BigNumber& a, const BigNumber& b);
    // |a| / |b| truncated, negated when exactly one is negative. Throws BigNumberDivideByZero.
    static BigNumber Divide(const BigNumber& a, const BigNumber& b);
    // a - Divide(a, b) * b: the remainder takes the sign of a. Throws BigNumberDivideByZero.
    static BigNumber Modulus(const BigNumber& a, const BigNumber& b);
    static BigNumber Negate(const BigNumber& a);
    static BigNumber Abs(const BigNumber& a);
    // Square-and-multiply; anything to the power 0 is 1. A negative exponent throws
    // BigNumberArgumentError("power", "Currently negative exponents are not supported").
    static BigNumber Power(const BigNumber& base, const BigNumber& exponent);

    // --- Bits, on the infinite two's complement form ---
    static BigNumber And(const BigNumber& a, const BigNumber& b);
    static BigNumber Or(const BigNumber& a, const BigNumber& b);
    static BigNumber Xor(const BigNumber& a, const BigNumber& b);
    static BigNumber Not(const BigNumber& a);  // -a - 1
    // a * 2^n; a negative n shifts right.
    static BigNumber ShiftLeft(const BigNumber& a, int n);
    // Right by n bits filling with the sign (rounds toward minus infinity); a negative n shifts left.
    static BigNumber ShiftRight(const BigNumber& a, int n);

    // --- Order ---
    static bool Less(const BigNumber& a, const BigNumber& b) { return Compare(a, b) < 0; }
    static bool Greater(const BigNumber& a, const BigNumber& b) { return Compare(a, b) > 0; }
    static bool Equal(const BigNumber& a, const BigNumber& b) { return Compare(a, b) == 0; }
    static bool NotEqual(const BigNumber& a, const BigNumber& b) { return Compare(a, b) != 0; }
    static int Compare(const BigNumber& a, const BigNumber& b);  // -1, 0 or 1

    bool IsNegative() const { return (words_.back() & 0x80000000u) != 0; }
    bool IsZero() const { return words_.size() == 1 && words_[0] == 0; }

    // --- Text ---
    std::string ToString() const { return ToString(10); }
    // Digits of "0123456789abcdefghijklmnopqrstuvwxyz", most significant first. Only radix 10
    // writes a "-" for a negative value; other radices write the magnitude. A radix outside 2..36
    // throws BigNumberArgumentError("radix", ...).
    std::string ToString(int radix) const;

    // --- Number set-up and display (static) ---

    // The separator check and the power-of-ten constants; does nothing once it has run. The
    // separator follows the current culture (engine::CurrentCulture) at the time of the call.
    static void Initialize();
    // 0 before Initialize, 1 for a decimal point, 2 for a decimal comma.
    static int GetSeparatorMode();
    static const std::string& GetDecimalSeparator();

    // Decimal text, also "m.mmE+e" with a mantissa of at most 64 bits. On a comma device a "."
    // reads as ",". Only the first 11 digits of a long plain number are read; the rest count as
    // zeros. A text with a decimal separator and no exponent is read as a real and rounded half up
    // (an unreadable real gives 0). Throws BigNumberFormatError for a malformed integer part, a
    // malformed or negative exponent.
    static BigNumber Parse(std::string_view text);
    // 10^n; a negative n throws BigNumberArgumentError("n", ...).
    static BigNumber PowerOfTen(int n);

    // The display rule for an amount: below 1,000,000 its whole part (grouped with the current
    // culture's separator when `grouped`), above that DisplayNumber(value, true, scientific).
    // GameDefine::Define passes scientific = enableExponential > 0.
    static std::string ToExpAlphabet(double value, bool grouped, bool scientific);
    // Scientific: three significant digits with a two-digit exponent and no "+" ("1.23E06").
    // Otherwise a mantissa with two cut decimals and a unit suffix ("12.34B", "1.00aa"). Not a
    // number gives "???", infinity "***".
    static std::string DisplayNumber(double value, bool withFraction, bool scientific);

    // Forgets the separator check and the built constants, so a test can run Initialize under
    // another culture. Not for game code.
    static void ResetForTests();

    friend BigNumber operator+(const BigNumber& a, const BigNumber& b) { return Add(a, b); }
    friend BigNumber operator-(const BigNumber& a, const BigNumber& b) { return Subtract(a, b); }
    friend BigNumber operator*(const BigNumber& a, const BigNumber& b) { return Multiply(a, b); }
    friend BigNumber operator/(const BigNumber& a, const BigNumber& b) { return Divide(a, b); }
    friend BigNumber operator%(const BigNumber& a, const BigNumber& b) { return Modulus(a, b); }
    friend BigNumber operator-(const BigNumber& a) { return Negate(a); }
    friend bool operator==(const BigNumber& a, const BigNumber& b) { return Compare(a, b) == 0; }
    friend std::strong_ordering operator<=>(const BigNumber& a, const BigNumber& b) {
        return Compare(a, b) <=> 0;
    }

  private:
    using Words = std::vector<uint32_t>;
    explicit BigNumber(Words words);
    void FromInt64(int64_t value);
    void FromUInt64(uint64_t value);
    void FromBytes(std::span<const uint8_t> bytes, int offset, int count);

    // Two's complement, least significant first, never empty, shortest form.
    Words words_;
};

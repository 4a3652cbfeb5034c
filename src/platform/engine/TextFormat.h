#pragma once
// Composite text formatting with the game's format strings ("{0}", "{0:00}", "{1:F1}", "N0", "#,##0",
// "G3", "0.##", "{0,5}", "{{" / "}}"), number text under a current culture, invariant number parsing
// and UTF-8 / UTF-16 conversion.
//
// Rounding rule: a number is rounded by its exact binary value, and an exact half rounds away from
// zero ("F0" of 12.5 gives "13", "F1" of 2.25 gives "2.3", "F0" of -2.5 gives "-3"). A double such as
// 2.675 lies below the half (2.67499999999999982236431605997495353221893310546875), so "F2" gives
// "2.67". Custom patterns ("0.##", "#,##0", "00") first take 15 significant digits of a double
// (7 of a float) and then round those half away from zero, so "0.00" of 2.675 gives "2.68".
// Default text is the shortest text that reads back to the same value: 0.1f gives "0.1", 1e17
// gives "1E+17". A negative value that rounds to zero keeps its sign ("F1" of -0.04 is "-0.0").
// Standard formats: D, X, F, N, P, E, G, R (either case). "C" (currency) is refused as invalid.
//
// Errors never throw: a malformed format string or an argument index out of range gives the
// format string itself, logged once per distinct string.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

// The separators number text uses; a plain value, so a copy stays valid whatever changes later.
// Signs, "%", "NaN" and "Infinity" are invariant. A separator longer than 7 bytes is cut.
class NumberCulture {
  public:
    NumberCulture() = default;  // the invariant culture: "." and ","
    NumberCulture(std::string_view decimalSeparator, std::string_view groupSeparator);

    std::string_view DecimalSeparator() const { return {decimal_, decimalLength_}; }
    std::string_view GroupSeparator() const { return {group_, groupLength_}; }
    static NumberCulture Invariant() { return {}; }

  private:
    char decimal_[8] = {'.'};
    char group_[8] = {','};
    uint8_t decimalLength_ = 1;
    uint8_t groupLength_ = 1;
};

// The culture Format and FormatNumber read. Safe to call from any thread.
void SetCurrentCulture(const NumberCulture& culture);
NumberCulture CurrentCulture();

// One argument of a format call. Text arguments are views: they must outlive the call only.
class FormatArg {
  public:
    enum class Kind { Int, UInt, Double, Float, Text, Char, Bool };

    template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>) FormatArg(T v)
        : bytes_(sizeof(T)) {  // NOLINT(google-explicit-constructor)
        if constexpr (std::is_signed_v<T>) {
            kind_ = Kind::Int;
            i_ = static_cast<int64_t>(v);
        } else {
            kind_ = Kind::UInt;
            u_ = static_cast<uint64_t>(v);
        }
    }
    template <class T>
    requires std::is_same_v<T, bool> FormatArg(T v)
        : kind_(Kind::Bool), b_(v) {}                                   // NOLINT(google-explicit-constructor)
    FormatArg(char c) : kind_(Kind::Char), c_(c) {}                     // NOLINT(google-explicit-constructor)
    FormatArg(double v) : kind_(Kind::Double), d_(v) {}                 // NOLINT(google-explicit-constructor)
    FormatArg(float v) : kind_(Kind::Float), f_(v) {}                   // NOLINT(google-explicit-constructor)
    FormatArg(const char* s) : kind_(Kind::Text), text_(s ? s : "") {}  // NOLINT(google-explicit-constructor)
    FormatArg(std::string_view s) : kind_(Kind::Text), text_(s) {}      // NOLINT(google-explicit-constructor)
    FormatArg(const std::string& s) : kind_(Kind::Text), text_(s) {}    // NOLINT(google-explicit-constructor)

    Kind kind() const { return kind_; }
    int64_t AsInt() const { return i_; }
    uint64_t AsUInt() const { return u_; }
    double AsDouble() const { return d_; }
    float AsFloat() const { return f_; }
    bool AsBool() const { return b_; }
    // Text and Char arguments.
    std::string_view AsText() const { return kind_ == Kind::Char ? std::string_view(&c_, 1) : text_; }
    // Size of the integer type passed, so "X" of a negative int gives 8 digits and of an int64 16.
    int IntegerBytes() const { return bytes_; }

  private:
    Kind kind_ = Kind::Int;
    union {
        int64_t i_ = 0;
        uint64_t u_;
        double d_;
        float f_;
        bool b_;
    };
    std::string_view text_;
    char c_ = 0;
    uint8_t bytes_ = 8;
};

// Composite formatting: "{index[,width][:format]}" items, "{{" and "}}" for braces. A negative width
// pads on the right; widths count UTF-16 units. Text and bool arguments ignore the format.
std::string Format(std::string_view fmt, std::initializer_list<FormatArg> args);
std::string FormatArgs(std::string_view fmt, std::span<const FormatArg> args);
template <class... A>
std::string Format(std::string_view fmt, const A&... args) {
    const FormatArg list[] = {FormatArg(args)..., FormatArg(0)};
    return FormatArgs(fmt, std::span<const FormatArg>(list, sizeof...(A)));
}

// The text of one value in a number format ("N0", "F1", "D2", "X2", "G3", "E2", "R", "#,##0", "0.##",
// "" for the default text). An invalid format gives the default text and logs once.
std::string FormatNumber(const FormatArg& value, std::string_view format);
std::string FormatNumber(const FormatArg& value, std::string_view format, const NumberCulture& culture);

// Invariant-culture parsing: leading and trailing white space, an optional leading "+" or "-".
// Integers: digits only, out of range fails. Reals: digits with one optional ".", an optional
// exponent, or "Infinity" / "NaN" in any case; no group separators ("1,5" fails); too large gives
// infinity and too small zero.
std::optional<int64_t> ParseInt64(std::string_view text);
std::optional<int32_t> ParseInt32(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);

// UTF-8 <-> UTF-16. Invalid input (bad UTF-8 sequences, lone surrogates) becomes U+FFFD, one per
// maximal invalid subsequence.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);
// The length of a UTF-8 text in UTF-16 units, the unit the game measures text lengths in.
size_t Utf16Length(std::string_view utf8);
bool IsValidUtf8(std::string_view text);

}  // namespace engine

/*
 * Implements the counter arrays with bounds-checked slots, optional upper caps and JSON text for
 * saving. Writes to the capped arrays, including loads, go through SetAt, so the cap rule sits in
 * one place per array. Loading parses the whole text into a temporary list before it touches a
 * slot, and numbers outside the slot type are held at its limits. A wrong index reads as 0 and a
 * write to it is ignored.
 */
#include "core/player/ProtectedValues.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/engine/Log.h"

namespace {

// Reads a flat JSON list of numbers and nulls into `out`, refusing anything else (objects, texts,
// nested lists) as soon as it appears. A SAX reader keeps a hostile save text from building a deep
// document just to be thrown away.
template <class T>
class FlatListReader final : public nlohmann::json_sax<nlohmann::json> {
  public:
    explicit FlatListReader(std::vector<T>& out) : out_(out) {}

    // A null fills its position with 0 so later slots do not shift: [3,null,7] loads as 3, 0, 7.
    bool null() override { return Push(T{0}); }
    // Returning false from a handler ends the parse, and the whole text then counts as refused.
    bool boolean(bool) override { return false; }
    bool number_integer(number_integer_t v) override { return Push(Saturate(v)); }
    // The parser reports integers without a minus sign here and negative ones through
    // number_integer. For 32-bit slots 3000000000 becomes 2147483647.
    bool number_unsigned(number_unsigned_t v) override {
        constexpr auto top = static_cast<uint64_t>(std::numeric_limits<T>::max());
        return Push(v > top ? std::numeric_limits<T>::max() : static_cast<T>(v));
    }
    bool number_float(number_float_t v, const string_t&) override {
        // Toward zero, held at the ends of T's range.
        const double t = std::trunc(v);
        if (t <= static_cast<double>(std::numeric_limits<T>::min()))
            return Push(std::numeric_limits<T>::min());
        // The test needs >=, because the 64-bit maximum rounds up to 2^63 as a double, and casting
        // that value back would be undefined.
        if (t >= static_cast<double>(std::numeric_limits<T>::max()))
            return Push(std::numeric_limits<T>::max());
        return Push(static_cast<T>(t));
    }
    bool string(string_t&) override { return false; }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return false; }
    bool key(string_t&) override { return false; }
    bool end_object() override { return false; }
    // The first list sets the flag and goes on; a second opening bracket finds it set and returns
    // false, which refuses nested lists.
    bool start_array(std::size_t) override { return !std::exchange(inList_, true); }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

  private:
    static T Saturate(int64_t v) {
        if (v < static_cast<int64_t>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
        if (v > static_cast<int64_t>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
        return static_cast<T>(v);
    }
    bool Push(T v) {
        if (!inList_) return false;  // a bare number is not a list
        out_.push_back(v);
        return true;
    }

    std::vector<T>& out_;
    bool inList_ = false;
};

// On failure `out` may hold the values read before the bad one, so use it only after a true
// result.
template <class T>
bool ReadFlatList(std::string_view text, std::vector<T>& out) {
    FlatListReader<T> reader(out);
    bool ok = false;
    try {
        ok = nlohmann::json::sax_parse(text, &reader);
    } catch (const nlohmann::json::exception&) {
        ok = false;
    }
    return ok;
}

// Shared body of the two arrays' JSON load; `setAt` applies the cap.
template <class T, class Array>
bool LoadList(Array& array, std::optional<std::string_view> text, const char* typeName) {
    // Text shorter than "[]" can't be a list. It counts as nothing saved, which zeroes the slots
    // and is a success, not an error.
    if (!text || text->size() < 2) {
        array.Clear();
        return true;
    }
    // Parsing aside first is what keeps the slots unchanged when the text turns out to be bad
    // halfway.
    std::vector<T> values;
    if (!ReadFlatList(*text, values)) {
        engine::LogWarning("{}: stored text of {} characters is not a JSON list of numbers; slots kept",
                           typeName, text->size());
        return false;
    }
    // Extra values are dropped, and a shorter list leaves the remaining slots as they were: 3
    // values into 20 slots change slots 0 to 2.
    for (size_t i = 0; i < values.size() && i < static_cast<size_t>(array.Length()); ++i) {
        array.SetAt(static_cast<int>(i), values[i]);
    }
    return true;
}

template <class T>
std::string ListText(const std::vector<T>& slots) {
    // An array without slots gives "[]", which loads back as a valid empty list.
    return fmt::format("[{}]", fmt::join(slots, ","));
}

}  // namespace

std::string ProtectedInt::ToString() const {
    return fmt::format("{}", value_);
}

std::string ProtectedLong::ToString() const {
    return fmt::format("{}", value_);
}

// --- ProtectedIntArray ---

ProtectedIntArray::ProtectedIntArray(int length) : slots_(length > 0 ? static_cast<size_t>(length) : 0, 0) {}

// A result of 0 can mean an empty slot or a wrong index; callers can't tell them apart.
int32_t ProtectedIntArray::GetAt(int index) const {
    if (index < 0 || index >= Length()) return 0;
    return slots_[static_cast<size_t>(index)];
}

void ProtectedIntArray::SetAt(int index, int32_t value) {
    if (index < 0 || index >= Length()) return;
    const int32_t cap = cap_.GetValue();
    // A cap of 0 or less means no cap, and there is no lower limit: with a cap of 100, 150 is
    // stored as 100 and -5 as -5.
    slots_[static_cast<size_t>(index)] = (cap > 0 && value > cap) ? cap : value;
}

int32_t ProtectedIntArray::AddAt(int index, int32_t amount) {
    // Unsigned sum: the wrap is wanted, and signed overflow would be undefined.
    const auto sum = static_cast<uint32_t>(GetAt(index)) + static_cast<uint32_t>(amount);
    SetAt(index, static_cast<int32_t>(sum));
    // Read back so that the caller gets the stored value after the cap; for a wrong index that is
    // 0.
    return GetAt(index);
}

void ProtectedIntArray::SetAll(std::span<const int32_t> values) {
    // Stops at the shorter of the two, so surplus values are ignored and uncovered slots keep
    // theirs.
    for (size_t i = 0; i < values.size() && i < slots_.size(); ++i) SetAt(static_cast<int>(i), values[i]);
}

void ProtectedIntArray::Initialize(int32_t value) {
    for (int i = 0; i < Length(); ++i) SetAt(i, value);
}

void ProtectedIntArray::Clear() {
    for (int i = 0; i < Length(); ++i) SetAt(i, 0);
}

std::string ProtectedIntArray::ToJson() const {
    return ListText(slots_);
}

bool ProtectedIntArray::FromJson(std::optional<std::string_view> text) {
    return LoadList<int32_t>(*this, text, "ProtectedIntArray");
}

// --- LongCounterArray ---

LongCounterArray::LongCounterArray(int length) : slots_(length > 0 ? static_cast<size_t>(length) : 0, 0) {}

int64_t LongCounterArray::GetValue(int index) const {
    if (index < 0 || index >= Length()) return 0;
    return slots_[static_cast<size_t>(index)];
}

void LongCounterArray::SetValue(int index, int64_t value) {
    if (index < 0 || index >= Length()) return;
    // This array has no cap, so the value is stored as given.
    slots_[static_cast<size_t>(index)] = value;
}

// --- ProtectedLongArray ---

ProtectedLongArray::ProtectedLongArray(int length)
    : slots_(length > 0 ? static_cast<size_t>(length) : 0, 0) {}

int64_t ProtectedLongArray::GetAt(int index) const {
    if (index < 0 || index >= Length()) return 0;
    return slots_[static_cast<size_t>(index)];
}

void ProtectedLongArray::SetAt(int index, int64_t value) {
    if (index < 0 || index >= Length()) return;
    const int64_t cap = cap_.GetValue();
    // Same cap rule as in the 32-bit array: active above 0, upper end only.
    slots_[static_cast<size_t>(index)] = (cap > 0 && value > cap) ? cap : value;
}

void ProtectedLongArray::AddAt(int index, int64_t amount) {
    // Added unsigned so that an overflow wraps instead of being undefined; SetAt then applies the
    // cap to the wrapped sum.
    const auto sum = static_cast<uint64_t>(GetAt(index)) + static_cast<uint64_t>(amount);
    SetAt(index, static_cast<int64_t>(sum));
}

void ProtectedLongArray::Clear() {
    for (int i = 0; i < Length(); ++i) SetAt(i, 0);
}

std::string ProtectedLongArray::ToJson() const {
    return ListText(slots_);
}

bool ProtectedLongArray::LoadFromJson(std::optional<std::string_view> text) {
    // False means the text was refused and the slots were kept; absent text clears them and
    // returns true.
    return LoadList<int64_t>(*this, text, "ProtectedLongArray");
}

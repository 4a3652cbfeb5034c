#pragma once
// The value types every player number lives in: single ints and longs, capped int and long arrays
// with a JSON list text form (part of the save data) and a plain long array.
//
// A store owns each object and callers reach it by reference, so everyone sees the one value the
// store holds. Copy construction is deleted so that `auto x = store.field;` cannot quietly detach a
// copy; moving is allowed for records kept in containers. Out-of-range indexes never fail: reads
// give 0 and writes are ignored. Main thread only; no locking.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class ProtectedInt {
  public:
    ProtectedInt() = default;
    explicit ProtectedInt(int32_t value) : value_(value) {}
    // The same 32 bits: 4294967295u reads back as -1.
    explicit ProtectedInt(uint32_t value) : value_(static_cast<int32_t>(value)) {}
    ProtectedInt(const ProtectedInt&) = delete;
    ProtectedInt& operator=(const ProtectedInt&) = delete;
    ProtectedInt(ProtectedInt&&) = default;
    ProtectedInt& operator=(ProtectedInt&&) = default;

    int32_t GetValue() const { return value_; }
    void SetValue(int32_t value) { value_ = value; }
    // Same effect as SetValue with the same 32 bits; records refilling all fields use it.
    void Reset(uint32_t value) { value_ = static_cast<int32_t>(value); }
    // Decimal, "-" for negatives, no grouping.
    std::string ToString() const;

  private:
    int32_t value_ = 0;
};

class ProtectedLong {
  public:
    ProtectedLong() = default;
    // The same 64 bits.
    explicit ProtectedLong(uint64_t value) : value_(static_cast<int64_t>(value)) {}
    ProtectedLong(const ProtectedLong&) = delete;
    ProtectedLong& operator=(const ProtectedLong&) = delete;
    ProtectedLong(ProtectedLong&&) = default;
    ProtectedLong& operator=(ProtectedLong&&) = default;

    int64_t GetValue() const { return value_; }
    void SetValue(int64_t value) { value_ = value; }
    void Reset(uint64_t value) { value_ = static_cast<int64_t>(value); }
    std::string ToString() const;

  private:
    int64_t value_ = 0;
};

// Fixed number of 32-bit slots with an optional upper cap (0 or below: none). The cap applies when
// a value is stored; changing it later leaves stored values alone. There is no lower bound.
class ProtectedIntArray {
  public:
    explicit ProtectedIntArray(int length);  // a negative length gives no slots
    ProtectedIntArray(const ProtectedIntArray&) = delete;
    ProtectedIntArray& operator=(const ProtectedIntArray&) = delete;
    ProtectedIntArray(ProtectedIntArray&&) = default;
    ProtectedIntArray& operator=(ProtectedIntArray&&) = default;

    int Length() const { return static_cast<int>(slots_.size()); }
    int32_t GetAt(int index) const;
    void SetAt(int index, int32_t value);
    // Stores the sum (wrapping in 32 bits) through SetAt and returns what was stored, so the
    // result is already capped; 0 for an index out of range.
    int32_t AddAt(int index, int32_t amount);
    // SetAt(i, values[i]) for the slots both cover; later slots keep their values.
    void SetAll(std::span<const int32_t> values);
    void SetAll(std::initializer_list<int32_t> values) { SetAll(std::span(values.begin(), values.size())); }
    void Initialize(int32_t value);  // every slot, through SetAt
    void Clear();
    void SetCap(int32_t cap) { cap_.SetValue(cap); }

    // "[1,-2,30]": decimal values, no spaces; "[]" for no slots.
    std::string ToJson() const;
    // Absent text or fewer than 2 characters: every slot 0. Otherwise a JSON list whose element i
    // goes through SetAt(i, ...): null counts 0, a fraction is cut toward zero and a number outside
    // 32 bits is held at the nearest 32-bit end; slots past the list keep their values. A text that
    // is not a flat list of numbers and nulls changes nothing and logs a warning. Returns whether
    // the text was applied.
    bool FromJson(std::optional<std::string_view> text);

  private:
    std::vector<int32_t> slots_;
    ProtectedInt cap_;
};

// Fixed number of plain 64-bit slots: no cap, no text form.
class LongCounterArray {
  public:
    explicit LongCounterArray(int length);  // a negative length gives no slots
    LongCounterArray(const LongCounterArray&) = delete;
    LongCounterArray& operator=(const LongCounterArray&) = delete;
    LongCounterArray(LongCounterArray&&) = default;
    LongCounterArray& operator=(LongCounterArray&&) = default;

    int Length() const { return static_cast<int>(slots_.size()); }
    int64_t GetValue(int index) const;
    void SetValue(int index, int64_t value);

  private:
    std::vector<int64_t> slots_;
};

// The 64-bit sibling of ProtectedIntArray: fixed slots, optional cap (0 or below: none), JSON list
// text form.
class ProtectedLongArray {
  public:
    explicit ProtectedLongArray(int length);  // a negative length gives no slots
    ProtectedLongArray(const ProtectedLongArray&) = delete;
    ProtectedLongArray& operator=(const ProtectedLongArray&) = delete;
    ProtectedLongArray(ProtectedLongArray&&) = default;
    ProtectedLongArray& operator=(ProtectedLongArray&&) = default;

    int Length() const { return static_cast<int>(slots_.size()); }
    int64_t GetAt(int index) const;
    void SetAt(int index, int64_t value);
    // SetAt(index, GetAt(index) + amount); the sum wraps in 64 bits.
    void AddAt(int index, int64_t amount);
    void Clear();
    void SetCap(int64_t cap) { cap_.SetValue(cap); }

    // "[0,3]": decimal values, no spaces.
    std::string ToJson() const;
    // As ProtectedIntArray::FromJson with 64-bit elements (an unsigned value above the 64-bit
    // range is held at the largest long).
    bool LoadFromJson(std::optional<std::string_view> text);
    // The same as LoadFromJson, so save code can treat both array kinds alike.
    bool FromJson(std::optional<std::string_view> text) { return LoadFromJson(text); }

  private:
    std::vector<int64_t> slots_;
    ProtectedLong cap_;
};

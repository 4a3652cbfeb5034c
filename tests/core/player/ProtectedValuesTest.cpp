/*
 * Checks the value holders behind the player stores: single integers, capped arrays with a JSON
 * form, and a plain array of 64-bit counters. Arrays are usually filled with a marker value first
 * and then compared slot by slot through Slots(), so an untouched slot can be told from a zeroed
 * one. The caps and the JSON reading meet in the same place, because loaded numbers are stored
 * under the same rules as any other write. No tables, clock or settings are needed, so these are
 * plain tests without a fixture.
 */
#include "core/player/ProtectedValues.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// Reading a store's value must never detach a copy.
static_assert(!std::is_copy_constructible_v<ProtectedInt>);
// With no copy constructor, a line like auto x = store.field fails to compile and the caller has
// to bind a reference. Assigning from a temporary is not ruled out here; the store fixture resets
// a LongCounterArray that way.
static_assert(!std::is_copy_constructible_v<ProtectedLong>);
static_assert(!std::is_copy_constructible_v<ProtectedIntArray>);
static_assert(!std::is_copy_constructible_v<LongCounterArray>);
static_assert(!std::is_copy_constructible_v<ProtectedLongArray>);

// The element type follows GetAt(), 32-bit for one array and 64-bit for the other.
// LongCounterArray reads through GetValue() and cannot be passed.
template <class Array>
auto Slots(const Array& a) {
    std::vector<decltype(a.GetAt(0))> out;
    for (int i = 0; i < a.Length(); ++i) out.push_back(a.GetAt(i));
    return out;
}

// The constructor and Reset() take unsigned bits and GetValue() reads them as two's complement:
// 4294967295 is -1, 2147483648 is INT_MIN.
TEST(ProtectedIntTest, HoldsTheBitsItWasGiven) {
    EXPECT_EQ(ProtectedInt().GetValue(), 0);
    EXPECT_EQ(ProtectedInt(4294967295u).GetValue(), -1);
    EXPECT_EQ(ProtectedInt(2147483648u).GetValue(), INT_MIN);

    ProtectedInt v(0u);
    v.SetValue(-12345);
    EXPECT_EQ(v.ToString(), "-12345");
    v.Reset(4294967294u);
    EXPECT_EQ(v.GetValue(), -2);
    v.SetValue(1234567);
    EXPECT_EQ(v.ToString(), "1234567");  // no grouping
}

TEST(ProtectedLongTest, HoldsTheBitsItWasGiven) {
    EXPECT_EQ(ProtectedLong().GetValue(), 0);
    EXPECT_EQ(ProtectedLong(18446744073709551615ull).GetValue(), -1);
    ProtectedLong v(0);
    v.SetValue(9999999999999999);  // above 2^53: must stay exact
    EXPECT_EQ(v.ToString(), "9999999999999999");
    // The lowest value has no positive counterpart in 64 bits, so its text cannot be made by
    // negating the number first.
    v.Reset(0x8000000000000000ull);
    EXPECT_EQ(v.GetValue(), LLONG_MIN);
    EXPECT_EQ(v.ToString(), "-9223372036854775808");
}

// A store hands out its field; every holder of the reference sees one value.
TEST(ProtectedIntArrayTest, HoldersOfTheReferenceShareOneValue) {
    struct Store {
        ProtectedIntArray counts{3};
    } store;
    ProtectedIntArray& screenView = store.counts;
    ProtectedIntArray& battleView = store.counts;
    battleView.AddAt(1, 7);
    EXPECT_EQ(screenView.GetAt(1), 7);
}

TEST(ProtectedIntArrayTest, IndexesOutsideTheSlotsReadZeroAndWriteNothing) {
    ProtectedIntArray a(3);
    // Filling with 4 makes a stray write visible in the comparison below.
    a.Initialize(4);
    a.SetAt(3, 5);
    a.SetAt(-1, 5);
    EXPECT_EQ(a.GetAt(-1), 0);
    EXPECT_EQ(a.GetAt(3), 0);
    EXPECT_EQ(a.AddAt(3, 1), 0);
    EXPECT_EQ(Slots(a), (std::vector<int32_t>{4, 4, 4}));
    // A negative length becomes an empty array.
    EXPECT_EQ(ProtectedIntArray(-2).Length(), 0);
}

TEST(ProtectedIntArrayTest, CapAppliesWhenAValueIsStored) {
    struct Case {
        // The cap limits only upward, so -3 passes under 9999. A cap of zero or less means there
        // is no limit.
        int32_t cap, value, stored;
    };
    const Case cases[] = {
        {9999, 12000, 9999}, {9999, 9999, 9999}, {9999, -3, -3}, {0, 12000, 12000}, {-5, 12000, 12000},
    };
    for (const Case& c : cases) {
        ProtectedIntArray a(1);
        a.SetCap(c.cap);
        a.SetAt(0, c.value);
        EXPECT_EQ(a.GetAt(0), c.stored) << "cap " << c.cap << " value " << c.value;
    }

    ProtectedIntArray a(2);
    a.SetAt(0, 500);
    a.SetCap(100);  // stored values are not revisited
    // Filling goes through the cap as well: 300 is stored as 100.
    a.Initialize(300);
    EXPECT_EQ(Slots(a), (std::vector<int32_t>{100, 100}));
    a.SetAt(0, 500);
    // Raising the cap does not bring the 500 back, because it was cut when stored.
    a.SetCap(1000);
    EXPECT_EQ(a.GetAt(0), 100);
}

TEST(ProtectedIntArrayTest, AddAtStoresThenReadsBack) {
    ProtectedIntArray a(2);
    a.SetCap(100);
    a.SetAt(0, 95);
    // The return value is what was stored, not the raw sum of 105.
    EXPECT_EQ(a.AddAt(0, 10), 100);
    EXPECT_EQ(a.AddAt(0, -250), -150);  // no lower bound

    ProtectedIntArray wide(1);
    // Signed overflow is undefined in C++, so this result can be relied on only while the sum is
    // taken in an unsigned or wider type.
    wide.SetAt(0, INT_MAX);
    EXPECT_EQ(wide.AddAt(0, 1), INT_MIN);  // wraps in 32 bits
}

TEST(ProtectedIntArrayTest, SetAllCoversOnlyTheSlotsBothHave) {
    ProtectedIntArray a(4);
    a.Initialize(9);
    a.SetAll({1, 2});
    EXPECT_EQ(Slots(a), (std::vector<int32_t>{1, 2, 9, 9}));
    // The surplus 10 and 11 are dropped.
    a.SetAll({5, 6, 7, 8, 10, 11});
    EXPECT_EQ(Slots(a), (std::vector<int32_t>{5, 6, 7, 8}));
    a.Clear();
    EXPECT_EQ(Slots(a), (std::vector<int32_t>{0, 0, 0, 0}));
}

TEST(ProtectedIntArrayTest, ToJsonWritesACompactList) {
    ProtectedIntArray a(3);
    a.SetAll({1, -2, 30});
    EXPECT_EQ(a.ToJson(), "[1,-2,30]");
    EXPECT_EQ(ProtectedIntArray(0).ToJson(), "[]");
    a.SetAll({INT_MIN, INT_MAX, 0});
    EXPECT_EQ(a.ToJson(), "[-2147483648,2147483647,0]");
}

TEST(ProtectedIntArrayTest, FromJsonCases) {
    struct Case {
        std::optional<std::string> text;
        // Tells whether the text was usable, not whether anything changed. Absent text and text
        // shorter than two characters return true and zero the array, "[]" returns true and
        // changes nothing, and malformed text returns false and changes nothing. Two blanks are
        // long enough to count as malformed.
        bool applied;
        std::vector<int32_t> slots;  // of a 5-slot array that held 9s
    };
    const Case cases[] = {
        {std::nullopt, true, {0, 0, 0, 0, 0}},
        {"", true, {0, 0, 0, 0, 0}},
        {"[", true, {0, 0, 0, 0, 0}},
        {"[]", true, {9, 9, 9, 9, 9}},
        {"[7,8]", true, {7, 8, 9, 9, 9}},
        {"[5,null,6]", true, {5, 0, 6, 9, 9}},
        {" [ 1 , 2 ] ", true, {1, 2, 9, 9, 9}},
        {"[1,2,3,4,5,6,7]", true, {1, 2, 3, 4, 5}},
        // A fraction is cut toward zero; numbers beyond 32 bits are held at the ends.
        {"[1.9,-1.9,3e2]", true, {1, -1, 300, 9, 9}},
        {"[3000000000,-3000000000,18446744073709551615,1e30,-1e30]",
         true,
         {INT_MAX, INT_MIN, INT_MAX, INT_MAX, INT_MIN}},
        // Not a flat list of numbers: nothing changes.
        {"{\"a\":1}", false, {9, 9, 9, 9, 9}},
        {"[1,\"2\"]", false, {9, 9, 9, 9, 9}},
        {"[1,[2]]", false, {9, 9, 9, 9, 9}},
        {"[true]", false, {9, 9, 9, 9, 9}},
        {"42", false, {9, 9, 9, 9, 9}},
        {"[1,2", false, {9, 9, 9, 9, 9}},
        {"[1] [2]", false, {9, 9, 9, 9, 9}},
        {"  ", false, {9, 9, 9, 9, 9}},
    };
    for (const Case& c : cases) {
        ProtectedIntArray a(5);
        // The 9s show which slots the text left alone.
        a.Initialize(9);
        const bool applied = c.text ? a.FromJson(std::string_view(*c.text)) : a.FromJson(std::nullopt);
        const std::string label = c.text.value_or("<absent>");
        EXPECT_EQ(applied, c.applied) << label;
        EXPECT_EQ(Slots(a), c.slots) << label;
    }
}

TEST(ProtectedIntArrayTest, FromJsonGoesThroughSetAt) {
    ProtectedIntArray one(1);
    one.FromJson("[7,8]");
    EXPECT_EQ(Slots(one), (std::vector<int32_t>{7}));

    ProtectedIntArray capped(3);
    capped.SetCap(10);
    // The 50 is held at the cap of 10, while -50 passes because there is no lower bound.
    capped.FromJson("[5,50,-50]");
    EXPECT_EQ(Slots(capped), (std::vector<int32_t>{5, 10, -50}));
}

TEST(ProtectedIntArrayTest, ToJsonThenFromJsonRestoresEverySlot) {
    ProtectedIntArray saved(6);
    saved.SetAll({0, -1, INT_MAX, INT_MIN, 2100, 42});
    ProtectedIntArray loaded(6);
    // A start value that is not in the saved list exposes any slot the load skips.
    loaded.Initialize(77);
    ASSERT_TRUE(loaded.FromJson(saved.ToJson()));
    EXPECT_EQ(Slots(loaded), Slots(saved));
}

TEST(LongCounterArrayTest, PlainSlotsWithSafeIndexes) {
    LongCounterArray a(2);
    EXPECT_EQ(a.GetValue(0), 0);
    // Too large for a double to hold exactly, so the trailing 5 would be lost on a detour through
    // floating point.
    a.SetValue(1, 0x4000000000000000LL + 5);
    a.SetValue(2, 9);
    a.SetValue(-1, 9);
    EXPECT_EQ(a.GetValue(1), 0x4000000000000000LL + 5);
    EXPECT_EQ(a.GetValue(2), 0);
    EXPECT_EQ(a.GetValue(-1), 0);
    // The writes outside the range did not land in a neighbouring slot.
    EXPECT_EQ(a.GetValue(0), 0);
}

TEST(ProtectedLongArrayTest, CapIndexesAndAdd) {
    ProtectedLongArray a(2);
    a.SetAt(2, 1);
    EXPECT_EQ(a.GetAt(2), 0);
    EXPECT_EQ(a.GetAt(-1), 0);
    EXPECT_EQ(a.ToJson(), "[0,0]");

    a.SetCap(9999999999999999);
    a.SetAt(0, LLONG_MAX);
    a.AddAt(1, 3);
    EXPECT_EQ(a.ToJson(), "[9999999999999999,3]");
    a.AddAt(1, -10);
    EXPECT_EQ(a.GetAt(1), -7);
    a.Clear();
    EXPECT_EQ(a.ToJson(), "[0,0]");
}

// Same rules as the 32-bit array, with numbers held at the 64-bit ends.
TEST(ProtectedLongArrayTest, LoadFromJsonCases) {
    struct Case {
        std::optional<std::string> text;
        std::vector<int64_t> slots;  // of a 2-slot array that held 4 and 6
    };
    const Case cases[] = {
        {std::nullopt, {0, 0}},
        {"", {0, 0}},
        {"[", {0, 0}},
        {"[]", {4, 6}},
        {"[5]", {5, 6}},
        {"[null,3,8]", {0, 3}},
        {"[9999999999999999,-9223372036854775808]", {9999999999999999, LLONG_MIN}},
        {"[18446744073709551615,1e40]", {LLONG_MAX, LLONG_MAX}},
        {"[\"5\"]", {4, 6}},
    };
    for (const Case& c : cases) {
        ProtectedLongArray a(2);
        // Two different start values show which slot was kept.
        a.SetAt(0, 4);
        a.SetAt(1, 6);
        if (c.text) {
            a.LoadFromJson(std::string_view(*c.text));
        } else {
            a.LoadFromJson(std::nullopt);
        }
        EXPECT_EQ(Slots(a), c.slots) << c.text.value_or("<absent>");
    }

    ProtectedLongArray capped(2);
    capped.SetCap(100);
    // The cap also applies on this path: 500 is stored as 100.
    capped.FromJson("[500,7]");
    EXPECT_EQ(capped.ToJson(), "[100,7]");
}

}  // namespace

#pragma once
// The small shared records that tables and messages are built from.
#include "core/player/ProtectedValues.h"

// Two protected integers: (enemy id, weight), (goal, reward), (reward id, amount).
struct ValuePair {
    ProtectedInt first;
    ProtectedInt second;
    ValuePair() = default;
    ValuePair(int32_t a, int32_t b) { Set(a, b); }
    void Set(int32_t a, int32_t b) {
        first.SetValue(a);
        second.SetValue(b);
    }
};

// Three protected integers: the wave events of the wave table.
struct ThreeValueRecord {
    ProtectedInt first;
    ProtectedInt second;
    ProtectedInt third;
    ThreeValueRecord() = default;
    ThreeValueRecord(int32_t a, int32_t b, int32_t c) { Set(a, b, c); }
    void Set(int32_t a, int32_t b, int32_t c) {
        first.SetValue(a);
        second.SetValue(b);
        third.SetValue(c);
    }
};

// One row of the ability table: the level-up abilities, the weapon-kind abilities and the hero's
// signature skills. The loader lives with AbilityTable.
struct StatTableRow {
    int32_t Id = 0;
    int32_t weapon = 0;     // weapon type (0-based, as in the weapon table) it belongs to; 99 any
    float point2 = 0.0f;    // second value per level (heal rate, bonus base, skill factor, chance)
    float cooltime = 0.0f;  // seconds between uses of a signature skill
    float keeptime = 0.0f;  // seconds a signature skill stays active

    int32_t GetMaxLevel() const { return maxLv.GetValue(); }
    void SetMaxLevel(int32_t value) { maxLv.SetValue(value); }
    int32_t GetPoint() const { return point.GetValue(); }
    void SetPoint(int32_t value) { point.SetValue(value); }

  private:
    ProtectedInt maxLv;
    ProtectedInt point;
};

// Marks a tuning field with the range the development tools' field editor offers; nothing reads it
// in the running game.
struct FloatRange {
    float min = 0.0f;
    float max = 0.0f;
};

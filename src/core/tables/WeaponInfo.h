#pragma once
// One row of the weapon table: the fixed description of a weapon (kind, grade, stats) and its two
// level formulas, attack and collection bonus. The catalog fills it once; everyone else reads it.
#include <cstdint>
#include <vector>

#include "core/player/ProtectedValues.h"
#include "core/tables/WeaponType.h"

class WeaponInfo {
  public:
    int32_t Id = 0;
    // Kind, 0-based: 0 Dagger ... 10 Shuriken.
    int32_t type = 0;
    // Slot in the player's per-weapon arrays (levels, pieces).
    int32_t index = 0;
    // Signature ability id, 0 for none; its last digit picks the ability's stronger variants.
    int32_t ability = 0;
    // Collection bonus kind: 0 attack, 1 health, 2 healing.
    int32_t bonusType = 0;
    float spd = 0.0f;  // attack interval in seconds
    float range = 0.0f;
    float knockback = 0.0f;
    std::vector<double> att;        // a0, a1
    std::vector<float> bonusPoint;  // b0, b1, b2
    ProtectedInt grade;             // 0 to 3, from the id

    int32_t GetGrade() const { return grade.GetValue(); }
    WeaponType GetWeaponType() const { return static_cast<WeaponType>(type + 1); }
    // a0 * L + a1, rounded half up (truncated after adding 0.5). 0 when the row lacks a coefficient.
    int64_t GetAttack(int level) const;
    // b0 * L^2 + b1 * L + b2 in single precision. 0 when the row lacks a coefficient.
    float GetBonus(int level) const;
};

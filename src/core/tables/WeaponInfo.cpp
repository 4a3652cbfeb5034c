/*
 * Evaluates a weapon row's attack and bonus formulas at a level, giving 0 for a row with too few
 * coefficients.
 */
#include "core/tables/WeaponInfo.h"

int64_t WeaponInfo::GetAttack(int level) const {
    if (att.size() < 2) return 0;
    // With att {3, 2.5}, level 4 gives 14.5, plus 0.5, so 15.
    return static_cast<int64_t>(att[0] * level + att[1] + 0.5);
}

float WeaponInfo::GetBonus(int level) const {
    if (bonusPoint.size() < 3) return 0.0f;
    const float x = static_cast<float>(level);
    return bonusPoint[0] * x * x + bonusPoint[1] * x + bonusPoint[2];
}

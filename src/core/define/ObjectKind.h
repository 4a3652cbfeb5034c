#pragma once
// The category of a battle object (its cltType). It lives with the game data because the balance
// formulas price board pieces by it.
#include <cstdint>

enum class ObjectKind : int32_t {
    None = 0,
    Player = 1,
    Mob = 2,
    Boss = 3,
    Magic = 4,
    Projectile = 5,
    Block = 6,
    Plat = 7,
    DamageArea = 8,
};

#pragma once
// The eleven weapon kinds. A weapon row stores its kind 0-based (`type`); the kind value is type + 1,
// and maps and arrays keyed by kind use these values.
#include <cstdint>

enum class WeaponType : int32_t {
    None = 0,
    Dagger = 1,
    Staff = 2,
    Bow = 3,
    GreatSword = 4,
    Axe = 5,
    Spear = 6,
    Scythe = 7,
    Boomerang = 8,
    Whip = 9,
    Sword = 10,
    Shuriken = 11,
};

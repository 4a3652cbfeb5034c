#pragma once
// The status effect a shot or an area hands to the enemies it hits. For Stun and Death the value is a
// percent chance.
#include <cstdint>

enum class DebuffType : int32_t {
    None = 0,
    Poision = 1,
    Froze = 2,
    Burn = 3,
    ChainLightning = 4,
    Stun = 5,
    Death = 6,
};

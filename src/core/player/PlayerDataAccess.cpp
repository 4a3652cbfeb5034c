#include "core/player/PlayerDataAccess.h"

#include "platform/engine/Clock.h"

namespace {
PlayerDataAccess* installed = nullptr;

LocalPlayerData& BuiltIn() {
    static LocalPlayerData data;
    return data;
}
}  // namespace

int64_t LocalPlayerData::GetCurrentTime() const {
    // Device moments carry the UTC kind in the top two bits.
    return engine::ToTicks(engine::Clock().UtcNow()) | int64_t{0x4000000000000000};
}

PlayerDataAccess& PlayerData() {
    return installed ? *installed : BuiltIn();
}

void SetPlayerDataAccess(PlayerDataAccess* access) {
    installed = access;
}

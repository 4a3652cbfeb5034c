// The whole save of a late-game player on its way to the back end and back: the document built, packed
// (raw DEFLATE + Base64) and encrypted into a request payload; then the payload decrypted, the document
// unpacked and parsed back, checked only or applied to the stores (stored settings in memory, so the
// disk sync is not part of the figure). Runs on the build's packed tables when they are there.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "../tests/online/LateGamePlayer.h"
#include "core/define/GameDefine.h"
#include "core/player/PlayerCounters.h"
#include "core/player/PlayerValues.h"
#include "core/save/SaveDataManager.h"
#include "core/tables/BalanceFormulas.h"
#include "online/ServerReply.h"
#include "platform/engine/Config.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace {

struct Player {
    engine::World world;
    ServerPayloadCipher cipher{engine::Config::Global().Get("aesKey"), engine::Config::Global().Get("aesIV")};

    Player() {
        world.GetResources().SetRoot(TZ_TEST_RESOURCE_ROOT);
        PlayerCounters::ResetStatics();
        PlayerValues::ResetStatics();
        SaveDataManager::ResetInstance();
        BalanceFormulas::Initialize();
        PlayerCounters::ApplyNewGameDefaults();
        tz::test::MakeLateGamePlayer();
    }
};

void LoadConfig() {
    static bool loaded = [] {
        engine::SetLogLevel(engine::LogLevel::Error);
        return engine::Config::Global().LoadFile(
            (std::filesystem::path(__FILE__).parent_path().parent_path() / "config" / "game.json").string());
    }();
    (void)loaded;
}

// The request payload: {"playerId", "data": packed document} encrypted as the encrypted functions are.
std::string Payload(const Player& player) {
    const std::string document = SaveDataManager::GetInstance().BuildSaveJson();
    nlohmann::ordered_json params;
    params["playerId"] = "P-1001";
    params["data"] = GameDefine::Define::RunZip(document);
    return *player.cipher.Encrypt(params.dump());
}

void BM_BuildSaveJson(benchmark::State& state) {
    LoadConfig();
    Player player;
    size_t bytes = 0;
    for (auto _ : state) {
        std::string document = SaveDataManager::GetInstance().BuildSaveJson();
        bytes = document.size();
        benchmark::DoNotOptimize(document);
    }
    state.counters["document_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_BuildSaveJson);

void BM_BuildPackEncrypt(benchmark::State& state) {
    LoadConfig();
    Player player;
    size_t bytes = 0;
    for (auto _ : state) {
        std::string payload = Payload(player);
        bytes = payload.size();
        benchmark::DoNotOptimize(payload);
    }
    state.counters["payload_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_BuildPackEncrypt);

// Decrypt, unpack and parse the payload; `apply` also sets every counter, array and offer, stores the
// 32 keys encrypted and rebuilds the weapon bonus.
void ReadBack(benchmark::State& state, bool apply) {
    LoadConfig();
    Player player;
    const std::string payload = Payload(player);
    SaveDataManager& saves = SaveDataManager::GetInstance();
    for (auto _ : state) {
        const auto params = nlohmann::json::parse(*player.cipher.Decrypt(payload));
        const std::string document = GameDefine::Define::RunUnZip(params["data"].get<std::string>());
        if (saves.ParseServerSave(document, apply) != 1) state.SkipWithError("the document did not parse");
    }
}

void BM_ReadBackChecked(benchmark::State& state) {
    ReadBack(state, false);
}
BENCHMARK(BM_ReadBackChecked);

void BM_ReadBackApplied(benchmark::State& state) {
    ReadBack(state, true);
}
BENCHMARK(BM_ReadBackApplied);

}  // namespace

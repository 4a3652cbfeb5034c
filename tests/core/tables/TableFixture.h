#pragma once
// A temporary resource root with the table key set, for tests that load tables from encrypted
// fixture resources, and a LocalPlayerData installed as the player's counters.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/player/PlayerDataAccess.h"
#include "platform/engine/Config.h"
#include "platform/engine/Crypto.h"
#include "platform/engine/World.h"

namespace tz::test {

inline const std::string kTableKey = "1234567890123456";
inline const std::string kTableIv = "abcdefghijklmnop";

inline std::string PackTable(const std::string& plain) {
    return engine::Base64Encode(*engine::AesCbcEncrypt(plain, kTableKey, kTableIv));
}

class TableFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "tz-tables-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        std::filesystem::create_directories(root_ / "Data");
        world_.GetResources().SetRoot(root_.string());
        engine::Config::Global().Set("tableKeyText", kTableKey);
        engine::Config::Global().Set("tableInitVector", kTableIv);
        SetPlayerDataAccess(&player_);
    }
    void TearDown() override {
        SetPlayerDataAccess(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    // Writes "Data/<name>.txt" as the packer would.
    void WriteTable(const std::string& name, const std::string& plain) { WriteRaw(name, PackTable(plain)); }
    // Writes "Data/<name>.txt" as it is.
    void WriteRaw(const std::string& name, const std::string& stored) {
        std::ofstream(root_ / "Data" / (name + ".txt"), std::ios::binary) << stored;
    }

    std::filesystem::path root_;
    engine::World world_;
    LocalPlayerData player_;
};

}  // namespace tz::test

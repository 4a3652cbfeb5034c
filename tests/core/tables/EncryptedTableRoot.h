#pragma once
// A temporary resource root for table tests: encrypted table resources written as the packer writes
// them, a world whose resources read from it, and the table key and IV set for the fixtures.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Config.h"
#include "platform/engine/Crypto.h"
#include "platform/engine/World.h"

namespace tz::test {

class EncryptedTableRoot {
  public:
    static constexpr const char* kKey = "1234567890123456";
    static constexpr const char* kIv = "abcdefghijklmnop";

    EncryptedTableRoot() {
        static std::atomic<int> serial{0};
        root_ = std::filesystem::temp_directory_path() /
                ("tz_tables_" + std::to_string(getpid()) + "_" + std::to_string(serial++));
        std::filesystem::create_directories(root_ / "Data");
        world_.GetResources().SetRoot(root_.string());
        engine::Config::Global().Set("tableKeyText", kKey);
        engine::Config::Global().Set("tableInitVector", kIv);
    }
    ~EncryptedTableRoot() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    EncryptedTableRoot(const EncryptedTableRoot&) = delete;
    EncryptedTableRoot& operator=(const EncryptedTableRoot&) = delete;

    // "Data/WeaponTable" holding the encrypted plain text.
    void Write(std::string_view resource, std::string_view plain) {
        WriteStored(resource, engine::Base64Encode(*engine::AesCbcEncrypt(plain, kKey, kIv)));
    }
    // The resource file exactly as given.
    void WriteStored(std::string_view resource, std::string_view stored) {
        std::ofstream(root_ / (std::string(resource) + ".txt"), std::ios::binary) << stored;
    }
    void Remove(std::string_view resource) {
        std::filesystem::remove(root_ / (std::string(resource) + ".txt"));
    }

    engine::World& World() { return world_; }

  private:
    engine::World world_;
    std::filesystem::path root_;
};

// An XML table text: one Table1 element per row, one child element per (field, text).
using XmlRow = std::vector<std::pair<std::string, std::string>>;
inline std::string XmlTable(const std::vector<XmlRow>& rows) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<NewDataSet>\n";
    for (const auto& row : rows) {
        xml += "  <Table1>";
        for (const auto& [field, text] : row) xml += "<" + field + ">" + text + "</" + field + ">";
        xml += "</Table1>\n";
    }
    return xml + "</NewDataSet>\n";
}

}  // namespace tz::test

#pragma once
// The build configuration (config/game.json): addresses, cipher keys and ids, read once at start-up.
// Every value can be overridden by an environment variable TZ_<NAME>, the name upper-cased.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Config {
  public:
    // Reads a JSON object of string values. Returns false and logs (without values) on failure;
    // what was loaded before stays.
    bool LoadFile(const std::string& path);
    bool LoadText(std::string_view json);

    // The value, the environment override first; empty when unknown.
    std::string Get(std::string_view name) const;
    std::optional<std::string> Find(std::string_view name) const;
    void Set(std::string_view name, std::string value);
    bool Has(std::string_view name) const { return Find(name).has_value(); }

    // The process-wide configuration the game reads.
    static Config& Global();

  private:
    std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace engine

#include "platform/engine/Config.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine/Log.h"
#include "platform/engine/OutsideText.h"

namespace engine {

bool Config::LoadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        LogError("config: cannot open {}", path);
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    if (!LoadText(ss.str())) {
        LogError("config: {} is not a JSON object of values", path);
        return false;
    }
    return true;
}

bool Config::LoadText(std::string_view json) {
    auto doc = ParseOutsideJson(json);
    if (doc.is_discarded() || !doc.is_object()) return false;
    std::map<std::string, std::string, std::less<>> loaded;
    for (auto& [k, v] : doc.items()) {
        if (!k.empty() && k[0] == '_') continue;  // comments
        if (v.is_string())
            loaded[k] = v.get<std::string>();
        else if (v.is_number() || v.is_boolean())
            loaded[k] = v.dump();
    }
    for (auto& [k, v] : loaded) values_[k] = std::move(v);
    return true;
}

std::optional<std::string> Config::Find(std::string_view name) const {
    std::string env = "TZ_";
    for (char c : name) env += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (const char* e = std::getenv(env.c_str())) return std::string(e);
    auto it = values_.find(name);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::string Config::Get(std::string_view name) const {
    return Find(name).value_or(std::string());
}

void Config::Set(std::string_view name, std::string value) {
    values_[std::string(name)] = std::move(value);
}

Config& Config::Global() {
    static Config config;
    return config;
}

}  // namespace engine

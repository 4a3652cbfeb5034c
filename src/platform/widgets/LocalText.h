#pragma once
// The texts of the current language by key, from a text resource "Language/<name>".
//
// File format: UTF-8, one "key<TAB>text" per line; "\n" in a text is a line break and "\\" a backslash;
// empty lines and lines starting with '#' are skipped; a line without a tab is skipped with a warning; a
// key given twice keeps its last text (with a warning). A missing key reads as the key itself and is
// logged once per key and loaded language. A missing resource fails and keeps the texts loaded before.
//
// Each world holds its own store; the static calls use the current world's.
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/TextFormat.h"

namespace engine {
class World;
}

namespace widgets {

class TextStore {
  public:
    // Replaces every text with those of `content`.
    void Parse(std::string_view language, std::string_view content);
    const std::string* Find(std::string_view key) const;
    std::string Get(std::string_view key);
    void Clear();
    const std::string& Language() const { return language_; }
    size_t Size() const { return texts_.size(); }

  private:
    std::map<std::string, std::string, std::less<>> texts_;
    std::set<std::string, std::less<>> missingLogged_;
    std::string language_;
};

class LocalText {
  public:
    // Loads "Language/English" (any text resource path); false when there is no such resource or no world.
    static bool Load(std::string_view resourcePath);
    static bool Load(engine::World& world, std::string_view resourcePath);
    // Loads texts given directly (tests, tools).
    static bool LoadFromText(std::string_view language, std::string_view content);

    static std::string GetText(std::string_view key);
    // The key's text with "{0}", "{1}", ... filled in (composite formatting, so "{0:N0}" works too).
    template <class... A>
    static std::string Format(std::string_view key, const A&... args) {
        return engine::Format(GetText(key), args...);
    }
    static bool Has(std::string_view key);
    // The name of the loaded language ("English"); empty before the first load.
    static std::string Language();
    static void Clear();
};

// Shows its key's text on the label (or as the sprite name of the sprite) of its object when it starts and
// again every time it is re-enabled. An empty key takes the label's own text (or sprite name) as the key.
class LocalizeLabel : public engine::Component {
    TZ_COMPONENT(LocalizeLabel)
  public:
    std::string key;

    LocalizeLabel() = default;
    LocalizeLabel(const LocalizeLabel& o) : Component(o), key(o.key) {}
    void Refresh();

  protected:
    void OnEnable() override;
    void OnStart() override;

  private:
    bool started_ = false;
};

}  // namespace widgets

#pragma once
// A scene-independent cache of textures by resource path, on the persistent object "_TextureManager".
// Each path is loaded once and kept until it is unloaded or the cache is cleared; only textures that
// loaded are cached, so a missing one is tried again next time. Widgets hold textures shared, so
// dropping an entry never leaves a widget pointing at nothing. Main thread only.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/Texture.h"

class TextureManager : public engine::Component {
    TZ_COMPONENT(TextureManager)
  public:
    using TexturePtr = std::shared_ptr<const widgets::Texture>;

    TextureManager() = default;
    // A copy starts with an empty cache and unregistered.
    TextureManager(const TextureManager& o) : Component(o) {}

    // The registered manager; else one found in the loaded scenes; else a new "_TextureManager".
    // Null only without a world.
    static TextureManager* get();

    // Null for an empty path or a texture that does not exist.
    TexturePtr LoadTexture(std::string_view path);
    // Sets the widget's texture when the path loads; otherwise leaves the widget as it was.
    void SetUITexture(widgets::TextureWidget* widget, std::string_view path);
    // Sets the widget's texture, even to null.
    void SetUITexture(widgets::TextureWidget* widget, TexturePtr texture);
    bool IsCached(std::string_view path) const;
    void UnloadTexture(std::string_view path);
    void ClearCache();
    size_t CachedCount() const { return m_cache.size(); }

  protected:
    void OnCreate() override;
    void OnDestroy() override;

  private:
    static inline TextureManager* instance = nullptr;
    std::map<std::string, TexturePtr, std::less<>> m_cache;
};

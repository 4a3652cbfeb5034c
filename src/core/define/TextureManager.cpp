/*
 * Serves textures from a map keyed by path, through one registered manager that is kept across
 * scenes. The static getter returns the registered manager or obtains one, the creation step
 * registers it, and the destruction step empties the cache and withdraws the registration. The
 * widget setters take their texture from the cache or from the caller.
 */
#include "core/define/TextureManager.h"

#include "platform/engine/Node.h"
#include "platform/engine/World.h"

TextureManager* TextureManager::get() {
    if (instance) return instance;
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    if (TextureManager* found = world->FindComponent<TextureManager>()) {
        instance = found;
        return instance;
    }
    // Its creation step registers it and keeps it across scenes.
    world->CreateNode("_TextureManager")->AddComponent<TextureManager>();
    return instance;
}

void TextureManager::OnCreate() {
    if (instance) return;
    instance = this;
    GetWorld().KeepAcrossScenes(GetNode());
}

void TextureManager::OnDestroy() {
    // A manager that did not become the registered one must leave the registration alone when it
    // goes.
    if (instance != this) return;
    ClearCache();
    instance = nullptr;
}

TextureManager::TexturePtr TextureManager::LoadTexture(std::string_view path) {
    if (path.empty()) return nullptr;
    // The map's transparent comparison looks up the string_view directly; a string is built only
    // when a new entry is stored.
    if (auto it = m_cache.find(path); it != m_cache.end()) return it->second;
    TexturePtr texture = widgets::LoadTexture(GetWorld().GetResources(), path);
    if (texture) m_cache.emplace(std::string(path), texture);
    return texture;
}

void TextureManager::SetUITexture(widgets::TextureWidget* widget, std::string_view path) {
    if (!widget) return;
    if (TexturePtr texture = LoadTexture(path)) widget->mainTexture = std::move(texture);
}

void TextureManager::SetUITexture(widgets::TextureWidget* widget, TexturePtr texture) {
    if (widget) widget->mainTexture = std::move(texture);
}

bool TextureManager::IsCached(std::string_view path) const {
    return m_cache.find(path) != m_cache.end();
}

void TextureManager::UnloadTexture(std::string_view path) {
    if (auto it = m_cache.find(path); it != m_cache.end()) m_cache.erase(it);
}

void TextureManager::ClearCache() {
    m_cache.clear();
}

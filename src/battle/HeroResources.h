#pragma once
// The templates the hero's side of a battle loads by name: the hero "Prefabs/00 Gen/Player", the weapon
// blocks "Prefabs/01 Block/{id}" (one per weapon row of the catalog, all from one builder), the hero's
// shots, the ability explosions, the shields "EffShield0{level}" and the hero's effects. Registered into
// the world's resources; a name already registered there is left alone. Needs the weapon catalog.
namespace engine {
class World;
}

inline constexpr const char* kHeroPrefab = "Prefabs/00 Gen/Player";

void RegisterHeroResources(engine::World& world);

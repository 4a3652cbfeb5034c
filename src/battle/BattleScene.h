#pragma once
// The battle scene "GamePlay" and every template the battle loads by path: the landscape of each world
// ("Prefabs/02 Landscape/{wrd}"), the enemies ("Prefabs/03 Enemies/m{kind}", one builder reading the enemy
// rows and data/Data/BattlePrefabs.txt), the enemy shots "ShotEnemy{nn}", drops, health gauges
// and one-shot effects ("Prefabs/00 Gen/..."); the hero's side comes from RegisterHeroResources. The scene
// holds the controller with its camera shaker, the hero, the spawn / stun / death marker pools, the soul and
// SP drop pools with their counters, the red screen overlay and the dark sprite that follows the hero, and
// sets the layer collision matrix.
#include <string_view>

namespace engine {
class World;
}

inline constexpr std::string_view kBattleMusic = "BGM_Battle";

// Hero shots meet enemies only; enemy shots meet the hero and the shield; enemies meet the hero, the
// shield and hero shots; the landscape, drops and effects meet nothing.
void SetBattleLayerMatrix(engine::World& world);

// Registers "GamePlay" after "GameLobby" in the build list, and the battle's fixed-name templates.
void RegisterBattleScene(engine::World& world);
// The templates that follow the tables (landscapes, enemies); the scene builder calls it, tests may too.
void RegisterBattleTemplates(engine::World& world);

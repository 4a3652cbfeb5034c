#pragma once
// The controls the tutorial overlay points at on screens of other layers and helpers: the ready screen of
// the battle, the weapon summon screen, the weapon screen and the weapon information. Whoever owns those
// screens installs a link; without one none of them counts as open, and the steps that need them wait.
namespace engine {
class Node;
}

class TutorialScreenLink {
  public:
    virtual ~TutorialScreenLink() = default;

    // ---- the ready screen of a battle ----
    virtual bool IsReadyOpen() const { return false; }
    virtual engine::Node* GetReadyCreateBlockButton() const { return nullptr; }
    virtual engine::Node* GetReadyStartButton() const { return nullptr; }
    virtual int GetBattleBlocksCount() const { return 0; }

    // ---- weapons ----
    virtual bool IsWeaponSummonOpen() const { return false; }
    virtual engine::Node* GetWeaponSummonOpenBoxButton() const { return nullptr; }
    virtual engine::Node* GetWeaponSummonExitButton() const { return nullptr; }
    // Slot 0 of the weapon screen.
    virtual engine::Node* GetWeaponSlot0() const { return nullptr; }
    virtual bool IsWeaponInfoOpen() const { return false; }
    virtual engine::Node* GetWeaponInfoUpgradeButton() const { return nullptr; }
    virtual engine::Node* GetWeaponInfoExitButton() const { return nullptr; }

    // The installed link, or one where nothing is open. The caller keeps ownership; nullptr removes it.
    static TutorialScreenLink& Get();
    static void Install(TutorialScreenLink* link);
};

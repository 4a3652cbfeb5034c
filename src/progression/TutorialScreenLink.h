#pragma once
// The controls the tutorial overlay points at on screens it does not own: the ready screen of the battle,
// which lives in a lower layer (the game installs a link that answers for it; until then no ready screen
// counts as open and its steps wait), and the weapon screens of this layer, which the defaults answer.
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

    // ---- weapons (null while the screen is not registered) ----
    virtual bool IsWeaponSummonOpen() const;
    virtual engine::Node* GetWeaponSummonOpenBoxButton() const;
    virtual engine::Node* GetWeaponSummonExitButton() const;
    // Slot 0 of the weapon screen.
    virtual engine::Node* GetWeaponSlot0() const;
    virtual bool IsWeaponInfoOpen() const;
    virtual engine::Node* GetWeaponInfoUpgradeButton() const;
    virtual engine::Node* GetWeaponInfoExitButton() const;

    // The installed link, or the defaults. The caller keeps ownership; nullptr removes it.
    static TutorialScreenLink& Get();
    static void Install(TutorialScreenLink* link);
};

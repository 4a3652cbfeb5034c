#pragma once
// The reveal cell of the artifact summon results: face down ("0000") until revealed, then the artifact's
// picture and its count, or, for an artifact already at its maximum, the essence it gave with the essence
// marker shown.
#include "platform/engine/Component.h"

namespace engine {
class Node;
}
namespace widgets {
class Label;
class Sprite;
}  // namespace widgets

class ArtifactGachaSlot : public engine::Component {
    TZ_COMPONENT(ArtifactGachaSlot)
  public:
    static constexpr const char* kCoveredSprite = "0000";

    // ---- cell data ----
    widgets::Sprite* m_portrait = nullptr;
    widgets::Label* m_strLv = nullptr;
    engine::Node* m_obMarker = nullptr;

    int itemIdnr = 0;
    int itemCount = 0;

    void InitializeWithGachaOfArtifact(int id, int count);
    void EnableGachaWindow();
    void EnableArtifactEssenceCount(int essence);

  protected:
    void OnCloned(const engine::CloneMap& map) override;
};

#pragma once
// Widens or narrows a scene's background for screens much squarer or much longer than a phone's.
#include "platform/engine/Component.h"

namespace engine {
class Node;
}

class GResolutionSupport : public engine::Component {
    TZ_COMPONENT(GResolutionSupport)
  public:
    engine::Node* m_background = nullptr;
    engine::Node* m_backgroundAnim = nullptr;

  protected:
    void OnStart() override;
    void OnCloned(const engine::CloneMap& map) override;
};

/*
 * Sets fixed background scales once at start, from the screen's height divided by its width;
 * ratios from 1.3 up to, but not including, 2.4 keep the scales the scene came with.
 */
#include "frame/GResolutionSupport.h"

#include "platform/engine/Node.h"
#include "platform/engine/World.h"

void GResolutionSupport::OnStart() {
    const float ratio = GetWorld().ScreenHeight() / GetWorld().ScreenWidth();
    if (ratio < 1.3f) {
        if (m_background) m_background->SetLocalScale({8, 8, 1});
        if (m_backgroundAnim) m_backgroundAnim->SetLocalScale({0.25f, 0.25f, 1});
    } else if (ratio >= 2.4f) {
        if (m_background) m_background->SetLocalScale({6, 6, 1});
    }
}

// Without the remap a copied component would go on scaling the original's nodes.
void GResolutionSupport::OnCloned(const engine::CloneMap& map) {
    map.RemapInPlace(m_background);
    map.RemapInPlace(m_backgroundAnim);
}

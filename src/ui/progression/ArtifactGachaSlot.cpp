/*
 * InitializeWithGachaOfArtifact stores the id and count and covers the cell; the reveal later
 * reads both back, so it must come first.
 */
#include "ui/progression/ArtifactGachaSlot.h"

#include <string>

#include "platform/engine/Node.h"
#include "platform/engine/TextFormat.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"
#include "ui/frame/UIPanelBasic.h"
#include "ui/progression/GrowthUi.h"

void ArtifactGachaSlot::OnCloned(const engine::CloneMap& map) {
    RemapComponent(map, m_portrait);
    RemapComponent(map, m_strLv);
    map.RemapInPlace(m_obMarker);
}

void ArtifactGachaSlot::InitializeWithGachaOfArtifact(int id, int count) {
    itemIdnr = id;
    itemCount = count;
    if (m_portrait) m_portrait->spriteName = kCoveredSprite;
    growth::SetText(m_strLv, "");
    growth::SetShown(m_obMarker, false);
}

void ArtifactGachaSlot::EnableGachaWindow() {
    if (m_portrait) m_portrait->spriteName = std::to_string(itemIdnr);
    growth::SetText(m_strLv, engine::Format("x{0}", itemCount));
}

// Leaves the portrait alone and overwrites the label, so it belongs after EnableGachaWindow, which
// would write the copy count over the essence.
void ArtifactGachaSlot::EnableArtifactEssenceCount(int essence) {
    growth::SetShown(m_obMarker, true);
    growth::SetText(m_strLv, engine::Format("x{0}", essence));
}

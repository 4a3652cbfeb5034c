/*
 * Small helpers for screen code: they tolerate missing nodes, labels and scenes by doing nothing
 * or answering false, and they build the row names and number texts.
 */
#include "progression/GrowthUi.h"

#include "core/define/GameDefine.h"
#include "core/player/PlayerCounters.h"
#include "platform/engine/Node.h"
#include "platform/engine/TextFormat.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Panel.h"
#include "frame/FrameLink.h"
#include "frame/GameBasic.h"
#include "frame/UIPanelBasic.h"

namespace growth {

namespace {
constexpr std::string_view kReceivedItems = "PanelMainShopGetItems";
}

void SetShown(engine::Node* node, bool shown) {
    // Compares the node's own switch, not its parents', so a node under a hidden parent is still
    // set correctly.
    if (node && node->ActiveSelf() != shown) node->SetActive(shown);
}

bool IsShown(const engine::Node* node) {
    return node && node->ActiveInHierarchy();
}

void SetText(widgets::Label* label, std::string_view text) {
    if (label) label->SetText(std::string(text));
}

void ShowReceivedItems(const std::map<int, int64_t>& items) {
    GameBasic* scene = GameBasic::Instance();
    if (!scene) return;
    if (UIPanelBasic* screen = scene->GetPanel(kReceivedItems))
        FrameLink::Get().ShowWithProducts(*screen, items);
}

bool ReceivedItemsOpen() {
    GameBasic* scene = GameBasic::Instance();
    return scene && scene->isPanelEnable(kReceivedItems);
}

void PlayFrontEffect(std::string_view name, const engine::Node* source) {
    GameBasic* scene = GameBasic::Instance();
    if (!scene || !scene->panelFore) return;
    engine::Node* front = scene->panelFore->GetNode();
    // The source's world position becomes local to the front panel, where the effect is attached;
    // without a source it plays at the panel's origin.
    const engine::Vec3 local = source ? front->InverseTransformPoint(source->Position()) : engine::Vec3{};
    scene->CreateGame2DEffectOnceObject(name, front, local, {1, 1, 1});
}

std::string TimeToDailyReset() {
    return GameDefine::Define::GetDeltaTimeToString(
        GameDefine::Define::GetRemainSecondOfToday(PlayerCounters::lastDailyReset), true);
}

std::string RowName(size_t position) {
    return TwoDigitName(position);
}

std::string FormatN(double value, int decimals) {
    static constexpr std::string_view kFormats[] = {"N0", "N1", "N2"};
    // Decimals are clamped to the table's range: -1 gives N0 and 5 gives N2.
    return engine::FormatNumber(value, kFormats[decimals < 0 ? 0 : (decimals > 2 ? 2 : decimals)]);
}

}  // namespace growth

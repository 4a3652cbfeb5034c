#include "app/GameFrameLink.h"

#include "ui/account/UIPanelPolicy.h"

void GameFrameLink::InstallGameLink() {
    static GameFrameLink link;
    FrameLink::Install(&link);
}

void GameFrameLink::ShowPolicyEurope(UIPanelBasic& screen, const nlohmann::json& reply) {
    if (!ShowConsentScreen(screen, reply)) FrameLink::ShowPolicyEurope(screen, reply);
}

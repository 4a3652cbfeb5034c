#include "app/GameFrameLink.h"

#include "ui/progression/UIPanelRollbook.h"
#include "ui/progression/UIPanelTutorial.h"

void GameFrameLink::InstallGameLink() {
    static GameFrameLink link;
    FrameLink::Install(&link);
}

void GameFrameLink::OpenTutorial() {
    UIPanelTutorial::OpenTutorial();
}

bool GameFrameLink::isGetedReward() const {
    return UIPanelRollbook::isGetedReward();
}

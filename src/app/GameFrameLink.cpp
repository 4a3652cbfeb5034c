#include "app/GameFrameLink.h"

void GameFrameLink::InstallGameLink() {
    static GameFrameLink link;
    FrameLink::Install(&link);
}

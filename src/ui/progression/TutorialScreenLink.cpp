/*
 * Holds one non-owning global pointer, with a static base object as the fallback when it is null.
 */
#include "ui/progression/TutorialScreenLink.h"

namespace {

TutorialScreenLink g_noScreens;
TutorialScreenLink* g_screens = nullptr;

}  // namespace

TutorialScreenLink& TutorialScreenLink::Get() {
    return g_screens ? *g_screens : g_noScreens;
}

void TutorialScreenLink::Install(TutorialScreenLink* link) {
    g_screens = link;
}

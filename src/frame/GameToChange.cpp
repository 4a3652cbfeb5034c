#include "frame/GameToChange.h"

#include "platform/engine/World.h"

void GameToChange::OnStart() {
    StartRoutine(ChangeRoutine());
}

engine::Routine GameToChange::ChangeRoutine() {
    // Freed memory and unloaded resources need no step of their own here: the previous scene's objects
    // were destroyed with it and textures are held shared. The waits stay, so a change always takes the
    // same time.
    co_await engine::WaitSeconds{kWaitSeconds};
    co_await engine::WaitSeconds{kWaitSeconds};
    GetWorld().LoadScene(m_to_idx);
}

// The options in the lobby: heap allocations of a warm frame with the options screen up (its markers
// refresh every half second), and with the mailbox listing twenty mails over it.
#include <string>
#include <utility>

#include "AllocationCounter.h"
#include "BenchLobby.h"
#include "core/player/PlayerCounters.h"
#include "frame/GameBasic.h"
#include "account/UIPanelOption.h"
#include "account/UIPanelOptionMailbox.h"

namespace {

// The lobby with the options open.
struct OptionsUp : BenchLobby {
    UIPanelOption* option = nullptr;

    OptionsUp() : BenchLobby("account") {
        if (!ok) return;
        option = GameBasic::Instance()->GetPanel<UIPanelOption>();
        if (option) option->Show();
        world.StepFrames(60, kBenchFrame);
    }
};

void BM_FrameWithTheOptions(benchmark::State& state) {
    OptionsUp up;
    if (!up.option) return state.SkipWithError("the options did not open (build tz_resources)");
    RunCountedFrames(state, up.world);
}
BENCHMARK(BM_FrameWithTheOptions);

void BM_FrameWithTwentyMails(benchmark::State& state) {
    OptionsUp up;
    if (!up.option) return state.SkipWithError("the options did not open (build tz_resources)");
    for (int64_t id = 1; id <= 20; ++id) {
        MailboxData mail;
        mail.mailId = id;
        mail.title = "Mail " + std::to_string(id);
        PlayerCounters::mailbox.emplace(id, std::move(mail));
    }
    auto* mailbox = GameBasic::Instance()->GetPanel<UIPanelOptionMailbox>();
    if (!mailbox) return state.SkipWithError("no mailbox");
    mailbox->Show();
    up.world.StepFrames(60, kBenchFrame);
    RunCountedFrames(state, up.world);
}
BENCHMARK(BM_FrameWithTwentyMails);

}  // namespace

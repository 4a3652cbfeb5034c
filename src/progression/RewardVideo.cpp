/*
 * Wraps an advert in a pause: the scene is halted before the video is requested, and either
 * outcome resumes it and then runs its handler.
 */
#include "progression/RewardVideo.h"

#include "core/define/GameDefine.h"
#include "frame/GameBasic.h"
#include "shop/AdvertManager.h"

namespace progression {

namespace {

// Looks the scene up again instead of keeping the earlier pointer, as it may have changed during
// the video.
void Resume() {
    if (GameBasic* scene = GameBasic::Instance()) {
        scene->SetGamePause(false, 1);
        scene->ShowLoadingBar(false, 0);
    }
}

}  // namespace

void PlayRewardedVideo(std::string_view analyticsLabel, std::function<void()> onSuccess,
                       std::function<void(const std::string& message)> onFailure) {
    if (GameDefine::Define* define = GameDefine::Define::get())
        define->SendGoogleAnalyticsEvent("VizeDorizir", "Video", analyticsLabel);
    if (GameBasic* scene = GameBasic::Instance()) {
        scene->SetGamePause(true, 1);
        scene->ShowLoadingBar(true, 0);
    }
    AdsManager::ShowAdsVideo(
        [onSuccess = std::move(onSuccess)] {
            // Resuming comes first, so a pause or loading bar started by the handler is not
            // undone.
            Resume();
            if (onSuccess) onSuccess();
        },
        [onFailure = std::move(onFailure)](const std::string& message) {
            Resume();
            if (onFailure) onFailure(message);
        });
}

}  // namespace progression

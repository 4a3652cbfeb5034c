#pragma once
// A rewarded video for a progression screen: the analytics event of its placement, the game paused
// behind the loading bar while the video plays, and both resumed before the outcome's handler runs. The
// handlers may be dropped by their screen; the game is resumed all the same.
#include <functional>
#include <string>
#include <string_view>

namespace progression {

void PlayRewardedVideo(std::string_view analyticsLabel, std::function<void()> onSuccess,
                       std::function<void(const std::string& message)> onFailure);

}  // namespace progression
